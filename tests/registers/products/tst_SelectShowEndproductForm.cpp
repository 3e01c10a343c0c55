// The product detail view over a summary-like list of product codes and names (its openers,
// the product summaries, are not built yet): every specification of the current row's
// product with the footer sums, the moves through the opener's rows with their prompts, the
// stock at the sale price, the layout rows it cannot show and the cost row behind the right.
#include "registers/products/ProductWindowsTestSupport.h"

#include "component/controls/QX3DLABELUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "registers/products/SelectShowEndproductFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QDir>
#include <QPushButton>

namespace {

class SelectShowEndproductFormTest : public ProductWindowsTest
{
protected:
    // R1 and R2 are the same code and name in two standards, while R3 shares only the code. Its
    // stock of 100 would show in the sums if the window matched by code alone.
    SelectShowEndproductFormTest()
    {
        db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
                "ENDPRODUCT_STANDARD, ENDPRODUCT_TYPE_ID, ENDPRODUCT_UNIT, ENDPRODUCT_NUMBER, "
                "ENDPRODUCT_SELL_PRICE, ENDPRODUCT_COST_PRICE) VALUES "
                "('R1', 'A1', '螺丝', 'M8', '001', '台', 4, 2.5, 1), ('R2', 'A1', '螺丝', 'M6', '001', '台', 6, 2, 1), "
                "('R3', 'A1', '螺钉', 'M6', '001', '台', 100, 1, 1), ('R4', 'B2', '螺母', 'M6', '002', '台', 3, 5, 1)");
        // DISTINCT folds the two 螺丝 products into one row, so the opener has three rows, in the
        // order 螺丝, 螺钉, 螺母 that the moves step through.
        source = OpenSql("ZIVavuRiroRizi", "SELECT DISTINCT ENDPRODUCT_ID, ENDPRODUCT_NAME FROM BOM_ENDPRODUCT_TABLE "
                                           "ORDER BY ENDPRODUCT_ID, ENDPRODUCT_NAME DESC");
    }

    // The layout rows, the layout data set opened as the opener hands it, the window shown.
    std::unique_ptr<TSelectShowEndproductForm> open(const QStringList &rows)
    {
        // The rows are written before the layout is opened, so that the data set contains them.
        configure(rows);
        layout = OpenSql("ZIVavuRiroRizi", "SELECT  *  FROM  SYS_ENDPRODUCT_FIELD_TABLE  ORDER BY FIELD_ORDER");
        auto form = std::make_unique<TSelectShowEndproductForm>();
        // The window gets plain pointers while the fixture owns both data sets, so they must
        // outlive it. A second call replaces layout, so the window of the first has to be gone by
        // then.
        form->ProductLayout = layout.get();
        form->SourceRows = source.get();
        showActive(form.get());
        testhelpers::processEvents();
        return form;
    }

    // Captions of the visible columns only, in the model's order.
    QStringList shownCaptions(TSelectShowEndproductForm &form)
    {
        QStringList out;
        for (int i = 0; i < form.DBGrid->model()->columnCount(); ++i)
            if (form.DBGrid->ColumnVisible(i))
                out << form.DBGrid->model()->headerData(i, Qt::Horizontal).toString();
        return out;
    }

    // Footer cells are addressed by the column's place on screen, hence the step from field name
    // to visual index.
    QString footer(TSelectShowEndproductForm &form, const char *field)
    {
        return form.DBGrid->FooterText(form.DBGrid->VisualIndexOf(QString::fromLatin1(field)));
    }

    std::unique_ptr<TQuery> source, layout;
};

const QStringList kRows = {"ENDPRODUCT_ID|产品编号|T|1", "ENDPRODUCT_NAME|产品名称|T|2",
                           "ENDPRODUCT_STANDARD|产品规格|T|3", "ENDPRODUCT_SELL_PRICE|销售价格|T|4",
                           "ENDPRODUCT_NUMBER|库存数量|T|5", "ENDPRODUCT_TEXT_FIELD9|备用|T|6"};

// The opener stands on 螺丝, so R1 and R2 are listed, M6 before M8. Stock money is stock times sale
// price: 6 * 2 = 12.00 on the first row and 4 * 2.5 = 10 on the second, 22 in the footer, beside 6
// + 4 = 10 in stock.
TEST_F(SelectShowEndproductFormTest, EverySpecificationOfTheProductWithItsSums)
{
    auto form = open(kRows);
    EXPECT_EQ(form->QX3DLabel1->Caption(), u8s("产品编号:A1  产品名称:螺丝"));
    ASSERT_EQ(form->Query->RecordCount(), 2);
    form->Query->First();
    EXPECT_EQ(form->Query->FieldByName("ENDPRODUCT_STANDARD")->AsString(), "M6");
    // The stock at the sale price, summed; the names counted; the stock summed. The spare
    // field the product list lacks takes no column; the stock money keeps its field's place.
    EXPECT_EQ(form->Query->FieldByName("SELL_MONEY_STOREROOM")->AsString(), "12.00");
    EXPECT_EQ(footer(*form, "SELL_MONEY_STOREROOM"), "22");
    EXPECT_EQ(footer(*form, "ENDPRODUCT_NAME"), "2");
    EXPECT_EQ(footer(*form, "ENDPRODUCT_NUMBER"), "10");
    EXPECT_EQ(shownCaptions(*form), QStringList({u8s("产品编号"), u8s("产品名称"), u8s("产品规格"), u8s("销售价格"),
                                                 u8s("库存数量"), u8s("售价金额"), u8s("修改人员"), u8s("修改日期"),
                                                 u8s("建档人员"), u8s("建档日期")}));
    // Find and print do nothing here.
    pressKey(form.get(), Qt::Key_F10);
    pressKey(form.get(), Qt::Key_F11);
    EXPECT_EQ(boxes.count(), 0);
    testhelpers::grabToPng(form.get(), "select_show_endproduct_form");
}

