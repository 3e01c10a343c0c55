// The product edit window over the register's query: its layout from the configuration, the
// save checks, the type of a new product, the price and stock dialogs, and the register's
// add button opening it.
#include "ProductWindowsTestSupport.h"

#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXPanelUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/SelectEndproductTypeFormUnit.h"
#include "component/dialogs/SelectFormUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "platform/data/Field.h"
#include "registers/products/EditEndProductFormUnit.h"
#include "registers/products/ProductDialogsUnit.h"
#include "shell/codetables/SelectEditFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

using K = TFieldControlKind;
// The starting point for tests that withhold a right: they copy it and switch single members off.
const TRightData kAll{true, true, true, true, true, true, true, true};

class EditEndProductFormTest : public ProductWindowsTest
{
protected:
    // Hands the edit window what it borrows from the register. The two share one query, so a value
    // typed in the window can be read from reg.Query and a save or cancel changes the register's
    // state too. Query, captions, check data and type picker stay owned by the register, which
    // therefore has to outlive the window.
    std::unique_ptr<TEditEndProductForm> openEdit(TEndProductForm &reg, bool add = false,
                                                  TRightData rights = kAll)
    {
        if (!reg.TypePicker)
            reg.TypePicker = std::make_unique<TSelectEndproductTypeForm>(&reg);
        auto form = std::make_unique<TEditEndProductForm>();
        form->EditDataSet = reg.Query;
        form->Rights = rights;
        form->FieldDataSet = reg.QyFieldName.get();
        form->TypeId = reg.TypeId;
        form->CheckData = &reg.CheckData;
        form->TypePicker = reg.TypePicker.get();
        // Set before showing, since the show itself starts the new record; a test that passes add
        // finds the query in dsInsert as soon as this returns.
        form->AddOnShow = add;
        showActive(form.get());
        return form;
    }
    // Gives null when the control is not a line edit, so callers assert on the result before they
    // use it where a null would matter. The kind selects which control of a field is meant: the
    // plain box, the picker, the value list or the date box.
    QLineEdit *edit(TEditEndProductForm &f, const char *field, K kind = K::Plain)
    {
        return qobject_cast<QLineEdit *>(f.FieldControl(QString::fromLatin1(field), kind));
    }
};

// An expected control position. Left and top are relative to the control's parent, as
// QWidget::geometry reports them, and not to the screen.
struct Spot
{
    const char *field;
    K kind;
    int left, top, width;
};

// One configuration and what the window must make of it: rows in the form that configure() reads,
// the controls to measure, and the slots whose captions must be invisible.
struct LayoutCase
{
    const char *name;
    QStringList rows;
    std::vector<Spot> spots;
    std::vector<int> hiddenLabels;
    int noteLabelTop; // 0: not checked
};

