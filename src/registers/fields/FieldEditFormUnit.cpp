/*
 * Runs a pop-up window that edits one record through controls placed by a field configuration. A
 * layout object works out where each column stands and what its label says, and a widgets object
 * shows the result on the panel; both index controls alike, so each layout change is followed by
 * an Apply. Button and Enter handlers open value lists or date pickers and write into the edited
 * data set, but only while it is in edit or insert state. ShowOverList supplies the data sets,
 * rights and checks before the window is shown modally.
 */
#include "registers/fields/FieldEditFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/SelectDateUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXPanelUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "platform/text/Utf8.h"
#include "registers/fields/FieldWidgetsUnit.h"
#include "shell/codetables/SelectEditFormUnit.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>

TFieldEditForm::TFieldEditForm(const TFieldMember &member, QWidget *owner, bool card)
    : TQXBasePopEditShowForm(owner), m_member(member),
      m_layout(std::make_unique<TFieldLayout>(member, false, card))
{
    m_widgets = std::make_unique<TFieldWidgets>(Panel1, *m_layout, true, card);
    const auto &controls = m_layout->Controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        auto *edit = qobject_cast<TQXDBComboEdit *>(m_widgets->Widget(i));
        if (!edit)
            continue;
        // The handlers copy the column name, since this local is gone by the time a button is
        // pressed.
        const QString field = controls[i].FieldName;
        if (controls[i].Kind == TFieldControlKind::Date) {
            edit->OnButtonClick = [this, field](QObject *) { DateButtonClick(field); };
            edit->OnSelect = [this, field](QObject *, bool &stay) { DateSelect(field, stay); };
        } else if (controls[i].Kind == TFieldControlKind::Picker) {
            edit->OnButtonClick = [this, field](QObject *) { PickFieldValue(field); };
        } else {
            edit->OnButtonClick = [this, field](QObject *) { ChooseTextFieldValue(field); };
            // Enter passes on the result of the value list: a cancelled list keeps the focus here,
            // while a chosen value lets it move on.
            edit->OnSelect = [this, field, edit](QObject *, bool &stay) {
                if (m_member.EnterSkipsFilledList && !edit->text().trimmed().isEmpty()) {
                    stay = false;
                    return;
                }
                stay = ChooseTextFieldValue(field);
            };
        }
    }
    // Until the configuration places them, the controls lie out of view.
    m_widgets->Apply(*m_layout, nullptr);
    // Apply has just run without a data source; with no focus policy, neither Tab nor a click
    // reaches a control that has not been placed yet.
    for (std::size_t i = 0; i < controls.size(); ++i)
        m_widgets->Widget(i)->setFocusPolicy(Qt::NoFocus);
    // Close, like the moves, only while the row is browsed: a row being added or edited is
    // saved or cancelled first.
    DS->Button_Close = button_close;
}

TFieldEditForm::~TFieldEditForm()
{
    // Covers a window destroyed without FormClose. After a normal close the remembered control is
    // already null and this does nothing.
    TakeBackCheckControl();
}

bool TFieldEditForm::Editing() const
{
    return EditDataSet && (EditDataSet->State() == dsEdit || EditDataSet->State() == dsInsert);
}

// The program-wide caption; before the register has published one, the row's own caption.
QString TFieldEditForm::Caption(const QString &fieldName) const
{
    const QString caption = m_member.FieldCaption ? m_member.FieldCaption(fieldName) : QString();
    if (!caption.isEmpty())
        return caption;
    // For a control that is not fixed, the tab order serves as the number of its slot label, so a
    // bound, visible control with tab order 7 takes the caption of label 7. Fixed controls are
    // passed over.
    for (const TPlacedControl &c : m_layout->Controls())
        if (c.FieldName == fieldName && c.Bound && c.InView && !c.Fixed && c.TabOrder > 0)
            return m_layout->Label(c.TabOrder).Caption;
    return caption;
}

