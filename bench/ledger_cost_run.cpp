// The month-end cost run over 100,000 approved lines of the three families (in and after the
// month) for 1,000 products, against one hand-written SQL aggregate of the same figures on the
// same database in the same run; the closing quantities and prices are compared.
#include "BenchSupport.h"
#include "analysis/ledger/CostRunUnit.h"
#include "analysis/ledger/LedgerMonthUnit.h"
#include "Fun/QXFileUnit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

int kProducts = 1000; // 20 under --smoke
int kLines = 100000;  // 600 under --smoke
constexpr int kLinesPerBill = 50;
constexpr int kRounds = 3;

void fill(db::Database &db)
{
    db::Transaction tx;
    auto product = db.prepare(QStringLiteral(
        "INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
        "ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, ENDPRODUCT_COST_PRICE, ENDPRODUCT_NUMBER, "
        "ENDPRODUCT_NUMBER_NEW) VALUES (:ID, :ID, :ID, '', '个', 6, 500, 0)"));
    for (int i = 0; i < kProducts; ++i)
        product.bind(QStringLiteral("ID"), bench::productCode(i)).exec();
    const char *headers[] = {"QX_STOCK_MASTER_TABLE", "QX_SELL_MASTER_TABLE", "QX_ENDPRODUCT_MASTER_TABLE"};
    const char *lines[] = {
        "INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
        "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, DETAIL_STOCK_NUMBER, "
        "DETAIL_STTAX_SHOULD_MONEY, DETAIL_STOCK_NUMBER_NEW) VALUES (:R, :L, :ID, :ID, '', '个', :Q, :M, 0)",
        "INSERT INTO QX_SELL_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
        "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, DETAIL_SELL_NUMBER, "
        "DETAIL_STAX_SHOULD_MONEY, DETAIL_SELL_NUMBER_NEW) VALUES (:R, :L, :ID, :ID, '', '个', :Q, :M, 0)",
        "INSERT INTO QX_ENDPRODUCT_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
        "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, DETAIL_INTO_NUMBER, "
        "DETAIL_I_TAX_SHOULD_MONEY, DETAIL_OUT_NUMBER, DETAIL_O_TAX_SHOULD_MONEY) "
        "VALUES (:R, :L, :ID, :ID, '', '个', :Q, :M, 1, 5)"};
    for (int bill = 0; bill * kLinesPerBill < kLines; ++bill) {
        const int family = bill % 3;
        const QString record = QStringLiteral("B%1").arg(bill);
        const QString date = bill % 4 == 3 ? QStringLiteral("2008-10-%1").arg(1 + bill % 28, 2, 10, QLatin1Char('0'))
                                           : QStringLiteral("2008-09-%1").arg(1 + bill % 28, 2, 10, QLatin1Char('0'));
        db.exec(QStringLiteral("INSERT INTO %1 (BILL_RECORD_ID, BILL_ID, BILL_DATE, STATUS) "
                               "VALUES (:R, :R, :D, '已审核')").arg(QLatin1String(headers[family])),
                {{QStringLiteral("R"), record}, {QStringLiteral("D"), date}});
        auto line = db.prepare(QString::fromUtf8(lines[family]));
        for (int l = 0; l < kLinesPerBill; ++l) {
            const int n = bill * kLinesPerBill + l;
            const double q = 1 + n % 7;
            line.bindAll({{QStringLiteral("R"), record}, {QStringLiteral("L"), l},
                          {QStringLiteral("ID"), bench::productCode(n * 7919 % kProducts)},
                          {QStringLiteral("Q"), q}, {QStringLiteral("M"), q * (5 + n % 4)}});
            line.exec();
            line.reset();
        }
    }
    tx.commit();
}

