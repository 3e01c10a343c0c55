/*
 * Works out one month's stock ledger backwards from the stock held at the time of the run. Prepare
 * settles the period, the table name and whether the month is already listed, and Run relies on
 * those members, so it must come second. Inside Run's transaction, fill gathers products and bill
 * lines under a shared identity key, passes each one's sums through ComputeLedgerFigures and
 * inserts the result. ComputeLedgerFigures has no database access of its own, and TLedgerRowKeys
 * supplies the row keys.
 */
#include "analysis/ledger/CostRunUnit.h"

#include "analysis/ledger/LedgerMonthUnit.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXTreeUnit.h"
#include "Fun/TransactionStepsUnit.h"
#include "platform/db/Database.h"
#include "shell/codetables/CodeTableUnit.h"

#include <QHash>
#include <QList>

#include <array>

TLedgerRounding TLedgerRounding::Load()
{
    TLedgerRounding r;
    GetMoneyDecimals(DecimalKey::StockAmount, r.moneyDecimals, r.moneyRule);
    GetMoneyDecimals(DecimalKey::StockPrice, r.priceDecimals, r.priceRule);
    return r;
}

TLedgerFigures ComputeLedgerFigures(const TLedgerFigureInput &in, const TLedgerRounding &rounding)
{
    // Both helpers round to text and read the text back, so later steps calculate with the rounded
    // value.
    const auto money = [&](double v) {
        return StrToMoney(RoundToText(rounding.moneyDecimals, rounding.moneyRule, v));
    };
    const auto price = [&](double v) {
        return StrToMoney(RoundToText(rounding.priceDecimals, rounding.priceRule, v));
    };
    const double qIn = in.purchase.quantity + in.otherIn.quantity;
    const double qOut = in.sale.quantity + in.otherOut.quantity;
    const double mIn = in.purchase.money + in.otherIn.money;
    const double q2In = in.purchase.second + in.otherIn.second;
    const double q2Out = in.sale.second + in.otherOut.second;

    TLedgerFigures f;
    // With 120 in stock now and a later net movement of 20, closing is 100. If the period took in
    // 50 and gave out 30, opening is 100 - 50 + 30 = 80.
    f.closingQuantity = in.stockNow - in.quantityAfter;
    f.closingSecond = in.secondNow - in.secondAfter;
    f.openingQuantity = f.closingQuantity - qIn + qOut;
    f.openingSecond = f.closingSecond - q2In + q2Out;
    f.openingPrice = in.openingPrice;
    f.openingMoney = money(f.openingQuantity * in.openingPrice);
    // Outgoing goods are not in the divisor, since they leave at the average and do not change it.
    // Opening 80 at 10 is 800; 50 received for 630 give (800 + 630) / 130 = 11. With a divisor of
    // 0 the closing price keeps its initial 0, and closing money becomes 0 with it.
    const double divisor = f.openingQuantity + qIn;
    if (divisor != 0) {
        double p = price((f.openingMoney + mIn) / divisor);
        // A negative average (stock sold short before the receipts) is no cost: the receipts'
        // own unit cost stands in, or the opening price when they have none. An average of
        // exactly 0 (free receipts) is a cost of 0.
        if (p < 0) {
            // Opening -10 at 10 with 12 received for 60 averages (-100 + 60) / 2 = -20, so 60 / 12
            // = 5 is taken instead. The test on qIn avoids a division by zero when nothing was
            // received.
            p = qIn != 0 ? price(mIn / qIn) : 0;
            if (p <= 0)
                p = in.openingPrice;
        }
        f.closingPrice = p;
    }
    f.closingMoney = money(f.closingQuantity * f.closingPrice);
    return f;
}

// ---- Row keys -----------------------------------------------------------------------------

namespace {

const QString kClockFormat = QStringLiteral("yyMMddHHmmss");

// Drops the milliseconds. Otherwise a second call within the same second would look later than
// m_clock, restart the count and repeat a key.
QDateTime keyClock(const QDateTime &t)
{
    QDateTime s = t;
    s.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return s;
}

// Reads the clock from the first 12 characters of a key and ignores the count behind them. A key
// without a readable clock gives an invalid time, which callers must test.
QDateTime parseClock(const QString &key)
{
    // Qt reads a two-digit year as 19xx, so a key starting with 25 comes back as 1925 and is moved
    // on to 2025.
    QDateTime t = QDateTime::fromString(key.left(12), kClockFormat);
    if (t.isValid() && t.date().year() < 2000)
        t = t.addYears(100);
    return t;
}

} // namespace

