// The backup and restore procedures and table packing, on a real database folder.
#include "ArchiveBytes.h"
#include "Fun/QXFileUnit.h"
#include "platform/db/TableUtil.h"
#include "shell/backup/BackupRestoreUnit.h"
#include "platform/os/Registry.h"
#include "support/DbFixture.h"
#include "support/FileSizeLimit.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QDialog>
#include <QFileDialog>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

#include <atomic>
#include <optional>
#include <thread>

using namespace archivebytes;

namespace {

// Both the backup under test and archivePath() take the time from here, so a test can work out the
// archive's name in advance. It also means that repeated backups within one test get the same
// name.
const QDateTime kNow(QDate(2010, 5, 6), QTime(14, 30, 5));

// The main window's side of the procedures, scripted by the test.
class FakeServices : public TBackupServices
{
public:
    QStringList log;      // every call that shows something or asks, in order
    QStringList prompts;
    QList<bool> answers;  // for AskYesNo, in order; none left: No
    QString storedFolder; // what GetBackupFolder returns
    bool noAutoBackup = false;
    bool windowsOpen = false;
    bool copyFails = false;
    QString archiveToRestore;
    // True between ProgressStart and ProgressStop. AskYesNo reads it to note in the log whether a
    // question came while the progress was still up.
    bool progressShowing = false;
    int closeAllCalls = 0;
    bool loggedOff = false;
    bool administrator = true;
    // The flags passed to GetBackupFolder and CheckBackupFolder, one entry per call. The
    // interactive backup is expected to pass true and then false, the automatic one false and then
    // true.
    QList<bool> getFolderConfirm, checkMayChoose;

    void ShowPrompt(const QString &text) override
    {
        prompts << text;
        log << "prompt:" + text;
    }
    bool AskYesNo(const QString &text) override
    {
        log << "ask:" + text + (progressShowing ? " [progress]" : "");
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    bool CopyFiles(const QString &from, const QString &to) override
    {
        log << "copy";
        // With copyFails set, the && stops before the real copy, so nothing is written and the
        // caller sees a failure. Otherwise the files are really copied and tests can read them
        // back. The attempt is logged in both cases.
        return !copyFails && TBackupServices::CopyFiles(from, to);
    }
    QString ChooseArchiveToRestore() override { return archiveToRestore; }
    QDateTime Now() override { return kNow; }
    bool GetSettingFlag(const QString &name) override
    {
        // Just this one setting can be switched on; another name reads as false.
        return name == QStringLiteral("不自动数据备份") && noAutoBackup;
    }
    QString GetBackupFolder(const QString &valueName, bool confirm) override
    {
        // Checked inside the fake, so each test that reaches the folder lookup also verifies the
        // value name. The file dialog tests below store the folder under the same name.
        EXPECT_EQ(valueName, "VAZiviData");
        getFolderConfirm << confirm;
        return storedFolder;
    }
    QString CheckBackupFolder(const QString &, const QString &path, bool mayChoose) override
    {
        checkMayChoose << mayChoose;
        // An existing folder is handed back unchanged. A missing one gives an empty string, which
        // the procedures must treat as a refusal that has already been explained to the user.
        return QFileInfo(path).isDir() ? path : QString();
    }
    bool AnyProgramWindowOpen() override { return windowsOpen; }
    void ProgressStart(const QString &caption) override
    {
        progressShowing = true;
        log << "progress:" + caption;
    }
    void ProgressStop() override { progressShowing = false; }
    void CloseAllDataSets() override { ++closeAllCalls; }
    void InvalidateLogon() override { loggedOff = true; }
    bool IsAdministrator() override { return administrator; }
};

// Gives each test a live database folder holding 200 items, an index and a loose file named 1001,
// with an empty backup folder beside it. The tests run the procedures against services, then look
// at the recorded prompts, the files on disk and the row count to see what happened.
class BackupProcedures : public ::testing::Test
{
protected:
    BackupProcedures()
    {
        db.exec("CREATE TABLE QX_ITEM_TABLE (ITEM_ID INTEGER PRIMARY KEY, ITEM_NAME VARCHAR(20) COLLATE GBK)");
        db.exec("CREATE INDEX QX_ITEM_NAME ON QX_ITEM_TABLE (ITEM_NAME)");
        // The table that PackAllTables has to pass over; the packing test holds it open to prove
        // that.
        db.exec("CREATE TABLE SYS_BACK_TABLE (X INTEGER)");
        // One transaction around the loop, as SQLite would otherwise commit each of the 200
        // inserts separately.
        db::Transaction t;
        for (int i = 0; i < 200; ++i)
            db.execValues("INSERT INTO QX_ITEM_TABLE (ITEM_NAME) VALUES (?)", {QStringLiteral("产品%1").arg(i)});
        t.commit();
        writeFile(fixture.databaseDir() + "/1001", "template stream");
        place.DatabaseFolder = fixture.databaseDir();
        place.DataFolder = fixture.path();
        place.CurrentCompanyName = QStringLiteral("华光");
        QDir().mkpath(fixture.filePath("bak"));
        // Stored with a closing slash, while archivePath() passes the folder without one. The two
        // meet at the same file because ArchiveName accepts both forms.
        services.storedFolder = fixture.filePath("bak") + "/";
    }

    QString archivePath() const
    {
        return TBackupRestore::ArchiveName(fixture.filePath("bak"), place.CurrentCompanyName, kNow);
    }
    // Reads through the live connection, so after a restore it also proves that the connection
    // works again. The fixture starts with 200.
    int itemCount() { return db.value("SELECT COUNT(*) FROM QX_ITEM_TABLE").toInt(); }

