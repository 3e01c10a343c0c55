/*
 * Shows a data set as a table with a footer row, works out column widths and visibility, and keeps
 * a user's layout in a database table. SetDataSource puts a TDataSetModel under the view; the
 * model's reset signals save and bring back the column states, and its row signal runs a waiting
 * ApplyColumns and moves the current cell. ApplyColumns takes the window's descriptions, then the
 * stored layout, and leaves the outcome in the header, m_states and m_footers. The layout lists
 * carry the user's later resizing and moving to SaveLayout. While m_applying is set, header
 * changes are the grid's own and are not recorded as the user's.
 */
#include "component/grid/QXNDBGridUnit.h"

#include "Fun/LayoutTablesUnit.h"
#include "Fun/QXFun.h"
#include "component/grid/LedgerCells.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/TextFormat.h"
#include "platform/db/Database.h"
#include "platform/text/Names.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>
#include <set>

namespace {

// The form of a field name under which m_states, m_fitted, m_designCodes, m_footers and m_values
// are keyed; a lookup with the bare name would miss entries. The layout lists hold names as they
// were read and are searched with indexOf, which does respect case.
QString key(const QString &name)
{
    return text::upperName(name);
}

using text::sameName;

// The title row. A table asks its height after every reset of the model, and the plain
// header measures each caption anew each time; here a caption's size is kept while the
// font and the style stay (the model gives the titles their text only).
class TGridHeader : public QHeaderView
{
public:
    explicit TGridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    QSize sectionSizeFromContents(int logical) const override
    {
        const QAbstractItemModel *m = model();
        // A sort indicator takes room beside the caption, so the size no longer depends on the
        // text alone and must not come from the cache or go into it.
        if (!m || isSortIndicatorShown())
            return QHeaderView::sectionSizeFromContents(logical);
        // The cache is keyed by the caption text. A model that gives a section its own size, font
        // or icon would make two equal captions differ in size, so such a section is measured by
        // the plain header.
        for (int role : {Qt::SizeHintRole, Qt::FontRole, Qt::DecorationRole})
            if (m->headerData(logical, orientation(), role).isValid())
                return QHeaderView::sectionSizeFromContents(logical);
        const QString text = m->headerData(logical, orientation(), Qt::DisplayRole).toString();
        const auto it = m_sizes.constFind(text);
        if (it != m_sizes.constEnd())
            return *it;
        const QSize size = QHeaderView::sectionSizeFromContents(logical);
        m_sizes.insert(text, size);
        return size;
    }

    // The sizes are dropped before the base class handles the event, so that a size asked for
    // during that handling is already measured with the new font or style.
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            m_sizes.clear();
        QHeaderView::changeEvent(event);
    }

    // The style keeps the sections it has drawn by the palette's key, and the palette a grid
    // gives its titles (the fixed colour) has a key of its own in every window: the sections
    // are drawn with an equal palette kept for all grids, so that a new window finds them
    // drawn already.
    void initStyleOption(QStyleOptionHeader *option) const override
    {
        QHeaderView::initStyleOption(option);
        // The colour group the header is drawn in (active, inactive, disabled) is no part of
        // the palette's key or of its equality: it stays the option's own.
        const QPalette::ColorGroup group = option->palette.currentColorGroup();
        // The key is a cheap test: the search through the kept palettes, which compares whole
        // palettes, runs again only when the option brings another palette than the last section
        // drawn by this header.
        if (option->palette.cacheKey() != m_paletteKey) {
            m_paletteKey = option->palette.cacheKey();
            m_palette = sharedPalette(option->palette);
        }
        option->palette = m_palette;
        option->palette.setCurrentColorGroup(group);
    }

private:
    // Returns the kept palette equal to the given one, and with it that palette's cache key; an
    // unknown palette is kept and becomes the shared one for later headers. The list is static, so
    // headers of different windows meet here.
    static QPalette sharedPalette(const QPalette &palette)
    {
        static std::vector<QPalette> kept;
        for (const QPalette &p : kept)
            if (p == palette)
                return p;
        // A bound on the list. Clearing it costs some repeated section drawing and nothing else,
        // since a header holds its palette by value in m_palette.
        if (kept.size() >= 32)
            kept.clear();
        kept.push_back(palette);
        return palette;
    }

    mutable QHash<QString, QSize> m_sizes;
    mutable qint64 m_paletteKey = 0;
    mutable QPalette m_palette;
};

} // namespace


// ---- the cell delegate -----------------------------------------------------------------------

class TQXNDBGrid::TDelegate : public QStyledItemDelegate
{
public:
    explicit TDelegate(TQXNDBGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // Draws the whole cell itself, taking text and value from the data set by row number instead
    // of from the index's roles. Default colours and font are set first, then ApplyCellAttr may
    // change them, and the fill and text follow; moving the hook after the fill would lose its
    // brush. A column without a field or data set is left to the standard delegate.
    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        TField *field = m_grid->m_model->FieldAt(index.column());
        TDataSet *ds = field ? field->DataSet() : nullptr;
        if (!ds) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        TGridDrawState state;
        state.Row = index.row();
        state.Selected = selected;
        // A selected cell is not always the current one: with whole rows selected, the row's cells
        // are all Selected but a single one is Focused.
        state.Focused = selected && m_grid->currentIndex() == index;
        const QPalette &pal = option.palette;
        TCellAttr c;
        c.Brush = selected ? pal.color(QPalette::Highlight) : ui::toQColor(m_grid->m_color);
        if (!c.Brush.isValid())
            c.Brush = pal.color(QPalette::Base);
        c.FontColor = selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text);
        c.Font = option.font;
        m_grid->ApplyCellAttr(field, c, state);

        p->save();
        p->fillRect(option.rect, c.Brush);
        p->setFont(c.Font);
        const TFieldsData *d = m_grid->DescriptionOf(field);
        if (d && d->LedgerMoney) {
            // The number alone cannot tell an empty cell from zero, because an invalid value
            // converts to 0.0. Whether digits are drawn is therefore decided by the display text
            // being empty or not.
            const QString shown = ds->RowText(index.row(), field, true);
            bool negative = false;
            const QString digits = ledger::digitText(ds->RowValue(index.row(), field).toDouble(),
                                                     negative);
            ledger::draw(p, option.rect, digits, negative, !shown.isEmpty(), d->DigitCount,
                         c.FontColor);
        } else {
            // Two pixels stay free on both sides. The text is shortened with the metrics of
            // c.Font, which the hook may have changed, not with those of the option's font.
            const QRect r = option.rect.adjusted(2, 0, -2, 0);
            const Qt::Alignment a = field->Alignment() | Qt::AlignVCenter;
            const QString text = ds->RowText(index.row(), field, true);
            p->setPen(c.FontColor);
            p->drawText(r, int(a), QFontMetrics(c.Font).elidedText(text, Qt::ElideRight,
                                                                  r.width()));
        }
        p->restore();
    }

private:
    TQXNDBGrid *m_grid;
};

// ---- the row colours' other data source -------------------------------------------------------

class TQXNDBGrid::TColourLink : public TDataLink
{
public:
    explicit TColourLink(TQXNDBGrid *grid) : m_grid(grid) {}

protected:
    void ActiveChanged() override { repaint(); }
    void EditingChanged() override { repaint(); }
    void RecordChanged(TField *) override { repaint(); }

private:
    // update() queues a paint, so several notices from the other data source within one turn of
    // the event loop end in one repaint. The whole viewport is repainted because a change there
    // may alter the colour of any row.
    void repaint() { m_grid->viewport()->update(); }
    TQXNDBGrid *m_grid;
};

// The link is made on first use and then kept; later calls just point it at another source. Its
// notices repaint the cells, whose colours are asked for again in TDelegate::paint.
void TQXNDBGrid::SetColourSource(TDataSource *source)
{
    if (!m_colourLink)
        m_colourLink = std::make_unique<TColourLink>(this);
    m_colourLink->SetDataSource(source);
}

// ---- the footer row --------------------------------------------------------------------------

class TQXNDBGrid::TFooter : public QWidget
{
public:
    // The footer is a child of the grid and not of the viewport: it lies in the viewport's bottom
    // margin, so scrolling the rows does not move it. It holds no data and has the grid draw it.
    explicit TFooter(TQXNDBGrid *grid) : QWidget(grid), m_grid(grid) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_grid->DrawFooter(&p);
    }

private:
    TQXNDBGrid *m_grid;
};

// ---- the grid --------------------------------------------------------------------------------

// The inputs of one ApplyColumns and what it left: the same inputs over a header and captions
// still as it left them lay out the same again, so that is not done again (a window that reads
// its rows again at every step keeps its columns).
struct TQXNDBGrid::TAppliedColumns
{
    // StillApplied compares these members one by one with the live descriptions. A further member
    // that affects the lay-out has to be added here, to AppliedColumnsNow in the same order, and
    // to StillApplied, or a change in it goes unnoticed.
    struct Description
    {
        QString fieldName, displayName, footerKind, footerField, footerFormat, fieldType;
        int width = 0;
        bool visible = true;
        bool operator==(const Description &) const = default;
    };
    // The data set and field pointers in the snapshot are compared as addresses and not followed,
    // so a snapshot may outlive what they pointed to.
    const TDataSet *dataSet = nullptr;
    quint64 fieldsStamp = 0;
    std::vector<const TField *> columns; // in visual order
    QStringList labels;
    std::vector<std::pair<bool, int>> sections; // hidden and size, by logical index
    std::vector<Description> descriptions;
    QHash<QString, int> designCodes;
    QString formName;
    bool lists = false, hasFieldOrder = false;
    QStringList widths, fieldNames, orders;
    bool operator==(const TAppliedColumns &) const = default;
};

