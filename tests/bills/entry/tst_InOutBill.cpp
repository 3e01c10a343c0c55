// The in/out bills' rows: the view values, numbering and checks of their queries, the line
// figures written into the columns of the bill's kind with the header totals in the line's
// transaction, the save checks, the stock question and the line arithmetic of the in/out rules.
#include "bills/entry/BillEntryMemberUnit.h"
#include "bills/entry/BillLineArithmeticUnit.h"
#include "bills/entry/BillTotalsUnit.h"
#include "bills/entry/PurchaseLineSaveUnit.h"
#include "bills/entry/members/InOutBillUnit.h"

#include "Fun/BillSaveUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXStockUnit.h"
#include "Fun/stock/StockWorld.h"
#include "platform/text/Utf8.h"

#include <map>

namespace {

using B = TLineBox;

// ---- arithmetic ------------------------------------------------------------------------

struct InOutCase
{
    const char *name;
    // Boxes left out stay empty; the tax in the last case is expected to be empty still.
    std::map<B, const char *> start; // price and rate take their column
    B typed;
    const char *text;
    std::map<B, const char *> expected;
};

TEST(InOutArithmetic, TypingRecomputesTheDependentFigures)
{
    // In the first case 10 x 3 = 30.00, 17 % of it is 5.10, and together they are 35.10. In the
    // second 0.335 is rounded to 0.34 before the tax is taken: 0.0442 becomes 0.04. Typing the
    // amount 10 on quantity 3 gives the price 3.33, but the typed amount stays the base: 10 + 1.00
    // = 11.00, not a figure from 3.33 x 3 = 9.99. On quantity 0 there is nothing to divide by, so
    // the price is kept.
    const InOutCase cases[] = {
        {"quantity at 10 and 17 %", {{B::Price, "10"}, {B::TaxRate, "17"}}, B::Quantity, "3",
         {{B::Money, "30.00"}, {B::Tax, "5.10"}, {B::TaxShould, "35.10"}, {B::Price, "10"}}},
        {"quantity rounds the money", {{B::Price, "0.335"}, {B::TaxRate, "13"}}, B::Quantity, "1",
         {{B::Money, "0.34"}, {B::Tax, "0.04"}, {B::TaxShould, "0.38"}}},
        {"price", {{B::Quantity, "4"}, {B::TaxRate, "10"}}, B::Price, "2.5",
         {{B::Money, "10.00"}, {B::Tax, "1.00"}, {B::TaxShould, "11.00"}}},
        {"amount works the price back", {{B::Quantity, "3"}, {B::Price, "1"}, {B::TaxRate, "10"}},
         B::Money, "10",
         {{B::Price, "3.33"}, {B::Tax, "1.00"}, {B::TaxShould, "11.00"}}},
        {"amount on quantity 0 keeps the price",
         {{B::Quantity, "0"}, {B::Price, "7"}, {B::TaxRate, "10"}}, B::Money, "20",
         {{B::Price, "7"}, {B::Tax, "2.00"}, {B::TaxShould, "22.00"}}},
        {"rate", {{B::Quantity, "2"}, {B::Money, "100"}, {B::Price, "50"}}, B::TaxRate, "13.5",
         {{B::Tax, "13.50"}, {B::TaxShould, "113.50"}, {B::TaxRate, "13.5"}}},
        {"second quantity changes nothing else", {{B::Money, "5"}}, B::SecondQuantity, "2",
         {{B::Money, "5"}, {B::Tax, ""}}},
    };
    for (const InOutCase &c : cases) {
        SCOPED_TRACE(c.name);
        TBillLineRounding rounding{u8("四舍五入"), 2, u8("四舍五入"), 2};
        // Switches the arithmetic to the in/out rules; the rounding is set up in the same way as
        // without them.
        rounding.inOutRules = true;
        TBillLineArithmetic line(rounding);
        std::map<B, TBillLineArithmetic::Column> columns;
        // Keeps the last value announced for each box, so the check at the end sees the column
        // value and not just the text.
        line.columnChanged = [&](B b, TBillLineArithmetic::Column v) { columns[b] = v; };
        // Loading comes before editing is switched on and must not compute anything: with money 5
        // loaded, the tax has to stay empty.
        for (const auto &[box, text] : c.start)
            line.Load(box, u8(text));
        line.SetEditing(true);
        line.Type(c.typed, u8(c.text));
        for (const auto &[box, text] : c.expected)
            EXPECT_EQ(line.Text(box), u8(text)) << int(box);
        // The computed line value takes the typed figure, positive whatever the kind.
        if (c.typed != B::Price && c.typed != B::TaxRate) {
            // A box that was never announced has an empty value here and falls back to -1, which
            // no typed figure equals, so a missing notification fails the check.
            EXPECT_DOUBLE_EQ(columns[c.typed].value_or(-1), StrToMoney(u8(c.text)));
        }
    }
}

TEST(InOutArithmetic, ARateSetWithoutTheFocusDoesNotRecomputeTheTax)
{
    TBillLineRounding rounding{u8("四舍五入"), 2, u8("四舍五入"), 2};
    rounding.inOutRules = true;
    TBillLineArithmetic line(rounding);
    // The loaded figures fit a rate of 17 %. After the rate is set to 13 the tax would be 13.00 if
    // it were recomputed, so 17.00 shows that setting the text is not the same as typing it.
    line.Load(B::Money, "100");
    line.Load(B::Tax, "17.00");
    line.SetEditing(true);
    line.SetText(B::TaxRate, "13"); // as "增行[F5]" sets it
    EXPECT_EQ(line.Text(B::Tax), "17.00");
    line.Type(B::Tax, "5"); // the tax never sets the rate
    EXPECT_EQ(line.Text(B::TaxRate), "13");
    // The typed tax still reaches the amount due: 100 + 5.
    EXPECT_EQ(line.Text(B::TaxShould), "105.00");
}

// ---- rows, totals and save ----------------------------------------------------------------

class InOutBillTest : public StockTest
{
protected:
    void SetUp() override
    {
        // The base class has to run first, since the product and the category go into its
        // database. Product A gets a stock of 3, which the stock question and the approval test
        // count on.
        StockTest::SetUp();
        addProduct("A", 10, 3);
        db.exec("INSERT INTO QX_INTO_TYPE_TABLE (INTO_TYPE_ID, PRIOR_ID, INTO_TYPE_NAME) "
                "VALUES ('G001001', 'G001', '盘盈')");
        open(false);
    }
    // Can be called again within a test to switch the automatic numbering, so both queries are
    // closed before they are set up anew.
    void open(bool autoNumber)
    {
        header.CloseData();
        lines.CloseData();
        setup = std::make_unique<TBillQuerySetup>();
        SetUpInOutBillQueries(*setup, header, lines, autoNumber);
        // Appended after the setup has given the header its SQL, and once for each setup, as a
        // second ORDER BY would be invalid.
        header.SQL().SetText(header.SQL().Text() + " ORDER BY BILL_RECORD_ID");
        header.SetCachedUpdates(true); // as the bill list keeps it
        lines.SetCachedUpdates(true);
        header.OpenData();
        // Recomputes the totals as part of the line's save, so an error in them also undoes the
        // line.
        save.LinesChanged = [this](bool deleted) {
            WriteBillTotals(TBillTotalsColumns::InOut(), header, u8("四舍五入"),
                            deleted ? TTotalsAfter::Delete : TTotalsAfter::Save);
        };
    }
    void bill(const char *id, const QString &type)
    {
        // The record id serves as the bill number too; the test of duplicate numbers relies on it.
        db.exec("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, INTO_TYPE_ID, BILL_ID, "
                "BILL_TYPE, STATUS) VALUES (:R, 'G001001', :R, :T, '未审核')",
                {{"R", id}, {"T", type}});
    }
    void openLines(const char *id)
    {
        // The header is reopened because the bills are inserted by plain SQL behind the query's
        // back. The bill must then be the current record, since the numbering, the kind of columns
        // and the save all read from it.
        header.CloseData();
        header.OpenData();
        ASSERT_TRUE(header.Locate("BILL_RECORD_ID", id));
        lines.CloseData();
        lines.SQL().SetText("SELECT * FROM QX_ENDPRODUCT_DETAIL_TABLE WHERE BILL_RECORD_ID = "
                            ":BILL_RECORD_ID ORDER BY DETAIL_RECORD_ID");
        lines.ParamByName("BILL_RECORD_ID").SetAsString(id);
        lines.OpenData();
    }
    // A line of product A with the typed figures (save order), saved with its totals.
    void addLine(const std::array<QString, InOutFigureCount> &texts)
    {
        // Called with the bill current and before the append, so the new line is numbered within
        // this bill; the number is not set by hand here.
        ScopeNextLineNumber(*setup, header);
        lines.AppendData();
        // The standard falls through to an empty text, the other three get the values of product
        // A.
        for (const char *f : {"ENDPRODUCT_ID", "ENDPRODUCT_NAME", "ENDPRODUCT_STANDARD",
                              "ENDPRODUCT_UNIT"})
            lines.FieldByName(f)->SetAsString(
                QString(f) == "ENDPRODUCT_ID" ? "A" : QString(f) == "ENDPRODUCT_NAME" ? "品A"
                                              : QString(f) == "ENDPRODUCT_UNIT"   ? "公斤" : "");
        // The kind comes from the header's current record and decides whether the in- or the
        // out-columns are filled.
        WriteInOutLineColumns(lines, header.FieldByName("BILL_TYPE")->AsString(), texts);
        save.PostHeaderAndLine(header, lines);
    }
    // Returns the variant and not a number, so that a test can tell NULL from 0. It expects one
    // row per bill id.
    QVariant stored(const char *table, const char *column, const char *id)
    {
        return db.value(QStringLiteral("SELECT %1 FROM %2 WHERE BILL_RECORD_ID = :B")
                            .arg(column, table),
                        {{"B", id}});
    }
    QVariant headerColumn(const char *column, const char *id)
    {
        return stored("QX_ENDPRODUCT_MASTER_TABLE", column, id);
    }

