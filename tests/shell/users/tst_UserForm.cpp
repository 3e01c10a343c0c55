// The users and rights window driven on the offscreen platform.
#include "shell/users/UserFormUnit.h"

#include "Fun/QXExceptionUnit.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "component/find/FindSimpleDialogUnit.h"
#include "component/dialogs/OwnPrintForm.h"
#include "component/controls/QXEditUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/report/Report.h"
#include "platform/text/Utf8.h"
#include "shell/startup/LogonFormUnit.h"
#include "shell/users/PasswordUnit.h"
#include "shell/forms/QXPageControlUnit.h"
#include "shell/users/UserCleanupUnit.h"
#include "platform/ui/Application.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <span>

using testhelpers::MessageResponder;
using ui::MessageAnswer;

namespace {

// Logged on as the administrator A001; a clerk U02 beside him.
class UserFormTest : public SchemaDbTest
{
protected:
    MessageResponder boxes;
    // Guarded, because the window frees itself when closed; the pointer then turns null and
    // TearDown has nothing left to delete.
    QPointer<TUserForm> form;

    void SetUp() override
    {
        // Runs first, so that it cannot undo the logon values assigned after it.
        InitProgramVariables();
        CurrentUserId = "A001";
        CurrentUserName = u8("管理员");
        IsAdministrator = true;
        addUser("A001", "管理员", "是");
        addUser("U02", "张三", "否");
    }
    void TearDown() override
    {
        delete form.data();
        testhelpers::processEvents();
    }

    // The password goes in as plain text, not as a hash, which is enough here because no test logs
    // on as one of these two users.
    void addUser(const char *id, const char *name, const char *administrator)
    {
        db.exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, "
                "STOP_RIGHT) VALUES (:I, :N, :P, :S, '有效')",
                {{"I", id}, {"N", u8(name)}, {"P", "pw"}, {"S", u8(administrator)}});
    }
    void open()
    {
        form = new TUserForm;
        form->show();
        // A widget gets the keyboard focus only in an active window, so activation is asked for
        // and its events are processed before a test goes on.
        QApplication::setActiveWindow(form);
        form->activateWindow();
        testhelpers::processEvents();
    }
    void typeInto(QLineEdit *edit, const QString &text)
    {
        testhelpers::commitText(edit, text);
    }
    void chooseState(const QString &state)
    {
        TQXDBComboBox *box = form->QXDBComboBox1;
        box->setFocus();
        box->setCurrentIndex(box->findText(state));
        // Qt emits textActivated only for a choice made by the user, not for setCurrentIndex(), so
        // it is sent by hand; otherwise a handler bound to it would not run.
        emit box->textActivated(state); // picked from the list
    }
    // Moves the query's current record, on which the edit and delete buttons act. A failed ASSERT
    // leaves only this helper, not the calling test.
    void goToUser(const char *id)
    {
        ASSERT_TRUE(form->Query->Locate("USE_ID", QString::fromLatin1(id)));
    }
    // Reads the table and not the form's query, so an edit that is still pending does not show.
    // The column name is put into the statement because a placeholder can stand only for a value;
    // the id is bound.
    QString column(const char *column, const char *id)
    {
        return db.value(QStringLiteral("SELECT %1 FROM SYS_USER_TABLE WHERE USE_ID = :I")
                            .arg(QString::fromLatin1(column)),
                        {{"I", id}})
            .toString();
    }
    // The statement has to contain the placeholder :I. How the id is compared is up to the caller:
    // with "USE_ID <> :I" and A001 it counts everyone else.
    qint64 count(const QString &sql, const QString &id)
    {
        return db.value(sql, {{"I", id}}).toLongLong();
    }
};

