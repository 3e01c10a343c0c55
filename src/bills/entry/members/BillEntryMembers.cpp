// The bill kinds of the entry window: the purchase member in full, the sale member as the
// purchase one with its own names and the differences listed.
#include "bills/entry/BillEntryMemberUnit.h"

#include "Fun/QXPickUnit.h"
#include "bills/entry/BillTotalsUnit.h"
#include "bills/entry/members/InOutBillUnit.h"
#include "bills/entry/members/InOutPanelsUnit.h"
#include "platform/text/Utf8.h"

// Turns a purchase name into this member's by replacing each STOCK with the stem and each PROVIDER
// with the partner word. With the sale words, NDETAIL_STOCK_NUMBER becomes NDETAIL_SELL_NUMBER;
// with the purchase words the name comes back unchanged.
QString TBillEntryMember::Name(const char *purchaseName) const
{
    QString name = QString::fromLatin1(purchaseName);
    name.replace(QStringLiteral("STOCK"), Panels.Stem);
    name.replace(QStringLiteral("PROVIDER"), Panels.Partner);
    return name;
}

// The stored column behind a box. For a member with one set the bill type makes no difference;
// with two, any type that is not the receipt type takes the return set. The in/out money box gives
// DETAIL_INTO_MONEY on an in-bill and DETAIL_OUT_MONEY on an out-bill. The result refers into the
// member, so it lives as long as the member does.
const QString &TBillEntryMember::BoxColumn(TLineBox box, const QString &billType) const
{
    return TwoColumnSets() && !IsReceipt(billType) ? ReturnBoxColumns[size_t(box)]
                                                   : BoxColumns[size_t(box)];
}

// Chooses by the same rule as BoxColumn, so the cost price and the figures of a line stay on the
// same side.
const QString &TBillEntryMember::CostColumn(const QString &billType) const
{
    return TwoColumnSets() && !IsReceipt(billType) ? ReturnCostPriceColumn : CostPriceColumn;
}

