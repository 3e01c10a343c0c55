// The management windows of payments and receipts and their record dialog, both members,
// driven on the offscreen platform; the unpaid-bill picker is a stand-in that runs the
// dialog's statement.
#include "payments/PaymentFixture.h"

#include "attachments/core/AttachmentRows.h"

#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXPanelUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/find/FindConditionUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/find/QXFindFormUnit.h"
#include "payments/windows/EditPayMoneyFormUnit.h"
#include "payments/layouts/PaymentLayoutFormsUnit.h"
#include "payments/windows/PayMoneyFormUnit.h"

#include "bills/display/PurchaseBillShowFormsUnit.h"
#include "bills/display/ShowSellEndproductDetailFormUnit.h"
#include "payments/windows/PaymentPickersUnit.h"
#include "bills/pickers/ShowProviderStockFindFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"

#include <QLayout>
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include "registers/fields/SelectFieldFormUnit.h"
#include "component/controls/QXEditUnit.h"

using testhelpers::whenModalShown;
using testhelpers::whenWindowShownAs;

namespace {

// The families a test runs through when it treats payments and receipts alike. Both live in one
// database with tables of their own, so the second pass does not see the first one's payments.
const TPaymentFamily kBoth[] = {TPaymentFamily::Purchase, TPaymentFamily::Sale};

// Fixture for the management windows. It grants both payment programs in full, fills the region
// trees and remembers the two bill pickers, which are program-wide and which several tests
// replace.
class ManagementTest : public PaymentTest
{
protected:
    ManagementTest()
    {
        InstallComponentDialogs();
        const QString y = u8s("是");
        grant(2, 4, {y, y, y, y, y, y, y});
        grant(1, 4, {y, y, y, y, y, y, y});
        // UnpaidBillPicker gives access to the program's own function object, so assigning to it
        // in a test changes it for everything that follows. The copies are taken here, before a
        // test can touch them. Partner pickers are not covered, so a test that replaces one
        // restores it itself.
        keptPickers[0] = UnpaidBillPicker(TPaymentFamily::Purchase);
        keptPickers[1] = UnpaidBillPicker(TPaymentFamily::Sale);
        // Two regions under the root G001. 001 is the one the fixture's payments stand in, 002 is
        // the target when a payment is moved.
        db.exec("INSERT INTO QX_PROVIDER_REGION_TABLE (PROVIDER_REGION_ID, PROVIDER_REGION_NAME, PRIOR_ID, ORDER_ID) "
                "VALUES ('001', '华北', 'G001', 1), ('002', '华南', 'G001', 2)");
        db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, PRIOR_ID, ORDER_ID) "
                "VALUES ('001', '华北', 'G001', 1), ('002', '华南', 'G001', 2)");
    }
    ~ManagementTest() override
    {
        // The pickers of the program come back for the next test.
        UnpaidBillPicker(TPaymentFamily::Purchase) = keptPickers[0];
        UnpaidBillPicker(TPaymentFamily::Sale) = keptPickers[1];
    }

    // The window shown, its opening find answered with "全部数据" or closed.
    std::unique_ptr<TPayMoneyForm> open(TPaymentFamily f, bool allData = true)
    {
        // The find dialog comes up while the window is being shown, so its answer has to be set
        // before showActive. With allData false the dialog is closed instead, and the window stays
        // open with an empty list.
        auto w = std::make_unique<TPayMoneyForm>(f);
        whenModalShown([allData](QDialog *d) { testhelpers::clickButton(d, allData ? u8s("全部数据") : u8s("关闭")); });
        showActive(w.get());
        testhelpers::processEvents();
        return w;
    }

    // A module window frees itself when it closes.
    static void shut(std::unique_ptr<TPayMoneyForm> &w)
    {
        // release() gives up ownership before close(), because the window deletes itself. Keeping
        // it in the unique_ptr would delete it a second time. The events processed afterwards let
        // that deletion take place before the test goes on.
        w.release()->close();
        testhelpers::processEvents();
    }

    // Index 0 is the purchase picker and index 1 the sale picker, in the constructor and in the
    // destructor alike.
    TUnpaidBillPicker keptPickers[2];

    // Presses whatever opens the status dialog and picks the status named by to. The press is
    // passed in, so the same helper serves the list's button and the record dialog's, and the
    // dialog is answered from within the press.
    void approve(std::function<void()> press, const char *to)
    {
        whenModalShown([to](QDialog *d) {
            auto *status = qobject_cast<TSetStatusForm *>(d);
            ASSERT_NE(status, nullptr);
            status->QXComboBox1->setCurrentText(u8s(to));
            status->Button_ok->click();
        });
        press();
    }
};

// Opens each window twice, once with the find closed and once with all data. The first opening
// must leave an active but empty query, so that later steps can work on it without a special case.
TEST_F(ManagementTest, OpeningListsNothingUntilAFindAndThenEveryPayment)
{
    for (TPaymentFamily f : kBoth) {
        addPayment(f, "R1", QString(), 10);
        addPayment(f, "R2", QString(), 20);
        auto none = open(f, false);
        ASSERT_TRUE(none->Query->Active());
        EXPECT_EQ(none->Query->RecordCount(), 0);
        EXPECT_EQ(none->Label1->Caption(), u8s("查找条件：不显示资料"));
        shut(none);
        auto all = open(f);
        EXPECT_EQ(all->Query->RecordCount(), 2);
        // An empty configuration got its six rows (slot 4 free) and the partner layout its own.
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM " + names(f).FieldTable).toInt(), 6);
        // Six rows with slot 4 unused means that the orders are not simply 1 to 6. A count of six
        // alone would not notice a row placed in the free slot.
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM " + names(f).FieldTable + " WHERE FIELD_ORDER = 4").toInt(), 0);
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM " + names(f).PartnerFieldTable).toInt(), 10);
        // The default columns: status, the configured fields, the partner name, the audit.
        QStringList shown;
        // The query holds more fields than the grid shows. Hidden ones are skipped, so the list is
        // that of the columns a user sees, from left to right.
        for (int i = 0; i < all->Query->FieldCount(); ++i)
            if (all->Query->Fields(i)->Visible())
                shown << all->Query->Fields(i)->DisplayLabel();
        // Only the first eight captions are compared. The audit columns after them may change
        // without touching this test.
        EXPECT_EQ(shown.mid(0, 8), QStringList({u8s("状态"), names(f).IdCaption, names(f).DateCaption, u8s("摘要"),
                                               names(f).MoneyCaption, u8s("经办人员"), u8s("备注"),
                                               names(f).PartnerNameCaption}));
        shut(all);
    }
}

