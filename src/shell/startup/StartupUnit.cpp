#include "shell/startup/StartupUnit.h"

#include "Fun/QXExceptionUnit.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXSettingUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "platform/db/Alias.h"
#include "platform/db/Database.h"
#include "platform/ui/Application.h"
#include "shell/backup/RestoreSwapUnit.h"
#include "shell/forms/WindowPlacementUnit.h"
#include "shell/startup/DMUnit.h"
#include "shell/startup/EnrolFormUnit.h"
#include "shell/startup/LogonFormUnit.h"
#include "shell/main/MainFormUnit.h"
#include "shell/main/ProgramWindowsUnit.h"
#include "shell/startup/ShowFormUnit.h"

#include <QElapsedTimer>
#include <QPointer>

#include <memory>

namespace {

TMainFormFactory &mainFormFactory()
{
    static TMainFormFactory factory;
    return factory;
}

const QString kTitle = QStringLiteral("晴川duzazor");

} // namespace

void SetMainFormFactory(TMainFormFactory factory)
{
    mainFormFactory() = std::move(factory);
}

TStartupResult RunStartupSequence(const TStartupOptions &options)
{
    TStartupResult result;
    ui::installChineseQtTexts();
    InstallWindowPlacement();
    InstallAppExceptionHandler();
    // The small windows the common functions open (pickers, choices, the folder chooser).
    InstallComponentDialogs();
    CheckScreenResolution();

    auto splash = std::make_unique<TShowForm>(nullptr, options.splashMs);
    QElapsedTimer shown;
    shown.start();
    splash->show(); // starts the splash timer
    splash->repaint();
    QCoreApplication::processEvents();

    AliasMissing = false;
    auto dm = std::make_unique<TDM>();
    QCoreApplication::setApplicationName(kTitle);
    QGuiApplication::setApplicationDisplayName(kTitle);
    if (AliasMissing) {
        result.outcome = TStartupOutcome::AliasMissing;
        return result;
    }
    // A restore a crash cut short is finished or undone before the database is opened.
    QString unrecovered;
    if (!RecoverInterruptedRestore(db::aliasPath(db::kAliasName), &unrecovered))
        qWarning("restore not repaired: %s", qUtf8Printable(unrecovered));

    // The about box's maker is there before the main window, whose "关于" depends on it.
    InstallProgramWindow(SystemFormKey::About);
    std::unique_ptr<QWidget> mainForm;
    if (mainFormFactory()) {
        mainForm.reset(mainFormFactory()());
        if (!mainForm) {
            result.outcome = TStartupOutcome::NoMainWindow;
            return result;
        }
        // Then the about box, which lives with the main window until the program ends.
        if (const TProgramWindowFactory aboutBox = ProgramWindowFactory(SystemFormKey::About)) {
            TProgramWindowContext about;
            about.Owner = mainForm.get();
            aboutBox(about);
        }
    }
    // Without a main window yet, the data module connects here; the main window does so itself.
    dm->MainDatabase.Open();
    LoadProgramSwitches();

    while (splash->Waiting())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    result.splashShownMs = shown.elapsed();
    splash.reset();

    const double administrators =
        GetSqlNumber(db::kDatabaseName,
                     QStringLiteral("SELECT  Count(USE_ID) from SYS_USER_TABLE WHERE  "
                                    "SYS_USER ='是'"));
    int answer = QDialog::Rejected;
    result.enrolment = administrators <= 0;
    if (result.enrolment) {
        TEnrolForm enrol(mainForm.get());
        answer = enrol.exec();
    } else {
        TLogonForm logon(mainForm.get());
        answer = logon.exec();
    }

    auto finish = [&] {
        mainForm.reset();
        dm.reset();
    };
    if (answer != QDialog::Accepted) {
        result.outcome = TStartupOutcome::DialogRefused;
        finish();
        return result;
    }
    if (!mainForm) {
        result.outcome = TStartupOutcome::LoggedOn;
        finish();
        return result;
    }
    mainForm->show();
    if (options.runMessageLoop)
        result.exitCode = QCoreApplication::exec();
    result.outcome = TStartupOutcome::MainWindowClosed;
    finish();
    return result;
}

int RunStartup(int argc, char **argv)
{
    ui::Application app(argc, argv);
    SetMainFormFactory(CreateMainForm);
    try {
        return RunStartupSequence().exitCode;
    } catch (const std::exception &e) {
        // Before the message loop runs an error ends the program after its message.
        ui::Application::handleException(nullptr, e);
        return 1;
    }
}
