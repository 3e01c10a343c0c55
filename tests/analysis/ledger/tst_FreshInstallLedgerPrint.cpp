// A ledger month printed on a fresh installation without a system printer: the month run, the
// ledger window opened from the main window's command, its first-run template previewed and
// printed through the print dialog onto the PDF output, read back.
#include "report/template/FreshInstallation.h"

#include "LedgerWorld.h"

#include "Fun/QXQueryUnit.h"
#include "analysis/ledger/EndproductCostMonthFormUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "registers/fields/FieldConfigUnit.h"
#include "registers/products/ProductFieldsUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "report/preview/PreviewPdf.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

// The ledger's dialogs are in front a moment before their loop runs: answered a little later.
void whenUp(std::function<void(QDialog *)> action)
{
    testhelpers::whenModalShown([action](QDialog *d) { QTimer::singleShot(30, d, [d, action] { action(d); }); });
}

class FreshLedgerPrintTest : public LedgerWorld<FreshInstallationTest>
{
protected:
    void SetUp() override
    {
        FreshInstallationTest::SetUp();
        if (HasFatalFailure())
            return;
        LedgerWorld<FreshInstallationTest>::SetUp();
    }
    void TearDown() override
    {
        LedgerWorld<FreshInstallationTest>::TearDown();
        FreshInstallationTest::TearDown();
    }

    static TEndproductCostMonthForm *ledgerWindow()
    {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *ledger = qobject_cast<TEndproductCostMonthForm *>(w))
                return ledger;
        return nullptr;
    }
};

TEST_F(FreshLedgerPrintTest, TheMonthPrintsItsRowsAndMoneyTotals)
{
    // The products come through the product register, which lays out the product fields on
    // its first opening.
    ASSERT_GT(SeedDefaultRows(EndProductFieldMember()), 0);
    addProduct("A", 10, 130);
    addBill(Purchase, "P1", "2008-09-10", "A", 100, 1200);
    addBill(Sale, "S1", "2008-09-12", "A", 50, 999);
    ASSERT_TRUE(run("2008", "09"));

    auto main = mainWindow();
    // The month picker's first month, every row, sorted by code.
    whenUp([](QDialog *picker) {
        whenUp([](QDialog *find) {
            whenUp([](QDialog *sort) { testhelpers::clickButton(sort, u("确定")); });
            testhelpers::clickButton(find, u("全部数据"));
        });
        testhelpers::clickButton(picker, u("确定"));
    });
    command(*main, "库存产品进出平衡台帐");
    TEndproductCostMonthForm *ledger = ledgerWindow();
    ASSERT_TRUE(ledger);
    ASSERT_EQ(ledger->Query->RecordCount(), 1) << boxes.texts().join('|').toStdString();

    QDir().mkpath(QStringLiteral(DUZAZOR_TEST_OUTPUT_DIR));
    const QString pdf = QDir(QStringLiteral(DUZAZOR_TEST_OUTPUT_DIR)).filePath("fresh_ledger_month.pdf");
    QStringList titles;
    TPdfDialogSeen seen;
    testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
        const testhelpers::DialogClosing closing{chooser};
        for (int i = 0; i < chooser->RadioGroup->Count(); ++i)
            titles << chooser->RadioGroup->Item(i);
        PrintPreviewToPdf(pdf, seen);
        chooser->Button_Preview->click();
    });
    ledger->button_print->click();
    testhelpers::processEvents();
    ledger->close();
    closeWindows(*main, nullptr);

    EXPECT_EQ(titles, QStringList{u("产品进出平衡台帐")});
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('|').toStdString();
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString text = PdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "no PDF written";
    for (const char *value : {"产品进出平衡台帐", "晴川商贸", "品A", "合计", "2008年09月"})
        EXPECT_TRUE(text.contains(u(value))) << value << "\n" << text.toStdString();
    // Every caption resolved, and the PDF bears the template's title.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\{[^}]*\\}|\\[[^\\]]*\\]"))))
        << text.toStdString();
    if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
        EXPECT_EQ(PdfTitle(pdf), u("产品进出平衡台帐"));
    }
    // The opening, purchase and sale money of the row, each again in the total line.
    for (const char *money : {"800.00", "1,200.00", "999.00"})
        EXPECT_EQ(text.count(u(money)), 2) << money << "\n" << text.toStdString();
}

} // namespace
