#pragma once
#include "platform/base/Exceptions.h"
#include "report/template/ReportModel.h"

#include <QByteArray>
#include <QWidget>
#include <array>

// A template file that cannot be created, written or opened.
DUZAZOR_EXCEPTION_CLASS(EFCreateError, Exception);
DUZAZOR_EXCEPTION_CLASS(EFOpenError, Exception);

// The template grid control, its display side: holds one template page, lays it out and paints
// it at a zoom, on the screen look or the print look, and loads and saves it as a stream.
class TReportControl : public QWidget
{
    Q_OBJECT
public:
    explicit TReportControl(QWidget *parent = nullptr);

    TReportTemplate &Template() { return m_template; }
    const TReportTemplate &Template() const { return m_template; }

    // Writes the template at `position` (magic 0xAA57, zoom 100).
    void SaveToStream(QByteArray &stream, qint64 position = 0) const;
    // Replaces the template by the one at `position`; "格式不正确" and nothing changes when
    // the stream is not a sound template.
    bool LoadFromStream(const QByteArray &stream, qint64 position = 0);
    // File errors go to the caller (EFCreateError, EFOpenError).
    void SaveToFile(const QString &fileName) const;
    bool LoadFromFile(const QString &fileName);

    // The page size from the printer, unless one is remembered.
    void UpdatePageSize();
    void SetPageSize(int width, int height);
    void ForgetPageSize() { m_pageSizeKnown = false; }
    bool PageSizeKnown() const { return m_pageSizeKnown; }

    void SetMargins(int left, int top, int right, int bottom);
    std::array<int32_t, 4> GetMargins() const { return m_template.Margins(); }

    int Zoom() const { return m_zoom; }
    void SetZoom(int percent);
    bool PrintLook() const { return m_printLook; }
    void SetPrintLook(bool printLook);

    void UpdateLines();
    void ClearTable();
    // The display side has no in-place editor; kept so that the windows can close one.
    void EndCellEdit() {}

    // The page size of the current printer in screen pixels (758 x 1037 without a printer).
    static QSize PrinterPageSize();

    bool KeslonEdit = false;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void resizeToPage();

    TReportTemplate m_template;
    int m_zoom = 100;
    bool m_printLook = false;
    bool m_pageSizeKnown = false;
};