    // Every file of the database folder with a hash of its content.
    QMap<QString, QByteArray> folderState(const QString &folder)
    {
        // The map is keyed by file name, so comparing two states with == finds added, removed and
        // changed files alike. Hidden files count too, but the contents of subfolders are not
        // looked at.
        QMap<QString, QByteArray> state;
        for (const QFileInfo &fi : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
            state[fi.fileName()] = QCryptographicHash::hash(readFile(fi.absoluteFilePath()),
                                                            QCryptographicHash::Sha256);
        return state;
    }
    QStringList besideDatabase()
    {
        // Working folders that a backup or restore makes next to the database would show up in
        // this list. It comes sorted by name, which is why tests can compare it with {"bak",
        // "db"}. Plain files such as alias.ini are left out.
        return QDir(fixture.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // The order of these members matters: db refers to fixture and procedures refers to services,
    // and members are initialised in the order of declaration.
    DbFixture fixture;
    db::Database &db = fixture.db();
    FakeServices services;
    TBackupRestore procedures{services};
    TBackupPlace place;
};

} // namespace

// A folder with and without its closing slash must give the same path. The time 14:30:05 appears
// as 14.30: the seconds are dropped and a dot replaces the colon.
TEST(BackupNames, ArchiveAndDocumentCopyNames)
{
    EXPECT_EQ(TBackupRestore::ArchiveName("/bak/", QStringLiteral("华光"), kNow),
              QStringLiteral("/bak/华光vezevo2010-05-06 14.30备份文件"));
    EXPECT_EQ(TBackupRestore::ArchiveName("/bak", QStringLiteral("华光"), kNow),
              QStringLiteral("/bak/华光vezevo2010-05-06 14.30备份文件"));
    EXPECT_EQ(TBackupRestore::DocumentCopyName("/bak/", QStringLiteral("华光"), kNow),
              QStringLiteral("/bak/华光vezevo2010-05-06 14.30电子文档备份文件"));
}

TEST_F(BackupProcedures, InteractiveBackupWritesTheArchiveAndPacks)
{
    db.exec("CREATE TABLE QX_NOTE_TABLE (NOTE TEXT)");
    for (int i = 0; i < 50; ++i)
        db.execValues("INSERT INTO QX_NOTE_TABLE VALUES (?)", {QString(3000, u'n')});
    // Deleting 50 rows of 3000 characters leaves free pages in the file. The assertion below makes
    // sure they exist first; otherwise a free page count of zero after the backup would prove
    // nothing about packing.
    db.exec("DELETE FROM QX_NOTE_TABLE");
    ASSERT_GT(db.value("PRAGMA freelist_count").toInt(), 0);
    EXPECT_TRUE(procedures.BackupDatabase(place));
    EXPECT_EQ(services.prompts, QStringList{QStringLiteral("数据库成功备份到：") + archivePath()});
    EXPECT_EQ(services.getFolderConfirm, QList<bool>{true});
    EXPECT_EQ(services.checkMayChoose, QList<bool>{false});
    EXPECT_EQ(services.closeAllCalls, 1);
    EXPECT_FALSE(services.progressShowing);
    EXPECT_TRUE(services.log.contains(QStringLiteral("progress:正在备份数据.....")));
    EXPECT_EQ(db.value("PRAGMA freelist_count").toInt(), 0); // packed after the backup
    // Nothing is left beside the database but the backup folder.
    EXPECT_EQ(besideDatabase(), (QStringList{"bak", "db"}));

    // The archive holds the database and the template file, and restores whole.
    const QString out = fixture.filePath("restored");
    TQXBackupFile restore;
    // The archive is unpacked with the component itself, not with RestoreDatabase, so the live
    // database stays out of the check. The target folder does not exist yet and has to be made by
    // Restore.
    ASSERT_TRUE(restore.Restore(archivePath(), out));
    // The format keeps names in lower case.
    EXPECT_EQ(QDir(out).entryList(QDir::Files), (QStringList{"1001", "zivavurirorizi.sqlite3"}));
    QString problem;
    EXPECT_TRUE(db::checkDatabaseFile(out + "/zivavurirorizi.sqlite3", &problem)) << problem.toStdString();
    EXPECT_EQ(readFile(out + "/1001"), "template stream");
}

TEST_F(BackupProcedures, BackupFolderEqualToTheDatabaseFolderWritesIntoTheDataFolder)
{
    // The added slash makes the two texts differ although they name one folder, so a plain
    // comparison would miss the match. An archive written there would lie among the very files
    // that a later backup collects.
    services.storedFolder = place.DatabaseFolder + "/";
    EXPECT_TRUE(procedures.BackupDatabase(place));
    const QString archive = TBackupRestore::ArchiveName(place.DataFolder, place.CurrentCompanyName, kNow);
    EXPECT_TRUE(QFileInfo(archive).isFile());
    EXPECT_EQ(services.prompts, QStringList{QStringLiteral("数据库成功备份到：") + archive});
    EXPECT_TRUE(QDir(place.DatabaseFolder).entryList(QStringList{"*备份文件"}, QDir::Files).isEmpty());
}

TEST_F(BackupProcedures, SecondBackupInTheSameMinuteReplacesTheFirst)
{
    ASSERT_TRUE(procedures.BackupDatabase(place));
    const QByteArray first = readFile(archivePath());
    // Changes the content between the two backups, so that differing bytes show the second one was
    // really written. The file count of one then shows that it took the first one's place.
    db.exec("DELETE FROM QX_ITEM_TABLE");
    ASSERT_TRUE(procedures.BackupDatabase(place));
    EXPECT_NE(readFile(archivePath()), first);
    EXPECT_EQ(QDir(fixture.filePath("bak")).entryList(QDir::Files).size(), 1);
}

TEST_F(BackupProcedures, RefusalsBeforeAnythingIsWritten)
{
    services.windowsOpen = true;
    EXPECT_FALSE(procedures.BackupDatabase(place));
    EXPECT_FALSE(procedures.RestoreDatabase(place));
    EXPECT_EQ(services.prompts, (QStringList{"请先关闭其它的窗口", "请先关闭其它的窗口"}));
    // The refusal has to come before the data sets are closed; a user who is told to close windows
    // first must not lose the open tables behind them.
    EXPECT_EQ(services.closeAllCalls, 0);

    services.windowsOpen = false;
    services.prompts.clear();
    services.storedFolder.clear();
    EXPECT_FALSE(procedures.BackupDatabase(place));
    EXPECT_EQ(services.prompts, QStringList{"没有指定保存备份文件的位置,不能备份数据"});

    services.prompts.clear();
    services.storedFolder = fixture.filePath("missing") + "/";
    EXPECT_FALSE(procedures.BackupDatabase(place)); // the folder check has said why
    EXPECT_TRUE(services.prompts.isEmpty());
    // Covers the three refused backups together: none of them may leave even a partial file in the
    // valid folder.
    EXPECT_TRUE(QDir(fixture.filePath("bak")).isEmpty());
}

TEST_F(BackupProcedures, DocumentFolderIsOfferedAndCopiedBesideTheArchive)
{
    QDir().mkpath(fixture.filePath("DataFile"));
    writeFile(fixture.filePath("DataFile/C100101"), "scan");
    const QString copy = TBackupRestore::DocumentCopyName(fixture.filePath("bak"), place.CurrentCompanyName, kNow);
    const QString success = QStringLiteral("数据库成功备份到：") + archivePath();

    // The No comes first on purpose: it proves that no copy exists yet, so the copy found after
    // the next run must come from that run's Yes. The archive itself is written in both cases.
    services.answers = {false};
    EXPECT_TRUE(procedures.BackupDatabase(place));
    EXPECT_EQ(services.log.filter("ask:"), QStringList{"ask:是否备份电子文件"}); // progress stopped first
    EXPECT_EQ(services.prompts, QStringList{success});
    EXPECT_FALSE(QFileInfo::exists(copy));

    services.log.clear();
    services.prompts.clear();
    services.answers = {true};
    EXPECT_TRUE(procedures.BackupDatabase(place));
    EXPECT_EQ(readFile(copy + "/C100101"), "scan");
    EXPECT_EQ(services.prompts, QStringList{success});

    services.prompts.clear();
    services.answers = {true};
    // A failed document copy does not make the backup fail, because the archive is already
    // complete. The call still returns true, and the success text gets a second line telling the
    // user to copy the documents by hand.
    services.copyFails = true;
    EXPECT_TRUE(procedures.BackupDatabase(place));
    EXPECT_EQ(services.prompts,
              QStringList{success + "\r\n" + "vezevo电子文档需要手工备份,如果要备份电子文档请将软件安装目录下的DataFile目录下的文件复制到其他地方保存起来"});
}

TEST_F(BackupProcedures, AutomaticOfferAsksOnlyWhenItShould)
{
    // The first two rows queue a Yes although no question is expected. If the question came up by
    // mistake, the Yes would let a backup through and the written column would fail as well as the
    // asked one.
    struct Case
    {
        const char *what;
        bool noAuto, enrolled, yes;
        bool asked, written;
    } cases[] = {
        {"setting says no automatic backup", true, false, true, false, false},
        {"right after the enrolment", false, true, true, false, false},
        {"user answers No", false, false, false, true, false},
        {"user answers Yes", false, false, true, true, true},
    };
    for (const Case &c : cases) {
        // The fixed clock gives each case the same archive name, so a file left by an earlier case
        // would look like the result of this one.
        QFile::remove(archivePath());
        services.log.clear();
        services.getFolderConfirm.clear();
        services.checkMayChoose.clear();
        services.noAutoBackup = c.noAuto;
        place.JustEnrolled = c.enrolled;
        services.answers = {c.yes};
        procedures.AutomaticBackupOffer(place);
        EXPECT_EQ(services.log.contains("ask:是否备份数据"), c.asked) << c.what;
        EXPECT_EQ(QFileInfo::exists(archivePath()), c.written) << c.what;
        if (c.written) {
            EXPECT_EQ(services.getFolderConfirm, QList<bool>{false});
            EXPECT_EQ(services.checkMayChoose, QList<bool>{true});
            // The success message is the last thing logged, so it follows the questions and the
            // progress.
            EXPECT_EQ(services.log.last(), QStringLiteral("prompt:数据库成功备份到：") + archivePath());
        }
    }
}

TEST_F(BackupProcedures, AutomaticOfferAsksForDocumentsWhileTheProgressShows)
{
    QDir().mkpath(fixture.filePath("DataFile"));
    // The first answer is for backing up the data, the second for the documents. Unlike the
    // interactive backup, this one asks the second question before the progress is taken down,
    // which the suffix in the log shows.
    services.answers = {true, false};
    procedures.AutomaticBackupOffer(place);
    EXPECT_TRUE(services.log.contains("ask:是否备份电子文件 [progress]"));
    EXPECT_FALSE(services.progressShowing);
}

TEST_F(BackupProcedures, PackingFailureAfterAGoodArchive)
{
    QDir().mkpath(fixture.filePath("DataFile"));
    const QString packFailed = QStringLiteral("数据库成功备份到：") + archivePath() + "\n\r" + "但是数据库整理过程发生错误";
    {
        // Packing needs each table to itself, so this hold makes it fail, while the archive is
        // written before packing and is not affected.
        db::TableHold held("QX_ITEM_TABLE"); // a data set still has the table open
        services.answers = {true};
        // The result is false although a valid archive exists, so a caller cannot read false as
        // "nothing was written". The prompt carries both facts.
        EXPECT_FALSE(procedures.BackupDatabase(place));
        EXPECT_EQ(services.prompts, QStringList{packFailed});
        EXPECT_TRUE(services.log.filter("ask:").isEmpty()); // no document question
        TQXBackupFile check;
        EXPECT_TRUE(check.Restore(archivePath(), fixture.filePath("r1"))); // the archive is valid

        // The automatic backup reports it and goes on to the documents.
        services.prompts.clear();
        // Yes to the backup, No to the documents. Two prompts follow: the packing failure at once,
        // and the usual success text after the document question. The interactive backup above
        // stops after the first.
        services.answers = {true, false};
        procedures.AutomaticBackupOffer(place);
        EXPECT_EQ(services.prompts, (QStringList{packFailed, QStringLiteral("数据库成功备份到：") + archivePath()}));
    }
}

TEST_F(BackupProcedures, FailedArchiveIsReported)
{
    // Two channels are watched here: the procedures speak through the services object, while the
    // archive component raises a message box of its own, which this object answers and records.
    testhelpers::MessageResponder boxes;
    // The backup folder vanishes between the folder check and the write.
    services.storedFolder = fixture.filePath("gone") + "/";
    QDir().mkpath(services.storedFolder);
    class Vanishing : public FakeServices
    {
    public:
        QString CheckBackupFolder(const QString &v, const QString &path, bool may) override
        {
            // The base class must look first, while the folder still exists, so that the check
            // passes. Removing the folder afterwards moves the failure to the moment the archive
            // is written.
            QString r = FakeServices::CheckBackupFolder(v, path, may);
            QDir(path).removeRecursively();
            return r;
        }
    } vanishing;
    vanishing.storedFolder = services.storedFolder;
    // A separate object is needed because the fixture's procedures are bound to the plain
    // services, where the folder would not vanish.
    TBackupRestore p(vanishing);
    EXPECT_FALSE(p.BackupDatabase(place));
    EXPECT_EQ(vanishing.prompts, QStringList{"数据备份失败"});
    ASSERT_EQ(boxes.count(), 1); // the component's own error box
    EXPECT_EQ(boxes.last().text, QStringLiteral("不能写备份的文件"));
    EXPECT_FALSE(vanishing.progressShowing);
    EXPECT_EQ(besideDatabase(), (QStringList{"bak", "db"}));
}

TEST_F(BackupProcedures, RestoreSwapsInTheArchivedDatabase)
{
    ASSERT_TRUE(procedures.BackupDatabase(place));
    // The ids run from 1 to 200, so 50 rows remain. Getting 200 back after the restore can then
    // come only from the archive.
    db.exec("DELETE FROM QX_ITEM_TABLE WHERE ITEM_ID > 50");
    writeFile(place.DatabaseFolder + "/1002", "made after the backup");
    ASSERT_EQ(itemCount(), 50);

    services.prompts.clear();
    services.archiveToRestore = archivePath();
    services.answers = {true};
    EXPECT_TRUE(procedures.RestoreDatabase(place));
    // The log still holds entries from the backup above, so the last question is the one that
    // belongs to the restore.
    EXPECT_EQ(services.log.filter("ask:").last(),
              QStringLiteral("ask:如果进行恢复操作，备份文件以后进行的数据库操作的数据会丢失，\r\n是否用文件：\"")
                  + archivePath() + "\" 恢复数据库");
    EXPECT_EQ(services.prompts,
              QStringList{QStringLiteral("备份的数据库文件已成功恢复\r\n晴川vezevo电子文档需要手工恢复,如果要恢复晴川vezevo电子文档请将备份的晴川vezevo电子文档复制到软件安装目录下的DataFile目录里")});
    EXPECT_TRUE(services.loggedOff);
    EXPECT_TRUE(services.log.contains(QStringLiteral("progress:正在恢复数据.....")));
    EXPECT_FALSE(services.progressShowing);
    ASSERT_TRUE(db.isOpen()); // connected again
    EXPECT_EQ(itemCount(), 200);
    EXPECT_EQ(readFile(place.DatabaseFolder + "/1001"), "template stream");
    // A file the archive does not hold is left alone, as a restore in place would leave it.
    EXPECT_EQ(readFile(place.DatabaseFolder + "/1002"), "made after the backup");
    EXPECT_EQ(besideDatabase(), (QStringList{"bak", "db"})); // the old folder is gone
}

TEST_F(BackupProcedures, RestoreNotChosenOrNotConfirmedOrNotAnAdministrator)
{
    ASSERT_TRUE(procedures.BackupDatabase(place));
    // Taken after the backup, because its packing rewrites the database file; an earlier state
    // would differ for that reason alone.
    const auto before = folderState(place.DatabaseFolder);
    services.administrator = false;
    services.prompts.clear();
    services.archiveToRestore = archivePath();
    // The Yes is queued so that a missing refusal would let the restore run and be noticed. The
    // administrator check alone has to stop it.
    services.answers = {true};
    EXPECT_FALSE(procedures.RestoreDatabase(place));
    EXPECT_EQ(services.prompts, QStringList{"只有系统管理员才能有恢复数据库的权限"});
    services.administrator = true;
    // An empty path stands for a dialog closed without a choice. The restore must then end quietly
    // with false.
    services.archiveToRestore.clear();
    EXPECT_FALSE(procedures.RestoreDatabase(place));
    services.archiveToRestore = archivePath();
    services.answers = {false};
    EXPECT_FALSE(procedures.RestoreDatabase(place));
    EXPECT_TRUE(db.isOpen());
    EXPECT_FALSE(services.loggedOff);
    EXPECT_EQ(folderState(place.DatabaseFolder), before);
}

TEST_F(BackupProcedures, DamagedArchivesLeaveTheLiveDatabaseAsItWas)
{
    ASSERT_TRUE(procedures.BackupDatabase(place));
    const QByteArray good = readFile(archivePath());
    const qsizetype magicAt = good.indexOf(QByteArray("EC2\0", 4));
    // Rules out -1 for a marker that was not found, and 0, since the header and the file's record
    // come before it. The two edits below write at offsets from this position.
    ASSERT_GT(magicAt, 0);
    QByteArray badMagic = good;
    badMagic[magicAt + 2] = '3';
    QByteArray oversize = good;
    // Skips the four marker bytes and overwrites the length in front of the first block. The data
    // behind it stays as it was, so the length alone is wrong.
    qToLittleEndian<int32_t>(16385, oversize.data() + magicAt + 4);
    // This archive is well formed: the header announces ten bytes in one file and a stored block
    // of ten letters follows, under the database's name. It unpacks without trouble, so the
    // refusal must come from checking the unpacked file before it replaces the live one.
    const QByteArray notADatabase = header("", 10, 1)
                                    + fileRecord("/x/zivavurirorizi.sqlite3", 0x3CA673CB,
                                                 dataPart({storedBlock(QByteArray(10, 'j'))}))
                                    + le(0);
    // Builds a complete archive around a one-byte file, so that the name is the one thing for a
    // restore to object to.
    auto oneRecordArchive = [](const QByteArray &name) {
        return header("", 1, 1) + fileRecord(name, 0x3CA673CB, dataPart({storedBlock("x")})) + le(0);
    };
    struct Case
    {
        QString what;
        QByteArray archive;
    };
    QList<Case> cases = {
        {"bad magic", badMagic},
        {"oversize block", oversize},
        {"name with ..", oneRecordArchive("/x/..")},
        {"absolute name of a foreign file", oneRecordArchive("/etc/passwd")},
        {"archive without the database", header("", 0, 0) + le(0)},
        {"file that is not a database", notADatabase},
    };
    // Cuts at one eighth up to seven eighths of the length. Multiplying before dividing keeps the
    // cuts accurate: for 1000 bytes and i = 3 the cut is at 375.
    for (int i = 1; i < 8; ++i)
        cases.append({QString("truncated at %1/8").arg(i), good.left(good.size() * i / 8)});
    // Removes a single byte of the closing le(0). The files are complete at that point, yet the
    // restore must still refuse, as it cannot tell that the archive ends there.
    cases.append({"truncated before the end mark", good.chopped(1)});

    // The state each failed restore must leave behind. It is compared after every case, so damage
    // done by one case is reported under that case's name.
    const auto before = folderState(place.DatabaseFolder);
    testhelpers::MessageResponder boxes; // the component's error boxes
    for (const Case &c : cases) {
        const QString archive = fixture.filePath("bak/damaged");
        ASSERT_TRUE(writeFile(archive, c.archive));
        services.prompts.clear();
        services.archiveToRestore = archive;
        services.answers = {true};
        EXPECT_FALSE(procedures.RestoreDatabase(place)) << c.what.toStdString();
        EXPECT_EQ(services.prompts, QStringList{"备份的数据库文件恢复失败"}) << c.what.toStdString();
        EXPECT_FALSE(services.loggedOff) << c.what.toStdString();
        EXPECT_EQ(folderState(place.DatabaseFolder), before) << c.what.toStdString();
        EXPECT_EQ(besideDatabase(), (QStringList{"bak", "db"})) << c.what.toStdString();
        ASSERT_TRUE(db.isOpen());
        EXPECT_EQ(itemCount(), 200);
    }
    // The cases run through more than one kind of failure, so the boxes are searched for both
    // texts instead of being compared one by one.
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("无效的备份文件")));
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("不能读备份的文件")));
}

