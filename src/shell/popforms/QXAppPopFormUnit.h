#pragma once
#include "shell/popforms/QXPopDialogUnit.h"

#include <memory>

class TQXDataSource;
class TQXNDBGrid;
class TQXQuery;
class TUpdateSQL;

// The base of the pick pop-ups: a grid over the window's own query, from which the user picks
// a row with 确定 (F3) and in which rows are added, edited, deleted, saved and cancelled. The
// opener either sets the program names (the window looks its rights up at its first show) or
// copies its own rights in; without either the window has none. Closing only hides the
// window; the opener reads the chosen row and frees it.
class TQXAppPopForm : public TQXPopDialog
{
    Q_OBJECT
public:
    explicit TQXAppPopForm(QWidget *owner = nullptr);
    ~TQXAppPopForm() override;

    QString ComposeName;
    QString ProgramName;
    // The ORDER BY clause of the list, empty at creation; the window keeps it between reloads
    // and appends it to its list statement (an opener may set it before showing).
    QString SortClause;

    QWidget *Panel3;
    TQXNDBGrid *DBGrid;
    std::unique_ptr<TQXQuery> QueryOwned;
    std::unique_ptr<TUpdateSQL> UpdateSQLOwned;
    TQXQuery *Query;
    TUpdateSQL *UpdateSQL1;
    std::unique_ptr<TQXDataSource> DS;

    TQXPanelButton *button_cancel, *button_save, *button_edit, *button_delete, *button_add,
        *button_close, *button_find, *Button_Print, *button_Ok;

    void FormShow() override;

    virtual void button_addClick(QObject *sender);
    virtual void button_editClick(QObject *sender);
    virtual void button_deleteClick(QObject *sender);
    virtual void button_saveClick(QObject *sender);
    virtual void button_cancelClick(QObject *sender);
    virtual void button_OkClick(QObject *sender);
    virtual void button_closeClick(QObject *sender);
    virtual void DBGridDblClick(QObject *sender);
};
