// The read-only sale bill window that reads its own header, opened by the opening every sale
// bill button calls (ShowSaleBill) over a sale line list: its panels from the sale layouts, the
// figures of sales and returns, the owed amount, the title after every step, printing.
#include "bills/display/ShowSellEndproductDetailFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "bills/entry/BillPanelsUnit.h"
#include "registers/fields/FieldLayoutUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "platform/ui/Colors.h"
#include "shell/forms/FormsTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

using K = TFieldControlKind;

// One layout row as a test inserts it: `field` goes to FIELD_NAME and also supplies the caption,
// `find` goes to FIELD_FIND_TYPE, and `order` goes to FIELD_ORDER, the slot number in the panel.
struct Row
{
    const char *field;
    const char *find;
    QVariant order;
};

// Gives each test three bills with four lines between them, an open line list and full rights. The
// layout tables start empty, so a test that wants its own layout inserts it before the first
// opening; otherwise the window seeds its defaults.
class SaleShowTest : public FormsTest
{
protected:
    SaleShowTest()
    {
        InstallComponentDialogs();
        // A global, so it is set before any figure is formatted and set back in the destructor.
        // The expected figures are plain texts such as 27 and 100.
        FinancialFormat = false;
        // The print test expects the chooser to receive this same folder as its template folder.
        DatabaseFolder = db.directory();
        db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME) VALUES ('001', '华南')");
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_PHONE, CLIENT_ADD, "
                "CLIENT_REGION_ID) VALUES ('C1', 'K01', '乙店', '555', '江边路1号', '001')");
        // A sale of 100 with 40 received, its return, and a sale never received.
        db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_TYPE, BILL_ID, BILL_DATE, CLIENT_RECORD_ID, "
                "CLIENT_REGION_ID, STATUS, BILL_SELL_MONEY, BILL_SETAX_SHOULD_MONEY, BILL_SELL_PAY_MONEY) VALUES "
                "('S1', '销售出库', 'X001', '2026-03-01', 'C1', '001', '未审核', 100, 100, 40), "
                "('S2', '销售退货', 'X002', '2026-03-02', 'C1', '001', '已审核', -100, -100, -40), "
                "('S3', '销售出库', 'X003', '2026-03-03', 'C1', '001', '已审核', 5, 5, NULL)");
        // 3 at 10 for 27; the same returned; quantity 0; list price 0.
        addLine("S1", 1, "A", 3, 10, 30, 27);
        addLine("S1", 2, "B", 0, 10, 0, 0);
        addLine("S2", 1, "A", -3, 10, -30, -27);
        addLine("S3", 1, "C", 1, 0, 5, 5);
        // Sorting by bill number and then line gives S1/1, S1/2, S2/1, S3/1. The stepping test
        // counts on that order: one step on from S1/2 must land on the return S2.
        lines.SQL().SetText("SELECT A.*, B.BILL_ID FROM QX_SELL_DETAIL_TABLE A INNER JOIN QX_SELL_MASTER_TABLE B "
                            "ON A.BILL_RECORD_ID = B.BILL_RECORD_ID ORDER BY B.BILL_ID, A.DETAIL_RECORD_ID");
        lines.OpenData();
        const QString y = u8s("是");
        // All seven rights are granted. The fifth is the one the print test takes away to see the
        // print button disabled.
        grant(1, 3, {y, y, y, y, y, y, y});
    }
    ~SaleShowTest() override { FinancialFormat = false; }

    // Adds one sale line. `should` is bound twice, so the amount before tax and the amount with
    // tax are equal. The unit is a literal inside the VALUES list, so the nine bound values must
    // keep the column order with the unit skipped.
    void addLine(const char *bill, int n, const char *product, QVariant quantity, QVariant price, QVariant money,
                 QVariant should)
    {
        db.execValues("INSERT INTO QX_SELL_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
                      "ENDPRODUCT_NAME, ENDPRODUCT_UNIT, DETAIL_SELL_NUMBER, DETAIL_SELL_PRICE, DETAIL_SELL_MONEY, "
                      "DETAIL_SELL_SHOULD_MONEY, DETAIL_STAX_SHOULD_MONEY) VALUES (?, ?, ?, ?, '个', ?, ?, ?, ?, ?)",
                      {bill, n, product, QStringLiteral("品") + product, quantity, price, money, should, should});
    }
    // Returns a single value as text, which is why row counts are compared with strings such as
    // "5".
    QString one(const QString &sql) { return db.value(sql).toString(); }
    QString stored()
    {
        // A snapshot of the bills and lines, to be compared before and after a run. IFNULL matters
        // for S3, which has no received amount: joining a NULL makes the whole row NULL, and
        // group_concat skips NULLs, so the bill would drop out of the snapshot unnoticed.
        return one("SELECT group_concat(r, '|') FROM (SELECT BILL_RECORD_ID || BILL_TYPE || STATUS || "
                   "BILL_SETAX_SHOULD_MONEY || IFNULL(BILL_SELL_PAY_MONEY, '') AS r FROM QX_SELL_MASTER_TABLE "
                   "UNION ALL SELECT BILL_RECORD_ID || DETAIL_RECORD_ID || DETAIL_SELL_NUMBER FROM QX_SELL_DETAIL_TABLE)");
    }
    // The window over the line list standing on `line` of `bill`; `look` runs while it is up.
    void show(const char *bill, int line, const std::function<void(TShowSellEndproductDetailForm &)> &look)
    {
        // The window opens from the list's current record, so the list is placed first. If the
        // line is not found, the assertion leaves this helper and no window is opened.
        ASSERT_TRUE(lines.Locate("BILL_RECORD_ID;DETAIL_RECORD_ID", QVariantList{bill, line}));
        // Proves that the window came up. Without this flag, a window that never opened would skip
        // the checks in `look` and the test would still pass.
        bool seen = false;
        // Registered before ShowSaleBill because that call does not return until the modal window
        // is closed. The captured locals therefore stay alive while the handler runs.
        testhelpers::whenModalShownAs<TShowSellEndproductDetailForm>([&](TShowSellEndproductDetailForm *w) {
            // Declared first so that it takes effect last, when the handler is left. That also
            // covers a failed assertion inside `look`, which returns from `look` alone. Nothing
            // else here closes the window.
            testhelpers::DialogClosing closing{w};
            seen = true;
            look(*w);
        });
        ShowSaleBill(&lines, &button);
        EXPECT_TRUE(seen);
        // The button that opened the window must be usable again once the window is gone.
        EXPECT_TRUE(button.isEnabled());
    }

    // Collects the texts of message boxes; the stepping test clears it and then reads the
    // end-of-list message from it.
    testhelpers::MessageResponder boxes;
    TQXQuery lines;
    QPushButton button;
};