// Takes one payment of 400 on a bill of 1000 through its states, and each step starts where the
// last one ended: unapproved, approved, unapproved, a failed approval, moved, deleted. Steps
// cannot be reordered without changing the expected values.
TEST_F(ManagementTest, ApprovalMoveAndDeleteFromTheList)
{
    for (TPaymentFamily f : kBoth) {
        SCOPED_TRACE(names(f).Table.toStdString());
        addBill(f, "B1", 1000);
        addPayment(f, "R1", "B1", 400);
        // A known approver is written directly, so that a status change which changes nothing
        // would be noticed if it still replaced the name.
        db.exec(QString("UPDATE %1 SET VERIFY_NAME = '李四'").arg(names(f).Table));
        auto w = open(f);
        ASSERT_EQ(w->Query->RecordCount(), 1);
        // The same status writes nothing, not even the approver.
        approve([&] { w->button_check->click(); }, "未审核");
        EXPECT_EQ(db.value("SELECT VERIFY_NAME FROM " + names(f).Table).toString(), u8s("李四"));
        approve([&] { w->button_check->click(); }, "已审核");
        // The approval carries the amount to the bill: its paid sum goes from 0 to 400. Taking the
        // approval back below brings it to 0 again.
        EXPECT_EQ(paid(f, "B1").toDouble(), 400);
        // An approved payment is neither moved nor deleted.
        boxes.clear();
        w->Button_Other->click();
        EXPECT_EQ(boxes.texts(), QStringList{u8s("状态是\"已审核\"的记录不能移动")});
        boxes.clear();
        // Yes stands ready in case a question should come, so the row survives because of its
        // status and not because the question was declined.
        boxes.answer(ui::MessageAnswer::Yes);
        w->button_delete->click();
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM " + names(f).Table).toInt(), 1);
        // A failing bill update leaves the payment as it was.
        approve([&] { w->button_check->click(); }, "未审核");
        EXPECT_EQ(paid(f, "B1").toDouble(), 0);
        // From here the bill update fails until it is switched off again. The payment's status and
        // the bill belong to one step, so the failing half must undo the other.
        fail("bill", true);
        boxes.clear();
        approve([&] { w->button_check->click(); }, "已审核");
        fail("bill", false);
        EXPECT_EQ(boxes.texts(), QStringList{names(f).BillWriteFailed});
        EXPECT_EQ(status(f, "R1"), kPaymentNotApproved);
        // The status is checked in the database and in the window's own row. If the table were
        // rolled back but the list still said approved, the next press would start from a wrong
        // state.
        EXPECT_EQ(w->Query->FieldByName("STATUS")->AsString(), kPaymentNotApproved);
        // Moved to the second region.
        whenModalShown([](QDialog *d) {
            // The region is set on the picker directly and accepted, so the test does not depend
            // on how the tree is drawn or clicked.
            auto *picker = qobject_cast<TSelectCodeTreeForm *>(d);
            ASSERT_NE(picker, nullptr);
            picker->NodeID = "002";
            picker->NodeName = u8s("华南");
            picker->accept();
        });
        w->Button_Other->click();
        EXPECT_EQ(db.value("SELECT " + names(f).RegionColumn + " FROM " + names(f).Table).toString(), "002");
        boxes.answer(ui::MessageAnswer::Yes);
        w->button_delete->click();
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM " + names(f).Table).toInt(), 0);
        shut(w);
    }
}

// 删除: the status rule and the question come first, then the payment's documents and the row
// in one step. Fault mended: the documents were deleted before the status rule and the
// question, so a failing document delete was all the user read, even for an approved payment.
TEST_F(ManagementTest, DeleteAsksBeforeItTouchesThePaymentsDocuments)
{
    // Each case combines a status, an answer and whether the document delete fails, and says if
    // the payment may go. The one deleting case is unapproved, answered Yes, with working
    // documents; each other case changes at least one of these.
    const struct
    {
        const char *name;
        const char *status;
        ui::MessageAnswer answer;
        bool failingDocuments;
        bool deleted;
    } cases[] = {
        {"approved", "已审核", ui::MessageAnswer::Yes, false, false},
        {"approved, documents that cannot be deleted", "已审核", ui::MessageAnswer::Yes, true, false},
        {"answered No", "未审核", ui::MessageAnswer::No, false, false},
        {"answered Yes", "未审核", ui::MessageAnswer::Yes, false, true},
        {"documents that cannot be deleted", "未审核", ui::MessageAnswer::Yes, true, false},
    };
    // The test writes document copies itself, so the folder has to exist before the first one is
    // opened for writing.
    QDir().mkpath(attachments::DataFileFolder());
    for (TPaymentFamily f : kBoth) {
        const TPaymentNames &n = names(f);
        // The document table's name differs by one word: QX_STOCK_MONEY_MASTER_FILE_TABLE for
        // payments and QX_SELL_MONEY_MASTER_FILE_TABLE for receipts.
        const QString docs = QString("QX_%1_MONEY_MASTER_FILE_TABLE").arg(f == TPaymentFamily::Purchase ? "STOCK" : "SELL");
        for (const auto &c : cases) {
            SCOPED_TRACE(QString("%1, %2").arg(n.Table, c.name).toStdString());
            // In four of the five cases the payment survives, and the row of GONE stays in every
            // case. Both tables are emptied so that R1 can be added again and the counts start
            // from one.
            db.exec("DELETE FROM " + n.Table);
            db.exec("DELETE FROM " + docs);
            addPayment(f, "R1", QString(), 10, c.status);
            // The payment's document, and one left by a payment deleted before.
            for (const char *owner : {"R1", "GONE"}) {
                const QString file = QString("F_%1").arg(owner);
                db.execValues(QString("INSERT INTO %1 (%2, FILE_RECORD_ID, FILE_TITLE_NAME) VALUES (?, ?, 'a.txt')")
                                  .arg(docs, n.RecordKey),
                              {QString::fromLatin1(owner), file});
                // Each document is a row and a stored copy on disk. Both are made here, because
                // the checks below follow them separately.
                QFile out(attachments::StoredCopyPath(file));
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write("x");
            }
            auto w = open(f);
            ASSERT_EQ(w->Query->RecordCount(), 1);
            // Set after the window has opened and removed right after the press, so the failure
            // hits the delete alone and not the opening or the queries that check the result.
            fail("documents", c.failingDocuments);
            boxes.clear();
            boxes.answer(c.answer);
            w->button_delete->click();
            testhelpers::processEvents();
            fail("documents", false);

            // Exactly one box in the approved cases, even with failing documents: neither the
            // question nor the document error may appear, as the status rule ends the delete
            // before both.
            if (QString::fromUtf8(c.status) == kPaymentApproved) {
                // Only the status rule speaks.
                ASSERT_EQ(boxes.count(), 1);
                EXPECT_TRUE(boxes.texts()[0].contains(u8s("的记录不能删除"))) << boxes.texts()[0].toStdString();
            } else if (c.failingDocuments) {
                // The order of the two texts matters. The question must come first and the failure
                // second, which shows that the documents were not touched before the user had
                // agreed.
                EXPECT_EQ(boxes.texts(), (QStringList{u8s("请确认是否删除 ?"), n.DocumentsFailed}));
            } else {
                EXPECT_EQ(boxes.texts(), QStringList{u8s("请确认是否删除 ?")});
            }
            // The table and the open list are checked separately, so the list may neither keep a
            // deleted row nor lose one that is still stored.
            EXPECT_EQ(db.value("SELECT COUNT(*) FROM " + n.Table).toInt(), c.deleted ? 0 : 1);
            EXPECT_EQ(w->Query->RecordCount(), c.deleted ? 0 : 1);
            // The inner select orders the ids before they are joined, which makes the string
            // comparable: F_GONE,F_R1 while the payment stands and F_GONE once it is deleted.
            EXPECT_EQ(db.value("SELECT GROUP_CONCAT(FILE_RECORD_ID) FROM (SELECT FILE_RECORD_ID FROM " + docs +
                               " ORDER BY FILE_RECORD_ID)")
                          .toString(),
                      c.deleted ? "F_GONE" : "F_GONE,F_R1");
            // The copy on disk follows the payment. If the delete fails or is refused, the file
            // must still be there, or the kept row would point at nothing.
            EXPECT_EQ(QFile::exists(attachments::StoredCopyPath("F_R1")), !c.deleted);
            // The copy of the document whose payment is gone goes with a delete, its row stays.
            EXPECT_EQ(QFile::exists(attachments::StoredCopyPath("F_GONE")), !c.deleted);
            shut(w);
        }
    }
}

