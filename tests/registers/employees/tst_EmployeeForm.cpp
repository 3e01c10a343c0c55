// The employee register driven offscreen: automatic numbers, add and edit through the edit
// window, the subtree lists, move to another department, delete with the attachments in one
// transaction, the refusals and the print hand-over.
#include "EmployeeTestSupport.h"

#include "Fun/QXSettingUnit.h"
#include "attachments/core/AttachmentRows.h"
#include "attachments/windows/AttachmentListForm.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/find/QXFindFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "registers/employees/EditEmployeeFormUnit.h"
#include "registers/employees/EmployeeFormUnit.h"
#include "registers/employees/SetEmployeeFieldFormUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "shell/main/ProgramWindowsUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"
#include "shell/popforms/SelectDeptFormUnit.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Drives the register through its own buttons and checks the outcome in the tables, in the message
// texts collected in `boxes` and in the state of the open window. A modal dialog blocks the click
// that opens it, so a test first arms a handler with whenModalShown or whenEditShown and clicks
// afterwards. The handler has to close its dialog, or the click does not return. Most tests here
// insert rows, call open(), act on the form and read the result back with SQL. Rights, working
// date and company come from the fixture's constructor, and a test that needs other values sets
// them before it calls open().
const QString kYes = u8s("是");

// Runs `action` on the edit window once the register shows it modally.
void whenEditShown(std::function<void(TEditEmployeeForm *)> action)
{
    // Timer and counter live on the heap because this function returns before the window appears.
    // Whichever branch ends the polling releases both.
    auto *timer = new QTimer;
    auto *tries = new int(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, action] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *form = qobject_cast<TEditEmployeeForm *>(w);
            // An edit window that exists but is not on screen does not count, so the action starts
            // only once its widgets can be clicked.
            if (form && form->isVisible()) {
                // The polling ends before the action runs. The action's clicks may process events,
                // and another tick would start it a second time on the same window.
                timer->stop();
                timer->deleteLater();
                delete tries;
                action(form);
                return;
            }
        }
        // Gives up on tick 501, about five seconds at 10 ms each. The action is then dropped
        // without a test failure, so a test that must know the window came up keeps a flag of its
        // own, as `shown` does in the empty department test.
        if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
            delete tries;
        }
    });
    timer->start();
}

