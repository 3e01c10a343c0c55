// The lists of the lines behind a figure: purchase lines with their provider, sale lines with
// their client.
#include "bills/lists/ShowProviderStockEndproductFormUnit.h"

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"

namespace {

// Adds one field for each name, all with the same type, size and kind. Names are added in the
// order written, so moving a call in the functions below moves its fields in the dataset. The
// names pass through fromLatin1 and must stay plain Latin text.
void add(TDataSet &q, std::initializer_list<const char *> names, TFieldType type, int size = 0,
         TFieldKind kind = fkData)
{
    for (const char *n : names)
        q.AddField(QString::fromLatin1(n), type, size, kind);
}

// Adds a 50-character lookup field. The key has the same name on both sides, and the result column
// bears the field's own name: "PROVIDER_REGION_NAME" with "PROVIDER_REGION_ID" matches the id here
// with the id there and shows the name found. No lookup dataset is set here.
void lookup(TDataSet &q, const char *name, const char *key)
{
    TField *f = q.AddField(QString::fromLatin1(name), ftString, 50, fkLookup);
    f->SetKeyFields(QString::fromLatin1(key));
    f->SetLookupKeyFields(QString::fromLatin1(key));
    f->SetLookupResultField(QString::fromLatin1(name));
}

// The member below stores this function's address, and the function reads the member back for its
// shown figures. That holds as long as it runs after the member is built; a call during its
// construction would re-enter the initialisation of a local static, which is undefined.
void purchaseFields(TDataSet &q)
{
    add(q, {"PROVIDER_ID", "PROVIDER_NAME", "STATUS", "BILL_TYPE", "BILL_ID"}, ftString, 50);
    add(q, {"BILL_DATE"}, ftDate);
    add(q, {"PROVIDER_RECORD_ID", "PROVIDER_REGION_ID", "BILL_RECORD_ID"}, ftString, 16);
    // The line's own id is a number, unlike the 16-character text ids of the bill and provider
    // above.
    add(q, {"DETAIL_RECORD_ID"}, ftFloat);
    add(q, {"ENDPRODUCT_TYPE_ID", "ENDPRODUCT_ID", "ENDPRODUCT_NAME", "ENDPRODUCT_STANDARD", "ENDPRODUCT_UNIT"},
        ftString, 50);
    add(q, {"DETAIL_STOCK_COST_PRICE", "DETAIL_STOCK_NUMBER", "DETAIL_STOCK_PRICE", "DETAIL_STOCK_MONEY",
            "DETAIL_STKICKBACK_MONEY", "DETAIL_STOCK_SHOULD_MONEY", "DETAIL_STOCK_TAX_RATE", "DETAIL_STOCK_TAX_MONEY",
            "DETAIL_STTAX_SHOULD_MONEY", "DETAIL_STOCK_NUMBER_NEW"},
        ftFloat);
    add(q, {"STOCK_TEXT_FIELD1", "STOCK_TEXT_FIELD2", "STOCK_NOTE"}, ftString, 160);
    add(q, {"STOCK_DATE_FIELD1"}, ftDate);
    add(q, {"STOCK_NUMBER_FIELD1", "STOCK_NUMBER_FIELD2"}, ftFloat);
    add(q, {"EDIT_NAME"}, ftString, 20);
    add(q, {"EDIT_DATE"}, ftDate);
    add(q, {"CREATE_NAME"}, ftString, 20);
    add(q, {"CREATE_DATE"}, ftDate);
    // Each pair holds a shown and a stored name. Just the shown one becomes a field here, and as a
    // calculated field it is filled in the program rather than fetched.
    for (const auto &[shown, stored] : PurchaseFigureLineList().Shown)
        q.AddField(shown, ftFloat, 0, fkCalculated);
    lookup(q, "PROVIDER_REGION_NAME", "PROVIDER_REGION_ID");
    lookup(q, "ENDPRODUCT_TYPE_NAME", "ENDPRODUCT_TYPE_ID");
}

// In the sale list's order: the bill and client first, the shown figures before the stored.
void saleFields(TDataSet &q)
{
    add(q, {"STATUS", "BILL_TYPE", "BILL_ID"}, ftString, 50);
    add(q, {"BILL_DATE"}, ftDate);
    add(q, {"CLIENT_ID", "CLIENT_NAME"}, ftString, 50);
    // The key field ENDPRODUCT_TYPE_ID is added further down. The lookup gets its key as a name,
    // so that name must not be resolved before this function has finished.
    lookup(q, "ENDPRODUCT_TYPE_NAME", "ENDPRODUCT_TYPE_ID");
    add(q, {"ENDPRODUCT_ID", "ENDPRODUCT_NAME", "ENDPRODUCT_STANDARD", "ENDPRODUCT_UNIT"}, ftString, 50);
    for (const auto &[shown, stored] : SaleFigureLineList().Shown)
        q.AddField(shown, ftFloat, 0, fkCalculated);
    add(q, {"SELL_TEXT_FIELD1", "SELL_TEXT_FIELD2", "SELL_NOTE"}, ftString, 160);
    add(q, {"SELL_DATE_FIELD1"}, ftDate);
    add(q, {"SELL_NUMBER_FIELD1", "SELL_NUMBER_FIELD2"}, ftFloat);
    add(q, {"EDIT_NAME"}, ftString, 20);
    add(q, {"EDIT_DATE"}, ftDate);
    add(q, {"CREATE_NAME"}, ftString, 20);
    add(q, {"CREATE_DATE"}, ftDate);
    add(q, {"DETAIL_SELL_COST_PRICE", "DETAIL_SELL_NUMBER", "DETAIL_SELL_PRICE", "DETAIL_SELL_MONEY",
            "DETAIL_SEKICKBACK_MONEY", "DETAIL_SELL_SHOULD_MONEY", "DETAIL_SELL_TAX_RATE", "DETAIL_SELL_TAX_MONEY",
            "DETAIL_STAX_SHOULD_MONEY", "DETAIL_SELL_NUMBER_NEW"},
        ftFloat);
    // Named for the layouts and prints; nothing computes them here.
    add(q, {"DETAIL_REAL_SELL_PRICE"}, ftFloat, 0, fkCalculated);
    add(q, {"CLIENT_RECORD_ID", "CLIENT_REGION_ID", "BILL_RECORD_ID"}, ftString, 16);
    add(q, {"DETAIL_RECORD_ID"}, ftFloat);
    add(q, {"ENDPRODUCT_TYPE_ID"}, ftString, 50);
    add(q, {"SELL_COST_MONEY", "SELL_GAIN_MONEY"}, ftFloat, 0, fkCalculated);
    lookup(q, "CLIENT_REGION_NAME", "CLIENT_REGION_ID");
}

} // namespace

