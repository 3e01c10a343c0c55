/*
 * Turns the configured rows of a bill family's layouts into column descriptions for line queries
 * and summaries: what is shown, searched, printed, sorted by and totalled. A member states one
 * window's differences through flags and callbacks; BuildLineQueryColumns and BuildSumColumns run
 * a short-lived builder over that member and the layouts. The members are function-local statics,
 * built at the first call and shared from then on. Building has a side effect: captions found in
 * the layouts are published to program-wide variables. The two Arrange functions work on the
 * query's own fields instead, moving them into layout order.
 */
#include "bills/lists/LineQueryColumnsUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXOwnerCaptionsUnit.h"
#include "Fun/QXPickUnit.h"
#include "bills/entry/BillPanelsUnit.h"
#include "bills/lists/BillCaptionsUnit.h"
#include "bills/lists/BillListMemberUnit.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// Leaves FooterKind, Choices and Required at their defaults for the caller to set. The qualifier
// is the table alias: A for the lines, B for the bill header, C for the partner.
TFieldsData entry(const QString &field, const QString &caption, int width, const char *type,
                  const QString &find, const char *qualifier, bool visible)
{
    TFieldsData d;
    d.FieldName = field;
    d.DisplayName = caption;
    d.Width = width;
    d.FieldType = QString::fromLatin1(type);
    d.FindType = find;
    d.TableQualifier = QString::fromLatin1(qualifier);
    d.Visible = visible;
    return d;
}

// Overrides the width taken from the layout, so it has to run after the entry is filled. It tests
// nothing itself; each caller checks LedgerMoney first.
void ledger(TFieldsData &d)
{
    d.LedgerMoney = true;
    d.DigitCount = 11;
    d.Width = 21;
}

// ---- In/out figures --------------------------------------------------------------------------

// The line layout's direction-free rows that stand for the in and out figures.
const char *const kGenericRows[] = {"DETAIL_NUMBER", "DETAIL_PRICE", "DETAIL_MONEY", "DETAIL_NUMBER_NEW",
                                    "DETAIL_TAX_RATE", "DETAIL_TAX_MONEY", "DETAIL_TAX_SHOULD_MONEY"};

// A matching row is never shown under its own name in an in/out list. By standing in the layout
// with a caption it only tells that its in and out figures are wanted.
bool IsInOutGenericRow(const QString &field)
{
    return std::any_of(std::begin(kGenericRows), std::end(kGenericRows),
                       [&field](const char *g) { return field == QLatin1String(g); });
}

// The kind settles a figure's footer, search and ledger form. The tax rates are listed as Price
// because adding up rates gives no meaningful total, so they get no footer sum.
enum class TFigureKind { Price, Quantity, Money, Cost, SecondQuantity };

// The figures in the order they are described: the column, its caption (the second
// quantity's caption is followed by the row's), the direction-free row that makes it present.
struct TFigure
{
    // Figures are matched on `generic` alone, so one DETAIL_MONEY row brings in four of them: the
    // amount and the cost, each for in and out.
    const char *field, *caption, *generic;
    TFigureKind kind;
};
// The order of this table is the order of the columns. A cost shares its amount's row and so
// cannot appear without the amount.
const TFigure kFigures[] = {
    {"DETAIL_INTO_PRICE", "入库单价", "DETAIL_PRICE", TFigureKind::Price},
    {"DETAIL_INTO_NUMBER", "入库数量", "DETAIL_NUMBER", TFigureKind::Quantity},
    {"DETAIL_INTO_MONEY", "入库金额", "DETAIL_MONEY", TFigureKind::Money},
    {"DETAIL_INTO_COST_MONEY_NEW", "入库成本", "DETAIL_MONEY", TFigureKind::Cost},
    {"DETAIL_INTO_TAX_RATE", "入库税率", "DETAIL_TAX_RATE", TFigureKind::Price},
    {"DETAIL_INTO_TAX_MONEY", "入库税金", "DETAIL_TAX_MONEY", TFigureKind::Money},
    {"DETAIL_I_TAX_SHOULD_MONEY", "入库含税金额", "DETAIL_TAX_SHOULD_MONEY", TFigureKind::Money},
    {"DETAIL_INTO_NUMBER_NEW", "入库", "DETAIL_NUMBER_NEW", TFigureKind::SecondQuantity},
    {"DETAIL_OUT_PRICE", "出库单价", "DETAIL_PRICE", TFigureKind::Price},
    {"DETAIL_OUT_NUMBER", "出库数量", "DETAIL_NUMBER", TFigureKind::Quantity},
    {"DETAIL_OUT_MONEY", "出库金额", "DETAIL_MONEY", TFigureKind::Money},
    {"DETAIL_OUT_COST_MONEY_NEW", "出库成本", "DETAIL_MONEY", TFigureKind::Cost},
    {"DETAIL_OUT_TAX_RATE", "出库税率", "DETAIL_TAX_RATE", TFigureKind::Price},
    {"DETAIL_OUT_TAX_MONEY", "出库税金", "DETAIL_TAX_MONEY", TFigureKind::Money},
    {"DETAIL_O_TAX_SHOULD_MONEY", "出库含税金额", "DETAIL_TAX_SHOULD_MONEY", TFigureKind::Money},
    {"DETAIL_OUT_NUMBER_NEW", "出库", "DETAIL_NUMBER_NEW", TFigureKind::SecondQuantity}};

// The figures' entries. The costs are computed in the window, so the find dialog is not
// offered them: no column of the tables bears their names.
std::vector<TLineQueryEntry> InOutFigureEntries(const TLineQueryLayouts &l, bool costs)
{
    // The caption doubles as the presence test: a generic row that is absent or has a blank
    // caption gives an empty string below, and its figures are dropped. If a row occurs twice, the
    // first caption that isn't blank wins.
    QHash<QString, QString> captions;
    for (const TFieldConfigRow &row : l.Detail)
        if (IsInOutGenericRow(row.FieldName) && captions.value(row.FieldName).isEmpty())
            captions[row.FieldName] = row.DisplayName;
    std::vector<TLineQueryEntry> out;
    for (const TFigure &f : kFigures) {
        const QString caption = captions.value(QString::fromLatin1(f.generic));
        if (caption.isEmpty() || (f.kind == TFigureKind::Cost && !costs))
            continue;
        TFieldsData d;
        d.FieldName = QString::fromLatin1(f.field);
        // A DETAIL_NUMBER_NEW row captioned 件数 gives 入库件数 and 出库件数. The other figures keep their
        // fixed captions, whatever the row's own wording is.
        d.DisplayName = f.kind == TFigureKind::SecondQuantity ? u8(f.caption) + caption : u8(f.caption);
        d.FieldType = QStringLiteral("N");
        if (f.kind != TFigureKind::Price)
            d.FooterKind = QStringLiteral("@Sum");
        // Prices, tax rates, costs and second quantities get no find type here, so they are shown
        // but not searched.
        if (f.kind == TFigureKind::Quantity || f.kind == TFigureKind::Money) {
            d.FindType = QStringLiteral("T");
            d.TableQualifier = QStringLiteral("A");
        }
        if ((f.kind == TFigureKind::Money || f.kind == TFigureKind::Cost) && l.LedgerMoney)
            ledger(d);
        out.push_back({d});
    }
    return out;
}

// Keeps references to the member and the layouts, so both must outlive run(). An object is good
// for one run: `out` is filled and never cleared.
class TBuild
{
public:
    TBuild(const TLineQueryColumnMember &m, const TLineQueryLayouts &l) : m(m), l(l) {}

