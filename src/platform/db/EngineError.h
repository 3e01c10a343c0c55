#pragma once
#include "platform/base/Exceptions.h"

#include <QList>
#include <QString>

struct sqlite3;

// One entry of an engine error: the 16-bit error code (its high byte is the category, its low
// byte the subcode), the native error number of the storage below and the message.
struct DBErrorEntry
{
    int errorCode = 0;
    int category = 0;
    int subCode = 0;
    int nativeError = 0;
    QString message;
};

// The database engine's error: a list of entries, the first one the cause.
class EDBEngineError : public EDatabaseError
{
public:
    explicit EDBEngineError(const QList<DBErrorEntry> &errors);
    EDBEngineError(int errorCode, int nativeError, const QString &message);

    QString className() const override { return QStringLiteral("EDBEngineError"); }
    int errorCount() const { return int(m_errors.size()); }
    const QList<DBErrorEntry> &errors() const { return m_errors; }
    // Code of the first entry, 0 without entries.
    int errorCode() const { return m_errors.isEmpty() ? 0 : m_errors.first().errorCode; }
    int nativeError() const { return m_errors.isEmpty() ? 0 : m_errors.first().nativeError; }

private:
    QList<DBErrorEntry> m_errors;
};

namespace db {

// The engine's error codes that the program tells apart.
enum EngineCode : int {
    KeyViolation = 9729,       // duplicate key
    RequiredValue = 9732,      // a required (NOT NULL) field has no value
    MasterMissing = 9733,      // a row refers to a row that does not exist
    DetailRecordsExist = 9734, // the row is still referenced by rows of another table
    RecordChanged = 10763,     // the row was changed (or deleted) by another user
    OpenFailed = 10770,        // opening the database failed
    ValueTooLarge = 10029,     // a value is too large for its field
    TableBusy = 10243,         // tables are still open
    GeneralSqlError = 13059,   // anything else; the native number is SQLite's result code
};

DBErrorEntry makeEntry(int errorCode, int nativeError, const QString &message);

// The engine error for a failed SQLite call on `handle` with result `rc`; `sql` is the
// statement text as the caller wrote it and ends the message.
EDBEngineError errorFromSqlite(sqlite3 *handle, int rc, const QString &sql);
// An engine error of `code` (native 0) whose message is `text` followed by the statement text.
EDBEngineError engineError(int code, const QString &text, const QString &sql = QString());

} // namespace db
