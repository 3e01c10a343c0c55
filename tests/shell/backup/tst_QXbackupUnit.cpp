// The archive component: the format byte for byte, round trips, volumes, restore modes and
// archives that must be refused.
#include "ArchiveBytes.h"
#include "shell/backup/QXbackupUnit.h"
#include "Fun/QXExceptionUnit.h"
#include "platform/ui/Application.h"
#include "support/MessageResponder.h"
#include "support/TempDataDir.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace archivebytes;

namespace {

// The seconds are even on purpose: the packed form counts in steps of two seconds, so 22 becomes
// 11 and comes back as 22. Files stamped with this time can therefore be compared for equality
// after a round trip.
const QDateTime kTime(QDate(2010, 5, 6), QTime(14, 30, 22));
// 2010-05-06 14:30:22 packed by hand: date (30 << 9 | 5 << 5 | 6), time (14 << 11 | 30 << 5 | 11).
constexpr int32_t kDosTime = int32_t(0x3CA673CB);

// The codes reported through OnError, and the texts of the exceptions that ended a restore
// as the application's exception handler gets them.
struct Recorder
{
    // Codes in the order of the OnError calls, so a test can check both which code came and that
    // it came once.
    QList<int> errors;
    QList<QString> texts;
    // Filled by the application's exception handler and not by OnError. A test that finds a text
    // here and nothing in errors knows that the run ended by an exception.
    QStringList raised;
    // Both lambdas keep this, so the recorder has to be alive during any later run of b. Attaching
    // another recorder to the same object replaces OnError, which is what lets the truncation loop
    // use a new one for each cut.
    void attach(TQXBackupFile &b)
    {
        b.OnError = [this](TQXBackupFile &, int code, const QString &text) {
            errors.append(code);
            texts.append(text);
        };
        // This handler belongs to the application and not to b. When a second recorder is
        // attached, exceptions go to that one from then on, even if they come from the first
        // object.
        ui::Application::setExceptionHandler(
            [this](QObject *, const std::exception &e) { raised << base::exceptionMessage(e); });
    }
    // Takes the handler away before the recorder is gone; otherwise a later exception would call a
    // lambda with a dangling this.
    ~Recorder() { ui::Application::setExceptionHandler({}); }
};

// The two texts separate two kinds of failure: this one is expected where the archive ends before
// what it promises, kInvalid where the bytes are present but break a rule, such as a negative
// count.
const QString kUnreadable = QStringLiteral("不能读备份的文件");
const QString kInvalid = QStringLiteral("无效的备份文件");

// Gives the name as a backup is expected to store it: absolute, with native separators, then
// through StoredName. Because it calls the code under test, the conversion itself is checked
// against literal bytes elsewhere.
QByteArray storedPath(const QString &path)
{
    return TQXBackupFile::StoredName(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

} // namespace

TEST(BackupFormat, DosTimePackedAsTheFormatSays)
{
    EXPECT_EQ(TQXBackupFile::ToDosTime(kTime), kDosTime);
    EXPECT_EQ(TQXBackupFile::FromDosTime(kDosTime), kTime);
    // Odd seconds fall to the even second below; years before 1980 give the first DOS day.
    EXPECT_EQ(TQXBackupFile::ToDosTime(kTime.addSecs(1)), kDosTime);
    // Year 0, month 1, day 1 pack to 0 << 9 | 1 << 5 | 1 = 33, which is 0x21 in the upper half;
    // the time half is zero.
    EXPECT_EQ(TQXBackupFile::ToDosTime(QDateTime(QDate(1970, 1, 1), QTime(0, 0))),
              int32_t(0x00210000));
    // Zero unpacks to month 0 and day 0, which is no date, so the result must be invalid and not
    // some default day.
    EXPECT_FALSE(TQXBackupFile::FromDosTime(0).isValid());
}

TEST(BackupFormat, StoredNamesLowerAsciiOnlyAndKeepDoubleByteCharacters)
{
    // 丄 is 0x81 0x41 in GBK: its second byte is an 'A' and must stay one.
    EXPECT_EQ(TQXBackupFile::StoredName(QStringLiteral("/Data/丄A.DB")),
              QByteArray("/data/\x81\x41" "a.db"));
    // The two Chinese characters take two bytes each in GBK and pass unchanged; the drive letter
    // and the X are lowered, and the separators stay backslashes.
    EXPECT_EQ(TQXBackupFile::StoredName(QStringLiteral("C:\\华光\\X.db")),
              QByteArray("c:\\\xbb\xaa\xb9\xe2\\x.db"));
    // A character that GBK cannot hold empties the whole name. Callers can tell this from success,
    // which a replacement character would hide.
    EXPECT_TRUE(TQXBackupFile::StoredName(QStringLiteral("/data/\U0001F600")).isEmpty());
}

TEST(BackupFormat, VolumeNamesReplaceTheExtension)
{
    // The number is padded to three digits, so 2 becomes 002.
    EXPECT_EQ(TQXBackupFile::VolumeName("/bak/a.arc", 2), "/bak/a.002");
    EXPECT_EQ(TQXBackupFile::VolumeName("/bak/archive", 12), "/bak/archive.012");
    // The dot in the folder b.k is no extension: the search for one must stop at the last
    // separator, or the path would be cut to /b.002.
    EXPECT_EQ(TQXBackupFile::VolumeName("/b.k/archive", 3), "/b.k/archive.003");
    // The last dot of the file name counts even when it was meant as part of a time. All that
    // follows 14. is replaced, so the tail 30备份文件 disappears from the volume's name.
    EXPECT_EQ(TQXBackupFile::VolumeName("/bak/华光vezevo2010-05-06 14.30备份文件", 2),
              "/bak/华光vezevo2010-05-06 14.002");
    // The suffix keeps its three digits for large numbers too: 1234 leaves 234. Volumes 234 and
    // 1234 would thus share one name.
    EXPECT_EQ(TQXBackupFile::VolumeName("/bak/a.x", 1234), "/bak/a.234");
}

// A stored name is reduced to what follows its last slash, backslash or drive colon, so
// ../../etc/passwd yields just passwd and cannot climb out of the target folder. If that last part
// is empty, a dot name, holds a control character or is no valid GBK, the answer is empty and the
// name counts as refused.
TEST(BackupFormat, PlainRestoreNames)
{
    struct Case
    {
        // Raw GBK bytes as they stand in an archive. The separators must be searched for by
        // character and not by byte, since the second byte of a pair can equal a backslash.
        QByteArray stored;
        QString expected; // empty: refused
    } cases[] = {
        {"/home/a/db/duzazor.db", "duzazor.db"},
        {"c:\\prog\\data\\sys_user_table.db", "sys_user_table.db"},
        {"c:x.db", "x.db"},
        {"x.db", "x.db"},
        {"/home/a/db/\xbb\xaa\xb9\xe2.txt", QStringLiteral("华光.txt")},
        {"/home/a/db/\x81\x5c" "b", QStringLiteral("乗b")}, // 0x5C as a second byte is no separator
        {"../../etc/passwd", "passwd"},
        {"/home/a/db/", ""},
        {"/home/a/db/..", ""},
        {"c:\\data\\.", ""},
        {"", ""},
        {"/", ""},
        {"/home/a/\x01x", ""},
        {"/home/a/x\x7f", ""},
        {"/home/a/\xff\xfe", ""}, // no GBK
        {"/home/a/x\x81", ""},    // a lead byte without its second byte
    };
    for (const Case &c : cases)
        EXPECT_EQ(TQXBackupFile::PlainRestoreName(c.stored), c.expected) << c.stored.toHex().data();
}

// Each case: one file in a folder, archived whole; the archive must equal the hand-built bytes.
TEST(BackupFormat, ArchiveBytesEqualTheHandBuiltVectors)
{
    // 16384 bytes is the size of one piece; a file's content is cut into pieces of that size and
    // each becomes one block.
    const QByteArray zeros(16384, '\0');
    // Random bytes do not shrink when deflated, which forces the stored form for a full piece. The
    // fixed seed keeps the expected bytes the same in each run.
    const QByteArray random = randomBytes(16384, 7);
    // One byte more than a piece, so the second block holds exactly one byte.
    QByteArray pattern(16385, '\0');
    for (int i = 0; i < pattern.size(); ++i)
        pattern[i] = char('a' + i % 7);
    // The table fixes when a piece is stored: a full piece that deflating does not shrink goes in
    // raw with a negative length, while a short piece is deflated even if it grows. So 16384
    // random bytes are stored but 100 of them are deflated, and at level 0 the pattern gives one
    // block of each kind.
    struct Case
    {
        const char *what;
        QByteArray content;
        TCompressionLevel level;
        // Expected blocks in file order, each with its own length in front. dataPart puts the
        // magic before them and the zero length after them, so an empty list stands for an empty
        // file.
        QList<QByteArray> blocks;
    } cases[] = {
        {"empty file: magic and terminator only", {}, clFastest, {}},
        {"16384 zeros in one deflated block", zeros, clFastest, {deflatedBlock(zeros)}},
        {"16385 bytes in two blocks, the second from one byte", pattern, clFastest,
         {deflatedBlock(pattern.left(16384)), deflatedBlock(pattern.mid(16384))}},
        {"random piece stored with a negative length", random, clFastest, {storedBlock(random)}},
        {"short random piece deflated although it grows", random.left(100), clFastest,
         {deflatedBlock(random.left(100))}},
        {"level 9", pattern, clMax, {deflatedBlock(pattern.left(16384), 9),
                                     deflatedBlock(pattern.mid(16384), 9)}},
        {"level 0 stores a full piece, deflates a short one", pattern, clNone,
         {storedBlock(pattern.left(16384)), deflatedBlock(pattern.mid(16384), 0)}},
        {"default level", pattern, clDefault,
         {deflatedBlock(pattern.left(16384), Z_DEFAULT_COMPRESSION),
          deflatedBlock(pattern.mid(16384), Z_DEFAULT_COMPRESSION)}},
    };
    // The number of threads must not show in the archive: pieces may be finished in another order,
    // but they have to be written in file order for both runs to equal the same vector.
    for (int threads : {1, 4}) {
        for (const Case &c : cases) {
            TempDataDir tmp;
            // Capitals in the folder and the file name make the lowering of stored names part of
            // the comparison.
            const QString folder = tmp.filePath("Src");
            QDir().mkpath(folder);
            const QString file = folder + "/Table.DB";
            ASSERT_TRUE(writeFile(file, c.content));
            // The time goes into the file record, so without a fixed one the expected bytes could
            // not be written down beforehand.
            ASSERT_TRUE(setTime(file, kTime));
            TQXBackupFile backup;
            backup.CompressionLevel = c.level;
            backup.Threads = threads;
            const QString archive = tmp.filePath("out.arc");
            ASSERT_TRUE(backup.Backup(folder, archive, true)) << c.what;
            const QByteArray name = storedPath(file);
            ASSERT_TRUE(name.endsWith("/src/table.db"));
            // An archive is the header with title, total content size and file count, then one
            // record per file with name, time and data part, then a zero where the next name
            // length would stand.
            const QByteArray expected = header("", int32_t(c.content.size()), 1)
                                        + fileRecord(name, kDosTime, dataPart(c.blocks)) + le(0);
            EXPECT_EQ(readFile(archive).toHex(), expected.toHex()) << c.what;
            EXPECT_EQ(backup.FilesDone(), 1);
        }
    }
}

TEST(BackupFormat, HeaderWithTitleAndEmptyTitle)
{
    TempDataDir tmp;
    const QString folder = tmp.filePath("src");
    QDir().mkpath(folder);
    ASSERT_TRUE(writeFile(folder + "/a", "xyz"));
    ASSERT_TRUE(writeFile(folder + "/b", ""));
    TQXBackupFile backup;
    ASSERT_TRUE(backup.Backup(folder, tmp.filePath("empty.arc"), true));
    // Three integers of four bytes make the 12 bytes compared: title length 0, total size 3 from
    // xyz plus the empty b, and file count 2.
    EXPECT_EQ(readFile(tmp.filePath("empty.arc")).left(12).toHex(),
              header("", 3, 2).toHex()); // begins with four zero bytes
    backup.BackupTitle = QStringLiteral("华光");
    ASSERT_TRUE(backup.Backup(folder, tmp.filePath("title.arc"), true));
    // The title length counts GBK bytes and not characters: two characters give 4, so the header
    // grows from 12 to 16 bytes.
    EXPECT_EQ(readFile(tmp.filePath("title.arc")).left(16).toHex(),
              header("\xbb\xaa\xb9\xe2", 3, 2).toHex());
}

TEST(BackupFormat, FileIdListIsTheFirstRecordAndNeverRestored)
{
    TempDataDir tmp;
    const QString folder = tmp.filePath("src");
    QDir().mkpath(folder);
    const QString file = folder + "/one.db";
    ASSERT_TRUE(writeFile(file, "hello"));
    ASSERT_TRUE(setTime(file, kTime));
    TQXBackupFile backup;
    backup.SaveFileID = true;
    const QString archive = tmp.filePath("ids.arc");
    ASSERT_TRUE(backup.Backup(folder, archive, true));
    // One line per file: stored name, tab, packed time in decimal, equals sign, size in bytes, CR
    // LF. The 5 is the length of hello.
    const QByteArray list = storedPath(file) + "\t" + QByteArray::number(kDosTime) + "=5\r\n";
    const QByteArray bytes = readFile(archive);
    // The list's bytes count towards the total size, but the list is no file in the count, which
    // stays 1. The 9 is the length of the name FILE:LIST.
    const QByteArray start = header("", int32_t(5 + list.size()), 1) + le(9) + "FILE:LIST";
    ASSERT_EQ(bytes.left(start.size()).toHex(), start.toHex());
    const QByteArray listPart = dataPart({deflatedBlock(list)});
    // The four bytes stepped over are the list record's own time, which is not tested here. The
    // list's content is packed like that of an ordinary file.
    EXPECT_EQ(bytes.mid(start.size() + 4, listPart.size()).toHex(), listPart.toHex());

    const QString out = tmp.filePath("out");
    TQXBackupFile restore;
    ASSERT_TRUE(restore.Restore(archive, out));
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{"one.db"});
    // The restore passes over the list, so it adds neither a file on disk nor one to FilesDone.
    EXPECT_EQ(restore.FilesDone(), 1);
}

TEST(BackupFormat, PatternsAndSubfoldersCollectEachFileOnce)
{
    TempDataDir tmp;
    const QString folder = tmp.filePath("src");
    QDir().mkpath(folder + "/sub");
    ASSERT_TRUE(writeFile(folder + "/a.db", "1"));
    ASSERT_TRUE(writeFile(folder + "/b.txt", "2"));
    ASSERT_TRUE(writeFile(folder + "/sub/c.db", "3"));
    ASSERT_TRUE(writeFile(folder + "/.hidden", "4"));
    TQXBackupFile backup;
    // With false as the last argument the first one is a file pattern; with true it is a folder
    // whose files are all taken.
    ASSERT_TRUE(backup.Backup(folder + "/*.db", tmp.filePath("p.arc"), false));
    EXPECT_EQ(backup.FileCount(), 1);
    // The /s behind the pattern adds subfolders: a.db and sub/c.db match, b.txt does not.
    ASSERT_TRUE(backup.Backup(folder + "/*.db /s", tmp.filePath("s.arc"), false));
    EXPECT_EQ(backup.FileCount(), 2);
    ASSERT_TRUE(backup.Backup(folder, tmp.filePath("w.arc"), true));
    EXPECT_EQ(backup.FileCount(), 3); // hidden files too, no subfolders
    // An archive inside the folder it archives is not archived into itself.
    ASSERT_TRUE(backup.Backup(folder, folder + "/self.arc", true));
    // Still a.db, b.txt and .hidden. If the archive took itself in, it would be reading a file
    // that grows while it is written.
    EXPECT_EQ(backup.FileCount(), 3);
}

TEST(BackupRestore, RoundTripKeepsContentAndTimes)
{
    TempDataDir tmp;
    const QString folder = tmp.filePath("src");
    QDir().mkpath(folder);
    // 190000 bytes make twelve pieces. The first six are purely random and get stored, the seventh
    // mixes random bytes with a run of z, the rest compress well, so one file takes both block
    // forms and the change between them.
    const QByteArray big = randomBytes(100000, 3) + QByteArray(90000, 'z');
    ASSERT_TRUE(writeFile(folder + "/big.db", big));
    ASSERT_TRUE(writeFile(folder + "/empty.db", ""));
    // A name outside ASCII shows that the conversion to GBK and back gives the same file name.
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/模板1.rep"), "template"));
    for (const QString &f : QDir(folder).entryList(QDir::Files))
        ASSERT_TRUE(setTime(folder + "/" + f, kTime));
    for (int threads : {1, 3}) {
        TQXBackupFile backup;
        backup.Threads = threads;
        const QString archive = tmp.filePath("rt.arc");
        ASSERT_TRUE(backup.Backup(folder, archive, true));
        // Each round needs its own folder; otherwise the second would find the first one's files
        // and could pass without writing anything.
        const QString out = tmp.filePath(QString("out%1").arg(threads));
        TQXBackupFile restore;
        restore.Threads = threads;
        QList<int> percents;
        restore.OnProgress = [&](TQXBackupFile &, const QString &, TPercentage p, bool &) {
            percents.append(p);
        };
        ASSERT_TRUE(restore.Restore(archive, out));
        EXPECT_EQ(restore.FilesDone(), 3);
        EXPECT_EQ(readFile(out + "/big.db"), big);
        EXPECT_TRUE(QFileInfo(out + "/empty.db").isFile());
        EXPECT_EQ(readFile(out + QStringLiteral("/模板1.rep")), "template");
        EXPECT_EQ(QFileInfo(out + "/big.db").lastModified(), kTime);
        ASSERT_FALSE(percents.isEmpty());
        EXPECT_EQ(percents.last(), 100);
        // Percentages may repeat but never go back, also when several threads work on the pieces.
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    }
}

TEST(BackupRestore, StreamsInPlaceOfFiles)
{
    TempDataDir tmp;
    const QString folder = tmp.filePath("src");
    QDir().mkpath(folder);
    ASSERT_TRUE(writeFile(folder + "/x.db", QByteArray(40000, 'q')));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TQXBackupFile backup;
    backup.ArchiveOutStream = &buffer;
    // StreamName in place of a path is what selects ArchiveOutStream.
    ASSERT_TRUE(backup.Backup(folder, TQXBackupFile::StreamName, true));
    EXPECT_TRUE(buffer.isOpen()); // the caller's stream stays open
    buffer.close();
    ASSERT_TRUE(writeFile(tmp.filePath("file.arc"), buffer.data()));
    // ArchiveOutStream is still set here. A real path as the archive name takes precedence, so
    // this run goes to the file, and the bytes must equal those sent to the stream.
    ASSERT_TRUE(backup.Backup(folder, tmp.filePath("file.arc"), true));
    EXPECT_EQ(readFile(tmp.filePath("file.arc")), buffer.data());

    // The second buffer reads the first one's byte array in place and makes no copy, so the first
    // must outlive it and stay unchanged meanwhile.
    QBuffer in(&buffer.buffer());
    in.open(QIODevice::ReadOnly);
    TQXBackupFile restore;
    restore.ArchiveInStream = &in;
    ASSERT_TRUE(restore.Restore(TQXBackupFile::StreamName, tmp.filePath("out")));
    EXPECT_EQ(readFile(tmp.filePath("out/x.db")), QByteArray(40000, 'q'));
}

TEST(BackupVolumes, SplitAtMaxSizeAndReadBack)
{
    TempDataDir tmp;
    const QString folder = tmp.filePath("src");
    QDir().mkpath(folder);
    const QByteArray a = randomBytes(5 * 16384 + 10, 11); // stored blocks: about 16 KB each
    const QByteArray b = randomBytes(3 * 16384, 12);
    ASSERT_TRUE(writeFile(folder + "/a.db", a));
    ASSERT_TRUE(writeFile(folder + "/b.db", b));
    ASSERT_TRUE(writeFile(folder + "/c.db", ""));
    // A stored block takes 16388 bytes with its length. Two of them, 32776 bytes, fit in a volume
    // and a third does not, so the files have to be split in the middle of their data.
    const int maxSize = 40000;
    const QString archive = tmp.filePath("vol.arc");
    TQXBackupFile backup;
    backup.MaxSize = maxSize;
    QList<int> asked;
    // Leaving the bool alone means go on; the handler just notes the number of the volume asked
    // for.
    backup.OnNeedDisk = [&](TQXBackupFile &, quint16 id, bool &) { asked.append(id); };
    ASSERT_TRUE(backup.Backup(folder, archive, true));
    // The eight full random pieces alone need 8 * 16388 = 131104 bytes. That is more than three
    // volumes of 40000, so at least four are written and three asked for.
    ASSERT_GE(asked.size(), 3);
    // The first volume is opened without asking, so the numbers start at 2 and rise by one.
    for (int i = 0; i < asked.size(); ++i)
        EXPECT_EQ(asked[i], i + 2);

    // Every volume stays within MaxSize; all but the last end with their volume record.
    const int volumes = int(asked.size()) + 1;
    for (int v = 1; v <= volumes; ++v) {
        // Volume 1 keeps the name given to Backup; VolumeName applies from the second on.
        const QString name = v == 1 ? archive : TQXBackupFile::VolumeName(archive, v);
        const QByteArray bytes = readFile(name);
        EXPECT_LE(bytes.size(), maxSize) << v;
        if (v < volumes) {
            // The volume record is a name length and a name, with no time or data part behind it:
            // 12 is the nine letters of NEXT:DISK plus three digits.
            const QByteArray record =
                le(12) + "NEXT:DISK" + QByteArray::number(v + 1).rightJustified(3, '0');
            EXPECT_TRUE(bytes.endsWith(record)) << v;
        }
        if (v > 1) {
            EXPECT_EQ(bytes.left(4), magic()) << v; // the data part goes on, no header
        }
    }

    const QString out = tmp.filePath("out");
    TQXBackupFile restore;
    QList<int> wanted;
    restore.OnNeedDisk = [&](TQXBackupFile &, quint16 id, bool &) { wanted.append(id); };
    ASSERT_TRUE(restore.Restore(archive, out));
    EXPECT_TRUE(wanted.isEmpty()); // the volumes were all there
    EXPECT_EQ(readFile(out + "/a.db"), a);
    EXPECT_EQ(readFile(out + "/b.db"), b);
    EXPECT_TRUE(QFileInfo(out + "/c.db").isFile());
    EXPECT_EQ(restore.FilesDone(), 3);

    // A missing volume is asked for; cancelling ends the restore without an error box.
    QFile::rename(TQXBackupFile::VolumeName(archive, 2), tmp.filePath("away"));
    TQXBackupFile again;
    Recorder rec;
    rec.attach(again);
    int prompts = 0;
    again.OnNeedDisk = [&](TQXBackupFile &, quint16 id, bool &cont) {
        EXPECT_EQ(id, 2);
        // The first prompt puts the file back and lets the restore continue, which must then look
        // for the volume again. A later prompt cancels.
        if (++prompts == 1)
            QFile::rename(tmp.filePath("away"), TQXBackupFile::VolumeName(archive, 2));
        else
            cont = false;
    };
    EXPECT_TRUE(again.Restore(archive, tmp.filePath("out2")));
    EXPECT_EQ(prompts, 1);
    QFile::rename(TQXBackupFile::VolumeName(archive, 2), tmp.filePath("away"));
    // Starting from 1 makes the next prompt number 2, so the handler cancels at once and does not
    // bring the volume back.
    prompts = 1;
    EXPECT_FALSE(again.Restore(archive, tmp.filePath("out3")));
    EXPECT_TRUE(rec.errors.isEmpty());
}

TEST(BackupVolumes, CancellingTheNextDiskEndsTheBackupQuietly)
{
    TempDataDir tmp;
    const QString folder = tmp.filePath("src");
    QDir().mkpath(folder);
    // 100000 random bytes cannot fit in 40000, so a second volume is certain to be asked for.
    ASSERT_TRUE(writeFile(folder + "/a.db", randomBytes(100000, 1)));
    TQXBackupFile backup;
    Recorder rec;
    rec.attach(backup);
    backup.MaxSize = 40000;
    backup.OnNeedDisk = [](TQXBackupFile &, quint16, bool &cont) { cont = false; };
    EXPECT_FALSE(backup.Backup(folder, tmp.filePath("v.arc"), true));
    EXPECT_TRUE(rec.errors.isEmpty());
    // The question comes before the file is created, so a cancelled volume leaves no empty file
    // behind.
    EXPECT_FALSE(QFileInfo::exists(TQXBackupFile::VolumeName(tmp.filePath("v.arc"), 2)));
    // A volume that cannot hold one block after its records is refused.
    backup.MaxSize = 16484;
    EXPECT_FALSE(backup.Backup(folder, tmp.filePath("w.arc"), true));
    // OnNeedDisk still cancels, and cancelling reports nothing. The code therefore proves that the
    // size itself was refused: 16484 leaves 96 bytes beside a stored block of 16388 for all the
    // records of a volume.
    EXPECT_EQ(rec.errors, QList<int>{TQXBackupFile::errWriteArchive});
}

TEST(BackupRestore, RestoreModes)
{
    TempDataDir tmp;
    const QString folder = tmp.filePath("src");
    QDir().mkpath(folder);
    ASSERT_TRUE(writeFile(folder + "/same.db", "archived"));
    ASSERT_TRUE(writeFile(folder + "/older.db", "archived"));
    ASSERT_TRUE(writeFile(folder + "/missing.db", "archived"));
    // All archived files get one time, so what differs between the cases is the state of the
    // targets alone.
    for (const QString &f : QDir(folder).entryList(QDir::Files))
        ASSERT_TRUE(setTime(folder + "/" + f, kTime));
    const QString archive = tmp.filePath("m.arc");
    TQXBackupFile backup;
    ASSERT_TRUE(backup.Backup(folder, archive, true));

    // An equal time does not count as newer, which is why same.db stays live under rmNewer and
    // rmExistingNewer. The two modes differ only in missing.db: rmNewer creates a file that is
    // absent, rmExistingNewer does not.
    struct Case
    {
        TRestoreMode mode;
        bool same, older, missing; // which targets are written
    } cases[] = {
        {rmAll, true, true, true},
        {rmNoOverwrite, false, false, true},
        {rmNewer, false, true, true},
        {rmExisting, true, true, false},
        {rmExistingNewer, false, true, false},
    };
    for (const Case &c : cases) {
        // A folder per mode, as each case changes its targets.
        const QString out = tmp.filePath(QString("out%1").arg(int(c.mode)));
        QDir().mkpath(out);
        ASSERT_TRUE(writeFile(out + "/same.db", "live"));
        ASSERT_TRUE(setTime(out + "/same.db", kTime));
        ASSERT_TRUE(writeFile(out + "/older.db", "live"));
        ASSERT_TRUE(setTime(out + "/older.db", kTime.addDays(-1)));
        TQXBackupFile restore;
        restore.RestoreMode = c.mode;
        // Files left out because of the mode are no failure, so Restore returns true for all five.
        ASSERT_TRUE(restore.Restore(archive, out)) << c.mode;
        EXPECT_EQ(readFile(out + "/same.db"), c.same ? "archived" : "live") << c.mode;
        EXPECT_EQ(readFile(out + "/older.db"), c.older ? "archived" : "live") << c.mode;
        EXPECT_EQ(QFileInfo::exists(out + "/missing.db"), c.missing) << c.mode;
    }
}

TEST(BackupRestore, LinkInTheTargetFolderIsReplacedNotWrittenThrough)
{
    TempDataDir tmp;
    ASSERT_TRUE(writeFile(tmp.filePath("outside"), "keep me"));
    const QString out = tmp.filePath("out");
    QDir().mkpath(out);
    // The link carries the name the archived file will get. Opening it for writing would follow it
    // and overwrite the file outside the target folder.
    ASSERT_TRUE(QFile::link(tmp.filePath("outside"), out + "/a.db"));
    ASSERT_TRUE(writeFile(tmp.filePath("l.arc"), header("", 3, 1)
                              + fileRecord("/db/a.db", kDosTime, dataPart({storedBlock("new")}))
                              + le(0)));
    TQXBackupFile restore;
    ASSERT_TRUE(restore.Restore(tmp.filePath("l.arc"), out));
    EXPECT_EQ(readFile(tmp.filePath("outside")), "keep me");
    // The link itself has to go and a regular file take its place; the check on outside above
    // shows that its target was not touched.
    EXPECT_FALSE(QFileInfo(out + "/a.db").isSymLink());
    EXPECT_EQ(readFile(out + "/a.db"), "new");
}

TEST(BackupRestore, RestoreEventsMayRenameOrVetoAFile)
{
    TempDataDir tmp;
    const QString folder = tmp.filePath("src");
    QDir().mkpath(folder);
    ASSERT_TRUE(writeFile(folder + "/a.db", "A"));
    ASSERT_TRUE(writeFile(folder + "/b.db", "B"));
    ASSERT_TRUE(setTime(folder + "/a.db", kTime));
    const QString archive = tmp.filePath("e.arc");
    TQXBackupFile backup;
    ASSERT_TRUE(backup.Backup(folder, archive, true));
    const QString out = tmp.filePath("out");
    TQXBackupFile restore;
    QStringList restored;
    // The name arrives as the full target path and by reference, so what the handler writes into
    // it decides where the file goes. fa is the time in its packed form.
    restore.OnRestoreFile = [&](TQXBackupFile &, QString &name, int fa, bool &doRestore) {
        if (name.endsWith("/a.db")) {
            EXPECT_EQ(fa, kDosTime);
            name = out + "/renamed.db";
        } else {
            doRestore = false;
        }
    };
    // Called with the name as changed by OnRestoreFile and while the file is still open, so a
    // handler can work on the stream before it is closed.
    restore.OnFileRestored = [&](TQXBackupFile &, QString &name, QFile &stream) {
        EXPECT_TRUE(stream.isOpen());
        restored.append(QFileInfo(name).fileName());
    };
    ASSERT_TRUE(restore.Restore(archive, out));
    EXPECT_EQ(restored, QStringList{"renamed.db"});
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{"renamed.db"});
    // A vetoed file is not counted, though its data must still be read past to reach the next
    // record.
    EXPECT_EQ(restore.FilesDone(), 1);
}

