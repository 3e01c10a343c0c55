// The print keys of the bill lists and of their bills, known as the program loads: the fields
// each prints on a fresh installation, built from the default layouts by the same routines
// the windows use.
#include "bills/entry/BillEntryFormUnit.h"
#include "bills/entry/BillEntryMemberUnit.h"
#include "bills/entry/BillPrintUnit.h"
#include "bills/lists/BillListColumnsUnit.h"
#include "bills/lists/BillListMemberUnit.h"
#include "report/template/FirstRunTemplates.h"

#include <QSet>

namespace {

// The columns over the default layouts; the program-wide captions are left as they are.
TBillListColumns freshColumns(const TBillListMember &member)
{
    TBillListMember quiet = member;
    quiet.PublishHeaderCaption = nullptr;
    quiet.PublishPartnerCaption = nullptr;
    quiet.PublishPaymentCaptions = nullptr;
    return BuildBillListColumns(quiet, DefaultBillListLayouts(member));
}

// A list's template shows the columns the list shows.
TPrintFieldsArray shownColumns(const TBillListColumns &columns)
{
    QSet<QString> shown;
    for (const TFieldsData &d : columns.Fields)
        if (d.Visible)
            shown.insert(d.FieldName);
    TPrintFieldsArray out;
    for (const TPrintFields &f : columns.ListPrint)
        if (shown.contains(f.FieldName))
            out << f;
    return out;
}

TReportKeyRegistrar listKey(const TBillListMember &(*list)())
{
    return TReportKeyRegistrar([list] { return list().PrintKey; },
                               [list] { return WithMoneyTotals(shownColumns(freshColumns(list()))); });
}

// A bill: its lines by the list's line layout, its header by the list's columns.
TReportKeyRegistrar billKey(const TBillEntryMember &(*entry)(), const TBillListMember &(*list)())
{
    return TReportKeyRegistrar([entry] { return entry().PrintKey; }, [entry, list] {
        const TBillEntryMember &bill = entry();
        const TPrintFieldsArray lines = BillLinePrintFields(bill, list().DetailDefaults);
        return TReportKeyFields{BillPrintFields(lines, bill.MasterPrintFrom, freshColumns(list()).BillPrint),
                                BillLineMoneyFields(bill)};
    });
}

const TReportKeyRegistrar printKeys[] = {
    listKey(&PurchaseBillListMember),
    listKey(&SaleBillListMember),
    listKey(&InOutBillListMember),
    listKey(&ClientSaleBillListMember),
    listKey(&ProviderPurchaseBillListMember),
    billKey(&PurchaseEntryMember, &PurchaseBillListMember),
    billKey(&SaleEntryMember, &SaleBillListMember),
    billKey(&InOutEntryMember, &InOutBillListMember),
};

} // namespace
