// The in/out statistics by product type and by in/out type, opened by their menu commands over
// generated in/out lines (three levels of product and in/out types, in- and out-bills over
// three months, approved and not, amount-only lines, cost prices set and blank). Every row of
// either mode equals an aggregate the test writes itself, type rows' costs rounded as the
// window rounds them, product rows' as summed;
// the lines behind a type row are its type's whole subtree, behind a product row its sums.
#include "analysis/summaries/SumWindowTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "Fun/QXTreeUnit.h"
#include "analysis/summaries/TypeSumFormUnit.h"
#include "bills/entry/BillLayoutDefaultsUnit.h"
#include "bills/movements/ShowNewIntoOutEndproductFormUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "Fun/QXSelectUnit.h"
#include "report/chooser/ListPrintUnit.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QRadioButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QTreeWidgetItem>

#include <cmath>

using testhelpers::clickButton;
using testhelpers::whenModalShown;
using testhelpers::whenModalShownAs;

namespace {

using sumtests::answerLater;
using sumtests::cents;
using sumtests::nodeOf;
using sumtests::u8s;

const std::vector<std::tuple<const char *, const char *, const char *, int>> kTypes = {
    {"002", "五金", "G001", 1},      {"002001", "螺丝", "002", 1}, {"002001001", "细牙", "002001", 1},
    {"001", "电器", "G001", 2},      {"001001", "家电", "001", 1}, {"001002", "厨电", "001", 2}};
const std::vector<std::tuple<const char *, const char *, const char *, int>> kIntoTypes = {
    {"001", "调拨", "G001", 1}, {"001001", "库间", "001", 1}, {"001001001", "北库", "001001", 1}, {"002", "报损", "G001", 2}};
// Products on inner and leaf types, one on the root code.
const std::vector<std::pair<const char *, const char *>> kProducts = {
    {"P1", "002001001"}, {"P2", "002001"}, {"P3", "002"}, {"P4", "001001"}, {"P5", "001002"}, {"P6", "G001"}};

// The summed columns checked, as the window names them.
const QStringList kChecked = {"DETAIL_INTO_NUMBER", "DETAIL_INTO_MONEY", "DETAIL_I_TAX_SHOULD_MONEY",
                              "DETAIL_I_COST_MONEY_NEW", "DETAIL_OUT_NUMBER", "DETAIL_OUT_MONEY",
                              "DETAIL_O_COST_MONEY_NEW", "DETAIL_NUMBER_FIELD1"};

// Rows as text, for readable failures.
std::vector<std::string> text(const std::vector<QStringList> &rows)
{
    std::vector<std::string> out;
    for (const QStringList &r : rows)
        out.push_back(r.join(' ').toStdString());
    return out;
}

class InOutSumTest : public sumtests::SumWindowTest
{
protected:
    void SetUp() override
    {
        SumWindowTest::SetUp();
        for (const char *program : {"产品入出库明细统计报表", "产品入出库分类统计报表"})
            grantAll("其它入出库管理", program);
        for (const auto &[code, name, prior, order] : kTypes)
            db.execValues("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, PRIOR_ID, "
                          "ORDER_ID) VALUES (?, ?, ?, ?)",
                          {code, u8s(name), prior, order});
        for (const auto &[code, name, prior, order] : kIntoTypes)
            db.execValues("INSERT INTO QX_INTO_TYPE_TABLE (INTO_TYPE_ID, INTO_TYPE_NAME, PRIOR_ID, ORDER_ID) "
                          "VALUES (?, ?, ?, ?)",
                          {code, u8s(name), prior, order});
        generate();
    }

