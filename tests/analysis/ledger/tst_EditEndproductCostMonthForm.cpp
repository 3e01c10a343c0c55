// The ledger row dialog: the linked figures as a table, and a row added and refused through the
// dialog driven offscreen from the ledger window's add command.
#include "LedgerWindows.h"

#include "analysis/ledger/LedgerRowArithmeticUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

namespace {

using ui::MessageAnswer;

TEST(LedgerRowArithmetic, LinkedFiguresWhileTyped)
{
    const TLedgerRowRounding rounding{2, u8s("四舍五入"), 1};
    struct Case
    {
        const char *what;
        QHash<QString, QString> values;
        const char *changed;
        QHash<QString, QString> written;
    } cases[] = {
        {"opening unit cost typed: the money follows, the cost stays",
         {{"PRIOR_ENDPRODUCT_NUMBER", "4"}, {"PRIOR_ENDPRODUCT_PRICE", "2.5"}},
         "PRIOR_ENDPRODUCT_PRICE",
         {{"PRIOR_ENDPRODUCT_MONEY", "10.00"}}},
        {"opening money typed with quantity 0: the unit cost empties",
         {{"PRIOR_ENDPRODUCT_NUMBER", "0"}, {"PRIOR_ENDPRODUCT_MONEY", "7"}},
         "PRIOR_ENDPRODUCT_MONEY",
         {{"PRIOR_ENDPRODUCT_PRICE", ""}}},
        {"purchase quantity 3 for 10: price 3.33, closing by the unit's decimals",
         {{"PRIOR_ENDPRODUCT_NUMBER", "1.25"}, {"INTO_STOCK_NUMBER", "3"}, {"INTO_STOCK_MONEY", "10"},
          {"OUT_SELL_NUMBER", "1"}},
         "INTO_STOCK_NUMBER",
         {{"INTO_STOCK_PRICE", "3.33"}, {"TODAY_ENDPRODUCT_NUMBER", "3.3"}}},
        {"a sale quantity of 0 empties its price",
         {{"OUT_SELL_NUMBER", "0"}, {"OUT_SELL_MONEY", "5"}},
         "OUT_SELL_MONEY",
         {{"OUT_SELL_PRICE", ""}}},
        {"opening quantity moves money and closing",
         {{"PRIOR_ENDPRODUCT_NUMBER", "3"}, {"PRIOR_ENDPRODUCT_PRICE", "1.111"}, {"OUT_OTHER_NUMBER", "1"}},
         "PRIOR_ENDPRODUCT_NUMBER",
         {{"PRIOR_ENDPRODUCT_MONEY", "3.33"}, {"TODAY_ENDPRODUCT_NUMBER", "2.0"}}},
        {"closing money typed: the closing unit cost, never averaged",
         {{"TODAY_ENDPRODUCT_NUMBER", "3"}, {"TODAY_ENDPRODUCT_MONEY", "10"}},
         "TODAY_ENDPRODUCT_MONEY",
         {{"TODAY_ENDPRODUCT_PRICE", "3.33"}}},
        {"second quantities give the closing second quantity",
         {{"PRIOR_ENDPRODUCT_NUMBER1", "2"}, {"INTO_OTHER_NUMBER1", "5"}, {"OUT_SELL_NUMBER1", "1"}},
         "INTO_OTHER_NUMBER1",
         {{"TODAY_ENDPRODUCT_NUMBER1", "6.0"}}},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LedgerRowChange(c.values, QString::fromLatin1(c.changed), rounding), c.written);
    }
}

class RowDialogTest : public LedgerWindowTest
{
};

