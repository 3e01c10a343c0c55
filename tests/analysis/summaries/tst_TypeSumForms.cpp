// The purchase and sale summaries by product type and by partner region, opened by their menu
// commands over generated lines (three levels of types and regions, lines on inner and leaf
// types, three months, returns, unapproved bills, sale lines without a cost price). Every row
// of either mode is checked against sums the test makes itself from the lines it wrote.
#include "analysis/summaries/SumWindowTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/TQXThreadFormUnit.h"
#include "analysis/queries/LineQueryFormUnit.h"
#include "analysis/summaries/TypeSumFormUnit.h"
#include "bills/lists/ShowProviderStockEndproductFormUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/find/QXFindFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/base/Exceptions.h"
#include "platform/ui/Application.h"
#include "registers/products/ShowEndProductFormUnit.h"
#include "report/chooser/ListPrintUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "registers/products/SelectShowEndproductFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QTreeWidgetItem>

#include <cmath>
#include <map>
#include <optional>

using testhelpers::clickButton;
using testhelpers::whenModalShown;
using testhelpers::whenModalShownAs;

namespace {

using sumtests::u8s;

using sumtests::answerLater;
using sumtests::cents;
using sumtests::nodeOf;

// A line as the test wrote it, with what its bill says.
struct Line
{
    bool sale;
    QString type, id, name, unit, status, billType, date, region, kind;
    double sums[7];
    std::optional<double> cost; // the sale line's cost price
    QString key;                // bill record / line record
};

// The product types and regions: three levels, the parent and the order.
const std::vector<std::tuple<const char *, const char *, const char *, int>> kTypes = {
    {"001", "电器", "G001", 1},      {"001001", "家电", "001", 1}, {"001001001", "冰箱", "001001", 1},
    {"001001002", "洗衣机", "001001", 2}, {"001002", "厨电", "001", 2}, {"002", "五金", "G001", 2},
    {"002001", "螺丝", "002", 1},    {"003", "文具", "G001", 3}};
const std::vector<std::tuple<const char *, const char *, const char *, int>> kRegions = {
    {"001", "华东", "G001", 1}, {"001001", "上海", "001", 1}, {"001001001", "浦东", "001001", 1}, {"002", "华北", "G001", 2}};
// Products on inner and leaf types, one on the root code and one on no type.
const std::vector<std::pair<const char *, const char *>> kProducts = {
    {"P1", "001001001"}, {"P2", "001001002"}, {"P3", "001001"}, {"P4", "001"}, {"P5", "001002"},
    {"P6", "002001"},    {"P7", "003"},       {"P8", "G001"},   {"P9", ""}};

class TypeSumTest : public sumtests::SumWindowTest
{
protected:
    std::vector<Line> lines;

    void SetUp() override
    {
        SumWindowTest::SetUp();
        for (const char *program : {"产品采购分类统计报表", "产品采购分区统计报表"})
            grantAll("产品采购管理", program);
        for (const char *program : {"产品销售分类统计报表", "产品销售分区统计报表"})
            grantAll("产品销售管理", program);
        grantAll("产品库房管理", "库存产品资料录入编辑");
        for (const auto &[code, name, prior, order] : kTypes)
            db.execValues("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, PRIOR_ID, "
                          "ORDER_ID) VALUES (?, ?, ?, ?)",
                          {code, u8s(name), prior, order});
        for (const char *stem : {"PROVIDER", "CLIENT"})
            for (const auto &[code, name, prior, order] : kRegions)
                db.execValues(QString("INSERT INTO QX_%1_REGION_TABLE (%1_REGION_ID, %1_REGION_NAME, PRIOR_ID, "
                                      "ORDER_ID) VALUES (?, ?, ?, ?)")
                                  .arg(stem),
                              {code, u8s(name), prior, order});
        generate();
    }

