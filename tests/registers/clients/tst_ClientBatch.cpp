// The register's batch operations, the region commands of its tree and its strip, driven on the
// offscreen platform: the choice answered, the dialogs filled in, the tables read back.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXThreadUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "registers/clients/ClientFormUnit.h"
#include "registers/fields/SelectFieldFormUnit.h"
#include "registers/partners/SetPartnerFieldFormUnit.h"
#include "registers/partners/SetPartnerRegionFormUnit.h"
#include "registers/partners/members/PartnerMembers.h"
#include "registers/points/ShowCardGiftFormUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidgetItem>

using testhelpers::whenModalShown;
using ui::MessageAnswer;

namespace {

// Shared ground for the tests: two regions under the root G001, full rights, and helpers that work
// the window through its own controls. Modal windows block the code that opens them, so the
// helpers register the handler for a window first and trigger it second.
class ClientBatchTest : public FormsTest
{
protected:
    ClientBatchTest()
    {
        // Runs before a test can open the form, whose operations rely on the component dialogs.
        InstallComponentDialogs();
        const QString y = u8s("是");
        grant(1, 1, {y, y, y, y, y, y, y});
        db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, PRIOR_ID, "
                "ORDER_ID) VALUES ('001', '华北', 'G001', 1), ('002', '华南', 'G001', 2)");
    }

    // Writes a client straight to the table, so it must be called before open(), or the query
    // reopened after it. The 'old' in the two name columns is a marker: a row an operation has
    // touched shows another name there.
    void client(const char *record, const char *status, const char *region = "001")
    {
        db.execValues("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_REGION_ID, "
                      "STATUS, VERIFY_NAME, EDIT_NAME) VALUES (?, ?, ?, ?, ?, 'old', 'old')",
                      {QString::fromLatin1(record), QString::fromLatin1(record) + "-id",
                       QString::fromLatin1(record) + "-name", QString::fromLatin1(region), u8s(status)});
    }

    std::unique_ptr<TClientForm> open()
    {
        auto form = std::make_unique<TClientForm>();
        // Registered before the form is shown, because showing it brings up a modal window that
        // would otherwise wait for an answer.
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
        showActive(form.get());
        testhelpers::processEvents();
        return form;
    }

    // 批处理 answered "backed up", then the operation `choice` (1 to 4); `then` runs on the next
    // modal window.
    void batch(TClientForm &form, int choice, std::function<void(QDialog *)> then = {})
    {
        boxes.answer(MessageAnswer::Yes);
        // A failed ASSERT in this handler returns from the handler alone, with the dialog still
        // open.
        whenModalShown([choice, then](QDialog *d) {
            auto *pick = qobject_cast<TSelectItemBase *>(d);
            ASSERT_TRUE(pick);
            // The choice counts from 1 and the radio group from 0, so the deletion, choice 3, is
            // item 2.
            pick->RadioGroup->SetItemIndex(choice - 1);
            // Registered from inside the first handler and before the click, so that it meets the
            // window the operation opens and not the chooser itself.
            if (then)
                whenModalShown(then);
            pick->Button_ok->click();
        });
        form.button_save->click();
        testhelpers::processEvents();
    }

    // The node of `code` in the tree, its ancestors expanded.
    QTreeWidgetItem *node(TClientForm &form, const QString &code)
    {
        // Walks down from the root by codes that grow by three characters a level: for "001004" it
        // looks for "001" and then, below it, for "001004". A level that is not found ends the
        // walk and gives nullptr, which the tests use to show that a node is absent.
        QTreeWidgetItem *at = form.QXTreeView->Root();
        for (int level = 1; at && level * 3 <= code.size(); ++level) {
            // Expanded, with the events processed, before the children are looked at, so that
            // children added on expanding are there to be searched.
            at->setExpanded(true);
            testhelpers::processEvents();
            QTreeWidgetItem *next = nullptr;
            for (int i = 0; i < at->childCount(); ++i)
                if (form.QXTreeView->GetNodeID(at->child(i)) == code.left(level * 3))
                    next = at->child(i);
            at = next;
        }
        return at;
    }

    void select(TClientForm &form, QTreeWidgetItem *item)
    {
        form.QXTreeView->setCurrentItem(item);
        testhelpers::processEvents();
    }

