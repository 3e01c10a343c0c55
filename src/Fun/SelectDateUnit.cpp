#include "Fun/SelectDateUnit.h"

#include "Fun/QXFun.h"
#include "platform/data/TextFormat.h"
#include "platform/ui/WindowFrame.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *smallButton(QWidget *parent, Qt::ArrowType arrow, const QString &tip, bool twice)
{
    auto *b = new QToolButton(parent);
    b->setArrowType(arrow);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setFixedSize(twice ? 28 : 22, 22);
    if (twice) {
        // Year buttons: a double arrow as text, so they differ from the month buttons.
        b->setArrowType(Qt::NoArrow);
        b->setText(arrow == Qt::LeftArrow ? QStringLiteral("<<") : QStringLiteral(">>"));
    }
    return b;
}

} // namespace

TDateForm::TDateForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("日期选择窗口"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    setFixedSize(315, 197);
    ui::placeCentredOnScreen(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    TitleLabel = new QLabel(this);
    TitleLabel->setAlignment(Qt::AlignCenter);
    QFont bold = TitleLabel->font();
    bold.setBold(true);
    TitleLabel->setFont(bold);
    SpeedButton1 = smallButton(this, Qt::LeftArrow, QStringLiteral("上一年"), true);
    SpeedButton2 = smallButton(this, Qt::RightArrow, QStringLiteral("下一年"), true);
    PrevMonthBtn = smallButton(this, Qt::LeftArrow, QStringLiteral("上一月"), false);
    NextMonthBtn = smallButton(this, Qt::RightArrow, QStringLiteral("下一月"), false);

    Calendar = new QCalendarWidget(this);
    Calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China)); // 日 一 二 ... headers
    Calendar->setFirstDayOfWeek(Qt::Sunday);
    Calendar->setNavigationBarVisible(false);
    Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar->setGridVisible(true);
    QPalette white = Calendar->palette();
    white.setColor(QPalette::Base, Qt::white);
    Calendar->setPalette(white);

    button_ok = new QPushButton(QStringLiteral("确定[F3]"), this);
    button_ok->setDefault(true);
    button_close = new QPushButton(QStringLiteral("关闭[F4]"), this);

    auto *top = new QHBoxLayout;
    top->addWidget(SpeedButton1);
    top->addWidget(SpeedButton2);
    top->addWidget(TitleLabel, 1);
    top->addWidget(PrevMonthBtn);
    top->addWidget(NextMonthBtn);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(button_ok);
    buttons->addWidget(button_close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    layout->addLayout(top);
    layout->addWidget(Calendar, 1);
    layout->addLayout(buttons);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(PrevMonthBtn, &QToolButton::clicked, this, [this] { PrevMonthBtnClick(); });
    connect(NextMonthBtn, &QToolButton::clicked, this, [this] { NextMonthBtnClick(); });
    connect(Calendar, &QCalendarWidget::selectionChanged, this, [this] { CalendarChange(); });
    connect(Calendar, &QCalendarWidget::activated, this, [this] { CalendarDblClick(); });
    connect(button_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(button_close, &QPushButton::clicked, this, &QDialog::reject);

    // Key preview: the window sees F3 and F4 first, whichever control has the focus.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

QDate TDateForm::Date() const { return Calendar->selectedDate(); }

void TDateForm::SetDate(const QDate &date)
{
    Calendar->setSelectedDate(date);
    Calendar->setCurrentPage(date.year(), date.month());
    CalendarChange();
}

void TDateForm::FormShow() { CalendarChange(); }

void TDateForm::CalendarChange()
{
    const QDate d = Calendar->selectedDate();
    TitleLabel->setText(d.toString(QStringLiteral("yyyy-MM-dd")));
    if (Calendar->yearShown() != d.year() || Calendar->monthShown() != d.month())
        Calendar->setCurrentPage(d.year(), d.month());
}

// QDate::addMonths and addYears keep the day unless the target month is shorter, then they
// give that month's last day: 31 January + 1 month = 28 February, 29 February + 1 year = 28
// February.
void TDateForm::PrevMonthBtnClick() { SetDate(Date().addMonths(-1)); }
void TDateForm::NextMonthBtnClick() { SetDate(Date().addMonths(1)); }
void TDateForm::SpeedButton1Click() { SetDate(Date().addYears(-1)); }
void TDateForm::SpeedButton2Click() { SetDate(Date().addYears(1)); }

bool TDateForm::FormKeyDown(int key)
{
    if (key == Qt::Key_F3) {
        button_ok->click();
        return true;
    }
    if (key == Qt::Key_F4) {
        button_close->click();
        return true;
    }
    return false;
}

void TDateForm::CalendarDblClick() { button_ok->click(); }

void TDateForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

bool TDateForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier && FormKeyDown(key->key()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TDateForm::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier && FormKeyDown(event->key()))
        return;
    QDialog::keyPressEvent(event);
}

QString PickDate(const QString &text, const QString &defaultDate)
{
    QString t = text;
    const int colon = t.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        t = t.left(qMax(0, colon - 2)).trimmed(); // "2004-05-06 12:30:00" -> "2004-05-06"
    TDateForm form;
    if (!t.isEmpty()) {
        QDate d;
        if (textformat::TryStrToDate(t, d))
            form.SetDate(d);
    } else {
        form.SetDate(textformat::StrToDate(defaultDate)); // raises EConvertError for a bad default
    }
    ForceFocus(&form);
    if (form.exec() != QDialog::Accepted)
        return QString();
    return form.Date().toString(QStringLiteral("yyyy-MM-dd"));
}