TEST_F(BackupProcedures, BackupWhileAnotherConnectionWritesRestoresConsistently)
{
    // A second connection adds rows in pairs, one transaction per pair, all the time.
    db.exec("CREATE TABLE QX_PAIR_TABLE (PAIR_NO INTEGER, SIDE INTEGER)");
    // Shared between the writer thread, the progress callback and the test itself, hence atomic.
    std::atomic<bool> stop{false};
    std::atomic<int> pairs{0};
    const QByteArray file = QFile::encodeName(db.filePath());
    std::thread writer([&] {
        sqlite3 *h = nullptr;
        sqlite3_open_v2(file.constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        // Waits up to ten seconds for a lock. Without it, a write that meets the backup's lock
        // would fail at once.
        sqlite3_busy_timeout(h, 10000);
        for (int n = 0; !stop; ++n) {
            // BEGIN IMMEDIATE takes the write lock at the start, and both rows are committed
            // together. For n = 7 that adds (7, 1) and (7, 2), so a consistent copy contains both
            // or neither.
            const QByteArray sql = QByteArray("BEGIN IMMEDIATE; INSERT INTO QX_PAIR_TABLE VALUES (")
                                   + QByteArray::number(n) + ", 1); INSERT INTO QX_PAIR_TABLE VALUES ("
                                   + QByteArray::number(n) + ", 2); COMMIT;";
            // A failed script can leave its transaction open, and the next BEGIN would then fail
            // as well. The rollback clears it; its own result does not matter.
            if (sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
                ++pairs;
            else
                sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        sqlite3_close(h);
    });
    // Fifty committed pairs are 100 rows, which is where the lower limit for the restored row
    // count comes from.
    while (pairs < 50)
        std::this_thread::yield();
    // The writer goes on while the snapshot is taken and stops once the archive is complete,
    // so that the packing after it finds the database to itself.
    procedures.QXBackupFile.OnProgress = [&](TQXBackupFile &, const QString &name, TPercentage p,
                                             bool &) {
        // An empty name together with 100 reports the whole archive and not a single file. After
        // the join the thread is no longer joinable, so a repeated report does not join twice.
        if (name.isEmpty() && p == 100 && writer.joinable()) {
            stop = true;
            writer.join();
        }
    };
    const int before = pairs;
    const bool ok = procedures.BackupDatabase(place);
    // A backup that fails early never reaches the 100 % report. The thread must be joined in that
    // case too, since destroying a joinable std::thread ends the program.
    stop = true;
    if (writer.joinable())
        writer.join();
    EXPECT_GT(pairs, before); // it did write while the backup ran
    ASSERT_TRUE(ok) << services.prompts.join("|").toStdString();

    const QString out = fixture.filePath("restored");
    QDir().mkpath(out);
    TQXBackupFile restore;
    QString problem;
    ASSERT_TRUE(RestoreIntoNewFolder(restore, archivePath(), out, &problem)) << problem.toStdString();
    // Moves the connection to the restored folder, so the counts below, itemCount() included, are
    // read from the copy and not from the live database.
    db.close();
    db.openDirectory(out);
    const int rows = db.value("SELECT COUNT(*) FROM QX_PAIR_TABLE").toInt();
    EXPECT_GE(rows, 100);
    EXPECT_EQ(rows % 2, 0); // never half a pair
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_PAIR_TABLE WHERE SIDE = 1").toInt(), rows / 2);
    EXPECT_EQ(itemCount(), 200);
}

TEST_F(BackupProcedures, PackAllTablesSkipsTheBackTableAndFailsOnAHeldTable)
{
    db.exec("CREATE TABLE QX_NOTE_TABLE (NOTE TEXT)");
    for (int i = 0; i < 50; ++i)
        db.execValues("INSERT INTO QX_NOTE_TABLE VALUES (?)", {QString(3000, u'n')});
    db.exec("DELETE FROM QX_NOTE_TABLE");
    {
        // SYS_BACK_TABLE is never opened: holding it does not stop the run.
        db::TableHold held("SYS_BACK_TABLE");
        TQXPackTable pack;
        EXPECT_NO_THROW(pack.PackAllTables());
        EXPECT_EQ(db.value("PRAGMA freelist_count").toInt(), 0);
    }
    {
        db::TableHold held("QX_ITEM_TABLE");
        TQXPackTable pack;
        try {
            pack.PackAllTables();
            // Reached only if nothing was thrown. Without these lines a run that packs a held
            // table would pass unnoticed.
            ADD_FAILURE() << "a held table must stop the run";
        } catch (const EDBEngineError &e) {
            EXPECT_EQ(e.errorCode(), db::TableBusy);
        }
        // A run that stops half-way must not keep a table locked for itself.
        EXPECT_FALSE(db.isExclusive("QX_ITEM_TABLE"));
    }
    TQXPackTable pack;
    try {
        // Called on its own, PackTable does not open the table exclusively; the caller has to do
        // that first. An existing table that is not held so and a table that is not open get
        // different messages.
        pack.PackTable("QX_ITEM_TABLE");
        ADD_FAILURE() << "packing needs the table open exclusively";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("表必须以独占方式打开"));
    }
    try {
        pack.PackTable("NO_SUCH_TABLE");
        ADD_FAILURE() << "packing needs an open table";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("维护数据库时表必须被打开"));
    }
}

TEST(BackupServices, RestoreLogsTheUserOffAndPlaceComesFromTheProgramVariables)
{
    // Puts back one standard method and keeps the rest faked. The later classes of this name work
    // the same way for other methods.
    class Standard : public FakeServices
    {
    public:
        void InvalidateLogon() override { TBackupServices::InvalidateLogon(); }
    } services;
    CurrentUserId = "0001";
    IsAdministrator = true;
    services.InvalidateLogon();
    EXPECT_EQ(CurrentUserId, QString(TBackupServices::kNoUser));
    EXPECT_FALSE(IsAdministrator);

    DatabaseFolder = "/d/prog/data";
    DataFolder = "/d/prog";
    CurrentCompanyName = QStringLiteral("华光");
    JustEnrolled = true;
    const TBackupPlace place = TBackupPlace::FromProgramVariables();
    EXPECT_EQ(place.DatabaseFolder, "/d/prog/data");
    EXPECT_EQ(place.DataFolder, "/d/prog");
    EXPECT_EQ(place.CurrentCompanyName, QStringLiteral("华光"));
    EXPECT_TRUE(place.JustEnrolled);
    // The variables are global and outlive this test, so they are initialised again before another
    // test reads them.
    InitProgramVariables();
}

TEST_F(BackupProcedures, MultiVolumeArchiveOfTheDatabaseFolderRestores)
{
    db.exec("CREATE TABLE QX_NOTE_TABLE (NOTE TEXT)");
    // Hex digits of random bytes compress to about half at best: 40 rows of 6000 characters hold
    // 120000 random bytes. With 20485 bytes to a volume that takes about six volumes, so expecting
    // at least five leaves some room. The row number as seed keeps the data the same on each run.
    for (int i = 0; i < 40; ++i)
        db.execValues("INSERT INTO QX_NOTE_TABLE VALUES (?)", {QString::fromLatin1(randomBytes(3000, i).toHex())});
    const QString snapshot = fixture.filePath("snap");
    QDir().mkpath(snapshot);
    ASSERT_TRUE(SnapshotDatabaseFolder(place.DatabaseFolder, snapshot));
    TQXBackupFile backup;
    backup.MaxSize = 16485 + 4000; // a few blocks per volume
    int volumes = 1;
    // Keeps the id from the latest request for a volume, which the check below takes as the number
    // of volumes.
    backup.OnNeedDisk = [&](TQXBackupFile &, quint16 id, bool &) { volumes = id; };
    const QString archive = fixture.filePath("bak/multi.arc");
    ASSERT_TRUE(backup.Backup(snapshot, archive, true));
    EXPECT_GE(volumes, 5);

    const QString out = fixture.filePath("restored");
    QDir().mkpath(out);
    TQXBackupFile restore;
    QString problem;
    ASSERT_TRUE(RestoreIntoNewFolder(restore, archive, out, &problem)) << problem.toStdString();
    // RestoreIntoNewFolder brings back the mixed-case name of the database, while a plain Restore
    // leaves it in lower case. On a file system that tells the cases apart, these are two
    // different files.
    EXPECT_EQ(QDir(out).entryList(QDir::Files), (QStringList{"1001", "ZIVavuRiroRizi.sqlite3"}));
    EXPECT_EQ(readFile(out + "/ZIVavuRiroRizi.sqlite3"), readFile(snapshot + "/ZIVavuRiroRizi.sqlite3"));
    db.close();
    db.openDirectory(out);
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_NOTE_TABLE").toInt(), 40);
    EXPECT_EQ(itemCount(), 200);
}

TEST_F(BackupProcedures, StandardSettingAndProgressWindow)
{
    class Standard : public FakeServices
    {
    public:
        bool GetSettingFlag(const QString &n) override { return TBackupServices::GetSettingFlag(n); }
        void ProgressStart(const QString &c) override { TBackupServices::ProgressStart(c); }
        void ProgressStop() override { TBackupServices::ProgressStop(); }
    } standard;
    standard.storedFolder = services.storedFolder;
    db.exec("CREATE TABLE SYS_ID_TABLE (NAME_ID VARCHAR(40), AUTO_ID VARCHAR(40))");
    // Switches the automatic backup off through the table that the standard GetSettingFlag reads.
    // The queued Yes would let a backup run if the setting were ignored.
    db.exec("INSERT INTO SYS_ID_TABLE VALUES ('不自动数据备份', '是')");
    TBackupRestore p(standard);
    standard.answers = {true};
    p.AutomaticBackupOffer(place);
    EXPECT_TRUE(standard.log.filter("ask:").isEmpty()); // the setting holds

    QStringList captions;
    // The window exists only while the backup runs, so its title is collected from inside the
    // callback; after BackupDatabase returns, Window() must be null again.
    p.QXBackupFile.OnProgress = [&](TQXBackupFile &, const QString &, TPercentage, bool &) {
        if (TThreadForm *w = standard.QXThread.Window())
            captions << w->windowTitle();
    };
    EXPECT_TRUE(p.BackupDatabase(place));
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions.first(), QStringLiteral("正在备份数据....."));
    EXPECT_FALSE(standard.QXThread.Active);
    EXPECT_EQ(standard.QXThread.Window(), nullptr);
}

