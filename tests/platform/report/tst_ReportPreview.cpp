// The preview area: pages, steps and zoom on the offscreen platform.
#include "ReportFixture.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Application.h"
#include "support/WidgetHelpers.h"

#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace report;

TEST(ReportPreview, ShowsThePagesAndStepsWithinThem)
{
    ListReport r(100);
    Preview preview;
    QSignalSpy available(&preview, &Preview::pageAvailable);
    QSignalSpy changed(&preview, &Preview::pageChanged);
    testhelpers::showSized(&preview, 600, 700);
    EXPECT_EQ(preview.pageNumber(), 0);

    preview.setReport(&r.report);
    ASSERT_EQ(available.size(), 1);
    EXPECT_EQ(available.at(0).at(0).toInt(), 3);
    EXPECT_EQ(preview.pageCount(), 3);
    EXPECT_EQ(preview.pageNumber(), 1);

    const struct { int to; int shown; } steps[] = {{2, 2}, {3, 3}, {4, 3}, {0, 1}, {-5, 1}};
    for (const auto &s : steps) {
        preview.setPageNumber(s.to);
        EXPECT_EQ(preview.pageNumber(), s.shown) << s.to;
    }
    EXPECT_EQ(changed.last().at(0).toInt(), 1);
}

TEST(ReportPreview, ZoomsAndFitsTheWholePage)
{
    ListReport r(100);
    Preview preview;
    testhelpers::showSized(&preview, 500, 600);
    preview.setReport(&r.report);
    EXPECT_EQ(preview.zoom(), 100);
    const int fullWidth = preview.widget()->width();
    EXPECT_GE(fullWidth, qRound(210 / 25.4 * preview.logicalDpiX()));

    preview.zoomToFit();
    EXPECT_LT(preview.zoom(), 100);
    // The whole page fits: no scrolling needed.
    EXPECT_LE(preview.widget()->height(), preview.viewport()->height());
    preview.setZoom(preview.zoom() + 1);
    preview.setZoom(preview.zoom() - 1);
    preview.setZoom(1000);
    EXPECT_EQ(preview.zoom(), 500);
    preview.setZoom(0);
    EXPECT_EQ(preview.zoom(), 10);

    preview.zoomToFit();
    preview.setPageNumber(3);
    testhelpers::processEvents();
    const QString png = testhelpers::grabToPng(&preview, "report_preview_page3");
    const QImage shot(png);
    ASSERT_FALSE(shot.isNull());
    // The paper is white in the middle of the grey desk.
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 3).lightness() > 200, true);
    EXPECT_LT(shot.pixelColor(2, 2).lightness(), 200);
}

TEST(ReportPreview, WithoutReportShowsNoPage)
{
    Preview preview;
    testhelpers::showSized(&preview, 300, 300);
    preview.setPageNumber(2);
    EXPECT_EQ(preview.pageNumber(), 0);
    EXPECT_EQ(preview.pageCount(), 0);
    EXPECT_FALSE(preview.print());
}

TEST(ReportPreview, PagesThatCannotBeBuiltAgainLeaveTheDeskEmpty)
{
    // The pages go (a new count, a new orientation) and a print handler raises when they are
    // built again at the next paint: the paint shows an empty desk, the error does not leave it.
    ListReport r(10);
    bool fail = false;
    r.detail->beforePrint = [&fail](Band &, bool &) {
        if (fail)
            throw std::runtime_error("lookup failed");
    };
    Preview preview;
    testhelpers::showSized(&preview, 600, 700);
    preview.setReport(&r.report);
    fail = true;
    EXPECT_THROW(r.report.prepare(), std::runtime_error);
    int reached = 0;
    const auto handler = ui::Application::exceptionHandler();
    ui::Application::setExceptionHandler([&reached](QObject *, const std::exception &) { ++reached; });
    const QImage shown = preview.viewport()->grab().toImage();
    ui::Application::setExceptionHandler(handler);
    EXPECT_EQ(reached, 0);
    EXPECT_NE(shown.pixelColor(shown.width() / 2, 40), QColor(Qt::white)); // no paper drawn

    fail = false; // the report runs again once its handler works
    EXPECT_EQ(r.report.prepare(), 1);
    EXPECT_EQ(r.report.pages().size(), 1);
}
