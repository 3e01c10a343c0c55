#pragma once
#include "platform/data/DataTypes.h"

#include <QString>
#include <functional>
#include <vector>

class TDataSet;
class TDataLink;
class TField;

// Links a data set to controls and details: knows the data set's state (inactive while
// disabled), tells its links when the state, the current row or a field changes, and puts
// the data set into edit when a bound control starts editing (AutoEdit).
class TDataSource
{
public:
    TDataSource() = default;
    explicit TDataSource(TDataSet *dataSet) { SetDataSet(dataSet); }
    virtual ~TDataSource();
    TDataSource(const TDataSource &) = delete;
    TDataSource &operator=(const TDataSource &) = delete;

    TDataSet *DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet *dataSet);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool AutoEdit() const { return m_autoEdit; }
    void SetAutoEdit(bool autoEdit) { m_autoEdit = autoEdit; }
    TDataSetState State() const { return m_state; }
    // Enters edit state when AutoEdit is on and the data set is browsing.
    void Edit();

    // OnStateChange after every state change; OnDataChange when the current row, the rows or
    // one field (then given) changed; OnUpdateData when controls are asked to write back.
    std::function<void(TDataSource *)> OnStateChange;
    std::function<void(TDataSource *, TField *)> OnDataChange;
    std::function<void(TDataSource *)> OnUpdateData;

private:
    friend class TDataSet;
    friend class TDataLink;
    void DataEvent(TDataEvent event, TField *field, int info);
    void UpdateState();
    void AddLink(TDataLink *link);
    void RemoveLink(TDataLink *link);

    TDataSet *m_dataSet = nullptr;
    bool m_enabled = true;
    bool m_autoEdit = true;
    TDataSetState m_state = dsInactive;
    std::vector<TDataLink *> m_links;
};

// What a control or a detail data set follows of a data source. Override the notifications
// that matter; the defaults do nothing (DataSetScrolled and DataSetChanged fall back to
// RecordChanged(nullptr), as a change of row is a change of every field).
class TDataLink
{
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink &) = delete;
    TDataLink &operator=(const TDataLink &) = delete;

    TDataSource *DataSource() const { return m_dataSource; }
    void SetDataSource(TDataSource *dataSource);
    TDataSet *DataSet() const;
    // The data source is enabled and its data set open.
    bool Active() const { return m_active; }
    // The data set is in edit or insert state (and the link is not read-only).
    bool Editing() const { return m_editing; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    // Puts the data set into edit through the data source; true when it is editing then.
    bool Edit();
    void UpdateRecord();

protected:
    virtual void ActiveChanged() {}
    virtual void EditingChanged() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int distance) { (void)distance; DataSetChanged(); }
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void RecordChanged(TField *field) { (void)field; }
    virtual void UpdateData() {}
    virtual void CheckBrowseMode() {}

private:
    friend class TDataSource;
    void DataEvent(TDataEvent event, TField *field, int info);
    void UpdateState();

    TDataSource *m_dataSource = nullptr;
    bool m_active = false;
    bool m_editing = false;
    bool m_readOnly = false;
    bool m_updating = false;
};

// The link of a control bound to one field: it tells the control when to show the field's
// value again (OnDataChange), when editing starts or ends (OnEditingChange) and when to write
// its text back (OnUpdateData, only when the control marked itself Modified).
class TFieldDataLink : public TDataLink
{
public:
    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString &name);
    TField *Field() const { return m_field; }
    // The control's text differs from the field; the next UpdateRecord writes it.
    void Modified() { m_modified = true; }
    bool IsModified() const { return m_modified; }
    // Drops the control's pending text and shows the field's value again.
    void Reset();
    // The field can be changed through this link.
    bool CanModify() const;

    std::function<void()> OnDataChange;
    std::function<void()> OnEditingChange;
    std::function<void()> OnUpdateData;
    std::function<void()> OnActiveChange;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void LayoutChanged() override;
    void RecordChanged(TField *field) override;
    void UpdateData() override;

private:
    void UpdateField();

    QString m_fieldName;
    TField *m_field = nullptr;
    bool m_modified = false;
};
