// The purchase bill picker of the payment windows, driven on the offscreen platform: the bills
// the payment windows offer (a bill never paid among them), the owed and shown-positive amounts,
// the row colours, the choice read back and the list's export.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "bills/pickers/ShowProviderStockFindFormUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/ui/Colors.h"
#include "report/chooser/ChooserExport.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QColor>
#include <QPushButton>

namespace {

// Each test adds its rows with bill(), then calls open() with the statement to offer and reads the
// window's Query, controls or export. googletest builds a new fixture for each test, so the
// constructor's region and two providers are set up again every time, while the bills are left to
// the test.
class ShowProviderStockFindFormTest : public FormsTest
{
protected:
    ShowProviderStockFindFormTest()
    {
        InstallComponentDialogs();
        PurchasePaymentMode = 1;
        db.exec("INSERT INTO QX_PROVIDER_REGION_TABLE (PROVIDER_REGION_ID, PROVIDER_REGION_NAME, PRIOR_ID, "
                "ORDER_ID) VALUES ('001', '华东', 'G001', 1)");
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, PROVIDER_REGION_ID) "
                "VALUES ('P1', 'V01', '甲厂', '001'), ('P2', 'V02', '乙厂', '001')");
        // Opened only after the region row is in the table. The windows look up 华东 for region 001
        // through this query.
        regions = OpenSql("ZIVavuRiroRizi", "SELECT  *  FROM  QX_PROVIDER_REGION_TABLE");
    }

    // A bill of `provider`: payable `due`, paid `paid` (null: never paid).
    void bill(const char *record, const char *provider, const char *type, const char *status, double due,
              QVariant paid)
    {
        // `due` is bound twice, as the goods amount and as the payable amount, so those two
        // columns are equal for every bill here. The sign is stored as given, so a return has to
        // be passed as a negative amount. An invalid QVariant stores NULL, which is a different
        // case from a payment of 0.
        db.execValues("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, STATUS, BILL_DATE, "
                      "PROVIDER_RECORD_ID, PROVIDER_REGION_ID, BILL_STOCK_MONEY, BILL_STTAX_SHOULD_MONEY, "
                      "BILL_STOCK_PAY_MONEY) VALUES (?, ?, ?, ?, '2026-12-01', ?, '001', ?, ?, ?)",
                      {QString::fromLatin1(record), QString::fromLatin1(record), u8s(type), u8s(status),
                       QString::fromLatin1(provider), due, due, paid});
    }

    std::unique_ptr<TShowProviderStockFindForm> open(const TSqlCondition &statement)
    {
        // The statement and the region query are set before the window is shown. The form gets
        // only a raw pointer to the region query, which the fixture owns; the forms are locals of
        // the test bodies, so they are gone before the fixture is.
        auto form = std::make_unique<TShowProviderStockFindForm>();
        form->BaseStatement = statement;
        form->ProviderRegionQuery = regions.get();
        showActive(form.get());
        testhelpers::processEvents();
        return form;
    }

    QStringList listed(TShowProviderStockFindForm &form)
    {
        // Gives each row as "record:owed" in the query's order, for example "B2:50" for 80 payable
        // with 30 paid. The walk leaves the query at its end, so a caller that needs a current row
        // must locate it again. QString::number keeps six significant digits, so test amounts
        // should stay short.
        QStringList ids;
        for (form.Query->First(); !form.Query->Eof(); form.Query->Next())
            ids << form.Query->FieldByName("BILL_RECORD_ID")->AsString() + ":" +
                       QString::number(form.Query->FieldByName("BILL_STOCK_OWE_MONEY")->AsFloat());
        return ids;
    }

    std::unique_ptr<TQuery> regions;
    // Collects the message boxes a test raises, so that a test can compare their exact texts or
    // prove that there were none.
    testhelpers::MessageResponder boxes;
};

