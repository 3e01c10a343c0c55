#pragma once
#include "platform/data/DataSet.h"

#include <vector>

class TField;

// How a column's footer is filled.
enum class TFooterKind { None, Sum, Count, Static };

// The sums and counts of the footer row, computed as the list and bill grids show them: each
// addition is rounded to the most decimals seen so far in any summed column (at most 8), so a
// column of 0.01 sums to exactly 100 over 10,000 rows.
//
// While every summed value has at most 4 decimals and all of them together stay far below the
// limit of the exact sums, every addition is exact and the sums are added up as integers. A
// grid keeps one of these: the sums of such a pass are kept and follow each row the data set
// posts, deletes or reverts, as long as the rows stay so; anything else that changes the rows
// makes the next Update read every row again.
class TFooterSums : public TRowsWatcher
{
public:
    struct Item
    {
        TField *field = nullptr; // null: a count of every row
        TFooterKind kind = TFooterKind::Sum;
        double value = 0;
    };

    TFooterSums() = default;
    ~TFooterSums() override;
    TFooterSums(const TFooterSums &) = delete;
    TFooterSums &operator=(const TFooterSums &) = delete;

    // Fills the values over the rows `ds` shows, as Recalculate does: from the kept sums
    // when they stand, otherwise by a pass, whose sums are kept when it ran in browse state.
    void Update(TDataSet *ds, std::vector<Item> &items);
    // Whether the last Update answered from the kept sums.
    bool LastFromKept() const { return m_lastFromKept; }

    // One pass over the rows `ds` shows (the cursor does not move).
    static void Recalculate(TDataSet *ds, std::vector<Item> &items);

private:
    struct Kept
    {
        TField *field;
        TFooterKind kind;
        int column;        // the field's stored column
        qint64 scaled;    // a sum in ten-thousandths
        qint64 magnitude; // the sizes of its values added up, in ten-thousandths
        double count;     // a count of filled fields
    };

    void RowChanged(const TRowData *before, const TRowData *after) override;
    void RowsReset() override;
    void DataSetDestroyed(TDataSet *dataSet) override;
    bool Matches(const std::vector<Item> &items) const;
    // The pass of whole ten-thousandths, in browse state: false, with nothing filled, as soon
    // as a value or the rows do not allow it.
    static bool WholePass(TDataSet *ds, std::vector<Item> &items, std::vector<Kept> *kept);
    // The rule's pass: the rows in order, each addition rounded to the decimals seen so far.
    static void PassInOrder(TDataSet *ds, std::vector<Item> &items);

    TDataSet *m_dataSet = nullptr; // the data set watched
    bool m_keeping = false;
    bool m_lastFromKept = false;
    std::vector<Kept> m_kept;
};
