/*
 * Drives TReportControl the way the template editor does: make a table, select cells, run a
 * command, then inspect the template model behind the control. Commands work on the current
 * selection, so nearly every step is a SelectCell followed by the command. Saving and loading are
 * checked by comparing stream bytes, which also serves to show that a refused command changed
 * nothing. Other tests send real mouse and key events, paint into an image, or carry column widths
 * from a printed page back into a template. Tests that expect or rule out message boxes hold a
 * MessageResponder.
 */
#include "report/template/ReportControl.h"
#include "report/template/ReportPainter.h"
#include "report/template/TemplateStream.h"
#include "support/JpegMaker.h"
#include "support/MessageResponder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Returns the widths in cell order, so one comparison checks both the number of cells and their
// sizes.
QList<int> widths(const TReportLine *line)
{
    QList<int> w;
    for (int i = 0; i < line->CellCount(); ++i)
        w.append(line->Cell(i)->Width());
    return w;
}

// A control with a fixed page, so that the printer of the machine does not matter.
struct Grid
{
    TReportControl control;
    Grid() { control.SetPageSize(758, 1037); }
    // Looks the cell up afresh by position on each call. After a command that adds, merges or
    // deletes, the same indices can give another cell, so tests that follow one cell keep its
    // pointer.
    TReportCell *cell(int line, int index) { return control.Template().Line(line)->Cell(index); }
};

} // namespace

TEST(ReportControl, NewTableMakesEqualLinesAtTheTopMarginAndOnlyOnce)
{
    testhelpers::MessageResponder boxes;
    Grid g;
    QSignalSpy changed(&g.control, &TReportControl::Changed);
    ASSERT_TRUE(g.control.NewTable(3, 2));
    // This is a reference to the control's own template, so the checks after the refused second
    // call see its present state.
    const TReportTemplate &t = g.control.Template();
    ASSERT_EQ(t.LineCount(), 2);
    // Integer division gives three equal cells, and a remainder of one or two pixels stays free at
    // the right margin.
    const int across = (t.PageWidth - t.MarginPx[0] - t.MarginPx[2]) / 3;
    for (int l = 0; l < 2; ++l) {
        EXPECT_EQ(widths(t.Line(l)), QList<int>({across, across, across}));
        EXPECT_EQ(t.Line(l)->Cell(0)->Left, t.MarginPx[0]);
    }
    EXPECT_EQ(t.Line(0)->Top, t.MarginPx[1]);
    EXPECT_EQ(t.Line(1)->Top, t.MarginPx[1] + t.Line(0)->Height());
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(boxes.count(), 0);

    // A table is already open, so the call is refused with a message and the 3 by 2 table stays as
    // it is.
    EXPECT_FALSE(g.control.NewTable(4, 4));
    EXPECT_EQ(boxes.last().text, "关闭正在编辑的报表后，才能建立新表格。");
    EXPECT_EQ(t.LineCount(), 2);
    EXPECT_EQ(t.Line(0)->CellCount(), 3);
}

TEST(ReportControl, NewTableRefusesOnlyTablesThatCannotBe)
{
    struct Case { int columns, rows; bool made; int lines; };
    // Cells past the right margin (10 wide at least) and lines past the bottom margin are made,
    // and no rows still give the first line; no columns, more lines or cells in a line than a
    // template holds and more than a million cells are not.
    for (const Case c : {Case{0, 2, false, 0}, Case{3, 0, true, 1}, Case{2, -3, true, 1},
                         Case{-1, -1, false, 0}, Case{5000, 1, false, 0}, Case{1, 70000, false, 0},
                         Case{4096, 300, false, 0}, Case{200, 1, true, 1}, Case{1, 500, true, 500}}) {
        // Control and responder are made anew for each case, because a control accepts one new
        // table and the message count must belong to this case alone. 4096 x 300 is the case for
        // the limit on the product: 1,228,800 cells.
        testhelpers::MessageResponder boxes;
        Grid g;
        EXPECT_EQ(g.control.NewTable(c.columns, c.rows), c.made) << c.columns << "x" << c.rows;
        const TReportTemplate &t = g.control.Template();
        EXPECT_EQ(t.LineCount(), c.lines);
        EXPECT_EQ(boxes.count(), c.made ? 0 : 1);
        if (c.made) {
            EXPECT_EQ(t.Line(0)->CellCount(), c.columns);
            // With 200 columns the share of a 758 pixel page would be at most 3, so the floor of
            // 10 applies and the line runs to 2000 pixels, past the page edge.
            EXPECT_EQ(t.Line(0)->Cell(0)->Width(), std::max(10, (t.PageWidth - t.MarginPx[0] - t.MarginPx[2]) / c.columns));
        }
        if (c.rows == 500) {
            EXPECT_GT(t.Line(499)->Top, t.PageHeight - t.MarginPx[3]);
        }
    }
}

