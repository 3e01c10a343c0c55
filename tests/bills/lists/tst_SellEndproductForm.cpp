// The sale bill management window, the sale member of the bill lists, driven offscreen: the
// client-region tree, returns shown signed and positive, the cash-sale mode, the function keys
// of disabled buttons and the refused header without a client.
#include "shell/forms/FormsTestSupport.h"
#include "bills/lists/BillListTestSupport.h"

#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "bills/layout/BillLayoutFormsUnit.h"
#include "bills/lists/members/StockEndproductFormUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "platform/data/Field.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidgetItem>

using testhelpers::whenModalShown;

namespace {

// The fixture seeds a region tree, one client and four unapproved bills, and open() then puts the
// window over them. The tests work through the window's own buttons, tree and keys, and compare
// two views: form->Query for what the list shows, and db for what is really stored. An action that
// must be refused is checked in both, because a list can look unchanged while the table has moved.
class SellEndproductFormTest : public FormsTest
{
protected:
    SellEndproductFormTest()
    {
        InstallComponentDialogs();
        const QString y = u8s("是");
        grant(1, 3, {y, y, y, y, y, y, y});
        // PRIOR_ID hangs each region under its parent, and a child's code extends the parent's:
        // 001001 and 001002 lie under 001. G001 has no row here; it is the parent code of the top
        // regions and the code a bill filed at the root carries.
        db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, PRIOR_ID, "
                "ORDER_ID) VALUES ('001', '华北', 'G001', 1), ('001001', '北京', '001', 1), "
                "('001002', '天津', '001', 2), ('002', '华南', 'G001', 2)");
        // The points start at 0, so any points an approval adds can be read directly as the new
        // total.
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_INTEGRAL) "
                "VALUES ('C1', 'K01', '甲公司', 0)");
        // The bills are spread so that each tree node gives a different list: S1 and S2 in the two
        // children of 001, S3 at the root, S4 in 002. S1 and S2 mirror each other in sign, which
        // lets a return be compared with a sale of the same size.
        bill("S1", "001001", "销售出库", 117, 17);
        bill("S2", "001002", "销售退货", -117, -17);
        bill("S3", "G001", "销售出库", 10, 0);
        bill("S4", "002", "销售出库", 10, 0);
    }

    // The id serves as both record id and bill number, so lists and lookups use the same short
    // name. The due amount is bound twice, as BILL_SETAX_SHOULD_MONEY and as BILL_SELL_MONEY.
    // Every bill starts as '未审核' for client C1 on one date.
    void bill(const char *id, const char *region, const char *type, double due, double paid)
    {
        db.execValues("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, "
                      "CLIENT_REGION_ID, CLIENT_RECORD_ID, STATUS, BILL_DATE, BILL_SETAX_SHOULD_MONEY, "
                      "BILL_SELL_PAY_MONEY, BILL_SELL_MONEY) VALUES (?, ?, ?, ?, 'C1', '未审核', "
                      "'2024-03-05', ?, ?, ?)",
                      {QString::fromLatin1(id), QString::fromLatin1(id), u8s(type),
                       QString::fromLatin1(region), due, paid, due});
    }

    std::unique_ptr<TSellEndproductForm> open()
    {
        auto form = std::make_unique<TSellEndproductForm>();
        // The answer is registered before the window is shown, because showing it raises a modal
        // question that would otherwise wait for a user. Choosing "全部数据" loads all bills instead
        // of a limited range.
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        showActive(form.get());
        testhelpers::processEvents();
        return form;
    }

    static QStringList listed(TSellEndproductForm &form) { return billlisttests::listedIds(*form.Query); }

    static void select(TSellEndproductForm &form, const QString &code)
    {
        billlisttests::selectTreeNode(*form.QXTreeView, code);
    }

    // Collects the message boxes and gives the prepared answers. A test that checks the texts of
    // one step clears it just before that step, since messages of earlier steps would still be in
    // the list.
    testhelpers::MessageResponder boxes;
};

