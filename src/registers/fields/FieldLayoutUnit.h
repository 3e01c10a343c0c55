#pragma once
#include "registers/fields/FieldConfigUnit.h"

#include <vector>

// The layout pass of a record window over a member's configuration rows, without widgets:
// which control of which column is bound, where it stands, its tab order and width, and what
// every slot label reads. Windows apply the result to their controls (TFieldWidgets).

// Where a control stands, in pixels of the field area.
struct TPlacedControl
{
    QString FieldName;
    TFieldControlKind Kind = TFieldControlKind::Plain;
    bool Fixed = false;  // a column bound by name (code, name, note)
    bool Bound = false;  // a row placed it: data field and data source set, tab stop on
    bool InView = false; // inside the field area; otherwise below it, out of view
    bool NoTab = false;  // shown, never tabbed to
    int TabOrder = -1;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;      // 0: the grid's
    int Raised = 0;      // the later a control was placed, the higher it lies
};

struct TSlotLabel
{
    QString Caption = kUndefinedCaption;
    bool Visible = true;
    bool Blue = false;
    bool Red = false;
    int Right = 0; // its right edge, 2 pixels left of the slot's control
    int Top = 0;   // 4 pixels below the control's top
};

class TFieldLayout
{
public:
    // The top of a control out of view.
    static constexpr int OutOfViewTop = 1000;

    // `preview`: the settings window's preview (its own grid and fixed places, no widening).
    // `card`: the read-only card (the member's card tab orders and name widening).
    explicit TFieldLayout(const TFieldMember &member, bool preview = false, bool card = false);

    // Binds and places every row (in the order given, FIELD_ORDER order), then TidyLayout.
    // No rows: the member's NoRowsRows, or nothing when it has none.
    void LayoutFields(const std::vector<TFieldConfigRow> &rows);
    // Tries the member's placement routines in turn; the control placed, or nullptr.
    TPlacedControl *PlaceField(const QString &fieldName, const QString &findType, double slot,
                               const QString &caption);
    // One placement routine.
    TPlacedControl *Place(const TFieldPlacer &placer, const QString &fieldName,
                          const QString &findType, double slot, const QString &caption);
    // Sends every control standing in grid slot `slot` out of view and gives its label back
    // "未定义": the settings preview before a slot dialog's answer is placed.
    void ClearSlot(int slot);
    // Hides empty slot labels, widens recorded controls over the empty slots to their right,
    // pulls the wide rows (the note) up into an empty grid row below a used one.
    void TidyLayout();

    const TFieldMember &Member() const { return m_member; }
    bool Preview() const { return m_preview; }
    const TSlotGrid &Grid() const { return m_grid; }
    std::vector<TPlacedControl> &Controls() { return m_controls; }
    const std::vector<TPlacedControl> &Controls() const { return m_controls; }
    // The control of a column of the given kind (fixed columns: any kind), or nullptr.
    TPlacedControl *Control(const QString &fieldName, TFieldControlKind kind);
    TPlacedControl *FixedControl(const QString &fieldName);
    // Slot labels 1 to SlotCount (index 0 unused).
    std::vector<TSlotLabel> &Labels() { return m_labels; }
    const TSlotLabel &Label(int slot) const { return m_labels.at(std::size_t(slot)); }
    // The control recorded for a grid slot, or nullptr.
    const TPlacedControl *SlotControl(int slot) const;

    bool SlotEmpty(int slot) const { return Label(slot).Caption == kUndefinedCaption; }
    // Grid row 1 to Rows: empty when all its slot labels read "未定义".
    bool RowEmpty(int row) const;
    // The slot whose label the last PlaceField or Place captioned (0: none).
    int LastPlacedSlot() const { return m_lastSlot; }

private:
    void bindFixed(const TFixedField &fixed, const QString &caption);
    void moveWideRow(const TFixedField &fixed, const TFixedField *above);

    const TFieldMember &m_member;
    bool m_preview;
    bool m_card;
    TSlotGrid m_grid;
    std::vector<TFixedField> m_fixed;
    std::vector<TPlacedControl> m_controls;
    std::vector<TSlotLabel> m_labels;
    std::vector<int> m_slotControls; // index into m_controls, -1 when none
    int m_raised = 0;
    int m_lastSlot = 0;
};
