/*
 * Checks which titles, cell texts and errors the spreadsheet reader gives for .xls and .xlsx
 * input. Input arrives in two ways: files on disk go through readFirstSheet, while parts from
 * minimalWorkbook are zipped in memory and go through readParts to readXlsxSheet. Where a sheet is
 * expected, ok() is asserted before the rows are indexed, and the rows are then compared with
 * literals built by row(). Bad input is mostly made by changing a good file or its parts. The last
 * test covers the report that the child process reading .xls files hands to its parent.
 */
#include "OfficeTestFiles.h"

#include "platform/office/SheetInternal.h"
#include "platform/office/SheetReader.h"

#include <QDataStream>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

using namespace officetest;
using office::SheetError;

namespace {

// tests/data/import_sheet.xls: a BIFF8 workbook of two sheets. The first, "物质资料", has the
// titles 编号 名称 单价 数量 入库日期 启用 (empty) 电话, a data row, a blank row and a second data
// row; the second sheet, "其他", holds one text that must never be read. libfreexl reads the
// boolean cells of .xls files as the numbers 1 and 0.
const QString kXlsFixture = QStringLiteral(DUZAZOR_TEST_DATA_DIR "/import_sheet.xls");

std::string text(const QString &s) { return s.toStdString(); }

// Decodes the literals as UTF-8, so the Chinese texts compare by character with what the reader
// returns. The length of the list counts too: an expected row with one empty cell more or less is
// a mismatch.
QStringList row(std::initializer_list<const char *> cells)
{
    QStringList out;
    for (const char *cell : cells)
        out.append(QString::fromUtf8(cell));
    return out;
}

// Parses the package from memory without a file on disk; the name passed along belongs to no real
// file.
office::SheetResult readParts(const Parts &parts)
{
    return office::readXlsxSheet(zipPackage(parts), QStringLiteral("手工.xlsx"));
}

} // namespace

TEST(SheetReader, ReadsTheFirstSheetOfAnXlsFile)
{
    const office::SheetResult result = office::readFirstSheet(kXlsFixture);
    ASSERT_TRUE(result.ok()) << text(result.message);
    const office::Sheet &sheet = result.sheet;
    EXPECT_EQ(sheet.name, QStringLiteral("物质资料"));
    // The seventh title cell is empty, and the reader fills it with "F" and the column's number
    // counted from 1, hence "F7".
    EXPECT_EQ(sheet.headers,
              row({"编号", "名称", "单价", "数量", "入库日期", "启用", "F7", "电话"}));
    // The blank row between the two data rows counts as a row, so later rows keep their distance
    // from the titles. ASSERT stops the test here if the count differs, because rows[2] is indexed
    // below.
    ASSERT_EQ(sheet.rowCount(), 3);
    EXPECT_EQ(sheet.rows[0], row({"A001", "螺丝钉", "12.5", "100", "2024-03-15", "1", "x",
                                  "13812345678"}));
    EXPECT_TRUE(sheet.isBlankRow(1));
    // Spaces around a text survive, as in " 垫片 ". A serial with a day and a time gives both parts,
    // and one with a time alone gives "14:05:09" without a date.
    EXPECT_EQ(sheet.rows[2], row({"A002", " 垫片 ", "0.1", "-3", "2024-03-16 08:30:00", "0",
                                  "14:05:09", "13812345678"}));
    // A row or column beyond the sheet gives an empty text. Qt compares a null and an empty
    // QString as equal, so this does not tell the two apart.
    EXPECT_EQ(sheet.cell(0, 99), QString());
    EXPECT_EQ(sheet.cell(99, 0), QString());
}

