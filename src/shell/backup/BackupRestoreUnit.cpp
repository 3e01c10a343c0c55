#include "shell/backup/BackupRestoreUnit.h"

#include "platform/db/Database.h"
#include "platform/db/Functions.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXSettingUnit.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

const QString kBackupCaption = QStringLiteral("正在备份数据.....");
const QString kRestoreCaption = QStringLiteral("正在恢复数据.....");
const QString kCloseOthers = QStringLiteral("请先关闭其它的窗口");
const QString kNoFolder = QStringLiteral("没有指定保存备份文件的位置,不能备份数据");
const QString kBackupFailed = QStringLiteral("数据备份失败");
const QString kBackedUpTo = QStringLiteral("数据库成功备份到：");
const QString kPackFailed = QStringLiteral("但是数据库整理过程发生错误");
const QString kAskDocuments = QStringLiteral("是否备份电子文件");
const QString kCopyDocumentsByHand = QStringLiteral(
    "vezevo电子文档需要手工备份,如果要备份电子文档请将软件安装目录下的DataFile目录下的文件复制到其他地方保存起来");
const QString kRestored = QStringLiteral("备份的数据库文件已成功恢复");
const QString kRestoreDocumentsByHand = QStringLiteral(
    "晴川vezevo电子文档需要手工恢复,如果要恢复晴川vezevo电子文档请将备份的晴川vezevo电子文档复制到软件安装目录下的DataFile目录里");
const QString kRestoreFailed = QStringLiteral("备份的数据库文件恢复失败");

QString withSeparator(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + u'/';
}

bool sameFolder(const QString &a, const QString &b)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(a)) == QDir::cleanPath(QDir::fromNativeSeparators(b));
}

// A new folder beside `folder`, named after it with `tag` and a unique ending.
QString newFolderBeside(const QString &folder, const QString &tag)
{
    const QFileInfo fi(QDir::cleanPath(folder));
    QTemporaryDir dir(fi.absolutePath() + u'/' + fi.fileName() + tag + QStringLiteral("-XXXXXX"));
    if (!dir.isValid())
        return QString();
    dir.setAutoRemove(false);
    return dir.path();
}

// Text that may stand inside a file name: no separator, no control character.
bool isPlainNamePart(const QString &text)
{
    for (const QChar c : text)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

bool isJournalOf(const QString &name, const QString &databaseName)
{
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        if (name == databaseName + QLatin1String(suffix))
            return true;
    return false;
}

void copyTime(const QString &from, const QString &to)
{
    const QDateTime when = QFileInfo(from).lastModified();
    QFile f(to);
    if (when.isValid() && f.open(QIODevice::ReadWrite))
        f.setFileTime(when, QFileDevice::FileModificationTime);
}

// SQLite's online backup of the database open on `source` into the file `target`.
bool backupDatabaseFile(sqlite3 *source, const QString &target, QString *error)
{
    sqlite3 *dest = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(target).constData(), &dest,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(dest, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(dest);
        return false;
    }
    sqlite3_backup *b = sqlite3_backup_init(dest, "main", source, "main");
    if (!b) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(dest));
        sqlite3_close_v2(dest);
        return false;
    }
    // All pages in one step, under one read lock: the copy is the database at one moment.
    QElapsedTimer waited;
    waited.start();
    do {
        rc = sqlite3_backup_step(b, -1);
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waited.elapsed() < 60000)
            sqlite3_sleep(20);
        else if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            break;
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(b);
    const int finish = sqlite3_errcode(dest);
    const bool ok = rc == SQLITE_DONE && finish == SQLITE_OK;
    if (!ok && error)
        *error = QString::fromUtf8(sqlite3_errstr(rc == SQLITE_DONE ? finish : rc));
    if (sqlite3_close(dest) != SQLITE_OK)
        return false;
    return ok;
}

