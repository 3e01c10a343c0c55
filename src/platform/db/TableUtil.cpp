/*
 * Copies, packs, checks, rebuilds and drops tables of an open database, and backs up or checks
 * whole database files. Structural work starts from the CREATE texts in sqlite_master, which are
 * edited as tokens and run again through execRaw. The functions that take a table name or
 * structure check the name before building SQL from it, and report failure by exception, except
 * that verifyTable collects what its checks find in a report. The two file functions return false
 * and fill an optional error text instead. A rebuild holds the readable rows in memory, fills a
 * second table from them and then swaps the two.
 */
#include "platform/db/TableUtil.h"

#include "platform/db/Database.h"
#include "platform/db/Functions.h"
#include "platform/db/SqlLexer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <limits>

namespace db {
namespace {

using sql::Token;
using sql::Tokens;

// Guards packing, rebuilding and dropping, which rewrite or remove the table. Copying a structure
// and verifying leave it as it is and do not ask for this.
void requireFree(Database &db, const QString &table)
{
    if (db.isTableHeld(table))
        throw engineError(TableBusy, QStringLiteral("Table %1 is open").arg(table));
}

void requireNoTransaction(Database &db, const char *what)
{
    if (db.inTransaction())
        throw engineError(GeneralSqlError,
                          QStringLiteral("%1 cannot run inside a transaction").arg(QLatin1String(what)));
}

// The stored name of a table (as created) and its CREATE statement.
QString createStatement(Database &db, const QString &table, QString *storedName = nullptr)
{
    // Both sides are lowered, so any spelling finds the table; storedName then hands back the
    // spelling used at creation. No row means no such table, which throws.
    Statement st = db.prepare(QStringLiteral(
        "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(:N)"));
    st.bind(QStringLiteral("N"), table);
    if (!st.step())
        throw engineError(GeneralSqlError, QStringLiteral("Table %1 does not exist").arg(table));
    if (storedName)
        *storedName = st.text(0);
    return st.text(1);
}

// CREATE statements of the table's own indexes and triggers (not the automatic key indexes).
QStringList dependentStatements(Database &db, const QString &table)
{
    // The order by type puts indexes before triggers, and by name makes the list the same on each
    // call.
    Statement st = db.prepare(QStringLiteral(
        "SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') AND "
        "lower(tbl_name) = lower(:N) AND sql IS NOT NULL ORDER BY type, name"));
    st.bind(QStringLiteral("N"), table);
    QStringList out;
    while (st.step())
        out << st.text(0);
    return out;
}

// `create` with its table name replaced by `target`.
QString renameCreateTable(const QString &create, const QString &target)
{
    const Tokens t = sql::tokenize(create);
    // Only the name token after the first TABLE is exchanged; the text on either side is joined
    // back as it was. With target CUST2, CREATE TABLE Cust (ID INTEGER) becomes CREATE TABLE CUST2
    // (ID INTEGER). A text that ends before a name falls through to the throw.
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].isWord("TABLE")) {
            size_t n = sql::skipBlank(t, i + 1, t.size());
            // CREATE TABLE IF NOT EXISTS name
            if (n < t.size() && t[n].isWord("IF")) {
                n = sql::skipBlank(t, n + 1, t.size()); // NOT
                n = sql::skipBlank(t, n + 1, t.size()); // EXISTS
                n = sql::skipBlank(t, n + 1, t.size());
            }
            if (n >= t.size())
                break;
            return sql::join(t, 0, n) + sql::quoteName(target) + sql::join(t, n + 1, t.size());
        }
    }
    throw engineError(GeneralSqlError, QStringLiteral("Not a CREATE TABLE statement"), create);
}