    // 增加客户区域 with the dialog filled in (an empty order keeps the one proposed).
    void addRegion(TClientForm &form, const QString &name, const QString &order = QString())
    {
        // The lambda takes copies of the name and order, so it does not depend on the caller's
        // strings while the dialog runs.
        whenModalShown([name, order](QDialog *d) {
            auto *dialog = qobject_cast<TSetClientRegionForm *>(d);
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->windowTitle(), u8s("客户区域编辑窗口"));
            if (!order.isEmpty())
                dialog->QXEdit1->setText(order);
            dialog->QXEdit2->setText(name);
            dialog->Button_ok->click();
        });
        // Action 0 adds a region; the tests below use 1 to edit and 2 to delete the selected one.
        // The trigger returns once the dialog is closed.
        form.PopupMenu->actions()[0]->trigger();
        testhelpers::processEvents();
    }

    QString one(const QString &sql) { return GetSqlValue("ZIVavuRiroRizi", sql); }

    // The forms are locals of the tests, so they are destroyed before this responder is, and a box
    // raised on closing is still recorded.
    testhelpers::MessageResponder boxes;
};

TEST_F(ClientBatchTest, ApprovalWritesTheThreeUnapprovedAndLeavesTheTwoApproved)
{
    for (const char *r : {"R1", "R2", "R3"})
        client(r, "未审核");
    for (const char *r : {"R4", "R5"})
        client(r, "已审核");
    auto form = open();
    ASSERT_EQ(form->Query->RecordCount(), 5);
    // Choice 1 opens the status dialog, whose combo box decides the new status.
    batch(*form, 1, [](QDialog *d) {
        auto *status = qobject_cast<TSetStatusForm *>(d);
        ASSERT_TRUE(status);
        status->QXComboBox1->setCurrentText(u8s("已审核"));
        status->Button_ok->click();
    });
    // The three unapproved rows take the user's name in both columns. R4 and R5 still read "old",
    // which proves they were skipped and not written again with the same status.
    EXPECT_EQ(one("SELECT GROUP_CONCAT(CLIENT_RECORD_ID || ':' || STATUS || ':' || VERIFY_NAME || ':' || "
                  "EDIT_NAME, ' ') FROM (SELECT * FROM QX_CLIENT_TABLE ORDER BY CLIENT_RECORD_ID)"),
              u8s("R1:已审核:张三:张三 R2:已审核:张三:张三 R3:已审核:张三:张三 R4:已审核:old:old "
                  "R5:已审核:old:old"));
    // The grid must be usable again once the run is over; the failing runs below check the same.
    EXPECT_TRUE(form->DBGrid1->isEnabled());
}

TEST_F(ClientBatchTest, DeletionTakesEachFreeClientWholeAndSaysOnceWhyClientsAreKept)
{
    // One client for each outcome: R1 is free but has dependent rows that must go with it, R2 is
    // kept for being approved, R3 is unapproved but has a gift and a sales bill, and R4 is free
    // with nothing attached.
    client("R1", "未审核");
    client("R2", "已审核");
    client("R3", "未审核");
    client("R4", "未审核");
    db.exec("INSERT INTO QX_CLIENT_ENDPRODUCT_TABLE (CLIENT_QUOTE_ID, CLIENT_RECORD_ID) VALUES ('Q1', 'R1')");
    db.exec("INSERT INTO QX_CLIENT_CHANGE_TABLE (CLIENT_RECORD_ID, CLIENT_CHANGE_ID) VALUES ('R1', 'X1')");
    db.exec("INSERT INTO QX_CLIENT_GIFT_TABLE (GIFT_ID, CLIENT_RECORD_ID) VALUES ('G1', 'R3')");
    db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, CLIENT_RECORD_ID) VALUES ('B1', 'R3')");
    auto form = open();
    boxes.answer({MessageAnswer::Yes, MessageAnswer::Yes});
    batch(*form, 3);
    EXPECT_EQ(one("SELECT GROUP_CONCAT(CLIENT_RECORD_ID) FROM (SELECT * FROM QX_CLIENT_TABLE ORDER BY 1)"),
              "R2,R3");
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_CLIENT_ENDPRODUCT_TABLE"), "0");
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_CLIENT_CHANGE_TABLE"), "0");
    // The list on screen must agree with the table: R2 and R3 are left.
    EXPECT_EQ(form->Query->RecordCount(), 2);
    // The questions, then the one fixed text about the kept clients.
    EXPECT_EQ(boxes.texts().mid(2), QStringList{u8s("没被删除的客户是原因是：\n\r1.单据的状态是已审核。\n\r"
                                                   "2.有该客户的销售单据或收款单据。")});

    // A run that keeps no client says nothing at the end.
    db.exec("UPDATE QX_CLIENT_TABLE SET STATUS = '未审核' WHERE CLIENT_RECORD_ID = 'R2'");
    // Clears what held R3, while R2 was set back to unapproved above, so both can now go. The
    // query is reopened because these changes went past it.
    db.exec("DELETE FROM QX_CLIENT_GIFT_TABLE");
    db.exec("DELETE FROM QX_SELL_MASTER_TABLE");
    form->Query->CloseData();
    form->Query->OpenData();
    boxes.clear();
    boxes.answer({MessageAnswer::Yes, MessageAnswer::Yes});
    batch(*form, 3);
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_CLIENT_TABLE"), "0");
    // Just the two questions; a third box would be the text about kept clients.
    EXPECT_EQ(boxes.count(), 2) << boxes.texts().join('\n').toStdString();
}

