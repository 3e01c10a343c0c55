// The employee edit window opened directly over an employee query, as the register opens it:
// placement from three configurations, the save checks, adding under a department, the
// pickers, and the check control it hands to the register's checks.
#include "EmployeeTestSupport.h"

#include "Fun/SelectDateUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXPanelUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "registers/employees/EditEmployeeFormUnit.h"
#include "shell/codetables/SelectEditFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>

namespace {

using K = TFieldControlKind;

const TRightData kAllRights{true, true, true, true, true, true, true, true};

// The register's query over QX_EMPLOYEE_TABLE with its record id and code check.
struct EmployeeQuery
{
    EmployeeQuery()
    {
        const char *columns = "COMPANY_ID, EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, "
                              "EMPLOYEE_DATE_FIELD1, EMPLOYEE_TEXT_FIELD1, EMPLOYEE_TEXT_FIELD2";
        query->SetTableName("QX_EMPLOYEE_TABLE");
        query->SQL().SetText("SELECT * FROM QX_EMPLOYEE_TABLE ORDER BY EMPLOYEE_ID");
        // The row is found by its old record id, and the id itself is not written. Only the
        // columns named here reach the table on an edit.
        update.ModifySQL().SetLines(
            {"UPDATE QX_EMPLOYEE_TABLE SET COMPANY_ID = :COMPANY_ID, EMPLOYEE_ID = :EMPLOYEE_ID, "
             "EMPLOYEE_NAME = :EMPLOYEE_NAME, EMPLOYEE_DATE_FIELD1 = :EMPLOYEE_DATE_FIELD1, "
             "EMPLOYEE_TEXT_FIELD1 = :EMPLOYEE_TEXT_FIELD1, EMPLOYEE_TEXT_FIELD2 = "
             ":EMPLOYEE_TEXT_FIELD2 WHERE EMPLOYEE_RECORD_ID = :OLD_EMPLOYEE_RECORD_ID"});
        // One list serves twice. Replacing each ", " by ", :" turns COMPANY_ID, EMPLOYEE_RECORD_ID
        // into COMPANY_ID, :EMPLOYEE_RECORD_ID, and the colon before %2 supplies the first one, so
        // the list must keep exactly one blank after each comma.
        update.InsertSQL().SetLines({QString("INSERT INTO QX_EMPLOYEE_TABLE (%1) VALUES (:%2)")
                                         .arg(columns, QString(columns).replace(", ", ", :"))});
        update.DeleteSQL().SetLines(
            {"DELETE FROM QX_EMPLOYEE_TABLE WHERE EMPLOYEE_RECORD_ID = :OLD_EMPLOYEE_RECORD_ID"});
        // Cached edits reach the table through the three statements of `update`, so the two
        // settings belong together.
        query->SetCachedUpdates(true);
        query->SetUpdateObject(&update);
        inserts.push_back({"EMPLOYEE_RECORD_ID", u8s("纪录编号"), {}, 12, "", nullptr, "T", ""});
        query->SetInsertData(inserts);
        // SelectSql stops after WHERE and is completed by the condition on EMPLOYEE_ID. With
        // MustNotExist a row found is the failure: entering E01 while R1 has it brings up Message.
        checks.resize(1);
        checks[0].Conditions[0] = {"EMPLOYEE_ID", "EMPLOYEE_ID", "", "", "C"};
        checks[0].KeyField = "EMPLOYEE_ID";
        checks[0].SelectSql = "SELECT EMPLOYEE_ID FROM QX_EMPLOYEE_TABLE WHERE ";
        checks[0].Message = u8s("员工编号重复");
        checks[0].MustNotExist = true;
        query->SetCheckData(checks);
        query->OpenData();
    }
    std::unique_ptr<TQXQuery> query = std::make_unique<TQXQuery>();
    TUpdateSQL update;
    TInsertDataArray inserts;
    TCheckDataArray checks;
};

class EditEmployeeFormTest : public EmployeeFieldsTest
{
protected:
    EditEmployeeFormTest()
    {
        db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, COMPANY_NAME, PRIOR_ID) VALUES "
                "('G001', '晴川公司', 'G002'), ('001', '销售部', 'G001'), ('002', '仓库', 'G001')");
        // E01 comes first in code order and belongs to 002; E02 has no department. The banner
        // tests rest on both.
        db.exec("INSERT INTO QX_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, "
                "COMPANY_ID, EMPLOYEE_TEXT_FIELD1) VALUES ('R1', 'E01', '李四', '002', '男'), "
                "('R2', 'E02', '王五', '', '女')");
    }

    std::unique_ptr<TEditEmployeeForm> open(bool add = false, bool edit = false)
    {
        // Made once and kept, so a second window opens on the row where the query was left.
        if (!employees)
            employees = std::make_unique<EmployeeQuery>();
        auto form = std::make_unique<TEditEmployeeForm>();
        // The window borrows the query, the configuration rows and the checks; the fixture owns
        // them and outlives the returned form.
        form->EditDataSet = employees->query.get();
        form->Rights = kAllRights;
        form->FieldDataSet = configRows();
        // Not the department of the first employee, which is 002, so the banner shows which of the
        // two it took.
        form->DeptId = "001";
        form->DeptName = u8s("销售部");
        form->CheckData = &employees->checks;
        // Both flags take effect when the window is shown, so they are set before showActive().
        form->AddOnShow = add;
        form->EditOnShow = edit;
        showActive(form.get());
        return form;
    }
    TQXQuery &query() { return *employees->query; }
    // The window active again after a modal dialog, with `w` focused.
    void refocus(QWidget *window, QWidget *w)
    {
        // Without an active window setFocus() gives no keyboard focus, and the events have to run
        // before a test presses a key.
        QApplication::setActiveWindow(window);
        w->setFocus();
        testhelpers::processEvents();
    }
    QString banner(TEditEmployeeForm &form) { return form.Label24->Caption(); }

    std::unique_ptr<EmployeeQuery> employees;
};

