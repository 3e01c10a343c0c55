#pragma once
#include <QString>

namespace report {

// Formats a number text by a display mask such as "0", "0.00", "#,##0.00" or "#,##0.##": ',' in
// the integer part groups thousands, '0' after the point is a decimal always shown, '#' one shown
// only when not zero; halves round away from zero. A text that is not a number, or an empty mask,
// gives the text unchanged.
QString formatNumberText(const QString &text, const QString &mask);

} // namespace report
