/*
 * Works out, as plain data, where each control of a record form stands, what its slot label reads
 * and in which order it is tabbed to. The constructor creates the controls and labels;
 * LayoutFields then binds the fixed columns of each row, offers the row to the member's placers
 * and ends with TidyLayout, which reads the finished captions. A label reading kUndefinedCaption
 * is what marks its slot as empty, so captions are state and not just text. m_slotControls holds
 * indexes into m_controls, so that vector must keep its order and size after construction.
 */
#include "registers/fields/FieldLayoutUnit.h"

#include <cmath>

TFieldLayout::TFieldLayout(const TFieldMember &member, bool preview, bool card)
    : m_member(member), m_preview(preview), m_card(card),
      m_grid(preview ? member.PreviewGrid : member.Grid),
      m_fixed(preview ? member.PreviewFixedFields : member.FixedFields)
{
    // m_fixed is this layout's own copy, so the card's tab orders replace the normal ones without
    // touching the shared member. A CardTabOrder of 0 or less keeps the normal order.
    if (card)
        for (TFixedField &fixed : m_fixed)
            if (fixed.CardTabOrder > 0)
                fixed.TabOrder = fixed.CardTabOrder;
    for (const TFixedField &fixed : m_fixed) {
        TPlacedControl c;
        c.FieldName = fixed.FieldName;
        c.Fixed = true;
        c.Kind = fixed.Kind;
        c.Left = fixed.Left;
        c.Width = fixed.Width;
        // The wide rows of the edit window lie out of view until their row binds them.
        c.InView = preview || !(fixed.WideRow || fixed.BindOnly);
        c.Top = c.InView ? fixed.Top : OutOfViewTop;
        m_controls.push_back(c);
    }
    for (const TFieldPlacer &placer : member.Placers)
        for (const QString &field : placer.Fields) {
            // Control matches a fixed column whatever the kind, so such a column gets no second
            // control here. A free column gets one control per distinct kind: listed as Plain by
            // two placers and as Date by a third, it has two.
            if ((placer.PreviewOnly && !preview) || Control(field, placer.Control))
                continue;
            TPlacedControl c;
            c.FieldName = field;
            c.Kind = placer.Control;
            c.Left = m_grid.Lefts[0];
            c.Top = OutOfViewTop;
            c.Width = m_grid.Width;
            c.Height = placer.Height;
            m_controls.push_back(c);
        }

    m_labels.resize(std::size_t(member.SlotCount) + 1);
    for (int n = 1; n <= std::min(m_grid.LastGridSlot(), member.SlotCount); ++n) {
        m_labels[std::size_t(n)].Right = m_grid.LeftOf(n) - 2;
        m_labels[std::size_t(n)].Top = m_grid.TopOf(n) + m_grid.LabelDrop;
    }
    // A fixed column's label follows the column's own place, replacing the grid position set
    // above.
    for (const TFixedField &fixed : m_fixed) {
        if (fixed.Slot < 1 || fixed.Slot > member.SlotCount)
            continue;
        TSlotLabel &label = m_labels[std::size_t(fixed.Slot)];
        label.Right = fixed.Left - 2;
        label.Top = fixed.Top + fixed.LabelDrop;
    }
    // Applied after both position passes, so a right edge listed here overrides them.
    for (const auto &[slot, right] : m_grid.LabelRights)
        if (slot >= 1 && slot <= member.SlotCount)
            m_labels[std::size_t(slot)].Right = right;
    // The labels of the first slots (code, name) start with their fields' usual captions.
    for (int n = 1; n < m_grid.FirstFreeSlot && n <= member.SlotCount; ++n)
        if (const TConfigFieldKind *kind = member.FixedKindOfSlot(n))
            m_labels[std::size_t(n)].Caption = kind->DefaultCaption;
    // Index 0 captions slot 1. These texts replace the default captions, and a fixed column's
    // StartCaption below replaces both. A slot given a caption here no longer counts as empty.
    for (std::size_t n = 0; n < member.StartCaptions.size() && int(n) < member.SlotCount; ++n)
        m_labels[n + 1].Caption = member.StartCaptions[n];
    for (const TFixedField &fixed : m_fixed)
        if (!fixed.StartCaption.isEmpty() && fixed.Slot >= 1 && fixed.Slot <= member.SlotCount)
            m_labels[std::size_t(fixed.Slot)].Caption = fixed.StartCaption;
    // Sized for the larger of the grid and the label count, since a placer's LastSlot may lie
    // beyond the grid.
    m_slotControls.assign(std::size_t(std::max(m_grid.LastGridSlot(), member.SlotCount)) + 1, -1);
}

