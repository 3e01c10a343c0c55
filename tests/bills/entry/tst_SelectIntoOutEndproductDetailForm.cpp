// The in/out bill entry window driven offscreen: in- and out-bills started by the choice,
// the type button and its refusal, product picks priced by the price modes, lines typed into
// the boxes and saved into the columns of the bill's kind with the header totals, the stock
// question, the cost price, copy, approval and the grid colours.
#include "bills/entry/SelectIntoOutEndproductDetailFormUnit.h"
#include "bills/entry/BillPanelsUnit.h"
#include "bills/entry/members/InOutBillUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/stock/StockWorld.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/text/Utf8.h"
#include "registers/fields/FieldLayoutUnit.h"
#include "bills/lists/SetBillIDFormUnit.h"
#include "registers/products/SelectEndproductEditFormUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "shell/codetables/SelectEditFormUnit.h"
#include "support/WidgetHelpers.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidgetItem>

#include <memory>

namespace {

using B = TLineBox;
using K = TFieldControlKind;

// The two values of BILL_TYPE that split the tests into in-bills and out-bills. They are plain
// UTF-8 literals, so each use goes through u8() before it is bound to a query or compared with a
// caption.
const char *const kIn = "入库单据";
const char *const kOut = "出库单据";

// Sets up product A and three bills for the window to work on: B1 of the in kind, B2 of the out
// kind and B3 without a kind. A test opens the window on one bill, drives it through its buttons
// and boxes, then checks both the shared queries and the database itself. Both are needed because
// the queries hold cached updates, so a value seen in `header` or `lines` does not prove that it
// was stored.
class InOutWindowTest : public StockTest
{
protected:
    void SetUp() override
    {
        // Must run first: the inserts and queries below build on the database and message box
        // recorder that the base class prepares.
        StockTest::SetUp();
        InstallComponentDialogs();
        ProductIdCaption = u8("产品编号");
        ProductNameCaption = u8("产品名称");
        addProduct("A", 10, 3);
        // The sale price 12 differs from the cost price 10 on purpose: the price a pick proposes
        // then tells which of the two was used.
        db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_SELL_PRICE = 12, ENDPRODUCT_TYPE_ID = '001'");
        db.exec("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, PRIOR_ID, "
                "ENDPRODUCT_TYPE_NAME, ORDER_ID) VALUES ('001', 'G001', '原料', 1)");
        // Type 001 hangs under G001. A new bill starts on G001, the root, which the save refuses,
        // so this child is what a test has to choose.
        db.exec("INSERT INTO QX_INTO_TYPE_TABLE (INTO_TYPE_ID, PRIOR_ID, INTO_TYPE_NAME, ORDER_ID) "
                "VALUES ('001', 'G001', '盘盈', 1)");
        // BILL_ID repeats the record id. The copy test relies on that: "B1" is already the number
        // of an in-bill when an out-bill asks for it.
        for (auto [id, type] : {std::pair{"B1", kIn}, std::pair{"B2", kOut}, std::pair{"B3", ""}})
            db.exec("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, INTO_TYPE_ID, "
                    "BILL_ID, BILL_TYPE, STATUS) VALUES (:R, '001', :R, :T, '未审核')",
                    {{"R", id}, {"T", u8(type)}});
        // Writes the SQL texts of both queries and fills `setup`, whose update objects open()
        // lends to the window. It has to come before the ORDER BY is added, because that line
        // extends the text written here.
        SetUpInOutBillQueries(setup, header, lines, false);
        header.SetCachedUpdates(true); // as the bill list keeps it
        lines.SetCachedUpdates(true);
        // Appended before the query is opened, so the bills come in the order B1, B2, B3 whatever
        // order the database would return them in.
        header.SQL().SetText(header.SQL().Text() + " ORDER BY BILL_RECORD_ID");
        header.OpenData();
    }

    // Layout rows of a field table: field, caption, input mode, slot.
    void layoutRows(const char *table,
                    std::initializer_list<std::tuple<const char *, const char *, const char *, int>> rows)
    {
        // The table name is put in with arg() because SQL cannot bind a name; the values are
        // bound. The input mode decides which control a test can ask for later: a "D" field is
        // fetched as K::Date, a "DT" text field as K::ValueList, and a "T" field as K::Plain or
        // K::Number.
        for (const auto &[field, caption, find, order] : rows)
            db.exec(QStringLiteral("INSERT INTO %1 (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                                   "FIELD_FIND_TYPE, FIELD_ORDER) VALUES (:F, :C, 'String', :T, :O)")
                        .arg(table),
                    {{"F", field}, {"C", u8(caption)}, {"T", find}, {"O", order}});
    }
    void openRows(TQXQuery &q, const char *table)
    {
        // Rows arrive in slot order. The query goes to the window as a raw pointer, so a test
        // declares it before the form and it outlives the form.
        q.SQL().SetText(QStringLiteral("SELECT * FROM %1 ORDER BY FIELD_ORDER").arg(table));
        q.OpenData();
    }