TEST_F(UserFormTest, ANewUserIsRefusedOnADuplicateIdOrNameAndLogsOnWithTheInitialPassword)
{
    open();
    form->button_add->click();
    ASSERT_EQ(form->Query->State(), dsInsert);
    EXPECT_EQ(form->QXDBComboBox1->currentText(), u8("有效"));
    EXPECT_EQ(form->QXChild->Options, moEnter); // the arrow keys stay in the controls
    struct Case
    {
        const char *id, *name, *message;
    } refused[] = {
        {"a001", "新人", "用户编号重复"},  // typed in lower case, kept in upper case
        {" U02 ", "新人", "用户编号重复"}, // blanks around the id do not make it another
        {"U03", "张三", "用户姓名重复"},
    };
    for (const Case &c : refused) {
        boxes.clear();
        typeInto(form->QXDBEdit1, QString::fromLatin1(c.id));
        typeInto(form->QXDBEdit2, u8(c.name));
        form->button_save->click();
        EXPECT_EQ(boxes.texts(), QStringList{u8(c.message)}) << c.id;
        // A refusal leaves the new record open, so the next round types over the same entry
        // without pressing add again.
        EXPECT_EQ(form->Query->State(), dsInsert);
    }
    // Only the clerk is found beside A001, so none of the three refused entries reached the table.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_USER_TABLE WHERE USE_ID <> :I", "A001"), 1);

    boxes.clear();
    // U03 was refused above because of the name alone; with a free name the same id is accepted,
    // and it is found in upper case below.
    typeInto(form->QXDBEdit1, "u03");
    typeInto(form->QXDBEdit2, u8("李四"));
    form->button_save->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8("新用户的口令是: 864 ")});
    EXPECT_EQ(form->Query->State(), dsBrowse);
    EXPECT_FALSE(form->Adding);
    // moUpDn was taken away while the record was being added and has to come back once it is
    // saved.
    EXPECT_EQ(form->QXChild->Options, moEnter | moUpDn);
    EXPECT_EQ(column("USE_NAME", "U03"), u8("李四"));
    // None of the next four columns was typed: the form itself makes the newcomer an ordinary,
    // valid user and records who created the row and on which working date.
    EXPECT_EQ(column("SYS_USER", "U03"), u8("否"));
    EXPECT_EQ(column("STOP_RIGHT", "U03"), u8("有效"));
    EXPECT_EQ(column("CREATE_NAME", "U03"), u8("管理员"));
    EXPECT_EQ(column("CREATE_DATE", "U03"), CurrentWorkingDate);
    const QString stored = column("USE_PASSWORD", "U03");
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_NE(stored, "864");
    // A new user starts without any rights row; rows appear when boxes are ticked on the rights
    // page.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE WHERE USE_ID = :I", "U03"), 0);

    // The initial password is the setting: changed, the next user gets the new one.
    ASSERT_TRUE(SaveSetting("DefaultUserPassword", "q7 x"));
    boxes.clear();
    form->button_add->click();
    typeInto(form->QXDBEdit1, "U04");
    typeInto(form->QXDBEdit2, u8("王五"));
    form->button_save->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8("新用户的口令是: q7 x ")});
    EXPECT_NE(column("USE_PASSWORD", "U04"), stored); // a salt of its own

    // Both log on through the logon dialog's own check.
    for (auto [name, password, id] : {std::tuple{"李四", "864", "U03"},
                                      std::tuple{"王五", "q7 x", "U04"}}) {
        // Accepting a logon overwrites CurrentUserId and IsAdministrator, so from here on the test
        // no longer runs as A001; these checks therefore come last.
        TLogonForm logon;
        logon.UserIDBox->setEditText(u8(name));
        logon.PasswordEdit->setText(QString::fromLatin1(password));
        // The dialog is never executed modally: click() runs its check directly, and the result
        // can be read as soon as it returns.
        logon.ButtonOK->click();
        EXPECT_EQ(logon.result(), QDialog::Accepted) << id;
        EXPECT_EQ(CurrentUserId, QString::fromLatin1(id));
        EXPECT_FALSE(IsAdministrator);
    }
}

