#pragma once
#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QPushButton;
class QToolButton;

// The modal calendar window behind every date button ("日期选择窗口"). The opener sets the
// calendar's date, may recolour the calendar and recaption the buttons, shows the window and,
// after OK, reads the calendar's date (or the title, the same date as "YYYY-MM-DD"). F3 and
// F4 press OK and close whatever their captions say.
class TDateForm : public QDialog
{
public:
    explicit TDateForm(QWidget *parent = nullptr);

    QLabel *TitleLabel;
    QToolButton *SpeedButton1; // one year back
    QToolButton *SpeedButton2; // one year on
    QToolButton *PrevMonthBtn;
    QToolButton *NextMonthBtn;
    QCalendarWidget *Calendar;
    QPushButton *button_ok;
    QPushButton *button_close;

    // The calendar's date (what the opener sets before showing and reads after OK).
    QDate Date() const;
    void SetDate(const QDate &date);

    void FormShow();
    void CalendarChange();
    void PrevMonthBtnClick();
    void NextMonthBtnClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    // F3 and F4; true when the key was taken.
    bool FormKeyDown(int key);
    void CalendarDblClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// The date picker opened on `text` (a date, possibly with a time after it) or, when the text
// is empty, on `defaultDate`. The chosen date as "yyyy-mm-dd", or the empty text when the user
// cancelled. An empty text with a default that is not a date raises EConvertError.
QString PickDate(const QString &text, const QString &defaultDate);
