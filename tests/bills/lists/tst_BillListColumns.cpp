// The bill-list column builder without a window: the first-run layouts, the descriptions a
// table of layouts gives in both families, and the field order.
#include "bills/lists/BillCaptionsUnit.h"
#include "bills/lists/BillListColumnsUnit.h"
#include "bills/lists/BillListFormUnit.h"
#include "component/grid/QXDBGridUnit.h"
#include "bills/lists/BillListRulesUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXOwnerCaptionsUnit.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "support/DbFixture.h"

namespace {

// Fixture for the column builder tests: the helpers flatten a built TBillListColumns, or a stored
// layout table, into string lists, so that one comparison checks content, order and count
// together.
class BillListColumnsTest : public SchemaDbTest
{
protected:
    // GoogleTest makes a new fixture object for each test and calls this before the test body, so
    // the program variables are set up again each time and no test depends on what an earlier one
    // left in them.
    void SetUp() override { InitProgramVariables(); }

    // Captions in the order of the built fields. Hidden fields are included, so a caption can
    // appear that a user does not see as a column.
    static QStringList captions(const TBillListColumns &c)
    {
        QStringList out;
        for (const TFieldsData &f : c.Fields)
            out << f.DisplayName;
        return out;
    }
    // Field names in built order. The tests use indexOf on this list to check that one column
    // stands directly behind another.
    static QStringList names(const TBillListColumns &c)
    {
        QStringList out;
        for (const TFieldsData &f : c.Fields)
            out << f.FieldName;
        return out;
    }
    // Gives the first entry with this exact name, or null when there is none, so it cannot reveal
    // a duplicate. The pointer leads into c.Fields and is good only while c lives and its fields
    // are not changed.
    static const TFieldsData *find(const TBillListColumns &c, const QString &field)
    {
        for (const TFieldsData &f : c.Fields)
            if (f.FieldName == field)
                return &f;
        return nullptr;
    }
    // A layout row with width 20, display width 10 and find type "T" fixed. A test that expects
    // another find type in the result therefore shows that the builder replaced the laid-out one.
    // Pass "是" as the last argument to make the column a sort column.
    static TFieldConfigRow row(const char *field, const char *caption, const char *type, int order,
                               const char *sortable = "")
    {
        return {QString::fromLatin1(field), u8(caption), QString::fromLatin1(type), 20, 10,
                QStringLiteral("T"), u8(sortable), double(order)};
    }
    // Reads a layout table back as text, one string per row with its eight cells joined by bars.
    // An empty cell leaves two bars side by side: "BILL_ID|单据编号|String|20|10|T||1" has no order
    // type and the order number 1.
    QStringList stored(const QString &table)
    {
        QStringList out;
        auto st = db.prepare("SELECT FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_WIDTH, "
                             "FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER_TYPE, FIELD_ORDER FROM " +
                             table + " ORDER BY FIELD_ORDER");
        while (st.step()) {
            QStringList cells;
            for (int i = 0; i < 8; ++i)
                cells << st.text(i);
            out << cells.join('|');
        }
        return out;
    }
};

// Seeding returns the number of rows it wrote, and it decides table by table: a table that is
// empty is filled, one that holds rows is skipped.
TEST_F(BillListColumnsTest, AFirstRunSeedsTheExactRowsAndASecondRunNone)
{
    const TBillListMember &m = PurchaseBillListMember();
    // Header, line and partner layout in that order: 5 + 14 + 10 = 29 rows.
    EXPECT_EQ(SeedBillListLayouts(m), 5 + 14 + 10);
    EXPECT_EQ(stored(m.MasterLayoutTable),
              QStringList({u8("BILL_ID|单据编号|String|20|10|T||1"), u8("BILL_DATE|单据日期|Date|0|10|D||2"),
                           u8("PROVIDER_NAME|厂商名称|String|20|20|DT||3"),
                           u8("BILL_EMPLOYEE_NAME|经办人员|String|20|10|DT||5"),
                           u8("BILL_TEXT_NOTE|备注|String|160|80|T||21")}));
    const QStringList lines = stored(m.DetailLayoutTable);
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines.first(), u8("DETAIL_RECORD_ID|序号|Float|0|5|T||1"));
    // Indexes count from 0, so lines[5] is the sixth row, with order number 6. Order numbers may
    // leave gaps: the last of the 14 rows has number 21.
    EXPECT_EQ(lines[5], u8("NDETAIL_STOCK_NUMBER|产品数量|Float|0|10|T||6"));
    EXPECT_EQ(lines[12], u8("NDETAIL_STOCK_TAX_SHOULD_MONEY|应付金额|Float|0|10|T||13"));
    EXPECT_EQ(lines.last(), u8("STOCK_NOTE|备注|String|160|80|T||21"));
    const QStringList partners = stored(m.PartnerLayoutTable);
    ASSERT_EQ(partners.size(), 10);
    // The partner's number is seeded as a sort column, hence "是" in the seventh cell where the
    // other rows checked here have nothing.
    EXPECT_EQ(partners[0], u8("PROVIDER_ID|厂商编号|String|20|13|T|是|1"));
    EXPECT_EQ(partners[9], u8("PROVIDER_TEXT_NOTE|厂商备注|String|160|80|T||26"));

