/*
 * Builds the header and line queries of purchase and sale bills from one routine, with a
 * TBillEntryMember giving the names that differ. The shared billquery functions lay down
 * statements, new-row values and line checks; this code adds the select with its partner columns,
 * the header checks and the calculated fields. Stored amounts are signed, and the calculation
 * handlers turn them into the amounts shown, by the bill type in the header. The handlers refer to
 * the queries and the member after set-up has ended, so these must outlive them.
 */
#include "bills/entry/PurchaseBillQueriesUnit.h"

#include "bills/entry/BillQuerySupportUnit.h"
#include "Fun/QuerySetupUnit.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "platform/db/Alias.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/SqlConditionUnit.h"
#include "bills/entry/BillEntryMemberUnit.h"
#include "bills/entry/BillLineArithmeticUnit.h"
#include "platform/text/Utf8.h"
#include "shell/codetables/CodeTableFormsSupport.h"

using billquery::BillRecordIdInsert;
using billquery::SetUpBillHeaderStatements;
using billquery::SetUpBillLineQuery;
using querysetup::MakeCheck;
using querysetup::SetModifyStatement;

namespace {

// The columns written back to the master table. The partner's joined columns and the unpaid amount
// are left out on purpose: the first belong to another table, the second is calculated on each
// read.
const QStringList kPurchaseHeaderColumns{
    "BILL_RECORD_ID", "BILL_ID", "BILL_TYPE", "PROVIDER_REGION_ID", "STATUS", "BILL_DATE",
    "PROVIDER_RECORD_ID", "BILL_STOCK_COST_MONEY", "BILL_STOCK_MONEY",
    "BILL_STOCK_KICKBACK_MONEY", "BILL_STOCK_SHOULD_MONEY", "BILL_STOCK_TAX_MONEY",
    "BILL_STTAX_SHOULD_MONEY", "BILL_STOCK_PAY_MONEY", "BILL_EMPLOYEE_NAME", "BILL_TEXT_FIELD1",
    "BILL_TEXT_FIELD2", "BILL_TEXT_FIELD3", "BILL_TEXT_FIELD4", "BILL_TEXT_NOTE",
    "BILL_DATE_FIELD1", "BILL_DATE_FIELD2", "BILL_NUMBER_FIELD1", "BILL_NUMBER_FIELD2",
    "VERIFY_NAME", "VERIFY_DATE"}; // and the four audit columns

// Written out in full because the sale names do not all follow from the purchase names:
// BILL_STTAX_SHOULD_MONEY becomes BILL_SETAX_SHOULD_MONEY, and BILL_SELL_INTEGRAL has no purchase
// counterpart.
const QStringList kSaleHeaderColumns{
    "BILL_RECORD_ID", "BILL_ID", "BILL_TYPE", "CLIENT_REGION_ID", "STATUS", "BILL_DATE",
    "CLIENT_RECORD_ID", "BILL_SELL_COST_MONEY", "BILL_SELL_MONEY", "BILL_SELL_KICKBACK_MONEY",
    "BILL_SELL_SHOULD_MONEY", "BILL_SELL_TAX_MONEY", "BILL_SETAX_SHOULD_MONEY",
    "BILL_SELL_PAY_MONEY", "BILL_SELL_INTEGRAL", "BILL_EMPLOYEE_NAME", "BILL_TEXT_FIELD1",
    "BILL_TEXT_FIELD2", "BILL_TEXT_FIELD3", "BILL_TEXT_FIELD4", "BILL_TEXT_NOTE",
    "BILL_DATE_FIELD1", "BILL_DATE_FIELD2", "BILL_NUMBER_FIELD1", "BILL_NUMBER_FIELD2",
    "VERIFY_NAME", "VERIFY_DATE"}; // and the four audit columns

// This list serves sale lines too, through saleLineColumns, so a column added here also reaches
// the sale statements and needs a sale name that the rules there produce.
const QStringList kPurchaseLineColumns{
    "BILL_RECORD_ID", "DETAIL_RECORD_ID", "ENDPRODUCT_TYPE_ID", "ENDPRODUCT_ID",
    "ENDPRODUCT_NAME", "ENDPRODUCT_STANDARD", "ENDPRODUCT_UNIT", "DETAIL_STOCK_COST_PRICE",
    "DETAIL_STOCK_NUMBER", "DETAIL_STOCK_PRICE", "DETAIL_STOCK_MONEY", "DETAIL_STKICKBACK_MONEY",
    "DETAIL_STOCK_SHOULD_MONEY", "DETAIL_STOCK_TAX_RATE", "DETAIL_STOCK_TAX_MONEY",
    "DETAIL_STTAX_SHOULD_MONEY", "DETAIL_STOCK_NUMBER_NEW", "STOCK_TEXT_FIELD1",
    "STOCK_TEXT_FIELD2", "STOCK_NOTE", "STOCK_DATE_FIELD1", "STOCK_NUMBER_FIELD1",
    "STOCK_NUMBER_FIELD2"};

// The sale lines: the purchase columns with their sale names.
QStringList saleLineColumns()
{
    // The two members list their boxes in the same order, so a column found at index i of the
    // purchase boxes takes the name at index i of the sale boxes. Names such as ENDPRODUCT_TYPE_ID
    // that fit no rule pass through unchanged.
    const TBillEntryMember &p = PurchaseEntryMember(), &s = SaleEntryMember();
    QStringList out;
    for (QString c : kPurchaseLineColumns) {
        for (int i = 0; i < LineBoxCount; ++i)
            if (c == p.BoxColumns[size_t(i)] && !c.isEmpty())
                c = s.BoxColumns[size_t(i)];
        // The patterns cover the names the box table does not: DETAIL_STOCK_COST_PRICE becomes
        // DETAIL_SELL_COST_PRICE, and STOCK_TEXT_FIELD1 becomes SELL_TEXT_FIELD1, where only the
        // five letters of the prefix are replaced and the underscore stays.
        c.replace(QStringLiteral("STOCK_COST_PRICE"), QStringLiteral("SELL_COST_PRICE"));
        if (c.startsWith(QLatin1String("STOCK_")))
            c.replace(0, 5, QStringLiteral("SELL"));
        out << c;
    }
    return out;
}

// The boxes whose shown-positive field shows a signed stored column.
constexpr TLineBox kShownBoxes[] = {TLineBox::Quantity, TLineBox::Money, TLineBox::Kickback,
                                    TLineBox::Should, TLineBox::Tax, TLineBox::TaxShould,
                                    TLineBox::SecondQuantity};

// Header amount and its shown-positive field (the unpaid amount is calculated first).
const char *const kHeaderShown[][2] = {
    {"BILL_STTAX_SHOULD_MONEY", "NBILL_STOCK_TAX_SHOULD_MONEY"},
    {"BILL_STOCK_MONEY", "NBILL_STOCK_MONEY"},
    {"BILL_STOCK_KICKBACK_MONEY", "NBILL_STOCK_KICKBACK_MONEY"},
    {"BILL_STOCK_SHOULD_MONEY", "NBILL_STOCK_SHOULD_MONEY"},
    {"BILL_STOCK_TAX_MONEY", "NBILL_STOCK_TAX_MONEY"},
    {"BILL_STOCK_PAY_MONEY", "NBILL_STOCK_PAY_MONEY"},
    {"BILL_STOCK_OWE_MONEY", "NBILL_STOCK_OWE_MONEY"},
};

// Translates a purchase header name for the member. The amount with tax needs its own step for
// sales, as its column is BILL_SETAX_SHOULD_MONEY and holds no "STOCK" to exchange. The shown
// field NBILL_STOCK_TAX_SHOULD_MONEY does not contain that text and so takes the regular
// translation alone.
QString headerName(const TBillEntryMember &m, const char *purchase)
{
    QString n = m.Name(purchase);
    if (m.Family == TBillFamily::Sale)
        n.replace(QStringLiteral("BILL_STTAX_SHOULD_MONEY"), QStringLiteral("BILL_SETAX_SHOULD_MONEY"));
    return n;
}


} // namespace

