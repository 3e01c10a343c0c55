// The sale bills of one client driven offscreen: the list of that client only, its columns,
// the delete kept by a receipt, the approval showing the new points in the client's row, and
// a client without bills.
#include "shell/forms/FormsTestSupport.h"
#include "bills/lists/BillListTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "bills/lists/members/SelectClientSellFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "registers/clients/ClientFormUnit.h"
#include "registers/products/SelectEndproductEditFormUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QPushButton>
#include <QTest>

using testhelpers::whenModalShown;

namespace {

// Each test starts from the same rows: two clients at 0 points, two unapproved bills for C1 and
// one for C2. The fixture also keeps its own client list open, standing in for the register's,
// because the window under test reads its client from a query handed to it and writes new points
// back through the update object handed along with it.
class SelectClientSellFormTest : public FormsTest
{
protected:
    SelectClientSellFormTest()
    {
        InstallComponentDialogs();
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_REGION_ID, "
                "CLIENT_INTEGRAL) VALUES ('C1', 'K01', '甲公司', '001', 0), ('C2', 'K02', '乙公司', '001', 0)");
        // Only S1 carries points, so approving it must take C1 from 0 to 3. S3 belongs to the
        // other client and must not turn up in C1's list.
        bill("S1", "C1", 3);
        bill("S2", "C1", 0);
        bill("S3", "C2", 0);
        clients.SQL().SetText("SELECT * FROM QX_CLIENT_TABLE ORDER BY CLIENT_RECORD_ID");
        clients.SetCachedUpdates(true);
        clients.Open();
        // The statement writes the points alone, keyed by the record id, so showing new points
        // cannot touch the client's other columns.
        clientRow.ModifySQL().SetLines({"UPDATE QX_CLIENT_TABLE SET CLIENT_INTEGRAL = :CLIENT_INTEGRAL "
                                        "WHERE CLIENT_RECORD_ID = :OLD_CLIENT_RECORD_ID"});
        clients.SetUpdateObject(&clientRow);
    }

    // The id serves as the bill number too, and all bills share one date, so a list sorted by date
    // and then number comes out in id order. The status is unapproved, which leaves both approval
    // and deletion open to the tests.
    void bill(const char *id, const char *client, double points)
    {
        db.execValues("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, CLIENT_REGION_ID, "
                      "CLIENT_RECORD_ID, STATUS, BILL_DATE, BILL_SELL_INTEGRAL, BILL_SETAX_SHOULD_MONEY) "
                      "VALUES (?, ?, '销售出库', '001', ?, '未审核', '2024-03-05', ?, 10)",
                      {QString::fromLatin1(id), QString::fromLatin1(id), QString::fromLatin1(client), points});
    }

    // The window is given no client id: the current row of the handed list decides whose bills it
    // shows, so the list is placed on the client first. Rights and both pointers are set before
    // showing. The window holds plain pointers into the fixture and must be gone before it, as a
    // local in the test body is.
    std::unique_ptr<TSelectClientSellForm> open(const char *client)
    {
        EXPECT_TRUE(clients.Locate("CLIENT_RECORD_ID", client));
        auto form = std::make_unique<TSelectClientSellForm>();
        // All eight rights are on, so these tests do not depend on the stored rights rows.
        form->Rights = TRightData{true, true, true, true, true, true, true, true};
        form->QyFixedClient = &clients;
        form->UpFixedClient = &clientRow;
        showActive(form.get());
        testhelpers::processEvents();
        return form;
    }

    static QStringList listed(TSelectClientSellForm &form) { return billlisttests::listedIds(*form.Query); }

    TQXQuery clients;
    TUpdateSQL clientRow;
    testhelpers::MessageResponder boxes;
};

TEST_F(SelectClientSellFormTest, TheListHoldsTheClientsBillsWithItsNumberAndNameHidden)
{
    auto form = open("C1");
    EXPECT_EQ(form->windowTitle(), u8s("产品销售单据显示窗口"));
    EXPECT_EQ(form->size(), QSize(790, 450));
    EXPECT_EQ(form->QX3DLabel1->width(), 775);
    // Whole pixels cannot always centre exactly, hence the tolerance of 1. In a panel 790 wide, a
    // label 775 wide at left 7 covers 7 to 781; its centre comes out as 394 against 395.
    EXPECT_NEAR(form->QX3DLabel1->geometry().center().x(), form->Panel3->width() / 2, 1);
    EXPECT_EQ(listed(*form), QStringList({"S1", "S2"}));
    EXPECT_TRUE(form->QX3DLabel1->Caption().contains(u8s("甲公司")));
    EXPECT_EQ(form->SortClause, " ORDER BY A.BILL_DATE,A.BILL_ID");
    // Without this flag the loop would pass just as well if the field were missing from the
    // columns altogether.
    bool nameDescribed = false;
    for (const TFieldsData &f : form->Columns.Fields)
        if (f.FieldName == "CLIENT_NAME") {
            nameDescribed = true;
            EXPECT_FALSE(f.Visible);
        }
    EXPECT_TRUE(nameDescribed);
    for (const TPrintFields &p : form->Columns.ListPrint)
        EXPECT_NE(p.FieldName, "CLIENT_NAME");
    testhelpers::grabToPng(form.get(), "select_client_sell_form");
}

