#pragma once
#include "Fun/QXFunRecords.h"
#include "platform/data/UpdateSQL.h"

#include <QStringList>
#include <utility>
#include <vector>

// Builders the query set-ups of the entry and list windows share: the row's modify statement
// and its save checks. Every name handed in must be a plain name (SqlName): a text that is
// not raises EConvertError, so nothing but names reaches the statement.
namespace querysetup {

// "c = :c, d = :d" over `columns`.
QString Assignments(const QStringList &columns);

// "k = :OLD_k AND l = :OLD_l" over `keys`: the row as it was read.
QString OldKeyCondition(const QStringList &keys);

// The columns with the four audit columns behind them.
QStringList WithAudit(const QStringList &columns);

// The keys with the three approval columns behind them (STATUS, VERIFY_NAME, VERIFY_DATE):
// the columns a status-only statement writes.
QStringList WithApproval(const QStringList &keys);

// {"UPDATE table", "SET <assignments>", "WHERE <where>"}; `where` is code text.
QStringList ModifyLines(const QString &table, const QStringList &columns, const QString &where);

// ModifyLines as the update object's modify statement.
void SetModifyStatement(TUpdateSQL &update, const QString &table, const QStringList &columns,
                        const QString &where);

// A save check over `conditions` (field, condition type), each field compared with itself;
// `message` is UTF-8. More conditions than a check holds raise EConvertError.
TCheckData MakeCheck(const std::vector<std::pair<const char *, const char *>> &conditions,
                     TSqlText select, const char *key, bool mustNotExist, const char *message);

} // namespace querysetup
