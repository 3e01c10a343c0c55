#pragma once
#include "Fun/SqlConditionUnit.h"
#include "payments/core/PaymentFieldsUnit.h"
#include "shell/popforms/QXAppPopFormUnit.h"

class TQX3DLabel;

// The read-only list of payments its opener chooses (the payments of a bill, or of a provider
// within a summary's find), laid out from the payment configuration, printed; nothing is
// added, changed or found here. The opener hands a condition value (text with "?" markers and
// its values), never statement text. The members are TShowProviderStockMoneyForm (opened by the
// purchase bill views and the payment summary) and TShowClientSellMoneyForm (the sale bills of
// one client and the receipt summary).
class TShowPayMoneyForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    TShowPayMoneyForm(TPaymentFamily family, QWidget *owner = nullptr);
    ~TShowPayMoneyForm() override;

    const TPaymentNames &Names;

    // Handed over by the opener.
    TSqlCondition Condition;        // on A (the payments) and B (the partner), values bound
    TDataSet *FieldConfig = nullptr; // the opener's open payment configuration
    QString PartnerId, PartnerName;  // the export's name
    QString TitleText;
    bool PrintRight = false;

    TQX3DLabel *TitleLabel; // the opener's title line, in the title panel
    TPaymentDescriptions Descriptions;

    void FormShow() override;
    void LoadPayments();
    void Button_PrintClick();
};

// "产品采购付款明细显示窗口".
class TShowProviderStockMoneyForm : public TShowPayMoneyForm
{
public:
    explicit TShowProviderStockMoneyForm(QWidget *owner = nullptr)
        : TShowPayMoneyForm(TPaymentFamily::Purchase, owner) {}
};

// "产品销售收款明细显示窗口".
class TShowClientSellMoneyForm : public TShowPayMoneyForm
{
public:
    explicit TShowClientSellMoneyForm(QWidget *owner = nullptr)
        : TShowPayMoneyForm(TPaymentFamily::Sale, owner) {}
};