TEST(BackupRestore, ProgressHandlerStopsTheBackup)
{
    TempDataDir tmp;
    const QString folder = tmp.filePath("src");
    QDir().mkpath(folder);
    ASSERT_TRUE(writeFile(folder + "/a.db", QByteArray(100000, 'a')));
    ASSERT_TRUE(writeFile(folder + "/b.db", QByteArray(100, 'b')));
    TQXBackupFile backup;
    Recorder rec;
    rec.attach(backup);
    int calls = 0;
    backup.OnProgress = [&](TQXBackupFile &, const QString &, TPercentage, bool &cont) {
        // a.db has seven pieces. Stopping at the third call leaves two whole blocks in the
        // archive, as the last check of this test confirms.
        if (++calls == 3)
            cont = false;
    };
    const QString archive = tmp.filePath("stop.arc");
    EXPECT_FALSE(backup.Backup(folder, archive, true));
    EXPECT_TRUE(rec.errors.isEmpty());
    // The archive has no end mark: a restore writes what is there and fails with a read error.
    TQXBackupFile restore;
    // Attaching this recorder takes the application's exception handler over from rec, so the
    // restore's exception lands here.
    Recorder rrec;
    rrec.attach(restore);
    EXPECT_FALSE(restore.Restore(archive, tmp.filePath("out")));
    EXPECT_TRUE(rrec.errors.isEmpty());
    EXPECT_EQ(rrec.raised, QStringList{kUnreadable});
    // An exception ended the run, not a reported code, so ErrorCode stays 0 and the text is the
    // only trace of the reason.
    EXPECT_EQ(restore.ErrorCode(), 0);
    // Pieces already written stay on disk after a failed restore: the target exists but is
    // incomplete, and the caller must go by the return value.
    EXPECT_EQ(readFile(tmp.filePath("out/a.db")), QByteArray(2 * 16384, 'a'));
}