TEST(SheetReader, ReadsAnXlsxWrittenWithSharedAndWithInlineStrings)
{
    // libxlsxwriter writes shared strings normally and inline strings in constant-memory mode.
    for (bool constantMemory : {false, true}) {
        SCOPED_TRACE(constantMemory ? "inline strings" : "shared strings");
        QTemporaryDir dir;
        // libxlsxwriter takes a char path, so the Chinese file name is converted to the encoding
        // of the file system first.
        const QByteArray path = QFile::encodeName(dir.filePath("客户.xlsx"));
        lxw_workbook_options options = {};
        // In constant-memory mode libxlsxwriter flushes a row once a later one is begun, so cells
        // must be written in row order. The calls below keep to rows 1, 2 and 4; a cell added for
        // an earlier row at the end would be lost in this mode.
        options.constant_memory = constantMemory;
        lxw_workbook *book = workbook_new_opt(path.constData(), &options);
        lxw_worksheet *sheet = workbook_add_worksheet(book, "客户资料");
        // A second sheet makes sure that the reader picks by position: the name expected below is
        // that of the first.
        workbook_add_worksheet(book, "第二页");
        lxw_format *date = workbook_add_format(book);
        format_set_num_format(date, "yyyy\"年\"m\"月\"d\"日\"");
        lxw_format *clock = workbook_add_format(book);
        // The bracketed locale prefix is not part of the time pattern. With hours and minutes
        // alone in the format, 0.5 is half a day and reads as "12:00:00".
        format_set_num_format(clock, "[$-804]h:mm");
        lxw_format *money = workbook_add_format(book);
        // "[Red]" holds the letter d, yet this is no date format. Taking it for one would turn the
        // balance -1234.5 into a date or an empty text.
        format_set_num_format(money, "#,##0.00;[Red]-#,##0.00");
        lxw_format *builtinDate = workbook_add_format(book);
        // Index 14 is a built-in date format that workbooks refer to by number without spelling
        // out its code, so the reader has to know it. 45366 then reads as "2024-03-15".
        format_set_num_format_index(builtinDate, 14);
        // The used range starts at B2: titles in row 2, one title cell left empty.
        worksheet_write_string(sheet, 1, 1, "客户编号", nullptr);
        worksheet_write_string(sheet, 1, 2, "客户名称", nullptr);
        worksheet_write_string(sheet, 1, 4, "生日", nullptr);
        worksheet_write_string(sheet, 1, 5, "余额", nullptr);
        worksheet_write_string(sheet, 1, 6, "会员", nullptr);
        // A title may be a number; it comes back as the text "2024".
        worksheet_write_number(sheet, 1, 7, 2024, nullptr);
        worksheet_write_string(sheet, 2, 1, "K-01", nullptr);
        worksheet_write_string(sheet, 2, 2, "晴川贸易", nullptr);
        worksheet_write_number(sheet, 2, 3, 0.5, clock);
        lxw_datetime birthday = {1980, 2, 29, 0, 0, 0};
        worksheet_write_datetime(sheet, 2, 4, &birthday, date);
        worksheet_write_number(sheet, 2, 5, -1234.5, money);
        worksheet_write_boolean(sheet, 2, 6, 1, nullptr);
        worksheet_write_number(sheet, 2, 7, 45366, builtinDate);
        // Row and column are counted from 0 here, so this is C5. Row 4 of the sheet stays
        // unwritten and becomes the blank row at index 1.
        worksheet_write_number(sheet, 4, 2, 1e20, nullptr);
        worksheet_write_number(sheet, 4, 3, 1.0 / 3, nullptr);
        // Closing writes the file and frees the workbook with its sheets and formats, so none of
        // the pointers above may be used after this line, and the reader cannot run before it.
        ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

        const office::SheetResult result = office::readFirstSheet(dir.filePath("客户.xlsx"));
        ASSERT_TRUE(result.ok()) << text(result.message);
        EXPECT_EQ(result.sheet.name, QStringLiteral("客户资料"));
        // Columns count from the start of the used range, not from A: B is 1, C is 2, and the
        // untitled D is 3, which gives "F3".
        EXPECT_EQ(result.sheet.headers,
                  row({"客户编号", "客户名称", "F3", "生日", "余额", "会员", "2024"}));
        ASSERT_EQ(result.sheet.rowCount(), 3);
        EXPECT_EQ(result.sheet.rows[0], row({"K-01", "晴川贸易", "12:00:00", "1980-02-29",
                                             "-1234.5", "TRUE", "2024-03-15"}));
        EXPECT_TRUE(result.sheet.isBlankRow(1));
        // Column B is empty but keeps its place as "". The cells after D are left off, so a row
        // can be shorter than the titles. One third is cut to 15 significant digits.
        EXPECT_EQ(result.sheet.rows[2], row({"", "1e+20", "0.333333333333333"}));
    }
}

