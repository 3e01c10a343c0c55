#pragma once
#include "Fun/QXFun.h"
#include "Fun/QXFunRecords.h"
#include "Fun/QXQueryLinks.h"
#include "component/grid/FooterSums.h"
#include "component/grid/QXDBGridUnit.h"
#include "platform/ui/Colors.h"

#include <QFont>
#include <QHash>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <memory>
#include <optional>
#include <set>

class QPainter;
class TDataSet;
class TDataSetModel;
class TDataSource;
class TField;
class TQXNDBGrid;


// The draw state of a data cell: the row (0-based, in the data set's order and filter) and
// whether the cell is selected or holds the focus.
struct TGridDrawState
{
    int Row = -1;
    bool Selected = false;
    bool Focused = false;
};

// Runs after a footer cell is drawn: the window may paint its own footer value.
using TDrawFooterCellEvent =
    std::function<void(TQXNDBGrid *sender, TField *field, QPainter *painter, const QRect &rect)>;

// The data grid of the list, pick, query and bill windows: columns captioned and hidden by
// the window's field descriptions, a footer row of sums, counts and fixed texts, ledger
// money cells, ruled empty rows, a per-cell colour hook, and per-user column layouts kept in
// the window's layout table (width and position per user, window, grid and field).
//
// DBGRID_NAME is the grid's objectName().
class TQXNDBGrid : public QTableView, public TQXGridReceiver
{
    Q_OBJECT
public:
    // Raised before each data cell is drawn; the handler may change brush, font and colour
    // (TCellAttr, as the older grid has it).
    using TApplyCellAttrEvent = std::function<void(TQXNDBGrid *sender, TField *field,
                                                   TCellAttr &canvas, const TGridDrawState &state)>;

    explicit TQXNDBGrid(QWidget *parent = nullptr);
    ~TQXNDBGrid() override;

    TDataSource *DataSource() const;
    void SetDataSource(TDataSource *source);
    TDataSetModel *DataModel() const { return m_model.get(); }

    // ---- published members ---------------------------------------------------------------
    ui::TColor Color() const { return m_color; }
    // The window's own colour for the grid: kept over the program's look from then on.
    void SetColor(ui::TColor color);
    // The program's look: the colour of a grid whose window has given it none.
    void SetLookColor(ui::TColor color);
    bool HasOwnColor() const { return m_ownColor; }
    // The title row's colour and the footer row's colour (clBtnFace: the window's own).
    ui::TColor FixedColor() const { return m_fixedColor; }
    void SetFixedColor(ui::TColor color);
    ui::TColor FooterColor() const { return m_footerColor; }
    void SetFooterColor(ui::TColor color);
    // The footer row's text colour (clDefault: the palette's button text), ledger digits too.
    ui::TColor FooterFontColor() const { return m_footerFontColor; }
    void SetFooterFontColor(ui::TColor color);
    ui::TColor ColorOnFocus = ui::clAqua;
    bool FocusColorChange = false;
    bool ColWidthChange() const { return m_colWidthChange; }
    TApplyCellAttrEvent OnApplyCellAttr;
    TDrawFooterCellEvent OnDrawFooterCell;
    // The data source whose row the row colours also follow (a bill's lines by their header's
    // status and kind): every change of its row repaints the rows at once.
    void SetColourSource(TDataSource *source);

    // ---- fields the window sets in its creation handler ------------------------------------
    void SetFieldsData(TFieldsDataArray &descriptions);
    QString FormName;
    QString UserID;
    QString DatabaseName = QStringLiteral("ZIVavuRiroRizi");
    QString LayoutTable;
    bool HasFieldOrder = false;
    bool ShowEmptyRows() const { return m_showEmptyRows; }
    void SetShowEmptyRows(bool on);

