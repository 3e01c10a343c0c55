/*
 * Works out the geometry of a report template and manages the cells and lines it is built from.
 * Layout measures the text of plain cells, derives line heights from them, stacks the lines from
 * the top margin, then sizes merged cells and stacks again before it fills in the rectangles. A
 * merged area is an owner cell plus slave cells in other lines, linked in both directions through
 * Owner and Slaves. Lines own their cells and templates own their lines, so the code that destroys
 * a cell cuts those links first. Edits leave positions and heights stale until the layout runs
 * again.
 */
#include "report/template/ReportModel.h"

#include "platform/report/ReportFonts.h"
#include "platform/text/Gbk.h"

#include <QBuffer>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <cstring>

QString TLogFont::Face() const
{
    // The name ends at the first NUL, or at the end of the array when it holds none, so an
    // unterminated name is not read past its field.
    const char *begin = FaceName.data();
    const auto end = std::find(FaceName.begin(), FaceName.end(), '\0');
    return gbk::decode(QByteArray(begin, int(end - FaceName.begin())));
}

void TLogFont::SetFace(const QString &face)
{
    // Clearing first keeps the tail of a longer old name from showing behind a shorter new one.
    FaceName.fill('\0');
    const QByteArray bytes = gbk::encode(gbk::cutToBytes(face, 31));
    std::memcpy(FaceName.data(), bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), 31)));
}