TEST(BackupRestore, MissingArchiveOrFolderAndUnreadableFile)
{
    TempDataDir tmp;
    TQXBackupFile restore;
    Recorder rec;
    rec.attach(restore);
    EXPECT_FALSE(restore.Restore(tmp.filePath("none.arc"), tmp.filePath("out")));
    EXPECT_TRUE(rec.errors.isEmpty()); // no archive: false, no message
    // A header that announces no files, followed by the end mark, is a complete archive, and
    // restoring it succeeds.
    ASSERT_TRUE(writeFile(tmp.filePath("a.arc"), header("", 0, 0) + le(0)));
    EXPECT_TRUE(restore.Restore(tmp.filePath("a.arc"), tmp.filePath("out")));
    EXPECT_FALSE(restore.Restore(tmp.filePath("a.arc"), QString()));
    EXPECT_EQ(rec.errors, QList<int>{TQXBackupFile::errReadFile});

    const QString folder = tmp.filePath("src");
    QDir().mkpath(folder);
    ASSERT_TRUE(writeFile(folder + "/locked.db", "x"));
    QFile::setPermissions(folder + "/locked.db", QFileDevice::Permissions());
    TQXBackupFile backup;
    Recorder brec;
    brec.attach(backup);
    if (!QFile(folder + "/locked.db").open(QIODevice::ReadOnly)) { // not when running as root
        EXPECT_FALSE(backup.Backup(folder, tmp.filePath("b.arc"), true));
        EXPECT_EQ(brec.errors, QList<int>{TQXBackupFile::errReadFile});
        EXPECT_EQ(brec.texts, QStringList{QStringLiteral("不能读文件")});
    }
    EXPECT_FALSE(backup.Backup(folder, tmp.filePath("no/such/dir/b.arc"), false));
}

