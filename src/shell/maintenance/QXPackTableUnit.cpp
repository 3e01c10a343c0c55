/*
 * Packs one table or the whole list: PackAllTables holds each table exclusively and passes it to
 * PackTable, which checks connection, existence and hold before packing. An exception ends the
 * run, leaving the later tables unpacked.
 */
#include "shell/maintenance/QXPackTableUnit.h"

#include "platform/db/Database.h"
#include "platform/db/TableUtil.h"
#include "platform/base/Exceptions.h"

db::Database &TQXPackTable::database() const
{
    return DataBase ? *DataBase : db::Database::instance();
}

void TQXPackTable::PackTable(const QString &table)
{
    db::Database &db = database();
    if (!db.isOpen() || !db.tableExists(table))
        throw EDatabaseError(QStringLiteral("维护数据库时表必须被打开"));
    if (!db.isExclusive(table))
        throw EDatabaseError(QStringLiteral("表必须以独占方式打开"));
    db::packTable(db, table);
}

void TQXPackTable::PackAllTables()
{
    db::Database &db = database();
    if (!db.isOpen())
        throw EDatabaseError(QStringLiteral("维护数据库时表必须被打开"));
    for (const QString &table : db.tableNames()) {
        // Compared in upper case, so sys_back_table.db is skipped too.
        const QString upper = table.toUpper();
        if (upper == QLatin1String(kSkippedTable)
            || upper == QLatin1String(kSkippedTable) + QLatin1String(".DB"))
            continue;
        // Must precede PackTable, which throws without an exclusive hold; the object lives for one
        // loop pass.
        db::ExclusiveTable exclusive(table, db);
        PackTable(table);
    }
}
