// The layout pass over configuration rows, without a window: the employee member's slot
// rules, widening and note moves, and a second member that differs in its table and rules.
#include "platform/text/Utf8.h"
#include "registers/employees/EmployeeFieldsUnit.h"
#include "registers/fields/FieldLayoutUnit.h"

#include <gtest/gtest.h>

namespace {

using K = TFieldControlKind;

// Runs the layout pass on rows built in memory and compares the left, top, width, tab order and
// caption it works out. The helper row() makes one configuration row and withFixed() wraps grid
// rows in the code, name and note rows. A TFieldLayout is built from a member's rules,
// LayoutFields() places the rows and tidies, and expectPlaced() reads the controls back by column
// and kind. The expected numbers follow one grid of four columns and five rows: lefts start at 63
// and step by 201, tops start at 10 and step by 20. The preview test calls PlaceField() itself and
// so sees placement without the tidying.
TFieldConfigRow row(const char *field, const char *caption, const char *mode, double slot)
{
    TFieldConfigRow r;
    r.FieldName = QString::fromLatin1(field);
    // Captions hold Chinese text and need the UTF-8 conversion; fromLatin1 would turn each of
    // their bytes into a character of its own. The column names and modes are plain ASCII.
    r.DisplayName = u8(caption);
    r.FindType = QString::fromLatin1(mode);
    // The slot is a double, so a test can also pass a fraction such as 5.5.
    r.Order = slot;
    return r;
}

// Code, name and note, as every employee configuration holds them.
std::vector<TFieldConfigRow> withFixed(std::vector<TFieldConfigRow> grid, bool note = true)
{
    // Code and name hold slots 1 and 2, so the grid rows a test passes in start at slot 3 and the
    // note closes the list.
    std::vector<TFieldConfigRow> rows{row("EMPLOYEE_ID", "员工编号", "T", 1),
                                      row("EMPLOYEE_NAME", "员工姓名", "T", 2)};
    rows.insert(rows.end(), grid.begin(), grid.end());
    if (note)
        rows.push_back(row("EMPLOYEE_TEXT_NOTE", "备注", "T", 22));
    return rows;
}

// The kind is part of the key because one column can have several controls, such as a plain one
// and a value list, with one of them in use.
struct Placed
{
    const char *field;
    K kind;
    int left, top, width, tab;
};

void expectPlaced(TFieldLayout &layout, const std::vector<Placed> &expected)
{
    for (const Placed &p : expected) {
        const TPlacedControl *c = layout.Control(QString::fromLatin1(p.field), p.kind);
        // A failed ASSERT leaves this helper but not the test that called it. It is needed before
        // the pointer is used below.
        ASSERT_NE(c, nullptr) << p.field;
        EXPECT_TRUE(c->Bound) << p.field;
        EXPECT_TRUE(c->InView) << p.field;
        EXPECT_EQ(c->Left, p.left) << p.field;
        EXPECT_EQ(c->Top, p.top) << p.field;
        EXPECT_EQ(c->Width, p.width) << p.field;
        EXPECT_EQ(c->TabOrder, p.tab) << p.field;
    }
}

std::vector<int> hiddenLabels(const TFieldLayout &layout)
{
    std::vector<int> out;
    // Labels 1 to 20 belong to the grid slots and 21 to the note, so a result without 21 also says
    // that the note's label is visible.
    for (int s = 1; s <= 21; ++s)
        if (!layout.Label(s).Visible)
            out.push_back(s);
    return out;
}

std::vector<int> range(int from, int to)
{
    std::vector<int> out;
    for (int i = from; i <= to; ++i)
        out.push_back(i);
    return out;
}

// The twelve slots used here fill rows 1 to 3. Slot 7, for example, is row 2, column 3: left 63 +
// 2 * 201 = 465, top 10 + 20 = 30. Row 4 is empty, so the note rises to 70, and its width of 738
// spans four columns: 135 + 3 * 201.
TEST(FieldLayout, TheDefaultEmployeeRowsFillThreeGridRowsAndPullTheNoteIntoTheFourth)
{
    TFieldLayout layout(EmployeeFieldMember());
    layout.LayoutFields(EmployeeFieldMember().DefaultRows);
    expectPlaced(layout, {{"EMPLOYEE_ID", K::Plain, 63, 10, 135, 0},
                          {"EMPLOYEE_NAME", K::Plain, 264, 10, 135, 1},
                          {"EMPLOYEE_TEXT_FIELD1", K::ValueList, 465, 10, 135, 3},
                          {"EMPLOYEE_DATE_FIELD1", K::Date, 666, 10, 135, 4},
                          {"EMPLOYEE_TEXT_FIELD2", K::Plain, 63, 30, 135, 5},
                          {"EMPLOYEE_TEXT_FIELD3", K::ValueList, 264, 30, 135, 6},
                          {"EMPLOYEE_TEXT_FIELD4", K::ValueList, 465, 30, 135, 7},
                          {"EMPLOYEE_TEXT_FIELD5", K::ValueList, 666, 30, 135, 8},
                          {"EMPLOYEE_DATE_FIELD2", K::Date, 63, 50, 135, 9},
                          {"EMPLOYEE_TEXT_FIELD6", K::Plain, 264, 50, 135, 10},
                          {"EMPLOYEE_NUMBER_FIELD1", K::Number, 465, 50, 135, 11},
                          {"EMPLOYEE_NUMBER_FIELD2", K::Number, 666, 50, 135, 12},
                          {"EMPLOYEE_TEXT_NOTE", K::Plain, 63, 70, 738, 22}});
    // The comparison is exact: the labels of slots 1 to 12 and of the note must be visible as
    // well.
    EXPECT_EQ(hiddenLabels(layout), range(13, 20));
    EXPECT_EQ(layout.Label(21).Top, 74);
    EXPECT_EQ(layout.Label(21).Caption, u8("备注"));
    EXPECT_EQ(layout.Label(3).Caption, u8("性别"));
    // A label ends 2 to the left of its control (465 - 2) and sits 4 below the control's top (10 +
    // 4).
    EXPECT_EQ(layout.Label(3).Right, 463);
    EXPECT_EQ(layout.Label(3).Top, 14);
    // The control a mode does not use stays out of view, unbound.
    const TPlacedControl *plain = layout.Control("EMPLOYEE_TEXT_FIELD1", K::Plain);
    EXPECT_FALSE(plain->InView);
    EXPECT_EQ(plain->Top, TFieldLayout::OutOfViewTop);
    EXPECT_FALSE(plain->Bound);
    // This column is in none of the default rows, yet its control exists and can be asked for; it
    // is just not bound.
    EXPECT_FALSE(layout.Control("EMPLOYEE_TEXT_FIELD7", K::Plain)->Bound);
}

// Each case: the grid rows between code/name and note, what one control must be, and where
// the note ends up.
struct TidyCase
{
    const char *name;
    std::vector<TFieldConfigRow> grid;
    Placed control; // field "" when the case checks only the note
    int noteTop;    // -1: note not configured
};

class TidyCases : public ::testing::TestWithParam<TidyCase>
{
};

// A text control grows by 201 for each empty slot to its right, so slot 6 with slot 8 used gets
// 135 + 201 = 336. The note takes the first row of the empty run that ends at row 4: slot 17 alone
// leaves rows 2 to 4 empty and gives 30, slots 5, 9 and 17 give 70. With row 4 used and row 5
// empty it goes to 90.
TEST_P(TidyCases, WidthsAndNotePlaceFollowTheEmptySlots)
{
    const TidyCase &c = GetParam();
    TFieldLayout layout(EmployeeFieldMember());
    // A top of -1 drops the note's row from the input, which must hide both the control and its
    // label.
    layout.LayoutFields(withFixed(c.grid, c.noteTop >= 0));
    if (*c.control.field)
        expectPlaced(layout, {c.control});
    const TPlacedControl *note = layout.FixedControl("EMPLOYEE_TEXT_NOTE");
    if (c.noteTop < 0) {
        EXPECT_FALSE(note->InView);
        EXPECT_FALSE(layout.Label(21).Visible);
    } else {
        EXPECT_EQ(note->Top, c.noteTop);
        EXPECT_EQ(layout.Label(21).Top, c.noteTop + 4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FieldLayout, TidyCases,
    ::testing::Values(
        TidyCase{"OnlyFixedRows", {}, {"", K::Plain, 0, 0, 0, 0}, 30},
        TidyCase{"TextInSlot5OverThreeEmptySlots",
                 {row("EMPLOYEE_TEXT_FIELD2", "身份证号", "T", 5)},
                 {"EMPLOYEE_TEXT_FIELD2", K::Plain, 63, 30, 738, 5}, 50},
        TidyCase{"TextInSlot6WithSlot8Used",
                 {row("EMPLOYEE_TEXT_FIELD3", "文化水平", "DT", 6),
                  row("EMPLOYEE_NUMBER_FIELD1", "养老保险", "T", 8)},
                 {"EMPLOYEE_TEXT_FIELD3", K::ValueList, 264, 30, 336, 6}, 50},
        TidyCase{"DateInSlot5KeepsItsWidth",
                 {row("EMPLOYEE_DATE_FIELD1", "出生日期", "D", 5)},
                 {"EMPLOYEE_DATE_FIELD1", K::Date, 63, 30, 135, 5}, 50},
        TidyCase{"TextInSlot17WidensInTheLastRow",
                 {row("EMPLOYEE_TEXT_FIELD9", "甲", "T", 17)},
                 {"EMPLOYEE_TEXT_FIELD9", K::Plain, 63, 90, 738, 17}, 30},
        TidyCase{"Rows3And5UsedRow4Empty",
                 {row("EMPLOYEE_TEXT_FIELD1", "甲", "T", 5), row("EMPLOYEE_TEXT_FIELD2", "乙", "T", 9),
                  row("EMPLOYEE_TEXT_FIELD3", "丙", "T", 17)},
                 {"EMPLOYEE_TEXT_FIELD3", K::Plain, 63, 90, 738, 17}, 70},
        TidyCase{"Row4UsedRow5Empty",
                 {row("EMPLOYEE_TEXT_FIELD1", "甲", "T", 5), row("EMPLOYEE_TEXT_FIELD2", "乙", "T", 9),
                  row("EMPLOYEE_NUMBER_FIELD3", "丙", "T", 16)},
                 {"EMPLOYEE_NUMBER_FIELD3", K::Number, 666, 70, 135, 16}, 90},
        TidyCase{"NoNoteRow",
                 {row("EMPLOYEE_TEXT_FIELD1", "甲", "T", 5)},
                 {"EMPLOYEE_TEXT_FIELD1", K::Plain, 63, 30, 738, 5}, -1}),
    [](const auto &info) { return std::string(info.param.name); });

// Two kinds of misfit are kept apart. A mode that suits no control of the column leaves the
// control unbound, while a fitting mode with an unusable slot (5.5, 21 or 0) binds the control but
// leaves it out of view.
TEST(FieldLayout, ARowThatFitsNoRoutineOrNoGridSlotPlacesNothingVisible)
{
    TFieldLayout layout(EmployeeFieldMember());
    layout.LayoutFields(withFixed({row("EMPLOYEE_DATE_FIELD1", "出生日期", "T", 3),  // wrong mode
                                   row("EMPLOYEE_TEXT_FIELD1", "性别", "dt", 4),     // case counts
                                   row("EMPLOYEE_TEXT_FIELD2", "身份证号", "T", 5.5), // no whole slot
                                   row("EMPLOYEE_TEXT_FIELD3", "文化水平", "T", 21),
                                   row("EMPLOYEE_TEXT_FIELD4", "技术职称", "T", 0),
                                   row("EMPLOYEE_REGION", "地区", "T", 6)})); // unknown column
    for (int s = 3; s <= 20; ++s)
        EXPECT_FALSE(layout.Label(s).Visible) << s;
    EXPECT_FALSE(layout.Control("EMPLOYEE_DATE_FIELD1", K::Date)->Bound);
    EXPECT_FALSE(layout.Control("EMPLOYEE_TEXT_FIELD1", K::ValueList)->Bound);
    for (const char *f : {"EMPLOYEE_TEXT_FIELD2", "EMPLOYEE_TEXT_FIELD3", "EMPLOYEE_TEXT_FIELD4"}) {
        const TPlacedControl *c = layout.Control(QString::fromLatin1(f), K::Plain);
        EXPECT_TRUE(c->Bound) << f;
        EXPECT_FALSE(c->InView) << f;
    }
    // Rows that place nothing visible do not count as using their grid row, so row 2 is still
    // empty and takes the note.
    EXPECT_EQ(layout.FixedControl("EMPLOYEE_TEXT_NOTE")->Top, 30);
}

// Slot 9 uses row 3, so the note lands in row 4 at 70 although row 2 is empty too. Its own slot
// number changes nothing: even with 7 it does not occupy slot 7, whose label stays hidden.
TEST(FieldLayout, TheNoteRowIsPlacedByNameWhateverItsSlot)
{
    for (double slot : {21.0, 22.0, 7.0}) {
        TFieldLayout layout(EmployeeFieldMember());
        auto rows = withFixed({row("EMPLOYEE_TEXT_FIELD1", "甲", "T", 9)}, false);
        rows.push_back(row("EMPLOYEE_TEXT_NOTE", "备注", "T", slot));
        layout.LayoutFields(rows);
        EXPECT_EQ(layout.FixedControl("EMPLOYEE_TEXT_NOTE")->Top, 70) << slot;
        EXPECT_EQ(layout.FixedControl("EMPLOYEE_TEXT_NOTE")->Width, 738) << slot;
        EXPECT_FALSE(layout.Label(7).Visible) << slot;
    }
}

// A second member: another table and columns, a name control that widens and no widening
// in the last grid row, laid out by the same pass.
TFieldMember secondMember()
{
    TFieldMember m;
    m.ConfigTable = QStringLiteral("SYS_CLIENT_FIELD_TABLE");
    m.SlotCount = 21;
    m.Kinds = {{u8("编号字段"), "CLIENT_ID", "String", 20, 13, "T", 1, "", u8("客户编号")},
               {u8("名称字段"), "CLIENT_NAME", "String", 40, 20, "T", 2, "", u8("客户名称")}};
    const QStringList texts{"CLIENT_TEXT_FIELD1", "CLIENT_TEXT_FIELD2", "CLIENT_TEXT_FIELD3"};
    // The column list is shared by both placers, so the mode decides which of a column's two
    // controls is used: DT the value list, T the plain one.
    m.Placers = {{"PlaceListField", {"DT"}, texts, K::ValueList, true},
                 {"PlaceTextField", {"T"}, texts, K::Plain, true}};
    m.FixedFields = {{"CLIENT_ID", 1, 1, 63, 10, 135, "ClientId", false, false},
                     {"CLIENT_NAME", 2, 2, 264, 10, 135, "ClientName", true, false},
                     {"CLIENT_TEXT_NOTE", 21, 22, 63, 110, 738, "ClientNote", false, true}};
    // Set before the grid is copied into PreviewGrid below, so that both hold the same value.
    m.Grid.WidenRows = 4;
    m.PreviewGrid = m.Grid;
    m.PreviewFixedFields = m.FixedFields;
    return m;
}

TEST(FieldLayout, ASecondMemberIsLaidOutByItsOwnTableOfColumnsAndRules)
{
    const TFieldMember member = secondMember();
    TFieldLayout layout(member);
    layout.LayoutFields({row("CLIENT_ID", "客户编号", "T", 1), row("CLIENT_NAME", "客户名称", "T", 2),
                         row("CLIENT_TEXT_FIELD1", "等级", "DT", 4),
                         row("CLIENT_TEXT_FIELD2", "行业", "T", 17),
                         row("EMPLOYEE_TEXT_FIELD1", "性别", "T", 5)});
    // The name widens over the empty slot 3 and stops at the used slot 4: 135 + 201 = 336. Slot 17
    // has three empty neighbours but lies in row 5, past the four rows that widen, so it keeps
    // 135.
    expectPlaced(layout, {{"CLIENT_NAME", K::Plain, 264, 10, 336, 2},
                          {"CLIENT_TEXT_FIELD1", K::ValueList, 666, 10, 135, 4},
                          {"CLIENT_TEXT_FIELD2", K::Plain, 63, 90, 135, 17}});
    EXPECT_FALSE(layout.Label(5).Visible); // an employee column means nothing here
    EXPECT_FALSE(layout.FixedControl("CLIENT_TEXT_NOTE")->InView);
    EXPECT_EQ(layout.Label(1).Caption, u8("客户编号"));
}

// The preview has its own lefts, such as 466 and 668 where the window has 465 and 666. The note
// stays at 109 even though rows 4 and 5 are empty, because moving it belongs to the tidy step.
TEST(FieldLayout, ThePreviewPlacesAtItsOwnLeftsWithoutTidying)
{
    TFieldLayout preview(EmployeeFieldMember(), true);
    for (const TFieldConfigRow &r : EmployeeFieldMember().DefaultRows)
        preview.PlaceField(r.FieldName, r.FindType, r.Order, r.DisplayName);
    expectPlaced(preview, {{"EMPLOYEE_TEXT_FIELD1", K::ValueList, 466, 10, 135, 3},
                           {"EMPLOYEE_DATE_FIELD1", K::Date, 668, 10, 135, 4},
                           {"EMPLOYEE_TEXT_FIELD2", K::Plain, 63, 30, 135, 5}});
    const TPlacedControl *note = preview.FixedControl("EMPLOYEE_TEXT_NOTE");
    EXPECT_EQ(note->Top, 109);
    EXPECT_EQ(note->Width, 740);
    EXPECT_TRUE(note->InView);
    EXPECT_TRUE(preview.Label(13).Visible); // no tidy step: nothing hidden, nothing widened
}

} // namespace
