/*
 * Reads the approved bill lines that match a product condition and words the stock sentence shown
 * for their totals. A constant table drives one loop: each entry supplies the tables, columns,
 * bill type and sign of one SELECT, whose rows are collected and then handed to the caller's
 * callback. ReadProductMovements is that same loop with a callback that appends to a vector.
 * MovementStockLine runs no query; it works on totals the caller has already summed.
 */
#include "registers/products/ProductMovementsUnit.h"

#include "Fun/QXFun.h"
#include "platform/data/Field.h"
#include "platform/db/Database.h"
#include "platform/text/Utf8.h"

#include <functional>

namespace {

// What one SELECT needs to read one kind of bill. Direction and sign are separate flags because a
// return runs against its own bill family: a purchase return goes out and a sale return comes in,
// yet both are stored negated.
struct Kind
{
    const char *lines, *headers, *billType, *number, *money, *numberNew;
    bool in, negated;
    const char *shownType; // nullptr: as stored
};

// An entry's position, counted from 1, is the kind number the callbacks receive, so inserting or
// reordering entries renumbers the kinds for every caller.
const Kind kKinds[] = {
    {"QX_STOCK_DETAIL_TABLE", "QX_STOCK_MASTER_TABLE", "采购入库", "DETAIL_STOCK_NUMBER",
     "DETAIL_STOCK_SHOULD_MONEY", "DETAIL_STOCK_NUMBER_NEW", true, false, nullptr},
    {"QX_STOCK_DETAIL_TABLE", "QX_STOCK_MASTER_TABLE", "采购退货", "DETAIL_STOCK_NUMBER",
     "DETAIL_STOCK_SHOULD_MONEY", "DETAIL_STOCK_NUMBER_NEW", false, true, nullptr},
    {"QX_SELL_DETAIL_TABLE", "QX_SELL_MASTER_TABLE", "销售出库", "DETAIL_SELL_NUMBER",
     "DETAIL_SELL_SHOULD_MONEY", "DETAIL_SELL_NUMBER_NEW", false, false, nullptr},
    {"QX_SELL_DETAIL_TABLE", "QX_SELL_MASTER_TABLE", "销售退货", "DETAIL_SELL_NUMBER",
     "DETAIL_SELL_SHOULD_MONEY", "DETAIL_SELL_NUMBER_NEW", true, true, nullptr},
    {"QX_ENDPRODUCT_DETAIL_TABLE", "QX_ENDPRODUCT_MASTER_TABLE", "入库单据", "DETAIL_INTO_NUMBER",
     "DETAIL_I_TAX_SHOULD_MONEY", "DETAIL_INTO_NUMBER_NEW", true, false, "其它入库"},
    {"QX_ENDPRODUCT_DETAIL_TABLE", "QX_ENDPRODUCT_MASTER_TABLE", "出库单据", "DETAIL_OUT_NUMBER",
     "DETAIL_O_TAX_SHOULD_MONEY", "DETAIL_OUT_NUMBER_NEW", false, false, "其它出库"},
};

// Up to 15 significant digits without trailing zeros, which hides binary noise: 0.1 + 0.2 prints
// as 0.3 and 12.50 as 12.5.
QString general(double v) { return QString::number(v, 'g', 15); }

// A date as stored ("yyyy-mm-dd"), read by its digits; any other value as it is.
QVariant storedDate(const QVariant &value)
{
    const QString text = value.toString();
    if (text.size() != 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return value;
    auto number = [&](int from, int length) {
        int n = 0;
        for (int i = from; i < from + length; ++i) {
            const int d = text[i].unicode() - '0';
            if (d < 0 || d > 9)
                return -1;
            n = n * 10 + d;
        }
        return n;
    };
    // A well-formed but impossible day such as 2023-02-30 gives an invalid QDate, and the stored
    // value is returned instead.
    const QDate day(number(0, 4), number(5, 2), number(8, 2));
    return day.isValid() ? QVariant(day) : value;
}

} // namespace

void ForEachProductMovement(const TSqlCondition &productCondition, const TSqlCondition &findCondition,
                            const std::function<void(const TMovementLine &, int kind, int row, int rows)> &line,
                            const std::function<void(int)> &kindDone)
{
    int kind = 0;
    for (const Kind &k : kKinds) {
        ++kind;
        // Only constants from kKinds are pasted into the text; the conditions' values are bound
        // below. The head ends in AND, so the joined condition must contribute some SQL of its
        // own.
        const QString head =
            QStringLiteral("SELECT B.BILL_RECORD_ID,B.BILL_TYPE,B.BILL_ID,B.BILL_DATE,A.%1,A.%2,A.%3 "
                           "FROM %4 A,%5 B WHERE A.BILL_RECORD_ID = B.BILL_RECORD_ID  AND B.STATUS = '已审核' "
                           "AND B.BILL_TYPE = '%6' AND ")
                .arg(QLatin1String(k.number), QLatin1String(k.money), QLatin1String(k.numberNew),
                     QLatin1String(k.lines), QLatin1String(k.headers), u8(k.billType));
        TSqlCondition where = productCondition.andWith(findCondition);
        // The kind is read whole first (its line count is handed on with every line), straight
        // from the statement.
        db::Statement st = db::Database::instance().prepare(
            head + where.sql() + QStringLiteral(" ORDER BY B.BILL_ID,B.BILL_DATE"));
        st.bindValues(where.values());
        const double sign = k.negated ? -1 : 1;
        std::vector<TMovementLine> read;
        while (st.step()) {
            TMovementLine l;
            l.BillRecordId = st.text(0);
            l.BillType = k.shownType ? u8(k.shownType) : st.text(1);
            l.BillId = st.text(2);
            l.BillDate = storedDate(st.value(3));
            l.In = k.in;
            // Sign and emptiness are settled together: a purchase return stored as -3 becomes 3
            // with In false, so a caller can add it to its outgoing total. Text holding only
            // blanks counts as empty for the kinds that are not negated.
            auto stored = [&](int column) -> std::optional<double> {
                if (!k.negated && st.value(column).toString().trimmed().isEmpty())
                    return std::nullopt;
                return st.toDouble(column) * sign;
            };
            l.Number = stored(4);
            l.Money = stored(5);
            l.NumberNew = stored(6);
            read.push_back(std::move(l));
        }
        const int rows = int(read.size());
        // A kind without lines makes no call here, but kindDone below still runs for it, so a
        // caller can count finished kinds.
        for (int row = 0; row < rows; ++row)
            line(read[size_t(row)], kind, row + 1, rows);
        if (kindDone)
            kindDone(kind);
    }
}

std::vector<TMovementLine> ReadProductMovements(const TSqlCondition &productCondition,
                                                const TSqlCondition &findCondition,
                                                const std::function<void(int)> &kindDone)
{
    // The kind and row numbers are dropped; the order of the vector still follows the kinds. If a
    // later statement raises, the lines gathered so far are lost with it.
    std::vector<TMovementLine> out;
    ForEachProductMovement(
        productCondition, findCondition, [&](const TMovementLine &l, int, int, int) { out.push_back(l); },
        kindDone);
    return out;
}

QString MovementStockLine(const TMovementTotals &t, const QString &findText, int decimals,
                          const QString &secondCaption)
{
    auto R = [decimals](double v) { return RoundToText(decimals, QString(), v); };
    const QString initial = t.Initial.isEmpty() ? QStringLiteral("0") : t.Initial;
    const QString initialNew = t.InitialNew.isEmpty() ? QStringLiteral("0") : t.InitialNew;
    // A condition with a lower bound leaves out earlier movements, so adding the initial stock
    // would give a wrong balance and only the net is shown. The space in " =" matters: "BILL_DATE
    // <= ?" does not contain it and goes on to the full balance below.
    if (!findText.isEmpty() && (findText.contains(QLatin1String(">=")) || findText.contains(QLatin1String(" =")))) {
        QString line = u8("入出库合计：") + R(t.In - t.Out);
        if (!secondCaption.isEmpty())
            line += QString(10, QLatin1Char(' ')) + secondCaption + u8("入出库合计：") + general(t.InNew - t.OutNew);
        return line;
    }
    const QString when = findText.isEmpty() ? u8("当前") : u8("当时");
    // With an initial stock of 100, 30 in and 12 out, the line spells out 100 + 30 - 12 and ends
    // in 118. Only that result is rounded to `decimals`; the terms, and the whole second half, go
    // through general().
    QString line = when + u8("库存 = ") + initial + u8("(初始库存) + ") + general(t.In) + u8("(入库) - ") +
                   general(t.Out) + u8("(出库) = ") + R(StrToMoney(initial) + t.In - t.Out);
    if (!secondCaption.isEmpty())
        line += QStringLiteral("  ") + when + secondCaption + QStringLiteral(" = ") + initialNew +
                u8("(初始库存) + ") + general(t.InNew) + u8("(入库) - ") + general(t.OutNew) + u8("(出库) = ") +
                general(StrToMoney(initialNew) + t.InNew - t.OutNew);
    return line;
}