// Taken as the last step of a lay-out, after widths were fitted and controls enabled; taken
// earlier it would differ from the header as it ends up, and the next comparison would fail for no
// reason.
std::unique_ptr<TQXNDBGrid::TAppliedColumns> TQXNDBGrid::AppliedColumnsNow() const
{
    auto a = std::make_unique<TAppliedColumns>();
    const TDataSet *ds = DataSource() ? DataSource()->DataSet() : nullptr;
    a->dataSet = ds;
    a->fieldsStamp = ds ? ds->FieldsStamp() : 0;
    for (int i = 0; i < ColumnCount(); ++i) {
        const TField *f = ColumnField(i);
        a->columns.push_back(f);
        a->labels << (f ? f->DisplayLabel() : QString());
    }
    const QHeaderView *h = horizontalHeader();
    for (int i = 0; i < h->count(); ++i)
        a->sections.emplace_back(h->isSectionHidden(i), h->sectionSize(i));
    if (m_fieldsData)
        for (const TFieldsData &d : *m_fieldsData)
            a->descriptions.push_back({d.FieldName, d.DisplayName, d.FooterKind, d.FooterField, d.FooterFormat,
                                       d.FieldType, d.Width, d.Visible});
    a->designCodes = m_designCodes;
    a->formName = FormName;
    a->lists = m_lists;
    a->hasFieldOrder = HasFieldOrder;
    a->widths = m_widths;
    a->fieldNames = m_fieldNames;
    a->orders = m_orders;
    return a;
}

// Compares the snapshot with the live state without building a second one, starting with the data
// set and its stamp. A column resized or hidden since then shows in the sections, so the next
// ApplyColumns lays out in full.
bool TQXNDBGrid::StillApplied(const TAppliedColumns &a) const
{
    const TDataSet *ds = DataSource() ? DataSource()->DataSet() : nullptr;
    if (a.dataSet != ds || a.fieldsStamp != (ds ? ds->FieldsStamp() : 0))
        return false;
    const int n = ColumnCount();
    // The counts are compared first, because the loop below indexes both lists by the present
    // column count.
    if (int(a.columns.size()) != n || a.labels.size() != n)
        return false;
    for (int i = 0; i < n; ++i) {
        const TField *f = ColumnField(i);
        if (a.columns[size_t(i)] != f || a.labels[i] != (f ? f->DisplayLabel() : QString()))
            return false;
    }
    const QHeaderView *h = horizontalHeader();
    if (int(a.sections.size()) != h->count())
        return false;
    for (int i = 0; i < h->count(); ++i)
        if (a.sections[size_t(i)] != std::pair<bool, int>(h->isSectionHidden(i), h->sectionSize(i)))
            return false;
    // No descriptions count the same as an empty array, as they do when the snapshot is made.
    const size_t descriptions = m_fieldsData ? m_fieldsData->size() : 0;
    if (a.descriptions.size() != descriptions)
        return false;
    for (size_t i = 0; i < descriptions; ++i) {
        const TFieldsData &d = (*m_fieldsData)[i];
        const TAppliedColumns::Description &e = a.descriptions[i];
        if (e.fieldName != d.FieldName || e.displayName != d.DisplayName || e.footerKind != d.FooterKind ||
            e.footerField != d.FooterField || e.footerFormat != d.FooterFormat || e.fieldType != d.FieldType ||
            e.width != d.Width || e.visible != d.Visible)
            return false;
    }
    return a.designCodes == m_designCodes && a.formName == FormName && a.lists == m_lists &&
           a.hasFieldOrder == HasFieldOrder && a.widths == m_widths && a.fieldNames == m_fieldNames &&
           a.orders == m_orders;
}

TQXNDBGrid::TQXNDBGrid(QWidget *parent) : QTableView(parent)
{
    auto *titles = new TGridHeader(this);
    // A header created by hand does not react to clicks until told to, unlike the one a QTableView
    // creates for itself.
    titles->setSectionsClickable(true);
    setHorizontalHeader(titles);
    m_delegate = new TDelegate(this);
    setItemDelegate(m_delegate);
    m_footer = new TFooter(this);
    m_footer->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView *h = horizontalHeader();
    h->setSectionsMovable(true);
    // Columns of width 0 are in use here (the width code -1, and footer columns without a visible
    // width). With the style's usual minimum the header would not let a section go down to 0.
    h->setMinimumSectionSize(0);
    h->setHighlightSections(false);
    connect(h, &QHeaderView::sectionResized, this,
            ui::handled(this, [this](int logical, int, int size) {
                // Sizes that the grid sets itself, those the header sends while the model resets,
                // and those of hidden columns are not the user's choice. Recording them would turn
                // a fitted width into a fixed one.
                if (m_applying || m_resetting || horizontalHeader()->isSectionHidden(logical))
                    return;
                TField *f = m_model ? m_model->FieldAt(logical) : nullptr;
                // From here on the column has a width of its own: LayOutColumnWidths brings it
                // back after a reset, and fitting passes the column by. It is recorded before
                // ColWidthsChanged, which carries it on to the layout lists.
                if (f)
                    m_states[key(f->FieldName())].width = size;
                ColWidthsChanged(f);
                PlaceFooter();
                m_footer->update();
            }));
    connect(h, &QHeaderView::sectionMoved, this,
            ui::handled(this, [this](int, int from, int to) {
                if (m_applying || m_resetting)
                    return;
                // The order lives in the data set's fields: undo the header's own move and
                // move the field, which rebuilds the columns in the new order.
                const bool was = m_applying;
                // The flag keeps the handler from answering its own moveSection. For a column
                // dragged from place 2 to 0, moveSection(0, 2) puts it back, so that MoveColumn(2,
                // 0) finds both fields at the places the user saw before the drag.
                m_applying = true;
                horizontalHeader()->moveSection(to, from);
                m_applying = was;
                // Delayed until the header has finished its own move: moving the field rebuilds
                // the columns, which must not happen while the header is still sending its signal.
                QTimer::singleShot(0, this, ui::handled(this, [this, from, to] {
                    MoveColumn(from, to);
                }));
            }));
    // PaintColor and not SetColor, because SetColor would mark the colour as the grid's own and
    // SetLookColor would have no effect from then on.
    PaintColor(m_color);
}

TQXNDBGrid::~TQXNDBGrid()
{
    // The link repaints the viewport, so it goes while the grid is still whole. Then the view lets
    // go of the model before the member that owns the model destroys it.
    m_colourLink.reset();
    setModel(nullptr);
}

TDataSource *TQXNDBGrid::DataSource() const
{
    return m_model ? m_model->DataSource() : nullptr;
}

// The view is detached before the old model is destroyed. Null leaves the grid without a model,
// which the other methods take as no columns. Recorded widths, hidden states and footers stay, as
// they are keyed by field name and fit a new source with the same fields.
void TQXNDBGrid::SetDataSource(TDataSource *source)
{
    m_applied.reset();
    setModel(nullptr);
    m_model.reset();
    if (!source)
        return;
    m_model = std::make_unique<TDataSetModel>(source);
    setModel(m_model.get());
    // Connected after the view's own handlers: the header has set up its sections anew when
    // the columns get their widths and hidden states back.
    connect(m_model.get(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Runs while the old columns still exist, as the hidden flags can be read from the header
        // only until the reset. m_resetting then stays set until the states are back, so that the
        // header's resize signals in between are ignored.
        SaveColumnStates();
        m_resetting = true;
    });
    connect(m_model.get(), &QAbstractItemModel::modelReset, this, [this] {
        RestoreColumnStates();
        m_resetting = false;
        m_sumsDirty = true;
        m_footer->update();
    });
    connect(m_model.get(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
        NoteChangedCells(topLeft, bottomRight);
        m_sumsDirty = true;
        m_footer->update();
    });
    // Told after every rebuild and every refresh of the active data set, also the one that
    // follows its controls coming back.
    connect(m_model.get(), &TDataSetModel::currentRowChanged, this, [this](int row) {
        // A lay-out that waited for the controls comes first: it settles captions, widths and
        // hidden columns before the refit and the cell selection below work on them.
        ApplyPendingColumns();
        // The first rows of a list opened empty (a bill appended by its window) fit the
        // columns once they are written.
        if (TDataSet *ds = DataSource() ? DataSource()->DataSet() : nullptr; ds && ds->State() == dsBrowse)
            RefitColumnsWithRows();
        else if (ds && m_fittedWithoutRows && row >= 0 && row < m_model->rowCount())
            // A first row being entered shows its generated values whole.
            NoteChangedCells(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
        if (!selectionModel())
            return;
        // The current column is kept when the record changes; without a current cell column 0 is
        // taken, and a column past the end is limited to the last one.
        const int col = std::max(0, currentIndex().column());
        if (row < 0 || row >= m_model->rowCount())
            return;
        const QModelIndex i = m_model->index(row, std::min(col, m_model->columnCount() - 1));
        // Selecting the row would send currentChanged, whose handler moves the data set;
        // m_applying breaks that circle. When the row is already current nothing is done, so the
        // user's cell and selection stay.
        if (i.isValid() && currentIndex().row() != row) {
            const bool was = m_applying;
            m_applying = true;
            // A grid that selects rows shows the data set's row selected as a whole.
            QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect;
            if (selectionBehavior() == QAbstractItemView::SelectRows)
                how |= QItemSelectionModel::Rows;
            selectionModel()->setCurrentIndex(i, how);
            m_applying = was;
        }
    });
    // The model was set before the handlers above were connected, so the first columns get their
    // widths and hidden states by a direct call.
    RestoreColumnStates();
    // setModel gives the view a new selection model, so this connection has to be made anew after
    // it for each data source.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            ui::handled(this, [this](const QModelIndex &now, const QModelIndex &) {
                if (m_applying || !now.isValid())
                    return;
                TDataSet *ds = DataSource() ? DataSource()->DataSet() : nullptr;
                // Rows count from 0 and record numbers from 1: a click on row 4 asks for record 5.
                // When the data set is already on that row it is not moved again.
                if (ds && ds->Active() && ds->CurrentRow() != now.row())
                    ds->SetRecNo(now.row() + 1);
            }));
}

