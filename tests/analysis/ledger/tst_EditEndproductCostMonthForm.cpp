// The ledger row dialog: the linked figures as a table, a row added and refused through the
// dialog driven offscreen from the ledger window's add command, and its pickers.
#include "LedgerWindows.h"

#include "analysis/ledger/LedgerRowArithmeticUnit.h"
#include "component/dialogs/SelectEndproductTypeFormUnit.h"
#include "component/dialogs/SelectFormUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "registers/products/SelectEndproductEditFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QTest>

namespace {

using ui::MessageAnswer;

// LedgerRowChange gets the row's texts and the name of the column just typed, and returns the
// columns that follow from it. The comparison is against the whole hash, so a case also fails when
// a column it does not list is written.
TEST(LedgerRowArithmetic, LinkedFiguresWhileTyped)
{
    // Money and unit costs come out with two decimals, quantities with one, rounded half up. In
    // the third case 1.25 + 3 - 1 = 3.25 becomes 3.3, while 10 / 3 becomes 3.33.
    const TLedgerRowRounding rounding{2, u8s("四舍五入"), 1};
    struct Case
    {
        const char *what;
        // Columns left out count as nothing: the third case names no other receipts or issues and
        // still gets its closing quantity.
        QHash<QString, QString> values;
        const char *changed;
        // An empty text here means the figure is to be cleared, as where a quantity of 0 leaves
        // nothing to divide by. That differs from a column absent from the hash, which is not
        // written.
        QHash<QString, QString> written;
    } cases[] = {
        {"opening unit cost typed: the money follows, the cost stays",
         {{"PRIOR_ENDPRODUCT_NUMBER", "4"}, {"PRIOR_ENDPRODUCT_PRICE", "2.5"}},
         "PRIOR_ENDPRODUCT_PRICE",
         {{"PRIOR_ENDPRODUCT_MONEY", "10.00"}}},
        {"opening money typed with quantity 0: the unit cost empties",
         {{"PRIOR_ENDPRODUCT_NUMBER", "0"}, {"PRIOR_ENDPRODUCT_MONEY", "7"}},
         "PRIOR_ENDPRODUCT_MONEY",
         {{"PRIOR_ENDPRODUCT_PRICE", ""}}},
        {"purchase quantity 3 for 10: price 3.33, closing by the unit's decimals",
         {{"PRIOR_ENDPRODUCT_NUMBER", "1.25"}, {"INTO_STOCK_NUMBER", "3"}, {"INTO_STOCK_MONEY", "10"},
          {"OUT_SELL_NUMBER", "1"}},
         "INTO_STOCK_NUMBER",
         {{"INTO_STOCK_PRICE", "3.33"}, {"TODAY_ENDPRODUCT_NUMBER", "3.3"}}},
        {"a sale quantity of 0 empties its price",
         {{"OUT_SELL_NUMBER", "0"}, {"OUT_SELL_MONEY", "5"}},
         "OUT_SELL_MONEY",
         {{"OUT_SELL_PRICE", ""}}},
        {"opening quantity moves money and closing",
         {{"PRIOR_ENDPRODUCT_NUMBER", "3"}, {"PRIOR_ENDPRODUCT_PRICE", "1.111"}, {"OUT_OTHER_NUMBER", "1"}},
         "PRIOR_ENDPRODUCT_NUMBER",
         {{"PRIOR_ENDPRODUCT_MONEY", "3.33"}, {"TODAY_ENDPRODUCT_NUMBER", "2.0"}}},
        {"closing money typed: the closing unit cost, never averaged",
         {{"TODAY_ENDPRODUCT_NUMBER", "3"}, {"TODAY_ENDPRODUCT_MONEY", "10"}},
         "TODAY_ENDPRODUCT_MONEY",
         {{"TODAY_ENDPRODUCT_PRICE", "3.33"}}},
        {"second quantities give the closing second quantity",
         {{"PRIOR_ENDPRODUCT_NUMBER1", "2"}, {"INTO_OTHER_NUMBER1", "5"}, {"OUT_SELL_NUMBER1", "1"}},
         "INTO_OTHER_NUMBER1",
         {{"TODAY_ENDPRODUCT_NUMBER1", "6.0"}}},
    };
    // In the fifth case 3 x 1.111 = 3.333 gives the money 3.33, and 3 - 1 the closing 2.0. The
    // last one works on the second quantities alone: 2 + 5 - 1 = 6.0.
    for (Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LedgerRowChange(c.values, QString::fromLatin1(c.changed), rounding), c.written);
    }
}