    // Forty bills of each family on three partners in three regions of three levels, over
    // three months: a fifth of them returns, a third unapproved; a third of the sale lines
    // have no cost price, and every sale line of P7 lacks one.
    void generate()
    {
        QRandomGenerator random(20260601);
        const char *partnerRegions[] = {"001001001", "001001", "002"};
        for (int p = 0; p < 3; ++p) {
            db.execValues("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, "
                          "PROVIDER_REGION_ID) VALUES (?, ?, ?, ?)",
                          {QString("V%1").arg(p), QString("V0%1").arg(p), u8s("厂") + QString::number(p),
                           partnerRegions[p]});
            db.execValues("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_REGION_ID, "
                          "CLIENT_KIND_ID, STATUS) VALUES (?, ?, ?, ?, ?, '已审核')",
                          {QString("C%1").arg(p), QString("C0%1").arg(p), u8s("客户") + QString::number(p),
                           partnerRegions[p], p == 1 ? "K2" : "K1"});
        }
        for (bool sale : {false, true}) {
            for (int b = 0; b < 40; ++b) {
                const int partner = int(random.bounded(3));
                const bool ret = random.bounded(5) == 0;
                const QString status = random.bounded(3) == 0 ? u8s("未审核") : u8s("已审核");
                const QString billType = sale ? (ret ? u8s("销售退货") : u8s("销售出库"))
                                              : (ret ? u8s("采购退货") : u8s("采购入库"));
                const QString date = QString("2026-0%1-%2").arg(1 + random.bounded(3)).arg(1 + random.bounded(28), 2, 10, QChar('0'));
                const QString record = QString(sale ? "S%1" : "B%1").arg(b);
                const QString region = partnerRegions[partner];
                if (sale)
                    db.execValues("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_DATE, BILL_TYPE, "
                                  "STATUS, CLIENT_RECORD_ID, CLIENT_REGION_ID) VALUES (?, ?, ?, ?, ?, ?, ?)",
                                  {record, record, date, billType, status, QString("C%1").arg(partner), region});
                else
                    db.execValues("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_DATE, BILL_TYPE, "
                                  "STATUS, PROVIDER_RECORD_ID, PROVIDER_REGION_ID) VALUES (?, ?, ?, ?, ?, ?, ?)",
                                  {record, record, date, billType, status, QString("V%1").arg(partner), region});
                const int count = 1 + int(random.bounded(4));
                for (int n = 0; n < count; ++n) {
                    const auto &[id, type] = kProducts[random.bounded(int(kProducts.size()))];
                    Line l{sale, type, id, u8s("品") + id, u8s("个"), status, billType, date, region,
                           partner == 1 ? "K2" : "K1", {}, {}, record + '/' + QString::number(n + 1)};
                    const double sign = ret ? -1 : 1;
                    const double qty = sign * (1 + random.bounded(40)) / 2.0;
                    const double price = (100 + random.bounded(5000)) / 100.0;
                    const double money = std::round(qty * price * 100) / 100;
                    const double kick = std::round(money * 5) / 100;
                    const double should = money - kick;
                    const double tax = std::round(should * 13) / 100;
                    const double values[7] = {qty, qty * 2, money, kick, should, tax, should + tax};
                    std::copy(values, values + 7, l.sums);
                    if (sale && QString(id) != "P7" && random.bounded(3) != 0)
                        l.cost = (50 + random.bounded(3000)) / 100.0;
                    const QString s = sale ? "SELL" : "STOCK";
                    const QString columns =
                        sale ? "DETAIL_SELL_NUMBER, DETAIL_SELL_NUMBER_NEW, DETAIL_SELL_MONEY, DETAIL_SEKICKBACK_MONEY, "
                               "DETAIL_SELL_SHOULD_MONEY, DETAIL_SELL_TAX_MONEY, DETAIL_STAX_SHOULD_MONEY, DETAIL_SELL_COST_PRICE"
                             : "DETAIL_STOCK_NUMBER, DETAIL_STOCK_NUMBER_NEW, DETAIL_STOCK_MONEY, DETAIL_STKICKBACK_MONEY, "
                               "DETAIL_STOCK_SHOULD_MONEY, DETAIL_STOCK_TAX_MONEY, DETAIL_STTAX_SHOULD_MONEY, DETAIL_STOCK_COST_PRICE";
                    db.execValues(QString("INSERT INTO QX_%1_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
                                          "ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, "
                                          "ENDPRODUCT_UNIT, %2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                      .arg(s, columns),
                                  {record, n + 1, type, id, l.name, QString("S%1").arg(n % 2), l.unit, values[0], values[1],
                                   values[2], values[3], values[4], values[5], values[6],
                                   l.cost ? QVariant(*l.cost) : QVariant()});
                    lines.push_back(l);
                }
            }
        }
    }

    void eachRowsLines(const char *menu, const std::function<void(TTypeSumForm *w, TDataSet *row)> &pressed);
};

// A summed row: its key and the seven sums (with the cost and profit), in cents; -1 for blank.
struct Row
{
    QString key;
    std::vector<long long> sums;
    bool operator==(const Row &) const = default;
};
std::ostream &operator<<(std::ostream &os, const Row &r)
{
    os << r.key.toStdString() << ':';
    for (long long s : r.sums)
        os << ' ' << s;
    return os;
}

std::vector<Row> rowsOf(TDataSet *set, const QStringList &keys, const QStringList &sums)
{
    std::vector<Row> out;
    for (set->First(); !set->Eof(); set->Next()) {
        Row r;
        QStringList key;
        for (const QString &k : keys)
            key << set->FieldByName(k)->AsString();
        r.key = key.join('|');
        for (const QString &s : sums) {
            TField *f = set->FieldByName(s);
            r.sums.push_back(f->IsNull() ? -1 : cents(f->AsFloat()));
        }
        out.push_back(r);
    }
    return out;
}

// The sums of some lines as the test makes them: a line without a cost price adds nothing to
// the cost, and the profit is the amount with tax less the cost.
Row sumOf(const QString &key, const std::vector<const Line *> &of, bool sale)
{
    double s[7] = {};
    double cost = 0;
    for (const Line *l : of) {
        for (int i = 0; i < 7; ++i)
            s[i] += l->sums[i];
        if (l->cost)
            cost += *l->cost * l->sums[0];
    }
    Row r{key, {}};
    for (double v : s)
        r.sums.push_back(cents(v));
    if (sale) {
        r.sums.push_back(cents(cost));
        r.sums.push_back(cents(s[6] - cost));
    }
    return r;
}

// The cost and the profit stand right behind the amount with tax in the grid shown, and the
// type rows begin with the type's name.
void expectCostColumnsBehindTheAmountWithTax(TTypeSumForm *w)
{
    for (TQXNDBGrid *grid : {w->DBGrid1, w->DBGrid2}) {
        if (!grid->isVisible())
            continue;
        SCOPED_TRACE(grid->objectName().toStdString());
        const int due = grid->VisualIndexOf("NDETAIL_SELL_TAX_SHOULD_MONEY");
        ASSERT_GE(due, 0);
        EXPECT_EQ(grid->VisualIndexOf("SELL_COST_MONEY"), due + 1);
        EXPECT_EQ(grid->VisualIndexOf("SELL_GAIN_MONEY"), due + 2);
        if (grid == w->DBGrid1) {
            EXPECT_EQ(grid->VisualIndexOf("ENDPRODUCT_TYPE_NAME"), 0);
        }
    }
}

struct Find
{
    const char *name;
    std::function<TSqlCondition(bool sale)> condition;
    std::function<bool(const Line &)> holds;
};

std::vector<Find> finds()
{
    std::vector<Find> out{
        {"all data", [](bool) { return TSqlCondition(); }, [](const Line &) { return true; }},
        {"approved", [](bool) { return TSqlCondition("(B.STATUS = ?)", {u8s("已审核")}); },
         [](const Line &l) { return l.status == u8s("已审核"); }},
        {"returns only",
         [](bool sale) { return TSqlCondition("(B.BILL_TYPE = ?)", {sale ? u8s("销售退货") : u8s("采购退货")}); },
         [](const Line &l) { return l.billType.endsWith(u8s("退货")); }},
        {"February", [](bool) { return TSqlCondition("(B.BILL_DATE >= ? and B.BILL_DATE <= ?)", {"2026-02-01", "2026-02-28"}); },
         [](const Line &l) { return l.date >= "2026-02-01" && l.date <= "2026-02-28"; }}};
    // Seeded random date ranges.
    QRandomGenerator random(7);
    for (int n = 0; n < 2; ++n) {
        const QString from = QString("2026-0%1-%2").arg(1 + random.bounded(3)).arg(1 + random.bounded(28), 2, 10, QChar('0'));
        const QString to = QString("2026-0%1-%2").arg(1 + random.bounded(3)).arg(1 + random.bounded(28), 2, 10, QChar('0'));
        out.push_back({"random range", [from, to](bool) { return TSqlCondition("(B.BILL_DATE >= ? and B.BILL_DATE <= ?)", {from, to}); },
                       [from, to](const Line &l) { return l.date >= from && l.date <= to; }});
    }
    return out;
}

struct Window
{
    const char *menu;
    bool sale;
    bool regionTree;
    std::vector<std::pair<const char *, int>> nodes; // code, level
};

const Window kWindows[] = {
    {"产品采购分类统计报表", false, false, {{"G001", 0}, {"001", 1}, {"001001", 2}, {"001001002", 3}, {"003", 1}}},
    {"产品采购分区统计报表", false, true, {{"G001", 0}, {"001", 1}, {"001001", 2}, {"001001001", 3}, {"002", 1}}},
    {"产品销售分类统计报表", true, false, {{"G001", 0}, {"001", 1}, {"001001", 2}, {"001001002", 3}, {"003", 1}}},
    {"产品销售分区统计报表", true, true, {{"G001", 0}, {"001", 1}, {"001001", 2}, {"001001001", 3}, {"002", 1}}}};

class TypeSumWindowTest : public TypeSumTest, public ::testing::WithParamInterface<Window>
{
};

// The type rows and the product rows of every node and find equal the test's own sums, in the
// order of the tree; the footers equal the totals of the rows.
TEST_P(TypeSumWindowTest, EveryRowEqualsItsLines)
{
    const Window &win = GetParam();
    TTypeSumForm *w = open(win.menu);
    ASSERT_NE(w, nullptr);
    const TSumLines &sl = *w->Member.Lines;
    QStringList sums = sl.Sums;
    if (win.sale)
        sums << "SELL_COST_MONEY" << "SELL_GAIN_MONEY";
    std::vector<Find> cases = finds();
    if (win.sale)
        cases.push_back({"client kind K2",
                         [](bool) {
                             return TSqlCondition("(B.CLIENT_RECORD_ID IN(SELECT CLIENT_RECORD_ID FROM QX_CLIENT_TABLE "
                                                  "WHERE CLIENT_KIND_ID = ?))",
                                                  {"K2"});
                         },
                         [](const Line &l) { return l.kind == "K2"; }});
    // The default order (code, name, quantity, money) without asking.
    w->ProductOrder = " ORDER BY A.ENDPRODUCT_ID,A.ENDPRODUCT_NAME";
    for (const auto &[code, level] : win.nodes) {
        for (const Find &find : cases) {
            SCOPED_TRACE(std::string(code) + " / " + find.name);
            w->FindCondition = find.condition(win.sale);
            w->TypeNodeId = w->ProductNodeId = w->Member.Marker;
            QTreeWidgetItem *node = nodeOf(w->QXTreeView, code);
            ASSERT_NE(node, nullptr);
            w->RadioButton3->click();
            w->QXTreeView->setCurrentItem(node);
            testhelpers::processEvents();
            w->BuildTypeSum(); // a node selected again builds nothing; a new one was built above
            ASSERT_EQ(w->NodeId, QString(code));

            std::vector<const Line *> scope;
            for (const Line &l : lines) {
                if (l.sale != win.sale || !find.holds(l))
                    continue;
                const QString &by = win.regionTree ? l.region : l.type;
                if (level == 0 || by.left(3 * level) == code)
                    scope.push_back(&l);
            }
            // The type rows.
            std::vector<Row> expected;
            auto typeRow = [&](const QString &key, auto pick) {
                std::vector<const Line *> of;
                for (const Line *l : scope)
                    if (pick(*l))
                        of.push_back(l);
                if (!of.empty())
                    expected.push_back(sumOf(key, of, win.sale));
            };
            if (win.regionTree) {
                for (const auto &[t, n, prior, o] : kTypes)
                    if (QString(prior) == "G001")
                        typeRow(t, [t = QString(t)](const Line &l) { return l.type.left(3) == t; });
            } else {
                const QString own = level == 0 ? "G001" : code;
                typeRow(own, [&own](const Line &l) { return l.type == own; });
                for (const auto &[child, n, prior, o] : kTypes) {
                    if (QString(prior) != own)
                        continue;
                    QStringList types;
                    for (const Line *l : scope)
                        if (l->type.startsWith(child) && !types.contains(l->type))
                            types << l->type;
                    types.sort();
                    for (const QString &t : types)
                        typeRow(t, [&t](const Line &l) { return l.type == t; });
                }
            }
            EXPECT_EQ(rowsOf(w->QyTypeSum.get(), {"ENDPRODUCT_TYPE_ID"}, sums), expected);
            EXPECT_TRUE(w->DBGrid1->isVisible());
            if (win.sale)
                expectCostColumnsBehindTheAmountWithTax(w);

            // The product rows.
            w->RadioButton4->click();
            testhelpers::processEvents();
            ASSERT_TRUE(w->DBGrid2->isVisible());
            std::map<QString, std::vector<const Line *>> byProduct;
            for (const Line *l : scope)
                byProduct[l->id + '|' + l->name + '|' + l->unit].push_back(l);
            std::vector<Row> products;
            for (const auto &[key, of] : byProduct)
                products.push_back(sumOf(key, of, win.sale));
            EXPECT_EQ(rowsOf(w->Query, {"ENDPRODUCT_ID", "ENDPRODUCT_NAME", "ENDPRODUCT_UNIT"}, sums), products);
            if (win.sale)
                expectCostColumnsBehindTheAmountWithTax(w);

            // The footers under the shown money equal the rows' totals.
            const Row all = sumOf(QString(), scope, win.sale);
            const TListGridFooters footers(w->DBGrid2);
            EXPECT_EQ(cents(StrToMoney(GetGridColumnValue(footers, sl.Shown[2]))), all.sums[2]);
            EXPECT_EQ(cents(StrToMoney(GetGridColumnValue(footers, sl.Shown[0]))), all.sums[0]);
        }
    }
}

// The find dialog's region picker of the sale summary by type: the region picked lists, in
// product mode, the sums of its subtree's lines only.
TEST_F(TypeSumTest, ARegionPickedInTheFindSumsItsSubtreesLines)
{
    TTypeSumForm *w = open("产品销售分类统计报表");
    ASSERT_NE(w, nullptr);
    answerLater([](QDialog *sort) { clickButton(sort, u8s("确定")); });
    w->RadioButton4->click();
    testhelpers::processEvents();
    answerLater([](QDialog *d) {
        auto *f = qobject_cast<TQXFindForm *>(d);
        ASSERT_NE(f, nullptr);
        f->ComboBox1->setCurrentIndex(f->ComboBox1->findText(u8s("客户区域")));
        ASSERT_GE(f->ComboBox1->currentIndex(), 0);
        answerLater([](QDialog *p) {
            auto *picker = qobject_cast<TSelectCodeTreeForm *>(p);
            ASSERT_NE(picker, nullptr);
            picker->QXTreeView->setCurrentItem(nodeOf(picker->QXTreeView, "001001"));
            testhelpers::processEvents();
            picker->Button_ok->click();
        });
        f->DateEdit->OnButtonClick(f->DateEdit);
        EXPECT_EQ(f->DateEdit->text(), u8s("上海"));
        ASSERT_TRUE(clickButton(f, u8s("增加")));
        answerLater([](QDialog *sort) { clickButton(sort, u8s("确定")); });
        f->SureButton->click();
    });
    w->button_find->click();
    testhelpers::processEvents();
    ASSERT_TRUE(w->Query->Active());
    std::map<QString, std::vector<const Line *>> byProduct;
    for (const Line &l : lines)
        if (l.sale && l.region.left(6) == "001001")
            byProduct[l.id + '|' + l.name + '|' + l.unit].push_back(&l);
    ASSERT_FALSE(byProduct.empty());
    std::vector<Row> products;
    for (const auto &[key, of] : byProduct)
        products.push_back(sumOf(key, of, true));
    QStringList sums = w->Member.Lines->Sums;
    sums << "SELL_COST_MONEY" << "SELL_GAIN_MONEY";
    EXPECT_EQ(rowsOf(w->Query, {"ENDPRODUCT_ID", "ENDPRODUCT_NAME", "ENDPRODUCT_UNIT"}, sums), products);
    w->close();
    testhelpers::processEvents();
}

// Both modes at the root with all data, for looking at; the buttons stand in their places.
TEST_P(TypeSumWindowTest, Screenshots)
{
    const Window &win = GetParam();
    TTypeSumForm *w = open(win.menu);
    ASSERT_NE(w, nullptr);
    const QString name = QString("type_sum_") + (win.sale ? "sale" : "purchase") + (win.regionTree ? "_region" : "_type");
    sumtests::expectButtonPlaces(w);
    testhelpers::grabToPng(w, name + "_types");
    answerLater([](QDialog *sort) { clickButton(sort, u8s("确定")); });
    w->RadioButton4->click();
    testhelpers::processEvents();
    sumtests::expectButtonPlaces(w);
    testhelpers::grabToPng(w, name + "_products");
}

// A product row's "产品库存资料" lists the specifications of the row's product (the products are
// not told apart by specification).
TEST_P(TypeSumWindowTest, TheProductButtonListsTheProductOfTheRow)
{
    TTypeSumForm *w = open(GetParam().menu);
    ASSERT_NE(w, nullptr);
    answerLater([](QDialog *sort) { clickButton(sort, u8s("确定")); });
    w->RadioButton4->click();
    testhelpers::processEvents();
    ASSERT_TRUE(w->Query->Active() && !w->Query->IsEmpty());
    w->Query->Last();
    QString title;
    testhelpers::whenModalShownAs<TSelectShowEndproductForm>([&title](TSelectShowEndproductForm *view) {
        title = view->QX3DLabel1->Caption();
        view->close();
    });
    w->SpeedButton5->click();
    EXPECT_TRUE(title.contains(w->Query->FieldByName("ENDPRODUCT_ID")->AsString() + u8s("  "))) << title.toStdString();
    EXPECT_TRUE(title.endsWith(w->Query->FieldByName("ENDPRODUCT_NAME")->AsString())) << title.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, TypeSumWindowTest, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Window> &i) {
                             return std::string(i.param.sale ? "Sale" : "Purchase") +
                                    (i.param.regionTree ? "ByRegion" : "ByType");
                         });

// The lines a row's button lists, as the test wrote them, under node "001" and all data: a
// type row's type with every type below it (under the region for a region tree's row), a
// product row's product (code and name).
std::vector<QString> linesBehind(const std::vector<Line> &lines, const Window &win, bool typeRow, TDataSet *row)
{
    std::vector<QString> out;
    const QString type = typeRow ? row->FieldByName("ENDPRODUCT_TYPE_ID")->AsString() : QString();
    for (const Line &l : lines) {
        if (l.sale != win.sale || (win.regionTree ? l.region : l.type).left(3) != "001")
            continue;
        if (typeRow ? l.type.startsWith(type)
                    : l.id == row->FieldByName("ENDPRODUCT_ID")->AsString() &&
                          l.name == row->FieldByName("ENDPRODUCT_NAME")->AsString())
            out.push_back(l.key);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The lines a list window shows, by bill and line record.
std::vector<QString> linesListed(TShowProviderStockEndproductForm *list)
{
    std::vector<QString> out;
    for (list->Query->First(); !list->Query->Eof(); list->Query->Next())
        out.push_back(list->Query->FieldByName("BILL_RECORD_ID")->AsString() + '/' +
                      list->Query->FieldByName("DETAIL_RECORD_ID")->AsString());
    std::sort(out.begin(), out.end());
    return out;
}

// The lines button of every row of both modes on node "001" opens the program's purchase or
// sale line list on the row's type with all its sub-types (so a type whose sub-types have rows
// of their own lists more lines than its row sums), within the node; a product row lists the
// lines of its product.
TEST_P(TypeSumWindowTest, TheLinesBehindATypeRowAreItsWholeSubtreeAndBehindAProductRowItsProduct)
{
    const Window &win = GetParam();
    TTypeSumForm *w = open(win.menu);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->SpeedButton4->isEnabled());
    w->QXTreeView->setCurrentItem(nodeOf(w->QXTreeView, "001"));
    testhelpers::processEvents();
    w->ProductOrder = " ORDER BY A.ENDPRODUCT_ID";
    const QString quantity = w->Member.Lines->Sums[0];
    int moreThanTheRow = 0;
    for (QRadioButton *mode : {w->RadioButton3, w->RadioButton4}) {
        mode->click();
        testhelpers::processEvents();
        const bool typeRows = mode == w->RadioButton3;
        TDataSet *rows = typeRows ? static_cast<TDataSet *>(w->QyTypeSum.get()) : static_cast<TDataSet *>(w->Query);
        ASSERT_GT(rows->RecordCount(), 1);
        for (rows->First(); !rows->Eof(); rows->Next()) {
            SCOPED_TRACE((typeRows ? "type " : "product ") + rows->FieldByName(typeRows ? "ENDPRODUCT_TYPE_ID" : "ENDPRODUCT_ID")
                                                                 ->AsString()
                                                                 .toStdString());
            std::vector<QString> listed{"none"};
            double listedQuantity = 0;
            QString title;
            whenModalShown([&](QDialog *sort) {
                whenModalShownAs<TShowProviderStockEndproductForm>(
                    [&](TShowProviderStockEndproductForm *list) {
                        EXPECT_EQ(win.sale, qobject_cast<TShowClientSellEndproductForm *>(list) != nullptr);
                        listed = linesListed(list);
                        for (list->Query->First(); !list->Query->Eof(); list->Query->Next())
                            listedQuantity += list->Query->FieldByName(quantity)->AsFloat();
                        title = list->QX3DLabel1->Caption();
                        list->button_close->click();
                    },
                    10000, [](TShowProviderStockEndproductForm *list) { return list->Query->Active(); });
                clickButton(sort, u8s("确定"));
            });
            w->SpeedButton4->click();
            EXPECT_EQ(listed, linesBehind(lines, win, typeRows, rows));
            if (typeRows) {
                EXPECT_EQ(title, u8s("产品类别:") + rows->FieldByName("ENDPRODUCT_TYPE_NAME")->AsString());
                moreThanTheRow += cents(listedQuantity) != cents(rows->FieldByName(quantity)->AsFloat());
            } else {
                EXPECT_EQ(cents(listedQuantity), cents(rows->FieldByName(quantity)->AsFloat()));
                EXPECT_TRUE(title.startsWith(u8s("产品编号:P"))) << title.toStdString();
            }
            EXPECT_TRUE(w->SpeedButton4->isEnabled());
        }
    }
    // Under the product types "001" and "001001" have sub-types with rows of their own; a
    // region tree's rows are top-level types, each summing its whole subtree.
    EXPECT_EQ(moreThanTheRow, win.regionTree ? 0 : 2);
    w->close();
    testhelpers::processEvents();
}

// A cancelled first find leaves both modes empty under "不显示资料" until a find; the sale
// lines' button waits for the sale lines' window.

// The sale summaries' fixed status and bill type are required; the cost and the profit (money
// right) are typed "C" with a sum footer in both arrays and both print lists.
TEST_F(TypeSumTest, TheSaleSummariesDescribeTheFixedEntriesAndTheCostColumns)
{
    for (const char *menu : {"产品销售分类统计报表", "产品销售分区统计报表"}) {
        SCOPED_TRACE(menu);
        TTypeSumForm *w = open(menu);
        ASSERT_NE(w, nullptr);
        auto find = [](const TFieldsDataArray &a, const char *field) -> const TFieldsData * {
            for (const TFieldsData &d : a)
                if (d.FieldName == QLatin1String(field))
                    return &d;
            return nullptr;
        };
        for (const char *f : {"STATUS", "BILL_TYPE"}) {
            const TFieldsData *d = find(w->Columns.Product, f);
            ASSERT_TRUE(d) << f;
            EXPECT_TRUE(d->Required) << f;
            EXPECT_EQ(d->Width, 8) << f;
        }
        for (const TFieldsData &d : w->Columns.Product)
            EXPECT_TRUE(d.Required == (d.FieldName == "STATUS" || d.FieldName == "BILL_TYPE"))
                << d.FieldName.toStdString();
        for (const TFieldsDataArray *a : {&w->Columns.Product, &w->Columns.Type})
            for (const char *f : {"SELL_COST_MONEY", "SELL_GAIN_MONEY"}) {
                const TFieldsData *d = find(*a, f);
                ASSERT_TRUE(d) << f;
                EXPECT_EQ(d->FieldType, "C") << f;
                EXPECT_EQ(d->FooterKind, "@Sum") << f;
                EXPECT_TRUE(d->Visible) << f;
            }
        for (const TPrintFieldsArray *p : {&w->Columns.ProductPrint, &w->Columns.TypePrint}) {
            QStringList names;
            for (const TPrintFields &f : *p)
                if (f.FieldName.startsWith("SELL_"))
                    names << f.FieldName + (f.InMaster ? "+M" : "") + (f.InDetail ? "+D" : "");
            EXPECT_EQ(names, QStringList({"SELL_COST_MONEY+D", "SELL_GAIN_MONEY+D"}));
        }
        // The grid shown sums them all the same.
        TQXNDBGrid *grid = w->DBGrid1->isVisible() ? w->DBGrid1 : w->DBGrid2;
        const int cost = grid->VisualIndexOf("SELL_COST_MONEY");
        ASSERT_GE(cost, 0);
        EXPECT_FALSE(grid->FooterText(cost).isEmpty());
        w->close();
        testhelpers::processEvents();
    }
}

// On empty layouts the sale summary writes the header, line and client rows, every column.
TEST_F(TypeSumTest, TheSaleSummarySeedsTheEmptyLayoutsWithItsRows)
{
    for (const char *t : {"SYS_SELL_MASTER_FIELD_TABLE", "SYS_SELL_DETAIL_FIELD_TABLE", "SYS_CLIENT_FIELD_TABLE"})
        db.exec(QString("DELETE FROM %1").arg(t));
    TTypeSumForm *w = open("产品销售分类统计报表");
    ASSERT_NE(w, nullptr);
    auto rows = [&](const char *table) {
        QStringList out;
        db::Statement q = db.prepare(QString("SELECT FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, "
                                             "FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_ORDER, "
                                             "COALESCE(FIELD_ORDER_TYPE, '') FROM %1 ORDER BY FIELD_ORDER")
                                         .arg(table));
        while (q.step()) {
            QStringList row;
            for (int i = 0; i < 8; ++i)
                row << q.value(i).toString();
            out << row.join(' ').trimmed();
        }
        return out;
    };
    EXPECT_EQ(rows("SYS_SELL_MASTER_FIELD_TABLE"),
              QStringList({u8s("BILL_ID 单据编号 String T 20 10 1"), u8s("BILL_DATE 单据日期 Date D 0 10 2"),
                           u8s("CLIENT_NAME 客户名称 String DT 20 20 3"),
                           u8s("BILL_EMPLOYEE_NAME 经办人员 String DT 20 10 5"),
                           u8s("BILL_TEXT_NOTE 备注 String T 160 80 21")}));
    // The amount with tax is "应收金额", as the sale lists seed it (the first-run templates name
    // the caption).
    EXPECT_EQ(rows("SYS_SELL_DETAIL_FIELD_TABLE"),
              QStringList({u8s("DETAIL_RECORD_ID 序号 Float T 0 5 1"), u8s("ENDPRODUCT_ID 产品编号 String DT 50 20 2"),
                           u8s("ENDPRODUCT_NAME 产品名称 String DT 50 20 3"),
                           u8s("ENDPRODUCT_STANDARD 产品规格 String DT 30 20 4"),
                           u8s("ENDPRODUCT_UNIT 单位 String DT 10 4 5"),
                           u8s("NDETAIL_SELL_NUMBER 产品数量 Float T 0 10 6"),
                           u8s("DETAIL_SELL_PRICE 产品单价 Float T 0 10 7"),
                           u8s("NDETAIL_SELL_MONEY 产品金额 Float T 0 10 8"),
                           u8s("NDETAIL_SELL_KICKBACK_MONEY 优惠金额 Float T 0 10 9"),
                           u8s("NDETAIL_SELL_SHOULD_MONEY 实售金额 Float T 0 10 10"),
                           u8s("DETAIL_SELL_TAX_RATE 税率 Float T 0 10 11"),
                           u8s("NDETAIL_SELL_TAX_MONEY 纳税金额 Float T 0 10 12"),
                           u8s("NDETAIL_SELL_TAX_SHOULD_MONEY 应收金额 Float T 0 10 13"),
                           u8s("SELL_NOTE 备注 String T 160 80 21")}));
    EXPECT_EQ(rows("SYS_CLIENT_FIELD_TABLE"),
              QStringList({u8s("CLIENT_ID 客户编号 String T 20 13 1 是"), u8s("CLIENT_NAME 客户名称 String T 50 30 2 是"),
                           u8s("CLIENT_REGION_NAME 客户区域 String T 20 20 3"),
                           u8s("CLIENT_RELATION_NAME 联系人员 String T 20 20 4"),
                           u8s("CLIENT_PHONE 联系电话 String T 60 20 5"),
                           u8s("CLIENT_TEXT_FIELD4 邮编 String T 50 10 6"),
                           u8s("CLIENT_KIND_NAME 客户类别 String DT 50 20 7 是"),
                           u8s("CLIENT_EMPLOYEE_NAME 主管员工 String DT 20 20 8 是"),
                           u8s("CLIENT_ADD 客户地址 String DT 120 60 21 是"),
                           u8s("CLIENT_TEXT_NOTE 客户备注 String T 160 80 26")}));
}

TEST_F(TypeSumTest, ACancelledFirstFindShowsNothingInEitherMode)
{
    for (const char *menu : {"产品采购分类统计报表", "产品销售分区统计报表"}) {
        SCOPED_TRACE(menu);
        TTypeSumForm *w = open(menu, true);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->QX3DLabel1->Caption(), u8s("查找条件：不显示资料"));
        EXPECT_TRUE(w->QyTypeSum->Active());
        EXPECT_TRUE(w->QyTypeSum->IsEmpty());
        answerLater([](QDialog *sort) { clickButton(sort, u8s("确定")); }); // by the first choice, the code
        w->RadioButton4->click();
        testhelpers::processEvents();
        EXPECT_TRUE(w->Query->Active());
        EXPECT_TRUE(w->Query->IsEmpty());
        EXPECT_EQ(w->ProductOrder, " ORDER BY A.ENDPRODUCT_ID");
        EXPECT_EQ(w->SpeedButton4->isEnabled(), HasLedgerLineListOpener(w->Member.Lines->LineList));
        EXPECT_TRUE(w->SpeedButton4->isEnabled()); // both line lists are the program's
        // A find with all data fills them; made in this mode it asks the order again.
        answerLater([](QDialog *find) {
            answerLater([](QDialog *sort) { clickButton(sort, u8s("确定")); });
            clickButton(find, u8s("全部数据"));
        });
        w->button_find->click();
        testhelpers::processEvents();
        EXPECT_FALSE(w->Query->IsEmpty());
        w->RadioButton3->click();
        EXPECT_FALSE(w->QyTypeSum->IsEmpty());
        w->close();
        testhelpers::processEvents();
    }
}

// Either mode prints its own rows under its own report key; the export's totals are the shown
// grid's footers under the shown sums. The moving buttons move the product rows in either mode.
TEST_F(TypeSumTest, EachModePrintsItsRowsWithTheirTotals)
{
    TTypeSumForm *w = open("产品销售分区统计报表");
    ASSERT_NE(w, nullptr);
    QString key, title;
    TDataSet *printed = nullptr;
    QString quantityTotal;
    w->RunPrintChooser = [&](TSelectPrintTableForm &chooser) {
        key = chooser.ReportKey;
        title = chooser.SingleTitle;
        printed = chooser.ListDataSet;
        quantityTotal.clear();
        for (size_t i = 0; i < chooser.ExcelColumns.size(); ++i)
            if (chooser.ExcelColumns[i].FieldName == "NDETAIL_SELL_NUMBER")
                quantityTotal = chooser.ExcelTotals[i].FieldName;
    };
    auto total = [](TDataSet *rows) {
        double sum = 0;
        for (rows->First(); !rows->Eof(); rows->Next())
            sum += rows->FieldByName("DETAIL_SELL_NUMBER")->AsFloat();
        return cents(sum);
    };
    w->button_print->click();
    EXPECT_EQ(key, "1SellClientRegionSum");
    EXPECT_EQ(title, u8s("设置产品销售分类统计报表(单表报表模版)"));
    EXPECT_EQ(printed, w->QyTypeSum.get());
    EXPECT_EQ(cents(StrToMoney(quantityTotal)), total(w->QyTypeSum.get()));
    answerLater([](QDialog *sort) { clickButton(sort, u8s("确定")); });
    w->RadioButton4->click();
    testhelpers::processEvents();
    w->button_print->click();
    EXPECT_EQ(key, "2SellClientRegionSum");
    EXPECT_EQ(printed, static_cast<TDataSet *>(w->Query));
    EXPECT_EQ(cents(StrToMoney(quantityTotal)), total(w->Query));
    // The moving buttons move the product rows in either mode; the type rows stay put.
    ASSERT_GT(w->Query->RecordCount(), 2);
    w->Query->First();
    w->button_next->click();
    EXPECT_EQ(w->Query->RecNo(), 2);
    w->RadioButton3->click();
    testhelpers::processEvents();
    ASSERT_GT(w->QyTypeSum->RecordCount(), 1);
    w->QyTypeSum->First();
    w->button_next->click();
    w->button_next->click();
    EXPECT_EQ(w->Query->RecNo(), 4);
    EXPECT_EQ(w->QyTypeSum->RecNo(), 1);
    w->button_Last->click();
    EXPECT_EQ(w->Query->RecNo(), w->Query->RecordCount());
    EXPECT_EQ(w->QyTypeSum->RecNo(), 1);
}

// The drill-down buttons stand where the mode puts them, in a strip centred under the grids:
// type mode "产品…明细资料" alone at left 325, product mode at 256 with "产品库存资料" beside it;
// both 137 wide. The find text is 10 pixels narrower than its panel, centred. The purchase
// summary's tree is 220 wide, coloured 0xE2FCF8, with a hand cursor.
TEST_F(TypeSumTest, TheButtonsStandWhereTheModePutsThem)
{
    struct Case
    {
        const char *menu;
        bool purchase;
        const char *png; // the screenshot's name (none: no screenshot)
    };
    grantAll("其它入出库管理", "产品入出库分类统计报表");
    for (const Case &c : {Case{"产品采购分类统计报表", true, "type_sum_buttons_purchase_type"},
                          Case{"产品采购分区统计报表", true, nullptr}, Case{"产品销售分类统计报表", false, nullptr},
                          Case{"产品入出库分类统计报表", false, "type_sum_buttons_inout_type"}}) {
        SCOPED_TRACE(c.menu);
        TTypeSumForm *w = open(c.menu);
        ASSERT_NE(w, nullptr);
        QWidget *strip = w->SpeedButton4->parentWidget();
        auto centred = [strip] {
            return std::abs(strip->x() - (strip->parentWidget()->width() - strip->width()) / 2) <= 1;
        };
        // The buttons shown stand in the middle of the area under the grids.
        auto middle = [strip](QWidget *from, QWidget *to) {
            const int left = from->mapTo(strip->parentWidget(), QPoint(0, 0)).x();
            const int right = to->mapTo(strip->parentWidget(), QPoint(to->width(), 0)).x();
            return std::abs(left + right - strip->parentWidget()->width()) <= 2;
        };
        EXPECT_EQ(w->QXTreeView->width(), 220);
        EXPECT_EQ(w->QX3DLabel1->x(), 5);
        EXPECT_EQ(w->QX3DLabel1->width(), w->QX3DLabel1->parentWidget()->width() - 10);
        EXPECT_EQ(w->SpeedButton4->x(), 325);
        EXPECT_EQ(w->SpeedButton4->width(), 137);
        EXPECT_FALSE(w->SpeedButton5->isVisible());
        EXPECT_TRUE(centred());
        EXPECT_TRUE(middle(w->SpeedButton4, w->SpeedButton4));
        answerLater([](QDialog *sort) { clickButton(sort, u8s("确定")); });
        w->RadioButton4->click();
        testhelpers::processEvents();
        EXPECT_EQ(w->SpeedButton4->x(), 256);
        EXPECT_TRUE(w->SpeedButton5->isVisible());
        EXPECT_EQ(w->SpeedButton5->x(), 256 + 137);
        EXPECT_EQ(w->SpeedButton5->width(), 137);
        EXPECT_EQ(w->SpeedButton5->y(), w->SpeedButton4->y());
        EXPECT_TRUE(centred());
        EXPECT_TRUE(middle(w->SpeedButton4, w->SpeedButton5));
        w->RadioButton3->click();
        testhelpers::processEvents();
        EXPECT_EQ(w->SpeedButton4->x(), 325);
        EXPECT_FALSE(w->SpeedButton5->isVisible());
        if (c.purchase) {
            EXPECT_EQ(w->QXTreeView->palette().color(QPalette::Base), QColor(0xF8, 0xFC, 0xE2));
            EXPECT_EQ(w->QXTreeView->viewport()->cursor().shape(), Qt::PointingHandCursor);
        }
        if (c.png)
            testhelpers::grabToPng(w, c.png);
        w->close();
        testhelpers::processEvents();
    }
}

// "产品库存资料" shows only in product mode and, with products told apart by specification
// ("产品规格字段"), opens the card of the current row's product.
TEST_F(TypeSumTest, TheStockButtonOpensTheRowsProduct)
{
    ASSERT_TRUE(SaveSetting(u8s("产品规格字段"), u8s("是")));
    TTypeSumForm *w = open("产品采购分类统计报表");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->SpeedButton5->isVisible());
    answerLater([](QDialog *sort) { clickButton(sort, u8s("确定")); });
    w->RadioButton4->click();
    testhelpers::processEvents();
    ASSERT_TRUE(w->SpeedButton5->isVisible());
    ASSERT_TRUE(w->Query->Locate("ENDPRODUCT_ID", "P3"));
    QString shown;
    bool held = true;
    whenModalShownAs<TShowEndProductForm>([&](TShowEndProductForm *card) {
        shown = card->SourceQuery->FieldByName("ENDPRODUCT_ID")->AsString();
        held = !w->SpeedButton5->isEnabled();
        card->close();
    });
    w->SpeedButton5->click();
    EXPECT_EQ(shown, "P3");
    EXPECT_TRUE(held);
}

