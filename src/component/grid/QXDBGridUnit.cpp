/*
 * Shows the rows of a data set in a table, paints the cells by field type and lays the columns out
 * from the window's descriptions. Model and link follow the same data source: the model brings
 * rows and columns, the link tells when the data set opens or closes. An opening, a rebuilt model
 * or a repaint leads to ApplyFieldsData, which DescriptionsApplied keeps from repeating its work.
 * The current row is passed both ways between view and data set. A click on a memo or picture cell
 * binds the shared TFormMemo to this grid's source, and closing the data set unbinds it.
 */
#include "component/grid/QXDBGridUnit.h"

#include "component/grid/LedgerCells.h"
#include "component/grid/QXDBGridMemo.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
const QString kStoredEmptyDate = QStringLiteral("1900-01-01");
}

// In a cell 50 wide with dots 9 wide the room is 39, so characters go until the text measures 38
// or less. The dots follow a text that fits as well, and an empty text gives just the dots.
QString MemoCellText(const QString &text, const QFontMetrics &fm, int cellWidth)
{
    const QString dots = QStringLiteral("...");
    const int room = std::max(2, cellWidth - 2 - fm.horizontalAdvance(dots));
    QString t = text;
    while (!t.isEmpty() && fm.horizontalAdvance(t) >= room)
        t.chop(1);
    return t + dots;
}

// Follows the data source: the descriptions are applied again after every open, and the memo
// window lets go of the data set when it closes.
class TQXDBGrid::TLink : public TDataLink
{
public:
    explicit TLink(TQXDBGrid *grid) : m_grid(grid) {}

protected:
    void ActiveChanged() override { m_grid->DataSetActiveChanged(); }

private:
    TQXDBGrid *m_grid;
};

class TQXDBGrid::TDelegate : public QStyledItemDelegate
{
public:
    explicit TDelegate(TQXDBGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        TField *field = m_grid->ColumnField(index.column());
        // A column without a field has no type or description to draw by, so the standard painting
        // takes it.
        if (!field) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        // The palette gives only the starting values: the window's handler runs before the fill,
        // so its colours also win on a selected row, unless it looks at the state itself.
        TCellAttr attr{option.palette.color(selected ? QPalette::Highlight : QPalette::Base),
                       option.font,
                       option.palette.color(selected ? QPalette::HighlightedText
                                                     : QPalette::Text)};
        m_grid->ApplyCellAttr(field, attr, option.state);
        const QRect r = option.rect;
        p->save();
        p->fillRect(r, attr.Brush);
        p->setFont(attr.Font);
        p->setPen(attr.FontColor);
        // Values are asked for by row index, because painting covers rows other than the data
        // set's current one.
        TDataSet *ds = field->DataSet();
        if (field->DataType() == ftMemo) {
            const QString text =
                MemoCellText(ds->RowValue(index.row(), field).toString(), QFontMetrics(attr.Font),
                             r.width());
            p->drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
        } else if (field->DataType() == ftBlob) {
            // Drawing into the rectangle scales the picture to the cell without keeping its
            // proportions. Bytes that don't decode leave only the background.
            const QImage picture = QImage::fromData(ds->RowValue(index.row(), field).toByteArray());
            if (!picture.isNull())
                p->drawImage(r, picture);
        } else if (const TFieldsData *d = m_grid->LedgerDescription(field)) {
            // Digits in black (red when negative) in the description's digit columns; a
            // longer amount widens the row of boxes instead of losing its leading digits.
            const QVariant v = ds->RowValue(index.row(), field);
            bool negative = false;
            const QString digits = ledger::digitText(v.toDouble(), negative);
            ledger::draw(p, r, digits, negative, v.isValid() && !v.isNull(), d->DigitCount,
                         Qt::black);
        } else {
            const Qt::Alignment a = field->Alignment() & Qt::AlignHorizontal_Mask;
            p->drawText(r.adjusted(2, 2, -2, 0), int(a) | Qt::AlignTop | Qt::TextSingleLine,
                        m_grid->CellText(index.row(), field));
        }
        p->restore();
    }

private:
    TQXDBGrid *m_grid;
};

