/*
 * Holds one report template and lets the user edit it as a page on screen; the widget's fixed size
 * is the template's page size times the zoom. Mouse events are turned into page units by toPage,
 * matched to a cell by CellAt, and end in a selection, a border drag or an in-place text editor.
 * Editing methods change the template and finish in edited(), which lays the lines out, moves the
 * editor and emits Changed. Selection, drag and editor state are plain pointers to the template's
 * cells, so they must not outlive those cells. Column widths captured from one template by row and
 * cell index can be applied to another template or to a template file.
 */
#include "report/template/ReportControl.h"

#include "Fun/QXFun.h"
#include "report/runtime/ReportRunTime.h"
#include "report/template/ReportPainter.h"
#include "report/template/TemplateStream.h"
#include "platform/image/Picture.h"
#include "platform/os/PrinterDevMode.h"
#include "platform/os/Shell.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QSaveFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <algorithm>
#include <map>

namespace {
// A press this close to a cell's right or bottom edge drags the border.
constexpr int kEdgeGrip = 3;
// The device mode's orientation of a landscape paper.
constexpr int kLandscape = 2;

// The look of `source` on a new cell (no text, format or picture).
void copyLookOf(TReportCell *target, const TReportCell *source)
{
    target->CopyLook(*source);
}
} // namespace

TReportControl::TReportControl(QWidget *parent) : QWidget(parent)
{
    UpdatePageSize();
}

QSize TReportControl::PrinterPageSize()
{
    // PrinterInstalled() returns a callable, hence the second pair of parentheses that asks it.
    if (!TReportRunTime::PrinterInstalled()()) {
        // The PDF output stands in for the printer: its page is turned when the device mode
        // holds a landscape paper (a page dialog puts the template's own there first).
        QSize page(reportmodel::kDefaultPageWidth, reportmodel::kDefaultPageHeight);
        if (TReportRunTime::OutputAvailable()) {
            const printing::TDevModeLock mode = printing::LockPrinterDevMode();
            // The orientation counts only when its flag is set in Fields; otherwise the page keeps
            // the default upright size.
            if ((mode->Fields & printing::DM_ORIENTATION) && mode->Orientation == kLandscape)
                page.transpose();
        }
        return page;
    }
    // The current printer with the paper and orientation its device mode holds.
    QPrinter printer;
    // The device mode has to be applied before the layout is read, or the dots would be those of
    // the printer's default paper.
    printing::ApplyDevMode(printer);
    const QRect dots = printer.pageLayout().paintRectPixels(printer.resolution());
    const double dpi = printer.resolution();
    // Printer dots become screen units by way of inches: 4800 dots at 600 dpi are 8 inches, which
    // gives 8 * kScreenDpi. The size is that of the printable area, not of the whole sheet.
    return QSize(reportmodel::RoundHalfUp(dots.width() / dpi * reportmodel::kScreenDpi),
                 reportmodel::RoundHalfUp(dots.height() / dpi * reportmodel::kScreenDpi));
}

void TReportControl::SaveToStream(QByteArray &stream, qint64 position) const
{
    templatestream::Write(m_template, stream, position);
}

bool TReportControl::LoadFromStream(const QByteArray &stream, qint64 position)
{
    // Reading goes into a local template, so a malformed stream leaves the one being edited, its
    // selection and its open editor untouched.
    TReportTemplate loaded;
    if (templatestream::Read(stream, position, loaded) != templatestream::ReadError::None) {
        ShowPrompt(QStringLiteral("格式不正确"));
        return false;
    }
    // The editor and the selection point at cells of the old template and have to let go before it
    // is replaced.
    EndCellEdit();
    ClearSelection();
    m_template = std::move(loaded);
    // The page size now comes from the loaded template; the flag keeps a later UpdatePageSize from
    // putting the printer's size over it.
    m_pageSizeKnown = true;
    m_template.Layout(true);
    resizeToPage();
    update();
    return true;
}

void TReportControl::SaveToFile(const QString &fileName) const
{
    // Written beside the file and put in its place only when whole: a write that fails (a
    // full disk) leaves the template that was there.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file %1").arg(fileName));
    QByteArray stream;
    SaveToStream(stream);
    // A short write throws before the commit is tried, and a QSaveFile destroyed without a commit
    // discards its temporary file.
    if (file.write(stream) != stream.size() || !os::commitWhole(file))
        throw EFCreateError(QStringLiteral("Cannot write file %1").arg(fileName));
}

bool TReportControl::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file %1").arg(fileName));
    // Callers have two failures to handle: a file that cannot be opened throws, while one with a
    // wrong format gives false after a prompt.
    return LoadFromStream(file.readAll());
}

void TReportControl::UpdatePageSize()
{
    // The printer is asked at most once. After that, or after a load or SetPageSize, this method
    // only fits the widget to the page size the template already has.
    if (!m_pageSizeKnown) {
        const QSize size = PrinterPageSize();
        m_template.PageWidth = size.width();
        m_template.PageHeight = size.height();
        m_pageSizeKnown = true;
    }
    resizeToPage();
}

void TReportControl::SetPageSize(int width, int height)
{
    // At least one unit each way, because paintEvent divides by both sizes.
    m_template.PageWidth = std::max(1, width);
    m_template.PageHeight = std::max(1, height);
    m_pageSizeKnown = true;
    resizeToPage();
    update();
}