    // The order of the steps is the order of the columns, since add() only appends and nothing is
    // rearranged later.
    TBillListColumns run()
    {
        if (m.FixedEntries)
            for (const TLineQueryEntry &e : m.FixedEntries(l))
                add(e);
        // The fixed entries are already in the result and stay there. What is cut off includes the
        // extra entries, the tail and the audit columns.
        if ((m.NothingWithoutLines && l.Detail.empty()) || (m.NothingWithoutHeader && l.Master.empty()))
            return out;
        // In an in/out block inOutRow gets the row first and may add the figures itself; only rows
        // it returns false for are treated as ordinary line rows.
        for (const TFieldConfigRow &row : l.Detail)
            if (!m.InOutBlock || !inOutRow(row))
                lineRow(row);
        if (m.ExtraEntries)
            for (const TLineQueryEntry &e : m.ExtraEntries(l))
                add(e);
        // Has to run after the extra entries and before the tail or audit columns, because it
        // looks at whatever field is last at this moment. For SaleTypeLineColumns with the money
        // right that is SELL_GAIN_MONEY, which gets its footer sum here; without the right it is
        // the last entry the line rows left. A name with neither _MONEY nor _PRICE is left alone.
        if (m.LastEntryRules && !out.Fields.empty()) {
            TFieldsData &last = out.Fields.back();
            if (last.FieldName.contains(QLatin1String("_MONEY"))) {
                last.FooterKind = QStringLiteral("@Sum");
                if (l.LedgerMoney)
                    ledger(last);
            } else if (last.FieldName.contains(QLatin1String("_PRICE")) && l.LedgerMoney) {
                ledger(last);
            }
        }
        // A tail replaces the audit columns below, even when the callback returns an empty list.
        if (m.TailEntries) {
            for (const TLineQueryEntry &e : m.TailEntries(l))
                add(e);
            return out;
        }
        // Each tuple holds the column, its caption, the type letter and the find type. Alias A
        // makes these the line table's audit columns; the in/out tail takes the same names from
        // the bill under B.
        for (auto [f, c, t, k] : {std::tuple{"CREATE_NAME", "建档人员", "C", "T"},
                                  std::tuple{"CREATE_DATE", "建档日期", "D", "D"},
                                  std::tuple{"EDIT_NAME", "修改人员", "C", "T"},
                                  std::tuple{"EDIT_DATE", "修改日期", "D", "D"}})
            add({entry(QString::fromLatin1(f), u8(c), 0, t, QString::fromLatin1(k), "A", true)});
        return out;
    }

private:
    // Every entry becomes a field, but only a printable one enters the print list and only one
    // with a sort expression is offered for sorting. SortCaptions and SortItems correspond by
    // position, so they must grow together.
    void add(const TLineQueryEntry &e)
    {
        out.Fields.push_back(e.Field);
        if (e.Printable)
            out.ListPrint.push_back({e.Field.FieldName, e.Field.DisplayName, QStringLiteral("D"), false, true});
        if (!e.SortExpression.isEmpty()) {
            out.SortCaptions << e.Field.DisplayName;
            out.SortItems << e.SortExpression;
        }
    }

    // An in/out line row: the figures at DETAIL_NUMBER, nothing for the line number and the
    // other direction-free rows; false for every other row.
    bool inOutRow(const TFieldConfigRow &row)
    {
        // All figures appear at the place of this one row, wherever the other generic rows stand.
        // A layout without DETAIL_NUMBER shows no in/out figure, even if it has DETAIL_MONEY. The
        // costs need both the member's InOutCosts and the user's money right.
        if (row.FieldName == QLatin1String("DETAIL_NUMBER")) {
            for (const TLineQueryEntry &e : InOutFigureEntries(l, m.InOutCosts && l.MoneyRight))
                add(e);
            return true;
        }
        // Claiming DETAIL_RECORD_ID also drops the product type entry that lineRow puts behind it;
        // in/out members that want one add it in their head entries.
        return row.FieldName == QLatin1String("DETAIL_RECORD_ID") || IsInOutGenericRow(row.FieldName);
    }

    // Later rules override earlier ones: first the layout's width, type and find type, then the
    // text search and the ledger rules. The line number's rule stands last, so nothing before it
    // can make that column visible or searched.
    void lineRow(const TFieldConfigRow &row)
    {
        TLineQueryEntry e{entry(row.FieldName, row.DisplayName, int(std::lround(row.DisplayWidth)), "C",
                                row.FindType, "A", true)};
        TFieldsData &d = e.Field;
        d.FieldType = FieldTypeLetter(row.FieldType);
        d.FooterKind = TypeFooterKind(d.FieldType);
        if (m.SearchedAsText.contains(row.FieldName))
            d.FindType = QStringLiteral("T");
        // Any column with _MONEY in its name is summed, with ledger money on or off. The ledger
        // form also reaches _PRICE columns but needs the switch, so a price keeps the footer its
        // type gave it.
        if (m.LedgerByName) {
            if (row.FieldName.contains(QLatin1String("_MONEY")))
                d.FooterKind = QStringLiteral("@Sum");
            if (l.LedgerMoney && (row.FieldName.contains(QLatin1String("_MONEY")) ||
                                  row.FieldName.contains(QLatin1String("_PRICE"))))
                ledger(d);
        }
        // These amounts are matched by exact name and only while ledger money is on. With it off
        // they keep the footer chosen above.
        if (l.LedgerMoney && m.LedgerAmounts.contains(row.FieldName)) {
            d.FooterKind = QStringLiteral("@Sum");
            ledger(d);
            d.Visible = true;
        }
        const bool lineNumber = row.FieldName == QLatin1String("DETAIL_RECORD_ID");
        // The line number stays in the list as a hidden, unsearched field and marks the place
        // where the product type follows.
        if (lineNumber) {
            d.Visible = false;
            d.FindType.clear();
        }
        // ENDPRODUCT_ID, for example, becomes A.ENDPRODUCT_ID. DESC is added only when the member
        // allows it, the layouts ask for descending dates and the name contains _DATE.
        if (OfferedForSorting(row))
            e.SortExpression = QStringLiteral("A.") + row.FieldName +
                               (m.DescendingDateSorts && l.DateDescending &&
                                        row.FieldName.contains(QLatin1String("_DATE"))
                                    ? QStringLiteral(" DESC")
                                    : QString());
        // Runs for hidden rows too, so the published captions follow the layout and not what the
        // user sees.
        if (m.PublishLineCaption)
            m.PublishLineCaption(row.FieldName, row.DisplayName);
        add(e);
        // Added after the line number so that the two stand together. A layout without
        // DETAIL_RECORD_ID gets no product type entry from here; its width, search and visibility
        // come from the member.
        if (lineNumber)
            add({entry(QStringLiteral("ENDPRODUCT_TYPE_NAME"), u8("产品类别"), m.TypeWidth, "C",
                       m.TypeFindType, "", m.TypeShown)});
    }

    const TLineQueryColumnMember &m;
    const TLineQueryLayouts &l;
    TBillListColumns out;
};

// A program-wide caption taken once for the run: the layout's, else the built-in one.
QString runCaption(QString &stored, const QString &configured, const char *builtIn)
{
    // Once `stored` is filled, a different layout caption no longer changes it. A blank layout
    // caption fixes the built-in text just as firmly.
    if (stored.isEmpty())
        stored = configured.isEmpty() ? u8(builtIn) : configured;
    return stored;
}

// Has the signature of PublishLineCaption, so a member can hold its address. Index 0 and the
// STOCK_TEXT_FIELD prefix keep these captions apart from the sale lines', which use 1 and
// SELL_TEXT_FIELD.
void publishPurchaseLine(const QString &field, const QString &caption)
{
    StoreBillLineCaption(0, QStringLiteral("STOCK_TEXT_FIELD"), field, caption);
}

void publishSaleLine(const QString &field, const QString &caption)
{
    StoreBillLineCaption(1, QStringLiteral("SELL_TEXT_FIELD"), field, caption);
}

// For STOCK the first name is NDETAIL_STOCK_MONEY. These are names of shown copies, which
// LineShownCopies pairs with the line columns; a name takes effect only if it equals a layout
// row's exactly.
QStringList amounts(const char *stem)
{
    QStringList out;
    for (const char *f : {"NDETAIL_%1_MONEY", "NDETAIL_%1_KICKBACK_MONEY", "NDETAIL_%1_SHOULD_MONEY",
                          "NDETAIL_%1_TAX_MONEY", "NDETAIL_%1_TAX_SHOULD_MONEY"})
        out << QString::fromLatin1(f).arg(QString::fromLatin1(stem));
    return out;
}

