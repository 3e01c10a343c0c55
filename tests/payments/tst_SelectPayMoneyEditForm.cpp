// The payments of one partner and of one bill, both members, driven on the offscreen platform:
// buttons pressed, the status dialog and the message boxes answered, the tables read back.
// The bill windows are stood in for by the fixture's bill list with its paid-amount update
// object; the unpaid-bill picker by a stand-in that runs the window's statement.
#include "payments/PaymentFixture.h"
#include "payments/layouts/PaymentLayoutFormsUnit.h"
#include "registers/fields/SelectFieldFormUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXPanelUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include <QToolButton>
#include "bills/display/PurchaseBillShowFormsUnit.h"
#include "bills/display/ShowSellEndproductDetailFormUnit.h"

#include "attachments/core/AttachmentRows.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/controls/QXEditUnit.h"
#include "bills/pickers/ShowProviderStockFindFormUnit.h"
#include "payments/members/PaymentWindowMembers.h"
#include "payments/windows/PaymentPickersUnit.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include <QTreeWidgetItemIterator>
#include "Fun/QXSettingUnit.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using testhelpers::whenModalShown;

namespace {

const TPaymentFamily kBoth[] = {TPaymentFamily::Purchase, TPaymentFamily::Sale};

// Owns what the windows point to: the partner list and the employee picker live in the fixture and
// are passed as raw pointers, so no window may be used after its test.
class PickWindowTest : public PaymentTest
{
protected:
    PickWindowTest()
    {
        InstallComponentDialogs();
        const QString y = u8s("是");
        // Full rights for both members: the first number is 2 for purchase payments and 1 for sale
        // receipts, and the first of the seven flags is the add right.
        grant(2, 4, {y, y, y, y, y, y, y});
        grant(1, 4, {y, y, y, y, y, y, y});
        // UnpaidBillPicker returns a reference to the hook, and tests assign to it. These copies
        // are taken before a test body runs; the index, 0 for purchase and 1 for sale, must match
        // the destructor's.
        keptPickers[0] = UnpaidBillPicker(TPaymentFamily::Purchase);
        keptPickers[1] = UnpaidBillPicker(TPaymentFamily::Sale);
    }
    ~PickWindowTest() override
    {
        // The pickers of the program come back for the next test.
        UnpaidBillPicker(TPaymentFamily::Purchase) = keptPickers[0];
        UnpaidBillPicker(TPaymentFamily::Sale) = keptPickers[1];
    }

    // The partner list of the opener, on the member's partner.
    TQXQuery &openPartner(TPaymentFamily f)
    {
        partners = std::make_unique<TQXQuery>();
        partners->SQL().SetText("SELECT * FROM " + names(f).PartnerTable);
        partners->Open();
        return *partners;
    }

    // Builds the window and wires it before showActive, because the header labels are already
    // filled when this returns. One of BillRow and PartnerRow is set, by the binding; `bill` has
    // no effect for a partner window. The caller owns the window, while the rows behind it stay
    // with the fixture.
    std::unique_ptr<TSelectPayMoneyEditForm> open(TPaymentFamily f, TPaymentBinding binding,
                                                  const QString &bill = "B1")
    {
        auto w = std::make_unique<TSelectPayMoneyEditForm>(f, binding);
        if (binding == TPaymentBinding::Bill)
            w->BillRow = &openBills(f, bill);
        else
            w->PartnerRow = &openPartner(f);
        w->EmployeePicker = &employees;
        showActive(w.get());
        return w;
    }

    // Approves (or withdraws) the current row through 审核[F3] and the status dialog.
    void approve(TSelectPayMoneyEditForm &w, const char *to)
    {
        whenModalShown([to](QDialog *d) {
            auto *status = qobject_cast<TSetStatusForm *>(d);
            ASSERT_NE(status, nullptr);
            status->QXComboBox1->setCurrentText(u8s(to));
            status->Button_ok->click();
        });
        w.button_Ok->click();
    }

    // A stand-in bill picker: the window's statement is run, the bill `choose` is picked (none:
    // cancelled); `offered` gets the bills the statement lists.
    void standInPicker(TPaymentFamily f, const QString &choose, QStringList *offered = nullptr)
    {
        // `choose` and the pointer `offered` are captured by value because the hook runs later, at
        // the click. The list `offered` points to must therefore live until the hook is replaced
        // or the fixture restores it.
        UnpaidBillPicker(f) = [this, choose, offered](const TPaymentNames &n, const TBillPickRequest &r, TBillChoice &c) {
            EXPECT_TRUE(r.OnePartner);
            TQuery q;
            // The request's values travel with its SQL so the placeholders stay filled; the added
            // order makes the offered list the same on every run.
            q.SetStatement(TSqlCondition(r.Statement.sql() + " ORDER BY A.BILL_ID", r.Statement.values()));
            q.Open();
            for (q.First(); !q.Eof(); q.Next()) {
                if (offered)
                    *offered << q.FieldByName("BILL_RECORD_ID")->AsString();
                if (q.FieldByName("BILL_RECORD_ID")->AsString() != choose)
                    continue;
                for (const QString &col : {QString("BILL_RECORD_ID"), n.PartnerKey, n.PartnerColumn("_ID"),
                                           n.PartnerColumn("_NAME"), n.RegionColumn, n.BillTotal, n.BillPaid})
                    c.insert(col, q.FieldByName(col)->AsString());
            }
            // An empty `choose` still walks and records the list but reports a cancelled pick.
            return !choose.isEmpty();
        };
    }