TEST_F(EditEndProductFormTest, LayoutFromTheConfiguration)
{
    // The numbers follow a grid of four columns. Slot n stands in column (n-1)%4 and row (n-1)/4,
    // at left 63 + 201*column and top 10 + 20*row, 135 wide: slot 6 is at 264, 30. A widened box
    // ends where its last column ends, so from column 0 over four columns it is 666+135-63 = 738
    // wide, over two 264+135-63 = 336, and from column 1 to the end 537. The note follows the last
    // used row: four rows give 10+4*20 = 90, with its caption 4 lower at 94.
    const LayoutCase cases[] = {
        {"slots 2 to 4 empty: the code spans four columns",
         {"ENDPRODUCT_ID|编号|T|1", "ENDPRODUCT_NAME|名称|T|5", "ENDPRODUCT_UNIT|单位|DT|6"},
         {{"ENDPRODUCT_ID", K::Plain, 63, 10, 738}, {"ENDPRODUCT_NAME", K::Plain, 63, 30, 135},
          {"ENDPRODUCT_UNIT", K::Picker, 264, 30, 135}},
         {3, 4, 7, 8},
         0},
        {"slot 2 empty: the code 336 wide",
         {"ENDPRODUCT_ID|编号|T|1", "ENDPRODUCT_NAME|名称|T|3", "ENDPRODUCT_STANDARD|规格|T|4"},
         {{"ENDPRODUCT_ID", K::Plain, 63, 10, 336}, {"ENDPRODUCT_NAME", K::Plain, 465, 10, 135}},
         {},
         0},
        {"a value-list text field in slot 6 over 7 and 8 widens, a date does not",
         {"ENDPRODUCT_ID|编号|T|1", "ENDPRODUCT_NAME|名称|T|2", "ENDPRODUCT_STANDARD|规格|T|3",
          "ENDPRODUCT_UNIT|单位|DT|4", "ENDPRODUCT_TEXT_FIELD1|产地|DT|6",
          "ENDPRODUCT_DATE_FIELD1|日期|D|10"},
         {{"ENDPRODUCT_TEXT_FIELD1", K::ValueList, 264, 30, 537},
          {"ENDPRODUCT_DATE_FIELD1", K::Date, 264, 50, 135},
          {"ENDPRODUCT_UNIT", K::Picker, 666, 10, 135}},
         {7, 8, 11, 12},
         0},
        {"row 4 the last used: the note moves to Top 90",
         {"ENDPRODUCT_ID|编号|T|1", "ENDPRODUCT_NAME|名称|T|2", "ENDPRODUCT_TEXT_FIELD1|甲|T|5",
          "ENDPRODUCT_TEXT_FIELD2|乙|T|9", "ENDPRODUCT_SELL_PRICE|售价|T|13",
          "ENDPRODUCT_TEXT_NOTE|备注|T|25"},
         {{"ENDPRODUCT_TEXT_NOTE", K::Plain, 63, 90, 738},
          {"ENDPRODUCT_SELL_PRICE", K::Picker, 63, 70, 135},
          {"ENDPRODUCT_NAME", K::Plain, 264, 10, 537}},
         {3, 4, 17},
         94},
        {"row 1 only: the note moves to Top 30",
         {"ENDPRODUCT_ID|编号|T|1", "ENDPRODUCT_NAME|名称|T|2", "ENDPRODUCT_TEXT_NOTE|备注|T|25"},
         {{"ENDPRODUCT_TEXT_NOTE", K::Plain, 63, 30, 738}},
         {},
         34},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the previous configuration goes first. The captions are
        // kept outside the register and are cleared as well, before the next register is built
        // from the new rows.
        db.exec("DELETE FROM SYS_ENDPRODUCT_FIELD_TABLE");
        configure(c.rows);
        ClearEndProductFieldCaptions();
        auto reg = openRegister();
        // Declared after reg on purpose: locals are destroyed in reverse order, so the window goes
        // before the query and check data it borrows.
        auto form = openEdit(*reg);
        for (const Spot &s : c.spots) {
            SCOPED_TRACE(s.field);
            QWidget *w = form->FieldControl(QString::fromLatin1(s.field), s.kind);
            // Stops the test here when the field has no such control, because the lines below
            // dereference it.
            ASSERT_TRUE(w);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->geometry().left(), s.left);
            EXPECT_EQ(w->geometry().top(), s.top);
            EXPECT_EQ(w->width(), s.width);
        }
        for (int slot : c.hiddenLabels)
            EXPECT_FALSE(form->SlotLabel(slot)->isVisible()) << slot;
        // Slot 25 is the note's slot. Its caption is checked just in the cases that move the note,
        // where the expected top is not 0.
        if (c.noteLabelTop) {
            EXPECT_EQ(form->SlotLabel(25)->geometry().top(), c.noteLabelTop);
        }
        // The unit caption is red wherever the unit stands; the others are not.
        for (int slot = 2; slot <= 24; ++slot) {
            QLabel *label = form->SlotLabel(slot);
            const bool red = label->palette().color(QPalette::WindowText) == QColor(Qt::red);
            // Compared in both directions: a red caption on another field fails just as a unit
            // caption that is not red does.
            EXPECT_EQ(red, label->text() == u8s("单位")) << slot;
        }
        form->close();
    }
}

