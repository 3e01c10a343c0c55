// The line query windows opened through their registered form keys on generated bills (three
// levels of regions and product types, six months, returns, approved and not): per window a
// table of tree nodes and finds whose lines and footers match a join written by hand; the
// cancelled first find; the sort choice; the sale costs and the currency right; the default
// column order; the drill-downs on the current line; the bill tables left as they were.
#include "shell/forms/FormsTestSupport.h"
#include "analysis/queries/LineQueryTestSupport.h"
#include "bills/lists/BillListTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "analysis/queries/LineQueryFormUnit.h"
#include "analysis/queries/members/LineQueryFormsUnit.h"
#include "bills/display/PurchaseBillShowFormsUnit.h"
#include "bills/display/ShowSellEndproductDetailFormUnit.h"
#include "bills/lists/BillListColumnsUnit.h"
#include "bills/lists/BillListMemberUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/dialogs/SelectFormUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/find/QXFindFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/ui/Colors.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "registers/partners/ShowPartnerFormUnit.h"
#include "registers/products/ShowEndProductFormUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <deque>
#include <map>
#include <set>

using testhelpers::whenModalShown;
using testhelpers::whenModalShownAs;

namespace {

using linequerytests::Find;
using linequerytests::answerFind;

// The text that grants a right in the flags passed to `grant`; the tests that withdraw one pass
// "否" in its place.
const QString kYes = u8s("是");

// The family's names for the hand-written join.
struct Family
{
    // `money` and `number` name the stored columns that the hand-written join sums. The windows
    // show them under other names, with an N in front, so the checked footers are named apart in
    // `MemberCases`. `receipt` and `ret` are the two bill types the generator writes.
    const char *lines, *headers, *partners, *partner, *money, *number, *receipt, *ret;
};
// Order matters, since the entries are positional: line table, bill table, partner table, partner
// column stem, the two summed columns, then the receipt and return types. The stem gives
// PROVIDER_RECORD_ID and PROVIDER_REGION_ID.
const Family kPurchase{"QX_STOCK_DETAIL_TABLE", "QX_STOCK_MASTER_TABLE", "QX_PROVIDER_TABLE", "PROVIDER",
                       "DETAIL_STOCK_MONEY", "DETAIL_STOCK_NUMBER", "采购入库", "采购退货"};
// Same order as the purchase entry. Tests compare pointers with `&kSale` to tell the families
// apart, so pass this object itself and not a copy of it.
const Family kSale{"QX_SELL_DETAIL_TABLE", "QX_SELL_MASTER_TABLE", "QX_CLIENT_TABLE", "CLIENT",
                   "DETAIL_SELL_MONEY", "DETAIL_SELL_NUMBER", "销售出库", "销售退货"};

// A test opens a window with `open`, answers its finds, and compares the rows and footers with
// `expected`, which runs its own SQL on the same generated tables. `boxes` collects message boxes,
// so a test can end by requiring that none appeared. Changing the numbers in `generate` moves both
// sides together, except where a test names a bill, such as B05 and its three lines.
class LineQueryFormsTest : public FormsTest
{
protected:
    LineQueryFormsTest()
    {
        // Must come before the first `open`, which looks the window up in the factories registered
        // here.
        InstallProgramWindows();
        InstallComponentDialogs();
        DataFolder = fixture.path();
        QDir(fixture.path()).mkpath("DataFile");
        // Seven flags per program, all granted, so the windows open with their full columns and
        // buttons. A test that needs a missing right calls `grant` again for the same pair before
        // it opens the window; (1, 6) and (4, 1) are used that way.
        for (auto [group, program] : {std::pair{2, 5}, std::pair{2, 6}, std::pair{1, 6}, std::pair{1, 7},
                                      std::pair{2, 3}, std::pair{4, 1}})
            grant(group, program, {kYes, kYes, kYes, kYes, kYes, kYes, kYes});
        generate();
    }
    // These values outlive the test and are put back here, so that a test which set
    // `DateDescending` does not turn the sort order of the next one.
    ~LineQueryFormsTest() override
    {
        DataFolder.clear();
        DateDescending = false;
    }

    // Regions and types on three levels; three partners per family, one of each region branch;
    // 24 bills a family over six months, every fifth a return, every other one approved.
    void generate()
    {
        // Both region tables get the same four nodes. A code is three digits a level and starts
        // with its parent's code: 001, 001001, 001001001. This is what lets a subtree be tested by
        // comparing prefixes.
        for (const char *table : {"QX_PROVIDER_REGION_TABLE", "QX_CLIENT_REGION_TABLE"}) {
            const QString stem = QString::fromLatin1(table).contains("PROVIDER") ? "PROVIDER" : "CLIENT";
            db.exec(QStringLiteral("INSERT INTO %1 (%2_REGION_ID, %2_REGION_NAME, PRIOR_ID, ORDER_ID) VALUES "
                                   "('001', '华东', 'G001', 1), ('001001', '江苏', '001', 1), "
                                   "('001001001', '南京', '001001', 1), ('002', '华北', 'G001', 2)")
                        .arg(table, stem));
        }
        // The same tree shape as the regions, so one list of nodes serves the region windows and
        // the type windows alike.
        db.exec("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, PRIOR_ID, "
                "ORDER_ID) VALUES ('001', '五金', 'G001', 1), ('001001', '螺丝', '001', 1), "
                "('001001001', '细牙', '001001', 1), ('002', '电器', 'G001', 2)");
        // Indexed by partner: P0 sits on the deepest node, P1 on the first level of the same
        // branch, P2 in the other branch. Node 001 therefore has to gather lines from two levels.
        const char *regions[] = {"001001001", "001", "002"};
        // Indexed by product: E0 on the third level, E1 on the second, E2 on the first, E3 in the
        // other branch. Each node of the tree holds one product directly.
        const char *types[] = {"001001001", "001001", "001", "002"};
        for (int i = 0; i < 4; ++i)
            db.execValues("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
                          "ENDPRODUCT_STANDARD, ENDPRODUCT_TYPE_ID, ENDPRODUCT_UNIT) VALUES (?, ?, ?, '', ?, '个')",
                          {QStringLiteral("R%1").arg(i), QStringLiteral("E%1").arg(i),
                           u8s("产品") + QString::number(i), QString::fromLatin1(types[i])});
        // Both families get equal partner keys, P0 to P2, in their own tables, and equal dates and
        // quantities. The bill keys differ by their first letter: B05 is a purchase, S05 a sale.
        for (const Family *f : {&kPurchase, &kSale}) {
            const QString p = QString::fromLatin1(f->partner);
            for (int k = 0; k < 3; ++k)
                db.execValues(QStringLiteral("INSERT INTO %1 (%2_RECORD_ID, %2_ID, %2_NAME, %2_REGION_ID) "
                                             "VALUES (?, ?, ?, ?)")
                                  .arg(f->partners, p),
                              {QStringLiteral("P%1").arg(k), QStringLiteral("V%1").arg(k),
                               u8s("伙伴") + QString::number(k), QString::fromLatin1(regions[k])});
            const bool sale = f == &kSale;
            // With one, two or three lines a bill in turn, the 24 bills give 48 lines per family.
            // Their months run from January to June and the day is `1 + i`, so no two bills of a
            // family share a date and an order by date has no ties.
            for (int i = 0; i < 24; ++i) {
                // Bills 4, 9, 14 and 19 are returns. Since even bills are approved, 4 and 14 are
                // approved returns and 9 and 19 are not, which gives the row colour test all four
                // combinations of status and kind.
                const bool ret = i % 5 == 4;
                const QString bill = QStringLiteral("%1%2").arg(sale ? "S" : "B").arg(i, 2, 10, QChar('0'));
                // Bill 7's partner has since moved: the bill keeps the region it was made in.
                const QString region = QString::fromLatin1(i == 7 ? "002" : regions[i % 3]);
                // The region is stored on the bill as well as on the partner. For bill 7 the two
                // differ: partner P1 is in 001 but the bill says 002, so a query that filtered by
                // the partner's region would count its two lines under the wrong node.
                db.execValues(QStringLiteral("INSERT INTO %1 (BILL_RECORD_ID, BILL_ID, BILL_TYPE, STATUS, "
                                             "BILL_DATE, %2_RECORD_ID, %2_REGION_ID, BILL_EMPLOYEE_NAME) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, '王一')")
                                  .arg(f->headers, p),
                              {bill, bill, u8s(ret ? f->ret : f->receipt), u8s(i % 2 ? "未审核" : "已审核"),
                               QStringLiteral("2026-%1-%2").arg(1 + i % 6, 2, 10, QChar(u'0')).arg(1 + i, 2, 10, QChar(u'0')),
                               QStringLiteral("P%1").arg(i % 3), region});
                // A bill has `1 + i % 3` lines, which also ties the count to the partner: bills of
                // P0 have one line, of P1 two, of P2 three.
                for (int j = 0; j < 1 + i % 3; ++j) {
                    // Shifting the product by the line number puts different product types in one
                    // bill, so a type node has to pick single lines and not whole bills.
                    const int product = (i + j) % 4;
                    // Returns are stored with negative quantities, so a plain sum nets them. Bill
                    // 5 has quantities 2, 4 and 6; bill 4, a return, has -1 and -2.
                    const double qty = (ret ? -1 : 1) * (j + 1) * (i % 4 + 1);
                    // For bill 5 the prices 2.5, 3.5 and 4.5 give money of 5, 14 and 27. For the
                    // return bill 4 the money is -2.5 and -7, negative like the quantity.
                    const double price = 2.5 + j, money = qty * price;
                    const QString stem = sale ? "SELL" : "STOCK";
                    // The column of the amount with tax is spelled differently in the two tables,
                    // STAX for sales and STTAX for purchases, so it is passed as a whole name and
                    // not built from the stem.
                    db.execValues(
                        QStringLiteral("INSERT INTO %1 (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_TYPE_ID, "
                                       "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, "
                                       "DETAIL_%2_NUMBER, DETAIL_%2_PRICE, DETAIL_%2_MONEY, DETAIL_%2_SHOULD_MONEY, "
                                       "%3, DETAIL_%2_COST_PRICE) VALUES (?, ?, ?, ?, ?, '', '个', ?, ?, ?, ?, ?, ?)")
                            .arg(f->lines, stem, sale ? "DETAIL_STAX_SHOULD_MONEY" : "DETAIL_STTAX_SHOULD_MONEY"),
                        {bill, j + 1, QString::fromLatin1(types[product]), QStringLiteral("E%1").arg(product),
                         u8s("产品") + QString::number(product), qty, price, money, money, money * 1.17, 1.5 + j});
                }
            }
        }
    }

