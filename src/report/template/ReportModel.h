#pragma once
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The report template model: a page of free-form lines of cells, laid out in screen pixels at
// 100 % zoom. Shared by the template grid control and the report runtime; each holds a model of
// its own built from these classes.

class TReportLine;

// A rectangle as the template stream stores it: right and bottom are the exclusive edges.
struct TCellRect
{
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TCellRect &) const = default;
};

// The 60-byte Windows logical font kept in every cell.
struct TLogFont
{
    int32_t Height = 0, Width = 0, Escapement = 0, Orientation = 0, Weight = 0;
    uint8_t Italic = 0, Underline = 0, StrikeOut = 0, CharSet = 0, OutPrecision = 0,
            ClipPrecision = 0, Quality = 0, PitchAndFamily = 0;
    std::array<char, 32> FaceName{};

    QString Face() const;
    void SetFace(const QString &face);
    bool operator==(const TLogFont &) const = default;
};

namespace reportmodel {
// Screen dots per inch of the template geometry (the page is laid out in screen pixels).
constexpr int kScreenDpi = 96;
// Pixels per millimetre across and down.
constexpr double kPixelsPerMmX = 3.6095238;
constexpr double kPixelsPerMmY = 3.49158249158;
// The longest text or display format a cell holds, in GBK bytes.
constexpr int kMaxCellTextBytes = 3000;
// The page of a machine without a printer.
constexpr int kDefaultPageWidth = 758;
constexpr int kDefaultPageHeight = 1037;

// "宋体", character set 1, 12 points on the screen.
TLogFont DefaultFont();
// The font that draws a cell text; `scale` maps template pixels to the device.
QFont ToQFont(const TLogFont &font, double scale = 1.0);
int RoundHalfUp(double value);
int RoundHalfEven(double value);
} // namespace reportmodel

class TReportCell
{
public:
    TReportCell();
    ~TReportCell();
    TReportCell(const TReportCell &) = delete;
    TReportCell &operator=(const TReportCell &) = delete;

    // Copies the look of `other` (borders, diagonals, colours, alignments, font, widths and the
    // fixed height): no text, format, picture or merge links.
    void CopyLook(const TReportCell &other);

    int Width() const { return m_width; }
    void SetWidth(int width) { m_width = width < 10 ? 10 : width; }

    bool IsSlave() const { return Owner != nullptr; }
    // Merges `slave` into this cell: its text is appended here; a slave's own slaves move here.
    void AddSlave(TReportCell *slave);
    // Takes `slave` out of the slave list (its owner is cleared).
    void RemoveSlave(TReportCell *slave);
    // Clears every slave's owner and empties the list; the slaves' texts stay empty.
    void ReleaseSlaves();

    // The picture decoded from the stored BMP bytes (null when there is none).
    QImage PictureImage() const;
    // Stores `image` as a BMP file and sets has-picture.
    void SetPicture(const QImage &image);
    void ClearPicture();

    int32_t InnerMargin = 5;
    TReportLine *Line = nullptr;
    TReportCell *Owner = nullptr;
    QList<TReportCell *> Slaves;
    int32_t Index = -1;
    int32_t Left = 0;
    TCellRect Bounds;
    TCellRect TextBounds;
    int32_t FixedHeight = 0;
    int32_t TextHeight = 0;
    int32_t OwnerTextHeight = 0;
    bool LeftShown = true, TopShown = true, RightShown = true, BottomShown = true;
    int32_t LeftWidth = 1, TopWidth = 1, RightWidth = 1, BottomWidth = 1;
    int32_t Diagonal = 0;
    uint32_t TextColor = 0;
    uint32_t FillColor = 0xFFFFFF;
    int32_t HorzAlign = 0; // 0 left, 1 centre, 2 right
    int32_t VertAlign = 1; // 0 top, 1 centre, 2 bottom
    QString Text;
    QString DisplayFormat;
    QByteArray Picture; // a complete BMP file
    bool HasPicture = false;
    TLogFont Font;

private:
    int32_t m_width = 0;
};

