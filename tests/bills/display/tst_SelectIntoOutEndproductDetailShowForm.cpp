// The two in/out bill displays driven offscreen through their openers: the in/out bill list's
// "单据明细" (the list's current row is the header) and the opening of a line list's current
// line (the window reads the header itself): the figures of the bill's kind, colours, titles,
// stepping, the panels laid out from the in/out layouts, the print lists and the chooser, the
// product card, and that nothing is written.
#include "bills/display/SelectIntoOutEndproductDetailShowFormUnit.h"
#include "bills/display/ShowIntoOutEndproductDetailFormUnit.h"
#include "bills/display/BillShowPanelsUnit.h"

#include "Fun/QXQueryUnit.h"
#include "bills/lists/BillListColumnsUnit.h"
#include "bills/movements/ShowIntoOutBillFormUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "component/controls/QXPanelUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/ui/Colors.h"
#include "registers/fields/FieldLayoutUnit.h"
#include "registers/products/ShowEndProductFormUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "report/runtime/ReportRunTime.h"
#include "report/template/ReportControl.h"
#include "report/template/TemplateStream.h"
#include "shell/forms/FormsTestSupport.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using K = TFieldControlKind;
using testhelpers::whenModalShownAs;

// One row of a field layout table, as writeRows() stores it. The strings are borrowed pointers, so
// tests pass literals.
struct LayoutRow
{
    const char *field;
    // Goes to FIELD_FIND_TYPE and decides which control of a field is placed. The cases below use
    // "T" for a typed box, "DT" for a listed one and "D" for a date; BILL_ID comes into view with
    // "T" but not with "DT", ENDPRODUCT_ID the other way round.
    const char *find;
    // The slot of the panel the field asks for. Slots 1 to 21 are places; 0 and 22 are used below
    // as values just outside that range.
    double order;
    // Without a caption writeRows() falls back to the last 18 characters of the field name, so
    // BILL_TAX_SHOULD_MONEY, 21 characters long, is captioned "L_TAX_SHOULD_MONEY".
    const char *caption = nullptr;
    const char *type = "String";
};

// Seeds one small set of bills and drives both displays over it. A test first writes the layout or
// data rows it needs, then calls viewBill() or viewLine(), which open the window through its real
// opener, run the test's checks while the window is modal, and close it again. Checks therefore
// belong inside the callback; what must outlive the window is copied into locals or members.
class InOutShowTest : public FormsTest
{
protected:
    InOutShowTest()
    {
        InstallComponentDialogs();
        // A global switch that the footer test turns on, so it is put back both here and in the
        // destructor to keep one test from changing the money format of the next.
        FinancialFormat = false;
        // Gives the in/out layouts their default rows. Tests that need another layout replace them
        // afterwards through header() or lines().
        SeedBillListLayouts(InOutBillListMember());
        // bill() gives every bill type 001, so this single row supplies the type name 盘盈 that the
        // header query is expected to deliver.
        db.exec("INSERT INTO QX_INTO_TYPE_TABLE (INTO_TYPE_ID, INTO_TYPE_NAME) VALUES ('001', '盘盈')");
        // An unapproved in-bill of two lines, an approved out-bill of one line (its in-columns
        // hold stray values the window must not show), a bill without lines.
        bill("R1", "N1", "入库单据", "未审核", "2024-03-01", 200, 34, 234);
        bill("R2", "N2", "出库单据", "已审核", "2024-03-02", 50, 0, 50);
        bill("R3", "N3", "入库单据", "已审核", "2024-03-03", 0, 0, 0);
        // 2 pieces at 100 make 200, with 34 tax and 234 in all, which is a rate of 17 percent. The
        // second line has tax but no money, the case where a rate cannot be worked out.
        line("R1", 1, "A", true, 2, 100, 200, 34, 234);
        line("R1", 2, "B", true, 1, 0, 0, 5, 5);
        line("R2", 1, "A", false, 5, 10, 50, 0, 50);
        db.exec("UPDATE QX_ENDPRODUCT_DETAIL_TABLE SET DETAIL_INTO_NUMBER = 99, DETAIL_INTO_MONEY = 990 "
                "WHERE BILL_RECORD_ID = 'R2'");
    }
    ~InOutShowTest() override { FinancialFormat = false; }