QString asciiLower(const QString &name)
{
    QString out = name;
    for (QChar &c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

// The archive keeps names with their ASCII letters in lower case. Restored files get back the
// spelling the database folder uses: the database file's own name, and the names of the files
// the live folder holds.
void respellRestoredNames(const QString &stage, const QString &live)
{
    QHash<QString, QString> spelling;
    for (const QString &name : QDir(live).entryList(QDir::Files | QDir::Hidden | QDir::System))
        spelling.insert(asciiLower(name), name);
    const QString databaseName = QFileInfo(db::Database::fileNameIn(live)).fileName();
    spelling.insert(asciiLower(databaseName), databaseName);
    QDir dir(stage);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString wanted = spelling.value(asciiLower(name));
        if (!wanted.isEmpty() && wanted != name && !dir.exists(wanted))
            dir.rename(name, wanted);
    }
}

} // namespace

// ---- Standard services -------------------------------------------------------------------

void TBackupServices::ShowPrompt(const QString &text)
{
    ::ShowPrompt(text);
}

bool TBackupServices::AskYesNo(const QString &text)
{
    return ::AskYesNo(text);
}

bool TBackupServices::CopyFiles(const QString &from, const QString &to)
{
    return ::CopyFiles(from, to);
}

void TBackupServices::InvalidateLogon()
{
    ::CurrentUserId = QLatin1String(kNoUser);
    ::IsAdministrator = false;
}

TBackupPlace TBackupPlace::FromProgramVariables()
{
    TBackupPlace place;
    place.DatabaseFolder = ::DatabaseFolder;
    place.DataFolder = ::DataFolder;
    place.CurrentCompanyName = ::CurrentCompanyName;
    place.JustEnrolled = ::JustEnrolled;
    return place;
}

QString TBackupServices::ChooseArchiveToRestore()
{
    return QFileDialog::getOpenFileName(ui::activeOwnerWindow());
}

QDateTime TBackupServices::Now()
{
    return QDateTime::currentDateTime();
}

bool TBackupServices::GetSettingFlag(const QString &name)
{
    return ::GetSettingFlag(name);
}

void TBackupServices::ProgressStart(const QString &caption)
{
    QXThread.Caption = caption;
    QXThread.Start();
}

void TBackupServices::ProgressStop()
{
    QXThread.Stop();
}

bool TBackupServices::IsAdministrator()
{
    return ::IsAdministrator;
}

// ---- Folder snapshot and staged restore --------------------------------------------------

bool CheckDatabaseFile(const QString &path, QString *error)
{
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("no database file ") + path;
        return false;
    }
    sqlite3 *h = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY,
                             nullptr);
    QStringList problems;
    if (rc == SQLITE_OK)
        rc = db::registerFunctions(h);
    sqlite3_stmt *st = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            problems << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK)
        problems << QString::fromUtf8(h ? sqlite3_errmsg(h) : sqlite3_errstr(rc));
    sqlite3_finalize(st);
    sqlite3_close_v2(h);
    const bool ok = problems == QStringList{QStringLiteral("ok")};
    if (!ok && error)
        *error = problems.join(u'\n');
    return ok;
}

bool SnapshotDatabaseFolder(const QString &databaseFolder, const QString &snapshot, QString *error)
{
    const QString databaseFile = db::Database::fileNameIn(databaseFolder);
    const QString databaseName = QFileInfo(databaseFile).fileName();
    db::Database &live = db::Database::instance();
    if (QFileInfo(databaseFile).isFile()) {
        sqlite3 *source = nullptr;
        bool own = false;
        if (live.isOpen() && sameFolder(live.directory(), databaseFolder)) {
            source = live.handle();
        } else {
            own = true;
            if (sqlite3_open_v2(QFile::encodeName(databaseFile).constData(), &source,
                                SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
                if (error)
                    *error = QStringLiteral("cannot open ") + databaseFile;
                sqlite3_close_v2(source);
                return false;
            }
            sqlite3_busy_timeout(source, live.busyTimeout());
        }
        const QString copy = QDir(snapshot).filePath(databaseName);
        const bool ok = backupDatabaseFile(source, copy, error);
        if (own)
            sqlite3_close_v2(source);
        if (!ok)
            return false;
        copyTime(databaseFile, copy);
    }
    const QDir dir(databaseFolder);
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString name = fi.fileName();
        if (name == databaseName || isJournalOf(name, databaseName))
            continue;
        const QString target = QDir(snapshot).filePath(name);
        if (!QFile::copy(fi.absoluteFilePath(), target)) {
            if (error)
                *error = QStringLiteral("cannot copy ") + fi.absoluteFilePath();
            return false;
        }
        copyTime(fi.absoluteFilePath(), target);
    }
    return true;
}

