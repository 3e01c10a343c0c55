// The purchase and sale summaries by product type and by partner region.
#include "analysis/summaries/TypeSumFormUnit.h"

#include "Fun/QXPickUnit.h"
#include "Fun/QXTreeUnit.h"
#include "Fun/QXSettingUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "platform/text/Utf8.h"
#include "registers/clients/ClientRecordsUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

namespace {

// The shown copy of each summed column, in the same order.
QStringList shownCopies(TBillFamily family, const QStringList &sums)
{
    // Follows the order of sums. A sum without a copy adds nothing and one with two adds both, so
    // the result can't be matched to sums by position.
    QStringList out;
    const auto copies = LineShownCopies(family);
    for (const QString &sum : sums)
        for (const auto &[shown, stored] : copies)
            if (stored == sum)
                out << shown;
    return out;
}

// Built on the first call and kept to the end of the program. Members store this object's address
// in Lines, so it has to stay a static returned by reference.
const TSumLines &purchaseLines()
{
    static const TSumLines l = [] {
        // The braces set Family alone, which shownCopies reads below. Whatever isn't assigned
        // keeps its default, so Costs stays false for purchases.
        TSumLines x{TBillFamily::Purchase};
        x.DetailTable = QStringLiteral("QX_STOCK_DETAIL_TABLE");
        x.MasterTable = QStringLiteral("QX_STOCK_MASTER_TABLE");
        x.Sums = QStringList{"DETAIL_STOCK_NUMBER", "DETAIL_STOCK_NUMBER_NEW", "DETAIL_STOCK_MONEY",
                             "DETAIL_STKICKBACK_MONEY", "DETAIL_STOCK_SHOULD_MONEY", "DETAIL_STOCK_TAX_MONEY",
                             "DETAIL_STTAX_SHOULD_MONEY"};
        x.Shown = shownCopies(x.Family, x.Sums);
        x.Spares = QStringList{"STOCK_NUMBER_FIELD1", "STOCK_NUMBER_FIELD2"};
        x.Columns = &PurchaseSumColumns;
        x.PartnerLayout = &ProviderFieldMember;
        x.GridLayoutTable = QStringLiteral("SYS_STOCK_TYPE_SUM_TABLE");
        x.FindCaption = u8("产品采购数据");
        x.LinesButton = u8("产品采购明细资料");
        // Ends inside the subselect with its parenthesis open: whatever uses the entry has to add
        // the comparison and the closing parenthesis.
        x.PartnerNameEntry =
            QStringLiteral("B.PROVIDER_RECORD_ID IN(SELECT PROVIDER_RECORD_ID FROM QX_PROVIDER_TABLE WHERE PROVIDER_NAME ");
        x.PickPartnerByName = &PickProviderByName;
        x.TextField = QStringLiteral("STOCK_TEXT_FIELD");
        x.TextPicker = QStringLiteral("PickStockTextField");
        x.LineList = TLedgerLineList::Purchase;
        return x;
    }();
    return l;
}

// Differs from the purchases in more than names: sale lines turn on Costs, bring seed rows for an
// empty partner layout and name no Spares.
const TSumLines &saleLines()
{
    static const TSumLines l = [] {
        TSumLines x{TBillFamily::Sale};
        x.DetailTable = QStringLiteral("QX_SELL_DETAIL_TABLE");
        x.MasterTable = QStringLiteral("QX_SELL_MASTER_TABLE");
        x.Sums = QStringList{"DETAIL_SELL_NUMBER", "DETAIL_SELL_NUMBER_NEW", "DETAIL_SELL_MONEY",
                             "DETAIL_SEKICKBACK_MONEY", "DETAIL_SELL_SHOULD_MONEY", "DETAIL_SELL_TAX_MONEY",
                             "DETAIL_STAX_SHOULD_MONEY"};
        x.Shown = shownCopies(x.Family, x.Sums);
        x.Costs = true;
        x.Columns = &SaleSumColumns;
        x.PartnerLayout = &ClientFieldMember;
        x.PartnerSeedRows = &SaleClientFieldRows;
        x.GridLayoutTable = QStringLiteral("SYS_SELL_TYPE_SUM_TABLE");
        x.FindCaption = u8("产品销售数据");
        x.LinesButton = u8("产品销售明细资料");
        x.PartnerNameEntry =
            QStringLiteral("B.CLIENT_RECORD_ID IN(SELECT CLIENT_RECORD_ID FROM QX_CLIENT_TABLE WHERE CLIENT_NAME ");
        x.PickPartnerByName = &PickClientByName;
        x.TextField = QStringLiteral("SELL_TEXT_FIELD");
        x.TextPicker = QStringLiteral("PickSellTextField");
        x.LineList = TLedgerLineList::Sale;
        return x;
    }();
    return l;
}

// The in/out lines: the fourteen sums, the costs at the cost price on the line, rounded.
TSumLines makeInOutLines(const TSumColumnMember &(*columns)())
{
    // PartnerLayout and PickPartnerByName stay null and PartnerNameEntry empty, which marks these
    // lines as having no partner.
    TSumLines x{TBillFamily::InOut};
    x.Columns = columns;
    x.DetailTable = QStringLiteral("QX_ENDPRODUCT_DETAIL_TABLE");
    x.MasterTable = QStringLiteral("QX_ENDPRODUCT_MASTER_TABLE");
    // Twelve stored columns; the two computed costs below make fourteen. Shown stays empty, as the
    // only shown copies here are those in Rounded.
    x.Sums = QStringList{"DETAIL_INTO_NUMBER", "DETAIL_INTO_MONEY", "DETAIL_INTO_TAX_MONEY",
                         "DETAIL_I_TAX_SHOULD_MONEY", "DETAIL_INTO_NUMBER_NEW", "DETAIL_OUT_NUMBER",
                         "DETAIL_OUT_MONEY", "DETAIL_OUT_TAX_MONEY", "DETAIL_O_TAX_SHOULD_MONEY",
                         "DETAIL_OUT_NUMBER_NEW", "DETAIL_NUMBER_FIELD1", "DETAIL_NUMBER_FIELD2"};
    // The product is taken on each line and then summed, so lines with different cost prices count
    // at their own price: 10 pieces at 2 and 5 at 3 give 35.
    x.ComputedSums = {{QStringLiteral("DETAIL_INTO_COST_MONEY"), QStringLiteral("A.DETAIL_INTO_COST_PRICE*A.DETAIL_INTO_NUMBER")},
                      {QStringLiteral("DETAIL_OUT_COST_MONEY"), QStringLiteral("A.DETAIL_OUT_COST_PRICE*A.DETAIL_OUT_NUMBER")}};
    // Each entry reads shown, summed, after: DETAIL_I_COST_MONEY_NEW copies DETAIL_INTO_COST_MONEY
    // and stands behind DETAIL_INTO_MONEY. The summed name has to match one in ComputedSums, so
    // rename both together.
    x.Rounded = {{QStringLiteral("DETAIL_I_COST_MONEY_NEW"), QStringLiteral("DETAIL_INTO_COST_MONEY"),
                  QStringLiteral("DETAIL_INTO_MONEY")},
                 {QStringLiteral("DETAIL_O_COST_MONEY_NEW"), QStringLiteral("DETAIL_OUT_COST_MONEY"),
                  QStringLiteral("DETAIL_OUT_MONEY")}};
    x.MoneyDecimalsKey = DecimalKey::InOutAmount;
    x.GridLayoutTable = QStringLiteral("SYS_INTO_OUT_SUM_TABLE");
    x.FindCaption = u8("产品入出库");
    x.LinesButton = u8("产品入出库明细资料");
    x.TextField = QStringLiteral("DETAIL_TEXT_FIELD");
    x.TextPicker = QStringLiteral("PickDetailTextField");
    x.BillTextPicker = QStringLiteral("PickBillTextField");
    // A whole clause with its leading space, to go straight behind a statement. It sorts by one
    // sum, where an empty value would mean the first and third.
    x.DefaultProductOrder = QStringLiteral(" ORDER BY A.ENDPRODUCT_ID,A.ENDPRODUCT_NAME,DETAIL_INTO_NUMBER");
    // Replaces the default mark NDETAIL; it is not added to it.
    x.TotalMarks = {QStringLiteral("_MONEY"), QStringLiteral("_NUMBER")};
    x.LineList = TLedgerLineList::InOutStatistics;
    x.TypeRowsOrderedAlone = true;
    return x;
}

// Under the product types the find dialog picks the in/out type; under the in/out types, the
// product type.
const TSumLines &inOutLinesByProductType()
{
    static const TSumLines l = makeInOutLines(&InOutProductTypeSumColumns);
    return l;
}

const TSumLines &inOutLinesByIntoType()
{
    static const TSumLines l = makeInOutLines(&InOutIntoTypeSumColumns);
    return l;
}

// Wraps the making of a dialog, so that building a member creates no window. Each call makes a new
// Picker, owned by the caller; Picker has to derive from TSelectCodeTreeForm.
template <class Picker>
std::function<std::unique_ptr<TSelectCodeTreeForm>()> picker()
{
    return [] { return std::unique_ptr<TSelectCodeTreeForm>(std::make_unique<Picker>()); };
}

// The common part of the members whose tree holds product types. It keeps the address of lines, so
// the argument must outlive the member. The picker fields are left to the caller, because the
// second condition differs by family.
TSumMember typeMember(const TSumLines &lines)
{
    TSumMember m;
    m.Lines = &lines;
    m.Tree = &ProductTypeTreeTexts;
    m.RootCaption = u8("产品类别");
    m.TreeCondition = &ProductTypeLevelCondition;
    m.TreeAlias = QStringLiteral("A");
    m.Marker = QStringLiteral("GENDPRODUCT_TYPE_ID");
    m.TypeRows = TTypeRows::OwnAndChildTypes;
    return m;
}

// The mirror of typeMember: the tree works on alias B and the picker on A. Tree, RootCaption,
// TreeCondition and Marker are still unset on return, the first and third as null pointers, so
// each caller has to fill them.
TSumMember regionMember(const TSumLines &lines)
{
    TSumMember m;
    m.Lines = &lines;
    m.TreeAlias = QStringLiteral("B");
    m.TypeRows = TTypeRows::TopLevelTypes;
    // The product type is picked; the tree chooses the region.
    m.PickerField = QStringLiteral("ENDPRODUCT_TYPE_NAME");
    m.MakePicker = picker<TSelectEndproductTypeForm>();
    m.PickerCondition = &ProductTypeLevelCondition;
    m.PickerAlias = QStringLiteral("A");
    return m;
}

// Both purchase members take the same grid and report keys from here, so changing a key changes it
// for both windows. TypeExport differs between them and is set by the caller.
void purchaseTexts(TSumMember &m)
{
    m.ComposeName = u8("产品采购管理");
    m.TypeGridForm = QStringLiteral("StockEndproductTypeSumForm1");
    m.ProductGridForm = QStringLiteral("StockEndproductTypeSumForm2");
    m.TypeReport = QStringLiteral("1StockEndproductTypeSum");
    m.ProductReport = QStringLiteral("2StockEndproductTypeSum");
    m.TypeDesign = u8("设置产品采购分类统计报表(单表报表模版)");
    m.ProductDesign = u8("设置产品采购数据统计报表(单表报表模版)");
    m.ProductExport = u8("产品采购数据统计报表");
    // QColor takes red, green, blue; the number behind it is the same colour with its bytes in the
    // order blue, green, red.
    m.TreeColor = QColor(0xF8, 0xFC, 0xE2); // 0xE2FCF8
}

// Unlike the purchases, each sale member passes its own form name and so gets its own grid keys:
// "SellClientRegionSumForm" gives "SellClientRegionSumForm1" for type rows and
// "SellClientRegionSumForm2" for product rows. Report keys and TypeExport are left to the caller.
void saleTexts(TSumMember &m, const char *form)
{
    m.ComposeName = u8("产品销售管理");
    m.TypeGridForm = QString::fromLatin1(form) + QLatin1Char('1');
    m.ProductGridForm = QString::fromLatin1(form) + QLatin1Char('2');
    m.TypeDesign = u8("设置产品销售分类统计报表(单表报表模版)");
    m.ProductDesign = u8("设置产品销售数据统计报表(单表报表模版)");
    m.ProductExport = u8("产品销售数据统计报表");
    m.ClientKind = true;
}

} // namespace

