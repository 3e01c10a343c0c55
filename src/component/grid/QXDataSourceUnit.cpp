/*
 * Locks and colours a window's input controls by the state of the data set, and enables its
 * command buttons by that state and the Right flags. ActivateStateHook puts StateChanged in front
 * of the window's own OnStateChange handler; from there DoStateWork treats the controls, then the
 * buttons, then the rights. A control's Tag chooses its rule, and the current pass decides which
 * Tags count: the detail pass takes those from 500 up, the master pass those below. FocusField
 * works apart from this and finds the control that shows a field.
 */
#include "component/grid/QXDataSourceUnit.h"

#include "component/grid/QXDBGridUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Controls.h"

#include <QWidget>

#include <algorithm>

namespace {

// The exact class of a control: the data-aware classes derive from the plain ones here, and
// each class has its own rule.
template <class T> T *exactly(QWidget *w)
{
    // T needs its own Q_OBJECT: without it staticMetaObject would be the base class's and the test
    // would match the base. A class derived further matches nothing here and so gets no class
    // rule.
    return w->metaObject() == &T::staticMetaObject ? static_cast<T *>(w) : nullptr;
}

void giveColors(qxcontrols::TFocusColors *c, ui::TColor state, ui::TColor focus)
{
    c->SetColor(state);
    c->SetColorBeforeFocus(state);
    c->SetColorOnFocus(focus);
}

void setEnabled(const QPointer<QAbstractButton> &b, bool on)
{
    // A slot may be unset, or its button already destroyed, which the QPointer shows as null.
    if (b)
        b->setEnabled(on);
}

// Leaves the tab order: reachable by the mouse only.
void leaveTabOrder(QWidget *w)
{
    w->setFocusPolicy(Qt::ClickFocus);
}

} // namespace

TQXDataSource::TQXDataSource(QWidget *owner, TDataSet *dataSet) : m_owner(owner)
{
    SetAutoEdit(false);
    if (dataSet)
        SetDataSet(dataSet);
}

TQXDataSource::~TQXDataSource() = default;

bool TQXDataSource::Browsing() const
{
    const TDataSetState s = State();
    // Every state but edit and insert counts as browsing, a closed data set included.
    return s != dsEdit && s != dsInsert;
}

TQXDataSource::Pass TQXDataSource::CurrentPass() const
{
    // The master pass wins when both flags are set.
    if (IS_MASTER_CHANGE)
        return Pass::Master;
    if (IS_DETAIL_CHANGE)
        return Pass::Detail;
    return Pass::Plain;
}

std::vector<TQXDataSource::Button *> TQXDataSource::Slots()
{
    // A button slot added to the class belongs in this list too, or Release will not clear it.
    return {&ButtonNew,    &ButtonAdd,    &ButtonEdit,    &ButtonPrint,   &ButtonCheck,   &ButtonDelete,
            &ButtonCancel, &ButtonSave,   &ButtonFind,    &ButtonPrior,   &ButtonNext,    &ButtonFirst,
            &ButtonLast,   &ButtonOther,  &Button_Add,    &Button_New,    &Button_Edit,   &Button_Delete,
            &Button_Find,  &Button_Print, &Button_Check,  &Button_Save,   &Button_Cancel, &Button_Close,
            &Button_Prior, &Button_Next,  &Button_First,  &Button_Last,   &SpeedButton1,  &SpeedButton2,
            &SpeedButton3, &SpeedButton4, &SpeedButton5};
}

void TQXDataSource::Release(QAbstractButton *button)
{
    // Goes through all the slots, since one button may stand in several. State and rights changes
    // then leave it alone.
    for (Button *slot : Slots())
        if (*slot == button)
            *slot = nullptr;
}

void TQXDataSource::ActivateStateHook()
{
    // A second run would store the hook itself as the window's handler, and StateChanged would
    // then call itself without end.
    if (m_hookInstalled)
        return;
    m_hookInstalled = true;
    m_windowStateChange = OnStateChange;
    OnStateChange = [this](TDataSource *sender) { StateChanged(sender); };
    // Brings controls and buttons into line with the present state at once; the window's handler
    // gets a null sender this time.
    StateChanged(nullptr);
}

void TQXDataSource::StateChanged(TDataSource *sender)
{
    if (ActiveColor && !m_suspended)
        DoStateWork();
    // Called after the work here, so the window can still change what was set, and called also
    // while colouring is suspended.
    if (m_windowStateChange)
        m_windowStateChange(sender);
}

void TQXDataSource::DoStateWork()
{
    ColorControls();
    const bool browsing = Browsing();
    for (const Button *b :
         {&Button_Add, &Button_New, &Button_Edit, &Button_Delete, &Button_Prior, &Button_Next,
          &Button_First, &Button_Last, &Button_Print, &Button_Find, &Button_Check, &Button_Close,
          &ButtonNew, &ButtonAdd, &ButtonEdit, &ButtonPrint, &ButtonCheck, &ButtonFind,
          &ButtonOther, &ButtonDelete, &ButtonPrior, &ButtonNext, &ButtonFirst, &ButtonLast,
          &SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4, &SpeedButton5})
        setEnabled(*b, browsing);
    // Save and Cancel go the opposite way to the other buttons and are in no rights list, so the
    // state alone decides them.
    for (const Button *b : {&Button_Save, &Button_Cancel, &ButtonSave, &ButtonCancel})
        setEnabled(*b, !browsing);
    // Last, because rights only take away: while browsing with RightDelete false, Button_Delete is
    // enabled above and disabled here.
    ApplyRights();
}

