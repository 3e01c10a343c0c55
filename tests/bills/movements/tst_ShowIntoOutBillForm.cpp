// The in/out bills behind one row of the in/out statistics, driven on the offscreen platform:
// the columns of the in/out bill list's builder, the exact type, the colours, the print right,
// the export and the read-only bill window on the current bill.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "bills/lists/BillListColumnsUnit.h"
#include "bills/display/SelectIntoOutEndproductDetailShowFormUnit.h"
#include "bills/movements/ShowIntoOutBillFormUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "report/chooser/ChooserExport.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QColor>
#include <QElapsedTimer>

using testhelpers::whenModalShown;

namespace {

// The window takes the layout and type queries as raw pointers, so the fixture owns them as
// members and they outlive the form that a test holds in a local variable.
class IntoOutBillsTest : public FormsTest
{
protected:
    // The layouts and types are in place before a test body runs. A test that wants another layout
    // changes the rows first and calls show() afterwards, because show() reads the tables afresh.
    IntoOutBillsTest()
    {
        InstallComponentDialogs();
        SeedBillListLayouts(InOutBillListMember());
        // The child 001001 begins with its parent's number, so a list that matched by prefix
        // instead of equality would pick up the child's bills too.
        db.exec("INSERT INTO QX_INTO_TYPE_TABLE (INTO_TYPE_ID, INTO_TYPE_NAME) VALUES ('001', '盘盈'), "
                "('001001', '盘盈一'), ('002', '报损')");
    }

    // Adds a bill header without lines. The flag `in` decides both the stored kind and the money
    // column that takes the amount; the other money column is not written, so a receipt of 10 has
    // no issue amount at all.
    void bill(const char *record, const char *id, const char *type, bool in, const char *status,
              const char *date, double money)
    {
        // A column name cannot be a bound value, so it is put into the text from two fixed names,
        // while the values themselves are bound in the order of the column list.
        db.execValues(QString("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, INTO_TYPE_ID, "
                              "BILL_TYPE, STATUS, BILL_DATE, %1) VALUES (?, ?, ?, ?, ?, ?, ?)")
                          .arg(in ? "BILL_INTO_MONEY" : "BILL_OUT_MONEY"),
                      {QString(record), QString(id), QString(type), u8s(in ? "入库单据" : "出库单据"), u8s(status),
                       QString(date), money});
    }

    // The bills of type 001 as the statistics hand them over, the window shown (not modally).
    std::unique_ptr<TShowIntoOutBillForm> show(bool print = false)
    {
        // The rows are read in FIELD_ORDER, the order in which the layout lists its columns. Each
        // call opens new queries and drops those of the call before.
        master = OpenSql("ZIVavuRiroRizi", "SELECT * FROM SYS_INTO_OUT_MASTER_FIELD_TABLE ORDER BY FIELD_ORDER");
        detail = OpenSql("ZIVavuRiroRizi", "SELECT * FROM SYS_INTO_OUT_DETAIL_FIELD_TABLE ORDER BY FIELD_ORDER");
        types = OpenSql("ZIVavuRiroRizi", "SELECT * FROM QX_INTO_TYPE_TABLE");
        auto form = std::make_unique<TShowIntoOutBillForm>();
        // The condition is fixed to type 001 with no further find values, so bills of other types
        // in a test serve as rows that must stay out.
        form->BillSql = IntoOutBillsStatement(IntoTypeBillsCondition("001", TSqlCondition()));
        form->MasterFieldTable = master.get();
        form->DetailFieldTable = detail.get();
        form->IntoTypeTable = types.get();
        form->QX3DLabel1->SetCaption(u8s("盘盈"));
        // The right is set before the window is shown, since the tests expect the print button to
        // be right from the start.
        form->Rights.Print = print;
        showActive(form.get());
        return form;
    }

    // Gives the captions of the visible columns from left to right; hidden columns are skipped, so
    // the result can be compared directly with what a user reads.
    static QStringList columns(TShowIntoOutBillForm &form)
    {
        QStringList out;
        for (int i = 0; i < form.DBGrid->ColumnCount(); ++i)
            if (form.DBGrid->ColumnVisible(i))
                out << form.DBGrid->ColumnField(i)->DisplayLabel();
        return out;
    }
    // Moves the list's own cursor and leaves it behind the last row, so a caller that reads a
    // field afterwards has to go back to a row first.
    static QStringList ids(TShowIntoOutBillForm &form)
    {
        QStringList out;
        for (form.Query->First(); !form.Query->Eof(); form.Query->Next())
            out << form.Query->FieldByName("BILL_ID")->AsString();
        return out;
    }

