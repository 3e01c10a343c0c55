#pragma once
#include "Fun/QXFunRecords.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class TDataSet;
class TQXQuery;

// The configurable fields of an entity: one row of its field configuration table per column
// in use (caption, type, widths, input mode, sort flag, slot). One design serves every entity;
// a member (TFieldMember) names its table, its field kinds, its fixed slots, its default rows
// and the controls of its edit window, and the code here does the rest.

// The caption of a slot that no row fills.
inline const QString kUndefinedCaption = QStringLiteral("未定义");

// One row of a field configuration table.
struct TFieldConfigRow
{
    QString FieldName;    // FIELD_NAME: a column of the entity's table (the key)
    QString DisplayName;  // FIELD_DISPLAY_NAME: the caption
    QString FieldType;    // FIELD_TYPE: "String", "Float" or "Date"
    int FieldWidth = 0;   // FIELD_WIDTH
    int DisplayWidth = 0; // FIELD_DISPLAY_WIDTH
    QString FindType;     // FIELD_FIND_TYPE: "T", "DT" or "D"
    QString OrderType;    // FIELD_ORDER_TYPE: "是" when offered as a sort order
    double Order = 0;     // FIELD_ORDER: the slot, as StrToMoney reads it
};

// An item of the one-field dialog's kind box: the field it stands for and the values every
// save writes for that field.
struct TConfigFieldKind
{
    QString ItemText;  // "1字符字段"
    QString FieldName; // "EMPLOYEE_TEXT_FIELD1"
    QString FieldType;
    int FieldWidth = 0;
    int DisplayWidth = 0;
    QString FindType;  // the default input mode
    int FixedSlot = 0; // the one slot of a fixed field; 0: any free slot
    // Refusal when a fixed kind is chosen for another slot.
    QString WrongSlotMessage;
    // Caption the settings window offers when the fixed slot has no row.
    QString DefaultCaption;
    // The input mode the settings window offers for the fixed slot without a row (empty:
    // "T"), and the one it offers while the table held no row at the show (empty: the former).
    QString DefaultFindType;
    QString EmptyTableFindType;
    // How the one-field dialog shows a slot holding this kind, and the kind when it is chosen,
    // where a member says so: the input mode it shows ("直接输入", "选择输入"; empty: by the
    // slot's input mode), which boxes are locked, and the kind's one caption (the client kind's:
    // shown whatever caption the slot's row holds; empty: the row's). Without it the kind's
    // family decides. `OpenOnly`: only the slot's own kind as the dialog opens; the kind
    // chosen later follows the family's rules.
    struct TShow
    {
        QString Mode;
        bool KindLocked = false;
        bool ModeLocked = false;
        QString Caption;
        bool OpenOnly = false;
    };
    std::optional<TShow> Show;
    // Accepted when typed into the kind box but not listed; a slot holding it shows no kind.
    bool TypedOnly = false;
    // FixedSlot only says where the kind may stand: that slot is read by order like any other.
    bool SlotRuleOnly = false;
};

// What the settings window hands the dialog of a slot that has no row: `Row` (its field,
// caption, type, input code and widths); with `WhileTableEmpty`, only while the table held no
// row when the window was shown (no row is then read at all); with `WhileTableHasRows`, only
// while it held some.
struct TSlotDefault
{
    int Slot = 0;
    TFieldConfigRow Row;
    bool WhileTableEmpty = false;
    bool WhileTableHasRows = false;
};

// A rule of the one-field dialog for a kind picked or typed: the first rule whose texts the
// kind text contains (or, with `Exact`, equals) sets the input mode ("直接输入", "选择输入";
// empty: keeps it) and locks the mode box or opens it.
struct TKindModeRule
{
    QStringList Texts;
    bool Exact = false;
    QString Mode;
    bool Locked = true;
};

// What the edit window shows a column with.
// Picker: an edit with a button that opens the member window's own picker (kind, employee).
enum class TFieldControlKind { Plain, ValueList, Date, Number, Picker };

