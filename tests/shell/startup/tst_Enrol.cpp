/*
 * Runs the start-up sequence against a fresh database and answers the enrolment dialog that opens
 * while there is no administrator, then checks the rows, settings and messages it leaves. The
 * sequence blocks in modal dialogs, so a test sets up its answer before calling start(), and the
 * answer runs inside the sequence. Most tests go through enrolWhenShown, which fills the dialog
 * from an EnrolValues and confirms it with F3. The check of the input rules drives the dialog
 * directly, and the last two tests add the windows that follow the enrolment.
 */
#include "StartupFixture.h"

#include "support/WidgetHelpers.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXSettingUnit.h"
#include "component/controls/QXEditUnit.h"
#include "shell/startup/EnrolFormUnit.h"
#include "shell/startup/LogonFormUnit.h"
#include "shell/users/PasswordUnit.h"
#include "shell/main/MainFormUnit.h"
#include "shell/main/ProgramWindowsUnit.h"
#include "shell/users/SetAutoIDFormUnit.h"

#include <QTest>

using testhelpers::whenModalShown;

namespace {

// The defaults are a complete set that enrolment accepts, so a test changes just the field it is
// about. Postcode and fax stay empty because they may be left out.
struct EnrolValues
{
    QString company = QStringLiteral("晴川商贸公司");
    QString postcode;
    QString fax;
    QString phone = QStringLiteral("0755-1234567");
    QString address = QStringLiteral("深圳市南山区");
    QString userId = QStringLiteral("A001");
    QString userName = QStringLiteral("张三");
    QString password = QStringLiteral("pw 1");
    QString again = QStringLiteral("pw 1");
};

// Writes every field, including the empty ones, so nothing typed for an earlier case remains when
// a form is used again.
void fill(TEnrolForm *f, const EnrolValues &v)
{
    f->CompanyNameEdit->setText(v.company);
    f->PostcodeEdit->setText(v.postcode);
    f->FaxEdit->setText(v.fax);
    f->PhoneEdit->setText(v.phone);
    f->AddressEdit->setText(v.address);
    f->UserIdEdit->setText(v.userId);
    f->UserNameEdit->setText(v.userName);
    f->PasswordEdit->setText(v.password);
    f->PasswordAgainEdit->setText(v.again);
}

// Fills and confirms the enrolment dialog when it shows; records what dialog it was.
void enrolWhenShown(QString *dialogClass, const EnrolValues &v = {}, bool screenshot = false)
{
    // Copies the values, since v may be bound to a temporary that ends with the call. dialogClass
    // is copied as a pointer, so the caller's string must live until the dialog has been shown.
    whenModalShown([=](QDialog *d) {
        *dialogClass = QString::fromLatin1(d->metaObject()->className());
        auto *f = qobject_cast<TEnrolForm *>(d);
        if (!f) {
            // Any other dialog is turned away so that the sequence can end; the recorded class
            // name then tells which one came.
            d->reject();
            return;
        }
        fill(f, v);
        if (screenshot)
            testhelpers::grabToPng(f, QStringLiteral("enrol_form"));
        QTest::keyClick(f->PasswordAgainEdit, Qt::Key_F3);
    });
}

} // namespace

