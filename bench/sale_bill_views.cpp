// The sale views on large data, each to its first painted row (fields ordered, columns
// described, the list opened with its footer sums, the window rendered once), against a plain
// query of the same statement read into rows, in the same run:
// - the sale lines behind a figure (TShowClientSellEndproductForm) over 100,000 sale lines;
// - one client's sale bills (TShowClientSellForm) for a client with 100,000 bills.
#include "BenchSupport.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "bills/lists/BillListColumnsUnit.h"
#include "bills/lists/BillListMemberUnit.h"
#include "bills/lists/ShowProviderStockEndproductFormUnit.h"
#include "bills/movements/ShowIntoOutBillFormUnit.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

int kLines = 100000; // 1,000 under --smoke
int kBills = 100000;
constexpr int kLinesPerBill = 20;
constexpr int kRuns = 5;

// Bills of client C1 (a fifth returns, stored negative), `linesPerBill` lines each.
void fill(db::Database &db, const QString &prefix, int bills, int linesPerBill)
{
    db::Transaction tx;
    auto header = db.prepare(QStringLiteral(
        "INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_DATE, BILL_TYPE, STATUS, CLIENT_RECORD_ID, "
        "CLIENT_REGION_ID, BILL_SELL_MONEY, BILL_SETAX_SHOULD_MONEY, BILL_SELL_PAY_MONEY) "
        "VALUES (:R, :R, :D, :T, :S, 'C1', '001', :M, :M, :P)"));
    auto line = db.prepare(QStringLiteral(
        "INSERT INTO QX_SELL_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
        "ENDPRODUCT_UNIT, DETAIL_SELL_NUMBER, DETAIL_SELL_PRICE, DETAIL_SELL_MONEY, DETAIL_SELL_SHOULD_MONEY, "
        "DETAIL_STAX_SHOULD_MONEY, SELL_NOTE) VALUES (:R, :L, 'A', 'A', 'PCS', :Q, 2.5, :M, :M, :M, 'note')"));
    for (int b = 0; b < bills; ++b) {
        const bool returned = b % 5 == 4;
        const double sign = returned ? -1 : 1;
        const QString record = prefix + QString::number(b);
        header.bindAll({{QStringLiteral("R"), record},
                        {QStringLiteral("D"), QStringLiteral("2024-03-%1").arg(1 + b % 28, 2, 10, QLatin1Char('0'))},
                        {QStringLiteral("T"), QString::fromUtf8(returned ? "销售退货" : "销售出库")},
                        {QStringLiteral("S"), QString::fromUtf8(b % 3 ? "已审核" : "未审核")},
                        {QStringLiteral("M"), sign * 100},
                        {QStringLiteral("P"), sign * (b % 4) * 10}});
        header.exec();
        header.reset();
        for (int l = 0; l < linesPerBill; ++l) {
            const double q = sign * (1 + (b + l) % 7);
            line.bindAll({{QStringLiteral("R"), record},
                          {QStringLiteral("L"), l},
                          {QStringLiteral("Q"), q},
                          {QStringLiteral("M"), q * 2.5}});
            line.exec();
            line.reset();
        }
    }
    tx.commit();
}

// The same statement through the engine, every row read into memory.
double plainQuery(const TSqlCondition &statement, long long &rowsRead)
{
    return bench::readRows(statement.sql(), statement.values(), rowsRead);
}

std::unique_ptr<TQuery> layout(const char *table)
{
    return OpenSql(QStringLiteral("ZIVavuRiroRizi"),
                   QStringLiteral("SELECT  *  FROM  %1 ORDER BY FIELD_ORDER").arg(QString::fromLatin1(table)));
}