// 相关电子文档资料 opens the documents of the payment under the cursor, held while the list is
// up, with the date and partner in its heading and the window's own rights: without the delete
// right the list deletes nothing. An empty list gives the window's message and opens nothing.
TEST_F(ManagementTest, DocumentsOpenTheListOfThePaymentUnderTheCursorWithTheWindowsRights)
{
    const QString y = u8s("是"), n = u8s("否");
    for (TPaymentFamily f : kBoth) {
        SCOPED_TRACE(names(f).Table.toStdString());
        const int compose = f == TPaymentFamily::Purchase ? 2 : 1;
        // The empty list is tried before any payment is added, while the rights are complete, so
        // the message can only be about the empty list.
        auto empty = open(f);
        boxes.clear();
        empty->SpeedButton4->click();
        EXPECT_EQ(boxes.texts(), QStringList{names(f).NoDocumentsOfEmpty});
        EXPECT_TRUE(empty->SpeedButton4->isEnabled());
        shut(empty);

        addPayment(f, "R1", QString(), 10);
        addPayment(f, "R2", QString(), 20);
        addDocument(f, "R1", "D1", "a.txt");
        addDocument(f, "R2", "D2", "b.txt");
        addDocument(f, "R2", "D3", "c.txt");
        // The documents follow the window's add right alone (the delete column is not read).
        for (bool addRight : {true, false}) {
            // Only the first flag changes between the two passes. The delete flag stays at 是 both
            // times, and still the list loses its delete button together with add.
            grant(compose, 4, {addRight ? y : n, y, y, y, y, y, y});
            auto w = open(f);
            ASSERT_TRUE(w->Query->Locate(names(f).RecordKey, "R2"));
            // pressDocuments presses the button and reports what the document list showed while it
            // was up. Held is among it, since that state is over when the call returns.
            const DocumentsSeen seen = pressDocuments(w->SpeedButton4);
            ASSERT_TRUE(seen.opened);
            EXPECT_EQ(seen.ownerKey, "R2");
            // R2 has two documents and R1 one. A count of 2 with the owner R2 shows the list
            // follows the cursor; all documents together would be 3.
            EXPECT_EQ(seen.rows, 2);
            EXPECT_TRUE(seen.heading.contains("2026-05-04")) << seen.heading.toStdString();
            EXPECT_TRUE(seen.heading.contains(f == TPaymentFamily::Purchase ? u8s("甲厂") : u8s("乙公司")))
                << seen.heading.toStdString();
            EXPECT_TRUE(seen.held);
            EXPECT_TRUE(w->SpeedButton4->isEnabled());
            EXPECT_EQ(seen.add, addRight);
            EXPECT_EQ(seen.del, addRight);
            shut(w);
        }
        grant(compose, 4, {y, y, y, y, y, y, y});
    }
}