TEST(ReportControl, CombiningATwoByTwoBlockKeepsTheLeftTextsAndMakesOneSlave)
{
    Grid g;
    ASSERT_TRUE(g.control.NewTable(3, 3));
    const char *texts[2][2] = {{"A", "B"}, {"C", "D"}};
    for (int l = 0; l < 2; ++l)
        for (int c = 0; c < 2; ++c) {
            // Without a second argument SelectCell replaces the selection, so each text goes into
            // one cell. With true, as further down, it adds to the selection.
            g.control.SelectCell(g.cell(l, c));
            g.control.SetCellText(QString::fromLatin1(texts[l][c]));
        }
    // The width is taken before the merge, since the right-hand cells are gone afterwards.
    const int w = g.cell(0, 0)->Width() + g.cell(0, 1)->Width();
    g.control.SelectCell(g.cell(0, 0));
    for (auto [l, c] : {std::pair{0, 1}, {1, 0}, {1, 1}})
        g.control.SelectCell(g.cell(l, c), true);
    g.control.CombineCells();

    TReportCell *owner = g.cell(0, 0);
    // Merging sideways removes cells, so both lines drop from three to two. Merging downwards
    // keeps the lower cell and ties it to the upper one as a slave.
    ASSERT_EQ(g.control.Template().Line(0)->CellCount(), 2);
    ASSERT_EQ(g.control.Template().Line(1)->CellCount(), 2);
    EXPECT_EQ(owner->Width(), w);
    EXPECT_EQ(g.cell(1, 0)->Width(), w);
    // The texts of the left column are joined from top to bottom, A and C, while B and D go with
    // the removed cells.
    EXPECT_EQ(owner->Text, "AC");
    ASSERT_EQ(owner->Slaves, QList<TReportCell *>({g.cell(1, 0)}));
    EXPECT_EQ(g.cell(1, 0)->Owner, owner);
    EXPECT_EQ(g.control.Selection(), QList<TReportCell *>({owner}));
    // The merged cell spans both lines; a click in its lower half finds the owner.
    EXPECT_EQ(owner->Bounds.Bottom, g.cell(1, 0)->Bounds.Bottom);
    EXPECT_EQ(g.control.CellAt(QPoint(g.cell(1, 0)->Bounds.Left + 2, g.cell(1, 0)->Bounds.Top + 2)),
              owner);

    // The merge left the owner selected, so the split needs no new selection. It frees the slave
    // on both sides of the link.
    g.control.SplitCell();
    EXPECT_TRUE(owner->Slaves.isEmpty());
    EXPECT_EQ(g.cell(1, 0)->Owner, nullptr);
}

TEST(ReportControl, CombiningARaggedSelectionChangesNothing)
{
    Grid g;
    ASSERT_TRUE(g.control.NewTable(3, 2));
    g.control.SelectCell(g.cell(0, 0));
    // The two cells touch only at a corner and do not fill a rectangle, so there is nothing to
    // merge. Comparing the written bytes catches a change to any saved property, not just to the
    // cell count.
    g.control.SelectCell(g.cell(1, 1), true);
    const QByteArray before = templatestream::Write(g.control.Template());
    g.control.CombineCells();
    EXPECT_EQ(templatestream::Write(g.control.Template()), before);
}

