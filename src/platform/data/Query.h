#pragma once
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/db/BoundSql.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {
class TableHold;
}

// The lines of a statement, as the class library's SQL property holds them.
class TSQLStrings
{
public:
    void Clear() { m_lines.clear(); changed(); }
    void Add(const QString &line) { m_lines << line; changed(); }
    int Count() const { return int(m_lines.size()); }
    QString operator[](int i) const { return m_lines[i]; }
    void SetLine(int i, const QString &line) { m_lines[i] = line; changed(); }
    const QStringList &Lines() const { return m_lines; }
    void SetLines(const QStringList &lines) { m_lines = lines; changed(); }
    // The lines joined by line breaks (joined once until they change); setting splits them.
    QString Text() const
    {
        if (!m_joined) {
            m_text = m_lines.join(QLatin1Char('\n'));
            m_joined = true;
        }
        return m_text;
    }
    void SetText(const QString &text);
    void operator=(const QString &text) { SetText(text); }

    std::function<void()> OnChange;

private:
    void changed()
    {
        m_joined = false;
        if (OnChange)
            OnChange();
    }
    QStringList m_lines;
    mutable QString m_text;
    mutable bool m_joined = false;
};

// A named parameter of a query (":NAME" in its text).
class TParam
{
public:
    explicit TParam(const QString &name) : m_name(name) {}
    QString Name() const { return m_name; }
    // A value was assigned (a null value counts); unassigned parameters of a detail query
    // take the master's field of the same name.
    bool Bound() const { return m_bound; }
    void SetBound(bool bound) { m_bound = bound; }
    QVariant Value() const { return m_value; }
    void SetValue(const QVariant &v) { m_value = v; m_bound = true; }
    void Clear() { SetValue(QVariant()); }
    bool IsNull() const { return !m_value.isValid() || m_value.isNull(); }

    QString AsString() const { return m_value.toString(); }
    void SetAsString(const QString &v) { SetValue(v); }
    qint64 AsInteger() const { return m_value.toLongLong(); }
    void SetAsInteger(qint64 v) { SetValue(v); }
    double AsFloat() const { return m_value.toDouble(); }
    void SetAsFloat(double v) { SetValue(v); }
    void SetAsDate(const QDate &v) { SetValue(v); }
    void SetAsDateTime(const QDateTime &v);
    void SetAsBoolean(bool v) { SetValue(v); }

private:
    QString m_name;
    QVariant m_value;
    bool m_bound = false;
};

class TParams
{
public:
    int Count() const { return int(m_items.size()); }
    TParam &Items(int i) { return *m_items[size_t(i)]; }
    TParam *FindParam(const QString &name) const;
    TParam &ParamByName(const QString &name) const; // raises when missing
    // The parameters named in a statement's text, in order, each name once.
    static QStringList ParseNames(const QString &sql);
    // Makes the list the parameters of `sql`, keeping the values of names that stay.
    void Rebuild(const QString &sql);

private:
    std::vector<std::unique_ptr<TParam>> m_items;
};

// The query data set: the rows of one statement of the engine's dialect with named parameters,
// on the one database connection. With a master data source (SetDataSource), parameters that
// were not assigned take the value of the master's current field of the same name, and the
// query is read again whenever those values change: the master moves to another row, posts a
// new key or starts a new row. A master that stays on its row (editing it, posting it
// unchanged) leaves the detail and its cached changes alone.
//
// Editing needs cached updates or an update object: without cached updates a posted or
// deleted row is written at once through the update object.
class TQuery : public TDataSet
{
public:
    TQuery();
    ~TQuery() override;

    TSQLStrings &SQL() { return m_sql; }
    const TSQLStrings &SQL() const { return m_sql; }
    // The statement with its "?" markers and their values in order (a condition as it is);
    // named parameters of the text stay in Params(). A count of values that differs from the
    // markers raises EDatabaseError. Setting the text through SQL() drops the values.
    void SetStatement(const db::BoundSql &statement);
    const QVariantList &Values() const { return m_values; }
    TParams &Params() { return m_params; }
    TParam &ParamByName(const QString &name) { return m_params.ParamByName(name); }
    int ParamCount() const { return m_params.Count(); }

    TDataSource *DataSource() const;
    void SetDataSource(TDataSource *master);

    // At most this many rows are read (0: all); the program shows 261632 at most and tells
    // the user the full count.
    int MaxRows() const { return m_maxRows; }
    void SetMaxRows(int rows) { m_maxRows = rows; }

    // Reads the current row again through the open statement, with the values it was opened
    // with, found by its key fields (names separated by ';') and their values, bound: its
    // stored values are replaced in place and its calculated fields computed again, while the
    // other rows, the cursor and the filter stay, and the grids are told that this row
    // changed. A modified edit is posted first. False, with the row left as it was, when the
    // statement gives no such row any more (or the data set is closed or empty).
    bool RefreshRecord(const QString &keyFields);

    // Runs a statement that returns no rows; RowsAffected tells how many it changed.
    void ExecSQL();
    int RowsAffected() const { return m_rowsAffected; }
    // Statements are prepared once by the connection; these exist for callers that ask.
    void Prepare() {}
    void UnPrepare() {}

    bool CanModify() const override;

protected:
    void InternalOpen(std::vector<QString> &columns, std::vector<TFieldType> &types,
                      std::vector<int> &sizes) override;
    void InternalClose() override;
    bool RefreshReloads() const override { return true; }
    void WriteRow(TUpdateKind kind) override;
    void StartApply() override;
    void FinishApply(bool commit) override;

private:
    class TMasterLink;
    friend class TMasterLink;
    class TListing; // the query in the database's list of open data sets
    friend class TListing;
    void QueryChanged();
    void RefreshParams();
    QVariantList ParamValues(const QStringList &names) const;

    TSQLStrings m_sql;
    TParams m_params;
    QVariantList m_values; // of the "?" markers, in order
    std::unique_ptr<TMasterLink> m_masterLink;
    int m_rowsAffected = -1;
    int m_maxRows = 0;
    std::vector<std::unique_ptr<db::TableHold>> m_holds;
    std::unique_ptr<TListing> m_listing; // while open
    // The parameters of the open statement and the values they had.
    QStringList m_openNames;
    QVariantList m_openValues;
};

// Maps a declared column type ("VARCHAR(20)", "FLOAT", "DATE", ...) to a field type and size.
TFieldType FieldTypeOfDeclared(const QString &declared, int &size);
