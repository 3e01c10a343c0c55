/*
 * Builds reports from small templates over in-memory data and checks the pages cell by cell. A
 * template is written to a stream, loaded into the runtime, combined with the data set into pages,
 * and each page is decoded again into a template whose texts can be compared. The paging tests
 * first measure the line heights and then choose a page height that holds a known number of detail
 * lines. Later tests go through the preview, the PDF output and the designer; they leave their
 * files in the test output directory and restore the printer hooks they replace.
 */
#include "Fun/OtherFunUnit.h"
#include "platform/data/DataSet.h"
#include "platform/os/PrinterDevMode.h"
#include "report/designer/KeslonFormUnit.h"
#include "report/preview/PreviewPdf.h"
#include "report/runtime/ReportRunTime.h"
#include "report/template/TemplateStream.h"
#include "report/template/ReportControl.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QPushButton>
#include <QToolButton>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Makes the directory when it is missing. Files stay there between runs, so a test that depends on
// a file being new or absent removes it first.
QString outputPath(const QString &name)
{
    QDir().mkpath(DUZAZOR_TEST_OUTPUT_DIR);
    return QDir(DUZAZOR_TEST_OUTPUT_DIR).filePath(name);
}

// A template given line by line: each line a list of cell texts.
QByteArray templateOf(const QList<QStringList> &lines, int pageHeight = 1037,
                      const QList<QStringList> &formats = {})
{
    TReportTemplate tpl;
    tpl.PageHeight = pageHeight;
    for (int l = 0; l < lines.size(); ++l) {
        TReportLine *line = tpl.AppendLine();
        for (int c = 0; c < lines[l].size(); ++c) {
            TReportCell *cell = line->AppendCell();
            cell->SetWidth(150);
            cell->Text = lines[l][c];
            // The formats may be shorter than the lines, in lines or in cells; cells beyond them
            // keep the default format.
            if (l < formats.size() && c < formats[l].size())
                cell->DisplayFormat = formats[l][c];
        }
    }
    tpl.Layout(true);
    return templatestream::Write(tpl);
}

// Detail rows: QTY 1..n, PRICE 0.5 each, NAME 品名i.
struct Lines
{
    TMemoryDataSet ds;
    explicit Lines(int rows)
    {
        ds.AddField("NAME", ftString, 20);
        ds.AddField("QTY", ftInteger);
        ds.AddField("PRICE", ftFloat);
        ds.CreateDataSet();
        for (int i = 1; i <= rows; ++i)
            ds.AppendRecord({QString("品名%1").arg(i), i, 0.5});
        // Appending moves through the records, so the data set is put back on the first one.
        ds.First();
    }
};

// The last two flags say where a field may be used: the first of them allows the {label} form for
// master values, the second the [label] form for detail values. All three fields work in detail
// lines, so [品名] becomes #D.NAME.
TPrintFieldsArray detailFields()
{
    return {{"NAME", "品名", "D", false, true}, {"QTY", "数量", "D", false, true},
            {"PRICE", "单价", "D", true, true}};
}

// The runtime over a template whose page holds exactly `perPage` detail lines with the page
// footer below them (the heights are measured on a first load).
struct Paged
{
    TReportRunTime rt;
    Lines lines;
    QList<QStringList> layout;
    Paged(int records, int perPage, QList<QStringList> shape, int extraRoom = 0)
        : lines(records), layout(std::move(shape))
    {
        rt.PrintFields = detailFields();
        rt.DefaultDataSet = &lines.ds;
        // This first load uses the default page height and serves to translate the cells and
        // measure the lines.
        EXPECT_TRUE(rt.LoadTemplateFromStream(templateOf(layout)));
        const TReportTemplate &t = rt.Template();
        int header = 0, detail = 0, pageFooter = 0;
        int l = 0;
        // The header runs up to the first line with a detail reference in one of its first two
        // cells. The shape therefore needs such a line, and each line above it needs at least two
        // cells.
        for (; !t.Line(l)->Cell(0)->Text.startsWith('#') && !t.Line(l)->Cell(1)->Text.startsWith('#'); ++l)
            header += t.Line(l)->Height();
        detail = t.Line(l)->Height();
        for (++l; l < t.LineCount(); ++l) {
            bool totals = false;
            // A line with a `SUM( cell is a grand total, printed on the last page alone, so it is
            // left out of the height every page needs. `SUMPAGE( does not match this prefix and
            // counts as page footer.
            for (int c = 0; c < t.Line(l)->CellCount(); ++c)
                totals = totals || t.Line(l)->Cell(c)->Text.startsWith("`SUM(");
            if (!totals)
                pageFooter += t.Line(l)->Height();
        }
        // With one header line, four detail lines and one page-sum line this is exactly full: a
        // grand total fits only where a detail line gives way or extraRoom, in pixels, makes space
        // for it.
        const int height = t.MarginPx[1] + header + perPage * detail + pageFooter + t.MarginPx[3] + extraRoom;
        EXPECT_TRUE(rt.LoadTemplateFromStream(templateOf(layout, height)));
    }
};