    std::unique_ptr<TQXQuery> partners;
    TUnpaidBillPicker keptPickers[2];
    TSelectEmployeeForm employees;
};

TEST_F(PickWindowTest, BillWindowApprovesThroughTheOpenersBillRow)
{
    for (TPaymentFamily f : kBoth) {
        SCOPED_TRACE(names(f).Table.toStdString());
        addBill(f, "B1", 1000);
        auto w = open(f, TPaymentBinding::Bill);
        // Label200 holds the bill's total, Label500 the paid amount and Label600 what is still
        // owed. With nothing paid, total and owed are equal; after 300 is approved the last two
        // read 300 and 700.00.
        EXPECT_EQ(w->Label200->text(), "1000");
        EXPECT_EQ(w->Label600->text(), "1000");
        // A new payment is pre-filled with the unpaid amount; changed to 300 and saved.
        w->button_add->click();
        EXPECT_EQ(w->Query->FieldByName(names(f).Column("_MONEY"))->AsString(), "1000");
        w->Query->FieldByName(names(f).Column("_MONEY"))->SetAsFloat(300);
        w->button_save->click();
        ASSERT_EQ(w->Query->RecordCount(), 1);
        EXPECT_EQ(db.value(QString("SELECT BILL_RECORD_ID || '|' || %1 FROM %2").arg(names(f).PartnerKey, names(f).Table)).toString(),
                  "B1|" + partnerKey(f));
        approve(*w, "已审核");
        EXPECT_EQ(paid(f, "B1").toDouble(), 300);
        EXPECT_EQ(w->Label500->text(), "300");
        EXPECT_EQ(w->Label600->text(), "700.00"); // the installed bill amounts' two decimals
        // The opener's row carries the new amounts without a reload.
        EXPECT_EQ(bills->FieldByName(names(f).BillPaid)->AsFloat(), 300);
        EXPECT_EQ(bills->FieldByName(names(f).BillOwed)->AsString(), "700.00");
        // Withdrawing must undo the approval exactly: the paid amount returns from 300 to 0 and
        // the owed one from 700.00 to 1000.00.
        approve(*w, "未审核");
        EXPECT_EQ(paid(f, "B1").toDouble(), 0);
        EXPECT_EQ(w->Label600->text(), "1000.00");
        w->close();
    }
}

TEST_F(PickWindowTest, BillWindowPrefillsOverpaidAndReturnBillsNegative)
{
    struct Case
    {
        const char *what;
        double total, paid;
        const char *prefill;
    };
    // The prefill is the total less the paid amount, kept with its sign: 1000 - 1200 = -200, -400
    // - 0 = -400, 500 - 500 = 0.
    const Case cases[] = {
        {"overpaid", 1000, 1200, "-200"},
        {"a return", -400, 0, "-400"},
        {"paid in full", 500, 500, "0"},
    };
    for (TPaymentFamily f : kBoth)
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            // Each case uses the key B1 again, so the bill of the case before has to go.
            db.exec("DELETE FROM " + names(f).BillTable);
            addBill(f, "B1", c.total, c.paid);
            auto w = open(f, TPaymentBinding::Bill);
            w->button_add->click();
            EXPECT_EQ(w->Query->FieldByName(names(f).Column("_MONEY"))->AsString(), c.prefill);
            // The return column holds the negative part alone: -200 and -400 for the first two
            // cases, 0 for the bill paid in full.
            EXPECT_EQ(w->Query->FieldByName(names(f).ReturnColumn)->AsFloat(), std::min(0.0, c.total - c.paid));
            w->button_cancel->click();
            w->close();
        }
}

