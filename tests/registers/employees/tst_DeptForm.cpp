// The company and department window driven offscreen: codes of four levels and the refusal of
// a fifth, a parent whose counter is used up, order numbers among siblings, the company row,
// the delete refusals and the printed list.
#include "Fun/CompanyContactUnit.h"
#include "../../shell/forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/OwnPrintForm.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "platform/data/Field.h"
#include "registers/employees/DeptFormUnit.h"
#include "Fun/QXSettingUnit.h"
#include "platform/os/Registry.h"
#include "shell/main/MainFormUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using testhelpers::MessageResponder;

namespace {

const QString kYes = u8s("是");

class DeptFormTest : public FormsTest
{
protected:
    DeptFormTest()
    {
        InstallComponentDialogs();
        grant(5, 9, {kYes, kYes, kYes, kYes, kYes, kYes, kYes});
        CurrentWorkingDate = QStringLiteral("2008-09-10");
        CurrentCompanyName = u8s("晴川商贸");
        // The company is itself a row of the department table: G001 with prior G002. Top-level
        // departments name G001 as their prior.
        db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, COMPANY_NAME, PRIOR_ID, ORDER_ID) "
                "VALUES ('G001', '晴川商贸', 'G002', 1)");
    }
    void addDept(const QString &code, const QString &prior, int order, const QString &name,
                 const QString &phone = {})
    {
        // Writes past the form, so the tests call it before they build one.
        db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, PRIOR_ID, ORDER_ID, COMPANY_NAME, "
                "COMPANY_PHONE) VALUES (:C, :P, :O, :N, :T)",
                {{"C", code}, {"P", prior}, {"O", order}, {"N", name}, {"T", phone}});
    }
    // Walks down from the root, three characters of the code per level: 001001 looks for 001 among
    // the root's children, then for 001001 below it. A missing level returns null and leaves the
    // current item alone. The root's own G001 cannot be found this way, as its first step looks
    // for G00.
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
    // Adds a department under the selected node; the state afterwards.
    TDataSetState addChild(TDeptForm &form, const QString &name, const QString &order = {})
    {
        form.button_add->click();
        // A refused add ends here with the state unchanged, and a successful save ends in dsBrowse
        // too. The result alone cannot tell them apart, so callers also look at the rows or the
        // messages.
        if (form.Query->State() != dsInsert)
            return form.Query->State();
        testhelpers::commitText(form.NameEdit, name);
        if (!order.isEmpty())
            testhelpers::commitText(form.OrderEdit, order);
        form.button_save->click();
        return form.Query->State();
    }
    QVariantList row(const QString &code)
    {
        // A code without a row gives an empty list, so value(1) on it is an invalid variant and a
        // comparison fails instead of crashing.
        return GetSqlRow("ZIVavuRiroRizi",
                         "SELECT PRIOR_ID, COMPANY_NAME, ORDER_ID, CREATE_NAME FROM "
                         "SYS_COMPANY_TABLE WHERE COMPANY_ID = :A",
                         {code})
            .toList();
    }
    // One row is the company's, so the count is right only while that row exists.
    qint64 departments() { return db.value("SELECT COUNT(*) FROM SYS_COMPANY_TABLE").toLongLong() - 1; }
    void print(TDeptForm &form, int item)
    {
        // Set up before the click, which does not return until the modal dialog is closed. `item`
        // counts from 1 and the radio group from 0, so item 2 picks index 1.
        testhelpers::whenModalShown([item](QDialog *dialog) {
            auto *choice = qobject_cast<TSelectItemBase *>(dialog);
            ASSERT_NE(choice, nullptr);
            EXPECT_EQ(choice->windowTitle(), u8s("打印选择窗口"));
            choice->RadioGroup->SetItemIndex(item - 1);
            choice->Button_ok->click();
        });
        form.button_print->click();
    }
    QStringList names(TDeptForm &form)
    {
        QStringList list;
        // Reads what the last print left in QyPrint, from the first row, and leaves the query at
        // its end.
        for (form.QyPrint.First(); !form.QyPrint.Eof(); form.QyPrint.Next())
            list << form.QyPrint.FieldByName("COMPANY_NAME")->AsString();
        return list;
    }
};