// An index or trigger statement of `source` moved to `target`: its own name and the table it
// is on are replaced.
QString retargetDependent(const QString &create, const QString &source, const QString &target)
{
    const Tokens t = sql::tokenize(create);
    QString out;
    bool named = false;
    size_t i = 0;
    for (; i < t.size(); ++i) {
        const Token &tok = t[i];
        // The first INDEX or TRIGGER word announces the statement's own name; `named` keeps later
        // occurrences of these words from being treated the same way.
        if (!named && (tok.isWord("INDEX") || tok.isWord("TRIGGER"))) {
            out += tok.text;
            size_t n = sql::skipBlank(t, i + 1, t.size());
            out += sql::join(t, i + 1, n);
            if (n < t.size()) {
                const QString old = t[n].name();
                QString fresh = old;
                // Index and trigger names must be unique in the database, so the copy needs new
                // ones. Going from CUST to CUST2, an index CUST_NAME becomes CUST2_NAME, while
                // BYNAME, which does not contain the source name, becomes CUST2_BYNAME.
                const qsizetype at = old.indexOf(source, 0, Qt::CaseInsensitive);
                if (at >= 0)
                    fresh.replace(at, source.size(), target);
                else
                    fresh = target + QLatin1Char('_') + old;
                out += sql::quoteName(fresh);
            }
            i = n;
            named = true;
            continue;
        }
        // Past its own name, each name token equal to the source is exchanged, so references in a
        // trigger's body move to the target as well as the table after ON.
        if (named && tok.isName() && tok.name().compare(source, Qt::CaseInsensitive) == 0) {
            out += sql::quoteName(target);
            continue;
        }
        out += tok.text;
    }
    return out;
}

// Goes straight to the SQLite handle without translateSql, so statements taken from sqlite_master
// run as stored, apart from the edits made here.
void execRaw(Database &db, const QString &sqlText)
{
    const QByteArray utf8 = sqlText.toUtf8();
    const int rc = sqlite3_exec(db.handle(), utf8.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw errorFromSqlite(db.handle(), rc, sqlText);
}

qint64 pragmaNumber(Database &db, const char *pragma)
{
    return db.value(QString::fromLatin1(pragma)).toLongLong();
}

} // namespace

// The plain-name rule comes first, so a name that breaks it is refused whether or not such a table
// exists.
void checkTableName(Database &db, const QString &table)
{
    if (!sql::isPlainName(table))
        throw engineError(GeneralSqlError, QStringLiteral("Invalid table name '%1'").arg(table));
    if (!db.tableExists(table))
        throw engineError(GeneralSqlError, QStringLiteral("Table %1 does not exist").arg(table));
}

// Copies the table definition with its indexes and triggers, but no rows. The dependents are
// looked up and retargeted by the stored name, and one transaction commits them together with the
// new table.
void copyTableStructure(Database &db, const QString &source, const QString &target)
{
    checkTableName(db, source);
    if (!sql::isPlainName(target))
        throw engineError(GeneralSqlError, QStringLiteral("Invalid table name '%1'").arg(target));
    QString stored;
    const QString create = createStatement(db, source, &stored);
    const QStringList dependents = dependentStatements(db, stored);
    Transaction tx(db);
    execRaw(db, renameCreateTable(create, target));
    for (const QString &d : dependents)
        execRaw(db, retargetDependent(d, stored, target));
    tx.commit();
}

void packDatabase(Database &db)
{
    requireNoTransaction(db, "Packing");
    // VACUUM rewrites the whole file, so it is skipped when there are no free pages to give back.
    if (pragmaNumber(db, "PRAGMA freelist_count") > 0)
        execRaw(db, QStringLiteral("VACUUM"));
}

// SQLite compacts a file, not a single table, so this packs everything; the name only serves the
// checks before it.
void packTable(Database &db, const QString &table)
{
    checkTableName(db, table);
    requireFree(db, table);
    packDatabase(db);
}

QString VerifyReport::text() const
{
    if (ok)
        return table + QStringLiteral(": ok");
    return table + QLatin1Char('\n') + problems.join(QLatin1Char('\n'));
}

VerifyReport verifyTable(Database &db, const QString &table)
{
    checkTableName(db, table);
    VerifyReport report;
    // Called for the stored spelling alone; the statement it returns is not used. Since this and
    // the name check stand outside the try, a missing table throws instead of becoming a reported
    // problem.
    createStatement(db, table, &report.table);
    try {
        Statement st = db.prepare(QStringLiteral("PRAGMA integrity_check(%1)")
                                      .arg(sql::quoteName(report.table)));
        while (st.step()) {
            const QString line = st.text(0);
            // A clean check yields the single row "ok"; any other row describes a problem.
            if (line != QLatin1String("ok"))
                report.problems << line;
        }
        Statement fk = db.prepare(QStringLiteral("PRAGMA foreign_key_check(%1)")
                                      .arg(sql::quoteName(report.table)));
        // The columns of foreign_key_check are the table, the rowid, the table referred to and the
        // key's number, so 1 and 2 are the row and the parent table.
        while (fk.step())
            report.problems << QStringLiteral("row %1 refers to a missing row of %2")
                                   .arg(fk.text(1), fk.text(2));
    } catch (const EDBEngineError &e) {
        // Damage can make the checks themselves fail. That is a finding as well, so the first line
        // of the message joins the report.
        report.problems << e.message().section(QLatin1Char('\n'), 0, 0);
    }
    report.ok = report.problems.isEmpty();
    return report;
}