// Each case fills one layout table, opens S1 and compares one control's place and its panel's
// height. Slots run four to a row, and rows are 20 pixels apart starting at 7: slot 8 is row 2,
// column 4, so its top is 27, and slot 17 is row 5 with top 87. The note in slot 21 does not
// follow this rule; it moves to a free row.
TEST_F(SaleShowTest, PanelsFollowTheSaleLayouts)
{
    struct Case
    {
        const char *name;
        // Chooses three things together: the layout table to fill, the lookup for the control, and
        // the panel whose height is checked (Panel3 for lines, Panel5 for the header).
        bool lineSide;
        std::vector<Row> rows; // empty: the seeded default rows
        const char *field;
        K kind;
        // When false, the position and width are ignored, but the control must still exist and the
        // panel height is still checked.
        bool inView;
        int left, top, width;
        int panel;
    };
    // With nothing in slots 4 to 20 the note rises to row 2, top 27, and the panel ends 27 pixels
    // below that top: 27 + 27 = 54.
    const std::vector<Row> row2to5Empty{{"BILL_ID", "T", 1}, {"BILL_DATE", "D", 2}, {"CLIENT_NAME", "DT", 3},
                                         {"BILL_TEXT_NOTE", "T", 21}};
    // Slot 17 keeps row 5 in use while slots 13 to 16 are free. The note takes the free row 4 at
    // top 67, but the panel height still follows row 5: 87 + 27 = 114.
    const std::vector<Row> row4Empty{{"BILL_ID", "T", 1},           {"BILL_DATE", "D", 2},
                                      {"CLIENT_NAME", "DT", 3},      {"BILL_EMPLOYEE_NAME", "DT", 5},
                                      {"BILL_NUMBER_FIELD1", "T", 9}, {"BILL_NUMBER_FIELD2", "T", 17},
                                      {"BILL_TEXT_NOTE", "T", 21}};
    // The widths follow from the columns. A field starts at 63 in column 1 and at 264 in column 2
    // with width 135, so a note across two columns is 264 + 135 - 63 = 336 wide. The full-width
    // note is 738.
    const Case cases[] = {
        {"default header: client name over slot 4", false, {}, "CLIENT_NAME", K::Picker, true, 465, 7, 336, 74},
        {"default header: note under row 2", false, {}, "BILL_TEXT_NOTE", K::Plain, true, 63, 47, 738, 74},
        {"rows 2 to 5 empty", false, row2to5Empty, "BILL_TEXT_NOTE", K::Plain, true, 63, 27, 738, 54},
        {"row 4 empty between used rows", false, row4Empty, "BILL_TEXT_NOTE", K::Plain, true, 63, 67, 738, 114},
        {"slot 3 empty: the note two columns wide", false,
         {{"BILL_ID", "T", 1}, {"BILL_DATE", "D", 2}, {"BILL_TEXT_NOTE", "T", 21}}, "BILL_TEXT_NOTE", K::Plain,
         true, 63, 27, 336, 54},
        {"client phone in column 4", false, {{"BILL_ID", "T", 1}, {"CLIENT_PHONE", "T", 8}}, "CLIENT_PHONE",
         K::Plain, true, 668, 27, 135, 54},
        {"client address in column 3", false, {{"BILL_ID", "T", 1}, {"CLIENT_ADD", "T", 7}}, "CLIENT_ADD", K::Plain,
         true, 466, 27, 336, 54},
        {"client number never in slot 1", false, {{"CLIENT_ID", "T", 1}}, "CLIENT_ID", K::Plain, false, 0, 0, 0, 25},
        {"default lines: note under row 4", true, {}, "SELL_NOTE", K::Plain, true, 63, 87, 738, 114},
        {"product number in slot 7 shows at slot 2", true, {{"ENDPRODUCT_ID", "DT", 7}}, "ENDPRODUCT_ID", K::Picker,
         true, 264, 7, 135, kBillPanelFirstRowHeight},
        {"unit typed: not placed", true, {{"ENDPRODUCT_UNIT", "T", 5}}, "ENDPRODUCT_UNIT", K::Plain, false, 0, 0, 0,
         22},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = c.lineSide ? "SYS_SELL_DETAIL_FIELD_TABLE" : "SYS_SELL_MASTER_FIELD_TABLE";
        // Clears what the previous case inserted or the window seeded. A case without rows needs
        // the table empty, because that is when the window writes its defaults. The other side's
        // table keeps what earlier cases left in it.
        db.exec("DELETE FROM " + table);
        for (const Row &r : c.rows)
            db.execValues("INSERT INTO " + table + " (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                          "FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER) VALUES (?, ?, 'String', 10, ?, ?)",
                          {r.field, QString::fromLatin1(r.field).right(18), r.find, r.order});
        show("S1", 1, [&](TShowSellEndproductDetailForm &w) {
            // The kind is part of the lookup, so it has to match the control the field gets: the
            // client name is a picker, the note a plain edit.
            QWidget *control = c.lineSide ? w.LineControl(c.field, c.kind) : w.HeaderControl(c.field, c.kind);
            ASSERT_TRUE(control);
            EXPECT_EQ(control->isVisible(), c.inView);
            if (c.inView) {
                EXPECT_EQ(control->geometry(), QRect(c.left, c.top, c.width, 20));
            }
            EXPECT_EQ((c.lineSide ? w.Panel3 : w.Panel5)->height(), c.panel);
            // The client's details: never tabbed to.
            if (QString(c.field) == "CLIENT_PHONE") {
                EXPECT_EQ(control->focusPolicy(), Qt::NoFocus);
            }
        });
    }
}

