#pragma once
#include "platform/data/ChunkPool.h"
#include "platform/data/DataTypes.h"
#include "platform/data/Field.h"
#include "platform/data/RowData.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <memory>
#include <map>
#include <vector>

class TDataSet;
class TDataSource;
class EDatabaseError;
class TFilterExpression;

// Writes one cached change of a data set to its table; TUpdateSQL is the usual one. During
// Apply the data set's fields read the row being written: NewValue (Value) the values after the
// change, OldValue the values as they were read.
class TDataSetUpdateObject
{
public:
    virtual ~TDataSetUpdateObject() = default;
    virtual void Apply(TDataSet *dataSet, TUpdateKind kind) = 0;
    // Bracket an ApplyUpdates: what the object writes is kept only when all of it succeeded.
    virtual void StartApply() {}
    virtual void FinishApply(bool commit) { (void)commit; }
};

// One value handed over by TDataSet::ReadColumns: a stored row's value as it is kept, or, for
// the row in edit and calculated fields, the variant RowValue gives.
struct TColumnValue
{
    TRowData::Value stored;
    const QVariant *variant = nullptr;

    bool IsNull() const { return variant ? variant->isNull() : stored.tag == TRowData::Null; }
    // What RowValue gives for this row and field.
    QVariant ToVariant() const { return variant ? *variant : stored.toVariant(); }
};

// Told of each change to the stored values of the rows a data set shows, so that a total over
// them can follow a change without reading every row again.
class TRowsWatcher
{
public:
    virtual ~TRowsWatcher() = default;
    // One shown row's stored values become `after` instead of `before`; null stands for no
    // values (a row that joins or leaves the rows shown). Both rows are alive during the call.
    virtual void RowChanged(const TRowData *before, const TRowData *after) = 0;
    // The rows shown changed in a way not told row by row (opened, closed, emptied, read
    // again, filtered, cached changes dropped).
    virtual void RowsReset() = 0;
    // The data set is being destroyed: it is not to be asked for anything again.
    virtual void DataSetDestroyed(TDataSet *dataSet) = 0;
};

using TDataSetNotifyEvent = std::function<void(TDataSet *)>;
using TDataSetErrorEvent = std::function<void(TDataSet *, EDatabaseError &, TDataAction &)>;
using TUpdateErrorEvent =
    std::function<void(TDataSet *, EDatabaseError &, TUpdateKind, TUpdateAction &)>;
using TUpdateRecordEvent = std::function<void(TDataSet *, TUpdateKind, TUpdateAction &)>;
using TFilterRecordEvent = std::function<void(TDataSet *, bool &accept)>;