// A node lists its own bills and those of the regions below it: 001 gives S1 and S2 although both
// are filed one level deeper, while the leaf 001002 gives S2 alone.
TEST_F(SellEndproductFormTest, TheRootListsEveryBillAndARegionItsSubtree)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), u8s("产品销售单据管理窗口"));
    EXPECT_EQ(form->QXTreeView->Root()->text(0), u8s("客户区域"));
    // Bills filed under the root itself are listed there only.
    EXPECT_EQ(listed(*form), QStringList({"S1", "S2", "S3", "S4"}));
    struct Case { const char *code; QStringList bills; };
    // One window serves all three cases, so each selection must replace the list of the one before
    // and not add to it.
    for (const Case &c : {Case{"001", {"S1", "S2"}}, Case{"001002", {"S2"}}, Case{"002", {"S4"}}}) {
        SCOPED_TRACE(c.code);
        select(*form, QString::fromLatin1(c.code));
        EXPECT_EQ(listed(*form), c.bills);
    }
    testhelpers::grabToPng(form.get(), "sell_endproduct_form");
}

// S2 is stored as -117 due and -17 paid, so the amount owed is -117 - (-17) = -100. The columns
// starting with N show the same return as 117, 17 and 100. S1 owes 117 - 17 = 100 and stays
// positive in its N column, so the sign is not simply turned for every bill.
TEST_F(SellEndproductFormTest, AReturnIsNegativeInItsBillColumnsAndPositiveInTheShownOnes)
{
    auto form = open();
    ASSERT_TRUE(form->Query->Locate("BILL_RECORD_ID", "S2"));
    // Reads from the current record, so the same call answers for S2 first and for S1 after the
    // second Locate.
    auto value = [&](const char *f) { return form->Query->FieldByName(f)->AsFloat(); };
    EXPECT_EQ(value("BILL_SETAX_SHOULD_MONEY"), -117);
    EXPECT_EQ(value("BILL_SELL_OWE_MONEY"), -100);
    EXPECT_EQ(value("NBILL_SELL_TAX_SHOULD_MONEY"), 117);
    EXPECT_EQ(value("NBILL_SELL_PAY_MONEY"), 17);
    EXPECT_EQ(value("NBILL_SELL_OWE_MONEY"), 100);
    ASSERT_TRUE(form->Query->Locate("BILL_RECORD_ID", "S1"));
    EXPECT_EQ(value("NBILL_SELL_OWE_MONEY"), 100);
}

TEST_F(SellEndproductFormTest, CashSalesHaveNoReceiptButtonNorReceivedColumns)
{
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        // The mode is a global, and it is set before the window is built so that both the button
        // and the columns are made under it. A new window is opened for each mode.
        SaleReceiptMode = mode;
        auto form = open();
        // isVisibleTo asks whether the button would show whenever the form does, so the result
        // depends on the button's own state and not on the form being on screen.
        EXPECT_EQ(form->SpeedButton3->isVisibleTo(form.get()), mode == 1);
        // Set when either column is present. For mode 0 this means both must be missing; for mode
        // 1 one of them is enough.
        bool received = false;
        for (const TFieldsData &f : form->Columns.Fields)
            received = received || f.FieldName == QLatin1String("BILL_SELL_PAY_MONEY") ||
                       f.FieldName == QLatin1String("BILL_SELL_OWE_MONEY");
        EXPECT_EQ(received, mode == 1);
    }
}