// Captions all in the window's text colour; the client's name and number and the bill's
// amounts in blue text, the other edits in the edit's own.
TEST_F(SaleShowTest, HeaderCaptionsAreBlackAndThePartnerAndAmountsBlue)
{
    db.exec("DELETE FROM SYS_SELL_MASTER_FIELD_TABLE");
    // The two amounts are the N-prefixed fields, which show a return's figures as positive. They
    // are looked up below as number controls although their find type is T like the plain edits.
    const std::vector<Row> rows{{"BILL_ID", "T", 1},          {"BILL_DATE", "D", 2},
                                {"CLIENT_NAME", "DT", 3},     {"CLIENT_ID", "T", 5},
                                {"CLIENT_PHONE", "T", 6},     {"NBILL_SELL_MONEY", "T", 7},
                                {"NBILL_SELL_PAY_MONEY", "T", 9}, {"BILL_TEXT_NOTE", "T", 21}};
    // The caption is the last 18 characters of the field name: NBILL_SELL_PAY_MONEY has 20 and
    // becomes ILL_SELL_PAY_MONEY, while names of 18 or fewer stay whole.
    for (const Row &r : rows)
        db.execValues("INSERT INTO SYS_SELL_MASTER_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                      "FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER) VALUES (?, ?, 'String', 10, ?, ?)",
                      {r.field, QString::fromLatin1(r.field).right(18), r.find, r.order});
    show("S1", 1, [&](TShowSellEndproductDetailForm &w) {
        // The reference colour comes from the panel itself, so the check on the captions does not
        // depend on the palette of the machine running the test.
        const QColor text = w.Panel5->palette().color(QPalette::WindowText);
        for (int slot : {1, 2, 3, 5, 6, 7, 9, 21})
            EXPECT_EQ(w.HeaderLabel(slot)->palette().color(QPalette::WindowText), text) << slot;
        struct Case { const char *field; K kind; bool blue; };
        for (const Case &c : {Case{"CLIENT_NAME", K::Picker, true}, Case{"CLIENT_ID", K::Plain, true},
                              Case{"NBILL_SELL_MONEY", K::Number, true}, Case{"NBILL_SELL_PAY_MONEY", K::Number, true},
                              Case{"CLIENT_PHONE", K::Plain, false}, Case{"BILL_TEXT_NOTE", K::Plain, false},
                              Case{"BILL_ID", K::Plain, false}}) {
            QWidget *edit = w.HeaderControl(c.field, c.kind);
            ASSERT_TRUE(edit) << c.field;
            EXPECT_TRUE(edit->isVisible()) << c.field;
            // Compares "is blue" with the flag, so the other edits may have whatever colour the
            // palette gives them as long as it is not blue.
            EXPECT_EQ(edit->palette().color(QPalette::Text) == QColor(Qt::blue), c.blue) << c.field;
        }
        testhelpers::grabToPng(&w, "show_sell_header_colours");
    });
}

