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
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "platform/text/Utf8.h"
#include "platform/data/UpdateSQL.h"
#include "registers/clients/SelectClientFormUnit.h"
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

// Runs `action` on the first modal dialog of type T, answering the ones before it (the
// client picker's own find and its sort question) with their first choice.
template <class T>
void whenDialogOf(std::function<void(T *)> action)
{
    // One handler serves a whole chain of dialogs: it looks at the class of the dialog that came
    // up, runs the action on a T, and otherwise answers the dialog and waits for the next one.
    testhelpers::whenModalShown([action](QDialog *d) {
        if (auto *wanted = dynamic_cast<T *>(d)) {
            action(wanted);
            return;
        }
        // Armed again before the click, because the click closes this dialog and the next one may
        // come up before clickButton returns. The other way round, that dialog could stand
        // unanswered and the test would hang in its modal loop.
        whenDialogOf<T>(action);
        if (!testhelpers::clickButton(d, u8("全部数据")))
            testhelpers::clickButton(d, u8("确定"));
    });
}

// The fixture owns the two datasets and the update objects, and a form gets plain pointers to
// them. The form is a local of its test, so it is destroyed before the members it points to.
class SaleWindowTest : public StockTest
{
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        InstallComponentDialogs();
        ClientNameCaption = u8("客户名称");
        // One point is earned per 10 of money, with decimals of a point switched off: 157.4 makes
        // 15.74, which the tests expect as 15, cut and not rounded up to 16.
        PointsEnabled = true;
        MoneyPerPoint = 10;
        MinPointsAmount = 0;
        PointDecimals = u8("否");
        addProduct("A", 10, 50);
        db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_STANDARD = ''");
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, "
                "CLIENT_INTEGRAL) VALUES ('C1', 'K01', '乙店', 100), ('G001', 'K00', '散客', 0)");
        // S1 is a sale and S2 a return of the same client, S3 a sale to G001. They start
        // unapproved, so lines can still be entered and the approval is still to come.
        db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_TYPE, BILL_ID, "
                "CLIENT_RECORD_ID, STATUS) VALUES ('S1', '销售出库', 'S1', 'C1', '未审核'), "
                "('S2', '销售退货', 'S2', 'C1', '未审核'), ('S3', '销售出库', 'S3', 'G001', '未审核')");
        SetUpSaleBillQueries(setup, header, lines, false);
        // With cached updates a change stays in the dataset until it is applied, so the database
        // queries in the tests see what a save wrote and not what was merely entered.
        header.SetCachedUpdates(true);
        lines.SetCachedUpdates(true);
        header.SQL().SetText(header.SQL().Text() + " ORDER BY A.BILL_RECORD_ID");
        header.OpenData();
    }
    void TearDown() override
    {
        // Switched off again because the settings outlive the fixture; a test that runs after this
        // one would otherwise count points too.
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
    // Types as a user would: enter the box, replace its text, leave it. The focus events are sent
    // by hand, so the box gets them even if the offscreen window is not the active one.
    static void type(TSelectSellEndproductDetailForm &form, B box, const char *text)
    {
        QWidget *w = form.Box(box);
        QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
        QApplication::sendEvent(w, &in);
        // Selected after the focus-in, so the keys replace whatever the box holds by then. Without
        // it a second entry would be added to the first, as "60" to the "1" that newLine typed.
        form.Box(box)->selectAll();
        QTest::keyClicks(w, QString::fromUtf8(text));
        QApplication::sendEvent(w, &out);
    }
    // Enters a line without the picker: the product columns are set straight on the dataset, while
    // the amounts go through the boxes so that the window calculates them. With a quantity of 1
    // the money equals the price. The line is left unsaved in insert state.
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
    // The result is compared as text, so the number of decimals counts too, and a NULL comes back
    // as empty text, which differs from an expected "0".
    QString one(const QString &sql) { return db.value(sql).toString(); }

    TBillQuerySetup setup;
    TQXQuery header, lines;
};