TEST(BackupServices, StandardBoxesAndFileDialog)
{
    class Standard : public FakeServices
    {
    public:
        void ShowPrompt(const QString &t) override { TBackupServices::ShowPrompt(t); }
        bool AskYesNo(const QString &t) override { return TBackupServices::AskYesNo(t); }
        QString ChooseArchiveToRestore() override { return TBackupServices::ChooseArchiveToRestore(); }
    } services;
    testhelpers::MessageResponder boxes;
    // Used up in order: Ok closes the prompt and Yes answers the question. The question's expected
    // text ends in " ?", which AskYesNo adds itself.
    boxes.answer({ui::MessageAnswer::Ok, ui::MessageAnswer::Yes});
    services.ShowPrompt("数据备份失败");
    EXPECT_TRUE(services.AskYesNo("是否备份数据"));
    EXPECT_EQ(boxes.texts(), (QStringList{"数据备份失败", "是否备份数据 ?"}));
    EXPECT_EQ(boxes.captions(), (QStringList{"提示信息", "提示信息"}));

    TempDataDir dir;
    os::setRegistryFile(dir.filePath("registry.ini")); // the dialog reads the backup folder
    bool shown = false;
    // Must be set up before the call, which does not return until the dialog is closed. The flag
    // proves that a dialog came up; an empty result alone could also mean that none was shown.
    testhelpers::whenModalShown([&](QDialog *d) {
        shown = true;
        d->reject();
    });
    EXPECT_TRUE(services.ChooseArchiveToRestore().isEmpty());
    EXPECT_TRUE(shown);
    os::setRegistryFile(QString());
}

