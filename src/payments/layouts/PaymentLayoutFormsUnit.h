#pragma once
#include "payments/core/PaymentFamilyUnit.h"
#include "registers/fields/SelectFieldFormUnit.h"
#include "registers/fields/SetFieldFormUnit.h"

#include <memory>

class TQXQuery;

// The field layouts of purchase payments and sale receipts: the payment panel of the edit
// dialog (PaymentFieldMember) configured for the settings window, with the kinds, input-mode
// rules and slot defaults of its slot dialog. The two differ only in their names.
TFieldMember PaymentSettingsMember(const TPaymentNames &names);
const TFieldMember &PaymentSettingsMemberOf(TPaymentFamily family);

class TSelectPaymentFieldForm : public TSelectFieldForm
{
    Q_OBJECT
public:
    using TSelectFieldForm::TSelectFieldForm;
};

class TSetPaymentFieldForm : public TSetFieldForm
{
    Q_OBJECT
public:
    TSetPaymentFieldForm(TPaymentFamily family, const QString &caption, QWidget *owner = nullptr);

protected:
    std::unique_ptr<TSelectFieldForm> CreateFieldDialog() override;

private:
    TPaymentFamily m_family;
};

// "采购付款资料字段设置窗口" and its slot dialog.
class TSelectStockPayMoneyFieldForm : public TSelectPaymentFieldForm
{
    Q_OBJECT
public:
    explicit TSelectStockPayMoneyFieldForm(QWidget *owner = nullptr);
};
class TSetStockPayMoneyFieldForm : public TSetPaymentFieldForm
{
    Q_OBJECT
public:
    explicit TSetStockPayMoneyFieldForm(QWidget *owner = nullptr);
};

// "产品销售收款资料字段设置窗口" and its slot dialog.
class TSelectSellPayMoneyFieldForm : public TSelectPaymentFieldForm
{
    Q_OBJECT
public:
    explicit TSelectSellPayMoneyFieldForm(QWidget *owner = nullptr);
};
class TSetSellPayMoneyFieldForm : public TSetPaymentFieldForm
{
    Q_OBJECT
public:
    explicit TSetSellPayMoneyFieldForm(QWidget *owner = nullptr);
};

// The administrator's layout window of the family over the opener's layout query, shown as
// the payment windows show it; whether a slot was visited. Anyone else is told
// "只有系统管理员才能设置" and nothing opens.
bool EditPaymentLayout(TPaymentFamily family, TQXQuery &layout);

// After a layout change: every user's stored columns of the family's payment window and of its
// pick windows go, so that they lay out again from the new layout.
void ClearPaymentGridLayouts(TPaymentFamily family);
