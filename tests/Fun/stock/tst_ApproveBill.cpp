#include "StockWorld.h"

#include "platform/db/EngineError.h"

#include <sqlite3.h>

#include <map>
#include <random>

namespace {

class ApproveBillTest : public StockTest
{
protected:
    void addPurchaseBill(const QString &record, const QString &date = "2024-03-05")
    {
        db.exec("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_DATE, STATUS) "
                "VALUES (:R, :R, :D, '未审核')", {{"R", record}, {"D", date}});
    }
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
    EXPECT_EQ(db.value("SELECT VERIFY_NAME FROM QX_STOCK_MASTER_TABLE").toString(), "张三");
    EXPECT_EQ(db.value("SELECT VERIFY_DATE FROM QX_STOCK_MASTER_TABLE").toString(), "2024-03-05");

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
    addPurchaseLine("B1", 1, "A", 5, 20);
    addPurchaseLine("B1", 2, "GONE", 5, 20); // the product was deleted after saving
    addPurchaseLine("B1", 3, "C", 5, 20);

    EXPECT_FALSE(ApproveBill(TBillFamily::Purchase, "B1", true, 2, "四舍五入"));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "产品编号：GONE\r\n产品名称：品GONE\r\n修改该产品数据库时发生错误");
    EXPECT_EQ(stock("A"), 10);
    EXPECT_EQ(cost("A"), 6);
    EXPECT_EQ(stock("C"), 10);
    EXPECT_EQ(status("QX_STOCK_MASTER_TABLE", "B1"), "未审核");
    EXPECT_FALSE(db.inTransaction());

    // Mended, the bill goes through.
    addProduct("GONE", 1, 0);
    ASSERT_TRUE(ApproveBill(TBillFamily::Purchase, "B1", true, 2, "四舍五入"));
    EXPECT_EQ(stock("A"), 15);
    EXPECT_EQ(stock("GONE"), 5);
    EXPECT_EQ(stock("C"), 15);
}

TEST_F(ApproveBillTest, AReturnPostsItsNegativeLine)
{
    addProduct("A", 6, 10);
    addPurchaseBill("B1");
    addPurchaseLine("B1", 1, "A", -5, -58.50);
    CostPriceMethod = 3;
    ASSERT_TRUE(ApproveBill(TBillFamily::Purchase, "B1", true, 2, "四舍五入"));
    EXPECT_EQ(stock("A"), 5);
    // (−5 · 11.70 + 6 · 10) / 5 = 0.3: the unit cost handed on is 11.70.
    EXPECT_DOUBLE_EQ(cost("A"), 0.3);
}

TEST_F(ApproveBillTest, LineMovementOfEachFamily)
{
    TBillLine line;
    line.productId = "A";
    line.quantity = -5;
    line.taxMoney = -58.5;
    line.secondQuantity = 2;
    TStockMovement m = BillLineMovement(TBillFamily::Purchase, "B1", "2024-03-05", line, false, 2,
                                        "四舍五入", 3);
    EXPECT_EQ(m.purchaseIn.unitCost, "11.70");
    EXPECT_EQ(m.purchaseIn.quantity, "-5");
    EXPECT_EQ(m.purchaseIn.amount, "-58.5");
    EXPECT_EQ(m.purchaseIn.secondQuantity, "2");
    EXPECT_EQ(m.saleOut.quantity, "0");
    EXPECT_FALSE(m.approve);
    EXPECT_EQ(m.lineNumber, 3);
    EXPECT_TRUE(m.purchaseKind);

    line.quantity = 0;
    m = BillLineMovement(TBillFamily::Sale, "B1", "2024-03-05", line, true, 2, "四舍五入", 1);
    EXPECT_EQ(m.saleOut.unitCost, "0"); // quantity 0
    EXPECT_EQ(m.purchaseIn.quantity, "0");
    EXPECT_FALSE(m.purchaseKind);

    line.quantity = 4;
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
    db.exec("INSERT INTO QX_ENDPRODUCT_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
            "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, "
            "DETAIL_INTO_NUMBER, DETAIL_OUT_NUMBER, DETAIL_INTO_NUMBER_NEW) "
            "VALUES ('I1', 1, 'A', '品A', '', '公斤', 7, 2, 1)");
    CostPriceMethod = 3;

    ASSERT_TRUE(ApproveBill(TBillFamily::Sale, "S1", true, 2, "四舍五入"));
    EXPECT_EQ(stock("A"), 6);
    ASSERT_TRUE(ApproveBill(TBillFamily::InOut, "I1", true, 2, "四舍五入"));
    EXPECT_EQ(stock("A"), 11);
    EXPECT_EQ(second("A"), 1);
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
    ASSERT_TRUE(ApproveBill(TBillFamily::Purchase, "B1", true, 2, ""));
    EXPECT_EQ(stock("A"), 15);
    ASSERT_TRUE(ApproveBill(TBillFamily::Purchase, "B1", false, 2, ""));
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
    ASSERT_TRUE(ApproveBill(TBillFamily::Purchase, "B1", false, 2, ""));
    EXPECT_EQ(stock("A"), 10);
    EXPECT_EQ(status("QX_STOCK_MASTER_TABLE", "B1"), "");
    EXPECT_EQ(db.value("SELECT VERIFY_NAME FROM QX_STOCK_MASTER_TABLE").toString(), "");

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
    ASSERT_TRUE(ApproveBill(TBillFamily::Purchase, "B1", true, 2, ""));
    EXPECT_EQ(status("QX_STOCK_MASTER_TABLE", "B1"), "已审核");
}

