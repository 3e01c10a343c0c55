#pragma once
#include "shell/forms/QXChildUnit.h"

#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>

class QFrame;
class QHBoxLayout;
class QKeyEvent;
class QMenuBar;
class QToolBar;
class QVBoxLayout;
class TDataSet;
class TQXDataSource;
class TQXQuery;
class TQXSetForm;
class TUpdateSQL;

// A tool-bar button of the base forms. `OnClick` is its click handler (none: the button and
// its function key do nothing); it runs with the exceptions it raises handed to the
// application exception handler.
class TQXToolButton : public QToolButton
{
    Q_OBJECT
public:
    TQXToolButton(const QString &name, const QString &caption, QWidget *parent);
    std::function<void(QObject *sender)> OnClick;
};

// The root of the program windows: the framework component QXChild configured with the
// program-wide look, the date settings, the menu lock while the window lives, the program
// names and the user's rights.
//
// The handlers of the original keep their names as virtual members; a descendant overrides
// one and calls the inherited one first. FormShow runs on the first show only. FormCloseQuery
// runs after the framework's own close guard; FormClose once closing is allowed (the window
// is then freed).
class TQXBaseForm : public QWidget
{
    Q_OBJECT
public:
    // `owner`: the main window (the window stays above it) or nullptr.
    explicit TQXBaseForm(QWidget *owner = nullptr);
    ~TQXBaseForm() override;

    TQXChild *QXChild;
    TQXSetForm *QXSetForm;

    QString ComposeName;
    QString ProgramName;
    TRightData Rights;
    // The main window's bars the window locks; a bar that has gone is left alone.
    QPointer<QToolBar> LockToolBar;
    QPointer<QMenuBar> LockMenu;
    QPointer<QToolBar> LockToolBar2;
    QPointer<QMenuBar> LockMenu2;
    bool LockSecondKind = false;
    bool Closed = false;

    // The query's working values: year and month, today, operator, working date, colour.
    void PrepareQuery(TQXQuery *query);
    // The user's rights (each command its own) and the default colours into `dataSource`.
    void ApplyRightsToDataSource(TQXDataSource *dataSource);
    // The user's rights for ComposeName / ProgramName; none when either name is empty.
    TRightData LookUpRights() const;
    // A module window fills the main window's client area (10 and 35 pixels short of it), or
    // takes `fallback` where there is no laid-out main window.
    void SizeToMainClient(QSize fallback = QSize(1000, 640));

    virtual void FormShow();
    virtual void FormCloseQuery(bool &canClose);
    virtual void FormClose();
    virtual void FormKeyDown(QKeyEvent *key);

protected:
    void closeEvent(QCloseEvent *event) override;
    // The single border holds the window at its size once its first show has sized it (a
    // window that holds a range of its own, or is fixed, keeps that).
    void showEvent(QShowEvent *event) override;
    // Releases the menu lock and runs the framework's clean-up; every descendant that owns
    // data sets calls it first in its destructor (it runs once).
    void FormDestroy();

private:
    void Lock(bool enable);
    bool m_locked = false;
    bool m_sizeHeld = false;
};

// A window with the standard tool bar (F5 to F12). Descendants add their controls to
// ClientArea.
class TQXAppForm : public TQXBaseForm
{
    Q_OBJECT
public:
    explicit TQXAppForm(QWidget *owner = nullptr);

    bool Checking = false;

    QFrame *CoolBar1;
    QWidget *ToolBar1;
    QWidget *ClientArea;
    QVBoxLayout *ClientLayout;

    TQXToolButton *button_add, *button_edit, *button_delete, *button_save, *button_cancel,
        *button_find, *button_First, *button_Prior, *button_next, *button_Last, *Button_Other,
        *button_check, *button_print, *button_close;

    void FormShow() override;
    void FormKeyDown(QKeyEvent *key) override;

    virtual void button_addClick(QObject *sender);
    virtual void button_editClick(QObject *sender);
    virtual void button_deleteClick(QObject *sender);
    virtual void button_saveClick(QObject *sender);
    virtual void button_cancelClick(QObject *sender);
    virtual void button_checkClick(QObject *sender);
    virtual void button_closeClick(QObject *sender);

protected:
    TQXToolButton *AddToolButton(const QString &name, const QString &caption);
};

