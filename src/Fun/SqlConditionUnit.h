#pragma once
#include "platform/db/BoundSql.h"

#include <QList>
#include <QString>
#include <QVariantList>

// A piece of a WHERE clause as a value of its own: SQL text whose values stand as "?" markers,
// and the values for those markers in the order they appear. Values never enter the text;
// whoever runs the statement binds `values()` in order (db::Statement::bindValues, or the
// parameter list of ExecSql, TQuery::SetStatement). Tree conditions, find dialogs and pickers
// all hand their conditions on in this form, so they can be joined without re-reading any
// text. It is the engine's text with values (db::BoundSql) with the joins of conditions.
class TSqlCondition : public db::BoundSql
{
public:
    TSqlCondition() = default;
    explicit TSqlCondition(QString sql, QVariantList values = {});

    // No restriction: the text is empty or blank.
    bool isEmpty() const;

    // This condition followed by " and " / " or " and the other one; an empty side gives the
    // other side unchanged.
    TSqlCondition andWith(const TSqlCondition &other) const;
    TSqlCondition orWith(const TSqlCondition &other) const;
    // "(" + text + ")"; an empty condition stays empty.
    TSqlCondition wrapped() const;
    // The text after a "WHERE " when not empty, else the empty text: for putting the
    // condition behind a statement of the caller's.
    QString whereClause() const;

    // The pieces a find dialog returns: the first plain, each further one beginning with its
    // own " and " or " or "; joined as they stand and wrapped in parentheses.
    static TSqlCondition fromPieces(const QList<TSqlCondition> &pieces);

    bool operator==(const TSqlCondition &other) const = default;

private:
    TSqlCondition joined(const char *op, const TSqlCondition &other) const;
};