namespace {

// Box order: quantity, price, money, discount, actual amount, tax rate, tax, amount due,
// second quantity, real price, discount rate.
const std::array<QString, LineBoxCount> kPurchaseColumns{
    "DETAIL_STOCK_NUMBER", "DETAIL_STOCK_PRICE", "DETAIL_STOCK_MONEY", "DETAIL_STKICKBACK_MONEY",
    "DETAIL_STOCK_SHOULD_MONEY", "DETAIL_STOCK_TAX_RATE", "DETAIL_STOCK_TAX_MONEY",
    "DETAIL_STTAX_SHOULD_MONEY", "DETAIL_STOCK_NUMBER_NEW", "", ""};
// Written out rather than derived with Name, because the stored names follow no single pattern:
// the discount is DETAIL_SEKICKBACK_MONEY here and DETAIL_STKICKBACK_MONEY for purchases, which
// does not even contain STOCK. The last two boxes have no stored column.
const std::array<QString, LineBoxCount> kSaleColumns{
    "DETAIL_SELL_NUMBER", "DETAIL_SELL_PRICE", "DETAIL_SELL_MONEY", "DETAIL_SEKICKBACK_MONEY",
    "DETAIL_SELL_SHOULD_MONEY", "DETAIL_SELL_TAX_RATE", "DETAIL_SELL_TAX_MONEY",
    "DETAIL_STAX_SHOULD_MONEY", "DETAIL_SELL_NUMBER_NEW", "", ""};
// The fields the boxes show, as purchase names in the same box order; nameBoxes adapts them. Price
// and tax rate show the stored column itself, and the last two boxes, without a column to store
// to, do have a field to show.
const char *const kShown[LineBoxCount] = {
    "NDETAIL_STOCK_NUMBER", "DETAIL_STOCK_PRICE", "NDETAIL_STOCK_MONEY",
    "NDETAIL_STOCK_KICKBACK_MONEY", "NDETAIL_STOCK_SHOULD_MONEY", "DETAIL_STOCK_TAX_RATE",
    "NDETAIL_STOCK_TAX_MONEY", "NDETAIL_STOCK_TAX_SHOULD_MONEY", "NDETAIL_STOCK_NUMBER_NEW",
    "DETAIL_REAL_STOCK_PRICE", "DETAIL_STOCK_KICKBACK_RATE"};
// Index for index with kShown; a box added or moved has to change in both and in the column
// arrays.
const char *const kBoxNames[LineBoxCount] = {
    "QXEdit_DETAIL_STOCK_NUMBER", "QXDBComboEdit_DETAIL_STOCK_PRICE", "QXEdit_DETAIL_STOCK_MONEY",
    "QXEdit_DETAIL_STOCK_KICKBACK_MONEY", "QXEdit_DETAIL_STOCK_SHOULD_MONEY",
    "QXDBEdit_DETAIL_STOCK_TAX_RATE", "QXEdit_DETAIL_STOCK_TAX_MONEY",
    "QXEdit_DETAIL_STOCK_TAX_SHOULD_MONEY", "QXEdit_DETAIL_STOCK_NUMBER_NEW",
    "QXEdit_DETAIL_REAL_STOCK_PRICE", "QXEdit_DETAIL_STOCK_KICKBACK_RATE"};

// Needs m.Panels to be set, since Name reads its words from there. A member copied from another
// has to call this again after changing Panels, or its boxes keep the names of the kind it was
// copied from.
void nameBoxes(TBillEntryMember &m)
{
    for (int i = 0; i < LineBoxCount; ++i) {
        m.BoxShown[size_t(i)] = m.Name(kShown[i]);
        m.BoxNames[size_t(i)] = m.Name(kBoxNames[i]);
    }
}

// Builds the purchase member, which is also the base of the other two: a value set here reaches
// sale and in/out bills unless they set their own. It reads namespace-level arrays, so it must not
// run from a static initializer of another source file, where those may not be constructed yet.
TBillEntryMember purchase()
{
    TBillEntryMember m;
    m.Family = TBillFamily::Purchase;
    m.Panels = {QStringLiteral("STOCK"), QStringLiteral("PROVIDER"), false};
    m.FormCaption = u8("产品采购单据录入编辑窗口");
    m.FormName = m.GridFormName = QStringLiteral("SelectStockEndproductDetailForm");
    m.MasterTable = QStringLiteral("QX_STOCK_MASTER_TABLE");
    m.DetailTable = QStringLiteral("QX_STOCK_DETAIL_TABLE");
    m.ReceiptType = u8("采购入库");
    m.ReturnType = u8("采购退货");
    m.NewReceiptItem = u8("增加采购入库单");
    m.NewReturnItem = u8("增加采购退货单");
    m.ReceiptTitle = u8("采购入库单");
    m.ReturnTitle = u8("采购退货单");
    m.ReceiptBillWord = u8("产品采购单");
    m.ReturnBillWord = u8("产品采购退货单");
    m.ReceiptLineWord = u8("产品采购明细");
    m.ReturnLineWord = u8("产品采购退货明细");
    m.StartBillWord = u8("采购单据");
    m.StartLineWord = u8("采购明细");
    m.TitleWidth = 810;
    m.PartnerRecordId = QStringLiteral("PROVIDER_RECORD_ID");
    m.PartnerName = QStringLiteral("PROVIDER_NAME");
    m.PartnerId = QStringLiteral("PROVIDER_ID");
    m.PartnerRegionId = QStringLiteral("PROVIDER_REGION_ID");
    m.PartnerRegionName = QStringLiteral("PROVIDER_REGION_NAME");
    m.NewBillTreeColumn = m.PartnerRegionId;
    m.PartnerCopied = {"PROVIDER_RELATION_NAME", "PROVIDER_PHONE", "PROVIDER_ADD"};
    m.PayTable = QStringLiteral("QX_STOCK_PAY_MONEY_TABLE");
    m.PrintKey = QStringLiteral("SelectStockEndproduct");
    m.PrintNewText = u8("设置产品采购单报表(主从表报表模版)");
    m.MasterPrintFrom = 48;
    m.NoLineCostMessage = u8("没有采购纪录，不能显示库存成本价格");
    m.GridLayoutTable = QStringLiteral("SYS_STOCK_ENDPRODUCT_DETAIL_TABLE");
    m.CostPriceColumn = QStringLiteral("DETAIL_STOCK_COST_PRICE");
    m.CostPriceHint = u8("按按钮显示编辑产品的成本价格");
    m.BoxColumns = kPurchaseColumns;
    nameBoxes(m);
    m.Totals = &TBillTotalsColumns::Purchase();
    m.PartnerMissing = u8("必须有%1,请从弹出的窗口里选择一个供货的厂商");
    m.PartnerUnrecorded = u8("必须有%1,请从弹出的窗口里选择供货的厂商");
    m.ProductIdMissing = u8("必须有%1,请从弹出的窗口里选择采购的产品");
    m.ProductNameMissing = m.ProductIdMissing;
    // The address of the caption, not its text, so a later change of the caption shows in the
    // messages.
    m.PartnerCaption = &ProviderNameCaption;
    // Goods leave the stock on a purchase return, so that type gets the shortage question.
    m.StockOutType = m.ReturnType;
    m.MoneyKey = u8("产品采购单据");
    m.PriceKey = u8("产品采购单价");
    return m;
}

// The sale differences.
TBillEntryMember sale()
{
    // A full copy, so whatever is not set below stays as for purchases, for example GridFormName
    // and CostPriceHint.
    TBillEntryMember m = purchase();
    m.Family = TBillFamily::Sale;
    m.Panels = {QStringLiteral("SELL"), QStringLiteral("CLIENT"), true};
    m.FormCaption = u8("产品销售单据录入编辑窗口");
    m.FormName = QStringLiteral("SelectSellEndproductDetailForm");
    m.CaptionKind = 1;
    m.MasterTable = QStringLiteral("QX_SELL_MASTER_TABLE");
    m.DetailTable = QStringLiteral("QX_SELL_DETAIL_TABLE");
    m.ReceiptType = u8("销售出库");
    m.ReturnType = u8("销售退货");
    m.NewReceiptItem = u8("增加销售出库单");
    m.NewReturnItem = u8("增加销售退货单");
    m.ReceiptTitle = u8("销售出库单");
    m.ReturnTitle = u8("销售退货单");
    m.ReceiptBillWord = u8("产品销售单");
    m.ReturnBillWord = u8("产品销售退货单");
    m.ReceiptLineWord = u8("产品销售明细");
    m.ReturnLineWord = u8("产品销售退货明细");
    m.StartBillWord = u8("销售单据");
    m.StartLineWord = u8("销售明细");
    m.TitleWidth = 800;
    m.PartnerRecordId = QStringLiteral("CLIENT_RECORD_ID");
    m.PartnerName = QStringLiteral("CLIENT_NAME");
    m.PartnerId = QStringLiteral("CLIENT_ID");
    m.PartnerRegionId = QStringLiteral("CLIENT_REGION_ID");
    m.PartnerRegionName = QStringLiteral("CLIENT_REGION_NAME");
    // Has to be set again: the copy still names the provider's region column, and changing
    // PartnerRegionId does not carry over.
    m.NewBillTreeColumn = m.PartnerRegionId;
    m.PartnerCopied = {"CLIENT_RELATION_NAME", "CLIENT_PHONE", "CLIENT_ADD"};
    m.PayTable = QStringLiteral("QX_SELL_PAY_MONEY_TABLE");
    m.PrintKey = QStringLiteral("SelectSellEndproduct");
    m.PrintNewText = u8("设置销售单报表(主从表报表模版)");
    m.MasterPrintFrom = 38;
    m.NoLineCostMessage = u8("没有销售纪录，不能显示库存成本价格");
    m.GridLayoutTable = QStringLiteral("SYS_SELL_ENDPRODUCT_DETAIL_TABLE");
    m.CostPriceColumn = QStringLiteral("DETAIL_SELL_COST_PRICE");
    m.BoxColumns = kSaleColumns;
    nameBoxes(m);
    m.PriceWithoutFooter = true;
    m.SaleRules = true;
    m.Totals = &TBillTotalsColumns::Sale();
    m.PartnerMissing = u8("必须有%1,请从弹出的窗口里选择一个客户");
    m.PartnerUnrecorded = m.PartnerMissing;
    m.ProductIdMissing = u8("必须有%1,请从弹出的窗口里选择销售的产品");
    m.ProductNameMissing = m.ProductIdMissing;
    m.PartnerCaption = &ClientNameCaption;
    // The reverse of purchases: here the ordinary bill takes goods out and the return brings them
    // back.
    m.StockOutType = m.ReceiptType;
    m.MoneyKey = u8("产品销售单据");
    m.PriceKey = u8("产品销售单价");
    return m;
}

// The in/out differences: no partner, the type as the new bill's tree node, the
// direction-free view values in the boxes, the in-columns as the columns and the out-columns
// as those of every other bill, all figures positive.
TBillEntryMember inOut()
{
    // Panels is not changed after this copy, so Name gives purchase names on this member; the box
    // names are therefore all replaced in the loop below instead of by nameBoxes.
    TBillEntryMember m = purchase();
    m.Family = TBillFamily::InOut;
    m.HeaderPanel = InOutHeaderFieldMember;
    m.LinePanel = InOutLineFieldMember;
    m.FormCaption = u8("产品入出库单据录入编辑窗口");
    m.FormName = QStringLiteral("SelectIntoOutEndproductDetailForm");
    m.GridFormName = QStringLiteral("SelectIntoOutEndproductDetail");
    m.CaptionKind = 2;
    m.LineTextStem = QStringLiteral("DETAIL_TEXT_FIELD");
    m.MasterTable = QStringLiteral("QX_ENDPRODUCT_MASTER_TABLE");
    m.DetailTable = QStringLiteral("QX_ENDPRODUCT_DETAIL_TABLE");
    m.ReceiptType = u8(InBillType);
    m.ReturnType = u8(OutBillType);
    m.NewReceiptItem = u8("增加入库单据");
    m.NewReturnItem = u8("增加出库单据");
    m.ReceiptTitle = m.ReceiptBillWord = u8(InBillType);
    m.ReturnTitle = m.ReturnBillWord = u8(OutBillType);
    m.ReceiptLineWord = u8("产品入库明细");
    m.ReturnLineWord = u8("产品出库明细");
    m.StartBillWord = u8("入出库单据");
    m.StartLineWord = u8("入出库产品明细");
    m.TitleWidth = 800;
    // Emptied on purpose of the copy: the in/out tables have no partner columns, and the purchase
    // names would otherwise stay in force.
    m.PartnerRecordId = m.PartnerName = m.PartnerId = QString();
    m.PartnerRegionId = m.PartnerRegionName = m.PayTable = QString();
    m.PartnerCopied.clear();
    m.NewBillTreeColumn = QStringLiteral("INTO_TYPE_ID");
    m.PrintKey = QStringLiteral("SelectIntoOutEndproduct");
    m.PrintNewText = u8("设置产品入出库单据(主从表报表模版)");
    m.MasterPrintFrom = 38;
    m.NoLineCostMessage = u8("没有产品纪录，不能显示库存成本价格");
    m.GridLayoutTable = QStringLiteral("SYS_INTO_OUT_DETAIL_TABLE");
    // The receipt set holds the in-columns and the return set the out-columns, for the cost price
    // here and for the figures below.
    m.CostPriceColumn = InOutCostPriceColumn(true);
    m.ReturnCostPriceColumn = InOutCostPriceColumn(false);
    m.CostPriceHint = u8("按按钮显示编辑物质的成本价格");
    // Box order: quantity, price, money, -, -, tax rate, tax, amount with tax, second quantity;
    // the figure of each box in the save order of the in/out routines.
    static constexpr int figure[] = {0, 5, 2, -1, -1, 6, 3, 1, 4, -1, -1};
    const auto &view = InOutViewValues();
    const auto &in = InOutColumns(true);
    const auto &out = InOutColumns(false);
    for (int i = 0; i < LineBoxCount; ++i) {
        // -1 marks a box with no in/out figure, whose names all stay empty; it must be tested
        // before each lookup, as the cast would make it a huge index. For i = 7, the amount due, f
        // is 1: DETAIL_I_TAX_SHOULD_MONEY for in-bills, DETAIL_O_TAX_SHOULD_MONEY for out-bills,
        // DETAIL_TAX_SHOULD_MONEY shown.
        const int f = figure[i];
        m.BoxColumns[size_t(i)] = f < 0 ? QString() : in[size_t(f)];
        m.ReturnBoxColumns[size_t(i)] = f < 0 ? QString() : out[size_t(f)];
        m.BoxShown[size_t(i)] = f < 0 ? QString() : view[size_t(f)];
        // The price box has its own prefix, so i = 1 with f = 5 gives QXComboEdit_DETAIL_PRICE,
        // while the money box is QXEdit_DETAIL_MONEY.
        m.BoxNames[size_t(i)] = f < 0 ? QString()
                                      : (i == int(TLineBox::Price) ? QStringLiteral("QXComboEdit_")
                                                                   : QStringLiteral("QXEdit_")) +
                                            view[size_t(f)];
    }
    m.PlainPriceAndRate = true;
    m.InOutRules = true;
    m.DefaultTaxRateAlways = true;
    m.SpareDatesCheckedOnEnter = false;
    // Goes the opposite way through the figure table, from box order to the order
    // WriteInOutLineColumns expects: the price text at index 1 moves to figure 5. Each of the
    // seven figures occurs once in the table, so none is left unset, and the texts of the -1 boxes
    // are dropped. The table is static, so the lambda can outlive this function without capturing
    // it.
    m.WriteLine = [](TDataSet &line, const QString &billType,
                     const std::array<QString, LineBoxCount> &texts) {
        std::array<QString, InOutFigureCount> figures;
        for (int i = 0; i < LineBoxCount; ++i)
            if (figure[i] >= 0)
                figures[size_t(figure[i])] = texts[size_t(i)];
        WriteInOutLineColumns(line, billType, figures);
    };
    // Asked for with the bill type, because in-bills and out-bills follow separate price settings.
    m.ProposedPrice = [](const QString &billType) { return InOutProposedPriceColumn(billType); };
    m.Totals = &TBillTotalsColumns::InOut();
    m.TotalsWhenDeleteDeclined = true;
    m.PartnerMissing = m.PartnerUnrecorded = QString();
    // Null is allowed here: the save check tests the pointer, and in/out bills leave that check
    // before the partner is looked at.
    m.PartnerCaption = nullptr;
    m.StockOutType = u8(OutBillType);
    m.MoneyKey = u8("产品入出库单据");
    m.PriceKey = u8("产品入出库单价");
    return m;
}

} // namespace

// Built on the first call and kept until the program ends, so windows may hold the reference. The
// language makes this initialization run once, even with several threads.
const TBillEntryMember &InOutEntryMember()
{
    static const TBillEntryMember m = inOut();
    return m;
}

const TBillEntryMember &PurchaseEntryMember()
{
    static const TBillEntryMember m = purchase();
    return m;
}

// sale() makes its own purchase copy instead of using PurchaseEntryMember, so the three members
// share no state and may be asked for in any order.
const TBillEntryMember &SaleEntryMember()
{
    static const TBillEntryMember m = sale();
    return m;
}
