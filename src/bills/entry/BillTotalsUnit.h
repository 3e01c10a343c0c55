#pragma once
#include <QString>

class TQXQuery;

// The money totals of a bill header as sums of its stored lines. They are written in the
// transaction that writes or deletes a line (TBillSave's hook), never taken from the line
// grid, so a layout without some money column still gives right totals.
struct TBillTotalsColumns
{
    QString detailTable;
    // Header column and the line column it sums, for money, discount, tax, actual amount
    // and amount due.
    QString money[2], kickback[2], tax[2], should[2], taxShould[2];
    // The bill's points, following the amount with tax (sale); empty: none.
    QString points;
    // Two kinds kept in two sets of columns (in/out bills): a header whose `kindColumn` is not
    // `kindValue` has its totals in `otherKind`'s columns, and the set not in use holds 0.
    // A pair left empty (no discount, no actual amount) is not written; it counts 0.
    QString kindColumn, kindValue;
    const TBillTotalsColumns *otherKind = nullptr;

    static const TBillTotalsColumns &Purchase();
    static const TBillTotalsColumns &Sale();
    static const TBillTotalsColumns &InOut(); // the in-columns; the out-columns as otherKind
};

enum class TTotalsAfter {
    Save,  // actual amount = money − discount, amount due = actual amount + tax (rounded)
    Delete // all five plain sums of the remaining lines
};

// Brings the current header's five totals up to its stored lines (BILL_RECORD_ID) through
// the header query (a program-made edit: no checks, no colouring): money, discount and tax
// are the sums as numbers, the actual amount and the amount due after a save are rounded by
// `moneyDecimals` and the rule. With points, they follow the amount with tax whenever the
// totals are written, after a line delete too: the client "G001" gets 0, otherwise with the
// points switched on SalePoints of the amount, and otherwise they keep their value. A header
// whose totals already hold is left alone, points (typed ones too) included: false. Errors
// pass on to the caller's transaction; a header whose write of the totals failed stays in
// edit with them after a save, and goes back to what its table holds after a delete.
// `clientChanged`: the header's client is not the one its points were last worked out for;
// a save then works them out again for the new one, money changed or not.
bool WriteBillTotals(const TBillTotalsColumns &columns, TQXQuery &header,
                     const QString &moneyRule, TTotalsAfter after, int moneyDecimals = 2,
                     bool clientChanged = false);

// The points a header should carry for its amount with tax; `current` when they keep theirs.
QString BillPointsFor(const QString &clientRecordId, double amountWithTax, const QString &current);