class EmployeeFormTest : public EmployeeFieldsTest
{
protected:
    // Starts every test with all seven rights granted and the company as the only node, without
    // departments or employees.
    EmployeeFormTest()
    {
        InstallComponentDialogs();
        grant(5, 10, {kYes, kYes, kYes, kYes, kYes, kYes, kYes});
        // A fixed date, so that the CREATE_DATE and EDIT_DATE checks compare with this value and
        // not with the day of the run.
        CurrentWorkingDate = QStringLiteral("2008-09-10");
        CurrentCompanyName = u8s("晴川商贸");
        // G001 becomes the root of the department tree. Its own PRIOR_ID names a node without a
        // row, while departments() hangs its entries below G001.
        db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, COMPANY_NAME, PRIOR_ID, ORDER_ID) "
                "VALUES ('G001', '晴川商贸', 'G002', 1)");
        DataFolder = fixture.path();
        // QFile creates no directories, so the folder has to exist before the delete test writes
        // an attachment's stored copy.
        QDir(fixture.path()).mkpath("DataFile");
    }
    void departments()
    {
        // Codes grow by three characters a level: 001001 lies below 001. select() and the subtree
        // lists depend on this pattern.
        db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, COMPANY_NAME, PRIOR_ID, ORDER_ID) "
                "VALUES ('001', '销售部', 'G001', 1), ('001001', '华东组', '001', 1), "
                "('002', '仓库', 'G001', 2)");
    }
    void employee(const char *record, const char *id, const char *name, const char *dept)
    {
        // The department code is not checked against the tree, which lets a test store an employee
        // under a node that does not exist, such as 009.
        db.execValues("INSERT INTO QX_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, "
                      "EMPLOYEE_NAME, COMPANY_ID, EMPLOYEE_ORDER_ID) VALUES (?, ?, ?, ?, 1)",
                      {QString(record), QString(id), u8s(name), QString(dept)});
    }
    // The window shown, the sort question answered with the default order.
    std::unique_ptr<TEmployeeForm> open()
    {
        auto form = std::make_unique<TEmployeeForm>();
        bool asked = false;
        // The handler is armed before the window is shown, because the question comes up during
        // showing. It may write to the local `asked` since the dialog is over before open() goes
        // on to check the flag.
        testhelpers::whenModalShown([&asked](QDialog *d) {
            asked = true;
            EXPECT_EQ(d->windowTitle(), u8s("排序方式选择"));
            auto *choice = qobject_cast<TSelectItemBase *>(d);
            // A failed ASSERT leaves only this lambda, not the calling test. The dialog would then
            // stay open.
            ASSERT_NE(choice, nullptr);
            choice->RadioGroup->SetItemIndex(0); // "按排列序号排序"
            choice->Button_ok->click();
        });
        showActive(form.get());
        EXPECT_TRUE(asked); // the sort order is asked when the window opens
        return form;
    }
    // Walks down from the root, one code prefix a level: for 001001 it looks for the child 001,
    // then below that for 001001. If a level is missing the result is nullptr and the current node
    // stays as it was. It is static and takes the tree as an argument so that the department
    // picker's tree can use it too.
    static TTreeNode *select(TQXTreeView *tree, const QString &code)
    {
        TTreeNode *node = tree->Root();
        for (int level = 1; node && level * 3 <= code.size(); ++level) {
            // Expanding comes before the children are read, so a tree that fills a node on
            // expansion would have them by then.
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
    // Reads the register's own query and not a copy, so the call moves its current record to the
    // end of the list. With several rows listed, a test has to position the query again before it
    // acts on one employee.
    static QStringList listed(TEmployeeForm &form)
    {
        QStringList ids;
        for (form.Query->First(); !form.Query->Eof(); form.Query->Next())
            ids << form.Query->FieldByName("EMPLOYEE_ID")->AsString();
        return ids;
    }
    QString stored(const char *record, const char *column)
    {
        // The column name is put into the text because a placeholder can stand only for a value;
        // the record key is bound as usual.
        return GetSqlValue("ZIVavuRiroRizi",
                           QString("SELECT %1 FROM QX_EMPLOYEE_TABLE WHERE EMPLOYEE_RECORD_ID = ?")
                               .arg(column),
                           {QString(record)});
    }
    qint64 count(const char *sql) { return db.value(sql).toLongLong(); }
    // Turns every column into text, so numbers are compared as strings: an order number of 1 is
    // expected as "1".
    QStringList rowText(const char *sql)
    {
        QStringList out;
        for (const QVariant &v : GetSqlRow("ZIVavuRiroRizi", sql).toList())
            out << v.toString();
        return out;
    }
    // Adds an employee through the edit window: the code typed unless it is generated.
    void addThroughWindow(TEmployeeForm &form, const QString &code, const QString &name)
    {
        // Capturing by reference works because the action runs inside the click on button_add
        // below, while the arguments are still alive.
        whenEditShown([&](TEditEmployeeForm *edit) {
            // An empty `code` leaves the code box untouched, so the number the window filled in is
            // the one saved.
            if (!code.isEmpty())
                testhelpers::commitText(edit->CodeEdit(), code);
            testhelpers::commitText(edit->NameEdit(), name);
            edit->button_save->click();
            // This click ends the modal loop and lets the click on button_add return.
            edit->button_close->click();
        });
        form.button_add->click();
    }
};

TEST(NextEmployeeId, IsTheHighestNumericCodePlusOne)
{
    // The function needs only the tables, so this test does without the window and its fixture
    // class.
    DbFixture fixture{DbFixture::WithSchema};
    struct Case
    {
        QStringList stored;
        const char *next;
    };
    // Digits at the start of a code count even when letters follow: 00012X is read as 12 and gives
    // 00013, while A0001 starts with a letter and gives nothing. Compared as texts, "9" would beat
    // "00010" and the next number would be wrong. The result has five digits, so after 99999 there
    // is no further number and the function returns an empty string.
    const Case cases[] = {
        {{}, "00001"},
        {{"00007"}, "00008"},
        {{"A0001", "00007"}, "00008"},   // a letter code counts for nothing
        {{"A0001"}, "00001"},
        {{"9", "00010"}, "00011"},       // numbers, not texts, are compared
        {{"00012X", "ABCDE", ""}, "00013"},
        {{"99998"}, "99999"},
        {{"99999"}, ""},                 // used up
    };
    for (const Case &c : cases) {
        // Each case starts from an empty table, as a higher code left by the case before would
        // decide the result.
        fixture.db().exec("DELETE FROM QX_EMPLOYEE_TABLE");
        int n = 0;
        for (const QString &id : c.stored)
            fixture.db().execValues("INSERT INTO QX_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, "
                                    "EMPLOYEE_ID) VALUES (?, ?)",
                                    {QString::number(++n), id});
        EXPECT_EQ(NextEmployeeId(), QString(c.next)) << c.stored.join(',').toStdString();
    }
}

TEST_F(EmployeeFormTest, AutomaticNumbersFollowTheHighestNumericCodeAfterA0001And00007)
{
    // The setting is stored before the window opens and before the add that depends on it.
    ASSERT_TRUE(SaveSetting(u8s("员工编号"), kYes));
    employee("R1", "A0001", "甲", "G001");
    employee("R2", "00007", "乙", "G001");
    auto form = open();
    // The empty code asks for the generated number. Of the two stored codes only 00007 counts, so
    // 00008 is expected.
    addThroughWindow(*form, QString(), u8s("丙"));
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('|').toStdString();
    // The row is looked up by name because its number is what is being tested.
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi",
                          "SELECT EMPLOYEE_ID FROM QX_EMPLOYEE_TABLE WHERE EMPLOYEE_NAME = ?",
                          {u8s("丙")}),
              "00008");
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_EMPLOYEE_TABLE"), 3);
    form->close();
}