// A data set: fields, a row buffer with a cursor, the states inactive, browse, edit and insert,
// the class library's events in its order, filters, cached updates and the data sources bound
// controls follow. This class holds its rows in memory and writes nothing by itself: it serves
// as the in-memory data set (define fields with AddField, then Open or CreateDataSet), and
// TQuery fills it from a statement.
//
// Operations that fail raise EDatabaseError; a before-event that raises (EAbort, the silent
// abort, included) stops the operation with the data set as it was.
class TDataSet
{
public:
    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet &) = delete;
    TDataSet &operator=(const TDataSet &) = delete;

    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    // Fields, in their display order.
    int FieldCount() const { return int(m_fields.size()); }
    TField *Fields(int index) const { return m_fields[size_t(index)].get(); }
    TField *FindField(const QString &name) const;
    TField *FieldByName(const QString &name) const; // raises when missing
    // The same for a caller asking by one name again and again (a check, a key, a generated
    // value, for every row saved): looked up again only when the name or the fields change.
    struct TFieldRef
    {
        QString name;
        quint64 stamp = 0;
        TField *field = nullptr;
    };
    TField *FindField(const QString &name, TFieldRef &ref) const;
    TField *FieldByName(const QString &name, TFieldRef &ref) const;
    QStringList FieldNames() const;
    // Defines a field before opening. Data fields are bound to the columns of the same name;
    // when no data field is defined, one is made for every column at open (before the
    // calculated and lookup fields defined here).
    TField *AddField(const QString &name, TFieldType type, int size = 0,
                     TFieldKind kind = fkData);
    // Removes every defined field (only while closed).
    void ClearFields();
    // The field moves to `index`; the others shift.
    void MoveField(TField *field, int index);
    // Changes whenever a field is added, dropped or moved, and is never the same for two data
    // sets: field pointers looked up under one stamp stay good while it stays.
    quint64 FieldsStamp() const { return m_fieldsStamp; }

    TDataSetState State() const;
    bool Active() const { return m_state != dsInactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    void Open();
    void Close();
    // Opens the in-memory data set empty on its defined fields.
    void CreateDataSet() { Open(); }
    bool Modified() const { return m_modified; }
    virtual bool CanModify() const { return Active() && !m_readOnly; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // Rows and the cursor. RecNo counts from 1; 0 when there is no row.
    bool IsEmpty() const { return m_view.empty(); }
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    int RecordCount() const;
    int RecNo() const;
    void SetRecNo(int recNo);
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance);

    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Appends and posts one row with the values for the fields in order (null skips one).
    void AppendRecord(const QVariantList &values);
    // Drops every row (the in-memory print lists are emptied so before each print); cached
    // changes go with them.
    void EmptyDataSet();
    // Reads the rows again, staying on the same row number where it can.
    void Refresh();
    // Posts a modified edit, cancels an unmodified one.
    void CheckBrowseMode();
    // Bound controls write their pending texts into the fields.
    void UpdateRecord();

    // Moves to the first row whose fields (names separated by ';') equal the values.
    bool Locate(const QString &keyFields, const QVariant &keyValues, TLocateOptions options = 0);
    // The result fields of the first matching row, without moving; null when none. Several
    // result fields give a QVariantList.
    QVariant Lookup(const QString &keyFields, const QVariant &keyValues,
                    const QString &resultFields);

    TBookmark GetBookmark() const;
    TBookmark Bookmark() const { return GetBookmark(); }
    void GotoBookmark(TBookmark bookmark);
    bool BookmarkValid(TBookmark bookmark) const;
    void FreeBookmark(TBookmark) {}

    // Bound controls and details stop following while disabled; calls nest.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    // Filters: an expression over field names ("STATUS = '未审核' and QTY > 0", '*' at the end
    // of a text matches any rest) and/or OnFilterRecord. They apply while Filtered is set.
    QString Filter() const { return m_filterText; }
    void SetFilter(const QString &expression);
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool filtered);
    // Applies the filter again (after OnFilterRecord's conditions changed).
    void Refilter();

    // Cached updates: posts and deletes stay in the data set until ApplyUpdates writes them
    // through the update object (or OnUpdateRecord) in one transaction. When one fails,
    // everything written is rolled back and the cache stays as it was.
    bool CachedUpdates() const { return m_cachedUpdates; }
    void SetCachedUpdates(bool cached);
    TDataSetUpdateObject *UpdateObject() const { return m_updateObject; }
    void SetUpdateObject(TDataSetUpdateObject *updateObject) { m_updateObject = updateObject; }
    // Each modify and delete the update object writes is checked first against the stored row
    // (TUpdateSQL::StoredRow): a row changed since it was read is not written.
    bool CheckStoredRows = false;
    // Writes the cache; on success the cache is committed (CommitUpdates), so calling that
    // afterwards is harmless.
    void ApplyUpdates();
    // Forgets the cached changes as written.
    void CommitUpdates();
    // Forgets the cached change of one row (by its bookmark, a deleted row's included) as
    // written; the other rows stay cached.
    void CommitRecord(TBookmark row);
    // Drops the cached changes, bringing back the rows as they were read.
    void CancelUpdates();
    // Drops the cached change of the current row.
    void RevertRecord();
    bool UpdatesPending() const;
    TUpdateStatus UpdateStatus() const;
    // Puts `values` in place of the stored values of the data fields `fields` of the current
    // row, as if it had been read so (a row written elsewhere that the statement no longer
    // gives): nothing is written or cached, the watchers are told, the calculated fields are
    // computed again. Only in browse state, on a row without a cached change.
    void ReplaceStoredValues(const QStringList &fields, const QVariantList &values);

    bool AutoCalcFields() const { return m_autoCalcFields; }
    void SetAutoCalcFields(bool on) { m_autoCalcFields = on; }
    // While held (calls nest), the calculated fields of the row in edit or insert are not
    // computed after every field written but once, when one of them is read or written or the
    // last hold ends (unless `compute` is false: then when one is read): for an operation
    // that fills a row field by field (THeldCalcFields).
    void HoldCalcFields() { ++m_calcHold; }
    void ReleaseCalcFields(bool compute = true);
    // Inside OnCalcFields: whether the row being calculated is the one in edit or insert.
    bool CalculatingEditedRow() const { return m_ctx.tempState == dsCalcFields && m_ctx.editBuffer; }

    // Rows by position, for grids (0-based, in the current order and filter). Reading a
    // calculated field of another row runs OnCalcFields for that row.
    int ViewRowCount() const { return int(m_view.size()); }
    int CurrentRow() const { return m_cursor; }
    QVariant RowValue(int row, TField *field);
    QString RowText(int row, TField *field, bool displayText);
    // Reads `fields` in every shown row, in order, for totals: `f(first, count, values)` gets
    // the rows first .. first + count - 1 with their values row by row (count times the
    // number of fields), each what RowValue gives (the filter, the row in edit and cached
    // deletions alike), and returns false to stop. Stored rows are read straight from the row
    // buffer: the cursor does not move and no event is raised (calculated fields still run
    // OnCalcFields, as RowValue does). `f` must not change the data set.
    using TColumnsEvent = std::function<bool(int first, int count, const TColumnValue *values)>;
    void ReadColumns(const std::vector<TField *> &fields, const TColumnsEvent &f);
    // The stored values of shown row `row` (0-based; null for a row being inserted), straight
    // from the row buffer. In browse state they are what the fields show; the row in edit
    // shows its edit buffer instead.
    const TRowData *ShownRow(int row) const { return m_view[size_t(row)]->row; }
    // Watchers are told of every change to the stored values of the rows shown (the row in
    // edit is not stored until it is posted). A watcher removes itself before it goes.
    void AddRowsWatcher(TRowsWatcher *watcher);
    void RemoveRowsWatcher(TRowsWatcher *watcher);
    // The data sources over this data set.
    const std::vector<TDataSource *> &DataSources() const { return m_dataSources; }

    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeRefresh, AfterRefresh;
    TDataSetNotifyEvent OnNewRecord, OnCalcFields;
    TDataSetErrorEvent OnPostError, OnEditError, OnDeleteError;
    TUpdateErrorEvent OnUpdateError;
    TUpdateRecordEvent OnUpdateRecord;
    TFilterRecordEvent OnFilterRecord;