// The partner and the bill of a line query: what the purchase and sale members share.
struct TQueryPartner
{
    // Strings and captions are held by pointer, and the callbacks that use them run long after the
    // caller has returned, so they must be literals or program-wide variables. The struct is
    // filled by position, so the order of its members matters.
    const char *stem;              // "PROVIDER", "CLIENT"
    QString *idCaption, *nameCaption, *billIdCaption, *billDateCaption;
    const char *idBuiltIn, *nameBuiltIn;
    const char *types;             // the BILL_TYPE choices
    const char *regionCaption;     // the hidden region entry (none: no entry)
    // Only queryEntries reads this flag, and only figureLines reads requiredHead.
    bool kindEntry = false;        // the client kind, found by its key
    bool requiredHead = false;     // the status and the bill type are required entries
};

// The fixed entries of the region and type line queries. The sort expressions name B and C, so the
// statement must use these aliases for the bill and the partner.
std::vector<TLineQueryEntry> queryEntries(const TQueryPartner &p, const TLineQueryLayouts &l)
{
    const QString stem = QString::fromLatin1(p.stem);
    const QString billId = runCaption(*p.billIdCaption, LayoutCaption(l.Master, QStringLiteral("BILL_ID")), "单据编号");
    const QString billDate =
        runCaption(*p.billDateCaption, LayoutCaption(l.Master, QStringLiteral("BILL_DATE")), "单据日期");
    const QString partnerId = runCaption(*p.idCaption, LayoutCaption(l.Partner, stem + QStringLiteral("_ID")), p.idBuiltIn);
    const QString partnerName =
        runCaption(*p.nameCaption, LayoutCaption(l.Partner, stem + QStringLiteral("_NAME")), p.nameBuiltIn);
    // The first two columns also carry the footer's text: the label 合计 under the status and a
    // count under the bill type.
    TLineQueryEntry status{entry(QStringLiteral("STATUS"), u8("状态"), 8, "C", QStringLiteral("B"), "B", true)};
    status.Field.Choices = u8("未审核;已审核");
    status.Field.FooterKind = u8("合计");
    TLineQueryEntry type{entry(QStringLiteral("BILL_TYPE"), u8("单据类别"), 8, "C", QStringLiteral("B"), "B", true)};
    type.Field.Choices = u8(p.types);
    type.Field.FooterKind = QStringLiteral("@Count");
    // The bill date sorts with the bill number as second key, so bills of one day keep a fixed
    // order. With descending dates both keys turn round: B.BILL_DATE DESC,B.BILL_ID DESC.
    std::vector<TLineQueryEntry> out{
        status,
        type,
        {entry(QStringLiteral("BILL_ID"), billId, 15, "C", QStringLiteral("T"), "B", true), true,
         QStringLiteral("B.BILL_ID")},
        {entry(QStringLiteral("BILL_DATE"), billDate, 10, "D", QStringLiteral("D"), "B", true), true,
         l.DateDescending ? QStringLiteral("B.BILL_DATE DESC,B.BILL_ID DESC") : QStringLiteral("B.BILL_DATE,B.BILL_ID")},
        {entry(stem + QStringLiteral("_ID"), partnerId, 15, "C", QStringLiteral("T"), "C", true), true,
         QStringLiteral("C.") + stem + QStringLiteral("_ID")},
        {entry(stem + QStringLiteral("_NAME"), partnerName, 20, "C", QStringLiteral("T"), "C", true), true,
         QStringLiteral("C.") + stem + QStringLiteral("_NAME")}};
    // Hidden, so it serves the find dialog and not the grid. A null caption leaves it out, as the
    // two region queries do.
    if (p.regionCaption)
        out.push_back({entry(stem + QStringLiteral("_REGION_NAME"), u8(p.regionCaption), 20, "C",
                             QStringLiteral("BS"), "", false)});
    // The entry is labelled with the kind's caption, but Choices names the key column,
    // CLIENT_KIND_ID. It is hidden and not printed, and it is dropped when the partner layout has
    // no caption for the kind.
    if (p.kindEntry) {
        const QString kind = LayoutCaption(l.Partner, stem + QStringLiteral("_KIND_NAME"));
        if (!kind.isEmpty()) {
            TLineQueryEntry k{entry(stem + QStringLiteral("_KIND_NAME"), kind, 0, "C", QStringLiteral("ES"), "C", false),
                              false};
            k.Field.Choices = stem + QStringLiteral("_KIND_ID");
            out.push_back(k);
        }
    }
    const QString employee = LayoutCaption(l.Master, QStringLiteral("BILL_EMPLOYEE_NAME"));
    if (!employee.isEmpty())
        out.push_back({entry(QStringLiteral("BILL_EMPLOYEE_NAME"), employee, 20, "C", QStringLiteral("DT"), "B", false)});
    return out;
}

// Shared by the purchase, sale and in/out queries. figureLines has a shorter list of its own,
// without the unit.
const QStringList kProductText{QStringLiteral("ENDPRODUCT_ID"), QStringLiteral("ENDPRODUCT_NAME"),
                               QStringLiteral("ENDPRODUCT_STANDARD"), QStringLiteral("ENDPRODUCT_UNIT")};

// The base the purchase line queries copy and adjust. `region` is captured as a bare pointer and
// read at each build, so it must be a literal or null.
TLineQueryColumnMember purchaseQuery(const char *region)
{
    TLineQueryColumnMember c;
    c.FixedEntries = [region](const TLineQueryLayouts &l) {
        return queryEntries({"PROVIDER", &ProviderIdCaption, &ProviderNameCaption, &StockBillIdCaption,
                             &StockBillDateCaption, "厂商编号", "厂商名称", "采购入库;采购退货", region},
                            l);
    };
    c.SearchedAsText = kProductText;
    c.LedgerAmounts = amounts("STOCK");
    c.PublishLineCaption = &publishPurchaseLine;
    return c;
}

// Follows purchaseQuery with the client's names. The trailing true turns on the client kind entry,
// and ExtraEntries puts the costs behind the layout's line rows.
TLineQueryColumnMember saleQuery(const char *region)
{
    TLineQueryColumnMember c;
    c.FixedEntries = [region](const TLineQueryLayouts &l) {
        return queryEntries({"CLIENT", &ClientIdCaption, &ClientNameCaption, &SellBillIdCaption,
                             &SellBillDateCaption, "客户编号", "客户名称", "销售出库;销售退货", region, true},
                            l);
    };
    c.SearchedAsText = kProductText;
    c.LedgerAmounts = amounts("SELL");
    c.PublishLineCaption = &publishSaleLine;
    // The costs, to users with the money right.
    c.ExtraEntries = [](const TLineQueryLayouts &l) {
        // Without the money right the list comes back empty, so the cost columns are not even
        // described and reach neither the grid nor the print list.
        std::vector<TLineQueryEntry> out;
        if (!l.MoneyRight)
            return out;
        for (auto [f, caption] : {std::pair{"DETAIL_SELL_COST_PRICE", "成本价"}, std::pair{"SELL_COST_MONEY", "成本金额"},
                                  std::pair{"SELL_GAIN_MONEY", "销售利润"}}) {
            TLineQueryEntry e{entry(QString::fromLatin1(f), u8(caption), 0, "C", QString(), "", true)};
            if (l.LedgerMoney)
                ledger(e.Field);
            out.push_back(e);
        }
        return out;
    };
    return c;
}

} // namespace

// The builder lives for this one expression, so the references it holds stay valid. Each call
// reads the layouts afresh; only the captions kept by runCaption carry over from earlier builds.
TBillListColumns BuildLineQueryColumns(const TLineQueryColumnMember &member, const TLineQueryLayouts &layouts)
{
    return TBuild(member, layouts).run();
}

