/*
 * Turns the items of a band into page items while a report runs. A text fetches its current value,
 * lets its handler change it, then wraps it and adds it to the page; a shape adds its outline or
 * line directly. The page is null in the counting pass, where text handlers still run but nothing
 * is added.
 */
#include "platform/report/ReportItems.h"

#include "platform/report/Report.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportFormat.h"
#include "platform/text/Gbk.h"

#include <QDateTime>

namespace report {

// Wraps each given line by itself, so a short or empty line passes through whole and the breaks in
// the text are kept.
QStringList ReportText::lines(const QString &text) const
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
    QStringList out;
    const QStringList given = plain.split('\n');
    for (const QString &line : given) {
        if (m_wrapBytes <= 0 || gbk::byteLength(line) <= m_wrapBytes) {
            out.append(line);
            continue;
        }
        QString rest = line;
        while (!rest.isEmpty()) {
            QString piece = gbk::cutToBytes(rest, m_wrapBytes);
            // Taking at least one character makes the loop end; a surrogate pair is taken as two
            // units so that it is not split.
            if (piece.isEmpty()) // a character wider than the limit still gets its own line
                piece = rest.left(rest.at(0).isHighSurrogate() && rest.size() > 1 ? 2 : 1);
            out.append(piece);
            rest.remove(0, piece.size());
        }
    }
    return out;
}

void ReportText::place(Report &report, ReportPage *page, QPointF origin, bool blank)
{
    // Leaves before the handler, so totals kept in onPrint do not count the empty lines that fill
    // a page.
    if (blank)
        return;
    QString text = currentText(report);
    if (onPrint)
        onPrint(*this, text);
    // Comes after the handler, which must run in the counting pass too and may supply a text where
    // there was none. The properties below are also read after it, so its changes apply to this
    // very line.
    if (!page || text.isEmpty())
        return;
    PageItem item;
    item.kind = PageItem::Text;
    item.rect = geometry().translated(origin);
    item.text = lines(text).join('\n');
    item.font = installedFont(font());
    item.alignment = int(alignment());
    item.color = color();
    page->add(std::move(item));
}

// The mask applies to number texts only; other field texts pass through unchanged.
QString DataText::currentText(const Report &report) const
{
    const ReportDataSource *source = report.dataSource();
    if (!source || m_field.isEmpty())
        return {};
    return formatNumberText(source->fieldText(m_field), m_mask);
}

// The clock is read on each call, so a printed time can differ from page to page. The page count
// is still the earlier one during a counting pass.
QString SystemData::currentText(const Report &report) const
{
    QString value;
    switch (m_kind) {
    case PageNumber:
        value = QString::number(report.pageNumber());
        break;
    case PageCount:
        value = QString::number(report.pageCount());
        break;
    case Date:
        value = QDate::currentDate().toString(m_format.isEmpty() ? QStringLiteral("yyyy-MM-dd")
                                                                 : m_format);
        break;
    case Time:
        value = QTime::currentTime().toString(m_format.isEmpty() ? QStringLiteral("hh:mm:ss")
                                                                 : m_format);
        break;
    case DetailNumber:
        value = QString::number(report.detailNumber());
        break;
    }
    return m_prefix + value;
}

// Ignores the blank flag, so the ruling continues on filler lines.
void Shape::place(Report &, ReportPage *page, QPointF origin, bool)
{
    if (!page)
        return;
    const QRectF r = geometry().translated(origin);
    PageItem item;
    item.color = m_color;
    item.penWidth = m_penWidth;
    switch (m_kind) {
    case Rectangle:
        item.kind = PageItem::Rectangle;
        item.rect = r;
        item.fill = m_fill;
        break;
    case HorizontalLine:
        item.kind = PageItem::Line;
        // The corners of the rectangle serve as the ends of the line: a box at (10, 20) of 50 by 4
        // mm gives a line from (10, 22) to (60, 22).
        item.rect = QRectF(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        break;
    case VerticalLine:
        item.kind = PageItem::Line;
        item.rect = QRectF(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        break;
    }
    page->add(std::move(item));
}

} // namespace report