    // Inserts a header whose three amounts go into the in-columns or the out-columns according to
    // the bill type; the columns of the other kind stay unset. The window has to pick the right
    // set by BILL_TYPE.
    void bill(const char *record, const char *id, const char *type, const char *status, const char *date,
              double money, double tax, double should)
    {
        // Any type text other than 入库单据 is stored as an out-bill, so a misspelt type would
        // silently fill the out-columns.
        const bool in = u8s(type) == u8s("入库单据");
        db.execValues(QString("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, INTO_TYPE_ID, "
                              "BILL_TYPE, STATUS, BILL_DATE, BILL_EMPLOYEE_NAME, %1) "
                              "VALUES (?, ?, '001', ?, ?, ?, '李四', ?, ?, ?)")
                          .arg(in ? "BILL_INTO_MONEY, BILL_INTO_TAX_MONEY, BILL_INT_TAX_SHOULD_MONEY"
                                  : "BILL_OUT_MONEY, BILL_OUT_TAX_MONEY, BILL_OUT_TAX_SHOULD_MONEY"),
                      {record, id, u8s(type), u8s(status), date, money, tax, should});
    }
    // Inserts a detail line on the in or out side. The caller passes the side itself, and it has
    // to match the type given to bill(). The rate column gets a fixed 99, a value no test expects,
    // so a window that showed the stored rate instead of working it out would fail.
    void line(const char *bill, int n, const char *product, bool in, double number, double price,
              double money, double tax, double should)
    {
        const QString d = in ? "INTO" : "OUT";
        db.execValues(QString("INSERT INTO QX_ENDPRODUCT_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
                              "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, "
                              "DETAIL_%1_NUMBER, DETAIL_%1_PRICE, DETAIL_%1_MONEY, DETAIL_%1_TAX_MONEY, "
                              "DETAIL_%2_TAX_SHOULD_MONEY, DETAIL_%1_TAX_RATE) "
                              "VALUES (?, ?, ?, ?, '', '个', ?, ?, ?, ?, ?, 99)")
                          .arg(d, in ? "I" : "O"),
                      {bill, n, product, u8s("品") + product, number, price, money, tax, should});
    }
    // Replaces the whole content of a layout table with the given rows. Width is fixed at 10,
    // since the panels under test are laid out by slot and not by this column.
    void writeRows(const QString &table, std::initializer_list<LayoutRow> rows)
    {
        // The default rows have to go first; otherwise a field left out by a test would still be
        // placed from its seeded row.
        db.exec("DELETE FROM " + table);
        for (const LayoutRow &r : rows)
            db.execValues("INSERT INTO " + table + " (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                          "FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER) VALUES (?, ?, ?, 10, ?, ?)",
                          {r.field, r.caption ? u8s(r.caption) : QString::fromLatin1(r.field).right(18),
                           r.type, r.find, r.order});
    }
    // Sets the header layout for the next viewBill() or viewLine(). A window that is already open
    // has its layout read and is not meant to follow.
    void header(std::initializer_list<LayoutRow> rows) { writeRows("SYS_INTO_OUT_MASTER_FIELD_TABLE", rows); }
    void lines(std::initializer_list<LayoutRow> rows) { writeRows("SYS_INTO_OUT_DETAIL_FIELD_TABLE", rows); }

    // Opens fresh queries on the layout tables and the types. Both view functions call it first,
    // so rows written by header() or lines() since the last window are picked up. Assigning the
    // members frees the earlier queries, which is possible because the window that borrowed them
    // has been closed by then.
    void openLayouts()
    {
        master = OpenSql("ZIVavuRiroRizi", "SELECT * FROM SYS_INTO_OUT_MASTER_FIELD_TABLE ORDER BY FIELD_ORDER");
        detail = OpenSql("ZIVavuRiroRizi", "SELECT * FROM SYS_INTO_OUT_DETAIL_FIELD_TABLE ORDER BY FIELD_ORDER");
        product = OpenSql("ZIVavuRiroRizi", "SELECT * FROM SYS_ENDPRODUCT_FIELD_TABLE ORDER BY FIELD_ORDER");
        types = OpenSql("ZIVavuRiroRizi", "SELECT * FROM QX_INTO_TYPE_TABLE");
    }

    // The in/out bills of type 001 as the statistics hand them over; "单据明细" on the bill
    // `billId` (none: the list is empty) opens the display, which `check` looks at.
    void viewBill(const char *billId, const std::function<void(TSelectIntoOutEndproductDetailShowForm &)> &check,
                  bool print = true)
    {
        // Has to come before the raw pointers are handed to the list below.
        openLayouts();
        TShowIntoOutBillForm list;
        // No bill has the type "none", so a null billId yields a valid statement with no rows,
        // which is how the empty list is made.
        list.BillSql = IntoOutBillsStatement(IntoTypeBillsCondition(billId ? "001" : "none", TSqlCondition()));
        // The list borrows these queries while the fixture keeps owning them, so they outlive the
        // list, which is local to this function.
        list.MasterFieldTable = master.get();
        list.DetailFieldTable = detail.get();
        list.ProductFieldTable = product.get();
        list.IntoTypeTable = types.get();
        list.Rights.Print = print;
        showActive(&list);
        if (billId) {
            // Puts the list's cursor on the wanted bill, since the display takes the current row
            // as its header. A failed ASSERT leaves viewBill() alone; the calling test goes on.
            ASSERT_TRUE(list.Query->Locate("BILL_ID", billId));
        }
        ASSERT_TRUE(list.Button_Detail->isEnabled());
        bool seen = false;
        // The callback is registered before the click because the click runs the modal window and
        // comes back after it has closed. Registered later, nothing would be there to close it.
        whenModalShownAs<TSelectIntoOutEndproductDetailShowForm>([&](TSelectIntoOutEndproductDetailShowForm *w) {
            testhelpers::DialogClosing closing{w};
            seen = true;
            // The opener's button is disabled while the window is up and enabled again after it
            // closes, which is checked on both sides of the click.
            EXPECT_FALSE(list.Button_Detail->isEnabled());
            // The display works on the list's own query, not a copy. That is why stepping in the
            // window also moves the list.
            EXPECT_EQ(w->BillList, list.Query);
            // A failed ASSERT inside check returns from check alone, so the close below still runs
            // and the modal loop ends.
            check(*w);
            w->button_close->click();
        });
        list.Button_Detail->click();
        // Without this a window that failed to open would skip every check and the test would pass
        // unnoticed.
        EXPECT_TRUE(seen);
        EXPECT_TRUE(list.Button_Detail->isEnabled());
        // Copied out here because the list and its query are destroyed when this function returns.
        lastListBill = list.Query->IsEmpty() ? QString() : list.Query->FieldByName("BILL_ID")->AsString();
    }

    // The lines of every bill joined with their headers, as a line list hands them over; the
    // display opened on the line of `bill` number `n`.
    void viewLine(const char *bill, int n, const std::function<void(TShowIntoOutEndproductDetailForm &)> &check,
                  bool print = true)
    {
        // As in viewBill(), the layouts are opened before their pointers are lent to the opening.
        openLayouts();
        TQXQuery lineList;
        lineList.SQL().SetText("SELECT A.*, B.BILL_ID, B.BILL_TYPE, B.STATUS FROM QX_ENDPRODUCT_DETAIL_TABLE A "
                               "INNER JOIN QX_ENDPRODUCT_MASTER_TABLE B ON A.BILL_RECORD_ID = B.BILL_RECORD_ID "
                               "ORDER BY A.BILL_RECORD_ID, A.DETAIL_RECORD_ID");
        lineList.OpenData();
        // A line is known by its bill and its number together, as numbers start again in each
        // bill. The loop stops with the cursor on the match, which is the current line the opener
        // starts from.
        for (lineList.First(); !lineList.Eof(); lineList.Next())
            if (lineList.FieldByName("BILL_RECORD_ID")->AsString() == bill &&
                lineList.FieldByName("DETAIL_RECORD_ID")->AsInteger() == n)
                break;
        // Reaching the end means the asked line does not exist, and the opener would have no
        // current line to work on.
        ASSERT_FALSE(lineList.Eof());
        // Unlike the bill list, this opening gets no header query: it carries the lines, and the
        // window reads the bill's header for itself.
        TInOutLineBillOpening o;
        o.Lines = &lineList;
        o.Rights.Print = print;
        o.MasterFieldTable = master.get();
        o.DetailFieldTable = detail.get();
        o.ProductFieldTable = product.get();
        bool seen = false;
        whenModalShownAs<TShowIntoOutEndproductDetailForm>([&](TShowIntoOutEndproductDetailForm *w) {
            testhelpers::DialogClosing closing{w};
            seen = true;
            check(*w);
            w->button_close->click();
        });
        // Returns after the callback has closed the window, so seen can be checked right below.
        ShowInOutBillOfLine(o);
        EXPECT_TRUE(seen);
    }

    // Reads a column of the window's current line. The parameter is the shared base class, so both
    // displays can be passed; a test moves w.Query first when it wants another line.
    static QString value(TSelectSellEndproductDetailShowForm &w, const char *field)
    {
        return w.Query->FieldByName(field)->AsString();
    }
    // Asks the grid how it would colour a cell of the current line and returns
    // "background/letters" as hex names. The canvas starts white and black, so a part that still
    // reads #ffffff or #000000 was left alone by the grid or set to the same colour.
    static QString paint(TSelectSellEndproductDetailShowForm &w, bool selected)
    {
        TCellAttr canvas;
        canvas.Brush = Qt::white;
        canvas.FontColor = Qt::black;
        w.DBGrid->ApplyCellAttr(w.Query->FieldByName("ENDPRODUCT_ID"), canvas, TGridDrawState{0, selected, false});
        return canvas.Brush.name() + '/' + canvas.FontColor.name();
    }
    QString one(const QString &sql) { return db.value(sql).toString(); }
    // Flattens the headers and lines into one string, to be compared before and after a window was
    // used. It covers keys, kind, status, amounts and editor name; a change to a price, tax or
    // note would not show up here.
    QString stored()
    {
        // IFNULL matters: in SQL joining a NULL makes the whole row text NULL, and group_concat
        // skips NULLs. An out-bill without BILL_INTO_MONEY would then drop out of the comparison.
        return one("SELECT group_concat(r, '|') FROM (SELECT BILL_RECORD_ID || BILL_TYPE || STATUS || BILL_ID || "
                   "IFNULL(BILL_INTO_MONEY, '') || IFNULL(BILL_OUT_MONEY, '') || IFNULL(EDIT_NAME, '') AS r FROM "
                   "QX_ENDPRODUCT_MASTER_TABLE UNION ALL SELECT BILL_RECORD_ID || DETAIL_RECORD_ID || "
                   "ENDPRODUCT_ID || IFNULL(DETAIL_INTO_MONEY, '') || IFNULL(DETAIL_OUT_MONEY, '') FROM "
                   "QX_ENDPRODUCT_DETAIL_TABLE)");
    }

    // Collects the texts of the message boxes shown. They accumulate, so tests call clear() before
    // a step whose messages are to be judged alone.
    testhelpers::MessageResponder boxes;
    // Owned here and lent to the windows as raw pointers; openLayouts() fills them.
    std::unique_ptr<TQuery> master, detail, product, types;
    // The bill the list stood on after the last viewBill(), empty for an empty list.
    QString lastListBill;
};

// ---- figures, colours, titles ---------------------------------------------------------------