TEST_F(ShowProviderStockFindFormTest, ABillNeverPaidIsOfferedWithItsWholeAmountOwed)
{
    bill("B1", "P1", "采购入库", "已审核", 100, QVariant());   // never paid
    bill("B2", "P1", "采购入库", "已审核", 80, 30.0);           // part paid
    bill("B3", "P1", "采购入库", "已审核", 50, 50.0);           // settled
    bill("B4", "P2", "采购入库", "已审核", 60, QVariant());
    struct Case { QString provider; QStringList bills; };
    // An empty provider offers the bills of both providers, and P1 drops B4. B3 is missing from
    // both lists because 50 less 50 leaves nothing owed.
    for (const Case &c : {Case{QString(), {"B1:100", "B2:50", "B4:60"}},
                          Case{"P1", {"B1:100", "B2:50"}}}) {
        SCOPED_TRACE(c.provider.toStdString());
        auto form = open(UnpaidPurchaseBills(c.provider));
        EXPECT_EQ(listed(*form), c.bills);
    }
    // The choice: the bill and its provider, with the region name looked up.
    auto form = open(UnpaidPurchaseBills("P1"));
    // The choice is the query's current row, so the cursor is put on B1 before OK. The fields are
    // read from the same query after the window has accepted.
    ASSERT_TRUE(form->Query->Locate("BILL_RECORD_ID", "B1"));
    form->button_Ok->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->Query->FieldByName("PROVIDER_NAME")->AsString(), u8s("甲厂"));
    EXPECT_EQ(form->Query->FieldByName("PROVIDER_REGION_NAME")->AsString(), u8s("华东"));
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(ShowProviderStockFindFormTest, AReturnShowsPositiveAmountsOwesNegativeAndTakesTheBlueFont)
{
    bill("R1", "P1", "采购退货", "未审核", -40, QVariant());
    auto form = open(UnpaidPurchaseBills());
    // Stops here if the return is not offered, because the field reads below need a current row.
    // With nothing paid, the owed amount keeps the stored -40 while the NBILL_STOCK_MONEY column
    // gives 40.
    ASSERT_EQ(form->Query->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(form->Query->FieldByName("BILL_STOCK_OWE_MONEY")->AsFloat(), -40);
    EXPECT_DOUBLE_EQ(form->Query->FieldByName("NBILL_STOCK_MONEY")->AsFloat(), 40);
    TCellAttr canvas;
    TGridDrawState state;
    state.Row = 0;
    // The colour handler is called directly with a blank cell attribute, so the exact colours are
    // compared without painting the grid.
    form->DBGridApplyCellAttr(canvas, state);
    EXPECT_EQ(canvas.Brush, QColor(0xC4, 0xEC, 0xFF));
    EXPECT_EQ(canvas.FontColor, QColor(0x00, 0x80, 0xFF));
}

TEST_F(ShowProviderStockFindFormTest, NothingOfferedRefusesOkAndKeepsTheWindow)
{
    auto form = open(UnpaidPurchaseBills());
    EXPECT_EQ(form->Query->RecordCount(), 0);
    form->button_Ok->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("必须选择一个记录")});
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->button_add->isVisible());
}

TEST_F(ShowProviderStockFindFormTest, ThePrintExportsNumberedRowsWithTheMoneyTotalsUnderTheirColumns)
{
    bill("B1", "P1", "采购入库", "已审核", 100, QVariant());
    bill("B2", "P1", "采购入库", "已审核", 80, 30.0);
    bill("R1", "P2", "采购退货", "未审核", -40, QVariant());
    auto form = open(UnpaidPurchaseBills());
    form->Rights.Print = true; // no opener grants it; the print command works with it
    office::Sheet sheet;
    QString table, exportName;
    // Runs in place of the chooser dialog. The chooser is only lent for the call, so its table and
    // report name are copied out and the export is made inside the callback.
    form->RunPrintChooser = [&](TSelectPrintTableForm &chooser) {
        table = chooser.TemplateTable;
        exportName = chooser.QXExcel->ReportName;
        sheet = ExportThroughChooser(&chooser);
    };
    form->Button_PrintClick(nullptr); // its button is hidden
    EXPECT_EQ(table, "SYS_PRINT_STOCK_ENDPRODUCT_TABLE");
    EXPECT_EQ(exportName, u8s("厂商产品采购单据资料"));
    // The provider columns the list describes but its statement does not read (contact,
    // phone, address) get no export column: the export goes through without them.
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(sheet.headers.value(0), u8s("序号"));
    for (const char *unread : {"联系人员", "联系电话", "厂商地址"})
        EXPECT_FALSE(sheet.headers.contains(u8s(unread))) << unread;
    // Three bills and one footer row. Row 2 is therefore the third bill, numbered 3, and row 3
    // holds the totals.
    ASSERT_EQ(sheet.rowCount(), 4);
    EXPECT_EQ(sheet.cell(2, 0), "3");
    // The footer sums (the return counted negative) under the money columns only.
    const struct
    {
        const char *caption, *total;
    } totals[] = {{"产品金额", "140"}, {"应付金额", "140"}, {"已付金额", "30"}, {"未付金额", "110"},
                  {"状态", ""},         {"单据类别", ""},     {"厂商名称", ""},   {"序号", ""}};
    // Goods and payable are 100 + 80 - 40 = 140, paid is 30 because the two unpaid bills add
    // nothing, and owed is 100 + 50 - 40 = 110. Text columns and the row number must stay blank in
    // the footer.
    for (const auto &t : totals)
        EXPECT_EQ(LastRowUnder(sheet, u8s(t.caption)), u8s(t.total)) << t.caption;
}