namespace {

// A small archive of two files, built by hand, and the damaged forms of it.
QByteArray goodArchive()
{
    // One deflated and one stored block, so cuts fall into both forms. The header's 20 is the sum
    // of two contents of ten bytes.
    return header("", 20, 2) + fileRecord("/db/a.db", kDosTime, dataPart({deflatedBlock("0123456789")}))
           + fileRecord("/db/b.db", kDosTime, dataPart({storedBlock("abcdefghij")})) + le(0);
}

QByteArray oneFile(const QByteArray &name, const QByteArray &data, int32_t count = 1)
{
    // The size announced is 10 whatever the data holds, so a case built with this must fail by its
    // own damage and not be judged by that total.
    return header("", 10, count) + fileRecord(name, kDosTime, data) + le(0);
}

} // namespace

TEST(BackupDamage, EveryTruncationFailsWithAReadError)
{
    TempDataDir tmp;
    const QByteArray good = goodArchive();
    ASSERT_TRUE(writeFile(tmp.filePath("good.arc"), good));
    // One object serves all the cuts, which also checks that a failed run leaves nothing behind
    // that disturbs the next.
    TQXBackupFile restore;
    // The undamaged archive has to restore first; otherwise the failures below would prove nothing
    // about the cuts.
    ASSERT_TRUE(restore.Restore(tmp.filePath("good.arc"), tmp.filePath("ok")));
    // From the empty file up to an archive that lacks just the last byte of its end mark. Even
    // then, with both files complete, the restore must not report success.
    for (int cut = 0; cut < good.size(); ++cut) {
        const QString name = tmp.filePath("cut.arc");
        ASSERT_TRUE(writeFile(name, good.left(cut)));
        Recorder rec;
        rec.attach(restore);
        EXPECT_FALSE(restore.Restore(name, tmp.filePath("out"))) << cut;
        // Cut inside a restored file's data: that file cannot be read (code 1); anywhere else
        // the archive cannot be read, or a data part lacks its magic: the exception's text.
        if (rec.errors.isEmpty()) {
            // Exactly one report per failure: either one exception or one code, not both.
            ASSERT_EQ(rec.raised.size(), 1) << cut;
            EXPECT_TRUE(rec.raised.first() == kUnreadable || rec.raised.first() == kInvalid) << cut;
        } else {
            EXPECT_EQ(rec.errors, QList<int>{TQXBackupFile::errReadFile}) << cut;
            EXPECT_TRUE(rec.raised.isEmpty()) << cut;
        }
    }
}

