#include "component/grid/QXNDBGridUnit.h"
#include "component/grid/LedgerCells.h"
#include "platform/text/Utf8.h"

#include "Fun/QXQueryUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/controls/QXEditUnit.h"

#include "Fun/QXFun.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/TextFormat.h"
#include "platform/db/Database.h"
#include "platform/db/Functions.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <string>

#include <gtest/gtest.h>

#include <functional>
#include <sqlite3.h>
#include <cmath>

using testhelpers::MessageResponder;
using ui::MessageAnswer;

namespace {

const QString kDb = QStringLiteral("ZIVavuRiroRizi");
const QString kLayout = QStringLiteral("SYS_STOCK_ENDPRODUCT_DETAIL_TABLE");

TFieldsData describe(const char *field, const char *caption, int width = 0,
                     const char *footer = "", const char *type = "C")
{
    TFieldsData d;
    d.FieldName = QString::fromUtf8(field);
    d.DisplayName = QString::fromUtf8(caption);
    d.Width = width;
    d.FooterKind = QString::fromUtf8(footer);
    d.FieldType = QString::fromUtf8(type);
    return d;
}

// The rows of the layout table, "USER/FIELD=WIDTH@ORDER" sorted.
QStringList layoutRows()
{
    QStringList out;
    auto q = OpenSql(kDb, "SELECT USE_ID, FIELD_NAME, FIELD_WIDTH, FIELD_ORDER FROM "
                          "SYS_STOCK_ENDPRODUCT_DETAIL_TABLE ORDER BY USE_ID, FIELD_NAME");
    for (q->First(); !q->Eof(); q->Next())
        out << q->Fields(0)->AsString() + "/" + q->Fields(1)->AsString() + "=" +
                   q->Fields(2)->AsString() + "@" + q->Fields(3)->AsString();
    return out;
}

QString storedWidth(const QString &user, const QString &field)
{
    return GetSqlValue(kDb,
                       "SELECT FIELD_WIDTH FROM SYS_STOCK_ENDPRODUCT_DETAIL_TABLE WHERE "
                       "USE_ID = ? AND FIELD_NAME = ?",
                       {user, field});
}

// A purchase bill's lines in a grid of a window, as a bill window lays it out.
class GridTest : public SchemaDbTest
{
protected:
    void SetUp() override
    {
        const QString insert = "INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, "
                               "DETAIL_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
                               "DETAIL_STOCK_NUMBER, DETAIL_STOCK_PRICE, DETAIL_STOCK_MONEY) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)";
        ASSERT_TRUE(ExecSql(kDb, insert, {"B1", 1, "P001", u8("螺丝"), 10.0, 1.25, 12.5}));
        ASSERT_TRUE(ExecSql(kDb, insert, {"B1", 2, "P002", u8("螺母"), 4.5, 2.0, 9.0}));
        ASSERT_TRUE(ExecSql(kDb, insert, {"B1", 3, "P003", u8("垫圈"), 2.0, -3.1, -6.2}));
        fields = {
            describe("BILL_RECORD_ID", "单据号", -1),
            describe("DETAIL_RECORD_ID", "序号", -2),
            describe("ENDPRODUCT_ID", "产品编号", 16, "合计"),
            describe("ENDPRODUCT_NAME", "产品名称", 20),
            describe("DETAIL_STOCK_NUMBER", "数量", 13, "@Sum", "N"),
            describe("DETAIL_STOCK_PRICE", "单价", 13, "", "N"),
            describe("DETAIL_STOCK_MONEY", "金额", 13, "@Sum", "N"),
        };
        fields[3].Visible = false;
        fields[4].Decimals = "2";
        fields[6].Decimals = "2";
        fields[6].LedgerMoney = true;
        fields[6].DigitCount = 8;
    }

    void TearDown() override
    {
        closeWindow();
    }

    // Opens a window life of the grid for `user`: layout read, query opened, columns applied.
    void openWindow(const QString &user, const QString &layoutTable = kLayout)
    {
        closeWindow();
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        grid = new TQXNDBGrid(window.get());
        grid->setObjectName("DBGrid1");
        layout->addWidget(grid);
        grid->FormName = "StockEndproductForm";
        grid->UserID = user;
        grid->LayoutTable = layoutTable;
        grid->HasFieldOrder = true;
        grid->SetFieldsData(fields);
        query = std::make_unique<TQuery>();
        query->SQL().SetText("SELECT BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
                             "ENDPRODUCT_NAME, DETAIL_STOCK_NUMBER, DETAIL_STOCK_PRICE, "
                             "DETAIL_STOCK_MONEY FROM QX_STOCK_DETAIL_TABLE ORDER BY "
                             "DETAIL_RECORD_ID");
        source = std::make_unique<TDataSource>(query.get());
        grid->SetDataSource(source.get());
        grid->LoadLayout();
        grid->SetColWidthChange(false);
        query->Open();
        // The query gives the described widths to its fields.
        for (const TFieldsData &d : fields)
            if (d.Width > 0)
                query->FieldByName(d.FieldName)->SetDisplayWidth(d.Width);
        grid->SetColWidthChange(true);
        grid->ApplyColumns();
        testhelpers::showSized(window.get(), 640, 300);
    }

    // The window goes: its framework saves the layout first.
    void closeWindow()
    {
        if (grid)
            grid->SaveLayout();
        window.reset();
        grid = nullptr;
        source.reset();
        query.reset();
    }

    // Puts a column to a width as the query does when it applies the stored layout.
    void setWidthQuietly(const QString &field, int width)
    {
        grid->SetColWidthChange(false);
        grid->SetColumnWidth(grid->VisualIndexOf(field), width);
        grid->SetColWidthChange(true);
    }

    // A first window life for `user` that stores every column (the product code 100 wide).
    void storeLayoutOf(const QString &user)
    {
        openWindow(user);
        setWidthQuietly("ENDPRODUCT_ID", 120);
        grid->SetColumnWidth(grid->VisualIndexOf("ENDPRODUCT_ID"), 100);
        closeWindow();
    }

    TFieldsDataArray fields;
    std::unique_ptr<QWidget> window;
    TQXNDBGrid *grid = nullptr;
    std::unique_ptr<TQuery> query;
    std::unique_ptr<TDataSource> source;
};

// The window's query drives the grid: the stored layout of the user sets widths, order and
// hidden columns before the columns are applied, and a save recalculates the footers.
TEST_F(GridTest, QueryLaysOutTheGridByTheUsersStoredLayout)
{
    storeLayoutOf("U1");
    ASSERT_TRUE(ExecSql(kDb, "UPDATE SYS_STOCK_ENDPRODUCT_DETAIL_TABLE SET FIELD_WIDTH = 110, "
                             "FIELD_ORDER = 6 WHERE FIELD_NAME = 'ENDPRODUCT_ID'"));
    ASSERT_TRUE(ExecSql(kDb, "UPDATE SYS_STOCK_ENDPRODUCT_DETAIL_TABLE SET FIELD_ORDER = 2 "
                             "WHERE FIELD_NAME = 'DETAIL_STOCK_MONEY'"));
    ASSERT_TRUE(ExecSql(kDb, "UPDATE SYS_STOCK_ENDPRODUCT_DETAIL_TABLE SET FIELD_WIDTH = 5 "
                             "WHERE FIELD_NAME = 'DETAIL_STOCK_PRICE'"));

    window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    grid = new TQXNDBGrid(window.get());
    grid->setObjectName("DBGrid1");
    layout->addWidget(grid);
    auto *edit = new TQXDBEdit(window.get());
    layout->addWidget(edit);
    grid->FormName = "StockEndproductForm";
    grid->UserID = "U1";
    grid->LayoutTable = kLayout;
    grid->HasFieldOrder = true;
    grid->SetFieldsData(fields);
    TQXQuery q(window.get());
    q.SQL().SetText("SELECT BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
                    "DETAIL_STOCK_NUMBER, DETAIL_STOCK_PRICE, DETAIL_STOCK_MONEY FROM "
                    "QX_STOCK_DETAIL_TABLE ORDER BY DETAIL_RECORD_ID");
    q.SetCachedUpdates(true);
    q.SetFieldsData(fields);
    TQXDataSource ds(window.get(), &q);
    ds.ActiveColor = true;
    ds.RightEdit = true;
    edit->SetDataSource(&ds);
    edit->SetDataField("ENDPRODUCT_ID");
    grid->SetDataSource(&ds);
    q.DBNGride = grid;
    q.QXDS = &ds;
    ds.ActivateStateHook();
    q.OpenData();
    testhelpers::showSized(window.get(), 640, 300);

    QStringList order;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        order << grid->ColumnField(i)->FieldName();
    EXPECT_EQ(order, QStringList({"BILL_RECORD_ID", "DETAIL_RECORD_ID", "DETAIL_STOCK_MONEY",
                                  "DETAIL_STOCK_NUMBER", "ENDPRODUCT_ID"}));
    // The stored width, within the layout's tolerance of one character.
    EXPECT_LE(std::abs(TQXNDBGrid::Chars(grid->ColumnWidth(grid->VisualIndexOf("ENDPRODUCT_ID"))) -
                       TQXNDBGrid::Chars(110)),
              1);
    // The query gives the stored width to the description of the -2 column; the grid keeps
    // the column hidden as designed.
    EXPECT_FALSE(grid->ColumnVisible(grid->VisualIndexOf("DETAIL_RECORD_ID")));
    EXPECT_FALSE(grid->ColumnVisible(grid->VisualIndexOf("BILL_RECORD_ID")));
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), u8("金额"));
    // The narrowed price column is gone, and so is its stored row.
    EXPECT_EQ(grid->VisualIndexOf("DETAIL_STOCK_PRICE"), -1);
    EXPECT_EQ(storedWidth("U1", "DETAIL_STOCK_PRICE"), "");
    EXPECT_EQ(grid->FooterText(grid->VisualIndexOf("DETAIL_STOCK_NUMBER")), "16.5");

    // An edit through the query: grid locked and edit coloured while editing, footers
    // recalculated after the save.
    q.ModifyData();
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_EQ(edit->Color(), ds.EditColor);
    q.FieldByName("DETAIL_STOCK_NUMBER")->SetAsFloat(20);
    q.Deferred = true;
    q.PostData();
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_EQ(edit->Color(), ds.BrowseColor);
    EXPECT_EQ(grid->FooterText(grid->VisualIndexOf("DETAIL_STOCK_NUMBER")), "26.5");
    closeWindow();
}

