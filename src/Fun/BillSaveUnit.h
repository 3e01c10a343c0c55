#pragma once
#include <functional>

class TQXQuery;

// The save protocol of a bill's header and its lines, on the header and line queries of the
// bill management window. A new bill's header stays in the header query's cache until its
// first line is written or the bill is saved; it then reaches its table in one transaction
// with that line, so no line is ever stored without its header. The bill windows hold one
// and call it; nothing of it needs a window.
class TBillSave
{
public:
    // A new bill: appends a header, posts it into the header query's cache only, edits it
    // again and appends its first line.
    void StartNewBill(TQXQuery &header, TQXQuery &lines);
    // Writes the header (when it is being edited), then the line (when it is being edited)
    // and the header's totals (LinesChanged) in one transaction. On a failure none of it is
    // stored: a header or line that was posted is edited again (a new line inserted again)
    // with its values, a header whose totals failed stays in edit with them, so the next
    // save writes them all; the error passes on.
    void PostHeaderAndLine(TQXQuery &header, TQXQuery &lines);
    // Drops a new bill's header that is in no table yet (still only in the cache, or written
    // and gone back with a failed save), touching no table: true.
    // False when the header is in its table already (the caller deletes it).
    bool DropPendingHeader(TQXQuery &header);
    // The same for any holder of the header query (a list whose entry window has gone): a
    // header whose row is only in the query's cache is dropped, touching no table: true.
    static bool DropCachedHeader(TQXQuery &header);
    // Deletes the current line and runs LinesChanged in one transaction: on a failure the
    // line stays in its table and the error passes on (the caller reads the lines again).
    void DeleteLine(TQXQuery &header, TQXQuery &lines);
    // Runs inside the transaction right after a line was written (false) or deleted (true):
    // the bill window brings the header's totals up to the stored lines there.
    std::function<void(bool lineDeleted)> LinesChanged;

    // The bill is gone (deleted or dropped): nothing waits to be written.
    void Forget() { m_headerPending = false; }

    // The new bill's header is in the header query's cache only, not yet in its table.
    bool HeaderPending() const { return m_headerPending; }

private:
    bool m_headerPending = false;
};