TEST(BackupDamage, DamagedArchivesFailWithTheirMessage)
{
    // One byte more than a piece may hold. Its compressed form is tiny, so the block's length is
    // acceptable and the excess shows only while inflating.
    const QByteArray piece(16385, 'x');
    const QByteArray longStream = zlibStream(piece, 1); // inflates to more than one piece
    const QByteArray small = zlibStream("0123456789", 1);
    QByteArray corrupt = small;
    corrupt[corrupt.size() - 1] = char(corrupt[corrupt.size() - 1] ^ 0x55); // Adler-32 wrong
    // Removes the four bytes of the checksum and one byte of the compressed data. The block length
    // is later taken from the shortened stream, so the record is consistent and only the stream
    // lacks its end.
    const QByteArray noEnd = small.left(small.size() - 5);
    // Damage in the data of a file being restored is reported as a code through OnError; damage in
    // the structure around it, such as names, counts and volume records, ends in an exception. The
    // same wrong magic thus gives errReadFile in a.db but kInvalid in the skipped FILE:LIST.
    struct Case
    {
        const char *what;
        // In the last two cases chopped(4) drops the end mark, so the volume record stands where
        // the next name is expected. INT32_MIN is a case of its own because it has no positive
        // counterpart: negating it to get a stored length would overflow.
        QByteArray archive;
        int error;          // the code reported, 0 for none
        const QString raised; // the exception's text, or empty
    } cases[] = {
        {"bad magic", header("", 10, 1) + fileRecord("/db/a.db", kDosTime, QByteArray("EC3\0", 4) + le(0)) + le(0),
         TQXBackupFile::errReadFile, {}},
        {"bad magic of a part that is skipped",
         header("", 10, 1) + fileRecord("FILE:LIST", kDosTime, QByteArray("EC3\0", 4) + le(0)) + le(0), 0,
         kInvalid},
        {"magic without its zero", header("", 10, 1) + fileRecord("/db/a.db", kDosTime, "EC2x" + le(0)) + le(0),
         TQXBackupFile::errReadFile, {}},
        {"block longer than a piece", oneFile("/db/a.db", magic() + le(16385) + QByteArray(16385, 'a') + le(0)),
         TQXBackupFile::errReadFile, {}},
        {"stored block longer than a piece", oneFile("/db/a.db", magic() + le(-16385) + QByteArray(16385, 'a') + le(0)),
         TQXBackupFile::errReadFile, {}},
        {"most negative length", oneFile("/db/a.db", magic() + le(INT32_MIN) + le(0)),
         TQXBackupFile::errReadFile, {}},
        {"block inflates beyond 16384 bytes", oneFile("/db/a.db", dataPart({le(int32_t(longStream.size())) + longStream})),
         TQXBackupFile::errReadFile, {}},
        {"stream that does not end", oneFile("/db/a.db", dataPart({le(int32_t(noEnd.size())) + noEnd})),
         TQXBackupFile::errReadFile, {}},
        {"bytes after the stream", oneFile("/db/a.db", dataPart({le(int32_t(small.size() + 2)) + small + "zz"})),
         TQXBackupFile::errReadFile, {}},
        {"corrupt stream", oneFile("/db/a.db", dataPart({le(int32_t(corrupt.size())) + corrupt})),
         TQXBackupFile::errCompression, {}},
        {"block length beyond the archive", oneFile("/db/a.db", magic() + le(9000) + "abc"),
         TQXBackupFile::errReadFile, {}},
        {"name ending in ..", oneFile("/db/..", dataPart({storedBlock("x")})), 0, kInvalid},
        {"name that is only ..", oneFile("..", dataPart({storedBlock("x")})), 0, kInvalid},
        {"absolute name without a file", oneFile("/", dataPart({storedBlock("x")})), 0, kInvalid},
        {"drive without a file", oneFile("c:\\", dataPart({storedBlock("x")})), 0, kInvalid},
        {"control character", oneFile("/db/a\nb", dataPart({storedBlock("x")})), 0, kInvalid},
        {"name not in GBK", oneFile("/db/\xff\xff", dataPart({storedBlock("x")})), 0, kInvalid},
        {"same file twice", header("", 2, 2) + fileRecord("/db/a.db", kDosTime, dataPart({storedBlock("x")}))
                                + fileRecord("/other/A.DB", kDosTime, dataPart({storedBlock("y")})) + le(0),
         0, kInvalid},
        {"more files than announced", header("", 2, 1) + fileRecord("/db/a.db", kDosTime, dataPart({}))
                                          + fileRecord("/db/b.db", kDosTime, dataPart({})) + le(0),
         0, kInvalid},
        {"negative file count", header("", 0, -1) + le(0), 0, kInvalid},
        {"negative name length", header("", 0, 1) + le(-3) + le(0), 0, kInvalid},
        {"huge name length", header("", 0, 1) + le(0x7FFFFFFF) + le(0), 0, kInvalid},
        {"name beyond the archive", header("", 0, 1) + le(100) + "/db/a", 0, kUnreadable},
        {"huge title", le(0x7FFFFFF0) + le(0) + le(0) + le(0), 0, kUnreadable},
        {"volume record before any file", header("", 0, 1) + le(12) + "NEXT:DISK002" + le(0),
         0, kInvalid},
        {"volume record pointing back", oneFile("/db/a.db", dataPart({})).chopped(4) + le(12) + "NEXT:DISK001",
         0, kInvalid},
        {"volume record without digits", oneFile("/db/a.db", dataPart({})).chopped(4) + le(12) + "NEXT:DISKabc",
         0, kInvalid},
    };
    // Duplicates are judged by the reduced name without regard to case: /db/a.db and /other/A.DB
    // both lead to a.db, and the second is refused before it can replace the first.
    for (const Case &c : cases) {
        TempDataDir tmp;
        const QString name = tmp.filePath("bad.arc");
        ASSERT_TRUE(writeFile(name, c.archive));
        TQXBackupFile restore;
        Recorder rec;
        rec.attach(restore);
        // Keeps a message box from waiting for an answer. Cancelling reports nothing, so a bad
        // volume record that was merely asked for would fail the check on the exception's text.
        restore.OnNeedDisk = [](TQXBackupFile &, quint16, bool &cont) { cont = false; };
        EXPECT_FALSE(restore.Restore(name, tmp.filePath("out"))) << c.what;
        EXPECT_EQ(rec.errors, c.error ? QList<int>{c.error} : QList<int>{})
            << c.what << " " << restore.LastDetail().toStdString();
        EXPECT_EQ(rec.raised, c.raised.isEmpty() ? QStringList{} : QStringList{c.raised}) << c.what;
        // ErrorCode and RaisedText must tell a caller without handlers the same as the recorder
        // got.
        EXPECT_EQ(restore.ErrorCode(), c.error) << c.what;
        EXPECT_EQ(restore.RaisedText(), c.raised) << c.what;
        if (!rec.texts.isEmpty()) {
            EXPECT_EQ(rec.texts.first(), TQXBackupFile::ErrorText(c.error));
        }
        // Nothing lands outside the target folder.
        QStringList outside = QDir(tmp.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        // The target folder may or may not have been created before the failure, so it is taken
        // out of the comparison; removeAll accepts both.
        outside.removeAll("out");
        // The listing comes sorted by name, so this order matters. A file restored beside the
        // target folder would appear as an extra entry.
        EXPECT_EQ(outside, (QStringList{"alias.ini", "bad.arc", "db"})) << c.what;
    }
}

TEST(BackupDamage, ErrorsWithoutAHandlerShowTheErrorBox)
{
    TempDataDir tmp;
    // Takes the message boxes in place of the user and keeps them for the checks. No OnError is
    // set in this test, which is what sends the error to a box.
    testhelpers::MessageResponder boxes;
    // A code: its text in the error box.
    ASSERT_TRUE(writeFile(tmp.filePath("bad.arc"),
                          header("", 10, 1) + fileRecord("/db/a.db", kDosTime, QByteArray("EC3\0", 4) + le(0)) + le(0)));
    TQXBackupFile restore;
    EXPECT_FALSE(restore.Restore(tmp.filePath("bad.arc"), tmp.filePath("out")));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("错误信息"));
    EXPECT_EQ(boxes.last().text, QStringLiteral("不能读文件"));
    EXPECT_EQ(boxes.last().icon, ui::MessageIcon::Error);
    // No code: the exception that ended the restore, through the program's exception handler.
    boxes.clear();
    // Without this the exception would have no handler to show it. The handler puts the word
    // Exception and a colon before the text, unlike the box for a code.
    InstallAppExceptionHandler();
    ASSERT_TRUE(writeFile(tmp.filePath("bad.arc"), header("", 0, 1) + le(-3)));
    EXPECT_FALSE(restore.Restore(tmp.filePath("bad.arc"), tmp.filePath("out")));
    // Removed before the checks, since a failing ASSERT leaves the function at once and would
    // carry the handler into the tests that follow.
    ui::Application::setExceptionHandler({});
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("错误信息"));
    EXPECT_EQ(boxes.last().text, QStringLiteral("Exception:无效的备份文件"));
    EXPECT_EQ(boxes.last().icon, ui::MessageIcon::Error);
    // The run before on this same object ended with a code, so each run must start by clearing it.
    EXPECT_EQ(restore.ErrorCode(), 0);

    // The next volume is asked for with OK and Cancel; Cancel ends the backup.
    const QString folder = tmp.filePath("src");
    QDir().mkpath(folder);
    ASSERT_TRUE(writeFile(folder + "/a.db", randomBytes(60000, 5)));
    boxes.clear();
    // The answer has to be set before Backup, which blocks on the question while it runs.
    boxes.answer(ui::MessageAnswer::Cancel);
    TQXBackupFile backup;
    backup.MaxSize = 40000;
    EXPECT_FALSE(backup.Backup(folder, tmp.filePath("v.arc"), true));
    // The single box is the question itself; a cancelled backup must not add an error box.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("请插入一个空白的磁盘2并且按《确定》按钮继续。"));
    EXPECT_EQ(boxes.last().buttons, ui::MessageButtons::OkCancel);
}
