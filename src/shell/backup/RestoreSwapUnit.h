#pragma once
#include <QString>

#include <functional>
#include <memory>

class QLockFile;

// The swap of a restored database folder for the live one, made so that a crash or a power
// cut at any moment leaves a folder the next start can finish or undo. Beside the live folder
// L (the real folder when the database folder is a link) lie, while a restore runs:
//   L.restore  the restored files, written, checked and synced before the swap;
//   L.swap     an empty file made once L.restore is complete: an interrupted swap is finished
//              when the mark is there, and undone when it is not;
//   L.old      the live folder moved aside, until what the archive did not hold has moved
//              from it into the new folder;
//   L.lock     held by the process working on them (TRestoreLock).

struct TRestoreSwapNames
{
    explicit TRestoreSwapNames(const QString &databaseFolder);
    QString Live, Stage, Old, Mark, Lock;
};

// Held by a restore from its unpacking to the end of its swap, and by the repair, so that a
// second copy of the program starting meanwhile leaves the folders alone. The lock of a
// process that is gone does not count.
class TRestoreLock
{
public:
    explicit TRestoreLock(const TRestoreSwapNames &names);
    ~TRestoreLock();
    bool Locked() const { return m_locked; }

private:
    std::unique_ptr<QLockFile> m_file;
    bool m_locked = false;
};

// The points of the restore, in order, for a watcher (a test stops the process there).
enum class TRestoreStep {
    Unpacked,        // the archive is in L.restore
    Synced,          // L.restore is checked and on the disk
    Marked,          // L.swap is made
    LiveMovedAside,  // L is L.old
    RestoredMovedIn, // L.restore is L
    EntryMoved,      // one entry of L.old has moved into L
    OldRemoved,      // L.old is gone, L.swap not yet
};
using TRestoreStepWatcher = std::function<void(TRestoreStep)>;

// The folder a database folder stands for: a link to a folder is followed (also when the
// folder it names is missing), the parent folder made canonical.
QString RealDatabaseFolder(const QString &databaseFolder);

// A new empty folder beside `folder`, named after it with `tag` and a unique ending; empty
// when none can be made.
QString NewFolderBeside(const QString &folder, const QString &tag);

// Syncs every file of `folder`, the folder itself and the folder it lies in.
bool SyncFolderToDisk(const QString &folder);

// Swaps the complete, checked and synced L.restore in for L, then moves every entry of L.old
// that the restore did not replace (subfolders, files the archive does not hold) into L and
// removes L.old; an entry that cannot be moved keeps L.old, under a name of its own. The old
// database's journals stay behind with it. On failure before the swap L stays as it was.
bool SwapInRestoredFolder(const TRestoreSwapNames &names, QString *error = nullptr,
                          const TRestoreStepWatcher &watch = {});

// Start-up's repair of a restore that a crash cut short, before the database is opened: with
// L.swap, a checked L.restore is swapped in (or, when it does not check, L.old goes back) and
// the moves out of L.old are finished; without it, L.restore goes and L.old, when L is
// missing, becomes L again. Nothing to do is success. False with the reason when the folders
// could not be put in order, or another process holds them; they are then left as they are.
bool RecoverInterruptedRestore(const QString &databaseFolder, QString *error = nullptr);
