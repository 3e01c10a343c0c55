#pragma once
#include "component/controls/QXControlSupport.h"
#include "component/controls/QXDataAware.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <functional>
#include <memory>

class QLabel;
class TDataSource;
class TField;

// The edit controls of the data-entry windows: focus colours, the typed-key filter by
// EditType and the input-method memory (the Chinese input method last used in a text field
// follows the user to the next text field; number and date fields are typed without one).

// OnSelect: raised by the window framework when Enter is pressed in an edit; a handler that
// sets `keepFocus` to true keeps the focus in the field.
using TSelectEvent = std::function<void(QObject *sender, bool &keepFocus)>;
using TNotifyEvent = std::function<void(QObject *sender)>;

// A line edit with the typed-key filter, the input method by EditType and a maximum length
// in GBK bytes (0: none). The base of TQXEdit, TQXDBEdit and the button edits.
class TQXLineEditBase : public QLineEdit, public qxcontrols::TFocusColors
{
    Q_OBJECT
public:
    // `filtersTime`: etTime takes only digits, ":", backspace and Enter (the text-button edits).
    explicit TQXLineEditBase(QWidget *parent = nullptr, bool filtersTime = false);

    TEditTypes EditType() const { return m_editType; }
    void SetEditType(TEditTypes type);
    int MaxLength() const { return m_validator->MaxLength(); }
    void SetMaxLength(int bytes) { m_validator->SetMaxLength(bytes); }

    TSelectEvent OnSelect;

protected:
    // Runs the EditType filter on the typed key, then `deliver` unless the key was refused.
    // False when the key was refused (and consumed).
    bool FilterAndDeliver(QKeyEvent *event, const std::function<bool(QChar)> &afterFilter,
                          const std::function<void(QKeyEvent *)> &deliver);
    void ApplyEntryMaxLength();

private:
    TEditTypes m_editType = etString;
    bool m_filtersTime;
    qxcontrols::TGbkLengthValidator *m_validator;
    qxcontrols::TInputMethodRule *m_inputMethod;
};

