// Two windows over the same payments: the management window keeps its list while the payments
// of the partner are changed in the partner register's payments window. Seeded random steps
// through either window, failures injected by triggers: after every step each bill's paid
// amount is the sum of its approved payments, an approved payment is never changed (only
// withdrawn), and a step that fails changes nothing.
#include "payments/PaymentFixture.h"

#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "payments/windows/EditPayMoneyFormUnit.h"
#include "payments/windows/PayMoneyFormUnit.h"
#include "payments/windows/SelectPayMoneyEditFormUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QApplication>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <map>

using testhelpers::whenModalShown;
using testhelpers::whenModalShownAs;

namespace {

const TPaymentFamily kBoth[] = {TPaymentFamily::Purchase, TPaymentFamily::Sale};

// The stored columns of one payment that an approved payment keeps.
struct TStored
{
    QString status, bill, region, money;
    bool operator==(const TStored &) const = default;
};

class TwoWindowsTest : public PaymentTest
{
protected:
    TwoWindowsTest()
    {
        InstallComponentDialogs();
        InstallProgramWindows();
        PurchasePaymentMode = 1;
        SaleReceiptMode = 1;
        const QString y = u8s("是");
        for (int side : {1, 2})
            for (int program : {1, 4})
                grant(side, program, {y, y, y, y, y, y, y});
        db.exec("INSERT INTO QX_PROVIDER_REGION_TABLE (PROVIDER_REGION_ID, PROVIDER_REGION_NAME, PRIOR_ID, ORDER_ID) "
                "VALUES ('001', '华北', 'G001', 1), ('002', '华南', 'G001', 2)");
        db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, PRIOR_ID, ORDER_ID) "
                "VALUES ('001', '华北', 'G001', 1), ('002', '华南', 'G001', 2)");
    }

    // The management window through the main window's factory, its opening find answered
    // with "全部数据". It frees itself when closed.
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

    // The status dialog answered with `to`.
    static void answerStatus(const QString &to)
    {
        whenModalShown([to](QDialog *d) {
            auto *status = qobject_cast<TSetStatusForm *>(d);
            ASSERT_NE(status, nullptr);
            status->QXComboBox1->setCurrentText(to);
            status->Button_ok->click();
        });
    }

    std::map<QString, TStored> stored(const TPaymentNames &n)
    {
        std::map<QString, TStored> rows;
        db::Statement st = db.prepare(QString("SELECT %1, STATUS, BILL_RECORD_ID, %2, %3 FROM %4")
                                          .arg(n.RecordKey, n.RegionColumn, n.Column("_MONEY"), n.Table));
        while (st.step())
            rows[st.text(0)] = TStored{st.text(1), st.text(2), st.text(3), st.text(4)};
        return rows;
    }

    // What a failed step must leave: payments, paid amounts, document rows.
    QString storedState(const TPaymentNames &n, const QString &docTable)
    {
        return db.value(QString("SELECT GROUP_CONCAT(%1 || STATUS || %2 || COALESCE(VERIFY_NAME, '') || "
                                "BILL_RECORD_ID) FROM %3")
                            .arg(n.RecordKey, n.Column("_MONEY"), n.Table))
                   .toString() +
               db.value(QString("SELECT GROUP_CONCAT(COALESCE(%1, 0)) FROM %2").arg(n.BillPaid, n.BillTable)).toString() +
               db.value("SELECT COUNT(*) FROM " + docTable).toString();
    }

    // 编辑 of the management window: its edit dialog's own 编辑, the amount, 保存 (cancelled
    // when refused), then closed. Whether the dialog came up.
    static bool saveInEditDialog(TPayMoneyForm &management, const QString &money, double amount)
    {
        bool shown = false;
        whenModalShownAs<TEditPayMoneyForm>([&](TEditPayMoneyForm *d) {
            shown = true;
            d->button_edit->click();
            if (d->EditDataSet->State() == dsEdit) {
                d->EditDataSet->FieldByName(money)->SetAsFloat(amount);
                d->button_save->click();
                if (d->EditDataSet->State() != dsBrowse)
                    d->button_cancel->click();
            }
            d->button_close->click();
        });
        management.button_edit->click();
        testhelpers::processEvents();
        return shown;
    }

    static bool locateAny(TQXQuery &q, const QString &keyField, QRandomGenerator &rng)
    {
        if (!q.Active() || q.IsEmpty())
            return false;
        QStringList keys;
        for (q.First(); !q.Eof(); q.Next())
            keys << q.FieldByName(keyField)->AsString();
        return q.Locate(keyField, keys[rng.bounded(int(keys.size()))]);
    }
};