TEST_F(SaleWindowTest, SaveRoundsByTheMoneyDecimalsAndThePointsFollowTheTotals)
{
    {
        auto form = open("S1", 3);
        // 10% of 1.456 is 0.1456, kept as 0.146 with three decimals, and 1.456 + 0.146 = 1.602.
        // With two decimals the line would be 1.46, 0.15 and 1.61.
        newLine(*form, "1.456", "10");
        form->button_save->click();
        ASSERT_EQ(lines.State(), dsBrowse) << boxes.texts().join('|').toStdString();
        EXPECT_EQ(one("SELECT DETAIL_SELL_SHOULD_MONEY || '/' || DETAIL_SELL_TAX_MONEY || '/' || "
                      "DETAIL_STAX_SHOULD_MONEY FROM QX_SELL_DETAIL_TABLE WHERE BILL_RECORD_ID = 'S1'"),
                  "1.456/0.146/1.602");
        EXPECT_EQ(one("SELECT BILL_SETAX_SHOULD_MONEY FROM QX_SELL_MASTER_TABLE WHERE BILL_RECORD_ID = 'S1'"),
                  "1.602");
    }
    // S2 is a return, so its points are negative: 157.4 / 10, cut to 15. S3 gets the same money
    // but belongs to G001 and earns 0.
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
    // The delete takes the current line, so the cursor is put on the 157.4 line first. The 50 left
    // over makes 5 points, stored as -5.
    lines.First();
    // Set up before the click, because button_delete opens the choice modally and click() returns
    // after it has closed.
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
    // The 5 is set by hand and differs from the 4 that 40 of money would earn, so the approval is
    // seen to move the stored points and not to count them anew.
    db.exec("UPDATE QX_SELL_MASTER_TABLE SET BILL_SELL_INTEGRAL = 5 WHERE BILL_RECORD_ID = 'S1'");
    db.exec("INSERT INTO QX_SELL_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
            "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, DETAIL_SELL_NUMBER, "
            "DETAIL_STAX_SHOULD_MONEY) VALUES ('S1', 1, 'A', '品A', '', '公斤', 4, 40)");
    // The callback hands its result to ApproveBill, which runs it before the lines are posted; a
    // false result ends the approval. It captures by value, so it keeps its own client and points.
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
    // The callback had already added its 5 when the stock update failed; the 100 shows that they
    // were taken back with it.
    EXPECT_EQ(one("SELECT CLIENT_INTEGRAL FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = 'C1'"), "100");
    db.exec("DROP TRIGGER refuse_stock");
    // Through the window: the points reach the client with the stock and the status.
    header.CloseData();
    // Read again because SetUp opened the header before the 5 points were written by SQL; the
    // window would otherwise work from the old row.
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
    // The rate is stored for type 001 while the product has type 001001, so the lookup has to go
    // by the top-level part.
    db.exec("INSERT INTO QX_ENDPRODUCT_TYPE_TAX_RATE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TAX_RATE) "
            "VALUES ('001', 13)");
    struct Case { bool special; bool taxByType; double kindRate; const char *real, *rate, *taxRate, *should; };
    // Fault mended: a kind paying the whole list price shows RoundPrice's "100.00" as the
    // real price, not the number's "100".
    const Case cases[] = {{false, false, 100, "100.00", "", "", "200.00"},
                          {false, false, 90, "90.00", "90.00", "", "180.00"},
                          {true, true, 90, "80.00", "80.00", "13", "160.00"}};
    TSelectEndproductEditForm picker;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.real);
        TaxRateByProductType = c.taxByType;
        db.execValues("UPDATE QX_CLIENT_KIND_TABLE SET CLIENT_KICKBACK_RATE = ?", {c.kindRate});
        // The special price is added in the last round, on top of the kind's 90%, and wins: 80 of
        // a list price of 100 also gives the 80.00 in the rate box. The row is not removed, so
        // this case has to stay last.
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
        // The money is quantity times list price, 2 x 100, and does not move with the discount;
        // the amount due uses the real price, 2 x 90 = 180 or 2 x 80 = 160.
        EXPECT_EQ(form->Box(B::Money)->text(), "200.00");
        EXPECT_EQ(form->Box(B::Should)->text(), c.should);
        form->button_cancel->click();
    }
    TaxRateByProductType = false;
}

