/*
 * Drives the preview window, the report control, the margin dialog, the page-progress form and the
 * shared printer device mode the way a user would, with clicks, mouse drags and modal dialogs.
 * Most tests start from a template built in memory and written to a stream, which a runtime loads
 * over an in-memory data set and turns into pages. Modal dialogs are answered by handlers that
 * have to be set up before the call that opens the dialog, because that call returns after the
 * dialog has closed. The printer hooks are process-wide, so the tests that replace them put the
 * saved ones back at the end.
 */
#include "platform/data/DataSet.h"
#include "platform/os/PrinterDevMode.h"
#include "report/designer/KeslonFormUnit.h"
#include "report/preview/MarginFormUnit.h"
#include "report/preview/PreviewFormUnit.h"
#include "report/runtime/REPmessformUnit.h"
#include "report/runtime/ReportRunTime.h"
#include "report/template/ReportControl.h"
#include "report/template/TemplateStream.h"
#include "support/MessageResponder.h"
#include "support/TempDataDir.h"
#include "support/WidgetHelpers.h"

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

using testhelpers::MessageResponder;

namespace {

// The page height leaves 30 pixels between the margins, enough for one detail line and not for
// two, so the page count equals the record count. The first cell shows field N of the page's
// record and the second the page number, which lets a test tell from the cells which page is on
// show.
QByteArray oneLinePerPage()
{
    TReportTemplate tpl;
    tpl.PageHeight = 77 + 58 + 30; // margins and one detail line
    TReportLine *line = tpl.AppendLine();
    for (const char *text : {"#D.N", "`PAGENUM/"}) {
        TReportCell *cell = line->AppendCell();
        cell->SetWidth(200);
        cell->Text = text;
    }
    // The lines are laid out before writing, so the stream carries computed sizes.
    tpl.Layout(true);
    return templatestream::Write(tpl);
}

// A runtime with its pages already built, one for each record, where record i has N = i. The
// runtime holds a plain pointer to the data set; as ds is declared before rt, it is destroyed
// after it.
struct Built
{
    TMemoryDataSet ds;
    TReportRunTime rt;
    explicit Built(int records)
    {
        ds.AddField("N", ftInteger);
        ds.CreateDataSet();
        for (int i = 1; i <= records; ++i)
            ds.AppendRecord({i});
        rt.DefaultDataSet = &ds;
        EXPECT_TRUE(rt.LoadTemplateFromStream(oneLinePerPage()));
        // One page per record is what the tests below count on, so a change to the template's
        // heights shows up here first.
        EXPECT_EQ(rt.BuildPages(), records);
    }
};

bool enabled(QToolButton *b)
{
    return b->isEnabled();
}

} // namespace

