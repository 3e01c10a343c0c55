// Files, the computer and the screen check at start.
#include "Fun/QXFun.h"
#include "platform/os/Display.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"
#include "support/TempDataDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Exercises the file helpers, the table-file sweep and the screen check on real temporary folders
// and a fake display. The file tests lay out files with touch, call the function and use exists to
// see what stayed and what went, so a deletion that reaches too far shows up as a missing
// neighbour. Two sweep tests also create database tables, because ClearTableFiles goes by table
// names, and read a row back at the end. The screen tests install a FakeDisplay as the display
// service and count message boxes through a MessageResponder, which together give the order of
// message and switch.
void touch(const QString &path, const QByteArray &content = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A failed ASSERT in a void helper returns from the helper only; the calling test is marked
    // failed but runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// QFileInfo::exists follows links and is false for a link whose target is gone. The second check
// makes such a link count as present, so a link only passes as removed when it is itself gone.
bool exists(const QString &path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

TEST(FileFunctionsTest, IsFolderAndTempDir)
{
    TempDataDir dir;
    touch(dir.filePath("a.txt"));
    EXPECT_TRUE(IsFolder(dir.path()));
    EXPECT_FALSE(IsFolder(dir.filePath("a.txt")));
    EXPECT_FALSE(IsFolder(dir.filePath("missing")));
    EXPECT_FALSE(IsFolder(QString()));
    EXPECT_TRUE(GetTempDir().endsWith(u'/'));
    EXPECT_TRUE(IsFolder(GetTempDir()));
    EXPECT_LE(GetComputerNameText().size(), 15);
}

TEST(FileFunctionsTest, DeleteFilesActsOnlyOnWhatThePatternNames)
{
    TempDataDir dir;
    const QString folder = dir.filePath("work");
    touch(folder + "/A.DB");
    touch(folder + "/b.db");
    touch(folder + "/c.txt");
    touch(folder + "/sub/x.DB");
    touch(dir.filePath("outside.DB"));
    // The pattern ignores case, so *.DB takes b.db too, and it stays in the one folder: sub/x.DB
    // matches by name but is kept.
    EXPECT_TRUE(DeleteFiles(folder + "/*.DB"));
    EXPECT_FALSE(exists(folder + "/A.DB"));
    EXPECT_FALSE(exists(folder + "/b.db"));
    EXPECT_TRUE(exists(folder + "/c.txt"));
    EXPECT_TRUE(exists(folder + "/sub/x.DB"));
    EXPECT_TRUE(exists(dir.filePath("outside.DB")));
    EXPECT_TRUE(DeleteFiles(folder + "/c.txt"));
    EXPECT_FALSE(exists(folder + "/c.txt"));
    EXPECT_FALSE(DeleteFiles(folder + "/c.txt")); // nothing left to delete
}

TEST(FileFunctionsTest, DeleteFilesRefusesEmptyRootAndParentPaths)
{
    TempDataDir dir;
    touch(dir.filePath("work/a.DB"));
    touch(dir.filePath("b.DB"));
    // Blank paths, the root, patterns in the root, a folder directly below it, and parent steps
    // written with either slash. The ".." entries resolve to the existing b.DB, so a function that
    // merely normalised the path would delete it.
    for (const QString &refused : {QString(), QStringLiteral("   "), QStringLiteral("/"),
                                   QStringLiteral("/*"), QStringLiteral("/*.*"),
                                   QStringLiteral("/tmp"), QStringLiteral("\\*.*"),
                                   dir.filePath("work/../b.DB"), dir.filePath("work/../*.DB"),
                                   dir.filePath("work\\..\\b.DB")}) {
        EXPECT_FALSE(DeleteFiles(refused)) << refused.toStdString();
    }
    EXPECT_TRUE(exists(dir.filePath("work/a.DB")));
    EXPECT_TRUE(exists(dir.filePath("b.DB")));
}

// A link in the folder is removed as a link; what it points to stays.
TEST(FileFunctionsTest, DeleteFilesDoesNotFollowLinksOutOfTheFolder)
{
    TempDataDir dir;
    touch(dir.filePath("elsewhere/keep.txt"));
    QDir().mkpath(dir.filePath("work"));
    // The link leads to a folder, so a delete that descended through it would take keep.txt along.
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), dir.filePath("work/link")));
    EXPECT_TRUE(DeleteFiles(dir.filePath("work/*")));
    EXPECT_FALSE(exists(dir.filePath("work/link")));
    EXPECT_TRUE(exists(dir.filePath("elsewhere/keep.txt")));
}