// After this call the grid's colour is its own, and the look colour given through SetLookColor is
// ignored.
void TQXNDBGrid::SetColor(ui::TColor color)
{
    m_ownColor = true;
    PaintColor(color);
}

void TQXNDBGrid::SetLookColor(ui::TColor color)
{
    if (m_ownColor)
        return;
    // While focused with the focus colour on, the look is the colour the grid goes back to.
    if (FocusColorChange && hasFocus())
        m_colorBeforeFocus = color;
    else
        PaintColor(color);
}

// The colour is kept twice: m_color is what the delegate fills cells with, the viewport's Base
// colour is what the empty rows and the free area use. An invalid colour falls back to the
// application's Base.
void TQXNDBGrid::PaintColor(ui::TColor color)
{
    m_color = color;
    QPalette p = viewport()->palette();
    const QColor c = ui::toQColor(color);
    p.setColor(QPalette::Base, c.isValid() ? c : QApplication::palette(this).color(QPalette::Base));
    viewport()->setPalette(p);
    viewport()->update();
}

void TQXNDBGrid::SetFixedColor(ui::TColor color)
{
    m_fixedColor = color;
    QHeaderView *h = horizontalHeader();
    QPalette p = h->palette();
    const QColor c = ui::toQColor(color);
    p.setColor(QPalette::Button, c.isValid() ? c : palette().color(QPalette::Button));
    h->setPalette(p);
    // The style draws header sections from the palette only when it is told to fill them.
    h->setAutoFillBackground(true);
    h->viewport()->update();
}

void TQXNDBGrid::SetFooterColor(ui::TColor color)
{
    m_footerColor = color;
    m_footer->update();
}

void TQXNDBGrid::SetFooterFontColor(ui::TColor color)
{
    if (m_footerFontColor == color)
        return;
    m_footerFontColor = color;
    m_footer->update();
}

// Keeps a pointer to the caller's array and no copy, so the array has to live as long as the grid
// uses it, and changes to it count at the next lay-out. The codes are collected here, before a
// lay-out, so call this again after designing other codes.
void TQXNDBGrid::SetFieldsData(TFieldsDataArray &descriptions)
{
    m_fieldsData = &descriptions;
    m_applied.reset();
    // The hiding codes as the window designed them: applying a stored layout rewrites a
    // description's width, and a stored width must never bring back a hidden column.
    m_designCodes.clear();
    for (const TFieldsData &d : descriptions)
        if (d.Width == -1 || d.Width == -2)
            m_designCodes.insert(key(d.FieldName), d.Width);
    viewport()->update();
}

// A code in the description counts at once; otherwise the designed code wins over a later width. A
// column designed with -2 whose Width was since rewritten to 80 still gives -2, one designed with
// 80 gives 80.
int TQXNDBGrid::WidthCode(const TFieldsData &d) const
{
    if (d.Width == -1 || d.Width == -2)
        return d.Width;
    return m_designCodes.value(key(d.FieldName), d.Width);
}

void TQXNDBGrid::SetShowEmptyRows(bool on)
{
    m_showEmptyRows = on;
    viewport()->update();
}

// Searches in order, so with duplicate names the first description counts. The result points into
// the window's array, and null means the field has no description.
const TFieldsData *TQXNDBGrid::DescriptionOf(const TField *field) const
{
    if (!m_fieldsData || !field)
        return nullptr;
    for (const TFieldsData &d : *m_fieldsData)
        if (sameName(d.FieldName, field->FieldName()))
            return &d;
    return nullptr;
}

void TQXNDBGrid::ApplyCellAttr(TField *field, TCellAttr &canvas, const TGridDrawState &state)
{
    if (OnApplyCellAttr)
        OnApplyCellAttr(this, field, canvas, state);
}

// The factor 0.16 is 1 / 6.25, the inverse of PixelsOfChars, but both round: 80 pixels are 12.8,
// so 13 characters, and 13 characters are 81.25, so 81 pixels. Compare widths in one unit rather
// than converting to and fro.
int TQXNDBGrid::Chars(int pixels)
{
    return int(RoundEven(pixels * 0.16));
}

int TQXNDBGrid::PixelsOfChars(int chars)
{
    return int(std::lround(chars * 6.25));
}

// ---- columns -----------------------------------------------------------------------------------

int TQXNDBGrid::ColumnCount() const
{
    return m_model ? m_model->columnCount() : 0;
}

// Callers of the grid name a column by its visual place, while the model and most header calls
// want the logical index. Passing one for the other goes unnoticed until the two orders differ.
int TQXNDBGrid::LogicalOf(int visualIndex) const
{
    return horizontalHeader()->logicalIndex(visualIndex);
}

TField *TQXNDBGrid::ColumnField(int visualIndex) const
{
    return m_model ? m_model->FieldAt(LogicalOf(visualIndex)) : nullptr;
}

int TQXNDBGrid::ColumnWidth(int visualIndex) const
{
    const int logical = LogicalOf(visualIndex);
    if (!horizontalHeader()->isSectionHidden(logical))
        return horizontalHeader()->sectionSize(logical);
    // A hidden column keeps its width (the header gives 0 for it).
    TField *f = ColumnField(visualIndex);
    if (!f)
        return 0;
    // An entry may have been made for the hidden flag alone; a negative width says that none was
    // recorded, and the default is worked out instead.
    const auto it = m_states.constFind(key(f->FieldName()));
    return it != m_states.constEnd() && it->width >= 0 ? it->width
                                                        : DefaultWidth(f);
}

namespace {
constexpr int kFittedChars = 30;  // the widest typical content, in digits
constexpr int kTypicalChars = 12; // a list without rows: at most this many digits
// A fit measures at most the first 50 rows, so its cost does not grow with the list. Changes from
// row index 50 on cannot alter a fit and are dropped early.
constexpr int kRowsMeasured = 50;
} // namespace

bool TQXNDBGrid::HasStoredWidth(const TField *f) const
{
    for (int j = 0; j < m_fieldNames.size() && j < m_widths.size(); ++j)
        if (sameName(m_fieldNames[j], f->FieldName()))
            return true;
    return false;
}

// The sources are tried in order: a display width of 0 or less gives 0, then the stored layout,
// then the display width for ledger columns, then a kept fit, and last a new measurement. A width
// in m_states ranks above these, but that is the callers' test.
int TQXNDBGrid::DefaultWidth(TField *f) const
{
    if (f->DisplayWidth() <= 0)
        return 0; // the zero-width column of a footer sum
    // The user's own width, as the stored layout has it in pixels.
    for (int j = 0; j < m_fieldNames.size() && j < m_widths.size(); ++j)
        if (sameName(m_fieldNames[j], f->FieldName())) {
            // A stored width of 10 or less marks a hidden column and is no usable size. A stored
            // "120" gives 120 pixels, while a stored "0" with a display width of 20 gives
            // PixelsOfChars(20), which is 125.
            const int stored = int(std::lround(StrToMoney(m_widths[j])));
            return stored > 10 ? stored : PixelsOfChars(f->DisplayWidth());
        }
    if (const TFieldsData *d = DescriptionOf(f); d && d->LedgerMoney)
        return PixelsOfChars(f->DisplayWidth());
    // A kept fit holds only while the caption and the display format it was measured with are the
    // same; a change of either measures the column again.
    const QString k = key(f->FieldName());
    const QString title = FittedTitle(f);
    if (const auto it = m_fitted.constFind(k);
        it != m_fitted.constEnd() && it->title == title && it->format == f->DisplayFormat())
        return it->width;
    const int width = FittedWidth(f);
    // Kept once real rows were measured: not a row still being entered.
    if (m_model && m_model->rowCount() > 0 && f->DataSet()->State() == dsBrowse)
        m_fitted.insert(k, {width, title, f->DisplayFormat()});
    else
        m_fittedWithoutRows = true;
    return width;
}

