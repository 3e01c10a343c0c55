/*
 * Approves ledger rows of one month, or withdraws their approval, as a single transaction.
 * ApproveLedgerRows finds the month's table and period, then reads the rows in turn; when a status
 * changes under cost-price method 2, the row's prices go to WriteBackCostPrices, and the status
 * update follows as a further step. Both functions add to the same TTransactionSteps, so the
 * updates of earlier rows stay uncommitted until the loop has passed the last id and Commit runs.
 */
#include "analysis/ledger/CostWriteBackUnit.h"

#include "analysis/ledger/LedgerMonthUnit.h"
#include "Fun/QXFileUnit.h"
#include "Fun/TransactionStepsUnit.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "shell/codetables/CodeTableUnit.h"

bool WriteBackCostPrices(TTransactionSteps &steps, const TLedgerRowPrices &row, bool approve,
                         bool latestMonth, const QString &startDate, const QString &endDate)
{
    const db::Params product{{QStringLiteral("ID"), row.productId},
                             {QStringLiteral("NAME"), row.productName},
                             {QStringLiteral("STD"), row.productStandard}};
    // COALESCE turns a stored NULL into an empty text, because NULL = :STD is never true in SQL
    // and a product stored without a standard would be missed. The same condition serves the
    // product table and both detail tables.
    const QString sameProduct = QStringLiteral(
        "COALESCE(ENDPRODUCT_ID, '') = :ID AND COALESCE(ENDPRODUCT_NAME, '') = :NAME "
        "AND COALESCE(ENDPRODUCT_STANDARD, '') = :STD");
    // With an opening cost of 10 and a closing cost of 12, approval stores 12 in the product and
    // withdrawal puts 10 there. For an earlier month the product's price is left as it is.
    if (latestMonth) {
        db::Params p = product;
        p.append({QStringLiteral("PRICE"), approve ? row.closingPrice : row.openingPrice});
        if (!steps.Exec(QStringLiteral("修改库存产品成本价格过程发生错误"),
                        QStringLiteral("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_COST_PRICE = :PRICE "
                                       "WHERE ") + sameProduct,
                        p))
            return false;
    }
    // A withdrawal ends here: the cost prices in the purchase and sale lines stay as they are.
    if (!approve)
        return true;
    db::Params p = product;
    p.append({QStringLiteral("PRICE"), row.closingPrice});
    p.append({QStringLiteral("START"), startDate});
    p.append({QStringLiteral("END"), endDate});
    // The detail rows are chosen through their bill header, whose BILL_DATE is tested with both
    // ends of the period included.
    const auto lines = [&](const char *table, const char *column, const char *header) {
        return QStringLiteral("UPDATE %1 SET %2 = :PRICE WHERE %3 AND BILL_RECORD_ID IN "
                              "(SELECT BILL_RECORD_ID FROM %4 WHERE BILL_DATE >= :START "
                              "AND BILL_DATE <= :END)")
            .arg(QLatin1String(table), QLatin1String(column), sameProduct, QLatin1String(header));
    };
    if (!steps.Exec(QStringLiteral("修改产品采购单据里的产品成本价格过程发生错误"),
                    lines("QX_STOCK_DETAIL_TABLE", "DETAIL_STOCK_COST_PRICE", "QX_STOCK_MASTER_TABLE"),
                    p))
        return false;
    return steps.Exec(QStringLiteral("修改产品销售单据里的产品成本价格过程发生错误"),
                      lines("QX_SELL_DETAIL_TABLE", "DETAIL_SELL_COST_PRICE", "QX_SELL_MASTER_TABLE"),
                      p);
}

bool ApproveLedgerRows(const QString &monthText, const QStringList &rowIds, bool approve,
                       const std::function<void(int rowsDone)> &rowDone)
{
    const QString table = CostMonthTableName(monthText);
    TLedgerMonth month;
    if (table.isEmpty() || !FindLedgerMonth(monthText, month))
        throw db::engineError(db::RecordChanged, QStringLiteral("Record/Key deleted or changed by another user"));
    auto &db = db::Database::instance();
    const QString target = approve ? kLedgerApproved : kLedgerUnapproved;
    // Asked once before the loop, so the rows of a batch are all treated by the same answer.
    const bool latest = IsLatestLedgerMonth(monthText);
    TTransactionSteps steps;
    // One row's status and write-back as steps of the batch's transaction.
    const auto approveRow = [&](const QString &id) {
        auto st = db.prepare(QStringLiteral("SELECT STATUS, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
                                            "ENDPRODUCT_STANDARD, TODAY_ENDPRODUCT_PRICE, "
                                            "PRIOR_ENDPRODUCT_PRICE FROM %1 "
                                            "WHERE ENDPRODUCT_COST_ID = :ID AND ENDPRODUCT_COST_MONTH = :M")
                                 .arg(table));
        st.bindAll({{QStringLiteral("ID"), id}, {QStringLiteral("M"), monthText}});
        if (!st.step())
            throw db::engineError(db::RecordChanged, QStringLiteral("Record/Key deleted or changed by another user"));
        // A row already in the target status gets neither a write-back nor a new verifier, yet it
        // still counts towards rowDone.
        if (st.text(0) == target)
            return true;
        // The indexes follow the column order of the SELECT above, and the values are taken out
        // before the cursor is reset.
        const TLedgerRowPrices prices{st.text(1), st.text(2), st.text(3), st.toDouble(4),
                                      st.toDouble(5)};
        st.reset();
        if (CostPriceMethod == 2
            && !WriteBackCostPrices(steps, prices, approve, latest, month.startDate, month.endDate))
            return false;
        return steps.Run(QString(), [&] {
            db.execExpectingRow(QStringLiteral("UPDATE %1 SET STATUS = :STATUS, VERIFY_NAME = :NAME, "
                                               "VERIFY_DATE = :DATE WHERE ENDPRODUCT_COST_ID = :ID "
                                               "AND ENDPRODUCT_COST_MONTH = :M")
                                    .arg(table),
                                {{QStringLiteral("STATUS"), target},
                                 {QStringLiteral("NAME"), CurrentUserName},
                                 {QStringLiteral("DATE"), CurrentWorkingDate},
                                 {QStringLiteral("ID"), id},
                                 {QStringLiteral("M"), monthText}});
            return true;
        });
    };
    for (int i = 0; i < rowIds.size(); ++i) {
        if (!approveRow(rowIds[i]))
            return false;
        // Calling an empty std::function would throw, hence the test. The first row reports 1, not
        // 0.
        if (rowDone)
            rowDone(i + 1);
    }
    return steps.Commit();
}
