/*
 * Shows grids over small in-memory data sets, and over one SQL query, and checks cell text,
 * painted pixels, column layout, clicks and the memo window. The shared fixture fills a data set
 * of five columns and two rows, and the tests address cells by that order: 2 and 3 are the memos,
 * 4 is the picture. Descriptions go to the grid first, and connecting or opening the data set is
 * what applies them. A grid is put in the window and focused before its cells are measured,
 * clicked or grabbed.
 */
#include "ControlsFixture.h"

#include "Fun/QXQueryUnit.h"
#include "component/grid/QXDBGridMemo.h"
#include "component/grid/QXDBGridUnit.h"
#include "platform/data/DataSetModel.h"
#include "platform/ui/Controls.h"
#include "support/DbFixture.h"
#include "support/WidgetHelpers.h"

#include <QBuffer>
#include <QHeaderView>
#include <QTest>

namespace {

// Only these four members are set. The rest keep the defaults of TFieldsData, which is why the
// ledger test fills in its two extra members afterwards. The width is passed on as given, so -1
// and 0 reach the grid unchanged.
TFieldsData description(const QString &field, const QString &caption, int width,
                        bool visible = true)
{
    TFieldsData d;
    d.FieldName = field;
    d.DisplayName = caption;
    d.Width = width;
    d.Visible = visible;
    return d;
}

// Rows with an empty stored date, the day after it, a memo and a picture.
class GridTest : public ControlsTest
{
protected:
    // The order of the AddField calls fixes the column numbers used in model()->index()
    // throughout, and the value order in AppendRecord. Adding a field in the middle would shift
    // both.
    void SetUp() override
    {
        ControlsTest::SetUp();
        ds.AddField("BILL_ID", ftString, 10);
        ds.AddField("BILL_DATE", ftDate);
        ds.AddField("NOTE", ftMemo);
        ds.AddField("REMARK", ftMemo);
        ds.AddField("PHOTO", ftBlob);
        ds.CreateDataSet();
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        QByteArray png;
        // The buffer writes straight into png, so the array holds the whole encoded picture once
        // save returns and can be stored as the blob value.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
        ds.AppendRecord({"B1", QDate(1900, 1, 1), "first note", "r1", png});
        ds.AppendRecord({"B2", QDate(1900, 1, 2), "second", "r2", QVariant()});
        // Starts each test on B1, whichever row the appends left current.
        ds.First();
    }
    void TearDown() override
    {
        // The memo window is a single instance shared by all tests. Removing it here lets the next
        // test start with Exists() false, and it goes before the fixture's data set and source are
        // destroyed. Exists is asked first so that Instance is called only when there is a window
        // to delete.
        if (TFormMemo::Exists())
            delete TFormMemo::Instance();
        ControlsTest::TearDown();
    }

    // The cell's pixels, less a margin, are all of one colour.
    static bool cellIsBlank(TQXDBGrid *grid, int row, int column)
    {
        // One pixel off each side keeps the grid lines from counting as content. visualRect is in
        // viewport coordinates, so the viewport is grabbed and not the grid. The cell has to be
        // laid out and in view, since the first pixel is read without a check.
        const QRect r = grid->visualRect(grid->model()->index(row, column)).adjusted(1, 1, -1, -1);
        const QImage image = grid->viewport()->grab(r).toImage();
        const QRgb first = image.pixel(0, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != first)
                    return false;
        return true;
    }

    TMemoryDataSet ds;
    // Declared after ds because it takes its address; it is also destroyed before it.
    TDataSource source{&ds};
};

} // namespace

TEST_F(GridTest, StoredEmptyDateIsDrawnEmptyAndTheNextDayIsShown)
{
    auto *grid = new TQXDBGrid;
    grid->SetDataSource(&source);
    showAndFocus(grid);
    TField *date = ds.FieldByName("BILL_DATE");
    EXPECT_EQ(grid->CellText(0, date), "");
    EXPECT_EQ(grid->CellText(1, date), "1900-01-02");
    EXPECT_EQ(grid->CellText(0, ds.FieldByName("BILL_ID")), "B1");
    // The data layer's display text is empty too, so every grid and print shows no date; the
    // edit text keeps the stored value.
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "");
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), "1900-01-02");
    EXPECT_EQ(date->Text(), "1900-01-01");
    // A selected or current cell may be drawn with a highlight or a focus frame, which would upset
    // the pixel comparison. Both are taken away, and the repaint is let through before the grab.
    grid->clearSelection();
    grid->setCurrentIndex(QModelIndex());
    testhelpers::processEvents();
    EXPECT_TRUE(cellIsBlank(grid, 0, 1));
    EXPECT_FALSE(cellIsBlank(grid, 1, 1));
    // B1 has text, so this shows that the pixel test does tell a written cell from an empty one.
    EXPECT_FALSE(cellIsBlank(grid, 0, 0));
}

