// The members of the read-only bill display: the sale bill of a client's bill list, the
// in/out bill of an in/out bill list, and the in/out bill of an in/out line list.
#include "bills/display/BillDisplayMemberUnit.h"

#include "Fun/QXFun.h"
#include "bills/display/BillShowPanelsUnit.h"
#include "bills/display/SaleBillShowPanelsUnit.h"
#include "bills/display/SelectSellEndproductDetailShowFormUnit.h"
#include "bills/entry/members/InOutBillUnit.h"
#include "bills/entry/members/InOutPanelsUnit.h"
#include "Fun/QXQueryUnit.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"

namespace {

using B = TLineBox;

// ---- sale --------------------------------------------------------------------------------

// The seven figures shown without the sign a return stores, in the order they are set.
constexpr B kSigned[] = {B::Quantity, B::TaxShould, B::Money, B::Kickback, B::Should, B::Tax,
                         B::SecondQuantity};

const TBillEntryMember &sale() { return SaleEntryMember(); }
const QString &column(B b) { return sale().BoxColumns[size_t(b)]; }
const QString &shown(B b) { return sale().BoxShown[size_t(b)]; }

void saleLineFields(TDataSet &lines)
{
    for (B b : kSigned)
        lines.AddField(shown(b), ftFloat, 0, fkCalculated);
    lines.AddField(shown(B::RealPrice), ftFloat, 0, fkCalculated);
    lines.AddField(shown(B::KickbackRate), ftFloat, 0, fkCalculated);
}

void saleLineFigures(TSelectSellEndproductDetailShowForm &form)
{
    TQXQuery &lines = *form.Query;
    const bool out = form.receiptBill();
    auto value = [&lines](const QString &field) { return StrToMoney(lines.FieldByName(field)->AsString()); };
    for (B b : kSigned) {
        TField *from = lines.FieldByName(column(b));
        TField *to = lines.FieldByName(shown(b));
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
    TField *realField = lines.FieldByName(shown(B::RealPrice));
    real ? realField->SetAsFloat(*real) : realField->Clear();
    // Discount rate: the real price as a percentage of the list price, two decimals by the
    // ordinary rule; an empty real price counts as 0.
    const auto rate = TBillLineArithmetic::KickbackRateOf(real.value_or(0), value(column(B::Price)));
    TField *rateField = lines.FieldByName(shown(B::KickbackRate));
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
    m.DefineLineFields = &saleLineFields;
    m.CalcLineFields = &saleLineFigures;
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
    return m;
}

} // namespace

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
    const std::pair<const char *, const char *> audit[] = {
        {"VERIFY_NAME", "审核人员"}, {"VERIFY_DATE", "审核日期"}, {"CREATE_NAME", "建档人员"},
        {"CREATE_DATE", "建档日期"}, {"EDIT_NAME", "修改人员"},   {"EDIT_DATE", "修改日期"}};
    for (const auto &[field, caption] : audit)
        add(QString::fromLatin1(field), u8(caption));
    return out;
}
