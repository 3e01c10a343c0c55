// The header totals of the three bill kinds against their stored lines, over random lines and
// edits at 0, 2 and 3 money decimals under every rounding rule: money, discount and tax are
// the sums as numbers, the actual amount and the amount due after a save are rounded by the
// rule, after a delete all five are plain sums; and a sale's points, typed or earned, follow
// only a change of money.
#include "bills/entry/BillEntryMemberUnit.h"
#include "bills/entry/BillTotalsUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/query/QueryTestSupport.h"
#include "platform/text/Utf8.h"
#include "support/DbFixture.h"

#include <cmath>
#include <random>

namespace {

const char *const kRules[] = {"四舍五入", "五舍六入", "三舍四入", "二舍三入", "一舍二入"};

// The name becomes part of the test's name, so it must be unique among the cases and hold letters,
// digits or underscores only.
struct TFamily
{
    const TBillEntryMember *member;
    const char *name;
};
void PrintTo(const TFamily &f, std::ostream *os) { *os << f.name; }

class BillTotalsTest : public SchemaDbTest, public ::testing::WithParamInterface<TFamily>
{
protected:
    // m and t must be declared before header, whose initialiser builds its SELECT from them
    // through headerColumns().
    const TBillEntryMember &m = *GetParam().member;
    const TBillTotalsColumns &t = *m.Totals;

    QStringList headerColumns() const
    {
        QStringList c{"BILL_RECORD_ID", "BILL_TYPE"};
        for (const TBillTotalsColumns *k : {&t, t.otherKind})
            if (k)
                for (const QString *pair : {k->money, k->kickback, k->tax, k->should, k->taxShould})
                    if (!pair[0].isEmpty())
                        c << pair[0];
        // The client goes along with the points column, for the kinds that have points.
        if (!t.points.isEmpty())
            c << "CLIENT_RECORD_ID" << t.points;
        return c;
    }
    TestQuery header{m.MasterTable, "BILL_RECORD_ID", headerColumns(),
                     "SELECT " + headerColumns().join(", ") + " FROM " + m.MasterTable};

