// What a sale bill of the management list owes to its client: the points of a bill whose
// client changes before its approval (the rules typed into the points settings window from
// the main window's menu), and the price of a client's kind as the client edit window sets it.
#include "bills/lists/BillListEntrySupport.h"

#include "component/controls/QXEditUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "registers/partners/SelectPartnerFormUnit.h"
#include "registers/points/SetClientDataFormUnit.h"

#include <QCheckBox>
#include "registers/products/SelectEndproductEditFormUnit.h"
#include "registers/partners/EditPartnerFormUnit.h"
#include "component/dialogs/SelectFormUnit.h"

namespace {

using namespace billentrytests;
using K = TFieldControlKind;

// Both tests drive real windows over the fixture's database and then read the tables back, so a
// check covers what was saved as well as what a window shows.
class SaleClientRulesTest : public BillListEntryFixture
{
protected:
    SaleClientRulesTest()
    {
        // Adds only the walk-in client, with record id G001 and code K00. Client C1, coded K01,
        // has to exist already.
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_REGION_ID, "
                "CLIENT_INTEGRAL) VALUES ('G001', 'K00', '散客', 'G001', 0)");
    }
    // Points are switched off again here so that the setting made through setRules does not carry
    // over into tests that expect none.
    ~SaleClientRulesTest() override { PointsEnabled = false; }

    QString one(const QString &sql) { return db.value(sql).toString(); }
    // The main window is built on first use and kept, so setKind can call this twice within one
    // test and work in the same window.
    void showMain()
    {
        if (!main) {
            main = std::make_unique<TMainForm>();
            testhelpers::showSized(main.get(), 1024, 768);
        }
    }
    // The rules typed into the settings window the menu opens: a point per 100, from 100 on,
    // whole points, switched on.
    void setRules()
    {
        showMain();
        QAction *item = main->MenuItem(u8s("客户销售积分设置管理"));
        // A failed ASSERT leaves only this method, not the test that called it.
        ASSERT_TRUE(item && item->isEnabled());
        item->trigger();
        testhelpers::processEvents();
        auto *rules = main->findChild<TSetClientDataForm *>();
        ASSERT_TRUE(rules) << boxes.texts().join('|').toStdString();
        testhelpers::commitText(rules->MoneyEdit, "100");
        testhelpers::commitText(rules->MinEdit, "100");
        rules->DecimalCombo->setCurrentText(u8s("否"));
        rules->CheckBox1->setChecked(true);
        rules->close();
        testhelpers::processEvents();
    }
    // Call this before the click that opens the status window: a modal window holds up the click
    // until it is closed, so the answer must already be waiting. Only the pointer is captured, so
    // pass a literal or text that lives as long.
    void answerStatus(const char *status)
    {
        whenModalShownAs<TSetStatusForm>([status](TSetStatusForm *d) {
            d->QXComboBox1->setCurrentText(u8s(status));
            d->Button_ok->click();
        });
    }
    // Takes the record id (C1, G001), not the client's code. A NULL balance reads as 0.
    double points(const char *client)
    {
        return db.value(QStringLiteral("SELECT CLIENT_INTEGRAL FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = '%1'")
                            .arg(QLatin1String(client)))
            .toDouble();
    }
    // Reads the stored row, so points worked out in the entry window count only once the bill is
    // saved.
    double billPoints(const char *bill)
    {
        return db.value(QStringLiteral("SELECT BILL_SELL_INTEGRAL FROM QX_SELL_MASTER_TABLE WHERE BILL_RECORD_ID = '%1'")
                            .arg(QLatin1String(bill)))
            .toDouble();
    }
};

// Answers a chain of modal windows until one of type P appears, then hands that one to the action.
// Other windows on the way are passed by their "all data" button or, failing that, by OK.
template <class P>
void pickThrough(std::function<void(P *)> action)
{
    testhelpers::whenModalShown([action](QDialog *d) {
        if (auto *picker = dynamic_cast<P *>(d)) {
            action(picker);
            return;
        }
        // Waits for the next window before clicking, since the click itself may open it and would
        // not return until it closes.
        pickThrough<P>(action);
        if (!testhelpers::clickButton(d, u8s("全部数据")) && !testhelpers::clickButton(d, u8s("确定"))) {
            ADD_FAILURE() << "an unexpected window on the way to a pick: " << d->windowTitle().toStdString();
            // Closes the unknown window so that the test fails with a message instead of hanging
            // in it.
            d->reject();
        }
    });
}

