/*
 * Exercises the life of a ledger month, which is held in two places: a table of its own, copied
 * from a template, and a row in the month list. The tests create the table through
 * CreateMonthTable, read the list back through LedgerMonths, and remove both through
 * DeleteLedgerMonth. A refused or failed deletion must leave table and list row as they were.
 */
#include "LedgerWorld.h"

namespace {

class LedgerMonthTest : public LedgerTest
{
protected:
    void addMonth(const QString &month)
    {
        // Every month gets the same two dates, so the order the tests expect can come only from
        // the month text.
        db.exec("INSERT INTO QX_ENDPRODUCT_COST_MONTH_TABLE VALUES (:M, '2008-01-01', '2008-01-31')",
                {{"M", month}});
    }
};

TEST_F(LedgerMonthTest, MonthTablesAreCopiesOfTheTemplate)
{
    ASSERT_TRUE(CreateMonthTable("200809"));
    EXPECT_EQ(db.columnNames("QX_ENDPRODUCT_COST200809_TABLE"), db.columnNames("QX_ENDPRODUCT_COST_TABLE"));
    db.exec("INSERT INTO QX_ENDPRODUCT_COST200809_TABLE (ENDPRODUCT_COST_ID, ENDPRODUCT_COST_MONTH) "
            "VALUES ('K1', '2008年09月')");
    // The key is the template's.
    EXPECT_ANY_THROW(db.exec("INSERT INTO QX_ENDPRODUCT_COST200809_TABLE (ENDPRODUCT_COST_ID, "
                             "ENDPRODUCT_COST_MONTH) VALUES ('K1', '2008年09月')"));
    // An existing table is kept with its rows.
    ASSERT_TRUE(CreateMonthTable("200809"));
    EXPECT_EQ(rows(), 1);
    // The text becomes part of a table name, which SQL cannot bind as a value. "2008-9" and
    // "2008ab" have the right length but not six digits; the last one starts with a valid month.
    for (const char *bad : {"2008-9", "20080", "2008ab", "", "200809; DROP"})
        EXPECT_FALSE(CreateMonthTable(bad)) << bad;
}

TEST_F(LedgerMonthTest, MonthsInTimeOrder)
{
    // The later month goes in first, so insertion order would fail the checks below.
    addMonth("2009年01月");
    addMonth("2008年12月");
    const QList<TLedgerMonth> months = LedgerMonths();
    ASSERT_EQ(months.size(), 2);
    EXPECT_EQ(months[0].month, "2008年12月");
    EXPECT_EQ(months[1].month, "2009年01月");
    EXPECT_FALSE(IsLatestLedgerMonth("2008年12月"));
    EXPECT_TRUE(IsLatestLedgerMonth("2009年01月"));
    EXPECT_EQ(LedgerMonthText("2009", "01"), "2009年01月");
}

TEST_F(LedgerMonthTest, DeletingAMonthDropsItsTableAndRowTogether)
{
    ASSERT_TRUE(CreateMonthTable("200809"));
    addMonth("2008年09月");
    db.exec("INSERT INTO QX_ENDPRODUCT_COST200809_TABLE (ENDPRODUCT_COST_ID, ENDPRODUCT_COST_MONTH, STATUS) "
            "VALUES ('K1', '2008年09月', '已审核'), ('K2', '2008年09月', '未审核')");

    // An approved row: refused, nothing deleted.
    EXPECT_FALSE(DeleteLedgerMonth("2008年09月"));
    // The count covers approved rows only: 1 of the 2 here.
    EXPECT_EQ(boxes.last().text, "该年月台帐数据有 1 个状态是已审核,不可以删除");
    EXPECT_TRUE(db.tableExists("QX_ENDPRODUCT_COST200809_TABLE"));
    EXPECT_EQ(LedgerMonths().size(), 1);

    // A table that cannot be dropped (a data set holds it): both stay.
    db.exec("UPDATE QX_ENDPRODUCT_COST200809_TABLE SET STATUS = '未审核'");
    db.holdTable("QX_ENDPRODUCT_COST200809_TABLE");
    EXPECT_FALSE(DeleteLedgerMonth("2008年09月"));
    EXPECT_EQ(boxes.last().text, "该年月台帐数据删除过程发生错误");
    EXPECT_TRUE(db.tableExists("QX_ENDPRODUCT_COST200809_TABLE"));
    EXPECT_EQ(LedgerMonths().size(), 1);
    // Released so that the next deletion can fail only at the list row.
    db.releaseTable("QX_ENDPRODUCT_COST200809_TABLE");

    // A list row that cannot be deleted: the table comes back with its rows.
    db.exec("CREATE TRIGGER keep_month BEFORE DELETE ON QX_ENDPRODUCT_COST_MONTH_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'kept'); END");
    EXPECT_FALSE(DeleteLedgerMonth("2008年09月"));
    EXPECT_TRUE(db.tableExists("QX_ENDPRODUCT_COST200809_TABLE"));
    EXPECT_EQ(rows(), 2);
    db.exec("DROP TRIGGER keep_month");

    // The refusals above left messages, so the successful deletion is checked by an unchanged
    // count.
    const int shown = boxes.count();
    EXPECT_TRUE(DeleteLedgerMonth("2008年09月"));
    EXPECT_EQ(boxes.count(), shown);
    EXPECT_FALSE(db.tableExists("QX_ENDPRODUCT_COST200809_TABLE"));
    EXPECT_TRUE(LedgerMonths().isEmpty());
    EXPECT_TRUE(db.tableExists("QX_ENDPRODUCT_COST_TABLE"));

    // A month whose table is missing loses its list row only.
    addMonth("2008年10月");
    EXPECT_TRUE(DeleteLedgerMonth("2008年10月"));
    EXPECT_TRUE(LedgerMonths().isEmpty());
}

} // namespace