TEST_F(GridTest, ShowsTheDescribedColumns)
{
    openWindow("U1");
    ASSERT_EQ(grid->ColumnCount(), 7);
    QStringList captions, shown;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        captions << grid->model()->headerData(i, Qt::Horizontal).toString();
        if (grid->ColumnVisible(i))
            shown << grid->ColumnField(i)->FieldName();
    }
    EXPECT_EQ(captions, QStringList({u8("单据号"), u8("序号"), u8("产品编号"), u8("产品名称"),
                                     u8("数量"), u8("单价"), u8("金额")}));
    // -1: width 0 and hidden; -2: hidden; Visible off: hidden.
    EXPECT_EQ(shown, QStringList({"ENDPRODUCT_ID", "DETAIL_STOCK_NUMBER", "DETAIL_STOCK_PRICE",
                                  "DETAIL_STOCK_MONEY"}));
    EXPECT_EQ(grid->ColumnWidth(0), 0);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->index(1, 2).data().toString(), "P002");
    // Footers: a fixed text, a rounded sum, and the ledger column's amount.
    EXPECT_EQ(grid->FooterText(2), u8("合计"));
    EXPECT_EQ(grid->FooterText(4), "16.5");
    EXPECT_EQ(grid->FooterText(6), "15.30");
    EXPECT_EQ(grid->FooterText(5), "");
    EXPECT_TRUE(grid->FooterSumsActive());
}

TEST_F(GridTest, FooterFollowsAPostedEdit)
{
    openWindow("U1");
    EXPECT_EQ(grid->FooterText(4), "16.5");
    query->SetCachedUpdates(true);
    query->First();
    query->Edit();
    query->FieldByName("DETAIL_STOCK_NUMBER")->SetAsFloat(11.25);
    query->Post();
    EXPECT_EQ(grid->FooterText(4), "17.75");
    grid->RecalcFooterSums();
    EXPECT_EQ(grid->FooterText(4), "17.75");
    EXPECT_EQ(query->RecNo(), 1); // the sums read the rows without moving the cursor
}

TEST_F(GridTest, SmallResizeStoresNothingAndLargerOneStoresForThisUserOnly)
{
    storeLayoutOf("U1");
    storeLayoutOf("U2");
    const QStringList before = layoutRows();
    ASSERT_EQ(before.size(), 14);
    EXPECT_EQ(storedWidth("U1", "ENDPRODUCT_ID"), "100");

    openWindow("U1");
    setWidthQuietly("ENDPRODUCT_ID", 100);
    grid->SetColumnWidth(grid->VisualIndexOf("ENDPRODUCT_ID"), 104); // 16 -> 17 characters
    closeWindow();
    EXPECT_EQ(layoutRows(), before);

    openWindow("U1");
    setWidthQuietly("ENDPRODUCT_ID", 100);
    grid->SetColumnWidth(grid->VisualIndexOf("ENDPRODUCT_ID"), 110); // 18 characters
    closeWindow();
    EXPECT_EQ(storedWidth("U1", "ENDPRODUCT_ID"), "110");
    EXPECT_EQ(storedWidth("U2", "ENDPRODUCT_ID"), "100");
    QStringList expected = before;
    expected.replaceInStrings("U1/ENDPRODUCT_ID=100", "U1/ENDPRODUCT_ID=110");
    EXPECT_EQ(layoutRows(), expected);
}

// A drag writes the dragged column's width; another column's stored width stays as given,
// whatever width a pass of the window put it to meanwhile.
TEST_F(GridTest, ADragStoresTheDraggedColumnAndNotWhatAPassMadeOfAnother)
{
    storeLayoutOf("U1");
    openWindow("U1");
    setWidthQuietly("ENDPRODUCT_ID", 200); // not the user
    grid->SetColumnWidth(grid->VisualIndexOf("DETAIL_STOCK_PRICE"), 150);
    closeWindow();
    EXPECT_EQ(storedWidth("U1", "ENDPRODUCT_ID"), "100");
    EXPECT_EQ(storedWidth("U1", "DETAIL_STOCK_PRICE"), "150");
}

TEST_F(GridTest, MovedColumnStoresItsPosition)
{
    storeLayoutOf("U1");
    openWindow("U1");
    // As a user dragging the title: the header's move becomes a move of the field.
    grid->horizontalHeader()->moveSection(grid->VisualIndexOf("DETAIL_STOCK_MONEY"), 2);
    testhelpers::processEvents();
    EXPECT_EQ(grid->horizontalHeader()->logicalIndex(2), 2);
    EXPECT_EQ(query->Fields(2)->FieldName(), "DETAIL_STOCK_MONEY");
    EXPECT_EQ(grid->ColumnField(2)->FieldName(), "DETAIL_STOCK_MONEY");
    EXPECT_EQ(grid->ColumnField(3)->FieldName(), "ENDPRODUCT_ID");
    // The moved column keeps its caption and width state.
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), u8("金额"));
    EXPECT_FALSE(grid->ColumnVisible(1));
    closeWindow();
    EXPECT_EQ(GetSqlValue(kDb,
                          "SELECT FIELD_ORDER FROM SYS_STOCK_ENDPRODUCT_DETAIL_TABLE WHERE "
                          "USE_ID = 'U1' AND FIELD_NAME = 'DETAIL_STOCK_MONEY'"),
              "2");
    EXPECT_EQ(GetSqlValue(kDb,
                          "SELECT FIELD_ORDER FROM SYS_STOCK_ENDPRODUCT_DETAIL_TABLE WHERE "
                          "USE_ID = 'U1' AND FIELD_NAME = 'ENDPRODUCT_ID'"),
              "3");
}

TEST_F(GridTest, RestoredDefaultDropsTheUsersRowsAndStoresNothingMore)
{
    storeLayoutOf("U1");
    storeLayoutOf("U2");
    openWindow("U1");
    {
        MessageResponder boxes;
        boxes.answer(MessageAnswer::No);
        grid->RestoreDefaultLayout();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.texts().value(0), u8("是否恢复默认显示设置 ?"));
        EXPECT_EQ(layoutRows().size(), 14);
    }
    MessageResponder boxes;
    boxes.answer(MessageAnswer::Yes);
    grid->RestoreDefaultLayout();
    EXPECT_EQ(boxes.texts(), QStringList({u8("是否恢复默认显示设置 ?"),
                                          u8("请关闭窗口后再重新打开")}));
    EXPECT_TRUE(grid->LayoutReset());
    EXPECT_EQ(GetSqlValue(kDb, "SELECT COUNT(*) FROM SYS_STOCK_ENDPRODUCT_DETAIL_TABLE WHERE "
                               "USE_ID = 'U1'"),
              "0");
    // Widths and moves after the reset have no lasting effect.
    grid->SetColumnWidth(grid->VisualIndexOf("ENDPRODUCT_ID"), 200);
    grid->MoveColumn(grid->VisualIndexOf("DETAIL_STOCK_MONEY"), 2);
    closeWindow();
    EXPECT_EQ(GetSqlValue(kDb, "SELECT COUNT(*) FROM SYS_STOCK_ENDPRODUCT_DETAIL_TABLE WHERE "
                               "USE_ID = 'U1'"),
              "0");
    EXPECT_EQ(storedWidth("U2", "ENDPRODUCT_ID"), "100");
}