// The shared parts are filled first and the member's own values after them, so a later assignment
// wins. TTypeSumForm holds a reference to the result, which therefore has to be the static and not
// a copy.
const TSumMember &StockEndproductTypeSumMember()
{
    static const TSumMember m = [] {
        TSumMember x = typeMember(purchaseLines());
        purchaseTexts(x);
        x.FormKey = QStringLiteral("StockEndproductTypeSumForm");
        x.Caption = u8("产品采购分类统计报表窗口");
        x.ProgramName = u8("产品采购分类统计报表");
        x.TypeExport = u8("产品采购分类统计");
        // The tree already narrows the product type on alias A, so the find dialog picks the other
        // side, the provider's region on B.
        x.PickerField = QStringLiteral("PROVIDER_REGION_NAME");
        x.MakePicker = picker<TSelectProviderRegionForm>();
        x.PickerCondition = &ProviderRegionLevelCondition;
        x.PickerAlias = QStringLiteral("B");
        return x;
    }();
    return m;
}

const TSumMember &StockProviderRegionSumMember()
{
    static const TSumMember m = [] {
        TSumMember x = regionMember(purchaseLines());
        purchaseTexts(x);
        x.FormKey = QStringLiteral("StockProviderRegionSumForm");
        x.Caption = u8("产品采购分区统计报表窗口");
        x.ProgramName = u8("产品采购分区统计报表");
        x.Tree = &ProviderRegionTreeTexts;
        x.RootCaption = u8("厂商区域");
        x.TreeCondition = &ProviderRegionLevelCondition;
        x.Marker = QStringLiteral("GPROVIDER_REGION_ID");
        x.TypeExport = u8("产品采购分类统计报表");
        // The region is chosen in the tree, so its find entry is shut out here; regionMember has
        // already made the product type the picked field.
        x.NotSearched = QStringList{QStringLiteral("PROVIDER_REGION_NAME")};
        return x;
    }();
    return m;
}