// A decoded page together with the number of header lines above its details. FooterStart is the
// index of the first line below the details, so with one header line and four details it is 5, and
// 5 - 1 gives the four back. Empty filler lines count as details.
struct Page
{
    TReportTemplate t;
    int headerLines;
    int details() const { return t.FooterStart - headerLines; }
    QString text(int line, int cell) const { return t.Line(line)->Cell(cell)->Text; }
    QString footer(int offset, int cell) const { return text(t.FooterStart + offset, cell); }
};

// The caller supplies the header line count, since it is used as given and not worked out from the
// page.
Page pageOf(const TReportRunTime &rt, int index, int headerLines)
{
    Page p{{}, headerLines};
    EXPECT_TRUE(TReportRunTime::LoadPage(rt.Pages().at(index), p.t));
    return p;
}

// A title, a detail line, a page-sum line and a grand-total line. Column numbers in the sums start
// at 1, so 2 is the quantity and 1 the row number.
const QList<QStringList> kSumShape = {
    {"标题", "<单位名称>"},
    {"<序号>", "[数量]", "[品名]"},
    {"本页", "`SUMPAGE(2)", "<PAGENUM/>"},
    {"合计", "`SUM(2)", "`SUM(1+2)"},
};

} // namespace

// Ten quantities of 1 to 10 split into 1..4, 5..8 and 9..10, which gives the page sums 10, 26 and
// 19 and the total 55.
TEST(ReportRunTime, TenRecordsAtFourPerPageGivePagesOfFourFourTwoWithPageSumsAndTheTotalLast)
{
    testhelpers::MessageResponder boxes;
    Paged p(10, 4, kSumShape);
    p.rt.SetVarValue("单位名称", "华东商行");
    ASSERT_EQ(p.rt.BuildPages(), 3);
    EXPECT_EQ(p.rt.DetailLineIndex(), 1);
    const int expectedDetails[] = {4, 4, 2};
    const char *pageSums[] = {"10", "26", "19"};
    // Runs on across the pages, because row numbers do not start again on a new page.
    int row = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Page page = pageOf(p.rt, i, 1);
        EXPECT_EQ(page.text(0, 1), "华东商行");
        ASSERT_EQ(page.details(), expectedDetails[i]);
        for (int d = 0; d < page.details(); ++d) {
            ++row;
            EXPECT_EQ(page.text(1 + d, 0), QString::number(row));
            EXPECT_EQ(page.text(1 + d, 1), QString::number(row));
            EXPECT_EQ(page.text(1 + d, 2), QString("品名%1").arg(row));
        }
        EXPECT_EQ(page.footer(0, 1), pageSums[i]);
        // The page total is known although page 1 was filled first: each page shows its own number
        // out of 3.
        EXPECT_EQ(page.footer(0, 2), QString("第 %1/3 页").arg(i + 1));
        // The grand-total line only on the last page; formats are written empty.
        EXPECT_EQ(page.t.LineCount(), page.t.FooterStart + (i == 2 ? 2 : 1));
        for (int l = 0; l < page.t.LineCount(); ++l)
            for (int c = 0; c < page.t.Line(l)->CellCount(); ++c)
                EXPECT_TRUE(page.t.Line(l)->Cell(c)->DisplayFormat.isEmpty());
    }
    const Page last = pageOf(p.rt, 2, 1);
    EXPECT_EQ(last.footer(1, 1), "55");
    // Column 1 holds the row numbers, which take no part in sums.
    EXPECT_EQ(last.footer(1, 2), "55");
    EXPECT_EQ(boxes.count(), 0);
    // The data set's controls are on again.
    EXPECT_FALSE(p.lines.ds.ControlsDisabled());
}

