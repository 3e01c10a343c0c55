// The read-only sale bill window driven offscreen over a client's bill list as the client's
// sale-bill list hands it over: the panels laid out from the sale layouts, the line figures,
// stepping through the list, the grid's colours and footers, the product card, and that no
// command changes a bill.
#include "bills/display/SelectSellEndproductDetailShowFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXStockUnit.h"
#include "bills/entry/BillPanelsUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXPanelUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "registers/fields/FieldLayoutUnit.h"
#include "registers/products/ShowEndProductFormUnit.h"
#include "shell/forms/FormsTestSupport.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <map>

namespace {

using K = TFieldControlKind;

// One row of a field layout table as a test writes it. The slot number alone does not decide where
// a field goes: several cases give a slot the window ignores for that field, such as a bill number
// in slot 7 that is expected in the first place.
struct LayoutRow
{
    const char *field;
    // How the field is entered decides which control shows it. SELL_TEXT_FIELD1 with "T" takes the
    // plain box, with "DT" the value list, and a date field with "D" takes the date box.
    const char *find;
    // The slot, counted from 1 with four slots to a row. Slot 6 is therefore the second column of
    // row 2, and slot 19 the third column of row 5. Slot 21 belongs to the note, which has its own
    // placing rules.
    double order;
    // The panel tests leave this at String even for amounts and still expect number boxes, so
    // placing does not depend on it. The constructor's line layout does give Float and Integer,
    // and the footer test runs on that layout.
    const char *type = "String";
};

// Each test starts from the same bills, an open bill list and a default layout. A test that needs
// another layout calls header() or lines() first and open() after, because open() reads the layout
// tables anew and a form already shown is not told of later changes.
class ShowFormTest : public FormsTest
{
protected:
    ShowFormTest()
    {
        InstallComponentDialogs();
        // A program-wide switch that one test turns on. It is set here and again in the
        // destructor, so a test that stops half way in ledger format cannot change the figures of
        // the next one.
        FinancialFormat = false;
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_PHONE) "
                "VALUES ('C1', 'K01', '乙店', '555'), ('C2', 'K02', '丙店', '')");
        // Three bills of C1 (a sale with two lines, an approved return, a sale without lines)
        // and one of another client that the list does not show.
        db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_TYPE, BILL_ID, BILL_DATE, "
                "CLIENT_RECORD_ID, STATUS, BILL_SELL_MONEY, BILL_TEXT_NOTE) VALUES "
                "('S1', '销售出库', 'X001', '2024-03-01', 'C1', '未审核', 30, '头单'), "
                "('S2', '销售退货', 'X002', '2024-03-02', 'C1', '已审核', -30, ''), "
                "('S3', '销售出库', 'X003', '2024-03-03', 'C1', '未审核', 0, ''), "
                "('S9', '销售出库', 'X009', '2024-03-04', 'C2', '未审核', 5, '')");
        // The stored figures agree with the bill heads: 20 + 10 gives the 30 of S1, and the -30
        // due on S2 is its bill money. S2 also differs between list money and money due (-3 x 12 =
        // -36 against -30), which gives it a real price of 10 instead of 12.
        addLine("S1", 1, "A", 2, 10, 20, 20);
        addLine("S1", 2, "B", 1, 10, 10, 10);
        addLine("S2", 1, "A", -3, 12, -36, -30);
        // Two tests narrow this list by replacing "ORDER BY" with an extra AND condition, so the
        // text must keep its WHERE clause and exactly one ORDER BY. The order by BILL_ID makes the
        // sequence S1, S2, S3 that the navigation steps count on. The join brings no CLIENT_PHONE,
        // which the header test uses to get an empty box.
        list.SQL().SetText("SELECT A.*, B.CLIENT_ID, B.CLIENT_NAME FROM QX_SELL_MASTER_TABLE A "
                           "INNER JOIN QX_CLIENT_TABLE B ON A.CLIENT_RECORD_ID = B.CLIENT_RECORD_ID "
                           "WHERE A.CLIENT_RECORD_ID = 'C1' ORDER BY A.BILL_ID");
        // The calculated field and its handler are set up before the list opens, so the first
        // records read already carry the value.
        list.AddField("NBILL_SELL_MONEY", ftFloat, 0, fkCalculated);
        // The header shows a return's money without its sign: -30 on S2 becomes 30, while the 30
        // of S1 stays as it is. The stored BILL_SELL_MONEY is left alone.
        list.OnCalcFields = [this](TDataSet *) {
            const double money = list.FieldByName("BILL_SELL_MONEY")->AsFloat();
            list.FieldByName("NBILL_SELL_MONEY")->SetAsFloat(money < 0 ? -money : money);
        };
        list.OpenData();
        header({{"BILL_ID", "T", 1}, {"BILL_DATE", "D", 2}, {"CLIENT_NAME", "DT", 3},
                {"BILL_TEXT_NOTE", "T", 21}});
        // The NDETAIL_ fields and DETAIL_REAL_SELL_PRICE are not among the columns addLine()
        // writes. The window's own line query supplies them, and the figures test checks how.
        lines({{"DETAIL_RECORD_ID", "T", 1, "Integer"},
               {"ENDPRODUCT_ID", "DT", 2},
               {"ENDPRODUCT_NAME", "DT", 3},
               {"NDETAIL_SELL_NUMBER", "T", 6, "Float"},
               {"DETAIL_SELL_PRICE", "T", 7, "Float"},
               {"NDETAIL_SELL_MONEY", "T", 8, "Float"},
               {"DETAIL_REAL_SELL_PRICE", "T", 9, "Float"},
               {"NDETAIL_SELL_SHOULD_MONEY", "T", 10, "Float"},
               {"SELL_NOTE", "T", 21}});
    }
    ~ShowFormTest() override { FinancialFormat = false; }

    // Stores the figures exactly as given, with no sign change or rounding, so a return's quantity
    // and amounts must be passed as negatives. An empty QVariant stands for a figure that was left
    // blank, which the figures test tells apart from 0.
    void addLine(const char *bill, int n, const char *product, QVariant quantity, QVariant price,
                 QVariant money, QVariant should)
    {
        db.execValues("INSERT INTO QX_SELL_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
                      "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, "
                      "DETAIL_SELL_NUMBER, DETAIL_SELL_PRICE, DETAIL_SELL_MONEY, "
                      "DETAIL_SELL_SHOULD_MONEY) VALUES (?, ?, ?, ?, '', '个', ?, ?, ?, ?)",
                      {bill, n, product, QStringLiteral("品") + product, quantity, price, money, should});
    }
    // Replaces the whole layout, because the old rows are deleted first. An empty list therefore
    // leaves an empty table, which is how the case without a line layout is made. The table name
    // is joined into the text since SQL cannot bind a table name as a parameter.
    void writeRows(const QString &table, std::initializer_list<LayoutRow> rows)
    {
        db.exec("DELETE FROM " + table);
        for (const LayoutRow &r : rows)
            db.execValues("INSERT INTO " + table + " (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                          "FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER) VALUES (?, ?, ?, 10, ?, ?)",
                          {r.field, caption(r.field), r.type, r.find, r.order});
    }
    // The caption of a field in the test layouts (at most 20 bytes, as the tables hold).
    static QString caption(const char *field)
    {
        // The captions checked in the tests come from this same map, so a wording changed here
        // changes both the stored layout and the expectation. Two fields share one caption, the
        // bill note and the line note, so a caption does not identify a field.
        static const std::map<QString, QString> names{
            {"BILL_ID", u8s("单据编号")}, {"BILL_DATE", u8s("单据日期")}, {"CLIENT_NAME", u8s("客户名称")},
            {"BILL_TEXT_NOTE", u8s("备注")}, {"DETAIL_RECORD_ID", u8s("序号")},
            {"ENDPRODUCT_ID", u8s("产品编号")}, {"ENDPRODUCT_NAME", u8s("产品名称")},
            {"NDETAIL_SELL_NUMBER", u8s("数量")}, {"DETAIL_SELL_PRICE", u8s("单价")},
            {"NDETAIL_SELL_MONEY", u8s("金额")}, {"DETAIL_REAL_SELL_PRICE", u8s("实售单价")},
            {"NDETAIL_SELL_SHOULD_MONEY", u8s("实售金额")}, {"SELL_NOTE", u8s("备注")}};
        const auto it = names.find(QString::fromLatin1(field));
        // A field without a name of its own gets the last 18 characters of its field name, which
        // keeps within the 20 bytes. NDETAIL_SELL_TAX_SHOULD_MONEY has 29 characters and becomes
        // L_TAX_SHOULD_MONEY. The end is kept because that is where similar field names differ.
        return it != names.end() ? it->second : QString::fromLatin1(field).right(18);
    }
    void header(std::initializer_list<LayoutRow> rows) { writeRows("SYS_SELL_MASTER_FIELD_TABLE", rows); }
    void lines(std::initializer_list<LayoutRow> rows) { writeRows("SYS_SELL_DETAIL_FIELD_TABLE", rows); }

    // Puts the list on the wanted bill, reads the three layouts as they stand now and shows the
    // window over them. The window's constructor takes no arguments, so the list, the rounding
    // settings and the layouts must all be assigned before show().
    std::unique_ptr<TSelectSellEndproductDetailShowForm> open(const char *bill, int priceDecimals = 2,
                                                              const QString &priceRule = u8s("四舍五入"))
    {
        // An EXPECT and not an ASSERT, since ASSERT returns without a value and this function has
        // to return the form. A bill missing from the list is reported and the test goes on with
        // whatever record is current.
        EXPECT_TRUE(list.Locate("BILL_RECORD_ID", bill));
        headerRows = OpenSql("ZIVavuRiroRizi", "SELECT * FROM SYS_SELL_MASTER_FIELD_TABLE ORDER BY FIELD_ORDER");
        lineRows = OpenSql("ZIVavuRiroRizi", "SELECT * FROM SYS_SELL_DETAIL_FIELD_TABLE ORDER BY FIELD_ORDER");
        productRows = OpenSql("ZIVavuRiroRizi", "SELECT * FROM SYS_ENDPRODUCT_FIELD_TABLE ORDER BY FIELD_ORDER");
        auto form = std::make_unique<TSelectSellEndproductDetailShowForm>();
        form->BillList = &list;
        // Money has one decimal and prices two by default, so a figure rounded by the wrong
        // setting is noticed: 31.06 shows as 31.1 by the money rule and would stay 31.06 by the
        // price rule.
        form->MoneyDecimals = 1;
        form->MoneyRoundRule = u8s("四舍五入");
        form->PriceDecimals = priceDecimals;
        form->PriceRoundRule = priceRule;
        form->HeaderFieldRows = headerRows.get();
        form->LineFieldRows = lineRows.get();
        form->ProductFieldRows = productRows.get();
        form->show();
        // Handles the events queued by show(), so that the tests can read positions, visibility
        // and colours straight after open().
        testhelpers::processEvents();
        return form;
    }
    QString one(const QString &sql) { return db.value(sql).toString(); }
    // Every stored value of the bills and their lines.
    QString bills()
    {
        // Comparing this text before and after a test shows whether a bill or line was written. In
        // SQLite a || chain with a NULL part is NULL as a whole and group_concat skips it, so
        // every column joined here has to hold a value or its row drops out of the comparison.
        return one("SELECT group_concat(r, '|') FROM (SELECT BILL_RECORD_ID || BILL_TYPE || STATUS || "
                   "BILL_ID || BILL_SELL_MONEY || BILL_TEXT_NOTE || EDIT_NAME || EDIT_DATE AS r FROM "
                   "QX_SELL_MASTER_TABLE UNION ALL SELECT BILL_RECORD_ID || DETAIL_RECORD_ID || "
                   "ENDPRODUCT_ID || DETAIL_SELL_NUMBER || DETAIL_SELL_MONEY || EDIT_NAME FROM "
                   "QX_SELL_DETAIL_TABLE)");
    }

    // Collects the texts of the message boxes over the whole test. Tests that check one step at a
    // time call clear() before it, otherwise the prompts of earlier steps would be counted too.
    testhelpers::MessageResponder boxes;
    TQXQuery list;
    // The window receives plain pointers to these queries, so the fixture owns them and they stay
    // open after open() returns. The next open() replaces them.
    std::unique_ptr<TQuery> headerRows, lineRows, productRows;
};

