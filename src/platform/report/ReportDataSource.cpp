/*
 * Keeps report rows in memory and finds a field of the current row through an index of upper-cased
 * names, so field names match regardless of case.
 */
#include "platform/report/ReportDataSource.h"

namespace report {

ListDataSource::ListDataSource(const QStringList &fieldNames)
{
    setFieldNames(fieldNames);
}

// Set the names before appending rows, because stored rows are not resized to a new list. Of names
// that differ only in case, the later column wins.
void ListDataSource::setFieldNames(const QStringList &fieldNames)
{
    m_names = fieldNames;
    m_index.clear();
    for (int i = 0; i < fieldNames.size(); ++i)
        m_index.insert(fieldNames.at(i).toUpper(), i);
}

void ListDataSource::appendRow(const QStringList &values)
{
    QStringList row = values.mid(0, m_names.size());
    while (row.size() < m_names.size())
        row.append(QString());
    m_rows.append(row);
}

QString ListDataSource::fieldText(const QString &fieldName) const
{
    if (m_current < 0 || m_current >= m_rows.size())
        return {};
    const auto it = m_index.constFind(fieldName.toUpper());
    return it == m_index.constEnd() ? QString() : m_rows.at(m_current).at(*it);
}

} // namespace report
