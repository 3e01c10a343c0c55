#pragma once
#include <QString>
#include <QVariantList>

namespace db {

// SQL text whose values stand as "?" markers, with the values for those markers in the order
// they appear. Values never enter the text; whoever runs it binds `values()` in order
// (Statement::bindValues, TQuery::SetStatement).
class BoundSql
{
public:
    BoundSql() = default;
    explicit BoundSql(QString sql, QVariantList values = {})
        : m_sql(std::move(sql)), m_values(std::move(values))
    {
    }

    const QString &sql() const { return m_sql; }
    const QVariantList &values() const { return m_values; }

    bool operator==(const BoundSql &other) const = default;

private:
    QString m_sql;
    QVariantList m_values;
};

} // namespace db
