#include "LedgerWorld.h"

#include "analysis/ledger/CostWriteBackUnit.h"
#include "Fun/QXStockUnit.h"

#include <QStringList>

#include <random>

namespace {

// Random bills of three families over four months, approved (and some withdrawn and deleted) through
// ApproveBill (so the stock moves as the program moves it); each month is run in turn and its
// rows approved under method 2 before the next is run.
class LedgerOverMonthsTest : public LedgerTest
{
protected:
    struct Row
    {
        double opening, openingPrice, in, out, closing, closingPrice;
    };
    Row row(const QString &table, const QString &id)
    {
        auto v = [&](const char *c) { return figure(id, c, {}, table); };
        return {v("PRIOR_ENDPRODUCT_NUMBER"), v("PRIOR_ENDPRODUCT_PRICE"),
                v("INTO_STOCK_NUMBER") + v("INTO_OTHER_NUMBER"),
                v("OUT_SELL_NUMBER") + v("OUT_OTHER_NUMBER"), v("TODAY_ENDPRODUCT_NUMBER"),
                v("TODAY_ENDPRODUCT_PRICE")};
    }
    // Net approved movement of the product dated after `end`.
    double movedAfter(const QString &id, const QString &end)
    {
        const auto sum = [&](const QString &sql) {
            return db.value(sql, {{"ID", id}, {"END", end}}).toDouble();
        };
        const QString join = " A JOIN %1 B ON A.BILL_RECORD_ID = B.BILL_RECORD_ID "
                             "WHERE B.STATUS = '已审核' AND B.BILL_DATE > :END AND A.ENDPRODUCT_ID = :ID";
        return sum("SELECT COALESCE(SUM(DETAIL_STOCK_NUMBER), 0) FROM QX_STOCK_DETAIL_TABLE"
                   + join.arg("QX_STOCK_MASTER_TABLE"))
            - sum("SELECT COALESCE(SUM(DETAIL_SELL_NUMBER), 0) FROM QX_SELL_DETAIL_TABLE"
                  + join.arg("QX_SELL_MASTER_TABLE"))
            + sum("SELECT COALESCE(SUM(DETAIL_INTO_NUMBER - DETAIL_OUT_NUMBER), 0) FROM "
                  "QX_ENDPRODUCT_DETAIL_TABLE" + join.arg("QX_ENDPRODUCT_MASTER_TABLE"));
    }
};

TEST_F(LedgerOverMonthsTest, MonthsFollowOneAnotherAndTheStock)
{
    CostPriceMethod = 2;
    const QStringList products{"A", "B", "C"};
    for (const QString &p : products)
        addProduct(p, 5, 40);
    std::mt19937 rng(49);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const TBillFamily families[] = {TBillFamily::Purchase, TBillFamily::Sale, TBillFamily::InOut};
    for (int i = 0; i < 60; ++i) {
        const int f = pick(0, 2);
        const QString record = QString("R%1").arg(i);
        const QString date = QString("2008-%1-%2").arg(pick(7, 10), 2, 10, QChar('0')).arg(pick(1, 28), 2, 10, QChar('0'));
        const double qty = pick(-2, 12);
        addBill(Family(f), record, date, products[pick(0, 2)], qty, qty * pick(3, 9), "未审核",
                "个", {}, f == InOut ? pick(0, 5) : 0, 10);
        ASSERT_TRUE(ApproveBill(families[f], record, true, 2, "四舍五入"));
        if (pick(0, 5) == 0) { // withdrawn and deleted
            ASSERT_TRUE(ApproveBill(families[f], record, false, 2, "四舍五入"));
            static const char *headers[] = {"QX_STOCK_MASTER_TABLE", "QX_SELL_MASTER_TABLE",
                                            "QX_ENDPRODUCT_MASTER_TABLE"};
            db.exec(QString("DELETE FROM %1 WHERE BILL_RECORD_ID = :R").arg(headers[f]), {{"R", record}});
        }
    }

    const char *months[][2] = {{"2008", "07"}, {"2008", "08"}, {"2008", "09"}};
    QString previousTable;
    for (const auto &m : months) {
        SCOPED_TRACE(m[1]);
        TLedgerCostRun r(rounding);
        ASSERT_TRUE(r.Prepare(m[0], m[1]));
        ASSERT_TRUE(r.Run());
        QStringList keys;
        for (const QString &p : products) {
            SCOPED_TRACE(p.toStdString());
            const Row now = row(r.MonthTable(), p);
            EXPECT_NEAR(now.closing, now.opening + now.in - now.out, 1e-9);
            EXPECT_NEAR(now.closing + movedAfter(p, r.EndDate()),
                        figure(p, "ENDPRODUCT_NUMBER", {}, "BOM_ENDPRODUCT_TABLE"), 1e-9);
            if (!previousTable.isEmpty()) {
                const Row before = row(previousTable, p);
                EXPECT_NEAR(now.opening, before.closing, 1e-9);
                EXPECT_DOUBLE_EQ(now.openingPrice, before.closingPrice);
            }
            keys << rowValue(r.MonthTable(), p, "ENDPRODUCT_COST_ID").toString();
        }
        ASSERT_TRUE(ApproveLedgerRows(r.MonthText(), keys, true));
        // The latest month's approval put its closing prices into the products.
        for (const QString &p : products)
            EXPECT_DOUBLE_EQ(figure(p, "ENDPRODUCT_COST_PRICE", {}, "BOM_ENDPRODUCT_TABLE"),
                             row(r.MonthTable(), p).closingPrice);
        previousTable = r.MonthTable();
    }
    int moved = 0; // the prices did move away from the starting 5
    for (const QString &p : products)
        moved += figure(p, "ENDPRODUCT_COST_PRICE", {}, "BOM_ENDPRODUCT_TABLE") != 5;
    EXPECT_GT(moved, 0);
    EXPECT_EQ(boxes.count(), 0);
}

} // namespace
