/*
 * Gathers the child's data sets and the extra ones into one list, then has those in edit or insert
 * state take over their controls' pending text.
 */
#include "shell/forms/PendingTextUnit.h"

#include "platform/data/DataSet.h"
#include "shell/forms/QXChildUnit.h"

#include <QWidget>
#include <algorithm>
#include <vector>

void UpdatePendingRecords(const TQXChild &child, std::initializer_list<TDataSet *> others)
{
    std::vector<TDataSet *> sets(child.DataSets());
    sets.insert(sets.end(), others.begin(), others.end());
    std::vector<TDataSet *> done;
    for (TDataSet *ds : sets) {
        // A set named both by the child and in others is handled once.
        if (!ds || std::find(done.begin(), done.end(), ds) != done.end())
            continue;
        done.push_back(ds);
        if (ds->State() == dsEdit || ds->State() == dsInsert)
            ds->UpdateRecord();
    }
}
