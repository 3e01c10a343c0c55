/*
 * Describes the configurable product fields and builds list columns from them. One builder fills
 * the full field description; the edit window uses it as it stands, while the panel and card
 * variants each take a fresh copy and adjust it, and all three are kept for the life of the
 * program. Captions are shared state: ConfiguredProductColumn stores the caption of each
 * configuration row it is given, and the lookups, dialogs and field descriptions read it
 * afterwards. A caption asked for before its row was read is therefore empty, except for the code
 * and name, which live in their own globals.
 */
#include "registers/products/ProductFieldsUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXStockUnit.h"
#include "platform/text/Utf8.h"

#include <QHash>
#include <tuple>

namespace {

// Returns a new value on each call, so a variant can change its copy without touching the others.
// Slot numbers, kinds, placers and fixed fields refer to the same column names, so a column added
// in one table usually needs its entry in the others.
TFieldMember makeMember()
{
    TFieldMember m;
    m.ConfigTable = QStringLiteral("SYS_ENDPRODUCT_FIELD_TABLE");
    m.SlotCount = 25;
    m.KindCheckedBeforeCaption = true;

    // The kind box in its order; how a slot holding each kind is shown (kind box locked,
    // input mode by the slot's code or fixed, input mode locked).
    using TShow = TConfigFieldKind::TShow;
    const QString kDirectInput = QString::fromUtf8("直接输入");
    const QString kChoiceInput = QString::fromUtf8("选择输入");
    // Appends one kind, so the order of the calls is the order of the kind box. A fixedSlot of 0
    // means the kind is not tied to a slot; the code (1) and the note (25) are tied, and bring the
    // message for a wrong slot and a preset caption.
    auto kind = [&m](const QString &item, const QString &field, const char *type, int width,
                     int displayWidth, const char *findType, TShow show, int fixedSlot = 0,
                     const char *wrongSlot = "", const char *caption = "") {
        TConfigFieldKind k{item, field, u8(type), width, displayWidth, u8(findType), fixedSlot,
                           u8(wrongSlot), u8(caption)};
        k.Show = show;
        m.Kinds.push_back(k);
    };
    auto named = [](const char *text) { return u8(text); };
    // Text fields 5 and 6 take 160 characters, as their columns do.
    for (int i = 1; i <= 6; ++i)
        kind(QString::number(i) + u8("字符字段"), QStringLiteral("ENDPRODUCT_TEXT_FIELD%1").arg(i),
             "String", i <= 4 ? 50 : 160, 20, "T", TShow{QString(), false, false});
    // An empty mode in TShow leaves the input mode to the slot's code, and the last flag locks the
    // mode box. Text kinds leave both boxes open; date and number kinds lock the mode.
    for (int i = 1; i <= 2; ++i)
        kind(QString::number(i) + u8("日期字段"), QStringLiteral("ENDPRODUCT_DATE_FIELD%1").arg(i),
             "Date", 0, 10, "D", TShow{QString(), false, true});
    for (int i = 1; i <= 2; ++i)
        kind(QString::number(i) + u8("数据字段"), QStringLiteral("ENDPRODUCT_NUMBER_FIELD%1").arg(i),
             "Float", 0, 10, "T", TShow{QString(), false, true});
    // Shared by the kinds that are always typed in: direct input, kind box open, mode box locked.
    const TShow typedDirect{kDirectInput, false, true};
    kind(named("产品编号字段"), QStringLiteral("ENDPRODUCT_ID"), "String", 50, 20, "T",
         TShow{kDirectInput, true, true}, 1, "第一个字段才能是\"产品编号字段\"", "产品编号");
    kind(named("产品名称字段"), QStringLiteral("ENDPRODUCT_NAME"), "String", 50, 20, "T", typedDirect);
    kind(named("产品规格字段"), QStringLiteral("ENDPRODUCT_STANDARD"), "String", 50, 20, "T", typedDirect);
    kind(named("产品价格字段"), QStringLiteral("ENDPRODUCT_SELL_PRICE"), "Float", 0, 10, "T", typedDirect);
    kind(named("1库存数量字段"), QStringLiteral("ENDPRODUCT_NUMBER"), "Float", 0, 10, "T", typedDirect);
    kind(named("2库存数量字段"), QStringLiteral("ENDPRODUCT_NUMBER_NEW"), "Float", 0, 10, "T", typedDirect);
    // The unit always comes from the unit list.
    kind(named("产品单位字段"), QStringLiteral("ENDPRODUCT_UNIT"), "String", 10, 10, "DT",
         TShow{kChoiceInput, false, true});
    kind(named("库存下限字段"), QStringLiteral("ENDPRODUCT_MIN_NUMBER"), "Float", 0, 10, "T", typedDirect);
    kind(named("库存上限字段"), QStringLiteral("ENDPRODUCT_MAX_NUMBER"), "Float", 0, 10, "T", typedDirect);
    kind(named("产品备注字段"), QStringLiteral("ENDPRODUCT_TEXT_NOTE"), "String", 160, 80, "T",
         TShow{kDirectInput, true, true}, 25, "最后一个字段才能是\"备注字段\"", "备注");
    // Rules marked true list complete kind names; those marked false give a fragment, as 日期字段
    // occurs in both 1日期字段 and 2日期字段. The numbered text kinds match no rule, in line with their
    // open mode box.
    m.ModeRules = {
        {{u8("日期字段")}, false, kChoiceInput},
        {{u8("数据字段")}, false, kDirectInput},
        {{u8("产品编号字段"), u8("产品名称字段"), u8("产品规格字段"), u8("产品价格字段")}, true, kDirectInput},
        {{u8("数量字段"), u8("库存")}, false, kDirectInput},
        {{u8("单位字段")}, false, kChoiceInput},
        {{u8("产品备注字段")}, true, kDirectInput},
    };
    // The slot number doubles as the row's order value, so a default row sorts into the slot it
    // belongs to.
    auto given = [](int slot, const char *field, const char *caption, int width, int displayWidth) {
        return TSlotDefault{slot,
                            TFieldConfigRow{QString::fromLatin1(field), u8(caption), u8("String"),
                                            width, displayWidth, u8("T"), QString(), double(slot)},
                            false};
    };
    m.SlotDefaults = {given(1, "ENDPRODUCT_ID", "产品编号", 20, 13),
                      given(25, "ENDPRODUCT_TEXT_NOTE", "备注", 160, 80)};
    m.SettingsPanelHeight = 187;
    // The limits named in this text repeat the widths given to the text and note kinds above (160
    // for fields 5, 6 and the note, 50 for fields 1 to 4); change them together.
    m.SettingsHint = u8("字符字段5 、字符字段6和备注字段可以输入160英文字符,其他字符字段可以输入50个英文字符");
    m.SettingsHintLeft = 155;
    m.SettingsHintTop = 164;
    m.SettingsHintRed = true;

    // Takes the find type before the widths, whereas TFieldConfigRow wants it after them. The
    // empty string is the row's sorting entry.
    auto row = [](const char *name, const char *caption, const char *type, const char *find,
                  int width, int displayWidth, int order) {
        return TFieldConfigRow{QString::fromLatin1(name), u8(caption), u8(type), width,
                               displayWidth, u8(find), QString(), double(order)};
    };
    // The order jumps from 6 to 25 so that the note lands in the last slot and slots 7 to 24 stay
    // free.
    m.DefaultRows = {
        row("ENDPRODUCT_ID", "产品编号", "String", "T", 50, 20, 1),
        row("ENDPRODUCT_NAME", "产品名称", "String", "T", 50, 20, 2),
        row("ENDPRODUCT_STANDARD", "产品规格", "String", "T", 50, 20, 3),
        row("ENDPRODUCT_SELL_PRICE", "销售价格", "Float", "T", 0, 10, 4),
        row("ENDPRODUCT_NUMBER", "库存数量", "Float", "T", 0, 10, 5),
        row("ENDPRODUCT_UNIT", "单位", "String", "DT", 10, 4, 6),
        row("ENDPRODUCT_TEXT_NOTE", "备注", "String", "T", 160, 80, 25),
    };

    // The text fields appear in two placers below: find type DT gives them a value list, T a plain
    // edit.
    QStringList texts, dates, numbers;
    for (int i = 1; i <= 6; ++i)
        texts << QStringLiteral("ENDPRODUCT_TEXT_FIELD") + QString::number(i);
    dates << QStringLiteral("ENDPRODUCT_DATE_FIELD1") << QStringLiteral("ENDPRODUCT_DATE_FIELD2");
    numbers << QStringLiteral("ENDPRODUCT_MIN_NUMBER") << QStringLiteral("ENDPRODUCT_MAX_NUMBER")
            << QStringLiteral("ENDPRODUCT_NUMBER_FIELD1") << QStringLiteral("ENDPRODUCT_NUMBER_FIELD2");
    // The sale price and the two stocks are number edits with a button (the cost-price and
    // initial-stock dialogs); the unit's button opens the unit list.
    const QStringList buttonNumbers{QStringLiteral("ENDPRODUCT_SELL_PRICE"),
                                    QStringLiteral("ENDPRODUCT_NUMBER"),
                                    QStringLiteral("ENDPRODUCT_NUMBER_NEW")};
    using K = TFieldControlKind;
    // The control kind is Picker, for the button, so the number input has to be asked for
    // separately through NumberKeys.
    TFieldPlacer withButton{QStringLiteral("PlaceNumberField"), {QStringLiteral("T")}, buttonNumbers,
                            K::Picker, false};
    withButton.NumberKeys = true;
    // The settings window's preview shows the unit in a plain edit 21 high.
    TFieldPlacer previewUnit{QStringLiteral("PlaceChoiceTextField"), {QStringLiteral("DT")},
                             {QStringLiteral("ENDPRODUCT_UNIT")}, K::Plain, false, false, false, true};
    previewUnit.PreviewOnly = true;
    previewUnit.Height = 21;
    // Two placers cover ENDPRODUCT_UNIT with DT; PreviewOnly on the first one tells them apart.
    m.Placers = {
        previewUnit,
        {QStringLiteral("PlaceDateField"), {QStringLiteral("D")}, dates, K::Date, false},
        {QStringLiteral("PlaceChoiceTextField"), {QStringLiteral("DT")}, texts, K::ValueList, true},
        {QStringLiteral("PlaceChoiceTextField"), {QStringLiteral("DT")},
         {QStringLiteral("ENDPRODUCT_UNIT")}, K::Picker, false, false, false, true},
        {QStringLiteral("PlaceDirectTextField"), {QStringLiteral("T")},
         QStringList(texts) << QStringLiteral("ENDPRODUCT_NAME")
                            << QStringLiteral("ENDPRODUCT_STANDARD"),
         K::Plain, true},
        {QStringLiteral("PlaceNumberField"), {QStringLiteral("T")}, numbers, K::Number, false},
        withButton,
    };
    m.Grid.Rows = 6;
    m.Grid.WidenRows = 6;
    m.Grid.FirstFreeSlot = 2;
    // Caption 2 is never hidden: an empty slot 2 keeps its "未定义".
    m.Grid.HideFrom = 3;
    // The note must stay the second entry, because the preview settings here and in the panel
    // variant reach it by index 1.
    m.FixedFields = {
        {QStringLiteral("ENDPRODUCT_ID"), 1, 0, 63, 10, 135, QStringLiteral("QXDBEdit_ENDPRODUCT_ID"),
         true, false},
        {QStringLiteral("ENDPRODUCT_TEXT_NOTE"), 25, 26, 63, 130, 738,
         QStringLiteral("QXDBEdit_ENDPRODUCT_TEXT_NOTE"), false, true},
    };
    // A function, not a stored text: the description is built once, but captions set later are
    // still seen.
    m.FieldCaption = &EndProductFieldCaption;
    m.EnterSkipsFilledList = true;
    // A copy taken at this point, so a change made to Grid further down would not reach the
    // preview.
    m.PreviewGrid = m.Grid;
    m.PreviewGrid.WidenRows = 0;
    m.PreviewGrid.HideFrom = 0;
    m.PreviewFixedFields = m.FixedFields;
    m.PreviewFixedFields[1].WideRow = false;
    // The note ends level with the last grid column: 63 + 740 = 803, and 668 plus a 135 wide box
    // is 803 too.
    m.PreviewFixedFields[1].Width = 740;
    m.PreviewGrid.Lefts = {63, 264, 466, 668};
    // The layout window's plain edits take the focus; the standard and number field 1 only by a click.
    m.PreviewEditsTakeFocus = true;
    m.PreviewNoTabFields = {QStringLiteral("ENDPRODUCT_STANDARD"), QStringLiteral("ENDPRODUCT_NUMBER_FIELD1")};
    return m;
}

// Created on first use and shared by the functions below. Besides column names it holds the keys
// @INIT and @INIT_NEW, whose @ keeps them apart from the columns.
QHash<QString, QString> &captions()
{
    static QHash<QString, QString> table;
    return table;
}

} // namespace

