#include "Fun/QXStockUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/TransactionStepsUnit.h"
#include "platform/db/Database.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

QString ProductStandardCaption;

namespace {

const QString kApproved = QStringLiteral("已审核");
const QString kNotApproved = QStringLiteral("未审核");

QString captionOr(const QString &caption, const char *fallback)
{
    return caption.isEmpty() ? QString::fromUtf8(fallback) : caption;
}

void showProductError(const TStockMovement &m)
{
    const QString colon = QStringLiteral("：");
    QStringList lines;
    lines << captionOr(ProductIdCaption, "产品编号") + colon + m.productId
          << captionOr(ProductNameCaption, "产品名称") + colon + m.productName;
    if (!m.productStandard.isEmpty())
        lines << captionOr(ProductStandardCaption, "产品规格") + colon + m.productStandard;
    lines << QStringLiteral("修改该产品数据库时发生错误");
    ShowError(lines.join(QStringLiteral("\r\n")));
}

// `value` rounded to `decimals` as RoundToText without a rule gives it. A whole number is its
// own rounding at any decimals: the text round trip is skipped for it (most quantities of a
// bill, and the zero sums of the groups a bill does not use).
double roundedDecimal(int decimals, double value)
{
    if (value == 0)
        return 0; // "0.00" reads as +0, also for -0
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return value;
    return StrToMoney(RoundToText(decimals, QString(), value));
}

// StrToMoney(RoundToText(decimals, rule, value)) without the text for 0 and whole numbers,
// which every rule leaves as they are (0 and -0 read back as +0).
double roundedByRule(int decimals, const QString &rule, double value)
{
    if (value == 0)
        return 0;
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return value;
    return StrToMoney(RoundToText(decimals, rule, value));
}

// StrToMoney(FloatToText(value)): the number as a bill hands it to the posting, 15
// significant digits. 0 (also -0) and whole numbers below 1e15 come back as they are.
double passedNumber(double value)
{
    if (value == 0)
        return 0;
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return value;
    return StrToMoney(FloatToText(value));
}

// The sum of the terms as the decimal number it stands for: the binary noise of the additions
// (0.1 + 0.2, 1.31 - 1.41) is dropped by keeping the decimals that 14 significant digits of
// the largest term leave, at most 9.
double decimalSum(std::initializer_list<double> terms)
{
    double sum = 0, largest = 1;
    for (const double term : terms) {
        sum += term;
        largest = std::max(largest, std::fabs(term));
    }
    if (!std::isfinite(sum) || !std::isfinite(largest))
        return sum;
    const int integerDigits = int(std::floor(std::log10(largest))) + 1;
    return roundedDecimal(std::clamp(14 - integerDigits, 0, 9), sum);
}

struct Numbers
{
    double cost = 0, quantity = 0, second = 0;
};

Numbers numbersOf(const TStockGroup &g)
{
    return {StrToMoney(g.unitCost), StrToMoney(g.quantity), StrToMoney(g.secondQuantity)};
}

// The four groups of a movement as numbers, in the order A, B, C, D.
struct GroupNumbers
{
    Numbers purchaseIn, saleOut, otherIn, otherOut;
};

GroupNumbers numbersOf(const TStockMovement &m)
{
    return {numbersOf(m.purchaseIn), numbersOf(m.saleOut), numbersOf(m.otherIn),
            numbersOf(m.otherOut)};
}

// The matched product row; `rows` counts the matches (at most 2 are looked at).
struct ProductRow
{
    int rows = 0;
    qint64 rowId = 0;
    double cost = 0, number = 0, second = 0;
};

// Whether an approved purchase bill dated after `billDate` holds the product.
bool laterApprovedPurchase(const TStockMovement &m)
{
    return db::Database::instance()
               .value(QStringLiteral(
                          "SELECT COUNT(A.BILL_ID) FROM QX_STOCK_MASTER_TABLE A, "
                          "QX_STOCK_DETAIL_TABLE B WHERE A.BILL_RECORD_ID = B.BILL_RECORD_ID "
                          "AND A.STATUS = :STATUS AND A.BILL_DATE > :BILL_DATE "
                          "AND B.ENDPRODUCT_ID = :ID AND B.ENDPRODUCT_NAME = :NAME "
                          "AND B.ENDPRODUCT_STANDARD = :STANDARD"),
                      {{QStringLiteral("STATUS"), kApproved},
                       {QStringLiteral("BILL_DATE"), m.billDate},
                       {QStringLiteral("ID"), m.productId},
                       {QStringLiteral("NAME"), m.productName},
                       {QStringLiteral("STANDARD"), m.productStandard}})
               .toLongLong() > 0;
}

// Posts movements one after the other. A bill's approval posts all its lines through one
// poster, so the product statements are prepared once and the unit decimals looked up once
// per unit in a row; a statement is reset after each use, as one given back to the cache is.
class StockPoster
{
public:
    // The movement's groups are taken from `numbers` (its texts are not read).
    bool post(const TStockMovement &m, const GroupNumbers &numbers);

private:
    ProductRow readProduct(const TStockMovement &m);
    int unitDecimals(const QString &unit);