TLedgerRowKeys::TLedgerRowKeys(const QString &last)
{
    const QDateTime t = parseClock(last);
    if (t.isValid()) {
        m_clock = t;
        m_count = 10000; // the next key takes a later second
    }
}

// Takes the current second when it is later than the key clock and otherwise stays on the key
// clock, so a system clock set back cannot bring old keys round again. After a last key of
// 250310120000 plus count 7, a call in that same second steps to 250310120001 and starts at count
// 0.
QString TLedgerRowKeys::Next(const QDateTime &now)
{
    const QDateTime second = keyClock(now);
    if (!m_clock.isValid() || second > m_clock) {
        m_clock = second;
        m_count = 0;
    } else if (m_count > 9999) {
        m_clock = m_clock.addSecs(1);
        m_count = 0;
    }
    // The count is used before it is raised, so one second yields counts 0 to 9999, and the next
    // call finds 10000 and moves on.
    return m_clock.toString(kClockFormat) + QString::number(m_count++);
}

// ---- The run ------------------------------------------------------------------------------

namespace {

QString identityKey(const QString &id, const QString &name, const QString &standard)
{
    // The separator character keeps the parts apart: without it, code "A" with name "BC" would
    // match code "AB" with name "C".
    return id + QChar(0x1f) + name + QChar(0x1f) + standard;
}

// The sums of one product over the three families.
struct TLineSums
{
    // The index is the slot number given in kFamilies, and fill reads the array back by the same
    // numbers.
    TLedgerMovement moves[4]; // purchase, sale, other in, other out (in the period)
    // Signed totals: incoming lines add and outgoing lines subtract. The zero defaults also serve
    // products that have no lines at all.
    double quantityAfter = 0, secondAfter = 0;
};

// A bill family as the run reads it: one or two sides of its lines.
struct TRunFamily
{
    const char *lines;
    const char *header;
    struct Side
    {
        const char *quantity, *money, *second;
        int slot;  // into TLineSums::moves
        int sign;  // of the later movement
    };
    // A family with one side leaves the second entry empty with null column names, so loops must
    // stop at sideCount.
    std::array<Side, 2> sides;
    int sideCount;
};

// The order here fixes the pass numbers 1 to 3 that fill reports. An in/out line has columns for
// both directions, hence two sides over the same tables.
const TRunFamily kFamilies[] = {
    {"QX_STOCK_DETAIL_TABLE", "QX_STOCK_MASTER_TABLE",
     {{{"DETAIL_STOCK_NUMBER", "DETAIL_STTAX_SHOULD_MONEY", "DETAIL_STOCK_NUMBER_NEW", 0, 1}, {}}}, 1},
    {"QX_SELL_DETAIL_TABLE", "QX_SELL_MASTER_TABLE",
     {{{"DETAIL_SELL_NUMBER", "DETAIL_STAX_SHOULD_MONEY", "DETAIL_SELL_NUMBER_NEW", 1, -1}, {}}}, 1},
    {"QX_ENDPRODUCT_DETAIL_TABLE", "QX_ENDPRODUCT_MASTER_TABLE",
     {{{"DETAIL_INTO_NUMBER", "DETAIL_I_TAX_SHOULD_MONEY", "DETAIL_INTO_NUMBER_NEW", 2, 1},
       {"DETAIL_OUT_NUMBER", "DETAIL_O_TAX_SHOULD_MONEY", "DETAIL_OUT_NUMBER_NEW", 3, -1}}}, 2},
};

// The order of the fields matters, because fill initialises a row by position from its product
// query. Rows made from bill lines leave stock, second and price at 0.
struct TNewRow
{
    QString type, id, name, standard, unit;
    double stock = 0, second = 0, price = 0;
};

// The grouped sums of one family: added into `sums`; the identities with lines in the period
// (with the type and unit of those lines) go to `periodRows` in code order.
void readFamily(const TRunFamily &family, const QString &start, const QString &end,
                QHash<QString, TLineSums> &sums, QList<TNewRow> &periodRows)
{
    // Grouped by identity and by whether the line lies in the period, so that every sum is a
    // plain total instead of one test of the date per sum per line: an identity gives a row
    // for the period (1) and one for later (0). The date column (declared DATE) is compared
    // without its affinity: the bound end is compared as the text it is. The identity is
    // ordered, and the type and unit taken, byte by byte.
    const QString inPeriod = QStringLiteral("+B.BILL_DATE <= :END");
    // Three totals for each side, in the order quantity, money, second; the reading loop below
    // depends on that order. TOTAL gives 0.0 rather than NULL when a column holds no values.
    QString columns;
    for (int i = 0; i < family.sideCount; ++i) {
        const auto &s = family.sides[i];
        for (const char *c : {s.quantity, s.money, s.second})
            columns += QStringLiteral(", TOTAL(A.%1)").arg(QLatin1String(c));
    }
    // NULL and empty text are folded together, so lines that differ only in that fall into one
    // group.
    const QString id = QStringLiteral("COALESCE(A.ENDPRODUCT_ID, '')");
    const QString name = QStringLiteral("COALESCE(A.ENDPRODUCT_NAME, '')");
    const QString standard = QStringLiteral("COALESCE(A.ENDPRODUCT_STANDARD, '')");
    // Result columns 0 to 2 are the identity, 3 the period flag, 4 the type, 5 the unit, 6 the
    // line count, and the totals start at 7. There is no upper date limit, because movements after
    // the period are needed to work back from the present stock. MIN settles on one type and one
    // unit when the lines of a group differ.
    const QString sql =
        QStringLiteral("SELECT %1, %2, %3, %4, "
                       "MIN(A.ENDPRODUCT_TYPE_ID COLLATE BINARY), "
                       "MIN(A.ENDPRODUCT_UNIT COLLATE BINARY), COUNT(*)%5 "
                       "FROM %6 A JOIN %7 B ON A.BILL_RECORD_ID = B.BILL_RECORD_ID "
                       "WHERE B.STATUS = :STATUS AND B.BILL_DATE >= :START "
                       "GROUP BY %1, %2, %3, 4 ORDER BY %1, %2, %3, 4")
            .arg(id, name, standard, inPeriod, columns, QLatin1String(family.lines),
                 QLatin1String(family.header));
    auto st = db::Database::instance().prepare(sql);
    st.bindAll({{QStringLiteral("STATUS"), kLedgerApproved},
                {QStringLiteral("START"), start},
                {QStringLiteral("END"), end}});
    while (st.step()) {
        // Creates the entry at first sight and adds to it afterwards, so the three families and
        // both date groups build up in one place.
        TLineSums &s = sums[identityKey(st.text(0), st.text(1), st.text(2))];
        const bool period = st.toInt64(3) != 0;
        // Runs on across the sides: the first side reads columns 7 to 9, the second 10 to 12.
        int c = 7;
        for (int i = 0; i < family.sideCount; ++i) {
            const auto &side = family.sides[i];
            const double quantity = st.toDouble(c++), money = st.toDouble(c++),
                         second = st.toDouble(c++);
            if (period) {
                TLedgerMovement &m = s.moves[side.slot];
                m.quantity += quantity;
                m.money += money;
                m.second += second;
            } else {
                // A later sale of 5 counts as -5, and subtracting that from the present stock puts
                // the 5 back into closing. Later money is not needed, as closing is priced from
                // the period's average.
                s.quantityAfter += side.sign * quantity;
                s.secondAfter += side.sign * second;
            }
        }
        // Lines with neither code nor name get no row. An identity with lines only after the
        // period gets none from here either.
        if (period && st.toInt64(6) > 0 && (!st.text(0).isEmpty() || !st.text(1).isEmpty())) {
            TNewRow row;
            row.id = st.text(0);
            row.name = st.text(1);
            row.standard = st.text(2);
            row.type = st.text(4);
            row.unit = st.text(5);
            periodRows.append(row);
        }
    }
}

// The 32 columns and markers match the order of the values bound in fill; a change to one needs
// the same change in the other. fill replaces the table name with the month's own.
const char *const kInsertRow =
    "INSERT INTO QX_ENDPRODUCT_COST_TABLE (ENDPRODUCT_COST_ID, ENDPRODUCT_COST_MONTH, "
    "ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, "
    "PRIOR_ENDPRODUCT_NUMBER, PRIOR_ENDPRODUCT_PRICE, PRIOR_ENDPRODUCT_MONEY, "
    "PRIOR_ENDPRODUCT_NUMBER1, INTO_STOCK_NUMBER, INTO_STOCK_MONEY, INTO_STOCK_NUMBER1, "
    "OUT_SELL_NUMBER, OUT_SELL_MONEY, OUT_SELL_NUMBER1, INTO_OTHER_NUMBER, INTO_OTHER_MONEY, "
    "INTO_OTHER_NUMBER1, OUT_OTHER_NUMBER, OUT_OTHER_MONEY, OUT_OTHER_NUMBER1, "
    "TODAY_ENDPRODUCT_NUMBER, TODAY_ENDPRODUCT_PRICE, TODAY_ENDPRODUCT_MONEY, "
    "TODAY_ENDPRODUCT_NUMBER1, STATUS, CREATE_NAME, CREATE_DATE, EDIT_NAME, EDIT_DATE) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?)";

} // namespace

