#pragma once
#include <QByteArray>
#include <QDialog>
#include <QHash>
#include <QList>
#include <functional>

class QAction;
class QLabel;
class QScrollArea;
class QToolButton;
class TReportControl;
class TReportRunTime;

// "打印预览": the pages a report runtime has built, one at a time, drawn by the grid control.
class TPreviewForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPreviewForm(TReportRunTime *runtime, QWidget *parent = nullptr);

    // Takes the pages, shows the current one and runs the window modally.
    void ShowPages(const QList<QByteArray> *pages);
    void SetPages(const QList<QByteArray> *pages);
    void ShowPage();
    void GoToPage(int page);
    void SetPageEditable(bool editable);
    void SetTemplateEditVisible(bool visible);
    void SetPrintLook(bool printLook);
    // Set for the runtime's preview of its template file: a column border dragged on a page
    // is written back into that file (unless the grid's KeslonEdit is set) and the pages are
    // built again.
    void SetColumnWidthWork(bool on) { m_columnWidthWork = on; }
    // The print and page-settings buttons (off for the designer's preview).
    void SetPrintingEnabled(bool enabled);
    QByteArray PageStream(int index) const;
    QString PageFileName(int) const { return QString(); }

    int CurrentPage() const { return m_currentPage; }
    int PageCount() const { return m_pageCount; }
    int Zoom() const { return m_zoom; }
    // Whether "修改模板" stands on the tool bar.
    bool TemplateEditShown() const;
    QString StatusText() const;

    // The zoom's floor (the page grid's); it has no ceiling.
    static constexpr int kMinZoom = 10;

    TReportControl *ReportControl1;
    QToolButton *Button_Print, *Button_PrintSetup, *Button_Abort, *Button_Fit, *Button_ZoomIn,
        *Button_ZoomOut, *Button_Prior, *Button_Next, *Button_First, *Button_Last,
        *Button_EditTemplate, *Button_Close;

    void FitClick();
    void ZoomInClick();
    void ZoomOutClick();
    void PrintClick();
    void AbortClick();
    void PrintSetupClick();
    // "修改模板": the designer on the current page, then the pages built again.
    void EditTemplateClick();
    // The designer that "修改模板" opens has run; replaceable in tests.
    std::function<void(QDialog &designer)> RunDesigner;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fit();
    void place();
    void applyZoom(int zoom);
    void columnsDragged();

    TReportRunTime *m_runtime;
    const QList<QByteArray> *m_pages = nullptr;
    QHash<QToolButton *, QAction *> m_actions;
    QScrollArea *m_scroll;
    QWidget *m_desk;
    QLabel *m_status;
    int m_currentPage = 1;
    int m_pageCount = 1;
    int m_zoom = 75;
    bool m_editable = false;
    bool m_templateEdit = false;
    bool m_columnWidthWork = false;
};
