#pragma once
#include <QString>

namespace db {
class Database;
}

// Packs the tables of the database: gives the space of deleted rows back to the file. Each
// table is opened exclusively first, so a table that a data set holds makes the run fail at
// that table. Failures raise the engine's error (or EDatabaseError) and show no message; the
// callers turn them into their own.
class TQXPackTable
{
public:
    // The database whose tables are packed; null: the one connection of the process.
    db::Database *DataBase = nullptr;

    // Every table but SYS_BACK_TABLE, in the order of the database's table list.
    void PackAllTables();
    // One table, which the caller holds exclusively; it stays so.
    void PackTable(const QString &table);

    static constexpr const char *kSkippedTable = "SYS_BACK_TABLE";

private:
    db::Database &database() const;
};
