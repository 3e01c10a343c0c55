// The product-type and client-region windows driven on the offscreen platform.
#include "../forms/FormsTestSupport.h"
#include "ProductTypeMoveRows.h"

#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/OwnPrintForm.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "shell/codetables/RegionFormUnit.h"
#include "shell/codetables/EndproductTypeFormUnit.h"
#include "shell/codetables/IntoTypeFormUnit.h"
#include "shell/main/ProgramWindowsUnit.h"
#include "shell/forms/QXPageControlUnit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testhelpers::MessageResponder;

namespace {

// The value granted for a right. Each grant() call in the fixture passes seven of them, so the
// tests run with the rights in that list given and a refusal comes from the form's own rules.
const QString kYes = u8s("是");

// Shared fixture. Rows go straight into the database through addRow() or addType(), before the
// form is shown, so the tree reads them as stored data. A test then picks a node with select(),
// drives the form's real buttons and checks the outcome twice: in the tables through typeRow() or
// count(), and in the tree through childCaptions(). A local MessageResponder takes the message
// boxes, so their exact texts, or their absence, can be checked too.
class CodeTreeFormTest : public FormsTest
{
protected:
    // The rights and the working date are set here, in the constructor, so they are in place
    // before a test body builds its form.
    CodeTreeFormTest()
    {
        InstallComponentDialogs();
        grant(5, 1, {kYes, kYes, kYes, kYes, kYes, kYes, kYes}); // product types
        grant(5, 5, {kYes, kYes, kYes, kYes, kYes, kYes, kYes}); // client regions
        grant(5, 3, {kYes, kYes, kYes, kYes, kYes, kYes, kYes}); // in/out types
        CurrentWorkingDate = QStringLiteral("2008-09-10");
    }
    // Inserts one tree row for a table that follows the shared layout of code, parent, name, order
    // and note. A top-level row takes "G001" as its prior, the code of the root node, which has no
    // row of its own.
    void addRow(const char *table, const char *column, const QString &code, const QString &prior,
                int order, const QString &name, const QString &note = {})
    {
        // The name column is derived from the code column: CLIENT_REGION_ID gives
        // CLIENT_REGION_NAME. The replace acts on each "_ID" in the text, so a column with a
        // second "_ID" inside it would come out wrong.
        const QString nameColumn = QString::fromLatin1(column).replace("_ID", "_NAME");
        // Table and column names cannot be bound as SQL parameters, so they are put into the text,
        // while the values are bound. Only pass identifiers written in the test itself.
        db.exec(QString("INSERT INTO %1 (%2, PRIOR_ID, %3, ORDER_ID, NOTE) VALUES (:C, :P, :N, "
                        ":O, :T)")
                    .arg(table, column, nameColumn),
                {{"C", code}, {"P", prior}, {"N", name}, {"O", order}, {"T", note}});
    }
    // The name is "T" plus the code, so type 001 shows as "T001" in the tree. Tests that look for
    // captions rely on this.
    void addType(const QString &code, const QString &prior, int order)
    {
        addRow("BOM_ENDPRODUCT_TYPE_TABLE", "ENDPRODUCT_TYPE_ID", code, prior, order, "T" + code);
    }
    // Prints with the choice `item` (1 or 2) of the print question.
    void print(TClientRegionForm &form, int item)
    {
        // The handler has to be registered before the click, because the click opens a modal
        // dialog and does not return until that dialog closes. The radio group counts from 0,
        // hence item 1 becomes index 0.
        testhelpers::whenModalShown([item](QDialog *dialog) {
            auto *choice = qobject_cast<TSelectItemBase *>(dialog);
            ASSERT_NE(choice, nullptr);
            EXPECT_EQ(choice->windowTitle(), u8s("打印选择窗口"));
            choice->RadioGroup->SetItemIndex(item - 1);
            choice->Button_ok->click();
        });
        form.button_print->click();
    }
    void typeInto(QLineEdit *edit, const QString &text)
    {
        testhelpers::commitText(edit, text);
    }
    // The node of `code`, expanding its ancestors on the way.
    static TTreeNode *select(TQXTreeView *tree, const QString &code)
    {
        TTreeNode *node = tree->Root();
        for (int level = 1; node && level * 3 <= code.size(); ++level) {
            // Expanding comes before the children are searched, since an unread node holds a
            // placeholder in place of its real children until it expands.
            node->setExpanded(true);
            TTreeNode *next = nullptr;
            for (int i = 0; i < node->childCount(); ++i)
                if (tree->GetNodeID(node->child(i)) == code.left(level * 3))
                    next = node->child(i);
            node = next;
        }
        // The target itself is made current but not expanded, so its own children may still be
        // unread.
        if (node)
            tree->setCurrentItem(node);
        return node;
    }
    // Reads the captions as they stand and expands nothing. On an unread node it would return the
    // placeholder's caption, so expand the node first where that matters.
    static QStringList childCaptions(TTreeNode *node)
    {
        QStringList captions;
        for (int i = 0; i < node->childCount(); ++i)
            captions << node->child(i)->text(0);
        return captions;
    }
    // Returns parent code, name, order and creator in that order, which is why tests read the name
    // with value(1). A missing row gives an empty list, so a size of 4 means the row exists.
    QVariantList typeRow(const char *code)
    {
        return GetSqlRow("ZIVavuRiroRizi",
                         "SELECT PRIOR_ID, ENDPRODUCT_TYPE_NAME, ORDER_ID, CREATE_NAME FROM "
                         "BOM_ENDPRODUCT_TYPE_TABLE WHERE ENDPRODUCT_TYPE_ID = :A",
                         {QString::fromLatin1(code)})
            .toList();
    }
    qint64 count(const QString &sql) { return db.value(sql).toLongLong(); }

