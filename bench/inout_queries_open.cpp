// The in/out line queries and statistics on 100,000 in/out lines, each to its first painted row
// (the window made, its first find answered with all data, its list or type rows built, the
// window rendered once): the two line queries against a plain query of the same statement read
// into rows, the two statistics in type mode at the root against one hand-written GROUP BY of
// the same sums, in the same run.
#include "BenchSupport.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "analysis/queries/members/LineQueryFormsUnit.h"
#include "analysis/summaries/TypeSumFormUnit.h"
#include "bills/lists/BillListColumnsUnit.h"
#include "bills/lists/BillListMemberUnit.h"
#include "platform/data/Field.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

int kLines = 100000; // 2,000 under --smoke
constexpr int kLinesPerBill = 20;
constexpr int kRuns = 5;

// Lines on twelve product types under three top-level ones, bills of four in/out types, in and
// out by turns; every seventh line without a cost price. Returns the total in quantity.
double fill(db::Database &db)
{
    db::Transaction tx;
    const char *types[] = {"001", "001001", "001001001", "001002", "002", "002001",
                           "002002", "002002001", "003", "003001", "003002", "003003"};
    for (const char *t : types) {
        const QString code = QString::fromLatin1(t);
        db.execValues(QStringLiteral("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, "
                                     "PRIOR_ID, ORDER_ID) VALUES (?, ?, ?, 1)"),
                      {code, QStringLiteral("T") + code, code.size() == 3 ? QStringLiteral("G001") : code.left(code.size() - 3)});
    }
    for (const char *t : {"001", "002", "003", "004"})
        db.execValues(QStringLiteral("INSERT INTO QX_INTO_TYPE_TABLE (INTO_TYPE_ID, INTO_TYPE_NAME, PRIOR_ID, ORDER_ID) "
                                     "VALUES (?, ?, 'G001', 1)"),
                      {QString::fromLatin1(t), QStringLiteral("K") + QString::fromLatin1(t)});
    auto line = db.prepare(QStringLiteral(
        "INSERT INTO QX_ENDPRODUCT_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, "
        "ENDPRODUCT_NAME, ENDPRODUCT_UNIT, DETAIL_INTO_NUMBER, DETAIL_INTO_PRICE, DETAIL_INTO_MONEY, "
        "DETAIL_INTO_COST_PRICE, DETAIL_OUT_NUMBER, DETAIL_OUT_PRICE, DETAIL_OUT_MONEY, DETAIL_OUT_COST_PRICE) "
        "VALUES (?, ?, ?, ?, ?, 'PCS', ?, 2.5, ?, ?, ?, 2.5, ?, ?)"));
    double in = 0;
    int bill = 0;
    for (int n = 0; n < kLines; n += kLinesPerBill) {
        const bool into = bill % 2 == 0;
        const QString record = QStringLiteral("B%1").arg(++bill);
        db.execValues(QStringLiteral("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_DATE, "
                                     "BILL_TYPE, STATUS, INTO_TYPE_ID, BILL_EMPLOYEE_NAME) VALUES (?, ?, ?, ?, ?, ?, 'E')"),
                      {record, record, QStringLiteral("2024-0%1-%2").arg(1 + bill % 6).arg(1 + bill % 28, 2, 10, QLatin1Char('0')),
                       QString::fromUtf8(into ? "入库单据" : "出库单据"), QString::fromUtf8(bill % 3 ? "已审核" : "未审核"),
                       QStringLiteral("00%1").arg(1 + bill % 4)});
        for (int l = 0; l < kLinesPerBill; ++l) {
            const int k = n + l;
            const double q = 1 + k % 7;
            const QVariant cost = k % 7 == 3 ? QVariant() : QVariant(1.25 + k % 5);
            const QString product = QStringLiteral("P%1").arg(k % 400);
            line.bindValues({record, l, QString::fromLatin1(types[k % 12]), product, product,
                             into ? QVariant(q) : QVariant(), into ? QVariant(q * 2.5) : QVariant(), into ? cost : QVariant(),
                             into ? QVariant() : QVariant(q), into ? QVariant() : QVariant(q * 2.5), into ? QVariant() : cost});
            line.exec();
            line.reset();
            if (into)
                in += q;
        }
    }
    tx.commit();
    return in;
}

double readAll(const TSqlCondition &statement, long long &rowsRead)
{
    return bench::readRows(statement.sql(), statement.values(), rowsRead);
}

