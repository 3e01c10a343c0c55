// The stock values 售价金额 and 成本金额 of the product picker (opened from a sale bill's line)
// and of the product detail view (opened from the sale summary's "产品库存资料") are those of
// the product register (opened from the menu) for the same products, row by row and in the
// footer: stock x price rounded by the decimals and rule of "库存产品金额", empty without stock.
#include "bills/lists/BillListEntrySupport.h"

#include "analysis/summaries/TypeSumFormUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "registers/products/EndProductFormUnit.h"
#include "registers/products/SelectEndproductEditFormUnit.h"
#include "registers/products/SelectShowEndproductFormUnit.h"

#include <QApplication>
#include <QHeaderView>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace billentrytests;

const char *const kSell = "SELL_MONEY_STOREROOM";
const char *const kCost = "COST_MONEY_STOREROOM";

// Per record id: "sale value / cost value" as the list holds them (texts in std::string, so
// that a failure prints them readably).
using TValues = std::map<std::string, std::string>;

TValues valuesOf(TDataSet &list)
{
    TValues out;
    for (list.First(); !list.Eof(); list.Next())
        out[list.FieldByName("ENDPRODUCT_RECORD_ID")->AsString().toStdString()] =
            (list.FieldByName(kSell)->AsString() + " / " + list.FieldByName(kCost)->AsString()).toStdString();
    list.First();
    return out;
}

std::string footer(TQXNDBGrid *grid, const char *field)
{
    const int at = grid->VisualIndexOf(QString::fromLatin1(field));
    EXPECT_GE(at, 0) << field;
    return at < 0 ? std::string() : grid->FooterText(at).toStdString();
}

// The shown texts of the column `field` in the grid's first rows, sorted.
std::vector<std::string> cells(TQXNDBGrid *grid, const char *field, int rows)
{
    std::vector<std::string> out;
    const int column = grid->horizontalHeader()->logicalIndex(grid->VisualIndexOf(QString::fromLatin1(field)));
    for (int r = 0; r < rows; ++r)
        out.push_back(grid->model()->data(grid->model()->index(r, column)).toString().toStdString());
    std::sort(out.begin(), out.end());
    return out;
}

// What a window showed: the values by record, both footers, the sale column's cells.
struct TShown
{
    TValues values;
    std::string sellFooter, costFooter;
    std::vector<std::string> sellCells;
};

TShown shownBy(TDataSet &list, TQXNDBGrid *grid, bool withCost)
{
    testhelpers::processEvents();
    TShown s;
    s.values = valuesOf(list);
    s.sellFooter = footer(grid, kSell);
    if (withCost)
        s.costFooter = footer(grid, kCost);
    s.sellCells = cells(grid, kSell, list.RecordCount());
    return s;
}

class ProductStockValuesTest : public BillListEntryFixture
{
protected:
    ProductStockValuesTest()
    {
        // Three specifications of one product: the rule "三舍四入" rounds 3.744 up, so the
        // rule counts as well as the decimals; the third has no stock.
        decimals(DecimalKey::StockAmount, 2, "三舍四入");
        db.exec("DELETE FROM BOM_ENDPRODUCT_TABLE");
        db.exec("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, PRIOR_ID, "
                "ORDER_ID) VALUES ('001', '电器', 'G001', 1)");
        db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
                "ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, ENDPRODUCT_TYPE_ID, ENDPRODUCT_COST_PRICE, "
                "ENDPRODUCT_SELL_PRICE, ENDPRODUCT_NUMBER) VALUES "
                "('R1', 'A', '品A', 'S1', '个', '001', 1.248, 2.5, 3), "
                "('R2', 'A', '品A', 'S2', '个', '001', 0.333, 1.2345, 10), "
                "('R3', 'A', '品A', 'S3', '个', '001', 2, 4, NULL)");
        bill(TOpener::Sale, "B1", 1, 10, 10);
    }
};