TEST_F(TwoWindowsTest, RandomStepsThroughTheManagementAndThePartnerWindowKeepOneTruth)
{
    for (TPaymentFamily f : kBoth) {
        const TPaymentNames &n = names(f);
        SCOPED_TRACE(n.Table.toStdString());
        QRandomGenerator rng(f == TPaymentFamily::Purchase ? 2718 : 3141);
        const QStringList bills{"B1", "B2", "B3"};
        addBill(f, "B1", 1000, 0);
        addBill(f, "B2", -400, 0);
        addBill(f, "B3", 250.5, 0);
        const QString docTable = QString("QX_%1_MONEY_MASTER_FILE_TABLE").arg(f == TPaymentFamily::Purchase ? "STOCK" : "SELL");
        int next = 0;
        auto add = [&] {
            const QString key = QString("K%1").arg(++next, 4, 10, QChar('0'));
            addPayment(f, key, bills[rng.bounded(3)], int(rng.bounded(-20000, 60000)) / 100.0);
            addDocument(f, key, QString("F%1%2").arg(int(f)).arg(next), QString());
        };
        for (int i = 0; i < 6; ++i)
            add();

        TPayMoneyForm *management = openManagement(f);
        ASSERT_NE(management, nullptr);
        ASSERT_EQ(management->Query->RecordCount(), 6);
        auto partners = openPartnerRegister(f);
        ASSERT_TRUE(partners->Query->Locate(n.PartnerKey, partnerKey(f)));
        QPushButton *paymentsButton = partners->StripButton(QStringLiteral("SpeedButton1"));
        ASSERT_TRUE(paymentsButton && paymentsButton->isEnabled());

        int failedSteps = 0, staleRefusals = 0;
        for (int step = 0; step < 150; ++step) {
            SCOPED_TRACE(step);
            const std::map<QString, TStored> before = stored(n);
            const QString snapshotBefore = storedState(n, docTable);
            const char *inject = nullptr;
            if (rng.bounded(4) == 0)
                inject = (const char *[]){"status", "bill", "documents"}[rng.bounded(3)];
            const int op = rng.bounded(8);
            const double amount = int(rng.bounded(-20000, 60000)) / 100.0;
            const QString bill = bills[rng.bounded(3)];
            QString acted;        // the payment the step acted on
            bool approval = false; // the step approves or withdraws `acted`
            bool hits = false;     // the injected failure lies in the step's way
            if (inject)
                fail(inject, true);
            boxes.clear();
            boxes.answer(ui::MessageAnswer::Yes);
            TQXQuery &list = *management->Query;
            if (op == 7) {
                add(); // entered elsewhere: the management list does not show it
            } else if (op <= 3) {
                // Through the management window, whose list may be stale.
                if (!locateAny(list, n.RecordKey, rng))
                    continue;
                acted = list.FieldByName(n.RecordKey)->AsString();
                const QString shown = list.FieldByName("STATUS")->AsString();
                if (op == 0) {
                    approval = true;
                    hits = inject && std::string(inject) != "documents";
                    answerStatus(shown == kPaymentApproved ? kPaymentNotApproved : kPaymentApproved);
                    management->button_check->click();
                } else if (op == 1) {
                    hits = inject && std::string(inject) == "documents";
                    management->button_delete->click();
                } else if (op == 2) {
                    hits = inject && std::string(inject) == "status";
                    const QString region = list.FieldByName(n.RegionColumn)->AsString() == "001" ? "002" : "001";
                    bool picked = false;
                    whenModalShown([region, &picked](QDialog *d) {
                        auto *picker = qobject_cast<TSelectCodeTreeForm *>(d);
                        ASSERT_NE(picker, nullptr);
                        picked = true;
                        picker->NodeID = region;
                        picker->accept();
                    }, 300);
                    management->Button_Other->click();
                    if (!picked)
                        QTest::qWait(350); // a refused move opens no picker: the watch ends first
                } else {
                    hits = inject && std::string(inject) == "status";
                    EXPECT_TRUE(saveInEditDialog(*management, n.Column("_MONEY"), amount));
                }
            } else {
                // Through the payments window of the partner, opened anew by the register.
                whenModalShownAs<TSelectPayMoneyEditForm>([&](TSelectPayMoneyEditForm *w) {
                    TQXQuery &q = *w->Query;
                    if (locateAny(q, n.RecordKey, rng)) {
                        acted = q.FieldByName(n.RecordKey)->AsString();
                        const QString shown = q.FieldByName("STATUS")->AsString();
                        if (op == 4) {
                            approval = true;
                            hits = inject && std::string(inject) != "documents";
                            answerStatus(shown == kPaymentApproved ? kPaymentNotApproved : kPaymentApproved);
                            w->button_Ok->click();
                        } else if (op == 5) {
                            hits = inject && std::string(inject) == "status" && shown == kPaymentNotApproved;
                            w->button_edit->click();
                            if (q.State() == dsEdit) {
                                q.FieldByName(n.Column("_MONEY"))->SetAsFloat(amount);
                                q.FieldByName("BILL_RECORD_ID")->SetAsString(bill);
                                w->button_save->click();
                                if (q.State() != dsBrowse)
                                    w->button_cancel->click();
                            }
                        } else {
                            hits = inject && std::string(inject) == "documents" && shown == kPaymentNotApproved;
                            w->button_delete->click();
                        }
                    }
                    w->done(QDialog::Rejected);
                });
                paymentsButton->click();
                testhelpers::processEvents();
            }
            if (inject)
                fail(inject, false);
            const std::map<QString, TStored> after = stored(n);

            // Every bill's paid amount is the sum of its approved payments, in cents.
            for (const QString &b : bills) {
                const long long cents = db.value(QString("SELECT COALESCE(SUM(ROUND(%1 * 100)), 0) FROM %2 WHERE "
                                                         "STATUS = '已审核' AND BILL_RECORD_ID = :B")
                                                     .arg(n.Column("_MONEY"), n.Table),
                                                 {{"B", b}})
                                            .toLongLong();
                EXPECT_EQ(qRound64(paid(f, b).toDouble() * 100), cents) << "bill " << b.toStdString();
            }
            // An approved payment stays as it is, unless this step withdrew it (its columns kept).
            for (const auto &[key, row] : before) {
                if (row.status != kPaymentApproved)
                    continue;
                auto it = after.find(key);
                ASSERT_NE(it, after.end()) << "approved payment " << key.toStdString() << " deleted";
                TStored expected = row;
                if (approval && key == acted && it->second.status == kPaymentNotApproved)
                    expected.status = kPaymentNotApproved;
                EXPECT_EQ(it->second, expected) << "approved payment " << key.toStdString() << " changed";
            }
            // A step whose way the failure lay in changed nothing.
            const QString snapshotAfter = storedState(n, docTable);
            if (hits && !acted.isEmpty()) {
                ++failedSteps;
                EXPECT_EQ(snapshotAfter, snapshotBefore) << "op " << op << " with " << inject;
            }
            // Where the management window acted, its row shows what is stored.
            if (op <= 3 && !acted.isEmpty() && after.count(acted) && list.Locate(n.RecordKey, acted)) {
                EXPECT_EQ(list.FieldByName("STATUS")->AsString(), after.at(acted).status) << "op " << op;
                if (boxes.texts().join('|').contains(u8s("的记录不能")))
                    ++staleRefusals;
            }
        }
        EXPECT_GT(failedSteps, 8);
        EXPECT_GT(staleRefusals, 2);
        partners.reset();
        management->close();
        testhelpers::processEvents();
        db.exec("DELETE FROM " + n.Table);
        db.exec("DELETE FROM " + docTable);
    }
}

