// The provider regions: the member of the partner region window over QX_PROVIDER_REGION_TABLE,
// driven on the offscreen platform (regions added down to the fourth level, a fifth refused,
// the delete refused while providers, purchase bills or payments are filed under a region).
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "shell/codetables/RegionFormUnit.h"
#include "shell/main/ProgramWindowsUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QApplication>

#include <QTreeWidgetItem>

using testhelpers::MessageResponder;

namespace {

// Builds a tree of provider regions through the window and compares the tree, the messages and
// QX_PROVIDER_REGION_TABLE after each step. A new region goes under the current node, so a test
// goes deeper by selecting the child it has just added and adding again. Expanding a node or
// changing the selection is followed by a run of the event loop before the result is used. The
// last test opens the window through the program window registry instead of building it directly.
class ProviderRegionFormTest : public FormsTest
{
protected:
    ProviderRegionFormTest()
    {
        InstallComponentDialogs();
        const QString y = u8s("是");
        grant(5, 4, {y, y, y, y, y, y, y});
    }
    // Adds a region below the current node. A failed ASSERT ends just this helper, not the test
    // that called it. The order number is not typed, so the save relies on the one the window
    // fills in.
    void addChild(TProviderRegionForm &form, const QString &name)
    {
        form.button_add->click();
        ASSERT_EQ(form.Query->State(), dsInsert);
        testhelpers::commitText(form.NameEdit, name);
        form.button_save->click();
        EXPECT_EQ(form.Query->State(), dsBrowse);
    }
    // Selects the only child of the current node.
    void down(TProviderRegionForm &form)
    {
        form.CurrentNode->setExpanded(true);
        testhelpers::processEvents();
        // Exactly one child is required, so that child(0) below is certainly the region meant.
        ASSERT_EQ(form.CurrentNode->childCount(), 1);
        form.QXTreeView->setCurrentItem(form.CurrentNode->child(0));
        testhelpers::processEvents();
    }
    // Gives the value as text, so counts are compared with strings such as "4".
    QString one(const QString &sql) { return GetSqlValue("ZIVavuRiroRizi", sql); }
};

TEST_F(ProviderRegionFormTest, RegionsGoDownFourLevelsAndAFifthIsRefused)
{
    MessageResponder boxes;
    TProviderRegionForm form;
    showActive(&form);
    EXPECT_EQ(form.windowTitle(), u8s("厂商区域资料录入编辑窗口"));
    EXPECT_EQ(form.QXTreeView->Root()->text(0), u8s("厂商区域"));
    addChild(form, u8s("华东"));
    // The first region hangs under the root; each pass steps down to the region added last and
    // adds one below it, which makes four levels.
    for (const char *name : {"上海", "浦东", "张江"}) {
        down(form);
        addChild(form, u8s(name));
    }
    // A code is the parent's code and three more digits: 001 under the root G001, then 001001,
    // 001001001 and 001001001001. The inner SELECT sorts the rows by code, so the joined text has
    // a known order.
    EXPECT_EQ(one("SELECT GROUP_CONCAT(PROVIDER_REGION_ID || ':' || PRIOR_ID, ' ') FROM "
                  "(SELECT * FROM QX_PROVIDER_REGION_TABLE ORDER BY 1)"),
              "001:G001 001001:001 001001001:001001 001001001001:001001001");
    down(form);
    EXPECT_EQ(form.CurrentCode, "001001001001");
    // The current node is on the fourth level, so the add is refused at once and no insert is
    // started.
    form.button_add->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("厂商区域只能有四级")});
    EXPECT_EQ(form.Query->State(), dsBrowse);
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_PROVIDER_REGION_TABLE"), "4");
    form.close();
}

