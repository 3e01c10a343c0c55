/*
 * Lays out a printed list as report bands and opens its preview. BuildListReport works from the
 * top down: page header, detail row, optional totals band and page footer, with all positions
 * derived from the band width. What depends on the printed text, such as smaller fonts, row boxes
 * and sums, is left to handlers that run during printing; they hold copies or shared data because
 * they outlive the build. PreviewListReport then passes the export settings to the preview window,
 * prepares the pages and shows them.
 */
#include "component/dialogs/ListReportUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "component/dialogs/OwnPrintForm.h"
#include "platform/report/Report.h"

#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace report;

namespace {

// Heights in millimetres, like all positions below; font sizes are in points.
constexpr qreal kTitleHeight = 9;
constexpr qreal kLine = 6;

// Gives the item the layout's font, if there is one, and returns it so that calls can be chained.
// Without a layout font the item keeps its own.
template <typename Item>
Item *styled(Item *item, const TListReportLayout &layout)
{
    if (layout.font)
        item->setFont(*layout.font);
    return item;
}

// Fills the page footer in one of two styles. The first runs from the left edge and ignores
// `width`; the second is placed around the middle.
void addFooter(Band *footer, qreal width, const TListReportLayout &layout)
{
    if (layout.footer == TListReportFooter::CountPageDate) {
        // Each piece sits `advance` right of the one before it.
        struct Piece
        {
            const char *caption; // nullptr: the system value
            SystemData::Kind kind;
            qreal width, advance;
            const char *name;
        };
        // The kind counts only where the caption is null. The pieces start at 0, 10, 20, 34, 44,
        // 54, 68 and 90 mm, so the last ends at 120; an advance of 14 for a 10 mm piece leaves a 4
        // mm gap after it.
        const Piece pieces[] = {{"共:", SystemData::PageCount, 10, 10, nullptr},
                                {nullptr, SystemData::PageCount, 10, 10, "Pages"},
                                {"页", SystemData::PageCount, 10, 14, nullptr},
                                {"第:", SystemData::PageCount, 10, 10, nullptr},
                                {nullptr, SystemData::PageNumber, 10, 10, "Page"},
                                {"页", SystemData::PageCount, 10, 14, nullptr},
                                {"打印日期:", SystemData::PageCount, 22, 22, nullptr},
                                {nullptr, SystemData::Date, 30, 30, "PrintDate"}};
        qreal x = 0;
        for (const Piece &p : pieces) {
            const QRectF at(x, 1, p.width, kLine);
            if (p.caption)
                styled(footer->addLabel(QString::fromUtf8(p.caption), at), layout);
            else
                styled(footer->addSystemData(p.kind, at, QString::fromLatin1(p.name)), layout);
            x += p.advance;
        }
        return;
    }
    // The two groups run from mid - 30 to mid - 6 and from mid + 4 to mid + 28, with 10 mm between
    // them.
    const qreal mid = width / 2;
    styled(footer->addLabel(QStringLiteral("第"), {mid - 30, 1, 6, kLine}), layout);
    styled(footer->addSystemData(SystemData::PageNumber, {mid - 24, 1, 12, kLine},
                                 QStringLiteral("Page")),
           layout);
    styled(footer->addLabel(QStringLiteral("页"), {mid - 12, 1, 6, kLine}), layout);
    styled(footer->addLabel(QStringLiteral("共"), {mid + 4, 1, 6, kLine}), layout);
    styled(footer->addSystemData(SystemData::PageCount, {mid + 10, 1, 12, kLine},
                                 QStringLiteral("Pages")),
           layout);
    styled(footer->addLabel(QStringLiteral("页"), {mid + 22, 1, 6, kLine}), layout);
}

} // namespace

