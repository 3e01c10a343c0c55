/*
 * Builds the descriptions behind the layout settings windows for purchase and sale bills, headers
 * and lines alike. Each builder starts from the member of the entry panel, replaces its kinds,
 * mode rules and placers, and then has settingsWindow arrange grid, note row and hint. Columns are
 * written with their purchase names and translated through TNames, so one builder serves both
 * trades. The four accessors at the end build their member on first call and hand out the same
 * constant object from then on.
 */
#include "bills/layout/BillLayoutMembersUnit.h"

#include "platform/text/Utf8.h"

#include <algorithm>

namespace {

using K = TFieldControlKind;
using TShow = TConfigFieldKind::TShow;
// Both texts are filled during static initialisation, so no member may be built from another
// file's static initialiser, where they could still be empty.
const QString kDirectInput = QString::fromUtf8("直接输入");
const QString kChoiceInput = QString::fromUtf8("选择输入");

// The purchase names become the sale ones (columns, and "厂商" in the kind captions).
struct TNames
{
    // Only a reference: a TNames must not outlive the names it was made from. The builders keep it
    // as a local for the length of one call.
    const TBillPanelNames &n;
    // Replaces each STOCK and PROVIDER in the name. With SELL and CLIENT, NBILL_STOCK_MONEY
    // becomes NBILL_SELL_MONEY and PROVIDER_NAME becomes CLIENT_NAME; for a purchase both words
    // are replaced by themselves. Names with neither word, such as ENDPRODUCT_ID, pass unchanged.
    QString col(const char *name) const
    {
        QString s = QString::fromLatin1(name);
        s.replace(QStringLiteral("STOCK"), n.Stem);
        s.replace(QStringLiteral("PROVIDER"), n.Partner);
        return s;
    }
    // The result keeps the order of the names given.
    QStringList cols(std::initializer_list<const char *> names) const
    {
        QStringList out;
        for (const char *name : names)
            out << col(name);
        return out;
    }
    // Goes by the Sale flag, not by the partner's column name: for a sale "厂商名称字段" becomes
    // "客户名称字段". Captions without "厂商" stay the same for both trades.
    QString item(const char *caption) const
    {
        QString s = u8(caption);
        if (n.Sale)
            s.replace(u8("厂商"), u8("客户"));
        return s;
    }
};

// Slot 0, the default, stands for a kind without a fixed slot, as slots count from 1. Show is
// assigned after the brace list, which ends at the caption.
TConfigFieldKind kindOf(const QString &item, const QString &field, const char *type, int width,
                        int displayWidth, const char *findType, TShow show, int fixedSlot = 0,
                        const char *caption = "")
{
    TConfigFieldKind k{item, field, u8(type), width, displayWidth, u8(findType), fixedSlot, {}, u8(caption)};
    k.Show = show;
    return k;
}

// Takes one mode per placer, so a field that can be typed or chosen needs two placers. Both slot
// bounds are included: 21, 21 means the note row alone.
TFieldPlacer placer(const char *name, const char *mode, QStringList fields, K control, int first,
                    int last)
{
    TFieldPlacer p{QString::fromLatin1(name), {QString::fromLatin1(mode)}, std::move(fields), control, false};
    p.FirstSlot = first;
    p.LastSlot = last;
    return p;
}

// The find type comes before the two widths here, while kindOf takes it after them. The order is
// the slot number, converted to double.
TFieldConfigRow row(const QString &field, const char *caption, const char *type, const char *find,
                    int width, int displayWidth, int order)
{
    return TFieldConfigRow{field, u8(caption), u8(type), width, displayWidth, u8(find), QString(),
                           double(order)};
}

// The settings window of a bill panel: a grid of 20 slots at the preview's lefts, the note row
// 21 at top 110, nothing in view before a row places it.
void settingsWindow(TFieldMember &m, int panel, const char *hint, int hintLeft, int hintTop)
{
    m.Grid.Top = 10;
    m.Grid.Lefts = {63, 264, 466, 668};
    // Copied after Top and Lefts are set, so the preview shares them; WidenRows is then cleared in
    // the copy alone. Anything a caller changes in one grid after this function has to be changed
    // in the other too.
    m.PreviewGrid = m.Grid;
    m.PreviewGrid.WidenRows = 0;
    m.PreviewFixedFields.clear();
    // Only the position of the note row is set. Its width stays as the caller left it, and fixed
    // fields in other slots are not touched.
    for (TFixedField &f : m.FixedFields)
        if (f.Slot == 21) {
            f.Top = 110;
            f.Left = 63;
        }
    m.SettingsPanelHeight = panel;
    m.SettingsHint = u8(hint);
    m.SettingsHintLeft = hintLeft;
    m.SettingsHintTop = hintTop;
}

} // namespace

