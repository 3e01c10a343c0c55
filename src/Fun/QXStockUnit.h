#pragma once
#include <QString>

#include <functional>

// Stock posting: the one place where a product's stock changes. A bill line is posted to the
// BOM_ENDPRODUCT_TABLE row matched by code, name and standard: the stock in the main and
// the second unit change by the line's net movement (added on approval, subtracted on
// withdrawal) and, under the cost-price methods 1 and 3 (CostPriceMethod), the cost price.
//
// PostStockMovement works inside the caller's transaction and never commits. A bill is
// approved or withdrawn through ApproveBill, which posts every line and writes the status in
// one transaction: a line that fails leaves the bill and the stock exactly as they were.

// One group of a movement: unit cost, quantity, amount, second-unit quantity, as texts read
// with StrToMoney (empty or unreadable is 0). The amount takes no part in the posting.
struct TStockGroup
{
    QString unitCost = QStringLiteral("0");
    QString quantity = QStringLiteral("0");
    QString amount = QStringLiteral("0");
    QString secondQuantity = QStringLiteral("0");
};

// The arguments of one posting, in the order of PostStockMovement.
struct TStockMovement
{
    QString billRecordId;   // carried
    QString billDate;       // "yyyy-mm-dd": the latest-purchase test of method 1
    QString productTypeId;  // carried
    QString productId;      // row match
    QString productName;    // row match
    QString productStandard; // row match (the empty text matches an empty standard)
    QString productUnit;    // quantity decimals (GetUnitDecimals)
    TStockGroup purchaseIn; // A: purchase receipt (a return with negative quantities)
    TStockGroup saleOut;    // B: sale (a return with negative quantities)
    TStockGroup otherIn;    // C: in/out bill, in side
    TStockGroup otherOut;   // D: in/out bill, out side
    bool approve = true;    // true: add the movement; false: withdraw it
    int priceDecimals = 2;  // rounding of a computed cost (method 3)
    QString priceRule;      // rule name of that rounding
    int lineNumber = 1;     // carried
    bool purchaseKind = true; // true for purchase and in/out lines, false for sale lines
};

// Posts one line. Net quantity n = A - B + C - D, rounded to the unit's decimals by the
// default rule; net second quantity s = A - B + C - D unrounded; blank stock counts as 0.
// The sums are taken as decimal numbers (binary noise beyond 14 significant digits dropped),
// so postings do not drift and a withdrawal restores the stock exactly.
//  - CostPriceMethod 3 and purchase kind: moving weighted average from group A
//    (approval (q·c + p0·q0)/(q + q0), or c when q + q0 <= 0; withdrawal (p0·q0 − q·c)/(q0 − q),
//    or c when q0 − q <= 0; a negative result gives c), rounded by the price decimals and
//    rule and written when above 0.
//  - CostPriceMethod 1, approval, A quantity and unit cost above 0, purchase kind: the cost
//    becomes A's unit cost unless an approved purchase bill dated after this one holds the
//    product.
//  - Otherwise only the quantities change.
// Returns false after the error box (code, name, standard under their captions and
// "修改该产品数据库时发生错误") when not exactly one product row matches or the update is
// refused; nothing of the line is written then. A failing read raises the engine's error.
// The caller must check the result and stop (ApproveBill does).
[[nodiscard]] bool PostStockMovement(const TStockMovement &movement);

// The same with the 28 arguments in their order.
[[nodiscard]] bool PostStockMovement(
    const QString &billRecordId, const QString &billDate, const QString &productTypeId,
    const QString &productId, const QString &productName, const QString &productStandard,
    const QString &productUnit,
    const QString &aUnitCost, const QString &aQuantity, const QString &aAmount, const QString &aSecond,
    const QString &bUnitCost, const QString &bQuantity, const QString &bAmount, const QString &bSecond,
    const QString &cUnitCost, const QString &cQuantity, const QString &cAmount, const QString &cSecond,
    const QString &dUnitCost, const QString &dQuantity, const QString &dAmount, const QString &dSecond,
    bool approve, int priceDecimals, const QString &priceRule, int lineNumber, bool purchaseKind);

