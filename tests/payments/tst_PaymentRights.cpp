// Which commands of the payment and receipt windows a user's rights of the payment program
// leave: the add right enables 增加, 编辑, 删除 (and the management window's 移动), the print
// right 打印 and the verify right 审核. A key whose button is disabled does nothing. Each window
// is opened through its own opener: the management window from the main window's factory, its
// record dialog by a double click on its list, the payments of one partner from the partner
// register's button.
#include "payments/PaymentFixture.h"

#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "payments/windows/EditPayMoneyFormUnit.h"
#include "payments/windows/PayMoneyFormUnit.h"
#include "payments/windows/SelectPayMoneyEditFormUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

using testhelpers::whenModalShown;
using testhelpers::whenModalShownAs;

namespace {

const TPaymentFamily kBoth[] = {TPaymentFamily::Purchase, TPaymentFamily::Sale};

// The rights of U01 on the payment program (browse always on).
struct TRightsCase
{
    const char *Name;
    bool Add, Print, Verify;
};

const TRightsCase kCases[] = {
    {"browse only", false, false, false},
    {"add", true, false, false},
    {"print and verify", false, true, true},
};

// One command of a window: its button, the right it needs and its key (0: none).
struct TCommand
{
    const char *Name;
    QAbstractButton *Button;
    bool Right;
    int Key;
};

class PaymentRightsTest : public PaymentTest
{
protected:
    PaymentRightsTest()
    {
        InstallComponentDialogs();
        InstallProgramWindows();
        PurchasePaymentMode = 1;
        SaleReceiptMode = 1;
        const QString y = u8s("是");
        // The partner registers themselves: every right.
        grant(2, 1, {y, y, y, y, y, y, y});
        grant(1, 1, {y, y, y, y, y, y, y});
        db.exec("INSERT INTO QX_PROVIDER_REGION_TABLE (PROVIDER_REGION_ID, PROVIDER_REGION_NAME, PRIOR_ID, ORDER_ID) "
                "VALUES ('001', '华北', 'G001', 1), ('002', '华南', 'G001', 2)");
        db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, PRIOR_ID, ORDER_ID) "
                "VALUES ('001', '华北', 'G001', 1), ('002', '华南', 'G001', 2)");
    }

    void grantPayments(TPaymentFamily f, const TRightsCase &c)
    {
        const QString y = u8s("是"), n = u8s("否");
        // add, edit, delete, browse, print, verify, currency
        grant(f == TPaymentFamily::Purchase ? 2 : 1, 4,
              {c.Add ? y : n, c.Add ? y : n, c.Add ? y : n, y, c.Print ? y : n, c.Verify ? y : n, y});
    }

    TPayMoneyForm *openManagement(TPaymentFamily f)
    {
        const QString key = f == TPaymentFamily::Purchase ? "StockPayMoneyForm" : "SellPayMoneyForm";
        TProgramWindowContext context;
        auto *w = dynamic_cast<TPayMoneyForm *>(ProgramWindowFactory(key)(context));
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        showActive(w);
        testhelpers::processEvents();
        return w;
    }

    // The stored payments, status and region of each.
    QString stored(TPaymentFamily f)
    {
        const TPaymentNames &n = names(f);
        return db.value(QString("SELECT GROUP_CONCAT(%1 || STATUS || %2) FROM %3")
                            .arg(n.RecordKey, n.RegionColumn, n.Table))
            .toString();
    }

    // A key as the keyboard gives it: the window active, the focus on `target` inside it.
    // Whether a window other than `window` came up (it is closed at once).
    static bool keyOpensAWindow(QWidget *window, QWidget *target, int key)
    {
        bool opened = false;
        whenModalShown(
            [&opened, window](QDialog *d) {
                if (d == window)
                    return;
                opened = true;
                d->done(QDialog::Rejected);
            },
            100);
        QApplication::setActiveWindow(window);
        window->activateWindow();
        target->setFocus();
        testhelpers::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key(key));
        QTest::qWait(150);
        testhelpers::processEvents();
        return opened;
    }

    // Each button is enabled exactly with its right; the key of a disabled one opens no window,
    // starts no edit and writes nothing. `liveKey` (when given) is a key of the window that
    // opens a window whatever the rights: it shows that the keys reach the window.
    void expectCommands(QWidget *window, QWidget *target, TQXQuery &payments, TPaymentFamily f,
                        const std::vector<TCommand> &commands, int liveKey = 0)
    {
        const QString before = stored(f);
        if (liveKey) {
            EXPECT_TRUE(keyOpensAWindow(window, target, liveKey));
        }
        for (const TCommand &c : commands) {
            SCOPED_TRACE(c.Name);
            ASSERT_NE(c.Button, nullptr);
            EXPECT_EQ(c.Button->isEnabled(), c.Right);
            if (c.Right || !c.Key)
                continue;
            EXPECT_FALSE(keyOpensAWindow(window, target, c.Key));
            EXPECT_EQ(payments.State(), dsBrowse);
            EXPECT_EQ(stored(f), before);
        }
    }
};

