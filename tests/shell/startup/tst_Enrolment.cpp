// The enrolment's writing without its window: every step or none, the session afterwards.
#include "StartupFixture.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXSelectUnit.h"
#include "shell/startup/EnrolmentUnit.h"
#include "shell/users/PasswordUnit.h"

namespace {

// The blanks around the company name and the user number are expected to be trimmed, so " A001 "
// must be stored as A001. The blanks in the password " pw 1 " must survive.
TEnrolment enrolment()
{
    TEnrolment e;
    e.companyName = QStringLiteral(" 晴川商贸公司 ");
    e.phone = QStringLiteral("0755-1234567");
    e.userId = QStringLiteral(" A001 ");
    e.userName = QStringLiteral("张三");
    e.password = QStringLiteral(" pw 1 ");
    e.ime = QStringLiteral("拼音");
    return e;
}

TEST_F(StartupTest, EnrolmentWritesCompanyAdministratorRightsAndTemplatesThenTheSession)
{
    // Cleared first, so that true at the end can come only from the enrolment.
    IsAdministrator = false;
    ASSERT_TRUE(WriteEnrolment(enrolment()));
    EXPECT_EQ(responder.count(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = 'G001' AND "
                    "COMPANY_NAME = '晴川商贸公司' AND COMPANY_PHONE = '0755-1234567'"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_USER_TABLE WHERE USE_ID = 'A001' AND SYS_USER = '是'"), 1);
    EXPECT_EQ(CheckPassword(QStringLiteral(" pw 1 "),
                            db::Database::instance()
                                .value("SELECT USE_PASSWORD FROM SYS_USER_TABLE")
                                .toString()),
              TPasswordCheck::Match); // hashed, as typed
    // A row counts only with both the add and the verify right, so a pair written with just one of
    // them makes the number fall short of the list.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE WHERE USE_ID = 'A001' AND "
                    "ADD_RIGHT = '是' AND VERIFY_RIGHT = '是'"),
              EnrolRightPairs().size());
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE"), EnrolTemplateNames().size());
    EXPECT_TRUE(IsAdministrator);
    EXPECT_EQ(CurrentUserId, "A001");
    EXPECT_EQ(CurrentUserName, QStringLiteral("张三"));
    EXPECT_EQ(CurrentCompanyName, QStringLiteral("晴川商贸公司"));
    EXPECT_EQ(ReadRegString(QStringLiteral("VAZiviImes")), QStringLiteral("拼音"));
}

TEST_F(StartupTest, EachFailingStepOfEnrolmentShowsItsMessageAndWritesNothing)
{
    const struct
    {
        const char *table;
        const char *message;
    } cases[] = {
        {"SYS_COMPANY_TABLE", "公司名称注册错误"},
        {"SYS_USER_TABLE", "用户注册错误"},
        {"SYS_RIGHT_TABLE", "用户权限注册错误"},
    };
    auto &db = db::Database::instance();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        // The cases share one database and the same globals, so messages and session left by the
        // previous case are cleared first.
        responder.clear();
        CurrentUserId.clear();
        // RAISE(ABORT) undoes just the refused INSERT and leaves an open transaction open. Rows
        // from earlier steps vanish only if WriteEnrolment rolls back, which the counts below
        // check.
        db.execScript(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                          .arg(QLatin1String(c.table)));
        EXPECT_FALSE(WriteEnrolment(enrolment()));
        EXPECT_EQ(responder.texts(), QStringList{QString::fromUtf8(c.message)});
        for (const char *table : {"SYS_COMPANY_TABLE", "SYS_USER_TABLE", "SYS_RIGHT_TABLE",
                                  "SYS_PRINT_NAME_TABLE"})
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0)
                << table;
        EXPECT_TRUE(CurrentUserId.isEmpty()); // the session is not changed
        EXPECT_FALSE(db.inTransaction());
        // The next case creates a trigger of the same name, which fails while this one exists.
        db.exec("DROP TRIGGER refuse");
    }
}

TEST_F(StartupTest, AFailingTemplateNameKeepsWhatWasWrittenBeforeIt)
{
    auto &db = db::Database::instance();
    // The WHEN clause lets 200700000001 in and refuses 200700000002, so the failure comes after
    // one template is stored.
    db.execScript("CREATE TRIGGER refuse BEFORE INSERT ON SYS_PRINT_NAME_TABLE "
                  "WHEN NEW.PRINT_ID = '200700000002' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Unlike a failure in the company, user or right table, this one still returns true: the
    // message is shown, the rows written so far stay and the session is set.
    EXPECT_TRUE(WriteEnrolment(enrolment()));
    EXPECT_EQ(responder.texts(), QStringList{QStringLiteral("报表建立过程发生错误")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE WHERE PRINT_ID = '200700000001'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_USER_TABLE"), 1);
    EXPECT_EQ(CurrentUserId, "A001");
    EXPECT_FALSE(db.inTransaction());
}

} // namespace