// The window's design: the product card's button, the line panel's product in red
// and its unit in blue, the labels of rows 4 and 5 a pixel further left, the tax rate box 21
// high; the line grid's columns kept under the window's own form name.
TEST_F(SaleShowTest, TheWindowLooksAsDesigned)
{
    // The slots are chosen for the checks below: 6 is a row 2 label, 15 and 17 lie in rows 4 and
    // 5, and 7 stays free so that its label must be hidden. The unit has find type DT here, since
    // a unit of type T is not placed at all.
    const std::vector<Row> rows{{"DETAIL_RECORD_ID", "T", 1}, {"ENDPRODUCT_ID", "DT", 2}, {"ENDPRODUCT_NAME", "DT", 3},
                                {"ENDPRODUCT_STANDARD", "DT", 4}, {"ENDPRODUCT_UNIT", "DT", 5},
                                {"NDETAIL_SELL_NUMBER", "T", 6}, {"DETAIL_SELL_TAX_RATE", "T", 15},
                                {"NDETAIL_SELL_MONEY", "T", 17}, {"SELL_NOTE", "T", 21}};
    for (const Row &r : rows)
        db.execValues("INSERT INTO SYS_SELL_DETAIL_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                      "FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER) VALUES (?, ?, 'String', 10, ?, ?)",
                      {r.field, QString::fromLatin1(r.field).right(18), r.find, r.order});
    using W = TShowSellEndproductDetailForm;
    // The right edge as x plus width, one past QRect::right(). It shows the gap to the edit: label
    // 3 ends at 463 before an edit at 465, a gap of 2, while label 15 ends at 462 before 465 and
    // label 17 at 60 before 63, a gap of 3.
    auto right = [](QLabel *l) { return QString::number(l->x() + l->width()); };
    // A missing control gives an empty string, so the comparison fails under its own name instead
    // of the test crashing.
    auto textColour = [](QWidget *w) { return w ? w->palette().color(QPalette::Text).name() : QString(); };
    auto box = [](QWidget *w) {
        const QRect r = w->geometry();
        return QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
    };
    // One check with its result as text, so that boxes, colours, edges and the grid key fit in a
    // single table. The getters hold references to the lambdas above and must run within this
    // test.
    struct Look
    {
        const char *what;
        std::function<QString(W &)> got;
        QString expected;
    };
    const Look looks[] = {
        {"product card", [&](W &w) { return box(w.SpeedButton5); }, "332,8 137x27"},
        {"product card cursor", [](W &w) { return QString::number(w.SpeedButton5->cursor().shape()); },
         QString::number(Qt::PointingHandCursor)},
        {"product code red", [&](W &w) { return textColour(w.LineControl("ENDPRODUCT_ID", K::Picker)); }, "#ff0000"},
        {"product name red", [&](W &w) { return textColour(w.LineControl("ENDPRODUCT_NAME", K::Picker)); }, "#ff0000"},
        {"standard red", [&](W &w) { return textColour(w.LineControl("ENDPRODUCT_STANDARD", K::Picker)); }, "#ff0000"},
        {"unit blue", [&](W &w) { return textColour(w.LineControl("ENDPRODUCT_UNIT", K::Plain)); }, "#0000ff"},
        {"quantity black", [&](W &w) { return textColour(w.LineControl("NDETAIL_SELL_NUMBER", K::Number)); }, "#000000"},
        {"tax rate box", [&](W &w) { return box(w.LineControl("DETAIL_SELL_TAX_RATE", K::Number)); }, "465,67 135x21"},
        {"money box", [&](W &w) { return box(w.LineControl("NDETAIL_SELL_MONEY", K::Number)); }, "63,87 135x20"},
        {"line label 6", [&](W &w) { return right(w.LineLabel(6)); }, "262"},
        {"line label 7 hidden", [](W &w) { return QString::number(w.LineLabel(7)->isVisible()); }, "0"},
        {"line label 15", [&](W &w) { return right(w.LineLabel(15)); }, "462"},
        {"line label 17", [&](W &w) { return right(w.LineLabel(17)); }, "60"},
        {"line note label", [&](W &w) { return right(w.LineLabel(21)); }, "60"},
        {"header label 3", [&](W &w) { return right(w.HeaderLabel(3)); }, "463"},
        {"grid layout key", [](W &w) { return w.DBGrid->FormName + ' ' + w.DBGrid->LayoutTable; },
         "SelectsellEndproductDetailForm SYS_SELL_ENDPRODUCT_DETAIL_TABLE"},
    };
    // All checks share one opening of the window. They are expectations, not assertions, so one
    // wrong item does not hide the others.
    show("S1", 1, [&](W &w) {
        for (const Look &l : looks)
            EXPECT_EQ(l.got(w), l.expected) << l.what;
        testhelpers::grabToPng(&w, QStringLiteral("sale_bill_show_look"));
    });
}