// Follows one window through paging, a change of its page list, zooming and fitting; each part
// starts from the state the part before left.
TEST(PreviewForm, PagingButtonsStatusAndZoomAcrossPages)
{
    MessageResponder boxes;
    Built five(5);
    TPreviewForm form(&five.rt);
    form.SetPages(&five.rt.Pages());
    form.ShowPage();
    testhelpers::showSized(&form, 800, 600);
    EXPECT_EQ(form.windowTitle(), "打印预览");
    EXPECT_EQ(form.StatusText(), "第1／5页");
    // On page 1 of 5 there is nothing to go back to, so the backward buttons are off and the
    // forward ones on.
    EXPECT_FALSE(enabled(form.Button_First));
    EXPECT_FALSE(enabled(form.Button_Prior));
    EXPECT_TRUE(enabled(form.Button_Next));
    EXPECT_TRUE(enabled(form.Button_Last));
    EXPECT_FALSE(enabled(form.Button_Abort));
    EXPECT_FALSE(form.TemplateEditShown());
    EXPECT_FALSE(form.ReportControl1->isEnabled());

    form.SetTemplateEditVisible(true);
    EXPECT_TRUE(form.TemplateEditShown());
    form.SetTemplateEditVisible(false);
    EXPECT_FALSE(form.TemplateEditShown());

    // The zoom is moved off its starting value before paging; otherwise a page change that reset
    // it would go unnoticed.
    form.Button_ZoomIn->click();
    const int zoom = form.Zoom();
    form.Button_Last->click();
    EXPECT_EQ(form.CurrentPage(), 5);
    EXPECT_EQ(form.StatusText(), "第5／5页");
    EXPECT_FALSE(enabled(form.Button_Next));
    EXPECT_FALSE(enabled(form.Button_Last));
    EXPECT_EQ(form.ReportControl1->Zoom(), zoom);
    EXPECT_EQ(form.ReportControl1->Template().Line(0)->Cell(1)->Text, "第 5/5 页");
    // One page back from 5 is page 4, whose single detail line shows N = 4.
    form.Button_Prior->click();
    EXPECT_EQ(form.ReportControl1->Template().Line(0)->Cell(0)->Text, "4");
    EXPECT_EQ(form.ReportControl1->Zoom(), zoom);

    // Pages rebuilt to fewer than the current page: the last one is shown.
    Built two(2);
    // The window still stands on page 4 when it gets a list of two pages, so ShowPage has to bring
    // the current page down to 2.
    form.SetPages(&two.rt.Pages());
    form.ShowPage();
    EXPECT_EQ(form.CurrentPage(), 2);
    EXPECT_EQ(form.StatusText(), "第2／2页");

    // The zoom stops at its floor and steps up by 10 points without a ceiling.
    for (int i = 0; i < 60; ++i)
        form.Button_ZoomOut->click();
    EXPECT_EQ(form.Zoom(), TPreviewForm::kMinZoom);
    for (int i = 0; i < 80; ++i)
        form.Button_ZoomIn->click();
    // 80 clicks of 10 points each, counted from the floor, add 800.
    EXPECT_EQ(form.Zoom(), TPreviewForm::kMinZoom + 800);
    EXPECT_EQ(form.ReportControl1->Zoom(), TPreviewForm::kMinZoom + 800);
    // Fit: the page height at 100 % fits, the width limits the zoom when the window is narrow.
    form.resize(500, 900);
    testhelpers::processEvents();
    form.Button_Fit->click();
    // At a width of 500 this is 330 / 758 = 43.5 %, cut to 43: the result is truncated, not
    // rounded.
    EXPECT_EQ(form.Zoom(), int(double(form.width() - 170) / 758 * 100));
    form.SetPageEditable(true);
    EXPECT_TRUE(form.ReportControl1->isEnabled());
    EXPECT_EQ(boxes.count(), 0);
}

// The control's size follows both the zoom and the loaded page: an empty control has the default
// page of 758 x 1037, and at 150 % the height of 1555.5 becomes 1556.
TEST(ReportControl, ZoomSizesLoadsAndRefusals)
{
    MessageResponder boxes;
    TReportControl control;
    EXPECT_EQ(control.size(), QSize(758, 1037));
    control.SetZoom(150);
    EXPECT_EQ(control.size(), QSize(1137, 1556));
    Built one(1);
    ASSERT_TRUE(control.LoadFromStream(one.rt.Pages().front()));
    EXPECT_EQ(control.size(), QSize(1137, 248)); // 165 x 1.5, rounded half up
    // A refused stream brings up a message and leaves the page loaded before in place, which the
    // line count below confirms.
    EXPECT_FALSE(control.LoadFromStream(QByteArray("xx")));
    EXPECT_EQ(boxes.texts(), QStringList{"格式不正确"});
    EXPECT_EQ(control.Template().LineCount(), 1);
    // At 100 % a template coordinate is also a pixel of the grabbed image, so the cell's bounds
    // can be used below without scaling.
    control.SetZoom(100);
    control.SetPrintLook(true);
    testhelpers::showSized(&control, control.width(), control.height());
    const QImage image = control.grab().toImage();
    // The cell border is drawn in black at the margin corner of the first cell.
    const TCellRect &b = control.Template().Line(0)->Cell(0)->Bounds;
    EXPECT_EQ(QColor(image.pixel(b.Left, b.Top + 5)).lightness(), 0);
}

