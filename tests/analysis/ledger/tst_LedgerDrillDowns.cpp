// The ledger's drill-downs through its buttons: the program's line lists showing the approved
// lines of the row's period (values bound), the layouts written once, the buttons without a
// list, and the product card's right.
#include "LedgerWindows.h"

#include "analysis/ledger/LedgerDrillDownUnit.h"
#include "bills/movements/ShowIntoOutEndproductFormUnit.h"
#include "Fun/QXThreadUnit.h"
#include "bills/movements/ShowNewIntoOutEndproductFormUnit.h"
#include "bills/lists/ShowProviderStockEndproductFormUnit.h"

#include <QPointer>
#include <QTest>
#include <QPushButton>
#include <QTimer>

namespace {

using DrillDownTest = LedgerWindowTest;

// The program's purchase and sale lists: the approved lines of the row's product in the ledger
// month, the product name bound (a quote in it would break a pasted statement), under the
// period's caption and with the ledger's print right.
TEST_F(DrillDownTest, BothLineListsShowTheApprovedLinesOfTheRowsPeriod)
{
    struct Case
    {
        Family family;
        const char *master, *detail, *partnerSql, *partnerLayout, *receipt, *line13;
        bool sale;
    };
    const Case cases[] = {
        {Purchase, "QX_STOCK_MASTER_TABLE", "QX_STOCK_DETAIL_TABLE",
         "INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME) VALUES ('V', 'V01', '甲厂')",
         "SYS_PROVIDER_FIELD_TABLE", "采购入库", "应付金额", false},
        {Sale, "QX_SELL_MASTER_TABLE", "QX_SELL_DETAIL_TABLE",
         "INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME) VALUES ('V', 'K01', '乙店')",
         "SYS_CLIENT_FIELD_TABLE", "销售出库", "应收金额", true},
    };
    const QString name = u8s("品O'K");
    addProduct("A", 2, 5);
    db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_NAME = :N", {{"N", name}});
    for (const Case &c : cases) {
        db.exec(c.partnerSql);
        for (auto [record, date, status] : {std::tuple{"1", "2008-09-01", "已审核"}, std::tuple{"2", "2008-09-30", "已审核"},
                                            std::tuple{"3", "2008-09-15", "未审核"}, std::tuple{"4", "2008-10-01", "已审核"}})
            addBill(c.family, QString(c.sale ? "S" : "P") + record, date, "A", 1, 1, u8s(status));
        db.exec(QString("UPDATE %1 SET ENDPRODUCT_NAME = :N").arg(c.detail), {{"N", name}});
        db.exec(QString("UPDATE %1 SET %2 = 'V', BILL_TYPE = '%3'")
                    .arg(c.master, c.sale ? "CLIENT_RECORD_ID" : "PROVIDER_RECORD_ID", u8s(c.receipt)));
    }
    // The unapproved bill counts while the ledger runs, and is no longer approved when listed.
    for (const Case &c : cases)
        db.exec(QString("UPDATE %1 SET STATUS = '%2' WHERE BILL_RECORD_ID LIKE '_3'").arg(c.master, u8s("已审核")));
    ASSERT_TRUE(run("2008", "09"));
    for (const Case &c : cases)
        db.exec(QString("UPDATE %1 SET STATUS = '%2' WHERE BILL_RECORD_ID LIKE '_3'").arg(c.master, u8s("未审核")));
    auto form = openOnMonth();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.master);
        QPushButton *button = c.sale ? form->SpeedButton1 : form->SpeedButton3;
        EXPECT_TRUE(button->isEnabled());
        QStringList bills;
        QString title, object;
        bool printable = false, held = false;
        whenModalShown([&](QDialog *sort) {
            testhelpers::whenModalShownAs<TShowProviderStockEndproductForm>(
                [&](TShowProviderStockEndproductForm *list) {
                    for (list->Query->First(); !list->Query->Eof(); list->Query->Next())
                        bills << list->Query->FieldByName("BILL_ID")->AsString();
                    title = list->QX3DLabel1->Caption();
                    object = list->objectName();
                    printable = list->Button_Print->isEnabled();
                    held = !button->isEnabled();
                    list->button_close->click();
                },
                10000, [](TShowProviderStockEndproductForm *list) { return list->Query->Active(); });
            testhelpers::clickButton(sort, u8s("确定")); // by bill number
        });
        button->click();
        EXPECT_EQ(bills, c.sale ? QStringList({"S1", "S2"}) : QStringList({"P1", "P2"}));
        EXPECT_EQ(object, c.sale ? "ShowClientSellEndproductForm" : "ShowProviderStockEndproductForm");
        EXPECT_EQ(title, u8s("日期范围:2008年09月01日--2008年09月30日"));
        EXPECT_TRUE(printable);
        EXPECT_TRUE(held);
        EXPECT_TRUE(button->isEnabled());
        // The layouts the list reads were written once.
        const QString stem = c.sale ? "SELL" : "STOCK";
        EXPECT_EQ(one(QString("SELECT COUNT(*) FROM SYS_%1_MASTER_FIELD_TABLE").arg(stem)), "5");
        EXPECT_EQ(one(QString("SELECT COUNT(*) FROM SYS_%1_DETAIL_FIELD_TABLE").arg(stem)), "14");
        EXPECT_EQ(one(QString("SELECT FIELD_DISPLAY_NAME FROM SYS_%1_DETAIL_FIELD_TABLE WHERE FIELD_ORDER = 13").arg(stem)),
                  u8s(c.line13));
        EXPECT_NE(one(QString("SELECT COUNT(*) FROM %1").arg(c.partnerLayout)), "0");
    }
}