bool RestoreIntoNewFolder(TQXBackupFile &component, const QString &archive,
                          const QString &databaseFolder, QString *error)
{
    auto failWith = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // The real folder: when the database folder is a link, the link stays and what it points
    // to is swapped.
    const QString live = QFileInfo(databaseFolder).canonicalFilePath();
    if (live.isEmpty() || !QFileInfo(live).isDir())
        return failWith(QStringLiteral("no database folder ") + databaseFolder);
    const QString stage = newFolderBeside(live, QStringLiteral(".restore"));
    if (stage.isEmpty())
        return failWith(QStringLiteral("cannot make a folder beside ") + live);
    auto dropStage = [&] { QDir(stage).removeRecursively(); };

    if (!component.Restore(archive, stage)) {
        dropStage();
        return failWith(component.LastDetail().isEmpty() ? QStringLiteral("archive not restored")
                                                         : component.LastDetail());
    }
    respellRestoredNames(stage, live);
    QString problem;
    if (!CheckDatabaseFile(db::Database::fileNameIn(stage), &problem)) {
        dropStage();
        return failWith(problem);
    }
    QFile::setPermissions(stage, QFileInfo(live).permissions());

    // The swap: the live folder steps aside, the restored one takes its name; the old folder
    // is only removed once the new one is in place.
    const QString old = newFolderBeside(live, QStringLiteral(".old"));
    if (old.isEmpty() || !QDir().rmdir(old) || !QDir().rename(live, old)) {
        dropStage();
        return failWith(QStringLiteral("cannot move ") + live + QStringLiteral(" aside"));
    }
    if (!QDir().rename(stage, live)) {
        QDir().rename(old, live);
        dropStage();
        return failWith(QStringLiteral("cannot move the restored folder to ") + live);
    }
    // What the archive does not hold stays where it was: every entry of the old folder that
    // the restore did not replace moves into the new one (subfolders, which the archive never
    // takes, files made after the backup, archives kept there). The old database's journals
    // stay behind with the file they belong to. The old folder goes only once it holds nothing
    // but what was replaced.
    const QString databaseName = QFileInfo(db::Database::fileNameIn(live)).fileName();
    const QDir from(old), to(live);
    bool allMoved = true;
    for (const QString &name :
         from.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QFileInfo there(to.filePath(name));
        if (isJournalOf(name, databaseName) || there.exists() || there.isSymLink())
            continue;
        if (!QDir().rename(from.filePath(name), to.filePath(name)))
            allMoved = false;
    }
    if (allMoved)
        QDir(old).removeRecursively();
    return true;
}

// ---- The procedures ----------------------------------------------------------------------

TBackupRestore::TBackupRestore(TBackupServices &services) : m_services(services)
{
    // As the main window sets its archive component.
    QXBackupFile.SetBackupMode(bmAll);
    QXBackupFile.CompressionLevel = clFastest;
    QXBackupFile.RestoreMode = rmAll;
    QXBackupFile.MaxSize = 0;
    QXBackupFile.SetArchiveFlag = false;
    QXBackupFile.SaveFileID = false;
}

QString TBackupRestore::Stamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd hh.mm"));
}

