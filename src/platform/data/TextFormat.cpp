#include "platform/data/TextFormat.h"

#include "platform/data/DataTypes.h"
#include "platform/base/Exceptions.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

TFormatSettings &FormatSettings()
{
    static TFormatSettings settings;
    return settings;
}


namespace textformat {

QString FloatToStr(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    // A whole number below 1E15 is written plainly: no need for the general conversion.
    if (std::abs(value) < 1e15 && value == std::trunc(value))
        return QString::number(qint64(value));
    QString s = QString::number(value, 'g', 15);
    // Qt writes "1e+20"; the class library writes "1E20".
    int e = s.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        QString mant = s.left(e);
        QString exp = s.mid(e + 1);
        bool neg = exp.startsWith(QLatin1Char('-'));
        if (exp.startsWith(QLatin1Char('+')) || neg)
            exp.remove(0, 1);
        while (exp.size() > 1 && exp.startsWith(QLatin1Char('0')))
            exp.remove(0, 1);
        s = mant + QLatin1Char('E') + (neg ? QStringLiteral("-") : QString()) + exp;
    }
    if (FormatSettings().DecimalSeparator != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
    return s;
}

namespace {

// One section of a number format, read: the literals before and after the digit pattern and
// the pattern's places.
struct TNumberSection
{
    QString prefix, suffix;
    int intZeros = 0, fracZeros = 0, fracHashes = 0;
    bool thousands = false;
    bool pattern = false; // digits or a point: without them the section is its text only
    bool empty = true;    // the section's text was empty
};

// Splits a format into its sections, keeping ';' inside quotes.
QStringList splitSections(const QString &format)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

TNumberSection readSection(const QString &section)
{
    // Read the pattern: literals before, the digit pattern, literals after.
    TNumberSection r;
    r.empty = section.isEmpty();
    bool seenPoint = false, seenDigits = false, inPattern = false;
    bool afterPattern = false;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (afterPattern || seenDigits ? r.suffix : r.prefix) += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            if (seenDigits)
                afterPattern = true;
            continue;
        }
        bool patternChar = c == QLatin1Char('0') || c == QLatin1Char('#') ||
                           c == QLatin1Char('.') || c == QLatin1Char(',');
        if (patternChar && !afterPattern) {
            inPattern = true;
            if (c == QLatin1Char('.')) {
                seenPoint = true;
            } else if (c == QLatin1Char(',')) {
                if (!seenPoint)
                    r.thousands = true;
            } else {
                seenDigits = true;
                if (seenPoint)
                    (c == QLatin1Char('0') ? r.fracZeros : r.fracHashes)++;
                else if (c == QLatin1Char('0'))
                    r.intZeros++;
            }
        } else {
            if (inPattern)
                afterPattern = true;
            (afterPattern ? r.suffix : r.prefix) += c;
        }
    }
    r.pattern = seenDigits || seenPoint;
    return r;
}

QString formatSection(const TNumberSection &section, double value)
{
    if (!section.pattern)
        return section.prefix + section.suffix;
    const int maxFrac = section.fracZeros + section.fracHashes;
    // The digits as QString::number writes them (an exact half rounds away from zero), then
    // laid out in one pass: a bound edit or a grid cell formats its value at every show.
    const QString digits = QString::number(std::fabs(value), 'f', maxFrac);
    const QChar *from = digits.constData(), *end = from + digits.size();
    const QChar *dot = std::find(from, end, QLatin1Char('.'));
    const QChar *intFrom = from, *intTo = dot;
    const QChar *fracFrom = dot < end ? dot + 1 : end, *fracTo = end;
    while (fracTo - fracFrom > section.fracZeros && fracTo[-1] == QLatin1Char('0'))
        --fracTo;
    // Leading zeros beyond the pattern's '0' places are dropped ("#.##" of 0.5 is ".5").
    while (intTo - intFrom > section.intZeros && *intFrom == QLatin1Char('0'))
        ++intFrom;
    const int intDigits = int(intTo - intFrom);
    const int padding = std::max(0, section.intZeros - intDigits);
    const int width = intDigits + padding;
    QString out;
    out.reserve(section.prefix.size() + 2 * width + int(fracTo - fracFrom) + 1 + section.suffix.size());
    out += section.prefix;
    for (int i = 0; i < width; ++i) {
        // Grouped by threes from the point.
        if (section.thousands && i > 0 && (width - i) % 3 == 0)
            out += FormatSettings().ThousandSeparator;
        out += i < padding ? QChar(QLatin1Char('0')) : intFrom[i - padding];
    }
    if (fracTo > fracFrom) {
        out += FormatSettings().DecimalSeparator;
        out += QStringView(fracFrom, fracTo);
    }
    return out + section.suffix;
}

