#include "Fun/SqlConditionUnit.h"

#include <utility>

TSqlCondition::TSqlCondition(QString sql, QVariantList values)
    : m_sql(std::move(sql)), m_values(std::move(values))
{
}

bool TSqlCondition::isEmpty() const
{
    return m_sql.trimmed().isEmpty();
}

TSqlCondition TSqlCondition::joined(const char *op, const TSqlCondition &other) const
{
    if (other.isEmpty())
        return *this;
    if (isEmpty())
        return other;
    return TSqlCondition(m_sql + QLatin1String(op) + other.m_sql, m_values + other.m_values);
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
    return TSqlCondition(QLatin1Char('(') + m_sql + QLatin1Char(')'), m_values);
}

QString TSqlCondition::whereClause() const
{
    return isEmpty() ? QString() : QStringLiteral("WHERE ") + m_sql;
}

TSqlCondition TSqlCondition::fromPieces(const QList<TSqlCondition> &pieces)
{
    QString sql;
    QVariantList values;
    for (const TSqlCondition &piece : pieces) {
        sql += piece.m_sql;
        values += piece.m_values;
    }
    return TSqlCondition(sql, values).wrapped();
}