    // Declared before the queries and so destroyed after them.
    std::unique_ptr<TBillQuerySetup> setup;
    TQXQuery header, lines;
    TBillSave save;
};

TEST_F(InOutBillTest, EachKindWritesItsColumnsAndZeroesTheOthers)
{
    struct Case { const char *bill; QString type; bool in; };
    // The empty kind is included because the columns are chosen by a test for the in-type:
    // whatever is not an in-bill is written as an out-bill.
    const Case cases[] = {{"BI", u8(InBillType), true},
                          {"BO", u8(OutBillType), false},
                          {"BE", QString(), false}}; // an empty kind is an out-bill
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bill);
        bill(c.bill, c.type);
        openLines(c.bill);
        // The figures fit together: 2 x 10 = 20 of money, 13 % of it is 2.6 of tax, and 22.6 is
        // due. The order is that of InOutColumns, which the loop below compares position by
        // position.
        addLine({"2", "22.6", "20", "2.6", "1", "10", "13"});
        const auto &own = InOutColumns(c.in);
        const auto &other = InOutColumns(!c.in);
        const char *figures[] = {"2", "22.6", "20", "2.6", "1", "10", "13"};
        for (int i = 0; i < InOutFigureCount; ++i) {
            EXPECT_DOUBLE_EQ(db.value("SELECT " + own[size_t(i)] + " FROM QX_ENDPRODUCT_DETAIL_TABLE "
                                      "WHERE BILL_RECORD_ID = :B", {{"B", c.bill}}).toDouble(),
                             StrToMoney(figures[i]));
            EXPECT_EQ(db.value("SELECT " + other[size_t(i)] + " FROM QX_ENDPRODUCT_DETAIL_TABLE "
                               "WHERE BILL_RECORD_ID = :B", {{"B", c.bill}}).toDouble(), 0.0);
        }
        // The totals of the kind are the stored sums; the other kind's are 0.
        EXPECT_DOUBLE_EQ(headerColumn(c.in ? "BILL_INTO_MONEY" : "BILL_OUT_MONEY", c.bill).toDouble(), 20);
        EXPECT_DOUBLE_EQ(headerColumn(c.in ? "BILL_INTO_TAX_MONEY" : "BILL_OUT_TAX_MONEY", c.bill).toDouble(), 2.6);
        // The in-column is spelled BILL_INT_ and not BILL_INTO_ like its neighbours; it has to be
        // used as the table has it.
        EXPECT_DOUBLE_EQ(headerColumn(c.in ? "BILL_INT_TAX_SHOULD_MONEY" : "BILL_OUT_TAX_SHOULD_MONEY", c.bill).toDouble(), 22.6);
        EXPECT_EQ(headerColumn(c.in ? "BILL_OUT_MONEY" : "BILL_INTO_MONEY", c.bill).toDouble(), 0.0);
        // The view values read the kind's columns; the rate is the whole-number derived one.
        openLines(c.bill);
        EXPECT_EQ(lines.FieldByName("DETAIL_NUMBER")->AsString(), "2");
        EXPECT_EQ(lines.FieldByName("DETAIL_MONEY")->AsString(), "20");
        // Derived as tax over money: 2.6 / 20 = 13 %.
        EXPECT_EQ(lines.FieldByName("DETAIL_TAX_RATE")->AsString(), "13");
        EXPECT_EQ(header.FieldByName("BILL_MONEY")->AsString(), "20");
        EXPECT_EQ(header.FieldByName("BILL_TAX_SHOULD_MONEY")->AsString(), "22.6");
        EXPECT_EQ(header.FieldByName("INTO_TYPE_NAME")->AsString(), u8("盘盈"));
    }
}

