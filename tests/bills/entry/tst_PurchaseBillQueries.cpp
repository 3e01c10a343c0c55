// The purchase bill list and line queries as the list window sets them up: the provider
// join, the shown-positive fields, the line numbers and the checks.
#include "bills/entry/PurchaseBillQueriesUnit.h"
#include "bills/entry/members/InOutBillUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/query/QueryTestSupport.h"
#include "platform/text/Utf8.h"

#include <QDateTime>

namespace {

// Runs the purchase header and line queries against a small test database and checks what they
// list, calculate, number and refuse. SetUp stores one provider and three bills, lets
// SetUpPurchaseBillQueries prepare both queries and opens the header. The line tests then call
// openLines, which moves the header to a bill and loads that bill's lines, so header position and
// line contents belong together. The last test leaves the fixture's queries alone and runs the
// purchase, sale and in/out setups in turn under a fixed clock.
class PurchaseQueriesTest : public SchemaDbTest
{
protected:
    void SetUp() override
    {
        CurrentUserName = u8("张三");
        CurrentWorkingDate = QStringLiteral("2024-03-05");
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME) "
                "VALUES ('V1', 'P01', '甲厂')");
        bill("B1", u8("采购入库"), "0001", "V1");
        bill("B2", u8("采购退货"), "0001", "V1");
        bill("B3", u8("采购入库"), "0002", "GONE"); // its provider is gone: not listed
        setup.priceDecimals = 2;
        setup.priceRule = u8("四舍五入");
        SetUpPurchaseBillQueries(setup, header, lines, false);
        // The order is appended after the setup call, which has written the text by then, and
        // before OpenData, which runs it.
        header.SQL().SetText(header.SQL().Text() + " ORDER BY A.BILL_RECORD_ID");
        header.OpenData();
    }
    void bill(const char *id, const QString &type, const char *number, const char *provider)
    {
        db.exec("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_TYPE, BILL_ID, "
                "PROVIDER_RECORD_ID, STATUS) VALUES (:R, :T, :N, :P, '未审核')",
                {{"R", id}, {"T", type}, {"N", number}, {"P", provider}});
    }
    // Locate comes first because the tests rely on the header standing on the same bill as the
    // lines. A failed ASSERT_TRUE leaves only this helper, not the calling test.
    void openLines(const char *bill)
    {
        ASSERT_TRUE(header.Locate("BILL_RECORD_ID", bill));
        lines.CloseData();
        lines.SQL().SetText(QStringLiteral("SELECT * FROM QX_STOCK_DETAIL_TABLE WHERE "
                                           "BILL_RECORD_ID = '%1' ORDER BY DETAIL_RECORD_ID")
                                .arg(bill));
        lines.OpenData();
    }
    QString shown(const char *field) { return lines.FieldByName(field)->AsString(); }

    // Declared before the queries and so destroyed after them: the header's update object is a
    // pointer into this setup.
    TBillQuerySetup setup;
    TQXQuery header, lines;
    testhelpers::MessageResponder boxes;
};

TEST_F(PurchaseQueriesTest, ListsBillsWithTheirProvider)
{
    EXPECT_EQ(header.RecordCount(), 2);
    EXPECT_EQ(header.FieldByName("PROVIDER_NAME")->AsString(), u8("甲厂"));
    EXPECT_EQ(header.UpdateObject(), &setup.full);
}

TEST_F(PurchaseQueriesTest, ShownPositiveFieldsRealPriceAndRate)
{
    struct Case
    {
        const char *bill;
        const char *qty, *price, *should; // stored, "" for null
        const char *nQty, *nShould, *real, *rate;
    };
    // First case: the amount -50 over the quantity -5 gives a real price of 10, and 10 of the list
    // price 12 is 83.33 percent. Last case: 90 / 4 = 22.5, which is 90 percent of 25. With
    // quantity 0 there is nothing to divide by, so price and rate stay empty; with a zero or empty
    // amount the real price falls back to the list price 12 and the rate is empty.
    const Case cases[] = {
        {"B2", "-5", "12", "-50", "5", "50", "10", "83.33"},
        {"B1", "0", "12", "30", "0", "30", "", ""},
        {"B1", "4", "12", "0", "4", "0", "12", ""},
        {"B1", "4", "12", "", "4", "", "12", ""},  // a receipt's empty amount shows empty
        {"B2", "-4", "12", "", "4", "0", "12", ""}, // a return's shows 0
        {"B1", "4", "25", "90", "4", "90", "22.5", "90"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.bill) + " " + c.qty + " " + c.should);
        db.exec("DELETE FROM QX_STOCK_DETAIL_TABLE");
        db.exec("INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
                "DETAIL_STOCK_NUMBER, DETAIL_STOCK_PRICE, DETAIL_STOCK_SHOULD_MONEY) VALUES "
                "(:B, 1, :Q, :P, :S)",
                {{"B", c.bill}, {"Q", *c.qty ? QVariant(c.qty) : QVariant()},
                 {"P", c.price}, {"S", *c.should ? QVariant(c.should) : QVariant()}});
        openLines(c.bill);
        EXPECT_EQ(shown("NDETAIL_STOCK_NUMBER"), c.nQty);
        EXPECT_EQ(shown("NDETAIL_STOCK_SHOULD_MONEY"), c.nShould);
        EXPECT_EQ(shown("DETAIL_REAL_STOCK_PRICE"), c.real);
        EXPECT_EQ(shown("DETAIL_STOCK_KICKBACK_RATE"), c.rate);
    }
}

