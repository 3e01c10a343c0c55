/*
 * Draws template cells and whole pages through a QPainter, in template pixels. PaintPageOnto
 * scales the painter to its target and runs PaintCells, which walks the lines and cells in order
 * and calls PaintPicture and then PaintCell for cells that are not slaves. Positions come from the
 * model's Bounds and TextBounds, so a page has to be laid out before it is painted. PaintCell and
 * PaintPageFrame leave their last pen set on the painter.
 */
#include "report/template/ReportPainter.h"

#include <QPainter>
#include <QPen>

namespace reportpaint {

QColor FromColorRef(uint32_t value)
{
    // Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255. The top byte is
    // ignored.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

void PaintPicture(QPainter &painter, const TReportCell &cell, bool printer)
{
    if (!cell.HasPicture || cell.Picture.isEmpty())
        return;
    const QImage image = cell.PictureImage();
    if (image.isNull())
        return;
    const TCellRect &b = cell.Bounds;
    const QRect bounds(b.Left, b.Top, b.Width(), b.Height());
    if (!printer) {
        painter.drawImage(bounds.adjusted(3, 3, -3, -3), image);
        return;
    }
    const int left = b.Left + (b.Width() - image.width()) / 2;
    const int centred = b.Top + (b.Height() - image.height()) / 2;
    // A picture with room to spare starts 3 pixels below the top edge; a taller one is centred and
    // loses both ends to the clip. With Top 100 and height 60, an image 40 high starts at 103 and
    // one 80 high at 90.
    const int top = std::min(b.Top + 3, centred);
    painter.save();
    painter.setClipRect(bounds, Qt::IntersectClip);
    painter.drawImage(QPoint(left, top), image);
    painter.restore();
}

namespace {

void edge(QPainter &painter, const QColor &colour, int width, QPoint from, QPoint to)
{
    QPen pen(colour);
    // Qt takes width 0 as a cosmetic pen that ignores the painter's scale, so 1 is the least.
    pen.setWidth(std::max(1, width));
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(from, to);
}

} // namespace

void PaintCell(QPainter &painter, const TReportCell &cell, bool printLook)
{
    if (cell.IsSlave())
        return;
    const TCellRect &b = cell.Bounds;
    // White is not filled, so a picture drawn earlier stays visible. QRect built from two points
    // includes both corners: Bounds 10, 20, 110, 50 fills columns 10 to 110 and rows 21 to 49.
    if (cell.FillColor != 0xFFFFFF)
        painter.fillRect(QRect(QPoint(b.Left, b.Top + 1), QPoint(b.Right, b.Bottom - 1)),
                         FromColorRef(cell.FillColor));
    const QColor black(Qt::black);
    const QColor silver(0xC0, 0xC0, 0xC0);
    // Silver left and top edges are limited to the first cell and first line; elsewhere they could
    // overdraw a black border of the neighbour painted before.
    const bool firstCell = cell.Index == 0;
    const bool firstLine = cell.Line && cell.Line->Index == 0;
    const QPoint tl(b.Left, b.Top), tr(b.Right, b.Top), bl(b.Left, b.Bottom), br(b.Right, b.Bottom);
    if (cell.LeftShown)
        edge(painter, black, cell.LeftWidth, tl, bl);
    else if (!printLook && firstCell)
        edge(painter, silver, 1, tl, bl);
    if (cell.TopShown)
        edge(painter, black, cell.TopWidth, tl, tr);
    else if (!printLook && firstLine)
        edge(painter, silver, 1, tl, tr);
    if (cell.RightShown)
        edge(painter, black, cell.RightWidth, tr, br);
    else if (!printLook)
        edge(painter, silver, 1, tr, br);
    if (cell.BottomShown)
        edge(painter, black, cell.BottomWidth, bl, br);
    else if (!printLook)
        edge(painter, silver, 1, bl, br);

    // Diagonals one pixel inside the bounds.
    const int l = b.Left + 1, t = b.Top + 1, r = b.Right - 1, btm = b.Bottom - 1;
    const int midX = (l + r) / 2, midY = (t + btm) / 2;
    // The bits combine, so 0x101 draws a full cross.
    const struct { int bit; QPoint from, to; } diagonals[] = {
        {0x001, {l, t}, {r, btm}}, {0x002, {l, t}, {r, midY}}, {0x004, {l, t}, {midX, btm}},
        {0x100, {r, t}, {l, btm}}, {0x200, {r, t}, {l, midY}}, {0x400, {r, t}, {midX, btm}},
    };
    for (const auto &d : diagonals)
        if (cell.Diagonal & d.bit)
            edge(painter, black, 1, d.from, d.to);

    if (!cell.Text.isEmpty()) {
        const TCellRect &tb = cell.TextBounds;
        QString text = cell.Text;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // Values other than 1 and 2 fall back to left.
        const int align = cell.HorzAlign == 1 ? Qt::AlignHCenter
                          : cell.HorzAlign == 2 ? Qt::AlignRight
                                                : Qt::AlignLeft;
        painter.setFont(reportmodel::ToQFont(cell.Font));
        painter.setPen(FromColorRef(cell.TextColor));
        painter.drawText(QRect(tb.Left, tb.Top, std::max(1, tb.Width()), std::max(1, tb.Height()) + 2),
                         align | Qt::AlignTop | Qt::TextWordWrap, text);
    }
}

void PaintCells(QPainter &painter, const TReportTemplate &page, bool printLook, bool printer,
                const QRect &area)
{
    for (int l = 0; l < page.LineCount(); ++l) {
        const TReportLine *line = page.Line(l);
        for (int c = 0; c < line->CellCount(); ++c) {
            const TReportCell *cell = line->Cell(c);
            const TCellRect &b = cell->Bounds;
            if (!area.isEmpty()) {
                if (b.Right < area.left())
                    continue;
                // This ends the current line only; later lines are still tested.
                if (b.Left > area.right() || b.Top > area.bottom())
                    break;
            }
            // A slave is painted by its owner, picture and all.
            if (cell->IsSlave())
                continue;
            PaintPicture(painter, *cell, printer);
            PaintCell(painter, *cell, printLook);
        }
    }
}

void PaintPageFrame(QPainter &painter, const TReportTemplate &page)
{
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(0, 0, page.PageWidth - 1, page.PageHeight - 1));
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    const int l = page.MarginPx[0], t = page.MarginPx[1];
    const int r = page.PageWidth - page.MarginPx[2], b = page.PageHeight - page.MarginPx[3];
    painter.drawLine(l, t, l - 25, t);
    painter.drawLine(l, t, l, t - 25);
    painter.drawLine(r, t, r + 25, t);
    painter.drawLine(r, t, r, t - 25);
    painter.drawLine(l, b, l - 25, b);
    painter.drawLine(l, b, l, b + 25);
    painter.drawLine(r, b, r + 25, b);
    painter.drawLine(r, b, r, b + 25);
}

void PaintPageOnto(QPainter &painter, const TReportTemplate &page, const QRectF &target)
{
    // The smaller ratio keeps the whole page inside the target: a 758 by 1037 page on 1516 by 3111
    // gets scale 2, not 3, and sits at the top left.
    const double scale = std::min(target.width() / page.PageWidth, target.height() / page.PageHeight);
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    PaintCells(painter, page, true, true);
    painter.restore();
}

} // namespace reportpaint