void TFieldEditForm::LayoutFields()
{
    // FieldDataSet must be set and open by now: the rows are read from it afresh on each call.
    m_layout->LayoutFields(ReadFieldRows(FieldDataSet));
    m_widgets->Apply(*m_layout, DS.get());
}

QWidget *TFieldEditForm::PlaceField(const QString &fieldName, const QString &findType,
                                    double slot, const QString &caption)
{
    TPlacedControl *c = m_layout->PlaceField(fieldName, findType, slot, caption);
    m_widgets->Apply(*m_layout, DS.get());
    // The returned pointer points into the layout's own control array, so subtracting the array's
    // start gives the index of the matching widget. A column that was not placed gives null.
    return c ? m_widgets->Widget(std::size_t(c - m_layout->Controls().data())) : nullptr;
}

void TFieldEditForm::TidyLayout()
{
    m_layout->TidyLayout();
    m_widgets->Apply(*m_layout, DS.get());
}

QWidget *TFieldEditForm::FieldControl(const QString &fieldName, TFieldControlKind kind) const
{
    return m_widgets->Widget(*m_layout, fieldName, kind);
}

QWidget *TFieldEditForm::FixedEdit(int slot) const
{
    // Slots 1 and 2 count as code and name only if the member has a fixed kind there; otherwise
    // the result is null, which callers must expect.
    const TConfigFieldKind *kind = m_member.FixedKindOfSlot(slot);
    return kind ? FieldControl(kind->FieldName, TFieldControlKind::Plain) : nullptr;
}

QWidget *TFieldEditForm::CodeEdit() const { return FixedEdit(1); }
QWidget *TFieldEditForm::NameEdit() const { return FixedEdit(2); }
QLabel *TFieldEditForm::SlotLabel(int slot) const { return m_widgets->Label(slot); }

// The result means "stay in this edit", not success. It is true only when the opened list is
// cancelled; outside editing, when the list's table cannot be set, or after a value was written,
// it is false.
bool TFieldEditForm::ChooseTextFieldValue(const QString &fieldName)
{
    if (!Editing())
        return false;
    TSelectEditForm editor(this);
    editor.Rights = Rights;
    if (!editor.SetEditTable(fieldName, Caption(fieldName), m_member.ValueListTableOf(fieldName)))
        return false;
    ForceFocus(&editor);
    if (editor.exec() != QDialog::Accepted)
        return true;
    // The value comes from the list's current row, from a column named like the edited field, and
    // must be read while the dialog object still exists.
    const QString value = editor.Query->FieldByName(fieldName)->AsString();
    EditDataSet->FieldByName(fieldName)->SetAsString(value);
    return false;
}

void TFieldEditForm::DateButtonClick(const QString &fieldName)
{
    if (!Editing())
        return;
    auto *edit = qobject_cast<QLineEdit *>(FieldControl(fieldName, TFieldControlKind::Date));
    const QString date = PickDate(edit ? edit->text() : QString(), CurrentWorkingDate);
    if (!date.isEmpty())
        EditDataSet->FieldByName(fieldName)->SetAsString(date);
}

// Enter opens the date picker only over an empty edit. With a date present, or outside editing,
// `stay` keeps the value the caller gave it; a cancelled pick sets it to true.
void TFieldEditForm::DateSelect(const QString &fieldName, bool &stay)
{
    auto *edit = qobject_cast<QLineEdit *>(FieldControl(fieldName, TFieldControlKind::Date));
    if (!Editing() || !edit || !edit->text().trimmed().isEmpty())
        return;
    const QString date = PickDate(edit->text(), CurrentWorkingDate);
    if (date.isEmpty()) {
        stay = true;
        return;
    }
    EditDataSet->FieldByName(fieldName)->SetAsString(date);
    stay = false;
}

