/*
 * Provides the behaviour that the edit controls share: key filtering by edit type, input method
 * handling, length limits, focus colours, edit masks and the link to a data field. A typed key is
 * reduced to one character by keyChar, judged by filterKey and by an optional further check, and
 * only then delivered to the line edit. TInputMethodRule feeds committed text into the same path
 * as single key presses. TEditFieldLink moves text between an edit and its field: DataChange shows
 * the field's value, KeyPress and KeyDown start editing, and Exit writes back. Its Enter and Exit
 * belong in pairs around each focus, since they keep the flags that choose which text is shown.
 */
#include "component/controls/QXControlSupport.h"

#include "Fun/QXFileUnit.h"
#include "platform/base/Exceptions.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/text/Gbk.h"
#include "platform/ui/Controls.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace qxcontrols {

// Reduces a key press to the single character the filters work with; a null character means that
// there is nothing to filter and the event is delivered as it is.
QChar keyChar(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods & (Qt::AltModifier | Qt::MetaModifier))
        return QChar();
    // Select all is the line edit's own command, never a character a filter could refuse.
    if (event.matches(QKeySequence::SelectAll))
        return QChar();
    switch (event.key()) {
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Escape:
        return QChar(27);
    default:
        break;
    }
    // Control with a letter gives the control code of that letter: Ctrl+H is 8 like Backspace,
    // Ctrl+V is 22 and Ctrl+X is 24. TEditFieldLink::KeyPress relies on the last two to notice
    // paste and cut.
    if ((mods & Qt::ControlModifier) && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        return QChar(char16_t(event.key() - Qt::Key_A + 1));
    const QString text = event.text();
    if (text.isEmpty() || (mods & Qt::ControlModifier))
        return QChar();
    return text.at(0);
}

// Packs a key and its modifiers into one number that can be compared with a stored shortcut. F5
// becomes 0x74, and Alt with the Down key becomes 0x28 combined with scAlt. Keys outside the table
// give 0 whatever the modifiers, so callers must treat 0 as no shortcut.
TShortCut shortCutOf(const QKeyEvent &event)
{
    const int key = event.key();
    int vk = 0;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        vk = key; // 'A'..'Z' are their own codes
    else if (key >= Qt::Key_0 && key <= Qt::Key_9)
        vk = key;
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        vk = 0x70 + (key - Qt::Key_F1);
    else {
        switch (key) {
        case Qt::Key_Backspace: vk = 0x08; break;
        case Qt::Key_Tab: vk = 0x09; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: vk = 0x0D; break;
        case Qt::Key_Escape: vk = 0x1B; break;
        case Qt::Key_Space: vk = 0x20; break;
        case Qt::Key_PageUp: vk = 0x21; break;
        case Qt::Key_PageDown: vk = 0x22; break;
        case Qt::Key_End: vk = 0x23; break;
        case Qt::Key_Home: vk = 0x24; break;
        case Qt::Key_Left: vk = 0x25; break;
        case Qt::Key_Up: vk = 0x26; break;
        case Qt::Key_Right: vk = 0x27; break;
        case Qt::Key_Down: vk = 0x28; break;
        case Qt::Key_Insert: vk = 0x2D; break;
        case Qt::Key_Delete: vk = 0x2E; break;
        default: return 0;
        }
    }
    TShortCut sc = TShortCut(vk);
    if (event.modifiers() & Qt::ShiftModifier)
        sc |= scShift;
    if (event.modifiers() & Qt::ControlModifier)
        sc |= scCtrl;
    if (event.modifiers() & Qt::AltModifier)
        sc |= scAlt;
    return sc;
}

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Backspace and Enter count as allowed, since they arrive here as characters 8 and 13 and would
// otherwise be refused.
bool isIntegerKey(QChar c)
{
    return c == QChar(8) || c == QChar(13) || c == QLatin1Char('-') || isDigit(c);
}

} // namespace

