#pragma once
#include "support/DbFixture.h"
#include "support/MessageResponder.h"

#include "platform/db/Database.h"
#include "platform/os/Registry.h"
#include "shell/main/ProgramWindowsUnit.h"
#include "shell/startup/StartupUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"

#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

// Stands in for the main window in the start-up tests: counts how often it was shown.
class ShownCounter : public QWidget
{
public:
    static inline int shows = 0;
    static inline int created = 0;
    ShownCounter() { ++created; }

protected:
    void showEvent(QShowEvent *event) override
    {
        ++shows;
        QWidget::showEvent(event);
    }
};

// A fresh installed database, its own registry file and a message responder; no main window
// (nor numbering settings window) registered unless a test registers one.
class StartupTest : public ::testing::Test
{
protected:
    DbFixture fixture{DbFixture::WithSchema};
    testhelpers::MessageResponder responder;

    void SetUp() override
    {
        os::setRegistryFile(fixture.filePath("registry.ini"));
        SetMainFormFactory(nullptr);
        ShownCounter::shows = 0;
        ShownCounter::created = 0;
    }
    void TearDown() override
    {
        SetMainFormFactory(nullptr);
        // The real main window registers the program's windows; the settings window would
        // otherwise open, unanswered, after the enrolment of a later test.
        RegisterProgramWindow(SystemFormKey::SetAutoID, nullptr);
        os::setRegistryFile(QString());
    }

    // The sequence with a short splash; the database is open again afterwards for reading.
    TStartupResult start(int splashMs = 10)
    {
        TStartupOptions options;
        options.splashMs = splashMs;
        TStartupResult r = RunStartupSequence(options);
        reopen();
        return r;
    }
    static void reopen()
    {
        if (!db::Database::instance().isOpen())
            db::Database::instance().open();
    }
    static qint64 count(const QString &sql, const db::Params &params = {})
    {
        reopen();
        return db::Database::instance().value(sql, params).toLongLong();
    }
    static void addUser(const QString &id, const QString &name, const QString &storedPassword,
                        bool administrator, bool active = true)
    {
        reopen();
        db::Database::instance().exec(
            "INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT) "
            "VALUES (:ID, :NAME, :PW, :SYS, :STOP)",
            {{"ID", id},
             {"NAME", name},
             {"PW", storedPassword},
             {"SYS", administrator ? QStringLiteral("是") : QStringLiteral("否")},
             {"STOP", active ? QStringLiteral("有效") : QStringLiteral("停用")}});
    }
};