    // Puts `header` on the bill first, since the window works on the current record, then sets the
    // properties before show() so that the first display already uses them. Null layout queries
    // give the default layout. The caller owns the form, while the form merely borrows the queries
    // and update objects.
    std::unique_ptr<TSelectIntoOutEndproductDetailForm> open(const char *bill,
                                                             TQXQuery *headerRows = nullptr,
                                                             TQXQuery *lineRows = nullptr)
    {
        // EXPECT and not ASSERT: the fatal macros return without a value and cannot be used in a
        // function that returns the form. A bill that is not found is reported and the helper goes
        // on.
        EXPECT_TRUE(header.Locate("BILL_RECORD_ID", bill));
        auto form = std::make_unique<TSelectIntoOutEndproductDetailForm>();
        form->QyFieldName = headerRows;
        form->QyFieldNameDetail = lineRows;
        form->MasterQuery = &header;
        form->DetailQuery = &lines;
        form->MoneyRoundRule = u8("四舍五入");
        form->PriceRoundRule = u8("四舍五入");
        // Two update objects for the same header: one for a change of status, one for the whole
        // record. The approval test checks that the header is back on setup.full after the status
        // was saved.
        form->UpStatus = &setup.statusOnly;
        form->UpMaster = &setup.full;
        form->PrintDataSets = QStringLiteral("M,IntoOutEndproductForm.Query");
        form->Rights = TRightData{true, true, true, true, true, true, true, true};
        form->show();
        form->activateWindow(); // the boxes take the real focus while typed
        // Qt reports hasFocus() as true only in the active window, so typing must wait for the
        // activation.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        testhelpers::processEvents();
        return form;
    }
    // Keys typed into a box while it has the focus, which then goes to the save button.
    static void type(TBillEntryForm &form, B box, const char *text)
    {
        QLineEdit *w = form.Box(box);
        form.activateWindow(); // again after a modal dialog
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        w->setFocus();
        // keyClicks delivers keys to a widget even when it has no focus. Without this check a
        // hidden or disabled box could be filled without the enter and exit events that a user's
        // typing brings.
        EXPECT_TRUE(w->hasFocus()) << int(box);
        w->selectAll(); // the typed text replaces the box's
        QTest::keyClicks(w, QString::fromUtf8(text));
        // Moving the focus away gives the box its exit event before the caller reads the other
        // boxes or the fields.
        form.button_save->setFocus();
    }
    // A line of product A: quantity 5, price 10, rate 17.
    void newLine(TBillEntryForm &form, const char *quantity = "5")
    {
        ScopeNextLineNumber(setup, header);
        form.button_add->click();
        // The product fields are written straight into the record instead of through the picker,
        // so no proposed price or cost price mixes with the figures typed below.
        lines.FieldByName("ENDPRODUCT_ID")->SetAsString("A");
        lines.FieldByName("ENDPRODUCT_NAME")->SetAsString(u8("品A"));
        lines.FieldByName("ENDPRODUCT_STANDARD")->SetAsString("");
        lines.FieldByName("ENDPRODUCT_UNIT")->SetAsString(u8("公斤"));
        lines.FieldByName("ENDPRODUCT_TYPE_ID")->SetAsString("001");
        // Lets events caused by the field changes run out before the boxes are typed into.
        testhelpers::processEvents();
        // Price and rate come before the quantity, so the quantity is the entry that completes the
        // line: 5 x 10 gives the amount 50.00, 17 % of it the tax 8.50, together 58.50.
        type(form, B::Price, "10");
        type(form, B::TaxRate, "17");
        type(form, B::Quantity, quantity);
    }
    // The stored figures of the bill's first line: in-columns then out-columns, each in the
    // order quantity, amount with tax, amount, tax, second quantity, price, rate.
    std::vector<double> stored(const QString &bill, bool in)
    {
        std::vector<double> out;
        for (const QString &c : InOutColumns(in))
            out.push_back(db.value(QStringLiteral("SELECT %1 FROM QX_ENDPRODUCT_DETAIL_TABLE "
                                                  "WHERE BILL_RECORD_ID = :B").arg(c), {{"B", bill}})
                              .toDouble());
        return out;
    }
    // Header totals: in money, tax, with tax, then out money, tax, with tax.
    std::vector<double> totals(const QString &bill)
    {
        std::vector<double> out;
        // The in figures take indexes 0 to 2 and the out figures 3 to 5, so totals(...)[3] is the
        // out money. NULL reads as 0 here too.
        for (const char *c : {"BILL_INTO_MONEY", "BILL_INTO_TAX_MONEY", "BILL_INT_TAX_SHOULD_MONEY",
                              "BILL_OUT_MONEY", "BILL_OUT_TAX_MONEY", "BILL_OUT_TAX_SHOULD_MONEY"})
            out.push_back(db.value(QStringLiteral("SELECT %1 FROM QX_ENDPRODUCT_MASTER_TABLE "
                                                  "WHERE BILL_RECORD_ID = :B").arg(c), {{"B", bill}})
                              .toDouble());
        return out;
    }
    int count(const char *table)
    {
        // Counts the whole table, not one bill. The fixture starts with 3 headers and the tests'
        // expected counts build on that.
        return db.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }
    // A saved line of product A (quantity, price, rate typed).
    void savedLine(TBillEntryForm &form, const char *quantity = "5")
    {
        newLine(form, quantity);
        form.button_save->click();
        // A failed ASSERT leaves this helper but not the test that called it. The message lists
        // the boxes shown so far, which usually name the reason a save was refused.
        ASSERT_EQ(lines.State(), dsBrowse) << boxes.texts().join("|").toStdString();
    }
    // Answers the next choice window with item `item` (0: closed without a choice).
    static void choose(int item)
    {
        // Has to be armed before the click that opens the window: a modal dialog runs its own
        // event loop, and the click does not return until it is closed. An unexpected dialog is
        // closed as well, so the test fails on its checks instead of hanging.
        testhelpers::whenModalShown([item](QDialog *d) {
            auto *choice = qobject_cast<TSelectItemBase *>(d);
            if (!choice || item == 0) {
                d->done(0);
                return;
            }
            // Items are counted from 1 because 0 stands for closing without a choice; choose(1)
            // selects radio index 0.
            choice->RadioGroup->SetItemIndex(item - 1);
            choice->Button_ok->click();
        });
    }

