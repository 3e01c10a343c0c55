#include "analysis/ledger/LedgerDrillDownUnit.h"

#include "analysis/ledger/LedgerMonthUnit.h"
#include "Fun/TransactionStepsUnit.h"
#include "bills/movements/ShowIntoOutEndproductFormUnit.h"
#include "bills/movements/ShowNewIntoOutEndproductFormUnit.h"
#include "platform/db/Database.h"
#include "platform/text/Utf8.h"
#include "registers/partners/PartnerFieldsUnit.h"

#include <QDate>
#include <QHash>

namespace {

// The lists of the program; the all-movements list of the bill views is one of them.
QHash<int, TLedgerLineListOpener> &openers()
{
    static QHash<int, TLedgerLineListOpener> table{
        {int(TLedgerLineList::AllMovements), [](const TLedgerLineListRequest &r) {
             TPeriodMovementRequest m;
             m.ProductId = r.Product.id;
             m.ProductName = r.Product.name;
             m.ProductStandard = r.Product.standard;
             m.ByStandard = r.CompareStandard;
             m.PeriodStart = QDate::fromString(r.Start.left(10), QStringLiteral("yyyy-MM-dd"));
             m.PeriodEnd = QDate::fromString(r.End.left(10), QStringLiteral("yyyy-MM-dd"));
             m.PrintRight = r.PrintRight;
             ShowPeriodMovements(m);
         }},
        {int(TLedgerLineList::OtherInOut), [](const TLedgerLineListRequest &r) {
             ShowInOutLines(LedgerInOutLineList(), {r.Condition, r.DateCaption, r.PrintRight});
         }}};
    return table;
}

QString dateCaption(const QString &iso)
{
    const QDate d = QDate::fromString(iso.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return iso;
    return d.toString(QStringLiteral("yyyy")) + u8("年") + d.toString(QStringLiteral("MM")) + u8("月")
        + d.toString(QStringLiteral("dd")) + u8("日");
}

// One default row of a bill layout: order, field, caption, type, find, width, display.
struct TLayoutRow
{
    int order;
    const char *field, *caption, *type, *find;
    int width, display;
};

const TLayoutRow kStockMaster[] = {
    {1, "BILL_ID", "单据编号", "String", "T", 20, 10},
    {2, "BILL_DATE", "单据日期", "Date", "D", 0, 10},
    {3, "PROVIDER_NAME", "厂商名称", "String", "DT", 20, 20},
    {5, "BILL_EMPLOYEE_NAME", "经办人员", "String", "DT", 20, 10},
    {21, "BILL_TEXT_NOTE", "备注", "String", "T", 160, 80}};
const TLayoutRow kSellMaster[] = {
    {1, "BILL_ID", "单据编号", "String", "T", 20, 10},
    {2, "BILL_DATE", "单据日期", "Date", "D", 0, 10},
    {3, "CLIENT_NAME", "客户名称", "String", "DT", 20, 20},
    {5, "BILL_EMPLOYEE_NAME", "经办人员", "String", "DT", 20, 10},
    {21, "BILL_TEXT_NOTE", "备注", "String", "T", 160, 80}};
#define LINE_ROWS(NUMBER, PRICE, MONEY, KICK, SHOULD, RATE, TAX, TAXSHOULD, NOTE)                \
    {1, "DETAIL_RECORD_ID", "序号", "Float", "T", 0, 5},                                            \
        {2, "ENDPRODUCT_ID", "产品编号", "String", "DT", 50, 20},                                   \
        {3, "ENDPRODUCT_NAME", "产品名称", "String", "DT", 50, 20},                                 \
        {4, "ENDPRODUCT_STANDARD", "产品规格", "String", "DT", 30, 20},                             \
        {5, "ENDPRODUCT_UNIT", "单位", "String", "DT", 10, 4},                                      \
        {6, NUMBER, "产品数量", "Float", "T", 0, 10}, {7, PRICE, "产品单价", "Float", "T", 0, 10},  \
        {8, MONEY, "产品金额", "Float", "T", 0, 10}, {9, KICK, "优惠金额", "Float", "T", 0, 10},    \
        {10, SHOULD, "实售金额", "Float", "T", 0, 10}, {11, RATE, "税率", "Float", "T", 0, 10},     \
        {12, TAX, "纳税金额", "Float", "T", 0, 10}, {13, TAXSHOULD, "应付金额", "Float", "T", 0, 10}, \
        {21, NOTE, "备注", "String", "T", 160, 80}
const TLayoutRow kStockDetail[] = {LINE_ROWS("NDETAIL_STOCK_NUMBER", "DETAIL_STOCK_PRICE",
                                             "NDETAIL_STOCK_MONEY", "NDETAIL_STOCK_KICKBACK_MONEY",
                                             "NDETAIL_STOCK_SHOULD_MONEY", "DETAIL_STOCK_TAX_RATE",
                                             "NDETAIL_STOCK_TAX_MONEY", "NDETAIL_STOCK_TAX_SHOULD_MONEY",
                                             "STOCK_NOTE")};
const TLayoutRow kSellDetail[] = {LINE_ROWS("NDETAIL_SELL_NUMBER", "DETAIL_SELL_PRICE",
                                            "NDETAIL_SELL_MONEY", "NDETAIL_SELL_KICKBACK_MONEY",
                                            "NDETAIL_SELL_SHOULD_MONEY", "DETAIL_SELL_TAX_RATE",
                                            "NDETAIL_SELL_TAX_MONEY", "NDETAIL_SELL_TAX_SHOULD_MONEY",
                                            "SELL_NOTE")};
#undef LINE_ROWS
const TLayoutRow kInOutMaster[] = {
    {1, "BILL_ID", "单据编号", "String", "T", 20, 10},
    {2, "BILL_DATE", "单据日期", "Date", "D", 0, 10},
    {3, "BILL_EMPLOYEE_NAME", "经办人员", "String", "DT", 20, 10},
    {21, "BILL_TEXT_NOTE", "备注", "String", "T", 160, 80}};
const TLayoutRow kInOutDetail[] = {
    {1, "DETAIL_RECORD_ID", "序号", "Float", "T", 0, 5},
    {2, "ENDPRODUCT_ID", "产品编号", "String", "DT", 50, 20},
    {3, "ENDPRODUCT_NAME", "产品名称", "String", "DT", 50, 20},
    {4, "ENDPRODUCT_STANDARD", "型号规格", "String", "DT", 30, 20},
    {5, "ENDPRODUCT_UNIT", "单位", "String", "DT", 10, 4},
    {6, "DETAIL_NUMBER", "数量", "Float", "T", 0, 10},
    {7, "DETAIL_PRICE", "单价", "Float", "T", 0, 10},
    {8, "DETAIL_MONEY", "金额", "Float", "T", 0, 10},
    {21, "DETAIL_TEXT_NOTE", "备注", "String", "T", 160, 80}};

// An empty layout table gets its rows, all in one transaction; one with rows is left alone.
template <std::size_t N>
void seedTable(const char *table, const TLayoutRow (&rows)[N])
{
    auto &db = db::Database::instance();
    const QString name = QString::fromLatin1(table);
    if (db.value(QStringLiteral("SELECT COUNT(*) FROM ") + name).toInt() > 0)
        return;
    TTransactionSteps steps;
    for (const TLayoutRow &r : rows)
        if (!steps.Exec(u8("数据库操作过程发生错误"),
                        QStringLiteral("INSERT INTO %1 (FIELD_ORDER, FIELD_NAME, FIELD_DISPLAY_NAME, "
                                       "FIELD_TYPE, FIELD_FIND_TYPE, FIELD_WIDTH, FIELD_DISPLAY_WIDTH) "
                                       "VALUES (:O, :F, :C, :T, :K, :W, :D)")
                            .arg(name),
                        {{QStringLiteral("O"), r.order}, {QStringLiteral("F"), QString::fromLatin1(r.field)},
                         {QStringLiteral("C"), u8(r.caption)}, {QStringLiteral("T"), QString::fromLatin1(r.type)},
                         {QStringLiteral("K"), QString::fromLatin1(r.find)}, {QStringLiteral("W"), r.width},
                         {QStringLiteral("D"), r.display}}))
            return;
    (void)steps.Commit();
}

} // namespace

void RegisterLedgerLineList(TLedgerLineList kind, TLedgerLineListOpener opener)
{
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
    QString sql = QStringLiteral("A.ENDPRODUCT_ID = ? AND A.ENDPRODUCT_NAME = ?");
    QVariantList values{row.id, row.name};
    if (compareStandard) {
        sql += QStringLiteral(" AND A.ENDPRODUCT_STANDARD = ?");
        values << row.standard;
    }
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
    switch (kind) {
    case TLedgerLineList::Purchase:
        seedTable("SYS_STOCK_MASTER_FIELD_TABLE", kStockMaster);
        seedTable("SYS_STOCK_DETAIL_FIELD_TABLE", kStockDetail);
        SeedDefaultRows(ProviderFieldMember());
        break;
    case TLedgerLineList::Sale:
        seedTable("SYS_SELL_MASTER_FIELD_TABLE", kSellMaster);
        seedTable("SYS_SELL_DETAIL_FIELD_TABLE", kSellDetail);
        SeedDefaultRows(ClientFieldMember());
        break;
    case TLedgerLineList::OtherInOut:
        seedTable("SYS_INTO_OUT_MASTER_FIELD_TABLE", kInOutMaster);
        seedTable("SYS_INTO_OUT_DETAIL_FIELD_TABLE", kInOutDetail);
        break;
    case TLedgerLineList::AllMovements: break;
    }
}
