// The glyph-button edits of QXEditUnit and the base they share with the text-button edits.
#include "component/controls/QXEditUnit.h"

#include "platform/ui/Application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <qdrawutil.h>

using namespace qxcontrols;

namespace {
// In pixels; the initial width of both the container and the glyph button.
constexpr int kStandardButtonWidth = 21;

// The caret of the button edits: 1 pixel wide, 2 in a bold font; the rest as the
// application's style has it. The line edit asks the style for its caret's width.
class TCaretStyle : public QProxyStyle
{
public:
    // A proxy style takes ownership of its base style, so it gets a fresh style made by name
    // instead of the one the application is using.
    TCaretStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric != PM_TextCursorWidth)
            return QProxyStyle::pixelMetric(metric, option, widget);
        // The widget can be missing from the call; the style object in the option then stands in
        // for it.
        const QWidget *edit = widget;
        if (!edit && option)
            edit = qobject_cast<const QWidget *>(option->styleObject);
        return edit && edit->font().bold() ? 2 : 1;
    }
};

// One style serves all button edits, because setStyle does not take ownership. It belongs to the
// application, and the QPointer turns null when it is destroyed, so a later call makes a new one.
QStyle *caretStyle()
{
    static QPointer<TCaretStyle> style;
    if (!style) {
        style = new TCaretStyle;
        style->setParent(qApp);
    }
    return style;
}
} // namespace

// ---- TQXButtonEditBase

TQXButtonEditBase::TQXButtonEditBase(QWidget *parent, bool filtersTime)
    : TQXLineEditBase(parent, filtersTime), m_container(new QWidget(this))
{
    m_container->setGeometry(0, 0, kStandardButtonWidth, 17);
    m_container->setAutoFillBackground(false);
    m_container->setCursor(Qt::ArrowCursor);
    setStyle(caretStyle());
    setMinimumHeight(LeastHeight());
    resize(width(), 21);
}

// With text heights of 16 and 20 the result is 16 + 5 = 21.
int TQXButtonEditBase::LeastHeight() const
{
    // The smaller text height of the system font and the edit's font, plus the borders.
    const int system = QFontMetrics(QApplication::font()).height();
    const int own = fontMetrics().height();
    return std::min(system, own) + 4 * 1 + 1;
}

// Turning this off makes the text read-only to the user, while the button keeps working.
void TQXButtonEditBase::SetDirectInput(bool on)
{
    m_directInput = on;
    UpdateReadOnly();
}

void TQXButtonEditBase::SetReadOnly(bool readOnly)
{
    if (readOnly == m_ownReadOnly)
        return;
    SetOwnReadOnly(readOnly);
}

// Keeps the edit's own wish apart from the state Qt sees, so that switching direct input off and
// on again does not lose it.
void TQXButtonEditBase::SetOwnReadOnly(bool readOnly)
{
    m_ownReadOnly = readOnly;
    UpdateReadOnly();
}

void TQXButtonEditBase::UpdateReadOnly()
{
    // The one place where both reasons are combined; either of them is enough to block typing.
    setReadOnly(m_ownReadOnly || !m_directInput);
}

int TQXButtonEditBase::ButtonWidth() const
{
    return m_areaWidth;
}

void TQXButtonEditBase::SetAreaWidth(int width)
{
    m_areaWidth = std::max(0, width);
    // Widths of 0 and 1 count as no button area, and PlaceArea then drops the text margin too.
    m_container->setVisible(m_areaWidth > 1);
    PlaceArea();
}

void TQXButtonEditBase::PlaceArea()
{
    // Inside the edit's frame at the right edge; the text stops 2 pixels before it.
    const int b = m_areaWidth;
    const int h = std::max(0, height() - 4);
    // For an edit 100 wide and 21 high with an area of 21, the container is placed at x = 77, y =
    // 2 with a height of 17, and the text margin becomes 23.
    m_container->setGeometry(width() - b - 2, 2, b, h);
    if (QWidget *w = AreaWidget())
        w->setGeometry(0, w->y(), b, h - w->y());
    setTextMargins(0, 0, b > 1 ? b + 2 : 0, 0);
}

// Common end of key handling for the button edits. Enter bypasses the filter, and other keys pass
// the filter and afterFilter before QLineEdit gets them. An ignored event travels on to the parent
// widget, which is how the form comes to see Enter and Escape.
void TQXButtonEditBase::KeyPressCommon(QKeyEvent *event,
                                       const std::function<bool(QChar)> &afterFilter)
{
    const QChar key = keyChar(*event);
    if (key == QChar(13)) {
        // Never typed: the edit emits returnPressed and the form handles the key.
        QLineEdit::keyPressEvent(event);
        event->ignore();
        return;
    }
    FilterAndDeliver(event, afterFilter, [this](QKeyEvent *e) { QLineEdit::keyPressEvent(e); });
    if (key == QChar(27))
        event->ignore(); // the form's cancel handling sees Escape too
}

