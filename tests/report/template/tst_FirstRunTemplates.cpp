/*
 * Checks the templates a new installation starts with along three paths: as files in a folder, as
 * layouts that DefaultTemplate builds from report key fields, and as rows in template tables. The
 * first three tests need no database; they use a temporary folder, a memory data set or a bare
 * template. The last one runs on FreshInstallationTest, whose SetUp has already installed once, so
 * its own InstallProgram call is the repeated run. Template content is judged by reading it back
 * with templatestream::Read and looking at the title cell.
 */
#include "platform/data/DataSet.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "report/runtime/ReportRunTime.h"
#include "report/template/FirstRunTemplates.h"
#include "report/template/TemplateStream.h"
#include "shell/startup/EnrolFormUnit.h"
#include "support/MessageResponder.h"
#include "support/TempDataDir.h"
#include "FreshInstallation.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <gtest/gtest.h>

TEST(FirstRunTemplates, EveryFirstRunRowGetsASoundTemplateFileAndOldFilesStay)
{
    TempDataDir dir;
    const QDir folder(dir.path());
    const QString kept = folder.filePath(QString::fromLatin1(EnrolTemplateNames().front().printId));
    {
        // The inner scope closes the file, so its text is on disk before the writer looks at the
        // folder.
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("user's own");
    }
    // One of the 51 rows already has its file, so the first run writes 50. By the second run every
    // file exists and nothing is written.
    ASSERT_EQ(EnrolTemplateNames().size(), 51);
    EXPECT_EQ(WriteFirstRunTemplates(dir.path()), 50);
    EXPECT_EQ(WriteFirstRunTemplates(dir.path()), 0);
    QFile old(kept);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "user's own");
    // The first row is skipped because its file holds the plain text from above, which is no
    // template.
    for (const TTemplateName &row : EnrolTemplateNames().mid(1)) {
        const QString id = QString::fromLatin1(row.printId);
        EXPECT_TRUE(printtemplates::IsTemplateId(id)) << row.printId;
        QFile f(folder.filePath(id));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << row.printId;
        TReportTemplate tpl;
        ASSERT_EQ(templatestream::Read(f.readAll(), 0, tpl), templatestream::ReadError::None) << row.printId;
        EXPECT_EQ(tpl.Line(0)->Cell(0)->Text, QString::fromUtf8(row.printName));
    }
}

TEST(FirstRunTemplates, ARegisteredKeyPrintsItsFieldsWithMoneyTotals)
{
    testhelpers::MessageResponder boxes;
    // NAME and AMOUNT are "D" fields and BILL is an "M" field. The second list names the fields to
    // be totalled, here AMOUNT.
    const TReportKeyFields fields{{{"NAME", "品名", "D", true, true},
                                   {"AMOUNT", "金额", "D", true, true},
                                   {"BILL", "单号", "M", true, false}},
                                  {"AMOUNT"}};
    RegisterReportKeyFields("TestKey", fields);
    ASSERT_TRUE(ReportKeyFields("TestKey"));
    EXPECT_FALSE(ReportKeyFields("NoSuchKey"));
    const TReportTemplate tpl = DefaultTemplate("清单", "M", &fields);
    // Title, company, date, captions, detail, total, page number.
    ASSERT_EQ(tpl.LineCount(), 7);
    EXPECT_EQ(tpl.Line(4)->Cell(1)->Text, "[金额]");
    // SUM counts columns from 1, so the total under cell index 1 is SUM(2).
    EXPECT_EQ(tpl.Line(5)->Cell(1)->Text, "`SUM(2)");

    TMemoryDataSet ds;
    ds.AddField("NAME", ftString, 10);
    ds.AddField("AMOUNT", ftFloat);
    ds.CreateDataSet();
    ds.AppendRecord({"甲", 1.5});
    ds.AppendRecord({"乙", 2});
    TReportRunTime rt;
    rt.PrintFields = fields.Fields;
    rt.DefaultDataSet = &ds;
    ASSERT_TRUE(rt.LoadTemplateFromStream(templatestream::Write(tpl)));
    ASSERT_EQ(rt.BuildPages(), 1);
    TReportTemplate page;
    ASSERT_TRUE(TReportRunTime::LoadPage(rt.Pages().front(), page));
    EXPECT_EQ(page.Line(4)->Cell(1)->Text, "1.50");
    EXPECT_EQ(page.Line(5)->Cell(0)->Text, "乙");
    EXPECT_EQ(page.Line(5)->Cell(1)->Text, "2.00");
    EXPECT_EQ(page.Line(6)->Cell(1)->Text, "3.50");
    EXPECT_EQ(page.Line(7)->Cell(0)->Text, "第 1/1 页");

    // A master-detail template shows the master field as a caption and its value.
    const std::optional<TReportKeyFields> registered = ReportKeyFields("TestKey");
    const TReportTemplate md = DefaultTemplate("单据", "MD", &*registered);
    EXPECT_EQ(md.Line(3)->Cell(1)->Text, "{品名}");
    EXPECT_EQ(md.Line(4)->Cell(1)->Text, "{单号}");
    EXPECT_EQ(boxes.count(), 0);
}