TEST_F(ClientBatchTest, TheImportNeedsARegionNodeAndTheVerifyRight)
{
    auto form = open();
    // The root stands for no region, so the import has nowhere to put its clients.
    select(*form, form->QXTreeView->Root());
    boxes.clear();
    batch(*form, 4);
    EXPECT_EQ(boxes.texts().last(), u8s("必须选择一个客户区域节点"));
    // The tree still stands on the root, yet the last message is now the one about the right.
    form->Rights.Verify = false;
    boxes.clear();
    batch(*form, 4);
    EXPECT_EQ(boxes.texts().last(), u8s("有审核权限才能导入客户资料"));
    // The list's three checks are back after the import.
    EXPECT_EQ(form->CheckData.size(), 3u);
}

TEST_F(ClientBatchTest, MoveTakesApprovedClientsAndTheirBillsToTheChosenRegion)
{
    // One unapproved and one approved client: unlike the approval and the deletion, the move does
    // not skip the approved one.
    client("R1", "未审核");
    client("R2", "已审核");
    db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, CLIENT_RECORD_ID, CLIENT_REGION_ID) "
            "VALUES ('B1', 'R2', '001')");
    auto form = open();
    batch(*form, 2, [](QDialog *d) {
        auto *picker = qobject_cast<TSelectClientRegionForm *>(d);
        ASSERT_TRUE(picker);
        // The root is expanded before child(1) is taken, so its children are there. Child 1 is the
        // second region, 002.
        picker->QXTreeView->Root()->setExpanded(true);
        testhelpers::processEvents();
        picker->QXTreeView->setCurrentItem(picker->QXTreeView->Root()->child(1));
        picker->Button_ok->click();
    });
    EXPECT_EQ(one("SELECT GROUP_CONCAT(CLIENT_REGION_ID) FROM QX_CLIENT_TABLE"), "002,002");
    // The bill holds a region code of its own, so it has to follow its client or the two would
    // disagree.
    EXPECT_EQ(one("SELECT CLIENT_REGION_ID FROM QX_SELL_MASTER_TABLE"), "002");
}