// The ledger's lists seed the bill lists' rows: the sale line's amount with tax is the
// amount receivable, as in the sale bill lists; the client layout gets the sale lists' rows
// (the kind 50 wide).
TEST_F(DrillDownTest, TheSaleListLayoutsAreTheBillListsRows)
{
    SeedLedgerListLayouts(TLedgerLineList::Sale);
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_SELL_MASTER_FIELD_TABLE"), "5");
    EXPECT_EQ(one("SELECT FIELD_DISPLAY_NAME FROM SYS_SELL_DETAIL_FIELD_TABLE WHERE FIELD_ORDER = 13"), u8s("应收金额"));
    EXPECT_EQ(one("SELECT FIELD_WIDTH FROM SYS_CLIENT_FIELD_TABLE WHERE FIELD_NAME = 'CLIENT_KIND_NAME'"), "50");
    // A layout holding rows is left alone.
    db.exec("DELETE FROM SYS_SELL_DETAIL_FIELD_TABLE WHERE FIELD_ORDER <> 1");
    SeedLedgerListLayouts(TLedgerLineList::Sale);
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_SELL_DETAIL_FIELD_TABLE"), "1");
}

TEST_F(DrillDownTest, ASpecificationIsComparedOnlyWhenTheLedgerTellsProductsApartByIt)
{
    const TLedgerRowProduct row{"A", "N", "S1"};
    const TSqlCondition with = LedgerPeriodCondition(row, true, "2008-09-01", "2008-09-30");
    const TSqlCondition without = LedgerPeriodCondition(row, false, "2008-09-01", "2008-09-30");
    EXPECT_TRUE(with.sql().contains("A.ENDPRODUCT_STANDARD = ?"));
    EXPECT_FALSE(without.sql().contains("ENDPRODUCT_STANDARD"));
    EXPECT_EQ(with.values(), QVariantList({"A", "N", "S1", u8s("已审核"), "2008-09-01", "2008-09-30"}));
}

TEST_F(DrillDownTest, TheProductCardNeedsTheBrowseRightOfTheProductRegister)
{
    addProduct("A", 2, 5);
    ASSERT_TRUE(run("2008", "09"));
    grant(4, 1, {u8s("否"), u8s("否"), u8s("否"), u8s("否"), u8s("否"), u8s("否"), u8s("否")});
    auto form = openOnMonth();
    boxes.clear();
    form->SpeedButton5->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("您没有在程序\"库存产品资料录入编辑\"中的权限")});
}

TEST_F(DrillDownTest, AnEmptyGridOpensNothing)
{
    auto form = openWithoutMonth();
    bool opened = false;
    testhelpers::whenModalShown([&](QDialog *d) { opened = true; d->reject(); }, 300);
    form->SpeedButton3->click();
    form->SpeedButton5->click();
    QTest::qWait(400);
    EXPECT_FALSE(opened);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_STOCK_MASTER_FIELD_TABLE"), "0");
}