    // The window behind a form key, made by its registered factory and shown; its first find
    // answered with `find` and the sort question with the bill date.
    std::unique_ptr<TLineQueryForm> open(const char *formKey, const Find &find = {})
    {
        // Goes through the registry by key, as opposed to constructing the class, so a key that is
        // not registered fails here too.
        const TProgramWindowFactory factory = ProgramWindowFactory(QString::fromLatin1(formKey));
        EXPECT_TRUE(bool(factory)) << formKey;
        // The function returns a value, so gtest's ASSERT macros cannot be used in it. It records
        // the failure, returns null and leaves it to the caller to stop.
        if (!factory)
            return nullptr;
        // Made without an owner, so the returned pointer is what deletes the window. A window of
        // another class makes the cast null, which the next check reports.
        std::unique_ptr<TLineQueryForm> form(qobject_cast<TLineQueryForm *>(factory({})));
        EXPECT_NE(form, nullptr);
        // Must stand before the window is shown: showing it brings up the first find as a modal
        // dialog, and the answer has to be waiting by then.
        answerFind(find);
        showActive(form.get());
        testhelpers::processEvents();
        return form;
    }

    // Lines, the money sum and the return count of the hand-written join under `where`.
    struct Expected
    {
        // Rows of the join, which is one per bill line and not one per bill.
        int lines;
        // Net sums: returns enter with their negative sign.
        double money, number;
    };
    // `where` may use the aliases A for the lines, B for the bills and C for the partners. Pass "1
    // = 1" for no condition, since the WHERE is written in any case. The partner join multiplies
    // nothing, as a partner key occurs once in its table.
    Expected expected(const Family &f, const QString &where)
    {
        const QString p = QString::fromLatin1(f.partner);
        const QString from = QStringLiteral(" FROM %1 A JOIN %2 B ON A.BILL_RECORD_ID = B.BILL_RECORD_ID JOIN %3 C "
                                            "ON B.%4_RECORD_ID = C.%4_RECORD_ID WHERE %5")
                                 .arg(f.lines, f.headers, f.partners, p, where);
        // The sum and the count share one FROM and WHERE text, so they cannot drift onto different
        // sets of lines. A condition that matches nothing sums to NULL, which reads as 0; the
        // tests therefore check that `lines` is above 0.
        auto total = [&](const char *column) {
            return db.value(QStringLiteral("SELECT SUM(A.%1)").arg(column) + from).toDouble();
        };
        return {db.value(QStringLiteral("SELECT COUNT(*)") + from).toInt(), total(f.money), total(f.number)};
    }

    // Reads the number back from the text the grid shows, so what is checked is the drawn footer
    // with its formatting. This is why callers compare money with a tolerance of 0.005. A field
    // without a column is reported by name.
    double footer(TLineQueryForm &form, const char *field)
    {
        const int column = form.DBGrid1->VisualIndexOf(QString::fromLatin1(field));
        EXPECT_GE(column, 0) << field;
        return StrToMoney(form.DBGrid1->FooterText(column));
    }

    // Row and sum snapshot of the bill tables.
    QString billTables()
    {
        // One string for both families, compared before and after a test. It takes in the number
        // of lines, the total money, which product stands on which bill, and the status and type
        // of the bills, so an added, dropped or re-approved row changes it.
        QString out;
        for (const Family *f : {&kPurchase, &kSale})
            out += db.value(QStringLiteral("SELECT COUNT(*) || '/' || TOTAL(%1) || '/' || "
                                           "GROUP_CONCAT(BILL_RECORD_ID || ENDPRODUCT_ID) FROM %2")
                                .arg(f->money, f->lines))
                       .toString() +
                   db.value(QStringLiteral("SELECT GROUP_CONCAT(BILL_ID || STATUS || BILL_TYPE) FROM %1").arg(f->headers))
                       .toString();
        return out;
    }