// ---- panels ------------------------------------------------------------------------------

TEST_F(ShowFormTest, HeaderPanelFollowsTheSaleHeaderLayout)
{
    // The position, the width and the tab order are checked when inView is true, so their zeros in
    // the hidden cases are fillers. The panel height is checked in each case, hidden or not.
    struct Case
    {
        const char *name;
        std::initializer_list<LayoutRow> rows;
        const char *field;
        K kind;
        bool inView;
        int left, top, width, tabOrder;
        int panel;
    };
    // The expected numbers follow a grid. Columns start at 63, 264, 465 and 666, 201 apart, and
    // rows at 7, 27, 47 and so on, 20 apart. A single box is 135 wide, two columns make 201 + 135
    // = 336 and four make 3 x 201 + 135 = 738. The panel is 14 + 20 for each row down to the last
    // one used: 34, 54, 74, 114. With nothing placed it is 25.
    const Case cases[] = {
        // Row 1 holds three boxes: the client name widens over the empty fourth slot.
        {"client name", {{"BILL_ID", "T", 1}, {"BILL_DATE", "D", 2}, {"CLIENT_NAME", "DT", 3}, {"BILL_TEXT_NOTE", "T", 21}},
         "CLIENT_NAME", K::Picker, true, 465, 7, 336, 3, 54},
        {"client phone in column 3", {{"BILL_ID", "T", 1}, {"CLIENT_PHONE", "T", 19}},
         "CLIENT_PHONE", K::Plain, true, 466, 87, 336, 19, 114},
        {"client phone in slot 21", {{"BILL_ID", "T", 1}, {"CLIENT_PHONE", "T", 21}},
         "CLIENT_PHONE", K::Plain, false, 0, 0, 0, 0, 34},
        {"bill number anywhere", {{"BILL_ID", "T", 7}}, "BILL_ID", K::Plain, true, 63, 7, 135, 0, 34},
        {"bill number listed", {{"BILL_ID", "DT", 1}}, "BILL_ID", K::Plain, false, 0, 0, 0, 0, 25},
        {"client number does not widen", {{"CLIENT_ID", "T", 2}}, "CLIENT_ID", K::Plain, true, 264, 7, 135, 2, 34},
        {"client number not in slot 1", {{"CLIENT_ID", "T", 1}}, "CLIENT_ID", K::Plain, false, 0, 0, 0, 0, 25},
        {"money does not widen", {{"BILL_ID", "T", 1}, {"NBILL_SELL_MONEY", "T", 6}},
         "NBILL_SELL_MONEY", K::Number, true, 264, 27, 135, 6, 54},
        // Nothing in slot 3: the note keeps to two columns.
        {"note", {{"BILL_ID", "T", 1}, {"BILL_DATE", "D", 2}, {"BILL_TEXT_NOTE", "T", 21}},
         "BILL_TEXT_NOTE", K::Plain, true, 63, 27, 336, 21, 54},
        // Slots 1 to 8 used: the note moves up to row 3 and the panel ends under it.
        {"note under row 2",
         {{"BILL_ID", "T", 1}, {"BILL_DATE", "D", 2}, {"BILL_TEXT_FIELD1", "T", 3}, {"BILL_TEXT_FIELD2", "T", 4},
          {"BILL_TEXT_FIELD3", "T", 5}, {"BILL_TEXT_FIELD4", "T", 6}, {"BILL_NUMBER_FIELD1", "T", 7},
          {"BILL_NUMBER_FIELD2", "T", 8}, {"BILL_TEXT_NOTE", "T", 21}},
         "BILL_TEXT_NOTE", K::Plain, true, 63, 47, 738, 21, 74},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        header(c.rows);
        auto form = open("S1");
        // One field can have several controls of different kinds, so the lookup needs both the
        // field and the kind. The control must exist even when the layout does not place it: a
        // hidden case expects an invisible widget, not a null pointer.
        QWidget *w = form->HeaderControl(c.field, c.kind);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->isVisible(), c.inView);
        if (c.inView) {
            EXPECT_EQ(w->geometry(), QRect(c.left, c.top, c.width, 20));
            // The form hands out its layout as const while the lookup by field is not a const
            // method. The cast is used here for reading alone.
            const TPlacedControl *placed = const_cast<TFieldLayout &>(form->HeaderLayout()).Control(c.field, c.kind);
            // The tab order is the slot number, 3 for the client name and 21 for the note. The
            // bill number is the exception: configured in slot 7 it is still expected first, with
            // 0.
            EXPECT_EQ(placed->TabOrder, c.tabOrder);
        }
        EXPECT_EQ(form->Panel5->height(), c.panel);
    }
}

