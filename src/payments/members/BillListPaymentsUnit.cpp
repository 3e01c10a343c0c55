// The payments of one purchase bill and the receipts of one sale bill, opened from the bill
// management lists (to edit) and from the read-only lists of one partner's bills (to read):
// the lists lie in the bills layer, below this one, and call the openers installed here.
#include "bills/lists/BillListRulesUnit.h"
#include "Fun/QXFun.h"
#include "bills/movements/ShowIntoOutBillFormUnit.h"
#include "Fun/QXQueryUnit.h"
#include "payments/core/PaymentFieldsUnit.h"
#include "payments/windows/SelectPayMoneyEditFormUnit.h"
#include "payments/windows/ShowPayMoneyFormUnit.h"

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

template <class Window>
void showPaymentList(const TBillPaymentListOpening &o)
{
    Window window(o.Owner);
    TQXQuery config;
    OpenFieldConfiguration(PaymentConfigMember(window.Names), config);
    window.Condition = TSqlCondition(QStringLiteral("A.BILL_RECORD_ID = ?"), {o.BillRecordId});
    window.FieldConfig = &config;
    window.PartnerId = o.PartnerId;
    window.PartnerName = o.PartnerName;
    window.TitleText = o.Title;
    window.PrintRight = o.PrintRight;
    ForceFocus(&window);
    window.exec();
}

const bool installed = [] {
    InstallBillPaymentListOpener(TBillFamily::Purchase, &showPaymentList<TShowProviderStockMoneyForm>);
    InstallBillPaymentListOpener(TBillFamily::Sale, &showPaymentList<TShowClientSellMoneyForm>);
    InstallBillPaymentsOpener(TBillFamily::Purchase, [](const TBillPaymentsOpening &o) {
        openPayments(TPaymentFamily::Purchase, o);
    });
    InstallBillPaymentsOpener(TBillFamily::Sale, [](const TBillPaymentsOpening &o) {
        openPayments(TPaymentFamily::Sale, o);
    });
    InstallBillPaymentLayoutSeeder(TBillFamily::Purchase, [] {
        SeedDefaultRows(PaymentConfigMember(PaymentNames(TPaymentFamily::Purchase)));
    });
    InstallBillPaymentLayoutSeeder(TBillFamily::Sale, [] {
        SeedDefaultRows(PaymentConfigMember(PaymentNames(TPaymentFamily::Sale)));
    });
    return true;
}();

} // namespace
