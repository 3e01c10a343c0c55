// The main window opens the users window through the program-window registry.
#include "shell/main/MainTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "shell/users/UserFormUnit.h"

namespace {

const QString kUsers = QStringLiteral("用户管理");

TEST_F(MainFormTest, TheUsersWindowOpensForAnAdministratorOnly)
{
    InstallProgramWindows();
    db.exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT) VALUES "
            "('U01', '管理员', '是', '有效')");
    auto form = makeForm();
    testhelpers::showSized(form.get(), 1024, 768);
    ASSERT_TRUE(form->MenuItem(kUsers)->isEnabled());

    form->MenuItem(kUsers)->trigger();
    EXPECT_EQ(responder.texts(), QStringList{QStringLiteral("您没有在程序\"人员管理\"中的权限")});
    EXPECT_EQ(form->findChild<TUserForm *>(), nullptr);

    responder.clear();
    IsAdministrator = true;
    form->MenuItem(kUsers)->trigger();
    QPointer<TUserForm> users = form->findChild<TUserForm *>();
    ASSERT_TRUE(users);
    EXPECT_TRUE(users->isVisible());
    EXPECT_EQ(users->windowTitle(), kUsers);
    EXPECT_EQ(form->QXMain->Count(), 1);
    EXPECT_EQ(users->Query->RecordCount(), 1);
    EXPECT_EQ(responder.count(), 0) << responder.texts().join("|").toStdString();

    users->close();
    testhelpers::processEvents();
    EXPECT_TRUE(users.isNull());
    EXPECT_EQ(form->QXMain->Count(), 0);
    EXPECT_TRUE(form->close());
}

} // namespace