    EXPECT_EQ(SeedBillListLayouts(m), 0);
    EXPECT_EQ(stored(m.MasterLayoutTable).size(), 5);
    // A table with any row is left alone, the others are filled.
    db.exec("DELETE FROM SYS_SELL_DETAIL_FIELD_TABLE");
    // One row is enough to make the header layout count as filled, even though its caption, type
    // and widths are missing.
    db.exec("INSERT INTO SYS_SELL_MASTER_FIELD_TABLE (FIELD_NAME, FIELD_ORDER) VALUES ('BILL_ID', 1)");
    // The header layout adds nothing to the sum, so 14 line rows and 10 partner rows give 24, and
    // the header table still has its single row afterwards.
    EXPECT_EQ(SeedBillListLayouts(SaleBillListMember()), 14 + 10);
    EXPECT_EQ(stored("SYS_SELL_MASTER_FIELD_TABLE").size(), 1);
}

// Every list of a family seeds an empty line layout with the family's one set of rows, so the
// first-run templates, which name the columns by their captions, print whichever list opened
// first: fourteen rows, the amount after discount "实售金额", the tax rows among them.
TEST_F(BillListColumnsTest, EveryListOfAFamilySeedsTheFamilysLineRows)
{
    // The member is held by reference, so the member functions must return objects that outlive
    // the table of cases.
    struct Case
    {
        const char *what;
        const TBillListMember &member;
        const char *tenth;
    };
    const Case cases[] = {
        {"purchase", PurchaseBillListMember(), "NDETAIL_STOCK_SHOULD_MONEY|实售金额|Float|0|10|T||10"},
        {"one provider", ProviderPurchaseBillListMember(), "NDETAIL_STOCK_SHOULD_MONEY|实售金额|Float|0|10|T||10"},
        {"sale", SaleBillListMember(), "NDETAIL_SELL_SHOULD_MONEY|实售金额|Float|0|10|T||10"},
        {"one client", ClientSaleBillListMember(), "NDETAIL_SELL_SHOULD_MONEY|实售金额|Float|0|10|T||10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied before each case because seeding skips a table with rows. Without this, a case
        // whose member names the same table as an earlier one would only check the rows that one
        // wrote.
        db.exec("DELETE FROM " + c.member.DetailLayoutTable);
        SeedBillListLayouts(c.member);
        const QStringList lines = stored(c.member.DetailLayoutTable);
        ASSERT_EQ(lines.size(), 14);
        // Index 9 is the tenth row, whose order number is also 10.
        EXPECT_EQ(lines[9], u8(c.tenth));
        // The filter matches a part of the row's text, so it counts the tax amount and the amount
        // due after tax alike.
        EXPECT_EQ(lines.filter("_TAX_").size(), 3);
    }
}

// The same layouts are built with and without payments: the payment columns must come in as one
// block between the money and the partner, and nothing else may move.
TEST_F(BillListColumnsTest, DefaultLayoutsDescribeTheListInOrderWithAndWithoutPayments)
{
    const TBillListMember &m = PurchaseBillListMember();
    SeedBillListLayouts(m);
    // What stands before the payments: the two fixed entries, then the number and the date from
    // the layout, then the five money columns that follow the date.
    const QStringList head{u8("状态"), u8("单据类别"), u8("单据编号"), u8("单据日期"), u8("产品金额"),
                           u8("优惠金额"), u8("实售金额"), u8("纳税金额"), u8("应付金额")};
    const QStringList tail{u8("厂商名称"), u8("经办人员"), u8("备注"), u8("审核人员"), u8("审核日期"),
                           u8("建档人员"), u8("建档日期"), u8("修改人员"), u8("修改日期")};
    // The provider columns the layout lacks (number, region, contact, phone, address) follow
    // the money; they are left out of the comparison.
    auto withoutMissingPartners = [&](const TBillListColumns &c) {
        // Keeps the visible fields and, by its leading bracket, the unpaid expression, which has
        // to be let through by name because visibility alone does not guarantee it.
        QStringList out;
        for (const TFieldsData &f : c.Fields)
            if (f.Visible || f.FieldName.startsWith('('))
                out << f.DisplayName;
        return out;
    };
    for (const bool payments : {true, false}) {
        SCOPED_TRACE(payments);
        // Payments is set on the loaded copy, so both variants run whatever the program settings
        // say, and the stored layout stays the same for the second pass.
        TBillListLayouts l = LoadBillListLayouts(m);
        l.Payments = payments;
        const TBillListColumns c = BuildBillListColumns(m, l);
        QStringList expected = head;
        // The unpaid caption comes twice: once for the owed column and once for the expression
        // that is used to search by it.
        if (payments)
            expected << u8("已付金额") << u8("未付金额") << u8("未付金额");
        expected << tail;
        EXPECT_EQ(withoutMissingPartners(c), expected);
        // The two print lists run in parallel: the entry at one index describes the same column in
        // both, so a column added to one must be added to the other.
        EXPECT_EQ(c.ListPrint.size(), c.BillPrint.size());
        EXPECT_EQ(bool(find(c, m.UnpaidExpression())), payments);
    }
    // The unpaid amount is searched by a code-defined expression, not by a layout text.
    const TBillListColumns built = BuildBillListColumns(m, LoadBillListLayouts(m));
    // Payments is not overridden here, so the layouts as loaded must have it on for purchases;
    // without payments the expression would be missing and the pointer null.
    const TFieldsData *expression = find(built, m.UnpaidExpression());
    ASSERT_TRUE(expression);
    EXPECT_EQ(expression->FieldName, "(BILL_STTAX_SHOULD_MONEY - BILL_STOCK_PAY_MONEY)");
    EXPECT_EQ(expression->FindType, "T");
    EXPECT_EQ(StockPaidCaption, u8("已付金额"));
    EXPECT_EQ(StockBillIdCaption, u8("单据编号"));
    EXPECT_EQ(ProviderNameCaption, u8("厂商名称"));
}

// Each case swaps in its own header layout, may take rows out of the line layout, and then checks
// only what that change affects. The bill date row is the anchor of the money columns, and the
// partner's name row that of the other partner columns.
TEST_F(BillListColumnsTest, ATableOfLayoutsGivesItsDescriptions)
{
    const TBillListMember &purchase = PurchaseBillListMember();
    const TBillListMember &sale = SaleBillListMember();
    SeedBillListLayouts(purchase);
    SeedBillListLayouts(sale);

    struct Case
    {
        const char *name;
        const TBillListMember *member;
        std::vector<TFieldConfigRow> master;
        bool payments;
        QStringList dropLines; // line layout rows taken out
        // It returns void so that ASSERT macros can be used inside. A fatal failure then leaves
        // only this check, and the loop goes on with the next case.
        std::function<void(const TBillListColumns &)> check;
    };
    // Counts the entries instead of looking one up, because find stops at the first match and
    // would not notice a column described twice.
    const auto once = [](const TBillListColumns &c, const QString &field) {
        return std::count_if(c.Fields.begin(), c.Fields.end(),
                             [&](const TFieldsData &f) { return f.FieldName == field; });
    };
    const Case cases[] = {
        {"purchase without a provider name row: the name after the number, every provider column once",
         &purchase,
         {row("BILL_ID", "编号", "String", 1), row("BILL_DATE", "日期", "Date", 2)},
         true,
         {},
         [&](const TBillListColumns &c) {
             // Directly behind the number. If neither column were there, indexOf would give -1 for
             // both and the comparison of -1 with 0 would fail, so the check does not pass on an
             // empty result.
             const QStringList n = names(c);
             EXPECT_EQ(n.indexOf("PROVIDER_NAME"), n.indexOf("BILL_ID") + 1);
             for (const char *f : {"PROVIDER_ID", "PROVIDER_NAME", "PROVIDER_REGION_NAME",
                                   "PROVIDER_RELATION_NAME", "PROVIDER_PHONE", "PROVIDER_ADD"})
                 EXPECT_EQ(once(c, f), 1) << f;
             // The name the layout lacks is still described, qualified with B like the other
             // partner columns, but as a required and hidden field.
             EXPECT_EQ(find(c, "PROVIDER_NAME")->TableQualifier, "B");
             EXPECT_TRUE(find(c, "PROVIDER_NAME")->Required);
             EXPECT_FALSE(find(c, "PROVIDER_NAME")->Visible);
             // Added after the name, the phone is not searchable there.
             EXPECT_EQ(find(c, "PROVIDER_PHONE")->FindType, "");
             EXPECT_EQ(ProviderRelationCaption, u8("联系人员"));
         }},
        {"line layout without the tax: no tax column", &purchase,
         {row("BILL_ID", "编号", "String", 1), row("BILL_DATE", "日期", "Date", 2)},
         true,
         {"NDETAIL_STOCK_TAX_MONEY"},
         [&](const TBillListColumns &c) {
             // The header's tax column depends on the tax row of the line layout. Taking that row
             // out removes this one column and leaves the plain amount in place.
             EXPECT_FALSE(find(c, "BILL_STOCK_TAX_MONEY"));
             EXPECT_TRUE(find(c, "BILL_STOCK_MONEY"));
         }},
        {"no bill date: no money, no payments", &purchase,
         {row("BILL_ID", "编号", "String", 1), row("PROVIDER_NAME", "厂商", "String", 3)},
         true,
         {},
         [&](const TBillListColumns &c) {
             // Payments is true in this case, yet the paid column is missing too: without a date
             // row there is no place at which any of the money is inserted.
             EXPECT_FALSE(find(c, "BILL_STOCK_MONEY"));
             EXPECT_FALSE(find(c, "BILL_STOCK_PAY_MONEY"));
             const QStringList n = names(c);
             // The partner columns do not need the date: with a name row in the layout they follow
             // the name.
             EXPECT_EQ(n.indexOf("PROVIDER_ID"), n.indexOf("PROVIDER_NAME") + 1);
         }},
        {"layout rows of partner columns are qualified, the phone searched by its picker", &purchase,
         {row("BILL_ID", "编号", "String", 1), row("PROVIDER_PHONE", "电话", "String", 3),
          row("PROVIDER_REGION_NAME", "区域", "String", 4), row("BILL_DATE", "日期", "Date", 5, "是")},
         true,
         {},
         [&](const TBillListColumns &c) {
             // The row was laid out with "T". The builder turns that into "BS" for the phone and,
             // two lines below, into no find type at all for the region.
             EXPECT_EQ(find(c, "PROVIDER_PHONE")->FindType, "BS");
             EXPECT_EQ(find(c, "PROVIDER_PHONE")->TableQualifier, "B");
             EXPECT_EQ(find(c, "PROVIDER_REGION_NAME")->FindType, "");
             EXPECT_EQ(once(c, "PROVIDER_PHONE"), 1);
             // The date row carries "是" and the loop sets DateDescending, which together give the
             // alias A, the field and DESC. The number row has no mark and so adds no sort item.
             EXPECT_EQ(c.SortItems, QStringList{"A.BILL_DATE DESC"});
         }},
        {"a stored name that is no field of the list is left out", &purchase,
         {row("BILL_ID", "编号", "String", 1), row("X) OR (1=1", "坏", "String", 2)},
         true,
         {},
         [&](const TBillListColumns &c) { EXPECT_EQ(once(c, "X) OR (1=1"), 0); }},
        {"sale in cash mode: no received rows, the rows after them kept", &sale,
         {row("BILL_ID", "编号", "String", 1), row("BILL_SELL_PAY_MONEY", "已收", "Float", 2),
          row("BILL_SELL_OWE_MONEY", "未收", "Float", 3), row("BILL_TEXT_NOTE", "备注", "String", 4)},
         false,
         {},
         [&](const TBillListColumns &c) {
             // The two received rows are in the layout and are dropped because Payments is false.
             // The note behind them must survive, so the builder has to skip such a row and carry
             // on, not stop at it.
             EXPECT_FALSE(find(c, "BILL_SELL_PAY_MONEY"));
             EXPECT_FALSE(find(c, "BILL_SELL_OWE_MONEY"));
             EXPECT_TRUE(find(c, "BILL_TEXT_NOTE"));
         }},
        {"sale: the client kind after the name, the phone searchable after the name", &sale,
         {row("BILL_ID", "编号", "String", 1), row("CLIENT_NAME", "客户", "String", 3),
          row("BILL_DATE", "日期", "Date", 4)},
         true,
         {},
         [&](const TBillListColumns &c) {
             // The layout has no row for the client kind, so this entry comes from the builder. It
             // is searched through the choices of CLIENT_KIND_ID.
             const TFieldsData *kind = find(c, "CLIENT_KIND_NAME");
             ASSERT_TRUE(kind);
             EXPECT_EQ(kind->FindType, "ES");
             EXPECT_EQ(kind->Choices, "CLIENT_KIND_ID");
             // Here the layout has a name row, and the phone added behind it gets "BS". In the
             // purchase case without a name row the added phone has no find type.
             EXPECT_EQ(find(c, "CLIENT_PHONE")->FindType, "BS");
             for (const char *f : {"CLIENT_ID", "CLIENT_REGION_NAME", "CLIENT_PHONE", "CLIENT_ADD"})
                 EXPECT_EQ(once(c, f), 1) << f;
             // Every missing column printed once.
             int printed = 0;
             // The comparison yields true or false and adds 1 or 0, so printed ends as the number
             // of entries for the client's number.
             for (const TPrintFields &p : c.ListPrint)
                 printed += p.FieldName == QLatin1String("CLIENT_ID");
             EXPECT_EQ(printed, 1);
             EXPECT_EQ(SellReceivedCaption, u8("已收金额"));
         }},
        {"sale without a bill date: no money columns, missing client columns after the name", &sale,
         {row("BILL_ID", "编号", "String", 1), row("CLIENT_NAME", "客户", "String", 3)},
         true,
         {},
         [&](const TBillListColumns &c) {
             EXPECT_FALSE(find(c, "BILL_SELL_MONEY"));
             EXPECT_FALSE(find(c, "BILL_SELL_PAY_MONEY"));
             const QStringList n = names(c);
             // Only the order is required, since other client columns may stand between the two.
             // Were both missing, -1 would not be greater than -1 and the check would fail.
             EXPECT_GT(n.indexOf("CLIENT_ID"), n.indexOf("CLIENT_NAME"));
             EXPECT_EQ(once(c, "CLIENT_ID"), 1);
         }},
        {"sale line layout without the tax: no tax column", &sale,
         {row("BILL_ID", "编号", "String", 1), row("BILL_DATE", "日期", "Date", 2)},
         true,
         {"NDETAIL_SELL_TAX_MONEY"},
         [&](const TBillListColumns &c) {
             // Same rule as for purchases: only the tax amount goes, the amount due after tax
             // stays.
             EXPECT_FALSE(find(c, "BILL_SELL_TAX_MONEY"));
             EXPECT_TRUE(find(c, "BILL_SETAX_SHOULD_MONEY"));
             // Without a name row the client's name follows the number, once.
             const QStringList n = names(c);
             EXPECT_EQ(n.indexOf("CLIENT_NAME"), n.indexOf("BILL_ID") + 1);
             EXPECT_EQ(once(c, "CLIENT_NAME"), 1);
         }},
        {"one provider's bills: number and name searched through the provider's record id", &ProviderPurchaseBillListMember(),
         {row("BILL_ID", "编号", "String", 1), row("PROVIDER_ID", "厂编", "String", 2),
          row("PROVIDER_NAME", "厂名", "String", 3), row("BILL_DATE", "日期", "Date", 5)},
         true,
         {},
         [&](const TBillListColumns &c) {
             // For these two columns the visible field has no find type of its own. A hidden
             // companion right behind it carries the search, with the condition's text as its
             // field name.
             for (const char *f : {"PROVIDER_ID", "PROVIDER_NAME"}) {
                 ASSERT_TRUE(find(c, f)) << f;
                 EXPECT_EQ(find(c, f)->FindType, "") << f;
                 // The text is compared character by character, so the open bracket and the space
                 // at the end belong to it. For PROVIDER_ID it ends in "WHERE PROVIDER_ID ".
                 const QString key = QStringLiteral(
                     "A.PROVIDER_RECORD_ID IN(SELECT PROVIDER_RECORD_ID FROM QX_PROVIDER_TABLE WHERE %1 ").arg(f);
                 const TFieldsData *k = find(c, key);
                 ASSERT_TRUE(k) << f;
                 EXPECT_EQ(k->FindType, "LS");
                 EXPECT_FALSE(k->Visible);
                 // The companion takes the caption from the layout row ("厂编", "厂名"), not the
                 // seeded one, so a renamed column keeps its new name in the search.
                 EXPECT_EQ(k->DisplayName, u8(QString::fromLatin1(f) == "PROVIDER_ID" ? "厂编" : "厂名"));
                 const QStringList n = names(c);
                 EXPECT_EQ(n.indexOf(key), n.indexOf(QString::fromLatin1(f)) + 1);
             }
         }},
        {"one client's bills: client rows qualified, their find kinds as laid out", &ClientSaleBillListMember(),
         {row("BILL_ID", "编号", "String", 1),
          {QStringLiteral("CLIENT_PHONE"), u8("电话"), QStringLiteral("String"), 20, 10, QStringLiteral("DT"), QString(), 3},
          {QStringLiteral("CLIENT_ADD"), u8("地址"), QStringLiteral("String"), 20, 10, QStringLiteral("D"), QString(), 4},
          row("BILL_DATE", "日期", "Date", 5)},
         true,
         {},
         [&](const TBillListColumns &c) {
             // In this list the phone keeps the "DT" of its row, where the sale list with the same
             // column puts "BS".
             EXPECT_EQ(find(c, "CLIENT_PHONE")->FindType, "DT");
             EXPECT_EQ(find(c, "CLIENT_PHONE")->TableQualifier, "B");
             EXPECT_EQ(find(c, "CLIENT_ADD")->FindType, "D");
             EXPECT_TRUE(find(c, "CLIENT_ADD")->Visible);
         }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Starts from the stored layouts, so that each case gets the full line layout again, then
        // replaces the parts it is about. All changes are made to this copy and none reach the
        // tables.
        TBillListLayouts l = LoadBillListLayouts(*k.member);
        l.Master = k.master;
        l.Payments = k.payments;
        // On for all cases; it shows only where a layout marks the date as a sort column.
        l.DateDescending = true;
        // The field names that the list's statement is taken to give. A layout row whose name is
        // not among them is left out of the result, which the case with the malformed name relies
        // on.
        l.QueryFields = k.member->HeaderColumns() + QStringList{k.member->PartnerRegionName(), k.member->Owe};
        std::erase_if(l.Detail, [&](const TFieldConfigRow &r) { return k.dropLines.contains(r.FieldName); });
        k.check(BuildBillListColumns(*k.member, l));
    }
}

// The ledger setting changes how a money column is drawn and how wide it is, but not its footer or
// its print names.
TEST_F(BillListColumnsTest, LedgerMoneyColumnsAndTheBillsPrintNames)
{
    const TBillListMember &m = PurchaseBillListMember();
    SeedBillListLayouts(m);
    for (const bool ledger : {true, false}) {
        SCOPED_TRACE(ledger);
        TBillListLayouts l = LoadBillListLayouts(m);
        l.LedgerMoney = ledger;
        const TBillListColumns c = BuildBillListColumns(m, l);
        const TFieldsData *money = find(c, "BILL_STOCK_MONEY");
        ASSERT_TRUE(money);
        EXPECT_EQ(money->LedgerMoney, ledger);
        EXPECT_EQ(money->Width, ledger ? 21 : 0); // plain numbers keep the field's own width
        EXPECT_EQ(money->FooterKind, "@Sum");
        // The position found in the list's print fields is used for the bill's print fields as
        // well, which works because both lists have the same order.
        const int at = int(std::find_if(c.ListPrint.begin(), c.ListPrint.end(),
                                        [](const TPrintFields &p) { return p.FieldName == "BILL_STOCK_MONEY"; }) -
                           c.ListPrint.begin());
        // The same column has two print names: BILL_STOCK_MONEY under key D for the list, and
        // NBILL_STOCK_MONEY, with a leading N, under key M for the bill.
        EXPECT_EQ(c.BillPrint[at].FieldName, "NBILL_STOCK_MONEY");
        EXPECT_EQ(c.ListPrint[at].DataSetKey, "D");
        EXPECT_EQ(c.BillPrint[at].DataSetKey, "M");
    }
}

// The fields are added in a mixed order, with money before the date and the provider's number
// after the note, so that the arranging has something to move.
TEST_F(BillListColumnsTest, ArrangingPutsThePartnerAndTheMoneyBehindTheBillDate)
{
    const TBillListMember &m = PurchaseBillListMember();
    TMemoryDataSet ds;
    for (const char *f : {"STATUS", "BILL_ID", "BILL_STOCK_MONEY", "BILL_DATE", "BILL_STOCK_PAY_MONEY",
                          "PROVIDER_NAME", "BILL_TEXT_NOTE", "PROVIDER_ID", "CREATE_NAME"})
        ds.AddField(QString::fromLatin1(f), ftString, 20);
    // Built by hand, without reading the tables: two header rows are enough to show where the
    // fields without a row end up.
    TBillListLayouts l;
    l.Master = {row("BILL_ID", "编号", "String", 1), row("BILL_DATE", "日期", "Date", 2)};
    ArrangeBillListFields(m, l, ds);
    QStringList order, shown;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        order << ds.Fields(i)->FieldName();
        if (ds.Fields(i)->Visible())
            shown << ds.Fields(i)->FieldName();
    }
    // STATUS stays in front, the two laid-out fields follow, then the provider's number and name,
    // then the money. The note and CREATE_NAME have no row and keep their order at the end.
    EXPECT_EQ(order, QStringList({"STATUS", "BILL_ID", "BILL_DATE", "PROVIDER_ID", "PROVIDER_NAME",
                                  "BILL_STOCK_MONEY", "BILL_STOCK_PAY_MONEY", "BILL_TEXT_NOTE",
                                  "CREATE_NAME"}));
    // Arranging also sets the visibility of the dataset's fields. The laid-out ones, the provider,
    // the money and the note end up hidden; STATUS and CREATE_NAME stay visible.
    EXPECT_EQ(shown, QStringList({"STATUS", "CREATE_NAME"}));
}


// ---- the in/out member: no partner, the in/out types, one money pair per kind ------------

TEST_F(BillListColumnsTest, InOutFirstRunSeedsFourHeaderAndNineLineRows)
{
    const TBillListMember &m = InOutBillListMember();
    // 4 header rows and 9 line rows give 13. No partner rows are added to the sum, as this member
    // has no partner.
    EXPECT_EQ(SeedBillListLayouts(m), 4 + 9);
    EXPECT_EQ(stored(m.MasterLayoutTable),
              QStringList({u8("BILL_ID|单据编号|String|20|10|T||1"), u8("BILL_DATE|单据日期|Date|0|10|D||2"),
                           u8("BILL_EMPLOYEE_NAME|经办人员|String|20|10|DT||3"),
                           u8("BILL_TEXT_NOTE|备注|String|160|80|T||21")}));
    EXPECT_EQ(stored(m.DetailLayoutTable),
              QStringList({u8("DETAIL_RECORD_ID|序号|Float|0|5|T||1"),
                           u8("ENDPRODUCT_ID|产品编号|String|50|20|DT||2"),
                           u8("ENDPRODUCT_NAME|产品名称|String|50|20|DT||3"),
                           u8("ENDPRODUCT_STANDARD|型号规格|String|30|20|DT||4"),
                           u8("ENDPRODUCT_UNIT|单位|String|10|4|DT||5"), u8("DETAIL_NUMBER|数量|Float|0|10|T||6"),
                           u8("DETAIL_PRICE|单价|Float|0|10|T||7"), u8("DETAIL_MONEY|金额|Float|0|10|T||8"),
                           u8("DETAIL_TEXT_NOTE|备注|String|160|80|T||21")}));
    EXPECT_EQ(SeedBillListLayouts(m), 0);
}

TEST_F(BillListColumnsTest, InOutDefaultLayoutsDescribeTypeAndOneMoneyColumnPerKind)
{
    const TBillListMember &m = InOutBillListMember();
    SeedBillListLayouts(m);
    const TBillListLayouts l = LoadBillListLayouts(m);
    // The loaded layouts already have payments off for this member, so nothing needs to be
    // overridden.
    EXPECT_FALSE(l.Payments);
    const TBillListColumns c = BuildBillListColumns(m, l);
    // Fifteen captions: the two fixed entries, the four layout rows, the type and two money
    // columns inserted behind the date, and six for who verified, created and changed the bill and
    // when.
    EXPECT_EQ(captions(c), QStringList({u8("状态"), u8("单据类别"), u8("单据编号"), u8("单据日期"),
                                        u8("入出库类别"), u8("入库金额"), u8("出库金额"), u8("经办人员"),
                                        u8("备注"), u8("审核人员"), u8("审核日期"), u8("建档人员"),
                                        u8("建档日期"), u8("修改人员"), u8("修改日期")}));
    for (const TFieldsData &f : c.Fields) {
        SCOPED_TRACE(f.FieldName.toStdString());
        EXPECT_TRUE(f.Visible);
        // The in/out statement has no alias: nothing may qualify a field with one.
        EXPECT_EQ(f.TableQualifier, "");
    }
    // The footer row counts the bills under the number, sums the amounts and carries the word 合计
    // under the status.
    EXPECT_EQ(find(c, "BILL_ID")->FooterKind, "@Count");
    EXPECT_EQ(find(c, "BILL_TYPE")->FooterKind, "");
    // The choices are one string separated by semicolons, and its parts are the very texts stored
    // in BILL_TYPE, so they must not be reworded on their own.
    EXPECT_EQ(find(c, "BILL_TYPE")->Choices, u8("入库单据;出库单据"));
    EXPECT_EQ(find(c, "STATUS")->FooterKind, u8("合计"));
    EXPECT_EQ(find(c, "INTO_TYPE_NAME")->FindType, "");
    EXPECT_EQ(find(c, "BILL_OUT_MONEY")->FooterKind, "@Sum");
    EXPECT_EQ(find(c, "BILL_OUT_MONEY")->FindType, "T");
    // Both sizes are asserted before the loop, because it uses one index for all three lists and
    // would otherwise read past the end of a shorter one.
    ASSERT_EQ(c.ListPrint.size(), c.Fields.size());
    ASSERT_EQ(c.BillPrint.size(), c.Fields.size());
    for (size_t i = 0; i < c.Fields.size(); ++i) {
        EXPECT_EQ(c.ListPrint[i].FieldName, c.Fields[i].FieldName);
        // Here the bill prints under the same field names as the list, without the leading N that
        // the purchase money columns have.
        EXPECT_EQ(c.BillPrint[i].FieldName, c.Fields[i].FieldName);
        EXPECT_EQ(c.BillPrint[i].DisplayName, c.Fields[i].DisplayName);
    }
    EXPECT_EQ(IntoOutBillIdCaption, u8("单据编号"));
}

TEST_F(BillListColumnsTest, InOutTableOfLayoutsGivesItsDescriptions)
{
    const TBillListMember &m = InOutBillListMember();
    SeedBillListLayouts(m);
    // A line layout row of type Float; only the field name matters to the header columns, the
    // caption and order number do not show in the expected lists.
    const auto tax = [](const char *field, const char *caption, int order) {
        return row(field, caption, "Float", order);
    };
    struct Case
    {
        const char *name;
        std::vector<TFieldConfigRow> master;
        std::vector<TFieldConfigRow> extraLines;
        QStringList expected; // field names in order
        QStringList sort;
    };
    // The type and the money are inserted behind the date row, unless the type has a row of its
    // own. With no header rows at all even the verify, create and edit columns are missing, and
    // just the two fixed entries remain.
    const Case cases[] = {
        {"no bill date: neither the type nor any money column",
         {row("BILL_ID", "编号", "String", 1), row("BILL_TEXT_NOTE", "备注", "String", 2)},
         {},
         {"STATUS", "BILL_TYPE", "BILL_ID", "BILL_TEXT_NOTE", "VERIFY_NAME", "VERIFY_DATE",
          "CREATE_NAME", "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"},
         {}},
        {"the type laid out keeps its place and no second type column is added",
         {row("INTO_TYPE_NAME", "类别", "String", 1), row("BILL_DATE", "日期", "Date", 2, "是")},
         {},
         {"STATUS", "BILL_TYPE", "INTO_TYPE_NAME", "BILL_DATE", "BILL_INTO_MONEY", "BILL_OUT_MONEY",
          "VERIFY_NAME", "VERIFY_DATE", "CREATE_NAME", "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"},
         {"BILL_DATE DESC"}},
        {"the tax fields in the line layout give the six money columns in their order",
         {row("BILL_DATE", "日期", "Date", 1), row("BILL_ID", "编号", "String", 2, "是")},
         {tax("DETAIL_TAX_MONEY", "税金", 9), tax("DETAIL_TAX_SHOULD_MONEY", "含税", 10)},
         {"STATUS", "BILL_TYPE", "BILL_DATE", "INTO_TYPE_NAME", "BILL_INTO_MONEY",
          "BILL_INTO_TAX_MONEY", "BILL_INT_TAX_SHOULD_MONEY", "BILL_OUT_MONEY", "BILL_OUT_TAX_MONEY",
          "BILL_OUT_TAX_SHOULD_MONEY", "BILL_ID", "VERIFY_NAME", "VERIFY_DATE", "CREATE_NAME",
          "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"},
         {"BILL_ID"}},
        {"an empty header layout: the two fixed entries only", {}, {}, {"STATUS", "BILL_TYPE"}, {}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TBillListLayouts l = LoadBillListLayouts(m);
        l.Master = k.master;
        l.DateDescending = true;
        // The extra rows are appended to the nine seeded ones. With the two tax rows each kind has
        // its amount, its tax and its amount due, so two money columns become six.
        l.Detail.insert(l.Detail.end(), k.extraLines.begin(), k.extraLines.end());
        const TBillListColumns c = BuildBillListColumns(m, l);
        // The complete list is compared, so a second type column or a misplaced money column fails
        // the case without a check of its own.
        EXPECT_EQ(names(c), k.expected);
        // DateDescending acts on the date alone: a marked date gives "BILL_DATE DESC", a marked
        // number plain "BILL_ID". Neither has the alias A that the purchase list puts in front.
        EXPECT_EQ(c.SortItems, k.sort);
    }
}

TEST_F(BillListColumnsTest, InOutArrangingFollowsTheLayoutThenTypeAndMoneyBehindTheDate)
{
    const TBillListMember &m = InOutBillListMember();
    TMemoryDataSet ds;
    // All header columns go in first in the member's own order and the type name last, so the test
    // shows the type being pulled forward to the date.
    for (const QString &f : m.HeaderColumns())
        ds.AddField(f, ftString, 20);
    ds.AddField(QStringLiteral("INTO_TYPE_NAME"), ftString, 20);
    TBillListLayouts l;
    l.Master = {row("BILL_TEXT_NOTE", "备注", "String", 1), row("BILL_DATE", "日期", "Date", 2),
                row("BILL_ID", "编号", "String", 3)};
    ArrangeBillListFields(m, l, ds);
    QStringList order, shown;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        order << ds.Fields(i)->FieldName();
        if (ds.Fields(i)->Visible())
            shown << ds.Fields(i)->FieldName();
    }
    // Twelve fields: 2 fixed, 3 laid out, the type name and 6 money fields. All six are moved
    // although the line layout is empty here; unlike the builder, the arranging does not ask for
    // tax rows.
    EXPECT_EQ(order.mid(0, 12),
              QStringList({"STATUS", "BILL_TYPE", "BILL_TEXT_NOTE", "BILL_DATE", "INTO_TYPE_NAME",
                           "BILL_INTO_MONEY", "BILL_INTO_TAX_MONEY", "BILL_INT_TAX_SHOULD_MONEY",
                           "BILL_OUT_MONEY", "BILL_OUT_TAX_MONEY", "BILL_OUT_TAX_SHOULD_MONEY",
                           "BILL_ID"}));
    // The fields not laid out keep their design order behind.
    EXPECT_EQ(order.mid(order.indexOf("VERIFY_NAME"), 6),
              QStringList({"VERIFY_NAME", "VERIFY_DATE", "EDIT_NAME", "EDIT_DATE", "CREATE_NAME",
                           "CREATE_DATE"}));
    // BILL_TYPE takes its place behind STATUS but is hidden on the dataset, as are the laid-out
    // fields, the type name and the money.
    EXPECT_EQ(shown, QStringList({"STATUS", "VERIFY_NAME", "VERIFY_DATE", "EDIT_NAME", "EDIT_DATE",
                                  "CREATE_NAME", "CREATE_DATE"}));
}

// Runs the real statement and reads the fields that DefineBillListFields adds: one set of three
// amounts picked by the bill's kind, and the type's name found through its number.
TEST_F(BillListColumnsTest, InOutListFieldsShowTheKindsAmountsAndTheTypeName)
{
    const TBillListMember &m = InOutBillListMember();
    db.exec("INSERT INTO QX_INTO_TYPE_TABLE (INTO_TYPE_ID, INTO_TYPE_NAME, PRIOR_ID, ORDER_ID) "
            "VALUES ('001', '赠品', 'G001', 1)");
    // An in-bill, an out-bill and a bill of no kind, each with figures in both column sets:
    // only the columns of the bill's kind may show (no kind counts as out).
    db.exec("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, STATUS, "
            "INTO_TYPE_ID, BILL_DATE, BILL_INTO_MONEY, BILL_INTO_TAX_MONEY, BILL_INT_TAX_SHOULD_MONEY, "
            "BILL_OUT_MONEY, BILL_OUT_TAX_MONEY, BILL_OUT_TAX_SHOULD_MONEY) VALUES "
            "('B1', 'N1', '入库单据', '未审核', '001', '2024-03-01', 100, 13, 113, 9, 9, 9), "
            "('B2', 'N2', '出库单据', '未审核', '002', '2024-03-01', 9, 9, 9, 50, 5, 55), "
            "('B3', 'N3', '', '未审核', '001', '2024-03-01', 9, 9, 9, 20, 0, 20)");
    // Declared before list, and so destroyed after it, because list's field definitions are given
    // its address. It is also opened first, so that the type names are there when the list's rows
    // are read.
    TQXQuery types;
    types.SQL().SetText(QStringLiteral("SELECT * FROM QX_INTO_TYPE_TABLE"));
    types.OpenData();
    TQXQuery list;
    const TBillListSettings settings = TBillListSettings::Load(m);
    const TBillListLayouts layouts = LoadBillListLayouts(m);
    // The fields are defined before the statement is set and opened, so the rows are read with the
    // added fields in place.
    DefineBillListFields(m, list, &types, settings, layouts);
    list.SetStatement(BillListStatement(m, TSqlCondition(), QStringLiteral(" ORDER BY BILL_ID")));
    list.OpenData();
    QStringList rows;
    for (list.First(); !list.Eof(); list.Next()) {
        QStringList cells;
        for (const char *f : {"BILL_ID", "INTO_TYPE_NAME", "BILL_MONEY", "BILL_TAX_MONEY",
                              "BILL_TAX_SHOULD_MONEY"})
            cells << list.FieldByName(QString::fromLatin1(f))->AsString();
        rows << cells.join('|');
    }
    // N1 takes the in columns 100, 13 and 113, N2 the out columns 50, 5 and 55. A 9 in any row
    // would mean the wrong set was read. Type 002 is not in the type table, so N2's name is empty
    // and leaves two bars side by side.
    EXPECT_EQ(rows, QStringList({u8("N1|赠品|100|13|113"), u8("N2||50|5|55"), u8("N3|赠品|20|0|20")}));
}

TEST_F(BillListColumnsTest, RowColoursByStatusKindAndSelection)
{
    // A default QColor is invalid and equals any other invalid one, so it stands for a colour that
    // the function left unset.
    const QColor none;
    const QColor text = ui::toQColor(ui::clWindowText);
    struct Case
    {
        const TBillListMember *member;
        const char *status, *type;
        bool selected;
        double owed;
        QColor brush, font;
    };
    const TBillListMember &io = InOutBillListMember();
    const TBillListMember &sell = SaleBillListMember();
    // On a row that is not selected the kind's colour goes into the background. On a selected one
    // the background is left unset and the kind shows in the font instead, while an approved
    // in-bill gets no colour of its own in either state.
    const Case cases[] = {
        {&io, "未审核", "入库单据", false, 0, QColor(222, 252, 218), text},
        {&io, "未审核", "出库单据", false, 0, QColor(255, 217, 255), text},
        {&io, "未审核", "", false, 0, QColor(255, 217, 255), text}, // no kind: an out-bill
        {&io, "已审核", "入库单据", false, 0, none, text},
        {&io, "已审核", "出库单据", false, 0, QColor(221, 221, 255), text},
        {&io, "未审核", "入库单据", true, 0, none, QColor(222, 252, 218)},
        {&io, "未审核", "出库单据", true, 0, none, QColor(255, 217, 255)},
        {&io, "已审核", "出库单据", true, 0, none, QColor(255, 217, 255)},
        {&io, "已审核", "入库单据", true, 0, none, none},
        // The owed font is for approved bills only.
        {&sell, "未审核", "销售出库", false, 5, QColor(221, 255, 230), text},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string(k.member->FormName.toStdString()) + " " + k.status + " " + k.type +
                     (k.selected ? " selected" : ""));
        // A new cell for each case, so a colour left from the case before cannot pass for one set
        // by this call.
        TCellAttr canvas;
        // An approved out-bill shows that the two states use different colours: its background is
        // (221, 221, 255), but its font when selected is (255, 217, 255), the same as before
        // approval.
        ColourBillRow(*k.member, u8(k.status), u8(k.type), k.owed, true, k.selected, canvas);
        EXPECT_EQ(canvas.Brush, k.brush);
        EXPECT_EQ(canvas.FontColor, k.font);
    }
}

} // namespace
