// Opening TQXQuery with its field descriptions and the user's stored grid layout, and what it
// tells its grids and data source while rows are edited.
#include "QueryTestSupport.h"

#include "Fun/QXFun.h"
#include "platform/ui/Controls.h"
#include "platform/base/Exceptions.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

namespace {

class FakeGrid : public TQXGridReceiver
{
public:
    QWidget *GridWidget() override { return &widget; }
    bool LoadLayout(std::vector<TGridLayoutEntry> &entries) override
    {
        entries = stored;
        return !stored.empty();
    }
    void DeleteFieldLayout(const QString &fieldName) override { deleted << fieldName; }
    void SetColWidthChange(bool on) override { calls << (on ? "width on" : "width off"); }
    void ApplyColumns() override { calls << "apply"; }
    void MarkNotLaidOut() override { calls << "not laid out"; }
    bool FooterSumsActive() const override { return footers; }
    void RecalcFooterSums() override
    {
        calls << "footers";
        sums = 0;
        for (query->First(); !query->Eof(); query->Next())
            sums += query->FieldByName("AMOUNT")->AsFloat();
    }

    QWidget widget;
    std::vector<TGridLayoutEntry> stored;
    QStringList deleted, calls;
    bool footers = false;
    TDataSet *query = nullptr;
    double sums = 0;
};

class FakeSource : public TQXDataSourceReceiver
{
public:
    void SetColoring(bool on) override { calls << (on ? "colour" : "no colour"); }
    bool FocusField(const QString &fieldName) override
    {
        calls << "focus " + fieldName;
        return true;
    }
    QStringList calls;
};

class OpenTest : public DbTest
{
protected:
    void SetUp() override
    {
        createBillTables(db);
        db.exec("INSERT INTO QX_BILL_TABLE (BILL_RECORD_ID, BILL_ID, AMOUNT) VALUES "
                "('B1', 'N1', 10), ('B2', 'N2', 5)");
        bill->DBNGride = &grid;
        bill->QXDS = &source;
        grid.query = &*bill;
        bill->SetFieldsData(fields);
    }