TEST_F(SelectShowEndproductFormTest, TheMovesStepThroughTheOpenersRowsWithTheirPrompts)
{
    auto form = open(kRows);
    struct Move
    {
        // A pointer to member, so the table names the button and the window supplies it when the
        // move is made.
        TQXPanelButton *TSelectShowEndproductForm::*button;
        const char *name;
        int lines;
        const char *prompt;
    };
    // The moves are one sequence, each starting where the last one ended, so their order matters.
    // The third stays on the last row and only prompts; the fifth does the same at the first row.
    const Move moves[] = {
        {&TSelectShowEndproductForm::button1_next, "螺钉", 1, nullptr},
        {&TSelectShowEndproductForm::button1_next, "螺母", 1, nullptr},
        {&TSelectShowEndproductForm::button1_next, "螺母", 1, "已到最后一个纪录"},
        {&TSelectShowEndproductForm::button1_first, "螺丝", 2, nullptr},
        {&TSelectShowEndproductForm::button1_prior, "螺丝", 2, "已到第一个纪录"},
        {&TSelectShowEndproductForm::button1_last, "螺母", 1, nullptr},
    };
    for (const Move &m : moves) {
        SCOPED_TRACE(m.name);
        boxes.clear();
        (form.get()->*m.button)->click();
        // Three things must agree after a move: the opener's own row, the number of specifications
        // listed and the name in the list.
        EXPECT_EQ(source->FieldByName("ENDPRODUCT_NAME")->AsString(), u8s(m.name));
        EXPECT_EQ(form->Query->RecordCount(), m.lines);
        EXPECT_EQ(form->Query->FieldByName("ENDPRODUCT_NAME")->AsString(), u8s(m.name));
        EXPECT_EQ(boxes.texts(), m.prompt ? QStringList{u8s(m.prompt)} : QStringList());
    }
}

TEST_F(SelectShowEndproductFormTest, ACostRowNeverShowsWhateverTheRights)
{
    QStringList rows = kRows;
    rows << "ENDPRODUCT_COST_PRICE|成本价格|T|7";
    for (bool right : {true, false}) {
        SCOPED_TRACE(right);
        db.exec("DELETE FROM SYS_ENDPRODUCT_FIELD_TABLE");
        rights(right);
        auto form = open(rows);
        EXPECT_FALSE(shownCaptions(*form).contains(u8s("成本价格")));
        EXPECT_TRUE(shownCaptions(*form).contains(u8s("售价金额")));
    }
}

TEST_F(SelectShowEndproductFormTest, TheOpeningChecksTheRightAndSeedsTheLayout)
{
    TQXQuery list;
    list.SQL().SetText("SELECT DISTINCT ENDPRODUCT_ID, ENDPRODUCT_NAME FROM BOM_ENDPRODUCT_TABLE ORDER BY 1, 2");
    list.OpenData();
    // Moves to B2, so that the caption checked below proves the window takes the current row and
    // not the first.
    list.Last();
    QPushButton button;
    rights(true);
    // Takes back the browse right alone, so the refusal can come only from it.
    db.exec("UPDATE SYS_RIGHT_TABLE SET BROWSE_RIGHT = '否' WHERE COMPOSE_ID = 4 AND PROGRAM_ID = 1");
    ShowProductDetails(&list, &button);
    EXPECT_EQ(boxes.texts(), QStringList{u8s("您没有在程序\"库存产品资料录入编辑\"中的权限")});
    // The right is checked before anything is written: a refused opening seeds no layout.
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_ENDPRODUCT_FIELD_TABLE"), "0");
    rights(true);
    QString shown;
    bool held = false;
    // Registered before the call, which does not return until the window is closed; the caption
    // and the button's state can therefore be read only from inside. Closing the window here lets
    // the call return.
    testhelpers::whenModalShownAs<TSelectShowEndproductForm>([&](TSelectShowEndproductForm *w) {
        shown = w->QX3DLabel1->Caption();
        held = !button.isEnabled();
        w->close();
    });
    ShowProductDetails(&list, &button);
    EXPECT_EQ(shown, u8s("产品编号:B2  产品名称:螺母"));
    EXPECT_TRUE(held);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_ENDPRODUCT_FIELD_TABLE"), "7");
}

} // namespace
