// The purchase bill entry window driven offscreen: lines typed into the boxes, saved with
// the sign of the bill type, the save's refusals, the totals and the approval.
#include "bills/entry/PurchaseBillQueriesUnit.h"
#include "bills/entry/SelectStockEndproductDetailFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/stock/StockWorld.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "platform/text/Utf8.h"
#include "registers/fields/FieldLayoutUnit.h"
#include "registers/products/SelectEndproductEditFormUnit.h"
#include "registers/providers/SelectProviderFormUnit.h"
#include "support/WidgetHelpers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QFocusEvent>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

using B = TLineBox;

// The tests share one product, one provider and two unapproved bills, the receipt B1 and the
// return B2. A window is opened on one of them, lines are entered through its boxes, and stored
// and totals read back what the save wrote.
class PurchaseWindowTest : public StockTest
{
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        InstallComponentDialogs();
        ProductIdCaption = u8("产品编号");
        ProviderNameCaption = u8("供货厂商");
        // Cost price 10 and a stock of 5: a receipt of 10 brings the stock to 15, a return of 10
        // is more than there is.
        addProduct("A", 10, 5);
        db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_STANDARD = ''");
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME) "
                "VALUES ('V1', 'P01', '甲厂')");
        for (auto [id, type] : {std::pair{"B1", "采购入库"}, std::pair{"B2", "采购退货"}})
            db.exec("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_TYPE, BILL_ID, "
                    "PROVIDER_RECORD_ID, STATUS) VALUES (:R, :T, :R, 'V1', '未审核')",
                    {{"R", id}, {"T", u8(type)}});
        SetUpPurchaseBillQueries(setup, header, lines, false);
        header.SetCachedUpdates(true);
        lines.SetCachedUpdates(true);
        // Added after the SQL text has been set up and before OpenData runs it. Paging relies on
        // this order: prior from B2 has to reach B1.
        header.SQL().SetText(header.SQL().Text() + " ORDER BY A.BILL_RECORD_ID");
        header.OpenData();
    }

    // Layout rows of a bill field table: field, caption, input mode, slot.
    void layoutRows(const char *table,
                    std::initializer_list<std::tuple<const char *, const char *, const char *, int>> rows)
    {
        // The table name goes in through arg because SQL cannot bind an identifier; the values are
        // bound as parameters.
        for (const auto &[field, caption, find, order] : rows)
            db.exec(QStringLiteral("INSERT INTO %1 (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                                   "FIELD_FIND_TYPE, FIELD_ORDER) VALUES (:F, :C, 'String', :T, :O)")
                        .arg(table),
                    {{"F", field}, {"C", u8(caption)}, {"T", find}, {"O", order}});
    }
    void openRows(TQXQuery &q, const char *table)
    {
        q.SQL().SetText(QStringLiteral("SELECT * FROM %1 ORDER BY FIELD_ORDER").arg(table));
        q.OpenData();
    }

    // The optional queries carry the field layouts. A null lineRows takes the default line layout,
    // while a query without rows places nothing, so the two are not interchangeable. The header is
    // located first because the window works on its current row.
    std::unique_ptr<TSelectStockEndproductDetailForm> open(const char *bill,
                                                           TQXQuery *headerRows = nullptr,
                                                           TQXQuery *lineRows = nullptr)
    {
        EXPECT_TRUE(header.Locate("BILL_RECORD_ID", bill));
        auto form = std::make_unique<TSelectStockEndproductDetailForm>();
        form->QyFieldName = headerRows;
        form->QyFieldNameDetail = lineRows;
        form->MasterQuery = &header;
        form->DetailQuery = &lines;
        form->MoneyRoundRule = u8("四舍五入");
        form->PriceRoundRule = u8("四舍五入");
        form->UpStatus = &setup.statusOnly;
        form->UpMaster = &setup.full;
        form->Rights = TRightData{true, true, true, true, true, true, true, true};
        form->show();
        testhelpers::processEvents();
        // The lines dataset is shared by the windows of a test, so it is read again for the bill
        // located above.
        form->ReloadLines();
        return form;
    }
    // Keys typed into a box while it has the focus.
    static void type(TSelectStockEndproductDetailForm &form, B box, const char *text)
    {
        QWidget *w = form.Box(box);
        QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
        QApplication::sendEvent(w, &in);
        form.Box(box)->selectAll(); // the typed text replaces the box's
        QTest::keyClicks(w, QString::fromUtf8(text));
        QApplication::sendEvent(w, &out);
    }
    // Enters 10 of product A for 100, less 5 kickback, with 17% tax: 100 - 5 = 95, 95 x 0.17 =
    // 16.15, together 111.15. The line stays unsaved in insert state.
    void newLine(TSelectStockEndproductDetailForm &form)
    {
        // Ties the next line number to the header's current bill, so it has to follow a move of
        // the header and come before the add that uses the number.
        ScopeNextLineNumber(setup, header);
        form.button_add->click();
        lines.FieldByName("ENDPRODUCT_ID")->SetAsString("A");
        lines.FieldByName("ENDPRODUCT_NAME")->SetAsString(u8("品A"));
        lines.FieldByName("ENDPRODUCT_STANDARD")->SetAsString("");
        lines.FieldByName("ENDPRODUCT_UNIT")->SetAsString(u8("公斤"));
        testhelpers::processEvents();
        type(form, B::Quantity, "10");
        type(form, B::Money, "100");
        type(form, B::Kickback, "5");
        type(form, B::TaxRate, "17");
    }
    // Reads one column per query, quantity first and money second, which is what the tests mean by
    // [0] and [1]. Nothing is summed or ordered, so it suits a bill with one line; a missing line
    // or a NULL reads as 0.
    std::vector<double> stored(const char *bill)
    {
        std::vector<double> out;
        for (const char *c : {"DETAIL_STOCK_NUMBER", "DETAIL_STOCK_MONEY", "DETAIL_STKICKBACK_MONEY",
                              "DETAIL_STOCK_SHOULD_MONEY", "DETAIL_STOCK_TAX_MONEY",
                              "DETAIL_STTAX_SHOULD_MONEY"})
            out.push_back(db.value(QStringLiteral("SELECT %1 FROM QX_STOCK_DETAIL_TABLE WHERE "
                                                  "BILL_RECORD_ID = :B").arg(c), {{"B", bill}})
                              .toDouble());
        return out;
    }
    // The same for the header, but without a quantity, so the positions shift: [0] is the money
    // and [4] the amount with tax.
    std::vector<double> totals(const char *bill)
    {
        std::vector<double> out;
        for (const char *c : {"BILL_STOCK_MONEY", "BILL_STOCK_KICKBACK_MONEY",
                              "BILL_STOCK_SHOULD_MONEY", "BILL_STOCK_TAX_MONEY",
                              "BILL_STTAX_SHOULD_MONEY"})
            out.push_back(db.value(QStringLiteral("SELECT %1 FROM QX_STOCK_MASTER_TABLE WHERE "
                                                  "BILL_RECORD_ID = :B").arg(c), {{"B", bill}})
                              .toDouble());
        return out;
    }

    TBillQuerySetup setup;
    TQXQuery header, lines;
};

