// A 1,000-row template report built by the report runtime and written to PDF, against
// QTextDocument writing the same rows as a ruled table to PDF. Same run, best of a few; prints
// the times, the pages and the ratio.
#include "BenchSize.h"
#include "platform/data/DataSet.h"
#include "report/runtime/ReportRunTime.h"
#include "report/template/TemplateStream.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cstdio>

namespace {

int kRows = 1000; // 60 under --smoke
constexpr int kRuns = 3;

// The names after "#D." match the fields main adds to its data set, so a field renamed in one
// place must be renamed in the other.
QByteArray listTemplate()
{
    TReportTemplate tpl;
    const QList<QStringList> lines = {
        {"客户资料列表"},
        {"序号", "客户编号", "客户名称", "金额"},
        {"`序号", "#D.CODE", "#D.NAME", "#D.AMOUNT"},
        {"本页合计", "", "", "`SUMPAGE(4)"},
        {"总计", "", "", "`SUM(4)"},
        {"`PAGENUM/"},
    };
    const int widths[] = {60, 120, 300, 120};
    for (const QStringList &texts : lines) {
        TReportLine *line = tpl.AppendLine();
        for (int c = 0; c < texts.size(); ++c) {
            TReportCell *cell = line->AppendCell();
            // A line with a single cell takes the full width, 60 + 120 + 300 + 120 = 600; other
            // lines take their widths by column.
            cell->SetWidth(texts.size() == 1 ? 600 : widths[c]);
            cell->Text = texts[c];
            // Only the fourth column gets the number mask, its heading cell included; single-cell
            // lines never reach c == 3.
            cell->DisplayFormat = c == 3 ? QStringLiteral("#,##0.00") : QString();
        }
    }
    tpl.Layout(true);
    return templatestream::Write(tpl);
}

// Returns the shortest of kRuns timings in milliseconds; 2,500,000 ns counts as 2.5. Whatever the
// callable builds is part of the time.
double best(const std::function<void()> &run)
{
    double fastest = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e6);
    }
    return fastest;
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QGuiApplication is constructed, which picks the platform plugin; a value
    // already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Comes before the rows are built, as the data set, the HTML and the final page check all read
    // kRows.
    kRows = bench::sized(bench::takeSmoke(argc, argv), kRows, 60);
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    TMemoryDataSet ds;
    ds.AddField("CODE", ftString, 10);
    ds.AddField("NAME", ftString, 60);
    ds.AddField("AMOUNT", ftFloat);
    ds.CreateDataSet();
    for (int i = 1; i <= kRows; ++i)
        ds.AppendRecord({QString("C%1").arg(i, 5, 10, QChar('0')),
                         QString("北京晴川商贸有限公司第%1分公司").arg(i), i * 12.5});

    int pages = 0;
    // Each run builds, loads and prints the template anew, while the data set is filled once
    // outside the timing. pages keeps the count of the last run.
    const double runtime = best([&] {
        TReportRunTime rt;
        rt.DefaultDataSet = &ds;
        rt.LoadTemplateFromStream(listTemplate());
        rt.PrintToPdf(dir.filePath("runtime.pdf"));
        pages = int(rt.Pages().size());
    });

    const double document = best([&] {
        QString html = "<h3 align=center>客户资料列表</h3><table border=1 cellspacing=0 width=100%>"
                       "<tr><th>序号</th><th>客户编号</th><th>客户名称</th><th>金额</th></tr>";
        // The first arg(i) fills both %1 places, the row number and the company name; 12.5 * 3
        // prints as 37.50.
        for (int i = 1; i <= kRows; ++i)
            html += QString("<tr><td>%1</td><td>C%2</td><td>北京晴川商贸有限公司第%1分公司</td>"
                            "<td align=right>%3</td></tr>")
                        .arg(i).arg(i, 5, 10, QChar('0')).arg(QLocale::c().toString(i * 12.5, 'f', 2));
        html += "</table>";
        QTextDocument doc;
        doc.setHtml(html);
        QPdfWriter writer(dir.filePath("document.pdf"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        doc.print(&writer);
    });

    std::printf("rows %d, runtime pages %d\n", kRows, pages);
    std::printf("report runtime (two passes) to PDF   %10.1f ms\n", runtime);
    std::printf("QTextDocument ruled table to PDF    %10.1f ms\n", document);
    std::printf("ratio runtime / QTextDocument       %10.2f\n", runtime / document);
    // The rows need more than one page (about 33 a page), and the runtime wrote its PDF.
    const bool ok = pages > kRows / 40 && QFileInfo(dir.filePath("runtime.pdf")).size() > 0;
    // The division is whole: 1000 rows need more than 25 pages, 60 rows more than 1. The times
    // don't affect the exit code.
    std::printf("runtime paged and wrote the PDF: %s\n", ok ? "yes" : "NO");
    return ok ? 0 : 1;
}