// Margins are held in the order left, top, right, bottom, both in millimetres and in pixels. The
// dialog is tried on a template file first and then on a template in memory.
TEST(MarginForm, OkRewritesTheFileWithTheMarginsCancelLeavesIt)
{
    MessageResponder boxes;
    TempDataDir dir;
    const QString path = QDir(dir.path()).filePath("BX261227110000");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(oneLinePerPage());
    }
    // Reads the file afresh on every call, so the checks see what is on disk and not what a form
    // still holds.
    auto read = [&] {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        TReportTemplate t;
        EXPECT_EQ(templatestream::Read(f.readAll(), 0, t), templatestream::ReadError::None);
        return t.MarginMm;
    };
    {
        std::unique_ptr<TMarginForm> form(CreateMarginForm(nullptr, path));
        EXPECT_EQ(form->windowTitle(), "报表属性设置");
        EXPECT_EQ(form->LeftEdit->value(), 20);
        EXPECT_EQ(form->BottomEdit->value(), 15);
        form->LeftEdit->setValue(30);
        form->Button_Cancel->click();
        EXPECT_FALSE(form->Applied());
        EXPECT_EQ(read()[0], 20);
    }
    {
        std::unique_ptr<TMarginForm> form(CreateMarginForm(nullptr, path));
        form->LeftEdit->setValue(30);
        form->TopEdit->setValue(12);
        form->Button_OK->click();
        EXPECT_TRUE(form->Applied());
        EXPECT_EQ(form->result(), QDialog::Accepted);
    }
    // Left and top are the edited values; right and bottom come through the rewrite unchanged.
    EXPECT_EQ(read(), (std::array<int32_t, 4>{30, 12, 10, 15}));
    // A file that cannot be opened goes to the caller.
    EXPECT_ANY_THROW(std::unique_ptr<TMarginForm>(CreateMarginForm(nullptr, path + "x")));

    // A template read from a table row: the runtime's template in memory takes the margins.
    TReportTemplate memory;
    ASSERT_EQ(templatestream::Read(oneLinePerPage(), 0, memory), templatestream::ReadError::None);
    // With an empty path and a template pointer the dialog edits that template directly, and OK
    // brings its pixel margins up to date together with the millimetres.
    std::unique_ptr<TMarginForm> form(CreateMarginForm(nullptr, QString(), &memory));
    form->RightEdit->setValue(25);
    form->Button_OK->click();
    EXPECT_EQ(memory.MarginMm[2], 25);
    EXPECT_EQ(memory.MarginPx[2], 90); // 25 x 3.6095238
    EXPECT_EQ(boxes.count(), 0);
}

TEST(REPmessform, ShowsThePageBeingWritten)
{
    TREPmessform form;
    EXPECT_EQ(form.windowTitle(), "提示");
    form.SetPage(3);
    EXPECT_EQ(form.PageLabel()->text(), "第3页");
    EXPECT_FALSE(form.isModal());
}