const TFieldMember &EndProductFieldMember()
{
    static const TFieldMember member = makeMember();
    return member;
}

// The picker's edit panel: tops 4 + 20r, lefts 59, 244, 429, 614, boxes 130 wide widening by
// 185; the code never widens; the note 685 wide.
const TFieldMember &EndProductPanelFieldMember()
{
    // Built once, on the first call. The geometry fits together: the note's top is 4 + 20 * 6 =
    // 124, below six rows, and its right edge 59 + 685 = 744 equals that of the last column, 614 +
    // 130.
    static const TFieldMember member = [] {
        TFieldMember m = makeMember();
        m.Grid.Lefts = {59, 244, 429, 614};
        m.Grid.Top = 4;
        m.Grid.Width = 130;
        m.Grid.WidenStep = 185;
        m.FixedFields = {
            {QStringLiteral("ENDPRODUCT_ID"), 1, 0, 59, 4, 130,
             QStringLiteral("QXDBEdit_ENDPRODUCT_ID"), false, false},
            {QStringLiteral("ENDPRODUCT_TEXT_NOTE"), 25, 25, 59, 124, 685,
             QStringLiteral("QXDBEdit_ENDPRODUCT_TEXT_NOTE"), false, true},
        };
        // makeMember already copied its own grid and fixed fields into the preview, so both copies
        // are taken again here; without this the preview would keep the edit window's geometry.
        m.PreviewGrid = m.Grid;
        m.PreviewGrid.WidenRows = 0;
        m.PreviewGrid.HideFrom = 0;
        m.PreviewFixedFields = m.FixedFields;
        m.PreviewFixedFields[1].WideRow = false;
        return m;
    }();
    return member;
}

