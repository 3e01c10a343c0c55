#pragma once
#include <QString>

// The program-wide common functions: numbers as text, text and date helpers.

// ---- Numbers as text --------------------------------------------------------------------

// Lenient number reading used by every calculation: drops everything up to the first "￥",
// trims, removes every ",", then reads a plain decimal number (sign, digits, one point,
// exponent). Anything else is 0; it never raises.
double StrToMoney(const QString &text);

// `value` rounded by the named rule to `decimals` decimals (1 to 9; any other count means 0),
// as text with exactly that many decimals, no separators and no padding.
// Rules: "四舍五入" (also the empty name and any unknown name), "五舍六入", "三舍四入",
// "二舍三入", "一舍二入".
QString RoundToText(int decimals, const QString &ruleName, double value);

// Display text with thousands separators, optionally preceded by "￥". `decimals` is 0 to 4
// (more is taken as 4) or 10: up to two decimals without trailing zeros.
QString FormatMoney(double value, int decimals, bool withSign);

// Left zero padding: the last `width` characters of "000000000" followed by `text`.
QString ZeroPad(const QString &text, int width);

int MaxInteger(int a, int b);
int MinInteger(int a, int b);
