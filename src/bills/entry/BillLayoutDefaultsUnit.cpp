/*
 * Supplies the built-in header and line layouts of the bill windows and hands them to the seeding
 * of their layout tables. Purchase and sale share one set of row builders that differ by a name
 * stem, the partner column and a few captions, while the in/out bills have rows of their own.
 * SeedBillLayouts ties it together: for one family it pairs each table name with its default rows
 * and passes both to SeedDefaultRows. Nothing is kept between calls, since every row list is built
 * afresh.
 */
#include "bills/entry/BillLayoutDefaultsUnit.h"

#include "platform/text/Utf8.h"

namespace {

// Only the caption goes through u8, as it holds Chinese text; field type and find code are read as
// Latin-1 and must stay plain ASCII. The order is given as a whole number and stored as a double.
TFieldConfigRow row(const QString &field, const char *caption, const char *type, int width,
                    int displayWidth, const char *find, int order)
{
    return {field, u8(caption), QString::fromLatin1(type), width, displayWidth,
            QString::fromLatin1(find), QString(), double(order)};
}

// Any family but Sale yields STOCK, InOut included, so in/out rows must not be built from this
// stem.
QString stem(TBillFamily family)
{
    return family == TBillFamily::Sale ? QStringLiteral("SELL") : QStringLiteral("STOCK");
}

// The purchase and sale line rows.
std::vector<TFieldConfigRow> partnerLines(TBillFamily family)
{
    const QString s = stem(family);
    // Puts the stem in place of %1: for a sale, "NDETAIL_%1_MONEY" becomes NDETAIL_SELL_MONEY, for
    // a purchase NDETAIL_STOCK_MONEY.
    auto f = [&s](const char *pattern) { return QString::fromLatin1(pattern).arg(s); };
    std::vector<TFieldConfigRow> rows{
        row(QStringLiteral("DETAIL_RECORD_ID"), "序号", "Float", 0, 5, "T", 1),
        row(QStringLiteral("ENDPRODUCT_ID"), "产品编号", "String", 50, 20, "DT", 2),
        row(QStringLiteral("ENDPRODUCT_NAME"), "产品名称", "String", 50, 20, "DT", 3),
        row(QStringLiteral("ENDPRODUCT_STANDARD"), "产品规格", "String", 30, 20, "DT", 4),
        row(QStringLiteral("ENDPRODUCT_UNIT"), "单位", "String", 10, 4, "DT", 5),
        row(f("NDETAIL_%1_NUMBER"), "产品数量", "Float", 0, 10, "T", 6),
        row(f("DETAIL_%1_PRICE"), "产品单价", "Float", 0, 10, "T", 7),
        row(f("NDETAIL_%1_MONEY"), "产品金额", "Float", 0, 10, "T", 8),
        row(f("NDETAIL_%1_KICKBACK_MONEY"), "优惠金额", "Float", 0, 10, "T", 9),
        row(f("NDETAIL_%1_SHOULD_MONEY"), "实售金额", "Float", 0, 10, "T", 10),
        row(f("DETAIL_%1_TAX_RATE"), "税率", "Float", 0, 10, "T", 11),
        row(f("NDETAIL_%1_TAX_MONEY"), "纳税金额", "Float", 0, 10, "T", 12),
        row(f("NDETAIL_%1_TAX_SHOULD_MONEY"), family == TBillFamily::Sale ? "应收金额" : "应付金额",
            "Float", 0, 10, "T", 13),
        row(f("%1_NOTE"), "备注", "String", 160, 80, "T", 21)};
    return rows;
}

// The partner's name is chosen in its picker ("DT"): the header panel places its box in no
// other input mode.
std::vector<TFieldConfigRow> partnerHeader(const char *partnerName, const char *caption)
{
    // Order 4 is left free between partner and employee, and the note stands at 21, behind any row
    // numbered in between.
    return {row(QStringLiteral("BILL_ID"), "单据编号", "String", 20, 10, "T", 1),
            row(QStringLiteral("BILL_DATE"), "单据日期", "Date", 0, 10, "D", 2),
            row(QString::fromLatin1(partnerName), caption, "String", 20, 20, "DT", 3),
            row(QStringLiteral("BILL_EMPLOYEE_NAME"), "经办人员", "String", 20, 10, "DT", 5),
            row(QStringLiteral("BILL_TEXT_NOTE"), "备注", "String", 160, 80, "T", 21)};
}

} // namespace