QString TBackupRestore::ArchiveName(const QString &folder, const QString &company,
                                    const QDateTime &when)
{
    return withSeparator(folder) + company + QStringLiteral("vezevo") + Stamp(when)
           + QStringLiteral("备份文件");
}

QString TBackupRestore::DocumentCopyName(const QString &folder, const QString &company,
                                         const QDateTime &when)
{
    return withSeparator(folder) + company + QStringLiteral("vezevo") + Stamp(when)
           + QStringLiteral("电子文档备份文件");
}

void TBackupRestore::AutomaticBackupOffer(const TBackupPlace &place, bool hasBackupRight)
{
    if (!hasBackupRight)
        return;
    if (m_services.GetSettingFlag(QStringLiteral("不自动数据备份")) || place.JustEnrolled)
        return;
    if (!m_services.AskYesNo(QStringLiteral("是否备份数据")))
        return;
    runBackup(place, Mode::Automatic);
}

bool TBackupRestore::BackupDatabase(const TBackupPlace &place)
{
    if (m_services.AnyProgramWindowOpen()) {
        m_services.ShowPrompt(kCloseOthers);
        return false;
    }
    m_services.CloseAllDataSets();
    return runBackup(place, Mode::Interactive);
}

QString TBackupRestore::backupFolder(const TBackupPlace &place, Mode mode)
{
    const QString value = QLatin1String(kBackupFolderValue);
    QString folder = m_services.GetBackupFolder(value, mode == Mode::Interactive);
    if (folder.isEmpty()) {
        m_services.ShowPrompt(kNoFolder);
        return QString();
    }
    // An archive is never written into the database folder itself.
    if (sameFolder(folder, place.DatabaseFolder))
        folder = withSeparator(place.DataFolder);
    return m_services.CheckBackupFolder(value, folder, mode == Mode::Automatic);
}

bool TBackupRestore::writeArchive(const TBackupPlace &place, const QString &archive)
{
    QString snapshot = newFolderBeside(place.DatabaseFolder, QStringLiteral(".snapshot"));
    if (snapshot.isEmpty()) {
        QTemporaryDir temp;
        temp.setAutoRemove(false);
        if (!temp.isValid())
            return false;
        snapshot = temp.path();
    }
    bool ok = SnapshotDatabaseFolder(place.DatabaseFolder, snapshot);
    if (ok && QXBackupFile.MaxSize != 0) {
        // Volumes are named after the archive: written in place. An earlier archive goes first.
        if (QFileInfo::exists(archive))
            QFile::remove(archive);
        ok = QXBackupFile.Backup(withSeparator(snapshot), archive, true);
    } else if (ok) {
        // One volume is written under a passing name beside the archive and takes the
        // archive's name, on the disk, only once it is complete: an earlier archive of that
        // name stays until then, and a failed backup leaves nothing under that name.
        // (A stopped or failed backup has been reported by the component; a passing file that
        // cannot be made or renamed is reported here as the archive not written.)
        QSaveFile out(archive);
        if (!out.open(QIODevice::WriteOnly)) {
            QXBackupFile.ReportError(TQXBackupFile::errWriteArchive);
            ok = false;
        } else {
            QXBackupFile.ArchiveOutStream = &out;
            ok = QXBackupFile.Backup(withSeparator(snapshot), TQXBackupFile::StreamName, true);
            QXBackupFile.ArchiveOutStream = nullptr;
            if (!ok)
                out.cancelWriting();
            else if (!(ok = out.commit()))
                QXBackupFile.ReportError(TQXBackupFile::errWriteArchive);
        }
    }
    QDir(snapshot).removeRecursively();
    return ok;
}

