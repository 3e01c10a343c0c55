#include "platform/os/Shell.h"
#include "support/TempDataDir.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A database folder with two table files, a memo file, a note and a sub-folder.
struct Folder
{
    TempDataDir dir;
    QString db = dir.filePath("db");
    Folder()
    {
        writeFile(db + "/SYS_USER_TABLE.DB", "users");
        writeFile(db + "/QX_BILL.db", "bills");
        writeFile(db + "/QX_BILL.MB", "memo");
        writeFile(db + "/note.txt", "note");
        writeFile(db + "/DataFile/a.doc", "attachment");
    }
};

// Takes the URLs the desktop would open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace

TEST(Shell, CopyingAFolderToANewNameMakesItsCopy)
{
    Folder f;
    const QString target = f.dir.filePath("backup/20040506");
    ASSERT_TRUE(os::copyFiles(f.db, target));
    EXPECT_EQ(readFile(target + "/SYS_USER_TABLE.DB"), "users");
    EXPECT_EQ(readFile(target + "/DataFile/a.doc"), "attachment");
    // A folder that exists already receives the copy inside it.
    ASSERT_TRUE(os::copyFiles(f.db, target));
    EXPECT_EQ(readFile(target + "/db/note.txt"), "note");
}

TEST(Shell, CopyingAPatternTakesTheMatchesInAnyLetterCase)
{
    Folder f;
    const QString target = f.dir.filePath("out");
    ASSERT_TRUE(os::copyFiles(f.db + "/*.db", target));
    EXPECT_EQ(QDir(target).entryList(QDir::Files, QDir::Name),
              QStringList({"QX_BILL.db", "SYS_USER_TABLE.DB"}));
    // Backslashes and "*.*" as the program writes them.
    const QString all = f.dir.filePath("all");
    ASSERT_TRUE(os::copyFiles(f.db + "\\*.*", all));
    EXPECT_EQ(QDir(all).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 5);
    EXPECT_EQ(readFile(all + "/DataFile/a.doc"), "attachment");
}

TEST(Shell, CopyingAFileOverwritesWithoutAsking)
{
    Folder f;
    const QString target = f.dir.filePath("tmp");
    writeFile(target + "/note.txt", "old");
    QFile::setPermissions(target + "/note.txt", QFile::ReadOwner);
    ASSERT_TRUE(os::copyFiles(f.db + "/note.txt", target));
    EXPECT_EQ(readFile(target + "/note.txt"), "note");
}

TEST(Shell, CopyFailures)
{
    Folder f;
    EXPECT_FALSE(os::copyFiles(f.db + "/missing.txt", f.dir.filePath("out")));
    EXPECT_FALSE(os::copyFiles(f.db + "/*.xyz", f.dir.filePath("out")));
    EXPECT_FALSE(os::copyFiles(f.db, f.db + "/DataFile")) << "a folder into itself";
    EXPECT_FALSE(os::copyFiles(f.db + "/note.txt", f.db)) << "a file onto itself";
    EXPECT_EQ(readFile(f.db + "/note.txt"), "note");
}

// A copy that fails keeps the file it was to replace.
TEST(Shell, AFailedCopyKeepsTheOldTarget)
{
    Folder f;
    const QString target = f.dir.filePath("old");
    writeFile(target + "/a.doc", "old copy");
    QDir().mkpath(f.dir.filePath("src"));
    ASSERT_TRUE(QFile::link(f.dir.filePath("gone.doc"), f.dir.filePath("src/a.doc")));
    EXPECT_FALSE(os::copyFiles(f.dir.filePath("src/a.doc"), target));
    EXPECT_EQ(readFile(target + "/a.doc"), "old copy");
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"a.doc"});
}

// A folder reached through a link is still refused as a target inside itself.
TEST(Shell, AFolderIsNotCopiedIntoItselfThroughALink)
{
    Folder f;
    ASSERT_TRUE(QFile::link(f.dir.path(), f.dir.filePath("linked")));
    const QString throughLink = f.dir.filePath("linked/db");
    EXPECT_FALSE(os::copyFiles(throughLink, throughLink + "/backup"));
    EXPECT_FALSE(os::copyFiles(f.db, throughLink + "/backup"));
    EXPECT_FALSE(QFileInfo::exists(f.db + "/backup/backup"));
}

TEST(Shell, CopyProgressCountsBytesAndCanStop)
{
    Folder f;
    QList<qint64> done;
    qint64 total = 0;
    ASSERT_TRUE(os::copyFiles(f.db, f.dir.filePath("c1"),
                              [&](qint64 d, qint64 t, const QString &) {
                                  done.append(d);
                                  total = t;
                                  return true;
                              }));
    EXPECT_EQ(total, 5 + 5 + 4 + 4 + 10);
    EXPECT_EQ(done.last(), total);

    int calls = 0;
    EXPECT_FALSE(os::copyFiles(f.db, f.dir.filePath("c2"),
                               [&](qint64, qint64, const QString &) { return ++calls < 3; }));
}

TEST(Shell, DeletingAPatternLeavesTheRest)
{
    Folder f;
    ASSERT_TRUE(os::deleteFiles(f.db + "/*.DB"));
    EXPECT_EQ(QDir(f.db).entryList(QDir::Files, QDir::Name),
              QStringList({"QX_BILL.MB", "note.txt"}));
    EXPECT_FALSE(os::deleteFiles(f.db + "/*.DB")) << "nothing left to delete";
}

TEST(Shell, DeletingAFolderTakesAllItHolds)
{
    Folder f;
    int calls = 0;
    ASSERT_TRUE(os::deleteFiles(f.db, [&](qint64, qint64 total, const QString &) {
        ++calls;
        EXPECT_EQ(total, 1);
        return true;
    }));
    EXPECT_FALSE(QFileInfo::exists(f.db));
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(os::deleteFiles(f.db));
    EXPECT_FALSE(os::deleteFiles(QString()));
}

TEST(Shell, SyncToDiskTakesFilesAndFoldersAndRefusesWhatIsMissing)
{
    TempDataDir dir;
    writeFile(dir.filePath("f"), "data");
    EXPECT_TRUE(os::syncToDisk(dir.filePath("f")));
    EXPECT_TRUE(os::syncToDisk(dir.path()));
    EXPECT_FALSE(os::syncToDisk(dir.filePath("missing")));
    EXPECT_FALSE(os::syncToDisk(QString()));
}

TEST(Shell, OpensAFileThroughTheDesktop)
{
    UrlCatcher catcher;
    Folder f;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    EXPECT_TRUE(os::openWithAssociatedProgram(f.db + "/note.txt"));
    EXPECT_FALSE(os::openWithAssociatedProgram(f.db + "/missing.doc"));
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].toLocalFile(), QFileInfo(f.db + "/note.txt").absoluteFilePath());
}

TEST(Shell, TempFolderAndComputerName)
{
    EXPECT_TRUE(os::tempFolder().endsWith('/'));
    EXPECT_TRUE(QFileInfo(os::tempFolder()).isDir());
    EXPECT_LE(os::computerName().size(), 15);
    EXPECT_FALSE(os::computerName().isEmpty());
}

#include "tst_shell.moc"