void TQXNDBGrid::RefitColumnsWithRows()
{
    if (!m_fittedWithoutRows || !m_model || m_model->rowCount() == 0)
        return;
    // Cleared before the lay-out, not after it: DefaultWidth sets the flag again when a width
    // still could not be kept, for example while a row is being entered, and that must survive
    // this call.
    m_fittedWithoutRows = false;
    LayOutColumnWidths(true);
}

// Collects changes into one rectangle and handles them together after the present events. Changes
// at row 3, column 1 and row 7, column 4 become rows 3 to 7 and columns 1 to 4, which may take in
// unchanged cells but measures them once.
void TQXNDBGrid::NoteChangedCells(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if ((m_fitted.isEmpty() && !m_fittedWithoutRows) || !m_model || !topLeft.isValid() ||
        topLeft.row() >= kRowsMeasured)
        return;
    if (!m_widenPending) {
        m_widenPending = true;
        m_changedTop = topLeft.row();
        m_changedBottom = bottomRight.row();
        m_changedLeft = topLeft.column();
        m_changedRight = bottomRight.column();
        QTimer::singleShot(0, this, ui::handled(this, [this] { WidenChangedColumns(); }));
        return;
    }
    m_changedTop = std::min(m_changedTop, topLeft.row());
    m_changedBottom = std::max(m_changedBottom, bottomRight.row());
    m_changedLeft = std::min(m_changedLeft, topLeft.column());
    m_changedRight = std::max(m_changedRight, bottomRight.column());
}

void TQXNDBGrid::WidenChangedColumns()
{
    if (!m_widenPending)
        return;
    // Cleared before the work and before the early returns; otherwise later changes would be added
    // to a rectangle that no timer picks up.
    m_widenPending = false;
    // The rows and columns the model has now (it may have been read again meanwhile).
    if (!m_model || m_model->rowCount() == 0 || m_model->columnCount() == 0)
        return;
    const int bottom = std::min(m_changedBottom, m_model->rowCount() - 1);
    const int right = std::min(m_changedRight, m_model->columnCount() - 1);
    if (m_changedTop > bottom || m_changedLeft > right)
        return;
    WidenFittedColumns(m_model->index(m_changedTop, m_changedLeft), m_model->index(bottom, right));
}

// Fitted columns grow here and do not shrink, so the list does not jump while someone types.
// Columns with a recorded width are passed by, and so are those whose size is not the one the fit
// gave.
void TQXNDBGrid::WidenFittedColumns(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if ((m_fitted.isEmpty() && !m_fittedWithoutRows) || !m_model || !topLeft.isValid() ||
        topLeft.row() >= kRowsMeasured)
        return;
    const bool was = m_applying;
    m_applying = true;
    bool resized = false;
    QHeaderView *h = horizontalHeader();
    const QFontMetrics cells(font());
    for (int c = topLeft.column(); c <= bottomRight.column(); ++c) {
        TField *f = m_model->FieldAt(c);
        if (!f || h->isSectionHidden(c))
            continue;
        const QString k = key(f->FieldName());
        if (const auto st = m_states.constFind(k); st != m_states.constEnd() && st->width >= 0)
            continue;
        const auto fitted = m_fitted.find(k);
        if (fitted == m_fitted.end()) {
            // Fitted before the list had rows (its first row being typed): the column widens
            // to what is typed, as it will fit the row once it is written.
            if (!m_fittedWithoutRows || h->sectionSize(c) == 0 || f->DisplayWidth() <= 0 ||
                HasStoredWidth(f))
                continue;
            const int width = FittedWidth(f, topLeft.row(), bottomRight.row());
            if (width > h->sectionSize(c)) {
                h->resizeSection(c, width);
                resized = true;
            }
            continue;
        }
        // The size differs from the fit, so something else set it, and widening would override
        // that.
        if (h->sectionSize(c) != fitted->width)
            continue;
        // Most changes fit: measure the changed cells before the whole column.
        bool wider = false;
        const int last = std::min(bottomRight.row(), kRowsMeasured - 1);
        // With a fit of 80 pixels a text of 76 still passes and one of 77 leads to the full
        // measurement. The loop stops at the first text that is too wide.
        for (int r = topLeft.row(); r <= last && !wider; ++r)
            wider = cells.horizontalAdvance(f->DataSet()->RowText(r, f, true)) + 4 > fitted->width;
        if (!wider)
            continue;
        // The full measurement limits the content to kFittedChars, so a very long text may give no
        // wider column, and the size then stays. A new width goes into the kept fit too, or the
        // comparison with the section size would shut this column out next time.
        const int width = FittedWidth(f, topLeft.row(), bottomRight.row());
        if (width > fitted->width) {
            fitted->width = width;
            h->resizeSection(c, width);
            resized = true;
        }
    }
    m_applying = was;
    if (resized)
        PlaceFooter();
}

// Measures the rows from firstRow to lastRow; a negative lastRow means up to the last measured
// row. The result has room for the widest content, limited to 30 digits, and for the caption,
// which has no limit. A content of 84 with a margin of 8 under a caption of 100 gives 100.
int TQXNDBGrid::FittedWidth(TField *f, int firstRow, int lastRow) const
{
    const QFontMetrics cells(font());
    const QHeaderView *h = horizontalHeader();
    // A display width counts GBK bytes: a digit, or half a Chinese character.
    const int digit = std::max(cells.horizontalAdvance(QLatin1Char('0')),
                               (cells.horizontalAdvance(QChar(0x6C49)) + 1) / 2);
    int content = 0;
    const int rows = m_model ? std::min(m_model->rowCount(), kRowsMeasured) : 0;
    const int last = lastRow < 0 ? rows - 1 : std::min(lastRow, rows - 1);
    // A date column starts with room for a full date, so that it does not change size when rows
    // with dates arrive.
    if (f->DataType() == ftDate || f->DataType() == ftDateTime)
        content = cells.horizontalAdvance(QStringLiteral("0000-00-00"));
    if (rows > 0) {
        TDataSet *ds = f->DataSet();
        for (int r = firstRow; r <= last; ++r)
            content = std::max(content, cells.horizontalAdvance(ds->RowText(r, f, true)));
        // With a digit of 7 pixels the content stops at 210. Without rows, a display width of 20
        // counts as 12 digits and gives 84, while one of 5 gives 35.
        content = std::min(content, kFittedChars * digit);
    } else {
        content = std::max(content, std::min(f->DisplayWidth(), kTypicalChars) * digit);
    }
    // The cell's text margins and the grid line; the caption's margins as the header has them.
    const int cellMargin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    const int titleMargin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) + 4;
    const int caption = h->fontMetrics().horizontalAdvance(FittedTitle(f)) + titleMargin;
    return std::max(content + cellMargin, caption);
}

QString TQXNDBGrid::FittedTitle(const TField *f) const
{
    // The caption the descriptions give (the grid sets it after the columns are made).
    const TFieldsData *d = DescriptionOf(f);
    return d && !d->DisplayName.isEmpty() ? d->DisplayName : f->DisplayLabel();
}

void TQXNDBGrid::SetColumnWidth(int visualIndex, int width)
{
    // As a user dragging the column border: the layout lists record it.
    horizontalHeader()->resizeSection(LogicalOf(visualIndex), width);
}

bool TQXNDBGrid::ColumnVisible(int visualIndex) const
{
    return !horizontalHeader()->isSectionHidden(LogicalOf(visualIndex));
}

int TQXNDBGrid::VisualIndexOf(const QString &fieldName) const
{
    for (int i = 0; i < ColumnCount(); ++i)
        if (TField *f = ColumnField(i); f && sameName(f->FieldName(), fieldName))
            return i;
    return -1;
}

// Takes the new place from the target field's index in the data set, not from toVisual. Both
// fields are looked up before the move, as places mean something else afterwards. A missing field,
// or the same one twice, changes nothing.
void TQXNDBGrid::MoveColumn(int fromVisual, int toVisual)
{
    TField *moving = ColumnField(fromVisual);
    TField *target = ColumnField(toVisual);
    if (!moving || !target || moving == target)
        return;
    moving->SetIndex(target->Index());
    ColumnMoved();
}

// Saves the hidden flags and not the widths. The user's widths are recorded as they are made, and
// saving all sizes here would turn fitted widths into fixed ones.
void TQXNDBGrid::SaveColumnStates()
{
    if (!m_model)
        return;
    for (int i = 0; i < m_model->columnCount(); ++i)
        if (TField *f = m_model->FieldAt(i))
            m_states[key(f->FieldName())].hidden = horizontalHeader()->isSectionHidden(i);
}

void TQXNDBGrid::RestoreColumnStates()
{
    LayOutColumnWidths(false);
}

