#pragma once
#include "bills/lists/BillListFormUnit.h"

// "产品采购单据管理窗口": the purchase member of the bill lists, under the provider regions.
class TStockEndproductForm : public TBillListForm
{
    Q_OBJECT
public:
    explicit TStockEndproductForm(QWidget *owner = nullptr);
};

// "产品销售单据管理窗口": the sale member, under the client regions.
class TSellEndproductForm : public TBillListForm
{
    Q_OBJECT
public:
    explicit TSellEndproductForm(QWidget *owner = nullptr);
};