TEST_F(ClientBatchTest, AMoveThatFailsStopsTheProgressThenReportsTheErrorAndKeepsTheClientsMovedBefore)
{
    for (const char *r : {"R1", "R2", "R3", "R4"})
        client(r, "未审核");
    db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, CLIENT_RECORD_ID, CLIENT_REGION_ID) "
            "VALUES ('B3', 'R3', '001')");
    // Makes the bill update of R3 fail in the middle of the run: R1 and R2 come before it and R4
    // after it.
    db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON QX_SELL_MASTER_TABLE WHEN OLD.CLIENT_RECORD_ID = 'R3' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto form = open();
    // Whether the progress still stood when each box came.
    QList<bool> progressUp;
    // Samples the progress at the moment a box appears. A progress still running behind an error
    // would show as true in the last entry.
    boxes.onShown([&](const ui::MessageRequest &) { progressUp << form->QXThread->Active; });
    batch(*form, 2, [](QDialog *d) {
        auto *picker = qobject_cast<TSelectClientRegionForm *>(d);
        ASSERT_TRUE(picker);
        picker->QXTreeView->Root()->setExpanded(true);
        testhelpers::processEvents();
        picker->QXTreeView->setCurrentItem(picker->QXTreeView->Root()->child(1));
        picker->Button_ok->click();
    });
    // Ends the test on a wrong count, since the checks below rely on the last entry being the
    // error's.
    ASSERT_EQ(boxes.count(), 2) << boxes.texts().join('\n').toStdString(); // the question, the error
    EXPECT_TRUE(boxes.texts().last().contains("refused")) << boxes.texts().last().toStdString();
    EXPECT_FALSE(progressUp.last());
    EXPECT_FALSE(form->QXThread->Active);
    EXPECT_TRUE(form->DBGrid1->isEnabled());
    // Clients are moved one at a time. R1 and R2 keep their new region, R3 stays in 001 together
    // with its bill, and R4 is not reached because the error ends the run.
    EXPECT_EQ(one("SELECT GROUP_CONCAT(CLIENT_RECORD_ID || ':' || CLIENT_REGION_ID, ' ') FROM "
                  "(SELECT * FROM QX_CLIENT_TABLE ORDER BY CLIENT_RECORD_ID)"),
              "R1:002 R2:002 R3:001 R4:001");
    EXPECT_EQ(one("SELECT CLIENT_REGION_ID FROM QX_SELL_MASTER_TABLE"), "001");
}