// With refitOnly false, as after a reset, the columns get their width and hidden state back. With
// true, recorded widths, hidden columns and columns of width 0 are left alone and the others are
// fitted again.
void TQXNDBGrid::LayOutColumnWidths(bool refitOnly)
{
    if (!m_model)
        return;
    // The earlier value is put back at the end instead of false, so that a call inside another of
    // the grid's own changes leaves the outer guard standing.
    const bool was = m_applying;
    m_applying = true;
    QHeaderView *h = horizontalHeader();
    for (int i = 0; i < m_model->columnCount(); ++i) {
        TField *f = m_model->FieldAt(i);
        const auto it = m_states.constFind(key(f->FieldName()));
        const bool known = it != m_states.constEnd();
        if (known && it->width >= 0) {
            if (!refitOnly)
                h->resizeSection(i, it->width);
        } else if (!refitOnly || (!h->isSectionHidden(i) && h->sectionSize(i) > 0)) {
            h->resizeSection(i, DefaultWidth(f));
        }
        if (!refitOnly)
            h->setSectionHidden(i, known && it->hidden);
    }
    m_applying = was;
    PlaceFooter();
}

// ---- layout lists ------------------------------------------------------------------------------

void TQXNDBGrid::DropLists()
{
    // The lists belong together by index: widths, names and orders as they are now, and the same
    // three as they were loaded, which SaveLayout uses to find what changed. The order lists stay
    // empty without HasFieldOrder.
    m_lists = false;
    for (QStringList *l : {&m_widths, &m_fieldNames, &m_orders, &m_loadedWidths,
                           &m_loadedFieldNames, &m_loadedOrders})
        l->clear();
}

void TQXNDBGrid::EnsureLists()
{
    if (!m_lists)
        DropLists();
    m_lists = true;
}

QString TQXNDBGrid::CheckedLayoutTable() const
{
    const QString name = LayoutTable.trimmed().toUpper();
    // The name goes into the text of the statement, where a parameter cannot stand, so a name
    // outside layoutTables() gives an empty string. The callers then read and write nothing.
    if (!layoutTables().count(name))
        return QString();
    return name;
}

namespace {

// The stored rows of one grid's layout (width, name, order as read), kept while the
// database's stamp stays: a window that opens its grid again, or another window of the same
// kind, reads nothing. Every write to the database (a layout saved or deleted, the
// SYS_DBGRID_UPDATE_TABLE notes) drops them all.
struct TLayoutRow
{
    QString width, name, order;
};

class TLayoutCache
{
public:
    // Null means not cached, while an empty vector is a cached answer that no rows are stored. The
    // pointer is good until the cache is used again, so take the rows at once.
    const std::vector<TLayoutRow> *find(const QString &key)
    {
        Refresh();
        const auto it = m_rows.constFind(key);
        return it == m_rows.constEnd() ? nullptr : &*it;
    }
    void keep(const QString &key, std::vector<TLayoutRow> rows)
    {
        Refresh();
        // A bound on memory; a cleared cache fills itself again as grids open.
        if (m_rows.size() >= 512)
            m_rows.clear();
        m_rows.insert(key, std::move(rows));
    }
    // Rows read within an open transaction may still be rolled back, so during one the cache
    // neither answers nor takes rows.
    static bool usable() { return !db::Database::instance().inTransaction(); }

private:
    void Refresh()
    {
        // A read first, so that a write another connection committed since shows.
        db::Database &db = db::Database::instance();
        (void)db.value(QStringLiteral("PRAGMA data_version"));
        const db::Database::DataStamp now = db.dataStamp();
        if (!(now == m_stamp))
            m_rows.clear();
        m_stamp = now;
    }
    db::Database::DataStamp m_stamp;
    QHash<QString, std::vector<TLayoutRow>> m_rows;
};

TLayoutCache &layoutCache()
{
    // One cache for all grids of the program. It has no lock, so calls have to stay on one thread.
    static TLayoutCache cache;
    return cache;
}

} // namespace

// Reads the user's rows into the lists; false when the table cannot be used or read.
bool TQXNDBGrid::ReadLayoutRows(bool byOrder, int limit)
{
    // The lists count as present from here on, even when the read fails or finds nothing.
    // ColWidthsChanged and ColumnMoved can then add entries for a user who has no stored layout
    // yet.
    EnsureLists();
    for (QStringList *l : {&m_widths, &m_fieldNames, &m_orders, &m_loadedWidths,
                           &m_loadedFieldNames, &m_loadedOrders})
        l->clear();
    const QString table = CheckedLayoutTable();
    if (table.isEmpty())
        return false;
    const auto take = [&](const std::vector<TLayoutRow> &rows) {
        int read = 0;
        // The limit counts rows read, those with an empty name included: with a limit of 3 and an
        // empty name in the second row, two entries come out. A negative limit takes all rows.
        for (auto r = rows.begin(); r != rows.end() && (limit < 0 || read < limit); ++r, ++read) {
            if (r->name.isEmpty())
                continue;
            m_widths << r->width;
            m_loadedWidths << r->width;
            m_fieldNames << r->name;
            m_loadedFieldNames << r->name;
            if (HasFieldOrder) {
                // The order goes through a number and back, so that SaveLayout compares texts
                // written in one form.
                const QString order = textformat::FloatToStr(StrToMoney(r->order));
                m_orders << order;
                m_loadedOrders << order;
            }
        }
    };
    // A control character between the parts keeps them apart: without it "AB" with "C" and "A"
    // with "BC" would give the same key.
    const QChar sep(0x1f);
    // The last part tells the statements apart, as they differ in columns and sorting: 0 or 1
    // without field order, 2 by name, 3 by order. The limit is not in the key, because the full
    // rows are kept and cut when they are taken.
    const QString cacheKey = QStringList{DatabaseName, table, UserID, FormName, objectName(),
                                         QString::number(int(HasFieldOrder) * 2 + int(byOrder))}
                                 .join(sep);
    const bool cached = TLayoutCache::usable();
    if (cached)
        if (const std::vector<TLayoutRow> *rows = layoutCache().find(cacheKey)) {
            take(*rows);
            return true;
        }
    try {
        const SqlName t = SqlName::table(table);
        const QVariantList params{UserID, FormName, objectName()};
        QString sql;
        if (HasFieldOrder)
            sql = byOrder ? FormatSql("SELECT FIELD_WIDTH, FIELD_NAME, FIELD_ORDER FROM %s "
                                      "WHERE USE_ID = :U AND FORM_NAME = :F AND "
                                      "DBGRID_NAME = :G ORDER BY FIELD_ORDER",
                                      {t})
                          : FormatSql("SELECT FIELD_WIDTH, FIELD_NAME, FIELD_ORDER FROM %s "
                                      "WHERE USE_ID = :U AND FORM_NAME = :F AND "
                                      "DBGRID_NAME = :G ORDER BY FIELD_NAME",
                                      {t});
        else
            sql = FormatSql("SELECT FIELD_WIDTH, FIELD_NAME FROM %s WHERE USE_ID = :U AND "
                            "FORM_NAME = :F AND DBGRID_NAME = :G ORDER BY FIELD_NAME",
                            {t});
        std::unique_ptr<TQuery> q = OpenSql(DatabaseName, sql, params);
        std::vector<TLayoutRow> rows;
        for (q->First(); !q->Eof(); q->Next())
            rows.push_back({q->Fields(0)->AsString(), q->Fields(1)->AsString(),
                            HasFieldOrder ? q->Fields(2)->AsString() : QString()});
        // Taken before the rows are handed to the cache, which moves them away.
        take(rows);
        if (cached)
            layoutCache().keep(cacheKey, std::move(rows));
    } catch (const std::exception &) {
        // A table that cannot be read counts as one without a stored layout: the window opens with
        // its designed columns instead of an error.
        return false;
    }
    return true;
}

void TQXNDBGrid::LoadLayout()
{
    // Lists that already hold widths are not read again, since they may carry changes of the user
    // that SaveLayout has not written yet.
    if (FormName.isEmpty() || (m_lists && !m_widths.isEmpty()))
        return;
    ReadLayoutRows(false, -1);
}

// Gives false both when no layout can be read and when none is stored. The entries come from the
// live lists, so they include resizing done since the read.
bool TQXNDBGrid::LoadLayout(std::vector<TGridLayoutEntry> &entries)
{
    entries.clear();
    LoadLayout();
    if (FormName.isEmpty() || !m_lists)
        return false;
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        TGridLayoutEntry e;
        e.FieldName = m_fieldNames[i];
        e.PixelWidth = int(std::lround(StrToMoney(m_widths[i])));
        if (HasFieldOrder && i < m_orders.size())
            e.Order = m_orders[i];
        entries.push_back(e);
    }
    return !entries.empty();
}

// The loaded lists get the placeholder "1", which keeps them as long as the current ones.
// SaveLayout looks up the field name among the loaded names, does not find it, and so does not
// skip the new entry as unchanged.
void TQXNDBGrid::AddEntry(int width, const QString &name, int visual)
{
    m_widths << QString::number(width);
    m_fieldNames << name;
    m_loadedWidths << QStringLiteral("1");
    m_loadedFieldNames << QStringLiteral("1");
    if (HasFieldOrder) {
        m_orders << QString::number(visual);
        m_loadedOrders << QStringLiteral("1");
    }
}

