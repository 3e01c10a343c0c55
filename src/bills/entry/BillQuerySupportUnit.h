#pragma once
#include "Fun/QXFunRecords.h"

struct TBillQuerySetup;
class TQXQuery;

// The bill members' own query set-up piece; the shared builders are in Fun/QuerySetupUnit.h.
namespace billquery {

// The generated record id of a new header of `masterTable`: prefix "B" and the clock, 12
// characters. Two bills started within one second would draw the same key: it moves on past
// a stored one.
TInsertData BillRecordIdInsert(const QString &masterTable);

// The header query's statements on `master` (the full row with the audit columns, the status
// only; the row found by its record id), its key and detail table, and the values of a new
// header: the record id, "未审核", the working date, the audit values and the bill number
// (`autoNumber`: counted under the year, else blank).
void SetUpBillHeaderStatements(TBillQuerySetup &s, TQXQuery &header, const QString &master,
                               const QString &detail, const QStringList &headerColumns,
                               bool autoNumber);

// The line query of a bill on `detail`: its statements (the row found by `lineKey`, code
// text over the old values), the header's record id and the line number given to a new
// line, the audit values, and the line checks: the product is on file (its type filled in),
// a second line of the product in the bill is warned of, the line number is new.
// `detailCheckHead`: "SELECT DETAIL_RECORD_ID FROM <detail> WHERE " as code text.
void SetUpBillLineQuery(TBillQuerySetup &s, TQXQuery &header, TQXQuery &lines, const QString &detail,
                        const QStringList &lineColumns, const QString &lineKey,
                        TSqlText detailCheckHead);

} // namespace billquery