// Returns the key to deliver, which may differ from the one typed, or kRefusedKey. maxLength is
// both read and written: an integer edit without a limit gets one of 11 as soon as a minus sign is
// typed or present. The caller has to pass that change on to the edit.
QChar filterKey(TEditTypes type, QChar key, const QString &text, int selStart, int selLength,
                int &maxLength, bool filterTime)
{
    const QChar refused(kRefusedKey);
    const QChar minus(QLatin1Char('-'));
    switch (type) {
    case etInteger:
    case etFloat: {
        // A selection that starts at the first character is typed over unfiltered.
        if (selLength > 0 && selStart == 0)
            return key;
        if (type == etInteger && maxLength == 0 && (text.contains(minus) || key == minus))
            maxLength = 11;
        const bool separator = key == QLatin1Char(',') || key == QLatin1Char('.');
        if (!isIntegerKey(key) && !(type == etFloat && separator))
            return refused;
        if (key == minus && text.contains(minus))
            return refused;
        if (separator) {
            // Either sign counts as the separator, so "12.5" takes no further comma or point. In
            // "12" both keys end up as the separator of the format settings.
            if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('.')))
                return refused;
            return FormatSettings().DecimalSeparator;
        }
        return key;
    }
    case etDate:
        if (isIntegerKey(key) || key == QLatin1Char('/'))
            return key;
        return refused;
    case etTime:
        // Without filterTime a time edit takes every key, as a string edit does.
        if (!filterTime || key == QChar(8) || key == QChar(13) || isDigit(key)
            || key == QLatin1Char(':'))
            return key;
        return refused;
    case etString:
    case etPhone:
        break;
    }
    return key;
}

// Tells a real move between controls from focus that comes and goes with window activation or a
// popup. Entry and exit work hangs on this, so switching windows does not run it again.
bool isControlFocusChange(const QFocusEvent &event)
{
    return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

// A date is always limited to 10, even if another limit was set. A float gets 16 only when it has
// no limit of its own, so a limit of 5 stays 5.
int maxLengthOnEntry(TEditTypes type, int maxLength)
{
    if (type == etFloat && maxLength == 0)
        return 16;
    if (type == etDate)
        return 10;
    return maxLength;
}

void setInputMethodOnEntry(QWidget *control, bool wantsRemembered)
{
    ui::setImeName(control, wantsRemembered ? CurrentImeName : QString());
}

void rememberInputMethod()
{
    const QString active = ui::activeInputMethod();
    const QStringList installed = ui::installedInputMethods();
    // A name that is empty or not installed is passed over, which keeps the last usable one.
    if (!active.isEmpty() && installed.contains(active))
        CurrentImeName = active;
}

// ---- TInputMethodRule

namespace {

// The hints this rule gives; the others are the control's own.
constexpr Qt::InputMethodHints kKeysOnlyHints = Qt::ImhFormattedNumbersOnly | Qt::ImhDate
    | Qt::ImhTime | Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText;

// The hints for types typed as plain keys; string and phone edits get none.
Qt::InputMethodHints keysOnlyHints(TEditTypes type)
{
    switch (type) {
    case etInteger:
    case etFloat:
        return Qt::ImhFormattedNumbersOnly | Qt::ImhNoPredictiveText;
    case etDate:
        return Qt::ImhDate | Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText;
    case etTime:
        return Qt::ImhTime | Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText;
    case etString:
    case etPhone:
        break;
    }
    return Qt::ImhNone;
}

// Whether the platform gives the widget an input method by its own rules: a line edit while
// it is writable, a combo box while it is editable.
bool platformTakesInputMethod(const QWidget *widget)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return !edit->isReadOnly();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable();
    return true;
}

} // namespace

TInputMethodRule::TInputMethodRule(QWidget *control, std::function<void(QKeyEvent *)> typeKey)
    : QObject(control), m_control(control), m_typeKey(std::move(typeKey))
{
    // The filter lives as a child of the control, so it needs no separate clean-up.
    control->installEventFilter(this);
}

