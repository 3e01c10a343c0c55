/*
 * Recalculates the fields of a ledger row that depend on the one just edited. The row is a map
 * from field name to text; it is updated in place, and the fields written are also returned, so
 * the caller knows which ones changed. The name of the edited field selects one branch, and a
 * written field does not set off another round.
 */
#include "analysis/ledger/LedgerRowArithmeticUnit.h"

#include "Fun/QXFun.h"

namespace {

// Prefixes that are joined with _NUMBER, _MONEY and _PRICE to name the three fields of a movement.
const char *const kMovements[] = {"INTO_STOCK", "OUT_SELL", "INTO_OTHER", "OUT_OTHER"};

} // namespace

QHash<QString, QString> LedgerRowChange(QHash<QString, QString> &values, const QString &changed,
                                        const TLedgerRowRounding &rounding)
{
    QHash<QString, QString> written;
    auto number = [&values](const QString &field) { return StrToMoney(values.value(field)); };
    // Writing to both maps lets a later calculation in the same call see the new value.
    auto write = [&](const QString &field, const QString &text) {
        values[field] = text;
        written[field] = text;
    };
    auto money = [&](double v) { return RoundToText(rounding.MoneyDecimals, rounding.MoneyRule, v); };
    auto unitCost = [&](const QString &moneyField, double quantity) {
        // A zero quantity gives an empty price instead of a division by zero. Otherwise the price
        // has two decimals whatever the rounding settings: money 100 over quantity 8 is 12.5.
        return quantity != 0 ? RoundToText(2, QString(), number(moneyField) / quantity) : QString();
    };
    // Opening plus receipts less issues: with opening 10, purchases 5, other receipts 2, sales 4
    // and other issues 1, the closing quantity is 12.
    auto closing = [&] {
        write(QStringLiteral("TODAY_ENDPRODUCT_NUMBER"),
              RoundToText(rounding.UnitDecimals, QString(),
                          number(QStringLiteral("PRIOR_ENDPRODUCT_NUMBER")) + number(QStringLiteral("INTO_STOCK_NUMBER"))
                              + number(QStringLiteral("INTO_OTHER_NUMBER")) - number(QStringLiteral("OUT_SELL_NUMBER"))
                              - number(QStringLiteral("OUT_OTHER_NUMBER"))));
    };
    const QString openingMoney = QStringLiteral("PRIOR_ENDPRODUCT_MONEY");
    const QString closingMoney = QStringLiteral("TODAY_ENDPRODUCT_MONEY");
    if (changed == QLatin1String("PRIOR_ENDPRODUCT_NUMBER")) {
        // The price is kept and the money follows the new quantity. The closing quantity then
        // changes too, but closing price and money are not touched.
        write(openingMoney, money(number(changed) * number(QStringLiteral("PRIOR_ENDPRODUCT_PRICE"))));
        closing();
    } else if (changed == QLatin1String("PRIOR_ENDPRODUCT_PRICE")) {
        write(openingMoney, money(number(QStringLiteral("PRIOR_ENDPRODUCT_NUMBER")) * number(changed)));
    } else if (changed == openingMoney) {
        // The entered money stands and only the price is derived. With quantity 3 and money 100
        // the price becomes 33.33, and the money stays 100 rather than turning into 99.99.
        write(QStringLiteral("PRIOR_ENDPRODUCT_PRICE"),
              unitCost(openingMoney, number(QStringLiteral("PRIOR_ENDPRODUCT_NUMBER"))));
    } else if (changed == QLatin1String("TODAY_ENDPRODUCT_PRICE")) {
        write(closingMoney, money(number(QStringLiteral("TODAY_ENDPRODUCT_NUMBER")) * number(changed)));
    } else if (changed == closingMoney) {
        write(QStringLiteral("TODAY_ENDPRODUCT_PRICE"),
              unitCost(closingMoney, number(QStringLiteral("TODAY_ENDPRODUCT_NUMBER"))));
    } else if (changed.endsWith(QLatin1String("_NUMBER1")) && changed != QLatin1String("TODAY_ENDPRODUCT_NUMBER1")) {
        // The second quantities have a balance of their own, without price or money. The closing
        // one is excluded by the condition above, so a value entered there is not overwritten.
        const QString fields[] = {QStringLiteral("PRIOR_ENDPRODUCT_NUMBER1"), QStringLiteral("INTO_STOCK_NUMBER1"),
                                  QStringLiteral("INTO_OTHER_NUMBER1"), QStringLiteral("OUT_SELL_NUMBER1"),
                                  QStringLiteral("OUT_OTHER_NUMBER1")};
        write(QStringLiteral("TODAY_ENDPRODUCT_NUMBER1"),
              RoundToText(rounding.UnitDecimals, QString(),
                          number(fields[0]) + number(fields[1]) + number(fields[2]) - number(fields[3])
                              - number(fields[4])));
    } else {
        for (const char *m : kMovements) {
            const QString movement = QString::fromLatin1(m);
            const QString quantity = movement + QStringLiteral("_NUMBER");
            const QString amount = movement + QStringLiteral("_MONEY");
            // Names must match exactly, so an edited movement price, like an unknown field,
            // changes nothing and the returned map is empty.
            if (changed != quantity && changed != amount)
                continue;
            write(movement + QStringLiteral("_PRICE"), unitCost(amount, number(quantity)));
            // An edited amount affects the unit price alone; only a quantity moves the closing
            // balance.
            if (changed == quantity)
                closing();
        }
    }
    return written;
}