// A format's sections, read once: a list shows the same few formats in every row and edit.
const std::vector<TNumberSection> &numberFormat(const QString &format)
{
    thread_local QHash<QString, std::vector<TNumberSection>> read;
    if (const auto it = read.constFind(format); it != read.constEnd())
        return *it;
    if (read.size() >= 256) // formats of the program's own descriptions: a handful
        read.clear();
    std::vector<TNumberSection> sections;
    for (const QString &section : splitSections(format))
        sections.push_back(readSection(section));
    return *read.insert(format, std::move(sections));
}

QString formatFloatNow(const QString &format, double value)
{
    const std::vector<TNumberSection> &sections = numberFormat(format);
    if (value == 0 && sections.size() >= 3 && !sections[2].empty)
        return formatSection(sections[2], 0);
    if (value < 0 && sections.size() >= 2 && !sections[1].empty)
        return formatSection(sections[1], value);
    QString text = formatSection(sections[0], value);
    // A negative value that rounds to zero shows no sign.
    if (value < 0 && std::any_of(text.cbegin(), text.cend(), [](QChar c) {
            return c >= QLatin1Char('1') && c <= QLatin1Char('9');
        }))
        text.prepend(QLatin1Char('-'));
    return text;
}

} // namespace

QString FormatFloat(const QString &format, double value)
{
    if (format.isEmpty())
        return FloatToStr(value);
    // The texts last written, by value: the bound edits and the grid cells of a window show
    // the same few values at every step. A text holds for its format and separators only.
    struct Kept
    {
        QString format, text;
        quint64 bits = 0;
        QChar decimal, thousands;
    };
    thread_local std::array<Kept, 64> kept; // as many as the slot's six bits
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Mixed so that a value and its negative (a bill and its return) keep apart.
    const quint64 slot = ((bits ^ quint64(format.size())) * 0x9E3779B97F4A7C15ull) >> 58;
    Kept &k = kept[size_t(slot)];
    const TFormatSettings &settings = FormatSettings();
    if (k.bits == bits && !k.text.isNull() && k.decimal == settings.DecimalSeparator &&
        k.thousands == settings.ThousandSeparator && k.format == format)
        return k.text;
    k.text = formatFloatNow(format, value);
    k.format = format;
    k.bits = bits;
    k.decimal = settings.DecimalSeparator;
    k.thousands = settings.ThousandSeparator;
    return k.text;
}


QString FormatDateTime(const QString &format, const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    const int n = format.size();
    bool lastWasHour = false;
    for (int i = 0; i < n;) {
        QChar c = format[i].toLower();
        int run = 1;
        while (i + run < n && format[i + run].toLower() == c)
            run++;
        auto two = [](int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            int end = format.indexOf(format[i], i + 1);
            if (end < 0)
                end = n;
            out += format.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == QLatin1Char('y')) {
            out += run >= 3 ? QString::number(d.year()).rightJustified(4, QLatin1Char('0'))
                            : two(d.year() % 100);
        } else if (c == QLatin1Char('m')) {
            int v = lastWasHour ? t.minute() : d.month();
            out += run >= 2 ? two(v) : QString::number(v);
        } else if (c == QLatin1Char('d')) {
            out += run >= 2 ? two(d.day()) : QString::number(d.day());
        } else if (c == QLatin1Char('h')) {
            out += run >= 2 ? two(t.hour()) : QString::number(t.hour());
        } else if (c == QLatin1Char('n')) {
            out += run >= 2 ? two(t.minute()) : QString::number(t.minute());
        } else if (c == QLatin1Char('s')) {
            out += run >= 2 ? two(t.second()) : QString::number(t.second());
        } else {
            out += format.mid(i, run);
        }
        if (c != QLatin1Char(':') && c != QLatin1Char(' '))
            lastWasHour = c == QLatin1Char('h');
        i += run;
    }
    return out;
}