TEST_F(PaymentRightsTest, TheManagementWindowsCommandsFollowTheUsersRights)
{
    for (TPaymentFamily f : kBoth)
        for (const TRightsCase &c : kCases) {
            SCOPED_TRACE(names(f).Table.toStdString() + " " + c.Name);
            grantPayments(f, c);
            db.exec("DELETE FROM " + names(f).Table);
            addPayment(f, "R1", QString(), 40);
            TPayMoneyForm *w = openManagement(f);
            ASSERT_EQ(w->Query->RecordCount(), 1);
            expectCommands(w, w->DBGrid1, *w->Query, f,
                           {{"增加", w->button_add, c.Add, Qt::Key_F5},
                            {"编辑", w->button_edit, c.Add, Qt::Key_F6},
                            {"删除", w->button_delete, c.Add, Qt::Key_F7},
                            {"移动", w->Button_Other, c.Add, 0},
                            {"审核", w->button_check, c.Verify, 0},
                            {"打印", w->button_print, c.Print, Qt::Key_F11}},
                           Qt::Key_F10);
            // After the list was read again (a find) the commands still follow the rights.
            whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
            w->button_find->click();
            testhelpers::processEvents();
            EXPECT_EQ(w->Button_Other->isEnabled(), c.Add);
            EXPECT_EQ(w->button_add->isEnabled(), c.Add);
            w->close();
            testhelpers::processEvents();
        }
}

TEST_F(PaymentRightsTest, TheRecordDialogsCommandsFollowTheUsersRights)
{
    for (TPaymentFamily f : kBoth)
        for (const TRightsCase &c : kCases) {
            SCOPED_TRACE(names(f).Table.toStdString() + " " + c.Name);
            grantPayments(f, c);
            db.exec("DELETE FROM " + names(f).Table);
            addPayment(f, "R1", QString(), 40);
            TPayMoneyForm *w = openManagement(f);
            ASSERT_EQ(w->Query->RecordCount(), 1);
            bool shown = false, closedByKey = false;
            whenModalShownAs<TEditPayMoneyForm>([&](TEditPayMoneyForm *d) {
                shown = true;
                expectCommands(d, d->button_close, *w->Query, f,
                               {{"增加", d->Button_add, c.Add, Qt::Key_F5},
                                {"编辑", d->button_edit, c.Add, Qt::Key_F6},
                                {"删除", d->button_delete, c.Add, Qt::Key_F7},
                                {"打印", d->Button_Print, c.Print, Qt::Key_F11},
                                {"审核", d->button_Ok, c.Verify, Qt::Key_F3}});
                // The keys reach the dialog: F12 closes it.
                QTest::keyClick(d->button_close, Qt::Key_F12);
                testhelpers::processEvents();
                closedByKey = !d->isVisible();
                if (!closedByKey)
                    d->button_close->click();
            });
            emit w->DBGrid1->doubleClicked(w->DBGrid1->model()->index(0, 0));
            testhelpers::processEvents();
            EXPECT_TRUE(shown);
            EXPECT_TRUE(closedByKey);
            w->close();
            testhelpers::processEvents();
        }
}