    db::Statement m_read, m_updateWithCost, m_update;
    bool m_haveUnit = false;
    QString m_unit;
    int m_unitDecimals = 0;
};

int StockPoster::unitDecimals(const QString &unit)
{
    // GetUnitDecimals keeps a unit's decimals for the run once read: asking again for the
    // same unit gives the same answer.
    if (!m_haveUnit || unit != m_unit) {
        m_unitDecimals = GetUnitDecimals(unit);
        m_unit = unit;
        m_haveUnit = true;
    }
    return m_unitDecimals;
}

ProductRow StockPoster::readProduct(const TStockMovement &m)
{
    if (!m_read.isValid())
        m_read = db::Database::instance().prepare(QStringLiteral(
            "SELECT rowid, ENDPRODUCT_COST_PRICE, ENDPRODUCT_NUMBER, ENDPRODUCT_NUMBER_NEW "
            "FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_ID = :ID "
            "AND ENDPRODUCT_NAME = :NAME AND ENDPRODUCT_STANDARD = :STANDARD"));
    db::Statement &st = m_read;
    st.bind(0, m.productId).bind(1, m.productName).bind(2, m.productStandard);
    ProductRow row;
    while (row.rows < 2 && st.step()) {
        if (++row.rows == 1) {
            row.rowId = st.toInt64(0);
            row.cost = st.toDouble(1); // blank reads as 0
            row.number = st.toDouble(2);
            row.second = st.toDouble(3);
        }
    }
    st.reset(); // no read left open while the row is updated
    return row;
}

bool StockPoster::post(const TStockMovement &m, const GroupNumbers &numbers)
{
    const Numbers &a = numbers.purchaseIn;
    const Numbers &b = numbers.saleOut;
    const Numbers &c = numbers.otherIn;
    const Numbers &d = numbers.otherOut;

    const int decimals = unitDecimals(m.productUnit);
    const double n = roundedDecimal(decimals, a.quantity - b.quantity + c.quantity - d.quantity);
    const double s = decimalSum({a.second, -b.second, c.second, -d.second});
    const double sign = m.approve ? 1.0 : -1.0;

    const ProductRow row = readProduct(m);
    if (row.rows != 1) {
        // Nothing to change where one row must change: the product was renamed, changed or
        // deleted after the bill was saved (or is held twice).
        showProductError(m);
        return false;
    }

    bool setCost = false;
    double cost = 0;
    if (CostPriceMethod == 3 && m.purchaseKind) {
        const double p0 = row.cost, q0 = row.number, q = a.quantity, unitCost = a.cost;
        double p = p0;
        if (q != 0) {
            if (m.approve)
                p = q + q0 > 0 ? (q * unitCost + p0 * q0) / (q + q0) : unitCost;
            else
                p = q0 - q > 0 ? (p0 * q0 - q * unitCost) / (q0 - q) : unitCost;
            if (p < 0)
                p = unitCost;
        }
        if (p > 0) {
            setCost = true;
            cost = roundedByRule(m.priceDecimals, m.priceRule, p);
        }
    } else if (CostPriceMethod == 1 && m.approve && a.quantity > 0 && a.cost > 0
               && m.purchaseKind) {
        if (!laterApprovedPurchase(m)) {
            setCost = true;
            cost = a.cost; // as passed, not rounded again
        }
    }

    // Postings do not drift, and a withdrawal gives back exactly the stock the approval
    // found, whatever decimals the stored stock has.
    const double number = decimalSum({row.number, sign * n});
    const double second = decimalSum({row.second, sign * s});
    try {
        // The row read above, by its rowid (the one row of its record id, the table's key,
        // never NULL). The cost, when set, comes first, then the main and the second quantity.
        db::Statement &update = setCost ? m_updateWithCost : m_update;
        if (!update.isValid())
            update = db::Database::instance().prepare(
                setCost ? QStringLiteral("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_COST_PRICE = ?, "
                                         "ENDPRODUCT_NUMBER = ?, ENDPRODUCT_NUMBER_NEW = ? "
                                         "WHERE rowid = ?")
                        : QStringLiteral("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_NUMBER = ?, "
                                         "ENDPRODUCT_NUMBER_NEW = ? WHERE rowid = ?"));
        int at = 0;
        if (setCost)
            update.bind(at++, cost);
        update.bind(at++, number);
        update.bind(at++, second);
        update.bind(at, row.rowId);
        if (update.exec() != 1) {
            showProductError(m);
            return false;
        }
    } catch (const EDatabaseError &) {
        showProductError(m);
        return false;
    }
    return true;
}

} // namespace

