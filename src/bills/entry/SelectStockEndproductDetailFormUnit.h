#pragma once
#include "bills/entry/BillEntryFormUnit.h"

// "产品采购单据录入编辑窗口": the purchase member of the bill entry window (receipts and
// returns of QX_STOCK_MASTER_TABLE). The provider button stays disabled until the opener
// gives PickPartner (the provider picker).
class TSelectStockEndproductDetailForm : public TBillEntryForm
{
    Q_OBJECT
public:
    explicit TSelectStockEndproductDetailForm(QWidget *owner = nullptr);
};