    // Answers message boxes as well as recording them, so an unexpected box does not block a test;
    // it shows up in the closing check on the count, with its text.
    testhelpers::MessageResponder boxes;
};

// One step of a window's table: a node to select, a find to answer, and the SQL condition that
// should give the same lines. The node's own condition is added by the test and must not be
// repeated in `where`.
struct QueryCase
{
    // A code from the generated trees, valid for the regions and for the product types. The root
    // is kept apart because no stored code begins with G001.
    const char *node;  // tree node (G001: root)
    Find find;
    // Written with the aliases of `expected`. It has to be kept in step with `find` by hand, as
    // nothing derives one from the other.
    const char *where; // the same lines, by hand
};

// What differs between the four windows, so that the same test bodies can run on each.
struct MemberCases
{
    // Also serves as the lookup into the print keys and as the source of the test's name, so a new
    // window needs an entry in both.
    const char *formKey;
    const Family *family;
    // With its alias, for example B.PROVIDER_REGION_ID for a region tree and A.ENDPRODUCT_TYPE_ID
    // for a type tree: the region belongs to the bill, the type to the line.
    const char *treeColumn; // of the hand-written subtree condition
    // Names of the shown columns, such as NDETAIL_STOCK_MONEY, whereas `Family` has the stored
    // DETAIL_STOCK_MONEY that the expected sum is taken from.
    const char *money, *number; // the footers checked
    std::vector<QueryCase> cases;
};

// A suite of its own, so that the TEST_P bodies run once per window while the TEST_F tests of the
// base fixture run once.
class LineQueryCaseTest : public LineQueryFormsTest, public ::testing::WithParamInterface<MemberCases>
{
};

// All steps run in one window, one after the other, so a condition left over from the previous
// find or node would show up as a wrong count in the next step.
TEST_P(LineQueryCaseTest, EachNodeAndFindListsTheLinesOfTheJoinWithTheirSums)
{
    const MemberCases &m = GetParam();
    // Taken before the window is opened, so that opening it is covered by the comparison as well.
    const QString before = billTables();
    auto form = open(m.formKey);
    ASSERT_TRUE(form);
    for (const QueryCase &c : m.cases) {
        const QString node = QString::fromLatin1(c.node);
        // An unfiltered case has null texts, and a `std::string` must not be built from a null
        // pointer, hence the fallbacks.
        SCOPED_TRACE(std::string(c.node) + " " + (c.find.field ? c.find.field : "all") + " " +
                     (c.find.value ? c.find.value : ""));
        // The node comes first and the find second: the result must then satisfy both. The answer
        // is again set up before the click that opens the dialog.
        billlisttests::selectTreeNode(*form->QXTreeView, node);
        answerFind(c.find);
        form->button_find->click();
        testhelpers::processEvents();
        ASSERT_TRUE(form->Query->Active()) << boxes.texts().join(" | ").toStdString();
        // The conditions contain Chinese text in UTF-8, so they are not read as Latin-1 like the
        // codes and column names.
        QString where = QString::fromUtf8(c.where);
        // A subtree is a common prefix. For node 001001 the first six characters are compared:
        // 001001 and 001001001 match, while 001 is too short and 002 differs. The root gets no
        // condition, because a prefix G001 would match no line.
        if (node != QLatin1String("G001"))
            where += QStringLiteral(" AND SUBSTR(%1, 1, %2) = '%3'").arg(m.treeColumn).arg(node.size()).arg(node);
        const Expected e = expected(*m.family, where);
        EXPECT_EQ(form->Query->RecordCount(), e.lines) << form->Statement().sql().toStdString();
        // Guards the case itself: with no lines expected, an empty list would pass without having
        // shown anything.
        EXPECT_GT(e.lines, 0);
        // Returns are netted in the sums; the bill type's footer counts the lines.
        EXPECT_NEAR(footer(*form, m.money), e.money, 0.005);
        EXPECT_NEAR(footer(*form, m.number), e.number, 0.005);
        // This footer is a count, so it is compared exactly, unlike the two sums.
        EXPECT_EQ(footer(*form, "BILL_TYPE"), e.lines);
        // The bill number follows the date so that the order is settled for equal dates. There is
        // no DESC, as `DateDescending` is off unless a test turns it on.
        EXPECT_EQ(form->SortClause, " ORDER BY B.BILL_DATE,B.BILL_ID");
    }
    // The window is destroyed before the tables are compared, so anything written while it closes
    // is caught too.
    form.reset();
    EXPECT_EQ(billTables(), before);
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(" | ").toStdString();
}

// Print hands the chooser the member's report key and template caption, the printable fields
// as the export's columns, and under each "NDETAIL" column its footer: the money and the
// quantity of every line listed, returns netted.
TEST_P(LineQueryCaseTest, PrintHandsTheKeyTheColumnsAndTheTotalsOfTheLines)
{
    const MemberCases &m = GetParam();
    // Indexed by form key and read with `at`, which throws for a window that has no entry.
    const std::map<std::string, std::pair<const char *, const char *>> keys{
        {"StockProviderRegionQueryForm", {"StockProviderRegion", "设置产品采购明细(报表模版)"}},
        {"StockEndproductTypeQueryForm", {"StockEndproductTypeQuery", "设置产品采购明细(报表模版)"}},
        {"SellEndproductTypeQueryForm", {"SellEndproductTypeQuery", "设置产品销售明细(报表模版)"}},
        {"SellClientRegionQueryForm", {"SellClientRegionQuery", "设置产品销售明细(报表模版)"}}};
    auto form = open(m.formKey);
    ASSERT_TRUE(form);
    QString key, title;
    QStringList columns;
    std::map<QString, QString> totals;
    // Stands in for showing the chooser: the window hands over the filled chooser and the test
    // copies what it needs. The copies are necessary because the chooser is not kept beyond this
    // call.
    form->RunPrintChooser = [&](TSelectPrintTableForm &chooser) {
        key = chooser.ReportKey;
        title = chooser.SingleTitle;
        // `ExcelTotals` runs parallel to `ExcelColumns`: entry i holds, in its `FieldName`, the
        // footer text for column i, and is empty where the column has no total.
        for (size_t i = 0; i < chooser.ExcelColumns.size(); ++i) {
            columns << chooser.ExcelColumns[i].FieldName;
            if (!chooser.ExcelTotals[i].FieldName.isEmpty())
                totals[chooser.ExcelColumns[i].FieldName] = chooser.ExcelTotals[i].FieldName;
        }
    };
    form->button_print->click();
    EXPECT_EQ(key, keys.at(m.formKey).first);
    EXPECT_EQ(title, u8s(keys.at(m.formKey).second));
    // Entries without a field name stand for no column and are left out. The comparison that
    // follows also fixes the order of the columns.
    QStringList printable;
    for (const TPrintFields &p : form->Columns.ListPrint)
        if (!p.FieldName.isEmpty())
            printable << p.FieldName;
    EXPECT_EQ(columns, printable);
    // Checked before `totals` is indexed with brackets below, since that would add an entry for a
    // missing field.
    for (const auto &[field, total] : totals)
        EXPECT_TRUE(field.contains("NDETAIL")) << field.toStdString();
    // `open` answered the first find with no condition, so the totals are those of all 48 lines.
    const Expected e = expected(*m.family, "1 = 1");
    EXPECT_NEAR(StrToMoney(totals[m.money]), e.money, 0.005);
    EXPECT_NEAR(StrToMoney(totals[m.number]), e.number, 0.005);
    // Holds for the type window as well, whose grid does total the profit: its field has no
    // NDETAIL in its name. `count` is used because brackets would create the entry being looked
    // for.
    EXPECT_FALSE(totals.count("SELL_GAIN_MONEY"));
}

// The rows drawn by their bill's status and kind: an unapproved receipt on RGB(221,255,230),
// an unapproved return on RGB(255,243,238), an approved return on RGB(255,240,255), an approved
// receipt on the grid's own colour, each in the window-text font; a selected row keeps the
// highlight with the font RGB(208,255,220) unapproved and white approved.
TEST_P(LineQueryCaseTest, RowsAreDrawnByTheirBillsStatusAndKind)
{
    const MemberCases &m = GetParam();
    auto form = open(m.formKey);
    ASSERT_TRUE(form);
    struct Colours
    {
        // An invalid `brush` stands for the grid's own colour, for which no fixed value is
        // expected.
        QColor brush, font, selectedFont;
    };
    const QColor text = ui::toQColor(ui::clWindowText);
    // The selected font depends on the status alone and the background on status and kind. An
    // approved receipt is the one combination without a colour of its own.
    auto expectedOf = [&](bool approved, bool receipt) {
        if (!approved)
            return Colours{receipt ? QColor(221, 255, 230) : QColor(255, 243, 238), text, QColor(208, 255, 220)};
        return Colours{receipt ? QColor() : QColor(255, 240, 255), text, QColor(Qt::white)};
    };
    std::set<std::pair<bool, bool>> seen;
    TQXQuery &q = *form->Query;
    // Moves the query's cursor along with the row asked about, so the current record and the row
    // number always mean the same line.
    for (q.First(); !q.Eof(); q.Next()) {
        const bool approved = q.FieldByName("STATUS")->AsString() == u8s("已审核");
        const bool receipt = q.FieldByName("BILL_TYPE")->AsString() == u8s(m.family->receipt);
        SCOPED_TRACE(q.FieldByName("BILL_ID")->AsString().toStdString());
        seen.insert({approved, receipt});
        const Colours e = expectedOf(approved, receipt);
        TCellAttr plain, selected;
        // `RecNo` counts from 1 and the grid's rows from 0, hence the minus 1. The two calls
        // differ in the second member alone, which marks the row as selected.
        form->DBGrid1->ApplyCellAttr(nullptr, plain, TGridDrawState{q.RecNo() - 1, false, false});
        form->DBGrid1->ApplyCellAttr(nullptr, selected, TGridDrawState{q.RecNo() - 1, true, false});
        // For an approved receipt it is enough that the row does not take the colour of an
        // approved return, the one it would get if the kind were ignored.
        if (e.brush.isValid())
            EXPECT_EQ(plain.Brush, e.brush);
        else
            EXPECT_NE(plain.Brush, QColor(255, 240, 255));
        EXPECT_EQ(plain.FontColor, e.font);
        EXPECT_EQ(selected.FontColor, e.selectedFont);
    }
    // Without this the loop could pass on lines that show one colour. Bills 0, 1, 4 and 9 are
    // examples of the four combinations.
    EXPECT_EQ(seen.size(), 4u); // every status and kind among the lines
}

// `number`: the stored quantity the shown one copies (the find searches that column).
std::vector<QueryCase> familyCases(const char *deepNode, const char *returned, const char *number)
{
    // `QueryCase` holds bare pointers, so the composed texts need an owner that lives as long as
    // the program. A deque leaves its elements in place when it grows at the end; a vector could
    // move the strings and leave earlier pointers dangling.
    static std::deque<std::string> keep; // the texts outlive the cases
    const char *type = keep.emplace_back(std::string("B.BILL_TYPE = '") + returned + "'").c_str();
    // Returns are negative and so never reach 6. Bill 10's second line, 2 * 3 = 6, just meets the
    // limit and shows that equality counts.
    const char *quantity = keep.emplace_back(std::string("A.") + number + " >= 6").c_str();
    // The nodes are the same for regions and types. The finds cover a text, a date and a number,
    // some at the root and some below it, so that find and node have to work together. `deepNode`
    // lets the windows differ in the level they test.
    return {{"G001", {}, "1 = 1"},
            {deepNode, {}, "1 = 1"},
            {"001", {"状态", "等于", "已审核"}, "B.STATUS = '已审核'"},
            {"G001", {"单据类别", "等于", returned}, type},
            {"001001", {"单据日期", "大于等于", "2026-03-01"}, "B.BILL_DATE >= '2026-03-01'"},
            {"001", {"产品数量", "大于等于", "6"}, quantity},
            {"002", {}, "1 = 1"}};
}

// Each entry joins a form key to the column its tree filters on. The return type and the quantity
// column passed to `familyCases` must belong to the family named beside them.
INSTANTIATE_TEST_SUITE_P(
    Members, LineQueryCaseTest,
    ::testing::Values(
        MemberCases{"StockProviderRegionQueryForm", &kPurchase, "B.PROVIDER_REGION_ID", "NDETAIL_STOCK_MONEY",
                    "NDETAIL_STOCK_NUMBER", familyCases("001001001", "采购退货", "DETAIL_STOCK_NUMBER")},
        MemberCases{"StockEndproductTypeQueryForm", &kPurchase, "A.ENDPRODUCT_TYPE_ID", "NDETAIL_STOCK_MONEY",
                    "NDETAIL_STOCK_NUMBER", familyCases("001001", "采购退货", "DETAIL_STOCK_NUMBER")},
        MemberCases{"SellEndproductTypeQueryForm", &kSale, "A.ENDPRODUCT_TYPE_ID", "NDETAIL_SELL_MONEY",
                    "NDETAIL_SELL_NUMBER", familyCases("001001001", "销售退货", "DETAIL_SELL_NUMBER")},
        MemberCases{"SellClientRegionQueryForm", &kSale, "B.CLIENT_REGION_ID", "NDETAIL_SELL_MONEY",
                    "NDETAIL_SELL_NUMBER", familyCases("001001", "销售退货", "DETAIL_SELL_NUMBER")}),
    [](const ::testing::TestParamInfo<MemberCases> &i) {
        // Cuts the nine characters of "QueryForm", so StockProviderRegionQueryForm becomes
        // StockProviderRegion. gtest wants names that are unique and made of letters, digits and
        // underscores; a key with another ending would be cut in the wrong place.
        return std::string(i.param.formKey).substr(0, std::string(i.param.formKey).size() - 9);
    });

// The find dialog's tree pickers: the region (or product type) picked lists the lines of its
// subtree only.
TEST_F(LineQueryFormsTest, ARegionOrTypePickedInTheFindListsItsSubtreesLines)
{
    // `column` is where the picked code is stored, which is not the column of the window's own
    // tree: the type windows are asked for a region, and the region window for a type.
    struct Case
    {
        const char *formKey, *field, *node, *column;
        const Family *family;
    };
    const Case cases[] = {
        {"SellEndproductTypeQueryForm", "客户区域", "001001", "B.CLIENT_REGION_ID", &kSale},
        {"StockEndproductTypeQueryForm", "厂商区域", "001", "B.PROVIDER_REGION_ID", &kPurchase},
        {"SellClientRegionQueryForm", "产品类别", "001001", "A.ENDPRODUCT_TYPE_ID", &kSale},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formKey);
        auto form = open(c.formKey);
        ASSERT_TRUE(form);
        const QString node = QString::fromLatin1(c.node);
        // Two dialogs are nested here. The find dialog opens on the click below, and the callback
        // then prepares the answer for the picker that opens from it. Both have to be arranged
        // beforehand, since the click does not return until the dialogs are closed.
        linequerytests::answerFindThroughPicker(c.field, [node] {
            whenModalShownAs<TSelectCodeTreeForm>([node](TSelectCodeTreeForm *picker) {
                billlisttests::selectTreeNode(*picker->QXTreeView, node);
                picker->Button_ok->click();
            });
        });
        form->button_find->click();
        testhelpers::processEvents();
        ASSERT_TRUE(form->Query->Active());
        // The tree is left as the window opened it, so the picked code is the sole condition. For
        // provider region 001 that means 22 lines: 8 from P0's bills and 16 from P1's, less the 2
        // of bill 7, which is stored under 002.
        const Expected e =
            expected(*c.family, QStringLiteral("SUBSTR(%1, 1, %2) = '%3'").arg(c.column).arg(node.size()).arg(node));
        EXPECT_GT(e.lines, 0);
        // Shows that the picked code narrowed the list, as an ignored condition would give all 48
        // lines.
        EXPECT_LT(e.lines, expected(*c.family, "1 = 1").lines);
        EXPECT_EQ(form->Query->RecordCount(), e.lines) << form->Statement().sql().toStdString();
        EXPECT_NEAR(footer(*form, c.family == &kSale ? "NDETAIL_SELL_MONEY" : "NDETAIL_STOCK_MONEY"), e.money, 0.005);
    }
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(" | ").toStdString();
}