// Hides every field but the first, moves the header's and then the lines' fields into layout
// order, and shows the status and audit fields again. Moving a field does not show it.
void ArrangeLineQueryFields(const TLineQueryLayouts &layouts, TDataSet &query)
{
    for (int i = 1; i < query.FieldCount(); ++i)
        query.Fields(i)->SetVisible(false);
    // The first target is index 2. `at` advances only for a row whose field exists, so missing
    // fields leave no gap, and the minimum keeps the target inside the list: with 5 fields the
    // targets are 2, 3, 4 and then 4 again.
    int at = 2;
    for (const std::vector<TFieldConfigRow> *rows : {&layouts.Master, &layouts.Detail})
        for (const TFieldConfigRow &row : *rows)
            if (TField *f = query.FindField(row.FieldName))
                query.MoveField(f, std::min(at++, query.FieldCount() - 1));
    for (const char *f : {"CREATE_NAME", "STATUS", "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"})
        if (TField *field = query.FindField(QString::fromLatin1(f)))
            field->SetVisible(true);
}

// Pairs each shown copy with its line column, the shown name first. Most follow the family's stem,
// as NDETAIL_SELL_NUMBER and DETAIL_SELL_NUMBER do, but the TAX_SHOULD and KICKBACK line columns
// are irregular and spelled out, so they can't be derived from the pattern. A family other than
// Sale gets the STOCK names.
std::vector<std::pair<QString, QString>> LineShownCopies(TBillFamily family)
{
    const bool sale = family == TBillFamily::Sale;
    const QString stem = sale ? QStringLiteral("SELL") : QStringLiteral("STOCK");
    auto n = [&stem](const char *f) { return QString::fromLatin1(f).arg(stem); };
    return {{n("NDETAIL_%1_NUMBER"), n("DETAIL_%1_NUMBER")},
            {n("NDETAIL_%1_TAX_SHOULD_MONEY"),
             sale ? QStringLiteral("DETAIL_STAX_SHOULD_MONEY") : QStringLiteral("DETAIL_STTAX_SHOULD_MONEY")},
            {n("NDETAIL_%1_MONEY"), n("DETAIL_%1_MONEY")},
            {n("NDETAIL_%1_KICKBACK_MONEY"),
             sale ? QStringLiteral("DETAIL_SEKICKBACK_MONEY") : QStringLiteral("DETAIL_STKICKBACK_MONEY")},
            {n("NDETAIL_%1_SHOULD_MONEY"), n("DETAIL_%1_SHOULD_MONEY")},
            {n("NDETAIL_%1_TAX_MONEY"), n("DETAIL_%1_TAX_MONEY")},
            {n("NDETAIL_%1_NUMBER_NEW"), n("DETAIL_%1_NUMBER_NEW")}};
}

// An absent field and a blank caption both give an empty string, and callers treat them alike. The
// first row of that name decides, even if it is blank and a later one has text.
QString LayoutCaption(const std::vector<TFieldConfigRow> &rows, const QString &field)
{
    for (const TFieldConfigRow &r : rows)
        if (r.FieldName == field)
            return r.DisplayName;
    return {};
}

namespace {

// The lines behind a figure: the bill, the partner's code and name (searched through the
// partner table), its hidden region; then the line layout's, and nothing without it.
TLineQueryColumnMember figureLines(const TQueryPartner &p, void (*publish)(const QString &, const QString &))
{
    TLineQueryColumnMember c;
    // The partner is captured by value, because the caller's object is gone when the entries are
    // built. Its regionCaption is used below without a test and must not be null, unlike in
    // queryEntries.
    c.FixedEntries = [p](const TLineQueryLayouts &l) {
        const QString stem = QString::fromLatin1(p.stem);
        const QString billId =
            runCaption(*p.billIdCaption, LayoutCaption(l.Master, QStringLiteral("BILL_ID")), "单据编号");
        const QString billDate =
            runCaption(*p.billDateCaption, LayoutCaption(l.Master, QStringLiteral("BILL_DATE")), "单据日期");
        const QString partnerId =
            runCaption(*p.idCaption, LayoutCaption(l.Partner, stem + QStringLiteral("_ID")), p.idBuiltIn);
        const QString partnerName =
            runCaption(*p.nameCaption, LayoutCaption(l.Partner, stem + QStringLiteral("_NAME")), p.nameBuiltIn);
        TLineQueryEntry status{entry(QStringLiteral("STATUS"), u8("状态"), 8, "C", QStringLiteral("B"), "B", true)};
        status.Field.Choices = u8("未审核;已审核");
        status.Field.FooterKind = u8("合计");
        TLineQueryEntry type{entry(QStringLiteral("BILL_TYPE"), u8("单据类别"), 8, "C", QStringLiteral("B"), "B", true)};
        type.Field.Choices = u8(p.types);
        type.Field.FooterKind = QStringLiteral("@Count");
        status.Field.Required = type.Field.Required = p.requiredHead;
        // The first arg() fills every %1 and leaves %2 for the second. PROVIDER and ID give
        // B.PROVIDER_RECORD_ID IN(SELECT PROVIDER_RECORD_ID FROM QX_PROVIDER_TABLE WHERE
        // PROVIDER_ID; the comparison and the closing bracket are not part of the entry.
        const QString byPartner = QStringLiteral("B.%1_RECORD_ID IN(SELECT %1_RECORD_ID FROM QX_%1_TABLE WHERE %1_%2 ")
                                      .arg(stem);
        // The partner's code and name come twice: once shown without a find type, once hidden with
        // the subquery as the field name. The hidden twins are marked not printable, which keeps
        // SQL text out of the print list.
        return std::vector<TLineQueryEntry>{
            status,
            type,
            {entry(QStringLiteral("BILL_ID"), billId, 15, "C", QStringLiteral("T"), "B", true), true,
             QStringLiteral("B.BILL_ID")},
            {entry(QStringLiteral("BILL_DATE"), billDate, 10, "D", QStringLiteral("D"), "B", true), true,
             QStringLiteral("B.BILL_DATE")},
            {entry(stem + QStringLiteral("_ID"), partnerId, 15, "C", QString(), "", true)},
            {entry(byPartner.arg(QStringLiteral("ID")), partnerId, 20, "C", QStringLiteral("LS"), "", false), false},
            {entry(stem + QStringLiteral("_NAME"), partnerName, 20, "C", QString(), "", true)},
            {entry(byPartner.arg(QStringLiteral("NAME")), partnerName, 20, "C", QStringLiteral("LS"), "", false), false},
            {entry(stem + QStringLiteral("_REGION_NAME"), u8(p.regionCaption), 20, "C", QStringLiteral("BS"), "",
                   false)}};
    };
    c.SearchedAsText = {QStringLiteral("ENDPRODUCT_ID"), QStringLiteral("ENDPRODUCT_NAME"),
                        QStringLiteral("ENDPRODUCT_STANDARD")};
    // The purchase amounts are named after STOCK and not after the PROVIDER stem, so the stem's
    // first letter picks the name.
    c.LedgerAmounts = amounts(p.stem[0] == 'P' ? "STOCK" : "SELL");
    // Line dates sort ascending here, whatever the layouts' DateDescending says; the bill date
    // above has no descending form either.
    c.DescendingDateSorts = false;
    c.NothingWithoutLines = true;
    c.PublishLineCaption = publish;
    return c;
}

} // namespace

// PurchaseSumColumns reads the FixedEntries of this member too, so a change to them also alters
// what the purchase summary can be searched by.
const TLineQueryColumnMember &PurchaseFigureLineColumns()
{
    static const TLineQueryColumnMember m =
        figureLines({"PROVIDER", &ProviderIdCaption, &ProviderNameCaption, &StockBillIdCaption, &StockBillDateCaption,
                     "厂商编号", "厂商名称", "采购入库;采购退货", "厂商区域"},
                    &publishPurchaseLine);
    return m;
}

const TLineQueryColumnMember &SaleFigureLineColumns()
{
    // The last two values are flags: no client kind entry, but status and bill type required.
    static const TLineQueryColumnMember m =
        figureLines({"CLIENT", &ClientIdCaption, &ClientNameCaption, &SellBillIdCaption, &SellBillDateCaption,
                     "客户编号", "客户名称", "销售出库;销售退货", "客户区域", false, true},
                    &publishSaleLine);
    return m;
}