TQXDBGrid::TQXDBGrid(QWidget *parent)
    : QTableView(parent), TFocusColors(this, false, ui::clBlack),
      m_link(std::make_unique<TLink>(this))
{
    SetColor(ui::clWindow);
    SetColorBeforeFocus(Color());
    setItemDelegate(new TDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The press has already made the clicked row current, and with it the data set's record, so
    // CellClick needs only the column.
    connect(this, &QAbstractItemView::clicked, this,
            ui::handled(this, [this](const QModelIndex &index) { CellClick(index.column()); }));
}

TQXDBGrid::~TQXDBGrid()
{
    // The link calls back into the grid, so it is detached while the grid's members still exist.
    m_link->SetDataSource(nullptr);
}

TDataSource *TQXDBGrid::DataSource() const
{
    return m_link->DataSource();
}

void TQXDBGrid::SetDataSource(TDataSource *source)
{
    if (source == DataSource())
        return;
    // Taken down in this order: the link stops calling back, the view lets go of the model, and
    // only then is the model destroyed.
    m_link->SetDataSource(nullptr);
    setModel(nullptr);
    m_model.reset();
    if (source) {
        // The model follows the data source before this grid's own link does.
        m_model = std::make_unique<TDataSetModel>(source);
        setModel(m_model.get());
        // The row test ends the echo between this connection and the next one: a row that is
        // already current is not set again. The column is kept, or 0 is taken when no cell was
        // current (column -1).
        connect(m_model.get(), &TDataSetModel::currentRowChanged, this, [this](int row) {
            if (row >= 0 && row != currentIndex().row())
                setCurrentIndex(m_model->index(row, std::max(0, currentIndex().column())));
        });
        // Must come after setModel, which gives the view a new selection model. Record numbers
        // count from 1, so view row 0 is record 1.
        connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                ui::handled(this, [this](const QModelIndex &now) {
                    TDataSet *ds = DataSource() ? DataSource()->DataSet() : nullptr;
                    if (ds && ds->Active() && now.isValid() && ds->CurrentRow() != now.row())
                        ds->SetRecNo(now.row() + 1);
                }));
        // Rebuilt columns (fields shown or hidden, rows reread) take the descriptions again.
        connect(m_model.get(), &QAbstractItemModel::modelReset, this, [this] {
            // Only columns that were laid out before are laid out again here; otherwise the next
            // opening or paint does it. A reset caused by ApplyFieldsData itself, through a
            // changed caption, must not start it again.
            const bool applied = DescriptionsApplied;
            DescriptionsApplied = false;
            if (applied && !m_applying)
                ApplyFieldsData();
        });
    }
    // Attached last, as ActiveChanged may call ApplyFieldsData, which needs the model and its
    // columns.
    m_link->SetDataSource(source);
}

TField *TQXDBGrid::ColumnField(int column) const
{
    return m_model ? m_model->FieldAt(column) : nullptr;
}

QString TQXDBGrid::CellText(int row, TField *field) const
{
    const QString text = field->DataSet()->RowText(row, field, true);
    return text == kStoredEmptyDate ? QString() : text;
}

const TFieldsData *TQXDBGrid::LedgerDescription(const TField *field) const
{
    // The first description with the field's name decides, even when a later one of the same name
    // is marked as ledger money.
    for (const TFieldsData &d : FieldsData())
        if (d.FieldName.compare(field->FieldName(), Qt::CaseInsensitive) == 0)
            return d.LedgerMoney ? &d : nullptr;
    return nullptr;
}

void TQXDBGrid::ApplyCellAttr(TField *field, TCellAttr &attr, QStyle::State state)
{
    if (OnApplyCellAttr)
        OnApplyCellAttr(this, field, attr, state);
}

const TFieldsDataArray &TQXDBGrid::FieldsData() const
{
    static const TFieldsDataArray none;
    return m_fieldsData ? *m_fieldsData : none;
}

void TQXDBGrid::SetFieldsData(const TFieldsDataArray &descriptions)
{
    // Only the address is kept, so the array must live as long as the grid uses it.
    // DescriptionsApplied stays as it is: on a grid already laid out, new descriptions wait for
    // the next opening, rebuild or MarkNotLaidOut.
    m_fieldsData = &descriptions;
}

