/*
 * Keeps rows in memory behind a cursor and lets fields read and write whichever row is meant at
 * the moment. m_all lists the rows held, m_view the accepted ones in shown order, m_cursor is an
 * index into m_view, and m_ctx says which record and buffers the fields use. Moves and inserts
 * first pass CheckBrowseMode, which posts or cancels an open edit; ResyncCurrent then points m_ctx
 * at the new row before data sources and events hear of it. Changes go to the update object at
 * once, or with cached updates wait in m_pending for ApplyUpdates.
 */
#include "platform/data/DataSet.h"
#include "platform/text/Names.h"

#include "platform/data/DataSource.h"
#include "platform/data/Filter.h"
#include "platform/base/Exceptions.h"

#include <algorithm>
#include <atomic>

// Switches the row the fields read for the time of a calc, filter or update pass.
class TDataSet::TContextScope
{
public:
    // The whole old context is copied, so scopes can nest, and the destructor puts it back also
    // when an exception ends the pass. The context only points at its calc vector, so callers
    // declare that vector before the scope to make it live longer.
    TContextScope(TDataSet *ds, const TContext &ctx) : m_ds(ds), m_saved(ds->m_ctx)
    {
        ds->m_ctx = ctx;
    }
    ~TContextScope() { m_ds->m_ctx = m_saved; }

private:
    TDataSet *m_ds;
    TContext m_saved;
};

namespace {

// The counter is shared by all data sets and gives 1 first. No two data sets, and no two field
// lists of one data set, get the same stamp, so a TFieldRef filled from one cannot pass for
// current in another.
quint64 newFieldsStamp()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

} // namespace

TDataSet::TDataSet() : m_fieldsStamp(newFieldsStamp()) {}

// Must run whenever the field list changes: it empties the name cache and, through the new stamp,
// makes every TFieldRef look its field up again.
void TDataSet::FieldsReshaped()
{
    m_fieldLookup.clear();
    m_fieldsStamp = newFieldsStamp();
}

TDataSet::~TDataSet()
{
    CloseDestroying();
    // Walks a copy, as a source that is told may change the list. The link is cut before
    // UpdateState, so the source no longer reaches this data set.
    for (TDataSource *ds : std::vector<TDataSource *>(m_dataSources))
        ds->m_dataSet = nullptr, ds->UpdateState();
    FreeRecords();
    for (TRowsWatcher *w : std::vector<TRowsWatcher *>(m_rowsWatchers))
        w->DataSetDestroyed(this);
}

void TDataSet::DatabaseError(const QString &message) const
{
    throw EDatabaseError(m_name.isEmpty() ? message : m_name + QStringLiteral(": ") + message);
}

