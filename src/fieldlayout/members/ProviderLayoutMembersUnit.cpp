/*
 * Builds the layout data for a provider's sub-records and for provider and client quotes: which
 * columns a slot may hold, which control each column gets, and which rows apply by default. Small
 * helpers fill single records; one builder makes the sub-record layouts and another the quote
 * layouts, and both pass through settingsWindow for the 21-slot geometry. Each accessor calls its
 * builder once, changes the result and keeps it in a function-local static, so its callers share
 * one const object. Those changes must follow the builder call, because some of them replace
 * values the builder has set.
 */
#include "fieldlayout/members/ProviderLayoutMembersUnit.h"

#include "platform/text/Utf8.h"

namespace {

using K = TFieldControlKind;
using TShow = TConfigFieldKind::TShow;
// The two input mode texts. The kinds and the mode rules both take them from here, so a changed
// wording stays the same in both.
const QString kDirectInput = QString::fromUtf8("直接输入");
const QString kChoiceInput = QString::fromUtf8("选择输入");

// Column names with a running number, both ends included: "TRUCK", "_DATE_FIELD", 1, 4 gives
// TRUCK_DATE_FIELD1 to TRUCK_DATE_FIELD4. The list is empty when last is below first. The middle
// part is read as Latin-1, so it must stay plain ASCII.
QStringList numbered(const QString &stem, const char *middle, int first, int last)
{
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << stem + QString::fromLatin1(middle) + QString::number(i);
    return out;
}

TFieldConfigRow configRow(const QString &field, const char *caption, const char *type,
                          const char *find, int width, int displayWidth, int order)
{
    // The values go in by position. The two widths are neighbours of the same type, so swapping
    // them still compiles: TRUCK_TEXT_FIELD11 has 160 as width and 50 as displayWidth. The slot
    // number is stored as a double.
    return TFieldConfigRow{field, u8(caption), u8(type), width, displayWidth, u8(find), QString(),
                           double(order)};
}

// Makes a kind without a slot rule. A caller that needs one sets FixedSlot and WrongSlotMessage on
// the returned value before it goes into Kinds.
TConfigFieldKind kindOf(const QString &item, const QString &field, const char *type, int width,
                        int displayWidth, const char *findType, TShow show)
{
    TConfigFieldKind k{item, field, u8(type), width, displayWidth, u8(findType), 0, {}, {}};
    k.Show = show;
    return k;
}

// A placer over slots 1 to 20.
TFieldPlacer placer(const char *name, QStringList modes, QStringList fields, K control)
{
    // Slot 21 lies outside the range set below; the note's placers set AtFixedPlace to reach their
    // place instead.
    TFieldPlacer p{QString::fromLatin1(name), std::move(modes), std::move(fields), control, false};
    p.FirstSlot = 1;
    p.LastSlot = 20;
    return p;
}

// The window of 21 slots: the grid's lefts, the note row at 63, 109, 740 wide.
void settingsWindow(TFieldMember &m, const QString &note, int firstPlaced, int panel,
                    const char *hint)
{
    // SlotCount, the note's Slot and its TabOrder are all 21, and the note kinds set FixedSlot to
    // 21 as well. A window with another number of slots needs all of these changed together, and
    // the upper limit of 20 in placer() too.
    m.SlotCount = 21;
    m.Grid.Lefts = {63, 264, 466, 668};
    m.Grid.FirstFreeSlot = firstPlaced;
    m.Grid.WidenRows = 0;
    TFixedField fixed;
    fixed.FieldName = note;
    fixed.Slot = 21;
    fixed.TabOrder = 21;
    fixed.Left = 63;
    fixed.Top = 109;
    fixed.Width = 740;
    m.FixedFields = {fixed};
    // Taken once the grid is complete. A caller that changes Grid after this function has to
    // change PreviewGrid as well, or the preview keeps the old columns.
    m.PreviewGrid = m.Grid;
    // Nothing is in view before a row places it, the note included.
    m.PreviewFixedFields.clear();
    m.MoveWideRows = false;
    m.SettingsPanelHeight = panel;
    m.SettingsHint = u8(hint);
    m.SettingsHintLeft = 176;
    m.SettingsHintTop = 138;
    m.SettingsHintRed = true;
    m.FocusSlotDialogFrom = 0;
}

// The slot number is used twice, as the slot the suggestion belongs to and as the row's order, so
// the two cannot drift apart: slot 7 gives a row of order 7.0.
TSlotDefault slotDefault(int slot, const QString &field, const char *caption, const char *find,
                         int width, int displayWidth, bool whileEmpty)
{
    return {slot, configRow(field, caption, "String", find, width, displayWidth, slot), whileEmpty};
}

} // namespace