TPlacedControl *TFieldLayout::Control(const QString &fieldName, TFieldControlKind kind)
{
    for (TPlacedControl &c : m_controls)
        if (c.FieldName == fieldName && (c.Fixed || c.Kind == kind))
            return &c;
    return nullptr;
}

TPlacedControl *TFieldLayout::FixedControl(const QString &fieldName)
{
    for (TPlacedControl &c : m_controls)
        if (c.Fixed && c.FieldName == fieldName)
            return &c;
    return nullptr;
}

const TPlacedControl *TFieldLayout::SlotControl(int slot) const
{
    if (slot < 1 || slot >= int(m_slotControls.size()) || m_slotControls[std::size_t(slot)] < 0)
        return nullptr;
    return &m_controls[std::size_t(m_slotControls[std::size_t(slot)])];
}

bool TFieldLayout::RowEmpty(int row) const
{
    // Rows count from 1: with four columns, row 2 covers slots 5 to 8.
    for (int slot = (row - 1) * m_grid.Columns + 1; slot <= row * m_grid.Columns; ++slot)
        if (!SlotEmpty(slot))
            return false;
    return true;
}

void TFieldLayout::bindFixed(const TFixedField &fixed, const QString &caption)
{
    m_labels[std::size_t(fixed.Slot)].Caption = caption;
    // Found for each entry of m_fixed, because the constructor made a fixed control for every one.
    TPlacedControl *c = FixedControl(fixed.FieldName);
    c->Bound = true;
    // A bind-only column gets its data and its caption but keeps the place, tab order and stacking
    // it had.
    if (fixed.BindOnly)
        return;
    c->InView = true;
    c->TabOrder = fixed.TabOrder;
    c->Left = fixed.Left;
    c->Top = fixed.Top;
    c->Raised = ++m_raised;
    if (fixed.Recorded && fixed.Slot <= m_grid.LastGridSlot())
        m_slotControls[std::size_t(fixed.Slot)] = int(c - m_controls.data());
}

void TFieldLayout::LayoutFields(const std::vector<TFieldConfigRow> &rows)
{
    // With no rows and no fallback rows even TidyLayout is skipped, so undefined labels stay
    // visible.
    if (rows.empty() && m_member.NoRowsRows.empty())
        return;
    for (const TFieldConfigRow &row : rows.empty() ? m_member.NoRowsRows : rows) {
        // A fixed column is bound first and still offered to the placers, which may then move it
        // or recolour its label. PlacedOnly columns depend on the placers alone.
        for (const TFixedField &fixed : m_fixed)
            if (fixed.FieldName == row.FieldName && !fixed.PlacedOnly)
                bindFixed(fixed, row.DisplayName);
        PlaceField(row.FieldName, row.FindType, row.Order, row.DisplayName);
    }
    TidyLayout();
}

TPlacedControl *TFieldLayout::PlaceField(const QString &fieldName, const QString &findType,
                                         double slot, const QString &caption)
{
    m_lastSlot = 0;
    // The first placer that accepts the row ends the search, even if the slot was unusable and the
    // control was only bound, so the order of Placers matters.
    for (const TFieldPlacer &placer : m_member.Placers)
        if (TPlacedControl *c = Place(placer, fieldName, findType, slot, caption))
            return c;
    return nullptr;
}