TEST_F(ProductStockValuesTest, ThePickerAndTheDetailViewShowTheRegistersStockValues)
{
    // The register, from the menu.
    main = std::make_unique<TMainForm>();
    testhelpers::showSized(main.get(), 1024, 768);
    QAction *item = main->MenuItem(u8s("库存产品资料录入编辑"));
    ASSERT_TRUE(item && item->isEnabled());
    whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
    item->trigger();
    testhelpers::processEvents();
    auto *products = main->findChild<TEndProductForm *>();
    ASSERT_TRUE(products);
    ASSERT_EQ(products->Query->RecordCount(), 3);
    const TShown registered = shownBy(*products->Query, products->DBGrid1, true);
    products->close();
    testhelpers::processEvents();

    // The register's own figures: stock x price by the key's decimals and rule.
    const TValues expected = {{"R1", "7.50 / 3.75"}, {"R2", "12.35 / 3.33"}, {"R3", " / "}};
    EXPECT_EQ(registered.values, expected);
    EXPECT_EQ(registered.sellFooter, "19.85");
    EXPECT_EQ(registered.costFooter, "7.08");
    // The cells of the sale value, the rows sorted (each window orders its own list).
    const std::vector<std::string> shownSellValues = {"", "12.35", "7.50"};
    EXPECT_EQ(registered.sellCells, shownSellValues);

    // The picker of a new line of a sale bill, through the line's product button.
    TShown picked;
    bool pickerShown = false;
    throughOpener(TOpener::Sale, "B1", [&](TBillEntryForm &w) {
        w.button_add->click();
        testhelpers::processEvents();
        auto *edit = w.ProductEdit("ENDPRODUCT_ID");
        ASSERT_TRUE(edit);
        whenModalShownAs<TSelectEndproductEditForm>([&](TSelectEndproductEditForm *picker) {
            pickerShown = true;
            picked = shownBy(*picker->Query, picker->DBGrid, true);
            testhelpers::grabToPng(picker, "product_picker_stock_values");
            picker->button_close->click();
        });
        edit->Button()->click();
        testhelpers::processEvents();
        w.button_cancel->click();
    });
    ASSERT_TRUE(pickerShown);
    EXPECT_EQ(picked.values, registered.values);
    EXPECT_EQ(picked.sellFooter, registered.sellFooter);
    EXPECT_EQ(picked.costFooter, registered.costFooter);
    EXPECT_EQ(picked.sellCells, shownSellValues);

    // The detail view from the sale summary's product row.
    whenModalShown([](QDialog *d) {
        QTimer::singleShot(30, d, [d] { testhelpers::clickButton(d, u8s("全部数据")); });
    });
    QAction *summary = main->MenuItem(u8s("产品销售分类统计报表"));
    ASSERT_TRUE(summary && summary->isEnabled());
    summary->trigger();
    testhelpers::processEvents();
    TTypeSumForm *sums = main->findChild<TTypeSumForm *>();
    ASSERT_TRUE(sums);
    whenModalShown([](QDialog *d) { QTimer::singleShot(30, d, [d] { testhelpers::clickButton(d, u8s("确定")); }); });
    sums->RadioButton4->click();
    testhelpers::processEvents();
    ASSERT_TRUE(sums->Query->Active() && sums->Query->Locate("ENDPRODUCT_ID", "A"));
    TShown viewed;
    bool viewShown = false;
    whenModalShownAs<TSelectShowEndproductForm>([&](TSelectShowEndproductForm *view) {
        viewShown = true;
        viewed = shownBy(*view->Query, view->DBGrid, false);
        testhelpers::grabToPng(view, "product_detail_stock_values");
        view->close();
    });
    sums->SpeedButton5->click();
    testhelpers::processEvents();
    ASSERT_TRUE(viewShown);
    EXPECT_EQ(viewed.values, registered.values);
    EXPECT_EQ(viewed.sellFooter, registered.sellFooter);
    EXPECT_EQ(viewed.sellCells, shownSellValues);
    sums->close();
    testhelpers::processEvents();
}

} // namespace