const TSumMember &SellEndproductTypeSumMember()
{
    static const TSumMember m = [] {
        TSumMember x = typeMember(saleLines());
        saleTexts(x, "SellEndproductTypeSumForm");
        x.FormKey = QStringLiteral("SellEndproductTypeSumForm");
        x.Caption = u8("产品销售分类统计报表窗口");
        x.ProgramName = u8("产品销售分类统计报表");
        // Not derived in saleTexts because the digit stands in front here and "Form" is dropped,
        // while the grid keys carry it at the end.
        x.TypeReport = QStringLiteral("1SellEndproductTypeSum");
        x.ProductReport = QStringLiteral("2SellEndproductTypeSum");
        x.TypeExport = u8("产品销售分类统计");
        x.PickerField = QStringLiteral("CLIENT_REGION_NAME");
        x.MakePicker = picker<TSelectClientRegionForm>();
        x.PickerCondition = &ClientRegionLevelCondition;
        x.PickerAlias = QStringLiteral("B");
        return x;
    }();
    return m;
}

const TSumMember &SellClientRegionSumMember()
{
    static const TSumMember m = [] {
        TSumMember x = regionMember(saleLines());
        saleTexts(x, "SellClientRegionSumForm");
        x.FormKey = QStringLiteral("SellClientRegionSumForm");
        x.Caption = u8("产品销售分区统计报表窗口");
        x.ProgramName = u8("产品销售分区统计报表");
        x.Tree = &ClientRegionTreeTexts;
        x.RootCaption = u8("客户区域");
        x.TreeCondition = &ClientRegionLevelCondition;
        x.Marker = QStringLiteral("GCLIENT_REGION_ID");
        x.TypeReport = QStringLiteral("1SellClientRegionSum");
        x.ProductReport = QStringLiteral("2SellClientRegionSum");
        x.TypeExport = u8("产品销售分类统计报表");
        x.NotSearched = QStringList{QStringLiteral("CLIENT_REGION_NAME")};
        return x;
    }();
    return m;
}

