#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Database;
}

// The repair of the database, without windows: a copy of the database folder first, then every
// table verified and rebuilt from what can be read of it.
class TDataRepair
{
public:
    explicit TDataRepair(db::Database &db);

    // The copy's folder: `chosenFolder` + "duzazor数据修复前" + "yyyy-MM-dd hh.mm" + "备份文件".
    static QString BackupName(const QString &chosenFolder, const QDateTime &now);

    // Copies the database folder to `target` (an existing file of that name is deleted first)
    // and checks that the copy holds every file of the folder with its size. The folder where
    // the copy went is in `copiedTo`. False when `databaseFolder` is no folder or the copy
    // failed or is incomplete.
    static bool CopyDatabaseFolder(const QString &databaseFolder, const QString &target,
                                   QString *copiedTo = nullptr);

    struct TableResult
    {
        QString table;
        QStringList problems; // what verification found before the rebuild
        bool rebuilt = false;
        int rowsLost = 0;     // rows read but refused, or lost with damaged pages (-1: unknown)
    };

    // The tables to repair, in name order; an engine error passes on (nothing is touched yet).
    QStringList TableNames();

    // Verifies and rebuilds every table in name order. `progress` gets the index of each table
    // done and the last index. The lines for the error text window are in ErrorLines().
    QList<TableResult> RepairTables(const std::function<void(int, int)> &progress = {});
    QList<TableResult> RepairTables(const QStringList &tables,
                                    const std::function<void(int, int)> &progress = {});

    // Two lines per table whose structure could not be read, that could not be rebuilt or that
    // lost rows: the message and 51 hyphens.
    QStringList ErrorLines() const { return m_errorLines; }

    static const QString kSeparator;

private:
    db::Database &m_db;
    QStringList m_errorLines;
};
