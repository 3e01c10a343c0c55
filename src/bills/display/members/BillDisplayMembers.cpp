// The members of the read-only bill display: the sale bill of a client's bill list, the
// in/out bill of an in/out bill list, and the in/out bill of an in/out line list.
#include "bills/display/BillDisplayMemberUnit.h"

#include "Fun/QXFun.h"
#include "bills/display/BillShowPanelsUnit.h"
#include "bills/display/SaleBillShowPanelsUnit.h"
#include "bills/display/SelectSellEndproductDetailShowFormUnit.h"
#include "bills/entry/members/InOutBillUnit.h"
#include "bills/lists/BillListColumnsUnit.h"
#include "bills/lists/BillListMemberUnit.h"
#include "bills/entry/members/InOutPanelsUnit.h"
#include "Fun/QXQueryUnit.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"

#include <QColor>

namespace {

// The light yellow header face with pink bevels of the in/out and own-header purchase displays.
const TBillDisplayMember::TFaceLook kYellowHeaderFace{QColor(255, 255, 225), QColor(255, 128, 255),
                                                      QColor(255, 193, 255), QColor(64, 0, 64)};

// The audit fields the header print lists end with.
const std::pair<const char *, const char *> kAuditPrintFields[] = {
    {"VERIFY_NAME", "审核人员"}, {"VERIFY_DATE", "审核日期"}, {"CREATE_NAME", "建档人员"},
    {"CREATE_DATE", "建档日期"}, {"EDIT_NAME", "修改人员"},   {"EDIT_DATE", "修改日期"}};

using B = TLineBox;

// ---- sale --------------------------------------------------------------------------------

// The seven figures shown without the sign a return stores, in the order they are set.
constexpr B kSigned[] = {B::Quantity, B::TaxShould, B::Money, B::Kickback, B::Should, B::Tax,
                         B::SecondQuantity};

const TBillEntryMember &sale() { return SaleEntryMember(); }
const QString &shown(B b) { return sale().BoxShown[size_t(b)]; }

// The figures of the one-set kinds (sale, purchase): shown positive, the real price and the
// discount rate.
void signedLineFields(const TBillEntryMember &e, TDataSet &lines)
{
    for (B b : kSigned)
        lines.AddField(e.BoxShown[size_t(b)], ftFloat, 0, fkCalculated);
    lines.AddField(e.BoxShown[size_t(B::RealPrice)], ftFloat, 0, fkCalculated);
    lines.AddField(e.BoxShown[size_t(B::KickbackRate)], ftFloat, 0, fkCalculated);
}

void signedLineFigures(TSelectSellEndproductDetailShowForm &form)
{
    const TBillEntryMember &e = form.Member.Entry();
    auto column = [&e](B b) -> const QString & { return e.BoxColumns[size_t(b)]; };
    auto shownOf = [&e](B b) -> const QString & { return e.BoxShown[size_t(b)]; };
    TQXQuery &lines = *form.Query;
    const bool out = form.receiptBill();
    auto value = [&lines](const QString &field) { return StrToMoney(lines.FieldByName(field)->AsString()); };
    for (B b : kSigned) {
        TField *from = lines.FieldByName(column(b));
        TField *to = lines.FieldByName(shownOf(b));
        if (!out)
            to->SetAsFloat(-value(column(b)));
        else if (from->IsNull())
            to->Clear();
        else
            to->SetAsFloat(from->AsFloat());
    }
    // Real price: the actual amount per unit, by the price decimals and rule; the list price
    // when nothing was charged; none without a quantity.
    const TBillLineArithmetic rounding(TBillLineRounding{QString(), form.PriceDecimals, form.PriceRoundRule});
    TField *price = lines.FieldByName(column(B::Price));
    const TBillLineArithmetic::Column listPrice =
        price->IsNull() ? TBillLineArithmetic::Column() : TBillLineArithmetic::Column(price->AsFloat());
    const auto real = rounding.RealPriceOf(value(column(B::Quantity)), value(column(B::Should)), listPrice);
    TField *realField = lines.FieldByName(shownOf(B::RealPrice));
    real ? realField->SetAsFloat(*real) : realField->Clear();
    // Discount rate: the real price as a percentage of the list price, two decimals by the
    // ordinary rule; an empty real price counts as 0.
    const auto rate = TBillLineArithmetic::KickbackRateOf(real.value_or(0), value(column(B::Price)));
    TField *rateField = lines.FieldByName(shownOf(B::KickbackRate));
    rate ? rateField->SetAsFloat(*rate) : rateField->Clear();
}

TBillDisplayMember makeSale()
{
    TBillDisplayMember m;
    m.Entry = &SaleEntryMember;
    m.ObjectName = QStringLiteral("SelectSellEndproductDetailShowForm");
    m.Caption = u8("产品销售单据显示窗口");
    m.HeaderPanel = &SaleBillShowHeaderMember;
    m.LinePanel = &SaleBillShowLineMember;
    m.LineTable = QStringLiteral("QX_SELL_DETAIL_TABLE");
    m.GridFormName = QStringLiteral("SelectStockEndproductDetailForm");
    m.GridLayoutTable = QStringLiteral("SYS_SELL_ENDPRODUCT_DETAIL_TABLE");
    m.DefineLineFields = [](TDataSet &lines) { signedLineFields(SaleEntryMember(), lines); };
    m.CalcLineFields = &signedLineFigures;
    // The figures whose bound edit has an unbound twin on the same slot (the last two stay hidden).
    m.Twinned = {B::Quantity, B::TaxShould, B::Money,          B::Kickback,    B::Should,
                 B::Tax,      B::SecondQuantity, B::KickbackRate, B::RealPrice};
    m.SwappedTwins = int(std::size(kSigned));
    m.UntabbedFields = {shown(B::RealPrice)};
    m.MoneyFields = {shown(B::Money), shown(B::Kickback), shown(B::Should), shown(B::Tax), shown(B::TaxShould)};
    m.NoteKeepsTwoColumns = true;
    m.EmptyTypeFooterBlack = true;
    m.PublishesProductCaptions = true;
    return m;
}

// ---- in/out --------------------------------------------------------------------------------

void inOutLineFields(TDataSet &lines)
{
    for (const QString &v : InOutViewValues())
        lines.AddField(v, ftFloat, 0, fkCalculated);
}

void inOutLineFigures(TSelectSellEndproductDetailShowForm &form)
{
    ShowInOutLineFigures(*form.Query, form.receiptBill());
}

// A row of an open layout data set names `field` with a caption.
bool captioned(TDataSet *rows, const QString &field)
{
    for (const TFieldConfigRow &row : ReadFieldRows(rows))
        if (row.FieldName == field)
            return !row.DisplayName.isEmpty();
    return false;
}

TBillDisplayMember makeInOut()
{
    TBillDisplayMember m;
    m.Entry = &InOutEntryMember;
    m.ObjectName = QStringLiteral("SelectIntoOutEndproductDetailShowForm");
    m.Caption = u8("产品入出库单据显示窗口");
    m.HeaderPanel = &InOutBillShowHeaderMember;
    // The typed text fields and the three amounts stay white.
    for (int i = 1; i <= 4; ++i)
        m.HeaderWhite.emplace_back(QStringLiteral("BILL_TEXT_FIELD%1").arg(i), TFieldControlKind::Plain);
    for (const char *amount : {"BILL_MONEY", "BILL_TAX_MONEY", "BILL_TAX_SHOULD_MONEY"})
        m.HeaderWhite.emplace_back(QString::fromLatin1(amount), TFieldControlKind::Number);
    m.LinePanel = &InOutBillShowLineMember;
    m.LineTable = QStringLiteral("QX_ENDPRODUCT_DETAIL_TABLE");
    m.GridFormName = QStringLiteral("SelectIntoOutEndproductDetail");
    m.GridLayoutTable = QStringLiteral("SYS_INTO_OUT_DETAIL_TABLE");
    m.DefineLineFields = &inOutLineFields;
    m.CalcLineFields = &inOutLineFigures;
    // In the order the panel lays them over their bound edits.
    m.Twinned = {B::Quantity, B::TaxShould, B::Money, B::Tax, B::SecondQuantity, B::Price, B::TaxRate};
    m.SwappedTwins = int(m.Twinned.size());
    m.MoneyFields = {QStringLiteral("DETAIL_MONEY"), QStringLiteral("DETAIL_TAX_SHOULD_MONEY"),
                     QStringLiteral("DETAIL_TAX_MONEY")};
    // The header is the in/out bill list's current row.
    m.HeaderBinding = QStringLiteral("M,ShowIntoOutBillForm.Query");
    m.TemplateTable = QStringLiteral("SYS_PRINT_INTO_ENDPRODUCT_TABLE");
    m.HeaderPrintFields = &InOutHeaderPrintFields;
    m.ProductCardPlace = QRect(337, 8, 137, 27);
    m.PagingLeft = 177;
    m.HeaderFace = kYellowHeaderFace;
    return m;
}

TBillDisplayMember makeInOutOfLine()
{
    TBillDisplayMember m = makeInOut();
    m.ObjectName = QStringLiteral("ShowIntoOutEndproductDetailForm");
    m.OwnHeader = true;
    m.HeaderTable = QStringLiteral("QX_ENDPRODUCT_MASTER_TABLE");
    m.DefineHeaderFields = &DefineInOutHeaderFigures;
    m.HeaderBinding = QStringLiteral("M,ShowIntoOutEndproductDetailForm.QyNewMaster");
    m.TemplateTable.clear(); // templates as files of the database folder
    m.ProductCardPlace = QRect(336, 8, 137, 27);
    m.PagingTop = 34;
    return m;
}

// ---- purchase ------------------------------------------------------------------------------


// The own header's unpaid amount and its figures shown positive, by the bill list member of
// its kind.
void ownHeaderFields(const TBillListMember &l, TDataSet &header)
{
    for (const QString *f : {&l.Owe, &l.NTaxShould, &l.NMoney, &l.NKickback, &l.NShould, &l.NTax, &l.NPaid, &l.NOwe})
        header.AddField(*f, ftFloat, 0, fkCalculated);
}

void ownHeaderFigures(const TBillListMember &l, TSelectSellEndproductDetailShowForm &form)
{
    TQXQuery &h = *form.QyNewMaster;
    auto text = [&h](const QString &f) { return h.FieldByName(f)->AsString(); };
    // The unpaid amount first: it is shown signed like the others.
    h.FieldByName(l.Owe)->SetAsString(RoundToText(form.MoneyDecimals, form.MoneyRoundRule,
                                                  StrToMoney(text(l.TaxShould)) - StrToMoney(text(l.Paid))));
    const bool receipt = form.Member.Entry().IsReceipt(text(QStringLiteral("BILL_TYPE")));
    const std::pair<const QString *, const QString *> pairs[] = {
        {&l.TaxShould, &l.NTaxShould}, {&l.Money, &l.NMoney}, {&l.Kickback, &l.NKickback}, {&l.Should, &l.NShould},
        {&l.Tax, &l.NTax},             {&l.Paid, &l.NPaid},   {&l.Owe, &l.NOwe}};
    for (const auto &[stored, shown] : pairs) {
        TField *from = h.FieldByName(*stored);
        TField *to = h.FieldByName(*shown);
        if (!receipt)
            to->SetAsFloat(-StrToMoney(from->AsString()));
        else if (from->IsNull())
            to->Clear();
        else
            to->SetAsFloat(from->AsFloat());
    }
}

// The partner's number and name while the partner's layout has no row.
QString builtInPartnerCaption(const TBillListMember &list, const QString &field)
{
    if (list.BuiltInPartnerCaption)
        return list.BuiltInPartnerCaption(field);
    if (field == QLatin1String("CLIENT_ID"))
        return u8("客户编号");
    if (field == QLatin1String("CLIENT_NAME"))
        return u8("客户名称");
    return {};
}

// The header print list of a display reading its own header: 状态 and 单据类别, then (when the
// header layout has rows) every row; behind the bill date the header totals whose line field
// the line layout captions, under that caption, and the partner's number and name (captioned
// by the partner's layout, its built-in captions while it has no row; published) and region
// where the header layout lacks them; the audit fields last. `rowCaptions`: the partner rows
// of the header layout publish their captions too, and an empty caption is published as well.
TPrintFieldsArray ownHeaderPrintFields(const TBillListMember &list, TDataSet *headerRows, TDataSet *lineRows,
                                       bool rowCaptions)
{
    TBillListLayouts layouts = LoadBillListLayouts(list);
    layouts.Master = ReadFieldRows(headerRows);
    layouts.Detail = ReadFieldRows(lineRows);
    TPrintFieldsArray out;
    auto add = [&out](const QString &field, const QString &caption) {
        out.push_back({field, caption, QStringLiteral("M"), true, false});
    };
    add(QStringLiteral("STATUS"), u8("状态"));
    add(QStringLiteral("BILL_TYPE"), u8("单据类别"));
    if (layouts.Master.empty())
        return out;
    auto inLayout = [&layouts](const QString &field) {
        for (const TFieldConfigRow &row : layouts.Master)
            if (row.FieldName == field)
                return true;
        return false;
    };
    const QString partner[] = {list.PartnerId(), list.PartnerName()};
    for (const TFieldConfigRow &row : layouts.Master) {
        add(row.FieldName, row.DisplayName);
        if (rowCaptions && list.PublishPartnerCaption && (row.FieldName == partner[0] || row.FieldName == partner[1]))
            list.PublishPartnerCaption(row.FieldName, row.DisplayName);
        if (row.FieldName != QLatin1String("BILL_DATE"))
            continue;
        for (const TBillListMoneyColumn &c : list.MoneyColumns) {
            const QString caption = DetailFieldCaption(layouts, c.LineField);
            if (!caption.isEmpty())
                add(c.Column, caption);
        }
        for (const QString &field : partner) {
            if (inLayout(field))
                continue;
            const QString caption = layouts.Partner.empty() ? builtInPartnerCaption(list, field)
                                                            : PartnerFieldCaption(list, layouts, field);
            if (list.PublishPartnerCaption && (rowCaptions || !caption.isEmpty()))
                list.PublishPartnerCaption(field, caption);
            if (!caption.isEmpty())
                add(field, caption);
        }
        if (!inLayout(list.PartnerRegionName()))
            add(list.PartnerRegionName(), list.RegionRootName);
    }
    for (const auto &[field, caption] : kAuditPrintFields)
        add(QString::fromLatin1(field), u8(caption));
    return out;
}

TFieldMember purchaseListHeader() { return PurchaseBillShowHeaderMember(true); }
TFieldMember purchaseListLines() { return PurchaseBillShowLineMember(true); }
TFieldMember purchaseHeader() { return PurchaseBillShowHeaderMember(false); }
TFieldMember purchaseLines() { return PurchaseBillShowLineMember(false); }

// The header edits that stay white: the partner's typed details and number, the typed text
// fields and the seven amounts.
std::vector<std::pair<QString, TFieldControlKind>> whiteHeaderEdits(const char *partner, const char *kind)
{
    std::vector<std::pair<QString, TFieldControlKind>> white;
    for (const char *detail : {"_REGION_NAME", "_PHONE", "_RELATION_NAME", "_ADD", "_ID"})
        white.emplace_back(QLatin1String(partner) + QLatin1String(detail), TFieldControlKind::Plain);
    for (int i = 1; i <= 4; ++i)
        white.emplace_back(QStringLiteral("BILL_TEXT_FIELD%1").arg(i), TFieldControlKind::Plain);
    for (const char *amount : {"MONEY", "KICKBACK_MONEY", "SHOULD_MONEY", "TAX_MONEY", "TAX_SHOULD_MONEY",
                               "PAY_MONEY", "OWE_MONEY"})
        white.emplace_back(QStringLiteral("NBILL_%1_%2").arg(QLatin1String(kind), QLatin1String(amount)),
                           TFieldControlKind::Number);
    return white;
}

TBillDisplayMember makePurchase()
{
    TBillDisplayMember m = makeSale();
    const TBillEntryMember &e = PurchaseEntryMember();
    auto shownOf = [&e](B b) { return e.BoxShown[size_t(b)]; };
    m.Entry = &PurchaseEntryMember;
    m.Caption = u8("产品采购单据显示窗口");
    m.LineTable = e.DetailTable;
    m.GridFormName = e.GridFormName;
    m.GridLayoutTable = e.GridLayoutTable;
    m.DefineLineFields = [](TDataSet &lines) { signedLineFields(PurchaseEntryMember(), lines); };
    m.UntabbedFields = {shownOf(B::RealPrice)};
    m.MoneyFields = {shownOf(B::Money), shownOf(B::Kickback), shownOf(B::Should), shownOf(B::Tax),
                     shownOf(B::TaxShould)};
    m.EmptyTypeFooterBlack = false;
    m.HeaderWhite = whiteHeaderEdits("PROVIDER", "STOCK");
    return m;
}

TBillDisplayMember makePurchaseOfList()
{
    TBillDisplayMember m = makePurchase();
    m.ObjectName = QStringLiteral("SelectStockEndproductDetailShowForm");
    // The tax rate shown positive is declared among the lines' figures, and never computed.
    m.DefineLineFields = [](TDataSet &lines) {
        signedLineFields(PurchaseEntryMember(), lines);
        lines.AddField(QStringLiteral("NDETAIL_STOCK_TAX_RATE"), ftFloat, 0, fkCalculated);
    };
    m.HeaderPanel = &purchaseListHeader;
    m.LinePanel = &purchaseListLines;
    // The note rows set the panels' heights: the header's stops at its last slot label
    // without a note, the lines' at the note's place out of view.
    m.NoteMargin = 28;
    m.HeaderWithoutNote = 109;
    m.LinesWithoutNote = 261;
    m.HeaderBinding = QStringLiteral("M,ShowProviderStockForm.Query");
    m.TemplateTable = QStringLiteral("SYS_PRINT_STOCK_ENDPRODUCT_TABLE");
    m.PrintHeaderFrom = 38;
    m.PrintButtonOutOfSight = true;
    m.ProductCardPlace = QRect(337, 8, 137, 27);
    return m;
}

// A display reading its own header by the opener's row's record id, with the partner (a bill
// whose partner is gone shows nothing) and the partner region's name: the unpaid amount, the
// figures shown positive and the header print list over the layouts of the kind's bill list
// member.
template <const TBillListMember &(*List)(), bool RowCaptions>
void readOwnHeader(TBillDisplayMember &m, const char *objectName, const char *binding)
{
    const TBillListMember &l = List();
    m.ObjectName = QString::fromLatin1(objectName);
    m.OwnHeader = true;
    m.StateFromOwnHeader = true;
    m.HeaderTable = l.MasterTable;
    const QString p = l.PartnerStem;
    m.HeaderStatement =
        QStringLiteral("SELECT A.*, B.%1_ID, B.%1_NAME, B.%1_RELATION_NAME, B.%1_PHONE, B.%1_ADD, R.%1_REGION_NAME "
                       "FROM %2 A INNER JOIN %3 B ON A.%1_RECORD_ID = B.%1_RECORD_ID LEFT JOIN %4 R ON "
                       "A.%1_REGION_ID = R.%1_REGION_ID WHERE A.BILL_RECORD_ID = :BILL_RECORD_ID")
            .arg(p, l.MasterTable, l.PartnerTable, l.RegionTable);
    m.DefineHeaderFields = [](TDataSet &h) { ownHeaderFields(List(), h); };
    m.CalcHeaderFields = [](TSelectSellEndproductDetailShowForm &f) { ownHeaderFigures(List(), f); };
    m.HeaderPrintFields = [](TDataSet *h, TDataSet *r) { return ownHeaderPrintFields(List(), h, r, RowCaptions); };
    m.HeaderBinding = QString::fromLatin1(binding);
}

TBillDisplayMember makePurchaseOfRow()
{
    TBillDisplayMember m = makePurchase();
    readOwnHeader<&PurchaseBillListMember, false>(m, "ShowStockEndproductDetailForm",
                                           "M,ShowStockEndproductDetailForm.QyNMaster");
    m.HeaderPanel = &purchaseHeader;
    m.LinePanel = &purchaseLines;
    m.NoteKeepsTwoColumns = false;
    // Only the line text fields' captions are published; the provider's name in blue on a
    // light yellow face.
    m.PublishesProductCaptions = false;
    m.HeaderBlueText = {{QStringLiteral("PROVIDER_NAME"), TFieldControlKind::Picker}};
    m.HeaderFace = kYellowHeaderFace;
    m.PrintTitle = u8("设置采购单报表(主从表报表模版)");
    return m;
}

// The sale bill a receipt or a sale line names.
TBillDisplayMember makeSaleOfRow()
{
    TBillDisplayMember m = makeSale();
    readOwnHeader<&SaleBillListMember, true>(m, "ShowSellEndproductDetailForm", "M,ShowsellEndproductDetailForm.QyNMaster");
    m.HeaderPanel = &SaleBillOwnHeaderMember;
    m.LinePanel = &SaleBillOwnLineMember;
    m.GridFormName = QStringLiteral("SelectsellEndproductDetailForm");
    // Only the line text fields' captions are published; an empty bill type has a red footer
    // like a return's.
    m.PublishesProductCaptions = false;
    m.EmptyTypeFooterBlack = false;
    m.ProductCardPlace.setWidth(137);
    m.ProductCardHandCursor = true;
    using K = TFieldControlKind;
    // The product in red, its unit in blue.
    for (const auto &[field, kind] : {std::pair{"ENDPRODUCT_ID", K::Picker}, std::pair{"ENDPRODUCT_NAME", K::Picker},
                                      std::pair{"ENDPRODUCT_STANDARD", K::Picker}})
        m.LineTextColours.push_back({QString::fromLatin1(field), kind, QColor(Qt::red)});
    m.LineTextColours.push_back({QStringLiteral("ENDPRODUCT_UNIT"), K::Plain, QColor(Qt::blue)});
    m.HeaderBlueText = {{QStringLiteral("CLIENT_NAME"), K::Picker}, {QStringLiteral("CLIENT_REGION_NAME"), K::Picker},
                        {QStringLiteral("CLIENT_ID"), K::Plain}};
    for (const char *amount : {"NBILL_SELL_MONEY", "NBILL_SELL_KICKBACK_MONEY", "NBILL_SELL_SHOULD_MONEY",
                               "NBILL_SELL_TAX_MONEY", "NBILL_SELL_TAX_SHOULD_MONEY", "NBILL_SELL_PAY_MONEY",
                               "NBILL_SELL_OWE_MONEY"})
        m.HeaderBlueText.emplace_back(QString::fromLatin1(amount), K::Number);
    m.HeaderWhite = whiteHeaderEdits("CLIENT", "SELL");
    return m;
}

} // namespace