TEST_F(UserFormTest, TheAdministratorIsNeitherDisabledNorDeleted)
{
    open();
    goToUser("A001");
    form->button_edit->click();
    ASSERT_EQ(form->Query->State(), dsEdit);
    EXPECT_TRUE(form->QXDBEdit1->ReadOnly()); // a user id is never changed
    chooseState(u8("停用"));
    typeInto(form->QXDBEdit3, u8("备注一"));
    form->button_save->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8("该用户是系统管理员,不能被停用")});
    // Unlike a duplicate id, this refusal does not hold the record open: the state goes back to 有效
    // and the save is carried through.
    EXPECT_EQ(form->Query->State(), dsBrowse);
    EXPECT_EQ(column("STOP_RIGHT", "A001"), u8("有效"));
    EXPECT_EQ(column("NOTE", "A001"), u8("备注一")); // the rest of the edit is saved
    EXPECT_EQ(column("EDIT_NAME", "A001"), u8("管理员"));
    testhelpers::grabToPng(form, "user_form_list");

    boxes.clear();
    // The refusal comes in place of the confirmation question, so no answer has to be prepared for
    // a box.
    form->button_delete->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8("该用户是系统管理员，不能被删除")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_USER_TABLE WHERE USE_ID = :I", "A001"), 1);

    // A clerk can be disabled; the state is picked from the list, never typed.
    boxes.clear();
    goToUser("U02");
    form->button_edit->click();
    form->QXDBComboBox1->setFocus();
    // The keys are sent to the line edit inside the combo box, where typed text would land; the
    // state shown must not change.
    QTest::keyClicks(form->QXDBComboBox1->lineEdit(), " x");
    EXPECT_EQ(form->QXDBComboBox1->currentText(), u8("有效"));
    chooseState(u8("停用"));
    form->button_save->click();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(column("STOP_RIGHT", "U02"), u8("停用"));
}

// Layout tables of sales, stock, in/out and register windows: the first two are cleaned when
// the users window closes, the other three are not.
const char *const kCleanedTables[] = {"SYS_CLIENT_DBGRID_TABLE", "SYS_SELL_TYPE_SUM_TABLE"};
const char *const kKeptTables[] = {"SYS_ENDPRODUCT_COST_MONTH_TABLE", "SYS_INTO_OUT_MASTER_TABLE",
                                   "SYS_SHOW_INTO_OUT_TABLE"};

// Gives both users rights and layout rows, so that a delete reaching too far shows in the counts
// of A001, and one that stops short in those of the clerk.
class UserDeletionTest : public UserFormTest
{
protected:
    void SetUp() override
    {
        UserFormTest::SetUp();
        // Three rights rows for the clerk against one for A001, so the two totals cannot be
        // mistaken for each other.
        for (int program : {1, 2, 3})
            db.execValues("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, "
                          "BROWSE_RIGHT) VALUES (?, 1, ?, '是')",
                          {"U02", program});
        db.exec("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID) VALUES ('A001', 1, 1)");
        // The arrays differ in length, so each is wrapped in a span to share one loop. Each user
        // ends up with one row in each of the five tables.
        for (std::span<const char *const> tables : {std::span<const char *const>(kCleanedTables),
                                                     std::span<const char *const>(kKeptTables)})
            for (const char *table : tables)
                for (const char *user : {"U02", "A001"})
                    db.execValues(QStringLiteral("INSERT INTO %1 (USE_ID, FORM_NAME, DBGRID_NAME, "
                                                 "FIELD_NAME, FIELD_WIDTH) VALUES (?, 'F', 'G', 'X', 9)")
                                      .arg(QString::fromLatin1(table)),
                                  {QString::fromLatin1(user)});
    }
    // With one row for each user and table, the sum equals the number of listed tables that still
    // hold the user: 2 for an untouched kCleanedTables, 3 for an untouched kKeptTables.
    qint64 layoutRows(std::span<const char *const> tables, const QString &user)
    {
        qint64 n = 0;
        for (const char *table : tables)
            n += count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE USE_ID = :I")
                           .arg(QString::fromLatin1(table)),
                       user);
        return n;
    }
    qint64 rights(const QString &user)
    {
        return count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE WHERE USE_ID = :I", user);
    }
};

