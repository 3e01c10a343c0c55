/*
 * Builds the field description of a partner from its stem, word and kind flag, so that clients and
 * providers follow the same layout rules. It fills in the field kinds, the controls that can show
 * them, the fields with fixed places, the rows that stand in for an empty configuration and the
 * data of the settings window. The preview's grid and fixed fields are copies, so they have to be
 * taken after the originals are complete.
 */
#include "registers/partners/PartnerFieldsUnit.h"

#include "Fun/QXPickUnit.h"
#include "platform/text/Utf8.h"


namespace {

// Counts from 1: the stem CLIENT with _TEXT_FIELD and 6 gives CLIENT_TEXT_FIELD1 to
// CLIENT_TEXT_FIELD6. A count of 0 gives an empty list.
QStringList numbered(const QString &stem, const char *middle, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << stem + QString::fromLatin1(middle) + QString::number(i);
    return out;
}

} // namespace

TFieldMember MakePartnerFieldMember(const TPartnerNames &names)
{
    const QString s = names.Stem;
    auto col = [&s](const char *tail) { return s + QString::fromLatin1(tail); };
    TFieldMember m;
    // The stem CLIENT gives SYS_CLIENT_FIELD_TABLE.
    m.ConfigTable = QStringLiteral("SYS_%1_FIELD_TABLE").arg(s);
    m.SlotCount = 22;

    const QStringList texts = numbered(s, "_TEXT_FIELD", 6);
    const QStringList dates = numbered(s, "_DATE_FIELD", 3);
    const QStringList numbers = numbered(s, "_NUMBER_FIELD", 3);
    // Adds one kind per column, with its number in front of the label: the first text column
    // becomes "1字符字段".
    auto kinds = [&m](const QStringList &fields, const char *item, const char *type, int width,
                      int displayWidth, const char *findType) {
        for (int i = 0; i < fields.size(); ++i)
            m.Kinds.push_back({QString::number(i + 1) + u8(item), fields[i], u8(type), width,
                               displayWidth, u8(findType), 0, QString(), QString()});
    };
    // The first five texts take 50 characters and the sixth 160, so the sixth is added apart.
    // SettingsHint tells the user these two widths and has to change with them.
    kinds(texts.mid(0, 5), "字符字段", "String", 50, 20, "T");
    m.Kinds.push_back({u8("6字符字段"), texts[5], u8("String"), 160, 20, u8("T"), 0, {}, {}});
    kinds(dates, "日期字段", "Date", 0, 10, "D");
    kinds(numbers, "数据字段", "Float", 0, 10, "T");
    // The 1 ties the number to the first slot, and the message beside it says so to the user. The
    // name is tied to 2 in the same way, while a 0 ties a kind to no slot.
    m.Kinds.push_back({u8("编号字段"), col("_ID"), u8("String"), 20, 13, u8("T"), 1,
                       u8("第一个字段才能是\"编号字段\""), names.Word + u8("编号")});
    m.Kinds.push_back({u8("名称字段"), col("_NAME"), u8("String"), 50, 50, u8("T"), 2,
                       u8("第二个字段才能是\"名称字段\""), names.Word + u8("名称")});
    m.Kinds.push_back({u8("电话字段"), col("_PHONE"), u8("String"), 60, 20, u8("T"), 0, {}, {}});
    m.Kinds.push_back({u8("地址字段"), col("_ADD"), u8("String"), 120, 80, u8("T"), 21, {},
                       names.Word + u8("地址")});
    // The note is tied to 26 although it is shown in slot 22. The same 26 ends its entry in
    // FixedFields and is the last of ButtonSlots, so the three must agree.
    m.Kinds.push_back({u8("备注字段"), col("_TEXT_NOTE"), u8("String"), 160, 80, u8("T"), 26,
                       u8("最后一个字段才能是\"备注字段\""), names.Word + u8("备注")});
    m.Kinds.push_back(
        {u8("联系人员字段"), col("_RELATION_NAME"), u8("String"), 20, 20, u8("T"), 0, {}, {}});
    m.Kinds.push_back(
        {u8("主管员工字段"), col("_EMPLOYEE_NAME"), u8("String"), 20, 20, u8("DT"), 0, {}, {}});
    if (names.WithKind) {
        TConfigFieldKind kind{u8("客户类别字段"), col("_KIND_NAME"), u8("String"), 20, 20, u8("DT"), 0, {}, {}};
        kind.Show = TConfigFieldKind::TShow{u8("选择输入"), false, true, u8("客户类别")};
        m.Kinds.push_back(kind);
    }

    using K = TFieldControlKind;
    const QStringList typed = texts + QStringList{col("_RELATION_NAME"), col("_PHONE")};
    QStringList pickers{col("_EMPLOYEE_NAME")};
    // The spare texts appear twice, under DT as value lists and further down under T as plain
    // edits, so the type letter tells which control a text column gets.
    m.Placers = {
        {QStringLiteral("PlaceDateField"), {QStringLiteral("D")}, dates, K::Date, false},
        {QStringLiteral("PlaceListField"), {QStringLiteral("DT")}, texts, K::ValueList, true},
    };
    // The fourth date: a layout row may name it, though the record's table has no such column.
    TFieldPlacer fourthDate{QStringLiteral("PlaceDateField"), {QStringLiteral("D")},
                            {col("_DATE_FIELD4")}, K::Date, false};
    fourthDate.PreviewOnly = true;
    m.Placers.push_back(fourthDate);
    if (names.WithKind)
        m.Placers.push_back({QStringLiteral("PlaceListField"), {QStringLiteral("DT")},
                             {col("_KIND_NAME")}, K::Picker, false, true, true});
    // The edit window's PickFieldValue answers for this column and for the client kind; another
    // picker column would need a branch there too.
    m.Placers.push_back({QStringLiteral("PlaceListField"), {QStringLiteral("DT")}, pickers,
                         K::Picker, false});
    m.Placers.push_back({QStringLiteral("PlaceTextField"), {QStringLiteral("T")}, typed, K::Plain, true});
    m.Placers.push_back(
        {QStringLiteral("PlaceNumberField"), {QStringLiteral("T")}, numbers, K::Number, false});

    const QString edit = QStringLiteral("QXDBEdit_%1");
    // The address and the note start at 63 and are 738 wide, so they end at 801, just inside the
    // edit window's 807.
    m.FixedFields = {
        {col("_ID"), 1, 1, 63, 10, 135, edit.arg(col("_ID")), false, false, false, u8("档案编号")},
        {col("_NAME"), 2, 2, 264, 10, 135, edit.arg(col("_NAME")), true, false, false, u8("档案名称")},
        {col("_ADD"), 21, 21, 63, 110, 738, edit.arg(col("_ADD")), false, true, true, {}},
        {col("_TEXT_NOTE"), 22, 22, 63, 130, 738, edit.arg(col("_TEXT_NOTE")), false, true, false, {},
         26},
    };
    m.CardWidensName = true;
    m.Grid.WidenRows = 4;
    m.NoRowsRows = {
        TFieldConfigRow{col("_ID"), names.Word + u8("编号"), u8("String"), 20, 13, u8("T"), {}, 1},
        TFieldConfigRow{col("_NAME"), names.Word + u8("名称"), u8("String"), 50, 30, u8("T"), {}, 2},
        TFieldConfigRow{col("_TEXT_NOTE"), names.Word + u8("备注"), u8("String"), 160, 80, u8("T"),
                        {}, 22},
    };
    m.FieldCaption = names.FieldCaption;
    // The settings window: button 22 is the note row, stored as slot 26; number and name locked.
    for (int n = 0; n <= 21; ++n)
        m.ButtonSlots.push_back(n);
    // The loop has added 22 entries, 0 to 21, so this one lands at index 22.
    m.ButtonSlots.push_back(26);
    m.LockedButtons = {1, 2};
    m.SettingsPanelHeight = 182;
    m.SettingsHint = u8("字符字段6、地址字段和备注字段 可以输入160英文字符,其他字符字段可以输入50个英文字符");
    m.SettingsHintLeft = 159;
    m.SettingsHintTop = 156;
    // Copied after WidenRows was set to 4, then set to 0 for the preview alone. A change made to
    // m.Grid below this point would not reach the preview.
    m.PreviewGrid = m.Grid;
    m.PreviewGrid.WidenRows = 0;
    m.PreviewFixedFields = m.FixedFields;
    // The loop works on the preview's copies; the real window's fixed fields keep their flags.
    for (TFixedField &f : m.PreviewFixedFields)
        f.WideRow = false;
    return m;
}