// The template comes from a stream and has no file, so changed margins can go nowhere but into the
// runtime's own copy. The dialog is opened from page 3 to show that the rebuild also brings the
// preview back to a page that exists.
TEST(PreviewForm, PageSettingsOfATemplateFromATableRowApplyToThisRun)
{
    MessageResponder boxes;
    auto saved = TReportRunTime::PrinterInstalled();
    TReportRunTime::PrinterInstalled() = [] { return true; };
    TMemoryDataSet ds;
    ds.AddField("N", ftInteger);
    ds.CreateDataSet();
    for (int i = 1; i <= 3; ++i)
        ds.AppendRecord({i});
    TReportRunTime rt;
    rt.DefaultDataSet = &ds;
    ASSERT_TRUE(rt.LoadTemplateFromStream(oneLinePerPage()));
    // Set inside the handlers and checked at the end: expectations in a handler that never ran
    // would otherwise pass unnoticed.
    bool seenPreview = false, seenMargins = false;
    testhelpers::whenModalShown([&](QDialog *d) {
        auto *preview = qobject_cast<TPreviewForm *>(d);
        ASSERT_NE(preview, nullptr);
        seenPreview = true;
        preview->Button_Last->click();
        EXPECT_EQ(preview->CurrentPage(), 3);
        // The inner handler is set up before the click on the page setup button, since that click
        // does not return until the margin dialog is closed. The checks after the click therefore
        // see the rebuilt pages.
        testhelpers::whenModalShown([&](QDialog *m) {
            auto *margins = qobject_cast<TMarginForm *>(m);
            ASSERT_NE(margins, nullptr);
            seenMargins = true;
            EXPECT_EQ(margins->LeftEdit->value(), 20);
            margins->LeftEdit->setValue(30);
            margins->Button_OK->click();
        });
        preview->Button_PrintSetup->click();
        // The settings take the printer's page, where all three lines fit, and the new left
        // margin: 30 mm is 108 pixels.
        EXPECT_EQ(preview->CurrentPage(), 1);
        EXPECT_EQ(preview->PageCount(), 1);
        EXPECT_EQ(preview->ReportControl1->Template().Line(0)->Cell(0)->Left, 108);
        preview->Button_Close->click();
    });
    EXPECT_TRUE(rt.PreviewReport(true));
    TReportRunTime::PrinterInstalled() = saved;
    EXPECT_TRUE(seenPreview);
    EXPECT_TRUE(seenMargins);
    // The margin stays in the runtime's template after the preview has closed.
    EXPECT_EQ(rt.Template().MarginMm[0], 30);
    EXPECT_EQ(boxes.count(), 0);
}