protected:
    // Loads the rows: defines the columns with AddColumn (when the fields are not bound yet)
    // and hands over each row with AddFetchedRow. The in-memory data set loads nothing.
    virtual void InternalOpen(std::vector<QString> &columns, std::vector<TFieldType> &types,
                              std::vector<int> &sizes);
    virtual void InternalClose() {}
    // Refresh reads the rows again through InternalOpen (the in-memory data set keeps them).
    virtual bool RefreshReloads() const { return false; }
    // Writes one posted or deleted row straight to the table when updates are not cached.
    // The default writes through the update object when there is one and otherwise keeps the
    // change in memory only.
    virtual void WriteRow(TUpdateKind kind);
    // Brackets ApplyUpdates; TQuery opens a transaction (or a savepoint within one), so that
    // OnUpdateRecord handlers are kept or undone as one too.
    virtual void StartApply() {}
    virtual void FinishApply(bool commit) { (void)commit; }

    // Closes without the close events: for destructors, whose owners may be half gone.
    void CloseDestroying();
    void AddFetchedRow(TRowData *row);
    // Puts `row` (one value per column, on the heap; taken over) in place of the current
    // row's stored values, as if it had been read so, and tells the watchers and data sources
    // that this one row changed. The other rows, the cursor and the rows shown stay; the
    // calculated fields are computed again. Only in browse state, on a row without a cached
    // change.
    void ReplaceCurrentRow(TRowData *row);
    // Takes the current row out of the data set as if it had never been read: nothing is
    // written or cached and no delete event runs (the row is stored elsewhere now, out of
    // what the statement selects). The cursor goes to the next row, with the scroll events.
    // Only in browse state, on a row without a cached change.
    void DropCurrentRow();
    // Calls f with the value of one column of every row until f returns false.
    template <class F> void ForEachStoredValue(int column, F f) const
    {
        for (const TRecord *r : m_all)
            if (r->row && !f(r->row->value(column)))
                break;
    }
    void ReserveRows(size_t count) { m_all.reserve(count); }
    [[noreturn]] void DatabaseError(const QString &message) const;
    void CheckActive() const;
    void CheckInactive() const;
    // Tells the data sources; subclasses use it for their own changes.
    void DataEvent(TDataEvent event, TField *field = nullptr, int info = 0);