TEST_F(InOutBillTest, StoredRateStaysWhileTheShownRateIsDerived)
{
    bill("B1", u8(InBillType));
    openLines("B1");
    addLine({"1", "113.5", "100", "13.5", "", "100", "13.5"});
    // Reopened so that the derived values come from a fresh read of the stored line.
    openLines("B1");
    // 13.5 of tax on 100 is 13.5 %, shown as the whole number 14, while the next column keeps the
    // rate as it was typed.
    EXPECT_EQ(lines.FieldByName("DETAIL_TAX_RATE")->AsString(), "14");
    EXPECT_EQ(lines.FieldByName("DETAIL_INTO_TAX_RATE")->AsString(), "13.5");
    // The entry member's rate box is the stored rate of the kind, not the shown one.
    EXPECT_EQ(InOutEntryMember().BoxColumns[size_t(B::TaxRate)], "DETAIL_INTO_TAX_RATE");
    // Amount 0: no rate shown.
    lines.ModifyData();
    lines.FieldByName("DETAIL_INTO_MONEY")->SetAsFloat(0);
    save.PostHeaderAndLine(header, lines);
    openLines("B1");
    // With money 0 the rate cannot be derived, so the field stays empty where 0 would look like a
    // real rate. The typed rate does not stand in for it.
    EXPECT_TRUE(lines.FieldByName("DETAIL_TAX_RATE")->AsString().isEmpty());
}