// OK without a change must leave the file alone, and OK with a changed margin must keep a page
// size that belongs to no standard paper.
TEST(MarginForm, ACustomPageSizeSurvivesAndAnUnchangedTemplateIsNotWritten)
{
    MessageResponder boxes;
    TempDataDir dir;
    const QString path = QDir(dir.path()).filePath("BX261227110009");
    TReportTemplate custom;
    ASSERT_EQ(templatestream::Read(oneLinePerPage(), 0, custom), templatestream::ReadError::None);
    custom.PaperSize = 256;
    custom.PageWidth = 500;
    custom.PageHeight = 600;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(templatestream::Write(custom));
    }
    // Dating the file three days back makes a rewrite visible, as writing it would set the time to
    // now. The times are compared in whole seconds, so a file system that drops fractions does no
    // harm.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    {
        std::unique_ptr<TMarginForm> form(CreateMarginForm(nullptr, path));
        form->Button_OK->click();
        // Applied reports that OK was pressed, even though nothing was written.
        EXPECT_TRUE(form->Applied());
    }
    EXPECT_EQ(QFileInfo(path).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    {
        std::unique_ptr<TMarginForm> form(CreateMarginForm(nullptr, path));
        form->TopEdit->setValue(25);
        form->Button_OK->click();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TReportTemplate read;
    ASSERT_EQ(templatestream::Read(f.readAll(), 0, read), templatestream::ReadError::None);
    EXPECT_EQ(read.MarginMm[1], 25);
    EXPECT_EQ(read.PageWidth, 500);
    EXPECT_EQ(read.PageHeight, 600);
    EXPECT_EQ(boxes.count(), 0);
}

// Covers the two ways of editing from the preview: the designer opened on the current page, and a
// column border dragged on the page itself. The drag has to reach the template file, for the title
// line as well as the detail line.
TEST(PreviewForm, TemplateEditingOpensThePageAndADraggedColumnGoesBackIntoTheFile)
{
    MessageResponder boxes;
    auto saved = TReportRunTime::PrinterInstalled();
    TReportRunTime::PrinterInstalled() = [] { return true; };
    TempDataDir dir;
    const QString file = QDir(dir.path()).filePath("widths.rep");
    {
        // A title line and a detail line of two cells 200 wide.
        TReportTemplate tpl;
        for (const auto &texts : {std::pair("标题", "T"), std::pair("#D.N", "x")}) {
            TReportLine *line = tpl.AppendLine();
            for (const char *text : {texts.first, texts.second}) {
                TReportCell *cell = line->AppendCell();
                cell->SetWidth(200);
                cell->Text = QString::fromUtf8(text);
            }
        }
        tpl.Layout(true);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(templatestream::Write(tpl));
    }
    TMemoryDataSet ds;
    ds.AddField("N", ftInteger);
    ds.CreateDataSet();
    for (int i = 1; i <= 3; ++i)
        ds.AppendRecord({i});
    TReportRunTime rt;
    rt.DefaultDataSet = &ds;
    rt.EnableEdit = true;
    rt.EditEpt = true;
    ASSERT_TRUE(rt.SetReportFile(file));
    bool designed = false;
    testhelpers::whenModalShown([&](QDialog *d) {
        auto *preview = qobject_cast<TPreviewForm *>(d);
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->TemplateEditShown());
        // Takes the place of running the designer modally: the callback inspects the dialog and
        // returns, and the preview carries on as if the designer had been closed.
        preview->RunDesigner = [&](QDialog &dialog) {
            auto *designer = qobject_cast<TKeslonForm *>(&dialog);
            ASSERT_NE(designer, nullptr);
            designed = true;
            EXPECT_EQ(designer->DocumentKind(), TKeslonForm::Document::Stream);
            EXPECT_FALSE(designer->PreviewAction->isEnabled());
            // The page: the title and the three detail lines.
            ASSERT_EQ(designer->ReportControl1->Template().LineCount(), 4);
            EXPECT_EQ(designer->ReportControl1->Template().Line(3)->Cell(0)->Text, "3");
        };
        preview->Button_EditTemplate->click();
        EXPECT_EQ(preview->CurrentPage(), 1);

        // A right border dragged 30 pixels on the page.
        TReportControl *grid = preview->ReportControl1;
        // At 100 % one mouse pixel is one template pixel, so the drag distance can be read
        // directly as a change of width.
        grid->SetZoom(100);
        const TReportCell *cell = grid->Template().Line(1)->Cell(0);
        // The press lands on the last pixel inside the cell's right border. Moving 31 from there
        // ends at Right + 30, which makes the width 200 + 30 = 230. The coordinates are taken
        // before the drag, so the cell pointer is not needed once the page has been rebuilt.
        const int x = cell->Bounds.Right - 1, y = cell->Bounds.Top + 4;
        QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(x, y));
        QTest::mouseMove(grid, QPoint(x + 31, y));
        QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(x + 31, y));
        testhelpers::processEvents();
        // The pages were built again from the file.
        EXPECT_EQ(preview->ReportControl1->Template().Line(2)->Cell(0)->Width(), 230);
        preview->Button_Close->click();
    });
    EXPECT_TRUE(rt.Preview());
    TReportRunTime::PrinterInstalled() = saved;
    EXPECT_TRUE(designed);
    TReportControl reread;
    ASSERT_TRUE(reread.LoadFromFile(file));
    for (int l = 0; l < 2; ++l) {
        EXPECT_EQ(reread.Template().Line(l)->Cell(0)->Width(), 230) << l;
        // The neighbour gives up what the first cell gains, 200 - 30 = 170, so the line stays 400
        // wide.
        EXPECT_EQ(reread.Template().Line(l)->Cell(1)->Width(), 170) << l;
    }
    EXPECT_EQ(boxes.count(), 0);
}

