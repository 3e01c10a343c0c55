// Output: PDF through QPdfWriter and QPrinter, page images, and the printer dialogs.
#include "ReportFixture.h"
#include "support/WidgetHelpers.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Creates the directory on each call, which does nothing when it already exists, so a caller can
// write to the returned path at once.
QString outputPath(const QString &name)
{
    QDir().mkpath(DUZAZOR_TEST_OUTPUT_DIR);
    return QDir(DUZAZOR_TEST_OUTPUT_DIR).filePath(name);
}

// True when every pixel of the strip `mm` millimetres wide along the paper's edges is white.
bool edgesAreWhite(const QImage &image, qreal mm)
{
    // The strip is scaled from portrait A4, 210 by 297 mm, so the image must show a whole page of
    // that shape. At 100 dpi a page is 827 pixels wide and 9 mm become 827 * 9 / 210 = 35.4,
    // rounded to 35.
    const int dx = qRound(image.width() * mm / 210.0);
    const int dy = qRound(image.height() * mm / 297.0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool edge = x < dx || x >= image.width() - dx || y < dy
                || y >= image.height() - dy;
            // Grey levels from 250 up still count as white, which leaves room for faint smoothing.
            // A blank page passes as well, so the tests also ask for a minimum of dark pixels.
            if (edge && qGray(image.pixel(x, y)) < 250)
                return false;
        }
    }
    return true;
}

int darkPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return n;
}

// The gift statistics design: a long client name is wrapped every 32 bytes, higher up and in a
// smaller font; every third client here has a name of 21 characters (42 bytes).
void fillWithLongNames(ListReport &r, int rows)
{
    r.data.clear();
    for (int i = 1; i <= rows; ++i) {
        // `i % 10` keeps the inserted number to one digit, so the long names all have the same
        // length and wrap alike.
        const QString name = i % 3 == 0
            ? QString("上海市浦东新区张江高科技园区晴川贸易%1号").arg(i % 10)
            : QString("北京晴川商贸有限公司%1").arg(i);
        r.data.appendRow({QString("C%1").arg(i, 4, 10, QChar('0')), name,
                          QString::number(i * 1234.5, 'f', 2), "有效"});
    }
    r.nameText->setWrapBytes(32);
    r.detail->setHeight(8);
    r.detail->items().front()->setHeight(8);
    // Runs for each detail row and reads the name of the current record. The one text item serves
    // all rows, so both cases set top, height and font size; a value set only for wide names would
    // stay in force for the rows after them. The handler keeps a reference to `r`, which must
    // outlive the printing.
    r.detail->beforePrint = [&r](Band &, bool &) {
        const bool wide = r.data.fieldText("NAME").size() * 2 > 32;
        r.nameText->setTop(wide ? 0.3 : 1.5);
        r.nameText->setHeight(wide ? 7.5 : 5);
        r.nameText->setFontSize(wide ? 8 : 10);
    };
}

} // namespace

TEST(ReportOutput, PdfPagesRenderedWithPdftoppmShowEverythingInsideTheMargins)
{
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";

    ListReport r(0);
    fillWithLongNames(r, 45);
    r.report.setFillPage(true);
    // The limit is set again at the start of each page. 45 rows at 28 a page give 28 + 17, hence
    // the two pages expected below.
    r.report.onStartPage = [](Report &rep) { rep.setLinesPerPage(28); };
    r.totalLabel->setCaption("1,276,973.00");
    ASSERT_EQ(r.report.prepare(), 2);

    const QString pdf = outputPath("report_list.pdf");
    // Output of an earlier run is removed first, otherwise an old file could satisfy the checks.
    // The same goes for the images, including a third one whose absence is checked at the end.
    QFile::remove(pdf);
    ASSERT_TRUE(r.report.exportPdf(pdf));
    ASSERT_GT(QFileInfo(pdf).size(), 1000);

    const QString prefix = outputPath("report_list");
    for (int i = 1; i <= 3; ++i)
        QFile::remove(QString("%1-%2.png").arg(prefix).arg(i));
    QProcess process;
    process.start(pdftoppm, {"-png", "-r", "100", pdf, prefix});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    for (int i = 1; i <= 2; ++i) {
        const QImage page(QString("%1-%2.png").arg(prefix).arg(i));
        ASSERT_FALSE(page.isNull()) << i;
        // A4 at 100 dpi.
        EXPECT_NEAR(page.width(), 827, 2);
        EXPECT_NEAR(page.height(), 1169, 2);
        EXPECT_TRUE(edgesAreWhite(page, 9)) << "page " << i << " draws into the margin";
        EXPECT_GT(darkPixels(page), 20000) << i;
    }
    EXPECT_FALSE(QFileInfo::exists(prefix + "-3.png"));
}

