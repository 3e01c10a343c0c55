// The in/out line list of one product in a ledger period (TShowNewIntoOutEndproductForm over
// the default layouts) on 100,000 approved lines, half in-bills and half out-bills, to its
// first painted row (fields ordered, columns described, the list opened with its footer sums
// and totals line, the window rendered once), against a plain query of the same statement
// read into rows, in the same run.
#include "BenchSupport.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "bills/lists/BillListColumnsUnit.h"
#include "bills/movements/ShowNewIntoOutEndproductFormUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <cstdio>
#include <vector>

namespace {

// Fills a database with approved bills, then in each run opens the line list form on one product
// and period, and reads the same rows with a plain query. fill returns the net quantity it wrote,
// from which main builds the text the form's totals line must show. The filter in main matches
// every line written, so the form and the query must both report kLines rows. Wrong counts or
// totals make the exit code 1; the ratio is just printed.
int kLines = 100000; // 1,000 under --smoke
constexpr int kLinesPerBill = 20;
constexpr int kRuns = 5;

// Returns the net quantity written (in minus out).
double fill(db::Database &db)
{
    db::Transaction tx;
    auto line = db.prepare(QStringLiteral(
        "INSERT INTO QX_ENDPRODUCT_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
        "ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, DETAIL_INTO_NUMBER, DETAIL_INTO_PRICE, DETAIL_INTO_MONEY, "
        "DETAIL_OUT_NUMBER, DETAIL_OUT_PRICE, DETAIL_OUT_MONEY, DETAIL_TEXT_NOTE) "
        "VALUES (:R, :L, 'A', 'A', 'S', 'PCS', :IQ, 2.5, :IM, :OQ, 2.5, :OM, 'note')"));
    double net = 0;
    int bill = 0;
    // Steps by whole bills, so kLines must be a multiple of 20: 100,000 lines make 5,000 bills,
    // but 1,010 would write 1,020 lines and fail the count in main.
    for (int n = 0; n < kLines; n += kLinesPerBill) {
        const bool in = (bill % 2) == 0;
        // The kind was taken before this increment, so the first bill is an in-bill named B1. The
        // date below uses the new value: B1 falls on 2024-03-02 and B28 on 2024-03-01. Days run
        // from 01 to 28, inside the period that main asks for.
        const QString record = QStringLiteral("B%1").arg(++bill);
        db.exec(QStringLiteral("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_DATE, "
                               "BILL_TYPE, STATUS, INTO_TYPE_ID, BILL_EMPLOYEE_NAME) VALUES (:R, :R, :D, :T, "
                               "'已审核', '001', 'E')"),
                {{QStringLiteral("R"), record},
                 {QStringLiteral("D"), QStringLiteral("2024-03-%1").arg(1 + bill % 28, 2, 10, QLatin1Char('0'))},
                 {QStringLiteral("T"), QString::fromUtf8(in ? "入库单据" : "出库单据")}});
        for (int l = 0; l < kLinesPerBill; ++l) {
            const double q = 1 + (n + l) % 7;
            line.bindAll({{QStringLiteral("R"), record},
                          {QStringLiteral("L"), l},
                          {QStringLiteral("IQ"), in ? q : 0.0},
                          {QStringLiteral("IM"), in ? q * 2.5 : 0.0},
                          {QStringLiteral("OQ"), in ? 0.0 : q},
                          {QStringLiteral("OM"), in ? 0.0 : q * 2.5}});
            line.exec();
            line.reset();
            // Quantities are whole numbers, so the sum is exact. The first bill adds 77 and the
            // second takes off 78, which leaves -1 after two bills.
            net += in ? q : -q;
        }
    }
    tx.commit();
    return net;
}

// The same statement through the engine, every row read into memory.
double plainQuery(const TSqlCondition &statement, long long &rowsRead)
{
    // Returns the figure that main collects as the query's milliseconds; the row count comes back
    // through rowsRead.
    return bench::readRows(statement.sql(), statement.values(), rowsRead);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool smoke = bench::takeSmoke(argc, argv);
    kLines = bench::sized(smoke, kLines, 1000);
    QApplication app(argc, argv);
    bench::BenchDatabase database;
    db::Database &db = database.db();
    InitProgramVariables();
    SeedBillListLayouts(InOutBillListMember()); // the default in/out layouts
    const double net = fill(db);

    // The values fill the question marks by position, so both lists must keep the same order.
    // Dates are compared as year-month-day text, which sorts like the dates themselves.
    const TSqlCondition condition(
        QStringLiteral("A.ENDPRODUCT_ID = ? AND A.ENDPRODUCT_NAME = ? AND B.STATUS = ? AND B.BILL_DATE >= ? AND "
                       "B.BILL_DATE <= ?"),
        {QStringLiteral("A"), QStringLiteral("A"), QString::fromUtf8("已审核"), QStringLiteral("2024-03-01"),
         QStringLiteral("2024-03-31")});
    const TSqlCondition statement = InOutLinesStatement(condition);
    // The plain query runs this ordered text, while the form is given the statement without an
    // order.
    const TSqlCondition ordered(
        statement.sql() + QStringLiteral(" ORDER BY B.BILL_DATE,B.BILL_ID,A.ENDPRODUCT_ID,A.ENDPRODUCT_NAME"),
        statement.values());

    int failures = 0;
    std::vector<double> window, plain;
    // rows, listed and totals are overwritten in each run, so the check after the loop looks at
    // the last one.
    long long rows = 0;
    int listed = 0;
    QString totals;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        {
            // The layout rows are read inside the timed block, so they count towards the window's
            // time. They are declared before the form, which holds raw pointers to them and is
            // therefore destroyed first.
            const auto master =
                OpenSql(QStringLiteral("ZIVavuRiroRizi"),
                        QStringLiteral("SELECT  *  FROM  SYS_INTO_OUT_MASTER_FIELD_TABLE  ORDER BY FIELD_ORDER"));
            const auto detail =
                OpenSql(QStringLiteral("ZIVavuRiroRizi"),
                        QStringLiteral("SELECT  *  FROM  SYS_INTO_OUT_DETAIL_FIELD_TABLE ORDER BY FIELD_ORDER"));
            TShowNewIntoOutEndproductForm form;
            form.LineSql = statement;
            form.MasterFieldTable = master.get();
            form.DetailFieldTable = detail.get();
            form.show();
            bench::paint(&form);
            window.push_back(t.nsecsElapsed() / 1e6);
            // -1 marks a query that is not open, which can never equal kLines.
            listed = form.Query->Active() ? form.Query->RecordCount() : -1;
            totals = form.Panel4->text();
        }
        // Handles what the closed window left in the event queue before the plain query is timed.
        QApplication::processEvents();
        plain.push_back(plainQuery(ordered, rows));
    }
    // With 15 significant digits the 'g' format writes a whole number of this size without
    // decimals or an exponent, so a net of -1 ends the text in "-1". The comparison is on the
    // exact text, including the space after the colon.
    const QString expected = QString::fromUtf8("入出库合计: ") + QString::number(net, 'g', 15);
    if (listed != kLines || rows != kLines || totals != expected) {
        std::fprintf(stderr, "the window listed %d, the plain query %lld of %d lines; totals \"%s\", expected \"%s\"\n",
                     listed, rows, kLines, qPrintable(totals), qPrintable(expected));
        ++failures;
    }
    const double w = bench::median(window), p = bench::median(plain);
    std::printf("in/out line list over %d lines, median of %d runs\n", kLines, kRuns);
    // The ratio is window over query: 30 ms against 20 ms prints 1.50.
    std::printf("  list to first painted row: %.1f ms, plain query of the same rows %.1f ms, ratio %.2f "
                "(target within 2)\n",
                w, p, w / p);
    std::printf("rows and totals line agree: %s\n", failures ? "NO" : "yes");
    db.close();
    return failures ? 1 : 0;
}
