#pragma once
#include <QColor>
#include <QString>

class QPainter;
class QRect;

// Ledger money cells: a row of single-digit boxes right to left, with the rules of an account
// book (green after the cents and between thousands groups, red at the decimal point) and red
// digits for negative amounts.
namespace ledger {

// The digit text of an amount: exactly two decimals, no point, no sign; `negative` tells the
// sign. Texts that are not numbers count as 0.
QString digitText(double amount, bool &negative);

// The number of boxes drawn for `digits` digits with at least `digitCount` boxes in a cell
// `width` pixels wide (at most width / 11, and only boxes of `boxWidth` that fit whole), and
// whether leading digits do not fit.
int boxCount(int digits, int digitCount, int width, bool &overflow, int boxWidth = 0);

// The colour of the rule at the right edge of box i (1 is the rightmost).
QColor ruleColor(int i);

// Draws the boxes of `digits` into `rect`; `present` false draws blank boxes. A cell too
// narrow for all digits shows the digits that fit and a red bar on its left edge.
void draw(QPainter *p, const QRect &rect, const QString &digits, bool negative, bool present,
          int digitCount, const QColor &textColor);

} // namespace ledger