// The buttons are disabled while the list is only browsed, and their keys must respect that: no
// state change and no message.
TEST_F(SellEndproductFormTest, SaveAndCancelKeysDoNothing)
{
    auto form = open();
    ASSERT_TRUE(form->Query->Locate("BILL_RECORD_ID", "S1"));
    form->Query->FieldByName("BILL_ID"); // the list stays in browse state
    for (const int key : {Qt::Key_F8, Qt::Key_F9})
        pressKey(form.get(), key);
    EXPECT_FALSE(form->button_save->isEnabled());
    EXPECT_FALSE(form->button_cancel->isEnabled());
    EXPECT_EQ(form->Query->State(), dsBrowse);
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(SellEndproductFormTest, AHeaderWithoutAClientIsRefusedAndWritesNothing)
{
    auto form = open();
    // The refusal text expected below carries this caption, so it is set to a known value first.
    ClientNameCaption = u8s("客户名称");
    form->Query->Internal = true;
    form->Query->AppendData();
    form->Query->FieldByName("BILL_TYPE")->SetAsString(u8s("销售出库"));
    // The post must fail by exception, not just show a message, so that the calling code cannot go
    // on as if the header had been stored.
    EXPECT_ANY_THROW(form->Query->PostData());
    EXPECT_EQ(boxes.texts(), QStringList{u8s("必须有客户名称,请从弹出的窗口里选择一个客户")});
    // The refused row is still pending after the failed post. It is dropped before the count,
    // which must give the four seeded bills.
    form->Query->CancelData();
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_SELL_MASTER_TABLE").toInt(), 4);
}

// The entry window is rejected as soon as its title is read. After that the list must still stand
// on S2 and the add button must work again.
TEST_F(SellEndproductFormTest, AddOpensTheSaleEntryWindowOnTheList)
{
    auto form = open();
    ASSERT_TRUE(form->Query->Locate("BILL_RECORD_ID", "S2"));
    // Stays empty if no dialog appears, and then the title check below fails, so the test cannot
    // pass without the window having opened.
    QString title;
    whenModalShown([&](QDialog *d) {
        title = d->windowTitle();
        d->reject();
    });
    form->button_add->click();
    testhelpers::processEvents();
    EXPECT_TRUE(title.startsWith(u8s("产品销售"))) << title.toStdString();
    EXPECT_TRUE(form->button_add->isEnabled());
    EXPECT_EQ(form->Query->FieldByName("BILL_RECORD_ID")->AsString(), "S2");
}

// Bill S1 carries 5 points and a line of 2 pieces, against 0 points and a stock of 10. A complete
// approval therefore gives 5 points and 10 - 2 = 8 in stock; a failed one must leave 0 and 10.
TEST_F(SellEndproductFormTest, ApprovalMovesThePointsAndStockInOneStepOrNothing)
{
    db.exec("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, DECIMAL_NUMBER) VALUES ('个', 0)");
    db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
            "ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, ENDPRODUCT_NUMBER) VALUES ('PA', 'A', '品A', '', '个', 10)");
    db.exec("INSERT INTO QX_SELL_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
            "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, DETAIL_SELL_NUMBER, "
            "DETAIL_SELL_SHOULD_MONEY) VALUES ('S1', 1, 'A', '品A', '', '个', 2, 20)");
    db.exec("UPDATE QX_SELL_MASTER_TABLE SET BILL_SELL_INTEGRAL = 5 WHERE BILL_RECORD_ID = 'S1'");
    // Joins points, stock and status into one text such as "0|10|未审核", read from the tables.
    // Comparing all three at once shows a half-done approval that a single check could miss.
    auto state = [&] {
        return db.value("SELECT CLIENT_INTEGRAL FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = 'C1'").toString() +
               "|" + db.value("SELECT ENDPRODUCT_NUMBER FROM BOM_ENDPRODUCT_TABLE").toString() + "|" +
               db.value("SELECT STATUS FROM QX_SELL_MASTER_TABLE WHERE BILL_RECORD_ID = 'S1'").toString();
    };
    // The confirmation is prepared before the click because the dialog is modal. A failed ASSERT
    // leaves only this lambda, and the state comparison after the call still runs.
    auto approve = [&](TSellEndproductForm &form) {
        ASSERT_TRUE(form.Query->Locate("BILL_RECORD_ID", "S1"));
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
        form.button_check->click();
        testhelpers::processEvents();
    };
    auto form = open();
    // A stock write refused: the points stay as they were too.
    db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON BOM_ENDPRODUCT_TABLE BEGIN SELECT RAISE(ABORT, 'x'); END");
    approve(*form);
    EXPECT_EQ(state(), u8s("0|10|未审核"));
    // With the trigger gone the same window must be able to approve the same bill, so the failed
    // attempt may leave nothing behind that blocks a second one.
    db.exec("DROP TRIGGER refuse");
    boxes.clear();
    approve(*form);
    EXPECT_EQ(state(), u8s("5|8|已审核")) << boxes.texts().join('|').toStdString();
    // The row in the open list must follow the table without the window being opened again.
    EXPECT_EQ(form->Query->FieldByName("STATUS")->AsString(), u8s("已审核"));
}