    // Forty bills over three months, a third of them out-bills, a third unapproved, each of an
    // in/out type; a sixth of the lines amount-only, a fourth without a cost price.
    void generate()
    {
        QRandomGenerator random(20261228);
        const char *intoTypes[] = {"001001001", "001001", "001", "002"};
        for (int b = 0; b < 40; ++b) {
            const bool out = random.bounded(3) == 0;
            const QString record = QString("M%1").arg(b);
            db.execValues("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_DATE, BILL_TYPE, "
                          "STATUS, INTO_TYPE_ID) VALUES (?, ?, ?, ?, ?, ?)",
                          {record, record,
                           QString("2026-0%1-%2").arg(1 + random.bounded(3)).arg(1 + random.bounded(28), 2, 10, QChar('0')),
                           out ? u8s("出库单据") : u8s("入库单据"), random.bounded(3) == 0 ? u8s("未审核") : u8s("已审核"),
                           intoTypes[random.bounded(4)]});
            const int count = 1 + int(random.bounded(4));
            for (int n = 0; n < count; ++n) {
                const auto &[id, type] = kProducts[random.bounded(int(kProducts.size()))];
                const bool amountOnly = random.bounded(6) == 0;
                const QVariant qty = amountOnly ? QVariant() : QVariant((1 + random.bounded(40)) / 2.0);
                const double money = (100 + random.bounded(50000)) / 100.0;
                // A cost price a hair off the thousandths, so that no cost sum lies exactly on a
                // rounding half (where the order of summing would decide it).
                const QVariant cost =
                    random.bounded(4) == 0 ? QVariant() : QVariant((50 + random.bounded(3000)) / 1000.0 + 1e-7);
                const QString side = out ? "OUT" : "INTO";
                db.execValues(QString("INSERT INTO QX_ENDPRODUCT_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
                                      "ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_UNIT, "
                                      "DETAIL_%1_NUMBER, DETAIL_%1_MONEY, %2, DETAIL_%1_COST_PRICE, DETAIL_NUMBER_FIELD1) "
                                      "VALUES (?, ?, ?, ?, ?, '个', ?, ?, ?, ?, ?)")
                                  .arg(side, out ? "DETAIL_O_TAX_SHOULD_MONEY" : "DETAIL_I_TAX_SHOULD_MONEY"),
                              {record, n + 1, type, id, u8s("品") + id, qty, money, std::round(money * 113) / 100, cost, n});
            }
        }
    }

    // The aggregate of the lines under `where`, grouped by `key` (none: one row), one row per
    // group with lines: the key and the checked sums in cents, costs rounded as the window
    // rounds them (its decimals and rule; none: unrounded).
    std::vector<QStringList> aggregate(const QString &key, const TSqlCondition &where, const TTypeSumForm *rounding,
                                       const QString &order = QString())
    {
        const QString sql =
            QString("SELECT %1, COUNT(*), TOTAL(A.DETAIL_INTO_NUMBER), TOTAL(A.DETAIL_INTO_MONEY), "
                    "TOTAL(A.DETAIL_I_TAX_SHOULD_MONEY), SUM(A.DETAIL_INTO_COST_PRICE * A.DETAIL_INTO_NUMBER), "
                    "TOTAL(A.DETAIL_OUT_NUMBER), TOTAL(A.DETAIL_OUT_MONEY), "
                    "SUM(A.DETAIL_OUT_COST_PRICE * A.DETAIL_OUT_NUMBER), TOTAL(A.DETAIL_NUMBER_FIELD1) "
                    "FROM QX_ENDPRODUCT_DETAIL_TABLE A JOIN QX_ENDPRODUCT_MASTER_TABLE B ON "
                    "A.BILL_RECORD_ID = B.BILL_RECORD_ID WHERE %2 %3 %4")
                .arg(key.isEmpty() ? "''" : key, where.isEmpty() ? "1 = 1" : where.sql(),
                     key.isEmpty() ? QString() : " GROUP BY " + key, order.isEmpty() ? QString() : " ORDER BY " + order);
        std::vector<QStringList> out;
        db::Statement q = db.prepare(sql);
        q.bindValues(where.values());
        while (q.step()) {
            if (q.value(1).toInt() == 0)
                continue;
            QStringList row{q.value(0).toString()};
            for (int i = 2; i < 10; ++i) {
                double v = q.toDouble(i);
                if (rounding && (i == 5 || i == 8))
                    v = StrToMoney(RoundToText(rounding->MoneyDecimals, rounding->MoneyRule, v));
                row << QString::number(cents(v));
            }
            out.push_back(row);
        }
        return out;
    }

