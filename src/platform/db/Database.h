#pragma once
#include "platform/db/Alias.h"
#include "platform/db/EngineError.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

struct CachedStatement;

// Values for the named parameters of a statement: {{"NAME", value}, ...}; the names are
// written without the colon and compare without regard to case.
using Param = QPair<QString, QVariant>;
using Params = QList<Param>;

// Receives the values of a row as the engine stores them (Statement::readRow), one call per
// column: text as UTF-8 bytes and blobs as bytes, valid only during the call. The calls are
// made holding the connection's lock: a reader only keeps the values, it runs no statement.
class RowReader
{
public:
    virtual ~RowReader() = default;
    virtual void null() = 0;
    virtual void integer(qint64 value) = 0;
    virtual void real(double value) = 0;
    virtual void text(const char *utf8, int bytes) = 0;
    virtual void blob(const void *data, int bytes) = 0;
};

// A prepared statement of the one connection, taken from the statement cache and given back
// to it when the object goes. Parameters are bound by name (":NAME" in the text; the name is
// given with or without the colon, in any case) or by position (0-based); a parameter left
// unbound is an error when the statement runs. Values: a null or invalid QVariant is NULL,
// integers and bool bind as integers, double as float, QDate as text "yyyy-mm-dd",
// QByteArray as a blob, everything else as text.
class Statement
{
public:
    Statement() = default;
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    bool isValid() const { return m_entry != nullptr; }
    // Valid and still prepared (a closed database finalizes its statements).
    bool isPrepared() const;
    // The text as the caller wrote it, and as SQLite got it.
    QString sql() const;
    QString translatedSql() const;

    int parameterCount() const;
    QString parameterName(int index) const; // without the colon, as written
    bool hasParameter(const QString &name) const;
    Statement &bind(const QString &name, const QVariant &value);
    Statement &bind(int index, const QVariant &value);
    Statement &bindAll(const Params &params);
    Statement &bindAll(std::initializer_list<Param> params);
    Statement &bindValues(const QVariantList &values); // in order of the markers

    // Runs the statement to its next row: true when a row is there to be read.
    bool step();
    // Runs the statement to its end (no result set expected); the number of rows changed.
    int exec();
    // Back to the start, keeping the bound values.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    // First column of that name (without regard to case), -1 when none.
    int columnIndex(const QString &name) const;
    // The declared type of the column of a table the result column comes from, as stored
    // ("VARCHAR(20)", "INTEGER", "FLOAT", "DATE", ...); empty for computed columns.
    QString declaredType(int column) const;
    bool isNull(int column) const;
    // The current row's value: qlonglong, double, QString, QByteArray, or an invalid QVariant
    // for NULL.
    QVariant value(int column) const;
    QVariant value(const QString &name) const;
    QString text(int column) const;
    double toDouble(int column) const;
    qint64 toInt64(int column) const;
    // The table a result column comes from; empty for a computed column.
    QString sourceTable(int column) const;
    // Hands every column of the current row, in order and as stored, to `reader`.
    void readRow(RowReader &reader) const;

private:
    sqlite3_stmt *handle() const; // the prepared statement; raises when there is none
    friend class Database;
    friend class KeptStatement;
    explicit Statement(std::shared_ptr<CachedStatement> entry);
    void release();
    void restart(); // as the cache gives it: reset, every parameter to be bound again
    void checkColumn(int column) const;
    [[noreturn]] void fail(int rc) const;

    std::shared_ptr<CachedStatement> m_entry;
    bool m_hasRow = false;
};

// A data set open on the database (a query's rows read through the connection), as the
// database lists it so that closeDataSets() can close it.
class OpenDataSet
{
public:
    virtual void closeDataSet() = 0;

protected:
    ~OpenDataSet() = default;
};

// The one connection of the process to the database of an alias: one SQLite file in the
// alias's directory, opened with foreign keys on, a busy timeout, a rollback journal and
// synchronous FULL (a committed transaction survives a killed process and a power cut).
// Every failure raises EDBEngineError.
class Database
{
public:
    static Database &instance();

    // File of the database in its directory.
    static QString fileNameIn(const QString &directory);

    // Opens the database of the alias; a missing alias, a folder that cannot be used, a file
    // that is not a database or one locked by another process raise OpenFailed (10770).
    void open(const QString &alias = kAliasName);
    // Opens (creating when missing) the database file in `directory`.
    void openDirectory(const QString &directory);
    void close();
    bool isOpen() const { return m_handle != nullptr; }
    QString alias() const { return m_alias; }
    // The alias's directory; the database file and the other files of the program lie there.
    QString directory() const { return m_directory; }
    QString filePath() const { return m_filePath; }
    sqlite3 *handle() const { return m_handle; }

    // Milliseconds a statement waits for a lock held by another process (default 5000).
    void setBusyTimeout(int ms);
    int busyTimeout() const { return m_busyTimeout; }

    // A statement of the engine's dialect, translated and prepared once (cached by its text).
    Statement prepare(const QString &sql);
    // Runs one statement with its named parameters; the number of rows changed.
    int exec(const QString &sql, const Params &params);
    int exec(const QString &sql, std::initializer_list<Param> params = {});
    // Runs an update or delete that must change a row (an update object's statement naming the
    // row by its old values): when it changes none, the row was changed or deleted by another
    // user and RecordChanged (10763) is raised. The number of rows changed.
    int execExpectingRow(const QString &sql, const Params &params);
    int execExpectingRow(const QString &sql, std::initializer_list<Param> params = {});
    // Runs one statement with its parameter markers bound in order.
    int execValues(const QString &sql, const QVariantList &values);
    // Runs a text of several statements separated by ";" (a schema file), not cached.
    void execScript(const QString &sql);
    // First column of the first row; an invalid QVariant when there is no row.
    QVariant value(const QString &sql, const Params &params);
    QVariant value(const QString &sql, std::initializer_list<Param> params = {});
    // Rows changed by the last statement.
    int changes() const;