TEST_F(SellEndproductFormTest, AnApprovalWhoseClientIsGoneChangesNothing)
{
    // The points step fails whether no client row is reached or the engine refuses the
    // statement: its own message alone, and neither the points, the stock nor the status move.
    struct Case
    {
        const char *name;
        const char *fault;
        // Takes the fault back before the next case. Deleting the client is not taken back, so
        // that case has to come last.
        const char *undo;
    } cases[] = {
        {"points refused", "CREATE TRIGGER refuse_points BEFORE UPDATE ON QX_CLIENT_TABLE "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END", "DROP TRIGGER refuse_points"},
        {"client gone", "DELETE FROM QX_CLIENT_TABLE", ""},
    };
    db.exec("UPDATE QX_SELL_MASTER_TABLE SET BILL_SELL_INTEGRAL = 5 WHERE BILL_RECORD_ID = 'S1'");
    db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
            "ENDPRODUCT_STANDARD, ENDPRODUCT_NUMBER) VALUES ('P1', 'A', '品A', '', 10)");
    db.exec("INSERT INTO QX_SELL_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
            "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, DETAIL_SELL_NUMBER, "
            "DETAIL_SELL_SHOULD_MONEY) VALUES ('S1', 1, 'A', '品A', '', '个', 2, 20)");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto form = open();
        // The fault is set only after the window has loaded, so the list is filled normally and
        // the failure falls in the approval itself.
        db.exec(c.fault);
        boxes.clear();
        ASSERT_TRUE(form->Query->Locate("BILL_RECORD_ID", "S1"));
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
        form->button_check->click();
        testhelpers::processEvents();
        // The whole list is compared, so a second message following the first would fail the test
        // too.
        EXPECT_EQ(boxes.texts(), QStringList{u8s("修改客户资料单里的客户积分发生错误")});
        EXPECT_EQ(db.value("SELECT STATUS FROM QX_SELL_MASTER_TABLE WHERE BILL_RECORD_ID = 'S1'").toString(),
                  u8s("未审核"));
        EXPECT_EQ(db.value("SELECT ENDPRODUCT_NUMBER FROM BOM_ENDPRODUCT_TABLE").toString(), "10");
        // Counting clients with points works in both cases: the untouched client has 0 and is not
        // counted, and a deleted one has no row. Reading the client's points would have nothing to
        // return in the second case.
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_CLIENT_TABLE WHERE CLIENT_INTEGRAL <> 0").toString(), "0");
        EXPECT_EQ(form->Query->FieldByName("STATUS")->AsString(), u8s("未审核"));
        form.reset();
        if (*c.undo)
            db.exec(c.undo);
    }
}

// Each bill meets a different rule: S4 is approved, S1 has a receipt, and S3 has only a line of
// its own and may go. Of four bills three remain, and the line of S3 is deleted with it.
TEST_F(SellEndproductFormTest, DeletingIsRefusedForApprovedBillsAndBillsWithReceipts)
{
    db.exec("UPDATE QX_SELL_MASTER_TABLE SET STATUS = '已审核' WHERE BILL_RECORD_ID = 'S4'");
    db.exec("INSERT INTO QX_SELL_PAY_MONEY_TABLE (SELL_PAY_RECORD_ID, BILL_RECORD_ID, STATUS) "
            "VALUES ('R1', 'S1', '未审核')");
    db.exec("INSERT INTO QX_SELL_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID) VALUES ('S3', 1)");
    auto form = open();
    auto remove = [&](const char *bill) {
        boxes.clear();
        EXPECT_TRUE(form->Query->Locate("BILL_RECORD_ID", bill));
        // Every attempt is answered with Yes, so a bill that stays was kept by the window's own
        // rule and not by the answer.
        boxes.answer(ui::MessageAnswer::Yes);
        form->button_delete->click();
        testhelpers::processEvents();
    };
    remove("S4"); // approved: refused before any question
    // Without this check the next one would also pass when no message appeared at all.
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_FALSE(boxes.texts().contains(u8s("请确认是否删除")));
    remove("S1"); // a receipt, not even approved
    EXPECT_TRUE(boxes.texts().contains(u8s("有该单据的收款资料,不能删除该单据资料")));
    remove("S3");
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_SELL_MASTER_TABLE").toInt(), 3);
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_SELL_DETAIL_TABLE").toInt(), 0);
    EXPECT_EQ(listed(*form), QStringList({"S1", "S2", "S4"}));
}

TEST_F(SellEndproductFormTest, MovingToTheRootFilesTheBillUnderG001)
{
    auto form = open();
    ASSERT_TRUE(form->Query->Locate("BILL_RECORD_ID", "S1"));
    whenModalShown([](QDialog *d) {
        auto *picker = static_cast<TSelectCodeTreeForm *>(d);
        picker->QXTreeView->setCurrentItem(picker->QXTreeView->Root());
        // The selection is processed before the confirm button is clicked, so the picker has taken
        // in the root as its current node when it closes.
        testhelpers::processEvents();
        testhelpers::clickButton(d, u8s("确定"));
    });
    form->Button_Other->click();
    testhelpers::processEvents();
    EXPECT_EQ(db.value("SELECT CLIENT_REGION_ID FROM QX_SELL_MASTER_TABLE WHERE BILL_RECORD_ID = 'S1'").toString(),
              "G001") << boxes.texts().join('|').toStdString();
}