TEST_F(ShowFormTest, HeaderCaptionsAreBlackButTheClientContactsAndEveryBoxOnlyShows)
{
    header({{"BILL_ID", "T", 1}, {"BILL_DATE", "D", 2}, {"CLIENT_NAME", "DT", 3},
            {"CLIENT_PHONE", "T", 4}, {"NBILL_SELL_MONEY", "T", 6}, {"BILL_TEXT_NOTE", "T", 21}});
    auto form = open("S1");
    // The reference colour is read from the panel itself, so the check means "same as the
    // surrounding text" and does not depend on the palette of the machine that runs the test.
    const QColor black = form->Panel5->palette().color(QPalette::WindowText);
    struct Case { int slot; QColor colour; };
    for (const Case &c : {Case{3, black}, Case{4, QColor(Qt::blue)}, Case{6, black}}) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(form->HeaderLabel(c.slot)->palette().color(QPalette::WindowText), c.colour);
    }
    // Slot 5 is left out of this layout between two used slots, so its label has to vanish and
    // must not keep a caption from the design.
    EXPECT_FALSE(form->HeaderLabel(5)->isVisible());
    EXPECT_EQ(testhelpers::lineEditText(form->HeaderControl("BILL_ID", K::Plain)), "X001");
    EXPECT_EQ(testhelpers::lineEditText(form->HeaderControl("CLIENT_NAME", K::Picker)), u8s("乙店"));
    EXPECT_EQ(testhelpers::lineEditText(form->HeaderControl("NBILL_SELL_MONEY", K::Number)), "30");
    // The list carries no phone: the slot shows its caption over an empty box.
    EXPECT_EQ(form->HeaderLabel(4)->text(), caption("CLIENT_PHONE"));
    EXPECT_EQ(testhelpers::lineEditText(form->HeaderControl("CLIENT_PHONE", K::Plain)), "");
    // A picked field is a plain box here: no button to press.
    EXPECT_EQ(QString(form->HeaderControl("CLIENT_NAME", K::Picker)->metaObject()->className()), "TQXDBEdit");
    // Typing into a box changes neither the box nor the list.
    QWidget *note = form->HeaderControl("BILL_TEXT_NOTE", K::Plain);
    // The keys go to a box that has the focus, as a user's would. The list's state is checked
    // afterwards because a bound box that accepted a key would put its dataset into edit mode even
    // if the text were later restored.
    note->setFocus();
    QTest::keyClicks(note, "xyz");
    EXPECT_EQ(testhelpers::lineEditText(note), u8s("头单"));
    EXPECT_EQ(list.State(), dsBrowse);
}

