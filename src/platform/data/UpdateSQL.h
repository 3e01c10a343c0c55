#pragma once
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"

#include <QHash>
#include <functional>
#include <optional>

// The update object: the insert, modify and delete statements that write a data set's changed
// rows. A parameter ":NAME" takes the row's new value of field NAME, ":OLD_NAME" the value the
// field had when the row was read, so a modify statement locates its row by the old key even
// when the key itself changed. Each statement must change exactly one row: none raises the
// engine's "changed by another user" error (10763), more than one "Update failed", and
// nothing of it stays written. A data set whose CheckStoredRows is on has each modify and delete
// checked by StoredRow first: a row changed since it was read raises the same engine error and
// nothing is written. A data set's update object can be
// swapped at run time (a whole row at one time, only its status at another).

// What the stored row of a modify or delete is, next to the values the data set read. Moved:
// the statement's WHERE finds no row, but the row is still stored under its record key (the
// WHERE holds more than that key, a partner say, and the row was given another): it was
// changed, not deleted.
enum class TStoredRow { Same, Changed, Moved, Gone };

class TUpdateSQL : public TDataSetUpdateObject
{
public:
    TSQLStrings &ModifySQL() { return m_modify; }
    TSQLStrings &InsertSQL() { return m_insert; }
    TSQLStrings &DeleteSQL() { return m_delete; }
    TSQLStrings &SQL(TUpdateKind kind);

    // The data set Apply(kind) writes for (OnUpdateRecord handlers call it so).
    TDataSet *DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet *dataSet) { m_dataSet = dataSet; }

    // The stale-row check of a modify or delete. The row that the `kind` statement selects
    // (its OLD_ parameters bound by `old`) is read from the table the modify statement writes,
    // and each column that statement sets from a parameter ("COLUMN = :NAME") is compared with
    // `old` of NAME, the value as the data set read it (as stored, not typed): a blank (null or
    // empty text) equals a blank, anything else is compared by SQLite with the column's own
    // affinity, text exactly. `old` gives nullopt for a name without a read value (no data
    // field): that column is not compared, and a key without one leaves the row unchecked
    // (Same). One statement; `row`, when given, gets the stored row's columns by upper-case
    // name (empty when Gone). When the WHERE finds no row and RecordKey names some of its
    // columns, the row is looked for by those alone: one row found is Moved (`row` gets it).
    using TOldValue = std::function<std::optional<QVariant>(const QString &name)>;
    TStoredRow StoredRow(TUpdateKind kind, const TOldValue &old,
                         QHash<QString, QVariant> *row = nullptr);
    // The old value of a data set's field as it was read (Apply's OLD_ values).
    static TOldValue OldValuesOf(TDataSet *dataSet);

    // The columns that name a row on their own, where the statements' WHERE holds more than
    // them (a payment found by its partner and its record id): the record key. Empty: none.
    QStringList RecordKey;

    void Apply(TDataSet *dataSet, TUpdateKind kind) override;
    void Apply(TUpdateKind kind);
    // ApplyUpdates of any data set through this object runs in one transaction.
    void StartApply() override;
    void FinishApply(bool commit) override;

private:
    TSQLStrings m_modify, m_insert, m_delete;
    // The check statement of StoredRow, made again when its source statements change.
    struct TCheckStatement
    {
        QString modify, own;   // the statements it was made from
        QString table, where;  // empty table: no row to find
        QStringList columns, params, keys; // keys: the WHERE's OLD_ names in order ('' other)
        QList<int> compared;   // the columns the statement compares
        QString sql;
        std::vector<int> order; // each parameter's place among the values
        QStringList rowNames;   // the stored row's columns, upper case
        // The look-up by the record key alone, and the record key it was made for (its
        // columns upper case, each one of `keys`).
        QStringList recordKey, movedKeys;
        QString movedSql;
    };
    // The row that the record key alone finds when the WHERE found none (Moved).
    bool FindMovedRow(TCheckStatement &check, const TOldValue &old, QHash<QString, QVariant> *row);
    TCheckStatement m_check[2]; // by modify, by delete
    TDataSet *m_dataSet = nullptr;
};