TEST_F(LineQueryFormsTest, ACancelledFirstFindListsNothingUntilTheNextFind)
{
    // The window is made by hand in this test, because `open` would answer the first find and here
    // it has to be rejected.
    DateDescending = true; // the program-wide switch, read before the window is made
    whenModalShown([](QDialog *d) { d->reject(); });
    std::unique_ptr<TLineQueryForm> w(
        qobject_cast<TLineQueryForm *>(ProgramWindowFactory("StockProviderRegionQueryForm")({})));
    showActive(w.get());
    testhelpers::processEvents();
    EXPECT_EQ(w->QX3DLabel1->Caption(), u8s("查找条件：不显示资料"));
    // The sort question was never answered, so the order is by bill number alone, and
    // `DateDescending` has no effect on it yet.
    EXPECT_EQ(w->SortClause, " ORDER BY B.BILL_ID");
    ASSERT_TRUE(w->Query->Active());
    // The query is open but empty, so code that reads the grid has a valid dataset even though
    // nothing was asked for.
    EXPECT_EQ(w->Query->RecordCount(), 0);
    // Changing the node must not bring up lines by itself: the cancelled find stays in force until
    // a new one is answered.
    billlisttests::selectTreeNode(*w->QXTreeView, "001");
    EXPECT_EQ(w->Query->RecordCount(), 0);
    // The next find asks the order: the bill date, newest first.
    answerFind({}, 1);
    w->button_find->click();
    testhelpers::processEvents();
    // With the switch on, both parts of the order are turned, the date and the bill number.
    EXPECT_EQ(w->SortClause, " ORDER BY B.BILL_DATE DESC,B.BILL_ID DESC");
    // The node chosen while the list was empty still applies, so the find lists that subtree and
    // not all lines.
    const Expected e = expected(kPurchase, "SUBSTR(B.PROVIDER_REGION_ID, 1, 3) = '001'");
    ASSERT_EQ(w->Query->RecordCount(), e.lines);
    // Dates are stored as year-month-day with leading zeros, so comparing them as text gives their
    // order in time.
    w->Query->First();
    const QString first = w->Query->FieldByName("BILL_DATE")->AsString();
    w->Query->Last();
    EXPECT_GT(first, w->Query->FieldByName("BILL_DATE")->AsString());
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(" | ").toStdString();
}

