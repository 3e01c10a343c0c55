#pragma once
#include "Fun/QXFunRecords.h"

// The bill members' own query set-up piece; the shared builders are in Fun/QuerySetupUnit.h.
namespace billquery {

// The generated record id of a new header of `masterTable`: prefix "B" and the clock, 12
// characters. Two bills started within one second would draw the same key: it moves on past
// a stored one.
TInsertData BillRecordIdInsert(const QString &masterTable);

} // namespace billquery
