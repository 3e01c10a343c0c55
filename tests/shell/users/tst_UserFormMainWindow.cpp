// The main window opens the users window through the program-window registry.
#include "shell/main/MainTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "component/controls/QXEditUnit.h"
#include "shell/users/PasswordChangeFormUnit.h"
#include "shell/users/PasswordUnit.h"
#include "shell/users/UserFormUnit.h"

namespace {

// Serves as the lookup key for MenuItem() and as the title expected of the opened window, so the
// menu caption and the window title have to stay equal.
const QString kUsers = QStringLiteral("用户管理");

// The same main window is asked twice, with only IsAdministrator changed in between. This shows
// that the right is tested when the item is triggered, and that the row's SYS_USER value of '是'
// does not open the window by itself.
TEST_F(MainFormTest, TheUsersWindowOpensForAnAdministratorOnly)
{
    InstallProgramWindows();
    db.exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT) VALUES "
            "('U01', '管理员', '是', '有效')");
    auto form = makeForm();
    testhelpers::showSized(form.get(), 1024, 768);
    // The item is enabled even for a user who will be turned away; the refusal comes as a message
    // after the click.
    ASSERT_TRUE(form->MenuItem(kUsers)->isEnabled());

    form->MenuItem(kUsers)->trigger();
    EXPECT_EQ(responder.texts(), QStringList{QStringLiteral("您没有在程序\"人员管理\"中的权限")});
    EXPECT_EQ(form->findChild<TUserForm *>(), nullptr);

    // Messages accumulate in the responder, so without this the refusal above would still be
    // counted in the zero check below.
    responder.clear();
    IsAdministrator = true;
    form->MenuItem(kUsers)->trigger();
    // A QPointer turns null when the window is destroyed, which the check after close() relies on;
    // a raw pointer would dangle there.
    QPointer<TUserForm> users = form->findChild<TUserForm *>();
    ASSERT_TRUE(users);
    EXPECT_TRUE(users->isVisible());
    EXPECT_EQ(users->windowTitle(), kUsers);
    EXPECT_EQ(form->QXMain->Count(), 1);
    EXPECT_EQ(users->Query->RecordCount(), 1);
    EXPECT_EQ(responder.count(), 0) << responder.texts().join("|").toStdString();

    users->close();
    // Lets destruction queued by the close finish before the pointer and the window count are
    // looked at.
    testhelpers::processEvents();
    EXPECT_TRUE(users.isNull());
    EXPECT_EQ(form->QXMain->Count(), 0);
    EXPECT_TRUE(form->close());
}

// A password the database refuses to store is told as such: the window stays open with the
// focus on the new password, and the old password still logs on.
TEST_F(MainFormTest, APasswordTheDatabaseRefusesIsToldAndTheOldOneStays)
{
    InstallProgramWindows();
    // Stores a hash, not the plain text, because the change window has to accept "old1" as the
    // current password before it attempts the update.
    db.exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT, USE_PASSWORD) "
            "VALUES ('U01', '张三', '否', '有效', :P)",
            {{"P", HashPassword("old1")}});
    // Queries the table at each call, so the comparisons see what is really stored and not a copy
    // held by the window.
    auto stored = [this] {
        return db.value("SELECT USE_PASSWORD FROM SYS_USER_TABLE WHERE USE_ID = 'U01'").toString();
    };
    const QString before = stored();
    auto form = makeForm();
    testhelpers::showSized(form.get(), 1024, 768);
    form->MenuItem(QStringLiteral("用户口令修改"))->trigger();
    testhelpers::processEvents();
    QPointer<TPasswordChangeForm> change = form->findChild<TPasswordChangeForm *>();
    ASSERT_TRUE(change);
    ASSERT_TRUE(change->isVisible());
    // QXEdit3 takes the current password; QXEdit1 and QXEdit2 take the new one twice and must
    // agree for the update to be reached.
    change->QXEdit3->setText("old1");
    change->QXEdit1->setText("new2");
    change->QXEdit2->setText("new2");

    // The trigger fires before an update of any row of the table, and RAISE(ABORT) undoes the
    // statement, so the stored hash stays as it was while the window gets a database error.
    db.exec("CREATE TRIGGER REFUSE_PASSWORD BEFORE UPDATE ON SYS_USER_TABLE BEGIN "
            "SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_TRUE(testhelpers::clickButton(change, "确定"));
    testhelpers::processEvents();
    EXPECT_EQ(responder.texts(), QStringList{QStringLiteral("口令改变过程发生错误")});
    // Stops here if the window has closed itself, since the next lines dereference it.
    ASSERT_TRUE(change);
    EXPECT_TRUE(change->isVisible());
    EXPECT_EQ(change->focusWidget(), change->QXEdit1);
    EXPECT_EQ(stored(), before);
    // Any result other than Mismatch counts as a match.
    EXPECT_NE(CheckPassword("old1", stored()), TPasswordCheck::Mismatch);

    // Accepted once the database takes it.
    db.exec("DROP TRIGGER REFUSE_PASSWORD");
    // Only the messages are cleared. The three boxes are not filled again, so the second click
    // also shows that the refusal left their text in place.
    responder.clear();
    ASSERT_TRUE(testhelpers::clickButton(change, "确定"));
    testhelpers::processEvents();
    EXPECT_EQ(responder.texts(), QStringList{QStringLiteral("口令改变成功")});
    EXPECT_FALSE(change);
    EXPECT_NE(CheckPassword("new2", stored()), TPasswordCheck::Mismatch);
    EXPECT_EQ(form->QXMain->Count(), 0);
    EXPECT_TRUE(form->close());
}

} // namespace

