// The department picker over SYS_COMPANY_TABLE: the tree below the company, the choice, the
// refusal without a node, and what a second showing keeps.
#include "component/controls/QXTreeViewUnit.h"
#include "shell/popforms/SelectDeptFormUnit.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QPushButton>

namespace {

// The form is a member, so a test can show it several times and see what one showing leaves for
// the next.
class DeptFormTest : public SchemaDbTest
{
protected:
    void SetUp() override
    {
        // 002 has ORDER_ID 1 and 001 has 2, so sorting by number would give the wrong order. 003
        // hangs below X01, which has no row, and must not appear in the tree.
        db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, COMPANY_NAME, PRIOR_ID, ORDER_ID) "
                "VALUES ('G001', '总公司', 'G002', 0), ('002', '销售部', 'G001', 1), "
                "('001', '采购部', 'G001', 2), ('002001', '华东组', '002', 1), "
                "('003', '财务部', 'X01', 1)");
        // The root node's number and text come from these two, so they are set before the first
        // show.
        form.RootId = "G001";
        form.RootName = "总公司";
    }

    // Names of the direct children in tree order; deeper levels are left out.
    QStringList childNames(TTreeNode *node)
    {
        QStringList names;
        for (int i = 0; i < node->childCount(); ++i)
            names << node->child(i)->text(0);
        return names;
    }

    testhelpers::MessageResponder boxes;
    TSelectDeptForm form;
};

TEST_F(DeptFormTest, TreeBelowTheCompanyInItsOrderAndTheChosenDepartment)
{
    EXPECT_EQ(form.windowTitle(), "部门选择窗口");
    // Set up before exec(), which blocks: the steps run inside its event loop, and the captured
    // locals are still alive then.
    testhelpers::whenModalShown([&](QDialog *) {
        TTreeNode *root = form.QXTreeView->Root();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->text(0), "总公司");
        EXPECT_EQ(form.QXTreeView->Selected(), root);
        // The selected root counts as the choice from the start, before OK.
        EXPECT_EQ(form.DeptId, "G001");
        ASSERT_EQ(childNames(root), (QStringList{"销售部", "采购部"})); // by ORDER_ID
        TTreeNode *sales = root->child(0);
        sales->setExpanded(true);
        ASSERT_EQ(childNames(sales), QStringList{"华东组"});
        // A node two levels down, to show that the choice isn't limited to the company's own
        // departments.
        form.QXTreeView->setCurrentItem(sales->child(0));
        form.Button_ok->click();
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.DeptId, "002001");
    EXPECT_EQ(form.DeptName, "华东组");
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(DeptFormTest, TheCompanyItselfMayBeChosenButNotNothing)
{
    testhelpers::whenModalShown([&](QDialog *) {
        form.QXTreeView->setCurrentItem(nullptr);
        form.Button_ok->click();
        EXPECT_EQ(boxes.texts(), QStringList{"必须选择一个部门节点"});
        // The refusal keeps the dialog running, so the second OK below ends the same exec().
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.DeptId, "G001"); // without a node, the root's
        form.QXTreeView->setCurrentItem(form.QXTreeView->Root());
        form.Button_ok->click();
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.DeptId, "G001");
    EXPECT_EQ(form.DeptName, "总公司");
}

TEST_F(DeptFormTest, ShownAgainKeepsTheTreeAfterTheRootAndRebuildsAfterADepartment)
{
    // Closed without a choice: the root is still the last choice, the tree stays.
    testhelpers::whenModalShown([&](QDialog *) {
        // The opened node serves as a marker: a tree built anew would show it closed.
        form.QXTreeView->Root()->child(1)->setExpanded(true);
        form.Button_Close->click();
    });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    // Kept to compare after the next show. The same pointer and the node still open together show
    // that the tree was not rebuilt.
    TTreeNode *root = form.QXTreeView->Root();
    testhelpers::whenModalShown([&](QDialog *) {
        EXPECT_EQ(form.QXTreeView->Root(), root);
        EXPECT_TRUE(root->child(1)->isExpanded());
        form.QXTreeView->setCurrentItem(root->child(1));
        form.Button_ok->click();
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.DeptId, "001");

    // After a department was chosen the tree is built anew from the root.
    testhelpers::whenModalShown([&](QDialog *) {
        // Fetched afresh, as the nodes of the former tree may be gone after the rebuild.
        TTreeNode *again = form.QXTreeView->Root();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(form.QXTreeView->Selected(), again);
        EXPECT_EQ(form.DeptId, "G001");
        EXPECT_FALSE(again->child(1)->isExpanded());
        form.Button_Close->click();
    });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
}

TEST_F(DeptFormTest, DoubleClickOnANodeChoosesIt)
{
    testhelpers::whenModalShown([&](QDialog *) {
        TTreeNode *node = form.QXTreeView->Root()->child(1);
        form.QXTreeView->setCurrentItem(node);
        // The signal is emitted directly instead of by mouse; the node is made current first, as a
        // real double click would do.
        emit form.QXTreeView->itemDoubleClicked(node, 0);
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.DeptName, "采购部");
}

} // namespace
