/*
 * Sets up the program's database from a folder of SQL files and checks that the tables those files
 * name exist. runInstallation makes sure of the alias and its folder, opens the database and calls
 * installSchema, which runs the files on a database without tables and then compares the tables in
 * either case. The expected tables are found by searching the text of the same files, so there is
 * no separate list to keep in step.
 */
#include "platform/db/Install.h"

#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace db {
namespace {

QStringList schemaFiles(const QString &schemaDir)
{
    QDir dir(schemaDir);
    // The sort by name fixes the order in which the files run. It compares text, not numbers:
    // 10.sql comes before 2.sql.
    QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (QString &f : files)
        f = dir.filePath(f);
    return files;
}

QString readText(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw engineError(GeneralSqlError, QStringLiteral("Cannot read %1").arg(file));
    return QString::fromUtf8(f.readAll());
}

} // namespace

QStringList schemaTables(const QString &schemaDir)
{
    static const QRegularExpression create(
        QStringLiteral("\\bCREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?[\"`\\[]?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression comment(QStringLiteral("--[^\\n]*"));
    QStringList tables;
    for (const QString &file : schemaFiles(schemaDir)) {
        QString text = readText(file);
        // Line comments go first, so that a CREATE TABLE that is commented out is not expected in
        // the database.
        text.remove(comment);
        auto it = create.globalMatch(text);
        while (it.hasNext())
            tables << it.next().captured(1);
    }
    return tables;
}

QStringList missingTables(Database &db, const QString &schemaDir)
{
    QStringList missing;
    for (const QString &t : schemaTables(schemaDir)) {
        if (!db.tableExists(t))
            missing << t;
    }
    return missing;
}

InstallReport installSchema(Database &db, const QString &schemaDir)
{
    InstallReport report;
    // One existing table is enough to skip the files; tables that are absent are then reported
    // below, not created.
    if (db.tableNames().isEmpty()) {
        const QStringList files = schemaFiles(schemaDir);
        // No file at all means a wrong folder, not an empty schema: an empty database would be
        // reported as installed.
        if (files.isEmpty())
            throw engineError(GeneralSqlError,
                              QStringLiteral("No schema files in %1").arg(QDir(schemaDir).absolutePath()));
        // An error in one file leaves this block by exception and rolls back the earlier files
        // too. The database stays without tables, so the next run starts from the first file
        // again.
        Transaction tx(db);
        for (const QString &file : files) {
            db.execScript(readText(file));
            report.files << file;
        }
        tx.commit();
        report.installed = true;
    }
    report.missingTables = missingTables(db, schemaDir);
    return report;
}

int runInstallation(const QString &dataFolder, const QString &schemaDir, QTextStream &out)
{
    try {
        // An alias that exists already is kept, and dataFolder then has no effect: the folder is
        // read back from the alias below.
        if (!aliasExists(kAliasName)) {
            const QString dir = QDir(dataFolder).absoluteFilePath(QStringLiteral("db"));
            if (!writeAlias(kAliasName, dir)) {
                out << "Cannot write the alias file " << aliasFilePath() << "\n";
                return 2;
            }
            out << "Alias " << kAliasName << " -> " << dir << " written to " << aliasFilePath()
                << "\n";
        }
        const QString dir = aliasPath(kAliasName);
        if (!QDir().mkpath(dir)) {
            out << "Cannot make the database folder " << dir << "\n";
            return 2;
        }
        Database &db = Database::instance();
        db.open(kAliasName);
        const InstallReport report = installSchema(db, schemaDir);
        if (report.installed)
            out << "Tables installed in " << db.filePath() << " from " << report.files.size()
                << " schema files\n";
        // The report holds its own copies of the names, so it can still be read after the database
        // is closed.
        db.close();
        if (!report.missingTables.isEmpty()) {
            out << "The database lacks these tables: " << report.missingTables.join(", ")
                << "\n";
            return 1;
        }
        return 0;
    } catch (const EDBEngineError &e) {
        // Result 2 means that a step failed, while 1 means that the steps ran but tables are
        // absent.
        out << e.className() << ": " << e.message() << "\n";
        Database::instance().close();
        return 2;
    }
}

} // namespace db