TEST_F(LineQueryFormsTest, TheSaleCostAndProfitFollowTheCurrencyRight)
{
    // One more bill with round numbers. The find for X1 keeps the generated lines out, so the
    // footer equals the single line.
    db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, STATUS, BILL_DATE, "
            "CLIENT_RECORD_ID, CLIENT_REGION_ID) VALUES ('X1', 'X1', '销售出库', '未审核', '2026-08-01', 'P0', '002')");
    db.exec("INSERT INTO QX_SELL_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, "
            "ENDPRODUCT_NAME, DETAIL_SELL_NUMBER, DETAIL_SELL_COST_PRICE, DETAIL_STAX_SHOULD_MONEY) VALUES "
            "('X1', 1, '002', 'E3', '产品3', 2, 10.5, 30)");
    const Find justX1{"单据编号", "等于", "X1"};
    for (const char *key : {"SellEndproductTypeQueryForm", "SellClientRegionQueryForm"}) {
        SCOPED_TRACE(key);
        auto form = open(key, justX1);
        ASSERT_EQ(form->Query->RecordCount(), 1);
        // Cost is quantity times cost price, 2 * 10.5 = 21, and the profit is the amount with tax
        // less the cost, 30 - 21 = 9.
        EXPECT_EQ(form->Query->FieldByName("SELL_COST_MONEY")->AsString(), "21");
        EXPECT_EQ(form->Query->FieldByName("SELL_GAIN_MONEY")->AsString(), "9");
        // Behind the amount with tax; only the type window totals the profit.
        const int due = form->DBGrid1->VisualIndexOf("NDETAIL_SELL_TAX_SHOULD_MONEY");
        // The three columns stand in a row behind the amount with tax: cost price at +1, cost at
        // +2, profit at +3.
        EXPECT_EQ(form->DBGrid1->VisualIndexOf("DETAIL_SELL_COST_PRICE"), due + 1);
        EXPECT_EQ(form->DBGrid1->VisualIndexOf("SELL_GAIN_MONEY"), due + 3);
        // The fifth letter of the key tells the windows apart: E in SellEndproductTypeQueryForm, C
        // in SellClientRegionQueryForm.
        EXPECT_EQ(form->DBGrid1->FooterText(due + 3), QString(key[4] == 'E' ? "9" : ""));
    }
    // Without the currency right of the window's own program: no cost column, none printed.
    grant(1, 6, {kYes, kYes, kYes, kYes, kYes, kYes, u8s("否")});
    auto form = open("SellEndproductTypeQueryForm", justX1);
    for (const char *f : {"DETAIL_SELL_COST_PRICE", "SELL_COST_MONEY", "SELL_GAIN_MONEY"}) {
        EXPECT_LT(form->DBGrid1->VisualIndexOf(f), 0) << f;
        for (const TPrintFields &p : form->Columns.ListPrint)
            EXPECT_NE(p.FieldName, f);
    }
    // The field can still be read but is empty, so the profit is withheld from the data too and
    // not just hidden in the grid.
    EXPECT_TRUE(form->Query->FieldByName("SELL_GAIN_MONEY")->AsString().isEmpty());
    // The right belongs to a program, not to sales as a whole: the region window is not ruled by
    // (1, 6) and keeps its profit column.
    auto region = open("SellClientRegionQueryForm", justX1);
    EXPECT_GE(region->DBGrid1->VisualIndexOf("SELL_GAIN_MONEY"), 0);
}

TEST_F(LineQueryFormsTest, EmptyLayoutsGiveTheDefaultColumnOrder)
{
    struct Order
    {
        const char *formKey;
        QStringList captions;
    };
    // Captions of the visible columns from left to right. The partner's number comes late, after
    // the note, though the partner's name stands near the front.
    const QStringList purchase = {"状态", "单据类别", "单据编号", "单据日期", "厂商名称", "产品编号", "产品名称",
                                  "产品规格", "单位", "产品数量", "产品单价", "产品金额", "优惠金额", "实售金额",
                                  "税率", "纳税金额", "应付金额", "备注", "厂商编号", "修改人员", "修改日期",
                                  "建档人员", "建档日期"};
    // Differs from the purchase list by the client's captions, the amount receivable and the three
    // cost columns before the note.
    const QStringList sale = {"状态", "单据类别", "单据编号", "单据日期", "客户名称", "产品编号", "产品名称",
                              "产品规格", "单位", "产品数量", "产品单价", "产品金额", "优惠金额", "实售金额",
                              "税率", "纳税金额", "应收金额", "成本价", "成本金额", "销售利润", "备注",
                              "客户编号", "修改人员", "修改日期", "建档人员", "建档日期"};
    QStringList saleRegion = sale;
    // The region window adds the product type right after the client's number; the type window
    // does not show it as a column.
    saleRegion.insert(saleRegion.indexOf("客户编号") + 1, "产品类别");
    for (const Order &o : {Order{"StockProviderRegionQueryForm", purchase}, Order{"SellEndproductTypeQueryForm", sale},
                           Order{"SellClientRegionQueryForm", saleRegion}}) {
        SCOPED_TRACE(o.formKey);
        auto form = open(o.formKey);
        QStringList shown;
        // Hidden columns are skipped, so a column that exists but is not shown neither fails the
        // comparison nor fills a gap in it.
        for (int i = 0; i < form->DBGrid1->model()->columnCount(); ++i)
            if (form->DBGrid1->ColumnVisible(i))
                shown << form->DBGrid1->model()->headerData(i, Qt::Horizontal).toString();
        QStringList want;
        for (const QString &c : o.captions)
            want << u8s(c.toUtf8().constData());
        EXPECT_EQ(shown, want);
        if (o.formKey[0] == 'S' && o.formKey[1] == 't')
            testhelpers::grabToPng(form.get(), "stock_provider_region_query");
        else
            testhelpers::grabToPng(form.get(), o.formKey);
    }
}

