#include "bills/entry/BillTotalsUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "platform/db/Database.h"

#include <algorithm>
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

const TBillTotalsColumns &TBillTotalsColumns::Sale()
{
    static const TBillTotalsColumns columns{
        QStringLiteral("QX_SELL_DETAIL_TABLE"),
        {QStringLiteral("BILL_SELL_MONEY"), QStringLiteral("DETAIL_SELL_MONEY")},
        {QStringLiteral("BILL_SELL_KICKBACK_MONEY"), QStringLiteral("DETAIL_SEKICKBACK_MONEY")},
        {QStringLiteral("BILL_SELL_TAX_MONEY"), QStringLiteral("DETAIL_SELL_TAX_MONEY")},
        {QStringLiteral("BILL_SELL_SHOULD_MONEY"), QStringLiteral("DETAIL_SELL_SHOULD_MONEY")},
        {QStringLiteral("BILL_SETAX_SHOULD_MONEY"), QStringLiteral("DETAIL_STAX_SHOULD_MONEY")},
        QStringLiteral("BILL_SELL_INTEGRAL"),
    };
    return columns;
}

QString BillPointsFor(const QString &clientRecordId, double amountWithTax, const QString &current)
{
    if (clientRecordId == QLatin1String("G001"))
        return QStringLiteral("0");
    if (PointsEnabled)
        return SalePoints(amountWithTax);
    return current;
}

bool WriteBillTotals(const TBillTotalsColumns &c, TQXQuery &header, const QString &moneyRule,
                     TTotalsAfter after, int moneyDecimals)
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
    const int decimals = std::max(2, moneyDecimals);
    const double tolerance = 0.5 * std::pow(10.0, -decimals);
    double total[5];
    for (int i = 0; i < 5; ++i)
        total[i] = StrToMoney(RoundToText(decimals, QString(), st.toDouble(i)));
    st.reset();
    if (after == TTotalsAfter::Save) {
        total[3] = StrToMoney(RoundToText(moneyDecimals, moneyRule, total[0] - total[1]));
        total[4] = StrToMoney(RoundToText(moneyDecimals, moneyRule, total[3] + total[2]));
    }

    bool same = true;
    for (int i = 0; i < 5; ++i)
        same = same && std::abs(header.FieldByName(pairs[i][0])->AsFloat() - total[i]) < tolerance;
    QString points;
    TField *pointsField = c.points.isEmpty() ? nullptr : header.FieldByName(c.points);
    if (pointsField) {
        TField *client = header.FindField(QStringLiteral("CLIENT_RECORD_ID"));
        points = BillPointsFor(client ? client->AsString() : QString(), total[4],
                               pointsField->AsString());
        const bool samePoints = points.trimmed().isEmpty()
                                    ? pointsField->IsNull() || pointsField->AsString().isEmpty()
                                    : !pointsField->IsNull() &&
                                          std::abs(pointsField->AsFloat() - StrToMoney(points)) < 0.005;
        same = same && samePoints;
    }
    if (same)
        return false;
    const bool editing = header.State() == dsEdit || header.State() == dsInsert;
    if (!editing) {
        header.Internal = true;
        header.ModifyData();
    }
    for (int i = 0; i < 5; ++i)
        header.FieldByName(pairs[i][0])->SetAsFloat(total[i]);
    if (pointsField) {
        if (points.trimmed().isEmpty())
            pointsField->Clear();
        else
            pointsField->SetAsFloat(StrToMoney(points));
    }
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