void TDataSet::CheckActive() const
{
    if (!Active())
        DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TDataSet::CheckInactive() const
{
    if (Active())
        DatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
}

// The temporary state of a running pass wins over the real one. While a filter runs over a browsed
// set, State() gives dsFilter, and SetFieldValue relies on that.
TDataSetState TDataSet::State() const
{
    return m_ctx.tempState != dsInactive ? m_ctx.tempState : m_state;
}

// --- fields -------------------------------------------------------------------------------

TField *TDataSet::FindField(const QString &name) const
{
    // Names are matched without regard to case (text::sameName: most differ by length).
    // Rows' calculations ask for the same few names over and over: each spelling is looked
    // up once while the fields stay.
    const auto known = m_fieldLookup.constFind(name);
    if (known != m_fieldLookup.constEnd())
        return *known;
    TField *found = nullptr;
    for (const auto &f : m_fields)
        if (text::sameName(f->m_fieldName, name)) {
            found = f.get();
            break;
        }
    // The cache also holds misspelt and missing names, so it is emptied at 1024 entries to keep
    // its size bounded; later calls fill it again.
    if (m_fieldLookup.size() >= 1024)
        m_fieldLookup.clear();
    // A miss is kept as nullptr. That stays right because AddField empties the cache.
    m_fieldLookup.insert(name, found);
    return found;
}

// The reference is filled again when the field list or the name has changed; otherwise the search
// is skipped. A missing field is remembered as nullptr too.
TField *TDataSet::FindField(const QString &name, TFieldRef &ref) const
{
    if (ref.stamp != m_fieldsStamp || ref.name != name) {
        ref.field = FindField(name);
        ref.name = name;
        ref.stamp = m_fieldsStamp;
    }
    return ref.field;
}

TField *TDataSet::FieldByName(const QString &name, TFieldRef &ref) const
{
    if (TField *f = FindField(name, ref))
        return f;
    // Reached only when nothing was found; the other overload raises the error with the name.
    return FieldByName(name);
}

TField *TDataSet::FieldByName(const QString &name) const
{
    TField *f = FindField(name);
    if (!f)
        DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return f;
}

QStringList TDataSet::FieldNames() const
{
    QStringList names;
    for (const auto &f : m_fields)
        names << f->FieldName();
    return names;
}

TField *TDataSet::AddField(const QString &name, TFieldType type, int size, TFieldKind kind)
{
    // Data fields stand for the columns of stored rows, so they can be added only while closed.
    // Calculated and lookup fields can join an open set.
    if (kind == fkData)
        CheckInactive();
    if (TField *old = FindField(name)) {
        if (!old->m_default)
            DatabaseError(QStringLiteral("Duplicate field name '%1'").arg(name));
    }
    auto field = std::make_unique<TField>(this, name, type, size, kind);
    TField *f = field.get();
    m_fieldsChanged = true;
    // The FindField above may just have cached a miss for this very name; without clearing it, the
    // new field would not be found.
    FieldsReshaped();
    m_fields.push_back(std::move(field));
    // A field that is not stored gets the next place in the calc buffer: the third one has
    // m_calcIndex 2 and the buffer grows to 3.
    if (kind != fkData) {
        f->m_calcIndex = m_calcCount++;
        m_calcBuffer.resize(size_t(m_calcCount));
    }
    if (Active())
        FieldsLayoutChanged();
    return f;
}

void TDataSet::ClearFields()
{
    CheckInactive();
    m_fieldsChanged = true;
    FieldsReshaped();
    m_fields.clear();
    m_columnCount = 0;
    m_calcCount = 0;
    m_calcBuffer.clear();
}

// The index is the field's place after the move. With A, B, C, D, moving A to 2 gives B, C, A, D.
// Only the order in m_fields changes; m_fieldNo still names the same stored column.
void TDataSet::MoveField(TField *field, int index)
{
    const int from = field->Index();
    if (from < 0)
        return;
    index = std::clamp(index, 0, FieldCount() - 1);
    if (index == from)
        return;
    FieldsReshaped();
    std::unique_ptr<TField> f = std::move(m_fields[size_t(from)]);
    m_fields.erase(m_fields.begin() + from);
    m_fields.insert(m_fields.begin() + index, std::move(f));
    FieldsLayoutChanged();
}

void TDataSet::FieldsLayoutChanged()
{
    if (Active())
        DataEvent(deLayoutChange);
}

// Has to be called before the field takes its new look, as it copies the old one. Only the first
// call for a field counts while controls are disabled, so what is kept is the look from before the
// first change.
void TDataSet::FieldLookChanging(const TField *field)
{
    if (m_disableCount == 0 || !Active())
        return;
    for (const TFieldLook &l : m_looksBefore)
        if (l.field == field)
            return;
    m_looksBefore.push_back({field, field->m_displayLabel, field->m_displayFormat, field->m_displayWidth,
                             field->m_visible});
}

void TDataSet::FieldLookChanged()
{
    if (!Active())
        return;
    // With controls disabled the event is only noted; EnableControls decides whether it is still
    // needed.
    if (m_disableCount > 0)
        m_pendingLookEvent = true;
    else
        DataEvent(deLayoutChange);
}

bool TDataSet::FieldLooksAsBefore() const
{
    // The stamp first: a field kept may be gone.
    if (m_fieldsStamp != m_stampWhenDisabled)
        return false;
    for (const TFieldLook &l : m_looksBefore)
        if (l.field->m_displayLabel != l.label || l.field->m_displayFormat != l.format ||
            l.field->m_displayWidth != l.width || l.field->m_visible != l.visible)
            return false;
    return true;
}

// Takes names separated by semicolons, with spaces around them allowed: "ID; NAME" gives two
// fields. An empty text gives an empty list, and an unknown name raises.
std::vector<TField *> TDataSet::FieldList(const QString &names) const
{
    // One name, as lookups per row mostly have: no list to split.
    if (!names.contains(QLatin1Char(';'))) {
        const QString name = names.trimmed();
        if (name.isEmpty())
            return {};
        return {FieldByName(name)};
    }
    std::vector<TField *> out;
    for (const QString &n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out.push_back(FieldByName(n.trimmed()));
    return out;
}

// Binds the defined data fields to the columns by name, or makes one field per column when
// none is defined. Fields made at an earlier open are kept when the columns are the same, so
// their labels, widths and order survive a reopen.
void TDataSet::BindFields(const std::vector<QString> &columns, const std::vector<TFieldType> &types,
                          const std::vector<int> &sizes)
{
    m_columnCount = int(columns.size());
    bool anyDefined = false;
    std::vector<TField *> defaults;
    for (const auto &f : m_fields) {
        if (f->m_kind == fkData) {
            if (f->m_default)
                defaults.push_back(f.get());
            else
                anyDefined = true;
        }
    }
    if (!anyDefined) {
        // Compared in column order, whatever order they are shown in.
        std::stable_sort(defaults.begin(), defaults.end(),
                         [](const TField *a, const TField *b) { return a->m_fieldNo < b->m_fieldNo; });
        bool same = defaults.size() == columns.size();
        for (size_t i = 0; same && i < columns.size(); ++i) {
            // Name and type must both match, column by column. One column that has turned from
            // integer to string is enough to make all the default fields anew.
            same = text::sameName(defaults[i]->FieldName(), columns[i]) && defaults[i]->m_dataType == types[i];
            if (same)
                defaults[i]->m_fieldNo = int(i);
        }
        if (same && !defaults.empty())
            return;
        // Drop the old default fields; the new ones go before the defined ones.
        m_fieldsChanged = true;
        // The stamp changes before the old fields are destroyed, so no cached name or TFieldRef
        // leads to a freed field.
        FieldsReshaped();
        m_fields.erase(std::remove_if(m_fields.begin(), m_fields.end(),
                                      [](const auto &f) { return f->m_default; }),
                       m_fields.end());
        std::vector<std::unique_ptr<TField>> made;
        for (size_t i = 0; i < columns.size(); ++i) {
            auto f = std::make_unique<TField>(this, columns[i], types[i], sizes[i], fkData);
            f->m_default = true;
            f->m_fieldNo = int(i);
            made.push_back(std::move(f));
        }
        m_fields.insert(m_fields.begin(), std::make_move_iterator(made.begin()),
                        std::make_move_iterator(made.end()));
        return;
    }
    for (const auto &f : m_fields) {
        if (f->m_kind != fkData)
            continue;
        // Cleared first, so a field whose column is gone is caught below and does not keep reading
        // the column number of the last open.
        f->m_fieldNo = -1;
        const QString &name = f->m_fieldName;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (text::sameName(columns[i], name)) {
                f->m_fieldNo = int(i);
                break;
            }
        }
        if (f->m_fieldNo < 0)
            DatabaseError(QStringLiteral("Field '%1' not found").arg(f->FieldName()));
    }
}

// The in-memory data set's columns are its defined data fields.
void TDataSet::InternalOpen(std::vector<QString> &columns, std::vector<TFieldType> &types,
                            std::vector<int> &sizes)
{
    // Only the shape is given out; no rows are added, so such a set opens empty.
    for (const auto &f : m_fields) {
        if (f->m_kind == fkData) {
            columns.push_back(f->FieldName());
            types.push_back(f->DataType());
            sizes.push_back(f->Size());
        }
    }
}

// --- values -------------------------------------------------------------------------------

TDataSet::TRecord *TDataSet::CurrentRecord() const
{
    // A cursor of -1 means no row, as in an empty or closed set.
    if (m_cursor < 0 || m_cursor >= int(m_view.size()))
        return nullptr;
    return m_view[size_t(m_cursor)];
}

// Reads straight from the stored row. It returns false where that row cannot answer: for a
// calculated or lookup field, an unbound field, a row in edit, or no row at all.
bool TDataSet::GetFieldRaw(const TField *field, TRowData::Value &value) const
{
    if (field->m_kind != fkData || m_ctx.editBuffer || !m_ctx.record || !m_ctx.record->row ||
        field->m_fieldNo < 0)
        return false;
    value = m_ctx.record->row->value(field->m_fieldNo);
    return true;
}

// The pointer leads into the edit buffer itself, not to a copy, so what it shows changes with the
// next write to that field. It is null when the fields are not reading the edit buffer.
const QVariant *TDataSet::EditedValue(const TField *field) const
{
    if (field->m_kind != fkData || !m_ctx.editBuffer || field->m_fieldNo < 0)
        return nullptr;
    return &m_editBuffer[size_t(field->m_fieldNo)];
}

QVariant TDataSet::GetFieldValue(const TField *field) const
{
    if (field->m_kind != fkData) {
        // A calculation put off by a hold is done at the first read that needs it, but only if the
        // fields are reading the row in edit; a pass over another row has its own vector and must
        // not set it off.
        if (m_calcPending && m_ctx.calc == &m_calcBuffer && m_ctx.editBuffer)
            const_cast<TDataSet *>(this)->CalcHeldFields();
        if (!m_ctx.calc || field->m_calcIndex < 0 || field->m_calcIndex >= int(m_ctx.calc->size()))
            return QVariant();
        return (*m_ctx.calc)[size_t(field->m_calcIndex)];
    }
    if (field->m_fieldNo < 0)
        return QVariant();
    // The edit buffer comes before the stored row, so during an edit the fields show the new
    // values while GetOldValue still gives the stored ones.
    if (m_ctx.editBuffer)
        return m_editBuffer[size_t(field->m_fieldNo)];
    if (m_ctx.record && m_ctx.record->row)
        return m_ctx.record->row->variant(field->m_fieldNo);
    return QVariant();
}

QVariant TDataSet::GetOldValue(const TField *field) const
{
    if (field->m_kind != fkData || field->m_fieldNo < 0 || !m_ctx.record)
        return QVariant();
    // The old row exists once a change is cached. Before that the stored row itself is the old
    // value, also while an edit is being written. A new row has neither and gives an empty value.
    const TRowData *row = m_ctx.record->old ? m_ctx.record->old : m_ctx.record->row;
    return row ? row->variant(field->m_fieldNo) : QVariant();
}

void TDataSet::SetFieldValue(TField *field, const QVariant &stored)
{
    const TDataSetState state = State();
    // In a calc or filter pass, writes go to the vector of that pass and skip validation, change
    // events and m_modified.
    const bool calcPass = state == dsCalcFields || state == dsFilter;
    if (calcPass) {
        // Only calculated and lookup fields are written while a row is being calculated.
        if (field->m_kind == fkData)
            DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field->DisplayName()));
        if (m_ctx.calc)
            (*m_ctx.calc)[size_t(field->m_calcIndex)] = stored;
        return;
    }
    if (state != dsEdit && state != dsInsert)
        DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    if (field->m_readOnly)
        DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field->DisplayName()));
    // Outside a pass a calculated field cannot be written, but a lookup field can.
    if (field->m_kind == fkCalculated)
        DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field->DisplayName()));
    if (field->m_kind != fkData)
        CalcHeldFields(); // a lookup field written over what a held pass would give it

    QVariant &slot = field->m_kind == fkData ? m_editBuffer[size_t(field->m_fieldNo)]
                                             : m_calcBuffer[size_t(field->m_calcIndex)];
    if (field->OnValidate) {
        // OnValidate runs with the new value already in place, so it can read it through the
        // field; if it raises, the earlier value comes back and the error goes on.
        const QVariant before = slot;
        slot = stored;
        try {
            field->OnValidate(field);
        } catch (...) {
            slot = before;
            throw;
        }
    } else {
        slot = stored;
    }
    if (field->m_kind == fkData) {
        // Only data fields mark the row as modified. If nothing but a lookup field was written,
        // CheckBrowseMode cancels the edit and does not post it.
        m_modified = true;
        if (m_autoCalcFields && HasCalcFields()) {
            // Under a hold the calculation is only noted, so setting many fields in a row costs
            // one pass and not one for each field.
            if (m_calcHold > 0)
                m_calcPending = true;
            else
                CalculateFields(m_editRecord, m_calcBuffer);
        }
    }
    // Called after the calculated fields are brought up to date or marked as pending, so the
    // handler reads values that fit the new one.
    if (field->OnChange)
        field->OnChange(field);
    DataEvent(deFieldChange, field);
}

// --- state, events ------------------------------------------------------------------------

void TDataSet::SetState(TDataSetState state)
{
    // m_modified is cleared only on a real change of state, so setting the same state again keeps
    // an edit marked as modified.
    if (m_state == state)
        return;
    m_state = state;
    m_modified = false;
    DataEvent(deUpdateState);
}

