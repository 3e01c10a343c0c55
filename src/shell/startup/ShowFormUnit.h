#pragma once
#include <QWidget>

class QTimer;
class TQX3DLabel;

// The splash window: borderless, 370 x 229, centred; the title over a picture. Its timer
// fires once, 3000 ms after the window is shown; the start-up waits for it.
class TShowForm : public QWidget
{
    Q_OBJECT
public:
    explicit TShowForm(QWidget *parent = nullptr, int intervalMs = 3000);

    QTimer *tmMainTimer = nullptr;
    TQX3DLabel *TitleLabel = nullptr;

    // True until the timer has fired.
    bool Waiting() const;

    void FormCreate();
    void FormShow();
    void tmMainTimerTimer();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_enabled = false;
};