TEST_F(EmployeeFormTest, WithoutDepartmentsAnEmployeeGoesUnderTheCompany)
{
    // departments() is not called here, so the company's root is the only node an employee can
    // belong to.
    auto form = open();
    EXPECT_EQ(form->QX3DLabel1->Caption(), u8s("查找条件："));
    // No employee yet: edit and double click refuse.
    form->button_edit->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("没有员工资料")});
    addThroughWindow(*form, "E01", u8s("李四"));
    // The new row takes the root's code as its department, the working date as its creation date
    // and, as the first employee, order number 1.
    EXPECT_EQ(rowText("SELECT COMPANY_ID, EMPLOYEE_NAME, CREATE_NAME, CREATE_DATE, "
                      "EMPLOYEE_ORDER_ID FROM QX_EMPLOYEE_TABLE"),
              (QStringList{"G001", u8s("李四"), u8s("张三"), CurrentWorkingDate, "1"}));
    boxes.clear();
    // An employee exists by now, so the refusal has another cause than the one above: there are no
    // departments, and the message asks for them to be entered first.
    form->DBGrid1DblClick();
    EXPECT_EQ(boxes.texts(),
              QStringList{u8s("必须先在“基本数据录入编辑”菜单下打开“单位部门资料录入编辑”窗口输入部门名称资料")});
    form->close();
}

