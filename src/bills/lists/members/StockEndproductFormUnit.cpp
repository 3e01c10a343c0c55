/*
 * Registers the purchase and the sale bill windows under separate names as the program loads. Both
 * build on the same list form and differ here in the member they pass to it.
 */
#include "bills/lists/members/StockEndproductFormUnit.h"

#include "shell/main/ProgramWindowsUnit.h"

static const TProgramWindowRegistrar purchaseRegistrar(QStringLiteral("StockEndproductForm"),
                                                       OwnedWindow<TStockEndproductForm>);
static const TProgramWindowRegistrar saleRegistrar(QStringLiteral("SellEndproductForm"),
                                                   OwnedWindow<TSellEndproductForm>);

TStockEndproductForm::TStockEndproductForm(QWidget *owner)
    : TBillListForm(PurchaseBillListMember(), owner)
{
}

TSellEndproductForm::TSellEndproductForm(QWidget *owner) : TBillListForm(SaleBillListMember(), owner)
{
}