QString BillHeaderLayoutTable(TBillFamily family)
{
    // InOut leaves the switch for the return below it, which also answers a value outside the
    // enum, so every path returns a name.
    switch (family) {
    case TBillFamily::Purchase: return QStringLiteral("SYS_STOCK_MASTER_FIELD_TABLE");
    case TBillFamily::Sale: return QStringLiteral("SYS_SELL_MASTER_FIELD_TABLE");
    case TBillFamily::InOut: break;
    }
    return QStringLiteral("SYS_INTO_OUT_MASTER_FIELD_TABLE");
}

QString BillLineLayoutTable(TBillFamily family)
{
    switch (family) {
    case TBillFamily::Purchase: return QStringLiteral("SYS_STOCK_DETAIL_FIELD_TABLE");
    case TBillFamily::Sale: return QStringLiteral("SYS_SELL_DETAIL_FIELD_TABLE");
    case TBillFamily::InOut: break;
    }
    return QStringLiteral("SYS_INTO_OUT_DETAIL_FIELD_TABLE");
}

std::vector<TFieldConfigRow> BillHeaderDefaultRows(TBillFamily family)
{
    switch (family) {
    case TBillFamily::Purchase: return partnerHeader("PROVIDER_NAME", "厂商名称");
    case TBillFamily::Sale: return partnerHeader("CLIENT_NAME", "客户名称");
    case TBillFamily::InOut: break;
    }
    // Without a partner row the employee moves up to order 3.
    return {row(QStringLiteral("BILL_ID"), "单据编号", "String", 20, 10, "T", 1),
            row(QStringLiteral("BILL_DATE"), "单据日期", "Date", 0, 10, "D", 2),
            row(QStringLiteral("BILL_EMPLOYEE_NAME"), "经办人员", "String", 20, 10, "DT", 3),
            row(QStringLiteral("BILL_TEXT_NOTE"), "备注", "String", 160, 80, "T", 21)};
}

std::vector<TFieldConfigRow> BillLineDefaultRows(TBillFamily family)
{
    // This test keeps InOut away from partnerLines, whose stem would give it the purchase columns.
    if (family != TBillFamily::InOut)
        return partnerLines(family);
    // These column names carry no family stem, and there are no discount or tax rows: nine rows
    // against the fourteen of a purchase or sale.
    return {row(QStringLiteral("DETAIL_RECORD_ID"), "序号", "Float", 0, 5, "T", 1),
            row(QStringLiteral("ENDPRODUCT_ID"), "产品编号", "String", 50, 20, "DT", 2),
            row(QStringLiteral("ENDPRODUCT_NAME"), "产品名称", "String", 50, 20, "DT", 3),
            row(QStringLiteral("ENDPRODUCT_STANDARD"), "型号规格", "String", 30, 20, "DT", 4),
            row(QStringLiteral("ENDPRODUCT_UNIT"), "单位", "String", 10, 4, "DT", 5),
            row(QStringLiteral("DETAIL_NUMBER"), "数量", "Float", 0, 10, "T", 6),
            row(QStringLiteral("DETAIL_PRICE"), "单价", "Float", 0, 10, "T", 7),
            row(QStringLiteral("DETAIL_MONEY"), "金额", "Float", 0, 10, "T", 8),
            row(QStringLiteral("DETAIL_TEXT_NOTE"), "备注", "String", 160, 80, "T", 21)};
}

// Only the table and the rows are filled in; the rest of the member keeps its defaults. The result
// is that of SeedDefaultRows, unchanged.
int SeedBillLayout(const QString &table, const std::vector<TFieldConfigRow> &rows)
{
    TFieldMember m;
    m.ConfigTable = table;
    m.DefaultRows = rows;
    return SeedDefaultRows(m);
}

// Adds the two results, so 5 and 14 come back as 19 and the caller can't tell the tables apart.
// C++ doesn't fix which operand runs first, so neither seeding may rely on the other.
int SeedBillLayouts(TBillFamily family)
{
    return SeedBillLayout(BillHeaderLayoutTable(family), BillHeaderDefaultRows(family)) +
           SeedBillLayout(BillLineLayoutTable(family), BillLineDefaultRows(family));
}