TEST_F(ShowFormTest, LinePanelFollowsTheSaleLineLayout)
{
    struct Case
    {
        const char *name;
        std::initializer_list<LayoutRow> rows;
        const char *field;
        K kind;
        bool inView;
        int left, top, width;
        int panel;
    };
    // Shared by four cases. Copying an initializer_list copies no rows but refers to the same
    // array, so this variable has to stay in scope as long as the cases that use it.
    const std::initializer_list<LayoutRow> standard{
        {"DETAIL_RECORD_ID", "T", 1}, {"ENDPRODUCT_ID", "DT", 2}, {"ENDPRODUCT_NAME", "DT", 3},
        {"ENDPRODUCT_STANDARD", "DT", 4}, {"ENDPRODUCT_UNIT", "DT", 5}, {"NDETAIL_SELL_NUMBER", "T", 6},
        {"DETAIL_SELL_PRICE", "T", 7}, {"NDETAIL_SELL_MONEY", "T", 8}, {"NDETAIL_SELL_KICKBACK_MONEY", "T", 9},
        {"NDETAIL_SELL_SHOULD_MONEY", "T", 10}, {"DETAIL_SELL_TAX_RATE", "T", 11},
        {"NDETAIL_SELL_TAX_MONEY", "T", 12}, {"NDETAIL_SELL_TAX_SHOULD_MONEY", "T", 13}, {"SELL_NOTE", "T", 21}};
    // The grid is the header's. A text field widens over the empty slots to its right up to the
    // edge at 801: from slot 14 that is 801 - 264 = 537, from slot 15 it is 336. Dates and numbers
    // keep to 135. The height is 22 for the bare panel plus 20 per row less 8, so two rows give 32
    // + 22 and four give 72 + 22.
    const Case cases[] = {
        // The default sale line layout: the note moves under row 4, nothing widens.
        {"default note", standard, "SELL_NOTE", K::Plain, true, 63, 87, 738, 114},
        {"default name", standard, "ENDPRODUCT_NAME", K::Picker, true, 465, 7, 135, 114},
        {"default amount due alone in row 4", standard, "NDETAIL_SELL_TAX_SHOULD_MONEY", K::Number, true, 63, 67, 135, 114},
        {"default tax rate shown", standard, "DETAIL_SELL_TAX_RATE", K::Number, true, 465, 47, 135, 114},
        {"unit typed in slot 8", {{"ENDPRODUCT_UNIT", "T", 8}}, "ENDPRODUCT_UNIT", K::Plain, true, 666, 27, 135, 32 + 22},
        {"line number in slot 9", {{"DETAIL_RECORD_ID", "T", 9}}, "DETAIL_RECORD_ID", K::Number, true, 63, 7, 135, 34},
        {"product code typed", {{"ENDPRODUCT_ID", "T", 2}}, "ENDPRODUCT_ID", K::Picker, false, 0, 0, 0, 22},
        {"text in 14", {{"SELL_TEXT_FIELD1", "T", 14}}, "SELL_TEXT_FIELD1", K::Plain, true, 264, 67, 537, 72 + 22},
        {"text in 15", {{"SELL_TEXT_FIELD1", "T", 15}}, "SELL_TEXT_FIELD1", K::Plain, true, 465, 67, 336, 72 + 22},
        {"text in 13", {{"SELL_TEXT_FIELD1", "T", 13}}, "SELL_TEXT_FIELD1", K::Plain, true, 63, 67, 738, 72 + 22},
        {"listed text in 5", {{"SELL_TEXT_FIELD1", "DT", 5}}, "SELL_TEXT_FIELD1", K::ValueList, true, 63, 27, 738, 32 + 22},
        {"date in 5", {{"SELL_DATE_FIELD1", "D", 5}}, "SELL_DATE_FIELD1", K::Date, true, 63, 27, 135, 32 + 22},
        {"number in 5", {{"SELL_NUMBER_FIELD1", "T", 5}}, "SELL_NUMBER_FIELD1", K::Number, true, 63, 27, 135, 32 + 22},
        {"real price", {{"DETAIL_REAL_SELL_PRICE", "T", 6}}, "DETAIL_REAL_SELL_PRICE", K::Number, true, 264, 27, 135, 32 + 22},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lines(c.rows);
        auto form = open("S1");
        QWidget *w = form->LineControl(c.field, c.kind);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->isVisible(), c.inView);
        if (c.inView) {
            EXPECT_EQ(w->geometry(), QRect(c.left, c.top, c.width, 20));
        }
        EXPECT_EQ(form->Panel3->height(), c.panel);
    }
}

TEST_F(ShowFormTest, LinePanelLabelsOfFixedAndEmptySlots)
{
    lines({{"DETAIL_RECORD_ID", "T", 1}, {"ENDPRODUCT_ID", "DT", 2}, {"ENDPRODUCT_NAME", "DT", 3},
           {"ENDPRODUCT_STANDARD", "DT", 4}, {"ENDPRODUCT_UNIT", "DT", 5}, {"NDETAIL_SELL_NUMBER", "T", 6},
           {"DETAIL_SELL_PRICE", "T", 7}, {"NDETAIL_SELL_MONEY", "T", 8}, {"NDETAIL_SELL_KICKBACK_MONEY", "T", 9},
           {"NDETAIL_SELL_SHOULD_MONEY", "T", 10}, {"DETAIL_SELL_TAX_RATE", "T", 11},
           {"NDETAIL_SELL_TAX_MONEY", "T", 12}, {"NDETAIL_SELL_TAX_SHOULD_MONEY", "T", 13}, {"SELL_NOTE", "T", 21}});
    {
        // The inner blocks destroy each window before the next layout is written, so no two
        // windows of this test are open together.
        auto form = open("S1");
        for (int slot = 14; slot <= 20; ++slot)
            EXPECT_FALSE(form->LineLabel(slot)->isVisible()) << slot;
        // The note's box sits at 87 under the four rows in use, and its label 5 lower at 92. The
        // label has to move up together with the box, or the caption would stand away from its
        // field.
        EXPECT_EQ(form->LineLabel(21)->y(), 92);
        // No caption is coloured, the product's included.
        const QColor black = form->Panel3->palette().color(QPalette::WindowText);
        for (int slot : {2, 3, 5, 12})
            EXPECT_EQ(form->LineLabel(slot)->palette().color(QPalette::WindowText), black) << slot;
    }
    // The line number configured for slot 9 captions slot 1; slot 9 counts as empty. A product
    // code typed is bound out of view, its caption still shown.
    lines({{"DETAIL_RECORD_ID", "T", 9}, {"ENDPRODUCT_ID", "T", 2}});
    {
        auto form = open("S1");
        EXPECT_EQ(form->LineLabel(1)->text(), caption("DETAIL_RECORD_ID"));
        EXPECT_FALSE(form->LineLabel(9)->isVisible());
        EXPECT_TRUE(form->LineLabel(2)->isVisible());
        EXPECT_EQ(form->LineLabel(2)->text(), caption("ENDPRODUCT_ID"));
        EXPECT_EQ(testhelpers::lineEditText(form->LineControl("DETAIL_RECORD_ID", K::Number)), "1");
    }
    // A listed text field takes the list box under its own name; its typed twin is parked.
    lines({{"SELL_TEXT_FIELD1", "DT", 5}});
    {
        auto form = open("S1");
        // The list box's object name contains ENDPRODUCT although the field's name does not, so
        // the name cannot be derived from the field. Looking it up by name and by field must give
        // the same widget.
        EXPECT_EQ(form->findChild<QWidget *>("QXDBComboEdit_SELL_ENDPRODUCT_TEXT_FIELD1"),
                  form->LineControl("SELL_TEXT_FIELD1", K::ValueList));
        // The control that is not chosen still has an entry in the layout, moved to a top position
        // outside the panel, in addition to being invisible.
        const TPlacedControl *typed =
            const_cast<TFieldLayout &>(form->LineLayout()).Control("SELL_TEXT_FIELD1", K::Plain);
        EXPECT_EQ(typed->Top, TFieldLayout::OutOfViewTop);
        EXPECT_FALSE(form->LineControl("SELL_TEXT_FIELD1", K::Plain)->isVisible());
    }
    // No line layout: nothing placed, the first label keeps its design caption.
    lines({});
    // With no rows the layout leaves the first label as designed, hides the other twenty and keeps
    // the panel at its bare 22. LineFieldsData must be empty as well, so nothing remains from a
    // default.
    auto form = open("S1");
    EXPECT_EQ(form->LineLabel(1)->text(), u8s("产品名称"));
    for (int slot = 2; slot <= 21; ++slot)
        EXPECT_FALSE(form->LineLabel(slot)->isVisible()) << slot;
    EXPECT_EQ(form->Panel3->height(), 22);
    EXPECT_TRUE(form->LineFieldsData.empty());
}