// A list or master window over one query with cached updates, its data source bound to the
// tool bar and its update object.
class TQXDForm : public TQXAppForm
{
    Q_OBJECT
public:
    explicit TQXDForm(QWidget *owner = nullptr);
    ~TQXDForm() override;

    QWidget *Panel1;
    std::unique_ptr<TQXQuery> QueryOwned;
    std::unique_ptr<TUpdateSQL> UpdateSQLOwned;
    TQXQuery *Query;
    TUpdateSQL *UpdateSQL1;
    std::unique_ptr<TQXDataSource> DS;

    bool Adding = false;
    bool Editing = false;
    // The ORDER BY clause of the list, empty at creation: the window sets it (asked through
    // SelectSortOrder or its default) and appends it to its list statement.
    QString SortClause;
    TQXQuery *ActionQuery;
    TDataSet *NavigateDataSet;

    void FormShow() override;

    void button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button_deleteClick(QObject *sender) override;
    void button_saveClick(QObject *sender) override;
    void button_cancelClick(QObject *sender) override;
    void button_checkClick(QObject *sender) override;
    virtual void button_FirstClick(QObject *sender);
    virtual void button_PriorClick(QObject *sender);
    virtual void button_nextClick(QObject *sender);
    virtual void button_LastClick(QObject *sender);

private:
    bool ActionOpen() const;
};

// The base of the summary windows: its own tool bar (statistics F5, find F10, print F11,
// close F12), a query and its data source.
class TQXAnalyzeForm : public TQXBaseForm
{
    Q_OBJECT
public:
    explicit TQXAnalyzeForm(QWidget *owner = nullptr);
    ~TQXAnalyzeForm() override;

    QFrame *CoolBar1;
    QWidget *ToolBar1;
    QWidget *Panel1; // hidden
    QWidget *ClientArea;
    QVBoxLayout *ClientLayout;
    TQXToolButton *Button_New, *button_analyze, *button_find, *button_First, *button_Prior,
        *button_next, *button_Last, *button_print, *button_close, *button_Other;

    std::unique_ptr<TQXQuery> QueryOwned;
    TQXQuery *Query;
    std::unique_ptr<TQXDataSource> DS;
    TDataSet *NavigateDataSet;

    void FormShow() override;
    void FormKeyDown(QKeyEvent *key) override;

    virtual void button_closeClick(QObject *sender);
    virtual void button_FirstClick(QObject *sender);
    virtual void button_PriorClick(QObject *sender);
    virtual void button_nextClick(QObject *sender);
    virtual void button_LastClick(QObject *sender);

protected:
    TQXToolButton *AddToolButton(const QString &name, const QString &caption);
};

// Runs the button's click handler with `sender` when the button is visible and enabled and
// has one; false when it did nothing.
bool ClickThroughButton(TQXToolButton *button, QWidget *form, QObject *sender);

// The framework component with the program-wide database, look and dialect, and the date
// settings ("-", "yyyy-mm-dd"), as every window's creation sets them before Setup.
void ConfigureFrameworkComponent(TQXChild *child);
// The bottom button panel "Panel2" of the pop-ups (buttons laid out in a row).
QWidget *NewButtonPanel(QWidget *form);
// The working values of a window's query: year and month, today (where `withDay`), operator,
// working date, focus colour and dialect.
void PrepareFormQuery(TQXQuery *query, bool withDay);
// A data source that enables its buttons by state alone until the window's rights are
// applied at its first show.
void AllRightsOn(TQXDataSource *dataSource);
// The rights (each command its own) and the default colours into `dataSource`.
void ApplyRightsTo(TQXDataSource *dataSource, const TRightData &rights);

enum class TNavStep { First, Prior, Next, Last };
// One navigation step on `ds` (nothing when it is not open): an empty data set is told only
// where `tellEmpty`; a step that cannot move says the end ("已到第一个纪录", "已到最后一个纪录").
void NavigateStep(TDataSet *ds, TNavStep step, bool tellEmpty);