// The user row and his rights rows go at once; his layout rows of the listed tables go when
// the window closes, those of the other layout tables stay.
TEST_F(UserDeletionTest, ADeletedUserLosesHisRightsAtOnceAndHisLayoutsWhenTheWindowCloses)
{
    open();
    goToUser("U02");
    // Set before the click, because the question is asked and answered while click() is still
    // running.
    boxes.answer(MessageAnswer::No);
    form->button_delete->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8("请确认是否删除 ?")});
    EXPECT_EQ(column("USE_NAME", "U02"), u8("张三"));
    EXPECT_EQ(rights("U02"), 3);

    boxes.clear();
    boxes.answer(MessageAnswer::Yes);
    form->button_delete->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_USER_TABLE WHERE USE_ID = :I", "U02"), 0);
    EXPECT_EQ(rights("U02"), 0);
    EXPECT_EQ(rights("A001"), 1);
    // The list has to follow the delete by itself: two users less one, without the test reopening
    // the query.
    EXPECT_EQ(form->Query->RecordCount(), 1);
    EXPECT_EQ(layoutRows(kCleanedTables, "U02"), 2); // not yet

    form->close();
    // The window is freed in the event loop and not inside close(), so the events must run before
    // the pointer is tested.
    testhelpers::processEvents();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(layoutRows(kCleanedTables, "U02"), 0);
    EXPECT_EQ(layoutRows(kKeptTables, "U02"), 3);
    // A001 still has a user row, so his layouts stay even in the tables that are cleaned.
    EXPECT_EQ(layoutRows(kCleanedTables, "A001"), 2);
    EXPECT_EQ(layoutRows(kKeptTables, "A001"), 3);
}

TEST_F(UserDeletionTest, AFailingRightsDeleteKeepsTheUserAndHisRights)
{
    // Makes the delete of the rights rows fail. The user row has to survive with them, since the
    // two must go together or not at all.
    db.execScript("CREATE TRIGGER keep_rights BEFORE DELETE ON SYS_RIGHT_TABLE "
                  "BEGIN SELECT RAISE(ABORT, 'kept'); END");
    open();
    goToUser("U02");
    boxes.answer(MessageAnswer::Yes);
    form->button_delete->click();
    EXPECT_EQ(column("USE_NAME", "U02"), u8("张三"));
    EXPECT_EQ(rights("U02"), 3);
    // The list still holds both users and stands on the clerk, so the failed delete has not moved
    // it.
    EXPECT_EQ(form->Query->RecordCount(), 2);
    EXPECT_EQ(form->Query->FieldByName("USE_ID")->AsString(), "U02");
}

// The closing clean-up walks the tables in their order, each by its own statement: a table
// that refuses is passed over without a message and the others are still cleaned.
TEST_F(UserDeletionTest, ClosingTheWindowPassesOverATableThatRefuses)
{
    // The clerk is removed by SQL before the window opens, so the clean-up cannot rely on
    // deletions made in the window; it has to find the layout rows whose user no longer exists.
    db.exec("DELETE FROM SYS_USER_TABLE WHERE USE_ID = 'U02'");
    db.execScript("CREATE TRIGGER keep_layout BEFORE DELETE ON SYS_CLIENT_DBGRID_TABLE "
                  "BEGIN SELECT RAISE(ABORT, 'kept'); END");
    const QStringList &tables = UserWindowLayoutTables();
    // A table added to the list or dropped from it changes this count; the two ends below pin
    // where the walk starts and stops.
    EXPECT_EQ(tables.size(), 55);
    EXPECT_EQ(tables.front(), "SYS_SELECT_ENDPRODUCT_PICTURE_TABLE");
    EXPECT_EQ(tables.back(), "SYS_SELECT_PROVIDER_TRUCK_TABLE");
    for (const char *kept : kKeptTables)
        EXPECT_FALSE(tables.contains(QString::fromLatin1(kept))) << kept;
    open();
    form->close();
    testhelpers::processEvents();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(boxes.count(), 0);
    // The refusing table keeps its row while the other one is emptied, so one abort neither stops
    // the walk nor undoes another table's delete.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_CLIENT_DBGRID_TABLE WHERE USE_ID = :I", "U02"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_SELL_TYPE_SUM_TABLE WHERE USE_ID = :I", "U02"), 0);
    EXPECT_EQ(layoutRows(kKeptTables, "U02"), 3);
}

// ---- rights page --------------------------------------------------------------------------