TLedgerCostRun::TLedgerCostRun(const TLedgerRounding &rounding) : m_rounding(rounding) {}

// Notes which input the refusal concerns and returns false, so a check can end with a single
// return statement.
bool TLedgerCostRun::refuse(Field field, const QString &message)
{
    m_field = field;
    ShowPrompt(message);
    return false;
}

// Only approved lines are summed, so an unapproved bill in the period would be missing from the
// figures. Both end dates count as inside. The table name is put into the text because SQL cannot
// bind it as a parameter.
bool TLedgerCostRun::checkUnapproved(const QString &header, const QString &startLabel,
                                     const QString &endLabel, const QString &ending)
{
    const int count = db::Database::instance()
                          .value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE STATUS = :S "
                                                "AND BILL_DATE >= :START AND BILL_DATE <= :END")
                                     .arg(header),
                                 {{QStringLiteral("S"), kLedgerUnapproved},
                                  {QStringLiteral("START"), m_start},
                                  {QStringLiteral("END"), m_end}})
                          .toInt();
    if (count == 0)
        return true;
    return refuse(Field::None,
                  QStringLiteral("成本年月: ") + m_monthText + QStringLiteral("\r") + startLabel
                      + m_start + QStringLiteral("\r") + endLabel + m_end
                      + QStringLiteral("\r该日期范围内有 ") + QString::number(count) + ending);
}