private:
    friend class TField;
    friend class TDataSource;

    struct TRecord
    {
        TRowData *row = nullptr; // values now (null for a new row not yet posted)
        TRowData *old = nullptr; // values as read, kept while a change is cached
        TBookmark id = 0;
        TUpdateStatus status = usUnmodified;
        quint32 changeSeq = 0;
    };
    // Whose values the fields read: the current row, the edit buffer, or another row while a
    // calc or filter pass or an update runs.
    struct TContext
    {
        TRecord *record = nullptr;
        bool editBuffer = false;
        std::vector<QVariant> *calc = nullptr;
        TDataSetState tempState = dsInactive;
    };
    class TContextScope;

    QVariant GetFieldValue(const TField *field) const;
    bool GetFieldRaw(const TField *field, TRowData::Value &value) const;
    // A data field's value in the edit buffer while a row is edited, else null.
    const QVariant *EditedValue(const TField *field) const;
    void SetFieldValue(TField *field, const QVariant &stored);
    QVariant GetOldValue(const TField *field) const;

    void SetState(TDataSetState state);
    void CheckCanModify() const;
    void CheckOperation(const std::function<void()> &op, const TDataSetErrorEvent &onError);
    void BeginInsertAppend();
    void EndInsertAppend();
    void InsertRecord(bool append);
    void InternalPost();
    void InternalDelete();
    void FreeEditBuffer();
    void Resync();
    void ResyncCurrent();
    void CalculateFields(TRecord *record, std::vector<QVariant> &calc);
    // The row in edit's calculated fields, when a hold left them to be computed.
    void CalcHeldFields();
    bool HasCalcFields() const { return m_calcCount > 0; }
    bool RecordAccepted(TRecord *record);
    void RebuildView(TRecord *keep);
    TRecord *CurrentRecord() const;
    int IndexOfView(const TRecord *record) const;
    int IndexOfAll(const TRecord *record) const;
    std::vector<TRecord *> PendingUpdates() const;
    void MarkChanged(TRecord *record);
    void Unpend(TRecord *record);
    void CommitRecords(const std::vector<TRecord *> &records);
    void FreeRecords();
    // The current record, refused unless browsed with no cached change (a row replaced or
    // dropped in place).
    TRecord *BrowsedUnchangedRecord();
    // A record already out of the view leaves the list of all rows, its buffers freed.
    void DiscardRecord(TRecord *record);
    // The row that took the removed one's place at `idx` is current, else the last one.
    void SettleCursorAfterRemoval(int idx);
    void BindFields(const std::vector<QString> &columns, const std::vector<TFieldType> &types,
                    const std::vector<int> &sizes);
    bool MatchRecord(TRecord *record, const std::vector<TField *> &fields,
                     const QVariantList &values, TLocateOptions options);
    std::vector<TField *> FieldList(const QString &names) const;
    void FieldsLayoutChanged();
    // A field's label, visibility, display width or display format is about to change: while
    // the controls are disabled its look before is kept (once), so that their coming back
    // tells of a layout change only when some field's look differs from it in the end.
    void FieldLookChanging(const TField *field);
    void FieldLookChanged();
    bool FieldLooksAsBefore() const;
    // The fields were made, dropped or moved: the lookups by name and the stamp are renewed.
    void FieldsReshaped();
    void AddDataSource(TDataSource *ds);
    void RemoveDataSource(TDataSource *ds);
    void TellRowChanged(const TRowData *before, const TRowData *after);
    void TellRowsReset();

    QString m_name;
    int m_tag = 0;
    std::vector<std::unique_ptr<TField>> m_fields;
    // FindField's answers by the name as asked (null: no such field); forgotten whenever a
    // field is added, dropped or moved.
    mutable QHash<QString, TField *> m_fieldLookup;
    quint64 m_fieldsStamp;
    int m_columnCount = 0;
    int m_calcCount = 0;
    TDataSetState m_state = dsInactive;
    bool m_modified = false;
    bool m_readOnly = false;
    bool m_bof = true;
    bool m_eof = true;
    bool m_autoCalcFields = true;
    int m_calcHold = 0;
    bool m_calcPending = false; // the row in edit's calculated fields wait for a hold's end

    TChunkPool<TRecord> m_records; // every record lives here, in the order made
    TRowBlocks m_rowBlocks;        // the rows appended, in their order
    std::vector<TRecord *> m_all;  // every row, deleted cached rows included
    std::vector<TRecord *> m_view; // the rows shown, in order
    int m_cursor = -1;
    TRecord *m_editRecord = nullptr;
    std::vector<QVariant> m_editBuffer;
    std::vector<QVariant> m_calcBuffer;
    TContext m_ctx;
    TBookmark m_nextId = 1;
    quint32 m_nextChangeSeq = 1;
    // The rows with a cached change, by the order of their last change (kept as they change,
    // so that saving one row never walks all of them).
    std::map<quint32, TRecord *> m_pending;

    bool m_destroying = false;
    bool m_fieldsChanged = false; // fields were made or dropped since the last open
    int m_disableCount = 0;
    bool m_pendingStateEvent = false;
    bool m_pendingLayoutEvent = false;
    // Only fields' looks changed while disabled (no other layout event): the event is told
    // when some look differs from the one kept, or the fields were reshaped meanwhile.
    bool m_pendingLookEvent = false;
    struct TFieldLook
    {
        const TField *field;
        QString label, format;
        int width;
        bool visible;
    };
    std::vector<TFieldLook> m_looksBefore;
    quint64 m_stampWhenDisabled = 0;
    std::vector<TDataSource *> m_dataSources;
    std::vector<TRowsWatcher *> m_rowsWatchers;

    QString m_filterText;
    bool m_filtered = false;
    std::unique_ptr<TFilterExpression> m_filterExpr;

    bool m_cachedUpdates = false;
    TDataSetUpdateObject *m_updateObject = nullptr;
};