// One control's place in the field area, and the slot labels hidden.
struct Spot
{
    const char *objectName;
    // Slot n stands in column (n - 1) % 4 and row (n - 1) / 4. Columns start at 63 and are 201
    // apart, rows start at 10 and are 20 apart: slot 6 is column 1, row 1, at 264, 30. The height
    // is 20 throughout. The note follows a rule of its own.
    int left, top, width;
};

struct PlacementCase
{
    const char *name;
    bool defaults; // the seeded rows; else `rows`
    std::vector<std::tuple<const char *, const char *, const char *, int>> rows;
    std::vector<Spot> spots;
    // Numbers from 3 to 21; the labels of slots 1 and 2 are not covered. A configured slot can be
    // listed too: in the last case slot 13 gives a text field the mode D, which places nothing, so
    // its label is hidden and its row counts as free.
    std::vector<int> hiddenLabels;
    // The note's label stands 4 pixels below the top of its control: 74 for a control at 70.
    int noteLabelTop;
};

class EditEmployeePlacement : public EditEmployeeFormTest,
                              public ::testing::WithParamInterface<PlacementCase>
{
};

TEST_P(EditEmployeePlacement, ControlsAndLabelsStandWhereTheConfigurationPutsThem)
{
    const PlacementCase &c = GetParam();
    if (!c.defaults) {
        // configure() takes an initializer_list and cannot be given the case's vector, so the rows
        // are written here, before open() reads them.
        db.exec("DELETE FROM SYS_EMPLOYEE_FIELD_TABLE");
        for (const auto &[field, caption, mode, slot] : c.rows)
            db.execValues("INSERT INTO SYS_EMPLOYEE_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, "
                          "FIELD_FIND_TYPE, FIELD_ORDER) VALUES (?, ?, ?, ?)",
                          {QString::fromLatin1(field), u8s(caption), QString::fromLatin1(mode), slot});
    }
    auto form = open();
    for (const Spot &s : c.spots) {
        // A field can have a plain edit and a combo edit, both found under Panel1, so the object
        // name also checks which of them the mode chose.
        auto *w = form->Panel1->findChild<QWidget *>(QString::fromLatin1(s.objectName));
        ASSERT_NE(w, nullptr) << s.objectName;
        EXPECT_TRUE(w->isVisible()) << s.objectName;
        EXPECT_EQ(w->geometry(), QRect(s.left, s.top, s.width, 20)) << s.objectName;
    }
    for (int slot = 3; slot <= 21; ++slot) {
        const bool hidden = std::find(c.hiddenLabels.begin(), c.hiddenLabels.end(), slot) !=
                            c.hiddenLabels.end();
        EXPECT_EQ(form->SlotLabel(slot)->isVisible(), !hidden) << slot;
    }
    // Slot label 21 is the note's even where the configuration gives the note 22, as the last case
    // does.
    QLabel *note = form->SlotLabel(21);
    EXPECT_EQ(note->y(), c.noteLabelTop);
    // Every visible label ends 2 pixels left of its control.
    QLabel *first = form->SlotLabel(1);
    // QRect::right() is left + width - 1, so the label ends at 61 and the control starts at 63.
    EXPECT_EQ(first->geometry().right() + 1, 61);
    EXPECT_EQ(first->y(), 14);
}