// A placement routine: the columns it places, for which input modes, with which control,
// and whether the control it places becomes its slot's control (widened over empty slots).
struct TFieldPlacer
{
    QString Name;     // "PlaceDateField"
    QStringList Modes;
    QStringList Fields;
    TFieldControlKind Control = TFieldControlKind::Plain;
    bool Recorded = false;
    // The slot caption of what it places is drawn in blue.
    bool BlueCaption = false;
    // Its control is never typed into (the value comes from its picker only).
    bool ReadOnly = false;
    // The slot caption of what it places is drawn in red (the product unit).
    bool RedCaption = false;
    // The slots it places in (0: the grid's first free slot, its last grid slot); a slot
    // beyond the grid's rows lies in a row of its own under the first column.
    int FirstSlot = 0;
    int LastSlot = 0;
    // It puts its column at the column's fixed place, whatever the row's slot.
    bool AtFixedPlace = false;
    // The left of what it places in the third and fourth columns, when not the grid's.
    int ThirdColumnLeft = 0;
    int FourthColumnLeft = 0;
    // Object names of its controls, parallel to Fields (empty: the usual names).
    QStringList ObjectNames;
    // The width of what it places, when not the grid's (a settings preview's note), and its
    // height (the previews' unit edit).
    int Width = 0;
    int Height = 0;
    // What it places is shown but never tabbed to.
    bool NoTabStop = false;
    // Only the settings window's preview has its controls (columns a slot can name that the
    // record's own table lacks).
    bool PreviewOnly = false;
    // It places number columns in an edit of another kind (with a button): the edit takes the
    // number key filter, as a number edit does.
    bool NumberKeys = false;
    // Placing leaves the column's other control where it is (the two controls of the bill line
    // note each keep their place).
    bool KeepsTwin = false;
};

// A column bound by name, at a place of its own (code, name, note).
struct TFixedField
{
    QString FieldName;
    int Slot = 0;     // the slot whose label it captions
    int TabOrder = 0;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    QString ObjectName;
    // Becomes its slot's control, so that it widens over empty slots to its right.
    bool Recorded = false;
    // Spans the four columns below the grid and moves up into empty grid rows (the note).
    bool WideRow = false;
    // A wide row that, moving up, hands its caption to the first slot of the grid row it
    // takes, so that the row counts as used (the address).
    bool IntoGrid = false;
    // The slot label's text until a row captions it; empty: the fixed kind's default caption.
    QString StartCaption;
    // Its tab order in the read-only card (0: TabOrder).
    int CardTabOrder = 0;
    // Its label stands this far below the control; once the row moved up into the grid,
    // MovedLabelDrop below it.
    int LabelDrop = 4;
    int MovedLabelDrop = 4;
    // Its row only binds it and captions its slot; a placement routine moves it into view.
    bool BindOnly = false;
    TFieldControlKind Kind = TFieldControlKind::Plain;
    // A wide row that moves up only directly under the last used grid row (never into an
    // empty row between used ones).
    bool UnderLastUsedRow = false;
    // Its row neither binds nor captions it by name: its placement routine alone does, by the
    // row's slot (the sub-record edit windows' note).
    bool PlacedOnly = false;
};

// The grid of slots: slot n (first free slot to last grid slot) sits in column
// (n - 1) mod Columns and row (n - 1) div Columns.
struct TSlotGrid
{
    int Columns = 4;
    int Rows = 5;
    std::array<int, 4> Lefts{63, 264, 465, 666};
    int Top = 10;
    int RowStep = 20;
    int Width = 135;
    int Height = 20;
    int WidenStep = 201;
    // Recorded controls widen in rows 1 to WidenRows.
    int WidenRows = 5;
    int FirstFreeSlot = 3;
    // A slot label stands LabelDrop below its control's top.
    int LabelDrop = 4;
    // Empty slot labels from HideFrom on are hidden (0: from FirstFreeSlot).
    int HideFrom = 0;
    // Recorded controls of slots from WidenFrom on widen.
    int WidenFrom = 1;
    // Recorded controls widen only over at least one empty slot (otherwise a control
    // without empty neighbours takes the grid width).
    bool WidenOnlyOverEmpty = false;
    // Slots (grid or fixed) whose label ends elsewhere than 2 pixels left of their control:
    // (slot, right edge).
    std::vector<std::pair<int, int>> LabelRights;
    // The usual such edges: rows 4 and 5 end a pixel further left in columns 1, 3 and 4, and
    // so does the note row's label in slot 21 where it is given.
    static std::vector<std::pair<int, int>> LowerRowLabelRights(bool noteRow)
    {
        std::vector<std::pair<int, int>> r{{13, 60}, {15, 462}, {16, 663}, {17, 60}, {19, 462}, {20, 663}};
        if (noteRow)
            r.emplace_back(21, 60);
        return r;
    }
    int LastGridSlot() const { return Columns * Rows; }
    int Row(int slot) const { return (slot - 1) / Columns; }    // 0-based
    int Column(int slot) const { return (slot - 1) % Columns; } // 0-based
    int LeftOf(int slot) const { return Lefts[std::size_t(Column(slot))]; }
    int TopOf(int slot) const { return Top + RowStep * Row(slot); }
};