TEST_F(ClientBatchTest, ADeletionStepThatFailsStopsTheProgressBeforeItsMessage)
{
    client("R1", "未审核");
    client("R2", "未审核");
    db.exec("INSERT INTO QX_CLIENT_CHANGE_TABLE (CLIENT_RECORD_ID, CLIENT_CHANGE_ID) VALUES ('R2', 'X2')");
    // A row trigger in SQLite fires for rows that exist. R1 has no change log, so its deletion
    // passes, and R2 is the first to fail.
    db.exec("CREATE TRIGGER refuse BEFORE DELETE ON QX_CLIENT_CHANGE_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto form = open();
    QList<bool> progressUp;
    boxes.onShown([&](const ui::MessageRequest &) { progressUp << form->QXThread->Active; });
    boxes.answer({MessageAnswer::Yes, MessageAnswer::Yes});
    batch(*form, 3);
    ASSERT_EQ(boxes.count(), 3) << boxes.texts().join('\n').toStdString();
    // The failed step is reported with the partner's own text for the change log, not with the
    // engine's words.
    EXPECT_EQ(boxes.texts().last(), ClientPartner().ChangeLogMessage);
    EXPECT_FALSE(progressUp.last());
    // The client before the failure is gone, the failing one is whole.
    EXPECT_EQ(one("SELECT GROUP_CONCAT(CLIENT_RECORD_ID) FROM QX_CLIENT_TABLE"), "R2");
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_CLIENT_CHANGE_TABLE"), "1");
    EXPECT_TRUE(form->DBGrid1->isEnabled());
}

// The client row's own delete, refused by the engine, ends the run with the engine's error
// after the progress: the client before it is gone, the refused one keeps its change log, and
// the list is read again.
TEST_F(ClientBatchTest, ARefusedClientRowEndsTheDeletionWithTheEnginesError)
{
    client("R1", "未审核");
    client("R2", "未审核");
    client("R3", "未审核");
    db.exec("INSERT INTO QX_CLIENT_CHANGE_TABLE (CLIENT_RECORD_ID, CLIENT_CHANGE_ID) VALUES ('R2', 'X2')");
    // Here the client's own row is refused, and for R2 alone, so R1 goes first and R3 shows
    // whether the run went on after the error.
    db.exec("CREATE TRIGGER refuse BEFORE DELETE ON QX_CLIENT_TABLE WHEN OLD.CLIENT_RECORD_ID = 'R2' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto form = open();
    QList<bool> progressUp;
    boxes.onShown([&](const ui::MessageRequest &) { progressUp << form->QXThread->Active; });
    boxes.answer({MessageAnswer::Yes, MessageAnswer::Yes});
    batch(*form, 3);
    ASSERT_EQ(boxes.count(), 3) << boxes.texts().join('\n').toStdString(); // two questions, the error
    EXPECT_TRUE(boxes.texts().last().contains("refused")) << boxes.texts().last().toStdString();
    EXPECT_FALSE(progressUp.last());
    EXPECT_EQ(one("SELECT GROUP_CONCAT(CLIENT_RECORD_ID) FROM (SELECT * FROM QX_CLIENT_TABLE ORDER BY 1)"),
              "R2,R3");
    // SQLite's ABORT undoes the statement that raised it, not the ones before it. The surviving
    // change log row therefore checks that no other part of R2's deletion was left standing.
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_CLIENT_CHANGE_TABLE"), "1");
    EXPECT_EQ(form->Query->RecordCount(), 2);
    EXPECT_TRUE(form->DBGrid1->isEnabled());
}

TEST_F(ClientBatchTest, RegionCodesFollowTheSiblingsAndAFifthLevelIsRefused)
{
    // Drops the fixture's two regions, so the first code is made with no siblings to follow: 001,
    // with order 1.
    db.exec("DELETE FROM QX_CLIENT_REGION_TABLE");
    auto form = open();
    select(*form, form->QXTreeView->Root());
    addRegion(*form, u8s("华东"));
    EXPECT_EQ(one("SELECT CLIENT_REGION_ID || '|' || PRIOR_ID || '|' || ORDER_ID || '|' || CLIENT_REGION_NAME "
                  "FROM QX_CLIENT_REGION_TABLE"),
              u8s("001|G001|1|华东"));
    ASSERT_NE(node(*form, "001"), nullptr);

    db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, PRIOR_ID, ORDER_ID) "
            "VALUES ('001001', 'a', '001', 1), ('001003', 'c', '001', 3)");
    // The rows above were added behind the tree's back, so a new form is opened to read them. The
    // new one is built before the assignment destroys the old one.
    form = open();
    select(*form, node(*form, "001"));
    addRegion(*form, u8s("上海"));
    // The existing children are 001001 and 001003. The new code follows the highest one, giving
    // 001004 with order 4: the gap at 002 is not filled, and counting the children would have
    // given 003, which is taken.
    EXPECT_EQ(one("SELECT ORDER_ID FROM QX_CLIENT_REGION_TABLE WHERE CLIENT_REGION_ID = '001004'"), "4");
    ASSERT_NE(node(*form, "001004"), nullptr);

    // A sibling's order number is refused, and no node comes.
    boxes.clear();
    // Order 1 already belongs to 001001. Two boxes come, the reason and then the failed save, and
    // the count stays at the three children.
    addRegion(*form, u8s("重复"), "1");
    EXPECT_EQ(boxes.texts(), QStringList({u8s("序号重复"), u8s("客户区域数据保存过程发生错误")}));
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_CLIENT_REGION_TABLE WHERE PRIOR_ID = '001'"), "3");

    db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, PRIOR_ID, ORDER_ID) "
            "VALUES ('001004001', 'd', '001004', 1), ('001004001001', 'e', '001004001', 1)");
    form = open();
    // Twelve characters are four levels of three, the deepest a region may be. A child here would
    // be the fifth level.
    select(*form, node(*form, "001004001001"));
    boxes.clear();
    // Triggered directly and not through addRegion, because the refusal must come before a dialog
    // opens; a handler left waiting would catch a later window.
    form->PopupMenu->actions()[0]->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("客户区域只能有四级")});
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_CLIENT_REGION_TABLE WHERE PRIOR_ID = '001004001001'"), "0");
}