    // Members of the fixture, so they outlive the forms, which are locals of the test bodies and
    // keep raw pointers to them.
    TBillQuerySetup setup;
    TQXQuery header, lines;
};


// The button bar of the in/out window: every caption fits inside its button, and no button
// overlaps another or leaves the bar.
TEST_F(InOutWindowTest, EveryButtonOfTheBarShowsItsWholeCaption)
{
    auto form = open("B1");
    // The helper returns a list of what is wrong with the bar, so an empty list is the pass. The
    // picture taken below is for looking at and checks nothing.
    EXPECT_EQ(testhelpers::buttonPanelFaults(form->Panel2), QStringList());
    EXPECT_EQ(form->Panel2->height(), 97);
    EXPECT_TRUE(form->SpeedButton5->isVisible());
    testhelpers::grabToPng(form.get(), QStringLiteral("inout_entry_buttons"));
}

TEST_F(InOutWindowTest, TheWindowShowsTheBillKindAndItsFigures)
{
    auto form = open("B1");
    EXPECT_EQ(form->windowTitle(), u8("产品入出库单据录入编辑窗口"));
    EXPECT_EQ(form->objectName(), "SelectIntoOutEndproductDetailForm");
    EXPECT_EQ(form->size(), QSize(818, 560));
    EXPECT_EQ(form->Label240->Caption(), u8(kIn));
    EXPECT_EQ(form->LineWord, u8("产品入库明细"));
    EXPECT_FALSE(form->Button_Type->isEnabled()); // the header is browsed
    // The price box is a combo edit and the rate box a plain edit. The cost price test depends on
    // this when it casts the price box to TQXComboEdit and presses its button.
    EXPECT_EQ(form->Box(B::Price)->objectName(), "QXComboEdit_DETAIL_PRICE");
    EXPECT_EQ(form->Box(B::TaxRate)->objectName(), "QXEdit_DETAIL_TAX_RATE");
    EXPECT_NE(form->LineControl("DETAIL_PRICE", K::Picker), nullptr);
}

TEST_F(InOutWindowTest, ThePanelsAreLaidOutFromTheInOutFieldTables)
{
    // Slots 13 to 16 are left unused while slot 17 is taken, which gives the empty row above a
    // used one that the note has to cope with. The pixel positions checked below follow from
    // exactly these rows, so adding or moving one changes them.
    layoutRows("SYS_INTO_OUT_MASTER_FIELD_TABLE",
               {{"BILL_ID", "单据编号", "T", 1}, {"BILL_DATE", "单据日期", "D", 2},
                {"BILL_EMPLOYEE_NAME", "经办人员", "DT", 3}, {"BILL_TEXT_FIELD1", "仓库", "T", 6},
                {"BILL_MONEY", "金额合计", "T", 9}, {"BILL_TAX_MONEY", "税额合计", "T", 10},
                {"BILL_TAX_SHOULD_MONEY", "价税合计", "T", 11},
                {"BILL_NUMBER_FIELD1", "件数", "T", 17}, {"BILL_TEXT_NOTE", "备注", "T", 21}});
    layoutRows("SYS_INTO_OUT_DETAIL_FIELD_TABLE",
               {{"DETAIL_RECORD_ID", "序号", "T", 1}, {"ENDPRODUCT_ID", "产品编号", "DT", 2},
                {"ENDPRODUCT_NAME", "产品名称", "DT", 3}, {"ENDPRODUCT_UNIT", "单位", "DT", 4},
                {"DETAIL_NUMBER", "数量", "T", 5}, {"DETAIL_PRICE", "单价", "T", 6},
                {"DETAIL_MONEY", "金额", "T", 7}, {"DETAIL_TAX_RATE", "税率", "T", 8},
                {"DETAIL_TAX_MONEY", "税额", "T", 9}, {"DETAIL_TAX_SHOULD_MONEY", "价税合计", "T", 10},
                {"DETAIL_TEXT_FIELD1", "批号", "DT", 11}, {"DETAIL_TEXT_NOTE", "备注", "T", 21}});
    TQXQuery headerRows, lineRows;
    openRows(headerRows, "SYS_INTO_OUT_MASTER_FIELD_TABLE");
    openRows(lineRows, "SYS_INTO_OUT_DETAIL_FIELD_TABLE");
    auto form = open("B2", &headerRows, &lineRows);
    EXPECT_EQ(form->HeaderControl("BILL_TEXT_FIELD1", K::Plain)->width(), 537);
    // Row 4 is empty, row 5 used: the note moves between rows 3 and 5.
    EXPECT_EQ(form->HeaderControl("BILL_TEXT_NOTE", K::Plain)->y(), 67);
    // HeaderLabel is indexed by slot: 21 is the note and 9 the amount total.
    EXPECT_EQ(form->HeaderLabel(21)->y(), 69);
    EXPECT_EQ(form->Panel5->height(), 114);
    EXPECT_EQ(form->HeaderLabel(9)->palette().color(QPalette::WindowText), QColor(Qt::blue));
    // Read through a free function, not from the form: it returns the caption of the first line
    // text field, as the layout rows of this window gave it.
    EXPECT_EQ(BillLineTextCaption(2, 1), u8("批号"));
    // The header shows the figures of the bill's kind.
    db.exec("UPDATE QX_ENDPRODUCT_MASTER_TABLE SET BILL_OUT_MONEY = 50, BILL_INTO_MONEY = 7");
    // The update went past the query, so its rows must be read again and the position set back to
    // B2. The two columns hold different figures, so the shown 50 proves that the out column was
    // taken and not the 7 of the in column.
    header.Refresh();
    ASSERT_TRUE(header.Locate("BILL_RECORD_ID", "B2"));
    EXPECT_EQ(qobject_cast<QLineEdit *>(form->HeaderControl("BILL_MONEY", K::Number))->text(), "50");

    // A line being entered shows every figure's plain box over its bound twin.
    newLine(*form);
    for (B b : {B::Quantity, B::Price, B::Money, B::TaxRate, B::Tax, B::TaxShould}) {
        SCOPED_TRACE(int(b));
        // BoxShown names the field whose bound control lies under a box. The price's twin is a
        // Picker and the others are Number controls; asking for the wrong kind would find nothing,
        // which the assertion catches before the pointer is used.
        QWidget *twin = form->LineControl(InOutEntryMember().BoxShown[size_t(b)],
                                          b == B::Price ? K::Picker : K::Number);
        ASSERT_TRUE(twin);
        EXPECT_FALSE(twin->isVisible());
        EXPECT_TRUE(form->Box(b)->isVisible());
        EXPECT_EQ(form->Box(b)->geometry(), twin->geometry());
    }
    testhelpers::grabToPng(form.get(), QStringLiteral("inout_bill_entry"));
    // Cancelling ends the entry and must swap the controls back: the bound twin is visible again
    // and the plain box hidden.
    form->button_cancel->click();
    EXPECT_TRUE(form->LineControl("DETAIL_MONEY", K::Number)->isVisible());
    EXPECT_FALSE(form->Box(B::Money)->isVisible());
}

TEST_F(InOutWindowTest, EachCommandFollowsItsOwnRight)
{
    struct Case { const char *name; TRightData rights; bool add, verify, print; };
    // The rows differ from the full set in one flag each: the first flag governs new, copy and
    // adding a line, the fifth printing and the sixth approval.
    const Case cases[] = {
        {"all", {true, true, true, true, true, true, true, true}, true, true, true},
        {"no add", {false, true, true, true, true, true, true, true}, false, true, true},
        {"no verify", {true, true, true, true, true, false, true, true}, true, false, true},
        {"no print", {true, true, true, true, false, true, true, true}, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(header.Locate("BILL_RECORD_ID", "B1"));
        // Built by hand instead of with open(), which grants all the rights. The rounding rules
        // and update objects are left out because nothing is saved here.
        TSelectIntoOutEndproductDetailForm form;
        form.MasterQuery = &header;
        form.DetailQuery = &lines;
        form.Rights = c.rights;
        form.show();
        testhelpers::processEvents();
        EXPECT_EQ(form.Button_New->isEnabled(), c.add);
        EXPECT_EQ(form.Button_Copy->isEnabled(), c.add);
        EXPECT_EQ(form.button_add->isEnabled(), c.add);
        EXPECT_EQ(form.button_Ok->isEnabled(), c.verify);
        EXPECT_EQ(form.Button_Print->isEnabled(), c.print);
        // Without the add right no line can be started, so the checks of the entry state do not
        // apply.
        if (!c.add)
            continue;
        // While a line is entered only save and cancel are usable.
        ScopeNextLineNumber(setup, header);
        form.button_add->click();
        EXPECT_FALSE(form.Button_New->isEnabled());
        EXPECT_FALSE(form.Button_Copy->isEnabled());
        EXPECT_FALSE(form.button_Ok->isEnabled());
        form.button_cancel->click();
        // Cancel must restore the state the right allows, not simply enable the button: in the "no
        // verify" case it stays disabled.
        EXPECT_EQ(form.button_Ok->isEnabled(), c.verify);
    }
}

TEST_F(InOutWindowTest, ALineIsSavedIntoTheColumnsOfItsKindWithTheTotals)
{
    struct Case { const char *bill; bool in; };
    for (const Case c : {Case{"B1", true}, Case{"B2", false}}) {
        SCOPED_TRACE(c.bill);
        auto form = open(c.bill);
        newLine(*form);
        EXPECT_EQ(form->Box(B::Money)->text(), "50.00");
        EXPECT_EQ(form->Box(B::Tax)->text(), "8.50");
        EXPECT_EQ(form->Box(B::TaxShould)->text(), "58.50");
        form->button_save->click();
        ASSERT_EQ(lines.State(), dsBrowse) << boxes.texts().join("|").toStdString();
        // In the order of stored(): quantity 5, with tax 58.5, amount 50, tax 8.5, second quantity
        // 0 as it was never typed, price 10, rate 17. These values are exact in binary, so
        // comparing doubles for equality is sound.
        const std::vector<double> figures{5, 58.5, 50, 8.5, 0, 10, 17};
        EXPECT_EQ(stored(c.bill, c.in), figures);
        // The seven columns of the other kind must stay untouched, otherwise one line would count
        // on both sides.
        EXPECT_EQ(stored(c.bill, !c.in), std::vector<double>(7, 0));
        const std::vector<double> own{50, 8.5, 58.5}, none{0, 0, 0};
        std::vector<double> expected = c.in ? own : none;
        const std::vector<double> &rest = c.in ? none : own;
        // Puts the in part before the out part as totals() does: B1 expects 50, 8.5, 58.5, 0, 0, 0
        // and B2 expects 0, 0, 0, 50, 8.5, 58.5.
        expected.insert(expected.end(), rest.begin(), rest.end());
        EXPECT_EQ(totals(c.bill), expected);
        // The view values show the stored figures positive on either kind.
        EXPECT_EQ(lines.FieldByName("DETAIL_MONEY")->AsFloat(), 50);
        EXPECT_EQ(lines.FieldByName("ENDPRODUCT_TYPE_NAME")->AsString(), u8("原料"));
        EXPECT_EQ(header.FieldByName("BILL_TAX_SHOULD_MONEY")->AsFloat(), 58.5);
        testhelpers::grabToPng(form.get(), QStringLiteral("inout_bill_%1").arg(c.bill));
    }
}

TEST_F(InOutWindowTest, ANewBillTakesTheChosenKindAndNeedsATypeBeforeItsFirstSave)
{
    auto form = open("B1");
    TSelectIntoTypeForm types; // the bill list's picker
    form->IntoTypePicker = &types;
    form->DefaultTaxRate = QStringLiteral("13");
    // The first item of the choice makes an in-bill. The answer is armed before the click because
    // Button_New opens the choice as a modal window.
    choose(1);
    form->Button_New->click();
    EXPECT_EQ(header.FieldByName("BILL_TYPE")->AsString(), u8(kIn));
    EXPECT_EQ(header.FieldByName("INTO_TYPE_ID")->AsString(), "G001"); // the tree's root
    EXPECT_EQ(form->Label240->Caption(), u8(kIn));
    // The button follows the state of the header: it was disabled while B1 was browsed and is
    // usable now that a new header is being entered.
    EXPECT_TRUE(form->Button_Type->isEnabled());
    // The first line has the default rate, in the in-bill's column.
    EXPECT_EQ(form->Box(B::TaxRate)->text(), "13");
    EXPECT_EQ(lines.FieldByName("DETAIL_INTO_TAX_RATE")->AsFloat(), 13);
    // The first line of the new bill, typed: the root type refuses the save.
    lines.FieldByName("ENDPRODUCT_ID")->SetAsString("A");
    lines.FieldByName("ENDPRODUCT_NAME")->SetAsString(u8("品A"));
    lines.FieldByName("ENDPRODUCT_UNIT")->SetAsString(u8("公斤"));
    testhelpers::processEvents();
    type(*form, B::Quantity, "2");
    form->button_save->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8("必须选择一个产品入出库类别")});
    // A refused save must write neither header nor line: still the three bills of the fixture. The
    // line stays in insert state so that the entry can go on after a type is chosen.
    EXPECT_EQ(count("QX_ENDPRODUCT_MASTER_TABLE"), 3);
    EXPECT_EQ(lines.State(), dsInsert);