TEST_F(PurchaseWindowTest, AReceiptAndAReturnAreStoredWithTheirSignsAndTotals)
{
    struct Case { const char *bill; double sign; };
    for (const Case c : {Case{"B1", 1}, Case{"B2", -1}}) {
        SCOPED_TRACE(c.bill);
        auto form = open(c.bill);
        newLine(*form);
        // The boxes show positive amounts for the receipt and the return alike; the sign of the
        // bill type is put on by the save.
        EXPECT_EQ(form->Box(B::Should)->text(), "95.00");
        EXPECT_EQ(form->Box(B::TaxShould)->text(), "111.15");
        testhelpers::grabToPng(form.get(), QStringLiteral("purchase_bill_%1").arg(c.bill));
        form->button_save->click();
        EXPECT_EQ(lines.State(), dsBrowse);
        const double s = c.sign;
        // The doubles are compared exactly, so an amount stored without rounding would fail here
        // even if it were off in the last digit.
        EXPECT_EQ(stored(c.bill), (std::vector<double>{10 * s, 100 * s, 5 * s, 95 * s, 16.15 * s,
                                                       111.15 * s}));
        EXPECT_EQ(totals(c.bill), (std::vector<double>{100 * s, 5 * s, 95 * s, 16.15 * s,
                                                       111.15 * s}));
        // The return takes 10 out of a stock of 5, yet no question comes up, because
        // AskStockShortage is not set here.
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
    }
}