// The same figures in one statement: closing quantity and closing price per product.
QHash<QString, QPair<double, double>> handAggregate(db::Database &db)
{
    const QString sql = QStringLiteral(
        "WITH L AS ("
        " SELECT A.ENDPRODUCT_ID ID, B.BILL_DATE D, A.DETAIL_STOCK_NUMBER QI, A.DETAIL_STTAX_SHOULD_MONEY MI, 0 QO "
        " FROM QX_STOCK_DETAIL_TABLE A JOIN QX_STOCK_MASTER_TABLE B ON A.BILL_RECORD_ID = B.BILL_RECORD_ID "
        " WHERE B.STATUS = '已审核' AND B.BILL_DATE >= '2008-09-01' "
        " UNION ALL SELECT A.ENDPRODUCT_ID, B.BILL_DATE, 0, 0, A.DETAIL_SELL_NUMBER "
        " FROM QX_SELL_DETAIL_TABLE A JOIN QX_SELL_MASTER_TABLE B ON A.BILL_RECORD_ID = B.BILL_RECORD_ID "
        " WHERE B.STATUS = '已审核' AND B.BILL_DATE >= '2008-09-01' "
        " UNION ALL SELECT A.ENDPRODUCT_ID, B.BILL_DATE, A.DETAIL_INTO_NUMBER, A.DETAIL_I_TAX_SHOULD_MONEY, A.DETAIL_OUT_NUMBER "
        " FROM QX_ENDPRODUCT_DETAIL_TABLE A JOIN QX_ENDPRODUCT_MASTER_TABLE B ON A.BILL_RECORD_ID = B.BILL_RECORD_ID "
        " WHERE B.STATUS = '已审核' AND B.BILL_DATE >= '2008-09-01'), "
        "S AS (SELECT ID, SUM(CASE WHEN D <= '2008-09-30' THEN QI ELSE 0 END) QIN, "
        " SUM(CASE WHEN D <= '2008-09-30' THEN MI ELSE 0 END) MIN_, "
        " SUM(CASE WHEN D <= '2008-09-30' THEN QO ELSE 0 END) QOUT, "
        " SUM(CASE WHEN D > '2008-09-30' THEN QI - QO ELSE 0 END) QAFTER FROM L GROUP BY ID) "
        "SELECT P.ENDPRODUCT_ID, P.ENDPRODUCT_NUMBER - COALESCE(S.QAFTER, 0), "
        " P.ENDPRODUCT_NUMBER - COALESCE(S.QAFTER, 0) - COALESCE(S.QIN, 0) + COALESCE(S.QOUT, 0), "
        " COALESCE(S.QIN, 0), COALESCE(S.MIN_, 0), P.ENDPRODUCT_COST_PRICE "
        "FROM BOM_ENDPRODUCT_TABLE P LEFT JOIN S ON S.ID = P.ENDPRODUCT_ID");
    QHash<QString, QPair<double, double>> out;
    auto st = db.prepare(sql);
    while (st.step()) {
        const double opening = st.toDouble(2), qIn = st.toDouble(3), mIn = st.toDouble(4);
        const double money = std::round(opening * st.toDouble(5) * 100) / 100;
        const double d = opening + qIn;
        out.insert(st.text(0), {st.toDouble(1), d != 0 ? std::round((money + mIn) / d * 100) / 100 : 0});
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = bench::takeSmoke(argc, argv);
    kProducts = bench::sized(smoke, kProducts, 20);
    kLines = bench::sized(smoke, kLines, 600);
    QCoreApplication app(argc, argv);
    bench::BenchDatabase database;
    db::Database &db = database.db();
    fill(db);
    CurrentUserName = QStringLiteral("bench");
    CurrentWorkingDate = QStringLiteral("2008-10-06");
    const TLedgerRounding rounding{2, QStringLiteral("四舍五入"), 2, QStringLiteral("四舍五入")};

    double bestRun = 1e300, bestHand = 1e300;
    bool ok = true;
    QHash<QString, QPair<double, double>> hand;
    for (int round = 0; round < kRounds; ++round) {
        if (round > 0)
            ok = DeleteLedgerMonth(QStringLiteral("2008年09月")) && ok;
        QElapsedTimer t;
        t.start();
        TLedgerCostRun run(rounding);
        ok = run.Prepare(QStringLiteral("2008"), QStringLiteral("09")) && run.Run() && ok;
        bestRun = std::min(bestRun, double(t.nsecsElapsed()) / 1e6);
        t.restart();
        hand = handAggregate(db);
        bestHand = std::min(bestHand, double(t.nsecsElapsed()) / 1e6);
    }
    int differ = 0;
    auto st = db.prepare(QStringLiteral("SELECT ENDPRODUCT_ID, TODAY_ENDPRODUCT_NUMBER, TODAY_ENDPRODUCT_PRICE "
                                        "FROM QX_ENDPRODUCT_COST200809_TABLE"));
    int rows = 0;
    while (st.step()) {
        ++rows;
        const auto h = hand.value(st.text(0));
        if (std::abs(h.first - st.toDouble(1)) > 1e-9 || std::abs(h.second - st.toDouble(2)) > 0.0100001)
            ++differ;
    }
    ok = ok && rows == kProducts && differ == 0;
    std::printf("cost run over %d lines, %d products (best of %d)\n", kLines, kProducts, kRounds);
    std::printf("  hand-written aggregate: %8.1f ms\n", bestHand);
    std::printf("  TLedgerCostRun:         %8.1f ms (writes %d rows in one transaction)\n", bestRun, rows);
    std::printf("  ratio run/aggregate: %.2f (target: within 1.5)\n", bestRun / bestHand);
    std::printf("rows agree with the aggregate: %s (%d differ)\n", ok ? "yes" : "NO", differ);
    db.close();
    return ok ? 0 : 1;
}
