// Printing on a fresh installation without a system printer: a purchase bill and the purchase
// bill list through the first-run templates, opened from the main window's command, previewed,
// printed through the print dialog onto the PDF output and read back; paper is refused.
#include "report/template/FreshInstallation.h"

#include "Fun/QXQueryUnit.h"
#include "bills/entry/SelectStockEndproductDetailFormUnit.h"
#include "bills/lists/members/StockEndproductFormUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "platform/data/DataSet.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "report/preview/PreviewPdf.h"

#include <QDir>
#include <QPushButton>
#include <QRadioButton>

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

// Creates the output directory on every call, which does nothing when it already exists. The
// result of mkpath is not checked; a directory that can't be made shows up later as an empty PDF
// text.
QString outputPath(const QString &name)
{
    QDir().mkpath(QStringLiteral(DUZAZOR_TEST_OUTPUT_DIR));
    return QDir(QStringLiteral(DUZAZOR_TEST_OUTPUT_DIR)).filePath(name);
}

// Adds one provider and one purchase bill, R1 with two lines, to the base installation. The tests
// below count on exactly this data: the long list adds its bills to R1, and the totals start from
// R1's 300.
class FreshInstallPrintTest : public FreshInstallationTest
{
protected:
    void SetUp() override
    {
        FreshInstallationTest::SetUp();
        // A fatal failure in the base SetUp only returns from that method, so without this check
        // the inserts below would run against a half-built installation.
        if (HasFatalFailure())
            return;
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, "
                "PROVIDER_REGION_ID, STATUS) VALUES ('V1', 'P01', '江南五金厂', 'G001', '已审核')");
        // The header totals are written by hand and must agree with the lines below: 100 × 2.5 +
        // 40 × 1.25 = 250 + 50 = 300. Change a line and these figures must change too.
        db.exec("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, "
                "PROVIDER_REGION_ID, PROVIDER_RECORD_ID, STATUS, BILL_DATE, BILL_STOCK_MONEY, "
                "BILL_STOCK_SHOULD_MONEY, BILL_STTAX_SHOULD_MONEY, BILL_STOCK_PAY_MONEY) "
                "VALUES ('R1', 'CG0001', '采购入库', 'G001', 'V1', '未审核', '2024-03-05', 300, 300, "
                "300, 0)");
        const struct
        {
            int line;
            const char *id, *name;
            double quantity, price;
        } lines[] = {{1, "A01", "不锈钢螺丝", 100, 2.5}, {2, "A02", "橡胶垫片", 40, 1.25}};
        // The same product, quantity × price, goes into the plain, the should and the tax-included
        // money, so the lines carry no discount or tax that would set the three apart.
        for (const auto &l : lines)
            db.execValues("INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
                          "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_UNIT, DETAIL_STOCK_NUMBER, "
                          "DETAIL_STOCK_PRICE, DETAIL_STOCK_MONEY, DETAIL_STOCK_SHOULD_MONEY, "
                          "DETAIL_STTAX_SHOULD_MONEY) VALUES ('R1', ?, ?, ?, '个', ?, ?, ?, ?, ?)",
                          {l.line, QString::fromLatin1(l.id), u(l.name), l.quantity, l.price,
                           l.quantity * l.price, l.quantity * l.price, l.quantity * l.price});
    }

    // 产品采购单据管理 from the main window, every bill listed.
    TStockEndproductForm *openList(TMainForm &main)
    {
        // The handler has to be armed before the command runs, because the list shows its find
        // modally while it opens and the command does not return until that dialog is answered.
        testhelpers::whenModalShown([](QDialog *find) { testhelpers::clickButton(find, u("全部数据")); });
        command(main, "产品采购单据管理");
        auto *list = main.findChild<TStockEndproductForm *>();
        // A method that returns a value can't use ASSERT, so the failure is only recorded here and
        // each caller has to assert the returned pointer before using it.
        EXPECT_TRUE(list);
        if (list) {
            // Puts the cursor on R1, so that the edit button opens that bill, also when the list
            // holds sixty.
            EXPECT_TRUE(list->Query->Locate("BILL_RECORD_ID", "R1"));
        }
        return list;
    }

    // In the chooser about to show: the template titled `title` chosen, "打印[F11]" (paper)
    // and "打印预览" printed through the print dialog onto `pdf`; the chooser then closed.
    void printThroughChooser(const QString &title, const QString &pdf, QStringList &titles,
                             TPdfDialogSeen &seen)
    {
        // The title and the path are captured by value because the handler runs after this method
        // has returned. titles and seen are captured by reference, so they must be locals of the
        // caller that outlive the chooser.
        testhelpers::whenModalShownAs<TSelectPrintTableForm>([=, &titles, &seen](TSelectPrintTableForm *chooser) {
            const testhelpers::DialogClosing closing{chooser};
            // titles must come in empty: the position found in it below is used as the index of
            // the radio button, and entries left from an earlier call would shift it.
            for (int i = 0; i < chooser->RadioGroup->Count(); ++i)
                titles << chooser->RadioGroup->Item(i);
            const int index = int(titles.indexOf(title));
            if (index < 0) {
                ADD_FAILURE() << "no template " << title.toStdString();
                return;
            }
            chooser->RadioGroup->Button(index)->click();
            // Paper comes first and is expected to leave exactly one message about the missing
            // printer; the callers compare the complete list of messages, so the preview after it
            // must add none.
            chooser->Button_Print->click();
            // Arms the handling of the preview and its print dialog before the click that opens
            // them; after the click it would be too late, as the click returns only once the
            // preview is closed.
            PrintPreviewToPdf(pdf, seen);
            chooser->Button_Preview->click();
        });
    }
};

