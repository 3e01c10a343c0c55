// The in/out header and line members of the field settings window and its one-field dialog.
#include "bills/layout/InOutFieldLayoutUnit.h"

#include "bills/entry/members/InOutPanelsUnit.h"
#include "platform/text/Utf8.h"

namespace {

using K = TFieldControlKind;

// The kinds and the mode rules share these two texts, so their spelling cannot drift apart. They
// are built during static initialization: do not ask for a layout from another file's static
// initializer, where they may not exist yet.
const QString kDirect = QString::fromUtf8("直接输入");
const QString kChoice = QString::fromUtf8("选择输入");
const QStringList kD{QStringLiteral("D")};
// This list holds the one find type "DT", not "D" and "T". That is why the placers below name the
// text fields twice, once under kDT as a value list and once under kT as a plain edit.
const QStringList kDT{QStringLiteral("DT")};
const QStringList kT{QStringLiteral("T")};

// The settings window's preview grid: slots 1 to 20 in five rows from the top 10, the
// last two columns a pixel further right than the entry panels'.
TSlotGrid previewGrid()
{
    // The four left edges over five rows make the 20 slots; the columns are 201, 202 and 202
    // pixels apart.
    TSlotGrid g;
    g.Lefts = {63, 264, 466, 668};
    g.Top = 10;
    g.WidenRows = 0;
    // Slots 1 and 2 belong to fixed fields in both layouts: bill number and date in the header,
    // sequence number and product code in the line.
    g.FirstFreeSlot = 3;
    return g;
}

// Builds one placing rule: which fields, under which find types, become which control, and in
// which slots. The default range 1 to 20 is the whole grid, so a note in slot 21 needs either the
// explicit range 21, 21 or AtFixedPlace.
TFieldPlacer preview(const char *routine, const QStringList &modes, const QStringList &fields, K control,
                     int first = 1, int last = 20)
{
    TFieldPlacer p;
    p.Name = QString::fromLatin1(routine);
    p.Modes = modes;
    p.Fields = fields;
    p.Control = control;
    p.FirstSlot = first;
    p.LastSlot = last;
    return p;
}

// Captions are read as UTF-8, field names and types as Latin-1, so Chinese text may stand only in
// item. Just the String kinds carry a width; Date and Float pass 0. An empty mode leaves the
// choice to the slot's own input mode.
TConfigFieldKind kind(const char *item, const char *field, const char *type, int width, int display,
                      const char *find, const QString &mode, bool kindLocked, bool modeLocked)
{
    TConfigFieldKind k{u8(item), QString::fromLatin1(field), QString::fromLatin1(type), width, display,
                       QString::fromLatin1(find)};
    // The two flags are neighbouring bools, and swapping them compiles without a word. BILL_MONEY
    // passes false, true: the kind stays open and the mode is locked. BILL_TEXT_NOTE passes true,
    // false: the kind is locked and the mode stays open.
    k.Show = TConfigFieldKind::TShow{mode, kindLocked, modeLocked};
    return k;
}

// Gives a kind its fixed slot and the defaults of that slot. It searches m.Kinds by field name, so
// it has to run after the kinds are assigned; a name that is not among them changes nothing and
// reports nothing.
void fix(TFieldMember &m, const char *field, int slot, const char *caption, const char *findType,
         const char *emptyTableFindType = "")
{
    for (TConfigFieldKind &k : m.Kinds)
        if (k.FieldName == QLatin1String(field)) {
            k.FixedSlot = slot;
            k.DefaultCaption = u8(caption);
            k.DefaultFindType = QString::fromLatin1(findType);
            k.EmptyTableFindType = QString::fromLatin1(emptyTableFindType);
        }
}

// Without exact, a text is a fragment of the kind captions, as "日期" is of "1附加日期字段"; with exact,
// the callers pass a whole caption such as "产品名称字段".
TKindModeRule rule(std::initializer_list<const char *> texts, const QString &mode, bool exact = false)
{
    TKindModeRule r;
    for (const char *t : texts)
        r.Texts << u8(t);
    r.Exact = exact;
    r.Mode = mode;
    return r;
}

// Builds a configuration row in memory for the preview to start with; Order carries the slot
// number.
TFieldConfigRow startRow(const char *field, const char *find, int slot, const char *caption)
{
    TFieldConfigRow r;
    r.FieldName = QString::fromLatin1(field);
    r.FindType = QString::fromLatin1(find);
    r.Order = slot;
    r.DisplayName = u8(caption);
    return r;
}

} // namespace