// Into empty tables the window writes the header and line layouts, the line amount
// with tax captioned "应付金额", and leaves the client's layout alone; it publishes the
// captions of the line text fields only. A bill without a type has a red footer.
TEST_F(SaleShowTest, SeedsItsOwnLayoutsAndPublishesTheLineTextCaptions)
{
    // Both captions are globals shared with other tests. They are saved here, replaced with
    // recognisable old texts so that a change can be seen, and put back at the end.
    const QString productCaption = ProductIdCaption, textCaption = BillLineTextCaption(1, 1);
    ProductIdCaption = u8s("旧编号");
    BillLineTextCaption(1, 1) = u8s("旧字段");
    db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_TYPE, BILL_ID, BILL_DATE, CLIENT_RECORD_ID, "
            "STATUS) VALUES ('S4', '', 'X004', '2026-03-04', 'C1', '已审核')");
    addLine("S4", 1, "D", 1, 2, 2, 2);
    // The list was opened in the constructor, before S4 existed. It has to be read again or `show`
    // could not find the new line.
    lines.CloseData();
    lines.OpenData();
    show("S4", 1, [&](TShowSellEndproductDetailForm &w) {
        // An empty bill type still gets the title of a sale, although its footer is red like that
        // of a return.
        EXPECT_EQ(w.Label240->Caption(), u8s("销售出库单"));
        EXPECT_EQ(ui::toQColor(w.DBGrid->FooterFontColor()).name(), "#ff0000");
    });
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_SELL_MASTER_FIELD_TABLE"), "5");
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_SELL_DETAIL_FIELD_TABLE"), "14");
    // The slashes keep the numbers apart: width 0, display width 10 and order 13 would otherwise
    // run together as 01013.
    EXPECT_EQ(one("SELECT FIELD_DISPLAY_NAME || FIELD_TYPE || FIELD_FIND_TYPE || FIELD_WIDTH || '/' || "
                  "FIELD_DISPLAY_WIDTH || '/' || FIELD_ORDER FROM SYS_SELL_DETAIL_FIELD_TABLE "
                  "WHERE FIELD_NAME = 'NDETAIL_SELL_TAX_SHOULD_MONEY'"),
              u8s("应付金额FloatT0/10/13"));
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_CLIENT_FIELD_TABLE"), "0");
    EXPECT_EQ(ProductIdCaption, u8s("旧编号"));
    // Turns the seeded note row into a text field with a caption of its own. The table is not
    // empty, so the next opening uses the changed row instead of seeding again.
    db.exec("UPDATE SYS_SELL_DETAIL_FIELD_TABLE SET FIELD_NAME = 'SELL_TEXT_FIELD1', FIELD_DISPLAY_NAME = '颜色' "
            "WHERE FIELD_NAME = 'SELL_NOTE'");
    // Nothing to look at: opening the window is what publishes the caption.
    show("S1", 1, [](TShowSellEndproductDetailForm &) {});
    EXPECT_EQ(BillLineTextCaption(1, 1), u8s("颜色"));
    EXPECT_EQ(ProductIdCaption, u8s("旧编号"));
    ProductIdCaption = productCaption;
    BillLineTextCaption(1, 1) = textCaption;
}

