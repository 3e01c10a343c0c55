/*
 * Paints a bevelled button and turns mouse, keyboard and accelerator input into clicks. The look
 * follows m_state, which this class keeps itself beside the pressed state of QAbstractButton:
 * input handlers set it, and paintEvent brings it into line with the enabled state before drawing.
 * Mouse clicks are decided by the base class, while Space, Enter and the accelerator call click
 * directly. Painting goes from the face to the bevel, the focus frame, the picture and last the
 * caption, so later parts cover earlier ones.
 */
#include "component/controls/QXButtonUnit.h"

#include <QKeyEvent>
#include <QPainter>

using namespace qxbutton;

TQXButton::TQXButton(QWidget *parent) : QAbstractButton(parent)
{
    resize(75, 25);
    setFocusPolicy(Qt::StrongFocus);
}

// Each channel is capped at 255, so a red of 230 gives 255 and not 294.
QColor TQXButton::Lighter(ui::TColor c)
{
    const QColor q = ui::toQColor(c);
    return QColor(std::min(q.red() + 64, 255), std::min(q.green() + 64, 255),
                  std::min(q.blue() + 64, 255));
}

// Each channel stops at 0, so a red of 30 gives 0.
QColor TQXButton::Darker(ui::TColor c)
{
    const QColor q = ui::toQColor(c);
    return QColor(std::max(q.red() - 64, 0), std::max(q.green() - 64, 0),
                  std::max(q.blue() - 64, 0));
}

void TQXButton::SetPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void TQXButton::SetSpacing(int spacing)
{
    m_spacing = std::max(spacing, 0);
    update();
}

void TQXButton::SetStyle(TButtonStyle style)
{
    m_style = style;
    update();
}

void TQXButton::setState(TDrawState s)
{
    m_state = s;
    update();
}

bool TQXButton::event(QEvent *event)
{
    // The accelerator of the caption clicks at once when enabled.
    if (event->type() == QEvent::Shortcut) {
        if (isEnabled())
            click();
        return true;
    }
    return QAbstractButton::event(event);
}

void TQXButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space) {
        // Space only shows the button pressed here; the click comes with the release. Auto-repeat
        // is swallowed so that holding the key does not press again.
        if (isEnabled() && !event->isAutoRepeat())
            setState(Pressed);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepted without a click, so that the key does not travel on to the parent;
        // keyReleaseEvent does the clicking.
        event->accept();
        return;
    }
    // Goes to QWidget and not to QAbstractButton, whose own key handling is bypassed.
    QWidget::keyPressEvent(event);
}

void TQXButton::keyReleaseEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Space) {
        if (isEnabled()) {
            // Reset before click, so that a slot reading DrawState finds Normal.
            setState(Normal);
            click();
        }
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_state != Disabled && isEnabled())
            click();
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TQXButton::mousePressEvent(QMouseEvent *event)
{
    QAbstractButton::mousePressEvent(event);
    if (isEnabled() && event->button() == Qt::LeftButton)
        setState(Pressed);
}

void TQXButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Released outside or inside, the state returns to normal; Qt decides on the click.
    if (isEnabled() && event->button() == Qt::LeftButton)
        m_state = Normal;
    QAbstractButton::mouseReleaseEvent(event);
    update();
}

void TQXButton::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    update();
}

void TQXButton::focusOutEvent(QFocusEvent *event)
{
    QAbstractButton::focusOutEvent(event);
    update();
}

void TQXButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        setState(isEnabled() ? Normal : Disabled);
    QAbstractButton::changeEvent(event);
}

