// The payments of one purchase bill and the receipts of one sale bill, opened from the bill
// management lists: the lists lie in the bills layer, below this one, and call the openers
// installed here.
#include "bills/lists/BillListRulesUnit.h"
#include "Fun/QXFun.h"
#include "payments/windows/SelectPayMoneyEditFormUnit.h"

namespace {

void openPayments(TPaymentFamily family, const TBillPaymentsOpening &o)
{
    TSelectPayMoneyEditForm window(family, TPaymentBinding::Bill, o.Owner);
    window.BillRow = o.Bills;
    window.PartnerFieldQuery = o.HeaderLayout;
    window.RegionQuery = o.Regions;
    window.EmployeePicker = o.EmployeePicker;
    window.Rights = o.Rights;
    ForceFocus(&window);
    window.exec();
}

const bool installed = [] {
    InstallBillPaymentsOpener(TBillFamily::Purchase, [](const TBillPaymentsOpening &o) {
        openPayments(TPaymentFamily::Purchase, o);
    });
    InstallBillPaymentsOpener(TBillFamily::Sale, [](const TBillPaymentsOpening &o) {
        openPayments(TPaymentFamily::Sale, o);
    });
    return true;
}();

} // namespace
