#pragma once
#include "payments/windows/SelectPayMoneyEditFormUnit.h"

// The four windows of the payments of one partner or one bill: members of one class.

// "产品采购付款资料录入编辑窗口": the payments of one provider (the provider window opens it).
class TSelectProviderStockMneyEditForm : public TSelectPayMoneyEditForm
{
public:
    explicit TSelectProviderStockMneyEditForm(QWidget *owner = nullptr)
        : TSelectPayMoneyEditForm(TPaymentFamily::Purchase, TPaymentBinding::Partner, owner) {}
};

// "产品采购单据付款资料录入编辑窗口": the payments of one purchase bill.
class TSelectProviderBillStockMneyEditForm : public TSelectPayMoneyEditForm
{
public:
    explicit TSelectProviderBillStockMneyEditForm(QWidget *owner = nullptr)
        : TSelectPayMoneyEditForm(TPaymentFamily::Purchase, TPaymentBinding::Bill, owner) {}
};

// "产品销售收款资料录入编辑窗口": the receipts of one client (the client window opens it).
class TSelectClientSellMneyEditForm : public TSelectPayMoneyEditForm
{
public:
    explicit TSelectClientSellMneyEditForm(QWidget *owner = nullptr)
        : TSelectPayMoneyEditForm(TPaymentFamily::Sale, TPaymentBinding::Partner, owner) {}
};

// "产品销售单据收款资料录入编辑窗口": the receipts of one sale bill.
class TSelectClientBillSellMneyEditForm : public TSelectPayMoneyEditForm
{
public:
    explicit TSelectClientBillSellMneyEditForm(QWidget *owner = nullptr)
        : TSelectPayMoneyEditForm(TPaymentFamily::Sale, TPaymentBinding::Bill, owner) {}
};