TEST_F(DeptFormTest, FourLevelsTakeTheirParentsCodeAndAFifthIsRefused)
{
    // Declared before the form, so it outlives it and still answers boxes raised while the form
    // goes.
    MessageResponder boxes;
    TDeptForm form;
    showActive(&form);
    EXPECT_EQ(form.QXTreeView->Root()->text(0), u8s("晴川商贸"));
    struct Level
    {
        const char *name, *code, *prior;
    };
    // Each code is its parent's with three more digits, so the rows have to be created in this
    // order. The first has no such prefix: its prior is the company's G001.
    const Level levels[] = {{"销售部", "001", "G001"},
                            {"华东组", "001001", "001"},
                            {"上海站", "001001001", "001001"},
                            {"浦东点", "001001001001", "001001001"}};
    for (const Level &level : levels) {
        ASSERT_EQ(addChild(form, u8s(level.name)), dsBrowse) << level.code;
        // The order number 1 and the creator's name were not typed; the form supplies them.
        EXPECT_EQ(row(level.code), (QVariantList{level.prior, u8s(level.name), 1, u8s("张三")}))
            << level.code;
        // The new node shows under its parent; the next level goes under it.
        ASSERT_NE(select(form.QXTreeView, level.code), nullptr) << level.code;
    }
    EXPECT_EQ(boxes.count(), 0);
    // The loop left the twelve-digit fourth level selected, so this add asks for a fifth. It is
    // refused before a record is opened, which the dsBrowse below shows.
    form.button_add->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("部门只能有四级")});
    EXPECT_EQ(form.Query->State(), dsBrowse);
    EXPECT_EQ(departments(), 4);
    form.close();
}

TEST_F(DeptFormTest, AParentWhoseCounterReachedNineNineNineTakesNoMoreChildren)
{
    addDept("001", "G001", 1, u8s("销售部"));
    // Leaves 001 just one code: the next after 998 is 001999.
    addDept("001998", "001", 1, "A");
    MessageResponder boxes;
    TDeptForm form;
    showActive(&form);
    select(form.QXTreeView, "001");
    ASSERT_EQ(addChild(form, "B"), dsBrowse);
    EXPECT_EQ(row("001999").value(1), "B");
    // dsBrowse is the refused add here, not a save: addChild returned before typing the name.
    ASSERT_EQ(addChild(form, "C"), dsBrowse);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().at(0).contains(u8s("编号已用完"))) << boxes.texts().at(0).toStdString();
    EXPECT_EQ(departments(), 3);
    // Department codes are 3 or 6 long here and the company's G001 is 4. A counter running on to
    // 1000 would make 0011000, 7 long, and be counted.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM SYS_COMPANY_TABLE WHERE LENGTH(COMPANY_ID) NOT IN "
                       "(3, 4, 6)")
                  .toLongLong(),
              0);
    form.close();
}

TEST_F(DeptFormTest, SiblingsMayNotShareAnOrderNumberButCousinsMay)
{
    addDept("001", "G001", 1, u8s("销售部"));
    addDept("002", "G001", 2, u8s("仓库"));
    addDept("001001", "001", 1, u8s("华东组"));
    MessageResponder boxes;
    TDeptForm form;
    showActive(&form);
    select(form.QXTreeView, "001");
    // The refused save keeps the record open, so dsInsert comes back and the tree stays disabled.
    // The cancel has to come before a user could choose another node.
    EXPECT_EQ(addChild(form, u8s("华北组"), "1"), dsInsert);
    EXPECT_EQ(boxes.texts(), QStringList{u8s("序号重复")});
    EXPECT_FALSE(form.QXTreeView->isEnabled());
    form.button_cancel->click();
    EXPECT_TRUE(form.QXTreeView->isEnabled());
    select(form.QXTreeView, "002");
    // The same number 1 passes, because only rows with the same prior compete for it. The code
    // starts again at 001 under the new parent: 002001.
    EXPECT_EQ(addChild(form, u8s("一号库"), "1"), dsBrowse);
    EXPECT_EQ(row("002001"), (QVariantList{"002", u8s("一号库"), 1, u8s("张三")}));
    EXPECT_EQ(boxes.count(), 1);
    form.close();
}