bool PostStockMovement(const TStockMovement &m)
{
    StockPoster poster;
    return poster.post(m, numbersOf(m));
}

bool PostStockMovement(
    const QString &billRecordId, const QString &billDate, const QString &productTypeId,
    const QString &productId, const QString &productName, const QString &productStandard,
    const QString &productUnit,
    const QString &aUnitCost, const QString &aQuantity, const QString &aAmount, const QString &aSecond,
    const QString &bUnitCost, const QString &bQuantity, const QString &bAmount, const QString &bSecond,
    const QString &cUnitCost, const QString &cQuantity, const QString &cAmount, const QString &cSecond,
    const QString &dUnitCost, const QString &dQuantity, const QString &dAmount, const QString &dSecond,
    bool approve, int priceDecimals, const QString &priceRule, int lineNumber, bool purchaseKind)
{
    TStockMovement m;
    m.billRecordId = billRecordId;
    m.billDate = billDate;
    m.productTypeId = productTypeId;
    m.productId = productId;
    m.productName = productName;
    m.productStandard = productStandard;
    m.productUnit = productUnit;
    m.purchaseIn = {aUnitCost, aQuantity, aAmount, aSecond};
    m.saleOut = {bUnitCost, bQuantity, bAmount, bSecond};
    m.otherIn = {cUnitCost, cQuantity, cAmount, cSecond};
    m.otherOut = {dUnitCost, dQuantity, dAmount, dSecond};
    m.approve = approve;
    m.priceDecimals = priceDecimals;
    m.priceRule = priceRule;
    m.lineNumber = lineNumber;
    m.purchaseKind = purchaseKind;
    return PostStockMovement(m);
}

// ---- Bill families ------------------------------------------------------------------------