TEST_F(EmployeeFormTest, ADepartmentListsItsSubtreeAndTheEditWindowWritesBack)
{
    departments();
    employee("R1", "00001", "老板", "G001");
    employee("R2", "00002", "李四", "001");
    employee("R3", "00003", "王五", "001001");
    employee("R4", "00004", "赵六", "009"); // a node that no longer exists
    auto form = open();
    struct Case
    {
        const char *node;
        QStringList ids;
    };
    // The root lists every employee, even the one stored under 009, which no department node would
    // show. 001 includes its child 001001, and 002 is empty.
    for (const Case &c : {Case{"G001", {"00001", "00002", "00003", "00004"}},
                          Case{"001", {"00002", "00003"}}, Case{"001001", {"00003"}},
                          Case{"002", {}}}) {
        // select() cannot reach the root: for G001 it would look for a child with the code G00,
        // find none and change nothing.
        if (QString(c.node) == "G001")
            form->QXTreeView->setCurrentItem(form->QXTreeView->Root());
        else
            select(form->QXTreeView, c.node);
        EXPECT_EQ(listed(*form), c.ids) << c.node;
    }
    // A new employee of the selected department, then an edit of it.
    select(form->QXTreeView, "002");
    addThroughWindow(*form, "00005", u8s("钱七"));
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi",
                          "SELECT COMPANY_ID FROM QX_EMPLOYEE_TABLE WHERE EMPLOYEE_ID = '00005'"),
              "002");
    // After the window closes the register stands on the new employee, with the department's name
    // already filled in. The edit below relies on that position.
    EXPECT_EQ(form->Query->FieldByName("COMPANY_DEPT_NAME")->AsString(), u8s("仓库"));
    whenEditShown([&](TEditEmployeeForm *edit) {
        EXPECT_EQ(edit->Label24->Caption().contains(u8s("仓库")), true);
        testhelpers::commitText(edit->NameEdit(), u8s("钱八"));
        edit->button_save->click();
        edit->button_close->click();
    });
    form->button_edit->click();
    // An edit fills the editor's name and date, which are columns apart from the creation ones.
    EXPECT_EQ(rowText("SELECT EMPLOYEE_NAME, EDIT_NAME, EDIT_DATE FROM QX_EMPLOYEE_TABLE WHERE "
                      "EMPLOYEE_ID = '00005'"),
              (QStringList{u8s("钱八"), u8s("张三"), CurrentWorkingDate}));
    // A duplicate number is refused before anything is written.
    boxes.clear();
    whenEditShown([&](TEditEmployeeForm *edit) {
        // 00002 belongs to department 001 while 002 is selected, so the check covers all employees
        // and not just those listed.
        testhelpers::commitText(edit->CodeEdit(), "00002");
        testhelpers::commitText(edit->NameEdit(), u8s("重复"));
        edit->button_save->click();
        // The refused save leaves the new record pending. Cancel discards it, so that closing has
        // nothing left to save or ask about.
        edit->button_cancel->click();
        edit->button_close->click();
    });
    form->button_add->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("员工编号重复")});
    // Four inserted rows and 00005 make five; the duplicate added none.
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_EMPLOYEE_TABLE"), 5);
    EXPECT_EQ(boxes.count(), 1);
    form->close();
}

TEST_F(EmployeeFormTest, EditInTheWindowOfAnEmptyDepartmentPutsTheCursorIntoTheCode)
{
    departments();
    employee("R1", "00001", "李四", "001");
    auto form = open();
    select(form->QXTreeView, "002");
    ASSERT_TRUE(form->Query->IsEmpty());
    // whenEditShown gives up silently, so without this flag the test would pass even if the window
    // never appeared.
    bool shown = false;
    whenEditShown([&](TEditEmployeeForm *edit) {
        shown = true;
        // The focus is first moved away from the code box, otherwise the check below could not
        // tell that the edit button put it there.
        edit->NameEdit()->setFocus();
        testhelpers::processEvents();
        // Nothing to edit: the window stays browsing, the cursor goes to the code all the same.
        edit->button_edit->click();
        EXPECT_EQ(form->Query->State(), dsBrowse);
        EXPECT_TRUE(testhelpers::holdsFocus(edit->CodeEdit()));
        edit->button_close->click();
    });
    form->DBGrid1DblClick(); // the list's double click: the window for browsing
    EXPECT_TRUE(shown);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('/').toStdString();
    form->close();
}