class RightsPageTest : public UserFormTest
{
protected:
    void SetUp() override
    {
        UserFormTest::SetUp();
        // Printing means nothing for the third sales program.
        db.exec("UPDATE SYS_PROGRAM_TABLE SET PRINT_RIGHT = '否' WHERE COMPOSE_ID = 1 "
                "AND PROGRAM_ID = 3");
        // Opened after the update above, so the form cannot have read the earlier print setting of
        // that program.
        open();
        // Page 1 holds the rights, page 0 the user list.
        form->PageControl1->setCurrentIndex(1);
        testhelpers::processEvents();
    }
    // Insists on exactly one item with that text and sends a real mouse click to its middle, so
    // the list's own click handling runs and not just a change of row.
    void click(QListWidget *list, const QString &text)
    {
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.front()).center());
    }
    void chooseGroup(const QString &name)
    {
        const int i = form->QXDBComboBoxCompose->findText(name);
        ASSERT_GE(i, 0);
        form->QXDBComboBoxCompose->setCurrentIndex(i);
        // As in chooseState(), Qt sends this signal only for a user's choice, so setting the index
        // alone would not reach the form.
        emit form->QXDBComboBoxCompose->activated(i); // the choice from the drop-down list
    }
    // Tells an absent row from one whose fields are empty, which column() cannot do.
    qint64 rows(int program)
    {
        return db.value("SELECT COUNT(*) FROM SYS_RIGHT_TABLE WHERE USE_ID = 'U02' AND "
                        "COMPOSE_ID = 1 AND PROGRAM_ID = :P",
                        {{"P", program}})
            .toLongLong();
    }
    // Hides the inherited column(): here the second argument is a program number, and the row read
    // is that of U02 in group 1. An absent row and a null field both come back as empty text.
    QString column(const char *name, int program)
    {
        return db.value(QStringLiteral("SELECT %1 FROM SYS_RIGHT_TABLE WHERE USE_ID = 'U02' "
                                       "AND COMPOSE_ID = 1 AND PROGRAM_ID = :P")
                            .arg(QString::fromLatin1(name)),
                        {{"P", program}})
            .toString();
    }
    // The group has to be chosen before the program, because that choice decides which programs
    // the list offers.
    void select(const char *program)
    {
        click(form->QXDBListBoxUser, u8("张三"));
        chooseGroup(u8("产品销售管理"));
        click(form->QXDBListBoxProgram, u8(program));
    }
};

TEST_F(RightsPageTest, TheRightsPageHasNoToolBarCommandsAndNeedsUserAndProgram)
{
    for (QWidget *b : {form->button_add, form->button_edit, form->button_delete, form->button_find,
                       form->button_print})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    click(form->QXDBListBoxUser, u8("张三"));
    EXPECT_FALSE(form->RightsPanel->isEnabled());
    chooseGroup(u8("产品销售管理"));
    EXPECT_EQ(form->QXDBListBoxProgram->count(), 12);
    // A user and a group are not enough; the boxes are released only by the click on a program
    // that follows.
    EXPECT_FALSE(form->RightsPanel->isEnabled());
    click(form->QXDBListBoxProgram, u8("产品销售单据管理"));
    EXPECT_TRUE(form->RightsPanel->isEnabled());
    EXPECT_TRUE(form->RightsShown());
    // The clicked captions have been turned into keys: the clerk's id, group 1 and program 3, the
    // one whose printing SetUp switched off.
    EXPECT_EQ(form->UserId, "U02");
    EXPECT_EQ(form->GroupId, "1");
    EXPECT_EQ(form->ProgramId, "3");
    EXPECT_FALSE(form->CB3->isEnabled()); // printing means nothing here
    EXPECT_EQ(boxes.count(), 0);
    testhelpers::grabToPng(form, "user_form_rights");

    form->PageControl1->setCurrentIndex(0);
    for (QWidget *b : {form->button_add, form->button_edit, form->button_delete, form->button_find,
                       form->button_print})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // Save is the one button that stays disabled, with no record being added or edited.
    EXPECT_FALSE(form->button_save->isEnabled());
}