namespace {

// The in/out sums: under the product types, rows of the node's own type and its children's;
// under the in/out types, one row per top-level product type.
void inOutTexts(TSumMember &m, const char *form, const char *caption, const char *program)
{
    // FormKey has to be set first, since the grid keys are made from it and the report keys from
    // those: "IntOutSumForm" gives "IntOutSumForm1" and "IntOutSumForm2", each naming a grid and
    // its report. TypeDesign and TypeExport are left to the caller.
    m.FormKey = QString::fromLatin1(form);
    m.Caption = u8(caption);
    m.ComposeName = u8("其它入出库管理");
    m.ProgramName = u8(program);
    m.TypeGridForm = m.FormKey + QLatin1Char('1');
    m.ProductGridForm = m.FormKey + QLatin1Char('2');
    m.TypeReport = m.TypeGridForm;
    m.ProductReport = m.ProductGridForm;
    m.ProductDesign = u8("设置产品入出库统计报表(单表报表模版)");
    m.ProductExport = u8("产品入出库统计报表");
}

} // namespace

const TSumMember &IntOutSumMember()
{
    static const TSumMember m = [] {
        TSumMember x = typeMember(inOutLinesByProductType());
        inOutTexts(x, "IntOutSumForm", "产品入出库明细统计报表窗口", "产品入出库明细统计报表");
        x.TypeDesign = u8("设置产品入出库明细统计报表(单表报表模版)");
        x.TypeExport = u8("产品入出库明细统计");
        x.PickerField = QStringLiteral("INTO_TYPE_NAME");
        x.MakePicker = picker<TSelectIntoTypeForm>();
        x.PickerCondition = &IntoTypeLevelCondition;
        x.PickerAlias = QStringLiteral("B");
        return x;
    }();
    return m;
}