    // The type button sets the header's type and the type of the next new bill.
    testhelpers::whenModalShown([&types](QDialog *d) {
        auto *picker = qobject_cast<TSelectIntoTypeForm *>(d);
        EXPECT_EQ(picker, &types);
        // A wrong dialog is rejected after the failure is noted, because leaving it open would
        // block the test in the dialog's event loop.
        if (!picker) {
            ADD_FAILURE() << "not the type picker";
            d->reject();
            return;
        }
        QTreeWidgetItem *root = picker->QXTreeView->Root();
        // The root is expanded and events are run before its children are counted, so the check
        // does not depend on the child rows being there from the start.
        root->setExpanded(true);
        testhelpers::processEvents();
        ASSERT_EQ(root->childCount(), 1);
        picker->QXTreeView->setCurrentItem(root->child(0));
        picker->Button_ok->click();
    });
    form->Button_Type->click();
    EXPECT_EQ(header.FieldByName("INTO_TYPE_ID")->AsString(), "001");
    EXPECT_EQ(header.FieldByName("INTO_TYPE_NAME")->AsString(), u8("盘盈"));
    // The chosen type is kept on the form for the next new bill; the out-bill started further down
    // begins under 001 instead of the root G001 because of it.
    EXPECT_EQ(form->NewBillRegionId, "001");
    // Drops the refusal of the first attempt, so a failure message below lists just the boxes of
    // this save.
    boxes.clear();
    form->button_save->click();
    ASSERT_EQ(lines.State(), dsBrowse) << boxes.texts().join("|").toStdString();
    const QString id = header.FieldByName("BILL_RECORD_ID")->AsString();
    // Read from the database, since the header query would show the type even if it had stayed in
    // the cache.
    EXPECT_EQ(db.value("SELECT INTO_TYPE_ID FROM QX_ENDPRODUCT_MASTER_TABLE WHERE "
                       "BILL_RECORD_ID = :B", {{"B", id}}).toString(), "001");
    EXPECT_FALSE(form->Button_Type->isEnabled());

    // Closing the choice makes an out-bill, under the type chosen last; cancelled before any
    // line was saved, it leaves nothing.
    choose(0);
    // choose(0) closes the choice window, which still starts a bill, of the out kind.
    form->Button_New->click();
    EXPECT_EQ(header.FieldByName("BILL_TYPE")->AsString(), u8(kOut));
    EXPECT_EQ(header.FieldByName("INTO_TYPE_ID")->AsString(), "001");
    EXPECT_EQ(form->Label240->Caption(), u8(kOut));
    EXPECT_EQ(form->BillWord, u8(kOut));
    form->button_cancel->click();
    // The three bills of the fixture plus the in-bill saved above. The record count checks that
    // the cancelled header also left the query, not just that it never reached the table.
    EXPECT_EQ(count("QX_ENDPRODUCT_MASTER_TABLE"), 4);
    EXPECT_EQ(header.RecordCount(), 4);
}