TEST_F(RightsPageTest, BrowseStaysWhileAddIsGrantedAndEachTickIsWrittenAtOnce)
{
    select("产品销售收款管理");
    ASSERT_TRUE(form->RightsShown());
    // Showing the boxes writes nothing; the row comes into being with the first tick.
    EXPECT_EQ(rows(4), 0);

    form->CB1->click(); // add: browse comes with it
    EXPECT_TRUE(form->CB2->isChecked());
    EXPECT_EQ(column("ADD_RIGHT", 4), u8("是"));
    EXPECT_EQ(column("BROWSE_RIGHT", 4), u8("是"));

    // The click itself turns the box off, so the form has to put the tick back and leave 是 in the
    // table.
    form->CB2->click(); // unticking browse while add is ticked keeps it
    EXPECT_TRUE(form->CB2->isChecked());
    EXPECT_EQ(column("BROWSE_RIGHT", 4), u8("是"));

    // The order counts: browse can be taken away only after add is gone.
    form->CB1->click();
    form->CB2->click(); // nothing needs browse now
    EXPECT_FALSE(form->CB2->isChecked());
    // Taking a right away writes 否 into the existing row; the row is not deleted.
    EXPECT_EQ(column("ADD_RIGHT", 4), u8("否"));
    EXPECT_EQ(column("BROWSE_RIGHT", 4), u8("否"));

    form->CB6->click(); // manage: its own right only
    // Captions and columns do not match by name: the manage box is stored in EDIT_RIGHT, while the
    // box captioned 编辑 is stored in ADD_RIGHT.
    EXPECT_EQ(column("EDIT_RIGHT", 4), u8("是"));
    EXPECT_FALSE(form->CB2->isChecked());

    // Shown again for another user and back: the boxes are read from the table.
    click(form->QXDBListBoxUser, u8("管理员"));
    // A001 has no row for this program, so his boxes must come up empty; the clerk's tick may not
    // linger.
    EXPECT_FALSE(form->CB6->isChecked());
    click(form->QXDBListBoxUser, u8("张三"));
    EXPECT_TRUE(form->CB6->isChecked());
    EXPECT_FALSE(form->CB1->isChecked());
    EXPECT_EQ(boxes.count(), 0);
}

// Six boxes: add (which also governs edit and delete), browse, print, approve, money and
// manage; the delete column is written by enrolment only.
TEST_F(RightsPageTest, TheRightsBoxHoldsSixBoxes)
{
    select("产品销售单据管理");
    ASSERT_TRUE(form->RightsShown());
    QStringList captions;
    // Direct children come back in the order of the child list, so the comparison fixes the
    // sequence of the boxes as well as their captions, leading blank included.
    for (QCheckBox *b : form->RightsBox->findChildren<QCheckBox *>())
        captions << b->text();
    EXPECT_EQ(captions, (QStringList{u8(" 编辑"), u8(" 浏览"), u8(" 打印"), u8(" 审核"),
                                     u8(" 金额"), u8(" 管理")}));
}