    // Transactions: the outermost begin starts one, inner ones nest as savepoints.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }
    quint64 openings() const { return m_openings; } // how often a database was opened
    bool inTransaction() const { return m_depth > 0; }

    // What the database holds, as far as a cache of rows read from it can tell: the stamp
    // changes when this connection commits a write (data or schema), when another one has
    // committed one (seen from this connection's last read) and when the database is opened
    // anew. Inside a transaction it says nothing of the writes not yet committed.
    struct DataStamp
    {
        quint64 opening = 0;
        quint64 commits = 0;
        unsigned version = 0;
        bool operator==(const DataStamp &) const = default;
    };
    DataStamp dataStamp() const;

    // What this connection has written inside its open write transaction, for a value worked
    // out inside it and kept until something else is written: the stamp changes with every
    // row this connection inserts, changes or deletes (by triggers too), with every rollback,
    // to a savepoint or of the whole, and with every commit; no other connection writes while
    // the transaction lasts. Outside a write transaction a stamp equals no other.
    struct WriteStamp
    {
        quint64 transaction = 0; // 0: no write transaction
        qint64 changes = 0;
        quint64 rollbacks = 0, commits = 0;
        bool operator==(const WriteStamp &o) const
        {
            return transaction != 0 && transaction == o.transaction && changes == o.changes &&
                   rollbacks == o.rollbacks && commits == o.commits;
        }
    };
    WriteStamp writeStamp() const;

    // Tables of the database (no SQLite internals), in name order.
    QStringList tableNames();
    bool tableExists(const QString &table);
    // Column names of a table as declared, empty when there is no such table.
    QStringList columnNames(const QString &table);

    // Number of statements in the cache (for tests).
    int cachedStatementCount() const;

    // Tables held open by data sets; while a table is held it cannot be opened exclusively,
    // packed, rebuilt or dropped (TableBusy).
    // Holding a table that is open exclusively raises TableBusy.
    void holdTable(const QString &table);
    void releaseTable(const QString &table);
    bool isTableHeld(const QString &table) const;
    // Exclusive use of a table (see ExclusiveTable): refused with TableBusy while data sets
    // hold it or it is open exclusively already.
    void acquireExclusive(const QString &table);
    void releaseExclusive(const QString &table);
    bool isExclusive(const QString &table) const;

    // The data sets open on the database, each listed from its open to its close, so that the
    // maintenance (backup, packing, repair, deletion of old data) and the program's end can
    // close them all first: a table that a forgotten data set holds would refuse them.
    void addDataSet(OpenDataSet *dataSet);
    void removeDataSet(OpenDataSet *dataSet);
    int openDataSetCount() const { return int(m_dataSets.size()); }
    // Closes every open data set, the newest first (a detail that its master's closing reads
    // again is closed too); their tables are then no longer held.
    void closeDataSets();

private:
    friend class Statement;
    Database() = default;
    ~Database();
    void requireOpen() const;
    void simple(const char *sql);
    void clearCache();

    sqlite3 *m_handle = nullptr;
    QString m_alias;
    QString m_directory;
    QString m_filePath;
    int m_busyTimeout = 5000;
    int m_depth = 0;
    quint64 m_openings = 0;
    quint64 m_commits = 0;
    quint64 m_transactions = 0; // outermost transactions begun
    quint64 m_rollbacks = 0;    // rollbacks, of a savepoint or of the whole
    // Prepared statements by their text; a text in use twice at once has two entries.
    QHash<QString, std::vector<std::shared_ptr<CachedStatement>>> m_cache;
    int m_cachedCount = 0;
    quint64 m_useClock = 0;
    QHash<QString, int> m_held; // upper-case table name -> holders
    QSet<QString> m_exclusive;  // upper-case names of tables open exclusively
    std::vector<OpenDataSet *> m_dataSets; // in the order they were opened
};

// A statement its user keeps prepared between uses (a data set's check or write, run for
// every row), instead of taking it from the cache by its text each time. Each use gives it as
// the cache would: reset, every parameter to be bound again. Prepared anew for another text
// and after the database is opened again; back to the cache when its user goes.
class KeptStatement
{
public:
    Statement &use(const QString &sql, Database &db = Database::instance());

private:
    QString m_sql;
    Statement m_statement;
    quint64 m_opening = 0;
};

// A transaction (or a savepoint inside one) that is rolled back unless committed.
class Transaction
{
public:
    explicit Transaction(Database &db = Database::instance());
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();
    void rollback();

private:
    Database &m_db;
    bool m_open = true;
};

// A table open exclusively while the object lives (the engine's exclusive open).
class ExclusiveTable
{
public:
    explicit ExclusiveTable(const QString &table, Database &db = Database::instance());
    ~ExclusiveTable();
    ExclusiveTable(const ExclusiveTable &) = delete;
    ExclusiveTable &operator=(const ExclusiveTable &) = delete;
    QString table() const { return m_table; }

private:
    Database &m_db;
    QString m_table;
};

// Holds a table for a data set while it is open (see Database::holdTable).
class TableHold
{
public:
    explicit TableHold(const QString &table, Database &db = Database::instance());
    ~TableHold();
    TableHold(const TableHold &) = delete;
    TableHold &operator=(const TableHold &) = delete;

private:
    Database &m_db;
    QString m_table;
};

} // namespace db
