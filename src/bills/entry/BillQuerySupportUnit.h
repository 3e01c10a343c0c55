#pragma once
#include "Fun/QXFunRecords.h"
#include "platform/data/UpdateSQL.h"

#include <initializer_list>
#include <utility>

// Small builders the bill members' query set-ups share.
namespace billquery {

// A save check over `conditions` (field, condition type), each field compared with itself.
TCheckData MakeCheck(std::initializer_list<std::pair<const char *, const char *>> conditions,
                     TSqlText select, const char *key, bool mustNotExist, const char *message);

// The columns with the four audit columns behind them.
QStringList WithAudit(const QStringList &columns);

// "UPDATE table SET c = :c, ... WHERE where" as the update object's modify statement.
void SetModifyStatement(TUpdateSQL &update, const QString &table, const QStringList &columns,
                        const QString &where);

// The generated record id of a new header of `masterTable`: prefix "B" and the clock, 12
// characters. Two bills started within one second would draw the same key: it moves on past
// a stored one.
TInsertData BillRecordIdInsert(const QString &masterTable);

} // namespace billquery
