// The payments of one bill opened from the purchase bill management list: the window comes up
// over the list's current bill, the list's full update object comes back afterwards, and the
// payment program's browse right is asked first; the sale lists open the receipts of theirs,
// the purchase bills of one provider the payments of theirs.
#include "shell/forms/FormsTestSupport.h"
#include "bills/lists/BillListEntrySupport.h"

#include "Fun/QXQueryUnit.h"
#include "bills/lists/members/SelectClientSellFormUnit.h"
#include "bills/lists/members/SelectProviderStockFormUnit.h"
#include "bills/lists/members/StockEndproductFormUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "payments/windows/SelectPayMoneyEditFormUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/ui/Colors.h"

#include <QPushButton>

using testhelpers::whenModalShown;
using testhelpers::whenModalShownAs;

namespace {

// One provider with one approved bill of 100, which is enough to test the payments button of the
// purchase list and its right.
class BillListPaymentsTest : public FormsTest
{
protected:
    BillListPaymentsTest()
    {
        InstallComponentDialogs();
        PurchasePaymentMode = 1;
        const QString y = u8s("是");
        // This grants the bill list alone. The payment program, (2, 4), is left out on purpose:
        // the first test grants it for itself and the second depends on it being absent.
        grant(2, 3, {y, y, y, y, y, y, y});
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME) "
                "VALUES ('V1', 'P01', '甲厂')");
        db.exec("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, "
                "PROVIDER_RECORD_ID, STATUS, BILL_DATE, BILL_STTAX_SHOULD_MONEY) "
                "VALUES ('B1', 'N1', '采购入库', 'V1', '已审核', '2024-03-05', 100)");
    }

    // The opening dialog is answered with "全部数据", so the list comes up without a search condition.
    // The answer has to be registered before the form is shown, or the dialog would wait with
    // nothing to close it.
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
        // Read while the payment window is open, because both states are expected to be back to
        // normal once the click returns. The update object is compared by address with the form's
        // own payOnly, which shows that the list has switched objects.
        held = !form->SpeedButton3->isEnabled() && form->Query->UpdateObject() == &form->Setup.payOnly;
        d->done(QDialog::Rejected);
    });
    form->SpeedButton3->click();
    testhelpers::processEvents();
    EXPECT_TRUE(title.contains(u8s("付款"))) << title.toStdString();
    EXPECT_TRUE(held);
    EXPECT_TRUE(form->SpeedButton3->isEnabled());
    // Compared by address again: the list must hold its own full object, not merely one with the
    // same statements.
    EXPECT_EQ(form->Query->UpdateObject(), &form->Setup.full);
}

TEST_F(BillListPaymentsTest, WithoutThePaymentBrowseRightNothingOpens)
{
    auto form = open();
    form->SpeedButton3->click();
    testhelpers::processEvents();
    // Comparing the whole list shows that this message came up and that no other did.
    EXPECT_EQ(boxes.texts(), QStringList{u8s("您没有产品采购付款管理浏览权限")});
}