TEST_F(ClientBatchTest, RenameAndDeleteOfARegionWithTheirRefusals)
{
    // The client sits in 002, so 001 stays free to be deleted while 002 has to be refused.
    client("R1", "未审核", "002");
    auto form = open();
    select(*form, node(*form, "001"));
    whenModalShown([](QDialog *d) {
        auto *dialog = qobject_cast<TSetClientRegionForm *>(d);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->QXEdit1->text(), "1");
        EXPECT_EQ(dialog->QXEdit2->text(), u8s("华北"));
        dialog->QXEdit2->setText(u8s("北方"));
        dialog->Button_ok->click();
    });
    form->PopupMenu->actions()[1]->trigger();
    // The rename changes the name alone; the code 001 stays, since clients and child regions refer
    // to it.
    EXPECT_EQ(one("SELECT CLIENT_REGION_ID || CLIENT_REGION_NAME FROM QX_CLIENT_REGION_TABLE WHERE ORDER_ID = 1"),
              u8s("001北方"));
    // The node must show the new name without the form being opened again.
    EXPECT_EQ(node(*form, "001")->text(0), u8s("北方"));

    // A region with clients stays; one without goes after the question.
    select(*form, node(*form, "002"));
    boxes.clear();
    // No answer is scripted, as none is needed: the refusal takes the place of the question.
    form->PopupMenu->actions()[2]->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("有该客户区域下的客户资料,该客户区域不能删除")});
    select(*form, node(*form, "001"));
    boxes.clear();
    boxes.answer(MessageAnswer::Yes);
    form->PopupMenu->actions()[2]->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("是否删除客户区域：北方 ?")});
    EXPECT_EQ(one("SELECT GROUP_CONCAT(CLIENT_REGION_ID) FROM QX_CLIENT_REGION_TABLE"), "002");
    EXPECT_EQ(node(*form, "001"), nullptr);
    // The root is no region.
    select(*form, form->QXTreeView->Root());
    boxes.clear();
    form->PopupMenu->actions()[1]->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("当前节点不是客户区域(节点)")});
}

// A region delete the table refuses says so and keeps the region; the next region's delete
// still asks, and No keeps it.
TEST_F(ClientBatchTest, ARegionDeleteThatFailedLeavesTheNextOneAsking)
{
    auto form = open();
    // Only region 001 is refused, so the delete of 002 further down can fail for no reason but the
    // answer No.
    db.exec("CREATE TRIGGER refuse BEFORE DELETE ON QX_CLIENT_REGION_TABLE WHEN OLD.CLIENT_REGION_ID = '001' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    select(*form, node(*form, "001"));
    boxes.clear();
    boxes.answer(MessageAnswer::Yes);
    form->PopupMenu->actions()[2]->trigger();
    testhelpers::processEvents();
    EXPECT_EQ(boxes.texts(), (QStringList{u8s("是否删除客户区域：华北 ?"), u8s("数据删除过程发生错误"),
                                          u8s("客户区域数据删除过程发生错误")}));
    // The flag that turns the question off must be false again after the failure too. If it stayed
    // set, the next delete would go through without asking.
    EXPECT_FALSE(form->QyRegion->NoDeleteConfirm);
    EXPECT_NE(node(*form, "001"), nullptr);
    select(*form, node(*form, "002"));
    boxes.clear();
    // No keeps 002, and the single box proves that the question was really put.
    boxes.answer(MessageAnswer::No);
    form->PopupMenu->actions()[2]->trigger();
    testhelpers::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("是否删除客户区域：华南 ?")});
    EXPECT_EQ(one("SELECT GROUP_CONCAT(CLIENT_REGION_ID) FROM (SELECT CLIENT_REGION_ID FROM "
                  "QX_CLIENT_REGION_TABLE ORDER BY 1)"),
              "001,002");
    EXPECT_NE(node(*form, "002"), nullptr);
    db.exec("DROP TRIGGER refuse");
}