    static std::vector<QStringList> rowsOf(TDataSet *set, const QStringList &keys)
    {
        std::vector<QStringList> out;
        for (set->First(); !set->Eof(); set->Next()) {
            QStringList key;
            for (const QString &k : keys)
                key << set->FieldByName(k)->AsString();
            QStringList row{key.join('|')};
            for (const QString &s : kChecked)
                row << QString::number(cents(StrToMoney(set->FieldByName(s)->AsString())));
            out.push_back(row);
        }
        return out;
    }
};

struct Find
{
    const char *name;
    TSqlCondition condition;
};

struct Window
{
    const char *menu;
    bool intoTypeTree;
    std::vector<const char *> nodes;
};

const Window kWindows[] = {{"产品入出库明细统计报表", false, {"G001", "002", "002001", "002001001", "001"}},
                           {"产品入出库分类统计报表", true, {"G001", "001", "001001", "001001001", "002"}}};

class InOutSumWindowTest : public InOutSumTest, public ::testing::WithParamInterface<Window>
{
};

// The type rows and the product rows of every node and find equal the test's aggregate, in
// the tree's order; the footers equal the totals.
TEST_P(InOutSumWindowTest, EveryRowEqualsItsLines)
{
    const Window &win = GetParam();
    TTypeSumForm *w = open(win.menu);
    ASSERT_NE(w, nullptr);
    const std::vector<Find> finds = {
        {"all data", {}},
        {"approved", TSqlCondition("(B.STATUS = ?)", {u8s("已审核")})},
        {"out-bills", TSqlCondition("(B.BILL_TYPE = ?)", {u8s("出库单据")})},
        {"February", TSqlCondition("(B.BILL_DATE >= ? and B.BILL_DATE <= ?)", {"2026-02-01", "2026-02-28"})},
        {win.intoTypeTree ? "product type 002" : "in/out type 001",
         win.intoTypeTree ? ProductTypeLevelCondition("002", 1, "A") : IntoTypeLevelCondition("001", 1, "B")}};
    w->ProductOrder = " ORDER BY A.ENDPRODUCT_ID,A.ENDPRODUCT_NAME";
    for (const char *code : win.nodes) {
        const QString node = code;
        const int level = node == "G001" ? 0 : int(node.size() / 3);
        for (const Find &find : finds) {
            SCOPED_TRACE(std::string(code) + " / " + find.name);
            w->FindCondition = find.condition;
            w->TypeNodeId = w->ProductNodeId = w->Member.Marker;
            w->RadioButton3->click();
            w->QXTreeView->setCurrentItem(nodeOf(w->QXTreeView, node));
            testhelpers::processEvents();
            w->BuildTypeSum();
            ASSERT_EQ(w->NodeId, node);
            const TSqlCondition tree =
                level == 0 ? TSqlCondition()
                           : (win.intoTypeTree ? IntoTypeLevelCondition(node, level, "B")
                                               : ProductTypeLevelCondition(node, level, "A"));
            const TSqlCondition scope = tree.andWith(find.condition);
            std::vector<QStringList> expected;
            if (win.intoTypeTree) {
                // One row per top-level product type with lines, its subtree summed.
                for (const auto &[t, n, prior, o] : kTypes)
                    if (QString(prior) == "G001")
                        for (QStringList r : aggregate({}, scope.andWith(ProductTypeCodeCondition(t, "A")), w)) {
                            r[0] = t;
                            expected.push_back(r);
                        }
                std::sort(expected.begin(), expected.end(), [](const QStringList &a, const QStringList &b) {
                    auto order = [](const QString &t) { return t == "002" ? 1 : 2; };
                    return order(a[0]) < order(b[0]);
                });
            } else {
                // The node's own type, then per child the types of its subtree.
                const QString own = level == 0 ? "G001" : node;
                for (const QStringList &r :
                     aggregate("A.ENDPRODUCT_TYPE_ID", find.condition.andWith(TSqlCondition("A.ENDPRODUCT_TYPE_ID = ?", {own})),
                               w))
                    expected.push_back(r);
                std::vector<std::pair<int, QString>> children;
                for (const auto &[t, n, prior, o] : kTypes)
                    if (QString(prior) == own)
                        children.push_back({o, t});
                std::sort(children.begin(), children.end());
                for (const auto &[o, child] : children)
                    for (const QStringList &r :
                         aggregate("A.ENDPRODUCT_TYPE_ID", find.condition.andWith(ProductTypeCodeCondition(child, "A")),
                                   w, "A.ENDPRODUCT_TYPE_ID"))
                        expected.push_back(r);
            }
            EXPECT_EQ(text(rowsOf(w->QyTypeSum.get(), {"ENDPRODUCT_TYPE_ID"})), text(expected));
            EXPECT_TRUE(w->DBGrid1->isVisible());

            w->RadioButton4->click();
            testhelpers::processEvents();
            ASSERT_TRUE(w->DBGrid2->isVisible());
            EXPECT_EQ(text(rowsOf(w->Query, {"ENDPRODUCT_ID", "ENDPRODUCT_NAME", "ENDPRODUCT_UNIT"})),
                      text(aggregate("A.ENDPRODUCT_ID || '|' || A.ENDPRODUCT_NAME || '|' || A.ENDPRODUCT_UNIT", scope,
                                     nullptr, "A.ENDPRODUCT_ID")));
            const std::vector<QStringList> all = aggregate({}, scope, nullptr);
            const TListGridFooters footers(w->DBGrid2);
            EXPECT_EQ(QString::number(cents(StrToMoney(GetGridColumnValue(footers, "DETAIL_INTO_MONEY")))),
                      all.empty() ? "0" : all[0][2]);
            EXPECT_EQ(QString::number(cents(StrToMoney(GetGridColumnValue(footers, "DETAIL_OUT_NUMBER")))),
                      all.empty() ? "0" : all[0][5]);
        }
    }
}

// Both modes at the root with all data, for looking at; the buttons stand in their places.
TEST_P(InOutSumWindowTest, Screenshots)
{
    const Window &win = GetParam();
    TTypeSumForm *w = open(win.menu);
    ASSERT_NE(w, nullptr);
    const QString name = QString("in_out_sum_") + (win.intoTypeTree ? "by_into_type" : "by_product_type");
    sumtests::expectButtonPlaces(w);
    testhelpers::grabToPng(w, name + "_types");
    answerLater([](QDialog *sort) { clickButton(sort, u8s("确定")); });
    w->RadioButton4->click();
    testhelpers::processEvents();
    sumtests::expectButtonPlaces(w);
    testhelpers::grabToPng(w, name + "_products");
}

INSTANTIATE_TEST_SUITE_P(Windows, InOutSumWindowTest, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Window> &i) {
                             return std::string(i.param.intoTypeTree ? "ByIntoType" : "ByProductType");
                         });