// Built on the first call and shared from then on. The values go in by position, so their order
// must follow the struct; the closing true has no counterpart in the sale member, which leaves
// that value at its default.
const TFigureLineListMember &PurchaseFigureLineList()
{
    static const TFigureLineListMember m{
        QStringLiteral("ShowProviderStockEndproductForm"),
        u8("产品采购明细显示窗口"),
        QStringLiteral("PROVIDER"),
        &purchaseFields,
        LineShownCopies(TBillFamily::Purchase),
        u8("采购入库"),
        &PurchaseFigureLineColumns,
        QStringLiteral("SYS_SHOW_STOCK_ENDPRODUCT_TABLE"),
        QStringLiteral("ShowProviderStockEndproduct"),
        u8("设置产品采购明细(报表模版)"),
        u8("产品采购明细"),
        true};
    return m;
}

const TFigureLineListMember &SaleFigureLineList()
{
    static const TFigureLineListMember m{
        QStringLiteral("ShowClientSellEndproductForm"),
        u8("产品销售明细显示窗口"),
        QStringLiteral("CLIENT"),
        &saleFields,
        LineShownCopies(TBillFamily::Sale),
        u8("销售出库"),
        &SaleFigureLineColumns,
        QStringLiteral("SYS_SHOW_SELL_ENDPRODUCT_TABLE"),
        QStringLiteral("ShowClientSellEndproductForm"),
        u8("设置产品销售明细(报表模版)"),
        u8("产品销售明细")};
    return m;
}