// Each window writes its own default rows, every column of every row, into the layout tables
// it finds empty, and leaves a table that holds a row alone. The sale line queries' client
// kind row is 50 wide (the client register writes 20).
TEST_F(LineQueryFormsTest, EmptyLayoutTablesGetTheWindowsOwnDefaultRows)
{
    auto rowsOf = [this](const char *table) {
        // Reads a layout table as one line of text per row, in layout order, so a difference shows
        // as readable text. The eight values are joined by blanks; trimming removes the blank left
        // by an empty order type, so "BILL_ID 单据编号 String T 20 10 1" ends with its order number.
        QStringList out;
        auto q = db.prepare(QStringLiteral("SELECT FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, "
                                           "FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_ORDER, "
                                           "COALESCE(FIELD_ORDER_TYPE, '') FROM %1 ORDER BY FIELD_ORDER")
                                .arg(QString::fromLatin1(table)));
        while (q.step()) {
            QStringList row;
            for (int i = 0; i < 8; ++i)
                row << q.text(i);
            out << row.join(' ').trimmed();
        }
        return out;
    };
    // Converts the literals, so that the expected rows below can be written the way `rowsOf`
    // prints them.
    auto rows = [](std::initializer_list<const char *> list) {
        QStringList out;
        for (const char *r : list)
            out << u8s(r);
        return out;
    };
    // After the names come the type, the find type, the field width, the display width and the
    // order. The orders may have gaps: the note stands at 21 to stay behind the other fields.
    const QStringList saleHeader = rows({"BILL_ID 单据编号 String T 20 10 1", "BILL_DATE 单据日期 Date D 0 10 2",
                                         "CLIENT_NAME 客户名称 String DT 20 20 3",
                                         "BILL_EMPLOYEE_NAME 经办人员 String DT 20 10 5",
                                         "BILL_TEXT_NOTE 备注 String T 160 80 21"});
    const QStringList saleLines = rows(
        {"DETAIL_RECORD_ID 序号 Float T 0 5 1", "ENDPRODUCT_ID 产品编号 String DT 50 20 2",
         "ENDPRODUCT_NAME 产品名称 String DT 50 20 3", "ENDPRODUCT_STANDARD 产品规格 String DT 30 20 4",
         "ENDPRODUCT_UNIT 单位 String DT 10 4 5", "NDETAIL_SELL_NUMBER 产品数量 Float T 0 10 6",
         "DETAIL_SELL_PRICE 产品单价 Float T 0 10 7", "NDETAIL_SELL_MONEY 产品金额 Float T 0 10 8",
         "NDETAIL_SELL_KICKBACK_MONEY 优惠金额 Float T 0 10 9", "NDETAIL_SELL_SHOULD_MONEY 实售金额 Float T 0 10 10",
         "DETAIL_SELL_TAX_RATE 税率 Float T 0 10 11", "NDETAIL_SELL_TAX_MONEY 纳税金额 Float T 0 10 12",
         "NDETAIL_SELL_TAX_SHOULD_MONEY 应收金额 Float T 0 10 13", "SELL_NOTE 备注 String T 160 80 21"});
    const QStringList clients = rows(
        {"CLIENT_ID 客户编号 String T 20 13 1 是", "CLIENT_NAME 客户名称 String T 50 30 2 是",
         "CLIENT_REGION_NAME 客户区域 String T 20 20 3", "CLIENT_RELATION_NAME 联系人员 String T 20 20 4",
         "CLIENT_PHONE 联系电话 String T 60 20 5", "CLIENT_TEXT_FIELD4 邮编 String T 50 10 6",
         "CLIENT_KIND_NAME 客户类别 String DT 50 20 7 是", "CLIENT_EMPLOYEE_NAME 主管员工 String DT 20 20 8 是",
         "CLIENT_ADD 客户地址 String DT 120 60 21 是", "CLIENT_TEXT_NOTE 客户备注 String T 160 80 26"});
    const QStringList purchaseHeader = rows({"BILL_ID 单据编号 String T 20 10 1", "BILL_DATE 单据日期 Date D 0 10 2",
                                             "PROVIDER_NAME 厂商名称 String DT 20 20 3",
                                             "BILL_EMPLOYEE_NAME 经办人员 String DT 20 10 5",
                                             "BILL_TEXT_NOTE 备注 String T 160 80 21"});
    const QStringList purchaseLines = rows(
        {"DETAIL_RECORD_ID 序号 Float T 0 5 1", "ENDPRODUCT_ID 产品编号 String DT 50 20 2",
         "ENDPRODUCT_NAME 产品名称 String DT 50 20 3", "ENDPRODUCT_STANDARD 产品规格 String DT 30 20 4",
         "ENDPRODUCT_UNIT 单位 String DT 10 4 5", "NDETAIL_STOCK_NUMBER 产品数量 Float T 0 10 6",
         "DETAIL_STOCK_PRICE 产品单价 Float T 0 10 7", "NDETAIL_STOCK_MONEY 产品金额 Float T 0 10 8",
         "NDETAIL_STOCK_KICKBACK_MONEY 优惠金额 Float T 0 10 9", "NDETAIL_STOCK_SHOULD_MONEY 实售金额 Float T 0 10 10",
         "DETAIL_STOCK_TAX_RATE 税率 Float T 0 10 11", "NDETAIL_STOCK_TAX_MONEY 纳税金额 Float T 0 10 12",
         "NDETAIL_STOCK_TAX_SHOULD_MONEY 应付金额 Float T 0 10 13", "STOCK_NOTE 备注 String T 160 80 21"});
    const QStringList providers = rows(
        {"PROVIDER_ID 厂商编号 String T 20 13 1 是", "PROVIDER_NAME 厂商名称 String T 50 30 2 是",
         "PROVIDER_REGION_NAME 厂商区域 String T 20 20 3", "PROVIDER_RELATION_NAME 联系人员 String T 20 20 4",
         "PROVIDER_PHONE 联系电话 String T 60 20 5", "PROVIDER_TEXT_FIELD4 邮编 String T 50 10 6",
         "PROVIDER_TEXT_FIELD1 厂商类别 String DT 50 20 7 是", "PROVIDER_EMPLOYEE_NAME 主管员工 String DT 20 20 8 是",
         "PROVIDER_ADD 厂商地址 String DT 120 60 21 是", "PROVIDER_TEXT_NOTE 厂商备注 String T 160 80 26"});
    struct Case
    {
        const char *formKey;
        // The partner table has to be the third entry, as the second half of the test picks it by
        // that position.
        std::vector<std::pair<const char *, QStringList>> tables;
    };
    const Case cases[] = {
        {"SellEndproductTypeQueryForm",
         {{"SYS_SELL_MASTER_FIELD_TABLE", saleHeader}, {"SYS_SELL_DETAIL_FIELD_TABLE", saleLines},
          {"SYS_CLIENT_FIELD_TABLE", clients}}},
        {"SellClientRegionQueryForm",
         {{"SYS_SELL_MASTER_FIELD_TABLE", saleHeader}, {"SYS_SELL_DETAIL_FIELD_TABLE", saleLines},
          {"SYS_CLIENT_FIELD_TABLE", clients}}},
        {"StockProviderRegionQueryForm",
         {{"SYS_STOCK_MASTER_FIELD_TABLE", purchaseHeader}, {"SYS_STOCK_DETAIL_FIELD_TABLE", purchaseLines},
          {"SYS_PROVIDER_FIELD_TABLE", providers}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formKey);
        // Needed for each case: the two sale windows use the same three tables, and rows written
        // by the first would otherwise be taken for the second's.
        for (const auto &[table, want] : c.tables)
            db.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        auto form = open(c.formKey);
        ASSERT_TRUE(form);
        for (const auto &[table, want] : c.tables)
            EXPECT_EQ(rowsOf(table), want) << table;
        form.reset();
        // A table holding a row keeps it alone.
        const char *partners = c.tables[2].first;
        // Leaves the row with order 1. If the window filled up partly written tables, the deleted
        // rows would be back after the second opening.
        db.exec(QStringLiteral("DELETE FROM %1 WHERE FIELD_ORDER > 1").arg(QString::fromLatin1(partners)));
        auto again = open(c.formKey);
        // The expected list is in layout order too, so its first entry is the row that was kept.
        EXPECT_EQ(rowsOf(partners), c.tables[2].second.mid(0, 1)) << partners;
    }
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(" | ").toStdString();
}

// The find text above the grid is 10 pixels narrower than its panel and centred; the link
// buttons under the grid are 137 wide, their strip centred.
TEST_F(LineQueryFormsTest, TheTitleAndTheLinkButtonsStandAsDesigned)
{
    for (const char *key : {"SellEndproductTypeQueryForm", "SellClientRegionQueryForm", "StockProviderRegionQueryForm"}) {
        SCOPED_TRACE(key);
        auto form = open(key);
        ASSERT_TRUE(form);
        const QWidget *panel = form->QX3DLabel1->parentWidget();
        // Together with the width below this leaves 5 pixels on either side.
        EXPECT_EQ(form->QX3DLabel1->x(), 5);
        EXPECT_EQ(form->QX3DLabel1->width(), panel->width() - 10);
        EXPECT_EQ(form->QXTreeView->width(), 220);
        for (QPushButton *b : {form->SpeedButton2, form->SpeedButton4, form->SpeedButton1, form->SpeedButton5})
            EXPECT_EQ(b->width(), 137) << b->text().toStdString();
        // Twice the left edge plus the strip's width equals the panel's width when the strip is
        // centred. An odd remainder cannot be split evenly: a strip of 600 in a panel of 701
        // stands at 50 and gives -1, hence the tolerance of 1.
        EXPECT_LE(std::abs(2 * form->Panel3->x() + form->Panel3->width() - form->Panel6->width()), 1);
    }
}

TEST_F(LineQueryFormsTest, ALayoutRowThatIsNoColumnIsDescribedButNeitherShownNorSearched)
{
    // The window leaves a layout table alone once it holds a row, so these two rows are the whole
    // line layout in this test.
    db.exec("INSERT INTO SYS_STOCK_DETAIL_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, "
            "FIELD_DISPLAY_WIDTH, FIELD_ORDER) VALUES ('NDETAIL_STOCK_NUMBER', '产品数量', 'Float', 'T', '10', '1'), "
            "('STOCK_TEXT_FIELD3', '备用三', 'String', 'T', '10', '2')");
    auto form = open("StockProviderRegionQueryForm");
    // Searches by caption, because the field name is one of the things being checked. The pointer
    // goes into the window's own list and is valid while the window lives and the list is
    // unchanged.
    auto find = [&](const char *field) -> const TFieldsData * {
        for (const TFieldsData &d : form->FindFields)
            if (d.DisplayName == u8s(field))
                return &d;
        return nullptr;
    };
    ASSERT_TRUE(find("备用三") && find("产品数量"));
    // The layout row asks for find type T, but the window drops it, as there is no column to
    // search; a negative index below means the grid has none either.
    EXPECT_TRUE(find("备用三")->FindType.isEmpty());
    EXPECT_LT(form->DBGrid1->VisualIndexOf("STOCK_TEXT_FIELD3"), 0);
    // The shown quantity is searched by the stored one.
    EXPECT_EQ(find("产品数量")->FieldName, "DETAIL_STOCK_NUMBER");
    EXPECT_EQ(find("产品数量")->FindType, "T");
}

TEST_F(LineQueryFormsTest, TheDrillDownsOpenOnTheCurrentLine)
{
    auto form = open("StockEndproductTypeQueryForm", {"单据编号", "等于", "B05"});
    // Bill 5 has `1 + 5 % 3` = 3 lines. The current line is then moved off the first, so a button
    // that ignored the cursor could open the wrong product.
    ASSERT_EQ(form->Query->RecordCount(), 3);
    form->Query->Last();
    QString bill, provider, product;
    // Each window is modal, so the function that reads and closes it is set up before the click.
    // It copies the value out because the window is gone once the click returns.
    whenModalShownAs<TShowStockEndproductDetailForm>([&](TShowStockEndproductDetailForm *w) {
        bill = w->BillList->FieldByName("BILL_ID")->AsString();
        w->reject();
    });
    form->SpeedButton2->click();
    EXPECT_EQ(bill, "B05");
    whenModalShownAs<TShowProviderForm>([&](TShowProviderForm *w) {
        provider = w->ProviderRecordId;
        w->close();
    });
    form->SpeedButton1->click();
    // Bill 5 belongs to partner 5 % 3 = 2.
    EXPECT_EQ(provider, "P2");
    whenModalShownAs<TShowEndProductForm>([&](TShowEndProductForm *w) {
        product = w->SourceQuery->FieldByName("ENDPRODUCT_ID")->AsString();
        w->close();
    });
    form->SpeedButton5->click();
    EXPECT_EQ(product, form->Query->FieldByName("ENDPRODUCT_ID")->AsString());
    EXPECT_TRUE(form->SpeedButton2->isEnabled() && form->SpeedButton1->isEnabled() && form->SpeedButton5->isEnabled());
    // A sale line opens its sale bill.
    auto sale = open("SellEndproductTypeQueryForm");
    ASSERT_GT(sale->Query->RecordCount(), 1);
    sale->Query->Last();
    // Emptied because it still holds B05 from the purchase part; the check for a non-empty value
    // at the end relies on this.
    bill.clear();
    whenModalShownAs<TShowSellEndproductDetailForm>([&](TShowSellEndproductDetailForm *w) {
        bill = w->QyNewMaster->FieldByName("BILL_ID")->AsString();
        w->reject();
    });
    sale->SpeedButton2->click();
    EXPECT_EQ(bill, sale->Query->FieldByName("BILL_ID")->AsString());
    EXPECT_FALSE(bill.isEmpty());
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(" | ").toStdString();
}

TEST_F(LineQueryFormsTest, AnEmptyListAnswersTheDocumentAndPartnerButtons)
{
    // Rejecting the first find is what leaves the list empty, so the window is again made without
    // `open`.
    whenModalShown([](QDialog *d) { d->reject(); });
    std::unique_ptr<TLineQueryForm> w(
        qobject_cast<TLineQueryForm *>(ProgramWindowFactory("SellClientRegionQueryForm")({})));
    showActive(w.get());
    testhelpers::processEvents();
    w->SpeedButton4->click();
    w->SpeedButton1->click();
    w->SpeedButton5->click();
    // Two texts for three clicks: the document button and the partner button each explain
    // themselves, in the order clicked, while the product button does nothing on an empty list.
    EXPECT_EQ(boxes.texts(), QStringList({u8s("没有产品销售记录,不能有产品销售电子文档"), u8s("该单据没有客户资料")}));
}

} // namespace