    // Adds a child under the current node. The selection stays on the parent afterwards, so two
    // calls in a row make two siblings. A failed ASSERT leaves this helper but not the calling
    // test, which then runs on.
    void addChild(TCodeTreeForm &form, const QString &name)
    {
        form.button_add->click();
        ASSERT_EQ(form.Query->State(), dsInsert);
        typeInto(form.NameEdit, name);
        form.button_save->click();
        EXPECT_EQ(form.Query->State(), dsBrowse);
    }
};

// Codes and orders are expected to be worked out by the form: the first two children of the root
// become 001 and 002 with orders 1 and 2, and the count starts again below 001 with 001001 and
// order 1.
TEST_F(CodeTreeFormTest, ChildrenGetTheNextCodeAndOrderUnderTheirParent)
{
    MessageResponder boxes;
    TEndproductTypeForm form;
    showActive(&form);
    // With nothing picked the root is current, so the first two additions go to the top level.
    ASSERT_EQ(form.CurrentNode, form.QXTreeView->Root());
    addChild(form, u8s("食品"));
    addChild(form, u8s("饮料"));
    EXPECT_EQ(typeRow("001"), (QVariantList{"G001", u8s("食品"), 1, u8s("张三")}));
    EXPECT_EQ(typeRow("002"), (QVariantList{"G001", u8s("饮料"), 2, u8s("张三")}));
    EXPECT_EQ(childCaptions(form.QXTreeView->Root()), (QStringList{u8s("食品"), u8s("饮料")}));

    ASSERT_NE(select(form.QXTreeView, "001"), nullptr);
    EXPECT_EQ(form.CurrentCode, "001");
    addChild(form, u8s("糖果"));
    EXPECT_EQ(typeRow("001001"), (QVariantList{"001", u8s("糖果"), 1, u8s("张三")}));
    EXPECT_EQ(childCaptions(form.CurrentNode), QStringList{u8s("糖果")});
    EXPECT_EQ(boxes.count(), 0);

    // A sibling may not take an order number already used.
    form.button_add->click();
    typeInto(form.NameEdit, u8s("饼干"));
    // Order 1 belongs to 001001, the sibling saved just before, so this save has to fail and leave
    // the row in insert state for correction.
    typeInto(form.OrderEdit, "1");
    form.button_save->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("序号重复")});
    EXPECT_EQ(form.Query->State(), dsInsert);
    EXPECT_FALSE(form.QXTreeView->isEnabled()); // no other node while a row is edited
    form.button_cancel->click();
    EXPECT_TRUE(form.QXTreeView->isEnabled());
    // The three rows are 001, 002 and 001001. The cancelled one has left nothing behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BOM_ENDPRODUCT_TYPE_TABLE"), 3);
    form.close();
}

// Covers adding below a node whose stored children have not been loaded. The tree must not show
// the new child alone, as that would look like a complete list.
TEST_F(CodeTreeFormTest, ANewChildOfAnUnreadNodeShowsWhenItExpands)
{
    addRow("QX_CLIENT_REGION_TABLE", "CLIENT_REGION_ID", "001", "G001", 1, u8s("华东"));
    addRow("QX_CLIENT_REGION_TABLE", "CLIENT_REGION_ID", "001001", "001", 1, u8s("上海"));
    MessageResponder boxes;
    TClientRegionForm form;
    showActive(&form);
    TTreeNode *east = form.QXTreeView->Root()->child(0);
    ASSERT_TRUE(TQXTreeView::IsPlaceholder(east->child(0)));
    form.QXTreeView->setCurrentItem(east);
    addChild(form, u8s("江苏"));
    // The stored sibling 001001 is not in the tree yet, but the new code is still 001002. The next
    // code therefore has to take unread rows into account, or it would collide with 001001.
    EXPECT_EQ(db.value("SELECT PRIOR_ID FROM QX_CLIENT_REGION_TABLE WHERE CLIENT_REGION_ID = "
                       "'001002'")
                  .toString(),
              "001");
    EXPECT_EQ(east->childCount(), 1); // still the placeholder
    // Expanding replaces the placeholder with both rows from the table, the old one first by its
    // order number.
    east->setExpanded(true);
    EXPECT_EQ(childCaptions(east), (QStringList{u8s("上海"), u8s("江苏")}));
    form.close();
}

TEST_F(CodeTreeFormTest, AddingBelowTheFourthLevelIsRefused)
{
    // Builds one chain, four levels of three digits. The parent of a longer code is the code
    // without its last three digits, so 001001 gets 001, while the three-digit code hangs under
    // "G001".
    for (const char *code : {"001", "001001", "001001001", "001001001001"})
        addType(code, QString(code).size() == 3 ? "G001" : QString(code).chopped(3), 1);
    MessageResponder boxes;
    TEndproductTypeForm form;
    showActive(&form);
    ASSERT_NE(select(form.QXTreeView, "001001001001"), nullptr);
    // The refusal comes before any row is opened: the query is still browsing and the table keeps
    // its four rows.
    form.button_add->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("产品类别只能有四级")});
    EXPECT_EQ(form.Query->State(), dsBrowse);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BOM_ENDPRODUCT_TYPE_TABLE"), 4);
    form.close();
}

