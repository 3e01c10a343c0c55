#pragma once
#include <QString>
#include <QStringList>

class QTextStream;

namespace db {

class Database;

// Tables the schema files create, in file order.
QStringList schemaTables(const QString &schemaDir);
// Tables of the schema files that the database lacks.
QStringList missingTables(Database &db, const QString &schemaDir);

struct InstallReport
{
    bool installed = false;      // the schema files were run (the database was new)
    QStringList files;           // the files run, in order
    QStringList missingTables;   // tables the database still lacks
};

// On a database without tables runs every schema/*.sql in file-name order in one transaction;
// a database that has tables is left alone. Reports the tables the database lacks afterwards.
// A new database and a schema folder without schema files raise EDBEngineError.
InstallReport installSchema(Database &db, const QString &schemaDir);

// The installation: the alias file gets the alias "ViroZoro" naming <dataFolder>/db when it
// lacks it, the folder is made, and a new database gets its tables. Later runs change
// nothing. Writes what it did to `out`; returns 0 when every table is there.
int runInstallation(const QString &dataFolder, const QString &schemaDir, QTextStream &out);

} // namespace db