// Three modal windows are nested here: the bill window, its chooser and the preview. Each is
// prepared before the click that opens it, and the results are kept in locals that are checked
// once all windows are closed.
TEST_F(FreshInstallPrintTest, APurchaseBillPrintsItsHeaderLinesAndTotalToPdf)
{
    auto main = mainWindow();
    TStockEndproductForm *list = openList(*main);
    ASSERT_TRUE(list);
    const QString pdf = outputPath("fresh_purchase_bill.pdf");
    QStringList titles;
    TPdfDialogSeen seen;
    bool linesShown = false;
    testhelpers::whenModalShownAs<TSelectStockEndproductDetailForm>(
        [&](TSelectStockEndproductDetailForm *bill) {
            linesShown = bill->DetailQuery->RecordCount() == 2;
            // Only arms the chooser's handler; the click on the next line opens the chooser and
            // runs it to its end before the bill window is rejected.
            printThroughChooser(u("产品采购入库单"), pdf, titles, seen);
            bill->Button_Print->click();
            bill->reject();
        },
        10000,
        [](TSelectStockEndproductDetailForm *bill) {
            // The handler waits until both lines are loaded. The checks for a missing or closed
            // query let this condition be asked while the window is still being set up.
            return bill->DetailQuery && bill->DetailQuery->Active() && bill->DetailQuery->RecordCount() == 2;
        });
    list->button_edit->click();
    testhelpers::processEvents();
    // The windows are closed before the first ASSERT or skip, either of which leaves the test at
    // once.
    closeWindows(*main, list);
    EXPECT_TRUE(linesShown);
    EXPECT_EQ(titles, (QStringList{u("产品采购入库单"), u("产品采购退货单")}));
    EXPECT_EQ(boxes.texts(), QStringList{u("未安装打印机")});
    ASSERT_TRUE(seen.shown);
    // The skip stands after the checks of the templates, the message and the dialog, so those
    // still count on a machine that can't read the PDF back.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString text = PdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "no PDF written";
    for (const char *header : {"产品采购入库单", "晴川商贸", "CG0001", "江南五金厂"})
        EXPECT_TRUE(text.contains(u(header))) << header << "\n" << text.toStdString();
    // The values must stand on one printed line, which a plain search of the text would not show.
    // Quantity and price print without padding zeros, the money with two decimals: 100 × 2.5 gives
    // 250.00.
    EXPECT_TRUE(PdfLineHolds(text, {"A01", u("不锈钢螺丝"), "100", "2.5", "250.00"})) << text.toStdString();
    EXPECT_TRUE(PdfLineHolds(text, {"A02", u("橡胶垫片"), "40", "1.25", "50.00"})) << text.toStdString();
    EXPECT_TRUE(PdfLineHolds(text, {u("合计"), "300.00"})) << text.toStdString();
    EXPECT_TRUE(text.contains(u("第 1/1 页")));
}

