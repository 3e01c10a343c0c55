#pragma once
#include "report/template/ReportModel.h"

#include <QColor>
#include <QRect>

class QPainter;

// Painting of template cells and pages, on the screen and on the printer alike. The painter is
// in template pixels (the caller maps the page onto its device).
namespace reportpaint {

// A Windows colour value 0x00BBGGRR.
QColor FromColorRef(uint32_t value);

// The picture of a cell, drawn before its cell: on the screen stretched into the bounds shrunk
// by 3 on every side; on the printer at its natural size, centred across, clipped to the bounds.
void PaintPicture(QPainter &painter, const TReportCell &cell, bool printer);

// One cell (never a slave): fill, borders, diagonals, text. `printLook` draws only the shown
// borders; otherwise the edges no shown border covers get the silver grid.
void PaintCell(QPainter &painter, const TReportCell &cell, bool printLook);

// Every cell of the page with its picture; `area` (empty: all) limits the cells visited.
void PaintCells(QPainter &painter, const TReportTemplate &page, bool printLook, bool printer,
                const QRect &area = QRect());

// The page outline and the grey corner marks of the printable area (screen only).
void PaintPageFrame(QPainter &painter, const TReportTemplate &page);

// The page mapped isotropically onto `target` (device pixels) and painted in print look.
void PaintPageOnto(QPainter &painter, const TReportTemplate &page, const QRectF &target);

} // namespace reportpaint
