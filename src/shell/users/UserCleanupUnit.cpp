/*
 * Removes rows that belong to users: one method takes a single user's rights and layout rows in
 * one transaction, the other sweeps out layout rows whose user no longer exists.
 */
#include "shell/users/UserCleanupUnit.h"

#include "Fun/LayoutTablesUnit.h"
#include "Fun/QXFun.h"
#include "platform/db/Alias.h"
#include "platform/db/Database.h"

void DeleteUserRightsAndLayouts(const QString &userId)
{
    db::Database &db = db::Database::instance();
    db::Transaction transaction(db);
    db.execValues(QStringLiteral("DELETE FROM SYS_RIGHT_TABLE WHERE USE_ID = ?"), {userId});
    for (const QString &table : layoutTables()) {
        if (!db.tableExists(table))
            continue;
        // A table name cannot be a bound parameter, so it enters the text through SqlName::table
        // while the id stays bound.
        db.execValues(FormatSql("DELETE FROM %s WHERE USE_ID = ?", {SqlName::table(table)}),
                      {userId});
    }
    transaction.commit();
}

void CleanOrphanLayoutRows()
{
    for (const QString &table : layoutTables()) {
        // The try is inside the loop, so a failing table does not stop the ones after it.
        try {
            (void)ExecSqlFmt(db::kDatabaseName,
                             "DELETE FROM %s WHERE NOT (USE_ID IN (SELECT USE_ID FROM "
                             "SYS_USER_TABLE))",
                             {SqlName::table(table)});
        } catch (const std::exception &) {
            // A table the database lacks is left alone.
        }
    }
}
