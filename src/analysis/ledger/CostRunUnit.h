#pragma once
#include <QDateTime>
#include <QString>

#include <functional>

// The month-end cost run: fills one ledger month from the products and the approved purchase,
// sale and in/out lines, with the weighted average of the opening stock and the month's
// receipts as closing unit cost. A product's row and its lines are matched by the three texts
// stock posting uses: code, name and standard (an empty standard matches an empty
// one); the row's unit is the product's (or the lines' for a product no longer registered).

// Rounding of ledger money ("库存产品金额") and unit costs ("库存产品单价").
struct TLedgerRounding
{
    int moneyDecimals = 1;
    QString moneyRule = QStringLiteral("四舍五入");
    int priceDecimals = 1;
    QString priceRule = QStringLiteral("四舍五入");

    // Both read from the decimals table.
    static TLedgerRounding Load();
};

// One kind of movement summed over lines: quantity, amount with tax, second quantity.
struct TLedgerMovement
{
    double quantity = 0;
    double money = 0;
    double second = 0;
};

// What the figures of a row are computed from.
struct TLedgerFigureInput
{
    double stockNow = 0;     // the product's stock at the run
    double secondNow = 0;    // its second stock
    double openingPrice = 0; // its cost price at the run
    TLedgerMovement purchase, sale, otherIn, otherOut; // approved, in the period
    double quantityAfter = 0; // approved in - out dated after the period
    double secondAfter = 0;
};

struct TLedgerFigures
{
    double openingQuantity = 0, openingPrice = 0, openingMoney = 0, openingSecond = 0;
    double closingQuantity = 0, closingPrice = 0, closingMoney = 0, closingSecond = 0;
};

// closing = stock now - later movement; opening = closing - in + out; opening money rounded;
// closing price = (opening money + money in) / (opening quantity + quantity in), rounded,
// 0 when nothing is averaged over (divisor 0) and 0 for an average of exactly 0 (free
// receipts). A negative average takes the unit cost of the month's receipts (money in /
// quantity in), and where that is 0 or below the opening price. Closing money = closing
// quantity x the rounded closing price, rounded.
TLedgerFigures ComputeLedgerFigures(const TLedgerFigureInput &in, const TLedgerRounding &rounding);

// Keys of appended rows: the clock "yymmddhhnnss" and a count of up to four digits (16
// characters at most). The count starts again only when the clock has moved on; past 9999
// keys in one second the key clock steps one second ahead, so keys never repeat. Starting
// after `last` (the greatest key already in the table) keeps a re-run within the same second
// clear of the rows it keeps.
class TLedgerRowKeys
{
public:
    explicit TLedgerRowKeys(const QString &last = QString());
    QString Next(const QDateTime &now = QDateTime::currentDateTime());

private:
    QDateTime m_clock; // seconds of the key clock
    int m_count = 0;
};

// One run over one month. Prepare checks the year and month texts, that no later month
// exists, forms the period (the listed one when the month was run before, else from the
// closing day "GENDPRODUCT_MONTH_DATE") and that no bill of the period is unapproved; each
// refusal shows its message. Run then makes the month in one transaction: the month table
// (created when missing), its unapproved rows deleted, the list row, one row per product and
// per product of the period's lines without one, and every unapproved row's figures. Approved
// rows stay as they are. A failure shows its message and leaves the month as it was; an engine
// error passes on after the same rollback.
class TLedgerCostRun
{
public:
    enum class Field { None, Year, Month };

    explicit TLedgerCostRun(const TLedgerRounding &rounding);

    [[nodiscard]] bool Prepare(const QString &year, const QString &month);
    // The question asked before the run ("是否开始计算本期库存成本").
    QString QuestionText() const;
    [[nodiscard]] bool Run();
    // The message after a completed run ("该年月产品成本核算完成").
    QString DoneText() const;

    Field RefusedField() const { return m_field; }
    const QString &MonthText() const { return m_monthText; }
    const QString &MonthTable() const { return m_table; }
    const QString &StartDate() const { return m_start; }
    const QString &EndDate() const { return m_end; }

    // Called before each pass (0 products, 1 purchase, 2 sale, 3 in/out, 5 figures) with its
    // row count, and with each row's number (from 1).
    std::function<void(int pass, int row, int count)> onProgress;
    // The clock of the row keys (tests set it).
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

private:
    bool refuse(Field field, const QString &message);
    bool checkUnapproved(const QString &header, const QString &startLabel,
                         const QString &endLabel, const QString &ending);
    bool fill();

    TLedgerRounding m_rounding;
    Field m_field = Field::None;
    bool m_prepared = false;
    bool m_listed = false;
    QString m_monthText, m_tag, m_table, m_start, m_end;
};
