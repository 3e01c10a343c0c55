// The pick pop-up base over a small item table: picking with 确定, the commands through
// buttons and keys, the close refusal and the rights.
#include "PopFormsTestSupport.h"

#include "Fun/QXDialogLinks.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXSelectUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/ui/Controls.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <QItemSelectionModel>

namespace {

// The form is a member, so each test gets a fresh pop-up with its own query and rights. Tests act
// on it through buttons and keys, then read the form's query, the table and the texts gathered in
// boxes.
class PickPopTest : public PopFormsTest
{
protected:
    // Prepares the form's query without opening it, so a test can still replace the SQL or show
    // the form over a closed query.
    PickPopTest() { SetUpItemQuery(form.Query, form.UpdateSQL1); }

    // Shows the form non-modally over an opened query. A null sql keeps the prepared statement;
    // withRights false leaves Rights as it stands, so a test can try the default or a lookup by
    // program names.
    void open(bool withRights = true, const char *sql = nullptr)
    {
        if (sql)
            form.Query->SQL().SetText(QString::fromUtf8(sql));
        form.Query->OpenData();
        if (withRights)
            form.Rights = kAllRights;
        // SQL, data and rights are in place before the show, since the tests read button states
        // and focus as the show left them.
        form.show();
        testhelpers::processEvents();
    }
    TQXAppPopForm form;
};

TEST_F(PickPopTest, PickingNeedsARowAndEndsWithOk)
{
    // The condition matches no row: the query is open but empty, which is what the refusal is
    // about.
    open(true, "SELECT * FROM QX_ITEM_TABLE WHERE ITEM_ID = 'none'");
    EXPECT_EQ(form.width(), 598);
    EXPECT_EQ(form.height(), 360);
    pressKey(&form, Qt::Key_F3);
    EXPECT_EQ(boxes.texts(), QStringList{u8s("必须选择一个记录")});
    EXPECT_TRUE(form.isVisible());
    // QDialog::Rejected is 0 too, so result() alone would not tell a refused pick from a closed
    // form; the visible check above does.
    EXPECT_EQ(form.result(), 0);

    // The form stays shown while its query is closed, given another statement and reopened.
    form.Query->Close();
    form.Query->SQL().SetText("SELECT * FROM QX_ITEM_TABLE ORDER BY ITEM_ID");
    form.Query->OpenData();
    // Rows come in the order A1, A2, A3, so A2 is row 1 counted from zero in the check below.
    form.Query->Locate("ITEM_ID", "A2");
    testhelpers::processEvents();
    // The row to be picked shows selected as a whole.
    const QModelIndexList rows = form.DBGrid->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).row(), 1);
    // The refusal above went through F3, the pick goes through the button, so both ways in are
    // covered.
    testhelpers::clickButton(&form, u8s("确定[F3]"));
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Query->FieldByName("ITEM_NAME")->AsString(), u8s("乙")); // read by the opener
}

TEST_F(PickPopTest, ItsControlsTakeTheRememberedInputMethodWhenFirstShown)
{
    InstallComponentDialogs();
    const QString ime = u8s("中文 (简体) - 微软拼音");
    CurrentImeName = ime;
    // A control the window makes after the base's construction, as every window does.
    auto *list = new TQXListBox(&form);
    // The grid gets a name of its own first, so the empty name expected below proves that it was
    // taken away, not that it was missing from the start.
    ui::setImeName(form.DBGrid, u8s("设计时"));
    open();
    EXPECT_EQ(ui::imeName(list), ime);
    EXPECT_EQ(ui::imeName(form.DBGrid), QString());
    CurrentImeName.clear();
    // These are globals and outlive the form; reset, they don't reach the tests that run later in
    // the same process.
    ImeNameSetter = nullptr;
    DialogFactories() = TDialogFactories();
}

TEST_F(PickPopTest, AddsEditsSavesCancelsAndDeletesThroughButtonsAndKeys)
{
    // The table starts with three rows: adding A4 makes four, deleting A1 makes three again. Keys
    // and buttons alternate, so the commands are tried through both.
    open();
    EXPECT_TRUE(testhelpers::holdsFocus(form.DBGrid));
    pressKey(&form, Qt::Key_F5);
    // Stops the test here on failure, because the field values below need the new row.
    ASSERT_EQ(form.Query->State(), dsInsert);
    EXPECT_TRUE(form.button_save->isEnabled());
    form.Query->FieldByName("ITEM_ID")->SetAsString("A4");
    form.Query->FieldByName("ITEM_NAME")->SetAsString(u8s("丁"));
    testhelpers::clickButton(&form, u8s("保存[F8]"));
    EXPECT_EQ(form.Query->State(), dsBrowse);
    EXPECT_EQ(items(), 4);

    // The saved A4 was the current row; from here the edit, the cancel and the delete all work on
    // A1.
    form.Query->Locate("ITEM_ID", "A1");
    testhelpers::clickButton(&form, u8s("编辑[F6]"));
    form.Query->FieldByName("ITEM_NAME")->SetAsString(u8s("新"));
    pressKey(&form, Qt::Key_F8);
    EXPECT_EQ(itemName("A1"), u8s("新"));

    pressKey(&form, Qt::Key_F6);
    form.Query->FieldByName("ITEM_NAME")->SetAsString(u8s("不要"));
    pressKey(&form, Qt::Key_F9);
    EXPECT_EQ(form.Query->State(), dsBrowse);
    // The cancelled text is gone and the value saved just before is back.
    EXPECT_EQ(form.Query->FieldByName("ITEM_NAME")->AsString(), u8s("新"));

    // Set before the click, because delete asks its question while the click is still being
    // handled.
    boxes.answer(ui::MessageAnswer::Yes);
    testhelpers::clickButton(&form, u8s("删除[F7]"));
    EXPECT_EQ(items(), 3);
    EXPECT_TRUE(itemName("A1").isEmpty());
}

