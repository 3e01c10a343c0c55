#pragma once
#include "Fun/QXQueryLinks.h"
#include "platform/data/DataSource.h"
#include "platform/ui/Colors.h"

#include <QAbstractButton>
#include <QPointer>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

// The data source of the windows that edit data. On every state change of its data set it
// colours the window's data controls (browse and edit colours, the colour a focused control
// shows), locks and unlocks them by state and by each control's Tag, enables the window's
// buttons by state and then takes away what the user's rights do not allow.
//
// A bill window has two: the master one handles controls with a Tag below 500, the detail one
// those with 500 or more (IS_MASTER_CHANGE, IS_DETAIL_CHANGE).
//
// Tags: 0 (500) an ordinary data control; 1 a grid usable while editing; 2 (502) always
// read-only (list and combo boxes stay enabled, lookup controls editable); 3, 4 (503, 504) a
// read-only edit outside the tab order; 5 usable only while browsing; 6, 7 (506, 507) a button
// edit whose button works only while browsing (7: text read-only too); 30 usable only while
// browsing; 100 never touched; 200 a lookup control that stays editable.
class TQXDataSource : public TDataSource, public TQXDataSourceReceiver
{
public:
    // `owner`: the window whose controls are coloured and locked.
    explicit TQXDataSource(QWidget *owner, TDataSet *dataSet = nullptr);
    ~TQXDataSource() override;

    QWidget *Owner() const { return m_owner; }

    ui::TColor BrowseColor = 0xE2FCF8;
    ui::TColor EditColor = 0xFFFFFF;
    ui::TColor ColorOnFocus = 0;
    bool ActiveColor = false;
    // Controls the window colours itself (a read-only edit that stays white): their Tags and
    // the state lock them as any other, the state colours pass them by.
    std::vector<QPointer<QWidget>> OwnColours;

    using Button = QPointer<QAbstractButton>;
    // Tool-bar buttons.
    Button ButtonNew, ButtonAdd, ButtonEdit, ButtonPrint, ButtonCheck, ButtonDelete,
        ButtonCancel, ButtonSave, ButtonFind, ButtonPrior, ButtonNext, ButtonFirst, ButtonLast,
        ButtonOther;
    // Bit buttons.
    Button Button_Add, Button_New, Button_Edit, Button_Delete, Button_Find, Button_Print,
        Button_Check, Button_Save, Button_Cancel, Button_Close, Button_Prior, Button_Next,
        Button_First, Button_Last;
    // Further buttons usable only while browsing.
    Button SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5;

    // The user's rights for the window. None until the window gives them: a window that
    // never copies the user's rights gets no command buttons rather than all of them.
    bool RightAdd = false;
    bool RightEdit = false;
    bool RightPrint = false;
    bool RightCheck = false;
    bool RightDelete = false;
    // The tool bar's other command: browsing alone enables it, unless the window's command
    // writes rows (a move), which then gives it the add right here.
    bool RightOther = true;

    bool IS_MASTER_CHANGE = false;
    bool IS_DETAIL_CHANGE = false;

    // A button of a slot that carries another command (a window's settings or batch button on
    // the save button's place): no slot holds it any more, so neither the state nor the rights
    // switch it; the window enables it itself.
    void Release(QAbstractButton *button);

    // Installs StateChanged in place of the window's state-change handler (once) and runs it.
    void ActivateStateHook();
    void StateChanged(TDataSource *sender);
    // Colours and locks the window's controls by the data set's state and their Tags.
    void ColorControls();
    // Each command button stays enabled only when it was and its right is given.
    void ApplyRights();
    // Each command button := its right.
    void EnableByRights();

    // ---- the query's side -------------------------------------------------------------------
    // Off while the query works silently; on again colours the controls for the state now.
    void SetColoring(bool on) override;
    bool FocusField(const QString &fieldName) override;

private:
    enum class Pass { Plain, Master, Detail };
    // The command buttons with the right each one follows.
    std::vector<std::pair<const Button *, bool>> RightsTable() const;
    std::vector<Button *> Slots();
    bool Browsing() const;
    Pass CurrentPass() const;
    void ColorControl(QWidget *w, Pass pass, bool browsing);
    void DoStateWork();

    QPointer<QWidget> m_owner;
    bool m_hookInstalled = false;
    bool m_suspended = false;
    std::function<void(TDataSource *)> m_windowStateChange;
};