TEST_F(InOutShowTest, AnOutBillShowsItsOutColumnsInRedAndAnInBillItsInColumns)
{
    // Taken before the first window opens and compared after the last has closed, so opening,
    // showing and closing are all covered.
    const QString before = stored();
    viewBill("N2", [&](TSelectIntoOutEndproductDetailShowForm &w) {
        testhelpers::grabToPng(&w, "inout_bill_show_out");
        EXPECT_EQ(w.windowTitle(), u8s("产品入出库单据显示窗口"));
        EXPECT_EQ(w.Label240->Caption(), u8s("出库单据"));
        EXPECT_EQ(w.BillWord, u8s("出库单据"));
        EXPECT_EQ(w.LineWord, u8s("产品出库明细"));
        ASSERT_EQ(w.Query->RecordCount(), 1);
        // The stored in-columns of this line hold 99 and 990, so 5 and 50 prove that the
        // out-columns were read.
        EXPECT_EQ(value(w, "DETAIL_NUMBER"), "5");
        EXPECT_EQ(value(w, "DETAIL_MONEY"), "50");
        // Tax 0 over money 50 is a real rate of 0 and is shown as such, unlike the blank that a
        // line without money gives.
        EXPECT_EQ(value(w, "DETAIL_TAX_RATE"), "0");
        // Approved: the grid's own colours, the letters and the footer red.
        EXPECT_EQ(paint(w, false), "#ffffff/#ff0000");
        // The footer colour follows the kind of bill: red for an out-bill, black for the in-bill
        // further down.
        EXPECT_EQ(w.DBGrid->FooterFontColor(), ui::clRed);
        EXPECT_EQ(testhelpers::lineEditText(w.HeaderControl("BILL_ID", K::Plain)), "N2");
        // The header's amounts stay white; the bill number takes the data source's colour.
        EXPECT_EQ(w.HeaderControl("BILL_MONEY", K::Number)->palette().color(QPalette::Base), QColor(255, 255, 255));
        EXPECT_NE(w.HeaderControl("BILL_ID", K::Plain)->palette().color(QPalette::Base), QColor(255, 255, 255));
        EXPECT_EQ(testhelpers::lineEditText(w.LineControl("DETAIL_NUMBER", K::Number)), "5");
    });
    viewBill("N1", [&](TSelectIntoOutEndproductDetailShowForm &w) {
        testhelpers::grabToPng(&w, "inout_bill_show_in");
        EXPECT_EQ(w.Label240->Caption(), u8s("入库单据"));
        // The steps below move through exactly two lines, so there is no point in going on with
        // another count.
        ASSERT_EQ(w.Query->RecordCount(), 2);
        w.Query->First();
        EXPECT_EQ(value(w, "DETAIL_NUMBER"), "2");
        EXPECT_EQ(value(w, "DETAIL_MONEY"), "200");
        // Tax over money in whole percent, whatever the stored rate says; none for money 0.
        EXPECT_EQ(value(w, "DETAIL_TAX_RATE"), "17");
        // On to line B, with tax 5 and money 0: dividing by that money is impossible, so the rate
        // comes out blank and not as 0.
        w.Query->Next();
        EXPECT_EQ(value(w, "DETAIL_TAX_RATE"), "");
        // Unapproved: every line on green, the selected one keeping the highlight; black footer.
        const QString window = ui::toQColor(ui::clWindowText).name();
        EXPECT_EQ(paint(w, false), "#d0ffdc/" + window);
        // On the selected line the white background given by paint() comes back unchanged and the
        // green moves to the letters.
        EXPECT_EQ(paint(w, true), "#ffffff/#d0ffdc");
        EXPECT_EQ(w.DBGrid->FooterFontColor(), ui::clBlack);
        // The sum over both lines, 200 and 0. The footer is looked up by its visual index, because
        // columns can stand elsewhere than in field order.
        EXPECT_EQ(w.DBGrid->FooterText(w.DBGrid->VisualIndexOf("DETAIL_MONEY")), "200");
    });
    EXPECT_EQ(stored(), before);
}

TEST_F(InOutShowTest, MoneyFootersFollowTheInOutMoneyDecimals)
{
    // The seeded R3 has no lines, so the footer adds up just these two: 1.26 and 1.2 make 2.46.
    // One decimal drops the final 6, which goes up under either rounding rule, so both loops
    // expect 2.5.
    line("R3", 1, "A", true, 1, 1.26, 1.26, 0.26, 1.52);
    line("R3", 2, "B", true, 1, 1.2, 1.2, 0.2, 1.4);
    for (const char *rule : {"四舍五入", "五舍六入"}) {
        SCOPED_TRACE(rule);
        // Leaves a single rule in the table for each pass, so the row of the earlier pass cannot
        // be the one that is found.
        db.exec("DELETE FROM QX_DECIMAL_TABLE");
        db.execValues("INSERT INTO QX_DECIMAL_TABLE (FORM_NAME, DECIMAL_NUMBER, SET_ABANDON) VALUES (?, 1, ?)",
                      {u8s("产品入出库单据"), u8s(rule)});
        for (bool ledger : {false, true}) {
            // Set before the window opens, as the grid takes its money format while it is built
            // up. The destructor resets it.
            FinancialFormat = ledger;
            viewBill("N3", [&](TSelectIntoOutEndproductDetailShowForm &w) {
                EXPECT_EQ(w.MoneyDecimals, 1);
                EXPECT_EQ(w.MoneyRoundRule, u8s(rule));
                // 2.46 by one decimal (ledger cells show the cents).
                const QString money = w.DBGrid->FooterText(w.DBGrid->VisualIndexOf("DETAIL_MONEY"));
                // The ledger format pads the rounded sum to two places: 2.50, and not the
                // unrounded 2.46.
                EXPECT_EQ(money, ledger ? "2.50" : "2.5");
                const TFieldsData *d = w.DBGrid->DescriptionOf(w.Query->FieldByName("DETAIL_MONEY"));
                // The description is a pointer and may be null, so the test stops here before
                // reading LedgerMoney through it.
                ASSERT_TRUE(d);
                EXPECT_EQ(d->LedgerMoney, ledger);
            });
        }
    }
}

TEST_F(InOutShowTest, SteppingMovesTheListAndTheTitleAndLinesFollow)
{
    viewBill("N1", [&](TSelectIntoOutEndproductDetailShowForm &w) {
        // From N1 to N2, an out-bill, so title and figures both have to change kind.
        w.button1_next->click();
        EXPECT_EQ(w.Label240->Caption(), u8s("出库单据"));
        EXPECT_EQ(value(w, "DETAIL_NUMBER"), "5");
        // N3 has no lines. An empty grid is a normal result here and brings up no message.
        w.button1_next->click();
        EXPECT_EQ(w.Query->RecordCount(), 0);
        EXPECT_TRUE(boxes.texts().isEmpty());
        // Already on the last bill: the message appears and the window stays on N3, whose title
        // 入库单据 is checked next.
        w.button1_next->click();
        EXPECT_EQ(boxes.texts(), QStringList{u8s("已到最后一个纪录")});
        EXPECT_EQ(w.Label240->Caption(), u8s("入库单据"));
        w.button1_first->click();
        EXPECT_EQ(w.Query->RecordCount(), 2);
        // Last goes to N3 and prior back to N2, which leaves the list on N2 when the window
        // closes.
        w.button1_last->click();
        w.button1_prior->click();
        EXPECT_EQ(w.Label240->Caption(), u8s("出库单据"));
    });
    // The list stands on the last bill shown.
    EXPECT_EQ(lastListBill, "N2");
}

// The lines of one bill cannot be read (a column that cannot be worked out on its rows): the
// step says so, the header has moved, the grid stays empty until the next bill is read.
TEST_F(InOutShowTest, ABillWhoseLinesCannotBeReadIsToldAndTheNextStepReadsAgain)
{
    const QString before = stored();
    viewBill("N1", [&](TSelectIntoOutEndproductDetailShowForm &w) {
        // json('x') is malformed JSON, so evaluating it raises an SQLite error. A virtual column
        // is worked out on reading, so adding it succeeds and reading the lines of R2 fails. For
        // other bills the CASE has no branch and gives NULL. N1's lines were read before the
        // column was added.
        db.exec("ALTER TABLE QX_ENDPRODUCT_DETAIL_TABLE ADD COLUMN UNREADABLE TEXT GENERATED ALWAYS AS "
                "(CASE WHEN BILL_RECORD_ID = 'R2' THEN json('x') END) VIRTUAL");
        w.button1_next->click();
        EXPECT_EQ(boxes.texts(), QStringList{u8s("数据库操作过程发生错误")});
        // The header moves before the lines are read, so list and header box show N2 although its
        // lines failed.
        EXPECT_EQ(w.BillList->FieldByName("BILL_ID")->AsString(), "N2");
        EXPECT_EQ(testhelpers::lineEditText(w.HeaderControl("BILL_ID", K::Plain)), "N2");
        // The lines of N1 must not stay behind under the header of N2.
        EXPECT_EQ(w.Query->RecordCount(), 0);
        EXPECT_TRUE(w.isVisible());
        // Drops the expected error text, so the check after the next step sees new messages alone.
        boxes.clear();
        // Back to a readable bill: the earlier failure must not leave the line query unusable.
        w.button1_prior->click();
        EXPECT_TRUE(boxes.texts().isEmpty());
        EXPECT_EQ(w.Query->RecordCount(), 2);
        EXPECT_EQ(value(w, "DETAIL_NUMBER"), "2");
        // Takes the unreadable column away again, so that the table has its usual shape for what
        // follows.
        db.exec("ALTER TABLE QX_ENDPRODUCT_DETAIL_TABLE DROP COLUMN UNREADABLE");
    });
    EXPECT_EQ(stored(), before);
}