// A stale list deletes nothing approved and writes no status back: the list's payment was
// approved in another window.
TEST_F(TwoWindowsTest, AStaleListRefusesWhatTheStoredRowForbidsAndShowsItAsStored)
{
    for (TPaymentFamily f : kBoth) {
        const TPaymentNames &n = names(f);
        SCOPED_TRACE(n.Table.toStdString());
        db.exec("DELETE FROM " + n.Table);
        db.exec("DELETE FROM " + n.BillTable);
        addBill(f, "B1", 1000, 0);
        addBill(f, "B2", 500, 0);
        addPayment(f, "R1", "B1", 300);
        addDocument(f, "R1", QString("D%1").arg(int(f)), QString());
        addDocument(f, "GONE", QString("G%1").arg(int(f)), QString()); // left by a deleted payment
        TPayMoneyForm *management = openManagement(f);
        TQXQuery &list = *management->Query;
        // The list reads the payment as `shown`; then another window stores `stored`, with the
        // paid amounts of both bills written.
        auto stale = [&](const char *shown, const char *shownBill, const char *stored, const char *storedBill) {
            db.execValues(QString("UPDATE %1 SET STATUS = ?, BILL_RECORD_ID = ?").arg(n.Table), {u8s(shown), shownBill});
            list.Refresh();
            ASSERT_TRUE(list.Locate(n.RecordKey, "R1"));
            db.execValues(QString("UPDATE %1 SET STATUS = ?, BILL_RECORD_ID = ?").arg(n.Table), {u8s(stored), storedBill});
            ASSERT_TRUE(UpdateBillPaidMoney(n, "B1"));
            ASSERT_TRUE(UpdateBillPaidMoney(n, "B2"));
        };
        const QString refusedEdit = u8s("状态为： “ 已审核 ”  的记录不能编辑");
        const QString refusedDelete = u8s("状态为： “ 已审核 ”   的记录不能删除");
        struct Case
        {
            const char *what;
            std::function<void()> press;
            QString message;
        };
        const Case cases[] = {
            {"delete", [&] { boxes.answer(ui::MessageAnswer::Yes); management->button_delete->click(); }, refusedDelete},
            {"move", [&] { management->Button_Other->click(); }, u8s("状态是\"已审核\"的记录不能移动")},
            {"edit", [&] {
                 whenModalShownAs<TEditPayMoneyForm>([](TEditPayMoneyForm *d) {
                     d->button_edit->click();
                     d->button_close->click();
                 });
                 management->button_edit->click();
             }, refusedEdit},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            // Elsewhere: moved to B2 and approved.
            stale("未审核", "B1", "已审核", "B2");
            boxes.clear();
            c.press();
            testhelpers::processEvents();
            EXPECT_EQ(boxes.texts().value(0), c.message) << boxes.texts().join('|').toStdString();
            EXPECT_EQ(status(f, "R1"), kPaymentApproved);
            EXPECT_EQ(list.FieldByName("STATUS")->AsString(), kPaymentApproved);
            EXPECT_EQ(db.value("SELECT COUNT(*) FROM " + QString("QX_%1_MONEY_MASTER_FILE_TABLE")
                                                           .arg(f == TPaymentFamily::Purchase ? "STOCK" : "SELL"))
                          .toInt(),
                      2);
        }
        // Withdrawn from a list that shows it approved on B1 while it was withdrawn, moved to
        // B2 and approved again elsewhere: the stored bill B2 loses it.
        stale("已审核", "B1", "已审核", "B2");
        answerStatus(kPaymentNotApproved);
        management->button_check->click();
        EXPECT_EQ(status(f, "R1"), kPaymentNotApproved);
        EXPECT_EQ(paid(f, "B2").toDouble(), 0);
        EXPECT_EQ(list.FieldByName("BILL_RECORD_ID")->AsString(), "B2");
        // A failed approval over a list gone stale writes nothing back: approved elsewhere, the
        // list still shows it unapproved; the bill write fails.
        stale("未审核", "B2", "已审核", "B2");
        fail("bill", true);
        answerStatus(kPaymentApproved);
        management->button_check->click();
        fail("bill", false);
        EXPECT_EQ(status(f, "R1"), kPaymentApproved);
        EXPECT_EQ(paid(f, "B2").toDouble(), 300);
        EXPECT_EQ(list.FieldByName("STATUS")->AsString(), kPaymentApproved);
        // Deleting the unapproved payment leaves the document rows of the one deleted before.
        stale("未审核", "B2", "未审核", "B2");
        boxes.answer(ui::MessageAnswer::Yes);
        management->button_delete->click();
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM " + n.Table).toInt(), 0);
        EXPECT_EQ(db.value("SELECT " + n.RecordKey + " FROM " +
                           QString("QX_%1_MONEY_MASTER_FILE_TABLE").arg(f == TPaymentFamily::Purchase ? "STOCK" : "SELL"))
                      .toString(),
                  "GONE");
        management->close();
        testhelpers::processEvents();
    }
}