TEST_F(ProviderRegionFormTest, ARegionWithProvidersBillsOrPaymentsIsKept)
{
    // Stored before the window is shown, so the region is in the tree that the test selects from.
    db.exec("INSERT INTO QX_PROVIDER_REGION_TABLE (PROVIDER_REGION_ID, PROVIDER_REGION_NAME, PRIOR_ID, ORDER_ID) "
            "VALUES ('001', '华东', 'G001', 1)");
    struct Case { const char *insert; const char *message; };
    const Case cases[] = {
        {"INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_REGION_ID) VALUES ('P1', '001')",
         "厂商资料管理窗口里有该厂商区域下的厂商资料,不能删除该厂商区域"},
        {"INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, PROVIDER_REGION_ID) VALUES ('B1', '001')",
         "产品采购资料管理窗口里有该厂商区域下的产品采购资料,不能删除该厂商区域"},
        {"INSERT INTO QX_STOCK_PAY_MONEY_TABLE (STOCK_PAY_RECORD_ID, PROVIDER_REGION_ID) VALUES ('S1', '001')",
         "产品采购付款资料管理窗口里有该厂商区域下的产品采购付款资料,不能删除该厂商区域"},
    };
    MessageResponder boxes;
    TProviderRegionForm form;
    showActive(&form);
    form.QXTreeView->Root()->setExpanded(true);
    testhelpers::processEvents();
    form.QXTreeView->setCurrentItem(form.QXTreeView->Root()->child(0));
    testhelpers::processEvents();
    // One referring row exists at a time, so the message can come from that table alone. It is
    // removed at the end of the pass to leave the region free for the next case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.insert);
        db.exec(c.insert);
        boxes.clear();
        form.button_delete->click();
        EXPECT_EQ(boxes.texts(), QStringList{u8s(c.message)});
        EXPECT_EQ(one("SELECT COUNT(*) FROM QX_PROVIDER_REGION_TABLE"), "1");
        // Word 2, counted from 0, of the INSERT text is the table name: INSERT, INTO,
        // QX_PROVIDER_TABLE.
        db.exec(QString("DELETE FROM ") + QString(c.insert).section(' ', 2, 2));
    }
    // The row's own delete refused by the engine: the engine's error, the region and its node
    // stay.
    db.exec("CREATE TRIGGER refuse BEFORE DELETE ON QX_PROVIDER_REGION_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    boxes.clear();
    boxes.answer(ui::MessageAnswer::Yes);
    form.button_delete->click();
    testhelpers::processEvents();
    // An ASSERT, because the two texts are read by index next: first the question, then the
    // engine's error.
    ASSERT_EQ(boxes.count(), 2) << boxes.texts().join('|').toStdString();
    EXPECT_TRUE(boxes.texts()[0].startsWith(u8s("请确认是否删除")));
    EXPECT_TRUE(boxes.texts()[1].contains("refused")) << boxes.texts()[1].toStdString();
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_PROVIDER_REGION_TABLE"), "1");
    EXPECT_EQ(form.QXTreeView->Root()->childCount(), 1);
    // With the trigger gone the same delete goes through, so it was the trigger alone that held
    // the region.
    db.exec("DROP TRIGGER refuse");

    boxes.clear();
    boxes.answer(ui::MessageAnswer::Yes);
    form.button_delete->click();
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_PROVIDER_REGION_TABLE"), "0");
    form.close();
}

} // namespace

namespace {

// Opened by its menu command's registered window: no find button, the name edit takes the
// focus when an add or an edit starts, an empty order number is refused by its caption.
TEST_F(ProviderRegionFormTest, ToolBarWithoutFindNameFocusedAndOrderRequired)
{
    InstallProgramWindows();
    // Looked up by the menu command's text; the entry found gives the form key that the factory is
    // chosen by.
    const TProgramWindowInfo *info = FindProgramWindow(u8s("厂商区域资料录入编辑"));
    ASSERT_NE(info, nullptr);
    std::unique_ptr<QWidget> window(ProgramWindowFactory(info->FormKey)(TProgramWindowContext{}));
    // The factory hands back a plain QWidget, so the cast also proves that the right window class
    // is registered.
    auto *form = qobject_cast<TProviderRegionForm *>(window.get());
    ASSERT_NE(form, nullptr);
    MessageResponder boxes;
    showActive(form);
    EXPECT_TRUE(form->button_find->isHidden());
    EXPECT_FALSE(form->button_add->isHidden());
    testhelpers::grabToPng(form, "provider_region_form");

    form->button_add->click();
    ASSERT_EQ(form->Query->State(), dsInsert);
    EXPECT_EQ(QApplication::focusWidget(), form->NameEdit);
    testhelpers::commitText(form->NameEdit, u8s("华东"));
    // The add has filled in an order number by itself, so it must be erased to reach the refusal.
    testhelpers::eraseText(form->OrderEdit);
    form->button_save->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("纪录编号必须有一个值")});
    EXPECT_EQ(form->Query->State(), dsInsert);
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_PROVIDER_REGION_TABLE"), "0");
    testhelpers::commitText(form->OrderEdit, "1");
    form->button_save->click();
    ASSERT_EQ(form->Query->State(), dsBrowse);

    form->CurrentNode->setExpanded(true);
    testhelpers::processEvents();
    form->QXTreeView->setCurrentItem(form->CurrentNode->child(0));
    testhelpers::processEvents();
    // The focus is put on the tree first, so that finding it in the name edit afterwards shows
    // that the edit command moved it.
    form->QXTreeView->setFocus();
    form->button_edit->click();
    ASSERT_EQ(form->Query->State(), dsEdit);
    EXPECT_EQ(QApplication::focusWidget(), form->NameEdit);
    form->button_cancel->click();
    form->close();
}

} // namespace