TEST_F(ShowProviderStockFindFormTest, ThreeButtonsStandInAStripUnderTheColouredGrid)
{
    bill("B1", "P1", "采购入库", "已审核", 100, QVariant());
    auto form = open(UnpaidPurchaseBills());
    testhelpers::grabToPng(form.get(), QStringLiteral("purchase_bill_picker"));
    EXPECT_EQ(form->size(), QSize(790, 450));
    // Equal minimum and maximum sizes mean the user cannot resize the window, which lets the
    // button positions below be checked as fixed numbers.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->Panel2->height(), 39);
    const struct
    {
        QWidget *button;
        QString caption;
        QRect place;
    } cases[] = {{form->button_find, u8s("查找[F10]"), QRect(277, 6, 76, 27)},
                 {form->button_Ok, u8s("确认[F3]"), QRect(353, 6, 76, 27)},
                 {form->button_close, u8s("关闭[F12]"), QRect(429, 6, 76, 27)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        EXPECT_EQ(static_cast<QPushButton *>(c.button)->text(), c.caption);
        EXPECT_EQ(c.button->geometry(), c.place);
        EXPECT_TRUE(c.button->isVisible());
    }
    EXPECT_EQ(ui::toQColor(form->DBGrid->FixedColor()), QColor(0x46, 0xC2, 0xFF));
    EXPECT_EQ(ui::toQColor(form->DBGrid->FooterColor()), QColor(0xFF, 0xFF, 0x93));
    // QRect::bottom() is the last row inside the rectangle, so one more is the first row below the
    // grid. Equality means neither a gap nor an overlap with the strip.
    EXPECT_EQ(form->DBGrid->geometry().bottom() + 1, form->Panel2->y());
}

TEST_F(ShowProviderStockFindFormTest, F11PrintsOnlyWithThePrintRightAndF5ToF9DoNothing)
{
    bill("B1", "P1", "采购入库", "已审核", 100, QVariant());
    auto form = open(UnpaidPurchaseBills());
    // Both windows count into this one variable, so the final 1 comes from the second window
    // alone.
    int chooserRuns = 0;
    form->RunPrintChooser = [&](TSelectPrintTableForm &) { ++chooserRuns; };
    for (int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F11})
        pressKey(form.get(), key);
    EXPECT_EQ(chooserRuns, 0); // no opener grants the print right
    // The row count and the browse state show that none of the keys added, deleted or began
    // editing a row.
    EXPECT_EQ(form->Query->RecordCount(), 1);
    EXPECT_EQ(form->Query->State(), dsBrowse);
    EXPECT_TRUE(form->isVisible());
    // An opener that hands in the print right before the show.
    auto granted = std::make_unique<TShowProviderStockFindForm>();
    granted->BaseStatement = UnpaidPurchaseBills();
    granted->ProviderRegionQuery = regions.get();
    granted->Rights.Print = true;
    granted->RunPrintChooser = [&](TSelectPrintTableForm &) { ++chooserRuns; };
    showActive(granted.get());
    testhelpers::processEvents();
    pressKey(granted.get(), Qt::Key_F11);
    EXPECT_EQ(chooserRuns, 1);
    // The button stays hidden even with the right granted, so F11 does not depend on it being
    // visible.
    EXPECT_FALSE(granted->Button_Print->isVisible());
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
}

} // namespace
