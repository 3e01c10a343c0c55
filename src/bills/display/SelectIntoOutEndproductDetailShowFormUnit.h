#pragma once
#include "bills/display/SelectSellEndproductDetailShowFormUnit.h"

// "产品入出库单据显示窗口": the in/out member of the bill display over the in/out bills of one
// in/out type (TShowIntoOutBillForm's "单据明细"): the list's current row is the header, its
// lines show the figures of the bill's kind (the in-columns for "入库单据", else the out-
// columns) under the direction-free fields, an out-bill's lines and footer in red; 打印 prints
// the bill under "SelectIntoOutEndproduct" (templates in SYS_PRINT_INTO_ENDPRODUCT_TABLE) with
// the list's query bound as the header. The opener sets BillList, Rights, the money decimals
// and rule of "产品入出库单据" and the in/out header, line and product layouts.
class TSelectIntoOutEndproductDetailShowForm : public TSelectSellEndproductDetailShowForm
{
    Q_OBJECT
public:
    explicit TSelectIntoOutEndproductDetailShowForm(QWidget *owner = nullptr);
};
