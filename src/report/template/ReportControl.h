#pragma once
#include "platform/base/Exceptions.h"
#include "report/template/ReportModel.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>

#include <QPlainTextEdit>

// A template file that cannot be created, written or opened.
DUZAZOR_EXCEPTION_CLASS(EFCreateError, Exception);
DUZAZOR_EXCEPTION_CLASS(EFOpenError, Exception);

// The template grid control: holds one template page, lays it out and paints it at a zoom, on
// the screen look or the print look, loads and saves it as a stream, and edits it: selection,
// border drags, the in-place editor and the commands on the selected cells. Every change made
// by a command, a drag or typing emits Changed().
class TReportControl : public QWidget
{
    Q_OBJECT
public:
    explicit TReportControl(QWidget *parent = nullptr);

    TReportTemplate &Template() { return m_template; }
    const TReportTemplate &Template() const { return m_template; }

    // Writes the template at `position` (magic 0xAA57, zoom 100).
    void SaveToStream(QByteArray &stream, qint64 position = 0) const;
    // Replaces the template by the one at `position`; "格式不正确" and nothing changes when
    // the stream is not a sound template.
    bool LoadFromStream(const QByteArray &stream, qint64 position = 0);
    // File errors go to the caller (EFCreateError, EFOpenError).
    void SaveToFile(const QString &fileName) const;
    bool LoadFromFile(const QString &fileName);

    // The page size from the printer, unless one is remembered.
    void UpdatePageSize();
    void SetPageSize(int width, int height);
    void ForgetPageSize() { m_pageSizeKnown = false; }
    bool PageSizeKnown() const { return m_pageSizeKnown; }

    // Millimetres, each held to 0 .. kMaxMarginMm.
    void SetMargins(int left, int top, int right, int bottom);
    std::array<int32_t, 4> GetMargins() const { return m_template.Margins(); }

    // The smallest zoom: below it the page shrinks to nothing and points cannot be mapped back.
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxMarginMm = 100;

    int Zoom() const { return m_zoom; }
    // At least kMinZoom.
    void SetZoom(int percent);
    bool PrintLook() const { return m_printLook; }
    void SetPrintLook(bool printLook);

    void UpdateLines();
    void ClearTable();

    // --- editing commands; each acts on the selection and does nothing when its condition
    // is not met (NewTable says why).
    // One line of `columns` equal cells across the page between the margins, then rows - 1
    // copies of it, also past the page's margins (a cell is at least 10 wide). Refused while
    // lines exist, for no rows or columns, more lines or cells in a line than a template holds,
    // and more than kMaxNewTableCells cells.
    static constexpr qint64 kMaxNewTableCells = 1000000;
    bool NewTable(int columns, int rows);
    void AddLine();
    void InsertLine();
    void DeleteLines();
    void AddCell();
    void InsertCell();
    void DeleteCells();
    void CombineCells();
    void SplitCell();
    void VSplitCell(int count);
    void SetCellLines(bool leftShown, bool topShown, bool rightShown, bool bottomShown,
                      int leftWidth, int topWidth, int rightWidth, int bottomWidth);
    void SetCellDiagonal(int mask);
    void SetCellFont(const TLogFont &font);
    void SetCellTextColor(uint32_t color);
    void SetCellColors(uint32_t textColor, uint32_t fillColor);
    void SetCellAlign(int horizontal, int vertical);
    void SetCellText(const QString &text);
    void SetCellDisplayFormat(const QString &format);
    // JPEG through the platform's decoder, BMP through its checked reader, icons and the rest
    // through Qt; false, and the cell as it was, when the file is no picture.
    bool LoadCellBitmap(TReportCell *cell, const QString &fileName);
    void ClearCellBitmap(TReportCell *cell);

    // --- selection
    const QList<TReportCell *> &Selection() const { return m_selection; }
    bool IsCellSelected(const TReportCell *cell) const;
    void SelectCell(TReportCell *cell, bool add = false);
    void ClearSelection();
    TReportCell *LastSelectedCell() const { return m_lastSelected; }
    // The cell under a point of the page (template pixels); a slave gives its owner.
    TReportCell *CellAt(QPoint pagePoint) const;

    // The in-place editor over `cell` (double click); typing writes into the cell at once.
    void BeginCellEdit(TReportCell *cell);
    // Closes a visible in-place editor.
    void EndCellEdit();
    QPlainTextEdit *CellEditor() const { return m_editor; }
    TReportCell *EditCell() const { return m_editCell; }

    // --- column widths from a preview page
    static constexpr int kWidthTableSize = 40;
    using TColumnWidthTable = std::array<std::array<int32_t, kWidthTableSize>, kWidthTableSize>;
    // Records the cell widths of the page shown, by template line: the page's lines down to
    // `detailLine` stand for the template lines of the same index, its footer lines (from the
    // page's footer start) for the lines after the detail line. Row 39, column 0 keeps the last
    // recorded row.
    void CaptureColumnWidths(int detailLine);
    const TColumnWidthTable &ColumnWidths() const { return m_widths; }
    // Gives the template's lines the recorded widths: every line when the recorded rows reach
    // its last line, otherwise the lines above its first grand-total line.
    void ApplyColumnWidths(TReportTemplate &target) const;
    // The same on a template file, read and written back (file errors go to the caller).
    void ApplyColumnWidths(const QString &fileName) const;

signals:
    void Changed();
    void SelectionChanged();
    // A right-edge drag has ended and moved a border.
    void RightEdgeDragged();

public:
    // The page size of the current printer in screen pixels, with the paper and orientation of
    // its device mode (without a printer 758 x 1037, turned for a landscape paper).
    static QSize PrinterPageSize();

    bool KeslonEdit = false;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    enum class DragKind { None, Select, Bottom, Right };

    void resizeToPage();
    void edited();
    QPoint toPage(QPoint widgetPoint) const;
    // A line copied below or above: cell count and look, no texts.
    void copyLine(TReportLine *source, int at, bool slaveBeforeSource);
    void placeEditor();
    void selectRect(QRect pageRect, bool keep);
    QList<TReportCell *> rightEdgeCells(TReportCell *cell, int x) const;
    void finishRightDrag(int x);
    void finishBottomDrag(int y);

    TReportTemplate m_template;
    int m_zoom = 100;
    bool m_printLook = false;
    bool m_pageSizeKnown = false;
    QList<TReportCell *> m_selection;
    TReportCell *m_lastSelected = nullptr;
    TReportCell *m_editCell = nullptr;
    QPointer<QPlainTextEdit> m_editor;
    DragKind m_drag = DragKind::None;
    QPoint m_dragStart;  // page point of the press
    QPoint m_dragPoint;  // last page point of the drag
    TReportCell *m_dragCell = nullptr;
    QList<TReportCell *> m_dragCells;
    QList<TReportCell *> m_shiftKept;
    TColumnWidthTable m_widths{};
};
