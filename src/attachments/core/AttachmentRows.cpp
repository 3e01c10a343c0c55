/*
 * Keeps attached files in the DataFile folder, each named by its record id, in step with their
 * database rows. A file comes in under a passing name and is renamed into place, so a half-written
 * copy never carries a record id. Deletions go through deleteRows, which removes rows in a
 * savepoint and moves their copies into a TFileStaging, from where a failure brings them back.
 * DeleteOwnerWithAttachments settles that staging itself; callers of the smaller delete functions
 * pass one in and have to finish or restore it with their own transaction.
 */
#include "attachments/core/AttachmentRows.h"

#include "Fun/FileStagingUnit.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/TransactionStepsUnit.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace attachments {

namespace {

TFileOps &fileOps()
{
    static TFileOps ops;
    return ops;
}

bool copyFile(const QString &from, const QString &to)
{
    if (fileOps().Copy)
        return fileOps().Copy(from, to);
    // QFile::copy refuses an existing target, which is why the callers remove the passing file
    // first.
    return QFile::copy(from, to);
}

bool renameOver(const QString &from, const QString &to)
{
    if (fileOps().Rename)
        return fileOps().Rename(from, to);
    std::error_code ec;
    // Replaces an existing target in one step, which QFile::rename would refuse. It can't cross
    // file systems, so passing files lie in the same folder as their target.
    std::filesystem::rename(from.toStdString(), to.toStdString(), ec);
    return !ec;
}

QString passingName(const QString &recordId) { return QStringLiteral(".storing-") + recordId; }

// One statement over every attachment table, by record id.
QString idLookupSql()
{
    // All parts share the one parameter :ID, and LIMIT 1 applies to the whole union, so a single
    // hit in any table is enough. Needs at least one member to be valid SQL.
    QStringList parts;
    for (const TAttachmentMember &m : AttachmentMembers())
        parts << QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :ID").arg(m.Table(), m.IdColumn());
    return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" LIMIT 1");
}

QString ownerMatch(const TAttachmentMember &m)
{
    return QStringLiteral("%1 = :OWNER AND %2 = :ID").arg(m.Owner().OwnerColumn, m.IdColumn());
}

QString orphanCondition(const TAttachmentMember &m)
{
    const TAttachmentOwner &o = m.Owner();
    // Columns are qualified because both tables may use the same name. A row whose owner column is
    // NULL matches no owner and so counts as an orphan.
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 WHERE %1.%2 = %3.%4)")
        .arg(o.OwnerTable, o.OwnerTableColumn, m.Table(), o.OwnerColumn);
}

// Deletes the rows `where` selects and stages their copies, inside a savepoint: on failure
// neither rows nor copies change.
bool deleteRows(const TAttachmentMember &m, const QString &where, const db::Params &params,
                TFileStaging &staging, bool keepRows = false)
{
    db::Database &db = db::Database::instance();
    // Copies staged before this call belong to the caller; going back to the mark leaves them
    // staged.
    const int mark = staging.Mark();
    try {
        db::Transaction sp(db);
        // One pass finds the rows; they are then deleted by row, so the condition (the sweep's
        // anti-join) is evaluated once.
        QStringList ids;
        QList<qint64> rows;
        {
            // The block closes the SELECT before the deletes change the table it reads. Rows with
            // an empty title are deleted too, but have no copy to stage.
            db::Statement st = db.prepare(QStringLiteral("SELECT rowid, %1, %2 FROM %3 WHERE %4")
                                              .arg(m.IdColumn(), m.TitleColumn(), m.Table(), where));
            st.bindAll(params);
            while (st.step()) {
                rows << st.toInt64(0);
                if (!st.text(2).isEmpty())
                    ids << st.text(1);
            }
        }
        // With keepRows the rows stay and only their copies are staged, as
        // TOrphanSweep::CopiesOnly asks.
        const QString byRow = QStringLiteral("DELETE FROM %1 WHERE rowid = :R").arg(m.Table());
        if (!keepRows)
            for (qint64 r : std::as_const(rows))
                db.execExpectingRow(byRow, {{QStringLiteral("R"), r}});
        for (const QString &id : std::as_const(ids)) {
            // A name that is no plain name names no file of the folder: nothing to remove.
            if (IsPlainName(id) && !staging.Stage(id)) {
                staging.RestoreTo(mark);
                return false; // the savepoint rolls back
            }
        }
        sp.commit();
        return true;
    } catch (const std::exception &) {
        // Also reached when the commit throws; the savepoint object is already gone by then, so
        // only the copies are left to put back.
        staging.RestoreTo(mark);
        return false;
    }
}

} // namespace

QString DataFileFolder()
{
    if (DataFolder.isEmpty())
        return QString();
    return QDir(DataFolder).filePath(QStringLiteral("DataFile"));
}

// The ban on a leading dot keeps passing names such as ".storing-X" from ever being record ids.
bool IsPlainName(const QString &name) { return TFileStaging::IsPlainName(name) && !name.startsWith(QLatin1Char('.')); }