TEST_F(PurchaseWindowTest, ARefusedSaveWritesNothing)
{
    auto form = open("B1");
    newLine(*form);
    // Cleared after the amounts are in, so the product number is the one thing missing and the
    // refusal can be traced to it.
    lines.FieldByName("ENDPRODUCT_ID")->Clear();
    testhelpers::processEvents();
    form->button_save->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8("必须有产品编号,请从弹出的窗口里选择采购的产品")});
    // The line stays in insert state, so the entry is not lost and can be completed and saved
    // again.
    EXPECT_EQ(lines.State(), dsInsert);
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_STOCK_DETAIL_TABLE").toInt(), 0);
    EXPECT_EQ(totals("B1")[0], 0);
}

TEST_F(PurchaseWindowTest, ApprovalPostsTheSavedLines)
{
    auto form = open("B1");
    newLine(*form);
    form->button_save->click();
    testhelpers::whenModalShown([](QDialog *d) {
        auto *status = qobject_cast<TSetStatusForm *>(d);
        ASSERT_TRUE(status);
        status->QXComboBox1->setCurrentText(u8("已审核"));
        status->Button_ok->click();
    });
    form->button_Ok->click();
    EXPECT_EQ(stock("A"), 15);
    EXPECT_EQ(header.FieldByName("STATUS")->AsString(), u8("已审核"));
    // The form was given two update objects, statusOnly and full. After the approval the header
    // has to hold the full one again, or a later save of the bill would go through the status-only
    // one.
    EXPECT_EQ(header.UpdateObject(), &setup.full);
}

TEST_F(PurchaseWindowTest, AReturnAboveTheStockAsksAndNoKeepsTheLineUnwritten)
{
    auto form = open("B2");
    form->AskStockShortage = true;
    newLine(*form); // 10 out of a stock of 5
    boxes.answer(ui::MessageAnswer::No);
    form->button_save->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith(u8("该产品库存数量:5\r\n本次出库数量:10\r\n")));
    // No counts as a refused save: the line stays in insert state with its entries, which lets the
    // second save below use it without typing it again.
    EXPECT_EQ(lines.State(), dsInsert);
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_STOCK_DETAIL_TABLE").toInt(), 0);

    boxes.clear();
    boxes.answer(ui::MessageAnswer::Yes);
    form->button_save->click();
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(stored("B2")[0], -10);
    EXPECT_EQ(totals("B2")[0], -100);
}

