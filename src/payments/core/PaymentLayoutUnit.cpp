/*
 * Builds the slot-layout descriptions for the two payment families and three panels, then runs the
 * layout and the extra moves of the bill panel. PaymentFieldMember supplies the description a
 * layout works from; LayoutPaymentPanel fills that layout from the configuration rows;
 * PaymentPanelHeight measures the result, so it must run after the layout. The moves and the
 * height both work on the label and control positions held in the TFieldLayout and keep no state
 * of their own.
 */
#include "payments/core/PaymentLayoutUnit.h"

#include "payments/core/PaymentFieldsUnit.h"
#include "platform/text/Utf8.h"

#include <algorithm>

namespace {

// Numbers run from 1, so a count of 4 gives the column name with the suffixes 1 to 4.
QStringList numbered(const TPaymentNames &names, const char *middle, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << names.Column(middle) + QString::number(i);
    return out;
}

TFieldMember makeMember(const TPaymentNames &names, TPaymentPanel panel)
{
    using K = TFieldControlKind;
    TFieldMember m;
    m.ConfigTable = names.FieldTable;
    m.SlotCount = 21;
    m.DefaultRows = DefaultPaymentRows(names);
    const QStringList texts = numbered(names, "_TEXT_FIELD", 4);
    const QStringList numbers = numbered(names, "_NUMBER_FIELD", 3);
    const QString note = names.Column("_TEXT_NOTE");
    // The spare texts are listed twice, once as value lists and once as plain boxes, because
    // either placer may be configured for them. They are also the entries whose last flag is true.
    m.Placers = {
        {QStringLiteral("PlaceDateField"), {QStringLiteral("D")},
         numbered(names, "_DATE_FIELD", 2) + QStringList{names.Column("_DATE")}, K::Date, false},
        {QStringLiteral("PlaceChoiceField"), {QStringLiteral("DT")}, texts, K::ValueList, true},
        {QStringLiteral("PlaceChoiceField"), {QStringLiteral("DT")},
         {names.Column("_EMPLOYEE_NAME")}, K::Picker, false},
        {QStringLiteral("PlaceTextField"), {QStringLiteral("T")}, texts, K::Plain, true},
        {QStringLiteral("PlaceTextField"), {QStringLiteral("T")}, {names.Column("_ID"), note},
         K::Plain, false},
        {QStringLiteral("PlaceNumberField"), {QStringLiteral("T")},
         numbers + QStringList{names.Column("_MONEY")}, K::Number, false},
    };
    const bool dialog = panel == TPaymentPanel::Dialog;
    m.Grid.Top = dialog ? 10 : 7;
    m.Grid.LabelDrop = dialog ? 4 : 3;
    m.Grid.FirstFreeSlot = 1;
    m.Grid.HideFrom = 3;  // "记录编号" and the date caption stay, whatever they read
    m.Grid.WidenFrom = 2; // slot 1 never widens
    // The labels of the lower two rows end a pixel further left in columns 1, 3 and 4.
    m.Grid.LabelRights = TSlotGrid::LowerRowLabelRights(false);
    // The design captions of labels 1 and 2: the receipt panels keep the payment word.
    m.StartCaptions = {u8("记录编号"), u8("付款日期")};
    // The note takes slot 21, one past the 20 grid slots, and its top is where a sixth row would
    // start: 10 + 5 * 20 = 110 in the dialog, 7 + 5 * 20 = 107 elsewhere.
    TFixedField n;
    n.FieldName = note;
    n.Slot = 21;
    n.TabOrder = 21;
    n.Left = 63;
    n.Top = dialog ? 110 : 107;
    n.Width = 738;
    n.ObjectName = QStringLiteral("QXDBEdit_") + note;
    n.WideRow = true;
    n.LabelDrop = dialog ? 4 : 3;
    n.MovedLabelDrop = dialog ? 4 : 2;
    m.FixedFields = {n};
    // Off for the bill panel, whose note row is moved by TidyBillPanel instead.
    m.MoveWideRows = panel != TPaymentPanel::Bill;
    m.FieldCaption = nullptr;
    // A copy, so it has to follow the last change to m.Grid.
    m.PreviewGrid = m.Grid;
    return m;
}

} // namespace

const TFieldMember &PaymentFieldMember(const TPaymentNames &names, TPaymentPanel panel)
{
    // Built once, on the first call, and kept for the run, so the returned reference stays valid.
    // The panel value is the column index: the entries of each row must keep the order of
    // TPaymentPanel.
    static const TFieldMember members[2][3] = {
        {makeMember(PaymentNames(TPaymentFamily::Purchase), TPaymentPanel::Dialog),
         makeMember(PaymentNames(TPaymentFamily::Purchase), TPaymentPanel::Partner),
         makeMember(PaymentNames(TPaymentFamily::Purchase), TPaymentPanel::Bill)},
        {makeMember(PaymentNames(TPaymentFamily::Sale), TPaymentPanel::Dialog),
         makeMember(PaymentNames(TPaymentFamily::Sale), TPaymentPanel::Partner),
         makeMember(PaymentNames(TPaymentFamily::Sale), TPaymentPanel::Bill)},
    };
    return members[names.Family == TPaymentFamily::Purchase ? 0 : 1][int(panel)];
}