TEST_F(PickWindowTest, PartnerWindowPaysByBill)
{
    for (TPaymentFamily f : kBoth) {
        SCOPED_TRACE(names(f).Table.toStdString());
        addBill(f, "B1", 1000, 400);
        addBill(f, "B2", 500);        // never paid: offered
        addBill(f, "B3", 0);          // nothing to pay: not offered
        addBill(f, "B4", 300, 300);   // paid in full: not offered
        QStringList offered;
        standInPicker(f, "B1", &offered); // the program's picker is there before the window
        auto w = open(f, TPaymentBinding::Partner);
        EXPECT_TRUE(w->Button_Bill->isVisible());
        w->button_add->click();
        EXPECT_EQ(offered, QStringList({"B1", "B2"}));
        // 1000 with 400 paid proposes 600, rounded by the bill window's decimals.
        EXPECT_EQ(w->Query->FieldByName(names(f).Column("_MONEY"))->AsFloat(), 600);
        EXPECT_EQ(w->Query->FieldByName("BILL_RECORD_ID")->AsString(), "B1");
        w->button_save->click();
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM " + names(f).Table).toInt(), 1);
        // A cancelled pick adds nothing and gives 新增 back.
        standInPicker(f, QString());
        w->button_add->click();
        EXPECT_EQ(w->Query->State(), dsBrowse);
        EXPECT_TRUE(w->button_add->isEnabled());
        // Saving a payment without a bill is refused while paying by bill.
        w->button_edit->click();
        // The row was saved with B1; emptying the key in the edit state is what the save has to
        // turn down.
        w->Query->FieldByName("BILL_RECORD_ID")->SetAsString(QString());
        boxes.clear();
        w->button_save->click();
        EXPECT_EQ(boxes.texts(), QStringList{names(f).ByBillRefusal});
        // The cancel brings B1 back into the saved payment, and the detail button below opens that
        // bill.
        w->button_cancel->click();
        // 单据明细 shows the bill of the payment under the cursor, in either family; the field
        // settings go with the browse state.
        EXPECT_TRUE(w->Button_Bill->isEnabled());
        QString shown;
        // Both families' detail windows are caught through this one type; the object name is what
        // tells the purchase window from the sale one.
        testhelpers::whenModalShownAs<TSelectSellEndproductDetailShowForm>([&](TSelectSellEndproductDetailShowForm *bill) {
            testhelpers::DialogClosing closing{bill};
            shown = bill->objectName() + '/' + bill->QyNewMaster->FieldByName("BILL_ID")->AsString();
        });
        w->Button_Bill->click();
        EXPECT_EQ(shown, f == TPaymentFamily::Purchase ? "ShowStockEndproductDetailForm/B1"
                                                       : "ShowSellEndproductDetailForm/B1");
        EXPECT_TRUE(w->Button_Set->isEnabled());
        w->close();
    }
}

TEST_F(PickWindowTest, ProvidersPayThroughThePurchaseBillPicker)
{
    const TPaymentFamily f = TPaymentFamily::Purchase;
    addBill(f, "B1", 1000, 400);
    addBill(f, "B3", 0);
    auto w = open(f, TPaymentBinding::Partner);
    QStringList listed;
    whenModalShown([&listed](QDialog *d) {
        auto *picker = qobject_cast<TShowProviderStockFindForm *>(d);
        ASSERT_NE(picker, nullptr);
        for (picker->Query->First(); !picker->Query->Eof(); picker->Query->Next())
            listed << picker->Query->FieldByName("BILL_RECORD_ID")->AsString();
        // OK takes the current record, and the listing loop has moved past the end, so the cursor
        // is set on B1 first.
        ASSERT_TRUE(picker->Query->Locate("BILL_RECORD_ID", "B1"));
        picker->button_Ok->click();
    });
    w->button_add->click();
    EXPECT_EQ(listed, QStringList{"B1"});
    EXPECT_EQ(w->Query->FieldByName("BILL_RECORD_ID")->AsString(), "B1");
    EXPECT_EQ(w->Query->FieldByName(names(f).Column("_MONEY"))->AsFloat(), 600);
    w->button_cancel->click();
    w->close();
}

