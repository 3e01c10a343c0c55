/*
 * Checks the .xls export of a data set at two levels: the records WriteSheet builds in memory, and
 * what SaveToFile does to the file and reports to the user. One test compares a small sheet byte
 * for byte; others use cellsOf to turn records back into row, column and text. A MessageResponder
 * is set up before each SaveToFile call, because success and refusal both end in a message.
 * Columns, titles and totals are passed as triples of strings, of which the tests fill the first
 * and third.
 */
#include "platform/data/DataSet.h"
#include "platform/office/SheetReader.h"
#include "platform/text/Gbk.h"
#include "report/xls/DatasetToExcel.h"
#include "support/FileSizeLimit.h"
#include "support/MessageResponder.h"
#include "support/TempDataDir.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <optional>

using testhelpers::MessageResponder;

namespace {

// Spaces only group the digits. Bytes stand in file order, so a length written 0A00 means 10.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Cell
{
    // type keeps how the value was stored; text is a common form for comparing, with numbers in
    // decimal and nothing for a BLANK.
    quint16 type, row, column;
    QString text;
};

// The cell records of a sheet, read back record by record (lengths checked on the way).
std::vector<Cell> cellsOf(const QByteArray &s)
{
    std::vector<Cell> cells;
    qint64 at = 0;
    // A record is a two-byte type, a two-byte length and a body; the length leaves out those first
    // 4 bytes. The check after the loop catches stray bytes too few to form a record head.
    while (at + 4 <= s.size()) {
        const quint16 type = qFromLittleEndian<quint16>(s.constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(s.constData() + at + 2);
        EXPECT_LE(at + 4 + length, s.size());
        const char *body = s.constData() + at + 4;
        // The begin and end records hold no cell. The rest are taken to open with row and column,
        // so a record kind without these would have to be excluded here too.
        if (type != 0x0809 && type != 0x000A) {
            // A two-byte format follows row and column, so values start at 6, or for a label the
            // text length at 6 and the text at 8. An RK integer sits above two flag bits: 0x16 is
            // 22, and 22 >> 2 = 5.
            Cell c{type, qFromLittleEndian<quint16>(body), qFromLittleEndian<quint16>(body + 2), {}};
            if (type == 0x0204)
                c.text = gbk::decode(QByteArray(body + 8, qFromLittleEndian<quint16>(body + 6)));
            else if (type == 0x0203)
                c.text = QString::number(qFromLittleEndian<double>(body + 6));
            else if (type == 0x027E)
                c.text = QString::number(qFromLittleEndian<qint32>(body + 6) >> 2);
            cells.push_back(c);
        }
        at += 4 + length;
    }
    EXPECT_EQ(at, s.size());
    return cells;
}

} // namespace

TEST(DatasetToExcel, TheRecordsOfTwoRowsWithNumbersByteForByte)
{
    MessageResponder boxes;
    TMemoryDataSet ds;
    ds.AddField("A", ftInteger);
    ds.AddField("B", ftString, 10);
    ds.CreateDataSet();
    ds.AppendRecord({5, "x"});
    ds.AppendRecord({-3, ""});
    // The export goes through all records, so the position must be put back to 2 afterwards and
    // the controls enabled again.
    ds.SetRecNo(2);
    TDatasetToExcel writer;
    writer.Dataset = &ds;
    writer.ID = true;
    QByteArray sheet;
    // An entry whose first string is empty is dropped without leaving a gap: the running number
    // takes column 0, A column 1 and B column 2.
    ASSERT_TRUE(writer.WriteSheet(sheet, {{"A", "", "A"}, {"", "", "skipped"}, {"B", "", "B"}}, {}, {}));
    // Lengths count the body: the first label has 8 bytes of fields and 4 of GBK text, hence 0C.
    // RK integers are n * 4 + 2, so -3 becomes -10. The empty string becomes a BLANK, not a label
    // of length 0.
    const QByteArray expected =
        hex("0908 0800 0000 1000 0000 0000")                       // BOF
        + hex("0402 0C00 0000 0000 0000 0400") + gbk::encode("序号") // LABEL (0,0)
        + hex("0402 0900 0000 0100 0000 0100") + "A"
        + hex("0402 0900 0000 0200 0000 0100") + "B"
        + hex("7E02 0A00 0100 0000 0000 06000000")                 // RK 1
        + hex("7E02 0A00 0100 0100 0000 16000000")                 // RK 5
        + hex("0402 0900 0100 0200 0000 0100") + "x"
        + hex("7E02 0A00 0200 0000 0000 0A000000")                 // RK 2
        + hex("7E02 0A00 0200 0100 0000 F6FFFFFF")                 // RK -3 as -10
        + hex("0102 0600 0200 0200 1700")                          // BLANK, format 23
        + hex("0A00 0000");                                        // EOF
    EXPECT_EQ(sheet.toHex(' '), expected.toHex(' '));
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_FALSE(ds.ControlsDisabled());
    EXPECT_EQ(boxes.count(), 0);
}

TEST(DatasetToExcel, TitlesTotalsFloatsAndLargeIntegers)
{
    MessageResponder boxes;
    TMemoryDataSet ds;
    ds.AddField("N", ftInteger);
    ds.AddField("F", ftFloat);
    ds.AddField("D", ftDate);
    ds.CreateDataSet();
    // 3000000000 does not fit the 30 bits of an RK integer and must come out as a NUMBER. It reads
    // back as 3e+09 because QString::number keeps six significant digits by default.
    ds.AppendRecord({qint64(3000000000LL), 2.5, QDate(2026, 12, 27)});
    TDatasetToExcel writer;
    writer.Dataset = &ds;
    QByteArray sheet;
    ASSERT_TRUE(writer.WriteSheet(sheet, {{"N", "", "数"}, {"F", "", "价"}, {"D", "", "日"}},
                                  {{"报表", "", "上标题"}, {"", "", "略"}},
                                  {{"", "", ""}, {"合计", "", "合计行"}}));
    const std::vector<Cell> cells = cellsOf(sheet);
    // The third string of a title or total goes in the row above its first. A title with an empty
    // first string is dropped, but an empty total keeps its place, which puts 合计 in column 1.
    const std::vector<std::tuple<int, int, int, QString>> expected = {
        {0x0204, 0, 0, "上标题"}, {0x0204, 1, 0, "报表"},
        {0x0204, 2, 0, "数"}, {0x0204, 2, 1, "价"}, {0x0204, 2, 2, "日"},
        {0x0203, 3, 0, "3e+09"}, {0x0203, 3, 1, "2.5"}, {0x0204, 3, 2, ds.FieldByName("D")->AsString()},
        {0x0204, 4, 1, "合计行"}, {0x0204, 5, 1, "合计"},
    };
    ASSERT_EQ(cells.size(), expected.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[i].type, std::get<0>(expected[i]));
        EXPECT_EQ(cells[i].row, std::get<1>(expected[i]));
        EXPECT_EQ(cells[i].column, std::get<2>(expected[i]));
        EXPECT_EQ(cells[i].text, std::get<3>(expected[i]));
    }
}

