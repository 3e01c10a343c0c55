/*
 * Runs an SQL statement and serves its rows as a data set, optionally as the detail of a master
 * data source. Changing the text closes the query and rebuilds its parameters; opening it binds
 * values, loads the rows and works out the field types. ParamValues supplies the values for
 * opening, executing and checking for master changes alike. The values used at open are kept, so
 * that a master move can be recognised as no change and a single row can be read again from the
 * same list.
 */
#include "platform/data/Query.h"

#include "platform/db/Database.h"
#include "platform/base/Exceptions.h"
#include "platform/db/SqlLexer.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

void TSQLStrings::SetText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Splitting an empty text would give one empty line, so it is turned into no lines at all.
    m_lines = t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
    changed();
}

void TParam::SetAsDateTime(const QDateTime &v)
{
    // The value is bound as text with whole seconds; milliseconds are dropped.
    SetValue(v.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

// Names match regardless of case. The parameter stays owned by the list, and Rebuild replaces them
// all, so the pointer must not be kept across a change of the statement.
TParam *TParams::FindParam(const QString &name) const
{
    for (const auto &p : m_items)
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

TParam &TParams::ParamByName(const QString &name) const
{
    TParam *p = FindParam(name);
    if (!p)
        throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
    return *p;
}

QStringList TParams::ParseNames(const QString &sql)
{
    return db::sql::parameterNames(sql);
}

// Bound values survive a change of the text wherever the name is still used. A parameter that was
// not bound stays so, which leaves it open to be filled from the master.
void TParams::Rebuild(const QString &sql)
{
    std::vector<std::unique_ptr<TParam>> items;
    for (const QString &name : ParseNames(sql)) {
        auto p = std::make_unique<TParam>(name);
        if (TParam *old = FindParam(name)) {
            if (old->Bound())
                p->SetValue(old->Value());
        }
        items.push_back(std::move(p));
    }
    // The old list is replaced last because FindParam searches it during the loop.
    m_items = std::move(items);
}

// Maps a column's declared type by its name. The order of the tests matters: DATETIME must come
// before DATE, and TIMESTAMP before TIME, since each also starts with the shorter word. A size is
// read for character types only, so VARCHAR(30) gives ftString with 30 and DECIMAL(10,2) gives
// ftFloat with 0. An unrecognised or empty declaration gives ftUnknown, which InternalOpen settles
// from the values.
TFieldType FieldTypeOfDeclared(const QString &declared, int &size)
{
    size = 0;
    const QString d = declared.trimmed().toUpper();
    static const QRegularExpression sized(QStringLiteral("\\((\\d+)"));
    if (d.contains(QLatin1String("CHAR"))) {
        const auto m = sized.match(d);
        if (m.hasMatch())
            size = m.captured(1).toInt();
        return ftString;
    }
    if (d.startsWith(QLatin1String("DATETIME")) || d.startsWith(QLatin1String("TIMESTAMP")))
        return ftDateTime;
    if (d.startsWith(QLatin1String("DATE")))
        return ftDate;
    if (d.startsWith(QLatin1String("MEMO")) || d == QLatin1String("TEXT") ||
        d.startsWith(QLatin1String("CLOB")))
        return ftMemo;
    if (d.startsWith(QLatin1String("BLOB")) || d.startsWith(QLatin1String("GRAPHIC")) ||
        d.startsWith(QLatin1String("BYTES")))
        return ftBlob;
    if (d.startsWith(QLatin1String("BOOL")) || d.startsWith(QLatin1String("LOGICAL")))
        return ftBoolean;
    if (d.contains(QLatin1String("INT")))
        return ftInteger;
    if (d.startsWith(QLatin1String("FLOAT")) || d.startsWith(QLatin1String("DOUBLE")) ||
        d.startsWith(QLatin1String("REAL")) || d.startsWith(QLatin1String("NUMERIC")) ||
        d.startsWith(QLatin1String("DECIMAL")) || d.startsWith(QLatin1String("MONEY")))
        return ftFloat;
    if (d.startsWith(QLatin1String("TIME")))
        return ftString;
    return ftUnknown;
}

namespace {

// The values of a fetched row, as stored, into the row being built.
class RowInto : public db::RowReader
{
public:
    explicit RowInto(TRowBuilder &builder) : m_b(builder) {}
    void null() override { m_b.addNull(); }
    void integer(qint64 value) override { m_b.addInt(value); }
    void real(double value) override { m_b.addDouble(value); }
    void text(const char *utf8, int bytes) override { m_b.addText(utf8, bytes); }
    void blob(const void *data, int bytes) override { m_b.addBlob(data, bytes); }

private:
    TRowBuilder &m_b;
};

} // namespace

// Follows the master data source: a new current row (or new rows) reads the query again.
class TQuery::TMasterLink : public TDataLink
{
public:
    explicit TMasterLink(TQuery *query) : m_query(query) {}

protected:
    void ActiveChanged() override
    {
        if (m_query->Active())
            m_query->RefreshParams();
    }
    // A null field means that the whole row changed. A change to a single field of the master's
    // row does not read the detail again.
    void RecordChanged(TField *field) override
    {
        if (!field && m_query->Active())
            m_query->RefreshParams();
    }
    void CheckBrowseMode() override
    {
        if (m_query->Active())
            m_query->CheckBrowseMode();
    }

private:
    TQuery *m_query;
};

// Keeps the query registered with the database for as long as this object lives, so that the
// database can close it. Registration is by address, hence no copying.
class TQuery::TListing : public db::OpenDataSet
{
public:
    explicit TListing(TQuery *query) : m_query(query) { db::Database::instance().addDataSet(this); }
    ~TListing() { db::Database::instance().removeDataSet(this); }
    TListing(const TListing &) = delete;
    TListing &operator=(const TListing &) = delete;
    // InternalClose destroys this object, so nothing here may be used after the call.
    void closeDataSet() override { m_query->Close(); }

private:
    TQuery *m_query;
};

TQuery::TQuery() : m_masterLink(std::make_unique<TMasterLink>(this))
{
    m_sql.OnChange = [this] { QueryChanged(); };
}

TQuery::~TQuery()
{
    // The link is cut first so that the master cannot trigger a refresh during teardown. Closing
    // happens here, not in the base destructor, because by then this class's InternalClose could
    // no longer be reached.
    m_masterLink->SetDataSource(nullptr);
    CloseDestroying();
}

void TQuery::QueryChanged()
{
    Close();
    m_params.Rebuild(m_sql.Text());
    m_values.clear(); // the values of "?" markers belong to the text they came with
}

void TQuery::SetStatement(const db::BoundSql &statement)
{
    // Checked before anything is changed, so a mismatch leaves the present statement in place. Two
    // markers with one value raise an error.
    const int markers = db::sql::markerCount(statement.sql());
    if (markers != statement.values().size())
        throw EDatabaseError(QStringLiteral("%1 values given for %2 markers")
                                 .arg(statement.values().size())
                                 .arg(markers));
    m_sql.SetText(statement.sql());
    // Must follow SetText: the change of text runs QueryChanged, which clears m_values.
    m_values = statement.values();
}

TDataSource *TQuery::DataSource() const
{
    return m_masterLink->DataSource();
}

void TQuery::SetDataSource(TDataSource *master)
{
    if (master && master->DataSet() == this)
        DatabaseError(QStringLiteral("Circular datalinks are not allowed"));
    m_masterLink->SetDataSource(master);
}

// Reads the query again for the master's present row. With a missing or closed master it does
// nothing. If the values equal those of the last open, the rows and the position in them are kept.
void TQuery::RefreshParams()
{
    TDataSet *master = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!master || !master->Active())
        return;
    if (Active()) {
        QVariantList now;
        try {
            now = ParamValues(m_openNames);
        } catch (const EDatabaseError &) {
            // An empty list cannot equal the values of the last open, since only a statement with
            // parameters can fail here.
            now.clear(); // reopen, and let the open report it
        }
        if (now.size() == m_openValues.size() && now == m_openValues)
            return;
    }
    DisableControls();
    try {
        Close();
        Open();
    } catch (...) {
        // The controls must be enabled again on failure too, as each disable needs its enable. The
        // query then stays closed and the caller gets the error.
        EnableControls();
        throw;
    }
    EnableControls();
}

// Returns one value per name, in the same order, so that the index can be used for binding. An
// empty name takes the next marker value; otherwise a bound parameter wins over the master's field
// of that name. With names "", ID, "" and marker values 7 and 9, and ID bound to 3, the result is
// 7, 3, 9.
QVariantList TQuery::ParamValues(const QStringList &names) const
{
    TDataSet *master = DataSource() ? DataSource()->DataSet() : nullptr;
    QVariantList values;
    qsizetype marker = 0;
    for (const QString &name : names) {
        if (name.isEmpty()) { // a "?" marker: the next of the statement's values
            if (marker >= m_values.size())
                DatabaseError(QStringLiteral("No value for marker %1").arg(marker + 1));
            values << m_values.at(marker++);
            continue;
        }
        TParam *p = m_params.FindParam(name);
        if (p && p->Bound()) {
            values << p->Value();
            continue;
        }
        TField *f = master ? master->FindField(name) : nullptr;
        if (master && !master->Active()) {
            values << QVariant(); // a closed master has no current row: the detail is empty
            continue;
        }
        if (!f)
            DatabaseError(QStringLiteral("No value for parameter '%1'").arg(name));
        values << f->Value();
    }
    return values;
}

bool TQuery::CanModify() const
{
    // Without cached updates or an update object there is nowhere for a change to go, so the query
    // is read-only.
    return TDataSet::CanModify() && (CachedUpdates() || UpdateObject());
}

void TQuery::InternalOpen(std::vector<QString> &columns, std::vector<TFieldType> &types,
                          std::vector<int> &sizes)
{
    const QString text = m_sql.Text();
    if (text.trimmed().isEmpty())
        DatabaseError(QStringLiteral("No SQL statement available"));
    db::Statement stmt = db::Database::instance().prepare(text);
    QStringList names;
    for (int i = 0; i < stmt.parameterCount(); ++i)
        names << stmt.parameterName(i);
    const QVariantList values = ParamValues(names);
    for (int i = 0; i < names.size(); ++i)
        stmt.bind(i, values[i]);
    // RefreshParams compares against these, and RefreshRecord binds them again.
    m_openNames = names;
    m_openValues = values;

    const int n = stmt.columnCount();
    std::vector<bool> computed(size_t(n), false);
    QSet<QString> tables;
    QString lastTable;
    // The few declared types of the tables, each mapped once (a window reads at every step).
    static thread_local QHash<QString, std::pair<TFieldType, int>> declaredTypes;
    for (int c = 0; c < n; ++c) {
        columns.push_back(stmt.columnName(c));
        const QString declared = stmt.declaredType(c);
        auto known = declaredTypes.constFind(declared);
        if (known == declaredTypes.constEnd()) {
            int size = 0;
            const TFieldType type = FieldTypeOfDeclared(declared, size);
            // The cap keeps the cache from growing without limit. Clearing it invalidates
            // iterators, so known is taken anew from the insert.
            if (declaredTypes.size() >= 4096)
                declaredTypes.clear();
            known = declaredTypes.insert(declared, {type, size});
        }
        const int size = known->second;
        TFieldType t = known->first;
        computed[size_t(c)] = t == ftUnknown;
        types.push_back(t);
        sizes.push_back(size);
        // Columns mostly come from one table in a run: it is kept once.
        QString table = stmt.sourceTable(c);
        if (!table.isEmpty() && table != lastTable) {
            tables.insert(table);
            lastTable = std::move(table);
        }
    }

    TRowBuilder b;
    RowInto reader(b);
    int fetched = 0;
    // The limit is tested before stepping, so with a maximum of 2 no third row is fetched. Zero or
    // less means no limit.
    while ((m_maxRows <= 0 || fetched++ < m_maxRows) && stmt.step()) {
        stmt.readRow(reader);
        AddFetchedRow(b.finish());
    }
    stmt.reset();

    // A computed column takes its type from its values: text when any is text, float when
    // any is a float, else integer.
    for (int c = 0; c < n; ++c) {
        if (!computed[size_t(c)])
            continue;
        // Nulls do not count: 1, null, 2.5 gives a float column. A blob counts as text. Returning
        // false ends the scan once text is found, as nothing can change the type after that.
        TFieldType t = ftUnknown;
        ForEachStoredValue(c, [&t](const TRowData::Value &v) {
            if (v.tag == TRowData::Text || v.tag == TRowData::Blob)
                t = ftString;
            else if (v.tag == TRowData::Double && t != ftString)
                t = ftFloat;
            else if (v.tag == TRowData::Int && t == ftUnknown)
                t = ftInteger;
            return t != ftString;
        });
        // With no rows, or nulls only, there is nothing to judge by and the column becomes text.
        types[size_t(c)] = t == ftUnknown ? ftString : t;
    }
    // Holds and registration come last, so an open that fails while reading leaves neither behind.
    // Both last until InternalClose.
    for (const QString &table : tables)
        m_holds.push_back(std::make_unique<db::TableHold>(table));
    m_listing = std::make_unique<TListing>(this);
}

// Reads the current row again without reopening the list. Returns false when there is no row, or
// when the statement no longer yields it; the row in memory is then left as it was. The key fields
// should identify one row, because only the first match is used. A null key finds nothing, since
// "= NULL" is never true in SQL.
bool TQuery::RefreshRecord(const QString &keyFields)
{
    if (!Active() || IsEmpty())
        return false;
    CheckBrowseMode();
    const QString text = m_sql.Text();
    if (text.trimmed().isEmpty())
        DatabaseError(QStringLiteral("No SQL statement available"));
    // The statement as a sub-query, narrowed to the row by the columns of its key fields, so
    // that joined columns, computed columns and the column order are those of the list.
    QStringList conditions;
    QVariantList keys;
    for (const QString &name : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        TField *f = FieldByName(name.trimmed());
        if (f->FieldKind() != fkData)
            DatabaseError(QStringLiteral("Field '%1' is not a data field").arg(f->FieldName()));
        conditions << db::sql::quoteName(f->FieldName()) + QStringLiteral(" = ?");
        keys << f->Value();
    }
    if (conditions.isEmpty())
        DatabaseError(QStringLiteral("No key fields"));
    // The line breaks keep a "--" comment at the end of the statement from swallowing the closing
    // bracket. Both texts go into one arg call because chained calls would also replace a "%2"
    // that occurs inside the statement.
    db::Statement stmt = db::Database::instance().prepare(
        QStringLiteral("SELECT * FROM (\n%1\n) WHERE %2")
            .arg(text, conditions.join(QStringLiteral(" AND "))));
    // The key markers come after the statement's own parameters: with 3 in all and 1 key, the
    // first 2 take the values of the open and index 2 takes the key.
    const int own = stmt.parameterCount() - int(keys.size());
    if (own != m_openValues.size())
        DatabaseError(QStringLiteral("The statement changed since it was opened"));
    for (int i = 0; i < own; ++i)
        stmt.bind(i, m_openValues[i]);
    for (int i = 0; i < keys.size(); ++i)
        stmt.bind(own + i, keys[i]);
    TRowBuilder b;
    RowInto reader(b);
    TRowData *row = nullptr;
    if (stmt.step()) {
        stmt.readRow(reader);
        row = b.finish();
    }
    stmt.reset();
    if (!row)
        return false;
    ReplaceCurrentRow(row);
    return true;
}

void TQuery::InternalClose()
{
    m_listing.reset();
    m_holds.clear();
}

// Runs a statement that returns no rows, with values found the same way as for opening. The query
// must be closed, and m_rowsAffected changes only if the execution succeeds.
void TQuery::ExecSQL()
{
    CheckInactive();
    const QString text = m_sql.Text();
    if (text.trimmed().isEmpty())
        DatabaseError(QStringLiteral("No SQL statement available"));
    db::Statement stmt = db::Database::instance().prepare(text);
    QStringList names;
    for (int i = 0; i < stmt.parameterCount(); ++i)
        names << stmt.parameterName(i);
    const QVariantList values = ParamValues(names);
    for (int i = 0; i < names.size(); ++i)
        stmt.bind(i, values[i]);
    m_rowsAffected = stmt.exec();
}

// Cached updates let rows be edited without an update object, but writing them needs one, so its
// absence is reported here.
void TQuery::WriteRow(TUpdateKind kind)
{
    if (!UpdateObject())
        DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    UpdateObject()->Apply(this, kind);
}

// Opens the transaction that FinishApply must end, by commit or by rollback, so that the applied
// rows are written together or not at all.
void TQuery::StartApply()
{
    db::Database::instance().begin();
}

void TQuery::FinishApply(bool commit)
{
    if (commit)
        db::Database::instance().commit();
    else
        db::Database::instance().rollback();
}