// Each required field of a department, left empty, is refused by its own caption before the
// save; an order number a sibling holds is refused on an edit too, never replaced.
TEST_F(DeptFormTest, EmptyRequiredFieldsAndATakenOrderAreRefusedBeforeTheSave)
{
    addDept("001", "G001", 1, u8s("销售部"));
    addDept("002", "G001", 2, u8s("仓库"));
    InstallProgramWindows();
    const TProgramWindowInfo *info = FindProgramWindow(u8s("公司部门资料录入编辑"));
    ASSERT_NE(info, nullptr);
    std::unique_ptr<QWidget> window(ProgramWindowFactory(info->FormKey)(TProgramWindowContext{}));
    auto *form = qobject_cast<TDeptForm *>(window.get());
    ASSERT_NE(form, nullptr);
    showActive(form);
    // The messages use the field's caption, except that PRIOR_ID appears under its column name.
    const struct
    {
        const char *field; // emptied before the save
        const char *message;
    } cases[] = {{"ORDER_ID", "序号必须有一个值"},
                 {"COMPANY_ID", "纪录编号必须有一个值"},
                 {"COMPANY_NAME", "单位名称必须有一个值"},
                 {"PRIOR_ID", "PRIOR_ID必须有一个值"}};
    // One text over all rows, with parts such as 002/2/仓库, to show that a refused save wrote
    // nothing.
    const auto before = db.value("SELECT group_concat(COMPANY_ID || '/' || ORDER_ID || '/' || COMPANY_NAME) FROM SYS_COMPANY_TABLE");
    for (const auto &c : cases) {
        // A new responder for each pass, so the list compared below holds just this case's
        // message.
        MessageResponder boxes;
        select(form->QXTreeView, "001");
        form->button_add->click();
        ASSERT_EQ(form->Query->State(), dsInsert) << c.field;
        testhelpers::commitText(form->NameEdit, u8s("华东组"));
        // The order and the name are erased in their edits as a user would do it; the other two
        // are emptied in the query's record.
        if (QString::fromLatin1(c.field) == "ORDER_ID")
            testhelpers::eraseText(form->OrderEdit);
        else if (QString::fromLatin1(c.field) == "COMPANY_NAME")
            testhelpers::eraseText(form->NameEdit);
        else
            form->Query->FieldByName(QString::fromLatin1(c.field))->SetAsString(QString());
        form->button_save->click();
        EXPECT_EQ(boxes.texts(), QStringList{u8s(c.message)}) << c.field;
        EXPECT_EQ(form->Query->State(), dsInsert) << c.field;
        if (QString::fromLatin1(c.field) == "ORDER_ID") {
            EXPECT_EQ(QApplication::focusWidget(), form->OrderEdit);
        }
        form->button_cancel->click();
        EXPECT_EQ(db.value("SELECT group_concat(COMPANY_ID || '/' || ORDER_ID || '/' || COMPANY_NAME) FROM SYS_COMPANY_TABLE"), before) << c.field;
    }

    MessageResponder boxes;
    select(form->QXTreeView, "002");
    form->button_edit->click();
    ASSERT_EQ(form->Query->State(), dsEdit);
    // 1 belongs to the sibling 001. The save must refuse it and 002 must keep its 2.
    testhelpers::commitText(form->OrderEdit, "1");
    form->button_save->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("序号重复")});
    form->button_cancel->click();
    EXPECT_EQ(db.value("SELECT ORDER_ID FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = '002'").toInt(), 2);
    form->close();
}

