// The column builder of the line lists: fixed entries, one entry per line layout row with the
// product type behind the line number, the money rules, sort choices, extra entries and the
// audit columns; and the default order of a line list's fields.
#include "bills/lists/LineQueryColumnsUnit.h"

#include "bills/lists/BillListMemberUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXOwnerCaptionsUnit.h"
#include "Fun/QXPickUnit.h"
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
        {"DETAIL_STOCK_PRICE", "T", true, "@Sum"}, // a number, summed like the others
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

// The four line queries over the default layouts of their bill lists.
TEST(LineQueryColumns, TheLineQueriesDifferInTheirPartnerRegionTypeCostsAndMoney)
{
    auto defaults = [](const TBillListMember &m) {
        TLineQueryLayouts l;
        l.Master = m.MasterDefaults;
        l.Detail = m.DetailDefaults;
        l.Partner = m.PartnerDefaults;
        return l;
    };
    for (QString *c : {&StockBillIdCaption, &StockBillDateCaption, &SellBillIdCaption, &SellBillDateCaption,
                       &ProviderIdCaption, &ProviderNameCaption, &ClientIdCaption, &ClientNameCaption})
        c->clear();
    struct Case
    {
        const char *name;
        const TLineQueryColumnMember &member;
        TLineQueryLayouts layouts;
        QStringList fixed;      // the entries before the line layout's
        const char *typeFind;   // of the product type behind the line number
        bool typeShown;
        bool priceLedger;       // the unit price drawn as a ledger column
        QStringList costs;      // the entries after the layout's
        const char *gainFooter; // of SELL_GAIN_MONEY, when there
        const char *dateSort;
    };
    TLineQueryLayouts sale = defaults(SaleBillListMember());
    sale.MoneyRight = true;
    TLineQueryLayouts saleAscending = sale;
    saleAscending.MoneyRight = false;
    saleAscending.DateDescending = false;
    const QStringList purchaseFixed{"STATUS", "BILL_TYPE", "BILL_ID", "BILL_DATE", "PROVIDER_ID", "PROVIDER_NAME"};
    const QStringList saleFixed{"STATUS", "BILL_TYPE", "BILL_ID", "BILL_DATE", "CLIENT_ID", "CLIENT_NAME"};
    const QStringList costs{"DETAIL_SELL_COST_PRICE", "SELL_COST_MONEY", "SELL_GAIN_MONEY"};
    const Case cases[] = {
        {"purchase by region", PurchaseRegionLineColumns(), defaults(PurchaseBillListMember()),
         purchaseFixed + QStringList{"BILL_EMPLOYEE_NAME"}, "BS", false, false, {}, nullptr, "B.BILL_DATE DESC,B.BILL_ID DESC"},
        {"purchase by type", PurchaseTypeLineColumns(), defaults(PurchaseBillListMember()),
         purchaseFixed + QStringList{"PROVIDER_REGION_NAME", "BILL_EMPLOYEE_NAME"}, "", false, true, {}, nullptr,
         "B.BILL_DATE DESC,B.BILL_ID DESC"},
        {"sale by type", SaleTypeLineColumns(), sale,
         saleFixed + QStringList{"CLIENT_REGION_NAME", "CLIENT_KIND_NAME", "BILL_EMPLOYEE_NAME"}, "", false, false, costs,
         "@Sum", "B.BILL_DATE DESC,B.BILL_ID DESC"},
        {"sale by type without the money right", SaleTypeLineColumns(), saleAscending,
         saleFixed + QStringList{"CLIENT_REGION_NAME", "CLIENT_KIND_NAME", "BILL_EMPLOYEE_NAME"}, "", false, false, {},
         nullptr, "B.BILL_DATE,B.BILL_ID"},
        {"sale by region", SaleRegionLineColumns(), sale,
         saleFixed + QStringList{"CLIENT_KIND_NAME", "BILL_EMPLOYEE_NAME"}, "BS", true, false, costs, "",
         "B.BILL_DATE DESC,B.BILL_ID DESC"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        const TBillListColumns c = BuildLineQueryColumns(k.member, k.layouts);
        const QStringList all = names(c);
        const int lines = int(k.layouts.Detail.size()) + 1;
        ASSERT_EQ(all.size(), k.fixed.size() + lines + k.costs.size() + 4);
        EXPECT_EQ(all.mid(0, k.fixed.size()), k.fixed);
        EXPECT_EQ(all.mid(k.fixed.size() + lines, k.costs.size()), k.costs);
        EXPECT_EQ(all.mid(all.size() - 4), QStringList({"CREATE_NAME", "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"}));
        const TFieldsData *type = find(c, "ENDPRODUCT_TYPE_NAME");
        ASSERT_TRUE(type && find(c, "ENDPRODUCT_UNIT"));
        EXPECT_EQ(type->FindType, QString::fromLatin1(k.typeFind));
        EXPECT_EQ(type->Visible, k.typeShown);
        EXPECT_EQ(find(c, "ENDPRODUCT_UNIT")->FindType, "T");
        const QString price = k.layouts.Detail[6].FieldName;
        EXPECT_EQ(find(c, qPrintable(price))->LedgerMoney, k.priceLedger);
        EXPECT_EQ(find(c, qPrintable(k.layouts.Detail[7].FieldName))->LedgerMoney, true);
        if (k.gainFooter) {
            ASSERT_TRUE(find(c, "SELL_GAIN_MONEY"));
            EXPECT_EQ(find(c, "SELL_GAIN_MONEY")->FooterKind, QString::fromLatin1(k.gainFooter));
        }
        EXPECT_EQ(c.SortItems.value(1), QString::fromLatin1(k.dateSort));
        // The client kind is searched by its key and not printed.
        if (const TFieldsData *kind = find(c, "CLIENT_KIND_NAME")) {
            EXPECT_EQ(kind->Choices, "CLIENT_KIND_ID");
            for (const TPrintFields &p : c.ListPrint)
                EXPECT_NE(p.FieldName, "CLIENT_KIND_NAME");
        }
    }
    EXPECT_EQ(SellBillIdCaption, u8s("单据编号"));
    EXPECT_EQ(ClientNameCaption, u8s("客户名称"));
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