// Works for any stem whose table follows the same column pattern. The result comes back by value,
// so each caller can adjust its own without touching the other's.
TFieldMember MakeSubrecordFieldMember(const TSubrecordNames &names)
{
    const QString s = names.Stem;
    // Holds s by reference, so it must not outlive this function.
    auto col = [&s](const char *tail) { return s + QString::fromLatin1(tail); };
    TFieldMember m;
    m.ConfigTable = names.ConfigTable;
    // The name keeps its %1 open; it is stored as a pattern and nothing here fills it in.
    m.ValueListTable = names.ValueLists;

    // The kinds and the placers below share these two lists, so a column offered as a text or date
    // kind also has a placer.
    const QStringList texts = numbered(s, "_TEXT_FIELD", 1, 12);
    const QStringList dates = numbered(s, "_DATE_FIELD", 1, 4);
    // i counts from 0 while the columns count from 1: i = 9 gives text field 10 with width 50, i =
    // 10 gives text field 11 with width 160.
    for (int i = 0; i < texts.size(); ++i)
        // Text fields 11 and 12 take 160 characters, as their columns do.
        m.Kinds.push_back(kindOf(QString::number(i + 1) + u8("字符字段"), texts[i], "String",
                                 i >= 10 ? 160 : 50, 20, "T", TShow{QString(), false, false}));
    for (int i = 0; i < dates.size(); ++i)
        m.Kinds.push_back(kindOf(QString::number(i + 1) + u8("日期字段"), dates[i], "Date", 0, 10,
                                 "D", TShow{QString(), false, true}));
    // Here i starts at 1 and is the number in both the caption and the column name.
    for (int i = 1; i <= 4; ++i)
        m.Kinds.push_back(kindOf(QString::number(i) + u8("数据字段"),
                                 col("_NUMBER_FIELD") + QString::number(i), "Float", 0, 10, "T",
                                 TShow{QString(), false, false}));
    TConfigFieldKind id = kindOf(u8("编号字段"), col("_ID"), "String", 60, 13, "T",
                                 TShow{kDirectInput, false, true});
    // Ties the ID column to slot 1, and the message tells the user so. SlotRuleOnly is set for
    // this kind alone; the other kinds with a fixed slot leave it as declared.
    id.FixedSlot = 1;
    id.WrongSlotMessage = u8("第一个字段才能是\"编号字段\"");
    id.SlotRuleOnly = true;
    m.Kinds.push_back(id);
    m.Kinds.push_back(kindOf(u8("名称字段"), col("_NAME"), "String", 160, 13, "T",
                             TShow{kDirectInput, false, true}));
    TConfigFieldKind note = kindOf(u8("备注字段"), col("_TEXT_NOTE"), "String", 160, 80, "T",
                                   TShow{kDirectInput, true, true});
    // Must stay equal to the note's Slot in settingsWindow, or the kind and the fixed row would
    // name different slots.
    note.FixedSlot = 21;
    note.WrongSlotMessage = u8("最后一个字段才能是\"备注字段\"");
    note.DefaultCaption = u8("备注");
    m.Kinds.push_back(note);
    // Entries with false hold a part that several kind names share, such as 日期字段 in 1日期字段 to
    // 4日期字段; entries with true hold whole names. The text kinds (字符字段) appear in no rule, since
    // their columns can be typed or chosen from a list.
    m.ModeRules = {
        {{u8("日期字段")}, false, kChoiceInput},
        {{u8("数据字段")}, false, kDirectInput},
        {{u8("编号字段"), u8("名称字段"), u8("备注字段")}, true, kDirectInput},
        {{u8("1时间字段"), u8("2时间字段")}, true, kChoiceInput},
    };

    // Starts as an ordinary plain placer and is then moved to the fixed place. The width of 740
    // repeats the one in settingsWindow, so change both together.
    TFieldPlacer notePlacer = placer("PlaceTextField", {QStringLiteral("T")}, {col("_TEXT_NOTE")}, K::Plain);
    notePlacer.AtFixedPlace = true;
    notePlacer.Width = 740;
    // The text columns are listed twice, and the row's find type decides between the entries:
    // TRUCK_TEXT_FIELD1 with "DT" gets a value list, TRUCK_TEXT_FIELD4 with "T" a plain edit. The
    // QStringList(texts) copy lets the ID and name columns join the plain entry without entering
    // the value-list one.
    m.Placers = {
        placer("PlaceDateField", {QStringLiteral("D")}, dates, K::Date),
        placer("PlaceListField", {QStringLiteral("DT")}, texts, K::ValueList),
        placer("PlaceTextField", {QStringLiteral("T")},
               QStringList(texts) << col("_ID") << col("_NAME"), K::Plain),
        notePlacer,
        // A provider's number fields 5 and 6 are shown when a row names them, though no kind
        // offers them.
        placer("PlaceNumberField", {QStringLiteral("T")}, numbered(s, "_NUMBER_FIELD", 1, names.NumberFields),
               K::Number),
    };
    // Only the note column and the first placed slot depend on the caller here: contacts pass 3,
    // affairs pass 1.
    settingsWindow(m, col("_TEXT_NOTE"), names.FirstPlacedSlot, 157,
                   "字符字段11 和字符字段12 可以输入160英文字符,其他字符字段可以输入50个英文字符");
    m.SettingsHintPixels = 12;
    // The preview's plain edits take the focus, the first number field by a click only.
    m.PreviewEditsTakeFocus = true;
    m.PreviewNoTabFields = {col("_NUMBER_FIELD1")};
    // Slots 6, 7 and 9 suggest a field only while the table is empty, so that a suggestion
    // never names a field another slot holds.
    m.SlotDefaults = {
        slotDefault(6, QStringLiteral("TRANSACT_DATE_TIME"), "结束时间", "T", 20, 13, true),
        slotDefault(7, col("_TEXT_FIELD1"), "客户反馈", "T", 50, 40, true),
        slotDefault(9, col("_TEXT_FIELD2"), "处理结果", "T", 50, 40, true),
        slotDefault(21, col("_TEXT_NOTE"), "备注", "T", 160, 80, false),
    };
    return m;
}

