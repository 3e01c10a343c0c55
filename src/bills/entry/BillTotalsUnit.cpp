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

const TBillTotalsColumns &TBillTotalsColumns::InOut()
{
    static const TBillTotalsColumns out{
        QStringLiteral("QX_ENDPRODUCT_DETAIL_TABLE"),
        {QStringLiteral("BILL_OUT_MONEY"), QStringLiteral("DETAIL_OUT_MONEY")},
        {},
        {QStringLiteral("BILL_OUT_TAX_MONEY"), QStringLiteral("DETAIL_OUT_TAX_MONEY")},
        {},
        {QStringLiteral("BILL_OUT_TAX_SHOULD_MONEY"), QStringLiteral("DETAIL_O_TAX_SHOULD_MONEY")},
    };
    static const TBillTotalsColumns in{
        QStringLiteral("QX_ENDPRODUCT_DETAIL_TABLE"),
        {QStringLiteral("BILL_INTO_MONEY"), QStringLiteral("DETAIL_INTO_MONEY")},
        {},
        {QStringLiteral("BILL_INTO_TAX_MONEY"), QStringLiteral("DETAIL_INTO_TAX_MONEY")},
        {},
        {QStringLiteral("BILL_INT_TAX_SHOULD_MONEY"), QStringLiteral("DETAIL_I_TAX_SHOULD_MONEY")},
        QString(),
        QStringLiteral("BILL_TYPE"),
        QString::fromUtf8("入库单据"),
        &out,
    };
    return in;
}

QString BillPointsFor(const QString &clientRecordId, double amountWithTax, const QString &current)
{
    if (clientRecordId == QLatin1String("G001"))
        return QStringLiteral("0");
    if (PointsEnabled)
        return SalePoints(amountWithTax);
    return current;
}

bool WriteBillTotals(const TBillTotalsColumns &kinds, TQXQuery &header, const QString &moneyRule,
                     TTotalsAfter after, int moneyDecimals, bool clientChanged)
{
    // The set of the header's kind, and the other kind's set, which is zeroed.
    const TBillTotalsColumns *active = &kinds, *idle = nullptr;
    if (kinds.otherKind) {
        idle = kinds.otherKind;
        if (header.FieldByName(kinds.kindColumn)->AsString() != kinds.kindValue)
            std::swap(active, idle);
    }
    const TBillTotalsColumns &c = *active;
    const QString id = header.FieldByName(QStringLiteral("BILL_RECORD_ID"))->AsString();
    const QString *pairs[] = {c.money, c.kickback, c.tax, c.should, c.taxShould};
    QStringList sums;
    for (const QString *p : pairs)
        sums << (p[1].isEmpty() ? QStringLiteral("0") : QStringLiteral("TOTAL(%1)").arg(p[1]));
    db::Statement st = db::Database::instance().prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE BILL_RECORD_ID = ?")
            .arg(sums.join(QStringLiteral(", ")), c.detailTable));
    st.bind(0, id);
    st.step();
    // The sums as numbers; only the binary noise of the additions is dropped, far below any
    // decimal a line keeps.
    constexpr double tolerance = 0.5e-9;
    auto noiseless = [](double v) { return std::round(v * 1e9) / 1e9; };
    double total[5];
    for (int i = 0; i < 5; ++i)
        total[i] = noiseless(st.toDouble(i));
    st.reset();
    if (after == TTotalsAfter::Save) {
        total[3] = StrToMoney(RoundToText(moneyDecimals, moneyRule, total[0] - total[1]));
        total[4] = StrToMoney(RoundToText(moneyDecimals, moneyRule, total[3] + total[2]));
    }

    bool same = true;
    for (int i = 0; i < 5; ++i)
        if (!pairs[i][0].isEmpty())
            same = same &&
                   std::abs(header.FieldByName(pairs[i][0])->AsFloat() - total[i]) < tolerance;
    QStringList zeroed;
    if (idle)
        for (const QString *p : {idle->money, idle->kickback, idle->tax, idle->should, idle->taxShould})
            if (!p[0].isEmpty()) {
                zeroed << p[0];
                TField *f = header.FieldByName(p[0]);
                same = same && std::abs(f->AsFloat()) < tolerance; // empty counts 0
            }
    TField *pointsField = c.points.isEmpty() ? nullptr : header.FieldByName(c.points);
    TField *client = pointsField ? header.FindField(QStringLiteral("CLIENT_RECORD_ID")) : nullptr;
    const QString clientId = client ? client->AsString() : QString();
    // A save gives a bill moved to another client the points it earns for him, and the walk-in
    // client's bills none, whether or not the save changes money.
    if (after == TTotalsAfter::Save && pointsField &&
        (clientChanged ||
         (clientId == QLatin1String("G001") && (pointsField->IsNull() || pointsField->AsFloat() != 0))))
        same = false;
    // A save or delete that changes no money leaves the totals and the points (typed ones
    // included) alone; a change of money gives the points of the new amount with tax.
    if (same)
        return false;
    QString points;
    if (pointsField)
        points = BillPointsFor(clientId, total[4], pointsField->AsString());
    const bool editing = header.State() == dsEdit || header.State() == dsInsert;
    if (!editing) {
        header.Internal = true;
        header.ModifyData();
    }
    for (int i = 0; i < 5; ++i)
        if (!pairs[i][0].isEmpty())
            header.FieldByName(pairs[i][0])->SetAsFloat(total[i]);
    for (const QString &z : zeroed)
        header.FieldByName(z)->SetAsFloat(0);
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
            header.Internal = false;
            // After a delete the row keeps the totals its table still holds; after a save it
            // stays in edit with the new ones, for the next save to write with the line.
            if (after == TTotalsAfter::Delete)
                header.CancelData();
            throw;
        }
    }
    return true;
}