// The find dialog's value pickers: the client kind, the bill's employee and a spare text
// field's value list (a line layout row searched by its list), each picked in its own window,
// list the lines of that value only.
TEST_F(LineQueryFormsTest, AKindAnEmployeeOrAListedValuePickedInTheFindListsItsLines)
{
    // The fixture generates no kinds, employees or value lists, so the rows the pickers offer are
    // added here, before the window opens.
    db.exec("INSERT INTO QX_CLIENT_KIND_TABLE (CLIENT_KIND_ID, CLIENT_KIND_NAME, CLIENT_KIND_ORDER) "
            "VALUES ('K1', '零售', 1), ('K2', '批发', 2)");
    // P1 alone gets the second kind, which makes 8 bills of two lines, 16 of the 48.
    db.exec("UPDATE QX_CLIENT_TABLE SET CLIENT_KIND_ID = CASE CLIENT_RECORD_ID WHEN 'P1' THEN 'K2' ELSE 'K1' END");
    db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, COMPANY_NAME, PRIOR_ID, ORDER_ID) "
            "VALUES ('G001', '晴川商贸', 'G002', 1), ('001', '销售部', 'G001', 1)");
    db.exec("INSERT INTO QX_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, COMPANY_ID) "
            "VALUES ('R1', '00001', '王一', '001'), ('R2', '00002', '李四', '001')");
    // The digits after the letter decide: S01, S05, S09 and so on up to S21, six bills with 12
    // lines between them.
    db.exec("UPDATE QX_SELL_MASTER_TABLE SET BILL_EMPLOYEE_NAME = '李四' WHERE CAST(SUBSTR(BILL_ID, 2) AS INTEGER) % 4 = 1");
    db.exec("INSERT INTO QX_SELL_TEXT_FIELD1_TABLE (SELL_TEXT_FIELD1) VALUES ('加急'), ('普通')");
    // Marks the second line of a bill, so this condition picks single lines out of bills, where
    // the other two pick whole bills.
    db.exec("UPDATE QX_SELL_DETAIL_TABLE SET SELL_TEXT_FIELD1 = CASE WHEN DETAIL_RECORD_ID = 2 THEN '加急' ELSE '普通' END");
    // The fresh installation's line layout, and the spare field offered with its value list.
    SeedBillListLayouts(SaleBillListMember());
    // Added after the seeding, on purpose: a table that already holds a row is not given the
    // default layout, and this would then be the sole line field. Find type DT is what offers the
    // field with a list to pick from.
    db.exec("INSERT INTO SYS_SELL_DETAIL_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, "
            "FIELD_DISPLAY_WIDTH, FIELD_ORDER) VALUES ('SELL_TEXT_FIELD1', '交货方式', 'String', 'DT', '10', '15')");
    // ASSERT leaves this lambda and not the test, so a row that is not found is reported and the
    // picker is still confirmed by its caller.
    auto chooseRow = [](TQuery &q, const char *field, const char *value) {
        ASSERT_TRUE(q.Locate(QString::fromLatin1(field), u8s(value))) << value;
    };
    struct Case
    {
        const char *field, *picked, *where;
        // Runs while the find dialog is open and arranges the answer for the picker about to
        // appear. It captures by reference, so the cases must not outlive `chooseRow`.
        std::function<void()> pick;
    };
    const Case cases[] = {
        {"客户类别", "批发", "C.CLIENT_KIND_ID = 'K2'",
         [&] {
             whenModalShownAs<TSelectForm>([&](TSelectForm *picker) {
                 chooseRow(picker->Query_Select, "CLIENT_KIND_NAME", "批发");
                 picker->Button_OK->click();
             });
         }},
        {"经办人员", "李四", "B.BILL_EMPLOYEE_NAME = '李四'",
         [&] {
             whenModalShownAs<TSelectEmployeeForm>([&](TSelectEmployeeForm *picker) {
                 // The employees are listed by department, so the node has to be selected before
                 // the row can be located.
                 billlisttests::selectTreeNode(*picker->QXTreeView, "001");
                 chooseRow(*picker->Query_Select, "EMPLOYEE_ID", "00002");
                 picker->Button_OK->click();
             });
         }},
        {"交货方式", "加急", "A.SELL_TEXT_FIELD1 = '加急'",
         [&] {
             whenModalShownAs<TSelectForm>([&](TSelectForm *picker) {
                 chooseRow(picker->Query_Select, "SELL_TEXT_FIELD1", "加急");
                 picker->Button_OK->click();
             });
         }},
    };
    auto form = open("SellEndproductTypeQueryForm");
    ASSERT_TRUE(form);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        linequerytests::answerFindThroughPicker(c.field, c.pick, 1, "等于");
        form->button_find->click();
        testhelpers::processEvents();
        ASSERT_TRUE(form->Query->Active()) << boxes.texts().join(" | ").toStdString();
        // The caption shows the picked name, not the key behind it: the kind is filtered as K2 but
        // shown by its name.
        EXPECT_EQ(form->QX3DLabel1->Caption(), u8s("查找条件： ") + u8s(c.field) + u8s(" 等于 ") + u8s(c.picked))
            << form->QX3DLabel1->Caption().toStdString();
        const Expected e = expected(kSale, QString::fromUtf8(c.where));
        EXPECT_GT(e.lines, 0);
        // Each picked value covers a part of the lines, so a find that dropped its condition would
        // be noticed here.
        EXPECT_LT(e.lines, expected(kSale, "1 = 1").lines);
        EXPECT_EQ(form->Query->RecordCount(), e.lines) << form->Statement().sql().toStdString();
        EXPECT_NEAR(footer(*form, "NDETAIL_SELL_MONEY"), e.money, 0.005);
    }
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(" | ").toStdString();
}