// Type 001 is used by a sales row and 002 by a tax rate only. The first blocks the deletion, while
// the second is removed together with the type. The root, current at the start, is refused as
// well.
TEST_F(CodeTreeFormTest, AReferencedTypeStaysAndAFreeOneGoesWithItsRates)
{
    addType("001", "G001", 1);
    addType("002", "G001", 2);
    db.exec("INSERT INTO QX_SELL_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
            "ENDPRODUCT_TYPE_ID) VALUES ('B1', 1, '001')");
    db.exec("INSERT INTO QX_ENDPRODUCT_TYPE_TAX_RATE_TABLE (ENDPRODUCT_TYPE_ID, "
            "ENDPRODUCT_TAX_RATE) VALUES ('002', 17)");
    MessageResponder boxes;
    TEndproductTypeForm form;
    showActive(&form);

    form.button_delete->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("根节点不能删除")});

    select(form.QXTreeView, "001");
    boxes.clear();
    form.button_delete->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("产品销售数据库中有该产品类别，不能删除该产品类别")});
    // Four columns came back, so the refused type is still stored.
    EXPECT_EQ(typeRow("001").size(), 4);

    // A failing rate delete keeps the type row and its node.
    select(form.QXTreeView, "002");
    // The trigger makes SQLite abort the delete on the rate table, which puts a failure in the
    // middle of the deletion. The type must outlive it, or it would be gone while its rate
    // remained.
    db.execScript("CREATE TRIGGER keep_tax BEFORE DELETE ON QX_ENDPRODUCT_TYPE_TAX_RATE_TABLE "
                  "BEGIN SELECT RAISE(ABORT, 'kept'); END");
    boxes.clear();
    // The answer is queued before the click because the question is asked while the click is being
    // handled. The second box, the error, follows the confirmation.
    boxes.answer(ui::MessageAnswer::Yes);
    form.button_delete->click();
    EXPECT_EQ(boxes.texts(),
              (QStringList{u8s("请确认是否删除 ?"), u8s("删除该产品类别下的税率记录发生错误")}));
    EXPECT_EQ(typeRow("002").size(), 4);
    EXPECT_EQ(form.QXTreeView->Root()->childCount(), 2);

    db.execScript("DROP TRIGGER keep_tax");
    boxes.clear();
    boxes.answer(ui::MessageAnswer::Yes);
    form.button_delete->click();
    EXPECT_TRUE(typeRow("002").isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_ENDPRODUCT_TYPE_TAX_RATE_TABLE"), 0);
    EXPECT_EQ(childCaptions(form.QXTreeView->Root()), QStringList{"T001"});
    // With its node gone the form falls back to the root, so no later action works on a deleted
    // code.
    EXPECT_EQ(form.CurrentNode, form.QXTreeView->Root());
    form.close();
}

TEST_F(CodeTreeFormTest, EditingANodeRenamesItInTheTree)
{
    addType("001", "G001", 1);
    MessageResponder boxes;
    TEndproductTypeForm form;
    showActive(&form);
    // The node pointer is kept across the save, so the checks below also show that the same tree
    // item is renamed and not replaced by a new one.
    TTreeNode *node = select(form.QXTreeView, "001");
    form.button_edit->click();
    ASSERT_EQ(form.Query->State(), dsEdit);
    typeInto(form.NameEdit, u8s("日用品"));
    form.button_save->click();
    EXPECT_EQ(form.Query->State(), dsBrowse);
    EXPECT_EQ(node->text(0), u8s("日用品"));
    // The caption and the name kept for the node are checked apart, since a rename has to change
    // both.
    EXPECT_EQ(form.QXTreeView->GetNodeName(node), u8s("日用品"));
    EXPECT_EQ(typeRow("001").value(1), u8s("日用品"));
    // No WHERE is needed, as the table holds one row.
    EXPECT_EQ(db.value("SELECT EDIT_NAME FROM BOM_ENDPRODUCT_TYPE_TABLE").toString(), u8s("张三"));

    // The root has no row to edit.
    form.QXTreeView->setCurrentItem(form.QXTreeView->Root());
    form.button_edit->click();
    EXPECT_EQ(form.Query->State(), dsBrowse);
    EXPECT_EQ(boxes.count(), 0);
    form.close();
}

// Each region has a different obstacle: 001 has a child row and 002 has a client. Both are refused
// without a confirmation first, as the single expected message shows.
TEST_F(CodeTreeFormTest, ARegionWithUnreadChildrenOrClientsStays)
{
    addRow("QX_CLIENT_REGION_TABLE", "CLIENT_REGION_ID", "001", "G001", 1, u8s("华东"));
    addRow("QX_CLIENT_REGION_TABLE", "CLIENT_REGION_ID", "001001", "001", 1, u8s("上海"));
    addRow("QX_CLIENT_REGION_TABLE", "CLIENT_REGION_ID", "002", "G001", 2, u8s("华北"));
    db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_REGION_ID) "
            "VALUES ('C1', '002')");
    MessageResponder boxes;
    TClientRegionForm form;
    showActive(&form);
    struct Case
    {
        const char *code;
        const char *message;
    } cases[] = {
        {"001", "请先删除该客户区域的下级客户区域"}, // its child is not read yet
        {"002", "客户资料管理窗口里有该客户区域下的客户资料,不能删除该客户区域"},
    };
    for (const Case &c : cases) {
        // The code gives the child index: "001" becomes 1 - 1 = 0 and "002" becomes 1. This holds
        // because the top-level codes have no gaps and are shown in code order.
        TTreeNode *node = form.QXTreeView->Root()->child(QString(c.code).toInt() - 1);
        form.QXTreeView->setCurrentItem(node);
        // Stops here if the index led to another node, before the delete button is pressed on the
        // wrong region.
        ASSERT_EQ(form.CurrentCode, c.code);
        boxes.clear();
        form.button_delete->click();
        EXPECT_EQ(boxes.texts(), QStringList{u8s(c.message)}) << c.code;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_CLIENT_REGION_TABLE"), 3);
    form.close();
}