std::vector<int> slotRange(int from, int to)
{
    std::vector<int> out;
    for (int i = from; i <= to; ++i)
        out.push_back(i);
    return out;
}

// A text control grows over the free slots to its right: in the last case slot 6 takes slot 7, 135
// + 201 = 336, and slot 17 takes three, 135 + 3 * 201 = 738. The date in slot 9 and the name in
// slot 2 keep 135 beside free slots. The note takes the first free row: 30 when only the top row
// is used, and 70 in the last case although slot 17 stands below it at 90.
INSTANTIATE_TEST_SUITE_P(
    Configurations, EditEmployeePlacement,
    ::testing::Values(
        PlacementCase{"Default",
                      true,
                      {},
                      {{"QXDBEdit41", 63, 10, 135},
                       {"QXDBEdit5", 264, 10, 135},
                       {"QXDBComboEdit_EMPLOYEE_TEXT_FIELD1", 465, 10, 135},
                       {"QXDBComboEdit_EMPLOYEE_DATE_FIELD1", 666, 10, 135},
                       {"QXDBEdit_EMPLOYEE_TEXT_FIELD2", 63, 30, 135},
                       {"QXDBComboEdit_EMPLOYEE_TEXT_FIELD3", 264, 30, 135},
                       {"QXDBComboEdit_EMPLOYEE_TEXT_FIELD4", 465, 30, 135},
                       {"QXDBComboEdit_EMPLOYEE_TEXT_FIELD5", 666, 30, 135},
                       {"QXDBComboEdit_EMPLOYEE_DATE_FIELD2", 63, 50, 135},
                       {"QXDBEdit_EMPLOYEE_TEXT_FIELD6", 264, 50, 135},
                       {"QXDBEdit_EMPLOYEE_NUMBER_FIELD1", 465, 50, 135},
                       {"QXDBEdit_EMPLOYEE_NUMBER_FIELD2", 666, 50, 135},
                       {"QXDBEdit_EMPLOYEE_TEXT_NOTE", 63, 70, 738}},
                      slotRange(13, 20),
                      74},
        PlacementCase{"CodeNameAndNoteOnly",
                      false,
                      {{"EMPLOYEE_ID", "工号", "T", 1},
                       {"EMPLOYEE_NAME", "姓名", "T", 2},
                       {"EMPLOYEE_TEXT_NOTE", "说明", "T", 21}},
                      {{"QXDBEdit41", 63, 10, 135},
                       {"QXDBEdit5", 264, 10, 135},
                       {"QXDBEdit_EMPLOYEE_TEXT_NOTE", 63, 30, 738}},
                      slotRange(3, 20),
                      34},
        PlacementCase{"WideningAndANoteBetweenUsedRows",
                      false,
                      {{"EMPLOYEE_ID", "员工编号", "T", 1},
                       {"EMPLOYEE_NAME", "员工姓名", "T", 2},
                       {"EMPLOYEE_TEXT_FIELD3", "文化水平", "DT", 6},
                       {"EMPLOYEE_NUMBER_FIELD1", "养老保险", "T", 8},
                       {"EMPLOYEE_DATE_FIELD1", "出生日期", "D", 9},
                       {"EMPLOYEE_TEXT_FIELD1", "性别", "D", 13},
                       {"EMPLOYEE_TEXT_FIELD9", "家庭住址", "T", 17},
                       {"EMPLOYEE_TEXT_NOTE", "备注", "T", 22}},
                      {{"QXDBComboEdit_EMPLOYEE_TEXT_FIELD3", 264, 30, 336},
                       {"QXDBEdit_EMPLOYEE_NUMBER_FIELD1", 666, 30, 135},
                       {"QXDBComboEdit_EMPLOYEE_DATE_FIELD1", 63, 50, 135},
                       {"QXDBEdit_EMPLOYEE_TEXT_FIELD9", 63, 90, 738},
                       {"QXDBEdit_EMPLOYEE_TEXT_NOTE", 63, 70, 738}},
                      {3, 4, 5, 7, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20},
                      74}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditEmployeeFormTest, UnplacedControlsStayOutOfViewAndOutOfTheTabOrder)
{
    auto form = open();
    // The first is the plain twin of a field the seeded rows show as a combo edit; the other two
    // fields have no slot.
    for (const char *name : {"QXDBEdit_EMPLOYEE_TEXT_FIELD1", "QXDBEdit_EMPLOYEE_TEXT_FIELD7",
                             "QXDBComboEdit_EMPLOYEE_DATE_FIELD3"}) {
        auto *w = form->Panel1->findChild<QWidget *>(name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_FALSE(w->isVisible()) << name;
        EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << name;
    }
    // The tab sequence: code, name, the used slots in slot order, the note.
    QStringList order;
    QWidget *w = form->CodeEdit();
    // 13 is the code, the name, the ten used slots and the note. Each step moves on one widget
    // first, or the same control would be taken again.
    for (int i = 0; i < 13; ++i, w = w->nextInFocusChain()) {
        // Skips unplaced controls and widgets outside the panel. The focus chain is a ring, so the
        // search ends at the latest back at the code edit.
        while (w->focusPolicy() == Qt::NoFocus || !w->isVisible() || w->parentWidget() != form->Panel1)
            w = w->nextInFocusChain();
        order << w->objectName();
    }
    EXPECT_EQ(order.first(), "QXDBEdit41");
    EXPECT_EQ(order[2], "QXDBComboEdit_EMPLOYEE_TEXT_FIELD1");
    EXPECT_EQ(order[3], "QXDBComboEdit_EMPLOYEE_DATE_FIELD1");
    EXPECT_EQ(order.last(), "QXDBEdit_EMPLOYEE_TEXT_NOTE");
}

TEST_F(EditEmployeeFormTest, SavingChecksTheTypedCodeAndNameFirst)
{
    struct Case { const char *idCaption; const char *code; const char *name; const char *message; bool codeFocused; };
    // Blanks alone count as no code. With code and name both missing the code is reported, under
    // the caption the register published.
    for (const Case &c : std::initializer_list<Case>{
             {"", "   ", "赵六", "必须输入员工编号", true},
             {"", "E09", "", "必须输入员工姓名", false},
             {"工号", "", "", "必须输入工号", true}}) {
        EmployeeIdCaption = u8s(c.idCaption);
        auto form = open(true);
        ASSERT_EQ(query().State(), dsInsert);
        // setText() emits no textEdited(), so the text sits in the edits without the commit that
        // commitText() does elsewhere; the save has to read the edits.
        static_cast<QLineEdit *>(form->CodeEdit())->setText(u8s(c.code));
        static_cast<QLineEdit *>(form->NameEdit())->setText(u8s(c.name));
        boxes.clear();
        form->button_save->click();
        EXPECT_EQ(boxes.texts(), QStringList{u8s(c.message)}) << c.message;
        EXPECT_TRUE(testhelpers::holdsFocus(c.codeFocused ? form->CodeEdit() : form->NameEdit()));
        EXPECT_EQ(query().State(), dsInsert);
        // The next pass opens its window on the same query, which must not still be inserting.
        form->button_cancel->click();
    }
}

TEST_F(EditEmployeeFormTest, AddedRecordsGoUnderTheDepartmentAndTheBannerFollowsTheRows)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), u8s("员工资料录入编辑窗口"));
    EXPECT_EQ(banner(*form), u8s("仓库")); // the first row's department
    // The banner is drawn on the painted band.
    auto *band = qobject_cast<TQXPanel *>(form->Label24->parentWidget());
    ASSERT_TRUE(band);
    EXPECT_EQ(band->objectName(), "QXPanel1");
    EXPECT_EQ(band->parentWidget(), form->Panel4);
    form->button1_next->click();           // a row without a department
    EXPECT_EQ(banner(*form), QString());

    form->Button_add->click();
    ASSERT_EQ(query().State(), dsInsert);
    EXPECT_EQ(banner(*form), u8s("销售部"));
    EXPECT_TRUE(testhelpers::holdsFocus(form->CodeEdit()));
    testhelpers::commitText(form->CodeEdit(), "E03");
    testhelpers::commitText(form->NameEdit(), u8s("孙七"));
    form->button_save->click();
    EXPECT_EQ(query().State(), dsBrowse);
    // The test never entered a department; 001 came from DeptId.
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi",
                          "SELECT COMPANY_ID FROM QX_EMPLOYEE_TABLE WHERE EMPLOYEE_ID = 'E03'"),
              "001");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('/').toStdString();

    // A delete leaves the banner on the deleted record's department until the next move.
    boxes.answer(ui::MessageAnswer::Yes);
    // The saved E03 is still the current row, so this deletes it and two of three remain.
    form->button_delete->click();
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT COUNT(*) FROM QX_EMPLOYEE_TABLE"), "2");
    EXPECT_EQ(banner(*form), u8s("销售部"));
    form->button1_first->click();
    EXPECT_EQ(banner(*form), u8s("仓库"));

    // Shown on a row without a department, the window names the register's department.
    ASSERT_TRUE(query().Locate("EMPLOYEE_ID", "E02"));
    // Starts on the row just located, since the query is shared. Moving to this same row earlier
    // blanked the banner; opening on it falls back to DeptName.
    auto second = open();
    EXPECT_EQ(banner(*second), u8s("销售部"));
}