// ---- figures -----------------------------------------------------------------------------

TEST_F(ShowFormTest, LineFiguresShowReturnsPositiveWithTheirRealPriceAndDiscountRate)
{
    struct Case
    {
        const char *name;
        const char *bill; // S1 a sale, S2 a return
        QVariant quantity, price, should;
        int priceDecimals;
        const char *priceRule;
        const char *number, *shouldShown, *real, *rate;
    };
    const QVariant none;
    // The real price is the money due divided by the quantity, 30 / 3 = 10, and the rate is that
    // over the list price, 10 / 12 = 83.33. The rate uses the rounded real price: 100 / 3 gives
    // 33.33, and 33.33 / 50 gives 66.66, where the unrounded value would give 66.67. The rate
    // keeps two decimals even with four price decimals: 8.5 / 9 gives 94.44. With nothing charged,
    // or no discount, the rate is blank and the real price is the list price.
    const Case cases[] = {
        {"return", "S2", -3, 12, -30, 2, "四舍五入", "3", "30", "10", "83.33"},
        {"sale as stored", "S1", 3, 12, 30, 2, "四舍五入", "3", "30", "10", "83.33"},
        {"empty on a sale", "S1", none, 12, none, 2, "四舍五入", "", "", "", "0"},
        {"empty on a return", "S2", none, 12, none, 2, "四舍五入", "0", "0", "", "0"},
        {"no quantity, no price", "S1", 0, 0, 5, 2, "四舍五入", "0", "5", "", ""},
        {"nothing charged", "S1", 2, 12, 0, 2, "四舍五入", "2", "0", "12", ""},
        {"real price is the list price", "S1", 2, 12, 24, 2, "四舍五入", "2", "24", "12", ""},
        {"rate by two decimals", "S1", 10, 9, 85, 4, "五舍六入", "10", "85", "8.5", "94.44"},
        {"real price by the price rule", "S1", 3, 50, 100, 2, "四舍五入", "3", "100", "33.33", "66.66"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's own lines are removed first, so the query holds just the line of this case
        // and its current record is the one under test.
        db.exec("DELETE FROM QX_SELL_DETAIL_TABLE");
        addLine(c.bill, 1, "A", c.quantity, c.price, c.should, c.should);
        auto form = open(c.bill, c.priceDecimals, u8s(c.priceRule));
        TQXQuery &q = *form->Query;
        ASSERT_EQ(q.RecordCount(), 1);
        // Compared as text because a blank figure and a zero must stay apart. A blank quantity
        // stays blank on a sale, but on a return, where the sign is turned, it shows as 0.
        EXPECT_EQ(q.FieldByName("NDETAIL_SELL_NUMBER")->AsString(), c.number);
        EXPECT_EQ(q.FieldByName("NDETAIL_SELL_SHOULD_MONEY")->AsString(), c.shouldShown);
        EXPECT_EQ(q.FieldByName("DETAIL_REAL_SELL_PRICE")->AsString(), c.real);
        EXPECT_EQ(q.FieldByName("DETAIL_SELL_KICKBACK_RATE")->AsString(), c.rate);
    }
}

// A figure has two edits in one place, one bound to the line query and an unbound one reached
// through EntryTwin(). In this window the bound edit is the one that shows, so a twin that became
// visible would cover it.
TEST_F(ShowFormTest, FigureSlotsShowTheBoundEditsOnly)
{
    auto form = open("S2");
    QWidget *bound = form->LineControl("NDETAIL_SELL_NUMBER", K::Number);
    QLineEdit *twin = form->EntryTwin("QXEdit_DETAIL_SELL_NUMBER");
    ASSERT_TRUE(bound && twin);
    EXPECT_TRUE(bound->isVisible());
    EXPECT_EQ(testhelpers::lineEditText(bound), "3");
    EXPECT_FALSE(twin->isVisible());
    EXPECT_TRUE(twin->isReadOnly());
    // The twin is placed by the layout even while it is hidden, so both edits share one position
    // and the choice between them is made by visibility alone.
    EXPECT_EQ(twin->geometry(), bound->geometry());
    EXPECT_EQ(bound->focusPolicy(), Qt::StrongFocus);
    // The real price shows but is never tabbed to.
    QWidget *real = form->LineControl("DETAIL_REAL_SELL_PRICE", K::Number);
    EXPECT_TRUE(real->isVisible());
    EXPECT_EQ(testhelpers::lineEditText(real), "10");
    EXPECT_EQ(real->focusPolicy(), Qt::NoFocus);
    for (const char *name : {"QXEdit_DETAIL_SELL_KICKBACK_RATE", "QXEdit_DETAIL_REAL_SELL_PRICE"})
        EXPECT_FALSE(form->EntryTwin(name)->isVisible()) << name;
    // A figure the layout leaves out shows neither edit.
    EXPECT_FALSE(form->LineControl("NDETAIL_SELL_TAX_MONEY", K::Number)->isVisible());
    EXPECT_FALSE(form->EntryTwin("QXEdit_DETAIL_SELL_TAX_MONEY")->isVisible());
}

// ---- stepping through the list ---------------------------------------------------------

TEST_F(ShowFormTest, NavigationStepsThroughTheListWithTitleLinesAndColours)
{
    const QString before = bills();
    auto form = open("S2");
    // Joins everything that has to change together on a step: the list's record, the title, the
    // number of lines, the bound header box and the footer colour. A step that moves the list but
    // forgets one of them gives a different text.
    auto state = [&] {
        return QStringList{list.FieldByName("BILL_RECORD_ID")->AsString(), form->Label240->Caption(),
                           QString::number(form->Query->RecordCount()),
                           testhelpers::lineEditText(form->HeaderControl("BILL_ID", K::Plain)),
                           ui::toQColor(form->DBGrid->FooterFontColor()).name()}
            .join('/');
    };
    EXPECT_EQ(state(), u8s("S2/销售退货单/1/X002/#ff0000"));
    struct Step { QPushButton *button; const char *after; const char *prompt; };
    // The steps build on each other and must stay in this order. From S2, next reaches S3 and a
    // second next prompts there. Prior goes back to S2, first to S1, where prior prompts, and last
    // ends on S3. The final check that the list stands on S3 depends on that last step.
    const Step steps[] = {
        {form->button1_next, "S3/销售出库单/0/X003/#000000", nullptr},
        {form->button1_next, "S3/销售出库单/0/X003/#000000", "已到最后一个纪录"},
        {form->button1_prior, "S2/销售退货单/1/X002/#ff0000", nullptr},
        {form->button1_first, "S1/销售出库单/2/X001/#000000", nullptr},
        {form->button1_prior, "S1/销售出库单/2/X001/#000000", "已到第一个纪录"},
        {form->button1_last, "S3/销售出库单/0/X003/#000000", nullptr},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.after);
        boxes.clear();
        // The buttons stay enabled at either end of the list.
        ASSERT_TRUE(s.button->isVisible() && s.button->isEnabled());
        s.button->click();
        EXPECT_EQ(state(), u8s(s.after));
        EXPECT_EQ(boxes.texts(), s.prompt ? QStringList{u8s(s.prompt)} : QStringList{});
    }
    form->button_close->click();
    EXPECT_FALSE(form->isVisible());
    // The window is destroyed before the list is checked, since the list belongs to the client's
    // window and has to survive this one with its position kept.
    form.reset();
    // The list stays open on the last bill shown; no bill or line was written.
    EXPECT_TRUE(list.Active());
    EXPECT_EQ(list.FieldByName("BILL_RECORD_ID")->AsString(), "S3");
    EXPECT_EQ(bills(), before);
}

