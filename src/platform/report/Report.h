#pragma once
#include "platform/report/ReportBand.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportPage.h"

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace report {

// A band report on A4 paper. A run goes through the rows of the data source: page header, one
// detail band per row, the summary after the last row, the page footer at the bottom of every
// page. A report runs twice: the counting pass (prepare) learns the page count, then the print
// pass builds the pages with the page count known from its first page on. The handlers run in
// both passes, each starting with beforePrint, so running totals start from zero in each.
class Report
{
public:
    explicit Report(const QString &name = {});
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // The report's name, the key of its stored margins.
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    QPageLayout::Orientation orientation() const { return m_orientation; }
    void setOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }
    // A4 in millimetres, turned by the orientation.
    QSizeF paperSize() const;

    // Margins in millimetres.
    qreal topMargin() const { return m_margins.top(); }
    qreal bottomMargin() const { return m_margins.bottom(); }
    qreal leftMargin() const { return m_margins.left(); }
    qreal rightMargin() const { return m_margins.right(); }
    void setTopMargin(qreal mm) { m_margins.setTop(mm); }
    void setBottomMargin(qreal mm) { m_margins.setBottom(mm); }
    void setLeftMargin(qreal mm) { m_margins.setLeft(mm); }
    void setRightMargin(qreal mm) { m_margins.setRight(mm); }
    void setMargins(qreal top, qreal bottom, qreal left, qreal right);
    // Width of the bands: the paper less the left and right margins.
    qreal bandWidth() const;

    // Creates the band of the type (replacing one that exists) and returns it.
    Band *addBand(BandType type, qreal heightMm);
    Band *band(BandType type) const { return m_bands[size_t(type)].get(); }

    void setDataSource(ReportDataSource *source) { m_source = source; }
    ReportDataSource *dataSource() const { return m_source; }

    // At most this many detail lines on a page (0: as many as the page holds). With filling on,
    // the last page gets empty detail lines (their shapes only) until it holds that many, as far
    // as the room left above the summary goes.
    // Handlers of the page start may set these for each page.
    int linesPerPage() const { return m_linesPerPage; }
    void setLinesPerPage(int lines) { m_linesPerPage = lines; }
    bool fillsPage() const { return m_fill; }
    void setFillPage(bool fill) { m_fill = fill; }

    bool headerOnFirstPage() const { return m_headerOnFirst; }
    void setHeaderOnFirstPage(bool on) { m_headerOnFirst = on; }
    bool footerOnLastPage() const { return m_footerOnLast; }
    void setFooterOnLastPage(bool on) { m_footerOnLast = on; }

    // At the start of every run (counting and print pass).
    std::function<void(Report &report)> beforePrint;
    // At the start of every page, before its header.
    std::function<void(Report &report)> onStartPage;

    // The counting pass: runs the report without output and returns its page count.
    int prepare();
    // The print pass: builds the pages (after a counting pass unless prepare() has just run).
    void generate();
    // The pages of the last print pass; generates them when there are none.
    const QList<ReportPage> &pages();

    // While running: the page being built (from 1), the running detail line number (from 1), and
    // whether this is the counting pass. The page count is that of the last counting pass.
    int pageNumber() const { return m_pageNumber; }
    int pageCount() const { return m_pageCount; }
    int detailNumber() const { return m_detailNumber; }
    bool isPreparing() const { return m_preparing; }

    // Prints pages fromPage..toPage (from 1; 0 for the first or last) on a printer or PDF writer.
    bool printTo(QPagedPaintDevice &device, int fromPage = 0, int toPage = 0);
    bool exportPdf(const QString &path);
    // One page drawn at `dpi` on white, for the preview and for looking at.
    QImage pageImage(int index, qreal dpi = 96);

    // The report's printer; printing with the dialog and the printer set-up work on it.
    QPrinter *printer();
    // Printer set-up (QPageSetupDialog); the orientation chosen there is taken over. False when
    // cancelled or when the machine has no printer to set up.
    bool printerSetup(QWidget *parent = nullptr);
    // The print dialog over the pages, then printing the chosen range; false when cancelled.
    bool print(QWidget *parent = nullptr);

private:
    void run(bool record);
    // The bands of one run; `begun` is set once the data source has begun its run.
    void runBands(bool &begun);
    void startPage();
    void endPage(bool last);
    // Asks the band's handler first unless `ask` is false; a blank band shows its shapes only.
    bool placeBand(Band *band, bool ask = true, bool blank = false);
    qreal footerTop() const;

    QString m_name;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins{10, 10, 10, 10};
    std::array<std::unique_ptr<Band>, 4> m_bands;
    ReportDataSource *m_source = nullptr;
    int m_linesPerPage = 0;
    bool m_fill = false;
    bool m_headerOnFirst = true;
    bool m_footerOnLast = true;

    QList<ReportPage> m_pages;
    ReportPage *m_page = nullptr;
    bool m_record = false;
    bool m_running = false;
    bool m_preparing = false;
    bool m_freshCount = false;
    int m_pageNumber = 0;
    int m_pageCount = 0;
    int m_detailNumber = 0;
    int m_linesOnPage = 0;
    qreal m_y = 0;
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace report
