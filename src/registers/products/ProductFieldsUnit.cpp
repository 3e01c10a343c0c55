#include "registers/products/ProductFieldsUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXStockUnit.h"
#include "platform/text/Utf8.h"

#include <QHash>
#include <tuple>

namespace {

TFieldMember makeMember()
{
    TFieldMember m;
    m.ConfigTable = QStringLiteral("SYS_ENDPRODUCT_FIELD_TABLE");
    m.SlotCount = 25;

    auto kind = [&m](const char *item, const char *field, const char *type, int width,
                     int displayWidth, const char *findType, int fixedSlot = 0,
                     const char *wrongSlot = "", const char *caption = "") {
        m.Kinds.push_back({u8(item), QString::fromLatin1(field), u8(type), width, displayWidth,
                           u8(findType), fixedSlot, u8(wrongSlot), u8(caption)});
    };
    kind("产品编号字段", "ENDPRODUCT_ID", "String", 50, 20, "T", 1,
         "第一个字段才能是\"产品编号字段\"", "产品编号");
    kind("产品名称字段", "ENDPRODUCT_NAME", "String", 50, 20, "T");
    kind("产品规格字段", "ENDPRODUCT_STANDARD", "String", 50, 20, "T");
    kind("产品单位字段", "ENDPRODUCT_UNIT", "String", 10, 4, "DT");
    kind("销售价格字段", "ENDPRODUCT_SELL_PRICE", "Float", 0, 10, "T");
    kind("1库存数量字段", "ENDPRODUCT_NUMBER", "Float", 0, 10, "T");
    kind("2库存数量字段", "ENDPRODUCT_NUMBER_NEW", "Float", 0, 10, "T");
    kind("最小库存字段", "ENDPRODUCT_MIN_NUMBER", "Float", 0, 10, "T");
    kind("最大库存字段", "ENDPRODUCT_MAX_NUMBER", "Float", 0, 10, "T");
    kind("1数据字段", "ENDPRODUCT_NUMBER_FIELD1", "Float", 0, 10, "T");
    kind("2数据字段", "ENDPRODUCT_NUMBER_FIELD2", "Float", 0, 10, "T");
    kind("1日期字段", "ENDPRODUCT_DATE_FIELD1", "Date", 0, 10, "D");
    kind("2日期字段", "ENDPRODUCT_DATE_FIELD2", "Date", 0, 10, "D");
    for (int i = 1; i <= 6; ++i) {
        const QString field = QStringLiteral("ENDPRODUCT_TEXT_FIELD") + QString::number(i);
        m.Kinds.push_back({QString::number(i) + u8("字符字段"), field, u8("String"),
                           i <= 4 ? 50 : 160, 20, u8("T"), 0, QString(), QString()});
    }
    kind("备注字段", "ENDPRODUCT_TEXT_NOTE", "String", 160, 80, "T", 25,
         "最后一个字段才能是\"备注字段\"", "备注");

    auto row = [](const char *name, const char *caption, const char *type, const char *find,
                  int width, int displayWidth, int order) {
        return TFieldConfigRow{QString::fromLatin1(name), u8(caption), u8(type), width,
                               displayWidth, u8(find), QString(), double(order)};
    };
    m.DefaultRows = {
        row("ENDPRODUCT_ID", "产品编号", "String", "T", 50, 20, 1),
        row("ENDPRODUCT_NAME", "产品名称", "String", "T", 50, 20, 2),
        row("ENDPRODUCT_STANDARD", "产品规格", "String", "T", 50, 20, 3),
        row("ENDPRODUCT_SELL_PRICE", "销售价格", "Float", "T", 0, 10, 4),
        row("ENDPRODUCT_NUMBER", "库存数量", "Float", "T", 0, 10, 5),
        row("ENDPRODUCT_UNIT", "单位", "String", "DT", 10, 4, 6),
        row("ENDPRODUCT_TEXT_NOTE", "备注", "String", "T", 160, 80, 25),
    };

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
    m.Placers = {
        {QStringLiteral("PlaceDateField"), {QStringLiteral("D")}, dates, K::Date, false},
        {QStringLiteral("PlaceChoiceTextField"), {QStringLiteral("DT")}, texts, K::ValueList, true},
        {QStringLiteral("PlaceChoiceTextField"), {QStringLiteral("DT")},
         {QStringLiteral("ENDPRODUCT_UNIT")}, K::Picker, false, false, false, true},
        {QStringLiteral("PlaceDirectTextField"), {QStringLiteral("T")},
         QStringList(texts) << QStringLiteral("ENDPRODUCT_NAME")
                            << QStringLiteral("ENDPRODUCT_STANDARD"),
         K::Plain, true},
        {QStringLiteral("PlaceNumberField"), {QStringLiteral("T")}, numbers, K::Number, false},
        {QStringLiteral("PlaceNumberField"), {QStringLiteral("T")}, buttonNumbers, K::Picker, false},
    };
    m.Grid.Rows = 6;
    m.Grid.WidenRows = 6;
    m.Grid.FirstFreeSlot = 2;
    m.FixedFields = {
        {QStringLiteral("ENDPRODUCT_ID"), 1, 0, 63, 10, 135, QStringLiteral("QXDBEdit_ENDPRODUCT_ID"),
         true, false},
        {QStringLiteral("ENDPRODUCT_TEXT_NOTE"), 25, 26, 63, 130, 738,
         QStringLiteral("QXDBEdit_ENDPRODUCT_TEXT_NOTE"), false, true},
    };
    m.FieldCaption = &EndProductFieldCaption;
    m.PreviewGrid = m.Grid;
    m.PreviewGrid.WidenRows = 0;
    m.PreviewFixedFields = m.FixedFields;
    m.PreviewFixedFields[1].WideRow = false;
    return m;
}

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
        m.PreviewGrid = m.Grid;
        m.PreviewGrid.WidenRows = 0;
        m.PreviewFixedFields = m.FixedFields;
        m.PreviewFixedFields[1].WideRow = false;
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
    if (fieldName == QLatin1String("ENDPRODUCT_STANDARD"))
        ProductStandardCaption = caption;
    if (fieldName == QLatin1String("ENDPRODUCT_NUMBER"))
        captions().insert(QStringLiteral("@INIT"), u8("初始") + caption);
    else if (fieldName == QLatin1String("ENDPRODUCT_NUMBER_NEW"))
        captions().insert(QStringLiteral("@INIT_NEW"), u8("初始") + caption);
}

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

TFieldsData ConfiguredProductColumn(const TFieldConfigRow &row, QStringList &sortCaptions,
                                    QStringList &sortFields)
{
    SetEndProductFieldCaption(row.FieldName, row.DisplayName);
    if (OfferedForSorting(row)) {
        sortCaptions << row.DisplayName;
        QString term = row.FieldName;
        if (row.FieldName.contains(QLatin1String("_DATE")) && DateDescending)
            term += QStringLiteral(" DESC");
        sortFields << term;
    }
    TFieldsData d = FieldDescriptionOf(EndProductFieldMember(), row);
    d.Visible = true;
    d.Required = false;
    d.FooterKind = d.FieldType == QLatin1String("N") ? QStringLiteral("@Sum") : QString();
    return d;
}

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
    for (auto [f, c, t, k] : {std::tuple{"CREATE_NAME", "建档人员", "C", "T"},
                              std::tuple{"CREATE_DATE", "建档日期", "D", "D"},
                              std::tuple{"EDIT_NAME", "修改人员", "C", "T"},
                              std::tuple{"EDIT_DATE", "修改日期", "D", "D"}})
        columns.push_back(ProductListColumn(QString::fromLatin1(f), u8(c), 0, t, k));
    return columns;
}