void TQXDataSource::SetColoring(bool on)
{
    // Read before m_suspended changes. Only the step from suspended to on catches up with the
    // state changes missed meanwhile; switching on twice does nothing more.
    const bool resumed = m_suspended && on;
    m_suspended = !on;
    if (resumed && ActiveColor)
        DoStateWork();
}

// Each command's button by its own right: add (and new), edit, print, approve, delete, other.
std::vector<std::pair<const TQXDataSource::Button *, bool>> TQXDataSource::RightsTable() const
{
    return {{&ButtonNew, RightAdd},     {&ButtonAdd, RightAdd},     {&Button_New, RightAdd},
            {&Button_Add, RightAdd},    {&ButtonEdit, RightEdit},   {&Button_Edit, RightEdit},
            {&ButtonPrint, RightPrint}, {&Button_Print, RightPrint}, {&ButtonCheck, RightCheck},
            {&Button_Check, RightCheck}, {&ButtonDelete, RightDelete},
            {&Button_Delete, RightDelete}, {&ButtonOther, RightOther}};
}

void TQXDataSource::ApplyRights()
{
    // A button the state has disabled stays disabled even when its right is given.
    for (const auto &[b, right] : RightsTable())
        if (*b)
            (*b)->setEnabled((*b)->isEnabled() && right);
}

void TQXDataSource::EnableByRights()
{
    // Unlike ApplyRights this sets the buttons by right alone, whatever the state, until the next
    // DoStateWork.
    for (const auto &[b, right] : RightsTable())
        setEnabled(*b, right);
}

void TQXDataSource::ColorControls()
{
    if (!m_owner)
        return;
    const bool browsing = Browsing();
    const Pass pass = CurrentPass();
    // Takes in controls at any depth, also those inside panels and pages.
    const QList<QWidget *> controls = m_owner->findChildren<QWidget *>();
    for (QWidget *w : controls)
        ColorControl(w, pass, browsing);
}

