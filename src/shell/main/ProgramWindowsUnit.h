#pragma once
#include <QList>
#include <QString>

#include <functional>

class QMenuBar;
class QToolBar;
class QWidget;

// The program windows the main window opens, by form key (the window class name without its
// leading "T"), and the one registry of factories that make them. A window's own unit adds
// its factory (InstallProgramWindows); a menu item whose key has no factory is disabled.

// Which of the main window's lock pairs a window receives while it is open.
enum class TLockPairs { None, First, Second, Both };

// One program window opened by the program-window rule.
struct TProgramWindowInfo
{
    QString MenuCaption; // the menu item, also the caption of its entry under "打开的窗口"
    QString FormKey;
    QString ComposeName; // program group of the browse check
    QString ProgramName; // program of the browse check
    TLockPairs Lock = TLockPairs::None;
    bool ApplicationOwned = false; // owned by the application and left on top (the ledger)
};

// The 41 program windows in menu order (the first five menus of the main window).
const QList<TProgramWindowInfo> &ProgramWindowTable();
// The row of a menu caption; nullptr when it is none of them.
const TProgramWindowInfo *FindProgramWindow(const QString &menuCaption);

// What a factory is given: the owner the window is created for (nullptr for an
// application-owned window) and, by the window's lock pairs, the main window's tool bar and
// menu that its base form locks while it is open.
struct TProgramWindowContext
{
    QWidget *Owner = nullptr;
    TLockPairs Lock = TLockPairs::None;
    QToolBar *ToolBar = nullptr;
    QMenuBar *MainMenu = nullptr;
};

// Makes the window, not yet shown. The program windows are top-level windows the main window
// frees when they close; the system windows run modally (repair, numbering settings, users,
// about) and are freed by the main window after exec().
using TProgramWindowFactory = std::function<QWidget *(const TProgramWindowContext &context)>;

// Form keys of the system windows the main window opens besides the table.
namespace SystemFormKey {
inline const QString User = QStringLiteral("UserForm");
inline const QString PasswordChange = QStringLiteral("PasswordChangeForm");
inline const QString DeleteData = QStringLiteral("DeleteDataForm");
inline const QString DataRebuild = QStringLiteral("DataRebuildForm");
inline const QString SetAutoID = QStringLiteral("SetAutoIDForm");
inline const QString About = QStringLiteral("AboutForm");
} // namespace SystemFormKey

// Registers (or, with an empty factory, removes) the factory of a form key.
void RegisterProgramWindow(const QString &formKey, TProgramWindowFactory factory);
// The factory of a form key; empty when the window is not part of the program.
TProgramWindowFactory ProgramWindowFactory(const QString &formKey);
bool HasProgramWindow(const QString &formKey);

// Registers the factories of every window that is part of the program. Called once before the
// main window is made; a window's unit adds its line here.
void InstallProgramWindows();
