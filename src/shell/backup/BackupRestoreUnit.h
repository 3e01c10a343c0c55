#pragma once
#include "Fun/QXThreadUnit.h"
#include "shell/maintenance/QXPackTableUnit.h"
#include "shell/backup/QXbackupUnit.h"
#include "shell/backup/RestoreSwapUnit.h"

#include <QDateTime>
#include <QString>

// The backup and restore procedures of the main window: the automatic backup offer when the
// main window shows, the backup command and the restore command. The logic is here; the main
// window hands in what it owns through TBackupServices.

// Program-wide values the procedures read.
struct TBackupPlace
{
    QString DatabaseFolder;     // the alias's folder: every file in it is archived
    QString DataFolder;         // its parent; holds "DataFile", the attached documents
    QString CurrentCompanyName;
    bool JustEnrolled = false;  // the first-run enrolment ran in this run

    // The values as the program-wide variables hold them.
    static TBackupPlace FromProgramVariables();
};

// What the procedures need of the rest of the program. The message boxes, the file copy, the
// file-open dialog, the settings flag, the progress window and the logging off after a restore
// have their standard forms here (the common functions and program-wide variables); the main
// window supplies the rest: its open-window list, closing the data sets, and the backup-folder
// routines of the common functions.
class TBackupServices
{
public:
    virtual ~TBackupServices() = default;

    virtual void ShowPrompt(const QString &text);
    virtual bool AskYesNo(const QString &text);
    virtual bool CopyFiles(const QString &from, const QString &to);
    // The file-open dialog of the restore, in the remembered backup folder; empty when
    // cancelled.
    virtual QString ChooseArchiveToRestore();
    virtual QDateTime Now();
    // Whether the logged-on user is an administrator (the program-wide flag).
    virtual bool IsAdministrator();

    virtual bool GetSettingFlag(const QString &name);
    virtual QString GetBackupFolder(const QString &valueName, bool confirm) = 0;
    virtual QString CheckBackupFolder(const QString &valueName, const QString &path,
                                      bool mayChoose) = 0;
    // Whether any program window is in the main window's open-window list.
    virtual bool AnyProgramWindowOpen() = 0;
    // The progress window with the caption, and its end.
    virtual void ProgressStart(const QString &caption);
    virtual void ProgressStop();
    // Closes every open data set of the database, so no table is held.
    virtual void CloseAllDataSets() = 0;
    // After a restore: the current user becomes no user and no administrator, so that every
    // rights check fails until the program is started again.
    virtual void InvalidateLogon();

    // The user id after a restore: no user number has this form.
    static constexpr const char *kNoUser = "<restored>";

    // The progress component the standard ProgressStart and ProgressStop drive.
    TQXThread QXThread;
};

class TBackupRestore
{
public:
    explicit TBackupRestore(TBackupServices &services);

    // The main window's components, set as the procedures need them.
    TQXBackupFile QXBackupFile;
    TQXPackTable QXPackTable;

    // Step 3 of the main window's show handler, for every user.
    void AutomaticBackupOffer(const TBackupPlace &place);
    // The command "数据备份": true when the archive was written and the procedure ran to its end.
    bool BackupDatabase(const TBackupPlace &place);
    // The command "数据恢复": true when restored. Administrators only: the menu checks it, and
    // the procedure refuses anybody else as well.
    bool RestoreDatabase(const TBackupPlace &place);

    static QString Stamp(const QDateTime &when); // "yyyy-mm-dd hh.mm"
    static QString ArchiveName(const QString &folder, const QString &company, const QDateTime &when);
    static QString DocumentCopyName(const QString &folder, const QString &company,
                                    const QDateTime &when);

    static constexpr const char *kBackupFolderValue = "VAZiviData";
    static constexpr const char *kDataFileFolder = "DataFile";

private:
    enum class Mode { Automatic, Interactive };
    bool runBackup(const TBackupPlace &place, Mode mode);
    QString backupFolder(const TBackupPlace &place, Mode mode);
    bool writeArchive(const TBackupPlace &place, const QString &archive);

    TBackupServices &m_services;
};

// Copies the database folder into `snapshot` as it is at one moment: the database file through
// SQLite's online backup (a consistent copy whatever other connections write meanwhile), every
// other file directly in the folder as it is, with its time. The database's journal files are
// left out. False with a reason when something could not be copied.
bool SnapshotDatabaseFolder(const QString &databaseFolder, const QString &snapshot,
                            QString *error = nullptr);

// Restores an archive into a new folder beside `databaseFolder`, checks that the database in it
// is whole, syncs it to the disk, then swaps the folders (SwapInRestoredFolder: a crash at any
// point is finished or undone by the next start). What the archive does not hold (subfolders,
// files it did not restore) moves on into the new folder; the old folder is removed only after
// the swap and those moves succeeded. On any failure before the swap the database folder stays
// as it was and the new folder is removed. The database connection must be closed by the
// caller. `watch` hears each step as it is done.
bool RestoreIntoNewFolder(TQXBackupFile &component, const QString &archive,
                          const QString &databaseFolder, QString *error = nullptr,
                          const TRestoreStepWatcher &watch = {});
