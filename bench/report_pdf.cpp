// 100 pages of a list report to PDF, against QTextDocument printing the same rows to PDF: once as
// plain lines (the fastest way QTextDocument prints them) and once as a ruled table like the
// report's. Prints the times (best of a few runs), the pages and the ratios.
#include "BenchSize.h"
#include "platform/report/Report.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cstdio>

using namespace report;

namespace {

constexpr int kLinesPerPage = 39;
int kPages = 100; // 3 under --smoke
constexpr int kRuns = 3;

QStringList rowValues(int i)
{
    return {QString::number(i), QString("C%1").arg(i, 5, 10, QChar('0')),
            QString("北京晴川商贸有限公司第%1分公司").arg(i), QString::number(i * 12.5, 'f', 2)};
}

void buildReport(Report &report, ListDataSource &data)
{
    report.setDataSource(&data);
    report.setMargins(10, 10, 10, 10);
    const qreal w = report.bandWidth();
    Band *header = report.addBand(BandType::PageHeader, 30);
    header->addLabel("晴川商贸有限公司", {0, 0, w, 7})->setAlignment(Qt::AlignHCenter);
    auto *title = header->addLabel("客户资料列表", {0, 8, w, 9});
    title->setFont(QFont("黑体", 16));
    title->setAlignment(Qt::AlignHCenter);
    header->addLabel("序号", {1, 24, 14, 6});
    header->addLabel("客户编号", {16, 24, 30, 6});
    header->addLabel("客户名称", {47, 24, 90, 6});
    header->addLabel("金额", {140, 24, 48, 6})->setAlignment(Qt::AlignRight);
    Band *detail = report.addBand(BandType::Detail, 6);
    detail->addShape(Shape::Rectangle, {0, 0, w, 6});
    detail->addDataText("NO", {1, 1, 14, 5});
    detail->addDataText("CODE", {16, 1, 30, 5});
    detail->addDataText("NAME", {47, 1, 90, 5});
    auto *amount = detail->addDataText("AMOUNT", {140, 1, 48, 5});
    amount->setAlignment(Qt::AlignRight);
    amount->setMask("#,##0.00");
    Band *footer = report.addBand(BandType::PageFooter, 10);
    footer->addSystemData(SystemData::PageNumber, {0, 2, 40, 6})->setPrefix("第");
    footer->addSystemData(SystemData::PageCount, {45, 2, 40, 6})->setPrefix("共");
    footer->addSystemData(SystemData::Date, {120, 2, 70, 6})->setPrefix("打印日期:");
}

// The same rows as one HTML table whose header row repeats on every page; the document breaks
// the pages itself.
QString documentHtml(int rows)
{
    QString html = "<html><body style=\"font-family:'宋体'; font-size:10pt\">"
                   "<p align=center style=\"font-size:12pt\">晴川商贸有限公司</p>"
                   "<p align=center style=\"font-size:16pt\">客户资料列表</p>"
                   "<table width=100% border=1 cellspacing=0 cellpadding=2>"
                   "<thead><tr><td>序号</td><td>客户编号</td><td>客户名称</td>"
                   "<td align=right>金额</td></tr></thead>";
    for (int i = 1; i <= rows; ++i) {
        const QStringList v = rowValues(i);
        html += "<tr><td>" + v[0] + "</td><td>" + v[1] + "</td><td>" + v[2]
            + "</td><td align=right>" + v[3] + "</td></tr>";
    }
    return html + "</table></body></html>";
}

QString documentText(int rows)
{
    QStringList lines = {"晴川商贸有限公司", "客户资料列表", "序号\t客户编号\t客户名称\t金额"};
    for (int i = 1; i <= rows; ++i)
        lines.append(rowValues(i).join('\t'));
    return lines.join('\n');
}

// Lays out and prints the document to `path`; the document was parsed before.
void printDocument(QTextDocument &doc, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    doc.print(&writer);
}

// Pages of a PDF written by Qt: one "/Type /Page" object each.
int pdfPages(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = f.readAll();
    return int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r")
               + bytes.count("/Type /Page "));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    kPages = bench::sized(bench::takeSmoke(argc, argv), kPages, 3);
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const int rows = kLinesPerPage * kPages;

    ListDataSource data({"NO", "CODE", "NAME", "AMOUNT"});
    for (int i = 1; i <= rows; ++i)
        data.appendRow(rowValues(i));
    const QString html = documentHtml(rows);
    const QString text = documentText(rows);

    qint64 bestReport = -1, bestText = -1, bestTable = -1;
    const auto keepBest = [](qint64 &best, qint64 ms) {
        if (best < 0 || ms < best)
            best = ms;
    };
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        {
            Report report("RepBench");
            buildReport(report, data);
            report.prepare();
            if (!report.exportPdf(dir.filePath("report.pdf"))) {
                std::fprintf(stderr, "report PDF failed\n");
                return 1;
            }
        }
        keepBest(bestReport, timer.elapsed());

        // The documents are parsed outside the timing: only layout and printing count.
        QTextDocument plain;
        plain.setDefaultFont(QFont("宋体", 10));
        plain.setPlainText(text);
        timer.restart();
        printDocument(plain, dir.filePath("text.pdf"));
        keepBest(bestText, timer.elapsed());

        QTextDocument table;
        table.setHtml(html);
        timer.restart();
        printDocument(table, dir.filePath("table.pdf"));
        keepBest(bestTable, timer.elapsed());
    }

    const auto line = [&](const char *what, const char *file, qint64 ms) {
        std::printf("%-28s %4d pages to PDF in %6lld ms\n", what, pdfPages(dir.filePath(file)),
                    static_cast<long long>(ms));
    };
    line("band report (both passes)", "report.pdf", bestReport);
    line("QTextDocument, plain lines", "text.pdf", bestText);
    line("QTextDocument, ruled table", "table.pdf", bestTable);
    std::printf("ratio report / QTextDocument plain lines: %.2f (target at most 2)\n",
                bestText > 0 ? double(bestReport) / double(bestText) : 0.0);
    std::printf("ratio report / QTextDocument ruled table: %.2f\n",
                bestTable > 0 ? double(bestReport) / double(bestTable) : 0.0);
    // The report has one page for each page of lines.
    const int pages = pdfPages(dir.filePath("report.pdf"));
    std::printf("report pages %d of %d: %s\n", pages, kPages, pages == kPages ? "yes" : "NO");
    return pages == kPages ? 0 : 1;
}
