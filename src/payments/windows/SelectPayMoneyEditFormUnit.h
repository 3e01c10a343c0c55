#pragma once
#include "Fun/QXFunRecords.h"
#include "payments/core/PaymentFieldsUnit.h"
#include "payments/core/PaymentLayoutUnit.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <memory>

class QLabel;
class TFindFormDialog;
class TFieldWidgets;
class TQXPanel;
class TQXPanelButton;
class TSelectEmployeeForm;

// The payments of one partner and the payments of one bill, of either member: one window with
// two bindings. The partner binding lists the rows of the partner of `PartnerRow` and, paying by
// bill, adds a payment by picking one of the partner's unpaid bills; the bill binding lists
// the rows of the bill of `BillRow`, pre-fills a new payment with the bill's unpaid amount and
// writes the paid amount through the opener's bill row (which carries the paid-amount update
// object, see shell/popforms/BillPaidAmountUnit.h). The record panel above the grid is laid
// out from the member's payment configuration. The members are in src/payments/members.
enum class TPaymentBinding { Partner, Bill };

class TSelectPayMoneyEditForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    TSelectPayMoneyEditForm(TPaymentFamily family, TPaymentBinding binding, QWidget *owner = nullptr);
    ~TSelectPayMoneyEditForm() override;

    const TPaymentNames &Names;
    const TPaymentBinding Binding;

    // Handed over by the opener.
    TQXQuery *PartnerRow = nullptr;   // the partner list, on the partner (partner binding)
    TQXQuery *BillRow = nullptr;      // the bill list, on the bill (bill binding)
    TDataSet *PartnerFieldQuery = nullptr; // the partner (or bill header) layout
    TDataSet *RegionQuery = nullptr;  // the partner regions
    TSelectEmployeeForm *EmployeePicker = nullptr;

    // Window state.
    int MoneyDecimals = 1, PriceDecimals = 1;
    QString MoneyRule, PriceRule;
    bool AutoPayId = false;
    TPaymentDescriptions Descriptions;
    TCheckDataArray CheckData;
    TInsertDataArray InsertData;
    TEditDataArray EditData;
    TSqlCondition FindCondition;
    std::unique_ptr<TQXQuery> QyFieldName; // the payment configuration
    std::unique_ptr<TUpdateSQL> UpStatus;
    TFindFormDialog *FindFormDialog = nullptr;

    QWidget *Panel4;  // the header
    TQXPanel *QXPanel1; // its face, holding the labels
    QLabel *Label800, *Label100, *Label900, *Label1100;
    QLabel *Label300 = nullptr, *Label200 = nullptr, *Label400 = nullptr, *Label500 = nullptr,
           *Label700 = nullptr, *Label600 = nullptr;
    QWidget *PanelRecord; // the record panel (Panel3 of the description)
    QWidget *PanelShow;   // "正在处理数据......", in the grid's place while the layout is rebuilt
    TQXPanelButton *button_File, *Button_Set, *Button_Bill;

    void FormShow() override;
    void LayoutFields();
    void LoadPayments();
    void ShowHeader(bool roundOwed = false);
    void PlaceButtons();

    void button_addClick(QObject *sender) override;
    void button_saveClick(QObject *sender) override;
    void button_deleteClick(QObject *sender) override;
    void button_OkClick(QObject *sender) override; // 审核[F3]
    void button_findClick(QObject *sender);
    void Button_PrintClick(QObject *sender);
    void button_FileClick(QObject *sender);
    void Button_SetClick(QObject *sender);
    void Button_BillClick(); // "单据明细": the purchase bill of the current payment
    void PickEmployee();
    void DBGridDblClick(QObject *) override {}

    // The control of a column in the record panel (nullptr when none).
    QWidget *FieldControl(const QString &fieldName, TFieldControlKind kind) const;
    QLabel *SlotLabel(int slot) const;
    const TFieldLayout &Layout() const { return *m_layout; }
    int PanelHeight() const;

private:
    bool editing() const;
    TDataSet *partnerLayout() const;
    void chooseTextValue(const QString &field, bool &stay);
    void pickDate(const QString &field, bool onlyWhenEmpty, bool &stay);
    TPaymentPanel panel() const { return Binding == TPaymentBinding::Bill ? TPaymentPanel::Bill : TPaymentPanel::Partner; }

    std::unique_ptr<TFieldLayout> m_layout;
    std::unique_ptr<TFieldWidgets> m_widgets;
};