// Caption of the product standard (规格) in the failure message, set by the windows that lay out the
// product fields ("产品规格" while empty).
extern QString ProductStandardCaption;

// ---- The three bill families ----------------------------------------------------------------
//
// What a bill line posts (the contract of the bill windows):
//  - purchase (QX_STOCK_MASTER_TABLE / QX_STOCK_DETAIL_TABLE, kind purchase): group A with
//    quantity DETAIL_STOCK_NUMBER, amount DETAIL_STTAX_SHOULD_MONEY (DETAIL_STOCK_SHOULD_MONEY
//    when that is 0), unit cost = amount / quantity rounded by the window's price decimals and
//    rule ("0" for quantity 0), second quantity DETAIL_STOCK_NUMBER_NEW;
//  - sale (QX_SELL_MASTER_TABLE / QX_SELL_DETAIL_TABLE, kind sale): group B the same way from
//    DETAIL_SELL_NUMBER, DETAIL_STAX_SHOULD_MONEY (DETAIL_SELL_SHOULD_MONEY), DETAIL_SELL_NUMBER_NEW;
//  - in/out (QX_ENDPRODUCT_MASTER_TABLE / QX_ENDPRODUCT_DETAIL_TABLE, kind purchase): group C
//    from DETAIL_INTO_NUMBER, DETAIL_I_TAX_SHOULD_MONEY (DETAIL_INTO_MONEY),
//    DETAIL_INTO_NUMBER_NEW and group D from DETAIL_OUT_NUMBER, DETAIL_O_TAX_SHOULD_MONEY
//    (DETAIL_OUT_MONEY), DETAIL_OUT_NUMBER_NEW.
// Returns are stored negative, so a purchase return lowers the stock on approval. The price
// decimals and rule are those of the window's unit-price key (DecimalKey::PurchasePrice,
// SalePrice, InOutPrice).
enum class TBillFamily { Purchase, Sale, InOut };

// One line as it is stored: the product and the numbers of the line's in side (purchase,
// sale, in/out in columns) and out side (in/out out columns only).
struct TBillLine
{
    QString productTypeId, productId, productName, productStandard, productUnit;
    double quantity = 0, taxMoney = 0, money = 0, secondQuantity = 0;
    double outQuantity = 0, outTaxMoney = 0, outMoney = 0, outSecondQuantity = 0;
};

// The posting of one line of a bill of the family.
TStockMovement BillLineMovement(TBillFamily family, const QString &billRecordId,
                                const QString &billDate, const TBillLine &line, bool approve,
                                int priceDecimals, const QString &priceRule, int lineNumber);

// Approves (approve = true) or withdraws a bill in one transaction: runs `beforeLines` when
// given (the sale bill moves the client's points there; false stops), posts every line in line
// order, then writes STATUS ("已审核" / "未审核"), VERIFY_NAME (CurrentUserName) and VERIFY_DATE
// (CurrentWorkingDate) of the header. False when a step failed (its message shown): nothing
// is written. A bill already in the asked status, and the withdrawal of a bill that is not
// "已审核", are left alone (true). An engine error rolls
// everything back and passes on; a missing header raises RecordChanged. Callers check the
// result and re-read the header and lines afterwards.
[[nodiscard]] bool ApproveBill(TBillFamily family, const QString &billRecordId, bool approve,
                               int priceDecimals, const QString &priceRule,
                               const std::function<bool()> &beforeLines = {});

// The stock reminders of the start-up, for a user with the right to the product register
// (`productsRight`, asked for each reminder whose setting is on): with the setting "启动最小库存提醒" on, "有 n 个产品库存数量小于等于最小库存"
// when n products (those with a minimum) lie at or below it; with "启动最大库存提醒", the same
// for the maximum ("大于等于最大库存"). Nothing is shown for a count of 0.
void ShowStockReminders(const std::function<bool()> &productsRight);
