#pragma once
#include "Fun/QXFileUnit.h"
#include "platform/ui/Colors.h"
#include "platform/base/Exceptions.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QKeyEvent;
class QWidget;
class TDataSet;
class TQXDataSource;

// An operation the component does not allow (a second framework component on one window).
DUZAZOR_EXCEPTION_CLASS(EInvalidOperation, Exception);

// The rights of one user for one program: seven yes/no rights in the order of the rights
// table's columns, and whether a rights row was found at all.
struct TRightData
{
    bool Add = false;
    bool Edit = false;
    bool Delete = false;
    bool Browse = false;
    bool Print = false;
    bool Verify = false;
    bool Currency = false;
    bool Found = false;
};

// The rights a window works with: the add right alone enables the add, edit and delete
// commands (the manage and delete columns are kept by the user window and enrolment; no
// window reads them).
TRightData WindowRights(TRightData rights);

// Indexes of the right columns, as SetRight and GetRight count them.
enum TRightIndex {
    riAdd = 0, riEdit = 1, riDelete = 2, riBrowse = 3, riPrint = 4, riVerify = 5, riCurrency = 6
};

enum TMoveOption { moEnter = 1, moUpDn = 2 };
using TMoveOptions = int; // a set of TMoveOption bits

// The window notifications a program window sends the main window: shown (restored or
// maximised, or placed by ShowChild), hidden (minimised), closed (closing was allowed). They
// are posted: the main window's slots run after the current event. `handle` is the window's
// FormHandle; `form` is the window, or nullptr when it is gone by then.
class TQXFormMessages : public QObject
{
    Q_OBJECT
public:
    static TQXFormMessages &instance();

    void Post(int kind, qint64 handle, QWidget *form);
    enum { Hide, Show, Close };

signals:
    void TQXHideFormMessage(qint64 handle, QWidget *form);
    void TQXShowFormMessage(qint64 handle, QWidget *form);
    void TQXCloseFormMessage(qint64 handle, QWidget *form);
};

// The framework component of every window (one per window, a child of it): the system's look
// on the window's controls and data sources, the current user's rights for the window's
// program, focus moves by Enter and the arrow keys, the guard that refuses closing while a
// data set is being edited, the once-only show handler, the clean-up when the window goes
// (the window's handlers on its data sources dropped, data sets closed, grid layouts saved)
// and the window notifications to the main window.
//
// The window's own handlers are the std::function members OnKeyDown, OnCloseQuery, OnShow
// and OnDestroy; the component calls them from its hooks. Data sets and data sources are not
// widgets, so the window registers the ones the component should look after (AddDataSet,
// AddDataSource).
class TQXChild : public QObject
{
    Q_OBJECT
public:
    // Raises EInvalidOperation "TQXChild控件只能有一个" when `owner` already has one.
    explicit TQXChild(QWidget *owner);
    ~TQXChild() override;

    QWidget *Owner() const { return m_owner; }

    // ---- published properties -------------------------------------------------------------
    bool EnterMove = true;
    TMoveOptions Options = moEnter | moUpDn;
    bool EditNoBeep = true;
    bool NotTopShow = false;
    bool MainMenuChange = false;
    QString DataBaseName;
    ui::TColor Color = ui::clWindow;
    ui::TColor LabelColor = ui::clBtnFace;
    ui::TColor EditColor = ui::clWindow;
    ui::TColor ColorOnFocus = ui::clAqua;
    QString Language;
    TSqlType SqlType = urStandard;

    // ---- public state -----------------------------------------------------------------------
    qint64 FormHandle = -1; // the window's handle after Setup; -1 before and after closing
    int RestoreTop = 0;     // top taken again when the window is restored (0: none)
    int ShowMode = 0;
    static const QStringList &RightColumns(); // "ADD_RIGHT" ... "CURRENCY_RIGHT", index order

    // ---- the window's own handlers, chained by the hooks ------------------------------------
    std::function<void(QObject *sender, QKeyEvent *key)> OnKeyDown;
    std::function<void(QObject *sender, bool &canClose)> OnCloseQuery;
    std::function<void(QObject *sender)> OnShow;
    std::function<void(QObject *sender)> OnDestroy;

    // ---- what the window registers ----------------------------------------------------------
    void AddDataSet(TDataSet *dataSet);
    void AddDataSource(TQXDataSource *dataSource);
    const std::vector<TDataSet *> &DataSets() const { return m_dataSets; }

    // Takes the window's handle, hooks its keys, close, show and state changes, and applies
    // the look. Called once by the base form's creation after the properties are set.
    void Setup();
    // The look of every control of `form` by class and Tag, and of the registered data
    // sources and queries. Runs at Setup and again at the first show.
    void ApplyLook(QWidget *form);

    // ---- rights -------------------------------------------------------------------------------
    // The user's rights for the (group, program) pair, read from the rights tables with the
    // names and id bound. An unknown group or program shows its message and gives no rights.
    TRightData GetRights(const QString &composeName, const QString &programName,
                         const QString &userId) const;
    // GetRights as a window takes them (WindowRights).
    TRightData GetWindowRights(const QString &composeName, const QString &programName,
                               const QString &userId) const;
    // One right column's text; "否" when there is no row or the value is empty.
    QString GetRight(const QString &userId, int composeId, int programId, int rightIndex) const;
    // Writes one right column ("是" or "否"), adding the row when the user has none.
    // Returns false when nothing was written (no database name: after its message); an error
    // of the engine passes on to the caller.
    bool SetRight(const QString &userId, int composeId, int programId, const QString &value,
                  int rightIndex);

    // ---- placing and showing --------------------------------------------------------------
    // Places the window over its owner (the main window), shows it and tells the main window.
    // Returns the handle, or 0 when showing failed (after the close notification).
    qint64 ShowChild(int mode);
    // The main window's tool bars and its panel "MainPanel" made visible.
    void ShowMainBars();
    // The top and left ShowChild gives a window of `size` over a main window of `mainHeight`
    // and `mainClientWidth`.
    static QPoint ChildPosition(int mainHeight, int mainClientWidth, int height, int width);

    // ---- the hooks (public so windows and tests may call them the way events do) -------------
    // True when the key was taken (the focus moved): the control does not see it.
    bool FormKeyDownHook(QKeyEvent *key);
    void FormCloseQueryHook(bool &canClose);
    void FormDestroyHook();
    void FormShowHook();
    bool ShownOnce() const { return m_shownOnce; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool FilterEvent(QObject *watched, QEvent *event);
    void PostMessage(int kind);
    QWidget *MainWindow() const;
    void StateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);

    QPointer<QWidget> m_owner;
    // The key press last handled and the widget it was first seen at.
    const QEvent *m_keyEvent = nullptr;
    QPointer<QWidget> m_keyReceiver;
    std::vector<TDataSet *> m_dataSets;
    std::vector<TQXDataSource *> m_dataSources;
    bool m_setup = false;
    bool m_shownOnce = false;
    bool m_destroyed = false;
};

// The font of a language: "GB" 宋体 9 points, any other the traditional-Chinese font, 10.
QFont LanguageFont(const QString &language);