TEST_F(RowDialogTest, ASingleRowIsAddedWithItsFiguresAndADuplicateIsRefused)
{
    addProduct("A", 2, 5);
    ASSERT_TRUE(run("2008", "09"));
    auto form = openOnMonth();
    ASSERT_EQ(form->Query->RecordCount(), 1);

    whenWindowShown("EditEndproductCostMonthForm", [this](QWidget *w) {
        auto *dialog = static_cast<TEditEndproductCostMonthForm *>(w);
        EXPECT_EQ(dialog->TitleBar->Caption(), u8s("产品台帐年月: 2008年09月"));
        EXPECT_EQ(dialog->EditDataSet->State(), dsInsert);
        EXPECT_EQ(dialog->EditDataSet->FieldByName("ENDPRODUCT_COST_MONTH")->AsString(), u8s("2008年09月"));
        EXPECT_FALSE(dialog->Edits.value("PRIOR_ENDPRODUCT_NUMBER1")->isVisible()); // no second quantity
        testhelpers::commitText(dialog->Edits.value("ENDPRODUCT_ID"), "Z");
        testhelpers::commitText(dialog->Edits.value("ENDPRODUCT_NAME"), u8s("新品"));
        dialog->EditDataSet->FieldByName("ENDPRODUCT_TYPE_ID")->SetAsString("001"); // as the type picker
        EXPECT_EQ(dialog->Edits.value("ENDPRODUCT_TYPE_NAME")->text(), u8s("电器"));
        testhelpers::commitText(dialog->Edits.value("PRIOR_ENDPRODUCT_NUMBER"), "4");
        testhelpers::commitText(dialog->Edits.value("PRIOR_ENDPRODUCT_PRICE"), "2.5");
        testhelpers::commitText(dialog->Edits.value("INTO_STOCK_NUMBER"), "3");
        testhelpers::commitText(dialog->Edits.value("INTO_STOCK_MONEY"), "10");
        EXPECT_EQ(dialog->EditDataSet->FieldByName("PRIOR_ENDPRODUCT_MONEY")->AsFloat(), 10);
        EXPECT_EQ(dialog->Edits.value("INTO_STOCK_PRICE")->text(), "3.33");
        EXPECT_EQ(dialog->Edits.value("TODAY_ENDPRODUCT_NUMBER")->text(), "7");
        testhelpers::grabToPng(dialog, "ledger_row_dialog");
        dialog->button_save->click();
        EXPECT_EQ(dialog->StatusBar->text(), u8s("未审核"));

        // The same product again in the month: refused before anything is written.
        dialog->Button_add->click();
        testhelpers::commitText(dialog->Edits.value("ENDPRODUCT_ID"), "Z");
        testhelpers::commitText(dialog->Edits.value("ENDPRODUCT_NAME"), u8s("新品"));
        dialog->EditDataSet->FieldByName("ENDPRODUCT_TYPE_ID")->SetAsString("001");
        boxes.clear();
        dialog->button_save->click();
        EXPECT_EQ(boxes.texts().value(0), u8s("有该年月、该产品的成本的核算记录,记录重复"));
        dialog->button_cancel->click();
        dialog->button_close->click();
    });
    chooseNext(2);
    form->button_add->click();
    EXPECT_EQ(one("SELECT PRIOR_ENDPRODUCT_MONEY || '|' || INTO_STOCK_MONEY || '|' || TODAY_ENDPRODUCT_NUMBER || '|' "
                  "|| STATUS || '|' || SUBSTR(ENDPRODUCT_COST_ID, 1, 1) || '|' || LENGTH(ENDPRODUCT_COST_ID) "
                  "FROM QX_ENDPRODUCT_COST200809_TABLE WHERE ENDPRODUCT_ID = 'Z'"),
              u8s("10.0|10.0|7.0|未审核|E|13"));
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_ENDPRODUCT_COST200809_TABLE"), "2");
}

TEST_F(RowDialogTest, ApprovalInTheDialogIsTheWindowsApproval)
{
    addProduct("A", 2, 5);
    addBill(Purchase, "P1", "2008-09-10", "A", 5, 20);
    CostPriceMethod = 2;
    ASSERT_TRUE(run("2008", "09"));
    auto form = openOnMonth();
    whenWindowShown("EditEndproductCostMonthForm", [](QWidget *w) {
        auto *dialog = static_cast<TEditEndproductCostMonthForm *>(w);
        statusNext(u8s("已审核"));
        dialog->button_Ok->click();
        EXPECT_EQ(dialog->StatusBar->text(), u8s("已审核"));
        dialog->button_close->click();
    });
    form->button_edit->click();
    EXPECT_EQ(one("SELECT STATUS FROM QX_ENDPRODUCT_COST200809_TABLE"), u8s("已审核"));
    EXPECT_EQ(one("SELECT ENDPRODUCT_COST_PRICE FROM BOM_ENDPRODUCT_TABLE"),
              one("SELECT TODAY_ENDPRODUCT_PRICE FROM QX_ENDPRODUCT_COST200809_TABLE"));
    EXPECT_EQ(one("SELECT DETAIL_STOCK_COST_PRICE FROM QX_STOCK_DETAIL_TABLE"),
              one("SELECT TODAY_ENDPRODUCT_PRICE FROM QX_ENDPRODUCT_COST200809_TABLE"));
}

} // namespace