TEST_F(SelectClientSellFormTest, TheGridKeepsItsTitleAndFooterColoursOverTheProgramsLook)
{
    auto form = open("C1");
    EXPECT_EQ(form->DBGrid->FixedColor(), ui::fromQColor(QColor(70, 194, 255)));
    EXPECT_EQ(form->DBGrid->FooterColor(), ui::fromQColor(QColor(255, 255, 147)));
}

TEST_F(SelectClientSellFormTest, ApprovalShowsTheNewPointsInTheClientsRow)
{
    auto form = open("C1");
    ASSERT_TRUE(form->Query->Locate("BILL_RECORD_ID", "S1"));
    // Armed before the click, because the click does not return while the modal window is up. No
    // status is picked: confirming the window as it opens is enough to approve an unapproved bill.
    whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
    form->button_Ok->click();
    testhelpers::processEvents();
    EXPECT_EQ(db.value("SELECT CLIENT_INTEGRAL FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = 'C1'").toDouble(), 3);
    // The fixture's list is never reopened here, so the 3 can only have come from the window
    // updating that row.
    EXPECT_EQ(clients.FieldByName("CLIENT_INTEGRAL")->AsFloat(), 3) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(form->Query->FieldByName("STATUS")->AsString(), u8s("已审核"));
}

TEST_F(SelectClientSellFormTest, ABillWithAReceiptIsKeptAndAnotherGoes)
{
    db.exec("INSERT INTO QX_SELL_PAY_MONEY_TABLE (SELL_PAY_RECORD_ID, BILL_RECORD_ID) VALUES ('R1', 'S1')");
    auto form = open("C1");
    for (const char *id : {"S1", "S2"}) {
        ASSERT_TRUE(form->Query->Locate("BILL_RECORD_ID", id));
        // Queued anew on each pass, since each delete asks its own question.
        boxes.answer(ui::MessageAnswer::Yes);
        form->button_delete->click();
        testhelpers::processEvents();
    }
    // Looked for among the texts rather than compared with the whole list, as the delete questions
    // are recorded too.
    EXPECT_TRUE(boxes.texts().contains(u8s("有该单据的收款资料,不能删除该单据资料")));
    EXPECT_EQ(listed(*form), QStringList{"S1"});
    // S2 is gone; S1, held by its receipt, and S3 of the other client remain.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_SELL_MASTER_TABLE").toInt(), 2);
}

TEST_F(SelectClientSellFormTest, AClientWithoutBillsPromptsAndStillOpensTheEntryWindow)
{
    db.exec("DELETE FROM QX_SELL_MASTER_TABLE WHERE CLIENT_RECORD_ID = 'C2'");
    auto form = open("C2");
    EXPECT_TRUE(listed(*form).isEmpty());
    form->button_File->click();
    // The exact comparison also proves that opening the empty list raised no message of its own.
    EXPECT_EQ(boxes.texts(), QStringList{u8s("没有产品销售单据记录,不能有产品销售单据电子文档")});
    QString title;
    whenModalShown([&](QDialog *d) {
        title = d->windowTitle();
        d->reject();
    });
    form->button_add->click();
    testhelpers::processEvents();
    EXPECT_TRUE(title.startsWith(u8s("产品销售"))) << title.toStdString();
    EXPECT_TRUE(form->button_add->isEnabled());
}

