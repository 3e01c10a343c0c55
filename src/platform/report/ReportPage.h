#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace report {

// One thing drawn on a page, in millimetres from the paper's top left corner.
struct PageItem
{
    enum Kind { Text, Rectangle, Line };
    Kind kind = Text;
    QRectF rect;             // text box or rectangle; for a line, from topLeft to bottomRight
    QString text;            // lines separated by '\n'
    QFont font;              // family already mapped to an installed one; size in points
    int alignment = 0;       // Qt::Alignment flags
    QColor color = Qt::black;
    qreal penWidth = 0.2;    // millimetres
    QColor fill;             // rectangle fill; invalid = none
};

// A finished page: what the preview shows and the printer prints. Painting is independent of the
// device, so one page serves a PDF, a printer at any resolution and the preview at any zoom.
class ReportPage
{
public:
    explicit ReportPage(QSizeF paperMm = QSizeF(210, 297)) : m_paper(paperMm) {}

    QSizeF paperSize() const { return m_paper; }
    const QList<PageItem> &items() const { return m_items; }
    void add(PageItem item) { m_items.append(std::move(item)); }

    // Texts on the page, top to bottom as they were placed; for tests and searches.
    QStringList texts() const;

    // Paints the page so that the paper fills `target` (device coordinates of the painter).
    void paint(QPainter &painter, const QRectF &target) const;

private:
    QSizeF m_paper;
    QList<PageItem> m_items;
};

} // namespace report