void TQXDataSource::ColorControl(QWidget *w, Pass pass, bool browsing)
{
    // Grids come before the rules of the pass, so they are disabled during editing in each pass;
    // Tag 1 exempts a grid.
    const int tag = ui::tag(w);
    if ((qobject_cast<TQXNDBGrid *>(w) || qobject_cast<TQXDBGrid *>(w)) && tag != 1)
        w->setEnabled(browsing);

    auto *dbEdit = exactly<TQXDBEdit>(w);
    // Control rules by Tag.
    switch (pass) {
    case Pass::Plain:
        // Usable only while browsing, whatever the class, and never coloured.
        if (tag == 30 || tag == 5) {
            w->setEnabled(browsing);
            return;
        }
        if (tag == 100)
            return;
        [[fallthrough]];
    case Pass::Master:
        // The pass is tested again because the plain pass falls through to here, and that one does
        // not leave out Tags from 500 up.
        if (pass == Pass::Master && tag >= 500)
            return;
        // Such an edit stays read-only in both states and can't be reached with Tab. Other classes
        // with these Tags are left untouched.
        if (tag == 3 || tag == 4) {
            if (dbEdit) {
                dbEdit->SetReadOnly(true);
                leaveTabOrder(dbEdit);
            }
            return;
        }
        if (tag == 2 && dbEdit)
            dbEdit->SetReadOnly(true);
        break;
    case Pass::Detail:
        if (tag < 500)
            return;
        // The rules of Tags 3, 4 and 2 moved up by 500.
        if (tag == 503 || tag == 504) {
            if (dbEdit) {
                dbEdit->SetReadOnly(true);
                leaveTabOrder(dbEdit);
            }
            return;
        }
        if (tag == 502 && dbEdit)
            dbEdit->SetReadOnly(true);
        break;
    }

    // Class rules. R: the read-only Tag of the pass; B6, B7 the button-edit Tags.
    const int base = pass == Pass::Detail ? 500 : 0;
    // In the detail pass these are 502, 506 and 507, otherwise 2, 6 and 7.
    const int R = base + 2, B6 = base + 6, B7 = base + 7;
    // Tag R locks the text in both states; without it the text is locked while browsing and open
    // while editing.
    const bool readOnlyByR = tag == R ? true : browsing;
    const ui::TColor state = browsing ? BrowseColor : EditColor;
    // While browsing both colours are the same, so a focused control doesn't stand out;
    // ColorOnFocus is for editing.
    const ui::TColor focus = browsing ? BrowseColor : ColorOnFocus;
    // A control of OwnColours is locked like the others but keeps the colours it has.
    const bool own = std::any_of(OwnColours.begin(), OwnColours.end(),
                                 [w](const QPointer<QWidget> &c) { return c == w; });
    auto give = [&](qxcontrols::TFocusColors *c) {
        if (!own)
            giveColors(c, state, focus);
    };

    if (auto *e = exactly<TQXEdit>(w)) {
        e->setReadOnly(readOnlyByR);
        give(e);
    } else if (dbEdit) {
        dbEdit->SetReadOnly(readOnlyByR);
        give(dbEdit);
    } else if (auto *c = exactly<TQXDBComboBox>(w)) {
        c->SetReadOnly(readOnlyByR);
        give(c);
    } else if (auto *m = exactly<TQXDBMemo>(w)) {
        m->SetReadOnly(readOnlyByR);
        give(m);
    } else if (exactly<TQXDBComboEdit>(w) || exactly<TQXComboEdit>(w)) {
        auto *ce = static_cast<TQXCustomComboEdit *>(w);
        if (pass == Pass::Master && tag == 5)
            return;
        ce->SetReadOnly(readOnlyByR);
        ce->SetButtonEnabled(!browsing);
        // Normally the button works while editing. Tag B6 turns that round: button on while
        // browsing, text open while editing. B7 has the same button rule but locks the text.
        if (tag == B6) {
            ce->SetButtonEnabled(browsing);
        } else if (tag == B7) {
            ce->SetButtonEnabled(browsing);
            ce->SetReadOnly(true);
        }
        give(ce);
    } else if (exactly<TQXLDBComboEdit>(w) || exactly<TQXLComboEdit>(w)) {
        auto *le = static_cast<TQXLCustomComboEdit *>(w);
        if (pass == Pass::Master && tag == 5)
            return;
        le->SetReadOnly(readOnlyByR);
        if (tag == B7)
            le->SetReadOnly(true);
        give(le);
    } else if (auto *lb = exactly<TQXDBLookupListBox>(w)) {
        bool ro = browsing;
        if (pass == Pass::Detail) {
            if (tag == 502)
                ro = true;
            else if (tag == 200)
                ro = false;
        } else if (tag == 2 || tag == 200) {
            // Outside the detail pass these two Tags keep the list open even while browsing,
            // whereas Tag 2 locks an edit.
            ro = false;
        }
        lb->Lookup().Data().SetReadOnly(ro);
        give(lb);
    } else if (auto *lc = exactly<TQXDBLookupComboBox>(w)) {
        // Tag R opens a lookup combo box in both states, the reverse of its meaning for the edits.
        lc->Lookup().Data().SetReadOnly(tag == R || tag == 200 ? false : browsing);
        give(lc);
    } else if (exactly<TQXListBox>(w) || exactly<TQXComboBox>(w)) {
        // These choose what is looked at rather than hold field data: they work while browsing and
        // are disabled during editing, unless Tag R keeps them on.
        w->setEnabled(tag == R ? true : browsing);
        give(dynamic_cast<qxcontrols::TFocusColors *>(w));
    }

    // In the master and detail passes the data-aware button edits are set once more, so a
    // B7 there disables the button while editing but leaves the text editable.
    if (pass != Pass::Plain) {
        if (auto *ce = exactly<TQXDBComboEdit>(w)) {
            ce->SetReadOnly(readOnlyByR);
            give(ce);
        } else if (auto *le = exactly<TQXLDBComboEdit>(w)) {
            le->SetReadOnly(readOnlyByR);
            give(le);
        }
    }
}

bool TQXDataSource::FocusField(const QString &fieldName)
{
    if (!m_owner)
        return false;
    // The control may hang on another data source, as long as that one has the same data set.
    // Without a data set nothing matches.
    auto shows = [&](TDataSource *src, const QString &field) {
        return src && src->DataSet() == DataSet() && DataSet() &&
               field.compare(fieldName, Qt::CaseInsensitive) == 0;
    };
    for (QWidget *w : m_owner->findChildren<QWidget *>()) {
        const int tag = ui::tag(w);
        // Only ordinary controls and those with the read-only Tag, in either range, are
        // candidates; the locked Tags 3, 4, 503 and 504 are passed over.
        if (tag != 0 && tag != 2 && tag != 500 && tag != 502)
            continue;
        bool match = false;
        // Derived classes count here, unlike in ColorControl.
        if (auto *e = qobject_cast<TQXDBEdit *>(w))
            match = shows(e->DataSource(), e->DataField());
        else if (auto *c = qobject_cast<TQXDBComboBox *>(w))
            match = shows(c->DataSource(), c->DataField());
        else if (auto *ce = qobject_cast<TQXDBComboEdit *>(w))
            match = shows(ce->DataSource(), ce->DataField());
        else if (auto *le = qobject_cast<TQXLDBComboEdit *>(w))
            match = shows(le->DataSource(), le->DataField());
        else if (auto *lc = qobject_cast<TQXDBLookupComboBox *>(w))
            match = shows(lc->Lookup().Data().DataSource(), lc->Lookup().Data().FieldName());
        if (match) {
            // The first match ends the search. The result tells that a control was found; Qt gives
            // no focus to a disabled one.
            w->setFocus();
            return true;
        }
    }
    return false;
}
