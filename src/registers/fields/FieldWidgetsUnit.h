#pragma once
#include "registers/fields/FieldLayoutUnit.h"

#include <vector>

class QLabel;
class QWidget;
class TDataSource;

// The controls of a field area: one data control per column of a member that a window can
// ever show (two for a spare text column), all created at once, and the slot labels. Apply
// puts them where a TFieldLayout says and binds the ones it bound.
class TFieldWidgets
{
public:
    // `withLabels`: the slot labels of the edit window (the settings window has buttons).
    // `plainBoxes`: dates, value lists and pickers that are typed into become plain edits (the
    // read-only card).
    TFieldWidgets(QWidget *area, const TFieldLayout &layout, bool withLabels,
                  bool plainBoxes = false);

    // Geometry, visibility, tab stops and order, bindings to `source` (none: unbound) and
    // label captions, from `layout` (made over the same member as the constructor's).
    // `readOnly`: the controls only show (the settings window's preview).
    void Apply(const TFieldLayout &layout, TDataSource *source, bool readOnly = false);

    // The widget of the layout's control number `index`, of a column's control, or nullptr.
    QWidget *Widget(std::size_t index) const { return m_widgets.at(index); }
    QWidget *Widget(const TFieldLayout &layout, const QString &fieldName,
                    TFieldControlKind kind) const;
    // The label of a slot (1 to SlotCount), or nullptr.
    QLabel *Label(int slot) const;

private:
    std::vector<QWidget *> m_widgets; // parallel to TFieldLayout::Controls()
    std::vector<QLabel *> m_labels;   // index 0 unused
};