const TFieldMember &EndProductCardFieldMember()
{
    static const TFieldMember member = [] {
        TFieldMember m = makeMember();
        // Goes by reference, as the changes must reach the member itself. Placers are picked by
        // name: PlaceNumberField matches two of them, the plain numbers and the ones with a
        // button, and renaming a placer in makeMember would silently drop its change here.
        for (TFieldPlacer &placer : m.Placers) {
            placer.LastSlot = 25;
            if (placer.Name == QLatin1String("PlaceNumberField"))
                placer.FirstSlot = 1;
            if (placer.Name == QLatin1String("PlaceDirectTextField"))
                placer.Fields << QStringLiteral("ENDPRODUCT_TEXT_NOTE");
        }
        return m;
    }();
    return member;
}

QString EndProductFieldCaption(const QString &fieldName)
{
    if (fieldName == QLatin1String("ENDPRODUCT_ID"))
        return ProductIdCaption;
    if (fieldName == QLatin1String("ENDPRODUCT_NAME"))
        return ProductNameCaption;
    // A column without a stored caption yields an empty string, and the lookup adds no entry.
    return captions().value(fieldName);
}

void SetEndProductFieldCaption(const QString &fieldName, const QString &caption)
{
    if (fieldName == QLatin1String("ENDPRODUCT_ID"))
        ProductIdCaption = caption;
    else if (fieldName == QLatin1String("ENDPRODUCT_NAME"))
        ProductNameCaption = caption;
    else
        captions().insert(fieldName, caption);
    // The standard's caption is kept twice, in the table and in its global, so both must be set
    // together.
    if (fieldName == QLatin1String("ENDPRODUCT_STANDARD"))
        ProductStandardCaption = caption;
    // Derives the initial-stock caption at once: 库存数量 gives 初始库存数量. Changing the table directly
    // would leave the derived caption stale.
    if (fieldName == QLatin1String("ENDPRODUCT_NUMBER"))
        captions().insert(QStringLiteral("@INIT"), u8("初始") + caption);
    else if (fieldName == QLatin1String("ENDPRODUCT_NUMBER_NEW"))
        captions().insert(QStringLiteral("@INIT_NEW"), u8("初始") + caption);
}