TEST_F(ShowFormTest, AOneBillListPromptsAtBothEndsAndReloadsTheSameLines)
{
    // The condition is put in front of ORDER BY, behind the existing WHERE. The list has to be
    // closed and opened again before the new text has an effect.
    list.SQL().SetText(list.SQL().Text().replace("ORDER BY", "AND A.BILL_RECORD_ID = 'S1' ORDER BY"));
    list.CloseData();
    list.OpenData();
    auto form = open("S1");
    for (QPushButton *b : {form->button1_prior, form->button1_next}) {
        boxes.clear();
        b->click();
        EXPECT_EQ(boxes.count(), 1);
        EXPECT_EQ(form->Query->RecordCount(), 2);
    }
    // The responder was cleared before each press, so what remains is the prompt of the second
    // button, next.
    EXPECT_EQ(boxes.texts(), QStringList{u8s("已到最后一个纪录")});
}

TEST_F(ShowFormTest, CommandKeysOfTheBillWindowsDoNothing)
{
    const QString before = bills();
    auto form = open("S1");
    form->DBGrid->setFocus();
    for (int key : {Qt::Key_F3, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F11}) {
        pressKey(form.get(), key);
        // Events are handled after each key, so a dialog opened through a queued event appears
        // before the next key is sent and the failure names the right key.
        testhelpers::processEvents();
        EXPECT_EQ(testhelpers::activeModalDialog(), nullptr) << key;
    }
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(list.State(), dsBrowse);
    EXPECT_EQ(form->Query->State(), dsBrowse);
    EXPECT_EQ(bills(), before);
    // The element type is spelled out so that buttons of different classes convert to one base
    // pointer. A plain braced list needs a single type.
    for (QWidget *b : std::initializer_list<QWidget *>{form->Button_New, form->button_add, form->button_edit,
                                                       form->button_delete, form->button_save,
                                                       form->button_cancel, form->Button_Print, form->button_Ok})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    // The buttons shown, where the window puts them.
    struct Place { QWidget *button; QRect at; };
    // The lower row is spaced by the button width of 76: last ends at 443 + 76 = 519, where close
    // begins. First ends at 291, which leaves 152 up to last, exactly the room for two more
    // buttons of that width.
    for (const Place &p : {Place{form->SpeedButton5, {332, 8, 147, 27}}, Place{form->button1_first, {215, 35, 76, 27}},
                           Place{form->button1_last, {443, 35, 76, 27}}, Place{form->button_close, {519, 35, 76, 27}}})
        EXPECT_EQ(p.button->geometry(), p.at) << p.button->objectName().toStdString();
    EXPECT_EQ(form->size(), QSize(818, 560));
    pressKey(form.get(), Qt::Key_F12);
    EXPECT_FALSE(form->isVisible());
}

// ---- grid ----------------------------------------------------------------------------------

TEST_F(ShowFormTest, GridColoursFollowTheBillsStatusAndType)
{
    auto form = open("S1");
    TField *field = form->Query->FieldByName("ENDPRODUCT_ID");
    // Asks the grid for a cell's colours on a canvas that starts white with black letters. White
    // or black in the result therefore means the grid left that part alone.
    auto paint = [&](bool selected) {
        TCellAttr canvas;
        canvas.Brush = Qt::white;
        canvas.FontColor = Qt::black;
        form->DBGrid->ApplyCellAttr(field, canvas, TGridDrawState{0, selected, false});
        return canvas.Brush.name() + '/' + canvas.FontColor.name();
    };
    const QString window = ui::toQColor(ui::clWindowText).name();
    EXPECT_EQ(paint(false), "#d0ffdc/" + window);
    // On a selected cell the bill's colour goes to the letters and the brush is not touched, the
    // reverse of the unselected cell.
    EXPECT_EQ(paint(true), "#ffffff/#d0ffdc");
    // An approved return: the letters red, the background left alone.
    form->button1_next->click();
    // The field pointer fetched for S1 is used again after the step to S2. This relies on the line
    // query keeping its field objects when it loads another bill's lines.
    EXPECT_EQ(paint(false), "#ffffff/#ff0000");
    testhelpers::grabToPng(form.get(), QStringLiteral("sale_bill_show_return"));
}

