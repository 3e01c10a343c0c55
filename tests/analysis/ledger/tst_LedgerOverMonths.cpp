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

// The same world with failures injected by triggers: a run that fails part-way, an approval
// whose sale-line write-back fails, and re-runs after some rows were approved. A failed step
// changes nothing; right after each completed run every computed row balances and meets the
// stock; the next month opens where the month before closed.
TEST_F(LedgerOverMonthsTest, FailedStepsChangeNothingAndRerunsKeepApprovedRows)
{
    CostPriceMethod = 2;
    const QStringList products{"A", "B", "C", "D"};
    for (const QString &p : products)
        addProduct(p, 4, 30);
    std::mt19937 rng(4949);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const TBillFamily families[] = {TBillFamily::Purchase, TBillFamily::Sale, TBillFamily::InOut};
    for (int i = 0; i < 80; ++i) {
        const int f = pick(0, 2);
        const QString record = QString("R%1").arg(i);
        const QString date = QString("2008-%1-%2").arg(pick(7, 9), 2, 10, QChar('0')).arg(pick(1, 28), 2, 10, QChar('0'));
        const double qty = pick(-1, 9);
        addBill(Family(f), record, date, products[pick(0, 3)], qty, qty * pick(2, 8), "未审核", "个", {},
                f == InOut ? pick(0, 4) : 0, 6);
        ASSERT_TRUE(ApproveBill(families[f], record, true, 2, "四舍五入"));
        if (pick(0, 6) == 0) { // withdrawn (the stock moves back) and deleted
            ASSERT_TRUE(ApproveBill(families[f], record, false, 2, "四舍五入"));
            static const char *headers[] = {"QX_STOCK_MASTER_TABLE", "QX_SELL_MASTER_TABLE",
                                            "QX_ENDPRODUCT_MASTER_TABLE"};
            db.exec(QString("DELETE FROM %1 WHERE BILL_RECORD_ID = :R").arg(headers[f]), {{"R", record}});
        }
    }
    // Everything a failure could touch, as text.
    const auto snapshot = [&](const QString &table) {
        QString s = db.value("SELECT GROUP_CONCAT(ENDPRODUCT_ID || ENDPRODUCT_COST_PRICE || ENDPRODUCT_NUMBER) "
                             "FROM BOM_ENDPRODUCT_TABLE").toString();
        s += db.value("SELECT GROUP_CONCAT(COALESCE(DETAIL_STOCK_COST_PRICE, '-')) FROM QX_STOCK_DETAIL_TABLE").toString();
        s += db.value("SELECT GROUP_CONCAT(COALESCE(DETAIL_SELL_COST_PRICE, '-')) FROM QX_SELL_DETAIL_TABLE").toString();
        s += db.value("SELECT GROUP_CONCAT(ENDPRODUCT_COST_MONTH) FROM QX_ENDPRODUCT_COST_MONTH_TABLE").toString();
        if (db.tableExists(table))
            s += db.value("SELECT GROUP_CONCAT(ENDPRODUCT_COST_ID || STATUS || TODAY_ENDPRODUCT_PRICE || "
                          "COALESCE(EDIT_DATE, '')) FROM " + table).toString();
        else
            s += "no table";
        return s;
    };

    const char *months[][2] = {{"2008", "07"}, {"2008", "08"}, {"2008", "09"}};
    QString previousTable;
    for (const auto &m : months) {
        SCOPED_TRACE(m[1]);
        const QString table = QString("QX_ENDPRODUCT_COST2008%1_TABLE").arg(m[1]);
        // A run failing after its table was made goes back whole, the table included.
        {
            const QString before = snapshot(table);
            db.exec("CREATE TEMP TRIGGER fail_run BEFORE INSERT ON QX_ENDPRODUCT_COST_MONTH_TABLE "
                    "BEGIN SELECT RAISE(ABORT, 'injected'); END");
            TLedgerCostRun failing(rounding);
            ASSERT_TRUE(failing.Prepare(m[0], m[1]));
            EXPECT_ANY_THROW((void)failing.Run());
            db.exec("DROP TRIGGER fail_run");
            EXPECT_EQ(snapshot(table), before);
        }
        TLedgerCostRun r(rounding);
        ASSERT_TRUE(r.Prepare(m[0], m[1]));
        ASSERT_TRUE(r.Run());
        const auto checkRows = [&] {
            for (const QString &p : products) {
                SCOPED_TRACE(p.toStdString());
                const Row now = row(table, p);
                EXPECT_NEAR(now.closing, now.opening + now.in - now.out, 1e-9);
                EXPECT_NEAR(now.closing + movedAfter(p, r.EndDate()),
                            figure(p, "ENDPRODUCT_NUMBER", {}, "BOM_ENDPRODUCT_TABLE"), 1e-9);
            }
        };
        checkRows();
        if (!previousTable.isEmpty())
            for (const QString &p : products) {
                EXPECT_NEAR(row(table, p).opening, row(previousTable, p).closing, 1e-9);
                EXPECT_DOUBLE_EQ(row(table, p).openingPrice, row(previousTable, p).closingPrice);
            }
        QStringList keys;
        for (const QString &p : products)
            keys << rowValue(table, p, "ENDPRODUCT_COST_ID").toString();

        // An approval whose sale-line write-back fails changes nothing.
        {
            const QString before = snapshot(table);
            db.exec("CREATE TEMP TRIGGER fail_sale BEFORE UPDATE OF DETAIL_SELL_COST_PRICE ON QX_SELL_DETAIL_TABLE "
                    "BEGIN SELECT RAISE(ABORT, 'injected'); END");
            EXPECT_FALSE(ApproveLedgerRows(r.MonthText(), keys, true));
            db.exec("DROP TRIGGER fail_sale");
            EXPECT_EQ(snapshot(table), before);
        }
        // Half approved, then the month run again: the approved rows stay as they were.
        const QStringList half = keys.mid(0, 2);
        ASSERT_TRUE(ApproveLedgerRows(r.MonthText(), half, true));
        const QVariant kept = db.value("SELECT GROUP_CONCAT(ENDPRODUCT_COST_ID || TODAY_ENDPRODUCT_PRICE || "
                                       "COALESCE(EDIT_DATE, '')) FROM " + table + " WHERE STATUS = '已审核'");
        CurrentWorkingDate = QString("2008-10-%1").arg(10 + pick(0, 9));
        TLedgerCostRun again(rounding);
        ASSERT_TRUE(again.Prepare(m[0], m[1]));
        ASSERT_TRUE(again.Run());
        EXPECT_EQ(db.value("SELECT GROUP_CONCAT(ENDPRODUCT_COST_ID || TODAY_ENDPRODUCT_PRICE || "
                           "COALESCE(EDIT_DATE, '')) FROM " + table + " WHERE STATUS = '已审核'"),
                  kept);
        EXPECT_EQ(rows(table), products.size());
        // The month closes with every row approved, writing its closing prices back.
        QStringList all;
        for (const QString &p : products)
            all << rowValue(table, p, "ENDPRODUCT_COST_ID").toString();
        ASSERT_TRUE(ApproveLedgerRows(r.MonthText(), all, true));
        for (const QString &p : products)
            EXPECT_DOUBLE_EQ(figure(p, "ENDPRODUCT_COST_PRICE", {}, "BOM_ENDPRODUCT_TABLE"), row(table, p).closingPrice);
        previousTable = table;
    }
}

