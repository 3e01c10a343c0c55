/*
 * Writes a report template to a little-endian binary stream and reads it back, accepting three
 * magic values but writing kMagic alone. Write puts out the page header, the cell counts, the
 * lines with their cells and a trailer, and Read has to take the fields in exactly that order.
 * Merge links travel as line and cell numbers, which Read collects first and turns into pointers
 * once the cells are filled. Failed checks throw Damaged, which Read catches and reports as a
 * ReadError; the caller's template is replaced only after the last check has passed.
 */
#include "report/template/TemplateStream.h"

#include "platform/image/Picture.h"
#include "platform/text/Gbk.h"

#include <QHash>
#include <QtEndian>
#include <cstring>
#include <vector>

namespace templatestream {

namespace {

// Upper bounds of the stored lengths; beyond them a stream is damaged, not a template.
constexpr qint32 kMaxLength = 32767;   // widths, heights, margins of a cell in pixels
constexpr qint32 kMaxPage = 10000000;  // page width and height in pixels
constexpr qint32 kMaxPenWidth = 255;
constexpr qint64 kMaxLines = kMaxTemplateLines;
constexpr qint64 kMaxCellsPerLine = kMaxTemplateCellsPerLine;

// Writes at a moving position inside a byte array owned by the caller, which must outlive the
// writer. Bytes already there are overwritten, and what lies beyond the last written byte stays as
// it was.
class Writer
{
public:
    explicit Writer(QByteArray &out, qint64 position) : m_out(out), m_pos(position) {}
    void bytes(const char *data, qint64 n)
    {
        // The array grows only when the write runs past its end: with 10 bytes present, 4 bytes at
        // position 8 resize it to 12.
        if (m_pos + n > m_out.size())
            m_out.resize(m_pos + n);
        std::memcpy(m_out.data() + m_pos, data, size_t(n));
        m_pos += n;
    }
    void u8(quint8 v) { bytes(reinterpret_cast<const char *>(&v), 1); }
    void u16(quint16 v)
    {
        const quint16 le = qToLittleEndian(v);
        bytes(reinterpret_cast<const char *>(&le), 2);
    }
    void i32(qint32 v)
    {
        const qint32 le = qToLittleEndian(v);
        bytes(reinterpret_cast<const char *>(&le), 4);
    }
    void rect(const TCellRect &r)
    {
        i32(r.Left);
        i32(r.Top);
        i32(r.Right);
        i32(r.Bottom);
    }
    void text(const QString &s)
    {
        const QByteArray b = gbk::encode(s);
        // The count is in encoded GBK bytes, not characters, and no terminator follows;
        // Reader::text relies on both.
        i32(qint32(b.size()));
        bytes(b.constData(), b.size());
    }

private:
    QByteArray &m_out;
    qint64 m_pos;
};

// Thrown inside this namespace and caught in Read. The pointer is kept without a copy, which works
// because the labels passed here are string literals.
struct Damaged
{
    const char *what;
};

// Reads fields in sequence from an array it refers to but does not own. All access goes through
// take, so the bounds check there covers each field; the label passed along names the field in the
// error.
class Reader
{
public:
    Reader(const QByteArray &data, qint64 position) : m_data(data), m_pos(position) {}
    qint64 remaining() const { return m_data.size() - m_pos; }
    const char *take(qint64 n, const char *what)
    {
        // The check comes before the position moves, and a negative length is refused too. The
        // returned pointer points into the stream's own bytes, so callers copy what they keep; a
        // length of 0 peeks without advancing.
        if (n < 0 || n > remaining())
            throw Damaged{what};
        const char *p = m_data.constData() + m_pos;
        m_pos += n;
        return p;
    }
    quint8 u8(const char *what) { return quint8(*take(1, what)); }
    quint16 u16(const char *what) { return qFromLittleEndian<quint16>(take(2, what)); }
    qint32 i32(const char *what) { return qFromLittleEndian<qint32>(take(4, what)); }
    qint32 ranged(const char *what, qint32 low, qint32 high)
    {
        const qint32 v = i32(what);
        // Both limits are allowed values.
        if (v < low || v > high)
            throw Damaged{what};
        return v;
    }
    TCellRect rect(const char *what)
    {
        TCellRect r;
        r.Left = i32(what);
        r.Top = i32(what);
        r.Right = i32(what);
        r.Bottom = i32(what);
        return r;
    }
    QString text(const char *what)
    {
        const qint32 n = i32(what);
        // The length is checked before any bytes are taken, so a damaged count cannot swallow the
        // fields that follow.
        if (n < 0 || n > reportmodel::kMaxCellTextBytes)
            throw Damaged{what};
        // A text that is not GBK is damage, not something to guess at.
        bool ok = false;
        const QString decoded = gbk::decode(QByteArray(take(n, what), n), &ok);
        if (!ok)
            throw Damaged{what};
        return decoded;
    }

private:
    const QByteArray &m_data;
    qint64 m_pos;
};

// A cell named by its position in the template; -1 in both fields stands for no cell.
struct CellRef
{
    qint32 line = -1, cell = -1;
};

// Size of a cell record without its texts and picture, by version.
qint64 minimumCellRecord(quint16 magic)
{
    // The 100 bytes are four integers (16), two rectangles (32), three heights (12), four borders
    // of 5 bytes (20) and five more integers (20). The sum is 176, or 180 with the display format
    // count and 181 with the picture flag. A field added to the cell record has to be added here
    // as well.
    qint64 size = 100 + 4 + 60 + 8 + 4; // fixed part, text count, font, owner, slave count
    if (magic != kMagicPlain)
        size += 4; // display format count
    if (magic == kMagic)
        size += 1; // has picture
    return size;
}

// Puts out 60 bytes: five integers, eight single bytes and the 32-byte face name, unused bytes
// included. readFont takes them in the same order.
void writeFont(Writer &w, const TLogFont &f)
{
    w.i32(f.Height);
    w.i32(f.Width);
    w.i32(f.Escapement);
    w.i32(f.Orientation);
    w.i32(f.Weight);
    for (quint8 b : {f.Italic, f.Underline, f.StrikeOut, f.CharSet, f.OutPrecision,
                     f.ClipPrecision, f.Quality, f.PitchAndFamily})
        w.u8(b);
    w.bytes(f.FaceName.data(), 32);
}

TLogFont readFont(Reader &r)
{
    TLogFont f;
    f.Height = r.i32("font");
    f.Width = r.i32("font");
    f.Escapement = r.i32("font");
    f.Orientation = r.i32("font");
    f.Weight = r.i32("font");
    for (quint8 *b : {&f.Italic, &f.Underline, &f.StrikeOut, &f.CharSet, &f.OutPrecision,
                      &f.ClipPrecision, &f.Quality, &f.PitchAndFamily})
        *b = r.u8("font");
    std::memcpy(f.FaceName.data(), r.take(32, "font"), 32);
    return f;
}

void writeBorder(Writer &w, bool shown, qint32 width)
{
    w.u8(shown ? 1 : 0);
    w.i32(width);
}

QByteArray readPicture(Reader &r)
{
    if (r.remaining() < 14)
        throw Damaged{"picture"};
    // Taking 0 bytes looks at the header without consuming it, so the whole picture, header
    // included, can be taken below.
    const char *head = r.take(0, "picture");
    if (head[0] != 'B' || head[1] != 'M')
        throw Damaged{"picture"};
    // The stream stores no separate picture length; the size field inside the BMP is what tells
    // where the next field of the cell begins.
    const quint32 size = qFromLittleEndian<quint32>(head + 2);
    if (size < 26 || qint64(size) > r.remaining())
        throw Damaged{"picture"};
    // This constructor copies the bytes, so the cell's picture does not depend on the stream
    // array.
    QByteArray bmp(r.take(qint64(size), "picture"), qint64(size));
    // The header's promise is checked against the bytes the picture holds before decoding:
    // rows shorter than the width, pixel data inside the header or past the picture.
    if (image::decodeBmp(bmp).isNull())
        throw Damaged{"picture"};
    return bmp;
}

} // namespace

void Write(const TReportTemplate &tpl, QByteArray &out, qint64 position)
{
    Writer w(out, position);
    w.u16(kMagic);
    // Stands in the zoom position; the template's own Zoom is not written.
    w.i32(100);
    w.i32(tpl.PageWidth);
    w.i32(tpl.PageHeight);
    for (qint32 v : tpl.MarginPx)
        w.i32(v);
    for (qint32 v : tpl.MarginMm)
        w.i32(v);
    w.u8(tpl.Reserved1);
    w.i32(tpl.Reserved2);
    w.i32(tpl.Reserved3);
    w.i32(tpl.LineCount());
    // All cell counts come ahead of the first line, which lets Read check the total size and
    // create the cells before it reads their contents.
    for (int i = 0; i < tpl.LineCount(); ++i)
        w.i32(tpl.Line(i)->CellCount());
    for (int i = 0; i < tpl.LineCount(); ++i) {
        const TReportLine *line = tpl.Line(i);
        w.i32(line->Index);
        w.i32(line->TextHeight);
        w.i32(line->FixedHeight);
        w.i32(line->Top);
        w.rect(line->Bounds);
        for (int c = 0; c < line->CellCount(); ++c) {
            const TReportCell *cell = line->Cell(c);
            w.i32(cell->InnerMargin);
            w.i32(cell->Index);
            w.i32(cell->Left);
            w.i32(cell->Width());
            w.rect(cell->Bounds);
            w.rect(cell->TextBounds);
            w.i32(cell->FixedHeight);
            w.i32(cell->TextHeight);
            w.i32(cell->OwnerTextHeight);
            writeBorder(w, cell->LeftShown, cell->LeftWidth);
            writeBorder(w, cell->TopShown, cell->TopWidth);
            writeBorder(w, cell->RightShown, cell->RightWidth);
            writeBorder(w, cell->BottomShown, cell->BottomWidth);
            w.i32(cell->Diagonal);
            // The casts keep the bit pattern, and Read casts back to unsigned.
            w.i32(qint32(cell->TextColor));
            w.i32(qint32(cell->FillColor));
            w.i32(cell->HorzAlign);
            w.i32(cell->VertAlign);
            w.text(cell->Text);
            w.text(cell->DisplayFormat);
            // The flag needs both conditions, because a set flag makes Read expect a BMP right
            // after it. The picture goes out raw, so its header size must equal its byte count.
            const bool picture = cell->HasPicture && !cell->Picture.isEmpty();
            w.u8(picture ? 1 : 0);
            if (picture)
                w.bytes(cell->Picture.constData(), cell->Picture.size());
            writeFont(w, cell->Font);
            if (cell->Owner) {
                // Links are written from the Index fields, but Read takes them as positions. Lines
                // and cells therefore have to be numbered by position, from 0, when the template
                // is written.
                w.i32(cell->Owner->Line ? cell->Owner->Line->Index : -1);
                w.i32(cell->Owner->Index);
            } else {
                w.i32(-1);
                w.i32(-1);
            }
            w.i32(qint32(cell->Slaves.size()));
            for (const TReportCell *slave : cell->Slaves) {
                w.i32(slave->Line ? slave->Line->Index : -1);
                w.i32(slave->Index);
            }
        }
    }
    w.i32(tpl.PaperSize);
    w.i32(tpl.Orientation);
    w.i32(tpl.PaperLength);
    w.i32(tpl.PaperWidth);
    w.i32(tpl.FooterStart);
}

// Starts from an empty array, so the result holds the template and nothing else.
QByteArray Write(const TReportTemplate &tpl)
{
    QByteArray out;
    Write(tpl, out, 0);
    return out;
}

ReadError Read(const QByteArray &data, qint64 position, TReportTemplate &out, QString *detail)
{
    // A missing or unknown magic gives NotTemplate; once the magic is accepted, failed checks give
    // Damaged. In both cases the output template is left untouched.
    if (position < 0 || position + 2 > data.size()) {
        if (detail)
            *detail = QStringLiteral("magic");
        return ReadError::NotTemplate;
    }
    Reader r(data, position);
    const quint16 magic = r.u16("magic");
    if (magic != kMagicPlain && magic != kMagicFormats && magic != kMagic) {
        if (detail)
            *detail = QStringLiteral("magic");
        return ReadError::NotTemplate;
    }
    // Everything is read into a local template, so a failure halfway never shows in the caller's.
    TReportTemplate tpl;
    try {
        r.i32("zoom"); // read and dropped: the zoom is 100
        tpl.Zoom = 100;
        tpl.PageWidth = r.ranged("page size", 1, kMaxPage);
        tpl.PageHeight = r.ranged("page size", 1, kMaxPage);
        for (qint32 &v : tpl.MarginPx)
            v = r.ranged("margins", -kMaxLength, kMaxLength);
        for (qint32 &v : tpl.MarginMm)
            v = r.ranged("margins", -kMaxLength, kMaxLength);
        tpl.Reserved1 = r.u8("header");
        tpl.Reserved2 = r.i32("header");
        tpl.Reserved3 = r.i32("header");
        const qint32 lines = r.i32("line count");
        // Each line needs at least its 4-byte count, so a line count the remaining bytes cannot
        // hold is refused before the vector is allocated.
        if (lines < 0 || lines > kMaxLines || qint64(lines) * 4 > r.remaining())
            throw Damaged{"line count"};
        std::vector<qint32> counts(size_t(lines), 0);
        qint64 needed = 0;
        for (qint32 &count : counts) {
            count = r.i32("cell count");
            if (count < 0 || count > kMaxCellsPerLine)
                throw Damaged{"cell count"};
            // A line record is 32 bytes without its cells: four integers and a rectangle. The sum
            // is kept in 64 bits so that large counts do not overflow it.
            needed += 32 + qint64(count) * minimumCellRecord(magic);
        }
        // The 20 bytes are the five trailer integers. One line of two cells under kMagic needs 32
        // + 2 * 181 + 20 = 414 bytes. Testing this first keeps damaged counts from creating cells
        // the stream cannot fill.
        if (needed + 20 > r.remaining())
            throw Damaged{"cell count"};
        // Every line with its placeholder cells first, so that references resolve.
        for (qint32 count : counts) {
            TReportLine *line = tpl.AppendLine();
            for (qint32 c = 0; c < count; ++c)
                line->AppendCell();
        }
        struct Links
        {
            CellRef owner;
            std::vector<CellRef> slaves;
        };
        // Holds the links by line and cell position until the pointers can be set.
        std::vector<std::vector<Links>> links;
        links.resize(size_t(lines));
        for (qint32 l = 0; l < lines; ++l) {
            TReportLine *line = tpl.Line(l);
            // The stored number is kept but not compared with the position; the link checks below
            // work with positions instead.
            line->Index = r.i32("line");
            line->TextHeight = r.i32("line");
            line->FixedHeight = r.ranged("line height", 0, kMaxLength);
            line->Top = r.i32("line");
            line->Bounds = r.rect("line");
            links[size_t(l)].resize(size_t(counts[size_t(l)]));
            for (qint32 c = 0; c < counts[size_t(l)]; ++c) {
                TReportCell *cell = line->Cell(c);
                cell->InnerMargin = r.ranged("inner margin", 0, kMaxLength);
                cell->Index = r.i32("cell");
                cell->Left = r.ranged("cell left", -kMaxLength * 8, kMaxLength * 8);
                // SetWidth raises anything below 10, so a stored width of 4 or -20 becomes 10.
                cell->SetWidth(r.ranged("cell width", -kMaxLength, kMaxLength));
                cell->Bounds = r.rect("cell");
                cell->TextBounds = r.rect("cell");
                cell->FixedHeight = r.ranged("cell height", 0, kMaxLength);
                cell->TextHeight = r.i32("cell");
                cell->OwnerTextHeight = r.i32("cell");
                cell->LeftShown = r.u8("border") != 0;
                cell->LeftWidth = r.ranged("border", 0, kMaxPenWidth);
                cell->TopShown = r.u8("border") != 0;
                cell->TopWidth = r.ranged("border", 0, kMaxPenWidth);
                cell->RightShown = r.u8("border") != 0;
                cell->RightWidth = r.ranged("border", 0, kMaxPenWidth);
                cell->BottomShown = r.u8("border") != 0;
                cell->BottomWidth = r.ranged("border", 0, kMaxPenWidth);
                cell->Diagonal = r.i32("cell");
                cell->TextColor = quint32(r.i32("cell"));
                cell->FillColor = quint32(r.i32("cell"));
                cell->HorzAlign = r.i32("cell");
                cell->VertAlign = r.i32("cell");
                cell->Text = r.text("text");
                // Older streams lack these fields, and the cell then keeps its defaults: an empty
                // display format and no picture.
                if (magic != kMagicPlain)
                    cell->DisplayFormat = r.text("display format");
                if (magic == kMagic) {
                    cell->HasPicture = r.u8("picture") != 0;
                    if (cell->HasPicture)
                        cell->Picture = readPicture(r);
                }
                cell->Font = readFont(r);
                Links &link = links[size_t(l)][size_t(c)];
                link.owner.line = r.i32("owner");
                link.owner.cell = r.i32("owner");
                const qint32 slaves = r.i32("slave count");
                // A reference takes 8 bytes, so the count is held against the remaining bytes
                // before the list is sized.
                if (slaves < 0 || qint64(slaves) * 8 > r.remaining())
                    throw Damaged{"slave count"};
                link.slaves.resize(size_t(slaves));
                for (CellRef &ref : link.slaves) {
                    ref.line = r.i32("slave");
                    ref.cell = r.i32("slave");
                }
            }
        }
        tpl.PaperSize = r.i32("trailer");
        tpl.Orientation = r.i32("trailer");
        tpl.PaperLength = r.i32("trailer");
        tpl.PaperWidth = r.i32("trailer");
        tpl.FooterStart = r.i32("trailer");

        // Maps a line to its real position, since its Index came from the stream and may differ.
        QHash<const TReportLine *, qint32> lineOf;
        for (qint32 l = 0; l < lines; ++l)
            lineOf.insert(tpl.Line(l), l);
        // Checks upper limits only, so callers sort out negative numbers first. The line has to be
        // tested before the cell, because it indexes the counts.
        auto resolve = [&](const CellRef &ref) -> TReportCell * {
            if (ref.line >= lines || ref.cell >= counts[size_t(ref.line)])
                throw Damaged{"reference"};
            return tpl.Line(ref.line)->Cell(ref.cell);
        };
        for (qint32 l = 0; l < lines; ++l)
            for (qint32 c = 0; c < counts[size_t(l)]; ++c) {
                TReportCell *cell = tpl.Line(l)->Cell(c);
                const Links &link = links[size_t(l)][size_t(c)];
                // A negative number in either half means the cell has no owner, whereas in a slave
                // list it counts as damage.
                if (link.owner.line >= 0 && link.owner.cell >= 0)
                    cell->Owner = resolve(link.owner);
                for (const CellRef &ref : link.slaves) {
                    if (ref.line < 0 || ref.cell < 0)
                        throw Damaged{"reference"};
                    cell->Slaves.append(resolve(ref));
                }
            }
        // The merge links must form owners over slaves of lower lines, each listed once.
        for (qint32 l = 0; l < lines; ++l)
            for (qint32 c = 0; c < counts[size_t(l)]; ++c) {
                const TReportCell *cell = tpl.Line(l)->Cell(c);
                // An owned cell must have no slaves, its owner must not be owned itself, and the
                // owner must list it exactly once. This rejects chains, a cell that owns itself
                // and duplicate entries.
                if (cell->Owner && (cell->Owner->Owner || !cell->Slaves.isEmpty()
                                    || cell->Owner->Slaves.count(cell) != 1))
                    throw Damaged{"reference"};
                for (const TReportCell *slave : cell->Slaves) {
                    // The reverse direction: a listed cell has to point back to this owner, so two
                    // owners cannot share a slave.
                    if (slave->Owner != cell)
                        throw Damaged{"reference"};
                }
            }
        // The owner sits on a line above its slave.
        for (qint32 l = 0; l < lines; ++l)
            for (qint32 c = 0; c < counts[size_t(l)]; ++c) {
                const TReportCell *cell = tpl.Line(l)->Cell(c);
                if (cell->Owner && lineOf.value(cell->Owner->Line, lines) >= l)
                    throw Damaged{"reference"};
            }
        // Lines and cells live on the heap behind unique_ptr, so the links between cells survive
        // the move.
        out = std::move(tpl);
        if (detail)
            detail->clear();
        return ReadError::None;
    } catch (const Damaged &damaged) {
        // The links read so far may point anywhere: cut them before the lines go.
        for (int l = 0; l < tpl.LineCount(); ++l)
            for (int c = 0; c < tpl.Line(l)->CellCount(); ++c) {
                tpl.Line(l)->Cell(c)->Owner = nullptr;
                tpl.Line(l)->Cell(c)->Slaves.clear();
            }
        // The text is the label of the check that failed, such as "cell count"; callers may pass
        // null when they do not want it.
        if (detail)
            *detail = QString::fromLatin1(damaged.what);
        return ReadError::Damaged;
    }
}

} // namespace templatestream