TEST_F(GridTest, ClearForAllUsersRemovesEveryLayoutOfTheGrid)
{
    storeLayoutOf("U1");
    storeLayoutOf("U2");
    openWindow("U1");
    grid->ClearLayoutAllUsers();
    EXPECT_FALSE(grid->HasLists());
    EXPECT_FALSE(grid->ColumnsApplied());
    grid->SetColumnWidth(grid->VisualIndexOf("ENDPRODUCT_ID"), 200);
    closeWindow();
    EXPECT_TRUE(layoutRows().isEmpty());
}

TEST_F(GridTest, StoredWidthNeverBringsBackAHiddenColumnAndNarrowColumnsHide)
{
    storeLayoutOf("U1");
    ASSERT_TRUE(ExecSql(kDb, "UPDATE SYS_STOCK_ENDPRODUCT_DETAIL_TABLE SET FIELD_WIDTH = 200 "
                             "WHERE FIELD_NAME = 'DETAIL_RECORD_ID'"));
    ASSERT_TRUE(ExecSql(kDb, "UPDATE SYS_STOCK_ENDPRODUCT_DETAIL_TABLE SET FIELD_WIDTH = 10 "
                             "WHERE FIELD_NAME IN ('DETAIL_STOCK_PRICE', 'DETAIL_STOCK_NUMBER')"));
    openWindow("U1");
    EXPECT_FALSE(grid->ColumnVisible(grid->VisualIndexOf("DETAIL_RECORD_ID")));
    // A narrow plain column hides; a summed one stays with width 0 and keeps its total.
    EXPECT_FALSE(grid->ColumnVisible(grid->VisualIndexOf("DETAIL_STOCK_PRICE")));
    const int number = grid->VisualIndexOf("DETAIL_STOCK_NUMBER");
    EXPECT_TRUE(grid->ColumnVisible(number));
    EXPECT_EQ(grid->ColumnWidth(number), 0);
    EXPECT_EQ(grid->FooterText(number), "16.5");
}

// The stored rows are read afresh after any write, this program's or another one's.
TEST_F(GridTest, ALayoutWrittenBetweenTwoOpensShowsAtTheSecond)
{
    storeLayoutOf("U1");
    openWindow("U1");
    ASSERT_TRUE(grid->ColumnVisible(grid->VisualIndexOf("DETAIL_STOCK_PRICE")));
    closeWindow();
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(db::Database::instance().filePath()).constData(),
                              &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    db::registerFunctions(other);
    EXPECT_EQ(sqlite3_exec(other,
                           "UPDATE SYS_STOCK_ENDPRODUCT_DETAIL_TABLE SET FIELD_WIDTH = 10 WHERE "
                           "FIELD_NAME = 'DETAIL_STOCK_PRICE'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    openWindow("U1");
    EXPECT_FALSE(grid->ColumnVisible(grid->VisualIndexOf("DETAIL_STOCK_PRICE")));
    closeWindow();
    ASSERT_TRUE(ExecSql(kDb, "UPDATE SYS_STOCK_ENDPRODUCT_DETAIL_TABLE SET FIELD_WIDTH = 120 "
                             "WHERE FIELD_NAME = 'DETAIL_STOCK_PRICE'"));
    openWindow("U1");
    EXPECT_TRUE(grid->ColumnVisible(grid->VisualIndexOf("DETAIL_STOCK_PRICE")));
}

// Rows read again under the same descriptions, stored layout and header keep the columns as
// they were laid out; whatever changed meanwhile is laid out again.
TEST_F(GridTest, ColumnsAreLaidOutAgainAfterARereadOnlyWhereSomethingChanged)
{
    openWindow("U1");
    const int price = grid->VisualIndexOf("DETAIL_STOCK_PRICE");
    const int number = grid->VisualIndexOf("DETAIL_STOCK_NUMBER");
    auto reread = [&] {
        query->Close();
        query->Open();
        grid->MarkNotLaidOut();
        grid->ApplyColumns();
    };
    const struct
    {
        const char *what;
        std::function<void()> change;
        QString caption; // of the quantity column after the reread
        bool priceShown;
    } cases[] = {
        {"nothing", [] {}, u8("数量"), true},
        {"a caption described anew", [&] { fields[4].DisplayName = u8("件数"); }, u8("件数"), true},
        {"a column described hidden", [&] { fields[5].Visible = false; }, u8("件数"), false},
        {"described shown again", [&] { fields[5].Visible = true; }, u8("件数"), true},
        // The header's own state is kept over the reread, as ever.
        {"hidden by hand in the header",
         [&] { grid->horizontalHeader()->setSectionHidden(grid->horizontalHeader()->logicalIndex(price), true); },
         u8("件数"), false},
    };
    for (const auto &c : cases) {
        c.change();
        reread();
        EXPECT_EQ(grid->model()->headerData(number, Qt::Horizontal).toString(), c.caption) << c.what;
        EXPECT_EQ(grid->ColumnVisible(price), c.priceShown) << c.what;
        EXPECT_EQ(grid->ColumnWidth(0), 0) << c.what;
        EXPECT_FALSE(grid->ColumnVisible(grid->VisualIndexOf("DETAIL_RECORD_ID"))) << c.what;
        EXPECT_EQ(grid->FooterText(4), "16.5") << c.what;
    }
}

// A reread on unchanged columns leaves the geometry to the table: the footer row must still
// follow the viewport when the new rows bring a scroll bar, and sum the new rows.
TEST_F(GridTest, AfterARereadOnUnchangedColumnsTheFooterFollowsTheViewport)
{
    openWindow("U1");
    const auto footer = [&]() -> QWidget * {
        for (QObject *o : grid->children())
            if (auto *w = qobject_cast<QWidget *>(o);
                w && w != grid->viewport() && std::string(w->metaObject()->className()) == "QWidget")
                return w;
        return nullptr;
    };
    ASSERT_NE(footer(), nullptr);
    ASSERT_FALSE(grid->verticalScrollBar()->isVisible());
    const QString insert = "INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
                           "ENDPRODUCT_NAME, DETAIL_STOCK_NUMBER, DETAIL_STOCK_PRICE, DETAIL_STOCK_MONEY) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)";
    for (int i = 4; i <= 40; ++i)
        ASSERT_TRUE(ExecSql(kDb, insert, {"B1", i, "P009", u8("垫片"), 1.0, 1.0, 1.0}));
    query->Close();
    query->Open();
    grid->MarkNotLaidOut();
    grid->ApplyColumns();
    QApplication::processEvents();
    ASSERT_TRUE(grid->verticalScrollBar()->isVisible());
    const QRect v = grid->viewport()->geometry();
    const QWidget *f = footer();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->geometry(), QRect(v.x(), v.y() + v.height(), v.width(), f->height()));
    EXPECT_EQ(grid->FooterText(4), "53.5");
}

TEST_F(GridTest, AnythingButALayoutTableIsNeverTouched)
{
    openWindow("U1", "QX_STOCK_DETAIL_TABLE");
    grid->SetColumnWidth(grid->VisualIndexOf("ENDPRODUCT_ID"), 150);
    MessageResponder boxes;
    boxes.answer(MessageAnswer::Yes);
    grid->RestoreDefaultLayout();
    EXPECT_EQ(boxes.texts().value(1), u8("恢复默认显示设置过程发生错误"));
    closeWindow();
    EXPECT_EQ(GetSqlValue(kDb, "SELECT COUNT(*) FROM QX_STOCK_DETAIL_TABLE"), "3");
    EXPECT_TRUE(layoutRows().isEmpty());
}

TEST_F(GridTest, NoFormNameKeepsNoLayoutButStillDescribesColumns)
{
    openWindow("U1");
    grid->FormName.clear();
    grid->SetColumnWidth(grid->VisualIndexOf("ENDPRODUCT_ID"), 150);
    closeWindow();
    EXPECT_TRUE(layoutRows().isEmpty());
}

TEST_F(GridTest, OneColumnGridGetsNoCaptions)
{
    window = std::make_unique<QWidget>();
    grid = new TQXNDBGrid(window.get());
    grid->SetFieldsData(fields);
    query = std::make_unique<TQuery>();
    query->SQL().SetText("SELECT ENDPRODUCT_ID FROM QX_STOCK_DETAIL_TABLE");
    source = std::make_unique<TDataSource>(query.get());
    grid->SetDataSource(source.get());
    query->Open();
    grid->ApplyColumns();
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "ENDPRODUCT_ID");
    EXPECT_FALSE(grid->FooterSumsActive());
    grid = nullptr;
}

