// The two in/out members of the bill display, and the opening of "单据明细" of the read-only
// lists of one row's bills (in/out, purchase, sale).
#include "bills/display/SelectIntoOutEndproductDetailShowFormUnit.h"
#include "bills/display/ShowIntoOutEndproductDetailFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXSettingUnit.h"
#include "bills/display/PurchaseBillShowFormsUnit.h"
#include "bills/lists/BillListMemberUnit.h"
#include "bills/movements/ShowIntoOutBillFormUnit.h"

TSelectIntoOutEndproductDetailShowForm::TSelectIntoOutEndproductDetailShowForm(QWidget *owner)
    : TSelectSellEndproductDetailShowForm(InOutBillDisplayMember(), owner)
{
}

TShowIntoOutEndproductDetailForm::TShowIntoOutEndproductDetailForm(QWidget *owner)
    : TSelectSellEndproductDetailShowForm(InOutLineBillDisplayMember(), owner)
{
}

namespace {

template <class Window>
void showModally(Window &window, TQXQuery *list, const TRightData &rights, TDataSet *header,
                 TDataSet *lines, TDataSet *products)
{
    window.BillList = list;
    window.Rights = rights;
    GetMoneyDecimals(DecimalKey::InOutAmount, window.MoneyDecimals, window.MoneyRoundRule);
    window.HeaderFieldRows = header;
    window.LineFieldRows = lines;
    window.ProductFieldRows = products;
    ForceFocus(&window);
    window.exec();
}

// A partner's bill of a read-only list: the list's header print fields and the decimals of the
// family's bills and prices.
void showPartnerBill(TSelectSellEndproductDetailShowForm &window, const TBillListMember &bills,
                     const TInOutBillViewOpening &o)
{
    window.BillList = o.Bills;
    window.Rights = o.Rights;
    GetMoneyDecimals(bills.MoneyDecimalsKey, window.MoneyDecimals, window.MoneyRoundRule);
    GetMoneyDecimals(bills.PriceDecimalsKey, window.PriceDecimals, window.PriceRoundRule);
    window.HeaderFieldRows = o.MasterFieldTable;
    window.LineFieldRows = o.DetailFieldTable;
    window.ProductFieldRows = o.ProductFieldTable;
    window.MasterPrintFields = o.BillPrintFields;
    ForceFocus(&window);
    window.exec();
}

// The in/out bill list's "单据明细" opens the bill of its current row. The list's bill print
// fields are not taken: the window builds its own header print list from the layouts.
const bool installed = [] {
    InstallInOutBillViewOpener([](const TInOutBillViewOpening &o) {
        TSelectIntoOutEndproductDetailShowForm window(nullptr);
        showModally(window, o.Bills, o.Rights, o.MasterFieldTable, o.DetailFieldTable, o.ProductFieldTable);
    });
    InstallBillViewOpener(TBillFamily::Purchase, [](const TInOutBillViewOpening &o) {
        TSelectStockEndproductDetailShowForm window;
        showPartnerBill(window, ProviderPurchaseBillViewMember(), o);
    });
    InstallBillViewOpener(TBillFamily::Sale, [](const TInOutBillViewOpening &o) {
        TSelectSellEndproductDetailShowForm window;
        showPartnerBill(window, ClientSaleBillViewMember(), o);
    });
    return true;
}();

} // namespace

void ShowInOutBillOfLine(const TInOutLineBillOpening &o)
{
    TShowIntoOutEndproductDetailForm window(nullptr);
    showModally(window, o.Lines, o.Rights, o.MasterFieldTable, o.DetailFieldTable, o.ProductFieldTable);
}
