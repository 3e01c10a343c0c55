// The two management windows: members of one class, registered under their form keys.
#include "payments/windows/PayMoneyFormUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

// "产品采购付款管理窗口".
class TStockPayMoneyForm : public TPayMoneyForm
{
public:
    // Fixes the family and leaves the owner as the only argument.
    explicit TStockPayMoneyForm(QWidget *owner = nullptr) : TPayMoneyForm(TPaymentFamily::Purchase, owner) {}
};

// "产品销售收款管理窗口".
class TSellPayMoneyForm : public TPayMoneyForm
{
public:
    explicit TSellPayMoneyForm(QWidget *owner = nullptr) : TPayMoneyForm(TPaymentFamily::Sale, owner) {}
};

// The registrars are static objects, so registration happens while the program's statics are
// initialised and no call is needed. The key is the text by which the window is found, so it has
// to stay as it is.
static const TProgramWindowRegistrar stockRegistrar(QStringLiteral("StockPayMoneyForm"),
                                                    OwnedWindow<TStockPayMoneyForm>);
static const TProgramWindowRegistrar sellRegistrar(QStringLiteral("SellPayMoneyForm"),
                                                   OwnedWindow<TSellPayMoneyForm>);