// ---- footer sums ------------------------------------------------------------------------------

// The sums as the footer rule states them, one text rounding per addition.
double referenceSum(const QList<QVariant> &values, int &m)
{
    double sum = 0;
    for (const QVariant &v : values) {
        if (v.isNull())
            continue;
        const QString text = v.typeId() == QMetaType::Double
                                 ? textformat::FloatToStr(v.toDouble())
                                 : v.toString();
        auto decimals = [](const QString &t) {
            const int dot = t.indexOf('.');
            return dot < 0 ? 0 : int(t.size()) - dot - 1;
        };
        m = std::min(8, std::max({m, decimals(text), decimals(textformat::FloatToStr(sum))}));
        sum = StrToMoney(RoundToText(m, QString(), sum + StrToMoney(text)));
    }
    return sum;
}

class FooterTest : public ::testing::Test
{
protected:
    double sumOf(const QList<QVariant> &values)
    {
        TMemoryDataSet ds;
        TField *f = ds.AddField("X", ftFloat);
        ds.CreateDataSet();
        for (const QVariant &v : values)
            ds.AppendRecord({v});
        std::vector<TFooterSums::Item> items{{f, TFooterKind::Sum, 0}};
        TFooterSums::Recalculate(&ds, items);
        return items[0].value;
    }
};

TEST_F(FooterTest, SumsWithoutDrift)
{
    EXPECT_EQ(sumOf({0.1, 0.2, 0.3}), 0.6);
    QList<QVariant> cents;
    for (int i = 0; i < 10000; ++i)
        cents << 0.01;
    EXPECT_EQ(sumOf(cents), 100.0);
    EXPECT_EQ(textformat::FloatToStr(sumOf(cents)), "100");
    // Nulls add nothing; nine decimals round the sum to eight.
    EXPECT_EQ(sumOf({QVariant(), 1.5, QVariant()}), 1.5);
    EXPECT_EQ(textformat::FloatToStr(sumOf({0.123456789, 1.0})), "1.12345679");
}

TEST_F(FooterTest, DecimalsAreSharedByEverySumOfTheGrid)
{
    // Column A of two decimals, column B of four: once B's 4 decimals are seen, A's additions
    // round to 4 (its own values never need more, so the result is the same).
    TMemoryDataSet ds;
    TField *a = ds.AddField("A", ftFloat);
    TField *b = ds.AddField("B", ftFloat);
    ds.CreateDataSet();
    ds.AppendRecord({1.25, 0.0001});
    ds.AppendRecord({2.5, 0.1234});
    ds.AppendRecord({0.01, 2.0});
    std::vector<TFooterSums::Item> items{{a, TFooterKind::Sum, 0}, {b, TFooterKind::Sum, 0}};
    TFooterSums::Recalculate(&ds, items);
    EXPECT_EQ(items[0].value, 3.76);
    EXPECT_EQ(items[1].value, 2.1235);
}

