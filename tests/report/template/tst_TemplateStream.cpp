/*
 * Checks the binary form of a report template, and the model's rules for merging, measuring and
 * layout. The stream tests write a template and then read it back or inspect its bytes; damaged
 * and older inputs come from patching or cutting a freshly written stream. cellOffsets walks such
 * a stream to find where the parts of each cell begin, and the patches rely on those offsets, so
 * the walk must match the written layout exactly. Tests call Layout before they look at heights or
 * bounds, since it derives them.
 */
#include "report/template/ReportModel.h"
#include "report/template/TemplateStream.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

using templatestream::ReadError;

namespace {

// Works at odd offsets too, which the format needs: the one-byte field at 46 puts the next value
// at 47. There is no bounds check, so the caller keeps at + 4 within the array.
qint32 i32At(const QByteArray &b, qint64 at)
{
    return qFromLittleEndian<qint32>(b.constData() + at);
}

// The non-const data() detaches a shared QByteArray first, so patching a copy of a good stream
// leaves the good one as it was.
void putI32(QByteArray &b, qint64 at, qint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

// A really encoded bitmap, because the reader checks the BM mark and the size stored two bytes in,
// and one test decodes it again. Repeated calls give the same bytes, so tests compare against a
// new call.
QByteArray smallBmp()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(qRgb(200, 10, 10));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Two lines of two cells; the left cells merged (top owner, bottom slave); a picture and
// diagonals on the right top cell; a display format on the bottom right one.
void fillSample(TReportTemplate &tpl)
{
    for (int l = 0; l < 2; ++l) {
        TReportLine *line = tpl.AppendLine();
        for (int c = 0; c < 2; ++c) {
            TReportCell *cell = line->AppendCell();
            cell->SetWidth(120 + 10 * c);
            cell->Text = QStringLiteral("格%1%2").arg(l).arg(c);
        }
    }
    TReportCell *owner = tpl.Line(0)->Cell(0);
    // AddSlave also moves the slave's text: the owner then holds 格00格10 and the slave has none.
    owner->AddSlave(tpl.Line(1)->Cell(0));
    TReportCell *pictured = tpl.Line(0)->Cell(1);
    pictured->Picture = smallBmp();
    pictured->HasPicture = true;
    pictured->Diagonal = 0x001 | 0x400;
    pictured->FillColor = 0x00FF00;
    tpl.Line(1)->Cell(1)->DisplayFormat = QStringLiteral("#,##0.00");
    tpl.Line(1)->Cell(1)->HorzAlign = 2;
    tpl.Line(1)->FixedHeight = 40;
    tpl.Layout(true);
}

// The byte offsets of the parts of a stream written from a 0xAA57 template.
struct CellOffsets
{
    // text, format and slaveCount point at four-byte lengths or counts, picture at a one-byte
    // flag, font at a 60-byte block and owner at a line and cell pair.
    qint64 start, text, format, picture, font, owner, slaveCount, end;
};

// Adds up lengths as it goes, since cells vary in size. A cell without texts, picture or slaves
// takes 100 + 4 + 4 + 1 + 60 + 8 + 4 = 181 bytes. The input must be well formed and of the current
// version, as nothing is checked against the end.
std::vector<CellOffsets> cellOffsets(const QByteArray &s)
{
    std::vector<CellOffsets> cells;
    const qint32 lines = i32At(s, 55);
    std::vector<qint32> counts;
    for (int i = 0; i < lines; ++i)
        counts.push_back(i32At(s, 59 + 4 * i));
    // The cell counts of all lines sit together before the first line block: with two lines that
    // block starts at 59 + 8 = 67, and its first cell at 67 + 32 = 99.
    qint64 at = 59 + 4 * lines;
    for (int l = 0; l < lines; ++l) {
        at += 32;
        for (int c = 0; c < counts[size_t(l)]; ++c) {
            CellOffsets o{};
            o.start = at;
            o.text = at + 100;
            o.format = o.text + 4 + i32At(s, o.text);
            o.picture = o.format + 4 + i32At(s, o.format);
            qint64 next = o.picture + 1;
            // No length is stored in front of a picture. The bitmap's own file size, two bytes
            // into it, tells where the font begins.
            if (s[o.picture] != 0)
                next += qFromLittleEndian<quint32>(s.constData() + next + 2);
            o.font = next;
            o.owner = o.font + 60;
            o.slaveCount = o.owner + 8;
            o.end = o.slaveCount + 4 + 8 * i32At(s, o.slaveCount);
            cells.push_back(o);
            at = o.end;
        }
    }
    return cells;
}

// The same stream in an older version: display formats (0xAA55) and pictures left out.
QByteArray olderVersion(const QByteArray &s, quint16 magic)
{
    const auto cells = cellOffsets(s);
    // Takes the header, the counts and the first line block in one piece. Without cells it takes
    // all but the 20-byte trailer, which is added at the end.
    QByteArray out = s.left(cells.empty() ? s.size() - 20 : cells.front().start);
    qToLittleEndian<quint16>(magic, out.data());
    for (size_t i = 0; i < cells.size(); ++i) {
        const CellOffsets &o = cells[i];
        // Within a line, a cell ends where the next one starts, so a gap means a new line. Bytes
        // between the last cell and the trailer are not copied, so the last line needs at least
        // one cell.
        if (i > 0 && cells[i - 1].end != o.start)
            out += s.mid(cells[i - 1].end, o.start - cells[i - 1].end); // a line block
        // The cut falls before the format's length or the picture's flag, so these go as well as
        // the content they announce.
        out += s.mid(o.start, (magic == templatestream::kMagicPlain ? o.format : o.picture) - o.start);
        out += s.mid(o.font, o.end - o.font);
    }
    out += s.right(20);
    return out;
}

} // namespace

TEST(TemplateStream, EmptyTemplateIsTheHeaderAndTrailer)
{
    TReportTemplate tpl;
    tpl.Zoom = 150; // never written
    tpl.PaperSize = 9;
    tpl.FooterStart = 3;
    const QByteArray s = templatestream::Write(tpl);
    // 59 bytes up to the end of the line count, no table of cell counts, then the 20-byte trailer.
    // PaperSize therefore sits at 59 and FooterStart, the last trailer value, at 59 + 16 = 75.
    ASSERT_EQ(s.size(), 79);
    EXPECT_EQ(quint8(s[0]), 0x57);
    EXPECT_EQ(quint8(s[1]), 0xAA);
    EXPECT_EQ(i32At(s, 2), 100);
    EXPECT_EQ(i32At(s, 6), 758);
    EXPECT_EQ(i32At(s, 10), 1037);
    // Default margins: 20, 20, 10, 15 mm, converted with 96 dpi / 25.
    EXPECT_EQ(i32At(s, 14), 77);
    // 20 * 96 / 25 = 76.8 rounds to 77; 10 gives 38.4 and so 38; 15 gives 57.6 and so 58.
    EXPECT_EQ(i32At(s, 18), 77);
    EXPECT_EQ(i32At(s, 22), 38);
    EXPECT_EQ(i32At(s, 26), 58);
    EXPECT_EQ(i32At(s, 30), 20);
    EXPECT_EQ(i32At(s, 42), 15);
    EXPECT_EQ(quint8(s[46]), 1);
    EXPECT_EQ(i32At(s, 47), 2000);
    EXPECT_EQ(i32At(s, 51), 1);
    EXPECT_EQ(i32At(s, 55), 0);
    EXPECT_EQ(i32At(s, 59), 9);
    EXPECT_EQ(i32At(s, 75), 3);

    TReportTemplate back;
    ASSERT_EQ(templatestream::Read(s, 0, back), ReadError::None);
    EXPECT_EQ(back.LineCount(), 0);
    EXPECT_EQ(back.PaperSize, 9);
    EXPECT_EQ(templatestream::Write(back), s);
}

TEST(TemplateStream, RoundTripKeepsMergesPicturesAndDiagonals)
{
    TReportTemplate tpl;
    fillSample(tpl);
    QByteArray s;
    s.fill('x', 7); // written at a position inside a larger stream
    templatestream::Write(tpl, s, 7);
    ASSERT_EQ(s.left(7), QByteArray(7, 'x'));

    TReportTemplate back;
    ASSERT_EQ(templatestream::Read(s, 7, back), ReadError::None);
    // Bounds are derived here, after reading; the owner's must then reach down to the bottom of
    // its slave's line.
    back.Layout(true);
    ASSERT_EQ(back.LineCount(), 2);
    TReportCell *owner = back.Line(0)->Cell(0);
    TReportCell *slave = back.Line(1)->Cell(0);
    ASSERT_EQ(owner->Slaves.size(), 1);
    EXPECT_EQ(owner->Slaves.front(), slave);
    EXPECT_EQ(slave->Owner, owner);
    EXPECT_EQ(owner->Text, QStringLiteral("格00格10"));
    EXPECT_TRUE(slave->Text.isEmpty());
    EXPECT_EQ(owner->Bounds.Bottom, back.Line(1)->Bounds.Bottom);
    const TReportCell *pictured = back.Line(0)->Cell(1);
    EXPECT_TRUE(pictured->HasPicture);
    EXPECT_EQ(pictured->Picture, smallBmp());
    EXPECT_EQ(pictured->PictureImage().size(), QSize(4, 3));
    EXPECT_EQ(pictured->Diagonal, 0x401);
    EXPECT_EQ(pictured->FillColor, 0x00FF00u);
    EXPECT_EQ(back.Line(1)->Cell(1)->DisplayFormat, QStringLiteral("#,##0.00"));
    EXPECT_EQ(back.Line(1)->FixedHeight, 40);
    EXPECT_EQ(back.Line(1)->Cell(0)->Font, reportmodel::DefaultFont());
    // Equal bytes also cover the fields not compared above and, as Layout ran on back, show that
    // the heights it derives match the written ones.
    EXPECT_EQ(templatestream::Write(back), s.mid(7));
}

TEST(TemplateStream, PictureFlagOffWritesNoPictureBytes)
{
    TReportTemplate tpl;
    tpl.AppendLine()->AppendCell()->SetWidth(50);
    tpl.Layout(true);
    // This size already includes the flag byte, which is written for cells without a picture too.
    // Turning the flag on later adds exactly the bitmap's bytes and no length field.
    const qint64 plain = templatestream::Write(tpl).size();
    tpl.Line(0)->Cell(0)->Picture = smallBmp();
    // HasPicture decides what is written, not whether Picture holds bytes.
    tpl.Line(0)->Cell(0)->HasPicture = false;
    EXPECT_EQ(templatestream::Write(tpl).size(), plain);
    tpl.Line(0)->Cell(0)->HasPicture = true;
    EXPECT_EQ(templatestream::Write(tpl).size(), plain + smallBmp().size());
}

TEST(TemplateStream, OlderVersionsLoadAndSaveAsTheCurrentOne)
{
    TReportTemplate tpl;
    fillSample(tpl);
    // The older versions have no place for a picture; with one left in, the rewritten stream could
    // not equal the current one.
    tpl.Line(0)->Cell(1)->ClearPicture();
    const QByteArray current = templatestream::Write(tpl);
    for (quint16 magic : {templatestream::kMagicPlain, templatestream::kMagicFormats}) {
        SCOPED_TRACE(magic);
        const QByteArray old = olderVersion(current, magic);
        ASSERT_LT(old.size(), current.size());
        TReportTemplate back;
        ASSERT_EQ(templatestream::Read(old, 0, back), ReadError::None);
        EXPECT_EQ(back.Line(1)->Cell(1)->DisplayFormat,
                  magic == templatestream::kMagicPlain ? QString() : QStringLiteral("#,##0.00"));
        EXPECT_FALSE(back.Line(0)->Cell(1)->HasPicture);
        EXPECT_EQ(back.Line(1)->Cell(0)->Owner, back.Line(0)->Cell(0));
        const QByteArray again = templatestream::Write(back);
        EXPECT_EQ(quint16(qFromLittleEndian<quint16>(again.constData())), templatestream::kMagic);
        // A plain stream has lost the #,##0.00 format, so its rewrite differs from the current
        // bytes. The version with formats lost nothing but unset picture flags.
        if (magic == templatestream::kMagicFormats) {
            EXPECT_EQ(again, current);
        }
    }
}

TEST(TemplateStream, OwnerReferenceWithANegativeMemberIsNoOwner)
{
    TReportTemplate tpl;
    for (int l = 0; l < 2; ++l)
        tpl.AppendLine()->AppendCell()->SetWidth(60);
    tpl.Layout(true);
    QByteArray s = templatestream::Write(tpl);
    const auto cells = cellOffsets(s);
    // One negative member is enough to mean no owner, so (0, -1) is not refused as out of range. A
    // list of slaves is stricter: a -1 there counts as damage.
    for (auto pair : {std::pair{-1, -1}, std::pair{0, -1}, std::pair{-1, 0}}) {
        putI32(s, cells[1].owner, pair.first);
        putI32(s, cells[1].owner + 4, pair.second);
        TReportTemplate back;
        ASSERT_EQ(templatestream::Read(s, 0, back), ReadError::None);
        EXPECT_EQ(back.Line(1)->Cell(0)->Owner, nullptr);
    }
}

TEST(TemplateStream, DamagedStreamsAreRefusedAndLeaveTheTemplate)
{
    TReportTemplate tpl;
    fillSample(tpl);
    const QByteArray good = templatestream::Write(tpl);
    const auto cells = cellOffsets(good);
    // Cells come in reading order: (0,0), (0,1), (1,0), and (1,1) at index 3.
    const CellOffsets owner = cells[0], pictured = cells[1], slave = cells[2];
    const qint64 bmpAt = pictured.picture + 1;

    // The lambdas capture the local offsets by reference, so the table must not outlive this test
    // body.
    struct Case
    {
        const char *name;
        std::function<void(QByteArray &)> damage;
        ReadError expected;
    };
    // Without a readable, known magic the answer is NotTemplate; past that point it is Damaged.
    // Some cases keep each reference in range and break only the agreement: the slave naming (0,1)
    // as owner, which lists no slaves, or the owner listing (1,1), which names no owner. The last
    // offset, 59 + 8 + 8, skips two counts and goes 8 bytes into the first line block. Byte 0x81
    // opens a two-byte GBK character that 0x20 cannot complete.
    const Case cases[] = {
        {"wrong magic", [](QByteArray &s) { s[0] = 0x58; }, ReadError::NotTemplate},
        {"no magic", [](QByteArray &s) { s.truncate(1); }, ReadError::NotTemplate},
        {"header cut", [](QByteArray &s) { s.truncate(40); }, ReadError::Damaged},
        {"trailer cut", [](QByteArray &s) { s.chop(1); }, ReadError::Damaged},
        {"negative line count", [](QByteArray &s) { putI32(s, 55, -1); }, ReadError::Damaged},
        {"line count past the end", [](QByteArray &s) { putI32(s, 55, 1000000); }, ReadError::Damaged},
        {"line count one more", [](QByteArray &s) { putI32(s, 55, 3); }, ReadError::Damaged},
        {"negative cell count", [](QByteArray &s) { putI32(s, 59, -2); }, ReadError::Damaged},
        {"cell count too big", [](QByteArray &s) { putI32(s, 59, 50); }, ReadError::Damaged},
        {"zero page width", [](QByteArray &s) { putI32(s, 6, 0); }, ReadError::Damaged},
        {"text longer than 3000", [&](QByteArray &s) { putI32(s, owner.text, 3001); }, ReadError::Damaged},
        {"negative text length", [&](QByteArray &s) { putI32(s, owner.text, -1); }, ReadError::Damaged},
        {"text past the end", [&](QByteArray &s) { putI32(s, slave.text, 2900); }, ReadError::Damaged},
        {"format past the end", [&](QByteArray &s) { putI32(s, cells[3].format, 2999); }, ReadError::Damaged},
        {"picture not BM", [&](QByteArray &s) { s[bmpAt] = 'X'; }, ReadError::Damaged},
        {"picture size past the end", [&](QByteArray &s) { putI32(s, bmpAt + 2, 1 << 30); }, ReadError::Damaged},
        {"picture size too small", [&](QByteArray &s) { putI32(s, bmpAt + 2, 10); }, ReadError::Damaged},
        {"picture size shorter than the bitmap", [&](QByteArray &s) { putI32(s, bmpAt + 2, 40); }, ReadError::Damaged},
        {"picture flag on a cell without one", [&](QByteArray &s) { s[slave.picture] = 1; }, ReadError::Damaged},
        {"owner line out of range", [&](QByteArray &s) { putI32(s, slave.owner, 2); }, ReadError::Damaged},
        {"owner cell out of range", [&](QByteArray &s) { putI32(s, slave.owner + 4, 2); }, ReadError::Damaged},
        {"owner not listing the slave", [&](QByteArray &s) { putI32(s, slave.owner + 4, 1); }, ReadError::Damaged},
        {"slave out of range", [&](QByteArray &s) { putI32(s, owner.slaveCount + 4, 5); }, ReadError::Damaged},
        {"slave with a negative reference", [&](QByteArray &s) { putI32(s, owner.slaveCount + 8, -1); }, ReadError::Damaged},
        {"slave not pointing back", [&](QByteArray &s) { putI32(s, owner.slaveCount + 8, 1); }, ReadError::Damaged},
        {"negative slave count", [&](QByteArray &s) { putI32(s, owner.slaveCount, -1); }, ReadError::Damaged},
        {"slave count past the end", [&](QByteArray &s) { putI32(s, owner.slaveCount, 100000); }, ReadError::Damaged},
        {"text that is not GBK", [&](QByteArray &s) { s[owner.text + 4] = char(0x81); s[owner.text + 5] = char(0x20); }, ReadError::Damaged},
        {"negative border width", [&](QByteArray &s) { putI32(s, owner.start + 66, -5); }, ReadError::Damaged},
        {"negative fixed height", [&](QByteArray &s) { putI32(s, 59 + 8 + 8, -1); }, ReadError::Damaged},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray s = good;
        c.damage(s);
        // The target has content of its own, so a reader that changed it before the whole stream
        // had passed its checks would be noticed.
        TReportTemplate kept;
        kept.AppendLine()->AppendCell()->Text = QStringLiteral("原来的");
        kept.PageWidth = 500;
        QString detail;
        EXPECT_EQ(templatestream::Read(s, 0, kept, &detail), c.expected);
        EXPECT_FALSE(detail.isEmpty());
        ASSERT_EQ(kept.LineCount(), 1);
        EXPECT_EQ(kept.Line(0)->Cell(0)->Text, QStringLiteral("原来的"));
        EXPECT_EQ(kept.PageWidth, 500);
    }
    // A slave above its owner: the links are turned round.
    {
        TReportTemplate up;
        for (int l = 0; l < 2; ++l)
            up.AppendLine()->AppendCell()->SetWidth(60);
        up.Line(0)->Cell(0)->AddSlave(up.Line(1)->Cell(0));
        up.Layout(true);
        QByteArray s = templatestream::Write(up);
        const auto o = cellOffsets(s);
        // Cell (0,0): owner (1,0), no slaves is not expressible in place; swap the roles.
        putI32(s, o[0].owner, 1);
        putI32(s, o[0].owner + 4, 0);
        // Now (0,0) names (1,0) as its owner but still lists it as a slave, while (1,0) names
        // (0,0) and lists none. The references are in range; their disagreement is what gets
        // refused.
        TReportTemplate back;
        EXPECT_EQ(templatestream::Read(s, 0, back), ReadError::Damaged);
    }
    // Every cut of the stream short of its end is refused.
    for (qint64 n = 2; n < good.size(); ++n) {
        // Cuts start at 2 bytes because a shorter piece has no whole magic and would give
        // NotTemplate instead.
        TReportTemplate back;
        ASSERT_EQ(templatestream::Read(good.left(n), 0, back), ReadError::Damaged) << n;
    }
}

TEST(TemplateModel, WidthsMarginsAndMerges)
{
    TReportCell cell;
    // Widths have a floor of 10, so 3 is raised to it.
    cell.SetWidth(3);
    EXPECT_EQ(cell.Width(), 10);

    TReportTemplate tpl;
    tpl.SetMargins(20, 10, 20, 15);
    // Index 0 is the left margin and index 1 the top, as the layout below shows with 72 and 35.
    // SetMargins gives 72 for 20, where the default margins have 77, so the two sets of numbers
    // are not interchangeable.
    EXPECT_EQ(tpl.MarginPx, (std::array<int32_t, 4>{72, 35, 72, 52}));
    EXPECT_EQ(tpl.Margins(), (std::array<int32_t, 4>{20, 10, 20, 15}));

    // A cell that has slaves merged into another owner hands its slaves over.
    for (int l = 0; l < 3; ++l) {
        TReportCell *c = tpl.AppendLine()->AppendCell();
        c->SetWidth(80);
        c->Text = QString::number(l);
    }
    TReportCell *top = tpl.Line(0)->Cell(0), *mid = tpl.Line(1)->Cell(0), *low = tpl.Line(2)->Cell(0);
    // mid must own a slave before it is merged itself. Texts join in merge order: 1 and 2 give 12,
    // then 0 and 12 give 012. Merges stay one level deep, so low ends up pointing at top.
    mid->AddSlave(low);
    EXPECT_EQ(mid->Text, QStringLiteral("12"));
    top->AddSlave(mid);
    EXPECT_EQ(top->Text, QStringLiteral("012"));
    EXPECT_TRUE(mid->Text.isEmpty());
    EXPECT_EQ(top->Slaves, (QList<TReportCell *>{mid, low}));
    EXPECT_EQ(low->Owner, top);
    EXPECT_TRUE(mid->Slaves.isEmpty());

    tpl.Layout(true);
    EXPECT_EQ(tpl.Line(0)->Top, 35);
    EXPECT_EQ(tpl.Line(0)->Cell(0)->Left, 72);
    EXPECT_EQ(top->Bounds.Bottom, tpl.Line(2)->Bounds.Bottom);
    // Deleting the owner's line frees the slaves.
    tpl.DeleteLine(0);
    // mid and low sit in lines that remain, so they can still be read; top belonged to the deleted
    // line and is not used again.
    EXPECT_EQ(mid->Owner, nullptr);
    EXPECT_EQ(low->Owner, nullptr);
}

TEST(TemplateModel, ATextEndingWithALineBreakGetsOneMoreLine)
{
    const TLogFont font = reportmodel::DefaultFont();
    auto measure = [&](const char *text) { return reportmodel::MeasureText(QString::fromUtf8(text), font, 200, 0); };
    // The extra is the height of the box around an A in the same font, not a measured line. It is
    // added once, for the last break: two breaks after 甲 measure as two lines plus this box.
    const int more = QFontMetrics(reportmodel::ToQFont(font)).boundingRect(QStringLiteral("A")).height();
    const int one = measure("甲"), two = measure("甲\r\n乙");
    ASSERT_GT(two, one);
    EXPECT_EQ(measure("甲\r\n"), one + more);
    EXPECT_EQ(measure("甲\r\n\r\n"), two + more);
    EXPECT_EQ(measure("\r\n"), measure("") + more);

    // The cell's height: the text, its borders and 2.
    TReportTemplate tpl;
    TReportCell *cell = tpl.AppendLine()->AppendCell();
    // Leaves 200 for the text once both inner margins are taken off, the width that measure uses,
    // so the two heights are comparable.
    cell->SetWidth(200 + 2 * cell->InnerMargin);
    cell->Text = QStringLiteral("甲\r\n");
    tpl.Layout(true);
    EXPECT_EQ(cell->TextHeight, one + more + cell->TopWidth + cell->BottomWidth + 2);
}

TEST(TemplateModel, LayoutOverwritesEveryStoredHeight)
{
    // An owner too narrow for text, and a slave whose stored height is absurd: the layout
    // derives both again, so the stored values never reach the page.
    for (int innerMargin : {5, 100}) {
        SCOPED_TRACE(innerMargin);
        TReportTemplate tpl;
        for (int l = 0; l < 2; ++l)
            tpl.AppendLine()->AppendCell()->SetWidth(60);
        TReportCell *owner = tpl.Line(0)->Cell(0);
        // A margin of 5 leaves 60 - 2 * 5 = 50 for text; 100 gives -140, so the layout must cope
        // with having no room.
        owner->InnerMargin = innerMargin;
        owner->AddSlave(tpl.Line(1)->Cell(0));
        tpl.Layout(true);
        // Set after Layout and before writing, so that the stream really carries these heights.
        tpl.Line(1)->Cell(0)->TextHeight = 1 << 30;
        owner->TextHeight = 1 << 30;
        TReportTemplate back;
        ASSERT_EQ(templatestream::Read(templatestream::Write(tpl), 0, back), ReadError::None);
        back.Layout(true);
        EXPECT_LT(back.Line(0)->Height(), 100);
        EXPECT_LT(back.Line(1)->Height(), 100);
        // The right side reads, lays out and writes once more. Equal bytes mean that one layout
        // settles the heights and repeated saving does not make them drift.
        EXPECT_EQ(templatestream::Write(back), [&] {
            TReportTemplate again;
            templatestream::Read(templatestream::Write(back), 0, again);
            again.Layout(true);
            return templatestream::Write(again);
        }());
    }
}

