/*
 * Gives each main-window test a prepared program and takes the shared state down again afterwards.
 * SetUp points the registry at a file of the fixture, runs the program's start routines, logs on a
 * user who is no administrator and registers window factories that count their calls. A test then
 * adds the rights it needs with grant, builds the main window with makeForm and triggers commands.
 * It reads made, last and responder to learn which windows opened and which messages came instead.
 */
#pragma once
#include "Fun/QXFileUnit.h"
#include "Fun/QXSettingUnit.h"
#include "platform/os/Registry.h"
#include "shell/main/MainFormUnit.h"
#include "shell/main/ProgramWindowsUnit.h"
#include "shell/forms/QXChildUnit.h"
#include "shell/main/QXMainUnit.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include <memory>

// A fresh database with the program's tables, its own registry file and a process-unique
// application name (the single-instance name), a logged-on user, and small program windows
// registered for a few form keys (each counts how often it was made).
class MainFormTest : public ::testing::Test
{
protected:
    DbFixture fixture{DbFixture::WithSchema};
    db::Database &db = fixture.db();
    testhelpers::MessageResponder responder;
    QHash<QString, int> made;
    // An entry turns null once its window is destroyed, so a test can tell a freed window from one
    // that is merely closed.
    QHash<QString, QPointer<QWidget>> last;

    void SetUp() override
    {
        os::setRegistryFile(fixture.filePath("registry.ini"));
        QCoreApplication::setApplicationName(
            QStringLiteral("duzazor-main-test-%1").arg(QCoreApplication::applicationPid()));
        InitProgramVariables();
        LoadWorkingDate();
        CurrentUserId = QStringLiteral("U01");
        IsAdministrator = false;
        ASSERT_TRUE(SaveSetting(QStringLiteral("不自动数据备份"), QStringLiteral("是")));
        db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, COMPANY_NAME) VALUES ('G001', '晴川商贸')");
        for (const char *key : {"StockEndproductForm", "SellEndproductForm", "ClientGiftForm",
                                "ProviderForm", "EndProductForm"})
            registerWindow(QString::fromLatin1(key));
    }

    void TearDown() override
    {
        // The factories capture this fixture, so empty ones replace them before it goes. A test
        // that registers a key beyond these five has to clear it itself.
        for (const char *key : {"StockEndproductForm", "SellEndproductForm", "ClientGiftForm",
                                "ProviderForm", "EndProductForm"})
            RegisterProgramWindow(QString::fromLatin1(key), {});
        os::setRegistryFile(QString());
    }

    void registerWindow(const QString &key)
    {
        RegisterProgramWindow(key, [this, key](const TProgramWindowContext &context) {
            auto *w = new QWidget(context.Owner, Qt::Window);
            w->setObjectName(QStringLiteral("T") + key);
            w->resize(300, 200);
            ++made[key];
            last[key] = w;
            return w;
        });
    }

    // The browse right of the logged-on user on a program.
    void grant(const QString &group, const QString &program, const char *browse = "是")
    {
        // The row is selected from the program tables, so a misspelt group or program name inserts
        // nothing and the right is simply absent.
        db.execValues(QStringLiteral(
                          "INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, BROWSE_RIGHT) "
                          "SELECT ?, P.COMPOSE_ID, P.PROGRAM_ID, ? FROM SYS_PROGRAM_TABLE P, "
                          "SYS_COMPOSE_TABLE C WHERE C.COMPOSE_ID = P.COMPOSE_ID "
                          "AND C.COMPOSE_NAME = ? AND P.PROGRAM_NAME = ?"),
                      {CurrentUserId, QString::fromUtf8(browse), group, program});
    }

    std::unique_ptr<TMainForm> makeForm()
    {
        auto form = std::make_unique<TMainForm>();
        EXPECT_TRUE(form->Created());
        return form;
    }
};
