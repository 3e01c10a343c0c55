/*
 * Replaces a live database folder by a restored one through two renames, with a mark file deciding
 * which way an interrupted run is settled. SwapInRestoredFolder goes straight through the
 * sequence; RecoverInterruptedRestore works out from the folders it finds how far a run got and
 * rejoins it, and both end in finishSwap. The progress is kept only in the file system, so
 * moveFolder, dropFolder and dropMark sync the parent folder to get the steps onto the disk in
 * order. SwapInRestoredFolder does not take the lock itself, while the recovery does.
 */
#include "shell/backup/RestoreSwapUnit.h"

#include "platform/db/Database.h"
#include "platform/db/TableUtil.h"
#include "platform/os/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

namespace {

// Returns false in every case, so a caller can set the reason and leave in one statement; a null
// error just drops the text.
bool failed(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// A link to a folder does not count, so the swap's decisions rest on real folders only.
bool isFolder(const QString &path)
{
    const QFileInfo fi(path);
    return fi.isDir() && !fi.isSymLink();
}

// A rename or removal is recorded in the folder that holds the entry, so that folder is what has
// to be synced.
void syncParentOf(const QString &path)
{
    os::syncToDisk(QFileInfo(path).absolutePath());
}

// A rename of a folder beside another, on the disk before the next step.
bool moveFolder(const QString &from, const QString &to)
{
    if (!QDir().rename(from, to))
        return false;
    syncParentOf(to);
    return true;
}

// A folder that is already absent counts as success, which lets the recovery repeat a removal that
// an earlier run completed.
bool dropFolder(const QString &path)
{
    if (!QFileInfo::exists(path))
        return true;
    const bool gone = QDir(path).removeRecursively();
    syncParentOf(path);
    return gone;
}

bool dropMark(const TRestoreSwapNames &names)
{
    if (QFileInfo::exists(names.Mark) && !QFile::remove(names.Mark))
        return false;
    syncParentOf(names.Mark);
    return true;
}

// Moves every entry of the old folder that the restore did not replace into the new one and
// removes the old folder; it is kept under a name of its own when something stays in it.
bool finishSwap(const TRestoreSwapNames &names, QString *error, const TRestoreStepWatcher &watch)
{
    if (isFolder(names.Old)) {
        // Journals are matched against the database's file name, because they belong to the old
        // database's contents and must not end up beside the restored file.
        const QString databaseName = QFileInfo(db::Database::fileNameIn(names.Live)).fileName();
        const QDir from(names.Old), to(names.Live);
        bool allMoved = true;
        const QStringList entries = from.entryList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                   | QDir::Hidden | QDir::System);
        for (const QString &name : entries) {
            const QFileInfo there(to.filePath(name));
            // exists() is false for a link whose target is missing, hence the separate link test.
            // Skipped entries leave allMoved true and are deleted with the old folder. After a
            // crash, entries moved earlier are no longer listed in the old folder, so the loop can
            // simply run again.
            if (db::isJournalOf(name, databaseName) || there.exists() || there.isSymLink())
                continue;
            if (!QDir().rename(from.filePath(name), to.filePath(name))) {
                allMoved = false;
                continue;
            }
            if (watch)
                watch(TRestoreStep::EntryMoved);
        }
        // The moved entries must be on the disk in the new folder before the old one is deleted,
        // or a power cut could lose them from both.
        os::syncToDisk(names.Live);
        os::syncToDisk(names.Old);
        // When an entry stayed behind, the short circuit skips dropFolder, so that entry is not
        // deleted.
        if (!allMoved || !dropFolder(names.Old)) {
            const QString keep = NewFolderBeside(names.Live, QStringLiteral(".old"));
            // NewFolderBeside creates the folder to find a free name; it is removed again so that
            // the rename can take that name. This also frees the fixed old name for the next
            // restore.
            if (keep.isEmpty() || !QDir().rmdir(keep) || !moveFolder(names.Old, keep))
                return failed(error, QStringLiteral("cannot move ") + names.Old + QStringLiteral(" aside"));
        }
    }
    if (watch)
        watch(TRestoreStep::OldRemoved);
    // The mark goes last: a crash any earlier brings the next start back into this function.
    if (!dropMark(names))
        return failed(error, QStringLiteral("cannot remove ") + names.Mark);
    return true;
}

} // namespace

// Live is declared first and therefore initialised first; the other names are built from it. For
// /srv/data they are /srv/data.restore, /srv/data.old, /srv/data.swap and /srv/data.lock, all in
// the same parent.
TRestoreSwapNames::TRestoreSwapNames(const QString &databaseFolder)
    : Live(RealDatabaseFolder(databaseFolder)),
      Stage(Live + QStringLiteral(".restore")),
      Old(Live + QStringLiteral(".old")),
      Mark(Live + QStringLiteral(".swap")),
      Lock(Live + QStringLiteral(".lock"))
{
}

TRestoreLock::TRestoreLock(const TRestoreSwapNames &names)
    : m_file(std::make_unique<QLockFile>(names.Lock))
{
    m_file->setStaleLockTime(0); // a restore may take long: only a gone process frees it
    // A timeout of 0 means no waiting: the caller asks Locked() and gives up at once.
    m_locked = m_file->tryLock(0);
}

// Defined here because the header only forward-declares QLockFile, which unique_ptr must see
// complete to delete. Destroying it releases the lock.
TRestoreLock::~TRestoreLock() = default;