// Writes the sized column into the lists and adds entries for columns that have none. With empty
// lists the first resize therefore records all columns, not just the one dragged. While
// ApplyColumns works, m_colWidthChange is off and nothing is recorded.
void TQXNDBGrid::ColWidthsChanged(const TField *sized)
{
    TDataSet *ds = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!m_lists || !ds || !ds->Active() || !m_colWidthChange)
        return;
    for (int i = 0; i < ColumnCount(); ++i) {
        TField *f = ColumnField(i);
        const int c = ColumnWidth(i);
        const int j = m_fieldNames.indexOf(f->FieldName());
        if (j >= 0) {
            // Only the column the user sized takes its width: another one's entry keeps the
            // width it was given, whatever a fit has made of it since.
            if (f != sized)
                continue;
            const int w = int(std::lround(StrToMoney(m_widths[j])));
            // Small differences are ignored by comparing in characters: from 100 to 105 pixels is
            // 16 against 17 and keeps the old entry, from 100 to 115 is 16 against 18 and is
            // taken. Widths of at most 10 characters are taken in any case, because small values
            // decide over hiding.
            const int diff = Chars(w) - Chars(c);
            if (diff > 1 || diff < -1 || Chars(c) <= 10)
                m_widths[j] = QString::number(c);
        } else {
            AddEntry(c, f->FieldName(), i);
        }
    }
}

void TQXNDBGrid::ColumnMoved()
{
    if (!HasFieldOrder || !m_lists)
        return;
    // One move shifts the columns in between as well, so the order of all columns is written anew
    // from their present places.
    for (int i = 0; i < ColumnCount(); ++i) {
        TField *f = ColumnField(i);
        const int j = m_fieldNames.indexOf(f->FieldName());
        if (j >= 0) {
            // The orders may be fewer than the names, so the list is filled up before it is
            // indexed.
            while (m_orders.size() <= j)
                m_orders << QString();
            m_orders[j] = QString::number(i);
        } else {
            m_widths << QString::number(ColumnWidth(i));
            m_fieldNames << f->FieldName();
            m_orders << QString::number(i);
            m_loadedWidths << QStringLiteral("1");
            m_loadedFieldNames << QStringLiteral("1");
            m_loadedOrders << QStringLiteral("1");
        }
    }
}

void TQXNDBGrid::ApplyPendingColumns()
{
    if (!m_applyPending)
        return;
    TDataSet *ds = DataSource() ? DataSource()->DataSet() : nullptr;
    // While the data set is closed or its controls are off, the request stays noted and the next
    // row signal tries again.
    if (!ds || !ds->Active() || ds->ControlsDisabled())
        return;
    // Cleared before the call, since ApplyColumns may set it again.
    m_applyPending = false;
    ApplyColumns();
}

void TQXNDBGrid::ApplyColumns()
{
    // After a lay-out the next call does no work and merely takes the flag back; the call after
    // that lays out again. ClearLayoutAllUsers clears the flag so that the following call does the
    // work.
    if (m_columnsApplied) {
        m_columnsApplied = false;
        return;
    }
    TDataSet *ds = DataSource() ? DataSource()->DataSet() : nullptr;
    // A window holding its data set (controls disabled around the open) keeps the grid from
    // seeing the new fields: laying out now would find no columns and count as done, and the
    // first list would show no captions, widths or footer. Wait for the controls instead.
    if (ds && ds->Active() && ds->ControlsDisabled()) {
        m_applyPending = true;
        return;
    }
    m_applyPending = false;
    // Columns fitted while the list had no rows take the room of its first rows.
    RefitColumnsWithRows();
    // The stored layout is read where the lay-out reads it, so that a layout stored meanwhile
    // counts as a change.
    const bool readsLayout = m_fieldsData && m_model && ColumnCount() > 1 && !FormName.isEmpty() &&
                             (!m_lists || m_widths.isEmpty());
    // Reads no more rows than there are columns. It comes before the comparison with the last
    // lay-out, because the lists are among the things compared.
    if (readsLayout)
        ReadLayoutRows(HasFieldOrder, ColumnCount());
    if (m_fieldsData && m_model && m_applied && StillApplied(*m_applied)) {
        m_columnsApplied = true;
        m_colWidthChange = true;
        // The footer row keeps its height: only its sums are read again. The table lays out
        // its own geometry after the rows changed, and the footer follows it there.
        m_sumsDirty = true;
        if (viewportMargins().bottom() != FooterHeight())
            updateGeometries();
        m_footer->update();
        return;
    }
    // The snapshot is dropped before the first change to the header, as it no longer describes
    // what is on screen.
    m_applied.reset();
    m_colWidthChange = false;
    m_applying = true;
    // The captions change the data set's layout; its controls hear of it once, at the end.
    if (ds)
        ds->DisableControls();
    // Runs on every way out, the early returns below included, so controls and flags cannot stay
    // switched off. The order counts: controls come back while m_applying still guards the header,
    // then widths are fitted with the final captions, and the snapshot is taken last, over the
    // finished state.
    struct Finish
    {
        TQXNDBGrid *g;
        TDataSet *ds;
        ~Finish()
        {
            if (ds)
                ds->EnableControls();
            g->m_columnsApplied = true;
            g->m_colWidthChange = true;
            g->m_applying = false;
            // Columns fitted before the descriptions gave their captions are fitted again.
            if (g->m_fieldsData && g->m_model)
                g->LayOutColumnWidths(true);
            g->FootersChanged();
            if (g->m_fieldsData && g->m_model)
                g->m_applied = g->AppliedColumnsNow();
        }
    } finish{this, ds};
    if (!m_fieldsData || !m_model)
        return;
    QHeaderView *h = horizontalHeader();
    // The state is written to m_states as well as to the header, so that the next model reset
    // brings it back. The same holds for setWidth: with m_applying set, the header's resize
    // handler does not record the width.
    auto setHidden = [&](TField *f, bool hidden) {
        const int i = VisualIndexOf(f->FieldName());
        if (i >= 0)
            h->setSectionHidden(LogicalOf(i), hidden);
        m_states[key(f->FieldName())].hidden = hidden;
    };
    auto setWidth = [&](TField *f, int width) {
        const int i = VisualIndexOf(f->FieldName());
        if (i >= 0)
            h->resizeSection(LogicalOf(i), width);
        m_states[key(f->FieldName())].width = width;
    };
    // Captions and the width codes -1 (width 0, hidden) and -2 (hidden).
    auto captionsAndCodes = [&](const TFieldsData &d, TField *f) {
        f->SetDisplayLabel(d.DisplayName);
        const int code = WidthCode(d);
        if (code == -1) {
            setWidth(f, 0);
            setHidden(f, true);
        } else if (code == -2) {
            setHidden(f, true);
        }
    };
    auto columnOf = [&](const QString &name) -> TField * {
        const int i = VisualIndexOf(name);
        return i >= 0 ? ColumnField(i) : nullptr;
    };

    for (const TFieldsData &d : *m_fieldsData) {
        // A data set with one field or none has no real columns to lay out. The test stands inside
        // the loop and so is made again for each description.
        if (ColumnCount() <= 1)
            return;
        TField *f = columnOf(d.FieldName);
        if (!f)
            continue;
        captionsAndCodes(d, f);
        // Visible is used only where no width code hides the column; otherwise a description with
        // code -2 and Visible set would show it again.
        if (WidthCode(d) != -1 && WidthCode(d) != -2)
            setHidden(f, !d.Visible);
        TColumnFooter &foot = m_footers[key(f->FieldName())];
        if (d.FooterKind == QLatin1String("@Sum")) {
            foot.kind = TFooterKind::Sum;
            // A column may show the sum of another field, named by FooterField; without a name it
            // sums its own.
            foot.fieldName = d.FooterField.isEmpty() ? f->FieldName() : d.FooterField;
            foot.alignment = Qt::AlignRight;
        } else if (d.FooterKind == QLatin1String("@Count")) {
            foot.kind = TFooterKind::Count;
            foot.fieldName = d.FooterField;
            foot.text = d.FooterFormat;
            foot.alignment = Qt::AlignRight;
        } else if (!d.FooterKind.isEmpty()) {
            // Any other kind is itself the text to show, such as a caption for the totals. It
            // stands right in columns of type "N" and left elsewhere.
            foot.kind = TFooterKind::Static;
            foot.text = d.FooterKind;
            foot.alignment = d.FieldType == QLatin1String("N") ? Qt::AlignRight : Qt::AlignLeft;
        }
    }

    if (!FormName.isEmpty()) {
        if (ColumnCount() <= 1)
            return;
        // A read made above is not repeated even when it found nothing. This one is for a grid
        // that had at most one column at that test and has more now.
        if (!readsLayout && (!m_lists || m_widths.isEmpty()))
            ReadLayoutRows(HasFieldOrder, ColumnCount());
        for (const TFieldsData &d : *m_fieldsData) {
            // A stored layout cannot show a column that the window's description hides.
            if (!d.Visible)
                continue;
            TField *f = columnOf(d.FieldName);
            if (!f)
                continue;
            const int j = m_fieldNames.indexOf(f->FieldName());
            if (j < 0)
                continue;
            const double stored = StrToMoney(m_widths[j]);
            // A stored 120 just shows the column here; the width itself comes from DefaultWidth in
            // the closing fit. A stored 8 hides an ordinary column, while a sum or count column
            // stays a shown section of width 0.
            if (stored > 10) {
                setHidden(f, false);
            } else if (d.FooterKind == QLatin1String("@Sum") ||
                       d.FooterKind == QLatin1String("@Count")) {
                setHidden(f, false);
                setWidth(f, 0);
            } else {
                setHidden(f, true);
                setWidth(f, 0);
            }
        }
    }

    // The codes are applied once more, because the stored widths may just have shown a column
    // again: one with code -2 and a stored 80 is hidden here for good.
    for (const TFieldsData &d : *m_fieldsData)
        if (TField *f = columnOf(d.FieldName))
            captionsAndCodes(d, f);
}

