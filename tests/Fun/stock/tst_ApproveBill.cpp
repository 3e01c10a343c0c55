/*
 * Checks that approving a bill posts its lines to the product stock and cost, and that withdrawing
 * takes them back. Most tests write a header and detail rows by SQL, call ApproveBill and read the
 * products, the header status and the message boxes. The bill must count as one unit: either its
 * lines, its status and the caller's extra step all take effect, or none does. Further tests
 * compare ApproveBill with the text movements of BillLineMovement, and a long random run compares
 * the stock with a model kept in whole hundredths. The global CostPriceMethod decides how costs
 * follow, so tests that check a changed cost set it before approving.
 */
#include "StockWorld.h"

#include "platform/db/EngineError.h"

#include <sqlite3.h>

#include <map>
#include <random>

namespace {

// Adds purchase bills to the stock fixture. Sale and in/out bills live in other tables with other
// column names, so the tests that need them write their own INSERTs.
class ApproveBillTest : public StockTest
{
protected:
    // The record id also serves as the bill number. The bill starts as 未审核, from where an approval
    // posts its lines.
    void addPurchaseBill(const QString &record, const QString &date = "2024-03-05")
    {
        db.exec("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_DATE, STATUS) "
                "VALUES (:R, :R, :D, '未审核')", {{"R", record}, {"D", date}});
    }
    // Unit and empty standard are fixed to match the defaults of addProduct. The caller must give
    // taxMoney the sign of the quantity, so that a return still yields a positive unit cost.
    void addPurchaseLine(const QString &record, int line, const QString &id, double qty,
                         double taxMoney, double money = 0, double second = 0)
    {
        db.exec("INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
                "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, "
                "DETAIL_STOCK_NUMBER, DETAIL_STTAX_SHOULD_MONEY, DETAIL_STOCK_SHOULD_MONEY, "
                "DETAIL_STOCK_NUMBER_NEW) VALUES (:R, :L, :ID, :NAME, '', '公斤', :Q, :T, :M, :S)",
                {{"R", record}, {"L", line}, {"ID", id}, {"NAME", "品" + id}, {"Q", qty},
                 {"T", taxMoney}, {"M", money}, {"S", second}});
    }
    QString status(const QString &table, const QString &record)
    {
        return db.value("SELECT STATUS FROM " + table + " WHERE BILL_RECORD_ID = :R",
                        {{"R", record}}).toString();
    }
};

TEST_F(ApproveBillTest, PurchaseBillPostsEveryLineAndWritesTheStatus)
{
    // Method 3 averages the cost over the stock. A has 10 at 6 and receives 10 for 40: (60 + 40) /
    // 20 = 5. B starts empty and receives 4 for 10, which gives 2.5.
    CostPriceMethod = 3;
    addProduct("A", 6, 10);
    addProduct("B", 2, 0);
    addPurchaseBill("B1");
    addPurchaseLine("B1", 2, "B", 4, 0, 10); // amount with tax 0: the amount before tax counts
    addPurchaseLine("B1", 1, "A", 10, 40, 0, 3);

    ASSERT_TRUE(ApproveBill(TBillFamily::Purchase, "B1", true, 2, "四舍五入"));
    EXPECT_EQ(stock("A"), 20);
    EXPECT_EQ(cost("A"), 5);
    EXPECT_EQ(second("A"), 3);
    EXPECT_EQ(stock("B"), 4);
    EXPECT_EQ(cost("B"), 2.5);
    EXPECT_EQ(status("QX_STOCK_MASTER_TABLE", "B1"), "已审核");
    // Name and date come from CurrentUserName and CurrentWorkingDate, which SetUp fixed.
    EXPECT_EQ(db.value("SELECT VERIFY_NAME FROM QX_STOCK_MASTER_TABLE").toString(), "张三");
    EXPECT_EQ(db.value("SELECT VERIFY_DATE FROM QX_STOCK_MASTER_TABLE").toString(), "2024-03-05");

    // The withdrawal reverses the average: (20 · 5 − 40) / 10 = 6. With B back at stock 0 there is
    // nothing to average over, and its cost is not checked.
    ASSERT_TRUE(ApproveBill(TBillFamily::Purchase, "B1", false, 2, "四舍五入"));
    EXPECT_EQ(stock("A"), 10);
    EXPECT_EQ(cost("A"), 6);
    EXPECT_EQ(stock("B"), 0);
    EXPECT_EQ(status("QX_STOCK_MASTER_TABLE", "B1"), "未审核");
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(ApproveBillTest, AFailingLineLeavesTheBillAndTheStockAsTheyWere)
{
    CostPriceMethod = 3; // the first line changes the cost before the second one fails
    addProduct("A", 6, 10);
    addProduct("C", 6, 10);
    addPurchaseBill("B1");
    // On its own this line would bring A to 15 pieces at (60 + 20) / 15 = 5.33. Finding 10 at 6
    // afterwards proves that a posting already made was taken back.
    addPurchaseLine("B1", 1, "A", 5, 20);
    addPurchaseLine("B1", 2, "GONE", 5, 20); // the product was deleted after saving
    addPurchaseLine("B1", 3, "C", 5, 20);

    EXPECT_FALSE(ApproveBill(TBillFamily::Purchase, "B1", true, 2, "四舍五入"));
    // The refusal is told in a single box naming the product of the failing line, and the call
    // returns false instead of raising.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "产品编号：GONE\r\n产品名称：品GONE\r\n修改该产品数据库时发生错误");
    EXPECT_EQ(stock("A"), 10);
    EXPECT_EQ(cost("A"), 6);
    EXPECT_EQ(stock("C"), 10);
    EXPECT_EQ(status("QX_STOCK_MASTER_TABLE", "B1"), "未审核");
    // An open transaction would keep the half-posted lines visible on this connection and get in
    // the way of the next approval.
    EXPECT_FALSE(db.inTransaction());

    // Mended, the bill goes through.
    addProduct("GONE", 1, 0);
    ASSERT_TRUE(ApproveBill(TBillFamily::Purchase, "B1", true, 2, "四舍五入"));
    // A stands at 15 and not 20, so nothing of the first attempt was left behind.
    EXPECT_EQ(stock("A"), 15);
    EXPECT_EQ(stock("GONE"), 5);
    EXPECT_EQ(stock("C"), 15);
}

TEST_F(ApproveBillTest, AReturnPostsItsNegativeLine)
{
    addProduct("A", 6, 10);
    addPurchaseBill("B1");
    // Quantity and amount are both negative, so the unit cost stays positive: −58.50 / −5 = 11.70.
    addPurchaseLine("B1", 1, "A", -5, -58.50);
    CostPriceMethod = 3;
    ASSERT_TRUE(ApproveBill(TBillFamily::Purchase, "B1", true, 2, "四舍五入"));
    EXPECT_EQ(stock("A"), 5);
    // (−5 · 11.70 + 6 · 10) / 5 = 0.3: the unit cost handed on is 11.70.
    EXPECT_DOUBLE_EQ(cost("A"), 0.3);
}

TEST_F(ApproveBillTest, LineMovementOfEachFamily)
{
    // The movement is built from the line alone; no bill or product is stored for this test.
    TBillLine line;
    line.productId = "A";
    line.quantity = -5;
    line.taxMoney = -58.5;
    line.secondQuantity = 2;
    TStockMovement m = BillLineMovement(TBillFamily::Purchase, "B1", "2024-03-05", line, false, 2,
                                        "四舍五入", 3);
    // The unit cost is amount by quantity, written with the asked number of decimals, hence
    // "11.70". Quantity and amount keep their own digits, hence "-58.5".
    EXPECT_EQ(m.purchaseIn.unitCost, "11.70");
    EXPECT_EQ(m.purchaseIn.quantity, "-5");
    EXPECT_EQ(m.purchaseIn.amount, "-58.5");
    EXPECT_EQ(m.purchaseIn.secondQuantity, "2");
    // Only the group of the bill's family is filled; the others must stay "0", or the line would
    // move stock twice.
    EXPECT_EQ(m.saleOut.quantity, "0");
    EXPECT_FALSE(m.approve);
    EXPECT_EQ(m.lineNumber, 3);
    EXPECT_TRUE(m.purchaseKind);

    // The amount is still −58.5 here, so a unit cost of "0" shows that the division by a zero
    // quantity is avoided.
    line.quantity = 0;
    m = BillLineMovement(TBillFamily::Sale, "B1", "2024-03-05", line, true, 2, "四舍五入", 1);
    EXPECT_EQ(m.saleOut.unitCost, "0"); // quantity 0
    EXPECT_EQ(m.purchaseIn.quantity, "0");
    EXPECT_FALSE(m.purchaseKind);

    line.quantity = 4;
    // With the taxed amount at 0 the untaxed one takes over: 10 / 4 = 2.50 going in, and 9 / 3 =
    // 3.00 going out. An in/out line fills both groups of the same movement.
    line.taxMoney = 0;
    line.money = 10;
    line.outQuantity = 3;
    line.outMoney = 9;
    m = BillLineMovement(TBillFamily::InOut, "B1", "2024-03-05", line, true, 2, "四舍五入", 1);
    EXPECT_EQ(m.otherIn.unitCost, "2.50");
    EXPECT_EQ(m.otherIn.amount, "10");
    EXPECT_EQ(m.otherOut.quantity, "3");
    EXPECT_EQ(m.otherOut.unitCost, "3.00");
    EXPECT_TRUE(m.purchaseKind);
}

// An approval posts each line exactly as posting the texts of its BillLineMovement would:
// the same cost, stock and second stock to the last bit, on approval and on withdrawal. The
// lines hold what the text form changes or rounds: more than 15 significant digits, whole
// numbers from 1e15 on, unit costs between the rules' steps, returns, a zero quantity.
TEST_F(ApproveBillTest, ApprovalPostsWhatTheLineTextsPost)
{
    // The first four numbers are the line's own quantity and amounts, or the incoming side of an
    // in/out line. The out numbers are used by the in/out family only.
    struct Case
    {
        const char *what;
        double quantity, taxMoney, money, second;
        double outQuantity, outTaxMoney, outMoney, outSecond;
        int priceDecimals;
        const char *rule;
        const char *unit;
    };
    // Some traces: 0.1 + 0.2 is stored as 0.30000000000000004 and becomes 0.3 at 15 digits; 1e15 +
    // 2 has 16 digits and loses its last one; 9.872 / 8 = 1.234 lies between 1.23 and 1.24, so the
    // rule has to decide; 16.0028 / 8 = 2.00035 does the same at four decimals.
    const Case cases[] = {
        {"a third", 3, 10, 0, 0, 0, 0, 0, 0, 2, "四舍五入", "公斤"},
        {"17 digits", 0.1 + 0.2, 1.0 / 3, 0, 0.7 - 0.6, 1.1 + 2.2, 0, 3.3, 1e-5 / 3, 2,
         "四舍五入", "公斤"},
        {"whole cost under a rule", 7, 35, 0, 2, 5, 0, 20, 1, 2, "五舍六入", "公斤"},
        {"return, no decimals", -4, -10, 0, -1.5, 0, 0, 0, 0, 0, "一舍二入", "个"},
        {"from 1e15", 1e15 + 2, 3e15 + 6, 0, 1e15 + 1, 2e15 + 2, 0, 4e15, 0, 2, "四舍五入",
         "公斤"},
        {"before tax, four decimals", 8, 0, 16.0028, 0.07, 3, 6.00105, 0, 0, 4, "三舍四入",
         "公斤"},
        {"between the rule's steps", 8, 9.872, 0, 0, 2, 0, 2.468, 0, 2, "三舍四入", "公斤"},
        {"quantity 0", 0, 5, 0, 0.25, 0, 7, 0, 0, 2, "二舍三入", "公斤"},
        {"whole stock rounding", 2.675, 13.375, 0, 0, 0.5, 1, 0, 0, 2, "四舍五入", "个"},
    };
    struct Family
    {
        TBillFamily family;
        const char *master;
        const char *lineSql;
    };
    // The three statements share the names from :R to :S, so one parameter list serves them all.
    // Only the in/out statement also names :OQ, :OT, :OM and :OS.
    const Family families[] = {
        {TBillFamily::Purchase, "QX_STOCK_MASTER_TABLE",
         "INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
         "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, DETAIL_STOCK_NUMBER, "
         "DETAIL_STTAX_SHOULD_MONEY, DETAIL_STOCK_SHOULD_MONEY, DETAIL_STOCK_NUMBER_NEW) "
         "VALUES (:R, 1, :ID, :NAME, '', :UNIT, :Q, :T, :M, :S)"},
        {TBillFamily::Sale, "QX_SELL_MASTER_TABLE",
         "INSERT INTO QX_SELL_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
         "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, DETAIL_SELL_NUMBER, "
         "DETAIL_STAX_SHOULD_MONEY, DETAIL_SELL_SHOULD_MONEY, DETAIL_SELL_NUMBER_NEW) "
         "VALUES (:R, 1, :ID, :NAME, '', :UNIT, :Q, :T, :M, :S)"},
        {TBillFamily::InOut, "QX_ENDPRODUCT_MASTER_TABLE",
         "INSERT INTO QX_ENDPRODUCT_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
         "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, "
         "DETAIL_INTO_NUMBER, DETAIL_I_TAX_SHOULD_MONEY, DETAIL_INTO_MONEY, "
         "DETAIL_INTO_NUMBER_NEW, DETAIL_OUT_NUMBER, DETAIL_O_TAX_SHOULD_MONEY, "
         "DETAIL_OUT_MONEY, DETAIL_OUT_NUMBER_NEW) "
         "VALUES (:R, 1, :ID, :NAME, '', :UNIT, :Q, :T, :M, :S, :OQ, :OT, :OM, :OS)"},
    };
    // SQLite then does not wait for the disk at each commit, which matters with so many small
    // transactions. Only durability after a power loss is given up, and a test database does not
    // need it.
    ASSERT_EQ(sqlite3_exec(db.handle(), "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr),
              SQLITE_OK);
    int bill = 0;
    // Two methods, three families and nine cases make 54 bills.
    for (const int method : {1, 3}) {
        CostPriceMethod = method;
        for (const Family &f : families) {
            for (const Case &c : cases) {
                // The running number gives every bill its own pair of products, such as E1X and
                // E1Y. Both start from the same cost and stocks, so any later difference comes
                // from the way of posting.
                const QString record = QString("E%1").arg(++bill);
                const QString viaBill = record + "X", viaTexts = record + "Y";
                for (const QString &id : {viaBill, viaTexts})
                    addProduct(id, 2.345, 10.01, 0.5, c.unit);
                db.exec(QString("INSERT INTO %1 (BILL_RECORD_ID, BILL_ID, BILL_DATE, STATUS) "
                                "VALUES (:R, :R, '2024-03-05', '未审核')").arg(f.master),
                        {{"R", record}});
                db::Params values = {{"R", record},       {"ID", viaBill},
                                     {"NAME", "品" + viaBill}, {"UNIT", c.unit},
                                     {"Q", c.quantity},   {"T", c.taxMoney},
                                     {"M", c.money},      {"S", c.second}};
                // Added only here because the other two statements have no such placeholders.
                if (f.family == TBillFamily::InOut)
                    values += {{"OQ", c.outQuantity}, {"OT", c.outTaxMoney},
                               {"OM", c.outMoney}, {"OS", c.outSecond}};
                db.exec(f.lineSql, values);

                TBillLine line;
                // The line carries the very doubles bound above. SQLite keeps a REAL as an 8-byte
                // double, so the bill reads back the same bits and both ways start from equal
                // input.
                line.productId = viaTexts;
                line.productName = "品" + viaTexts;
                line.productUnit = c.unit;
                line.quantity = c.quantity;
                line.taxMoney = c.taxMoney;
                line.money = c.money;
                line.secondQuantity = c.second;
                if (f.family == TBillFamily::InOut) {
                    line.outQuantity = c.outQuantity;
                    line.outTaxMoney = c.outTaxMoney;
                    line.outMoney = c.outMoney;
                    line.outSecondQuantity = c.outSecond;
                }
                // Approval has to come first: a withdrawal needs an approved bill, and it starts
                // from the rounded cost and stock that the approval left on each product.
                for (const bool approve : {true, false}) {
                    const std::string where = std::string(c.what) + ", family "
                        + std::to_string(int(f.family)) + ", method " + std::to_string(method)
                        + (approve ? ", approval" : ", withdrawal");
                    ASSERT_TRUE(ApproveBill(f.family, record, approve, c.priceDecimals, c.rule))
                        << where;
                    // ApproveBill opens its own transaction and writes the status; the text
                    // movement touches only the product and goes through post(). The last argument
                    // matches the detail number 1 in the INSERTs.
                    ASSERT_TRUE(post(BillLineMovement(f.family, record, "2024-03-05", line,
                                                      approve, c.priceDecimals, c.rule, 1)))
                        << where;
                    // EXPECT_EQ compares doubles exactly. A tolerance would hide the last-bit
                    // differences this test looks for.
                    EXPECT_EQ(cost(viaBill), cost(viaTexts)) << where;
                    EXPECT_EQ(stock(viaBill), stock(viaTexts)) << where;
                    EXPECT_EQ(second(viaBill), second(viaTexts)) << where;
                }
            }
        }
    }
    EXPECT_EQ(boxes.count(), 0);
}

// Each line's quantity is rounded by its own unit's decimals, also where the units of
// consecutive lines change and come back.
TEST_F(ApproveBillTest, LinesOfDifferentUnitsRoundByTheirOwnDecimals)
{
    addProduct("W", 1, 10, 0, "个");
    addProduct("K", 1, 10, 0, "公斤");
    addPurchaseBill("B1");
    // The units alternate so that decimals kept from the line before would show: rounded like 个,
    // the two K lines would count 2 and 0 and end at 12 instead of 12.65.
    const struct
    {
        const char *id, *unit;
        double quantity;
    } lines[] = {{"W", "个", 2.4}, {"K", "公斤", 2.4}, {"W", "个", 1.6}, {"K", "公斤", 0.25}};
    int l = 0;
    // Amount and quantity are bound to the same value, so each unit cost is 1, the cost both
    // products already have.
    for (const auto &line : lines)
        db.exec("INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
                "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, "
                "DETAIL_STOCK_NUMBER, DETAIL_STTAX_SHOULD_MONEY) "
                "VALUES ('B1', :L, :ID, :NAME, '', :UNIT, :Q, :Q)",
                {{"L", ++l}, {"ID", line.id}, {"NAME", QString("品") + line.id},
                 {"UNIT", line.unit}, {"Q", line.quantity}});

    ASSERT_TRUE(ApproveBill(TBillFamily::Purchase, "B1", true, 2, "四舍五入"));
    EXPECT_EQ(stock("W"), 14); // 2 + 2
    EXPECT_EQ(stock("K"), 12.65);
    // The withdrawal must round each line as the approval did, or the stock would not return to
    // exactly 10.
    ASSERT_TRUE(ApproveBill(TBillFamily::Purchase, "B1", false, 2, "四舍五入"));
    EXPECT_EQ(stock("W"), 10);
    EXPECT_EQ(stock("K"), 10);
}

TEST_F(ApproveBillTest, SaleAndInOutBills)
{
    addProduct("A", 6, 10);
    db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_DATE, STATUS) "
            "VALUES ('S1', 'S1', '2024-03-05', '未审核')");
    db.exec("INSERT INTO QX_SELL_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
            "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, DETAIL_SELL_NUMBER, "
            "DETAIL_STAX_SHOULD_MONEY) VALUES ('S1', 1, 'A', '品A', '', '公斤', 4, 40)");
    db.exec("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_DATE, STATUS) "
            "VALUES ('I1', 'I1', '2024-03-05', '未审核')");
    // This line carries no amounts at all, only 7 in, 2 out and 1 in the second unit.
    db.exec("INSERT INTO QX_ENDPRODUCT_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
            "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, "
            "DETAIL_INTO_NUMBER, DETAIL_OUT_NUMBER, DETAIL_INTO_NUMBER_NEW) "
            "VALUES ('I1', 1, 'A', '品A', '', '公斤', 7, 2, 1)");
    CostPriceMethod = 3;

    // The bills share product A, so the order fixes the figures: 10 − 4 = 6 after the sale, then 6
    // + 7 − 2 = 11.
    ASSERT_TRUE(ApproveBill(TBillFamily::Sale, "S1", true, 2, "四舍五入"));
    EXPECT_EQ(stock("A"), 6);
    ASSERT_TRUE(ApproveBill(TBillFamily::InOut, "I1", true, 2, "四舍五入"));
    EXPECT_EQ(stock("A"), 11);
    EXPECT_EQ(second("A"), 1);
    // Goods coming in without an amount must not thin out the cost: averaging 7 pieces at 0 with 6
    // pieces at 6 would give 36 / 13, about 2.77.
    EXPECT_EQ(cost("A"), 6);
    EXPECT_EQ(status("QX_SELL_MASTER_TABLE", "S1"), "已审核");
    EXPECT_EQ(status("QX_ENDPRODUCT_MASTER_TABLE", "I1"), "已审核");
}

TEST_F(ApproveBillTest, ABillInTheAskedStatusIsLeftAlone)
{
    addProduct("A", 6, 10);
    addPurchaseBill("B1");
    addPurchaseLine("B1", 1, "A", 5, 20);
    ASSERT_TRUE(ApproveBill(TBillFamily::Purchase, "B1", true, 2, ""));
    // Asking for the status the bill already has counts as success but posts nothing, so the stock
    // stays at 15 instead of rising to 20.
    ASSERT_TRUE(ApproveBill(TBillFamily::Purchase, "B1", true, 2, ""));
    EXPECT_EQ(stock("A"), 15);
    ASSERT_TRUE(ApproveBill(TBillFamily::Purchase, "B1", false, 2, ""));
    // Likewise the second withdrawal leaves 10; taking the line back twice would give 5.
    ASSERT_TRUE(ApproveBill(TBillFamily::Purchase, "B1", false, 2, ""));
    EXPECT_EQ(stock("A"), 10);
}

// Only an approved bill has posted lines to take back: withdrawing a bill of any other status
// (a blank one among them) changes nothing, while approving it posts its lines.
TEST_F(ApproveBillTest, OnlyAnApprovedBillIsWithdrawn)
{
    addProduct("A", 6, 10);
    addPurchaseBill("B1");
    addPurchaseLine("B1", 1, "A", 5, 20);
    db.exec("UPDATE QX_STOCK_MASTER_TABLE SET STATUS = ''");
    // The call still returns true: having nothing to take back is no failure. Neither status nor
    // verifier is written.
    ASSERT_TRUE(ApproveBill(TBillFamily::Purchase, "B1", false, 2, ""));
    EXPECT_EQ(stock("A"), 10);
    EXPECT_EQ(status("QX_STOCK_MASTER_TABLE", "B1"), "");
    EXPECT_EQ(db.value("SELECT VERIFY_NAME FROM QX_STOCK_MASTER_TABLE").toString(), "");

    // A blank status does not block an approval, and from then on the bill can be withdrawn like
    // any other.
    ASSERT_TRUE(ApproveBill(TBillFamily::Purchase, "B1", true, 2, ""));
    EXPECT_EQ(stock("A"), 15);
    EXPECT_EQ(status("QX_STOCK_MASTER_TABLE", "B1"), "已审核");
    ASSERT_TRUE(ApproveBill(TBillFamily::Purchase, "B1", false, 2, ""));
    EXPECT_EQ(stock("A"), 10);
    EXPECT_EQ(status("QX_STOCK_MASTER_TABLE", "B1"), "未审核");
}

TEST_F(ApproveBillTest, ABillWithoutLinesOnlyGetsItsStatus)
{
    addPurchaseBill("B1");
    // An empty bill is no error; the call succeeds and the status changes.
    ASSERT_TRUE(ApproveBill(TBillFamily::Purchase, "B1", true, 2, ""));
    EXPECT_EQ(status("QX_STOCK_MASTER_TABLE", "B1"), "已审核");
}

TEST_F(ApproveBillTest, TheStepBeforeTheLinesIsPartOfTheTransaction)
{
    addProduct("A", 6, 10);
    db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_INTEGRAL) VALUES ('C1', 100)");
    db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_DATE, STATUS) "
            "VALUES ('S1', 'S1', '2024-03-05', '未审核')");
    // The product GONE does not exist, so the line fails after the extra step has already run.
    db.exec("INSERT INTO QX_SELL_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
            "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, DETAIL_SELL_NUMBER) "
            "VALUES ('S1', 1, 'GONE', '', '', 4)");
    // The step writes through the test's own connection, which puts its UPDATE inside the
    // transaction that ApproveBill holds.
    const auto movePoints = [&] {
        db.exec("UPDATE QX_CLIENT_TABLE SET CLIENT_INTEGRAL = CLIENT_INTEGRAL + 12");
        return true;
    };
    // The points were raised to 112 and then rolled back with the failed line, hence 100.
    EXPECT_FALSE(ApproveBill(TBillFamily::Sale, "S1", true, 2, "", movePoints));
    EXPECT_EQ(db.value("SELECT CLIENT_INTEGRAL FROM QX_CLIENT_TABLE").toDouble(), 100);

    db.exec("UPDATE QX_SELL_DETAIL_TABLE SET ENDPRODUCT_ID = 'A', ENDPRODUCT_NAME = '品A'");
    // A step that returns false stops the approval: the line is valid by now, yet the stock stays
    // at 10.
    EXPECT_FALSE(ApproveBill(TBillFamily::Sale, "S1", true, 2, "", [] { return false; }));
    EXPECT_EQ(stock("A"), 10);
    ASSERT_TRUE(ApproveBill(TBillFamily::Sale, "S1", true, 2, "", movePoints));
    // The 12 points are added once, from the single call that succeeded; points left by the first
    // attempt would make it 124.
    EXPECT_EQ(db.value("SELECT CLIENT_INTEGRAL FROM QX_CLIENT_TABLE").toDouble(), 112);
    EXPECT_EQ(stock("A"), 6);
}

