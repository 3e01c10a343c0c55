/*
 * Saves sheets with SheetWriter and reads them back with the spreadsheet reader, so that most
 * checks compare the texts put in with the texts that come out. writeAndRead carries that round
 * trip. Where the reader's text cannot show what kind of cell was written, a test opens the saved
 * package and looks at its XML. Rows and columns of the writer count from 1, and row 1 becomes the
 * reader's titles, so sheet row n is found at rows[n - 2].
 */
#include "OfficeTestFiles.h"

#include "platform/office/SheetReader.h"
#include "platform/office/SheetWriter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace officetest;
using office::SheetWriter;

namespace {

// The caller owns the directory, so the saved file can still be opened after the call. A failed
// save is noted with EXPECT and reading goes on, which leaves the caller a result with an error to
// assert on. The file name is fixed, so one directory holds one export at a time.
office::SheetResult writeAndRead(const SheetWriter &writer, QTemporaryDir &dir)
{
    const QString path = dir.filePath("导出.xlsx");
    QString error;
    EXPECT_TRUE(writer.save(path, &error)) << error.toStdString();
    return office::readFirstSheet(path);
}

} // namespace

TEST(SheetWriter, WhatIsWrittenReadsBackAsTheSameTexts)
{
    SheetWriter writer(QStringLiteral("客户列表"));
    const QStringList titles = {"序号", "客户编号", "客户名称", "电话", "余额", "建档日期", "公式"};
    for (int i = 0; i < titles.size(); ++i)
        writer.setText(1, i + 1, titles[i]);
    const QStringList values = {"1", "K001", "晴川贸易", "13812345678", "-1234.5", "2024-03-15",
                                "=1+2"};
    for (int i = 0; i < values.size(); ++i) {
        // The telephone number has 11 digits and gets "@", while "-1234.5" is short and is left to
        // become a number. The format is set before the text because setText turns a text that
        // looks like a number or date into such a cell when no "@" is there.
        if (SheetWriter::wantsTextFormat(values[i]))
            writer.setNumberFormat(2, i + 1, "@");
        writer.setText(2, i + 1, values[i]);
    }
    writer.setNumber(3, 1, 2);
    writer.setNumberFormat(3, 5, "#,##0.00");
    writer.setText(3, 5, "0.5");
    writer.setText(3, 6, "2024-03-16"); // no "@" here: the text becomes a date cell
    writer.setColumnWidth(3, 24);

    QTemporaryDir dir;
    const office::SheetResult result = writeAndRead(writer, dir);
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    EXPECT_EQ(result.sheet.name, QStringLiteral("客户列表"));
    EXPECT_EQ(result.sheet.headers, titles);
    ASSERT_EQ(result.sheet.rowCount(), 2);
    EXPECT_EQ(result.sheet.rows[0], values);
    // Columns 2 to 4 were not written and read as empty texts; column 7 lies after the last cell
    // of the row and is missing altogether.
    EXPECT_EQ(result.sheet.rows[1], QStringList({"2", "", "", "", "0.5", "2024-03-16"}));

    // The cells kept their kinds: the balance a number, the date of row 3 a date, the formula a
    // plain text; column 3 has its width.
    const QByteArray sheetXml = zipPart(readFile(dir.filePath("导出.xlsx")), "xl/worksheets/sheet1.xml");
    // A cell without a t attribute is a number by default, so both spellings are accepted.
    EXPECT_TRUE(sheetXml.contains("<c r=\"E2\" t=\"n\"") || sheetXml.contains("<c r=\"E2\"><v>-1234.5</v>"))
        << sheetXml.toStdString();
    // "=1+2" must be stored as a text; as a formula it could be calculated when the file is
    // opened.
    EXPECT_FALSE(sheetXml.contains("<f>")) << sheetXml.toStdString();
    // Matches the width up to the point, which leaves the fraction open.
    EXPECT_TRUE(sheetXml.contains("<col min=\"3\" max=\"3\" width=\"24.")) << sheetXml.toStdString();
    const QByteArray styles = zipPart(readFile(dir.filePath("导出.xlsx")), "xl/styles.xml");
    EXPECT_TRUE(styles.contains("formatCode=\"yyyy-mm-dd\"")) << styles.toStdString();
}

