// The payments of one bill opened from the purchase bill management list: the window comes up
// over the list's current bill, the list's full update object comes back afterwards, and the
// payment program's browse right is asked first.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "bills/lists/members/StockEndproductFormUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"

#include <QPushButton>

using testhelpers::whenModalShown;

namespace {

class BillListPaymentsTest : public FormsTest
{
protected:
    BillListPaymentsTest()
    {
        InstallComponentDialogs();
        PurchasePaymentMode = 1;
        const QString y = u8s("是");
        grant(2, 3, {y, y, y, y, y, y, y});
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME) "
                "VALUES ('V1', 'P01', '甲厂')");
        db.exec("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, "
                "PROVIDER_RECORD_ID, STATUS, BILL_DATE, BILL_STTAX_SHOULD_MONEY) "
                "VALUES ('B1', 'N1', '采购入库', 'V1', '已审核', '2024-03-05', 100)");
    }

    std::unique_ptr<TStockEndproductForm> open()
    {
        auto form = std::make_unique<TStockEndproductForm>();
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        showActive(form.get());
        testhelpers::processEvents();
        return form;
    }

    testhelpers::MessageResponder boxes;
};

TEST_F(BillListPaymentsTest, ThePaymentsOfTheBillOpenOverTheListAndItsUpdateObjectComesBack)
{
    const QString y = u8s("是");
    grant(2, 4, {y, y, y, y, y, y, y});
    auto form = open();
    ASSERT_TRUE(form->SpeedButton3->isEnabled());
    QString title;
    bool held = false;
    whenModalShown([&](QDialog *d) {
        title = d->windowTitle();
        held = !form->SpeedButton3->isEnabled() && form->Query->UpdateObject() == &form->Setup.payOnly;
        d->done(QDialog::Rejected);
    });
    form->SpeedButton3->click();
    testhelpers::processEvents();
    EXPECT_TRUE(title.contains(u8s("付款"))) << title.toStdString();
    EXPECT_TRUE(held);
    EXPECT_TRUE(form->SpeedButton3->isEnabled());
    EXPECT_EQ(form->Query->UpdateObject(), &form->Setup.full);
}

TEST_F(BillListPaymentsTest, WithoutThePaymentBrowseRightNothingOpens)
{
    auto form = open();
    form->SpeedButton3->click();
    testhelpers::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("您没有产品采购付款管理浏览权限")});
}

} // namespace
