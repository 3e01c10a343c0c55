/*
 * Drives the password change window against a test database and judges it by the stored user row,
 * the message boxes and the focus. The fixture leaves one user whose password column is the hash
 * of a known text, names that user in CurrentUserId and shows the window; the tests then fill its
 * three edits and press keys or the confirm button. Success is measured by checking typed texts
 * against the stored column with CheckPassword, so no expected hash text is needed. A confirmed or
 * closed window deletes itself, so events are processed before a test looks for that.
 */
#include "shell/users/PasswordChangeFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "component/controls/QXEditUnit.h"
#include "shell/users/PasswordUnit.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PasswordChangeTest : public SchemaDbTest
{
protected:
    testhelpers::MessageResponder boxes;
    // Guarded, because WA_DeleteOnClose frees the window while the test still holds it: the
    // pointer then turns null, which lets tests assert the closing and lets TearDown delete
    // without freeing twice.
    QPointer<TPasswordChangeForm> form;

    void SetUp() override
    {
        // stored() has no WHERE clause, so the table must hold nothing but the row inserted next.
        db.exec("DELETE FROM SYS_USER_TABLE");
        db.exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT, "
                "USE_PASSWORD) VALUES ('U01', '张三', '否', '有效', :P)",
                {{"P", HashPassword("old1")}});
        // The form is given no user as an argument; this global names the one whose password is
        // changed.
        CurrentUserId = "U01";
        form = new TPasswordChangeForm;
        form->setAttribute(Qt::WA_DeleteOnClose);
        testhelpers::showSized(form, 260, 160);
    }
    void TearDown() override
    {
        delete form.data();
        testhelpers::processEvents();
    }
    QString stored() { return db.value("SELECT USE_PASSWORD FROM SYS_USER_TABLE").toString(); }
    // Every result but Mismatch counts as a successful logon, whichever accepting value
    // CheckPassword returns.
    bool logsOn(const QString &typed) { return CheckPassword(typed, stored()) != TPasswordCheck::Mismatch; }
    // The member numbers do not follow the order of entry: QXEdit3 takes the old password, QXEdit1
    // the new one and QXEdit2 its confirmation.
    void fill(const QString &oldText, const QString &newText, const QString &confirm)
    {
        form->QXEdit3->setText(oldText);
        form->QXEdit1->setText(newText);
        form->QXEdit2->setText(confirm);
    }
};

TEST_F(PasswordChangeTest, AChangedPasswordLogsOnAndTheOldOneNoLonger)
{
    EXPECT_EQ(form->focusWidget(), form->QXEdit3);
    EXPECT_EQ(form->QXEdit3->echoMode(), QLineEdit::Password);
    fill("old1", "new2", "new2");
    for (TQXEdit *edit : {form->QXEdit3, form->QXEdit1, form->QXEdit2}) {
        EXPECT_EQ(edit->maxLength(), 10);
        EXPECT_EQ(edit->displayText(), "****"); // one star a character
    }
    // fill() sets texts without moving the focus, so F3 arrives at the old password edit and has
    // to confirm the window from there.
    QTest::keyClick(form->focusWidget(), Qt::Key_F3);
    testhelpers::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{"口令改变成功"});
    EXPECT_TRUE(form.isNull()); // closed and freed
    EXPECT_TRUE(IsPasswordHash(stored()));
    EXPECT_TRUE(logsOn("new2"));
    EXPECT_FALSE(logsOn("old1"));
}