// The names reach both the panel's member and the translation here, so columns on the panel and in
// the settings window belong to the same trade. What is not assigned below stays as the panel has
// it.
TFieldMember BillHeaderSettingsMember(const TBillPanelNames &names)
{
    const TNames r{names};
    TFieldMember m = BillHeaderFieldMember(names);
    // The first flag is true for just three header kinds, those with a fixed slot: BILL_ID in 1,
    // BILL_DATE in 2 and BILL_TEXT_NOTE in 21.
    const TShow locked{kDirectInput, true, true}, direct{kDirectInput, false, true},
        choice{kChoiceInput, false, true}, free{QString(), false, false};
    m.Kinds = {
        kindOf(r.item("单据编号字段"), QStringLiteral("BILL_ID"), "String", 20, 13, "T", locked, 1, "单据编号"),
        kindOf(r.item("单据日期字段"), QStringLiteral("BILL_DATE"), "Date", 0, 10, "D",
               TShow{kChoiceInput, true, true}, 2, "单据日期"),
        kindOf(r.item("厂商名称字段"), r.col("PROVIDER_NAME"), "String", 50, 20, "DT", choice),
        kindOf(r.item("厂商编号字段"), r.col("PROVIDER_ID"), "String", 20, 13, "T", direct),
        kindOf(r.item("厂商电话字段"), r.col("PROVIDER_PHONE"), "String", 60, 20, "T", direct),
        kindOf(r.item("厂商地址字段"), r.col("PROVIDER_ADD"), "String", 160, 80, "T", direct),
        kindOf(r.item("厂商区域字段"), r.col("PROVIDER_REGION_NAME"), "String", 20, 20, "T", choice),
    };
    // Pairs of caption and purchase column; the loop translates both, so for a sale "未付金额字段" keeps
    // its caption but stands for NBILL_SELL_OWE_MONEY.
    const std::pair<const char *, const char *> money[] = {
        {"产品金额字段", "NBILL_STOCK_MONEY"},          {"优惠金额字段", "NBILL_STOCK_KICKBACK_MONEY"},
        {"实售金额字段", "NBILL_STOCK_SHOULD_MONEY"},   {"纳税金额字段", "NBILL_STOCK_TAX_MONEY"},
        {"应付金额字段", "NBILL_STOCK_TAX_SHOULD_MONEY"}, {"已付金额字段", "NBILL_STOCK_PAY_MONEY"},
        {"未付金额字段", "NBILL_STOCK_OWE_MONEY"}};
    for (const auto &[item, field] : money)
        m.Kinds.push_back(kindOf(r.item(item), r.col(field), "Float", 0, 10, "T", direct));
    m.Kinds.push_back(kindOf(r.item("经办人员字段"), QStringLiteral("BILL_EMPLOYEE_NAME"), "String", 20,
                             10, "DT", choice));
    m.Kinds.push_back(kindOf(r.item("单据备注字段"), QStringLiteral("BILL_TEXT_NOTE"), "String", 160, 80,
                             "T", TShow{QString(), true, false}, 21, "备注"));
    // The fourth text field is the long one, width 160 and display width 60 against 50 and 20 for
    // the others. The hint passed to settingsWindow tells the user these same limits, so the two
    // have to change together.
    for (int i = 1; i <= 4; ++i)
        m.Kinds.push_back(kindOf(QString::number(i) + u8("附加字符字段"),
                                 QStringLiteral("BILL_TEXT_FIELD%1").arg(i), "String", i == 4 ? 160 : 50,
                                 i == 4 ? 60 : 20, "T", free));
    for (int i = 1; i <= 2; ++i)
        m.Kinds.push_back(kindOf(QString::number(i) + u8("附加日期字段"),
                                 QStringLiteral("BILL_DATE_FIELD%1").arg(i), "Date", 0, 10, "D", choice));
    for (int i = 1; i <= 2; ++i)
        m.Kinds.push_back(kindOf(QString::number(i) + u8("附加数据字段"),
                                 QStringLiteral("BILL_NUMBER_FIELD%1").arg(i), "Float", 0, 10, "T", direct));
    // The flag is false where a rule gives part of a caption and true where it gives whole ones.
    // "日期" occurs in both "单据日期字段" and "1附加日期字段", so one rule serves both. Whole captions must
    // pass through item, or the sale window's "客户电话字段" would not equal the text in the rule.
    m.ModeRules = {
        {{u8("日期")}, false, kChoiceInput},
        {{u8("数据")}, false, kDirectInput},
        {{u8("编号")}, false, kDirectInput},
        {{u8("名称")}, false, kChoiceInput},
        {{u8("金额")}, false, kDirectInput},
        {{r.item("厂商电话字段"), r.item("厂商地址字段"), r.item("厂商区域字段")}, true, kDirectInput},
    };

    // The preview: dates, choices, texts in slots 1 to 20, money in 3 to 20, the note row 21
    // (735 wide typed, 135 as a choice).
    const QStringList texts{"BILL_TEXT_FIELD1", "BILL_TEXT_FIELD2", "BILL_TEXT_FIELD3", "BILL_TEXT_FIELD4"};
    TFieldPlacer typedNote = placer("PlaceTextControl", "T", {QStringLiteral("BILL_TEXT_NOTE")}, K::Plain, 21, 21);
    typedNote.AtFixedPlace = true;
    typedNote.Width = 738;
    // The four text fields stand under both modes, as value lists for DT and plain edits for T.
    // Text and date ranges have to start at 1 because they include BILL_ID in slot 1 and BILL_DATE
    // in slot 2; those two hold the slots before 3, where the numbers begin.
    m.Placers = {
        placer("PlaceDateControl", "D", {"BILL_DATE", "BILL_DATE_FIELD1", "BILL_DATE_FIELD2"}, K::Date, 1, 20),
        placer("PlaceListControl", "DT", texts, K::ValueList, 1, 20),
        placer("PlaceListControl", "DT", {QStringLiteral("BILL_TEXT_NOTE")}, K::ValueList, 21, 21),
        placer("PlaceListControl", "DT", {r.col("PROVIDER_NAME"), QStringLiteral("BILL_EMPLOYEE_NAME")},
               K::Picker, 1, 20),
        placer("PlaceTextControl", "T",
               QStringList(texts) << QStringLiteral("BILL_ID") << r.col("PROVIDER_ID")
                                  << r.col("PROVIDER_RELATION_NAME") << r.col("PROVIDER_PHONE")
                                  << r.col("PROVIDER_ADD") << r.col("PROVIDER_REGION_NAME"),
               K::Plain, 1, 20),
        typedNote,
        placer("PlaceNumberControl", "T",
               QStringList{"BILL_NUMBER_FIELD1", "BILL_NUMBER_FIELD2"} +
                   r.cols({"NBILL_STOCK_MONEY", "NBILL_STOCK_KICKBACK_MONEY", "NBILL_STOCK_SHOULD_MONEY",
                           "NBILL_STOCK_TAX_MONEY", "NBILL_STOCK_TAX_SHOULD_MONEY",
                           "NBILL_STOCK_PAY_MONEY", "NBILL_STOCK_OWE_MONEY"}),
               K::Number, 3, 20),
    };
    settingsWindow(m, 167, "字符字段4、备注字段 可以输入160英文字符,其他字符字段可以输入50个英文字符", 188, 136);
    // A partner's name stored typed (an older first run wrote it so) places no preview: its
    // slot still names it.
    m.FreeButtonsFromRows = true;
    m.FocusSlotDialogFrom = 0;
    m.ReadFailurePassesOn = true;
    m.PreviewDisabledFields = {QStringLiteral("BILL_TEXT_FIELD1")};
    // In each entry the slot equals the row's order. Types and widths repeat those of the kinds
    // above, for example 20 and 13 for BILL_ID, so a change there belongs here and in
    // PreviewStartRows as well. The note's caption is "备注" here but "单据备注" in the start rows.
    m.SlotDefaults = {
        {1, row(QStringLiteral("BILL_ID"), "单据编号", "String", "T", 20, 13, 1), false},
        {2, row(QStringLiteral("BILL_DATE"), "单据日期", "Date", "D", 0, 10, 2), false},
        {21, row(QStringLiteral("BILL_TEXT_NOTE"), "备注", "String", "T", 160, 80, 21), false},
    };
    // Loaded over rows, the fixed fields first stand in their slots under their usual captions.
    m.PreviewStartRows = {row(QStringLiteral("BILL_ID"), "单据编号", "String", "T", 20, 13, 1),
                      row(QStringLiteral("BILL_DATE"), "单据日期", "Date", "D", 0, 10, 2),
                      row(QStringLiteral("BILL_TEXT_NOTE"), "单据备注", "String", "T", 160, 80, 21)};
    return m;
}

