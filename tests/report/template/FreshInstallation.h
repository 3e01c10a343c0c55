#pragma once
// A fresh installation as a user gets it: duzazor-install's routine into a new data folder
// (tables and the first-run template files), the enrolment (company, an administrator with
// every right, the template rows), the program's start values and the small windows the
// start-up installs, and the main window made as the program makes it, its windows those the
// program declares. No system printer.
#include "Fun/QXFileUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "Fun/QXSettingUnit.h"
#include "platform/db/Database.h"
#include "platform/os/Registry.h"
#include "report/runtime/ReportRunTime.h"
#include "report/template/FirstRunTemplates.h"
#include "shell/main/MainFormUnit.h"
#include "shell/main/ProgramWindowsUnit.h"
#include "shell/startup/EnrolmentUnit.h"
#include "support/MessageResponder.h"
#include "support/TempDataDir.h"
#include "support/WidgetHelpers.h"

#include <QAction>
#include <QCoreApplication>
#include <QTextStream>

#include <gtest/gtest.h>
#include <memory>

class FreshInstallationTest : public ::testing::Test
{
protected:
    TempDataDir dir;
    db::Database &db = db::Database::instance();
    testhelpers::MessageResponder boxes;
    std::function<bool()> savedPrinter;

    void SetUp() override
    {
        savedPrinter = TReportRunTime::PrinterInstalled();
        TReportRunTime::PrinterInstalled() = [] { return false; };
        os::setRegistryFile(dir.filePath(QStringLiteral("registry.ini")));
        QCoreApplication::setApplicationName(
            QStringLiteral("duzazor-fresh-test-%1").arg(QCoreApplication::applicationPid()));
        QString log;
        QTextStream out(&log);
        ASSERT_EQ(InstallProgram(dir.filePath(QStringLiteral("data")), QStringLiteral(DUZAZOR_SCHEMA_DIR), out), 0)
            << log.toStdString();
        db.open(db::kAliasName);
        InitProgramVariables();
        LoadWorkingDate();
        TEnrolment e;
        e.companyName = QStringLiteral("晴川商贸");
        e.userId = QStringLiteral("A001");
        e.userName = QStringLiteral("张三");
        e.password = QStringLiteral("pw");
        ASSERT_TRUE(WriteEnrolment(e));
        ASSERT_TRUE(SaveSetting(QStringLiteral("不自动数据备份"), QStringLiteral("是")));
        // What the start-up installs before the main window.
        InstallComponentDialogs();
        InstallProgramWindows();
    }

    void TearDown() override
    {
        testhelpers::processEvents();
        db.close();
        DatabaseFolder.clear();
        DataFolder.clear();
        os::setRegistryFile(QString());
        TReportRunTime::PrinterInstalled() = savedPrinter;
    }

    std::unique_ptr<TMainForm> mainWindow()
    {
        auto form = std::make_unique<TMainForm>();
        EXPECT_TRUE(form->Created());
        testhelpers::showSized(form.get(), 1024, 768);
        return form;
    }

    // Closes a module window, then the main window, as a user does before leaving.
    static void closeWindows(TMainForm &main, QWidget *window)
    {
        if (window)
            window->close();
        testhelpers::processEvents();
        main.close();
        testhelpers::processEvents();
    }

    // Runs a main window command by its menu caption.
    static void command(TMainForm &main, const char *caption)
    {
        QAction *item = main.MenuItem(QString::fromUtf8(caption));
        ASSERT_TRUE(item) << caption;
        ASSERT_TRUE(item->isEnabled()) << caption;
        item->trigger();
        testhelpers::processEvents();
    }
};