void LayoutPaymentPanel(TFieldLayout &layout, TPaymentPanel panel,
                        const std::vector<TFieldConfigRow> &rows)
{
    layout.LayoutFields(rows);
    if (rows.empty())
        layout.TidyLayout(); // an empty configuration is tidied too: only labels 1 and 2 show
    if (panel == TPaymentPanel::Bill)
        TidyBillPanel(layout);
}

void TidyBillPanel(TFieldLayout &layout)
{
    // Slots 5, 9, 13 and 17 are the first column of rows 2 to 5. Fields in the other columns stay
    // where they are.
    const TSlotGrid &grid = layout.Grid();
    auto empty = [&](int slot) { return layout.SlotEmpty(slot); };
    auto rowEmpty = [&](int row) { return layout.RowEmpty(row); };
    // Every control standing in the slot, the widened ones included, goes with its caption.
    auto move = [&](int from, int to) {
        const int fromTop = grid.TopOf(from), toTop = grid.TopOf(to);
        // Only Top changes, since source and target share a column. Fixed controls are skipped
        // because the note row is moved separately below.
        for (TPlacedControl &c : layout.Controls())
            if (c.InView && !c.Fixed && c.Top == fromTop && c.Left == grid.LeftOf(from))
                c.Top = toTop;
        TSlotLabel &source = layout.Labels()[std::size_t(from)];
        TSlotLabel &target = layout.Labels()[std::size_t(to)];
        target.Caption = source.Caption;
        target.Visible = true;
        target.Blue = source.Blue;
        target.Red = source.Red;
        source.Caption = kUndefinedCaption;
        source.Visible = false;
    };
    // The order matters: each test sees the moves made before it. With rows 2 and 3 empty and
    // slots 13 and 17 filled, 13 goes to 5 here and 17 then goes to 9 in the next step.
    if (rowEmpty(2) && rowEmpty(3)) {
        if (!empty(13))
            move(13, 5);
        else if (!empty(17))
            move(17, 5);
    }
    if (rowEmpty(3)) {
        if (!empty(13))
            move(13, 9);
        else if (!empty(17))
            move(17, 9);
    }
    if (rowEmpty(4) && !empty(17))
        move(17, 13);

    // Needs at least one fixed field in the member; makeMember supplies the note.
    const TFixedField &fixed = layout.Member().FixedFields.front();
    TSlotLabel &note = layout.Labels()[std::size_t(fixed.Slot)];
    TPlacedControl *edit = layout.FixedControl(fixed.FieldName);
    auto noteUp = [&](bool when, int row) {
        const int top = grid.TopOf((row - 1) * grid.Columns + 1);
        const int labelTop = top + grid.LabelDrop;
        // The last test keeps the note from moving down again. Once it stands in row 2 with its
        // label at 27 + 3 = 30, the call for row 3, with 47 + 3 = 50, does nothing.
        if (!when || note.Caption == kUndefinedCaption || note.Top <= labelTop)
            return;
        note.Top = labelTop;
        if (edit && edit->InView)
            edit->Top = top;
    };
    noteUp(rowEmpty(2) && rowEmpty(3), 2);
    noteUp(rowEmpty(3), 3);
    noteUp(rowEmpty(4), 4);
    noteUp(rowEmpty(5), 5);
}

int PaymentPanelHeight(const TFieldLayout &layout, TPaymentPanel panel, const TPaymentNames &names)
{
    if (panel == TPaymentPanel::Dialog)
        return names.Family == TPaymentFamily::Purchase ? 162 : 173;
    const TFixedField &fixed = layout.Member().FixedFields.front();
    if (panel == TPaymentPanel::Bill) {
        const TPlacedControl *edit = nullptr;
        for (const TPlacedControl &c : layout.Controls())
            if (c.Fixed && c.FieldName == fixed.FieldName)
                edit = &c;
        const int labelTop = layout.Label(fixed.Slot).Top;
        return edit && edit->Top > labelTop ? labelTop : edit->Top + 28;
    }
    // The lowest visible label from slot 3 on (none counts as 0), plus 25; never less than the
    // first row's boxes need, so row 1 alone stays in view above the grid.
    int lowest = 0;
    // Labels 1 and 2 are always shown and would say nothing about the rows in use. A lowest label
    // in row 2 of the partner panel stands at 30 and gives 55; the note label at 110 gives 135.
    for (int slot = 3; slot <= layout.Member().SlotCount; ++slot)
        if (layout.Label(slot).Visible)
            lowest = std::max(lowest, layout.Label(slot).Top);
    const TSlotGrid &grid = layout.Grid();
    for (const TPlacedControl &c : layout.Controls())
        if (c.InView && c.Top == grid.Top)
            return std::max(lowest + 25, grid.Top + grid.Height);
    return lowest + 25;
}