// The unit pick list ("数据选择窗口") that the unit box's button opens: chosen or closed, the
// keyboard focus is back in the unit box of the record window once the list is gone.
TEST_F(EditEndProductFormTest, AfterTheUnitPickListClosesTheFocusIsInTheUnitBox)
{
    // The list needs a unit other than the product's own "台"; otherwise choosing and closing would
    // leave the same value and could not be told apart.
    db.exec(u8s("INSERT OR IGNORE INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, DECIMAL_NUMBER) VALUES ('件', 0)"));
    product("R1", "A", "002", 1);
    auto reg = openRegister();
    for (bool choose : {true, false}) {
        SCOPED_TRACE(choose ? "chosen" : "closed");
        QWidget *focusAfter = nullptr, *unitBox = nullptr, *activeAfter = nullptr, *window = nullptr;
        QString unitAfter;
        // Armed before the register's edit button is clicked below. That click does not return
        // until the window is closed, so the whole session runs in here, and the results are
        // copied to locals that are compared afterwards.
        whenWindowShown("EditEndProductForm", [&](QWidget *w) {
            auto *form = static_cast<TEditEndProductForm *>(w);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
            testhelpers::processEvents();
            window = w;
            form->button_edit->click();
            auto *unit = qobject_cast<TQXDBComboEdit *>(form->FieldControl("ENDPRODUCT_UNIT", K::Picker));
            ASSERT_TRUE(unit);
            unitBox = unit;
            unit->setFocus();
            testhelpers::processEvents();
            EXPECT_EQ(QApplication::activeWindow(), w);
            EXPECT_EQ(QApplication::focusWidget(), unit);
            // Armed before DoButtonClick, which returns only after the list is gone. The row "件"
            // is located in both passes, so the closed pass shows that a highlighted row alone
            // changes nothing.
            testhelpers::whenModalShown([choose](QDialog *d) {
                EXPECT_EQ(d->windowTitle(), u8s("数据选择窗口"));
                auto *pick = static_cast<TSelectForm *>(d);
                EXPECT_TRUE(pick->Query_Select.Locate("ENDPRODUCT_UNIT", u8s("件")));
                if (choose)
                    pick->Button_OK->click();
                else
                    pick->Button_Cancel->click();
            });
            unit->DoButtonClick();
            // The activation arrives as a window-system event, later on a loaded machine.
            (void)QTest::qWaitFor([w, unit] { return QApplication::activeWindow() == w && QApplication::focusWidget() == unit; },
                            5000);
            // Focus and active window are recorded before the cancel and close clicks below, which
            // would move them.
            focusAfter = QApplication::focusWidget();
            activeAfter = QApplication::activeWindow();
            // Read while the edit is still open: the cancel on the next line puts the stored "台"
            // back whether or not a unit was chosen.
            unitAfter = reg->Query->FieldByName("ENDPRODUCT_UNIT")->AsString();
            form->button_cancel->click();
            form->button_close->click();
        });
        reg->button_edit->click();
        testhelpers::processEvents();
        EXPECT_EQ(activeAfter, window);
        EXPECT_EQ(focusAfter, unitBox);
        EXPECT_EQ(unitAfter, choose ? u8s("件") : u8s("台"));
    }
}

