// The base forms driven on the offscreen platform: rights into buttons, function keys,
// commands, navigation, the close guard, the menu lock and the page control.
#include "FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/controls/QXEditUnit.h"
#include "platform/data/DataSet.h"
#include "platform/data/UpdateSQL.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "shell/forms/QXBaseFormUnit.h"
#include "shell/forms/QXPageControlUnit.h"

#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

using testhelpers::MessageResponder;

namespace {

// Checks what the base windows do for the windows derived from them: turning rights into enabled
// buttons, sending function keys through buttons, guarding a close or page change while data is
// being edited, and locking the main menu. The group and program names here lead a window to the
// rights row written by grant(2, 3, ...). ItemForm is a small list window with real SQL, SumForm a
// summary window whose one command is counted. The rights must be written before a window is
// shown, and message boxes are collected by a MessageResponder.
const QString kGroup = u8s("产品采购管理");
const QString kProgram = u8s("产品采购单据管理"); // group 2, program 3

// Adds a small table of three rows for the list window. The tests rely on that number, for example
// when the last record is expected to be number 3.
class BaseFormsTest : public FormsTest
{
protected:
    BaseFormsTest()
    {
        db.exec("CREATE TABLE QX_ITEM_TABLE (ITEM_ID VARCHAR(10) NOT NULL PRIMARY KEY, "
                "ITEM_NAME VARCHAR(20), STATUS VARCHAR(10))");
        db.exec("INSERT INTO QX_ITEM_TABLE VALUES ('A1', '甲', '未审核')");
        db.exec("INSERT INTO QX_ITEM_TABLE VALUES ('A2', '乙', '未审核')");
        db.exec("INSERT INTO QX_ITEM_TABLE VALUES ('A3', '丙', '未审核')");
    }
    void grantAll(const QString &yes)
    {
        grant(2, 3, {yes, yes, yes, yes, yes, yes, yes});
    }
};

// A list window over QX_ITEM_TABLE that counts its command handlers.
class ItemForm : public TQXDForm
{
public:
    TQXDBEdit *nameEdit;
    // They count calls of the handlers, so a test can tell a key that did nothing from one that
    // ran a command without effect.
    int saves = 0, adds = 0;

    explicit ItemForm(bool named = true, QWidget *owner = nullptr) : TQXDForm(owner)
    {
        // Without the two names the window has no rights row to find, which the "no program names"
        // case uses.
        if (named) {
            ComposeName = kGroup;
            ProgramName = kProgram;
        }
        Query->SetTableName(QStringLiteral("QX_ITEM_TABLE"));
        // The row is found by :OLD_ITEM_ID, the key before the edit, so a changed ITEM_ID would
        // still update the right row.
        UpdateSQL1->ModifySQL().SetLines(
            {"update QX_ITEM_TABLE",
             "set ITEM_ID = :ITEM_ID, ITEM_NAME = :ITEM_NAME, STATUS = :STATUS",
             "where ITEM_ID = :OLD_ITEM_ID"});
        UpdateSQL1->InsertSQL().SetLines({"insert into QX_ITEM_TABLE",
                                          "(ITEM_ID, ITEM_NAME, STATUS)",
                                          "values (:ITEM_ID, :ITEM_NAME, :STATUS)"});
        UpdateSQL1->DeleteSQL().SetLines(
            {"delete from QX_ITEM_TABLE", "where ITEM_ID = :OLD_ITEM_ID"});
        auto *layout = new QVBoxLayout(Panel1);
        nameEdit = new TQXDBEdit(Panel1);
        nameEdit->SetDataSource(DS.get());
        nameEdit->SetDataField(QStringLiteral("ITEM_NAME"));
        layout->addWidget(nameEdit);
    }
    void FormShow() override
    {
        // The base part of the show runs before the data is opened; after showActive() a test can
        // count on an active query.
        TQXDForm::FormShow();
        Query->OpenData();
    }
    void button_addClick(QObject *s) override
    {
        // Counted before the base class acts, so a call is recorded even when the command is then
        // refused or raises.
        ++adds;
        TQXDForm::button_addClick(s);
    }
    void button_saveClick(QObject *s) override
    {
        ++saves;
        TQXDForm::button_saveClick(s);
    }
};

// The order of the members matters: the expected values and enabledOf() fill them by position as
// add, edit, delete, print, check.
struct Enabled
{
    bool add, edit, del, print, check;
};

Enabled enabledOf(ItemForm &f)
{
    return {f.button_add->isEnabled(), f.button_edit->isEnabled(),
            f.button_delete->isEnabled(), f.button_print->isEnabled(),
            f.button_check->isEnabled()};
}

} // namespace