void TDataSet::DataEvent(TDataEvent event, TField *field, int info)
{
    if (m_disableCount == 0) {
        // Walks a copy, since a source may add or remove itself while it handles the event.
        for (TDataSource *ds : std::vector<TDataSource *>(m_dataSources))
            ds->DataEvent(event, field, info);
        return;
    }
    // With controls disabled only state and layout events are remembered. Row and field events are
    // dropped, because EnableControls ends with a deDataSetChange that covers them.
    if (event == deUpdateState)
        m_pendingStateEvent = true;
    else if (event == deLayoutChange)
        m_pendingLayoutEvent = true;
}

void TDataSet::DisableControls()
{
    // Calls nest, and only the outermost one resets the notes: after two calls, the first
    // EnableControls just lowers the count and the second sends the events.
    if (m_disableCount++ == 0) {
        m_pendingStateEvent = false;
        m_pendingLayoutEvent = false;
        m_pendingLookEvent = false;
        m_looksBefore.clear();
        m_stampWhenDisabled = m_fieldsStamp;
    }
}

void TDataSet::EnableControls()
{
    // A call with nothing disabled is ignored, so the count cannot fall below zero.
    if (m_disableCount == 0)
        return;
    if (--m_disableCount > 0)
        return;
    // State goes first, then layout, then data, so that sources know the state and columns before
    // they read rows.
    if (m_pendingStateEvent)
        DataEvent(deUpdateState);
    // A look changed and changed back (a reopen giving each field its description again)
    // is no change of layout.
    const bool looks = m_pendingLookEvent && !FieldLooksAsBefore();
    m_looksBefore.clear();
    if ((m_pendingLayoutEvent || looks) && Active())
        DataEvent(deLayoutChange);
    DataEvent(deDataSetChange);
}

void TDataSet::AddDataSource(TDataSource *ds)
{
    m_dataSources.push_back(ds);
}

void TDataSet::RemoveDataSource(TDataSource *ds)
{
    m_dataSources.erase(std::remove(m_dataSources.begin(), m_dataSources.end(), ds),
                        m_dataSources.end());
}

void TDataSet::CheckCanModify() const
{
    if (!CanModify())
        DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
}

// Runs op until it succeeds or the handler gives up. daFail, also the choice without a handler,
// raises the same error again; daAbort raises the silent abort; another action tries once more. op
// must therefore bear being run again after a failure.
void TDataSet::CheckOperation(const std::function<void()> &op, const TDataSetErrorEvent &onError)
{
    for (;;) {
        try {
            op();
            return;
        } catch (EDatabaseError &e) {
            TDataAction action = daFail;
            if (onError)
                onError(this, e, action);
            if (action == daFail)
                throw;
            if (action == daAbort)
                Abort();
        }
    }
}

// --- open, close --------------------------------------------------------------------------

void TDataSet::Open()
{
    if (Active())
        return;
    if (BeforeOpen)
        BeforeOpen(this);
    try {
        std::vector<QString> columns;
        std::vector<TFieldType> types;
        std::vector<int> sizes;
        FreeRecords();
        InternalOpen(columns, types, sizes);
        // The order matters: the fields are bound first, the buffers are then sized from the
        // counts, the filter is parsed against the bound fields, and only then can the view be
        // built.
        BindFields(columns, types, sizes);
        m_editBuffer.assign(size_t(m_columnCount), QVariant());
        m_calcBuffer.assign(size_t(m_calcCount), QVariant());
        if (m_filtered && !m_filterText.isEmpty() && !m_filterExpr)
            m_filterExpr = TFilterExpression::Parse(m_filterText, this);
        RebuildView(nullptr);
        m_cursor = m_view.empty() ? -1 : 0;
        m_bof = true;
        m_eof = m_view.empty();
    } catch (...) {
        // A failed open leaves no rows behind, and the state was not yet changed, so the data
        // sources are not told of it.
        FreeRecords();
        InternalClose();
        throw;
    }
    // The fields point at the first row before the state changes, so a control that reacts to
    // dsBrowse already reads real values.
    ResyncCurrent();
    SetState(dsBrowse);
    if (m_fieldsChanged) {
        // Links that kept a field of the last open (their controls were disabled meanwhile)
        // look their fields up again.
        m_fieldsChanged = false;
        DataEvent(deLayoutChange);
    }
    if (AfterOpen)
        AfterOpen(this);
    // An empty set has no row to arrive at, so AfterScroll stays silent.
    if (!IsEmpty() && AfterScroll)
        AfterScroll(this);
}

void TDataSet::CloseDestroying()
{
    m_destroying = true;
    Close();
}

// An edit that is not posted and changes still cached are dropped without being written; callers
// that want them kept must post and apply first. The events are left out while the data set is
// being destroyed.
void TDataSet::Close()
{
    if (!Active())
        return;
    if (BeforeClose && !m_destroying)
        BeforeClose(this);
    m_editRecord = nullptr;
    // The sources hear of the close while the rows still exist; the rows are freed only
    // afterwards.
    SetState(dsInactive);
    FreeRecords();
    InternalClose();
    m_filterExpr.reset(); // names fields that the next open may make anew
    m_ctx = TContext();
    if (AfterClose && !m_destroying)
        AfterClose(this);
}

void TDataSet::FreeRecords()
{
    for (TRecord *r : m_all) {
        TRowData::destroy(r->row);
        // After a cached delete of an unchanged row, old and row are the same pointer, and it must
        // be destroyed only once.
        if (r->old != r->row)
            TRowData::destroy(r->old);
    }
    // The pools go after the loop, which still reads the records and destroys the values placed in
    // the row blocks.
    m_records.Clear();
    m_rowBlocks.Clear();
    m_all.clear();
    m_pending.clear();
    m_view.clear();
    m_cursor = -1;
    m_bof = m_eof = true;
    m_ctx = TContext();
    m_calcPending = false;
    TellRowsReset();
}

// Takes over the row, which FreeRecords later destroys. It joins m_all only, so it is not shown
// until RebuildView runs.
void TDataSet::AddFetchedRow(TRowData *row)
{
    TRecord *r = m_records.Make();
    r->row = row;
    r->id = m_nextId++;
    m_all.push_back(r);
}

// The common check before a stored row is swapped or dropped: the set must be open and browsing on
// a row, and that row must have no cached change, whose old values would no longer fit.
TDataSet::TRecord *TDataSet::BrowsedUnchangedRecord()
{
    CheckActive();
    TRecord *r = CurrentRecord();
    if (m_state != dsBrowse || !r)
        DatabaseError(QStringLiteral("Not in browse mode"));
    if (r->status != usUnmodified)
        DatabaseError(QStringLiteral("Cannot refresh while changes are cached"));
    return r;
}

void TDataSet::ReplaceCurrentRow(TRowData *row)
{
    // The row is owned from the first line, so each error below frees it; release() hands it to
    // the record at the end.
    std::unique_ptr<TRowData, void (*)(TRowData *)> owned(row, TRowData::destroy);
    TRecord *r = BrowsedUnchangedRecord();
    if (!row || row->count() != m_columnCount)
        DatabaseError(QStringLiteral("Record changed by another user"));
    // The watchers compare both rows, so they are told before the old one is destroyed.
    TellRowChanged(r->row, row);
    TRowData::destroy(r->row);
    r->row = owned.release();
    Resync();
}

void TDataSet::ReplaceStoredValues(const QStringList &fields, const QVariantList &values)
{
    const TRecord *r = BrowsedUnchangedRecord();
    if (fields.size() != values.size())
        DatabaseError(QStringLiteral("Field and value counts differ"));
    // The new row starts as a copy of the present one and only the named fields are replaced: 1,
    // "a", 5 with the third field set to 9 becomes 1, "a", 9. Nothing is sent to the update
    // object.
    std::vector<QVariant> row(static_cast<size_t>(m_columnCount));
    for (int i = 0; i < m_columnCount; ++i)
        row[size_t(i)] = r->row ? r->row->variant(i) : QVariant();
    for (int i = 0; i < fields.size(); ++i) {
        const TField *f = FieldByName(fields[i]);
        if (f->FieldKind() != fkData || f->FieldNo() < 0)
            DatabaseError(QStringLiteral("Field '%1' is not a data field").arg(f->FieldName()));
        row[size_t(f->FieldNo())] = values[i];
    }
    ReplaceCurrentRow(TRowData::fromVariants(row));
}