TEST_F(StartupTest, EmptyUserTableEnrolsOneAdministratorAndTheNextStartLogsOn)
{
    // Given before start(), which returns only after the dialog has been answered.
    QString dialog;
    enrolWhenShown(&dialog, {}, true);
    const TStartupResult r = start();
    EXPECT_EQ(dialog, "TEnrolForm");
    EXPECT_TRUE(r.enrolment);
    // The fixture registers no main window, so the sequence ends at LoggedOn.
    EXPECT_EQ(r.outcome, TStartupOutcome::LoggedOn);

    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_USER_TABLE"), 1);
    const QVariant row = GetSqlRow(db::kDatabaseName,
                                   "SELECT USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT, "
                                   "CREATE_NAME, CREATE_DATE FROM SYS_USER_TABLE");
    // The positions follow the SELECT: 0 is the number, 2 the stored password, 6 the creation
    // date.
    const QVariantList user = row.toList();
    EXPECT_EQ(user[0].toString(), "A001");
    EXPECT_EQ(user[1].toString(), "张三");
    // The password is stored as a hash, so it is tested with CheckPassword and not compared as
    // text.
    EXPECT_TRUE(IsPasswordHash(user[2].toString()));
    EXPECT_EQ(CheckPassword("pw 1", user[2].toString()), TPasswordCheck::Match);
    EXPECT_EQ(user[3].toString(), "是");
    EXPECT_EQ(user[4].toString(), "有效");
    EXPECT_EQ(user[5].toString(), "张三");
    EXPECT_EQ(user[6].toString(), CurrentWorkingDate);

    // The new administrator gets 44 program rights, with all seven flags set in each.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE WHERE USE_ID = 'A001' AND "
                    "ADD_RIGHT = '是' AND EDIT_RIGHT = '是' AND DElETE_RIGHT = '是' AND "
                    "BROWSE_RIGHT = '是' AND PRINT_RIGHT = '是' AND VERIFY_RIGHT = '是' AND "
                    "CURRENCY_RIGHT = '是'"),
              44);
    // Every right names a program that exists.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE R, SYS_PROGRAM_TABLE P WHERE "
                    "R.COMPOSE_ID = P.COMPOSE_ID AND R.PROGRAM_ID = P.PROGRAM_ID"),
              44);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE"), 51);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE WHERE PRINT_ID = '200700000028' "
                    "AND PRINT_INDEX = 'SelectSellEndproduct' AND PRINT_NAME = '产品销售出货单' "
                    "AND PRINT_TYPE = 'MD'"),
              1);
    // The empty postcode is stored as an empty string: a NULL would fail the comparison with ''
    // and the count would be 0.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = 'G001' AND "
                    "PRIOR_ID = 'G002' AND ORDER_ID = 1 AND COMPANY_NAME = '晴川商贸公司' AND "
                    "COMPANY_PHONE = '0755-1234567' AND COMPANY_ADDRESS = '深圳市南山区' AND "
                    "COMPANY_POSTCODE = '' AND CREATE_NAME = '张三'"),
              1);

    // The confirmation names the user and the number, nothing else.
    ASSERT_EQ(responder.count(), 1);
    EXPECT_EQ(responder.last().caption, "提示信息");
    EXPECT_EQ(responder.last().text, "您的用户名称是：张三\n\r您的用户编号是：A001");
    // Enrolling also logs on: the session globals already hold the new user and company, with no
    // logon dialog in between.
    EXPECT_TRUE(JustEnrolled);
    EXPECT_TRUE(IsAdministrator);
    EXPECT_EQ(CurrentUserId, "A001");
    EXPECT_EQ(CurrentCompanyName, "晴川商贸公司");

    // Second start: the administrator exists, so logon opens.
    QString second;
    whenModalShown([&](QDialog *d) {
        second = QString::fromLatin1(d->metaObject()->className());
        auto *logon = qobject_cast<TLogonForm *>(d);
        ASSERT_TRUE(logon);
        logon->UserIDBox->setEditText("张三");
        logon->PasswordEdit->setText("pw 1");
        logon->ButtonOK->click();
    });
    // Runs on the same database, so it finds the administrator written by the first start.
    const TStartupResult again = start();
    EXPECT_EQ(second, "TLogonForm");
    EXPECT_FALSE(again.enrolment);
    EXPECT_EQ(again.outcome, TStartupOutcome::LoggedOn);
}

TEST_F(StartupTest, UsersWithoutAdministratorKeepTheirRowsButLoseTheirRights)
{
    // SYS_USER is 否, so there is a user but no administrator, and enrolment still opens.
    addUser("U01", "李四", "864", false);
    db::Database::instance().exec(
        "INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, BROWSE_RIGHT) "
        "VALUES ('U01', 1, 1, '是')");
    QString dialog;
    enrolWhenShown(&dialog);
    const TStartupResult r = start();
    EXPECT_EQ(dialog, "TEnrolForm");
    EXPECT_EQ(r.outcome, TStartupOutcome::LoggedOn);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_USER_TABLE WHERE USE_ID = 'U01' AND "
                    "USE_NAME = '李四' AND USE_PASSWORD = '864'"),
              1);
    // The old right is removed before the new ones are written: the table ends with 44 rows, not
    // 45.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE WHERE USE_ID = 'U01'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE WHERE USE_ID = 'A001'"), 44);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE"), 44);
}