TEST_F(PurchaseWindowTest, PanelsAreLaidOutFromTheFieldLayouts)
{
    // Slot 4 has no row, so its label is expected to be hidden below. Slot 21 is the note, which
    // gets a row of its own further down the panel.
    layoutRows("SYS_STOCK_MASTER_FIELD_TABLE",
               {{"BILL_ID", "单据编号", "T", 1}, {"BILL_DATE", "单据日期", "D", 2},
                {"PROVIDER_NAME", "厂商名称", "DT", 3}, {"BILL_EMPLOYEE_NAME", "经办人员", "DT", 5},
                {"BILL_TEXT_NOTE", "备注", "T", 21}});
    TQXQuery headerRows, emptyLines;
    openRows(headerRows, "SYS_STOCK_MASTER_FIELD_TABLE");
    openRows(emptyLines, "SYS_STOCK_DETAIL_FIELD_TABLE");
    using K = TFieldControlKind;
    {
        // The header example; the lines take the default layout.
        auto form = open("B1", &headerRows);
        QWidget *provider = form->HeaderControl("PROVIDER_NAME", K::Picker);
        EXPECT_EQ(provider->geometry(), QRect(465, 7, 336, 20));
        EXPECT_EQ(form->HeaderLabel(3)->palette().color(QPalette::WindowText), QColor(Qt::blue));
        EXPECT_EQ(form->HeaderControl("BILL_EMPLOYEE_NAME", K::Picker)->width(), 135);
        EXPECT_FALSE(form->HeaderLabel(4)->isVisible());
        EXPECT_EQ(form->HeaderControl("BILL_TEXT_NOTE", K::Plain)->y(), 47);
        EXPECT_EQ(form->HeaderLabel(21)->y(), 49);
        EXPECT_EQ(form->Panel5->height(), 74);
        EXPECT_EQ(form->LineControl("STOCK_NOTE", K::Plain)->y(), 87);
        EXPECT_EQ(form->LineLabel(21)->y(), 92);
        EXPECT_EQ(form->LineLabel(21)->objectName(), "Label121");
        EXPECT_EQ(form->Panel4->height(), 114);
        EXPECT_EQ(form->LineLabel(2)->palette().color(QPalette::WindowText), QColor(Qt::red));
        EXPECT_EQ(form->LineLabel(12)->palette().color(QPalette::WindowText), QColor(Qt::blue));
        // Browsing shows the bound edits; a line being entered shows the boxes over them.
        QWidget *money = form->LineControl("NDETAIL_STOCK_MONEY", K::Number);
        EXPECT_TRUE(money->isVisible());
        EXPECT_FALSE(form->Box(B::Money)->isVisible());
        ScopeNextLineNumber(setup, header);
        form->button_add->click();
        EXPECT_FALSE(money->isVisible());
        EXPECT_TRUE(form->Box(B::Money)->isVisible());
        // The box has to cover the bound edit exactly, since one takes the other's place when
        // entry begins and ends.
        EXPECT_EQ(form->Box(B::Money)->geometry(), money->geometry());
        form->button_cancel->click();
        EXPECT_TRUE(money->isVisible());
        testhelpers::grabToPng(form.get(), QStringLiteral("purchase_bill_panels"));
    }
    {
        // No line rows: nothing placed, the panel 22 high.
        auto form = open("B1", nullptr, &emptyLines);
        EXPECT_EQ(form->Panel4->height(), 22);
        EXPECT_EQ(form->LineLabel(1)->text(), u8("产品名称"));
        EXPECT_FALSE(form->LineLabel(2)->isVisible());
        EXPECT_FALSE(form->Box(B::Money)->isVisible());
        // No rows were given for the header either, which leaves Panel5 at 25 against 74 with the
        // five rows above.
        EXPECT_EQ(form->Panel5->height(), 25);
    }
}

TEST_F(PurchaseWindowTest, NewBillAsksTheTypeAndClosingTheChoiceGivesAReturn)
{
    auto form = open("B1");
    EXPECT_EQ(form->Label240->Caption(), u8("采购入库单"));
    const int before = header.RecordCount();
    // done(0) closes the dialog without a choice, and the new bill then becomes a return.
    testhelpers::whenModalShown([](QDialog *d) { d->done(0); });
    form->Button_New->click();
    EXPECT_EQ(header.FieldByName("BILL_TYPE")->AsString(), u8("采购退货"));
    EXPECT_EQ(header.FieldByName("PROVIDER_REGION_ID")->AsString(), "G001");
    EXPECT_EQ(form->Label240->Caption(), u8("采购退货单"));
    EXPECT_EQ(form->BillWord, u8("产品采购退货单"));
    // Cancelled before any line was saved: the bill is gone again.
    form->button_cancel->click();
    // Both sides are checked: the dataset has dropped the new row, and the table still has the two
    // bills of SetUp, so nothing is left of the third.
    EXPECT_EQ(header.RecordCount(), before);
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_STOCK_MASTER_TABLE").toInt(), 2);
}