// Fault mended: a bill saved for one client and moved to another before its approval kept
// the points of the first: moved to the walk-in client it still gave him 2 points, moved
// from him to a client it gave none. The save that changes the client gives the points the
// bill earns for the new one; the approval moves them onto him alone.
TEST_F(SaleClientRulesTest, ABillWhoseClientChangesBeforeApprovalEarnsForTheNewClient)
{
    // The rules must be in force before the first save, because the points are already checked on
    // the bill at that save.
    setRules();
    struct Case
    {
        const char *from, *to, *toCode;
        double savedPoints, billPoints, fromPoints, toPoints;
    };
    // Quantity 25 at price 10 makes 250, which at a point per 100 in whole points is 2. From C1 to
    // the walk-in client, the bill goes from 2 points to 0 and C1 stays at 10; the other way it
    // goes from 0 to 2 and C1 ends at 10 + 2 = 12.
    for (const Case &c : {Case{"C1", "G001", "K00", 2, 0, 10, 0}, Case{"G001", "C1", "K01", 0, 2, 0, 12}}) {
        SCOPED_TRACE(QString("%1 to %2").arg(c.from, c.to).toStdString());
        // Both passes use the bill id S1, so the first pass's bill and lines are cleared away
        // before it is made again.
        db.exec("DELETE FROM QX_SELL_MASTER_TABLE");
        db.exec("DELETE FROM QX_SELL_DETAIL_TABLE");
        // C1 starts from 10 rather than 0, so points wrongly taken away would show as well as
        // points wrongly added.
        db.exec("UPDATE QX_CLIENT_TABLE SET CLIENT_INTEGRAL = CASE CLIENT_RECORD_ID WHEN 'C1' THEN 10 ELSE 0 END");
        bill(TOpener::Sale, "S1", 1, 10, 10);
        db.exec(QStringLiteral("UPDATE QX_SELL_MASTER_TABLE SET CLIENT_RECORD_ID = '%1'").arg(c.from));
        TBillListForm *list = openList("产品销售单据管理");
        ASSERT_TRUE(list);
        ASSERT_TRUE(list->Query->Locate("BILL_RECORD_ID", "S1"));
        inEntry(list->SpeedButton2, [&](TBillEntryForm &w) {
            w.button_edit->click();
            type(w, B::Quantity, "25");
            w.button_save->click();
            testhelpers::processEvents();
            // Proves that the first client's points were really stored before the change; without
            // this the later check could pass on a bill that never had any.
            EXPECT_EQ(billPoints("S1"), c.savedPoints);
            w.button_edit->click();
            auto *box = qobject_cast<TQXDBComboEdit *>(w.HeaderControl("CLIENT_NAME", K::Picker));
            ASSERT_TRUE(box);
            const QString code = QString::fromLatin1(c.toCode);
            pickThrough<TSelectPartnerForm>([code](TSelectPartnerForm *picker) {
                // The picker is searched by client code, while the bill stores the record id;
                // hence each case carries both toCode and to.
                EXPECT_TRUE(picker->Query->Locate(picker->Partner.NumberColumn(), code));
                picker->button_Ok->click();
            });
            box->Button()->click();
            testhelpers::processEvents();
            w.button_save->click();
            testhelpers::processEvents();
        });
        EXPECT_EQ(one("SELECT CLIENT_RECORD_ID FROM QX_SELL_MASTER_TABLE"), c.to)
            << boxes.texts().join('|').toStdString();
        EXPECT_EQ(billPoints("S1"), c.billPoints);
        // Puts the list back on the bill, as the approval button works from the list's current
        // row.
        ASSERT_TRUE(list->Query->Locate("BILL_RECORD_ID", "S1"));
        answerStatus("已审核");
        list->button_check->click();
        testhelpers::processEvents();
        EXPECT_EQ(one("SELECT STATUS FROM QX_SELL_MASTER_TABLE"), u8s("已审核"));
        // The first client must still have his starting balance: approval neither gives him points
        // nor takes them.
        EXPECT_EQ(points(c.from), c.fromPoints);
        EXPECT_EQ(points(c.to), c.toPoints);
        closeList(list);
    }
}


