#pragma once
#include "attachments/members/AttachmentMembers.h"

#include <QDateTime>
#include <QString>
#include <functional>

class TFileStaging;

// The attachment rows and their stored copies: one copy per titled row, in the folder
// "DataFile" of the data folder, named by the row's record id. Record ids are unique across
// all attachment tables, so no two rows ever name one copy.
namespace attachments {

// DataFolder + "/DataFile".
QString DataFileFolder();
// The stored copy of a record id; empty when the id is no plain name (a separator, "..").
QString StoredCopyPath(const QString &recordId);
// A plain file name: no separator, not "." or "..", nothing that leaves the folder.
bool IsPlainName(const QString &name);
// The title of a chosen file: its name as the platform gives it.
QString TitleOf(const QString &chosenPath);

// True when a row of any attachment table has the record id, or a file of that name lies in
// "DataFile" (a copy left by an older program keeps its name).
bool IdInUse(const QString &recordId);
// The member's prefix and the clock as "yymmddhhnnss", moved on by a second at a time past
// the ids in use.
QString NextFreeId(const QString &prefix, const QDateTime &clock);

// File operations, replaceable in tests to make them fail.
struct TFileOps
{
    std::function<bool(const QString &from, const QString &to)> Copy;   // to a new file
    std::function<bool(const QString &from, const QString &to)> Rename; // replacing `to`
};
void SetFileOps(TFileOps ops); // empty members: the standard ones

// Copies `source` in as the stored copy of `recordId`: first to a passing name beside it,
// then renamed over the copy, so a failure leaves the earlier copy whole. Creates "DataFile"
// when missing (one folder; its parent must exist).
enum class TStoreResult { Stored, FolderFailed, CopyFailed, BadName };
TStoreResult CopyIn(const QString &recordId, const QString &source);
// The copy in, in two halves for a window that sets the title between them: Prepare copies to
// the passing name, Place renames it over the copy, Discard removes it.
TStoreResult PrepareCopy(const QString &recordId, const QString &source);
bool PlaceCopy(const QString &recordId);
void DiscardCopy(const QString &recordId);

bool CopyExists(const QString &recordId);
// The stored copy to `target`, overwriting it.
bool CopyOut(const QString &recordId, const QString &target);
// The program's folder for view copies under the temporary-files folder, readable by the
// user alone (made when missing); empty when it cannot be made or is not a plain folder.
QString ViewFolder();
// Copies the stored copy to the view folder under `title`; the path, empty on failure.
QString CopyForView(const QString &recordId, const QString &title);

// Row operations. Each runs in the caller's transaction (or its own when none is open) and
// hands the copies of the rows it deletes to `staging`: the caller finishes the staging
// after its commit and restores it after a rollback. False (nothing changed by it) when a
// statement fails or a copy cannot be set aside.

// Deletes one row and sets its copy aside.
bool DeleteRow(const TAttachmentMember &member, const QString &ownerKey, const QString &recordId,
               TFileStaging &staging);
// Deletes every attachment row of one owner, documents then pictures. `failed` tells which
// kind failed.
bool DeleteOwnerAttachments(const QString &ownerStem, const QString &ownerKey, TFileStaging &staging,
                            TAttachmentKind *failed = nullptr);
// What the sweep of the rows whose owner is gone removes: the rows with their copies, or
// only the copies (the rows stay, for the owner kinds whose deletes leave the rows of other
// owners alone).
enum class TOrphanSweep { RowsAndCopies, CopiesOnly };
// Deletes the rows of the owner kind whose owner is gone, with their copies (or only their
// copies).
bool SweepOrphans(const QString &ownerStem, TFileStaging &staging, TAttachmentKind *failed = nullptr,
                  TOrphanSweep sweep = TOrphanSweep::RowsAndCopies);

// An owner's delete: in one transaction the owner's attachments, the orphan sweep of its kind
// and `deleteOwner` (the owner's own statements; raising or returning false rolls all back);
// the copies are removed after the commit. False when anything failed (nothing changed),
// `failed` telling whether the attachments or the owner's own step failed.
enum class TOwnerDeleteFailure { None, Documents, Pictures, Owner };
bool DeleteOwnerWithAttachments(const QString &ownerStem, const QString &ownerKey,
                                const std::function<bool()> &deleteOwner,
                                TOwnerDeleteFailure *failed = nullptr,
                                TOrphanSweep sweep = TOrphanSweep::RowsAndCopies);

// Every record id of the attachment tables whose title is not empty, and every id at all.
QStringList TitledIds();
QStringList AllIds();

} // namespace attachments
