#include "Fun/TQXThreadFormUnit.h"

#include "platform/ui/WindowFrame.h"

#include <QKeyEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

TAnimate::TAnimate(QWidget *parent) : QWidget(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_frame = (m_frame + 1) % 16;
        update();
    });
}

void TAnimate::Start() { m_timer->start(); }
void TAnimate::Stop() { m_timer->stop(); }
bool TAnimate::Active() const { return m_timer->isActive(); }

void TAnimate::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int h = height();
    const QColor folder(230, 190, 60);
    auto drawFolder = [&](int x) {
        p.setPen(QColor(150, 110, 20));
        p.setBrush(folder);
        p.drawRect(x, h / 2 - 10, 34, 24);
        p.drawRect(x, h / 2 - 14, 14, 4);
    };
    const double t = m_frame / 15.0;
    switch (m_kind) {
    case crCopy: {
        drawFolder(10);
        drawFolder(width() - 46);
        const int x = 40 + int(t * (width() - 100));
        const int y = h / 2 - 6 - int(12 * std::sin(t * 3.14159));
        p.setPen(Qt::darkGray);
        p.setBrush(Qt::white);
        p.drawRect(x, y, 14, 18);
        break;
    }
    case crDelete: {
        drawFolder(10);
        const int binX = width() - 46;
        p.setPen(Qt::darkGray);
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(binX, h / 2 - 8, 28, 26);
        const int x = 40 + int(t * (binX - 40));
        p.setBrush(Qt::white);
        p.drawRect(x, h / 2 - 14 + int(t * 14), 14, 18);
        break;
    }
    case crFind: {
        drawFolder(width() / 2 - 17);
        const int cx = width() / 2 - 30 + int(60 * std::sin(t * 6.28318));
        p.setPen(QPen(Qt::darkBlue, 2));
        p.setBrush(QColor(180, 210, 255, 120));
        p.drawEllipse(QPoint(cx, h / 2 - 2), 9, 9);
        p.drawLine(cx + 6, h / 2 + 5, cx + 13, h / 2 + 12);
        break;
    }
    }
}

TThreadForm::TThreadForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("提示窗口"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(355, 169);
    ui::placeCentredOnScreen(this);

    Panel1 = new QWidget(this);
    Panel1->setGeometry(0, 0, 355, 169);
    Animate1 = new TAnimate(Panel1);
    Animate1->setGeometry(8, 12, 337, 45);
    auto bar = [this](int top) {
        auto *b = new QProgressBar(Panel1);
        b->setGeometry(8, top, 337, 18);
        b->setTextVisible(false);
        b->hide();
        return b;
    };
    ProgressBar3 = bar(66);
    ProgressBar2 = bar(86);
    ProgressBar1 = bar(106);
    button_close = new QPushButton(QStringLiteral("停止"), Panel1);
    button_close->setGeometry(139, 129, 76, 27);
    button_close->setAutoDefault(false);
    connect(button_close, &QPushButton::clicked, this, [this] { button_closeClick(); });
}

void TThreadForm::SetOuterHeight(int height)
{
    setFixedSize(355, height - FrameHeight);
}

void TThreadForm::FormShow()
{
    unsetCursor();
    m_stopped = false;
}

void TThreadForm::button_closeClick() { m_stopped = true; }

void TThreadForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TThreadForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}
