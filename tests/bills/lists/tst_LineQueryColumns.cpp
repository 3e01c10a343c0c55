// The column builder of the line lists: fixed entries, one entry per line layout row with the
// product type behind the line number, the money rules, sort choices, extra entries and the
// audit columns; and the default order of a line list's fields.
#include "bills/lists/LineQueryColumnsUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXOwnerCaptionsUnit.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <gtest/gtest.h>

namespace {

QString u8s(const char *s) { return QString::fromUtf8(s); }

TFieldConfigRow row(const char *field, const char *type, const char *find, double order,
                    const char *sort = "")
{
    return {QString::fromLatin1(field), QString::fromLatin1(field).toLower(), QString::fromLatin1(type), 0, 10,
            QString::fromLatin1(find), u8s(sort), order};
}

const std::vector<TFieldConfigRow> kLines{
    row("DETAIL_RECORD_ID", "Float", "T", 1), row("ENDPRODUCT_ID", "String", "DT", 2),
    row("ENDPRODUCT_UNIT", "String", "DT", 5), row("DETAIL_STOCK_PRICE", "Float", "T", 7),
    row("NDETAIL_STOCK_MONEY", "Float", "T", 8), row("STOCK_DATE_FIELD1", "Date", "D", 9, "是"),
    row("STOCK_NOTE", "String", "T", 21)};

const TFieldsData *find(const TBillListColumns &c, const char *field)
{
    for (const TFieldsData &d : c.Fields)
        if (d.FieldName == QLatin1String(field))
            return &d;
    return nullptr;
}

QStringList names(const TBillListColumns &c)
{
    QStringList out;
    for (const TFieldsData &d : c.Fields)
        out << d.FieldName;
    return out;
}

TEST(LineQueryColumns, TheLinesOfAFigureTakeTheLayoutRowsBehindTheBillAndProvider)
{
    StockBillIdCaption.clear();
    StockBillDateCaption.clear();
    TLineQueryLayouts layouts;
    layouts.Detail = kLines;
    layouts.LedgerMoney = false;
    const TBillListColumns c = BuildLineQueryColumns(PurchaseFigureLineColumns(), layouts);
    const QStringList all = names(c);
    // The fixed entries (the provider searched through its table), the rows with the product
    // type behind the line number, the audit columns.
    ASSERT_EQ(all.size(), 9 + 8 + 4);
    EXPECT_EQ(all.mid(0, 4), QStringList({"STATUS", "BILL_TYPE", "BILL_ID", "BILL_DATE"}));
    EXPECT_EQ(all.mid(9, 3), QStringList({"DETAIL_RECORD_ID", "ENDPRODUCT_TYPE_NAME", "ENDPRODUCT_ID"}));
    EXPECT_EQ(all.mid(17), QStringList({"CREATE_NAME", "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"}));
    EXPECT_EQ(c.Fields[2].DisplayName, u8s("单据编号"));
    EXPECT_EQ(StockBillIdCaption, u8s("单据编号"));
    // The two search entries of the provider are not printed.
    EXPECT_EQ(c.ListPrint.size(), c.Fields.size() - 2);
    struct Case { const char *field; const char *find; bool visible; const char *footer; };
    const Case cases[] = {
        {"DETAIL_RECORD_ID", "", false, "@Sum"},
        {"ENDPRODUCT_TYPE_NAME", "", false, ""},
        {"ENDPRODUCT_ID", "T", true, ""},   // searched as text whatever the layout says
        {"ENDPRODUCT_UNIT", "DT", true, ""},
        {"DETAIL_STOCK_PRICE", "T", true, "@Sum"},
        {"NDETAIL_STOCK_MONEY", "T", true, "@Sum"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.field);
        const TFieldsData *d = find(c, k.field);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->FindType, QString::fromLatin1(k.find));
        EXPECT_EQ(d->Visible, k.visible);
        EXPECT_EQ(d->FooterKind, QString::fromLatin1(k.footer));
        EXPECT_FALSE(d->LedgerMoney);
    }
    // Sort choices: the bill's, then the rows marked for sorting, as stored (no descending).
    EXPECT_EQ(c.SortItems, QStringList({"B.BILL_ID", "B.BILL_DATE", "A.STOCK_DATE_FIELD1"}));

