// The two in/out line queries opened through their registered form keys on generated bills
// (three levels of in/out and product types, in and out bills over six months, approved and
// not, amount-only lines, cost prices set and blank): per window a table of tree nodes and
// finds whose lines and footers match a join written by hand, costs rounded as the window
// rounds; the last node built chosen again after the selection was cleared; the in/out
// figures by layout and right; the colours; the columns the two windows share.
#include "shell/forms/FormsTestSupport.h"
#include "analysis/queries/LineQueryTestSupport.h"
#include "bills/lists/BillListTestSupport.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "analysis/queries/LineQueryFormUnit.h"
#include "analysis/queries/members/LineQueryFormsUnit.h"
#include "attachments/windows/AttachmentListForm.h"
#include "bills/lists/LineQueryColumnsUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/QXExcelUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QDir>
#include <algorithm>
#include <map>

using linequerytests::answerFind;
using linequerytests::Find;

namespace {

// The value that grants a right in the grant() call below and the seven flags passed there.
const QString kYes = u8s("是");

// Shared fixture: each test gets a fresh set of generated bills and helpers that open a window,
// compute the expected figures by separate SQL and read the grid's footers. The seeding happens in
// the constructor, so a test body can open a window at once.
class InOutLineQueryTest : public FormsTest
{
protected:
    InOutLineQueryTest()
    {
        InstallProgramWindows();
        InstallComponentDialogs();
        // DataFolder is pointed at this fixture's folder before any window opens, and the
        // destructor empties it again so that the path does not carry over into the next test.
        DataFolder = fixture.path();
        QDir(fixture.path()).mkpath("DataFile");
        for (int program : {2, 3})
            grant(3, program, {kYes, kYes, kYes, kYes, kYes, kYes, kYes});
        generate();
    }
    ~InOutLineQueryTest() override { DataFolder.clear(); }

    // Types on three levels; 24 bills over six months, every third an out-bill, every other
    // one approved; each bill's type one of four; lines with cost prices set or blank, every
    // seventh line amount-only.
    void generate()
    {
        // Each level of a type adds three digits to its parent's code, so a subtree is exactly the
        // codes that begin with the node's code. G001 is the root and prefixes no code. The
        // product types below use the same codes, which lets one list of nodes serve both windows.
        db.exec("INSERT INTO QX_INTO_TYPE_TABLE (INTO_TYPE_ID, INTO_TYPE_NAME, PRIOR_ID, ORDER_ID) VALUES "
                "('001', '调拨', 'G001', 1), ('001001', '库间', '001', 1), ('001001001', '北库', '001001', 1), "
                "('002', '报损', 'G001', 2)");
        db.exec("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, PRIOR_ID, "
                "ORDER_ID) VALUES ('001', '五金', 'G001', 1), ('001001', '螺丝', '001', 1), "
                "('001001001', '细牙', '001001', 1), ('002', '电器', 'G001', 2)");
        const char *types[] = {"001001001", "001001", "001", "002"};
        // Runs on across the bills instead of restarting with each one, so the blank quantities
        // and blank costs fall on different positions within a bill. The 24 bills hold one, two or
        // three lines in turn, 48 together.
        int line = 0;
        for (int i = 0; i < 24; ++i) {
            const bool out = i % 3 == 2;
            const QString bill = QStringLiteral("R%1").arg(i, 2, 10, QChar('0'));
            // Integer division gives neighbouring bills the same type: bills 0 and 1 get
            // 001001001, 2 and 3 get 001001, 4 and 5 get 001, 6 and 7 get 002, then it starts
            // over. The day is i + 1, at most 24, so each date exists in its month.
            db.execValues("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, INTO_TYPE_ID, "
                          "STATUS, BILL_DATE, BILL_EMPLOYEE_NAME) VALUES (?, ?, ?, ?, ?, ?, '王一')",
                          {bill, bill, u8s(out ? "出库单据" : "入库单据"), QString::fromLatin1(types[(i / 2) % 4]),
                           u8s(i % 2 ? "未审核" : "已审核"),
                           QStringLiteral("2026-%1-%2").arg(1 + i % 6, 2, 10, QChar(u'0')).arg(1 + i, 2, 10, QChar(u'0'))});
            // An out-bill has i % 3 == 2 and therefore three lines, so the 8 out-bills hold 24
            // lines and the 16 in-bills the other 24.
            for (int j = 0; j < 1 + i % 3; ++j, ++line) {
                // The product type shifts with the line, so one bill's lines can belong to
                // different nodes of the product tree while they share the bill's in/out type.
                const int product = (i + j) % 4;
                const bool amountOnly = line % 7 == 3;
                const QVariant qty = amountOnly ? QVariant() : QVariant((j + 1) * (i % 4 + 1));
                // The money is deliberately not quantity times price: bill 4, second line, has
                // quantity 2 at 2.5 but money 24.5. A footer that recomputed the amount instead of
                // summing the stored one would not match.
                const double money = 10.25 * (j + 1) + i;
                // Blank cost prices on every fifth line; the others round at the decimals.
                const QVariant cost = line % 5 == 1 ? QVariant() : QVariant(1.333 + j);
                const QString side = out ? "OUT" : "INTO";
                // Only the columns of the bill's own side are written, so %1 turns the same
                // statement into an in line or an out line.
                db.execValues(QStringLiteral("INSERT INTO QX_ENDPRODUCT_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
                                             "ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_UNIT, "
                                             "DETAIL_%1_NUMBER, DETAIL_%1_PRICE, DETAIL_%1_MONEY, DETAIL_%1_COST_PRICE) "
                                             "VALUES (?, ?, ?, ?, ?, '个', ?, 2.5, ?, ?)")
                                  .arg(side),
                              {bill, j + 1, QString::fromLatin1(types[product]), QStringLiteral("E%1").arg(product),
                               u8s("产品") + QString::number(product), qty, money, cost});
            }
        }
    }