TEST_F(DeptFormTest, TheRootEditsTheCompanyRowAndRenamesTheCompany)
{
    MessageResponder boxes;
    // Settings go to a file in the fixture's directory before the first one is saved; the choice
    // of file is global, so the end of the test takes it back.
    os::setRegistryFile(fixture.filePath("registry.ini"));
    ASSERT_TRUE(SaveSetting(u8s("不自动数据备份"), u8s("是")));
    TMainForm main;
    main.show();
    testhelpers::processEvents();
    EXPECT_EQ(main.windowTitle(), u8s("晴川商贸duzazor"));
    TDeptForm form(&main);
    showActive(&form);
    EXPECT_TRUE(form.Panel5->isVisible());
    EXPECT_FALSE(form.NameEdit->isVisible());
    EXPECT_EQ(form.CompanyNameEdit->text(), u8s("晴川商贸"));
    form.button_edit->click();
    ASSERT_EQ(form.Query->State(), dsEdit);
    EXPECT_TRUE(form.CompanyEdit);
    testhelpers::commitText(form.CompanyNameEdit, u8s("晴川实业"));
    testhelpers::commitText(form.AddressEdit, u8s("武汉市"));
    testhelpers::commitText(form.CompanyPhoneEdit, QStringLiteral("027-8765432"));
    testhelpers::commitText(form.FaxEdit, QStringLiteral("027-8765433"));
    form.button_save->click();
    EXPECT_EQ(form.Query->State(), dsBrowse);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(GetSqlRow("ZIVavuRiroRizi",
                        "SELECT COMPANY_NAME, COMPANY_ADDRESS, PRIOR_ID, EDIT_NAME FROM "
                        "SYS_COMPANY_TABLE WHERE COMPANY_ID = 'G001'")
                  .toList(),
              (QVariantList{u8s("晴川实业"), u8s("武汉市"), "G002", u8s("张三")}));
    EXPECT_EQ(CurrentCompanyName, u8s("晴川实业"));
    // The company's telephone, fax and address program-wide as saved.
    EXPECT_EQ(QStringList({CurrentCompanyPhone, CurrentCompanyFax, CurrentCompanyAddress}),
              QStringList({"027-8765432", "027-8765433", u8s("武汉市")}));
    EXPECT_EQ(form.QXTreeView->Root()->text(0), u8s("晴川实业"));
    EXPECT_EQ(main.windowTitle(), u8s("晴川实业duzazor"));
    EXPECT_EQ(departments(), 0);

    // Adding under the root shows the department panel and adds a department.
    form.button_add->click();
    EXPECT_FALSE(form.Panel5->isVisible());
    EXPECT_TRUE(form.NameEdit->isVisible());
    form.button_cancel->click();
    EXPECT_TRUE(form.Panel5->isVisible());
    form.close();
    os::setRegistryFile(QString());
}

TEST_F(DeptFormTest, ARootWithoutCompanyRowGetsItWrittenByEdit)
{
    // Removes the row the fixture put in, so departments() would give -1 at this point.
    db.exec("DELETE FROM SYS_COMPANY_TABLE");
    CurrentCompanyName.clear();
    CurrentCompanyPhone = QStringLiteral("kept");
    MessageResponder boxes;
    TDeptForm form;
    showActive(&form);
    // Without a company row the root falls back to this fixed caption.
    EXPECT_EQ(form.QXTreeView->Root()->text(0), u8s("公司名称"));
    form.button_edit->click();
    // The same edit button opens an insert when there is no row to edit.
    ASSERT_EQ(form.Query->State(), dsInsert);
    testhelpers::commitText(form.CompanyNameEdit, u8s("新公司"));
    form.button_save->click();
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('|').toStdString();
    // Nobody typed these: the form gives the company row its fixed code, prior and order.
    EXPECT_EQ(GetSqlRow("ZIVavuRiroRizi",
                        "SELECT COMPANY_ID, PRIOR_ID, ORDER_ID FROM SYS_COMPANY_TABLE")
                  .toList(),
              (QVariantList{"G001", "G002", 1}));
    EXPECT_EQ(CurrentCompanyName, u8s("新公司"));
    // An insert of the company row leaves the program-wide contact alone.
    EXPECT_EQ(CurrentCompanyPhone, "kept");
    // The new row is the root itself and must not appear again as a department.
    EXPECT_EQ(form.QXTreeView->Root()->childCount(), 0);
    form.close();
}

TEST_F(DeptFormTest, DeleteRefusesTheRootADeptWithChildrenOrEmployeesAndRemovesAFreeOne)
{
    addDept("001", "G001", 1, u8s("销售部"));
    addDept("001001", "001", 1, u8s("华东组"));
    addDept("002", "G001", 2, u8s("仓库"));
    addDept("003", "G001", 3, u8s("财务"));
    // An employee in 002 is what blocks that department's delete; 003 has neither children nor
    // employees.
    db.exec("INSERT INTO QX_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, "
            "COMPANY_ID) VALUES ('R1', '00001', '李四', '002')");
    MessageResponder boxes;
    boxes.answer(ui::MessageAnswer::Yes);
    TDeptForm form;
    showActive(&form);
    struct Case
    {
        const char *code, *message;
    };
    for (const Case &c : {Case{"G001", "根节点不能删除"}, Case{"001", "请先删除该部门的下级部门"},
                          Case{"002", "员工数据库中有对该记录的引用,记录不能删除"}}) {
        boxes.clear();
        if (QString(c.code) == "G001")
            form.QXTreeView->setCurrentItem(form.QXTreeView->Root());
        else
            select(form.QXTreeView, c.code);
        form.button_delete->click();
        // One message only: the refusal comes without the question whether to delete.
        EXPECT_EQ(boxes.texts(), QStringList{u8s(c.message)}) << c.code;
    }
    EXPECT_EQ(departments(), 4);
    boxes.clear();
    boxes.answer(ui::MessageAnswer::Yes);
    select(form.QXTreeView, "003");
    form.button_delete->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("请确认是否删除 ?")});
    EXPECT_EQ(departments(), 3);
    // 001 and 002 are left under the root; 001001 hangs below 001.
    EXPECT_EQ(form.QXTreeView->Root()->childCount(), 2);
    form.close();
}