// The kind chosen in the client edit window's kind picker prices the client's next sale
// line: the special price of his kind, and after his kind changes, the new kind's rate.
TEST_F(SaleClientRulesTest, KindChangedInTheClientEditWindowGivesTheNewKindsPrice)
{
    // Each kind has one source of price only: K1 a rate of 90 and no special price, K2 a special
    // price of 7.5 for PA and no rate.
    db.exec("INSERT INTO QX_CLIENT_KIND_TABLE (CLIENT_KIND_ID, CLIENT_KIND_NAME, CLIENT_KICKBACK_RATE, CLIENT_KIND_ORDER) "
            "VALUES ('K1', '批发', 90, 1), ('K2', '会员', NULL, 2)");
    db.exec("INSERT INTO QX_CLIENT_ENDPRODUCT_PRICE_TABLE (CLIENT_KIND_ID, ENDPRODUCT_RECORD_ID, CLIENT_ENDPRODUCT_PRICE) "
            "VALUES ('K2', 'PA', 7.5)");
    db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, PRIOR_ID, ORDER_ID) "
            "VALUES ('001', '华东', 'G001', 1)");
    db.exec("UPDATE QX_CLIENT_TABLE SET CLIENT_REGION_ID = '001', STATUS = '未审核'");
    bill(TOpener::Sale, "S1", 1, 10, 10);
    // Sets C1's kind through the windows. Each handler is set up before the click that opens its
    // window, so the code reads from the outer window inwards.
    auto setKind = [&](const char *kindName) {
        showMain();
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
        QAction *item = main->MenuItem(u8s("客户资料录入编辑"));
        ASSERT_TRUE(item && item->isEnabled());
        item->trigger();
        testhelpers::processEvents();
        auto *clients = main->findChild<TClientForm *>();
        ASSERT_TRUE(clients) << boxes.texts().join('|').toStdString();
        ASSERT_TRUE(clients->Query->Locate("CLIENT_RECORD_ID", "C1"));
        const QString name = u8s(kindName);
        testhelpers::whenWindowShownAs<TEditClientForm>([&](TEditClientForm *edit) {
            edit->button_edit->click();
            auto *box = qobject_cast<TQXDBComboEdit *>(edit->FieldControl("CLIENT_KIND_NAME", K::Picker));
            ASSERT_TRUE(box);
            whenModalShown([name](QDialog *d) {
                auto *sel = dynamic_cast<TSelectForm *>(d);
                ASSERT_TRUE(sel) << d->metaObject()->className();
                EXPECT_TRUE(sel->Query_Select.Locate("CLIENT_KIND_NAME", name));
                sel->Button_OK->click();
            });
            box->Button()->click();
            testhelpers::processEvents();
            // The picked name must reach the box before saving; the stored id is checked
            // separately below.
            EXPECT_EQ(box->text(), name);
            edit->button_save->click();
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
            edit->button_close->click();
        });
        clients->button_edit->click();
        testhelpers::processEvents();
        EXPECT_EQ(one("SELECT CLIENT_KIND_ID FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = 'C1'"),
                  kindName == std::string("会员") ? "K2" : "K1");
        clients->close();
        testhelpers::processEvents();
    };
    // Adds a line to the saved bill S1, returns the texts its boxes show, and cancels, so the
    // second call starts from the same bill as the first.
    auto pickPrice = [&] {
        QStringList shown;
        TBillListForm *list = openList("产品销售单据管理");
        // ASSERT macros need a function returning void, so a missing list is handled by returning
        // an empty result, which then fails the caller's comparison.
        if (!list) return shown;
        EXPECT_TRUE(list->Query->Locate("BILL_RECORD_ID", "S1"));
        inEntry(list->SpeedButton2, [&](TBillEntryForm &w) {
            w.button_add->click();
            testhelpers::processEvents();
            type(w, B::Quantity, "2");
            TQXDBComboEdit *code = w.ProductEdit("ENDPRODUCT_ID");
            code->setText("A");
            whenModalShownAs<TSelectEndproductEditForm>([](TSelectEndproductEditForm *picker) {
                testhelpers::processEvents();
                picker->button_Ok->click();
            });
            code->Button()->click();
            testhelpers::processEvents();
            for (B b : {B::Price, B::RealPrice, B::KickbackRate, B::Should})
                shown << w.Box(b)->text();
            w.button_cancel->click();
        });
        closeList(list);
        return shown;
    };
    // Price, real price, discount rate and actual amount of 2 of product A (list price 10).
    setKind("会员");
    // The special price 7.50 is used directly and the rate follows from it: 7.5 / 10 = 75 percent,
    // and 2 x 7.50 = 15.00.
    EXPECT_EQ(pickPrice(), (QStringList{"10", "7.50", "75.00", "15.00"}));
    setKind("批发");
    // Here the rate leads: 10 x 90 percent = 9.00, and 2 x 9.00 = 18.00. A leftover 7.50 would
    // mean the old kind was still in use.
    EXPECT_EQ(pickPrice(), (QStringList{"10", "9.00", "90.00", "18.00"}));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

} // namespace