const TLineQueryColumnMember &PurchaseRegionLineColumns()
{
    static const TLineQueryColumnMember m = [] {
        // Null leaves out the region entry that PurchaseTypeLineColumns asks for.
        TLineQueryColumnMember c = purchaseQuery(nullptr);
        // The product type is searched through its picker.
        c.TypeFindType = QStringLiteral("BS");
        return c;
    }();
    return m;
}

const TLineQueryColumnMember &PurchaseTypeLineColumns()
{
    static const TLineQueryColumnMember m = [] {
        // The region is searched through its picker; the tree chooses the type.
        TLineQueryColumnMember c = purchaseQuery("厂商区域");
        // Extends the ledger rules from the listed STOCK amounts to every line column with _MONEY
        // or _PRICE in its name.
        c.LedgerByName = true;
        return c;
    }();
    return m;
}

const TLineQueryColumnMember &SaleTypeLineColumns()
{
    static const TLineQueryColumnMember m = [] {
        TLineQueryColumnMember c = saleQuery("客户区域");
        // Affects a single column, the one left last once the costs have been added; the line rows
        // before it keep what lineRow gave them.
        c.LastEntryRules = true;
        return c;
    }();
    return m;
}

const TLineQueryColumnMember &SaleRegionLineColumns()
{
    static const TLineQueryColumnMember m = [] {
        TLineQueryColumnMember c = saleQuery(nullptr);
        c.TypeFindType = QStringLiteral("BS");
        // Makes the product type a visible column here, besides being searchable.
        c.TypeShown = true;
        return c;
    }();
    return m;
}

// ---- In/out lines ------------------------------------------------------------------------------

namespace {

// Unlike runCaption this overwrites at every build, so the layout read last decides and even a
// blank caption is stored. DETAIL_TEXT_FIELD1 and DETAIL_TEXT_FIELD2 go to slots 0 and 1; fields
// not named here are ignored.
void publishInOutLine(const QString &field, const QString &caption)
{
    if (field == QLatin1String("ENDPRODUCT_ID"))
        ProductIdCaption = caption;
    else if (field == QLatin1String("ENDPRODUCT_NAME"))
        ProductNameCaption = caption;
    else if (field == QLatin1String("ENDPRODUCT_STANDARD"))
        ProductStandardCaption = caption;
    else if (field == QLatin1String("DETAIL_TEXT_FIELD1"))
        IntoOutDetailTextFieldCaption[0] = caption;
    else if (field == QLatin1String("DETAIL_TEXT_FIELD2"))
        IntoOutDetailTextFieldCaption[1] = caption;
}

// Callers fill the flags by position. All default to false, which InOutFigureLineColumns relies on
// when it passes empty braces.
struct TInOutHead
{
    bool IntoTypeEntry = false;    // the fixed in/out type entry, and no header row of it
    bool DescendingDates = false;  // header date sorts descending with the dates
    bool ProductTypeEntry = false; // the product type entry before the line rows
};

// STATUS and BILL_TYPE, the in/out type (where fixed), the header layout's rows but the
// number rows and the note. A header row naming no column of the in/out bills is shown but
// not offered to the find dialog, so no stored name reaches a statement.
std::vector<TLineQueryEntry> inOutHead(const TInOutHead &h, const TLineQueryLayouts &l)
{
    TLineQueryEntry status{entry(QStringLiteral("STATUS"), u8("状态"), 8, "C", QStringLiteral("B"), "B", true)};
    status.Field.Choices = u8("未审核;已审核");
    status.Field.FooterKind = u8("合计");
    TLineQueryEntry type{entry(QStringLiteral("BILL_TYPE"), u8("单据类别"), 8, "C", QStringLiteral("B"), "B", true)};
    type.Field.Choices = u8("入库单据;出库单据");
    type.Field.FooterKind = QStringLiteral("@Count");
    std::vector<TLineQueryEntry> out{status, type};
    if (h.IntoTypeEntry)
        out.push_back({entry(QStringLiteral("INTO_TYPE_NAME"), u8("入出库类别"), 8, "C", QStringLiteral("BS"), "", true)});
    const TBillListMember &bills = InOutBillListMember();
    for (const TFieldConfigRow &row : l.Master) {
        // A skipped row's caption is not published either, since that happens further down the
        // loop. With the fixed type entry, the header's INTO_TYPE_NAME row would bring the same
        // column a second time.
        if (row.FieldType == QLatin1String("Float") || row.FieldName == QLatin1String("BILL_TEXT_NOTE") ||
            (h.IntoTypeEntry && row.FieldName == QLatin1String("INTO_TYPE_NAME")))
            continue;
        TLineQueryEntry e{entry(row.FieldName, row.DisplayName, int(std::lround(row.DisplayWidth)), "C",
                                row.FindType, "B", true)};
        e.Field.FieldType = FieldTypeLetter(row.FieldType);
        // Clearing the alias has a second effect: the test below then gives the field no sort
        // expression. This step must therefore stay before the sorting one. The caption is
        // published all the same.
        if (!bills.StoredHeaderColumns.contains(row.FieldName)) {
            e.Field.FindType.clear();
            e.Field.TableQualifier.clear();
        }
        bills.PublishHeaderCaption(row.FieldName, row.DisplayName);
        if (OfferedForSorting(row) && !e.Field.TableQualifier.isEmpty())
            e.SortExpression = QStringLiteral("B.") + row.FieldName +
                               (h.DescendingDates && l.DateDescending && row.FieldName.contains(QLatin1String("_DATE"))
                                    ? QStringLiteral(" DESC")
                                    : QString());
        out.push_back(e);
    }
    // In an in/out block lineRow never sees the line number and so never adds the product type; it
    // has to come from here. With an empty header layout the build ends after the head, and the
    // entry is left out with the rest.
    if (h.ProductTypeEntry && !l.Master.empty())
        out.push_back({entry(QStringLiteral("ENDPRODUCT_TYPE_NAME"), u8("产品类别"), 0, "C", QStringLiteral("BS"), "", true)});
    return out;
}

// The bills' audit columns, offered to the find dialog only: the statement does not select them.
std::vector<TLineQueryEntry> inOutAudit(const TLineQueryLayouts &)
{
    // Alias B makes these the bill's audit columns, not the line's, and the trailing false keeps
    // them out of the print list.
    std::vector<TLineQueryEntry> out;
    for (auto [f, c, t, k] : {std::tuple{"VERIFY_NAME", "审核人员", "C", "T"}, std::tuple{"VERIFY_DATE", "审核日期", "D", "D"},
                              std::tuple{"CREATE_NAME", "建档人员", "C", "T"}, std::tuple{"CREATE_DATE", "建档日期", "D", "D"},
                              std::tuple{"EDIT_NAME", "修改人员", "C", "T"}, std::tuple{"EDIT_DATE", "修改日期", "D", "D"}})
        out.push_back({entry(QString::fromLatin1(f), u8(c), 0, t, QString::fromLatin1(k), "B", true), false});
    return out;
}

// The common base of the two in/out type queries, which differ only in the head's flags. The flags
// are captured by value because the argument is a temporary.
TLineQueryColumnMember inOutQuery(const TInOutHead &head)
{
    TLineQueryColumnMember c;
    c.FixedEntries = [head](const TLineQueryLayouts &l) { return inOutHead(head, l); };
    c.SearchedAsText = kProductText;
    c.InOutBlock = true;
    c.InOutCosts = true;
    // An empty header layout ends the build after the head, so the audit tail is dropped along
    // with the line rows.
    c.NothingWithoutHeader = true;
    c.TailEntries = &inOutAudit;
    c.PublishLineCaption = &publishInOutLine;
    return c;
}

} // namespace