// A table wider than the page even at its least widths: its amounts all stay, and the other
// columns that fit beside them keep room for their whole text (none is squeezed).
TEST(FirstRunTemplates, AWideTableKeepsItsAmountsAndCutsNoColumn)
{
    // The ten code columns come before the six amounts, so filling the page simply from left to
    // right would lose amounts and fail the test.
    TPrintFieldsArray fields;
    for (int k = 1; k <= 10; ++k)
        fields << TPrintFields{QStringLiteral("CODE%1_ID").arg(k), QStringLiteral("编号%1").arg(k), "D", false, true};
    for (int k = 1; k <= 6; ++k)
        fields << TPrintFields{QStringLiteral("AMOUNT%1_MONEY").arg(k), QStringLiteral("金额%1").arg(k), "D", false,
                               true};
    const TReportKeyFields key = WithMoneyTotals(fields);
    const TReportTemplate tpl = DefaultTemplate("清单", "M", &key);
    const TReportLine *detail = nullptr, *totals = nullptr;
    // The detail line has several cells and a first text that starts with '['. The first line
    // after it that does not match is taken as the totals line, so the order of the two branches
    // matters.
    for (int l = 0; l < tpl.LineCount(); ++l) {
        const TReportLine *line = tpl.Line(l);
        if (line->CellCount() > 1 && line->Cell(0)->Text.startsWith('['))
            detail = line;
        else if (detail && !totals)
            totals = line;
    }
    ASSERT_TRUE(detail);
    ASSERT_TRUE(totals);
    int amounts = 0, codes = 0, used = 0;
    for (int c = 0; c < detail->CellCount(); ++c) {
        const TReportCell *cell = detail->Cell(c);
        const bool amount = cell->Text.startsWith(QStringLiteral("[金额"));
        amounts += amount;
        codes += !amount;
        used += cell->Width();
        const QFontMetrics metrics(reportmodel::ToQFont(cell->Font));
        // The least width is measured with the cell's own font on a sample text: a five-digit
        // amount with separator and decimals, or a twelve-digit number for a code.
        EXPECT_GE(cell->Width(), metrics.horizontalAdvance(amount ? "99,999.00" : "202600000001"))
            << cell->Text.toStdString();
        // Detail and totals must line up cell by cell: a SUM stands under every amount and under
        // no code column.
        EXPECT_EQ(totals->Cell(c)->Text.startsWith("`SUM("), amount) << c;
    }
    EXPECT_EQ(amounts, 6);
    // Both bounds count: more than two codes must survive beside the amounts, but fewer than ten,
    // or the table was not too wide and the test proves nothing.
    EXPECT_GT(codes, 2);
    EXPECT_LT(codes, 10);
    EXPECT_LE(used, tpl.PageWidth - tpl.MarginPx[0] - tpl.MarginPx[2]);
}

// Windows that keep their key's templates in a template table find the first-run templates
// there too; a later installation run adds none and keeps what a user saved.
TEST_F(FreshInstallationTest, TheFirstRunRowsOfTableKeysHaveTheirContentInTheTemplateTable)
{
    int tableRows = 0;
    for (const TTemplateName &row : EnrolTemplateNames()) {
        const QString table = printtemplates::TableForKey(QString::fromUtf8(row.printIndex));
        if (table.isEmpty())
            continue;
        ++tableRows;
        // A table name cannot be a bound parameter, so it is joined into the statement, while the
        // id is bound.
        const QByteArray content = db.value("SELECT PRINT_TABLE FROM " + table + " WHERE PRINT_ID = :I",
                                            {{"I", QString::fromLatin1(row.printId)}}).toByteArray();
        TReportTemplate tpl;
        ASSERT_EQ(templatestream::Read(content, 0, tpl), templatestream::ReadError::None) << row.printId;
        EXPECT_EQ(tpl.Line(0)->Cell(0)->Text, QString::fromUtf8(row.printName));
    }
    // Keys without a table of their own are skipped above, so this count keeps the loop from
    // passing without having checked a row.
    EXPECT_EQ(tableRows, 8);

    // The text 'mine' is not a readable template. It must survive all the same, so the second run
    // may not replace content because it fails to parse.
    db.exec("UPDATE SYS_PRINT_SELL_ENDPRODUCT_TABLE SET PRINT_TABLE = 'mine' WHERE PRINT_ID = '200700000028'");
    // As in SetUp, the installation runs with the database closed, and the alias is opened again
    // afterwards to look at the result.
    db.close();
    QString log;
    QTextStream out(&log);
    ASSERT_EQ(InstallProgram(dir.filePath(QStringLiteral("data")), QStringLiteral(DUZAZOR_SCHEMA_DIR), out), 0);
    EXPECT_TRUE(log.contains("report templates stored in template tables: 0")) << log.toStdString();
    db.open(db::kAliasName);
    EXPECT_EQ(db.value("SELECT PRINT_TABLE FROM SYS_PRINT_SELL_ENDPRODUCT_TABLE WHERE PRINT_ID = '200700000028'")
                  .toByteArray(),
              "mine");
}