const TFieldMember &ProviderTruckFieldMember()
{
    static const TFieldMember member = [] {
        // The last value is FirstPlacedSlot. NumberFields is not given and keeps its 6, so
        // TRUCK_NUMBER_FIELD5 and 6 have a placer.
        TFieldMember m = MakeSubrecordFieldMember({QStringLiteral("TRUCK"),
                                                   QStringLiteral("SYS_PROVIDER_TRUCK_FIELD_TABLE"),
                                                   QStringLiteral("QX_P%1_TABLE"), 3});
        // Unlike the row helper of the quotes, this one takes whole column names, so the rows must
        // repeat the stem given above.
        auto row = [](const char *field, const char *caption, const char *type, const char *find,
                      int width, int displayWidth, int order) {
            return configRow(QString::fromLatin1(field), caption, type, find, width, displayWidth, order);
        };
        // The last number of a row is its slot: seven rows fill slots 1 to 7 and the note takes
        // 21. The widths repeat those of the kinds, 160 for text field 11 and 50 for the other
        // text fields, so a change there has to be made here too.
        m.DefaultRows = {
            row("TRUCK_NAME", "姓名", "String", "T", 160, 15, 1),
            row("TRUCK_TEXT_FIELD1", "性别", "String", "DT", 50, 4, 2),
            row("TRUCK_DATE_FIELD1", "出生日期", "Date", "D", 0, 10, 3),
            row("TRUCK_TEXT_FIELD2", "职务", "String", "DT", 50, 20, 4),
            row("TRUCK_TEXT_FIELD3", "任职部门", "String", "DT", 50, 20, 5),
            row("TRUCK_TEXT_FIELD4", "联系电话", "String", "T", 50, 20, 6),
            row("TRUCK_TEXT_FIELD11", "办公地址", "String", "T", 160, 50, 7),
            row("TRUCK_TEXT_NOTE", "备注", "String", "T", 160, 80, 21),
        };
        m.KindCheckedBeforeCaption = true;
        // The provider contacts' hint is in the window's own 13-pixel type.
        m.SettingsHintPixels = 0;
        return m;
    }();
    return member;
}