const TLineQueryColumnMember &InOutFigureLineColumns()
{
    static const TLineQueryColumnMember m = [] {
        TLineQueryColumnMember c;
        c.FixedEntries = [](const TLineQueryLayouts &l) { return inOutHead({}, l); };
        c.SearchedAsText = kProductText;
        c.InOutBlock = true;
        c.NothingWithoutHeader = true;
        c.DescendingDateSorts = false;
        // The empty callback has an effect: with TailEntries unset, run() would append the audit
        // columns under alias A.
        c.TailEntries = [](const TLineQueryLayouts &) { return std::vector<TLineQueryEntry>(); };
        c.PublishLineCaption = &publishInOutLine;
        return c;
    }();
    return m;
}

const TLineQueryColumnMember &InOutProductTypeLineColumns()
{
    // The flags stand for the fixed in/out type entry, descending header dates and no product type
    // entry.
    static const TLineQueryColumnMember m = inOutQuery({true, true, false});
    return m;
}

const TLineQueryColumnMember &InOutIntoTypeLineColumns()
{
    // Without the fixed type entry a header row INTO_TYPE_NAME is kept if the layout has one, and
    // the product type entry is added before the line rows.
    static const TLineQueryColumnMember m = inOutQuery({false, true, true});
    return m;
}

// Moves the query's fields into layout order, the header's first, with the in/out figures at the
// place of DETAIL_NUMBER. Placed fields are not made visible here. The query must have at least
// one field, because field 0 is used at the end.
void ArrangeInOutLineFields(const TLineQueryLayouts &layouts, TDataSet &query)
{
    for (int i = 1; i < query.FieldCount(); ++i)
        query.Fields(i)->SetVisible(false);
    const QString employee = QStringLiteral("BILL_EMPLOYEE_NAME"), note = QStringLiteral("DETAIL_TEXT_NOTE");
    int at = 2;
    // Refuses the employee and the note wherever a layout names them, since they go to the end
    // later. A missing field uses up no position.
    auto place = [&](const QString &name) {
        TField *f = query.FindField(name);
        if (f && name != employee && name != note)
            query.MoveField(f, std::min(at++, query.FieldCount() - 1));
    };
    for (const TFieldConfigRow &row : layouts.Master)
        place(row.FieldName);
    // The in/out type's name behind the header's fields unless the header layout placed it.
    if (std::none_of(layouts.Master.begin(), layouts.Master.end(),
                     [](const TFieldConfigRow &r) { return r.FieldName == QLatin1String("INTO_TYPE_NAME"); }))
        place(QStringLiteral("INTO_TYPE_NAME"));
    for (const TFieldConfigRow &row : layouts.Detail) {
        // The product type goes directly before the product code, so it is placed only when the
        // layout has ENDPRODUCT_ID.
        if (row.FieldName == QLatin1String("ENDPRODUCT_ID"))
            place(QStringLiteral("ENDPRODUCT_TYPE_NAME"));
        if (row.FieldName == QLatin1String("DETAIL_NUMBER")) {
            // The stored figures side by side, then the costs in the data set's order.
            for (const char *f : {"DETAIL_INTO_NUMBER", "DETAIL_INTO_PRICE", "DETAIL_INTO_MONEY", "DETAIL_INTO_NUMBER_NEW",
                                  "DETAIL_INTO_TAX_RATE", "DETAIL_INTO_TAX_MONEY", "DETAIL_I_TAX_SHOULD_MONEY",
                                  "DETAIL_OUT_NUMBER", "DETAIL_OUT_PRICE", "DETAIL_OUT_MONEY", "DETAIL_OUT_NUMBER_NEW",
                                  "DETAIL_OUT_TAX_RATE", "DETAIL_OUT_TAX_MONEY", "DETAIL_O_TAX_SHOULD_MONEY"})
                place(QString::fromLatin1(f));
            // The names are collected before anything moves: place() changes the field order, and
            // moving while walking the indexes could skip or repeat a field.
            QStringList costs;
            for (int i = 0; i < query.FieldCount(); ++i)
                if (query.Fields(i)->FieldName().endsWith(QLatin1String("_COST_MONEY_NEW")))
                    costs << query.Fields(i)->FieldName();
            for (const QString &f : costs)
                place(f);
            continue;
        }
        if (!IsInOutGenericRow(row.FieldName))
            place(row.FieldName);
    }
    // Each is moved to the last place in turn, so the note ends up last and the employee just
    // before it. This must follow the other moves, which could otherwise put fields behind them.
    for (const QString &name : {employee, note})
        if (TField *f = query.FindField(name))
            query.MoveField(f, query.FieldCount() - 1);
    // The loop at the top spares field 0 but does not show it, so it is made visible here whatever
    // state it had.
    query.Fields(0)->SetVisible(true);
}

// ---- Summaries ----------------------------------------------------------------------------------

namespace {

// Describes the columns of two kinds of rows, product rows and type rows, in one pass over the
// layouts. Like TBuild it holds references and serves a single run.
class TSumBuild
{
public:
    TSumBuild(const TSumColumnMember &m, const TLineQueryLayouts &l) : m(m), l(l) {}

    TSumColumns run()
    {
        // The in/out summaries take their own path, on which the member's FindEntries, SummedRows
        // and ExtraEntries are not read.
        if (m.InOutSums)
            return inOut();
        // Goes to the product list only, ahead of its columns. The assignment loses nothing
        // because the list is still empty here.
        if (m.FindEntries)
            out.Product = m.FindEntries(l);
        for (const TFieldConfigRow &row : l.Detail)
            lineRow(row);
        // Extra entries join both column lists and both print lists but are not offered for
        // sorting.
        if (m.ExtraEntries)
            for (const TFieldsData &e : m.ExtraEntries(l)) {
                out.Product.push_back(e);
                out.Type.push_back(e);
                print(out.ProductPrint, e);
                print(out.TypePrint, e);
            }
        return out;
    }

private:
    static void print(TPrintFieldsArray &to, const TFieldsData &d)
    {
        to.push_back({d.FieldName, d.DisplayName, QStringLiteral("D"), false, true});
    }
    void sort(const QString &caption, const QString &item)
    {
        out.SortCaptions << caption;
        out.SortItems << item;
    }

    // One row is described twice: `d` for the type rows and `product` for the product rows. The
    // copy is taken after the money and price rules, so both share those.
    void lineRow(const TFieldConfigRow &row)
    {
        const QString &name = row.FieldName;
        TFieldsData d = entry(name, row.DisplayName, int(std::lround(row.DisplayWidth)), "C", row.FindType, "A", true);
        d.FieldType = FieldTypeLetter(row.FieldType);
        if (name.contains(QLatin1String("_MONEY"))) {
            d.FooterKind = QStringLiteral("@Sum");
            if (l.LedgerMoney)
                ledger(d);
        } else if (name.contains(QLatin1String("_PRICE")) && l.LedgerMoney) {
            ledger(d);
        }
        if (m.PublishLineCaption)
            m.PublishLineCaption(name, row.DisplayName);
        TFieldsData product = d;
        // A numeric product column is not searched under its shown name; rows listed in SummedRows
        // get a separate hidden search entry further down.
        if (d.FieldType == QLatin1String("N")) {
            d.FooterKind = product.FooterKind = QStringLiteral("@Sum");
            product.FindType.clear();
        }
        const auto summed = std::find_if(m.SummedRows.begin(), m.SummedRows.end(),
                                         [&name](const auto &p) { return p.first == name; });
        // Returns early, so the line number is neither printed nor sorted by. It is hidden in the
        // product list only.
        if (name == QLatin1String("DETAIL_RECORD_ID")) {
            product.FindType.clear();
            product.Visible = false;
            out.Product.push_back(product);
            out.Type.push_back(d);
            // The type rows name their type behind the line number.
            TFieldsData type = entry(QStringLiteral("ENDPRODUCT_TYPE_NAME"), u8("产品类别"), 0, "C", QString(), "", true);
            type.FooterKind = u8("合计");
            out.Type.push_back(type);
            print(out.TypePrint, type);
            return;
        }
        // With Specification off, ENDPRODUCT_STANDARD is still listed with the layout's find type,
        // but it is not printed or offered for sorting.
        if (name == QLatin1String("ENDPRODUCT_ID") || name == QLatin1String("ENDPRODUCT_NAME") ||
            (name == QLatin1String("ENDPRODUCT_STANDARD") && l.Specification)) {
            product.FindType = QStringLiteral("T");
            if (name == QLatin1String("ENDPRODUCT_ID"))
                product.FooterKind = u8("合计");
            else if (name == QLatin1String("ENDPRODUCT_NAME"))
                product.FooterKind = QStringLiteral("@Count");
            print(out.ProductPrint, product);
            sort(row.DisplayName, QStringLiteral("A.") + name);
        } else if (name == QLatin1String("ENDPRODUCT_UNIT")) {
            product.FindType.clear(); // the unit is never searched
            // The changed caption is for the print list; the column itself keeps the layout's.
            TFieldsData unit = product;
            unit.DisplayName = u8("单位");
            print(out.ProductPrint, unit);
        }
        out.Product.push_back(product);
        out.Type.push_back(d);
        // Display and search use different fields: NDETAIL_SELL_NUMBER is shown, while searching
        // and sorting go through DETAIL_SELL_NUMBER. The second quantity is not in SummedRows, so
        // it is shown but neither printed nor sorted by.
        if (summed != m.SummedRows.end()) {
            // The find dialog searches the line column under the row's caption.
            out.Product.push_back(entry(summed->second, row.DisplayName, 0, "N", QStringLiteral("T"), "", false));
            print(out.ProductPrint, d);
            print(out.TypePrint, d);
            sort(row.DisplayName, summed->second);
        }
    }

