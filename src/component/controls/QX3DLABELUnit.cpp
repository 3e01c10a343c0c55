/*
 * Measures and paints a text with offset light or dark copies behind it, and lets its accelerator
 * key move the focus to another control. The setters store a value and then refresh what depends
 * on it: the shortcut, the size through AdjustBounds, or the picture through update. AdjustBounds
 * and paintEvent both cut the caption to 255 characters and take their flags from textFlags, so a
 * change to one must be matched in the other or the text no longer fits its label.
 */
#include "component/controls/QX3DLABELUnit.h"

#include <QPainter>
#include <QShortcutEvent>

TCustomExtLabel::TCustomExtLabel(QWidget *parent) : QWidget(parent)
{
    resize(66, 18);
    // Matches the initial m_transparent of false, where paintEvent fills the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void TCustomExtLabel::SetCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    updateShortcut();
    AdjustBounds();
    update();
}

void TCustomExtLabel::SetAlignment(Qt::Alignment a)
{
    m_alignment = a & Qt::AlignHorizontal_Mask;
    update();
}

void TCustomExtLabel::SetAutoSize(bool on)
{
    m_autoSize = on;
    AdjustBounds();
}

void TCustomExtLabel::SetDrawType(TDrawType t)
{
    m_drawType = t;
    AdjustBounds();
    update();
}

void TCustomExtLabel::SetShadowIndent(int indent)
{
    if (indent < -50 || indent > 50)
        return;
    m_shadowIndent = indent;
    // The value is kept for every draw type, but only dtShadow uses it, so the others need no new
    // size or repaint.
    if (m_drawType == dtShadow) {
        AdjustBounds();
        update();
    }
}

void TCustomExtLabel::SetShowAccelChar(bool on)
{
    m_showAccelChar = on;
    updateShortcut();
    AdjustBounds();
    update();
}

void TCustomExtLabel::SetTransparent(bool on)
{
    m_transparent = on;
    // A transparent label leaves its background unpainted, so Qt has to draw what lies beneath it
    // first; the opaque attribute would suppress that.
    setAttribute(Qt::WA_OpaquePaintEvent, !on);
    update();
}

void TCustomExtLabel::SetWordWrap(bool on)
{
    m_wordWrap = on;
    AdjustBounds();
    update();
}

int TCustomExtLabel::textFlags(bool forSize) const
{
    int flags = int(m_alignment) | Qt::AlignTop | Qt::TextExpandTabs;
    // Painting always wraps, so with AutoSize off a long text breaks at the label's width even
    // without WordWrap. Measuring wraps only with WordWrap.
    if (!forSize || m_wordWrap)
        flags |= Qt::TextWordWrap;
    if (m_showAccelChar)
        flags |= Qt::TextShowMnemonic;
    return flags;
}

void TCustomExtLabel::AdjustBounds()
{
    if (!m_autoSize)
        return;
    QString text = m_caption.left(255);
    // A caption that would show nothing is measured as a space, so the label keeps the height of a
    // line.
    if (text.isEmpty() || (m_showAccelChar && text == QLatin1String("&")))
        text = QStringLiteral(" ");
    const QFontMetrics fm(font());
    const int room = m_wordWrap ? width() : 100000;
    const QRect r = fm.boundingRect(QRect(0, 0, room, 100000), textFlags(true), text);
    // A text of 40 by 13 becomes 42 by 15 when raised, and 43 by 16 with a shadow indent of -3.
    const int extra = m_drawType == dtShadow ? std::abs(m_shadowIndent) : 2;
    const int w = r.width() + extra;
    const int h = r.height() + extra;
    // A right-justified label keeps its right edge.
    const int left = (m_alignment & Qt::AlignRight) ? x() + width() - w : x();
    // Stored before updateGeometry, which can make a layout ask sizeHint for this value.
    m_measured = QSize(w, h);
    setGeometry(left, y(), w, h);
    updateGeometry();
}

void TCustomExtLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        AdjustBounds();
}

void TCustomExtLabel::updateShortcut()
{
    // Without the release the key of the previous caption would still reach this label. An id of 0
    // means that no key is grabbed.
    if (m_shortcutId)
        releaseShortcut(m_shortcutId);
    m_shortcutId = 0;
    if (m_showAccelChar) {
        const QKeySequence key = QKeySequence::mnemonic(m_caption);
        if (!key.isEmpty())
            m_shortcutId = grabShortcut(key);
    }
}

bool TCustomExtLabel::event(QEvent *event)
{
    // The accelerator focuses FocusControl.
    if (event->type() == QEvent::Shortcut) {
        if (isEnabled() && m_showAccelChar && m_focusControl && m_focusControl->isEnabled()
            && m_focusControl->isVisible() && m_focusControl->focusPolicy() != Qt::NoFocus)
            m_focusControl->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return QWidget::event(event);
}

void TCustomExtLabel::MouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TCustomExtLabel::MouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TCustomExtLabel::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    MouseEnter();
}

void TCustomExtLabel::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    MouseLeave();
}

void TCustomExtLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_transparent) {
        const QColor bg = m_color == ui::clDefault ? palette().color(QPalette::Window)
                                                   : ui::toQColor(m_color);
        p.fillRect(rect(), bg);
    }
    p.setFont(font());
    const QString text = m_caption.left(255);
    const int flags = textFlags(false);
    const QRect r = rect();
    auto draw = [&](int dx, int dy, const QColor &c) {
        p.setPen(c);
        p.drawText(r.translated(dx, dy), flags, text);
    };
    if (!isEnabled()) {
        draw(0, 0, ui::toQColor(ui::clGrayText));
        return;
    }
    const QColor light = ui::toQColor(m_lightColor);
    const QColor dark = ui::toQColor(m_darkColor);
    int tx = 0;
    switch (m_drawType) {
    case dtNone:
        break;
    case dtShadow:
        // An indent of 2 puts the dark copy at (2, 2) and the text at (0, 0). An indent of -3 puts
        // the dark copy at (0, 0) and moves the text to (3, 3), so neither leaves the label at the
        // top left.
        if (m_shadowIndent > 0) {
            draw(m_shadowIndent, m_shadowIndent, dark);
        } else {
            draw(0, 0, dark);
            tx = -m_shadowIndent;
        }
        break;
    case dtLightRaised:
        draw(-1, -1, light);
        break;
    case dtHeavyRaised:
        draw(-1, -1, light);
        draw(1, 1, dark);
        break;
    case dtLightInsert:
        draw(1, 1, light);
        break;
    case dtHeavyInsert:
        draw(1, 1, light);
        draw(-1, -1, dark);
        break;
    }
    draw(tx, tx, palette().color(QPalette::WindowText));
}
