#include "StockWorld.h"

#include "Fun/QXFun.h"

#include <sqlite3.h>

namespace {

class PostStockMovementTest : public StockTest
{
};

TEST_F(PostStockMovementTest, SaleLineLowersStockAndKeepsCostUnderEveryMethod)
{
    for (int method = 0; method <= 3; ++method) {
        SCOPED_TRACE(method);
        CostPriceMethod = method;
        const QString id = QString::number(method);
        addProduct(id, 6, 20);
        ASSERT_TRUE(post(sale(id, 5)));
        EXPECT_EQ(stock(id), 15);
        EXPECT_EQ(cost(id), 6);
        ASSERT_TRUE(post(sale(id, 5, 9, false)));
        EXPECT_EQ(stock(id), 20);
        EXPECT_EQ(cost(id), 6);
    }
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(PostStockMovementTest, QuantityIsRoundedToTheUnitsDecimalsButSecondQuantityIsNot)
{
    addProduct("A", 6, 10, 1, "个");
    TStockMovement m = purchase("A", 2.5, 4);
    m.productUnit = "个";
    m.purchaseIn.secondQuantity = "1.255";
    ASSERT_TRUE(post(m));
    EXPECT_EQ(stock("A"), 13);          // 2.5 posts as "3"
    EXPECT_DOUBLE_EQ(second("A"), 2.255); // unrounded
}

TEST_F(PostStockMovementTest, NetQuantityIsAMinusBPlusCMinusD)
{
    addProduct("A", 6, 100, 50);
    // The 28 arguments in their order: groups A, B, C, D of (cost, quantity, amount, second).
    ASSERT_TRUE(PostStockMovement("B1", "2024-03-05", "001", "A", "品A", "", "公斤",
                                  "4", "10", "40", "1",
                                  "9", "3", "27", "2",
                                  "0", "7", "0", "4",
                                  "0", "5", "0", "8",
                                  true, 2, "四舍五入", 1, true));
    EXPECT_EQ(stock("A"), 100 + 10 - 3 + 7 - 5);
    EXPECT_EQ(second("A"), 50 + 1 - 2 + 4 - 8);
    ASSERT_TRUE(PostStockMovement("B1", "2024-03-05", "001", "A", "品A", "", "公斤",
                                  "4", "10", "40", "1", "9", "3", "27", "2",
                                  "0", "7", "0", "4", "0", "5", "0", "8",
                                  false, 2, "四舍五入", 1, true));
    EXPECT_EQ(stock("A"), 100);
    EXPECT_EQ(second("A"), 50);
}

TEST_F(PostStockMovementTest, UnreadableTextsCountAsZero)
{
    addProduct("A", 6, 10);
    TStockMovement m = move("A");
    m.purchaseIn = {"", "abc", "", "x"};
    m.otherIn.quantity = "1,000.5"; // thousands commas are dropped
    ASSERT_TRUE(post(m));
    EXPECT_EQ(stock("A"), 1010.5);
}

// Method 3 (moving weighted average): each row is one posting onto a product at cost p0 and
// stock q0.
struct AverageCase
{
    const char *name;
    double p0, q0;
    double q, c; // purchase quantity and unit cost of the line
    bool approve;
    double cost, stock;
};

const AverageCase kAverageCases[] = {
    {"10 at 4 onto 10 at 6", 6, 10, 10, 4, true, 5, 20},
    {"withdrawing it again", 5, 20, 10, 4, false, 6, 10},
    {"withdrawing the only purchase", 7, 10, 10, 4, false, 4, 0},
    {"a return that empties the stock", 6, 10, -10, 5, true, 5, 0},
    {"a return below zero stock", 6, 3, -10, 5, true, 5, -7},
    {"a negative computed cost gives the line's cost", 1, 20, 10, 5, false, 5, 10},
    {"a cost of 0 after that leaves the cost alone", 6, 5, -5, 0, true, 6, 0},
    {"rounded to the price decimals", 1, 2, 1, 1.01, true, 1, 3},
    {"purchase onto empty stock", 9, 0, 8, 10, true, 10, 8},
    {"purchase onto negative stock cancelling it", 9, -10, 10, 4, true, 4, 0},
    {"withdrawal after the stock was sold", 5, 5, 10, 4, false, 4, -5},
};

class MovingAverageTest : public StockTest, public ::testing::WithParamInterface<AverageCase>
{
};

TEST_P(MovingAverageTest, CostAndStock)
{
    const AverageCase &k = GetParam();
    CostPriceMethod = 3;
    addProduct("A", k.p0, k.q0);
    ASSERT_TRUE(post(purchase("A", k.q, k.c, k.approve)));
    EXPECT_DOUBLE_EQ(cost("A"), k.cost);
    EXPECT_DOUBLE_EQ(stock("A"), k.stock);
}

INSTANTIATE_TEST_SUITE_P(Cases, MovingAverageTest, ::testing::ValuesIn(kAverageCases),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

TEST_F(PostStockMovementTest, MovingAverageSequencesWithKnownRoundingTroubles)
{
    CostPriceMethod = 3;
    // 8 at 10 then 4 at 16: (80 + 64) / 12 = 12 exactly.
    addProduct("A", 0, 0);
    ASSERT_TRUE(post(purchase("A", 8, 10)));
    ASSERT_TRUE(post(purchase("A", 4, 16)));
    EXPECT_DOUBLE_EQ(cost("A"), 12);
    EXPECT_DOUBLE_EQ(stock("A"), 12);

    // 2 at 1.00 and 1 at 1.01 give 1.0033 kept as 1.00; selling all 3 leaves exactly 0 and
    // the cost; a new purchase onto the empty stock takes its own cost.
    addProduct("B", 0, 0);
    ASSERT_TRUE(post(purchase("B", 2, 1.00)));
    ASSERT_TRUE(post(purchase("B", 1, 1.01)));
    EXPECT_DOUBLE_EQ(cost("B"), 1.00);
    ASSERT_TRUE(post(sale("B", 3)));
    EXPECT_EQ(stock("B"), 0.0);
    EXPECT_DOUBLE_EQ(cost("B"), 1.00);
    ASSERT_TRUE(post(purchase("B", 1, 2)));
    EXPECT_DOUBLE_EQ(cost("B"), 2);

    // A half cent in binary (1.115 is 1.11499... as a double) rounds up by the decimal rule.
    addProduct("C", 0, 0);
    ASSERT_TRUE(post(purchase("C", 1, 1.11)));
    ASSERT_TRUE(post(purchase("C", 1, 1.12)));
    EXPECT_DOUBLE_EQ(cost("C"), 1.12);

    // Tenths add up without drift: ten postings of 0.1 give exactly 1.
    addProduct("D", 3, 0);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(post(purchase("D", 0.1, 3)));
    EXPECT_EQ(stock("D"), 1.0);
    EXPECT_DOUBLE_EQ(cost("D"), 3);

    // Approving and withdrawing the same line brings the cost back when the rounding allows.
    addProduct("E", 2.5, 4);
    ASSERT_TRUE(post(purchase("E", 6, 3.5)));
    EXPECT_DOUBLE_EQ(cost("E"), 3.1);
    ASSERT_TRUE(post(purchase("E", 6, 3.5, false)));
    EXPECT_DOUBLE_EQ(cost("E"), 2.5);
    EXPECT_DOUBLE_EQ(stock("E"), 4);
}

TEST_F(PostStockMovementTest, MovingAverageInOutLineRewritesTheCostRounded)
{
    CostPriceMethod = 3;
    addProduct("A", 6.127, 10);
    TStockMovement m = move("A");
    m.otherIn = {"8", "4", "32", "0"};
    ASSERT_TRUE(post(m));
    EXPECT_DOUBLE_EQ(cost("A"), 6.13); // only group A moves the cost; the rounding applies
    EXPECT_EQ(stock("A"), 14);
}

// Method 1 bills: an approved purchase bill of product A dated 2024-03-10 and an unapproved
// one dated 2024-03-31.
class LatestPriceTest : public StockTest
{
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        CostPriceMethod = 1;
        addProduct("A", 6, 10);
        addBill("S1", "2024-03-10", "已审核");
        addBill("S2", "2024-03-31", "未审核");
    }
    void addBill(const QString &record, const QString &date, const QString &status)
    {
        db.exec("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_DATE, STATUS) "
                "VALUES (:R, :R, :D, :S)", {{"R", record}, {"D", date}, {"S", status}});
        db.exec("INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
                "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD) VALUES (:R, 1, 'A', '品A', '')",
                {{"R", record}});
    }
    TStockMovement dated(const QString &date, double qty, const QString &unitCost,
                         bool approve = true)
    {
        TStockMovement m = purchase("A", qty, 1, approve);
        m.billDate = date;
        m.purchaseIn.unitCost = unitCost;
        return m;
    }
};

TEST_F(LatestPriceTest, AnEarlierPurchaseKeepsTheCost)
{
    ASSERT_TRUE(post(dated("2024-03-05", 5, "4")));
    EXPECT_EQ(cost("A"), 6);
    EXPECT_EQ(stock("A"), 15);
}

TEST_F(LatestPriceTest, TheLatestApprovedPurchaseSetsTheCostAsPassed)
{
    // The unapproved bill of 03-31 does not count.
    ASSERT_TRUE(post(dated("2024-03-20", 5, "4.5678")));
    EXPECT_DOUBLE_EQ(cost("A"), 4.5678);
    EXPECT_EQ(stock("A"), 15);
    // The same date as the approved bill is not later than it.
    ASSERT_TRUE(post(dated("2024-03-10", 1, "3")));
    EXPECT_DOUBLE_EQ(cost("A"), 3);
}

TEST_F(LatestPriceTest, WithdrawalAndLinesWithoutPositiveQuantityAndCostKeepTheCost)
{
    ASSERT_TRUE(post(dated("2024-03-20", 5, "4", false)));
    ASSERT_TRUE(post(dated("2024-03-20", -5, "4")));
    ASSERT_TRUE(post(dated("2024-03-20", 5, "0")));
    EXPECT_EQ(cost("A"), 6);
    EXPECT_EQ(stock("A"), 5);
}

TEST_F(PostStockMovementTest, MethodsZeroAndTwoNeverTouchTheCost)
{
    for (int method : {0, 2}) {
        CostPriceMethod = method;
        const QString id = QString::number(method);
        addProduct(id, 6, 10);
        ASSERT_TRUE(post(purchase(id, 10, 4)));
        ASSERT_TRUE(post(purchase(id, 3, 8, false)));
        EXPECT_EQ(cost(id), 6);
        EXPECT_EQ(stock(id), 17);
    }
}

TEST_F(PostStockMovementTest, BlankStockCountsAsZero)
{
    addProduct("A", 6, 0);
    db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_NUMBER = NULL, ENDPRODUCT_NUMBER_NEW = NULL");
    TStockMovement m = purchase("A", 4, 5);
    m.purchaseIn.secondQuantity = "2";
    ASSERT_TRUE(post(m));
    EXPECT_EQ(stock("A"), 4);
    EXPECT_EQ(second("A"), 2);
}

// Approving and then withdrawing a line gives back exactly the stock found, in both units:
// the stock's own decimals are kept (the stock of a unit with 2 decimals may have been typed
// with 3) and no binary noise is left behind.
TEST_F(PostStockMovementTest, AWithdrawalGivesBackExactlyTheStockTheApprovalFound)
{
    struct Case
    {
        double number, second;
        const char *unit, *quantity, *secondQuantity;
        double approved, approvedSecond;
    };
    const Case cases[] = {
        {10.555, 0, "公斤", "1", "0", 11.555, 0},      // more decimals than the unit keeps
        {2.5, 0, "个", "1", "0", 3.5, 0},              // a whole unit on a half stock
        {10, 0.1, "公斤", "1", "0.2", 11, 0.3},        // 0.1 + 0.2 is 0.30000000000000004
        {0.3, 1.1, "公斤", "0.6", "2.2", 0.9, 3.3},
        {5, 1.31, "公斤", "-4.99", "-1.41", 0.01, -0.1}, // differences of larger numbers
        {-0.7, -0.7, "公斤", "0.1", "0.1", -0.6, -0.6},
    };
    int i = 0;
    for (const Case &k : cases) {
        SCOPED_TRACE(i);
        const QString id = QString::number(i++);
        addProduct(id, 6, k.number, k.second, k.unit);
        TStockMovement m = purchase(id, 0, 4);
        m.productUnit = k.unit;
        m.purchaseIn.quantity = k.quantity;
        m.purchaseIn.secondQuantity = k.secondQuantity;
        ASSERT_TRUE(post(m));
        EXPECT_EQ(stock(id), k.approved);
        EXPECT_EQ(second(id), k.approvedSecond);
        m.approve = false;
        ASSERT_TRUE(post(m));
        EXPECT_EQ(stock(id), k.number);
        EXPECT_EQ(second(id), k.second);
    }
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(PostStockMovementTest, AProductThatNoLongerMatchesFailsWithTheMessage)
{
    CostPriceMethod = 3;
    addProduct("A", 6, 10, 0, "公斤", "10mm");
    TStockMovement m = purchase("A", 10, 4);
    m.productStandard = "12mm"; // the standard (规格) was changed after the bill was saved
    EXPECT_FALSE(post(m));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, "错误信息");
    EXPECT_EQ(boxes.last().text,
              "产品编号：A\r\n产品名称：品A\r\n产品规格：12mm\r\n修改该产品数据库时发生错误");
    EXPECT_EQ(stock("A"), 10);
    EXPECT_EQ(cost("A"), 6);

    // An empty standard leaves its line out; configured captions are used.
    ProductIdCaption = "货号";
    ProductNameCaption = "品名";
    m.productStandard.clear();
    EXPECT_FALSE(post(m));
    EXPECT_EQ(boxes.last().text, "货号：A\r\n品名：品A\r\n修改该产品数据库时发生错误");
    ProductIdCaption.clear();
    ProductNameCaption.clear();
}

TEST_F(PostStockMovementTest, AProductHeldTwiceFailsAndChangesNeither)
{
    addProduct("A", 6, 10);
    db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
            "ENDPRODUCT_STANDARD, ENDPRODUCT_NUMBER) VALUES ('PA2', 'A', '品A', '', 7)");
    EXPECT_FALSE(post(sale("A", 1)));
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(db.value("SELECT SUM(ENDPRODUCT_NUMBER) FROM BOM_ENDPRODUCT_TABLE").toDouble(), 17);
}

TEST_F(PostStockMovementTest, ARefusedUpdateFailsWithTheMessage)
{
    addProduct("A", 6, 10);
    ASSERT_EQ(sqlite3_exec(db.handle(),
                           "CREATE TRIGGER REFUSE BEFORE UPDATE ON BOM_ENDPRODUCT_TABLE "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    db::Transaction t(db);
    EXPECT_FALSE(PostStockMovement(sale("A", 1)));
    EXPECT_TRUE(db.inTransaction()); // the caller's transaction is still there to roll back
    t.rollback();
    EXPECT_TRUE(boxes.last().text.endsWith("修改该产品数据库时发生错误"));
    EXPECT_EQ(stock("A"), 10);
}

TEST_F(PostStockMovementTest, NeverCommitsTheCallersTransaction)
{
    addProduct("A", 6, 10);
    {
        db::Transaction t(db);
        ASSERT_TRUE(PostStockMovement(sale("A", 4)));
        EXPECT_EQ(stock("A"), 6);
    } // rolled back
    EXPECT_EQ(stock("A"), 10);
}

TEST_F(PostStockMovementTest, UnitDecimalsAreReadOncePerRun)
{
    addProduct("A", 6, 10, 0, "箱"); // no row: 2 decimals
    TStockMovement m = sale("A", 1.234);
    m.productUnit = "箱";
    ASSERT_TRUE(post(m));
    EXPECT_DOUBLE_EQ(stock("A"), 8.77);
    db.exec("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, DECIMAL_NUMBER) VALUES ('箱', 0)");
    ASSERT_TRUE(post(m));
    EXPECT_DOUBLE_EQ(stock("A"), 7.54); // still 2 decimals in this run
}

} // namespace