    // There is no WHERE, because a test here stores a single header; a second one would make the
    // result ambiguous.
    double stored(const QString &column)
    {
        return db.value(QStringLiteral("SELECT %1 FROM %2").arg(column, m.MasterTable)).toDouble();
    }
    // TOTAL gives 0.0 when there are no rows, where SUM would give NULL. An empty name stands for
    // a figure the kind does not have and counts as 0, so the callers need no special case.
    double lineSum(const QString &column)
    {
        return column.isEmpty()
                   ? 0
                   : db.value(QStringLiteral("SELECT TOTAL(%1) FROM %2").arg(column, t.detailTable)).toDouble();
    }
};

TEST_P(BillTotalsTest, TheHeaderEqualsItsStoredLinesUnderEveryRule)
{
    std::mt19937 random(56);
    // The number of places runs from 0 to decimals + 2. At 2 decimals a draw of 1234567 with 3
    // places gives 1234.567, one digit more than the bill keeps, so the rounding has something to
    // do.
    auto amount = [&](int decimals) {
        // Typed amounts may carry more decimals than the bill keeps.
        const int places = int(random() % unsigned(decimals + 3));
        return double(random() % 2000000) / std::pow(10.0, places);
    };
    db.exec(QStringLiteral("INSERT INTO %1 (BILL_RECORD_ID, BILL_TYPE, STATUS, BILL_DATE) "
                           "VALUES ('B1', :T, '未审核', '2024-03-01')").arg(m.MasterTable),
            {{"T", m.ReceiptType}});
    header->OpenData();
    int line = 0;
    // All 180 steps work on the same bill. The lines are carried over when the rule or the number
    // of decimals changes, so a total left from the previous rule would be noticed.
    for (const int decimals : {0, 2, 3})
        for (const char *rule : kRules)
            for (int step = 0; step < 12; ++step) {
                SCOPED_TRACE(QString("%1 decimals, %2, step %3").arg(decimals).arg(u8(rule)).arg(step)
                                 .toStdString());
                // Out of four steps two insert a line, one edits the newest and one deletes the
                // oldest. The bill therefore grows by one line per round and is never emptied by a
                // delete.
                const bool remove = step % 4 == 3 && line > 0;
                if (remove) {
                    db.exec(QStringLiteral("DELETE FROM %1 WHERE DETAIL_RECORD_ID = "
                                           "(SELECT MIN(DETAIL_RECORD_ID) FROM %1)").arg(t.detailTable));
                } else if (step % 4 == 2 && line > 0) {
                    // Changes the money alone. The line's own actual amount and amount due keep
                    // their old values, so they no longer fit the money.
                    db.exec(QStringLiteral("UPDATE %1 SET %2 = :V WHERE DETAIL_RECORD_ID = "
                                           "(SELECT MAX(DETAIL_RECORD_ID) FROM %1)").arg(t.detailTable, t.money[1]),
                            {{"V", amount(decimals)}});
                } else {
                    QStringList columns{"BILL_RECORD_ID", "DETAIL_RECORD_ID", t.money[1], t.tax[1]};
                    // Braces evaluate their elements from left to right, so the line number and
                    // the random draws come in a fixed order. The order must also match the
                    // columns above, as the values are bound by position.
                    QVariantList values{"B1", ++line, amount(decimals), amount(decimals) / 10};
                    if (!t.kickback[1].isEmpty()) {
                        columns << t.kickback[1];
                        values << amount(decimals) / 20;
                    }
                    // These line amounts are drawn independently of the money. A total after a
                    // save that summed them, where it should be computed from money, discount and
                    // tax, would differ at once.
                    for (const QString *pair : {t.should, t.taxShould})
                        if (!pair[1].isEmpty()) {
                            columns << pair[1];
                            values << amount(decimals);
                        }
                    QStringList marks;
                    for (int i = 0; i < columns.size(); ++i)
                        marks << "?";
                    db.execValues(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(t.detailTable, columns.join(", "), marks.join(", ")),
                                  values);
                }
                // The lines are changed by plain SQL first, because the totals are taken from the
                // stored lines and not from an open query.
                WriteBillTotals(t, *header, u8(rule), remove ? TTotalsAfter::Delete : TTotalsAfter::Save,
                                decimals);
                const double money = lineSum(t.money[1]), kickback = lineSum(t.kickback[1]),
                             tax = lineSum(t.tax[1]);
                EXPECT_NEAR(stored(t.money[0]), money, 1e-9);
                EXPECT_NEAR(stored(t.tax[0]), tax, 1e-9);
                if (!t.kickback[0].isEmpty()) {
                    EXPECT_NEAR(stored(t.kickback[0]), kickback, 1e-9);
                }
                // Rounding happens twice, and the amount due builds on the rounded actual amount.
                // With 2 decimals under the ordinary rule, money 10.006 and tax 1.006 give 10.01
                // and then 11.016, so 11.02; rounding the plain sum 11.012 would give 11.01. A
                // kind without a column for the actual amount still goes through the first
                // rounding.
                double should = StrToMoney(RoundToText(decimals, u8(rule), money - kickback));
                double due = StrToMoney(RoundToText(decimals, u8(rule), should + tax));
                // After a delete the two amounts are the unrounded sums of the line columns, so
                // the values computed above are replaced.
                if (remove) {
                    should = lineSum(t.should[1]);
                    due = lineSum(t.taxShould[1]);
                }
                if (!t.should[0].isEmpty()) {
                    EXPECT_NEAR(stored(t.should[0]), should, 1e-9);
                }
                EXPECT_NEAR(stored(t.taxShould[0]), due, 1e-9);
            }
}

// A purchase of one line whose money is typed 2.455, under "五舍六入": the header's actual
// amount is the line's 2.45, not 2.46 from the money rounded the ordinary way first.
TEST_P(BillTotalsTest, AnAmountTypedWithMoreDecimalsIsRoundedOnceByTheRule)
{
    db.exec(QStringLiteral("INSERT INTO %1 (BILL_RECORD_ID, BILL_TYPE, STATUS, BILL_DATE) "
                           "VALUES ('B1', :T, '未审核', '2024-03-01')").arg(m.MasterTable),
            {{"T", m.ReceiptType}});
    // Tax and discount are left out and count as 0, so the amount due must equal the actual
    // amount.
    db.exec(QStringLiteral("INSERT INTO %1 (BILL_RECORD_ID, DETAIL_RECORD_ID, %2) VALUES ('B1', 1, 2.455)")
                .arg(t.detailTable, t.money[1]));
    header->OpenData();
    WriteBillTotals(t, *header, u8("五舍六入"), TTotalsAfter::Save, 2);
    // The money total keeps the third decimal; the rule applies to the actual amount and the
    // amount due.
    EXPECT_NEAR(stored(t.money[0]), 2.455, 1e-9);
    if (!t.should[0].isEmpty()) {
        EXPECT_NEAR(stored(t.should[0]), 2.45, 1e-9);
    }
    EXPECT_NEAR(stored(t.taxShould[0]), 2.45, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Families, BillTotalsTest,
                         ::testing::Values(TFamily{&PurchaseEntryMember(), "purchase"},
                                           TFamily{&SaleEntryMember(), "sale"},
                                           TFamily{&InOutEntryMember(), "inout"}),
                         [](const ::testing::TestParamInfo<TFamily> &i) { return std::string(i.param.name); });

// Fault mended: points typed into the header stay over a save that changes no money; a
// change of money gives the points of the new amount; with points off they stay.
TEST(BillPoints, TypedPointsFollowOnlyAChangeOfMoney)
{
    // This test has no fixture class, so it opens its own database with the schema.
    DbFixture fixture{DbFixture::WithSchema};
    db::Database &db = fixture.db();
    const TBillTotalsColumns &t = TBillTotalsColumns::Sale();
    MoneyPerPoint = 10;
    MinPointsAmount = 0;
    PointDecimals = u8("否");
    db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_TYPE, STATUS, BILL_DATE, CLIENT_RECORD_ID) "
            "VALUES ('S1', '销售出库', '未审核', '2024-03-01', 'C1')");
    db.exec("INSERT INTO QX_SELL_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, DETAIL_SELL_MONEY) "
            "VALUES ('S1', 1, 100)");
    const QStringList columns{"BILL_RECORD_ID", "BILL_TYPE", "CLIENT_RECORD_ID", "BILL_SELL_MONEY",
                              "BILL_SELL_KICKBACK_MONEY", "BILL_SELL_TAX_MONEY", "BILL_SELL_SHOULD_MONEY",
                              "BILL_SETAX_SHOULD_MONEY", "BILL_SELL_INTEGRAL"};
    TestQuery header{"QX_SELL_MASTER_TABLE", "BILL_RECORD_ID", columns,
                     "SELECT " + columns.join(", ") + " FROM QX_SELL_MASTER_TABLE"};
    header->OpenData();
    auto points = [&] { return db.value("SELECT BILL_SELL_INTEGRAL FROM QX_SELL_MASTER_TABLE").toString(); };
    // Posts and applies the typed value, so that it is in the table, where points() reads it.
    auto typePoints = [&](double value) {
        header->ModifyData();
        header->FieldByName("BILL_SELL_INTEGRAL")->SetAsFloat(value);
        header->PostData();
        header->ApplyUpdates();
    };
    // With points on, the line goes from 100 to 200 and the typed 77 gives way to 200 / 10 = 20.
    // With points off the same change of money leaves 77.
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "points on" : "points off");
        PointsEnabled = enabled;
        // Brings the header in step with the line's 100 before points are typed. In the second
        // round the header still holds 200 from the first, and without this call the next one
        // would see a change of money.
        WriteBillTotals(t, *header, u8("四舍五入"), TTotalsAfter::Save);
        header->ApplyUpdates();
        typePoints(77);
        // The result tells whether the totals changed: false here, as the line is the same, and
        // true after the money is raised below.
        EXPECT_FALSE(WriteBillTotals(t, *header, u8("四舍五入"), TTotalsAfter::Save));
        EXPECT_EQ(points(), "77");
        db.exec("UPDATE QX_SELL_DETAIL_TABLE SET DETAIL_SELL_MONEY = DETAIL_SELL_MONEY + 100");
        EXPECT_TRUE(WriteBillTotals(t, *header, u8("四舍五入"), TTotalsAfter::Save));
        header->ApplyUpdates();
        EXPECT_EQ(points(), enabled ? "20" : "77");
        // Puts the line back to 100, so that the second round starts from the same amount.
        db.exec("UPDATE QX_SELL_DETAIL_TABLE SET DETAIL_SELL_MONEY = 100");
    }
    PointsEnabled = false;
}

} // namespace