TEST_F(ShowFormTest, LineColumnsFootersAndTheUsersStoredLayout)
{
    addLine("S1", 3, "C", 1, 1.06, 1.06, 1.06);
    // Emptied here so that the captions compared at the end of the test must have been written by
    // opening the window and cannot be left over from an earlier one.
    ProductIdCaption.clear();
    ProductNameCaption.clear();
    for (bool ledger : {false, true}) {
        SCOPED_TRACE(ledger);
        FinancialFormat = ledger;
        auto form = open("S1");
        TQXNDBGrid *grid = form->DBGrid;
        // The configured columns in the layout's order, the audit columns after them.
        QStringList columns;
        for (int v = 0; v < grid->ColumnCount(); ++v)
            if (grid->ColumnVisible(v))
                columns << grid->ColumnField(v)->FieldName();
        // The last four visible columns are sorted before the comparison, so the test fixes which
        // audit columns come last but not their order among themselves.
        QStringList audit = columns.mid(columns.size() - 4);
        audit.sort();
        EXPECT_EQ(audit, QStringList({"CREATE_DATE", "CREATE_NAME", "EDIT_DATE", "EDIT_NAME"}));
        EXPECT_TRUE(columns.contains("NDETAIL_SELL_MONEY"));
        EXPECT_EQ(grid->FooterText(grid->VisualIndexOf("DETAIL_RECORD_ID")), u8s("合计"));
        EXPECT_EQ(grid->FooterText(grid->VisualIndexOf("ENDPRODUCT_ID")), "3");
        // 20 + 10 + 1.06 by one money decimal (ledger cells show the cents).
        EXPECT_EQ(grid->FooterText(grid->VisualIndexOf("NDETAIL_SELL_MONEY")), ledger ? "31.10" : "31.1");
        const TFieldsData *money = grid->DescriptionOf(form->Query->FieldByName("NDETAIL_SELL_MONEY"));
        ASSERT_TRUE(money);
        EXPECT_EQ(money->LedgerMoney, ledger);
        const TFieldsData *price = grid->DescriptionOf(form->Query->FieldByName("DETAIL_SELL_PRICE"));
        // The ledger format is for money, so a unit price stays without it in both passes, even
        // with the switch on.
        EXPECT_FALSE(price->LedgerMoney);
        EXPECT_EQ(price->FooterKind, "@Sum"); // every number column sums, the price too
        // 10 + 10 + 1.06, not rounded by the money decimal.
        EXPECT_EQ(grid->FooterText(grid->VisualIndexOf("DETAIL_SELL_PRICE")), "21.06");
    }
    // The columns this user arranged in the entry window: the same in this one.
    db.exec("INSERT INTO SYS_SELL_ENDPRODUCT_DETAIL_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME, "
            "FIELD_WIDTH, FIELD_ORDER) VALUES ('U01', 'SelectStockEndproductDetailForm', 'DBGrid', "
            "'ENDPRODUCT_NAME', 150, 1), ('U01', 'SelectStockEndproductDetailForm', 'DBGrid', "
            "'ENDPRODUCT_ID', 90, 2)");
    auto form = open("S1");
    // The layout has the product code in slot 2 and the name in slot 3. Finding the name in front
    // of the code shows that the user's stored order was applied and not the layout's.
    EXPECT_EQ(form->DBGrid->VisualIndexOf("ENDPRODUCT_NAME"), 0);
    EXPECT_EQ(form->DBGrid->ColumnWidth(0), 150);
    EXPECT_EQ(form->DBGrid->ColumnField(1)->FieldName(), "ENDPRODUCT_ID");
    // The right mouse button offers the default columns back; Yes drops this user's layout.
    boxes.answer(ui::MessageAnswer::Yes);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(form->DBGrid->viewport(), &menu);
    EXPECT_EQ(boxes.texts(), QStringList({u8s("是否恢复默认显示设置 ?"), u8s("请关闭窗口后再重新打开")}));
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_SELL_ENDPRODUCT_DETAIL_TABLE WHERE USE_ID = 'U01'"), "0");
    // A width changed here is kept for the entry window when this window goes.
    form = open("S1");
    form->DBGrid->SetColumnWidth(form->DBGrid->VisualIndexOf("ENDPRODUCT_NAME"), 120);
    // Destroying the window is what stores the column widths, so the table is read after the
    // reset. The row is filed under the entry window's form name, which is how both windows share
    // one arrangement.
    form.reset();
    EXPECT_EQ(one("SELECT FIELD_WIDTH FROM SYS_SELL_ENDPRODUCT_DETAIL_TABLE WHERE USE_ID = 'U01' AND "
                  "FORM_NAME = 'SelectStockEndproductDetailForm' AND DBGRID_NAME = 'DBGrid' AND "
                  "FIELD_NAME = 'ENDPRODUCT_NAME'"),
              "120");
    // The layout's captions are the program's captions of the product fields.
    EXPECT_EQ(ProductIdCaption, caption("ENDPRODUCT_ID"));
    EXPECT_EQ(ProductNameCaption, caption("ENDPRODUCT_NAME"));
}

// ---- product card ------------------------------------------------------------------------

TEST_F(ShowFormTest, ProductCardNeedsTheRightAndSeedsOnlyAClosedEmptyProductLayout)
{
    auto count = [&] { return one("SELECT COUNT(*) FROM SYS_ENDPRODUCT_FIELD_TABLE"); };
    const QString y = u8s("是"), n = u8s("否");
    // Without the product register's browse right: the message, nothing written.
    grant(4, 1, {y, y, y, n, y, y, y});
    auto form = open("S1");
    form->SpeedButton5->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("您没有在程序\"库存产品资料录入编辑\"中的权限")});
    EXPECT_EQ(count(), "0");
    // A bill without lines opens nothing.
    grant(4, 1, {y, y, y, y, y, y, y});
    boxes.clear();
    // The last bill, S3, has no lines. The press has no product to show and must end silently,
    // without a message and without filling the product layout.
    form->button1_last->click();
    form->SpeedButton5->click();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(count(), "0");
    // With lines the card opens on the line's product. The opener's layout, open and empty, is
    // shown as it is; closed, it is opened and given the default rows, once.
    form->button1_first->click();
    struct Round
    {
        bool closed;
        const char *rows;
    };
    // The rounds depend on each other. The open, empty layout stays at 0 rows. Closed, it is
    // opened and given 7 default rows. Closed once more, it already has rows and must stay at 7
    // and not grow to 14.
    for (const Round r : {Round{false, "0"}, Round{true, "7"}, Round{true, "7"}}) {
        SCOPED_TRACE(r.closed);
        if (r.closed)
            form->ProductFieldRows->Close();
        QString shown;
        bool held = false;
        // The press does not return until the card is closed, so the card can only be looked at
        // from a timer that fires while it is open. The timer is stopped on the first sight of the
        // card and before closing it, so one card is recorded once.
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *card = dynamic_cast<TShowEndProductForm *>(w); card && card->isVisible()) {
                    timer.stop();
                    shown = card->windowTitle() + '|' + card->SourceQuery->FieldByName("ENDPRODUCT_ID")->AsString();
                    // While the card is open the button has to be disabled, which prevents a
                    // second card, and the card must use the opener's own layout query and not a
                    // copy.
                    held = !form->SpeedButton5->isEnabled() && card->FieldNameQuery == form->ProductFieldRows;
                    card->close();
                }
        });
        timer.start();
        form->SpeedButton5->click();
        EXPECT_EQ(shown, u8s("库存产品资料显示窗口|A"));
        EXPECT_TRUE(held);
        EXPECT_EQ(count(), r.rows);
        EXPECT_TRUE(form->ProductFieldRows->Active());
        EXPECT_EQ(QString::number(form->ProductFieldRows->RecordCount()), r.rows);
        EXPECT_TRUE(form->SpeedButton5->isEnabled());
    }
    // Fixes the default rows with their slots. They run from 1 to 6 and then jump to 25 for the
    // note.
    EXPECT_EQ(one("SELECT group_concat(FIELD_NAME || ':' || FIELD_ORDER, ',') FROM "
                  "(SELECT * FROM SYS_ENDPRODUCT_FIELD_TABLE ORDER BY FIELD_ORDER)"),
              "ENDPRODUCT_ID:1,ENDPRODUCT_NAME:2,ENDPRODUCT_STANDARD:3,ENDPRODUCT_SELL_PRICE:4,"
              "ENDPRODUCT_NUMBER:5,ENDPRODUCT_UNIT:6,ENDPRODUCT_TEXT_NOTE:25");
}

} // namespace