    // Creates the window by its form key, answers the find dialog that comes up on showing it, and
    // hands the shown window to the caller, who owns it. With the default find it lists the whole
    // data. An unregistered key fails the test and returns null, which callers check for.
    std::unique_ptr<TLineQueryForm> open(const char *formKey, const Find &find = {})
    {
        const TProgramWindowFactory factory = ProgramWindowFactory(QString::fromLatin1(formKey));
        EXPECT_TRUE(bool(factory)) << formKey;
        if (!factory)
            return nullptr;
        std::unique_ptr<TLineQueryForm> form(qobject_cast<TLineQueryForm *>(factory({})));
        EXPECT_NE(form, nullptr);
        // Must be armed before the window is shown: the find dialog runs its own loop during the
        // showing, and nothing after showActive would run until it is answered.
        answerFind(find, linequerytests::kNoSortQuestion);
        showActive(form.get());
        testhelpers::processEvents();
        return form;
    }

    // The figures a window has to show for one selection. Money is checked on the in side and
    // quantity on the out side, the costs on both.
    struct Expected
    {
        int lines;
        double intoMoney, outNumber, intoCost, outCost;
    };
    // The hand-written join; each line's cost rounded to the window's decimals before summing.
    Expected expected(const QString &where, int decimals)
    {
        // The aliases are part of the contract with the callers: A is the bill line and B its
        // bill, and each condition passed in has to name its columns that way.
        const QString from = QStringLiteral(" FROM QX_ENDPRODUCT_DETAIL_TABLE A JOIN QX_ENDPRODUCT_MASTER_TABLE B "
                                            "ON A.BILL_RECORD_ID = B.BILL_RECORD_ID WHERE ") +
                             where;
        // TOTAL skips NULLs and gives 0.0 where SUM would give NULL, so a selection without lines
        // on one side still yields a number to compare.
        auto total = [&](const QString &expression) {
            return db.value(QStringLiteral("SELECT TOTAL(%1)").arg(expression) + from).toDouble();
        };
        const QString d = QString::number(decimals);
        // A blank cost price or quantity makes the product NULL, which IFNULL counts as 0.
        // Rounding comes before summing because the results differ: at two decimals, three lines
        // of 1.333 give 3 x 1.33 = 3.99, while rounding their sum 3.999 gives 4.00. The values
        // stand in the order of the fields of Expected.
        return {db.value(QStringLiteral("SELECT COUNT(*)") + from).toInt(), total("A.DETAIL_INTO_MONEY"),
                total("A.DETAIL_OUT_NUMBER"),
                total("ROUND(IFNULL(A.DETAIL_INTO_COST_PRICE * A.DETAIL_INTO_NUMBER, 0), " + d + ")"),
                total("ROUND(IFNULL(A.DETAIL_OUT_COST_PRICE * A.DETAIL_OUT_NUMBER, 0), " + d + ")")};
    }