TEST_F(GridTest, DescriptionsSetCaptionsWidthsAndVisibility)
{
    auto *grid = new TQXDBGrid;
    // The tag decides what a width of -1 does: with 100 the date column comes out 200 wide, with
    // another tag it keeps its width. It is set before the data source, because connecting applies
    // the descriptions.
    ui::setTag(grid, 100);
    // The second name is in lower case and still has to reach BILL_DATE. The last one matches no
    // field, and the set must count as applied all the same.
    const TFieldsDataArray descriptions = {
        description("BILL_ID", QString::fromUtf8("单据编号"), 120),
        description("bill_date", QString::fromUtf8("日期"), -1),
        description("NOTE", QString::fromUtf8("备注"), 50, false),
        description("MISSING", "x", 10)};
    grid->SetFieldsData(descriptions);
    grid->SetDataSource(&source);
    showAndFocus(grid);
    EXPECT_TRUE(grid->DescriptionsApplied);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(),
              QString::fromUtf8("单据编号"));
    EXPECT_EQ(grid->columnWidth(0), 120);
    EXPECT_EQ(grid->columnWidth(1), 200);
    EXPECT_TRUE(grid->isColumnHidden(2));
    // REMARK has no description, and a column without one stays visible.
    EXPECT_FALSE(grid->isColumnHidden(3));

    // Reopening clears and applies again; a row appended keeps the layout.
    ds.Close();
    EXPECT_FALSE(grid->DescriptionsApplied);
    ds.Open();
    ds.AppendRecord({"B3"});
    testhelpers::processEvents();
    EXPECT_TRUE(grid->isColumnHidden(2));
    EXPECT_EQ(grid->columnWidth(0), 120);

    // On a grid with another Tag, -1 leaves the width.
    auto *plain = new TQXDBGrid;
    const TFieldsDataArray dateOnly = {description("BILL_DATE", "d", -1)};
    plain->SetFieldsData(dateOnly);
    window->layout()->addWidget(plain);
    const int before = 77;
    plain->SetDataSource(&source);
    // Connecting has already applied the descriptions once. The width is therefore set by hand
    // after that, the flag put back to false and a second pass called for; 77 coming through it
    // shows that -1 was skipped.
    plain->setColumnWidth(1, before);
    plain->DescriptionsApplied = false;
    plain->ApplyFieldsData();
    EXPECT_EQ(plain->columnWidth(1), before);
}

TEST_F(GridTest, OneColumnGridAppliesNoDescriptions)
{
    TMemoryDataSet one;
    one.AddField("ONLY", ftString, 10);
    one.CreateDataSet();
    TDataSource oneSource(&one);
    auto *grid = new TQXDBGrid;
    // Asks for a new caption, a width and a hidden column, so that each would show if the
    // description were applied to a one-column data set.
    const TFieldsDataArray only = {description("ONLY", "caption", 90, false)};
    grid->SetFieldsData(only);
    grid->SetDataSource(&oneSource);
    showAndFocus(grid);
    EXPECT_FALSE(grid->DescriptionsApplied);
    EXPECT_FALSE(grid->isColumnHidden(0));
    // The caption was not written to the field either: the label is still the field's own name.
    EXPECT_EQ(one.FieldByName("ONLY")->DisplayLabel(), "ONLY");
    // The grid is not deleted here, while the source and the data set are local and destroyed on
    // return. The link has to be cut before that.
    grid->SetDataSource(nullptr);
}

TEST_F(GridTest, MemoCellTextIsCutToFitBeforeTheDots)
{
    const QFontMetrics fm(QApplication::font());
    // The dots are added even when the whole text fits.
    EXPECT_EQ(MemoCellText("abc", fm, 200), "abc...");
    const QString longText(200, QLatin1Char('w'));
    const QString cut = MemoCellText(longText, fm, 80);
    EXPECT_TRUE(cut.endsWith("..."));
    const QString kept = cut.chopped(3);
    // The room for text is the width less 2 and less the dots. With dots 9 wide that is 80 - 2 - 9
    // = 69; if a "w" takes 10, six of them (60) stay below 69 and a seventh (70) does not, so six
    // are kept. The two checks together say that the cut is the longest that fits.
    EXPECT_LT(fm.horizontalAdvance(kept), 80 - 2 - fm.horizontalAdvance("..."));
    EXPECT_GE(fm.horizontalAdvance(kept + "w"), 80 - 2 - fm.horizontalAdvance("..."));
    // With a width of 1 the room is negative, so no text is kept, but the dots still come out.
    EXPECT_EQ(MemoCellText("abc", fm, 1), "...");
}

