#pragma once
#include "bills/pickers/BillPickerFormUnit.h"

// The purchase bills that still have an amount to pay (payable and paid differ, a bill never
// paid included), of every provider or, with `providerRecordId`, of that provider: the
// statement a payment window hands the bill picker.
TSqlCondition UnpaidPurchaseBills(const QString &providerRecordId = QString());

// "产品采购单据显示窗口": the purchase member of the bill picker.
//
//   TShowProviderStockFindForm picker;
//   picker.BaseStatement = UnpaidPurchaseBills(providerRecordId);
//   picker.ProviderFieldQuery = ...; picker.ProviderRegionQuery = ...;
//   ForceFocus(&picker);
//   if (picker.exec() == QDialog::Accepted) ... picker.Query->FieldByName("BILL_RECORD_ID") ...
class TShowProviderStockFindForm : public TBillPickerForm
{
    Q_OBJECT
public:
    explicit TShowProviderStockFindForm(QWidget *owner = nullptr)
        : TBillPickerForm(PurchaseBillPickerMember(), owner)
    {
    }
    TQXQuery *&ProviderFieldQuery = PartnerFieldQuery;
    TDataSet *&ProviderRegionQuery = PartnerRegionQuery;
};

// "产品销售单据显示窗口": the sale member, the bill picker of the receipt windows.
class TShowClientSellFindForm : public TBillPickerForm
{
    Q_OBJECT
public:
    explicit TShowClientSellFindForm(QWidget *owner = nullptr)
        : TBillPickerForm(SaleBillPickerMember(), owner)
    {
    }
    TQXQuery *&ClientFieldQuery = PartnerFieldQuery;
    TDataSet *&ClientRegionQuery = PartnerRegionQuery;
    bool &OneClient = OnePartner;
};