TEST(ReportControl, VSplitCellPartsFollowTheWidth)
{
    struct Case { int width, count; QList<int> parts; };
    // Every part is the width divided by the count, rounded down, and the last part takes the
    // remainder: 100 in 3 gives 33, 33 and 34. The count itself is limited by the width, so 5
    // parts of 40 become 3, with 13, 13 and 14.
    const Case cases[] = {
        {40, 5, {13, 13, 14}}, // 40 / 12 rounds to 3 parts
        {40, 2, {20, 20}},
        {40, 0, {40}},         // nothing
        {100, 3, {33, 33, 34}},
    };
    for (const Case &c : cases) {
        Grid g;
        ASSERT_TRUE(g.control.NewTable(2, 1));
        // Setting the width on the cell bypasses the control, so UpdateLines has to lay the table
        // out again before the command.
        g.cell(0, 0)->SetWidth(c.width);
        g.control.UpdateLines();
        g.control.SelectCell(g.cell(0, 0));
        g.control.VSplitCell(c.count);
        QList<int> expected = c.parts;
        // The untouched second column is now the last cell. Its own width is added so that the
        // whole line can be compared, which also checks the number of parts.
        expected.append(g.cell(0, g.control.Template().Line(0)->CellCount() - 1)->Width());
        EXPECT_EQ(widths(g.control.Template().Line(0)), expected) << c.width << "/" << c.count;
    }
}

TEST(ReportControl, VSplitOfAMergedCellSplitsItsSlavesAlong)
{
    Grid g;
    ASSERT_TRUE(g.control.NewTable(2, 2));
    g.control.SelectCell(g.cell(0, 0));
    g.control.SelectCell(g.cell(1, 0), true);
    g.control.CombineCells();
    const int w = g.cell(0, 0)->Width();
    // The merged owner is still selected. Splitting it must split the slave at the same place, so
    // each line goes from two cells to three and each upper part owns the part right below it.
    g.control.VSplitCell(2);
    ASSERT_EQ(g.control.Template().Line(1)->CellCount(), 3);
    EXPECT_EQ(g.cell(1, 0)->Owner, g.cell(0, 0));
    EXPECT_EQ(g.cell(1, 1)->Owner, g.cell(0, 1));
    EXPECT_EQ(g.cell(0, 0)->Width() + g.cell(0, 1)->Width(), w);
    EXPECT_EQ(g.cell(1, 1)->Width(), g.cell(0, 1)->Width());
}

TEST(ReportControl, LineAndCellCommandsCopyTheLookAndDeleteEmptyLines)
{
    Grid g;
    ASSERT_TRUE(g.control.NewTable(2, 1));
    g.control.SelectCell(g.cell(0, 1));
    g.control.SetCellText("x");
    g.control.SetCellColors(0x0000FF, 0x00FF00);
    // The new line takes over the fill colour of the line it is copied from, cell by cell, but not
    // the text.
    g.control.AddLine();
    ASSERT_EQ(g.control.Template().LineCount(), 2);
    EXPECT_EQ(g.cell(1, 1)->FillColor, 0x00FF00u);
    EXPECT_TRUE(g.cell(1, 1)->Text.isEmpty());
    g.control.SelectCell(g.cell(1, 0));
    g.control.InsertLine();
    ASSERT_EQ(g.control.Template().LineCount(), 3);
    g.control.SelectCell(g.cell(2, 0));
    g.control.AddCell();
    EXPECT_EQ(g.control.Template().Line(2)->CellCount(), 3);
    EXPECT_EQ(g.cell(2, 2)->FillColor, 0x00FF00u);
    // Deleting every cell of a line deletes the line.
    g.control.SelectCell(g.cell(0, 0));
    g.control.SelectCell(g.cell(0, 1), true);
    g.control.DeleteCells();
    EXPECT_EQ(g.control.Template().LineCount(), 2);
    g.control.SelectCell(g.cell(0, 0));
    g.control.DeleteLines();
    EXPECT_EQ(g.control.Template().LineCount(), 1);
}