    // Reads a footer as the user sees it, by parsing its text back into a number. The column is
    // found by field name because the two windows order their columns differently.
    double footer(TLineQueryForm &form, const char *field)
    {
        const int column = form.DBGrid1->VisualIndexOf(QString::fromLatin1(field));
        EXPECT_GE(column, 0) << field;
        return StrToMoney(form.DBGrid1->FooterText(column));
    }

    // A fingerprint of the bill tables: line count, in money and out quantity, then each bill's
    // number, status, kind and type. Taken before and after a run, it shows that querying left
    // these unchanged.
    QString billTables()
    {
        return db.value("SELECT COUNT(*) || '/' || TOTAL(DETAIL_INTO_MONEY) || '/' || TOTAL(DETAIL_OUT_NUMBER) "
                        "FROM QX_ENDPRODUCT_DETAIL_TABLE")
                   .toString() +
               db.value("SELECT GROUP_CONCAT(BILL_ID || STATUS || BILL_TYPE || INTO_TYPE_ID) FROM "
                        "QX_ENDPRODUCT_MASTER_TABLE")
                   .toString();
    }

    // Collects the message boxes that come up during a test; the tests read its count and texts to
    // show that none appeared, or which one did.
    testhelpers::MessageResponder boxes;
};

// One selection and its expected lines: the tree node to choose, the condition entered in the find
// dialog, and that same condition as SQL. The node is left out of the SQL, since the test adds it
// for the window's own tree column.
struct QueryCase
{
    const char *node;
    Find find;
    const char *where;
};

// One window under test. The tree column is what tells the two apart: one tree narrows by the
// line's product type, the other by the bill's in/out type.
struct MemberCases
{
    const char *formKey;
    const char *treeColumn;
    std::vector<QueryCase> cases;
};

class InOutLineCaseTest : public InOutLineQueryTest, public ::testing::WithParamInterface<MemberCases>
{
};

TEST_P(InOutLineCaseTest, EachNodeAndFindListsTheLinesOfTheJoinWithTheirSums)
{
    const MemberCases &m = GetParam();
    const QString before = billTables();
    // One window serves the whole table of cases, so each find meets whatever the previous one
    // left behind.
    auto form = open(m.formKey);
    ASSERT_TRUE(form);
    for (const QueryCase &c : m.cases) {
        const QString node = QString::fromLatin1(c.node);
        SCOPED_TRACE(std::string(c.node) + " " + (c.find.field ? c.find.field : "all") + " " +
                     (c.find.value ? c.find.value : ""));
        billlisttests::selectTreeNode(*form->QXTreeView, node);
        // Armed after the node is chosen and right before the click, so the answer waits for the
        // dialog this click opens.
        answerFind(c.find, linequerytests::kNoSortQuestion);
        form->button_find->click();
        testhelpers::processEvents();
        ASSERT_TRUE(form->Query->Active()) << boxes.texts().join(" | ").toStdString();
        QString where = QString::fromUtf8(c.where);
        // The root adds no condition. Any other node takes its whole subtree by prefix: 001001
        // becomes SUBSTR(column, 1, 6) = '001001', which matches 001001 and 001001001 but not 001.
        if (node != QLatin1String("G001"))
            where += QStringLiteral(" AND SUBSTR(%1, 1, %2) = '%3'").arg(m.treeColumn).arg(node.size()).arg(node);
        const Expected e = expected(where, form->MoneyDecimals);
        EXPECT_EQ(form->Query->RecordCount(), e.lines) << form->Statement().sql().toStdString();
        // Without this, a condition that matches nothing would pass with empty sums on both sides.
        EXPECT_GT(e.lines, 0);
        EXPECT_NEAR(footer(*form, "DETAIL_INTO_MONEY"), e.intoMoney, 0.005);
        EXPECT_NEAR(footer(*form, "DETAIL_OUT_NUMBER"), e.outNumber, 0.005);
        EXPECT_NEAR(footer(*form, "DETAIL_INTO_COST_MONEY_NEW"), e.intoCost, 0.005);
        EXPECT_NEAR(footer(*form, "DETAIL_OUT_COST_MONEY_NEW"), e.outCost, 0.005);
        // The footer under the bill kind is the number of lines listed, not a sum.
        EXPECT_EQ(footer(*form, "BILL_TYPE"), e.lines);
    }
    // The window is closed before the comparison, so anything it might write on closing would show
    // as well.
    form.reset();
    EXPECT_EQ(billTables(), before);
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(" | ").toStdString();
}

// Print hands the chooser the window's report key and template caption, the printable fields
// as the export's columns, and under each money and quantity column its footer: the in money
// and the out quantity of every line listed.
TEST_P(InOutLineCaseTest, PrintHandsTheKeyTheColumnsAndTheTotalsOfTheLines)
{
    const MemberCases &m = GetParam();
    auto form = open(m.formKey);
    ASSERT_TRUE(form);
    QString key, title, name;
    QStringList columns;
    std::map<QString, QString> totals;
    // Takes the place of showing the chooser and copies what it was given. Columns and totals are
    // parallel lists: entry i of the totals belongs to column i, and an empty field name there
    // means the column has no footer.
    form->RunPrintChooser = [&](TSelectPrintTableForm &chooser) {
        key = chooser.ReportKey;
        title = chooser.SingleTitle;
        name = chooser.QXExcel->ReportName;
        for (size_t i = 0; i < chooser.ExcelColumns.size(); ++i) {
            columns << chooser.ExcelColumns[i].FieldName;
            if (!chooser.ExcelTotals[i].FieldName.isEmpty())
                totals[chooser.ExcelColumns[i].FieldName] = chooser.ExcelTotals[i].FieldName;
        }
    };
    form->button_print->click();
    // The windows differ in report key and report name but share the template caption. The product
    // window's report key is not its form key: it lacks the ending "Form".
    const bool byType = QString::fromLatin1(m.formKey) == "IntoOutTypeQueryForm";
    EXPECT_EQ(key, byType ? "IntoOutTypeQueryForm" : "IntoOutEndproductQuery");
    EXPECT_EQ(title, u8s("设置产品入出库明细(报表模版)"));
    EXPECT_EQ(name, byType ? u8s("产品入出库明细报表") : u8s("产品入出库明细"));
    QStringList printable;
    for (const TPrintFields &p : form->Columns.ListPrint)
        if (!p.FieldName.isEmpty())
            printable << p.FieldName;
    EXPECT_EQ(columns, printable);
    for (const auto &[field, total] : totals)
        EXPECT_TRUE(field.contains("_MONEY") || field.contains("_NUMBER")) << field.toStdString();
    // No node was chosen and open() asked for the whole data, so the totals cover all 48 lines.
    const Expected e = expected("1 = 1", form->MoneyDecimals);
    EXPECT_NEAR(StrToMoney(totals["DETAIL_INTO_MONEY"]), e.intoMoney, 0.005);
    EXPECT_NEAR(StrToMoney(totals["DETAIL_OUT_NUMBER"]), e.outNumber, 0.005);
}

// The cases both windows share; only the deep node differs, a third-level one for products and a
// second-level one for in/out types. The out-bill case at the root lists 24 lines. Dates are
// stored as year-month-day text, so the SQL comparison by text is also one by time.
std::vector<QueryCase> cases(const char *deepNode)
{
    return {{"G001", {}, "1 = 1"},
            {deepNode, {}, "1 = 1"},
            {"001", {"状态", "等于", "已审核"}, "B.STATUS = '已审核'"},
            {"G001", {"单据类别", "等于", "出库单据"}, "B.BILL_TYPE = '出库单据'"},
            {"001001", {"单据日期", "大于等于", "2026-03-01"}, "B.BILL_DATE >= '2026-03-01'"},
            {"002", {}, "1 = 1"}};
}

INSTANTIATE_TEST_SUITE_P(Members, InOutLineCaseTest,
                         ::testing::Values(MemberCases{"IntoOutEndproductQueryForm", "A.ENDPRODUCT_TYPE_ID",
                                                       cases("001001001")},
                                           MemberCases{"IntoOutTypeQueryForm", "B.INTO_TYPE_ID", cases("001001")}),
                         [](const ::testing::TestParamInfo<MemberCases> &i) {
                             // Drops the last four characters, so IntoOutTypeQueryForm runs as
                             // IntoOutTypeQuery. The name has to stay free of punctuation, as
                             // GoogleTest requires of parameter names.
                             return std::string(i.param.formKey).substr(0, std::string(i.param.formKey).size() - 4);
                         });

// The find dialog's in/out type tree picker: the type picked lists the lines of its subtree's
// bills only.
TEST_F(InOutLineQueryTest, AnInOutTypePickedInTheFindListsItsSubtreesLines)
{
    auto form = open("IntoOutEndproductQueryForm");
    ASSERT_TRUE(form);
    linequerytests::answerFindThroughPicker(
        "入出库类别",
        [] {
            // Runs inside the find dialog, just before the picker's button is pressed, so this
            // answer is the one the picker meets.
            testhelpers::whenModalShownAs<TSelectIntoTypeForm>([](TSelectIntoTypeForm *picker) {
                billlisttests::selectTreeNode(*picker->QXTreeView, QStringLiteral("001001"));
                picker->Button_ok->click();
            });
        },
        linequerytests::kNoSortQuestion);
    form->button_find->click();
    testhelpers::processEvents();
    ASSERT_TRUE(form->Query->Active());
    // Written as a prefix because the picked type stands for its subtree. Bills of types 001001
    // and 001001001 hold 24 of the 48 lines, so the next checks can tell a narrowed list from an
    // empty and from a full one.
    const Expected e = expected("SUBSTR(B.INTO_TYPE_ID, 1, 6) = '001001'", form->MoneyDecimals);
    EXPECT_GT(e.lines, 0);
    EXPECT_LT(e.lines, expected("1 = 1", form->MoneyDecimals).lines);
    EXPECT_EQ(form->Query->RecordCount(), e.lines) << form->Statement().sql().toStdString();
    EXPECT_NEAR(footer(*form, "DETAIL_INTO_MONEY"), e.intoMoney, 0.005);
    EXPECT_NEAR(footer(*form, "DETAIL_OUT_NUMBER"), e.outNumber, 0.005);
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(" | ").toStdString();
}

TEST_F(InOutLineQueryTest, TheLastNodeChosenAgainAfterTheSelectionWasClearedKeepsItsSubtree)
{
    for (const char *key : {"IntoOutEndproductQueryForm", "IntoOutTypeQueryForm"}) {
        SCOPED_TRACE(key);
        auto form = open(key);
        billlisttests::selectTreeNode(*form->QXTreeView, "001001");
        const int subtree = form->Query->RecordCount();
        ASSERT_GT(subtree, 0);
        form->QXTreeView->setCurrentItem(nullptr);
        // The change handler is called by hand with no node, which has to close the query.
        // Choosing the same node afterwards must then query again, although it is the node that
        // was built last.
        form->QXTreeViewChange(nullptr);
        EXPECT_FALSE(form->Query->Active());
        billlisttests::selectTreeNode(*form->QXTreeView, "001001");
        EXPECT_EQ(form->Query->RecordCount(), subtree);
        // Equal counts alone would also hold if the node never narrowed anything; this shows that
        // the count is that of a subtree. In the in/out type window it is 24 of 48.
        EXPECT_LT(subtree, db.value("SELECT COUNT(*) FROM QX_ENDPRODUCT_DETAIL_TABLE").toInt());
    }
}

TEST_F(InOutLineQueryTest, Screenshots)
{
    for (const char *key : {"IntoOutEndproductQueryForm", "IntoOutTypeQueryForm"}) {
        auto form = open(key);
        // Makes sure the picture shows a filled list; each window gets its own file, named by its
        // key.
        ASSERT_GT(form->Query->RecordCount(), 0);
        EXPECT_FALSE(form->SpeedButton1->isVisible()); // no partner card
        testhelpers::grabToPng(form.get(), QStringLiteral("in_out_line_query_") + QString::fromLatin1(key));
    }
}

TEST_F(InOutLineQueryTest, ACancelledFirstFindListsNothing)
{
    // open() is not used here because it would answer the dialog with a find; this test needs the
    // very first dialog dismissed.
    testhelpers::whenModalShown([](QDialog *d) { d->reject(); });
    std::unique_ptr<TLineQueryForm> w(
        qobject_cast<TLineQueryForm *>(ProgramWindowFactory("IntoOutTypeQueryForm")({})));
    showActive(w.get());
    testhelpers::processEvents();
    EXPECT_EQ(w->QX3DLabel1->Caption(), u8s("查找条件：不显示资料"));
    // Cancelling leaves the query open with no rows, unlike clearing the tree selection, which
    // closes it. The sort stays at the bill number.
    ASSERT_TRUE(w->Query->Active());
    EXPECT_EQ(w->Query->RecordCount(), 0);
    EXPECT_EQ(w->SortClause, " ORDER BY B.BILL_ID");
}

// The in/out figures by the line layout's rows and the money right.
TEST(InOutLineColumns, TheFiguresFollowTheLayoutsRowsAndTheCostsTheMoneyRight)
{
    // Builds a layout row by hand, so the column builder is tested without a window or a database.
    // Rows are numeric unless the caller changes the type, as is done for the bill number below.
    auto row = [](const char *field, const char *caption) {
        TFieldConfigRow r;
        r.FieldName = QString::fromLatin1(field);
        r.DisplayName = u8s(caption);
        r.FieldType = QStringLiteral("Float");
        return r;
    };
    struct Case
    {
        std::vector<TFieldConfigRow> detail;
        bool moneyRight;
        QStringList figures; // in/out fields described, in order
    };
    const auto number = row("DETAIL_NUMBER", "数量"), price = row("DETAIL_PRICE", "单价"),
               money = row("DETAIL_MONEY", "金额"), rate = row("DETAIL_TAX_RATE", "税率"),
               tax = row("DETAIL_TAX_MONEY", "税金"), withTax = row("DETAIL_TAX_SHOULD_MONEY", "含税"),
               blank = row("DETAIL_PRICE", "");
    // Each generic DETAIL_ row yields an in and an out column, the in group first. Within a group
    // the order is the builder's: price comes before quantity although the layout names quantity
    // first. The money right decides only the cost columns, as the second case keeps its money. In
    // the last case the row with a blank caption yields no price column.
    const Case cases[] = {
        {{number, price, money}, true,
         {"DETAIL_INTO_PRICE", "DETAIL_INTO_NUMBER", "DETAIL_INTO_MONEY", "DETAIL_INTO_COST_MONEY_NEW",
          "DETAIL_OUT_PRICE", "DETAIL_OUT_NUMBER", "DETAIL_OUT_MONEY", "DETAIL_OUT_COST_MONEY_NEW"}},
        {{number, price, money}, false,
         {"DETAIL_INTO_PRICE", "DETAIL_INTO_NUMBER", "DETAIL_INTO_MONEY", "DETAIL_OUT_PRICE", "DETAIL_OUT_NUMBER",
          "DETAIL_OUT_MONEY"}},
        {{price, money, rate, tax, withTax}, true, {}}, // no DETAIL_NUMBER row: no figure at all
        {{number, blank, rate, tax, withTax}, false,
         {"DETAIL_INTO_NUMBER", "DETAIL_INTO_TAX_RATE", "DETAIL_INTO_TAX_MONEY", "DETAIL_I_TAX_SHOULD_MONEY",
          "DETAIL_OUT_NUMBER", "DETAIL_OUT_TAX_RATE", "DETAIL_OUT_TAX_MONEY", "DETAIL_O_TAX_SHOULD_MONEY"}},
    };
    for (const Case &c : cases) {
        TLineQueryLayouts l;
        l.Master = {row("BILL_ID", "单据编号")};
        l.Master[0].FieldType = QStringLiteral("String");
        l.Detail = c.detail;
        l.MoneyRight = c.moneyRight;
        const TBillListColumns columns = BuildLineQueryColumns(InOutProductTypeLineColumns(), l);
        QStringList figures, printed;
        // Picks out the in/out figures by name. The tax-inclusive amounts need their own prefixes,
        // since they are named DETAIL_I_ and DETAIL_O_. A field that merely begins with INTO_ is
        // not caught, because the test asks for an underscore before it.
        for (const TFieldsData &d : columns.Fields)
            if (d.FieldName.contains(QLatin1String("_INTO_")) || d.FieldName.contains(QLatin1String("_OUT_")) ||
                d.FieldName.startsWith(QLatin1String("DETAIL_I_")) || d.FieldName.startsWith(QLatin1String("DETAIL_O_"))) {
                figures << d.FieldName;
                // Computed costs are never offered to the find dialog.
                if (d.FieldName.contains(QLatin1String("COST"))) {
                    EXPECT_TRUE(d.FindType.isEmpty());
                }
            }
        for (const TPrintFields &p : columns.ListPrint)
            printed << p.FieldName;
        EXPECT_EQ(figures, c.figures);
        // The cost column has to be printable exactly when it is described, so a user without the
        // money right does not get it through printing either.
        EXPECT_EQ(printed.contains("DETAIL_INTO_COST_MONEY_NEW"), c.figures.contains("DETAIL_INTO_COST_MONEY_NEW"));
        // The bills' audit columns serve the find dialog only.
        EXPECT_EQ(columns.Fields.back().FieldName, "EDIT_DATE");
        EXPECT_FALSE(printed.contains("EDIT_DATE"));
    }
    // An empty header layout: nothing after the fixed head.
    TLineQueryLayouts empty;
    // The quantity row alone would give figures under a filled header; with an empty header even
    // these are left out and two fields remain.
    empty.Detail = {number};
    EXPECT_EQ(BuildLineQueryColumns(InOutIntoTypeLineColumns(), empty).Fields.size(), 2u);
}

TEST_F(InOutLineQueryTest, TheSeededLayoutsGiveTheDefaultColumnOrderAndTheWindowsShareTheirWidths)
{
    // Captions of the visible columns in the model's order, so hidden columns do not disturb the
    // comparison.
    auto shown = [](TLineQueryForm &form) {
        QStringList out;
        for (int i = 0; i < form.DBGrid1->model()->columnCount(); ++i)
            if (form.DBGrid1->ColumnVisible(i))
                out << form.DBGrid1->model()->headerData(i, Qt::Horizontal).toString();
        return out;
    };
    auto form = open("IntoOutEndproductQueryForm");
    QStringList wantUtf;
    for (const char *c : {"状态", "单据类别", "单据编号", "单据日期", "入出库类别", "产品编号", "产品名称", "型号规格",
                          "单位", "入库数量", "入库单价", "入库金额", "出库数量", "出库单价", "出库金额", "入库成本",
                          "出库成本", "经办人员", "备注"})
        wantUtf << u8s(c);
    EXPECT_EQ(shown(*form), wantUtf);
    QStringList typeWant;
    // Two differences from the product window: the product type stands where that one shows the
    // in/out type, and the out cost comes before the in cost.
    for (const char *c : {"状态", "单据类别", "单据编号", "单据日期", "产品类别", "产品编号", "产品名称", "型号规格",
                          "单位", "入库数量", "入库单价", "入库金额", "出库数量", "出库单价", "出库金额", "出库成本",
                          "入库成本", "经办人员", "备注"})
        typeWant << u8s(c);
    auto other = open("IntoOutTypeQueryForm");
    EXPECT_EQ(shown(*other), typeWant);
    // A width set in one window is the other's.
    const int before = other->DBGrid1->ColumnWidth(other->DBGrid1->VisualIndexOf("ENDPRODUCT_NAME"));
    form->DBGrid1->SetColumnWidth(form->DBGrid1->VisualIndexOf("ENDPRODUCT_NAME"), before + 120);
    // Saved explicitly, then both windows are closed. The other one was opened before the change
    // and closes last, so its closing must not bring the old width back.
    form->DBGrid1->SaveLayout();
    form.reset();
    other.reset();
    auto again = open("IntoOutTypeQueryForm");
    // The width was raised by 120; asking for more than 100 leaves some room for the grid to
    // adjust it.
    EXPECT_GT(again->DBGrid1->ColumnWidth(again->DBGrid1->VisualIndexOf("ENDPRODUCT_NAME")), before + 100);
    // Both windows store their grid layout under a single form name, which is why they share
    // widths.
    EXPECT_EQ(db.value("SELECT COUNT(DISTINCT FORM_NAME) FROM SYS_INTO_OUT_QUERY_TABLE").toInt(), 1);
}

// 相关电子文档资料 of either in/out line query opens the documents of the current line's bill
// for browsing only: its 新增, 编辑 and 删除 stay disabled although the user holds every right,
// and the button is held while the documents are up.
TEST_F(InOutLineQueryTest, TheDocumentsOfALineOpenWithoutTheAddRight)
{
    for (const char *key : {"IntoOutEndproductQueryForm", "IntoOutTypeQueryForm"}) {
        SCOPED_TRACE(key);
        auto form = open(key);
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->Query->Active());
        ASSERT_GT(form->Query->RecordCount(), 0);
        // Each flag starts at the value that fails its check, so the test cannot pass if the
        // dialog never comes up or is of another kind.
        bool opened = false, held = false, add = true, edit = true, del = true;
        QString owner;
        testhelpers::whenModalShown([&](QDialog *d) {
            auto *list = qobject_cast<TAttachmentListForm *>(d);
            opened = list != nullptr;
            if (list) {
                // Has to be read while the dialog is up; after it closes the button is enabled
                // again, which is checked further down.
                held = !form->SpeedButton4->isEnabled();
                owner = list->OwnerKey;
                add = list->button_add->isEnabled();
                edit = list->button_edit->isEnabled();
                del = list->button_delete->isEnabled();
            }
            // Rejects whatever dialog came, even one of the wrong type, because the click below
            // does not return before it closes.
            d->reject();
        });
        form->SpeedButton4->click();
        testhelpers::processEvents();
        EXPECT_TRUE(opened);
        EXPECT_TRUE(held);
        EXPECT_EQ(owner, form->Query->FieldByName("BILL_RECORD_ID")->AsString());
        EXPECT_FALSE(add);
        EXPECT_FALSE(edit);
        EXPECT_FALSE(del);
        EXPECT_TRUE(form->SpeedButton4->isEnabled());
        EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(" | ").toStdString();
    }
}

