#include "bills/entry/SelectStockEndproductDetailFormUnit.h"

TSelectStockEndproductDetailForm::TSelectStockEndproductDetailForm(QWidget *owner)
    : TBillEntryForm(PurchaseEntryMember(), owner)
{
}
