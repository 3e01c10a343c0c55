#pragma once
#include "analysis/queries/LineQueryFormUnit.h"

// "产品采购分区查询管理窗口": purchase lines under the provider regions.
class TStockProviderRegionQueryForm : public TLineQueryForm
{
    Q_OBJECT
public:
    explicit TStockProviderRegionQueryForm(QWidget *owner = nullptr);
};

// "产品采购分类查询管理窗口": purchase lines under the product types.
class TStockEndproductTypeQueryForm : public TLineQueryForm
{
    Q_OBJECT
public:
    explicit TStockEndproductTypeQueryForm(QWidget *owner = nullptr);
};

// "产品销售分类查询管理窗口": sale lines under the product types, with their costs.
class TSellEndproductTypeQueryForm : public TLineQueryForm
{
    Q_OBJECT
public:
    explicit TSellEndproductTypeQueryForm(QWidget *owner = nullptr);
};

// "产品销售分区查询管理窗口": sale lines under the client regions of their bills.
class TSellClientRegionQueryForm : public TLineQueryForm
{
    Q_OBJECT
public:
    explicit TSellClientRegionQueryForm(QWidget *owner = nullptr);
};

// "产品入出库明细查询管理窗口": in/out lines under the product types.
class TIntoOutEndproductQueryForm : public TLineQueryForm
{
    Q_OBJECT
public:
    explicit TIntoOutEndproductQueryForm(QWidget *owner = nullptr);
};

// "产品入出库分类查询管理窗口": in/out lines under the in/out types of their bills.
class TIntoOutTypeQueryForm : public TLineQueryForm
{
    Q_OBJECT
public:
    explicit TIntoOutTypeQueryForm(QWidget *owner = nullptr);
};

// "产品采购付款统计报表窗口": the payments per provider.
class TStockPayMoneySumForm : public TLineQueryForm
{
    Q_OBJECT
public:
    explicit TStockPayMoneySumForm(QWidget *owner = nullptr);
};

// "产品销售收款统计报表窗口": the receipts per client.
class TSellPayMoneySumForm : public TLineQueryForm
{
    Q_OBJECT
public:
    explicit TSellPayMoneySumForm(QWidget *owner = nullptr);
};

// "产品销售单据统计报表窗口": the sale bills per client.
class TSellClientSumForm : public TLineQueryForm
{
    Q_OBJECT
public:
    explicit TSellClientSumForm(QWidget *owner = nullptr);
};

// "产品采购单据统计报表窗口": the purchase bills per provider.
class TStockProviderSumForm : public TLineQueryForm
{
    Q_OBJECT
public:
    explicit TStockProviderSumForm(QWidget *owner = nullptr);
};

// "产品入出库单据统计报表窗口": the in/out bill headers per in/out type.
class TIntOutBillSumForm : public TLineQueryForm
{
    Q_OBJECT
public:
    explicit TIntOutBillSumForm(QWidget *owner = nullptr);
};