TEST(BackupServices, RestoreFileDialogOpensInTheRememberedBackupFolder)
{
    class Standard : public FakeServices
    {
    public:
        QString ChooseArchiveToRestore() override { return TBackupServices::ChooseArchiveToRestore(); }
    } services;
    TempDataDir dir;
    os::setRegistryFile(dir.filePath("registry.ini"));
    // The temporary folder may be reached through a symbolic link. Resolving it first keeps the
    // comparison with the dialog's folder from failing over two spellings of one place.
    const QString bak = QFileInfo(dir.path()).canonicalFilePath() + "/bak";
    QDir().mkpath(bak + "/usb");
    struct Case
    {
        const char *what;
        QString stored; // the value "VAZiviData"
        QString opensIn;
    } cases[] = {
        {"remembered folder", bak + "/", bak},
        {"another one, not the folder the dialog was last in", bak + "/usb/", bak + "/usb"},
        {"without the closing separator", bak, bak},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        os::RegistryKey key;
        key.writeString("VAZiviData", c.stored);
        QString opened;
        testhelpers::whenModalShown([&](QDialog *d) {
            // If another kind of dialog appeared, opened would stay empty and the comparison would
            // fail. The dialog is rejected either way, so the test cannot hang in it.
            if (auto *files = qobject_cast<QFileDialog *>(d))
                opened = files->directory().absolutePath();
            d->reject();
        });
        EXPECT_TRUE(services.ChooseArchiveToRestore().isEmpty());
        EXPECT_EQ(opened, c.opensIn);
    }
    os::setRegistryFile(QString());
}