TPlacedControl *TFieldLayout::Place(const TFieldPlacer &placer, const QString &fieldName,
                                    const QString &findType, double slot, const QString &caption)
{
    if ((placer.PreviewOnly && !m_preview) || !placer.Modes.contains(findType) ||
        !placer.Fields.contains(fieldName))
        return nullptr;
    TPlacedControl *c = Control(fieldName, placer.Control);
    if (!c)
        return nullptr;
    m_lastSlot = 0;
    c->Bound = true;
    c->NoTab = placer.NoTabStop;
    // A column can own several controls of different kinds. Showing one sends its free twins out
    // of view, unless the placer keeps them; their Bound flag is left as it is.
    for (TPlacedControl &other : m_controls)
        if (&other != c && !other.Fixed && other.FieldName == fieldName && !placer.KeepsTwin) {
            other.Top = OutOfViewTop;
            other.InView = false;
        }
    if (placer.AtFixedPlace) {
        // The row's slot number is ignored here. A column without a fixed place is bound where it
        // stands, and LastPlacedSlot reads 0.
        if (const TFixedField *fixed = m_member.FixedField(fieldName)) {
            c->TabOrder = fixed->TabOrder;
            c->Top = fixed->Top;
            c->Left = fixed->Left;
            c->InView = true;
            c->Raised = ++m_raised;
            if (placer.Width > 0)
                c->Width = placer.Width;
            m_lastSlot = fixed->Slot;
            TSlotLabel &label = m_labels[std::size_t(fixed->Slot)];
            label.Caption = caption;
            label.Blue = placer.BlueCaption;
            label.Red = placer.RedCaption;
        }
        return c;
    }
    const int first = placer.FirstSlot > 0 ? placer.FirstSlot : m_grid.FirstFreeSlot;
    const int last = placer.LastSlot > 0 ? placer.LastSlot : m_grid.LastGridSlot();
    // The slot number is a double: 7 can be placed, 7.5 cannot. The SlotCount test keeps n within
    // m_labels, whatever LastSlot the placer names.
    const bool gridSlot = slot == std::floor(slot) && slot >= first && slot <= last &&
                          slot <= m_member.SlotCount;
    if (gridSlot) {
        const int n = int(slot);
        c->TabOrder = n;
        c->Top = m_grid.TopOf(n);
        const bool inGrid = n <= m_grid.LastGridSlot();
        // Columns count from 0, so 2 is the third and 3 the fourth. A left of 0 means no override.
        c->Left = placer.ThirdColumnLeft && inGrid && m_grid.Column(n) == 2    ? placer.ThirdColumnLeft
                  : placer.FourthColumnLeft && inGrid && m_grid.Column(n) == 3 ? placer.FourthColumnLeft
                                                                               : m_grid.LeftOf(n);
        c->InView = true;
        c->Raised = ++m_raised;
        if (m_preview)
            c->Width = m_grid.Width;
        // Comes last so that the placer's own width beats the preview's grid width.
        if (placer.Width > 0)
            c->Width = placer.Width;
        m_lastSlot = n;
        m_labels[std::size_t(n)].Caption = caption;
        m_labels[std::size_t(n)].Blue = placer.BlueCaption;
        m_labels[std::size_t(n)].Red = placer.RedCaption;
        // Not recorded in the preview, these controls are passed over by the widening loop of
        // TidyLayout, which goes by the records.
        if (placer.Recorded && !m_preview)
            m_slotControls[std::size_t(n)] = int(c - m_controls.data());
    }
    // Reached with an unusable slot too: the control is then bound, but neither its place nor a
    // caption has been set.
    return c;
}

void TFieldLayout::ClearSlot(int slot)
{
    if (slot < 1 || slot > m_grid.LastGridSlot())
        return;
    // Tab order alone could match a fixed control standing elsewhere, so the top has to agree as
    // well. The search goes on after a hit, because several controls can share a slot.
    for (TPlacedControl &c : m_controls)
        if (c.InView && c.TabOrder == slot && c.Top == m_grid.TopOf(slot)) {
            c.Top = OutOfViewTop;
            c.InView = false;
        }
    m_labels[std::size_t(slot)].Caption = kUndefinedCaption;
    m_slotControls[std::size_t(slot)] = -1;
}

