// The read-only payment list on a condition value, and the payment modes of the main window.
#include "payments/PaymentFixture.h"

#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "payments/windows/PaymentPrintUnit.h"
#include "payments/windows/ShowPayMoneyFormUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "shell/main/MainTestSupport.h"

namespace {

class ShowListTest : public PaymentTest
{
protected:
    // The constructor runs for each test, since the framework builds a new fixture object every
    // time, so the dialogs are installed before any window of this suite is created.
    ShowListTest() { InstallComponentDialogs(); }
};

// B1 owns R1 and R2, which differ in status, so a count of 2 shows that the list does not filter
// by status. B'2 owns R3 alone.
TEST_F(ShowListTest, ListsThePaymentsOfTheConditionOfEveryStatus)
{
    const TPaymentNames &n = names(TPaymentFamily::Purchase);
    addPayment(TPaymentFamily::Purchase, "R1", "B1", 100, "已审核");
    addPayment(TPaymentFamily::Purchase, "R2", "B1", 50);
    addPayment(TPaymentFamily::Purchase, "R3", "B'2", 70);
    TQXQuery config;
    // The configuration is opened once and handed to each window by pointer. It is declared
    // outside the loop so that it outlives every window using it.
    OpenFieldConfiguration(PaymentConfigMember(n), config);
    struct Case
    {
        const char *bill;
        int rows;
    };
    // The bill travels as a parameter of the condition, so quotes in it are plain data. B'2 must
    // find its one row, and the last text must be compared as a whole, which equals no bill and
    // gives 0 rows. Pasted into the SQL text, the first would end the literal early and the second
    // would add an OR that is true for every row.
    for (const Case &c : {Case{"B1", 2}, Case{"B'2", 1}, Case{"B' OR '1'='1", 0}}) {
        SCOPED_TRACE(c.bill);
        TShowProviderStockMoneyForm w;
        w.Condition = TSqlCondition("A.BILL_RECORD_ID = ?", {QString::fromUtf8(c.bill)});
        w.FieldConfig = &config;
        w.PrintRight = true;
        w.TitleText = u8s("厂商编号:V01  厂商名称:甲厂");
        // Condition, configuration, print right and title are all set before the window is shown,
        // because the query is expected to be open as soon as this returns.
        showActive(&w);
        ASSERT_TRUE(w.Query->Active());
        EXPECT_EQ(w.Query->RecordCount(), c.rows);
        EXPECT_TRUE(w.Button_Print->isEnabled());
        EXPECT_FALSE(w.button_add->isVisible());
        EXPECT_FALSE(w.button_find->isVisible());
        EXPECT_EQ(w.TitleLabel->Caption(), u8s("厂商编号:V01  厂商名称:甲厂"));
        if (c.rows == 2)
            testhelpers::grabToPng(&w, "ShowProviderStockMoneyForm");
        w.close();
    }
}

TEST_F(ShowListTest, AConfigurationWithoutRowsShowsTheStatusOnly)
{
    addPayment(TPaymentFamily::Purchase, "R1", "B1", 100);
    // Emptying the table first makes the configuration query below open successfully but without
    // rows, which is a different case from having no configuration at all.
    db.exec("DELETE FROM SYS_STOCK_PAY_MONEY_FIELD_TABLE");
    TQuery config;
    config.SQL().SetText("SELECT * FROM SYS_STOCK_PAY_MONEY_FIELD_TABLE ORDER BY FIELD_ORDER");
    config.Open();
    TShowProviderStockMoneyForm w;
    w.Condition = TSqlCondition("A.BILL_RECORD_ID = ?", {QString("B1")});
    w.FieldConfig = &config;
    showActive(&w);
    // The payment is still found: an empty configuration affects which columns are visible, not
    // which rows are read.
    ASSERT_EQ(w.Query->RecordCount(), 1);
    QStringList shown;
    for (int i = 0; i < w.Query->FieldCount(); ++i)
        if (w.Query->Fields(i)->Visible())
            shown << w.Query->Fields(i)->FieldName();
    EXPECT_EQ(shown, QStringList{"STATUS"});
    EXPECT_FALSE(w.Button_Print->isEnabled()); // no print right handed over
    w.close();
}

// The receipts of one sale bill, as the client's sale bill list opens them: receipts of every
// status, the receipt list's own layout keys, unapproved rows light green, and a print whose
// texts keep the payment words and whose export carries the grid's receipt total.
TEST_F(ShowListTest, TheReceiptListShowsTheReceiptsOfItsConditionAndPrintsThem)
{
    // R1 and R2 belong to B1 and make 300 + 200 = 500, the total expected in the export. R3
    // belongs to B2; if the condition were lost, the total would be 570.
    const TPaymentNames &n = names(TPaymentFamily::Sale);
    addPayment(TPaymentFamily::Sale, "R1", "B1", 300, "已审核");
    addPayment(TPaymentFamily::Sale, "R2", "B1", 200);
    addPayment(TPaymentFamily::Sale, "R3", "B2", 70, "已审核");
    // A number column too: it shows a footer sum, but the export totals only the amount.
    db.exec("INSERT INTO SYS_SELL_PAY_MONEY_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
            "FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER) VALUES "
            "('SELL_PAY_ID', '收款编号', 'String', 20, 16, 'T', 1), "
            "('SELL_PAY_MONEY', '收款金额', 'Float', 0, 10, 'T', 4), "
            "('SELL_PAY_NUMBER_FIELD1', '件数', 'Float', 0, 10, 'T', 11)");
    // With 3 in both listed rows this column sums to 6, so the check on the other totals has a
    // real value that must stay out of the export.
    db.exec("UPDATE QX_SELL_PAY_MONEY_TABLE SET SELL_PAY_NUMBER_FIELD1 = 3");
    TQXQuery config;
    // The field rows must be inserted before this call, since it opens the configuration the
    // window builds its columns from.
    OpenFieldConfiguration(PaymentConfigMember(n), config);
    TShowClientSellMoneyForm w;
    w.Condition = TSqlCondition("A.BILL_RECORD_ID = ?", {QString("B1")});
    w.FieldConfig = &config;
    w.PartnerId = "K01";
    w.PartnerName = u8s("乙公司");
    w.PrintRight = true;
    w.TitleText = u8s("客户编号:K01  客户名称:乙公司");
    showActive(&w);
    EXPECT_EQ(w.windowTitle(), u8s("产品销售收款明细显示窗口"));
    // The window's places: its size, the title panel, the title line, the button panel.
    struct Place
    {
        const QWidget *widget;
        int width, height; // -1: not checked
    };
    for (const Place &p : {Place{&w, 790, 450}, Place{w.Panel3, -1, 41}, Place{w.TitleLabel, 775, -1},
                           Place{w.Panel2, -1, 39}}) {
        if (p.width >= 0) {
            EXPECT_EQ(p.widget->width(), p.width) << p.widget->objectName().toStdString();
        }
        if (p.height >= 0) {
            EXPECT_EQ(p.widget->height(), p.height) << p.widget->objectName().toStdString();
        }
    }
    EXPECT_EQ(w.TitleLabel->Caption(), u8s("客户编号:K01  客户名称:乙公司"));
    EXPECT_EQ(w.DBGrid->FormName, "ShowClientSellMoneyForm");
    EXPECT_EQ(w.DBGrid->LayoutTable, "SYS_SHOW_SELL_MONEY_TABLE");
    EXPECT_TRUE(w.DBGrid->HasFieldOrder);
    ASSERT_TRUE(w.Query->Active());
    ASSERT_EQ(w.Query->RecordCount(), 2);
    EXPECT_FALSE(w.button_add->isVisible());
    EXPECT_FALSE(w.button_Ok->isVisible());

    const QColor green(222, 252, 218);
    for (int row = 0; row < 2; ++row) {
        // The expected colour comes from the status of the row itself, so the test does not depend
        // on the order in which the query returns R1 and R2.
        const bool unapproved = w.Query->RowValue(row, w.Query->FieldByName("STATUS")).toString() == kPaymentNotApproved;
        for (bool selected : {false, true}) {
            // The handler is called directly with a fresh cell for each combination. An unapproved
            // row gets green as its brush, or as its font colour when selected; an approved row
            // gets neither. Comparing with == checks the absence of the colour as well as its
            // presence.
            TCellAttr cell;
            TGridDrawState state;
            state.Row = row;
            state.Selected = selected;
            w.DBGrid->OnApplyCellAttr(w.DBGrid, w.Query->FieldByName("STATUS"), cell, state);
            EXPECT_EQ(cell.Brush == green, unapproved && !selected) << row;
            EXPECT_EQ(cell.FontColor == green, unapproved && selected) << row;
        }
    }

    // The expectations on the chooser sit inside the callback and would be skipped silently if it
    // never ran; this flag turns that into a failure.
    bool printed = false;
    PaymentPrintChooser() = [&](TSelectPrintTableForm &chooser) {
        printed = true;
        EXPECT_EQ(chooser.ReportKey, "ShowClientSellMoneyForm");
        EXPECT_EQ(chooser.SingleTitle, u8s("设置产品销售付款资料(报表模版)"));
        EXPECT_EQ(chooser.QXExcel->ReportName, u8s("K01  乙公司销售付款资料"));
        EXPECT_EQ(chooser.ListDataSet, w.Query);
        // Only the amount column carries its footer into the spreadsheet.
        QString total;
        QStringList others;
        for (const TExcelFieldName &t : chooser.ExcelTotals) {
            // Any other field with a caption is collected by name, so a failure tells which column
            // leaked into the totals.
            if (t.FieldName == "SELL_PAY_MONEY")
                total = t.Caption;
            else if (!t.Caption.isEmpty())
                others << t.FieldName;
        }
        // The caption is text, so it is converted back to a number and compared by value.
        EXPECT_EQ(StrToMoney(total), 500) << total.toStdString();
        EXPECT_EQ(others, QStringList());
    };
    w.Button_Print->click();
    // The hook outlives this test while its lambda refers to local variables, so it is cleared
    // before they go out of scope.
    PaymentPrintChooser() = {};
    EXPECT_TRUE(printed);
    testhelpers::grabToPng(&w, "ShowClientSellMoneyForm");
    w.close();
}

using PaymentModeTest = MainFormTest;

// The alias gives these tests a suite name of their own on top of the MainFormTest fixture.
TEST_F(PaymentModeTest, ModeZeroHidesTheEntriesOfItsSide)
{
    struct Case
    {
        const char *purchase, *sale; // nullptr: no setting row
        bool purchaseShown, saleShown;
    };
    // The first two cases mirror each other, so a mix-up of the purchase and sale settings would
    // fail in both.
    const Case cases[] = {
        {"0", "1", false, true},
        {"1", "0", true, false},
        {nullptr, "", true, true}, // absent or empty: mode 1
    };
    for (const Case &c : cases) {
        // Both rows are removed before each case; otherwise the nullptr case would still find the
        // purchase value "1" saved by the case before it.
        db.exec("DELETE FROM SYS_ID_TABLE WHERE NAME_ID IN ('采购付款方式', '销售收款方式')");
        if (c.purchase) {
            ASSERT_TRUE(SaveSetting(QStringLiteral("采购付款方式"), QString::fromLatin1(c.purchase)));
        }
        // Only nullptr skips the save. The empty string of the third case is stored, so that case
        // covers a missing row on one side and an empty value on the other.
        if (c.sale) {
            ASSERT_TRUE(SaveSetting(QStringLiteral("销售收款方式"), QString::fromLatin1(c.sale)));
        }
        // A new form is made for each case, after the settings are saved, so that it starts from
        // them.
        auto form = makeForm();
        ASSERT_TRUE(form->MenuItem(QStringLiteral("产品采购付款管理")));
        EXPECT_EQ(form->MenuItem(QStringLiteral("产品采购付款管理"))->isVisible(), c.purchaseShown);
        EXPECT_EQ(form->MenuItem(QStringLiteral("产品采购付款统计报表"))->isVisible(), c.purchaseShown);
        EXPECT_EQ(form->MenuItem(QStringLiteral("产品销售收款管理"))->isVisible(), c.saleShown);
        // The mode itself must agree with the menu: purchase is read from the global value, sale
        // through the ByBill answer of its names.
        EXPECT_EQ(PurchasePaymentMode == 1, c.purchaseShown);
        EXPECT_EQ(PaymentNames(TPaymentFamily::Sale).ByBill(), c.saleShown);
    }
}

} // namespace