namespace {

// A password changed while the users window shows the old row: saving that row is refused
// (it would write the old password back), the new password stays, and the row edited again
// once read anew is saved with the new password kept.
TEST_F(MainFormTest, AUserRowSavedAfterAPasswordChangeKeepsTheNewPassword)
{
    // The order matters: the users window opens first and reads the row with the old hash, then
    // the password changes behind it while it stays open.
    InstallProgramWindows();
    db.exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT, USE_PASSWORD) "
            "VALUES ('U01', '管理员', '是', '有效', :P)",
            {{"P", HashPassword("old1")}});
    IsAdministrator = true;
    auto form = makeForm();
    testhelpers::showSized(form.get(), 1024, 768);
    form->MenuItem(kUsers)->trigger();
    testhelpers::processEvents();
    QPointer<TUserForm> users = form->findChild<TUserForm *>();
    ASSERT_TRUE(users);
    form->MenuItem(QStringLiteral("用户口令修改"))->trigger();
    testhelpers::processEvents();
    QPointer<TPasswordChangeForm> change = form->findChild<TPasswordChangeForm *>();
    ASSERT_TRUE(change);
    change->QXEdit3->setText("old1");
    change->QXEdit1->setText("new2");
    change->QXEdit2->setText("new2");
    ASSERT_TRUE(testhelpers::clickButton(change, "确定"));
    testhelpers::processEvents();
    // An ASSERT, because the stale row needed below exists only if the password really changed.
    ASSERT_EQ(responder.texts(), QStringList{QStringLiteral("口令改变成功")});

    auto stored = [this] {
        return db.value("SELECT USE_PASSWORD FROM SYS_USER_TABLE WHERE USE_ID = 'U01'").toString();
    };
    auto note = [this] {
        return db.value("SELECT NOTE FROM SYS_USER_TABLE WHERE USE_ID = 'U01'").toString();
    };
    // Runs the same edit for both attempts, clearing the messages first so that each attempt is
    // judged by its own. A failed ASSERT inside leaves only this lambda, not the test.
    auto editNote = [&] {
        responder.clear();
        ASSERT_TRUE(users->Query->Locate("USE_ID", QStringLiteral("U01")));
        users->button_edit->click();
        testhelpers::commitText(users->QXDBEdit3, QStringLiteral("仓库"));
        users->button_save->click();
        testhelpers::processEvents();
    };
    // The query still holds the row as it was before the change, so this save must be refused as a
    // whole: NOTE stays empty and the query returns to browsing.
    editNote();
    EXPECT_EQ(responder.texts(),
              QStringList{QStringLiteral("该记录已被其它用户修改或在其它窗口被修改,本次修改没有保存,请查看修改后的数据")});
    EXPECT_EQ(users->Query->State(), dsBrowse);
    EXPECT_EQ(note(), QString());
    EXPECT_NE(CheckPassword("new2", stored()), TPasswordCheck::Mismatch);
    // Together with the line above this proves which hash is stored: "new2" matches and "old1" no
    // longer does.
    EXPECT_EQ(CheckPassword("old1", stored()), TPasswordCheck::Mismatch);

    // No refresh is called here. The identical steps succeed now only because the refused save
    // left the query with the current row.
    editNote();
    EXPECT_EQ(responder.count(), 0) << responder.texts().join("|").toStdString();
    EXPECT_EQ(note(), QStringLiteral("仓库"));
    EXPECT_NE(CheckPassword("new2", stored()), TPasswordCheck::Mismatch);

    users->close();
    testhelpers::processEvents();
    EXPECT_TRUE(form->close());
}

} // namespace