// A payment changed in the partner register's payments window after the management window
// read it: the management window's save and delete write nothing, say so, and show the
// payment as stored; read again, its save goes through.
TEST_F(TwoWindowsTest, AStaleSaveOrDeleteOfAPaymentChangedInTheOtherWindowWritesNothing)
{
    const QString changedEdit = u8s("该记录已被其它用户修改或在其它窗口被修改,本次修改没有保存,请查看修改后的数据");
    const QString changedDelete = u8s("该记录已被其它用户修改或在其它窗口被修改,没有删除,请查看修改后的数据");
    for (TPaymentFamily f : kBoth) {
        const TPaymentNames &n = names(f);
        SCOPED_TRACE(n.Table.toStdString());
        db.exec("DELETE FROM " + n.Table);
        addBill(f, "B1", 1000, 0);
        addPayment(f, "R1", "B1", 300);
        const QString money = n.Column("_MONEY");
        auto storedMoney = [&] {
            return db.value(QString("SELECT %1 FROM %2 WHERE %3 = 'R1'").arg(money, n.Table, n.RecordKey)).toDouble();
        };
        TPayMoneyForm *management = openManagement(f);
        TQXQuery &list = *management->Query;
        ASSERT_TRUE(list.Locate(n.RecordKey, "R1"));
        auto partners = openPartnerRegister(f);
        ASSERT_TRUE(partners->Query->Locate(n.PartnerKey, partnerKey(f)));
        // The partner's payments window saves a new amount.
        auto saveInPartnerWindow = [&](double amount) {
            whenModalShownAs<TSelectPayMoneyEditForm>([&](TSelectPayMoneyEditForm *w) {
                ASSERT_TRUE(w->Query->Locate(n.RecordKey, "R1"));
                w->button_edit->click();
                w->Query->FieldByName(money)->SetAsFloat(amount);
                w->button_save->click();
                EXPECT_EQ(w->Query->State(), dsBrowse);
                w->done(QDialog::Rejected);
            });
            partners->StripButton(QStringLiteral("SpeedButton1"))->click();
            testhelpers::processEvents();
        };
        auto saveInManagement = [&](double amount) { EXPECT_TRUE(saveInEditDialog(*management, money, amount)); };
        boxes.clear();
        saveInPartnerWindow(450);
        EXPECT_EQ(storedMoney(), 450);
        saveInManagement(500);
        EXPECT_EQ(boxes.texts(), QStringList{changedEdit});
        EXPECT_EQ(storedMoney(), 450);
        EXPECT_EQ(list.FieldByName(money)->AsFloat(), 450);

        saveInPartnerWindow(460);
        boxes.clear();
        boxes.answer(ui::MessageAnswer::Yes);
        management->button_delete->click();
        testhelpers::processEvents();
        EXPECT_TRUE(boxes.texts().contains(changedDelete)) << boxes.texts().join('|').toStdString();
        EXPECT_EQ(storedMoney(), 460);
        ASSERT_TRUE(list.Locate(n.RecordKey, "R1"));
        EXPECT_EQ(list.FieldByName(money)->AsFloat(), 460);

        boxes.clear();
        saveInManagement(500);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
        EXPECT_EQ(storedMoney(), 500);
        partners.reset();
        management->close();
        testhelpers::processEvents();
    }
}