// Adds nothing to its base; it gives the dialog tests a suite name of their own.
class RowDialogTest : public LedgerWindowTest
{
};

TEST_F(RowDialogTest, ASingleRowIsAddedWithItsFiguresAndADuplicateIsRefused)
{
    addProduct("A", 2, 5);
    ASSERT_TRUE(run("2008", "09"));
    auto form = openOnMonth();
    ASSERT_EQ(form->Query->RecordCount(), 1);

    // The handler is registered ahead of the click on button_add, because the dialog is opened,
    // driven and closed while that click is still running.
    whenWindowShown("EditEndproductCostMonthForm", [this](QWidget *w) {
        auto *dialog = static_cast<TEditEndproductCostMonthForm *>(w);
        EXPECT_EQ(dialog->TitleBar->Caption(), u8s("产品台帐年月: 2008年09月"));
        EXPECT_EQ(dialog->EditDataSet->State(), dsInsert);
        EXPECT_EQ(dialog->EditDataSet->FieldByName("ENDPRODUCT_COST_MONTH")->AsString(), u8s("2008年09月"));
        EXPECT_FALSE(dialog->Edits.value("PRIOR_ENDPRODUCT_NUMBER1")->isVisible()); // no second quantity
        // No specification configured: the name edit is 347 wide over its place, the column
        // below keeps the width of the others.
        EXPECT_FALSE(dialog->Edits.value("ENDPRODUCT_STANDARD")->isVisible());
        EXPECT_EQ(dialog->Edits.value("ENDPRODUCT_NAME")->width(), 347);
        EXPECT_EQ(dialog->Edits.value("PRIOR_ENDPRODUCT_PRICE")->width(),
                  dialog->Edits.value("PRIOR_ENDPRODUCT_NUMBER")->width());
        EXPECT_EQ(dialog->StatusBar->height(), 24);
        testhelpers::commitText(dialog->Edits.value("ENDPRODUCT_ID"), "Z");
        testhelpers::commitText(dialog->Edits.value("ENDPRODUCT_NAME"), u8s("新品"));
        dialog->EditDataSet->FieldByName("ENDPRODUCT_TYPE_ID")->SetAsString("001"); // as the type picker
        EXPECT_EQ(dialog->Edits.value("ENDPRODUCT_TYPE_NAME")->text(), u8s("电器"));
        testhelpers::commitText(dialog->Edits.value("PRIOR_ENDPRODUCT_NUMBER"), "4");
        testhelpers::commitText(dialog->Edits.value("PRIOR_ENDPRODUCT_PRICE"), "2.5");
        testhelpers::commitText(dialog->Edits.value("INTO_STOCK_NUMBER"), "3");
        testhelpers::commitText(dialog->Edits.value("INTO_STOCK_MONEY"), "10");
        // 4 x 2.5 gives the opening money 10, 10 / 3 the purchase price 3.33, and 4 + 3 the
        // closing quantity 7; none of the three was typed.
        EXPECT_EQ(dialog->EditDataSet->FieldByName("PRIOR_ENDPRODUCT_MONEY")->AsFloat(), 10);
        EXPECT_EQ(dialog->Edits.value("INTO_STOCK_PRICE")->text(), "3.33");
        EXPECT_EQ(dialog->Edits.value("TODAY_ENDPRODUCT_NUMBER")->text(), "7");
        testhelpers::grabToPng(dialog, "ledger_row_dialog");
        dialog->button_save->click();
        EXPECT_EQ(dialog->StatusBar->text(), u8s("未审核"));

        // The same product again in the month: refused before anything is written.
        dialog->Button_add->click();
        testhelpers::commitText(dialog->Edits.value("ENDPRODUCT_ID"), "Z");
        testhelpers::commitText(dialog->Edits.value("ENDPRODUCT_NAME"), u8s("新品"));
        dialog->EditDataSet->FieldByName("ENDPRODUCT_TYPE_ID")->SetAsString("001");
        // Cleared so that the first text read afterwards belongs to this save. If no message came,
        // value(0) gives an empty text, which fails the comparison without reading past the list.
        boxes.clear();
        dialog->button_save->click();
        EXPECT_EQ(boxes.texts().value(0), u8s("有该年月、该产品的成本的核算记录,记录重复"));
        dialog->button_cancel->click();
        dialog->button_close->click();
    });
    chooseNext(2);
    form->button_add->click();
    // The parts are joined in SQL, where one NULL makes the whole text NULL, so a column left
    // unfilled fails as well. The reals appear as SQLite writes them, 10.0 rather than 10.
    EXPECT_EQ(one("SELECT PRIOR_ENDPRODUCT_MONEY || '|' || INTO_STOCK_MONEY || '|' || TODAY_ENDPRODUCT_NUMBER || '|' "
                  "|| STATUS || '|' || SUBSTR(ENDPRODUCT_COST_ID, 1, 1) || '|' || LENGTH(ENDPRODUCT_COST_ID) "
                  "FROM QX_ENDPRODUCT_COST200809_TABLE WHERE ENDPRODUCT_ID = 'Z'"),
              u8s("10.0|10.0|7.0|未审核|E|13"));
    // One row for A from the run and one for Z: the refused duplicate added nothing.
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_ENDPRODUCT_COST200809_TABLE"), "2");
}

