#pragma once
#include "bills/lists/BillListFormUnit.h"

// "产品入出库单据管理窗口": the in/out member of the bill lists, under the in/out types.
class TIntoOutEndproductForm : public TBillListForm
{
    Q_OBJECT
public:
    explicit TIntoOutEndproductForm(QWidget *owner = nullptr);
};