void TReportControl::SetMargins(int left, int top, int right, int bottom)
{
    // Clamping comes before the comparison, so a value beyond the limit counts as unchanged when
    // the margin already stands at that limit. The order left, top, right, bottom is the same
    // throughout.
    left = std::clamp(left, 0, kMaxMarginMm);
    top = std::clamp(top, 0, kMaxMarginMm);
    right = std::clamp(right, 0, kMaxMarginMm);
    bottom = std::clamp(bottom, 0, kMaxMarginMm);
    if (GetMargins() == std::array<int32_t, 4>{left, top, right, bottom})
        return;
    m_template.SetMargins(left, top, right, bottom);
    UpdateLines();
}

void TReportControl::SetZoom(int percent)
{
    m_zoom = std::max(percent, kMinZoom);
    resizeToPage();
    // The editor's geometry is in widget pixels, not page units, so it has to be placed again
    // whenever the zoom changes.
    placeEditor();
    update();
}

void TReportControl::SetPrintLook(bool printLook)
{
    // Besides the way cells are drawn, this look leaves out the inverted selection in paintEvent;
    // the selection itself is kept.
    m_printLook = printLook;
    update();
}

void TReportControl::UpdateLines()
{
    // Lays out and repaints without emitting Changed, which is what sets it apart from edited().
    m_template.Layout(true);
    update();
}

void TReportControl::ClearTable()
{
    EndCellEdit();
    ClearSelection();
    m_template.ClearLines();
    update();
}

void TReportControl::resizeToPage()
{
    // A page 794 wide at a zoom of 50 gives a widget 397 wide. The lower bound of one keeps a tiny
    // page from giving a widget of no size.
    setFixedSize(std::max(1, reportmodel::RoundHalfUp(m_template.PageWidth * m_zoom / 100.0)),
                 std::max(1, reportmodel::RoundHalfUp(m_template.PageHeight * m_zoom / 100.0)));
}

void TReportControl::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Isotropic mapping of the page onto the control.
    const double scale = std::min(double(width()) / m_template.PageWidth,
                                  double(height()) / m_template.PageHeight);
    painter.scale(scale, scale);
    reportpaint::PaintPageFrame(painter, m_template);
    // The region to repaint is mapped back to page units and grown by two on each side, so that
    // rounding to whole units does not cut off borders at its rim.
    const QRect area = painter.transform().inverted().mapRect(event->rect()).adjusted(-2, -2, 2, 2);
    reportpaint::PaintCells(painter, m_template, m_printLook, false, area);
    if (!m_printLook) {
        // Selected cells inverted.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // XOR with white flips each pixel, so a cell painted twice would look unselected again.
        // This relies on m_selection holding no duplicates.
        for (const TReportCell *cell : std::as_const(m_selection)) {
            const QRect r(cell->Bounds.Left, cell->Bounds.Top, cell->Bounds.Width(),
                          cell->Bounds.Height());
            painter.fillRect(r.intersected(area), Qt::white);
        }
        // Normal drawing has to be restored before the drag line, which would otherwise be XORed
        // with the page as well.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (m_drag == DragKind::Bottom || m_drag == DragKind::Right) {
        // A pen of width 0 is cosmetic: it stays one pixel wide whatever the painter's scale.
        painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
        if (m_drag == DragKind::Bottom)
            painter.drawLine(0, m_dragPoint.y(), m_template.PageWidth, m_dragPoint.y());
        else
            painter.drawLine(m_dragPoint.x(), 0, m_dragPoint.x(), m_template.PageHeight);
    }
}


// --- editing

void TReportControl::edited()
{
    // The shared end of the editing operations. The layout has to come first, since placeEditor
    // reads the TextBounds it works out; Changed goes out last, when listeners can read finished
    // positions.
    m_template.Layout(true);
    placeEditor();
    update();
    emit Changed();
}

bool TReportControl::NewTable(int columns, int rows)
{
    // A new table is laid only on a template without lines; a filled one has to be cleared first.
    if (m_template.LineCount() > 0) {
        ShowPrompt(QStringLiteral("关闭正在编辑的报表后，才能建立新表格。"));
        return false;
    }
    const auto &m = m_template.MarginPx;
    const int across = m_template.PageWidth - m[0] - m[2];
    // Refused only where the table itself could not be: no cells in a line, more lines or cells
    // than a template stream holds, or more cells than memory sensibly takes (the numbers are
    // typed, of any length). The first line is always made: no rows still gives one.
    rows = std::max(rows, 1);
    // The product is taken in 64 bits: 100000 rows by 100000 columns is 10000000000, which would
    // overflow an int and could slip under the limit.
    if (columns < 1 || rows > templatestream::kMaxTemplateLines ||
        columns > templatestream::kMaxTemplateCellsPerLine || qint64(rows) * columns > kMaxNewTableCells) {
        ShowPrompt(QStringLiteral("表格的行数和列数超出范围。"));
        return false;
    }
    // The first line sets the pattern and the others are copied from it. Widths are whole units,
    // so 700 across in 3 columns gives 233 each and leaves 1 unit free at the right.
    TReportLine *line = m_template.AppendLine();
    for (int c = 0; c < columns; ++c)
        line->AppendCell()->SetWidth(across / columns);
    for (int r = 1; r < rows; ++r)
        copyLine(m_template.Line(m_template.LineCount() - 1), m_template.LineCount(), false);
    m_template.Layout(true);
    edited();
    return true;
}

