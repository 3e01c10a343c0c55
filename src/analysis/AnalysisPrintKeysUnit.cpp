// The print keys of the analysis windows (line queries, per-partner and per-type sums, the
// summaries of product types and products), known as the program loads: the fields each
// prints on a fresh installation, built from the default layouts by the routines the windows
// use, one line per member.
#include "Fun/QXFileUnit.h"
#include "Fun/QXOwnerCaptionsUnit.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXStockUnit.h"
#include "analysis/queries/LineQueryFormUnit.h"
#include "analysis/summaries/TypeSumFormUnit.h"
#include "bills/entry/BillPanelsUnit.h"
#include "bills/lists/BillCaptionsUnit.h"
#include "payments/core/PaymentFieldsUnit.h"
#include "payments/core/PaymentFamilyUnit.h"
#include "report/template/FirstRunTemplates.h"

namespace {

// The sums of amounts and quantities close a template's table.
const QStringList kTotalled{QStringLiteral("MONEY"), QStringLiteral("_NUMBER")};

// The program-wide captions the column builders publish from the layouts they read: the
// fresh build leaves the run's captions as they were.
class TCaptionsKept
{
public:
    TCaptionsKept()
        : m_kept{&ClientIdCaption,        &ClientNameCaption,      &ProviderIdCaption,
                 &ProviderNameCaption,    &StockBillIdCaption,     &StockBillDateCaption,
                 &SellBillIdCaption,      &SellBillDateCaption,    &IntoOutBillIdCaption,
                 &IntoOutBillDateCaption, &ProductIdCaption,       &ProductNameCaption,
                 &ProductStandardCaption, &IntoOutDetailTextFieldCaption[0], &IntoOutDetailTextFieldCaption[1]}
    {
        for (int kind = 0; kind <= 2; ++kind) {
            for (int n = 1; n <= 4; ++n)
                m_kept.Add(&BillHeaderTextCaption(kind, n));
            for (int n = 1; n <= 2; ++n)
                m_kept.Add(&BillLineTextCaption(kind, n));
        }
        for (QString &caption : IntoOutBillTextFieldCaption)
            m_kept.Add(&caption);
        for (TPaymentFamily family : {TPaymentFamily::Purchase, TPaymentFamily::Sale}) {
            const TPaymentNames &names = PaymentNames(family);
            m_kept.Add(&PaymentIdCaption(names));
            m_kept.Add(&PaymentDateCaption(names));
            for (int n = 1; n <= 4; ++n)
                m_kept.Add(&PaymentTextCaption(names, n));
        }
    }

private:
    TTextsKept m_kept;
};

// A line query (or a grouped member): the columns it shows. A line's bill status and kind,
// which the window shows as the row's colours, leave the paper's room to the line's product.
TReportKeyRegistrar lineQueryKey(const TLineQueryMember &(*member)())
{
    return TReportKeyRegistrar([member] { return member().ReportKey; }, [member] {
        const TCaptionsKept kept;
        const TBillListColumns columns = FreshLineQueryColumns(member());
        TPrintFieldsArray fields = ShownPrintFields(columns.ListPrint, columns.Fields);
        if (!member().Grouping)
            fields.removeIf([](const TPrintFields &f) {
                return f.FieldName == QLatin1String("STATUS") || f.FieldName == QLatin1String("BILL_TYPE");
            });
        return WithTotals(fields, kTotalled);
    });
}

// A summary's two keys: its type rows and its product rows.
TReportKeyRegistrar sumKey(const TSumMember &(*member)(), bool typeRows)
{
    return TReportKeyRegistrar([member, typeRows] { return typeRows ? member().TypeReport : member().ProductReport; },
                               [member, typeRows] {
                                   const TCaptionsKept kept;
                                   const TSumColumns columns = FreshSumColumns(*member().Lines);
                                   return WithTotals(typeRows ? ShownPrintFields(columns.TypePrint, columns.Type)
                                                              : ShownPrintFields(columns.ProductPrint, columns.Product),
                                                     kTotalled);
                               });
}

const TReportKeyRegistrar printKeys[] = {
    lineQueryKey(&PurchaseRegionLineQuery),
    lineQueryKey(&PurchaseTypeLineQuery),
    lineQueryKey(&SaleTypeLineQuery),
    lineQueryKey(&SaleRegionLineQuery),
    lineQueryKey(&InOutProductTypeLineQuery),
    lineQueryKey(&InOutIntoTypeLineQuery),
    lineQueryKey(&PurchasePaymentSum),
    lineQueryKey(&SaleReceiptSum),
    lineQueryKey(&SaleBillSum),
    lineQueryKey(&PurchaseBillSum),
    lineQueryKey(&InOutBillSum),
    sumKey(&StockEndproductTypeSumMember, true),
    sumKey(&StockEndproductTypeSumMember, false),
    sumKey(&SellEndproductTypeSumMember, true),
    sumKey(&SellEndproductTypeSumMember, false),
    sumKey(&SellClientRegionSumMember, true),
    sumKey(&SellClientRegionSumMember, false),
    sumKey(&IntOutSumMember, true),
    sumKey(&IntOutSumMember, false),
    sumKey(&IntOutTypeSumMember, true),
    sumKey(&IntOutTypeSumMember, false),
};

} // namespace