TEST_F(CodeTreeFormTest, PagesAreLeftOnlyWithARowShownAndNothingEdited)
{
    // Set before the form is built, because the tax and discount pages are shown to administrators
    // only.
    IsAdministrator = true;
    addType("001", "G001", 1);
    MessageResponder boxes;
    TEndproductTypeForm form;
    showActive(&form);
    EXPECT_FALSE(form.QXPageControl1->AllowChange()); // the root: no row on the type page
    select(form.QXTreeView, "001");
    EXPECT_TRUE(form.QXPageControl1->AllowChange());
    form.QXPageControl1->setCurrentWidget(form.TabSheetTax);
    // The same add button now works on the rate query, as the tax page is in front. While that row
    // is open, both ways out are closed: AllowChange() bars the pages and the disabled tree bars
    // the nodes.
    form.button_add->click();
    ASSERT_EQ(form.QyEndproductTaxRate->State(), dsInsert);
    EXPECT_FALSE(form.QXPageControl1->AllowChange());
    EXPECT_FALSE(form.QXTreeView->isEnabled());
    form.button_cancel->click();
    EXPECT_TRUE(form.QXPageControl1->AllowChange());
    form.QXPageControl1->setCurrentWidget(form.TabSheetType);
    // Going back to the type page points the shared buttons at the type query again and enables
    // the batch button, which is disabled on the tax page.
    EXPECT_EQ(form.ActionQuery, form.Query);
    EXPECT_TRUE(form.Button_Other->isEnabled());
    form.close();
}

// Rows of type 001 and of its subtype 001001 in every table the batch move rewrites.
class BatchMoveTest : public CodeTreeFormTest
{
protected:
    ProductTypeMoveRows moveRows;
    // Refers to the list inside moveRows and is no copy, so it depends on that member, declared
    // just before it.
    const QStringList &tables = moveRows.tables;

    // The target 002 gets a type row but no rows in the listed tables. Its count therefore starts
    // at 0, and a move shows as a change to 1.
    void SetUp() override
    {
        addType("001", "G001", 1);
        addType("001001", "001", 1);
        addType("002", "G001", 2);
        moveRows.seed(db);
    }
    qint64 rowsOf(const QString &table, const char *type)
    {
        return ProductTypeMoveRows::rowsOf(db, table, type);
    }
    // Runs the batch command on type 001 with 002 picked as the target.
    void moveFromWindow(TEndproductTypeForm &form, MessageResponder &boxes)
    {
        select(form.QXTreeView, "001");
        boxes.answer(ui::MessageAnswer::Yes);
        testhelpers::whenModalShown([](QDialog *dialog) {
            auto *picker = qobject_cast<TSelectCodeTreeForm *>(dialog);
            ASSERT_NE(picker, nullptr);
            // This picks in the dialog's own tree. The form's tree keeps 001 as the source.
            select(picker->QXTreeView, "002");
            picker->Button_ok->click();
        });
        form.Button_Other->click();
    }
};

// After the move each table must show 0 rows for 001, 1 for 002 and still 1 for 001001.
TEST_F(BatchMoveTest, TheWindowMovesTheTypesOwnProductsToThePickedType)
{
    MessageResponder boxes;
    TEndproductTypeForm form;
    showActive(&form);
    EXPECT_EQ(form.Button_Other->text(), u8s("批处理"));
    ASSERT_TRUE(form.Button_Other->isEnabled());
    moveFromWindow(form, boxes);
    EXPECT_EQ(boxes.texts(), (QStringList{u8s("是否将该产品类别下的产品全部移动到其他产品类别下 ?"),
                                          u8s("批处理完成")}));
    for (const QString &table : tables) {
        EXPECT_EQ(rowsOf(table, "001"), 0) << table.toStdString();
        EXPECT_EQ(rowsOf(table, "002"), 1) << table.toStdString();
        EXPECT_EQ(rowsOf(table, "001001"), 1) << table.toStdString();
    }
    // The picker has closed and no other dialog is left waiting.
    EXPECT_EQ(testhelpers::activeModalDialog(), nullptr);
    form.close();
}

// The trigger fails the update of one table among several. Since the rows in all of them must
// still carry 001, the updates have to succeed or be undone as a whole.
TEST_F(BatchMoveTest, AFailureInTheMiddleLeavesEveryTableAsItWas)
{
    db.execScript("CREATE TRIGGER refuse_move BEFORE UPDATE ON BOM_ENDPRODUCT_TABLE "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    MessageResponder boxes;
    TEndproductTypeForm form;
    showActive(&form);
    moveFromWindow(form, boxes);
    // Only the last box is compared, as the question comes before it.
    EXPECT_EQ(boxes.last().text, u8s("产品数据库中该产品类别移动发生错误"));
    for (const QString &table : tables) {
        EXPECT_EQ(rowsOf(table, "001"), 1) << table.toStdString();
        EXPECT_EQ(rowsOf(table, "002"), 0) << table.toStdString();
    }
    form.close();
}

// Three ways to stop early: no type chosen, the question answered with No, and the picker
// dismissed. One row per table is still under 001 after them.
TEST_F(BatchMoveTest, TheRootANoOrACancelledPickMovesNothing)
{
    MessageResponder boxes;
    TEndproductTypeForm form;
    showActive(&form);
    form.Button_Other->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("必须选择一个节点")});

    select(form.QXTreeView, "001");
    boxes.clear();
    boxes.answer(ui::MessageAnswer::No);
    form.Button_Other->click();
    // One box means the question alone: after No there is neither a picker nor a completion
    // message.
    EXPECT_EQ(boxes.count(), 1);

    boxes.clear();
    boxes.answer(ui::MessageAnswer::Yes);
    // Records that the picker really opened. Without it the unchanged tables could just mean that
    // the command had stopped earlier.
    bool picked = false;
    testhelpers::whenModalShown([&picked](QDialog *dialog) {
        picked = qobject_cast<TSelectCodeTreeForm *>(dialog) != nullptr;
        dialog->reject();
    });
    form.Button_Other->click();
    EXPECT_TRUE(picked);
    // Again just the question. A cancelled pick ends without the completion message.
    EXPECT_EQ(boxes.count(), 1);
    for (const QString &table : tables)
        EXPECT_EQ(rowsOf(table, "001"), 1) << table.toStdString();
    form.close();
}