// The header print list: the header rows, behind the bill date the stored totals whose line
// field is captioned and the client's number, name and region the header layout lacks (the
// built-in captions while the client layout has no row), the audit fields last.
TEST_F(SaleShowTest, TheHeaderPrintListFollowsTheLayouts)
{
    const std::pair<const char *, const char *> rows[] = {
        {"BILL_ID", "单号"}, {"BILL_DATE", "日期"}, {"BILL_EMPLOYEE_NAME", "经办"}, {"BILL_TEXT_NOTE", "备注"}};
    int order = 0;
    for (const auto &[field, caption] : rows)
        db.execValues("INSERT INTO SYS_SELL_MASTER_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                      "FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER) VALUES (?, ?, 'String', 10, 'T', ?)",
                      {field, u8s(caption), ++order});
    // Cleared so that the check after the window shows the window itself filled in the built-in
    // caption. The old value is restored at the end.
    const QString clientCaption = ClientIdCaption;
    ClientIdCaption.clear();
    QStringList printed;
    show("S1", 1, [&](TShowSellEndproductDetailForm &w) {
        // Each entry becomes "field caption key". A question mark is added unless the entry is
        // marked for the master and not for the detail; the expected text has none, so a wrongly
        // marked field fails the comparison.
        for (const TPrintFields &f : w.MasterPrintFields)
            printed << f.FieldName + ' ' + f.DisplayName + ' ' + f.DataSetKey + (f.InMaster && !f.InDetail ? "" : "?");
    });
    EXPECT_EQ(printed.join('|').toStdString(),
              std::string("STATUS 状态 M|BILL_TYPE 单据类别 M|BILL_ID 单号 M|BILL_DATE 日期 M|BILL_SELL_MONEY 产品金额 M|"
                  "BILL_SELL_KICKBACK_MONEY 优惠金额 M|BILL_SELL_SHOULD_MONEY 实售金额 M|BILL_SELL_TAX_MONEY 纳税金额 M|"
                  "BILL_SETAX_SHOULD_MONEY 应付金额 M|CLIENT_ID 客户编号 M|CLIENT_NAME 客户名称 M|"
                  "CLIENT_REGION_NAME 客户区域 M|BILL_EMPLOYEE_NAME 经办 M|BILL_TEXT_NOTE 备注 M|"
                  "VERIFY_NAME 审核人员 M|VERIFY_DATE 审核日期 M|CREATE_NAME 建档人员 M|CREATE_DATE 建档日期 M|"
                  "EDIT_NAME 修改人员 M|EDIT_DATE 修改日期 M"));
    EXPECT_EQ(ClientIdCaption.toStdString(), "客户编号");
    ClientIdCaption = clientCaption;
}

