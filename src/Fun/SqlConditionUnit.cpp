#include "Fun/SqlConditionUnit.h"

#include <utility>

TSqlCondition::TSqlCondition(QString sql, QVariantList values)
    : db::BoundSql(std::move(sql), std::move(values))
{
}

bool TSqlCondition::isEmpty() const
{
    return sql().trimmed().isEmpty();
}

TSqlCondition TSqlCondition::joined(const char *op, const TSqlCondition &other) const
{
    if (other.isEmpty())
        return *this;
    if (isEmpty())
        return other;
    return TSqlCondition(sql() + QLatin1String(op) + other.sql(), values() + other.values());
}

TSqlCondition TSqlCondition::andWith(const TSqlCondition &other) const
{
    return joined(" and ", other);
}

TSqlCondition TSqlCondition::orWith(const TSqlCondition &other) const
{
    return joined(" or ", other);
}

TSqlCondition TSqlCondition::wrapped() const
{
    if (isEmpty())
        return {};
    return TSqlCondition(QLatin1Char('(') + sql() + QLatin1Char(')'), values());
}

QString TSqlCondition::whereClause() const
{
    return isEmpty() ? QString() : QStringLiteral("WHERE ") + sql();
}

TSqlCondition TSqlCondition::fromPieces(const QList<TSqlCondition> &pieces)
{
    QString sql;
    QVariantList values;
    for (const TSqlCondition &piece : pieces) {
        sql += piece.sql();
        values += piece.values();
    }
    return TSqlCondition(sql, values).wrapped();
}
