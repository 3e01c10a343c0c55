#pragma once
#include <QDialog>
#include <QWidget>

class QProgressBar;
class QPushButton;
class QTimer;

// The animation kinds of the progress window.
enum TOptionKind { crCopy, crDelete, crFind };

// A small looping animation per kind, painted on a timer while events are processed:
// pages flying from folder to folder (copy), pages falling into a bin (delete), a magnifier
// sweeping over a folder (find).
class TAnimate : public QWidget
{
public:
    explicit TAnimate(QWidget *parent = nullptr);
    void SetKind(TOptionKind kind) { m_kind = kind; update(); }
    TOptionKind Kind() const { return m_kind; }
    void Start();
    void Stop();
    bool Active() const;
    int Frame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TOptionKind m_kind = crCopy;
    int m_frame = 0;
    QTimer *m_timer;
};

// The progress window ("提示窗口"): the animation, three bars (bar 3 on top, bar 1 lowest),
// all hidden at first, and the stop button below them, which lies outside the window unless
// the window is made tall. The window only keeps the stop flag; it is the one window that takes
// input while it is up (application-modal, shown without a loop of its own).
class TThreadForm : public QDialog
{
public:
    // Outer heights the component gives the window: bars only, and bars with the stop button.
    static constexpr int NormalHeight = 158;
    static constexpr int TallHeight = 194;
    // What a frame takes of the outer height (title bar and borders).
    static constexpr int FrameHeight = 29;

    explicit TThreadForm(QWidget *parent = nullptr);

    QWidget *Panel1;
    TAnimate *Animate1;
    QProgressBar *ProgressBar1;
    QProgressBar *ProgressBar2;
    QProgressBar *ProgressBar3;
    QPushButton *button_close;

    bool Stopped() const { return m_stopped; }
    // The outer height; the client area is what remains below the frame.
    void SetOuterHeight(int height);

    void FormShow();
    void button_closeClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override; // Esc does not close it

private:
    bool m_stopped = false;
};