// The lines behind a row of either mode, read back from the program's list: a type row's
// product type with all its sub-types within the node (under the product types, node "002",
// whose "002001" has the sub-type "002001001" with lines of its own, so its list holds more
// than its row sums; under the in/out types a top-level row's subtree within the in/out type),
// a product row the lines it sums.
TEST_F(InOutSumTest, TheLinesBehindATypeRowAreItsWholeSubtreeAndBehindAProductRowItsSums)
{
    const struct
    {
        const char *menu, *node, *nodeColumn;
        int moreThanTheRow; // type rows whose list holds more than the row sums
    } windows[] = {{"产品入出库明细统计报表", "002", "A.ENDPRODUCT_TYPE_ID", 2},
                   {"产品入出库分类统计报表", "001", "B.INTO_TYPE_ID", 0}};
    for (const auto &win : windows) {
        SCOPED_TRACE(win.menu);
        TTypeSumForm *w = open(win.menu);
        ASSERT_NE(w, nullptr);
        w->QXTreeView->setCurrentItem(nodeOf(w->QXTreeView, win.node));
        testhelpers::processEvents();
        w->ProductOrder = " ORDER BY A.ENDPRODUCT_ID";
        int moreThanTheRow = 0;
        for (QRadioButton *mode : {w->RadioButton3, w->RadioButton4}) {
            mode->click();
            testhelpers::processEvents();
            const bool typeRows = mode == w->RadioButton3;
            TDataSet *rows = typeRows ? static_cast<TDataSet *>(w->QyTypeSum.get()) : static_cast<TDataSet *>(w->Query);
            ASSERT_GT(rows->RecordCount(), 1);
            for (rows->First(); !rows->Eof(); rows->Next()) {
                const long long in = cents(rows->FieldByName("DETAIL_INTO_MONEY")->AsFloat());
                const long long out = cents(rows->FieldByName("DETAIL_OUT_NUMBER")->AsFloat());
                double shownIn = 0, shownOut = 0;
                QStringList listed;
                whenModalShownAs<TShowNewIntoOutEndproductForm>(
                    [&](TShowNewIntoOutEndproductForm *list) {
                        for (list->Query->First(); !list->Query->Eof(); list->Query->Next()) {
                            shownIn += list->Query->FieldByName("DETAIL_INTO_MONEY")->AsFloat();
                            shownOut += list->Query->FieldByName("DETAIL_OUT_NUMBER")->AsFloat();
                            // The list has no line record; the line's number field holds its place.
                            listed << list->Query->FieldByName("BILL_RECORD_ID")->AsString() + '/' +
                                          QString::number(int(list->Query->FieldByName("DETAIL_NUMBER_FIELD1")->AsFloat()));
                        }
                        list->button_close->click();
                    },
                    10000, [](TShowNewIntoOutEndproductForm *list) { return list->Query->Active(); });
                w->SpeedButton4->click();
                if (!typeRows) {
                    EXPECT_EQ(cents(shownIn), in) << rows->RecNo();
                    EXPECT_EQ(cents(shownOut), out) << rows->RecNo();
                    continue;
                }
                const QString type = rows->FieldByName("ENDPRODUCT_TYPE_ID")->AsString();
                SCOPED_TRACE(type.toStdString());
                db::Statement q = db.prepare(
                    QString("SELECT A.BILL_RECORD_ID || '/' || CAST(A.DETAIL_NUMBER_FIELD1 AS INTEGER) FROM QX_ENDPRODUCT_DETAIL_TABLE A "
                            "JOIN QX_ENDPRODUCT_MASTER_TABLE B ON A.BILL_RECORD_ID = B.BILL_RECORD_ID "
                            "WHERE A.ENDPRODUCT_TYPE_ID LIKE ? AND %1 LIKE ?")
                        .arg(win.nodeColumn));
                q.bindValues({type + '%', QString(win.node) + '%'});
                QStringList expected;
                while (q.step())
                    expected << q.value(0).toString();
                expected.sort();
                listed.sort();
                EXPECT_EQ(listed, expected);
                moreThanTheRow += cents(shownIn) != in;
            }
        }
        // Under the product types the rows of "002" and "002001" have sub-types with rows of
        // their own; the top-level rows of the in/out types each sum their whole subtree.
        EXPECT_EQ(moreThanTheRow, win.moreThanTheRow);
        w->close();
        testhelpers::processEvents();
    }
}

