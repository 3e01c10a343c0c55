#include "component/grid/LedgerCells.h"

#include "platform/data/TextFormat.h"
#include "platform/ui/Colors.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace ledger {

QString digitText(double amount, bool &negative)
{
    QString t = textformat::FormatFloat(QStringLiteral("0.00"), amount);
    t.remove(QLatin1Char('.'));
    negative = t.startsWith(QLatin1Char('-'));
    if (negative)
        t = t.mid(1).trimmed();
    return t;
}

int boxCount(int digits, int digitCount, int width, bool &overflow, int boxWidth)
{
    int n = std::max(digits, digitCount);
    if (n > width / 11.0)
        n = int(std::nearbyint(width / 11.0)); // halves to even, as the layout counts
    // A font with wider digits than the 11 pixels the rule counts gets only whole boxes.
    if (boxWidth > 0)
        n = std::min(n, width / boxWidth);
    overflow = n > 0 && digits > n;
    return n;
}

QColor ruleColor(int i)
{
    if (i == 1 || (i >= 6 && i <= 18 && i % 3 == 0))
        return ui::toQColor(0x008000);
    if (i == 3)
        return ui::toQColor(ui::clRed);
    return ui::toQColor(ui::clGrayText);
}

void draw(QPainter *p, const QRect &rect, const QString &digits, bool negative, bool present,
          int digitCount, const QColor &textColor)
{
    const QFontMetrics fm(p->font());
    const int b = fm.horizontalAdvance(QLatin1Char('0')) + 4;
    bool overflow = false;
    const int n =
        boxCount(present ? int(digits.size()) : 0, digitCount, rect.width(), overflow, b);
    if (n <= 0)
        return;
    p->save();
    p->setClipRect(rect);
    const int right = rect.x() + rect.width() - 1;
    for (int i = 1; i <= n; ++i) {
        const int x = right - (i - 1) * b;
        if (present && i <= digits.size()) {
            p->setPen(negative ? ui::toQColor(ui::clRed) : textColor);
            p->drawText(QRect(x - b + 1, rect.top(), b - 1, rect.height()), Qt::AlignCenter,
                        QString(digits[digits.size() - i]));
        }
        p->setPen(ruleColor(i));
        p->drawLine(x, rect.top(), x, rect.bottom());
    }
    if (overflow) {
        // Leading digits do not fit: a red bar along the cell's left edge says so, instead
        // of a shorter, wrong amount passing for the right one.
        p->fillRect(QRect(rect.x(), rect.y(), 2, rect.height()), ui::toQColor(ui::clRed));
    }
    p->restore();
}

} // namespace ledger
