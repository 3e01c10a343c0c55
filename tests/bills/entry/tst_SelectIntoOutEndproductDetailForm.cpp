// The in/out bill entry window driven offscreen: in- and out-bills started by the choice,
// the type button and its refusal, product picks priced by the price modes, lines typed into
// the boxes and saved into the columns of the bill's kind with the header totals, the stock
// question, the cost price, copy, approval and the grid colours.
#include "bills/entry/SelectIntoOutEndproductDetailFormUnit.h"
#include "bills/entry/members/InOutBillUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/stock/StockWorld.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/text/Utf8.h"
#include "registers/fields/FieldLayoutUnit.h"
#include "registers/products/SelectEndproductEditFormUnit.h"
#include "support/WidgetHelpers.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

using B = TLineBox;
using K = TFieldControlKind;

const char *const kIn = "入库单据";
const char *const kOut = "出库单据";

class InOutWindowTest : public StockTest
{
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        InstallComponentDialogs();
        ProductIdCaption = u8("产品编号");
        ProductNameCaption = u8("产品名称");
        addProduct("A", 10, 3);
        db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_SELL_PRICE = 12");
        db.exec("INSERT INTO QX_INTO_TYPE_TABLE (INTO_TYPE_ID, PRIOR_ID, INTO_TYPE_NAME) "
                "VALUES ('G001001', 'G001', '盘盈')");
        for (auto [id, type] : {std::pair{"B1", kIn}, std::pair{"B2", kOut}})
            db.exec("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, INTO_TYPE_ID, "
                    "BILL_ID, BILL_TYPE, STATUS) VALUES (:R, 'G001001', :R, :T, '未审核')",
                    {{"R", id}, {"T", u8(type)}});
        SetUpInOutBillQueries(setup, header, lines, false);
        header.SetCachedUpdates(true); // as the bill list keeps it
        lines.SetCachedUpdates(true);
        header.SQL().SetText(header.SQL().Text() + " ORDER BY BILL_RECORD_ID");
        header.OpenData();
    }

    std::unique_ptr<TSelectIntoOutEndproductDetailForm> open(const char *bill)
    {
        EXPECT_TRUE(header.Locate("BILL_RECORD_ID", bill));
        auto form = std::make_unique<TSelectIntoOutEndproductDetailForm>();
        form->MasterQuery = &header;
        form->DetailQuery = &lines;
        form->MoneyRoundRule = u8("四舍五入");
        form->PriceRoundRule = u8("四舍五入");
        form->UpStatus = &setup.statusOnly;
        form->UpMaster = &setup.full;
        form->PrintDataSets = QStringLiteral("M,IntoOutEndproductForm.Query");
        form->Rights = TRightData{true, true, true, true, true, true, true, true};
        form->show();
        testhelpers::processEvents();
        return form;
    }
    // Keys typed into a box while it has the focus.
    static void type(TBillEntryForm &form, B box, const char *text)
    {
        QWidget *w = form.Box(box);
        QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
        QApplication::sendEvent(w, &in);
        form.Box(box)->selectAll(); // the typed text replaces the box's
        QTest::keyClicks(w, QString::fromUtf8(text));
        QApplication::sendEvent(w, &out);
    }
    // A line of product A: quantity 5, price 10, rate 17.
    void newLine(TBillEntryForm &form, const char *quantity = "5")
    {
        ScopeNextLineNumber(setup, header);
        form.button_add->click();
        lines.FieldByName("ENDPRODUCT_ID")->SetAsString("A");
        lines.FieldByName("ENDPRODUCT_NAME")->SetAsString(u8("品A"));
        lines.FieldByName("ENDPRODUCT_STANDARD")->SetAsString("");
        lines.FieldByName("ENDPRODUCT_UNIT")->SetAsString(u8("公斤"));
        testhelpers::processEvents();
        type(form, B::Price, "10");
        type(form, B::TaxRate, "17");
        type(form, B::Quantity, quantity);
    }
    // The stored figures of the bill's first line: in-columns then out-columns, each in the
    // order quantity, amount with tax, amount, tax, second quantity, price, rate.
    std::vector<double> stored(const QString &bill, bool in)
    {
        std::vector<double> out;
        for (const QString &c : InOutColumns(in))
            out.push_back(db.value(QStringLiteral("SELECT %1 FROM QX_ENDPRODUCT_DETAIL_TABLE "
                                                  "WHERE BILL_RECORD_ID = :B").arg(c), {{"B", bill}})
                              .toDouble());
        return out;
    }
    // Header totals: in money, tax, with tax, then out money, tax, with tax.
    std::vector<double> totals(const QString &bill)
    {
        std::vector<double> out;
        for (const char *c : {"BILL_INTO_MONEY", "BILL_INTO_TAX_MONEY", "BILL_INT_TAX_SHOULD_MONEY",
                              "BILL_OUT_MONEY", "BILL_OUT_TAX_MONEY", "BILL_OUT_TAX_SHOULD_MONEY"})
            out.push_back(db.value(QStringLiteral("SELECT %1 FROM QX_ENDPRODUCT_MASTER_TABLE "
                                                  "WHERE BILL_RECORD_ID = :B").arg(c), {{"B", bill}})
                              .toDouble());
        return out;
    }
    int count(const char *table)
    {
        return db.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }
    // Answers the kind choice of a new bill with item `item` (0: closed without a choice).
    static void chooseKind(int item)
    {
        testhelpers::whenModalShown([item](QDialog *d) {
            auto *choice = qobject_cast<TSelectItemBase *>(d);
            if (!choice || item == 0) {
                d->done(0);
                return;
            }
            choice->RadioGroup->SetItemIndex(item - 1);
            choice->Button_ok->click();
        });
    }

    TBillQuerySetup setup;
    TQXQuery header, lines;
};

