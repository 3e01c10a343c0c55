#pragma once
#include "platform/base/Exceptions.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <list>

class QAction;
class QPushButton;
class QRadioButton;
class QMenu;
class QMenuBar;
class QWidget;
namespace os { class SingleInstanceGuard; }

// A second window manager on one main window.
DUZAZOR_EXCEPTION_CLASS(EQXMainError, Exception);

// One open program window of the list (newest first).
struct TChildForm
{
    QPointer<QWidget> Handle; // the window; null once it is gone
    const QObject *Id = nullptr; // the window's address, to match its close
    bool Shown = true;        // shown, not minimised
    QString FormKey;
    QAction *MenuItem = nullptr; // its item under the window menu
};

// The main window's manager of program windows: the list of open windows mirrored in the
// window menu "打开的窗口", their shown, hidden and closed notifications, the browse check
// before a window opens, the guard that keeps the main window open while program windows are,
// the single running copy, and the path of the background picture in the registry.
//
// A listed window's notifications come from the window itself: minimised or restored (hidden
// and shown), and freed (closed); program windows are freed when they close.
class TQXMain : public QObject
{
    Q_OBJECT
public:
    // Raises EQXMainError "TQXMain" when `owner` already has one. Hooks the owner's closing.
    explicit TQXMain(QWidget *owner);
    ~TQXMain() override;

    // ---- properties -----------------------------------------------------------------------
    QMenuBar *MainMenu = nullptr;
    int MainMenuIndex = 7;    // top-level item used as the window menu
    QString DataBaseName;
    bool HideToolBar = false; // hide the owner's tool bars while a program window shows
    bool IsHidePanel = true;  // hide the owner's panels while a program window shows
    QString ImageFile;        // registry value name of the background picture path
    QString Date;             // working month "yyyymm", set by AttachMainWindow
    std::function<void()> AboutClick;
    bool SystemWindowOpen = false; // the old-data deletion window is open

    // ---- the main window ----------------------------------------------------------------------
    // Sets Date and makes sure this is the only running copy (CheckSingleInstance with the
    // application's name). False when another copy runs: the caller ends this one.
    bool AttachMainWindow(const QString &period);
    // False after "程序已经运行" when another copy holds "QX" + title; that copy is asked to
    // come forward. Otherwise this copy holds the name until the manager goes.
    bool CheckSingleInstance(const QString &title);

    // The user's browse right on the program of the group, names and id bound. An unknown
    // group or program shows its message; the caller shows the refusal itself.
    bool CheckRight(const QString &composeName, const QString &programName,
                    const QString &userId);

    // ---- the open-window list ---------------------------------------------------------------
    // True when an open window with the key was brought forward; a stale entry (its window
    // gone) is removed and false returned.
    bool ActivateChild(const QString &formKey);
    // Enters an opened window at the head of the list and appends its item to the window menu
    // with `caption`; choosing the item runs `clickHandler`.
    void RegisterChild(const QString &formKey, QWidget *window, std::function<void()> clickHandler,
                       const QString &caption);
    const std::list<TChildForm> &Children() const { return m_children; }
    int Count() const { return int(m_children.size()); }
    // The listed windows still open (a window closed just now is listed until it is freed).
    int OpenChildren() const;
    // Frees every listed window, newest first (the main window's end: each window goes while
    // the main window is whole).
    void FreeChildren();
    TChildForm *FindByHandle(const QWidget *window);
    TChildForm *FindByKey(const QString &formKey);
    bool AnyShown() const;
    QMenu *WindowMenu() const;

    // The notifications of a listed window (public so windows may send them directly).
    void ChildHidden(QWidget *window);
    void ChildShown(QWidget *window);
    void ChildClosed(QObject *window);

    // ---- background picture -------------------------------------------------------------------
    QString GetBackgroundImage();
    QString ChooseBackgroundImage();
    void ClearBackgroundImage();
    // The file dialog of ChooseBackgroundImage; replaceable (tests). Empty when cancelled.
    std::function<QString()> ChooseImageFile;

    void HideMainPanels();
    void ShowMainPanels();
    void HideMainBars();
    void ShowMainBars();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void removeEntry(std::list<TChildForm>::iterator it);
    void updateWindowMenu();
    // False when the close of the main window is refused.
    bool mayCloseMainWindow();

    QPointer<QWidget> m_owner;
    std::list<TChildForm> m_children;
    os::SingleInstanceGuard *m_guard = nullptr;
};

// The two-option choice window: two visible options (the first selected), a hidden third one,
// and "确定", which is also the Escape button. The caller sets the caption and option texts.
class TSelectReportForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSelectReportForm(QWidget *parent = nullptr);
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QRadioButton *RadioButton3; // hidden
    QPushButton *Button_ok;
    // OK when a visible option is chosen; otherwise "必须选择一个选项" and the window stays.
    void Button_okClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