bool TryStrToInt(const QString &text, qint64 &value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    value = t.toLongLong(&ok);
    return ok;
}

namespace {

// Whether `t` reads as [+-]?(digits[.digits] | .digits)([eE][+-]?digits)?, the ASCII digits only:
// checked by hand, as it is for every value a list converts.
bool isPlainNumber(QStringView t)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digit = [&t](qsizetype at) { return t[at] >= QLatin1Char('0') && t[at] <= QLatin1Char('9'); };
    auto digits = [&]() {
        const qsizetype from = i;
        while (i < n && digit(i))
            ++i;
        return i - from;
    };
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    const qsizetype whole = digits();
    if (i < n && t[i] == QLatin1Char('.')) {
        ++i;
        if (digits() == 0 && whole == 0)
            return false;
    } else if (whole == 0) {
        return false;
    }
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == n;
}

} // namespace

bool TryStrToFloat(const QString &text, double &value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (FormatSettings().DecimalSeparator != QLatin1Char('.'))
        t.replace(FormatSettings().DecimalSeparator, QLatin1Char('.'));
    if (!isPlainNumber(t))
        return false;
    // A plain number is ASCII: converted from a small buffer without the string's own
    // parser (correctly rounded as that is); a long text or one out of range goes there.
    char buffer[64];
    if (t.size() < qsizetype(sizeof buffer)) {
        const QStringView v = QStringView(t).mid(t.startsWith(QLatin1Char('+')) ? 1 : 0);
        for (qsizetype i = 0; i < v.size(); ++i)
            buffer[i] = char(v[i].unicode());
        const char *end = buffer + v.size();
        double parsed = 0;
        const auto [stop, error] = std::from_chars(buffer, end, parsed);
        if (error == std::errc() && stop == end && std::isfinite(parsed)) {
            value = parsed;
            return true;
        }
    }
    bool ok = false;
    value = t.toDouble(&ok);
    return ok && std::isfinite(value);
}

namespace {

// The order of year, month and day in the short date format: "ymd", "mdy" or "dmy"; worked
// out again only when the format changed.
QString dateOrder()
{
    static QString format, known;
    if (!known.isEmpty() && format == FormatSettings().ShortDateFormat)
        return known;
    format = FormatSettings().ShortDateFormat;
    QString order;
    for (QChar c : format.toLower()) {
        if ((c == QLatin1Char('y') || c == QLatin1Char('m') || c == QLatin1Char('d')) &&
            !order.contains(c))
            order += c;
    }
    known = order.size() == 3 ? order : QStringLiteral("ymd");
    return known;
}

} // namespace

// The three numbers of a date text in ASCII: digits (1-4, 1-2, 1-4 of them) parted by "-",
// "/" or ".", white space around. False when the text has another shape; `ascii` false when
// it holds anything outside ASCII (left to the pattern, whose digits and spaces are Unicode's).
bool splitAsciiDate(QStringView t, QStringView parts[3], bool &ascii)
{
    ascii = std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii)
        return false;
    auto space = [](QChar c) { return c == QLatin1Char(' ') || (c >= QLatin1Char('\t') && c <= QLatin1Char('\r')); };
    qsizetype i = 0, n = t.size();
    while (i < n && space(t[i]))
        ++i;
    while (n > i && space(t[n - 1]))
        --n;
    const int widest[3] = {4, 2, 4};
    for (int k = 0; k < 3; ++k) {
        const qsizetype from = i;
        while (i < n && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'))
            ++i;
        if (i == from || i - from > widest[k])
            return false;
        parts[k] = t.mid(from, i - from);
        if (k < 2) {
            if (i >= n || !(t[i] == QLatin1Char('-') || t[i] == QLatin1Char('/') || t[i] == QLatin1Char('.')))
                return false;
            ++i;
        }
    }
    return i == n;
}

int FullYearOfTwoDigits(int yy, int currentYear)
{
    const int base = currentYear - kTwoDigitYearWindow;
    int year = base / 100 * 100 + yy;
    if (year < base)
        year += 100;
    return year;
}

