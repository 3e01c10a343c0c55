#pragma once
#include <QList>
#include <QString>

#include <functional>

class QMenuBar;
class QToolBar;
class QWidget;

// The program windows the main window opens, by form key (the window class name without its
// leading "T"), and the one registry of factories that make them. A window's own .cpp declares
// its factory with one TProgramWindowRegistrar line; InstallProgramWindows() puts every
// declared factory in effect. A menu item whose key has no factory is disabled.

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

// Registers (or, with an empty factory, removes) the factory of a form key. The declared windows
// come in through InstallProgramWindows(); tests put their own factories in with this.
void RegisterProgramWindow(const QString &formKey, TProgramWindowFactory factory);
// The factory of a form key; empty when the window is not part of the program.
TProgramWindowFactory ProgramWindowFactory(const QString &formKey);
bool HasProgramWindow(const QString &formKey);

// Declares a window of the program: one line at namespace scope in the window's own .cpp,
//   static const TProgramWindowRegistrar registrar(QStringLiteral("DecimalForm"),
//                                                  OwnedWindow<TDecimalForm>);
// The declaration runs while the program loads (the layer libraries are linked whole, so no
// window's object file is dropped); the factory takes effect at InstallProgramWindows().
class TProgramWindowRegistrar
{
public:
    TProgramWindowRegistrar(const QString &formKey, TProgramWindowFactory factory);
};

// Puts the declared factory of every window in the registry. Called once before the main
// window is made.
void InstallProgramWindows();
// Puts the declared factory of one window in the registry (the start-up's about box, which
// is there before the main window); false when no window declares the key.
bool InstallProgramWindow(const QString &formKey);

// The usual factories. A base-form window for the main window, locking the tool bar and menu
// its lock pairs give it:
template <class Form>
QWidget *OwnedWindow(const TProgramWindowContext &context)
{
    auto *form = new Form(context.Owner);
    form->LockToolBar = context.ToolBar;
    form->LockMenu = context.MainMenu;
    return form;
}

// A window made for its owner and nothing else (the modal system windows):
template <class Form>
QWidget *OwnerWindow(const TProgramWindowContext &context)
{
    return new Form(context.Owner);
}

// A window owned by the application, with no owner (the repair window):
template <class Form>
QWidget *ApplicationWindow(const TProgramWindowContext &)
{
    return new Form(nullptr);
}