// The return S2 stores -3, -30 and -27 but must show the same figures as the sale S1: 27 / 3 = 9
// for the real price and 9 of 10, or 90, for the rate.
TEST_F(SaleShowTest, FiguresOfSalesAndReturnsShowPositive)
{
    struct Case
    {
        const char *bill;
        int line;
        // An empty text means no figure, which differs from 0. S1/2 has no real price but a rate
        // of 0. S3/1 has no rate although both its amounts are 5, because its list price is 0.
        const char *number, *should, *real, *rate;
    };
    // 3 at 10 for 27 at two price decimals: 9 and 90, also on the return; quantity 0: no real
    // price; a list price of 0: no rate.
    const Case cases[] = {{"S1", 1, "3", "27", "9", "90"},
                          {"S2", 1, "3", "27", "9", "90"},
                          {"S1", 2, "0", "0", "", "0"},
                          {"S3", 1, "1", "5", "5", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.bill) + "/" + std::to_string(c.line));
        show(c.bill, c.line, [&](TShowSellEndproductDetailForm &w) {
            TQXQuery &q = *w.Query;
            // The window's line query holds all lines of the bill, so the wanted one is located
            // before its figures are read.
            ASSERT_TRUE(q.Locate("DETAIL_RECORD_ID", c.line));
            EXPECT_EQ(q.FieldByName("NDETAIL_SELL_NUMBER")->AsString(), c.number);
            EXPECT_EQ(q.FieldByName("NDETAIL_SELL_SHOULD_MONEY")->AsString(), c.should);
            EXPECT_EQ(q.FieldByName("DETAIL_REAL_SELL_PRICE")->AsString(), c.real);
            EXPECT_EQ(q.FieldByName("DETAIL_SELL_KICKBACK_RATE")->AsString(), c.rate);
        });
    }
    // Owed 100 - 40 = 60; on the return -60, shown as 60.
    struct Owed { const char *bill, *owe, *shown; };
    // S3 has NULL as its received amount, which must count as nothing received: the owed amount is
    // 5, not empty.
    for (const Owed &o : {Owed{"S1", "60", "60"}, Owed{"S2", "-60", "60"}, Owed{"S3", "5", "5"}}) {
        SCOPED_TRACE(o.bill);
        show(o.bill, 1, [&](TShowSellEndproductDetailForm &w) {
            // The plain field keeps the sign of the stored amounts, and the N-prefixed one is what
            // the window displays.
            EXPECT_EQ(w.QyNewMaster->FieldByName("BILL_SELL_OWE_MONEY")->AsString(), o.owe);
            EXPECT_EQ(w.QyNewMaster->FieldByName("NBILL_SELL_OWE_MONEY")->AsString(), o.shown);
        });
    }
}

