/*
 * Shows one page of a report on a scrollable desk and keeps page number, zoom and view size in
 * step. The scroll area holds the state, and the inner view reads it back through its pointer
 * whenever it measures or paints. A change of report, zoom or area size goes through relayout(),
 * while a page step needs just a repaint. Page 0 stands for nothing to show.
 */
#include "platform/report/ReportPreview.h"

#include "platform/report/Report.h"

#include <QPainter>
#include <QScrollBar>

namespace report {

class Preview::PageView : public QWidget
{
public:
    explicit PageView(Preview *preview) : QWidget(preview), m_preview(preview) {}

    static constexpr int kDesk = 12; // grey border around the paper, pixels

    QSize pageSize() const
    {
        const Report *report = m_preview->report();
        const QSizeF mm = report ? report->paperSize() : QSizeF(210, 297);
        // At zoom 100 and 96 dpi this is 3.78 pixels per millimetre, so a 210 x 297 sheet becomes
        // 794 x 1123 pixels.
        const qreal pixelsPerMm = m_preview->zoom() / 100.0 * logicalDpiX() / 25.4;
        return QSize(qRound(mm.width() * pixelsPerMm), qRound(mm.height() * pixelsPerMm));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The desk is painted first, so the early returns below leave a plain grey area.
        painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        Report *report = m_preview->report();
        const int page = m_preview->pageNumber();
        if (!report || page < 1)
            return;
        // Pages dropped by a new orientation are built again here; a print handler that raises
        // while they are built leaves the desk empty rather than raising out of every paint.
        try {
            if (page > report->pages().size())
                return;
        } catch (const std::exception &) {
            return;
        }
        const QSize size = pageSize();
        // Centred when there is room: a view 1000 wide and a page 794 wide give a left edge of
        // 103. The top edge stays at kDesk, as the scroll area aligns to the top.
        const QRect paper(qMax(kDesk, (width() - size.width()) / 2), kDesk, size.width(),
                          size.height());
        painter.fillRect(paper.translated(3, 3), QColor(0x40, 0x40, 0x40));
        painter.fillRect(paper, Qt::white);
        report->pages().at(page - 1).paint(painter, QRectF(paper));
    }

private:
    Preview *m_preview;
};

// The view is created before m_page and m_zoom get their initial values, so its constructor must
// not read them; it just keeps the pointer.
Preview::Preview(QWidget *parent) : QScrollArea(parent), m_view(new PageView(this))
{
    setWidget(m_view);
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    relayout();
}

// The pointer is kept and used by later paints, so the report has to live until another one, or
// null, is set here.
void Preview::setReport(Report *report)
{
    m_report = report;
    m_page = report && !report->pages().isEmpty() ? 1 : 0;
    relayout();
    emit pageAvailable(pageCount());
    emit pageChanged(m_page);
}

int Preview::pageCount() const
{
    return m_report ? int(m_report->pages().size()) : 0;
}

void Preview::setPageNumber(int page)
{
    const int count = pageCount();
    // With pages, 0 or a negative number leads to page 1 and too large a number to the last page;
    // a request that changes nothing emits no signal.
    const int wanted = count == 0 ? 0 : qBound(1, page, count);
    if (wanted == m_page)
        return;
    m_page = wanted;
    m_view->update();
    verticalScrollBar()->setValue(0);
    emit pageChanged(m_page);
}

void Preview::setZoom(int percent)
{
    percent = qBound(10, percent, 500);
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    relayout();
}

void Preview::zoomToFit()
{
    const QSizeF mm = m_report ? m_report->paperSize() : QSizeF(210, 297);
    const qreal pixelsPerMm = m_view->logicalDpiX() / 25.4;
    const QSize room = viewport()->size() - QSize(2 * PageView::kDesk, 2 * PageView::kDesk);
    // The tighter direction decides. At 96 dpi, a room of 800 x 600 gives 600 / 1122.5 = 0.53 for
    // the height of a 297 mm page, so zoom 53; int() rounds down so that the page does not outgrow
    // the room.
    const qreal fit = qMin(room.width() / (mm.width() * pixelsPerMm),
                           room.height() / (mm.height() * pixelsPerMm));
    setZoom(qMax(10, int(fit * 100)));
}

bool Preview::print()
{
    return m_report && m_report->print(this);
}

void Preview::resizeEvent(QResizeEvent *event)
{
    // The base class goes first, then relayout() measures the viewport.
    QScrollArea::resizeEvent(event);
    relayout();
}

void Preview::relayout()
{
    const QSize page = m_view->pageSize();
    const QSize room = viewport()->size();
    // The view is at least as large as the viewport, so the desk fills the area; when page and
    // border are larger, the scroll bars take over. Automatic resizing is off, so the size has to
    // be set here.
    m_view->resize(qMax(room.width(), page.width() + 2 * PageView::kDesk),
                   qMax(room.height(), page.height() + 2 * PageView::kDesk));
    m_view->update();
}

} // namespace report
