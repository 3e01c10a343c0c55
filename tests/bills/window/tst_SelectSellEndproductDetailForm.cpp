// The sale member of the bill entry window driven offscreen: money decimals on save, the
// points following the totals on save and on a line delete, and the approval with the
// client's points in one transaction.
#include "bills/entry/BillApprovalUnit.h"
#include "bills/entry/PurchaseBillQueriesUnit.h"
#include "bills/entry/SelectSellEndproductDetailFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/stock/StockWorld.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "platform/text/Utf8.h"
#include "registers/products/SelectEndproductEditFormUnit.h"
#include "support/WidgetHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using B = TLineBox;

class SaleWindowTest : public StockTest
{
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        InstallComponentDialogs();
        ClientNameCaption = u8("客户名称");
        PointsEnabled = true;
        MoneyPerPoint = 10;
        MinPointsAmount = 0;
        PointDecimals = u8("否");
        addProduct("A", 10, 50);
        db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_STANDARD = ''");
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, "
                "CLIENT_INTEGRAL) VALUES ('C1', 'K01', '乙店', 100), ('G001', 'K00', '散客', 0)");
        db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_TYPE, BILL_ID, "
                "CLIENT_RECORD_ID, STATUS) VALUES ('S1', '销售出库', 'S1', 'C1', '未审核'), "
                "('S2', '销售退货', 'S2', 'C1', '未审核'), ('S3', '销售出库', 'S3', 'G001', '未审核')");
        SetUpSaleBillQueries(setup, header, lines, false);
        header.SetCachedUpdates(true);
        lines.SetCachedUpdates(true);
        header.SQL().SetText(header.SQL().Text() + " ORDER BY A.BILL_RECORD_ID");
        header.OpenData();
    }
    void TearDown() override
    {
        PointsEnabled = false;
        MoneyPerPoint = 0;
        StockTest::TearDown();
    }

    std::unique_ptr<TSelectSellEndproductDetailForm> open(const char *bill, int moneyDecimals = 2)
    {
        EXPECT_TRUE(header.Locate("BILL_RECORD_ID", bill));
        auto form = std::make_unique<TSelectSellEndproductDetailForm>();
        form->MasterQuery = &header;
        form->DetailQuery = &lines;
        form->MoneyDecimals = moneyDecimals;
        form->MoneyRoundRule = u8("四舍五入");
        form->PriceRoundRule = u8("四舍五入");
        form->UpStatus = &setup.statusOnly;
        form->UpMaster = &setup.full;
        form->Rights = TRightData{true, true, true, true, true, true, true, true};
        form->show();
        testhelpers::processEvents();
        return form;
    }
    static void type(TSelectSellEndproductDetailForm &form, B box, const char *text)
    {
        QWidget *w = form.Box(box);
        QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
        QApplication::sendEvent(w, &in);
        form.Box(box)->selectAll();
        QTest::keyClicks(w, QString::fromUtf8(text));
        QApplication::sendEvent(w, &out);
    }
    void newLine(TSelectSellEndproductDetailForm &form, const char *money, const char *rate)
    {
        form.button_add->click();
        lines.FieldByName("ENDPRODUCT_ID")->SetAsString("A");
        lines.FieldByName("ENDPRODUCT_NAME")->SetAsString(u8("品A"));
        lines.FieldByName("ENDPRODUCT_STANDARD")->SetAsString("");
        lines.FieldByName("ENDPRODUCT_UNIT")->SetAsString(u8("公斤"));
        testhelpers::processEvents();
        type(form, B::Quantity, "1");
        type(form, B::Money, money);
        type(form, B::TaxRate, rate);
    }
    QString one(const QString &sql) { return db.value(sql).toString(); }

    TBillQuerySetup setup;
    TQXQuery header, lines;
};

TEST_F(SaleWindowTest, SaveRoundsByTheMoneyDecimalsAndThePointsFollowTheTotals)
{
    {
        auto form = open("S1", 3);
        newLine(*form, "1.456", "10");
        form->button_save->click();
        ASSERT_EQ(lines.State(), dsBrowse) << boxes.texts().join('|').toStdString();
        EXPECT_EQ(one("SELECT DETAIL_SELL_SHOULD_MONEY || '/' || DETAIL_SELL_TAX_MONEY || '/' || "
                      "DETAIL_STAX_SHOULD_MONEY FROM QX_SELL_DETAIL_TABLE WHERE BILL_RECORD_ID = 'S1'"),
                  "1.456/0.146/1.602");
        EXPECT_EQ(one("SELECT BILL_SETAX_SHOULD_MONEY FROM QX_SELL_MASTER_TABLE WHERE BILL_RECORD_ID = 'S1'"),
                  "1.602");
    }
    struct Case { const char *bill; const char *points; } cases[] = {
        {"S2", "-15"}, {"S3", "0"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bill);
        auto form = open(c.bill);
        newLine(*form, "157.4", "");
        form->button_save->click();
        EXPECT_EQ(one(QStringLiteral("SELECT BILL_SELL_INTEGRAL FROM QX_SELL_MASTER_TABLE WHERE "
                                     "BILL_RECORD_ID = '%1'").arg(c.bill)),
                  c.points);
    }
    // A second line, then the first deleted: the points follow the remaining line.
    auto form = open("S2");
    boxes.answer(ui::MessageAnswer::Yes); // the same product twice
    newLine(*form, "50", "");
    form->button_save->click();
    EXPECT_EQ(one("SELECT BILL_SELL_INTEGRAL FROM QX_SELL_MASTER_TABLE WHERE BILL_RECORD_ID = 'S2'"),
              "-20");
    lines.First();
    testhelpers::whenModalShown([](QDialog *d) {
        auto *choice = dynamic_cast<TSelectItemBase *>(d);
        ASSERT_TRUE(choice);
        choice->RadioGroup->SetItemIndex(0); // 删除单个
        choice->Button_ok->click();
    });
    form->button_delete->click();
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_SELL_DETAIL_TABLE WHERE BILL_RECORD_ID = 'S2'"), "1");
    EXPECT_EQ(one("SELECT BILL_SELL_INTEGRAL FROM QX_SELL_MASTER_TABLE WHERE BILL_RECORD_ID = 'S2'"),
              "-5");
}