TEST_F(SaleWindowTest, TheClientPickFillsTheHeadersClientColumns)
{
    db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, PRIOR_ID, "
            "ORDER_ID) VALUES ('001', '华东', 'G001', 1)");
    db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_PHONE, "
            "CLIENT_ADD, CLIENT_REGION_ID, STATUS) VALUES ('C2', 'K02', '丙店', '555', '南京路', "
            "'001', '未审核')");
    TSelectClientRegionForm regions;
    auto form = open("S1");
    form->RegionPicker = &regions; // as the bill lists hand it over
    form->button_edit->click();
    ASSERT_EQ(header.State(), dsEdit);
    whenDialogOf<TSelectClientForm>([&regions](TSelectClientForm *picker) {
        // The picker's own client edits pick their region with it.
        EXPECT_EQ(picker->RegionPicker, &regions);
        EXPECT_TRUE(picker->Query->Locate("CLIENT_RECORD_ID", "C2"));
        picker->button_Ok->click();
    });
    form->PartnerButtonClick();
    // The region name is not among the columns filled in C2's own row; it has to come from the
    // region table through CLIENT_REGION_ID.
    const std::pair<const char *, QString> taken[] = {
        {"CLIENT_RECORD_ID", "C2"}, {"CLIENT_ID", "K02"}, {"CLIENT_NAME", u8("丙店")},
        {"CLIENT_PHONE", "555"}, {"CLIENT_ADD", u8("南京路")}, {"CLIENT_REGION_ID", "001"},
        {"CLIENT_REGION_NAME", u8("华东")}};
    for (const auto &[field, value] : taken)
        EXPECT_EQ(header.FieldByName(field)->AsString(), value) << field;
    // The new client is the bill's once a line is saved.
    newLine(*form, "10", "");
    form->button_save->click();
    EXPECT_EQ(one("SELECT CLIENT_RECORD_ID FROM QX_SELL_MASTER_TABLE WHERE BILL_RECORD_ID = 'S1'"), "C2");
}

// Opened from one client's bills, the window shows that client's points as the approval or
// its withdrawal left them in the client table.
TEST_F(SaleWindowTest, ApprovalShowsTheFixedClientsNewPoints)
{
    db.exec("UPDATE QX_SELL_MASTER_TABLE SET BILL_SELL_INTEGRAL = 5 WHERE BILL_RECORD_ID = 'S1'");
    db.exec("INSERT INTO QX_SELL_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
            "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, DETAIL_SELL_NUMBER, "
            "DETAIL_STAX_SHOULD_MONEY) VALUES ('S1', 1, 'A', '品A', '', '公斤', 4, 40)");
    header.CloseData();
    header.OpenData();
    TQXQuery client;
    client.SQL().SetText("SELECT * FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = 'C1'");
    client.SetCachedUpdates(true);
    client.OpenData();
    TUpdateSQL clientRow;
    // The OLD_ prefix binds the value the row had before the edit, so the update finds the row by
    // its original key.
    clientRow.ModifySQL().SetLines({"UPDATE QX_CLIENT_TABLE SET CLIENT_INTEGRAL = :CLIENT_INTEGRAL "
                                    "WHERE CLIENT_RECORD_ID = :OLD_CLIENT_RECORD_ID"});
    auto form = open("S1");
    form->QyFixedClient = &client;
    form->UpFixedClient = &clientRow;
    struct Case { const char *status; double points; };
    // One window goes through both rounds, and the second needs the first: the approval gives 100
    // + 5 = 105, the withdrawal 105 - 5 = 100.
    for (const Case c : {Case{"已审核", 105}, Case{"未审核", 100}}) {
        SCOPED_TRACE(c.status);
        testhelpers::whenModalShown([&c](QDialog *d) {
            auto *combo = d->findChild<QComboBox *>();
            ASSERT_TRUE(combo);
            combo->setCurrentText(u8(c.status));
            testhelpers::findButton(d, u8("确定"))->click();
        });
        form->button_Ok->click();
        EXPECT_EQ(header.FieldByName("STATUS")->AsString(), u8(c.status));
        // The client dataset must have finished its edit. It and the table are then held against
        // the same number, so points counted twice, 110, would show.
        EXPECT_EQ(client.State(), dsBrowse);
        EXPECT_EQ(client.FieldByName("CLIENT_INTEGRAL")->AsFloat(), c.points);
        EXPECT_EQ(one("SELECT CLIENT_INTEGRAL FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = 'C1'").toDouble(),
                  c.points);
    }
}