bool TLedgerCostRun::Prepare(const QString &yearText, const QString &monthText)
{
    // Cleared first, so that a refused Prepare also cancels an earlier successful one and Run does
    // nothing.
    m_prepared = false;
    m_field = Field::None;
    const QString year = yearText.trimmed();
    const QString month = monthText.trimmed();
    if (year.isEmpty())
        return refuse(Field::Year, QStringLiteral("必须有一个年份"));
    if (year.size() != 4)
        return refuse(Field::Year, QStringLiteral("错误的年份,正确的年份如2000年是:\"2000\""));
    if (month.isEmpty())
        return refuse(Field::Month, QStringLiteral("必须输入月份"));
    if (month.size() != 2)
        return refuse(Field::Month, QStringLiteral("月份必须是2位数，如2月应为：02 "));
    if (month.toInt() > 12)
        return refuse(Field::Month, QStringLiteral("月份不能大于12"));
    // Text that is not a number also ends here, since toInt() gives 0 for it.
    if (month.toInt() < 1)
        return refuse(Field::Month, QStringLiteral("月份不能小于1"));

    m_monthText = LedgerMonthText(year, month);
    m_tag = year + month;
    m_table = CostMonthTableName(m_monthText);
    // Catches a year that has four characters but yields no table name.
    if (m_table.isEmpty())
        return refuse(Field::Year, QStringLiteral("错误的年份,正确的年份如2000年是:\"2000\""));
    if (!IsLatestLedgerMonth(m_monthText))
        return refuse(Field::None, QStringLiteral("有大于该年月的其他年月库存成本数据,"
                                                  "只能统计计算最后一个月的库存成本数据"));
    TLedgerMonth listed;
    // The stored dates keep a repeated run on the same period even if the closing-day setting has
    // changed since. The result also tells fill whether the list row already exists.
    m_listed = FindLedgerMonth(m_monthText, listed);
    if (m_listed) {
        m_start = listed.startDate;
        m_end = listed.endDate;
    } else {
        // The end date is passed ahead of the start date.
        GetMonthRange(GetSettingNumber(QStringLiteral("GENDPRODUCT_MONTH_DATE")), year, month,
                      m_end, m_start);
    }
    // The dates are compared as text, which follows the calendar only while they are written year
    // first with padded months and days.
    if (m_start.isEmpty() || m_end.isEmpty() || m_start > m_end)
        return refuse(Field::None, QStringLiteral("起始日期和终止日期计算过程发生错误"));

    // The chain stops at the first refusal, so the user sees one message at most.
    if (!checkUnapproved(QStringLiteral("QX_STOCK_MASTER_TABLE"),
                         QStringLiteral("产品采购单据起始日期: "), QStringLiteral("产品采购单据终止日期: "),
                         QStringLiteral(" 个状态是 未审核,产品采购单据,不可以统计该年月的产品成本"))
        || !checkUnapproved(QStringLiteral("QX_SELL_MASTER_TABLE"),
                            QStringLiteral("产品销售单据起始日期: "), QStringLiteral("产品销售单据终止日期: "),
                            QStringLiteral(" 个状态是 未审核,产品销售单据,不可以统计该年月的产品成本"))
        || !checkUnapproved(QStringLiteral("QX_ENDPRODUCT_MASTER_TABLE"),
                            QStringLiteral("其它入出库单据起始日期: "), QStringLiteral("其它入出库单据终止日期: "),
                            QStringLiteral(" 个状态是 未审核,入出库单据,不可以统计该年月的产品成本")))
        return false;
    m_prepared = true;
    return true;
}