TEST_F(PickWindowTest, ProposedAmountsFollowTheDecimalsAndRule)
{
    struct Case
    {
        double total, paid;
        int decimals;
        const char *rule, *proposed;
    };
    // 600.06 becomes 600.1 at one decimal and 600 at none, while 599.96 keeps both its digits at
    // two. -0.25 becomes -0.3, so a half is rounded away from zero on the negative side too. With
    // an empty rule -200 still comes out with its two decimals.
    const Case cases[] = {
        {1000, 400, 1, "四舍五入", "600.0"},
        {1000, 399.94, 1, "四舍五入", "600.1"},
        {1000, 399.94, 0, "四舍五入", "600"},
        {1000, 400.04, 2, "四舍五入", "599.96"},
        {100, 100.25, 1, "四舍五入", "-0.3"},
        {1000, 1200, 2, "", "-200.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProposedPayment(c.total, c.paid, c.decimals, u8s(c.rule)), c.proposed);
}

// Paying by bill, a partner's payment is added through the member's bill picker: without one
// (the sale bill picker comes with the sale bill lists) 新增 is off and its key adds nothing;
// the bill window and plain adds need no picker.
TEST_F(PickWindowTest, WithoutTheBillPickerPayingByBillOffersNoAdd)
{
    struct Case
    {
        int mode;
        TPaymentBinding binding;
        bool picker, addOn;
    };
    // The add button is off in the first case alone: a partner's payment in mode 1 with no picker.
    // A bill window already knows its bill, and mode 0 asks for none.
    const Case cases[] = {
        {1, TPaymentBinding::Partner, false, false},
        {1, TPaymentBinding::Partner, true, true},
        {1, TPaymentBinding::Bill, false, true},
        {0, TPaymentBinding::Partner, false, true},
    };
    for (TPaymentFamily f : kBoth) {
        addBill(f, "B1", 100);
        for (const Case &c : cases) {
            SCOPED_TRACE(QString("%1 mode %2 binding %3 picker %4")
                             .arg(names(f).Table).arg(c.mode).arg(int(c.binding)).arg(c.picker).toStdString());
            PurchasePaymentMode = SaleReceiptMode = c.mode;
            // The picker of these cases cancels, which separates a button that is on from a
            // payment that is added.
            if (c.picker)
                standInPicker(f, QString());
            else
                UnpaidBillPicker(f) = TUnpaidBillPicker();
            auto w = open(f, c.binding);
            EXPECT_EQ(w->button_add->isEnabled(), c.addOn);
            pressKey(w.get(), Qt::Key_F5);
            // F5 starts an insert in the last two cases. In the second the button is on, but the
            // cancelled pick leaves the query browsing, so addOn alone would expect too much.
            EXPECT_EQ(w->Query->State() == dsInsert, c.addOn && (c.mode == 0 || c.binding == TPaymentBinding::Bill));
            if (w->Query->State() == dsInsert)
                w->button_cancel->click();
            EXPECT_EQ(w->button_add->isEnabled(), c.addOn);
            w->close();
        }
    }
}

TEST_F(PickWindowTest, ModeZeroAddsAtOnceAndSavesWithoutBill)
{
    // With mode 0 the add button goes straight to the insert state: no picker is asked, and the
    // detail button for the bill is hidden.
    PurchasePaymentMode = 0;
    SaleReceiptMode = 0;
    for (TPaymentFamily f : kBoth) {
        auto w = open(f, TPaymentBinding::Partner);
        EXPECT_FALSE(w->Button_Bill->isVisible());
        w->button_add->click();
        ASSERT_EQ(w->Query->State(), dsInsert);
        w->Query->FieldByName(names(f).Column("_MONEY"))->SetAsFloat(50);
        w->button_save->click();
        // A payment without a bill may be stored as NULL or as an empty text; the count takes
        // both.
        EXPECT_EQ(db.value(QString("SELECT COUNT(*) FROM %1 WHERE BILL_RECORD_ID IS NULL OR BILL_RECORD_ID = ''")
                               .arg(names(f).Table)).toInt(), 1);
        w->close();
    }
}

TEST_F(PickWindowTest, NumbersAreTheWorkingYearAndACounter)
{
    PurchasePaymentMode = 0;
    SaleReceiptMode = 0;
    for (TPaymentFamily f : kBoth) {
        (void)SaveSetting(names(f).NumberingSetting, u8s("是"));
        auto w = open(f, TPaymentBinding::Partner);
        // The number is the year 2026 followed by a six-digit counter: 2026 and 000001, then 2026
        // and 000002. Adding twice in one window shows that the counter moves on after a save, and
        // the second family starts from 1 again.
        for (const char *expected : {"2026000001", "2026000002"}) {
            w->button_add->click();
            w->Query->FieldByName(names(f).Column("_MONEY"))->SetAsFloat(10);
            w->button_save->click();
            EXPECT_EQ(w->Query->FieldByName(names(f).Column("_ID"))->AsString(), expected);
        }
        w->close();
    }
}

TEST_F(PickWindowTest, DeleteTakesTheDocumentsAndTheirCopies)
{
    // The folder must be there first, or the copy written below could not be opened.
    QDir().mkpath(attachments::DataFileFolder());
    for (TPaymentFamily f : kBoth) {
        const TPaymentNames &n = names(f);
        const QString docs = QString("QX_%1_MONEY_MASTER_FILE_TABLE").arg(f == TPaymentFamily::Purchase ? "STOCK" : "SELL");
        addBill(f, "B1", 100);
        addPayment(f, "R1", "B1", 100);
        db.exec(QString("INSERT INTO %1 (%2, FILE_RECORD_ID, FILE_TITLE_NAME) VALUES ('R1', 'D%3', 'a.txt')")
                    .arg(docs, n.RecordKey).arg(int(f)));
        const QString copy = attachments::StoredCopyPath(QString("D%1").arg(int(f)));
        {
            // The inner block closes the file before the window deletes it; Windows does not
            // remove a file that is still open this way.
            QFile out(copy);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        }
        for (TPaymentBinding binding : {TPaymentBinding::Bill, TPaymentBinding::Partner}) {
            if (db.value("SELECT COUNT(*) FROM " + n.Table).toInt() == 0)
                break;
            auto w = open(f, binding);
            // A refused document delete keeps the payment and its documents.
            fail("documents", true);
            boxes.clear();
            // One answer serves one confirmation, so it is given again before the second delete.
            boxes.answer(ui::MessageAnswer::Yes);
            w->button_delete->click();
            // The failure is switched off for the second delete. After the first, the payment and
            // the file copy must still be there; after the second, the payment, its document rows
            // and the copy must be gone.
            fail("documents", false);
            EXPECT_EQ(boxes.texts().last(), n.DocumentsFailed);
            EXPECT_EQ(w->Query->RecordCount(), 1);
            EXPECT_TRUE(QFile::exists(copy));
            boxes.answer(ui::MessageAnswer::Yes);
            w->button_delete->click();
            EXPECT_EQ(db.value("SELECT COUNT(*) FROM " + n.Table).toInt(), 0);
            EXPECT_EQ(db.value("SELECT COUNT(*) FROM " + docs).toInt(), 0);
            EXPECT_FALSE(QFile::exists(copy));
            EXPECT_EQ(w->Query->RecordCount(), 0);
            w->close();
        }
    }
}

// 电子文档 of the partner's and the bill's window opens the documents of the current payment with
// the window's rights, held while the list is up; an empty list gives the message.
TEST_F(PickWindowTest, DocumentsOpenTheListOfTheCurrentPaymentWithTheWindowsRights)
{
    const QString y = u8s("是"), n = u8s("否");
    for (TPaymentFamily f : kBoth) {
        SCOPED_TRACE(names(f).Table.toStdString());
        const int compose = f == TPaymentFamily::Purchase ? 2 : 1;
        addBill(f, "B1", 100);
        // These windows open before this family has a payment; the rows are added further down, so
        // the empty case has to come first.
        for (TPaymentBinding binding : {TPaymentBinding::Partner, TPaymentBinding::Bill}) {
            auto w = open(f, binding);
            ASSERT_TRUE(w->Query->IsEmpty());
            boxes.clear();
            w->button_File->click();
            EXPECT_EQ(boxes.texts(), QStringList{names(f).NoDocumentsOfEmpty});
            w->close();
        }
        // Two payments of the same bill, one document each: a list that ignored the current
        // payment would show two rows.
        addPayment(f, "R1", "B1", 40);
        addPayment(f, "R2", "B1", 60);
        addDocument(f, "R1", "D1", "a.txt");
        addDocument(f, "R2", "D2", "b.txt");
        for (TPaymentBinding binding : {TPaymentBinding::Partner, TPaymentBinding::Bill})
            // The documents follow the window's add right alone (the manage and delete
            // columns are not read).
            for (bool addRight : {true, false}) {
                // The grant is renewed before each window opens, and the first flag alone changes;
                // edit and delete of the document list must follow it.
                grant(compose, 4, {addRight ? y : n, y, y, y, y, y, y});
                auto w = open(f, binding);
                ASSERT_TRUE(w->Query->Locate(names(f).RecordKey, "R1"));
                const DocumentsSeen seen = pressDocuments(w->button_File);
                ASSERT_TRUE(seen.opened);
                EXPECT_EQ(seen.ownerKey, "R1");
                EXPECT_EQ(seen.rows, 1);
                EXPECT_TRUE(seen.heading.contains(f == TPaymentFamily::Purchase ? u8s("甲厂") : u8s("乙公司")))
                    << seen.heading.toStdString();
                EXPECT_TRUE(seen.held);
                EXPECT_TRUE(w->button_File->isEnabled());
                EXPECT_EQ(seen.edit, addRight);
                EXPECT_EQ(seen.del, addRight);
                w->close();
            }
        grant(compose, 4, {y, y, y, y, y, y, y});
    }
}

TEST_F(PickWindowTest, EmployeeAndValueListButtonsOnlyWhileEditing)
{
    // A tree of two departments, G001001 below G001. The one employee added belongs to G001, so
    // the lower department has nobody to pick.
    db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, COMPANY_NAME, PRIOR_ID) VALUES ('G001', '公司', 'G002')");
    db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, COMPANY_NAME, PRIOR_ID) VALUES ('G001001', '仓库', 'G001')");
    db.exec("INSERT INTO QX_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, COMPANY_ID) "
            "VALUES ('E1', '001', '王五', 'G001')");
    db.exec("INSERT INTO QX_STOCK_PAY_TEXT_FIELD1_TABLE (STOCK_PAY_TEXT_FIELD1) VALUES ('预付款')");
    const TPaymentNames &n = names(TPaymentFamily::Purchase);
    addBill(TPaymentFamily::Purchase, "B1", 100);
    auto w = open(TPaymentFamily::Purchase, TPaymentBinding::Bill);
    auto *employee = qobject_cast<TQXDBComboEdit *>(w->FieldControl(n.Column("_EMPLOYEE_NAME"), TFieldControlKind::Picker));
    auto *summary = qobject_cast<TQXDBComboEdit *>(w->FieldControl(n.Column("_TEXT_FIELD1"), TFieldControlKind::ValueList));
    ASSERT_TRUE(employee && summary);
    // Browsing: the buttons open nothing.
    int shown = 0;
    // Fires at 100 ms, inside the 200 ms wait, or inside the dialog's own event loop if a button
    // did open one; rejecting it keeps the test from hanging. The lambda writes to `shown` by
    // reference, so the wait has to outlast the timer.
    QTimer::singleShot(100, [&shown] {
        if (QDialog *d = testhelpers::activeModalDialog()) {
            ++shown;
            d->reject();
        }
    });
    employee->OnButtonClick(employee);
    summary->OnButtonClick(summary);
    QTest::qWait(200);
    EXPECT_EQ(shown, 0);
    w->button_add->click();
    ASSERT_EQ(w->Query->State(), dsInsert);
    // The employee picker in its department mode: OK needs a department node, then the name
    // of the node's current employee is written, none for a department without employees.
    struct Pick
    {
        const char *node; // the node selected before OK
        const char *name; // the name written
    };
    // The order counts: the first pass writes 王五, and the second must overwrite it with an empty
    // name.
    for (const Pick &pick : {Pick{"G001", "王五"}, Pick{"G001001", ""}}) {
        SCOPED_TRACE(pick.node);
        boxes.clear();
        whenModalShown([&pick, this](QDialog *d) {
            auto *picker = qobject_cast<TSelectEmployeeForm *>(d);
            ASSERT_NE(picker, nullptr);
            EXPECT_TRUE(picker->AllowNoEmployee);
            // Without a current node OK raises a message and keeps the picker open, so the same
            // dialog can then be used for the valid choice.
            picker->QXTreeView->setCurrentItem(nullptr);
            picker->Button_OK->click();
            EXPECT_EQ(boxes.last().text, u8s("必须选择一个部门[节点]"));
            EXPECT_TRUE(picker->isVisible());
            TQXTreeView *tree = picker->QXTreeView;
            tree->expandItem(tree->Root());
            QTreeWidgetItem *node = nullptr;
            for (QTreeWidgetItemIterator it(tree); *it && !node; ++it)
                if (tree->GetNodeID(*it) == QString::fromUtf8(pick.node))
                    node = *it;
            ASSERT_NE(node, nullptr);
            picker->QXTreeView->setCurrentItem(node);
            picker->Button_OK->click();
        });
        employee->OnButtonClick(employee);
        EXPECT_EQ(w->Query->FieldByName(n.Column("_EMPLOYEE_NAME"))->AsString(), u8s(pick.name));
    }
    // The value list of the summary.
    whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
    // The test put one value into the table behind the list, and confirming without selecting
    // anything must yield it.
    summary->OnButtonClick(summary);
    EXPECT_EQ(w->Query->FieldByName(n.Column("_TEXT_FIELD1"))->AsString(), u8s("预付款"));
    w->button_cancel->click();
    w->close();
}