TEST_F(InOutWindowTest, TheTypeButtonDoesNothingWhileTheHeaderIsBrowsed)
{
    auto form = open("B1");
    bool shown = false;
    testhelpers::whenModalShown([&shown](QDialog *d) { shown = true; d->reject(); }, 200);
    // Calls the handler directly: the button is disabled while browsing, and click() on a disabled
    // button does nothing, so it would not test the handler's own check.
    form->Button_TypeClick();
    QTest::qWait(300); // the watch has run out before the next modal
    EXPECT_FALSE(shown);
    EXPECT_EQ(header.FieldByName("INTO_TYPE_ID")->AsString(), "001");
}

TEST_F(InOutWindowTest, EnterInAHeaderDateChecksTheBillDateAndOpensThePickerOnABlankSpareDate)
{
    layoutRows("SYS_INTO_OUT_MASTER_FIELD_TABLE",
               {{"BILL_ID", "单据编号", "T", 1}, {"BILL_DATE", "单据日期", "D", 2},
                {"BILL_DATE_FIELD1", "交货日期", "D", 3}});
    TQXQuery headerRows;
    openRows(headerRows, "SYS_INTO_OUT_MASTER_FIELD_TABLE");
    auto form = open("B1", &headerRows);
    form->button_edit->click();
    ASSERT_EQ(header.State(), dsEdit);
    struct Case { const char *field, *text; bool prompt, picker; };
    // The same text "2024-3-5", without two-digit month and day, appears for both fields to show
    // the difference: the bill date is checked at once, with a message and then the picker, while
    // the spare date opens the picker just when it is blank.
    const Case cases[] = {
        {"BILL_DATE_FIELD1", "", false, true},
        {"BILL_DATE_FIELD1", "2024-3-5", false, false}, // left to the post's check
        {"BILL_DATE", "2024-3-5", true, true},
        {"BILL_DATE", "2024-03-05", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        boxes.clear();
        auto *edit = qobject_cast<QLineEdit *>(form->HeaderControl(c.field, K::Date));
        ASSERT_TRUE(edit);
        edit->setText(QString::fromLatin1(c.text)); // as typed, before it reaches the field
        bool picked = false;
        if (c.picker)
            testhelpers::whenModalShown([&picked](QDialog *d) { picked = true; d->reject(); });
        // Starts as false, so a true below can come only from the handler.
        bool stay = false;
        form->DateSelect(false, c.field, stay);
        EXPECT_EQ(picked, c.picker);
        EXPECT_EQ(stay, c.picker); // a cancelled picker keeps the focus
        EXPECT_EQ(boxes.count(), c.prompt ? 1 : 0);
    }
    form->button_cancel->click();
}

TEST_F(InOutWindowTest, TheTextFieldsListTheInOutValuesUnderTheirLayoutCaptions)
{
    layoutRows("SYS_INTO_OUT_MASTER_FIELD_TABLE",
               {{"BILL_ID", "单据编号", "T", 1}, {"BILL_TEXT_FIELD1", "仓库", "DT", 5}});
    layoutRows("SYS_INTO_OUT_DETAIL_FIELD_TABLE",
               {{"ENDPRODUCT_ID", "产品编号", "DT", 2}, {"ENDPRODUCT_NAME", "产品名称", "DT", 3},
                {"ENDPRODUCT_UNIT", "单位", "DT", 4}, {"DETAIL_TEXT_FIELD1", "批号", "DT", 5},
                {"DETAIL_NUMBER", "数量", "T", 6}, {"DETAIL_PRICE", "单价", "T", 7},
                {"DETAIL_TAX_RATE", "税率", "T", 8}});
    // The values of a text field are in a table of its own, with a column named like the field.
    // That is why c.field below serves both to search the list and to read the record.
    db.exec("INSERT INTO QX_BILL_TEXT_FIELD1_TABLE (BILL_TEXT_FIELD1) VALUES ('东库')");
    db.exec("INSERT INTO QX_DETAIL_TEXT_FIELD1_TABLE (DETAIL_TEXT_FIELD1) VALUES ('批一')");
    TQXQuery headerRows, lineRows;
    openRows(headerRows, "SYS_INTO_OUT_MASTER_FIELD_TABLE");
    openRows(lineRows, "SYS_INTO_OUT_DETAIL_FIELD_TABLE");
    auto form = open("B1", &headerRows, &lineRows);
    // A saved line has to exist first, because the edit button then opens header and line together
    // and the cases write into both.
    savedLine(*form);
    form->button_edit->click();
    struct Case { bool line; const char *field, *caption, *value; };
    const Case cases[] = {{false, "BILL_TEXT_FIELD1", "仓库", "东库"},
                          {true, "DETAIL_TEXT_FIELD1", "批号", "批一"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        QString caption;
        testhelpers::whenModalShown([&caption, &c](QDialog *d) {
            auto *list = dynamic_cast<TSelectEditForm *>(d);
            ASSERT_TRUE(list);
            // Copied out while the list is open, because the check runs after the dialog has
            // closed.
            caption = list->Query->FieldByName(c.field)->DisplayLabel();
            ASSERT_TRUE(list->Query->Locate(c.field, u8(c.value)));
            list->button_Ok->click();
        });
        // Starts as true, the opposite of the expected result, so the handler has to clear it
        // itself once a value is chosen.
        bool stay = true;
        auto *edit = qobject_cast<TQXDBComboEdit *>(
            c.line ? form->LineControl(c.field, K::ValueList) : form->HeaderControl(c.field, K::ValueList));
        ASSERT_TRUE(edit);
        edit->OnSelect(edit, stay); // Enter in the empty field
        EXPECT_FALSE(stay);
        EXPECT_EQ(caption, u8(c.caption));
        TDataSet &rows = c.line ? static_cast<TDataSet &>(lines) : header;
        EXPECT_EQ(rows.FieldByName(c.field)->AsString(), u8(c.value));
    }
    form->button_save->click();
    EXPECT_EQ(lines.State(), dsBrowse);
    EXPECT_EQ(db.value("SELECT DETAIL_TEXT_FIELD1 FROM QX_ENDPRODUCT_DETAIL_TABLE").toString(), u8("批一"));
}

TEST_F(InOutWindowTest, AProductPickProposesThePriceOfTheKindsPriceMode)
{
    struct Case { const char *bill; int inMode, outMode; double price; const char *cost; };
    // Mode 1 proposes the sale price 12 and mode 0 the cost price 10. The two modes are set
    // against each other in each row, so reading the mode of the wrong kind gives the wrong price:
    // B1 with in 1 and out 0 must give 12, B2 with the same pair 10.
    const Case cases[] = {
        {"B1", 1, 0, 12, "DETAIL_INTO_COST_PRICE"}, // in-bill, sale price
        {"B1", 0, 1, 10, "DETAIL_INTO_COST_PRICE"},
        {"B2", 1, 0, 10, "DETAIL_OUT_COST_PRICE"},  // out-bill, cost price
        {"B3", 0, 1, 12, "DETAIL_OUT_COST_PRICE"},  // no kind counts as out
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.bill) + " " + std::to_string(c.inMode));
        // The mode rows are replaced before the window opens, so a case does not inherit those of
        // the one before.
        db.exec("DELETE FROM SYS_ID_TABLE");
        db.exec("INSERT INTO SYS_ID_TABLE (NAME_ID, AUTO_ID) VALUES ('入库价格方式', :I), "
                "('出库价格方式', :O)", {{"I", c.inMode}, {"O", c.outMode}});
        // Declared before the form, so it is destroyed after the form that holds a pointer to it.
        TSelectEndproductEditForm picker;
        auto form = open(c.bill);
        form->ProductPicker = &picker;
        ScopeNextLineNumber(setup, header);
        form->button_add->click();
        // The quantity is typed before the pick, so the amount can come only from the price the
        // pick brings: 4 x 12 is 48, 4 x 10 is 40.
        type(*form, B::Quantity, "4");
        form->ProductEdit("ENDPRODUCT_NAME")->setText(u8("品"));
        testhelpers::whenModalShown([&picker](QDialog *d) {
            ASSERT_EQ(d, &picker);
            EXPECT_EQ(picker.QX3DLabel1->Caption(), u8("查找条件：产品名称 相似 品"));
            picker.button_Ok->click();
        });
        EXPECT_TRUE(form->PickProduct("ENDPRODUCT_NAME", false));
        EXPECT_EQ(lines.FieldByName("ENDPRODUCT_ID")->AsString(), "A");
        // The cost price column of the bill's kind receives 10 in all four cases, also where the
        // proposed price is the sale price 12.
        EXPECT_EQ(lines.FieldByName(c.cost)->AsFloat(), 10);
        EXPECT_EQ(form->Box(B::Price)->text().toDouble(), c.price);
        EXPECT_EQ(form->Box(B::Money)->text().toDouble(), 4 * c.price);
        form->button_save->click();
        ASSERT_EQ(lines.State(), dsBrowse) << boxes.texts().join("|").toStdString();
        const bool in = QString::fromLatin1(c.bill) == "B1";
        EXPECT_EQ(stored(c.bill, in)[2], 4 * c.price);
        // B1 appears in two cases, and stored() reads a single line, so the line of this case must
        // go before the next.
        db.exec("DELETE FROM QX_ENDPRODUCT_DETAIL_TABLE");
    }
}