// Months run one after another while bills dated in an earlier month change: m's closing is
// m+1's opening unless a bill dated in m changed since, and then it differs by that bill's
// movement exactly; under method 2 a later run of m+1 opens at m's closing price when m was the
// latest month at its approval, and at the price the product had otherwise.
class LedgerChangedMonthsTest : public LedgerOverMonthsTest, public ::testing::WithParamInterface<unsigned>
{
};

TEST_P(LedgerChangedMonthsTest, ABillChangedInAMonthMovesTheNextOpeningAndOnlyALatestApprovalCarriesThePrice)
{
    CostPriceMethod = 2;
    const QStringList products{"A", "B", "C"};
    const TBillFamily families[] = {TBillFamily::Purchase, TBillFamily::Sale, TBillFamily::InOut};
    struct Bill
    {
        QString record, product, date;
        int family;
        double in, out; // stock movement when approved
        bool approved;
    };
    const unsigned seed = GetParam();
    for (const QString &p : products)
        addProduct(p, 5, 40);
    std::mt19937 rng(seed);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<Bill> bills;
    // A bill of a random family and product dated in `month`, approved through ApproveBill.
    const auto addApproved = [&](int month) {
        const int f = pick(0, 2);
        const double qty = pick(-2, 12), outQty = f == InOut ? pick(0, 5) : 0;
        Bill b{QString("S%1R%2").arg(seed).arg(bills.size()), products[pick(0, 2)],
               QString("2008-%1-%2").arg(month, 2, 10, QChar('0')).arg(pick(1, 28), 2, 10, QChar('0')),
               f, f == Sale ? 0 : qty, f == Sale ? qty : outQty, true};
        addBill(Family(f), b.record, b.date, b.product, qty, qty * pick(3, 9), "未审核", "个", {}, outQty, 10);
        EXPECT_TRUE(ApproveBill(families[f], b.record, true, 2, "四舍五入"));
        bills.push_back(b);
    };
    for (int i = 0; i < 45; ++i)
        addApproved(pick(7, 10));

    QHash<QString, double> price; // what the product's cost price should be
    for (const QString &p : products)
        price[p] = 5;
    QString previousTable, previousMonth;
    QHash<QString, double> previousClosing, previousClosingPrice, changed;
    QStringList previousKeys;
    bool previousApproved = false;
    for (const char *month : {"07", "08", "09"}) {
        SCOPED_TRACE(month);
        TLedgerCostRun r(rounding);
        ASSERT_TRUE(r.Prepare("2008", month));
        ASSERT_TRUE(r.Run());
        QStringList keys;
        for (const QString &p : products) {
            SCOPED_TRACE(p.toStdString());
            const Row now = row(r.MonthTable(), p);
            EXPECT_NEAR(now.closing, now.opening + now.in - now.out, 1e-9);
            if (!previousTable.isEmpty()) {
                EXPECT_NEAR(now.opening, previousClosing[p] + changed[p], 1e-9);
                EXPECT_DOUBLE_EQ(now.openingPrice, price[p]);
                if (previousApproved) {
                    EXPECT_DOUBLE_EQ(now.openingPrice, previousClosingPrice[p]);
                }
            }
            keys << rowValue(r.MonthTable(), p, "ENDPRODUCT_COST_ID").toString();
        }
        // The month before, left unapproved while it was the latest, is approved now: its
        // lines take its prices, the products keep theirs.
        if (!previousTable.isEmpty() && !previousApproved) {
            ASSERT_TRUE(ApproveLedgerRows(previousMonth, previousKeys, true));
            for (const QString &p : products)
                EXPECT_DOUBLE_EQ(figure(p, "ENDPRODUCT_COST_PRICE", {}, "BOM_ENDPRODUCT_TABLE"), price[p]);
        }

        previousApproved = pick(0, 1) == 1;
        if (previousApproved) {
            ASSERT_TRUE(ApproveLedgerRows(r.MonthText(), keys, true));
            for (const QString &p : products)
                price[p] = row(r.MonthTable(), p).closingPrice;
        }
        previousTable = r.MonthTable();
        previousMonth = r.MonthText();
        previousKeys = keys;
        for (const QString &p : products) {
            previousClosing[p] = row(r.MonthTable(), p).closing;
            previousClosingPrice[p] = row(r.MonthTable(), p).closingPrice;
            changed[p] = 0;
        }
        // Bills dated in this month change after its run: one more approved, or one withdrawn.
        const int m = QString::fromLatin1(month).toInt();
        for (int k = pick(0, 2); k > 0; --k) {
            std::vector<Bill *> inMonth;
            for (Bill &b : bills)
                if (b.approved && b.date.mid(5, 2).toInt() == m)
                    inMonth.push_back(&b);
            if (pick(0, 1) == 0 || inMonth.empty()) {
                addApproved(m);
                changed[bills.back().product] += bills.back().in - bills.back().out;
            } else {
                Bill *b = inMonth[size_t(pick(0, int(inMonth.size()) - 1))];
                ASSERT_TRUE(ApproveBill(families[b->family], b->record, false, 2, "四舍五入"));
                b->approved = false;
                changed[b->product] -= b->in - b->out;
            }
        }
    }
    EXPECT_EQ(boxes.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LedgerChangedMonthsTest, ::testing::Values(7u, 17u, 27u, 37u, 47u));

} // namespace