// The line layout orders the type rows' fields from the first position: a number field of
// the layout, wherever its row stands, is the type grid's first column; the product rows keep
// the statement's order (the product first).
TEST_F(InOutSumTest, ANumberFieldOfTheLineLayoutComesFirstInTheTypeGrid)
{
    SeedBillLayouts(TBillFamily::InOut);
    db.exec("INSERT INTO SYS_INTO_OUT_DETAIL_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, "
            "FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_ORDER) VALUES ('DETAIL_NUMBER_FIELD1', '件数', 'Float', 'T', 0, 10, 22)");
    for (const char *menu : {"产品入出库明细统计报表", "产品入出库分类统计报表"}) {
        SCOPED_TRACE(menu);
        TTypeSumForm *w = open(menu);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->DBGrid1->VisualIndexOf("DETAIL_NUMBER_FIELD1"), 0);
        EXPECT_EQ(w->DBGrid1->VisualIndexOf("ENDPRODUCT_TYPE_NAME"), 1);
        answerLater([](QDialog *sort) { clickButton(sort, u8s("确定")); });
        w->RadioButton4->click();
        testhelpers::processEvents();
        EXPECT_EQ(w->DBGrid2->VisualIndexOf("ENDPRODUCT_ID"), 0);
        EXPECT_GT(w->DBGrid2->VisualIndexOf("DETAIL_NUMBER_FIELD1"), w->DBGrid2->VisualIndexOf("DETAIL_OUT_MONEY"));
        w->close();
        testhelpers::processEvents();
    }
}