// Copies the look of a line's cells, not their text, into a new line at index `at`. A copy of a
// slave joins the same owner, so a merged cell grows by a line; a copy of an owner or a plain cell
// stands alone. slaveBeforeSource says whether the new slave goes ahead of its source in the
// owner's list or at its end.
void TReportControl::copyLine(TReportLine *source, int at, bool slaveBeforeSource)
{
    // A copied line starts at the height of one text line; its cells lay it out.
    TReportLine *copy = m_template.InsertLine(at);
    copy->FixedHeight = 0;
    copy->TextHeight = 20;
    for (int i = 0; i < source->CellCount(); ++i) {
        TReportCell *from = source->Cell(i);
        TReportCell *cell = copy->AppendCell();
        copyLookOf(cell, from);
        if (TReportCell *owner = from->Owner) {
            cell->Owner = owner;
            // indexOf gives -1 for a cell missing from its owner's list; the copy is then appended
            // instead.
            const qsizetype pos = owner->Slaves.indexOf(from);
            if (slaveBeforeSource && pos >= 0)
                owner->Slaves.insert(pos, cell);
            else
                owner->Slaves.append(cell);
        }
    }
}

void TReportControl::AddLine()
{
    // One selected cell or none is accepted, and the new line goes at the end of the template
    // either way. With no lines there is nothing to copy from.
    if (m_selection.size() > 1 || m_template.LineCount() == 0)
        return;
    copyLine(m_template.Line(m_template.LineCount() - 1), m_template.LineCount(), false);
    edited();
}

void TReportControl::InsertLine()
{
    if (m_selection.isEmpty())
        return;
    TReportLine *line = m_selection.first()->Line;
    // The new line takes the source's index and pushes the source down, so its slaves must come
    // before the source's to keep the owner's list in order from top to bottom.
    copyLine(line, line->Index, true);
    edited();
}

void TReportControl::DeleteLines()
{
    if (m_selection.isEmpty())
        return;
    EndCellEdit();
    // Several selected cells may share a line, so each index is collected once; a repeated index
    // would delete a further line.
    QList<int> lines;
    for (const TReportCell *cell : std::as_const(m_selection))
        if (!lines.contains(cell->Line->Index))
            lines.append(cell->Line->Index);
    std::sort(lines.begin(), lines.end(), std::greater<int>());
    ClearSelection();
    for (int index : std::as_const(lines))
        m_template.DeleteLine(index);
    edited();
}

void TReportControl::AddCell()
{
    if (m_selection.size() != 1)
        return;
    TReportLine *line = m_selection.first()->Line;
    // The last cell is fetched before the append; afterwards the same expression would give the
    // new cell itself.
    TReportCell *last = line->Cell(line->CellCount() - 1);
    copyLookOf(line->AppendCell(), last);
    edited();
}

void TReportControl::InsertCell()
{
    if (m_selection.size() != 1)
        return;
    TReportCell *cell = m_selection.first();
    // Inserting at the selected cell's own index puts the new cell to its left.
    copyLookOf(cell->Line->InsertCell(cell->Index), cell);
    edited();
}

void TReportControl::DeleteCells()
{
    if (m_selection.isEmpty())
        return;
    EndCellEdit();
    // A merged cell goes as a whole, so the slaves are gathered along with their owner. The list
    // is complete before the first deletion, since a deleted cell's Slaves can no longer be read.
    QList<TReportCell *> doomed;
    for (TReportCell *cell : std::as_const(m_selection)) {
        doomed.append(cell);
        for (TReportCell *slave : std::as_const(cell->Slaves))
            if (!doomed.contains(slave))
                doomed.append(slave);
    }
    ClearSelection();
    for (TReportCell *cell : std::as_const(doomed)) {
        TReportLine *line = cell->Line;
        // The cell is looked up by pointer and not by its Index, so earlier deletions in the same
        // line do not matter.
        for (int i = 0; i < line->CellCount(); ++i)
            if (line->Cell(i) == cell) {
                line->DeleteCell(i);
                break;
            }
    }
    // Lines left without cells are removed, from the last upwards so that a deletion does not
    // shift a line still to be checked.
    for (int i = m_template.LineCount() - 1; i >= 0; --i)
        if (m_template.Line(i)->CellCount() == 0)
            m_template.DeleteLine(i);
    edited();
}

