// Numbers as the class library writes them: whole numbers plainly, 15 significant digits, an
// exponent from 1E15 on.
#include "platform/data/DataTypes.h"
#include "platform/data/TextFormat.h"

#include <gtest/gtest.h>

TEST(TextFormat, FloatToStrWritesNumbersAsTheClassLibrary)
{
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {0.0, "0"},          {-0.0, "0"},
        {7, "7"},            {-42, "-42"},
        {10000, "10000"},    {999999999999999.0, "999999999999999"},
        {-999999999999999.0, "-999999999999999"},
        {1e15, "1E15"},      {-1e15, "-1E15"},
        {1e20, "1E20"},      {1.5, "1.5"},
        {-2.25, "-2.25"},    {0.1 + 0.2, "0.3"},
        {1e-5, "1E-5"},      {123456.789, "123456.789"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(textformat::FloatToStr(c.value), QString::fromUtf8(c.text)) << c.value;
}

// Display formats: '0' places always written, '#' places only when needed, ',' before the point
// groups the thousands, quoted and other text stays as it stands; "positive;negative;zero"
// sections, a negative value that rounds to nothing shows no sign. Each format twice over, and
// formats by turns, so that a format read once serves the next value the same.
TEST(TextFormat, FormatFloatFollowsTheFormatsSections)
{
    const struct
    {
        const char *format;
        double value;
        const char *text;
    } cases[] = {
        {"#,##0.00", 1234567.891, "1,234,567.89"}, {"#,##0.00", -1234.5, "-1,234.50"},
        {"#,##0.00", 0, "0.00"},                   {"#,##0.00", -0.001, "0.00"},
        {"0.########", 2.5, "2.5"},                {"0.########", 3, "3"},
        {"0.########", -0.125, "-0.125"},          {"#.##", 0.5, ".5"},
        {"000", 7, "007"},                         {"0", 2.5, "3"},
        {"'¥'#,##0.0", 1234.56, "¥1,234.6"},       {"0.0 元", 12.34, "12.3 元"},
        {"\"a;b\"0", 4, "a;b4"},                   {"0.00;(0.00);零", -3.5, "(3.50)"},
        {"0.00;(0.00);零", 0, "零"},                {"0.00;(0.00);零", 3.5, "3.50"},
        {"0.00;;", -2, "-2.00"},                   {"0.00;;", 0, "0.00"},
        {"文字", 5, "文字"},                        {"", 1.5, "1.5"},
        {"0.00", 0.125, "0.13"},                   {"0", 0.5, "1"},         // an exact half goes up
        {"#,##0", -1234.5, "-1,235"},              {"0.00", 2.675, "2.67"}, // 2.67499...
        {"#,##0.0", 999999.96, "1,000,000.0"},     {"#", 0, ""},
    };
    for (int round = 0; round < 2; ++round)
        for (const auto &c : cases)
            EXPECT_EQ(textformat::FormatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.text))
                << c.format << " " << c.value;
}