bool TryStrToDate(const QString &text, QDate &value)
{
    QStringView found[3];
    QStringList captured;
    bool ascii = false;
    if (!splitAsciiDate(text, found, ascii)) {
        if (ascii)
            return false;
        static const QRegularExpression parts(
            QStringLiteral("^\\s*(\\d{1,4})[-/.](\\d{1,2})[-/.](\\d{1,4})\\s*$"));
        const auto m = parts.match(text);
        if (!m.hasMatch())
            return false;
        for (int i = 0; i < 3; ++i)
            captured << m.captured(i + 1);
        for (int i = 0; i < 3; ++i)
            found[i] = captured[i];
    }
    const QString order = dateOrder();
    int y = 0, mo = 0, d = 0;
    QStringView ytext;
    for (int i = 0; i < 3; ++i) {
        const QStringView part = found[i];
        const int v = part.toInt();
        if (order[i] == QLatin1Char('y')) {
            y = v;
            ytext = part;
        } else if (order[i] == QLatin1Char('m')) {
            if (part.size() > 2)
                return false;
            mo = v;
        } else {
            if (part.size() > 2)
                return false;
            d = v;
        }
    }
    if (ytext.size() <= 2)
        y = FullYearOfTwoDigits(y, QDate::currentDate().year());
    value = QDate(y, mo, d);
    return value.isValid();
}

bool TryStrToDateTime(const QString &text, QDateTime &value)
{
    const QString t = text.trimmed();
    const int space = t.indexOf(QLatin1Char(' '));
    QDate d;
    if (space < 0) {
        if (!TryStrToDate(t, d))
            return false;
        value = QDateTime(d, QTime(0, 0));
        return true;
    }
    if (!TryStrToDate(t.left(space), d))
        return false;
    static const QRegularExpression timeRe(
        QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const auto m = timeRe.match(t.mid(space + 1).trimmed());
    if (!m.hasMatch())
        return false;
    const QTime tm(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!tm.isValid())
        return false;
    value = QDateTime(d, tm);
    return true;
}

qint64 StrToInt(const QString &text)
{
    qint64 v = 0;
    if (!TryStrToInt(text, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

double StrToFloat(const QString &text)
{
    double v = 0;
    if (!TryStrToFloat(text, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

QDate StrToDate(const QString &text)
{
    QDate d;
    if (!TryStrToDate(text, d))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return d;
}

QDateTime StrToDateTime(const QString &text)
{
    QDateTime d;
    if (!TryStrToDateTime(text, d))
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return d;
}

QString DateToStored(const QDate &d)
{
    // Years 1 to 9999 written by hand (the locale's formatter costs more than the row it is
    // for); any other date as the formatter writes it.
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    const int parts[3] = {d.year(), d.month(), d.day()};
    QString text(10, QLatin1Char('-'));
    QChar *out = text.data();
    auto digits = [&out](int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            out[i] = QLatin1Char(char('0' + value % 10));
        out += width + 1;
    };
    digits(parts[0], 4);
    digits(parts[1], 2);
    digits(parts[2], 2);
    return text;
}

QString DateTimeToStored(const QDateTime &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

bool StoredToDate(const QString &text, QDate &d)
{
    // "yyyy-MM-dd" read by hand; anything else the way the date parser reads it.
    const QStringView v = QStringView(text).left(10);
    auto digit = [&v](int i) { return v[i] >= QLatin1Char('0') && v[i] <= QLatin1Char('9'); };
    if (v.size() == 10 && v[4] == QLatin1Char('-') && v[7] == QLatin1Char('-') && digit(0) &&
        digit(1) && digit(2) && digit(3) && digit(5) && digit(6) && digit(8) && digit(9)) {
        auto number = [&v](int from, int width) {
            int n = 0;
            for (int i = from; i < from + width; ++i)
                n = n * 10 + (v[i].unicode() - '0');
            return n;
        };
        d = QDate(number(0, 4), number(5, 2), number(8, 2));
        return d.isValid();
    }
    d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid();
}

bool StoredToDateTime(const QString &text, QDateTime &d)
{
    if (text.size() <= 10) {
        QDate date;
        if (!StoredToDate(text, date))
            return false;
        d = QDateTime(date, QTime(0, 0));
        return true;
    }
    d = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return d.isValid();
}

} // namespace textformat