TEST_F(SelectClientSellFormTest, TheClientRegistersLinkOpensTheClientsSaleBills)
{
    const QString y = u8s("是");
    grant(1, 1, {y, y, y, y, y, y, y}); // the client register
    grant(1, 3, {y, y, y, y, y, y, y}); // the sale bills
    auto register_ = std::make_unique<TClientForm>();
    whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
    showActive(register_.get());
    testhelpers::processEvents();
    ASSERT_TRUE(register_->Query->Locate("CLIENT_RECORD_ID", "C1"));
    QPushButton *link = register_->StripButton("SpeedButton2");
    ASSERT_TRUE(link);
    ASSERT_TRUE(link->isEnabled());
    QStringList bills;
    TQXQuery *handedList = nullptr;
    TDataSetUpdateObject *handedUpdate = nullptr;
    TSelectEndproductEditForm *handedPicker = nullptr;
    // A handler serves one window, so it is armed again before each click. The pointers are copied
    // out while the list is still up, and whatever window came is closed so that the click can
    // return.
    auto capture = [&] {
        whenModalShown([&](QDialog *d) {
            if (auto *list = qobject_cast<TSelectClientSellForm *>(d)) {
                bills = listed(*list);
                handedList = list->QyFixedClient;
                handedUpdate = list->UpFixedClient;
                handedPicker = list->ProductPicker;
            }
            d->done(QDialog::Rejected);
        });
    };
    capture();
    link->click();
    testhelpers::processEvents();
    EXPECT_EQ(bills, QStringList({"S1", "S2"}));
    // The register's list and its own points-only update object, kept by the register.
    EXPECT_EQ(handedList, register_->Query);
    ASSERT_TRUE(register_->UpMoney);
    EXPECT_EQ(handedUpdate, register_->UpMoney.get());
    EXPECT_EQ(register_->UpMoney->ModifySQL().Text().simplified(),
              "UPDATE QX_CLIENT_TABLE SET CLIENT_INTEGRAL = :CLIENT_INTEGRAL "
              "WHERE CLIENT_RECORD_ID = :OLD_CLIENT_RECORD_ID");
    // The register's product picker, kept for the next opening.
    ASSERT_TRUE(register_->ProductPicker);
    EXPECT_EQ(handedPicker, register_->ProductPicker.get());
    TSelectEndproductEditForm *first = handedPicker;
    // Cleared so that the comparison below cannot pass on the pointer left from the first opening.
    handedPicker = nullptr;
    capture();
    link->click();
    testhelpers::processEvents();
    EXPECT_EQ(handedPicker, first);
    EXPECT_TRUE(link->isEnabled());
    // The points-only object is merely handed on; the register's query must still have its own one
    // attached.
    EXPECT_EQ(register_->Query->UpdateObject(), register_->UpdateSQL1);
}

// The list opened from the client register takes the user's rights of the sale bills: the add
// right alone enables 新增, 编辑 and 删除, the print right 打印 and the verify right 审核; F7
// acts only through an enabled 删除 (no question, nothing deleted without the add right).
TEST_F(SelectClientSellFormTest, TheRegistersLinkHandsOnTheSaleBillRights)
{
    const QString y = u8s("是"), n = u8s("否");
    struct Case
    {
        const char *name;
        QStringList rights; // add, edit, delete, browse, print, verify, currency
        bool add, print, verify;
    } cases[] = {
        {"add only", {y, n, n, y, n, n, n}, true, false, false},
        {"edit and delete without add", {n, y, y, y, n, n, n}, false, false, false},
        {"print only", {n, n, n, y, y, n, n}, false, true, false},
        {"verify only", {n, n, n, y, n, y, n}, false, false, true},
    };
    grant(1, 1, {y, y, y, y, y, y, y}); // the client register
    auto register_ = std::make_unique<TClientForm>();
    whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
    showActive(register_.get());
    testhelpers::processEvents();
    ASSERT_TRUE(register_->Query->Locate("CLIENT_RECORD_ID", "C1"));
    QPushButton *link = register_->StripButton("SpeedButton2");
    ASSERT_TRUE(link);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The register stays open across the cases, so the new rights must take effect at the next
        // click of the link.
        grant(1, 3, c.rights);
        bool shown = false;
        whenModalShown([&](QDialog *d) {
            auto *list = qobject_cast<TSelectClientSellForm *>(d);
            // Another window is dismissed with the flag still false, which fails the check after
            // the click instead of leaving the test hanging.
            if (!list) {
                d->done(QDialog::Rejected);
                return;
            }
            shown = true;
            EXPECT_EQ(list->button_add->isEnabled(), c.add);
            EXPECT_EQ(list->button_edit->isEnabled(), c.add);
            EXPECT_EQ(list->button_delete->isEnabled(), c.add);
            EXPECT_EQ(list->Button_Print->isEnabled(), c.print);
            EXPECT_EQ(list->button_Ok->isEnabled(), c.verify);
            EXPECT_TRUE(list->Query->Locate("BILL_RECORD_ID", "S2"));
            boxes.clear();
            // Answering No lets the question itself be checked while S2 survives for the following
            // cases.
            boxes.answer(ui::MessageAnswer::No);
            // The key press needs an active window and a focused grid; otherwise a missing
            // question could mean a lost key rather than a disabled button.
            QApplication::setActiveWindow(list);
            EXPECT_TRUE(QTest::qWaitForWindowActive(list));
            list->DBGrid->setFocus();
            pressKey(list, Qt::Key_F7);
            testhelpers::processEvents();
            EXPECT_EQ(boxes.texts(), c.add ? QStringList{u8s("请确认是否删除 ?")} : QStringList());
            d->done(QDialog::Rejected);
        });
        link->click();
        testhelpers::processEvents();
        EXPECT_TRUE(shown);
        // Both S1 and S2 are still stored after every case.
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_SELL_MASTER_TABLE WHERE CLIENT_RECORD_ID = 'C1'").toInt(), 2);
    }
}

} // namespace
