#pragma once
#include "Fun/QXStockUnit.h"

class TUpdateSQL;

// The paid amount of a purchase bill (QX_STOCK_MASTER_TABLE.BILL_STOCK_PAY_MONEY) and the
// received amount of a sale bill (QX_SELL_MASTER_TABLE.BILL_SELL_PAY_MONEY) are never typed:
// each is the sum of the bill's approved payments or receipts, written by the payment and
// receipt routines of src/payments alone, after every change of a payment's status.
//
// The contract of the bill windows (on TQXAppPopBillForm and their management lists):
//  - their header writes (the full update object, the insert of a new bill, a copy of a bill)
//    leave the paid column out, so a stale copy in a window never overwrites the sum; a new
//    bill starts with the column empty (no payment yet);
//  - they read it (and compute the owed amount, total less paid, in their calculated
//    BILL_STOCK_OWE_MONEY / BILL_SELL_OWE_MONEY) and show it;
//  - while the payments of one bill are open on their list they put the paid-amount update
//    object of SetBillPaidAmountStatements on it (UpMoney / UpPayMoney) and put their own
//    back afterwards, also when the showing ends with an error: the payment window then
//    posts the new amount through their current row.

// Writes into `update` the statement that stores only BILL_RECORD_ID and the paid (received)
// amount of the row whose BILL_RECORD_ID is the old value (purchase or sale family).
void SetBillPaidAmountStatements(TUpdateSQL &update, TBillFamily family);
