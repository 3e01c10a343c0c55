/*
 * Shows the pages in the runtime's list one at a time: ShowPage reads the current page's stream
 * into the grid, sets the buttons and the status text, and place() puts the grid on the grey desk.
 * Moving between pages goes through GoToPage, and a change of scale through applyZoom, which also
 * places the page again. Printing, page settings and rebuilding are handed to the runtime, whose
 * RebuildPages calls back into SetPages and ShowPage. The list is borrowed, so it must stay alive
 * from SetPages until ShowPages returns.
 */
#include "report/preview/PreviewFormUnit.h"

#include "Fun/QXFun.h"
#include "report/designer/KeslonFormUnit.h"
#include "report/runtime/ReportRunTime.h"
#include "report/template/ReportControl.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TPreviewForm::TPreviewForm(TReportRunTime *runtime, QWidget *parent)
    : QDialog(parent), m_runtime(runtime)
{
    setWindowTitle(QStringLiteral("打印预览"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // The window is still hidden here, so its resize event comes at show, when the grid that fit()
    // reads has been created.
    resize(715, 550);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(this);
    auto button = [&](const QString &text, const QString &hint) {
        auto *b = new QToolButton(bar);
        b->setText(text);
        b->setToolTip(hint);
        // A tool bar shows or hides a widget through the action addWidget returns, not through the
        // widget's own visibility, so the actions are kept by button.
        m_actions.insert(b, bar->addWidget(b));
        return b;
    };
    Button_Print = button(QStringLiteral("打印"), QString());
    Button_PrintSetup = button(QStringLiteral("打印设置"), QStringLiteral("打印设置"));
    Button_Abort = button(QStringLiteral("中止打印"), QStringLiteral("中止打印"));
    Button_Fit = button(QStringLiteral("最适合的宿放比例"), QStringLiteral("最适合的宿放比例"));
    Button_ZoomIn = button(QStringLiteral("放大"), QStringLiteral("放大"));
    Button_ZoomOut = button(QStringLiteral("缩小"), QStringLiteral("缩小"));
    Button_Prior = button(QStringLiteral("上一页"), QStringLiteral("上一页"));
    Button_Next = button(QStringLiteral("下一页"), QStringLiteral("下一页"));
    Button_First = button(QStringLiteral("第一页"), QStringLiteral("第一页"));
    Button_Last = button(QStringLiteral("最后一页"), QStringLiteral("最后一页"));
    Button_EditTemplate = button(QStringLiteral("修改模板"), QStringLiteral("修改模板"));
    Button_Close = button(QStringLiteral("关闭"), QStringLiteral("关闭"));
    Button_Abort->setEnabled(false);
    m_actions.value(Button_EditTemplate)->setVisible(false);
    layout->addWidget(bar);

    m_scroll = new QScrollArea(this);
    // The desk fills the view; once the minimum size set in place() is larger than the view, the
    // scroll bars appear.
    m_scroll->setWidgetResizable(true);
    m_desk = new QWidget;
    m_desk->installEventFilter(this);
    m_desk->setAutoFillBackground(true);
    QPalette palette = m_desk->palette();
    palette.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    m_desk->setPalette(palette);
    ReportControl1 = new TReportControl(m_desk);
    ReportControl1->setEnabled(false);
    m_scroll->setWidget(m_desk);
    layout->addWidget(m_scroll, 1);

    auto *status = new QStatusBar(this);
    m_status = new QLabel(this);
    m_status->setFixedWidth(150);
    m_status->setAlignment(Qt::AlignCenter);
    status->addWidget(m_status);
    layout->addWidget(status);

    connect(Button_First, &QToolButton::clicked, this, [this] { GoToPage(1); });
    connect(Button_Prior, &QToolButton::clicked, this, [this] {
        if (m_currentPage > 1)
            GoToPage(m_currentPage - 1);
    });
    connect(Button_Next, &QToolButton::clicked, this, [this] {
        if (m_currentPage < m_pageCount)
            GoToPage(m_currentPage + 1);
    });
    connect(Button_Last, &QToolButton::clicked, this, [this] { GoToPage(m_pageCount); });
    connect(Button_ZoomIn, &QToolButton::clicked, this, [this] { ZoomInClick(); });
    connect(Button_ZoomOut, &QToolButton::clicked, this, [this] { ZoomOutClick(); });
    connect(Button_Fit, &QToolButton::clicked, this, [this] { FitClick(); });
    connect(Button_Print, &QToolButton::clicked, this, [this] { PrintClick(); });
    connect(Button_Abort, &QToolButton::clicked, this, [this] { AbortClick(); });
    connect(Button_PrintSetup, &QToolButton::clicked, this, [this] { PrintSetupClick(); });
    connect(Button_EditTemplate, &QToolButton::clicked, this, [this] { EditTemplateClick(); });
    connect(Button_Close, &QToolButton::clicked, this, &QDialog::reject);
    // Queued: the pages are rebuilt after the grid has finished its drag.
    connect(ReportControl1, &TReportControl::RightEdgeDragged, this, [this] { columnsDragged(); },
            Qt::QueuedConnection);
    // EditTemplateClick calls this without testing it, so a replacement must not be empty.
    RunDesigner = [](QDialog &designer) { designer.exec(); };
    m_status->setText(StatusText());
    fit();
}

QString TPreviewForm::StatusText() const
{
    return QStringLiteral("第%1／%2页").arg(m_currentPage).arg(m_pageCount);
}

void TPreviewForm::ShowPages(const QList<QByteArray> *pages)
{
    SetPages(pages);
    ShowPage();
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
    // The runtime empties its list after the run, so the borrowed pointer is dropped; ShowPage
    // then counts no pages.
    m_pages = nullptr;
}

void TPreviewForm::SetPages(const QList<QByteArray> *pages)
{
    m_pages = pages;
}

void TPreviewForm::ShowPage()
{
    // Read before the load and set again after it, so that a change of page keeps the scale.
    const int zoom = ReportControl1->Zoom();
    m_pageCount = m_pages ? int(m_pages->size()) : 0;
    // A rebuild can leave fewer pages: page 5 of what are now 3 becomes page 3. With no pages the
    // number is 1, and the four page buttons go off.
    if (m_currentPage > m_pageCount)
        m_currentPage = std::max(1, m_pageCount);
    Button_Prior->setEnabled(m_currentPage > 1);
    Button_First->setEnabled(m_currentPage > 1);
    Button_Next->setEnabled(m_currentPage < m_pageCount);
    Button_Last->setEnabled(m_currentPage < m_pageCount);
    m_status->setText(StatusText());
    // Painting waits until the page is loaded, scaled and placed, so that the steps between are
    // not seen.
    setUpdatesEnabled(false);
    if (m_pages && m_currentPage >= 1 && m_currentPage <= m_pageCount)
        ReportControl1->LoadFromStream(m_pages->at(m_currentPage - 1));
    ReportControl1->SetZoom(zoom);
    SetPageEditable(m_editable);
    SetTemplateEditVisible(m_templateEdit);
    place();
    setUpdatesEnabled(true);
}

void TPreviewForm::GoToPage(int page)
{
    // Only the lower bound is kept here; ShowPage brings a number past the end back to the last
    // page.
    m_currentPage = std::max(1, page);
    ShowPage();
}

void TPreviewForm::SetPageEditable(bool editable)
{
    m_editable = editable;
    ReportControl1->setEnabled(editable);
}

void TPreviewForm::SetTemplateEditVisible(bool visible)
{
    m_templateEdit = visible;
    m_actions.value(Button_EditTemplate)->setVisible(visible);
}

bool TPreviewForm::TemplateEditShown() const
{
    return m_actions.value(Button_EditTemplate)->isVisible();
}

bool TPreviewForm::eventFilter(QObject *watched, QEvent *event)
{
    // The desk can change width while the window does not, as when a scroll bar appears, so its
    // own resize places the page again.
    if (watched == m_desk && event->type() == QEvent::Resize)
        place();
    return QDialog::eventFilter(watched, event);
}

void TPreviewForm::SetPrintingEnabled(bool enabled)
{
    Button_Print->setEnabled(enabled);
    Button_PrintSetup->setEnabled(enabled);
}

void TPreviewForm::SetPrintLook(bool printLook)
{
    ReportControl1->SetPrintLook(printLook);
}

QByteArray TPreviewForm::PageStream(int index) const
{
    // Page numbers count from 1, so page 1 is at(0); a number out of range, or no list, gives an
    // empty array.
    if (!m_pages || index < 1 || index > m_pages->size())
        return QByteArray();
    return m_pages->at(index - 1);
}

void TPreviewForm::applyZoom(int zoom)
{
    // From 15, a step out asks for 5 and gets 10; the next step in then gives 20, not 15.
    m_zoom = std::max(zoom, kMinZoom);
    ReportControl1->SetZoom(m_zoom);
    place();
}

void TPreviewForm::ZoomInClick()
{
    ReportControl1->EndCellEdit();
    applyZoom(m_zoom + 10);
}

void TPreviewForm::ZoomOutClick()
{
    ReportControl1->EndCellEdit();
    applyZoom(m_zoom - 10);
}

void TPreviewForm::FitClick()
{
    ReportControl1->EndCellEdit();
    fit();
}

void TPreviewForm::fit()
{
    const TReportTemplate &page = ReportControl1->Template();
    // The scale is never raised above 100. In a window of 715 by 550, a page 800 wide and 880 high
    // gives 545/800 = 68 and 440/880 = 50, so the zoom is 50.
    int vertical = 100, horizontal = 100;
    if (height() - 110 < page.PageHeight)
        vertical = int(double(height() - 110) / page.PageHeight * 100);
    if (width() - 170 < page.PageWidth)
        horizontal = int(double(width() - 170) / page.PageWidth * 100);
    applyZoom(std::min(vertical, horizontal));
}

void TPreviewForm::place()
{
    const int clientWidth = m_desk->width();
    const int pageWidth = ReportControl1->width(), pageHeight = ReportControl1->height();
    // On a desk 1000 wide, a page 600 wide goes to (1000 - 600 - 20) / 2 = 190.
    const int left = pageWidth + 20 < clientWidth ? (clientWidth - pageWidth - 20) / 2 : 23;
    const int top = std::max(10, (height() - pageHeight - 110) / 2 + 10);
    ReportControl1->move(left, top);
    m_desk->setMinimumSize(left + pageWidth + 23, top + pageHeight + 10);
}

void TPreviewForm::PrintClick()
{
    Button_Abort->setEnabled(true);
    if (m_runtime)
        m_runtime->PrintReport(false);
    Button_Abort->setEnabled(false);
}

void TPreviewForm::AbortClick()
{
    if (!m_runtime || m_runtime->AbortPrint())
        Button_Abort->setEnabled(false);
}

void TPreviewForm::PrintSetupClick()
{
    if (m_runtime)
        m_runtime->ReportSettings();
    // New paper may have changed the page's size, so the zoom is worked out again.
    fit();
}

void TPreviewForm::EditTemplateClick()
{
    // The designer edits a copy of the page; the pages are then built again from the
    // runtime's template.
    QByteArray page = PageStream(m_currentPage);
    {
        // The designer has its own block, so it is gone before the runtime builds the pages again.
        TKeslonForm designer(this);
        designer.OpenStream(&page);
        designer.PreviewAction->setEnabled(false);
        RunDesigner(designer);
    }
    if (m_runtime) {
        m_runtime->RebuildPages();
        GoToPage(1);
    }
}

void TPreviewForm::columnsDragged()
{
    if (!m_columnWidthWork || ReportControl1->KeslonEdit || !m_runtime || m_runtime->ReportFile().isEmpty())
        return;
    // "Tag" holds the index of the template's detail line, put there by the runtime before
    // ShowPages.
    ReportControl1->CaptureColumnWidths(property("Tag").toInt());
    try {
        ReportControl1->ApplyColumnWidths(m_runtime->ReportFile());
    } catch (const Exception &e) {
        ShowPrompt(e.message());
        return;
    }
    // RebuildPages loads the template file again, so the new widths must be in the file by now;
    // after an error above, nothing is rebuilt.
    m_runtime->RebuildPages();
}

void TPreviewForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Each change of window size fits the page again, so a zoom chosen by hand lasts only until
    // the next one.
    fit();
}

void TPreviewForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        SetPageEditable(m_editable);
        SetTemplateEditVisible(m_templateEdit);
    }
}
