/*
 * Registers eleven windows by form name and defines their constructors. Each class differs from
 * TLineQueryForm only in the member description its constructor passes on; the base class does all
 * the work from that description. The registrars are static objects, so they run during static
 * initialisation and the names are known without any call. A new window needs both parts: a
 * registrar with its key and a constructor that picks its member.
 */
#include "analysis/queries/members/LineQueryFormsUnit.h"

#include "shell/main/ProgramWindowsUnit.h"

// The key is plain text that the compiler cannot check against the class. For the six line queries
// it equals the FormName of the member. OwnedWindow is handed over uncalled, so registering
// creates no window.
static const TProgramWindowRegistrar stockRegionRegistrar(QStringLiteral("StockProviderRegionQueryForm"),
                                                          OwnedWindow<TStockProviderRegionQueryForm>);
static const TProgramWindowRegistrar stockTypeRegistrar(QStringLiteral("StockEndproductTypeQueryForm"),
                                                        OwnedWindow<TStockEndproductTypeQueryForm>);
static const TProgramWindowRegistrar sellTypeRegistrar(QStringLiteral("SellEndproductTypeQueryForm"),
                                                       OwnedWindow<TSellEndproductTypeQueryForm>);
static const TProgramWindowRegistrar sellRegionRegistrar(QStringLiteral("SellClientRegionQueryForm"),
                                                         OwnedWindow<TSellClientRegionQueryForm>);
static const TProgramWindowRegistrar inOutTypeRegistrar(QStringLiteral("IntoOutEndproductQueryForm"),
                                                        OwnedWindow<TIntoOutEndproductQueryForm>);
static const TProgramWindowRegistrar inOutIntoTypeRegistrar(QStringLiteral("IntoOutTypeQueryForm"),
                                                            OwnedWindow<TIntoOutTypeQueryForm>);
static const TProgramWindowRegistrar stockPayMoneySumFormRegistrar(QStringLiteral("StockPayMoneySumForm"),
                                                     OwnedWindow<TStockPayMoneySumForm>);
static const TProgramWindowRegistrar sellPayMoneySumFormRegistrar(QStringLiteral("SellPayMoneySumForm"),
                                                     OwnedWindow<TSellPayMoneySumForm>);
static const TProgramWindowRegistrar sellClientSumFormRegistrar(QStringLiteral("SellClientSumForm"),
                                                     OwnedWindow<TSellClientSumForm>);
// This key is spelled IntOut, unlike the IntoOut of the two line windows above, and has to be kept
// letter for letter.
static const TProgramWindowRegistrar intOutBillSumFormRegistrar(QStringLiteral("IntOutBillSumForm"),
                                                                 OwnedWindow<TIntOutBillSumForm>);
static const TProgramWindowRegistrar stockProviderSumFormRegistrar(QStringLiteral("StockProviderSumForm"),
                                                     OwnedWindow<TStockProviderSumForm>);

// The first window built this way also builds the member, a function-local static; later windows
// share it. The base keeps a reference to it, so a temporary description must not be passed here.
TStockProviderRegionQueryForm::TStockProviderRegionQueryForm(QWidget *owner)
    : TLineQueryForm(PurchaseRegionLineQuery(), owner)
{
}

TStockEndproductTypeQueryForm::TStockEndproductTypeQueryForm(QWidget *owner)
    : TLineQueryForm(PurchaseTypeLineQuery(), owner)
{
}

TSellEndproductTypeQueryForm::TSellEndproductTypeQueryForm(QWidget *owner)
    : TLineQueryForm(SaleTypeLineQuery(), owner)
{
}

TSellClientRegionQueryForm::TSellClientRegionQueryForm(QWidget *owner)
    : TLineQueryForm(SaleRegionLineQuery(), owner)
{
}

TIntoOutEndproductQueryForm::TIntoOutEndproductQueryForm(QWidget *owner)
    : TLineQueryForm(InOutProductTypeLineQuery(), owner)
{
}

TIntoOutTypeQueryForm::TIntoOutTypeQueryForm(QWidget *owner)
    : TLineQueryForm(InOutIntoTypeLineQuery(), owner)
{
}

TStockPayMoneySumForm::TStockPayMoneySumForm(QWidget *owner)
    : TLineQueryForm(PurchasePaymentSum(), owner)
{
}

TSellPayMoneySumForm::TSellPayMoneySumForm(QWidget *owner)
    : TLineQueryForm(SaleReceiptSum(), owner)
{
}

TSellClientSumForm::TSellClientSumForm(QWidget *owner)
    : TLineQueryForm(SaleBillSum(), owner)
{
}

TStockProviderSumForm::TStockProviderSumForm(QWidget *owner)
    : TLineQueryForm(PurchaseBillSum(), owner)
{
}

TIntOutBillSumForm::TIntOutBillSumForm(QWidget *owner)
    : TLineQueryForm(InOutBillSum(), owner)
{
}