TEST(ReportOutput, PageImageMatchesThePaperAndKeepsTheMargins)
{
    ListReport r(10);
    // At 72 dpi the paper measures 210 / 25.4 * 72 = 595.3 by 297 / 25.4 * 72 = 841.9 pixels,
    // rounded to 595 by 842. Page indexes start at 0 here, and an index past the last page gives a
    // null image.
    const QImage image = r.report.pageImage(0, 72);
    EXPECT_EQ(image.size(), QSize(595, 842));
    EXPECT_TRUE(edgesAreWhite(image, 9));
    EXPECT_GT(darkPixels(image), 3000);
    r.report.pageImage(0, 96).save(outputPath("report_page_96dpi.png"));
    EXPECT_TRUE(r.report.pageImage(5).isNull());
}

TEST(ReportOutput, PrinterInPdfModePrintsAPageRange)
{
    QTemporaryDir dir;
    ListReport r(100);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("two.pdf"));
    // The range counts from 1 and includes both ends: 2 to 3 prints two of the three pages that
    // 100 rows fill.
    ASSERT_TRUE(r.report.printTo(printer, 2, 3));
    QFile f(dir.filePath("two.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The character after "/Page" is part of each pattern, so that the "/Type /Pages" node of the
    // page tree is not counted as a page.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "),
              2);
    EXPECT_FALSE(r.report.printTo(printer, 4, 5)); // beyond the last page
}

TEST(ReportOutput, CancelledPrintDialogPrintsNothing)
{
    ListReport r(5);
    bool shown = false;
    // Must be set up before print(), which blocks in the dialog until this callback rejects it.
    // `shown` tells a cancelled dialog from a print() that returned false without opening one.
    testhelpers::whenModalShown([&](QDialog *dlg) {
        shown = true;
        dlg->reject();
    });
    EXPECT_FALSE(r.report.print());
    EXPECT_TRUE(shown);
}

TEST(ReportOutput, PrinterSetupTakesOverTheOrientation)
{
    ListReport r(100);
    ASSERT_EQ(r.report.prepare(), 3);
    if (r.report.printer()->outputFormat() != QPrinter::NativeFormat) {
        // No printer on this machine: the set-up dialog has nothing to set up.
        EXPECT_FALSE(r.report.printerSetup());
        EXPECT_EQ(r.report.orientation(), QPageLayout::Portrait);
        EXPECT_EQ(r.report.pages().size(), 3);
        return;
    }
    testhelpers::whenModalShown([](QDialog *dlg) {
        bool turned = false;
        // The landscape button is found by its object name, which does not change with the
        // language of the dialog.
        for (QRadioButton *b : dlg->findChildren<QRadioButton *>()) {
            if (b->objectName().contains("landscape", Qt::CaseInsensitive)) {
                b->setChecked(true);
                turned = true;
            }
        }
        EXPECT_TRUE(turned);
        dlg->accept();
    });
    ASSERT_TRUE(r.report.printerSetup());
    EXPECT_EQ(r.report.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(r.report.pages().size(), 5); // laid out again on the turned paper
    EXPECT_EQ(r.report.pages()[0].paperSize(), QSizeF(297, 210));

    // Cancelling must leave the orientation accepted a moment ago, not go back to portrait.
    testhelpers::whenModalShown([](QDialog *dlg) { dlg->reject(); });
    EXPECT_FALSE(r.report.printerSetup());
    EXPECT_EQ(r.report.orientation(), QPageLayout::Landscape);
}