void TQXNDBGrid::SaveLayout()
{
    // After the layout was reset nothing is written, or closing the window would put the deleted
    // rows back. Without lists there is nothing to save.
    if (FormName.isEmpty() || m_layoutReset || !m_lists)
        return;
    const QString table = CheckedLayoutTable();
    if (!table.isEmpty() && m_fieldNames.size() >= 2) {
        // Stays empty when the name is refused; the loop then does not run, but the lists are
        // still dropped at the end.
        std::optional<SqlName> t;
        try {
            t = SqlName::table(table);
        } catch (const std::exception &) {
        }
        for (int s = 0; t && s < m_fieldNames.size(); ++s) {
            const QString name = m_fieldNames[s];
            if (name.isEmpty())
                continue;
            const QString width = m_widths.value(s);
            const QString order = m_orders.value(s);
            if (m_loadedFieldNames.size() >= 2) {
                const int i = m_loadedFieldNames.indexOf(name);
                if (i >= 0) {
                    const int loaded = int(std::lround(StrToMoney(m_loadedWidths.value(i))));
                    const int current = int(std::lround(StrToMoney(width)));
                    // An entry counts as unchanged within one character of its loaded width:
                    // loaded 100 and now 104 give 16 and 17 and are skipped. Widths of at most 10
                    // characters, and changed orders, go on to the comparison with the stored row.
                    const int diff = Chars(loaded) - Chars(current);
                    if (diff >= -1 && diff <= 1 && Chars(current) > 10 &&
                        (!HasFieldOrder || order == m_loadedOrders.value(i)))
                        continue;
                }
            }
            // The values stand in the order of the placeholders: the four key columns come first
            // in the INSERT and last in the UPDATE, so the new values are added behind them or in
            // front of them.
            const QVariantList keyValues{UserID, FormName, objectName(), name};
            const QVariant w = qint64(std::llround(StrToMoney(width)));
            const QVariant o = qint64(std::llround(StrToMoney(order)));
            // A failing statement leaves that row as it was; the next entry is tried.
            try {
                const QVariant row =
                    HasFieldOrder
                        ? GetSqlRowFmt(DatabaseName,
                                       "SELECT FIELD_WIDTH, FIELD_ORDER FROM %s WHERE USE_ID = ? "
                                       "AND FORM_NAME = ? AND DBGRID_NAME = ? AND FIELD_NAME = ?",
                                       {*t}, keyValues)
                        : GetSqlRowFmt(DatabaseName,
                                       "SELECT FIELD_WIDTH, 0 FROM %s WHERE USE_ID = ? AND "
                                       "FORM_NAME = ? AND DBGRID_NAME = ? AND FIELD_NAME = ?",
                                       {*t}, keyValues);
                // The row is looked up first because the lists do not tell whether it exists: an
                // entry may be new, or the row may have been deleted since. No row leads to an
                // INSERT, a differing one to an UPDATE.
                if (!row.isValid()) {
                    if (HasFieldOrder)
                        (void)ExecSqlFmt(DatabaseName,
                                         "INSERT INTO %s (USE_ID, FORM_NAME, DBGRID_NAME, "
                                         "FIELD_NAME, FIELD_WIDTH, FIELD_ORDER) VALUES (?, ?, ?, "
                                         "?, ?, ?)",
                                         {*t}, keyValues + QVariantList{w, o});
                    else
                        (void)ExecSqlFmt(DatabaseName,
                                         "INSERT INTO %s (USE_ID, FORM_NAME, DBGRID_NAME, "
                                         "FIELD_NAME, FIELD_WIDTH) VALUES (?, ?, ?, ?, ?)",
                                         {*t}, keyValues + QVariantList{w});
                    continue;
                }
                const QVariantList cols = row.toList();
                const QString storedWidth = cols.value(0).toString();
                const QString storedOrder = cols.value(1).toString();
                if (storedWidth == width && (!HasFieldOrder || storedOrder == order))
                    continue;
                if (HasFieldOrder)
                    (void)ExecSqlFmt(DatabaseName,
                                     "UPDATE %s SET FIELD_WIDTH = ?, FIELD_ORDER = ? WHERE "
                                     "USE_ID = ? AND FORM_NAME = ? AND DBGRID_NAME = ? AND "
                                     "FIELD_NAME = ?",
                                     {*t}, QVariantList{w, o} + keyValues);
                else
                    (void)ExecSqlFmt(DatabaseName,
                                     "UPDATE %s SET FIELD_WIDTH = ? WHERE USE_ID = ? AND "
                                     "FORM_NAME = ? AND DBGRID_NAME = ? AND FIELD_NAME = ?",
                                     {*t}, QVariantList{w} + keyValues);
            } catch (const std::exception &) {
            }
        }
    }
    // The lists are dropped whether or not rows were written. The next lay-out reads the table
    // again, and a second SaveLayout in a row does nothing.
    DropLists();
}

// False stands for an unknown table name as well as for a failing statement, so callers need a
// single test.
bool TQXNDBGrid::ExecLayoutStatement(SqlFormat format, const QVariantList &params)
{
    try {
        const QString table = CheckedLayoutTable();
        return !table.isEmpty() &&
               ExecSqlFmt(DatabaseName, format, {SqlName::table(table)}, params);
    } catch (const std::exception &) {
        return false;
    }
}

void TQXNDBGrid::DeleteFieldLayout(const QString &fieldName)
{
    if (FormName.isEmpty())
        return;
    if (!ExecLayoutStatement("DELETE FROM %s WHERE USE_ID = ? AND FORM_NAME = ? AND "
                             "DBGRID_NAME = ? AND FIELD_NAME = ?",
                             {UserID, FormName, objectName(), fieldName}))
        ShowPrompt(u8("隐藏字段删除过程发生错误"));
}

// Deletes this user's rows for this grid after a question. The columns on screen stay as they are
// until the window is opened again, and m_layoutReset keeps SaveLayout from storing them
// meanwhile.
void TQXNDBGrid::RestoreDefaultLayout()
{
    if (FormName.isEmpty())
        return;
    if (!AskYesNo(u8("是否恢复默认显示设置")))
        return;
    if (ExecLayoutStatement("DELETE FROM %s WHERE USE_ID = ? AND FORM_NAME = ? AND "
                            "DBGRID_NAME = ?",
                            {UserID, FormName, objectName()})) {
        ShowPrompt(u8("请关闭窗口后再重新打开"));
        m_layoutReset = true;
    } else {
        ShowPrompt(u8("恢复默认显示设置过程发生错误"));
    }
}

// Deletes the rows of all users for this grid, without a question: the condition leaves out
// USE_ID. The lists are dropped even when the deletion fails.
void TQXNDBGrid::ClearLayoutAllUsers()
{
    if (FormName.isEmpty())
        return;
    if (ExecLayoutStatement("DELETE FROM %s WHERE FORM_NAME = ? AND DBGRID_NAME = ?",
                            {FormName, objectName()})) {
        m_layoutReset = true;
        m_columnsApplied = false;
    } else {
        ShowPrompt(u8("恢复默认显示设置过程发生错误"));
    }
    DropLists();
}

// ---- footers -----------------------------------------------------------------------------------

bool TQXNDBGrid::FooterSumsActive() const
{
    for (const TColumnFooter &f : m_footers)
        if (f.kind == TFooterKind::Sum || f.kind == TFooterKind::Count)
            return true;
    return false;
}

void TQXNDBGrid::RecalcFooterSums()
{
    m_values.clear();
    m_sumsDirty = false;
    TDataSet *ds = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!ds || !ds->Active()) {
        m_footer->update();
        return;
    }
    // The two lists run side by side: items holds what to add up, owners the column that shows it.
    // Values are kept by the showing column and not by the summed field, so two columns can use
    // the same field.
    std::vector<TFooterSums::Item> items;
    QStringList owners;
    for (int i = 0; i < ColumnCount(); ++i) {
        TField *col = ColumnField(i);
        const auto it = m_footers.constFind(key(col->FieldName()));
        if (it == m_footers.constEnd())
            continue;
        if (it->kind == TFooterKind::Sum) {
            // A sum over a field the data set lacks is left out and later shows as 0. A count
            // needs no field, so it is passed on even with a null one.
            if (TField *f = ds->FindField(it->fieldName)) {
                items.push_back({f, TFooterKind::Sum, 0});
                owners << key(col->FieldName());
            }
        } else if (it->kind == TFooterKind::Count) {
            items.push_back({ds->FindField(it->fieldName), TFooterKind::Count, 0});
            owners << key(col->FieldName());
        }
    }
    m_sums.Update(ds, items);
    for (size_t k = 0; k < items.size(); ++k)
        m_values.insert(owners[int(k)], items[k].value);
    m_footer->update();
}