// Derives both the switch and the hints from the edit type, then applies them at once. The event
// filter reads the same m_keysOnly, so the attribute and the filter agree.
void TInputMethodRule::SetEditType(TEditTypes type, bool filterTime)
{
    m_keysOnly = typedWithoutInputMethod(type, filterTime);
    m_hints = m_keysOnly ? keysOnlyHints(type) : Qt::ImhNone;
    Apply();
}

void TInputMethodRule::Apply()
{
    // An editable combo box types through an inner line edit, which can be replaced or disappear.
    // The filter moves along with it, or the new edit would escape the rule.
    if (auto *combo = qobject_cast<QComboBox *>(m_control); combo && combo->lineEdit() != m_edit) {
        if (m_edit)
            m_edit->removeEventFilter(this);
        m_edit = combo->lineEdit();
        if (m_edit)
            m_edit->installEventFilter(this);
    }
    ApplyTo(m_control);
    if (m_edit)
        ApplyTo(m_edit);
    // Recorded only after both widgets are done, because ApplyTo uses the previous value to know
    // which hints to take back.
    m_givenHints = m_hints;
}

void TInputMethodRule::ApplyTo(QWidget *widget)
{
    const bool enabled = !m_keysOnly && platformTakesInputMethod(widget);
    if (widget->testAttribute(Qt::WA_InputMethodEnabled) != enabled)
        widget->setAttribute(Qt::WA_InputMethodEnabled, enabled);
    // Removes the hints given last time and adds the new ones. Going from integer to date drops
    // ImhFormattedNumbersOnly and adds ImhDate, while a hint outside kKeysOnlyHints that the
    // control set itself stays.
    const Qt::InputMethodHints hints =
        (widget->inputMethodHints() & ~(m_givenHints & kKeysOnlyHints)) | m_hints;
    if (hints != widget->inputMethodHints())
        widget->setInputMethodHints(hints);
}

bool TInputMethodRule::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::InputMethodQuery: {
        // A line edit tells the input method it takes one whenever it is writable, whatever
        // its attribute says: the control answers, then the answer is corrected.
        auto *query = static_cast<QInputMethodQueryEvent *>(event);
        if (!m_keysOnly || !(query->queries() & Qt::ImEnabled))
            return false;
        // Calling event directly does not pass through the event filters, so this does not come
        // back here. The other values asked for in the query are filled in by the control, and
        // only ImEnabled is overwritten.
        watched->event(event);
        query->setValue(Qt::ImEnabled, false);
        return true;
    }
    case QEvent::InputMethod: {
        if (!m_keysOnly)
            return false;
        // No composing here: only the committed characters count, each as a typed key.
        const QString committed = static_cast<QInputMethodEvent *>(event)->commitString();
        event->accept();
        // Typing a key can run code that destroys the control, and this rule and m_typeKey go with
        // it, so the pointer is checked before each character.
        const QPointer<QWidget> control(m_control);
        for (QChar c : committed) {
            if (!control)
                break;
            // The key code is unknown, but keyChar reads the character from the text. A committed
            // "12" thus arrives as two key presses, "1" and "2", each filtered on its own.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            m_typeKey(&key);
        }
        return true;
    }
    case QEvent::ReadOnlyChange:
        // A line edit takes its input method back when it becomes writable.
        Apply();
        return false;
    default:
        return false;
    }
}

