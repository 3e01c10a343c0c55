#pragma once
#include "payments/core/PaymentFamilyUnit.h"

#include <QString>

#include <functional>

class QWidget;
class TQXQuery;
class TUpdateSQL;

// The rules every payment and receipt window shares: the bill's paid amount, the approval
// and the delete. A bill's paid amount (BILL_STOCK_PAY_MONEY, BILL_SELL_PAY_MONEY) is never
// typed: it is the sum of the amounts of the bill's approved payments, and these routines are
// the only writers of it (the bill windows leave it out of their header writes; see
// shell/popforms/BillPaidAmountUnit.h).

// The exact decimal sum of the amounts of the approved payments of a bill: every stored
// amount is taken at its shortest decimal text (15 significant digits), added as a decimal
// number and turned back into the nearest double, so 0.1 + 0.2 is 0.3. No row gives 0.
double ApprovedPaymentSum(const TPaymentNames &names, const QString &billRecordId);

// Writes the bill's paid amount as that sum (values bound), in the caller's transaction when
// one is open. A payment tied to no bill (empty key) writes nothing and succeeds; a key that
// names no bill fails. Shows nothing: false when the bill was not written (an engine error
// included).
bool WriteBillPaidAmount(const TPaymentNames &names, const QString &billRecordId);

// The same with its message: "修改产品采购单里的已付金额发生错误" (the member's) on failure.
bool UpdateBillPaidMoney(const TPaymentNames &names, const QString &billRecordId);

// The paid amount written through the opener's bill row instead of a statement: the bill
// list's current row (positioned on the bill, carrying the opener's paid-amount update
// object) is edited in its silent mode, gets the sum as its paid amount and, when the owed
// column is a stored one of the list, the owed amount (total less paid, rounded by the
// decimals and rule), and is posted. On any failure the row's edit is cancelled: false.
bool WriteBillRowPaidAmount(const TPaymentNames &names, TQXQuery &bills, int moneyDecimals,
                            const QString &moneyRule);

// The outcome of a status change.
enum class TStatusChange { Unchanged, Changed, Failed };

// Writes `newStatus` on the current payment of `payments` (through `statusUpdate`, with the
// current user and working date) and then the paid amount of its bill by `writeBill` (by
// default WriteBillPaidAmount of the row's bill), both in one transaction. The same status as
// the row's writes nothing. When either step fails nothing of it stays: the payment row (its
// status, approver and date), the bill and the opener's bill row are as they were stored; the
// failed bill write shows the member's message, a refused status write the engine's error.
// The status is written only over the stored one the list shows (a status changed in another
// window is refused by the query's status rule, or, when it is the chosen one already, only
// read again), and the bill written is the one the stored payment names. Afterwards the list
// shows the row as stored. `fullUpdate` is put back on the query in every case.
TStatusChange ChangePaymentStatus(const TPaymentNames &names, TQXQuery &payments,
                                  TUpdateSQL *statusUpdate, TUpdateSQL *fullUpdate,
                                  const QString &newStatus,
                                  const std::function<bool()> &writeBill = {});

// The approval command of every window: the status dialog (items "未审核", "已审核", the row's
// status preset so that it proposes the other), then ChangePaymentStatus with the chosen one.
// Unchanged when the list is empty or the dialog is cancelled.
TStatusChange AskPaymentStatus(QWidget *owner, const TPaymentNames &names, TQXQuery &payments,
                               TUpdateSQL *statusUpdate, TUpdateSQL *fullUpdate,
                               const std::function<bool()> &writeBill = {});

// The delete of every window: the query's status rule and question ("请确认是否删除"), then in
// one transaction the payment's document rows and the payment row; the stored copies of its
// documents and of the documents left by payments that no longer exist (whose rows stay) are
// removed only after the commit (their names checked). False when nothing was deleted (refused, cancelled
// or failed; a failure shows the member's document message or the engine's).
bool DeletePayment(const TPaymentNames &names, TQXQuery &payments);