TEST_F(FooterTest, AgreesWithTheTextRuleOnRandomColumns)
{
    QRandomGenerator rng(20240601);
    for (int run = 0; run < 40; ++run) {
        // Every other column has at most 4 decimals, which are summed as whole numbers.
        const quint32 mostDecimals = run % 2 ? 4 : 10; // 10: beyond the cap of 8
        QList<QVariant> values;
        for (int i = 0; i < 300; ++i) {
            const int decimals = int(rng.bounded(mostDecimals + 1));
            const double magnitude = std::pow(10.0, double(rng.bounded(9)));
            double v = (rng.generateDouble() - 0.3) * magnitude;
            v = std::round(v * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
            values << (rng.bounded(20) == 0 ? QVariant() : QVariant(v));
        }
        int m = 0;
        EXPECT_EQ(sumOf(values), referenceSum(values, m)) << "run " << run;
    }
}

TEST_F(FooterTest, AgreesWithTheTextRuleAtTheEdges)
{
    // Sums that pass through tiny values (written with an exponent), amounts near the limit
    // of the exact sums, signs, negative zero, integers, and decimals beyond the cap of 8.
    const QList<QList<QVariant>> columns{
        {0.00001, 0.00002, -0.00003, 0.000015, 0.5},
        {0.000001, 0.0000005, 1.0, -1.0, 0.00000001},
        {99999999999999.0, 0.5, 0.25, -0.75, 1.0},
        {999999.99999999, 0.00000001, -999999.99999999},
        {-0.0, 0.1, -0.1, -0.0},
        {QVariant(qint64(5)), 2.5, QVariant(qint64(-7)), 0.125},
        {0.1, 0.123456789, 0.000000001, 2.0},
        {1e20, 1.5, -1e20},
        {0.1 + 0.2, 0.3, 1.0 / 3.0, 2.0 / 3.0},
    };
    for (const QList<QVariant> &values : columns) {
        int m = 0;
        QStringList texts;
        for (const QVariant &v : values)
            texts << v.toString();
        EXPECT_EQ(sumOf(values), referenceSum(values, m)) << texts.join(" ").toStdString();
    }
}

TEST_F(FooterTest, SumsTheRowsShownWithTheRowInEdit)
{
    TMemoryDataSet ds;
    TField *code = ds.AddField("CODE", ftString, 10);
    TField *money = ds.AddField("MONEY", ftFloat);
    ds.CreateDataSet();
    for (int i = 0; i < 200; ++i)
        ds.AppendRecord({i % 2 ? "A" : "B", 0.25});
    ds.SetFilter("CODE = 'A'");
    ds.SetFiltered(true); // 100 rows
    ds.SetCachedUpdates(true);
    ds.SetRecNo(10);
    ds.Delete(); // 99 rows of 0.25
    ds.SetRecNo(80);
    ds.Edit();
    money->SetAsFloat(10.01); // not posted: the footer sums what the row shows
    std::vector<TFooterSums::Item> items{{money, TFooterKind::Sum, 0},
                                         {code, TFooterKind::Count, 0}};
    TFooterSums::Recalculate(&ds, items);
    EXPECT_EQ(items[0].value, 98 * 0.25 + 10.01);
    EXPECT_EQ(textformat::FloatToStr(items[0].value), "34.51");
    EXPECT_EQ(items[1].value, 99);
    EXPECT_EQ(ds.RecNo(), 80);
    EXPECT_EQ(ds.State(), dsEdit);
}

TEST_F(FooterTest, CountsRowsOrFilledFields)
{
    TMemoryDataSet ds;
    TField *x = ds.AddField("X", ftString, 10);
    ds.CreateDataSet();
    ds.AppendRecord({"a"});
    ds.AppendRecord({QVariant()});
    ds.AppendRecord({"c"});
    std::vector<TFooterSums::Item> items{{x, TFooterKind::Count, 0},
                                         {nullptr, TFooterKind::Count, 0}};
    TFooterSums::Recalculate(&ds, items);
    EXPECT_EQ(items[0].value, 2);
    EXPECT_EQ(items[1].value, 3);
}

// Random changes of every kind a data set makes; after each one the sums a grid keeps must be
// what a new pass over the rows gives, in browse state and with a row in edit.
TEST_F(FooterTest, KeptSumsAreAlwaysWhatANewPassGives)
{
    TFooterSums sums; // outlives the data set it watches
    TMemoryDataSet ds;
    TField *code = ds.AddField("CODE", ftString, 10);
    TField *qty = ds.AddField("QTY", ftFloat);
    TField *money = ds.AddField("MONEY", ftFloat);
    ds.CreateDataSet();
    QRandomGenerator rng(20261226);
    auto fill = [&](int rows) {
        for (int i = 0; i < rows; ++i)
            ds.AppendRecord({i % 3 ? "A" : "B", (i % 7) * 0.5, i * 1.25});
    };
    fill(40);
    // Mostly amounts of two decimals, sometimes null, three decimals, six decimals (beyond
    // what the kept sums follow), integers or amounts near the limit of the exact sums.
    auto amount = [&]() -> QVariant {
        switch (rng.bounded(12)) {
        case 0: return QVariant();
        case 1: return double(qint64(rng.bounded(100000)) - 50000) / 1000;
        case 2: return double(rng.bounded(1000000)) / 1000000;
        case 3: return QVariant(qint64(rng.bounded(200)) - 100);
        case 4: return rng.bounded(30) == 0 ? 9e13 : 12.5;
        default: return double(qint64(rng.bounded(200000)) - 50000) / 100;
        }
    };
    auto items = [&] {
        return std::vector<TFooterSums::Item>{{qty, TFooterKind::Sum, 0},
                                              {money, TFooterKind::Sum, 0},
                                              {money, TFooterKind::Count, 0},
                                              {nullptr, TFooterKind::Count, 0}};
    };
    auto gotoRandomRow = [&] {
        if (!ds.IsEmpty())
            ds.SetRecNo(1 + int(rng.bounded(quint32(ds.RecordCount()))));
    };
    auto check = [&](int step, int op) {
        std::vector<TFooterSums::Item> kept = items(), fresh = items();
        sums.Update(&ds, kept);
        TFooterSums::Recalculate(&ds, fresh);
        for (size_t k = 0; k < kept.size(); ++k)
            EXPECT_EQ(kept[k].value, fresh[k].value)
                << "step " << step << " operation " << op << " item " << k;
        return sums.LastFromKept();
    };
    int fromKept = 0;
    for (int step = 0; step < 800; ++step) {
        const int op = int(rng.bounded(16));
        switch (op) {
        case 0: case 1: case 2: case 3: case 4:
            gotoRandomRow();
            ds.Edit();
            (rng.bounded(2) ? qty : money)->SetValue(amount());
            if (rng.bounded(4) == 0)
                check(step, op); // unposted: a pass over what the row shows
            if (rng.bounded(6) == 0)
                ds.Cancel();
            else
                ds.Post();
            break;
        case 5: case 6:
            if (op == 5)
                ds.Append();
            else
                ds.Insert();
            code->SetAsString(rng.bounded(2) ? "A" : "B");
            money->SetValue(amount());
            ds.Post();
            break;
        case 7: case 8:
            gotoRandomRow();
            if (!ds.IsEmpty())
                ds.Delete();
            break;
        case 9:
            ds.SetCachedUpdates(!ds.CachedUpdates());
            break;
        case 10:
            gotoRandomRow();
            if (ds.CachedUpdates())
                ds.RevertRecord();
            break;
        case 11:
            if (rng.bounded(2))
                ds.CancelUpdates();
            else
                ds.CommitUpdates();
            break;
        case 12:
            ds.SetFilter("CODE = 'A'");
            ds.SetFiltered(!ds.Filtered());
            break;
        case 13:
            if (!ds.UpdatesPending())
                ds.Refresh();
            break;
        case 14:
            if (rng.bounded(8) == 0) {
                ds.EmptyDataSet();
                fill(int(rng.bounded(30)));
            }
            break;
        default:
            gotoRandomRow();
            break;
        }
        ASSERT_EQ(ds.State(), dsBrowse);
        fromKept += check(step, op);
        if (HasFailure())
            return;
    }
    // The kept sums answered most of the time; the passes in between caught the rest.
    EXPECT_GT(fromKept, 400);
    EXPECT_LT(fromKept, 800);
}

// The footer text of a one-row grid summing `value` under the description's decimals and rule.
struct RoundCase
{
    double value;
    const char *decimals;
    const char *rule;
    const char *shown;
};

class FooterRoundingTest : public ::testing::TestWithParam<RoundCase>
{
};

TEST_P(FooterRoundingTest, FooterShowsTheRoundedSum)
{
    const RoundCase c = GetParam();
    TMemoryDataSet ds;
    ds.AddField("CODE", ftString, 10);
    ds.AddField("MONEY", ftFloat)->SetDisplayFormat("0.########");
    ds.CreateDataSet();
    ds.AppendRecord({"A", c.value});
    TDataSource src(&ds);
    TFieldsDataArray fields{describe("CODE", "编号"), describe("MONEY", "金额", 13, "@Sum", "N")};
    fields[1].Decimals = c.decimals;
    fields[1].RoundRule = QString::fromUtf8(c.rule);
    TQXNDBGrid grid;
    grid.SetFieldsData(fields);
    grid.SetDataSource(&src);
    grid.ApplyColumns();
    EXPECT_EQ(grid.FooterText(1), QString::fromUtf8(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, FooterRoundingTest,
    ::testing::Values(RoundCase{2468.5, "2", "四舍五入", "2468.5"},
                      RoundCase{2468.5, "0", "四舍五入", "2469"},
                      RoundCase{2468.5, "0", "五舍六入", "2468"},
                      RoundCase{2468.6, "0", "五舍六入", "2469"},
                      RoundCase{12.5, "2", "", "12.5"},
                      RoundCase{3.0, "2", "", "3"},
                      RoundCase{-1.234, "2", "五舍六入", "-1.24"}));

TEST(FooterKinds, FooterFieldColumnShowsNoValueAndCountUsesItsFormat)
{
    TMemoryDataSet ds;
    ds.AddField("CODE", ftString, 10);
    ds.AddField("QTY", ftFloat);
    ds.AddField("OTHER", ftFloat);
    ds.CreateDataSet();
    ds.AppendRecord({"A", 1.0, 5.0});
    ds.AppendRecord({"B", 2.0, 6.0});
    TDataSource src(&ds);
    TFieldsDataArray fields{describe("CODE", "编号", 10, "@Count"),
                            describe("QTY", "数量", 10, "@Sum", "N"),
                            describe("OTHER", "其他", 10, "@Sum", "N")};
    fields[0].FooterFormat = u8("0笔");
    fields[1].FooterField = "OTHER"; // the window draws this one itself
    TQXNDBGrid grid;
    grid.SetFieldsData(fields);
    grid.SetDataSource(&src);
    grid.ApplyColumns();
    EXPECT_EQ(grid.FooterText(0), u8("2笔"));
    EXPECT_EQ(grid.FooterText(1), "");
    EXPECT_EQ(grid.FooterText(2), "11");
}

// ---- ledger cells -------------------------------------------------------------------------------

struct LedgerPicture
{
    QImage image{200, 24, QImage::Format_RGB32};
    QRect cell;
    int boxWidth = 0;

    LedgerPicture(int width, double amount, bool present, int digitCount)
    {
        image.fill(Qt::white);
        cell = QRect(10, 2, width, 20);
        QPainter p(&image);
        p.setFont(QFont("WenQuanYi Micro Hei", 9));
        boxWidth = QFontMetrics(p.font()).horizontalAdvance('0') + 4;
        bool negative = false;
        const QString digits = ledger::digitText(amount, negative);
        ledger::draw(&p, cell, digits, negative, present, digitCount, Qt::black);
    }
    // Red pixels inside box i (1 is the rightmost), its rules left out.
    int redIn(int i) const
    {
        const int right = cell.x() + cell.width() - 1 - (i - 1) * boxWidth;
        int n = 0;
        for (int x = right - boxWidth + 1; x < right; ++x)
            for (int y = cell.top() + 1; y < cell.bottom(); ++y) {
                const QColor c = image.pixelColor(x, y);
                n += c.red() > 150 && c.green() < 110 && c.blue() < 110;
            }
        return n;
    }
    int darkIn(int i) const
    {
        const int right = cell.x() + cell.width() - 1 - (i - 1) * boxWidth;
        int n = 0;
        for (int x = right - boxWidth + 1; x < right; ++x)
            for (int y = cell.top() + 1; y < cell.bottom(); ++y)
                n += image.pixelColor(x, y).lightness() < 160;
        return n;
    }
    // The overflow mark: a red bar along the left edge.
    bool overflowMarked() const
    {
        const QColor c = image.pixelColor(cell.x(), cell.y() + cell.height() / 2);
        return c.red() > 200 && c.green() < 60;
    }
};

TEST(Ledger, DigitsAndBoxes)
{
    bool negative = false;
    EXPECT_EQ(ledger::digitText(-5.3, negative), "530");
    EXPECT_TRUE(negative);
    EXPECT_EQ(ledger::digitText(0, negative), "000");
    EXPECT_EQ(ledger::digitText(StrToMoney(u8("￥2,468.50")), negative), "246850");
    bool overflow = false;
    EXPECT_EQ(ledger::boxCount(6, 8, 66, overflow), 6); // 66 / 11: six boxes for 4567.89
    EXPECT_FALSE(overflow);
    EXPECT_EQ(ledger::boxCount(7, 8, 66, overflow), 6); // 14567.89 does not fit
    EXPECT_TRUE(overflow);
    EXPECT_EQ(ledger::boxCount(3, 11, 200, overflow), 11);
    EXPECT_EQ(ledger::boxCount(0, 0, 200, overflow), 0);
    EXPECT_EQ(ledger::ruleColor(1), ui::toQColor(0x008000));
    EXPECT_EQ(ledger::ruleColor(3), ui::toQColor(ui::clRed));
    EXPECT_EQ(ledger::ruleColor(6), ui::toQColor(0x008000));
    EXPECT_EQ(ledger::ruleColor(9), ui::toQColor(0x008000));
    EXPECT_EQ(ledger::ruleColor(4), ui::toQColor(ui::clGrayText));
}

TEST(Ledger, NegativeAmountInRedPositiveInBlack)
{
    const LedgerPicture negative(120, -5.30, true, 8);
    for (int i = 1; i <= 3; ++i)
        EXPECT_GT(negative.redIn(i), 4) << "box " << i;
    EXPECT_EQ(negative.darkIn(4), 0); // boxes beyond the digits stay empty
    const LedgerPicture positive(120, 5.30, true, 8);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(positive.redIn(i), 0) << "box " << i;
        EXPECT_GT(positive.darkIn(i), 4) << "box " << i;
    }
    const LedgerPicture null(120, 0, false, 8);
    EXPECT_EQ(null.darkIn(1), 0);
    EXPECT_FALSE(negative.overflowMarked());
}

TEST(Ledger, TooNarrowCellShowsItOverflows)
{
    // Six boxes: 4567.89 fills them, 14567.89 does not fit.
    const int six = 6 * LedgerPicture(100, 0, false, 0).boxWidth;
    EXPECT_FALSE(LedgerPicture(six, 4567.89, true, 8).overflowMarked());
    EXPECT_TRUE(LedgerPicture(six, 14567.89, true, 8).overflowMarked());
    EXPECT_TRUE(LedgerPicture(six, -14567.89, true, 8).overflowMarked());
    // Digits wider than 11 pixels get whole boxes only.
    bool overflow = false;
    EXPECT_EQ(ledger::boxCount(6, 8, 66, overflow, 12), 5);
    EXPECT_TRUE(overflow);
}

// A grid with footers, ledger cells and ruled empty rows, grabbed for a look.
TEST_F(GridTest, ScreenshotWithFootersAndLedgerCells)
{
    ASSERT_TRUE(ExecSql(kDb, "INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, "
                             "DETAIL_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
                             "DETAIL_STOCK_NUMBER, DETAIL_STOCK_PRICE, DETAIL_STOCK_MONEY) "
                             "VALUES ('B1', 4, 'P004', 'X', 1, 123456, 123456)"));
    fields[3].Visible = true;
    openWindow("U1");
    grid->SetShowEmptyRows(true);
    grid->SetColumnWidth(grid->VisualIndexOf("DETAIL_STOCK_MONEY"), 66);
    grid->SetColumnWidth(grid->VisualIndexOf("DETAIL_STOCK_PRICE"), 70);
    grid->OnApplyCellAttr = [](TQXNDBGrid *, TField *f, TCellAttr &c, const TGridDrawState &s) {
        if (f->FieldName() == "ENDPRODUCT_ID" && s.Row == 1)
            c.Brush = QColor(255, 255, 160);
    };
    testhelpers::showSized(window.get(), 600, 260);
    const QString file = testhelpers::grabToPng(window.get(), "grid_footers_ledger");
    QImage shot(file);
    ASSERT_FALSE(shot.isNull());
    // The third line is negative: its ledger cell holds red digits, the first line's none
    // (both have the red rule at the decimal point).
    const int col = grid->VisualIndexOf("DETAIL_STOCK_MONEY");
    auto redInCell = [&](int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, col))
                               .translated(grid->viewport()->mapTo(window.get(), QPoint(0, 0)));
        int red = 0;
        for (int x = cell.left(); x < cell.right(); ++x)
            for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y) {
                const QColor c = shot.pixelColor(x, y);
                red += c.red() > 150 && c.green() < 110 && c.blue() < 110;
            }
        return red;
    };
    EXPECT_GT(redInCell(2), redInCell(0) + 20);
    EXPECT_EQ(grid->FooterText(col), "123471.30");
}

