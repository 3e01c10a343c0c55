#pragma once
#include "Fun/QXFunRecords.h"
#include "payments/core/PaymentFamilyUnit.h"
#include "registers/fields/FieldEditFormUnit.h"
#include "report/runtime/ReportRunTime.h"

class QLabel;
class TQX3DLabel;
class TSelectCodeTreeForm;
class TSelectEmployeeForm;
class TUpdateSQL;

// The record dialog of the payment and receipt management windows (either member): one
// payment of the window's own query entered, changed, deleted, approved and printed, its
// record panel laid out from the payment configuration. The partner comes from the unpaid-bill
// picker while paying by bill (the bill, partner, region and the remaining amount), else from
// the partner picker. The members are in src/payments/members.
class TEditPayMoneyForm : public TFieldEditForm
{
    Q_OBJECT
public:
    TEditPayMoneyForm(TPaymentFamily family, QWidget *owner = nullptr);
    ~TEditPayMoneyForm() override;

    const TPaymentNames &Names;

    // Handed over by the management window.
    TUpdateSQL *UpdateSQL = nullptr;
    TUpdateSQL *StatusUpdateSQL = nullptr;
    TPrintFieldsArray PrintFields;
    TDataSet *PartnerFieldQuery = nullptr;
    TDataSet *RegionQuery = nullptr;
    TSelectCodeTreeForm *RegionPicker = nullptr;
    TSelectEmployeeForm *EmployeePicker = nullptr;
    QString RegionId, RegionName;
    bool AutoPayId = false;
    int MoneyDecimals = 1;
    QString MoneyRule;
    bool AddOnShow = false;

    QWidget *Panel4;
    TQX3DLabel *Label24; // the partner line
    QLabel *Panel3;      // the status bar
    TQXPanelButton *Button_Type, *Button_Provider;

    void FormShow() override;
    void Button_addClick(QObject *sender) override;
    void button_saveClick(QObject *sender) override;
    void button_deleteClick(QObject *sender) override;
    void button_cancelClick(QObject *sender) override;
    void button_OkClick(QObject *sender) override; // 审核[F3]
    void button1_firstClick(QObject *sender) override;
    void button1_priorClick(QObject *sender) override;
    void button1_nextClick(QObject *sender) override;
    void button1_lastClick(QObject *sender) override;
    void Button_TypeClick();
    void Button_ProviderClick();
    void Button_PrintClick();
    void PickFieldValue(const QString &fieldName) override; // the employee
    void DSStateChange();
    void ShowProviderCaption();
    void ShowStatus();

private:
    void afterMove();
    TCheckDataArray m_checks;
    TInsertDataArray m_inserts;
    TEditDataArray m_edits;
    QString m_shownRegion, m_shownId, m_shownName;
};