TEST_F(StartupTest, ClosingWritesNothingAndAUserNumberInUseIsReplaced)
{
    addUser("U01", "李四", "864", false);
    EnrolValues v;
    // The same number as the existing user's, used for both starts below.
    v.userId = "U01";
    whenModalShown([&](QDialog *d) {
        auto *f = qobject_cast<TEnrolForm *>(d);
        ASSERT_TRUE(f);
        // Filled in completely before closing, so the empty tables below prove that leaving writes
        // nothing, not that there was nothing to write.
        fill(f, v);
        QTest::keyClick(f->CompanyNameEdit, Qt::Key_F4);
    });
    // F4 leaves the dialog and the sequence ends there; 李四's row is unchanged.
    EXPECT_EQ(start().outcome, TStartupOutcome::DialogRefused);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_USER_TABLE WHERE USE_NAME = '李四' AND "
                    "USE_PASSWORD = '864' AND SYS_USER = '否'"),
              1);
    for (const char *table : {"SYS_COMPANY_TABLE", "SYS_RIGHT_TABLE", "SYS_PRINT_NAME_TABLE"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0)
            << table;

    QString dialog;
    // The same values, now confirmed: 张三 takes over U01, so the table still has one user and 李四 is
    // gone.
    enrolWhenShown(&dialog, v);
    EXPECT_EQ(start().outcome, TStartupOutcome::LoggedOn);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_USER_TABLE"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_USER_TABLE WHERE USE_ID = 'U01' AND "
                    "USE_NAME = '张三' AND SYS_USER = '是'"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE WHERE USE_ID = 'U01'"), 44);
}

TEST_F(StartupTest, ATemplateNameThatCannotBeWrittenSkipsTheRestAndTheEnrolmentGoesOn)
{
    // The eighth template name cannot be written.
    db::Database::instance().execScript(
        "CREATE TRIGGER refuse_template BEFORE INSERT ON SYS_PRINT_NAME_TABLE "
        "WHEN NEW.PRINT_ID = '200700000009' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    QString dialog;
    enrolWhenShown(&dialog);
    const TStartupResult r = start();
    EXPECT_EQ(r.outcome, TStartupOutcome::LoggedOn);
    // The report error comes first, then the usual confirmation of the new user.
    ASSERT_EQ(responder.count(), 2);
    EXPECT_EQ(responder.texts().first(), "报表建立过程发生错误");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_USER_TABLE WHERE SYS_USER = '是'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_COMPANY_TABLE"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE"), 44);
    // The numbers start at 200700000002, so the seven names up to 200700000008 are in before
    // 200700000009 is refused. They stay, and none after it is tried.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE"), 7);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE WHERE PRINT_ID = '200700000008'"),
              1);
}

TEST_F(StartupTest, TemplateNamesAlreadyThereAreKept)
{
    // Takes the number of the first template name, but with a name of its own.
    db::Database::instance().exec(
        "INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_ID, PRINT_INDEX, PRINT_NAME, PRINT_TYPE) "
        "VALUES ('200700000002', 'ClientFormMaster', '我的客户资料', 'M')");
    QString dialog;
    enrolWhenShown(&dialog);
    EXPECT_EQ(start().outcome, TStartupOutcome::LoggedOn);
    // 51 and not 52: the row already there counts as one of the set and is not overwritten.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE"), 51);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE WHERE PRINT_NAME = '我的客户资料'"),
              1);
}

TEST_F(StartupTest, EnrolmentChecksItsValuesInOrder)
{
    // One wrong input: change spoils a valid set of values, message is the text expected for it
    // and focus the object name of the field that must get the focus.
    struct Case
    {
        const char *name;
        std::function<void(EnrolValues &)> change;
        const char *message;
        const char *focus;
    };
    // Two blanks count as no company name. The repeated password differs by one trailing blank, so
    // passwords are compared as typed, and the focus returns to the first password field.
    const Case cases[] = {
        {"company", [](EnrolValues &v) { v.company = "  "; }, "必须输入公司名称", "CompanyNameEdit"},
        {"phone", [](EnrolValues &v) { v.phone.clear(); }, "必须输入电话", "PhoneEdit"},
        {"address", [](EnrolValues &v) { v.address.clear(); }, "必须输入地址", "AddressEdit"},
        {"number", [](EnrolValues &v) { v.userId.clear(); }, "必须输入用户编号", "UserIdEdit"},
        {"name", [](EnrolValues &v) { v.userName.clear(); }, "必须输入用户姓名", "UserNameEdit"},
        {"password", [](EnrolValues &v) { v.password.clear(); }, "必须输入用户口令",
         "PasswordEdit"},
        {"again", [](EnrolValues &v) { v.again.clear(); }, "必须确认用户口令",
         "PasswordAgainEdit"},
        {"differ", [](EnrolValues &v) { v.again = "pw 1 "; }, "口令确认错误", "PasswordEdit"},
        {"phone before number",
         [](EnrolValues &v) {
             // Two values are missing, and the one checked first is reported.
             v.phone.clear();
             v.userId.clear();
         },
         "必须输入电话", "PhoneEdit"},
    };
    // Used without the start-up sequence. One form serves all cases, since a refused OK leaves it
    // open.
    TEnrolForm form;
    testhelpers::showSized(&form, 487, 248);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EnrolValues v;
        c.change(v);
        fill(&form, v);
        // Cleared for each case, so the comparison below also proves that checking stops at the
        // first error.
        responder.clear();
        form.Button_Ok->click();
        EXPECT_EQ(responder.texts(), QStringList{QString::fromUtf8(c.message)});
        // Asserted, because the next line reads from the widget.
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
    }
    // Not one of the refused attempts wrote a user or a company.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_USER_TABLE"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_COMPANY_TABLE"), 0);
}

