// The employee picker driven offscreen: the lists of root and departments with and without
// the check box, the OK refusals, the reuse of one instance, and the condition it hands to the
// find dialogs run against the employee table.
#include "../../shell/forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "registers/employees/SelectEmployeeFormUnit.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

using testhelpers::MessageResponder;

namespace {

class SelectEmployeeFormTest : public FormsTest
{
protected:
    SelectEmployeeFormTest()
    {
        CurrentCompanyName = u8s("晴川商贸");
        db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, COMPANY_NAME, PRIOR_ID, ORDER_ID) "
                "VALUES ('G001', '晴川商贸', 'G002', 1), ('001', '销售部', 'G001', 1), "
                "('001001', '华东组', '001', 1), ('002', '仓库', 'G001', 2)");
        db.exec("INSERT INTO QX_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, "
                "COMPANY_ID) VALUES ('R1', '00001', '老板', 'G001'), ('R2', '00002', '李四', '001'), "
                "('R3', '00003', '王五', '001001'), ('R4', '00004', 'O''Neil', '001001'), "
                "('R5', '00005', '赵六', '009')");
    }
    static TTreeNode *select(TQXTreeView *tree, const QString &code)
    {
        TTreeNode *node = tree->Root();
        for (int level = 1; node && level * 3 <= code.size(); ++level) {
            node->setExpanded(true);
            TTreeNode *next = nullptr;
            for (int i = 0; i < node->childCount(); ++i)
                if (tree->GetNodeID(node->child(i)) == code.left(level * 3))
                    next = node->child(i);
            node = next;
        }
        if (node)
            tree->setCurrentItem(node);
        return node;
    }
    static QStringList listed(TSelectEmployeeForm &form)
    {
        QStringList ids;
        TQXQuery &q = *form.Query_Select;
        for (q.First(); !q.Eof(); q.Next())
            ids << q.FieldByName("EMPLOYEE_ID")->AsString();
        return ids;
    }
};

TEST_F(SelectEmployeeFormTest, RootAndDepartmentsListTheirSubtreeOrOnlyTheirOwn)
{
    MessageResponder boxes;
    TSelectEmployeeForm form;
    showActive(&form);
    EXPECT_EQ(form.windowTitle(), u8s("人员选择窗口"));
    EXPECT_EQ(form.QXTreeView->Root()->text(0), u8s("晴川商贸"));
    struct Case
    {
        const char *node;
        bool own;
        QStringList ids;
    };
    const Case cases[] = {
        {"G001", false, {"00001", "00002", "00003", "00004", "00005"}}, // also an unknown node
        {"G001", true, {"00001"}},
        {"001", false, {"00002", "00003", "00004"}},
        {"001", true, {"00002"}},
        {"001001", false, {"00003", "00004"}},
        {"002", false, {}},
    };
    for (const Case &c : cases) {
        if (form.CheckBox1->isChecked() != c.own)
            form.CheckBox1->click();
        if (QString(c.node) == "G001")
            form.QXTreeView->setCurrentItem(form.QXTreeView->Root());
        else
            ASSERT_NE(select(form.QXTreeView, c.node), nullptr) << c.node;
        EXPECT_EQ(listed(form), c.ids) << c.node << " own " << c.own;
    }
    // The department's name stands beside each employee.
    select(form.QXTreeView, "001");
    form.Query_Select->First();
    EXPECT_EQ(form.Query_Select->FieldByName("COMPANY_NAME")->AsString(), u8s("销售部"));
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(SelectEmployeeFormTest, OkNeedsAnEmployeeUnlessTheOpenerAllowsNone)
{
    MessageResponder boxes;
    TSelectEmployeeForm form;
    testhelpers::whenModalShown([&](QDialog *) {
        select(form.QXTreeView, "002");
        form.Button_OK->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(boxes.texts(), QStringList{u8s("必须选择一个人员记录")});
        form.Button_Cancel->click();
    });
    EXPECT_EQ(form.exec(), int(QDialog::Rejected));

    boxes.clear();
    form.AllowNoEmployee = true;
    testhelpers::whenModalShown([&](QDialog *) {
        // The same instance keeps the department chosen last time and its list.
        EXPECT_EQ(form.DeptId, "002");
        EXPECT_TRUE(listed(form).isEmpty());
        form.Button_OK->click();
    });
    EXPECT_EQ(form.exec(), int(QDialog::Accepted));
    EXPECT_EQ(form.Query_Select->FieldByName("EMPLOYEE_NAME")->AsString(), QString());
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(SelectEmployeeFormTest, TheFindConditionSelectsExactlyThePickedEmployee)
{
    MessageResponder boxes;
    TSelectEmployeeForm form;
    struct Case
    {
        const char *id, *name;
    };
    for (const Case &c : {Case{"00002", "李四"}, Case{"00004", "O'Neil"}}) {
        testhelpers::whenModalShown([&](QDialog *) {
            select(form.QXTreeView, "001");
            ASSERT_TRUE(form.Query_Select->Locate("EMPLOYEE_ID", QString(c.id)));
            QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
            QApplication::sendEvent(form.DBGrid, &f3);
        });
        QString value = "old";
        TSqlCondition condition;
        EXPECT_TRUE(TSelectEmployeeForm::SelectEmployeeCondition(&form, value, condition));
        EXPECT_EQ(value, u8s(c.name));
        // Run against the table, the condition finds that one employee.
        auto st = db.prepare("SELECT EMPLOYEE_RECORD_ID FROM QX_EMPLOYEE_TABLE WHERE "
                             + condition.sql());
        st.bindValues(condition.values());
        QStringList found;
        while (st.step())
            found << st.text(0);
        EXPECT_EQ(found, QStringList{QString("R") + QString(c.id).right(1)}) << c.id;
    }

    // Cancel leaves the value and gives no condition.
    testhelpers::whenModalShown([&](QDialog *) {
        QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
        QApplication::sendEvent(form.DBGrid, &f12);
    });
    QString value = "old";
    TSqlCondition condition(QStringLiteral("X = ?"), {1});
    EXPECT_TRUE(TSelectEmployeeForm::SelectEmployeeCondition(&form, value, condition));
    EXPECT_EQ(value, "old");
    EXPECT_TRUE(condition.isEmpty());
    EXPECT_EQ(boxes.count(), 0);
}

} // namespace