TEST_F(EditEndProductFormTest, SaveChecksThenTheTypeChoiceAllowsTheSave)
{
    // The empty type matters: a new product takes its type from the current product, and without
    // one from the tree node, here the root "G001", which the save refuses as a type.
    product("R1", "A", "", 1);
    auto reg = openRegister();
    ASSERT_EQ(reg->Query->RecordCount(), 1);
    auto form = openEdit(*reg, true);
    ASSERT_EQ(reg->Query->State(), dsInsert);
    // The current product has no type and the tree stands on its root.
    EXPECT_EQ(reg->Query->FieldByName("ENDPRODUCT_TYPE_ID")->AsString(), "G001");
    QLineEdit *unit = edit(*form, "ENDPRODUCT_UNIT", K::Picker);
    ASSERT_TRUE(unit);
    // A new record can start with a unit already filled in. Both the box and the field behind it
    // are emptied, so that neither can supply a unit when the save checks it.
    unit->clear();
    reg->Query->FieldByName("ENDPRODUCT_UNIT")->SetAsString("");

    // The save is tried again and again on one new record. Each refusal names one missing thing,
    // first the code, then the unit, then the type, and leaves the record in dsInsert, so that the
    // next step only has to supply what was named.
    form->button_save->click();
    EXPECT_EQ(boxes.last().text, u8s("必须输入产品编号"));
    testhelpers::commitText(edit(*form, "ENDPRODUCT_ID"), "N1");
    testhelpers::commitText(edit(*form, "ENDPRODUCT_NAME"), u8s("新品"));
    form->button_save->click();
    EXPECT_EQ(boxes.last().text, u8s("必须输入单位"));
    // The refusal also puts the focus into the box that has to be filled, which is why the unit
    // edit is lent to the register's checks.
    EXPECT_TRUE(testhelpers::holdsFocus(unit));
    testhelpers::commitText(unit, u8s("件"));
    form->button_save->click();
    EXPECT_EQ(boxes.last().text, u8s("必须选择产品类别"));
    EXPECT_EQ(reg->Query->State(), dsInsert);

    // The type picker: the first type is chosen; the banner names it.
    testhelpers::whenModalShown([](QDialog *d) {
        auto *picker = static_cast<TSelectEndproductTypeForm *>(d);
        picker->QXTreeView->expandAll();
        // The first child of the root is "电器" with code 001, since its ORDER_ID is 1.
        picker->QXTreeView->setCurrentItem(picker->QXTreeView->Root()->child(0));
        picker->Button_ok->click();
    });
    form->Button_Type->click();
    EXPECT_EQ(reg->Query->FieldByName("ENDPRODUCT_TYPE_ID")->AsString(), "001");
    EXPECT_EQ(form->Label240->Caption(), GetProductTypePathName("001"));
    auto *band = qobject_cast<TQXPanel *>(form->Label240->parentWidget());
    ASSERT_TRUE(band);
    EXPECT_EQ(band->objectName(), "QXPanel1");
    EXPECT_EQ(band->geometry(), QRect(15, 2, 777, 28));
    testhelpers::grabToPng(form.get(), QStringLiteral("product_edit_banner"));
    // A save that succeeds shows no message, so the test compares the number of boxes before and
    // after instead of the last text, which would still be the earlier refusal.
    const int before = boxes.count();
    form->button_save->click();
    EXPECT_EQ(boxes.count(), before) << boxes.texts().join('\n').toStdString();
    // Type and unit are joined into one value, so a single query shows that both the picked type
    // and the typed unit reached the table: "001" and "件" give "001件".
    EXPECT_EQ(one("SELECT ENDPRODUCT_TYPE_ID || ENDPRODUCT_UNIT FROM BOM_ENDPRODUCT_TABLE "
                  "WHERE ENDPRODUCT_ID = 'N1'"),
              u8s("001件"));

    // The next new product takes the type of the product now current.
    form->Button_add->click();
    EXPECT_EQ(reg->Query->FieldByName("ENDPRODUCT_TYPE_ID")->AsString(), "001");
    form->button_cancel->click();
    form->close();
    // The window gave back the edits it lent to the register's checks.
    form.reset();
    // The checks keep pointers to the window's edits so that they can focus them. The register
    // lives on after the window, so these pointers must be null once the edits are destroyed, or
    // its next check would use a dead control.
    EXPECT_EQ(reg->CheckData[0].Control, nullptr);
    EXPECT_EQ(reg->CheckData[1].Control, nullptr);
}