// A right the engine refuses to store reaches the exception handler: the box keeps its new
// tick, and browse is neither ticked nor written as if the add right were stored.
TEST_F(RightsPageTest, ARightThatIsNotStoredIsReportedAndNotShownAsDone)
{
    // Needed before the click: this handler turns the database exception into the message that
    // boxes records.
    InstallAppExceptionHandler();
    select("产品销售收款管理");
    ASSERT_TRUE(form->RightsShown());
    db.execScript("CREATE TRIGGER refuse_rights BEFORE INSERT ON SYS_RIGHT_TABLE "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    form->CB1->click();
    // The handler applies to the whole program, so it is removed before the assertions; a failing
    // ASSERT returns at once and would leave it in place for later tests.
    ui::Application::setExceptionHandler({});
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(boxes.texts().front(), u8("数据库操作错误"));
    EXPECT_TRUE(form->CB1->isChecked());
    // The exception leaves the click handler before the step that ticks and stores browse, so that
    // box keeps its old state.
    EXPECT_FALSE(form->CB2->isChecked());
    EXPECT_EQ(rows(4), 0);
}

TEST_F(RightsPageTest, SelectAllAndInvertWriteEveryEnabledBox)
{
    select("产品销售单据管理");
    form->Button_All->click();
    for (QCheckBox *b : {form->CB1, form->CB2, form->CB4, form->CB5, form->CB6})
        EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
    // Select all passes over a box that is disabled, as printing is for this program.
    EXPECT_FALSE(form->CB3->isChecked());
    // Five enabled boxes stand for five columns: CB1 for ADD_RIGHT, CB6 for EDIT_RIGHT, CB2 for
    // BROWSE_RIGHT, CB4 for VERIFY_RIGHT and CB5 for CURRENCY_RIGHT.
    for (const char *right : {"ADD_RIGHT", "EDIT_RIGHT", "BROWSE_RIGHT", "VERIFY_RIGHT",
                              "CURRENCY_RIGHT"})
        EXPECT_EQ(column(right, 3), u8("是")) << right;
    // Printing is not offered and was never ticked; the delete column is not the window's.
    EXPECT_EQ(column("PRINT_RIGHT", 3), "");
    // The mixed-case spelling reaches the column all the same, because SQL ignores case in plain
    // identifiers.
    EXPECT_EQ(column("DElETE_RIGHT", 3), "");

    // Browse has to end up off although add was ticked at the start: the rule that add keeps
    // browse must not put it back halfway through the inversion.
    form->Button_Invert->click();
    for (QCheckBox *b : {form->CB1, form->CB2, form->CB3, form->CB4, form->CB5, form->CB6})
        EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
    for (const char *right : {"ADD_RIGHT", "EDIT_RIGHT", "BROWSE_RIGHT", "VERIFY_RIGHT",
                              "CURRENCY_RIGHT"})
        EXPECT_EQ(column(right, 3), u8("否")) << right;

    // Inverted once more from a partial set: approve alone still brings browse.
    form->CB5->click();
    // CB5 goes from on to off and CB4 from off to on. Browse must be on at the end, whether the
    // inversion ticks it or a right that needs it does.
    form->Button_Invert->click();
    EXPECT_TRUE(form->CB4->isChecked());
    EXPECT_TRUE(form->CB2->isChecked());
    EXPECT_FALSE(form->CB5->isChecked());
    EXPECT_EQ(column("VERIFY_RIGHT", 3), u8("是"));
    EXPECT_EQ(column("BROWSE_RIGHT", 3), u8("是"));
    EXPECT_EQ(column("CURRENCY_RIGHT", 3), u8("否"));
}

// The list page moves to another user, or deletes the marked one: back on the rights page the
// list marks the current user and the boxes are that user's, never those of another.
TEST_F(RightsPageTest, TheBoxesStandForTheUserTheListMarksAfterTheListPage)
{
    // Only A001 has the money right for program 2, so a ticked CB5 later proves whose row is being
    // shown.
    db.exec("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, CURRENCY_RIGHT) "
            "VALUES ('A001', 1, 2, '是')");
    select("产品销售单据管理");
    ASSERT_EQ(form->UserId, "U02");
    form->PageControl1->setCurrentIndex(0);
    // Moves only the record on the list page; the marked item and UserId have to catch up when the
    // rights page is shown again.
    goToUser("A001");
    form->PageControl1->setCurrentIndex(1);
    // Nothing may be marked after the change of page, so the item is checked before it is
    // dereferenced.
    ASSERT_NE(form->QXDBListBoxUser->currentItem(), nullptr);
    EXPECT_EQ(form->QXDBListBoxUser->currentItem()->text(), u8("管理员"));
    EXPECT_EQ(form->UserId, "A001");
    click(form->QXDBListBoxProgram, u8("产品销售报价管理"));
    EXPECT_EQ(form->UserId, "A001");
    EXPECT_EQ(form->QXDBListBoxUser->currentItem()->text(), u8("管理员"));
    EXPECT_TRUE(form->CB5->isChecked()); // A001's own row
    // If the form still held U02 behind the mark, this tick would create a row for the clerk on
    // program 2.
    form->CB6->click();
    EXPECT_EQ(rows(2), 0); // nothing written for U02

    // The marked user is deleted: his rights are not written again afterwards.
    click(form->QXDBListBoxUser, u8("张三"));
    ASSERT_EQ(form->UserId, "U02");
    form->PageControl1->setCurrentIndex(0);
    boxes.answer(MessageAnswer::Yes);
    // No goToUser() came before this: the click on the rights page's list has already moved the
    // query to the clerk, and delete acts on that record.
    form->button_delete->click();
    ASSERT_EQ(count("SELECT COUNT(*) FROM SYS_USER_TABLE WHERE USE_ID = :I", "U02"), 0);
    form->PageControl1->setCurrentIndex(1);
    EXPECT_NE(form->UserId, "U02");
    // click() does nothing on a disabled box, and otherwise the ticks go to whichever user is
    // current now; in both cases no row may appear for the deleted id.
    for (QCheckBox *b : {form->CB1, form->CB5})
        b->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE WHERE USE_ID = :I", "U02"), 0);
}

// ---- find and print -----------------------------------------------------------------------

TEST_F(UserFormTest, FindShowsTheMatchingUsersAndAllDataBringsEveryoneBack)
{
    open();
    // Arranged before the click, because a modal dialog keeps button_find->click() from returning
    // until it is closed.
    testhelpers::whenModalShown([this](QDialog *) {
        TQXFindSimpleForm *f = form->FindSimpleFormDialog1->Form();
        f->ComboBox1->setCurrentIndex(f->ComboBox1->findText(u8("用户姓名")));
        f->ComboBox2->setCurrentIndex(f->ComboBox2->findText(u8("等于")));
        // The quotes belong to the value that is looked for. No user bears that whole text as a
        // name, so the count is 0; read as SQL, the condition after OR would be true for both
        // rows.
        f->TextEdit->setText(u8("张三' OR '1'='1"));
        testhelpers::clickButton(f, u8("确认"));
    });
    form->button_find->click();
    EXPECT_EQ(form->Query->RecordCount(), 0);

    testhelpers::whenModalShown([this](QDialog *) {
        TQXFindSimpleForm *f = form->FindSimpleFormDialog1->Form();
        // Only the text is entered again; the field and the condition are still those chosen in
        // the first round, since the form uses one dialog throughout.
        f->TextEdit->setText(u8("张三"));
        testhelpers::clickButton(f, u8("确认"));
    });
    form->button_find->click();
    ASSERT_EQ(form->Query->RecordCount(), 1);
    EXPECT_EQ(form->Query->FieldByName("USE_ID")->AsString(), "U02");

    testhelpers::whenModalShown([this](QDialog *) {
        testhelpers::clickButton(form->FindSimpleFormDialog1->Form(), u8("全部数据"));
    });
    form->button_find->click();
    EXPECT_EQ(form->Query->RecordCount(), 2);
    EXPECT_EQ(form->Query->FieldByName("USE_ID")->AsString(), "A001"); // ordered by id
}

TEST_F(UserFormTest, PrintPreviewsTheUserListAndExportsItsColumns)
{
    open();
    form->button_print->click();
    TPrevForm *preview = form->Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(preview->Button_Excel->isVisibleTo(preview));
    ASSERT_NE(preview->Report, nullptr);
    const QList<report::ReportPage> &pages = preview->Report->pages();
    ASSERT_EQ(pages.size(), 1);
    const QStringList texts = pages.front().texts();
    // contains() compares whole entries of the list, so each of these has to be a text item of its
    // own on the page and not part of a longer one.
    for (const char *shown : {"用户列表", "用户编号", "注册日期", "管理员", "张三", "共:", "打印日期:"})
        EXPECT_TRUE(texts.contains(u8(shown))) << shown;
    QStringList exported;
    for (const TExcelFieldName &f : preview->ExcelFields)
        exported << f.FieldName;
    // The comparison is exact, order included, so a further column, such as the password, would
    // fail it.
    EXPECT_EQ(exported, (QStringList{"USE_ID", "USE_NAME", "STOP_RIGHT", "NOTE", "CREATE_DATE"}));
    EXPECT_EQ(preview->QXExcel->ReportName, u8("用户列表"));
}

TEST_F(UserFormTest, AdministratorRowsAreDrawnOnTheirOwnBackground)
{
    open();
    TField *name = form->Query->FieldByName("USE_NAME");
    for (int row = 0; row < 2; ++row) {
        // New attributes for each row, so a brush set for the first row cannot carry over to the
        // second.
        TCellAttr canvas;
        // The handler is called directly, without painting, and gets the row as a number; the test
        // does not move the current record, so the handler must judge the row it is given.
        form->DBGrid1->OnApplyCellAttr(form->DBGrid1, name, canvas, TGridDrawState{row});
        const bool administrator = form->Query->RowText(row, form->Query->FieldByName("SYS_USER"),
                                                        false) == u8("是");
        // An invalid colour means that the handler left the brush alone, as it has to for ordinary
        // users.
        EXPECT_EQ(canvas.Brush.isValid(), administrator) << row;
        if (administrator) {
            EXPECT_EQ(canvas.Brush, QColor(0xC8, 0xFF, 0xD6));
        }
    }
}

} // namespace