// Follows one payment by bill from the empty dialog to the approved record: the two refusals on
// save, the picked bill with its proposed amount, an emptied amount, the save and the approval
// inside the dialog. The bill picker is replaced by a function that runs the statement the dialog
// hands over.
TEST_F(ManagementTest, TheDialogPaysAnyPartnersUnpaidBill)
{
    for (TPaymentFamily f : kBoth) {
        SCOPED_TRACE(names(f).Table.toStdString());
        const TPaymentNames &n = names(f);
        // 1000 due with 400 paid leaves 600 to pay. B2 has no paid amount given and must still be
        // offered, while B3 has nothing due and must be left out.
        addBill(f, "B1", 1000, 400);
        addBill(f, "B2", 500); // never paid
        addBill(f, "B3", 0);   // nothing to pay
        auto w = open(f);
        QStringList offered;
        UnpaidBillPicker(f) = [&offered](const TPaymentNames &names, const TBillPickRequest &r, TBillChoice &c) {
            EXPECT_FALSE(r.OnePartner);
            TQuery q;
            // Adds an order to the dialog's statement and passes its bound values on unchanged.
            // With the order fixed, offered can be compared as a list and the first row is known
            // to be B1.
            q.SetStatement(TSqlCondition(r.Statement.sql() + " ORDER BY A.BILL_ID", r.Statement.values()));
            q.Open();
            for (q.First(); !q.Eof(); q.Next())
                offered << q.FieldByName("BILL_RECORD_ID")->AsString();
            // The loop has run to the end of the query, so it goes back to the first row before
            // the values are read. The pick is therefore B1.
            q.First();
            // These are the columns copied into the choice: the bill, the partner's key, number
            // and name, the region, and the two amounts from which the remainder is formed.
            for (const QString &col : {QString("BILL_RECORD_ID"), names.PartnerKey, names.PartnerColumn("_ID"),
                                       names.PartnerColumn("_NAME"), names.RegionColumn, names.BillTotal, names.BillPaid})
                c.insert(col, q.FieldByName(col)->AsString());
            return true;
        };
        // Paying by bill the partner picker never shows.
        int partnerPicks = 0;
        // Kept here and put back after the dialog, because the fixture restores the bill pickers
        // alone.
        const TPartnerPicker kept = PartnerPicker(f);
        PartnerPicker(f) = [&partnerPicks](const TPaymentNames &, const TPartnerPickRequest &, TBillChoice &) {
            ++partnerPicks;
            return false;
        };
        bool checked = false;
        whenWindowShownAs<TEditPayMoneyForm>([&](TEditPayMoneyForm *d) {
            checked = true;
            EXPECT_EQ(d->EditDataSet->State(), dsInsert);
            EXPECT_EQ(d->Button_Provider->text(), f == TPaymentFamily::Purchase ? u8s("厂商选择") : u8s("客户选择"));
            // The checks in their order: the amount, then the partner.
            boxes.clear();
            d->button_save->click();
            EXPECT_EQ(boxes.texts(), QStringList{u8s("付款金额字段必须输入")});
            // An amount of 1 gets the save past the first check so that the partner check is
            // reached. The pick then has to replace it with the remainder, 1000 - 400 = 600.
            d->EditDataSet->FieldByName(n.Column("_MONEY"))->SetAsFloat(1);
            boxes.clear();
            d->button_save->click();
            EXPECT_EQ(boxes.texts(), QStringList{n.ChoosePartner});
            d->Button_Provider->click();
            EXPECT_EQ(offered, QStringList({"B1", "B2"}));
            EXPECT_EQ(d->EditDataSet->FieldByName(n.Column("_MONEY"))->AsFloat(), 600);
            EXPECT_EQ(d->Label24->Caption(), n.PartnerIdCaption + ":" + (f == TPaymentFamily::Purchase ? "V01" : "K01") +
                                                 "  " + n.PartnerNameCaption + ":" +
                                                 (f == TPaymentFamily::Purchase ? u8s("甲厂") : u8s("乙公司")));
            EXPECT_TRUE(qobject_cast<TQXPanel *>(d->Label24->parentWidget())); // the painted band
            // An emptied amount is refused by its field, whatever the control shows.
            d->EditDataSet->FieldByName(n.Column("_MONEY"))->Clear();
            boxes.clear();
            d->button_save->click();
            EXPECT_EQ(boxes.texts(), QStringList{u8s("付款金额字段必须输入")});
            d->EditDataSet->FieldByName(n.Column("_MONEY"))->SetAsFloat(600);
            // After the save the dialog is in browse, and the approval that follows works on a
            // stored record. The status dialog opens on top of this one, so approve is called from
            // within the handler.
            d->button_save->click();
            EXPECT_EQ(d->EditDataSet->State(), dsBrowse);
            // Approved in the dialog: the bill is paid in full.
            approve([d] { d->button_Ok->click(); }, "已审核");
            EXPECT_EQ(d->Panel3->text(), kPaymentApproved);
            d->button_close->click();
        });
        w->button_add->click();
        EXPECT_TRUE(checked);
        // Zero calls show that paying by bill goes to the bill picker alone, although a partner
        // picker is set.
        EXPECT_EQ(partnerPicks, 0);
        PartnerPicker(f) = kept;
        // Joins bill, region and amount into one string, so one comparison shows that the pick was
        // stored as a whole. The region 001 came from the bill, as the test entered none.
        EXPECT_EQ(db.value(QString("SELECT BILL_RECORD_ID || '|' || %1 || '|' || %2 FROM %3")
                               .arg(n.RegionColumn, n.Column("_MONEY"), n.Table)).toString(),
                  "B1|001|600.0");
        // The stored 400 was no approved payment: the paid amount is the sum of the approved ones.
        EXPECT_EQ(paid(f, "B1").toDouble(), 600);
        EXPECT_EQ(w->Query->RecordCount(), 1);
        shut(w);
    }
}

// Opened by edit or by a double click as after an add: a picked bill proposes its remaining
// amount rounded by the decimals and rule of the member's bill window.
TEST_F(ManagementTest, EditingAndDoubleClickProposeTheRoundedRemainder)
{
    PurchasePaymentMode = 1;
    SaleReceiptMode = 1;
    for (TPaymentFamily f : kBoth) {
        SCOPED_TRACE(names(f).Table.toStdString());
        const TPaymentNames &n = names(f);
        // The rounding rule is replaced, not added to, so that one row stands for this key. One
        // decimal with 四舍五入 turns the remainder 100.46 into 100.5, a value that shows the rounding
        // was applied.
        db.execValues("DELETE FROM QX_DECIMAL_TABLE WHERE FORM_NAME = ?", {n.MoneyKey});
        db.execValues("INSERT INTO QX_DECIMAL_TABLE (FORM_NAME, DECIMAL_NUMBER, SET_ABANDON) VALUES (?, 1, ?)",
                      {n.MoneyKey, u8s("四舍五入")});
        addBill(f, "B1", 100.46, 0.0);
        addPayment(f, "R1", QString(), 10);
        auto w = open(f);
        ASSERT_EQ(w->Query->RecordCount(), 1);
        // Takes the first row of the dialog's statement. There is one bill in this test, so no
        // order is needed.
        UnpaidBillPicker(f) = [](const TPaymentNames &names, const TBillPickRequest &r, TBillChoice &c) {
            TQuery q;
            q.SetStatement(r.Statement);
            q.Open();
            for (const QString &col : {QString("BILL_RECORD_ID"), names.PartnerKey, names.PartnerColumn("_ID"),
                                       names.PartnerColumn("_NAME"), names.RegionColumn, names.BillTotal, names.BillPaid})
                c.insert(col, q.FieldByName(col)->AsString());
            return true;
        };
        // Edit and double click must lead to the same dialog and the same proposal. The cancel at
        // the end of each pass leaves R1 with its amount of 10 and no bill, so the second pass
        // starts from the same record.
        for (bool doubleClick : {false, true}) {
            SCOPED_TRACE(doubleClick);
            QString proposed;
            whenWindowShownAs<TEditPayMoneyForm>([&](TEditPayMoneyForm *d) {
                d->button_edit->click();
                d->Button_Provider->click();
                // Amount and bill are read together before the cancel, as both go back to their
                // old values with it.
                proposed = d->EditDataSet->FieldByName(n.Column("_MONEY"))->AsString() + '|' +
                           d->EditDataSet->FieldByName("BILL_RECORD_ID")->AsString();
                d->button_cancel->click();
                d->button_close->click();
            });
            if (doubleClick)
                emit w->DBGrid1->doubleClicked(w->DBGrid1->model()->index(0, 1));
            else
                w->button_edit->click();
            testhelpers::processEvents();
            EXPECT_EQ(proposed, "100.5|B1");
        }
        shut(w);
    }
}

