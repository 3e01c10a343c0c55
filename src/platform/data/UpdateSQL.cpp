/*
 * Runs the insert, modify or delete text for one changed row of a data set and insists that
 * exactly one row is affected. Before a modify or delete, a check can read the stored row and
 * compare it with the values first read; its SELECT is derived from the tokens of the modify and
 * delete texts. That derived statement is kept per kind and rebuilt when a source text changes. A
 * row the check cannot find is looked up once more by the narrower record key, which tells a moved
 * row from a deleted one.
 */
#include "platform/data/UpdateSQL.h"

#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/db/SqlLexer.h"
#include "platform/base/Exceptions.h"

namespace {

namespace sql = db::sql;

// The parts of "UPDATE t SET ... WHERE ..." or "DELETE FROM t WHERE ..." the stale-row check
// needs: the table, the columns set from a parameter each, the WHERE text.
struct TStatementParts
{
    // An empty table means that the text gave nothing to check; columns and params run in
    // parallel, one entry per accepted assignment.
    QString table, where;
    QStringList columns, params; // "COLUMN = :PARAM", PARAM without OLD_
};

// Example: "UPDATE T SET A = :A, B = :OLD_B, C = 1 WHERE ID = :OLD_ID" gives table T, where "ID =
// :OLD_ID", columns [A] and params [A]. The table is filled in only once a WHERE has been found,
// so the returns before that hand back empty parts.
TStatementParts statementParts(const QString &text)
{
    TStatementParts parts;
    const sql::Tokens t = sql::tokenize(text);
    const size_t n = t.size();
    size_t i = sql::skipBlank(t, 0, n);
    if (i == n)
        return parts;
    const bool update = t[i].isWord("UPDATE");
    if (update) {
        i = sql::skipBlank(t, i + 1, n);
    } else if (t[i].isWord("DELETE")) {
        i = sql::skipBlank(t, i + 1, n);
        if (i < n && t[i].isWord("FROM"))
            i = sql::skipBlank(t, i + 1, n);
    } else {
        return parts;
    }
    if (i == n || !t[i].isName())
        return parts;
    const QString table = t[i].name();
    const std::vector<size_t> wheres =
        sql::topLevel(t, i + 1, n, [](const sql::Token &k) { return k.isWord("WHERE"); });
    if (wheres.empty())
        return parts;
    parts.table = table;
    parts.where = sql::join(t, wheres.front() + 1, n).trimmed();
    if (!update)
        return parts;
    const std::vector<size_t> sets =
        sql::topLevel(t, i + 1, wheres.front(), [](const sql::Token &k) { return k.isWord("SET"); });
    if (sets.empty())
        return parts;
    // Each assignment: a name, "=", one parameter; anything else is not a field written back.
    std::vector<size_t> commas =
        sql::topLevel(t, sets.front() + 1, wheres.front(), [](const sql::Token &k) { return k.is(QLatin1Char(',')); });
    // The WHERE position closes the last assignment, so the loop needs no special case after the
    // final comma.
    commas.push_back(wheres.front());
    size_t from = sets.front() + 1;
    for (size_t end : commas) {
        std::vector<size_t> solid;
        for (size_t k = from; k < end; ++k)
            if (!t[k].blank())
                solid.push_back(k);
        from = end + 1;
        // Blanks are already dropped, so "A = :A" is exactly three tokens. "A = :A + 1" has more
        // and is skipped, because the stored column would not equal the parameter's value.
        if (solid.size() != 3 || !t[solid[0]].isName() || !t[solid[1]].is(QLatin1Char('=')) ||
            t[solid[2]].kind != sql::Token::Param || !t[solid[2]].text.startsWith(QLatin1Char(':')))
            continue;
        const QString param = t[solid[2]].text.mid(1);
        // An assignment from an old value writes back what was read, so it is left out of the
        // comparison.
        if (param.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive))
            continue;
        parts.columns << t[solid[0]].name();
        parts.params << param;
    }
    return parts;
}

} // namespace

TSQLStrings &TUpdateSQL::SQL(TUpdateKind kind)
{
    switch (kind) {
    case ukModify:
        return m_modify;
    case ukInsert:
        return m_insert;
    case ukDelete:
        break;
    }
    return m_delete;
}

void TUpdateSQL::Apply(TUpdateKind kind)
{
    if (!m_dataSet)
        throw EDatabaseError(QStringLiteral("The update object has no data set"));
    Apply(m_dataSet, kind);
}

// The returned function holds the bare pointer, so the data set must outlive it. Fields that are
// not fkData count as having no read value.
TUpdateSQL::TOldValue TUpdateSQL::OldValuesOf(TDataSet *dataSet)
{
    return [dataSet](const QString &name) -> std::optional<QVariant> {
        const TField *f = dataSet->FindField(name);
        if (!f || f->FieldKind() != fkData)
            return std::nullopt;
        return f->OldStoredValue();
    };
}

