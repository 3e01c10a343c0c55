// Amounts in Chinese capital numerals.
#include "Fun/OtherFunUnit.h"

#include "Fun/QXFun.h"

namespace {

QString DigitToChinese(QChar digit)
{
    static const char16_t numerals[] = u"零壹贰叁肆伍陆柒捌玖";
    const int d = digit.unicode() - '0';
    return (d >= 0 && d <= 9) ? QString(QChar(numerals[d])) : QString();
}

// A group of up to four digits: each non-zero digit with its place unit, one "零" for each
// run of zeros between two non-zero digits, trailing zeros dropped. An inner group (one that
// follows a higher group) also starts with "零" when its first digit is 0.
QString GroupToChinese(QStringView digits, bool inner)
{
    static const char16_t places[] = u"仟佰拾";
    QString out;
    bool pendingZero = false;
    bool seenNonZero = false;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = digits[i];
        if (c == u'0') {
            if (seenNonZero || inner)
                pendingZero = true;
            continue;
        }
        if (pendingZero)
            out += u'零';
        pendingZero = false;
        seenNonZero = true;
        out += DigitToChinese(c);
        const qsizetype place = n - 1 - i; // 3 thousands, 2 hundreds, 1 tens, 0 units
        if (place >= 1 && place <= 3)
            out += QChar(places[3 - place]);
    }
    return out;
}

// The integer part; "万" and "亿" join the groups. A "万" group of four zeros is left out
// together with its "万", so 100000000 reads 壹亿 and 100000001 壹亿零壹.
QString IntegerToChinese(QStringView digits)
{
    const qsizetype len = digits.size();
    if (len <= 4)
        return GroupToChinese(digits, false);
    if (len <= 8) {
        return GroupToChinese(digits.left(len - 4), false) + u'万'
            + GroupToChinese(digits.right(4), true);
    }
    if (len <= 12) {
        QString out = GroupToChinese(digits.left(len - 8), false) + u'亿';
        const QString tenThousands = GroupToChinese(digits.mid(len - 8, 4), true);
        if (!tenThousands.isEmpty())
            out += tenThousands + u'万';
        return out + GroupToChinese(digits.right(4), true);
    }
    ShowPrompt(QStringLiteral("所处理数据超出范围!"));
    return QString();
}

// ".jf": tenths j and hundredths f, not both zero.
QString DecimalsToChinese(QStringView decimals)
{
    const QChar j = decimals.size() > 1 ? decimals[1] : u'0';
    const QChar f = decimals.size() > 2 ? decimals[2] : u'0';
    if (j == u'0')
        return u'零' + DigitToChinese(f) + u'分';
    QString out = DigitToChinese(j) + u'角';
    if (f != u'0')
        out += DigitToChinese(f) + u'分';
    return out;
}

} // namespace

QString MoneyToChinese(const QString &text)
{
    QString rest = text.isEmpty() ? QStringLiteral("0") : text;
    bool negative = false;
    if (rest.startsWith(u'-')) {
        negative = true;
        rest.remove(0, 1);
    }
    double value = StrToMoney(rest);
    // A sign the parser found (" -5", "--5") counts as well; the digits are always unsigned.
    if (value < 0) {
        negative = true;
        value = -value;
    }
    const QString fixed = RoundToText(2, QStringLiteral("四舍五入"), value);
    const qsizetype point = fixed.indexOf(u'.');
    const QStringView integerPart = QStringView(fixed).left(point);
    const QStringView decimalPart = QStringView(fixed).mid(point);
    if (decimalPart == u".00" && integerPart == u"0")
        return QString();

    QString out;
    if (negative)
        out += u'负';
    const QString integerText = integerPart == u"0" ? QString() : IntegerToChinese(integerPart);
    if (!integerText.isEmpty())
        out += integerText + u'元';
    if (decimalPart != u".00")
        out += DecimalsToChinese(decimalPart);
    if (!out.contains(u'分'))
        out += u'整';
    return out;
}