// While editing, the dialog's partner button picks through the member's bill picker (paying by
// bill) or its partner picker; where that picker is not there (the sale bill picker comes with
// the sale bill lists) the button is off while editing and a card button again in browse.
TEST_F(ManagementTest, TheDialogsPickButtonIsOffWhileEditingWithoutItsPicker)
{
    // One combination of mode and pickers, with the state the button must have while a record is
    // typed.
    struct Case
    {
        int mode;
        bool billPicker, partnerPicker, offWhileEditing;
    };
    // In each row exactly one picker is set, once the one the mode needs and once the other. Mode
    // 1 looks at the bill picker and mode 0 at the partner picker, so a button that checked the
    // wrong one fails in all four rows.
    const Case cases[] = {
        {1, false, true, true},
        {1, true, false, false},
        {0, true, false, true},
        {0, false, true, false},
    };
    const auto noBill = [](const TPaymentNames &, const TBillPickRequest &, TBillChoice &) { return false; };
    const auto noPartner = [](const TPaymentNames &, const TPartnerPickRequest &, TBillChoice &) { return false; };
    for (TPaymentFamily f : kBoth)
        for (const Case &c : cases) {
            SCOPED_TRACE(QString("%1 mode %2 bill picker %3 partner picker %4")
                             .arg(names(f).Table).arg(c.mode).arg(c.billPicker).arg(c.partnerPicker)
                             .toStdString());
            PurchasePaymentMode = SaleReceiptMode = c.mode;
            const TPartnerPicker kept = PartnerPicker(f);
            UnpaidBillPicker(f) = c.billPicker ? TUnpaidBillPicker(noBill) : TUnpaidBillPicker();
            PartnerPicker(f) = c.partnerPicker ? TPartnerPicker(noPartner) : TPartnerPicker();
            auto w = open(f);
            bool checked = false;
            whenWindowShownAs<TEditPayMoneyForm>([&](TEditPayMoneyForm *d) {
                checked = true;
                EXPECT_EQ(d->EditDataSet->State(), dsInsert);
                EXPECT_EQ(d->Button_Provider->isEnabled(), !c.offWhileEditing);
                // Cancelling brings the dialog back to browse, where the button must be enabled in
                // every case, also in those where it was off a moment ago.
                d->button_cancel->click();
                EXPECT_TRUE(d->Button_Provider->isEnabled());
                d->button_close->click();
            });
            w->button_add->click();
            EXPECT_TRUE(checked);
            PartnerPicker(f) = kept;
            shut(w);
        }
}

// Runs with mode 0, where the partner is picked directly and a bill is not required. The picked
// region must reach the payment, the root of the tree must be refused, and a region below it
// accepted.
TEST_F(ManagementTest, RootRegionIsRefusedOnSave)
{
    PurchasePaymentMode = 0;
    SaleReceiptMode = 0;
    for (TPaymentFamily f : kBoth) {
        const TPaymentNames &n = names(f);
        auto w = open(f);
        const TPartnerPicker kept = PartnerPicker(f);
        // Answers with region 002, which differs from the 001 used elsewhere, so the value found
        // in the payment can only have come from this choice.
        PartnerPicker(f) = [f](const TPaymentNames &names, const TPartnerPickRequest &, TBillChoice &c) {
            c.insert(names.PartnerKey, partnerKey(f));
            c.insert(names.PartnerColumn("_ID"), "X9");
            c.insert(names.PartnerColumn("_REGION_ID"), "002");
            return true;
        };
        bool checked = false;
        whenWindowShownAs<TEditPayMoneyForm>([&](TEditPayMoneyForm *d) {
            checked = true;
            // A marker in the bill field before the pick. Picking a partner must leave it alone,
            // and it is emptied again below so that the payment is saved without a bill.
            d->EditDataSet->FieldByName("BILL_RECORD_ID")->SetAsString("KEEP");
            d->Button_Provider->click();
            EXPECT_EQ(d->EditDataSet->FieldByName(n.RegionColumn)->AsString(), "002");
            EXPECT_EQ(d->EditDataSet->FieldByName("BILL_RECORD_ID")->AsString(), "KEEP");
            EXPECT_EQ(d->EditDataSet->FieldByName(n.PartnerColumn("_ID"))->AsString(), "X9");
            d->EditDataSet->FieldByName("BILL_RECORD_ID")->SetAsString(QString());
            d->EditDataSet->FieldByName(n.Column("_MONEY"))->SetAsFloat(5);
            // G001 is the root the two regions hang from. The partner and the amount are already
            // set, so the region is the check that is left to refuse the save.
            d->EditDataSet->FieldByName(n.RegionColumn)->SetAsString("G001");
            boxes.clear();
            d->button_save->click();
            EXPECT_EQ(boxes.texts(), QStringList{n.ChooseRegion});
            d->EditDataSet->FieldByName(n.RegionColumn)->SetAsString("001");
            d->button_save->click();
            EXPECT_EQ(d->EditDataSet->State(), dsBrowse);
            d->button_close->click();
        });
        w->button_add->click();
        EXPECT_TRUE(checked);
        PartnerPicker(f) = kept;
        // Saved without a bill outside the by-bill mode.
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM " + n.Table).toInt(), 1);
        shut(w);
    }
}

// Goes through the search in its parts: the descriptions must offer the field, the picker must
// return its key, the built condition must bind that key, and the opened list must be narrowed by
// it. At the end the same picker meets an empty kind table and a layout without the caption.
TEST_F(ManagementTest, ReceiptsAreFoundByClientKindWithTheKindBound)
{
    const TPaymentNames &n = names(TPaymentFamily::Sale);
    db.exec("INSERT INTO QX_CLIENT_KIND_TABLE (CLIENT_KIND_ID, CLIENT_KIND_NAME, CLIENT_KIND_ORDER) VALUES ('K1', '批发', 1)");
    db.exec("UPDATE QX_CLIENT_TABLE SET CLIENT_KIND_ID = 'K1' WHERE CLIENT_RECORD_ID = 'C1'");
    db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_REGION_ID, STATUS) "
            "VALUES ('C2', 'K02', '丙公司', '001', '未审核')");
    addPayment(TPaymentFamily::Sale, "R1", QString(), 10);
    // The second receipt belongs to a client without a kind. It is listed with all data and has to
    // drop out once the kind is asked for.
    db.exec("INSERT INTO QX_SELL_PAY_MONEY_TABLE (CLIENT_RECORD_ID, SELL_PAY_RECORD_ID, SELL_PAY_MONEY, STATUS) "
            "VALUES ('C2', 'R2', 20, '未审核')");
    auto w = open(TPaymentFamily::Sale);
    ASSERT_EQ(w->Query->RecordCount(), 2);
    // The client layout captions the kind: the descriptions offer the kind search.
    const TFieldsData *kind = nullptr;
    // Keeps a pointer into the window's own descriptions. It is used up to the point where
    // InitFieldDescriptions builds them again; after that the fields are walked afresh.
    for (const TFieldsData &d : w->Descriptions.Fields)
        if (d.FieldName == "CLIENT_KIND_NAME")
            kind = &d;
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->FindType, "ES");
    EXPECT_EQ(kind->TableQualifier, "B");
    EXPECT_FALSE(kind->Visible);
    // The picker answers with the kind's key, the condition binds it.
    QString value, id;
    TSqlCondition condition;
    // Accepts the picker as it stands. K1 is the one kind in the table, so nothing has to be
    // selected first.
    whenModalShown([](QDialog *d) { d->accept(); });
    w->FindFormDialog->PopupWindow(value, id, const_cast<QString &>(kind->FieldName), condition);
    EXPECT_EQ(value, u8s("批发"));
    EXPECT_EQ(id, "K1");
    TFindValues values;
    values.Operator = "=";
    values.Date = value; // the picked text stands in the value box
    values.PopupValue = value;
    values.PopupID = id;
    const TFindPiece piece = BuildFindPiece(*kind, values, TFindStyle::List);
    ASSERT_TRUE(piece.Ok) << piece.Message.toStdString();
    // The key K1 is bound, not the name 批发 that stands in the value box. Two kinds of the same
    // name would thus still be told apart.
    EXPECT_EQ(piece.Piece.values(), QVariantList{"K1"});
    w->FindCondition = piece.Piece.wrapped();
    w->LoadedCode.clear();
    w->OpenPayments();
    ASSERT_EQ(w->Query->RecordCount(), 1); // the client without a kind is left out
    EXPECT_EQ(w->Query->FieldByName("SELL_PAY_RECORD_ID")->AsString(), "R1");
    // No kinds at all: the picker says so and gives no condition.
    db.exec("DELETE FROM QX_CLIENT_KIND_TABLE");
    QString v2, id2;
    boxes.clear();
    TSqlCondition condition2;
    w->FindFormDialog->PopupWindow(v2, id2, const_cast<QString &>(kind->FieldName), condition2);
    EXPECT_EQ(boxes.texts(), QStringList{u8s("客户类别数据库中不能找到符合查找条件的客户类别")});
    EXPECT_TRUE(id2.isEmpty());
    // A client layout without the kind caption offers no kind search.
    db.exec("UPDATE SYS_CLIENT_FIELD_TABLE SET FIELD_DISPLAY_NAME = '' WHERE FIELD_NAME = 'CLIENT_KIND_NAME'");
    // The layout query is closed so that the changed caption is read again when the descriptions
    // are rebuilt, and not taken from the rows already loaded.
    w->QyPartnerFieldName->Close();
    w->InitFieldDescriptions();
    for (const TFieldsData &d : w->Descriptions.Fields)
        EXPECT_NE(d.FieldName, "CLIENT_KIND_NAME");
    (void)n;
    shut(w);
}

