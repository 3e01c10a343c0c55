/*
 * Implements edit, combo box, memo, list and lookup controls that share focus colours,
 * input-method memory and, in the edits and plain combo boxes, a typed-key filter. A key passes
 * through the type filter, then through the field link in the data-aware classes, and reaches the
 * Qt base class last. Focus handlers change colour and input method around Qt's own handling, and
 * the data-aware ones also write the value back on exit. The lookup controls fill themselves from
 * a list data set and mark the row whose key the bound field holds. Flags such as m_filling and
 * m_showing tell changes made by code from those made by the user.
 */
#include "component/controls/QXEditUnit.h"

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Application.h"

#include <QKeyEvent>
#include <QValidator>

using namespace qxcontrols;

namespace {

// The platform edit reports a value the field refuses; the focus stays in the edit.
void reportToHandler(QObject *sender, const std::exception &e)
{
    ui::Application::handleException(sender, e);
}

} // namespace

// ---- TQXLineEditBase

TQXLineEditBase::TQXLineEditBase(QWidget *parent, bool filtersTime)
    : QLineEdit(parent), TFocusColors(this), m_filtersTime(filtersTime),
      m_validator(new TGbkLengthValidator(this)),
      m_inputMethod(new TInputMethodRule(this, [this](QKeyEvent *e) { keyPressEvent(e); }))
{
    // The validator and the input-method rule take this edit as parent. The rule's callback calls
    // the virtual keyPressEvent, so a key it hands back runs through the derived class's filter
    // like a typed one.
    setValidator(m_validator);
    SetColor(ui::clWindow);
    // Taken after SetColor, so the colour recorded as the one before focus is the window colour
    // just set.
    SetColorBeforeFocus(Color());
    m_inputMethod->SetEditType(m_editType, m_filtersTime);
}

// The type is held twice: m_editType serves the key filter and the focus handlers, the rule object
// keeps its own setting. Both have to change together.
void TQXLineEditBase::SetEditType(TEditTypes type)
{
    m_editType = type;
    m_inputMethod->SetEditType(type, m_filtersTime);
}

// The limit goes in as a value plus a setter, so the shared filter can change it while handling
// the key. `afterFilter` may be empty, as TQXEdit passes it.
bool TQXLineEditBase::FilterAndDeliver(QKeyEvent *event,
                                       const std::function<bool(QChar)> &afterFilter,
                                       const std::function<void(QKeyEvent *)> &deliver)
{
    return filterKeyEvent(
        event, this, m_editType, MaxLength(), [this](int n) { SetMaxLength(n); }, m_filtersTime,
        afterFilter, deliver);
}

// Recomputes the limit from the edit type and the present limit, and stores the result in the
// validator that checks the text.
void TQXLineEditBase::ApplyEntryMaxLength()
{
    SetMaxLength(maxLengthOnEntry(m_editType, MaxLength()));
}

// ---- TQXEdit

TQXEdit::TQXEdit(QWidget *parent) : TQXLineEditBase(parent) {}

void TQXEdit::keyPressEvent(QKeyEvent *event)
{
    FilterAndDeliver(event, {}, [this](QKeyEvent *e) { QLineEdit::keyPressEvent(e); });
}

void TQXEdit::focusInEvent(QFocusEvent *event)
{
    // Focus events that do not count as a change of control go straight to Qt, leaving limit,
    // colour and input method untouched.
    if (!qxcontrols::isControlFocusChange(*event))
        return QLineEdit::focusInEvent(event);
    ApplyEntryMaxLength();
    FocusColorEnter();
    setInputMethodOnEntry(this, !isNumberOrDate(EditType()));
    QLineEdit::focusInEvent(event);
}

void TQXEdit::focusOutEvent(QFocusEvent *event)
{
    if (!qxcontrols::isControlFocusChange(*event))
        return QLineEdit::focusOutEvent(event);
    FocusColorExit();
    // A number or date field is typed without an input method, so its state is not recorded;
    // otherwise passing through such a field would replace the method remembered from the last
    // text field.
    if (!isNumberOrDate(EditType()))
        rememberInputMethod();
    QLineEdit::focusOutEvent(event);
}

// ---- TQXDBEdit

void TQXDBEdit::keyPressEvent(QKeyEvent *event)
{
    // The link sees the raw key first. KeyPress gets only the character that the type filter lets
    // through, and can still refuse it before QLineEdit types it.
    m_data.KeyDown(*event);
    FilterAndDeliver(
        event, [this](QChar key) { return m_data.KeyPress(key); },
        [this](QKeyEvent *e) { QLineEdit::keyPressEvent(e); });
}