TEST(DatasetToExcel, RefusalsLeaveNoFileAndAnExistingOneUnchanged)
{
    TempDataDir dir;
    const QString path = QDir(dir.path()).filePath("out.xls");
    struct Case
    {
        const char *name;
        int rows;
        bool open;
        QString message;
        rlim_t diskRoom = 0; // a full disk: no file grows past it
    };
    // 65535 records and the caption row would make 65536 rows. On the full disk, 300 RK records of
    // 14 bytes need 4200 bytes where 1000 are allowed.
    const Case cases[] = {
        {"no data source", 0, false, "没有数据源"},
        {"no data", 0, true, "没有数据"},
        {"past the row limit", 65535, true, "数据超过65535行,不能导出到Excel文件"},
        {"a full disk", 300, true, "文件写入失败：" + path, 1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (bool existing : {false, true}) {
            QFile::remove(path);
            if (existing) {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("old");
            }
            MessageResponder boxes;
            TMemoryDataSet ds;
            ds.AddField("A", ftInteger);
            // Without CreateDataSet the data set is assigned but not open, and the export reports
            // a missing source; open but empty, it reports missing data.
            if (c.open) {
                ds.CreateDataSet();
                for (int i = 0; i < c.rows; ++i)
                    ds.AppendRecord({i});
            }
            TDatasetToExcel writer;
            writer.Dataset = &ds;
            {
                // The limit must cover the export alone: the closing brace destroys it before the
                // next pass writes its own old file.
                std::optional<testhelpers::FileSizeLimit> full;
                if (c.diskRoom)
                    full.emplace(c.diskRoom);
                EXPECT_FALSE(writer.SaveToFile(path, {{"A", "", "A"}}, {}, {}));
            }
            EXPECT_EQ(boxes.texts(), QStringList{c.message});
            EXPECT_EQ(QFile::exists(path), existing);
            if (existing) {
                EXPECT_EQ(readAll(path), "old");
            }
        }
    }
}

TEST(DatasetToExcel, AWrittenFileReplacesTheOldOneAndReadsBack)
{
    TempDataDir dir;
    const QString path = QDir(dir.path()).filePath("goods.xls");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Longer than the new sheet, so any remainder of the old file would show after the end
        // record.
        f.write(QByteArray(5000, 'z'));
    }
    MessageResponder boxes;
    TMemoryDataSet ds;
    ds.AddField("NAME", ftString, 20);
    ds.AddField("QTY", ftInteger);
    ds.AddField("PRICE", ftFloat);
    ds.CreateDataSet();
    ds.AppendRecord({"螺丝", 120, 0.25});
    ds.AppendRecord({"螺母", 80, 1.5});
    TDatasetToExcel writer;
    writer.Dataset = &ds;
    writer.ID = true;
    // A text longer than a cell holds is cut, never splitting a character.
    ASSERT_TRUE(writer.SaveToFile(path, {{"NAME", "", "品名"}, {"QTY", "", "数量"}, {"PRICE", "", "单价"}},
                                  {}, {{"", "", ""}, {"200", "", ""}}));
    EXPECT_EQ(boxes.texts(), QStringList{"数据成功导出到：" + path});
    const QByteArray bytes = readAll(path);
    EXPECT_EQ(bytes.left(2), hex("0908"));
    EXPECT_EQ(bytes.right(4), hex("0A000000"));

    const std::vector<Cell> cells = cellsOf(bytes);
    // No total has a third string here, so that row is not written and 200 lands in row 3, right
    // below the data.
    const std::vector<std::tuple<int, int, QString>> expected = {
        {0, 0, "序号"}, {0, 1, "品名"}, {0, 2, "数量"}, {0, 3, "单价"},
        {1, 0, "1"}, {1, 1, "螺丝"}, {1, 2, "120"}, {1, 3, "0.25"},
        {2, 0, "2"}, {2, 1, "螺母"}, {2, 2, "80"}, {2, 3, "1.5"},
        {3, 2, "200"}, // the total under its column, shifted by the number column
    };
    ASSERT_EQ(cells.size(), expected.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].row, std::get<0>(expected[i])) << i;
        EXPECT_EQ(cells[i].column, std::get<1>(expected[i])) << i;
        EXPECT_EQ(cells[i].text, std::get<2>(expected[i])) << i;
    }
    // The file is the plain record stream the format's writers have always written, without
    // the compound-file wrapper that the platform's .xls reader (libfreexl) requires.
    EXPECT_EQ(office::readFirstSheet(path).error, office::SheetError::NotASpreadsheet);
}