TEST_F(LineQueryFormsTest, TheWindowsLookAsTheLineQueryDesignHasThem)
{
    struct Case
    {
        // A null `png` means that the window is checked but no picture is written.
        const char *formKey, *png;
    };
    for (const Case &c : {Case{"StockProviderRegionQueryForm", "line_query_tree_purchase_region"},
                          Case{"StockEndproductTypeQueryForm", "line_query_tree_purchase_type"},
                          Case{"SellEndproductTypeQueryForm", nullptr},
                          Case{"SellClientRegionQueryForm", "line_query_tree_sale_region"}}) {
        SCOPED_TRACE(c.formKey);
        auto form = open(c.formKey);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->QXTreeView->width(), 220);
        // The trailing number is the same colour with blue in the highest byte: 0xF7F797 is blue
        // F7, green F7, red 97, so the bytes are in reverse order to the QColor arguments. The
        // grid colours below are noted the same way.
        EXPECT_EQ(form->QXTreeView->palette().color(QPalette::Base), QColor(0x97, 0xF7, 0xF7)); // 0xF7F797
        EXPECT_EQ(form->QXTreeView->viewport()->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(form->DBGrid1->Color(), ui::fromQColor(QColor(0xCB, 0x97, 0xFF)));      // 0xFF97CB
        EXPECT_EQ(form->DBGrid1->FixedColor(), ui::fromQColor(QColor(0x46, 0xC2, 0xFF))); // 0xFFC246
        EXPECT_EQ(form->DBGrid1->FooterColor(), ui::fromQColor(QColor(Qt::yellow)));
        for (QPushButton *b : {form->SpeedButton2, form->SpeedButton4, form->SpeedButton1, form->SpeedButton5})
            EXPECT_EQ(b->width(), 137) << b->text().toStdString();
        if (c.png)
            testhelpers::grabToPng(form.get(), c.png);
    }
}

TEST_F(LineQueryFormsTest, WithoutTheProductRightTheProductCardIsRefusedByAnApplicationBox)
{
    // The fourth flag is the one taken away. The program is the product register's and not the
    // query window's, so the window itself still opens and lists its lines.
    grant(4, 1, {kYes, kYes, kYes, u8s("否"), kYes, kYes, kYes});
    auto form = open("StockProviderRegionQueryForm");
    ASSERT_GT(form->Query->RecordCount(), 0);
    // Made after the window is open, so it holds nothing but the box raised by the click.
    testhelpers::MessageResponder refusal;
    form->SpeedButton5->click();
    ASSERT_EQ(refusal.texts(), QStringList{u8s("您没有在程序\"库存产品资料录入编辑\"中的权限")});
    // A null owner means the box belongs to the application and not to the query window.
    EXPECT_EQ(refusal.shown().front().request.owner, nullptr);
    // The refusal comes on the click; the button is not greyed out, neither before nor after.
    EXPECT_TRUE(form->SpeedButton5->isEnabled());
}
