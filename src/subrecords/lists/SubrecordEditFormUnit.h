#pragma once
#include "registers/fields/FieldEditFormUnit.h"

#include <functional>

class QLabel;
class TQX3DLabel;
struct TSubrecordListMember;

// "<title>资料录入编辑窗口": the rows of a sub-record list, on the list's own query, laid out
// from the list's configuration rows. Slot 1 must hold a value before a save; approval goes
// through the status dialog, only while browsing; add, edit and delete each need their own
// right. The status bar follows every state change of the rows.
class TSubrecordEditForm : public TFieldEditForm
{
    Q_OBJECT
public:
    TSubrecordEditForm(const TSubrecordListMember &member, QWidget *owner = nullptr);
    ~TSubrecordEditForm() override;

    const TSubrecordListMember &Member;
    TQX3DLabel *Label24; // the partner's number and name
    QLabel *StatusBar;   // the row's status, red while "未审核"

    QString OwnerId;
    QString OwnerName;
    bool AddOnShow = false;
    bool EditOnShow = false;
    // The list's delete of the current row (with its attachments).
    std::function<void()> DeleteRow;

    // The control placed in slot 1 (none when no row fills it).
    QWidget *FirstSlotControl() const;

    void FormShow() override;
    void Button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button_saveClick(QObject *sender) override;
    void button_cancelClick(QObject *sender) override;
    void button_deleteClick(QObject *sender) override;
    void button_OkClick(QObject *sender) override; // 审核
    void button1_firstClick(QObject *sender) override;
    void button1_priorClick(QObject *sender) override;
    void button1_nextClick(QObject *sender) override;
    void button1_lastClick(QObject *sender) override;
    void ShowStatus();

private:
    void ShowHeading();
    void FocusFirstSlot();
};

// The status dialog over a sub-record row: "未审核" or "已审核", the other one offered; a
// changed choice is stamped with the user and the working date. True when written.
bool AskSubrecordStatus(QWidget *owner, TQXQuery *rows);
