// The footer under each line column of the windows that show bill lines, opened as the program
// opens them on bills of the default layouts: the entry windows from their bill lists, the
// line queries from the main window's menu, the bill displays from a line query's bill link.
// A number is summed, unit prices and tax rates included; the windows' own exceptions stay:
// the sale entry window's price, the sale costs but the last one, the region query's costs.
#include "bills/lists/BillListEntrySupport.h"
#include "analysis/queries/LineQueryTestSupport.h"

#include "Fun/QXFun.h"
#include "analysis/queries/LineQueryFormUnit.h"
#include "bills/display/SelectSellEndproductDetailShowFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"

#include <QHeaderView>

#include <vector>

namespace {

using namespace billentrytests;

struct Column
{
    const char *field, *footer;
};

enum class TWay { Entry, Query, BillOfQuery };

struct WindowCase
{
    const char *name;
    TWay way;
    TOpener opener;     // Entry: the bill list opening it
    const char *bill;   // Entry: the bill opened
    const char *menu;   // Query, BillOfQuery: the line query's menu item
    const char *window; // BillOfQuery: the display's class
    std::vector<Column> columns;
};

class LineFootersTest : public BillListEntryFixture
{
protected:
    LineFootersTest()
    {
        bill(TOpener::Purchase, "B1", 3, 30, 10);
        bill(TOpener::Sale, "S1", 2, 20, 10);
        bill(TOpener::InOut, "I1", 4, 40, 10);
        db.exec("UPDATE QX_STOCK_DETAIL_TABLE SET DETAIL_STOCK_TAX_RATE = 17");
        db.exec("UPDATE QX_SELL_DETAIL_TABLE SET DETAIL_SELL_TAX_RATE = 17, DETAIL_SELL_COST_PRICE = 4");
    }

    // The line query of a menu item, its first find answered with all data.
    TLineQueryForm *openQuery(const char *menu)
    {
        if (!main) {
            main = std::make_unique<TMainForm>();
            testhelpers::showSized(main.get(), 1024, 768);
        }
        linequerytests::answerFind({});
        QAction *item = main->MenuItem(u8s(menu));
        EXPECT_TRUE(item && item->isEnabled()) << menu;
        if (!item)
            return nullptr;
        item->trigger();
        testhelpers::processEvents();
        for (TLineQueryForm *w : main->findChildren<TLineQueryForm *>())
            if (w->isVisible())
                return w;
        ADD_FAILURE() << "no window for " << menu << ": " << boxes.texts().join('|').toStdString();
        return nullptr;
    }