TEST_F(ApproveBillTest, TheStepBeforeTheLinesIsPartOfTheTransaction)
{
    addProduct("A", 6, 10);
    db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_INTEGRAL) VALUES ('C1', 100)");
    db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_DATE, STATUS) "
            "VALUES ('S1', 'S1', '2024-03-05', '未审核')");
    db.exec("INSERT INTO QX_SELL_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
            "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, DETAIL_SELL_NUMBER) "
            "VALUES ('S1', 1, 'GONE', '', '', 4)");
    const auto movePoints = [&] {
        db.exec("UPDATE QX_CLIENT_TABLE SET CLIENT_INTEGRAL = CLIENT_INTEGRAL + 12");
        return true;
    };
    EXPECT_FALSE(ApproveBill(TBillFamily::Sale, "S1", true, 2, "", movePoints));
    EXPECT_EQ(db.value("SELECT CLIENT_INTEGRAL FROM QX_CLIENT_TABLE").toDouble(), 100);

    db.exec("UPDATE QX_SELL_DETAIL_TABLE SET ENDPRODUCT_ID = 'A', ENDPRODUCT_NAME = '品A'");
    EXPECT_FALSE(ApproveBill(TBillFamily::Sale, "S1", true, 2, "", [] { return false; }));
    EXPECT_EQ(stock("A"), 10);
    ASSERT_TRUE(ApproveBill(TBillFamily::Sale, "S1", true, 2, "", movePoints));
    EXPECT_EQ(db.value("SELECT CLIENT_INTEGRAL FROM QX_CLIENT_TABLE").toDouble(), 112);
    EXPECT_EQ(stock("A"), 6);
}

TEST_F(ApproveBillTest, AMissingHeaderRaisesAndPostsNothing)
{
    addProduct("A", 6, 10);
    addPurchaseLine("NOHEAD", 1, "A", 5, 20);
    EXPECT_THROW((void)ApproveBill(TBillFamily::Purchase, "NOHEAD", true, 2, ""), EDBEngineError);
    EXPECT_EQ(stock("A"), 10);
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
    std::mt19937 random(20240229);
    const QStringList products = {"P1", "P2", "P3", "P4"};
    // Stocks and movements in hundredths of the unit.
    std::map<QString, long long> initial, initialSecond;
    for (int i = 0; i < products.size(); ++i) {
        initial[products[i]] = 10000 + 1037 * i;
        initialSecond[products[i]] = 110 + 7 * i;
        addProduct(products[i], 5 + i, initial[products[i]] / 100.0,
                   initialSecond[products[i]] / 100.0);
    }

    struct Bill
    {
        TBillFamily family;
        QString record;
        std::map<QString, long long> net, netSecond; // net movement per product
        bool approved = false;
        bool broken = false; // holds a line of a product that does not exist
    };
    std::vector<Bill> bills;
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
        bill.broken = b % 7 == 3;
        for (int l = 1; l <= lineCount; ++l) {
            QString id = products[int(random() % products.size())];
            if (bill.broken && l == (lineCount + 1) / 2)
                id = "MISSING";
            const long long qty = (random() % 5 == 0 ? -1 : 1) * hundredths(20); // some returns
            const long long secondQty = hundredths(5) - 150;
            const long long outQty = hundredths(10);
            const double money = qty / 100.0 * (1 + int(random() % 9));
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
                bill.net[id] -= qty;
                bill.netSecond[id] -= secondQty;
                break;
            case TBillFamily::InOut:
                db.exec("INSERT INTO QX_ENDPRODUCT_DETAIL_TABLE (BILL_RECORD_ID, "
                        "DETAIL_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, "
                        "ENDPRODUCT_UNIT, DETAIL_INTO_NUMBER, DETAIL_INTO_MONEY, "
                        "DETAIL_INTO_NUMBER_NEW, DETAIL_OUT_NUMBER) "
                        "VALUES (:R, :L, :ID, :NAME, '', '公斤', :Q, :M, :S, :O)", p);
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
        const int injectAt = random() % 4 == 0 ? 1 + int(random() % 4) : 0;
        db.exec("UPDATE INJECT_TABLE SET COUNTDOWN = :N", {{"N", injectAt}});
        const bool ok = ApproveBill(bill.family, bill.record, !bill.approved, 2, "四舍五入");
        if (ok)
            bill.approved = !bill.approved;
        ++(ok ? approvals : failures);
        ASSERT_FALSE(ok && bill.broken) << step; // its missing product always stops it
        ASSERT_FALSE(db.inTransaction());
        const char *master = bill.family == TBillFamily::Purchase ? "QX_STOCK_MASTER_TABLE"
                           : bill.family == TBillFamily::Sale     ? "QX_SELL_MASTER_TABLE"
                                                                  : "QX_ENDPRODUCT_MASTER_TABLE";
        ASSERT_EQ(status(master, bill.record), bill.approved ? "已审核" : "未审核") << step;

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
            ASSERT_EQ(stock(id), expected[id] / 100.0) << "step " << step << " " << id.toStdString();
            ASSERT_EQ(second(id), expectedSecond[id] / 100.0) << "step " << step << " " << id.toStdString();
        }
    }
    EXPECT_GT(approvals, 1000);
    EXPECT_GT(failures, 300);
    for (const Bill &b : bills)
        EXPECT_FALSE(b.broken && b.approved);
}

} // namespace
