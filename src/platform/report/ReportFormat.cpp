#include "platform/report/ReportFormat.h"

#include <QLocale>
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
    const int decimals = required + optional;

    // Round half away from zero on the decimal text, so that 2.675 does not become 2.67 through
    // its binary value.
    const double scaled = std::round(std::fabs(value) * std::pow(10.0, decimals) + 1e-9);
    QString digits = QString::number(scaled, 'f', 0);
    while (digits.size() <= decimals)
        digits.prepend('0');
    QString intPart = digits.left(digits.size() - decimals);
    QString decPart = digits.right(decimals);
    while (decPart.size() > required && decPart.endsWith('0'))
        decPart.chop(1);
    while (intPart.size() < minIntDigits)
        intPart.prepend('0');
    if (minIntDigits == 0 && intPart == "0")
        intPart.clear();
    if (grouping) {
        for (int i = int(intPart.size()) - 3; i > 0; i -= 3)
            intPart.insert(i, ',');
    }
    QString out = intPart;
    if (!decPart.isEmpty())
        out += '.' + decPart;
    if (out.isEmpty())
        out = "0";
    const bool zero = scaled == 0;
    return (value < 0 && !zero) ? '-' + out : out;
}

} // namespace report