TEST_F(PurchaseWindowTest, AProductPickProposesTheCostPriceAndRecomputesTheLine)
{
    TSelectEndproductEditForm picker;
    auto form = open("B1");
    form->ProductPicker = &picker;
    ScopeNextLineNumber(setup, header);
    form->button_add->click();
    // The quantity is entered before the product, so the pick itself has to recompute the line: 4
    // x 10 = 40.00.
    type(*form, B::Quantity, "4");
    // Enter in an empty code box runs no pick.
    EXPECT_FALSE(form->PickProduct("ENDPRODUCT_ID", false));
    // A code in the box turns the same call into a pick: the picker comes up at once, with the
    // code as its condition.
    form->ProductEdit("ENDPRODUCT_ID")->setText("A");
    testhelpers::whenModalShown([&picker](QDialog *d) {
        ASSERT_EQ(d, &picker);
        EXPECT_EQ(picker.QX3DLabel1->Caption(), u8("查找条件：产品编号 等于 A"));
        picker.button_Ok->click();
    });
    EXPECT_TRUE(form->PickProduct("ENDPRODUCT_ID", false));
    EXPECT_EQ(lines.FieldByName("ENDPRODUCT_NAME")->AsString(), u8("品A"));
    EXPECT_EQ(lines.FieldByName("DETAIL_STOCK_PRICE")->AsFloat(), 10);
    EXPECT_EQ(lines.FieldByName("DETAIL_STOCK_COST_PRICE")->AsFloat(), 10);
    EXPECT_EQ(form->Box(B::Money)->text(), "40.00");
    EXPECT_EQ(form->Box(B::RealPrice)->text(), "10");
    EXPECT_EQ(form->Box(B::Should)->text(), "40.00");
    form->button_save->click();
    EXPECT_EQ(stored("B1")[1], 40);
}

TEST_F(PurchaseWindowTest, CopyWritesANewUnapprovedBillWithTheLines)
{
    auto form = open("B1");
    newLine(*form);
    form->button_save->click();
    ASSERT_EQ(lines.State(), dsBrowse);
    EXPECT_TRUE(form->Button_Copy->isEnabled());
    form->AutoNumbering = true; // no number asked
    form->Button_Copy->click();
    // Copying moves the header to the new bill, so its record id is read from the current row.
    const QString copy = header.FieldByName("BILL_RECORD_ID")->AsString();
    EXPECT_NE(copy, "B1");
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_STOCK_MASTER_TABLE").toInt(), 3);
    EXPECT_EQ(db.value("SELECT STATUS FROM QX_STOCK_MASTER_TABLE WHERE BILL_RECORD_ID = :B",
                       {{"B", copy}}).toString(), u8("未审核"));
    // The pointer from qPrintable lives until the end of the full expression, so stored may use it
    // here, but it must not be kept in a variable. The copy has to match in the six amounts.
    EXPECT_EQ(stored(qPrintable(copy)), stored("B1"));
    EXPECT_EQ(lines.RecordCount(), 1); // the copy's lines are shown
}

