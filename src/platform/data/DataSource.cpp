/*
 * Carries what a data set reports to the links of bound controls and detail sets, and carries
 * edits back. An event enters at the data source, which forwards it to its links before calling
 * its own handlers; a link turns it into virtual notifications, and a field link turns those into
 * callbacks. State takes the same path: source and link both cache it and report only a
 * difference.
 */
#include "platform/data/DataSource.h"

#include "platform/data/DataSet.h"

#include <algorithm>

TDataSource::~TDataSource()
{
    // A link may outlive its source. Its pointer is cleared first, so that UpdateState finds
    // dsInactive and the link's destructor does not call back here. The loop runs over a copy, as
    // a notification may change m_links.
    for (TDataLink *link : std::vector<TDataLink *>(m_links)) {
        link->m_dataSource = nullptr;
        link->UpdateState();
    }
    if (m_dataSet)
        m_dataSet->RemoveDataSource(this);
}

void TDataSource::SetDataSet(TDataSet *dataSet)
{
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->RemoveDataSource(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->AddDataSource(this);
    UpdateState();
}

void TDataSource::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    UpdateState();
}

void TDataSource::Edit()
{
    if (m_autoEdit && m_state == dsBrowse && m_dataSet)
        m_dataSet->Edit();
}

void TDataSource::UpdateState()
{
    // A disabled source reads as inactive even while its data set is open. m_state is set before
    // the links are told, since they read it back through State().
    const TDataSetState state = (m_enabled && m_dataSet) ? m_dataSet->m_state : dsInactive;
    if (state == m_state)
        return;
    m_state = state;
    for (TDataLink *link : std::vector<TDataLink *>(m_links))
        link->UpdateState();
    if (OnStateChange)
        OnStateChange(this);
}

void TDataSource::DataEvent(TDataEvent event, TField *field, int info)
{
    // Handled ahead of the inactive check below, as this event is what makes an inactive source
    // active again.
    if (event == deUpdateState) {
        UpdateState();
        return;
    }
    if (m_state == dsInactive)
        return;
    for (TDataLink *link : std::vector<TDataLink *>(m_links))
        link->DataEvent(event, field, info);
    switch (event) {
    case deFieldChange:
        if (OnDataChange)
            OnDataChange(this, field);
        break;
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
        if (OnDataChange)
            OnDataChange(this, nullptr);
        break;
    case deUpdateRecord:
        if (OnUpdateData)
            OnUpdateData(this);
        break;
    default:
        break;
    }
}

void TDataSource::AddLink(TDataLink *link)
{
    m_links.push_back(link);
}

void TDataSource::RemoveLink(TDataLink *link)
{
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
}

// --- TDataLink ----------------------------------------------------------------------------

TDataLink::~TDataLink()
{
    if (m_dataSource)
        m_dataSource->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource *dataSource)
{
    if (dataSource == m_dataSource)
        return;
    if (m_dataSource)
        m_dataSource->RemoveLink(this);
    m_dataSource = dataSource;
    if (m_dataSource)
        m_dataSource->AddLink(this);
    UpdateState();
}

TDataSet *TDataLink::DataSet() const
{
    return m_dataSource ? m_dataSource->DataSet() : nullptr;
}

void TDataLink::SetReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    UpdateState();
}

void TDataLink::UpdateState()
{
    const TDataSetState state = m_dataSource ? m_dataSource->State() : dsInactive;
    const bool active = state != dsInactive;
    // With a writable link, going from dsBrowse to dsEdit calls only EditingChanged; going from
    // dsEdit to dsInsert calls neither notification, as both flags stay the same.
    const bool editing = active && !m_readOnly && (state == dsEdit || state == dsInsert);
    if (active != m_active) {
        m_active = active;
        ActiveChanged();
    }
    if (editing != m_editing) {
        m_editing = editing;
        EditingChanged();
    }
}

bool TDataLink::Edit()
{
    if (!m_readOnly && m_dataSource)
        m_dataSource->Edit();
    return m_editing;
}

void TDataLink::UpdateRecord()
{
    // While the control writes back, field and record changes do not reach RecordChanged, so its
    // own write does not make it show the value again halfway. The flag is cleared on a throw too,
    // or the link would ignore later changes.
    m_updating = true;
    try {
        UpdateData();
    } catch (...) {
        m_updating = false;
        throw;
    }
    m_updating = false;
}

void TDataLink::DataEvent(TDataEvent event, TField *field, int info)
{
    switch (event) {
    case deFieldChange:
    case deRecordChange:
        if (!m_updating)
            RecordChanged(field);
        break;
    case deDataSetChange:
        DataSetChanged();
        break;
    case deDataSetScroll:
        DataSetScrolled(info);
        break;
    case deLayoutChange:
        LayoutChanged();
        break;
    case deUpdateRecord:
        UpdateRecord();
        break;
    case deCheckBrowseMode:
        CheckBrowseMode();
        break;
    case deUpdateState:
        UpdateState();
        break;
    }
}

// --- TFieldDataLink ------------------------------------------------------------------------

void TFieldDataLink::SetFieldName(const QString &name)
{
    if (name == m_fieldName)
        return;
    m_fieldName = name;
    UpdateField();
}

void TFieldDataLink::UpdateField()
{
    // Looked up by name again on opening, closing and layout changes, so m_field is null while the
    // link is inactive or has no field name. Pending text is dropped.
    TField *field = (Active() && !m_fieldName.isEmpty()) ? DataSet()->FindField(m_fieldName)
                                                          : nullptr;
    m_field = field;
    m_modified = false;
    if (OnDataChange)
        OnDataChange();
}

void TFieldDataLink::Reset()
{
    RecordChanged(nullptr);
}

bool TFieldDataLink::CanModify() const
{
    return !ReadOnly() && m_field && m_field->CanModify();
}

void TFieldDataLink::ActiveChanged()
{
    UpdateField();
    if (OnActiveChange)
        OnActiveChange();
}

void TFieldDataLink::EditingChanged()
{
    if (OnEditingChange)
        OnEditingChange();
}

void TFieldDataLink::LayoutChanged()
{
    UpdateField();
}

void TFieldDataLink::RecordChanged(TField *field)
{
    if (field && field != m_field)
        return;
    if (OnDataChange)
        OnDataChange();
    // Cleared after the callback, so a control that marks itself Modified while its text is being
    // set is not left with pending text.
    m_modified = false;
}

void TFieldDataLink::UpdateData()
{
    if (!m_modified)
        return;
    if (m_field && OnUpdateData)
        OnUpdateData();
    // Not reached when the handler throws: the text then stays pending for the next UpdateRecord.
    m_modified = false;
}
