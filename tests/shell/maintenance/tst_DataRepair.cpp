// The repair of the database: the copy taken first and the verification and rebuild of tables.
#include "MaintenanceData.h"
#include "shell/maintenance/DataRepairUnit.h"

#include <QCryptographicHash>
#include <QDirIterator>

#include <gtest/gtest.h>

using namespace maintdata;

namespace {

// Relative path -> SHA-1 of every file below `folder`.
QMap<QString, QByteArray> hashes(const QString &folder)
{
    QMap<QString, QByteArray> out;
    // Lists files and not folders, so an empty subfolder goes unnoticed. Paths relative to
    // `folder` are what make two trees comparable.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        out.insert(QDir(folder).relativeFilePath(path), QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
    }
    return out;
}

void rawOnFile(const QString &file, const QStringList &statements)
{
    sqlite3 *h = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &h), SQLITE_OK);
    for (const QString &sql : statements) {
        char *err = nullptr;
        EXPECT_EQ(sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &err), SQLITE_OK)
            << sql.toStdString() << ": " << (err ? err : "");
        sqlite3_free(err);
    }
    sqlite3_close(h);
}

// Makes the index of the sale bills by date disagree with the table: rows added while the
// schema claims the index is on another column get entries under the wrong keys.
void damageSaleDateIndex(db::Database &db)
{
    const QString file = db.filePath();
    const QString byDate = "CREATE INDEX QX_SELL_MASTER_TABLE_BY_DATE ON QX_SELL_MASTER_TABLE (BILL_DATE)";
    const QString byNote = "CREATE INDEX QX_SELL_MASTER_TABLE_BY_DATE ON QX_SELL_MASTER_TABLE (BILL_TEXT_NOTE)";
    const QString sqlOf = "SELECT sql FROM sqlite_master WHERE name = 'QX_SELL_MASTER_TABLE_BY_DATE'";
    // The exact text matters, because it is written back at the end; if the schema worded the
    // index differently, the last step would not restore it.
    ASSERT_EQ(db.value(sqlOf).toString(), byDate);
    db.close();
    auto setSql = [](const QString &sql) {
        return QStringLiteral("UPDATE sqlite_master SET sql = '%1' WHERE name = 'QX_SELL_MASTER_TABLE_BY_DATE'").arg(sql);
    };
    // From here the schema says the index is on BILL_TEXT_NOTE, while the entries already in it
    // are still dates.
    rawOnFile(file, {"PRAGMA writable_schema = ON", setSql(byNote)});
    db.open();
    // S06 enters the index under 'zzz' instead of '2006-01-01', and S07 below under 'yyy'. Once
    // the schema speaks of BILL_DATE again, both entries disagree with their rows.
    db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_DATE, BILL_TEXT_NOTE) "
            "VALUES ('S06', '2006-01-01', 'zzz')");
    db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_DATE, BILL_TEXT_NOTE) "
            "VALUES ('S07', '2007-01-01', 'yyy')");
    // Closing and opening again makes the engine read the altered schema; the same is done before
    // the insertions.
    db.close();
    rawOnFile(file, {"PRAGMA writable_schema = ON", setSql(byDate)});
    db.open();
}

// A fixed moment, so that the name of the copy can be foretold.
const QDateTime kNow(QDate(2010, 5, 6), QTime(14, 30, 5));

} // namespace

TEST(DataRepairName, CopyIsNamedByTheMinuteOfTheRepair)
{
    // 14:30:05 becomes 14.30: the seconds are dropped, so two repairs within one minute get the
    // same name. A slash at the end of the folder makes no difference.
    EXPECT_EQ(TDataRepair::BackupName("/mnt/bak", kNow), QStringLiteral("/mnt/bak/duzazor数据修复前2010-05-06 14.30备份文件"));
    EXPECT_EQ(TDataRepair::BackupName("/mnt/bak/", kNow), QStringLiteral("/mnt/bak/duzazor数据修复前2010-05-06 14.30备份文件"));
}

