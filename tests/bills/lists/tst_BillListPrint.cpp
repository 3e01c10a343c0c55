// The export of the purchase and sale bill management windows, driven offscreen through the
// list print and read back from the sheet: the "序号" column, every printable field and the
// grid's footer sums under their own columns (a return counted negative).
#include "shell/forms/FormsTestSupport.h"

#include "bills/lists/members/StockEndproductFormUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "report/chooser/ChooserExport.h"

using testhelpers::whenModalShown;

namespace {

// Seeds a database with matching purchase and sale bills, opens each bill window, prints its list
// through the export chooser and checks the resulting sheet. The constructor must finish seeding
// before a window is created, because the window lists what it finds in the tables. One template
// drives either window type and hands back the sheet plus the report key, report name and print
// field count, so a single table of cases can cover both.
class BillListPrintTest : public FormsTest
{
protected:
    BillListPrintTest()
    {
        InstallComponentDialogs();
        const QString y = u8s("是");
        grant(2, 3, {y, y, y, y, y, y, y}); // purchase bills
        grant(1, 3, {y, y, y, y, y, y, y}); // sale bills
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME) "
                "VALUES ('V1', 'P01', '甲厂')");
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_INTEGRAL) "
                "VALUES ('C1', 'K01', '甲公司', 0)");
        // Each family: a bill part paid, a return, a bill paid in full.
        const struct
        {
            const char *id, *purchaseType, *saleType;
            // Both amounts are signed, so the return carries -40 and lowers the sums: due is 117 -
            // 40 + 10 = 87, paid is 17 + 0 + 10 = 27, and unpaid is 100 - 40 + 0 = 60.
            double due, paid;
        } bills[] = {{"B1", "采购入库", "销售出库", 117, 17},
                     {"B2", "采购退货", "销售退货", -40, 0},
                     {"B3", "采购入库", "销售出库", 10, 10}};
        for (const auto &b : bills) {
            // The due figure is bound twice, as goods money and as money owed, which is why those
            // two columns expect the same total.
            db.execValues("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, "
                          "PROVIDER_REGION_ID, PROVIDER_RECORD_ID, STATUS, BILL_DATE, BILL_STOCK_MONEY, "
                          "BILL_STTAX_SHOULD_MONEY, BILL_STOCK_PAY_MONEY) "
                          "VALUES (?, ?, ?, 'G001', 'V1', '未审核', '2024-03-05', ?, ?, ?)",
                          {QString(b.id), QString(b.id), u8s(b.purchaseType), b.due, b.due, b.paid});
            db.execValues("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, "
                          "CLIENT_REGION_ID, CLIENT_RECORD_ID, STATUS, BILL_DATE, BILL_SELL_MONEY, "
                          "BILL_SETAX_SHOULD_MONEY, BILL_SELL_PAY_MONEY) "
                          "VALUES (?, ?, ?, 'G001', 'C1', '未审核', '2024-03-05', ?, ?, ?)",
                          {QString(b.id), QString(b.id), u8s(b.saleType), b.due, b.due, b.paid});
        }
    }

    // The window shown with every bill listed, printed, its export read back.
    template <class TWindow> office::Sheet exportOf(QString &reportKey, QString &reportName, int &printFields)
    {
        auto form = std::make_unique<TWindow>();
        // The answer has to be queued before the window is shown, since a modal dialog blocks the
        // caller until something closes it.
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        showActive(form.get());
        testhelpers::processEvents();
        office::Sheet sheet;
        // Starts false so that a chooser that never appears fails the check below instead of
        // passing unnoticed.
        bool held = false;
        testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
            // Declared first in the handler, so its destructor runs last, after the export has
            // finished with the chooser.
            const testhelpers::DialogClosing closing{chooser};
            reportKey = chooser->ReportKey;
            reportName = chooser->QXExcel->ReportName;
            // Sampled while the chooser is still open: the grid must be disabled during printing
            // and enabled again once the click returns.
            held = !form->DBGrid1->isEnabled();
            sheet = ExportThroughChooser(chooser);
        });
        form->button_print->click();
        testhelpers::processEvents();
        EXPECT_TRUE(held);
        EXPECT_TRUE(form->DBGrid1->isEnabled());
        printFields = int(form->Columns.ListPrint.size());
        return sheet;
    }

    testhelpers::MessageResponder boxes;
};

TEST_F(BillListPrintTest, EachFooterTotalLiesUnderItsOwnColumn)
{
    struct Total
    {
        const char *caption, *total;
    };
    const struct Case
    {
        const char *family;
        // Both instantiations of the template share this signature, so a plain member pointer can
        // select the window type per case.
        office::Sheet (BillListPrintTest::*exportOf)(QString &, QString &, int &);
        const char *reportKey, *reportName;
        std::vector<Total> totals;
    } cases[] = {
        {"purchase", &BillListPrintTest::exportOf<TStockEndproductForm>, "StockEndproductForm", "产品采购单据",
         {{"产品金额", "87"}, {"应付金额", "87"}, {"已付金额", "27"}, {"未付金额", "60"}}},
        {"sale", &BillListPrintTest::exportOf<TSellEndproductForm>, "SellEndproductForm", "产品销售单据",
         {{"产品金额", "87"}, {"应收金额", "87"}, {"已收金额", "27"}, {"未收金额", "60"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.family);
        QString reportKey, reportName;
        int printFields = 0;
        const office::Sheet sheet = (this->*c.exportOf)(reportKey, reportName, printFields);
        EXPECT_EQ(reportKey, c.reportKey);
        EXPECT_EQ(reportName, u8s(c.reportName));
        EXPECT_EQ(sheet.headers.value(0), u8s("序号"));
        // The extra column is the serial number, which is not among the window's print fields.
        EXPECT_EQ(sheet.columnCount(), printFields + 1);
        // Three bills plus the footer row. A mismatch ends the whole test here, before any cell is
        // read.
        ASSERT_EQ(sheet.rowCount(), 4);
        EXPECT_EQ(sheet.cell(2, 0), "3");
        for (const Total &t : c.totals)
            EXPECT_EQ(LastRowUnder(sheet, u8s(t.caption)), u8s(t.total)) << t.caption;
        // The counted kind, the texts and the dates get no total.
        for (const char *none : {"状态", "单据类别", "单据编号", "单据日期", "序号"})
            EXPECT_EQ(LastRowUnder(sheet, u8s(none)), "") << none;
    }
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
}

} // namespace