TEST_F(EditEmployeeFormTest, TheValueListOpensOnEnterWhileEditingAndItsPickMovesOn)
{
    db.exec("INSERT INTO QX_EMPLOYEE_TEXT_FIELD1_TABLE (EMPLOYEE_TEXT_FIELD1) VALUES ('女'), ('男')");
    auto form = open(false, true);
    ASSERT_EQ(query().State(), dsEdit);
    QWidget *list = form->FieldControl("EMPLOYEE_TEXT_FIELD1", K::ValueList);
    list->setFocus();
    testhelpers::processEvents();

    bool shown = false;
    testhelpers::whenModalShown([&](QDialog *d) {
        shown = qobject_cast<TSelectEditForm *>(d) != nullptr;
        // No caption published by the register yet: the editor names the row's own.
        auto *editor = static_cast<TSelectEditForm *>(d);
        // 男 is already in the table, so the save is refused, and the editor's own insert is
        // cancelled before the dialog is left.
        editor->button_add->click();
        testhelpers::commitText(editor->QXDBEdit1, u8s("男"));
        editor->button_save->click();
        EXPECT_EQ(boxes.texts().value(0), u8s("性别重复"));
        editor->button_cancel->click();
        d->reject();
    });
    pressKey(form.get(), Qt::Key_Return);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(testhelpers::holdsFocus(list)); // cancelled: the focus stays
    EXPECT_EQ(query().FieldByName("EMPLOYEE_TEXT_FIELD1")->AsString(), u8s("男"));

    // The dialog took the activation; without this the second Return might not reach the list.
    refocus(form.get(), list);
    testhelpers::whenModalShown([&](QDialog *d) {
        auto *editor = static_cast<TSelectEditForm *>(d);
        ASSERT_TRUE(editor->Query->Locate("EMPLOYEE_TEXT_FIELD1", u8s("女")));
        editor->button_Ok->click();
    });
    pressKey(form.get(), Qt::Key_Return);
    EXPECT_EQ(query().FieldByName("EMPLOYEE_TEXT_FIELD1")->AsString(), u8s("女"));
    EXPECT_FALSE(testhelpers::holdsFocus(list));
    form->button_cancel->click();
}

