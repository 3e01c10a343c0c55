#pragma once
#include "bills/display/SelectSellEndproductDetailShowFormUnit.h"

class QWidget;
class TDataSet;
class TQXQuery;

// "产品采购单据显示窗口" over a provider's bill list: the header is the list's current row,
// the layouts and the header's print fields (MasterPrintFields) are the list's; F11 prints
// with the print right, the print button kept out of sight.
class TSelectStockEndproductDetailShowForm : public TSelectSellEndproductDetailShowForm
{
    Q_OBJECT
public:
    explicit TSelectStockEndproductDetailShowForm(QWidget *owner = nullptr)
        : TSelectSellEndproductDetailShowForm(PurchaseListBillDisplayMember(), owner)
    {
    }
};

// "产品采购单据显示窗口" over any list whose rows name a purchase bill (payments, purchase
// lines): the window reads the bill of the current row itself (QyNewMaster, with its provider,
// the unpaid amount and the figures shown positive); 打印[F11] prints with the print right.
class TShowStockEndproductDetailForm : public TSelectSellEndproductDetailShowForm
{
    Q_OBJECT
public:
    explicit TShowStockEndproductDetailForm(QWidget *owner = nullptr)
        : TSelectSellEndproductDetailShowForm(PurchaseBillDisplayMember(), owner)
    {
    }
};

// The opening every "相关产品采购单据" / "单据明细" button shares: nothing on an empty list; the
// purchase layouts seeded when empty and read; the rights of "产品采购单据管理" read for the
// current user; the button disabled while the window is up over the list's current row.
// `productLayout`: the opener's, refreshed when the product card seeded it.
void ShowPurchaseBill(TQXQuery *list, QWidget *button, TDataSet *productLayout = nullptr);
