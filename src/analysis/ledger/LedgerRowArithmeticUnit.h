#pragma once
#include <QHash>
#include <QString>

// The linked figures of a ledger row while it is typed: a quantity moves the closing quantity
// (rounded by the unit's decimals) and its movement's unit price, a unit cost its money (by the
// ledger money rounding) and a money its unit cost (2 decimals, plain rounding, empty for a
// quantity of 0). `values` are the edits' texts by field name; `changed` is the field just
// typed. Returns the fields written with their new texts (also written into `values`). The
// closing unit cost is never averaged here.
struct TLedgerRowRounding
{
    int MoneyDecimals = 2;
    QString MoneyRule;
    int UnitDecimals = 0;
};

QHash<QString, QString> LedgerRowChange(QHash<QString, QString> &values, const QString &changed,
                                        const TLedgerRowRounding &rounding);
