/*
 * Opens the line list behind a ledger row through a table that maps a list kind to an opener
 * function. A request carries the kind, the product, the period, and the condition and caption
 * that LedgerPeriodCondition and LedgerDateRangeCaption build. OpenLedgerLineList looks up the
 * kind and calls its opener, which passes on the parts its window needs. The table is shared by
 * the whole program, so a change made by RegisterLedgerLineList holds for later lookups.
 */
#include "analysis/ledger/LedgerDrillDownUnit.h"

#include "analysis/ledger/LedgerMonthUnit.h"
#include "Fun/TransactionStepsUnit.h"
#include "bills/lists/BillListColumnsUnit.h"
#include "bills/movements/ShowIntoOutEndproductFormUnit.h"
#include "bills/movements/ShowNewIntoOutEndproductFormUnit.h"
#include "platform/db/Database.h"
#include "platform/text/Utf8.h"
#include "bills/lists/ShowProviderStockEndproductFormUnit.h"

#include <QDate>
#include <QHash>

namespace {

// The lists of the program: the purchase and sale lines, the bill views' other in/out lines
// and all movements.
QHash<int, TLedgerLineListOpener> &openers()
{
    // Built on the first call and returned by reference, so a registration made early still finds
    // the default openers in place and is not overwritten by them later.
    static QHash<int, TLedgerLineListOpener> table{
        {int(TLedgerLineList::Purchase), [](const TLedgerLineListRequest &r) {
             ShowPurchaseLines(r.Condition, r.DateCaption, r.PrintRight);
         }},
        {int(TLedgerLineList::Sale), [](const TLedgerLineListRequest &r) {
             ShowSaleLines(r.Condition, r.DateCaption, r.PrintRight);
         }},
        {int(TLedgerLineList::AllMovements), [](const TLedgerLineListRequest &r) {
             // This window takes the product and the period themselves instead of the ready
             // condition, so the request must have Product, Start and End filled in.
             TPeriodMovementRequest m;
             m.ProductId = r.Product.id;
             m.ProductName = r.Product.name;
             m.ProductStandard = r.Product.standard;
             m.ByStandard = r.CompareStandard;
             // Text that does not begin with a yyyy-MM-dd date gives an invalid QDate here.
             m.PeriodStart = QDate::fromString(r.Start.left(10), QStringLiteral("yyyy-MM-dd"));
             m.PeriodEnd = QDate::fromString(r.End.left(10), QStringLiteral("yyyy-MM-dd"));
             m.PrintRight = r.PrintRight;
             ShowPeriodMovements(m);
         }},
        {int(TLedgerLineList::OtherInOut), [](const TLedgerLineListRequest &r) {
             ShowInOutLines(LedgerInOutLineList(), {r.Condition, r.DateCaption, r.PrintRight});
         }},
        {int(TLedgerLineList::InOutStatistics), [](const TLedgerLineListRequest &r) {
             ShowInOutLines(StatisticsInOutLineList(), {r.Condition, r.DateCaption, r.PrintRight});
         }}};
    return table;
}

QString dateCaption(const QString &iso)
{
    const QDate d = QDate::fromString(iso.left(10), QStringLiteral("yyyy-MM-dd"));
    // Text that is no date is shown as it came; "2008-09-28 00:00:00" becomes 2008年09月28日.
    if (!d.isValid())
        return iso;
    return d.toString(QStringLiteral("yyyy")) + u8("年") + d.toString(QStringLiteral("MM")) + u8("月")
        + d.toString(QStringLiteral("dd")) + u8("日");
}

} // namespace

void RegisterLedgerLineList(TLedgerLineList kind, TLedgerLineListOpener opener)
{
    // Inserting under a kind that already has an opener replaces it.
    if (opener)
        openers().insert(int(kind), std::move(opener));
    else
        openers().remove(int(kind));
}

bool HasLedgerLineListOpener(TLedgerLineList kind)
{
    return openers().contains(int(kind));
}

void OpenLedgerLineList(const TLedgerLineListRequest &request)
{
    const auto it = openers().constFind(int(request.Kind));
    if (it != openers().cend())
        (*it)(request);
}

TSqlCondition LedgerPeriodCondition(const TLedgerRowProduct &row, bool compareStandard,
                                    const QString &start, const QString &end)
{
    // The placeholders are positional, so values must be appended in the order of the question
    // marks: six with the standard, five without it.
    QString sql = QStringLiteral("A.ENDPRODUCT_ID = ? AND A.ENDPRODUCT_NAME = ?");
    QVariantList values{row.id, row.name};
    if (compareStandard) {
        sql += QStringLiteral(" AND A.ENDPRODUCT_STANDARD = ?");
        values << row.standard;
    }
    // Both ends of the period count, and a time part in the given texts is cut off.
    sql += QStringLiteral(" AND B.STATUS = ? AND B.BILL_DATE >= ? AND B.BILL_DATE <= ?");
    values << kLedgerApproved << start.left(10) << end.left(10);
    return TSqlCondition(sql, values);
}

QString LedgerDateRangeCaption(const QString &start, const QString &end)
{
    return u8("日期范围:") + dateCaption(start) + QStringLiteral("--") + dateCaption(end);
}

void SeedLedgerListLayouts(TLedgerLineList kind)
{
    // The bill lists' one routine, with their rows.
    switch (kind) {
    case TLedgerLineList::Purchase: SeedBillListLayouts(PurchaseBillListMember()); break;
    case TLedgerLineList::Sale: SeedBillListLayouts(SaleBillListMember()); break;
    // Both in/out kinds share one layout set. A new kind needs its own case, as there is no
    // default.
    case TLedgerLineList::OtherInOut:
    case TLedgerLineList::InOutStatistics: SeedBillListLayouts(InOutBillListMember()); break;
    case TLedgerLineList::AllMovements: break;
    }
}