TEST_F(PickPopTest, ClosingWhileEditingIsRefusedAndClosingOnlyHides)
{
    open();
    pressKey(&form, Qt::Key_F5);
    pressKey(&form, Qt::Key_F12);
    EXPECT_EQ(boxes.texts(), QStringList{u8s("必须先保存或取消新增的数据或修改后的数据")});
    EXPECT_TRUE(form.isVisible());
    // QWidget::close() returns false when the close event is refused. F12 and close() each bring
    // up one message, hence two boxes.
    EXPECT_FALSE(form.close());
    EXPECT_EQ(boxes.count(), 2);
    // A refused close neither saves nor cancels: the new row is still pending.
    EXPECT_EQ(form.Query->State(), dsInsert);

    pressKey(&form, Qt::Key_F9);
    pressKey(&form, Qt::Key_F12);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), int(QDialog::Rejected));
    EXPECT_TRUE(form.Query->Active()); // hidden, not freed: the opener frees it
    EXPECT_EQ(items(), 3);
}

TEST_F(PickPopTest, WithoutRightsTheCommandsAndTheirKeysDoNothing)
{
    // No rights are handed over and no program names are set, so nothing grants a right.
    open(false);
    // The casts give the list one element type; a braced list of different pointer types would not
    // compile here.
    for (QWidget *b : {static_cast<QWidget *>(form.button_add), static_cast<QWidget *>(form.button_edit),
                       static_cast<QWidget *>(form.button_delete),
                       static_cast<QWidget *>(form.Button_Print)})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    for (Qt::Key key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7}) {
        pressKey(&form, key);
        EXPECT_EQ(form.Query->State(), dsBrowse);
    }
    // Not even F7 brought up its question, so the command stops before asking.
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(items(), 3);
}

TEST_F(PickPopTest, AKeyOfAHiddenButtonDoesNothing)
{
    // All rights are granted, so hiding the button is the one thing that can stop its key.
    open();
    form.button_add->hide();
    pressKey(&form, Qt::Key_F5);
    EXPECT_EQ(form.Query->State(), dsBrowse);
    form.button_Ok->hide();
    pressKey(&form, Qt::Key_F3);
    EXPECT_TRUE(form.isVisible());
    pressKey(&form, Qt::Key_F6); // a shown, enabled button's key still acts
    EXPECT_EQ(form.Query->State(), dsEdit);
}

// The program names look the rights up: the add right alone enables add, edit and delete,
// print its own; the manage and delete columns do not stand in for add.
TEST_F(PickPopTest, ProgramNamesLookTheRightsUpAndTheAddRightGovernsEditAndDelete)
{
    // The first value is the add right, refused here while edit and delete are granted. The fifth
    // governs print: RecordPopTest grants the same row with 否 there and finds print disabled.
    grant({u8s("否"), u8s("是"), u8s("是"), u8s("是"), u8s("是"), u8s("否"), u8s("否")});
    form.ComposeName = kPopGroup;
    form.ProgramName = kPopProgram;
    // Rights are not handed over, so the button states below come from the names set above.
    open(false);
    EXPECT_FALSE(form.button_add->isEnabled());
    EXPECT_FALSE(form.button_edit->isEnabled());
    EXPECT_FALSE(form.button_delete->isEnabled());
    EXPECT_TRUE(form.Button_Print->isEnabled());
    pressKey(&form, Qt::Key_F5);
    EXPECT_EQ(form.Query->State(), dsBrowse);
    pressKey(&form, Qt::Key_F6);
    EXPECT_EQ(form.Query->State(), dsBrowse);
}

TEST_F(PickPopTest, CommandsOnAClosedOrEmptyQueryEndSilently)
{
    // Shown without open(), so the query is still closed; full rights leave the closed query as
    // the only obstacle.
    form.Rights = kAllRights;
    form.show();
    testhelpers::processEvents();
    for (Qt::Key key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9})
        pressKey(&form, key);
    EXPECT_TRUE(boxes.texts().isEmpty());
    form.Query->SQL().SetText("SELECT * FROM QX_ITEM_TABLE WHERE ITEM_ID = 'none'");
    form.Query->OpenData();
    // Now the query is open but has no row that could be edited or deleted.
    pressKey(&form, Qt::Key_F6);
    pressKey(&form, Qt::Key_F7);
    EXPECT_EQ(form.Query->State(), dsBrowse);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

} // namespace
