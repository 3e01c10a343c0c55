/*
 * Supplies the settings with which the shared import serves the product and the client register.
 * Each record is built on the first call and lives until the program ends, which matters because
 * TSheetImportForm keeps a reference to it, not a copy. Offers and ImportChecks are stored as
 * functions, so their content is worked out whenever they are called, not when the record is
 * built.
 */
#include "registers/imports/members/ImportMembersUnit.h"

#include "platform/text/Utf8.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "registers/products/ProductFieldsUnit.h"
#include "registers/products/ProductListUnit.h"

namespace {

// After the stock its initial quantity and the cost price, after the second stock its initial
// quantity: columns the configuration does not list but the import may fill.
std::vector<TSheetImportOffer> ProductOffers()
{
    std::vector<TSheetImportOffer> offers;
    for (const TSheetImportOffer &o : ConfiguredOffers(EndProductFieldMember(), QStringLiteral("ENDPRODUCT_TYPE_NAME"))) {
        offers.push_back(o);
        // The additions hang on the configured row: without a row for this field, neither the
        // initial quantity nor the cost price is offered. The caption follows the configured one,
        // so "数量" gives "初始数量".
        if (o.Field == QLatin1String("ENDPRODUCT_NUMBER")) {
            offers.push_back({u8("初始") + o.Caption, QStringLiteral("ENDPRODUCT_INIT_NUMBER")});
            offers.push_back({u8("成本价格"), QStringLiteral("ENDPRODUCT_COST_PRICE")});
        } else if (o.Field == QLatin1String("ENDPRODUCT_NUMBER_NEW")) {
            offers.push_back({u8("初始") + o.Caption, QStringLiteral("ENDPRODUCT_INI_NUMBER_NEW")});
        }
    }
    return offers;
}

// While an import runs, this one check stands in for the client query's whole own list; the query
// gets its own back when ImportSheetRows ends.
TCheckDataArray ClientRecordIdCheck()
{
    TCheckData check;
    check.Conditions[0] = {QStringLiteral("CLIENT_RECORD_ID"), QStringLiteral("CLIENT_RECORD_ID"), {}, {},
                           QStringLiteral("C")};
    check.SelectSql = TSqlText("SELECT CLIENT_RECORD_ID FROM QX_CLIENT_TABLE WHERE ");
    check.KeyField = QStringLiteral("CLIENT_RECORD_ID");
    check.MustNotExist = true;
    check.CheckAlways = true;
    // The id carries the row's suffix, which a new draw of the clock would drop: a repeated
    // id refuses the row.
    check.NoRegenerate = true;
    check.Message = u8("纪录编号重复");
    return {check};
}

} // namespace

const TSheetImportMember &ProductImportMember()
{
    static const TSheetImportMember member = [] {
        TSheetImportMember m;
        m.MappingTable = QStringLiteral("QX_INTO_ENDPRODUCT_FIELD_TABLE");
        m.RecordIdField = QStringLiteral("ENDPRODUCT_RECORD_ID");
        m.TargetField = QStringLiteral("ENDPRODUCT_TYPE_ID");
        m.RowWord = u8("物质资料");
        // A title paired with two fields fills both from the same cell.
        m.EveryPairOfColumn = true;
        m.ImportChecks = ProductImportChecks;
        m.WindowCaption = u8("物质资料从Excel文件导入窗口");
        m.Hint = u8("选择记录物质资料的Excel文件(为防止导入错误或重复的物质资料，建议先将物质资料导入到一个没物质资料的物质类别里，然后再移动到选择的物质类别)");
        m.WindowSize = QSize(760, 480);
        m.Offers = ProductOffers;
        m.FieldLabel = u8("物质字段");
        m.Notes = {u8("注意: 物质的日期字段只能导入Excel 里的日期资料,数据字段只能导入Excel 里"),
                   u8("的数据资料,字符字段可以导入任意类型的资料,包括日期和数据资料。")};
        return m;
    }();
    return member;
}

const TSheetImportMember &ClientImportMember()
{
    static const TSheetImportMember member = [] {
        TSheetImportMember m;
        m.MappingTable = QStringLiteral("QX_INTO_CLIENT_FIELD_TABLE");
        m.RecordIdField = QStringLiteral("CLIENT_RECORD_ID");
        m.TargetField = QStringLiteral("CLIENT_REGION_ID");
        m.RowWord = u8("客户资料");
        // Only the first pair in FIELD_ORDER counts: if a title is stored for two fields, the
        // import fills the first and passes over the second.
        m.EveryPairOfColumn = false;
        m.ImportChecks = ClientRecordIdCheck;
        m.WindowCaption = u8("客户资料从Excel文件导入窗口");
        m.Hint = u8("选择记录客户资料的Excel文件(为防止导入错误或重复的客户资料，建议先将客户资料导入到一个没客户资料的客户区域里，然后再移动到选择的客户区域)");
        m.WindowSize = QSize(880, 480);
        m.Offers = [] { return ConfiguredOffers(ClientFieldMember(), QStringLiteral("CLIENT_REGION_NAME")); };
        m.FieldLabel = u8("客户字段");
        m.Notes = {u8("注意: 客户的日期字段只能导入Excel 里的日期资料,数据字段只能导入Excel 里"),
                   u8("的数据资料,字符字段可以导入任意类型的资料,包括日期和数据资料。")};
        // Goes with EveryPairOfColumn being false, since a second pair for the same title would
        // have no effect.
        m.TitleOnce = true;
        // Concerns the lists of the mapping dialog only. ImportSheetRows compares trimmed titles
        // with their letter case, so a stored "Name" does not take a column titled "name".
        m.IgnoreCase = true;
        m.EscapeConfirms = true;
        return m;
    }();
    return member;
}