TEST_F(PurchaseQueriesTest, BillNumbersAreUniquePerBillType)
{
    struct Case { const char *type, *number; bool accepted; };
    // SetUp stored 0002 only as a receipt, so a return may take it, while receipt 0001 collides
    // with B1. 0003 is new to both types.
    const Case cases[] = {{"采购退货", "0002", true}, {"采购入库", "0001", false},
                          {"采购入库", "0003", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        boxes.clear();
        header.AppendData();
        header.FieldByName("BILL_TYPE")->SetAsString(u8(c.type));
        header.FieldByName("BILL_ID")->SetAsString(c.number);
        header.FieldByName("PROVIDER_ID")->SetAsString("P01");
        header.FieldByName("PROVIDER_NAME")->SetAsString(u8("甲厂"));
        // The test enters only the provider's number and name; the check itself fills in the
        // record key V1 when it accepts the bill.
        EXPECT_EQ(header.CheckBeforePost(), c.accepted);
        if (c.accepted)
            EXPECT_EQ(header.FieldByName("PROVIDER_RECORD_ID")->AsString(), "V1");
        else
            EXPECT_EQ(boxes.texts(), QStringList{u8("单据编号重复")});
        // Nothing is posted, so an accepted number does not count as taken in the next case.
        header.CancelData();
    }
}

TEST_F(PurchaseQueriesTest, LineNumbersCountWithinTheBill)
{
    db.exec("INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID) VALUES "
            "('B2', 7), ('B1', 1), ('B1', 2)");
    openLines("B1");
    // Takes the bill from the header's current row, so it follows openLines, precedes AppendData
    // and is repeated after moving to B2.
    ScopeNextLineNumber(setup, header);
    lines.AppendData();
    EXPECT_EQ(lines.FieldByName("DETAIL_RECORD_ID")->AsInteger(), 3);
    EXPECT_EQ(lines.FieldByName("BILL_RECORD_ID")->AsString(), "B1");
    lines.CancelData();
    openLines("B2");
    ScopeNextLineNumber(setup, header);
    lines.AppendData();
    EXPECT_EQ(lines.FieldByName("DETAIL_RECORD_ID")->AsInteger(), 8);
    lines.CancelData();
}

// Two bills of one kind started within the same second: the second header's key moves on
// past the stored one instead of drawing the same key, for every bill kind.
TEST_F(PurchaseQueriesTest, AHeaderStartedInTheSecondOfAStoredOneTakesTheNextKey)
{
    const QDateTime now(QDate(2026, 12, 27), QTime(15, 4, 5));
    TQXQuery::SetClock([now] { return now; });
    using SetUp = void (*)(TBillQuerySetup &, TQXQuery &, TQXQuery &, bool);
    struct Case { const char *table; SetUp setUp; };
    const Case cases[] = {{"QX_STOCK_MASTER_TABLE", SetUpPurchaseBillQueries},
                          {"QX_SELL_MASTER_TABLE", SetUpSaleBillQueries},
                          {"QX_ENDPRODUCT_MASTER_TABLE", SetUpInOutBillQueries}};
    // The expected keys are those of 15:04:05 and 15:04:06.
    const QString first = ClockKey("B", now), next = ClockKey("B", now.addSecs(1));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        TBillQuerySetup s;
        TQXQuery bills, billLines;
        c.setUp(s, bills, billLines, false);
        bills.OpenData();
        bills.AppendData();
        EXPECT_EQ(bills.FieldByName("BILL_RECORD_ID")->AsString(), first);
        bills.CancelData();
        // The first key is stored by plain SQL while bills stays open and is not reopened, so the
        // next append has to step past a row that was not posted through this query.
        db.exec(QStringLiteral("INSERT INTO %1 (BILL_RECORD_ID, BILL_TYPE, STATUS) VALUES (:R, "
                               "'', '未审核')").arg(c.table),
                {{"R", first}});
        bills.AppendData();
        EXPECT_EQ(bills.FieldByName("BILL_RECORD_ID")->AsString(), next);
        bills.CancelData();
    }
    // The clock is static and would otherwise stay fixed for later tests in the same process.
    TQXQuery::SetClock(nullptr);
}

} // namespace