// Shown on such a bill, the window opens with its header and an empty grid.
TEST_F(InOutShowTest, ShownOnABillWhoseLinesCannotBeReadTheHeaderStandsOverAnEmptyGrid)
{
    // Added before the window opens, so here it is the very first read of the lines that fails.
    db.exec("ALTER TABLE QX_ENDPRODUCT_DETAIL_TABLE ADD COLUMN UNREADABLE TEXT GENERATED ALWAYS AS "
            "(CASE WHEN BILL_RECORD_ID = 'R2' THEN json('x') END) VIRTUAL");
    viewBill("N2", [&](TSelectIntoOutEndproductDetailShowForm &w) {
        EXPECT_EQ(boxes.texts(), QStringList{u8s("数据库操作过程发生错误")});
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(testhelpers::lineEditText(w.HeaderControl("BILL_ID", K::Plain)), "N2");
        EXPECT_EQ(w.Label240->Caption(), u8s("出库单据"));
        EXPECT_EQ(w.Query->RecordCount(), 0);
        boxes.clear();
        // First leads to N1, whose lines can be read, and the grid fills again without another
        // message.
        w.button1_first->click();
        EXPECT_TRUE(boxes.texts().isEmpty());
        EXPECT_EQ(w.Query->RecordCount(), 2);
    });
    db.exec("ALTER TABLE QX_ENDPRODUCT_DETAIL_TABLE DROP COLUMN UNREADABLE");
}

TEST_F(InOutShowTest, AnEmptyListShowsAnInBillTitleAndNothingElse)
{
    // With no current bill there is no BILL_TYPE to go by, and the title falls back to the
    // in-bill.
    viewBill(nullptr, [&](TSelectIntoOutEndproductDetailShowForm &w) {
        EXPECT_EQ(w.Label240->Caption(), u8s("入库单据"));
        EXPECT_EQ(w.Query->RecordCount(), 0);
        EXPECT_EQ(testhelpers::lineEditText(w.HeaderControl("BILL_ID", K::Plain)), "");
        // The casts give the differently typed buttons one common pointer type, which the braced
        // list in a range loop needs.
        for (QPushButton *b : {static_cast<QPushButton *>(w.button1_first), static_cast<QPushButton *>(w.button1_next),
                               static_cast<QPushButton *>(w.button1_last), static_cast<QPushButton *>(w.SpeedButton5)})
            b->click();
        // Unlike stepping past the end of a filled list, next on an empty list says nothing, and
        // the product card button stays quiet as well.
        EXPECT_EQ(boxes.count(), 0);
    });
}

TEST_F(InOutShowTest, OnlyNavigationPrintCardAndCloseAreOfferedAndTheirKeysAlone)
{
    viewBill("N1", [&](TSelectIntoOutEndproductDetailShowForm &w) {
        // The buttons for writing exist in the shared window but are hidden here, so they are
        // checked as not visible and not as missing.
        for (QWidget *b : std::initializer_list<QWidget *>{w.Button_New, w.button_Ok, w.button_add, w.button_edit,
                                                           w.button_delete, w.button_save, w.button_cancel})
            EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
        EXPECT_TRUE(w.Button_Print->isVisible());
        EXPECT_TRUE(w.Button_Print->isEnabled());
        EXPECT_TRUE(testhelpers::buttonPanelFaults(w.Panel2).isEmpty())
            << testhelpers::buttonPanelFaults(w.Panel2).join('\n').toStdString();
        // Hidden buttons could still be reached through their keys, so the keys are pressed too
        // and must change nothing, bring up no box and leave the window open.
        const QString before = stored();
        for (int key : {Qt::Key_F3, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9})
            pressKey(&w, key);
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(boxes.count(), 0);
        EXPECT_TRUE(w.isVisible());
    });
    // Without the print right 打印 stays disabled and F11 shows no chooser.
    viewBill("N1", [&](TSelectIntoOutEndproductDetailShowForm &w) {
        // viewBill() is called with print false below, which reaches the window through the list's
        // Rights.
        EXPECT_FALSE(w.Button_Print->isEnabled());
        bool chooser = false;
        QTimer::singleShot(200, [&] { chooser = dynamic_cast<TSelectPrintTableForm *>(QApplication::activeModalWidget()); });
        pressKey(&w, Qt::Key_F11);
        testhelpers::processEvents();
        EXPECT_FALSE(chooser);
    }, false);
}

// ---- print ------------------------------------------------------------------------------------

TEST_F(InOutShowTest, PrintHandsTheLineFieldsAndTheHeaderPrintListToTheChooser)
{
    // The default line layout has the amount but no tax: the print list has the amounts only.
    viewBill("N1", [&](TSelectIntoOutEndproductDetailShowForm &w) {
        // The chooser is gone once F11 has been handled, so its settings are copied into these
        // locals in the callback and compared afterwards.
        TPrintFieldsArray fields;
        QString key, table, folder, first, second, title;
        whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *c) {
            fields = c->MasterDetailFields;
            key = c->ReportKey;
            table = c->TemplateTable;
            folder = c->TemplateFolder;
            first = c->FirstBinding;
            second = c->SecondBinding;
            title = c->MasterDetailTitle;
            c->Button_Close->click();
        });
        pressKey(&w, Qt::Key_F11);
        EXPECT_EQ(key, "SelectIntoOutEndproduct");
        // The bill list's display keeps its templates in a table and leaves the folder empty; the
        // line list's display does the reverse, as a later test shows.
        EXPECT_EQ(table, "SYS_PRINT_INTO_ENDPRODUCT_TABLE");
        EXPECT_TRUE(folder.isEmpty());
        // The letters tie a binding to its fields: header fields have DataSetKey "M" and are bound
        // to the list's query, line fields have "D" and are bound to the window's own.
        EXPECT_EQ(first, "M,ShowIntoOutBillForm.Query");
        EXPECT_EQ(second, "D,SelectIntoOutEndproductDetailShowForm.Query");
        EXPECT_EQ(title, u8s("设置产品入出库单据(主从表报表模版)"));
        // The first 38 entries belong to the line fields, with blank names where a place is
        // unused; the header fields start at index 38.
        ASSERT_GE(fields.size(), 38);
        QStringList lineFields, headerFields;
        for (int i = 0; i < fields.size(); ++i)
            (i < 38 ? lineFields : headerFields) << fields[i].FieldName;
        // Removes the blank places. Nine line fields remain, so 29 of the 38 were blank with the
        // default layout.
        lineFields.removeAll(QString());
        EXPECT_EQ(lineFields, QStringList({"DETAIL_RECORD_ID", "ENDPRODUCT_ID", "ENDPRODUCT_NAME",
                                           "ENDPRODUCT_STANDARD", "ENDPRODUCT_UNIT", "DETAIL_NUMBER",
                                           "DETAIL_PRICE", "DETAIL_MONEY", "DETAIL_TEXT_NOTE"}));
        EXPECT_EQ(fields[0].DataSetKey, "D");
        // STATUS and BILL_TYPE come first and the verify, create and edit fields last, around the
        // fields of the header layout. Both the in and the out amount are listed although N1 is an
        // in-bill.
        EXPECT_EQ(headerFields, QStringList({"STATUS", "BILL_TYPE", "BILL_ID", "BILL_DATE", "INTO_TYPE_NAME",
                                             "BILL_INTO_MONEY", "BILL_OUT_MONEY", "BILL_EMPLOYEE_NAME",
                                             "BILL_TEXT_NOTE", "VERIFY_NAME", "VERIFY_DATE", "CREATE_NAME",
                                             "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"}));
        EXPECT_EQ(fields[38].DataSetKey, "M");
        EXPECT_TRUE(fields[38].InMaster);
    });
    // A header layout with its own type row keeps it in its place, and a line layout with the
    // tax and the amount with tax lists their header amounts.
    header({{"BILL_ID", "T", 1}, {"BILL_DATE", "D", 2}, {"INTO_TYPE_NAME", "T", 3, "类别"}});
    // This layout has tax and amount with tax but no DETAIL_MONEY. The header amounts follow the
    // line layout, so BILL_INTO_MONEY and BILL_OUT_MONEY drop out of the list and the tax amounts
    // come in.
    lines({{"DETAIL_RECORD_ID", "T", 1}, {"ENDPRODUCT_ID", "DT", 2}, {"DETAIL_TAX_MONEY", "T", 3, "税", "Float"},
           {"DETAIL_TAX_SHOULD_MONEY", "T", 4, "价税", "Float"}});
    viewBill("N1", [&](TSelectIntoOutEndproductDetailShowForm &w) {
        QStringList names;
        for (const TPrintFields &f : w.MasterPrintFields)
            names << f.FieldName;
        // The amounts stand between BILL_DATE and INTO_TYPE_NAME here, while with the default
        // layout the type came before them.
        EXPECT_EQ(names, QStringList({"STATUS", "BILL_TYPE", "BILL_ID", "BILL_DATE", "BILL_INTO_TAX_MONEY",
                                      "BILL_INT_TAX_SHOULD_MONEY", "BILL_OUT_TAX_MONEY", "BILL_OUT_TAX_SHOULD_MONEY",
                                      "INTO_TYPE_NAME", "VERIFY_NAME", "VERIFY_DATE", "CREATE_NAME", "CREATE_DATE",
                                      "EDIT_NAME", "EDIT_DATE"}));
    });
}