// A sale line without a cost price adds nothing to the cost: the summary's product and type
// rows cost what their other lines cost, their profit is the amount with tax less that cost,
// and the sale line query opened from the menu shows the same cost and profit on the same
// lines (each line there costs 0 and earns its receivable).
TEST_F(TypeSumTest, ALineWithoutACostPriceCostsNothingInTheSummaryAndTheLineQuery)
{
    grantAll("产品销售管理", "产品销售分类查询管理");
    // The line query rounds each line's cost and profit to the cent.
    db.exec("UPDATE QX_DECIMAL_TABLE SET DECIMAL_NUMBER = 2, SET_ABANDON = '四舍五入' WHERE FORM_NAME = '产品销售单据'");
    db.exec("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, PRIOR_ID, ORDER_ID) "
            "VALUES ('002002', '螺母', '002', 2)");
    db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_DATE, BILL_TYPE, STATUS, "
            "CLIENT_RECORD_ID, CLIENT_REGION_ID) VALUES ('X1', 'X1', '2026-04-01', '销售出库', '已审核', 'C0', '002')");
    // 2 at the cost price 10.5 for 30, 3 without a cost price for 40: cost 21, profit 49.
    db.exec("INSERT INTO QX_SELL_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, "
            "ENDPRODUCT_NAME, ENDPRODUCT_UNIT, DETAIL_SELL_NUMBER, DETAIL_STAX_SHOULD_MONEY, DETAIL_SELL_COST_PRICE) "
            "VALUES ('X1', 1, '002002', 'PX', '品PX', '个', 2, 30, 10.5), ('X1', 2, '002002', 'PX', '品PX', '个', 3, 40, NULL)");
    double p7Due = 0;
    for (const Line &l : lines)
        if (l.sale && l.id == "P7")
            p7Due += l.sums[6];
    ASSERT_NE(cents(p7Due), 0);
    struct Expected
    {
        const char *product;
        long long cost, gain;
    };
    const Expected expected[] = {{"PX", 2100, 4900}, {"P7", 0, cents(p7Due)}};
    auto costAndGain = [](TDataSet *set) {
        return std::pair{cents(set->FieldByName("SELL_COST_MONEY")->AsFloat()),
                         cents(set->FieldByName("SELL_GAIN_MONEY")->AsFloat())};
    };

    TTypeSumForm *w = open("产品销售分类统计报表");
    ASSERT_NE(w, nullptr);
    // The type rows: PX alone on its type, P7 alone on "003".
    for (auto [type, e] : {std::pair{"002002", expected[0]}, std::pair{"003", expected[1]}}) {
        ASSERT_TRUE(w->QyTypeSum->Locate("ENDPRODUCT_TYPE_ID", type)) << type;
        EXPECT_FALSE(w->QyTypeSum->FieldByName("SELL_COST_MONEY")->IsNull()) << type;
        EXPECT_EQ(costAndGain(w->QyTypeSum.get()), std::pair(e.cost, e.gain)) << type;
    }
    answerLater([](QDialog *sort) { clickButton(sort, u8s("确定")); });
    w->RadioButton4->click();
    testhelpers::processEvents();
    for (const Expected &e : expected) {
        ASSERT_TRUE(w->Query->Locate("ENDPRODUCT_ID", e.product)) << e.product;
        EXPECT_EQ(costAndGain(w->Query), std::pair(e.cost, e.gain)) << e.product;
    }
    w->close();
    testhelpers::processEvents();

    // The line query over all lines.
    answerLater([](QDialog *find) {
        answerLater([](QDialog *sort) { clickButton(sort, u8s("确定")); });
        clickButton(find, u8s("全部数据"));
    });
    QAction *item = mainWindow().MenuItem(u8s("产品销售分类查询管理"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    testhelpers::processEvents();
    TLineQueryForm *query = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *q = qobject_cast<TLineQueryForm *>(top); q && q->isVisible())
            query = q;
    ASSERT_NE(query, nullptr);
    ASSERT_TRUE(query->Query->Active());
    for (const Expected &e : expected) {
        long long cost = 0, gain = 0;
        for (query->Query->First(); !query->Query->Eof(); query->Query->Next())
            if (query->Query->FieldByName("ENDPRODUCT_ID")->AsString() == e.product) {
                const auto [c, g] = costAndGain(query->Query);
                cost += c;
                gain += g;
            }
        EXPECT_EQ(std::pair(cost, gain), std::pair(e.cost, e.gain)) << e.product;
    }
}

