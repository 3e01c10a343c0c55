// The partner member's layout pass without a window: the client rows seeded at first run, the
// no-rows layout, the address and note moving up into empty grid rows, widening, and which
// field and mode combinations are placed; the provider member from the same configuration.
#include "platform/text/Utf8.h"
#include "registers/fields/FieldLayoutUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"

#include <gtest/gtest.h>

namespace {

using K = TFieldControlKind;

// Checks the layout pass for the partner members, where an address and a note can both move up
// into empty grid rows. Each case gives a list of rows, LayoutFields() places them by the member's
// rules, and the test reads back controls by column and kind and labels by slot. Slots count four
// to a grid row, so a moved address shows its caption at 5, 9 or 13, the first slot of row 2, 3 or
// 4. The later tests cover mode mismatches, default captions and a provider member made from the
// same configuration.
TFieldConfigRow row(const char *field, const char *caption, const char *mode, double slot)
{
    TFieldConfigRow r;
    r.FieldName = QString::fromLatin1(field);
    r.DisplayName = u8(caption);
    r.FindType = QString::fromLatin1(mode);
    r.Order = slot;
    return r;
}

// Number and name, grid rows, then address and note when wanted.
std::vector<TFieldConfigRow> client(std::vector<TFieldConfigRow> grid, bool addressAndNote = true)
{
    std::vector<TFieldConfigRow> rows{row("CLIENT_ID", "客户编号", "T", 1),
                                      row("CLIENT_NAME", "客户名称", "T", 2)};
    rows.insert(rows.end(), grid.begin(), grid.end());
    if (addressAndNote) {
        // The address's slot number is also its label, 21. The note is configured at 26 but its
        // label is 22, so its row is matched by column name and not by slot.
        rows.push_back(row("CLIENT_ADD", "客户地址", "T", 21));
        rows.push_back(row("CLIENT_TEXT_NOTE", "客户备注", "T", 26));
    }
    return rows;
}

struct Spot
{
    const char *field;
    K kind;
    int left, top, width;
};

// The parameter of one run. A 0 in either label member skips that check, for cases where the
// address or note is not configured or is of no interest.
struct LayoutCase
{
    const char *name;
    std::vector<TFieldConfigRow> rows;
    std::vector<Spot> spots;
    // The slot whose label shows the address caption (the address row's own, 21, or the first
    // slot of the grid row it moved into), and the note label's top.
    int addressLabel;
    int noteLabelTop;
};

class PartnerLayout : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(PartnerLayout, PlacesAndMovesAsConfigured)
{
    const LayoutCase &c = GetParam();
    TFieldLayout layout(ClientFieldMember());
    layout.LayoutFields(c.rows);
    for (const Spot &s : c.spots) {
        const TPlacedControl *p = layout.Control(QString::fromLatin1(s.field), s.kind);
        ASSERT_NE(p, nullptr) << s.field;
        // Both are needed: a control can be bound to its column and still lie outside the view
        // when its slot is unusable.
        EXPECT_TRUE(p->Bound && p->InView) << s.field;
        EXPECT_EQ(p->Left, s.left) << s.field;
        EXPECT_EQ(p->Top, s.top) << s.field;
        EXPECT_EQ(p->Width, s.width) << s.field;
    }
    if (c.addressLabel) {
        EXPECT_EQ(layout.Label(c.addressLabel).Caption, u8("客户地址"));
        EXPECT_TRUE(layout.Label(c.addressLabel).Visible);
        // Once the address has moved, its caption belongs to the label of the grid row it moved
        // into; its own label must be hidden or the caption would appear twice.
        if (c.addressLabel != 21) {
            EXPECT_FALSE(layout.Label(21).Visible);
        }
    }
    if (c.noteLabelTop) {
        // The label sits 4 below the note's top, so a note at 70 has its label at 74.
        EXPECT_EQ(layout.Label(22).Top, c.noteLabelTop);
        EXPECT_TRUE(layout.Label(22).Visible);
    }
}

// The address takes the first row of the empty run that ends at row 4, and the note follows in the
// next free place. With rows 1 and 3 used, the empty row 2 is passed over: the address goes to 70,
// the note to 90. With just row 5 used, the address goes to 30 and the note to 110, below the
// grid. The case without rows still shows a note, at 30. Widths grow by 201 for each empty slot to
// the right, for text and value lists but not for dates and numbers.
INSTANTIATE_TEST_SUITE_P(
    Client, PartnerLayout,
    ::testing::Values(
        // The rows every client window seeds: slot 3 (region name) is never placed, so the name
        // widens over it; rows 3 to 5 are empty: address into row 3, note into row 4.
        LayoutCase{"SeededRows",
                   ClientFieldMember().DefaultRows,
                   {{"CLIENT_ID", K::Plain, 63, 10, 135},
                    {"CLIENT_NAME", K::Plain, 264, 10, 336},
                    {"CLIENT_RELATION_NAME", K::Plain, 666, 10, 135},
                    {"CLIENT_PHONE", K::Plain, 63, 30, 135},
                    {"CLIENT_TEXT_FIELD4", K::Plain, 264, 30, 135},
                    {"CLIENT_KIND_NAME", K::Picker, 465, 30, 135},
                    {"CLIENT_EMPLOYEE_NAME", K::Picker, 666, 30, 135},
                    {"CLIENT_ADD", K::Plain, 63, 50, 738},
                    {"CLIENT_TEXT_NOTE", K::Plain, 63, 70, 738}},
                   9, 74},
        LayoutCase{"NoRows", {}, {{"CLIENT_TEXT_NOTE", K::Plain, 63, 30, 738}}, 0, 34},
        LayoutCase{"RowsOneAndThree",
                   client({row("CLIENT_PHONE", "电话", "T", 3),
                           row("CLIENT_TEXT_FIELD1", "甲", "T", 9)}),
                   {{"CLIENT_ADD", K::Plain, 63, 70, 738},
                    {"CLIENT_TEXT_NOTE", K::Plain, 63, 90, 738},
                    {"CLIENT_TEXT_FIELD1", K::Plain, 63, 50, 738}},
                   13, 94},
        LayoutCase{"OnlyRowOne",
                   client({row("CLIENT_PHONE", "电话", "T", 3)}),
                   {{"CLIENT_PHONE", K::Plain, 465, 10, 336},
                    {"CLIENT_ADD", K::Plain, 63, 30, 738},
                    {"CLIENT_TEXT_NOTE", K::Plain, 63, 50, 738}},
                   5, 54},
        LayoutCase{"RowFiveUsedRowsTwoToFourEmpty",
                   client({row("CLIENT_DATE_FIELD1", "日", "D", 17)}),
                   {{"CLIENT_DATE_FIELD1", K::Date, 63, 90, 135},
                    {"CLIENT_ADD", K::Plain, 63, 30, 738},
                    {"CLIENT_TEXT_NOTE", K::Plain, 63, 110, 738}},
                   5, 114},
        LayoutCase{"WideningByEmptyNeighbours",
                   client({row("CLIENT_TEXT_FIELD1", "甲", "T", 3),
                           row("CLIENT_TEXT_FIELD2", "乙", "DT", 5),
                           row("CLIENT_DATE_FIELD1", "日", "D", 9),
                           row("CLIENT_NUMBER_FIELD1", "数", "T", 13),
                           row("CLIENT_TEXT_FIELD3", "丙", "T", 17)},
                          false),
                   {{"CLIENT_TEXT_FIELD1", K::Plain, 465, 10, 336},
                    {"CLIENT_TEXT_FIELD2", K::ValueList, 63, 30, 738},
                    {"CLIENT_DATE_FIELD1", K::Date, 63, 50, 135},
                    {"CLIENT_NUMBER_FIELD1", K::Number, 63, 70, 135},
                    // Row 5 never widens.
                    {"CLIENT_TEXT_FIELD3", K::Plain, 63, 90, 135}},
                   0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// Covers the ways a row can fail to show: a mode the column has no control for, such as D on a
// text column or T on a picker, and a slot outside the grid's free places, such as 0, 2 (the
// name's own), 21 or 3.5.
TEST(PartnerLayoutFields, OnlyTheMatchingControlOfAFieldAndModeIsShown)
{
    TFieldLayout layout(ClientFieldMember());
    layout.LayoutFields(client({row("CLIENT_TEXT_FIELD1", "甲", "DT", 3),
                                row("CLIENT_TEXT_FIELD2", "乙", "T", 4),
                                row("CLIENT_TEXT_FIELD3", "丙", "D", 5),
                                row("CLIENT_RELATION_NAME", "联系", "DT", 6),
                                row("CLIENT_PHONE", "电话", "DT", 7),
                                row("CLIENT_KIND_NAME", "类别", "T", 8),
                                row("CLIENT_EMPLOYEE_NAME", "员工", "T", 9),
                                row("CLIENT_TEXT_FIELD4", "丁", "T", 0),
                                row("CLIENT_TEXT_FIELD5", "戊", "T", 2),
                                row("CLIENT_TEXT_FIELD6", "己", "T", 21),
                                row("CLIENT_NUMBER_FIELD1", "数", "T", 3.5)}));
    // The kind is listed because a text column has two controls. DT must show the value list and
    // leave the plain one out of view, and T the reverse.
    struct Shown { const char *field; K kind; bool inView; };
    for (const Shown &s : {Shown{"CLIENT_TEXT_FIELD1", K::ValueList, true},
                           Shown{"CLIENT_TEXT_FIELD1", K::Plain, false},
                           Shown{"CLIENT_TEXT_FIELD2", K::Plain, true},
                           Shown{"CLIENT_TEXT_FIELD2", K::ValueList, false},
                           Shown{"CLIENT_TEXT_FIELD3", K::Plain, false},
                           Shown{"CLIENT_TEXT_FIELD3", K::ValueList, false},
                           Shown{"CLIENT_RELATION_NAME", K::Plain, false},
                           Shown{"CLIENT_PHONE", K::Plain, false},
                           Shown{"CLIENT_KIND_NAME", K::Picker, false},
                           Shown{"CLIENT_EMPLOYEE_NAME", K::Picker, false},
                           Shown{"CLIENT_TEXT_FIELD4", K::Plain, false},
                           Shown{"CLIENT_TEXT_FIELD5", K::Plain, false},
                           Shown{"CLIENT_TEXT_FIELD6", K::Plain, false},
                           Shown{"CLIENT_NUMBER_FIELD1", K::Number, false}}) {
        const TPlacedControl *c = layout.Control(QString::fromLatin1(s.field), s.kind);
        // Controls exist for every column listed, shown or not, so a null here means a wrong
        // column or kind and not an unplaced row.
        ASSERT_NE(c, nullptr) << s.field;
        EXPECT_EQ(c->InView, s.inView) << s.field << int(s.kind);
    }
    // Unplaced rows leave their slots' captions unset and hidden (slot 5 took the address).
    EXPECT_EQ(layout.Label(5).Caption, u8("客户地址"));
    // None of the rows for slots 5 to 8 was placed, so grid row 2 counts as empty and the address
    // moves in there. It uses the label of slot 5 and leaves the rest of that row without
    // captions.
    for (int slot : {6, 7, 8, 9})
        EXPECT_FALSE(layout.Label(slot).Visible) << slot;
}

// With no row for number or name the general captions stay; configured rows replace them with
// their own.
TEST(PartnerLayoutFields, CaptionsOfNumberNameAndKind)
{
    TFieldLayout bare(ClientFieldMember());
    bare.LayoutFields({row("CLIENT_PHONE", "电话", "T", 3)});
    EXPECT_EQ(bare.Label(1).Caption, u8("档案编号"));
    EXPECT_EQ(bare.Label(2).Caption, u8("档案名称"));

    TFieldLayout seeded(ClientFieldMember());
    seeded.LayoutFields(ClientFieldMember().DefaultRows);
    // Slots 7 and 8 both hold pickers in the seeded rows, the kind and the employee, yet only the
    // kind's caption is blue.
    EXPECT_TRUE(seeded.Label(7).Blue);
    EXPECT_FALSE(seeded.Label(8).Blue);
    // The region name is configured at slot 3 but never placed, so its label stays hidden and the
    // client name can widen over it.
    EXPECT_FALSE(seeded.Label(3).Visible);
}

TEST(PartnerLayoutFields, TheProviderMemberPlacesItsOwnColumnsAndNoKind)
{
    // The prefix given here forms the name of the configuration table and those of the columns, so
    // rows for CLIENT_ columns mean nothing to this member.
    const TFieldMember provider = MakePartnerFieldMember(
        {QStringLiteral("PROVIDER"), u8("厂商"), false, nullptr});
    EXPECT_EQ(provider.ConfigTable, QStringLiteral("SYS_PROVIDER_FIELD_TABLE"));
    TFieldLayout layout(provider);
    layout.LayoutFields({row("PROVIDER_ID", "厂商编号", "T", 1),
                         row("PROVIDER_NAME", "厂商名称", "T", 2),
                         row("PROVIDER_REGION_NAME", "厂商区域", "T", 3),
                         row("PROVIDER_RELATION_NAME", "联系人员", "T", 4),
                         row("PROVIDER_PHONE", "联系电话", "T", 5),
                         row("PROVIDER_TEXT_FIELD4", "邮编", "T", 6),
                         row("PROVIDER_TEXT_FIELD1", "厂商类别", "DT", 7),
                         row("CLIENT_KIND_NAME", "客户类别", "DT", 8),
                         row("PROVIDER_ADD", "厂商地址", "DT", 21),
                         row("PROVIDER_TEXT_NOTE", "厂商备注", "T", 26)});
    // The provider's region name is not placed either: slot 3 counts as empty, slot 4 is used, and
    // the width becomes 135 + 201 = 336.
    EXPECT_EQ(layout.Control("PROVIDER_NAME", K::Plain)->Width, 336);
    const TPlacedControl *kind = layout.Control("PROVIDER_TEXT_FIELD1", K::ValueList);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->Left, 465);
    EXPECT_EQ(kind->Top, 30);
    // The client's kind column is unknown here, so its row leaves slot 8 without a caption.
    EXPECT_FALSE(layout.Label(8).Visible);
    // The address row carries mode DT and is still placed, so its mode does not matter. Rows 1 and
    // 2 are used, which puts the address in row 3 and the note in row 4.
    EXPECT_EQ(layout.FixedControl("PROVIDER_ADD")->Top, 50);
    EXPECT_EQ(layout.FixedControl("PROVIDER_TEXT_NOTE")->Top, 70);

    TFieldLayout empty(provider);
    empty.LayoutFields({});
    // Without rows the captions come from the member itself and carry its own word, 厂商, where the
    // client member falls back to 档案.
    EXPECT_EQ(empty.Label(1).Caption, u8("厂商编号"));
    EXPECT_EQ(empty.Label(22).Caption, u8("厂商备注"));
}

} // namespace