// Builds the smallest template that can be told apart after loading: one line with one cell
// holding the title. The loading test reads back Line(0)->Cell(0)->Text to see which template
// arrived.
QByteArray templateWith(const QString &title)
{
    TReportTemplate tpl;
    TReportLine *line = tpl.AppendLine();
    TReportCell *cell = line->AppendCell();
    cell->SetWidth(160);
    cell->Text = title;
    // Laid out before it is written, so the stored bytes describe a finished template.
    tpl.Layout(true);
    return templatestream::Write(tpl);
}

// Each display finds only the templates saved in its own storage; the other's is reported
// missing.
TEST_F(InOutShowTest, ATemplateSavedFromOneDisplayIsMissingFromTheOther)
{
    // One template stored as the bill list's display stores them (a row of the template
    // table), one as the line list's (a file in the database folder).
    db.exec("INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_INDEX, PRINT_ID, PRINT_NAME, PRINT_TYPE) VALUES "
            "('SelectIntoOutEndproduct', 'BX261228100000', '表里的', 'MD'), "
            "('SelectIntoOutEndproduct', 'BX261228100001', '文件里的', 'MD')");
    // The same PRINT_ID as in the name table links the name shown in the chooser to the stored
    // template. Both names share one PRINT_INDEX, so either display can list both.
    db.execValues("INSERT INTO SYS_PRINT_INTO_ENDPRODUCT_TABLE (PRINT_ID, PRINT_TABLE) VALUES ('BX261228100000', ?)",
                  {templateWith(u8s("表模板"))});
    // In the folder storage the file is named by the bare PRINT_ID, without an extension.
    QFile file(QDir(db.directory()).filePath("BX261228100001"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(templateWith(u8s("文件模板")));
    // Closing flushes the data, so the chooser finds the whole template when it opens the file.
    file.close();
    // The line list's display passes this global on as its template folder, which is checked
    // below.
    DatabaseFolder = db.directory();
    // Opens the chooser from the given display, tries both templates by name and collects the
    // title loaded from each, with "-" where locating or loading failed. The widget has to be one
    // of the two displays, as it is cast to their base class without a check.
    auto loadsBoth = [&](QWidget *display, const QStringList &expected) {
        QStringList loaded;
        whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *c) {
            for (const char *title : {"表里的", "文件里的"})
                loaded << (c->LocateTemplate(u8s(title)) && c->LoadTemplate()
                               ? c->ReportRunTime1->Template().Line(0)->Cell(0)->Text
                               : QStringLiteral("-"));
            c->Button_Close->click();
        });
        static_cast<TSelectSellEndproductDetailShowForm *>(display)->Button_Print->click();
        EXPECT_EQ(loaded, expected);
    };
    // Table storage: the first template loads, while the second has a name but no row in the
    // table.
    viewBill("N1", [&](TSelectIntoOutEndproductDetailShowForm &w) { loadsBoth(&w, {u8s("表模板"), "-"}); });
    // One text, from the one failed load. It speaks of the database, whereas the folder storage
    // below names the file it looked for.
    EXPECT_EQ(boxes.texts(), QStringList{u8s("数据库里没有找到报表模版文件")});
    boxes.clear();
    viewLine("R1", 1, [&](TShowIntoOutEndproductDetailForm &w) {
        TPrintFieldsArray fields;
        QString first;
        whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *c) {
            first = c->FirstBinding;
            EXPECT_TRUE(c->TemplateTable.isEmpty());
            EXPECT_EQ(c->TemplateFolder, db.directory());
            c->Button_Close->click();
        });
        w.Button_Print->click();
        // The master here is the header query that the window reads for itself, not the query of a
        // list.
        EXPECT_EQ(first, "M,ShowIntoOutEndproductDetailForm.QyNewMaster");
        // A second chooser is opened from the same window, so the first one must have left the
        // print button usable.
        loadsBoth(&w, {"-", u8s("文件模板")});
    });
    EXPECT_EQ(boxes.texts(), QStringList{u8s("报表模版文件:") + QDir(db.directory()).filePath("BX261228100000")
                                         + "\r\n" + u8s("没有找到报表模版文件")});
}

// ---- the bill of a line ----------------------------------------------------------------------

TEST_F(InOutShowTest, TheBillOfALineReadsItsHeaderAndStepsLineByLine)
{
    const QString before = stored();
    viewLine("R1", 1, [&](TShowIntoOutEndproductDetailForm &w) {
        testhelpers::grabToPng(&w, "inout_line_bill_show");
        EXPECT_EQ(w.objectName(), "ShowIntoOutEndproductDetailForm");
        // The button strip: the card above, the paging row, print and close at top 34.
        const struct
        {
            QWidget *button;
            QRect place;
        } places[] = {{w.SpeedButton5, {336, 8, 137, 27}},   {w.button1_first, {177, 34, 76, 27}},
                      {w.button1_prior, {253, 34, 76, 27}},  {w.button1_next, {329, 34, 76, 27}},
                      {w.button1_last, {405, 34, 76, 27}},   {w.Button_Print, {481, 34, 76, 27}},
                      {w.button_close, {557, 34, 76, 27}}};
        // The lower row has no gaps: each left edge is the one before plus the width of 76, so 177
        // is followed by 253, 329, 405, 481 and 557.
        for (const auto &p : places)
            EXPECT_EQ(p.button->geometry(), p.place) << p.button->objectName().toStdString();
        // The window makes this query itself; the checks below read through the pointer, so a null
        // stops the test here.
        ASSERT_TRUE(w.QyNewMaster);
        EXPECT_EQ(w.QyNewMaster->FieldByName("BILL_ID")->AsString(), "N1");
        // BILL_MONEY is one column for both kinds: 200 comes from BILL_INTO_MONEY here, and the 50
        // of N2 further down from BILL_OUT_MONEY.
        EXPECT_EQ(w.QyNewMaster->FieldByName("BILL_MONEY")->AsString(), "200");
        EXPECT_EQ(w.QyNewMaster->FieldByName("INTO_TYPE_NAME")->AsString(), u8s("盘盈"));
        EXPECT_EQ(testhelpers::lineEditText(w.HeaderControl("BILL_ID", K::Plain)), "N1");
        EXPECT_EQ(w.Query->RecordCount(), 2);
        // The next line is of the same bill: the same bill comes up again.
        w.button1_next->click();
        EXPECT_EQ(w.QyNewMaster->FieldByName("BILL_ID")->AsString(), "N1");
        EXPECT_EQ(w.Query->RecordCount(), 2);
        EXPECT_EQ(w.Label240->Caption(), u8s("入库单据"));
        // The next bill is an out-bill: header amounts and title follow every load.
        w.button1_next->click();
        EXPECT_EQ(w.QyNewMaster->FieldByName("BILL_ID")->AsString(), "N2");
        EXPECT_EQ(w.QyNewMaster->FieldByName("BILL_MONEY")->AsString(), "50");
        EXPECT_EQ(w.Label240->Caption(), u8s("出库单据"));
        EXPECT_EQ(value(w, "DETAIL_NUMBER"), "5");
        EXPECT_EQ(w.DBGrid->FooterFontColor(), ui::clRed);
        w.button1_next->click();
        EXPECT_EQ(boxes.texts(), QStringList{u8s("已到最后一个纪录")});
        EXPECT_EQ(w.QyNewMaster->FieldByName("BILL_ID")->AsString(), "N2");
    });
    EXPECT_EQ(stored(), before);
}

// ---- product card -------------------------------------------------------------------------