// Each bill list's payments button opens the window of the bill under the cursor: the window
// is bound to the list's row and lists that bill's payments (receipts) only.
class BillPaymentsOpenersTest : public FormsTest
{
protected:
    BillPaymentsOpenersTest()
    {
        InstallComponentDialogs();
        PurchasePaymentMode = 1;
        SaleReceiptMode = 1;
        const QString y = u8s("是");
        // The two loops grant four programs, (1, 3), (1, 4), (2, 3) and (2, 4), so a refusal for
        // want of a right cannot interfere. A test that needs a refusal grants again with other
        // values.
        for (int compose : {1, 2})
            for (int program : {3, 4})
                grant(compose, program, {y, y, y, y, y, y, y});
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME) "
                "VALUES ('V1', 'P01', '甲厂')");
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_REGION_ID, "
                "CLIENT_INTEGRAL) VALUES ('C1', 'K01', '乙公司', '001', 0)");
        // Two bills with the same provider, date and amount: they differ in key and number alone,
        // so a window that picks its payments by provider would show too many.
        for (const char *b : {"B1", "B2"})
            db.execValues("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, "
                          "PROVIDER_RECORD_ID, STATUS, BILL_DATE, BILL_STTAX_SHOULD_MONEY) "
                          "VALUES (?, ?, '采购入库', 'V1', '已审核', '2024-03-05', 100)",
                          {QString::fromLatin1(b), QString::fromLatin1(b)});
        for (const char *b : {"S1", "S2"})
            db.execValues("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, "
                          "CLIENT_REGION_ID, CLIENT_RECORD_ID, STATUS, BILL_DATE, BILL_SETAX_SHOULD_MONEY) "
                          "VALUES (?, ?, '销售出库', '001', 'C1', '已审核', '2024-03-05', 100)",
                          {QString::fromLatin1(b), QString::fromLatin1(b)});
        // B2 has K1 and K2 while B1 has K3, so a window standing on the wrong bill gives a
        // different list. The receipts below repeat the pattern with R1 and R2 on S2 and R3 on S1.
        db.exec("INSERT INTO QX_STOCK_PAY_MONEY_TABLE (STOCK_PAY_RECORD_ID, PROVIDER_RECORD_ID, "
                "BILL_RECORD_ID, STOCK_PAY_MONEY) VALUES ('K1', 'V1', 'B2', 10), ('K2', 'V1', 'B2', 20), "
                "('K3', 'V1', 'B1', 30)");
        db.exec("INSERT INTO QX_SELL_PAY_MONEY_TABLE (SELL_PAY_RECORD_ID, CLIENT_RECORD_ID, "
                "CLIENT_REGION_ID, BILL_RECORD_ID, SELL_PAY_MONEY) VALUES ('R1', 'C1', '001', 'S2', 10), "
                "('R2', 'C1', '001', 'S2', 20), ('R3', 'C1', '001', 'S1', 30)");
        // The window of one client's bills takes its client from this query by pointer. As a
        // member of the fixture it outlives the forms that the tests create locally.
        clients.SQL().SetText("SELECT * FROM QX_CLIENT_TABLE");
        clients.Open();
    }

    // Presses `button` of a list standing on `bill`; the window's rows, or "none" when no
    // payment window came up.
    QStringList press(QPushButton *button, TQXQuery *list, const char *bill, const char *key)
    {
        EXPECT_TRUE(list->Locate("BILL_RECORD_ID", bill));
        // "none" is kept when the dialog is of another type, is not bound to a bill or is bound to
        // another query. A correct window without payments gives an empty list instead, so the two
        // cases stay apart.
        QStringList rows{"none"};
        whenModalShown([&](QDialog *d) {
            auto *w = qobject_cast<TSelectPayMoneyEditForm *>(d);
            // BillRow must be the very query of the list, not a copy standing on the same bill.
            if (w && w->Binding == TPaymentBinding::Bill && w->BillRow == list) {
                rows.clear();
                for (w->Query->First(); !w->Query->Eof(); w->Query->Next())
                    rows << w->Query->FieldByName(key)->AsString();
                // Sorted so that the expected keys do not depend on the order in which the window
                // lists its payments.
                rows.sort();
            }
            d->done(QDialog::Rejected);
        });
        EXPECT_TRUE(button->isEnabled());
        button->click();
        testhelpers::processEvents();
        // Together with the check before the click, this shows that the button is usable again
        // after the window has closed.
        EXPECT_TRUE(button->isEnabled());
        return rows;
    }

    TQXQuery clients;
    TUpdateSQL clientRow;
    testhelpers::MessageResponder boxes;
};