void TQXDBEdit::focusInEvent(QFocusEvent *event)
{
    if (!qxcontrols::isControlFocusChange(*event))
        return QLineEdit::focusInEvent(event);
    ApplyEntryMaxLength();
    FocusColorEnter();
    setInputMethodOnEntry(this, !isNumberOrDate(EditType()));
    m_data.Enter();
    QLineEdit::focusInEvent(event);
}

void TQXDBEdit::focusOutEvent(QFocusEvent *event)
{
    if (!qxcontrols::isControlFocusChange(*event))
        return QLineEdit::focusOutEvent(event);
    // Exit comes before everything else: when it returns false, the focus colour stays on, the
    // input method is not recorded and QLineEdit does not see the event.
    if (!m_data.Exit([this](const std::exception &e) { reportToHandler(this, e); }))
        return;
    FocusColorExit();
    if (!isNumberOrDate(EditType()))
        rememberInputMethod();
    QLineEdit::focusOutEvent(event);
}

// ---- TQXComboBox

TQXComboBox::TQXComboBox(QWidget *parent) : TQXComboBox(parent, true) {}

TQXComboBox::TQXComboBox(QWidget *parent, bool editable)
    : QComboBox(parent), TFocusColors(this),
      m_inputMethod(new TInputMethodRule(this, [this](QKeyEvent *e) { keyPressEvent(e); }))
{
    // SetEditable uses m_inputMethod, which the initialiser list has already created.
    SetEditable(editable);
    SetColor(ui::clWindow);
    SetColorBeforeFocus(Color());
}

void TQXComboBox::SetEditType(TEditTypes type)
{
    m_editType = type;
    m_inputMethod->SetEditType(type, false);
}

// Qt deletes the line edit, and the validator parented to it, when a box stops being editable. The
// limit is therefore kept in m_maxLength and given to a new validator when typing is switched on.
void TQXComboBox::SetEditable(bool editable)
{
    setEditable(editable);
    if (editable && lineEdit()) {
        auto *v = new TGbkLengthValidator(lineEdit());
        v->SetMaxLength(m_maxLength);
        lineEdit()->setValidator(v);
    }
    // The box gives itself and its edit part an input method again.
    m_inputMethod->Apply();
}

int TQXComboBox::MaxLength() const
{
    return m_maxLength;
}

// A negative limit becomes 0, which means none: -5 is stored as 0. The value is stored even
// without a line edit, for SetEditable to use later.
void TQXComboBox::SetMaxLength(int bytes)
{
    m_maxLength = bytes < 0 ? 0 : bytes;
    // The cast leaves other validators alone, such as the one SetListOnly installs.
    if (lineEdit())
        if (auto *v = dynamic_cast<TGbkLengthValidator *>(
                const_cast<QValidator *>(lineEdit()->validator())))
            v->SetMaxLength(m_maxLength);
}

void TQXComboBox::ApplyColor(const QColor &color)
{
    TFocusColors::ApplyColor(color);
    // The Button role is coloured as well as what the base class sets; an invalid colour leaves
    // that role as it is.
    if (color.isValid()) {
        QPalette p = palette();
        p.setColor(QPalette::Button, color);
        qxcontrols::setPaletteIfChanged(this, p);
    }
}

void TQXComboBox::keyPressEvent(QKeyEvent *event)
{
    filterKeyEvent(
        event, lineEdit(), m_editType, m_maxLength, [this](int n) { SetMaxLength(n); }, false,
        [this](QChar key) { return AfterFilter(key); },
        [this](QKeyEvent *e) { QComboBox::keyPressEvent(e); });
}

void TQXComboBox::focusInEvent(QFocusEvent *event)
{
    if (!qxcontrols::isControlFocusChange(*event))
        return QComboBox::focusInEvent(event);
    SetMaxLength(maxLengthOnEntry(m_editType, m_maxLength));
    FocusColorEnter();
    setInputMethodOnEntry(this, !isNumberOrDate(m_editType));
    QComboBox::focusInEvent(event);
}

void TQXComboBox::focusOutEvent(QFocusEvent *event)
{
    if (!qxcontrols::isControlFocusChange(*event))
        return QComboBox::focusOutEvent(event);
    FocusColorExit();
    if (!isNumberOrDate(m_editType))
        rememberInputMethod();
    QComboBox::focusOutEvent(event);
}

// ---- TQXDBComboBox

