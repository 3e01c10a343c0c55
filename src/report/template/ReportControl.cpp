#include "report/template/ReportControl.h"

#include "Fun/QXFun.h"
#include "report/runtime/ReportRunTime.h"
#include "report/template/ReportPainter.h"
#include "report/template/TemplateStream.h"

#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>

TReportControl::TReportControl(QWidget *parent) : QWidget(parent)
{
    UpdatePageSize();
}

QSize TReportControl::PrinterPageSize()
{
    if (!TReportRunTime::PrinterInstalled()())
        return QSize(reportmodel::kDefaultPageWidth, reportmodel::kDefaultPageHeight);
    QPrinter printer;
    const QRect dots = printer.pageLayout().paintRectPixels(printer.resolution());
    const double dpi = printer.resolution();
    return QSize(reportmodel::RoundHalfUp(dots.width() / dpi * reportmodel::kScreenDpi),
                 reportmodel::RoundHalfUp(dots.height() / dpi * reportmodel::kScreenDpi));
}

void TReportControl::SaveToStream(QByteArray &stream, qint64 position) const
{
    templatestream::Write(m_template, stream, position);
}

bool TReportControl::LoadFromStream(const QByteArray &stream, qint64 position)
{
    TReportTemplate loaded;
    if (templatestream::Read(stream, position, loaded) != templatestream::ReadError::None) {
        ShowPrompt(QStringLiteral("格式不正确"));
        return false;
    }
    m_template = std::move(loaded);
    m_pageSizeKnown = true;
    m_template.Layout(true);
    resizeToPage();
    update();
    return true;
}

void TReportControl::SaveToFile(const QString &fileName) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFCreateError(QStringLiteral("Cannot create file %1").arg(fileName));
    QByteArray stream;
    SaveToStream(stream);
    if (file.write(stream) != stream.size() || !file.flush())
        throw EFCreateError(QStringLiteral("Cannot write file %1").arg(fileName));
}

bool TReportControl::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file %1").arg(fileName));
    return LoadFromStream(file.readAll());
}

void TReportControl::UpdatePageSize()
{
    if (!m_pageSizeKnown) {
        const QSize size = PrinterPageSize();
        m_template.PageWidth = size.width();
        m_template.PageHeight = size.height();
        m_pageSizeKnown = true;
    }
    resizeToPage();
}

void TReportControl::SetPageSize(int width, int height)
{
    m_template.PageWidth = std::max(1, width);
    m_template.PageHeight = std::max(1, height);
    m_pageSizeKnown = true;
    resizeToPage();
    update();
}

void TReportControl::SetMargins(int left, int top, int right, int bottom)
{
    if (GetMargins() == std::array<int32_t, 4>{left, top, right, bottom})
        return;
    m_template.SetMargins(left, top, right, bottom);
    UpdateLines();
}

void TReportControl::SetZoom(int percent)
{
    m_zoom = percent;
    resizeToPage();
    update();
}

void TReportControl::SetPrintLook(bool printLook)
{
    m_printLook = printLook;
    update();
}

void TReportControl::UpdateLines()
{
    m_template.Layout(true);
    update();
}

void TReportControl::ClearTable()
{
    m_template.ClearLines();
    update();
}

void TReportControl::resizeToPage()
{
    setFixedSize(std::max(1, reportmodel::RoundHalfUp(m_template.PageWidth * m_zoom / 100.0)),
                 std::max(1, reportmodel::RoundHalfUp(m_template.PageHeight * m_zoom / 100.0)));
}

void TReportControl::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Isotropic mapping of the page onto the control.
    const double scale = std::min(double(width()) / m_template.PageWidth,
                                  double(height()) / m_template.PageHeight);
    painter.scale(scale, scale);
    reportpaint::PaintPageFrame(painter, m_template);
    const QRect area = painter.transform().inverted().mapRect(event->rect()).adjusted(-2, -2, 2, 2);
    reportpaint::PaintCells(painter, m_template, m_printLook, false, area);
}
