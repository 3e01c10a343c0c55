#pragma once
// The screen tests' start: a database with the program's tables, a registry file and an
// application name of the test's own, the program's start values, and the clerk U01 (张三),
// no administrator, with every right on every program; the automatic backup offer off.
#include "Fun/QXFileUnit.h"
#include "Fun/QXSettingUnit.h"
#include "platform/db/Database.h"
#include "platform/os/Registry.h"
#include "support/DbFixture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

inline void SetUpClerkWithEveryRight(DbFixture &fixture, const char *testName)
{
    db::Database &db = fixture.db();
    os::setRegistryFile(fixture.filePath("registry.ini"));
    QCoreApplication::setApplicationName(
        QStringLiteral("duzazor-%1-%2").arg(QLatin1String(testName)).arg(QCoreApplication::applicationPid()));
    InitProgramVariables();
    LoadWorkingDate();
    CurrentUserId = QStringLiteral("U01");
    CurrentUserName = QStringLiteral("张三");
    IsAdministrator = false;
    db.exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT) VALUES "
            "('U01', '张三', '否', '有效')");
    ASSERT_TRUE(SaveSetting(QStringLiteral("不自动数据备份"), QStringLiteral("是")));
    db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, COMPANY_NAME) VALUES ('G001', '晴川商贸')");
    db.exec("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, ADD_RIGHT, EDIT_RIGHT, "
            "DElETE_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT, CURRENCY_RIGHT) SELECT 'U01', "
            "COMPOSE_ID, PROGRAM_ID, '是', '是', '是', '是', '是', '是', '是' FROM SYS_PROGRAM_TABLE");
}