TEST_F(SaleShowTest, StepsTheLineListWithTheTitleOfEveryBillAndWritesNothing)
{
    const QString before = stored();
    // No layout exists before the first opening; the counts inside the window show that opening it
    // seeds both tables. The claim of writing nothing is about the bills and their lines.
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_SELL_MASTER_FIELD_TABLE"), "0");
    // Starts on the last line of S1, so that a single step crosses into the next bill and the
    // header has to be read again.
    show("S1", 2, [&](TShowSellEndproductDetailForm &w) {
        EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_SELL_MASTER_FIELD_TABLE"), "5");
        EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_SELL_DETAIL_FIELD_TABLE"), "14");
        EXPECT_EQ(w.objectName(), "ShowSellEndproductDetailForm");
        EXPECT_EQ(w.windowTitle(), u8s("产品销售单据显示窗口"));
        EXPECT_EQ(w.size(), QSize(818, 560));
        EXPECT_EQ(testhelpers::lineEditText(w.HeaderControl("BILL_ID", K::Plain)), "X001");
        EXPECT_EQ(testhelpers::lineEditText(w.HeaderControl("CLIENT_NAME", K::Picker)), u8s("乙店"));
        EXPECT_EQ(w.QyNewMaster->FieldByName("CLIENT_ADD")->AsString(), u8s("江边路1号"));
        EXPECT_EQ(w.QyNewMaster->FieldByName("CLIENT_REGION_NAME")->AsString(), u8s("华南"));
        EXPECT_EQ(w.Label240->Caption(), u8s("销售出库单"));
        EXPECT_EQ(ui::toQColor(w.DBGrid->FooterFontColor()).name(), "#000000");
        // The next line is another bill's: the return, its title, red footer and positive sums.
        w.button1_next->click();
        // The buttons move the caller's own list, not a copy, and the header, title and footer
        // follow it.
        EXPECT_EQ(lines.FieldByName("BILL_RECORD_ID")->AsString(), "S2");
        EXPECT_EQ(w.Label240->Caption(), u8s("销售退货单"));
        EXPECT_EQ(ui::toQColor(w.DBGrid->FooterFontColor()).name(), "#ff0000");
        EXPECT_EQ(w.QyNewMaster->FieldByName("NBILL_SELL_TAX_SHOULD_MONEY")->AsString(), "100");
        // The column is looked up by field name because FooterText takes its visual position,
        // which depends on the layout. The stored -27 must be summed as 27.
        EXPECT_EQ(w.DBGrid->FooterText(w.DBGrid->VisualIndexOf("NDETAIL_SELL_SHOULD_MONEY")), "27");
        testhelpers::grabToPng(&w, QStringLiteral("sale_bill_show_return"));
        w.button1_last->click();
        EXPECT_EQ(w.Label240->Caption(), u8s("销售出库单"));
        // Drops earlier messages so that the list read next holds just the one from stepping past
        // the end.
        boxes.clear();
        w.button1_next->click();
        EXPECT_EQ(boxes.texts(), QStringList{u8s("已到最后一个纪录")});
        EXPECT_EQ(testhelpers::lineEditText(w.HeaderControl("BILL_ID", K::Plain)), "X003");
    });
    // After the window closes, the caller's list stays on the line the user stepped to.
    EXPECT_EQ(lines.FieldByName("BILL_RECORD_ID")->AsString(), "S3");
    EXPECT_EQ(stored(), before);
    // A line whose bill is gone: an empty header, no lines.
    db.exec("DELETE FROM QX_SELL_MASTER_TABLE WHERE BILL_RECORD_ID = 'S3'");
    // The list is not read again after the delete: its inner join would drop the line, and `show`
    // needs to find it to open the window.
    show("S3", 1, [&](TShowSellEndproductDetailForm &w) {
        EXPECT_EQ(testhelpers::lineEditText(w.HeaderControl("BILL_ID", K::Plain)), "");
        EXPECT_EQ(w.Query->RecordCount(), 0);
    });
}

TEST_F(SaleShowTest, PrintsWithTheRightUnderTheSaleBillKey)
{
    const QString y = u8s("是"), n = u8s("否");
    // Without the right the button must be disabled and no chooser may appear; with it, one click
    // must bring up the chooser once.
    for (bool right : {false, true}) {
        SCOPED_TRACE(right);
        // Replaces the full rights from the constructor, and has to come before the window opens,
        // since the button's state is checked as soon as it is up.
        grant(1, 3, {y, y, y, y, right ? y : n, y, y});
        int shown = 0;
        show("S2", 1, [&](TShowSellEndproductDetailForm &w) {
            EXPECT_EQ(w.Button_Print->isEnabled(), right);
            if (!right)
                return;
            // A second modal handler, set up while the first window is open. It must be in place
            // before the click, which does not return until the chooser is closed.
            testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
                ++shown;
                EXPECT_EQ(chooser->ReportKey, "SelectSellEndproduct");
                EXPECT_EQ(chooser->TemplateKind, 2);
                EXPECT_EQ(chooser->MasterDetailTitle, u8s("设置销售单报表(主从表报表模版)"));
                EXPECT_EQ(chooser->FirstBinding.compare("M,ShowSellEndproductDetailForm.QyNMaster", Qt::CaseInsensitive), 0);
                EXPECT_EQ(chooser->TemplateFolder, DatabaseFolder);
                // The lines first, the real price after the price; the header from entry 39 on.
                const TPrintFieldsArray &f = chooser->MasterDetailFields;
                // Stops before the indexed reads below if the list is too short to hold them.
                ASSERT_GT(f.size(), 40);
                EXPECT_EQ(f[6].FieldName, "DETAIL_SELL_PRICE");
                EXPECT_EQ(f[7].FieldName, "DETAIL_REAL_SELL_PRICE");
                // Indexes 0 to 37 are the line fields, so index 38, the 39th entry, is the first
                // header field. Adding or removing a line print field shifts it.
                EXPECT_EQ(f[38].FieldName, "STATUS");
                EXPECT_EQ(f[38].DataSetKey, "M");
                // Dismisses the chooser without printing, which lets the click return and the bill
                // window close.
                chooser->reject();
            });
            w.Button_Print->click();
        });
        EXPECT_EQ(shown, right ? 1 : 0);
    }
}

} // namespace
