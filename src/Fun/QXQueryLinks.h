#pragma once
#include <QString>
#include <vector>

class QWidget;

// What TQXQuery asks of the grids and the data source bound to it. The grids and the data
// source implement these; the query holds plain pointers and never owns them.

// One stored column of a user's grid layout.
struct TGridLayoutEntry
{
    QString FieldName;
    int PixelWidth = 0;
    QString Order; // empty when no order is stored
};

// A grid bound to a query (the older grid and the current one both).
class TQXGridReceiver
{
public:
    virtual ~TQXGridReceiver() = default;
    // The grid's widget: enabled in browse state, disabled while editing (unless its Tag is 1).
    virtual QWidget *GridWidget() = 0;
    // The current user's stored layout of this grid; false when none is stored.
    virtual bool LoadLayout(std::vector<TGridLayoutEntry> &entries) = 0;
    // Deletes the stored layout row of one field.
    virtual void DeleteFieldLayout(const QString &fieldName) = 0;
    // Column width changes are stored (on) or ignored (off, while the query opens).
    virtual void SetColWidthChange(bool on) = 0;
    // Lays out the columns (and the stored layout) after the query opened.
    virtual void ApplyColumns() = 0;
    // The columns are laid out anew at the next open.
    virtual void MarkNotLaidOut() = 0;
    // Footer sums are shown; RecalcFooterSums walks the query (controls held, row kept by
    // the query) and recomputes them.
    virtual bool FooterSumsActive() const = 0;
    virtual void RecalcFooterSums() = 0;
};

// The data source bound to a query: colours the data controls by state and knows which
// control shows which field.
class TQXDataSourceReceiver
{
public:
    virtual ~TQXDataSourceReceiver() = default;
    // Off while the query works silently (Internal, NewBill); on again afterwards.
    virtual void SetColoring(bool on) = 0;
    // Focuses the first data control bound to this query that shows the field (Tags 0, 2,
    // 500, 502); false when there is none.
    virtual bool FocusField(const QString &fieldName) = 0;
};