void TReportControl::CombineCells()
{
    if (m_selection.size() < 2)
        return;
    EndCellEdit();
    // The check below compares Left and Width, so positions have to be up to date first.
    m_template.Layout(true);
    // Slaves of selected cells are taken in, which lets an already merged cell be merged further
    // with its neighbours.
    QList<TReportCell *> cells = m_selection;
    for (TReportCell *cell : std::as_const(m_selection))
        for (TReportCell *slave : std::as_const(cell->Slaves))
            if (!cells.contains(slave))
                cells.append(slave);
    // Per line (in line order) its involved cells, in cell order.
    std::map<int, QList<TReportCell *>> byLine;
    // The map is ordered by line index, so both loops over it run from the top line down, and the
    // topmost cell ends up as the owner.
    for (TReportCell *cell : std::as_const(cells))
        byLine[cell->Line->Index].append(cell);
    bool first = true;
    int left = 0, right = 0;
    for (auto &[index, list] : byLine) {
        std::sort(list.begin(), list.end(),
                  [](const TReportCell *a, const TReportCell *b) { return a->Index < b->Index; });
        // l and r become the outer edges of this line's cells. The first line sets the edges the
        // others must match: 50 to 250 above 50 to 250 is merged, 50 to 250 above 50 to 240 is
        // not. Nothing has been changed when it returns.
        int l = list.first()->Left, r = l;
        for (const TReportCell *cell : std::as_const(list)) {
            l = std::min(l, int(cell->Left));
            r = std::max(r, int(cell->Left + cell->Width()));
        }
        if (first) {
            left = l;
            right = r;
            first = false;
        } else if (l != left || r != right) {
            return; // a ragged selection is not merged
        }
    }
    // The links among the involved cells are made anew.
    for (TReportCell *cell : std::as_const(cells)) {
        // Links are undone before any cell is deleted, so that no Slaves list is left holding a
        // deleted cell.
        if (cell->Owner)
            cell->Owner->RemoveSlave(cell);
        cell->ReleaseSlaves();
    }
    QList<TReportCell *> kept;
    for (auto &[index, list] : byLine) {
        // In each line the leftmost cell survives and takes the summed width: 60, 40 and 100
        // become one cell of 200. The other cells are deleted together with their text.
        TReportCell *keep = list.first();
        TReportLine *line = keep->Line;
        int width = keep->Width();
        for (int k = 1; k < list.size(); ++k) {
            width += list[k]->Width();
            for (int i = 0; i < line->CellCount(); ++i)
                if (line->Cell(i) == list[k]) {
                    line->DeleteCell(i);
                    break;
                }
        }
        keep->SetWidth(width);
        kept.append(keep);
    }
    for (int k = 1; k < kept.size(); ++k)
        kept.first()->AddSlave(kept[k]);
    // The old selection may name cells deleted above, so it is replaced before edited() repaints.
    m_selection = {kept.first()};
    m_lastSelected = kept.first();
    edited();
    emit SelectionChanged();
}

void TReportControl::SplitCell()
{
    if (m_selection.size() != 1 || m_selection.first()->Slaves.isEmpty())
        return;
    // Only the links between lines are undone. Cells that CombineCells deleted within a line do
    // not come back.
    m_selection.first()->ReleaseSlaves();
    edited();
}

void TReportControl::VSplitCell(int count)
{
    if (m_selection.size() != 1)
        return;
    TReportCell *cell = m_selection.first();
    const int total = cell->Width();
    // The number of parts is capped at about one for every 12 units: a cell 100 wide gives 100 /
    // 12 = 8.33, so 8 at most. Below 6 units the cap rounds to 0, and then, as with a count under
    // 1, nothing happens.
    const int parts = std::min(count, reportmodel::RoundHalfUp(total / 12.0));
    if (parts < 1)
        return;
    EndCellEdit();
    const int width = total / parts;
    // The last part takes the remainder, so the total is kept: 100 in 3 parts gives 33, 33 and 34.
    const int lastWidth = width + total % parts;
    cell->SetWidth(parts == 1 ? lastWidth : width);
    const QList<TReportCell *> slaves = cell->Slaves;
    // The slaves lie under their owner and have to keep its width.
    for (TReportCell *slave : slaves)
        slave->SetWidth(cell->Width());
    TReportCell *previous = cell;
    QList<TReportCell *> previousSlaves = slaves;
    for (int p = 1; p < parts; ++p) {
        const int w = p == parts - 1 ? lastWidth : width;
        TReportCell *part = cell->Line->InsertCell(previous->Index + 1);
        copyLookOf(part, cell);
        part->SetWidth(w);
        QList<TReportCell *> partSlaves;
        // Each slave is split in its own line as well, and the copies become slaves of the new
        // part. A merged cell thus turns into several merged cells spanning the same lines.
        for (TReportCell *after : std::as_const(previousSlaves)) {
            TReportCell *copy = after->Line->InsertCell(after->Index + 1);
            copyLookOf(copy, after);
            copy->SetWidth(w);
            part->AddSlave(copy);
            partSlaves.append(copy);
        }
        // Numbering follows the inserts before the next part goes in.
        m_template.Layout(true);
        previous = part;
        // The next round inserts behind these cells, which keeps the parts in order from left to
        // right in every line concerned.
        previousSlaves = partSlaves;
    }
    edited();
}

void TReportControl::SetCellLines(bool leftShown, bool topShown, bool rightShown,
                                  bool bottomShown, int leftWidth, int topWidth, int rightWidth,
                                  int bottomWidth)
{
    for (TReportCell *cell : std::as_const(m_selection)) {
        cell->LeftShown = leftShown;
        cell->TopShown = topShown;
        cell->RightShown = rightShown;
        cell->BottomShown = bottomShown;
        cell->LeftWidth = leftWidth;
        cell->TopWidth = topWidth;
        cell->RightWidth = rightWidth;
        cell->BottomWidth = bottomWidth;
    }
    // With nothing selected no Changed is emitted, so listeners do not take the call for an edit.
    // The setters below keep the same rule.
    if (!m_selection.isEmpty())
        edited();
}

