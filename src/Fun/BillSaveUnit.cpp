#include "Fun/BillSaveUnit.h"

#include "Fun/QXQueryUnit.h"
#include "platform/db/Database.h"

namespace {

bool editing(const TDataSet &ds) { return ds.State() == dsEdit || ds.State() == dsInsert; }

} // namespace

void TBillSave::StartNewBill(TQXQuery &header, TQXQuery &lines)
{
    header.NewBill = true;
    header.Internal = true;
    header.AppendData();
    header.Deferred = true;
    header.InsertIfMissing = true;
    header.PostData(); // into the cache only
    m_headerPending = true;
    header.NotEdit = true;
    header.ModifyData();
    lines.AppendData();
}

void TBillSave::PostHeaderAndLine(TQXQuery &header, TQXQuery &lines)
{
    const bool headerEditing = editing(header);
    const bool lineEditing = editing(lines);
    if (!headerEditing && !lineEditing)
        return;
    const bool lineInserted = lines.State() == dsInsert;
    bool headerPosted = false, linePosted = false;
    db::Transaction transaction;
    try {
        if (headerEditing) {
            if (m_headerPending)
                header.InsertIfMissing = true; // its row is written, not updated
            header.PostData();
            headerPosted = !editing(header);
        }
        if (lineEditing && !editing(header)) {
            lines.PostData();
            linePosted = !editing(lines);
            if (LinesChanged && linePosted)
                LinesChanged(false);
        }
        transaction.commit();
    } catch (...) {
        transaction.rollback();
        // What was written went back with the transaction: the header and the line are edited
        // again (a new line inserted again) with what they were posted with, so the next save
        // writes both anew. A header whose totals were refused stays in edit with them.
        if (headerPosted) {
            try {
                header.EditAgainUnwritten();
                header.InsertIfMissing = m_headerPending;
            } catch (...) {
            }
        }
        if (linePosted) {
            try {
                lineInserted ? lines.InsertAgainUnwritten() : lines.EditAgainUnwritten();
            } catch (...) {
            }
        }
        throw;
    }
    if (headerPosted)
        m_headerPending = false;
}

void TBillSave::DeleteLine(TQXQuery &, TQXQuery &lines)
{
    db::Transaction transaction;
    try {
        lines.DeleteData();
        if (LinesChanged)
            LinesChanged(true);
        transaction.commit();
    } catch (...) {
        transaction.rollback();
        throw;
    }
}

bool TBillSave::DropPendingHeader(TQXQuery &header)
{
    if (!m_headerPending)
        return false;
    // Not in the cache any more: written and gone back with its save, in no table either.
    if (!DropCachedHeader(header) && header.Active() && !header.IsEmpty())
        header.DropUnwritten();
    m_headerPending = false;
    return true;
}

bool TBillSave::DropCachedHeader(TQXQuery &header)
{
    if (!header.Active() || !header.UpdatesPending())
        return false;
    if (editing(header))
        header.Cancel();
    header.CancelUpdates();
    return true;
}