TEST_F(PickWindowTest, PanelGeometryOfTheDefaultConfiguration)
{
    for (TPaymentFamily f : kBoth) {
        const TPaymentNames &n = names(f);
        addBill(f, "B1", 100);
        struct Case
        {
            TPaymentBinding binding;
            int height, noteTop;
        };
        // The record panel is one pixel higher in the bill window, while the note keeps its place
        // in both.
        for (const Case &c : {Case{TPaymentBinding::Partner, 74, 47}, Case{TPaymentBinding::Bill, 75, 47}}) {
            auto w = open(f, c.binding);
            EXPECT_EQ(w->PanelRecord->height(), c.height);
            QWidget *note = w->FieldControl(n.Column("_TEXT_NOTE"), TFieldControlKind::Plain);
            ASSERT_NE(note, nullptr);
            EXPECT_EQ(note->y(), c.noteTop);
            EXPECT_EQ(note->width(), 738);
            QWidget *summary = w->FieldControl(n.Column("_TEXT_FIELD1"), TFieldControlKind::ValueList);
            EXPECT_EQ(summary->geometry(), QRect(465, 7, 336, 20));
            EXPECT_EQ(w->SlotLabel(5)->text(), n.MoneyCaption);
            EXPECT_FALSE(w->SlotLabel(4)->isVisible());
            // The amount takes 20 characters in a client's receipts, 12 elsewhere.
            auto *amount = qobject_cast<QLineEdit *>(w->FieldControl(n.Column("_MONEY"), TFieldControlKind::Number));
            ASSERT_NE(amount, nullptr);
            EXPECT_EQ(amount->maxLength(),
                      f == TPaymentFamily::Sale && c.binding == TPaymentBinding::Partner ? 20 : 12);
            // Unplaced controls are no tab stops.
            QWidget *spare = w->FieldControl(n.Column("_TEXT_FIELD2"), TFieldControlKind::Plain);
            EXPECT_FALSE(spare->isVisible());
            EXPECT_FALSE(spare->isEnabledTo(w.get()) && spare->isVisible());
            testhelpers::grabToPng(w.get(), QString("%1_%2").arg(w->objectName()).arg(int(f)));
            w->close();
        }
    }
}

