#include "component/dialogs/ListReportUnit.h"

#include "Fun/QXFileUnit.h"
#include "component/dialogs/OwnPrintForm.h"
#include "platform/report/Report.h"

#include <QToolButton>

using namespace report;

namespace {

constexpr qreal kTitleHeight = 9;
constexpr qreal kLine = 6;

template <typename Item>
Item *styled(Item *item, const TListReportLayout &layout)
{
    if (layout.font)
        item->setFont(*layout.font);
    return item;
}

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
    if (layout.margin > 0)
        report.setMargins(layout.margin, layout.margin, layout.margin, layout.margin);
    report.setDataSource(source);
    const qreal width = report.bandWidth();

    // Title, then with the company line the company and print date under it and a rule above
    // the captions; without it the captions and a rule under them.
    const qreal captionTop = layout.companyLine ? 24 : 14;
    Band *header = report.addBand(BandType::PageHeader, layout.companyLine ? 30 : 22);
    Label *title = header->addLabel(layout.title, {0, 0, width, kTitleHeight}, QStringLiteral("Title"));
    if (layout.font) {
        QFont font = *layout.font;
        font.setPointSize(16);
        title->setFont(font);
    } else {
        title->setFontSize(16);
    }
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    if (layout.companyLine) {
        styled(header->addLabel(CurrentCompanyName, {0, 11, width * 0.6, kLine},
                                QStringLiteral("Company")),
               layout);
        SystemData *date = styled(header->addSystemData(SystemData::Date,
                                                        {width * 0.6, 11, width * 0.4, kLine},
                                                        QStringLiteral("PrintDate")),
                                  layout);
        date->setPrefix(QStringLiteral("打印日期:"));
        date->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        header->addShape(Shape::HorizontalLine, {0, 23, width, 0});
    } else {
        header->addShape(Shape::HorizontalLine, {0, 20, width, 1});
    }

    Band *detail = report.addBand(BandType::Detail, kLine);
    const qreal number = layout.numberWidth;
    if (number > 0) {
        styled(header->addLabel(QStringLiteral("序号"), {0, captionTop, number, kLine}), layout);
        styled(detail->addSystemData(SystemData::DetailNumber, {0, 0, number, kLine},
                                     QStringLiteral("Number")),
               layout);
    }
    const qreal rest = width - number;
    qreal left = number;
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        const TListReportColumn &column = layout.columns[i];
        const qreal w = i + 1 < layout.columns.size() ? rest * column.share : width - left;
        styled(header->addLabel(column.caption, {left, captionTop, w, kLine}), layout);
        styled(detail->addDataText(column.field, {left, 0, w, kLine}), layout);
        left += w;
    }
    if (layout.rowLines)
        detail->addShape(Shape::HorizontalLine, {0, kLine, width, 0});

    addFooter(report.addBand(BandType::PageFooter, 8), width, layout);
    const int lines = layout.linesPerPage;
    report.onStartPage = [lines](Report &r) { r.setLinesPerPage(lines); };
}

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
    if (exp.storedMargins)
        preview->SetReport(&report, 20, 20);
    report.prepare();
    preview->ShowReport(&report);
    PrevForm = preview;
    preview->show();
    return preview;
}