void TQXButtonEditBase::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    PlaceArea();
}

void TQXButtonEditBase::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        setMinimumHeight(LeastHeight());
        PlaceArea();
    } else if (event->type() == QEvent::EnabledChange) {
        if (QWidget *w = AreaWidget())
            w->setEnabled(isEnabled());
    }
}

void TQXButtonEditBase::focusInEvent(QFocusEvent *event)
{
    // Activating the window or closing a popup is no entry, so the colour and the length limit are
    // left alone.
    if (!qxcontrols::isControlFocusChange(*event))
        return QLineEdit::focusInEvent(event);
    PlaceArea();
    // Put in place before the user can type the first character.
    ApplyEntryMaxLength();
    FocusColorEnter();
    QLineEdit::focusInEvent(event);
    // QLineEdit selects the whole text when focus arrives by Tab; an edit that cannot be typed
    // into shows no selection.
    if (!m_directInput)
        deselect();
}

void TQXButtonEditBase::focusOutEvent(QFocusEvent *event)
{
    if (!qxcontrols::isControlFocusChange(*event))
        return QLineEdit::focusOutEvent(event);
    FocusColorExit();
    QLineEdit::focusOutEvent(event);
}

// ---- TEditButton

TEditButton::TEditButton(QWidget *parent) : QAbstractButton(parent)
{
    // A click on the button must not take the focus away from the edit.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void TEditButton::SetGlyph(const QPixmap &glyph, int numGlyphs)
{
    m_glyph = glyph;
    // The pixmap is a strip of up to four images of equal width. The lower bound also keeps
    // paintEvent from dividing by zero.
    m_numGlyphs = std::clamp(numGlyphs, 1, 4);
    update();
}

void TEditButton::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TEditButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TEditButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    const QRect r = rect();
    p.fillRect(r, pal.color(QPalette::Button));
    // A flat button: a frame only while pressed or under the mouse.
    if (isDown())
        qDrawShadePanel(&p, r, pal, true, 1);
    else if (m_hover && isEnabled())
        qDrawShadePanel(&p, r, pal, false, 1);
    if (!m_glyph.isNull()) {
        // Image 0 is the normal one, 1 the disabled one and 2 the pressed one; a strip without the
        // wanted image falls back to 0. In a strip 48 wide with 3 images, the pressed one starts
        // at column 32.
        int index = 0;
        if (!isEnabled() && m_numGlyphs >= 2)
            index = 1;
        else if (isDown() && m_numGlyphs >= 3)
            index = 2;
        const int gw = m_glyph.width() / m_numGlyphs;
        const QRect src(index * gw, 0, gw, m_glyph.height());
        const int shift = isDown() ? 1 : 0;
        const QPoint at((r.width() - gw) / 2 + shift, (r.height() - m_glyph.height()) / 2 + shift);
        p.drawPixmap(at, m_glyph, src);
    }
    if (!text().isEmpty()) {
        p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                           QPalette::ButtonText));
        p.drawText(r, Qt::AlignCenter, text());
    }
    // Drawn last, so this dividing edge towards the text also covers the left side of the frame.
    p.setPen(ui::toQColor(ui::clBtnFace));
    p.drawLine(0, 0, 0, r.height() - 1);
    p.setPen(ui::toQColor(ui::clBtnHighlight));
    p.drawLine(1, 1, 1, r.height() - 2);
}