TQXDBComboBox::TQXDBComboBox(QWidget *parent) : TQXComboBox(parent)
{
    // The one-argument base constructor makes the box editable, so the line edit exists here. The
    // link's callbacks keep this pointer, so the box must keep the same line edit.
    QLineEdit *edit = lineEdit();
    m_data = std::make_unique<TEditFieldLink>(
        edit, [edit](bool ro) { edit->setReadOnly(ro); }, [this] { return MaxLength(); },
        [this](int n) { SetMaxLength(n); });
    // Read-only at first; the link switches typing on and off through the callback given above.
    edit->setReadOnly(true);
    // textEdited is raised for the user's edits but not for setText, so text put in by code is not
    // reported as a change.
    connect(edit, &QLineEdit::textEdited, this, [this] { m_data->Changed(); });
    // A choice from the list is a change typed by the user.
    connect(this, &QComboBox::textActivated, this, ui::handled(this, [this](const QString &t) {
                m_data->Link().Edit();
                // Edit() may leave the link not editing. The choice is then dropped through Reset
                // and never marked as a change.
                if (!m_data->Link().Editing()) {
                    m_data->Link().Reset();
                    return;
                }
                // Put in again after Edit(), so the chosen text stands whatever entering edit mode
                // did to the line edit. setEditText does not raise textEdited, hence the explicit
                // Changed().
                setEditText(t);
                m_data->Changed();
            }));
}

namespace {

// Accepts a text only where `allowed` says so, so every typed change is undone.
class TListOnlyValidator : public QValidator
{
public:
    TListOnlyValidator(QObject *parent, std::function<bool(const QString &)> allowed)
        : QValidator(parent), m_allowed(std::move(allowed))
    {
    }
    State validate(QString &text, int &) const override
    {
        // There is no Intermediate state, so a partly typed item is refused too: with items "Red"
        // and "Green" and "Blue" in the field, "Blue" passes but "Re" does not.
        return m_allowed(text) ? Acceptable : Invalid;
    }

private:
    std::function<bool(const QString &)> m_allowed;
};

} // namespace

void TQXDBComboBox::SetListOnly()
{
    // Takes the place of the length validator, so the byte limit no longer applies to the text.
    // The field is looked up at each check, so the accepted stored value follows the current
    // record.
    lineEdit()->setValidator(new TListOnlyValidator(lineEdit(), [this](const QString &text) {
        const TField *stored = m_data->Field();
        return findText(text) >= 0 || (stored && stored->AsString() == text);
    }));
}

void TQXDBComboBox::keyPressEvent(QKeyEvent *event)
{
    // Only KeyDown is called here; the base handler reaches the link's KeyPress through
    // AfterFilter.
    m_data->KeyDown(*event);
    TQXComboBox::keyPressEvent(event);
}

void TQXDBComboBox::focusInEvent(QFocusEvent *event)
{
    if (!qxcontrols::isControlFocusChange(*event))
        return TQXComboBox::focusInEvent(event);
    m_data->Enter();
    TQXComboBox::focusInEvent(event);
}

void TQXDBComboBox::focusOutEvent(QFocusEvent *event)
{
    if (!qxcontrols::isControlFocusChange(*event))
        return TQXComboBox::focusOutEvent(event);
    // A refused value returns before the base handler, which would restore the colour and record
    // the input method.
    if (!m_data->Exit([this](const std::exception &e) { reportToHandler(this, e); }))
        return;
    TQXComboBox::focusOutEvent(event);
}

// ---- TQXMEdit

TQXMEdit::TQXMEdit(QWidget *parent) : QLineEdit(parent), TFocusColors(this)
{
    SetColor(ui::clWindow);
    SetColorBeforeFocus(Color());
}

void TQXMEdit::focusInEvent(QFocusEvent *event)
{
    if (!qxcontrols::isControlFocusChange(*event))
        return QLineEdit::focusInEvent(event);
    FocusColorEnter();
    // There is no edit type here, so the input method is treated as in a text field.
    setInputMethodOnEntry(this, true);
    QLineEdit::focusInEvent(event);
}

void TQXMEdit::focusOutEvent(QFocusEvent *event)
{
    if (!qxcontrols::isControlFocusChange(*event))
        return QLineEdit::focusOutEvent(event);
    FocusColorExit();
    rememberInputMethod();
    QLineEdit::focusOutEvent(event);
}

// ---- TQXDBMemo

TQXDBMemo::TQXDBMemo(QWidget *parent) : TQXDBMemoBase(parent), TFocusColors(this)
{
    SetColor(ui::clWindow);
    SetColorBeforeFocus(Color());
    // Stays read-only until OnEditingChange reports that the link is editing.
    setReadOnly(true);
    m_data.OnDataChange = [this] { DataChange(); };
    m_data.OnEditingChange = [this] { setReadOnly(!m_data.Editing()); };
    m_data.OnUpdateData = [this] {
        if (TField *f = m_data.Field())
            f->SetAsString(toPlainText());
    };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText raises textChanged as typing does; without this test, showing a record
        // would mark it as modified.
        if (!m_showing)
            m_data.Modified();
    });
}