// An empty partner layout gets the ten partner rows of the payment design, every column of
// every row; on the receipt side the seventh is the client's kind, which the list then offers
// as a search.
TEST_F(ManagementTest, EmptyPartnerLayoutGetsTheTenPartnerRows)
{
    // The expected rows are written out in full, the eight columns joined by a bar. An empty order
    // type therefore shows as a bar at the end of the row.
    struct Case
    {
        TPaymentFamily family;
        const char *table;
        QStringList rows; // FIELD_NAME|FIELD_DISPLAY_NAME|FIELD_TYPE|FIELD_FIND_TYPE|FIELD_WIDTH|FIELD_DISPLAY_WIDTH|FIELD_ORDER|FIELD_ORDER_TYPE
    };
    const Case cases[] = {
        {TPaymentFamily::Purchase, "SYS_PROVIDER_FIELD_TABLE",
         {u8s("PROVIDER_ID|厂商编号|String|T|20|13|1|是"), u8s("PROVIDER_NAME|厂商名称|String|T|50|30|2|是"),
          u8s("PROVIDER_REGION_NAME|厂商区域|String|T|20|20|3|"), u8s("PROVIDER_RELATION_NAME|联系人员|String|T|20|20|4|"),
          u8s("PROVIDER_PHONE|联系电话|String|T|60|20|5|"), u8s("PROVIDER_TEXT_FIELD4|邮编|String|T|50|10|6|"),
          u8s("PROVIDER_TEXT_FIELD1|厂商类别|String|DT|50|20|7|是"), u8s("PROVIDER_EMPLOYEE_NAME|主管员工|String|DT|20|20|8|是"),
          u8s("PROVIDER_ADD|厂商地址|String|DT|120|60|21|是"), u8s("PROVIDER_TEXT_NOTE|厂商备注|String|T|160|80|26|")}},
        {TPaymentFamily::Sale, "SYS_CLIENT_FIELD_TABLE",
         {u8s("CLIENT_ID|客户编号|String|T|20|13|1|是"), u8s("CLIENT_NAME|客户名称|String|T|50|30|2|是"),
          u8s("CLIENT_REGION_NAME|客户区域|String|T|20|20|3|"), u8s("CLIENT_RELATION_NAME|联系人员|String|T|20|20|4|"),
          u8s("CLIENT_PHONE|联系电话|String|T|60|20|5|"), u8s("CLIENT_TEXT_FIELD4|邮编|String|T|50|10|6|"),
          u8s("CLIENT_KIND_NAME|客户类别|String|DT|50|20|7|是"), u8s("CLIENT_EMPLOYEE_NAME|主管员工|String|DT|20|20|8|是"),
          u8s("CLIENT_ADD|客户地址|String|DT|120|60|21|是"), u8s("CLIENT_TEXT_NOTE|客户备注|String|T|160|80|26|")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        // The layout must be empty before the window opens, since opening it is what writes the
        // default rows.
        db.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(c.table)));
        auto w = open(c.family);
        QStringList stored;
        // Read in slot order, so the orders 21 and 26 come after 8. COALESCE makes a null order
        // type equal to an empty one, as both mean that the field is not sorted by.
        db::Statement st = db.prepare(
            QStringLiteral("SELECT FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, FIELD_WIDTH, "
                           "FIELD_DISPLAY_WIDTH, FIELD_ORDER, COALESCE(FIELD_ORDER_TYPE, '') FROM %1 ORDER BY FIELD_ORDER")
                .arg(QString::fromLatin1(c.table)));
        while (st.step()) {
            QStringList row;
            // Columns 4 to 6 are the two widths and the order. They are read as numbers and
            // rounded, so a stored 20 and a stored 20.0 both give 20.
            for (int i = 0; i < 8; ++i)
                row << (i >= 4 && i <= 6 ? QString::number(qRound(st.toDouble(i))) : st.text(i));
            stored << row.join('|');
        }
        EXPECT_EQ(stored, c.rows);
        bool kind = false;
        for (const TFieldsData &d : w->Descriptions.Fields)
            kind = kind || d.FieldName == "CLIENT_KIND_NAME";
        EXPECT_EQ(kind, c.family == TPaymentFamily::Sale);
        shut(w);
    }
}