TEST_F(PaymentRightsTest, ThePartnersPaymentsWindowsCommandsFollowTheUsersRights)
{
    for (TPaymentFamily f : kBoth)
        for (const TRightsCase &c : kCases) {
            SCOPED_TRACE(names(f).Table.toStdString() + " " + c.Name);
            grantPayments(f, c);
            db.exec("DELETE FROM " + names(f).Table);
            addPayment(f, "R1", QString(), 40);
            auto form = openPartnerRegister(f);
            ASSERT_TRUE(form->Query->Locate(names(f).PartnerKey, partnerKey(f)));
            QPushButton *button = form->StripButton(QStringLiteral("SpeedButton1"));
            ASSERT_NE(button, nullptr);
            bool shown = false;
            whenModalShownAs<TSelectPayMoneyEditForm>([&](TSelectPayMoneyEditForm *d) {
                shown = true;
                ASSERT_EQ(d->Query->RecordCount(), 1);
                expectCommands(d, d->DBGrid, *d->Query, f,
                               {{"新增", d->button_add, c.Add, Qt::Key_F5},
                                {"编辑", d->button_edit, c.Add, Qt::Key_F6},
                                {"删除", d->button_delete, c.Add, Qt::Key_F7},
                                {"打印", d->Button_Print, c.Print, Qt::Key_F11},
                                {"审核", d->button_Ok, c.Verify, Qt::Key_F3}},
                               Qt::Key_F10);
                d->done(QDialog::Rejected);
            });
            button->click();
            testhelpers::processEvents();
            EXPECT_TRUE(shown);
        }
}

// 移动 whose write the engine refuses: the data layer's "数据保存过程发生错误" is shown, the payment keeps its region
// in the table and in the list, and the list is not left in edit.
TEST_F(PaymentRightsTest, AMoveTheEngineRefusesLeavesThePaymentWhereItWas)
{
    for (TPaymentFamily f : kBoth) {
        SCOPED_TRACE(names(f).Table.toStdString());
        const TPaymentNames &n = names(f);
        grantPayments(f, {"all", true, true, true});
        addPayment(f, "R1", QString(), 40);
        db.exec(QString("CREATE TRIGGER NO_MOVE BEFORE UPDATE OF %1 ON %2 BEGIN "
                        "SELECT RAISE(ABORT, 'move refused'); END")
                    .arg(n.RegionColumn, n.Table));
        TPayMoneyForm *w = openManagement(f);
        ASSERT_EQ(w->Query->RecordCount(), 1);
        ASSERT_TRUE(w->Button_Other->isEnabled());
        whenModalShown([](QDialog *d) {
            auto *picker = qobject_cast<TSelectCodeTreeForm *>(d);
            ASSERT_NE(picker, nullptr);
            picker->NodeID = "002";
            picker->NodeName = u8s("华南");
            picker->accept();
        });
        boxes.clear();
        w->Button_Other->click();
        testhelpers::processEvents();
        // The data layer's message for a refused write, and nothing after it.
        EXPECT_EQ(boxes.texts(), QStringList{u8s("数据保存过程发生错误")});
        EXPECT_EQ(w->Query->State(), dsBrowse);
        EXPECT_EQ(w->Query->FieldByName(n.RegionColumn)->AsString(), "001");
        EXPECT_EQ(db.value(QString("SELECT %1 FROM %2").arg(n.RegionColumn, n.Table)).toString(), "001");
        db.exec("DROP TRIGGER NO_MOVE");
        db.exec("DELETE FROM " + n.Table);
        w->close();
        testhelpers::processEvents();
    }
}

} // namespace
