/*
 * Checks who may log on and how the logon window reacts to buttons and keys. Some tests build a
 * TLogonForm themselves, fill it and press OK, then read the dialog result, the session globals
 * and the texts the responder collected. The others run the whole start-up through start(), which
 * blocks while the dialog is open, so the handler that operates the dialog is handed to
 * whenModalShown beforehand. The session globals outlive a form, so a test that compares them over
 * several logons clears them in between.
 */
#include "StartupFixture.h"

#include "support/WidgetHelpers.h"

#include "Fun/QXFileUnit.h"
#include "component/controls/QXEditUnit.h"
#include "shell/startup/LogonFormUnit.h"
#include "shell/users/PasswordUnit.h"

#include <QTest>

using testhelpers::whenModalShown;

namespace {

const QString kWrong = QStringLiteral("错误的用户编号或错误的口令");
const QString kIllegal = QStringLiteral("您可能是非法的用户,不能登陆系统");

// Sets the texts directly instead of sending keys, so neither window activation nor focus matters
// to the tests that use it.
void type(TLogonForm *f, const QString &user, const QString &password)
{
    f->UserIDBox->setEditText(user);
    f->PasswordEdit->setText(password);
}

} // namespace

// Adds four users that differ in what the logon has to tell apart: an administrator, a name with a
// quote and a password with blanks, a stopped user, and a password that is not hashed.
class LogonTest : public StartupTest
{
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        addUser("A001", "张三", HashPassword("secret"), true);
        addUser("U02", "李'四", HashPassword(" two "), false);
        // The extra false marks this user as stopped: the right password "stop" must still be
        // refused, and the list must leave the name out.
        addUser("U03", "王五", HashPassword("stop"), false, false);
        addUser("U04", "赵六", "old", false); // clear text of an older database
    }
};

TEST_F(LogonTest, TheListOffersActiveUsersOnly)
{
    TLogonForm form;
    QStringList items;
    for (int i = 0; i < form.UserIDBox->count(); ++i)
        items << form.UserIDBox->itemText(i);
    // Both lists are sorted because the order of the names in the box is not part of what is
    // checked.
    items.sort();
    QStringList expected{"张三", "李'四", "赵六"};
    expected.sort();
    EXPECT_EQ(items, expected);
    EXPECT_EQ(form.windowTitle(), "用户登陆窗口");
}

TEST_F(LogonTest, WhoLogsOnAndWhoDoesNot)
{
    struct Case
    {
        const char *user;
        const char *password;
        const char *id; // nullptr: refused
        bool administrator;
    };
    const Case cases[] = {
        {"张三", "secret", "A001", true},
        {"A001", "secret", "A001", true},        // the number logs on the same user
        {"  张三 ", "secret", "A001", true},      // the user text is trimmed
        {"张三", "secret ", nullptr, false},      // the password is compared as typed
        {"张三", "Secret", nullptr, false},
        {"李'四", " two ", "U02", false},         // quote and blanks as typed
        {"李'四", "two", nullptr, false},
        {"王五", "stop", nullptr, false},         // stopped user
        {"U03", "stop", nullptr, false},
        {"nobody", "secret", nullptr, false},
        {"' OR '1'='1", "' OR '1'='1", nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user + std::string(" / ") + c.password);
        responder.clear();
        CurrentUserId.clear();
        // A new form for each case starts its own count of failures, which is why a refused case
        // expects exactly 1.
        TLogonForm form;
        type(&form, QString::fromUtf8(c.user), QString::fromUtf8(c.password));
        form.ButtonOK->click();
        if (c.id) {
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_EQ(CurrentUserId, c.id);
            EXPECT_EQ(IsAdministrator, c.administrator);
            EXPECT_EQ(responder.count(), 0);
        } else {
            EXPECT_NE(form.result(), QDialog::Accepted);
            EXPECT_EQ(responder.texts(), QStringList{kWrong});
            EXPECT_EQ(form.FailedAttempts(), 1);
        }
    }
}

TEST_F(LogonTest, AClearTextPasswordLogsOnOnceAndIsReplacedByItsHash)
{
    TLogonForm form;
    type(&form, "赵六", "old");
    form.ButtonOK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(CurrentUserName, "赵六");
    const QString stored = GetSqlValue(db::kDatabaseName,
                                       "SELECT USE_PASSWORD FROM SYS_USER_TABLE WHERE "
                                       "USE_ID = 'U04'");
    EXPECT_TRUE(IsPasswordHash(stored));
    // The old text gives Match here, not MatchLegacy, because the stored value is now a hash.
    EXPECT_EQ(CheckPassword("old", stored), TPasswordCheck::Match);

    // The second logon goes against the replaced value, so the user is not locked out by the
    // change. It uses the number where the first used the name.
    TLogonForm next;
    type(&next, "U04", "old");
    next.ButtonOK->click();
    EXPECT_EQ(next.result(), QDialog::Accepted);
}

TEST_F(LogonTest, ACorrectAttemptAfterThreeFailuresLogsOn)
{
    TLogonForm form;
    // Three wrong attempts leave the same form usable; the limit is reached with the fourth.
    for (int i = 0; i < 3; ++i) {
        type(&form, "张三", "bad");
        form.ButtonOK->click();
    }
    type(&form, "张三", "secret");
    form.ButtonOK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Three copies of the same text, so the successful fourth attempt has added no message.
    EXPECT_EQ(responder.texts(), QStringList(3, kWrong));
}