// Delivers a key press whose character was replaced by the filter. With a point as decimal
// separator, a typed comma goes on as an event with the key and the text of a point. The original
// event is what the caller sees, so the accepted state is copied back to it.
void deliverWithKey(QKeyEvent *event, QChar key, const std::function<void(QKeyEvent *)> &deliver)
{
    if (event->text().size() == 1 && event->text().at(0) == key) {
        deliver(event);
        return;
    }
    int code = key.unicode();
    // Qt's key codes for letters are those of the upper case; the text keeps the case as typed.
    if (key >= QLatin1Char('a') && key <= QLatin1Char('z'))
        code = key.toUpper().unicode();
    QKeyEvent copy(event->type(), code, event->modifiers() & ~Qt::ControlModifier,
                   QString(key), event->isAutoRepeat(), ushort(event->count()));
    deliver(&copy);
    event->setAccepted(copy.isAccepted());
}

// Runs one key press through the filter and reports whether it was delivered. Events without a
// character, or without a line edit, go on unfiltered. The afterFilter check sees the replaced
// character, not the typed one, and can still refuse it.
bool filterKeyEvent(QKeyEvent *event, const QLineEdit *edit, TEditTypes type, int maxLength,
                    const std::function<void(int)> &setMaxLength, bool filterTime, const std::function<bool(QChar)> &afterFilter,
                    const std::function<void(QKeyEvent *)> &deliver)
{
    const QChar key = keyChar(*event);
    if (key.isNull() || !edit) {
        deliver(event);
        return true;
    }
    const int selStart = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int oldMaxLength = maxLength;
    const QChar filtered = filterKey(type, key, edit->text(), selStart,
                                     int(edit->selectedText().size()), maxLength, filterTime);
    // Passed on before delivery, so that the new limit already applies to this key.
    if (maxLength != oldMaxLength)
        setMaxLength(maxLength);
    if (filtered == QChar(kRefusedKey) || (afterFilter && !afterFilter(filtered))) {
        // A refused key is accepted so that it does not travel on to the parent widget.
        event->accept();
        return false;
    }
    if (filtered == key)
        deliver(event);
    else
        deliverWithKey(event, filtered, deliver);
    return true;
}

// ---- TGbkLengthValidator

TGbkLengthValidator::TGbkLengthValidator(QLineEdit *edit) : QValidator(edit), m_edit(edit) {}

QValidator::State TGbkLengthValidator::validate(QString &input, int &) const
{
    // A limit of 0 or less means no limit.
    if (m_maxLength <= 0)
        return Acceptable;
    // The limit counts GBK bytes, not characters: 10 bytes hold ten ASCII letters or five Chinese
    // characters.
    const int bytes = gbk::byteLength(input);
    if (bytes <= m_maxLength)
        return Acceptable;
    if (m_edit && bytes < gbk::byteLength(m_edit->text()))
        return Acceptable;
    return Invalid;
}

// ---- TFocusColors

namespace {

// The focus a window hands its control when it is activated is an entry when the control has
// not been entered yet (the window's first focus); later activations find it entered.
class TFirstFocusFilter : public QObject
{
public:
    TFirstFocusFilter(QWidget *control, std::function<void()> enter)
        : QObject(control), m_enter(std::move(enter))
    {
        // As a filter this runs before the control's own focus handling, and returning false lets
        // the event go on to it.
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason)
            m_enter();
        return false;
    }

private:
    std::function<void()> m_enter;
};

} // namespace

namespace {
constexpr QPalette::ColorGroup kColorGroups[] = {QPalette::Active, QPalette::Inactive,
                                                 QPalette::Disabled};
} // namespace

void setPaletteIfChanged(QWidget *control, const QPalette &palette)
{
    // The same colours given again change nothing: the palette is not resolved anew (every
    // state change of a data set gives each control its colour again).
    const QPalette &current = control->palette();
    // The resolve mask is compared as well, because two palettes can show equal colours and still
    // differ in which of them are set explicitly and which are inherited.
    if (palette == current && palette.resolveMask() == current.resolveMask() &&
        control->testAttribute(Qt::WA_SetPalette))
        return;
    control->setPalette(palette);
}

