#pragma once
#include "Fun/FileStagingUnit.h"
#include "Fun/QXFunRecords.h"
#include "Fun/SqlConditionUnit.h"
#include "bills/entry/PurchaseBillQueriesUnit.h"
#include "bills/lists/BillListColumnsUnit.h"
#include "bills/lists/BillListMemberUnit.h"
#include "bills/lists/BillListRulesUnit.h"
#include "shell/forms/QXBaseFormUnit.h"

#include <QStringList>
#include <memory>

class QPushButton;
class TField;
class TFindFormDialog;
class TQX3DLabel;
class TQXNDBGrid;
class TQXQuery;
class TQXTreeView;
class TSelectCodeTreeForm;
class TSelectEmployeeForm;
class TSelectEndproductEditForm;
struct TCellAttr;
struct TGridDrawState;
using TTreeNode = class QTreeWidgetItem;

// The bill management window of a family (purchase: "产品采购单据管理窗口", sale:
// "产品销售单据管理窗口"): the partner-region tree on the left, the bills found by the user's
// find and filed under the selected region on the right, and the commands on the current bill
// (entry window, approval, move, delete with lines and documents, documents, field settings).
// The list's query is the header data set of the family's entry window.
class TBillListForm : public TQXDForm
{
    Q_OBJECT
public:
    TBillListForm(const TBillListMember &member, QWidget *owner);
    ~TBillListForm() override;

    const TBillListMember &Member;

    TQXTreeView *QXTreeView;
    TQX3DLabel *QX3DLabel1;
    TQXNDBGrid *DBGrid1;
    QWidget *PanelShow, *Panel6, *Panel3;
    QPushButton *SpeedButton1; // the partner card
    QPushButton *SpeedButton2; // the entry window
    QPushButton *SpeedButton3; // payments / receipts
    QPushButton *SpeedButton4; // documents
    TQXToolButton *Button_Set; // "设置"
    TFindFormDialog *FindFormDialog;

    // Data sets of the window: the entry window's lines, the region list and the layouts.
    std::unique_ptr<TQXQuery> QyLines, QyRegion, QyFieldName, QyFieldNameDetail,
        QyPartnerFieldName, QyEndProductFieldName;
    TBillQuerySetup Setup;

    // Settings read at creation.
    TBillListSettings Settings;

    // The selected region node, the region the list was built for, find and sort.
    QString CurrentRegionId, CurrentRegionName, BuiltRegionId;
    TTreeNode *CurrentNode = nullptr;
    TSqlCondition FindCondition;
    bool ShowNothing = false; // the find at show cancelled: nothing is listed
    TBillListColumns Columns;
    TBillListLayouts Layouts;

    // Pickers made on first use and kept for the window's life.
    std::unique_ptr<TSelectCodeTreeForm> RegionPicker, MovePicker;
    std::unique_ptr<TSelectEmployeeForm> EmployeePicker;
    std::unique_ptr<TSelectEndproductEditForm> ProductPicker;
    // The entry window opened by a double click is still shown.
    bool DoubleClickOpen = false;

    void FormShow() override;
    void BuildFieldDescriptions();
    void ArrangeBillFields();
    // Builds the list statement (find, region subtree, sort) and opens it.
    void BuildBillQuery();
    void QXTreeViewChange(TTreeNode *node);
    void button_findClick(QObject *sender);
    void FindFormDialogPopupWindow(QString &value, QString &id, QString &field,
                                   TSqlCondition &condition);
    void DBGrid1ApplyCellAttr(TField *field, TCellAttr &canvas, const TGridDrawState &state);
    void button_printClick(QObject *sender);

    void button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button_deleteClick(QObject *sender) override;
    void button_checkClick(QObject *sender) override;
    void button_cancelClick(QObject *sender) override;
    void SpeedButton2Click();
    void DBGrid1DblClick();
    void Button_OtherClick(QObject *sender); // 移动
    void SpeedButton4Click();                // documents
    void SpeedButton3Click();                // payments / receipts
    void SpeedButton1Click();                // the partner's card
    void Button_SetClick(QObject *sender);   // 设置

    // Runs `work` with the entry window's buttons held disabled (also when it fails).
    void OpenEntryWindow(QWidget *button);

    // After the header layout changed: every user's stored columns of the list go, the
    // fields are arranged and described again and the list is built anew. After the line
    // layout changed: the stored line-grid layouts of the entry windows go.
    void HeaderLayoutChanged();
    void LineLayoutChanged();
    // From creation until the first list query, tree selections do not query.
    bool Creating() const { return m_creating; }

private:
    bool m_creating = true;
    void defineQueryFields();
    std::unique_ptr<TBillListDeletes> m_deletes;
};

// The colours of a bill row: status and type give the background (not selected) or the font
// (selected); an approved bill with an unpaid amount takes the owed font where the member
// asks for it.
void ColourBillRow(const TBillListMember &member, const QString &status, const QString &type,
                   double owed, bool payments, bool selected, TCellAttr &canvas);