// Times `open` (which shows a window, renders it and returns the rows it lists) against the
// plain query; false when either lists another count than `expected`.
bool compare(const char *what, long long expected, const TSqlCondition &ordered, const std::function<int()> &open)
{
    std::vector<double> window, plain;
    long long rows = 0;
    int listed = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        listed = open();
        window.push_back(t.nsecsElapsed() / 1e6);
        QApplication::processEvents();
        plain.push_back(plainQuery(ordered, rows));
    }
    const double w = bench::median(window), p = bench::median(plain);
    std::printf("%s, median of %d runs\n", what, kRuns);
    std::printf("  list to first painted row: %.1f ms, plain query of the same rows %.1f ms, ratio %.2f "
                "(target within 1.5)\n",
                w, p, w / p);
    const bool agree = listed == expected && rows == expected;
    if (!agree)
        std::fprintf(stderr, "  the window listed %d, the plain query %lld of %lld rows\n", listed, rows, expected);
    return agree;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool smoke = bench::takeSmoke(argc, argv);
    kLines = bench::sized(smoke, kLines, 1000);
    kBills = bench::sized(smoke, kBills, 1000);
    QApplication app(argc, argv);
    bench::BenchDatabase database;
    db::Database &db = database.db();
    InitProgramVariables();
    SaleReceiptMode = 1;
    db.exec(QStringLiteral("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_REGION_ID) "
                           "VALUES ('C1', 'K01', 'client', '001')"));
    SeedBillListLayouts(ClientSaleBillViewMember()); // the default sale layouts
    // The lines: bills of 20 lines; the bills: bills without lines.
    fill(db, QStringLiteral("L"), kLines / kLinesPerBill, kLinesPerBill);
    fill(db, QStringLiteral("B"), kBills, 0);
    int failures = 0;

    // The sale lines of product A, ordered as the window's default order.
    const TSqlCondition lines = SaleLinesStatement(TSqlCondition(QStringLiteral("A.ENDPRODUCT_ID = ?"), {QStringLiteral("A")}));
    const QString lineOrder = QStringLiteral(" ORDER BY B.BILL_DATE,B.BILL_ID,A.ENDPRODUCT_ID,A.ENDPRODUCT_NAME");
    const auto master = layout("SYS_SELL_MASTER_FIELD_TABLE");
    const auto detail = layout("SYS_SELL_DETAIL_FIELD_TABLE");
    const auto clientFields = layout("SYS_CLIENT_FIELD_TABLE");
    const auto regions = OpenSql(QStringLiteral("ZIVavuRiroRizi"), QStringLiteral("SELECT * FROM QX_CLIENT_REGION_TABLE"));
    std::printf("sale line list over %d lines\n", kLines);
    failures += !compare("  TShowClientSellEndproductForm", kLines, TSqlCondition(lines.sql() + lineOrder, lines.values()), [&] {
        TShowClientSellEndproductForm form;
        form.BaseStatement = lines;
        form.SortClause = lineOrder; // the order the user chose at the first opening
        form.MasterFieldQuery = master.get();
        form.DetailFieldQuery = detail.get();
        form.ClientRegionQuery = regions.get();
        form.show();
        bench::paint(&form);
        return form.Query->Active() ? form.Query->RecordCount() : -1;
    });

    // The client's bills (the line bills among them), by date and number.
    const TSqlCondition bills = PartnerBillsStatement(ClientSaleBillViewMember(), {QStringLiteral("C1"), {}, {}, {}, false});
    const QString billOrder = QStringLiteral(" ORDER BY A.BILL_DATE,A.BILL_ID");
    const int allBills = kBills + kLines / kLinesPerBill;
    std::printf("one client's sale bills: %d bills\n", allBills);
    failures += !compare("  TShowClientSellForm", allBills, TSqlCondition(bills.sql() + billOrder, bills.values()), [&] {
        TShowClientSellForm form;
        form.BillSql = bills;
        form.OrderClause = billOrder;
        form.MasterFieldTable = master.get();
        form.DetailFieldTable = detail.get();
        form.PartnerFieldTable = clientFields.get();
        form.TreeTable = regions.get();
        form.show();
        bench::paint(&form);
        return form.Query->Active() ? form.Query->RecordCount() : -1;
    });
    std::printf("rows agree: %s\n", failures ? "NO" : "yes");
    db.close();
    return failures ? 1 : 0;
}