TEST_F(CodeTreeFormTest, TheSwitchesHoldAfterARestart)
{
    IsAdministrator = true;
    MessageResponder boxes;
    {
        // The first form lives in its own block, so it is destroyed before the stored settings are
        // read and a second one is built.
        TEndproductTypeForm form;
        showActive(&form);
        EXPECT_TRUE(form.QXPageControl1->isVisible());
        EXPECT_FALSE(form.CheckBox2->isChecked());
        form.CheckBox2->click();
        // Two clicks switch the box on and off again, so the setting is written on the way and
        // must end as false. The other box is clicked once and must end as true.
        form.CheckBox3->click();
        form.CheckBox3->click();
        EXPECT_TRUE(TaxRateByProductType);
        EXPECT_FALSE(KindDiscountByProductType);
        form.close();
    }
    EXPECT_EQ(GetSettingFlag(u8s("税率按产品类别")), true);
    EXPECT_EQ(GetSettingFlag(u8s("客户产品类别折扣")), false);

    // A new run loads the switches at start-up, before any window opens.
    TaxRateByProductType = false;
    // Both globals now hold the opposite of what was stored, so the checks below pass only if
    // LoadProgramSwitches() takes its values from the settings.
    KindDiscountByProductType = true;
    LoadProgramSwitches();
    EXPECT_TRUE(TaxRateByProductType);
    EXPECT_FALSE(KindDiscountByProductType);

    TEndproductTypeForm again;
    showActive(&again);
    EXPECT_TRUE(again.CheckBox2->isChecked());
    EXPECT_FALSE(again.CheckBox3->isChecked());
    EXPECT_EQ(boxes.count(), 0);
    again.close();
}

TEST_F(CodeTreeFormTest, OnlyAdministratorsSeeTheTaxAndDiscountPages)
{
    IsAdministrator = false;
    TEndproductTypeForm form;
    // The size is taken before showing, so a layout that grows when the pages are hidden would be
    // noticed.
    const QSize made = form.size();
    showActive(&form);
    EXPECT_EQ(form.size(), made); // the type panel alone needs no more room than the pages
    EXPECT_FALSE(form.QXPageControl1->isVisible());
    EXPECT_FALSE(form.CheckBox2->isVisible());
    EXPECT_FALSE(form.CheckBox3->isVisible());
    // The type fields have to stay usable without the page control, so they are checked separately
    // from it.
    EXPECT_TRUE(form.TypePanel->isVisible());
    EXPECT_TRUE(form.NameEdit->isVisible());
    form.close();
}

// Rates are kept for top-level types. With 001001001 selected, the tax page works on 001, the
// first three digits of the code.
TEST_F(CodeTreeFormTest, ALowerTypeEditsTheRateOfItsTopLevelType)
{
    IsAdministrator = true;
    addType("001", "G001", 1);
    addType("001001", "001", 1);
    addType("001001001", "001001", 1);
    MessageResponder boxes;
    TEndproductTypeForm form;
    showActive(&form);
    select(form.QXTreeView, "001001001");
    form.QXPageControl1->setCurrentWidget(form.TabSheetTax);
    // The shared buttons follow the page in front, so add, edit and save below act on the rate
    // query.
    EXPECT_EQ(form.ActionQuery, form.QyEndproductTaxRate.get());
    EXPECT_EQ(form.TaxTypeEdit->text(), "T001");
    EXPECT_FALSE(form.Button_Other->isEnabled());

    // Add is refused on a lower type although edit is allowed there: edit reaches the rate of the
    // top-level type.
    form.button_add->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("只能给一级产品类别设置税率")});
    form.button_edit->click(); // no row yet: edit appends one for the top-level type
    ASSERT_EQ(form.QyEndproductTaxRate->State(), dsInsert);
    form.TaxRateEdit->setFocus();
    // The keys go in one by one so that the field can filter them. The letter is dropped and "1x3"
    // leaves 13.
    QTest::keyClicks(form.TaxRateEdit, "1x3");
    EXPECT_EQ(form.TaxRateEdit->text(), "13");
    form.button_save->click();
    EXPECT_EQ(form.QyEndproductTaxRate->State(), dsBrowse);
    EXPECT_EQ(db.value("SELECT ENDPRODUCT_TAX_RATE FROM QX_ENDPRODUCT_TYPE_TAX_RATE_TABLE WHERE "
                       "ENDPRODUCT_TYPE_ID = '001'")
                  .toDouble(),
              13);

    // On the top-level type add edits the row it has.
    select(form.QXTreeView, "001");
    boxes.clear();
    // A rate exists by now, so add opens it for editing in place of inserting another. This keeps
    // one rate per type, as the count of 1 confirms.
    form.button_add->click();
    EXPECT_EQ(form.QyEndproductTaxRate->State(), dsEdit);
    form.button_cancel->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_ENDPRODUCT_TYPE_TAX_RATE_TABLE"), 1);
    EXPECT_EQ(boxes.count(), 0);
    form.close();
}

