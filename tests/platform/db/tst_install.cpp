// The installation: alias file, tables from the schema files, and later runs that change nothing.
#include "platform/db/Database.h"
#include "platform/db/Install.h"
#include "support/DbFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// Runs the installation against fresh temporary folders and checks what it leaves on disk and in
// the database. runInstallation gets a data folder, a schema folder and a stream for its log, and
// returns 0 on success; installSchema works on a database that is already open. An alias that
// exists wins over the data folder passed in, and a database that already has tables is left as it
// is. The path below is fixed at compile time by the test build.
const QString kSchema = QStringLiteral(DUZAZOR_TEST_DATA_DIR "/db/schema");

} // namespace

TEST(DbInstall, SchemaTablesInFileOrder)
{
    EXPECT_EQ(db::schemaTables(kSchema), (QStringList{QStringLiteral("FIRST_TABLE"), QStringLiteral("SECOND_TABLE")}));
}

TEST(DbInstall, FirstRunWritesTheAliasAndInstallsTheTables)
{
    TempDataDir dir;
    QFile::remove(dir.aliasFile());
    const QString data = dir.filePath(QStringLiteral("data"));
    QString log;
    QTextStream out(&log);
    ASSERT_EQ(db::runInstallation(data, kSchema, out), 0) << log.toStdString();
    EXPECT_EQ(db::aliasPath(db::kAliasName), data + QStringLiteral("/db"));
    EXPECT_TRUE(QFileInfo::exists(db::Database::fileNameIn(data + QStringLiteral("/db"))));

    db::Database &db = db::Database::instance();
    db.open();
    EXPECT_EQ(db.tableNames(), (QStringList{QStringLiteral("FIRST_TABLE"), QStringLiteral("SECOND_TABLE")}));
    EXPECT_EQ(db.value(QStringLiteral("SELECT FIRST_NAME FROM FIRST_TABLE")).toString(), QStringLiteral("公司"));
    // The references of the schema are enforced.
    EXPECT_THROW(db.exec(QStringLiteral("DELETE FROM FIRST_TABLE")), EDBEngineError);
    // The extra row marks the database: together with the one the schema files insert, the later
    // run must still find 2.
    db.exec(QStringLiteral("INSERT INTO FIRST_TABLE VALUES ('G002', 'x')"));
    db.close();

    // A later run changes nothing: the alias and the rows stay.
    ASSERT_EQ(db::runInstallation(dir.filePath(QStringLiteral("elsewhere")), kSchema, out), 0) << log.toStdString();
    EXPECT_EQ(db::aliasPath(db::kAliasName), data + QStringLiteral("/db"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("elsewhere"))));
    db.open();
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM FIRST_TABLE")).toInt(), 2);
    db.close();
}

TEST(DbInstall, ExistingAliasIsKept)
{
    TempDataDir dir;
    QString log;
    QTextStream out(&log);
    // The alias of dir already points to its database folder, so the database is created there and
    // the folder passed here is not used.
    ASSERT_EQ(db::runInstallation(dir.filePath(QStringLiteral("other")), kSchema, out), 0);
    EXPECT_EQ(db::aliasPath(db::kAliasName), dir.databaseDir());
    EXPECT_TRUE(QFileInfo::exists(db::Database::fileNameIn(dir.databaseDir())));
}

TEST_F(DbTest, InstallReportsTheTablesTheDatabaseLacks)
{
    db.exec(QStringLiteral("CREATE TABLE FIRST_TABLE (FIRST_ID VARCHAR(10) PRIMARY KEY)"));
    const db::InstallReport r = db::installSchema(db, kSchema);
    EXPECT_FALSE(r.installed); // not a new database: left alone
    EXPECT_EQ(r.missingTables, QStringList{QStringLiteral("SECOND_TABLE")});
    EXPECT_EQ(db::missingTables(db, kSchema), QStringList{QStringLiteral("SECOND_TABLE")});
}

TEST(DbInstall, FailingSchemaLeavesTheDatabaseEmpty)
{
    TempDataDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    QDir().mkpath(schema);
    // The numbers in the file names put this good file before the bad one, so FIRST_TABLE already
    // exists when the installation fails. BAD_TABLE is created before the failing insert as well,
    // and both have to be gone afterwards.
    QFile::copy(kSchema + QStringLiteral("/01_first.sql"), schema + QStringLiteral("/01_first.sql"));
    QFile bad(schema + QStringLiteral("/02_bad.sql"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("CREATE TABLE BAD_TABLE (X INTEGER);\nINSERT INTO NO_SUCH_TABLE VALUES (1);\n");
    bad.close();
    db::Database &db = db::Database::instance();
    db.open();
    try {
        db::installSchema(db, schema);
        // ADD_FAILURE() records the failure and goes on, so the checks and the close() after the
        // block still run.
        ADD_FAILURE() << "no error";
    } catch (const EDBEngineError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("INSERT INTO NO_SUCH_TABLE VALUES (1);"))
                    || e.message().contains(QStringLiteral("INSERT INTO NO_SUCH_TABLE VALUES (1)")))
            << e.message().toStdString();
    }
    EXPECT_TRUE(db.tableNames().isEmpty());
    db.close();
}

// A schema folder without schema files (moved or mistyped) is a failed installation, never an
// empty database reported as installed.
TEST(DbInstall, SchemaFolderWithoutFilesFails)
{
    TempDataDir dir;
    QFile::remove(dir.aliasFile());
    const QString empty = dir.filePath(QStringLiteral("empty"));
    QDir().mkpath(empty);
    for (const QString &schema : {empty, dir.filePath(QStringLiteral("no_such_folder"))}) {
        QString log;
        QTextStream out(&log);
        EXPECT_NE(db::runInstallation(dir.filePath(QStringLiteral("data")), schema, out), 0);
        out.flush();
        EXPECT_TRUE(log.contains(schema)) << log.toStdString();
        db::Database &db = db::Database::instance();
        // The alias file was removed at the start, so open() can succeed here only because the
        // failed run had already written the alias. The second round therefore starts with an
        // alias in place.
        db.open();
        EXPECT_TRUE(db.tableNames().isEmpty());
        db.close();
    }
}
