/*
 * Presents the shown rows and visible fields of a data set as a Qt table model, and ties a line
 * edit to one field. A data link turns data set events into model signals, while a rows watcher
 * notes which rows were posted in place, so that a change can be told for those rows alone instead
 * of resetting the model. The model keeps the columns and row count found by the last rebuild and
 * reads cell texts live from the data set. Edits from the table or the line edit need the data set
 * in edit state before the text reaches the field.
 */
#include "platform/data/DataSetModel.h"

#include "platform/data/DataSet.h"
#include "platform/ui/Application.h"

#include <QLineEdit>

#include <algorithm>

class TDataSetModel::TLink : public TDataLink
{
public:
    explicit TLink(TDataSetModel *model) : m_model(model) {}

protected:
    // Opening, closing and layout changes can alter the set of columns, so both take the full
    // reset rather than a row update.
    void ActiveChanged() override { m_model->rebuild(); }
    void LayoutChanged() override { m_model->rebuild(); }
    void DataSetChanged() override { m_model->dataSetChanged(); }
    void DataSetScrolled(int) override
    {
        emit m_model->currentRowChanged(DataSet() ? DataSet()->CurrentRow() : -1);
    }
    void RecordChanged(TField *field) override { m_model->rowChanged(field); }
    // Entering or leaving edit switches the current row between stored values and the edit buffer,
    // so the whole row is told, not one field.
    void EditingChanged() override { m_model->rowChanged(nullptr); }

private:
    TDataSetModel *m_model;
};

// Follows the data set's rows between two data-set changes: the rows posted in place (at the
// cursor, where a post or a revert happens) and whether anything else changed the rows shown.
class TDataSetModel::TRowsTracker : public TRowsWatcher
{
public:
    // The data set keeps a plain pointer to its watcher, so the tracker must take itself off the
    // list before it goes.
    ~TRowsTracker() override { Watch(nullptr); }

    void Watch(TDataSet *ds)
    {
        // Returning early keeps the notes gathered so far; a caller wanting a fresh start on the
        // same data set calls Clear itself, as rebuild does.
        if (ds == m_dataSet)
            return;
        if (m_dataSet)
            m_dataSet->RemoveRowsWatcher(this);
        m_dataSet = ds;
        if (ds)
            ds->AddRowsWatcher(this);
        Clear();
    }
    TDataSet *Watched() const { return m_dataSet; }
    void Clear()
    {
        Rows.clear();
        Reset = false;
    }

    std::vector<int> Rows; // view rows posted in place, in order, once each
    bool Reset = false;    // rows joined, left or were read again

    void RowChanged(const TRowData *before, const TRowData *after) override
    {
        if (!before || !after) {
            Reset = true; // the rows after it moved
            return;
        }
        // The event carries row values but no position, so the cursor stands for the row that
        // changed.
        const int row = m_dataSet->CurrentRow();
        // The size is tested before the search: once 64 different rows are listed, a further
        // change asks for a reset even if its row is already among them.
        if (row < 0 || Rows.size() >= kMaxRows)
            Reset = true;
        else if (std::find(Rows.begin(), Rows.end(), row) == Rows.end())
            Rows.push_back(row);
    }
    void RowsReset() override { Reset = true; }
    void DataSetDestroyed(TDataSet *) override
    {
        // Forgetting the pointer here keeps a later Watch, the destructor's included, from calling
        // RemoveRowsWatcher on a data set that is gone.
        m_dataSet = nullptr;
        Clear();
    }

private:
    static constexpr size_t kMaxRows = 64; // beyond that one reset costs less
    TDataSet *m_dataSet = nullptr;
};

TDataSetModel::TDataSetModel(TDataSource *dataSource, QObject *parent)
    : QAbstractTableModel(parent), m_link(std::make_unique<TLink>(this)),
      m_tracker(std::make_unique<TRowsTracker>())
{
    // Link events lead into rebuild, which uses the tracker, so both helpers are made before the
    // source is attached.
    m_link->SetDataSource(dataSource);
    rebuild();
}

TDataSetModel::~TDataSetModel() = default;

std::vector<TField *> TDataSetModel::visibleFields() const
{
    std::vector<TField *> fields;
    TDataSet *ds = m_link->DataSet();
    if (m_link->Active() && ds)
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->Fields(i)->Visible())
                fields.push_back(ds->Fields(i));
    return fields;
}