TEST_F(PasswordChangeTest, EachRefusalNamesItsFieldAndWritesNothing)
{
    // The raw column is compared rather than logsOn(), so even a rewrite of the same password
    // under another salt would be noticed.
    const QString before = stored();
    // An entry of nothing but blanks counts as missing. A missing new password and a missing
    // confirmation share one message, so only the focus number tells those two rows apart.
    struct Case
    {
        const char *oldText, *newText, *confirm, *message;
        int focus; // 3 old, 1 new, 2 confirmation
    } cases[] = {
        {"", "new2", "new2", "必须输入老口令", 3},
        {"   ", "new2", "new2", "必须输入老口令", 3},
        {"wrong", "new2", "new2", "错误的老口令", 3},
        {"old1", " ", "new2", "必须输入新口令", 1},
        {"old1", "new2", "", "必须输入新口令", 2},
        {"old1", "new2", "new3", "新口令与确认的新口令不一致", 1},
        // Logon compares as typed: a trailing blank in one entry only is refused.
        {"old1", "new2 ", "new2", "新口令与确认的新口令不一致", 1},
    };
    for (const Case &c : cases) {
        boxes.clear();
        fill(c.oldText, c.newText, c.confirm);
        // Takes the focus away from the edits, so that finding it on the expected one afterwards
        // proves that the refusal put it there.
        form->Button_ok->setFocus();
        ASSERT_TRUE(testhelpers::clickButton(form, "确定"));
        ASSERT_FALSE(form.isNull());
        EXPECT_EQ(boxes.texts(), QStringList{c.message}) << c.oldText << "|" << c.newText;
        TQXEdit *expected = c.focus == 3 ? form->QXEdit3 : c.focus == 1 ? form->QXEdit1 : form->QXEdit2;
        EXPECT_EQ(form->focusWidget(), expected) << c.message;
        EXPECT_EQ(stored(), before);
    }
}

TEST_F(PasswordChangeTest, ABlankTypedTwiceIsKeptAsPartOfThePassword)
{
    fill("old1", "new2 ", "new2 ");
    ASSERT_TRUE(testhelpers::clickButton(form, "确定"));
    testhelpers::processEvents();
    EXPECT_TRUE(logsOn("new2 "));
    // Fails to log on without the blank, so the blank was not trimmed on saving and again on
    // checking.
    EXPECT_FALSE(logsOn("new2"));
}

// The field that holds the focus shows the focus colour, from the window's first focus on; a
// field left shows the edit colour.
TEST_F(PasswordChangeTest, OnlyTheFocusedFieldShowsTheFocusColour)
{
    auto base = [](QWidget *w) { return w->palette().color(QPalette::Base); };
    ASSERT_TRUE(testhelpers::holdsFocus(form->QXEdit3));
    EXPECT_EQ(base(form->QXEdit3), DefaultFocusColor);
    EXPECT_EQ(base(form->QXEdit1), DefaultEditColor);
    // One key press covers both halves of the rule: the edit that is left and the edit that is
    // entered.
    QTest::keyClick(form->QXEdit3, Qt::Key_Return);
    ASSERT_TRUE(testhelpers::holdsFocus(form->QXEdit1));
    EXPECT_EQ(base(form->QXEdit3), DefaultEditColor);
    EXPECT_EQ(base(form->QXEdit1), DefaultFocusColor);
    QTest::keyClick(form->QXEdit1, Qt::Key_Return);
    EXPECT_EQ(base(form->QXEdit1), DefaultEditColor);
    EXPECT_EQ(base(form->QXEdit2), DefaultFocusColor);
}

TEST_F(PasswordChangeTest, EnterOnTheConfirmationMovesToOkAndEnterThereRunsIt)
{
    fill("old1", "new2", "new2");
    form->QXEdit2->setFocus();
    QTest::keyClick(form->QXEdit2, Qt::Key_Return);
    // The first Return has to stop at the button: the window must still exist to receive the
    // second one.
    ASSERT_TRUE(testhelpers::holdsFocus(form->Button_ok));
    QTest::keyClick(form->Button_ok, Qt::Key_Return);
    testhelpers::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{"口令改变成功"});
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(logsOn("new2"));
}

TEST_F(PasswordChangeTest, EnterMovesOnAndCloseEmptiesTheNewFields)
{
    form->QXEdit3->setFocus();
    QTest::keyClick(form->QXEdit3, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), form->QXEdit1);
    QTest::keyClick(form->QXEdit1, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), form->QXEdit2);
    // The old password is right and the new pair agrees, so confirming would have succeeded; the
    // old password still logging on below shows that F4 discards the entry.
    fill("old1", "x", "x");
    QTest::keyClick(form->focusWidget(), Qt::Key_F4);
    testhelpers::processEvents();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(logsOn("old1"));
    EXPECT_EQ(boxes.count(), 0);
}

} // namespace