// A layout table that refuses its first-run rows: the application's handler says so once, no
// row of that table stays written, and the window still opens and lists the lines, which the
// next opening seeds again.
TEST_F(InOutLineQueryTest, ARefusedFirstRunLayoutIsToldAndTheWindowStillOpens)
{
    for (const char *key : {"IntoOutEndproductQueryForm", "IntoOutTypeQueryForm"}) {
        SCOPED_TRACE(key);
        // The default rows are written when a window finds the table empty, so it is emptied for
        // each window; the previous round's second opening filled it again.
        db.exec("DELETE FROM SYS_INTO_OUT_MASTER_FIELD_TABLE");
        // The trigger makes SQLite abort each insert into this table with a known text, which the
        // message box must then contain.
        db.exec("CREATE TRIGGER NO_LAYOUT BEFORE INSERT ON SYS_INTO_OUT_MASTER_FIELD_TABLE "
                "BEGIN SELECT RAISE(ABORT, 'layout refused'); END");
        boxes.clear();
        auto form = open(key);
        ASSERT_TRUE(form);
        // One box, the engine's refusal as the handler words it.
        ASSERT_EQ(boxes.count(), 1) << boxes.texts().join(" | ").toStdString();
        EXPECT_TRUE(boxes.texts().first().contains(QLatin1String("layout refused")));
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM SYS_INTO_OUT_MASTER_FIELD_TABLE").toInt(), 0);
        EXPECT_TRUE(form->Query->Active());
        // The refused layout must not narrow the list: it still holds every bill line.
        EXPECT_EQ(form->Query->RecordCount(), db.value("SELECT COUNT(*) FROM QX_ENDPRODUCT_DETAIL_TABLE").toInt());
        form.reset();
        testhelpers::processEvents();
        // Dropped only after the first window is gone, so that the next opening can write its
        // rows. It also frees the trigger's name for the next round of the loop.
        db.exec("DROP TRIGGER NO_LAYOUT");
        boxes.clear();
        auto again = open(key);
        ASSERT_TRUE(again);
        EXPECT_GT(db.value("SELECT COUNT(*) FROM SYS_INTO_OUT_MASTER_FIELD_TABLE").toInt(), 0);
        EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(" | ").toStdString();
    }
}

} // namespace