void TReportControl::SetCellDiagonal(int mask)
{
    for (TReportCell *cell : std::as_const(m_selection))
        cell->Diagonal = mask;
    if (!m_selection.isEmpty())
        edited();
}

void TReportControl::SetCellFont(const TLogFont &font)
{
    for (TReportCell *cell : std::as_const(m_selection))
        cell->Font = font;
    if (!m_selection.isEmpty())
        edited();
}

void TReportControl::SetCellTextColor(uint32_t color)
{
    for (TReportCell *cell : std::as_const(m_selection))
        cell->TextColor = color;
    if (!m_selection.isEmpty())
        edited();
}

void TReportControl::SetCellColors(uint32_t textColor, uint32_t fillColor)
{
    for (TReportCell *cell : std::as_const(m_selection)) {
        cell->FillColor = fillColor;
        cell->TextColor = textColor;
    }
    if (!m_selection.isEmpty())
        edited();
}

void TReportControl::SetCellAlign(int horizontal, int vertical)
{
    for (TReportCell *cell : std::as_const(m_selection)) {
        // Values outside 0 to 2 are pulled to the nearer end. BeginCellEdit reads a horizontal 1
        // as centred, 2 as right and anything else as left.
        cell->HorzAlign = std::clamp(horizontal, 0, 2);
        cell->VertAlign = std::clamp(vertical, 0, 2);
    }
    if (!m_selection.isEmpty())
        edited();
}

void TReportControl::SetCellText(const QString &text)
{
    for (TReportCell *cell : std::as_const(m_selection))
        cell->Text = text;
    if (!m_selection.isEmpty())
        edited();
}

void TReportControl::SetCellDisplayFormat(const QString &format)
{
    for (TReportCell *cell : std::as_const(m_selection))
        cell->DisplayFormat = format;
    if (!m_selection.isEmpty())
        edited();
}

bool TReportControl::LoadCellBitmap(TReportCell *cell, const QString &fileName)
{
    if (!cell)
        return false;
    QString error;
    QImage picture;
    if (image::isBmpName(fileName)) {
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly))
            picture = image::decodeBmp(file.readAll(), &error);
        else
            error = file.errorString();
    } else {
        // JPEG through the platform's decoder; icons and the rest through Qt's readers.
        picture = image::loadPicture(fileName, QString(), &error);
    }
    // A file that is no picture leaves the cell as it was.
    if (picture.isNull())
        return false;
    if (picture.hasAlphaChannel()) {
        // An icon is drawn onto a bitmap of its size.
        QImage flat(picture.size(), QImage::Format_RGB32);
        // A new QImage has undefined contents, so it is filled before the picture is drawn; white
        // then shows through the transparent parts.
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, picture);
        // The painter has to finish with the image before it is handed on.
        p.end();
        picture = flat;
    }
    cell->SetPicture(picture);
    edited();
    return true;
}

void TReportControl::ClearCellBitmap(TReportCell *cell)
{
    // A cell without a picture is left alone, so no Changed goes out for nothing.
    if (!cell || !cell->HasPicture)
        return;
    cell->ClearPicture();
    edited();
}

// --- selection

bool TReportControl::IsCellSelected(const TReportCell *cell) const
{
    return cell && m_selection.contains(cell);
}

void TReportControl::SelectCell(TReportCell *cell, bool add)
{
    if (!add)
        m_selection.clear();
    // A merged cell is represented by its owner, so a slave is swapped for it before the duplicate
    // check. Editing methods can then reach the slaves through the selected cell.
    if (cell && cell->Owner)
        cell = cell->Owner;
    if (cell && !m_selection.contains(cell))
        m_selection.append(cell);
    // A null cell without `add` empties the selection but leaves m_lastSelected as it was;
    // ClearSelection resets both.
    if (cell)
        m_lastSelected = cell;
    update();
    emit SelectionChanged();
}

void TReportControl::ClearSelection()
{
    m_selection.clear();
    m_lastSelected = nullptr;
    update();
    emit SelectionChanged();
}

// Takes a point in page units and returns null where there is no cell. A hit on a slave gives its
// owner, so callers work with the merged cell as a whole.
TReportCell *TReportControl::CellAt(QPoint p) const
{
    for (int l = 0; l < m_template.LineCount(); ++l) {
        const TReportLine *line = m_template.Line(l);
        if (p.y() < line->Top || p.y() >= line->Top + line->Height())
            continue;
        for (int i = 0; i < line->CellCount(); ++i) {
            TReportCell *cell = line->Cell(i);
            const TCellRect &b = cell->Bounds;
            // Left and top belong to the cell, right and bottom do not, so a point on a shared
            // border is found in one cell only.
            if (p.x() >= b.Left && p.x() < b.Right && p.y() >= b.Top && p.y() < b.Bottom)
                return cell->Owner ? cell->Owner : cell;
        }
    }
    return nullptr;
}