TEST_F(GridTest, TitleAndFooterRowsTakeTheirColours)
{
    openWindow("U1");
    grid->SetFixedColor(0xF2BF8C);
    grid->SetFooterColor(ui::clYellow);
    testhelpers::showSized(window.get(), 600, 260);
    const QImage shot(testhelpers::grabToPng(window.get(), "grid_title_footer_colours"));
    ASSERT_FALSE(shot.isNull());
    auto at = [&](QWidget *w, QPoint p) { return shot.pixelColor(w->mapTo(window.get(), p)); };
    // Near the first title's left edge and beside the last column: no caption or sum there.
    QHeaderView *h = grid->horizontalHeader();
    const QColor title = at(h->viewport(), QPoint(h->sectionViewportPosition(0) + 4, 4));
    // The style shades the title row, so its colour is near the light blue, not equal to it.
    EXPECT_GT(title.blue() - title.red(), 50) << title.name().toStdString();
    EXPECT_GT(title.blue(), 0xE0) << title.name().toStdString();
    const QRect v = grid->viewport()->geometry();
    const QColor footer =
        at(grid, QPoint(v.right() - 4, v.bottom() + 1 + grid->FooterHeight() / 2));
    EXPECT_EQ(footer, QColor(Qt::yellow)) << footer.name().toStdString();
}


// The captions keep their colour in every state of the grid: drawn while it was disabled
// (a dialog over the window), then enabled again, scrolled sideways and with a current cell,
// the titles are dark text on the title colour, never the disabled grey.
TEST_F(GridTest, TitleCaptionsKeepTheirColourAfterScrollingAndWithACurrentCell)
{
    openWindow("U1");
    testhelpers::showSized(window.get(), 220, 200);
    QHeaderView *h = grid->horizontalHeader();
    // The darkest pixel of the visible part of each caption.
    auto darkest = [&](const char *name) {
        const QImage shot(testhelpers::grabToPng(h, QString::fromLatin1(name)));
        int lowest = 255;
        for (int logical = 0; logical < h->count(); ++logical) {
            if (h->isSectionHidden(logical) || h->sectionSize(logical) < 8)
                continue;
            const int left = std::max(0, h->sectionViewportPosition(logical));
            const int right = std::min(shot.width(), h->sectionViewportPosition(logical) + h->sectionSize(logical));
            for (int x = left + 2; x < right - 2; ++x)
                for (int y = 2; y < shot.height() - 2; ++y)
                    lowest = std::min(lowest, shot.pixelColor(x, y).lightness());
        }
        return lowest;
    };
    EXPECT_LT(darkest("grid_titles_first"), 90);
    // The title colour given while the grid is disabled: its first drawing is disabled grey.
    grid->setEnabled(false);
    grid->SetFixedColor(0xF2BF8C);
    EXPECT_GT(darkest("grid_titles_disabled"), 90);
    grid->setEnabled(true);
    EXPECT_LT(darkest("grid_titles_enabled_again"), 90);
    ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0);
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    testhelpers::processEvents();
    EXPECT_LT(darkest("grid_titles_scrolled"), 90);
    grid->setCurrentIndex(grid->model()->index(1, 3));
    grid->setFocus();
    testhelpers::processEvents();
    EXPECT_LT(darkest("grid_titles_current_cell"), 90);
}

// Grids share the drawn title sections of an equal colour only: two grids of different
// title colours, and one of them coloured again, each show their own.
TEST_F(GridTest, EachGridsTitlesShowTheirOwnColour)
{
    openWindow("U1");
    QWidget second;
    auto *other = new TQXNDBGrid(&second);
    other->SetFieldsData(fields);
    other->SetDataSource(source.get());
    other->ApplyColumns();
    testhelpers::showSized(&second, 640, 300);
    auto title = [](TQXNDBGrid *g) {
        QHeaderView *h = g->horizontalHeader();
        return h->grab().toImage().pixelColor(h->sectionViewportPosition(h->logicalIndex(0)) + 4, 4);
    };
    const ui::TColor blue = 0xF2BF8C, orange = 0x8CBFF2;
    auto isBlue = [](const QColor &c) { return c.blue() - c.red() > 50; };
    auto isOrange = [](const QColor &c) { return c.red() - c.blue() > 50; };
    struct Step
    {
        TQXNDBGrid *colour;
        ui::TColor to;
        bool firstBlue, secondBlue;
    };
    const Step steps[] = {{grid, blue, true, false}, {other, orange, true, false}, {grid, orange, false, false},
                          {other, blue, false, true}, {grid, blue, true, true}};
    other->SetFixedColor(orange);
    for (const Step &s : steps) {
        s.colour->SetFixedColor(s.to);
        const QColor a = title(grid), b = title(other);
        EXPECT_TRUE(s.firstBlue ? isBlue(a) : isOrange(a)) << a.name().toStdString();
        EXPECT_TRUE(s.secondBlue ? isBlue(b) : isOrange(b)) << b.name().toStdString();
    }
    other->SetDataSource(nullptr);
}