TEST_F(DeptFormTest, TheDepartmentListPrintsIndentedWithTelephonesAndGoesToPdf)
{
    addDept("001", "G001", 1, u8s("销售部"), "027-8888");
    addDept("001001", "001", 1, u8s("华东组"), "021-1234");
    addDept("001002", "001", 2, u8s("华北组"));
    // Added after 001002 but expected before it, so the list must follow the tree and not the
    // order of insertion.
    addDept("001001001", "001001", 1, u8s("上海站"));
    addDept("002", "G001", 2, u8s("仓库"), "027-6666");
    MessageResponder boxes;
    TDeptForm form;
    showActive(&form);
    print(form, 1);
    // Two blanks of indent per level below the top, then the order number. The company's own row
    // is not in the list.
    EXPECT_EQ(names(form), (QStringList{u8s("1.销售部"), u8s("  1.华东组"), u8s("    1.上海站"),
                                        u8s("  2.华北组"), u8s("2.仓库")}));
    ASSERT_NE(form.Preview.data(), nullptr);
    EXPECT_EQ(form.Preview->Report, &form.RepDept);
    const QStringList page = form.RepDept.pages().at(0).texts();
    for (const QString &text : {u8s("公司部门资料"), u8s("名称"), u8s("联系电话"), u8s("1.销售部"),
                                u8s("027-8888"), u8s("021-1234"), u8s("晴川商贸")})
        EXPECT_TRUE(page.contains(text)) << text.toStdString();
    QDir().mkpath(DUZAZOR_TEST_OUTPUT_DIR);
    const QString pdf = QDir(DUZAZOR_TEST_OUTPUT_DIR).filePath("dept_list.pdf");
    // A file left by an earlier run would satisfy the size check.
    QFile::remove(pdf);
    form.RepDept.exportPdf(pdf);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);

    // A department prints itself and its subtree; with the number column the names carry only
    // their indent.
    select(form.QXTreeView, "001001");
    print(form, 2);
    // The indent counts from the printed department: 001001 gets none and its child two blanks,
    // where the full list gave them two and four.
    EXPECT_EQ(names(form), (QStringList{u8s("华东组"), u8s("  上海站")}));
    EXPECT_EQ(form.Preview->Report, &form.RepDeptOrder);
    EXPECT_TRUE(form.RepDeptOrder.pages().at(0).texts().contains(u8s("序号")));
    const QString numbered = QDir(DUZAZOR_TEST_OUTPUT_DIR).filePath("dept_list_numbered.pdf");
    form.RepDeptOrder.exportPdf(numbered);
    EXPECT_EQ(boxes.count(), 0);
    form.close();
}

TEST_F(DeptFormTest, TheMenuItemOpensTheWindow)
{
    InstallProgramWindows();
    const TProgramWindowInfo *info = FindProgramWindow(u8s("公司部门资料录入编辑"));
    ASSERT_NE(info, nullptr);
    // From the menu text to the window: the name finds the entry, its FormKey the factory, and the
    // cast proves which class comes out.
    const TProgramWindowFactory factory = ProgramWindowFactory(info->FormKey);
    ASSERT_TRUE(factory);
    std::unique_ptr<QWidget> window(factory(TProgramWindowContext{}));
    ASSERT_NE(qobject_cast<TDeptForm *>(window.get()), nullptr);
    EXPECT_EQ(window->windowTitle(), u8s("公司部门资料录入编辑窗口"));
}

} // namespace