TEST(ReportControl, ADrawnTemplateSavesAndReloadsByteForByte)
{
    Grid g;
    ASSERT_TRUE(g.control.NewTable(4, 3));
    g.control.SelectCell(g.cell(0, 0));
    for (int c = 1; c < 4; ++c)
        g.control.SelectCell(g.cell(0, c), true);
    g.control.CombineCells();
    g.control.SetCellText("销售单");
    g.control.SetCellAlign(1, 1);
    TLogFont big = reportmodel::DefaultFont();
    // In a LOGFONT a negative height gives the character height without internal leading, and
    // weight 700 is bold.
    big.Height = -24;
    big.Weight = 700;
    g.control.SetCellFont(big);
    g.control.SelectCell(g.cell(1, 0));
    g.control.SetCellLines(true, false, true, false, 2, 1, 2, 1);
    g.control.SetCellDiagonal(3);
    g.control.SetCellDisplayFormat("0.00");
    g.control.SetCellTextColor(0x123456);
    g.control.SelectCell(g.cell(2, 3));
    // The split comes on top of the merged title line, so the saved lines have different cell
    // counts and the stream must carry the count of each.
    g.control.VSplitCell(2);
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString file = QDir::temp().filePath("duzazor_cell_picture.bmp");
    ASSERT_TRUE(picture.save(file, "BMP"));
    EXPECT_TRUE(g.control.LoadCellBitmap(g.cell(2, 0), file));
    EXPECT_TRUE(g.cell(2, 0)->HasPicture);

    QByteArray first;
    g.control.SaveToStream(first);
    Grid again;
    ASSERT_TRUE(again.control.LoadFromStream(first));
    QByteArray second;
    again.control.SaveToStream(second);
    // Equal bytes show that loading loses nothing that saving writes. They could not show a
    // property that is never written, so two values are also read from the model.
    EXPECT_EQ(second, first);
    EXPECT_EQ(again.cell(0, 0)->Text, "销售单");
    EXPECT_EQ(again.cell(1, 0)->Diagonal, 3);
    QFile::remove(file);
}

TEST(ReportControl, ADamagedPictureRefusesTheWholeTemplateAndTheOldOneStays)
{
    testhelpers::MessageResponder boxes;
    // The template to load: one picture of 3 x 2 pixels, rows of 12 bytes.
    Grid source;
    ASSERT_TRUE(source.control.NewTable(2, 1));
    // A BMP row of 3 pixels takes 9 bytes at 24 bits and is padded to a multiple of four, hence
    // 12.
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "BMP"));
    // The bytes are put into the cell directly, so that exactly this sequence can be found in the
    // stream below.
    source.cell(0, 1)->Picture = bmp;
    source.cell(0, 1)->HasPicture = true;
    QByteArray good;
    source.control.SaveToStream(good);
    // Marks where the BMP starts inside the stream. Header positions are counted from here: the
    // offset of the pixel data is at byte 10 and the width at byte 18.
    const qint64 at = good.indexOf(bmp);
    ASSERT_GT(at, 0);
    // The undamaged stream must load, or the refusals below would not prove that the changed field
    // causes them.
    ASSERT_TRUE(Grid().control.LoadFromStream(good));

    Grid g;
    ASSERT_TRUE(g.control.NewTable(1, 1));
    g.control.SelectCell(g.cell(0, 0));
    g.control.SetCellText("原来的");
    QByteArray kept;
    g.control.SaveToStream(kept);
    // Each case overwrites one header field. A width of 1000 would need 3000 bytes a row where 12
    // are stored. The headers take 54 bytes, so an offset of 20 falls inside them, and the file's
    // size plus 10 lies past its end.
    const struct {
        const char *what;
        qint64 field;
        qint32 value;
    } cases[] = {
        {"1000 pixels wide over rows of 3", at + 18, 1000},
        {"pixel data inside the header", at + 10, 20},
        {"pixel data past the picture", at + 10, qint32(bmp.size()) + 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from a fresh copy keeps the damage to one field per case. BMP numbers are
        // little-endian, so the value is stored that way on any machine.
        QByteArray s = good;
        qToLittleEndian<qint32>(c.value, s.data() + c.field);
        TReportTemplate read;
        QString detail;
        EXPECT_EQ(templatestream::Read(s, 0, read, &detail), templatestream::ReadError::Damaged);
        EXPECT_EQ(detail, "picture");
        // Cleared so that the comparison below sees just the message of this load, which must be
        // exactly one.
        boxes.clear();
        EXPECT_FALSE(g.control.LoadFromStream(s));
        EXPECT_EQ(boxes.texts(), QStringList({"格式不正确"}));
        QByteArray now;
        // The control is saved again after the refusal: the same bytes as before mean that no part
        // of the damaged template reached it.
        g.control.SaveToStream(now);
        EXPECT_EQ(now, kept);
    }
}