// The statistics hand the product layout over open: empty, it is shown as it is; closed, it
// is opened and given its default rows once.
TEST_F(InOutShowTest, TheProductCardOpensOnTheLineAndSeedsOnlyAClosedEmptyLayout)
{
    const QString y = u8s("是");
    grant(4, 1, {y, y, y, y, y, y, y});
    // Counted in the table itself, so it shows what was stored and not what the open query holds.
    auto count = [&] { return one("SELECT COUNT(*) FROM SYS_ENDPRODUCT_FIELD_TABLE"); };
    EXPECT_EQ(count(), "0");
    viewBill("N1", [&](TSelectIntoOutEndproductDetailShowForm &w) {
        // Three passes in one window. The query is open at first, so an empty layout stays at 0
        // rows; closed, it is reopened and 7 default rows are written; closed again, the table
        // already has rows and stays at 7.
        for (const char *rows : {"0", "7", "7"}) {
            // Compared as a QString, because == on two const char pointers would compare
            // addresses.
            if (QString(rows) == "7")
                w.ProductFieldRows->Close();
            QString shown;
            whenModalShownAs<TShowEndProductForm>([&](TShowEndProductForm *card) {
                // A is the product of the first line of N1, the line the grid stands on when the
                // window opens.
                shown = card->SourceQuery->FieldByName("ENDPRODUCT_ID")->AsString();
                // The button is disabled while its card is open, so a second card cannot be opened
                // on top.
                EXPECT_FALSE(w.SpeedButton5->isEnabled());
                card->close();
            });
            w.SpeedButton5->click();
            EXPECT_EQ(shown, "A");
            EXPECT_EQ(count(), rows);
        }
    });
}

// ---- panels -------------------------------------------------------------------------------

TEST_F(InOutShowTest, HeaderPanelFollowsTheInOutHeaderLayout)
{
    // A header layout and where one of its fields must end up. The numbers for place and tab order
    // count when inView is true; otherwise they are left at 0 and not compared.
    struct Case
    {
        const char *name;
        std::initializer_list<LayoutRow> rows;
        const char *field;
        K kind;
        bool inView;
        int left, top, width, tabOrder;
        // Expected height of Panel5: 27 more than the top of the lowest row in use. A note at top
        // 27 gives 54, one row alone at top 7 gives 34, and with nothing in view the height is 25.
        int panel;
    };
    // Four slots make a row, at lefts 63, 264, 465 and 666, with rows 20 apart from top 7, so slot
    // 5 is at (63, 27). A control is 135 wide; a text field grows over free slots to its right by
    // 201 each, to 336 over one and 738 over three.
    const Case cases[] = {
        // Only the fixed fields: the note moves up under row 1.
        {"fixed only", {{"BILL_ID", "T", 1}, {"BILL_DATE", "D", 2}, {"BILL_TEXT_NOTE", "T", 21}},
         "BILL_TEXT_NOTE", K::Plain, true, 63, 27, 738, 21, 54},
        {"date in slot 2", {{"BILL_ID", "T", 1}, {"BILL_DATE", "D", 2}, {"BILL_TEXT_NOTE", "T", 21}},
         "BILL_DATE", K::Date, true, 264, 7, 135, 2, 54},
        {"bill number anywhere", {{"BILL_ID", "T", 7}}, "BILL_ID", K::Plain, true, 63, 7, 135, 0, 34},
        {"bill number listed", {{"BILL_ID", "DT", 1}}, "BILL_ID", K::Plain, false, 0, 0, 0, 0, 25},
        // Rows 2 and 4 empty: the note takes row 4's place.
        {"rows 2 and 4 empty",
         {{"BILL_ID", "T", 1}, {"BILL_DATE", "D", 2}, {"BILL_TEXT_FIELD1", "T", 3}, {"BILL_TEXT_FIELD2", "T", 4},
          {"BILL_NUMBER_FIELD1", "T", 9}, {"BILL_NUMBER_FIELD2", "T", 10}, {"BILL_DATE_FIELD1", "D", 11},
          {"BILL_DATE_FIELD2", "D", 12}, {"BILL_MONEY", "T", 17}, {"BILL_TAX_MONEY", "T", 18},
          {"BILL_TAX_SHOULD_MONEY", "T", 19}, {"BILL_EMPLOYEE_NAME", "DT", 20}, {"BILL_TEXT_NOTE", "T", 21}},
         "BILL_TEXT_NOTE", K::Plain, true, 63, 67, 738, 21, 114},
        // Rows 1 and 2 used, the rest empty: the note comes right under row 2.
        {"rows 1 and 2 only",
         {{"BILL_ID", "T", 1}, {"BILL_DATE", "D", 2}, {"BILL_TEXT_FIELD1", "T", 3}, {"BILL_TEXT_FIELD2", "T", 4},
          {"BILL_TEXT_FIELD3", "T", 5}, {"BILL_TEXT_FIELD4", "T", 6}, {"BILL_DATE_FIELD1", "D", 7},
          {"BILL_DATE_FIELD2", "D", 8}, {"BILL_TEXT_NOTE", "T", 21}},
         "BILL_TEXT_NOTE", K::Plain, true, 63, 47, 738, 21, 74},
        {"text over three empty slots", {{"BILL_ID", "T", 1}, {"BILL_TEXT_FIELD1", "T", 5}},
         "BILL_TEXT_FIELD1", K::Plain, true, 63, 27, 738, 5, 54},
        {"listed text over one", {{"BILL_ID", "T", 1}, {"BILL_TEXT_FIELD2", "DT", 3}},
         "BILL_TEXT_FIELD2", K::ValueList, true, 465, 7, 336, 3, 34},
        {"money keeps its width", {{"BILL_ID", "T", 1}, {"BILL_MONEY", "T", 5}},
         "BILL_MONEY", K::Number, true, 63, 27, 135, 5, 54},
        {"employee typed is not placed", {{"BILL_ID", "T", 1}, {"BILL_EMPLOYEE_NAME", "T", 6}},
         "BILL_EMPLOYEE_NAME", K::Picker, false, 0, 0, 0, 0, 34},
        {"slot 0", {{"BILL_ID", "T", 1}, {"BILL_TEXT_FIELD3", "T", 0}}, "BILL_TEXT_FIELD3", K::Plain, false, 0, 0, 0, 0, 34},
        {"slot 22", {{"BILL_ID", "T", 1}, {"BILL_TEXT_FIELD3", "T", 22}}, "BILL_TEXT_FIELD3", K::Plain, false, 0, 0, 0, 0, 34},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Written before viewBill(), which reads the layout tables as it opens.
        header(c.rows);
        viewBill("N1", [&](TSelectIntoOutEndproductDetailShowForm &w) {
            // Asked for by field and kind, because the same field can have several controls and
            // the layout row decides which of them is shown.
            QWidget *control = w.HeaderControl(c.field, c.kind);
            ASSERT_TRUE(control);
            EXPECT_EQ(control->isVisible(), c.inView);
            if (c.inView) {
                EXPECT_EQ(control->geometry(), QRect(c.left, c.top, c.width, 20));
            }
            if (c.inView) {
                EXPECT_EQ(w.HeaderLayout().Controls()[0].TabOrder >= 0, true);
            }
            EXPECT_EQ(w.Panel5->height(), c.panel);
            // Tab order is read from the layout and not from the widgets. In these cases it equals
            // the slot number, except for the bill number, which has 0 even from slot 7.
            for (const TPlacedControl &p : w.HeaderLayout().Controls())
                if (p.FieldName == c.field && p.InView) {
                    EXPECT_EQ(p.TabOrder, c.tabOrder);
                }
        });
    }
    // An empty layout: slot 1 keeps its caption, slot 2 reads "未定义", the rest are hidden.
    header({});
    viewBill("N1", [&](TSelectIntoOutEndproductDetailShowForm &w) {
        EXPECT_EQ(w.HeaderLabel(1)->text(), u8s("单据编号"));
        EXPECT_EQ(w.HeaderLabel(2)->text(), u8s("未定义"));
        EXPECT_TRUE(w.HeaderLabel(2)->isVisible());
        EXPECT_FALSE(w.HeaderLabel(3)->isVisible());
        EXPECT_EQ(w.Panel5->height(), 25);
        QStringList names;
        for (const TPrintFields &f : w.MasterPrintFields)
            names << f.FieldName;
        // These two are in the print list without any layout row asking for them.
        EXPECT_EQ(names, QStringList({"STATUS", "BILL_TYPE"}));
    });
}