// A discount is identified by client kind and product type together. The test enters the same pair
// twice and expects the second save to be refused.
TEST_F(CodeTreeFormTest, DiscountRowsTakeTheirKindFromThePickList)
{
    IsAdministrator = true;
    addType("001", "G001", 1);
    db.exec(u8s("INSERT INTO QX_CLIENT_KIND_TABLE (CLIENT_KIND_ID, CLIENT_KIND_NAME, "
                "CLIENT_KIND_ORDER) VALUES ('K1', '批发', 1)"));
    MessageResponder boxes;
    TEndproductTypeForm form;
    showActive(&form);
    select(form.QXTreeView, "001");
    form.QXPageControl1->setCurrentWidget(form.TabSheetDiscount);
    // Round one saves K1 with 001. Round two repeats it, meets the refusal and leaves its row in
    // insert state, which is why a cancel follows the loop.
    for (int round = 0; round < 2; ++round) {
        form.button_add->click();
        ASSERT_EQ(form.QyClient->State(), dsInsert);
        EXPECT_FALSE(form.QXDBComboEdit1->Button()->Glyph().isNull()); // the pick button shows
        // The kind is picked, never typed.
        EXPECT_TRUE(form.QXDBComboEdit1->isReadOnly());
        form.QXDBComboEdit1->setFocus();
        QTest::keyClicks(form.QXDBComboEdit1, "X");
        EXPECT_FALSE(form.QXDBComboEdit1->text().contains('X'));
        // K1 is the only kind in the table, so accepting the pick window at once is enough to
        // choose it.
        testhelpers::whenModalShown([](QDialog *dialog) { dialog->accept(); });
        // The button's handler is called directly. It returns after the pick window closes, so the
        // text can be checked on the next line.
        form.QXDBComboEdit1ButtonClick();
        EXPECT_EQ(form.QXDBComboEdit1->text(), u8s("批发"));
        QApplication::setActiveWindow(&form); // back from the pick window
        form.KickbackRateEdit->setFocus();
        QTest::keyClicks(form.KickbackRateEdit, "5");
        form.button_save->click();
    }
    // The second row of the same kind is refused.
    EXPECT_EQ(boxes.texts(), QStringList{u8s("该产品类别已有该客户类别优惠扣率记录,记录重复")});
    form.button_cancel->click();
    // The three values are joined into one string to compare the whole row at once. The rate reads
    // 5.0 because SQLite writes a real number with its decimal point.
    EXPECT_EQ(db.value("SELECT CLIENT_KIND_ID || '/' || ENDPRODUCT_TYPE_ID || '/' || "
                       "CLIENT_KICKBACK_RATE FROM QX_CLIENT_ENDPRODUCT_KICKBACK_TABLE")
                  .toString(),
              "K1/001/5.0");
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_CLIENT_ENDPRODUCT_KICKBACK_TABLE"), 1);
    // The list says whose discount each rate is before anything else.
    ASSERT_GE(form.DiscountGrid->ColumnCount(), 2);
    EXPECT_EQ(form.DiscountGrid->ColumnField(0)->DisplayLabel(), u8s("客户类别"));
    EXPECT_EQ(form.DiscountGrid->ColumnField(1)->DisplayLabel(), u8s("优惠折扣"));
    form.close();
}

// Fixture with 13 regions: two at the top, ten below 001 and one more below 001001. Ten siblings
// are needed so that a two-digit number occurs beside one-digit ones.
class RegionPrintTest : public CodeTreeFormTest
{
protected:
    void SetUp() override
    {
        const char *table = "QX_CLIENT_REGION_TABLE", *column = "CLIENT_REGION_ID";
        addRow(table, column, "001", "G001", 1, u8s("华东"), u8s("东部"));
        addRow(table, column, "002", "G001", 2, u8s("华北"));
        // The counter is padded to three digits: 1 gives code 001001 and 10 gives 001010. The
        // names stay unpadded, R1 to R10.
        for (int i = 1; i <= 10; ++i)
            addRow(table, column, QString("001%1").arg(i, 3, 10, QChar('0')), "001", i,
                   QString("R%1").arg(i));
        addRow(table, column, "001001001", "001001", 1, u8s("浦东"));
    }
    // Reads the list that the print command filled. It starts with First(), as the cursor may
    // stand anywhere after printing, and leaves it at the end.
    QStringList names(TClientRegionForm &form)
    {
        QStringList list;
        for (form.PrintList.First(); !form.PrintList.Eof(); form.PrintList.Next())
            list << form.PrintList.FieldByName("CLIENT_REGION_NAME")->AsString();
        return list;
    }
};

// Print choice 1 puts the number into the name itself. The list runs depth first, so a region's
// children come before its next sibling.
TEST_F(RegionPrintTest, TheRootListsEveryRegionNumberedAndIndented)
{
    MessageResponder boxes;
    TClientRegionForm form;
    showActive(&form);
    print(form, 1);
    const QStringList lines = names(form);
    ASSERT_EQ(lines.size(), 13);
    // Each level indents by two spaces and restarts its numbers. Among ten siblings the number
    // takes the width of "10.", so R1 reads "1. R1" with a space, while the top level with two
    // siblings has "1." without one.
    EXPECT_EQ(lines.mid(0, 4), (QStringList{u8s("1.华东"), "  1. R1", "    1.浦东", "  2. R2"}));
    // Region Rn stands at index n + 1 from R2 on, because the first region, R1 and the child of R1
    // come before. R10 is therefore at 11 and the second top-level region at 12.
    EXPECT_EQ(lines.at(11), "  10.R10");
    EXPECT_EQ(lines.at(12), u8s("2.华北"));
    ASSERT_NE(form.Preview.data(), nullptr);
    EXPECT_TRUE(form.Preview->isVisible());
    EXPECT_EQ(form.Preview->Report, &form.RepRegion);
    EXPECT_FALSE(form.Preview->ExcelNumbered);
    const QStringList page = form.RepRegion.pages().at(0).texts();
    for (const QString &text : {u8s("客户区域列表"), u8s("区域名称"), u8s("备注"), u8s("1.华东"),
                                u8s("东部"), u8s("2.华北")})
        EXPECT_TRUE(page.contains(text)) << text.toStdString();
    // This layout has no separate number column, since the numbers are part of the names.
    EXPECT_FALSE(page.contains(u8s("序号")));
    EXPECT_EQ(boxes.count(), 0);
    form.close();
}