// Works like the header builder, with one difference in the fixed fields: only the note row keeps
// its fixed place, so the sequence number and product code can be put in other slots.
TFieldMember BillLineSettingsMember(const TBillPanelNames &names)
{
    const TNames r{names};
    TFieldMember m = BillLineFieldMember(names);
    const TShow direct{kDirectInput, false, true}, choice{kChoiceInput, false, true};
    // The product's name and specification are chosen in the product picker, which the line
    // panel places in no other mode: written "DT" however the mode box reads. The code (the
    // panel's fixed slot 2) and the unit (a typed one placed as text) follow the mode box.
    m.Kinds = {
        kindOf(u8("排列序号字段"), QStringLiteral("DETAIL_RECORD_ID"), "Float", 0, 5, "T", TShow{kDirectInput, true, true}),
        kindOf(u8("产品编号字段"), QStringLiteral("ENDPRODUCT_ID"), "String", 50, 20, "T", TShow{kChoiceInput, true, true}),
        kindOf(u8("产品名称字段"), QStringLiteral("ENDPRODUCT_NAME"), "String", 50, 20, "DT", choice),
        kindOf(u8("产品规格字段"), QStringLiteral("ENDPRODUCT_STANDARD"), "String", 50, 20, "DT", choice),
        kindOf(u8("产品单位字段"), QStringLiteral("ENDPRODUCT_UNIT"), "String", 10, 10, "T", direct),
    };
    // The captions need no translation since none contains "厂商"; only the columns do, as in
    // DETAIL_STOCK_PRICE, which a sale reads as DETAIL_SELL_PRICE.
    const std::pair<const char *, const char *> numbers[] = {
        {"1产品数量字段", "NDETAIL_STOCK_NUMBER"},      {"2产品数量字段", "NDETAIL_STOCK_NUMBER_NEW"},
        {"产品价格字段", "DETAIL_STOCK_PRICE"},        {"产品金额字段", "NDETAIL_STOCK_MONEY"},
        {"优惠折扣字段", "DETAIL_STOCK_KICKBACK_RATE"}, {"优惠金额字段", "NDETAIL_STOCK_KICKBACK_MONEY"},
        {"实售价格字段", "DETAIL_REAL_STOCK_PRICE"},    {"实售金额字段", "NDETAIL_STOCK_SHOULD_MONEY"},
        {"纳税比率字段", "DETAIL_STOCK_TAX_RATE"},      {"纳税金额字段", "NDETAIL_STOCK_TAX_MONEY"},
        {"应付金额字段", "NDETAIL_STOCK_TAX_SHOULD_MONEY"}};
    for (const auto &[item, field] : numbers)
        m.Kinds.push_back(kindOf(u8(item), r.col(field), "Float", 0, 10, "T", direct));
    TConfigFieldKind note = kindOf(u8("产品备注字段"), r.col("STOCK_NOTE"), "String", 160, 80, "T",
                                   TShow{QString(), true, false}, 21, "备注");
    m.Kinds.push_back(note);
    // The stem is translated first and the number added after it, giving STOCK_TEXT_FIELD1 and 2
    // for a purchase and SELL_TEXT_FIELD1 and 2 for a sale.
    for (int i = 1; i <= 2; ++i)
        m.Kinds.push_back(kindOf(QString::number(i) + u8("附加字符字段"),
                                 r.col("STOCK_TEXT_FIELD") + QString::number(i), "String", 50, 20, "T",
                                 TShow{QString(), false, false}));
    m.Kinds.push_back(kindOf(u8("1附加日期字段"), r.col("STOCK_DATE_FIELD1"), "Date", 0, 10, "D",
                             TShow{QString(), false, true}));
    for (int i = 1; i <= 2; ++i)
        m.Kinds.push_back(kindOf(QString::number(i) + u8("附加数据字段"),
                                 r.col("STOCK_NUMBER_FIELD") + QString::number(i), "Float", 0, 10, "T",
                                 TShow{QString(), false, true}));
    // Typed only, and no field the dialog can write.
    TConfigFieldKind type{u8("产品类别字段"), QStringLiteral("ENDPRODUCT_TYPE_NAME"), {}, 0, 0, {}, 0, {}, {}};
    type.TypedOnly = true;
    m.Kinds.push_back(type);
    m.SortBoxHidden = true;
    // "数量字段" is part of both "1产品数量字段" and "2产品数量字段", so a single rule covers the two quantities.
    // The name and specification rule gives the choice mode, in step with the DT their kinds
    // write.
    m.ModeRules = {
        {{u8("日期")}, false, kChoiceInput},
        {{u8("数据")}, false, kDirectInput},
        {{u8("序号")}, false, kDirectInput},
        {{u8("产品编号")}, false, kDirectInput},
        {{u8("产品名称字段"), u8("产品规格字段")}, true, kChoiceInput},
        {{u8("产品价格字段"), u8("优惠折扣字段"), u8("实售价格字段")}, true, kDirectInput},
        {{u8("数量字段")}, false, kDirectInput},
        {{u8("单位字段")}, false, kChoiceInput},
        {{u8("产品备注字段")}, true, kDirectInput},
    };

    const QStringList texts = r.cols({"STOCK_TEXT_FIELD1", "STOCK_TEXT_FIELD2"});
    TFieldPlacer typedNote = placer("PlaceTextControl", "T", {r.col("STOCK_NOTE")}, K::Plain, 1, 21);
    typedNote.AtFixedPlace = true;
    // The fixed note field gets the same 740 further down; keep the two equal, or the note would
    // differ in width depending on which of them sets it.
    typedNote.Width = 740;
    // Either note control stands on the note row whatever its slot, and leaves the other where
    // it is.
    TFieldPlacer listNote = placer("PlaceListControl", "DT", {r.col("STOCK_NOTE")}, K::ValueList, 1, 21);
    listNote.AtFixedPlace = true;
    listNote.KeepsTwin = true;
    typedNote.KeepsTwin = true;
    // A picker that also takes number keys, so the price cannot join the plain number list below,
    // though it shares its mode and slots 1 to 20.
    TFieldPlacer price = placer("PlaceNumberControl", "T", {r.col("DETAIL_STOCK_PRICE")}, K::Picker, 1, 20);
    price.NumberKeys = true;
    m.Placers = {
        placer("PlaceDateControl", "D", {r.col("STOCK_DATE_FIELD1")}, K::Date, 1, 20),
        placer("PlaceListControl", "DT", texts, K::ValueList, 1, 20),
        placer("PlaceListControl", "DT",
               {"ENDPRODUCT_ID", "ENDPRODUCT_NAME", "ENDPRODUCT_STANDARD"}, K::Picker, 1, 20),
        placer("PlaceListControl", "DT", {QStringLiteral("ENDPRODUCT_UNIT")}, K::Plain, 1, 20),
        listNote,
        placer("PlaceTextControl", "T", texts, K::Plain, 1, 20),
        typedNote,
        placer("PlaceNumberControl", "T",
               QStringList{QStringLiteral("DETAIL_RECORD_ID")} +
                   r.cols({"NDETAIL_STOCK_NUMBER", "NDETAIL_STOCK_NUMBER_NEW", "NDETAIL_STOCK_MONEY",
                           "DETAIL_STOCK_KICKBACK_RATE", "NDETAIL_STOCK_KICKBACK_MONEY",
                           "DETAIL_REAL_STOCK_PRICE", "NDETAIL_STOCK_SHOULD_MONEY",
                           "DETAIL_STOCK_TAX_RATE", "NDETAIL_STOCK_TAX_MONEY",
                           "NDETAIL_STOCK_TAX_SHOULD_MONEY", "STOCK_NUMBER_FIELD1", "STOCK_NUMBER_FIELD2"}),
               K::Number, 1, 20),
        price,
    };
    // The note row keeps the note where the line panel has it; only its slot is fixed.
    for (TFixedField &f : m.FixedFields)
        if (f.Slot == 21)
            f.Width = 740;
    // remove_if moves the kept fields to the front and returns where they end; erase then cuts the
    // rest. Without the erase the list would keep its length, with leftover entries at its end.
    m.FixedFields.erase(std::remove_if(m.FixedFields.begin(), m.FixedFields.end(),
                                       [](const TFixedField &f) { return f.Slot != 21; }),
                        m.FixedFields.end());
    settingsWindow(m, 146, "", 0, 0);
    // With the other fixed fields gone, slot 1 is free for use. Both grids need the value because
    // settingsWindow has already made PreviewGrid a copy of its own; set before that call, a value
    // in PreviewGrid would be overwritten.
    m.Grid.FirstFreeSlot = 1;
    m.PreviewGrid.FirstFreeSlot = 1;
    m.SlotDefaults = {{21, row(r.col("STOCK_NOTE"), "备注", "String", "T", 160, 80, 21), false}};
    return m;
}

