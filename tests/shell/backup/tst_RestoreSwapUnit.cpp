// The restore's folder swap cut short at each of its points by a killed process, and the next
// start's repair: the database opens with either the old or the restored data, nothing lost.
#include "ArchiveBytes.h"
#include "platform/db/Alias.h"
#include "platform/db/TableUtil.h"
#include "shell/backup/BackupRestoreUnit.h"
#include "shell/backup/RestoreSwapUnit.h"
#include "support/DbFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <csignal>

using namespace archivebytes;

namespace {

const char *const kChildStep = "DUZAZOR_RESTORE_CHILD";
const char *const kChildArchive = "DUZAZOR_RESTORE_ARCHIVE";

struct NamedStep
{
    const char *name;
    TRestoreStep step;
};
const NamedStep kSteps[] = {
    {"unpacked", TRestoreStep::Unpacked},
    {"synced", TRestoreStep::Synced},
    {"marked", TRestoreStep::Marked},
    {"live-moved-aside", TRestoreStep::LiveMovedAside},
    {"restored-moved-in", TRestoreStep::RestoredMovedIn},
    {"entry-moved", TRestoreStep::EntryMoved},
    {"old-removed", TRestoreStep::OldRemoved},
};

// A database folder of 200 items whose archive is taken; afterwards 150 items go, a file of
// the archive changes, and a note and a folder of older archives come that it does not hold.
class RestoreWorld
{
public:
    RestoreWorld()
    {
        db.exec("CREATE TABLE QX_ITEM_TABLE (ITEM_ID INTEGER PRIMARY KEY, ITEM_NAME VARCHAR(20) COLLATE GBK)");
        db.exec("CREATE INDEX QX_ITEM_NAME ON QX_ITEM_TABLE (ITEM_NAME)");
        db::Transaction t;
        for (int i = 0; i < 200; ++i)
            db.execValues("INSERT INTO QX_ITEM_TABLE (ITEM_NAME) VALUES (?)", {QStringLiteral("产品%1").arg(i)});
        t.commit();
        writeFile(folder() + "/1001", "template stream");
        const QString snapshot = fixture.filePath("snap");
        QDir().mkpath(snapshot);
        QDir().mkpath(fixture.filePath("bak"));
        EXPECT_TRUE(SnapshotDatabaseFolder(folder(), snapshot));
        TQXBackupFile backup;
        EXPECT_TRUE(backup.Backup(snapshot, archive(), true));
        QDir(snapshot).removeRecursively();

        db.exec("DELETE FROM QX_ITEM_TABLE WHERE ITEM_ID > 50");
        writeFile(folder() + "/1001", "changed after the backup");
        writeFile(folder() + "/note.txt", "made after the backup");
        QDir().mkpath(folder() + "/kept/older");
        writeFile(folder() + "/kept/older/earlier.arc", "an earlier archive");
        db.close();
    }

