#include "shell/backup/BackupRestoreUnit.h"


#include "platform/db/Database.h"
#include "platform/db/TableUtil.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXSettingUnit.h"
#include "platform/os/Registry.h"
#include "platform/os/Shell.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>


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

// Text that may stand inside a file name: no separator, no control character.
bool isPlainNamePart(const QString &text)
{
    for (const QChar c : text)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

void copyTime(const QString &from, const QString &to)
{
    const QDateTime when = QFileInfo(from).lastModified();
    QFile f(to);
    if (when.isValid() && f.open(QIODevice::ReadWrite))
        f.setFileTime(when, QFileDevice::FileModificationTime);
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
    // The dialog opens where the archives are: the backup folder chosen last.
    const QString folder =
        os::RegistryKey().readString(QLatin1String(TBackupRestore::kBackupFolderValue));
    return QFileDialog::getOpenFileName(ui::activeOwnerWindow(), QString(),
                                        QDir::fromNativeSeparators(folder));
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

bool SnapshotDatabaseFolder(const QString &databaseFolder, const QString &snapshot, QString *error)
{
    const QString databaseFile = db::Database::fileNameIn(databaseFolder);
    const QString databaseName = QFileInfo(databaseFile).fileName();
    if (QFileInfo(databaseFile).isFile()) {
        const QString copy = QDir(snapshot).filePath(databaseName);
        if (!db::copyDatabaseFile(databaseFile, copy, error))
            return false;
        copyTime(databaseFile, copy);
    }
    const QDir dir(databaseFolder);
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString name = fi.fileName();
        if (name == databaseName || db::isJournalOf(name, databaseName))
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
                          const QString &databaseFolder, QString *error,
                          const TRestoreStepWatcher &watch)
{
    auto failWith = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    auto step = [&](TRestoreStep s) {
        if (watch)
            watch(s);
    };
    // The real folder: when the database folder is a link, the link stays and what it points
    // to is swapped.
    const TRestoreSwapNames names(databaseFolder);
    const QString live = names.Live;
    if (live.isEmpty() || !QFileInfo(live).isDir())
        return failWith(QStringLiteral("no database folder ") + databaseFolder);
    // A restore cut short earlier is finished or undone first: its folders are not this one's.
    if (!RecoverInterruptedRestore(live, error))
        return false;
    const TRestoreLock lock(names);
    if (!lock.Locked())
        return failWith(live + QStringLiteral(" is being restored by another process"));
    const QString stage = names.Stage;
    if (!QDir().mkdir(stage))
        return failWith(QStringLiteral("cannot make ") + stage);
    auto dropStage = [&] { QDir(stage).removeRecursively(); };

    if (!component.Restore(archive, stage)) {
        dropStage();
        return failWith(component.LastDetail().isEmpty() ? QStringLiteral("archive not restored")
                                                         : component.LastDetail());
    }
    step(TRestoreStep::Unpacked);
    respellRestoredNames(stage, live);
    QString problem;
    if (!db::checkDatabaseFile(db::Database::fileNameIn(stage), &problem)) {
        dropStage();
        return failWith(problem);
    }
    QFile::setPermissions(stage, QFileInfo(live).permissions());
    if (!SyncFolderToDisk(stage)) {
        dropStage();
        return failWith(QStringLiteral("cannot write ") + stage + QStringLiteral(" to the disk"));
    }
    step(TRestoreStep::Synced);
    return SwapInRestoredFolder(names, error, watch);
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

void TBackupRestore::AutomaticBackupOffer(const TBackupPlace &place)
{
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
    QString snapshot = NewFolderBeside(place.DatabaseFolder, QStringLiteral(".snapshot"));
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
            else if (!(ok = os::commitWhole(out)))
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
