// The ledger window driven offscreen: the month run from the add command, approval with the
// write-back under method 2, the batch, the month picker's deletion and the closing day.
#include "LedgerWindows.h"

#include "analysis/ledger/LedgerMonthFormsUnit.h"
#include "analysis/ledger/SelectSumCostFormUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/TQXThreadFormUnit.h"
#include "report/chooser/ChooserExport.h"

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>

namespace {

using ui::MessageAnswer;

// The helpers follow one rule that the tests keep too: answers, choices and dialog actions are
// armed before the click that needs them. The click blocks while a modal dialog is open, so
// anything arranged after it would come too late.
class CostMonthFormTest : public LedgerWindowTest
{
protected:
    // The positions bar 1 of the progress window takes while `action` runs, each change once.
    static QList<int> barPositions(const std::function<void()> &action)
    {
        QList<int> seen;
        QTimer sampler;
        // An interval of 0 fires whenever the event loop is otherwise idle, so a position is
        // caught if `action` lets events run while the bar stands there. Work that processes no
        // events would yield an empty list.
        sampler.setInterval(0);
        QObject::connect(&sampler, &QTimer::timeout, [&seen] {
            // The progress window may come and go during `action`, so it is looked up afresh at
            // each tick instead of being held by pointer. Comparing with the last value drops
            // repeats, yet a return to an earlier position is still recorded.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *p = dynamic_cast<TThreadForm *>(w); p && p->isVisible() && p->ProgressBar1->isVisible())
                    if (seen.isEmpty() || seen.last() != p->ProgressBar1->value())
                        seen << p->ProgressBar1->value();
        });
        sampler.start();
        action();
        sampler.stop();
        return seen;
    }

    // The worked example: stock 130 at 10; September purchase 100 for 1200 and sale 50; a
    // purchase of 30 on 2008-10-05.
    void workedExample()
    {
        // 130 is the stock after all the bills, so September's opening is worked backwards: 130 -
        // 30 (October) - 100 + 50 = 50, worth 500 at 10. The closing quantity is 50 + 100 - 50 =
        // 100.
        addProduct("A", 10, 130);
        // Gives the product a type, from which the ledger window resolves the type name checked in
        // the first test.
        db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_TYPE_ID = '001'");
        addBill(Purchase, "P1", "2008-09-10", "A", 100, 1200);
        addBill(Sale, "S1", "2008-09-12", "A", 50, 999);
        addBill(Purchase, "P2", "2008-10-05", "A", 30, 360);
    }

