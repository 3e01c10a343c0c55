#pragma once
#include <QString>
#include <QStringList>

// What goes with a user when the user is deleted: the rights rows at once, and the rows of the
// per-user layout tables when the users window is next closed.

// Deletes every SYS_RIGHT_TABLE row of `userId` (inside the caller's transaction: the user
// row's delete). Raises the engine's error when the statement fails.
void DeleteUserRights(const QString &userId);

// The per-user layout tables the users window cleans when it closes, in the order it cleans
// them. The other layout tables are left alone.
const QStringList &UserWindowLayoutTables();

// Deletes, table by table in that order, the layout rows whose USE_ID names no row of
// SYS_USER_TABLE. A table that cannot be cleaned is passed over without a message.
void CleanOrphanLayoutRows();