TEST_F(ClientBatchTest, ThePrintOffersTheConfiguredFieldsBetweenStatusRegionAndAudit)
{
    client("R1", "未审核");
    auto form = open();
    QString key, binding;
    QStringList captions;
    // Takes the place of running the chooser, so the test can read what it was filled with, and no
    // modal window has to be answered.
    form->RunPrintChooser = [&](TSelectPrintTableForm &chooser) {
        key = chooser.ReportKey;
        binding = chooser.FirstBinding;
        for (const TPrintFields &f : chooser.SingleFields)
            captions << f.DisplayName;
        // The grid is off while the chooser is up and on again after it, as the last check of this
        // test shows.
        EXPECT_FALSE(form->DBGrid1->isEnabled());
    };
    form->button_print->click();
    EXPECT_EQ(key, "ClientFormMaster");
    EXPECT_EQ(binding, "M,ClientForm.Query");
    // The position checks below need enough captions. The total is left open, since the fields
    // between the fixed ones come from the configuration.
    ASSERT_GE(captions.size(), 6);
    EXPECT_EQ(captions.mid(0, 4), (QStringList{u8s("状态"), u8s("客户区域"), u8s("客户编号"), u8s("客户名称")}));
    EXPECT_TRUE(captions.contains(u8s("邮编")));
    EXPECT_EQ(captions.last(), u8s("修改日期"));
    EXPECT_TRUE(form->DBGrid1->isEnabled());
}

TEST_F(ClientBatchTest, TheStripOpensTheAttachmentsAndGiftsOnlyAndHidesReceiptsWithoutReceiptRecords)
{
    // Saved before the form is opened, so that the strip is built for the mode without receipts.
    ASSERT_TRUE(SaveSetting(u8s("销售收款方式"), "0"));
    auto form = open();
    for (QPushButton *b : form->StripButtons) {
        SCOPED_TRACE(b->objectName().toStdString());
        // With no client in the list, the attachments and gifts buttons stay enabled and the
        // others are off.
        EXPECT_EQ(b->isEnabled(), b->objectName() == "SpeedButton3" || b->objectName() == "SpeedButton6");
        EXPECT_EQ(b->isVisible(), b->objectName() != "SpeedButton1");
    }
    // An empty list refuses before the documents-or-pictures question; the gifts open nothing.
    boxes.clear();
    form->StripButton("SpeedButton3")->click();
    form->StripButton("SpeedButton6")->click();
    // Two clicks but one text: the attachments button gives the refusal, the gifts button gives no
    // message.
    EXPECT_EQ(boxes.texts(), QStringList{u8s("没有客户记录,不能有客户电子文档")});
    EXPECT_TRUE(form->StripButton("SpeedButton6")->isEnabled());
}

TEST_F(ClientBatchTest, TheGiftsButtonOpensTheGiftsOfTheCurrentClient)
{
    client("R1", "未审核");
    auto form = open();
    ASSERT_EQ(form->Query->RecordCount(), 1);
    bool shown = false, buttonOff = false;
    whenModalShown([&](QDialog *d) {
        shown = qobject_cast<TShowCardGiftForm *>(d) != nullptr;
        // Read while the gifts window is open. The button is off for that time, so a second window
        // cannot be opened with it, and it is on again after the window closes.
        buttonOff = !form->StripButton("SpeedButton6")->isEnabled();
        d->reject();
    });
    form->StripButton("SpeedButton6")->click();
    testhelpers::processEvents();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(buttonOff);
    EXPECT_TRUE(form->StripButton("SpeedButton6")->isEnabled());
}

