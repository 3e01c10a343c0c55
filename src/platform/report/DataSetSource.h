#pragma once
#include "platform/data/DataSet.h"
#include "platform/report/ReportDataSource.h"

namespace report {

// A data set as the rows of a report. The report moves the data set's own cursor, so handlers
// that read the data set's fields see the row being printed; texts are the fields' display
// texts. During a run the bound controls are held still, and afterwards the data set is back
// on the row it stood on.
class DataSetSource : public ReportDataSource
{
public:
    explicit DataSetSource(TDataSet *dataSet = nullptr) : m_dataSet(dataSet) {}
    void setDataSet(TDataSet *dataSet) { m_dataSet = dataSet; }
    TDataSet *dataSet() const { return m_dataSet; }

    int rowCount() const override;
    void moveToRow(int row) override;
    QString fieldText(const QString &fieldName) const override;
    void beginRun() override;
    void endRun() override;

private:
    TDataSet *m_dataSet;
    TBookmark m_bookmark = 0;
    bool m_held = false;
};

} // namespace report