// The standard way to keep "_x0041_" is to escape its first underscore, giving "_x005F_x0041_" in
// the file. The third text already looks like that: written unchanged, it would come back as
// "_x0041_". Two digits or a capital X make no escape, so those texts must not be altered either.
TEST(SheetWriter, TextsThatLookLikeCharacterEscapesStayAsTheyAre)
{
    // A sheet reads "_xHHHH_" in a text as the character HHHH; such a text in the data must come
    // back letter for letter. Control characters are written escaped and come back as well.
    const QStringList texts = {"_x0041_", "AB_x000D_C", "_x005F_x0041_", "a_x12_b", "_X0041_",
                               QString("a") + QChar(0x0B) + "b", "__x0041__"};
    SheetWriter writer;
    // Row 1 is taken as titles, so it needs a filler; text i goes to sheet row i + 2 and returns
    // as rows[i].
    writer.setText(1, 1, "T");
    for (int i = 0; i < texts.size(); ++i)
        writer.setText(i + 2, 1, texts[i]);
    QTemporaryDir dir;
    const office::SheetResult result = writeAndRead(writer, dir);
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    ASSERT_EQ(result.sheet.rowCount(), texts.size());
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(result.sheet.rows[i].value(0), texts[i]) << texts[i].toStdString();
}

TEST(SheetWriter, TheTextFormatKeepsDigitsThatANumberWouldLose)
{
    SheetWriter writer;
    const QString longCode = QStringLiteral("12345678901234567890");
    writer.setNumberFormat(1, 1, "@");
    writer.setText(1, 1, "编号");
    writer.setText(1, 2, "数");
    // The same texts go into both columns, but only column 1 has the text format, so the columns
    // show what a number cell loses.
    writer.setNumberFormat(2, 1, "@");
    writer.setText(2, 1, longCode);
    writer.setText(2, 2, longCode);
    writer.setNumberFormat(3, 1, "@");
    writer.setText(3, 1, "007");
    writer.setText(3, 2, "007");

    QTemporaryDir dir;
    const office::SheetResult result = writeAndRead(writer, dir);
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    EXPECT_EQ(result.sheet.name, QStringLiteral("Sheet1"));
    // A number keeps 15 significant digits, so the 20-digit code is rounded in column 2, and "007"
    // drops its zeros in the next row.
    EXPECT_EQ(result.sheet.rows[0], QStringList({longCode, "1.23456789012346e+19"}));
    EXPECT_EQ(result.sheet.rows[1], QStringList({"007", "7"}));
}

TEST(SheetWriter, LongCodesAndTelephoneNumbersWantTheTextFormat)
{
    struct Case {
        const char *text;
        bool wantsText;
    };
    // With digits alone the limit lies between 8 and 9 characters. With a decimal point 9
    // characters are still a number, and 11 are not. The padded text has 12 characters but 8 after
    // trimming.
    const Case cases[] = {
        {"13812345678", true},   // 11-digit telephone number
        {"123456789", true},     // 9-digit code
        {"12345678", false},
        {"123456", false},
        {"12.5", false},
        {"9876.5432", false},    // 9 characters with a "."
        {"98765.43210", true},   // 11 characters
        {"  12345678  ", false}, // trimmed first
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SheetWriter::wantsTextFormat(QString::fromUtf8(c.text)), c.wantsText) << c.text;
}

TEST(SheetWriter, SheetNamesAreMadeValid)
{
    // Excel forbids these characters in sheet names. Each gives one underscore, so "]:" becomes
    // two.
    EXPECT_EQ(SheetWriter(QStringLiteral("销售/退货[2024]:汇总?")).sheetName(),
              QStringLiteral("销售_退货_2024__汇总_"));
    // Apostrophes at the ends are dropped and not replaced.
    EXPECT_EQ(SheetWriter(QStringLiteral("'报表'")).sheetName(), QStringLiteral("报表"));
    // Excel allows 31 characters in a sheet name; the 40 are cut to that.
    EXPECT_EQ(SheetWriter(QString(40, QChar(0x8868))).sheetName(), QString(31, QChar(0x8868)));
    // A name of spaces is kept; the default "Sheet1" is for a writer made without a name.
    EXPECT_EQ(SheetWriter(QStringLiteral("   ")).sheetName(), QStringLiteral("   "));
    EXPECT_EQ(SheetWriter().sheetName(), QStringLiteral("Sheet1"));

    // A name that was made valid is the name the file carries.
    SheetWriter writer(QStringLiteral("入库/出库"));
    writer.setText(1, 1, "x");
    QTemporaryDir dir;
    EXPECT_EQ(writeAndRead(writer, dir).sheet.name, QStringLiteral("入库_出库"));
}

TEST(SheetWriter, AFileThatCannotBeWrittenGivesAnErrorNamingIt)
{
    SheetWriter writer(QStringLiteral("表"));
    writer.setText(1, 1, "x");
    QTemporaryDir dir;
    // The directory in this path does not exist, and save has to fail and not create it.
    const QString path = dir.filePath("没有的目录/导出.xlsx");
    QString error;
    EXPECT_FALSE(writer.save(path, &error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
}