// Takes the row out of memory only: no delete is written and none is cached.
void TDataSet::DropCurrentRow()
{
    TRecord *r = BrowsedUnchangedRecord();
    if (BeforeScroll)
        BeforeScroll(this);
    const int idx = m_cursor;
    TellRowChanged(r->row, nullptr);
    m_view.erase(m_view.begin() + idx);
    DiscardRecord(r);
    SettleCursorAfterRemoval(idx);
    ResyncCurrent();
    DataEvent(deDataSetChange);
    if (AfterScroll)
        AfterScroll(this);
}

// --- the view and the cursor ----------------------------------------------------------------

bool TDataSet::RecordAccepted(TRecord *record)
{
    // A deleted row is refused whether or not a filter is on; with no filter on, every other row
    // is accepted.
    if (!m_filtered || record->status == usDeleted)
        return record->status != usDeleted;
    if (!m_filterExpr && !OnFilterRecord)
        return true;
    // The row gets a calc vector of its own, so testing it does not overwrite the calculated
    // values of the current row.
    std::vector<QVariant> calc(static_cast<size_t>(m_calcCount));
    if (HasCalcFields())
        CalculateFields(record, calc);
    TContextScope scope(this, TContext{record, false, &calc, dsFilter});
    bool accept = true;
    if (m_filterExpr)
        accept = m_filterExpr->Evaluate(this);
    // The callback is asked only about rows the expression has let through, and it starts with
    // accept as true, so a handler that does nothing keeps the row.
    if (accept && OnFilterRecord)
        OnFilterRecord(this, accept);
    return accept;
}

void TDataSet::RebuildView(TRecord *keep)
{
    // Built aside, so a filter callback that raises leaves the rows shown as they were.
    std::vector<TRecord *> view;
    // Without a working filter the status alone decides, which saves a calc and filter pass for
    // each row.
    const bool plain = !m_filtered || (!m_filterExpr && !OnFilterRecord);
    view.reserve(plain ? m_all.size() : 0);
    for (TRecord *r : m_all) {
        if (plain ? r->status != usDeleted : RecordAccepted(r))
            view.push_back(r);
    }
    m_view.swap(view);
    TellRowsReset();
    int index = keep ? IndexOfView(keep) : -1;
    // If the kept row is no longer shown, the cursor goes to the first row. m_bof and m_eof are
    // set here only for an empty view; otherwise the caller sets them.
    m_cursor = index >= 0 ? index : (m_view.empty() ? -1 : 0);
    if (m_view.empty())
        m_bof = m_eof = true;
}

int TDataSet::IndexOfView(const TRecord *record) const
{
    // The row asked for is often the current one, so that is tried before the search through the
    // whole view.
    if (m_cursor >= 0 && m_cursor < int(m_view.size()) && m_view[size_t(m_cursor)] == record)
        return m_cursor;
    auto it = std::find(m_view.begin(), m_view.end(), record);
    return it == m_view.end() ? -1 : int(it - m_view.begin());
}

int TDataSet::IndexOfAll(const TRecord *record) const
{
    auto it = std::find(m_all.begin(), m_all.end(), record);
    return it == m_all.end() ? -1 : int(it - m_all.begin());
}

// The fields read the current row again and its calculated fields are computed.
void TDataSet::ResyncCurrent()
{
    TRecord *r = CurrentRecord();
    // The fields read the edit buffer only if the current row is the very one in edit.
    const bool editing = (m_state == dsEdit || m_state == dsInsert) && r == m_editRecord && r;
    m_ctx = TContext{r, editing, &m_calcBuffer, dsInactive};
    if (!editing)
        m_calcPending = false; // the row in edit is gone: what it held goes with it
    if (HasCalcFields()) {
        // A row in edit keeps its calc buffer, which may hold lookup values written by hand; with
        // no row at all the values are emptied, so nothing of the last row shows through.
        if (r && !editing)
            CalculateFields(r, m_calcBuffer);
        else if (!r)
            std::fill(m_calcBuffer.begin(), m_calcBuffer.end(), QVariant());
    }
}

void TDataSet::Resync()
{
    ResyncCurrent();
    DataEvent(deDataSetChange);
}

// Lowers the hold, and an extra call does nothing. If the last hold ends without compute, the
// calculation stays pending and is done by GetFieldValue at the first read.
void TDataSet::ReleaseCalcFields(bool compute)
{
    if (m_calcHold > 0 && --m_calcHold == 0 && compute)
        CalcHeldFields();
}

void TDataSet::CalcHeldFields()
{
    if (!m_calcPending)
        return;
    // Cleared before the pass, so that reading a calculated field within it does not start the
    // pass again.
    m_calcPending = false;
    if ((m_state == dsEdit || m_state == dsInsert) && m_editRecord)
        CalculateFields(m_editRecord, m_calcBuffer);
}

void TDataSet::CalculateFields(TRecord *record, std::vector<QVariant> &calc)
{
    if (&calc == &m_calcBuffer)
        m_calcPending = false; // computed now, whatever a hold left
    const bool editing = record && record == m_editRecord &&
                         (m_state == dsEdit || m_state == dsInsert);
    // The state dsCalcFields is what lets OnCalcFields write calculated fields through
    // SetFieldValue, into this vector.
    TContextScope scope(this, TContext{record, editing, &calc, dsCalcFields});
    // Calculated fields are emptied and lookup fields filled before OnCalcFields runs. The handler
    // can read the lookups, but a lookup key cannot rely on a value the handler has yet to
    // compute.
    for (const auto &f : m_fields) {
        if (f->m_kind == fkCalculated) {
            calc[size_t(f->m_calcIndex)] = QVariant();
        } else if (f->m_kind == fkLookup) {
            QVariant result;
            TDataSet *lookup = f->m_lookupDataSet;
            if (lookup && lookup->Active() && !f->m_keyFields.isEmpty()) {
                QVariantList keys;
                bool anyNull = false;
                for (TField *k : FieldList(f->m_keyFields)) {
                    const QVariant v = k->Value();
                    anyNull = anyNull || !v.isValid();
                    keys << v;
                }
                // One empty key is enough to leave the result empty without a search; otherwise
                // Lookup would match rows whose key is empty too.
                if (!anyNull) {
                    // A single key is passed bare and several as a list, the two forms Lookup
                    // tells apart.
                    const QVariant keyValue = keys.size() == 1 ? keys.first() : QVariant(keys);
                    result = lookup->Lookup(f->m_lookupKeyFields, keyValue,
                                            f->m_lookupResultField);
                }
            }
            calc[size_t(f->m_calcIndex)] = result;
        }
    }
    if (OnCalcFields)
        OnCalcFields(this);
}

int TDataSet::RecordCount() const
{
    if (!Active())
        return 0;
    // A new row that is not posted yet is shown but not counted.
    return int(m_view.size()) - (m_state == dsInsert && m_editRecord ? 1 : 0);
}

// Counts from 1, so cursor 4 gives 5. The answer is 0 for a closed or empty set and for a new row
// that is not posted yet.
int TDataSet::RecNo() const
{
    if (!Active() || m_cursor < 0 || m_state == dsInsert)
        return 0;
    return m_cursor + 1;
}

void TDataSet::SetRecNo(int recNo)
{
    CheckActive();
    if (m_view.empty())
        return;
    recNo = std::clamp(recNo, 1, int(m_view.size()));
    if (recNo == RecNo())
        return;
    // Turns the number into a distance: from cursor 2 to record 5 it is 5 - 1 - 2 = 2. A number
    // out of range has already been brought to the first or last row.
    MoveBy(recNo - 1 - m_cursor);
}

void TDataSet::First()
{
    CheckBrowseMode();
    if (BeforeScroll)
        BeforeScroll(this);
    // Read after CheckBrowseMode, which may cancel a new row and shift the cursor; the event then
    // carries the true distance.
    const int before = m_cursor;
    m_cursor = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    ResyncCurrent();
    DataEvent(deDataSetScroll, nullptr, m_cursor - before);
    if (AfterScroll)
        AfterScroll(this);
}

void TDataSet::Last()
{
    CheckBrowseMode();
    if (BeforeScroll)
        BeforeScroll(this);
    const int before = m_cursor;
    // In an empty view this gives -1, the mark for no row.
    m_cursor = int(m_view.size()) - 1;
    m_eof = true;
    m_bof = m_view.empty();
    ResyncCurrent();
    DataEvent(deDataSetScroll, nullptr, m_cursor - before);
    if (AfterScroll)
        AfterScroll(this);
}