QPoint TReportControl::toPage(QPoint w) const
{
    // The reverse of the zoom in resizeToPage: widget pixel 150 at a zoom of 150 is page unit 100.
    return QPoint(int(w.x() * 100.0 / m_zoom), int(w.y() * 100.0 / m_zoom));
}

void TReportControl::selectRect(QRect r, bool keep)
{
    // A drag up or to the left gives a rectangle of negative size, which would intersect wrongly
    // if it were not normalized.
    r = r.normalized();
    // The selection is rebuilt from the start on each mouse move, so cells the rectangle has left
    // drop out again, while those held before a shift press stay.
    QList<TReportCell *> selected = keep ? m_shiftKept : QList<TReportCell *>();
    for (int l = 0; l < m_template.LineCount(); ++l) {
        const TReportLine *line = m_template.Line(l);
        for (int i = 0; i < line->CellCount(); ++i) {
            TReportCell *cell = line->Cell(i);
            const TCellRect &b = cell->Bounds;
            if (QRect(b.Left, b.Top, b.Width(), b.Height()).intersects(r.adjusted(0, 0, 1, 1))) {
                TReportCell *pick = cell->Owner ? cell->Owner : cell;
                if (!selected.contains(pick))
                    selected.append(pick);
            }
        }
    }
    // Mouse moves come far more often than the set of cells changes; the comparison spares a
    // repaint and a signal for each of them.
    if (selected != m_selection) {
        m_selection = selected;
        if (!selected.isEmpty())
            m_lastSelected = selected.last();
        update();
        emit SelectionChanged();
    }
}

// --- in-place editor

void TReportControl::BeginCellEdit(TReportCell *cell)
{
    // Comes before the check on the cell, so a double click on an empty spot still closes the
    // editor that was open.
    EndCellEdit();
    if (!cell || cell->Width() <= 10)
        return;
    m_selection.clear();
    emit SelectionChanged();
    m_editCell = cell;
    auto *editor = new QPlainTextEdit(this);
    editor->setFrameShape(QFrame::NoFrame);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setFont(reportmodel::ToQFont(cell->Font, m_zoom / 100.0));
    QPalette pal = editor->palette();
    // Colours are stored with red in the lowest byte: 0x00FF8000 is red 0, green 128, blue 255.
    auto color = [](uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
    pal.setColor(QPalette::Base, color(cell->FillColor));
    pal.setColor(QPalette::Text, color(cell->TextColor));
    editor->setPalette(pal);
    editor->setPlainText(cell->Text);
    QTextOption option = editor->document()->defaultTextOption();
    option.setAlignment(cell->HorzAlign == 1 ? Qt::AlignHCenter
                        : cell->HorzAlign == 2 ? Qt::AlignRight : Qt::AlignLeft);
    editor->document()->setDefaultTextOption(option);
    m_editor = editor;
    // Connected after the text was put in, so that filling the editor does not count as an edit.
    // From here on each change goes straight into the cell; there is no separate step that accepts
    // or discards it.
    connect(editor, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_editor || !m_editCell)
            return;
        QString text = m_editor->toPlainText();
        if (text.size() > reportmodel::kMaxCellTextBytes) {
            text.truncate(reportmodel::kMaxCellTextBytes);
            // Without the blocker, setting the shortened text would call this handler again from
            // within itself.
            const QSignalBlocker block(m_editor);
            m_editor->setPlainText(text);
            m_editor->moveCursor(QTextCursor::End);
        }
        // textChanged may also fire when the text is the same; only a real difference is stored
        // and reported.
        if (text == m_editCell->Text)
            return;
        m_editCell->Text = text;
        // The layout may change the cell's size with its text, and edited() moves the editor to
        // the new bounds.
        edited();
    });
    placeEditor();
    editor->show();
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    update();
}

void TReportControl::EndCellEdit()
{
    if (m_editor) {
        m_editor->hide();
        // This can be reached from a signal of the editor itself, so the widget is deleted later,
        // once control is back in the event loop.
        m_editor->deleteLater();
    }
    // Cleared pointers tell the text handler and placeEditor that no edit is open.
    m_editor = nullptr;
    m_editCell = nullptr;
}

void TReportControl::placeEditor()
{
    if (!m_editor || !m_editCell)
        return;
    const TCellRect &b = m_editCell->TextBounds;
    const double z = m_zoom / 100.0;
    m_editor->setGeometry(QRect(QPoint(int(b.Left * z), int(b.Top * z)),
                                QSize(std::max(10, int(b.Width() * z)),
                                      std::max(10, int(b.Height() * z)))));
}

// --- mouse

void TReportControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // At any other zoom a left click only brings the page back to 100; it neither selects nor
    // starts a drag.
    if (m_zoom != 100) {
        SetZoom(100);
        UpdatePageSize();
        return;
    }
    EndCellEdit();
    const QPoint p = toPage(event->position().toPoint());
    m_dragStart = m_dragPoint = p;
    TReportCell *cell = CellAt(p);
    if (cell) {
        // The lowest slave holds the bottom edge of a merged cell.
        TReportCell *bottom = cell;
        for (TReportCell *slave : std::as_const(cell->Slaves))
            if (slave->Bounds.Bottom > bottom->Bounds.Bottom)
                bottom = slave;
        // The right edge is tested before the bottom one, so the corner drags the column border.
        // For a cell whose Right is 200 the grip covers 196 to 199, since CellAt finds points
        // inside the cell only.
        if (std::abs(p.x() - (cell->Bounds.Right - 1)) <= kEdgeGrip) {
            m_drag = DragKind::Right;
            m_dragCell = cell;
            m_dragCells = rightEdgeCells(cell, cell->Bounds.Right);
            update();
            return;
        }
        if (std::abs(p.y() - (bottom->Bounds.Bottom - 1)) <= kEdgeGrip) {
            m_drag = DragKind::Bottom;
            // The lowest slave is kept here rather than the owner, because finishBottomDrag
            // changes the height of this cell's line.
            m_dragCell = bottom;
            update();
            return;
        }
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    m_shiftKept = shift ? m_selection : QList<TReportCell *>();
    m_drag = DragKind::Select;
    // A plain click is a selection of one point. On an empty spot without shift it clears the
    // selection.
    selectRect(QRect(p, p), shift);
}

// Gathers the cells whose right edge at x moves together. Normally these are all cells ending at
// x, in every line; when the border touches a selected cell, only those that are selected or have
// a selected right neighbour move, so part of a column can be shifted on its own.
QList<TReportCell *> TReportControl::rightEdgeCells(TReportCell *cell, int x) const
{
    auto neighbour = [](const TReportCell *c) -> TReportCell * {
        const TReportLine *line = c->Line;
        return c->Index + 1 < line->CellCount() ? line->Cell(c->Index + 1) : nullptr;
    };
    TReportCell *next = neighbour(cell);
    // A right neighbour that is a slave is not in the selection itself, so its owner is asked too.
    const bool selectedEdge = !m_selection.isEmpty()
        && (IsCellSelected(cell) || IsCellSelected(next)
            || (next && IsCellSelected(next->Owner)));
    QList<TReportCell *> moving;
    for (int l = 0; l < m_template.LineCount(); ++l) {
        const TReportLine *line = m_template.Line(l);
        for (int i = 0; i < line->CellCount(); ++i) {
            TReportCell *c = line->Cell(i);
            if (c->Bounds.Right != x)
                continue;
            if (!selectedEdge) {
                moving.append(c);
            } else {
                TReportCell *n = neighbour(c);
                if (IsCellSelected(c) || IsCellSelected(n))
                    moving.append(c);
                break;
            }
        }
    }
    return moving;
}

void TReportControl::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = toPage(event->position().toPoint());
    if (m_drag == DragKind::Select) {
        selectRect(QRect(m_dragStart, p), !m_shiftKept.isEmpty());
        return;
    }
    if (m_drag == DragKind::Bottom) {
        const int top = m_dragCell->Line->Top + 5;
        // std::clamp needs an upper bound not below the lower one; the max keeps that true for a
        // line near the foot of the page. The line keeps at least 5 units of height.
        m_dragPoint.setY(std::clamp(p.y(), top, std::max(top, m_template.PageHeight - 10)));
        update();
        return;
    }
    if (m_drag == DragKind::Right) {
        int low = 0, high = m_template.PageWidth - 10;
        // Each moving cell narrows the range so that it and its right neighbour both stay at least
        // 10 wide. A cell starting at 100 whose neighbour ends at 300 lets the border go from 110
        // to 290.
        for (const TReportCell *c : std::as_const(m_dragCells)) {
            low = std::max(low, int(c->Left) + 10);
            const TReportLine *line = c->Line;
            const int right = c->Index + 1 < line->CellCount()
                ? line->Cell(c->Index + 1)->Bounds.Right - 10 : m_template.PageWidth - 10;
            high = std::min(high, right);
        }
        m_dragPoint.setX(std::clamp(p.x(), low, std::max(low, high)));
        update();
        return;
    }
    TReportCell *cell = CellAt(p);
    if (!cell)
        setCursor(Qt::ArrowCursor);
    else if (std::abs(p.x() - (cell->Bounds.Right - 1)) <= kEdgeGrip)
        setCursor(Qt::SizeHorCursor);
    else if (std::abs(p.y() - (cell->Bounds.Bottom - 1)) <= kEdgeGrip)
        setCursor(Qt::SizeVerCursor);
    else
        setCursor(Qt::IBeamCursor);
}

void TReportControl::mouseReleaseEvent(QMouseEvent *event)
{
    const DragKind drag = m_drag;
    // Reset before the drag is finished, so that whatever edited() sets off no longer finds a drag
    // in progress.
    m_drag = DragKind::None;
    if (drag == DragKind::Bottom)
        finishBottomDrag(m_dragPoint.y());
    else if (drag == DragKind::Right)
        finishRightDrag(m_dragPoint.x());
    // The cells may be deleted by a later edit, so no pointer to them is kept past the drag.
    m_dragCell = nullptr;
    m_dragCells.clear();
    m_shiftKept.clear();
    update();
    QWidget::mouseReleaseEvent(event);
}

void TReportControl::finishBottomDrag(int y)
{
    if (!m_dragCell)
        return;
    TReportLine *line = m_dragCell->Line;
    // Measured from the line's own top: a border dropped at 150 on a line starting at 120 asks for
    // a height of 30.
    const int height = y - line->Top;
    if (height == line->Height())
        return;
    line->FixedHeight = height;
    edited();
}