// The record dialog opened from the list: the receipt dialog is 11 pixels higher, all in its
// field panel, whose status bar stays at the bottom.
TEST_F(ManagementTest, TheDialogsPanelsStandWhereTheyShould)
{
    // The rectangles are relative to each panel's parent: header, fields and buttons to the
    // dialog, the status bar to the field panel.
    struct Case
    {
        TPaymentFamily family;
        QSize size;
        QRect header, fields, status, buttons;
    };
    // The heights have to add up. Purchase: 32 + 162 + 97 = 291, with the status bar ending at 138
    // + 24 = 162. Sale: 32 + 173 + 97 = 302, with the bar ending at 149 + 24 = 173. A change of
    // one panel means changing the ones below it and the total.
    const Case cases[] = {
        {TPaymentFamily::Purchase, {807, 291}, {0, 0, 807, 32}, {0, 32, 807, 162}, {0, 138, 807, 24}, {0, 194, 807, 97}},
        {TPaymentFamily::Sale, {807, 302}, {0, 0, 807, 32}, {0, 32, 807, 173}, {0, 149, 807, 24}, {0, 205, 807, 97}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.family));
        auto w = open(c.family);
        bool checked = false;
        whenWindowShownAs<TEditPayMoneyForm>([&](TEditPayMoneyForm *d) {
            checked = true;
            testhelpers::processEvents();
            EXPECT_EQ(d->size(), c.size);
            EXPECT_EQ(d->Panel4->geometry(), c.header);
            EXPECT_EQ(d->Panel1->geometry(), c.fields);
            EXPECT_EQ(d->Panel3->geometry(), c.status);
            EXPECT_EQ(d->Panel2->geometry(), c.buttons);
            // The dialog was opened by add and stands in insert, so the new record is cancelled
            // before the dialog is closed.
            d->button_cancel->click();
            d->button_close->click();
        });
        w->button_add->click();
        EXPECT_TRUE(checked);
        shut(w);
    }
}

// The factories are registered by InstallProgramWindows and found by key. The test asks whether
// there is one for each key and does not create the windows.
TEST_F(ManagementTest, TheMainWindowOpensBothByTheirKeys)
{
    InstallProgramWindows();
    for (const char *key : {"StockPayMoneyForm", "SellPayMoneyForm"})
        EXPECT_TRUE(ProgramWindowFactory(QString::fromLatin1(key))) << key;
}

// Saves a picture of each list and each record dialog under the window's object name and compares
// nothing. An approved payment and one with a negative amount are in the list so that both can be
// looked at.
TEST_F(ManagementTest, Pictures)
{
    for (TPaymentFamily f : kBoth) {
        addBill(f, "B1", 1000);
        addPayment(f, "R1", "B1", 400, "已审核");
        addPayment(f, "R2", "B1", -50);
        auto w = open(f);
        w->resize(1000, 600);
        testhelpers::processEvents();
        testhelpers::grabToPng(w.get(), w->objectName());
        whenWindowShownAs<TEditPayMoneyForm>([](TEditPayMoneyForm *d) {
            testhelpers::processEvents();
            testhelpers::grabToPng(d, d->objectName());
            d->button_close->click();
        });
        w->button_edit->click();
        shut(w);
    }
}

} // namespace

TEST_F(ManagementTest, TheFieldSettingsButtonIsTheAdministratorsAndOpensThePaymentLayout)
{
    // IsAdministrator belongs to the whole program, so the value found is put back at the end for
    // the tests that follow.
    const bool kept = IsAdministrator;
    for (bool administrator : {true, false}) {
        IsAdministrator = administrator;
        auto w = open(TPaymentFamily::Purchase);
        ASSERT_NE(w->Button_Set, nullptr);
        EXPECT_EQ(w->Button_Set->text(), u8s("设 置"));
        EXPECT_EQ(w->Button_Set->isVisible(), administrator);
        // It stands before 关闭F12, which stays last.
        QLayout *bar = w->button_close->parentWidget()->layout();
        // The places are counted from the end of the bar, so buttons added further left do not
        // disturb the check.
        EXPECT_EQ(bar->indexOf(w->button_close), bar->count() - 1);
        EXPECT_EQ(bar->indexOf(w->Button_Set), bar->count() - 2);
        if (administrator) {
            // A column layout saved for one user. Changing the payment fields must discard it,
            // which is checked below by the count of 0.
            db.exec("INSERT INTO SYS_STOCK_PAY_MONEY_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME) "
                    "VALUES ('U02', 'F', 'G', 'STOCK_PAY_ID')");
            bool laidOut = false;
            whenModalShown([&laidOut](QDialog *d) {
                auto *layout = qobject_cast<TSetStockPayMoneyFieldForm *>(d);
                ASSERT_NE(layout, nullptr) << d->metaObject()->className();
                EXPECT_EQ(layout->windowTitle(), u8s("采购付款资料字段设置窗口"));
                // The slot's dialog is answered by a watch set inside the layout window's handler,
                // just before slot 19 is pressed. Its caption is read right after the press, so it
                // must be up to date without reopening the window.
                whenModalShown([](QDialog *slot) {
                    auto *dialog = qobject_cast<TSelectStockPayMoneyFieldForm *>(slot);
                    ASSERT_NE(dialog, nullptr);
                    dialog->QXEdit1->setText(u8s("凭证号"));
                    dialog->QXComboBox1->setCurrentText(u8s("3字符字段"));
                    dialog->Button_ok->click();
                });
                layout->SpeedButtons[19]->click();
                laidOut = layout->SpeedButtons[19]->text() == u8s("凭证号");
                layout->Button_Close->click();
            });
            w->Button_Set->click();
            EXPECT_TRUE(laidOut);
            // Caption and order are read joined. 凭证号19 shows that the choice 3字符字段 became the row
            // of STOCK_PAY_TEXT_FIELD3 and that the slot's number was stored as its order.
            EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT FIELD_DISPLAY_NAME || FIELD_ORDER FROM "
                                                    "SYS_STOCK_PAY_MONEY_FIELD_TABLE WHERE FIELD_NAME = 'STOCK_PAY_TEXT_FIELD3'"),
                      u8s("凭证号19"));
            EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT COUNT(*) FROM SYS_STOCK_PAY_MONEY_TABLE"), "0");
            EXPECT_TRUE(w->Query->Active());
            // The management window must have taken the new field into its descriptions by itself,
            // as it was not reopened.
            EXPECT_TRUE(std::any_of(w->Descriptions.Fields.begin(), w->Descriptions.Fields.end(),
                                    [](const TFieldsData &f) { return f.DisplayName == u8s("凭证号"); }));
        } else {
            boxes.clear();
            // The button is hidden from other users, so its handler is called directly. The
            // refusal is thus shown to be in the handler too and not just in the hiding.
            w->Button_SetClick(nullptr);
            EXPECT_EQ(boxes.texts(), QStringList{u8s("只有系统管理员才能设置")});
        }
        shut(w);
    }
    IsAdministrator = kept;
}