TEST_F(SchemaDbTest, RepairCopyHoldsEveryFileOfTheDatabaseFolder)
{
    fill(db, fixture);
    writeFile(QDir(fixture.databaseDir()).filePath("模板.rtm"), QByteArray(70000, 'r'));
    // The file inside is hashed under "sub/inner.txt", so the copy has to go down into subfolders
    // to match.
    QDir(fixture.databaseDir()).mkdir("sub");
    writeFile(QDir(fixture.databaseDir()).filePath("sub/inner.txt"), "inner");
    QDir(fixture.path()).mkdir("bak");
    const QString target = TDataRepair::BackupName(fixture.filePath("bak"), kNow);
    // A plain file already stands where the copy belongs; the copy must put a folder in its place.
    writeFile(target, "an old file of that name");
    QString copiedTo;
    ASSERT_TRUE(TDataRepair::CopyDatabaseFolder(fixture.databaseDir(), target, &copiedTo));
    EXPECT_EQ(copiedTo, target);
    EXPECT_TRUE(QFileInfo(target).isDir());
    const auto source = hashes(fixture.databaseDir());
    // Equal maps rule out missing, altered and surplus files alike. The next line makes sure that
    // the database file was among those compared.
    EXPECT_EQ(hashes(target), source);
    EXPECT_TRUE(source.contains(QFileInfo(db.filePath()).fileName()));
    // The copy opens as a database with the same rows.
    sqlite3 *h = nullptr;
    // Read-only mode keeps SQLite from creating an empty database if the file is not there.
    ASSERT_EQ(sqlite3_open_v2(db::Database::fileNameIn(target).toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, "SELECT COUNT(*) FROM QX_SELL_MASTER_TABLE", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // The four sale bills of fill: S03, S04, S05 and SEMPTY.
    EXPECT_EQ(sqlite3_column_int(st, 0), 4);
    sqlite3_finalize(st);
    sqlite3_close(h);
}

TEST_F(SchemaDbTest, RepairCopyFailsWithoutADatabaseFolder)
{
    EXPECT_FALSE(TDataRepair::CopyDatabaseFolder(fixture.filePath("none"), fixture.filePath("copy")));
    EXPECT_FALSE(TDataRepair::CopyDatabaseFolder(QString(), fixture.filePath("copy")));
    // A refused copy must not leave an empty target folder behind.
    EXPECT_FALSE(QFileInfo::exists(fixture.filePath("copy")));
}

TEST_F(SchemaDbTest, DamagedIndexIsReportedAndRebuilt)
{
    fill(db, fixture);
    damageSaleDateIndex(db);
    // Proves that the damage took hold; without it the test could pass on a sound database.
    ASSERT_NE(db.value("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    const auto before = snapshot(db);

    TDataRepair repair(db);
    int lastDone = -1, lastMax = -1, calls = 0;
    const auto results = repair.RepairTables([&](int done, int max) {
        lastDone = done;
        lastMax = max;
        ++calls;
    });
    const QStringList tables = db.tableNames();
    ASSERT_EQ(results.size(), tables.size());
    // The callback runs once per table and counts from zero: with 10 tables the last call reports
    // 9 of 9.
    EXPECT_EQ(calls, int(tables.size()));
    EXPECT_EQ(lastDone, int(tables.size()) - 1);
    EXPECT_EQ(lastMax, int(tables.size()) - 1);
    for (const auto &r : results) {
        EXPECT_TRUE(r.rebuilt) << r.table.toStdString();
        EXPECT_EQ(r.rowsLost, 0) << r.table.toStdString();
        // Compares two truths: the problem list must be empty for all tables but the damaged one,
        // and must not be empty there.
        EXPECT_EQ(r.problems.isEmpty(), r.table != "QX_SELL_MASTER_TABLE") << r.table.toStdString();
    }
    // Damage that the rebuild removes is reported in the table's problems and gives no error line.
    EXPECT_TRUE(repair.ErrorLines().isEmpty());
    EXPECT_EQ(db.value("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    EXPECT_EQ(snapshot(db), before);
    // The index is there again and finds the rows by date.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_SELL_MASTER_TABLE INDEXED BY QX_SELL_MASTER_TABLE_BY_DATE "
                       "WHERE BILL_DATE >= '2006-01-01'").toInt(), 2);
}

TEST_F(SchemaDbTest, TableThatCannotBeRebuiltIsListedAndTheOthersAreStillRebuilt)
{
    fill(db, fixture);
    db.holdTable("QX_CLIENT_TABLE"); // a data set still has it open
    TDataRepair repair(db);
    const auto results = repair.RepairTables();
    db.releaseTable("QX_CLIENT_TABLE");
    int rebuilt = 0;
    for (const auto &r : results)
        rebuilt += r.rebuilt ? 1 : 0;
    // Exactly one table fails, so the held table did not stop the run for those after it.
    EXPECT_EQ(rebuilt, int(results.size()) - 1);
    EXPECT_EQ(repair.ErrorLines(), QStringList({QStringLiteral("QX_CLIENT_TABLE 数据文件修复失败！"), QString(51, '-')}));
}

// A table whose structure cannot be read (a virtual table of a module this program does not
// have) is named as such and left as it is; a table that is read but cannot be rebuilt (held
// by a data set) has the plain failure line; every other table is still rebuilt.
TEST_F(SchemaDbTest, UnreadableStructureAndFailedRebuildHaveTheirOwnLines)
{
    fill(db, fixture);
    const QString file = db.filePath();
    db.close();
    // The schema row is written by hand because SQLite would refuse to create a virtual table of
    // an unknown module. Its root page is 0, as a virtual table has no pages of its own.
    rawOnFile(file, {"PRAGMA writable_schema = ON",
                     "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES "
                     "('table', 'QX_BROKEN_TABLE', 'QX_BROKEN_TABLE', 0, "
                     "'CREATE VIRTUAL TABLE QX_BROKEN_TABLE USING no_such_module(A)')"});
    db.open();
    ASSERT_TRUE(db.tableNames().contains("QX_BROKEN_TABLE"));
    // The keys of one sound table stand in for a snapshot, which would have to select from the
    // unreadable table as well.
    const QStringList sales = keys(db, "QX_SELL_MASTER_TABLE", "BILL_RECORD_ID");

    db.holdTable("QX_CLIENT_TABLE");
    TDataRepair repair(db);
    const auto results = repair.RepairTables();
    db.releaseTable("QX_CLIENT_TABLE");

    for (const auto &r : results)
        EXPECT_EQ(r.rebuilt, r.table != "QX_BROKEN_TABLE" && r.table != "QX_CLIENT_TABLE") << r.table.toStdString();
    EXPECT_EQ(repair.ErrorLines(), QStringList({QStringLiteral("QX_BROKEN_TABLE 数据文件数据结构错误，不能修复！"),
                                                QString(51, '-'),
                                                QStringLiteral("QX_CLIENT_TABLE 数据文件修复失败！"),
                                                QString(51, '-')}));
    EXPECT_EQ(db.value("SELECT sql FROM sqlite_master WHERE name = 'QX_BROKEN_TABLE'").toString(),
              QStringLiteral("CREATE VIRTUAL TABLE QX_BROKEN_TABLE USING no_such_module(A)"));
    // No half-made working table may stay behind under the _REBUILD name.
    EXPECT_FALSE(db.tableExists("QX_BROKEN_TABLE_REBUILD"));
    EXPECT_EQ(keys(db, "QX_SELL_MASTER_TABLE", "BILL_RECORD_ID"), sales);
}
