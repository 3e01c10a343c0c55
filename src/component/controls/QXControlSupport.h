#pragma once
#include "platform/data/DataSource.h"
#include "platform/ui/Colors.h"

#include <QChar>
#include <QPointer>
#include <QString>
#include <QValidator>
#include <functional>
#include <vector>

class QFocusEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;
class TField;

// The input filter of the edit controls. The order is the stored ordinal.
enum TEditTypes { etString, etInteger, etFloat, etDate, etTime, etPhone };

// A key combination as the program stores it: a virtual-key code plus the modifier bits.
using TShortCut = quint16;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut vkDown = 0x28;
// Alt+Down, the key that acts as a click on the button of a button edit.
constexpr TShortCut scAltDown = scAlt | vkDown;

namespace qxcontrols {

// The key character of a typed key as the controls filter it: backspace 8, Enter 13, Escape
// 27, Ctrl+letter its control character (Ctrl+V 22), else the first character typed; a null
// character for keys that type nothing (arrows, Delete, function keys, anything with Alt) and
// for select all (Ctrl+A), which every edit leaves to the line edit.
QChar keyChar(const QKeyEvent &event);

// The stored key combination of a pressed key; 0 for keys it cannot name.
TShortCut shortCutOf(const QKeyEvent &event);

// The character a refused key is replaced with: it reaches the control, which inserts nothing.
constexpr char16_t kRefusedKey = 15;

// The typed-key filter: the key as it goes on (the same, a replacement, or kRefusedKey).
// `maxLength` may be set (a "-" in an integer edit without a limit gives 11). `filterTime`:
// the text-button edits accept only digits, ":", backspace and Enter for etTime.
QChar filterKey(TEditTypes type, QChar key, const QString &text, int selStart, int selLength,
                int &maxLength, bool filterTime = false);

// The limits the edits take on entry: etFloat without a limit gets 16, etDate always 10.
int maxLengthOnEntry(TEditTypes type, int maxLength);

// A focus change that enters or leaves the control: not the window losing or regaining
// activation (a message box, another window) nor a pop-up list or menu opening.
bool isControlFocusChange(const QFocusEvent &event);

// Number and date edits are typed without an input method.
inline bool isNumberOrDate(TEditTypes type)
{
    return type == etInteger || type == etFloat || type == etDate;
}
// Fields typed without any input method at all: numbers and dates, and times in the edits
// that filter them. Their characters come only as keys, through the typed-key filter.
inline bool typedWithoutInputMethod(TEditTypes type, bool filterTime)
{
    return isNumberOrDate(type) || (filterTime && type == etTime);
}

// The platform input method of an edit by its EditType. A field typed without one has it off
// (the control's input-method attribute, and hints for digits, a date or a time); text that
// an input method commits all the same reaches the control's own key handler one character
// at a time, so the typed-key filter takes or refuses it as it does typed keys (ASCII digits
// pass, Chinese and full-width characters do not), and nothing is composed in the field.
// Text fields keep the platform's input method as the control has it (a read-only line edit
// takes none). Watches the control and, for a combo box, its edit part.
class TInputMethodRule : public QObject
{
public:
    // `typeKey`: the control's key handler (its typed-key filter first).
    TInputMethodRule(QWidget *control, std::function<void(QKeyEvent *)> typeKey);
    // On every change of the control's EditType.
    void SetEditType(TEditTypes type, bool filterTime);
    // Again after a combo box got or lost its edit part.
    void Apply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ApplyTo(QWidget *widget);
    QWidget *m_control;
    QPointer<QLineEdit> m_edit; // the edit part of a combo box
    std::function<void(QKeyEvent *)> m_typeKey;
    bool m_keysOnly = false;
    Qt::InputMethodHints m_hints;       // wanted now
    Qt::InputMethodHints m_givenHints;  // given last time, taken back first
};

// On entry: the control asks for the remembered input method, or none.
void setInputMethodOnEntry(QWidget *control, bool wantsRemembered);
// On exit: the active input method, when it is one of the installed ones, is remembered
// program-wide as CurrentImeName.
void rememberInputMethod();

// The typed-key filter on a key event for the text of `edit`: a refused key is consumed, a
// key that passes (replaced or not) goes on to `afterFilter` (false consumes it) and then to
// `deliver`. Keys without a character go straight to `deliver`. False when consumed here.
// A limit the filter sets is applied before the key is typed.
bool filterKeyEvent(QKeyEvent *event, const QLineEdit *edit, TEditTypes type, int maxLength,
                    const std::function<void(int)> &setMaxLength, bool filterTime, const std::function<bool(QChar)> &afterFilter,
                    const std::function<void(QKeyEvent *)> &deliver);

// Sends `event` to `deliver` with its key replaced by `key` (a "," typed into a number
// becomes its decimal point); the original event is accepted or ignored as the copy was.
void deliverWithKey(QKeyEvent *event, QChar key, const std::function<void(QKeyEvent *)> &deliver);

// Maximum length in GBK bytes, as the table widths count: typing and pasting that would make
// the text longer are refused; shortening a text that is already too long is allowed.
class TGbkLengthValidator : public QValidator
{
public:
    explicit TGbkLengthValidator(QLineEdit *edit);
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int bytes) { m_maxLength = bytes < 0 ? 0 : bytes; }
    State validate(QString &input, int &pos) const override;

private:
    QPointer<QLineEdit> m_edit;
    int m_maxLength = 0;
};

