/*
 * Paints a fixed-size splash window and keeps a flag that tells the start-up how long to wait for
 * it. Showing the window starts a single-shot timer through FormShow, and the timeout clears the
 * flag that Waiting reports. The window does not close itself, so that is left to whoever polls
 * Waiting. Constructing it also sets the global CurrentWorkingDate, which enrolment later stores
 * with the new user.
 */
#include "shell/startup/ShowFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "platform/ui/WindowFrame.h"

#include <QDate>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

TShowForm::TShowForm(QWidget *parent, int intervalMs)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setFixedSize(370, 229);
    ui::placeCentredOnScreen(this);

    TitleLabel = new TQX3DLabel(this);
    QFont title(QStringLiteral("宋体"));
    title.setBold(true);
    title.setPixelSize(29);
    TitleLabel->setFont(title);
    TitleLabel->SetDrawType(dtLightRaised);
    TitleLabel->SetTransparent(true);
    TitleLabel->SetAutoSize(false);
    TitleLabel->SetAlignment(Qt::AlignHCenter);
    QPalette gold = TitleLabel->palette();
    gold.setColor(QPalette::WindowText, QColor(255, 214, 90));
    TitleLabel->setPalette(gold);
    TitleLabel->SetCaption(QStringLiteral("晴川duzazor"));
    TitleLabel->setGeometry(0, 62, 370, 44);

    QFont small(QStringLiteral("宋体"));
    small.setPixelSize(12);
    const QStringList lines{QStringLiteral("晴川软件工作室"), QStringLiteral("版本 1.0")};
    for (int i = 0; i < lines.size(); ++i) {
        auto *line = new QLabel(lines[i], this);
        line->setFont(small);
        line->setAttribute(Qt::WA_TranslucentBackground);
        line->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        line->setAlignment(Qt::AlignHCenter);
        // The two lines start at y 150 and 170; with a height of 18 they leave 2 pixels between
        // them.
        line->setGeometry(0, 150 + i * 20, 370, 18);
    }

    tmMainTimer = new QTimer(this);
    tmMainTimer->setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the splash stays the full interval.
    tmMainTimer->setTimerType(Qt::PreciseTimer);
    tmMainTimer->setInterval(intervalMs);
    connect(tmMainTimer, &QTimer::timeout, this, &TShowForm::tmMainTimerTimer);
    FormCreate();
}

// Also false before the first show, so the window has to be shown before a caller starts to wait
// on this.
bool TShowForm::Waiting() const
{
    return m_enabled;
}

void TShowForm::FormCreate()
{
    CurrentWorkingDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

void TShowForm::FormShow()
{
    // A repeated show during the wait changes nothing, so it cannot prolong the splash. After the
    // timeout both conditions hold again, and another show starts a new full interval.
    if (!m_enabled && !tmMainTimer->isActive()) {
        m_enabled = true;
        tmMainTimer->start();
    }
}

void TShowForm::tmMainTimerTimer()
{
    m_enabled = false;
    tmMainTimer->stop();
}

void TShowForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
}

// The picture: a deep blue wash with a lighter band behind the title.
void TShowForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient wash(0, 0, 0, height());
    wash.setColorAt(0.0, QColor(18, 52, 110));
    wash.setColorAt(0.45, QColor(52, 110, 180));
    wash.setColorAt(1.0, QColor(12, 36, 80));
    p.fillRect(rect(), wash);
    p.setPen(QColor(200, 220, 255, 120));
    // Falls between the title, which ends at 62 + 44 = 106, and the first text line at 150.
    p.drawLine(30, 118, width() - 30, 118);
    p.setPen(QColor(8, 24, 60));
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
    // height, so without the -1 the right and bottom edges would fall outside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