// Chooses between telling single rows and a full reset. In place requires that the tracker
// followed this same data set and saw no reset, that the row count is unchanged, and that the
// visible fields are the same pointers in the same order; a field hidden, shown or moved therefore
// rebuilds the model.
void TDataSetModel::dataSetChanged()
{
    TDataSet *ds = m_link->DataSet();
    const bool inPlace = ds && m_link->Active() && m_tracker->Watched() == ds && !m_tracker->Reset &&
                         ds->ViewRowCount() == m_rows && visibleFields() == m_columns;
    if (!inPlace) {
        rebuild();
        return;
    }
    std::vector<int> rows;
    // The swap empties the tracker before any signal goes out, so a row posted by a slot during
    // the signals is noted for the next round and not lost.
    rows.swap(m_tracker->Rows);
    const int last = int(m_columns.size()) - 1;
    if (m_rows > 0 && last >= 0) {
        if (rows.empty()) {
            // Not told which: every row may show something else now (the row left in edit,
            // calculated fields), though none joined or left.
            emit dataChanged(index(0, 0), index(m_rows - 1, last));
        } else {
            // The current row too: an edit there may have ended without a post.
            const int current = ds->CurrentRow();
            if (current >= 0 && std::find(rows.begin(), rows.end(), current) == rows.end())
                rows.push_back(current);
            for (int row : rows)
                if (row < m_rows)
                    emit dataChanged(index(row, 0), index(row, last));
        }
    }
    emit currentRowChanged(ds->CurrentRow());
}

TDataSource *TDataSetModel::DataSource() const
{
    return m_link->DataSource();
}

void TDataSetModel::rebuild()
{
    // Columns and row count change only between the begin and end calls, as Qt requires of a
    // reset. The tracker is cleared in the same span, so its notes count from exactly this state.
    beginResetModel();
    TDataSet *ds = m_link->DataSet();
    m_columns = visibleFields();
    m_rows = m_link->Active() && ds ? ds->ViewRowCount() : 0;
    m_tracker->Watch(m_link->Active() ? ds : nullptr);
    m_tracker->Clear();
    endResetModel();
    if (ds && m_link->Active())
        emit currentRowChanged(ds->CurrentRow());
}

// Tells the views that one cell of the current row changed, or the whole row when `field` is null.
void TDataSetModel::rowChanged(TField *field)
{
    TDataSet *ds = m_link->DataSet();
    if (!ds || !m_link->Active() || m_columns.empty())
        return;
    const int row = ds->CurrentRow();
    // The model's own row count is the limit: a row the views have not been told of yet gets no
    // signal.
    if (row < 0 || row >= m_rows)
        return;
    // A data field written in a row with calculated columns changes what those show too
    // (they are computed from the row, the field shown or not): the whole row is told.
    if (field && !field->Calculated() &&
        std::any_of(m_columns.begin(), m_columns.end(), [](const TField *f) { return f->Calculated(); }))
        field = nullptr;
    // With five columns, a null field gives columns 0 to 4, while a field in column 2 gives only
    // that cell. A field without a column, being hidden, needs no signal.
    const int col = field ? ColumnOf(field) : -1;
    if (field && col < 0)
        return;
    emit dataChanged(index(row, field ? col : 0),
                     index(row, field ? col : int(m_columns.size()) - 1));
}

TField *TDataSetModel::FieldAt(int column) const
{
    return column >= 0 && column < int(m_columns.size()) ? m_columns[size_t(column)] : nullptr;
}

int TDataSetModel::ColumnOf(const TField *field) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i] == field)
            return int(i);
    return -1;
}

int TDataSetModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gets zero.
    return parent.isValid() ? 0 : m_rows;
}

int TDataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TDataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return QVariant();
    TField *field = FieldAt(index.column());
    TDataSet *ds = m_link->DataSet();
    if (!field || !ds)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return ds->RowText(index.row(), field, true);
    case Qt::EditRole:
        return ds->RowText(index.row(), field, false);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(field->Alignment() | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    TField *field = FieldAt(section);
    return field ? QVariant(field->DisplayLabel()) : QVariant();
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    TField *field = FieldAt(index.column());
    TDataSource *src = m_link->DataSource();
    // With AutoEdit off, a cell becomes editable only once the data set is already in edit state.
    if (field && src && !m_link->ReadOnly() && field->CanModify() &&
        (src->AutoEdit() || m_link->Editing()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool TDataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    TDataSet *ds = m_link->DataSet();
    TField *field = FieldAt(index.column());
    try {
        // Edits apply to the current row, so the cursor moves first. Model rows count from 0 and
        // RecNo from 1: row 4 becomes record 5.
        if (ds->CurrentRow() != index.row())
            ds->SetRecNo(index.row() + 1);
        if (!m_link->Editing())
            m_link->Edit();
        // Edit may return without edit state being reached; the value is then refused and the
        // field left alone.
        if (!m_link->Editing())
            return false;
        field->SetText(value.toString());
        return true;
    } catch (const std::exception &e) {
        // Errors are reported here and turned into false, because exceptions must not pass through
        // Qt's event handling.
        ui::Application::handleException(this, e);
        return false;
    }
}

// --- TFieldEditBinding ----------------------------------------------------------------------

TFieldEditBinding::TFieldEditBinding(QLineEdit *edit, TDataSource *dataSource,
                                     const QString &fieldName, QObject *parent)
    : QObject(parent ? parent : edit), m_edit(edit)
{
    m_link.OnDataChange = [this] { show(); };
    m_link.OnActiveChange = [this] { updateReadOnly(); };
    m_link.OnEditingChange = [this] { show(); };
    m_link.OnUpdateData = [this] {
        if (m_edit && m_link.Field())
            m_link.Field()->SetText(m_edit->text());
    };
    connect(edit, &QLineEdit::textEdited, this, &TFieldEditBinding::textEdited);
    connect(edit, &QLineEdit::editingFinished, this, &TFieldEditBinding::editingFinished);
    m_link.SetDataSource(dataSource);
    m_link.SetFieldName(fieldName);
    show();
}

TFieldEditBinding::~TFieldEditBinding() = default;

void TFieldEditBinding::show()
{
    if (!m_edit)
        return;
    TField *f = m_link.Field();
    QString text;
    // An open data set shows the raw edit text while editing and the formatted text otherwise;
    // without a field or an open data set the edit is emptied.
    if (f && m_link.Active() && f->DataSet()->Active())
        text = m_link.Editing() ? f->Text() : f->DisplayText();
    m_showing = true;
    m_edit->setText(text);
    m_showing = false;
    if (f && f->DataType() == ftString && f->Size() > 0)
        m_edit->setMaxLength(f->Size());
    updateReadOnly();
}

void TFieldEditBinding::updateReadOnly()
{
    if (!m_edit)
        return;
    TDataSource *src = m_link.DataSource();
    // Typing is also allowed before edit state when AutoEdit is on, since the first keystroke then
    // starts the edit in textEdited.
    const bool canType = m_link.CanModify() && (m_link.Editing() || (src && src->AutoEdit()));
    m_edit->setReadOnly(!canType);
}

void TFieldEditBinding::textEdited()
{
    if (m_showing)
        return;
    try {
        if (!m_link.Editing()) {
            // Edit() brings show() back in through OnEditingChange, which overwrites the edit. If
            // the field holds AB and the user types C, ABC is saved here, the edit falls back to
            // AB, and the setText below restores ABC.
            const QString typed = m_edit->text();
            m_link.Edit(); // shows the field's edit text again
            if (!m_link.Editing())
                return;
            m_edit->setText(typed);
        }
        m_link.Modified();
    } catch (const std::exception &e) {
        // The edit returns to the field's own value before the error is reported, so it does not
        // keep text that was never accepted.
        show();
        ui::Application::handleException(m_edit, e);
    }
}

void TFieldEditBinding::editingFinished()
{
    // The signal also comes when focus leaves an untouched edit; without this test, merely passing
    // through would write the field.
    if (!m_link.IsModified())
        return;
    try {
        m_link.UpdateRecord();
    } catch (const std::exception &e) {
        // The typed text stays in the edit, still marked as changed, so the post stops too.
        m_link.Modified();
        ui::Application::handleException(m_edit, e);
    }
}