void TQXDBGrid::ApplyFieldsData()
{
    // Leaving here doesn't set DescriptionsApplied, so a grid that has too few columns yet tries
    // again at its next paint.
    if (DescriptionsApplied || FieldsData().empty() || !m_model || m_model->columnCount() < 2)
        return;
    auto columnOf = [this](const QString &name) {
        for (int c = 0; c < m_model->columnCount(); ++c)
            if (ColumnField(c)->FieldName().compare(name, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    };
    m_applying = true;
    // Captions first: a changed caption rebuilds the columns.
    for (const TFieldsData &d : FieldsData())
        if (const int c = columnOf(d.FieldName); c >= 0)
            ColumnField(c)->SetDisplayLabel(d.DisplayName);
    // Widths and hiding come in a second pass, with the columns looked up anew, because the
    // captions above may have rebuilt them. A column no description names stays as it is.
    for (const TFieldsData &d : FieldsData()) {
        const int c = columnOf(d.FieldName);
        if (c < 0)
            continue;
        if (d.Visible) {
            // A width of 80 sets 80 and 0 keeps the present width; -1 sets 200, but only on a grid
            // whose Tag is 100.
            if (d.Width > 0)
                setColumnWidth(c, d.Width);
            else if (d.Width == -1 && ui::tag(this) == 100)
                setColumnWidth(c, 200);
        }
        setColumnHidden(c, !d.Visible);
    }
    m_applying = false;
    DescriptionsApplied = true;
}

void TQXDBGrid::paintEvent(QPaintEvent *event)
{
    // Drawing the data cells applies the descriptions when they are not applied yet.
    ApplyFieldsData();
    QTableView::paintEvent(event);
}

void TQXDBGrid::DataSetActiveChanged()
{
    DescriptionsApplied = false;
    if (m_link->Active()) {
        ApplyFieldsData();
        return;
    }
    // Testing Exists() first avoids creating the window only to close it.
    if (m_memoCreated && TFormMemo::Exists()) {
        TFormMemo *w = TFormMemo::Instance();
        // The window is shared by the grids and may by now show a cell of another one; it is
        // closed only while bound to this grid's source.
        if (w->Memo()->DataSource() == DataSource() || w->Image()->DataSource() == DataSource()) {
            w->Memo()->SetDataSource(nullptr);
            w->Image()->SetDataSource(nullptr);
            w->close();
        }
    }
}

void TQXDBGrid::CellClick(int column)
{
    TDataSource *source = DataSource();
    TDataSet *ds = source ? source->DataSet() : nullptr;
    TField *field = ColumnField(column);
    if (!ds || !ds->Active() || !field)
        return;
    if (field->DataType() != ftBlob && field->DataType() != ftMemo)
        return;
    TFormMemo *w = TFormMemo::Instance();
    m_memoCreated = true;
    // The column's caption replaces the window's general title.
    w->setWindowTitle(horizontalHeader()->model()->headerData(column, Qt::Horizontal).toString());
    if (field->DataType() == ftBlob) {
        w->Memo()->hide();
        w->Image()->SetDataSource(source);
        w->Image()->SetDataField(field->FieldName());
        w->Image()->show();
    } else {
        TQXDBMemo *memo = w->Memo();
        // The memo shows another field: what it holds is written before it moves.
        if (memo->DataSource() && !memo->DataField().isEmpty()
            && memo->DataField() != field->FieldName()) {
            ds->Edit();
            ds->UpdateRecord();
        }
        w->Image()->hide();
        memo->SetDataSource(source);
        memo->SetDataField(field->FieldName());
        // Font and editability are set at each click on a memo, since another grid may have left
        // its own in the shared window.
        memo->setFont(font());
        memo->show();
        memo->setEnabled(m_memoEditable);
    }
    w->show();
    w->raise();
}

void TQXDBGrid::focusInEvent(QFocusEvent *event)
{
    // An event that isControlFocusChange turns down goes straight to the table and leaves the
    // focus colour alone.
    if (!qxcontrols::isControlFocusChange(*event))
        return QTableView::focusInEvent(event);
    FocusColorEnter();
    QTableView::focusInEvent(event);
}

void TQXDBGrid::focusOutEvent(QFocusEvent *event)
{
    if (!qxcontrols::isControlFocusChange(*event))
        return QTableView::focusOutEvent(event);
    FocusColorExit();
    qxcontrols::rememberInputMethod();
    QTableView::focusOutEvent(event);
}