    // Runs 2008年09月 from the add command of `form`.
    void runFromWindow(TEndproductCostMonthForm *form, const char *month = "09")
    {
        boxes.answer(MessageAnswer::Yes); // "是否开始计算本期库存成本"
        // Choice 1 of the add command leads to the run dialog. Its action is armed inside the
        // callback, so that it meets the run dialog and not the choice shown before it. `month` is
        // captured as a pointer, which a string literal outlives.
        chooseNext(1, [month] {
            whenModalShown([month](QDialog *d) {
                auto *run = qobject_cast<TSelectSumCostForm *>(d);
                ASSERT_NE(run, nullptr);
                run->YearEdit->setText("2008");
                run->MonthEdit->setText(QString::fromLatin1(month));
                run->Button_ok->click();
            });
        });
        form->button_add->click();
    }
};

TEST_F(CostMonthFormTest, TheRunFromTheWindowShowsTheMonthWithItsFigures)
{
    workedExample();
    // Two decimals make the figures exact: (500 + 1200) / (50 + 100) = 11.333 becomes 11.33, and
    // the closing money is 100 x 11.33 = 1133, not the 1133.33 of an unrounded price.
    db.exec("UPDATE QX_DECIMAL_TABLE SET DECIMAL_NUMBER = 2 WHERE FORM_NAME IN ('库存产品金额', '库存产品单价')");
    auto form = openWithoutMonth();
    EXPECT_EQ(form->QX3DLabel1->Caption(), u8s("查找条件：不显示资料"));
    EXPECT_EQ(form->Query->RecordCount(), 0);

    runFromWindow(form.get());
    // The last text is taken because the question that starts the run is answered through the same
    // boxes.
    EXPECT_TRUE(boxes.texts().last().contains(u8s("该年月产品成本核算完成")));
    EXPECT_EQ(form->SpeedButton2->text(), u8s("产品核算年月: 2008年09月"));
    EXPECT_EQ(form->QX3DLabel2->Caption(), "2008-09-01<--->2008-09-30");
    ASSERT_EQ(form->Query->RecordCount(), 1);
    EXPECT_EQ(text(form.get(), "PRIOR_ENDPRODUCT_NUMBER") + '|' + text(form.get(), "PRIOR_ENDPRODUCT_MONEY") + '|' +
                  text(form.get(), "TODAY_ENDPRODUCT_NUMBER") + '|' + text(form.get(), "TODAY_ENDPRODUCT_PRICE") +
                  '|' + text(form.get(), "TODAY_ENDPRODUCT_MONEY"),
              "50|500|100|11.33|1133");
    // While rows are only browsed the movement prices stay empty; the type name shows.
    for (const char *price : {"INTO_STOCK_PRICE", "OUT_SELL_PRICE", "INTO_OTHER_PRICE", "OUT_OTHER_PRICE"})
        EXPECT_EQ(text(form.get(), price), "") << price;
    EXPECT_EQ(text(form.get(), "ENDPRODUCT_TYPE_NAME"), u8s("电器"));
    // The row in edit shows money / quantity once a stored field changes, and empty for a
    // quantity of 0; back in browse they are empty again.
    form->Query->Edit();
    form->Query->FieldByName("NOTE")->SetAsString(u8s("改"));
    // 1200 / 100 = 12.00 for the purchase and 999 / 50 = 19.98 for the sale. Nothing came in
    // otherwise, so that price has no divisor and stays empty.
    EXPECT_EQ(text(form.get(), "INTO_STOCK_PRICE"), "12.00");
    EXPECT_EQ(text(form.get(), "OUT_SELL_PRICE"), "19.98");
    EXPECT_EQ(text(form.get(), "INTO_OTHER_PRICE"), "");
    // Cancel also throws away the changed note, so the stored row is as the run left it.
    form->Query->Cancel();
    EXPECT_EQ(text(form.get(), "INTO_STOCK_PRICE"), "");
    EXPECT_EQ(form->RowColour(0), QColor(255, 210, 255));
    // The period centred over the tree, the condition over the grid.
    testhelpers::processEvents();
    // Mapping to the window gives widgets with different parents one common coordinate, without
    // which their centres could not be compared. The tolerance of 2 pixels absorbs integer
    // rounding in the layout.
    auto centreX = [](const QWidget *w) { return w->mapTo(w->window(), w->rect().center()).x(); };
    EXPECT_LE(std::abs(centreX(form->QX3DLabel2) - centreX(form->QXTreeView)), 2);
    EXPECT_LE(std::abs(centreX(form->QX3DLabel1) - centreX(form->DBGrid1)), 2);
    testhelpers::grabToPng(form.get(), "ledger_window");
}

TEST_F(CostMonthFormTest, ApprovalUnderMethodTwoWritesBackAndWithdrawalRestoresTheOpeningPrice)
{
    // The same bills as in the window run, so the closing price written back must again be 11.33.
    workedExample();
    // Approval takes the write-back path under this method, so it is set before the month is run
    // and the row approved.
    CostPriceMethod = 2;
    ASSERT_TRUE(run("2008", "09"));
    auto form = openOnMonth();
    ASSERT_EQ(form->Query->RecordCount(), 1);

    statusNext(u8s("已审核"));
    form->button_check->click();
    // The texts are joined because the notice about the write-back need not be the last box.
    EXPECT_TRUE(boxes.texts().join('|').contains(u8s("同时审核时也会用期末成本价格")));
    EXPECT_EQ(text(form.get(), "STATUS"), u8s("已审核"));
    EXPECT_EQ(text(form.get(), "VERIFY_NAME"), u8s("张三"));
    // One approval has three targets: the product's cost price, the purchase line of the period
    // and the sale line. Each must hold the closing price of 11.33.
    EXPECT_EQ(one("SELECT ENDPRODUCT_COST_PRICE FROM BOM_ENDPRODUCT_TABLE"), "11.33");
    EXPECT_EQ(one("SELECT DETAIL_STOCK_COST_PRICE FROM QX_STOCK_DETAIL_TABLE WHERE BILL_RECORD_ID = 'P1'"), "11.33");
    EXPECT_EQ(one("SELECT DETAIL_SELL_COST_PRICE FROM QX_SELL_DETAIL_TABLE"), "11.33");
    // The October purchase lies outside the period.
    EXPECT_EQ(one("SELECT COALESCE(DETAIL_STOCK_COST_PRICE, '') FROM QX_STOCK_DETAIL_TABLE WHERE BILL_RECORD_ID = 'P2'"), "");
    // An approved row is not edited in the row dialog.
    boxes.clear();
    // The action is armed by window name ahead of the click on the ledger's own edit button. The
    // dialog does open for an approved row; the refusal comes from the edit button inside it,
    // whose data set must stay in browse.
    whenWindowShown("EditEndproductCostMonthForm", [](QWidget *w) {
        auto *dialog = static_cast<TEditEndproductCostMonthForm *>(w);
        dialog->button_edit->click();
        EXPECT_EQ(dialog->EditDataSet->State(), dsBrowse);
        dialog->button_close->click();
    });
    form->button_edit->click();
    // The boxes were cleared before the dialog opened, so this one message belongs to the refused
    // edit.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(u8s("已审核")));

    statusNext(u8s("未审核"));
    form->button_check->click();
    EXPECT_EQ(text(form.get(), "STATUS"), u8s("未审核"));
    // The opening price is 500 / 50 = 10, which is also the price the product had before approval.
    EXPECT_EQ(one("SELECT ENDPRODUCT_COST_PRICE FROM BOM_ENDPRODUCT_TABLE"), "10.0");

    // The status chosen again, or the dialog cancelled: nothing is written.
    const QString before = one("SELECT COALESCE(VERIFY_DATE, '') || STATUS FROM QX_ENDPRODUCT_COST200809_TABLE");
    statusNext(u8s("未审核"));
    form->button_check->click();
    // A null string stands for the cancelled status dialog, as opposed to a status picked again.
    statusNext(QString());
    form->button_check->click();
    EXPECT_EQ(one("SELECT COALESCE(VERIFY_DATE, '') || STATUS FROM QX_ENDPRODUCT_COST200809_TABLE"), before);
}

TEST_F(CostMonthFormTest, AFailingSaleLineUpdateLeavesStatusProductAndPurchaseLinesAsTheyWere)
{
    workedExample();
    CostPriceMethod = 2;
    ASSERT_TRUE(run("2008", "09"));
    // RAISE(ABORT) undoes the failing statement but leaves an open transaction standing. The
    // product, purchase line and status therefore stay unchanged only if the approval itself rolls
    // back its other writes.
    db.exec("CREATE TRIGGER refuse_sale BEFORE UPDATE OF DETAIL_SELL_COST_PRICE ON QX_SELL_DETAIL_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto form = openOnMonth();
    statusNext(u8s("已审核"));
    form->button_check->click();
    EXPECT_EQ(boxes.texts().last(), u8s("修改产品销售单据里的产品成本价格过程发生错误"));
    // The status is checked twice, in the row the window shows and in the table, since either
    // could be left behind after a failed approval.
    EXPECT_EQ(text(form.get(), "STATUS"), u8s("未审核"));
    EXPECT_EQ(one("SELECT STATUS FROM QX_ENDPRODUCT_COST200809_TABLE"), u8s("未审核"));
    EXPECT_EQ(one("SELECT ENDPRODUCT_COST_PRICE FROM BOM_ENDPRODUCT_TABLE"), "10.0");
    EXPECT_EQ(one("SELECT COALESCE(DETAIL_STOCK_COST_PRICE, '') FROM QX_STOCK_DETAIL_TABLE WHERE BILL_RECORD_ID = 'P1'"), "");
}

TEST_F(CostMonthFormTest, BatchApprovalGoesWholeAndBatchDeletionKeepsApprovedRows)
{
    // Three rows let the refused one, B, have a neighbour on each side, so a batch that stops
    // halfway would show up as a partial count.
    for (const char *p : {"A", "B", "C"})
        addProduct(p, 2, 5);
    CostPriceMethod = 2;
    ASSERT_TRUE(run("2008", "09"));
    auto form = openOnMonth();
    ASSERT_EQ(form->Query->RecordCount(), 3);

    // A failing product update on the second row: the batch changes nothing at all.
    db.exec("CREATE TRIGGER refuse_b BEFORE UPDATE OF ENDPRODUCT_COST_PRICE ON BOM_ENDPRODUCT_TABLE "
            "WHEN OLD.ENDPRODUCT_ID = 'B' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    boxes.answer(MessageAnswer::Yes); // "是否开始审核全部记录"
    chooseNext(1, [this] { statusNext(u8s("已审核")); });
    // In this window button_close opens the choice of batch commands: 1 approves the shown rows
    // and 2 deletes them. The window stays open, and the test goes on using it.
    form->button_close->click();
    EXPECT_EQ(boxes.texts().last(), u8s("修改库存产品成本价格过程发生错误"));
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_ENDPRODUCT_COST200809_TABLE WHERE STATUS = '已审核'"), "0");

    db.exec("DROP TRIGGER refuse_b");
    boxes.answer(MessageAnswer::Yes);
    chooseNext(1, [this] { statusNext(u8s("已审核")); });
    // The progress bar steps with the rows of the batch, not only at its start and end.
    const QList<int> positions = barPositions([&] { form->button_close->click(); });
    // Positions seen before the first 1 are cut off, as the sampler may catch the bar at its
    // start. Three rows must then give exactly 1, 2, 3; a bar that jumps to its end would give a
    // shorter list.
    EXPECT_EQ(positions.mid(positions.indexOf(1)), QList<int>({1, 2, 3})) << positions.size();
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_ENDPRODUCT_COST200809_TABLE WHERE STATUS = '已审核'"), "3");

    // Withdraw one, then delete all shown: only the unapproved one goes, with no question per row.
    form->Query->First();
    // Withdrawing the current row leaves two approved and one unapproved, which is why the
    // deletion below ends with 2 rows.
    statusNext(u8s("未审核"));
    form->button_check->click();
    boxes.clear();
    boxes.answer(MessageAnswer::Yes); // "是开始否删除全部记录"
    chooseNext(2);
    form->button_close->click();
    // The single box is the opening question; a question or a refusal for each row would raise the
    // count.
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_ENDPRODUCT_COST200809_TABLE"), "2");
    EXPECT_EQ(form->Query->RecordCount(), 2);
}

TEST_F(CostMonthFormTest, DeletingTheShownMonthInThePickerLeavesTheWindowWithoutAMonth)
{
    addProduct("A", 2, 5);
    ASSERT_TRUE(run("2008", "09"));
    auto form = openOnMonth();
    ASSERT_EQ(form->Query->RecordCount(), 1);

    // An approved row keeps the month.
    ASSERT_TRUE(ApproveLedgerRow(u8s("2008年09月"), text(form.get(), "ENDPRODUCT_COST_ID"), true));
    // The picker is rejected after its delete button is used, so the window has to bring itself up
    // to date without a month being confirmed.
    whenModalShown([](QDialog *d) {
        testhelpers::clickButton(d, u8s("删除"));
        d->reject();
    });
    form->SpeedButton2->click();
    EXPECT_EQ(boxes.texts().last(), u8s("该年月台帐数据有 1 个状态是已审核,不可以删除"));
    EXPECT_TRUE(db.tableExists("QX_ENDPRODUCT_COST200809_TABLE"));
    EXPECT_EQ(form->Query->RecordCount(), 1); // shown again

    // The last argument withdraws the approval, which lifts the refusal just seen and lets the
    // same deletion go through.
    ASSERT_TRUE(ApproveLedgerRow(u8s("2008年09月"), text(form.get(), "ENDPRODUCT_COST_ID"), false));
    boxes.answer(MessageAnswer::Yes); // "是否删除该年月的产品进出台帐数据"
    whenModalShown([](QDialog *d) {
        testhelpers::clickButton(d, u8s("删除"));
        d->reject();
    });
    form->SpeedButton2->click();
    // Deleting a month removes both its own table and its entry in the list of months. An entry
    // left over would offer a month whose table is gone.
    EXPECT_FALSE(db.tableExists("QX_ENDPRODUCT_COST200809_TABLE"));
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_ENDPRODUCT_COST_MONTH_TABLE"), "0");
    EXPECT_EQ(form->MonthText, "");
    EXPECT_EQ(form->SpeedButton2->text(), u8s("产品台帐年月"));
    EXPECT_EQ(form->Query->RecordCount(), 0);
    // Without a month the single-row commands say so.
    boxes.clear();
    // Choice 2 of the add command works on a single row and so needs a month, unlike the run
    // behind choice 1, which starts from an empty window.
    chooseNext(2);
    form->button_add->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("必须选择一个成本年月")});
}

TEST_F(CostMonthFormTest, ClosingDayIsStoredAsAWholeNumber)
{
    // Item i stands for day i + 1, so 27 stores "28" and 30 stores "31". Item 31, after the last
    // day, and no selection both store "0". The case of item 0 must stay last, because the part
    // after the loop expects day 1 to be stored.
    struct Case
    {
        int index; // item of the drop-down; -1 none
        const char *stored;
    } cases[] = {{27, "28"}, {30, "31"}, {31, "0"}, {-1, "0"}, {0, "1"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        TSetEndproductMonthDateForm dialog;
        whenModalShown([c](QDialog *d) {
            auto *form = static_cast<TSetEndproductMonthDateForm *>(d);
            form->ComboBox1->setCurrentIndex(c.index);
            form->Button_ok->click();
        });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_EQ(GetSetting("GENDPRODUCT_MONTH_DATE"), c.stored);
    }
    // Opened again from the ledger window: the stored day is selected, the drop-down in the
    // program's edit colour, the focus colour while it holds the focus.
    IsAdministrator = true;
    auto form = openWithoutMonth();
    bool shown = false;
    whenModalShown([&shown](QDialog *d) {
        auto *dialog = qobject_cast<TSetEndproductMonthDateForm *>(d);
        ASSERT_NE(dialog, nullptr);
        // The flag proves that the action ran; had the dialog not opened, its expectations would
        // be skipped without a failure.
        shown = true;
        EXPECT_EQ(dialog->ComboBox1->currentText(), u8s("1号"));
        EXPECT_EQ(dialog->ComboBox1->ColorOnFocus(), ui::fromQColor(DefaultFocusColor));
        EXPECT_TRUE(dialog->ComboBox1->hasFocus());
        EXPECT_EQ(dialog->ComboBox1->palette().color(QPalette::Base), DefaultFocusColor);
        // Moving the focus away is what makes the drop-down change from the focus colour to the
        // edit colour.
        dialog->Button_Close->setFocus();
        EXPECT_EQ(dialog->ComboBox1->palette().color(QPalette::Base), DefaultEditColor);
        d->reject();
    });
    form->Button_Other->click();
    EXPECT_TRUE(shown);
    // The dialog was rejected, so the day stored by the last case is unchanged.
    EXPECT_EQ(GetSetting("GENDPRODUCT_MONTH_DATE"), "1");
}

// A closing day the engine refuses to store is told once, by the save itself; the dialog
// still closes with OK and the stored day stays.
TEST_F(CostMonthFormTest, ARefusedClosingDayIsToldOnceAndTheStoredDayStays)
{
    // The day is stored beforehand so that its row exists: the trigger below fires on an update,
    // not on a first insert.
    ASSERT_TRUE(SaveSetting("GENDPRODUCT_MONTH_DATE", "5"));
    db.exec("CREATE TRIGGER refuse_day BEFORE UPDATE ON SYS_ID_TABLE "
            "WHEN NEW.NAME_ID = 'GENDPRODUCT_MONTH_DATE' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    IsAdministrator = true;
    auto form = openWithoutMonth();
    boxes.clear();
    // -1 is neither Accepted nor Rejected, so an action that did not run cannot pass for a result.
    int result = -1;
    whenModalShown([&result](QDialog *d) {
        auto *dialog = qobject_cast<TSetEndproductMonthDateForm *>(d);
        ASSERT_NE(dialog, nullptr);
        dialog->ComboBox1->setCurrentIndex(27);
        dialog->Button_ok->click();
        result = dialog->result();
    });
    form->Button_Other->click();
    EXPECT_EQ(result, QDialog::Accepted);
    // Comparing the whole list checks the text and also that no second message follows from the
    // dialog or the window.
    EXPECT_EQ(boxes.texts(), QStringList{u8s("参数保存过程发生错误")});
    EXPECT_EQ(GetSetting("GENDPRODUCT_MONTH_DATE"), "5");
}

TEST_F(CostMonthFormTest, TheRunDialogRefusesAndFocusesTheEditAtFault)
{
    TSelectSumCostForm dialog;
    // Each case breaks one rule and keeps the ones tested before it: "13" and "00" have two digits
    // but lie out of range, while "9" is in range but has one digit.
    struct Case
    {
        const char *year, *month, *message;
        bool yearFocused;
    } cases[] = {{"", "09", "必须有一个年份", true},
                 {"08", "09", "错误的年份,正确的年份如2000年是:\"2000\"", true},
                 {"2008", "13", "月份不能大于12", false},
                 {"2008", "00", "月份不能小于1", false},
                 {"2008", "9", "月份必须是2位数，如2月应为：02 ", false}};
    whenModalShown([&](QDialog *) {
        testhelpers::grabToPng(&dialog, "cost_run_dialog");
        for (const Case &c : cases) {
            SCOPED_TRACE(c.message);
            dialog.YearEdit->setText(QString::fromUtf8(c.year));
            dialog.MonthEdit->setText(QString::fromUtf8(c.month));
            // A refusal leaves the dialog open, so one dialog serves every case and has to be
            // rejected by hand at the end.
            dialog.Button_ok->click();
            EXPECT_EQ(boxes.texts().last(), u8s(c.message));
            EXPECT_TRUE(testhelpers::holdsFocus(c.yearFocused ? static_cast<QWidget *>(dialog.YearEdit)
                                                                : dialog.MonthEdit));
        }
        dialog.reject();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_ENDPRODUCT_COST_MONTH_TABLE"), "0");
}

TEST_F(CostMonthFormTest, PrintHandsTheChooserTheLedgerKeyFieldsAndTheExportTotalsUnderTheirColumns)
{
    workedExample();
    // The second product, 10 pieces at 2 without bills, makes the totals differ from any single
    // row: 50 + 10 = 60, 500 + 20 = 520, 100 + 10 = 110 and 1133 + 20 = 1153.
    addProduct("B", 2, 10);
    ASSERT_TRUE(run("2008", "09"));
    auto form = openOnMonth();
    ASSERT_EQ(form->Query->RecordCount(), 2);
    bool seen = false;
    testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
        // Declared first, so its destructor runs at the end of the action even when the ASSERT
        // below returns early.
        const testhelpers::DialogClosing closing{chooser};
        seen = true;
        EXPECT_EQ(chooser->ReportKey, "EndproductCostMonthForm");
        EXPECT_EQ(chooser->SingleTitle, u8s("设置产品成本报表(报表模版)"));
        EXPECT_EQ(chooser->FirstBinding, "D,EndproductCostMonthForm.Query");
        EXPECT_EQ(chooser->QXExcel->ReportName, u8s("2008年09月产品成本报表"));
        QStringList fields;
        for (const TPrintFields &f : chooser->SingleFields)
            fields << f.FieldName;
        EXPECT_FALSE(fields.contains("ENDPRODUCT_COST_ID"));
        EXPECT_FALSE(fields.contains("ENDPRODUCT_STANDARD")); // no standard configured
        EXPECT_EQ(fields.first(), "STATUS");

        // The sheet: "序号", a line per row, and the footer sums of the money and quantity
        // columns under those columns; prices, texts and the code's count get none.
        const office::Sheet sheet = ExportThroughChooser(chooser);
        EXPECT_EQ(sheet.headers.value(0), u8s("序号"));
        // Two products and the footer line make three rows.
        ASSERT_EQ(sheet.rowCount(), 3);
        const struct
        {
            const char *caption, *total;
        } totals[] = {{"期初数量", "60"},   {"期初金额", "520"},  {"采购入库", "100"},
                      {"采购入库金额", "1200"}, {"销售出库", "50"},  {"期末数量", "110"},
                      {"期末金额", "1153"}, {"期末成本价", ""},   {"采购入库价", ""},
                      {"产品名称", ""},     {"状态", ""},         {"序号", ""}};
        for (const auto &t : totals)
            EXPECT_EQ(LastRowUnder(sheet, u8s(t.caption)), u8s(t.total)) << t.caption;
    });
    form->button_print->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
}

TEST_F(CostMonthFormTest, ADoubleClickMakesTheChecksOfEdit)
{
    addProduct("A", 2, 5);
    ASSERT_TRUE(run("2008", "09"));
    const QString y = u8s("是"), n = u8s("否");
    // The first right is refused and the others are given, so that what is missing is the add
    // right alone.
    grant(4, 2, {n, y, y, y, y, y, y}); // no add right: the manage column does not stand in
    auto form = openOnMonth();
    // The handler is called directly, and events are processed afterwards so that a window it
    // might open has time to appear before the search.
    form->DBGrid1DblClick();
    testhelpers::processEvents();
    EXPECT_FALSE(form->button_edit->isEnabled());
    // The edit dialog is searched for by object name and visibility, since a hidden instance would
    // not mean that the double click got through.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == "EditEndproductCostMonthForm" && w->isVisible());
}

} // namespace