// A payment given another partner in the management window while the first partner's own
// payments window still lists it: there its delete and its edit are refused as over a changed
// payment, with nothing deleted or written (its document row kept), each payment stored once
// under its new partner, and the partner's list lets them go; its other payment is unharmed.
TEST_F(TwoWindowsTest, APaymentGivenAnotherPartnerElsewhereIsChangedNotDeleted)
{
    const QString changedEdit = u8s("该记录已被其它用户修改或在其它窗口被修改,本次修改没有保存,请查看修改后的数据");
    const QString changedDelete = u8s("该记录已被其它用户修改或在其它窗口被修改,没有删除,请查看修改后的数据");
    const QString deleted = u8s("该记录已被其它用户删除或在其它窗口被删除");
    db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, "
            "PROVIDER_REGION_ID) VALUES ('P2', 'V02', '丙厂', '001')");
    db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, "
            "CLIENT_REGION_ID, STATUS) VALUES ('C2', 'K02', '丁公司', '001', '未审核')");
    for (TPaymentFamily f : kBoth) {
        const TPaymentNames &n = names(f);
        SCOPED_TRACE(n.Table.toStdString());
        const bool purchase = f == TPaymentFamily::Purchase;
        const QString other = purchase ? "P2" : "C2";
        const QString docTable = QString("QX_%1_MONEY_MASTER_FILE_TABLE").arg(purchase ? "STOCK" : "SELL");
        addBill(f, "B1", 1000, 0);
        // The other partner's bill, which the bill picker hands over in the management window.
        db.execValues(QString("INSERT INTO %1 (BILL_RECORD_ID, BILL_ID, %2, %3, %4, %5, STATUS) "
                              "VALUES ('B9', 'B9', ?, '001', 800, 0, '已审核')")
                          .arg(n.BillTable, n.PartnerKey, n.RegionColumn, n.BillTotal, n.BillPaid),
                      {other});
        addPayment(f, "R1", "B1", 300);
        addPayment(f, "R2", "B1", 200);
        addPayment(f, "R3", "B1", 100);
        addDocument(f, "R1", QString("M%1").arg(int(f)), QString());
        TPayMoneyForm *management = openManagement(f);
        auto partners = openPartnerRegister(f);
        ASSERT_TRUE(partners->Query->Locate(n.PartnerKey, partnerKey(f)));
        // The management window's 编辑: its edit dialog gives the payment B9 and its partner.
        auto giveOtherPartner = [&](const char *key) {
            ASSERT_TRUE(management->Query->Locate(n.RecordKey, key));
            bool saved = false;
            whenModalShownAs<TEditPayMoneyForm>([&](TEditPayMoneyForm *d) {
                d->button_edit->click();
                TDataSet &row = *d->EditDataSet;
                row.FieldByName("BILL_RECORD_ID")->SetAsString("B9");
                row.FieldByName(n.PartnerKey)->SetAsString(other);
                row.FieldByName(n.PartnerColumn("_ID"))->SetAsString(purchase ? "V02" : "K02");
                row.FieldByName(n.PartnerColumn("_NAME"))->SetAsString(purchase ? u8s("丙厂") : u8s("丁公司"));
                d->button_save->click();
                saved = row.State() == dsBrowse;
                if (!saved)
                    d->button_cancel->click();
                d->button_close->click();
            });
            management->button_edit->click();
            testhelpers::processEvents();
            EXPECT_TRUE(saved) << key << boxes.texts().join('|').toStdString();
        };
        auto stored = [&](const char *key) {
            return db.value(QString("SELECT GROUP_CONCAT(%1 || '/' || %2) FROM %3 WHERE %4 = :K")
                                .arg(n.PartnerKey, n.Column("_MONEY"), n.Table, n.RecordKey),
                            {{"K", key}})
                .toString();
        };
        bool ran = false;
        whenModalShownAs<TSelectPayMoneyEditForm>([&](TSelectPayMoneyEditForm *w) {
            ran = true;
            TQXQuery &q = *w->Query;
            EXPECT_EQ(q.RecordCount(), 3);
            // Elsewhere, while this list shows them under the first partner.
            giveOtherPartner("R1");
            giveOtherPartner("R2");
            EXPECT_EQ(stored("R1"), other + "/300.0");

            ASSERT_TRUE(q.Locate(n.RecordKey, "R1"));
            boxes.clear();
            boxes.answer(ui::MessageAnswer::Yes);
            w->button_delete->click();
            testhelpers::processEvents();
            EXPECT_TRUE(boxes.texts().contains(changedDelete)) << boxes.texts().join('|').toStdString();
            EXPECT_FALSE(boxes.texts().contains(deleted));
            EXPECT_EQ(stored("R1"), other + "/300.0");
            EXPECT_EQ(db.value(QString("SELECT COUNT(*) FROM %1 WHERE %2 = 'R1'").arg(docTable, n.RecordKey)).toInt(), 1);
            EXPECT_FALSE(q.Locate(n.RecordKey, "R1"));

            ASSERT_TRUE(q.Locate(n.RecordKey, "R2"));
            boxes.clear();
            w->button_edit->click();
            ASSERT_EQ(q.State(), dsEdit);
            q.FieldByName(n.Column("_MONEY"))->SetAsFloat(250);
            w->button_save->click();
            testhelpers::processEvents();
            EXPECT_EQ(boxes.texts(), QStringList{changedEdit});
            EXPECT_EQ(q.State(), dsBrowse);
            EXPECT_EQ(stored("R2"), other + "/200.0");
            EXPECT_FALSE(q.Locate(n.RecordKey, "R2"));

            // The payment still the first partner's is edited as before.
            ASSERT_TRUE(q.Locate(n.RecordKey, "R3"));
            boxes.clear();
            w->button_edit->click();
            q.FieldByName(n.Column("_MONEY"))->SetAsFloat(150);
            w->button_save->click();
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
            EXPECT_EQ(stored("R3"), partnerKey(f) + "/150.0");
            w->done(QDialog::Rejected);
        });
        partners->StripButton(QStringLiteral("SpeedButton1"))->click();
        testhelpers::processEvents();
        EXPECT_TRUE(ran);
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM " + n.Table).toInt(), 3);
        partners.reset();
        management->close();
        testhelpers::processEvents();
        db.exec("DELETE FROM " + n.Table);
        db.exec("DELETE FROM " + docTable);
    }
}

} // namespace
