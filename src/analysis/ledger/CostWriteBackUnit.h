#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class TTransactionSteps;

// Approval of ledger rows. Under the cost-price method 2 (CostPriceMethod) the approval writes
// the row's closing unit cost back: into the product's ENDPRODUCT_COST_PRICE when the month is
// the latest (a withdrawal writes the opening unit cost there instead), and on approval,
// whatever the month, into DETAIL_STOCK_COST_PRICE and DETAIL_SELL_COST_PRICE of the product's
// purchase and sale lines of bills dated in the period. Products and lines are matched by code,
// name and standard. In/out lines are not touched.

// The values of a ledger row the write-back uses.
struct TLedgerRowPrices
{
    QString productId, productName, productStandard;
    double closingPrice = 0; // TODAY_ENDPRODUCT_PRICE
    double openingPrice = 0; // PRIOR_ENDPRODUCT_PRICE
};

// The write-back as steps of the caller's transaction. False after the failing step's message
// ("修改库存产品成本价格过程发生错误", "修改产品采购单据里的产品成本价格过程发生错误",
// "修改产品销售单据里的产品成本价格过程发生错误"); the transaction then goes back whole.
[[nodiscard]] bool WriteBackCostPrices(TTransactionSteps &steps, const TLedgerRowPrices &row,
                                       bool approve, bool latestMonth, const QString &startDate,
                                       const QString &endDate);

// Sets the status of the rows (ENDPRODUCT_COST_ID) of the month to "已审核" (approve) or
// "未审核" with VERIFY_NAME and VERIFY_DATE, under method 2 with the write-back of each row
// whose status changes, all in one transaction: a failure shows its step's message and
// changes nothing (false). Rows already in that status are left alone. A missing row raises
// RecordChanged after the rollback. `rowDone`, when given, hears the count of rows gone through
// after each row (a progress bar follows the batch; the commit still comes at the end).
[[nodiscard]] bool ApproveLedgerRows(const QString &monthText, const QStringList &rowIds,
                                     bool approve,
                                     const std::function<void(int rowsDone)> &rowDone = {});
[[nodiscard]] inline bool ApproveLedgerRow(const QString &monthText, const QString &rowId,
                                           bool approve)
{
    return ApproveLedgerRows(monthText, {rowId}, approve);
}
