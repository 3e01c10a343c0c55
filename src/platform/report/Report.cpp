/*
 * Lays bands out on pages and paints those pages to a printer, a PDF file or an image. run() goes
 * through the source's rows and either just counts the pages or also records them in m_pages;
 * generate() records after a counting pass, its own or that of prepare(), so the total is known
 * while pages are built. Output goes through pages(), which generates when m_pages is empty and
 * otherwise reuses it. Lengths are in millimetres, and m_y is where the next band goes. During a
 * run, prepare() and generate() return at once.
 */
#include "platform/report/Report.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

namespace report {

namespace {
// Rounding slack, so that bands that add up to the page exactly still fit.
constexpr qreal kSlack = 0.001;
} // namespace

Report::Report(const QString &name) : m_name(name) {}

Report::~Report() = default;

QSizeF Report::paperSize() const
{
    const QSizeF a4(210, 297);
    return m_orientation == QPageLayout::Landscape ? a4.transposed() : a4;
}

void Report::setMargins(qreal top, qreal bottom, qreal left, qreal right)
{
    m_margins = QMarginsF(left, top, right, bottom);
}

qreal Report::bandWidth() const
{
    return paperSize().width() - m_margins.left() - m_margins.right();
}

Band *Report::addBand(BandType type, qreal heightMm)
{
    // A second band of the same type replaces and destroys the first, so a pointer from the
    // earlier call is no longer valid.
    auto &slot = m_bands[size_t(type)];
    slot = std::make_unique<Band>(this, type, heightMm);
    return slot.get();
}

int Report::prepare()
{
    if (m_running)
        return m_pageCount;
    run(false);
    // The count serves one generate(), which clears the flag; the generate() after that counts
    // again and so takes in changed data.
    m_freshCount = true;
    m_pages.clear();
    return m_pageCount;
}

void Report::generate()
{
    if (m_running)
        return;
    if (!m_freshCount)
        run(false);
    m_freshCount = false;
    run(true);
}

const QList<ReportPage> &Report::pages()
{
    if (m_pages.isEmpty())
        generate();
    return m_pages;
}

// The lower limit for detail and summary bands. The footer's height is kept free even on a last
// page that prints no footer. On upright A4 with a bottom margin of 10 and a footer of 15 it is
// 297 - 10 - 15 = 272.
qreal Report::footerTop() const
{
    const Band *footer = band(BandType::PageFooter);
    return paperSize().height() - m_margins.bottom() - (footer ? footer->height() : 0);
}

bool Report::placeBand(Band *band, bool ask, bool blank)
{
    if (!band)
        return false;
    // A band refused by its handler leaves m_y alone and so takes no space. Callers that have
    // already asked the handler pass `ask` as false, or it would run twice for one band.
    if (ask && !blank && band->beforePrint) {
        bool print = true;
        band->beforePrint(*band, print);
        if (!print)
            return false;
    }
    const QPointF origin(m_margins.left(), m_y);
    for (const auto &item : band->items()) {
        if (item->isVisible())
            item->place(*this, m_page, origin, blank);
    }
    m_y += band->height();
    return true;
}

void Report::startPage()
{
    ++m_pageNumber;
    m_linesOnPage = 0;
    m_y = m_margins.top();
    if (m_record) {
        m_pages.append(ReportPage(paperSize()));
        // Taken anew for each page, since append() may move the list's elements and leave an older
        // pointer dangling.
        m_page = &m_pages.last();
    }
    // Runs before the header is placed, so that what the handler changes can still show in this
    // page's header.
    if (onStartPage)
        onStartPage(*this);
    if (m_pageNumber > 1 || m_headerOnFirst)
        placeBand(band(BandType::PageHeader));
}

void Report::endPage(bool last)
{
    if (!last || m_footerOnLast) {
        // The footer has a fixed place at the bottom, however far down the last band reached.
        m_y = footerTop();
        placeBand(band(BandType::PageFooter));
    }
}

void Report::run(bool record)
{
    m_running = true;
    m_record = record;
    m_preparing = !record;
    m_pages.clear();
    m_page = nullptr;
    m_pageNumber = 0;
    m_detailNumber = 0;
    // A handler that raises ends the run: the source gets its rows back (its data set its
    // controls and position), the half-built pages go, and the report can run again.
    bool begun = false;
    try {
        runBands(begun);
    } catch (...) {
        if (begun)
            m_source->endRun();
        m_pages.clear();
        m_page = nullptr;
        m_record = false;
        m_preparing = false;
        m_running = false;
        m_freshCount = false;
        throw;
    }
}

void Report::runBands(bool &begun)
{
    if (beforePrint)
        beforePrint(*this);

    if (m_source) {
        m_source->beginRun();
        begun = true;
    }
    startPage();
    Band *detail = band(BandType::Detail);
    if (detail && m_source) {
        const int rows = m_source->rowCount();
        for (int row = 0; row < rows; ++row) {
            m_source->moveToRow(row);
            // The handler is asked before the page-break test, so a refused row neither starts a
            // page nor takes a line or a number. When the row then moves to a new page,
            // m_pageNumber was still that of the old page while the handler ran.
            if (detail->beforePrint) {
                bool print = true;
                detail->beforePrint(*detail, print);
                if (!print)
                    continue;
            }
            // With m_linesPerPage at 0 the height alone decides. With footerTop() at 272, a detail
            // of 10 at m_y 262 ends at 272, which is not above 272.001, so it stays on the page.
            const bool full = m_linesPerPage > 0 && m_linesOnPage >= m_linesPerPage;
            const bool noRoom = m_y + detail->height() > footerTop() + kSlack;
            // A band taller than an empty page still goes on a page of its own.
            if (m_linesOnPage > 0 && (full || noRoom)) {
                endPage(false);
                startPage();
            }
            ++m_detailNumber;
            ++m_linesOnPage;
            placeBand(detail, false); // its handler has been asked above
        }
    }
    Band *summary = band(BandType::Summary);
    if (detail && m_fill && m_linesPerPage > 0) {
        // The empty lines leave room for the summary, which stays on the last page.
        const qreal room = footerTop() - (summary ? summary->height() : 0) + kSlack;
        // With 20 lines to a page and 13 of them used, up to 7 blank ones follow, fewer if the
        // room runs out. They count as lines but do not raise m_detailNumber.
        while (m_linesOnPage < m_linesPerPage && m_y + detail->height() <= room) {
            placeBand(detail, false, true);
            ++m_linesOnPage;
        }
    }
    if (summary) {
        bool print = true;
        if (summary->beforePrint)
            summary->beforePrint(*summary, print);
        if (print) {
            // A summary that does not fit goes to a further page, below that page's header. The
            // test is not repeated there, so one taller than the page is placed all the same.
            if (m_y + summary->height() > footerTop() + kSlack) {
                endPage(false);
                startPage();
            }
            placeBand(summary, false);
        }
    }
    endPage(true);
    if (m_source) {
        // Cleared before the call, so that an endRun() that raises is not called a second time by
        // run().
        begun = false;
        m_source->endRun();
    }

    // Set only at the end of a pass: while pages are recorded it still holds the result of the
    // counting pass, which is how the total is known on page 1.
    m_pageCount = m_pageNumber;
    m_page = nullptr;
    m_record = false;
    m_preparing = false;
    m_running = false;
}

bool Report::printTo(QPagedPaintDevice &device, int fromPage, int toPage)
{
    const QList<ReportPage> &all = pages();
    // Page numbers start at 1 and both ends are included; 0 or less means no limit on that side.
    // For three pages, 2 to 9 prints pages 2 and 3, while a start at 5 prints nothing and gives
    // false.
    const int first = fromPage > 0 ? fromPage : 1;
    const int last = toPage > 0 ? qMin(toPage, int(all.size())) : int(all.size());
    if (first > last)
        return false;

    // The layout is set before the painter begins, because the page already open for painting
    // would not take it.
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(m_orientation);
    if (auto *printer = dynamic_cast<QPrinter *>(&device))
        printer->setFullPage(true); // the page's origin is the paper's corner
    else
        device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRectF paper(0, 0, device.width(), device.height());
    for (int i = first; i <= last; ++i) {
        // begin() has already opened the first page; calling newPage() for it too would put an
        // empty sheet in front.
        if (i > first && !device.newPage())
            return false;
        all.at(i - 1).paint(painter, paper);
    }
    return painter.end();
}

bool Report::exportPdf(const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setTitle(m_name);
    writer.setCreator(QStringLiteral("duzazor"));
    return printTo(writer);
}

QImage Report::pageImage(int index, qreal dpi)
{
    const QList<ReportPage> &all = pages();
    if (index < 0 || index >= all.size())
        return {};
    const QSizeF paper = all.at(index).paperSize();
    // Millimetres become pixels by way of inches: at 96 dpi a width of 210 gives 210 / 25.4 * 96 =
    // 793.7, so 794 pixels. The image also stores its resolution in dots per metre, here 96 /
    // 0.0254, rounded to 3780.
    const QSize size(qRound(paper.width() / 25.4 * dpi), qRound(paper.height() / 25.4 * dpi));
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    all.at(index).paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

QPrinter *Report::printer()
{
    // Made on first use and then kept, so that choices made in one dialog are still there for the
    // next. The orientation set here can become outdated, which is why printerSetup() and
    // printTo() set it again.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageSize(QPageSize(QPageSize::A4));
        m_printer->setPageOrientation(m_orientation);
        m_printer->setDocName(m_name);
    }
    return m_printer.get();
}

bool Report::printerSetup(QWidget *parent)
{
    QPrinter *p = printer();
    if (p->outputFormat() != QPrinter::NativeFormat)
        return false; // no printer installed: the dialog works only on a real one
    p->setPageOrientation(m_orientation);
    QPageSetupDialog dialog(p, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Only a changed orientation calls for a new layout; the next pages() call then finds the list
    // empty and generates it.
    if (p->pageLayout().orientation() != m_orientation) {
        m_orientation = p->pageLayout().orientation();
        m_pages.clear(); // laid out for the other orientation
        m_freshCount = false;
    }
    return true;
}

bool Report::print(QWidget *parent)
{
    // The pages are laid out before the dialog opens, because it needs their number as its upper
    // limit; qMax keeps the range at 1 to 1 when there are none.
    const int count = int(pages().size());
    QPrinter *p = printer();
    p->setDocName(m_name);
    QPrintDialog dialog(p, parent);
    dialog.setMinMax(1, qMax(1, count));
    dialog.setFromTo(1, qMax(1, count));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (p->printRange() == QPrinter::PageRange)
        return printTo(*p, p->fromPage(), p->toPage());
    return printTo(*p);
}

} // namespace report