// The result Same also covers the cases where no check is possible: an insert, texts that could
// not be taken apart, or a WHERE parameter without a read value. Callers must not take it as proof
// that the row was compared.
TStoredRow TUpdateSQL::StoredRow(TUpdateKind kind, const TOldValue &old, QHash<QString, QVariant> *row)
{
    if (row)
        row->clear();
    if (kind == ukInsert)
        return TStoredRow::Same;
    TCheckStatement &check = m_check[kind == ukDelete ? 1 : 0];
    const QString modify = m_modify.Text();
    const QString own = kind == ukDelete ? m_delete.Text() : QString();
    // A delete is checked against the columns of the modify text too, so a change in either text
    // replaces the whole entry. That also drops the SQL, the parameter order and the record key
    // look-up built from the old texts.
    if (check.modify != modify || check.own != own) {
        check = TCheckStatement{modify, own};
        const TStatementParts written = statementParts(modify);
        const TStatementParts finding = kind == ukDelete ? statementParts(own) : written;
        // The columns come from the modify text and the WHERE from the statement being applied;
        // they fit together only when both name the same table. Otherwise the table stays empty
        // and the row goes unchecked.
        if (!written.table.isEmpty() && finding.table.compare(written.table, Qt::CaseInsensitive) == 0) {
            check.table = written.table;
            check.where = finding.where;
            check.columns = written.columns;
            check.params = written.params;
            for (const QString &name : sql::parameterNames(finding.where))
                check.keys << (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive) ? name.mid(4).toUpper() : QString());
        }
    }
    if (check.table.isEmpty())
        return TStoredRow::Same;
    // The row is found as the statement finds it, by read values only. The values: the
    // compared columns' first, then the WHERE's.
    QVariantList values;
    // Holds indexes into check.params. With params [A, B, C] and no read value for B, it becomes
    // [0, 2] and values starts with those of A and C.
    QList<int> compared;
    for (int c = 0; c < check.params.size(); ++c)
        if (std::optional<QVariant> v = old(check.params[c])) {
            compared << c;
            values << *v;
        }
    for (const QString &key : std::as_const(check.keys)) {
        std::optional<QVariant> v = key.isEmpty() ? std::nullopt : old(key);
        if (!v)
            return TStoredRow::Same;
        values << *v;
    }
    // The set of columns with a read value can differ from call to call, and the CMP_ numbers
    // count positions in that set, so a different set needs new SQL and a new parameter order.
    if (check.sql.isEmpty() || compared != check.compared) {
        check.compared = compared;
        check.order.clear();
        check.rowNames.clear();
        // Only the columns written from a read field are compared (the others get their
        // stored value back). A blank is null or empty text (text columns keep no null);
        // otherwise SQLite compares, giving the read value the column's affinity, text byte
        // by byte.
        QStringList same;
        for (int k = 0; k < compared.size(); ++k)
            same << QStringLiteral("(%1 IS :CMP_%2 COLLATE BINARY OR (IFNULL(%1, '') = '' AND IFNULL(:CMP_%2, '') = ''))")
                        .arg(sql::quoteName(check.columns[compared[k]]))
                        .arg(k);
        // Column 0 carries the verdict and the stored row follows from column 1. The WHERE is put
        // in parentheses so that an OR inside it stays one condition.
        check.sql = QStringLiteral("SELECT %1, * FROM %2 WHERE (%3)")
                        .arg(same.isEmpty() ? QStringLiteral("1") : same.join(QStringLiteral(" AND ")),
                             sql::quoteName(check.table), check.where);
    }
    db::Statement stmt = db::Database::instance().prepare(check.sql);
    if (check.order.empty()) {
        // Each parameter's place among the values, worked out once per statement.
        for (int i = 0; i < stmt.parameterCount(); ++i) {
            const QString name = stmt.parameterName(i).toUpper();
            int at = -1;
            // CMP_ numbers index the values directly, and OLD_ names come after them: with two
            // compared columns, the first WHERE key is value 2.
            if (name.startsWith(QLatin1String("CMP_")))
                at = name.mid(4).toInt();
            else if (name.startsWith(QLatin1String("OLD_")))
                at = int(compared.size()) + int(check.keys.indexOf(name.mid(4), 0));
            check.order.push_back(at);
        }
    }
    for (int i = 0; i < int(check.order.size()); ++i)
        stmt.bind(i, check.order[size_t(i)] >= 0 ? values.value(check.order[size_t(i)]) : QVariant());
    if (!stmt.step()) {
        stmt.reset();
        return FindMovedRow(check, old, row) ? TStoredRow::Moved : TStoredRow::Gone;
    }
    const bool same = stmt.toInt64(0) != 0;
    if (row) {
        // The names are read once per statement and shifted by one, since column 0 is the verdict.
        if (check.rowNames.isEmpty())
            for (int i = 1; i < stmt.columnCount(); ++i)
                check.rowNames << stmt.columnName(i).toUpper();
        for (int i = 1; i < stmt.columnCount() && i <= check.rowNames.size(); ++i)
            row->insert(check.rowNames[i - 1], stmt.value(i));
    }
    stmt.reset();
    return same ? TStoredRow::Same : TStoredRow::Changed;
}