TEST_F(InOutWindowTest, APickMovesOnToTheQuantityOnlyWhenItLiesAboveTheNote)
{
    // Rows 2 and 3 empty: the note moves up to row 2, above the quantity in slot 17.
    layoutRows("SYS_INTO_OUT_DETAIL_FIELD_TABLE",
               {{"DETAIL_RECORD_ID", "序号", "T", 1}, {"ENDPRODUCT_ID", "产品编号", "DT", 2},
                {"DETAIL_NUMBER", "数量", "T", 17}, {"DETAIL_TEXT_NOTE", "备注", "T", 21}});
    TQXQuery lowRows;
    openRows(lowRows, "SYS_INTO_OUT_DETAIL_FIELD_TABLE");
    struct Case { const char *name; TQXQuery *rows; bool quantityNext; };
    const Case cases[] = {{"default layout", nullptr, true}, {"quantity below the note", &lowRows, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TSelectEndproductEditForm picker;
        auto form = open("B1", nullptr, c.rows);
        form->ProductPicker = &picker;
        ScopeNextLineNumber(setup, header);
        form->button_add->click();
        // A hidden box can never have the focus, so without this check the second case would pass
        // for the wrong reason.
        ASSERT_TRUE(form->Box(B::Quantity)->isVisible());
        testhelpers::whenModalShown([&picker](QDialog *) { picker.button_Ok->click(); });
        EXPECT_TRUE(form->PickProduct("ENDPRODUCT_ID", true));
        form->activateWindow();
        // The modal picker took the activation away. Until the window has it back, hasFocus() is
        // false for all boxes and the first case could not pass.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        testhelpers::processEvents();
        EXPECT_EQ(form->Box(B::Quantity)->hasFocus(), c.quantityNext);
        form->button_cancel->click();
    }
}

TEST_F(InOutWindowTest, OnlyAnOutBillAsksAboutAQuantityAboveTheStock)
{
    struct Case { const char *bill, *quantity; bool asks; };
    // Product A has a stock of 3. A quantity of 5 lies above it and asks; 3 merely uses it up and
    // does not.
    const Case cases[] = {{"B2", "5", true}, {"B2", "3", false}, {"B1", "5", false},
                          {"B3", "5", false}}; // the question tests "出库单据" exactly
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.bill) + " " + c.quantity);
        db.exec("DELETE FROM QX_ENDPRODUCT_DETAIL_TABLE");
        boxes.clear();
        auto form = open(c.bill);
        form->AskStockShortage = true;
        newLine(*form, c.quantity);
        if (c.asks) {
            // The answer is set before the click because the box appears inside it. No must leave
            // the line in entry with nothing stored, so that the same line can be saved again with
            // Yes.
            boxes.answer(ui::MessageAnswer::No);
            form->button_save->click();
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_TRUE(boxes.texts()[0].startsWith(u8("该产品库存数量:3\r\n本次出库数量:5\r\n")));
            EXPECT_EQ(lines.State(), dsInsert);
            EXPECT_EQ(count("QX_ENDPRODUCT_DETAIL_TABLE"), 0);
            boxes.answer(ui::MessageAnswer::Yes);
        }
        form->button_save->click();
        // An asking case counts two boxes, one for the refused save and one for the accepted one:
        // the earlier No is not remembered.
        EXPECT_EQ(boxes.count(), c.asks ? 2 : 0);
        EXPECT_EQ(count("QX_ENDPRODUCT_DETAIL_TABLE"), 1);
    }
}

