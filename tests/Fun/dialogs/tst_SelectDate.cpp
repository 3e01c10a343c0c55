// The date picker window driven on the offscreen platform: its year and month steps, its keys
// and buttons, and PickDate around it.
#include "Fun/SelectDateUnit.h"

#include "platform/base/Exceptions.h"
#include "support/WidgetHelpers.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using testhelpers::whenModalShown;

namespace {

QDate ymd(int y, int m, int d) { return QDate(y, m, d); }

TEST(TDateForm, YearAndMonthStepsKeepTheDayOrTakeTheMonthsLastDay)
{
    struct Case
    {
        QDate start;
        // A pointer to member lets the table name a button before any form exists; each round
        // applies it to its own form.
        QToolButton *TDateForm::*button;
        QDate expected;
    };
    // 2004 is a leap year: 29 February moves to the 28th in 2005 and 2003, while 31 March steps
    // back to 29 February. The last two rows cross the year end in both directions.
    const Case cases[] = {
        {ymd(2004, 2, 29), &TDateForm::SpeedButton2, ymd(2005, 2, 28)},
        {ymd(2004, 2, 29), &TDateForm::SpeedButton1, ymd(2003, 2, 28)},
        {ymd(2005, 1, 31), &TDateForm::NextMonthBtn, ymd(2005, 2, 28)},
        {ymd(2004, 3, 31), &TDateForm::PrevMonthBtn, ymd(2004, 2, 29)},
        {ymd(2004, 12, 15), &TDateForm::NextMonthBtn, ymd(2005, 1, 15)},
        {ymd(2005, 1, 15), &TDateForm::PrevMonthBtn, ymd(2004, 12, 15)},
    };
    for (const Case &c : cases) {
        TDateForm form;
        form.SetDate(c.start);
        testhelpers::showSized(&form, 315, 197);
        (form.*c.button)->click();
        EXPECT_EQ(form.Date(), c.expected) << c.start.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(form.TitleLabel->text(), c.expected.toString(QStringLiteral("yyyy-MM-dd")));
        // The page shown is checked apart from the selected date, because a calendar widget can
        // display a month other than that of its selection.
        EXPECT_EQ(form.Calendar->monthShown(), c.expected.month());
        EXPECT_EQ(form.Calendar->yearShown(), c.expected.year());
    }
}

TEST(TDateForm, TitleShowsTheOpenersDateOnShowAndWeeksStartOnSunday)
{
    TDateForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("日期选择窗口"));
    EXPECT_EQ(form.Calendar->firstDayOfWeek(), Qt::Sunday);
    // The date goes straight to the calendar and the title gets a wrong text, so the title can be
    // right below only if showing the form rebuilds it from the calendar.
    form.Calendar->setSelectedDate(ymd(2006, 7, 8));
    form.TitleLabel->setText(QStringLiteral("design"));
    testhelpers::showSized(&form, 315, 197);
    EXPECT_EQ(form.TitleLabel->text(), QStringLiteral("2006-07-08"));
    EXPECT_FALSE(testhelpers::grabToPng(&form, QStringLiteral("date_picker")).isEmpty());
}

TEST(TDateForm, KeysAndButtonsCloseWithOrWithoutAChoice)
{
    struct Case
    {
        const char *name;
        std::function<void(TDateForm *)> act;
        int result;
    };
    const Case cases[] = {
        {"F3", [](TDateForm *f) { QTest::keyClick(f->Calendar, Qt::Key_F3); }, QDialog::Accepted},
        {"ok button", [](TDateForm *f) { f->button_ok->click(); }, QDialog::Accepted},
        {"Enter on a day", [](TDateForm *f) {
             // The calendar draws its days in an inner table view, so Enter is sent there, as it
             // would be with a day focused.
             QTest::keyClick(f->Calendar->findChild<QTableView *>(), Qt::Key_Return);
         }, QDialog::Accepted},
        {"F4", [](TDateForm *f) { QTest::keyClick(f->button_ok, Qt::Key_F4); }, QDialog::Rejected},
        {"close button", [](TDateForm *f) { f->button_close->click(); }, QDialog::Rejected},
        {"close box", [](TDateForm *f) { f->close(); }, QDialog::Rejected},
    };
    for (const Case &c : cases) {
        TDateForm form;
        // A known date, so the check after exec shows that neither accepting nor rejecting changes
        // it.
        form.SetDate(ymd(2004, 5, 6));
        // Recaptioned buttons keep their keys.
        form.button_ok->setText(QStringLiteral("确认[F3]"));
        form.button_close->setText(QStringLiteral("关闭[F12]"));
        // Must be set up before exec, which returns only once the action has closed the window.
        whenModalShown([&](QDialog *d) {
            auto *f = static_cast<TDateForm *>(d);
            f->Calendar->setFocus();
            c.act(f);
        });
        EXPECT_EQ(form.exec(), c.result) << c.name;
        EXPECT_EQ(form.Date(), ymd(2004, 5, 6)) << c.name;
    }
}

TEST(PickDate, OpensOnTheDatePartOfADateAndTime)
{
    QString shown;
    whenModalShown([&](QDialog *d) {
        shown = static_cast<TDateForm *>(d)->TitleLabel->text();
        // Closing gives an empty string even though the window opened on a valid date.
        static_cast<TDateForm *>(d)->button_close->click();
    });
    EXPECT_EQ(PickDate(QStringLiteral("2004-05-06 08:00:00"), QStringLiteral("2000-01-01")),
              QString());
    EXPECT_EQ(shown, QStringLiteral("2004-05-06"));
}

TEST(PickDate, OkGivesTheChosenDateAfterSteps)
{
    whenModalShown([](QDialog *d) {
        auto *f = static_cast<TDateForm *>(d);
        // The empty text makes the default the starting date: 31 January steps to 28 February, the
        // last day of the shorter month.
        f->NextMonthBtn->click();
        QTest::keyClick(f->Calendar, Qt::Key_F3);
    });
    EXPECT_EQ(PickDate(QString(), QStringLiteral("2005-01-31")), QStringLiteral("2005-02-28"));
}

TEST(PickDate, AnInvalidTextKeepsTheDefaultCalendarDate)
{
    QDate shown;
    whenModalShown([&](QDialog *d) {
        shown = static_cast<TDateForm *>(d)->Date();
        // OK is pressed without any step, so the result is exactly the date the window opened
        // with.
        static_cast<TDateForm *>(d)->button_ok->click();
    });
    // 30 February does not exist. The text is not empty, so the 1999 default is not used either,
    // and the calendar stays on today.
    const QString chosen = PickDate(QStringLiteral("2005-02-30"), QStringLiteral("1999-01-01"));
    EXPECT_EQ(shown, QDate::currentDate());
    EXPECT_EQ(chosen, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

TEST(PickDate, EmptyTextWithAnInvalidDefaultRaisesTheConversionError)
{
    // Unlike an invalid text, an invalid default raises. No handler is set up to close a window,
    // so the exception has to come before one opens.
    EXPECT_THROW(PickDate(QString(), QStringLiteral("2005-13-01")), EConvertError);
}

} // namespace