namespace {

struct FamilyConfig
{
    const char *masterTable;
    const char *linesSql; // the lines of one bill (:BILL_RECORD_ID), in line order
    bool hasOutSide;
    bool purchaseKind;
};

// Columns of the lines, in the order TBillLine takes them: product, in side, out side.
const FamilyConfig &configOf(TBillFamily family)
{
    static const FamilyConfig purchase{
        "QX_STOCK_MASTER_TABLE",
        "SELECT ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, "
        "ENDPRODUCT_UNIT, DETAIL_STOCK_NUMBER, DETAIL_STTAX_SHOULD_MONEY, "
        "DETAIL_STOCK_SHOULD_MONEY, DETAIL_STOCK_NUMBER_NEW FROM QX_STOCK_DETAIL_TABLE "
        "WHERE BILL_RECORD_ID = :BILL_RECORD_ID ORDER BY DETAIL_RECORD_ID",
        false, true};
    static const FamilyConfig sale{
        "QX_SELL_MASTER_TABLE",
        "SELECT ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, "
        "ENDPRODUCT_UNIT, DETAIL_SELL_NUMBER, DETAIL_STAX_SHOULD_MONEY, "
        "DETAIL_SELL_SHOULD_MONEY, DETAIL_SELL_NUMBER_NEW FROM QX_SELL_DETAIL_TABLE "
        "WHERE BILL_RECORD_ID = :BILL_RECORD_ID ORDER BY DETAIL_RECORD_ID",
        false, false};
    static const FamilyConfig inOut{
        "QX_ENDPRODUCT_MASTER_TABLE",
        "SELECT ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, "
        "ENDPRODUCT_UNIT, DETAIL_INTO_NUMBER, DETAIL_I_TAX_SHOULD_MONEY, DETAIL_INTO_MONEY, "
        "DETAIL_INTO_NUMBER_NEW, DETAIL_OUT_NUMBER, DETAIL_O_TAX_SHOULD_MONEY, "
        "DETAIL_OUT_MONEY, DETAIL_OUT_NUMBER_NEW FROM QX_ENDPRODUCT_DETAIL_TABLE "
        "WHERE BILL_RECORD_ID = :BILL_RECORD_ID ORDER BY DETAIL_RECORD_ID",
        true, true};
    switch (family) {
    case TBillFamily::Purchase: return purchase;
    case TBillFamily::Sale: return sale;
    case TBillFamily::InOut: break;
    }
    return inOut;
}

// One side of a line as a group: the amount with tax, else before tax; unit cost = amount /
// quantity rounded by the price rule.
TStockGroup sideGroup(double quantity, double taxMoney, double money, double second,
                      int priceDecimals, const QString &priceRule)
{
    const double amount = taxMoney != 0 ? taxMoney : money;
    TStockGroup g;
    g.unitCost = quantity != 0 ? RoundToText(priceDecimals, priceRule, amount / quantity)
                               : QStringLiteral("0");
    g.quantity = FloatToText(quantity);
    g.amount = FloatToText(amount);
    g.secondQuantity = FloatToText(second);
    return g;
}

// sideGroup read back as the posting reads it (numbersOf), without the texts.
Numbers sideNumbers(double quantity, double taxMoney, double money, double second,
                    int priceDecimals, const QString &priceRule)
{
    const double amount = taxMoney != 0 ? taxMoney : money;
    return {quantity != 0 ? roundedByRule(priceDecimals, priceRule, amount / quantity) : 0,
            passedNumber(quantity), passedNumber(second)};
}

// The groups of BillLineMovement as numbers: its other groups are "0".
GroupNumbers lineNumbers(TBillFamily family, const TBillLine &line, int priceDecimals,
                         const QString &priceRule)
{
    GroupNumbers g;
    const Numbers in = sideNumbers(line.quantity, line.taxMoney, line.money,
                                   line.secondQuantity, priceDecimals, priceRule);
    switch (family) {
    case TBillFamily::Purchase:
        g.purchaseIn = in;
        break;
    case TBillFamily::Sale:
        g.saleOut = in;
        break;
    case TBillFamily::InOut:
        g.otherIn = in;
        g.otherOut = sideNumbers(line.outQuantity, line.outTaxMoney, line.outMoney,
                                 line.outSecondQuantity, priceDecimals, priceRule);
        break;
    }
    return g;
}

// BillLineMovement without its groups, which lineNumbers gives.
TStockMovement lineHead(TBillFamily family, const QString &billRecordId,
                        const QString &billDate, const TBillLine &line, bool approve,
                        int priceDecimals, const QString &priceRule, int lineNumber)
{
    TStockMovement m;
    m.billRecordId = billRecordId;
    m.billDate = billDate;
    m.productTypeId = line.productTypeId;
    m.productId = line.productId;
    m.productName = line.productName;
    m.productStandard = line.productStandard;
    m.productUnit = line.productUnit;
    m.approve = approve;
    m.priceDecimals = priceDecimals;
    m.priceRule = priceRule;
    m.lineNumber = lineNumber;
    m.purchaseKind = configOf(family).purchaseKind;
    return m;
}

} // namespace

TStockMovement BillLineMovement(TBillFamily family, const QString &billRecordId,
                                const QString &billDate, const TBillLine &line, bool approve,
                                int priceDecimals, const QString &priceRule, int lineNumber)
{
    TStockMovement m = lineHead(family, billRecordId, billDate, line, approve, priceDecimals,
                                priceRule, lineNumber);
    const TStockGroup in = sideGroup(line.quantity, line.taxMoney, line.money,
                                     line.secondQuantity, priceDecimals, priceRule);
    switch (family) {
    case TBillFamily::Purchase:
        m.purchaseIn = in;
        break;
    case TBillFamily::Sale:
        m.saleOut = in;
        break;
    case TBillFamily::InOut:
        m.otherIn = in;
        m.otherOut = sideGroup(line.outQuantity, line.outTaxMoney, line.outMoney,
                               line.outSecondQuantity, priceDecimals, priceRule);
        break;
    }
    return m;
}