TEST_F(BillPaymentsOpenersTest, EachListOpensThePaymentsOfItsCurrentBill)
{
    {
        SCOPED_TRACE("purchase bills");
        auto form = std::make_unique<TStockEndproductForm>();
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        showActive(form.get());
        testhelpers::processEvents();
        // The two presses use the same open form. After B2 gives K1 and K2, B1 must give K3, so
        // the window has to follow the cursor and cannot keep the bill of the first press.
        EXPECT_EQ(press(form->SpeedButton3, form->Query, "B2", "STOCK_PAY_RECORD_ID"), QStringList({"K1", "K2"}));
        EXPECT_EQ(press(form->SpeedButton3, form->Query, "B1", "STOCK_PAY_RECORD_ID"), QStringList{"K3"});
    }
    {
        SCOPED_TRACE("sale bills");
        auto form = std::make_unique<TSellEndproductForm>();
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        showActive(form.get());
        testhelpers::processEvents();
        EXPECT_EQ(press(form->SpeedButton3, form->Query, "S2", "SELL_PAY_RECORD_ID"), QStringList({"R1", "R2"}));
        EXPECT_EQ(press(form->SpeedButton3, form->Query, "S1", "SELL_PAY_RECORD_ID"), QStringList{"R3"});
    }
    {
        SCOPED_TRACE("sale bills of one client");
        ASSERT_TRUE(clients.Locate("CLIENT_RECORD_ID", "C1"));
        auto form = std::make_unique<TSelectClientSellForm>();
        // The test creates this window itself, so it also supplies the rights and the client that
        // an opener would hand over. They are set before the window is shown.
        form->Rights = TRightData{true, true, true, true, true, true, true, true};
        form->QyFixedClient = &clients;
        form->UpFixedClient = &clientRow;
        showActive(form.get());
        testhelpers::processEvents();
        ASSERT_TRUE(form->Button_Pay->isVisible());
        EXPECT_EQ(press(form->Button_Pay, form->Query, "S2", "SELL_PAY_RECORD_ID"), QStringList({"R1", "R2"}));
    }
    {
        SCOPED_TRACE("purchase bills of one provider");
        // Declared before the form, so that it is destroyed after the form that points to it. No
        // Locate is needed, since V1 is the one provider this fixture inserts.
        TQXQuery providers;
        providers.SQL().SetText("SELECT * FROM QX_PROVIDER_TABLE");
        providers.Open();
        auto form = std::make_unique<TSelectProviderStockForm>();
        form->Rights = TRightData{true, true, true, true, true, true, true, true};
        form->ProviderData = &providers;
        showActive(form.get());
        testhelpers::processEvents();
        ASSERT_TRUE(form->Button_Pay->isVisible());
        EXPECT_EQ(form->Button_Pay->text(), u8s("采购付款"));
        EXPECT_EQ(press(form->Button_Pay, form->Query, "B2", "STOCK_PAY_RECORD_ID"), QStringList({"K1", "K2"}));
        // By now the payment window has opened and closed once, so this checks that the list has
        // its full update object back.
        EXPECT_EQ(form->Query->UpdateObject(), &form->Setup.full);
    }
    // An unexpected message box anywhere above fails the test here, with its text in the output.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

// A layout that keeps only row 1 (the number and the date): the bill's payment windows show
// both boxes above the grid.
TEST_F(BillPaymentsOpenersTest, ALayoutOfRowOneAloneKeepsTheNumberAndDateInView)
{
    struct Case
    {
        const char *what, *table, *stem, *bill;
        bool sale;
    };
    for (const Case &c : {Case{"purchase bills", "SYS_STOCK_PAY_MONEY_FIELD_TABLE", "STOCK_PAY", "B2", false},
                          Case{"sale bills", "SYS_SELL_PAY_MONEY_FIELD_TABLE", "SELL_PAY", "S2", true}}) {
        SCOPED_TRACE(c.what);
        // The field names are built from the stem: STOCK_PAY gives STOCK_PAY_ID and
        // STOCK_PAY_DATE, SELL_PAY gives SELL_PAY_ID and SELL_PAY_DATE.
        const QString id = QString::fromLatin1(c.stem) + "_ID", date = QString::fromLatin1(c.stem) + "_DATE";
        // The existing layout is removed first, so that the two rows inserted below are the whole
        // layout. This happens before the forms are built, so the payment window finds the short
        // layout when it opens.
        db.exec(QStringLiteral("DELETE FROM %1").arg(c.table));
        db.execValues(QStringLiteral("INSERT INTO %1 (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, "
                                     "FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_ORDER) VALUES "
                                     "(?, ?, 'String', 'T', 20, 13, 1), (?, ?, 'Date', 'D', 17, 17, 2)")
                          .arg(QString::fromLatin1(c.table)),
                      {id, u8s("编号"), date, u8s("日期")});
        // Held through the common base type, because both lists offer the Query and SpeedButton3
        // that the rest of the loop uses.
        std::unique_ptr<TBillListForm> form;
        if (c.sale)
            form = std::make_unique<TSellEndproductForm>();
        else
            form = std::make_unique<TStockEndproductForm>();
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        showActive(form.get());
        testhelpers::processEvents();
        ASSERT_TRUE(form->Query->Locate("BILL_RECORD_ID", c.bill));
        // The checks sit inside the callback and would be skipped without notice if no dialog
        // appeared; this flag turns that into a failure.
        bool ran = false;
        whenModalShown([&](QDialog *d) {
            auto *w = qobject_cast<TSelectPayMoneyEditForm *>(d);
            ASSERT_NE(w, nullptr);
            ran = true;
            testhelpers::processEvents();
            // The grid's rectangle is converted to the window's coordinates, because the boxes and
            // the grid need not share a parent widget.
            const QRect grid(w->DBGrid->mapTo(w, QPoint(0, 0)), w->DBGrid->size());
            for (auto [field, kind] : {std::pair{id, TFieldControlKind::Plain}, std::pair{date, TFieldControlKind::Date}}) {
                SCOPED_TRACE(field.toStdString());
                QWidget *box = w->FieldControl(field, kind);
                ASSERT_NE(box, nullptr);
                EXPECT_TRUE(box->isVisible());
                // geometry() is relative to the box's parent, so it is compared with a panel
                // rectangle that starts at 0,0. The check below maps the box to the window
                // instead, to match the grid's rectangle.
                EXPECT_TRUE(QRect(QPoint(0, 0), w->PanelRecord->size()).contains(box->geometry()));
                EXPECT_FALSE(QRect(box->mapTo(w, QPoint(0, 0)), box->size()).intersects(grid));
            }
            EXPECT_EQ(w->PanelRecord->height(), 110);
            testhelpers::grabToPng(w, c.sale ? "bill_receipts_row_one" : "bill_payments_row_one");
            d->done(QDialog::Rejected);
        });
        form->SpeedButton3->click();
        testhelpers::processEvents();
        EXPECT_TRUE(ran);
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

// The receipts of a sale bill caption the client's number and name from the client layout,
// from the sale bill list and from one client's bills alike; a purchase bill's payments keep
// the bill header layout's captions (it has no number row: the number goes uncaptioned).
TEST_F(BillPaymentsOpenersTest, TheReceiptsCaptionTheClientFromTheClientLayout)
{
    // The layout is replaced with two captions chosen by this test. Finding them in the payment
    // window shows that they were read from the client layout.
    db.exec("DELETE FROM SYS_CLIENT_FIELD_TABLE");
    db.exec("INSERT INTO SYS_CLIENT_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, "
            "FIELD_ORDER) VALUES ('CLIENT_ID', '客户代号', 'String', 'T', 1), "
            "('CLIENT_NAME', '客户全称', 'String', 'T', 2)");
    // Returns the captions as number|name, for example "客户代号|客户全称", or "none" if another kind of
    // dialog came up. The separator keeps an empty number caption visible in the result.
    auto captions = [](QPushButton *button, TQXQuery *list, const char *bill) {
        EXPECT_TRUE(list->Locate("BILL_RECORD_ID", bill));
        QString seen = "none";
        whenModalShown([&](QDialog *d) {
            if (auto *w = qobject_cast<TSelectPayMoneyEditForm *>(d)) {
                seen = w->Label800->text() + '|' + w->Label900->text();
                testhelpers::grabToPng(w, "bill_receipts_" + QString::fromLatin1(bill));
            }
            d->done(QDialog::Rejected);
        });
        button->click();
        testhelpers::processEvents();
        return seen;
    };
    {
        SCOPED_TRACE("sale bills");
        auto form = std::make_unique<TSellEndproductForm>();
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        showActive(form.get());
        testhelpers::processEvents();
        EXPECT_EQ(captions(form->SpeedButton3, form->Query, "S1"), u8s("客户代号|客户全称"));
    }
    {
        SCOPED_TRACE("sale bills of one client, from the client register");
        // The client register is a program of its own, and the fixture's constructor does not
        // grant it.
        grant(1, 1, {u8s("是"), u8s("是"), u8s("是"), u8s("是"), u8s("是"), u8s("是"), u8s("是")});
        auto register_ = std::make_unique<TClientForm>();
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
        showActive(register_.get());
        testhelpers::processEvents();
        ASSERT_TRUE(register_->Query->Locate("CLIENT_RECORD_ID", "C1"));
        QString seen;
        // Two modal windows are nested here. While the bill list is open, captions() registers a
        // second callback and presses the list's payments button; the payment window is closed
        // first and the bill list after it.
        whenModalShownAs<TSelectClientSellForm>([&](TSelectClientSellForm *list) {
            testhelpers::processEvents();
            // The list must use the register's own field query, compared by address, which is how
            // the client captions reach it.
            EXPECT_EQ(list->QyClientFieldName, register_->QyFieldName.get());
            seen = captions(list->Button_Pay, list->Query, "S2");
            list->done(QDialog::Rejected);
        });
        register_->StripButton("SpeedButton2")->click();
        testhelpers::processEvents();
        // Checked after the click has returned. Had the bill list not opened, the string would
        // still be empty and this would fail.
        EXPECT_EQ(seen, u8s("客户代号|客户全称"));
    }
    {
        SCOPED_TRACE("purchase bills");
        auto form = std::make_unique<TStockEndproductForm>();
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        showActive(form.get());
        testhelpers::processEvents();
        // A leading separator means that the number caption is empty; the name caption after it is
        // left unchecked.
        EXPECT_TRUE(captions(form->SpeedButton3, form->Query, "B1").startsWith('|'));
    }
}

// The purchase bills of one provider: no payments without a bill, nor without the payment
// program's right.
TEST_F(BillPaymentsOpenersTest, OneProvidersBillsRefuseWithoutABillOrTheRight)
{
    // V2 gets no bills, which makes it the provider for the refusal without a bill.
    db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME) "
            "VALUES ('V2', 'P02', '乙厂')");
    const QString y = u8s("是"), n = u8s("否");
    struct Case
    {
        const char *provider;
        bool right;
        // Each case has a single cause: V2 has the right but no bill, V1 has bills but lacks the
        // right. Neither message can therefore stand in for the other.
        const char *message;
    } cases[] = {{"V2", true, "没有产品采购记录,不能有产品采购付款资料"},
                 {"V1", false, "您没有在程序\"产品采购付款管理\"中的权限"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // The fourth flag is the one that varies. Granting anew in each round replaces what the
        // constructor or the round before had set.
        grant(2, 4, {y, y, y, c.right ? y : n, y, y, y});
        TQXQuery providers;
        providers.SQL().SetText("SELECT * FROM QX_PROVIDER_TABLE");
        providers.Open();
        // There are two providers now, so the cursor must be placed on the intended one before the
        // window takes the query.
        ASSERT_TRUE(providers.Locate("PROVIDER_RECORD_ID", c.provider));
        auto form = std::make_unique<TSelectProviderStockForm>();
        form->Rights = TRightData{true, true, true, true, true, true, true, true};
        form->ProviderData = &providers;
        showActive(form.get());
        testhelpers::processEvents();
        // Messages raised while the window opened are dropped, so that the comparison below covers
        // the click alone.
        boxes.clear();
        form->Button_Pay->click();
        testhelpers::processEvents();
        EXPECT_EQ(boxes.texts(), QStringList{u8s(c.message)});
        // The button must be usable again after a refusal too, not just after a payment window was
        // shown and closed.
        EXPECT_TRUE(form->Button_Pay->isEnabled());
    }
}


// The payments of one bill: "设置" and "电子文档" are off while a new payment is typed, so a
// layout change cannot drop it; cancelled, they are on again.
TEST_F(BillPaymentsOpenersTest, TheLayoutAndDocumentButtonsWaitForTheTypedPayment)
{
    // Stays in force to the end of the test, so it covers both lists and the payment windows
    // opened from them.
    AdministratorScope administrator;
    auto purchase = std::make_unique<TStockEndproductForm>();
    whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
    showActive(purchase.get());
    testhelpers::processEvents();
    auto sale = std::make_unique<TSellEndproductForm>();
    whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
    showActive(sale.get());
    testhelpers::processEvents();
    // The pairs hold plain pointers into the two forms, which stay alive until the test ends.
    const std::pair<QPushButton *, TQXQuery *> lists[] = {{purchase->SpeedButton3, purchase->Query},
                                                           {sale->SpeedButton3, sale->Query}};
    for (auto [button, list] : lists) {
        ASSERT_TRUE(list->Locate("BILL_RECORD_ID", list == purchase->Query ? "B1" : "S1"));
        bool ran = false;
        whenModalShown([&](QDialog *d) {
            auto *w = qobject_cast<TSelectPayMoneyEditForm *>(d);
            ASSERT_NE(w, nullptr);
            ran = true;
            // Reads the buttons anew at each call, in the order settings, documents, bill. The
            // settings button counts as on when it is both visible and enabled. The bill button is
            // expected to stay hidden throughout.
            auto enabled = [w] {
                return QList<bool>{w->Button_Set->isVisible() && w->Button_Set->isEnabled(),
                                   w->button_File->isEnabled(), w->Button_Bill->isVisible()};
            };
            EXPECT_EQ(enabled(), QList<bool>({true, true, false}));
            w->button_add->click();
            // Shows that the add was accepted and a new row is being typed; otherwise the disabled
            // buttons below would prove little.
            EXPECT_EQ(w->Query->State(), dsInsert);
            EXPECT_EQ(enabled(), QList<bool>({false, false, false}));
            // Cancelling drops the typed row, so the buttons can be checked once more and the
            // window is closed with no payment pending.
            w->button_cancel->click();
            EXPECT_EQ(enabled(), QList<bool>({true, true, false}));
            d->done(QDialog::Rejected);
        });
        button->click();
        testhelpers::processEvents();
        EXPECT_TRUE(ran);
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

// The purchase bills of one provider as the provider register opens them, paid through their
// 采购付款.
class ProviderBillPaymentsTest : public billentrytests::BillListEntryFixture
{
protected:
    ProviderBillPaymentsTest() { PurchasePaymentMode = 1; }

    // An approved receipt of provider V1, its amount due.
    void bill(const char *id, double due)
    {
        // The due amount goes into both the goods amount and the amount to be paid, and the paid
        // amount is 0, so the bill starts out owed in full.
        db.execValues("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, PROVIDER_RECORD_ID, "
                      "PROVIDER_REGION_ID, STATUS, BILL_DATE, BILL_STOCK_MONEY, BILL_STTAX_SHOULD_MONEY, "
                      "BILL_STOCK_PAY_MONEY) VALUES (?, ?, '采购入库', 'V1', 'G001', '已审核', '2024-03-01', ?, ?, 0)",
                      {QString::fromLatin1(id), QString::fromLatin1(id), due, due});
    }
    // Asks the grid's attribute handler directly for the look of a bill's row, without painting
    // anything. The row number is the position of the id among the listed ids; an id that is not
    // listed would give -1.
    static TCellAttr cell(TPartnerBillListForm &form, const char *id)
    {
        TCellAttr canvas;
        TGridDrawState state;
        state.Row = int(billlisttests::listedIds(*form.Query).indexOf(QString::fromLatin1(id)));
        // The column is passed as null, so the answer describes the row and not a particular cell.
        form.DBGrid->OnApplyCellAttr(form.DBGrid, nullptr, canvas, state);
        return canvas;
    }
};

// 采购付款 on an approved bill still owed: a payment of the whole amount added, saved and
// approved in the bill's payment window writes the paid and owed amounts onto the list's row,
// whose owed font goes; the list writes only the paid amount meanwhile and gets its full
// update object back afterwards.
TEST_F(ProviderBillPaymentsTest, AnApprovedPaymentComesBackOntoTheListsRow)
{
    bill("B1", 100);
    // B2 is the control: it stays unpaid, so its font must still show the debt after B1 has been
    // settled.
    bill("B2", 50);
    inProviderBills([&](TSelectProviderStockForm &form) {
        ASSERT_TRUE(form.Button_Pay->isVisible());
        const QColor owedFont(168, 54, 0);
        EXPECT_EQ(cell(form, "B1").FontColor, owedFont);
        // Payments are opened for the row under the cursor, so B1 has to be current before the
        // button is pressed.
        ASSERT_TRUE(form.Query->Locate("BILL_RECORD_ID", "B1"));
        bool payOnly = false;
        whenModalShownAs<TSelectPayMoneyEditForm>([&](TSelectPayMoneyEditForm *w) {
            testhelpers::DialogClosing closing{w};
            // Read while the payment window is open, since the full object is expected back after
            // it closes.
            payOnly = form.Query->UpdateObject() == &form.Setup.payOnly;
            w->button_add->click();
            // The test types no amount. The new payment must already propose what is owed, 100
            // less 0 paid, which is 100.
            EXPECT_EQ(w->Query->FieldByName("STOCK_PAY_MONEY")->AsFloat(), 100);
            w->button_save->click();
            // Registered after the save and just before the button that opens the status dialog,
            // because that click does not return until the dialog has been answered.
            whenModalShownAs<TSetStatusForm>([](TSetStatusForm *d) {
                d->QXComboBox1->setCurrentText(u8s("已审核"));
                d->Button_ok->click();
            });
            w->button_Ok->click();
        });
        // The whole exchange of adding, saving and approving runs inside this click, so the checks
        // below see the list after the payment window has closed.
        form.Button_Pay->click();
        testhelpers::processEvents();
        EXPECT_TRUE(payOnly);
        EXPECT_EQ(form.Query->UpdateObject(), &form.Setup.full);
        // The cursor must still be on B1, otherwise the amounts checked next would belong to
        // another bill.
        EXPECT_EQ(form.Query->FieldByName("BILL_RECORD_ID")->AsString(), "B1");
        EXPECT_EQ(form.Query->FieldByName("BILL_STOCK_PAY_MONEY")->AsFloat(), 100);
        // The owed amount follows from the paid one: 100 due less 100 paid leaves 0.
        EXPECT_EQ(form.Query->FieldByName("BILL_STOCK_OWE_MONEY")->AsFloat(), 0);
        // With nothing owed, B1 falls back to the normal text colour, while B2 with its 50 still
        // due keeps the owed colour.
        EXPECT_EQ(cell(form, "B1").FontColor, ui::toQColor(ui::clWindowText));
        EXPECT_EQ(cell(form, "B2").FontColor, owedFont);
        // Read straight from the table, to show that the amount was stored and not just changed in
        // the list's row.
        EXPECT_EQ(db.value("SELECT BILL_STOCK_PAY_MONEY FROM QX_STOCK_MASTER_TABLE WHERE BILL_RECORD_ID = 'B1'").toDouble(), 100);
    });
}

} // namespace