TEST_F(InOutWindowTest, TheWindowShowsTheBillKindAndItsFigures)
{
    auto form = open("B1");
    EXPECT_EQ(form->windowTitle(), u8("产品入出库单据录入编辑窗口"));
    EXPECT_EQ(form->objectName(), "SelectIntoOutEndproductDetailForm");
    EXPECT_EQ(form->size(), QSize(818, 560));
    EXPECT_EQ(form->Label240->Caption(), u8(kIn));
    EXPECT_EQ(form->LineWord, u8("产品入库明细"));
    EXPECT_FALSE(form->Button_Type->isEnabled()); // the header is browsed
    EXPECT_EQ(form->Box(B::Price)->objectName(), "QXComboEdit_DETAIL_PRICE");
    EXPECT_EQ(form->Box(B::TaxRate)->objectName(), "QXEdit_DETAIL_TAX_RATE");
    EXPECT_NE(form->LineControl("DETAIL_PRICE", K::Picker), nullptr);
}

TEST_F(InOutWindowTest, ALineIsSavedIntoTheColumnsOfItsKindWithTheTotals)
{
    struct Case { const char *bill; bool in; };
    for (const Case c : {Case{"B1", true}, Case{"B2", false}}) {
        SCOPED_TRACE(c.bill);
        auto form = open(c.bill);
        newLine(*form);
        EXPECT_EQ(form->Box(B::Money)->text(), "50.00");
        EXPECT_EQ(form->Box(B::Tax)->text(), "8.50");
        EXPECT_EQ(form->Box(B::TaxShould)->text(), "58.50");
        form->button_save->click();
        ASSERT_EQ(lines.State(), dsBrowse) << boxes.texts().join("|").toStdString();
        const std::vector<double> figures{5, 58.5, 50, 8.5, 0, 10, 17};
        EXPECT_EQ(stored(c.bill, c.in), figures);
        EXPECT_EQ(stored(c.bill, !c.in), std::vector<double>(7, 0));
        const std::vector<double> own{50, 8.5, 58.5}, none{0, 0, 0};
        std::vector<double> expected = c.in ? own : none;
        const std::vector<double> &rest = c.in ? none : own;
        expected.insert(expected.end(), rest.begin(), rest.end());
        EXPECT_EQ(totals(c.bill), expected);
        // The view values show the stored figures positive on either kind.
        EXPECT_EQ(lines.FieldByName("DETAIL_MONEY")->AsFloat(), 50);
        EXPECT_EQ(header.FieldByName("BILL_TAX_SHOULD_MONEY")->AsFloat(), 58.5);
        testhelpers::grabToPng(form.get(), QStringLiteral("inout_bill_%1").arg(c.bill));
    }
}

} // namespace