void TQXDBMemo::DataChange()
{
    m_showing = true;
    TField *f = m_data.Field();
    const QString text = f ? f->AsString() : QString();
    // setPlainText resets the cursor and the undo history, so equal text is left alone. Without a
    // field the memo is emptied.
    if (toPlainText() != text)
        setPlainText(text);
    m_showing = false;
}

void TQXDBMemo::keyPressEvent(QKeyEvent *event)
{
    const QChar key = keyChar(*event);
    // Escape drops the edit through Reset and is accepted here, so it does not travel on to the
    // parent window.
    if (key == QChar(27)) {
        m_data.Reset();
        event->accept();
        return;
    }
    // Edit() has to run before the base handler: once the link is editing, OnEditingChange lifts
    // read-only and this same key is typed. If editing does not start, the memo stays read-only
    // and the key changes nothing. Other keys without a character, such as those that move the
    // cursor, do not start an edit.
    if (!key.isNull() || event->key() == Qt::Key_Delete)
        m_data.Edit();
    QPlainTextEdit::keyPressEvent(event);
}

void TQXDBMemo::focusInEvent(QFocusEvent *event)
{
    if (!qxcontrols::isControlFocusChange(*event))
        return QPlainTextEdit::focusInEvent(event);
    FocusColorEnter();
    setInputMethodOnEntry(this, true);
    QPlainTextEdit::focusInEvent(event);
}

void TQXDBMemo::focusOutEvent(QFocusEvent *event)
{
    if (!qxcontrols::isControlFocusChange(*event))
        return QPlainTextEdit::focusOutEvent(event);
    // Unlike in TQXDBEdit, a failed write is reported but does not stop the exit: colour, input
    // method and Qt's handling still follow.
    try {
        m_data.UpdateRecord();
    } catch (const std::exception &e) {
        reportToHandler(this, e);
    }
    FocusColorExit();
    rememberInputMethod();
    QPlainTextEdit::focusOutEvent(event);
}

// ---- lookup controls

TLookupList::TLookupList(std::function<void()> refill)
{
    // Called when the list data set opens, closes or changes, but not when it scrolls, so moving
    // to another row does not by itself rebuild the control.
    m_list.changed = refill;
}

// Empty when the list is closed, has no data set or lacks one of the two fields. Without a
// ListField the key is shown as its own text. With KeyField "ID" and ListField "NAME", a row 7,
// Paint gives (7, "Paint").
QList<QPair<QVariant, QString>> TLookupList::Rows()
{
    QList<QPair<QVariant, QString>> rows;
    TDataSet *ds = m_list.DataSet();
    if (!m_list.Active() || !ds)
        return rows;
    TField *key = ds->FindField(KeyField);
    TField *shown = ds->FindField(ListField.isEmpty() ? KeyField : ListField);
    if (!key || !shown)
        return rows;
    for (int r = 0; r < ds->ViewRowCount(); ++r)
        rows.append({ds->RowValue(r, key), ds->RowText(r, shown, true)});
    return rows;
}

// An invalid QVariant stands for no key, both for a null value and for a field name that finds no
// field.
QVariant TLookupList::KeyValue() const
{
    if (m_data.FieldName().isEmpty())
        return m_ownKey;
    TField *f = m_data.Field();
    return f && !f->IsNull() ? f->Value() : QVariant();
}

// An unbound control keeps the key even if no row has it, and Locate only moves the list. A bound
// control changes nothing when the field is absent or Edit() refuses.
void TLookupList::SelectKey(const QVariant &key)
{
    if (m_data.FieldName().isEmpty()) {
        m_ownKey = key;
        if (TDataSet *ds = m_list.DataSet(); ds && m_list.Active() && !KeyField.isEmpty())
            ds->Locate(KeyField, key);
        return;
    }
    if (!m_data.Field() || !m_data.Edit())
        return;
    m_data.Field()->SetValue(key);
}

namespace {

template <class Control>
void fillLookup(Control *control, TLookupList &lookup, bool &filling,
                const std::function<void(const QString &, const QVariant &)> &add)
{
    // Set before clear(), since clearing and adding rows can move the current row, and the
    // handlers would take that for a choice by the user.
    filling = true;
    control->clear();
    // Rows() gives the key first, while `add` takes the text first.
    for (const auto &row : lookup.Rows())
        add(row.second, row.first);
    filling = false;
}

} // namespace