void BuildListReport(Report &report, ReportDataSource *source, const TListReportLayout &layout)
{
    // Margins go in before bandWidth() is read, so that the positions are worked out from the
    // width that goes with them.
    if (layout.margin > 0)
        report.setMargins(layout.margin, layout.margin, layout.margin, layout.margin);
    report.setDataSource(source);
    const qreal width = report.bandWidth();

    // Heading and title, then with the company line the company and print date under it and a
    // rule above the captions; without it the captions and a rule under them. A subtitle sits
    // between the title and the captions.
    const qreal titleTop = layout.heading.isEmpty() ? 0 : kLine + 1;
    const qreal subtitleTop = titleTop + kTitleHeight + 1;
    const qreal extra = titleTop + (layout.subtitle.isEmpty() ? 0 : kLine + 1);
    // A plain list has its captions at 14 in a header 22 high. With heading, subtitle and company
    // line, titleTop is 7, subtitleTop 17 and extra 14, so the captions start at 38 and the header
    // is 44 high.
    const qreal captionTop = (layout.companyLine ? 24 : 14) + extra;
    Band *header = report.addBand(BandType::PageHeader, (layout.companyLine ? 30 : 22) + extra);
    auto centred = [&](const QString &text, qreal top, qreal height, qreal points, const char *name) {
        Label *label = header->addLabel(text, {0, top, width, height}, QString::fromLatin1(name));
        if (layout.font) {
            // The layout font is copied so that the title lines get their own size while the other
            // texts keep the font's size.
            QFont font = *layout.font;
            font.setPointSizeF(points);
            label->setFont(font);
        } else {
            label->setFontSize(points);
        }
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        return label;
    };
    if (!layout.heading.isEmpty())
        centred(layout.heading, 0, kLine, 12, "Heading");
    centred(layout.title, titleTop, kTitleHeight, layout.titleSize, "Title");
    if (!layout.subtitle.isEmpty())
        centred(layout.subtitle, subtitleTop, kLine, 10, "Subtitle");
    if (layout.companyLine) {
        // The name as it stands at build time; PreviewListReport finds this label by its name
        // "Company" and sets it again.
        styled(header->addLabel(CurrentCompanyName, {0, 11 + extra, width * 0.6, kLine},
                                QStringLiteral("Company")),
               layout);
        SystemData *date = styled(header->addSystemData(SystemData::Date,
                                                        {width * 0.6, 11 + extra, width * 0.4, kLine},
                                                        QStringLiteral("PrintDate")),
                                  layout);
        date->setPrefix(QStringLiteral("打印日期:"));
        date->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        header->addShape(Shape::HorizontalLine, {0, 23 + extra, width, 0});
    } else {
        header->addShape(Shape::HorizontalLine, {0, 20 + extra, width, 1});
    }

    // A column that breaks long texts makes room for two lines of a smaller font, or for the
    // larger of its two boxes.
    bool wraps = false;
    // The first column with both boxes decides the row height. It points into layout.columns, so
    // the column loop below can recognise the column by its address.
    const TListReportColumn *boxed = nullptr;
    for (const TListReportColumn &column : layout.columns) {
        wraps = wraps || column.wrapBytes > 0;
        if (column.wrapBytes > 0 && column.oneLine.height > 0 && column.broken.height > 0 && !boxed)
            boxed = &column;
    }
    qreal detailHeight = wraps ? kLine * 1.6 : kLine;
    QRectF rowBox(0, 0, 0, kLine);
    if (boxed) {
        // The top margin is counted twice, above and below the text. Boxes of top 1, height 6 and
        // top 0.5, height 9 need 8 and 10, so the row is 10 high and the other texts sit at top 1,
        // height 6.
        detailHeight = std::max({kLine, 2 * boxed->oneLine.top + boxed->oneLine.height,
                                 2 * boxed->broken.top + boxed->broken.height});
        rowBox = QRectF(0, boxed->oneLine.top, 0, boxed->oneLine.height);
    }
    Band *detail = report.addBand(BandType::Detail, detailHeight);
    const qreal number = layout.numberWidth;
    // Inside a frame the outer texts keep 1 mm off its sides.
    const qreal inset = layout.frame ? 1 : 0;
    if (number > 0) {
        styled(header->addLabel(QStringLiteral("序号"), {inset, captionTop, number - inset, kLine}), layout);
        styled(detail->addSystemData(SystemData::DetailNumber, {inset, rowBox.top(), number - inset, rowBox.height()},
                                     QStringLiteral("Number")),
               layout);
    }
    const qreal rest = width - number;
    // Shared by the handlers that add, print and reset the sums, all of which run after this
    // function has returned.
    qreal left = number;
    // The running totals of the total columns, by column.
    auto totals = std::make_shared<std::vector<double>>(layout.columns.size(), 0.0);
    std::vector<QRectF> places;
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        const TListReportColumn &column = layout.columns[i];
        const bool lastColumn = i + 1 == layout.columns.size();
        // The inset applies to the first column only if no number column stands before it.
        const qreal start = left + (i == 0 && number <= 0 ? inset : 0);
        // With width 190, number 10 and a frame, a first share of 0.4 gives 180 * 0.4 = 72 from 10
        // to 82. A last column after it gets 190 - 82 - 1 = 107 and ends at 189, 1 mm inside the
        // frame.
        const qreal w = (lastColumn ? width - left : rest * column.share) - (start - left) - (lastColumn ? inset : 0);
        styled(header->addLabel(column.caption, {start, captionTop, w, kLine}), layout)->setAlignment(column.align);
        DataText *text = styled(detail->addDataText(column.field, {start, rowBox.top(), w, rowBox.height()}), layout);
        text->setAlignment(column.align);
        text->setWrapBytes(column.wrapBytes);
        if (&column == boxed) {
            // The box and font follow the text: one line, or broken.
            const QFont normal = text->font();
            // The boxes are captured by value because the layout may be gone when the report
            // prints. The same item prints row after row, so box and font are set every time;
            // otherwise a broken text's settings would stay for the rows after it.
            text->onPrint = [normal, start, w, one = column.oneLine, two = column.broken](ReportText &item,
                                                                                           QString &printed) {
                const TListReportBox &box = item.lines(printed).size() > 1 ? two : one;
                item.setGeometry({start, box.top, w, box.height});
                QFont font = normal;
                // Zero points means the box keeps the normal size.
                if (box.points > 0)
                    font.setPointSizeF(box.points);
                item.setFont(font);
            };
        } else if (column.wrapBytes > 0) {
            const QFont normal = text->font();
            text->onPrint = [normal](ReportText &item, QString &printed) {
                // Starts from the normal font each time, so the size does not shrink further from
                // row to row: 10 points become 8 for a broken text and are 10 again for the next
                // short one.
                QFont font = normal;
                if (item.lines(printed).size() > 1)
                    font.setPointSizeF(normal.pointSizeF() - 2);
                item.setFont(font);
            };
        }
        // The sum is built from the text as printed, while the rows print, so it is complete only
        // after the last row.
        if (column.total)
            text->onPrint = [totals, i](ReportText &, QString &printed) { (*totals)[i] += StrToMoney(printed); };
        // Kept for the totals band, where the caption and sums line up with these columns.
        places.push_back({start, 1, w, kLine});
        left = start + w + (lastColumn ? inset : 0);
    }
    // The frame's sides, from the rule above the captions to the foot of the band.
    auto sides = [&](Band *band, qreal top) {
        band->addShape(Shape::VerticalLine, {0, top, 0, band->height() - top});
        band->addShape(Shape::VerticalLine, {width, top, 0, band->height() - top});
    };
    if (layout.frame) {
        header->addShape(Shape::HorizontalLine, {0, captionTop - 1, width, 0});
        sides(header, captionTop - 1);
        sides(detail, 0);
    }
    if (!layout.totalCaption.isEmpty()) {
        Band *summary = report.addBand(BandType::Summary, kLine + 2);
        summary->addShape(Shape::HorizontalLine, {0, 0, width, 0});
        size_t first = 0;
        while (first < layout.columns.size() && !layout.columns[first].total)
            ++first;
        // The caption goes into the column left of the first total, or into the number column if
        // the first column is itself a total. With no total column at all it lands in the last
        // column and no sums follow.
        const QRectF at = first > 0 ? places[first - 1] : QRectF(inset, 1, number - inset, kLine);
        styled(summary->addLabel(layout.totalCaption, at, QStringLiteral("TotalCaption")), layout)
            ->setAlignment(Qt::AlignRight | Qt::AlignTop);
        for (size_t i = first; i < layout.columns.size(); ++i) {
            if (!layout.columns[i].total)
                continue;
            Label *sum = styled(summary->addLabel(QString(), places[i], QStringLiteral("Total%1").arg(i)), layout);
            sum->setAlignment(layout.columns[i].align);
            // The label is built empty and takes its sum at print time, when the rows have been
            // added up.
            sum->onPrint = [totals, i](ReportText &, QString &printed) {
                printed = FormatMoney((*totals)[i], 10, false);
            };
        }
        if (layout.frame) {
            summary->addShape(Shape::HorizontalLine, {0, summary->height(), width, 0});
            sides(summary, 0);
        }
        // The earlier handler is copied before it is replaced, so it still runs. The reset is
        // needed because printing the same report again would otherwise add to the sums of the run
        // before.
        auto before = report.beforePrint;
        report.beforePrint = [totals, before](Report &r) {
            if (before)
                before(r);
            std::fill(totals->begin(), totals->end(), 0.0);
        };
    }
    if (layout.rowLines || layout.frame)
        detail->addShape(Shape::HorizontalLine, {0, detailHeight, width, 0});

    addFooter(report.addBand(BandType::PageFooter, 8), width, layout);
    // Copied to a local so that the handler does not hold a reference to the layout.
    const int lines = layout.linesPerPage;
    report.onStartPage = [lines](Report &r) { r.setLinesPerPage(lines); };
}

// The preview gets the report's address and show() returns at once, so the report must stay alive
// while the window uses it.
TPrevForm *PreviewListReport(QWidget *owner, Report &report, const TListReportExport &exp)
{
    auto *preview = new TPrevForm(owner);
    preview->QXExcel->DataSet = exp.data;
    preview->QXExcel->ReportName = exp.name;
    preview->ExcelFields = exp.columns;
    preview->ExcelNumbered = exp.numbered;
    preview->Button_Excel->setVisible(!exp.columns.empty());
    // The company may have been renamed since the report was built.
    if (Band *header = report.band(BandType::PageHeader))
        if (auto *company = static_cast<Label *>(header->item(QStringLiteral("Company"))))
            company->setCaption(CurrentCompanyName);
    // Comes before prepare(), so that the margins are in place when the pages are made.
    if (exp.storedMargins)
        preview->SetReport(&report, 20, 20);
    report.prepare();
    preview->ShowReport(&report);
    PrevForm = preview;
    preview->show();
    return preview;
}
