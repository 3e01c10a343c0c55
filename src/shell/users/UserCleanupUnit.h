#pragma once
#include <QString>

// What goes with a user when the user is deleted: the rights rows and the rows of every
// per-user grid layout table.

// Deletes every SYS_RIGHT_TABLE row and every layout row of `userId` in one transaction (a
// savepoint inside the caller's). Layout tables the database does not have are passed over.
// Raises the engine's error when a statement fails; then nothing of it stays written.
void DeleteUserRightsAndLayouts(const QString &userId);

// Deletes, table by table, the layout rows whose USE_ID names no row of SYS_USER_TABLE. A table
// that cannot be cleaned is passed over without a message.
void CleanOrphanLayoutRows();