    // ---- layout -----------------------------------------------------------------------------
    // Reads the user's stored rows into the cached lists (once per window life).
    void LoadLayout();
    // Captions, width codes, footers and the stored layout applied to the columns. While the
    // data set's controls are disabled the grid has not seen the data set's fields yet: the
    // columns are then applied as soon as the controls come back.
    void ApplyColumns() override;
    // Writes the changed widths and positions; run once, when the window goes.
    void SaveLayout();
    void DeleteFieldLayout(const QString &fieldName) override;
    // Asks "是否恢复默认显示设置" and deletes the user's rows of this grid.
    void RestoreDefaultLayout();
    // Deletes every user's rows of this grid (after the entity's field layout changed).
    void ClearLayoutAllUsers();
    bool ColumnsApplied() const { return m_columnsApplied; }
    bool LayoutReset() const { return m_layoutReset; }
    // The cached lists (tests and the query read them).
    const QStringList &Widths() const { return m_widths; }
    const QStringList &FieldNames() const { return m_fieldNames; }
    const QStringList &Orders() const { return m_orders; }
    bool HasLists() const { return m_lists; }

    // ---- the query's side -------------------------------------------------------------------
    QWidget *GridWidget() override { return this; }
    bool LoadLayout(std::vector<TGridLayoutEntry> &entries) override;
    void SetColWidthChange(bool on) override { m_colWidthChange = on; }
    void MarkNotLaidOut() override
    {
        m_columnsApplied = false;
        m_applyPending = false;
    }
    // An ApplyColumns waits for the data set's controls to come back.
    bool ColumnsPending() const { return m_applyPending; }
    bool FooterSumsActive() const override;
    void RecalcFooterSums() override;

    // ---- columns ------------------------------------------------------------------------------
    // Columns are the data set's visible fields; their index here is the position shown.
    int ColumnCount() const;
    TField *ColumnField(int visualIndex) const;
    int ColumnWidth(int visualIndex) const;
    void SetColumnWidth(int visualIndex, int width);
    bool ColumnVisible(int visualIndex) const;
    // Moves a shown column as a user dragging its title does.
    void MoveColumn(int fromVisual, int toVisual);
    int VisualIndexOf(const QString &fieldName) const;

    // The footer text of a column as drawn (after the description's rounding); for a ledger
    // column the amount its boxes show.
    QString FooterText(int visualIndex) const;
    int FooterHeight() const;

    // The character count of a width in pixels as the layout compares widths (6.25 pixels).
    static int Chars(int pixels);
    // The pixel width of a display width in characters.
    static int PixelsOfChars(int chars);

    // The description of a column's field (null when it has none).
    const TFieldsData *DescriptionOf(const TField *field) const;
    // Runs OnApplyCellAttr when assigned.
    void ApplyCellAttr(TField *field, TCellAttr &canvas, const TGridDrawState &state);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void changeEvent(QEvent *event) override;

private:
    class TFooter;
    class TDelegate;
    class TColourLink;
    friend class TFooter;
    friend class TDelegate;

    struct TColumnFooter
    {
        TFooterKind kind = TFooterKind::None;
        QString fieldName; // the summed field (empty: the column's own)
        QString text;      // static text, or the count's display format
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    // What a column keeps while the model is rebuilt (a reopen, a layout change).
    struct TColumnState
    {
        int width = -1;
        bool hidden = false;
        int visual = -1;
    };