// Captions stand at their slot's fixed place (two pixels under the control's top in the
// header, five in the lines; right edges a pixel further left in the lower rows); the fixed
// fields keep their captions and places whatever their rows say; a "未定义" caption is an
// empty slot.
TEST_F(InOutShowTest, CaptionsAndFixedFieldsFollowTheirPlacesWhateverTheRowsSay)
{
    // A caption's expected place. The right edge is stored because the captions end at a fixed
    // point before their box, while their left edge depends on the width of the text.
    struct Label { int slot, top, right; };
    // The slots leave 9 to 12 unused, so row 3 is free for the note, while rows 4 and 5 keep their
    // own tops of 67 and 87.
    header({{"BILL_ID", "T", 1}, {"BILL_DATE", "D", 2}, {"BILL_TEXT_FIELD1", "T", 3}, {"BILL_TEXT_FIELD2", "T", 4},
            {"BILL_MONEY", "T", 5}, {"BILL_NUMBER_FIELD1", "T", 13}, {"BILL_DATE_FIELD1", "D", 15},
            {"BILL_DATE_FIELD2", "D", 16}, {"BILL_NUMBER_FIELD2", "T", 17}, {"BILL_TAX_MONEY", "T", 19},
            {"BILL_TAX_SHOULD_MONEY", "T", 20}, {"BILL_TEXT_NOTE", "T", 21}});
    // Here slot 12 is taken by the tax rate, so all five rows of the line panel hold something and
    // none is free for the note.
    lines({{"DETAIL_RECORD_ID", "T", 1}, {"ENDPRODUCT_ID", "DT", 2}, {"ENDPRODUCT_NAME", "DT", 3},
           {"ENDPRODUCT_STANDARD", "DT", 4}, {"DETAIL_NUMBER", "T", 5, nullptr, "Float"},
           {"DETAIL_TAX_RATE", "T", 12, nullptr, "Float"}, {"DETAIL_MONEY", "T", 13, nullptr, "Float"},
           {"DETAIL_PRICE", "T", 15, nullptr, "Float"}, {"DETAIL_TEXT_FIELD1", "T", 16},
           {"DETAIL_NUMBER_FIELD1", "T", 19, nullptr, "Float"}, {"DETAIL_NUMBER_FIELD2", "T", 20, nullptr, "Float"},
           {"DETAIL_TEXT_NOTE", "T", 21}});
    viewBill("N1", [](TSelectIntoOutEndproductDetailShowForm &w) {
        // The header face: light yellow, pink bevels, no shadow.
        EXPECT_EQ(ui::toQColor(w.QXPanel1->FaceColor()), QColor(255, 255, 225));
        EXPECT_EQ(ui::toQColor(w.QXPanel1->Color_High()), QColor(255, 128, 255));
        EXPECT_EQ(w.QXPanel1->ShadowWidth(), 0);
        EXPECT_EQ(w.QXPanel1->Caption(), QString());
        // Rows 2 and 4 used, row 3 empty: the note rises into row 3's place (left unchanged).
        for (const Label &l : {Label{1, 9, 61}, Label{2, 9, 262}, Label{3, 9, 463}, Label{4, 9, 664},
                               Label{5, 29, 61}, Label{13, 69, 60}, Label{15, 69, 462}, Label{16, 69, 663},
                               Label{17, 89, 60}, Label{19, 89, 462}, Label{20, 89, 663}, Label{21, 49, 60}}) {
            SCOPED_TRACE(l.slot);
            const QLabel *label = w.HeaderLabel(l.slot);
            EXPECT_TRUE(label->isVisible());
            EXPECT_EQ(label->y(), l.top);
            // Position plus width gives the right edge, so the check does not depend on the font's
            // text widths.
            EXPECT_EQ(label->x() + label->width(), l.right);
        }
        EXPECT_EQ(w.HeaderControl("BILL_TEXT_NOTE", K::Plain)->geometry(), QRect(63, 47, 738, 20));
        for (const Label &l : {Label{1, 12, 61}, Label{2, 12, 262}, Label{3, 12, 463}, Label{4, 12, 664},
                               Label{5, 32, 61}, Label{12, 52, 664}, Label{13, 72, 60}, Label{15, 72, 462},
                               Label{16, 72, 663}, Label{19, 92, 462}, Label{20, 92, 663}}) {
            // 100 is added in the trace so that a failing line caption can be told from a header
            // caption of the same slot.
            SCOPED_TRACE(100 + l.slot);
            const QLabel *label = w.LineLabel(l.slot);
            EXPECT_TRUE(label->isVisible());
            EXPECT_EQ(label->y(), l.top);
            EXPECT_EQ(label->x() + label->width(), l.right);
        }
        // The rate box at slot 12 with its unbound twin laid over it.
        EXPECT_EQ(w.LineControl("DETAIL_TAX_RATE", K::Number)->geometry(), QRect(666, 47, 135, 21));
        ASSERT_TRUE(w.EntryTwin("QXEdit_DETAIL_TAX_RATE"));
        EXPECT_EQ(w.EntryTwin("QXEdit_DETAIL_TAX_RATE")->geometry().topLeft(), QPoint(666, 47));
    });

    // The fixed fields: the bill number listed still captions slot 1, the date and the note
    // without a slot keep theirs, the note its row; a "未定义" caption leaves its slot empty.
    header({{"BILL_ID", "DT", 1, "单号"}, {"BILL_DATE", "D", 0, "日期"}, {"BILL_TEXT_FIELD1", "T", 3},
            {"BILL_TEXT_FIELD2", "T", 4, "未定义"}, {"BILL_TEXT_NOTE", "T", 0, "说明"}});
    // The find types are turned round for the first two rows: a listed line number and a typed
    // product code have no control to place, but their captions are still expected.
    lines({{"DETAIL_RECORD_ID", "DT", 1, "行"}, {"ENDPRODUCT_ID", "T", 2, "编码"}, {"ENDPRODUCT_NAME", "DT", 3},
           {"ENDPRODUCT_STANDARD", "DT", 4, "未定义"}, {"DETAIL_TEXT_NOTE", "T", 0, "附注"}});
    viewBill("N1", [](TSelectIntoOutEndproductDetailShowForm &w) {
        EXPECT_EQ(w.HeaderLabel(1)->text(), u8s("单号"));
        // Slot 1 keeps its caption although the listed bill number has no box in view.
        EXPECT_FALSE(w.HeaderControl("BILL_ID", K::Plain)->isVisible());
        EXPECT_EQ(w.HeaderLabel(2)->text(), u8s("日期"));
        EXPECT_EQ(w.HeaderLabel(21)->text(), u8s("说明"));
        EXPECT_FALSE(w.HeaderLabel(4)->isVisible());
        // Slot 4 is captioned 未定义 and counts as free, so the text in slot 3 grows over it: 135
        // plus 201 makes 336.
        EXPECT_EQ(w.HeaderControl("BILL_TEXT_FIELD1", K::Plain)->width(), 336);
        // The note's row says slot 0, yet it is placed under the one row in use and spans the full
        // width.
        EXPECT_EQ(w.HeaderControl("BILL_TEXT_NOTE", K::Plain)->geometry(), QRect(63, 27, 738, 20));
        EXPECT_EQ(w.HeaderLabel(21)->y(), 29);
        EXPECT_EQ(w.LineLabel(1)->text(), u8s("行"));
        EXPECT_FALSE(w.LineControl("DETAIL_RECORD_ID", K::Number)->isVisible());
        EXPECT_EQ(w.LineLabel(2)->text(), u8s("编码"));
        EXPECT_TRUE(w.LineLabel(2)->isVisible());
        EXPECT_FALSE(w.LineControl("ENDPRODUCT_ID", K::Picker)->isVisible());
        EXPECT_FALSE(w.LineLabel(4)->isVisible());
        // The same widening in the line panel, where the name takes over the free slot 4.
        EXPECT_EQ(w.LineControl("ENDPRODUCT_NAME", K::Picker)->width(), 336);
        EXPECT_EQ(w.LineLabel(21)->text(), u8s("附注"));
        EXPECT_EQ(w.LineControl("DETAIL_TEXT_NOTE", K::Plain)->geometry(), QRect(63, 27, 738, 20));
        EXPECT_EQ(w.LineLabel(21)->y(), 32);
        // The note at top 27 is the lowest row, which gives 27 plus 27.
        EXPECT_EQ(w.Panel3->height(), 54);
    });
}

// The tax rate is a rate box: its number behind a "%" text button.
TEST_F(InOutShowTest, TheTaxRateBoxShowsItsPercentSign)
{
    // Sets both sides to 17. The first line of N1 also works out to 17 from 34 over 200, so stored
    // and calculated rate agree and the box must read 17 either way.
    db.exec("UPDATE QX_ENDPRODUCT_DETAIL_TABLE SET DETAIL_INTO_TAX_RATE = 17, DETAIL_OUT_TAX_RATE = 17");
    lines({{"ENDPRODUCT_NAME", "DT", 3}, {"DETAIL_TAX_RATE", "T", 6, nullptr, "Float"}});
    viewBill("N1", [](TSelectIntoOutEndproductDetailShowForm &w) {
        // The cast gives null if the field has a plain edit instead of a box with a button, which
        // the ASSERT catches.
        auto *box = qobject_cast<TQXLDBComboEdit *>(w.LineControl("DETAIL_TAX_RATE", K::Number));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->objectName(), "QXDBEdit_DETAIL_TAX_RATE");
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->ButtonCaption(), "%");
        EXPECT_EQ(box->text(), "17");
    });
}

