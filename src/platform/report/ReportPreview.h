#pragma once
#include <QScrollArea>

namespace report {

class Report;

// The preview area of a report: one page at a time on a grey desk, at a zoom in percent (100 is
// the paper's real size on the screen), with page steps. The window around it supplies the
// buttons and the status line.
class Preview : public QScrollArea
{
    Q_OBJECT
public:
    explicit Preview(QWidget *parent = nullptr);

    // Shows the report's pages (building them when it has none) from page 1 and tells
    // pageAvailable. The report stays the caller's.
    void setReport(Report *report);
    Report *report() const { return m_report; }

    int pageCount() const;
    int pageNumber() const { return m_page; }
    // Goes to a page (from 1), kept within the report's pages.
    void setPageNumber(int page);

    int zoom() const { return m_zoom; }
    // Zoom in percent, from 10 to 500.
    void setZoom(int percent);
    // The zoom at which the whole page shows in the area.
    void zoomToFit();

    // Prints the report through the print dialog.
    bool print();

signals:
    void pageAvailable(int pageCount);
    void pageChanged(int page);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class PageView;
    void relayout();

    Report *m_report = nullptr;
    PageView *m_view;
    int m_page = 0;
    int m_zoom = 100;
};

} // namespace report