TEST(SheetReader, ReadsWhatOtherWritersPutInAPackage)
{
    // Rich text with phonetic guides, escaped characters, inline and formula strings, ISO dates,
    // errors, cells without references, and custom date formats on the 1904 date system; the
    // number format of a conditional format does not count for the cells.
    const QByteArray shared =
        "<si><t>单</t></si>"
        "<si><r><t>价</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">格 </t></r>"
        "<rPh sb=\"0\" eb=\"1\"><t>ジャ</t></rPh></si>"
        "<si><t>行1_x000D__x000A_行2</t></si>";
    // A cell's s attribute counts within cellXfs, not cellStyleXfs: s="1" leads to format 164, a
    // date, and s="2" to 165. In 165 the d is quoted and thus literal, so 1.5 stays a number.
    // Taking the dxfs entry, which reuses the number 165, would make it a date.
    const QByteArray styles =
        "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"[$-F800]dddd, mmmm dd, yyyy\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"0.00&quot;d&quot;\"/></numFmts>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
        "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/></cellXfs>"
        "<dxfs count=\"1\"><dxf><numFmt numFmtId=\"165\" formatCode=\"yyyy-mm-dd\"/></dxf></dxfs>";
    // Without an r attribute a cell takes the column after the previous one, and a row the number
    // after the previous row. So the second cell is B1, and the second row is row 2 and starts
    // again at column A.
    const QByteArray data =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c>"
        "<c t=\"inlineStr\"><is><t>备注</t></is></c></row>"
        "<row><c t=\"s\"><v>2</v></c><c s=\"1\"><v>0</v></c><c t=\"str\"><f>A1</f><v>公式</v></c>"
        "<c s=\"2\"><v>1.5</v></c><c t=\"d\"><v>2023-07-01T09:15:00</v></c><c t=\"e\"><v>#N/A</v></c>"
        "<c t=\"b\"><v>0</v></c></row>";
    const office::SheetResult result =
        readParts(minimalWorkbook(data, shared, styles, "<workbookPr date1904=\"1\"/>"));
    ASSERT_TRUE(result.ok()) << text(result.message);
    // The runs "价" and "格 " are joined with the trailing space kept, while the phonetic text in
    // rPh is left out.
    EXPECT_EQ(result.sheet.headers, row({"单", "价格 ", "备注", "F4", "F5", "F6", "F7"}));
    ASSERT_EQ(result.sheet.rowCount(), 1);
    // The shared text's _x000D_ and _x000A_ become a carriage return and a line feed. Serial 0 is
    // the first day of the 1904 calendar, the T of the ISO date becomes a space, and the error
    // cell #N/A reads as an empty text.
    EXPECT_EQ(result.sheet.rows[0], row({"行1\r\n行2", "1904-01-01", "公式", "1.5",
                                         "2023-07-01 09:15:00", "", "FALSE"}));
}