TFieldMember InOutHeaderLayoutMember()
{
    // Starts from the entry window's panel and overrides parts of it. Whatever is not assigned
    // below is inherited, so a change to the entry panel reaches this window too, while Kinds,
    // ModeRules and Placers are replaced whole.
    TFieldMember m = InOutHeaderFieldMember();
    const QString byCode; // the slot's own input mode
    m.Kinds = {
        kind("单据编号字段", "BILL_ID", "String", 20, 13, "T", kDirect, true, true),
        kind("单据日期字段", "BILL_DATE", "Date", 0, 10, "D", kChoice, true, true),
        kind("产品金额字段", "BILL_MONEY", "Float", 0, 10, "T", kDirect, false, true),
        kind("纳税金额字段", "BILL_TAX_MONEY", "Float", 0, 10, "T", kDirect, false, true),
        kind("含税金额字段", "BILL_TAX_SHOULD_MONEY", "Float", 0, 10, "T", kDirect, false, true),
        kind("经办人员字段", "BILL_EMPLOYEE_NAME", "String", 20, 10, "DT", kChoice, false, true),
        kind("单据备注字段", "BILL_TEXT_NOTE", "String", 160, 80, "T", byCode, true, false),
        kind("1附加字符字段", "BILL_TEXT_FIELD1", "String", 50, 20, "T", byCode, false, false),
        kind("2附加字符字段", "BILL_TEXT_FIELD2", "String", 50, 20, "T", byCode, false, false),
        kind("3附加字符字段", "BILL_TEXT_FIELD3", "String", 50, 20, "T", byCode, false, false),
        kind("4附加字符字段", "BILL_TEXT_FIELD4", "String", 160, 60, "T", byCode, false, false),
        kind("1附加日期字段", "BILL_DATE_FIELD1", "Date", 0, 10, "D", kChoice, false, true),
        kind("2附加日期字段", "BILL_DATE_FIELD2", "Date", 0, 10, "D", kChoice, false, true),
        kind("1附加数据字段", "BILL_NUMBER_FIELD1", "Float", 0, 10, "T", kDirect, false, true),
        kind("2附加数据字段", "BILL_NUMBER_FIELD2", "Float", 0, 10, "T", kDirect, false, true),
    };
    // The slots and find types of these three fields appear again in PreviewStartRows below;
    // change both together.
    fix(m, "BILL_ID", 1, "单据编号", "T");
    fix(m, "BILL_DATE", 2, "单据日期", "D");
    fix(m, "BILL_TEXT_NOTE", 21, "备注", "T");
    // One fragment can cover several kinds: "金额" occurs in the captions of all three amounts, "日期"
    // in those of the bill date and both extra dates. The note and the four text fields match no
    // fragment, which fits their empty mode above.
    m.ModeRules = {rule({"日期"}, kChoice), rule({"数据"}, kDirect), rule({"编号"}, kDirect),
                   rule({"名称"}, kChoice), rule({"金额"}, kDirect)};

    // The preview: every field in slots 1 to 20 (the numbers and amounts in 3 to 20), the
    // note only in slot 21, across the row as a plain edit.
    const QStringList texts{"BILL_TEXT_FIELD1", "BILL_TEXT_FIELD2", "BILL_TEXT_FIELD3", "BILL_TEXT_FIELD4"};
    const QStringList note{QStringLiteral("BILL_TEXT_NOTE")};
    // The find type decides the control: BILL_TEXT_FIELD1 is a value list under "DT" and a plain
    // edit under "T". The note has a rule of its own for each type, bound to slot 21.
    m.Placers = {preview("PlaceDateField", kD, {"BILL_DATE", "BILL_DATE_FIELD1", "BILL_DATE_FIELD2"}, K::Date),
                 preview("PlaceListField", kDT, texts, K::ValueList),
                 preview("PlaceListField", kDT, note, K::ValueList, 21, 21),
                 preview("PlaceListField", kDT, {"BILL_EMPLOYEE_NAME"}, K::Picker),
                 preview("PlaceTextField", kT, texts, K::Plain),
                 preview("PlaceTextField", kT, {"BILL_ID"}, K::Plain),
                 preview("PlaceTextField", kT, note, K::Plain, 21, 21)};
    // back() is the plain note edit only while that rule stays last in the list and the number
    // rule is pushed afterwards. The value list form of the note does not get this width.
    m.Placers.back().Width = 738;
    TFieldPlacer numbers = preview("PlaceNumberField", kT,
                                   {"BILL_NUMBER_FIELD1", "BILL_NUMBER_FIELD2", "BILL_MONEY",
                                    "BILL_TAX_MONEY", "BILL_TAX_SHOULD_MONEY"},
                                   K::Number, 3, 20);
    // Listed in the order of the fields above, and the amounts' object names differ from their
    // field names: BILL_MONEY, third in both lists, goes with QXDBEdit_BILL_STOCK_MONEY.
    numbers.ObjectNames = {"QXDBEdit_BILL_NUMBER_FIELD1", "QXDBEdit_BILL_NUMBER_FIELD2",
                           "QXDBEdit_BILL_STOCK_MONEY", "QXDBEdit_BILL_STOCK_TAX_MONEY",
                           "QXDBEdit_BILL_STOCK_TAX_SHOULD_MONEY"};
    m.Placers.push_back(numbers);
    m.PreviewGrid = previewGrid();
    m.PreviewFixedFields.clear();
    m.PreviewStartRows = {startRow("BILL_ID", "T", 1, "单据编号"), startRow("BILL_DATE", "D", 2, "单据日期"),
                          startRow("BILL_TEXT_NOTE", "T", 21, "单据备注")};
    m.FixedButtonsFromRows = false;
    m.SettingsPanelHeight = 167;
    // The limits named in the text repeat the widths in Kinds: 160 for BILL_TEXT_FIELD4 and
    // BILL_TEXT_NOTE, 50 for BILL_TEXT_FIELD1 to 3. A changed width needs a changed hint.
    m.SettingsHint = u8("字符字段4、备注字段 可以输入160英文字符,其他字符字段可以输入50个英文字符");
    m.SettingsHintLeft = 188;
    m.SettingsHintTop = 136;
    m.SettingsHintRed = true;
    m.SettingsHintPixels = 12;
    // Slots are numbered from 1, so 0 leaves none of them out; the line layout uses 3 to except
    // its first two.
    m.FocusSlotDialogFrom = 0;
    // The preview's plain edits take the focus; two number edits by a click only.
    m.PreviewEditsTakeFocus = true;
    m.PreviewNoTabFields = {QStringLiteral("BILL_NUMBER_FIELD2"), QStringLiteral("BILL_TAX_MONEY")};
    m.KindCheckedBeforeCaption = true;
    return m;
}