// Empty until a caption for ENDPRODUCT_NUMBER has been set; ShowProductInitNumber then leaves its
// label alone.
QString EndProductInitCaption()
{
    return captions().value(QStringLiteral("@INIT"));
}

QString EndProductInitCaptionNew()
{
    return captions().value(QStringLiteral("@INIT_NEW"));
}

void ClearEndProductFieldCaptions()
{
    // Removes the derived initial-stock captions as well, but touches none of the caption globals,
    // ProductStandardCaption included.
    captions().clear();
}

TFieldsData ProductListColumn(const QString &field, const QString &caption, int width,
                                     const char *type, const char *find, const char *footer)
{
    TFieldsData d;
    d.FieldName = field;
    d.DisplayName = caption;
    d.Width = width;
    d.FieldType = QString::fromLatin1(type);
    d.FindType = QString::fromLatin1(find);
    d.FooterKind = u8(footer);
    return d;
}

// Besides building the column it changes the shared captions, so calling it for a row has an
// effect beyond the list. The two sort lists grow in step: entry i of one belongs to entry i of
// the other.
TFieldsData ConfiguredProductColumn(const TFieldConfigRow &row, QStringList &sortCaptions,
                                    QStringList &sortFields)
{
    SetEndProductFieldCaption(row.FieldName, row.DisplayName);
    if (OfferedForSorting(row)) {
        sortCaptions << row.DisplayName;
        QString term = row.FieldName;
        // With DateDescending on, ENDPRODUCT_DATE_FIELD1 becomes the term "ENDPRODUCT_DATE_FIELD1
        // DESC"; other columns keep the bare name.
        if (row.FieldName.contains(QLatin1String("_DATE")) && DateDescending)
            term += QStringLiteral(" DESC");
        sortFields << term;
    }
    TFieldsData d = FieldDescriptionOf(EndProductFieldMember(), row);
    d.Visible = true;
    d.Required = false;
    // Tests the type letter of the finished list description, not the Float of the configuration
    // row.
    d.FooterKind = d.FieldType == QLatin1String("N") ? QStringLiteral("@Sum") : QString();
    return d;
}

// The format is read when the column is built, so a list built earlier keeps its old layout after
// FinancialFormat changes.
TFieldsData ProductMoneyColumn(const char *field, const char *caption)
{
    TFieldsData m = ProductListColumn(QString::fromLatin1(field), u8(caption),
                                             FinancialFormat ? 21 : 10, "N", "T", "@Sum");
    if (FinancialFormat) {
        m.LedgerMoney = true;
        m.DigitCount = 11;
    }
    return m;
}

std::vector<TFieldsData> ProductAuditColumns()
{
    std::vector<TFieldsData> columns;
    // All four tuples must deduce to the same type, four const char pointers, or the braced list
    // does not compile.
    for (auto [f, c, t, k] : {std::tuple{"CREATE_NAME", "建档人员", "C", "T"},
                              std::tuple{"CREATE_DATE", "建档日期", "D", "D"},
                              std::tuple{"EDIT_NAME", "修改人员", "C", "T"},
                              std::tuple{"EDIT_DATE", "修改日期", "D", "D"}})
        columns.push_back(ProductListColumn(QString::fromLatin1(f), u8(c), 0, t, k));
    return columns;
}