    // An entry of both row kinds; printed with the rows of either kind.
    void both(const TFieldsData &d, bool productPrint, bool typePrint)
    {
        out.Product.push_back(d);
        out.Type.push_back(d);
        if (productPrint)
            print(out.ProductPrint, d);
        if (typePrint)
            print(out.TypePrint, d);
    }

    TSumColumns inOut()
    {
        TFieldsData status = entry(QStringLiteral("STATUS"), u8("状态"), 8, "C", QStringLiteral("B"), "B", true);
        status.Choices = u8("未审核;已审核");
        status.FooterKind = u8("合计");
        status.Required = true;
        TFieldsData type = entry(QStringLiteral("BILL_TYPE"), u8("单据类别"), 8, "C", QStringLiteral("B"), "B", true);
        type.Choices = u8("入库单据;出库单据");
        type.FooterKind = QStringLiteral("@Count");
        type.Required = true;
        both(status, false, false);
        both(type, false, false);
        // Hidden, so it serves the find dialog only. Members without it get a product type search
        // entry after the header rows instead.
        if (m.IntoTypeEntry)
            both(entry(QStringLiteral("INTO_TYPE_NAME"), u8("入出库类别"), 8, "C", QStringLiteral("BS"), "", false), false,
                 false);
        // Shown but not searched. A searchable entry of the same name may follow, and a lookup
        // from the front of the list meets this one first.
        TFieldsData typeName = entry(QStringLiteral("ENDPRODUCT_TYPE_NAME"), u8("产品类别"), 0, "C", QString(), "", true);
        typeName.FooterKind = u8("合计");
        both(typeName, false, true);
        const TBillListMember &bills = InOutBillListMember();
        // Header rows go to both column lists but are neither printed nor offered for sorting.
        for (const TFieldConfigRow &row : l.Master) {
            if (row.FieldType == QLatin1String("Float") || row.FieldName == QLatin1String("BILL_TEXT_NOTE"))
                continue;
            TFieldsData d = entry(row.FieldName, row.DisplayName, int(std::lround(row.DisplayWidth)), "C", row.FindType,
                                  "B", true);
            d.FieldType = FieldTypeLetter(row.FieldType);
            // Only the bills' own columns are searched: no stored name reaches a statement.
            if (!bills.StoredHeaderColumns.contains(row.FieldName)) {
                d.FindType.clear();
                d.TableQualifier.clear();
            }
            bills.PublishHeaderCaption(row.FieldName, row.DisplayName);
            both(d, false, false);
        }
        if (!l.Detail.empty() && !m.IntoTypeEntry)
            both(entry(QStringLiteral("ENDPRODUCT_TYPE_NAME"), u8("产品类别"), 0, "C", QStringLiteral("BS"), "", true),
                 false, false);
        for (const TFieldConfigRow &row : l.Detail)
            inOutLineRow(row);
        for (auto [f, c, t, k] : {std::tuple{"VERIFY_NAME", "审核人员", "C", "T"}, std::tuple{"VERIFY_DATE", "审核日期", "D", "D"},
                                  std::tuple{"CREATE_NAME", "建档人员", "C", "T"}, std::tuple{"CREATE_DATE", "建档日期", "D", "D"},
                                  std::tuple{"EDIT_NAME", "修改人员", "C", "T"}, std::tuple{"EDIT_DATE", "修改日期", "D", "D"}})
            both(entry(QString::fromLatin1(f), u8(c), 0, t, QString::fromLatin1(k), "B", true), false, false);
        return out;
    }

    void inOutLineRow(const TFieldConfigRow &row)
    {
        const QString &name = row.FieldName;
        // All in and out sums are added at this row's place, so a line layout without
        // DETAIL_NUMBER gets none of them.
        if (name == QLatin1String("DETAIL_NUMBER")) {
            inOutSums();
            return;
        }
        // The stored cost columns are left out because computed sums are shown for them; inOutSums
        // uses their names as sort items only. The product type has been added by inOut() already.
        // None of these rows publishes its caption.
        if (name == QLatin1String("DETAIL_RECORD_ID") || IsInOutGenericRow(name) ||
            name == QLatin1String("DETAIL_INTO_COST_MONEY") || name == QLatin1String("DETAIL_OUT_COST_MONEY") ||
            name == QLatin1String("ENDPRODUCT_TYPE_NAME"))
            return;
        TFieldsData d = entry(name, row.DisplayName, int(std::lround(row.DisplayWidth)), "C", row.FindType, "A", true);
        d.FieldType = FieldTypeLetter(row.FieldType);
        if (m.PublishLineCaption)
            m.PublishLineCaption(name, row.DisplayName);
        if (name == QLatin1String("ENDPRODUCT_ID") || name == QLatin1String("ENDPRODUCT_NAME") ||
            (name == QLatin1String("ENDPRODUCT_STANDARD") && l.Specification)) {
            // One description serves both lists here, so the footer label and the count appear on
            // the type rows as well, while printing stays with the product rows.
            d.FindType = QStringLiteral("T");
            if (name == QLatin1String("ENDPRODUCT_ID"))
                d.FooterKind = u8("合计");
            else if (name == QLatin1String("ENDPRODUCT_NAME"))
                d.FooterKind = QStringLiteral("@Count");
            print(out.ProductPrint, d);
            sort(row.DisplayName, QStringLiteral("A.") + name);
        } else if (name == QLatin1String("ENDPRODUCT_UNIT")) {
            d.FindType.clear();
            TFieldsData unit = d;
            unit.DisplayName = u8("单位");
            print(out.ProductPrint, unit);
        }
        both(d, false, false);
    }

