// The progress component and its window on the offscreen platform.
#include "Fun/QXThreadUnit.h"

#include "support/WidgetHelpers.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Counts by type and visibility, so a window that is hidden but not yet deleted does not count.
int openProgressWindows()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (dynamic_cast<TThreadForm *>(w) && w->isVisible())
            ++n;
    return n;
}

class TQXThreadTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The cursor is shared by the whole process, so a test that fails between Start and Stop
        // must not hand its hourglass to the next one.
        SetScreenCursor(TScreenCursor::Default);
        testhelpers::processEvents();
    }
};

TEST_F(TQXThreadTest, StopWithoutStartOnlyResetsActiveAndTheCursor)
{
    TQXThread t;
    t.Active = true;
    // The test sets the hourglass itself, so the default cursor afterwards shows that Stop resets
    // it even with no window open.
    SetScreenCursor(TScreenCursor::HourGlass);
    t.Stop();
    EXPECT_FALSE(t.Active);
    EXPECT_EQ(ScreenCursor(), TScreenCursor::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(t.Window(), nullptr);
}

TEST_F(TQXThreadTest, StartShowsOneWindowWithCaptionBarsAndHourglass)
{
    TQXThread t;
    t.Caption = QStringLiteral("正在备份数据");
    t.Kind = crFind;
    t.SetProgressBar2(true);
    t.SetMax1(40); // kept for the start
    t.SetPosition1(7); // no window: lost
    t.Start();
    t.Start(); // a second start does nothing
    ASSERT_NE(t.Window(), nullptr);
    EXPECT_TRUE(t.Active);
    EXPECT_EQ(openProgressWindows(), 1);
    TThreadForm *f = t.Window();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("正在备份数据"));
    EXPECT_EQ(f->Animate1->Kind(), crFind);
    EXPECT_TRUE(f->Animate1->Active());
    EXPECT_EQ(f->ProgressBar1->maximum(), 40);
    EXPECT_EQ(t.GetPosition1(), 0);
    EXPECT_EQ(ScreenCursor(), TScreenCursor::HourGlass);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_FALSE(t.GetProgressBar1());
    EXPECT_TRUE(t.GetProgressBar2()); // bar 2's own visibility, never another bar's
    EXPECT_FALSE(t.GetProgressBar3());
    // Normal height: the bars show, the stop button lies below the client area.
    EXPECT_LT(f->height(), f->button_close->geometry().bottom());
    EXPECT_GE(f->height(), f->ProgressBar1->geometry().bottom());

    t.Stop();
    EXPECT_FALSE(t.Active);
    EXPECT_EQ(t.Window(), nullptr);
    // Window() is null straight after Stop, but the window may still be waiting for a deferred
    // close, so events run before the count.
    testhelpers::processEvents();
    EXPECT_EQ(openProgressWindows(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(t.GetProgressBar2());
    EXPECT_EQ(t.GetPosition1(), 0);
}

TEST_F(TQXThreadTest, MaximumWhileRunningPutsTheBarBackToZero)
{
    TQXThread t;
    t.SetProgressBar1(true);
    t.Start();
    t.SetMax1(10);
    t.SetPosition1(6);
    EXPECT_EQ(t.GetPosition1(), 6);
    // The bar stands at 6 of 10 and goes to 0 of 20, so a maximum has to be set before the
    // position it belongs to.
    t.SetMax1(20);
    EXPECT_EQ(t.GetPosition1(), 0);
    EXPECT_EQ(t.Window()->ProgressBar1->maximum(), 20);
    t.SetMax2(5);
    t.SetPosition2(3);
    EXPECT_EQ(t.Window()->ProgressBar2->value(), 3);
    t.SetProgressBar1(false);
    EXPECT_FALSE(t.GetProgressBar1());
    t.Stop();
}

TEST_F(TQXThreadTest, StopButtonOfTheTallWindowSetsStoppedWhileTheOperationRuns)
{
    TQXThread t;
    t.ShowStopButton = true;
    t.SetProgressBar1(true);
    t.SetMax1(1000);
    t.Start();
    TThreadForm *f = t.Window();
    ASSERT_NE(f, nullptr);
    EXPECT_GE(f->height(), f->button_close->geometry().bottom());
    EXPECT_FALSE(t.Stopped);
    t.SetPosition1(400);
    EXPECT_FALSE(testhelpers::grabToPng(f, QStringLiteral("progress_window")).isEmpty());
    // Back to 0, so that the 1000 steps below stay within the maximum of 1000.
    t.SetPosition1(0);

    // The press arrives as an event while the operation runs on the window thread.
    QTimer::singleShot(0, f->button_close, [f] {
        // A zero timer fires only when events are processed. The loop below never does that
        // itself, so the click can arrive only through the position calls.
        QTest::mouseClick(f->button_close, Qt::LeftButton);
    });
    int steps = 0;
    // The bound ends the loop if the click never arrives; steps is then 1000 and the check below
    // fails instead of the test hanging.
    for (; steps < 1000 && !t.Stopped; ++steps) {
        t.SetPosition1(t.GetPosition1() + 1);
    }
    EXPECT_TRUE(t.Stopped);
    EXPECT_LT(steps, 1000);
    EXPECT_TRUE(f->isVisible()); // the window stays open
    t.Stop();
}

TEST_F(TQXThreadTest, ShowingTheWindowClearsTheStopFlag)
{
    TQXThread t;
    t.Start();
    t.Window()->button_closeClick();
    t.Stop();
    t.Start();
    EXPECT_FALSE(t.Window()->Stopped());
    // The comma calls GetPosition1 first and drops its result, so Stopped is read after a call
    // into the running window.
    EXPECT_FALSE((t.GetPosition1(), t.Stopped));
    t.Stop();
}

TEST_F(TQXThreadTest, DestroyingTheHoldingFormClosesTheWindow)
{
    auto *holder = new QWidget;
    auto *t = new TQXThread(holder);
    t->Start();
    // A QPointer turns null when its object is deleted, so the window can be checked afterwards
    // without touching freed memory.
    QPointer<TThreadForm> f = t->Window();
    ASSERT_TRUE(f);
    // Deleting the parent deletes t as its child, without a Stop; the window must be gone at once,
    // before any events run.
    delete holder;
    EXPECT_TRUE(f.isNull());
    testhelpers::processEvents();
    EXPECT_EQ(openProgressWindows(), 0);
}

} // namespace
