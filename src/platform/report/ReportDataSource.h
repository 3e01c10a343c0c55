#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace report {

// The rows a report's detail band runs over. The report moves through the rows in order and reads
// the text of named fields of the current row; a data set is adapted to this by its own layer.
class ReportDataSource
{
public:
    virtual ~ReportDataSource() = default;
    virtual int rowCount() const = 0;
    // Makes `row` (0-based) the current row.
    virtual void moveToRow(int row) = 0;
    // Text of a field of the current row; empty for a field the source does not have.
    virtual QString fieldText(const QString &fieldName) const = 0;
    // Around every run of the report (each pass).
    virtual void beginRun() {}
    virtual void endRun() {}
};

// Rows kept in memory: the print lists that windows build for a report, and tests.
class ListDataSource : public ReportDataSource
{
public:
    ListDataSource() = default;
    explicit ListDataSource(const QStringList &fieldNames);

    void setFieldNames(const QStringList &fieldNames);
    QStringList fieldNames() const { return m_names; }
    // Appends a row; values beyond the field names are dropped, missing ones are empty.
    void appendRow(const QStringList &values);
    void clear() { m_rows.clear(); m_current = 0; }

    int rowCount() const override { return int(m_rows.size()); }
    void moveToRow(int row) override { m_current = row; }
    QString fieldText(const QString &fieldName) const override;

private:
    QStringList m_names;
    QHash<QString, int> m_index;
    QList<QStringList> m_rows;
    int m_current = 0;
};

} // namespace report
