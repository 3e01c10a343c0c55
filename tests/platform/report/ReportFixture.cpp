#include "ReportFixture.h"

using namespace report;

ListReport::ListReport(int rows, const QString &longName)
{
    for (int i = 1; i <= rows; ++i) {
        const QString name = longName.isEmpty() ? QString("客户%1").arg(i) : longName;
        data.appendRow({QString("C%1").arg(i, 4, 10, QChar('0')), name,
                        QString::number(i * 1.5, 'f', 2), i % 5 == 0 ? "停用" : "有效"});
    }
    report.setDataSource(&data);
    report.setMargins(10, 10, 10, 10);
    const qreal w = report.bandWidth();

    header = report.addBand(BandType::PageHeader, 30);
    auto *company = header->addLabel("晴川商贸有限公司", {0, 0, w, 7});
    company->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    company->setFont(QFont("宋体", 12));
    auto *title = header->addLabel("客户资料列表", {0, 8, w, 9}, "Title");
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title->setFont(QFont("黑体", 16));
    header->addLabel("序号", {1, 24, 14, 6});
    header->addLabel("客户编号", {16, 24, 30, 6});
    header->addLabel("客户名称", {47, 24, 90, 6});
    header->addLabel("金额", {140, 24, 48, 6})->setAlignment(Qt::AlignRight | Qt::AlignTop);
    header->addShape(Shape::HorizontalLine, {0, 29, w, 1});

    detail = report.addBand(BandType::Detail, 6);
    detail->addShape(Shape::Rectangle, {0, 0, w, 6});
    detail->addSystemData(SystemData::DetailNumber, {1, 1, 14, 5});
    detail->addDataText("CODE", {16, 1, 30, 5});
    nameText = detail->addDataText("NAME", {47, 1, 90, 5}, "NameText");
    auto *amount = detail->addDataText("AMOUNT", {140, 1, 48, 5});
    amount->setAlignment(Qt::AlignRight | Qt::AlignTop);
    amount->setMask("#,##0.00");

    summary = report.addBand(BandType::Summary, 8);
    summary->addLabel("合计：", {16, 1, 30, 6});
    totalLabel = summary->addLabel("", {140, 1, 48, 6}, "Total");
    totalLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);

    footer = report.addBand(BandType::PageFooter, 10);
    auto *page = footer->addSystemData(SystemData::PageNumber, {0, 2, 40, 6});
    page->setPrefix("第");
    page->onPrint = [](ReportText &, QString &text) { text += "页"; };
    auto *count = footer->addSystemData(SystemData::PageCount, {45, 2, 40, 6});
    count->setPrefix("共");
    count->onPrint = [](ReportText &, QString &text) { text += "页"; };
    auto *date = footer->addSystemData(SystemData::Date, {120, 2, 70, 6});
    date->setPrefix("打印日期:");
    date->setAlignment(Qt::AlignRight | Qt::AlignTop);
}

QStringList pageTexts(const ReportPage &page)
{
    QStringList out;
    for (const QString &t : page.texts())
        out += t.split('\n');
    return out;
}

int countTexts(const ReportPage &page, const QString &startingWith)
{
    int n = 0;
    for (const QString &t : page.texts())
        n += t.startsWith(startingWith) ? 1 : 0;
    return n;
}

int countRectangles(const ReportPage &page)
{
    int n = 0;
    for (const PageItem &item : page.items())
        n += item.kind == PageItem::Rectangle ? 1 : 0;
    return n;
}
