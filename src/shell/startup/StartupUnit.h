#pragma once
#include <QString>

#include <functional>

class QWidget;

// The program's start: screen check, splash, data module, main window and about box, the
// wait for the splash time, then logon (when an administrator exists) or the first-run
// enrolment, and the message loop once that dialog ended with OK.

// Creates the main window (its creation connects the database and reads the settings).
// Returning nullptr ends the program (for instance a second running copy). Set by the main
// window's unit; while none is set the start-up ends after logon or enrolment.
using TMainFormFactory = std::function<QWidget *()>;
void SetMainFormFactory(TMainFormFactory factory);

enum class TStartupOutcome {
    None,
    AliasMissing,     // the help for the missing alias was shown
    NoMainWindow,     // the main window's creation ended the program
    DialogRefused,    // logon or enrolment ended without OK
    LoggedOn,         // OK, and no main window to run
    MainWindowClosed, // OK, the message loop ran until the main window closed
};

struct TStartupOptions
{
    int splashMs = 3000;     // the least time the splash window stays
    bool runMessageLoop = true;
};

struct TStartupResult
{
    int exitCode = 0;
    TStartupOutcome outcome = TStartupOutcome::None;
    bool enrolment = false;  // the enrolment dialog ran (else logon, when a dialog ran)
    qint64 splashShownMs = 0; // how long the splash window was on the screen
};

// The sequence on the running application object.
TStartupResult RunStartupSequence(const TStartupOptions &options = {});

// main(): makes the application object, then runs the sequence; the process's exit code.
int RunStartup(int argc, char **argv);