QString RealDatabaseFolder(const QString &databaseFolder)
{
    if (databaseFolder.isEmpty())
        return QString();
    QString path = QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(databaseFolder)).absoluteFilePath());
    // The limit of 16 steps ends the loop on links that point at each other.
    for (int i = 0; i < 16 && QFileInfo(path).isSymLink(); ++i)
        path = QDir::cleanPath(QFileInfo(path).symLinkTarget());
    const QFileInfo fi(path);
    // Only the parent is made canonical, since canonicalFilePath gives an empty string for a
    // missing path and the folder itself may be missing in the middle of a swap.
    const QString parent = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return parent.isEmpty() ? path : QDir(parent).filePath(fi.fileName());
}

QString NewFolderBeside(const QString &folder, const QString &tag)
{
    const QFileInfo fi(QDir::cleanPath(folder));
    QTemporaryDir dir(fi.absolutePath() + u'/' + fi.fileName() + tag + QStringLiteral("-XXXXXX"));
    if (!dir.isValid())
        return QString();
    // Without this the folder would be deleted when dir goes out of scope.
    dir.setAutoRemove(false);
    return dir.path();
}

// File contents are synced before the folder entries that name them. Subfolders are not entered,
// and the first failure ends the work.
bool SyncFolderToDisk(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!os::syncToDisk(dir.filePath(name)))
            return false;
    return os::syncToDisk(folder) && os::syncToDisk(QFileInfo(folder).absolutePath());
}

bool SwapInRestoredFolder(const TRestoreSwapNames &names, QString *error,
                          const TRestoreStepWatcher &watch)
{
    auto step = [&](TRestoreStep s) {
        if (watch)
            watch(s);
    };
    // The mark on the disk is the point from which the restore stands.
    bool marked = false;
    {
        // The inner scope closes the file before it is synced below.
        QFile mark(names.Mark);
        marked = mark.open(QIODevice::WriteOnly);
    }
    marked = marked && os::syncToDisk(names.Mark)
             && os::syncToDisk(QFileInfo(names.Mark).absolutePath());
    if (!marked) {
        dropMark(names);
        dropFolder(names.Stage);
        return failed(error, QStringLiteral("cannot write ") + names.Mark);
    }
    step(TRestoreStep::Marked);
    if (!moveFolder(names.Live, names.Old)) {
        dropMark(names);
        dropFolder(names.Stage);
        return failed(error, QStringLiteral("cannot move ") + names.Live + QStringLiteral(" aside"));
    }
    step(TRestoreStep::LiveMovedAside);
    if (!moveFolder(names.Stage, names.Live)) {
        // Back as it was; when even that fails the mark stays, and the next start swaps.
        if (moveFolder(names.Old, names.Live)) {
            // The mark is removed before the staged folder, so a crash between the two leaves a
            // staged folder without a mark, which the recovery deletes.
            dropMark(names);
            dropFolder(names.Stage);
        }
        return failed(error, QStringLiteral("cannot move the restored folder to ") + names.Live);
    }
    step(TRestoreStep::RestoredMovedIn);
    return finishSwap(names, error, watch);
}

bool RecoverInterruptedRestore(const QString &databaseFolder, QString *error)
{
    if (databaseFolder.isEmpty())
        return true;
    const TRestoreSwapNames names(databaseFolder);
    // Held until the function returns, so it covers finishSwap too.
    const TRestoreLock lock(names);
    if (!lock.Locked())
        return failed(error, names.Live + QStringLiteral(" is being restored by another process"));
    if (!QFileInfo::exists(names.Mark)) {
        // The restore did not stand yet: what it unpacked goes, the live folder stays.
        if (!isFolder(names.Live) && isFolder(names.Old) && !moveFolder(names.Old, names.Live))
            return failed(error, QStringLiteral("cannot move ") + names.Old + QStringLiteral(" back"));
        if (!dropFolder(names.Stage))
            return failed(error, QStringLiteral("cannot remove ") + names.Stage);
        return true;
    }
    if (isFolder(names.Stage)) {
        QString problem;
        if (!db::checkDatabaseFile(db::Database::fileNameIn(names.Stage), &problem)) {
            // The restored side is not whole after all: the old one comes back.
            if (!isFolder(names.Live) && !(isFolder(names.Old) && moveFolder(names.Old, names.Live)))
                return failed(error, QStringLiteral("no database folder to keep: ") + problem);
            if (!dropFolder(names.Stage) || !dropMark(names))
                return failed(error, QStringLiteral("cannot remove ") + names.Stage);
            return true;
        }
        // One swap leaves at most two of the three folders: live and staged, then old and staged,
        // then old and live. With all three present nothing tells which to keep, so none is
        // touched.
        if (isFolder(names.Live) && isFolder(names.Old))
            return failed(error, names.Live + QStringLiteral(" has both a restored and an old folder beside it"));
        // A crash right after the mark needs both renames; one after the live folder moved aside
        // needs only the second.
        if (isFolder(names.Live) && !moveFolder(names.Live, names.Old))
            return failed(error, QStringLiteral("cannot move ") + names.Live + QStringLiteral(" aside"));
        if (!moveFolder(names.Stage, names.Live))
            return failed(error, QStringLiteral("cannot move the restored folder to ") + names.Live);
    }
    // If the old folder is moved back here, finishSwap finds none left and just removes the mark.
    if (!isFolder(names.Live) && !(isFolder(names.Old) && moveFolder(names.Old, names.Live)))
        return failed(error, QStringLiteral("no database folder ") + names.Live);
    return finishSwap(names, error, {});
}
