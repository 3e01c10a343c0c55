#pragma once
#include "Fun/QXFunRecords.h"
#include "platform/data/UpdateSQL.h"

class TQXQuery;

// What a bill list window sets up on its bill query and the entry window's line query, and
// owns for them: the update objects of the header (the full row, the status only, the paid
// amount only, the list's move: its tree column and who changed it), the line update object,
// the generated and edit-time values and the checks. The entry window uses them; it never
// frees them.
struct TBillQuerySetup
{
    TUpdateSQL full, statusOnly, payOnly, moveOnly, lines;
    TInsertDataArray headerInserts, lineInserts;
    TEditDataArray headerEdits, lineEdits;
    TCheckDataArray headerChecks, lineChecks;
    int priceDecimals = 2; // of the real price (decimals key of the unit price)
    QString priceRule;
    int moneyDecimals = 2; // of the unpaid amount (decimals key of the bill)
    QString moneyRule;
};

struct TBillEntryMember;

// The purchase bill list: QX_STOCK_MASTER_TABLE joined with its provider (a bill whose
// provider is gone is not listed), and its lines on QX_STOCK_DETAIL_TABLE with the
// shown-positive NDETAIL_ fields, the real price and the discount rate. `autoNumber`: the
// bill number is generated under the year. The line query shows the header's lines once
// the caller opens it; call ScopeNextLineNumber before each line append.
// The header also gets the calculated unpaid amount <BILL_..._OWE_MONEY>, the shown-positive
// NBILL_ amounts (negated on a return) and the partner region's name.
void SetUpBillQueries(const TBillEntryMember &member, TBillQuerySetup &setup, TQXQuery &header,
                      TQXQuery &lines, bool autoNumber);
void SetUpPurchaseBillQueries(TBillQuerySetup &setup, TQXQuery &header, TQXQuery &lines,
                              bool autoNumber);
// The sale bill list: QX_SELL_MASTER_TABLE joined with its client, the sale lines.
void SetUpSaleBillQueries(TBillQuerySetup &setup, TQXQuery &header, TQXQuery &lines,
                          bool autoNumber);

// The next line's DETAIL_RECORD_ID counts within the current bill only.
void ScopeNextLineNumber(TBillQuerySetup &setup, TQXQuery &header);
