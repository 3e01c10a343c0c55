#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

// Number and date texts the way the class library writes and reads them: the display formats
// of fields ("0.########", "#,##0.00", "yyyy-mm-dd") and the strict conversions behind
// AsString assignments. The failing conversions raise EConvertError.
namespace textformat {

// Shortest general text of a number, at most 15 significant digits ("12.5", "3", "1E20").
QString FloatToStr(double value);
// A number by a format of '0', '#', '.', ',' and literal text; up to three sections
// "positive;negative;zero". An empty format gives FloatToStr.
QString FormatFloat(const QString &format, double value);
// A date or time by a format of yyyy, yy, mm, m, dd, d, hh, h, nn, n, ss, s and literals.
QString FormatDateTime(const QString &format, const QDateTime &value);

// Strict readings: surrounding blanks allowed, nothing else. They return false instead of
// raising; the raising forms below word the class library's messages.
bool TryStrToInt(const QString &text, qint64 &value);
bool TryStrToFloat(const QString &text, double &value);
// A two-digit year (0-99) is read within the hundred years that begin this many years before
// the current year.
constexpr int kTwoDigitYearWindow = 70;
int FullYearOfTwoDigits(int yy, int currentYear);
// A date in the order of the short date format, with '-', '/' or '.' between the parts; a
// year of one or two digits by FullYearOfTwoDigits.
bool TryStrToDate(const QString &text, QDate &value);
// A date, optionally followed by a time hh:nn[:ss].
bool TryStrToDateTime(const QString &text, QDateTime &value);

qint64 StrToInt(const QString &text);
double StrToFloat(const QString &text);
QDate StrToDate(const QString &text);
QDateTime StrToDateTime(const QString &text);

// The stored forms of dates in the database.
QString DateToStored(const QDate &d);
QString DateTimeToStored(const QDateTime &d);
bool StoredToDate(const QString &text, QDate &d);
bool StoredToDateTime(const QString &text, QDateTime &d);

} // namespace textformat