// In both sale summaries the cost and profit columns stay behind the amount with tax through
// a sequence of node, find and mode changes.
TEST_F(TypeSumTest, TheCostColumnsStayInPlaceThroughNodesFindsAndModes)
{
    for (const char *menu : {"产品销售分类统计报表", "产品销售分区统计报表"}) {
        SCOPED_TRACE(menu);
        TTypeSumForm *w = open(menu);
        ASSERT_NE(w, nullptr);
        auto find = [w](bool sort) {
            answerLater([sort](QDialog *find) {
                if (sort)
                    answerLater([](QDialog *order) { clickButton(order, u8s("确定")); });
                clickButton(find, u8s("全部数据"));
            });
            w->button_find->click();
            testhelpers::processEvents();
        };
        const std::vector<std::pair<const char *, std::function<void()>>> steps = {
            {"first build", [] {}},
            {"node 001", [w] { w->QXTreeView->setCurrentItem(nodeOf(w->QXTreeView, "001")); }},
            {"find", [&find] { find(false); }},
            {"product mode",
             [w] {
                 answerLater([](QDialog *sort) { clickButton(sort, u8s("确定")); });
                 w->RadioButton4->click();
             }},
            {"node 002", [w] { w->QXTreeView->setCurrentItem(nodeOf(w->QXTreeView, "002")); }},
            {"find in product mode", [&find] { find(true); }},
            {"type mode", [w] { w->RadioButton3->click(); }},
            {"root", [w] { w->QXTreeView->setCurrentItem(w->QXTreeView->Root()); }},
            {"find again", [&find] { find(false); }},
        };
        for (const auto &[name, step] : steps) {
            SCOPED_TRACE(name);
            step();
            testhelpers::processEvents();
            expectCostColumnsBehindTheAmountWithTax(w);
        }
        w->close();
        testhelpers::processEvents();
    }
}