TEST_F(SaleWindowTest, ApprovalMovesThePointsWithTheLinesOrNothing)
{
    db.exec("UPDATE QX_SELL_MASTER_TABLE SET BILL_SELL_INTEGRAL = 5 WHERE BILL_RECORD_ID = 'S1'");
    db.exec("INSERT INTO QX_SELL_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
            "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, DETAIL_SELL_NUMBER, "
            "DETAIL_STAX_SHOULD_MONEY) VALUES ('S1', 1, 'A', '品A', '', '公斤', 4, 40)");
    auto approve = [&](const char *client, double points) {
        return ApproveBill(TBillFamily::Sale, "S1", true, 2, u8("四舍五入"),
                           [=] { return MoveClientPoints(client, points); });
    };
    // The client row is gone: the message, and nothing written.
    EXPECT_FALSE(approve("GONE", 5));
    EXPECT_EQ(boxes.texts(), QStringList{u8("修改客户资料单里的客户积分发生错误")});
    EXPECT_EQ(stock("A"), 50);
    EXPECT_EQ(one("SELECT STATUS FROM QX_SELL_MASTER_TABLE WHERE BILL_RECORD_ID = 'S1'"), u8("未审核"));
    // A line that cannot be posted undoes the points moved before it.
    db.exec("CREATE TRIGGER refuse_stock BEFORE UPDATE ON BOM_ENDPRODUCT_TABLE BEGIN SELECT "
            "RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(approve("C1", 5));
    EXPECT_EQ(one("SELECT CLIENT_INTEGRAL FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = 'C1'"), "100");
    db.exec("DROP TRIGGER refuse_stock");
    // Through the window: the points reach the client with the stock and the status.
    header.CloseData();
    header.OpenData();
    auto form = open("S1");
    testhelpers::whenModalShown([](QDialog *d) {
        auto *combo = d->findChild<QComboBox *>();
        ASSERT_TRUE(combo);
        combo->setCurrentText(u8("已审核"));
        testhelpers::findButton(d, u8("确定"))->click();
    });
    form->button_Ok->click();
    EXPECT_EQ(stock("A"), 46);
    EXPECT_EQ(one("SELECT CLIENT_INTEGRAL FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = 'C1'"), "105");
    EXPECT_EQ(header.FieldByName("STATUS")->AsString(), u8("已审核"));
    testhelpers::grabToPng(form.get(), QStringLiteral("sale_bill_S1"));
}

TEST_F(SaleWindowTest, APickPricesTheProductForTheClientsKind)
{
    db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_SELL_PRICE = 100, ENDPRODUCT_TYPE_ID = '001001'");
    db.exec("INSERT INTO QX_CLIENT_KIND_TABLE (CLIENT_KIND_ID, CLIENT_KICKBACK_RATE) VALUES ('K9', 90)");
    db.exec("UPDATE QX_CLIENT_TABLE SET CLIENT_KIND_ID = 'K9' WHERE CLIENT_RECORD_ID = 'C1'");
    db.exec("INSERT INTO QX_ENDPRODUCT_TYPE_TAX_RATE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TAX_RATE) "
            "VALUES ('001', 13)");
    struct Case { bool special; bool taxByType; const char *real, *rate, *taxRate; };
    const Case cases[] = {{false, false, "90.00", "90.00", ""},
                          {true, true, "80.00", "80.00", "13"}};
    TSelectEndproductEditForm picker;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.special);
        TaxRateByProductType = c.taxByType;
        if (c.special)
            db.exec("INSERT INTO QX_CLIENT_ENDPRODUCT_PRICE_TABLE (CLIENT_KIND_ID, "
                    "ENDPRODUCT_RECORD_ID, CLIENT_ENDPRODUCT_PRICE) VALUES ('K9', 'PA', 80)");
        header.CloseData();
        header.OpenData();
        auto form = open("S1");
        form->ProductPicker = &picker;
        form->button_add->click();
        testhelpers::whenModalShown([&picker](QDialog *) { picker.button_Ok->click(); });
        EXPECT_TRUE(form->PickProduct("ENDPRODUCT_ID", true));
        EXPECT_EQ(lines.FieldByName("DETAIL_SELL_PRICE")->AsFloat(), 100);
        EXPECT_EQ(form->Box(B::RealPrice)->text(), c.real);
        EXPECT_EQ(form->Box(B::KickbackRate)->text(), c.rate);
        EXPECT_EQ(lines.FieldByName("DETAIL_SELL_TAX_RATE")->AsString(), c.taxRate);
        type(*form, B::Quantity, "2");
        EXPECT_EQ(form->Box(B::Money)->text(), "200.00");
        EXPECT_EQ(form->Box(B::Should)->text(), c.special ? "160.00" : "180.00");
        form->button_cancel->click();
    }
    TaxRateByProductType = false;
}

} // namespace