// Empty both without a data folder and for a bad id; a path returned says nothing about whether
// the file exists.
QString StoredCopyPath(const QString &recordId)
{
    const QString folder = DataFileFolder();
    if (folder.isEmpty() || !IsPlainName(recordId))
        return QString();
    return QDir(folder).filePath(recordId);
}

QString TitleOf(const QString &chosenPath) { return QFileInfo(chosenPath).fileName(); }

// A file without a row also counts as in use, since placing a new copy under that id would
// overwrite it.
bool IdInUse(const QString &recordId)
{
    const QString copy = StoredCopyPath(recordId);
    if (!copy.isEmpty() && QFileInfo::exists(copy))
        return true;
    static const QString sql = idLookupSql();
    return db::Database::instance().value(sql, {{QStringLiteral("ID"), recordId}}).isValid();
}

QString NextFreeId(const QString &prefix, const QDateTime &clock)
{
    return ClockKey(prefix, clock, IdInUse);
}

void SetFileOps(TFileOps ops) { fileOps() = std::move(ops); }

// Stored means here only that the passing file is complete. The caller has to go on with PlaceCopy
// or DiscardCopy; until then an older copy of the same id is untouched.
TStoreResult PrepareCopy(const QString &recordId, const QString &source)
{
    if (!IsPlainName(recordId))
        return TStoreResult::BadName;
    const QString folder = DataFileFolder();
    if (folder.isEmpty())
        return TStoreResult::FolderFailed;
    const QFileInfo info(folder);
    // Creates one level only, so DataFolder itself has to exist.
    if (!info.isDir() && !QDir(DataFolder).mkdir(QStringLiteral("DataFile")))
        return TStoreResult::FolderFailed;
    const QString passing = QDir(folder).filePath(passingName(recordId));
    QFile::remove(passing);
    if (!copyFile(source, passing)) {
        QFile::remove(passing);
        return TStoreResult::CopyFailed;
    }
    return TStoreResult::Stored;
}

// Needs a successful PrepareCopy for the same id, which is not checked again here. If the rename
// fails, the passing file is dropped.
bool PlaceCopy(const QString &recordId)
{
    const QDir folder(DataFileFolder());
    if (renameOver(folder.filePath(passingName(recordId)), folder.filePath(recordId)))
        return true;
    DiscardCopy(recordId);
    return false;
}

void DiscardCopy(const QString &recordId)
{
    if (IsPlainName(recordId) && !DataFileFolder().isEmpty())
        QFile::remove(QDir(DataFileFolder()).filePath(passingName(recordId)));
}

TStoreResult CopyIn(const QString &recordId, const QString &source)
{
    const TStoreResult r = PrepareCopy(recordId, source);
    if (r != TStoreResult::Stored)
        return r;
    return PlaceCopy(recordId) ? TStoreResult::Stored : TStoreResult::CopyFailed;
}