// The unit, the type and the derived figures are shown, never typed, also while a row is added.
TEST_F(RowDialogTest, TheUnitTypeAndDerivedFiguresTakeNoTypingWhileARowIsAdded)
{
    addProduct("A", 2, 5);
    ASSERT_TRUE(run("2008", "09"));
    auto form = openOnMonth();
    // Expectations inside a handler that did not run would pass unnoticed; the flag, checked after
    // the click, rules that out.
    bool seen = false;
    whenWindowShown("EditEndproductCostMonthForm", [&seen](QWidget *w) {
        auto *dialog = static_cast<TEditEndproductCostMonthForm *>(w);
        // A failed ASSERT returns from the lambda only, not from the test, and leaves the flag
        // false.
        ASSERT_EQ(dialog->EditDataSet->State(), dsInsert);
        // The opening unit cost and money are not listed, because either may be typed and the
        // other then follows.
        expectBoxesTakeNoTyping(dialog->Edits, {"ENDPRODUCT_UNIT", "ENDPRODUCT_TYPE_NAME", "INTO_STOCK_PRICE", "OUT_SELL_PRICE",
                                  "INTO_OTHER_PRICE", "OUT_OTHER_PRICE", "TODAY_ENDPRODUCT_NUMBER"});
        seen = true;
        dialog->button_cancel->click();
        dialog->button_close->click();
    });
    chooseNext(2);
    form->button_add->click();
    EXPECT_TRUE(seen);
}

TEST_F(RowDialogTest, ApprovalInTheDialogIsTheWindowsApproval)
{
    addProduct("A", 2, 5);
    addBill(Purchase, "P1", "2008-09-10", "A", 5, 20);
    // Method 2 is needed for the cost to be written; under method 3 approval changes the status
    // alone.
    CostPriceMethod = 2;
    ASSERT_TRUE(run("2008", "09"));
    auto form = openOnMonth();
    whenWindowShown("EditEndproductCostMonthForm", [](QWidget *w) {
        auto *dialog = static_cast<TEditEndproductCostMonthForm *>(w);
        statusNext(u8s("已审核"));
        dialog->button_Ok->click();
        EXPECT_EQ(dialog->StatusBar->text(), u8s("已审核"));
        dialog->button_close->click();
    });
    form->button_edit->click();
    EXPECT_EQ(one("SELECT STATUS FROM QX_ENDPRODUCT_COST200809_TABLE"), u8s("已审核"));
    // The expected cost is read from the ledger row, so the test holds the write-back to that
    // figure and does not depend on how it was worked out. One product and one purchase line
    // exist, so no WHERE is needed.
    EXPECT_EQ(one("SELECT ENDPRODUCT_COST_PRICE FROM BOM_ENDPRODUCT_TABLE"),
              one("SELECT TODAY_ENDPRODUCT_PRICE FROM QX_ENDPRODUCT_COST200809_TABLE"));
    EXPECT_EQ(one("SELECT DETAIL_STOCK_COST_PRICE FROM QX_STOCK_DETAIL_TABLE"),
              one("SELECT TODAY_ENDPRODUCT_PRICE FROM QX_ENDPRODUCT_COST200809_TABLE"));
}

