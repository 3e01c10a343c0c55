/*
 * Turns an update object into one that can only modify a bill's paid amount, with the table and
 * column chosen by family.
 */
#include "shell/popforms/BillPaidAmountUnit.h"

#include "platform/data/UpdateSQL.h"

void SetBillPaidAmountStatements(TUpdateSQL &update, TBillFamily family)
{
    const bool sale = family == TBillFamily::Sale;
    const QString table = sale ? QStringLiteral("QX_SELL_MASTER_TABLE") : QStringLiteral("QX_STOCK_MASTER_TABLE");
    const QString paid = sale ? QStringLiteral("BILL_SELL_PAY_MONEY") : QStringLiteral("BILL_STOCK_PAY_MONEY");
    // Both %2 marks take the column name, so a sale gets BILL_SELL_PAY_MONEY =
    // :BILL_SELL_PAY_MONEY.
    update.ModifySQL().SetText(
        QStringLiteral("UPDATE %1 SET BILL_RECORD_ID = :BILL_RECORD_ID, %2 = :%2 "
                       "WHERE BILL_RECORD_ID = :OLD_BILL_RECORD_ID")
            .arg(table, paid));
    // Emptied so that no statement from an earlier use remains.
    update.InsertSQL().Clear();
    update.DeleteSQL().Clear();
}