TEST_F(ApproveBillTest, AMissingHeaderRaisesAndPostsNothing)
{
    addProduct("A", 6, 10);
    addPurchaseLine("NOHEAD", 1, "A", 5, 20);
    // A detail row without a header raises an exception, unlike a failing line, which returns
    // false. The result is cast away because only the exception counts.
    EXPECT_THROW((void)ApproveBill(TBillFamily::Purchase, "NOHEAD", true, 2, ""), EDBEngineError);
    EXPECT_EQ(stock("A"), 10);
    // The exception must not leave the transaction open either.
    EXPECT_FALSE(db.inTransaction());
}

// Random approvals and withdrawals of bills of the three families, with failures injected in
// the middle of some of them: the stock in both units always equals, to the last bit, the
// initial stock plus the lines of the bills that are approved (quantities in hundredths, so
// that binary noise left by a posting would show).
TEST_F(ApproveBillTest, RandomApprovalsKeepStockEqualToTheApprovedLines)
{
    sqlite3 *h = db.handle();
    ASSERT_EQ(sqlite3_exec(h, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr), SQLITE_OK);
    // A failure on the n-th product update of the next approval (0: none).
    ASSERT_EQ(sqlite3_exec(h,
                           "CREATE TABLE INJECT_TABLE (COUNTDOWN INTEGER);"
                           "INSERT INTO INJECT_TABLE VALUES (0);"
                           "CREATE TRIGGER INJECT_FAIL BEFORE UPDATE ON BOM_ENDPRODUCT_TABLE "
                           "WHEN (SELECT COUNTDOWN FROM INJECT_TABLE) = 1 "
                           "BEGIN SELECT RAISE(ABORT, 'injected'); END;"
                           "CREATE TRIGGER INJECT_COUNT AFTER UPDATE ON BOM_ENDPRODUCT_TABLE "
                           "WHEN (SELECT COUNTDOWN FROM INJECT_TABLE) > 1 "
                           "BEGIN UPDATE INJECT_TABLE SET COUNTDOWN = COUNTDOWN - 1; END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    CostPriceMethod = 3;
    // The fixed seed makes a failing step number repeatable. Taking remainders of the raw output
    // avoids the standard distributions, whose results differ between libraries.
    std::mt19937 random(20240229);
    const QStringList products = {"P1", "P2", "P3", "P4"};
    // Stocks and movements in hundredths of the unit.
    std::map<QString, long long> initial, initialSecond;
    // P2, for instance, starts at 11037 hundredths, which is 110.37. The model adds up whole
    // numbers and divides only at the end, so it gathers no binary noise of its own.
    for (int i = 0; i < products.size(); ++i) {
        initial[products[i]] = 10000 + 1037 * i;
        initialSecond[products[i]] = 110 + 7 * i;
        addProduct(products[i], 5 + i, initial[products[i]] / 100.0,
                   initialSecond[products[i]] / 100.0);
    }

    // The model of one bill. The net maps hold what an approval adds to each product, negative for
    // goods going out, and approved must mirror the status stored in the header.
    struct Bill
    {
        TBillFamily family;
        QString record;
        std::map<QString, long long> net, netSecond; // net movement per product
        bool approved = false;
        bool broken = false; // holds a line of a product that does not exist
    };
    std::vector<Bill> bills;
    // Gives 1 to 100 · max: hundredths(20) lies between 0.01 and 20.00 and is not zero.
    const auto hundredths = [&](int max) { return 1 + (long long)(random() % (100 * max)); };
    for (int b = 0; b < 40; ++b) {
        Bill bill;
        bill.family = TBillFamily(b % 3);
        bill.record = QString("R%1").arg(b);
        const char *master = bill.family == TBillFamily::Purchase ? "QX_STOCK_MASTER_TABLE"
                           : bill.family == TBillFamily::Sale     ? "QX_SELL_MASTER_TABLE"
                                                                  : "QX_ENDPRODUCT_MASTER_TABLE";
        db.exec(QString("INSERT INTO %1 (BILL_RECORD_ID, BILL_ID, BILL_DATE, STATUS) "
                        "VALUES (:R, :R, '2024-03-05', '未审核')").arg(master),
                {{"R", bill.record}});
        const int lineCount = 1 + int(random() % 6);
        // Holds for b = 3, 10, 17, 24, 31 and 38, which spreads the broken bills over all three
        // families.
        bill.broken = b % 7 == 3;
        for (int l = 1; l <= lineCount; ++l) {
            QString id = products[int(random() % products.size())];
            if (bill.broken && l == (lineCount + 1) / 2)
                id = "MISSING";
            const long long qty = (random() % 5 == 0 ? -1 : 1) * hundredths(20); // some returns
            // Runs from −1.49 to 3.50, so the second unit moves in both directions whatever the
            // sign of the first.
            const long long secondQty = hundredths(5) - 150;
            const long long outQty = hundredths(10);
            // The price is a whole number from 1 to 9, and the amount takes the sign of the
            // quantity, as a return requires.
            const double money = qty / 100.0 * (1 + int(random() % 9));
            // "O" has to stay last: the purchase and sale statements do not name it and take only
            // the first seven entries.
            const db::Params p = {{"R", bill.record}, {"L", l}, {"ID", id}, {"NAME", "品" + id},
                                  {"Q", qty / 100.0}, {"M", money}, {"S", secondQty / 100.0},
                                  {"O", outQty / 100.0}};
            switch (bill.family) {
            case TBillFamily::Purchase:
                db.exec("INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
                        "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, "
                        "DETAIL_STOCK_NUMBER, DETAIL_STTAX_SHOULD_MONEY, DETAIL_STOCK_NUMBER_NEW) "
                        "VALUES (:R, :L, :ID, :NAME, '', '公斤', :Q, :M, :S)", p.mid(0, 7));
                bill.net[id] += qty;
                bill.netSecond[id] += secondQty;
                break;
            case TBillFamily::Sale:
                db.exec("INSERT INTO QX_SELL_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
                        "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, "
                        "DETAIL_SELL_NUMBER, DETAIL_STAX_SHOULD_MONEY, DETAIL_SELL_NUMBER_NEW) "
                        "VALUES (:R, :L, :ID, :NAME, '', '公斤', :Q, :M, :S)", p.mid(0, 7));
                // A sale takes goods out, so its net is the negated quantity; a returned line adds
                // to the stock.
                bill.net[id] -= qty;
                bill.netSecond[id] -= secondQty;
                break;
            case TBillFamily::InOut:
                db.exec("INSERT INTO QX_ENDPRODUCT_DETAIL_TABLE (BILL_RECORD_ID, "
                        "DETAIL_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, "
                        "ENDPRODUCT_UNIT, DETAIL_INTO_NUMBER, DETAIL_INTO_MONEY, "
                        "DETAIL_INTO_NUMBER_NEW, DETAIL_OUT_NUMBER) "
                        "VALUES (:R, :L, :ID, :NAME, '', '公斤', :Q, :M, :S, :O)", p);
                // The row sets no second quantity for the outgoing side, so only the incoming one
                // counts.
                bill.net[id] += qty - outQty;
                bill.netSecond[id] += secondQty;
                break;
            }
        }
        bills.push_back(std::move(bill));
    }

    int approvals = 0, failures = 0;
    for (int step = 0; step < 3000; ++step) {
        Bill &bill = bills[random() % bills.size()];
        // About every fourth step gets a failure on update 1 to 4. A bill with fewer updates than
        // that goes through in spite of it.
        const int injectAt = random() % 4 == 0 ? 1 + int(random() % 4) : 0;
        // Set in every step, zero included, because a countdown that was not used up would strike
        // a later approval.
        db.exec("UPDATE INJECT_TABLE SET COUNTDOWN = :N", {{"N", injectAt}});
        // Each step asks for the opposite of the current status, so approvals and withdrawals of a
        // bill alternate, and a failed request can be repeated when the bill is drawn again.
        const bool ok = ApproveBill(bill.family, bill.record, !bill.approved, 2, "四舍五入");
        // The model changes only on success; after a failure the checks below expect the old
        // status and the old stock.
        if (ok)
            bill.approved = !bill.approved;
        ++(ok ? approvals : failures);
        ASSERT_FALSE(ok && bill.broken) << step; // its missing product always stops it
        ASSERT_FALSE(db.inTransaction());
        const char *master = bill.family == TBillFamily::Purchase ? "QX_STOCK_MASTER_TABLE"
                           : bill.family == TBillFamily::Sale     ? "QX_SELL_MASTER_TABLE"
                                                                  : "QX_ENDPRODUCT_MASTER_TABLE";
        ASSERT_EQ(status(master, bill.record), bill.approved ? "已审核" : "未审核") << step;

        // The expected stock is summed anew from the approved bills in each step, so the result
        // does not depend on the order in which they were approved or withdrawn.
        std::map<QString, long long> expected = initial, expectedSecond = initialSecond;
        for (const Bill &b : bills) {
            if (b.approved) {
                for (const auto &[id, net] : b.net)
                    expected[id] += net;
                for (const auto &[id, net] : b.netSecond)
                    expectedSecond[id] += net;
            }
        }
        for (const QString &id : products) {
            // The comparison is exact: a stock of 110.37 must be the double nearest to 110.37.
            // ASSERT ends the run at the first difference, since the following steps would build
            // on it.
            ASSERT_EQ(stock(id), expected[id] / 100.0) << "step " << step << " " << id.toStdString();
            ASSERT_EQ(second(id), expectedSecond[id] / 100.0) << "step " << step << " " << id.toStdString();
        }
    }
    // Withdrawals count as approvals here. The two floors make sure that the run really exercised
    // both outcomes; a run in which every call failed would otherwise match its unchanged model.
    EXPECT_GT(approvals, 1000);
    EXPECT_GT(failures, 300);
    for (const Bill &b : bills)
        EXPECT_FALSE(b.broken && b.approved);
}

} // namespace
