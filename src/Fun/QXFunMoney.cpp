// Numbers as text: lenient parsing, the named rounding rules and the money display format.
#include "Fun/QXFun.h"
#include "platform/text/Gbk.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const QChar kMoneySign(0xFFE5); // "￥"

// Blanks and control characters, as the code page's trim removes them.
inline bool isBlank(QChar c) { return c.unicode() <= ' '; }

// A decimal number held exactly: sign and digits, the last `scale` of which are decimals.
// Big enough for any double written with up to ten decimals.
struct Scaled
{
    bool neg = false;
    int len = 0;
    char digits[352];

    bool isZero() const
    {
        for (int i = 0; i < len; ++i)
            if (digits[i] != '0')
                return false;
        return true;
    }
};

// Adds one to the magnitude.
void incrementMagnitude(Scaled &s)
{
    int i = s.len - 1;
    while (i >= 0 && s.digits[i] == '9')
        s.digits[i--] = '0';
    if (i >= 0) {
        ++s.digits[i];
    } else {
        std::memmove(s.digits + 1, s.digits, s.len);
        s.digits[0] = '1';
        ++s.len;
    }
}

void stripLeadingZeros(Scaled &s)
{
    int lead = 0;
    while (lead < s.len - 1 && s.digits[lead] == '0')
        ++lead;
    if (lead) {
        std::memmove(s.digits, s.digits + lead, s.len - lead);
        s.len -= lead;
    }
}

// Adds k (small, any sign) units of the last digit to the signed value, exactly.
void addUnits(Scaled &s, int k)
{
    if (k == 0)
        return;
    const bool sameSign = (k > 0) != s.neg;
    int units = std::abs(k);
    if (sameSign) {
        while (units-- > 0)
            incrementMagnitude(s);
        return;
    }
    // Magnitude minus units; when the magnitude is smaller the sign turns.
    stripLeadingZeros(s);
    if (s.len == 1 && s.digits[0] - '0' < units) {
        s.digits[0] = static_cast<char>('0' + units - (s.digits[0] - '0'));
        s.neg = !s.neg;
        return;
    }
    for (int i = s.len - 1; units > 0 && i >= 0; --i) {
        int d = s.digits[i] - '0' - units;
        units = 0;
        if (d < 0) {
            d += 10;
            units = 1;
        }
        s.digits[i] = static_cast<char>('0' + d);
    }
    stripLeadingZeros(s);
    if (s.isZero())
        s.neg = false;
}

// Drops the last digit, rounding half away from zero.
void roundOffLastDigit(Scaled &s)
{
    const bool up = s.digits[s.len - 1] >= '5';
    --s.len;
    if (s.len == 0) {
        s.digits[0] = '0';
        s.len = 1;
    }
    if (up)
        incrementMagnitude(s);
    if (s.isZero())
        s.neg = false;
}

// The value written with n decimals as the fixed-point format does: the decimal expansion is
// taken to 18 significant digits first, then rounded half away from zero at n decimals. So a
// double just below a half (1.005 is 1.00499999999999989...) rounds down.
Scaled writeFixed(double value, int n)
{
    Scaled s;
    if (!std::isfinite(value) || value == 0) {
        s.digits[0] = '0';
        s.len = 1;
        return s;
    }
    // 18 significant digits, correctly rounded: d.ddddddddddddddddde[+-]XX
    char e[40];
    const auto r = std::to_chars(e, e + sizeof e - 1, std::fabs(value),
                                 std::chars_format::scientific, 17);
    *r.ptr = 0;
    char d[18];
    d[0] = e[0];
    std::memcpy(d + 1, e + 2, 17);
    const int exponent = std::atoi(e + 20);
    const int keep = exponent + 1 + n; // digits of d up to the n-th decimal
    if (keep >= 18) {
        std::memcpy(s.digits, d, 18);
        std::memset(s.digits + 18, '0', keep - 18);
        s.len = keep;
    } else if (keep <= 0) {
        s.digits[0] = (keep == 0 && d[0] >= '5') ? '1' : '0';
        s.len = 1;
    } else {
        std::memcpy(s.digits, d, keep);
        s.len = keep;
        if (d[keep] >= '5')
            incrementMagnitude(s);
    }
    s.neg = value < 0 && !s.isZero();
    return s;
}

QString toText(const Scaled &s, int n)
{
    char out[sizeof s.digits + 8];
    int o = 0;
    if (s.neg)
        out[o++] = '-';
    int len = s.len;
    const char *digits = s.digits;
    while (len > 1 && *digits == '0') {
        ++digits;
        --len;
    }
    if (len <= n) {
        out[o++] = '0';
        out[o++] = '.';
        for (int i = len; i < n; ++i)
            out[o++] = '0';
        std::memcpy(out + o, digits, len);
        o += len;
    } else {
        std::memcpy(out + o, digits, len - n);
        o += len - n;
        if (n > 0) {
            out[o++] = '.';
            std::memcpy(out + o, digits + len - n, n);
            o += n;
        }
    }
    return QString::fromLatin1(out, o);
}

// Units of the first dropped decimal that a rule adds before rounding half away from zero.
int ruleShift(const QString &ruleName)
{
    if (ruleName == QStringLiteral("五舍六入"))
        return -1;
    if (ruleName == QStringLiteral("三舍四入"))
        return 1;
    if (ruleName == QStringLiteral("二舍三入"))
        return 2;
    if (ruleName == QStringLiteral("一舍二入"))
        return 3;
    return 0;
}

