#pragma once
#include "platform/report/ReportItems.h"

#include <functional>
#include <memory>
#include <vector>

namespace report {

enum class BandType {
    PageHeader, // top of every page (of the first one only when the report says so)
    Detail,     // once per row of the data source
    Summary,    // once, after the last row
    PageFooter, // bottom of every page (of the last one only when the report says so)
};

// A strip across the page between the left and right margins, holding texts and shapes.
class Band
{
public:
    Band(Report *report, BandType type, qreal heightMm)
        : m_report(report), m_type(type), m_height(heightMm) {}
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    Report *report() const { return m_report; }
    BandType type() const { return m_type; }
    qreal height() const { return m_height; }
    void setHeight(qreal mm) { m_height = mm; }

    // Takes the item; returns it for further settings.
    template <class T> T *add(std::unique_ptr<T> item)
    {
        T *raw = item.get();
        raw->m_band = this;
        m_items.push_back(std::move(item));
        return raw;
    }
    Label *addLabel(const QString &caption, const QRectF &mm, const QString &name = {});
    DataText *addDataText(const QString &fieldName, const QRectF &mm, const QString &name = {});
    SystemData *addSystemData(SystemData::Kind kind, const QRectF &mm, const QString &name = {});
    Shape *addShape(Shape::Kind kind, const QRectF &mm, const QString &name = {});

    const std::vector<std::unique_ptr<ReportItem>> &items() const { return m_items; }
    ReportItem *item(const QString &name) const;

    // Runs before the band is printed, in the counting pass too; clearing `print` skips the band
    // this time: it takes no room, and a skipped detail line does not count as a line.
    std::function<void(Band &band, bool &print)> beforePrint;

private:
    Report *m_report;
    BandType m_type;
    qreal m_height;
    std::vector<std::unique_ptr<ReportItem>> m_items;
};

} // namespace report