TEST(FileFunctionsTest, CopyFilesIntoTheTargetFolder)
{
    TempDataDir dir;
    touch(dir.filePath("from/a.doc"), "first");
    touch(dir.filePath("from/b.doc"), "second");
    touch(dir.filePath("from/c.txt"));
    // Neither "to" nor "to/new" exists yet; the copy has to create both levels.
    EXPECT_TRUE(CopyFiles(dir.filePath("from/*.doc"), dir.filePath("to/new")));
    EXPECT_TRUE(exists(dir.filePath("to/new/a.doc")));
    EXPECT_TRUE(exists(dir.filePath("to/new/b.doc")));
    EXPECT_FALSE(exists(dir.filePath("to/new/c.txt")));
    EXPECT_TRUE(exists(dir.filePath("from/a.doc")));
    QFile copy(dir.filePath("to/new/b.doc"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "second");
    EXPECT_TRUE(CopyFiles(dir.filePath("from/c.txt"), dir.filePath("to")));
    EXPECT_TRUE(exists(dir.filePath("to/c.txt")));
}

TEST(FileFunctionsTest, CopyFilesRefusesEmptyRootAndParentPaths)
{
    TempDataDir dir;
    touch(dir.filePath("from/a.doc"));
    const QString from = dir.filePath("from/a.doc");
    EXPECT_FALSE(CopyFiles(QString(), dir.filePath("to")));
    EXPECT_FALSE(CopyFiles(from, QString()));
    EXPECT_FALSE(CopyFiles(from, QStringLiteral("/")));
    EXPECT_FALSE(CopyFiles(QStringLiteral("/*"), dir.filePath("to")));
    EXPECT_FALSE(CopyFiles(from, dir.filePath("from/../to")));
    EXPECT_FALSE(CopyFiles(dir.filePath("to/../from/a.doc"), dir.filePath("to")));
    EXPECT_FALSE(CopyFiles(dir.filePath("from/*.none"), dir.filePath("to"))); // no match
    // Holds for the refused calls and for the pattern without a match alike: the target folder
    // must not be created before the source is known to be usable.
    EXPECT_FALSE(exists(dir.filePath("to")));
}

// The data folder is swept at every start; the database lives in its own folder below it. Only
// files named after the program's tables are table files: the folder may be one the user keeps
// other files in.
TEST(ClearTableFilesTest, SweepsStrayTableFilesAndNeverTheDatabase)
{
    DbFixture fixture;
    db::Database &database = fixture.db();
    database.exec("CREATE TABLE KEEP_ME (ID INTEGER)");
    database.exec("INSERT INTO KEEP_ME (ID) VALUES (1)");
    // A file is swept only if its base name is a table's, whatever the case: lower.db goes because
    // of LOWER. INNER, FOLDER and STRAY get tables as well, so that only their place, or being a
    // folder, can be what keeps the files of those names.
    for (const char *table : {"QX_CLIENT_TABLE", "LOWER", "MIXED", "INNER", "FOLDER", "STRAY"})
        database.exec(QStringLiteral("CREATE TABLE %1 (ID INTEGER)").arg(table));
    const QString dataFolder = fixture.path();
    touch(dataFolder + "/QX_CLIENT_TABLE.DB");
    touch(dataFolder + "/QX_CLIENT_TABLE.MB");
    touch(dataFolder + "/lower.db");
    touch(dataFolder + "/Mixed.Mb");
    touch(dataFolder + "/SYS_BACK_TABLE.DB");
    touch(dataFolder + "/sys_back_table.db");
    touch(dataFolder + "/notes.txt");
    touch(dataFolder + "/address-book.db"); // the user's own files
    touch(dataFolder + "/photos.MB");
    // The table exists, yet the file stays: the extension has to be DB or MB.
    touch(dataFolder + "/QX_CLIENT_TABLE.PX");
    touch(dataFolder + "/sub/INNER.DB");
    // A folder whose name fits a table and the extension must survive as a folder.
    QDir().mkpath(dataFolder + "/folder.DB");
    touch(fixture.databaseDir() + "/STRAY.DB");

    ClearTableFiles(dataFolder);

    EXPECT_FALSE(exists(dataFolder + "/QX_CLIENT_TABLE.DB"));
    EXPECT_FALSE(exists(dataFolder + "/QX_CLIENT_TABLE.MB"));
    EXPECT_FALSE(exists(dataFolder + "/lower.db"));
    EXPECT_FALSE(exists(dataFolder + "/Mixed.Mb"));
    EXPECT_TRUE(exists(dataFolder + "/SYS_BACK_TABLE.DB"));
    EXPECT_TRUE(exists(dataFolder + "/sys_back_table.db"));
    EXPECT_TRUE(exists(dataFolder + "/notes.txt"));
    EXPECT_TRUE(exists(dataFolder + "/address-book.db"));
    EXPECT_TRUE(exists(dataFolder + "/photos.MB"));
    EXPECT_TRUE(exists(dataFolder + "/QX_CLIENT_TABLE.PX"));
    EXPECT_TRUE(exists(dataFolder + "/sub/INNER.DB"));
    EXPECT_TRUE(IsFolder(dataFolder + "/folder.DB"));
    EXPECT_TRUE(exists(fixture.databaseDir() + "/STRAY.DB")); // not in the swept folder
    ASSERT_TRUE(exists(database.filePath()));
    // Reading the row shows that the database still works, not merely that its file is there.
    EXPECT_EQ(database.value("SELECT ID FROM KEEP_ME").toInt(), 1);
}

// Even pointed at the database folder, the sweep leaves the database file and a name that
// leads to it alone.
TEST(ClearTableFilesTest, DatabaseFolderItselfKeepsTheDatabase)
{
    DbFixture fixture;
    db::Database &database = fixture.db();
    database.exec("CREATE TABLE KEEP_ME (ID INTEGER)");
    database.exec("CREATE TABLE OLD (ID INTEGER)");
    database.exec("CREATE TABLE ALIAS (ID INTEGER)");
    const QString folder = fixture.databaseDir();
    // This one does get swept, which proves that the sweep runs here and that the other files are
    // spared one by one.
    touch(folder + "/OLD.DB");
    // ALIAS is a table, so the link's name qualifies for deletion; only the fact that it leads to
    // the database file keeps it.
    ASSERT_TRUE(QFile::link(database.filePath(), folder + "/ALIAS.DB"));
    database.begin(); // a journal exists while a transaction writes
    database.exec("INSERT INTO KEEP_ME (ID) VALUES (7)");
    ClearTableFiles(folder);
    // The commit comes after the sweep, so the row read below also shows that the open transaction
    // survived it.
    database.commit();
    EXPECT_FALSE(exists(folder + "/OLD.DB"));
    EXPECT_TRUE(exists(folder + "/ALIAS.DB"));
    EXPECT_TRUE(exists(database.filePath()));
    EXPECT_EQ(database.value("SELECT ID FROM KEEP_ME").toInt(), 7);
}

TEST(ClearTableFilesTest, MissingOrEmptyFolderIsIgnored)
{
    TempDataDir dir;
    touch(dir.filePath("HERE.DB"));
    const QString before = QDir::currentPath();
    // Qt takes an empty directory path as the current directory, so the test moves to the folder
    // with HERE.DB before passing one.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    ClearTableFiles(QString()); // not the current folder
    ClearTableFiles(dir.filePath("missing"));
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(before);
    EXPECT_TRUE(exists(dir.filePath("HERE.DB")));
}

// A display whose size and modes the test sets; it notes the mode switches and how many boxes
// had been shown when the switch came.
class FakeDisplay : public os::DisplayService
{
public:
    // Installs itself as the display service and remembers the one before, which the destructor
    // restores. Displays must therefore be destroyed in reverse order of creation, and the
    // responder must outlive the display that refers to it.
    FakeDisplay(int width, bool modesReadable, testhelpers::MessageResponder &boxes)
        : m_width(width), m_modes(modesReadable), m_boxes(boxes)
    {
        m_previous = os::setDisplayService(this);
    }
    ~FakeDisplay() override { os::setDisplayService(m_previous); }

    // Integer arithmetic in a 4:3 shape: width 800 gives height 600, 1024 gives 768.
    QSize screenSize() const override { return QSize(m_width, m_width * 3 / 4); }
    std::optional<os::DisplayMode> firstMode() const override
    {
        if (!m_modes)
            return std::nullopt;
        return os::DisplayMode{m_width, m_width * 3 / 4, 32};
    }
    // Only records the request; screenSize goes on reporting the width given at construction.
    bool setMode(const os::DisplayMode &mode) override
    {
        switches.append(mode);
        boxesBeforeSwitch = m_boxes.count();
        return true;
    }

    QList<os::DisplayMode> switches;
    // Stays -1 until a switch comes, which differs from 0, a switch made before any box.
    int boxesBeforeSwitch = -1;

private:
    int m_width;
    bool m_modes;
    testhelpers::MessageResponder &m_boxes;
    os::DisplayService *m_previous = nullptr;
};

TEST(CheckScreenResolutionTest, NarrowScreenIsToldThenSwitched)
{
    testhelpers::MessageResponder boxes;
    FakeDisplay display(800, true, boxes);
    EXPECT_EQ(CheckScreenResolution(), 800);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, QString::fromUtf8("提示信息"));
    EXPECT_EQ(boxes.last().text,
              QString::fromUtf8("系统需要1024 × 768的屏幕分辨率才能正常显示,系统要调整分辨率到"
                                "1024 × 768，您以后在运行本软件前请将屏幕分辨率设定为：1024 × 768,"
                                "此时屏幕会闪一下出现黑屏"));
    ASSERT_EQ(display.switches.size(), 1);
    EXPECT_EQ(display.boxesBeforeSwitch, 1); // told before the switch
    EXPECT_EQ(display.switches[0].width, 1024);
    EXPECT_EQ(display.switches[0].height, 768);
    // The fake's own mode has 32 bits, so 24 cannot have been copied from it.
    EXPECT_EQ(display.switches[0].bitsPerPixel, 24);
}

TEST(CheckScreenResolutionTest, WideEnoughOrUnreadableModesChangeNothing)
{
    // One responder serves all three blocks, so the count at the end covers them together. Each
    // block ends its display before the next one is installed.
    testhelpers::MessageResponder boxes;
    {
        // Exactly 1024 is already wide enough; the limit itself triggers nothing.
        FakeDisplay display(1024, true, boxes);
        EXPECT_EQ(CheckScreenResolution(), 1024);
        EXPECT_TRUE(display.switches.isEmpty());
    }
    {
        FakeDisplay display(1280, true, boxes);
        EXPECT_EQ(CheckScreenResolution(), 1280);
        EXPECT_TRUE(display.switches.isEmpty());
    }
    {
        // Narrow, but firstMode returns nothing: the user is not told of a switch, and none is
        // tried.
        FakeDisplay display(800, false, boxes);
        EXPECT_EQ(CheckScreenResolution(), 800);
        EXPECT_TRUE(display.switches.isEmpty());
    }
    EXPECT_EQ(boxes.count(), 0);
}

} // namespace