// The tax rate of a picked product: with the switch on, the rate of its top-level type, or
// none when that type has no rate; with the switch off, the default rate of sale bills.
TEST_F(SaleWindowTest, APicksTaxRateFollowsTheProductsTopLevelType)
{
    db.exec("INSERT INTO QX_ENDPRODUCT_TYPE_TAX_RATE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TAX_RATE) "
            "VALUES ('001', 13)");
    struct Case { bool byType; const char *type, *rate, *tax; };
    // 001002 falls under 001 with its 13. 002001 falls under 002, which has no row, and the
    // default 17 must not step in. With the switch off the 17 applies although 001 has a rate.
    const Case cases[] = {{true, "001002", "13", "13.00"},
                          {true, "002001", "", "0.00"},
                          {false, "001002", "17", "17.00"}};
    TSelectEndproductEditForm picker;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.byType ? " by type" : " default"));
        TaxRateByProductType = c.byType;
        db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_SELL_PRICE = 100, ENDPRODUCT_TYPE_ID = :T",
                {{"T", c.type}});
        auto form = open("S3");
        form->DefaultTaxRate = "17";
        form->ProductPicker = &picker;
        form->button_add->click();
        ASSERT_EQ(lines.State(), dsInsert);
        testhelpers::whenModalShown([&picker](QDialog *) { picker.button_Ok->click(); });
        EXPECT_TRUE(form->PickProduct("ENDPRODUCT_ID", true));
        EXPECT_EQ(lines.FieldByName("DETAIL_SELL_TAX_RATE")->AsString(), c.rate);
        type(*form, B::Quantity, "1");
        EXPECT_EQ(form->Box(B::Tax)->text(), c.tax); // of the price 100
        form->button_cancel->click();
    }
    TaxRateByProductType = false;
}

// The stock question belongs to the bill taking goods out: a sale above the stock asks, a
// sale return of the same quantity never does.
TEST_F(SaleWindowTest, ASaleAboveTheStockAsksAndASaleReturnNeverDoes)
{
    // The quantity typed is 60 for both bills; the return is stored as -60, since the save puts on
    // the sign of the bill type.
    struct Case { const char *bill; bool asks; double stored; };
    for (const Case c : {Case{"S1", true, 60}, Case{"S2", false, -60}}) {
        SCOPED_TRACE(c.bill);
        auto form = open(c.bill);
        form->AskStockShortage = true;
        newLine(*form, "600", "");
        type(*form, B::Quantity, "60"); // against a stock of 50
        // Removes messages raised while the line was entered, so the count below is of the save
        // alone.
        boxes.clear();
        boxes.answer(ui::MessageAnswer::Yes);
        form->button_save->click();
        EXPECT_EQ(lines.State(), dsBrowse);
        if (c.asks) {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_TRUE(boxes.texts()[0].startsWith(u8("该产品库存数量:50\r\n本次出库数量:60\r\n")));
        } else {
            EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('|').toStdString();
        }
        EXPECT_EQ(db.value("SELECT DETAIL_SELL_NUMBER FROM QX_SELL_DETAIL_TABLE WHERE BILL_RECORD_ID = :B",
                           {{"B", c.bill}}).toDouble(),
                  c.stored);
    }
}

} // namespace