// Sign, digits with at most one point, optional exponent; at least one digit before the
// exponent.
bool isPlainNumber(const char *p, const char *end)
{
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    int digits = 0;
    bool point = false;
    for (; p < end; ++p) {
        if (*p >= '0' && *p <= '9') {
            ++digits;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        const char *expStart = p;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
        if (p == expStart)
            return false;
    }
    return p == end;
}

// The "###,###.####" display of a rounded text (at most four decimals): thousands grouped,
// trailing zeros dropped, no digit before the point below one, nothing at all for zero.
QString displayPattern(const QString &rounded)
{
    QStringView t(rounded);
    const bool neg = t.startsWith(u'-');
    if (neg)
        t = t.mid(1);
    const qsizetype point = t.indexOf(u'.');
    QStringView whole = point < 0 ? t : t.left(point);
    QStringView frac = point < 0 ? QStringView() : t.mid(point + 1);
    while (!frac.isEmpty() && frac.back() == u'0')
        frac.chop(1);
    while (!whole.isEmpty() && whole.front() == u'0')
        whole = whole.mid(1);
    if (whole.isEmpty() && frac.isEmpty())
        return QString();
    QString out;
    out.reserve(rounded.size() + rounded.size() / 3 + 2);
    if (neg)
        out += u'-';
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            out += u',';
        out += whole[i];
    }
    if (!frac.isEmpty()) {
        out += u'.';
        out += frac;
    }
    return out;
}

} // namespace

double StrToMoney(const QString &text)
{
    QStringView s(text);
    const qsizetype sign = s.indexOf(kMoneySign);
    if (sign >= 0)
        s = s.mid(sign + 1);
    // Removing every comma and trimming after each removal leaves the same text as removing
    // them all and trimming once.
    QVarLengthArray<char, 128> buf;
    qsizetype b = 0, e = s.size();
    while (b < e && (isBlank(s[b]) || s[b] == u','))
        ++b;
    while (e > b && (isBlank(s[e - 1]) || s[e - 1] == u','))
        --e;
    for (qsizetype i = b; i < e; ++i) {
        const QChar c = s[i];
        if (c == u',')
            continue;
        if (c.unicode() > 0x7F)
            return 0;
        buf.append(static_cast<char>(c.unicode()));
    }
    const char *begin = buf.constData();
    const char *end = begin + buf.size();
    if (begin == end || !isPlainNumber(begin, end))
        return 0;
    if (*begin == '+')
        ++begin;
    double value = 0;
    const auto r = std::from_chars(begin, end, value, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(value))
        return 0;
    return value;
}

QString RoundToText(int decimals, const QString &ruleName, double value)
{
    const int n = (decimals >= 1 && decimals <= 9) ? decimals : 0;
    const int shift = ruleShift(ruleName);
    QString text;
    if (shift == 0) {
        text = toText(writeFixed(value, n), n);
    } else {
        // One decimal more, then the shift added exactly to that decimal value and the last
        // digit rounded off half away from zero. The shift is added to the signed value, so
        // negative values are moved the same way as positive ones.
        Scaled s = writeFixed(value, n + 1);
        addUnits(s, shift);
        roundOffLastDigit(s);
        text = toText(s, n);
    }
    return text.isEmpty() ? QStringLiteral("0") : text;
}

QString FormatMoney(double value, int decimals, bool withSign)
{
    int n = decimals;
    if (n != 10 && n > 4)
        n = 4;
    const QString rounded = RoundToText(n == 10 ? 2 : n, QStringLiteral("四舍五入"), value);
    QString text = displayPattern(rounded);
    if (text.startsWith(u'.'))
        text.prepend(u'0');
    else if (text.startsWith(QStringLiteral("-.")))
        text.insert(1, u'0');
    if (n >= 1 && n <= 4) {
        if (text.isEmpty())
            text = QStringLiteral("0.0000");
        else if (!text.contains(u'.'))
            text += QStringLiteral(".0000");
        else
            text += QStringLiteral("0000");
        text.truncate(text.indexOf(u'.') + 1 + n);
    } else if (text.isEmpty()) {
        return withSign ? QString(kMoneySign) + QStringLiteral("0.00") : QStringLiteral("0");
    }
    return withSign ? kMoneySign + text : text;
}

QString ZeroPad(const QString &text, int width)
{
    // The width counts GBK bytes, as every width of the stored 8-bit texts does. The leading
    // characters that do not fit go; a two-byte character that fits only by half goes whole.
    const QString padded = QStringLiteral("000000000") + text;
    qsizetype start = padded.size();
    int bytes = 0;
    while (start > 0) {
        // A surrogate pair is one character: it is kept or dropped whole.
        const qsizetype units =
            start > 1 && padded[start - 1].isLowSurrogate() && padded[start - 2].isHighSurrogate()
                ? 2 : 1;
        const int next = gbk::byteLength(padded.mid(start - units, units));
        if (bytes + next > width)
            break;
        bytes += next;
        start -= units;
    }
    return padded.mid(start);
}

int MaxInteger(int a, int b)
{
    return a > b ? a : b;
}

int MinInteger(int a, int b)
{
    return a < b ? a : b;
}

long long RoundEven(double value)
{
    return static_cast<long long>(std::nearbyint(value));
}