// A number is an optional sign, digits with at most one point (a point alone is none), then an
// optional exponent; spaces around it are dropped, anything else refuses the text.
TEST(TextFormat, TryStrToFloatTakesOnlyAPlainNumber)
{
    const struct
    {
        const char *text;
        bool ok;
        double value;
    } cases[] = {
        {"12", true, 12},       {"-3.5", true, -3.5},   {"+4", true, 4},       {"7.", true, 7},
        {".25", true, 0.25},    {"1E3", true, 1000},    {"2.5e-1", true, 0.25}, {"-1e+2", true, -100},
        {" 8 ", true, 8},       {"", false, 0},         {" ", false, 0},        {".", false, 0},
        {"-", false, 0},        {"+.", false, 0},       {"1e", false, 0},       {"1e+", false, 0},
        {"e5", false, 0},       {"1.2.3", false, 0},    {"--1", false, 0},      {"1 2", false, 0},
        {"0x10", false, 0},     {"1,5", false, 0},      {"inf", false, 0},      {"nan", false, 0},
        {"1e999", false, 0},    {"\xef\xbc\x91", false, 0}, // a full-width digit
    };
    for (const auto &c : cases) {
        double v = -1;
        EXPECT_EQ(textformat::TryStrToFloat(QString::fromUtf8(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

// Stored dates are read and written by hand: they must say what the date parser and formatter
// say, for good dates, impossible ones and texts of another shape.
TEST(TextFormat, StoredDatesAgreeWithTheDateParser)
{
    const char *texts[] = {"2024-03-05", "2024-02-29", "2023-02-29", "2024-13-01", "2024-00-10",
                           "0001-01-01", "9999-12-31", "0000-01-01", "2024-3-5",   "2024-03-05 10:11:12",
                           "2024/03/05", "24-03-05",   "",           "abcd-ef-gh", "２０２４-03-05"};
    const QString format = QStringLiteral("yyyy-MM-dd");
    for (const char *t : texts) {
        const QString text = QString::fromUtf8(t);
        QDate d;
        const QDate expected = QDate::fromString(text.left(10), format);
        EXPECT_EQ(textformat::StoredToDate(text, d), expected.isValid()) << t;
        EXPECT_EQ(d, expected) << t;
        if (expected.isValid()) {
            EXPECT_EQ(textformat::DateToStored(d), expected.toString(format)) << t;
        }
    }
    for (const QDate &d : {QDate(), QDate(10000, 1, 1), QDate(-5, 6, 7), QDate(12, 1, 2)})
        EXPECT_EQ(textformat::DateToStored(d), d.toString(format)) << d.toJulianDay();
    // A date field shows its date in the short format, which is the stored one as it comes.
    for (const QDate &d : {QDate(2024, 3, 5), QDate(12, 1, 2), QDate(1999, 12, 31)})
        EXPECT_EQ(textformat::DateToStored(d),
                  textformat::FormatDateTime(QStringLiteral("yyyy-mm-dd"), QDateTime(d, QTime(0, 0))))
            << d.toJulianDay();
}

// A typed date: three numbers parted by "-", "/" or ".", in the short date format's order;
// the numbers read by hand must give what the pattern gave.
TEST(TextFormat, TryStrToDateReadsTypedDates)
{
    const struct
    {
        const char *text;
        QDate date; // invalid: refused
    } cases[] = {
        {"2024-03-05", QDate(2024, 3, 5)},  {" 2024/3/5 ", QDate(2024, 3, 5)}, {"24.3.5", QDate(2024, 3, 5)},
        {"\t2024-03-05\r\n", QDate(2024, 3, 5)},
        {"2024-02-30", QDate()},            {"2024-003-05", QDate()},          {"12345-1-1", QDate()},
        {"2024-03", QDate()},               {"2024-03-05-1", QDate()},         {"2024 03 05", QDate()},
        {"2024-03-05x", QDate()},           {"", QDate()},                     {"--", QDate()},
        {"2024-3-123", QDate()},            {"\xef\xbc\x92\xef\xbc\x90\xef\xbc\x92\xef\xbc\x94-1-1", QDate()},
    };
    for (const auto &c : cases) {
        QDate d;
        EXPECT_EQ(textformat::TryStrToDate(QString::fromUtf8(c.text), d), c.date.isValid()) << c.text;
        if (c.date.isValid()) {
            EXPECT_EQ(d, c.date) << c.text;
        }
    }
}

// A two-digit year falls within the hundred years that begin 70 years before the current year.
TEST(TextFormat, TwoDigitYearsFallInTheWindowOfTheCurrentYear)
{
    const struct
    {
        int current, yy, year;
    } cases[] = {
        {2026, 55, 2055}, {2026, 56, 1956}, {2026, 0, 2000},  {2026, 99, 1999}, {2026, 26, 2026},
        {2000, 29, 2029}, {2000, 30, 1930}, {2000, 0, 2000},  {2069, 99, 1999}, {2070, 99, 2099},
        {2070, 0, 2000},  {2071, 0, 2100},  {2071, 1, 2001},  {2099, 28, 2128}, {2099, 29, 2029},
    };
    for (const auto &c : cases)
        EXPECT_EQ(textformat::FullYearOfTwoDigits(c.yy, c.current), c.year) << c.current << " " << c.yy;

    // Typed dates use the window of this year, at both of its edges.
    const int now = QDate::currentDate().year();
    for (int year : {now - 70, now - 69, now, now + 28, now + 29}) {
        QDate d;
        const QString text = QStringLiteral("%1-3-1").arg(year % 100, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(textformat::TryStrToDate(text, d)) << text.toStdString();
        EXPECT_EQ(d, QDate(year, 3, 1)) << text.toStdString();
    }
}

// A text written once is kept for the value and format, never for other separators; a value
// and its negative are kept apart.
TEST(TextFormat, FormatFloatFollowsTheSeparatorsOfTheMoment)
{
    TFormatSettings &settings = FormatSettings();
    const TFormatSettings was = settings;
    const QString format = QStringLiteral("#,##0.00");
    EXPECT_EQ(textformat::FormatFloat(format, 1234.5), "1,234.50");
    EXPECT_EQ(textformat::FormatFloat(format, -1234.5), "-1,234.50");
    settings.DecimalSeparator = QLatin1Char(',');
    settings.ThousandSeparator = QLatin1Char('.');
    EXPECT_EQ(textformat::FormatFloat(format, 1234.5), "1.234,50");
    settings = was;
    EXPECT_EQ(textformat::FormatFloat(format, 1234.5), "1,234.50");
    EXPECT_EQ(textformat::FormatFloat(QStringLiteral("0.0"), 1234.5), "1234.5");
}