// The cells of a data row as other writers put them: escaped XML, padded and odd numbers,
// cells repeated or out of order, prefixed element names, the part broken after its data.
TEST(SheetReader, CellTextsOfEscapedTextsNumbersAndRepeatedCells)
{
    // Mixes named entities, a hexadecimal reference (4e2d is 中), a decimal one (25991 is 文) and a
    // CDATA section, whose "<b>" is plain text and not an element.
    const QByteArray shared = "<si><t>&lt;螺丝&gt; &amp; &quot;钉&apos; &#x4e2d;&#25991;<![CDATA[<b>]]></t></si>";
    struct Case {
        const char *name;
        QByteArray cells; // of row 2
        QStringList expected;
    };
    // Numbers are rounded to 15 significant digits: 8.931427001953125 ends in a tie and goes up to
    // ...313, where rounding to even would give ...312. A value that is no finite decimal number,
    // such as 0x10 or 1e400, stays as the text it was. For a repeated cell the last one counts: B2
    // ends as 3, and the empty second D2 clears the 5, so the row ends at B.
    const Case cases[] = {
        {"entities and CDATA", "<c t=\"s\"><v>0</v></c><c t=\"inlineStr\"><is><t>a&amp;b&#10;c</t></is></c>",
         row({"<螺丝> & \"钉' 中文<b>", "a&b\nc"})},
        {"padded shared index", "<c t=\"s\"><v> 0 </v></c>", row({"<螺丝> & \"钉' 中文<b>"})},
        {"numbers", "<c><v> 2.50 </v></c><c><v>-0</v></c><c><v>8.931427001953125</v></c><c><v>1E3</v></c>"
                    "<c><v>-614690185719786.5</v></c><c><v>0.1</v></c>",
         row({"2.5", "0", "8.93142700195313", "1000", "-614690185719787", "0.1"})}, // ties away from zero
        {"no numbers", "<c><v>0x10</v></c><c><v>1e400</v></c><c><v>12,5</v></c><c t=\"n\"><v>.5</v></c>",
         row({"0x10", "1e400", "12,5", "0.5"})},
        {"repeated and out of order", "<c r=\"B2\"><v>2</v></c><c r=\"A2\"><v>1</v></c><c r=\"B2\"><v>3</v></c>"
                                      "<c r=\"D2\"><v>5</v></c><c r=\"D2\"/>",
         row({"1", "3"})},
        {"prefixed names", "<x:c xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" r=\"A2\">"
                           "<x:v>7</x:v></x:c><c t=\"str\"><v>\tx <f>y</f></v></c>",
         row({"7", "\tx y"})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Row 1 has a title in A1 alone, while the cases fill up to six columns. Cells to the
        // right of the last title must still be returned.
        const office::SheetResult result = readParts(minimalWorkbook(
            "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>值</t></is></c></row><row r=\"2\">" + c.cells
                + "</row>",
            shared));
        ASSERT_TRUE(result.ok()) << text(result.message);
        ASSERT_EQ(result.sheet.rowCount(), 1);
        EXPECT_EQ(result.sheet.rows[0], c.expected);
    }

    // What follows the sheet data is not read.
    const office::SheetResult cut = readParts(minimalWorkbook(
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData><mergeCells><broken"));
    // The content closes sheetData itself, so the unfinished tag behind it makes the whole part
    // malformed XML. The result is still ok because parsing ends with the data.
    ASSERT_TRUE(cut.ok()) << text(cut.message);
    EXPECT_EQ(cut.sheet.headers, row({"1"}));
}

// Covers the step from a serial number to text on its own, without a workbook. An empty text
// stands for a serial outside the calendar.
TEST(SheetReader, SerialDatesFollowExcelsCalendars)
{
    struct Case {
        double serial;
        bool date1904;
        bool timeOnly;
        const char *expected;
    };
    // In the 1900 system 59 is 28 February and 61 is 1 March, as Excel gives 60 to a 29 February
    // that did not exist. For 45366.999999 the fraction is 86399.91 seconds, which rounds to 86400
    // and so moves to midnight of the next day; at midnight the time is left out. The last valid
    // day is 2958465, and one more gives "".
    const Case cases[] = {
        {1, false, false, "1900-01-01"},
        {59, false, false, "1900-02-28"},
        {61, false, false, "1900-03-01"}, // after the 29 February 1900 Excel counts
        {45366.75, false, false, "2024-03-15 18:00:00"},
        {45366.999999, false, false, "2024-03-16"}, // rounds to the next whole second
        {0, true, false, "1904-01-01"},
        {0.75, false, true, "18:00:00"},
        {2958465, false, false, "9999-12-31"},
        {2958466, false, false, ""},
        {-1, false, false, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(office::serialDateText(c.serial, c.date1904, c.timeOnly),
                  QString::fromUtf8(c.expected))
            << c.serial;
}

// A cell element without a value does not count as used, so B3 neither opens a column nor makes
// row 3 the title row. Such a sheet is a success with nothing in it, not an error.
TEST(SheetReader, AnEmptySheetHasNoTitlesAndNoRows)
{
    const office::SheetResult result = readParts(minimalWorkbook("<row r=\"3\"><c r=\"B3\"/></row>"));
    ASSERT_TRUE(result.ok()) << text(result.message);
    EXPECT_EQ(result.sheet.columnCount(), 0);
    EXPECT_EQ(result.sheet.rowCount(), 0);
}

TEST(SheetReader, ChartSheetsBeforeTheFirstWorksheetAreSkipped)
{
    Parts parts = minimalWorkbook("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>编号</t></is></c></row>");
    // The bindings are references, so the replacements change the parts in place.
    for (auto &[name, content] : parts) {
        // The chart sheet is put ahead of the worksheet in the workbook's list. Its entry there
        // looks like that of a worksheet; what marks it as a chart is the type of the relationship
        // rId9, added below, so the reader has to look the id up. No part is added for the target.
        if (name == "xl/workbook.xml")
            content.replace("<sheets>", "<sheets><sheet name=\"图表\" sheetId=\"2\" r:id=\"rId9\"/>");
        if (name == "xl/_rels/workbook.xml.rels")
            content.replace("</Relationships>",
                            "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/"
                            "officeDocument/2006/relationships/chartsheet\" "
                            "Target=\"chartsheets/sheet1.xml\"/></Relationships>");
    }
    const office::SheetResult result = readParts(parts);
    ASSERT_TRUE(result.ok()) << text(result.message);
    EXPECT_EQ(result.sheet.name, QStringLiteral("数据"));
    EXPECT_EQ(result.sheet.headers, row({"编号"}));
}

// Bad input: every case gives its kind of error and a message that names the file.
TEST(SheetReader, BadFilesGiveAnErrorNamingTheFile)
{
    QTemporaryDir dir;
    const QByteArray xls = readFile(kXlsFixture);
    QTemporaryDir xlsxDir;
    const QByteArray xlsx = zipPackage(minimalWorkbook(
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + QByteArray(3000, 'a')
        + "</t></is></c></row>"));

    // Other compound files: the fixture's "Workbook" directory entry renamed. An encrypted .xlsx
    // holds an "EncryptedPackage" stream, a Word document a "WordDocument" stream.
    const auto renamedStream = [&](const QByteArray &name) {
        // Compound files store entry names in UTF-16LE, so for these ASCII names a zero byte
        // follows each letter in both the search pattern and the new name.
        QByteArray bytes = xls, from, to;
        for (char c : QByteArrayLiteral("Workbook"))
            from.append(c).append('\0');
        for (char c : name)
            to.append(c).append('\0');
        const qsizetype at = bytes.indexOf(from);
        // EXPECT and not ASSERT, since GoogleTest's ASSERT returns without a value and the lambda
        // returns a QByteArray.
        EXPECT_GE(at, 0);
        // Overwrites as many bytes as it inserts, so the file keeps its size and its offsets.
        // "EncryptedPackage" takes 32 bytes against 16 for "Workbook"; the surplus goes into the
        // padding of the entry's 64-byte name field.
        bytes.replace(at, to.size(), to);
        // The length is counted in bytes: 16 letters give 32 + 2 = 34, and "WordDocument" gives 24
        // + 2 = 26.
        bytes[at + 64] = char(to.size() + 2); // the entry's name length, with its terminator
        return bytes;
    };
    const QByteArray encrypted = renamedStream("EncryptedPackage");
    const QByteArray word = renamedStream("WordDocument");

    // A well-formed package whose main part is a Word document: the zip container alone must not
    // make it a spreadsheet.
    QByteArray docx = zipPackage({{"_rels/.rels",
                                   "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
                                   "2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://"
                                   "schemas.openxmlformats.org/officeDocument/2006/relationships/"
                                   "officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
                                  {"word/document.xml", "<w:document xmlns:w=\"urn:w\"/>"}});

    Parts noSheet = minimalWorkbook({});
    for (auto &[name, content] : noSheet) {
        if (name == "xl/workbook.xml")
            content.replace(content.mid(content.indexOf("<sheets>")),
                            "<sheets/></workbook>");
    }
    // The cell asks for shared string 7 while the table holds one entry, index 0.
    Parts missingString = minimalWorkbook("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>",
                                          "<si><t>only</t></si>");
    // The last column of an .xlsx sheet is XFD, the 16384th; XFE is one beyond it.
    Parts badReference = minimalWorkbook("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>");
    Parts brokenXml = minimalWorkbook("<row r=\"1\"><c r=\"A1\"><v>1</v></row>");

    QByteArray flipped = xlsx;
    const qsizetype sheetAt = flipped.indexOf("xl/worksheets/sheet1.xml");
    ASSERT_GE(sheetAt, 0);
    // The part name is 24 bytes long, so offset 60 lies 36 bytes past its end. XOR with a value
    // other than zero is certain to change the byte.
    flipped[sheetAt + 60] = char(flipped[sheetAt + 60] ^ 0x55); // inside its compressed data

    struct Case {
        const char *name;
        QByteArray bytes;
        SheetError error;
    };
    // An empty or foreign file is NotASpreadsheet, whereas one that starts as a spreadsheet and
    // then breaks off is Damaged. 512 bytes are the header of a compound file and nothing more,
    // which is enough to count as a broken .xls.
    const Case cases[] = {
        {"文本.xls", "编号,名称\r\nA001,螺丝钉\r\n", SheetError::NotASpreadsheet},
        {"空.xlsx", "", SheetError::NotASpreadsheet},
        {"图片.xls", QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"),
         SheetError::NotASpreadsheet},
        {"文档.docx", docx, SheetError::NotASpreadsheet},
        {"文档.doc", word, SheetError::NotASpreadsheet},
        {"截断.xls", xls.left(xls.size() / 2), SheetError::Damaged},
        {"截断.xlsx", xlsx.left(xlsx.size() / 2), SheetError::Damaged},
        {"只有头.xls", xls.left(512), SheetError::Damaged},
        {"坏数据.xlsx", flipped, SheetError::Damaged},
        {"加密.xlsx", encrypted, SheetError::PasswordProtected},
        {"无表.xlsx", zipPackage(noSheet), SheetError::NoSheet},
        {"缺字符串.xlsx", zipPackage(missingString), SheetError::Damaged},
        {"坏位置.xlsx", zipPackage(badReference), SheetError::Damaged},
        {"坏XML.xlsx", zipPackage(brokenXml), SheetError::Damaged},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        writeFile(path, c.bytes);
        const office::SheetResult result = office::readFirstSheet(path);
        EXPECT_EQ(result.error, c.error) << text(result.message);
        // The message must hold the full path as it was passed in, Chinese characters included.
        EXPECT_TRUE(result.message.contains(path)) << text(result.message);
    }

    const QString missing = dir.filePath("没有.xls");
    EXPECT_EQ(office::readFirstSheet(missing).error, SheetError::CannotOpen);
    EXPECT_TRUE(office::readFirstSheet(missing).message.contains(missing));
    // A directory exists but cannot be read as a file, so it gives the same error as a missing
    // one.
    EXPECT_EQ(office::readFirstSheet(dir.path()).error, SheetError::CannotOpen);
}

TEST(SheetReader, AnObfuscatedXlsIsPasswordProtected)
{
    // The record after the BIFF8 BOF (INTERFACEHDR, 2 bytes) turned into FILEPASS with the
    // same length: the mark of a workbook saved with a password.
    QByteArray xls = readFile(kXlsFixture);
    const qsizetype at = xls.indexOf(QByteArray::fromHex("e1000200b004"));
    ASSERT_GE(at, 0);
    // Record ids are 16-bit little-endian, so e1 00 becomes 2f 00. The length field after it stays
    // as it is, which keeps the following records in step.
    xls[at] = 0x2f;
    xls[at + 1] = 0x00;
    QTemporaryDir dir;
    const QString path = dir.filePath("密码.xls");
    writeFile(path, xls);
    const office::SheetResult result = office::readFirstSheet(path);
    EXPECT_EQ(result.error, SheetError::PasswordProtected) << text(result.message);
    EXPECT_TRUE(result.message.contains(path));
}

// tests/data/xls_overread.xls: the workbook above with a font record damaged by the fuzzer, on
// which libfreexl converts a text past the end of its buffer. The reading runs in a child
// process, so the program gets an error whatever the library does (under AddressSanitizer the
// child is stopped; otherwise the library refuses the text).
TEST(SheetReader, AFileThatBreaksTheXlsLibraryGivesAnError)
{
    const QString path = QStringLiteral(DUZAZOR_TEST_DATA_DIR "/xls_overread.xls");
    const office::SheetResult result = office::readFirstSheet(path);
    // Both ways the child can end, stopped or with the text refused, must arrive here as Damaged.
    EXPECT_EQ(result.error, SheetError::Damaged) << text(result.message);
    EXPECT_TRUE(result.message.contains(path));
    // The reader goes on working after it.
    EXPECT_TRUE(office::readFirstSheet(kXlsFixture).ok());
}

TEST(SheetReader, ReadsStrictOpenXmlWorkbooks)
{
    Parts parts = minimalWorkbook("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                                  "<row r=\"2\"><c r=\"A2\"><v>7</v></c></row>",
                                  "<si><t>数量 No.</t></si>");
    // The replacement runs over every part, since the namespaces occur in the sheet and workbook
    // and, as the beginning of the relationship types, in the .rels parts. Changing some of them
    // would leave a mix of strict and transitional names.
    for (auto &[name, content] : parts) {
        content.replace("http://schemas.openxmlformats.org/spreadsheetml/2006/main",
                        "http://purl.oclc.org/ooxml/spreadsheetml/main");
        content.replace("http://schemas.openxmlformats.org/officeDocument/2006/relationships",
                        "http://purl.oclc.org/ooxml/officeDocument/relationships");
    }
    const office::SheetResult result = readParts(parts);
    ASSERT_TRUE(result.ok()) << text(result.message);
    EXPECT_EQ(result.sheet.headers, row({"数量 No#"})); // "." in titles reads as "#"
    EXPECT_EQ(result.sheet.rows, QList<QStringList>({row({"7"})}));
}

// The parent takes from the reading child only a report the child could have written.
TEST(SheetReader, TheXlsChildsReportIsTakenOnlyWhole)
{
    office::SheetResult sent;
    sent.sheet.name = QStringLiteral("客户");
    sent.sheet.headers = {QStringLiteral("编号"), QStringLiteral("名称")};
    // The second row is shorter than the titles on purpose: it has to come back with one cell, not
    // padded to two.
    sent.sheet.rows = {{QStringLiteral("C1"), QStringLiteral("甲")}, {QStringLiteral("C2")}};
    const QByteArray report = office::detail::writeSheetReport(sent);
    office::SheetResult got;
    ASSERT_TRUE(office::detail::readSheetReport(report, &got));
    EXPECT_TRUE(got.ok());
    EXPECT_EQ(got.sheet.rows, sent.sheet.rows);
    EXPECT_EQ(got.sheet.headers, sent.sheet.headers);

    office::SheetResult wide = sent;
    // Three cells under two titles: a report whose row is wider than its titles is refused.
    wide.sheet.rows[1] = {"C2", "乙", "extra"};
    office::SheetResult unknownError = sent;
    // A number outside the enumeration must be refused and not passed on as an error kind.
    unknownError.error = office::SheetError(99);
    // Lengths far beyond the bytes that follow: refused before anything is allocated.
    QByteArray hugeText, hugeList;
    {
        QDataStream out(&hugeText, QIODevice::WriteOnly);
        // QDataStream stores a QString as a 32-bit byte count followed by UTF-16 data. Here the
        // count promises almost 2 GiB and two bytes follow.
        out << qint32(0) << quint32(0x7FFFFFF0) << quint16('a');
        QDataStream list(&hugeList, QIODevice::WriteOnly);
        // Two null texts stand before the count, so the size that is out of proportion is met as
        // the length of a list and not of a text.
        list << qint32(0) << QString() << QString() << quint32(0x7FFFFFF0);
    }
    // The report has to be used up exactly: one byte less and one byte more are both refused, as
    // is an empty one.
    const QByteArray refused[] = {
        hugeText,
        hugeList,
        report.left(report.size() - 1),
        report + '\0',
        QByteArray(),
        office::detail::writeSheetReport(wide),
        office::detail::writeSheetReport(unknownError),
    };
    for (const QByteArray &bytes : refused) {
        office::SheetResult untouched;
        EXPECT_FALSE(office::detail::readSheetReport(bytes, &untouched)) << bytes.size();
        // After a refusal no rows may be left in the output.
        EXPECT_TRUE(untouched.sheet.rows.isEmpty());
    }
}
