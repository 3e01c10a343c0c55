// The purchase lines behind a ledger or summary figure, driven on the offscreen platform: the
// opener's condition, the line layout's columns with the signed amounts, the row colours, the
// sort asked once, the print right handed over and the export.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/ui/Colors.h"
#include "bills/lists/ShowProviderStockEndproductFormUnit.h"
#include "report/chooser/ChooserExport.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QColor>
#include <QPushButton>

using testhelpers::whenModalShown;

namespace {

// Here the window is built directly and not through an opening routine, so open() has to supply
// what an opener would: the statement, the two layout queries, the print right and the title. All
// of it is set before the window is shown. The seeded rows are chosen so that the condition leaves
// exactly two lines, a purchase and a return.
class ShowProviderStockEndproductFormTest : public FormsTest
{
protected:
    ShowProviderStockEndproductFormTest()
    {
        InstallComponentDialogs();
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, PROVIDER_REGION_ID) "
                "VALUES ('P1', 'V01', '甲厂', '001')");
        // B3 lies in the same month as the others but is not approved, so only the status
        // condition can keep it out. B2 is the return.
        db.exec("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, STATUS, BILL_DATE, "
                "PROVIDER_RECORD_ID, PROVIDER_REGION_ID) VALUES "
                "('B1', 'N1', '采购入库', '已审核', '2026-11-03', 'P1', '001'), "
                "('B2', 'N2', '采购退货', '已审核', '2026-11-20', 'P1', '001'), "
                "('B3', 'N3', '采购入库', '未审核', '2026-11-25', 'P1', '001')");
        // Of the four lines two are left for E1 and approved bills: 10 for 100 and -2 for -20. The
        // 5 pieces of B3 fall out by status and the E2 line by product; either one slipping in
        // would change the totals of 8 and 80.
        db.exec("INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
                "DETAIL_STOCK_NUMBER, DETAIL_STOCK_MONEY) VALUES ('B1', 1, 'E1', '螺丝', 10, 100), "
                "('B2', 1, 'E1', '螺丝', -2, -20), ('B3', 1, 'E1', '螺丝', 5, 50), ('B1', 2, 'E2', '螺母', 1, 3)");
        db.exec("INSERT INTO SYS_STOCK_DETAIL_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, "
                "FIELD_DISPLAY_WIDTH, FIELD_ORDER) VALUES ('DETAIL_RECORD_ID', '序号', 'Float', 'T', '5', '1'), "
                "('ENDPRODUCT_ID', '产品编号', 'String', 'DT', '20', '2'), "
                "('NDETAIL_STOCK_NUMBER', '产品数量', 'Float', 'T', '10', '3'), "
                "('NDETAIL_STOCK_MONEY', '产品金额', 'Float', 'T', '10', '4')");
        // Opened after the layout rows are inserted, so the line query finds them.
        // SYS_STOCK_MASTER_FIELD_TABLE gets no rows from this fixture.
        master = OpenSql("ZIVavuRiroRizi", "SELECT  *  FROM  SYS_STOCK_MASTER_FIELD_TABLE  ORDER BY FIELD_ORDER");
        detail = OpenSql("ZIVavuRiroRizi", "SELECT  *  FROM  SYS_STOCK_DETAIL_FIELD_TABLE   ORDER BY FIELD_ORDER");
    }

    // The lines of one product in November, as the monthly ledger asks; the sort question
    // (bill number, bill date) answered with its first choice.
    std::unique_ptr<TShowProviderStockEndproductForm> open(bool print)
    {
        auto form = std::make_unique<TShowProviderStockEndproductForm>();
        // The four values fill the question marks in order. Both date limits are inclusive, so
        // bills of the 1st and of the 30th would count.
        form->BaseStatement = PurchaseLinesStatement(TSqlCondition(
            "A.ENDPRODUCT_ID = ? AND B.STATUS = ? AND B.BILL_DATE >= ? AND B.BILL_DATE <= ?",
            {"E1", u8s("已审核"), "2026-11-01", "2026-11-30"}));
        // The form gets plain pointers, and the fixture keeps the ownership.
        form->MasterFieldQuery = master.get();
        form->DetailFieldQuery = detail.get();
        form->Rights.Print = print;
        form->QX3DLabel1->SetCaption(u8s("日期范围:2026年11月01日--2026年11月30日"));
        // Registered before the window is shown, as the modal sort question comes up while it
        // opens. Confirming it unchanged takes the first choice, the bill number.
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
        showActive(form.get());
        testhelpers::processEvents();
        return form;
    }

    // They must outlive every form that points to them. Forms are locals of the tests and are
    // destroyed before the fixture's members.
    std::unique_ptr<TQuery> master, detail;
    testhelpers::MessageResponder boxes;
};

