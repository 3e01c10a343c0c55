// The ledger's drill-downs: the period condition handed to a line list (values bound, only the
// approved lines of the period), the layouts written once, the buttons without a list, and the
// product card's right.
#include "LedgerWindows.h"

#include "analysis/ledger/LedgerDrillDownUnit.h"
#include "bills/movements/ShowIntoOutEndproductFormUnit.h"
#include "Fun/QXThreadUnit.h"
#include "bills/movements/ShowNewIntoOutEndproductFormUnit.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

class DrillDownTest : public LedgerWindowTest
{
protected:
    ~DrillDownTest() override { RegisterLedgerLineList(TLedgerLineList::Purchase, {}); }
};

TEST_F(DrillDownTest, ThePurchaseListGetsThePeriodOfTheRowsProduct)
{
    const QString name = u8s("品O'K");
    addProduct("A", 2, 5);
    db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_NAME = :N", {{"N", name}});
    for (auto [record, date, status] : {std::tuple{"P1", "2008-09-01", "已审核"}, std::tuple{"P2", "2008-09-30", "已审核"},
                                        std::tuple{"P3", "2008-09-15", "未审核"}, std::tuple{"P4", "2008-10-01", "已审核"}}) {
        addBill(Purchase, record, date, "A", 1, 1, u8s(status));
        db.exec("UPDATE QX_STOCK_DETAIL_TABLE SET ENDPRODUCT_NAME = :N", {{"N", name}});
    }
    db.exec("UPDATE QX_STOCK_MASTER_TABLE SET STATUS = '已审核' WHERE BILL_RECORD_ID = 'P3'");
    ASSERT_TRUE(run("2008", "09"));
    db.exec("UPDATE QX_STOCK_MASTER_TABLE SET STATUS = '未审核' WHERE BILL_RECORD_ID = 'P3'");

    QList<TLedgerLineListRequest> requests;
    RegisterLedgerLineList(TLedgerLineList::Purchase,
                           [&](const TLedgerLineListRequest &r) { requests << r; });
    auto form = openOnMonth();
    EXPECT_TRUE(form->SpeedButton3->isEnabled());
    EXPECT_FALSE(form->SpeedButton1->isEnabled()); // no sale list in the program yet
    form->SpeedButton3->click();
    form->SpeedButton3->click();
    ASSERT_EQ(requests.size(), 2);
    const TLedgerLineListRequest &r = requests[0];
    EXPECT_EQ(r.DateCaption, u8s("日期范围:2008年09月01日--2008年09月30日"));
    EXPECT_TRUE(r.PrintRight);
    EXPECT_FALSE(r.Condition.sql().contains(name)); // the values are bound, not in the text
    QStringList found;
    auto st = db.prepare("SELECT B.BILL_RECORD_ID FROM QX_STOCK_DETAIL_TABLE A, QX_STOCK_MASTER_TABLE B "
                         "WHERE A.BILL_RECORD_ID = B.BILL_RECORD_ID AND " + r.Condition.sql() +
                         " ORDER BY B.BILL_RECORD_ID");
    st.bindValues(r.Condition.values());
    while (st.step())
        found << st.text(0);
    EXPECT_EQ(found, QStringList({"P1", "P2"}));
    // The layouts the list reads were written once.
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_STOCK_MASTER_FIELD_TABLE"), "5");
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_STOCK_DETAIL_FIELD_TABLE"), "14");
    EXPECT_EQ(one("SELECT FIELD_DISPLAY_NAME FROM SYS_STOCK_DETAIL_FIELD_TABLE WHERE FIELD_ORDER = 13"), u8s("应付金额"));
    EXPECT_NE(one("SELECT COUNT(*) FROM SYS_PROVIDER_FIELD_TABLE"), "0");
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
    QList<TLedgerLineListRequest> requests;
    RegisterLedgerLineList(TLedgerLineList::Purchase, [&](const TLedgerLineListRequest &r) { requests << r; });
    auto form = openWithoutMonth();
    form->SpeedButton3->click();
    form->SpeedButton5->click();
    EXPECT_TRUE(requests.isEmpty());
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
    EXPECT_TRUE(buttonHeld);
    EXPECT_TRUE(form->SpeedButton4->isEnabled());
    // The layouts the list reads were written first.
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_INTO_OUT_MASTER_FIELD_TABLE"), "4");
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_INTO_OUT_DETAIL_FIELD_TABLE"), "9");
}

} // namespace