// Opens the initial stock dialog from the stock box in four combinations of right and state.
// Writing needs both the currency right and a record in edit; the price box's button depends on
// the right alone.
TEST_F(EditEndProductFormTest, StockAndPriceDialogsByStateAndRight)
{
    product("R1", "A", "001", 1);
    // Each case starts from a stored 7, because the loop puts it back at its end. The results read
    // "9.0" and "7.0" because the value comes back as the text of a real number.
    struct Case
    {
        bool currency, editing;
        const char *typed;
        bool editable;
        const char *stored;
    } cases[] = {
        {true, true, "9", true, "9.0"},   // written while editing
        {true, true, "7", true, "7.0"},   // unchanged: nothing written (still 7)
        {false, true, "9", false, "7.0"}, // no currency right: read-only even while editing
        {true, false, "9", false, "7.0"}, // browsing: read-only
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.currency << c.editing << c.typed);
        TRightData rights = kAll;
        rights.Currency = c.currency;
        auto reg = openRegister();
        auto form = openEdit(*reg, false, rights);
        if (c.editing)
            form->button_edit->click();
        bool shownEditable = false;
        testhelpers::whenModalShown([&](QDialog *d) {
            auto *dialog = static_cast<TEndproduceInitNumberForm *>(d);
            shownEditable = !dialog->Edit1->isReadOnly();
            // Typed in by code even when the box is read-only. The stored 7.0 in those cases
            // therefore shows that OK does not take the 9 over, in addition to the box being
            // locked for the user.
            dialog->Edit1->setText(QString::fromLatin1(c.typed));
            dialog->Button_ok->click();
        });
        auto *stock = qobject_cast<TQXDBComboEdit *>(
            form->FieldControl("ENDPRODUCT_NUMBER", K::Picker));
        ASSERT_TRUE(stock);
        stock->DoButtonClick();
        EXPECT_EQ(shownEditable, c.editable);
        // The price button (the cost-price dialog) exists only with the currency right.
        auto *price = qobject_cast<TQXDBComboEdit *>(
            form->FieldControl("ENDPRODUCT_SELL_PRICE", K::Picker));
        EXPECT_EQ(price->ButtonVisible(), c.currency);
        // The dialog changes the record under edit, and the table is read after this save. In the
        // browsing case there is no edit to save, so the table is read as it stands.
        if (c.editing)
            form->button_save->click();
        EXPECT_EQ(one("SELECT ENDPRODUCT_INIT_NUMBER FROM BOM_ENDPRODUCT_TABLE"), c.stored);
        // Restores the 7 that product() stored, so that the following case does not start from a 9
        // written by this one.
        db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_INIT_NUMBER = 7");
        form->close();
    }
}

// The window's save by its key, the focus still in the code box the user erased: refused with
// the code's caption and the product left as stored; a code typed there is what the key stores.
TEST_F(EditEndProductFormTest, TheSaveKeyChecksTheTextStillInTheFocusedBox)
{
    product("R1", "A", "002", 1);
    auto reg = openRegister();
    QStringList refused;
    QString storedWhileRefused;
    int stateAfterRefusal = -1, stateAfterSave = -1;
    // The keys are sent straight to the code box and nothing takes the focus away in between. A
    // save by key therefore cannot rely on the box handing over its text when it loses the focus;
    // it has to fetch the text itself before checking.
    whenWindowShown("EditEndProductForm", [&](QWidget *w) {
        auto *form = static_cast<TEditEndProductForm *>(w);
        // The window's own show handling first, however slow the machine.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        testhelpers::processEvents();
        form->button_edit->click();
        QLineEdit *code = edit(*form, "ENDPRODUCT_ID");
        ASSERT_TRUE(code);
        testhelpers::eraseText(code);
        // Dropped here so that the list read after the key holds the refusal and nothing from
        // opening the window.
        boxes.clear();
        QTest::keyClick(code, Qt::Key_F8);
        refused = boxes.texts();
        stateAfterRefusal = reg->Query->State();
        // Read from the table and not from the query: the record under edit has lost its code by
        // now, while the stored row must still say "A".
        storedWhileRefused = one("SELECT GROUP_CONCAT(ENDPRODUCT_ID) FROM BOM_ENDPRODUCT_TABLE");
        // The box is still empty and the record still in edit after the refusal, so typing goes on
        // in place and the second key stores "R2" as the whole code.
        QTest::keyClicks(code, "R2");
        QTest::keyClick(code, Qt::Key_F8);
        stateAfterSave = reg->Query->State();
        if (reg->Query->State() != dsBrowse)
            form->button_cancel->click(); // a failed save must not keep the window up
        form->button_close->click();
    });
    reg->button_edit->click();
    EXPECT_EQ(refused, QStringList{u8s("必须输入产品编号")});
    EXPECT_EQ(stateAfterRefusal, dsEdit);
    EXPECT_EQ(storedWhileRefused, "A");
    EXPECT_EQ(stateAfterSave, dsBrowse) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(one("SELECT GROUP_CONCAT(ENDPRODUCT_ID) FROM BOM_ENDPRODUCT_TABLE"), "R2");
}