// A member of the design: one configurable entity.
struct TFieldMember
{
    QString ConfigTable; // "SYS_EMPLOYEE_FIELD_TABLE"
    int SlotCount = 21;  // slot buttons of the settings window
    // Tag of the controls (read-only ones get TagBase + 2): 0 on a window's first data source,
    // 500 on its second.
    int TagBase = 0;
    // Slot label n is named "Label" + (LabelNumberBase + n).
    int LabelNumberBase = 0;
    std::vector<TConfigFieldKind> Kinds;
    std::vector<TFieldConfigRow> DefaultRows;
    // What the edit window lays out when the configuration has no rows (none: nothing).
    std::vector<TFieldConfigRow> NoRowsRows;
    // The captions slot labels 1, 2, ... show until a row captions them.
    std::vector<QString> StartCaptions;
    // The tidy pass moves the wide rows (the note) up into empty grid rows; a member whose
    // window moves them itself turns it off.
    bool MoveWideRows = true;
    std::vector<TFieldPlacer> Placers;
    // Number columns shown in rate boxes: a number edit with the text button "%", RateHeight
    // high (0: the grid's height).
    QStringList RateFields;
    int RateHeight = 0;
    std::vector<TFixedField> FixedFields;
    TSlotGrid Grid;
    // The value list of a spare text column: "%1" stands for the column.
    QString ValueListTable = QStringLiteral("QX_%1_TABLE");
    // Where the settings window's preview shows a fixed field (it differs from the edit
    // window in the last two column lefts and in the note's place).
    TSlotGrid PreviewGrid;
    std::vector<TFixedField> PreviewFixedFields;
    // The settings window: button n opens stored slot ButtonSlots[n] (empty: slot n), the
    // locked buttons are disabled, and its slot panel's height and hint.
    std::vector<int> ButtonSlots;
    std::vector<int> LockedButtons;
    int SettingsPanelHeight = 160;
    QString SettingsHint = QString::fromUtf8(
        "备注字段和字符字段12可以输入160英文字符,其他字符字段可以输入50个英文字符");
    int SettingsHintLeft = 188;
    int SettingsHintTop = 138;
    int SlotOfButton(int button) const
    {
        return button >= 0 && button < int(ButtonSlots.size()) ? ButtonSlots[std::size_t(button)]
                                                               : button;
    }
    int ButtonOfSlot(int slot) const
    {
        for (std::size_t n = 0; n < ButtonSlots.size(); ++n)
            if (ButtonSlots[n] == slot)
                return int(n);
        return ButtonSlots.empty() ? slot : -1;
    }
    // The read-only card widens the slot-2 control over slot 3 whenever slot 3 is empty, before
    // the usual widening (also when no row bound it).
    bool CardWidensName = false;
    // While slot WidenWhileSlotEmpty is empty, the plain control of WidenWhileSlotEmptyField
    // is two slots wide wherever it stands, before the usual widening (the quote list's name).
    int WidenWhileSlotEmpty = 0;
    QString WidenWhileSlotEmptyField;
    // The program-wide caption of a column (save messages, value-list editors).
    QString (*FieldCaption)(const QString &fieldName) = nullptr;
    // Enter in a value-list edit that holds a text moves on without opening the list (else
    // Enter always opens it).
    bool EnterSkipsFilledList = false;
    // The one-field dialog's input-mode rules for a picked kind, in order (none: dates lock
    // "选择输入", numbers "直接输入", the rest stays open).
    std::vector<TKindModeRule> ModeRules;
    // The kind box ends with an empty item.
    bool KindBoxEmptyItem = false;
    // The one-field dialog refuses a text that is no kind ("字段类别错误") before it looks for
    // the caption among the other rows ("字段名称重复"); otherwise the caption comes first.
    bool KindCheckedBeforeCaption = false;
    // The dialog's sort box is not shown: OK writes the flag the slot's row handed in.
    bool SortBoxHidden = false;
    // The settings window's hint is red.
    bool SettingsHintRed = false;
    // Pixel heights of the settings window's hint and of its preview controls (0: the
    // window's 13).
    int SettingsHintPixels = 0;
    int PreviewPixels = 0;
    // The preview's plain edits in view take the focus, by Tab in slot order but for the
    // columns of PreviewNoTabFields, which take it by a click only.
    bool PreviewEditsTakeFocus = false;
    QStringList PreviewNoTabFields;
    // Columns whose plain preview edit is disabled as well.
    QStringList PreviewDisabledFields;
    // The settings window reads a slot's row only while the table held rows when the window
    // was shown (`HasLayoutRows`, fixed at the show); with this set, every press reads it.
    bool SlotsReadWhateverShown = false;
    // The buttons of slots FocusSlotDialogFrom to FocusSlotDialogTo give their dialog the
    // keyboard focus before showing it (From 0: none does).
    int FocusSlotDialogFrom = 1;
    int FocusSlotDialogTo = 1000;
    // The one-slot-per-field check passes over the fixed slots (their field cannot move).
    bool FixedSlotsSkipSlotCheck = false;
    // The one-field dialog lets a failed read of the chosen field's row reach the exception
    // handler; otherwise it says "数据库打开错误". Either way it stays open, nothing written.
    bool RowReadFailurePassesOn = false;
    // What the settings window hands the dialog of a slot without a row, before a fixed
    // slot's kind values.
    std::vector<TSlotDefault> SlotDefaults;
    // The captions of buttons 1, 2, ... while the table has no rows (none: "未定义").
    std::vector<QString> EmptyTableCaptions;
    // Settings window: rows placed in the preview before the stored ones whenever the table
    // holds any row (the fixed fields under their usual captions), and whether the buttons of
    // the fixed slots take the stored rows' captions directly (otherwise only what is placed
    // captions a button).
    std::vector<TFieldConfigRow> PreviewStartRows;
    bool FixedButtonsFromRows = true;
    // Settings window: the button of a free slot that a stored row names shows the row's
    // caption even when its input mode places no preview control (the slot's dialog opens on
    // that row, to be set right there).
    bool FreeButtonsFromRows = false;