// The footer's text colour reaches plain sums and ledger digits alike; set back to the
// default, they are drawn in the palette's button text again.
TEST_F(GridTest, FooterTextTakesTheFooterFontColour)
{
    openWindow("U1");
    auto redIn = [&](const char *field) {
        const QImage shot = grid->grab().toImage();
        const QRect v = grid->viewport()->geometry();
        const int logical = grid->horizontalHeader()->logicalIndex(grid->VisualIndexOf(field));
        const int left = v.x() + grid->horizontalHeader()->sectionViewportPosition(logical);
        const int width = grid->horizontalHeader()->sectionSize(logical);
        int red = 0;
        for (int x = left + 1; x < left + width - 1; ++x)
            for (int y = v.bottom() + 3; y < v.bottom() + grid->FooterHeight() - 1; ++y) {
                const QColor c = shot.pixelColor(x, y);
                red += c.red() > 150 && c.green() < 110 && c.blue() < 110;
            }
        return red;
    };
    // The ledger cell has a red rule at the decimal point whatever the text colour.
    const int ledgerRule = redIn("DETAIL_STOCK_MONEY");
    EXPECT_EQ(redIn("DETAIL_STOCK_NUMBER"), 0);
    grid->SetFooterFontColor(ui::clRed);
    EXPECT_EQ(grid->FooterFontColor(), ui::clRed);
    EXPECT_GT(redIn("DETAIL_STOCK_NUMBER"), 10);
    EXPECT_GT(redIn("DETAIL_STOCK_MONEY"), ledgerRule + 10);
    grid->SetFooterFontColor(ui::clDefault);
    EXPECT_EQ(redIn("DETAIL_STOCK_NUMBER"), 0);
    EXPECT_EQ(redIn("DETAIL_STOCK_MONEY"), ledgerRule);
}

} // namespace

// A row posted on a long list is redrawn where it is: the grid is not reset, so it keeps its
// scroll position, its current row and its selection, and shows the posted value.
TEST(GridRows, APostedRowKeepsTheGridWhereItWas)
{
    TMemoryDataSet ds;
    ds.AddField("NAME", ftString, 20);
    ds.AddField("QTY", ftFloat);
    ds.CreateDataSet();
    for (int i = 0; i < 300; ++i)
        ds.AppendRecord({QStringLiteral("P%1").arg(i), double(i)});
    TDataSource source(&ds);
    TQXNDBGrid grid;
    grid.setSelectionBehavior(QAbstractItemView::SelectRows); // as the list windows have it
    grid.SetDataSource(&source);
    testhelpers::showSized(&grid, 400, 200);
    ds.SetRecNo(251);
    QApplication::processEvents();
    const int row = grid.currentIndex().row();
    ASSERT_EQ(row, 250);
    const int scrolled = grid.verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    ASSERT_TRUE(grid.selectionModel()->isRowSelected(row, QModelIndex()));
    QSignalSpy resets(grid.model(), &QAbstractItemModel::modelReset);
    ds.Edit();
    ds.FieldByName("QTY")->SetAsFloat(9999);
    ds.Post();
    QApplication::processEvents();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(grid.verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(grid.currentIndex().row(), row);
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(row, QModelIndex()));
    EXPECT_EQ(grid.model()->data(grid.model()->index(row, 1)).toString(), "9999");
    // Rows that leave still reset it.
    ds.Delete();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(grid.model()->rowCount(), 299);
}

// A row written before its looked-up name was read: the column fitted to it widens when the
// name arrives, never narrows, and a width the user gave stays.
TEST(GridRows, AFittedColumnWidensWhenItsFirstRowsTextsGrow)
{
    TMemoryDataSet ds;
    ds.AddField("NAME", ftString, 40);
    ds.AddField("NOTE", ftString, 40);
    ds.CreateDataSet();
    ds.AppendRecord({QString(), QString()});
    TDataSource source(&ds);
    TQXNDBGrid grid;
    grid.SetDataSource(&source);
    testhelpers::showSized(&grid, 600, 200);
    QApplication::processEvents();
    QHeaderView *h = grid.horizontalHeader();
    const int fitted = h->sectionSize(0);
    const QString name = QString::fromUtf8("文华纸品厂有限公司");
    ASSERT_GT(grid.fontMetrics().horizontalAdvance(name), fitted);
    h->resizeSection(1, 30); // the user's own width
    ds.Edit();
    ds.FieldByName("NAME")->SetAsString(name);
    ds.FieldByName("NOTE")->SetAsString(name);
    ds.Post();
    QApplication::processEvents();
    EXPECT_GE(h->sectionSize(0), grid.fontMetrics().horizontalAdvance(name) + 4);
    EXPECT_EQ(h->sectionSize(1), 30);
    const int widened = h->sectionSize(0);
    ds.Edit();
    ds.FieldByName("NAME")->SetAsString(QStringLiteral("A"));
    ds.Post();
    QApplication::processEvents();
    EXPECT_EQ(h->sectionSize(0), widened);
}

// Fault mended: a grid that saw its first rows before its descriptions fitted the columns to
// the field names and kept those widths once the captions came. Each fitted column now fits
// its caption, also after a change of font.
TEST(GridRows, FittedColumnsFollowTheCaptionsThatCameAfterTheRowsAndTheFont)
{
    TMemoryDataSet ds;
    ds.AddField("DETAIL_RECORD_ID", ftString, 10);
    ds.AddField("ENDPRODUCT_UNIT", ftString, 10);
    ds.AddField("ENDPRODUCT_STANDARD", ftString, 10);
    ds.CreateDataSet();
    ds.AppendRecord({QStringLiteral("1"), QString::fromUtf8("个"), QString()});
    TDataSource source(&ds);
    TQXNDBGrid grid;
    grid.SetDataSource(&source);
    testhelpers::showSized(&grid, 600, 200);
    QApplication::processEvents();
    QHeaderView *h = grid.horizontalHeader();
    ASSERT_GE(h->sectionSize(0), h->fontMetrics().horizontalAdvance("DETAIL_RECORD_ID"));

    TFieldsDataArray fields = {describe("DETAIL_RECORD_ID", "序号"), describe("ENDPRODUCT_UNIT", "单位"),
                               describe("ENDPRODUCT_STANDARD", "产品规格")};
    grid.SetFieldsData(fields);
    grid.ApplyColumns();
    QApplication::processEvents();
    for (int i : {0, 1, 2}) {
        SCOPED_TRACE(i);
        const QString caption = fields[size_t(i)].DisplayName;
        EXPECT_GE(h->sectionSize(i), h->fontMetrics().horizontalAdvance(caption));
        EXPECT_LT(h->sectionSize(i), h->fontMetrics().horizontalAdvance(ds.Fields(i)->FieldName()));
    }

    const int before = h->sectionSize(0);
    QFont larger = grid.font();
    larger.setPixelSize(QFontInfo(grid.font()).pixelSize() * 2);
    grid.setFont(larger);
    QApplication::processEvents();
    EXPECT_GT(h->sectionSize(0), before);
    EXPECT_GE(h->sectionSize(0), h->fontMetrics().horizontalAdvance(QString::fromUtf8("序号")));
}

// ---- a window holding its data set while the list opens ---------------------------------------

// How a window opens its list: plainly, or with the data set's controls disabled around the
// open (and fields shown meanwhile), as the list windows do to draw the grid once.
struct HeldOpenCase
{
    const char *name;
    bool held;        // DisableControls around the open
    bool relist;      // a second list (close and open again) under the same hold
    bool windowApply; // the window lays the grid out itself after the controls came back
};

class HeldOpenTest : public GridTest, public ::testing::WithParamInterface<HeldOpenCase>
{
};

