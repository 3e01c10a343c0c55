#pragma once
#include <QString>
#include <QStringList>

// The engine's table utilities over the one database: copying a table's structure, packing,
// verifying, rebuilding and dropping. Table names are checked first: a plain name (letters,
// digits, underscores) of a table the database has. A table that data sets hold (see
// Database::holdTable) is refused with TableBusy.
namespace db {

class Database;

// Raises an engine error unless `table` is a plain name of an existing table.
void checkTableName(Database &db, const QString &table);

// Creates `target`, empty, with the columns, keys, checks, collations, references and indexes
// of `source` (index names get `target` in place of `source`, or `target` in front).
void copyTableStructure(Database &db, const QString &source, const QString &target);

// Gives the space of deleted rows back to the file (the whole file is compacted once; later
// calls find nothing to do). Not inside a transaction.
void packTable(Database &db, const QString &table);
void packDatabase(Database &db);

struct VerifyReport
{
    QString table;
    bool ok = false;
    QStringList problems; // one readable line per problem found
    QString text() const; // "TABLE: ok" or the table's name and one problem per line
};

// Integrity of the table and its indexes, and its references to other tables.
VerifyReport verifyTable(Database &db, const QString &table);

// The database file as a whole, for backup and restore.
// Copies the database file `source` into the new file `target` as it is at one moment
// (SQLite's online backup: every page in one step under one read lock, waiting up to a minute
// while another connection writes). When the one connection has `source` open the copy is
// read through it, else through a read-only connection of its own with the connection's busy
// timeout. The copy is not synced. False with a reason when it could not be made.
bool copyDatabaseFile(const QString &source, const QString &target, QString *error = nullptr);
// Integrity check of the database file `path` on a read-only connection of its own: true when
// it is whole, else false with the problems found (or why it could not be read).
bool checkDatabaseFile(const QString &path, QString *error = nullptr);
// Whether `fileName` is one of the journal files SQLite keeps beside `databaseFileName`.
bool isJournalOf(const QString &fileName, const QString &databaseFileName);

struct RebuildReport
{
    QString table;
    int rowsKept = 0;      // rows read and written back
    int rowsRefused = 0;   // rows read but refused by the table's keys or checks
    bool readFailed = false; // some rows could not be read (lost with their damaged pages)
    QStringList messages;
    QString text() const;
};

// What a rebuild needs of a table: its name as stored, its statement, its own indexes and
// triggers, and its columns.
struct TableStructure
{
    QString table;
    QString create;
    QStringList dependents;
    QStringList columns;
};

// Reads the table's structure; raises an engine error when it cannot be read.
TableStructure readTableStructure(Database &db, const QString &table);

// Recreates the table from what can be read of it: a new table of the same structure gets
// every readable row, the old one goes, the new one takes its name and its indexes. Not inside
// a transaction. The first form reads the structure itself.
RebuildReport rebuildTable(Database &db, const QString &table);
RebuildReport rebuildTable(Database &db, const TableStructure &structure);

void dropTable(Database &db, const QString &table);

} // namespace db
