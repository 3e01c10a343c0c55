// The record panel of the payment windows on tables of configurations: where each control
// stands, how wide it is, which labels show and how high the panel becomes, on the three panels
// of both members.
#include "payments/core/PaymentFieldsUnit.h"
#include "payments/core/PaymentLayoutUnit.h"

#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

namespace {

// Bound while static objects are initialised, before any test runs, so PaymentNames must be able
// to answer that early. The tests that need only one member use these names.
const TPaymentNames &stock = PaymentNames(TPaymentFamily::Purchase);

// Builds one configuration row. The order is a double so that a test can also pass a fraction such
// as 3.5. Without a caption the row takes the field name as its display name, so a row made here
// has an empty caption only if the field name is empty too.
TFieldConfigRow row(const QString &field, const char *find, double order, const QString &caption = {})
{
    TFieldConfigRow r;
    r.FieldName = field;
    r.FindType = QString::fromLatin1(find);
    r.Order = order;
    r.DisplayName = caption.isEmpty() ? field : caption;
    return r;
}

QString col(const TPaymentNames &n, const char *suffix) { return n.Column(suffix); }

// One finished layout for a test to read. The constructor does all the work, and the order
// matters: the controls are placed first, then the height is taken from the same layout, because
// it depends on where the rows and the note ended up.
struct Laid
{
    explicit Laid(const TPaymentNames &n, TPaymentPanel panel, const std::vector<TFieldConfigRow> &rows)
        : layout(PaymentFieldMember(n, panel))
    {
        LayoutPaymentPanel(layout, panel, rows);
        height = PaymentPanelHeight(layout, panel, n);
    }
    // A field can own several controls, such as a typed box and a value list, so the kind is part
    // of the lookup. A missing control is reported without stopping the test: the caller gets a
    // shared default control, and its later checks run against that one's values.
    const TPlacedControl &control(const QString &field, TFieldControlKind kind)
    {
        TPlacedControl *c = layout.Control(field, kind);
        EXPECT_TRUE(c) << field.toStdString();
        static TPlacedControl none;
        return c ? *c : none;
    }
    const TPlacedControl &note(const TPaymentNames &n) { return *layout.FixedControl(col(n, "_TEXT_NOTE")); }
    // Gives the numbers of the visible labels as text in slot order, so one comparison checks both
    // the labels that must show and those that must stay hidden.
    QStringList visibleLabels() const
    {
        QStringList out;
        for (int s = 1; s <= 21; ++s)
            if (layout.Label(s).Visible)
                out << QString::number(s);
        return out;
    }
    TFieldLayout layout;
    int height = 0;
};

using K = TFieldControlKind;

TEST(PaymentPanel, TheDefaultConfigurationOnTheThreePanelsOfBothMembers)
{
    struct Case
    {
        TPaymentPanel panel;
        // All four values are pixels from the top of the panel. They differ by panel because the
        // first row starts at 10 on the dialog and at 7 on the other two.
        int rowTwoTop, noteLabelTop, noteTop, height;
    };
    const Case cases[] = {
        {TPaymentPanel::Dialog, 30, 54, 50, 162},  // the note in row 3 (label 4 below)
        {TPaymentPanel::Partner, 27, 49, 47, 74},   // label 2 below the moved note; 49 + 25
        {TPaymentPanel::Bill, 27, 50, 47, 75},      // 47 + 28
    };
    for (TPaymentFamily f : {TPaymentFamily::Purchase, TPaymentFamily::Sale}) {
        const TPaymentNames &n = PaymentNames(f);
        for (const Case &c : cases) {
            SCOPED_TRACE(int(c.panel));
            Laid l(n, c.panel, DefaultPaymentRows(n));
            // Rows are 20 pixels apart, so row 1 follows from row 2: 30 - 20 = 10 on the dialog,
            // 27 - 20 = 7 elsewhere.
            const int rowOneTop = c.rowTwoTop - 20;
            EXPECT_EQ(l.control(col(n, "_ID"), K::Plain).Top, rowOneTop);
            EXPECT_EQ(l.control(col(n, "_DATE"), K::Date).Left, 264);
            const TPlacedControl &summary = l.control(col(n, "_TEXT_FIELD1"), K::ValueList);
            EXPECT_EQ(summary.Left, 465);
            // Columns are 201 pixels apart (465 - 264), so a box of 135 that also covers the next
            // column is 135 + 201 = 336 wide.
            EXPECT_EQ(summary.Width, 336); // over the empty slot 4
            // The same field also has a typed box. The default configuration shows the value list,
            // so the typed one must stay out of view.
            EXPECT_FALSE(l.control(col(n, "_TEXT_FIELD1"), K::Plain).InView);
            EXPECT_EQ(l.control(col(n, "_MONEY"), K::Number).Top, c.rowTwoTop);
            EXPECT_EQ(l.control(col(n, "_MONEY"), K::Number).Width, 135); // only spare texts widen
            EXPECT_EQ(l.control(col(n, "_EMPLOYEE_NAME"), K::Picker).Width, 135);
            // Label 4 is absent although the summary stretches across that slot: widening a
            // control does not light the label of the slot it covers.
            EXPECT_EQ(l.visibleLabels(), QStringList({"1", "2", "3", "5", "6", "21"}));
            EXPECT_EQ(l.layout.Label(1).Caption, n.IdCaption);
            EXPECT_EQ(l.layout.Label(5).Caption, n.MoneyCaption);
            EXPECT_EQ(l.layout.Label(21).Top, c.noteLabelTop);
            EXPECT_EQ(l.note(n).Top, c.noteTop);
            // The Sale dialog is the one combination that differs, 11 pixels higher than the 162
            // of the table. Its rows and note are still expected at the same tops as for Purchase.
            EXPECT_EQ(l.height, c.panel == TPaymentPanel::Dialog && f == TPaymentFamily::Sale ? 173 : c.height);
        }
    }
}

// Slots run four to a row, so 5 to 8 are row 2 and 17 to 20 are row 5, while slot 21 is the note
// in a row of its own at 110. The tops are 10, 30, 50, 70, 90 and 110. An empty row is not always
// taken: with rows 2 and 4 used the note skips the empty row 3 and goes to row 5, yet with rows 2,
// 3 and 5 used it does go into the gap at row 4.
TEST(PaymentPanel, DialogCasesOfTheSlotGrid)
{
    const QString note = col(stock, "_TEXT_NOTE");
    struct Case
    {
        const char *what;
        std::vector<TFieldConfigRow> rows;
        int noteTop; // -1: out of view
        QStringList labels;
    };
    const Case cases[] = {
        {"empty configuration: nothing but labels 1 and 2", {}, -1, {"1", "2"}},
        {"rows 2 to 5 empty with a note: the note under row 1", {row(note, "T", 21)}, 30, {"1", "2", "21"}},
        {"rows 2 and 4 used: row 5", {row(col(stock, "_ID"), "T", 5), row(col(stock, "_MONEY"), "T", 13), row(note, "T", 21)},
         90, {"1", "2", "5", "13", "21"}},
        {"rows 2, 3 and 5 used: row 4",
         {row(col(stock, "_ID"), "T", 6), row(col(stock, "_MONEY"), "T", 10), row(col(stock, "_DATE"), "D", 18), row(note, "T", 21)},
         70, {"1", "2", "6", "10", "18", "21"}},
        {"row 2 empty, rows 3 to 5 used: the note stays",
         {row(col(stock, "_ID"), "T", 9), row(col(stock, "_MONEY"), "T", 14), row(col(stock, "_DATE"), "D", 19), row(note, "T", 21)},
         110, {"1", "2", "9", "14", "19", "21"}},
        {"no note: nothing moves", {row(col(stock, "_ID"), "T", 5)}, -1, {"1", "2", "5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Laid l(stock, TPaymentPanel::Dialog, c.rows);
        const TPlacedControl &n = l.note(stock);
        if (c.noteTop < 0)
            EXPECT_FALSE(n.InView);
        else {
            EXPECT_TRUE(n.InView);
            EXPECT_EQ(n.Top, c.noteTop);
            // The note's label has to move with the note, keeping its distance of 4 pixels on the
            // dialog.
            EXPECT_EQ(l.layout.Label(21).Top, c.noteTop + 4);
        }
        EXPECT_EQ(l.visibleLabels(), c.labels);
        // No row in the table uses slot 1 or 2, so nothing may overwrite these two captions.
        EXPECT_EQ(l.layout.Label(1).Caption, u8("记录编号")); // the start captions stay
        EXPECT_EQ(l.layout.Label(2).Caption, u8("付款日期"));
    }
}

// An empty configuration shows labels 1 and 2 with their design captions on every panel of
// both members: the receipt panels say "付款日期" too; a field placed in slot 2 captions it.
TEST(PaymentPanel, TheDesignCaptionsOfLabelsOneAndTwoAreThePaymentWords)
{
    for (TPaymentFamily f : {TPaymentFamily::Purchase, TPaymentFamily::Sale})
        for (TPaymentPanel panel : {TPaymentPanel::Dialog, TPaymentPanel::Partner, TPaymentPanel::Bill}) {
            // Family and panel packed into one number, the family in the tens, so that a failure
            // names the pair.
            SCOPED_TRACE(int(f) * 10 + int(panel));
            const TPaymentNames &n = PaymentNames(f);
            Laid empty(n, panel, {});
            EXPECT_EQ(empty.visibleLabels(), QStringList({"1", "2"}));
            EXPECT_EQ(empty.layout.Label(1).Caption, u8("记录编号"));
            EXPECT_EQ(empty.layout.Label(2).Caption, u8("付款日期"));
            // The caption is passed explicitly, since the helper would otherwise use the column
            // name and the check below compares with the member's own date caption.
            Laid dated(n, panel, {row(col(n, "_DATE"), "D", 2, n.DateCaption)});
            EXPECT_EQ(dated.layout.Label(2).Caption, n.DateCaption);
        }
}

// Every slot label ends 2 pixels before its control, but for those of rows 4 and 5 in
// columns 1, 3 and 4, which end a pixel further left.
TEST(PaymentPanel, TheLabelRightEdgesOfTheSlotGrid)
{
    // An empty configuration is enough here: hidden labels have their positions too, so all 21 can
    // be measured though only two of them show.
    Laid l(stock, TPaymentPanel::Dialog, {});
    const int rights[21] = {61, 262, 463, 664, 61, 262, 463, 664, 61, 262, 463, 664,
                            60, 262, 462, 663, 60, 262, 462, 663, 61};
    for (int slot = 1; slot <= 21; ++slot)
        EXPECT_EQ(l.layout.Label(slot).Right, rights[slot - 1]) << slot;
}

// Widths grow by 201 for each further column: from slot 6 over two more, 135 + 2 * 201 = 537, and
// from slot 5 over three, 135 + 3 * 201 = 738. Slots 4 and 8 are in the last column and have
// nothing to their right. Slot 1 stays at 135 even though the rest of its row is empty.
TEST(PaymentPanel, OnlySpareTextsWidenAndBadSlotsPlaceNothing)
{
    struct Case
    {
        const char *what;
        TFieldConfigRow r;
        K kind;
        int width;
        bool inView;
    };
    const Case cases[] = {
        {"amount in slot 5 stays 135", row(col(stock, "_MONEY"), "T", 5), K::Number, 135, true},
        {"spare text in slot 5 spans the row", row(col(stock, "_TEXT_FIELD2"), "T", 5), K::Plain, 738, true},
        {"spare text in slot 6 over two", row(col(stock, "_TEXT_FIELD2"), "DT", 6), K::ValueList, 537, true},
        {"spare text in slot 4 never widens", row(col(stock, "_TEXT_FIELD2"), "T", 4), K::Plain, 135, true},
        {"spare text in slot 8 never widens", row(col(stock, "_TEXT_FIELD3"), "T", 8), K::Plain, 135, true},
        {"spare text in slot 1 never widens", row(col(stock, "_TEXT_FIELD4"), "T", 1), K::Plain, 135, true},
        {"a fraction places nothing", row(col(stock, "_TEXT_FIELD1"), "T", 3.5), K::Plain, 135, false},
        {"slot 0 places nothing", row(col(stock, "_MONEY"), "T", 0), K::Number, 135, false},
        {"slot 25 places nothing", row(col(stock, "_MONEY"), "T", 25), K::Number, 135, false},
        {"the employee typed is not shown", row(col(stock, "_EMPLOYEE_NAME"), "T", 6), K::Picker, 135, false},
        {"a date typed is not shown", row(col(stock, "_DATE_FIELD1"), "T", 6), K::Date, 135, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Laid l(stock, TPaymentPanel::Dialog, {c.r});
        // A field that is not placed still has its control in the layout, so the lookup succeeds
        // and only InView tells the two cases apart.
        const TPlacedControl &p = l.control(c.r.FieldName, c.kind);
        EXPECT_EQ(p.InView, c.inView);
        // The width counts only for a control in view; the 135 in the other table rows is not
        // compared.
        if (c.inView) {
            EXPECT_EQ(p.Width, c.width);
        }
        // A control out of view keeps every label as it was.
        if (!c.inView) {
            EXPECT_EQ(l.visibleLabels(), QStringList({"1", "2"}));
        }
    }
}

TEST(PaymentPanel, TwoRowsInOneSlotKeepTheLaterCaption)
{
    // Both rows carry the same order, 7, so the later one is decided by the position in the list.
    // The two controls end up at the same height, and neither is pushed to another slot.
    Laid l(stock, TPaymentPanel::Dialog,
           {row(col(stock, "_ID"), "T", 7, u8("甲")), row(col(stock, "_MONEY"), "T", 7, u8("乙"))});
    EXPECT_EQ(l.control(col(stock, "_ID"), K::Plain).Top, l.control(col(stock, "_MONEY"), K::Number).Top);
    EXPECT_EQ(l.layout.Label(7).Caption, u8("乙"));
}

TEST(PaymentPanel, PartnerAndBillPanelHeights)
{
    struct Case
    {
        const char *what;
        TPaymentPanel panel;
        std::vector<TFieldConfigRow> rows;
        int height;
    };
    // The partner height is the lowest top in use below row 1 plus 25. So 75 and 115 mean tops of
    // 50 and 90, two rows of 20 apart, just as slots 12 and 19 lie in rows 3 and 5. The bill panel
    // works differently: without a note it is 110, with one it is the note's top plus 28.
    const Case cases[] = {
        {"partner, slots 1 and 12", TPaymentPanel::Partner,
         {row(col(stock, "_ID"), "T", 1), row(col(stock, "_MONEY"), "T", 12)}, 75},
        {"partner, slots 1 and 19", TPaymentPanel::Partner,
         {row(col(stock, "_ID"), "T", 1), row(col(stock, "_MONEY"), "T", 19)}, 115},
        // Nothing below row 1: 0 + 25, and not less than the boxes of row 1 (7 + 20).
        {"partner, nothing below row 1", TPaymentPanel::Partner, {row(col(stock, "_ID"), "T", 1)}, 27},
        {"partner, nothing configured", TPaymentPanel::Partner, {}, 25},
        {"bill, no note", TPaymentPanel::Bill, {row(col(stock, "_ID"), "T", 1)}, 110},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Laid(stock, c.panel, c.rows).height, c.height);
    }
}

TEST(PaymentPanel, TheBillPanelMovesTheFirstColumnUpWithEveryControlOfTheSlot)
{
    // Rows 2 and 3 empty; spare texts in the first and third column of row 4; no note.
    {
        Laid l(stock, TPaymentPanel::Bill,
               {row(col(stock, "_TEXT_FIELD1"), "T", 13, u8("甲")), row(col(stock, "_TEXT_FIELD2"), "T", 15, u8("乙"))});
        // Slot 13 moves up to slot 5, from 67 to 27, and its caption goes along to label 5 while
        // label 13 goes dark. The text in slot 15 is in the third column and keeps its place at
        // 67.
        EXPECT_EQ(l.control(col(stock, "_TEXT_FIELD1"), K::Plain).Top, 27);
        EXPECT_EQ(l.layout.Label(5).Caption, u8("甲"));
        EXPECT_TRUE(l.layout.Label(5).Visible);
        EXPECT_FALSE(l.layout.Label(13).Visible);
        EXPECT_EQ(l.control(col(stock, "_TEXT_FIELD2"), K::Plain).Top, 67);
        EXPECT_EQ(l.height, 110);
    }
    // A date in slot 17 has no recorded control: it moves all the same, into row 3 when
    // row 2 is used and row 3 is empty; the note then goes under it into row 4.
    {
        // Slot 17 would stand at 87. Moving into slot 9 puts the date at 47, which frees row 4 at
        // 67 for the note, and the height follows from the note: 67 + 28 = 95.
        Laid l(stock, TPaymentPanel::Bill,
               {row(col(stock, "_MONEY"), "T", 5), row(col(stock, "_DATE_FIELD1"), "D", 17, u8("到期")),
                row(col(stock, "_TEXT_NOTE"), "T", 21)});
        EXPECT_EQ(l.control(col(stock, "_DATE_FIELD1"), K::Date).Top, 47);
        EXPECT_EQ(l.layout.Label(9).Caption, u8("到期"));
        EXPECT_EQ(l.note(stock).Top, 67);
        EXPECT_EQ(l.layout.Label(21).Top, 70);
        EXPECT_EQ(l.height, 95);
    }
}

TEST(PaymentPanel, EveryLayoutStartsWithAnEmptySlotRegister)
{
    // The panel laid out again after a change of the configuration starts from nothing: a
    // spare text that was in slot 9 does not widen or move what now stands there.
    TFieldLayout first(PaymentFieldMember(stock, TPaymentPanel::Bill));
    LayoutPaymentPanel(first, TPaymentPanel::Bill, {row(col(stock, "_TEXT_FIELD1"), "T", 9)});
    Laid again(stock, TPaymentPanel::Bill, {row(col(stock, "_MONEY"), "T", 9)});
    EXPECT_EQ(again.layout.SlotControl(9), nullptr);
    EXPECT_EQ(again.control(col(stock, "_MONEY"), K::Number).Width, 135);
    EXPECT_FALSE(again.control(col(stock, "_TEXT_FIELD1"), K::Plain).InView);
}

} // namespace