void TFieldLayout::TidyLayout()
{
    for (int s = m_grid.HideFrom > 0 ? m_grid.HideFrom : m_grid.FirstFreeSlot; s <= m_member.SlotCount; ++s)
        if (SlotEmpty(s))
            m_labels[std::size_t(s)].Visible = false;

    // The card's name edit covers an empty slot 3 whatever the rows said.
    if (m_card && m_member.CardWidensName && m_grid.FirstFreeSlot <= 3 && SlotEmpty(3))
        if (const TConfigFieldKind *name = m_member.FixedKindOfSlot(2))
            if (TPlacedControl *c = FixedControl(name->FieldName))
                c->Width = m_grid.Width + m_grid.WidenStep;
    // Set before the loop below, which sets the width again if this control is recorded and passes
    // the loop's tests.
    if (!m_preview && m_member.WidenWhileSlotEmpty > 0 && SlotEmpty(m_member.WidenWhileSlotEmpty))
        if (TPlacedControl *c = Control(m_member.WidenWhileSlotEmptyField, TFieldControlKind::Plain))
            c->Width = m_grid.Width + m_grid.WidenStep;
    for (int s = 1; s <= m_grid.LastGridSlot(); ++s) {
        const int index = m_slotControls[std::size_t(s)];
        // Row counts from 0 here, so only the first WidenRows rows take part.
        if (index < 0 || s < m_grid.WidenFrom || m_grid.Row(s) + 1 > m_grid.WidenRows)
            continue;
        int run = 0;
        // Stops at the first used slot or at the start of the next row (column 0). In a
        // four-column grid with slot 5 recorded, 6 and 7 empty and 8 used, run is 2 and the width
        // becomes Width + 2 * WidenStep.
        for (int t = s + 1; t <= m_grid.LastGridSlot() && m_grid.Column(t) != 0 && SlotEmpty(t); ++t)
            ++run;
        // Without this flag a run of 0 sets the control back to the plain grid width.
        if (run == 0 && m_grid.WidenOnlyOverEmpty)
            continue;
        m_controls[std::size_t(index)].Width = m_grid.Width + run * m_grid.WidenStep;
    }

    if (!m_member.MoveWideRows)
        return;
    // Each wide row is told of the one handled before it, so the order of m_fixed decides which
    // gets the first choice of a grid row.
    const TFixedField *above = nullptr;
    for (const TFixedField &fixed : m_fixed)
        if (fixed.WideRow) {
            moveWideRow(fixed, above);
            above = &fixed;
        }
}

// The wide row moves up into the lowest empty grid row that lies below a used one, or under
// the first row when rows 2 and 3 are both empty; it only ever moves up. Below another wide
// row that has left its place (or never took it) while the last grid row is used, it takes
// that place instead. A row that moves into the grid hands its caption to the row's first slot.
// A row marked UnderLastUsedRow takes the row right under the last used one, or stays.
void TFieldLayout::moveWideRow(const TFixedField &fixed, const TFixedField *above)
{
    TSlotLabel &label = m_labels[std::size_t(fixed.Slot)];
    TPlacedControl *c = FixedControl(fixed.FieldName);
    if (label.Caption == kUndefinedCaption)
        return;
    auto moveTo = [&](int top, int gridRow) {
        if (label.Top <= top + fixed.MovedLabelDrop)
            return;
        c->Top = top;
        if (fixed.IntoGrid && gridRow > 0) {
            // The caption makes the grid row count as used, so the next wide row cannot pick it as
            // empty. The slot's label may have been hidden by TidyLayout and has to be shown
            // again. The emptied label tells the next wide row that this one has left its place.
            TSlotLabel &first = m_labels[std::size_t((gridRow - 1) * m_grid.Columns + 1)];
            first.Caption = label.Caption;
            first.Visible = true;
            label.Caption = kUndefinedCaption;
            label.Visible = false;
        } else {
            label.Top = top + fixed.MovedLabelDrop;
        }
    };
    if (fixed.UnderLastUsedRow) {
        for (int k = 2; k <= m_grid.Rows; ++k) {
            bool emptyBelow = true;
            // Every row from k down must be empty. With five rows and rows 1, 2 and 4 used, k = 5
            // is the first that fits; row 3 is passed over because row 4 lies below it.
            for (int r = k; r <= m_grid.Rows; ++r)
                emptyBelow = emptyBelow && RowEmpty(r);
            if (emptyBelow) {
                moveTo(m_grid.Top + m_grid.RowStep * (k - 1), k);
                return;
            }
        }
        return;
    }
    if (above && m_labels[std::size_t(above->Slot)].Caption == kUndefinedCaption &&
        !RowEmpty(m_grid.Rows)) {
        // Row 0 stands for no grid row: the label keeps its caption and moves along with the
        // control.
        moveTo(above->Top, 0);
        return;
    }
    // With rows 1 and 2 used and 3 to 5 empty, k = 5 and k = 4 fail because the row above is empty
    // too, and k = 3 fits, giving a top of Top + 2 * RowStep.
    for (int k = m_grid.Rows; k >= 3; --k) {
        if (!RowEmpty(k) || RowEmpty(k - 1))
            continue;
        moveTo(m_grid.Top + m_grid.RowStep * (k - 1), k);
        return;
    }
    // The loop ends at row 3 and so cannot offer row 2 itself.
    if (RowEmpty(2) && RowEmpty(3))
        moveTo(m_grid.Top + m_grid.RowStep, 2);
}