TEST_F(EmployeeFormTest, AFindConditionStaysAcrossNodesAndTheNextFindAsksTheSortAgain)
{
    departments();
    employee("R1", "00001", "李四", "001");
    employee("R2", "00002", "李五", "002");
    employee("R3", "00003", "王五", "001");
    auto form = open();
    // Finds the names like `text`; the sort question that follows takes the default order.
    auto find = [&](const QString &text) {
        bool sortAsked = false;
        testhelpers::whenModalShown([&, text](QDialog *d) {
            auto *f = qobject_cast<TQXFindForm *>(d);
            ASSERT_NE(f, nullptr);
            f->ComboBox1->setCurrentIndex(f->ComboBox1->findText(u8s("员工姓名")));
            f->ComboBox2->setCurrentIndex(f->ComboBox2->findText(u8s("相似")));
            f->TextEdit->setText(text);
            // The condition has to be added as a line before the search starts; the values in the
            // boxes alone are only input.
            ASSERT_TRUE(testhelpers::clickButton(f, u8s("增加")));
            // Armed inside the first handler because F3 below opens the sort question before that
            // handler returns.
            testhelpers::whenModalShown([&sortAsked](QDialog *sort) {
                sortAsked = sort->windowTitle() == u8s("排序方式选择");
                auto *choice = qobject_cast<TSelectItemBase *>(sort);
                choice->RadioGroup->SetItemIndex(0);
                choice->Button_ok->click();
            });
            QTest::keyClick(f->ComboBox1, Qt::Key_F3);
        });
        form->button_find->click();
        EXPECT_TRUE(sortAsked);
    };
    find(u8s("李"));
    // The root is selected, so both matching names are found across departments 001 and 002.
    EXPECT_EQ(listed(*form), (QStringList{"00001", "00002"}));
    EXPECT_TRUE(form->QX3DLabel1->Caption().startsWith(u8s("查找条件：")));
    EXPECT_TRUE(form->QX3DLabel1->Caption().contains(u8s("李")));
    select(form->QXTreeView, "001");
    // Node and condition apply together: 00003 is in 001 too but does not match the name, and
    // 00002 matches but is in 002.
    EXPECT_EQ(listed(*form), QStringList{"00001"});
    form->FindFormDialog->Clear(); // the last find's lines go
    find(u8s("五"));
    // Two names contain the new text, 00002 in 002 and 00003 in 001. Only the second is listed, so
    // a new find stays within the selected node.
    EXPECT_EQ(listed(*form), QStringList{"00003"});
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('|').toStdString();
    testhelpers::grabToPng(form.get(), "employee_form");
    form->close();
}