// The focus colour of a control: ColorOnFocus while it holds the focus, back to
// ColorBeforeFocus when it leaves. Color is the background of the control's text area.
// Gives a control a palette unless it has that one already.
void setPaletteIfChanged(QWidget *control, const QPalette &palette);

class TFocusColors
{
public:
    explicit TFocusColors(QWidget *control, bool focusColorChange = true,
                          ui::TColor colorOnFocus = ui::clAqua);
    virtual ~TFocusColors();

    ui::TColor Color() const { return m_color; }
    void SetColor(ui::TColor color);
    ui::TColor ColorOnFocus() const { return m_colorOnFocus; }
    void SetColorOnFocus(ui::TColor color) { m_colorOnFocus = color; }
    bool FocusColorChange() const { return m_focusColorChange; }
    void SetFocusColorChange(bool on) { m_focusColorChange = on; }
    ui::TColor ColorBeforeFocus() const { return m_colorBeforeFocus; }
    void SetColorBeforeFocus(ui::TColor color) { m_colorBeforeFocus = color; }

protected:
    void FocusColorEnter();
    void FocusColorExit();
    // Paints the colour into the control; combo boxes colour their button face too.
    virtual void ApplyColor(const QColor &color);
    QWidget *ColorTarget() const { return m_control; }

private:
    QWidget *m_control;
    ui::TColor m_color = ui::clWindow;
    ui::TColor m_colorOnFocus;
    bool m_focusColorChange;
    ui::TColor m_colorBeforeFocus = ui::clWindow;
    bool m_entered = false; // the focus colour is shown; an exit restores the colour before it
    QPointer<QObject> m_firstFocus; // enters when the window gives the control its first focus
};

// A field accepts a typed character: numbers their digits, signs, decimal point and exponent;
// other fields every character.
bool fieldAcceptsChar(const TField *field, QChar c);

// The data-aware behaviour of an edit bound to one field through a data link: the text
// follows the field (display text in browse, edit text while focused and editable), the edit
// is read-only for the keyboard until the link is editing, typing asks the link to start
// editing, the text is written back when the record is updated, Escape resets it.
// An edit mask in the class library's form ("!9999/99/99;1;_": the mask, then whether its
// literals are saved with the value, then the blank character) as the line edit's own input
// mask: the library's L l A a C c 0 9 # > < <> \ become Qt's A a N n X x 9 0 # > < ! \, a "_"
// is a space, "!" (blanks trimmed) has no counterpart and is dropped, every other character
// is a literal.
struct TEditMask
{
    QString inputMask;           // for QLineEdit::setInputMask; empty: no mask
    bool saveLiterals = true;
    QChar blank = QLatin1Char('_');
    std::vector<bool> literal;   // per shown position: a literal, not an input position
};
TEditMask editMaskOf(const QString &mask);
// The text the field takes from an edit under `mask`: its text, without the literals when the
// mask does not save them, without blanks.
QString maskedValue(const QLineEdit &edit, const TEditMask &mask);

class TEditFieldLink
{
public:
    // setOwnReadOnly: the control's own keyboard lock; maxLength/setMaxLength its limit. The
    // link starts not editing, so the control starts locked: it applies that lock itself once
    // it is built (the callback may reach parts of it that do not exist yet while the link is
    // made).
    TEditFieldLink(QLineEdit *edit, std::function<void(bool)> setOwnReadOnly,
                   std::function<int()> maxLength, std::function<void(int)> setMaxLength);

    TFieldDataLink &Link() { return m_link; }
    TDataSource *DataSource() const { return m_link.DataSource(); }
    void SetDataSource(TDataSource *source) { m_link.SetDataSource(source); }
    QString DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString &name);
    TField *Field() const { return m_link.Field(); }
    bool ReadOnly() const { return m_link.ReadOnly(); }
    void SetReadOnly(bool readOnly) { m_link.SetReadOnly(readOnly); }

    // A typed character after the control's filter: false when it is consumed here (a
    // character the field refuses, or Escape, which resets the text).
    bool KeyPress(QChar key, bool selectOnEscape = true);
    // Keys without a character: Delete and Shift+Insert start editing.
    void KeyDown(const QKeyEvent &event);
    // The text changed by the user.
    void Changed();
    void Enter();
    // Writes the text into the field; on failure the text is selected, the focus is put
    // back, and the error is handed to `onError` (rethrown when it is empty). False then.
    bool Exit(const std::function<void(const std::exception &)> &onError);

private:
    void DataChange();

    QLineEdit *m_edit;
    TFieldDataLink m_link;
    std::function<void(bool)> m_setOwnReadOnly;
    std::function<int()> m_maxLength;
    std::function<void(int)> m_setMaxLength;
    bool m_focused = false;
    bool m_refused = false;
    QString m_maskText;  // the field's edit mask the edit has taken
    TEditMask m_mask;
};

} // namespace qxcontrols