QString TLedgerCostRun::QuestionText() const
{
    return QStringLiteral("成本年月: ") + m_monthText + QStringLiteral("\r其它入出库单据起始日期: ")
        + m_start + QStringLiteral("\r其它入出库单据终止日期: ") + m_end
        + QStringLiteral("\r是否开始计算本期库存成本");
}

QString TLedgerCostRun::DoneText() const
{
    return QStringLiteral("成本年月: ") + m_monthText + QStringLiteral("\r起始日期: ") + m_start
        + QStringLiteral("\r终止日期: ") + m_end + QStringLiteral("\r该年月产品成本核算完成");
}

// Needs a Prepare for each run, because m_listed describes the month list as Prepare found it and
// fill acts on that.
bool TLedgerCostRun::Run()
{
    if (!m_prepared)
        return false;
    TTransactionSteps steps;
    if (!steps.Run(QStringLiteral("成本表建立过程发生错误"), [&] { return CreateMonthTable(m_tag); }))
        return false;
    // Must come before fill, which skips products that already have a row: old unapproved rows
    // left in place would keep their outdated figures.
    if (!steps.Exec(QStringLiteral("状态是 未审核 的成本数据删除过程发生错误"),
                    QStringLiteral("DELETE FROM %1 WHERE STATUS = :S").arg(m_table),
                    {{QStringLiteral("S"), kLedgerUnapproved}}))
        return false;
    // The message is empty because fill reports trouble by exception and not by returning false.
    // The exception passes through here, and the destruction of steps undoes the work.
    if (!steps.Run(QString(), [&] { return fill(); }))
        return false;
    return steps.Commit();
}

