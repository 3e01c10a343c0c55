#pragma once
#include "Fun/QXFunRecords.h"
#include "payments/core/PaymentFieldsUnit.h"
#include "shell/forms/QXBaseFormUnit.h"

#include <memory>

class QPushButton;
class TFindFormDialog;
class TQX3DLabel;
class TQXNDBGrid;
class TQXTreeView;
class TSelectCodeTreeForm;
class TSelectEmployeeForm;
struct TCellAttr;
struct TGridDrawState;
class TField;
using TTreeNode = class QTreeWidgetItem;

// The management window of payments or receipts (either member): every row of the member
// under the partner-region tree, found, added and edited in the record dialog on this
// window's query, moved to another region, approved and withdrawn, deleted with its
// documents and printed. The members (TStockPayMoneyForm, TSellPayMoneyForm) and their
// registration are in src/payments/members.
class TPayMoneyForm : public TQXDForm
{
    Q_OBJECT
public:
    TPayMoneyForm(TPaymentFamily family, QWidget *owner = nullptr);
    ~TPayMoneyForm() override;

    const TPaymentNames &Names;

    TQXTreeView *QXTreeView;
    TQX3DLabel *Label1; // the find condition
    TQXNDBGrid *DBGrid1;
    QWidget *PanelShow, *Panel6, *Panel3;
    QPushButton *SpeedButton1, *SpeedButton2, *SpeedButton4; // partner, bill, documents
    std::unique_ptr<TUpdateSQL> UpStatus;
    // "设 置": the payment field layout, for administrators only; its window is not built yet,
    // so the button stays off.
    TQXToolButton *Button_Set = nullptr;
    std::unique_ptr<TQXQuery> QyFieldName, QyPartnerFieldName, QyRegion;
    TFindFormDialog *FindFormDialog;
    std::unique_ptr<TSelectCodeTreeForm> RegionPicker;
    std::unique_ptr<TSelectEmployeeForm> EmployeePicker;

    QString RegionCode, RegionName, LoadedCode;
    TSqlCondition FindCondition;
    QString FindText;
    bool Loading = true;
    bool AutoPayId = false;
    int MoneyDecimals = 1, PriceDecimals = 1;
    QString MoneyRule, PriceRule;
    TPaymentDescriptions Descriptions;
    TCheckDataArray CheckData;
    TInsertDataArray InsertData;
    TEditDataArray EditData;

    void FormShow() override;
    void InitFieldDescriptions();
    void OpenPayments();
    void QXTreeViewChange(TTreeNode *node);
    void button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void DBGrid1DblClick();
    void button_deleteClick(QObject *sender) override;
    void button_checkClick(QObject *sender) override;
    void Button_OtherClick(QObject *sender); // 移动
    void button_findClick(QObject *sender);
    void button_printClick(QObject *sender);
    void Button_SetClick(QObject *sender);
    void SpeedButton1Click(); // the partner card
    void SpeedButton2Click(); // the purchase bill of the payment
    void SpeedButton4Click(); // the documents
    void DBGrid1ApplyCellAttr(TField *field, TCellAttr &canvas, const TGridDrawState &state);

    // Opens the record dialog (add or edit) on this window's query.
    void OpenEditDialog(bool add);
    TSelectCodeTreeForm *Picker();
    TSelectEmployeeForm *Employees();

private:
    void applyDescriptions();
    TTreeNode *m_selected = nullptr;
};