TEST_F(DrillDownTest, AllMovementsOpenTheMovementListOfTheRowsPeriod)
{
    addProduct("A", 2, 20);
    addBill(Purchase, "P1", "2008-09-03", "A", 4, 8);
    addBill(Sale, "S1", "2008-09-05", "A", 1, 3);
    addBill(Purchase, "P2", "2008-10-02", "A", 9, 18); // after the period
    db.exec("UPDATE QX_STOCK_MASTER_TABLE SET BILL_TYPE = '采购入库'");
    db.exec("UPDATE QX_SELL_MASTER_TABLE SET BILL_TYPE = '销售出库'");
    ASSERT_TRUE(run("2008", "09"));
    auto form = openOnMonth();
    ASSERT_TRUE(form->SpeedButton6->isEnabled());
    bool seen = false;
    // The list reads its rows under the progress window before its modal loop runs (and events
    // are handled while that window is being set up): watch for the list itself with no
    // progress window of its own, look at it once, and close it until the button is enabled
    // again.
    auto *watch = new QTimer(form.get());
    QObject::connect(watch, &QTimer::timeout, [&, watch] {
        if (seen && form->SpeedButton6->isEnabled()) {
            watch->stop();
            return;
        }
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *list = qobject_cast<TShowIntoOutEndproductForm *>(w);
            if (!list || !list->isVisible() || !list->Query->Active() || list->Progress->Window() ||
                QApplication::activeModalWidget() != list)
                continue;
            if (!seen) {
                seen = true;
                EXPECT_EQ(list->TitleText, u8s("日期范围:2008年09月01日--2008年09月30日"));
                EXPECT_EQ(list->Query->RecordCount(), 2); // the purchase and the sale of September
                EXPECT_FALSE(form->SpeedButton6->isEnabled());
            }
            list->reject();
        }
    });
    watch->start(50);
    form->SpeedButton6->click();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(form->SpeedButton6->isEnabled());
}

TEST_F(DrillDownTest, OtherInOutOpensTheInOutLinesOfTheRowsPeriod)
{
    addProduct("A", 2, 20);
    addBill(InOut, "I1", "2008-09-03", "A", 4, 8);
    addBill(InOut, "O1", "2008-09-30", "A", 0, 0, u8s("已审核"), u8s("个"), {}, 1, 2);
    addBill(InOut, "L1", "2008-10-02", "A", 9, 18); // after the period
    db.exec("UPDATE QX_ENDPRODUCT_MASTER_TABLE SET BILL_TYPE = '入库单据'");
    db.exec("UPDATE QX_ENDPRODUCT_MASTER_TABLE SET BILL_TYPE = '出库单据' WHERE BILL_RECORD_ID = 'O1'");
    ASSERT_TRUE(run("2008", "09"));
    addBill(InOut, "U1", "2008-09-15", "A", 7, 7, u8s("未审核")); // never listed
    auto form = openOnMonth();
    ASSERT_TRUE(form->SpeedButton4->isEnabled());
    QStringList bills;
    QString title, totals;
    bool buttonHeld = false;
    whenModalShown([&](QDialog *d) {
        auto *list = qobject_cast<TShowNewIntoOutEndproductForm *>(d);
        ASSERT_NE(list, nullptr);
        for (list->Query->First(); !list->Query->Eof(); list->Query->Next())
            bills << list->Query->FieldByName("BILL_ID")->AsString();
        title = list->TitleLabel->Caption();
        totals = list->Panel4->text();
        buttonHeld = !form->SpeedButton4->isEnabled();
        EXPECT_TRUE(list->Button_Print->isEnabled()); // the ledger's print right
        list->button_close->click();
    });
    form->SpeedButton4->click();
    EXPECT_EQ(bills, QStringList({"I1", "O1"}));
    EXPECT_EQ(title, u8s("日期范围:2008年09月01日--2008年09月30日"));
    EXPECT_EQ(totals, u8s("入出库合计: 3"));
    EXPECT_FALSE(buttonHeld); // only the purchase, sale, movement and card buttons are held
    EXPECT_TRUE(form->SpeedButton4->isEnabled());
    // The layouts the list reads were written first.
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_INTO_OUT_MASTER_FIELD_TABLE"), "4");
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_INTO_OUT_DETAIL_FIELD_TABLE"), "9");
}

} // namespace
