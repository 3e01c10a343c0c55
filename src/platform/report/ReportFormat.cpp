/*
 * Formats a number text by a mask, working on decimal digits instead of binary arithmetic. The
 * mask gives the digit counts, the value is rounded as a digit string, and that string is then
 * split, trimmed, padded and grouped.
 */
#include "platform/report/ReportFormat.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace report {

QString formatNumberText(const QString &text, const QString &mask)
{
    if (mask.isEmpty())
        return text;
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return text;

    const int point = mask.indexOf('.');
    const QString intMask = point < 0 ? mask : mask.left(point);
    const QString decMask = point < 0 ? QString() : mask.mid(point + 1);
    const bool grouping = intMask.contains(',');
    const int minIntDigits = int(intMask.count('0'));
    int required = 0, optional = 0;
    for (QChar c : decMask) {
        if (c == '0')
            ++required;
        else if (c == '#')
            ++optional;
    }
    // Rounding goes to the optional places too: "0.##" rounds to two decimals and drops trailing
    // zeros later.
    const int decimals = required + optional;

    // Round half away from zero on the value's decimal digits (its shortest text, the digits it
    // was written with), so that 2.675 or 262198.095 do not lose their half through the binary
    // value just below it.
    const QString text10 = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
    const qsizetype dot = text10.indexOf('.');
    QString fraction = dot < 0 ? QString() : text10.mid(dot + 1);
    // The first dropped digit decides: 2.675 with "0.00" has the fraction "675", so the '5' at
    // index 2 turns "267" into "268", printed as 2.68.
    const bool up = fraction.size() > decimals && fraction.at(decimals) >= QLatin1Char('5');
    fraction = fraction.left(decimals).leftJustified(decimals, '0');
    QString digits = (dot < 0 ? text10 : text10.left(dot)) + fraction;
    if (up) {
        // Trailing nines become zeros as the carry moves left. If it passes the first digit, a 1
        // goes in front: 9.995 gives "999", then "000", then "1000", printed as 10.00.
        qsizetype i = digits.size() - 1;
        for (; i >= 0 && digits.at(i) == QLatin1Char('9'); --i)
            digits[i] = QLatin1Char('0');
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
        else
            digits[i] = QChar(digits.at(i).unicode() + 1);
    }
    // Tested after rounding, so -0.004 with "0.00" prints as 0.00 without a minus sign.
    const bool zero = std::all_of(digits.cbegin(), digits.cend(),
                                  [](QChar c) { return c == QLatin1Char('0'); });
    while (digits.size() <= decimals)
        digits.prepend('0');
    QString intPart = digits.left(digits.size() - decimals);
    QString decPart = digits.right(decimals);
    while (decPart.size() > required && decPart.endsWith('0'))
        decPart.chop(1);
    while (intPart.size() < minIntDigits)
        intPart.prepend('0');
    // A mask without '0' before the point drops a lone zero: 0.5 with "#.##" prints as .5.
    if (minIntDigits == 0 && intPart == "0")
        intPart.clear();
    if (grouping) {
        // Going from right to left keeps the positions still to come unshifted: 1234567 gets
        // commas at 4 and then at 1.
        for (int i = int(intPart.size()) - 3; i > 0; i -= 3)
            intPart.insert(i, ',');
    }
    QString out = intPart;
    if (!decPart.isEmpty())
        out += '.' + decPart;
    if (out.isEmpty())
        out = "0";
    return (value < 0 && !zero) ? '-' + out : out;
}

} // namespace report