TEST_F(InOutShowTest, LinePanelFollowsTheInOutLineLayout)
{
    // The same idea as the header cases, without a tab order; panel is the height of Panel3, which
    // is 22 with nothing in view.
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
    // Shared by two cases and by the check of the twins below. Slots 1 to 8 fill two rows, so the
    // note goes to top 47 and the panel is 47 plus 27, which is 74 high.
    const std::initializer_list<LayoutRow> usual{
        {"DETAIL_RECORD_ID", "T", 1}, {"ENDPRODUCT_ID", "DT", 2}, {"ENDPRODUCT_NAME", "DT", 3},
        {"ENDPRODUCT_STANDARD", "DT", 4}, {"ENDPRODUCT_UNIT", "DT", 5}, {"DETAIL_NUMBER", "T", 6, nullptr, "Float"},
        {"DETAIL_PRICE", "T", 7, nullptr, "Float"}, {"DETAIL_MONEY", "T", 8, nullptr, "Float"},
        {"DETAIL_TEXT_NOTE", "T", 21}};
    // Same grid of slots as in the header. Empty rows above a used one do not close up: the name
    // in slot 13 stays at top 67 although rows 1 to 3 are free. It widens to 336 and stops there,
    // because slot 15 is taken.
    const Case cases[] = {
        {"usual: name keeps its width", usual, "ENDPRODUCT_NAME", K::Picker, true, 465, 7, 135, 74},
        {"usual: the note under row 2", usual, "DETAIL_TEXT_NOTE", K::Plain, true, 63, 47, 738, 74},
        {"only row 1", {{"DETAIL_RECORD_ID", "T", 1}, {"ENDPRODUCT_ID", "DT", 2}, {"ENDPRODUCT_NAME", "DT", 3},
                        {"ENDPRODUCT_STANDARD", "DT", 4}, {"DETAIL_TEXT_NOTE", "T", 21}},
         "DETAIL_TEXT_NOTE", K::Plain, true, 63, 27, 738, 54},
        {"text over three", {{"DETAIL_RECORD_ID", "T", 1}, {"DETAIL_TEXT_FIELD1", "T", 9}},
         "DETAIL_TEXT_FIELD1", K::Plain, true, 63, 47, 738, 74},
        {"name over one", {{"ENDPRODUCT_NAME", "DT", 13}, {"DETAIL_NUMBER", "T", 15, nullptr, "Float"}},
         "ENDPRODUCT_NAME", K::Picker, true, 63, 67, 336, 94},
        {"unit keeps its width", {{"ENDPRODUCT_UNIT", "DT", 5}}, "ENDPRODUCT_UNIT", K::Plain, true, 63, 27, 135, 54},
        {"date in slot 10", {{"DETAIL_DATE_FIELD1", "D", 10, nullptr, "Date"}}, "DETAIL_DATE_FIELD1", K::Date,
         true, 264, 47, 135, 74},
        {"product code typed", {{"ENDPRODUCT_ID", "T", 2}}, "ENDPRODUCT_ID", K::Picker, false, 0, 0, 0, 22},
        {"slot 0", {{"ENDPRODUCT_NAME", "DT", 0}}, "ENDPRODUCT_NAME", K::Picker, false, 0, 0, 0, 22},
        {"slot 22", {{"ENDPRODUCT_NAME", "DT", 22}}, "ENDPRODUCT_NAME", K::Picker, false, 0, 0, 0, 22},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the line layout before the window opens; the header layout keeps its default
        // rows throughout.
        lines(c.rows);
        viewBill("N1", [&](TSelectIntoOutEndproductDetailShowForm &w) {
            QWidget *control = w.LineControl(c.field, c.kind);
            ASSERT_TRUE(control);
            EXPECT_EQ(control->isVisible(), c.inView);
            if (c.inView) {
                EXPECT_EQ(control->geometry(), QRect(c.left, c.top, c.width, 20));
            }
            EXPECT_EQ(w.Panel3->height(), c.panel);
        });
    }
    // The usual layout: the figures' twins lie over slots 6 to 8 and stay hidden, the other
    // four out of view; the captions 101 and 102 are the layout's.
    lines(usual);
    viewBill("N1", [&](TSelectIntoOutEndproductDetailShowForm &w) {
        // A twin's object name and the left edge it shares with the bound control it lies over;
        // all three are in row 2, at top 27.
        struct Twin { const char *name; int left; };
        for (const Twin &t : {Twin{"QXEdit_DETAIL_NUMBER", 264}, Twin{"QXComboEdit_DETAIL_PRICE", 465},
                              Twin{"QXEdit_DETAIL_MONEY", 666}}) {
            QLineEdit *twin = w.EntryTwin(t.name);
            ASSERT_TRUE(twin) << t.name;
            EXPECT_EQ(twin->geometry().topLeft(), QPoint(t.left, 27)) << t.name;
            EXPECT_FALSE(twin->isVisible());
            // The twins are looked at as well as hidden: even one brought into view must not
            // accept typing in a display.
            EXPECT_TRUE(twin->isReadOnly()) << t.name;
        }
        for (const char *name : {"QXEdit_DETAIL_TAX_RATE", "QXEdit_DETAIL_TAX_MONEY", "QXEdit_DETAIL_TAX_SHOULD_MONEY",
                                 "QXEdit_DETAIL_NUMBER_NEW"}) {
            ASSERT_TRUE(w.EntryTwin(name)) << name;
            // Twins whose field has no slot are parked far below the panel, at 1000 or more,
            // instead of being removed.
            EXPECT_GE(w.EntryTwin(name)->y(), 1000) << name;
        }
        // These rows give no caption, so writeRows() stored the field name, which is short enough
        // to stay whole.
        EXPECT_EQ(w.LineLabel(3)->text(), "ENDPRODUCT_NAME");
        EXPECT_TRUE(w.LineControl("DETAIL_NUMBER", K::Number)->isVisible());
    });
    // An empty layout: nothing in view, the first caption as designed, the others hidden.
    lines({});
    viewBill("N1", [&](TSelectIntoOutEndproductDetailShowForm &w) {
        EXPECT_EQ(w.LineLabel(1)->text(), u8s("产品名称"));
        EXPECT_FALSE(w.LineLabel(2)->isVisible());
        EXPECT_EQ(w.Panel3->height(), 22);
        // A field without a layout row must have no column description. With no columns at all the
        // grid is not asked and the comparison holds by itself.
        EXPECT_EQ(w.DBGrid->ColumnCount() > 0 ? w.DBGrid->DescriptionOf(w.Query->FieldByName("CREATE_NAME")) : nullptr,
                  nullptr);
    });
}

// A slot stored as a fraction (the slot column is whole-numbered, so only a layout read
// from elsewhere carries one) binds the field but places it nowhere.
TEST(InOutShowPanels, AFractionalSlotBindsButPlacesNothing)
{
    // Runs on the layout alone, without a window or database, once for the header panel and once
    // for the line panel; comparing member tells which field and kind to use in each pass.
    for (auto member : {&InOutBillShowHeaderMember, &InOutBillShowLineMember}) {
        const TFieldMember panel = member();
        TFieldLayout layout(panel);
        TFieldConfigRow row;
        row.FieldName = member == &InOutBillShowHeaderMember ? "BILL_TEXT_FIELD3" : "ENDPRODUCT_NAME";
        row.FindType = member == &InOutBillShowHeaderMember ? "T" : "DT";
        row.DisplayName = "X";
        // Lies between slots 5 and 6 and must be neither rounded nor cut to one of them.
        row.Order = 5.5;
        layout.LayoutFields({row});
        const TPlacedControl *c =
            layout.Control(row.FieldName, member == &InOutBillShowHeaderMember ? K::Plain : K::Picker);
        ASSERT_TRUE(c);
        // Bound and InView are separate: the control stays tied to its field, although it has no
        // place on the panel.
        EXPECT_TRUE(c->Bound);
        EXPECT_FALSE(c->InView);
        // Goes through all slots and not just 5 and 6, so the caption cannot have landed anywhere
        // else.
        for (int slot = 1; slot <= panel.SlotCount; ++slot)
            EXPECT_NE(layout.Label(slot).Caption, "X") << slot;
    }
}

} // namespace