// Sorted by bill number, the purchase N1 comes first with 10 pieces and the return N2 second with
// -20 in money.
TEST_F(ShowProviderStockEndproductFormTest, TheApprovedLinesOfTheMonthWithReturnsNegative)
{
    auto form = open(false);
    EXPECT_EQ(form->SortClause, " ORDER BY B.BILL_ID");
    ASSERT_EQ(form->Query->RecordCount(), 2);
    form->Query->First();
    EXPECT_EQ(form->Query->FieldByName("BILL_ID")->AsString(), "N1");
    EXPECT_DOUBLE_EQ(form->Query->FieldByName("NDETAIL_STOCK_NUMBER")->AsFloat(), 10);
    form->Query->Next();
    EXPECT_DOUBLE_EQ(form->Query->FieldByName("NDETAIL_STOCK_MONEY")->AsFloat(), -20);
    // The line number is no column; the product type comes only as a print field behind it.
    bool lineNumberShown = false, typePrinted = false;
    // An entry for the line number may exist, as the layout has a row for it; what counts is that
    // it is not visible.
    for (const TFieldsData &d : form->FieldsData)
        lineNumberShown = lineNumberShown || (d.FieldName == "DETAIL_RECORD_ID" && d.Visible);
    for (const TPrintFields &p : form->PrintFields)
        typePrinted = typePrinted || p.FieldName == "ENDPRODUCT_TYPE_NAME";
    EXPECT_FALSE(lineNumberShown);
    EXPECT_TRUE(typePrinted);
    // The return line of an approved bill on its own background.
    TCellAttr canvas;
    TGridDrawState state;
    // Row 1 is the second line, the return. The query also stands on that record after Next(), so
    // grid row and current record agree when the colour is asked for.
    state.Row = 1;
    form->DBGridApplyCellAttr(canvas, state);
    EXPECT_EQ(canvas.Brush, QColor(0xFF, 0xF0, 0xFF));
    EXPECT_FALSE(form->Button_Print->isEnabled());
}

TEST_F(ShowProviderStockEndproductFormTest, ThePrintRightOfTheOpenerOpensTheChooser)
{
    auto form = open(true);
    EXPECT_TRUE(form->Button_Print->isEnabled());
    QString key;
    form->RunPrintChooser = [&key](TSelectPrintTableForm &chooser) { key = chooser.ReportKey; };
    form->Button_Print->click();
    // The report key has no "Form" at the end, while the sale lines window uses its key with it. A
    // key identifies the report, so the two forms must not be made alike without care.
    EXPECT_EQ(key, "ShowProviderStockEndproduct");
    EXPECT_EQ(boxes.count(), 0);
}