TEST_F(InOutBillTest, NoteOnlyChangeKeepsTotalsAndDeletingTheOnlyLineZeroesThem)
{
    bill("B1", u8(OutBillType));
    openLines("B1");
    // 2 x 10 = 20 of money and 10 % of tax give 22, the totals that the save below must leave
    // alone.
    addLine({"2", "22", "20", "2", "", "10", "10"});
    // Totals changed by hand stay when a save changes no sum.
    db.exec("UPDATE QX_ENDPRODUCT_MASTER_TABLE SET BILL_OUT_MONEY = 20, BILL_OUT_TAX_MONEY = 2, "
            "BILL_OUT_TAX_SHOULD_MONEY = 22");
    // Loads the header again after the direct update, so the save compares the sums with what is
    // stored now.
    openLines("B1");
    // Taken before the save for comparison. An unchanged EDIT_DATE shows that a save which alters
    // no sum does not write the header at all.
    const QVariant edited = headerColumn("EDIT_DATE", "B1");
    lines.ModifyData();
    lines.FieldByName("DETAIL_TEXT_NOTE")->SetAsString(u8("备注"));
    save.PostHeaderAndLine(header, lines);
    EXPECT_EQ(stored("QX_ENDPRODUCT_DETAIL_TABLE", "DETAIL_TEXT_NOTE", "B1").toString(), u8("备注"));
    EXPECT_DOUBLE_EQ(headerColumn("BILL_OUT_MONEY", "B1").toDouble(), 20);
    EXPECT_EQ(headerColumn("EDIT_DATE", "B1"), edited);

    lines.NoDeleteConfirm = true;
    save.DeleteLine(header, lines);
    // Removing the last line leaves the header in place; a bill without lines is allowed.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_ENDPRODUCT_MASTER_TABLE").toInt(), 1);
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_ENDPRODUCT_DETAIL_TABLE").toInt(), 0);
    // The sums over no lines must be written as 0 and not be left at the old amounts.
    for (const char *c : {"BILL_OUT_MONEY", "BILL_OUT_TAX_MONEY", "BILL_OUT_TAX_SHOULD_MONEY"})
        EXPECT_EQ(headerColumn(c, "B1").toDouble(), 0.0) << c;
}