TEST_F(ManagementTest, TheBillButtonShowsTheBillOfThePayment)
{
    struct Case
    {
        TPaymentFamily family;
        const char *billTable, *receiptType, *noBill, *shown;
    };
    // The last text joins the bill's number, the amount still owed and the heading. The heading is
    // the bill type followed by 单, so 采购入库 gives 采购入库单.
    const Case cases[] = {
        {TPaymentFamily::Purchase, "QX_STOCK_MASTER_TABLE", "采购入库", "该付款记录没有采购单据资料", "B1/600/采购入库单"},
        {TPaymentFamily::Sale, "QX_SELL_MASTER_TABLE", "销售出库", "该收款记录没有销售单据资料", "B1/600/销售出库单"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.billTable);
        const TPaymentFamily f = c.family;
        // 1000 due and 400 paid give the 600 owed that the shown bill must carry.
        addBill(f, "B1", 1000, 400);
        db.exec(QStringLiteral("UPDATE %1 SET BILL_TYPE = '%2'").arg(c.billTable, u8s(c.receiptType)));
        // R1 has no bill and R2 has B1. The same button is pressed on each, so the message and the
        // bill view both depend on the cursor alone.
        addPayment(f, "R1", QString(), 10);
        addPayment(f, "R2", "B1", 20);
        auto w = open(f);
        ASSERT_TRUE(w->SpeedButton2->isEnabled());
        ASSERT_TRUE(w->Query->Locate(names(f).RecordKey, "R1"));
        boxes.clear();
        w->SpeedButton2->click();
        EXPECT_EQ(boxes.texts(), QStringList{u8s(c.noBill)});
        ASSERT_TRUE(w->Query->Locate(names(f).RecordKey, "R2"));
        QString shown;
        bool held = false;
        const QString owe = f == TPaymentFamily::Purchase ? "BILL_STOCK_OWE_MONEY" : "BILL_SELL_OWE_MONEY";
        testhelpers::whenModalShownAs<TSelectSellEndproductDetailShowForm>([&](TSelectSellEndproductDetailShowForm *bill) {
            // Closes the bill when the handler is left, by whichever way, so the press below can
            // return.
            testhelpers::DialogClosing closing{bill};
            shown = bill->QyNewMaster->FieldByName("BILL_ID")->AsString() + '/' +
                    bill->QyNewMaster->FieldByName(owe)->AsString() + '/' + bill->Label240->Caption();
            held = !w->SpeedButton2->isEnabled();
        });
        w->SpeedButton2->click();
        EXPECT_EQ(shown, u8s(c.shown));
        EXPECT_TRUE(held);
        EXPECT_TRUE(w->SpeedButton2->isEnabled());
        shut(w);
    }
}

// From the receipt dialog's 客户选择 the sale bill picker offers every client's bills still to
// receive with the client's number and name; 查找[F10] narrows them, the client's name searched
// on the client table; the bill picked is the receipt's.
TEST_F(ManagementTest, TheReceiptDialogsBillPickerFindsOnTheClientTable)
{
    const TPaymentFamily f = TPaymentFamily::Sale;
    const TPaymentNames &n = names(f);
    const int mode = SaleReceiptMode;
    SaleReceiptMode = 1;
    db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_REGION_ID, STATUS) "
            "VALUES ('C2', 'K02', '丙公司', '002', '未审核')");
    addBill(f, "S1", 100, 0.0);
    addBill(f, "S2", 50, 0.0);
    // S3 is the one bill of the second client, due with 80 and approved. It is also the last in
    // the list, so a find that did nothing would leave S1 as the first row and the pick would show
    // it.
    db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, CLIENT_RECORD_ID, CLIENT_REGION_ID, "
            "BILL_SETAX_SHOULD_MONEY, BILL_SELL_PAY_MONEY, STATUS) VALUES ('S3', 'S3', 'C2', '002', 80, 0, '已审核')");
    auto w = open(f);
    QStringList offered, found;
    QString condition, client;
    bool checked = false;
    whenWindowShownAs<TEditPayMoneyForm>([&](TEditPayMoneyForm *d) {
        checked = true;
        // The watch has a condition of its own: the handler starts once the picker's query is
        // active, so the rows are there when they are read.
        testhelpers::whenModalShownAs<TShowClientSellFindForm>(
            [&](TShowClientSellFindForm *picker) {
                for (picker->Query->First(); !picker->Query->Eof(); picker->Query->Next())
                    offered << picker->Query->FieldByName("BILL_RECORD_ID")->AsString();
                const int name = picker->DBGrid->VisualIndexOf("CLIENT_NAME");
                EXPECT_TRUE(name >= 0 && picker->DBGrid->ColumnVisible(name));
                // The client's name equal to 丙公司, added and confirmed with 确认.
                testhelpers::whenModalShown([](QDialog *d) {
                    auto *f = qobject_cast<TQXFindForm *>(d);
                    ASSERT_TRUE(f);
                    // The field and the operator are chosen by their captions. Each must be found
                    // first, as a caption not in the box would give index -1 and clear the
                    // selection.
                    for (auto [box, text] : {std::pair{f->ComboBox1, "客户名称"}, std::pair{f->ComboBox2, "等于"}}) {
                        ASSERT_GE(box->findText(u8s(text)), 0) << text;
                        box->setCurrentIndex(box->findText(u8s(text)));
                    }
                    f->TextEdit->setText(u8s("丙公司"));
                    // The condition has to be added to the list before the find is confirmed,
                    // because typing it into the boxes alone does not yet make it part of the
                    // search.
                    ASSERT_TRUE(testhelpers::clickButton(f, u8s("增加")));
                    f->SureButton->click();
                });
                QTest::keyClick(picker->DBGrid, Qt::Key_F10);
                testhelpers::processEvents();
                condition = picker->FindCondition.sql();
                for (picker->Query->First(); !picker->Query->Eof(); picker->Query->Next())
                    found << picker->Query->FieldByName("BILL_RECORD_ID")->AsString();
                // Back to the first row after the loop, since OK takes the bill under the cursor.
                picker->Query->First();
                picker->button_Ok->click();
            },
            10000, [](TShowClientSellFindForm *picker) { return picker->Query->Active(); });
        d->Button_Provider->click();
        // The client and the bill are read while the receipt is still being typed. The cancel that
        // follows discards them, and nothing is saved by this test.
        client = d->EditDataSet->FieldByName(n.PartnerColumn("_ID"))->AsString() + '|' +
                 d->EditDataSet->FieldByName("BILL_RECORD_ID")->AsString();
        d->button_cancel->click();
        d->button_close->click();
    });
    w->button_add->click();
    testhelpers::processEvents();
    EXPECT_TRUE(checked);
    EXPECT_EQ(offered, QStringList({"S1", "S2", "S3"}));
    // The prefix shows that the name is searched on the joined client table, the B of the picker's
    // statement, and not on a column of the bill.
    EXPECT_TRUE(condition.contains("B.CLIENT_NAME")) << condition.toStdString();
    EXPECT_EQ(found, QStringList{"S3"});
    EXPECT_EQ(client, "K02|S3");
    shut(w);
    SaleReceiptMode = mode;
}