// "按产品类别汇总" under the in/out types builds the type rows first and places the buttons
// after (the product mode's still stand while the rows are made); under the product types it
// places them first.
TEST_F(InOutSumTest, TheTypeRadioPlacesTheButtonsBeforeOrAfterTheTypeRows)
{
    for (auto [menu, placedAfter] : {std::pair{"产品入出库分类统计报表", true}, std::pair{"产品入出库明细统计报表", false}}) {
        SCOPED_TRACE(menu);
        TTypeSumForm *w = open(menu);
        ASSERT_NE(w, nullptr);
        answerLater([](QDialog *sort) { clickButton(sort, u8s("确定")); });
        w->RadioButton4->click();
        testhelpers::processEvents();
        ASSERT_TRUE(w->SpeedButton5->isVisible());
        // A find made in product mode: the type rows are made again at the next type view.
        answerLater([](QDialog *find) {
            answerLater([](QDialog *sort) { clickButton(sort, u8s("确定")); });
            clickButton(find, u8s("全部数据"));
        });
        w->button_find->click();
        testhelpers::processEvents();
        std::vector<std::pair<bool, int>> whileBuilding; // the stock button shown, the lines button's left
        w->QyTypeSum->BeforePost = [&](TDataSet *) {
            whileBuilding.push_back({w->SpeedButton5->isVisible(), w->SpeedButton4->x()});
        };
        w->RadioButton3->click();
        testhelpers::processEvents();
        w->QyTypeSum->BeforePost = nullptr;
        ASSERT_FALSE(whileBuilding.empty());
        for (const auto &[shown, left] : whileBuilding) {
            EXPECT_EQ(shown, placedAfter);
            EXPECT_EQ(left, placedAfter ? 256 : 325);
        }
        EXPECT_FALSE(w->SpeedButton5->isVisible());
        EXPECT_EQ(w->SpeedButton4->x(), 325);
        EXPECT_TRUE(w->DBGrid1->isVisible());
        w->close();
        testhelpers::processEvents();
    }
}

// Amount-only lines still make a row under the in/out types: a type with lines has its row.
TEST_F(InOutSumTest, ATypeWithOnlyAmountLinesKeepsItsRow)
{
    db.exec("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, PRIOR_ID, ORDER_ID) "
            "VALUES ('003', '文具', 'G001', 3)");
    db.exec("INSERT INTO QX_ENDPRODUCT_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_TYPE_ID, "
            "ENDPRODUCT_ID, ENDPRODUCT_NAME, DETAIL_INTO_MONEY) VALUES ('M0', 99, '003', 'P9', '品P9', 12.5)");
    TTypeSumForm *w = open("产品入出库分类统计报表");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->QyTypeSum->Locate("ENDPRODUCT_TYPE_ID", "003"));
    EXPECT_EQ(cents(w->QyTypeSum->FieldByName("DETAIL_INTO_MONEY")->AsFloat()), 1250);
    EXPECT_EQ(w->QyTypeSum->FieldByName("DETAIL_INTO_NUMBER")->AsFloat(), 0);
}