// A type build that fails keeps the rows made before the failure: the failed row cancelled,
// the error on to the program's exception handler, the focus back on the window, the progress
// window closed and the type grid shown. The node counts as built (selected again it keeps
// those rows) until a find builds it again; a grouped statement the engine refuses leaves the
// rows made so far, none.
TEST_F(TypeSumTest, AFailedTypeBuildKeepsTheRowsMadeSoFar)
{
    std::vector<std::string> errors;
    const ui::Application::ExceptionHandler before = ui::Application::exceptionHandler();
    ui::Application::setExceptionHandler(
        [&errors](QObject *, const std::exception &e) { errors.push_back(e.what()); });
    auto progressShown = [] {
        for (QWidget *t : QApplication::topLevelWidgets())
            if (dynamic_cast<TThreadForm *>(t) && t->isVisible())
                return true;
        return false;
    };
    for (const char *menu : {"产品采购分类统计报表", "产品销售分区统计报表"}) {
        SCOPED_TRACE(menu);
        errors.clear();
        TTypeSumForm *w = open(menu);
        ASSERT_NE(w, nullptr);
        const QStringList sums = w->Member.Lines->Sums;
        const std::vector<Row> all = rowsOf(w->QyTypeSum.get(), {"ENDPRODUCT_TYPE_ID"}, sums);
        ASSERT_GT(all.size(), 2u);

        // The third row's post fails while another window has the focus.
        int posts = 0;
        bool progressWhileBuilding = false;
        w->QyTypeSum->BeforePost = [&](TDataSet *) {
            if (++posts < 3)
                return;
            progressWhileBuilding = progressShown();
            mainWindow().activateWindow();
            throw EDatabaseError(QStringLiteral("injected"));
        };
        answerLater([](QDialog *find) { clickButton(find, u8s("全部数据")); });
        w->button_find->click();
        testhelpers::processEvents();
        w->QyTypeSum->BeforePost = nullptr;
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("injected"), std::string::npos) << errors[0];
        EXPECT_TRUE(progressWhileBuilding);
        EXPECT_FALSE(progressShown());
        EXPECT_EQ(w->QyTypeSum->State(), dsBrowse);
        EXPECT_EQ(rowsOf(w->QyTypeSum.get(), {"ENDPRODUCT_TYPE_ID"}, sums), std::vector<Row>(all.begin(), all.begin() + 2));
        EXPECT_TRUE(w->DBGrid1->isVisible());
        EXPECT_FALSE(w->DBGrid2->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), w);
        EXPECT_EQ(w->TypeNodeId, w->NodeId);
        // The node selected again: the rows made so far stay.
        w->RadioButton3->click();
        testhelpers::processEvents();
        EXPECT_EQ(w->QyTypeSum->RecordCount(), 2);
        // A find builds the node again, whole.
        answerLater([](QDialog *find) { clickButton(find, u8s("全部数据")); });
        w->button_find->click();
        testhelpers::processEvents();
        EXPECT_EQ(rowsOf(w->QyTypeSum.get(), {"ENDPRODUCT_TYPE_ID"}, sums), all);

        // The grouped statement refused on another node.
        w->FindCondition = TSqlCondition("(A.NO_SUCH_COLUMN = ?)", {1});
        mainWindow().activateWindow();
        w->QXTreeView->setCurrentItem(nodeOf(w->QXTreeView, "001"));
        testhelpers::processEvents();
        EXPECT_EQ(errors.size(), 2u);
        EXPECT_FALSE(progressShown());
        EXPECT_TRUE(w->QyTypeSum->Active());
        EXPECT_TRUE(w->QyTypeSum->IsEmpty());
        EXPECT_TRUE(w->DBGrid1->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), w);
        w->close();
        testhelpers::processEvents();
    }
    ui::Application::setExceptionHandler(before);
}

} // namespace