TEST_F(PurchaseWindowTest, ALayoutWithoutMoneyStillSumsAndTotalsTheMoney)
{
    // The product, the quantity and the price: the money column is a zero-width one.
    layoutRows("SYS_STOCK_DETAIL_FIELD_TABLE",
               {{"ENDPRODUCT_ID", "产品编号", "DT", 2}, {"ENDPRODUCT_NAME", "产品名称", "DT", 3},
                {"ENDPRODUCT_UNIT", "单位", "DT", 4}, {"NDETAIL_STOCK_NUMBER", "产品数量", "T", 5},
                {"DETAIL_STOCK_PRICE", "产品单价", "T", 6}});
    TQXQuery lineRows;
    openRows(lineRows, "SYS_STOCK_DETAIL_FIELD_TABLE");
    auto form = open("B1", nullptr, &lineRows);
    // The money column has to be there although no layout row names it: hidden by a width of -1,
    // but with the sum footer, so that the total still has a column to add up.
    const auto money = std::find_if(form->DetailFieldsData.begin(), form->DetailFieldsData.end(),
                                    [](const TFieldsData &d) { return d.FieldName == "NDETAIL_STOCK_MONEY"; });
    ASSERT_NE(money, form->DetailFieldsData.end());
    EXPECT_EQ(money->Width, -1);
    EXPECT_EQ(money->FooterKind, "@Sum");
    ScopeNextLineNumber(setup, header);
    form->button_add->click();
    lines.FieldByName("ENDPRODUCT_ID")->SetAsString("A");
    lines.FieldByName("ENDPRODUCT_NAME")->SetAsString(u8("品A"));
    lines.FieldByName("ENDPRODUCT_STANDARD")->SetAsString("");
    lines.FieldByName("ENDPRODUCT_UNIT")->SetAsString(u8("公斤"));
    // Price and quantity are typed, as this layout shows no money column: 5 x 2 = 10, and with no
    // kickback and no tax entered the total with tax is 10 as well.
    type(*form, B::Price, "5");
    type(*form, B::Quantity, "2");
    form->button_save->click();
    EXPECT_EQ(totals("B1")[0], 10);
    EXPECT_EQ(totals("B1")[4], 10);
}

TEST_F(PurchaseWindowTest, CostPriceButtonShowsAndEditsOnlyWhileTheLineIsEdited)
{
    auto form = open("B1");
    // The bill has no line yet, so the button answers with a message and opens no dialog.
    form->CostPriceButtonClick();
    EXPECT_EQ(boxes.texts(), QStringList{u8("没有采购纪录，不能显示库存成本价格")});
    newLine(*form);
    testhelpers::whenModalShown([](QDialog *d) {
        auto *edit = d->findChild<QLineEdit *>();
        ASSERT_TRUE(edit);
        // The line is in insert state, so the cost price can be typed over; the 7.5 goes to the
        // field first and to the table with the save.
        EXPECT_FALSE(edit->isReadOnly());
        edit->setText("7.5");
        testhelpers::findButton(d, u8("确定"))->click();
    });
    form->CostPriceButtonClick();
    EXPECT_EQ(lines.FieldByName("DETAIL_STOCK_COST_PRICE")->AsFloat(), 7.5);
    form->button_save->click();
    EXPECT_EQ(db.value("SELECT DETAIL_STOCK_COST_PRICE FROM QX_STOCK_DETAIL_TABLE").toDouble(), 7.5);
}

TEST_F(PurchaseWindowTest, LinesOfAnUnapprovedBillAreGreenAndAReturnsRed)
{
    struct Case { const char *bill; bool approved; QColor brush, font; ui::TColor footer; };
    // Background and font follow separate rules: green goes with an unapproved bill, red with a
    // return, so an unapproved return has both. An invalid QColor() stands for an attribute left
    // unset.
    const Case cases[] = {{"B1", false, QColor(208, 255, 220), QColor(), ui::clBlack},
                          {"B2", false, QColor(208, 255, 220), QColor(Qt::red), ui::clRed},
                          {"B2", true, QColor(), QColor(Qt::red), ui::clRed},
                          {"B1", true, QColor(), QColor(), ui::clBlack}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bill);
        // There is no WHERE clause: both bills get the status, and the Refresh brings it into the
        // header before the window opens.
        db.exec("UPDATE QX_STOCK_MASTER_TABLE SET STATUS = :S", {{"S", c.approved ? u8("已审核") : u8("未审核")}});
        header.Refresh();
        auto form = open(c.bill);
        TCellAttr cell;
        form->DBGrid->ApplyCellAttr(nullptr, cell, TGridDrawState{0, false, false});
        EXPECT_EQ(cell.Brush, c.brush);
        if (c.font.isValid()) {
            EXPECT_EQ(cell.FontColor, c.font);
        }
        EXPECT_EQ(form->DBGrid->FooterFontColor(), c.footer);
    }
    // Paging from the return to the receipt takes the red off the footer again.
    auto form = open("B2");
    form->button1_prior->click();
    EXPECT_EQ(header.FieldByName("BILL_RECORD_ID")->AsString(), "B1");
    EXPECT_EQ(form->DBGrid->FooterFontColor(), ui::clBlack);
}