TEST(DatasetToExcel, LongTextsAreCutToWhatALabelHolds)
{
    QByteArray out;
    // 40000 characters make 80000 GBK bytes, but a two-byte length allows a body of 65535. Its
    // fields take 8, which leaves 65527 for text. Offset 10 holds the text length, after 4 bytes
    // of record head and three two-byte fields.
    biff::Label(out, 0, 0, gbk::encode(QString(40000, QChar(0x6C49))));
    EXPECT_EQ(qFromLittleEndian<quint16>(out.constData() + 10), 65527);
    EXPECT_EQ(out.size(), 12 + 65527);
    QByteArray cut;
    TMemoryDataSet ds;
    ds.AddField("T", ftMemo);
    ds.CreateDataSet();
    ds.AppendRecord({QString(40000, QChar(0x6C49))});
    TDatasetToExcel writer;
    writer.Dataset = &ds;
    ASSERT_TRUE(writer.WriteSheet(cut, {{"T", "", "T"}}, {}, {}));
    const std::vector<Cell> cells = cellsOf(cut);
    ASSERT_EQ(cells.size(), 2u);
    // 65527 is odd and each character here takes two bytes, so WriteSheet has to stop at 65526
    // bytes, or 32763 characters. Label alone cuts by bytes.
    EXPECT_EQ(cells[1].text.size(), 65526 / 2); // whole characters only
}