// The two button rows: the commands from 99 on in row one; 设置 or 单据明细 at 288 in row two
// moving 审核 and 关闭 from 327 and 403 to 364 and 440.
TEST_F(PickWindowTest, ButtonPlacesByBindingModeAndAdministrator)
{
    struct Case
    {
        TPaymentBinding binding;
        int mode;
        bool admin;
        int ok, close;
    };
    // The last two numbers are the left edges of 审核 and 关闭. With a button at 288 they follow it in
    // steps of its width: 288 + 76 = 364, 364 + 76 = 440. Without one they stand at 327 and 327 +
    // 76 = 403.
    const Case cases[] = {{TPaymentBinding::Partner, 1, false, 364, 440}, {TPaymentBinding::Partner, 0, false, 327, 403},
                          {TPaymentBinding::Partner, 0, true, 364, 440},  {TPaymentBinding::Bill, 1, false, 327, 403},
                          {TPaymentBinding::Bill, 1, true, 364, 440}};
    for (TPaymentFamily f : kBoth) {
        addBill(f, "B1", 100);
        for (const Case &c : cases) {
            SCOPED_TRACE(QString("%1 mode %2 admin %3").arg(int(c.binding)).arg(c.mode).arg(c.admin).toStdString());
            PurchasePaymentMode = SaleReceiptMode = c.mode;
            IsAdministrator = c.admin;
            auto w = open(f, c.binding);
            // Eight buttons of 76 pixels stand side by side from 99, so the last one starts at 99
            // + 7 * 76 = 631.
            int left = 99;
            for (QWidget *b : {static_cast<QWidget *>(w->button_add), static_cast<QWidget *>(w->button_edit),
                               static_cast<QWidget *>(w->button_delete), static_cast<QWidget *>(w->button_save),
                               static_cast<QWidget *>(w->button_cancel), static_cast<QWidget *>(w->button_find),
                               static_cast<QWidget *>(w->Button_Print), static_cast<QWidget *>(w->button_File)}) {
                EXPECT_EQ(b->geometry(), QRect(left, 8, 76, 27)) << b->objectName().toStdString();
                EXPECT_TRUE(b->isVisible());
                left += 76;
            }
            // In these cases an administrator's window has 设置 in that place and another one 单据明细.
            // The pointer is used when 审核 is expected at 364, which is when a button must stand
            // before it.
            QWidget *second = c.admin ? static_cast<QWidget *>(w->Button_Set) : static_cast<QWidget *>(w->Button_Bill);
            if (c.ok == 364) {
                EXPECT_TRUE(second->isVisible());
                EXPECT_EQ(second->geometry(), QRect(288, 35, 76, 27));
            }
            EXPECT_EQ(w->button_Ok->geometry(), QRect(c.ok, 35, 76, 27));
            EXPECT_EQ(w->button_close->geometry(), QRect(c.close, 35, 76, 27));
            if (f == TPaymentFamily::Purchase && c.mode == 1 && c.binding == TPaymentBinding::Partner)
                testhelpers::grabToPng(w.get(), "partner_payments_buttons");
            w->close();
        }
    }
    // The loops leave the modes and the administrator flag at their last case; they are set back
    // here.
    PurchasePaymentMode = SaleReceiptMode = 1;
    IsAdministrator = false;
}

