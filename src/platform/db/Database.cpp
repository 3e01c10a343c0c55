/*
 * Runs SQL against one SQLite database file and caches prepared statements by their original text,
 * so repeated SQL is neither translated nor compiled again. Database::prepare lends a cache entry
 * to a Statement, which binds, steps and reads through it and hands it back when released.
 * Parameters must all be bound before the first step, and columns can be read only while a row is
 * current. Nested transactions share one depth counter: the outermost is a real transaction,
 * deeper ones are savepoints. Closing the database finalizes the cached statements, and counters
 * of openings, commits and rollbacks let holders notice that what they kept is out of date.
 */
#include "platform/db/Database.h"

#include "platform/db/Functions.h"
#include "platform/db/SqlTranslate.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <new>

namespace db {

// One prepared statement of the cache.
struct CachedStatement
{
    Database *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    // The SQL as the caller wrote it, which is also the cache key and the text quoted in errors;
    // the engine is given the translated form.
    QString sql;
    QString translated;
    std::vector<QString> params;     // parameter names without the colon, as written ("" for ?)
    // One mark per entry of params, set by bind and cleared by restart. It is kept separately
    // because the engine itself cannot tell a value left from an earlier use from a fresh one.
    std::vector<char> bound;
    bool largeBinding = false; // a value bound is large enough to let go at release
    bool stepped = false;      // stepped since it was last reset
    // Set while a Statement holds the entry. Such an entry is neither lent a second time nor
    // dropped to make room.
    bool inUse = false;
    // Value of the database's use counter when the entry was last lent; the smallest one among
    // idle entries is dropped first.
    quint64 lastUse = 0;
    // The result columns' names, declared types and source tables, read once: a window opens
    // the same statement at every step. Read again once the engine has prepared the statement
    // anew (a changed schema can change them).
    struct Column
    {
        QString name, declared, table;
    };
    // Filled by column() on first demand; the -1 below can never equal the engine's count, so the
    // first call always reads.
    std::vector<Column> columns;
    int columnsPrepared = -1; // the engine's count of new preparations they were read at
    // Gives null for an index outside the result. The pointer refers into the vector, so it holds
    // only until a later call reads the columns again.
    const Column *column(int i)
    {
        // The final 0 leaves the engine's counter as it is; resetting it would hide a new
        // preparation from the comparison below.
        const int prepared = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
        const int n = sqlite3_column_count(stmt);
        if (prepared != columnsPrepared || int(columns.size()) != n) {
            columns.clear();
            for (int c = 0; c < n; ++c)
                columns.push_back({QString::fromUtf8(sqlite3_column_name(stmt, c)),
                                   QString::fromUtf8(sqlite3_column_decltype(stmt, c)),
                                   QString::fromUtf8(sqlite3_column_table_name(stmt, c))});
            columnsPrepared = prepared;
        }
        return i >= 0 && i < n ? &columns[size_t(i)] : nullptr;
    }
};

namespace {

// A soft limit: at 256 entries prepare drops one idle statement before adding the next, but when
// all are in use nothing can be dropped and the cache grows past it.
constexpr int kCacheCapacity = 256;
// Bound texts and blobs up to this size stay with their statement when it goes back to the
// cache; larger ones are let go then.
constexpr qsizetype kKeptBindingBytes = 16 * 1024;

// A parameter name as the caller gives it: with or without the colon.
QStringView bareName(const QString &name)
{
    QStringView v(name);
    return v.startsWith(QLatin1Char(':')) ? v.mid(1) : v;
}

// Binds text through a reused buffer (SQLite copies it), so a bind costs no allocation.
int bindText(sqlite3_stmt *stmt, int pos, const QString &text)
{
    // The buffer only ever grows, and it is shared by all calls. The next bind overwrites it,
    // which is why SQLite must be told to take its own copy (SQLITE_TRANSIENT).
    static QByteArray buffer;
    // One UTF-16 unit becomes at most three UTF-8 bytes, and a surrogate pair (two units) becomes
    // four, so the encoder cannot run past the end. A text of 4 units reserves 13 bytes.
    const qsizetype need = text.size() * 3 + 1;
    if (buffer.size() < need)
        buffer.resize(need);
    QStringEncoder encoder(QStringEncoder::Utf8);
    char *end = encoder.appendToBuffer(buffer.data(), text);
    // The length is passed explicitly, since the encoder writes no terminating zero and the reused
    // buffer may hold the rest of a longer text behind it.
    return sqlite3_bind_text64(stmt, pos, buffer.constData(), sqlite3_uint64(end - buffer.constData()),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Statement

Statement::Statement(std::shared_ptr<CachedStatement> entry) : m_entry(std::move(entry)) {}

// The entry changes hands without being reset, so a current row survives the move. The source is
// left without an entry, and its destructor then returns nothing to the cache.
Statement::Statement(Statement &&other) noexcept
    : m_entry(std::move(other.m_entry)), m_hasRow(other.m_hasRow)
{
    other.m_entry.reset();
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        // The entry held so far goes back to the cache first; overwriting the pointer alone would
        // leave it marked in use, and it could never be lent again.
        release();
        m_entry = std::move(other.m_entry);
        m_hasRow = other.m_hasRow;
        other.m_entry.reset();
    }
    return *this;
}

Statement::~Statement() { release(); }

// Hands the entry back to the cache; the compiled statement stays alive there. Calling it again,
// or on a statement that was moved from, does nothing.
void Statement::release()
{
    if (!m_entry)
        return;
    // Resetting comes before the entry is marked free, because an unfinished query would keep its
    // read lock and the next borrower would start in the middle of its rows.
    restart();
    m_entry->inUse = false;
    m_entry.reset();
}

// Makes the statement ready for a new round of binding without giving the entry back. Requires an
// entry, but copes with one whose engine statement was finalized by Database::close.
void Statement::restart()
{
    if (m_entry->stmt) {
        if (m_entry->stepped)
            sqlite3_reset(m_entry->stmt);
        m_entry->stepped = false;
        // The values stay bound, so that the next user's binds reuse the engine's room for
        // them; that user must bind every parameter again (step refuses one left unbound).
        if (m_entry->largeBinding)
            sqlite3_clear_bindings(m_entry->stmt);
    }
    m_entry->largeBinding = false;
    // The old values may still sit in the engine, but without their marks step refuses to run on
    // them, so one use cannot silently pick up a value from the one before.
    std::fill(m_entry->bound.begin(), m_entry->bound.end(), 0);
    m_hasRow = false;
}

bool Statement::isPrepared() const { return m_entry && m_entry->stmt; }

// Gate for the calls that need a live engine statement. It throws for a default-constructed or
// moved-from object, and also after the database was closed, when the entry remains but its stmt
// is null.
sqlite3_stmt *Statement::handle() const
{
    if (!m_entry || !m_entry->stmt)
        throw engineError(GeneralSqlError, QStringLiteral("Statement is not prepared"),
                          m_entry ? m_entry->sql : QString());
    return m_entry->stmt;
}

void Statement::fail(int rc) const
{
    throw errorFromSqlite(sqlite3_db_handle(m_entry->stmt), rc, m_entry->sql);
}

QString Statement::sql() const { return m_entry ? m_entry->sql : QString(); }
QString Statement::translatedSql() const { return m_entry ? m_entry->translated : QString(); }

int Statement::parameterCount() const { return m_entry ? int(m_entry->params.size()) : 0; }

// An index out of range and an unnamed "?" both give an empty name; compare with parameterCount to
// tell them apart.
QString Statement::parameterName(int index) const
{
    if (!m_entry || index < 0 || index >= int(m_entry->params.size()))
        return QString();
    return m_entry->params[index];
}

bool Statement::hasParameter(const QString &name) const
{
    if (!m_entry)
        return false;
    const QStringView bare = bareName(name);
    for (const QString &p : m_entry->params) {
        if (bare.compare(p, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Index counts from 0 here, while SQLite counts parameters from 1. The variant's type decides the
// storage class: integers and booleans become INTEGER, floating point becomes REAL, byte arrays
// become BLOB, and everything else is stored as text.
Statement &Statement::bind(int index, const QVariant &value)
{
    sqlite3_stmt *stmt = handle();
    if (index < 0 || index >= int(m_entry->params.size()))
        throw engineError(GeneralSqlError,
                          QStringLiteral("Parameter index %1 out of range").arg(index),
                          m_entry->sql);
    if (m_hasRow || sqlite3_stmt_busy(stmt)) {
        sqlite3_reset(stmt);
        m_hasRow = false;
    }
    const int pos = index + 1;
    int rc;
    if (value.isNull() || !value.isValid()) {
        rc = sqlite3_bind_null(stmt, pos);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            rc = sqlite3_bind_int64(stmt, pos, value.toLongLong());
            break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(stmt, pos, qint64(value.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt, pos, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            // Once set, the flag lasts until restart, even if a smaller value is bound over the
            // large one. A single large value makes restart drop all bindings of the statement.
            if (b.size() > kKeptBindingBytes)
                m_entry->largeBinding = true;
            rc = sqlite3_bind_blob64(stmt, pos, b.constData(), sqlite3_uint64(b.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate: {
            // Years 1 to 9999 written by hand, as the row's other values are bound.
            const QDate d = value.toDate();
            // Room for "9999-12-31", ten characters, and the terminator. The year check before the
            // formatting keeps the result to that length.
            char text[16];
            if (d.isValid() && d.year() >= 1 && d.year() <= 9999) {
                const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year(), d.month(), d.day());
                rc = sqlite3_bind_text64(stmt, pos, text, sqlite3_uint64(n), SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            // Reached for dates outside those years and for invalid ones. An invalid date formats
            // as empty text, so the parameter then holds '' and not NULL.
            const QByteArray t = d.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
            rc = sqlite3_bind_text64(stmt, pos, t.constData(), sqlite3_uint64(t.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        case QMetaType::QDateTime: {
            // Whole seconds only, without a time zone: 10:15:30.999 is stored as 10:15:30. The
            // fixed-width form makes text comparison follow time order.
            const QByteArray t =
                value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8();
            rc = sqlite3_bind_text64(stmt, pos, t.constData(), sqlite3_uint64(t.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        case QMetaType::QString: {
            // Refers to the string inside the variant instead of copying it out; the variant
            // outlives the bind.
            const QString &text = *static_cast<const QString *>(value.constData());
            // Measured in UTF-16 units before encoding, at three bytes each: 16384 / 3 gives 5461
            // units, which take at most 16383 bytes. Plain ASCII text is therefore let go from
            // 5462 characters on, although its bytes would still fit.
            if (text.size() > kKeptBindingBytes / 3)
                m_entry->largeBinding = true;
            rc = bindText(stmt, pos, text);
            break;
        }
        default: {
            const QString text = value.toString();
            if (text.size() > kKeptBindingBytes / 3)
                m_entry->largeBinding = true;
            rc = bindText(stmt, pos, text);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        fail(rc);
    // Marked only after the engine accepted the value, so a failed bind still counts as missing in
    // step.
    m_entry->bound[index] = 1;
    return *this;
}

// Binds by name, ignoring case and an optional leading colon. An unknown name throws, so a
// misspelt parameter shows up here and not as a missing value later.
Statement &Statement::bind(const QString &name, const QVariant &value)
{
    // Called only for its check, before m_entry is used below.
    handle();
    const QStringView bare = bareName(name);
    bool found = false;
    for (int i = 0; i < int(m_entry->params.size()); ++i) {
        const QString &p = m_entry->params[i];
        // The loop goes on after a match: SQLite treats :Id and :ID as two parameters with a slot
        // each, and both must receive the value. The size comparison is a cheap way to skip most
        // names.
        if (p.size() == bare.size() && bare.compare(p, Qt::CaseInsensitive) == 0) {
            bind(i, value);
            found = true;
        }
    }
    if (!found)
        throw engineError(GeneralSqlError,
                          QStringLiteral("Parameter '%1' not found").arg(name), m_entry->sql);
    return *this;
}

// Stops with an exception at the first name the statement does not have; pairs before it remain
// bound.
Statement &Statement::bindAll(const Params &params)
{
    for (const auto &p : params)
        bind(p.first, p.second);
    return *this;
}

Statement &Statement::bindAll(std::initializer_list<Param> params)
{
    for (const auto &p : params)
        bind(p.first, p.second);
    return *this;
}

// Binds by position, first value to first parameter. The count must match exactly: two values for
// three parameters throw before anything is bound.
Statement &Statement::bindValues(const QVariantList &values)
{
    handle();
    if (values.size() != qsizetype(m_entry->params.size()))
        throw engineError(GeneralSqlError,
                          QStringLiteral("%1 values given for %2 parameters")
                              .arg(values.size())
                              .arg(m_entry->params.size()),
                          m_entry->sql);
    for (int i = 0; i < int(values.size()); ++i)
        bind(i, values.at(i));
    return *this;
}

// Returns true while there is a row to read and false at the end. An engine error throws.
bool Statement::step()
{
    sqlite3_stmt *stmt = handle();
    // Missing values are looked for only when a run starts; between rows the parameters cannot
    // have changed, since bind resets a running statement first. Without the check SQLite would
    // quietly use NULL for an unbound parameter.
    if (!m_hasRow && !sqlite3_stmt_busy(stmt)) {
        for (size_t i = 0; i < m_entry->bound.size(); ++i) {
            if (!m_entry->bound[i])
                throw engineError(GeneralSqlError,
                                  QStringLiteral("No value for parameter '%1'")
                                      .arg(m_entry->params[i]),
                                  m_entry->sql);
        }
    }
    // Set before the call, because a step that fails also leaves the statement needing a reset.
    m_entry->stepped = true;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        m_hasRow = true;
        return true;
    }
    m_hasRow = false;
    if (rc == SQLITE_DONE)
        return false;
    // Resetting first keeps a failed statement from staying active on the connection while the
    // exception travels up.
    sqlite3_reset(stmt);
    fail(rc);
}

// Runs to the end, discarding rows, and returns the number of rows changed. The bound marks stay,
// so calling exec again repeats the statement with the same values.
int Statement::exec()
{
    while (step()) {
    }
    // SQLite updates this count only for INSERT, UPDATE and DELETE; after another kind of
    // statement it still shows the result of an earlier one.
    const int n = sqlite3_changes(sqlite3_db_handle(m_entry->stmt));
    sqlite3_reset(m_entry->stmt);
    m_entry->stepped = false;
    return n;
}

// Goes back to before the first row and keeps the bound values with their marks, unlike restart,
// after which every parameter must be bound again.
void Statement::reset()
{
    sqlite3_reset(handle());
    m_entry->stepped = false;
    m_hasRow = false;
}

int Statement::columnCount() const { return m_entry && m_entry->stmt ? sqlite3_column_count(m_entry->stmt) : 0; }

QString Statement::columnName(int column) const
{
    const CachedStatement::Column *c = m_entry && m_entry->stmt ? m_entry->column(column) : nullptr;
    return c ? c->name : QString();
}

// Ignores case and returns the first match, so with "SELECT a.ID, b.ID" the name "id" means column
// 0. Returns -1 for an unknown name and for a statement that is not prepared.
int Statement::columnIndex(const QString &name) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        if (QString::fromUtf8(sqlite3_column_name(m_entry->stmt, i))
                .compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString Statement::declaredType(int column) const
{
    const CachedStatement::Column *c = m_entry && m_entry->stmt ? m_entry->column(column) : nullptr;
    return c ? c->declared : QString();
}

// Precondition of the single-column readers: SQLite leaves the result undefined when there is no
// current row or the index is out of range.
void Statement::checkColumn(int column) const
{
    if (!m_hasRow)
        throw engineError(GeneralSqlError, QStringLiteral("No current row"), sql());
    if (column < 0 || column >= columnCount())
        throw engineError(GeneralSqlError, QStringLiteral("Column %1 out of range").arg(column),
                          sql());
}

bool Statement::isNull(int column) const
{
    checkColumn(column);
    return sqlite3_column_type(m_entry->stmt, column) == SQLITE_NULL;
}

// The type follows the value stored in this row, not the column's declaration, so one column can
// yield different variant types from row to row. NULL gives an invalid variant.
QVariant Statement::value(int column) const
{
    checkColumn(column);
    sqlite3_stmt *stmt = m_entry->stmt;
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT:
        // The length counts bytes of the UTF-8 form and is passed along, so a text containing a
        // zero character is not cut short there.
        return QVariant(QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
            sqlite3_column_bytes(stmt, column)));
    case SQLITE_BLOB: {
        const void *data = sqlite3_column_blob(stmt, column);
        return QVariant(QByteArray(static_cast<const char *>(data),
                                   sqlite3_column_bytes(stmt, column)));
    }
    default:
        return QVariant();
    }
}

QVariant Statement::value(const QString &name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw engineError(GeneralSqlError, QStringLiteral("Field '%1' not found").arg(name),
                          sql());
    return value(i);
}

QString Statement::sourceTable(int column) const
{
    const CachedStatement::Column *c = m_entry && m_entry->stmt ? m_entry->column(column) : nullptr;
    return c ? c->table : QString();
}

// Calls the reader exactly once per column, left to right, so it can keep track of the column by
// counting. Text and blob pointers belong to the engine and last only until the statement moves
// on; a reader that keeps them must copy.
void Statement::readRow(RowReader &reader) const
{
    if (!m_hasRow)
        throw engineError(GeneralSqlError, QStringLiteral("No current row"), sql());
    sqlite3_stmt *stmt = m_entry->stmt;
    // The connection's lock is taken once for the whole row, and each column is read through
    // its value while it is held: one locked call per column instead of two or three (a type,
    // then the value, then for a text its length). Values read under the lock are protected.
    sqlite3_mutex *lock = sqlite3_db_mutex(sqlite3_db_handle(stmt));
    sqlite3_mutex_enter(lock);
    // Leaves the lock on every way out, including an exception thrown by the reader or by the
    // memory check below.
    struct Unlock
    {
        sqlite3_mutex *lock;
        ~Unlock() { sqlite3_mutex_leave(lock); }
    } unlock{lock};
    const int n = sqlite3_column_count(stmt);
    for (int c = 0; c < n; ++c) {
        sqlite3_value *v = sqlite3_column_value(stmt, c);
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            reader.integer(sqlite3_value_int64(v));
            break;
        case SQLITE_FLOAT:
            reader.real(sqlite3_value_double(v));
            break;
        case SQLITE_TEXT: {
            // The text is fetched before its length, because fetching may convert the value to
            // UTF-8 and the byte count must describe the converted form.
            const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
            if (!text)
                throw std::bad_alloc(); // the engine ran out of memory converting it
            reader.text(text, sqlite3_value_bytes(v));
            break;
        }
        case SQLITE_BLOB: {
            // For a blob of length zero SQLite returns a null pointer, so the reader must go by
            // the size and not by the pointer.
            const void *data = sqlite3_value_blob(v);
            reader.blob(data, sqlite3_value_bytes(v));
            break;
        }
        default:
            reader.null();
            break;
        }
    }
}

// Numbers come back in the engine's text form. NULL gives a null QString, which compares equal to
// an empty one.
QString Statement::text(int column) const
{
    checkColumn(column);
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_entry->stmt, column));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(m_entry->stmt, column)) : QString();
}

// NULL, and text that does not begin with a number, read as 0.0; use isNull where the difference
// matters. The same holds for toInt64.
double Statement::toDouble(int column) const
{
    checkColumn(column);
    return sqlite3_column_double(m_entry->stmt, column);
}

qint64 Statement::toInt64(int column) const
{
    checkColumn(column);
    return sqlite3_column_int64(m_entry->stmt, column);
}

// ---------------------------------------------------------------------------------------------
// Database

Database &Database::instance()
{
    static Database db;
    return db;
}

Database::~Database()
{
    close();
}

QString Database::fileNameIn(const QString &directory)
{
    return QDir(directory).filePath(kDatabaseName + QStringLiteral(".sqlite3"));
}

void Database::open(const QString &alias)
{
    const QString dir = aliasPath(alias);
    if (dir.isEmpty())
        throw engineError(OpenFailed, QStringLiteral("Cannot open database: alias '%1' not found in %2")
                                          .arg(alias, aliasFilePath()));
    openDirectory(dir);
    // Set after the call, since openDirectory clears the alias; a database opened directly by
    // folder therefore has none.
    m_alias = alias;
}

void Database::openDirectory(const QString &directory)
{
    // A savepoint keeps the pages it changes in a statement journal. Past 64 KiB the engine
    // moves it to a temporary file, and within a transaction it stays there: an import that
    // saves every row in a savepoint of its own then writes each page twice, to the file. Up
    // to 16 MiB it stays in memory. Set once, before the engine's first use in the process
    // (afterwards the engine refuses it and keeps its own limit).
    static const int journalInMemory = sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, 16 << 20);
    (void)journalInMemory;
    // The former database is closed before anything is checked, so a failed opening leaves this
    // object closed rather than still on the old file.
    close();
    const QString path = fileNameIn(directory);
    if (!QFileInfo(directory).isDir())
        throw engineError(OpenFailed,
                          QStringLiteral("Cannot open database: no folder %1").arg(directory));
    sqlite3 *h = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto failOpen = [&](int code) {
        // The message is built before the handle is closed, because its text belongs to the
        // handle. SQLite usually supplies a handle even when opening fails, and it has to be
        // closed in that case too.
        QString msg = QStringLiteral("Cannot open database %1: %2")
                          .arg(path, QString::fromUtf8(h ? sqlite3_errmsg(h) : sqlite3_errstr(code)));
        sqlite3_close_v2(h);
        throw engineError(OpenFailed, msg);
    };
    if (rc != SQLITE_OK)
        failOpen(rc);
    // Errors now carry their exact kind, for example SQLITE_CONSTRAINT_UNIQUE (2067) in place of
    // the general SQLITE_CONSTRAINT (19).
    sqlite3_extended_result_codes(h, 1);
    // Comes before the setup statements, so that these already wait for a lock held by another
    // process instead of failing at once.
    sqlite3_busy_timeout(h, m_busyTimeout);
    if ((rc = registerFunctions(h)) != SQLITE_OK)
        failOpen(rc);
    // Reading the schema proves the file is a database and no other process holds it locked;
    // the journal mode needs the lock as well.
    static const char *const setup[] = {
        "PRAGMA foreign_keys = ON",
        "PRAGMA case_sensitive_like = ON",
        "SELECT count(*) FROM sqlite_master",
        "PRAGMA journal_mode = DELETE",
        "PRAGMA synchronous = FULL",
        // A long transaction (an import, the month-end run) keeps its changed pages in memory
        // up to 64 MiB instead of spilling them, with a journal sync each time, at 2 MiB.
        "PRAGMA cache_size = -65536",
    };
    for (const char *s : setup) {
        if ((rc = sqlite3_exec(h, s, nullptr, nullptr, nullptr)) != SQLITE_OK)
            failOpen(rc);
    }
    // The hooks keep a pointer to this object and count whole transactions. Returning 0 lets the
    // commit go ahead; any other value would turn it into a rollback.
    sqlite3_commit_hook(
        h,
        [](void *self) {
            ++static_cast<Database *>(self)->m_commits;
            return 0;
        },
        this);
    sqlite3_rollback_hook(
        h, [](void *self) { ++static_cast<Database *>(self)->m_rollbacks; }, this);
    // Assigned only when every step has succeeded, so a non-null handle means a fully configured
    // connection.
    m_handle = h;
    // Never set back, not even by close: a stamp or kept statement from an earlier opening can
    // then be recognised, though the same file may be open again.
    ++m_openings;
    m_directory = QDir::cleanPath(QFileInfo(directory).absoluteFilePath());
    m_filePath = QFileInfo(path).absoluteFilePath();
    m_alias.clear();
    m_depth = 0;
}

void Database::close()
{
    // The statements go first. With statements left over, sqlite3_close_v2 would only mark the
    // connection for closing and keep the file open until the last of them was finalized.
    clearCache();
    if (m_handle) {
        sqlite3_close_v2(m_handle);
        m_handle = nullptr;
    }
    m_alias.clear();
    m_directory.clear();
    m_filePath.clear();
    m_depth = 0;
    m_held.clear();
    m_exclusive.clear();
}

// Finalizes entries that a Statement still holds as well. The entry is shared, so setting stmt to
// null is what tells the holder: isPrepared turns false, handle throws, and a later release skips
// the reset.
void Database::clearCache()
{
    for (auto &list : m_cache) {
        for (auto &e : list) {
            if (e->stmt) {
                sqlite3_finalize(e->stmt);
                e->stmt = nullptr;
            }
        }
    }
    m_cache.clear();
    m_cachedCount = 0;
}

int Database::cachedStatementCount() const { return m_cachedCount; }

void Database::setBusyTimeout(int ms)
{
    // Remembered for later openings too, so it may be set before the database is open.
    m_busyTimeout = ms;
    if (m_handle)
        sqlite3_busy_timeout(m_handle, ms);
}

void Database::requireOpen() const
{
    if (!m_handle)
        throw engineError(OpenFailed, QStringLiteral("Database is not open"));
}

// Lends an idle cached statement for exactly this SQL text, or compiles a new one. While one
// holder is using a text, a second request for it gets an entry of its own, so nested loops over
// the same SQL do not disturb each other.
Statement Database::prepare(const QString &sql)
{
    requireOpen();
    auto it = m_cache.find(sql);
    if (it != m_cache.end()) {
        for (auto &e : *it) {
            if (!e->inUse) {
                e->inUse = true;
                e->lastUse = ++m_useClock;
                return Statement(e);
            }
        }
    }
    auto entry = std::make_shared<CachedStatement>();
    entry->db = this;
    entry->sql = sql;
    entry->translated = translateSql(sql);
    // Must stay alive until the remaining text has been checked, since tail points into it.
    const QByteArray utf8 = entry->translated.toUtf8();
    const char *tail = nullptr;
    int rc = sqlite3_prepare_v3(m_handle, utf8.constData(), int(utf8.size()),
                                SQLITE_PREPARE_PERSISTENT, &entry->stmt, &tail);
    if (rc != SQLITE_OK)
        throw errorFromSqlite(m_handle, rc, sql);
    // SQLite reports success without a statement when the text holds only blanks or comments.
    if (!entry->stmt)
        throw engineError(GeneralSqlError, QStringLiteral("Empty statement"), sql);
    // Blanks and semicolons after the statement are accepted. Anything else is refused, as SQLite
    // compiles only the first statement and the rest would be ignored unnoticed.
    while (tail && *tail && (*tail == ' ' || *tail == '\t' || *tail == '\n' || *tail == '\r' || *tail == ';'))
        ++tail;
    if (tail && *tail) {
        sqlite3_finalize(entry->stmt);
        entry->stmt = nullptr;
        throw engineError(GeneralSqlError, QStringLiteral("More than one statement"), sql);
    }
    // SQLite gives the highest parameter number, and a name used twice in the same spelling has
    // one number. "A = :X OR B = :X" therefore has one parameter and needs one value.
    const int n = sqlite3_bind_parameter_count(entry->stmt);
    entry->params.reserve(n);
    for (int i = 1; i <= n; ++i) {
        const char *name = sqlite3_bind_parameter_name(entry->stmt, i);
        // Skips the prefix character that SQLite reports as part of the name; a plain "?" has no
        // name at all.
        QString pname = name ? QString::fromUtf8(name + 1) : QString();
        entry->params.push_back(pname);
    }
    entry->bound.assign(n, 0);
    entry->inUse = true;
    entry->lastUse = ++m_useClock;

    if (m_cachedCount >= kCacheCapacity) {
        // Drop the least recently used statement that nobody holds.
        QString oldestKey;
        size_t oldestIndex = 0;
        // The largest possible value stands for "none found", and stays if every cached statement
        // is in use.
        quint64 oldest = ~quint64(0);
        for (auto c = m_cache.begin(); c != m_cache.end(); ++c) {
            for (size_t i = 0; i < c->size(); ++i) {
                const auto &e = (*c)[i];
                if (!e->inUse && e->lastUse < oldest) {
                    oldest = e->lastUse;
                    oldestKey = c.key();
                    oldestIndex = i;
                }
            }
        }
        if (oldest != ~quint64(0)) {
            auto c = m_cache.find(oldestKey);
            sqlite3_finalize((*c)[oldestIndex]->stmt);
            (*c)[oldestIndex]->stmt = nullptr;
            c->erase(c->begin() + qsizetype(oldestIndex));
            // Empty lists are removed with their key; otherwise the map would keep growing with
            // texts that have no statement left.
            if (c->empty())
                m_cache.erase(c);
            --m_cachedCount;
        }
    }
    m_cache[sql].push_back(entry);
    ++m_cachedCount;
    return Statement(entry);
}

int Database::exec(const QString &sql, const Params &params)
{
    Statement st = prepare(sql);
    st.bindAll(params);
    return st.exec();
}

int Database::exec(const QString &sql, std::initializer_list<Param> params)
{
    Statement st = prepare(sql);
    st.bindAll(params);
    return st.exec();
}

int Database::execExpectingRow(const QString &sql, std::initializer_list<Param> params)
{
    return execExpectingRow(sql, Params(params));
}

// For a statement that must hit a record. SQLite counts a matched row as changed even when its new
// values equal the old, so 0 means that the condition matched nothing.
int Database::execExpectingRow(const QString &sql, const Params &params)
{
    const int n = exec(sql, params);
    if (n == 0)
        throw engineError(RecordChanged,
                          QStringLiteral("Record/Key deleted or changed by another user"), sql);
    return n;
}

int Database::execValues(const QString &sql, const QVariantList &values)
{
    Statement st = prepare(sql);
    st.bindValues(values);
    return st.exec();
}

// Reads the first column of the first row. No row and a NULL in that column both give an invalid
// variant.
QVariant Database::value(const QString &sql, std::initializer_list<Param> params)
{
    Statement st = prepare(sql);
    st.bindAll(params);
    if (!st.step())
        return QVariant();
    return st.value(0);
}

QVariant Database::value(const QString &sql, const Params &params)
{
    Statement st = prepare(sql);
    st.bindAll(params);
    if (!st.step())
        return QVariant();
    return st.value(0);
}

// Runs several statements one after another, ignoring any rows. It opens no transaction: if the
// third statement fails, the first two remain in effect unless the caller began one.
void Database::execScript(const QString &sql)
{
    requireOpen();
    const QByteArray utf8 = translateSql(sql).toUtf8();
    const char *p = utf8.constData();
    const char *end = p + utf8.size();
    while (p < end) {
        sqlite3_stmt *stmt = nullptr;
        const char *tail = nullptr;
        // Each statement is compiled only after the ones before it have run, so a script can
        // create a table and then fill it.
        int rc = sqlite3_prepare_v2(m_handle, p, int(end - p), &stmt, &tail);
        const QString one = QString::fromUtf8(p, int((tail ? tail : end) - p)).trimmed();
        if (rc != SQLITE_OK)
            throw errorFromSqlite(m_handle, rc, one);
        // Moves on before the check for an empty statement; otherwise a comment would be compiled
        // again and again.
        p = tail ? tail : end;
        if (!stmt)
            continue; // blanks or a comment
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            throw errorFromSqlite(m_handle, rc, one);
    }
}

int Database::changes() const
{
    return m_handle ? sqlite3_changes(m_handle) : 0;
}

// Runs fixed text without the cache. Needed for transaction control, where a failure must reach
// the caller as an exception.
void Database::simple(const char *sql)
{
    requireOpen();
    const int rc = sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw errorFromSqlite(m_handle, rc, QString::fromUtf8(sql));
}

namespace {

// "SAVEPOINT duzazor_spN" / "RELEASE duzazor_spN", written once per depth: a save opens and
// closes one for every row.
const QString &savepointText(bool release, int depth)
{
    static std::vector<QString> texts[2];
    std::vector<QString> &v = texts[release ? 1 : 0];
    // Fills in the missing depths up to the one asked for, so position N holds the text numbered
    // N. Number 0 is written but not used, as the outermost level is a real transaction.
    while (int(v.size()) <= depth)
        v.push_back((release ? QStringLiteral("RELEASE duzazor_sp%1")
                             : QStringLiteral("SAVEPOINT duzazor_sp%1"))
                        .arg(v.size()));
    return v[size_t(depth)];
}

} // namespace

// Opens one more level: the first takes the write lock at once, so a conflict with another writer
// shows here and not halfway through. Three calls in a row give BEGIN, savepoint 1 and savepoint
// 2, with a depth of 3.
void Database::begin()
{
    requireOpen();
    if (m_depth > 0 && sqlite3_get_autocommit(m_handle))
        m_depth = 0; // SQLite rolled the transaction back after an error
    if (m_depth == 0) {
        simple("BEGIN IMMEDIATE");
        ++m_transactions;
    } else
        prepare(savepointText(false, m_depth)).exec(); // kept prepared
    // Raised only after the engine succeeded; if the statement throws, the depth still matches the
    // levels really open.
    ++m_depth;
}

void Database::commit()
{
    requireOpen();
    if (m_depth <= 0)
        throw engineError(GeneralSqlError, QStringLiteral("No transaction to commit"));
    // Autocommit being on means that the engine has no transaction any more. The caller must hear
    // of it, since the work it wants to commit is gone.
    if (sqlite3_get_autocommit(m_handle)) {
        m_depth = 0;
        throw engineError(GeneralSqlError,
                          QStringLiteral("The transaction was rolled back after an error"));
    }
    // Only the outermost level makes the changes permanent. At depth 3 this releases savepoint 2,
    // whose changes then belong to the level above and are still lost if that one rolls back.
    if (m_depth == 1)
        simple("COMMIT");
    else
        prepare(savepointText(true, m_depth - 1)).exec();
    --m_depth;
}

// Undoes the innermost level only. Without an open level it does nothing, so clean-up code may
// call it after the engine has already rolled back.
void Database::rollback()
{
    requireOpen();
    if (m_depth <= 0)
        return;
    if (sqlite3_get_autocommit(m_handle)) {
        m_depth = 0; // already rolled back by SQLite
        return;
    }
    if (m_depth == 1) {
        simple("ROLLBACK");
    } else {
        const QByteArray sp = QStringLiteral("duzazor_sp%1").arg(m_depth - 1).toUtf8();
        ++m_rollbacks; // the hook hears only the rollback of a whole transaction
        simple(("ROLLBACK TO " + sp).constData());
        // ROLLBACK TO undoes the changes but leaves the savepoint open; the release removes it, so
        // that the engine's nesting agrees with the depth again.
        simple(("RELEASE " + sp).constData());
    }
    --m_depth;
}

QStringList Database::tableNames()
{
    // The underscore is a wildcard in LIKE. Escaped, it hides the engine's own "sqlite_" tables
    // but not a table named, say, "sqlitedata".
    Statement st = prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite~_%' "
        "ESCAPE '~' ORDER BY name"));
    QStringList names;
    while (st.step())
        names << st.text(0);
    return names;
}

// Two equal stamps mean the same opening and no commit seen in between, neither on this connection
// nor, through the engine's data version, from another one.
Database::DataStamp Database::dataStamp() const
{
    DataStamp stamp;
    stamp.opening = m_openings;
    stamp.commits = m_commits;
    if (m_handle)
        sqlite3_file_control(m_handle, "main", SQLITE_FCNTL_DATA_VERSION, &stamp.version);
    return stamp;
}

// Tells whether data changed within the current transaction; outside one it returns the default
// stamp. Rollbacks are counted as well, because undoing changes does not lower the engine's total
// of changed rows.
Database::WriteStamp Database::writeStamp() const
{
    WriteStamp stamp;
    // Every transaction begins IMMEDIATE: it writes from its start to its end.
    if (!m_handle || m_depth <= 0 || sqlite3_get_autocommit(m_handle))
        return stamp;
    stamp.transaction = m_transactions;
    stamp.changes = sqlite3_total_changes64(m_handle);
    stamp.rollbacks = m_rollbacks;
    stamp.commits = m_commits;
    return stamp;
}

bool Database::tableExists(const QString &table)
{
    // The schema the connection has loaded answers without a statement. A name it does not
    // know (a view, an engine table, one made by another connection since) is looked up in
    // the catalogue as before.
    if (m_handle && !table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) {
        const QByteArray name = table.toUtf8();
        // The engine reads the name as a C string, so one with a zero character inside would be
        // tested only up to that point and could match another table.
        if (!name.isEmpty() && !name.contains('\0') &&
            sqlite3_table_column_metadata(m_handle, "main", name.constData(), nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
    }
    Statement st = prepare(QStringLiteral(
        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(:NAME)"));
    st.bind(QStringLiteral("NAME"), table);
    return st.step();
}

QStringList Database::columnNames(const QString &table)
{
    Statement st = prepare(QStringLiteral("SELECT name FROM pragma_table_info(:NAME)"));
    st.bind(QStringLiteral("NAME"), table);
    QStringList names;
    while (st.step())
        names << st.text(0);
    return names;
}

// Shared use, counted per table without regard to case: holding "Orders" and then "ORDERS" gives a
// count of 2 and needs two releases. These marks live in this object only; other processes do not
// see them.
void Database::holdTable(const QString &table)
{
    const QString key = table.toUpper();
    if (m_exclusive.contains(key))
        throw engineError(TableBusy, QStringLiteral("Table %1 is open exclusively").arg(table));
    ++m_held[key];
}

void Database::acquireExclusive(const QString &table)
{
    const QString key = table.toUpper();
    // Exclusive use requires that nobody holds the table in either way, including the caller
    // itself through a TableHold.
    if (m_held.contains(key) || m_exclusive.contains(key))
        throw engineError(TableBusy, QStringLiteral("Table %1 is open").arg(table));
    m_exclusive.insert(key);
}

void Database::releaseExclusive(const QString &table)
{
    m_exclusive.remove(table.toUpper());
}

bool Database::isExclusive(const QString &table) const
{
    return m_exclusive.contains(table.toUpper());
}

void Database::releaseTable(const QString &table)
{
    auto it = m_held.find(table.toUpper());
    // The entry is erased at zero because acquireExclusive and isTableHeld look only for its
    // presence, not at the count. Releasing an unknown table does nothing.
    if (it != m_held.end() && --it.value() <= 0)
        m_held.erase(it);
}

bool Database::isTableHeld(const QString &table) const
{
    return m_held.contains(table.toUpper());
}

// Keeps a plain pointer without owning it, once per data set; a data set must be removed before it
// is destroyed.
void Database::addDataSet(OpenDataSet *dataSet)
{
    if (std::find(m_dataSets.begin(), m_dataSets.end(), dataSet) == m_dataSets.end())
        m_dataSets.push_back(dataSet);
}

void Database::removeDataSet(OpenDataSet *dataSet)
{
    m_dataSets.erase(std::remove(m_dataSets.begin(), m_dataSets.end(), dataSet), m_dataSets.end());
}

void Database::closeDataSets()
{
    // Closing one may close others, each is then closed only while it is still listed; and
    // closing a master reads an open detail again (empty), which the next round closes.
    for (int round = 0; round < 3 && !m_dataSets.empty(); ++round) {
        // Works through a copy, newest first, because closing a data set may change the list. A
        // pointer is looked up in the live list before use, as it may already have been removed.
        const std::vector<OpenDataSet *> open = m_dataSets;
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (std::find(m_dataSets.begin(), m_dataSets.end(), *it) != m_dataSets.end())
                (*it)->closeDataSet();
    }
}

// ---------------------------------------------------------------------------------------------

Statement &KeptStatement::use(const QString &sql, Database &db)
{
    // The kept statement is used again only for the same text and within the same opening; after a
    // reopening it belongs to a connection that is gone. On reuse its values must be bound anew.
    if (m_opening == db.openings() && m_statement.isPrepared() && m_sql == sql) {
        m_statement.restart();
        return m_statement;
    }
    m_sql.clear(); // kept again only once prepared
    m_statement = db.prepare(sql);
    m_sql = sql;
    m_opening = db.openings();
    return m_statement;
}

Transaction::Transaction(Database &db) : m_db(db) { m_db.begin(); }

// Rolls back unless commit or rollback was completed. Exceptions are swallowed, since one leaving
// a destructor would end the program.
Transaction::~Transaction()
{
    if (m_open) {
        try {
            m_db.rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    if (!m_open)
        return;
    m_db.commit(); // on failure the transaction stays open and goes back with this object
    m_open = false;
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    // Cleared before the call, so that the destructor does not try again if the rollback throws
    // and thereby undo an enclosing level.
    m_open = false;
    m_db.rollback();
}

ExclusiveTable::ExclusiveTable(const QString &table, Database &db) : m_db(db), m_table(table)
{
    if (!m_db.tableExists(table))
        throw engineError(GeneralSqlError, QStringLiteral("Table %1 does not exist").arg(table));
    // If this throws, the object never came into being and its destructor does not run, so the
    // mark of whoever has the table is left alone. TableHold relies on the same rule.
    m_db.acquireExclusive(table);
}

ExclusiveTable::~ExclusiveTable() { m_db.releaseExclusive(m_table); }

TableHold::TableHold(const QString &table, Database &db) : m_db(db), m_table(table)
{
    m_db.holdTable(table);
}

TableHold::~TableHold() { m_db.releaseTable(m_table); }

} // namespace db