bool TLedgerCostRun::fill()
{
    auto &db = db::Database::instance();
    const auto progress = [&](int pass, int row, int count) {
        if (onProgress)
            onProgress(pass, row, count);
    };
    // A listed month already has its row, and a second one would duplicate it.
    if (!m_listed)
        db.exec(QStringLiteral("INSERT INTO QX_ENDPRODUCT_COST_MONTH_TABLE (ENDPRODUCT_COST_MONTH, "
                               "BILL_START_DATE, BILL_END_DATE) VALUES (:M, :S, :E)"),
                {{QStringLiteral("M"), m_monthText},
                 {QStringLiteral("S"), m_start},
                 {QStringLiteral("E"), m_end}});

    // Every row left is an approved one kept from an earlier run of the month.
    QHash<QString, bool> hasRow;
    QString lastKey;
    {
        // The block ends this reading statement before rows are inserted into the same table.
        auto st = db.prepare(QStringLiteral("SELECT ENDPRODUCT_ID, ENDPRODUCT_NAME, "
                                            "ENDPRODUCT_STANDARD, ENDPRODUCT_COST_ID FROM %1")
                                 .arg(m_table));
        while (st.step()) {
            hasRow.insert(identityKey(st.text(0), st.text(1), st.text(2)), true);
            // Keys are compared as text, where count 9 sorts above count 10. That does no harm,
            // since TLedgerRowKeys uses only the clock part and moves past that second.
            if (st.text(3) > lastKey)
                lastKey = st.text(3);
        }
    }

    QList<TNewRow> rows;
    {
        // The product order also decides the order in which rows are inserted and keys given out.
        auto st = db.prepare(QStringLiteral(
            "SELECT ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, "
            "ENDPRODUCT_UNIT, ENDPRODUCT_NUMBER, ENDPRODUCT_NUMBER_NEW, ENDPRODUCT_COST_PRICE "
            "FROM BOM_ENDPRODUCT_TABLE ORDER BY ENDPRODUCT_ID"));
        while (st.step()) {
            TNewRow row{st.text(0), st.text(1), st.text(2), st.text(3), st.text(4),
                        st.toDouble(5), st.toDouble(6), st.toDouble(7)};
            const QString key = identityKey(row.id, row.name, row.standard);
            // Passes over products whose approved row was kept, and over a second product with the
            // same identity: the first one read wins.
            if (hasRow.contains(key))
                continue;
            hasRow.insert(key, true);
            rows.append(row);
        }
    }
    // Passes 0 to 3 report once, after their read, with row equal to count; the number 4 is not
    // used.
    progress(0, rows.size(), rows.size());

    QHash<QString, TLineSums> sums;
    int pass = 1;
    for (const TRunFamily &family : kFamilies) {
        QList<TNewRow> periodRows;
        readFamily(family, m_start, m_end, sums, periodRows);
        progress(pass++, periodRows.size(), periodRows.size());
        for (const TNewRow &row : std::as_const(periodRows)) {
            const QString key = identityKey(row.id, row.name, row.standard);
            // A product missing from the product table but found in several families gets one row,
            // with the type and unit of the first family that has it.
            if (hasRow.contains(key))
                continue;
            hasRow.insert(key, true);
            // Present stock is 0 for such a row, so one that bought 10 and sold 10 in the period,
            // with nothing later, opens and closes at 0.
            rows.append(row);
        }
    }

    TLedgerRowKeys keys(lastKey);
    // Prepared once and reused for each row.
    auto insert = db.prepare(QString::fromUtf8(kInsertRow).replace(kLedgerTemplateTable, m_table));
    int n = 0;
    for (const TNewRow &row : std::as_const(rows)) {
        progress(5, ++n, rows.size());
        // value() returns zero sums for a product without movements, whose opening and closing
        // quantities then both equal its present stock.
        const TLineSums s = sums.value(identityKey(row.id, row.name, row.standard));
        TLedgerFigureInput in;
        in.stockNow = row.stock;
        in.secondNow = row.second;
        in.openingPrice = row.price;
        in.purchase = s.moves[0];
        in.sale = s.moves[1];
        in.otherIn = s.moves[2];
        in.otherOut = s.moves[3];
        in.quantityAfter = s.quantityAfter;
        in.secondAfter = s.secondAfter;
        const TLedgerFigures f = ComputeLedgerFigures(in, m_rounding);
        // A statement that has run must be reset before new values are bound to it.
        insert.reset();
        // The values follow the column order of kInsertRow. Rows are stored as unapproved, so the
        // next run of the month deletes and recomputes them unless they have been approved by
        // then.
        insert.bindValues({keys.Next(clock()), m_monthText, row.type, row.id, row.name,
                           row.standard, row.unit, f.openingQuantity, f.openingPrice,
                           f.openingMoney, f.openingSecond, in.purchase.quantity,
                           in.purchase.money, in.purchase.second, in.sale.quantity, in.sale.money,
                           in.sale.second, in.otherIn.quantity, in.otherIn.money,
                           in.otherIn.second, in.otherOut.quantity, in.otherOut.money,
                           in.otherOut.second, f.closingQuantity, f.closingPrice, f.closingMoney,
                           f.closingSecond, kLedgerUnapproved, CurrentUserName,
                           CurrentWorkingDate, CurrentUserName, CurrentWorkingDate});
        insert.exec();
    }
    return true;
}