TFocusColors::TFocusColors(QWidget *control, bool focusColorChange, ui::TColor colorOnFocus)
    : m_control(control), m_colorOnFocus(colorOnFocus), m_focusColorChange(focusColorChange)
{
    if (control)
        m_firstFocus = new TFirstFocusFilter(control, [this] {
            // A second entry would save the focus colour as the colour to return to, so an entered
            // control is skipped.
            if (!m_entered)
                FocusColorEnter();
        });
}

TFocusColors::~TFocusColors()
{
    // The filter calls back into this object, so it must not outlive it. If the control was
    // destroyed first, the filter went with it and there is nothing left to delete.
    delete m_firstFocus.data();
}

void TFocusColors::SetColor(ui::TColor color)
{
    m_color = color;
    ApplyColor(ui::toQColor(color));
}

void TFocusColors::ApplyColor(const QColor &color)
{
    // An invalid colour stands for the default, which is the application's base colour for this
    // kind of widget.
    const QColor base =
        color.isValid() ? color : QApplication::palette(m_control).color(QPalette::Base);
    // A control that shows this colour already, set as its own, is left as it is (without
    // copying its palette to compare).
    const QPalette &current = m_control->palette();
    const QBrush brush(base);
    // All three colour groups must hold the brush explicitly; otherwise the control could look
    // right while active and wrong while inactive or disabled.
    if (m_control->testAttribute(Qt::WA_SetPalette) &&
        std::all_of(std::begin(kColorGroups), std::end(kColorGroups), [&](QPalette::ColorGroup g) {
            return current.isBrushSet(g, QPalette::Base) && current.brush(g, QPalette::Base) == brush;
        }))
        return;
    QPalette p = current;
    p.setColor(QPalette::Base, base);
    setPaletteIfChanged(m_control, p);
}

void TFocusColors::FocusColorEnter()
{
    if (!m_focusColorChange)
        return;
    m_entered = true;
    // Must come before SetColor, which overwrites m_color with the focus colour.
    m_colorBeforeFocus = m_color;
    SetColor(m_colorOnFocus);
}

void TFocusColors::FocusColorExit()
{
    // A control that got the focus with its window, not by an entry, keeps its colour.
    if (m_focusColorChange && m_entered)
        SetColor(m_colorBeforeFocus);
    // Cleared on every exit, so that the next focus given by window activation counts as a first
    // entry again.
    m_entered = false;
}

// ---- data-aware edits

bool fieldAcceptsChar(const TField *field, QChar c)
{
    // Without a field there is no type to check against, so every character passes.
    if (!field)
        return true;
    switch (field->DataType()) {
    case ftInteger:
        return isDigit(c) || c == QLatin1Char('+') || c == QLatin1Char('-');
    case ftFloat:
        return isDigit(c) || c == QLatin1Char('+') || c == QLatin1Char('-')
            || c == FormatSettings().DecimalSeparator || c == QLatin1Char('e')
            || c == QLatin1Char('E');
    default:
        return true;
    }
}

// ---- edit masks