namespace {

// The window is built by hand because open() expects to find a bill in the list. The product
// layout and the rounding settings are left unset, so the product button must give up before it
// needs them.
TEST_F(ShowFormTest, AnEmptyListShowsNothingAndStepsNowhere)
{
    list.SQL().SetText(list.SQL().Text().replace("ORDER BY", "AND A.BILL_RECORD_ID = 'NONE' ORDER BY"));
    list.CloseData();
    list.OpenData();
    headerRows = OpenSql("ZIVavuRiroRizi", "SELECT * FROM SYS_SELL_MASTER_FIELD_TABLE ORDER BY FIELD_ORDER");
    lineRows = OpenSql("ZIVavuRiroRizi", "SELECT * FROM SYS_SELL_DETAIL_FIELD_TABLE ORDER BY FIELD_ORDER");
    TSelectSellEndproductDetailShowForm form;
    form.BillList = &list;
    form.HeaderFieldRows = headerRows.get();
    form.LineFieldRows = lineRows.get();
    form.show();
    testhelpers::processEvents();
    // With no current bill there is no type to name, and the title falls back to that of a sale.
    EXPECT_EQ(form.Label240->Caption(), u8s("销售出库单"));
    EXPECT_EQ(testhelpers::lineEditText(form.HeaderControl("BILL_ID", K::Plain)), "");
    for (QPushButton *b : {form.button1_first, form.button1_prior, form.button1_next, form.button1_last}) {
        b->click();
        EXPECT_TRUE(form.Query->Active());
        EXPECT_EQ(form.Query->RecordCount(), 0);
    }
    form.SpeedButton5->click();
    // Counts the boxes of the four step buttons and the product button together. An empty list
    // gives no "first" or "last" prompt, unlike a list with one bill.
    EXPECT_EQ(boxes.count(), 0);
}

// The default header has the number, the date and the client name in slots 1, 2 and 3, so two
// presses of Enter should end on the client box. The dialog check stands there because a client
// field is one that is picked.
TEST_F(ShowFormTest, EnterMovesThroughTheHeaderBoxesWithoutOpeningAPicker)
{
    auto form = open("S1");
    QWidget *id = form->HeaderControl("BILL_ID", K::Plain);
    id->setFocus();
    pressKey(form.get(), Qt::Key_Return);
    EXPECT_TRUE(testhelpers::holdsFocus(form->HeaderControl("BILL_DATE", K::Date)));
    pressKey(form.get(), Qt::Key_Return);
    EXPECT_EQ(testhelpers::activeModalDialog(), nullptr);
    EXPECT_TRUE(testhelpers::holdsFocus(form->HeaderControl("CLIENT_NAME", K::Picker)));
}

} // namespace

namespace {

TEST_F(ShowFormTest, AFailingProductLayoutSeedWritesNoRowAndOpensNoCard)
{
    const QString y = u8s("是");
    grant(4, 1, {y, y, y, y, y, y, y});
    // The trigger refuses the third default row after two have been accepted. The count of 0 at
    // the end therefore proves that the accepted rows are taken back too, and not merely that the
    // filling stopped.
    db.exec("CREATE TRIGGER refuse_third BEFORE INSERT ON SYS_ENDPRODUCT_FIELD_TABLE "
            "WHEN NEW.FIELD_ORDER = 3 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto form = open("S1");
    bool cardShown = false;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *card = dynamic_cast<TShowEndProductForm *>(w); card && card->isVisible()) {
                cardShown = true;
                // A card that did open would keep click() from returning. Closing it lets the test
                // go on and fail on cardShown instead of hanging.
                card->close();
            }
    });
    form->ProductFieldRows->Close(); // seeded only when it was closed
    timer.start();
    form->SpeedButton5->click();
    timer.stop();
    EXPECT_FALSE(cardShown);
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_ENDPRODUCT_FIELD_TABLE"), "0");
    // The button is disabled while a card is being opened, so the failing path has to enable it
    // again as well, or the user could not try a second time.
    EXPECT_TRUE(form->SpeedButton5->isEnabled());
}

} // namespace

// The header's labels and boxes lie on the painted face that fills the header panel, flat and
// in the window's colour as before.
TEST_F(ShowFormTest, TheHeaderLiesOnAPaintedFaceThatFillsItsPanel)
{
    auto form = open("S1");
    auto *face = form->findChild<TQXPanel *>(QStringLiteral("QXPanel1"));
    ASSERT_TRUE(face);
    EXPECT_EQ(face->parentWidget(), form->Panel5);
    // Compared with the panel's own rect, because the panel's height follows the layout and the
    // face has to match whatever height results.
    EXPECT_EQ(face->geometry(), form->Panel5->rect());
    EXPECT_EQ(form->HeaderLabel(2)->parentWidget(), face);
    QWidget *client = form->HeaderControl("CLIENT_NAME", K::Picker);
    ASSERT_TRUE(client);
    EXPECT_EQ(client->parentWidget(), face);
    const QImage shot = face->grab().toImage();
    // The point lies one pixel in from the top right corner, above the first row of boxes at 7, so
    // nothing but the face's own painting is there. A raised edge or a colour gradient would give
    // another colour than the window's.
    EXPECT_EQ(shot.pixelColor(face->width() - 2, 1), ui::toQColor(ui::clBtnFace));
    testhelpers::grabToPng(form.get(), QStringLiteral("sale_bill_show_header_face"));
}