// Enter in a value-list box has two outcomes. A filled box passes the focus on without opening its
// list; an empty one opens the list and keeps the focus when the list is cancelled. The type
// button is checked along the way: disabled in browse with full rights, enabled during an edit and
// enabled when there is no add right.
TEST_F(EditEndProductFormTest, EnterInAFilledValueListBoxMovesOnAndTheTypeButtonFollowsAdd)
{
    db.exec("DELETE FROM SYS_ENDPRODUCT_FIELD_TABLE");
    configure({"ENDPRODUCT_ID|编号|T|1", "ENDPRODUCT_NAME|名称|T|2", "ENDPRODUCT_UNIT|单位|DT|3",
               "ENDPRODUCT_TEXT_FIELD1|产地|DT|5", "ENDPRODUCT_TEXT_FIELD2|等级|DT|6"});
    ClearEndProductFieldCaptions();
    product("R1", "A", "002", 1);
    // The first field gets a value and the second stays empty, with one entry in its list to
    // choose from, which gives one box for each outcome.
    db.exec(u8s("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_TEXT_FIELD1 = '上海'"));
    db.exec(u8s("INSERT INTO QX_ENDPRODUCT_TEXT_FIELD2_TABLE (ENDPRODUCT_TEXT_FIELD2) VALUES ('一级')"));
    auto reg = openRegister();
    // Every value list that opens is counted and cancelled.
    int lists = 0;
    // Polls instead of waiting for one dialog, because the number of lists is what is being
    // tested: none may open for the filled box, and one that opened would otherwise block the test
    // in its event loop.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&lists] {
        if (auto *list = dynamic_cast<TSelectEditForm *>(QApplication::activeModalWidget())) {
            ++lists;
            list->reject();
        }
    });
    answer.start(10);
    // The starting values are the opposite of what is expected below, so the test fails if the
    // window's callback does not run.
    bool typeInBrowse = true, typeWhileEditing = false, movedOn = false, stayedAfterCancel = false;
    QString kept;
    int listsAfterFilled = -1;
    whenWindowShown("EditEndProductForm", [&](QWidget *w) {
        auto *form = static_cast<TEditEndProductForm *>(w);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        testhelpers::processEvents();
        typeInBrowse = form->Button_Type->isEnabled();
        form->button_edit->click();
        typeWhileEditing = form->Button_Type->isEnabled();
        QLineEdit *filled = edit(*form, "ENDPRODUCT_TEXT_FIELD1", K::ValueList);
        QLineEdit *empty = edit(*form, "ENDPRODUCT_TEXT_FIELD2", K::ValueList);
        ASSERT_TRUE(filled && empty);
        filled->setFocus();
        QTest::keyClick(filled, Qt::Key_Return);
        testhelpers::processEvents();
        // A snapshot between the two keys. With the total of 1 checked at the end it shows which
        // box opened the list: 0 after the filled one, so the one list belongs to the empty one.
        listsAfterFilled = lists;
        movedOn = !testhelpers::holdsFocus(filled);
        kept = filled->text();
        empty->setFocus();
        QTest::keyClick(empty, Qt::Key_Return);
        testhelpers::processEvents();
        stayedAfterCancel = testhelpers::holdsFocus(empty);
        form->button_cancel->click();
        form->button_close->click();
    });
    reg->button_edit->click();
    EXPECT_FALSE(typeInBrowse);
    EXPECT_TRUE(typeWhileEditing);
    EXPECT_EQ(listsAfterFilled, 0);
    EXPECT_TRUE(movedOn);
    EXPECT_EQ(kept, u8s("上海"));
    EXPECT_EQ(lists, 1);
    EXPECT_TRUE(stayedAfterCancel);

    // Without the add right "增加[F5]" stays disabled, so the type button is enabled.
    TRightData browseOnly = kAll;
    browseOnly.Add = browseOnly.Edit = browseOnly.Delete = false;
    auto form = openEdit(*reg, false, browseOnly);
    EXPECT_FALSE(form->Button_add->isEnabled());
    EXPECT_TRUE(form->Button_Type->isEnabled());
    form->close();
}