QString TQXNDBGrid::RawFooterText(int logical) const
{
    TField *col = m_model ? m_model->FieldAt(logical) : nullptr;
    if (!col)
        return QString();
    const auto it = m_footers.constFind(key(col->FieldName()));
    if (it == m_footers.constEnd() || it->kind == TFooterKind::None)
        return QString();
    if (it->kind == TFooterKind::Static)
        return it->text;
    // Sums are worked out when first asked for after a change, so many changes in a row cost one
    // pass. The cast lets this const method fill that cache.
    if (m_sumsDirty)
        const_cast<TQXNDBGrid *>(this)->RecalcFooterSums();
    const double v = m_values.value(key(col->FieldName()), 0);
    QString text;
    if (it->kind == TFooterKind::Sum) {
        TDataSet *ds = col->DataSet();
        TField *f = ds ? ds->FindField(it->fieldName) : nullptr;
        text = textformat::FormatFloat(f ? f->DisplayFormat() : QString(), v);
    } else {
        text = textformat::FormatFloat(it->text, v);
    }
    // Rounded by the description's decimals and rule; a fixed text is shown as it is.
    const TFieldsData *d = DescriptionOf(col);
    // The formatted text is read back as a number, rounded to the description's decimals and
    // written again. Only fields of type "N" with decimals given are treated this way.
    if (d && !d->Decimals.isEmpty() && d->FieldType == QLatin1String("N") && !text.isEmpty()) {
        const int n = int(std::lround(StrToMoney(d->Decimals)));
        text = textformat::FloatToStr(StrToMoney(RoundToText(n, d->RoundRule, StrToMoney(text))));
    }
    return text;
}

QString TQXNDBGrid::FooterText(int visualIndex) const
{
    const int logical = LogicalOf(visualIndex);
    QString text = RawFooterText(logical);
    const TFieldsData *d = DescriptionOf(m_model ? m_model->FieldAt(logical) : nullptr);
    if (d && d->LedgerMoney) {
        // The currency sign is a single character, so the text goes on from position 1. The rest
        // is brought to two decimals, because the ledger cells need cents; an empty footer stays
        // empty and is not shown as 0.00.
        if (text.startsWith(u8("￥")))
            text = text.mid(1);
        return text.isEmpty() ? text : textformat::FormatFloat("0.00", StrToMoney(text));
    }
    // A description that names a FooterField shows no text in its own footer cell, although
    // RawFooterText still gives the value.
    if (d && !d->FooterField.isEmpty())
        return QString();
    return text;
}

// Zero says that there is no footer row, and the other methods go by that. Otherwise it is a row's
// height and 2 pixels: rows of 20 give a footer of 22.
int TQXNDBGrid::FooterHeight() const
{
    bool any = false;
    for (const TColumnFooter &f : m_footers)
        any = any || f.kind != TFooterKind::None;
    return any ? verticalHeader()->defaultSectionSize() + 2 : 0;
}

void TQXNDBGrid::FootersChanged()
{
    m_sumsDirty = true;
    updateGeometries();
    m_footer->update();
}

// The footer lies right below the viewport, in the margin that updateGeometries has reserved. Call
// it after a change of the viewport's geometry, or it stays at the old place.
void TQXNDBGrid::PlaceFooter()
{
    const int h = FooterHeight();
    if (h == 0) {
        m_footer->hide();
        return;
    }
    const QRect v = viewport()->geometry();
    m_footer->setGeometry(v.x(), v.y() + v.height(), v.width(), h);
    m_footer->show();
}

void TQXNDBGrid::DrawFooter(QPainter *p)
{
    const QPalette &pal = palette();
    const QRect all = m_footer->rect();
    const QColor fill = ui::toQColor(m_footerColor);
    p->fillRect(all, fill.isValid() ? fill : pal.color(QPalette::Button));
    const QColor own = ui::toQColor(m_footerFontColor);
    const QColor text = own.isValid() ? own : pal.color(QPalette::ButtonText);
    p->setPen(pal.color(QPalette::Mid));
    p->drawLine(all.topLeft(), all.topRight());
    QHeaderView *h = horizontalHeader();
    for (int v = 0; v < ColumnCount(); ++v) {
        const int logical = LogicalOf(v);
        if (h->isSectionHidden(logical) || h->sectionSize(logical) <= 0)
            continue;
        // The section's position already takes horizontal scrolling into account, so the sums stay
        // under their columns. The row begins at 1 to leave the line along the top edge.
        const QRect r(h->sectionViewportPosition(logical), 1, h->sectionSize(logical),
                      all.height() - 1);
        TField *field = m_model->FieldAt(logical);
        const auto it = m_footers.constFind(key(field->FieldName()));
        p->setPen(pal.color(QPalette::Mid));
        p->drawLine(r.right(), r.top(), r.right(), r.bottom());
        if (it == m_footers.constEnd() || it->kind == TFooterKind::None)
            continue;
        const TFieldsData *d = DescriptionOf(field);
        const QRect cell = r.adjusted(0, 0, -1, 0);
        if (d && d->LedgerMoney) {
            const QString footer = FooterText(v);
            bool negative = false;
            const QString digits = ledger::digitText(StrToMoney(footer), negative);
            ledger::draw(p, cell, digits, negative, !footer.isEmpty(), d->DigitCount, text);
        } else {
            p->setPen(text);
            p->drawText(cell.adjusted(2, 0, -2, 0), int(it->alignment | Qt::AlignVCenter),
                        FooterText(v));
        }
        // Called after the grid's own drawing, so the window can paint over it. Columns without a
        // footer do not get here.
        if (OnDrawFooterCell)
            OnDrawFooterCell(this, field, p, cell);
    }
}

void TQXNDBGrid::DrawEmptyRows(QPainter *p)
{
    TDataSet *ds = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!ds || !ds->Active() || !m_model)
        return;
    const int rows = m_model->rowCount();
    if (!m_showEmptyRows && rows > 0)
        return;
    const int rh = verticalHeader()->defaultSectionSize();
    // The empty rows begin below the last real one. With rows of 20 in a viewport of 100, three
    // records end at 60 and two empty rows follow, at 60 and 80.
    int y = rows > 0 ? rowViewportPosition(rows - 1) + rowHeight(rows - 1) : 0;
    const int bottom = viewport()->height();
    if (y >= bottom)
        return;
    // Without ShowEmptyRows an empty data set still shows one empty row.
    const int last = m_showEmptyRows ? bottom : std::min(bottom, y + rh);
    QHeaderView *h = horizontalHeader();
    const QColor grid = palette().color(QPalette::Mid);
    const QColor base = viewport()->palette().color(QPalette::Base);
    for (; y < last; y += rh) {
        for (int v = 0; v < ColumnCount(); ++v) {
            const int logical = LogicalOf(v);
            if (h->isSectionHidden(logical))
                continue;
            const QRect r(h->sectionViewportPosition(logical), y, h->sectionSize(logical), rh);
            p->fillRect(r, base);
            const TFieldsData *d = DescriptionOf(m_model->FieldAt(logical));
            // An empty digit text still draws the ledger column, so that its ruling goes on
            // through the empty rows.
            if (d && d->LedgerMoney)
                ledger::draw(p, r.adjusted(0, 0, -1, -1), QString(), false, false, d->DigitCount,
                             palette().color(QPalette::Text));
            if (showGrid()) {
                p->setPen(grid);
                p->drawLine(r.right(), r.top(), r.right(), r.bottom());
                p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
            }
        }
    }
}

// ---- events --------------------------------------------------------------------------------------

void TQXNDBGrid::focusInEvent(QFocusEvent *event)
{
    if (FocusColorChange) {
        // The colour is saved before the focus colour replaces it, and focusOutEvent paints it
        // again. SetLookColor changes the saved colour while the grid has the focus, so a new look
        // is not lost.
        m_colorBeforeFocus = m_color;
        PaintColor(ColorOnFocus);
    }
    QTableView::focusInEvent(event);
}

void TQXNDBGrid::focusOutEvent(QFocusEvent *event)
{
    if (FocusColorChange)
        PaintColor(m_colorBeforeFocus);
    QTableView::focusOutEvent(event);
}

void TQXNDBGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    PlaceFooter();
}

void TQXNDBGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // Opened after the table has finished painting, because a widget takes one active painter at a
    // time. The empty rows cover no records, so drawing them last does no harm.
    QPainter p(viewport());
    DrawEmptyRows(&p);
}

void TQXNDBGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The footer follows sideways scrolling alone; moving through the rows leaves it as it is.
    if (dx)
        m_footer->update();
}

void TQXNDBGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // Fitted widths were measured at the old font: the columns without a width of their own
    // are fitted again.
    if (event->type() == QEvent::FontChange && !m_fitted.isEmpty()) {
        // The kept fits go first, since DefaultWidth would otherwise return the widths measured
        // with the old font.
        m_fitted.clear();
        LayOutColumnWidths(true);
    }
}

void TQXNDBGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // The table sets the margins of its headers; the footer row takes the bottom one.
    const QMargins m = viewportMargins();
    // Changing the margins resizes the viewport, which can lead back into this method. The
    // comparison ends that circle once the margin has the footer's height.
    if (m.bottom() != FooterHeight())
        setViewportMargins(m.left(), m.top(), m.right(), FooterHeight());
    PlaceFooter();
}