    std::unique_ptr<TQuery> master, detail, types;
    testhelpers::MessageResponder boxes;
};

TEST_F(IntoOutBillsTest, TheDefaultLayoutsGiveTheListsColumnsAndOnlyTheExactType)
{
    // The numbers run against the insert order, and two bills share a date. By date N0 comes
    // first, and then the number puts N1 before N2, so neither the record key nor the date alone
    // would give the expected list.
    bill("R1", "N2", "001", true, "已审核", "2024-03-02", 10);
    bill("R2", "N1", "001", false, "未审核", "2024-03-02", 4);
    bill("R3", "N0", "001", true, "已审核", "2024-03-01", 7);
    bill("R4", "C1", "001001", true, "已审核", "2024-03-01", 1); // a child type: not listed
    bill("R5", "X1", "002", true, "已审核", "2024-03-01", 1);
    auto form = show();
    testhelpers::grabToPng(form.get(), "into_out_bills");
    // Eight layout columns plus six audit columns make the 14. The first eight are compared in
    // order, the audit columns sorted on both sides, so their order among themselves is left open.
    const QStringList shown = columns(*form);
    ASSERT_EQ(shown.size(), 14);
    EXPECT_EQ(shown.mid(0, 8), QStringList({u8s("状态"), u8s("单据编号"), u8s("单据日期"), u8s("入出库类别"),
                                            u8s("入库金额"), u8s("出库金额"), u8s("经办人员"), u8s("备注")}));
    QStringList audit = shown.mid(8);
    audit.sort();
    QStringList expected{u8s("审核人员"), u8s("审核日期"), u8s("建档人员"), u8s("建档日期"), u8s("修改人员"),
                         u8s("修改日期")};
    expected.sort();
    EXPECT_EQ(audit, expected);
    // No sortable field: by bill date, then number; the bill number counts the bills.
    EXPECT_EQ(ids(*form), QStringList({"N0", "N1", "N2"}));
    // Five bills were added, but the child type's and type 002's are not listed, so the footer
    // counts 3.
    EXPECT_EQ(form->DBGrid->FooterText(form->DBGrid->VisualIndexOf("BILL_ID")), "3");
    // ids() left the cursor at the end, hence the step back to a row before the looked-up type
    // name is read.
    form->Query->First();
    EXPECT_EQ(form->Query->FieldByName("INTO_TYPE_NAME")->AsString(), u8s("盘盈"));
    EXPECT_EQ(form->QX3DLabel1->Caption(), u8s("盘盈"));
}

TEST_F(IntoOutBillsTest, WithoutTheBillDateNeitherTheTypeNorTheMoneyColumns)
{
    // The type and the two money columns have no other switch here: removing only the date row has
    // to take them away along with the date.
    db.exec("DELETE FROM SYS_INTO_OUT_MASTER_FIELD_TABLE WHERE FIELD_NAME = 'BILL_DATE'");
    // A header row naming the kind's amount shows it from the columns of the bill's kind.
    db.exec("INSERT INTO SYS_INTO_OUT_MASTER_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
            "FIELD_DISPLAY_WIDTH, FIELD_ORDER) VALUES ('BILL_MONEY', '金额', 'Float', '10', 4)");
    // One bill of each kind shows where BILL_MONEY comes from: 10 is stored as the receipt amount
    // and 4 as the issue amount, yet both appear in the one column.
    bill("R1", "N1", "001", true, "已审核", "2024-03-02", 10);
    bill("R2", "N2", "001", false, "已审核", "2024-03-03", 4);
    auto form = show();
    const QStringList shown = columns(*form);
    for (const char *absent : {"入出库类别", "入库金额", "出库金额", "单据日期"})
        EXPECT_FALSE(shown.contains(u8s(absent))) << absent;
    EXPECT_TRUE(shown.contains(u8s("金额")));
    QList<double> amounts;
    // The bill dates fix the order of the amounts, the receipt of 2 March before the issue of 3
    // March.
    for (form->Query->First(); !form->Query->Eof(); form->Query->Next())
        amounts << form->Query->FieldByName("BILL_MONEY")->AsFloat();
    EXPECT_EQ(amounts, QList<double>({10, 4}));
}

// A money column keeps the field's own width as a plain number; as ledger digits it is 21 wide.
TEST_F(IntoOutBillsTest, AMoneyColumnsWidthFollowsTheMoneyFormat)
{
    // FinancialFormat is a global setting, so it is put back at the end. The checks in between are
    // EXPECTs, because a failing ASSERT would return early and leave the changed value to later
    // tests.
    const bool was = FinancialFormat;
    struct Case
    {
        bool ledger;
        int width;
    };
    for (const Case &c : {Case{false, 13}, Case{true, 21}}) {
        SCOPED_TRACE(c.ledger);
        // The setting has to change before show(), as the field widths are read from a window
        // built under it. No bill is needed, since the width belongs to the field and not to a
        // row.
        FinancialFormat = c.ledger;
        auto form = show();
        for (const char *f : {"BILL_INTO_MONEY", "BILL_OUT_MONEY"})
            EXPECT_EQ(form->Query->FieldByName(f)->DisplayWidth(), c.width) << f;
    }
    FinancialFormat = was;
}

TEST_F(IntoOutBillsTest, RowsAreColouredByStatusAndKind)
{
    // Ascending dates tie the row numbers to the bills: row 0 is N1 and row 3 is N4, which the
    // table of cases below relies on.
    bill("R1", "N1", "001", true, "未审核", "2024-03-01", 1);
    bill("R2", "N2", "001", false, "未审核", "2024-03-02", 1);
    bill("R3", "N3", "001", true, "已审核", "2024-03-03", 1);
    bill("R4", "N4", "001", false, "已审核", "2024-03-04", 1);
    auto form = show();
    // A default QColor is invalid and stands here for a colour that is not set.
    const QColor none;
    // An unselected row carries its colour as background with the normal text colour. Selection
    // drops the background and moves the colour to the text: row 1 has the brush (255, 217, 255)
    // unselected and the same value as font when selected.
    const struct
    {
        int row;
        bool selected;
        QColor brush, font;
    } cases[] = {{0, false, QColor(222, 252, 218), ui::toQColor(ui::clWindowText)},
                 {1, false, QColor(255, 217, 255), ui::toQColor(ui::clWindowText)},
                 {2, false, none, ui::toQColor(ui::clWindowText)},
                 {3, false, QColor(221, 221, 255), ui::toQColor(ui::clWindowText)},
                 {1, true, none, QColor(255, 217, 255)},
                 {2, true, none, none}};
    for (const auto &c : cases) {
        TCellAttr canvas;
        TGridDrawState state;
        state.Row = c.row;
        state.Selected = c.selected;
        // The method is called with a hand-made state instead of painting the grid, so each case
        // starts from a fresh canvas and names its row itself.
        form->DBGridApplyCellAttr(canvas, state);
        EXPECT_EQ(canvas.Brush, c.brush) << c.row << c.selected;
        EXPECT_EQ(canvas.FontColor, c.font) << c.row << c.selected;
    }
}

TEST_F(IntoOutBillsTest, PrintOnlyByThePrintRight)
{
    bill("R1", "N1", "001", true, "已审核", "2024-03-01", 10);
    for (bool right : {false, true}) {
        SCOPED_TRACE(right);
        auto form = show(right);
        EXPECT_EQ(form->Button_Print->isEnabled(), right);
        // Both stay at their start values when no chooser comes, which is what the pass without
        // the right expects.
        QString key;
        int fields = 0;
        // The watch is set before the key press because a modal chooser would hold the test inside
        // that press; rejecting whatever dialog comes lets it go on.
        whenModalShown(
            [&](QDialog *d) {
                if (auto *c = qobject_cast<TSelectPrintTableForm *>(d)) {
                    key = c->ReportKey;
                    fields = int(c->SingleFields.size());
                }
                d->reject();
            },
            300);
        pressKey(form.get(), Qt::Key_F11);
        QElapsedTimer waited; // until the watch gives up when no chooser came
        waited.start();
        // The wait of 400 ms is longer than the watch's 300 ms, so the watch has ended before the
        // variables it refers to go out of scope.
        while (waited.elapsed() < 400)
            testhelpers::processEvents();
        EXPECT_EQ(key, right ? "IntoOutEndproductForm" : "");
        if (right) {
            EXPECT_EQ(fields, int(form->Columns.ListPrint.size()));
        }
    }
}

TEST_F(IntoOutBillsTest, TheExportHasNoNumberColumnAndEachTotalUnderItsColumn)
{
    // The receipts add up to 10 + 2.5 = 12.5 and the single issue to 4, so a total under the wrong
    // column would show.
    bill("R1", "N1", "001", true, "已审核", "2024-03-01", 10);
    bill("R2", "N2", "001", true, "未审核", "2024-03-02", 2.5);
    bill("X1", "N3", "001", false, "已审核", "2024-03-03", 4);
    auto form = show(true);
    bool seen = false;
    testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
        // The guard is created first, so it is destroyed on every way out of the callback, also
        // when the ASSERT on the row count returns early.
        const testhelpers::DialogClosing closing{chooser};
        seen = true;
        EXPECT_EQ(chooser->QXExcel->ReportName, u8s("产品入出库单据"));
        const office::Sheet sheet = ExportThroughChooser(chooser);
        // A column per print field, the first of them "状态" (no "序号"), a line per bill.
        EXPECT_EQ(sheet.headers.value(0), u8s("状态"));
        EXPECT_EQ(sheet.columnCount(), int(form->Columns.ListPrint.size()));
        // Three bills and the totals line make 4 rows.
        ASSERT_EQ(sheet.rowCount(), 4);
        const struct
        {
            // The empty totals matter as much as the sums: the grid's footer counts bills under
            // 单据编号, but that count must not reach the sheet, nor any text under 状态.
            const char *caption, *total;
        } totals[] = {{"入库金额", "12.5"}, {"出库金额", "4"}, {"状态", ""}, {"单据编号", ""}};
        for (const auto &t : totals)
            EXPECT_EQ(LastRowUnder(sheet, u8s(t.caption)), u8s(t.total)) << t.caption;
    });
    form->Button_Print->click();
    testhelpers::processEvents();
    // The checks above run only inside the callback, so this makes the test fail if no chooser
    // came up.
    EXPECT_TRUE(seen);
}