// The header's labels stand on its face; the partner captions come from the partner layout as
// they are: a layout with rows but none for the number empties the program-wide caption (the
// management window keeps the one before).
TEST_F(PickWindowTest, HeaderFaceAndPartnerCaptionsOfALayoutWithoutTheNumber)
{
    for (TPaymentFamily f : kBoth) {
        const TPaymentNames &n = names(f);
        addBill(f, "B1", 100);
        // The layout gets a row for the partner's name and none for its number, which is the case
        // under test.
        db.execValues(QStringLiteral("INSERT INTO %1 (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_ORDER) "
                                     "VALUES (?, ?, 1)").arg(n.PartnerFieldTable),
                      {n.PartnerColumn("_NAME"), u8s("往来单位")});
        for (TPaymentBinding binding : {TPaymentBinding::Partner, TPaymentBinding::Bill}) {
            // The old captions are planted anew for each window, as opening one overwrites them;
            // otherwise the second pass could not tell an emptied caption from one left empty by
            // the first.
            PartnerIdCaption(n) = u8s("旧编号");
            PartnerNameCaption(n) = u8s("旧名称");
            auto w = open(f, binding);
            ASSERT_NE(w->QXPanel1, nullptr);
            EXPECT_EQ(w->QXPanel1->parentWidget(), w->Panel4);
            // The face covers the panel from corner to corner; the bill window's panel is taller,
            // 53 against 30, as it carries the amounts as well.
            EXPECT_EQ(w->QXPanel1->geometry(), QRect(QPoint(0, 0), w->Panel4->size()));
            EXPECT_EQ(w->Panel4->height(), binding == TPaymentBinding::Bill ? 53 : 30);
            for (QLabel *l : {w->Label800, w->Label100, w->Label900, w->Label1100})
                EXPECT_EQ(l->parentWidget(), w->QXPanel1);
            if (binding == TPaymentBinding::Bill) {
                for (QLabel *l : {w->Label300, w->Label200, w->Label400, w->Label500, w->Label700, w->Label600})
                    EXPECT_EQ(l->parentWidget(), w->QXPanel1);
            }
            EXPECT_EQ(PartnerIdCaption(n), QString());
            EXPECT_EQ(PartnerNameCaption(n), u8s("往来单位"));
            EXPECT_EQ(w->Label800->text(), QString());
            EXPECT_EQ(w->Label900->text(), u8s("往来单位"));
            EXPECT_EQ(w->Label100->text(), f == TPaymentFamily::Purchase ? "V01" : "K01");
            bool idEntry = false;
            for (const TFieldsData &e : w->Descriptions.Fields)
                idEntry = idEntry || e.FieldName == n.PartnerColumn("_ID");
            EXPECT_FALSE(idEntry);
            if (binding == TPaymentBinding::Bill)
                testhelpers::grabToPng(w.get(), QString("header_%1").arg(int(f)));
            w->close();
        }
        // Opened from the bill management list: its bill header layout names the partner's
        // name, not its number.
        SeedBillFieldRows(n);
        // Declared outside the block below, so that it outlives the window that points to it.
        TQXQuery headerLayout;
        headerLayout.SQL().SetText(QStringLiteral("SELECT * FROM %1 ORDER BY FIELD_ORDER")
                                       .arg(f == TPaymentFamily::Purchase ? "SYS_STOCK_MASTER_FIELD_TABLE"
                                                                          : "SYS_SELL_MASTER_FIELD_TABLE"));
        headerLayout.OpenData();
        {
            PartnerIdCaption(n) = u8s("旧编号");
            // Built by hand instead of through open(), because PartnerFieldQuery has to be set
            // before the window is shown.
            auto w = std::make_unique<TSelectPayMoneyEditForm>(f, TPaymentBinding::Bill);
            w->BillRow = &openBills(f, "B1");
            w->PartnerFieldQuery = &headerLayout;
            w->EmployeePicker = &employees;
            showActive(w.get());
            EXPECT_EQ(PartnerIdCaption(n), QString());
            // With PartnerFieldQuery set, the name comes from the header layout and not from the
            // 往来单位 row added above.
            EXPECT_EQ(PartnerNameCaption(n), f == TPaymentFamily::Purchase ? u8s("厂商名称") : u8s("客户名称"));
            EXPECT_EQ(w->Label900->text(), PartnerNameCaption(n));
            w->close();
        }
        PartnerIdCaption(n) = u8s("旧编号");
        // The name caption goes back to the partner layout's 往来单位, which shows that the build did
        // write captions while leaving the number's alone.
        BuildPaymentDescriptions(n, DefaultPaymentRows(n), TPaymentList::Management, nullptr);
        EXPECT_EQ(PartnerIdCaption(n), u8s("旧编号"));
        EXPECT_EQ(PartnerNameCaption(n), u8s("往来单位"));
    }
}

} // namespace