TEST_F(InOutWindowTest, TheCostPriceButtonWritesTheKindsColumnAndEmptiesTheOther)
{
    auto form = open("B2");
    form->CostPriceButtonClick();
    EXPECT_EQ(boxes.texts(), QStringList{u8("没有产品纪录，不能显示库存成本价格")});
    newLine(*form);
    // Both columns get a value, and different ones. The 6 in the dialog shows that an out-bill
    // reads the out column, and the NULL checked later shows that the 4 was really removed and not
    // just never set.
    lines.FieldByName("DETAIL_INTO_COST_PRICE")->SetAsFloat(4);
    lines.FieldByName("DETAIL_OUT_COST_PRICE")->SetAsFloat(6);
    testhelpers::whenModalShown([](QDialog *d) {
        auto *edit = d->findChild<QLineEdit *>();
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->text(), "6");
        EXPECT_FALSE(edit->isReadOnly());
        edit->setText("7.5");
        testhelpers::findButton(d, u8("确定"))->click();
    });
    // The plain price box carries the button too.
    auto *price = qobject_cast<TQXComboEdit *>(form->Box(B::Price));
    ASSERT_TRUE(price);
    price->DoButtonClick();
    EXPECT_EQ(lines.FieldByName("DETAIL_OUT_COST_PRICE")->AsFloat(), 7.5);
    // NULL and not 0: the other kind's column is emptied, which a test of its number alone could
    // not tell apart.
    EXPECT_TRUE(lines.FieldByName("DETAIL_INTO_COST_PRICE")->IsNull());
    form->button_save->click();
    ASSERT_EQ(lines.State(), dsBrowse);
    EXPECT_EQ(db.value("SELECT DETAIL_OUT_COST_PRICE FROM QX_ENDPRODUCT_DETAIL_TABLE").toDouble(), 7.5);
    EXPECT_TRUE(db.value("SELECT DETAIL_INTO_COST_PRICE FROM QX_ENDPRODUCT_DETAIL_TABLE").isNull());

    // Browsing, the dialog only shows the price.
    testhelpers::whenModalShown([](QDialog *d) {
        auto *edit = d->findChild<QLineEdit *>();
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->text(), "7.5");
        EXPECT_TRUE(edit->isReadOnly());
        d->reject();
    });
    form->CostPriceButtonClick();
}

TEST_F(InOutWindowTest, EditingALineKeepsItsStoredRate)
{
    auto form = open("B1");
    newLine(*form, "3");
    type(*form, B::TaxRate, "13.5");
    form->button_save->click();
    ASSERT_EQ(lines.State(), dsBrowse);
    // Index 6 of stored() is the rate. It keeps its decimal in the table, while the view's rate,
    // worked out from tax and amount, is shown as a whole number.
    EXPECT_EQ(stored("B1", true)[6], 13.5);
    // The grid shows a whole-number rate of tax over amount.
    EXPECT_FALSE(lines.FieldByName("DETAIL_TAX_RATE")->AsString().contains('.'));

    form->button_edit->click();
    ASSERT_EQ(lines.State(), dsEdit);
    // The box has to load the stored rate, not the one the grid shows. With 13.5 the amount of 40
    // gives a tax of 5.40; a rate rounded to 13 or 14 would give 5.20 or 5.60 and change the line
    // by merely editing it.
    EXPECT_EQ(form->Box(B::TaxRate)->text(), "13.5");
    type(*form, B::Quantity, "4");
    EXPECT_EQ(form->Box(B::Tax)->text(), "5.40");
    form->button_save->click();
    ASSERT_EQ(lines.State(), dsBrowse);
    EXPECT_EQ(stored("B1", true)[6], 13.5);
    EXPECT_EQ(totals("B1"), (std::vector<double>{40, 5.4, 45.4, 0, 0, 0}));
}

TEST_F(InOutWindowTest, AnEmptiedPriceOrRateBoxReadsZeroWhileTheLineIsTyped)
{
    for (const char *bill : {"B1", "B2"}) {
        SCOPED_TRACE(bill);
        auto form = open(bill);
        const bool in = QString::fromLatin1(bill) == QLatin1String("B1");
        newLine(*form);
        for (B box : {B::Price, B::TaxRate, B::Quantity}) {
            QLineEdit *w = form->Box(box);
            form->activateWindow();
            w->setFocus();
            w->selectAll();
            QTest::keyClick(w, Qt::Key_Delete);
            EXPECT_TRUE(w->text().isEmpty());
            form->button_save->setFocus();
            // BoxColumn turns a box and the bill's kind into the column behind it, so the same
            // loop checks the in columns for B1 and the out columns for B2.
            TField *f = lines.FieldByName(form->Member().BoxColumn(box, u8(in ? kIn : kOut)));
            // Checked apart from the value because AsFloat() alone may not tell an empty field
            // from 0: the emptied box must write a real 0 while the line is still in entry.
            EXPECT_FALSE(f->IsNull()) << int(box);
            EXPECT_EQ(f->AsFloat(), 0) << int(box);
        }
        EXPECT_EQ(form->Box(B::Money)->text(), "0.00");
        form->button_cancel->click();
    }
}

TEST_F(InOutWindowTest, DeletingTheOnlyLineZeroesTheTotalsAndKeepsTheBill)
{
    auto form = open("B2");
    savedLine(*form);
    // Makes sure that the out money was 50 before the deletion, otherwise the zeros below would
    // prove nothing.
    EXPECT_EQ(totals("B2")[3], 50);
    choose(1); // "删除单个产品出库明细"
    form->button_delete->click();
    EXPECT_EQ(count("QX_ENDPRODUCT_DETAIL_TABLE"), 0);
    EXPECT_EQ(totals("B2"), std::vector<double>(6, 0));
    EXPECT_EQ(header.FieldByName("BILL_RECORD_ID")->AsString(), "B2");
    EXPECT_EQ(count("QX_ENDPRODUCT_MASTER_TABLE"), 3);
}

TEST_F(InOutWindowTest, ApprovalMovesTheStockOfEachKindAndWithdrawalMovesItBack)
{
    struct Case { const char *bill, *quantity; double after; };
    // From a stock of 3, approving the in-bill over 5 gives 3 + 5 = 8, and the out-bill over 2
    // gives 3 - 2 = 1. Withdrawing returns both to 3, so the second case starts from the same
    // stock as the first.
    for (const Case c : {Case{"B1", "5", 8}, Case{"B2", "2", 1}}) {
        SCOPED_TRACE(c.bill);
        auto form = open(c.bill);
        savedLine(*form, c.quantity);
        // Arms the answer to the status dialog and then presses the button that opens it. The two
        // calls below depend on their order: the withdrawal undoes what the approval did.
        auto setStatus = [&](const char *status) {
            testhelpers::whenModalShown([status](QDialog *d) {
                auto *dialog = qobject_cast<TSetStatusForm *>(d);
                ASSERT_TRUE(dialog);
                dialog->QXComboBox1->setCurrentText(u8(status));
                dialog->Button_ok->click();
            });
            form->button_Ok->click();
        };
        setStatus("已审核");
        EXPECT_EQ(stock("A"), c.after);
        EXPECT_EQ(header.FieldByName("STATUS")->AsString(), u8("已审核"));
        // The status save must leave the header on the full update object, so that later changes
        // to the bill are written with it.
        EXPECT_EQ(header.UpdateObject(), &setup.full);
        setStatus("未审核");
        EXPECT_EQ(stock("A"), 3);
        EXPECT_EQ(header.FieldByName("STATUS")->AsString(), u8("未审核"));
        db.exec("DELETE FROM QX_ENDPRODUCT_DETAIL_TABLE");
    }
}