    // What the last ApplyColumns laid out from and left in the header and the captions.
    struct TAppliedColumns;
    std::unique_ptr<TAppliedColumns> AppliedColumnsNow() const;
    // Whether `applied` is what AppliedColumnsNow would give, read in place (every step of a
    // bill window asks).
    bool StillApplied(const TAppliedColumns &applied) const;
    // Records the widths for the layout after the user sized `sized`: its own width, and an
    // entry for every column that has none yet (so that it stays shown, where it is).
    void ColWidthsChanged(const TField *sized);
    void PaintColor(ui::TColor color);
    std::unique_ptr<TColourLink> m_colourLink;
    void ApplyPendingColumns();
    void ColumnMoved();
    void AddEntry(int width, const QString &name, int visual);
    void DropLists();
    void EnsureLists();
    bool ReadLayoutRows(bool byOrder, int limit);
    QString CheckedLayoutTable() const;
    // Runs a statement on the layout table (its name is the format's one %s); false when the
    // table is not a layout table or the engine refuses.
    bool ExecLayoutStatement(SqlFormat format, const QVariantList &params);
    void SaveColumnStates();
    void RestoreColumnStates();
    // The width of a column the user gave none: the user's stored width (a layout row, as
    // characters in the field's display width), a ledger column's own, else FittedWidth.
    int DefaultWidth(TField *field) const;
    // The user's stored layout gives the field its width.
    bool HasStoredWidth(const TField *field) const;
    // The caption a column is fitted to: its description's, else the field's label.
    QString FittedTitle(const TField *field) const;
    // Room for the caption and the field's typical content at the grid's font: the texts of
    // the first rows (of at most kFittedChars characters' room), a date's whole form, and for
    // a list without rows the display width (of at most kTypicalChars characters).
    // `firstRow`..`lastRow` measure those rows only (clipped to the first rows).
    int FittedWidth(TField *field, int firstRow = 0, int lastRow = -1) const;
    // A fitted column widens when the texts of its first rows grow after the fit (a row
    // written before its looked-up name was read); a width the user or a layout gave stays.
    void WidenFittedColumns(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    // The changed cells are gathered and measured once when the event loop comes round (as
    // the view lays out its items), not at every change: a bill step tells every row.
    void NoteChangedCells(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void WidenChangedColumns();
    // Columns fitted while the list had no rows are fitted again once it has some.
    void RefitColumnsWithRows();
    // Every column's kept or default width and hidden state; with `refitOnly` only the shown
    // columns without a kept width take their default width again.
    void LayOutColumnWidths(bool refitOnly);
    void PlaceFooter();
    void FootersChanged();
    QString RawFooterText(int logical) const;
    void DrawFooter(QPainter *p);
    void DrawEmptyRows(QPainter *p);
    int LogicalOf(int visualIndex) const;
    int WidthCode(const TFieldsData &d) const;
    bool UserResize() const { return !m_applying; }

    std::unique_ptr<TDataSetModel> m_model;
    TFieldsDataArray *m_fieldsData = nullptr;
    TFooter *m_footer = nullptr;
    TDelegate *m_delegate = nullptr;
    ui::TColor m_color = ui::clWindow;
    ui::TColor m_fixedColor = ui::clBtnFace;
    ui::TColor m_footerColor = ui::clBtnFace;
    ui::TColor m_footerFontColor = ui::clDefault;
    ui::TColor m_colorBeforeFocus = ui::clWindow;
    bool m_showEmptyRows = false;
    bool m_colWidthChange = true;
    bool m_columnsApplied = false;
    bool m_applyPending = false; // ApplyColumns asked while the data set's controls were off
    bool m_ownColor = false;     // the window set Color; the look leaves it alone
    bool m_layoutReset = false;
    bool m_applying = false;
    bool m_resetting = false; // between the model's reset signals

    // The six lists of the layout: current widths, names and positions, and their copies as
    // read ("1" for entries added since).
    bool m_lists = true;
    QStringList m_widths, m_fieldNames, m_orders;
    QStringList m_loadedWidths, m_loadedFieldNames, m_loadedOrders;

    QHash<QString, int> m_designCodes;       // -1 / -2 width codes as given, by field name
    QHash<QString, TColumnFooter> m_footers; // by field name, upper case
    QHash<QString, TColumnState> m_states;   // by field name, upper case
    mutable bool m_fittedWithoutRows = false;
    bool m_widenPending = false; // changed cells wait to be measured
    int m_changedTop = 0, m_changedBottom = 0, m_changedLeft = 0, m_changedRight = 0;
    // FittedWidth of a list with rows, by field name, with the caption and display format it
    // was measured under: a fit taken before the descriptions gave the caption (the field name
    // as title) or the format is measured again once they have.
    struct TFit
    {
        int width = 0;
        QString title, format;
    };
    mutable QHash<QString, TFit> m_fitted;
    std::unique_ptr<TAppliedColumns> m_applied; // null: lay out in full next time
    mutable bool m_sumsDirty = true;
    TFooterSums m_sums; // follows the data set's posted rows between passes
    mutable QHash<QString, double> m_values; // footer values by field name, upper case
};