// Print choice 2 uses the second report, with a running number in its own column and plain names.
// The selected region is the first line and the indent counts from it, so R1 has none and its
// child has two spaces.
TEST_F(RegionPrintTest, ARegionPrintsItselfAndItsSubtreeWithTheNumberColumn)
{
    MessageResponder boxes;
    TClientRegionForm form;
    showActive(&form);
    select(form.QXTreeView, "001001");
    print(form, 2);
    EXPECT_EQ(names(form), (QStringList{"R1", u8s("  浦东")}));
    ASSERT_NE(form.Preview.data(), nullptr);
    EXPECT_EQ(form.Preview->Report, &form.RepRegionOrder);
    EXPECT_TRUE(form.Preview->ExcelNumbered);
    const QStringList page = form.RepRegionOrder.pages().at(0).texts();
    EXPECT_TRUE(page.contains(u8s("序号")));
    EXPECT_TRUE(page.contains(u8s("  浦东")));
    EXPECT_TRUE(page.contains("2")); // the running number of the second line
    form.close();
}

TEST_F(CodeTreeFormTest, TheListReportHoldsThirtyFiveLinesAPageAndKnowsItsPageCount)
{
    for (int i = 1; i <= 40; ++i)
        addRow("QX_CLIENT_REGION_TABLE", "CLIENT_REGION_ID",
               QString("%1").arg(i, 3, 10, QChar('0')), "G001", i, QString("R%1").arg(i));
    MessageResponder boxes;
    TClientRegionForm form;
    showActive(&form);
    print(form, 1);
    ASSERT_EQ(form.RepRegion.pages().size(), 2);
    const QStringList first = form.RepRegion.pages().at(0).texts();
    const QStringList second = form.RepRegion.pages().at(1).texts();
    EXPECT_TRUE(first.contains("35.R35"));
    EXPECT_FALSE(first.contains("36.R36"));
    EXPECT_TRUE(second.contains("36.R36"));
    // "第 n 页" and "共 2 页" in the footer of each page.
    for (const QStringList &page : {first, second}) {
        EXPECT_TRUE(page.contains(u8s("共")));
        // The match is on whole texts, so a line such as "2. R2" does not count. On the first page
        // "2" is the total of pages, which must therefore be known before the last page is laid
        // out.
        EXPECT_GE(page.count("2"), 1);
    }
    EXPECT_TRUE(first.contains("1"));
    form.close();
}

// With no regions stored, the numbered list is refused after the choice has been made, and no
// preview window is created.
TEST_F(CodeTreeFormTest, AnEmptyNumberedListIsNotPrinted)
{
    MessageResponder boxes;
    TClientRegionForm form;
    showActive(&form);
    print(form, 2);
    EXPECT_EQ(boxes.texts(), QStringList{u8s("没有数据，不能打印")});
    EXPECT_EQ(form.Preview.data(), nullptr);
    form.close();
}

TEST_F(CodeTreeFormTest, TheMenuItemsOpenTheWindows)
{
    // Has to run before the lookups, which search the windows registered by it.
    InstallProgramWindows();
    const char *windows[][2] = {{"产品类别资料录入编辑", "产品类别资料录入编辑窗口"},
                                {"客户区域资料录入编辑", "客户区域资料录入编辑窗口"},
                                {"产品入出库类别录入编辑", "产品入出库类别录入编辑窗口"}};
    for (const auto &[menu, caption] : windows) {
        const TProgramWindowInfo *info = FindProgramWindow(u8s(menu));
        ASSERT_NE(info, nullptr) << menu;
        // The lookup has two steps: the menu text leads to the window's entry, and the key in that
        // entry leads to the function that builds it.
        const TProgramWindowFactory factory = ProgramWindowFactory(info->FormKey);
        ASSERT_TRUE(factory) << menu;
        // The factory returns a window without an owner, so the pointer deletes it at the end of
        // each round. The cast then shows that the three windows share the same base form.
        std::unique_ptr<QWidget> window(factory(TProgramWindowContext{}));
        ASSERT_NE(qobject_cast<TCodeTreeForm *>(window.get()), nullptr) << menu;
        EXPECT_EQ(window->windowTitle(), u8s(caption));
    }
}