TEST_F(EmployeeFormTest, AChangedLayoutRebuildsTheColumnsAndDropsEveryUsersStoredLayout)
{
    // The flag is global to the program. It is set before open() so that the settings button is
    // visible, and reset at the end of the test for those that follow.
    IsAdministrator = true;
    employee("R1", "00001", "李四", "G001");
    // Two users have a stored layout for this window, and one row belongs to another window. That
    // last row has to survive, which the total of 1 checks further down.
    db.exec("INSERT INTO SYS_EMPLOYEE_DBGRID_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME, "
            "FIELD_WIDTH, FIELD_ORDER) VALUES ('U01', 'EmployeeForm', 'DBGrid1', 'EMPLOYEE_NAME', "
            "80, 1), ('U02', 'EmployeeForm', 'DBGrid1', 'EMPLOYEE_ID', 60, 0), "
            "('U02', 'ClientForm', 'DBGrid1', 'CLIENT_ID', 60, 0)");
    auto form = open();
    EXPECT_TRUE(form->Button_Other->isVisible());
    const auto header = [&](const char *field) {
        return form->Query->FieldByName(field)->DisplayLabel();
    };
    EXPECT_EQ(header("EMPLOYEE_TEXT_FIELD1"), u8s("性别"));
    // The settings window changes the layout: the sex column is renamed, the note goes.
    testhelpers::whenModalShown([&](QDialog *d) {
        db.exec("UPDATE SYS_EMPLOYEE_FIELD_TABLE SET FIELD_DISPLAY_NAME = '性别男女' WHERE "
                "FIELD_NAME = 'EMPLOYEE_TEXT_FIELD1'");
        db.exec("DELETE FROM SYS_EMPLOYEE_FIELD_TABLE WHERE FIELD_NAME = 'EMPLOYEE_TEXT_NOTE'");
        // The handler changes the table itself and sets the flag the settings window would set.
        // The dialog is then rejected, so the rebuild has to depend on Changed and not on the
        // dialog's result.
        static_cast<TSetEmployeeFieldForm *>(d)->Changed = true;
        d->reject();
    });
    form->Button_Other->click();
    EXPECT_EQ(header("EMPLOYEE_TEXT_FIELD1"), u8s("性别男女"));
    // A field dropped from the layout stays in the query and is only hidden, so code that reads it
    // by name still finds it.
    EXPECT_FALSE(form->Query->FieldByName("EMPLOYEE_TEXT_NOTE")->Visible());
    EXPECT_EQ(EmployeeFieldCaption("EMPLOYEE_TEXT_FIELD1"), u8s("性别男女"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_EMPLOYEE_DBGRID_TABLE WHERE FORM_NAME = "
                    "'EmployeeForm'"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_EMPLOYEE_DBGRID_TABLE"), 1);
    EXPECT_EQ(listed(*form), QStringList{"00001"});
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('|').toStdString();
    IsAdministrator = false;
    form->close();
}

TEST_F(EmployeeFormTest, MoveSetsTheChosenDepartmentAndTheSameOneChangesNothing)
{
    departments();
    employee("R1", "00001", "李四", "001");
    auto form = open();
    ASSERT_EQ(listed(*form), QStringList{"00001"});
    // listed() has run to the end of the query, so the employee to be moved is made current again.
    form->Query->First();
    auto pick = [&](const char *code) {
        testhelpers::whenModalShown([code](QDialog *d) {
            auto *picker = qobject_cast<TSelectDeptForm *>(d);
            ASSERT_NE(picker, nullptr);
            // The same walk as in the register's tree; an unknown code gives nullptr and fails
            // here instead of confirming some other node.
            TTreeNode *node = select(picker->QXTreeView, code);
            ASSERT_NE(node, nullptr);
            picker->Button_ok->click();
        });
        form->button_check->click();
    };
    // The unchanged department comes first, while EDIT_NAME is still empty as inserted, so that
    // any write would be visible. QString() compares equal to an empty text as well as to a null
    // one.
    pick("001");
    EXPECT_EQ(stored("R1", "EDIT_NAME"), QString()); // nothing written
    pick("002");
    EXPECT_EQ(stored("R1", "COMPANY_ID"), "002");
    EXPECT_EQ(stored("R1", "EDIT_NAME"), u8s("张三"));
    // Back in browse state, the move has been posted and is not left pending in the query.
    EXPECT_EQ(form->Query->State(), dsBrowse);
    EXPECT_EQ(boxes.count(), 0);
    form->close();
}

// 移动 is the data source's new button and its check button: it needs both the add and the
// verify right.
TEST_F(EmployeeFormTest, MoveNeedsTheAddAndTheVerifyRight)
{
    departments();
    employee("R1", "00001", "李四", "001");
    const QString no = u8s("否");
    const struct
    {
        bool add, verify, enabled;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "add " << c.add << ", verify " << c.verify);
        // The first three rights follow `add` and the sixth follows `verify`; the rest stay
        // granted, so a disabled button can only come from the right under test. The rights are
        // set before open() because each round checks a new window.
        grant(5, 10, {c.add ? kYes : no, c.add ? kYes : no, c.add ? kYes : no, kYes, kYes,
                      c.verify ? kYes : no, kYes});
        auto form = open();
        ASSERT_EQ(listed(*form), QStringList{"00001"});
        EXPECT_EQ(form->button_check->isEnabled(), c.enabled);
        EXPECT_EQ(form->button_add->isEnabled(), c.add);
        form->close();
    }
}

TEST_F(EmployeeFormTest, DeleteTakesTheEmployeeWithItsAttachmentsOrLeavesEverything)
{
    employee("R1", "00001", "李四", "G001");
    employee("R2", "00002", "王五", "G001");
    const QString copy = attachments::StoredCopyPath("F260101000001");
    // One document row and one picture row hang on R1, in two tables, so the delete has to clear
    // both along with the employee.
    db.exec("INSERT INTO QX_EMPLOYEE_MASTER_FILE_TABLE (EMPLOYEE_RECORD_ID, FILE_RECORD_ID, "
            "FILE_TITLE_NAME) VALUES ('R1', 'F260101000001', 'a.doc')");
    db.exec("INSERT INTO QX_EMPLOYEE_MASTER_PICTURE_TABLE (EMPLOYEE_RECORD_ID, PICTURE_RECORD_ID, "
            "PICTURE_TITLE_NAME) VALUES ('R1', 'G260101000001', '')");
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("doc");
    }
    auto form = open();
    ASSERT_TRUE(form->Query->Locate("EMPLOYEE_RECORD_ID", "R1"));

    // The employee's own delete fails: the engine's error, rows and copy stay.
    db.exec("CREATE TRIGGER keep BEFORE DELETE ON QX_EMPLOYEE_TABLE BEGIN "
            "SELECT RAISE(ABORT, 'kept'); END");
    // The answer is set before the click, since the question is asked and answered within it.
    boxes.answer(ui::MessageAnswer::Yes);
    form->button_delete->click();
    // Gives a message delivered through the event loop the chance to arrive before the texts are
    // counted.
    testhelpers::processEvents();
    // Two texts are expected: the question first, then the error with the trigger's own wording.
    ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join('|').toStdString();
    EXPECT_TRUE(boxes.texts().value(1).contains("kept")) << boxes.texts().value(1).toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_EMPLOYEE_TABLE"), 2);
    // The attachment rows are still there because the failed delete undoes the whole transaction.
    // A file cannot be rolled back, so the copy on disk must not be removed until the rows are
    // gone for good.
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_EMPLOYEE_MASTER_FILE_TABLE"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_EMPLOYEE_MASTER_PICTURE_TABLE"), 1);
    EXPECT_TRUE(QFile::exists(copy));

    db.exec("DROP TRIGGER keep");
    boxes.clear();
    boxes.answer(ui::MessageAnswer::Yes);
    // The position is set again, as the failed attempt may have moved the query, and the wrong
    // employee would be deleted.
    ASSERT_TRUE(form->Query->Locate("EMPLOYEE_RECORD_ID", "R1"));
    form->button_delete->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("请确认是否删除 ?")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_EMPLOYEE_TABLE"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_EMPLOYEE_MASTER_FILE_TABLE"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_EMPLOYEE_MASTER_PICTURE_TABLE"), 0);
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_EQ(listed(*form), QStringList{"00002"});

    // Answered No, nothing goes.
    boxes.clear();
    boxes.answer(ui::MessageAnswer::No);
    form->button_delete->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_EMPLOYEE_TABLE"), 1);
    form->close();
}