    // The field of a kind box item; empty for any other text.
    QString FieldOfKind(const QString &itemText) const;
    // The kind of a field; nullptr when the member does not know it.
    const TConfigFieldKind *KindOfField(const QString &fieldName) const;
    // The fixed slot's kind, or nullptr for a free slot.
    const TConfigFieldKind *FixedKindOfSlot(int slot) const;
    const TFixedField *FixedField(const QString &fieldName) const;
    QString ValueListTableOf(const QString &fieldName) const { return ValueListTable.arg(fieldName); }
};

// The defaults every save writes for `fieldName`; false when the member does not know it.
bool GetFieldDefaults(const TFieldMember &member, const QString &fieldName, QString &fieldType,
                      int &fieldWidth, int &displayWidth, QString &findType);

// What a list window takes from a row: its field description (caption, width, type letter
// "C"/"N"/"D", input mode; "@Sum" under a number, "合计:" under the code and "@Count" under the
// name, the member's first two fixed slots).
TFieldsData FieldDescriptionOf(const TFieldMember &member, const TFieldConfigRow &row);
// "C" for "String" and any word not listed, "N" for "Float" and "Integer", "D" for "Date".
QString FieldTypeLetter(const QString &fieldType);
// The footer of a layout row's column by its type letter: "@Sum" under every number, unit
// prices and rates included; none otherwise. A window that keeps a column out of its sums
// (the sale entry window's price) clears that footer itself.
QString TypeFooterKind(const QString &typeLetter);
// A row offered as a sort order ("是"; "否" or empty: not offered).
inline bool OfferedForSorting(const TFieldConfigRow &row)
{
    return row.OrderType == QString::fromUtf8("是");
}

// Reads the configuration rows of an open data set from its first row on, in its order.
std::vector<TFieldConfigRow> ReadFieldRows(TDataSet *rows);
// The member's rows as stored, in FIELD_ORDER order.
std::vector<TFieldConfigRow> LoadFieldRows(const TFieldMember &member);

// An empty configuration table gets the member's default rows, all in one transaction (an
// engine error passes on and leaves the table empty, to be seeded at the next opening). A
// table that holds any row is left alone. The number of rows written.
int SeedDefaultRows(const TFieldMember &member);
// Seeds an empty configuration (as above), then opens `query` over the member's rows in
// FIELD_ORDER order: the configuration query every window of the member keeps.
void OpenFieldConfiguration(const TFieldMember &member, TQXQuery &query);

// The stored row of a field, or none.
std::optional<TFieldConfigRow> ReadFieldRow(const TFieldMember &member, const QString &fieldName);
// The row a slot button reads: by name for a fixed slot, by FIELD_ORDER for a free one.
std::optional<TFieldConfigRow> ReadSlotRow(const TFieldMember &member, int slot);

// Rows other than those of `newField` and `oldField` that carry `caption`.
int CountCaptionUses(const TFieldMember &member, const QString &caption, const QString &newField,
                     const QString &oldField);

// The outcome of writing a slot.
enum class TSlotWrite { Written, DeleteFailed };

// Removes the row of `fieldName` (nothing for an empty name); false when the engine refuses.
bool DeleteFieldRow(const TFieldMember &member, const QString &fieldName);

// Puts `row` into its slot: the row of `oldField` (the field the slot held) goes when the
// field changes, and the new field's row is written (appended or rewritten). Both are steps
// of one transaction: when the engine refuses either, nothing of it stays written and the
// slot is as it was. A refused delete returns DeleteFailed; a refused write of the row raises
// the engine's error.
TSlotWrite WriteSlotRow(const TFieldMember &member, const QString &oldField,
                        const TFieldConfigRow &row);