TEST_F(FreshInstallPrintTest, ThePurchaseBillListPrintsItsBillsAndTheirTotal)
{
    auto main = mainWindow();
    TStockEndproductForm *list = openList(*main);
    ASSERT_TRUE(list);
    const QString pdf = outputPath("fresh_purchase_list.pdf");
    QStringList titles;
    TPdfDialogSeen seen;
    // The chooser is opened straight from the list here, without a bill window between, and offers
    // only the list's template instead of the bill's two.
    printThroughChooser(u("产品采购单据"), pdf, titles, seen);
    list->button_print->click();
    testhelpers::processEvents();
    closeWindows(*main, list);
    EXPECT_EQ(titles, QStringList{u("产品采购单据")});
    EXPECT_EQ(boxes.texts(), QStringList{u("未安装打印机")});
    ASSERT_TRUE(seen.shown);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString text = PdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "no PDF written";
    for (const char *value : {"CG0001", "2024-03-05", "江南五金厂", "300.00"})
        EXPECT_TRUE(text.contains(u(value))) << value << "\n" << text.toStdString();
    EXPECT_TRUE(PdfLineHolds(text, {u("合计"), "300.00"})) << text.toStdString();
}

// The shared templates are added, changed and deleted by the opener's add right alone (its
// manage and delete columns are not read); print goes by its own.
TEST_F(FreshInstallPrintTest, TheChoosersTemplateButtonsFollowTheOpenersRights)
{
    const struct
    {
        const char *add, *edit, *del;
        bool newShown, changeShown, deleteShown;
    } cases[] = {{"是", "是", "是", true, true, true},
                 {"是", "否", "否", true, true, true}, // the add right alone
                 {"否", "是", "否", false, false, false},
                 {"否", "否", "是", false, false, false},
                 {"否", "是", "是", false, false, false}};
    // The rights are changed before the main window is built, so each pass opens its windows under
    // the new row. The subqueries look the program up inside its own group, so one of the same
    // name in another group is left alone.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.add) + c.edit + c.del);
        db.execValues("UPDATE SYS_RIGHT_TABLE SET ADD_RIGHT = ?, EDIT_RIGHT = ?, DElETE_RIGHT = ? "
                      "WHERE USE_ID = 'A001' AND COMPOSE_ID = (SELECT COMPOSE_ID FROM SYS_COMPOSE_TABLE "
                      "WHERE COMPOSE_NAME = '产品采购管理') AND PROGRAM_ID = (SELECT P.PROGRAM_ID FROM "
                      "SYS_PROGRAM_TABLE P, SYS_COMPOSE_TABLE C WHERE P.COMPOSE_ID = C.COMPOSE_ID AND "
                      "C.COMPOSE_NAME = '产品采购管理' AND P.PROGRAM_NAME = '产品采购单据管理')",
                      {u(c.add), u(c.edit), u(c.del)});
        auto main = mainWindow();
        TStockEndproductForm *list = openList(*main);
        ASSERT_TRUE(list);
        bool seen = false, newOn = false, changeOn = false, deleteOn = false, printOn = false;
        testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
            const testhelpers::DialogClosing closing{chooser};
            // Three of the five cases expect all flags false, which is also their starting value;
            // this one shows that the chooser really came up and was read.
            seen = true;
            newOn = chooser->Button_New->isEnabled();
            changeOn = chooser->Button_Change->isEnabled();
            deleteOn = chooser->Button_Delete->isEnabled();
            printOn = chooser->Button_Preview->isEnabled() && chooser->Button_Print->isEnabled();
        });
        list->button_print->click();
        testhelpers::processEvents();
        closeWindows(*main, list);
        ASSERT_TRUE(seen);
        EXPECT_EQ(newOn, c.newShown);
        EXPECT_EQ(changeOn, c.changeShown);
        EXPECT_EQ(deleteOn, c.deleteShown);
        EXPECT_TRUE(printOn);
    }
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('|').toStdString();
}

} // namespace