    // In ledger form the five amounts are ledger columns.
    layouts.LedgerMoney = true;
    const TBillListColumns ledger = BuildLineQueryColumns(PurchaseFigureLineColumns(), layouts);
    EXPECT_TRUE(find(ledger, "NDETAIL_STOCK_MONEY")->LedgerMoney);
    EXPECT_EQ(find(ledger, "NDETAIL_STOCK_MONEY")->Width, 21);
    EXPECT_FALSE(find(ledger, "DETAIL_STOCK_PRICE")->LedgerMoney);

    // Without line rows nothing follows the fixed entries.
    layouts.Detail.clear();
    EXPECT_EQ(BuildLineQueryColumns(PurchaseFigureLineColumns(), layouts).Fields.size(), 9u);
}

TEST(LineQueryColumns, TheMembersRulesByNameExtraEntriesAndTheLastEntry)
{
    TLineQueryColumnMember m;
    m.LedgerByName = true;
    m.TypeFindType = QStringLiteral("BS");
    m.TypeShown = true;
    m.LastEntryRules = true;
    m.ExtraEntries = [](const TLineQueryLayouts &) {
        TLineQueryEntry cost;
        cost.Field.FieldName = QStringLiteral("SELL_GAIN_MONEY");
        cost.Field.FieldType = QStringLiteral("C");
        return std::vector<TLineQueryEntry>{cost};
    };
    TLineQueryLayouts layouts;
    layouts.Detail = kLines;
    layouts.DateDescending = true;
    const TBillListColumns c = BuildLineQueryColumns(m, layouts);
    // "_PRICE" and "_MONEY" fields in ledger form, the "_MONEY" one with its sum.
    EXPECT_TRUE(find(c, "DETAIL_STOCK_PRICE")->LedgerMoney);
    EXPECT_TRUE(find(c, "NDETAIL_STOCK_MONEY")->LedgerMoney);
    EXPECT_EQ(find(c, "ENDPRODUCT_TYPE_NAME")->FindType, "BS");
    EXPECT_TRUE(find(c, "ENDPRODUCT_TYPE_NAME")->Visible);
    // The last entry made before the audit columns gets its sum.
    EXPECT_EQ(find(c, "SELL_GAIN_MONEY")->FooterKind, "@Sum");
    EXPECT_EQ(c.Fields[c.Fields.size() - 5].FieldName, "SELL_GAIN_MONEY");
    // A line date sorted with the dates, descending.
    EXPECT_EQ(c.SortItems, QStringList({"A.STOCK_DATE_FIELD1 DESC"}));
}

TEST(LineQueryColumns, TheFieldsComeInTheLayoutsOrderBehindStatusAndType)
{
    TMemoryDataSet ds;
    for (const char *f : {"STATUS", "BILL_TYPE", "PROVIDER_ID", "BILL_ID", "ENDPRODUCT_ID", "STOCK_NOTE",
                          "DETAIL_RECORD_ID", "CREATE_NAME"})
        ds.AddField(QString::fromLatin1(f), ftString, 20);
    TLineQueryLayouts layouts;
    layouts.Master = {row("BILL_ID", "String", "T", 1), row("GONE_FIELD", "String", "T", 2)};
    layouts.Detail = {row("DETAIL_RECORD_ID", "Float", "T", 1), row("ENDPRODUCT_ID", "String", "DT", 2)};
    ArrangeLineQueryFields(layouts, ds);
    QStringList order, shown;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        order << ds.Fields(i)->FieldName();
        if (ds.Fields(i)->Visible())
            shown << ds.Fields(i)->FieldName();
    }
    EXPECT_EQ(order.mid(0, 5), QStringList({"STATUS", "BILL_TYPE", "BILL_ID", "DETAIL_RECORD_ID", "ENDPRODUCT_ID"}));
    EXPECT_EQ(shown, QStringList({"STATUS", "CREATE_NAME"}));
}

} // namespace