const TFieldMember &ProviderDemandFieldMember()
{
    // No default rows are set for this layout, neither here nor by the builder.
    static const TFieldMember member = [] {
        TFieldMember m = MakeSubrecordFieldMember(
            {QStringLiteral("DEMAND"), QStringLiteral("SYS_PROVIDER_DEMAND_FIELD_TABLE"),
             QStringLiteral("QX_P%1_TABLE"), 1});
        // Set for affairs and provider quotes; contacts and client quotes keep the declared value.
        m.ReadFailurePassesOn = true;
        return m;
    }();
    return member;
}

namespace {

// The quote layouts of both families: only the tables, the seeded price and quantity captions
// and the settings window's hint differ.
// `panel`: the slot panel's height (the window is 70 higher).
TFieldMember makeQuoteFieldMember(const char *configTable, const char *valueLists,
                                  const char *priceCaption, const char *numberCaption, const char *hint,
                                  int panel)
{
    {
        TFieldMember m;
        m.ConfigTable = QString::fromLatin1(configTable);
        m.ValueListTable = QString::fromLatin1(valueLists);
        const QString e = QStringLiteral("ENDPRODUCT");
        auto col = [&e](const char *tail) { return e + QString::fromLatin1(tail); };
        // The kinds, the value-list placer and the plain placer all read this list, so a column
        // added here reaches all three.
        const QStringList texts = numbered(e, "_TEXT_FIELD", 1, 3);
        for (int i = 0; i < texts.size(); ++i)
            m.Kinds.push_back(kindOf(QString::number(i + 1) + u8("字符字段"), texts[i], "String",
                                     50, 20, "T", TShow{QString(), false, false}));
        m.Kinds.push_back(kindOf(u8("1日期字段"), col("_DATE_FIELD1"), "Date", 0, 10, "D",
                                 TShow{QString(), false, true}));
        for (int i = 1; i <= 2; ++i)
            m.Kinds.push_back(kindOf(QString::number(i) + u8("数据字段"),
                                     col("_NUMBER_FIELD") + QString::number(i), "Float", 0, 10,
                                     "T", TShow{QString(), false, false}));
        // The quote date is a key of the quote: its slot takes another caption, never another
        // field or none.
        TConfigFieldKind date = kindOf(u8("报价日期字段"), col("_QUOTE_DATE"), "Date", 10, 10, "D",
                                       TShow{kChoiceInput, true, true});
        // Slot 1 is also the quote date's place in the slot defaults and the default rows below;
        // the three must agree.
        date.FixedSlot = 1;
        date.WrongSlotMessage = u8("第一个字段才能是\"报价日期字段\"");
        date.DefaultCaption = u8("报价日期");
        m.Kinds.push_back(date);
        // Shared by the specification, the price and the two quantities. The product name has its
        // own TShow because its two flags are the other way round.
        const TShow direct{kDirectInput, false, true};
        m.Kinds.push_back(kindOf(u8("产品名称字段"), col("_NAME"), "String", 50, 20, "T",
                                 TShow{kDirectInput, true, false}));
        m.Kinds.push_back(kindOf(u8("产品规格字段"), col("_STANDARD"), "String", 50, 20, "T", direct));
        m.Kinds.push_back(kindOf(u8("产品价格字段"), col("_QUOTE_PRICE"), "Float", 0, 10, "T", direct));
        m.Kinds.push_back(kindOf(u8("1产品数量字段"), col("_QUOTE_NUMBER"), "Float", 0, 10, "T", direct));
        m.Kinds.push_back(kindOf(u8("2产品数量字段"), col("_NUMBER_NEW"), "Float", 0, 10, "T", direct));
        // The unit always comes from the unit list.
        m.Kinds.push_back(kindOf(u8("产品单位字段"), col("_UNIT"), "String", 10, 10, "DT",
                                 TShow{kChoiceInput, false, true}));
        TConfigFieldKind note = kindOf(u8("报价备注字段"), col("_TEXT_NOTE"), "String", 160, 80, "T",
                                       TShow{kDirectInput, true, true});
        note.FixedSlot = 21;
        note.WrongSlotMessage = u8("最后一个字段才能是\"报价备注字段\"");
        note.DefaultCaption = u8("备注");
        m.Kinds.push_back(note);
        // 数量字段 is a part and so covers both 1产品数量字段 and 2产品数量字段, while an entry with true such as
        // 产品名称字段 stands for that one name.
        m.ModeRules = {
            {{u8("日期字段")}, false, kChoiceInput},
            {{u8("数据字段")}, false, kDirectInput},
            {{u8("产品编号字段"), u8("产品名称字段"), u8("产品规格字段"), u8("产品价格字段")}, true, kDirectInput},
            {{u8("数量字段")}, false, kDirectInput},
            {{u8("库存")}, false, kDirectInput},
            {{u8("单位字段")}, false, kChoiceInput},
            {{u8("报价备注字段")}, true, kDirectInput},
        };

        // The text placers accept both modes. The product type's default row is of mode "BS" and
        // would find no placer if that were dropped.
        const QStringList typedModes{QStringLiteral("T"), QStringLiteral("BS")};
        TFieldPlacer notePlacer = placer("PlaceTextControl", typedModes, {col("_TEXT_NOTE")}, K::Plain);
        notePlacer.AtFixedPlace = true;
        notePlacer.Width = 740;
        // The settings window's preview shows the unit in a plain edit 21 high.
        TFieldPlacer previewUnit = placer("PlaceListControl", {QStringLiteral("DT")}, {col("_UNIT")}, K::Plain);
        // Keeps the plain edit to the preview; elsewhere the unit gets the picker listed further
        // down.
        previewUnit.PreviewOnly = true;
        previewUnit.Height = 21;
        // The list takes copies, so previewUnit and notePlacer must be fully set before this
        // point.
        m.Placers = {
            previewUnit,
            placer("PlaceDateControl", {QStringLiteral("D")}, {col("_QUOTE_DATE"), col("_DATE_FIELD1")}, K::Date),
            placer("PlaceListControl", {QStringLiteral("DT")}, texts, K::ValueList),
            placer("PlaceListControl", {QStringLiteral("DT")}, {col("_UNIT")}, K::Picker),
            placer("PlaceTextControl", typedModes, QStringList(texts) << col("_NAME") << col("_STANDARD"), K::Plain),
            notePlacer,
            // The product type comes from its tree ("BS").
            placer("PlaceTextControl", typedModes, {col("_TYPE_NAME")}, K::Picker),
            placer("PlaceNumberControl", {QStringLiteral("T")},
                   {col("_NUMBER_FIELD1"), col("_NUMBER_FIELD2"), col("_QUOTE_PRICE"),
                    col("_QUOTE_NUMBER"), col("_NUMBER_NEW")},
                   K::Number),
        };
        // Placing starts at slot 3 because the quote date and the product type hold slots 1 and 2.
        settingsWindow(m, col("_TEXT_NOTE"), 3, panel, hint);
        // Slot 2 shows the product type's row; no kind offers it, so its button stays locked.
        m.LockedButtons = {2};
        // Only the quote date's dialog is given the focus as it opens.
        m.FocusSlotDialogFrom = 1;
        // From and To are both 1, which narrows the range to the quote date's slot. They must be
        // set after settingsWindow, which puts FocusSlotDialogFrom back to 0.
        m.FocusSlotDialogTo = 1;
        // The preview's plain edits take the focus; the standard and the first number
        // by a click only.
        m.PreviewEditsTakeFocus = true;
        m.PreviewNoTabFields = {col("_STANDARD"), col("_NUMBER_FIELD1")};
        // Both suggestions belong to the fixed slots 1 and 21. They are not limited to an empty
        // table, because no other field may take those slots.
        m.SlotDefaults = {
            slotDefault(1, col("_QUOTE_DATE"), "报价日期", "D", 10, 10, false),
            slotDefault(21, col("_TEXT_NOTE"), "备注", "T", 160, 80, false),
        };
        // Takes only the tail of a column name and adds the stem through col, so "_UNIT" becomes
        // ENDPRODUCT_UNIT.
        auto row = [&col](const char *tail, const char *caption, const char *type, const char *find,
                          int width, int displayWidth, int order) {
            return configRow(col(tail), caption, type, find, width, displayWidth, order);
        };
        // Seven rows fill slots 1 to 7 and the note takes 21. Only the captions of slots 6 and 7
        // come from the caller: 供货价格 and 供货数量 for a provider, 销售价格 and 销售数量 for a client.
        m.DefaultRows = {
            row("_QUOTE_DATE", "报价日期", "Date", "D", 0, 10, 1),
            row("_TYPE_NAME", "产品类别", "String", "BS", 20, 20, 2),
            row("_NAME", "产品名称", "String", "T", 50, 20, 3),
            row("_STANDARD", "产品规格", "String", "T", 30, 20, 4),
            row("_UNIT", "单位", "String", "DT", 10, 4, 5),
            row("_QUOTE_PRICE", priceCaption, "Float", "T", 0, 10, 6),
            row("_QUOTE_NUMBER", numberCaption, "Float", "T", 0, 10, 7),
            row("_TEXT_NOTE", "备注", "String", "T", 160, 80, 21),
        };
        return m;
    }
}

} // namespace