void TQXButton::paintEvent(QPaintEvent *)
{
    if (!isEnabled())
        m_state = Disabled;
    else if (m_state == Disabled)
        m_state = Normal;

    if (!m_picture.isNull() && (m_style & bsAutoSize))
        resize(m_picture.width() + 2 * m_bevelSize, m_picture.height() + 2 * m_bevelSize);

    QPainter p(this);
    const int w = width();
    const int h = height();
    p.fillRect(rect(), ui::toQColor(m_color));

    QRect work = rect();
    if (m_bevelStyle != bbNone) {
        // Pressing inverts the bevel: a raised button looks sunk while pressed, and a lowered one
        // looks raised.
        const bool sunk = (m_state == Pressed) != (m_bevelStyle == bbLowered);
        const QColor topLeft = sunk ? Darker(m_color) : Lighter(m_color);
        const QColor bottomRight = sunk ? Lighter(m_color) : Darker(m_color);
        // Each pass draws a ring one pixel further in. At a width of 75, pass 0 uses columns 0 and
        // 74, and pass 1 uses columns 1 and 73.
        for (int i = 0; i < m_bevelSize; ++i) {
            p.setPen(topLeft);
            p.drawLine(i, i, w - 1 - i, i);
            p.drawLine(i, i, i, h - 1 - i);
            p.setPen(bottomRight);
            p.drawLine(i, h - 1 - i, w - 1 - i, h - 1 - i);
            p.drawLine(w - 1 - i, i, w - 1 - i, h - 1 - i);
        }
        work.adjust(m_bevelSize, m_bevelSize, -m_bevelSize, -m_bevelSize);
    }

    if (hasFocus() && isEnabled() && (m_style & bsShowFocus)) {
        const QRect focus = work.adjusted(m_spacing - 1, m_spacing - 1, 1 - m_spacing,
                                          1 - m_spacing);
        p.save();
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        // drawRect paints its right and bottom lines one pixel beyond the given size, hence the
        // reduction by 1.
        p.drawRect(focus.adjusted(0, 0, -1, -1));
        p.restore();
    }

    if (!m_picture.isNull()) {
        // The bevel width counts here even with bbNone, so picture and caption do not move when
        // the bevel style changes.
        const int d = m_bevelSize + m_spacing;
        const int pw = m_picture.width();
        const int ph = m_picture.height();
        QRect target;
        if (m_style & bsStretch) {
            // Both corners belong to the rectangle. With a width of 75 and d of 4 it covers
            // columns 4 to 70, which leaves 4 free on each side.
            target = QRect(QPoint(d, d), QPoint(w - d - 1, h - d - 1));
        } else if (m_style & bsCenter) {
            target = QRect((w - pw) / 2, (h - ph) / 2, pw, ph);
        } else {
            int x = (w - pw) / 2;
            int y = (h - ph) / 2;
            // Reached only without bsStretch and bsCenter. With a height of 60, d of 4 and a
            // picture 32 high, a caption at the top puts the picture at y = 24.
            switch (m_alignment) {
            case alTopLeft: case alTopCenter: case alTopRight:
                y = h - d - ph;
                break;
            case alBottomLeft: case alBottomCenter: case alBottomRight:
                y = d;
                break;
            case alMiddleLeft:
                x = w - d - pw;
                break;
            case alMiddleRight:
                x = d;
                break;
            case alMiddleCenter:
                break;
            }
            target = QRect(x, y, pw, ph);
        }
        p.drawPixmap(target, m_picture);
    }

    if (text().isEmpty())
        return;
    p.setFont(font());
    if (m_state != Disabled) {
        drawCaption(p, 0, palette().color(QPalette::ButtonText));
    } else {
        // The light copy lies one pixel down and to the right, and the dark one is drawn over it,
        // which makes a disabled caption look engraved.
        drawCaption(p, 1, Lighter(m_color));
        drawCaption(p, 0, Darker(m_color));
    }
}

void TQXButton::drawCaption(QPainter &p, int a, const QColor &color)
{
    QString shown = text();
    // The position of the marker becomes the index of the underlined character once it is removed:
    // "Sa&ve" gives 2 and "Save", so the "v" is underlined.
    const int amp = int(shown.indexOf(QLatin1Char('&')));
    if (amp >= 0)
        shown.remove(amp, 1);
    const QFontMetrics fm(font());
    const int tw = fm.horizontalAdvance(shown);
    const int th = fm.height();
    const int d = m_bevelSize + m_spacing;
    const int w = width();
    const int h = height();
    // Relies on the order of TAlignment, three columns to a row: alMiddleRight is 5, which gives
    // column 2 and row 1.
    const int col = int(m_alignment) % 3;
    const int row = int(m_alignment) / 3;
    // With a width of 75, d of 4 and a text 30 wide, x is 4, 22 or 41 for left, centre and right.
    const int x = col == 0 ? d + a : col == 1 ? d + a + (w - 2 * d - tw) / 2 : w - d - tw + a;
    const int y = row == 0 ? d + a : row == 1 ? d + a + (h - 2 * d - th) / 2 : h - d - th + a;
    p.setPen(color);
    p.drawText(QRect(x, y, tw + 1, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    if (amp >= 0 && amp < shown.size() && (m_style & bsShowKey)) {
        const int uy = y + fm.boundingRect(QStringLiteral("ABC")).height();
        const int x1 = x + fm.horizontalAdvance(shown.left(amp));
        const int x2 = x + fm.horizontalAdvance(shown.left(amp + 1));
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawLine(x1, uy, x2 - 1, uy);
    }
}