bool CopyExists(const QString &recordId)
{
    const QString path = StoredCopyPath(recordId);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool CopyOut(const QString &recordId, const QString &target)
{
    if (!CopyExists(recordId) || target.isEmpty())
        return false;
    // Overwrites: the complete copy replaces the target.
    const QString passing = target + QStringLiteral(".part");
    // Writing beside the target first means a failed copy leaves the old target as it was.
    QFile::remove(passing);
    if (!copyFile(StoredCopyPath(recordId), passing)) {
        QFile::remove(passing);
        return false;
    }
    if (!renameOver(passing, target)) {
        QFile::remove(passing);
        return false;
    }
    return true;
}

QString ViewFolder()
{
    const QString temp = TempFolder.isEmpty() ? QDir::tempPath() : TempFolder;
    const QString user = qEnvironmentVariable("USER", QStringLiteral("user"));
    // The name becomes part of a path, so a USER value with a slash, for instance, falls back to
    // "user"; "anna" gives "duzazor-anna".
    const QString name = QStringLiteral("duzazor-") + (IsPlainName(user) ? user : QStringLiteral("user"));
    const QString path = QDir(temp).filePath(name);
    QFileInfo info(path);
    if (!info.exists() && !QDir(temp).mkdir(name))
        return QString();
    // QFileInfo caches what it read, so the folder is looked at afresh after mkdir.
    info = QFileInfo(path);
    // Someone else's folder or a link under the shared folder is not ours.
    if (info.isSymLink() || !info.isDir() || info.ownerId() != uint(::getuid()))
        return QString();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// The copy carries the title as its name, so two attachments with the same title share one target
// and the later view replaces the earlier.
QString CopyForView(const QString &recordId, const QString &title)
{
    if (!IsPlainName(title) || !CopyExists(recordId))
        return QString();
    const QString folder = ViewFolder();
    if (folder.isEmpty())
        return QString();
    const QString target = QDir(folder).filePath(title);
    if (QFileInfo(target).isSymLink() || QFileInfo(target).isDir())
        return QString();
    if (!CopyOut(recordId, target))
        return QString();
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return target;
}

bool DeleteRow(const TAttachmentMember &member, const QString &ownerKey, const QString &recordId,
               TFileStaging &staging)
{
    // Here ownerKey is ignored. In both cases finding no row still returns true, as deleteRows
    // doesn't demand a match.
    if (member.ByRecordIdOnly)
        return deleteRows(member, member.IdColumn() + QStringLiteral(" = :ID"),
                          {{QStringLiteral("ID"), recordId}}, staging);
    return deleteRows(member, ownerMatch(member),
                      {{QStringLiteral("OWNER"), ownerKey}, {QStringLiteral("ID"), recordId}}, staging);
}

bool DeleteOwnerAttachments(const QString &ownerStem, const QString &ownerKey, TFileStaging &staging,
                            TAttachmentKind *failed)
{
    const int mark = staging.Mark();
    db::Transaction sp;
    for (const TAttachmentMember *m : MembersOf(ownerStem)) {
        if (!deleteRows(*m, m->Owner().OwnerColumn + QStringLiteral(" = :OWNER"),
                        {{QStringLiteral("OWNER"), ownerKey}}, staging)) {
            // deleteRows has undone its own kind only; this also brings back the copies of the
            // kinds done before it, while the uncommitted transaction gives back their rows.
            staging.RestoreTo(mark);
            if (failed)
                *failed = m->Kind;
            return false;
        }
    }
    sp.commit();
    return true;
}

bool SweepOrphans(const QString &ownerStem, TFileStaging &staging, TAttachmentKind *failed,
                  TOrphanSweep sweep)
{
    const int mark = staging.Mark();
    db::Transaction sp;
    for (const TAttachmentMember *m : MembersOf(ownerStem)) {
        if (!deleteRows(*m, orphanCondition(*m), {}, staging, sweep == TOrphanSweep::CopiesOnly)) {
            staging.RestoreTo(mark);
            if (failed)
                *failed = m->Kind;
            return false;
        }
    }
    sp.commit();
    return true;
}

bool DeleteOwnerWithAttachments(const QString &ownerStem, const QString &ownerKey,
                                const std::function<bool()> &deleteOwner, TOwnerDeleteFailure *failed,
                                TOrphanSweep sweep)
{
    auto fail = [&](TOwnerDeleteFailure f) {
        if (failed)
            *failed = f;
        return false;
    };
    auto byKind = [](TAttachmentKind k) {
        return k == TAttachmentKind::Picture ? TOwnerDeleteFailure::Pictures : TOwnerDeleteFailure::Documents;
    };
    // The owner's transaction: its attachments, its own statements, the sweep of its kind;
    // the copies wait in the staging until the commit.
    TFileStaging staging(DataFileFolder());
    TTransactionSteps steps(TTransactionSteps::Quiet);
    TAttachmentKind kind = TAttachmentKind::Document;
    TOwnerDeleteFailure failure = TOwnerDeleteFailure::None;
    steps.Run(QString(), [&] {
        if (DeleteOwnerAttachments(ownerStem, ownerKey, staging, &kind))
            return true;
        failure = byKind(kind);
        return false;
    });
    steps.Run(QString(), [&] {
        bool done = false;
        try {
            // An empty deleteOwner counts as done; an exception counts as a failed step.
            done = !deleteOwner || deleteOwner();
        } catch (const std::exception &) {
        }
        if (!done)
            failure = TOwnerDeleteFailure::Owner;
        return done;
    });
    // Has to follow the owner's deletion: before it, rows of this owner still find their owner and
    // are no orphans.
    steps.Run(QString(), [&] {
        if (SweepOrphans(ownerStem, staging, &kind, sweep))
            return true;
        failure = byKind(kind);
        return false;
    });
    bool committed = false;
    try {
        committed = steps.Commit();
    } catch (const std::exception &) {
    }
    if (!committed) {
        staging.Restore();
        // If the commit fails although no step reported a failure, the owner is named as the
        // cause.
        return fail(failure == TOwnerDeleteFailure::None ? TOwnerDeleteFailure::Owner : failure);
    }
    // Only after the commit, because until then Restore must be able to bring the copies back.
    staging.Finish();
    if (failed)
        *failed = TOwnerDeleteFailure::None;
    return true;
}

// Goes table by table without removing duplicates. The titled ids are those deleteRows would stage
// a copy for.
static QStringList ids(bool titledOnly)
{
    QStringList out;
    db::Database &db = db::Database::instance();
    for (const TAttachmentMember &m : AttachmentMembers()) {
        db::Statement st = db.prepare(QStringLiteral("SELECT %1, %2 FROM %3").arg(m.IdColumn(), m.TitleColumn(), m.Table()));
        while (st.step())
            if (!titledOnly || !st.text(1).isEmpty())
                out << st.text(0);
    }
    return out;
}

QStringList TitledIds() { return ids(true); }
QStringList AllIds() { return ids(false); }

} // namespace attachments