    QString folder() const { return fixture.databaseDir(); }
    QString archive() const { return fixture.filePath("bak/good.arc"); }
    QStringList beside() const
    {
        return QDir(fixture.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // Opens the database as the program does and checks that it holds one side whole and
    // that nothing the archive does not hold was lost.
    void expectWhole(bool restored)
    {
        ASSERT_NO_THROW(db.open(db::kAliasName));
        EXPECT_EQ(db.value("PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_ITEM_TABLE").toInt(), restored ? 200 : 50);
        EXPECT_EQ(readFile(folder() + "/1001"), restored ? "template stream" : "changed after the backup");
        EXPECT_EQ(readFile(folder() + "/note.txt"), "made after the backup");
        EXPECT_EQ(readFile(folder() + "/kept/older/earlier.arc"), "an earlier archive");
        EXPECT_EQ(beside(), (QStringList{"alias.ini", "bak", "db"})); // no .old, .restore, .swap
        db.close();
    }

    DbFixture fixture;
    db::Database &db = fixture.db();
};

} // namespace

// Run only as the child of KilledAtEachPointOfTheSwap: restores the parent's archive into the
// database folder of the alias and kills itself at the point named.
TEST(RestoreChild, RestoresAndIsKilled)
{
    const QByteArray point = qgetenv(kChildStep);
    if (point.isEmpty())
        GTEST_SKIP() << "runs only as a child process";
    TQXBackupFile component;
    if (point == "unpacking")
        component.OnProgress = [](TQXBackupFile &, const QString &name, TPercentage, bool &) {
            if (!name.isEmpty())
                std::raise(SIGKILL);
        };
    QString error;
    const bool ok = RestoreIntoNewFolder(component, QString::fromLocal8Bit(qgetenv(kChildArchive)),
                                         db::aliasPath(db::kAliasName), &error, [&](TRestoreStep s) {
                                             for (const NamedStep &n : kSteps)
                                                 if (n.step == s && point == n.name)
                                                     std::raise(SIGKILL);
                                         });
    EXPECT_TRUE(ok) << error.toStdString();
}

TEST(RestoreSwap, KilledAtEachPointOfTheSwap)
{
    struct Case
    {
        const char *point;
        bool restored;   // the restore stands after the next start
        bool liveBefore; // the database folder is there before the next start
    } cases[] = {
        {"unpacking", false, true},
        {"unpacked", false, true},
        {"synced", false, true},
        {"marked", true, true},
        {"live-moved-aside", true, false},
        {"restored-moved-in", true, true},
        {"entry-moved", true, true},
        {"old-removed", true, true},
        {"never", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.point);
        RestoreWorld world;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildStep, c.point);
        env.insert(kChildArchive, world.archive());
        env.insert("DUZAZOR_ALIAS_FILE", world.fixture.aliasFile());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=RestoreChild.RestoresAndIsKilled"});
        ASSERT_TRUE(child.waitForFinished(60000));
        const bool killed = QByteArray(c.point) != "never";
        EXPECT_EQ(child.exitStatus(), killed ? QProcess::CrashExit : QProcess::NormalExit)
            << child.readAllStandardOutput().toStdString();
        if (!killed) {
            EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
        }
        EXPECT_EQ(QFileInfo(world.folder()).isDir(), c.liveBefore);

        // The next start.
        QString error;
        EXPECT_TRUE(RecoverInterruptedRestore(world.folder(), &error)) << error.toStdString();
        world.expectWhole(c.restored);
    }
}

TEST(RestoreSwap, RepairKeepsTheOldSideWhenTheRestoredOneDoesNotCheck)
{
    RestoreWorld world;
    const TRestoreSwapNames names(world.folder());
    // Cut short after the old folder moved aside, with a restored database that is damaged.
    ASSERT_TRUE(QDir().rename(names.Live, names.Old));
    QDir().mkpath(names.Stage);
    writeFile(db::Database::fileNameIn(names.Stage), QByteArray(4096, 'j'));
    writeFile(names.Mark, "");
    QString error;
    EXPECT_TRUE(RecoverInterruptedRestore(world.folder(), &error)) << error.toStdString();
    world.expectWhole(false);
}

TEST(RestoreSwap, RepairLeavesUnclearFoldersAsTheyAre)
{
    RestoreWorld world;
    const TRestoreSwapNames names(world.folder());
    // A restored folder and an old one beside a database folder: none is thrown away.
    ASSERT_TRUE(QDir().mkpath(names.Old + "/x"));
    QDir().mkpath(names.Stage);
    ASSERT_TRUE(SnapshotDatabaseFolder(world.folder(), names.Stage)); // a whole database
    writeFile(names.Mark, "");
    QString error;
    EXPECT_FALSE(RecoverInterruptedRestore(world.folder(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(names.Old + "/x").isDir());
    EXPECT_TRUE(QFileInfo(names.Stage).isDir());
    EXPECT_TRUE(QFileInfo(world.folder() + "/note.txt").isFile());
}

TEST(RestoreSwap, FoldersAnotherProcessWorksOnAreLeftAlone)
{
    RestoreWorld world;
    const TRestoreSwapNames names(world.folder());
    // Cut short with the live folder moved aside, while a copy of the program still works.
    QDir().mkpath(names.Stage);
    ASSERT_TRUE(SnapshotDatabaseFolder(world.folder(), names.Stage));
    ASSERT_TRUE(QDir().rename(names.Live, names.Old));
    writeFile(names.Mark, "");
    QString error;
    {
        const TRestoreLock working(names);
        ASSERT_TRUE(working.Locked());
        EXPECT_FALSE(RecoverInterruptedRestore(world.folder(), &error));
        EXPECT_TRUE(error.contains("another process")) << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(names.Live));
        EXPECT_TRUE(QFileInfo(names.Stage).isDir());
        EXPECT_TRUE(QFileInfo(names.Old).isDir());
    }
    EXPECT_TRUE(RecoverInterruptedRestore(world.folder(), &error)) << error.toStdString();
    world.expectWhole(false); // the snapshot was of the old data
    {
        const TRestoreLock working(names);
        TQXBackupFile component;
        EXPECT_FALSE(RestoreIntoNewFolder(component, world.archive(), world.folder(), &error));
        EXPECT_TRUE(error.contains("another process")) << error.toStdString();
    }
    TQXBackupFile component;
    EXPECT_TRUE(RestoreIntoNewFolder(component, world.archive(), world.folder(), &error))
        << error.toStdString();
    world.expectWhole(true);
}

TEST(RestoreSwap, RealFolderFollowsALinkEvenToAMissingFolder)
{
    TempDataDir dir;
    const QString real = dir.filePath("real");
    const QString link = dir.filePath("link");
    ASSERT_TRUE(QFile::link(real, link)); // dangling while `real` is moved aside
    const QString canonicalParent = QFileInfo(dir.path()).canonicalFilePath();
    EXPECT_EQ(RealDatabaseFolder(link), canonicalParent + "/real");
    EXPECT_EQ(RealDatabaseFolder(link + "/"), canonicalParent + "/real");
    EXPECT_EQ(TRestoreSwapNames(link).Old, canonicalParent + "/real.old");
    EXPECT_EQ(RealDatabaseFolder(QString()), QString());
}
