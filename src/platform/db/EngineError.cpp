/*
 * Turns failures of SQLite calls, and failures found by the layer itself, into EDBEngineError
 * objects with the engine's numeric codes. errorFromSqlite picks the code from SQLite's extended
 * result, asks the schema through the same connection when a foreign key check failed, and joins a
 * fixed phrase, SQLite's message and the statement text. engineError skips that choice and takes
 * code and text from its caller. Both return the error, so throwing it is left to the caller.
 */
#include "platform/db/EngineError.h"

#include <QRegularExpression>

#include <sqlite3.h>

// The base class gets the first entry's message. first() must not be called on an empty list, so
// that case gives an empty message.
EDBEngineError::EDBEngineError(const QList<DBErrorEntry> &errors)
    : EDatabaseError(errors.isEmpty() ? QString() : errors.first().message), m_errors(errors)
{
}

EDBEngineError::EDBEngineError(int errorCode, int nativeError, const QString &message)
    : EDBEngineError(QList<DBErrorEntry>{db::makeEntry(errorCode, nativeError, message)})
{
}

namespace db {
namespace {

QString describe(int code)
{
    switch (code) {
    case KeyViolation: return QStringLiteral("Key violation");
    case RequiredValue: return QStringLiteral("Field value required");
    case MasterMissing: return QStringLiteral("Master record missing");
    case DetailRecordsExist: return QStringLiteral("Master has detail records. Cannot delete or modify");
    case RecordChanged: return QStringLiteral("Record/Key deleted or changed by another user");
    case OpenFailed: return QStringLiteral("Cannot open database");
    case ValueTooLarge: return QStringLiteral("Value too large for field");
    case TableBusy: return QStringLiteral("Table is busy");
    default: return QStringLiteral("General SQL error");
    }
}

QString withSql(const QString &text, const QString &sql)
{
    // Without a statement text the message stays as it is, with no bare SQL line at its end.
    return sql.isEmpty() ? text : text + QStringLiteral("\nSQL: ") + sql;
}

// The first keyword of a statement, upper case.
QString firstKeyword(const QString &sql)
{
    qsizetype i = 0;
    while (i < sql.size() && !sql.at(i).isLetter())
        ++i;
    qsizetype j = i;
    while (j < sql.size() && sql.at(j).isLetter())
        ++j;
    return sql.mid(i, j - i).toUpper();
}

// The table an UPDATE statement writes.
QString updatedTable(const QString &sql)
{
    // Steps over a conflict clause and an opening quote: UPDATE OR IGNORE "orders" SET captures
    // orders. A text that does not match gives an empty name.
    static const QRegularExpression re(
        QStringLiteral("^\\s*UPDATE\\s+(?:OR\\s+\\w+\\s+)?[\"`\\[]?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool queryHasRow(sqlite3 *handle, const char *sql, const QString &table)
{
    sqlite3_stmt *st = nullptr;
    // A query that cannot be prepared counts as finding no row, so a failure here does not replace
    // the error being reported.
    if (sqlite3_prepare_v2(handle, sql, -1, &st, nullptr) != SQLITE_OK)
        return false;
    const QByteArray t = table.toUtf8();
    sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    const bool row = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return row;
}

// A failed reference check: inserting a row whose parent is missing, or deleting or changing a
// parent still in use. An UPDATE of a table that only refers to others is the former.
int foreignKeyCode(sqlite3 *handle, const QString &sql)
{
    const QString verb = firstKeyword(sql);
    if (verb == QLatin1String("INSERT"))
        return MasterMissing;
    // Without a connection the schema cannot be asked, so an UPDATE is then reported the way a
    // DELETE is.
    if (verb != QLatin1String("UPDATE") || !handle)
        return DetailRecordsExist;
    const QString table = updatedTable(sql);
    const bool refers = queryHasRow(handle, "SELECT 1 FROM pragma_foreign_key_list(?1)", table);
    const bool referenced = queryHasRow(
        handle,
        "SELECT 1 FROM sqlite_master m, pragma_foreign_key_list(m.name) f "
        "WHERE m.type = 'table' AND lower(f.\"table\") = lower(?1)",
        table);
    // A table on both sides, such as one that refers to itself, gives DetailRecordsExist.
    return refers && !referenced ? MasterMissing : DetailRecordsExist;
}

} // namespace

DBErrorEntry makeEntry(int errorCode, int nativeError, const QString &message)
{
    DBErrorEntry e;
    e.errorCode = errorCode;
    // Splits the 16-bit code: 9729 is 0x2601, so category 38 and subcode 1.
    e.category = (errorCode >> 8) & 0xFF;
    e.subCode = errorCode & 0xFF;
    e.nativeError = nativeError;
    e.message = message;
    return e;
}

EDBEngineError engineError(int code, const QString &text, const QString &sql)
{
    return EDBEngineError(code, 0, withSql(text, sql));
}

EDBEngineError errorFromSqlite(sqlite3 *handle, int rc, const QString &sql)
{
    // Code and message are read before anything else runs on the connection: foreignKeyCode
    // prepares statements of its own there, which would replace both. With a handle, rc is not
    // used.
    const int extended = handle ? sqlite3_extended_errcode(handle) : rc;
    const QString detail = handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                                  : QString::fromUtf8(sqlite3_errstr(rc));
    int code = 0;
    switch (extended) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        code = KeyViolation;
        break;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        code = foreignKeyCode(handle, sql);
        break;
    case SQLITE_CONSTRAINT_CHECK: // the width checks the layer puts on text columns
        code = ValueTooLarge;
        break;
    case SQLITE_CONSTRAINT_NOTNULL:
        code = RequiredValue;
        break;
    default:
        // The constraint kinds above need the full extended code because they share one low byte.
        // Here the primary code is enough: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5,
        // SQLITE_BUSY. A constraint kind not listed above leaves code at 0.
        switch (extended & 0xFF) {
        case SQLITE_TOOBIG: code = ValueTooLarge; break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: code = TableBusy; break;
        case SQLITE_NOTADB:
        case SQLITE_CANTOPEN: code = OpenFailed; break;
        default: break;
        }
    }
    // Mapped errors carry native number 0; an unmapped one keeps SQLite's extended code as its
    // native number.
    if (code)
        return EDBEngineError(code, 0, withSql(describe(code) + QStringLiteral(". ") + detail, sql));
    return EDBEngineError(GeneralSqlError, extended,
                          withSql(describe(GeneralSqlError) + QStringLiteral(". ") + detail, sql));
}

} // namespace db