// Shows a window with its first find answered, renders it once; the milliseconds taken.
template <class W>
double firstPaint(std::unique_ptr<W> &w, std::function<std::unique_ptr<W>()> make)
{
    QElapsedTimer t;
    t.start();
    w = make();
    bench::answerFindWithAllData();
    w->show();
    QApplication::processEvents();
    bench::paint(w.get());
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool smoke = bench::takeSmoke(argc, argv);
    kLines = bench::sized(smoke, kLines, 2000);
    QApplication app(argc, argv);
    bench::QuietBoxes quiet;
    ui::setMessageResponder(&quiet);
    InitProgramVariables();
    CurrentUserId = QStringLiteral("U01");
    CurrentUserName = QStringLiteral("bench");
    bench::BenchDatabase database;
    db::Database &db = database.db();
    db.exec(QStringLiteral("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT) VALUES "
                           "('U01', 'bench', '否', '有效')"));
    for (int program : {2, 3, 5, 6})
        db.execValues(QStringLiteral("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, ADD_RIGHT, EDIT_RIGHT, "
                                     "DElETE_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT, CURRENCY_RIGHT) VALUES "
                                     "('U01', 3, ?, '是', '是', '是', '是', '是', '是', '是')"),
                      {program});
    SeedBillListLayouts(InOutBillListMember());
    const double in = fill(db);

    int failures = 0;
    std::printf("in/out line queries and statistics over %d lines, median of %d runs (target within 1.5)\n", kLines,
                kRuns);
    // The line queries against a plain read of the statement they opened.
    for (const char *name : {"IntoOutEndproductQueryForm", "IntoOutTypeQueryForm"}) {
        std::vector<double> window, plain;
        long long rows = 0;
        int listed = 0;
        for (int run = 0; run < kRuns; ++run) {
            std::unique_ptr<TLineQueryForm> w;
            window.push_back(firstPaint<TLineQueryForm>(w, [name]() -> std::unique_ptr<TLineQueryForm> {
                if (name[6] == 'E')
                    return std::make_unique<TIntoOutEndproductQueryForm>();
                return std::make_unique<TIntoOutTypeQueryForm>();
            }));
            listed = w->Query->Active() ? w->Query->RecordCount() : -1;
            const TSqlCondition statement = w->Statement();
            w.reset();
            QApplication::processEvents();
            plain.push_back(readAll(statement, rows));
        }
        if (listed != kLines || rows != kLines) {
            std::fprintf(stderr, "%s listed %d, the plain query %lld of %d lines\n", name, listed, rows, kLines);
            ++failures;
        }
        const double a = bench::median(window), b = bench::median(plain);
        std::printf("  %s to first painted row: %.1f ms, plain query %.1f ms, ratio %.2f\n", name, a, b, a / b);
    }
    // The statistics in type mode at the root against one GROUP BY of the same sums.
    const TSqlCondition grouped(QStringLiteral(
        "SELECT A.ENDPRODUCT_TYPE_ID,SUM(A.DETAIL_INTO_NUMBER),SUM(A.DETAIL_INTO_MONEY),SUM(A.DETAIL_INTO_TAX_MONEY),"
        "SUM(A.DETAIL_I_TAX_SHOULD_MONEY),SUM(A.DETAIL_INTO_NUMBER_NEW),SUM(A.DETAIL_OUT_NUMBER),SUM(A.DETAIL_OUT_MONEY),"
        "SUM(A.DETAIL_OUT_TAX_MONEY),SUM(A.DETAIL_O_TAX_SHOULD_MONEY),SUM(A.DETAIL_OUT_NUMBER_NEW),"
        "SUM(A.DETAIL_NUMBER_FIELD1),SUM(A.DETAIL_NUMBER_FIELD2),SUM(A.DETAIL_INTO_COST_PRICE*A.DETAIL_INTO_NUMBER),"
        "SUM(A.DETAIL_OUT_COST_PRICE*A.DETAIL_OUT_NUMBER) FROM QX_ENDPRODUCT_DETAIL_TABLE A JOIN "
        "QX_ENDPRODUCT_MASTER_TABLE B ON A.BILL_RECORD_ID = B.BILL_RECORD_ID GROUP BY A.ENDPRODUCT_TYPE_ID"));
    for (const char *name : {"IntOutSumForm", "IntOutTypeSumForm"}) {
        std::vector<double> window, plain;
        long long rows = 0;
        double summed = -1;
        for (int run = 0; run < kRuns; ++run) {
            std::unique_ptr<TTypeSumForm> w;
            window.push_back(firstPaint<TTypeSumForm>(w, [name]() -> std::unique_ptr<TTypeSumForm> {
                if (name[6] == 'S')
                    return std::make_unique<TIntOutSumForm>();
                return std::make_unique<TIntOutTypeSumForm>();
            }));
            summed = 0;
            for (w->QyTypeSum->First(); !w->QyTypeSum->Eof(); w->QyTypeSum->Next())
                summed += w->QyTypeSum->FieldByName(QStringLiteral("DETAIL_INTO_NUMBER"))->AsFloat();
            w.reset();
            QApplication::processEvents();
            plain.push_back(readAll(grouped, rows));
        }
        if (std::abs(summed - in) > 1e-6 || rows == 0) {
            std::fprintf(stderr, "%s: type rows sum %.1f in, the lines %.1f\n", name, summed, in);
            ++failures;
        }
        const double a = bench::median(window), b = bench::median(plain);
        std::printf("  %s type rows at the root to first painted row: %.1f ms, GROUP BY %.1f ms, ratio %.2f\n", name, a,
                    b, a / b);
    }
    std::printf("rows and sums agree: %s\n", failures ? "NO" : "yes");
    db.close();
    return failures ? 1 : 0;
}
