/*
 * Checks what approving a month's ledger row writes outside the ledger: the closing price goes
 * into the product and into the bill lines of the period, while withdrawal puts back the status
 * and the product's opening price. The fixture first runs September 2008; the tests then call
 * ApproveLedgerRow or ApproveLedgerRows with record keys and read the tables back. Triggers make
 * SQLite refuse chosen updates, to show that a failed write undoes the whole call, for one row as
 * for a batch.
 */
#include "LedgerWorld.h"

#include "analysis/ledger/CostWriteBackUnit.h"

namespace {

// September 2008 run over A (stock 130 at 10: closing price 11.33, opening 10) and B; lines
// of A in the period and one after it.
class WriteBackTest : public LedgerTest
{
protected:
    // Products and bills must exist before the run, which works the ledger out from them. The
    // figures agree with a weighted average: 130 less the later 30, less 100 bought, plus 50 sold
    // gives an opening 50 at 10, and (500 + 1200) / 150 = 11.33. If the run fails, the assertion
    // keeps the test body from starting.
    void SetUp() override
    {
        LedgerTest::SetUp();
        CostPriceMethod = 2;
        addProduct("A", 10, 130);
        addProduct("B", 4, 10);
        addBill(Purchase, "P1", "2008-09-10", "A", 100, 1200);
        addBill(Sale, "S1", "2008-09-20", "A", 50, 900);
        addBill(Purchase, "P2", "2008-10-05", "A", 30, 390);
        addBill(Sale, "S2", "2008-09-21", "B", 1, 9);
        ASSERT_TRUE(run("2008", "09"));
    }
    // Approval takes the record's own ID, not the product code, so the tests look it up by
    // product.
    QString key(const QString &id)
    {
        return rowValue("QX_ENDPRODUCT_COST200809_TABLE", id, "ENDPRODUCT_COST_ID").toString();
    }
    QString status(const QString &id)
    {
        return rowValue("QX_ENDPRODUCT_COST200809_TABLE", id, "STATUS").toString();
    }
    double productCost(const QString &id) { return figure(id, "ENDPRODUCT_COST_PRICE", {}, "BOM_ENDPRODUCT_TABLE"); }
    // Table and column names cannot be bound as SQL parameters, so they are joined into the text
    // and only the record is bound. A NULL cost reads as 0.
    double lineCost(const QString &table, const QString &column, const QString &record)
    {
        return db.value("SELECT " + column + " FROM " + table + " WHERE BILL_RECORD_ID = :R",
                        {{"R", record}}).toDouble();
    }
    double purchaseCost(const QString &r) { return lineCost("QX_STOCK_DETAIL_TABLE", "DETAIL_STOCK_COST_PRICE", r); }
    double saleCost(const QString &r) { return lineCost("QX_SELL_DETAIL_TABLE", "DETAIL_SELL_COST_PRICE", r); }
    // A newer row in the month table is enough to make September no longer the latest month.
    void addLaterMonth()
    {
        db.exec("INSERT INTO QX_ENDPRODUCT_COST_MONTH_TABLE VALUES ('2008年10月', '2008-10-01', '2008-10-31')");
    }
};

TEST_F(WriteBackTest, ApprovalOfTheLatestMonthWritesProductAndPeriodLines)
{
    ASSERT_TRUE(ApproveLedgerRow("2008年09月", key("A"), true));
    EXPECT_EQ(status("A"), "已审核");
    EXPECT_EQ(rowValue("QX_ENDPRODUCT_COST200809_TABLE", "A", "VERIFY_NAME").toString(), "张三");
    EXPECT_EQ(rowValue("QX_ENDPRODUCT_COST200809_TABLE", "A", "VERIFY_DATE").toString(), "2008-10-06");
    EXPECT_EQ(productCost("A"), 11.33);
    EXPECT_EQ(purchaseCost("P1"), 11.33);
    EXPECT_EQ(saleCost("S1"), 11.33);
    EXPECT_EQ(purchaseCost("P2"), 0); // after the period
    EXPECT_EQ(productCost("B"), 4);

    // Withdrawal: the opening price goes back into the product, the lines stay.
    ASSERT_TRUE(ApproveLedgerRow("2008年09月", key("A"), false));
    EXPECT_EQ(status("A"), "未审核");
    EXPECT_EQ(productCost("A"), 10);
    EXPECT_EQ(purchaseCost("P1"), 11.33);
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(WriteBackTest, AnEarlierMonthLeavesTheProductAlone)
{
    addLaterMonth();
    ASSERT_TRUE(ApproveLedgerRow("2008年09月", key("A"), true));
    EXPECT_EQ(productCost("A"), 10);
    EXPECT_EQ(purchaseCost("P1"), 11.33);
    EXPECT_EQ(saleCost("S1"), 11.33);
    // 1 serves as a marker: a withdrawal that wrote the lines again would replace it.
    db.exec("UPDATE QX_STOCK_DETAIL_TABLE SET DETAIL_STOCK_COST_PRICE = 1");
    ASSERT_TRUE(ApproveLedgerRow("2008年09月", key("A"), false));
    EXPECT_EQ(status("A"), "未审核");
    EXPECT_EQ(productCost("A"), 10);
    EXPECT_EQ(purchaseCost("P1"), 1);
}

TEST_F(WriteBackTest, OtherMethodsChangeOnlyTheStatus)
{
    // Changed after the run, so the row still holds its closing price of 11.33 and the difference
    // comes from approval reading the method.
    CostPriceMethod = 3;
    ASSERT_TRUE(ApproveLedgerRow("2008年09月", key("A"), true));
    EXPECT_EQ(status("A"), "已审核");
    EXPECT_EQ(productCost("A"), 10);
    EXPECT_EQ(purchaseCost("P1"), 0);
}

TEST_F(WriteBackTest, AFailingSaleLineUpdateChangesNothing)
{
    db.exec("CREATE TRIGGER refuse_sale BEFORE UPDATE ON QX_SELL_DETAIL_TABLE "
            "WHEN NEW.ENDPRODUCT_ID = 'A' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(ApproveLedgerRow("2008年09月", key("A"), true));
    EXPECT_EQ(boxes.last().text, "修改产品销售单据里的产品成本价格过程发生错误");
    EXPECT_EQ(status("A"), "未审核");
    EXPECT_EQ(productCost("A"), 10);
    EXPECT_EQ(purchaseCost("P1"), 0);

    // A batch fails whole: B, approved before A in the batch, keeps its status and cost.
    EXPECT_FALSE(ApproveLedgerRows("2008年09月", {key("B"), key("A")}, true));
    EXPECT_EQ(status("B"), "未审核");
    EXPECT_EQ(productCost("B"), 4);
    EXPECT_EQ(saleCost("S2"), 0);

    db.exec("DROP TRIGGER refuse_sale");
    ASSERT_TRUE(ApproveLedgerRows("2008年09月", {key("B"), key("A")}, true));
    EXPECT_EQ(status("A"), "已审核");
    EXPECT_EQ(status("B"), "已审核");
    EXPECT_EQ(saleCost("S2"), figure("B", "TODAY_ENDPRODUCT_PRICE"));
    // The rows already approved are left alone.
    db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_COST_PRICE = 7");
    // Writing again would bring A back to 11.33; the 7 that survives shows the row was skipped,
    // though the call still succeeds.
    ASSERT_TRUE(ApproveLedgerRows("2008年09月", {key("B"), key("A")}, true));
    EXPECT_EQ(productCost("A"), 7);
}

TEST_F(WriteBackTest, AFailingProductUpdateShowsItsMessage)
{
    // The product is written only for the latest month, so this trigger is reached because no
    // later month was added.
    db.exec("CREATE TRIGGER refuse_product BEFORE UPDATE ON BOM_ENDPRODUCT_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(ApproveLedgerRow("2008年09月", key("A"), true));
    EXPECT_EQ(boxes.last().text, "修改库存产品成本价格过程发生错误");
    EXPECT_EQ(status("A"), "未审核");
}

// The batch's progress hears each row gone through, inside the one transaction: a failing row
// stops the count there and leaves the rows before it as they were.
TEST_F(WriteBackTest, ABatchReportsEachRowInsideItsOneTransaction)
{
    struct Case
    {
        const char *what;
        bool refuseA;
        std::vector<int> heard;
        const char *statusB;
    } cases[] = {
        {"A's sale lines refused: B heard, then the batch goes back", true, {1}, "未审核"},
        {"both rows go through", false, {1, 2}, "已审核"},
        {"rows already approved are counted too", false, {1, 2}, "已审核"},
    };
    // The cases share one ledger and depend on their order: the second approves both rows, which
    // gives the third its already approved ones.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.refuseA)
            db.exec("CREATE TEMP TRIGGER refuse_a BEFORE UPDATE ON QX_SELL_DETAIL_TABLE "
                    "WHEN NEW.ENDPRODUCT_ID = 'A' BEGIN SELECT RAISE(ABORT, 'refused'); END");
        std::vector<int> heard;
        bool outside = false;
        const bool done = ApproveLedgerRows("2008年09月", {key("B"), key("A")}, true, [&](int rows) {
            heard.push_back(rows);
            // Once set it stays set, so a single call outside the transaction is enough to fail
            // the case.
            outside = outside || !db::Database::instance().inTransaction();
        });
        if (c.refuseA)
            db.exec("DROP TRIGGER refuse_a");
        EXPECT_EQ(done, !c.refuseA);
        EXPECT_EQ(heard, c.heard);
        EXPECT_FALSE(outside) << "each row is heard before the commit";
        EXPECT_FALSE(db::Database::instance().inTransaction());
        EXPECT_EQ(status("B"), QString::fromUtf8(c.statusB));
    }
}

} // namespace
