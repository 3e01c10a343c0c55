#pragma once
#include "Fun/QXFunRecords.h"
#include "Fun/SqlConditionUnit.h"
#include "report/runtime/ReportRunTime.h"
#include "shell/forms/QXBaseFormUnit.h"
#include "subrecords/quotes/QuoteMemberUnit.h"

#include <QStringList>
#include <functional>
#include <memory>

class QPushButton;
class TFindFormDialog;
class TQX3DLabel;
class TQXNDBGrid;
class TQXQuery;
class TQXTreeView;
class TSelectCodeTreeForm;
class TSelectEmployeeForm;
class TSelectPrintTableForm;
class TSetFieldForm;
using TTreeNode = class QTreeWidgetItem;

// The quotes of every partner of a family, joined with their partners, under the partner's
// region tree and the find dialog: added, edited and deleted through the quote edit dialog,
// laid out from the quote layout, printed, with the partner's card, the quote's documents and
// pictures and the product card below.
class TQuoteForm : public TQXDForm
{
    Q_OBJECT
public:
    TQuoteForm(const TQuoteMember &member, QWidget *owner = nullptr);
    ~TQuoteForm() override;

    const TQuoteMember &Member;
    TQXTreeView *QXTreeView;
    TQX3DLabel *QX3DLabel1;
    TQXNDBGrid *DBGrid1;
    QWidget *PanelShow;
    QWidget *Panel6;
    QPushButton *SpeedButton1; // the partner's card
    QPushButton *SpeedButton2; // pictures
    QPushButton *SpeedButton4; // documents
    QPushButton *SpeedButton5; // the product card
    std::unique_ptr<TQXQuery> QyFieldName;        // the quote layout
    std::unique_ptr<TQXQuery> QyPartnerFieldName; // the partner register's layout
    std::unique_ptr<TQXQuery> QyPartnerRegion;
    std::unique_ptr<TQXQuery> QyEndProductType;
    TFindFormDialog *FindFormDialog;
    std::unique_ptr<TSelectCodeTreeForm> RegionPicker;
    std::unique_ptr<TSelectCodeTreeForm> TypePicker;
    std::unique_ptr<TSelectEmployeeForm> EmployeePicker;

    TFieldsDataArray FieldsData;
    TPrintFieldsArray PrintFields;
    TCheckDataArray CheckData;
    TInsertDataArray InsertData;
    TEditDataArray EditData;
    QStringList SortCaptions, SortFields;
    TSqlCondition FindCondition;
    QString FindText;
    QString RegionCode, RegionName, LoadedRegionCode;
    bool SuppressTreeReload = true;
    // Runs the report chooser (tests drive it; else it is shown modally).
    std::function<void(TSelectPrintTableForm &)> RunPrintChooser;
    // Makes the layout window of the family (tests may put their own in).
    std::function<std::unique_ptr<TSetFieldForm>(QWidget *owner)> MakeLayoutWindow;

    void FormShow() override;
    void ArrangeFields();
    void RefreshFieldDescriptions();
    void ReloadQuotes();
    void QXTreeViewChange(TTreeNode *node);
    // The caption of a partner column from the partner's layout (built-in while it is empty).
    QString PartnerFieldCaption(const QString &fieldName) const;

    void button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void DBGrid1DblClick();
    void button_deleteClick(QObject *sender) override;
    void button_checkClick(QObject *sender) override;
    void button_findClick(QObject *sender);
    void Button_OtherClick(QObject *sender);
    void button_printClick(QObject *sender);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton4Click();
    void SpeedButton5Click();

private:
    void OpenEditDialog(bool add);
    void OpenAttachments(int kind, QPushButton *button, const QString &refusal);
    TTreeNode *m_selected = nullptr;
};

// "厂商产品报价管理窗口"
class TProviderEndproductForm : public TQuoteForm
{
    Q_OBJECT
public:
    explicit TProviderEndproductForm(QWidget *owner = nullptr);
};

// "产品销售报价管理窗口"
class TClientEndproductForm : public TQuoteForm
{
    Q_OBJECT
public:
    explicit TClientEndproductForm(QWidget *owner = nullptr);
};