TEST_P(HeldOpenTest, EveryListShowsItsCaptionsAndFooter)
{
    const HeldOpenCase c = GetParam();
    window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    grid = new TQXNDBGrid(window.get());
    grid->setObjectName("DBGrid1");
    layout->addWidget(grid);
    grid->SetFieldsData(fields);
    TQXQuery q(window.get());
    q.SQL().SetText("SELECT BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
                    "DETAIL_STOCK_NUMBER, DETAIL_STOCK_PRICE, DETAIL_STOCK_MONEY FROM "
                    "QX_STOCK_DETAIL_TABLE ORDER BY DETAIL_RECORD_ID");
    q.SetFieldsData(fields);
    TQXDataSource ds(window.get(), &q);
    grid->SetDataSource(&ds);
    q.DBNGride = grid;
    q.QXDS = &ds;
    testhelpers::showSized(window.get(), 640, 300);

    auto list = [&](const char *where) {
        q.CloseData();
        q.SQL().SetText(QStringLiteral("SELECT BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
                                       "ENDPRODUCT_NAME, DETAIL_STOCK_NUMBER, "
                                       "DETAIL_STOCK_PRICE, DETAIL_STOCK_MONEY FROM "
                                       "QX_STOCK_DETAIL_TABLE %1 ORDER BY DETAIL_RECORD_ID")
                            .arg(QString::fromLatin1(where)));
        q.OpenData();
    };
    if (c.held)
        q.DisableControls();
    list("");
    if (c.held) {
        // Still held: the grid has not seen the fields, and waits rather than counting the
        // layout as done.
        EXPECT_TRUE(grid->ColumnsPending());
        if (c.relist)
            list("WHERE DETAIL_RECORD_ID < 3");
        q.EnableControls();
    }
    if (c.windowApply)
        grid->ApplyColumns();
    EXPECT_FALSE(grid->ColumnsPending());

    const int rows = c.relist ? 2 : 3;
    ASSERT_EQ(grid->model()->rowCount(), rows);
    EXPECT_EQ(grid->model()->headerData(grid->VisualIndexOf("ENDPRODUCT_ID"), Qt::Horizontal)
                  .toString(),
              u8("产品编号"));
    EXPECT_FALSE(grid->ColumnVisible(grid->VisualIndexOf("DETAIL_RECORD_ID")));
    EXPECT_EQ(grid->FooterText(grid->VisualIndexOf("ENDPRODUCT_ID")), u8("合计"));
    EXPECT_EQ(grid->FooterText(grid->VisualIndexOf("DETAIL_STOCK_NUMBER")),
              c.relist ? "14.5" : "16.5");
    EXPECT_EQ(grid->FooterText(grid->VisualIndexOf("DETAIL_STOCK_MONEY")),
              c.relist ? "21.50" : "15.30");

    // The next list, opened plainly, is laid out as well.
    list("WHERE DETAIL_RECORD_ID = 1");
    EXPECT_EQ(grid->FooterText(grid->VisualIndexOf("DETAIL_STOCK_NUMBER")), "10");
    EXPECT_FALSE(grid->ColumnVisible(grid->VisualIndexOf("DETAIL_RECORD_ID")));
    grid = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Opens, HeldOpenTest,
    ::testing::Values(HeldOpenCase{"Plain", false, false, false},
                      HeldOpenCase{"Held", true, false, false},
                      HeldOpenCase{"HeldThenLaidOutByTheWindow", true, false, true},
                      HeldOpenCase{"HeldAndListedTwice", true, true, false}),
    [](const ::testing::TestParamInfo<HeldOpenCase> &i) { return std::string(i.param.name); });

// A list closed while held leaves nothing waiting: the closed grid is not counted as laid
// out, so the next open lays it out.
TEST_F(GridTest, AListClosedWhileHeldIsLaidOutAtTheNextOpen)
{
    window = std::make_unique<QWidget>();
    grid = new TQXNDBGrid(window.get());
    grid->SetFieldsData(fields);
    TQXQuery q(window.get());
    q.SQL().SetText("SELECT ENDPRODUCT_ID, DETAIL_STOCK_NUMBER, DETAIL_RECORD_ID FROM "
                    "QX_STOCK_DETAIL_TABLE");
    q.SetFieldsData(fields);
    TQXDataSource ds(window.get(), &q);
    grid->SetDataSource(&ds);
    q.DBNGride = grid;
    q.DisableControls();
    q.OpenData();
    q.CloseData();
    q.EnableControls();
    EXPECT_FALSE(grid->ColumnsPending());
    q.OpenData();
    EXPECT_EQ(grid->FooterText(grid->VisualIndexOf("DETAIL_STOCK_NUMBER")), "16.5");
    EXPECT_FALSE(grid->ColumnVisible(grid->VisualIndexOf("DETAIL_RECORD_ID")));
    grid = nullptr;
}

// ---- the grid's own colour and the program's look --------------------------------------------

TEST(GridColour, TheLookColoursOnlyAGridItsWindowLeftUncoloured)
{
    QWidget window;
    auto *own = new TQXNDBGrid(&window);
    auto *plain = new TQXNDBGrid(&window);
    own->SetColor(0xFF97CB);
    for (TQXNDBGrid *g : {own, plain}) {
        g->FocusColorChange = true;
        g->ColorOnFocus = ui::clAqua;
    }
    auto base = [](TQXNDBGrid *g) { return g->viewport()->palette().color(QPalette::Base); };

    // The look runs twice (at creation and at show): neither time over the window's colour.
    for (int pass = 0; pass < 2; ++pass) {
        own->SetLookColor(0xE0FFFF);
        plain->SetLookColor(0xE0FFFF);
    }
    EXPECT_EQ(own->Color(), ui::TColor(0xFF97CB));
    EXPECT_EQ(base(own), ui::toQColor(0xFF97CB));
    EXPECT_TRUE(own->HasOwnColor());
    EXPECT_EQ(plain->Color(), ui::TColor(0xE0FFFF));
    EXPECT_EQ(base(plain), ui::toQColor(0xE0FFFF));

    // The focus colour comes and goes without making the look's colour the grid's own, and
    // the grid goes back to the colour it had.
    testhelpers::showSized(&window, 300, 200);
    for (TQXNDBGrid *g : {own, plain}) {
        const ui::TColor before = g->Color();
        QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
        QApplication::sendEvent(g, &in);
        EXPECT_EQ(base(g), ui::toQColor(ui::clAqua));
        QApplication::sendEvent(g, &out);
        EXPECT_EQ(g->Color(), before);
    }
    EXPECT_FALSE(plain->HasOwnColor());
    plain->SetLookColor(0xC0C0C0);
    EXPECT_EQ(base(plain), ui::toQColor(0xC0C0C0));
}

namespace {

// The colour a data row shows on the screen: what was last painted there (the window's
// backing store), not a fresh drawing, a little inside its first visible cell.
QColor shownRowColour(TQXNDBGrid &grid, int row)
{
    const QRect cell = grid.visualRect(grid.model()->index(row, 0));
    const QPoint at = grid.viewport()->mapTo(grid.window(), cell.topLeft() + QPoint(3, cell.height() / 2));
    const QImage shown = grid.window()->windowHandle()->screen()->grabWindow(grid.window()->winId()).toImage();
    return shown.pixelColor(at * shown.devicePixelRatio());
}

} // namespace

// Rows coloured by another data set's row (a bill's lines by their header's status): a change
// of that row, made elsewhere, repaints them at once; no click on the grid is needed. Without
// the colour source the grid keeps what it painted.
TEST_F(GridTest, RowsColouredByAnotherDataSetsRowFollowItsChangeAtOnce)
{
    const QColor green(208, 255, 220);
    for (const bool follows : {true, false}) {
        SCOPED_TRACE(follows ? "with the header as colour source" : "without");
        openWindow("U1");
        TMemoryDataSet header;
        header.AddField("STATUS", ftString, 10);
        header.CreateDataSet();
        header.AppendRecord({u8("未审核")});
        TDataSource headerSource(&header);
        grid->OnApplyCellAttr = [&header](TQXNDBGrid *, TField *, TCellAttr &c, const TGridDrawState &s) {
            if (!s.Selected && header.FieldByName("STATUS")->AsString() == u8("未审核"))
                c.Brush = QColor(208, 255, 220);
        };
        if (follows)
            grid->SetColourSource(&headerSource);
        QApplication::setActiveWindow(window.get());
        grid->viewport()->update();
        testhelpers::processEvents();
        ASSERT_EQ(shownRowColour(*grid, 1), green);
        header.Edit();
        header.FieldByName("STATUS")->SetAsString(u8("已审核"));
        header.Post();
        testhelpers::processEvents();
        EXPECT_EQ(shownRowColour(*grid, 1) == green, !follows);
        grid->SetColourSource(nullptr);
        closeWindow();
    }
}
