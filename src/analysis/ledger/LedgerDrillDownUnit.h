#pragma once
#include "Fun/SqlConditionUnit.h"

#include <QString>
#include <functional>

// The line lists a ledger row opens for its product in the ledger period. The windows belong
// to the layers below (the purchase lines to the provider register, the other lists to the
// bill views); the registry starts with every list the program has, RegisterLedgerLineList
// puts one in or takes it out, and a ledger button stays disabled while its list is missing
// (the sale lines until their window exists).

// InOutStatistics: the in/out lines behind a row of the in/out statistics.
enum class TLedgerLineList { Purchase, Sale, OtherInOut, AllMovements, InOutStatistics };

struct TLedgerRowProduct
{
    QString id, name, standard;
};

// What a list is given: the period condition on its lines (alias A) and headers (alias B),
// values bound; the caption of the date range; the ledger's print right.
struct TLedgerLineListRequest
{
    TLedgerLineList Kind = TLedgerLineList::Purchase;
    TSqlCondition Condition;
    // What the condition was made of: the row's product, whether the standard counts,
    // and the period ("yyyy-mm-dd").
    TLedgerRowProduct Product;
    bool CompareStandard = true;
    QString Start, End;
    QString DateCaption;
    bool PrintRight = false;
};

using TLedgerLineListOpener = std::function<void(const TLedgerLineListRequest &)>;
// An empty opener removes the list again.
void RegisterLedgerLineList(TLedgerLineList kind, TLedgerLineListOpener opener);
bool HasLedgerLineListOpener(TLedgerLineList kind);
// Shows the list modally; nothing when none is registered.
void OpenLedgerLineList(const TLedgerLineListRequest &request);

// A.ENDPRODUCT_ID, A.ENDPRODUCT_NAME (and, with `compareStandard`, A.ENDPRODUCT_STANDARD)
// equal to the row's, B.STATUS "已审核", B.BILL_DATE from `start` to `end` ("yyyy-mm-dd").
TSqlCondition LedgerPeriodCondition(const TLedgerRowProduct &row, bool compareStandard,
                                    const QString &start, const QString &end);
// "日期范围:YYYY年MM月DD日--YYYY年MM月DD日".
QString LedgerDateRangeCaption(const QString &start, const QString &end);

// Writes the default rows of the field-layout tables a list reads (purchase: header, line and
// provider; sale: header, line and client; other in/out: header and line), each table that
// holds no row in one transaction of its own; a table with rows is left alone.
void SeedLedgerListLayouts(TLedgerLineList kind);