TEST_F(InOutWindowTest, CopyTakesANumberOfTheOtherKindAndAStockRefusalLeavesNothing)
{
    auto form = open("B2");
    savedLine(*form, "2");
    // "B1" is the number of an in-bill: an out-bill may have it too.
    testhelpers::whenModalShown([](QDialog *d) {
        auto *dialog = qobject_cast<TSetBillIDForm *>(d);
        ASSERT_TRUE(dialog);
        dialog->QXEdit1->setText("B1");
        dialog->Button_ok->click();
    });
    form->Button_Copy->click();
    // value(0) gives an empty string when no box was shown, so the check fails cleanly instead of
    // reading past the end of the list.
    EXPECT_EQ(boxes.texts().value(0), u8("单据数据复制完成"));
    const QString copy = header.FieldByName("BILL_RECORD_ID")->AsString();
    // Fatal on purpose: if the header were still on B2, the comparisons of copy and source below
    // would compare B2 with itself and pass.
    ASSERT_NE(copy, "B2");
    EXPECT_EQ(header.FieldByName("BILL_ID")->AsString(), "B1");
    EXPECT_EQ(header.FieldByName("BILL_TYPE")->AsString(), u8(kOut));
    EXPECT_EQ(header.FieldByName("INTO_TYPE_ID")->AsString(), "001");
    EXPECT_EQ(stored(copy, false), stored("B2", false));
    EXPECT_EQ(totals(copy), totals("B2"));
    EXPECT_EQ(lines.RecordCount(), 1);

    // Above the stock with the question on: No stops the copy, which leaves nothing.
    db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_NUMBER = 1");
    form->AskStockShortage = true;
    // Lets the second copy run without the number dialog, for which no answer is armed here.
    form->AutoNumbering = true;
    boxes.clear();
    boxes.answer(ui::MessageAnswer::No);
    form->Button_Copy->click();
    // Text 0 is the stock question, raised because the copied quantity 2 is above the stock of 1;
    // text 1 is the error that follows the No.
    EXPECT_EQ(boxes.texts().value(1), u8("数据复制过程发生错误"));
    // Three bills of the fixture plus the first copy, and one line each for B2 and that copy. The
    // stopped copy adds neither, and the header returns to the bill it was started from.
    EXPECT_EQ(count("QX_ENDPRODUCT_MASTER_TABLE"), 4);
    EXPECT_EQ(count("QX_ENDPRODUCT_DETAIL_TABLE"), 2);
    EXPECT_EQ(header.FieldByName("BILL_RECORD_ID")->AsString(), copy);
}

TEST_F(InOutWindowTest, TheGridIsGreenWhileUnapprovedAndItsLinesAndFooterRedOffAnInBill)
{
    struct Case { const char *bill; bool approved; QColor brush; bool red; const char *caption; };
    // The green depends on the approval alone and the red on the kind alone. B3 shows that the
    // caption and the colour treat a bill without a kind differently: the label reads as an
    // in-bill, while the lines are red as for an out-bill. An invalid QColor means that an
    // approved bill sets no brush.
    const Case cases[] = {{"B1", false, QColor(208, 255, 220), false, kIn},
                          {"B2", false, QColor(208, 255, 220), true, kOut},
                          {"B2", true, QColor(), true, kOut},
                          {"B3", false, QColor(208, 255, 220), true, kIn}}; // no kind
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bill);
        db.exec("UPDATE QX_ENDPRODUCT_MASTER_TABLE SET STATUS = :S",
                {{"S", c.approved ? u8("已审核") : u8("未审核")}});
        // The status was changed in the table, so the query must read it again before the window
        // opens on it.
        header.Refresh();
        auto form = open(c.bill);
        EXPECT_EQ(form->Label240->Caption(), u8(c.caption));
        TCellAttr cell;
        // Asks the grid for the attributes of one cell directly, without a column and neither
        // selected nor focused, so no painting is needed.
        form->DBGrid->ApplyCellAttr(nullptr, cell, TGridDrawState{0, false, false});
        EXPECT_EQ(cell.Brush, c.brush);
        EXPECT_EQ(cell.FontColor == QColor(Qt::red), c.red);
        EXPECT_EQ(form->DBGrid->FooterFontColor() == ui::clRed, c.red);
    }
}

TEST_F(InOutWindowTest, PrintOffersTheBillsMasterAndDetailTemplates)
{
    auto form = open("B1");
    savedLine(*form);
    form->MasterPrintFields = {{"BILL_ID", u8("单据编号"), "M", true, false}};
    testhelpers::whenModalShown([](QDialog *d) {
        auto *chooser = qobject_cast<TSelectPrintTableForm *>(d);
        ASSERT_TRUE(chooser);
        EXPECT_EQ(chooser->ReportKey, "SelectIntoOutEndproduct");
        EXPECT_EQ(chooser->TemplateKind, 2);
        EXPECT_EQ(chooser->MasterDetailTitle, u8("设置产品入出库单据(主从表报表模版)"));
        EXPECT_EQ(chooser->FirstBinding, "M,IntoOutEndproductForm.Query");
        // The line fields first, the header's from entry 38 on.
        ASSERT_GE(chooser->MasterDetailFields.size(), 39);
        EXPECT_EQ(chooser->MasterDetailFields[0].FieldName, "DETAIL_RECORD_ID");
        EXPECT_EQ(chooser->MasterDetailFields[38].FieldName, "BILL_ID");
        d->reject();
    });
    form->Button_PrintClick(nullptr);
}

TEST_F(InOutWindowTest, TheProductCardWaitsForABrowsedLineAndTheRight)
{
    auto form = open("B1");
    // Called directly with no line in the bill: it must return without a message, which is a
    // different outcome from the refusal at the end.
    form->SpeedButton5Click(); // no lines: nothing
    EXPECT_EQ(boxes.count(), 0);
    newLine(*form);
    EXPECT_FALSE(form->SpeedButton5->isEnabled());
    form->button_save->click();
    ASSERT_EQ(lines.State(), dsBrowse);
    EXPECT_TRUE(form->SpeedButton5->isEnabled());
    // Having a browsed line enables the button; the user's right is checked when it is pressed,
    // and its lack is answered with a message.
    form->SpeedButton5->click(); // the test user has no rights
    EXPECT_EQ(boxes.texts(), QStringList{u8("您没有在程序\"库存产品资料录入编辑\"中的权限")});
}

} // namespace