TEST(ReportControl, ZoomHasAFloorAndMarginsAreBounded)
{
    Grid g;
    struct Case { int asked, zoom; };
    // Zero and negative values are raised to the floor, while 1000 passes unchanged, so large
    // zooms are not cut at this size.
    for (const Case c : {Case{0, TReportControl::kMinZoom}, Case{-50, TReportControl::kMinZoom},
                         Case{150, 150}, Case{1000, 1000}}) {
        g.control.SetZoom(c.asked);
        // On a page 758 wide, a zoom of 150 makes the control 1137 wide.
        EXPECT_EQ(g.control.Zoom(), c.zoom) << c.asked;
        // The control is the page times the zoom, rounded half up.
        EXPECT_EQ(g.control.width(), qRound(g.control.Template().PageWidth * c.zoom / 100.0)) << c.asked;
    }
    // Each margin is bounded on its own: -5 becomes 0, 1000 and 200 become the maximum, and 30
    // stays.
    g.control.SetMargins(-5, 1000, 30, 200);
    EXPECT_EQ(g.control.GetMargins(), (std::array<int32_t, 4>{0, TReportControl::kMaxMarginMm, 30,
                                                              TReportControl::kMaxMarginMm}));
}

TEST(ReportControl, TypingInTheEditorWritesTheCellAndMarksTheChange)
{
    Grid g;
    g.control.show();
    ASSERT_TRUE(g.control.NewTable(2, 2));
    TReportCell *cell = g.cell(1, 1);
    // The spy is set up after NewTable, so the signal of that call is not counted and the three
    // typed letters must bring at least three of their own.
    QSignalSpy changed(&g.control, &TReportControl::Changed);
    const QPoint at(cell->Bounds.Left + 5, cell->Bounds.Top + 5);
    QTest::mouseDClick(&g.control, Qt::LeftButton, {}, at);
    ASSERT_NE(g.control.CellEditor(), nullptr);
    EXPECT_EQ(g.control.EditCell(), cell);
    QTest::keyClicks(g.control.CellEditor(), "abc");
    // Checked while the editor is still open: each key goes straight into the cell, not only when
    // editing ends.
    EXPECT_EQ(cell->Text, "abc");
    EXPECT_GE(changed.count(), 3);
    g.control.EndCellEdit();
    EXPECT_EQ(g.control.CellEditor(), nullptr);
}

TEST(ReportControl, AClickAtAnotherZoomOnlyResetsTheZoomAndDragsMoveTheBorder)
{
    Grid g;
    g.control.show();
    ASSERT_TRUE(g.control.NewTable(3, 1));
    g.control.SetZoom(150);
    TReportCell *c0 = g.cell(0, 0);
    // At 150 percent a page position is drawn at 3/2 of its value, and 8 more pixels put the click
    // inside the cell. The click is used up by going back to 100 and selects nothing.
    QTest::mouseClick(&g.control, Qt::LeftButton, {}, QPoint(c0->Bounds.Left * 3 / 2 + 8, c0->Bounds.Top * 3 / 2 + 8));
    EXPECT_EQ(g.control.Zoom(), 100);
    EXPECT_TRUE(g.control.Selection().isEmpty());

    const int w0 = c0->Width(), w1 = g.cell(0, 1)->Width();
    const int y = c0->Bounds.Top + 5;
    // One pixel left of the border is near enough to grab it. The border goes to the pointer, so
    // it moves by 20 although the pointer travels 21, and the neighbour gives up the same 20.
    QTest::mousePress(&g.control, Qt::LeftButton, {}, QPoint(c0->Bounds.Right - 1, y));
    QTest::mouseMove(&g.control, QPoint(c0->Bounds.Right + 20, y));
    QTest::mouseRelease(&g.control, Qt::LeftButton, {}, QPoint(c0->Bounds.Right + 20, y));
    EXPECT_EQ(c0->Width(), w0 + 20);
    EXPECT_EQ(g.cell(0, 1)->Width(), w1 - 20);
    // Past the neighbour's right edge - 10 the guide stops there.
    const int stop = g.cell(0, 1)->Bounds.Right - 10;
    // The pointer goes 100 pixels too far, but the border halts at the stop, which leaves the
    // neighbour 10 pixels wide.
    QTest::mousePress(&g.control, Qt::LeftButton, {}, QPoint(c0->Bounds.Right - 1, y));
    QTest::mouseMove(&g.control, QPoint(stop + 100, y));
    QTest::mouseRelease(&g.control, Qt::LeftButton, {}, QPoint(stop + 100, y));
    EXPECT_EQ(c0->Bounds.Right, stop);

    // Selecting by a press in a cell.
    TReportCell *c2 = g.cell(0, 2);
    // The click lies 8 pixels inside the cell, clear of the border, so it selects instead of
    // starting a drag.
    QTest::mouseClick(&g.control, Qt::LeftButton, {}, QPoint(c2->Bounds.Left + 8, c2->Bounds.Top + 8));
    EXPECT_EQ(g.control.Selection(), QList<TReportCell *>({c2}));
}