// Runs `f` with the controls of the data sets given (null ones skipped) disabled, and enables
// them again however it ends: a data set closed and opened again inside is told to its
// controls once, as one change of its rows, not as a close and an open.
template <class F> void WithControlsDisabled(std::initializer_list<TDataSet *> dataSets, F f)
{
    for (TDataSet *ds : dataSets)
        if (ds)
            ds->DisableControls();
    auto enable = [&dataSets] {
        for (TDataSet *ds : dataSets)
            if (ds)
                ds->EnableControls();
    };
    try {
        f();
    } catch (...) {
        enable();
        throw;
    }
    enable();
}

// Holds a data set's calculated fields while the object lives (TDataSet::HoldCalcFields).
// Release() ends the hold computing what it left (Release(false): leaving that to the next
// read of a calculated field, for a row about to be saved, whose browsed values are worked
// out anew); a hold that goes without it (an exception passing) leaves it to that read too.
class THeldCalcFields
{
public:
    explicit THeldCalcFields(TDataSet &dataSet) : m_dataSet(&dataSet) { dataSet.HoldCalcFields(); }
    ~THeldCalcFields()
    {
        if (m_dataSet)
            m_dataSet->ReleaseCalcFields(false);
    }
    void Release(bool compute = true)
    {
        TDataSet *ds = m_dataSet;
        m_dataSet = nullptr;
        if (ds)
            ds->ReleaseCalcFields(compute);
    }
    THeldCalcFields(const THeldCalcFields &) = delete;
    THeldCalcFields &operator=(const THeldCalcFields &) = delete;

private:
    TDataSet *m_dataSet;
};

// The in-memory data set: rows that are never written anywhere (print lists, ledgers built
// in memory). Define its fields, then CreateDataSet.
class TMemoryDataSet : public TDataSet
{
};