TEST_F(IntoOutBillsTest, TheBillDetailOpensTheBillWindowEvenOnAnEmptyList)
{
    auto form = show(true);
    ASSERT_TRUE(form->Button_Detail->isEnabled());
    // No bill was added: the button has to work without a current row.
    EXPECT_EQ(form->Query->RecordCount(), 0);
    int opened = 0;
    testhelpers::whenModalShownAs<TSelectIntoOutEndproductDetailShowForm>(
        [&](TSelectIntoOutEndproductDetailShowForm *w) {
            ++opened;
            // These compare pointers: the bill window works on the list's own query and on the
            // fixture's layout queries, not on copies.
            EXPECT_EQ(w->BillList, form->Query);
            EXPECT_EQ(w->HeaderFieldRows, master.get());
            EXPECT_EQ(w->LineFieldRows, detail.get());
            // The list's rights as they are: add and the opener's print, nothing more.
            EXPECT_TRUE(w->Rights.Add);
            EXPECT_TRUE(w->Rights.Print);
            EXPECT_FALSE(w->Rights.Edit || w->Rights.Delete || w->Rights.Verify || w->Rights.Currency);
            // Closing the window from within the callback ends the modal run, so the click below
            // can return.
            w->button_close->click();
        });
    form->Button_Detail->click();
    EXPECT_EQ(opened, 1);
    // F3 belongs to the hidden 确定, not to the bill detail.
    pressKey(form.get(), Qt::Key_F3);
    testhelpers::processEvents();
    EXPECT_EQ(opened, 1);
}

