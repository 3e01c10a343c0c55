// The purchase line save's checks and the line's preparation before it is posted: the stock
// question of a return and the amounts computed again.
#include "bills/entry/BillLineArithmeticUnit.h"
#include "bills/entry/PurchaseLineSaveUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXPickUnit.h"
#include "Fun/stock/StockWorld.h"
#include "platform/data/DataSet.h"
#include "platform/text/Utf8.h"

namespace {

// Checks the two steps a purchase line passes before it is posted. PurchaseLineSaveRefusal looks
// at the entered texts and returns the message of the first one missing, or an empty string.
// PreparePurchaseLinePost then works on the data set row: it may ask about stock, and it computes
// the amounts again unless the user declines. The LinePostTest cases append a row, prepare it and
// cancel it, so no case sees another's row.
TEST(PurchaseLineSave, EachCheckGivesItsMessage)
{
    // The captions are globals whose texts occur in the expected messages, so they are set before
    // the first call.
    ProviderNameCaption = u8("供货厂商");
    ProductIdCaption = u8("产品编号");
    ProductNameCaption = u8("产品名称");
    const TPurchaseLineEntry full{u8("甲厂"), "V1", "A01", u8("螺丝"), u8("个")};
    struct Case { QString TPurchaseLineEntry::*field; const char *message; };
    // The first two messages differ only by the word 一个, which is how the test tells a missing
    // provider name from a missing provider key.
    const Case cases[] = {
        {&TPurchaseLineEntry::providerName, "必须有供货厂商,请从弹出的窗口里选择一个供货的厂商"},
        {&TPurchaseLineEntry::providerRecordId, "必须有供货厂商,请从弹出的窗口里选择供货的厂商"},
        {&TPurchaseLineEntry::productId, "必须有产品编号,请从弹出的窗口里选择采购的产品"},
        {&TPurchaseLineEntry::productName, "必须有产品名称,请从弹出的窗口里选择采购的产品"},
        {&TPurchaseLineEntry::productUnit, "必须从弹出的窗口里选择产品,不然没有产品单位"},
    };
    EXPECT_EQ(PurchaseLineSaveRefusal(full), QString());
    for (const Case &c : cases) {
        // Each case starts from a fresh copy of the full entry, so exactly one field is empty and
        // only its check can answer.
        TPurchaseLineEntry e = full;
        e.*c.field = QString();
        EXPECT_EQ(PurchaseLineSaveRefusal(e), u8(c.message));
    }
    // The first failing check speaks.
    EXPECT_EQ(PurchaseLineSaveRefusal({}), u8(cases[0].message));
}

// Gives the tests an unposted purchase line in a data set of its own, beside the stock world of
// the base class, whose message boxes the tests answer and count.
class LinePostTest : public StockTest
{
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        // The 5 is the stock of product A that the return cases are measured against.
        addProduct("A", 10, 5);
        for (const char *f : {"ENDPRODUCT_ID", "ENDPRODUCT_NAME", "ENDPRODUCT_STANDARD"})
            line.AddField(f, ftString, 50);
        for (const char *f : {"DETAIL_STOCK_MONEY", "DETAIL_STKICKBACK_MONEY",
                              "DETAIL_STOCK_TAX_RATE", "DETAIL_STOCK_SHOULD_MONEY",
                              "DETAIL_STOCK_TAX_MONEY", "DETAIL_STTAX_SHOULD_MONEY"})
            line.AddField(f, ftFloat);
        line.CreateDataSet();
    }
    // Leaves the new row in insert state with the three computed amounts unset, so a value found
    // there later was written by the preparation. The caller ends the row with Cancel.
    void row(const QString &product, double money, double kickback, double rate)
    {
        line.Append();
        line.FieldByName("ENDPRODUCT_ID")->SetAsString(product);
        line.FieldByName("ENDPRODUCT_NAME")->SetAsString("品" + product);
        line.FieldByName("ENDPRODUCT_STANDARD")->SetAsString("");
        line.FieldByName("DETAIL_STOCK_MONEY")->SetAsFloat(money);
        line.FieldByName("DETAIL_STKICKBACK_MONEY")->SetAsFloat(kickback);
        line.FieldByName("DETAIL_STOCK_TAX_RATE")->SetAsFloat(rate);
    }
    QString value(const char *f) { return line.FieldByName(f)->AsString(); }

