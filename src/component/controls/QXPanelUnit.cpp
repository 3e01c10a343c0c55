/*
 * Paints a panel in layers: the background, the shadow rectangle, the face over it, two pairs of
 * border lines and at last the caption. The setters store a value and ask for a repaint only if it
 * differs. The shadow width drives the geometry: ShadowRect, FaceRect, the border lines and the
 * contents margins all follow from it.
 */
#include "component/controls/QXPanelUnit.h"

#include <QPainter>

TQXPanel::TQXPanel(QWidget *parent) : QWidget(parent)
{
    resize(185, 41);
    // Qt no longer clears the background, so paintEvent must fill the whole rectangle itself,
    // which its first fillRect does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetShadowWidth(2);
}

template <class T> void TQXPanel::change(T &member, T value)
{
    if (member == value)
        return;
    member = value;
    update();
}

void TQXPanel::SetCaption(const QString &caption) { change(m_caption, caption); }
// Vertical bits are dropped because paintEvent adds AlignVCenter itself.
void TQXPanel::SetAlignment(Qt::Alignment a) { change(m_alignment, a & Qt::AlignHorizontal_Mask); }
void TQXPanel::SetBorderLine(TBorderLine b) { change(m_borderLine, b); }
void TQXPanel::SetColor(ui::TColor c) { change(m_color, c); }
void TQXPanel::SetColor_High(ui::TColor c) { change(m_colorHigh, c); }
void TQXPanel::SetColor_Low(ui::TColor c) { change(m_colorLow, c); }
void TQXPanel::SetFaceColor(ui::TColor c) { change(m_faceColor, c); }
void TQXPanel::SetShadowColor(ui::TColor c) { change(m_shadowColor, c); }
void TQXPanel::SetTextStyle(TTextStyle s) { change(m_textStyle, s); }

void TQXPanel::SetFlat(ui::TColor face)
{
    SetBorderLine(blNone);
    SetShadowWidth(0);
    SetTextStyle(txNone);
    SetFaceColor(face);
}

void TQXPanel::SetShadowWidth(int width)
{
    // The clamp comes before the margins and the stored value are derived, so both use the same
    // limited width.
    width = std::clamp(width, 0, 10);
    // Children sit on the face: the area shrunk by s div 2 and moved left and up by it.
    const int h = width / 2;
    setContentsMargins(0, 0, 2 * h, 2 * h);
    change(m_shadowWidth, width);
}

QRect TQXPanel::ShadowRect() const
{
    // With the default width 2 on a 185 x 41 panel, h is 1 and the shadow covers (2,2) to
    // (184,40). FaceRect moves that back by 2, to (0,0) to (182,38).
    const int h = m_shadowWidth / 2;
    // The client rectangle shrunk by s div 2 on every side, moved right and down by it.
    return QRect(QPoint(2 * h, 2 * h), QPoint(width() - 1, height() - 1));
}

QRect TQXPanel::FaceRect() const
{
    return ShadowRect().translated(-m_shadowWidth, -m_shadowWidth);
}

void TQXPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int s = m_shadowWidth;
    const int w = width();
    const int h = height();
    p.fillRect(rect(), ui::toQColor(m_color));
    p.fillRect(ShadowRect(), ui::toQColor(m_shadowColor));
    const QRect face = FaceRect();
    p.fillRect(face, ui::toQColor(m_faceColor));

    if (m_borderLine != blNone) {
        const QColor first = ui::toQColor(m_borderLine == blRaised ? m_colorHigh : m_colorLow);
        const QColor second = ui::toQColor(m_borderLine == blRaised ? m_colorLow : m_colorHigh);
        const QPoint bottomLeft(0, h - s - 1), topRight(w - s - 1, 0),
            bottomRight(w - s - 1, h - s - 1);
        p.setPen(first);
        p.drawLine(bottomLeft, QPoint(0, 0));
        p.drawLine(QPoint(0, 0), topRight);
        // The second pair is drawn later and so owns the shared corner pixels at the top right and
        // bottom left.
        p.setPen(second);
        p.drawLine(topRight, bottomRight);
        p.drawLine(bottomRight, bottomLeft);
    }

    if (m_caption.isEmpty())
        return;
    p.setFont(font());
    const int th = QFontMetrics(font()).boundingRect(QStringLiteral("W")).height();
    // Centres one line of the height of "W" on the face: rows 0 to 38 and a height of 11 give top
    // 14.
    const int top = (face.top() + face.bottom() + 1 - th) / 2;
    const QRect text(face.left(), top, face.width(), th);
    const int flags = int(m_alignment) | Qt::AlignVCenter | Qt::TextExpandTabs;
    p.setClipRect(text);
    // The highlight copy lies one pixel up and left for raised text, down and right for lowered;
    // it must be drawn first so that the caption covers it.
    if (m_textStyle != txNone) {
        const int d = m_textStyle == txRaised ? -1 : 1;
        p.setPen(ui::toQColor(m_colorHigh));
        p.drawText(text.translated(d, d), flags, m_caption);
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(text, flags, m_caption);
}
