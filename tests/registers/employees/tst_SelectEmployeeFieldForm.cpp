// The one-field dialog, opened from the settings window's slot buttons as the administrator
// does: each check's message, what each accepted dialog writes, and the failed write.
#include "EmployeeTestSupport.h"

#include "component/controls/QXEditUnit.h"
#include "Fun/QXExceptionUnit.h"
#include "platform/ui/Application.h"
#include "registers/employees/SelectEmployeeFieldFormUnit.h"
#include "registers/employees/SetEmployeeFieldFormUnit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

namespace {

// Clicks a slot button of the settings window, fills in the dialog that opens and compares
// messages, focus and configuration rows afterwards; only the last test shows the dialog alone.
// SlotDialogTest::run does this for one slot, and two parameterised suites feed it their tables:
// refusals, where all rows must stay the same, and writes, where a row is compared as joined text.
// A slot's number is its index in SpeedButtons and also the fourth part of that text. Anywhere
// stands both for no box having the focus and for a refusal whose focus is not checked.
enum Focus { OnCaption, OnKind, OnMode, Anywhere };

// What the administrator changes in the dialog; nullptr keeps what the slot showed.
struct Input
{
    // An empty text is not the same as nullptr: it clears the caption, which is an input of its
    // own.
    const char *caption = nullptr;
    const char *kind = nullptr; // typed into the kind box
    const char *mode = nullptr; // "" chooses nothing
    // Can only tick the box; false leaves it as the slot showed it.
    bool sort = false;
};

class SlotDialogTest : public EmployeeFieldsTest
{
protected:
    // Opens slot `slot`'s dialog from the settings window, enters `input`, presses OK (or Esc)
    // and reports: the dialog still open, the widget with the focus (by Focus), and closes it
    // with 关闭 when it stayed open.
    struct Result
    {
        bool stayedOpen = false;
        Focus focus = Anywhere;
        QString buttonCaption;
        bool changed = false;
    };
    // Shows a new settings window for each call, so `changed` and the button's caption tell about
    // this one visit alone.
    Result run(int slot, const Input &input, bool byEsc = false)
    {
        TSetEmployeeFieldForm form;
        form.FieldData = configRows();
        showActive(&form);
        Result result;
        testhelpers::whenModalShown([&](QDialog *d) {
            auto *dialog = qobject_cast<TSelectEmployeeFieldForm *>(d);
            ASSERT_NE(dialog, nullptr);
            if (input.caption)
                dialog->QXEdit1->setText(u8s(input.caption));
            // Typed as free text, so that kinds missing from the list, such as 13字符字段, reach the
            // checks of OK.
            if (input.kind)
                dialog->QXComboBox1->setEditText(u8s(input.kind));
            // There are three cases: nullptr keeps the mode, a text chooses it, and "" removes the
            // choice through index -1.
            if (input.mode) {
                if (*input.mode)
                    dialog->QXComboBox2->setCurrentText(u8s(input.mode));
                else
                    dialog->QXComboBox2->setCurrentIndex(-1);
            }
            if (input.sort)
                dialog->CheckBox1->setChecked(true);
            if (byEsc)
                pressKey(dialog, Qt::Key_Escape);
            else
                dialog->Button_ok->click();
            // Read inside the handler, while the dialog still exists. A visible dialog means that
            // OK or Esc was refused.
            result.stayedOpen = dialog->isVisible();
            if (testhelpers::holdsFocus(dialog->QXEdit1))
                result.focus = OnCaption;
            else if (testhelpers::holdsFocus(dialog->QXComboBox1))
                result.focus = OnKind;
            else if (testhelpers::holdsFocus(dialog->QXComboBox2))
                result.focus = OnMode;
            // A refused dialog has to be closed here, otherwise the click on the slot button below
            // would never return.
            if (result.stayedOpen)
                dialog->Button_Close->click();
        });
        form.SpeedButtons[std::size_t(slot)]->click();
        // Read after the dialog is gone, because the settings window updates its button when the
        // click returns.
        result.buttonCaption = form.SpeedButtons[std::size_t(slot)]->text();
        result.changed = form.Changed;
        return result;
    }
};

struct RefusalCase
{
    const char *name;
    int slot;
    Input input;
    const char *message;
    Focus focus;
};

class SlotDialogRefusals : public SlotDialogTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(SlotDialogRefusals, EachCheckGivesItsMessageAndWritesNothing)
{
    const RefusalCase &c = GetParam();
    // The snapshot covers the whole table, so a write to another slot's row would show up as well.
    const QStringList before = allRows();
    const Result result = run(c.slot, c.input);
    EXPECT_EQ(boxes.texts(), QStringList{u8s(c.message)});
    EXPECT_TRUE(result.stayedOpen);
    if (c.focus != Anywhere) {
        EXPECT_EQ(result.focus, c.focus);
    }
    EXPECT_EQ(allRows(), before);
    EXPECT_TRUE(result.changed); // a visited slot counts, whatever the dialog's result
}

// Slot 13 is free, so its cases meet no former field. Blanks alone count as an empty caption, as
// slot 1 with two spaces shows. UnknownKindWithTakenCaption breaks two rules and gets the
// caption's message, which fixes the order: the caption is compared before the kind is looked up.
// In FieldInAnotherSlot the kind 1字符字段 already belongs to slot 3, whose caption the message names.
INSTANTIATE_TEST_SUITE_P(
    Checks, SlotDialogRefusals,
    ::testing::Values(
        RefusalCase{"KeyFieldCleared", 1, {"  "}, "该字段是关键字段,必须输入字段名称", OnCaption},
        RefusalCase{"NoteCleared", 21, {""}, "该字段是关键字段,必须输入字段名称", OnCaption},
        RefusalCase{"NoKind", 13, {"新字段", ""}, "必须选择一个字段", OnKind},
        RefusalCase{"NoMode", 13, {"新字段", "7字符字段", ""}, "必须选择输入方式", OnMode},
        RefusalCase{"CodeKindOutsideSlot1", 13, {"新字段", "编号字段"},
                    "第一个字段才能是\"编号字段\"", OnKind},
        RefusalCase{"NameKindOutsideSlot2", 13, {"新字段", "名称字段"},
                    "第二个字段才能是\"名称字段\"", OnKind},
        RefusalCase{"NoteKindOutsideSlot21", 13, {"新字段", "备注字段"},
                    "最后一个字段才能是\"备注字段\"", OnKind},
        RefusalCase{"CaptionOfAnotherRow", 5, {"性别"}, "字段名称重复", OnCaption},
        RefusalCase{"UnknownKindWithTakenCaption", 13, {"性别", "13字符字段"}, "字段名称重复",
                    OnCaption},
        RefusalCase{"UnknownKind", 13, {"新字段", "13字符字段"}, "字段类别错误", Anywhere},
        RefusalCase{"FieldInAnotherSlot", 13, {"新字段", "1字符字段"},
                    "该字段已被定义为：性别\r\n不能重复定义", Anywhere}),
    [](const auto &info) { return std::string(info.param.name); });

// `rows` can name several fields, since reassigning a slot removes one row and writes another.
struct WriteCase
{
    const char *name;
    int slot;
    Input input;
    const char *button;                       // the slot button's caption afterwards
    std::vector<std::pair<const char *, const char *>> rows; // field -> stored(), "" for gone
};

class SlotDialogWrites : public SlotDialogTest, public ::testing::WithParamInterface<WriteCase>
{
};

TEST_P(SlotDialogWrites, AnAcceptedDialogWritesTheSlotsRow)
{
    const WriteCase &c = GetParam();
    const Result result = run(c.slot, c.input);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('/').toStdString();
    EXPECT_FALSE(result.stayedOpen);
    EXPECT_EQ(result.buttonCaption, u8s(c.button));
    // An expected "" means the field has no row any more.
    for (const auto &[field, expected] : c.rows)
        EXPECT_EQ(stored(field), u8s(expected)) << field;
}

// In AnotherFieldUnderTheSameCaption slot 5 moves from FIELD2 to FIELD7: the old row goes and the
// new one takes over caption and slot number. The third part of a row follows from kind and mode
// together: choice gives DT on a text field, but a number stays T even when choice was asked for,
// and a date is D. Blanks around a caption are cut off, and the last part turns to 是 when the sort
// box is ticked.
INSTANTIATE_TEST_SUITE_P(
    Writes, SlotDialogWrites,
    ::testing::Values(
        WriteCase{"ClearingAFreeSlot", 5, {"   "}, "未定义", {{"EMPLOYEE_TEXT_FIELD2", ""}}},
        WriteCase{"NoteOverItsSeededRow", 21, {"备注说明"}, "备注说明",
                  {{"EMPLOYEE_TEXT_NOTE", "EMPLOYEE_TEXT_NOTE|备注说明|T|21|160|80|否"}}},
        WriteCase{"AnotherFieldUnderTheSameCaption", 5, {nullptr, "7字符字段"}, "身份证号",
                  {{"EMPLOYEE_TEXT_FIELD2", ""},
                   {"EMPLOYEE_TEXT_FIELD7", "EMPLOYEE_TEXT_FIELD7|身份证号|T|5|50|20|否"}}},
        WriteCase{"ResavedUnchangedTakesTheKindsWidths", 3, {}, "性别",
                  {{"EMPLOYEE_TEXT_FIELD1", "EMPLOYEE_TEXT_FIELD1|性别|DT|3|50|20|否"}}},
        WriteCase{"ChoiceOnANumberIsTyped", 13, {"工龄", "3数据字段", "选择输入", true}, "工龄",
                  {{"EMPLOYEE_NUMBER_FIELD3", "EMPLOYEE_NUMBER_FIELD3|工龄|T|13|0|10|是"}}},
        WriteCase{"ADateIsAlwaysPicked", 14, {"离职日期", "3日期字段"}, "离职日期",
                  {{"EMPLOYEE_DATE_FIELD3", "EMPLOYEE_DATE_FIELD3|离职日期|D|14|0|10|否"}}},
        WriteCase{"ChoiceOnTextIsAValueList", 15, {" 籍贯 ", "8字符字段", "选择输入"}, "籍贯",
                  {{"EMPLOYEE_TEXT_FIELD8", "EMPLOYEE_TEXT_FIELD8|籍贯|DT|15|50|20|否"}}},
        WriteCase{"CodeSlotKeepsItsField", 1, {"工号"}, "工号",
                  {{"EMPLOYEE_ID", "EMPLOYEE_ID|工号|T|1|20|13|是"}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SlotDialogTest, EscRunsTheChecksOfOk)
{
    // Esc acts like OK and not like a cancel: a caption already taken is refused, and the valid
    // input below is written.
    run(13, {"性别", "7字符字段"}, true);
    EXPECT_EQ(boxes.texts(), QStringList{u8s("字段名称重复")});
    boxes.clear();
    const Result result = run(13, {"学历", "7字符字段"}, true);
    EXPECT_FALSE(result.stayedOpen);
    EXPECT_EQ(stored("EMPLOYEE_TEXT_FIELD7"), u8s("EMPLOYEE_TEXT_FIELD7|学历|T|13|50|20|否"));
}

TEST_F(SlotDialogTest, CloseWritesNothingButCountsAsAVisit)
{
    const QStringList before = allRows();
    // run() always ends with OK or Esc first, so the plain close is played through by hand here.
    TSetEmployeeFieldForm form;
    form.FieldData = configRows();
    showActive(&form);
    testhelpers::whenModalShown([](QDialog *d) {
        auto *dialog = static_cast<TSelectEmployeeFieldForm *>(d);
        dialog->QXEdit1->setText(u8s("改过"));
        dialog->Button_Close->click();
    });
    form.SpeedButtons[5]->click();
    // The flag is set by the visit itself, although the edited caption was thrown away and the
    // button still shows the old one.
    EXPECT_TRUE(form.Changed);
    EXPECT_EQ(form.SpeedButtons[5]->text(), u8s("身份证号"));
    EXPECT_EQ(allRows(), before);
}

// The refused row reaches the exception handler (not the delete's "设置保存错误"); the
// deleted former row comes back and the dialog stays open.
TEST_F(SlotDialogTest, ReassigningASlotWhoseWriteFailsLeavesTheSlotAsItWas)
{
    // With the handler installed, the error that leaves the dialog's code becomes a message in
    // `boxes`, which the test can read.
    InstallAppExceptionHandler();
    // The trigger refuses only the new field's row, so restoring the former row of slot 5 is not
    // blocked by it.
    db.exec("CREATE TRIGGER refuse BEFORE INSERT ON SYS_EMPLOYEE_FIELD_TABLE "
            "WHEN NEW.FIELD_NAME = 'EMPLOYEE_TEXT_FIELD7' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const QStringList before = allRows();
    const Result result = run(5, {nullptr, "7字符字段"});
    // The handler applies to the whole application. It is removed before the checks, because a
    // failed ASSERT would leave the test early and skip the removal.
    ui::Application::setExceptionHandler({});
    EXPECT_TRUE(result.stayedOpen);
    // front() needs at least one text, so an empty list has to end the test here.
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(boxes.texts().front(), u8s("数据库操作错误"));
    EXPECT_FALSE(boxes.texts().contains(u8s("设置保存错误")));
    EXPECT_EQ(allRows(), before);
    EXPECT_EQ(result.buttonCaption, u8s("身份证号"));
}

TEST_F(SlotDialogTest, ARefusedDeleteKeepsTheDialogOpenAndTheSlotAsItWas)
{
    db.exec("CREATE TRIGGER refuse BEFORE DELETE ON SYS_EMPLOYEE_FIELD_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const QStringList before = allRows();
    // Both inputs lead to a delete: an empty caption clears the slot, and another field first
    // removes the row of the former one. The trigger stops both at that step.
    for (const Input &input : {Input{""}, Input{nullptr, "7字符字段"}}) {
        boxes.clear();
        const Result result = run(5, input);
        EXPECT_EQ(boxes.texts(), QStringList{u8s("设置保存错误")});
        EXPECT_TRUE(result.stayedOpen);
        EXPECT_EQ(allRows(), before);
    }
}

TEST_F(SlotDialogTest, AFailedReadOfTheChosenRowSaysSoAndWritesNothing)
{
    // The read of the chosen field's row fails; the caption count before it still works.
    const QStringList before = allRows();
    TSetEmployeeFieldForm form;
    form.FieldData = configRows();
    showActive(&form);
    bool stayedOpen = false;
    testhelpers::whenModalShown([&](QDialog *d) {
        // The column is added only now, after configRows() and the opening of the dialog have read
        // the table without it. json('x') is malformed and raises an error when the virtual column
        // is computed, so a query that does not touch the column still works.
        auto *dialog = static_cast<TSelectEmployeeFieldForm *>(d);
        // A column that cannot be worked out on the slot's row: reading that row fails.
        db.exec("ALTER TABLE SYS_EMPLOYEE_FIELD_TABLE ADD COLUMN UNREADABLE TEXT GENERATED ALWAYS AS "
                "(CASE WHEN FIELD_NAME = 'EMPLOYEE_TEXT_FIELD2' THEN json('x') END) VIRTUAL");
        dialog->QXEdit1->setText(u8s("证件号码"));
        dialog->Button_ok->click();
        stayedOpen = dialog->isVisible();
        // Dropped before the dialog closes, so that later reads, such as allRows() below, no
        // longer meet the failing column.
        db.exec("ALTER TABLE SYS_EMPLOYEE_FIELD_TABLE DROP COLUMN UNREADABLE");
        if (stayedOpen)
            dialog->Button_Close->click();
    });
    form.SpeedButtons[5]->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("数据库打开错误")});
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(allRows(), before);
    EXPECT_EQ(form.SpeedButtons[5]->text(), u8s("身份证号"));
}

// How each slot's dialog opens: the kind shown and which boxes are locked.
TEST_F(SlotDialogTest, TheDialogShowsTheSlotsFieldWithTheBoxesItsKindAllows)
{
    struct Case { int slot; const char *kind; const char *mode; bool kindOpen, modeOpen; const char *caption; };
    // The slots of code, name and note have both boxes locked. A date slot may change its kind but
    // not its mode, and the free slot 13 opens empty with direct input.
    for (const Case &c : std::initializer_list<Case>{{1, "编号字段", "直接输入", false, false, "员工编号"},
                                                     {2, "名称字段", "直接输入", false, false, "员工姓名"},
                                                     {21, "备注字段", "直接输入", false, false, "备注"},
                                                     {3, "1字符字段", "选择输入", true, true, "性别"},
                                                     {4, "1日期字段", "选择输入", true, false, "出生日期"},
                                                     {11, "1数据字段", "直接输入", true, true, "养老保险"},
                                                     {13, "", "直接输入", true, true, ""}}) {
        TSetEmployeeFieldForm form;
        form.FieldData = configRows();
        showActive(&form);
        bool seen = false;
        testhelpers::whenModalShown([&](QDialog *d) {
            auto *dialog = static_cast<TSelectEmployeeFieldForm *>(d);
            seen = true;
            EXPECT_EQ(dialog->QXComboBox1->currentText(), u8s(c.kind)) << c.slot;
            EXPECT_EQ(dialog->QXComboBox2->currentText(), u8s(c.mode)) << c.slot;
            EXPECT_EQ(dialog->QXComboBox1->isEnabled(), c.kindOpen) << c.slot;
            EXPECT_EQ(dialog->QXComboBox2->isEnabled(), c.modeOpen) << c.slot;
            EXPECT_EQ(dialog->QXEdit1->text(), u8s(c.caption)) << c.slot;
            // The settings window passes the slot's number to the dialog as text.
            EXPECT_EQ(dialog->FieldOrder, QString::number(c.slot));
            EXPECT_TRUE(testhelpers::holdsFocus(dialog->QXEdit1)) << c.slot;
            dialog->Button_Close->click();
        });
        form.SpeedButtons[std::size_t(c.slot)]->click();
        // The checks sit in the handler, so without this flag a dialog that never opened would
        // pass unnoticed.
        EXPECT_TRUE(seen) << c.slot;
    }
}

TEST_F(SlotDialogTest, ChangingTheKindLocksOrOpensTheInputMode)
{
    TSelectEmployeeFieldForm dialog;
    // Shown without the settings window, the dialog has to be given its slot number before show().
    dialog.FieldOrder = "13";
    dialog.show();
    testhelpers::processEvents();
    struct Case { const char *kind; const char *mode; bool open; };
    dialog.QXComboBox2->setCurrentText(u8s("选择输入"));
    // The cases build on each other, as each starts from the mode the one before left behind. A
    // date keeps the choice and locks it, and the text kind after it opens the box again. The
    // number kind then switches to direct input, which is why the last text kind shows direct
    // input and not the choice made at the start.
    for (const Case &c : std::initializer_list<Case>{{"2日期字段", "选择输入", false},
                                                     {"5字符字段", "选择输入", true},
                                                     {"2数据字段", "直接输入", false},
                                                     {"名称字段", "直接输入", false},
                                                     {"9字符字段", "直接输入", true}}) {
        dialog.QXComboBox1->setCurrentText(u8s(c.kind));
        EXPECT_EQ(dialog.QXComboBox2->currentText(), u8s(c.mode)) << c.kind;
        EXPECT_EQ(dialog.QXComboBox2->isEnabled(), c.open) << c.kind;
    }
    // Captions are limited to 12 characters by the box itself.
    EXPECT_EQ(dialog.QXEdit1->MaxLength(), 12);
    EXPECT_EQ(dialog.QXComboBox1->count(), 25);
}

} // namespace