TEditMask editMaskOf(const QString &text)
{
    TEditMask m;
    if (text.isEmpty())
        return m;
    // The last two ";" parts, when present, are the literal flag and the blank character.
    QString body = text;
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() >= 3) {
        // Only the last two parts are taken off, so a ";" within the mask itself is put back.
        body = parts.mid(0, parts.size() - 2).join(QLatin1Char(';'));
        m.saveLiterals = parts.at(parts.size() - 2) != QLatin1String("0");
        if (!parts.last().isEmpty())
            m.blank = parts.last().at(0);
    } else if (parts.size() == 2) {
        body = parts.at(0);
        m.saveLiterals = parts.at(1) != QLatin1String("0");
    }
    static const QString qtSpecial = QStringLiteral("AaNnXx90Dd#HhBb><!{}[]\\");
    QString out;
    auto literal = [&](QChar c) {
        // A literal that Qt would read as a mask character is escaped. The backslash takes no
        // position on screen, so it gets no entry in m.literal.
        if (qtSpecial.contains(c))
            out += QLatin1Char('\\');
        out += c;
        m.literal.push_back(true);
    };
    auto input = [&](char c) {
        out += QLatin1Char(c);
        m.literal.push_back(false);
    };
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        switch (c.unicode()) {
        case '!': break;
        // Case switches occupy no position and therefore add nothing to m.literal, whose indexes
        // must match the displayed text.
        case '>': out += QLatin1Char('>'); break;
        case '<':
            // The pair "<>" ends case conversion, which Qt writes as "!".
            if (i + 1 < body.size() && body.at(i + 1) == QLatin1Char('>')) {
                out += QLatin1Char('!');
                ++i;
            } else {
                out += QLatin1Char('<');
            }
            break;
        case '\\':
            if (i + 1 < body.size())
                literal(body.at(++i));
            break;
        case 'L': input('A'); break;
        case 'l': input('a'); break;
        case 'A': input('N'); break;
        case 'a': input('n'); break;
        case 'C': input('X'); break;
        case 'c': input('x'); break;
        // The digits trade places: in the field's mask 0 is a required digit and 9 an optional
        // one, while Qt uses 9 for required and 0 for optional.
        case '0': input('9'); break;
        case '9': input('0'); break;
        case '#': input('#'); break;
        case '_': literal(QLatin1Char(' ')); break;
        default: literal(c); break;
        }
    }
    if (!m.literal.empty())
        m.inputMask = out + QLatin1Char(';') + m.blank;
    return m;
}

// Builds the field's value from what the mask shows. A display of "12/3_/__" gives "12/3/" when
// literals are saved and "123" when they are not. Blanks are dropped in both cases, and spaces at
// the ends are trimmed.
QString maskedValue(const QLineEdit &edit, const TEditMask &mask)
{
    if (mask.inputMask.isEmpty())
        return edit.text();
    const QString shown = edit.displayText();
    QString value;
    for (int i = 0; i < shown.size(); ++i) {
        const bool literal = size_t(i) < mask.literal.size() && mask.literal[size_t(i)];
        if (literal ? mask.saveLiterals : shown.at(i) != mask.blank)
            value += shown.at(i);
    }
    return value.trimmed();
}