TEST_F(EmployeeFormTest, TheDocumentAndPictureButtonsOpenTheEmployeesListsOrRefuseAnEmptyList)
{
    departments();
    auto form = open();
    // Each button has its own refusal, and neither may open a list without an employee to own it.
    form->SpeedButton2->click();
    form->SpeedButton3->click();
    EXPECT_EQ(boxes.texts(), (QStringList{u8s("没有员工记录，不能有员工电子文档"),
                                          u8s("没有员工记录,不能有员工图片资料")}));
    // The row is inserted behind the open window, which learns of it only when the node is
    // selected and the list read again.
    employee("R1", "00001", "李四", "001");
    select(form->QXTreeView, "001");
    ASSERT_EQ(listed(*form), QStringList{"00001"});
    for (QPushButton *button : {form->SpeedButton2, form->SpeedButton3}) {
        QString heading, key;
        bool held = false;
        testhelpers::whenModalShown([&](QDialog *d) {
            auto *list = qobject_cast<TAttachmentListForm *>(d);
            ASSERT_NE(list, nullptr);
            heading = list->Label24->Caption();
            key = list->OwnerKey;
            // Read while the list is open: the button is disabled for that time and has to be
            // enabled again after the list closes.
            held = !button->isEnabled();
            d->reject();
        });
        button->click();
        EXPECT_EQ(key, "R1");
        EXPECT_TRUE(heading.contains(u8s("销售部"))) << heading.toStdString();
        EXPECT_TRUE(heading.contains(u8s("李四"))) << heading.toStdString();
        EXPECT_TRUE(held);
        EXPECT_TRUE(button->isEnabled());
    }
    // The two refusals from the start are still the only messages, so opening the lists raised
    // none.
    EXPECT_EQ(boxes.count(), 2);
    form->close();
}