// Sets up both queries for the member's kind of bill. The decimals and rounding rules in `s` must
// be filled in beforehand, because the calculation handlers take copies of them; a later change in
// `s` does not reach the handlers until the set-up is run again.
void SetUpBillQueries(const TBillEntryMember &m, TBillQuerySetup &s, TQXQuery &header,
                      TQXQuery &lines, bool autoNumber)
{
    const bool sale = m.Family == TBillFamily::Sale;
    const QString master = m.MasterTable;
    const QString detail = m.DetailTable;
    const QStringList &kHeaderColumns = sale ? kSaleHeaderColumns : kPurchaseHeaderColumns;
    const QStringList kLineColumns = sale ? saleLineColumns() : kPurchaseLineColumns;
    const QString byId = QStringLiteral("BILL_RECORD_ID = :OLD_BILL_RECORD_ID");

    // ---- the header -------------------------------------------------------------------
    header.SetTableName(master);
    // Written with the purchase names and translated as a whole by Name. The inner join means that
    // a header whose partner record is gone does not appear in the result at all.
    header.SQL().SetText(m.Name(
        "SELECT A.*, B.PROVIDER_ID, B.PROVIDER_NAME, B.PROVIDER_RELATION_NAME, "
        "B.PROVIDER_PHONE, B.PROVIDER_ADD FROM QX_STOCK_MASTER_TABLE A INNER JOIN "
        "QX_PROVIDER_TABLE B ON A.PROVIDER_RECORD_ID = B.PROVIDER_RECORD_ID"));
    // The provider's columns are shown, never written back.
    SetUpBillHeaderStatements(s, header, master, detail, kHeaderColumns, autoNumber);
    // Writes the paid amount and nothing else, not even the audit columns, so recording a payment
    // cannot overwrite other header fields with older values.
    SetModifyStatement(s.payOnly, master, {m.Name("BILL_STOCK_PAY_MONEY")}, byId);

    // Both branches must list the same checks in the same order, since the settings after them go
    // by index. The first compares number and type together, so bills of different types may carry
    // the same number.
    if (sale)
        s.headerChecks = {
            MakeCheck({{"BILL_ID", "C"}, {"BILL_TYPE", "C"}},
                  "SELECT BILL_RECORD_ID FROM QX_SELL_MASTER_TABLE WHERE ", "BILL_ID", true,
                  "单据编号重复"),
            MakeCheck({{"CLIENT_ID", "C"}, {"CLIENT_NAME", "C"}},
                  "SELECT CLIENT_RECORD_ID FROM QX_CLIENT_TABLE WHERE ", "CLIENT_ID", false,
                  "没有该客户编号和客户名称的客户资料,错误的客户编号或客户名称"),
            MakeCheck({{"BILL_RECORD_ID", "C"}},
                  "SELECT BILL_RECORD_ID FROM QX_SELL_MASTER_TABLE WHERE ", "BILL_RECORD_ID",
                  true, "纪录编号重复"),
        };
    else
        s.headerChecks = {
            MakeCheck({{"BILL_ID", "C"}, {"BILL_TYPE", "C"}},
                  "SELECT BILL_RECORD_ID FROM QX_STOCK_MASTER_TABLE WHERE ", "BILL_ID", true,
                  "单据编号重复"),
            MakeCheck({{"PROVIDER_ID", "C"}, {"PROVIDER_NAME", "C"}},
                  "SELECT PROVIDER_RECORD_ID FROM QX_PROVIDER_TABLE WHERE ", "PROVIDER_ID", false,
                  "没有该厂商编号和厂商名称的厂商资料,错误的厂商编号或厂商名称"),
            MakeCheck({{"BILL_RECORD_ID", "C"}},
                  "SELECT BILL_RECORD_ID FROM QX_STOCK_MASTER_TABLE WHERE ", "BILL_RECORD_ID",
                  true, "纪录编号重复"),
        };
    s.headerChecks[1].SkipIfEmpty = true;
    // The partner check is also a lookup: the user's code and name find the partner row, and its
    // record id is filled into the header. That id is what the join and the stored bill depend on.
    s.headerChecks[1].FillFields = m.PartnerRecordId;
    s.headerChecks[2].CheckAlways = true;
    header.SetCheckData(s.headerChecks);

    // The unpaid amount, the shown-positive amounts and the region's name.
    header.ClearFields();
    const QString owe = m.Name("BILL_STOCK_OWE_MONEY");
    header.AddField(owe, ftFloat, 0, fkCalculated);
    for (const auto &pair : kHeaderShown)
        header.AddField(headerName(m, pair[1]), ftFloat, 0, fkCalculated);
    header.AddField(m.PartnerRegionName, ftString, 50, fkCalculated);
    const TBillEntryMember *hm = &m;
    const int moneyDecimals = s.moneyDecimals;
    const QString moneyRule = s.moneyRule;
    // Runs for a header row whenever its calculated fields are needed. Names are translated anew
    // through the member, so one handler serves both kinds of bill.
    header.OnCalcFields = [&header, hm, owe, moneyDecimals, moneyRule](TDataSet *) {
        const TBillEntryMember &m = *hm;
        auto text = [&](const QString &f) { return header.FieldByName(f)->AsString(); };
        // Due minus paid, both with their stored signs: 100 due and 30 paid leave 70, while -100
        // and -30 leave -70. It has to come before the loop, whose last pair reads this field to
        // give the shown unpaid amount.
        header.FieldByName(owe)->SetAsString(
            RoundToText(moneyDecimals, moneyRule,
                        StrToMoney(text(headerName(m, "BILL_STTAX_SHOULD_MONEY"))) -
                            StrToMoney(text(m.Name("BILL_STOCK_PAY_MONEY")))));
        const bool receipt = m.IsReceipt(text(QStringLiteral("BILL_TYPE")));
        for (const auto &pair : kHeaderShown) {
            TField *from = header.FieldByName(headerName(m, pair[0]));
            TField *to = header.FieldByName(headerName(m, pair[1]));
            // Bills that are not receipts have their sign turned for display, so a stored -250 is
            // shown as 250. On a receipt the value is taken as it is, and an empty amount stays
            // empty instead of becoming 0.
            if (!receipt)
                to->SetAsFloat(-StrToMoney(from->AsString()));
            else if (from->IsNull())
                to->Clear();
            else
                to->SetAsFloat(from->AsFloat());
        }
        const QString regionTable = m.Family == TBillFamily::Sale
                                        ? QStringLiteral("QX_CLIENT_REGION_TABLE")
                                        : QStringLiteral("QX_PROVIDER_REGION_TABLE");
        // This is a database lookup on every calculation of a header row, so long lists pay for it
        // row by row. Only the region id is bound as a value; table and column names come from the
        // code.
        header.FieldByName(m.PartnerRegionName)
            ->SetAsString(GetSqlValue(db::kDatabaseName,
                                      QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                          .arg(m.PartnerRegionName, regionTable, m.PartnerRegionId),
                                      {text(m.PartnerRegionId)}));
    };

    // ---- the lines ---------------------------------------------------------------------
    SetUpBillLineQuery(
        s, header, lines, detail, kLineColumns,
        "BILL_RECORD_ID = :OLD_BILL_RECORD_ID AND DETAIL_RECORD_ID = :OLD_DETAIL_RECORD_ID",
        sale ? TSqlText("SELECT DETAIL_RECORD_ID FROM QX_SELL_DETAIL_TABLE WHERE ")
             : TSqlText("SELECT DETAIL_RECORD_ID FROM QX_STOCK_DETAIL_TABLE WHERE "));

    // The shown-positive fields, the real price and the discount rate.
    lines.ClearFields();
    for (TLineBox b : kShownBoxes)
        lines.AddField(m.BoxShown[size_t(b)], ftFloat, 0, fkCalculated);
    const QString realName = m.BoxShown[size_t(TLineBox::RealPrice)];
    const QString rateName = m.BoxShown[size_t(TLineBox::KickbackRate)];
    lines.AddField(realName, ftFloat, 0, fkCalculated);
    lines.AddField(rateName, ftFloat, 0, fkCalculated);
    // Only the price settings are passed on, for the real price worked out in the handler, which
    // keeps its own copy of this object.
    const TBillLineArithmetic rounding({QString(), s.priceDecimals, s.priceRule});
    const TBillEntryMember *mp = &m;
    lines.OnCalcFields = [&header, &lines, rounding, mp, realName, rateName](TDataSet *) {
        const TBillEntryMember &m = *mp;
        // Lines can be calculated while the header query is closed or has no row. The first two
        // tests keep the type from being read then, and the line is treated as not being a
        // receipt.
        const bool receipt =
            header.Active() && !header.IsEmpty() &&
            m.IsReceipt(header.FieldByName(QStringLiteral("BILL_TYPE"))->AsString());
        for (TLineBox b : kShownBoxes) {
            TField *from = lines.FieldByName(m.BoxColumns[size_t(b)]);
            TField *to = lines.FieldByName(m.BoxShown[size_t(b)]);
            if (receipt) {
                if (from->IsNull())
                    to->Clear();
                else
                    to->SetAsFloat(from->AsFloat());
            } else {
                to->SetAsFloat(-StrToMoney(from->AsString()));
            }
        }
        // A line without a price has none: no real price and no rate either.
        auto number = [&](TLineBox b) -> TBillLineArithmetic::Column {
            // An empty or blank column gives no value rather than 0, so the price calculations can
            // tell a missing price from a price of zero.
            TField *f = lines.FieldByName(m.BoxColumns[size_t(b)]);
            if (f->IsNull() || f->AsString().trimmed().isEmpty())
                return {};
            return StrToMoney(f->AsString());
        };
        // Works on the stored, signed columns and not on the shown fields filled above. The real
        // price comes first because the discount rate is worked out from it and the list price.
        const auto real = rounding.RealPriceOf(number(TLineBox::Quantity),
                                               number(TLineBox::Should), number(TLineBox::Price));
        const auto rate = TBillLineArithmetic::KickbackRateOf(real, number(TLineBox::Price));
        TField *realField = lines.FieldByName(realName);
        TField *rateField = lines.FieldByName(rateName);
        // A missing result clears its field, so the line shows a blank there and not a zero that
        // could be read as a real price or rate.
        real ? realField->SetAsFloat(*real) : realField->Clear();
        rate ? rateField->SetAsFloat(*rate) : rateField->Clear();
    };
}

void SetUpPurchaseBillQueries(TBillQuerySetup &setup, TQXQuery &header, TQXQuery &lines,
                              bool autoNumber)
{
    SetUpBillQueries(PurchaseEntryMember(), setup, header, lines, autoNumber);
}

void SetUpSaleBillQueries(TBillQuerySetup &setup, TQXQuery &header, TQXQuery &lines,
                          bool autoNumber)
{
    SetUpBillQueries(SaleEntryMember(), setup, header, lines, autoNumber);
}

// Limits the numbering of new lines to the current header's bill, so lines of other bills do not
// count. The record id is read at the time of the call: after a move to another header it must be
// called again. It needs the line values already set up, and a new set-up replaces them and drops
// the condition.
void ScopeNextLineNumber(TBillQuerySetup &setup, TQXQuery &header)
{
    // Goes by field name, not position, so the entry is found wherever it stands; with no such
    // entry nothing changes.
    for (TInsertData &d : setup.lineInserts)
        if (d.FieldName == QLatin1String("DETAIL_RECORD_ID"))
            d.Condition = TSqlCondition(
                QStringLiteral("BILL_RECORD_ID = ?"),
                {header.FieldByName(QStringLiteral("BILL_RECORD_ID"))->AsString()});
}
