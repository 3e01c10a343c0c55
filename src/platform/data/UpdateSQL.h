#pragma once
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"

// The update object: the insert, modify and delete statements that write a data set's changed
// rows. A parameter ":NAME" takes the row's new value of field NAME, ":OLD_NAME" the value the
// field had when the row was read, so a modify statement locates its row by the old key even
// when the key itself changed. Each statement must change exactly one row: none raises the
// engine's "changed by another user" error (10763), more than one "Update failed", and
// nothing of it stays written. A data set's update object can be
// swapped at run time (a whole row at one time, only its status at another).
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

    void Apply(TDataSet *dataSet, TUpdateKind kind) override;
    void Apply(TUpdateKind kind);
    // ApplyUpdates of any data set through this object runs in one transaction.
    void StartApply() override;
    void FinishApply(bool commit) override;

private:
    TSQLStrings m_modify, m_insert, m_delete;
    TDataSet *m_dataSet = nullptr;
};