class TReportLine
{
public:
    TReportLine() = default;
    ~TReportLine();
    TReportLine(const TReportLine &) = delete;
    TReportLine &operator=(const TReportLine &) = delete;

    int CellCount() const { return int(m_cells.size()); }
    TReportCell *Cell(int i) const { return m_cells[size_t(i)].get(); }
    TReportCell *AppendCell();
    TReportCell *InsertCell(int index);
    // Frees the cell at `index` (its merge links are cut first).
    void DeleteCell(int index);

    int Height() const { return FixedHeight > TextHeight ? FixedHeight : TextHeight; }
    // The sum of the cell widths.
    int Width() const;

    int32_t Index = 0;
    int32_t TextHeight = 0;
    int32_t FixedHeight = 0;
    int32_t Top = 0;
    TCellRect Bounds;

private:
    std::vector<std::unique_ptr<TReportCell>> m_cells;
};

// Page settings and lines of one template (or of one generated page).
class TReportTemplate
{
public:
    TReportTemplate();
    ~TReportTemplate();
    TReportTemplate(const TReportTemplate &) = delete;
    TReportTemplate &operator=(const TReportTemplate &) = delete;
    TReportTemplate(TReportTemplate &&) noexcept;
    TReportTemplate &operator=(TReportTemplate &&) noexcept;

    int LineCount() const { return int(m_lines.size()); }
    TReportLine *Line(int i) const { return m_lines[size_t(i)].get(); }
    TReportLine *AppendLine();
    TReportLine *InsertLine(int index);
    void DeleteLine(int index);
    // Takes ownership of a line made elsewhere, appended at the end.
    void AdoptLine(std::unique_ptr<TReportLine> line);
    std::unique_ptr<TReportLine> TakeLine(int index);
    void ClearLines();

    // Margins in millimetres (left, top, right, bottom); the pixels follow with the factors
    // across and down, halves to even. Does nothing when all four are the current values.
    void SetMargins(int left, int top, int right, int bottom);
    std::array<int32_t, 4> Margins() const { return MarginMm; }

    // Lays every cell and line out again: heights, numbering, lefts, tops and rectangles.
    // `gridLefts`: the first cell of every line starts at the left margin (the grid control);
    // otherwise lines keep their first cell's left (the runtime).
    void Layout(bool gridLefts);
    // Sum of the line heights.
    int LinesHeight() const;

    int32_t Zoom = 100;
    int32_t PageWidth = reportmodel::kDefaultPageWidth;
    int32_t PageHeight = reportmodel::kDefaultPageHeight;
    std::array<int32_t, 4> MarginPx{}; // left, top, right, bottom
    std::array<int32_t, 4> MarginMm{20, 20, 10, 15};
    uint8_t Reserved1 = 1;
    int32_t Reserved2 = 2000;
    int32_t Reserved3 = 1;
    int32_t PaperSize = 0;
    int32_t Orientation = 0;
    int32_t PaperLength = 0;
    int32_t PaperWidth = 0;
    int32_t FooterStart = 0;

private:
    std::vector<std::unique_ptr<TReportLine>> m_lines;
};

namespace reportmodel {
// Computes the heights of one cell (and, for an owner, of its slaves) as the layout does.
void ComputeCellHeights(TReportCell *cell);
// Lays out one line: its text height from its cells, cell numbering and (with `firstLeft` set)
// the lefts from `firstLeft` on.
void LayoutLine(TReportLine *line, const int *firstLeft);
// The rectangles of one cell from its line's top and height.
void LayoutCellRects(TReportCell *cell);
// The height a text needs in a cell of `width` with this font and alignment (word-wrapped).
int MeasureText(const QString &text, const TLogFont &font, int width, int horzAlign);
} // namespace reportmodel