void TFieldEditForm::button_saveClick(QObject *sender)
{
    // The texts of the edits count, so a value still being typed is seen.
    for (int slot : {1, 2}) {
        auto *edit = qobject_cast<QLineEdit *>(FixedEdit(slot));
        const TConfigFieldKind *kind = m_member.FixedKindOfSlot(slot);
        // Blanks count as empty. A slot without a fixed kind or a line edit is not required, and
        // the first empty one stops the save before the base class runs.
        if (!edit || !kind || !edit->text().trimmed().isEmpty())
            continue;
        ShowPrompt(u8("必须输入") + Caption(kind->FieldName));
        edit->setFocus();
        return;
    }
    TQXBasePopEditShowForm::button_saveClick(sender);
}

void TFieldEditForm::HandCheckControl(QWidget *control, int check)
{
    if (!CheckData || check < 0 || check >= int(CheckData->size()))
        return;
    (*CheckData)[size_t(check)].Control = control;
    // Remembered together with its index so that exactly this entry can be cleared later; a new
    // call replaces the remembered pair.
    m_handedControl = control;
    m_handedCheck = check;
}

// The shared checks outlive the window: a control handed to them is taken back, so that a
// later failed check of the opener's query never reaches a freed control.
void TFieldEditForm::TakeBackCheckControl()
{
    // The entry is cleared only if it still holds this window's control, so a control set there by
    // someone else since then stays.
    if (CheckData && m_handedCheck < int(CheckData->size()) && m_handedControl &&
        (*CheckData)[size_t(m_handedCheck)].Control == m_handedControl)
        (*CheckData)[size_t(m_handedCheck)].Control = nullptr;
    m_handedControl = nullptr;
}

void TFieldEditForm::FormClose()
{
    TQXBasePopEditShowForm::FormClose();
    TakeBackCheckControl();
}

int TFieldEditForm::ShowOverList(TQXQuery *list, const TRightData &rights, TDataSet *fieldSet,
                                 TCheckDataArray *checks)
{
    // All of these must be set before ShowModal, which returns only when the window closes.
    // `checks` may be null; the check functions test for it.
    EditDataSet = list;
    Rights = rights;
    FieldDataSet = fieldSet;
    CheckData = checks;
    ForceFocus(this);
    return ShowModal();
}

TFieldEditForm::TBanner TFieldEditForm::AddBanner(const QString &labelName, int width)
{
    TBanner banner;
    banner.Strip = new QWidget(this);
    banner.Strip->setObjectName(QStringLiteral("Panel4"));
    banner.Strip->setFixedHeight(32);
    banner.Panel = new TQXPanel(banner.Strip);
    banner.Panel->setObjectName(QStringLiteral("QXPanel1"));
    banner.Panel->SetFlat(ui::clBtnFace);
    banner.Panel->setGeometry(15, 2, width, 28);
    banner.Label = new TQX3DLabel(banner.Panel);
    banner.Label->setObjectName(labelName);
    banner.Label->SetAutoSize(false);
    banner.Label->SetAlignment(Qt::AlignCenter);
    banner.Label->setGeometry(0, 4, width, 20);
    // Needs a QVBoxLayout as the window's layout, as the cast is not checked. Index 0 puts the
    // strip above everything else.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, banner.Strip);
    return banner;
}

void TFieldEditForm::CentreOnMainWindow(std::optional<int> top)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *main = qobject_cast<QMainWindow *>(w);
        if (!main || !main->isVisible())
            continue;
        const QRect m = main->frameGeometry();
        // Centres on the first visible main window, never left of 0: a main window at x 100, 1000
        // wide, puts a 600 wide form at 300, while one at x 0, 400 wide, would give -100 and so 0.
        // A given `top` is used as it is.
        move(std::max(0, m.x() + (m.width() - frameGeometry().width()) / 2),
             top ? *top : std::max(0, m.y() + (m.height() - frameGeometry().height()) / 2));
        return;
    }
    // Without a visible main window only a given top is applied; the horizontal position stays.
    if (top)
        move(x(), *top);
}