TEST(ReportControl, JpegAndIconPicturesGoIntoTheCellAsBitmaps)
{
    Grid g;
    ASSERT_TRUE(g.control.NewTable(2, 1));
    const QString jpeg = QDir::temp().filePath("duzazor_cell_picture.jpg");
    {
        QFile file(jpeg);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testjpeg::makeJpeg(30, 12, 3));
    }
    // An icon with a transparent border round a red square is flattened onto white.
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            icon.setPixelColor(x, y, Qt::red);
    const QString ico = QDir::temp().filePath("duzazor_cell_picture.ico");
    ASSERT_TRUE(icon.save(ico, "ICO"));

    // Each case names one point that must be red and another with its own expected colour: the
    // blue right part of the JPEG, and the icon's transparent border turned white.
    struct Case { QString file; QSize size; QPoint red, other; QColor otherColour; };
    for (const Case &c : {Case{jpeg, {30, 12}, {3, 6}, {27, 6}, Qt::blue},
                          Case{ico, {16, 16}, {8, 8}, {1, 1}, Qt::white}}) {
        TReportCell *cell = g.cell(0, 0);
        ASSERT_TRUE(g.control.LoadCellBitmap(cell, c.file)) << c.file.toStdString();
        EXPECT_TRUE(cell->HasPicture);
        // Whatever the source format, the stored bytes start with the BMP signature.
        EXPECT_TRUE(cell->Picture.startsWith("BM"));
        const QImage stored = cell->PictureImage();
        EXPECT_EQ(stored.size(), c.size);
        EXPECT_FALSE(stored.hasAlphaChannel());
        EXPECT_GT(stored.pixelColor(c.red).red(), 200);
        // JPEG is lossy, so colours are compared with a tolerance. A border flattened onto black
        // would differ from white by 510 over red and blue, far above the 90 allowed.
        EXPECT_LT(stored.pixelColor(c.red).blue(), 60);
        const QColor other = stored.pixelColor(c.other);
        EXPECT_LT(std::abs(other.red() - c.otherColour.red()) + std::abs(other.blue() - c.otherColour.blue()), 90)
            << c.file.toStdString();
        // Empties the cell again, so the next case cannot pass on the picture of this one.
        g.control.ClearCellBitmap(cell);
        EXPECT_FALSE(cell->HasPicture);
        EXPECT_TRUE(cell->Picture.isEmpty());
    }
    // A file that is no picture leaves the cell as it was.
    testhelpers::MessageResponder boxes;
    const QString junk = QDir::temp().filePath("duzazor_cell_junk.jpg");
    {
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no picture");
    }
    // The content decides, not the .jpg ending: the load returns false and the cell stays without
    // a picture.
    EXPECT_FALSE(g.control.LoadCellBitmap(g.cell(0, 1), junk));
    EXPECT_FALSE(g.cell(0, 1)->HasPicture);
    EXPECT_EQ(boxes.count(), 0); // and without a message
    for (const QString &f : {jpeg, ico, junk})
        QFile::remove(f);
}