TEST_F(LogonTest, TheFourthFailureEndsTheProgramWithoutTheMainWindow)
{
    SetMainFormFactory([] { return new ShownCounter; });
    whenModalShown([&](QDialog *d) {
        auto *f = qobject_cast<TLogonForm *>(d);
        ASSERT_TRUE(f);
        // The first three clicks each show kWrong. The fourth shows kIllegal in its place, not in
        // addition, so four clicks give four messages.
        for (int i = 0; i < 4; ++i) {
            type(f, "张三", "bad");
            f->ButtonOK->click();
        }
    });
    const TStartupResult r = start();
    EXPECT_EQ(r.outcome, TStartupOutcome::DialogRefused);
    EXPECT_EQ(responder.texts(), (QStringList{kWrong, kWrong, kWrong, kIllegal}));
    // The main window already exists when the logon is refused, so it is created once but never
    // shown.
    EXPECT_EQ(ShownCounter::created, 1);
    EXPECT_EQ(ShownCounter::shows, 0);
}

TEST_F(LogonTest, CancellingLogonEndsTheProgram)
{
    SetMainFormFactory([] { return new ShownCounter; });
    whenModalShown([&](QDialog *d) {
        auto *f = qobject_cast<TLogonForm *>(d);
        ASSERT_TRUE(f);
        testhelpers::grabToPng(f, QStringLiteral("logon_form"));
        f->ButtonCancel->click();
    });
    const TStartupResult r = start();
    EXPECT_EQ(r.outcome, TStartupOutcome::DialogRefused);
    EXPECT_EQ(ShownCounter::shows, 0);
    EXPECT_EQ(responder.count(), 0);
}

TEST_F(LogonTest, KeysActWhereverTheFocusIs)
{
    TLogonForm form;
    testhelpers::showSized(&form, 247, 121);
    form.activateWindow();
    // A widget reports hasFocus() only in the active window, so the focus check below needs this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.UserIDBox->setFocus();
    QTest::keyClicks(form.UserIDBox, "A001");
    QTest::keyClick(form.UserIDBox, Qt::Key_Return);
    EXPECT_TRUE(form.PasswordEdit->hasFocus());
    EXPECT_TRUE(form.isVisible()); // Enter only moves on
    QTest::keyClicks(form.PasswordEdit, "secret");
    EXPECT_EQ(form.PasswordEdit->text(), "secret");
    // F3 is sent to the password box and F4 further down to the user box, so the form has to act
    // on both keys while a child has the focus.
    QTest::keyClick(form.PasswordEdit, Qt::Key_F3);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(CurrentUserId, "A001");

    TLogonForm other;
    testhelpers::showSized(&other, 247, 121);
    QTest::keyClick(other.UserIDBox, Qt::Key_F4);
    // A QDialog that was never finished also has the result Rejected, so the hidden window is what
    // shows that F4 closed it.
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(other.result(), QDialog::Rejected);
}

// Typing the number, Enter, the password, Enter and Enter again logs on: the last Enter falls
// on the focused OK button and presses it.
TEST_F(LogonTest, EnterOnTheFocusedOkButtonPressesIt)
{
    TLogonForm form;
    testhelpers::showSized(&form, 247, 121);
    form.UserIDBox->setFocus();
    QTest::keyClicks(form.UserIDBox, "A001");
    QTest::keyClick(form.UserIDBox, Qt::Key_Return);
    QTest::keyClicks(form.PasswordEdit, "secret");
    QTest::keyClick(form.PasswordEdit, Qt::Key_Return);
    ASSERT_TRUE(testhelpers::holdsFocus(form.ButtonOK));
    EXPECT_TRUE(form.isVisible());
    QTest::keyClick(form.ButtonOK, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(CurrentUserId, "A001");

    // Enter on the cancel button cancels.
    TLogonForm other;
    testhelpers::showSized(&other, 247, 121);
    other.ButtonCancel->setFocus();
    // Key_Enter is the key of the numeric pad, while Key_Return above is the main one.
    QTest::keyClick(other.ButtonCancel, Qt::Key_Enter);
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(other.result(), QDialog::Rejected);
}

TEST_F(LogonTest, TheMessageLoopRunsUntilTheMainWindowCloses)
{
    // Filled in by the factory, which runs before the logon dialog appears, so the timer started
    // from the dialog's handler finds a window to close. Both lambdas refer to this local, which
    // lives until start() has returned.
    ShownCounter *main = nullptr;
    SetMainFormFactory([&main] {
        main = new ShownCounter;
        return main;
    });
    whenModalShown([&](QDialog *d) {
        auto *f = qobject_cast<TLogonForm *>(d);
        ASSERT_TRUE(f);
        type(f, "A001", "secret");
        f->ButtonOK->click();
        QTimer::singleShot(50, [&main] { main->close(); });
    });
    const TStartupResult r = start();
    EXPECT_EQ(r.outcome, TStartupOutcome::MainWindowClosed);
    EXPECT_EQ(ShownCounter::shows, 1);
}