// Built on regionMember although its tree holds in/out types: what counts is that the tree filters
// alias B while the rows are product types. The four tree fields regionMember leaves open are
// filled here.
const TSumMember &IntOutTypeSumMember()
{
    static const TSumMember m = [] {
        TSumMember x = regionMember(inOutLinesByIntoType());
        inOutTexts(x, "IntOutTypeSumForm", "产品入出库分类统计报表窗口", "产品入出库分类统计报表");
        x.Tree = &IntoTypeTreeTexts;
        x.RootCaption = u8("产品入出库类别");
        x.TreeCondition = &IntoTypeLevelCondition;
        x.Marker = QStringLiteral("GINTO_TYPE_ID");
        x.TypeDesign = u8("设置产品入出库分类统计报表(单表报表模版)");
        x.TypeExport = u8("产品入出库分类统计");
        // The only member here that asks for this order; the others keep the default and build the
        // type rows after placing the buttons.
        x.TypeRowsBeforeButtons = true;
        return x;
    }();
    return m;
}

// These objects exist for what their constructors do during static initialisation; nothing reads
// the variables. Each key repeats the FormKey of the member its window class uses, so change the
// two together. No member is built here, as that waits for the first call of its function.
static const TProgramWindowRegistrar stockType(QStringLiteral("StockEndproductTypeSumForm"),
                                               OwnedWindow<TStockEndproductTypeSumForm>);
static const TProgramWindowRegistrar stockRegion(QStringLiteral("StockProviderRegionSumForm"),
                                                 OwnedWindow<TStockProviderRegionSumForm>);
static const TProgramWindowRegistrar sellType(QStringLiteral("SellEndproductTypeSumForm"),
                                              OwnedWindow<TSellEndproductTypeSumForm>);
static const TProgramWindowRegistrar sellRegion(QStringLiteral("SellClientRegionSumForm"),
                                                OwnedWindow<TSellClientRegionSumForm>);
static const TProgramWindowRegistrar inOutSum(QStringLiteral("IntOutSumForm"), OwnedWindow<TIntOutSumForm>);
static const TProgramWindowRegistrar inOutTypeSum(QStringLiteral("IntOutTypeSumForm"),
                                                  OwnedWindow<TIntOutTypeSumForm>);