const TFieldMember &ProviderQuoteFieldMember()
{
    // Built on the first call; the language lets one thread build it while others wait. The
    // reference stays valid until the program ends.
    static const TFieldMember member = [] {
        TFieldMember m =
            makeQuoteFieldMember("SYS_PENDPRODUCT_FIELD_TABLE", "QX_P%1_TABLE", "供货价格", "供货数量",
                                 "字符字段3 和备注字段 可以输入160英文字符,其他字符字段可以输入50个英文字符", 172);
        m.ReadFailurePassesOn = true;
        return m;
    }();
    return member;
}

const TFieldMember &ClientQuoteFieldMember()
{
    // The mode rules assigned below replace the builder's whole list, so a rule added in
    // makeQuoteFieldMember reaches provider quotes only and has to be repeated here for clients.
    static const TFieldMember member = [] {
        // Every text field of a client quote is 50 wide; only the note takes 160.
        TFieldMember m =
            makeQuoteFieldMember("SYS_CENDPRODUCT_FIELD_TABLE", "QX_C%1_TABLE", "销售价格", "销售数量",
                                 "备注字段 可以输入160英文字符,其他字符字段可以输入50个英文字符", 174);
        // The client dialog knows no product code and no stock kind: a typed text of that sort
        // leaves the input mode free.
        m.ModeRules = {
            {{u8("日期字段")}, false, kChoiceInput},
            {{u8("数据字段")}, false, kDirectInput},
            {{u8("产品名称字段"), u8("产品规格字段"), u8("产品价格字段"), u8("报价备注字段")}, true, kDirectInput},
            {{u8("数量字段")}, false, kDirectInput},
            {{u8("单位字段")}, false, kChoiceInput},
        };
        return m;
    }();
    return member;
}
