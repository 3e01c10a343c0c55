/*
 * Turns a page kept in millimetres into drawing calls on whatever device the painter stands on.
 * Painting derives one scale from the target's width, and positions, pen widths and font sizes are
 * multiplied from it, so the page itself is never changed. Items are drawn in the order they were
 * added, so a later one covers an earlier one.
 */
#include "platform/report/ReportPage.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace report {

QStringList ReportPage::texts() const
{
    QStringList out;
    for (const PageItem &item : m_items) {
        if (item.kind == PageItem::Text)
            out.append(item.text);
    }
    return out;
}

void ReportPage::paint(QPainter &painter, const QRectF &target) const
{
    // Heights use this same factor, so a target of other proportions than the paper does not
    // stretch the page.
    const qreal scale = target.width() / m_paper.width(); // device units per millimetre
    const auto map = [&](const QRectF &r) {
        return QRectF(target.left() + r.left() * scale, target.top() + r.top() * scale,
                      r.width() * scale, r.height() * scale);
    };
    // A font's point size is turned into device units by the device's own resolution; the
    // correction makes a 10-point text 10 points high on the paper at any zoom.
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    // At 96 dpi and real size the scale is 96 / 25.4 = 3.78, which gives 1; at double zoom it
    // gives 2, and a 10-point font is set as 20.
    const qreal pointFactor = scale / (dpi / 25.4);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QFont lastFont;
    qreal lastSize = -1;
    for (const PageItem &item : m_items) {
        switch (item.kind) {
        case PageItem::Text: {
            const qreal size = item.font.pointSizeF() * pointFactor;
            // The comparison is with the item's own font, not the scaled copy, so a run of texts
            // in one font sets it once.
            if (size != lastSize || item.font != lastFont) {
                QFont f = item.font;
                // Qt refuses a point size of zero or less, and a font sized in pixels reports -1.
                f.setPointSizeF(size > 0 ? size : 1);
                painter.setFont(f);
                lastFont = item.font;
                lastSize = size;
            }
            painter.setPen(item.color);
            painter.drawText(map(item.rect), item.alignment | Qt::TextDontClip, item.text);
            break;
        }
        case PageItem::Rectangle: {
            QPen pen(item.color);
            pen.setWidthF(item.penWidth * scale);
            // Qt draws a pen of width 0 as a one-pixel line, so a rectangle without an outline
            // needs NoPen.
            painter.setPen(item.penWidth > 0 ? pen : QPen(Qt::NoPen));
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(map(item.rect));
            break;
        }
        case PageItem::Line: {
            QPen pen(item.color);
            pen.setWidthF(item.penWidth * scale);
            painter.setPen(pen);
            const QRectF r = map(item.rect);
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        }
    }
    painter.restore();
}

} // namespace report
