// Texts: GBK byte wrapping, number masks, system data and the font mapping.
#include "platform/report/Report.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportFormat.h"

#include <QDate>
#include <QFontDatabase>
#include <gtest/gtest.h>

using namespace report;

TEST(ReportText, WrapsByGbkBytesWithoutSplittingACharacter)
{
    // U+5BA2 takes two bytes in GBK, so a limit of 32 bytes holds 16 of the 20 characters and
    // leaves 4 for the second line. A limit of 0 turns wrapping off, and only line breaks in the
    // text split it. With 5 bytes a line takes two characters and its last byte stays unused.
    const QString han20(20, QChar(0x5BA2)); // 40 bytes
    const struct {
        QString text;
        int bytes;
        QStringList lines;
    } cases[] = {
        {han20, 0, {han20}},
        {han20, 40, {han20}},
        {han20, 32, {han20.left(16), han20.left(4)}},
        {QString(5, QChar(0x5BA2)), 5, {QString(2, QChar(0x5BA2)), QString(2, QChar(0x5BA2)),
                                        QString(1, QChar(0x5BA2))}},
        {"ab客户cd", 3, {"ab", "客", "户c", "d"}},
        {"abcdefgh", 3, {"abc", "def", "gh"}},
        {"客户\r\n名称", 32, {"客户", "名称"}},
        {"一\n二\r三", 0, {"一", "二", "三"}},
        {"客", 1, {"客"}}, // a character wider than the limit still prints
        {"", 10, {""}},
    };
    for (const auto &c : cases) {
        // A new label for each case, so no limit carries over. In "ab客户cd" with 3 bytes, 客 would
        // bring the first line to 4 bytes and starts the second; 户 and c fill the third exactly,
        // and d is left over.
        Label label;
        label.setWrapBytes(c.bytes);
        EXPECT_EQ(label.lines(c.text), c.lines) << c.text.toStdString() << " / " << c.bytes;
    }
}

TEST(ReportText, NumberMasks)
{
    // In a mask, 0 always prints a digit and # only a significant one: 12.5 under "0.##" stays
    // 12.5, while 7 under "000" becomes 007. Rounding comes before grouping, so 999.999 carries
    // over into 1,000.00 and gains its comma.
    const struct { const char *text; const char *mask; const char *out; } cases[] = {
        {"1234.5", "#,##0.00", "1,234.50"},
        {"1234567.891", "#,##0.00", "1,234,567.89"},
        {"-1234.5", "#,##0.00", "-1,234.50"},
        {"2.675", "0.00", "2.68"},      // halves round away from zero
        {"262198.095", "#,##0.00", "262,198.10"}, // on the decimal digits, also where the
        {"-262435.665", "0.00", "-262435.67"},     // binary value lies below the half
        {"99999999.995", "#,##0.00", "100,000,000.00"},
        {"0.0049", "0.00", "0.00"},
        {"-2.5", "0", "-3"},
        {"-0.001", "0.00", "0.00"},     // no minus sign on a zero
        {"12.5", "0.##", "12.5"},
        {"12", "0.##", "12"},
        {"0.5", "#.00", ".50"},
        {"7", "000", "007"},
        {"999.999", "#,##0.00", "1,000.00"},
        {"abc", "0.00", "abc"},         // not a number: unchanged
        {"", "0.00", ""},
        {"3.14159", "", "3.14159"},     // no mask: unchanged
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatNumberText(c.text, c.mask), QString(c.out)) << c.text << " " << c.mask;
}

TEST(ReportText, SystemDataTexts)
{
    Report report;
    ListDataSource data({"X"});
    data.appendRow({"1"});
    report.setDataSource(&data);
    Band *band = report.addBand(BandType::Detail, 5);
    auto *date = band->addSystemData(SystemData::Date, {0, 0, 40, 5});
    date->setPrefix("打印日期:");
    auto *time = band->addSystemData(SystemData::Time, {40, 0, 40, 5});
    time->setFormat("hh:mm");
    auto *line = band->addSystemData(SystemData::DetailNumber, {80, 0, 10, 5});
    line->setPrefix("No.");
    // There is no call to prepare() here; asking for the pages is enough to have them laid out.
    // The texts come in the order in which the items were added to the band: date, time, line
    // number.
    const QStringList texts = report.pages()[0].texts();
    EXPECT_EQ(texts.at(0), "打印日期:" + QDate::currentDate().toString("yyyy-MM-dd"));
    // The clock moves on during the test, so only the shape of "hh:mm" is checked: five characters
    // with the colon at index 2.
    EXPECT_EQ(texts.at(1).size(), 5);
    EXPECT_EQ(texts.at(1).at(2), ':');
    EXPECT_EQ(texts.at(2), "No.1");
}

TEST(ReportText, DesignFontsMapToAnInstalledChineseFont)
{
    for (const char *family : {"宋体", "黑体", "楷体_GB2312", "隶书", "仿宋_GB2312", "SimSun",
                               "No Such Font"}) {
        // The result depends on the fonts of the machine. The test therefore names no expected
        // family, but asks that the one chosen is installed and can write simplified Chinese, even
        // for a name that no system has.
        const QString installed = installedFamily(family);
        EXPECT_TRUE(QFontDatabase::hasFamily(installed)) << family;
        EXPECT_TRUE(QFontDatabase::writingSystems(installed)
                        .contains(QFontDatabase::SimplifiedChinese))
            << family << " -> " << installed.toStdString();
    }
    // A family the machine has is kept.
    const QString have = QFontDatabase::families().value(0);
    EXPECT_EQ(installedFamily(have), have);
    // Only the family is replaced; the point size of the design must survive the mapping.
    const QFont mapped = installedFont(QFont("宋体", 11));
    EXPECT_EQ(mapped.pointSizeF(), 11);
    EXPECT_EQ(mapped.family(), installedFamily("宋体"));
}

TEST(ReportText, PrintHandlerChangesTheTextAndAnEmptyTextDrawsNothing)
{
    Report report;
    ListDataSource data({"NAME"});
    data.appendRow({"甲"});
    data.appendRow({"乙"});
    report.setDataSource(&data);
    Band *band = report.addBand(BandType::Detail, 5);
    auto *name = band->addDataText("NAME", {0, 0, 40, 5});
    // The handler edits the text in place. 甲 becomes "[甲]", while 乙 becomes empty and must leave
    // no entry at all in the page's texts, not an empty one. The invisible label below is left out
    // in the same way.
    name->onPrint = [](ReportText &, QString &text) {
        text = text == "乙" ? QString() : "[" + text + "]";
    };
    auto *hidden = band->addLabel("看不见", {50, 0, 40, 5});
    hidden->setVisible(false);
    EXPECT_EQ(report.pages()[0].texts(), QStringList{"[甲]"});
}
