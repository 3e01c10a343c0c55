// The in/out entry window's header and line panels on tables of configurations: where the
// controls stand, how wide they become, where the note moves and how high the panel is.
#include "bills/entry/BillPanelsUnit.h"
#include "bills/entry/members/InOutPanelsUnit.h"

#include "platform/text/Utf8.h"
#include "registers/fields/FieldLayoutUnit.h"

#include <gtest/gtest.h>

namespace {

using K = TFieldControlKind;

TFieldConfigRow row(const char *field, const char *find, double order)
{
    TFieldConfigRow r;
    r.FieldName = QString::fromLatin1(field);
    r.FindType = QString::fromLatin1(find);
    r.Order = order;
    r.DisplayName = r.FieldName;
    return r;
}

struct Laid
{
    Laid(TFieldMember member, const std::vector<TFieldConfigRow> &rows, int margin)
        : layout(std::move(member))
    {
        layout.LayoutFields(rows);
        if (rows.empty())
            layout.TidyLayout();
        height = BillPanelHeight(layout, margin);
    }
    const TPlacedControl &control(const char *field, K kind)
    {
        TPlacedControl *c = layout.Control(QString::fromLatin1(field), kind);
        EXPECT_TRUE(c) << field;
        static TPlacedControl none;
        return c ? *c : none;
    }
    TFieldLayout layout;
    int height = 0;
};

const std::vector<TFieldConfigRow> kIdAndDate{row("BILL_ID", "T", 1), row("BILL_DATE", "D", 2)};

TEST(InOutPanels, TextFieldsWidenOverEmptySlotsOthersKeepTheirWidth)
{
    struct Case { std::vector<TFieldConfigRow> extra; const char *field; K kind; int width; };
    const Case cases[] = {
        {{row("BILL_TEXT_FIELD1", "T", 6)}, "BILL_TEXT_FIELD1", K::Plain, 537},
        {{row("BILL_TEXT_FIELD1", "DT", 6)}, "BILL_TEXT_FIELD1", K::ValueList, 537},
        {{row("BILL_TEXT_FIELD1", "T", 5), row("BILL_NUMBER_FIELD1", "T", 6)}, "BILL_TEXT_FIELD1",
         K::Plain, 135},
        {{row("BILL_TEXT_FIELD1", "T", 5)}, "BILL_TEXT_FIELD1", K::Plain, 738},
        {{row("BILL_DATE_FIELD1", "D", 5)}, "BILL_DATE_FIELD1", K::Date, 135},
        {{row("BILL_NUMBER_FIELD1", "T", 5)}, "BILL_NUMBER_FIELD1", K::Number, 135},
        {{}, "BILL_DATE", K::Date, 135}, // the date in slot 2 never widens
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        std::vector<TFieldConfigRow> rows = kIdAndDate;
        rows.insert(rows.end(), c.extra.begin(), c.extra.end());
        Laid laid(InOutHeaderFieldMember(), rows, 25);
        EXPECT_EQ(laid.control(c.field, c.kind).Width, c.width);
    }
}

TEST(InOutPanels, TheNoteMovesIntoTheFirstEmptyRowAndThePanelFollowsItsContent)
{
    // Rows 1 to 3 used, row 4 empty, row 5 used: the note goes between rows 3 and 5.
    Laid gap(InOutHeaderFieldMember(),
             {row("BILL_ID", "T", 1), row("BILL_DATE", "D", 2), row("BILL_TEXT_FIELD1", "T", 5),
              row("BILL_TEXT_FIELD2", "T", 9), row("BILL_TEXT_FIELD3", "T", 17),
              row("BILL_TEXT_NOTE", "T", 21)},
             25);
    const TPlacedControl *note = gap.layout.FixedControl("BILL_TEXT_NOTE");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->Top, 67);
    EXPECT_EQ(gap.layout.Label(21).Top, 69);
    EXPECT_EQ(gap.height, 89 + 25);

    // Only slots 1, 2 and 17 and the note: rows 2 and 3 are empty, the note takes row 2.
    Laid high(InOutHeaderFieldMember(),
              {row("BILL_ID", "T", 1), row("BILL_DATE", "D", 2), row("BILL_TEXT_FIELD1", "T", 17),
               row("BILL_TEXT_NOTE", "T", 21)},
              25);
    EXPECT_EQ(high.layout.FixedControl("BILL_TEXT_NOTE")->Top, 27);
    EXPECT_EQ(high.layout.Label(21).Top, 29);

    // Only the number and the date: labels 3 to 21 hidden, the panel as high as its first row
    // (34, not the margin's 25, which cuts the edits off); the lines alike.
    Laid bare(InOutHeaderFieldMember(), kIdAndDate, 25);
    for (int slot = 3; slot <= 21; ++slot)
        EXPECT_FALSE(bare.layout.Label(slot).Visible) << slot;
    EXPECT_EQ(bare.height, 34);
    Laid lines(InOutLineFieldMember(),
               {row("DETAIL_RECORD_ID", "T", 1), row("ENDPRODUCT_ID", "DT", 2)}, 22);
    EXPECT_EQ(lines.height, 34);
}

TEST(InOutPanels, TheDefaultLinesPlaceTheDirectionFreeFigures)
{
    const TFieldMember member = InOutLineFieldMember();
    Laid laid(member, member.DefaultRows, 22);
    struct Case { const char *field; K kind; int left, top; };
    const Case cases[] = {
        {"ENDPRODUCT_ID", K::Picker, 264, 7},     {"ENDPRODUCT_NAME", K::Picker, 465, 7},
        {"DETAIL_NUMBER", K::Number, 264, 27},    {"DETAIL_PRICE", K::Picker, 465, 27},
        {"DETAIL_MONEY", K::Number, 666, 27},     {"DETAIL_TAX_RATE", K::Number, 63, 47},
        {"DETAIL_TAX_SHOULD_MONEY", K::Number, 465, 47},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        const TPlacedControl &p = laid.control(c.field, c.kind);
        EXPECT_TRUE(p.InView);
        EXPECT_EQ(p.Left, c.left);
        EXPECT_EQ(p.Top, c.top);
    }
    // Row 4 and 5 empty: the line note moves under row 3.
    EXPECT_EQ(laid.layout.FixedControl("DETAIL_TEXT_NOTE")->Top, 67);
}

} // namespace