TQXDBLookupComboBox::TQXDBLookupComboBox(QWidget *parent) : TDataAwareLookup(parent)
{
    connect(this, &QComboBox::activated, this, ui::handled(this, [this](int index) {
                if (!m_filling)
                    m_lookup.SelectKey(itemData(index));
                // Reads the key back after the attempt, so a choice that was not taken up gives
                // way to the key actually held.
                ShowKey();
            }));
}

void TQXDBLookupComboBox::Refill()
{
    fillLookup(this, m_lookup, m_filling,
               [this](const QString &t, const QVariant &k) { addItem(t, k); });
    // Adding the first item to an empty combo box makes it current, so the right row has to be
    // marked afterwards.
    ShowKey();
}

void TQXDBLookupComboBox::ShowKey()
{
    m_filling = true;
    // findData gives -1 for a key that is not in the list, which leaves the box without a
    // selection.
    setCurrentIndex(findData(m_lookup.KeyValue()));
    m_filling = false;
}

void TQXDBLookupComboBox::ApplyColor(const QColor &color)
{
    TFocusColors::ApplyColor(color);
    if (color.isValid()) {
        QPalette p = palette();
        p.setColor(QPalette::Button, color);
        qxcontrols::setPaletteIfChanged(this, p);
    }
}

void TQXDBLookupComboBox::focusInEvent(QFocusEvent *event)
{
    if (!qxcontrols::isControlFocusChange(*event))
        return QComboBox::focusInEvent(event);
    FocusColorEnter();
    setInputMethodOnEntry(this, true);
    QComboBox::focusInEvent(event);
}

void TQXDBLookupComboBox::focusOutEvent(QFocusEvent *event)
{
    if (!qxcontrols::isControlFocusChange(*event))
        return QComboBox::focusOutEvent(event);
    FocusColorExit();
    rememberInputMethod();
    QComboBox::focusOutEvent(event);
}

TQXListBox::TQXListBox(QWidget *parent) : QListWidget(parent), TFocusColors(this)
{
    SetColor(ui::clWindow);
    SetColorBeforeFocus(Color());
}

void TQXListBox::focusInEvent(QFocusEvent *event)
{
    if (!qxcontrols::isControlFocusChange(*event))
        return QListWidget::focusInEvent(event);
    FocusColorEnter();
    QListWidget::focusInEvent(event);
}

void TQXListBox::focusOutEvent(QFocusEvent *event)
{
    if (!qxcontrols::isControlFocusChange(*event))
        return QListWidget::focusOutEvent(event);
    FocusColorExit();
    rememberInputMethod();
    QListWidget::focusOutEvent(event);
}

TQXDBLookupListBox::TQXDBLookupListBox(QWidget *parent) : TDataAwareLookup(parent)
{
    // currentRowChanged is raised for moves made by code too, unlike the combo box's activated, so
    // m_filling matters here. Row -1 means no current row and has no item to read.
    connect(this, &QListWidget::currentRowChanged, this, ui::handled(this, [this](int row) {
                if (!m_filling && row >= 0)
                    m_lookup.SelectKey(item(row)->data(Qt::UserRole));
            }));
}

void TQXDBLookupListBox::Refill()
{
    fillLookup(this, m_lookup, m_filling, [this](const QString &t, const QVariant &k) {
        // Created with the list as parent, the item adds itself to the list, which then owns it.
        auto *it = new QListWidgetItem(t, this);
        it->setData(Qt::UserRole, k);
    });
    ShowKey();
}

// The loop runs to the end, so the last of several equal keys wins: keys 5, 7, 7 with 7 sought
// mark row 2, where the lookup combo box would take index 1. Without a match, -1 clears the
// current row. The flag keeps setCurrentRow from writing the key back through SelectKey.
void TQXDBLookupListBox::ShowKey()
{
    m_filling = true;
    const QVariant key = m_lookup.KeyValue();
    int found = -1;
    for (int r = 0; r < count(); ++r)
        if (item(r)->data(Qt::UserRole) == key)
            found = r;
    setCurrentRow(found);
    m_filling = false;
}

void TQXDBLookupListBox::focusInEvent(QFocusEvent *event)
{
    if (!qxcontrols::isControlFocusChange(*event))
        return QListWidget::focusInEvent(event);
    FocusColorEnter();
    QListWidget::focusInEvent(event);
}

void TQXDBLookupListBox::focusOutEvent(QFocusEvent *event)
{
    if (!qxcontrols::isControlFocusChange(*event))
        return QListWidget::focusOutEvent(event);
    FocusColorExit();
    rememberInputMethod();
    QListWidget::focusOutEvent(event);
}