TEST_F(PurchaseWindowTest, TheProviderPickFillsTheHeaderAfterItsFind)
{
    db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, "
            "PROVIDER_PHONE) VALUES ('V2', 'P02', '乙厂', '555')");
    auto form = open("B1");
    form->button_edit->click();
    ASSERT_EQ(header.State(), dsEdit);
    testhelpers::whenModalShown([](QDialog *find) {
        QAbstractButton *all = testhelpers::findButton(find, u8("全部数据"));
        // Closing the dialog ends its modal loop; the failure alone would leave PartnerButtonClick
        // waiting and the test hanging.
        if (!all) {
            ADD_FAILURE() << "no 全部数据";
            find->done(0);
            return;
        }
        // The picker comes up once the find has closed.
        static std::function<void(QDialog *)> onPicker;
        // The function is static because it runs after the enclosing handler may have returned,
        // and because it names itself to be armed again. A local would be gone by then; a static
        // needs no capture.
        onPicker = [](QDialog *d) {
            auto *select = dynamic_cast<TSelectProviderForm *>(d);
            if (!select) { // the find's sort choice comes first
                // Armed before the click, since closing the sort choice can bring up the picker
                // before clickButton returns.
                testhelpers::whenModalShown(onPicker);
                testhelpers::clickButton(d, u8("确定"));
                return;
            }
            EXPECT_TRUE(select->Query->Locate("PROVIDER_RECORD_ID", "V2"));
            select->button_Ok->click();
        };
        testhelpers::whenModalShown(onPicker);
        QTest::mouseClick(all, Qt::LeftButton);
    });
    form->PartnerButtonClick();
    EXPECT_EQ(header.FieldByName("PROVIDER_RECORD_ID")->AsString(), "V2");
    EXPECT_EQ(header.FieldByName("PROVIDER_NAME")->AsString(), u8("乙厂"));
    EXPECT_EQ(header.FieldByName("PROVIDER_PHONE")->AsString(), "555");
    form->button_cancel->click();
}

// The totals are compared with the stored lines, not with the sums when the line entered
// edit: a header whose totals disagree with its lines is brought up to them by the next save,
// even of an unchanged line.
TEST_F(PurchaseWindowTest, ASaveBringsDisagreeingTotalsUpToTheLines)
{
    auto form = open("B1");
    newLine(*form);
    form->button_save->click();
    ASSERT_EQ(lines.State(), dsBrowse);
    db.exec("UPDATE QX_STOCK_MASTER_TABLE SET BILL_STOCK_MONEY = 1 WHERE BILL_RECORD_ID = 'B1'");
    // Refresh reads the changed total, Locate returns to the bill and ReloadLines fetches its
    // lines. Without this the header would still hold the 100 of the first save, and there would
    // be no disagreement to find.
    header.Refresh();
    ASSERT_TRUE(header.Locate("BILL_RECORD_ID", "B1"));
    form->ReloadLines();
    form->button_edit->click();
    form->button_save->click();
    // The line was saved without a change, so the 100 has to come from adding up the stored lines.
    EXPECT_EQ(totals("B1"), (std::vector<double>{100, 5, 95, 16.15, 111.15}));
}

} // namespace