    // The in and out sums, each present with its direction-free row; the costs with the money
    // right. The sums of computed costs are not offered to the find dialog.
    void inOutSums()
    {
        // Takes the captions of every line row, not just the generic ones, because the last two
        // sums are looked up under their own field names.
        QHash<QString, QString> captions;
        for (const TFieldConfigRow &row : l.Detail)
            if (captions.value(row.FieldName).isEmpty())
                captions[row.FieldName] = row.DisplayName;
        struct Sum
        {
            const char *field, *caption, *row;
            // `find` makes the sum searchable under alias A, `ledger` lets it take the ledger
            // form, and `cost` ties it to the money right.
            bool find, ledger, cost;
            const char *sortColumn; // empty: the field
        };
        const Sum sums[] = {
            {"DETAIL_INTO_NUMBER", "入库数量", "DETAIL_NUMBER", true, false, false, ""},
            {"DETAIL_INTO_MONEY", "入库金额", "DETAIL_MONEY", true, true, false, ""},
            {"DETAIL_I_COST_MONEY_NEW", "入库成本", "DETAIL_MONEY", false, true, true, "DETAIL_INTO_COST_MONEY"},
            {"DETAIL_INTO_TAX_MONEY", "入库税金", "DETAIL_TAX_MONEY", true, true, false, ""},
            {"DETAIL_I_TAX_SHOULD_MONEY", "入库含税金额", "DETAIL_TAX_SHOULD_MONEY", true, true, false, ""},
            {"DETAIL_INTO_NUMBER_NEW", "入库", "DETAIL_NUMBER_NEW", false, false, false, ""},
            {"DETAIL_OUT_NUMBER", "出库数量", "DETAIL_NUMBER", true, false, false, ""},
            {"DETAIL_OUT_MONEY", "出库金额", "DETAIL_MONEY", true, true, false, ""},
            {"DETAIL_O_COST_MONEY_NEW", "出库成本", "DETAIL_MONEY", false, true, true, "DETAIL_OUT_COST_MONEY"},
            {"DETAIL_OUT_TAX_MONEY", "出库税金", "DETAIL_TAX_MONEY", true, true, false, ""},
            {"DETAIL_O_TAX_SHOULD_MONEY", "出库含税金额", "DETAIL_TAX_SHOULD_MONEY", true, true, false, ""},
            {"DETAIL_OUT_NUMBER_NEW", "出库", "DETAIL_NUMBER_NEW", false, false, false, ""},
            {"DETAIL_NUMBER_FIELD1", "", "DETAIL_NUMBER_FIELD1", false, false, false, ""},
            {"DETAIL_NUMBER_FIELD2", "", "DETAIL_NUMBER_FIELD2", false, false, false, ""}};
        for (const Sum &s : sums) {
            const QString caption = captions.value(QString::fromLatin1(s.row));
            if (caption.isEmpty() || (s.cost && !l.MoneyRight))
                continue;
            const QString field = QString::fromLatin1(s.field);
            // A sum without a fixed caption takes the row's own; a second quantity joins the two,
            // so 入库 and 件数 give 入库件数; the rest use the fixed text.
            const QString shown = !*s.caption ? caption
                                  : field.endsWith(QLatin1String("_NUMBER_NEW")) ? u8(s.caption) + caption
                                                                                 : u8(s.caption);
            TFieldsData d = entry(field, shown, 0, "N", s.find ? QStringLiteral("T") : QString(), s.find ? "A" : "", true);
            d.FooterKind = QStringLiteral("@Sum");
            if (s.ledger && l.LedgerMoney)
                ledger(d);
            both(d, true, true);
            // A computed cost sorts by its stored column: DETAIL_I_COST_MONEY_NEW is shown,
            // DETAIL_INTO_COST_MONEY is the sort item.
            sort(shown, *s.sortColumn ? QString::fromLatin1(s.sortColumn) : field);
        }
    }

    const TSumColumnMember &m;
    const TLineQueryLayouts &l;
    TSumColumns out;
};

// The shown sums that sort and are searched on their line column: every shown copy but the
// second quantity.
std::vector<std::pair<QString, QString>> summedRows(TBillFamily family)
{
    // lineRow looks a row up by the first half of a pair, so NDETAIL_STOCK_MONEY leads to
    // DETAIL_STOCK_MONEY.
    std::vector<std::pair<QString, QString>> out = LineShownCopies(family);
    std::erase_if(out, [](const auto &p) { return p.first.endsWith(QLatin1String("_NUMBER_NEW")); });
    return out;
}

// The bill's employee, searched when the header layout has the field.
void addEmployee(std::vector<TFieldsData> &out, const TLineQueryLayouts &l)
{
    // A blank caption adds nothing. The entry is visible here, while queryEntries hides the same
    // one.
    const QString employee = LayoutCaption(l.Master, QStringLiteral("BILL_EMPLOYEE_NAME"));
    if (!employee.isEmpty())
        out.push_back(entry(QStringLiteral("BILL_EMPLOYEE_NAME"), employee, 20, "C", QStringLiteral("DT"), "B", true));
}

} // namespace

TSumColumns BuildSumColumns(const TSumColumnMember &member, const TLineQueryLayouts &layouts)
{
    return TSumBuild(member, layouts).run();
}

const TSumColumnMember &PurchaseSumColumns()
{
    static const TSumColumnMember m = [] {
        TSumColumnMember c;
        c.FindEntries = [](const TLineQueryLayouts &l) {
            std::vector<TFieldsData> out;
            // Reusing these entries keeps the summary searchable by the same fields as the lines
            // behind its figures. Only the field part is taken; the entries' print and sort
            // settings are dropped.
            for (const TLineQueryEntry &e : PurchaseFigureLineColumns().FixedEntries(l))
                out.push_back(e.Field);
            addEmployee(out, l);
            return out;
        };
        c.SummedRows = summedRows(TBillFamily::Purchase);
        c.PublishLineCaption = &publishPurchaseLine;
        return c;
    }();
    return m;
}

const TSumColumnMember &SaleSumColumns()
{
    static const TSumColumnMember m = [] {
        TSumColumnMember c;
        c.FindEntries = [](const TLineQueryLayouts &l) {
            // The bill and client entries of the sale lines behind a figure, and the client's
            // kind searched through the client table.
            std::vector<TFieldsData> out;
            for (const TLineQueryEntry &e : SaleFigureLineColumns().FixedEntries(l))
                out.push_back(e.Field);
            const QString byClient =
                QStringLiteral("B.CLIENT_RECORD_ID IN(SELECT CLIENT_RECORD_ID FROM QX_CLIENT_TABLE WHERE CLIENT_%1 ");
            const QString kind = LayoutCaption(l.Partner, QStringLiteral("CLIENT_KIND_NAME"));
            if (!kind.isEmpty()) {
                TFieldsData k = entry(QStringLiteral("CLIENT_KIND_NAME"), kind, 0, "C", QStringLiteral("ELS"), "", true);
                // Here the subquery goes into Choices and not into the field name as in
                // figureLines. Trimmed of its last blank it ends in WHERE CLIENT_KIND_ID, with the
                // bracket still open.
                k.Choices = byClient.arg(QStringLiteral("KIND_ID")).trimmed();
                out.push_back(k);
            }
            addEmployee(out, l);
            return out;
        };
        c.SummedRows = summedRows(TBillFamily::Sale);
        c.PublishLineCaption = &publishSaleLine;
        // The cost and the profit, to users with the money right.
        c.ExtraEntries = [](const TLineQueryLayouts &l) {
            std::vector<TFieldsData> out;
            // run() copies the result into both column lists and both print lists, so this one
            // check covers them all.
            if (!l.MoneyRight)
                return out;
            for (auto [f, caption] : {std::pair{"SELL_COST_MONEY", "成本金额"}, std::pair{"SELL_GAIN_MONEY", "销售利润"}}) {
                TFieldsData e = entry(QString::fromLatin1(f), u8(caption), 0, "C", QString(), "", true);
                // Extra entries do not pass through lineRow, so the footer sum and the ledger form
                // have to be set by hand.
                e.FooterKind = QStringLiteral("@Sum");
                if (l.LedgerMoney)
                    ledger(e);
                out.push_back(e);
            }
            return out;
        };
        return c;
    }();
    return m;
}

const TSumColumnMember &InOutProductTypeSumColumns()
{
    static const TSumColumnMember m = [] {
        TSumColumnMember c;
        c.InOutSums = true;
        // Adds the hidden in/out type entry and, in the same stroke, suppresses the product type
        // search entry in inOut().
        c.IntoTypeEntry = true;
        c.PublishLineCaption = &publishInOutLine;
        return c;
    }();
    return m;
}

const TSumColumnMember &InOutIntoTypeSumColumns()
{
    static const TSumColumnMember m = [] {
        TSumColumnMember c;
        // IntoTypeEntry is not set here, so inOut() adds the product type search entry instead,
        // provided the line layout has rows.
        c.InOutSums = true;
        c.PublishLineCaption = &publishInOutLine;
        return c;
    }();
    return m;
}