void TReportControl::finishRightDrag(int x)
{
    if (m_dragCells.isEmpty())
        return;
    // Negative when the border moves left. The cells gathered share one right edge, so the first
    // stands for all.
    const int delta = x - m_dragCells.first()->Bounds.Right;
    if (delta == 0)
        return;
    int lowest = 0;
    for (const TReportCell *c : std::as_const(m_dragCells))
        lowest = std::max(lowest, int(c->Bounds.Bottom));
    // The whole drag is dropped, before any width changes, when the first cell's right neighbour
    // is a slave or when a neighbour reaches lower than the cells being dragged. With dragged
    // cells ending at 200, a neighbour reaching to 240 would be moved in only some of its lines.
    for (const TReportCell *c : std::as_const(m_dragCells)) {
        const TReportLine *line = c->Line;
        if (c->Index + 1 < line->CellCount()) {
            const TReportCell *n = line->Cell(c->Index + 1);
            if ((c == m_dragCells.first() && n->Owner) || n->Bounds.Bottom > lowest)
                return;
        }
    }
    for (TReportCell *c : std::as_const(m_dragCells)) {
        const int width = c->Width() + delta;
        TReportLine *line = c->Line;
        c->SetWidth(width);
        for (TReportCell *slave : std::as_const(c->Slaves))
            slave->SetWidth(width);
        if (c->Index + 1 < line->CellCount()) {
            TReportCell *n = line->Cell(c->Index + 1);
            // What one cell gains its neighbour gives up, so the cells further right stay in
            // place: 100 and 80 with a delta of 15 become 115 and 65.
            n->SetWidth(n->Width() - delta);
        }
    }
    edited();
    emit RightEdgeDragged();
}

// --- column widths from a preview page

void TReportControl::CaptureColumnWidths(int detailLine)
{
    // Zero marks a width that was not captured, so old values must not survive from an earlier
    // page.
    m_widths = {};
    const int last = kWidthTableSize - 1; // row 39 keeps the last row index
    auto record = [&](int row, const TReportLine *line) {
        // Rows from the last one on are dropped, because that row holds the highest row index and
        // not widths.
        if (row < 0 || row >= last)
            return;
        for (int c = 0; c < line->CellCount() && c < kWidthTableSize; ++c)
            m_widths[size_t(row)][size_t(c)] = line->Cell(c)->Width();
        m_widths[last][0] = std::max(m_widths[last][0], row);
    };
    const int lines = m_template.LineCount();
    // Lines up to and including the detail line keep their own index as the row.
    for (int l = 0; l <= detailLine && l < lines; ++l)
        record(l, m_template.Line(l));
    for (int l = std::max(m_template.FooterStart, detailLine + 1); l < lines; ++l)
        record(detailLine + 1 + (l - m_template.FooterStart), m_template.Line(l));
}

void TReportControl::ApplyColumnWidths(TReportTemplate &target) const
{
    const int lastRow = m_widths[kWidthTableSize - 1][0];
    int end = target.LineCount();
    if (lastRow + 1 < end) {
        // Lines from the first grand-total line on were not on the page: they keep theirs.
        for (int l = 0; l < target.LineCount() && end == target.LineCount(); ++l) {
            const TReportLine *line = target.Line(l);
            for (int c = 0; c < line->CellCount(); ++c) {
                // Trimmed and in upper case, so that spaces in front or a sum typed in small
                // letters are still recognised.
                const QString text = line->Cell(c)->Text.trimmed().toUpper();
                if (text.startsWith(QStringLiteral("`SUM(")) || text.startsWith(QStringLiteral("<SUM("))) {
                    end = l;
                    break;
                }
            }
        }
    }
    // The last row of the table is bookkeeping and must not be applied as widths.
    end = std::min(end, kWidthTableSize - 1);
    for (int l = 0; l < end; ++l) {
        TReportLine *line = target.Line(l);
        // Cells beyond the table, and those with a captured width of 0, keep the width they have.
        for (int c = 0; c < line->CellCount() && c < kWidthTableSize; ++c)
            if (const int w = m_widths[size_t(l)][size_t(c)]; w > 0)
                line->Cell(c)->SetWidth(w);
    }
    target.Layout(true);
}

void TReportControl::ApplyColumnWidths(const QString &fileName) const
{
    // A control of its own does the loading and saving, so the template shown here is not touched.
    // A file of the wrong format is left unwritten, and one that cannot be opened or written
    // throws.
    TReportControl file;
    if (!file.LoadFromFile(fileName))
        return;
    ApplyColumnWidths(file.Template());
    file.SaveToFile(fileName);
}

void TReportControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // CellAt may give null here; BeginCellEdit then just closes any open editor.
    BeginCellEdit(CellAt(toPage(event->position().toPoint())));
}

void TReportControl::contextMenuEvent(QContextMenuEvent *event)
{
    TReportCell *cell = CellAt(toPage(event->pos()));
    // A right click inside the selection leaves it alone, so a choice of several cells is not
    // lost.
    if (cell && !IsCellSelected(cell))
        SelectCell(cell);
}