class TQXEdit : public TQXLineEditBase
{
    Q_OBJECT
public:
    explicit TQXEdit(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

class TQXDBEdit : public qxcontrols::TDataAwareEdit<TQXLineEditBase>
{
    Q_OBJECT
public:
    explicit TQXDBEdit(QWidget *parent = nullptr) : TDataAwareEdit(parent) {}

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// A combo box whose edit part has the typed-key filter; csDropDownList style when not editable.
class TQXComboBox : public QComboBox, public qxcontrols::TFocusColors
{
    Q_OBJECT
public:
    explicit TQXComboBox(QWidget *parent = nullptr);
    // A list-only box from the start, without the line edit an editable one makes.
    TQXComboBox(QWidget *parent, bool editable);

    TEditTypes EditType() const { return m_editType; }
    void SetEditType(TEditTypes type);
    int MaxLength() const;
    void SetMaxLength(int bytes);
    // Typed text allowed (csDropDown) or a choice of the list only (csDropDownList).
    void SetEditable(bool editable);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void ApplyColor(const QColor &color) override;
    // The filtered key, before the combo box types it; false consumes it.
    virtual bool AfterFilter(QChar key) { (void)key; return true; }

private:
    TEditTypes m_editType = etString;
    int m_maxLength = 0;
    qxcontrols::TInputMethodRule *m_inputMethod;
};

class TQXDBComboBox : public TQXComboBox
{
    Q_OBJECT
public:
    explicit TQXDBComboBox(QWidget *parent = nullptr);

    TDataSource *DataSource() const { return m_data->DataSource(); }
    void SetDataSource(TDataSource *source) { m_data->SetDataSource(source); }
    QString DataField() const { return m_data->DataField(); }
    void SetDataField(const QString &name) { m_data->SetDataField(name); }
    bool ReadOnly() const { return m_data->ReadOnly(); }
    void SetReadOnly(bool readOnly) { m_data->SetReadOnly(readOnly); }
    // The drop-down list style: the box works through its line edit, which then takes no
    // typing; a text is valid only as one of the items or as the value the field holds.
    void SetListOnly();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool AfterFilter(QChar key) override { return m_data->KeyPress(key); }

private:
    std::unique_ptr<qxcontrols::TEditFieldLink> m_data;
};

// The masked edit: focus colour always on, input method always remembered, no key filter.
class TQXMEdit : public QLineEdit, public qxcontrols::TFocusColors
{
    Q_OBJECT
public:
    explicit TQXMEdit(QWidget *parent = nullptr);
    TSelectEvent OnSelect;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// The data-aware memo: the text of a memo or string field, written back when the record is
// updated.
using TQXDBMemoBase = qxcontrols::TDataAware<QPlainTextEdit, TFieldDataLink>;
class TQXDBMemo : public TQXDBMemoBase, public qxcontrols::TFocusColors
{
    Q_OBJECT
public:
    explicit TQXDBMemo(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void DataChange();
    bool m_showing = false;
};

// The list of a lookup control: the rows of ListSource's data set, each shown by ListField
// and standing for its KeyField value; the bound field holds the key. A control bound to no
// field keeps the chosen key itself and moves ListSource's data set to the chosen row, as
// the class library's lookup controls do.
class TLookupList
{
public:
    explicit TLookupList(std::function<void()> refill);
    TFieldDataLink &Data() { return m_data; }
    TDataSource *ListSource() const { return m_list.DataSource(); }
    void SetListSource(TDataSource *source) { m_list.SetDataSource(source); }
    QString KeyField;
    QString ListField;
    // The rows as (key, shown text).
    QList<QPair<QVariant, QString>> Rows();
    // The key of the bound field's value now.
    QVariant KeyValue() const;
    // Puts `key` into the bound field (entering edit through the data source); without a
    // bound field keeps it and locates its row in the list.
    void SelectKey(const QVariant &key);

private:
    QVariant m_ownKey;
    class TListLink : public TDataLink
    {
    public:
        std::function<void()> changed;
    protected:
        void ActiveChanged() override { changed(); }
        void DataSetChanged() override { changed(); }
        void DataSetScrolled(int) override {}
    };
    TFieldDataLink m_data;
    TListLink m_list;
};

namespace qxcontrols {

// The face of the lookup controls: the bound field, the list and its key and shown fields;
// the control fills itself from the list (Refill) and marks the field's key (ShowKey).
template <class Base>
class TDataAwareLookup : public Base, public TFocusColors
{
public:
    TLookupList &Lookup() { return m_lookup; }
    void SetDataSource(TDataSource *source) { m_lookup.Data().SetDataSource(source); }
    void SetDataField(const QString &name) { m_lookup.Data().SetFieldName(name); }
    void SetListSource(TDataSource *source) { m_lookup.SetListSource(source); }
    void SetKeyField(const QString &name) { m_lookup.KeyField = name; Refill(); }
    void SetListField(const QString &name) { m_lookup.ListField = name; Refill(); }

protected:
    explicit TDataAwareLookup(QWidget *parent)
        : Base(parent), TFocusColors(this), m_lookup([this] { Refill(); })
    {
        SetColor(ui::clWindow);
        SetColorBeforeFocus(Color());
        m_lookup.Data().OnDataChange = [this] { ShowKey(); };
    }
    virtual void Refill() = 0;
    virtual void ShowKey() = 0;

    TLookupList m_lookup;
    bool m_filling = false;
};

} // namespace qxcontrols

class TQXDBLookupComboBox : public qxcontrols::TDataAwareLookup<QComboBox>
{
    Q_OBJECT
public:
    explicit TQXDBLookupComboBox(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void ApplyColor(const QColor &color) override;
    void Refill() override;
    void ShowKey() override;
};

class TQXListBox : public QListWidget, public qxcontrols::TFocusColors
{
    Q_OBJECT
public:
    explicit TQXListBox(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

class TQXDBLookupListBox : public qxcontrols::TDataAwareLookup<QListWidget>
{
    Q_OBJECT
public:
    explicit TQXDBLookupListBox(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void Refill() override;
    void ShowKey() override;
};

// ---- Button edits: a single-line edit with a small area at its right edge.

// The shared base of the glyph-button and text-button edits: the area (a container child at
// the right edge), the read-only rules, the key filter, focus colour and least height.
class TQXButtonEditBase : public TQXLineEditBase
{
    Q_OBJECT
public:
    explicit TQXButtonEditBase(QWidget *parent = nullptr, bool filtersTime = false);

    TShortCut ClickKey() const { return m_clickKey; }
    void SetClickKey(TShortCut key) { m_clickKey = key; }
    // Typing allowed; false makes the text read-only for the keyboard.
    bool DirectInput() const { return m_directInput; }
    void SetDirectInput(bool on);
    // The own read-only flag (the data-aware edits answer their link's flag).
    virtual bool ReadOnly() const { return m_ownReadOnly; }
    virtual void SetReadOnly(bool readOnly);
    int ButtonWidth() const;
    // The area at the right edge; the text stops before it.
    QWidget *ButtonArea() const { return m_container; }
    Qt::Alignment TextAlignment() const { return alignment() & Qt::AlignHorizontal_Mask; }
    void SetTextAlignment(Qt::Alignment a) { setAlignment(a | Qt::AlignVCenter); }
    int LeastHeight() const;

protected:
    // The own keyboard lock (the platform edit is read-only when it or !DirectInput holds).
    void SetOwnReadOnly(bool readOnly);
    void PlaceArea();
    // The widget in the area: the button or the caption label.
    virtual QWidget *AreaWidget() const = 0;
    // The width of the area and of its widget; the area shows only when above 1.
    void SetAreaWidth(int width);
    // Key handling shared by both families: Enter reaches the form, the rest is filtered.
    void KeyPressCommon(QKeyEvent *event, const std::function<bool(QChar)> &afterFilter);
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void UpdateReadOnly();
    QWidget *m_container;
    int m_areaWidth = 21;
    TShortCut m_clickKey = 0;
    bool m_directInput = true;
    bool m_ownReadOnly = false;
};

enum TGlyphKind { gkCustom, gkDefault, gkDropDown, gkEllipsis };

// The flat button of a glyph-button edit.
class TEditButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TEditButton(QWidget *parent = nullptr);
    // The pictures side by side: normal, disabled, pressed, down.
    void SetGlyph(const QPixmap &glyph, int numGlyphs);
    QPixmap Glyph() const { return m_glyph; }
    int NumGlyphs() const { return m_numGlyphs; }
    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPixmap m_glyph;
    int m_numGlyphs = 1;
    bool m_hover = false;
};

// The glyph-button edit: clicking the button or pressing ClickKey raises OnButtonClick,
// whatever ReadOnly and DirectInput say.
class TQXCustomComboEdit : public TQXButtonEditBase
{
    Q_OBJECT
public:
    explicit TQXCustomComboEdit(QWidget *parent = nullptr);

    TEditButton *Button() const { return m_button; }
    bool ButtonEnabled() const;
    void SetButtonEnabled(bool enabled);
    bool ButtonVisible() const { return m_buttonVisible; }
    void SetButtonVisible(bool visible) { m_buttonVisible = visible; }
    void SetButtonWidth(int width);
    QString ButtonHint() const;
    void SetButtonHint(const QString &hint);
    QString ButtonCaption() const;
    void SetButtonCaption(const QString &caption);
    QPixmap Glyph() const { return m_glyph; }
    void SetGlyph(const QPixmap &glyph);
    int NumGlyphs() const { return m_numGlyphs; }
    void SetNumGlyphs(int n);
    TGlyphKind GlyphKind() const { return m_glyphKind; }
    void SetGlyphKind(TGlyphKind kind);

    TNotifyEvent OnButtonClick;
    // Raises OnButtonClick.
    void DoButtonClick();

protected:
    // The picture for gkDefault; none here.
    virtual QPixmap DefaultGlyph() const { return QPixmap(); }
    QWidget *AreaWidget() const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Data-aware classes: the extra handling of keys without a character and of typed ones.
    virtual void KeyDownExtra(QKeyEvent *) {}
    virtual bool KeyPressExtra(QChar) { return true; }

private:
    void RebuildGlyph();
    TEditButton *m_button;
    bool m_rebuilding = false;
    QPixmap m_glyph;
    int m_numGlyphs = 1;
    TGlyphKind m_glyphKind = gkCustom;
    bool m_buttonVisible = true;
    int m_rememberedWidth = 21;
};

class TQXComboEdit : public TQXCustomComboEdit
{
    Q_OBJECT
public:
    using TQXCustomComboEdit::TQXCustomComboEdit;
};

// The data-aware glyph-button edit: typeable only while the link is editing; a value that
// the field refuses keeps the focus in the edit, silently.
class TQXDBComboEdit : public qxcontrols::TDataAwareButtonEdit<TQXCustomComboEdit>
{
    Q_OBJECT
public:
    explicit TQXDBComboEdit(QWidget *parent = nullptr) : TDataAwareButtonEdit(parent) {}
};

// The glyph of gkEllipsis for a button `buttonWidth` wide: three 2x2 dots.
QImage EllipsisGlyph(int buttonWidth);