// Draws three dots of 2 by 2 pixels, spread over the width. A button of 21 gives an image 15 wide
// with a gap of 3, and the dots start at columns 1, 6 and 11.
QImage EllipsisGlyph(int buttonWidth)
{
    const int w = std::max(1, buttonWidth - 6);
    QImage image(w, 4, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const int gap = std::clamp((w - 6) / 2, 1, 3);
    const int x = (w - 6 - 2 * gap) / 2;
    QPainter p(&image);
    for (int dx : {x, x + 2 + gap, x + 4 + 2 * gap})
        p.fillRect(dx, 1, 2, 2, Qt::black);
    return image;
}

// ---- TQXCustomComboEdit

TQXCustomComboEdit::TQXCustomComboEdit(QWidget *parent)
    : TQXButtonEditBase(parent), m_button(new TEditButton(ButtonArea()))
{
    SetClickKey(scAltDown);
    m_button->setGeometry(0, 0, kStandardButtonWidth, 17);
    connect(m_button, &QAbstractButton::clicked, this,
            ui::handled(this, [this] { DoButtonClick(); }));
    // Called here because the area widget must exist before PlaceArea can fit it into the
    // container.
    SetAreaWidth(kStandardButtonWidth);
}

QWidget *TQXCustomComboEdit::AreaWidget() const
{
    return m_button;
}

void TQXCustomComboEdit::DoButtonClick()
{
    if (OnButtonClick)
        OnButtonClick(this);
}

bool TQXCustomComboEdit::ButtonEnabled() const
{
    return m_button->isEnabled();
}

void TQXCustomComboEdit::SetButtonEnabled(bool enabled)
{
    m_button->setEnabled(enabled);
    if (!m_buttonVisible) {
        // The button stays, greyed when disabled, at its standard width.
        SetAreaWidth(m_rememberedWidth);
        return;
    }
    // Disabling hides the button only in this branch. The area width of 0 also switches off the
    // click key, which keyPressEvent honours only for a width above 0.
    m_button->setVisible(enabled);
    // A hidden button leaves its area to the text.
    SetAreaWidth(enabled ? m_rememberedWidth : 0);
}

void TQXCustomComboEdit::SetButtonWidth(int width)
{
    if (width == ButtonWidth())
        return;
    // While the edit is visible, a width that would fill or exceed it is dropped and the old one
    // stays.
    if (width < this->width() || !isVisible())
        SetAreaWidth(width);
    // The ellipsis is drawn to fit the button, so a new width needs a new image.
    RebuildGlyph();
}

QString TQXCustomComboEdit::ButtonHint() const
{
    return m_button->toolTip();
}

void TQXCustomComboEdit::SetButtonHint(const QString &hint)
{
    m_button->setToolTip(hint);
}

QString TQXCustomComboEdit::ButtonCaption() const
{
    return m_button->text();
}

void TQXCustomComboEdit::SetButtonCaption(const QString &caption)
{
    m_button->setText(caption);
}

void TQXCustomComboEdit::SetGlyph(const QPixmap &glyph)
{
    m_glyph = glyph;
    // Set directly and not through SetGlyphKind, which would skip the rebuild when the kind is
    // gkCustom already.
    m_glyphKind = gkCustom;
    RebuildGlyph();
}

void TQXCustomComboEdit::SetNumGlyphs(int n)
{
    m_numGlyphs = std::clamp(n, 1, 4);
    RebuildGlyph();
}

void TQXCustomComboEdit::SetGlyphKind(TGlyphKind kind)
{
    if (kind == m_glyphKind)
        return;
    m_glyphKind = kind;
    RebuildGlyph();
}

void TQXCustomComboEdit::RebuildGlyph()
{
    // SetButtonWidth calls back into this method, and the cases below call SetButtonWidth. The
    // flag ends that recursion, and the outer call sets the glyph once the width is settled.
    if (m_rebuilding)
        return;
    m_rebuilding = true;
    switch (m_glyphKind) {
    case gkCustom:
        m_button->SetGlyph(m_glyph, m_numGlyphs);
        break;
    case gkDefault: {
        const QPixmap pix = DefaultGlyph();
        // The button only grows here: a single glyph 16 wide asks for 22, so an area of 21 is
        // widened and one of 30 stays.
        if (!pix.isNull())
            SetButtonWidth(std::max(pix.width() / m_numGlyphs + 6, ButtonWidth()));
        m_button->SetGlyph(pix, 1);
        break;
    }
    case gkDropDown: {
        SetButtonWidth(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
        QPixmap arrow(9, 9);
        arrow.fill(Qt::transparent);
        QPainter p(&arrow);
        QStyleOption opt;
        opt.initFrom(m_button);
        opt.rect = arrow.rect();
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &opt, &p, m_button);
        // The painter must be finished before its pixmap is handed on.
        p.end();
        m_button->SetGlyph(arrow, 1);
        break;
    }
    case gkEllipsis:
        m_button->SetGlyph(QPixmap::fromImage(EllipsisGlyph(ButtonWidth())), 1);
        break;
    }
    m_rebuilding = false;
}

void TQXCustomComboEdit::keyPressEvent(QKeyEvent *event)
{
    // The click key is taken before any filtering, so it opens the button's action even where the
    // edit type would refuse the key. A ClickKey of 0 means none, which also keeps keys that
    // shortCutOf cannot name from matching.
    if (ClickKey() != 0 && shortCutOf(*event) == ClickKey() && ButtonWidth() > 0) {
        event->accept();
        DoButtonClick();
        return;
    }
    KeyDownExtra(event);
    PlaceArea();
    KeyPressCommon(event, [this](QChar key) { return KeyPressExtra(key); });
}

void TQXCustomComboEdit::focusInEvent(QFocusEvent *event)
{
    if (!qxcontrols::isControlFocusChange(*event))
        return TQXButtonEditBase::focusInEvent(event);
    TQXButtonEditBase::focusInEvent(event);
    // Number and date edits ask for no input method by name; the others get back the one last
    // remembered.
    setInputMethodOnEntry(this, !isNumberOrDate(EditType()));
}

void TQXCustomComboEdit::focusOutEvent(QFocusEvent *event)
{
    if (!qxcontrols::isControlFocusChange(*event))
        return TQXButtonEditBase::focusOutEvent(event);
    TQXButtonEditBase::focusOutEvent(event);
    // Number and date edits are left out, so passing through them does not replace the method
    // remembered from a text edit.
    if (!isNumberOrDate(EditType()))
        rememberInputMethod();
}

