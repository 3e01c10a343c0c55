/*
 * Serves a data set's rows to a report by moving its cursor, between a beginRun() that saves the
 * position and disables the controls and an endRun() that undoes both.
 */
#include "platform/report/DataSetSource.h"

#include "platform/data/Field.h"

namespace report {

int DataSetSource::rowCount() const
{
    return m_dataSet && m_dataSet->Active() ? m_dataSet->RecordCount() : 0;
}

void DataSetSource::moveToRow(int row)
{
    // Report rows count from 0 and record numbers from 1, so row 0 is record 1.
    if (m_dataSet && m_dataSet->Active())
        m_dataSet->SetRecNo(row + 1);
}

QString DataSetSource::fieldText(const QString &fieldName) const
{
    if (!m_dataSet || !m_dataSet->Active() || m_dataSet->IsEmpty())
        return {};
    const TField *field = m_dataSet->FindField(fieldName);
    return field ? field->DisplayText() : QString();
}

void DataSetSource::beginRun()
{
    m_held = m_dataSet && m_dataSet->Active();
    if (!m_held)
        return;
    m_bookmark = m_dataSet->GetBookmark();
    m_dataSet->DisableControls();
}

void DataSetSource::endRun()
{
    if (!m_held)
        return;
    m_held = false;
    if (m_dataSet->Active()) {
        if (m_dataSet->BookmarkValid(m_bookmark))
            m_dataSet->GotoBookmark(m_bookmark);
    }
    // Undoes DisableControls() even when the data set was closed during the run and has no
    // position to return to.
    m_dataSet->EnableControls();
}

} // namespace report