int TDataSet::MoveBy(int distance)
{
    CheckBrowseMode();
    int moved = 0;
    if (BeforeScroll)
        BeforeScroll(this);
    // At the end already reached, a further step that way moves nothing and returns 0, though
    // BeforeScroll has been called.
    if ((distance > 0 && !m_eof) || (distance < 0 && !m_bof)) {
        m_bof = m_eof = false;
        const int last = int(m_view.size()) - 1;
        int target = m_cursor + distance;
        // The end flag is set only by stepping past the last row. With 10 rows and the cursor at
        // 7, MoveBy(2) lands on 9 with m_eof false, while MoveBy(5) also lands on 9 but sets m_eof
        // and returns 2. Loops that run until the end rely on this to see the last row.
        if (target > last) {
            target = last;
            m_eof = true;
        }
        if (target < 0) {
            target = 0;
            m_bof = true;
        }
        if (m_view.empty())
            m_bof = m_eof = true, target = -1;
        moved = target - m_cursor;
        m_cursor = target;
        ResyncCurrent();
        DataEvent(deDataSetScroll, nullptr, moved);
        if (AfterScroll)
            AfterScroll(this);
    }
    return moved;
}

// --- changing rows ------------------------------------------------------------------------

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    DataEvent(deCheckBrowseMode);
    if (m_state == dsEdit || m_state == dsInsert) {
        // Lets the data sources hand in values not yet in the edit buffer; it comes before the
        // test because such a value sets m_modified.
        UpdateRecord();
        if (m_modified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::UpdateRecord()
{
    if (m_state != dsEdit && m_state != dsInsert)
        DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    DataEvent(deUpdateRecord);
}

void TDataSet::BeginInsertAppend()
{
    CheckBrowseMode();
    CheckCanModify();
    if (BeforeInsert)
        BeforeInsert(this);
    if (BeforeScroll)
        BeforeScroll(this);
}

void TDataSet::InsertRecord(bool append)
{
    BeginInsertAppend();
    TRecord *r = m_records.Make();
    r->id = m_nextId++;
    // Without a current row, as in an empty set, an insert works like an append.
    TRecord *at = append ? nullptr : CurrentRecord();
    if (at) {
        // The two positions are looked up apart, as m_all can also hold rows that are filtered out
        // or deleted and not shown.
        m_all.insert(m_all.begin() + IndexOfAll(at), r);
        m_view.insert(m_view.begin() + m_cursor, r);
    } else {
        m_all.push_back(r);
        m_view.push_back(r);
        m_cursor = int(m_view.size()) - 1;
    }
    m_bof = m_eof = false;
    m_editRecord = r;
    std::fill(m_editBuffer.begin(), m_editBuffer.end(), QVariant());
    std::fill(m_calcBuffer.begin(), m_calcBuffer.end(), QVariant());
    // The new record has no stored row before Post, so the fields have to read the emptied edit
    // buffer.
    m_ctx = TContext{r, true, &m_calcBuffer, dsInactive};
    EndInsertAppend();
}

void TDataSet::EndInsertAppend()
{
    // The state must be dsInsert before OnNewRecord runs, or the handler could not set its default
    // values.
    SetState(dsInsert);
    try {
        if (OnNewRecord)
            OnNewRecord(this);
    } catch (...) {
        // The new row goes again; the data set is browsing where it was.
        TRecord *r = m_editRecord;
        // Cleared before the record is freed, so nothing still takes it for the row in edit.
        m_editRecord = nullptr;
        const int idx = IndexOfView(r);
        m_view.erase(m_view.begin() + idx);
        m_all.erase(m_all.begin() + IndexOfAll(r));
        m_records.Free(r);
        m_cursor = std::min(idx, int(m_view.size()) - 1);
        ResyncCurrent();
        SetState(dsBrowse);
        DataEvent(deDataSetChange);
        throw;
    }
    // Default values from OnNewRecord do not count as a change, so a new row left as it came is
    // cancelled by CheckBrowseMode and not posted.
    m_modified = false;
    if (HasCalcFields()) {
        if (m_calcHold > 0)
            m_calcPending = true;
        else
            CalculateFields(m_editRecord, m_calcBuffer);
    }
    DataEvent(deDataSetChange);
    if (AfterInsert)
        AfterInsert(this);
    if (AfterScroll)
        AfterScroll(this);
}

void TDataSet::Append()
{
    InsertRecord(true);
}

void TDataSet::Insert()
{
    InsertRecord(false);
}

void TDataSet::Edit()
{
    if (m_state == dsEdit || m_state == dsInsert)
        return;
    CheckActive();
    // With no row to edit, a new one is begun, and the state becomes dsInsert.
    if (IsEmpty()) {
        Append();
        return;
    }
    CheckBrowseMode();
    CheckCanModify();
    if (BeforeEdit)
        BeforeEdit(this);
    // The values are copied into the edit buffer and the stored row is left untouched until Post,
    // so Cancel has nothing to restore.
    TRecord *r = CurrentRecord();
    CheckOperation(
        [&] {
            for (int i = 0; i < m_columnCount; ++i)
                m_editBuffer[size_t(i)] = r->row ? r->row->variant(i) : QVariant();
        },
        OnEditError);
    m_editRecord = r;
    m_ctx = TContext{r, true, &m_calcBuffer, dsInactive};
    SetState(dsEdit);
    DataEvent(deRecordChange);
    if (AfterEdit)
        AfterEdit(this);
}

void TDataSet::InternalPost()
{
    for (const auto &f : m_fields) {
        if (f->m_kind == fkData && f->m_required && f->IsNull())
            DatabaseError(QStringLiteral("Field '%1' must have a value").arg(f->DisplayName()));
    }
    TRecord *r = m_editRecord;
    const bool inserting = m_state == dsInsert;
    // Written before anything in memory changes. If the write raises, the old row, the edit buffer
    // and the edit state are all still there for another try.
    if (!m_cachedUpdates)
        WriteRow(inserting ? ukInsert : ukModify);
    // A new row joins the rows appended before it in the row blocks; an edited one lives on
    // its own on the heap, so that editing a row many times keeps only its latest values.
    TRowData *row = TRowData::fromVariants(m_editBuffer, inserting ? &m_rowBlocks : nullptr);
    // Told while both rows exist; for a new row the first one is null.
    TellRowChanged(r->row, row);
    if (m_cachedUpdates) {
        if (inserting) {
            // A cached new row that is edited again stays usInserted, so it is still written as
            // one insert with its latest values.
            r->status = usInserted;
        } else if (r->status == usUnmodified) {
            r->old = r->row; // the values as read, for OLD_ parameters and cancelling
            r->status = usModified;
            r->row = nullptr;
        }
        MarkChanged(r);
    }
    // Old values are kept from the first change only. Read as 1, posted as 2 and then as 3, the
    // record keeps old at 1, destroys 2 and ends with row at 3.
    if (r->row != r->old)
        TRowData::destroy(r->row);
    r->row = row;
}

void TDataSet::WriteRow(TUpdateKind kind)
{
    // Without an update object the change lives in memory only, and that is no error.
    if (!m_updateObject)
        return;
    m_updateObject->Apply(this, kind);
}

void TDataSet::FreeEditBuffer()
{
    m_editRecord = nullptr;
}

void TDataSet::Post()
{
    UpdateRecord();
    // Asked after UpdateRecord, as a handler called there may have ended the edit already.
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    DataEvent(deCheckBrowseMode);
    if (BeforePost)
        BeforePost(this);
    // If this raises, the lines below are skipped and the row stays in edit. The view is not
    // rebuilt after a success, so a posted row stays shown even if the filter would now refuse it.
    CheckOperation([this] { InternalPost(); }, OnPostError);
    FreeEditBuffer();
    // With the edit record cleared, the fields go back to the stored row and the calculated fields
    // are computed from what was posted.
    ResyncCurrent();
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    if (AfterPost)
        AfterPost(this);
}

void TDataSet::Cancel()
{
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    DataEvent(deCheckBrowseMode);
    if (BeforeCancel)
        BeforeCancel(this);
    const bool inserting = m_state == dsInsert;
    if (inserting && BeforeScroll)
        BeforeScroll(this);
    TRecord *r = m_editRecord;
    if (inserting && r) {
        const int idx = IndexOfView(r);
        m_view.erase(m_view.begin() + idx);
        m_all.erase(m_all.begin() + IndexOfAll(r));
        m_records.Free(r);
        // The cursor goes to the row that followed the new one, or to the last row. A row put in
        // at 2 leaves the cursor at 2; one appended at 5 after five rows leaves it at 4.
        m_cursor = std::min(idx, int(m_view.size()) - 1);
        if (m_view.empty())
            m_bof = m_eof = true;
    }
    FreeEditBuffer();
    ResyncCurrent();
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    if (AfterCancel)
        AfterCancel(this);
    if (inserting && AfterScroll)
        AfterScroll(this);
}

void TDataSet::InternalDelete()
{
    TRecord *r = CurrentRecord();
    if (!m_cachedUpdates) {
        // The update object reads the stored values here, not an edit buffer, even if the row was
        // in edit when it was deleted.
        TContextScope scope(this, TContext{r, false, &m_calcBuffer, dsBrowse});
        WriteRow(ukDelete);
    }
    const int idx = m_cursor;
    TellRowChanged(r->row, nullptr);
    m_view.erase(m_view.begin() + idx);
    if (m_cachedUpdates && r->status != usInserted) {
        // The deleted record stays in m_all, out of the view, with its values as old until the
        // change is applied or cancelled. An unchanged row then has old and row as the same
        // pointer.
        if (r->status == usUnmodified)
            r->old = r->row;
        r->status = usDeleted;
        MarkChanged(r);
    } else {
        Unpend(r); // a cached new row goes without a trace
        DiscardRecord(r);
    }
    SettleCursorAfterRemoval(idx);
}

// The record is taken off m_all before it is freed. Old and row are compared so that shared values
// are destroyed once.
void TDataSet::DiscardRecord(TRecord *r)
{
    m_all.erase(m_all.begin() + IndexOfAll(r));
    if (r->old && r->old != r->row)
        TRowData::destroy(r->old);
    TRowData::destroy(r->row);
    m_records.Free(r);
}

void TDataSet::SettleCursorAfterRemoval(int idx)
{
    // The next row moves up into the gap: removing 1 of four rows leaves the cursor at 1, removing
    // 3 leaves it at 2, and removing the only row gives -1.
    m_cursor = std::min(idx, int(m_view.size()) - 1);
    m_bof = m_eof = m_view.empty();
}

void TDataSet::Delete()
{
    CheckActive();
    // A row that was never posted is simply cancelled, and the delete events are not raised.
    if (m_state == dsInsert) {
        Cancel();
        return;
    }
    if (IsEmpty())
        DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    // Sends the event only and does not call CheckBrowseMode, which would first post the changes
    // of a row about to be deleted.
    DataEvent(deCheckBrowseMode);
    if (BeforeDelete)
        BeforeDelete(this);
    if (BeforeScroll)
        BeforeScroll(this);
    CheckOperation([this] { InternalDelete(); }, OnDeleteError);
    FreeEditBuffer();
    ResyncCurrent();
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    if (AfterDelete)
        AfterDelete(this);
    if (AfterScroll)
        AfterScroll(this);
}

void TDataSet::AppendRecord(const QVariantList &values)
{
    Append();
    try {
        // The values follow the order of the fields. Surplus values are ignored, and an invalid
        // one leaves what OnNewRecord has set.
        for (int i = 0; i < values.size() && i < FieldCount(); ++i) {
            TField *f = Fields(i);
            if (f->m_kind == fkData && values[i].isValid())
                f->SetValue(values[i]);
        }
        Post();
    } catch (...) {
        // A value or post that fails takes the half-filled row away again before the error goes
        // on.
        if (m_state == dsInsert)
            Cancel();
        throw;
    }
}

void TDataSet::EmptyDataSet()
{
    CheckActive();
    if (m_state == dsEdit || m_state == dsInsert)
        Cancel();
    // Drops all rows from memory, cached changes among them; nothing is deleted through the update
    // object.
    FreeRecords();
    ResyncCurrent();
    DataEvent(deDataSetChange);
}

void TDataSet::Refresh()
{
    CheckBrowseMode();
    // A reload would throw the cached changes away, so they must be applied or cancelled first.
    if (UpdatesPending())
        DatabaseError(QStringLiteral("Cannot refresh while changes are cached"));
    if (BeforeRefresh)
        BeforeRefresh(this);
    // The position is kept, not the row: after a reload another row may stand there. From index 7,
    // with only 5 rows left, the cursor goes to 4.
    const int recNo = m_cursor;
    if (RefreshReloads()) {
        std::vector<QString> columns;
        std::vector<TFieldType> types;
        std::vector<int> sizes;
        FreeRecords();
        try {
            InternalOpen(columns, types, sizes);
            BindFields(columns, types, sizes);
        } catch (...) {
            // The old rows are already gone, so a failed reload closes the data set and does not
            // leave it open without its data.
            Close();
            throw;
        }
    }
    RebuildView(nullptr);
    m_cursor = m_view.empty() ? -1 : std::clamp(recNo, 0, int(m_view.size()) - 1);
    m_bof = m_cursor <= 0;
    m_eof = m_view.empty();
    Resync();
    if (AfterRefresh)
        AfterRefresh(this);
}

// --- locate, bookmarks ---------------------------------------------------------------------

bool TDataSet::MatchRecord(TRecord *record, const std::vector<TField *> &fields,
                           const QVariantList &values, TLocateOptions options)
{
    std::vector<QVariant> calc(static_cast<size_t>(m_calcCount));
    bool needCalc = false;
    // The calculated fields are worked out only if one of them is searched, as this runs for each
    // row of a search.
    for (TField *f : fields)
        needCalc = needCalc || f->m_kind != fkData;
    if (needCalc)
        CalculateFields(record, calc);
    const bool editing = record == m_editRecord && (m_state == dsEdit || m_state == dsInsert);
    TContextScope scope(this, TContext{record, editing, &calc, dsInactive});
    for (size_t i = 0; i < fields.size(); ++i) {
        TField *f = fields[i];
        // A value missing from the list counts as empty, and an empty value matches only an empty
        // field.
        const QVariant want = i < size_t(values.size()) ? values[int(i)] : QVariant();
        if (!want.isValid() || want.isNull()) {
            if (!f->IsNull())
                return false;
            continue;
        }
        if (f->IsNull())
            return false;
        // Text is compared if either side is text, so "12" finds the number 12. With loPartialKey
        // the field only has to begin with the value: "AB" finds "ABC".
        if (f->DataType() == ftString || f->DataType() == ftMemo ||
            want.typeId() == QMetaType::QString) {
            const QString have = f->AsString();
            const QString w = want.toString();
            const Qt::CaseSensitivity cs =
                (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
            if ((options & loPartialKey) ? !have.startsWith(w, cs) : have.compare(w, cs) != 0)
                return false;
        } else if (f->DataType() == ftFloat || f->DataType() == ftInteger) {
            // Integers and floats are compared as double, so 5 matches 5.0.
            if (f->AsFloat() != want.toDouble())
                return false;
        } else if (f->Value() != f->TypedValue(f->ToStored(want))) {
            return false;
        }
    }
    return true;
}

bool TDataSet::Locate(const QString &keyFields, const QVariant &keyValues, TLocateOptions options)
{
    CheckBrowseMode();
    const std::vector<TField *> fields = FieldList(keyFields);
    const QVariantList values =
        keyValues.typeId() == QMetaType::QVariantList ? keyValues.toList() : QVariantList{keyValues};
    // The search begins at the first row each time and stops at the first match; if there is none,
    // the cursor stays put.
    for (size_t i = 0; i < m_view.size(); ++i) {
        if (MatchRecord(m_view[i], fields, values, options)) {
            // A match on the current row moves nothing, so no scroll events are raised.
            if (int(i) != m_cursor) {
                if (BeforeScroll)
                    BeforeScroll(this);
                const int before = m_cursor;
                m_cursor = int(i);
                m_bof = m_eof = false;
                ResyncCurrent();
                DataEvent(deDataSetScroll, nullptr, m_cursor - before);
                if (AfterScroll)
                    AfterScroll(this);
            }
            return true;
        }
    }
    return false;
}

// Reads without moving the cursor and without ending an edit, so a calc pass of another data set
// can call it. A closed set or no match gives an invalid value.
QVariant TDataSet::Lookup(const QString &keyFields, const QVariant &keyValues,
                          const QString &resultFields)
{
    if (!Active())
        return QVariant();
    const std::vector<TField *> fields = FieldList(keyFields);
    const std::vector<TField *> results = FieldList(resultFields);
    const QVariantList values =
        keyValues.typeId() == QMetaType::QVariantList ? keyValues.toList() : QVariantList{keyValues};
    for (TRecord *r : m_view) {
        if (!MatchRecord(r, fields, values, 0))
            continue;
        std::vector<QVariant> calc(static_cast<size_t>(m_calcCount));
        bool needCalc = false;
        for (TField *f : results)
            needCalc = needCalc || f->m_kind != fkData;
        if (needCalc)
            CalculateFields(r, calc);
        // The row in edit is answered from the edit buffer, so its values not yet posted can be
        // found too.
        const bool editing = r == m_editRecord && (m_state == dsEdit || m_state == dsInsert);
        TContextScope scope(this, TContext{r, editing, &calc, dsInactive});
        // One result field gives its bare value, several give a list in the order of the names.
        if (results.size() == 1)
            return results[0]->Value();
        QVariantList out;
        for (TField *f : results)
            out << f->Value();
        return out;
    }
    return QVariant();
}

TBookmark TDataSet::GetBookmark() const
{
    const TRecord *r = CurrentRecord();
    // The bookmark is the record's id, which stays the same when rows are moved or filtered; 0
    // means none, as for a new row that is not posted yet.
    return (r && m_state != dsInsert) ? r->id : 0;
}

bool TDataSet::BookmarkValid(TBookmark bookmark) const
{
    if (!bookmark)
        return false;
    // Only shown rows count, so a row hidden by the filter has no valid bookmark for the time
    // being.
    return std::any_of(m_view.begin(), m_view.end(),
                       [bookmark](const TRecord *r) { return r->id == bookmark; });
}

void TDataSet::GotoBookmark(TBookmark bookmark)
{
    CheckBrowseMode();
    // Searched after CheckBrowseMode, as ending an edit can remove a row and shift the positions.
    auto it = std::find_if(m_view.begin(), m_view.end(),
                           [bookmark](const TRecord *r) { return r->id == bookmark; });
    if (it == m_view.end())
        DatabaseError(QStringLiteral("Record not found"));
    if (BeforeScroll)
        BeforeScroll(this);
    const int before = m_cursor;
    m_cursor = int(it - m_view.begin());
    m_bof = m_eof = false;
    ResyncCurrent();
    DataEvent(deDataSetScroll, nullptr, m_cursor - before);
    if (AfterScroll)
        AfterScroll(this);
}

// --- filters ------------------------------------------------------------------------------

void TDataSet::SetFilter(const QString &expression)
{
    if (expression == m_filterText)
        return;
    // Parsed before anything is stored, so a faulty expression raises and the old filter stays in
    // force. On a closed set the parsing waits for Open, when the fields are bound.
    std::unique_ptr<TFilterExpression> parsed;
    if (!expression.trimmed().isEmpty() && Active())
        parsed = TFilterExpression::Parse(expression, this);
    m_filterText = expression;
    m_filterExpr = std::move(parsed);
    if (m_filtered && Active())
        Refilter();
}

void TDataSet::SetFiltered(bool filtered)
{
    if (filtered == m_filtered)
        return;
    m_filtered = filtered;
    if (Active()) {
        if (filtered && !m_filterExpr && !m_filterText.trimmed().isEmpty())
            m_filterExpr = TFilterExpression::Parse(m_filterText, this);
        Refilter();
    }
}

void TDataSet::Refilter()
{
    if (!Active())
        return;
    CheckBrowseMode();
    // Taken after CheckBrowseMode: a new row cancelled there is freed and must not be the one to
    // keep.
    TRecord *keep = CurrentRecord();
    RebuildView(keep);
    m_bof = m_cursor <= 0;
    m_eof = m_view.empty();
    Resync();
}

// --- cached updates -------------------------------------------------------------------------

void TDataSet::SetCachedUpdates(bool cached)
{
    if (cached == m_cachedUpdates)
        return;
    // Switching the cache off throws the waiting changes away; it does not write them.
    if (!cached && UpdatesPending())
        CancelUpdates();
    m_cachedUpdates = cached;
}

bool TDataSet::UpdatesPending() const
{
    return !m_pending.empty();
}

TUpdateStatus TDataSet::UpdateStatus() const
{
    const TRecord *r = CurrentRecord();
    // A new row still being typed counts as inserted, although its record gets that status only in
    // a cached Post.
    if (m_state == dsInsert)
        return usInserted;
    return r ? r->status : usUnmodified;
}

std::vector<TDataSet::TRecord *> TDataSet::PendingUpdates() const
{
    // A copy, so that callers can take records off m_pending while they walk it.
    std::vector<TRecord *> out;
    out.reserve(m_pending.size());
    for (const auto &[seq, r] : m_pending)
        out.push_back(r);
    return out;
}

// A row changed (again): it is written after every change made before.
void TDataSet::MarkChanged(TRecord *record)
{
    // Taken out under its old number before a new one is given. With A at 1 and B at 2, changing A
    // again makes it 3, and B is then written before A.
    Unpend(record);
    record->changeSeq = m_nextChangeSeq++;
    m_pending.emplace(record->changeSeq, record);
}

void TDataSet::Unpend(TRecord *record)
{
    auto it = m_pending.find(record->changeSeq);
    // The record is compared too, since one that was never queued may carry a number that belongs
    // to another.
    if (it != m_pending.end() && it->second == record)
        m_pending.erase(it);
}

// Writes the cached changes as one unit: if one row fails for good, FinishApply(false) is called
// and every change stays cached. Only when both finishes have succeeded are the written rows
// marked as unmodified.
void TDataSet::ApplyUpdates()
{
    CheckActive();
    CheckBrowseMode();
    const std::vector<TRecord *> pending = PendingUpdates();
    if (pending.empty())
        return;
    std::vector<TRecord *> applied;
    // Kept in a local variable, so that the object which was started is also the one that is
    // finished, even if a handler sets another.
    TDataSetUpdateObject *const updateObject = m_updateObject;
    StartApply();
    if (updateObject) {
        try {
            updateObject->StartApply();
        } catch (...) {
            // Only the data set's own part has begun at this point, so only that part is finished.
            FinishApply(false);
            throw;
        }
    }
    auto finish = [&](bool commit) {
        if (updateObject)
            updateObject->FinishApply(commit);
        FinishApply(commit);
    };
    try {
        for (TRecord *r : pending) {
            const TUpdateKind kind = r->status == usInserted  ? ukInsert
                                     : r->status == usDeleted ? ukDelete
                                                              : ukModify;
            // These values are left empty: calculated and lookup fields are not computed for an
            // update and read as empty in the handlers.
            std::vector<QVariant> calc(static_cast<size_t>(m_calcCount));
            TContextScope scope(this, TContext{r, false, &calc, dsBrowse});
            for (;;) {
                // Starts as a failure, so an OnUpdateRecord handler must state its result; one
                // that sets nothing ends in the error below.
                TUpdateAction action = uaFail;
                try {
                    if (OnUpdateRecord) {
                        OnUpdateRecord(this, kind, action);
                        if (action == uaFail)
                            DatabaseError(QStringLiteral("Update failed"));
                    } else if (m_updateObject) {
                        m_updateObject->Apply(this, kind);
                        action = uaApplied;
                    } else {
                        DatabaseError(QStringLiteral("No update object to apply the changes"));
                    }
                } catch (EDatabaseError &e) {
                    action = uaFail;
                    // The handler sees the error with the action at uaFail and may choose to skip,
                    // retry or abort. Left as it is, the error ends the whole apply.
                    if (OnUpdateError)
                        OnUpdateError(this, e, kind, action);
                    if (action == uaFail)
                        throw;
                }
                if (action == uaAbort)
                    Abort();
                if (action == uaRetry)
                    continue;
                // Only written rows are collected. A skipped row keeps its status and is offered
                // again by the next apply.
                if (action == uaApplied)
                    applied.push_back(r);
                break; // applied, or skipped and kept in the cache
            }
        }
    } catch (...) {
        finish(false);
        throw;
    }
    // A commit that fails (the file is busy, the disk full) leaves what it was to keep open:
    // it goes back, and the cache stays for the next apply.
    bool objectFinished = false;
    try {
        if (updateObject)
            updateObject->FinishApply(true);
        objectFinished = true;
        FinishApply(true);
    } catch (...) {
        try {
            // An update object that has already finished well is not finished a second time.
            // Errors from going back are swallowed, so that the caller gets the error of the
            // commit itself.
            if (updateObject && !objectFinished)
                updateObject->FinishApply(false);
        } catch (...) {
        }
        try {
            FinishApply(false);
        } catch (...) {
        }
        throw;
    }
    CommitRecords(applied);
}

void TDataSet::CommitRecords(const std::vector<TRecord *> &records)
{
    for (TRecord *r : records) {
        Unpend(r);
        // A cached delete leaves m_all only now; until here it could still be cancelled.
        if (r->status == usDeleted) {
            m_all.erase(m_all.begin() + IndexOfAll(r));
            if (r->old != r->row)
                TRowData::destroy(r->old);
            TRowData::destroy(r->row);
            m_records.Free(r);
            continue;
        }
        // The present values become the new starting point, and the next change will keep them as
        // old.
        if (r->old && r->old != r->row)
            TRowData::destroy(r->old);
        r->old = nullptr;
        r->status = usUnmodified;
    }
}

// Marks the changes as written without writing them, for use when they have been stored by other
// means.
void TDataSet::CommitUpdates()
{
    CommitRecords(PendingUpdates());
}

void TDataSet::CommitRecord(TBookmark row)
{
    for (const auto &[seq, r] : m_pending) {
        if (r->id == row) {
            // CommitRecords takes the entry out of m_pending, so the loop over it must end right
            // here.
            CommitRecords({r});
            return;
        }
    }
}

void TDataSet::CancelUpdates()
{
    if (!Active())
        return;
    if (m_state == dsEdit || m_state == dsInsert)
        Cancel();
    TRecord *keep = CurrentRecord();
    // Copied before the list is emptied, as the loop still needs the records.
    const std::vector<TRecord *> pending = PendingUpdates();
    m_pending.clear();
    for (TRecord *r : pending) {
        if (r->status == usInserted) {
            // The record is about to be freed, so the cursor must not look for it afterwards;
            // RebuildView then goes to the first row.
            if (r == keep)
                keep = nullptr;
            m_all.erase(m_all.begin() + IndexOfAll(r));
            TRowData::destroy(r->row);
            m_records.Free(r);
            continue;
        }
        // Brings back the values as first read. For a row deleted without another change, old and
        // row are the same, and resetting the status is enough to have it shown again.
        if (r->old && r->old != r->row) {
            TRowData::destroy(r->row);
            r->row = r->old;
        }
        r->old = nullptr;
        r->status = usUnmodified;
    }
    RebuildView(keep);
    m_bof = m_cursor <= 0;
    m_eof = m_view.empty();
    Resync();
}

void TDataSet::RevertRecord()
{
    CheckActive();
    if (m_state == dsEdit || m_state == dsInsert)
        Cancel();
    TRecord *r = CurrentRecord();
    // Works on the shown current row only, so a cached delete, which is out of the view, can be
    // undone only by CancelUpdates.
    if (!r || r->status == usUnmodified)
        return;
    Unpend(r);
    // A new row has no earlier state to go back to, so it is removed.
    if (r->status == usInserted) {
        const int idx = m_cursor;
        TellRowChanged(r->row, nullptr);
        m_view.erase(m_view.begin() + idx);
        m_all.erase(m_all.begin() + IndexOfAll(r));
        TRowData::destroy(r->row);
        m_records.Free(r);
        m_cursor = std::min(idx, int(m_view.size()) - 1);
        if (m_view.empty())
            m_bof = m_eof = true;
    } else {
        if (r->old && r->old != r->row) {
            // Told before the changed values are destroyed, as the watchers may read both rows.
            TellRowChanged(r->row, r->old);
            TRowData::destroy(r->row);
            r->row = r->old;
        }
        r->old = nullptr;
        r->status = usUnmodified;
    }
    Resync();
}

// --- rows by position ---------------------------------------------------------------------

QVariant TDataSet::RowValue(int row, TField *field)
{
    if (row < 0 || row >= int(m_view.size()))
        return QVariant();
    TRecord *r = m_view[size_t(row)];
    // The current row is read directly, with its calc or edit buffer, but only if no pass has
    // turned the fields to another record.
    if (row == m_cursor && m_ctx.record == r)
        return GetFieldValue(field);
    std::vector<QVariant> calc(static_cast<size_t>(m_calcCount));
    // One calc pass runs on each call for such a field; ReadColumns spares that when many rows or
    // fields are read.
    if (field->m_kind != fkData)
        CalculateFields(r, calc);
    const bool editing = r == m_editRecord && (m_state == dsEdit || m_state == dsInsert);
    TContextScope scope(this, TContext{r, editing, &calc, dsInactive});
    return GetFieldValue(field);
}

void TDataSet::AddRowsWatcher(TRowsWatcher *watcher)
{
    // A watcher is held once however often it is added, so one removal is enough.
    if (std::find(m_rowsWatchers.begin(), m_rowsWatchers.end(), watcher) == m_rowsWatchers.end())
        m_rowsWatchers.push_back(watcher);
}

void TDataSet::RemoveRowsWatcher(TRowsWatcher *watcher)
{
    std::erase(m_rowsWatchers, watcher);
}

// A null before means a row that is new, a null after one that goes. Callers tell it before they
// destroy either row.
void TDataSet::TellRowChanged(const TRowData *before, const TRowData *after)
{
    for (TRowsWatcher *w : m_rowsWatchers)
        w->RowChanged(before, after);
}

// Tells the watchers that rows came or went as a whole, so what they gathered row by row no longer
// holds.
void TDataSet::TellRowsReset()
{
    for (TRowsWatcher *w : m_rowsWatchers)
        w->RowsReset();
}

void TDataSet::ReadColumns(const std::vector<TField *> &fields, const TColumnsEvent &f)
{
    const size_t n = fields.size();
    // The column of each stored data field; -1 for the fields only RowValue can read.
    std::vector<int> columns(n, -1);
    for (size_t k = 0; k < n; ++k)
        if (fields[k]->m_kind == fkData && fields[k]->m_fieldNo >= 0)
            columns[k] = fields[k]->m_fieldNo;
    // Appended rows lie in order in the row blocks, but a fetched or edited row may lie apart
    // on the heap. The values of a block of rows are gathered first, in a loop that does nothing
    // else, and the row a little further on is asked for early, so that scattered rows are on
    // their way while earlier ones are read.
    bool needCalc = false;
    for (size_t k = 0; k < n; ++k)
        needCalc = needCalc || fields[k]->m_kind != fkData;
    constexpr int kBlock = 64, kAhead = 16;
    // The buffers are used again for each block, so the values handed to f are good only during
    // that call. 150 rows come as 64, 64 and 22.
    std::vector<TColumnValue> block(kBlock * n);
    std::vector<QVariant> variants(kBlock * n);
    std::vector<QVariant> calc(static_cast<size_t>(m_calcCount));
    const int rows = int(m_view.size());
    for (int start = 0; start < rows; start += kBlock) {
        const int count = std::min(kBlock, rows - start);
        for (int j = 0; j < count; ++j) {
            const int i = start + j;
            if (i + kAhead < rows)
                __builtin_prefetch(m_view[size_t(i + kAhead)]->row);
            const TRecord *r = m_view[size_t(i)];
            // The current row and the row in edit may read another buffer than the stored row.
            const bool own = i == m_cursor || r == m_editRecord;
            TColumnValue *out = &block[size_t(j) * n];
            // A row's calculated fields are computed once for all the fields that read them.
            bool calculated = false;
            for (size_t k = 0; k < n; ++k) {
                if (own) {
                    QVariant &v = variants[size_t(j) * n + k];
                    v = RowValue(i, fields[k]);
                    out[k].variant = &v;
                } else if (columns[k] < 0) {
                    // Emptied first, so nothing of the row before stays if a field is left unset
                    // for this one.
                    if (needCalc && !calculated) {
                        std::fill(calc.begin(), calc.end(), QVariant());
                        CalculateFields(const_cast<TRecord *>(r), calc);
                        calculated = true;
                    }
                    TContextScope scope(this, TContext{const_cast<TRecord *>(r), false, &calc, dsInactive});
                    QVariant &v = variants[size_t(j) * n + k];
                    v = GetFieldValue(fields[k]);
                    out[k].variant = &v;
                } else {
                    // A null variant tells the reader to take the stored value, which saves making
                    // a QVariant for each plain column.
                    out[k].variant = nullptr;
                    out[k].stored = r->row ? r->row->value(columns[k]) : TRowData::Value();
                }
            }
        }
        // f can end the reading early by returning false.
        if (!f(start, count, block.data()))
            return;
    }
}

// Gives the text of a field in any shown row, as RowValue gives its value. A position outside the
// view gives an empty text.
QString TDataSet::RowText(int row, TField *field, bool displayText)
{
    if (row < 0 || row >= int(m_view.size()))
        return QString();
    TRecord *r = m_view[size_t(row)];
    if (row == m_cursor && m_ctx.record == r)
        return displayText ? field->DisplayText() : field->Text();
    std::vector<QVariant> calc(static_cast<size_t>(m_calcCount));
    if (field->m_kind != fkData)
        CalculateFields(r, calc);
    const bool editing = r == m_editRecord && (m_state == dsEdit || m_state == dsInsert);
    // The field forms its text by reading its own value, so it has to see this row for as long as
    // the call lasts.
    TContextScope scope(this, TContext{r, editing, &calc, dsInactive});
    return displayText ? field->DisplayText() : field->Text();
}
