#pragma once
#include "Fun/BillSaveUnit.h"
#include "platform/data/DataTypes.h"
#include "shell/popforms/QXPopDialogUnit.h"

#include <QStringList>

#include <memory>

class QWidget;
class TQXDataSource;
class TQXNDBGrid;
class TQXQuery;

// The base of the bill windows: one bill header (its fields at the top) and its lines in a
// grid, on the header and line queries handed over by the bill management window that opens
// it. It fixes the function keys and the shared commands: new bill (F3), new line (F5), edit
// (F6), delete (F7), save (F8), cancel (F9), print (F11), close (F12) and the navigation.
//
// A new bill's header is kept in the header query's cache until its first line is written or
// the bill is saved; it then reaches its table in the same transaction as that line, so no
// line is ever stored without its header.
class TQXAppPopBillForm : public TQXPopDialog
{
    Q_OBJECT
public:
    explicit TQXAppPopBillForm(QWidget *owner = nullptr);
    ~TQXAppPopBillForm() override;

    QWidget *Panel3, *Panel4;
    TQXNDBGrid *DBGrid;
    std::unique_ptr<TQXDataSource> DSMaster, DSDetail;

    TQXPanelButton *button_cancel, *button_save, *button_edit, *button_delete, *button_add,
        *button_close, *Button_Print, *button_Ok, *Button_New, *button1_first, *button1_prior,
        *button1_next, *button1_last;

    TQXQuery *MasterQuery = nullptr;
    TQXQuery *DetailQuery = nullptr;
    QString BillWord;
    QString LineWord;
    bool NewBillMode = false;
    bool BillDeleted = false;
    bool HasMasterBookmark = false;
    TBookmark MasterBookmark = 0;
    bool HasDetailBookmark = false;
    TBookmark DetailBookmark = 0;

    void FormShow() override;
    virtual void Button_NewClick(QObject *sender);
    virtual void button_addClick(QObject *sender);
    virtual void button_editClick(QObject *sender);
    virtual void button_saveClick(QObject *sender);
    virtual void button_cancelClick(QObject *sender);
    virtual void button_deleteClick(QObject *sender);
    virtual void button_OkClick(QObject *sender);
    virtual void button_closeClick(QObject *sender);
    virtual void Button_PrintClick(QObject *sender);
    virtual void button1_firstClick(QObject *sender);
    virtual void button1_priorClick(QObject *sender);
    virtual void button1_nextClick(QObject *sender);
    virtual void button1_lastClick(QObject *sender);
    virtual void DBGridDblClick(QObject *sender);

    // Shows the window modally; when the loop ended without a close (the application ending)
    // the bill is left as a close leaves it, so the opener's queries are browsed again.
    int ShowModal();
    // Whether the bill holds what the user typed and nothing has written: a line being
    // entered, or the header of a stored bill being edited.
    bool BillTyped() const;

protected:
    // Every way of closing (关闭, the close box, the application's quit) asks here: a typed,
    // unsaved line or header refuses the close; otherwise an edit is cancelled, and a new bill
    // whose first line was not saved goes, so the opener's list is browsed again as it was.
    virtual void FormCloseQuery(bool &canClose);

    // The save protocol; a bill window sets its hook (the header totals).
    TBillSave &BillSave() { return m_save; }

private:
    bool QueriesOpen() const;
    // Cancels whatever is being edited (the command 取消, then the header's edit).
    void LeaveBill();
    // The header-and-first-line save of a new bill.
    TBillSave m_save;
    // The line and header being edited as the last command left them.
    QStringList m_lineAsLeft, m_headerAsLeft;
};