// The register's two buttons open the same window in different states: add starts a new record,
// edit only shows the current one. The state is read inside the callback, before cancel and close
// can change it.
TEST_F(EditEndProductFormTest, RegisterAddAndEditOpenTheWindow)
{
    product("R1", "A", "002", 1);
    auto reg = openRegister();
    QString caption;
    int state = -1;
    whenWindowShown("EditEndProductForm", [&](QWidget *w) {
        auto *form = static_cast<TEditEndProductForm *>(w);
        caption = form->windowTitle();
        state = reg->Query->State();
        form->button_cancel->click();
        form->button_close->click();
    });
    reg->button_add->click();
    EXPECT_EQ(caption, u8s("产品资料录入编辑窗口"));
    EXPECT_EQ(state, dsInsert);
    // 编辑F6 opens it on the current product without starting an edit.
    state = -1;
    whenWindowShown("EditEndProductForm", [&](QWidget *w) {
        state = reg->Query->State();
        static_cast<TEditEndProductForm *>(w)->button_close->click();
    });
    reg->button_edit->click();
    EXPECT_EQ(state, dsBrowse);
}

// Fault mended: the banner kept the type picked for an edit that was then cancelled, and the
// type of the new row after a cancelled add, while the window showed a product of another
// type. After 取消 the banner names the type of the row shown, the product keeps its own.
TEST_F(EditEndProductFormTest, ACancelLeavesTheBannerOnTheTypeOfTheRowShown)
{
    // Two products of different types are needed: after the cancelled add another row is current,
    // and only a different type name shows whether the banner has followed it.
    product("R1", "A", "001", 1);
    product("R2", "B", "002", 1);
    auto reg = openRegister();
    ASSERT_TRUE(reg->Query->Locate("ENDPRODUCT_RECORD_ID", "R1"));
    QStringList seen; // row shown | its type | the banner, after each step
    whenWindowShown("EditEndProductForm", [&](QWidget *w) {
        auto *form = static_cast<TEditEndProductForm *>(w);
        // Adds one line for a step, in the form "step: record type banner". Putting the query's
        // row beside the window's text makes a disagreement between them visible, as in "picked:
        // R1 002 五金".
        auto look = [&](const char *step) {
            seen << QStringLiteral("%1: %2 %3 %4")
                        .arg(QString::fromLatin1(step), reg->Query->FieldByName("ENDPRODUCT_RECORD_ID")->AsString(),
                             reg->Query->FieldByName("ENDPRODUCT_TYPE_ID")->AsString(), form->Label240->Caption());
        };
        form->button_edit->click();
        testhelpers::whenModalShown([](QDialog *d) {
            auto *picker = static_cast<TSelectEndproductTypeForm *>(d);
            picker->QXTreeView->expandAll();
            // The second child is "五金", 002, so the pick differs from R1's own 001 and the cancel
            // has something to undo.
            picker->QXTreeView->setCurrentItem(picker->QXTreeView->Root()->child(1));
            picker->Button_ok->click();
        });
        form->Button_Type->click();
        look("picked");
        form->button_cancel->click();
        look("edit cancelled");
        testhelpers::grabToPng(form, QStringLiteral("product_edit_after_cancelled_type"));
        form->Button_add->click();
        form->button_cancel->click();
        look("add cancelled");
        form->button_close->click();
    });
    reg->button_edit->click();
    testhelpers::processEvents();
    // The cancelled add leaves the last row current (the append went to the end).
    EXPECT_EQ(seen, (QStringList{u8s("picked: R1 002 五金"), u8s("edit cancelled: R1 001 电器"),
                                 u8s("add cancelled: R2 002 五金")}));
    // Neither cancel may reach the table: both products keep the types they were stored with and
    // no third row exists.
    EXPECT_EQ(one("SELECT GROUP_CONCAT(ENDPRODUCT_TYPE_ID) FROM BOM_ENDPRODUCT_TABLE"), "001,002");
}

} // namespace