// Two stored documents are set up, one for S3 and one for a bill id with no master row. Deleting
// S3 must remove both files from the data folder, so the cleanup looks beyond the bill just
// deleted.
TEST_F(SellEndproductFormTest, ADeleteAlsoRemovesTheCopiesOfDocumentsWhoseBillIsGone)
{
    DataFolder = fixture.path();
    QDir(DataFolder).mkdir("DataFile");
    for (const char *bill : {"S3", "GONE"}) {
        const QString id = QStringLiteral("SEF_%1").arg(QString::fromLatin1(bill));
        db.execValues("INSERT INTO QX_SELL_MASTER_FILE_TABLE (BILL_RECORD_ID, FILE_RECORD_ID, "
                      "FILE_TITLE_NAME, FILE_ORDER) VALUES (?, ?, 't', 1)",
                      {QString::fromLatin1(bill), id});
        // The file is named by its FILE_RECORD_ID, which is how the row and the copy on disk
        // belong together. Its content does not matter; opening it for writing creates it, and the
        // QFile closes it at the end of the pass.
        QFile f(DataFolder + "/DataFile/" + id);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto form = open();
    ASSERT_TRUE(form->Query->Locate("BILL_RECORD_ID", "S3"));
    boxes.answer(ui::MessageAnswer::Yes);
    form->button_delete->click();
    testhelpers::processEvents();
    EXPECT_FALSE(QFile::exists(DataFolder + "/DataFile/SEF_S3")) << boxes.texts().join('|').toStdString();
    EXPECT_FALSE(QFile::exists(DataFolder + "/DataFile/SEF_GONE"));
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_SELL_MASTER_TABLE WHERE BILL_RECORD_ID = 'S3'").toInt(), 0);
    // The folder is a global, so it is emptied for the tests that run afterwards.
    DataFolder.clear();
}

} // namespace

namespace {

// "设置" with "设置销售单产品字段" opens the sale line layout; a field saved there is stored and
// the list's stored line columns go.
TEST_F(SellEndproductFormTest, TheSettingsButtonOpensTheSaleLineLayout)
{
    IsAdministrator = true;
    auto form = open();
    db.exec("INSERT INTO SYS_SELL_ENDPRODUCT_DETAIL_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME) "
            "VALUES ('U02', 'F', 'G', 'ENDPRODUCT_ID')");
    // Tells the outer test that the layout window was reached. A failed ASSERT inside a handler
    // only leaves that handler.
    bool line = false;
    // Three dialogs open one from another: the choice, the layout and the slot. Each handler
    // registers the next one before the click that opens it, since that click does not return
    // while the new dialog is up.
    testhelpers::whenModalShown([&](QDialog *choice) {
        testhelpers::whenModalShown([&](QDialog *w) {
            auto *layout = qobject_cast<TSetSellDetailFieldForm *>(w);
            ASSERT_NE(layout, nullptr) << w->metaObject()->className();
            line = true;
            testhelpers::whenModalShown([](QDialog *slot) {
                auto *dialog = qobject_cast<TSelectSellDetailFieldForm *>(slot);
                ASSERT_NE(dialog, nullptr);
                dialog->QXEdit1->setText(u8s("批号"));
                dialog->QXComboBox1->setCurrentText(u8s("1附加字符字段"));
                dialog->Button_ok->click();
            });
            layout->SpeedButtons[18]->click();
            layout->Button_Close->click();
        });
        auto *item = qobject_cast<TSelectItemBase *>(choice);
        ASSERT_NE(item, nullptr);
        item->RadioGroup->SetItemIndex(1);
        item->Button_ok->click();
    });
    form->Button_Set->click();
    EXPECT_TRUE(line);
    // The statement joins caption and order into one text: "批号" saved through SpeedButtons[18] is
    // stored with order 18 and reads "批号18".
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT FIELD_DISPLAY_NAME || FIELD_ORDER FROM "
                                            "SYS_SELL_DETAIL_FIELD_TABLE WHERE FIELD_NAME = 'SELL_TEXT_FIELD1'"),
              u8s("批号18"));
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT COUNT(*) FROM SYS_SELL_ENDPRODUCT_DETAIL_TABLE"), "0");
    IsAdministrator = false;
}

} // namespace