TEST_F(IntoOutBillsTest, TheOpenerHandsOverTheTypeAndItsFindValuesBound)
{
    // The quotes in the type and in the name would break a statement built by joining text. As
    // bound values they stay as they are, the type first and the find values after it, in the
    // order of the placeholders.
    const TSqlCondition c =
        IntoTypeBillsCondition("0'1", TSqlCondition("BILL_EMPLOYEE_NAME = ?", {QStringLiteral("O'K")}));
    EXPECT_EQ(c.sql(), "INTO_TYPE_ID = ? AND BILL_EMPLOYEE_NAME = ?");
    EXPECT_EQ(c.values(), QVariantList({"0'1", "O'K"}));
    bill("R1", "N1", "0'1", true, "已审核", "2024-03-01", 10);
    // The update has no WHERE and so reaches the bills present at that moment. It must stand
    // between the two inserts: N1 gets the name, N2 comes later without one and is not found.
    db.exec("UPDATE QX_ENDPRODUCT_MASTER_TABLE SET BILL_EMPLOYEE_NAME = 'O''K'");
    bill("R2", "N2", "0'1", true, "已审核", "2024-03-01", 10);
    QStringList seen;
    // The opener creates the window itself, so the callback is the only place where the test can
    // reach it; what is checked later has to be copied out here.
    whenModalShown([&](QDialog *d) {
        auto *w = qobject_cast<TShowIntoOutBillForm *>(d);
        ASSERT_NE(w, nullptr);
        seen = ids(*w);
        // The product layout goes on unopened: the bill display's card opens and seeds it.
        ASSERT_NE(w->ProductFieldTable, nullptr);
        EXPECT_FALSE(w->ProductFieldTable->Active());
        w->button_close->click();
    });
    ShowIntoOutBills({c, u8s("盘盈"), false});
    EXPECT_EQ(seen, QStringList{"N1"});
}

} // namespace