TEditFieldLink::TEditFieldLink(QLineEdit *edit, std::function<void(bool)> setOwnReadOnly,
                               std::function<int()> maxLength,
                               std::function<void(int)> setMaxLength)
    : m_edit(edit), m_setOwnReadOnly(std::move(setOwnReadOnly)),
      m_maxLength(std::move(maxLength)), m_setMaxLength(std::move(setMaxLength))
{
    m_link.OnDataChange = [this] { DataChange(); };
    // The edit is writable only while the link is editing; KeyPress and KeyDown ask for that state
    // before the key reaches the edit.
    m_link.OnEditingChange = [this] { m_setOwnReadOnly(!m_link.Editing()); };
    m_link.OnUpdateData = [this] {
        TField *f = m_link.Field();
        if (!f)
            return;
        // A text that does not fill the mask is refused before the field sees it.
        if (!m_mask.inputMask.isEmpty() && !m_edit->hasAcceptableInput())
            throw EConvertError(QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
        // Without a mask this is simply the edit's text.
        f->SetText(maskedValue(*m_edit, m_mask));
    };
}

void TEditFieldLink::SetDataField(const QString &name)
{
    // A limit taken from the old field goes with it.
    if (TField *f = m_link.Field(); f && f->DataType() == ftString && m_maxLength() == f->Size())
        m_setMaxLength(0);
    m_link.SetFieldName(name);
}

// Brings mask, alignment, length limit and text into line with the field. The mask is set before
// the text, because the text has to be laid out under it. Without a field the edit is emptied and
// aligned left.
void TEditFieldLink::DataChange()
{
    TField *f = m_link.Field();
    // The field's edit mask, as the edit's input mask (none without a field).
    if (const QString mask = f ? f->EditMask() : QString(); mask != m_maskText) {
        m_maskText = mask;
        m_mask = editMaskOf(mask);
        m_edit->setInputMask(m_mask.inputMask);
    }
    if (!f) {
        m_edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (!m_edit->text().isEmpty())
            m_edit->setText(QString());
        return;
    }
    const Qt::Alignment a = (f->Alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    if (m_edit->alignment() != a) {
        m_edit->setText(QString());
        m_edit->setAlignment(a);
    }
    // Only an edit without a limit takes over the field's size, so a limit set by hand wins.
    if (f->DataType() == ftString && m_maxLength() == 0)
        m_setMaxLength(f->Size());
    // An unchanged text keeps the selection (typing over a selection starts editing).
    const QString shown = m_focused && m_link.CanModify() ? f->Text() : f->DisplayText();
    if (m_edit->text() != shown) {
        // Under a mask the text reads back without its blanks: where the mask shows the same
        // as before, the caret stays where it was.
        const QString before = m_edit->displayText();
        const int at = m_edit->cursorPosition();
        m_edit->setText(shown);
        if (!m_mask.inputMask.isEmpty() && m_edit->displayText() == before)
            m_edit->setCursorPosition(at);
    }
}

// Returns whether the key may go on to the edit. Characters the field's type cannot hold are
// refused with a beep. Those that change the text, along with Backspace, paste (22) and cut (24),
// first put the link into editing. Escape drops the changes and is not passed on.
bool TEditFieldLink::KeyPress(QChar key, bool selectOnEscape)
{
    const bool printable = key.unicode() >= 32 && key.unicode() != kRefusedKey;
    if (printable && !fieldAcceptsChar(m_link.Field(), key)) {
        QApplication::beep();
        return false;
    }
    if (printable || key == QChar(8) || key == QChar(22) || key == QChar(24))
        m_link.Edit();
    if (key == QChar(27)) {
        m_link.Reset();
        if (selectOnEscape)
            m_edit->selectAll();
        return false;
    }
    return true;
}

// Delete and Shift+Insert change the text too, but are not among the characters KeyPress looks
// for, so they start editing here.
void TEditFieldLink::KeyDown(const QKeyEvent &event)
{
    if (event.key() == Qt::Key_Delete
        || (event.key() == Qt::Key_Insert && event.modifiers() == Qt::ShiftModifier))
        m_link.Edit();
}

void TEditFieldLink::Changed()
{
    m_link.Modified();
}

void TEditFieldLink::Enter()
{
    m_focused = true;
    // Back after a refused value: the text stays as typed, selected.
    if (m_refused) {
        m_refused = false;
        m_edit->selectAll();
        return;
    }
    // Loads the field's value anew; m_focused is already set, so DataChange picks the text for
    // editing.
    m_link.Reset();
}

// Writes the edit's text to the field on leaving. If that fails, the typed text stays, the focus
// is called back, and the error goes to onError with a result of false, or is thrown on when there
// is no handler.
bool TEditFieldLink::Exit(const std::function<void(const std::exception &)> &onError)
{
    try {
        m_link.UpdateRecord();
    } catch (const std::exception &e) {
        m_edit->selectAll();
        // Tells the next Enter to keep the refused text and not to reload the field over it.
        // m_focused stays true on this path.
        m_refused = true;
        // The focus goes back once the focus change that is under way has ended.
        QTimer::singleShot(0, m_edit, [edit = QPointer<QLineEdit>(m_edit)] {
            if (edit && edit->isVisible() && edit->isEnabled())
                edit->setFocus(Qt::OtherFocusReason);
        });
        if (!onError)
            throw;
        onError(e);
        return false;
    }
    // Cleared before DataChange, which then shows the formatted text again.
    m_focused = false;
    DataChange();
    return true;
}

} // namespace qxcontrols