// A product row shows its cost sums as summed, a type row rounded by the money decimals of
// the in/out bills, in both windows.
TEST_F(InOutSumTest, AProductRowsCostIsAsSummedATypeRowsRounded)
{
    db.exec("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, PRIOR_ID, ORDER_ID) "
            "VALUES ('003', '文具', 'G001', 3)");
    db.exec("INSERT INTO QX_ENDPRODUCT_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_TYPE_ID, "
            "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_UNIT, DETAIL_INTO_NUMBER, DETAIL_INTO_COST_PRICE, "
            "DETAIL_OUT_NUMBER, DETAIL_OUT_COST_PRICE) VALUES ('M0', 99, '003', 'P9', '品P9', '个', 3, 1.23456, 2, 0.4444)");
    const double in = 3 * 1.23456, out = 2 * 0.4444;
    for (const char *menu : {"产品入出库明细统计报表", "产品入出库分类统计报表"}) {
        SCOPED_TRACE(menu);
        TTypeSumForm *w = open(menu);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->MoneyDecimals, 2);
        ASSERT_TRUE(w->QyTypeSum->Locate("ENDPRODUCT_TYPE_ID", "003"));
        EXPECT_DOUBLE_EQ(w->QyTypeSum->FieldByName("DETAIL_I_COST_MONEY_NEW")->AsFloat(), 3.70);
        EXPECT_DOUBLE_EQ(w->QyTypeSum->FieldByName("DETAIL_O_COST_MONEY_NEW")->AsFloat(), 0.89);
        answerLater([](QDialog *sort) { clickButton(sort, u8s("确定")); });
        w->RadioButton4->click();
        testhelpers::processEvents();
        ASSERT_TRUE(w->Query->Locate("ENDPRODUCT_ID", "P9"));
        EXPECT_DOUBLE_EQ(w->Query->FieldByName("DETAIL_I_COST_MONEY_NEW")->AsFloat(), in);
        EXPECT_DOUBLE_EQ(w->Query->FieldByName("DETAIL_O_COST_MONEY_NEW")->AsFloat(), out);
        w->close();
        testhelpers::processEvents();
    }
}

// A cancelled first find leaves both modes empty; without the money right no cost column.
TEST_F(InOutSumTest, ACancelledFirstFindShowsNothingAndCostsFollowTheMoneyRight)
{
    TTypeSumForm *w = open("产品入出库明细统计报表", true);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->QX3DLabel1->Caption(), u8s("查找条件：不显示资料"));
    EXPECT_TRUE(w->QyTypeSum->IsEmpty());
    EXPECT_GE(w->DBGrid1->VisualIndexOf("DETAIL_I_COST_MONEY_NEW"), 0);
    w->close();
    testhelpers::processEvents();
    db.exec("UPDATE SYS_RIGHT_TABLE SET CURRENCY_RIGHT = '否'");
    w = open("产品入出库分类统计报表");
    ASSERT_NE(w, nullptr);
    for (const char *f : {"DETAIL_I_COST_MONEY_NEW", "DETAIL_O_COST_MONEY_NEW"}) {
        EXPECT_LT(w->DBGrid1->VisualIndexOf(f), 0) << f;
        for (const TPrintFields &p : w->Columns.TypePrint)
            EXPECT_NE(p.FieldName, f);
        EXPECT_FALSE(w->Columns.SortCaptions.contains(u8s(f[7] == 'I' ? "入库成本" : "出库成本")));
    }
}

} // namespace