namespace {

// A list longer than a page: every bill once, each page numbered of the whole, and the sums
// of every bill's money on the last page only (the template's total line is a grand total).
TEST_F(FreshInstallPrintTest, AListLongerThanAPagePrintsEveryBillAndTheTotalOnTheLastPage)
{
    // Bills 2 to 60 join R1, which makes 60. The number is padded to four digits (CG0002 to
    // CG0060), so no id is contained in another and the count of each id in the text below is
    // exact.
    for (int n = 2; n <= 60; ++n)
        db.execValues("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, "
                      "PROVIDER_REGION_ID, PROVIDER_RECORD_ID, STATUS, BILL_DATE, BILL_STOCK_MONEY, "
                      "BILL_STOCK_SHOULD_MONEY, BILL_STTAX_SHOULD_MONEY, BILL_STOCK_PAY_MONEY) "
                      "VALUES (?, ?, '采购入库', 'G001', 'V1', '未审核', '2024-03-06', 10, 10, 10, 0)",
                      {QStringLiteral("R%1").arg(n), QStringLiteral("CG%1").arg(n, 4, 10, QLatin1Char('0'))});
    auto main = mainWindow();
    TStockEndproductForm *list = openList(*main);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Query->RecordCount(), 60);
    const QString pdf = outputPath("fresh_purchase_long_list.pdf");
    int pages = 0;
    TPdfDialogSeen seen;
    // No template is clicked, as the list's chooser offers just one, and paper is not tried, so no
    // message is expected afterwards.
    testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
        const testhelpers::DialogClosing closing{chooser};
        PrintPreviewToPdf(pdf, seen, &pages);
        chooser->Button_Preview->click();
    });
    list->button_print->click();
    testhelpers::processEvents();
    closeWindows(*main, list);
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('/').toStdString();
    ASSERT_TRUE(seen.shown);
    // With a single page the branch for the earlier pages below would never run, and the place of
    // the total would not be tested.
    ASSERT_GE(pages, 2);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString text = PdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "no PDF written";
    for (int n = 1; n <= 60; ++n) {
        const QString id = QStringLiteral("CG%1").arg(n, 4, 10, QLatin1Char('0'));
        // Exactly one: a bill lost at a page break gives 0, one repeated on the next page gives 2.
        EXPECT_EQ(text.count(id), 1) << id.toStdString();
    }
    for (int page = 1; page <= pages; ++page) {
        const QString one = PdfPageText(pdf, page);
        EXPECT_TRUE(one.contains(QStringLiteral("第 %1/%2 页").arg(page).arg(pages))) << one.toStdString();
        if (page == pages) {
            // R1 brings 300 and the 59 added bills 10 each: 300 + 590 = 890, the same in the
            // plain, should and tax-included money.
            EXPECT_TRUE(PdfLineHolds(one, {u("合计"), "890.00", "890.00", "890.00"})) << one.toStdString();
        } else {
            EXPECT_FALSE(one.contains(u("合计"))) << one.toStdString();
        }
    }
}

} // namespace