bool TBackupRestore::runBackup(const TBackupPlace &place, Mode mode)
{
    const bool automatic = mode == Mode::Automatic;
    const QString folder = backupFolder(place, mode);
    if (folder.isEmpty())
        return false;

    struct StopAtEnd
    {
        TBackupServices &s;
        ~StopAtEnd() { s.ProgressStop(); }
    } stopAtEnd{m_services};

    m_services.ProgressStart(kBackupCaption);
    const QDateTime now = m_services.Now();
    const QString archive = ArchiveName(folder, place.CurrentCompanyName, now);
    if (automatic)
        m_services.CloseAllDataSets();
    // The company name, a stored value, is part of the file names: it must not lead them out
    // of the chosen folder.
    if (!isPlainNamePart(place.CurrentCompanyName) || !writeArchive(place, archive)) {
        m_services.ProgressStop();
        m_services.ShowPrompt(kBackupFailed);
        return false;
    }

    const QString documents = DocumentCopyName(folder, place.CurrentCompanyName, now);
    const QString backedUp = kBackedUpTo + archive;
    try {
        QXPackTable.PackAllTables();
    } catch (const std::exception &) {
        if (!automatic)
            m_services.ProgressStop();
        m_services.ShowPrompt(backedUp + QStringLiteral("\n\r") + kPackFailed);
        if (!automatic)
            return false;
    }

    const QString dataFile = withSeparator(place.DataFolder) + QLatin1String(kDataFileFolder);
    if (!QFileInfo(dataFile).isDir()) {
        m_services.ProgressStop();
        m_services.ShowPrompt(backedUp);
        return true;
    }
    if (!automatic)
        m_services.ProgressStop();
    if (!m_services.AskYesNo(kAskDocuments)) {
        m_services.ProgressStop();
        m_services.ShowPrompt(backedUp);
        return true;
    }
    if (!automatic)
        m_services.ProgressStart(kBackupCaption);
    const bool copied = m_services.CopyFiles(dataFile, documents);
    m_services.ProgressStop();
    m_services.ShowPrompt(copied ? backedUp : backedUp + QStringLiteral("\r\n") + kCopyDocumentsByHand);
    return true;
}

bool TBackupRestore::RestoreDatabase(const TBackupPlace &place)
{
    if (!m_services.IsAdministrator()) {
        m_services.ShowPrompt(QStringLiteral("只有系统管理员才能有恢复数据库的权限"));
        return false;
    }
    if (m_services.AnyProgramWindowOpen()) {
        m_services.ShowPrompt(kCloseOthers);
        return false;
    }
    m_services.CloseAllDataSets();
    db::Database &db = db::Database::instance();
    const bool wasOpen = db.isOpen();
    const QString alias = db.alias();
    const QString directory = db.directory();
    db.close();
    // The database is connected again when the procedure ends; a failure to do so comes back
    // with the next statement, through the application's error handling.
    auto reconnect = [&] {
        if (!wasOpen)
            return;
        try {
            if (!alias.isEmpty())
                db.open(alias);
            else
                db.openDirectory(directory);
        } catch (const std::exception &) {
        }
    };

    const QString archive = m_services.ChooseArchiveToRestore();
    if (archive.isEmpty()) {
        reconnect();
        return false;
    }
    const QString question = QStringLiteral("如果进行恢复操作，备份文件以后进行的数据库操作的数据会丢失，")
                             + QStringLiteral("\r\n") + QStringLiteral("是否用文件：") + u'"'
                             + archive + u'"' + QStringLiteral(" 恢复数据库");
    if (!m_services.AskYesNo(question)) {
        reconnect();
        return false;
    }
    m_services.ProgressStart(kRestoreCaption);
    const bool restored = RestoreIntoNewFolder(QXBackupFile, archive, place.DatabaseFolder);
    m_services.ProgressStop();
    reconnect();
    if (!restored) {
        m_services.ShowPrompt(kRestoreFailed);
        return false;
    }
    m_services.ShowPrompt(kRestored + QStringLiteral("\r\n") + kRestoreDocumentsByHand);
    m_services.InvalidateLogon();
    return true;
}