TEST_F(GridTest, WindowColoursACellBeforeItIsDrawn)
{
    auto *grid = new TQXDBGrid;
    QStringList seen;
    // The canvas comes by reference, and what the handler puts in Brush is used when the cell is
    // drawn. The handler is called for other columns too, which the list of names proves, so it
    // has to pick its column itself.
    grid->OnApplyCellAttr = [&](TQXDBGrid *sender, TField *field, TCellAttr &canvas,
                                QStyle::State) {
        EXPECT_EQ(sender, grid);
        seen.append(field->FieldName());
        if (field->FieldName() == "BILL_ID")
            canvas.Brush = Qt::green;
    };
    grid->SetDataSource(&source);
    showAndFocus(grid);
    grid->clearSelection();
    grid->setCurrentIndex(QModelIndex());
    const QRect r = grid->visualRect(grid->model()->index(1, 0));
    const QImage image = grid->viewport()->grab().toImage();
    // A point near the lower right corner is clear of the short text and inside the grid line, so
    // it shows the brush alone.
    EXPECT_EQ(image.pixelColor(r.right() - 2, r.bottom() - 1), QColor(Qt::green));
    EXPECT_TRUE(seen.contains("BILL_DATE"));
}

TEST_F(GridTest, MemoWindowShowsMemoAndPictureCellsAndClosesWithTheDataSet)
{
    auto *grid = new TQXDBGrid;
    grid->SetDataSource(&source);
    showAndFocus(grid);
    // Showing the grid creates no memo window; the first click on a memo cell does.
    EXPECT_FALSE(TFormMemo::Exists());

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 2)).center());
    ASSERT_TRUE(TFormMemo::Exists());
    TFormMemo *w = TFormMemo::Instance();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "NOTE");
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->Memo()->toPlainText(), "first note");
    EXPECT_TRUE(w->Memo()->isEnabled());
    EXPECT_FALSE(w->Image()->isVisible());

    // Another memo field of the same grid: the data set goes into edit before the memo moves.
    EXPECT_EQ(ds.State(), dsBrowse);
    // Changed while the window is already open and seen at the next memo click: the memo is
    // disabled, although the data set still goes into edit.
    grid->SetMemoEditable(false);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 3)).center());
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(w->Memo()->DataField(), "REMARK");
    EXPECT_EQ(w->Memo()->toPlainText(), "r1");
    EXPECT_FALSE(w->Memo()->isEnabled());
    // Back to browsing, so that the picture click does not start from a pending edit.
    ds.Cancel();

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 4)).center());
    EXPECT_TRUE(w->Image()->isVisible());
    EXPECT_FALSE(w->Memo()->isVisible());
    // The blob was decoded from its PNG bytes: the fixture filled the picture with red.
    EXPECT_EQ(w->Image()->Picture().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(w, TFormMemo::Instance()); // one window, reused

    ds.Close();
    // Closing the data set hides the window but does not delete it, so w may still be used. Both
    // controls must have let go of their source by then.
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->Image()->DataSource(), nullptr);
    EXPECT_EQ(w->Memo()->DataSource(), nullptr);
}

TEST_F(GridTest, ClickOnARowMovesTheDataSetAndFocusColourIsOffByDefault)
{
    auto *grid = new TQXDBGrid;
    grid->SetColor(ui::clWhite);
    grid->SetDataSource(&source);
    showAndFocus(grid);
    EXPECT_EQ(grid->Color(), ui::clWhite);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(1, 0)).center());
    // RecNo counts from 1 and model rows from 0, so row 1 is record 2.
    EXPECT_EQ(ds.RecNo(), 2);
    ds.First();
    // The link works the other way too: moving the data set moves the grid's current row.
    EXPECT_EQ(grid->currentIndex().row(), 0);
    leave();
    // Switched on while the grid has no focus, so the entry that follows is the first one to
    // change the colour. The focus colour of a grid is black unless set.
    grid->SetFocusColorChange(true);
    EXPECT_EQ(grid->ColorOnFocus(), ui::clBlack);
    focusControl(grid);
    EXPECT_EQ(grid->Color(), ui::clBlack);
    leave();
    EXPECT_EQ(grid->Color(), ui::clWhite);
}