TFieldMember InOutLineLayoutMember()
{
    TFieldMember m = InOutLineFieldMember();
    // The layout window's preview edits are all of one height.
    m.RateHeight = 0;
    const QString byCode;
    // Unlike in the header, the extra date and number kinds name no mode here although their mode
    // is locked; the "日期" and "数据" rules below carry one for their captions.
    m.Kinds = {
        kind("排列序号字段", "DETAIL_RECORD_ID", "Float", 0, 5, "T", kDirect, true, true),
        kind("产品编号字段", "ENDPRODUCT_ID", "String", 50, 20, "T", kChoice, true, true),
        kind("产品名称字段", "ENDPRODUCT_NAME", "String", 50, 20, "T", kChoice, false, true),
        kind("产品规格字段", "ENDPRODUCT_STANDARD", "String", 50, 20, "T", kChoice, false, true),
        kind("产品单位字段", "ENDPRODUCT_UNIT", "String", 10, 10, "T", kDirect, false, true),
        kind("1产品数量字段", "DETAIL_NUMBER", "Float", 0, 10, "T", kDirect, false, true),
        kind("2产品数量字段", "DETAIL_NUMBER_NEW", "Float", 0, 10, "T", kDirect, false, true),
        kind("产品价格字段", "DETAIL_PRICE", "Float", 0, 10, "T", kDirect, false, true),
        kind("产品金额字段", "DETAIL_MONEY", "Float", 0, 10, "T", kDirect, false, true),
        kind("纳税比率字段", "DETAIL_TAX_RATE", "Float", 0, 10, "T", kDirect, false, true),
        kind("纳税金额字段", "DETAIL_TAX_MONEY", "Float", 0, 10, "T", kDirect, false, true),
        kind("应付金额字段", "DETAIL_TAX_SHOULD_MONEY", "Float", 0, 10, "T", kDirect, false, true),
        kind("产品备注字段", "DETAIL_TEXT_NOTE", "String", 160, 80, "T", byCode, true, false),
        kind("1附加字符字段", "DETAIL_TEXT_FIELD1", "String", 50, 20, "T", byCode, false, false),
        kind("2附加字符字段", "DETAIL_TEXT_FIELD2", "String", 50, 20, "T", byCode, false, false),
        kind("1附加日期字段", "DETAIL_DATE_FIELD1", "Date", 0, 10, "D", byCode, false, true),
        kind("1附加数据字段", "DETAIL_NUMBER_FIELD1", "Float", 0, 10, "T", byCode, false, true),
        kind("2附加数据字段", "DETAIL_NUMBER_FIELD2", "Float", 0, 10, "T", byCode, false, true),
    };
    fix(m, "DETAIL_RECORD_ID", 1, "序号", "T");
    // The only fixed field with a separate find type for an empty table: "DT" is the normal
    // default, "T" the one for that case.
    fix(m, "ENDPRODUCT_ID", 2, "物质编号", "DT", "T");
    fix(m, "DETAIL_TEXT_NOTE", 21, "备注", "T");
    // "数量字段" is part of both "1产品数量字段" and "2产品数量字段", so one entry serves both quantities. The
    // entries ending in true hold complete captions and are meant for those kinds alone.
    m.ModeRules = {rule({"日期"}, kChoice),
                   rule({"数据", "序号", "产品编号"}, kDirect),
                   rule({"产品名称字段", "产品规格字段", "产品价格字段"}, kDirect, true),
                   rule({"数量字段"}, kDirect),
                   rule({"单位字段"}, kChoice),
                   rule({"产品备注字段"}, kDirect, true)};

    // The preview: every field in slots 1 to 20, the note at its own place (the row under
    // the grid) whatever its slot.
    const QStringList texts{"DETAIL_TEXT_FIELD1", "DETAIL_TEXT_FIELD2"};
    const QStringList note{QStringLiteral("DETAIL_TEXT_NOTE")};
    // The note rules keep the default range 1 to 20 although the note is in slot 21, because
    // AtFixedPlace takes the position from FixedFields instead. Both must be complete before the
    // Placers list, which copies them.
    TFieldPlacer listNote = preview("PlaceListNote", kDT, note, K::ValueList);
    listNote.AtFixedPlace = true;
    TFieldPlacer textNote = preview("PlaceTextNote", kT, note, K::Plain);
    textNote.AtFixedPlace = true;
    textNote.Width = 740;
    m.Placers = {preview("PlaceDateField", kD, {"DETAIL_DATE_FIELD1"}, K::Date),
                 preview("PlaceListField", kDT, {"ENDPRODUCT_ID", "ENDPRODUCT_NAME", "ENDPRODUCT_STANDARD"},
                         K::Picker),
                 preview("PlaceListField", kDT, {"ENDPRODUCT_UNIT"}, K::Plain),
                 preview("PlaceListField", kDT, texts, K::ValueList),
                 listNote,
                 preview("PlaceTextField", kT, texts, K::Plain),
                 textNote,
                 preview("PlaceNumberField", kT,
                         {"DETAIL_RECORD_ID", "DETAIL_NUMBER", "DETAIL_NUMBER_NEW", "DETAIL_PRICE",
                          "DETAIL_MONEY", "DETAIL_TAX_RATE", "DETAIL_TAX_MONEY", "DETAIL_TAX_SHOULD_MONEY",
                          "DETAIL_NUMBER_FIELD1", "DETAIL_NUMBER_FIELD2"},
                         K::Number)};
    // The note's place in the preview (AtFixedPlace reads it from the member's fixed fields;
    // the preview itself starts with every control out of view).
    TFixedField notePlace{QStringLiteral("DETAIL_TEXT_NOTE"), 21, 21, 63, 110, 740,
                          QStringLiteral("QXDBEdit_DETAIL_TEXT_NOTE")};
    // Replaces the entry panel's fixed fields with the note alone. Its left edge 63 is the first
    // column of previewGrid() and its width 740 equals textNote.Width, so these values have to
    // move together.
    m.FixedFields = {notePlace};
    m.PreviewGrid = previewGrid();
    m.PreviewFixedFields.clear();
    m.FixedButtonsFromRows = false;
    m.SettingsPanelHeight = 169;
    // Empties the inherited text, so the hint's position, colour and size are set in the header
    // layout only.
    m.SettingsHint.clear();
    // The code and product slots open their dialogs without forcing the focus to them.
    m.FocusSlotDialogFrom = 3;
    return m;
}

const TFieldMember &InOutHeaderLayout()
{
    // Built once, on the first call, and kept until the program ends, so windows may hold the
    // reference. InOutHeaderLayoutMember() builds a fresh member at each call, which suits a
    // caller that wants to alter its own.
    static const TFieldMember m = InOutHeaderLayoutMember();
    return m;
}

const TFieldMember &InOutLineLayout()
{
    static const TFieldMember m = InOutLineLayoutMember();
    return m;
}
