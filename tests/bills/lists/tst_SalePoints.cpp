// A client's points over the sale bills of the management list: the rules typed into the
// points settings window from the main window's menu, the bills' points on save, approvals
// and withdrawals, and a bill whose client changes before it is approved.
#include "bills/lists/BillListEntrySupport.h"

#include "component/controls/QXEditUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "registers/partners/SelectPartnerFormUnit.h"
#include "registers/points/SetClientDataFormUnit.h"

#include <QCheckBox>

namespace {

using namespace billentrytests;
using K = TFieldControlKind;

class SalePointsTest : public BillListEntryFixture
{
protected:
    SalePointsTest()
    {
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_REGION_ID, "
                "CLIENT_INTEGRAL) VALUES ('G001', 'K00', '散客', 'G001', 0)");
    }
    ~SalePointsTest() override { PointsEnabled = false; }

    QString one(const QString &sql) { return db.value(sql).toString(); }
    // The rules typed into the settings window the menu opens: a point per 100, from 100 on,
    // whole points, switched on.
    void setRules()
    {
        if (!main) {
            main = std::make_unique<TMainForm>();
            testhelpers::showSized(main.get(), 1024, 768);
        }
        QAction *item = main->MenuItem(u8s("客户销售积分设置管理"));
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
    void answerStatus(const char *status)
    {
        whenModalShownAs<TSetStatusForm>([status](TSetStatusForm *d) {
            d->QXComboBox1->setCurrentText(u8s(status));
            d->Button_ok->click();
        });
    }
    double points(const char *client)
    {
        return db.value(QStringLiteral("SELECT CLIENT_INTEGRAL FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = '%1'")
                            .arg(QLatin1String(client)))
            .toDouble();
    }
    double billPoints(const char *bill)
    {
        return db.value(QStringLiteral("SELECT BILL_SELL_INTEGRAL FROM QX_SELL_MASTER_TABLE WHERE BILL_RECORD_ID = '%1'")
                            .arg(QLatin1String(bill)))
            .toDouble();
    }
};

template <class P>
void pickThrough(std::function<void(P *)> action)
{
    testhelpers::whenModalShown([action](QDialog *d) {
        if (auto *picker = dynamic_cast<P *>(d)) {
            action(picker);
            return;
        }
        pickThrough<P>(action);
        if (!testhelpers::clickButton(d, u8s("全部数据")) && !testhelpers::clickButton(d, u8s("确定"))) {
            ADD_FAILURE() << "an unexpected window on the way to a pick: " << d->windowTitle().toStdString();
            d->reject();
        }
    });
}

// Fault mended: a bill saved for one client and moved to another before its approval kept
// the points of the first: moved to the walk-in client it still gave him 2 points, moved
// from him to a client it gave none. The save that changes the client gives the points the
// bill earns for the new one; the approval moves them onto him alone.
TEST_F(SalePointsTest, ABillWhoseClientChangesBeforeApprovalEarnsForTheNewClient)
{
    setRules();
    struct Case
    {
        const char *from, *to, *toCode;
        double billPoints, fromPoints, toPoints;
    };
    for (const Case &c : {Case{"C1", "G001", "K00", 0, 10, 0}, Case{"G001", "C1", "K01", 2, 0, 12}}) {
        SCOPED_TRACE(QString("%1 to %2").arg(c.from, c.to).toStdString());
        db.exec("DELETE FROM QX_SELL_MASTER_TABLE");
        db.exec("DELETE FROM QX_SELL_DETAIL_TABLE");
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
            EXPECT_EQ(billPoints("S1"), std::string(c.from) == "G001" ? 0 : 2);
            w.button_edit->click();
            auto *box = qobject_cast<TQXDBComboEdit *>(w.HeaderControl("CLIENT_NAME", K::Picker));
            ASSERT_TRUE(box);
            const QString code = QString::fromLatin1(c.toCode);
            pickThrough<TSelectPartnerForm>([code](TSelectPartnerForm *picker) {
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
        ASSERT_TRUE(list->Query->Locate("BILL_RECORD_ID", "S1"));
        answerStatus("已审核");
        list->button_check->click();
        testhelpers::processEvents();
        EXPECT_EQ(one("SELECT STATUS FROM QX_SELL_MASTER_TABLE"), u8s("已审核"));
        EXPECT_EQ(points(c.from), c.fromPoints);
        EXPECT_EQ(points(c.to), c.toPoints);
        closeList(list);
    }
}

} // namespace