namespace {

// "设置" opens the payment layout; a field saved there shows in the rebuilt panel and list.
// Counts the shows of the widget it watches.
struct ShowCounter : QObject
{
    int shown = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            ++shown;
        return false;
    }
};

TEST_F(PickWindowTest, TheSettingsButtonOpensThePaymentLayoutAndThePanelFollowsIt)
{
    // Set before open(), since the settings button has to be visible as soon as the window is up.
    IsAdministrator = true;
    for (TPaymentFamily f : {TPaymentFamily::Purchase, TPaymentFamily::Sale}) {
        auto w = open(f, TPaymentBinding::Partner);
        ASSERT_TRUE(w->Button_Set->isVisible());
        bool opened = false;
        // Handlers are nested like the dialogs: this one gets the layout, and arms the inner one
        // for the field dialog before the slot button is clicked, as that click returns when the
        // field dialog is closed. Without `opened`, a click that raised nothing would pass unseen.
        whenModalShown([&opened](QDialog *d) {
            auto *layout = qobject_cast<TSetPaymentFieldForm *>(d);
            ASSERT_NE(layout, nullptr) << d->metaObject()->className();
            opened = true;
            whenModalShown([](QDialog *slot) {
                auto *dialog = qobject_cast<TSelectPaymentFieldForm *>(slot);
                ASSERT_NE(dialog, nullptr);
                dialog->QXEdit1->setText(u8s("凭证号"));
                dialog->QXComboBox1->setCurrentText(u8s("3字符字段"));
                dialog->Button_ok->click();
            });
            layout->SpeedButtons[19]->click();
            layout->Button_Close->click();
        });
        // "正在处理数据......" stands in the grid's place while the layout is rebuilt.
        ASSERT_NE(w->PanelShow, nullptr);
        EXPECT_EQ(w->PanelShow->font().family(), u8s("隶书"));
        EXPECT_EQ(w->PanelShow->font().pixelSize(), 35);
        EXPECT_TRUE(w->PanelShow->font().bold());
        // Installed after the window is up, so the shows it counts come from the layout change:
        // one for the busy text. The counter is local to the loop body, and Qt drops a destroyed
        // filter by itself.
        ShowCounter busyShown;
        w->PanelShow->installEventFilter(&busyShown);
        w->Button_Set->click();
        EXPECT_TRUE(opened);
        EXPECT_EQ(busyShown.shown, 1);
        EXPECT_FALSE(w->PanelShow->isVisible());
        EXPECT_TRUE(w->DBGrid->isVisible());
        // The field saved above must turn up as TEXT_FIELD3 of the family, with its control
        // visible in the rebuilt panel.
        const QString stem = f == TPaymentFamily::Purchase ? "STOCK_PAY" : "SELL_PAY";
        QWidget *box = w->FieldControl(stem + "_TEXT_FIELD3", TFieldControlKind::Plain);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_TRUE(w->Query->Active());
        w->close();
    }
    IsAdministrator = false;
}

} // namespace