TEST_F(EmployeeFormTest, PrintHandsTheChooserTheKeyFieldsAndListAndSettingsAreForAdministrators)
{
    employee("R1", "00001", "李四", "G001");
    auto form = open();
    bool ran = false;
    // The hook takes the place of showing the chooser, so the prepared chooser can be inspected
    // without a dialog to close.
    form->RunPrintChooser = [&](TSelectPrintTableForm &chooser) {
        ran = true;
        EXPECT_EQ(chooser.ReportKey, "EmployeeFormMaster");
        EXPECT_EQ(chooser.FirstBinding, "M,EmployeeForm.Query");
        EXPECT_EQ(chooser.ListDataSet, form->Query);
        // ASSERT and not EXPECT, because first() on an empty list is undefined.
        ASSERT_FALSE(chooser.SingleFields.isEmpty());
        EXPECT_EQ(chooser.SingleFields.first().FieldName, "EMPLOYEE_ID");
        // Each printable field has its matching Excel column.
        EXPECT_EQ(chooser.ExcelColumns.size(), size_t(chooser.SingleFields.size()));
        EXPECT_EQ(chooser.QXExcel->ReportName, u8s("员工资料"));
    };
    form->button_print->click();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(form->Button_Other->isVisible());
    // The handler is called directly and refuses by itself, so hiding the button is not the only
    // barrier for users who are not administrators.
    form->Button_OtherClick(form.get());
    EXPECT_EQ(boxes.texts(), QStringList{u8s("只有系统管理员才能设置")});
    form->close();
}

TEST_F(EmployeeFormTest, TheMenuItemOpensTheWindow)
{
    // Registration comes first, because both lookups below draw on it: the menu text leads to the
    // window's entry, and its FormKey to the factory.
    InstallProgramWindows();
    const TProgramWindowInfo *info = FindProgramWindow(u8s("公司员工资料录入编辑"));
    ASSERT_NE(info, nullptr);
    const TProgramWindowFactory factory = ProgramWindowFactory(info->FormKey);
    ASSERT_TRUE(factory);
    // The caller owns the window the factory returns. It is never shown here, so no sort question
    // has to be answered.
    std::unique_ptr<QWidget> window(factory(TProgramWindowContext{}));
    ASSERT_NE(qobject_cast<TEmployeeForm *>(window.get()), nullptr);
    EXPECT_EQ(window->windowTitle(), u8s("员工资料录入编辑窗口"));
}

} // namespace