bool ApproveBill(TBillFamily family, const QString &billRecordId, bool approve,
                 int priceDecimals, const QString &priceRule,
                 const std::function<bool()> &beforeLines)
{
    const FamilyConfig &config = configOf(family);
    db::Database &db = db::Database::instance();
    const QString target = approve ? kApproved : kNotApproved;
    TTransactionSteps steps(TTransactionSteps::Show, db);

    QString billDate;
    {
        db::Statement header = db.prepare(
            QStringLiteral("SELECT BILL_DATE, STATUS FROM %1 WHERE BILL_RECORD_ID = :ID")
                .arg(QLatin1String(config.masterTable)));
        header.bind(0, billRecordId);
        if (header.step()) {
            const QString status = header.text(1);
            // Already so: posting again would count the lines twice. A bill that is not
            // approved (a blank status too) has nothing posted to withdraw.
            if (status == target || (!approve && status != kApproved))
                return true;
            billDate = header.text(0);
        }
    }

    // The steps of the lines and the points show their own messages.
    if (beforeLines && !steps.Run(QString(), beforeLines))
        return false;

    std::vector<TBillLine> lines;
    {
        db::Statement st = db.prepare(QString::fromUtf8(config.linesSql));
        st.bind(0, billRecordId);
        while (st.step()) {
            TBillLine line;
            line.productTypeId = st.text(0);
            line.productId = st.text(1);
            line.productName = st.text(2);
            line.productStandard = st.text(3);
            line.productUnit = st.text(4);
            line.quantity = st.toDouble(5);
            line.taxMoney = st.toDouble(6);
            line.money = st.toDouble(7);
            line.secondQuantity = st.toDouble(8);
            if (config.hasOutSide) {
                line.outQuantity = st.toDouble(9);
                line.outTaxMoney = st.toDouble(10);
                line.outMoney = st.toDouble(11);
                line.outSecondQuantity = st.toDouble(12);
            }
            lines.push_back(std::move(line));
        }
    }

    // Each line posts what BillLineMovement makes of it; its numbers are taken as the posting
    // would read them back from those texts.
    StockPoster poster;
    int lineNumber = 0;
    for (const TBillLine &line : lines) {
        ++lineNumber;
        if (!steps.Run(QString(), [&] {
                return poster.post(lineHead(family, billRecordId, billDate, line, approve,
                                            priceDecimals, priceRule, lineNumber),
                                   lineNumbers(family, line, priceDecimals, priceRule));
            }))
            return false; // nothing of the bill stays posted
    }

    db.execExpectingRow(QStringLiteral("UPDATE %1 SET STATUS = :STATUS, VERIFY_NAME = :NAME, "
                                       "VERIFY_DATE = :VERIFY_DATE WHERE BILL_RECORD_ID = :ID")
                            .arg(QLatin1String(config.masterTable)),
                        {{QStringLiteral("STATUS"), target},
                         {QStringLiteral("NAME"), CurrentUserName},
                         {QStringLiteral("VERIFY_DATE"), CurrentWorkingDate},
                         {QStringLiteral("ID"), billRecordId}});
    return steps.Commit();
}

void ShowStockReminders(const std::function<bool()> &productsRight)
{
    struct Reminder
    {
        const char *setting;
        const char *sql;
        const char *text;
    };
    const Reminder reminders[] = {
        {"启动最小库存提醒",
         "SELECT COUNT(ENDPRODUCT_ID) FROM BOM_ENDPRODUCT_TABLE WHERE (ENDPRODUCT_NUMBER <= "
         "ENDPRODUCT_MIN_NUMBER) AND (NOT(ENDPRODUCT_MIN_NUMBER IS NULL))",
         " 个产品库存数量小于等于最小库存"},
        {"启动最大库存提醒",
         "SELECT COUNT(ENDPRODUCT_ID) FROM BOM_ENDPRODUCT_TABLE WHERE (ENDPRODUCT_NUMBER >= "
         "ENDPRODUCT_MAX_NUMBER) AND (NOT(ENDPRODUCT_MAX_NUMBER IS NULL))",
         " 个产品库存数量大于等于最大库存"},
    };
    for (const Reminder &r : reminders) {
        if (!GetSettingFlag(QString::fromUtf8(r.setting)) || !productsRight())
            continue;
        const double n = GetSqlNumber(db::kDatabaseName, QString::fromLatin1(r.sql));
        if (n > 0)
            ShowPrompt(QStringLiteral("有 ") + QString::number(qint64(n))
                       + QString::fromUtf8(r.text));
    }
}