// Pins down how the last page's extra total line changes the split, with and without filler lines.
TEST(ReportRunTime, PagingCases)
{
    struct Case
    {
        const char *name;
        // extraRoom is in pixels; the 40 in the second case let the total line stand below four
        // details, so nothing is moved.
        int records, perPage, extraRoom;
        bool addSpace;
        // For 2 records at 10 per page the total line takes the room of one detail, leaving 9: two
        // records and seven empty lines. For 6 records at 4 per page the second page has room for
        // 3, which is two records and one empty line.
        std::vector<int> details; // per page, empty lines included
    };
    const Case cases[] = {
        // The last page's totals do not fit below its fourth line: that line moves on.
        {"totals pushed to a page of their own", 8, 4, 0, false, {4, 3, 1}},
        {"exactly one page", 4, 4, 40, false, {4}},
        {"empty lines fill the last page", 2, 10, 0, true, {9}},
        {"empty lines after a full page", 6, 4, 0, true, {4, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testhelpers::MessageResponder boxes;
        // Last-page footer: the page-sum line and a total line of one detail line's height.
        Paged p(c.records, c.perPage, kSumShape, c.extraRoom);
        // Filler lines are added while the pages are built, so the switch is set before
        // BuildPages.
        p.rt.AddSpace = c.addSpace;
        ASSERT_EQ(p.rt.BuildPages(), int(c.details.size()));
        for (size_t i = 0; i < c.details.size(); ++i)
            EXPECT_EQ(pageOf(p.rt, int(i), 1).details(), c.details[i]) << "page " << i + 1;
        EXPECT_EQ(boxes.count(), 0);
    }
}

// Eleven detail lines would fit without the total; with it ten are left, two of them records and
// eight empty.
TEST(ReportRunTime, EmptyLinesFillExactlyTheRoomLeft)
{
    testhelpers::MessageResponder boxes;
    // Room for 10 detail lines with the last-page footer (whose total line is a detail's height).
    Paged p(2, 11, kSumShape);
    p.rt.AddSpace = true;
    ASSERT_EQ(p.rt.BuildPages(), 1);
    const Page page = pageOf(p.rt, 0, 1);
    ASSERT_EQ(page.details(), 10);
    EXPECT_EQ(page.text(2, 2), "品名2");
    for (int d = 2; d < 10; ++d) {
        EXPECT_TRUE(page.text(1 + d, 0).isEmpty());
        EXPECT_TRUE(page.text(1 + d, 2).isEmpty());
    }
    // 1 + 2: the empty lines add nothing to the total.
    EXPECT_EQ(page.footer(1, 1), "3");
}

// The three marks give the page alone, the page out of the total, and the total before the page.
// The lower-case mark shows that case does not matter.
TEST(ReportRunTime, PageNumbersOnPageTwoOfFive)
{
    testhelpers::MessageResponder boxes;
    Paged p(5, 1, {{"<序号>", "[品名]", "x"}, {"<PAGENUM>", "<pagenum/>", "<PAGENUM->"}});
    ASSERT_EQ(p.rt.BuildPages(), 5);
    const Page page = pageOf(p.rt, 1, 0);
    EXPECT_EQ(page.footer(0, 0), "第 2 页");
    EXPECT_EQ(page.footer(0, 1), "第 2/5 页");
    EXPECT_EQ(page.footer(0, 2), "第 5-2 页");
}

// An empty data set and a page too low for even one detail line end the same way: no pages and the
// same single message.
TEST(ReportRunTime, NoRecordsOrNoRoomStopTheBuild)
{
    for (auto [records, perPage] : {std::pair{0, 4}, std::pair{3, 0}}) {
        testhelpers::MessageResponder boxes;
        Paged p(records, perPage, kSumShape);
        EXPECT_EQ(p.rt.BuildPages(), 0);
        EXPECT_TRUE(p.rt.Pages().isEmpty());
        EXPECT_EQ(boxes.texts(), QStringList{"没有数据记录"});
    }
    // A template without detail references is one page whatever the data.
    testhelpers::MessageResponder boxes;
    Paged p(30, 2, {{"标题", "[品名]"}});
    // Loaded directly, because Paged measures around a detail line and this template has none. The
    // 30 records are still the default data set, yet they produce no further pages.
    ASSERT_TRUE(p.rt.LoadTemplateFromStream(templateOf({{"标题"}, {"<DATE>"}})));
    ASSERT_EQ(p.rt.BuildPages(), 1);
    EXPECT_EQ(pageOf(p.rt, 0, 0).text(1, 0), QDate::currentDate().toString("yyyy-MM-dd"));
}

// Sums take their columns from the text between the brackets, with plus and minus, and are then
// written by the cell's format. Wrong expressions are reported and still leave a page behind.
TEST(ReportRunTime, SumExpressionsAndFormats)
{
    // Totals 10, 5 and 3 in columns 1 to 3.
    struct Row { double a, b, c; };
    TMemoryDataSet ds;
    ds.AddField("A", ftFloat);
    ds.AddField("B", ftFloat);
    ds.AddField("C", ftFloat);
    ds.CreateDataSet();
    for (const Row &r : {Row{4, 2, 1}, Row{6, 3, 2}})
        ds.AppendRecord({r.a, r.b, r.c});
    // The first three cases are the same 10 + 5 - 3 = 12 under three formats. A zero result is
    // written as a bare 0 even with the format 0.00. Column 0 is reported and skipped, so 0+1
    // still gives 10; a missing bracket leaves the cell empty; a letter in place of a column gives
    // 0 with a message; and a column the line does not have gives 0 without one.
    struct Case
    {
        QString text, format, expected;
        QStringList messages;
    };
    const Case cases[] = {
        {"`SUM(1+2-3)", "0.00", "12.00", {}},
        {"`SUM(1+2-3)", "", "12", {}},
        {"`SUM(1+2-3)", "大写金额", MoneyToChinese("12.00"), {}},
        {"`SUM(1-1)", "0.00", "0", {}},
        {"`SUMPAGE(3)", "0.0", "3.0", {}},
        {"`SUM(0+1)", "", "10", {"模板中`SumAll()括号内参数不应为零"}},
        {"`SUMPAGE(2", "", "", {"统计时发生错误，请检查`Sumpage()设置是否正确"}},
        {"`SUM(1+x)", "", "0", {"统计时发生错误，请检查`SumAll()设置是否正确"}},
        {"`SUM(9)", "", "0", {}},
    };
    {
        // Detail amounts in Chinese capitals, and numbers by their format.
        TReportRunTime rt;
        rt.DefaultDataSet = &ds;
        ASSERT_TRUE(rt.LoadTemplateFromStream(
            templateOf({{"#D.A", "#D.B"}}, 1037, {{"大写金额", "0.0"}})));
        ASSERT_EQ(rt.BuildPages(), 1);
        EXPECT_EQ(pageOf(rt, 0, 0).text(0, 0), MoneyToChinese("4.00"));
        EXPECT_EQ(pageOf(rt, 0, 0).text(1, 1), "3.0");
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        testhelpers::MessageResponder boxes;
        TReportRunTime rt;
        rt.DefaultDataSet = &ds;
        ASSERT_TRUE(rt.LoadTemplateFromStream(
            templateOf({{"#D.A", "#D.B", "#D.C"}, {c.text}}, 1037, {{}, {c.format}})));
        ASSERT_EQ(rt.BuildPages(), 1);
        EXPECT_EQ(pageOf(rt, 0, 0).footer(0, 0), c.expected);
        // The whole list is compared, so a faulty expression must be reported once and not again
        // for every record.
        EXPECT_EQ(boxes.texts(), c.messages);
    }
}

// Goes from the translation of single cell texts to variables, then to data set bindings, and ends
// with a build that uses what was bound.
TEST(ReportRunTime, TranslationBindingsAndVariables)
{
    TReportRunTime rt;
    rt.PrintFields = {{"PRICE", "单价", "K", true, false}, {"QTY", "数量", "D", false, true}};
    // PRICE is allowed as a master field and QTY as a detail field, so the bracket of the other
    // kind leaves the text as it was. Blanks around the brackets and inside them are dropped, and
    // a text that does not begin with its bracket is not translated.
    const struct { const char *in, *out; } texts[] = {
        {"{单价}", "@K.PRICE"}, {" { 单价 } ", "@K.PRICE"}, {"{数量}", "{数量}"},
        {"[数量]", "#D.QTY"}, {"[单价]", "[单价]"}, {"<单位名称>", "`单位名称"},
        {"}{单价}", "}{单价}"}, {"金额", "金额"},
    };
    for (const auto &t : texts)
        EXPECT_EQ(rt.TranslateCellText(t.in), t.out) << t.in;

    // Setting a name again replaces its value, so one variable remains.
    rt.SetVarValue("单位名称", "甲");
    rt.SetVarValue("单位名称", "乙");
    ASSERT_EQ(rt.Variables().size(), 1);
    EXPECT_EQ(rt.EvaluateVariable("`单位名称"), "乙");
    EXPECT_TRUE(rt.EvaluateVariable("`没有").isEmpty());

    Lines master(3);
    master.ds.SetRecNo(2);
    // A binding finds a data set by the name it was offered under; OtherForm.Query was not offered
    // and is refused below.
    rt.OfferDataSet("BillForm.Query", &master.ds);
    EXPECT_TRUE(rt.ExecuteBinding("SetDataSet(M,BillForm.Query);"));
    EXPECT_FALSE(rt.ExecuteBinding("SetDataSet(X,OtherForm.Query);"));
    EXPECT_FALSE(rt.ExecuteBinding("SetDataSet(X BillForm.Query)"));
    // The arguments are taken as written: a blank before the name names no data set.
    EXPECT_FALSE(rt.ExecuteBinding("SetDataSet(X, BillForm.Query)"));
    // The command name is matched without regard to case, and the value needs no quotes.
    EXPECT_TRUE(rt.ExecuteBinding("setvarvalue(制表,张三)"));
    EXPECT_EQ(rt.VarValue("制表"), "张三");
    // The refused bindings have left nothing behind.
    ASSERT_EQ(rt.Bindings().size(), 1);
    EXPECT_EQ(rt.Bindings().front().Alias, "M");

    // Master values of the bound data set's current record; a field it lacks ends the build.
    testhelpers::MessageResponder boxes;
    ASSERT_TRUE(rt.LoadTemplateFromStream(
        templateOf({{"@M.NAME", "@M.QTY", "@M.PRICE", "@NONE.NAME"}}, 1037,
                   {{"", "", "大写金额"}})));
    ASSERT_EQ(rt.BuildPages(), 1);
    const Page page = pageOf(rt, 0, 0);
    EXPECT_EQ(page.text(0, 0), "品名2");
    EXPECT_EQ(page.text(0, 1), "2");
    EXPECT_EQ(page.text(0, 2), MoneyToChinese("0.50"));
    EXPECT_TRUE(page.text(0, 3).isEmpty()); // no such alias and no default data set
    // The alias M is still bound after another template is loaded, so it is the missing field that
    // makes the build fail.
    ASSERT_TRUE(rt.LoadTemplateFromStream(templateOf({{"@M.MISSING"}})));
    EXPECT_EQ(rt.PrintToPdf(outputPath("never.pdf")), false);
    EXPECT_EQ(boxes.texts(), QStringList{"形成报表时发生错误，请检查各项参数与模板设置等是否正确"});
}

// A failed load must keep the template loaded before it, whether the stream is wrong from the
// start, ends too early, or the file does not exist.
TEST(ReportRunTime, WrongStreamsAndFilesAreRefusedWithTheirMessages)
{
    testhelpers::MessageResponder boxes;
    TReportRunTime rt;
    ASSERT_TRUE(rt.LoadTemplateFromStream(templateOf({{"保留"}})));
    EXPECT_FALSE(rt.LoadTemplateFromStream(QByteArray("not a template")));
    QByteArray cut = templateOf({{"a", "b"}});
    // The beginning stays valid, so reading gets under way and then runs out of data.
    cut.chop(30);
    EXPECT_FALSE(rt.LoadTemplateFromStream(cut));
    EXPECT_FALSE(rt.SetReportFile(outputPath("no_such_template")));
    EXPECT_EQ(boxes.texts(), (QStringList{"格式不正确...", "格式不正确...", "打开报表错误"}));
    EXPECT_EQ(rt.Template().Line(0)->Cell(0)->Text, "保留");
}

// Paper needs a system printer; the preview and the print dialog also work on the program's
// own PDF output, which stands in where the system has no printer (the usual Linux desktop).
TEST(ReportRunTime, WithoutAPrinterThePreviewPrintsToPdfAndPaperIsRefused)
{
    auto saved = TReportRunTime::PrinterInstalled();
    auto savedPdf = printing::PdfOutputAvailable();
    TReportRunTime::PrinterInstalled() = [] { return false; };
    testhelpers::MessageResponder boxes;
    {
        Paged p(10, 4, kSumShape);
        p.rt.SetVarValue("单位名称", "华东商行");
        p.rt.ReportTitle = "三页报表";
        p.rt.OfferDataSet("F.Q", &p.lines.ds);
        p.rt.SetSetData({"SetDataSet(D,F.Q);"});
        // Printing on paper is refused before anything is left bound, although SetSetData has a
        // valid binding ready.
        EXPECT_FALSE(p.rt.PrintReport(true));
        EXPECT_EQ(boxes.texts(), QStringList{"未安装打印机"});
        EXPECT_TRUE(p.rt.Bindings().isEmpty());

        const QString pdf = outputPath("preview_without_printer.pdf");
        TPdfDialogSeen seen;
        int pages = 0;
        // Sets up the answers to the preview and its print dialog in advance. They write to seen
        // and pages while PreviewReport runs, so both have to live until it returns.
        PrintPreviewToPdf(pdf, seen, &pages);
        EXPECT_TRUE(p.rt.PreviewReport(true));
        EXPECT_EQ(pages, 3);
        ASSERT_TRUE(seen.shown);
        // The dialog is on the PDF output, preset to a file named by the report's title.
        EXPECT_TRUE(seen.presetFile.endsWith("三页报表.pdf")) << seen.presetFile.toStdString();
        const QString text = PdfText(pdf);
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        EXPECT_TRUE(text.contains("华东商行"));
        // The title line is repeated at the top of each of the three pages, so the name occurs
        // three times.
        EXPECT_EQ(text.count("华东商行"), 3) << text.toStdString();
        EXPECT_TRUE(text.contains("第 3/3 页")) << text.toStdString();
        EXPECT_TRUE(text.contains("品名10")) << text.toStdString();
        // The one message is still the refusal of PrintReport; the preview has added none.
        EXPECT_EQ(boxes.count(), 1) << boxes.texts().join('|').toStdString();
    }
    {
        // Without even the PDF output there is nothing to show pages on.
        boxes.clear();
        printing::PdfOutputAvailable() = [] { return false; };
        Paged p(3, 4, kSumShape);
        EXPECT_FALSE(p.rt.PreviewReport(true));
        EXPECT_FALSE(p.rt.PrintReport(false));
        EXPECT_EQ(boxes.texts(), (QStringList{"未安装打印机", "未安装打印机"}));
        EXPECT_THROW(printing::LockPrinterDevMode(), printing::EPrinterError);
    }
    printing::PdfOutputAvailable() = savedPdf;
    TReportRunTime::PrinterInstalled() = saved;
}

// Turns the PDF into images with an outside tool and checks their size and ink, so the result does
// not depend on the program's own drawing code reading itself back.
TEST(ReportRunTime, PdfOfTheReportRendersEveryPage)
{
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    testhelpers::MessageResponder boxes;
    Paged p(10, 4, kSumShape);
    p.rt.SetVarValue("单位名称", "华东商行");
    const QString pdf = outputPath("report_runtime.pdf");
    // A PDF from an earlier run would otherwise satisfy the checks below even if nothing had been
    // written.
    QFile::remove(pdf);
    ASSERT_TRUE(p.rt.PrintToPdf(pdf));
    ASSERT_GT(QFileInfo(pdf).size(), 1000);
    const QString prefix = outputPath("report_runtime");
    QProcess process;
    // At 60 dots per inch 210 mm become 210 / 25.4 x 60 = 496 pixels and 78.2 mm become 185. The
    // tool numbers the images from 1, as prefix-1.png and so on.
    process.start(pdftoppm, {"-png", "-r", "60", pdf, prefix});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0);
    for (int i = 1; i <= 3; ++i) {
        const QImage page(QString("%1-%2.png").arg(prefix).arg(i));
        ASSERT_FALSE(page.isNull()) << i;
        // The paper is the template's page: 758 x 273 pixels, 210 x 78.2 mm, at 60 dpi.
        EXPECT_NEAR(page.width(), 496, 3);
        EXPECT_NEAR(page.height(), 185, 3);
        // Ink in the upper left (title and first lines), none at the bottom right corner.
        int dark = 0;
        // Counts dark pixels in the upper left quarter; a blank page would give none.
        for (int y = 0; y < page.height() / 2; ++y)
            for (int x = 0; x < page.width() / 2; ++x)
                dark += qGray(page.pixel(x, y)) < 128;
        EXPECT_GT(dark, 200) << i;
        for (int y = page.height() - 20; y < page.height(); ++y)
            for (int x = page.width() - 20; x < page.width(); ++x)
                ASSERT_GT(qGray(page.pixel(x, y)), 200) << i;
    }
    // Three pages of data must not be followed by an extra sheet.
    EXPECT_FALSE(QFileInfo::exists(QString("%1-4.png").arg(prefix)));
}

using testhelpers::MessageResponder;

// The designer opens modally on the runtime's template file; a file it cannot read is said
// so and the designer opens on no document; without a file it opens on none.
TEST(ReportRunTime, DesignOpensTheDesignerOnTheTemplateFile)
{
    MessageResponder boxes;
    const QString path = outputPath("BX261227120001");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(templateOf({{"标题"}, {"#D.NAME"}}));
    file.close();
    const struct
    {
        QString file;
        TKeslonForm::Document document;
        QString caption;
        QStringList messages;
    } cases[] = {{path, TKeslonForm::Document::File, path, {}},
                 {outputPath("BX261227120002"), TKeslonForm::Document::None, "[无报表]",
                  {"打开报表错误"}},
                 {QString(), TKeslonForm::Document::None, "[无报表]", {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        boxes.clear();
        // The second case needs a path where no file exists.
        QFile::remove(outputPath("BX261227120002"));
        TReportRunTime rt;
        rt.SetReportFile(c.file);
        // SetReportFile has already reported the missing file. Clearing that message leaves the
        // ones Design brings up by itself.
        boxes.clear();
        bool seen = false;
        testhelpers::whenModalShown([&](QDialog *d) {
            auto *designer = qobject_cast<TKeslonForm *>(d);
            ASSERT_NE(designer, nullptr);
            seen = true;
            EXPECT_EQ(designer->DocumentKind(), c.document);
            EXPECT_EQ(designer->windowTitle(), c.caption);
            if (c.document == TKeslonForm::Document::File) {
                EXPECT_EQ(designer->ReportControl1->Template().Line(0)->Cell(0)->Text, "标题");
            }
            d->reject();
        });
        // Returns after the handler above has rejected the designer, so seen can be checked right
        // away.
        rt.Design();
        EXPECT_TRUE(seen);
        EXPECT_EQ(boxes.texts(), c.messages);
    }
}

// The data set is named by a binding in SetSetData and not as the default, so the preview has to
// bind it for its own run and undo that afterwards.
TEST(ReportRunTime, TheDesignersPreviewReloadsItsFileBindsItselfAndCannotPrint)
{
    MessageResponder boxes;
    TReportRunTime empty;
    EXPECT_FALSE(empty.Preview());
    EXPECT_EQ(boxes.texts(), QStringList{"ReportFile或SetData属性未填列，不能预览"});
    boxes.clear();

    const QString path = outputPath("BX261227120000");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(templateOf({{"#D.NAME"}}));
    file.close();
    Lines lines(3);
    TReportRunTime rt;
    rt.OfferDataSet("Form.Lines", &lines.ds);
    rt.SetSetData({"SetDataSet(D,Form.Lines)"});
    ASSERT_TRUE(rt.SetReportFile(path));
    bool seen = false;
    testhelpers::whenModalShown([&](QDialog *d) {
        auto *preview = qobject_cast<TPreviewForm *>(d);
        ASSERT_NE(preview, nullptr);
        seen = true;
        // While the preview is open the data set's controls are off, and they are on again once it
        // has closed.
        EXPECT_TRUE(lines.ds.ControlsDisabled());
        EXPECT_FALSE(preview->Button_Print->isEnabled());
        EXPECT_FALSE(preview->Button_PrintSetup->isEnabled());
        EXPECT_EQ(preview->ReportControl1->Template().Line(2)->Cell(0)->Text, "品名3");
        d->reject();
    });
    EXPECT_TRUE(rt.Preview());
    EXPECT_TRUE(seen);
    EXPECT_FALSE(lines.ds.ControlsDisabled());
    EXPECT_TRUE(rt.Bindings().isEmpty());
    EXPECT_EQ(boxes.count(), 0);
}


// Neither the capital spelling nor an unformatted sum may pass through a fixed number of decimals.
TEST(ReportRunTime, CapitalAmountsSpellTheValuesTextAndUnformattedSumsAreItsPlainText)
{
    TMemoryDataSet ds;
    ds.AddField("PRICE", ftFloat);
    ds.CreateDataSet();
    ds.AppendRecord({0.125});
    ds.First();
    // If both texts were spelled alike, the check on the built page could not tell 0.125 from a
    // value cut to two decimals.
    ASSERT_NE(MoneyToChinese("0.125"), MoneyToChinese("0.12"));
    TReportRunTime rt;
    rt.OfferDataSet("BillForm.Query", &ds);
    ASSERT_TRUE(rt.ExecuteBinding("SetDataSet(M,BillForm.Query)"));
    ASSERT_TRUE(rt.LoadTemplateFromStream(templateOf({{"@M.PRICE"}}, 1037, {{"大写金额"}})));
    ASSERT_EQ(rt.BuildPages(), 1);
    EXPECT_EQ(pageOf(rt, 0, 0).text(0, 0), MoneyToChinese("0.125"));

    // A total without a format is written as the value's own text.
    TMemoryDataSet big;
    big.AddField("A", ftFloat);
    big.CreateDataSet();
    big.AppendRecord({1e20});
    TReportRunTime sums;
    sums.DefaultDataSet = &big;
    ASSERT_TRUE(sums.LoadTemplateFromStream(templateOf({{"#D.A"}, {"`SUM(1)"}})));
    ASSERT_EQ(sums.BuildPages(), 1);
    // The text keeps its exponent form; it is not written out as 21 digits.
    EXPECT_EQ(pageOf(sums, 0, 0).footer(0, 0), "1E20");
}

// The template's line keeps its fixed 300 pixels, while the built page drops the fixed height and
// takes the line's height from its text, which stays below 60.
TEST(ReportRunTime, APagesCellsTakeNoFixedHeightFromTheTemplate)
{
    TReportTemplate tpl;
    TReportCell *cell = tpl.AppendLine()->AppendCell();
    cell->SetWidth(150);
    cell->Text = "标题";
    cell->FixedHeight = 300;
    tpl.Layout(true);
    TReportRunTime rt;
    ASSERT_TRUE(rt.LoadTemplateFromStream(templatestream::Write(tpl)));
    ASSERT_EQ(rt.Template().Line(0)->Height(), 300);
    ASSERT_EQ(rt.BuildPages(), 1);
    const Page page = pageOf(rt, 0, 0);
    EXPECT_EQ(page.t.Line(0)->Cell(0)->FixedHeight, 0);
    EXPECT_LT(page.t.Line(0)->Height(), 60);
}
