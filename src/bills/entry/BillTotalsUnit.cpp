#include "bills/entry/BillTotalsUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "platform/db/Database.h"

#include <cmath>

const TBillTotalsColumns &TBillTotalsColumns::Purchase()
{
    static const TBillTotalsColumns columns{
        QStringLiteral("QX_STOCK_DETAIL_TABLE"),
        {QStringLiteral("BILL_STOCK_MONEY"), QStringLiteral("DETAIL_STOCK_MONEY")},
        {QStringLiteral("BILL_STOCK_KICKBACK_MONEY"), QStringLiteral("DETAIL_STKICKBACK_MONEY")},
        {QStringLiteral("BILL_STOCK_TAX_MONEY"), QStringLiteral("DETAIL_STOCK_TAX_MONEY")},
        {QStringLiteral("BILL_STOCK_SHOULD_MONEY"), QStringLiteral("DETAIL_STOCK_SHOULD_MONEY")},
        {QStringLiteral("BILL_STTAX_SHOULD_MONEY"), QStringLiteral("DETAIL_STTAX_SHOULD_MONEY")},
    };
    return columns;
}

bool WriteBillTotals(const TBillTotalsColumns &c, TQXQuery &header, const QString &moneyRule,
                     TTotalsAfter after)
{
    const QString id = header.FieldByName(QStringLiteral("BILL_RECORD_ID"))->AsString();
    const QString *pairs[] = {c.money, c.kickback, c.tax, c.should, c.taxShould};
    QStringList sums;
    for (const QString *p : pairs)
        sums << QStringLiteral("TOTAL(%1)").arg(p[1]);
    db::Statement st = db::Database::instance().prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE BILL_RECORD_ID = ?")
            .arg(sums.join(QStringLiteral(", ")), c.detailTable));
    st.bind(0, id);
    st.step();
    // Stored amounts have 2 decimals: the sums are rounded there to drop binary noise.
    double total[5];
    for (int i = 0; i < 5; ++i)
        total[i] = StrToMoney(RoundToText(2, QString(), st.toDouble(i)));
    st.reset();
    if (after == TTotalsAfter::Save) {
        total[3] = StrToMoney(RoundToText(2, moneyRule, total[0] - total[1]));
        total[4] = StrToMoney(RoundToText(2, moneyRule, total[3] + total[2]));
    }

    bool same = true;
    for (int i = 0; i < 5; ++i)
        same = same && std::abs(header.FieldByName(pairs[i][0])->AsFloat() - total[i]) < 0.005;
    if (same)
        return false;
    const bool editing = header.State() == dsEdit || header.State() == dsInsert;
    if (!editing) {
        header.Internal = true;
        header.ModifyData();
    }
    for (int i = 0; i < 5; ++i)
        header.FieldByName(pairs[i][0])->SetAsFloat(total[i]);
    if (!editing) {
        try {
            header.PostData();
        } catch (...) {
            // The row keeps the totals its table still holds.
            header.CancelData();
            header.Internal = false;
            throw;
        }
    }
    return true;
}