// The local static is built once, even when threads call at the same time, and lives until the
// program ends, so windows may hold the reference. Whoever needs a variation has to copy it.
const TFieldMember &StockMasterSettingsMember()
{
    static const TFieldMember m = BillHeaderSettingsMember({QStringLiteral("STOCK"), QStringLiteral("PROVIDER")});
    return m;
}

// Stem and partner change the columns and the last value the captions; all three must agree, or
// sale columns would appear under purchase captions.
const TFieldMember &SellMasterSettingsMember()
{
    static const TFieldMember m = BillHeaderSettingsMember({QStringLiteral("SELL"), QStringLiteral("CLIENT"), true});
    return m;
}

// With STOCK as the stem the translation leaves names as written, so STOCK_NOTE stays the note's
// column.
const TFieldMember &StockDetailSettingsMember()
{
    static const TFieldMember m = BillLineSettingsMember({QStringLiteral("STOCK"), QStringLiteral("PROVIDER")});
    return m;
}

// Here STOCK_NOTE becomes SELL_NOTE and NDETAIL_STOCK_MONEY becomes NDETAIL_SELL_MONEY, while the
// ENDPRODUCT_ columns are the same as for a purchase.
const TFieldMember &SellDetailSettingsMember()
{
    static const TFieldMember m = BillLineSettingsMember({QStringLiteral("SELL"), QStringLiteral("CLIENT"), true});
    return m;
}