// The strip's buttons, 108 wide at their lefts in the strip of 789, centred under the grid:
// with receipt records, and without them (the receipts button gone, the gifts button second).
TEST_F(ClientBatchTest, TheStripOrderFollowsTheReceiptMode)
{
    // The lefts follow from the widths. Six buttons take 6 * 108 = 648 of 789, leaving 141, so the
    // row starts at 70 and goes on in steps of 108 to 610. Seven take 756, leaving 33, so it
    // starts at 16; its last button stands at 665, one more than the step gives.
    const struct
    {
        const char *mode;
        QStringList order;
        QList<int> lefts;
    } cases[] = {
        {"1", {"SpeedButton3", "SpeedButton5", "SpeedButton7", "SpeedButton8", "SpeedButton2", "SpeedButton1", "SpeedButton6"},
         {16, 124, 232, 340, 448, 556, 665}},
        {"0", {"SpeedButton3", "SpeedButton6", "SpeedButton5", "SpeedButton7", "SpeedButton8", "SpeedButton2"},
         {70, 178, 286, 394, 502, 610}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(SaveSetting(u8s("销售收款方式"), c.mode));
        auto form = open();
        std::vector<QPushButton *> shown;
        for (QPushButton *b : form->StripButtons)
            if (b->isVisible())
                shown.push_back(b);
        // Sorted by position, because the order in StripButtons says nothing about where a button
        // stands.
        std::sort(shown.begin(), shown.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
        QStringList order;
        QList<int> lefts;
        for (QPushButton *b : shown) {
            order << b->objectName();
            lefts << b->x();
            EXPECT_EQ(b->width(), 108);
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(lefts, c.lefts);
        QWidget *strip = shown.front()->parentWidget();
        EXPECT_EQ(strip->width(), 789);
        // A difference of one pixel is allowed, since halving an odd remainder has to round one
        // way.
        EXPECT_LE(std::abs(strip->x() - (strip->parentWidget()->width() - 789) / 2), 1);
        testhelpers::grabToPng(form.get(), QStringLiteral("client_strip_%1").arg(QString::fromLatin1(c.mode)));
    }
}

// The client kind in the one-field dialog of the register's 设 置: opened on its slot it shows
// "客户类别" whatever caption the row holds, with picked input locked; chosen for a free slot it
// sets that caption and locks picked input; another kind frees the input again.
TEST_F(ClientBatchTest, TheClientKindFieldHasItsCaptionAndPickedInput)
{
    // IsAdministrator is shared by the whole program, so its value is kept here and put back on
    // the last line; otherwise later tests would run with the changed rights.
    const bool kept = IsAdministrator;
    IsAdministrator = true;
    auto form = open(); // the first-run rows: the client kind in slot 7
    // Gives the stored row another caption and another input mode, so that a dialog which simply
    // repeated the row would show 类型 and fail the first case.
    db.exec("UPDATE SYS_CLIENT_FIELD_TABLE SET FIELD_DISPLAY_NAME = '类型', FIELD_FIND_TYPE = 'T' "
            "WHERE FIELD_NAME = 'CLIENT_KIND_NAME'");
    struct Case
    {
        int slot;
        const char *kind; // chosen in the kind box; nullptr: as the slot shows it
        const char *caption, *mode;
        bool modeLocked;
    };
    // In the third case the slot of the client kind is given another kind. The input box is
    // unlocked, but the caption and the mode already shown stay as they are.
    const Case cases[] = {
        {7, nullptr, "客户类别", "选择输入", true},
        {9, "客户类别字段", "客户类别", "选择输入", true},
        {7, "1字符字段", "客户类别", "选择输入", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.slot);
        QString caption, mode, kind;
        bool locked = false, seen = false;
        whenModalShown([&](QDialog *d) {
            auto *settings = qobject_cast<TSetClientFieldForm *>(d);
            ASSERT_NE(settings, nullptr);
            // Registered while the settings window is up and before its slot button is clicked, so
            // it meets the inner dialog.
            whenModalShown([&](QDialog *one) {
                auto *dialog = qobject_cast<TSelectFieldForm *>(one);
                ASSERT_NE(dialog, nullptr);
                seen = true;
                // Picking a kind comes before the values are read, because the choice is what
                // changes the caption, the mode and the lock.
                if (c.kind)
                    dialog->QXComboBox1->setCurrentText(u8s(c.kind));
                caption = dialog->QXEdit1->text();
                mode = dialog->QXComboBox2->currentText();
                kind = dialog->QXComboBox1->currentText();
                locked = !dialog->QXComboBox2->isEnabled();
                dialog->Button_Close->click();
            });
            // The click returns after the inner dialog has closed, so the settings window can then
            // be closed on the next line.
            settings->SpeedButtons[std::size_t(c.slot)]->click();
            settings->Button_Close->click();
        });
        form->Button_Other->click();
        testhelpers::processEvents();
        // Shows that the inner handler really ran; without it, the comparisons below would be made
        // on values that were never filled in.
        EXPECT_TRUE(seen);
        EXPECT_EQ(caption, u8s(c.caption));
        EXPECT_EQ(mode, u8s(c.mode));
        EXPECT_EQ(locked, c.modeLocked);
        // Checked just for the case that picks nothing: the box must find the kind from the slot
        // by itself.
        if (!c.kind) {
            EXPECT_EQ(kind, u8s("客户类别字段"));
        }
    }
    IsAdministrator = kept;
}

} // namespace