    // `look` at the line grid of the case's window, opened the way the program opens it.
    void inWindow(const WindowCase &c, const std::function<void(TQXNDBGrid &)> &look)
    {
        if (c.way == TWay::Entry) {
            throughOpener(c.opener, c.bill, [&look](TBillEntryForm &w) { look(*w.DBGrid); });
            return;
        }
        TLineQueryForm *query = openQuery(c.menu);
        ASSERT_TRUE(query);
        ASSERT_GT(query->Query->RecordCount(), 0);
        if (c.way == TWay::Query) {
            look(*query->DBGrid1);
        } else {
            bool seen = false;
            whenModalShownAs<TSelectSellEndproductDetailShowForm>([&](TSelectSellEndproductDetailShowForm *w) {
                testhelpers::DialogClosing closing{w};
                testhelpers::processEvents();
                EXPECT_STREQ(w->metaObject()->className(), c.window);
                look(*w->DBGrid);
                seen = true;
            });
            query->SpeedButton2->click();
            testhelpers::processEvents();
            EXPECT_TRUE(seen);
        }
        query->close();
        testhelpers::processEvents();
    }
};

TEST_F(LineFootersTest, EachWindowSumsItsNumberColumnsPricesAndRatesIncludedButForItsOwnExceptions)
{
    const std::vector<Column> purchaseBill{{"DETAIL_RECORD_ID", "合计"},      {"ENDPRODUCT_ID", "@Count"},
                                           {"ENDPRODUCT_NAME", ""},           {"NDETAIL_STOCK_NUMBER", "@Sum"},
                                           {"DETAIL_STOCK_PRICE", "@Sum"},    {"NDETAIL_STOCK_MONEY", "@Sum"},
                                           {"DETAIL_STOCK_TAX_RATE", "@Sum"}};
    const std::vector<Column> saleBill{{"DETAIL_RECORD_ID", "合计"},     {"ENDPRODUCT_ID", "@Count"},
                                       {"NDETAIL_SELL_NUMBER", "@Sum"},  {"DETAIL_SELL_PRICE", "@Sum"},
                                       {"NDETAIL_SELL_MONEY", "@Sum"},   {"DETAIL_SELL_TAX_RATE", "@Sum"}};
    const std::vector<Column> purchaseLines{{"STATUS", "合计"},          {"BILL_TYPE", "@Count"},
                                            {"ENDPRODUCT_ID", ""},        {"NDETAIL_STOCK_NUMBER", "@Sum"},
                                            {"DETAIL_STOCK_PRICE", "@Sum"}, {"NDETAIL_STOCK_MONEY", "@Sum"},
                                            {"DETAIL_STOCK_TAX_RATE", "@Sum"}};
    const std::vector<Column> saleLines{{"STATUS", "合计"},          {"BILL_TYPE", "@Count"},
                                        {"ENDPRODUCT_ID", ""},        {"NDETAIL_SELL_NUMBER", "@Sum"},
                                        {"DETAIL_SELL_PRICE", "@Sum"}, {"NDETAIL_SELL_MONEY", "@Sum"},
                                        {"DETAIL_SELL_TAX_RATE", "@Sum"}, {"DETAIL_SELL_COST_PRICE", ""},
                                        {"SELL_COST_MONEY", ""}};
    auto with = [](std::vector<Column> columns, std::initializer_list<Column> more) {
        columns.insert(columns.end(), more);
        return columns;
    };
    const WindowCase cases[] = {
        {"purchase entry", TWay::Entry, TOpener::Purchase, "B1", nullptr, nullptr, purchaseBill},
        // The sale line grid has no sum under its price.
        {"sale entry", TWay::Entry, TOpener::Sale, "S1", nullptr, nullptr,
         {{"DETAIL_RECORD_ID", "合计"},
          {"ENDPRODUCT_ID", "@Count"},
          {"NDETAIL_SELL_NUMBER", "@Sum"},
          {"DETAIL_SELL_PRICE", ""},
          {"NDETAIL_SELL_MONEY", "@Sum"},
          {"DETAIL_SELL_TAX_RATE", "@Sum"}}},
        {"in/out entry", TWay::Entry, TOpener::InOut, "I1", nullptr, nullptr,
         {{"DETAIL_RECORD_ID", "合计"},
          {"ENDPRODUCT_ID", "@Count"},
          {"DETAIL_NUMBER", "@Sum"},
          {"DETAIL_PRICE", "@Sum"},
          {"DETAIL_MONEY", "@Sum"}}},
        {"purchase lines by region", TWay::Query, {}, nullptr, "产品采购分区查询管理", nullptr, purchaseLines},
        {"purchase lines by type", TWay::Query, {}, nullptr, "产品采购分类查询管理", nullptr, purchaseLines},
        // The profit, the last entry, is summed; the two costs before it are not.
        {"sale lines by type", TWay::Query, {}, nullptr, "产品销售分类查询管理", nullptr,
         with(saleLines, {{"SELL_GAIN_MONEY", "@Sum"}})},
        {"sale lines by region", TWay::Query, {}, nullptr, "产品销售分区查询管理", nullptr,
         with(saleLines, {{"SELL_GAIN_MONEY", ""}})},
        {"purchase bill display", TWay::BillOfQuery, {}, nullptr, "产品采购分区查询管理",
         "TShowStockEndproductDetailForm", purchaseBill},
        {"sale bill display", TWay::BillOfQuery, {}, nullptr, "产品销售分类查询管理", "TShowSellEndproductDetailForm",
         saleBill},
    };
    int shots = 0;
    for (const WindowCase &c : cases) {
        SCOPED_TRACE(c.name);
        bool looked = false;
        inWindow(c, [&](TQXNDBGrid &grid) {
            looked = true;
            for (const Column &k : c.columns) {
                SCOPED_TRACE(k.field);
                const int column = grid.VisualIndexOf(QString::fromLatin1(k.field));
                ASSERT_GE(column, 0);
                ASSERT_TRUE(grid.ColumnVisible(column));
                const TFieldsData *d = grid.DescriptionOf(grid.ColumnField(column));
                ASSERT_TRUE(d);
                const QString footer = u8s(k.footer);
                EXPECT_EQ(d->FooterKind.toStdString(), footer.toStdString());
                // A sum is drawn under the column, and nothing where there is no footer.
                if (footer == QLatin1String("@Sum")) {
                    EXPECT_NE(StrToMoney(grid.FooterText(column)), 0) << grid.FooterText(column).toStdString();
                } else if (footer.isEmpty()) {
                    EXPECT_TRUE(grid.FooterText(column).isEmpty()) << grid.FooterText(column).toStdString();
                }
            }
            // The picture with the price column in view.
            for (const Column &k : c.columns)
                if (QString::fromLatin1(k.field).endsWith(QLatin1String("_PRICE"))) {
                    const int column = grid.VisualIndexOf(QString::fromLatin1(k.field));
                    grid.scrollTo(grid.model()->index(0, grid.horizontalHeader()->logicalIndex(column)));
                    testhelpers::processEvents();
                    break;
                }
            testhelpers::grabToPng(grid.window(), QStringLiteral("line_footers_%1").arg(++shots));
        });
        EXPECT_TRUE(looked);
    }
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('|').toStdString();
}

} // namespace