TEST_F(BackupProcedures, RestoreThroughALinkedDatabaseFolderKeepsTheLink)
{
    const QString real = fixture.filePath("real");
    QDir().mkpath(real);
    ASSERT_TRUE(SnapshotDatabaseFolder(place.DatabaseFolder, real));
    TQXBackupFile backup;
    const QString archive = fixture.filePath("bak/l.arc");
    ASSERT_TRUE(backup.Backup(real, archive, true));
    // Added after the archive was made, so it can survive only if the restore keeps files that the
    // archive does not know.
    ASSERT_TRUE(writeFile(real + "/later", "after the backup"));
    const QString linked = fixture.filePath("linked");
    ASSERT_TRUE(QFile::link(real, linked));

    TQXBackupFile restore;
    QString problem;
    ASSERT_TRUE(RestoreIntoNewFolder(restore, archive, linked, &problem)) << problem.toStdString();
    // Putting a new folder in place under the linked path would replace the link with a plain
    // folder and leave the real one out of date. The restored files must therefore arrive in the
    // folder behind the link.
    EXPECT_TRUE(QFileInfo(linked).isSymLink());
    EXPECT_EQ(readFile(real + "/later"), "after the backup"); // not in the archive: kept
    EXPECT_TRUE(QFileInfo(real + "/ZIVavuRiroRizi.sqlite3").isFile());
    EXPECT_EQ(readFile(real + "/1001"), "template stream");
    // Unlike besideDatabase(), this lists files as well, so a leftover of either kind beside the
    // link would be seen.
    QStringList beside = QDir(fixture.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(beside, (QStringList{"alias.ini", "bak", "db", "linked", "real"}));
}

TEST_F(BackupProcedures, ArchiveInsideTheDatabaseFolderStaysInIt)
{
    ASSERT_TRUE(procedures.BackupDatabase(place));
    const QString inside = place.DatabaseFolder + "/copy.arc";
    // The restore now reads its archive from the folder whose contents it replaces, so the archive
    // must come through unchanged. The original in the backup folder serves for comparison.
    ASSERT_TRUE(QFile::copy(archivePath(), inside));
    services.archiveToRestore = inside;
    services.answers = {true};
    EXPECT_TRUE(procedures.RestoreDatabase(place));
    EXPECT_EQ(readFile(inside), readFile(archivePath()));
    EXPECT_EQ(besideDatabase(), (QStringList{"bak", "db"}));
    EXPECT_EQ(itemCount(), 200);
}

TEST_F(BackupProcedures, RestoreKeepsWhatTheArchiveDoesNotHold)
{
    // Backups kept in a folder inside the database folder, and a note beside the tables:
    // the archive holds neither (it takes only the files directly in the folder, as they were
    // at the backup), so a restore must not take them away.
    ASSERT_TRUE(procedures.BackupDatabase(place));
    const QString external = fixture.filePath("usb.arc");
    ASSERT_TRUE(QFile::rename(archivePath(), external));
    const QString kept = place.DatabaseFolder + "/bak";
    // Two levels deep, so that carrying over just the top folder, or just its direct files, would
    // not be enough.
    QDir().mkpath(kept + "/older");
    ASSERT_TRUE(writeFile(kept + "/older/earlier.arc", "an earlier archive"));
    ASSERT_TRUE(writeFile(place.DatabaseFolder + "/note.txt", "made after the backup"));
    ASSERT_TRUE(writeFile(place.DatabaseFolder + "/1001", "changed after the backup"));
    db.exec("DELETE FROM QX_ITEM_TABLE");

    services.archiveToRestore = external;
    services.answers = {true};
    ASSERT_TRUE(procedures.RestoreDatabase(place));
    EXPECT_EQ(itemCount(), 200);
    EXPECT_EQ(readFile(place.DatabaseFolder + "/1001"), "template stream"); // restored
    EXPECT_EQ(readFile(kept + "/older/earlier.arc"), "an earlier archive");
    EXPECT_EQ(readFile(place.DatabaseFolder + "/note.txt"), "made after the backup");
    EXPECT_EQ(besideDatabase(), (QStringList{"bak", "db"})); // no old folder left behind
}

TEST_F(BackupProcedures, FailedBackupKeepsTheEarlierArchiveOfTheSameName)
{
    ASSERT_TRUE(procedures.BackupDatabase(place));
    const QByteArray first = readFile(archivePath());
    ASSERT_FALSE(first.isEmpty());
    db.exec("DELETE FROM QX_ITEM_TABLE");

    // The second backup in the same minute stops half-way: the earlier archive stays whole and
    // no half-written file is left beside it.
    procedures.QXBackupFile.OnProgress = [](TQXBackupFile &, const QString &name, TPercentage,
                                            bool &cont) {
        // A name is given while a single file is being packed, so the stop falls inside the
        // archive and not after its completion.
        if (!name.isEmpty())
            cont = false;
    };
    services.prompts.clear();
    EXPECT_FALSE(procedures.BackupDatabase(place));
    EXPECT_EQ(services.prompts, QStringList{"数据备份失败"});
    EXPECT_EQ(readFile(archivePath()), first);
    // Hidden files are included because an unfinished archive might be kept under a hidden
    // temporary name.
    EXPECT_EQ(QDir(fixture.filePath("bak")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(archivePath()).fileName()});

    // A first backup that fails leaves nothing under the archive's name.
    QFile::remove(archivePath());
    // The callback is still set and stops this run too, now with no earlier archive to fall back
    // on.
    EXPECT_FALSE(procedures.BackupDatabase(place));
    EXPECT_TRUE(QDir(fixture.filePath("bak")).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // Once complete, it replaces the earlier one, readable by everybody as before.
    procedures.QXBackupFile.OnProgress = nullptr;
    ASSERT_TRUE(procedures.BackupDatabase(place));
    TQXBackupFile check;
    EXPECT_TRUE(check.Restore(archivePath(), fixture.filePath("r")));
    const QString plain = fixture.filePath("bak/plain");
    ASSERT_TRUE(writeFile(plain, "x"));
    // The plain file has the permissions that a newly written file gets here. An archive built
    // under a temporary name must end up with the same ones, or other users could not read it.
    EXPECT_EQ(QFileInfo(archivePath()).permissions(), QFileInfo(plain).permissions());

    // The disk fills up just before the archive's last bytes, which stay in the file's buffer
    // until it is put in place: reported as not written, the earlier archive kept.
    QFile::remove(plain);
    const QByteArray whole = readFile(archivePath());
    {
        testhelpers::MessageResponder boxes;
        std::optional<testhelpers::FileSizeLimit> full;
        procedures.QXBackupFile.OnProgress = [&](TQXBackupFile &, const QString &name, TPercentage,
                                                bool &) {
            // The limit starts with the first report that names a file, so the steps before the
            // archive run without it. It is set once, one byte below the finished size: an archive
            // of 5000 bytes would stop at 4999. The data has not changed since the last backup, so
            // the same size is needed again.
            if (!name.isEmpty() && !full)
                full.emplace(whole.size() - 1);
        };
        services.prompts.clear();
        EXPECT_FALSE(procedures.BackupDatabase(place));
        // Lifts the limit before the checks, so that it cannot affect later writes.
        full.reset();
        EXPECT_EQ(services.prompts, QStringList{"数据备份失败"});
        EXPECT_EQ(boxes.texts(), QStringList{"不能写备份的文件"});
        EXPECT_EQ(readFile(archivePath()), whole);
        EXPECT_EQ(QDir(fixture.filePath("bak")).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QFileInfo(archivePath()).fileName()});
    }
}

TEST_F(BackupProcedures, CompanyNameCannotLeadTheArchiveOutOfTheChosenFolder)
{
    testhelpers::MessageResponder boxes; // no archive error box may show either
    // With a document folder present and a Yes queued, a procedure that went on past the bad name
    // would also copy documents, and the checks at the end would find the copy.
    QDir().mkpath(fixture.filePath("DataFile"));
    for (const QString &company : {QStringLiteral("../华光"), QStringLiteral("华光/上海"),
                                  QStringLiteral("华光\\上海"), QStringLiteral("华光\n")}) {
        place.CurrentCompanyName = company;
        services.prompts.clear();
        services.answers = {true};
        EXPECT_FALSE(procedures.BackupDatabase(place)) << company.toStdString();
        EXPECT_EQ(services.prompts, QStringList{"数据备份失败"}) << company.toStdString();
        EXPECT_FALSE(services.progressShowing);
    }
    // No box means that the name was refused before the archive component was asked to write
    // anything.
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(QDir(fixture.filePath("bak")).isEmpty());
    // A name starting with "../" would lead from the backup folder up to this one, so a stray
    // archive would appear here beside alias.ini.
    EXPECT_EQ(QDir(fixture.path()).entryList(QDir::Files), QStringList{"alias.ini"});
}