namespace {

class GridQueryTest : public ControlsTest
{
protected:
    DbFixture fixture;
};

} // namespace

TEST_F(GridQueryTest, QueryLaysTheGridOutAfterOpeningAndAgainAfterClosing)
{
    fixture.db().exec("CREATE TABLE QX_NOTE_TABLE (NOTE_ID VARCHAR(10) NOT NULL PRIMARY KEY, "
                      "NOTE_DATE DATE, NOTE_TEXT VARCHAR(40))");
    fixture.db().exec("INSERT INTO QX_NOTE_TABLE VALUES ('N1', '1900-01-01', 'a'), "
                      "('N2', '2024-02-03', 'b')");
    TQXQuery query;
    query.SQL().SetText("SELECT * FROM QX_NOTE_TABLE ORDER BY NOTE_ID");
    TDataSource source(&query);
    auto *grid = new TQXDBGrid;
    // The same descriptions go to the grid and to the query, which also gets the grid itself in
    // DBGride. All of it is in place before OpenData, as the layout is checked right after
    // opening.
    TFieldsDataArray fields = {description("NOTE_ID", QString::fromUtf8("编号"), 90),
                               description("NOTE_DATE", QString::fromUtf8("日期"), 0),
                               description("NOTE_TEXT", "", 0, false)};
    grid->SetFieldsData(fields);
    query.SetFieldsData(fields);
    query.DBGride = grid;
    grid->SetDataSource(&source);
    showAndFocus(grid);

    query.OpenData();
    testhelpers::processEvents();
    EXPECT_TRUE(grid->DescriptionsApplied);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("编号"));
    EXPECT_EQ(grid->columnWidth(0), 90);
    EXPECT_EQ(grid->CellText(0, query.FieldByName("NOTE_DATE")), "");
    EXPECT_EQ(grid->CellText(1, query.FieldByName("NOTE_DATE")), "2024-02-03");
    query.CloseData();
    EXPECT_FALSE(grid->DescriptionsApplied);
    query.DBGride = nullptr;
}

TEST_F(GridTest, LedgerMoneyColumnDrawsDigitBoxes)
{
    TMemoryDataSet money;
    money.AddField("BILL_ID", ftString, 10);
    money.AddField("AMOUNT", ftFloat);
    money.CreateDataSet();
    money.AppendRecord({"B1", 12.5});
    money.AppendRecord({"B2", -3.0});
    TDataSource moneySource(&money);
    auto *grid = new TQXDBGrid;
    TFieldsData amount = description("AMOUNT", "amount", 160);
    amount.LedgerMoney = true;
    amount.DigitCount = 11;
    const TFieldsDataArray fields = {description("BILL_ID", "id", 60), amount};
    grid->SetFieldsData(fields);
    grid->SetDataSource(&moneySource);
    showAndFocus(grid);
    grid->clearSelection();
    grid->setCurrentIndex(QModelIndex());
    testhelpers::processEvents();
    // Only the field whose description has LedgerMoney set gets a ledger description; for the
    // other the result is null.
    EXPECT_NE(grid->LedgerDescription(money.FieldByName("AMOUNT")), nullptr);
    EXPECT_EQ(grid->LedgerDescription(money.FieldByName("BILL_ID")), nullptr);
    // The rules of the boxes: green at the right edge of the cents box, red at the point.
    const QRect r = grid->visualRect(grid->model()->index(0, 1));
    const QImage image = grid->viewport()->grab().toImage();
    // Tells whether some pixel of the amount cell in that row passes the test. The lines skipped
    // at the top and bottom keep the horizontal grid lines out. The test is a generic parameter,
    // since each lambda has a type of its own.
    auto hasColour = [&](int row, auto test) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
                if (test(image.pixelColor(x, y)))
                    return true;
        return false;
    };
    EXPECT_EQ(image.pixelColor(r.right(), r.center().y()), QColor(0, 128, 0));
    // Dark means every channel below 60, which leaves room for smoothed edges. The green rule does
    // not count, as its green channel is 128, so a dark pixel here comes from the digits of 12.5.
    EXPECT_TRUE(hasColour(0, [](QColor c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; }));
    // The negative amount's digits are red.
    EXPECT_FALSE(hasColour(1, [](QColor c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; }));
    grid->SetDataSource(nullptr);
}