TEST_F(StartupTest, EnrolmentThenRunsTheNumberingSettingsWindow)
{
    bool ran = false;
    bool enrolHidden = false;
    // Puts a plain dialog in the place of the settings window, to see that the enrolment opens it
    // and what is on screen by then.
    RegisterProgramWindow(SystemFormKey::SetAutoID, [&](const TProgramWindowContext &) {
        auto *d = new QDialog;
        // Set up inside the factory, when the enrolment dialog has already been answered, so this
        // answer goes to the new dialog.
        whenModalShown([&](QDialog *shown) {
            ran = true;
            // enrolHidden becomes true only if the enrolment form still exists and is hidden; if
            // none is found it stays false and the test fails.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (qobject_cast<TEnrolForm *>(w))
                    enrolHidden = !w->isVisible();
            shown->accept();
        });
        return d;
    });
    QString dialog;
    enrolWhenShown(&dialog);
    const TStartupResult r = start();
    // The registered function refers to this test's locals, so it is removed before they go.
    RegisterProgramWindow(SystemFormKey::SetAutoID, nullptr);
    EXPECT_EQ(r.outcome, TStartupOutcome::LoggedOn);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(enrolHidden);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_USER_TABLE"), 1);
}

// Cash sales chosen in the settings window of the enrolment: the main window of this first run
// already hides the sale receipt items, as every later start does.
TEST_F(StartupTest, ThePaymentModesChosenAtEnrolmentShapeTheFirstMainWindow)
{
    // With the real main window registered, the sequence goes on after logon until that window
    // closes.
    SetMainFormFactory(CreateMainForm);
    QString dialog;
    enrolWhenShown(&dialog);
    // Both start with the opposite of what is expected, so the test fails if the main window is
    // never reached.
    bool receiptsShown = true;
    bool purchasePaymentsShown = false;
    // The main window is not modal, so a repeating timer looks for it; its ticks also arrive while
    // the dialogs run their own event loops.
    auto *watch = new QTimer(QApplication::instance());
    QObject::connect(watch, &QTimer::timeout, [&, watch] {
        if (auto *settings = qobject_cast<TSetAutoIDForm *>(QApplication::activeModalWidget())) {
            // Choice 0 is the cash sale, stored as "0" in the setting read at the end.
            settings->RadioGroup1->Choose(0);
            settings->Button_okClick();
            return;
        }
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<TMainForm *>(w);
                m && m->isVisible() && !QApplication::activeModalWidget()) {
                // deleteLater() takes effect back in the event loop, so the timer can still be
                // stopped here; no further tick comes while the window closes.
                watch->deleteLater();
                watch->stop();
                // Read before close(), which would hide the window and its menu.
                receiptsShown = m->MenuItem("产品销售收款管理")->isVisible();
                purchasePaymentsShown = m->MenuItem("产品采购付款管理")->isVisible();
                m->close();
                return;
            }
    });
    watch->start(20);
    const TStartupResult r = start();
    EXPECT_EQ(dialog, "TEnrolForm");
    // Not LoggedOn as in the other tests, because here a main window was opened and closed.
    EXPECT_EQ(r.outcome, TStartupOutcome::MainWindowClosed);
    EXPECT_EQ(GetSetting("销售收款方式"), "0");
    EXPECT_FALSE(receiptsShown);
    // Only the sales mode was changed, so the purchase payments stay in the menu.
    EXPECT_TRUE(purchasePaymentsShown);
}
