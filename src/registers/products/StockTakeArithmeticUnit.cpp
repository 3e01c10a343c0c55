/*
 * Recalculates the dependent numbers of a stock take row after one field has changed. The caller
 * puts the new text into values first; each derived text is then stored there and in the returned
 * map, and triggers the rules of its own field. Most relations are solved only from the focused
 * field, which keeps the chain from running in circles.
 */
#include "registers/products/StockTakeArithmeticUnit.h"

#include "Fun/QXFun.h"

#include <functional>

namespace {

// Fifteen significant digits drop binary residue: 0.3 - 0.1 gives 0.2, not 0.19999999999999998.
QString plainNumber(double v) { return QString::number(v, 'g', 15); }

} // namespace

QString StockTakeFieldName(TStockTakeEdit edit)
{
    switch (edit) {
    case TStockTakeEdit::Behove: return QStringLiteral("BEHOVE_NUMBER");
    case TStockTakeEdit::Fact: return QStringLiteral("FACT_NUMBER");
    case TStockTakeEdit::Check: return QStringLiteral("CHECK_NUMBER");
    case TStockTakeEdit::Price: return QStringLiteral("CHECK_PRICE");
    case TStockTakeEdit::Money: return QStringLiteral("CHECK_MONEY");
    case TStockTakeEdit::BehoveNew: return QStringLiteral("BEHOVE_NUMBER_NEW");
    case TStockTakeEdit::FactNew: return QStringLiteral("FACT_NUMBER_NEW");
    case TStockTakeEdit::CheckNew: return QStringLiteral("CHECK_NUMBER_NEW");
    }
    return {};
}

QHash<QString, QString> ApplyStockTakeChange(QHash<QString, QString> &values, TStockTakeEdit changed,
                                             TStockTakeEdit focused, const TStockTakeRounding &r)
{
    using E = TStockTakeEdit;
    QHash<QString, QString> written;
    auto num = [&](E e) { return StrToMoney(values.value(StockTakeFieldName(e))); };
    auto money = [&] { return RoundToText(r.MoneyDecimals, r.MoneyRule, num(E::Check) * num(E::Price)); };
    std::function<void(E)> change;
    auto set = [&](E e, const QString &text) {
        values[StockTakeFieldName(e)] = text;
        written[StockTakeFieldName(e)] = text;
        change(e);
    };
    // With behove 10, fact 8 and price 5, a change of the focused fact sets check to 8 - 10 = -2
    // and then money to -2 * 5 = -10. Money is not focused, so the price stays.
    change = [&](E e) {
        const bool has = e == focused;
        switch (e) {
        case E::Behove:
            if (has)
                set(E::Check, plainNumber(num(E::Fact) - num(E::Behove)));
            break;
        case E::Fact: set(E::Check, plainNumber(num(E::Fact) - num(E::Behove))); break;
        case E::Check:
            if (has)
                set(E::Behove, plainNumber(num(E::Fact) - num(E::Check)));
            set(E::Money, money());
            break;
        case E::Price:
            if (has)
                set(E::Money, money());
            break;
        case E::Money:
            // A check number of 0 leaves the price alone, as there is nothing to divide by; money
            // 50 over check 4 gives 12.5 before rounding.
            if (has && num(E::Check) != 0)
                set(E::Price, RoundToText(r.PriceDecimals, r.PriceRule, num(E::Money) / num(E::Check)));
            break;
        case E::BehoveNew:
            if (has)
                set(E::CheckNew, plainNumber(num(E::FactNew) - num(E::BehoveNew)));
            break;
        case E::FactNew: set(E::CheckNew, plainNumber(num(E::FactNew) - num(E::BehoveNew))); break;
        case E::CheckNew:
            if (has)
                set(E::BehoveNew, plainNumber(num(E::FactNew) - num(E::CheckNew)));
            break;
        }
    };
    change(changed);
    return written;
}