    TDataSet line;
    TBillLineArithmetic rounding{{u8("四舍五入"), 2, u8("四舍五入")}};
};

TEST_F(LinePostTest, AmountsAreComputedAgainAtTwoDecimals)
{
    struct Case { double money, kickback, rate; const char *should, *tax, *taxShould; };
    // First case: 100 - 5 = 95, 17 percent of it is 16.15, together 111.15. In the last case 1.456
    // becomes 1.46 and its tax 0.15, and the total adds these rounded figures to 1.61; the
    // unrounded sum 1.6016 would give 1.60.
    const Case cases[] = {
        {100, 5, 17, "95", "16.15", "111.15"},
        {-100, -5, 17, "-95", "-16.15", "-111.15"},
        {1.456, 0, 10, "1.46", "0.15", "1.61"}, // 3 money decimals configured: still 2 here
    };
    for (const Case &c : cases) {
        row("A", c.money, c.kickback, c.rate);
        ASSERT_TRUE(PreparePurchaseLinePost(line, u8("采购入库"), "1", rounding, true));
        EXPECT_EQ(value("DETAIL_STOCK_SHOULD_MONEY"), c.should);
        EXPECT_EQ(value("DETAIL_STOCK_TAX_MONEY"), c.tax);
        EXPECT_EQ(value("DETAIL_STTAX_SHOULD_MONEY"), c.taxShould);
        line.Cancel();
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(LinePostTest, AReturnAboveTheStockAsks)
{
    struct Case
    {
        const char *type, *product, *quantity;
        bool reminder;
        bool asks;
    };
    const Case cases[] = {
        {"采购退货", "A", "6", true, true},
        {"采购退货", "A", "5", true, false},   // equal stock asks nothing
        {"采购退货", "NONE", "1", true, true}, // no stock row: empty stock text
        {"采购入库", "A", "60", true, false},  // a receipt never asks
        {"采购退货", "A", "60", false, false}, // reminder off
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + c.product + c.quantity);
        // Both answers run for every case. Where no question is expected none is queued, and both
        // passes must prepare the row.
        for (bool yes : {false, true}) {
            boxes.clear();
            // The answer is queued before the call because the question is put and answered inside
            // it.
            if (c.asks)
                boxes.answer(yes ? ui::MessageAnswer::Yes : ui::MessageAnswer::No);
            // With no kickback and no tax the amount to pay is -10 again, so the last check can
            // tell a prepared row from a declined one, where the field is still empty.
            row(c.product, -10, 0, 0);
            const bool posted = PreparePurchaseLinePost(line, u8(c.type), c.quantity, rounding,
                                                        c.reminder);
            EXPECT_EQ(posted, !c.asks || yes);
            // Stops here on a wrong count, since the text check below reads the first message.
            ASSERT_EQ(boxes.count(), c.asks ? 1 : 0);
            if (c.asks) {
                EXPECT_EQ(boxes.texts()[0],
                          u8("该产品库存数量:") + (QString(c.product) == "A" ? "5" : "") +
                              "\r\n" + u8("本次出库数量:") + c.quantity + "\r\n" +
                              u8("出库数量大于库存数量,是否保存数据 ?"));
            }
            // Declined: the row is left as it was.
            EXPECT_EQ(value("DETAIL_STOCK_SHOULD_MONEY"), posted ? "-10" : "");
            line.Cancel();
        }
    }
}

} // namespace