TEST_F(EditEmployeeFormTest, TheDatePickerOpensOnlyWhileEditingAndEnterOnlyOnAnEmptyDate)
{
    auto form = open();
    auto *date = static_cast<TQXDBComboEdit *>(form->FieldControl("EMPLOYEE_DATE_FIELD1", K::Date));
    bool opened = false;
    // Watches for a dialog that must not come. The wait of 350 below outlasts the 300 given here,
    // so a late one would still be seen.
    testhelpers::whenModalShown([&](QDialog *d) { opened = true; d->reject(); }, 300);
    date->DoButtonClick(); // browsing: nothing, nor from the value-list button
    static_cast<TQXDBComboEdit *>(form->FieldControl("EMPLOYEE_TEXT_FIELD1", K::ValueList))
        ->DoButtonClick();
    QTest::qWait(350);
    EXPECT_FALSE(opened);

    // The same control now opens the picker, because the query is in dsEdit and the record has no
    // date yet.
    form->button_edit->click();
    ASSERT_EQ(query().State(), dsEdit);
    date->setFocus();
    testhelpers::processEvents();
    testhelpers::whenModalShown([&](QDialog *d) { opened = true; d->reject(); });
    pressKey(form.get(), Qt::Key_Return);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(testhelpers::holdsFocus(date));

    refocus(form.get(), date);
    testhelpers::whenModalShown([&](QDialog *d) { d->accept(); }); // the default date
    pressKey(form.get(), Qt::Key_Return);
    EXPECT_EQ(query().FieldByName("EMPLOYEE_DATE_FIELD1")->AsString(), CurrentWorkingDate);
    EXPECT_FALSE(testhelpers::holdsFocus(date));

    // A date already there: Enter moves on without the picker.
    refocus(form.get(), date);
    opened = false;
    testhelpers::whenModalShown([&](QDialog *d) { opened = true; d->reject(); }, 300);
    pressKey(form.get(), Qt::Key_Return);
    QTest::qWait(350);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(testhelpers::holdsFocus(date));
    form->button_cancel->click();
}