// Runs the in/out type window through the rules of the shared tree form: numbering, the limit of
// four levels, renaming at the deepest level and the required name.
TEST_F(CodeTreeFormTest, InOutTypesNumberUnderTheirParentAndStopAtTheFourthLevel)
{
    MessageResponder boxes;
    TIntoTypeForm form;
    showActive(&form);
    EXPECT_EQ(form.windowTitle(), u8s("产品入出库类别录入编辑窗口"));
    EXPECT_EQ(form.QXTreeView->Root()->text(0), u8s("产品入出库类别"));
    EXPECT_FALSE(form.button_find->isVisible());
    EXPECT_FALSE(form.button_print->isVisible());
    // Hides the fixture's method of the same name, which reads the product type table. The columns
    // come back in the same order.
    auto typeRow = [this](const char *code) {
        return GetSqlRow("ZIVavuRiroRizi",
                         "SELECT PRIOR_ID, INTO_TYPE_NAME, ORDER_ID, CREATE_NAME FROM "
                         "QX_INTO_TYPE_TABLE WHERE INTO_TYPE_ID = :A",
                         {QString::fromLatin1(code)})
            .toList();
    };
    addChild(form, u8s("采购入库"));
    addChild(form, u8s("领料出库"));
    EXPECT_EQ(typeRow("001"), (QVariantList{"G001", u8s("采购入库"), 1, u8s("张三")}));
    EXPECT_EQ(typeRow("002"), (QVariantList{"G001", u8s("领料出库"), 2, u8s("张三")}));
    // Down to the fourth level, each first child its parent's code and "001" with ORDER_ID 1.
    QString parent = "001";
    // Each round adds one level below the previous code. With parent 001 the child must be 001001,
    // which then becomes the parent of 001001001.
    for (const char *code : {"001001", "001001001", "001001001001"}) {
        ASSERT_NE(select(form.QXTreeView, parent), nullptr) << code;
        addChild(form, QStringLiteral("L") + code);
        EXPECT_EQ(typeRow(code), (QVariantList{parent, QStringLiteral("L") + code, 1, u8s("张三")}));
        parent = QString::fromLatin1(code);
    }
    EXPECT_EQ(boxes.count(), 0);
    // The working date, refreshed by each add.
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_INTO_TYPE_TABLE WHERE CREATE_DATE = '" + CurrentWorkingDate + "'"), 5);
    // No fifth level.
    ASSERT_NE(select(form.QXTreeView, "001001001001"), nullptr);
    // The level limit applies to adding alone. The node stays selected, and the edit further down
    // works on it.
    form.button_add->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("产品入出库类别只能有四级")});
    EXPECT_EQ(form.Query->State(), dsBrowse);
    // A type of the fourth level can still be renamed.
    boxes.clear();
    form.button_edit->click();
    ASSERT_EQ(form.Query->State(), dsEdit);
    typeInto(form.NameEdit, u8s("四级"));
    form.button_save->click();
    EXPECT_EQ(typeRow("001001001001").value(1).toString(), u8s("四级"));
    EXPECT_EQ(form.CurrentNode->text(0), u8s("四级"));
    // An empty name is refused by its caption.
    ASSERT_NE(select(form.QXTreeView, "002"), nullptr);
    form.button_add->click();
    // Saved with the name left blank. The row stays open after the refusal, so it has to be
    // cancelled before the final count of five.
    form.button_save->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("入出库类别必须有一个值")});
    form.button_cancel->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_INTO_TYPE_TABLE"), 5);
    form.close();
}

// Checks the three refusals first, on the root, a type with a child and a type used by a bill, and
// then deletes 003, which has none of these obstacles.
TEST_F(CodeTreeFormTest, AnInOutTypeOfABillOrWithUnreadSubtypesStays)
{
    auto addInto = [this](const char *code, const char *prior, int order) {
        addRow("QX_INTO_TYPE_TABLE", "INTO_TYPE_ID", code, prior, order, QStringLiteral("T") + code);
    };
    addInto("001", "G001", 1);
    addInto("001001", "001", 1);
    addInto("002", "G001", 2);
    addInto("003", "G001", 3);
    // A bill of the type "002".
    db.exec("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, INTO_TYPE_ID, BILL_ID) "
            "VALUES ('R1', '002', 'B1')");
    MessageResponder boxes;
    TIntoTypeForm form;
    showActive(&form);
    struct Case
    {
        const char *code;
        const char *message;
    } cases[] = {
        {"G001", "根节点不能删除"},
        {"001", "请先删除该产品入出库类别的下级产品入出库类别"}, // its child is not read yet
        {"002", "有该产品入出库类别的产品入出库单据资料，不能删除该产品入出库类别"},
    };
    for (const Case &c : cases) {
        // The root needs its own branch: "G001" is no number, so toInt() would give 0 and the
        // index would be -1. For the others "002" leads to child 1.
        TTreeNode *node = QString(c.code) == "G001" ? form.QXTreeView->Root()
                                                    : form.QXTreeView->Root()->child(QString(c.code).toInt() - 1);
        form.QXTreeView->setCurrentItem(node);
        ASSERT_EQ(form.CurrentCode, c.code);
        boxes.clear();
        form.button_delete->click();
        EXPECT_EQ(boxes.texts(), QStringList{u8s(c.message)}) << c.code;
        // The three top-level nodes must still be there after each refusal, so the tree and the
        // table stay in step.
        EXPECT_EQ(form.QXTreeView->Root()->childCount(), 3) << c.code;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_INTO_TYPE_TABLE"), 4);
    // A free type goes after the confirmation, row and node.
    form.QXTreeView->setCurrentItem(form.QXTreeView->Root()->child(2));
    // Makes sure the third child is the free type before the deletion is confirmed with Yes.
    ASSERT_EQ(form.CurrentCode, "003");
    boxes.clear();
    boxes.answer(ui::MessageAnswer::Yes);
    form.button_delete->click();
    // A successful deletion asks its question and reports nothing afterwards.
    EXPECT_EQ(boxes.texts(), QStringList{u8s("请确认是否删除 ?")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_INTO_TYPE_TABLE WHERE INTO_TYPE_ID = '003'"), 0);
    EXPECT_EQ(childCaptions(form.QXTreeView->Root()), (QStringList{"T001", "T002"}));
    testhelpers::grabToPng(&form, "into_type_form");
    form.close();
}

} // namespace