namespace reportmodel {

int RoundHalfUp(double value)
{
    // Halves go towards positive infinity: 2.5 gives 3 and -2.5 gives -2.
    return int(std::floor(value + 0.5));
}

int RoundHalfEven(double value)
{
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4.
    return int(std::rint(value));
}

TLogFont DefaultFont()
{
    TLogFont font;
    font.Height = -RoundHalfUp(kScreenDpi * 120.0 / 720.0);
    font.CharSet = 1;
    font.SetFace(QStringLiteral("宋体"));
    return font;
}

QFont ToQFont(const TLogFont &logFont, double scale)
{
    QFont font(report::installedFamily(logFont.Face()));
    // As in a Windows LOGFONT, a negative height is the character height itself, while a positive
    // one includes the leading, hence the 0.85: -16 gives 16 pixels and 20 gives 17. Zero means no
    // height was chosen and falls back to 16.
    double pixels = logFont.Height < 0 ? -double(logFont.Height)
                    : logFont.Height > 0 ? logFont.Height * 0.85
                                         : 16.0;
    // The scale is applied before rounding, so -15 at 1.5 is rounded once, from 22.5. The lower
    // bound matters because Qt refuses a pixel size of zero or less.
    pixels = std::clamp(pixels * scale, 1.0, 2000.0);
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setWeight(logFont.Weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(logFont.Italic != 0);
    font.setUnderline(logFont.Underline != 0);
    font.setStrikeOut(logFont.StrikeOut != 0);
    return font;
}

int MeasureText(const QString &text, const TLogFont &logFont, int width, int horzAlign)
{
    if (width <= 0)
        return 0;
    // A text ending with a line break needs room for one more line: that line is added once,
    // so the break itself, which ends the last line, starts none in the measure.
    const bool endsWithBreak = text.size() > 1 && text.endsWith(QLatin1String("\r\n"));
    QString shown = endsWithBreak ? text.chopped(2) : text;
    // An empty text is measured as one character, so an empty cell keeps the height of a line. A
    // text that is just a line break also lands here and then gets its second line below.
    if (shown.isEmpty())
        shown = QStringLiteral("汉");
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QFontMetrics metrics(ToQFont(logFont));
    const int align = horzAlign == 1 ? Qt::AlignHCenter : horzAlign == 2 ? Qt::AlignRight
                                                                         : Qt::AlignLeft;
    // The width makes the text wrap; the very tall rectangle is there so that height sets no
    // limit.
    int height = metrics.boundingRect(QRect(0, 0, width, 1 << 20), align | Qt::TextWordWrap,
                                      shown).height();
    if (endsWithBreak)
        height += metrics.boundingRect(QStringLiteral("A")).height();
    return height;
}

namespace {

// Coordinates stay far from the int range however tall a damaged or huge template is.
int clampCoordinate(qint64 value)
{
    constexpr qint64 limit = qint64(1) << 30;
    return int(std::clamp(value, -limit, limit));
}

int slaveBaseHeight(const TReportCell *cell)
{
    return cell->TopWidth + cell->BottomWidth + 18;
}

// Shares the height of an owner's text among the lines it spans. If those lines together are too
// low, the lowest slave takes the whole shortfall. With 100 needed, an owner line of 20 and two
// slave lines of 20, that slave gets 20 + 100 - 40 - 20 = 60, and the three lines add up to 100.
// Each slave must already sit in a line.
void computeSlaveHeights(TReportCell *owner)
{
    if (owner->Slaves.isEmpty())
        return;
    qint64 summed = 0;
    TReportCell *lowest = nullptr;
    for (TReportCell *slave : owner->Slaves) {
        // Going back to the base height drops the stretch of an earlier run, which would otherwise
        // be summed as if the line needed it and keep the area from shrinking.
        slave->TextHeight = slaveBaseHeight(slave);
        LayoutLine(slave->Line, nullptr);
        summed += slave->Line->Height();
        if (!lowest || slave->Line->Top > lowest->Line->Top
            || (slave->Line->Top == lowest->Line->Top && slave->Line->Index > lowest->Line->Index))
            lowest = slave;
    }
    const int ownerLine = owner->Line ? owner->Line->Height() : 0;
    if (summed + ownerLine < owner->OwnerTextHeight) {
        lowest->TextHeight = clampCoordinate(qint64(lowest->Line->Height()) + owner->OwnerTextHeight
                                             - summed - ownerLine);
        LayoutLine(lowest->Line, nullptr);
    }
}

} // namespace

void ComputeCellHeights(TReportCell *cell)
{
    const int borders = cell->TopWidth + cell->BottomWidth;
    // The margins leave no width for text, so nothing is measured and the cell gets its borders
    // plus a fixed 18.
    if (2 * cell->InnerMargin >= cell->Width()) {
        cell->TextHeight = borders + 18;
        // An owner too narrow for text still lays its slaves out (their heights come from it).
        if (!cell->Owner && !cell->Slaves.isEmpty()) {
            cell->OwnerTextHeight = cell->TextHeight;
            if (cell->Line)
                LayoutLine(cell->Line, nullptr);
            computeSlaveHeights(cell);
        }
        return;
    }
    if (cell->Owner) {
        // A slave shows no text of its own, but its line counts towards the owner's area, so the
        // owner's slaves are sized again, using the OwnerTextHeight from the owner's last
        // measurement.
        cell->TextHeight = slaveBaseHeight(cell);
        computeSlaveHeights(cell->Owner);
        return;
    }
    int h = MeasureText(cell->Text, cell->Font, cell->Width() - 2 * cell->InnerMargin,
                        cell->HorzAlign);
    if (h <= 0)
        h = 16;
    if (cell->Slaves.isEmpty()) {
        // The extra 2 are the pixel above and the pixel below the text that LayoutCellRects takes
        // off again: text of 16 with borders of 1 and 1 gives 20, and the text rectangle comes out
        // 16 high.
        cell->TextHeight = h + borders + 2;
        return;
    }
    // The full need goes to OwnerTextHeight, while TextHeight asks just a base height of the
    // owner's own line; otherwise that line alone would grow to hold the whole text.
    cell->OwnerTextHeight = h + borders + 2;
    cell->TextHeight = borders + 18;
    // The owner's line must have its new height before the slaves are sized, since that height is
    // subtracted from what they have to supply.
    if (cell->Line)
        LayoutLine(cell->Line, nullptr);
    computeSlaveHeights(cell);
}

// Sets the line's text height to the largest fixed or text height of its cells, 0 without cells,
// and chains the cells from left to right: widths 50 and 30 starting at 10 give lefts 10 and 60.
// Without `firstLeft` the first cell stays where it is, so an indented line keeps its indent.
void LayoutLine(TReportLine *line, const int *firstLeft)
{
    int height = 0;
    int left = 0;
    for (int i = 0; i < line->CellCount(); ++i) {
        TReportCell *cell = line->Cell(i);
        height = std::max({height, cell->FixedHeight, cell->TextHeight});
        cell->Index = i;
        if (i == 0) {
            if (firstLeft)
                cell->Left = *firstLeft;
        } else {
            cell->Left = left;
        }
        left = cell->Left + cell->Width();
    }
    line->TextHeight = height;
}

// Needs final line tops and heights, so Layout calls it last. An owner's bounds reach down over
// the lines of its slaves.
void LayoutCellRects(TReportCell *cell)
{
    const TReportLine *line = cell->Line;
    const int top = line ? line->Top : 0;
    const int lineHeight = line ? line->Height() : 0;
    TCellRect &b = cell->Bounds;
    TCellRect &t = cell->TextBounds;
    b.Left = cell->Left;
    b.Top = top;
    b.Right = cell->Left + cell->Width();
    int free = 0;
    if (!cell->Slaves.isEmpty()) {
        qint64 bottom = qint64(top) + lineHeight;
        for (const TReportCell *slave : cell->Slaves)
            bottom += slave->Line ? slave->Line->Height() : 0;
        b.Bottom = clampCoordinate(bottom);
        t = {cell->Left + cell->InnerMargin + 1, top + cell->TopWidth + 1,
             cell->Left + cell->Width() - cell->InnerMargin,
             top + cell->OwnerTextHeight - cell->BottomWidth - 1};
        free = b.Height() - cell->OwnerTextHeight;
    } else {
        b.Bottom = top + lineHeight;
        t = {cell->Left + cell->InnerMargin + 1, top + cell->TopWidth + 1,
             cell->Left + cell->Width() - cell->InnerMargin - 1,
             top + cell->TextHeight - cell->BottomWidth - 1};
        free = lineHeight - cell->TextHeight;
    }
    // The spare height moves the text rectangle down: with 20 spare, centred text moves by 10 and
    // bottom text by 20. An odd 5 centres to 3.
    const int shift = cell->VertAlign == 1 ? RoundHalfUp(free / 2.0)
                      : cell->VertAlign == 2 ? free
                                             : 0;
    t.Top += shift;
    t.Bottom += shift;
}

} // namespace reportmodel

// --- cells

TReportCell::TReportCell() : Font(reportmodel::DefaultFont()) {}

TReportCell::~TReportCell() = default;

// Text, picture, line and merge links stay as they were. Computed heights and positions are not
// copied either, so the cell needs a layout afterwards.
void TReportCell::CopyLook(const TReportCell &other)
{
    InnerMargin = other.InnerMargin;
    m_width = other.m_width;
    FixedHeight = other.FixedHeight;
    LeftShown = other.LeftShown;
    TopShown = other.TopShown;
    RightShown = other.RightShown;
    BottomShown = other.BottomShown;
    LeftWidth = other.LeftWidth;
    TopWidth = other.TopWidth;
    RightWidth = other.RightWidth;
    BottomWidth = other.BottomWidth;
    Diagonal = other.Diagonal;
    TextColor = other.TextColor;
    FillColor = other.FillColor;
    HorzAlign = other.HorzAlign;
    VertAlign = other.VertAlign;
    Font = other.Font;
}

void TReportCell::AddSlave(TReportCell *slave)
{
    if (!slave || slave == this || slave->Owner == this)
        return;
    // Leaving the old owner first keeps the cell from being listed under two owners.
    if (slave->Owner)
        slave->Owner->RemoveSlave(slave);
    // The texts are joined without a separator: "ab" and "cd" become "abcd".
    Text += slave->Text;
    slave->Text.clear();
    slave->Owner = this;
    Slaves.append(slave);
    // A slave has no slaves of its own: they move here, after it.
    for (TReportCell *moved : std::as_const(slave->Slaves)) {
        moved->Owner = this;
        Slaves.append(moved);
    }
    slave->Slaves.clear();
}

void TReportCell::RemoveSlave(TReportCell *slave)
{
    // A cell that is not in the list keeps its Owner. Text gathered by AddSlave stays with the
    // owner.
    if (Slaves.removeOne(slave))
        slave->Owner = nullptr;
}

void TReportCell::ReleaseSlaves()
{
    // The links are cleared here rather than through RemoveSlave, which would change the list
    // during the loop.
    for (TReportCell *slave : std::as_const(Slaves))
        slave->Owner = nullptr;
    Slaves.clear();
}

QImage TReportCell::PictureImage() const
{
    return Picture.isEmpty() ? QImage() : QImage::fromData(Picture, "BMP");
}

void TReportCell::SetPicture(const QImage &image)
{
    Picture.clear();
    QBuffer buffer(&Picture);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    // A null image writes no bytes, so setting one has the same result as ClearPicture.
    HasPicture = !Picture.isEmpty();
}

void TReportCell::ClearPicture()
{
    Picture.clear();
    HasPicture = false;
}

// --- lines

TReportLine::~TReportLine()
{
    // Cut the links of this line's cells before they go, so no other cell keeps a dangling one.
    for (auto &cell : m_cells) {
        if (cell->Owner)
            cell->Owner->RemoveSlave(cell.get());
        cell->ReleaseSlaves();
    }
}

TReportCell *TReportLine::AppendCell()
{
    return InsertCell(CellCount());
}

// `index` must lie in 0 .. CellCount(), which is not checked. The line keeps ownership of the
// returned cell; its Index and Left are set by the next LayoutLine.
TReportCell *TReportLine::InsertCell(int index)
{
    auto cell = std::make_unique<TReportCell>();
    cell->Line = this;
    TReportCell *raw = cell.get();
    m_cells.insert(m_cells.begin() + index, std::move(cell));
    return raw;
}

void TReportLine::DeleteCell(int index)
{
    TReportCell *cell = Cell(index);
    // The cell's destructor unlinks nothing, so both directions are cut before the erase. Released
    // slaves live on as plain cells.
    if (cell->Owner)
        cell->Owner->RemoveSlave(cell);
    cell->ReleaseSlaves();
    m_cells.erase(m_cells.begin() + index);
}

int TReportLine::Width() const
{
    int width = 0;
    for (const auto &cell : m_cells)
        width += cell->Width();
    return width;
}

// --- templates

TReportTemplate::TReportTemplate()
{
    using reportmodel::RoundHalfUp;
    for (size_t i = 0; i < 4; ++i)
        MarginPx[i] = RoundHalfUp(MarginMm[i] * double(reportmodel::kScreenDpi) / 25.0);
}

TReportTemplate::~TReportTemplate()
{
    ClearLines();
}

// A move hands over the owning pointers while lines and cells keep their addresses, so the links
// between them stay valid.
TReportTemplate::TReportTemplate(TReportTemplate &&) noexcept = default;
TReportTemplate &TReportTemplate::operator=(TReportTemplate &&) noexcept = default;

TReportLine *TReportTemplate::AppendLine()
{
    return InsertLine(LineCount());
}

TReportLine *TReportTemplate::InsertLine(int index)
{
    auto line = std::make_unique<TReportLine>();
    TReportLine *raw = line.get();
    m_lines.insert(m_lines.begin() + index, std::move(line));
    return raw;
}

void TReportTemplate::DeleteLine(int index)
{
    // The line's destructor cuts the merge links into other lines. The lines below keep their old
    // Index and Top until Layout.
    m_lines.erase(m_lines.begin() + index);
}

void TReportTemplate::AdoptLine(std::unique_ptr<TReportLine> line)
{
    m_lines.push_back(std::move(line));
}

std::unique_ptr<TReportLine> TReportTemplate::TakeLine(int index)
{
    // The line is moved out before its empty slot is erased, so its destructor does not run and
    // merge links to cells in other lines survive.
    auto line = std::move(m_lines[size_t(index)]);
    m_lines.erase(m_lines.begin() + index);
    return line;
}

void TReportTemplate::ClearLines()
{
    // Lines go one at a time from the end, each unlinking itself from those still present.
    while (!m_lines.empty())
        m_lines.pop_back();
}

void TReportTemplate::SetMargins(int left, int top, int right, int bottom)
{
    // Unchanged millimetres leave MarginPx alone, so the pixel values set by the constructor stay
    // until a margin really differs.
    if (MarginMm == std::array<int32_t, 4>{left, top, right, bottom})
        return;
    MarginMm = {left, top, right, bottom};
    using reportmodel::RoundHalfEven;
    MarginPx = {RoundHalfEven(left * reportmodel::kPixelsPerMmX),
                RoundHalfEven(top * reportmodel::kPixelsPerMmY),
                RoundHalfEven(right * reportmodel::kPixelsPerMmX),
                RoundHalfEven(bottom * reportmodel::kPixelsPerMmY)};
}

// With `gridLefts` every line starts at the left margin; without it each line's first cell keeps
// its own Left.
void TReportTemplate::Layout(bool gridLefts)
{
    using namespace reportmodel;
    // Plain cells first, so that the lines their owners' slaves sit in have their heights;
    // slaves start from their base height (their owners size them below).
    for (auto &line : m_lines)
        for (int i = 0; i < line->CellCount(); ++i) {
            TReportCell *cell = line->Cell(i);
            if (cell->Owner)
                cell->TextHeight = slaveBaseHeight(cell);
            else if (cell->Slaves.isEmpty())
                ComputeCellHeights(cell);
        }
    const int left = MarginPx[0];
    for (auto &line : m_lines)
        LayoutLine(line.get(), gridLefts ? &left : nullptr);
    auto placeLines = [this] {
        qint64 top = MarginPx[1];
        for (size_t i = 0; i < m_lines.size(); ++i) {
            TReportLine *line = m_lines[i].get();
            line->Index = int32_t(i);
            line->Top = clampCoordinate(top);
            top += line->Height();
        }
    };
    // Owners find their lowest slave by the line tops.
    placeLines();
    for (auto &line : m_lines)
        for (int i = 0; i < line->CellCount(); ++i)
            if (!line->Cell(i)->Slaves.isEmpty())
                ComputeCellHeights(line->Cell(i));
    // Sizing the owners may have stretched lines, which moves everything below: a line grown from
    // 20 to 60 pushes the later ones down by 40.
    placeLines();
    for (auto &line : m_lines) {
        const int first = line->CellCount() ? line->Cell(0)->Left : 0;
        line->Bounds = {first, line->Top, first + line->Width(), line->Top + line->Height()};
        for (int i = 0; i < line->CellCount(); ++i)
            LayoutCellRects(line->Cell(i));
    }
}

int TReportTemplate::LinesHeight() const
{
    // Sums the heights of the last layout, without the page margins.
    int height = 0;
    for (const auto &line : m_lines)
        height += line->Height();
    return height;
}