// The chooser is replaced by a function that exports at once, which lets the test look at the
// window while printing is under way as well as afterwards.
TEST_F(ShowProviderStockEndproductFormTest, TheExportNumbersTheRowsAndTotalsTheNumberAndMoneyColumns)
{
    auto form = open(true);
    office::Sheet sheet;
    QString exportName;
    bool gridHeld = false;
    form->RunPrintChooser = [&](TSelectPrintTableForm &chooser) {
        exportName = chooser.QXExcel->ReportName;
        // Read inside the replacement, because the grid is disabled only while the chooser runs
        // and is enabled again when the click returns.
        gridHeld = !form->DBGrid->isEnabled();
        sheet = ExportThroughChooser(&chooser);
    };
    form->Button_Print->click();
    EXPECT_EQ(exportName, u8s("产品采购明细"));
    EXPECT_TRUE(gridHeld);
    EXPECT_TRUE(form->DBGrid->isEnabled());
    // "序号" first, the month's two lines, then the footer sums (the return counted negative)
    // under the quantity and amount columns only.
    EXPECT_EQ(sheet.headers.value(0), u8s("序号"));
    ASSERT_EQ(sheet.rowCount(), 3);
    // Rows and columns count from 0, so this is the number of the second line. It must be a
    // running number: both lines have 1 as their DETAIL_RECORD_ID, which would show "1" here.
    EXPECT_EQ(sheet.cell(1, 0), "2");
    // The quantity gives 10 - 2 = 8 and the money 100 - 20 = 80. The product number and the
    // running number must stay empty in the totals row, even though the latter holds figures too.
    const struct
    {
        const char *caption, *total;
    } totals[] = {{"产品数量", "8"}, {"产品金额", "80"}, {"产品编号", ""}, {"序号", ""}};
    for (const auto &t : totals)
        EXPECT_EQ(LastRowUnder(sheet, u8s(t.caption)), u8s(t.total)) << t.caption;
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(ShowProviderStockEndproductFormTest, TheTitleBandGridAndTwoButtonsStandWhereTheyBelong)
{
    auto form = open(true);
    testhelpers::grabToPng(form.get(), QStringLiteral("purchase_lines_of_a_figure"));
    EXPECT_EQ(form->size(), QSize(790, 450));
    // Equal minimum and maximum sizes mean that the window cannot be resized, so the fixed
    // positions below hold for as long as it is open.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->Panel2->height(), 39);
    EXPECT_EQ(form->QX3DLabel1->parentWidget()->height(), 41);
    const struct
    {
        QWidget *widget;
        const char *name;
        // Positions are relative to each widget's parent. The two buttons stand 4 pixels apart:
        // the first ends at 313 + 76 = 389 and the second begins at 393.
        QRect place;
    } cases[] = {{form->Button_Print, "打印[F11]", QRect(313, 7, 76, 27)},
                 {form->button_close, "关闭[F12]", QRect(393, 7, 76, 27)},
                 {form->QX3DLabel1, "title", QRect(5, 10, 775, 22)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widget->geometry(), c.place);
        EXPECT_TRUE(c.widget->isVisible());
        // Only the buttons are compared by text. For the label the cast gives null, and its name
        // serves just to mark the case in a failure message.
        if (auto *b = qobject_cast<QPushButton *>(c.widget)) {
            EXPECT_EQ(b->text(), u8s(c.name));
        }
    }
    EXPECT_EQ(form->QX3DLabel1->font().family(), u8s("隶书"));
    EXPECT_EQ(form->QX3DLabel1->font().pixelSize(), 16);
    EXPECT_EQ(form->QX3DLabel1->DrawType(), dtLightInsert);
    EXPECT_EQ(ui::toQColor(form->DBGrid->FixedColor()), QColor(0x46, 0xC2, 0xFF));
    EXPECT_EQ(ui::toQColor(form->DBGrid->FooterColor()), QColor(0xFF, 0xFF, 0x93));
    // These buttons exist in the window but have no use in this list, so they must not show.
    for (QWidget *hidden : {form->button_Ok, form->button_find, form->button_add})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
}

// The keys without effect are pressed first, because F3 closes the window and ends what can be
// tested on it. F11 is among them since this window was opened without the print right.
TEST_F(ShowProviderStockEndproductFormTest, F3ClosesAFilledListF5ToF9AndF11WithoutTheRightDoNothing)
{
    auto form = open(false);
    for (int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F11})
        pressKey(form.get(), key);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Query->RecordCount(), 2);
    EXPECT_EQ(form->Query->State(), dsBrowse);
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
    pressKey(form.get(), Qt::Key_F3);
    EXPECT_FALSE(form->isVisible());
    // F3 closes the window as accepted, so an opener can tell it from a cancelled one.
    EXPECT_EQ(form->result(), QDialog::Accepted);

    // A figure without lines: F3 asks for a record and the window stays.
    db.exec("DELETE FROM QX_STOCK_DETAIL_TABLE");
    // A new window is needed, since the first one has closed and had loaded its lines before they
    // were deleted.
    auto empty = open(false);
    pressKey(empty.get(), Qt::Key_F3);
    // With no line there is no record to accept. This single message is also the only one of the
    // whole test, as the earlier keys must have raised none.
    EXPECT_EQ(boxes.texts(), QStringList{u8s("必须选择一个记录")});
    EXPECT_TRUE(empty->isVisible());
}

} // namespace