// The pickers of the row dialog: the product by its code (equal) or by part of its name or
// standard (typed "%" and "_" match themselves), the unit from the unit list and the type
// from the type tree; a picker closed without OK and a button pressed while browsing change
// nothing.
TEST_F(RowDialogTest, ProductUnitAndTypePickersFillTheRowBeingAdded)
{
    db.exec("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, DECIMAL_NUMBER) VALUES ('箱', 0), ('盒', 2)");
    addProduct("Z", 2, 5);
    ASSERT_TRUE(run("2008", "09"));
    // Products registered after the run: the month has no row of theirs yet.
    addProduct("A1", 2, 5, "S", "盒");
    // The products come in pairs that a wrong match would confuse: A10 begins with A1, and as SQL
    // wildcards "_" would let a_b match axb and "%" would let 5% match 含50糖.
    addProduct("A10", 2, 5, "S");
    addProduct("P5", 1, 1, "a_b");
    addProduct("P50", 1, 1, "axb");
    db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_NAME = '含5%糖' WHERE ENDPRODUCT_ID = 'P5'");
    db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_NAME = '含50糖' WHERE ENDPRODUCT_ID = 'P50'");
    // A1 alone gets a type, so the type name has to fill with A1 and empty again when P5 is taken.
    db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_TYPE_ID = '001' WHERE ENDPRODUCT_ID = 'A1'");
    auto form = openOnMonth();

    whenWindowShown("EditEndproductCostMonthForm", [this](QWidget *w) {
        auto *dialog = static_cast<TEditEndproductCostMonthForm *>(w);
        ASSERT_EQ(dialog->EditDataSet->State(), dsInsert);
        auto text = [dialog](const char *f) { return dialog->EditDataSet->FieldByName(f)->AsString(); };
        auto button = [dialog](const char *f) { return dynamic_cast<TQXDBComboEdit *>(dialog->Edits.value(f)); };
        // Types `typed` into the edit of `field`, presses its button and answers the product
        // picker (OK on product `choice`, or closed without a choice); the codes it listed.
        auto pickProduct = [&](const char *field, const QString &typed, const char *choice) {
            QStringList listed;
            if (typed.isEmpty()) // the edit emptied
                dialog->EditDataSet->FieldByName(field)->Clear();
            else
                testhelpers::commitText(dialog->Edits.value(field), typed);
            testhelpers::whenModalShownAs<TSelectEndproductEditForm>([&listed, choice, dialog](TSelectEndproductEditForm *picker) {
                // Its condition centred over this dialog's title bar less 10.
                EXPECT_EQ(picker->QX3DLabel1->geometry(), QRect(5, 1, dialog->TitleBar->width() - 10, 20));
                for (picker->Query->First(); !picker->Query->Eof(); picker->Query->Next())
                    listed << picker->Query->FieldByName("ENDPRODUCT_ID")->AsString();
                // An empty choice closes the picker without taking a product, and a code that is
                // not in the list ends the same way, so the picker does not stay open.
                if (*choice && picker->Query->Locate("ENDPRODUCT_ID", QString::fromLatin1(choice)))
                    picker->button_Ok->click();
                else
                    picker->button_close->click();
            });
            // The call returns after the picker has closed, so the handler has finished filling
            // the list by the next line.
            button(field)->DoButtonClick();
            // Sorted because the picker's order is not under test; the expected lists are in the
            // same text order.
            listed.sort();
            return listed;
        };
        // The cases work on one row in turn. The second closes its picker and therefore expects
        // the A1 values left by the first; the third then replaces them with those of P5.
        const struct
        {
            const char *what, *field, *typed, *choice;
            QStringList listed;
            const char *id, *standard, *unit, *type;
        } cases[] = {
            {"the code is matched whole", "ENDPRODUCT_ID", "A1", "A1", {"A1"}, "A1", "S", "盒", "电器"},
            {"a name with %, closed: nothing taken", "ENDPRODUCT_NAME", "5%", "", {"P5"}, "A1", "S", "盒", "电器"},
            {"a standard with _", "ENDPRODUCT_STANDARD", "a_b", "P5", {"P5"}, "P5", "a_b", "个", ""},
            {"an empty code lists all", "ENDPRODUCT_ID", "", "A10", {"A1", "A10", "P5", "P50", "Z"}, "A10", "S", "个", ""},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(pickProduct(c.field, u8s(c.typed), c.choice), c.listed);
            EXPECT_EQ(text("ENDPRODUCT_ID"), c.id);
            EXPECT_EQ(text("ENDPRODUCT_STANDARD"), c.standard);
            EXPECT_EQ(text("ENDPRODUCT_UNIT"), u8s(c.unit));
            EXPECT_EQ(dialog->Edits.value("ENDPRODUCT_TYPE_NAME")->text(), u8s(c.type));
        }

        // The unit list over the unit table; the unit chosen is the row's.
        testhelpers::whenModalShownAs<TSelectForm>([](TSelectForm *units) {
            ASSERT_TRUE(units->Query_Select.Locate("ENDPRODUCT_UNIT", u8s("箱")));
            units->Button_OK->click();
        });
        button("ENDPRODUCT_UNIT")->DoButtonClick();
        EXPECT_EQ(text("ENDPRODUCT_UNIT"), u8s("箱"));

        // The type tree: the chosen type, and the focus goes to the code.
        testhelpers::whenModalShownAs<TSelectEndproductTypeForm>([](TSelectEndproductTypeForm *types) {
            QTreeWidgetItem *root = types->QXTreeView->Root();
            // Expanded, with events run, before the children are searched, so that nodes filled in
            // by the expansion are found too.
            root->setExpanded(true);
            testhelpers::processEvents();
            for (int i = 0; i < root->childCount(); ++i)
                if (types->QXTreeView->GetNodeID(root->child(i)) == QLatin1String("001"))
                    types->QXTreeView->setCurrentItem(root->child(i));
            types->Button_ok->click();
        });
        button("ENDPRODUCT_TYPE_NAME")->DoButtonClick();
        EXPECT_EQ(text("ENDPRODUCT_TYPE_ID"), "001");
        EXPECT_EQ(dialog->Edits.value("ENDPRODUCT_TYPE_NAME")->text(), u8s("电器"));
        EXPECT_TRUE(testhelpers::holdsFocus(dialog->Edits.value("ENDPRODUCT_ID")));
        dialog->button_save->click();
        EXPECT_EQ(dialog->EditDataSet->State(), dsBrowse);

        // Browsing, the buttons open no picker.
        bool opened = false;
        // The watch lasts 300 ms and rejects a dialog it meets, so a picker opened by mistake
        // fails the check instead of blocking the test.
        testhelpers::whenModalShown(
            [&opened](QDialog *d) {
                opened = true;
                d->reject();
            },
            300);
        for (const char *f : {"ENDPRODUCT_ID", "ENDPRODUCT_UNIT", "ENDPRODUCT_TYPE_NAME"})
            button(f)->DoButtonClick();
        // Longer than the 300 ms watch, which holds a reference to a local of this handler and
        // must not outlive it.
        QTest::qWait(400);
        EXPECT_FALSE(opened);
        dialog->button_close->click();
    });
    chooseNext(2);
    form->button_add->click();
    // A10 was the last product taken. Its unit 个 and empty type were then replaced by 箱 and 001
    // from the pickers, and those are what is saved.
    EXPECT_EQ(one("SELECT ENDPRODUCT_NAME || '|' || ENDPRODUCT_STANDARD || '|' || ENDPRODUCT_UNIT || '|' || "
                  "ENDPRODUCT_TYPE_ID FROM QX_ENDPRODUCT_COST200809_TABLE WHERE ENDPRODUCT_ID = 'A10'"),
              u8s("品A10|S|箱|001"));
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
}

} // namespace