TEST_F(InOutBillTest, AFailedTotalsUpdateLeavesTheLineUnstored)
{
    bill("B1", u8(InBillType));
    openLines("B1");
    // Any update of the header fails, so the line can be inserted but its totals cannot be
    // written. Both belong to one transaction, which must end rolled back and closed.
    db.exec("CREATE TRIGGER F BEFORE UPDATE ON QX_ENDPRODUCT_MASTER_TABLE BEGIN "
            "SELECT RAISE(ABORT, 'x'); END");
    EXPECT_ANY_THROW(addLine({"1", "11", "10", "1", "", "10", "10"}));
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_ENDPRODUCT_DETAIL_TABLE").toInt(), 0);
    // The bill was inserted without totals, so NULL proves that the header was not touched; a
    // written 0 would fail here.
    EXPECT_TRUE(headerColumn("BILL_INTO_MONEY", "B1").isNull());
}

TEST_F(InOutBillTest, AnAbandonedNewBillLeavesNothing)
{
    lines.SQL().SetText("SELECT * FROM QX_ENDPRODUCT_DETAIL_TABLE WHERE BILL_RECORD_ID = ''");
    lines.OpenData();
    // The new header is pending until a line is saved with it. Giving up the line and then
    // dropping the header has to leave the table empty.
    save.StartNewBill(header, lines);
    ASSERT_TRUE(save.HeaderPending());
    lines.CancelData();
    EXPECT_TRUE(save.DropPendingHeader(header));
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_ENDPRODUCT_MASTER_TABLE").toInt(), 0);
}

