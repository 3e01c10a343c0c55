#pragma once
#include "Fun/QXFunRecords.h"
#include "Fun/QXQueryLinks.h"
#include "component/controls/QXControlSupport.h"

#include <QStyle>
#include <QTableView>
#include <functional>
#include <memory>
#include <vector>

class TDataSetModel;
class TDataSource;
class TField;
class TQXDBGrid;

// What the window may set for one data cell before it is drawn (the canvas of the class
// library's grids): the brush, the font and its colour.
struct TCellAttr
{
    QColor Brush;
    QFont Font;
    QColor FontColor;
};
using TApplyCellAttrEvent =
    std::function<void(TQXDBGrid *sender, TField *field, TCellAttr &canvas, QStyle::State state)>;

// The older data grid: a focus colour like the edits, cell colours set by the window before a
// cell is drawn, column captions, widths and visibility from the field descriptions, memo and
// picture cells drawn by the grid and shown in the memo window when clicked. A cell whose text
// is exactly "1900-01-01", the stored empty date, is drawn empty. A query lays it out after
// opening through its DBGride link.
class TQXDBGrid : public QTableView, public qxcontrols::TFocusColors, public TQXGridReceiver
{
    Q_OBJECT
public:
    explicit TQXDBGrid(QWidget *parent = nullptr);
    ~TQXDBGrid() override;

    TDataSource *DataSource() const;
    void SetDataSource(TDataSource *source);
    TDataSetModel *Model() const { return m_model.get(); }
    // The field of a column (nullptr when none).
    TField *ColumnField(int column) const;

    bool MemoEditable() const { return m_memoEditable; }
    void SetMemoEditable(bool on) { m_memoEditable = on; }

    // The window's field descriptions; the grid keeps a reference to the window's array.
    const TFieldsDataArray &FieldsData() const;
    void SetFieldsData(const TFieldsDataArray &descriptions);
    // The descriptions were applied since the bound data set last opened or closed.
    bool DescriptionsApplied = false;
    // Captions, widths and visibility of the columns from the descriptions, once per open
    // and only on a grid of at least two columns.
    void ApplyFieldsData();

    // What the query asks of its grid: this grid keeps no per-user layouts and no footers.
    QWidget *GridWidget() override { return this; }
    bool LoadLayout(std::vector<TGridLayoutEntry> &) override { return false; }
    void DeleteFieldLayout(const QString &) override {}
    void SetColWidthChange(bool) override {}
    void ApplyColumns() override { ApplyFieldsData(); }
    void MarkNotLaidOut() override { DescriptionsApplied = false; }
    bool FooterSumsActive() const override { return false; }
    void RecalcFooterSums() override {}

    TApplyCellAttrEvent OnApplyCellAttr;
    // Kept for the form definitions; the grid never raises or reads them.
    std::function<void(QObject *)> PopWindowClick;
    std::function<void(QStringList &)> IntoDown;
    bool EditState = false;

    // The text a data cell shows for `field` on view row `row`.
    QString CellText(int row, TField *field) const;
    // The description that draws the field as ledger money cells, or nullptr.
    const TFieldsData *LedgerDescription(const TField *field) const;
    // Raises OnApplyCellAttr for a cell.
    void ApplyCellAttr(TField *field, TCellAttr &attr, QStyle::State state);
    // A click on the cell of `column` on the current row.
    void CellClick(int column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    class TLink;
    class TDelegate;
    void DataSetActiveChanged();
    std::unique_ptr<TLink> m_link;
    std::unique_ptr<TDataSetModel> m_model;
    const TFieldsDataArray *m_fieldsData = nullptr;
    bool m_memoEditable = true;
    bool m_memoCreated = false;
    bool m_applying = false;
};

// The memo cell text: `text` cut from its end until it is narrower than the room left
// beside "..." (at least 2 pixels), then "..." after it.
QString MemoCellText(const QString &text, const QFontMetrics &fm, int cellWidth);