    TestQuery bill{"QX_BILL_TABLE", "BILL_RECORD_ID", kBillColumns};
    FakeGrid grid;
    FakeSource source;
    TFieldsDataArray fields;
    testhelpers::MessageResponder boxes;
};

TEST_F(OpenTest, FieldDescriptionsAppliedAtOpen)
{
    TFieldsData amount{"AMOUNT", u8s("金额")};
    amount.FieldType = "N";
    TFieldsData date{"BILL_DATE", u8s("日期")};
    date.FieldType = "D";
    TFieldsData name{"CLIENT_NAME", u8s("客户"), 20};
    TFieldsData hidden{"BILL_ID", u8s("编号")};
    hidden.Visible = false;
    TFieldsData keyHidden{"BILL_RECORD_ID", u8s("纪录号"), -1};
    keyHidden.Visible = false;
    fields = {amount, date, name, hidden, keyHidden};
    bill->OpenData();
    EXPECT_EQ(bill->FieldByName("AMOUNT")->DisplayLabel(), u8s("金额"));
    EXPECT_EQ(bill->FieldByName("AMOUNT")->DisplayWidth(), 13);
    EXPECT_EQ(bill->FieldByName("AMOUNT")->DisplayFormat(), "0.########");
    EXPECT_EQ(bill->FieldByName("BILL_DATE")->DisplayWidth(), 10);
    EXPECT_EQ(bill->FieldByName("CLIENT_NAME")->DisplayWidth(), 20);
    EXPECT_FALSE(bill->FieldByName("BILL_ID")->Visible());
    EXPECT_TRUE(bill->FieldByName("BILL_RECORD_ID")->Visible()); // -1: kept in the query
    EXPECT_FALSE(bill->FieldByName("STATUS")->Visible()); // no description
    EXPECT_EQ(grid.calls, (QStringList{"width off", "width on", "apply"}));
    bill->CloseData();
    EXPECT_EQ(grid.calls.last(), "not laid out");
}

// Widths in pixels become characters; a column too narrow to read is hidden and its stored
// row deleted, unless it carries a footer sum; fields the layout does not name are hidden.
TEST_F(OpenTest, StoredLayoutWidthsAndOrder)
{
    TFieldsData amount{"AMOUNT", u8s("金额")};
    amount.FooterKind = "@Sum";
    fields = {{"CLIENT_NAME", u8s("客户")}, amount, {"BILL_ID", u8s("编号"), 6},
              {"BILL_RECORD_ID", u8s("纪录号"), -1}, {"STATUS", u8s("状态")}};
    grid.stored = {{"BILL_ID", 100, "1"}, {"CLIENT_NAME", 10, "3"}, {"AMOUNT", 10, "2"},
                   {"BILL_RECORD_ID", 5, ""}};
    bill->OpenData();
    EXPECT_EQ(fields[2].Width, 16);
    EXPECT_EQ(bill->FieldByName("BILL_ID")->DisplayWidth(), 16);
    EXPECT_FALSE(bill->FieldByName("CLIENT_NAME")->Visible());
    EXPECT_TRUE(bill->FieldByName("AMOUNT")->Visible());
    EXPECT_EQ(fields[1].Width, 0);
    EXPECT_EQ(grid.deleted, QStringList{"CLIENT_NAME"});
    EXPECT_FALSE(bill->FieldByName("STATUS")->Visible()); // not in the stored layout
    EXPECT_EQ(fields[3].Width, -1);                       // -1 keeps its own width
    // Sorted by the stored order: BILL_ID, AMOUNT, CLIENT_NAME, then the entry without one.
    EXPECT_EQ(bill->FieldByName("BILL_RECORD_ID")->Index(), 0);
    EXPECT_EQ(bill->FieldByName("BILL_ID")->Index(), 1);
    EXPECT_EQ(bill->FieldByName("AMOUNT")->Index(), 2);
    EXPECT_EQ(bill->FieldByName("CLIENT_NAME")->Index(), 3);
}

TEST_F(OpenTest, GridsFollowTheStateAndFootersAreSummedAfterSaving)
{
    FakeGrid older;
    ui::setTag(&older.widget, 1); // Tag 1: left as it is
    bill->DBGride = &older;
    grid.footers = true;
    int scrolls = 0;
    bill->AfterScroll = [&](TDataSet *) { ++scrolls; };
    bill->OpenData();
    scrolls = 0;
    ASSERT_TRUE(bill->Locate("BILL_RECORD_ID", "B2"));
    bill->ModifyData();
    EXPECT_FALSE(grid.widget.isEnabled());
    EXPECT_TRUE(older.widget.isEnabled());
    bill->FieldByName("AMOUNT")->SetAsFloat(7);
    const int scrollsBefore = scrolls;
    bill->PostData();
    EXPECT_TRUE(grid.widget.isEnabled());
    EXPECT_EQ(grid.sums, 17);
    EXPECT_EQ(scrolls, scrollsBefore); // the walk of the footer sums is not the window's
    EXPECT_EQ(bill->FieldByName("BILL_RECORD_ID")->AsString(), "B2");
}

// While the controls are held (an import), saving neither sums the footers nor switches the
// grid at every row: the grid is put in the state the query has when they come back.
TEST_F(OpenTest, HeldControlsLeaveTheGridAndItsFootersUntilTheyComeBack)
{
    grid.footers = true;
    bill->OpenData();
    const int sums = grid.sums;
    bill->DisableControls();
    ASSERT_TRUE(bill->Locate("BILL_RECORD_ID", "B2"));
    bill->ModifyData();
    EXPECT_TRUE(grid.widget.isEnabled());
    bill->FieldByName("AMOUNT")->SetAsFloat(7);
    bill->PostData();
    EXPECT_EQ(grid.sums, sums);
    ASSERT_TRUE(bill->Locate("BILL_RECORD_ID", "B2"));
    bill->ModifyData(); // still editing when the controls come back
    EXPECT_TRUE(grid.widget.isEnabled());
    bill->EnableControls();
    EXPECT_FALSE(grid.widget.isEnabled());
    bill->CancelData();
    EXPECT_TRUE(grid.widget.isEnabled());
    EXPECT_EQ(bill->FieldByName("AMOUNT")->AsFloat(), 7); // the held save was written
}

TEST_F(OpenTest, SilentOperationsStopColouringAndFocusGoesToTheFieldsControl)
{
    TCheckDataArray checks(1);
    checks[0].Conditions[0] = {"BILL_ID", "BILL_ID", "", "", "C"};
    checks[0].KeyField = "BILL_ID";
    checks[0].SelectSql = "SELECT BILL_ID FROM QX_BILL_TABLE WHERE ";
    checks[0].Message = u8s("单据编号重复");
    checks[0].MustNotExist = true;
    bill->SetCheckData(checks);
    bill->OpenData();
    bill->Internal = true;
    bill->AppendData();
    bill->FieldByName("BILL_RECORD_ID")->SetAsString("B3");
    bill->FieldByName("BILL_ID")->SetAsString("N1");
    bill->PostData(); // Internal: no checks
    EXPECT_EQ(source.calls, (QStringList{"no colour", "no colour", "colour"}));
    source.calls.clear();
    bill->AppendData();
    bill->FieldByName("BILL_RECORD_ID")->SetAsString("B4");
    bill->FieldByName("BILL_ID")->SetAsString("N1");
    EXPECT_TRUE(aborts([&] { bill->PostData(); }));
    EXPECT_EQ(source.calls, QStringList{"focus BILL_ID"});
    bill->CancelData();
}

TEST_F(OpenTest, ActiveControlFocusedOnAppendAndColouredOnEdit)
{
    QWidget window;
    auto *first = new QLineEdit(&window);
    auto *name = new QLineEdit(&window);
    name->setObjectName("edit_name");
    window.show();
    QApplication::setActiveWindow(&window);
    TestQuery owned("QX_BILL_TABLE", "BILL_RECORD_ID", kBillColumns);
    owned.query = std::make_unique<TQXQuery>(&window);
    owned->SetTableName("QX_BILL_TABLE");
    owned->SetCachedUpdates(true);
    owned->SetUpdateObject(&owned.update);
    owned->ActiveControl = "edit_name";
    owned->ColorOnFocus = ui::clRed;
    owned->OpenData();
    first->setFocus();
    owned->AppendData();
    EXPECT_TRUE(name->hasFocus());
    owned->CancelData();
    owned->ModifyData();
    EXPECT_EQ(name->palette().color(QPalette::Base), QColor(255, 0, 0));
    owned->CancelData();
}

TEST_F(OpenTest, OpeningFailureShowsTheMessage)
{
    bill->SQL().SetText("SELECT * FROM NO_SUCH_TABLE");
    EXPECT_TRUE(aborts([&] { bill->OpenData(); }));
    EXPECT_EQ(boxes.texts(), QStringList{u8s("数据库操作过程发生错误")});
    EXPECT_EQ(grid.calls, (QStringList{"width off", "width on"}));
}

// A window handler that stops the open leaves the controls enabled again.
TEST_F(OpenTest, HandlerStoppingTheOpenEnablesTheControlsAgain)
{
    bill->AfterOpen = [](TDataSet *) { Abort(); };
    EXPECT_TRUE(aborts([&] { bill->OpenData(); }));
    EXPECT_FALSE(bill->ControlsDisabled());
    EXPECT_EQ(grid.calls, (QStringList{"width off", "width on"}));
}

// At most 261632 rows are shown; the user is told how many there are.
TEST_F(OpenTest, LargeResultNotice)
{
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 261700) "
            "INSERT INTO QX_BILL_DETAIL_TABLE (BILL_DETAIL_ID, BILL_RECORD_ID) "
            "SELECT 'D' || i, :KEY FROM n",
            {{"KEY", "B1"}});
    TQXQuery lines;
    lines.SQL().SetText("SELECT BILL_DETAIL_ID FROM QX_BILL_DETAIL_TABLE WHERE BILL_RECORD_ID = "
                        ":KEY ORDER BY BILL_DETAIL_ID");
    lines.ParamByName("KEY").SetAsString("B1");
    lines.CountField = "BILL_DETAIL_ID";
    lines.OpenData();
    EXPECT_EQ(lines.RecordCount(), 261632);
    EXPECT_EQ(boxes.texts(),
              QStringList{u8s("记录总数是：261700,\n\r实际显示记录数量是：261632。")});
}

// The count takes the values of the markers and names of its own part of the statement: a
// marker before FROM is not counted with.
TEST_F(OpenTest, LargeResultNoticeWithMarkers)
{
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 261700) "
            "INSERT INTO QX_BILL_DETAIL_TABLE (BILL_DETAIL_ID, BILL_RECORD_ID) "
            "SELECT 'D' || i, :KEY FROM n",
            {{"KEY", "B1"}});
    TQXQuery lines;
    lines.SetStatement(db::BoundSql(
        "SELECT BILL_DETAIL_ID, ? AS TAG FROM QX_BILL_DETAIL_TABLE WHERE BILL_RECORD_ID = ? "
        "AND BILL_DETAIL_ID <> :SKIP AND BILL_DETAIL_ID <> ? ORDER BY BILL_DETAIL_ID",
        {"tag", "B1", "D2"}));
    lines.ParamByName("SKIP").SetAsString("D1");
    lines.CountField = "BILL_DETAIL_ID";
    lines.OpenData();
    EXPECT_EQ(lines.RecordCount(), 261632);
    EXPECT_EQ(boxes.texts(),
              QStringList{u8s("记录总数是：261698,\n\r实际显示记录数量是：261632。")});
}

} // namespace