const TBillDisplayMember &SaleBillOfRowDisplayMember()
{
    static const TBillDisplayMember m = makeSaleOfRow();
    return m;
}

const TBillDisplayMember &PurchaseListBillDisplayMember()
{
    static const TBillDisplayMember m = makePurchaseOfList();
    return m;
}

const TBillDisplayMember &PurchaseBillDisplayMember()
{
    static const TBillDisplayMember m = makePurchaseOfRow();
    return m;
}

const TBillDisplayMember &SaleBillDisplayMember()
{
    static const TBillDisplayMember m = makeSale();
    return m;
}

const TBillDisplayMember &InOutBillDisplayMember()
{
    static const TBillDisplayMember m = makeInOut();
    return m;
}

const TBillDisplayMember &InOutLineBillDisplayMember()
{
    static const TBillDisplayMember m = makeInOutOfLine();
    return m;
}

TPrintFieldsArray InOutHeaderPrintFields(TDataSet *headerRows, TDataSet *lineRows)
{
    TPrintFieldsArray out;
    auto add = [&out](const QString &field, const QString &caption) {
        out.push_back({field, caption, QStringLiteral("M"), true, false});
    };
    add(QStringLiteral("STATUS"), u8("状态"));
    add(QStringLiteral("BILL_TYPE"), u8("单据类别"));
    const std::vector<TFieldConfigRow> rows = ReadFieldRows(headerRows);
    if (rows.empty())
        return out;
    bool typeRow = false;
    for (const TFieldConfigRow &row : rows)
        typeRow = typeRow || row.FieldName == QLatin1String("INTO_TYPE_NAME");
    struct Amount { const char *line, *in, *inCaption, *out, *outCaption; };
    const Amount amounts[] = {
        {"DETAIL_MONEY", "BILL_INTO_MONEY", "入库金额", "BILL_OUT_MONEY", "出库金额"},
        {"DETAIL_TAX_MONEY", "BILL_INTO_TAX_MONEY", "入库税金", "BILL_OUT_TAX_MONEY", "出库税金"},
        {"DETAIL_TAX_SHOULD_MONEY", "BILL_INT_TAX_SHOULD_MONEY", "入库含税金额",
         "BILL_OUT_TAX_SHOULD_MONEY", "出库含税金额"}};
    for (const TFieldConfigRow &row : rows) {
        add(row.FieldName, row.DisplayName);
        if (row.FieldName != QLatin1String("BILL_DATE"))
            continue;
        if (!typeRow)
            add(QStringLiteral("INTO_TYPE_NAME"), u8("入出库类别"));
        for (bool in : {true, false})
            for (const Amount &a : amounts)
                if (captioned(lineRows, QString::fromLatin1(a.line)))
                    add(QString::fromLatin1(in ? a.in : a.out), u8(in ? a.inCaption : a.outCaption));
    }
    for (const auto &[field, caption] : kAuditPrintFields)
        add(QString::fromLatin1(field), u8(caption));
    return out;
}
