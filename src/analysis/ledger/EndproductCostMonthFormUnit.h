#pragma once
#include "Fun/QXFunRecords.h"
#include "analysis/ledger/CostRunUnit.h"
#include "analysis/ledger/LedgerListColumnsUnit.h"
#include "report/runtime/ReportRunTime.h"
#include "shell/forms/QXBaseFormUnit.h"

#include <QHash>
#include <functional>
#include <QStringList>
#include <memory>

class QLabel;

// The month list's descriptions, its printable fields and its sort choices.
TLedgerListColumns LedgerMonthColumns(const TLedgerProductCaptions &captions);
class QPushButton;
class TFindFormDialog;
class TQX3DLabel;
class TQXNDBGrid;
class TQXQuery;
class TQXThread;
class TQXTreeView;
class TSelectEndproductEditForm;
class TSelectEndproductTypeForm;
class TField;
struct TCellAttr;
struct TGridDrawState;
using TTreeNode = class QTreeWidgetItem;

// "库存产品进出平衡台帐管理窗口": one ledger month at a time, its rows filtered by the product
// type tree and the find dialog. From here the month is chosen or run, single rows are added,
// edited and deleted through the row dialog, rows are approved one at a time or all shown at
// once (with the cost-price write-back under method 2, in one transaction), printed through
// the report chooser, and the drill-downs open for the current row's product.
class TEndproductCostMonthForm;

// The approval of the query's current ledger row (window and row dialog alike): the status
// dialog, then status and write-back in one transaction; the row read again. False when
// nothing changed.
bool ApproveCurrentLedgerRow(QWidget *owner, TQXQuery *query, const QString &monthText,
                             bool withPrompts, const std::function<void()> &prompts);

class TEndproductCostMonthForm : public TQXDForm
{
    Q_OBJECT
public:
    explicit TEndproductCostMonthForm(QWidget *owner = nullptr);
    ~TEndproductCostMonthForm() override;

    TQXTreeView *QXTreeView;
    TQX3DLabel *QX3DLabel1, *QX3DLabel2;
    TQXNDBGrid *DBGrid1;
    QWidget *Panel6, *Panel3;
    TQXToolButton *button_closeNew;
    QPushButton *SpeedButton2; // the month
    QPushButton *SpeedButton3, *SpeedButton1, *SpeedButton4, *SpeedButton6, *SpeedButton5;
    TFindFormDialog *FindFormDialog;
    std::unique_ptr<TQXQuery> QyEndProductType;
    std::unique_ptr<TUpdateSQL> UpStatus;
    std::unique_ptr<TQXThread> QXThread;
    std::unique_ptr<TSelectEndproductEditForm> ProductPicker;
    std::unique_ptr<TSelectEndproductTypeForm> TypePicker;

    // The month shown (empty: none, the template table is shown).
    QString MonthText;
    QString MonthTable;
    QString StartDate, EndDate;
    TSqlCondition FindCondition;
    QString TypeId, TypeName, LastTypeId;
    bool SuppressTreeChange = true;
    TLedgerRounding Rounding;
    QString SpecCaption, SecondCaption, UnitCaption;
    // The drill-downs compare the standard ("台帐型号规格" not "是").
    bool CompareStandard = true;

    TFieldsDataArray FieldsData;
    TPrintFieldsArray PrintFields;
    TCheckDataArray CheckData;
    TInsertDataArray InsertData;
    TEditDataArray EditData;
    QStringList SortCaptions, SortFields;
    // The designed statements of the two update objects, naming the template table.
    QStringList KeptModify, KeptInsert, KeptDelete, KeptStatusModify;

    void FormShow() override;
    void FormKeyDown(QKeyEvent *key) override;
    void BuildLedgerQuery();
    void PointUpdateSqlAtMonthTable();
    void PointStatusSqlAtMonthTable();
    // Takes the month (from the picker or the run) and shows it.
    void TakeMonth(const QString &monthText, const QString &start, const QString &end);
    void ShowNoMonth();
    void SetInsertValues();

    void QXTreeViewChange(TTreeNode *node);
    void SpeedButton2Click();
    void button_findClick(QObject *sender);
    void button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button_deleteClick(QObject *sender) override;
    void button_checkClick(QObject *sender) override;
    void button_closeClick(QObject *sender) override; // 批处理
    void button_printClick(QObject *sender);
    void Button_OtherClick(QObject *sender);
    void DBGrid1DblClick();
    void OpenRowDialog(bool add);
    void BatchApprove();
    void BatchDelete();
    void QueryCalcFields();
    QColor RowColour(int row) const;
    bool HasRows() const;
    // The prompts of an approval under method 2 (the long one only when `first`).
    void ApprovalPrompts(bool first);
    bool TemplateShown() const;

    // Drill-downs.
    void OpenLineList(int kind, QPushButton *button);
    void SpeedButton5Click();

private:
    void BuildDescriptions();
    // Reopens the list and puts the cursor back on the row of `key`.
    void ReopenAt(const QString &key);
    TTreeNode *m_selected = nullptr;
    bool m_inDoubleClick = false;
    QHash<QString, QString> m_typeNames;
    TField *m_typeId = nullptr, *m_typeName = nullptr;
};
