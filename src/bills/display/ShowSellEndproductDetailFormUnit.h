#pragma once
#include "bills/display/SelectSellEndproductDetailShowFormUnit.h"

class QWidget;
class TDataSet;
class TQXQuery;

// "产品销售单据显示窗口" over any list whose rows name a sale bill (receipts, sale lines): the
// window reads the bill of the current row itself (QyNewMaster, with its client, the owed
// amount and the figures shown positive); 打印[F11] prints with the print right.
class TShowSellEndproductDetailForm : public TSelectSellEndproductDetailShowForm
{
    Q_OBJECT
public:
    explicit TShowSellEndproductDetailForm(QWidget *owner = nullptr)
        : TSelectSellEndproductDetailShowForm(SaleBillOfRowDisplayMember(), owner)
    {
    }
};

// The opening every "相关产品销售单据" / "单据明细" button shares: nothing on an empty list; the
// sale layouts seeded when empty and read; the rights of "产品销售单据管理" read for the current
// user; the button disabled while the window is up over the list's current row.
// `productLayout`: the opener's, refreshed when the product card seeded it.
void ShowSaleBill(TQXQuery *list, QWidget *button, TDataSet *productLayout = nullptr);