TEST_F(InOutBillTest, NumbersAreCountedForBothKindsAndUniquePerKind)
{
    // Automatic numbering is on for the first half, where no number is typed. The second half
    // reopens the queries without it, so that typed numbers are what gets checked.
    open(true);
    header.YearMonth = "202403"; // the working period, as the bill list prepares it
    QStringList numbers;
    for (const QString &type : {u8(InBillType), u8(OutBillType)}) {
        header.AppendData();
        header.FieldByName("BILL_TYPE")->SetAsString(type);
        header.PostData();
        header.ApplyUpdates();
        numbers << header.FieldByName("BILL_ID")->AsString();
        EXPECT_EQ(boxes.texts(), QStringList());
    }
    // The number is the year of the working period followed by a seven-digit counter; the month 03
    // does not appear. The out-bill gets 2 and not 1, as both kinds share one counter.
    EXPECT_EQ(numbers, (QStringList{"20240000001", "20240000002"}));

    open(false);
    bill("B1", u8(InBillType)); // its number is "B1"
    struct Case { QString type; const char *number; bool accepted; };
    // A number may occur once in each kind: "B1" is taken by an in-bill, so an out-bill can have
    // it and a second in-bill cannot.
    const Case cases[] = {{u8(OutBillType), "B1", true}, {u8(InBillType), "B1", false},
                          {u8(InBillType), "B9", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        // Clears the messages of the case before, so that the comparison below sees those of this
        // case alone.
        boxes.clear();
        header.AppendData();
        header.FieldByName("BILL_TYPE")->SetAsString(c.type);
        header.FieldByName("BILL_ID")->SetAsString(c.number);
        EXPECT_EQ(header.CheckBeforePost(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(boxes.texts(), QStringList{u8("单据编号重复")});
        }
        // Takes the record back, so an accepted number is not stored and cannot affect the next
        // case.
        header.CancelData();
    }
}

TEST_F(InOutBillTest, SaveChecksSpeakInOrder)
{
    // The captions are settings that appear inside the messages, so they are fixed here to match
    // the expected texts.
    ProductIdCaption = u8("产品编号");
    ProductNameCaption = u8("产品名称");
    // A complete entry, which gives no message; the refused cases each spoil one of its fields.
    const TInOutLineEntry full{true, "G001001", "A", u8("品A"), u8("公斤")};
    EXPECT_EQ(InOutLineSaveRefusal(full), QString());
    struct Case { TInOutLineEntry entry; const char *message; };
    // The category must be a subcategory: G001 is refused just like an empty one, G001001 is
    // accepted. The category is checked only while the header is being edited, so the same G001
    // passes when the first field is false.
    const Case cases[] = {
        {{true, "G001", "A", u8("品A"), u8("公斤")}, "必须选择一个产品入出库类别"},
        {{true, "", "A", u8("品A"), u8("公斤")}, "必须选择一个产品入出库类别"},
        {{false, "G001", "A", u8("品A"), u8("公斤")}, ""}, // the header is not being edited
        {{true, "G001001", "", u8("品A"), u8("公斤")}, "必须有产品编号,请从弹出的窗口里选择采购的产品"},
        {{true, "G001001", "A", "", u8("公斤")}, "必须有产品名称,请从弹出的窗口里选择采购的产品"},
        {{true, "G001001", "A", u8("品A"), ""}, "必须从弹出的窗口里选择产品,不然没有产品单位"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InOutLineSaveRefusal(c.entry), u8(c.message)) << c.message;
}

TEST_F(InOutBillTest, AnOutLineAboveTheStockAsks)
{
    bill("B1", u8(OutBillType));
    openLines("B1");
    lines.AppendData();
    lines.FieldByName("ENDPRODUCT_ID")->SetAsString("A");
    lines.FieldByName("ENDPRODUCT_NAME")->SetAsString(u8("品A"));
    lines.FieldByName("ENDPRODUCT_STANDARD")->SetAsString("");
    TBillLineArithmetic rounding;
    struct Case { QString type; const char *quantity; bool asks; };
    // Asking starts above the stock of 3, so taking exactly 3 passes without a question. An empty
    // kind does not ask, although its figures are written to the out-columns.
    const Case cases[] = {{u8(OutBillType), "5", true}, {u8(OutBillType), "3", false},
                          {u8(InBillType), "5", false}, {QString(), "5", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quantity);
        boxes.clear();
        // With No as the answer the save must not go on, so a question and a refusal always come
        // together in these cases.
        boxes.answer(ui::MessageAnswer::No);
        const bool posted = PrepareBillLinePost(InOutEntryMember(), lines, c.type, c.quantity,
                                                rounding, true);
        EXPECT_EQ(posted, !c.asks);
        EXPECT_EQ(boxes.texts().size(), c.asks ? 1 : 0);
        if (c.asks) {
            EXPECT_EQ(boxes.texts().value(0),
                      u8("该产品库存数量:3\r\n本次出库数量:5\r\n出库数量大于库存数量,是否保存数据 ?"));
        }
    }
    // One appended line served all the cases and is given up here unsaved.
    lines.CancelData();
}

TEST_F(InOutBillTest, PriceModeChoosesThePriceOfEachKind)
{
    struct Case { int inMode, outMode; QString type; const char *column; };
    // Mode 0 proposes the cost price and 1 the selling price. The two settings always differ
    // within a case, so reading the wrong kind's setting gives the wrong column. An empty kind
    // follows the setting for out-bills.
    const Case cases[] = {{0, 1, u8(InBillType), "ENDPRODUCT_COST_PRICE"},
                          {1, 0, u8(InBillType), "ENDPRODUCT_SELL_PRICE"},
                          {1, 0, u8(OutBillType), "ENDPRODUCT_COST_PRICE"},
                          {0, 1, QString(), "ENDPRODUCT_SELL_PRICE"}};
    for (const Case &c : cases) {
        // Removes the rows of the case before, so that there is one value for each setting.
        db.exec("DELETE FROM SYS_ID_TABLE");
        db.exec("INSERT INTO SYS_ID_TABLE (NAME_ID, AUTO_ID) VALUES ('入库价格方式', :I), "
                "('出库价格方式', :O)", {{"I", c.inMode}, {"O", c.outMode}});
        EXPECT_EQ(InOutProposedPriceColumn(c.type), c.column);
    }
    EXPECT_EQ(InOutCostPriceColumn(false), "DETAIL_OUT_COST_PRICE");
}

} // namespace

namespace {

TEST_F(InOutBillTest, ApprovalIsOneTransactionAndARenamedProductFailsIt)
{
    addProduct("B", 10, 7);
    bill("B1", u8(OutBillType));
    openLines("B1");
    addLine({"2", "22", "20", "2", "", "10", "10"}); // product A, stock 3
    // The second line is built by hand because addLine always enters product A.
    ScopeNextLineNumber(*setup, header);
    lines.AppendData();
    lines.FieldByName("ENDPRODUCT_ID")->SetAsString("B");
    lines.FieldByName("ENDPRODUCT_NAME")->SetAsString(u8("品B"));
    lines.FieldByName("ENDPRODUCT_STANDARD")->SetAsString("");
    lines.FieldByName("ENDPRODUCT_UNIT")->SetAsString(u8("公斤"));
    WriteInOutLineColumns(lines, u8(OutBillType), {"1", "11", "10", "1", "", "10", "10"});
    save.PostHeaderAndLine(header, lines);

    // The second line's product is renamed after the save: nothing is posted, not even A.
    db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_NAME = '改名' WHERE ENDPRODUCT_ID = 'B'");
    boxes.clear();
    // The refused approval returns false after one message. A's line has nothing wrong with it, so
    // its stock remaining at 3 shows that the bill is posted as a whole or not at all.
    EXPECT_FALSE(ApproveBill(TBillFamily::InOut, "B1", true, 2, u8("四舍五入")));
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_DOUBLE_EQ(stock("A"), 3);
    EXPECT_EQ(headerColumn("STATUS", "B1").toString(), u8("未审核"));

    // Named back, the out-bill lowers both stocks and is approved.
    db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_NAME = '品B' WHERE ENDPRODUCT_ID = 'B'");
    EXPECT_TRUE(ApproveBill(TBillFamily::InOut, "B1", true, 2, u8("四舍五入")));
    // 3 - 2 = 1 for A and 7 - 1 = 6 for B: the failed attempt before took nothing.
    EXPECT_DOUBLE_EQ(stock("A"), 1);
    EXPECT_DOUBLE_EQ(stock("B"), 6);
    EXPECT_EQ(headerColumn("STATUS", "B1").toString(), u8("已审核"));
}

} // namespace