TEST_F(BaseFormsTest, RightsFromTheTablesEnableExactlyTheirButtons)
{
    const QString y = u8s("是"), n = u8s("否");
    struct Case
    {
        const char *name;
        QStringList columns; // add, edit, delete, browse, print, verify, currency; empty: no row
        bool named;
        Enabled expected;
    };
    // In "manage and delete" the columns are n, y, y, y, y, y, y: the first is no, so add, edit
    // and delete are off, while the fifth and sixth turn print and check on.
    const QList<Case> cases{
        // The add right alone enables add, edit and delete; the manage and delete columns
        // are not read.
        {"add only", {y, n, n, y, n, n, n}, true, {true, true, true, false, false}},
        {"manage only", {n, y, n, y, n, n, n}, true, {false, false, false, false, false}},
        {"delete only", {n, n, y, y, n, n, n}, true, {false, false, false, false, false}},
        {"manage and delete", {n, y, y, y, y, y, y}, true, {false, false, false, true, true}},
        {"print only", {n, n, n, y, y, n, n}, true, {false, false, false, true, false}},
        {"verify only", {n, n, n, y, n, y, n}, true, {false, false, false, false, true}},
        {"add and print", {y, n, n, n, y, n, y}, true, {true, true, true, true, false}},
        {"all", {y, y, y, y, y, y, y}, true, {true, true, true, true, true}},
        {"none", {n, n, n, n, n, n, n}, true, {false, false, false, false, false}},
        {"no row", {}, true, {false, false, false, false, false}},
        {"no program names", {y, y, y, y, y, y, y}, false, {false, false, false, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case wrote; with an empty column list nothing is granted and
        // the user has no row at all.
        db.exec("DELETE FROM SYS_RIGHT_TABLE");
        if (!c.columns.isEmpty())
            grant(2, 3, c.columns);
        MessageResponder boxes;
        // A new window for each case, because the rights have to be taken up afresh.
        ItemForm form(c.named);
        showActive(&form);
        ASSERT_TRUE(form.Query->Active());
        const Enabled e = enabledOf(form);
        EXPECT_EQ(e.add, c.expected.add);
        EXPECT_EQ(e.edit, c.expected.edit);
        EXPECT_EQ(e.del, c.expected.del);
        EXPECT_EQ(e.print, c.expected.print);
        EXPECT_EQ(e.check, c.expected.check);
        // Save and cancel follow the dataset state: even with full rights they are off while
        // browsing.
        EXPECT_FALSE(form.button_save->isEnabled());
        EXPECT_FALSE(form.button_cancel->isEnabled());
        EXPECT_EQ(form.DS->RightEdit, c.expected.edit);
        EXPECT_EQ(boxes.count(), 0);
        // Editing keeps the rights: add stays off for a user without it.
        if (c.expected.edit) {
            form.button_edit->click();
            ASSERT_EQ(form.Query->State(), dsEdit);
            EXPECT_TRUE(form.button_save->isEnabled());
            form.button_cancel->click();
            // Leaving the edit state switches the buttons again, and this must give back the state
            // that the rights allow.
            EXPECT_EQ(form.button_add->isEnabled(), c.expected.add);
        }
    }
}

TEST_F(BaseFormsTest, FunctionKeysActOnlyThroughVisibleEnabledButtons)
{
    grantAll(u8s("是"));
    MessageResponder boxes;
    ItemForm form;
    showActive(&form);
    testhelpers::grabToPng(&form, QStringLiteral("forms_list_window"));
    ASSERT_FALSE(form.button_save->isEnabled());
    pressKey(&form, Qt::Key_F8); // save disabled: nothing
    EXPECT_EQ(form.saves, 0);

    // The button is still enabled, just hidden, so this shows that visibility is tested as well.
    form.button_add->hide();
    pressKey(&form, Qt::Key_F5); // add hidden: nothing
    EXPECT_EQ(form.adds, 0);
    EXPECT_EQ(form.Query->State(), dsBrowse);
    form.button_add->show();
    pressKey(&form, Qt::Key_F5);
    EXPECT_EQ(form.adds, 1);
    ASSERT_EQ(form.Query->State(), dsInsert);
    EXPECT_TRUE(form.button_save->isEnabled());

    // The fields are set on the dataset because the window has an edit for ITEM_NAME alone, and
    // ITEM_ID, the primary key, must not be null.
    form.Query->FieldByName("ITEM_ID")->SetAsString("B1");
    form.Query->FieldByName("ITEM_NAME")->SetAsString(u8s("丁"));
    form.Query->FieldByName("STATUS")->SetAsString(u8s("未审核"));
    pressKey(&form, Qt::Key_F8);
    EXPECT_EQ(form.saves, 1);
    EXPECT_EQ(form.Query->State(), dsBrowse);
    EXPECT_EQ(db.value("SELECT ITEM_NAME FROM QX_ITEM_TABLE WHERE ITEM_ID = 'B1'").toString(),
              u8s("丁"));
    EXPECT_FALSE(form.Adding && form.Checking);
}

TEST_F(BaseFormsTest, ClosingRefusedWhileTheQueryIsEdited)
{
    grantAll(u8s("是"));
    MessageResponder boxes;
    // A closed window frees itself, so it is made with new; the QPointer turns null when that
    // happens.
    QPointer<ItemForm> form = new ItemForm;
    showActive(form);
    form->button_add->click();
    ASSERT_EQ(form->Query->State(), dsInsert);
    pressKey(form, Qt::Key_F12);
    // Runs the event loop so that a window wrongly closed would be gone before the check.
    testhelpers::processEvents();
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(boxes.last().text, u8s("必须先保存或取消新增的数据或修改后的数据"));
    EXPECT_FALSE(form->Closed);

    form->button_cancel->click();
    form->button_close->click();
    testhelpers::processEvents();
    EXPECT_TRUE(form.isNull()); // closed windows are freed
    // Still the three starting rows: the cancelled insert left nothing behind.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_ITEM_TABLE").toInt(), 3);
}

TEST_F(BaseFormsTest, CommandsOnAClosedQueryDoNothing)
{
    grantAll(u8s("是"));
    MessageResponder boxes;
    ItemForm form;
    showActive(&form);
    form.Query->CloseData();
    // OnClick is called directly because click() does nothing on a disabled button, and the
    // handlers themselves must cope with a closed query.
    for (TQXToolButton *b : {form.button_add, form.button_edit, form.button_delete,
                             form.button_save, form.button_cancel})
        b->OnClick(&form);
    EXPECT_EQ(form.Query->State(), dsInactive);
    EXPECT_FALSE(form.Adding || form.Editing);
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(BaseFormsTest, NavigationTellsAtTheEnds)
{
    grantAll(u8s("是"));
    MessageResponder boxes;
    ItemForm form;
    showActive(&form);
    form.button_First->OnClick(&form);
    // The query is already on the first row, so going back keeps record 1, counted from 1, and
    // tells the user.
    form.button_Prior->OnClick(&form);
    EXPECT_EQ(boxes.last().text, u8s("已到第一个纪录"));
    EXPECT_EQ(form.Query->RecNo(), 1);
    form.button_next->OnClick(&form);
    boxes.clear();
    form.button_Prior->OnClick(&form); // second to first: no message
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(form.Query->RecNo(), 1);
    form.button_Last->OnClick(&form);
    // From the last row, number 3, there is no next one: the message appears and the record stays
    // 3.
    form.button_next->OnClick(&form);
    EXPECT_EQ(boxes.last().text, u8s("已到最后一个纪录"));
    EXPECT_EQ(form.Query->RecNo(), 3);

    db.exec("DELETE FROM QX_ITEM_TABLE");
    // The rows were deleted past the open query, so it is closed and opened again to see the empty
    // table.
    form.Query->CloseData();
    form.Query->OpenData();
    boxes.clear();
    form.button_First->OnClick(&form);
    form.button_next->OnClick(&form);
    // One message for each of the two commands, and not the text about the first or last record.
    EXPECT_EQ(boxes.texts(), QStringList({u8s("没有数据记录"), u8s("没有数据记录")}));
}

TEST_F(BaseFormsTest, MenuLockHeldWhileAnyWindowOfTheKindLives)
{
    grantAll(u8s("是"));
    MessageResponder boxes;
    QMenuBar menu;
    QMenu *top = menu.addMenu(QStringLiteral("top"));
    QAction *item = top->addAction(QStringLiteral("item"));
    ui::setTag(item, 100);
    auto *first = new ItemForm;
    auto *second = new ItemForm;
    // Both windows get the same menu before they are shown, since showing the first one already
    // disables the item.
    first->LockMenu = second->LockMenu = &menu;
    showActive(first);
    EXPECT_FALSE(item->isEnabled());
    showActive(second);
    first->close();
    testhelpers::processEvents();
    // The first window is gone but the second still holds the lock, so the item stays disabled.
    EXPECT_FALSE(item->isEnabled());
    delete second; // freed without a close: the lock goes all the same
    EXPECT_TRUE(item->isEnabled());
    // The count is shared by the windows, so a lock left behind here would reach into later tests.
    EXPECT_EQ(MainMenuLockCount, 0);
}

// ---- summary window ---------------------------------------------------------------------------

namespace {

class SumForm : public TQXAnalyzeForm
{
public:
    int analyzes = 0;
    SumForm()
    {
        ComposeName = kGroup;
        ProgramName = kProgram;
        // Takes the place of the button's handler and also checks that the sender passed on is the
        // window, not the button.
        button_analyze->OnClick = [this](QObject *sender) {
            EXPECT_EQ(sender, this);
            ++analyzes;
        };
    }
};

} // namespace

TEST_F(BaseFormsTest, SummaryWindowStatisticsByTheAddRightPrintByThePrintRight)
{
    const QString y = u8s("是"), n = u8s("否");
    grant(2, 3, {y, n, n, y, n, n, n});
    MessageResponder boxes;
    SumForm form;
    showActive(&form);
    EXPECT_TRUE(form.button_analyze->isEnabled());
    EXPECT_FALSE(form.button_print->isEnabled());
    // The data source carries the print right too, so it has to agree with the print button.
    EXPECT_FALSE(form.DS->RightPrint);
    EXPECT_FALSE(form.Button_New->isVisibleTo(&form));
    pressKey(&form, Qt::Key_F5);
    EXPECT_EQ(form.analyzes, 1);
    form.button_analyze->hide(); // a hidden button's key does nothing
    pressKey(&form, Qt::Key_F5);
    EXPECT_EQ(form.analyzes, 1);

    // Replaces the rights row; a second window is built to take up the new rights, as the first
    // one was shown under the old ones.
    grant(2, 3, {n, n, n, y, y, n, n});
    SumForm printing;
    showActive(&printing);
    EXPECT_FALSE(printing.button_analyze->isEnabled());
    EXPECT_TRUE(printing.button_print->isEnabled());
    // The key reaches the new window, but its statistics button is disabled, so the handler is not
    // run.
    pressKey(&printing, Qt::Key_F5);
    EXPECT_EQ(printing.analyzes, 0);
}

TEST_F(BaseFormsTest, SummaryWindowNavigatesSilentlyWhenEmpty)
{
    grantAll(u8s("是"));
    MessageResponder boxes;
    SumForm form;
    // The condition matches no row, which gives an open but empty query.
    form.Query->SQL().SetText("SELECT * FROM QX_ITEM_TABLE WHERE ITEM_ID = 'none'");
    showActive(&form);
    // Opened here because SumForm, unlike ItemForm, does not open its query when shown.
    form.Query->OpenData();
    form.button_First->OnClick(&form);
    form.button_next->OnClick(&form);
    // The list window reports an empty table for these two commands; the summary window stays
    // silent.
    EXPECT_EQ(boxes.count(), 0);
}

// ---- page control -----------------------------------------------------------------------------

namespace {

// Clicks the tab as a user would. setCurrentIndex() from code is not stopped by the guard, so it
// could not test a refusal.
void clickTab(TQXPageControl &pages, int index)
{
    QTest::mouseClick(pages.tabBar(), Qt::LeftButton, {},
                      pages.tabBar()->tabRect(index).center());
}

} // namespace

TEST_F(FormsTest, PageChangeAwayFromAnEmptyMasterRefused)
{
    TMemoryDataSet master;
    master.AddField(QStringLiteral("ID"), ftString, 10);
    master.CreateDataSet();
    TQXPageControl pages;
    pages.addTab(new QLabel(QStringLiteral("one")), QStringLiteral("one"));
    pages.addTab(new QLabel(QStringLiteral("two")), QStringLiteral("two"));
    int own = 0;
    // Counts calls of the window's own handler, to show when the guard lets a change get that far.
    pages.OnChanging = [&](QObject *, bool &) { ++own; };
    pages.QyMaster = &master;
    // Called once the pages and the master are in place.
    pages.InstallGuard();
    showActive(&pages);

    MessageResponder boxes;
    clickTab(pages, 1);
    EXPECT_EQ(pages.currentIndex(), 0);
    EXPECT_EQ(boxes.last().text, u8s("没有主档数据记录，不能改变页面"));
    // Changed from code, which gets past the guard, to reach the second page while the master is
    // still empty.
    pages.setCurrentIndex(1);
    clickTab(pages, 0); // the way back is allowed, without the window's handler
    EXPECT_EQ(pages.currentIndex(), 0);
    // Neither the refused change nor the way back called the window's handler.
    EXPECT_EQ(own, 0);
    EXPECT_EQ(boxes.count(), 1);

    // With one master record the same click passes the guard and reaches the window's handler, so
    // the count becomes 1.
    master.AppendRecord({QStringLiteral("M1")});
    clickTab(pages, 1);
    EXPECT_EQ(pages.currentIndex(), 1);
    EXPECT_EQ(own, 1);
}

TEST_F(FormsTest, PageChangeRefusedWhileAWatchedSourceEdits)
{
    TMemoryDataSet detail;
    detail.AddField(QStringLiteral("ID"), ftString, 10);
    detail.CreateDataSet();
    TDataSource source;
    source.SetDataSet(&detail);
    TQXPageControl pages;
    pages.addTab(new QLabel(QStringLiteral("one")), QStringLiteral("one"));
    pages.addTab(new QLabel(QStringLiteral("two")), QStringLiteral("two"));
    // One watched source is enough to block the change. No master is set here, and the last click
    // shows that the page can then change without one.
    pages.DataSource3 = &source;
    pages.InstallGuard();
    showActive(&pages);
    MessageResponder boxes;
    // Puts the detail into the insert state, which the guard sees through the data source.
    detail.Append();
    clickTab(pages, 1);
    EXPECT_EQ(pages.currentIndex(), 0);
    EXPECT_EQ(boxes.last().text, u8s("必须先保存或取消新增的数据或修改后的数据"));
    // Ctrl+Tab also switches pages in a Qt tab widget, so the keyboard must be held back like the
    // mouse.
    QTest::keyClick(&pages, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages.currentIndex(), 0);
    detail.Cancel();
    clickTab(pages, 1);
    EXPECT_EQ(pages.currentIndex(), 1);
}

TEST_F(BaseFormsTest, AHandlerThatRaisesReachesTheExceptionHandler)
{
    grantAll(u8s("是"));
    MessageResponder boxes;
    QStringList caught;
    // The handler belongs to the whole application and the new one refers to the local list, so
    // the old one is put back at the end. The checks up to there are EXPECTs, since a failed
    // ASSERT would return before the restore.
    const auto previous = ui::Application::exceptionHandler();
    ui::Application::setExceptionHandler(
        [&](QObject *, const std::exception &e) { caught << base::exceptionMessage(e); });
    {
        QPointer<ItemForm> form = new ItemForm;
        showActive(form);
        form->button_find->OnClick = [](QObject *) { throw EDatabaseError("find failed"); };
        // F10 runs the find button's handler, and its exception ends up in the installed handler
        // instead of leaving the key event.
        pressKey(form, Qt::Key_F10);
        EXPECT_EQ(caught, QStringList{QStringLiteral("find failed")});
        // A close whose handler raises is refused.
        form->QXChild->OnCloseQuery = [](QObject *, bool &) { throw EDatabaseError("no"); };
        EXPECT_FALSE(form->close());
        EXPECT_EQ(caught.size(), 2);
        // Removed so that the next close is not refused again and the window can be freed.
        form->QXChild->OnCloseQuery = nullptr;
        EXPECT_TRUE(form->close());
        testhelpers::processEvents();
        EXPECT_TRUE(form.isNull());
    }
    ui::Application::setExceptionHandler(previous);
}
