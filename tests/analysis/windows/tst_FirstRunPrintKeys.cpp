// The installation's first-run templates carry the fields of every print key whose windows
// are part of the program: known as the libraries load, before any window has opened.
#include "report/template/FirstRunTemplates.h"
#include "report/template/TemplateStream.h"
#include "shell/startup/EnrolmentUnit.h"
#include "support/MessageResponder.h"
#include "support/TempDataDir.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

struct Shape
{
    int masterFields = 0; // "{...}" cells
    int detailCells = 0;  // "[...]" cells of the detail line
    int sums = 0;         // "`SUM(" cells of the total line
    bool captionRow = false;
};

Shape shapeOf(const TReportTemplate &t)
{
    Shape s;
    for (int l = 0; l < t.LineCount(); ++l) {
        const TReportLine *line = t.Line(l);
        int detail = 0;
        for (int c = 0; c < line->CellCount(); ++c) {
            const QString text = line->Cell(c)->Text;
            s.masterFields += text.startsWith('{');
            detail += text.startsWith('[');
            s.sums += text.startsWith("`SUM(");
        }
        if (detail > 0 && l > 0) {
            s.detailCells = detail;
            // The line above names the same columns, in plain text.
            const TReportLine *above = t.Line(l - 1);
            s.captionRow = above->CellCount() == line->CellCount();
            for (int c = 0; s.captionRow && c < line->CellCount(); ++c)
                s.captionRow = "[" + above->Cell(c)->Text + "]" == line->Cell(c)->Text;
        }
    }
    return s;
}

TEST(FirstRunPrintKeys, EveryKeyOfTheProgramsWindowsGetsItsCaptionsDetailLineAndMoneyTotals)
{
    testhelpers::MessageResponder boxes;
    TempDataDir dir;
    QString log;
    QTextStream out(&log);
    ASSERT_EQ(InstallProgram(dir.filePath("data"), DUZAZOR_SCHEMA_DIR, out), 0) << log.toStdString();
    EXPECT_TRUE(log.contains("report templates written: 51")) << log.toStdString();

    // key, whether its table sums money.
    const QHash<QString, bool> known{
        {"StockEndproductForm", true},    {"SellEndproductForm", true},
        {"IntoOutEndproductForm", true},  {"ShowClientSellFindForm", true},
        {"SelectStockEndproduct", true},  {"SelectSellEndproduct", true},
        {"SelectIntoOutEndproduct", true}, {"EndproductCostMonthForm", true},
        {"EndproductCheckForm", true},
        // The product list's stock amounts are texts, which a report does not sum.
        {"EndProductForm", false},
        {"ClientGiftForm", true},         {"EmployeeFormMaster", false},
        {"SelectClientTruckForm", false}, {"SelectClientDemandForm", false},
        {"SelectProviderTruckForm", false}, {"SelectProviderDemandForm", false},
        {"StockPayMoneyForm", true},      {"SellPayMoneyForm", true},
        {"SelectProviderStockMney", true}, {"SelectClientSellMneyEdit", true},
        {"ClientFormMaster", false},      {"ProviderFormMaster", false},
        // The price quotes (their price and quantity summed) and a provider's own bills.
        {"ClientEndproductForm", true},   {"ProviderEndproduct", true},
        {"SelectClientEndProduct", true}, {"SelectProviderEndProd", true},
        {"ShowProviderStockFindForm", true},
        // The analysis windows: line queries, sums per partner, per type and per product.
        {"StockProviderRegion", true},    {"StockEndproductTypeQuery", true},
        {"SellEndproductTypeQuery", true}, {"SellClientRegionQuery", true},
        {"IntoOutEndproductQuery", true}, {"IntoOutTypeQueryForm", true},
        {"StockPayMoneySumForm", true},   {"SellPayMoneySumForm", true},
        {"SellClientSumForm", true},      {"IntOutBillSumForm", true},
        {"1StockEndproductTypeSum", true}, {"2StockEndproductTypeSum", true},
        {"1SellEndproductTypeSum", true}, {"2SellEndproductTypeSum", true},
        {"1SellClientRegionSum", true},   {"2SellClientRegionSum", true},
        {"IntOutSumForm1", true},         {"IntOutSumForm2", true},
        {"IntOutTypeSumForm1", true},     {"IntOutTypeSumForm2", true},
    };
    QSet<QString> seen;
    for (const TTemplateName &row : EnrolTemplateNames()) {
        const QString key = QString::fromUtf8(row.printIndex);
        SCOPED_TRACE(key.toStdString() + " " + row.printId);
        QFile f(QDir(dir.databaseDir()).filePath(QString::fromLatin1(row.printId)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        TReportTemplate t;
        ASSERT_EQ(templatestream::Read(f.readAll(), 0, t), templatestream::ReadError::None);
        EXPECT_EQ(t.Line(0)->Cell(0)->Text, QString::fromUtf8(row.printName));
        const Shape s = shapeOf(t);
        if (!known.contains(key)) {
            // No window prints under the key yet: the plain template.
            EXPECT_EQ(ReportKeyFields(key), std::nullopt);
            EXPECT_EQ(t.LineCount(), 4);
            continue;
        }
        seen.insert(key);
        EXPECT_TRUE(ReportKeyFields(key));
        EXPECT_GT(s.detailCells, 2);
        EXPECT_TRUE(s.captionRow);
        EXPECT_EQ(s.sums > 0, known.value(key));
        // A bill shows its header fields above its lines.
        EXPECT_EQ(s.masterFields > 0, QString::fromLatin1(row.printType) == "MD");
    }
    EXPECT_EQ(seen.size(), known.size());
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('|').toStdString();
}

} // namespace