TEST_F(EditEmployeeFormTest, AClosedWindowTakesItsCodeEditBackFromTheRegistersChecks)
{
    {
        auto form = open(true);
        // The window enters its code edit in the register's own array, through the pointer open()
        // passed.
        EXPECT_EQ(employees->checks[0].Control, form->CodeEdit());
        // While the window is open a failed code check puts the cursor into its code edit.
        testhelpers::commitText(form->CodeEdit(), "E01");
        testhelpers::commitText(form->NameEdit(), u8s("重名"));
        // Put on the name first, so that focus on the code edit afterwards can come only from the
        // failed check.
        form->NameEdit()->setFocus();
        form->button_save->click();
        EXPECT_EQ(boxes.texts().value(0), u8s("员工编号重复"));
        EXPECT_TRUE(testhelpers::holdsFocus(form->CodeEdit()));
        form->button_cancel->click();
        form->button_close->click();
        EXPECT_EQ(employees->checks[0].Control, nullptr);
    }
    // A later post of the register's query fails its check without a freed control.
    boxes.clear();
    // E02 is taken by R2, so the check fails; PostData() reports that by throwing as well as by
    // the message.
    query().AppendData();
    query().FieldByName("EMPLOYEE_ID")->SetAsString("E02");
    query().FieldByName("EMPLOYEE_NAME")->SetAsString(u8s("又一个"));
    EXPECT_ANY_THROW(query().PostData());
    EXPECT_EQ(boxes.texts().value(0), u8s("员工编号重复"));
    query().CancelData();
}

TEST_F(EditEmployeeFormTest, TheWindowIsLaidOutAsDesigned)
{
    QMainWindow main;
    main.setGeometry(100, 60, 1000, 700);
    main.show();
    testhelpers::processEvents();
    auto form = open();
    // Centred on the main window where the screen allows; moved inside it otherwise.
    const QRect screen = form->screen()->availableGeometry();
    // Two pixels allow for rounding of the centres. Just the vertical centres are compared,
    // because the window may be shifted sideways to stay on the screen.
    EXPECT_LE(std::abs(form->frameGeometry().center().y() - main.frameGeometry().center().y()), 2);
    EXPECT_TRUE(screen.contains(form->frameGeometry()) ||
                (form->frameGeometry().width() > screen.width() && form->frameGeometry().left() == screen.left()));
    EXPECT_EQ(form->size(), QSize(807, 250));
    EXPECT_EQ(form->Panel1->height(), 146);
    EXPECT_EQ(form->Panel1->y(), 32);
    // The two rows of buttons touch: 9 + 27 is the 36 of the second.
    EXPECT_EQ(form->Button_add->geometry(), QRect(216, 9, 75, 27));
    EXPECT_EQ(form->button_close->geometry(), QRect(516, 36, 75, 27));
    EXPECT_FALSE(form->Button_Print->isVisible());
    EXPECT_FALSE(form->button_Ok->isVisible());
    const QString png = testhelpers::grabToPng(form.get(), "edit_employee_form");
    // A picture that was not written or cannot be read loads as null; its content is not compared.
    EXPECT_FALSE(QImage(png).isNull());
    form->button_edit->click();
    const QString editing = testhelpers::grabToPng(form.get(), "edit_employee_form_editing");
    EXPECT_FALSE(QImage(editing).isNull());
    form->button_cancel->click();
}

} // namespace