// Expects check to be filled by StoredRow for the current texts. It writes row only when exactly
// one row is found; otherwise row stays as the caller left it.
bool TUpdateSQL::FindMovedRow(TCheckStatement &check, const TOldValue &old, QHash<QString, QVariant> *row)
{
    if (RecordKey.isEmpty())
        return false;
    // The key is noted before the SQL is built, so a key that turns out unusable leaves movedSql
    // empty and later calls stop there without trying again.
    if (check.recordKey != RecordKey) {
        check.recordKey = RecordKey;
        check.movedKeys.clear();
        check.movedSql.clear();
        // Only a key narrower than the WHERE's, each of its columns one the WHERE finds by.
        QStringList conditions;
        for (const QString &column : RecordKey) {
            const QString key = column.toUpper();
            if (!check.keys.contains(key))
                return false;
            check.movedKeys << key;
            conditions << sql::quoteName(column) + QStringLiteral(" = ?");
        }
        QStringList others = check.keys;
        others.removeAll(QString()); // a WHERE value that is no read one
        for (const QString &key : std::as_const(check.movedKeys))
            others.removeAll(key);
        // When the record key covers all the WHERE's keys, nothing is left that could have moved
        // the row out of reach, so no second look-up is made.
        if (others.isEmpty()) {
            check.movedKeys.clear();
            return false;
        }
        // Two rows are enough to show that the key is ambiguous, so no more are fetched.
        check.movedSql = QStringLiteral("SELECT * FROM %1 WHERE %2 LIMIT 2")
                             .arg(sql::quoteName(check.table), conditions.join(QStringLiteral(" AND ")));
    }
    if (check.movedSql.isEmpty())
        return false;
    QVariantList values;
    for (const QString &key : std::as_const(check.movedKeys)) {
        std::optional<QVariant> v = old(key);
        if (!v)
            return false;
        values << *v;
    }
    db::Statement stmt = db::Database::instance().prepare(check.movedSql);
    stmt.bindValues(values);
    if (!stmt.step()) {
        stmt.reset();
        return false;
    }
    QHash<QString, QVariant> found;
    for (int i = 0; i < stmt.columnCount(); ++i)
        found.insert(stmt.columnName(i).toUpper(), stmt.value(i));
    // Two rows under the key: it names no one row, and the one read is not found.
    const bool one = !stmt.step();
    stmt.reset();
    if (one && row)
        *row = std::move(found);
    return one;
}

// Parameters are bound before the savepoint opens, so a missing field raises an error before
// anything is written. Each throw after that point leaves without reaching the commit.
void TUpdateSQL::Apply(TDataSet *dataSet, TUpdateKind kind)
{
    const QString text = SQL(kind).Text();
    if (text.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("No SQL statement available"));
    db::Database &database = db::Database::instance();
    db::Statement stmt = database.prepare(text);
    for (int i = 0; i < stmt.parameterCount(); ++i) {
        const QString name = stmt.parameterName(i);
        const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        const QString fieldName = old ? name.mid(4) : name;
        TField *field = dataSet->FindField(fieldName);
        if (!field)
            throw EDatabaseError(QStringLiteral("No value for parameter '%1'").arg(name));
        stmt.bind(name, old ? field->OldValue() : field->NewValue());
    }
    // A savepoint, so that a statement that changed more than one row leaves nothing; the
    // stored row is compared inside it.
    db::Transaction transaction(database);
    const TStoredRow stored = dataSet->CheckStoredRows && kind != ukInsert ? StoredRow(kind, OldValuesOf(dataSet))
                                                                             : TStoredRow::Same;
    // Gone is not raised here: the statement then runs, changes no row, and the count below raises
    // the same error.
    if (stored == TStoredRow::Changed || stored == TStoredRow::Moved)
        throw db::engineError(db::RecordChanged,
                              QStringLiteral("Record/Key deleted or changed by another user"), text);
    const int changed = stmt.exec();
    if (changed == 0)
        throw db::engineError(db::RecordChanged,
                              QStringLiteral("Record/Key deleted or changed by another user"),
                              text);
    if (changed > 1)
        throw EDatabaseError(QStringLiteral("Update failed"));
    transaction.commit();
}

// Must be paired with FinishApply; the savepoint of each Apply lies inside this transaction.
void TUpdateSQL::StartApply()
{
    db::Database::instance().begin();
}

void TUpdateSQL::FinishApply(bool commit)
{
    if (commit)
        db::Database::instance().commit();
    else
        db::Database::instance().rollback();
}
