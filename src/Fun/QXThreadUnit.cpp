/*
 * Shows a progress window around a long operation that keeps running on the calling thread, so the
 * window repaints and takes clicks only when events are pumped. Start builds the window and
 * applies the maxima and bar flags stored so far, the position setters move the bars and pump
 * events, and Stop destroys the window and restores the cursor. A stop request travels back by
 * polling the form into Stopped.
 */
#include "Fun/QXThreadUnit.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressBar>

namespace {
TScreenCursor currentCursor = TScreenCursor::Default;
}

void SetScreenCursor(TScreenCursor cursor)
{
    // Qt stacks override cursors, so the stack is emptied first; otherwise a later Default would
    // uncover an older wait cursor.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    currentCursor = cursor;
    if (cursor == TScreenCursor::HourGlass)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else if (cursor == TScreenCursor::SqlWait)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}

TScreenCursor ScreenCursor() { return currentCursor; }

// User input stays queued here, unlike in PumpEvents, which also delivers clicks and keys.
void RepaintWindows() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

TMyThread::TMyThread() : m_form(new TThreadForm(nullptr)) {}

TMyThread::~TMyThread() { delete m_form.data(); }

void TMyThread::Execute()
{
    m_form->Animate1->SetKind(Kind);
    QCoreApplication::processEvents();
    m_form->Animate1->Start();
    m_form->show();
    m_form->raise();
}

TQXThread::TQXThread(QObject *parent) : QObject(parent) {}

TQXThread::~TQXThread()
{
    // The cursor is reset only after a Start that succeeded and was not yet stopped, so an unused
    // object leaves another operation's cursor alone.
    m_owner.reset();
    if (m_windowCreated && Active)
        SetScreenCursor(TScreenCursor::Default);
}

TThreadForm *TQXThread::Window() const { return m_owner ? m_owner->Form() : nullptr; }

void TQXThread::PumpEvents() { QCoreApplication::processEvents(); }

void TQXThread::Start()
{
    if (Active)
        return;
    m_windowCreated = true;
    m_owner = std::make_unique<TMyThread>();
    TThreadForm *form = m_owner->Form();
    m_owner->Bar1 = m_bar1;
    m_owner->Bar2 = m_bar2;
    m_owner->Bar3 = m_bar3;
    form->ProgressBar1->setVisible(m_bar1);
    form->ProgressBar2->setVisible(m_bar2);
    form->ProgressBar3->setVisible(m_bar3);
    const int maxima[] = {m_max1, m_max2, m_max3};
    QProgressBar *bars[] = {form->ProgressBar1, form->ProgressBar2, form->ProgressBar3};
    for (int i = 0; i < 3; ++i) {
        bars[i]->setMaximum(maxima[i]);
        bars[i]->setValue(0);
    }
    form->setWindowTitle(Caption);
    form->SetOuterHeight(ShowStopButton ? TThreadForm::TallHeight : TThreadForm::NormalHeight);
    PumpEvents();
    m_owner->Kind = Kind;
    form->Panel1->repaint();
    form->repaint();
    PumpEvents();
    // After a failure the owner is kept, so the setters still find the form and Stop still frees
    // it.
    try {
        m_owner->Execute();
        Active = true;
        SetScreenCursor(TScreenCursor::HourGlass);
    } catch (...) {
        // The operation runs on without a visible window.
        Active = false;
        SetScreenCursor(TScreenCursor::Default);
    }
}

void TQXThread::Stop()
{
    if (m_windowCreated) {
        m_owner.reset();
        m_windowCreated = false;
    }
    Active = false;
    SetScreenCursor(TScreenCursor::Default);
}

// The maximum is kept even without a window, for the next Start; with one, the bar also restarts
// at 0.
void TQXThread::SetMax1(int max)
{
    m_max1 = max;
    if (TThreadForm *f = Window()) {
        f->ProgressBar1->setMaximum(max);
        f->ProgressBar1->setValue(0);
    }
}

void TQXThread::SetMax2(int max)
{
    m_max2 = max;
    if (TThreadForm *f = Window()) {
        f->ProgressBar2->setMaximum(max);
        f->ProgressBar2->setValue(0);
    }
}

void TQXThread::SetPosition1(int position)
{
    if (TThreadForm *f = Window()) {
        f->ProgressBar1->setValue(position);
        PumpEvents();
    }
}

int TQXThread::GetPosition1()
{
    RefreshStopped();
    TThreadForm *f = Window();
    // A reset QProgressBar reports its minimum minus 1, so -1 becomes 0.
    return f ? qMax(0, f->ProgressBar1->value()) : 0;
}

void TQXThread::SetPosition2(int position)
{
    if (TThreadForm *f = Window()) {
        f->ProgressBar2->setValue(position);
        PumpEvents();
        // Read after pumping, so a stop click handled just now is seen at once.
        RefreshStopped();
    }
}

void TQXThread::RefreshStopped()
{
    // Without a window the last value read is kept.
    if (TThreadForm *f = Window())
        Stopped = f->Stopped();
}

bool TQXThread::GetBar(QProgressBar *TThreadForm::*bar)
{
    RefreshStopped();
    TThreadForm *f = Window();
    // isHidden tests the bar's own flag; isVisible would be false while the window itself is not
    // shown.
    return f && !(f->*bar)->isHidden();
}

void TQXThread::SetBar(bool &flag, QProgressBar *TThreadForm::*bar, bool shown)
{
    flag = shown;
    if (TThreadForm *f = Window())
        (f->*bar)->setVisible(shown);
}

bool TQXThread::GetProgressBar1() { return GetBar(&TThreadForm::ProgressBar1); }
bool TQXThread::GetProgressBar2() { return GetBar(&TThreadForm::ProgressBar2); }
bool TQXThread::GetProgressBar3() { return GetBar(&TThreadForm::ProgressBar3); }
void TQXThread::SetProgressBar1(bool shown) { SetBar(m_bar1, &TThreadForm::ProgressBar1, shown); }
void TQXThread::SetProgressBar2(bool shown) { SetBar(m_bar2, &TThreadForm::ProgressBar2, shown); }
void TQXThread::SetProgressBar3(bool shown) { SetBar(m_bar3, &TThreadForm::ProgressBar3, shown); }