// Follows the device mode through three states: no printer, a custom paper put in by a preview,
// and A4 put in by the margin dialog.
TEST(PrinterDevMode, TheRuntimePutsTheTemplatesPaperIntoItAndNoPrinterRaises)
{
    auto saved = TReportRunTime::PrinterInstalled();
    auto savedPdf = printing::PdfOutputAvailable();
    TReportRunTime::PrinterInstalled() = [] { return false; };
    // Without a printer the PDF output's device mode stands in; without that too, none.
    EXPECT_NO_THROW(printing::LockPrinterDevMode());
    printing::PdfOutputAvailable() = [] { return false; };
    try {
        printing::LockPrinterDevMode();
        ADD_FAILURE() << "no error without a printer";
    } catch (const printing::EPrinterError &e) {
        EXPECT_EQ(e.message(), "Could Not Initialize TdeviceMode Structure");
    }
    printing::PdfOutputAvailable() = savedPdf;
    TReportRunTime::PrinterInstalled() = [] { return true; };
    // A custom paper of 758 x 1037 pixels: 2100 x 2970 tenths of a millimetre, portrait.
    QByteArray stream = oneLinePerPage();
    TReportTemplate custom;
    ASSERT_EQ(templatestream::Read(stream, 0, custom), templatestream::ReadError::None);
    custom.PageWidth = 758;
    custom.PageHeight = 1037;
    custom.PaperSize = 256;
    // The template says landscape, yet the device mode below reads portrait: for a custom paper
    // the measures decide, and 2100 is narrower than 2970.
    custom.Orientation = 2;
    TMemoryDataSet ds;
    ds.AddField("N", ftInteger);
    ds.CreateDataSet();
    ds.AppendRecord({1});
    TReportRunTime rt;
    rt.DefaultDataSet = &ds;
    ASSERT_TRUE(rt.LoadTemplateFromStream(templatestream::Write(custom)));
    // Closing the preview at once is enough, since the paper has been put into the device mode by
    // the time PreviewReport returns.
    testhelpers::whenModalShown([](QDialog *d) { d->reject(); });
    EXPECT_TRUE(rt.PreviewReport(true));
    {
        // The block ends the lock's life before ApplyDevMode is called.
        printing::TDevModeLock mode = printing::LockPrinterDevMode();
        EXPECT_EQ(mode->PaperSize, 256);
        EXPECT_EQ(mode->Orientation, 1);
        EXPECT_EQ(mode->PaperLength, 2970);
        EXPECT_EQ(mode->PaperWidth, 2100);
        EXPECT_TRUE(mode->Fields & printing::DM_PAPERLENGTH);
    }
    // A printer takes the held paper.
    QPrinter printer;
    // The PDF format lets QPrinter take any page size without a system printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printing::ApplyDevMode(printer);
    const QSizeF mm = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
    EXPECT_NEAR(mm.width(), 210, 1);
    EXPECT_NEAR(mm.height(), 297, 1);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);

    // The runtime's property dialog puts the template's paper into it, so that "Setup" opens
    // on that paper: A4 across.
    TempDataDir dir;
    const QString file = QDir(dir.path()).filePath("a4.rep");
    TReportTemplate a4;
    ASSERT_EQ(templatestream::Read(stream, 0, a4), templatestream::ReadError::None);
    a4.PaperSize = 9;
    a4.Orientation = 2;
    a4.PaperLength = 2970;
    a4.PaperWidth = 2100;
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(templatestream::Write(a4));
    }
    // Creating the dialog is what sets the paper; it is neither shown nor accepted.
    std::unique_ptr<TMarginForm> form(CreateMarginForm(nullptr, file));
    {
        printing::TDevModeLock mode = printing::LockPrinterDevMode();
        EXPECT_EQ(mode->PaperSize, 9);
        EXPECT_EQ(mode->Orientation, 2);
    }
    QPrinter across;
    across.setOutputFormat(QPrinter::PdfFormat);
    printing::ApplyDevMode(across);
    // Length and width stay those of upright A4, and the turn is carried by the orientation alone,
    // so Qt still recognises the size as A4.
    EXPECT_EQ(across.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(across.pageLayout().orientation(), QPageLayout::Landscape);
    TReportRunTime::PrinterInstalled() = saved;
}
