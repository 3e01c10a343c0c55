#pragma once
#include "Fun/TQXThreadFormUnit.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

// The screen cursor, one value as the program sets it: the hourglass, the SQL-wait cursor or
// back to the default (which removes any cursor the program put over the application).
enum class TScreenCursor { Default, HourGlass, SqlWait };
void SetScreenCursor(TScreenCursor cursor);
TScreenCursor ScreenCursor();

// A long run on the window thread that shows its progress lets every window of the program
// handle what is pending for it (paints above all: a box that just closed over the main window
// leaves no stale remnant) without taking any key or mouse input.
void RepaintWindows();

// The owner object of one progress window: holds the window, the three bar flags and the
// animation kind handed over at start. Everything runs on the window thread, so Execute is a
// plain call made by TQXThread::Start.
class TMyThread
{
public:
    TMyThread();
    ~TMyThread();

    TThreadForm *Form() const { return m_form.data(); }
    bool Bar1 = false, Bar2 = false, Bar3 = false;
    TOptionKind Kind = crCopy;

    // Chooses the animation by Kind, starts it and shows the window non-modally in front.
    void Execute();

private:
    QPointer<TThreadForm> m_form;
};

// The progress component of long operations that run on the window thread. The operation sets
// Caption, Kind, the bar flags and maxima, calls Start, moves the bars while it works and calls
// Stop at the end and on every early exit. The window lets only its own stop button take input
// while it is up; the position setters let pending events through, so it paints and the stop
// button can be pressed; Stopped tells whether it was.
class TQXThread : public QObject
{
public:
    explicit TQXThread(QObject *parent = nullptr);
    ~TQXThread() override; // frees an open progress window

    QString Caption;
    bool Active = false;
    TOptionKind Kind = crCopy;
    bool Stopped = false;
    bool ShowStopButton = false;

    void Start();
    void Stop();

    void SetMax1(int max);
    void SetMax2(int max);
    void SetPosition1(int position);
    int GetPosition1();
    void SetPosition2(int position);

    // Whether that bar of the open window is shown (false without a window).
    bool GetProgressBar1();
    bool GetProgressBar2();
    bool GetProgressBar3();
    // Shows or hides that bar of the open window, and keeps the flag for the next start.
    void SetProgressBar1(bool shown);
    void SetProgressBar2(bool shown);
    void SetProgressBar3(bool shown);

    // The open progress window, or nullptr.
    TThreadForm *Window() const;

private:
    bool GetBar(QProgressBar *TThreadForm::*bar);
    void SetBar(bool &flag, QProgressBar *TThreadForm::*bar, bool shown);
    void RefreshStopped();
    static void PumpEvents();

    bool m_bar1 = false, m_bar2 = false, m_bar3 = false;
    int m_max1 = 0, m_max2 = 0, m_max3 = 0; // bar 3's maximum has no setter
    bool m_windowCreated = false;
    std::unique_ptr<TMyThread> m_owner;
};