namespace {

// Its result is always false, so a caller can set the error and leave in one statement. `error`
// may be null.
bool failed(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Closes a bare connection when it goes.
struct BareConnection
{
    sqlite3 *h = nullptr;
    // sqlite3_open_v2 usually hands out a handle even when it fails, and that one must be closed
    // too. Closing null does nothing.
    ~BareConnection() { sqlite3_close_v2(h); }
    QString message(int rc) const
    {
        return QString::fromUtf8(h ? sqlite3_errmsg(h) : sqlite3_errstr(rc));
    }
};

// The online backup of the database open on `source` into the new file `target`.
bool backupInto(sqlite3 *source, const QString &target, QString *error)
{
    BareConnection dest;
    int rc = sqlite3_open_v2(QFile::encodeName(target).constData(), &dest.h,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(dest.h, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return failed(error, QString::fromUtf8(sqlite3_errstr(rc)));
    // When this returns null, SQLite has left the reason on the destination connection, which is
    // why dest supplies the message.
    sqlite3_backup *b = sqlite3_backup_init(dest.h, "main", source, "main");
    if (!b)
        return failed(error, dest.message(SQLITE_ERROR));
    // All pages in one step, under one read lock: the copy is the database at one moment.
    QElapsedTimer waited;
    waited.start();
    do {
        rc = sqlite3_backup_step(b, -1);
        // While another connection holds a lock, tries again every 20 ms until 60 seconds have
        // passed; then the loop ends with the busy code in rc, which is reported below.
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waited.elapsed() < 60000)
            sqlite3_sleep(20);
        else if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            break;
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    // Has to run after a failed step too, because it releases the backup. In the error text below,
    // a failed step takes precedence; the code read here counts only when the step reached
    // SQLITE_DONE.
    sqlite3_backup_finish(b);
    const int finish = sqlite3_errcode(dest.h);
    if (rc != SQLITE_DONE || finish != SQLITE_OK)
        return failed(error, QString::fromUtf8(sqlite3_errstr(rc == SQLITE_DONE ? finish : rc)));
    // Closed by hand because the destructor would discard a failure. If the close fails, the
    // handle is still set and the destructor deals with it; after success it is cleared so that it
    // is not closed twice.
    const int closed = sqlite3_close(dest.h);
    if (closed != SQLITE_OK)
        return failed(error, QString::fromUtf8(sqlite3_errstr(closed)));
    dest.h = nullptr;
    return true;
}

} // namespace

bool copyDatabaseFile(const QString &source, const QString &target, QString *error)
{
    // The canonical path resolves links and relative parts, so the comparison with the open
    // database below does not depend on spelling. It is empty when the file does not exist.
    const QString file = QFileInfo(source).canonicalFilePath();
    if (file.isEmpty())
        return failed(error, QStringLiteral("no database file ") + source);
    Database &live = Database::instance();
    // The database the program has open is read through its own connection, so locks held by that
    // connection do not stand in the way of the copy.
    if (live.isOpen() && QFileInfo(live.filePath()).canonicalFilePath() == file)
        return backupInto(live.handle(), target, error);
    BareConnection own;
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &own.h,
                                   SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK)
        return failed(error, QStringLiteral("cannot open ") + source + QStringLiteral(": ")
                                 + own.message(rc));
    sqlite3_busy_timeout(own.h, live.busyTimeout());
    return backupInto(own.h, target, error);
}

bool checkDatabaseFile(const QString &path, QString *error)
{
    if (!QFileInfo(path).isFile())
        return failed(error, QStringLiteral("no database file ") + path);
    BareConnection h;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h.h, SQLITE_OPEN_READONLY,
                             nullptr);
    QStringList problems;
    // The text columns use a collation and a check function that SQLite does not have built in, so
    // the bare connection gets the program's functions before the integrity check needs them.
    if (rc == SQLITE_OK)
        rc = registerFunctions(h.h);
    sqlite3_stmt *st = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(h.h, "PRAGMA integrity_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            problems << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        // SQLITE_DONE is the normal end of the rows. Turning it into SQLITE_OK leaves only real
        // errors to add a message below.
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK)
        problems << h.message(rc);
    sqlite3_finalize(st);
    // Success is exactly one row "ok". An error after that row adds a second entry, and an empty
    // list does not match either.
    if (problems == QStringList{QStringLiteral("ok")})
        return true;
    return failed(error, problems.join(QLatin1Char('\n')));
}

// For data.db these are data.db-journal, data.db-wal and data.db-shm. The comparison respects
// case, and both names must be given in the same form, with or without a path.
bool isJournalOf(const QString &fileName, const QString &databaseFileName)
{
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        if (fileName == databaseFileName + QLatin1String(suffix))
            return true;
    return false;
}

QString RebuildReport::text() const
{
    QString s = QStringLiteral("%1: %2 rows kept").arg(table).arg(rowsKept);
    if (rowsRefused)
        s += QStringLiteral(", %1 rows refused").arg(rowsRefused);
    if (readFailed)
        s += QStringLiteral(", some rows could not be read");
    for (const QString &m : messages)
        s += QLatin1Char('\n') + m;
    return s;
}

// Collects all that a rebuild needs to know about the table besides its rows, so the overload that
// takes a structure does not read these schema texts itself.
TableStructure readTableStructure(Database &db, const QString &table)
{
    checkTableName(db, table);
    TableStructure s;
    s.create = createStatement(db, table, &s.table);
    s.dependents = dependentStatements(db, s.table);
    s.columns = db.columnNames(s.table);
    if (s.columns.isEmpty())
        throw engineError(GeneralSqlError, QStringLiteral("Table %1 has no columns").arg(table));
    return s;
}

RebuildReport rebuildTable(Database &db, const QString &table)
{
    return rebuildTable(db, readTableStructure(db, table));
}

// Rebuilds the table from its readable rows, all of which are held in memory at once. Rows the new
// table refuses are counted and left out, so the caller should look at the report even when
// nothing is thrown.
RebuildReport rebuildTable(Database &db, const TableStructure &structure)
{
    checkTableName(db, structure.table);
    requireFree(db, structure.table);
    requireNoTransaction(db, "Rebuilding");
    RebuildReport report;
    report.table = structure.table;
    const QString &create = structure.create;
    const QString &name = report.table;
    const QString fresh = name + QStringLiteral("_REBUILD");
    const QStringList &dependents = structure.dependents;
    const QStringList &columns = structure.columns;

    // A table of this name, such as CUST_REBUILD left by an interrupted run, is dropped, so the
    // suffix is reserved for this function.
    if (db.tableExists(fresh))
        execRaw(db, QStringLiteral("DROP TABLE ") + sql::quoteName(fresh));
    // With foreign keys enforced, DROP TABLE first deletes the rows, which could fail on or change
    // the tables that refer to them.
    execRaw(db, QStringLiteral("PRAGMA foreign_keys = OFF"));
    struct FkOn
    {
        Database &db;
        // Runs on each way out, exceptions included, after the transactions in the inner scopes
        // have ended. It calls sqlite3_exec directly because execRaw can throw, which a destructor
        // must not do.
        ~FkOn() { sqlite3_exec(db.handle(), "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr); }
    } fkOn{db};

    // 1. Every row that can be read: forward up to the first damaged page, then backward from
    //    the end down to it. Read before anything is written, so that no write meets the damage.
    QStringList quoted;
    for (const QString &c : columns)
        quoted << sql::quoteName(c);
    const QString cols = quoted.join(QStringLiteral(", "));
    auto note = [&](const EDBEngineError &e) {
        const QString line = e.message().section(QLatin1Char('\n'), 0, 0);
        if (!report.messages.contains(line))
            report.messages << line;
    };
    std::vector<QVariantList> rows;
    // The highest rowid read going forward, where the backward pass stops. If rows 1 to 40 were
    // read and 41 to 50 are damaged, the second pass takes 100 down to 51. Should it get past the
    // damage, it breaks at 40, so no row is taken twice. The minimum as a start lets it take
    // everything when the first pass got nothing.
    qint64 lastForward = std::numeric_limits<qint64>::min();
    auto read = [&](const QString &select, bool forward) {
        try {
            Statement st = db.prepare(select);
            while (st.step()) {
                const qint64 rowid = st.toInt64(0);
                if (!forward && rowid <= lastForward)
                    break;
                if (forward)
                    lastForward = rowid;
                QVariantList row;
                row.reserve(columns.size());
                // Column 0 is the rowid, so the table's own columns start at 1. The rowid only
                // steers the reading and is not inserted; a row keeps its number only where one of
                // the columns holds it.
                for (int c = 0; c < columns.size(); ++c)
                    row << st.value(c + 1);
                rows.push_back(std::move(row));
            }
            return true;
        } catch (const EDBEngineError &e) {
            report.readFailed = true;
            note(e);
            return false;
        }
    };
    if (!read(QStringLiteral("SELECT _rowid_, %1 FROM %2 ORDER BY _rowid_").arg(cols, sql::quoteName(name)), true))
        read(QStringLiteral("SELECT _rowid_, %1 FROM %2 ORDER BY _rowid_ DESC").arg(cols, sql::quoteName(name)), false);

    // 2. A new table of the same structure gets them.
    {
        Transaction tx(db);
        execRaw(db, renameCreateTable(create, fresh));
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        Statement insert = db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(sql::quoteName(fresh), cols,
                                               marks.join(QStringLiteral(", "))));
        for (const QVariantList &row : rows) {
            // Each row has its own try, so a row that breaks a constraint is counted and the rest
            // still go in. The indexes and triggers do not exist on the new table yet, so no
            // trigger fires for the copied rows.
            try {
                insert.bindValues(row).exec();
                ++report.rowsKept;
            } catch (const EDBEngineError &e) {
                ++report.rowsRefused;
                note(e);
            }
        }
        tx.commit();
    }

    // 3. The old table goes (its damaged pages with it), the new one takes its place.
    auto takePlace = [&] {
        execRaw(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                        .arg(sql::quoteName(fresh), sql::quoteName(name)));
        // Their texts name the original table, so they can run only after the rename, and their
        // own names are free only once the old table is gone.
        for (const QString &d : dependents)
            execRaw(db, d);
    };
    bool orphanPages = false;
    try {
        try {
            Transaction tx(db);
            execRaw(db, QStringLiteral("DROP TABLE ") + sql::quoteName(name));
            takePlace();
            tx.commit();
        } catch (const EDBEngineError &e) {
            // The low byte is SQLite's primary code: the extended 267 & 0xFF is 11,
            // SQLITE_CORRUPT. Other errors go on to the outer handler.
            if ((e.nativeError() & 0xFF) != SQLITE_CORRUPT)
                throw;
            // Pages too damaged to be freed: the table only leaves the schema, and compacting
            // the file below drops its pages.
            {
                Transaction tx(db);
                execRaw(db, QStringLiteral("PRAGMA writable_schema = ON"));
                Statement del = db.prepare(QStringLiteral(
                    "DELETE FROM sqlite_master WHERE lower(tbl_name) = lower(:N)"));
                del.bind(QStringLiteral("N"), name);
                del.exec();
                tx.commit();
            }
            // Until the schema is read again, the connection still knows the deleted table, and
            // the rename would collide with its name.
            execRaw(db, QStringLiteral("PRAGMA writable_schema = RESET")); // reloads the schema
            Transaction tx(db);
            takePlace();
            tx.commit();
            orphanPages = true;
        }
    } catch (...) {
        // An error in this cleanup is swallowed so that the throw below passes on the original
        // one.
        try {
            execRaw(db, QStringLiteral("DROP TABLE IF EXISTS ") + sql::quoteName(fresh));
        } catch (...) {
        }
        throw;
    }
    // VACUUM builds the file anew from what the schema lists, so pages that no table owns are left
    // out. It has to wait until the transactions above are over.
    if (orphanPages)
        execRaw(db, QStringLiteral("VACUUM"));
    return report;
}

// SQLite removes the table's indexes and triggers along with it.
void dropTable(Database &db, const QString &table)
{
    checkTableName(db, table);
    requireFree(db, table);
    execRaw(db, QStringLiteral("DROP TABLE ") + sql::quoteName(table));
}

} // namespace db