TEST(ReportControl, ColumnWidthsOfAPageGoBackIntoTheTemplateLines)
{
    // The template: title, detail, a note under the details, a grand-total line.
    auto makeTemplate = [](TReportTemplate &t, int lines) {
        for (int l = 0; l < lines; ++l) {
            TReportLine *line = t.AppendLine();
            for (int c = 0; c < 3; ++c) {
                TReportCell *cell = line->AppendCell();
                cell->SetWidth(100);
            }
        }
        t.Layout(true);
    };
    TReportTemplate tpl;
    makeTemplate(tpl, 4);
    tpl.Line(3)->Cell(1)->Text = "<Sum(2)>";

    // A page that is not the last: title, three details, the note (its footer start is 4).
    Grid page;
    makeTemplate(page.control.Template(), 5);
    page.control.Template().FooterStart = 4;
    for (int l = 0; l < 5; ++l) {
        page.cell(l, 0)->SetWidth(130);
        page.cell(l, 1)->SetWidth(70);
    }
    page.cell(4, 2)->SetWidth(111);
    page.control.CaptureColumnWidths(1);
    const auto &table = page.control.ColumnWidths();
    // Row 39 of the table holds the index of the last template line captured, here the note at 2.
    // The rows before it hold the widths by line and column.
    EXPECT_EQ(table[39][0], 2);
    EXPECT_EQ(table[0][0], 130);
    EXPECT_EQ(table[2][2], 111);
    page.control.ApplyColumnWidths(tpl);
    for (int l = 0; l < 3; ++l)
        EXPECT_EQ(widths(tpl.Line(l)), (QList<int>{130, 70, l == 2 ? 111 : 100})) << l;
    // The grand-total line was not on the page: it keeps its widths.
    EXPECT_EQ(widths(tpl.Line(3)), (QList<int>{100, 100, 100}));

    // The last page holds every line: all of them take the page's widths.
    Grid last;
    makeTemplate(last.control.Template(), 5);
    last.control.Template().FooterStart = 3;
    for (int l = 0; l < 5; ++l)
        last.cell(l, 1)->SetWidth(60);
    last.control.CaptureColumnWidths(1);
    EXPECT_EQ(last.control.ColumnWidths()[39][0], 3);
    last.control.ApplyColumnWidths(tpl);
    EXPECT_EQ(widths(tpl.Line(3)), (QList<int>{100, 60, 100}));

    // Through a template file.
    const QString file = QDir::temp().filePath("duzazor_column_widths.rep");
    // The stored template has two lines although the captured table covers four, so applying it
    // must stop at the template's end. This overload rewrites the file, which is why the result is
    // loaded anew.
    Grid stored;
    makeTemplate(stored.control.Template(), 2);
    stored.control.SaveToFile(file);
    last.control.ApplyColumnWidths(file);
    Grid again;
    ASSERT_TRUE(again.control.LoadFromFile(file));
    EXPECT_EQ(widths(again.control.Template().Line(1)), (QList<int>{100, 60, 100}));
    QFile::remove(file);
}

TEST(ReportControl, ACopiedLineStartsWithoutTheHeightDraggedOntoItsSource)
{
    Grid g;
    ASSERT_TRUE(g.control.NewTable(2, 1));
    const int plain = g.control.Template().Line(0)->Height();
    // Sets the height on the line itself, as a drag would leave it, and UpdateLines then brings it
    // into the layout.
    g.control.Template().Line(0)->FixedHeight = plain + 60;
    g.control.UpdateLines();
    g.control.SelectCell(g.cell(0, 0));
    g.control.AddLine();
    g.control.SelectCell(g.cell(1, 0));
    g.control.InsertLine();
    const TReportTemplate &t = g.control.Template();
    ASSERT_EQ(t.LineCount(), 3);
    EXPECT_EQ(t.Line(0)->Height(), plain + 60);
    for (int l : {1, 2}) {
        EXPECT_EQ(t.Line(l)->FixedHeight, 0) << l;
        EXPECT_EQ(t.Line(l)->Height(), plain) << l;
    }
}

TEST(ReportControl, ASlavesPictureIsNotPainted)
{
    Grid g;
    ASSERT_TRUE(g.control.NewTable(1, 2));
    QImage red(30, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    TReportCell *lower = g.cell(1, 0);
    lower->SetPicture(red);
    g.control.UpdateLines();
    // Paints the template onto a white page and samples the middle of the lower cell. The bounds
    // are read at each call, so a new layout in between is taken into account.
    auto redInLower = [&] {
        const TReportTemplate &t = g.control.Template();
        QImage page(t.PageWidth, t.PageHeight, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        reportpaint::PaintCells(painter, t, true, false, QRect());
        painter.end();
        const TCellRect &b = lower->Bounds;
        return page.pixelColor(b.Left + b.Width() / 2, b.Top + b.Height() / 2) == QColor(Qt::red);
    };
    // Shows first that the picture is painted while the cell stands alone. Without this, the check
    // after the link could pass for the wrong reason.
    EXPECT_TRUE(redInLower());
    // Links the cells directly instead of through CombineCells, so the lower cell still holds its
    // picture and it is the painting that has to leave it out.
    g.cell(0, 0)->AddSlave(lower);
    g.control.UpdateLines();
    EXPECT_FALSE(redInLower());
}
