// The spreadsheet import loop run on the register's product query: generated .xlsx and the
// .xls fixture, a stored mapping, blank rows, rows refused by a conversion or the product check
// (listed with the reason, told in no message), units not asked of the unit table, more than a
// thousand rows within one clock second.
#include "shell/forms/FormsTestSupport.h"

#include "component/dialogs/ComponentDialogsUnit.h"
#include "platform/office/SheetWriter.h"
#include "registers/products/EndProductFormUnit.h"
#include "registers/products/ProductFieldsUnit.h"
#include "registers/imports/members/ImportMembersUnit.h"
#include "Fun/QXQueryUnit.h"

#include <QTemporaryDir>

using testhelpers::whenModalShown;

namespace {

// Runs ImportSheetRows on the query of an opened product register and compares what reaches
// BOM_ENDPRODUCT_TABLE with the counts and messages the import returns. The constructor stores one
// type, one unit and product R0 before a test calls open(). An import test then builds or reads a
// sheet, hands over the pairs of field and column title, and imports under type 001. products()
// leaves R0 out, so it shows just what the import added, while boxes holds the messages told on
// the way.
class ProductImportTest : public FormsTest
{
protected:
    ProductImportTest()
    {
        InstallComponentDialogs();
        ClearEndProductFieldCaptions();
        db.exec("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, "
                "PRIOR_ID, ORDER_ID) VALUES ('001', '电器', 'G001', 1)");
        db.exec("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, DECIMAL_NUMBER) VALUES ('台', 0)");
        // R0 is product A, 甲, S. Sheet rows that repeat these values are refused as duplicates, so
        // a change here changes what the tests below expect.
        db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
                "ENDPRODUCT_STANDARD, ENDPRODUCT_TYPE_ID, ENDPRODUCT_UNIT) VALUES ('R0', 'A', '甲', 'S', '001', '台')");
    }

    std::unique_ptr<TEndProductForm> open()
    {
        auto form = std::make_unique<TEndProductForm>();
        // The answer is set up before the form is shown, because showing it opens a modal dialog
        // that would otherwise wait.
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        showActive(form.get());
        testhelpers::processEvents();
        return form;
    }

    QStringList products()
    {
        QStringList out;
        auto q = OpenSql("ZIVavuRiroRizi",
                         "SELECT ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_TYPE_ID, "
                         "ENDPRODUCT_NUMBER, ENDPRODUCT_INIT_NUMBER, ENDPRODUCT_DATE_FIELD1 "
                         "FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_RECORD_ID <> 'R0' ORDER BY ENDPRODUCT_ID");
        for (q->First(); !q->Eof(); q->Next()) {
            // An empty value leaves an empty part, so a product without a date ends in a bar, as
            // in D|丁|S|001|7|7|.
            QStringList row;
            for (int i = 0; i < q->FieldCount(); ++i)
                row << q->Fields(i)->AsString();
            out << row.join('|');
        }
        return out;
    }

    // Members are built before the constructor body runs, so the responder is in place before a
    // form can tell a message.
    testhelpers::MessageResponder boxes;
};

TEST_F(ProductImportTest, XlsxRowsAreAppendedAndEachRefusedRowAloneIsListed)
{
    auto form = open();
    QTemporaryDir dir;
    const QString file = dir.filePath(u8s("物质.xlsx"));
    office::SheetWriter writer;
    // The titles fill sheet row 1 and seven data rows follow: B, E and D are stored, C and A
    // refused, two are blank. An empty list writes no cell and so leaves a gap in the sheet.
    const QList<QStringList> rows = {
        {u8s("编号"), u8s("名称"), u8s("规格"), u8s("单位"), u8s("日期"), u8s("数量")},
        {"B", u8s("乙"), "S", u8s("台"), "2024-03-15", "120"},
        {},                                                     // blank
        {"C", u8s("丙"), "S", u8s("台"), u8s("明天"), "5"},   // a text in the date column
        {"A", u8s("甲"), "S", u8s("台"), "", "1"},            // the existing product again
        {"E", u8s("戊"), "S", u8s("箱"), "", "1"},            // a unit the unit table lacks
        {},
        {"D", u8s("丁"), "S", u8s("台"), "", "7"},
    };
    // The sheet counts from one and the list from zero: the title 编号 goes to row 1, column 1, and
    // the 120 of product B to row 2, column 6.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            writer.setText(r + 1, c + 1, rows[r][c]);
    ASSERT_TRUE(writer.save(file));
    const office::SheetResult read = office::readFirstSheet(file);
    ASSERT_TRUE(read.ok());

    // One sheet column may feed two fields; a pair whose title the sheet lacks fills nothing.
    const std::vector<TSheetImportPair> pairs = {
        {"ENDPRODUCT_ID", u8s("编号")},        {"ENDPRODUCT_NAME", u8s(" 名称 ")},
        {"ENDPRODUCT_STANDARD", u8s("规格")},  {"ENDPRODUCT_UNIT", u8s("单位")},
        {"ENDPRODUCT_DATE_FIELD1", u8s("日期")}, {"ENDPRODUCT_NUMBER", u8s("数量")},
        {"ENDPRODUCT_INIT_NUMBER", u8s("数量")}, {"ENDPRODUCT_TEXT_NOTE", u8s("备注")}};
    // Takes one number per call of the progress callback. Their count must equal the sheet's row
    // count, so blank and refused rows report as well.
    QList<int> seen;
    const TSheetImportResult result =
        ImportSheetRows(*form->Query, read.sheet, pairs, "001", ProductImportMember(), [&](int n) { seen << n; });

    // The 120 stands twice since 数量 feeds both number fields, and 001 comes from the type
    // argument, as the sheet has no type column. The names arrive although their pair is written
    // with spaces around 名称, so these do not count in the match.
    EXPECT_EQ(products(), QStringList({"B|" + u8s("乙") + "|S|001|120|120|2024-03-15",
                                       "D|" + u8s("丁") + "|S|001|7|7|",
                                       "E|" + u8s("戊") + "|S|001|1|1|"}));
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT ENDPRODUCT_UNIT FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_ID = 'E'"),
              u8s("箱"));
    EXPECT_EQ(result.Imported, 3);
    EXPECT_EQ(result.Failed, 2);
    EXPECT_EQ(result.BlankRows, 2);
    EXPECT_EQ(seen.size(), read.sheet.rowCount());
    // A refused row adds two messages, its text and a line of fifty dashes, so two refused rows
    // give four.
    const QString dashes(50, '-');
    const QString tail = u8s("该物质资料导入过程发生错误，没能导入到物质资料库中");
    // The duplicate of a stored product: the check tells its message, then the row is listed.
    EXPECT_EQ(result.Messages,
              QStringList({u8s("物质资料:C\r\n丙\r\nS\r\n") + tail, dashes,
                           u8s("物质资料:A\r\n甲\r\nS\r\n") + tail, dashes}));
    // One box for the five rows with data: the text in C's date column goes straight to the list,
    // and the unknown unit of E raises nothing.
    EXPECT_EQ(boxes.texts(), QStringList{u8s("产品重复,已有该产品记录")}) << boxes.texts().join('\n').toStdString();
    // A refused row must not leave its unfinished record open in the register's query.
    EXPECT_NE(form->Query->State(), dsInsert);
    // The register's own checks are back: its list refuses the unknown unit again.
    EXPECT_EQ(form->Query->CheckData(), &form->CheckData);
}

// Imported twice: the first run stores both rows (their units 1 and 0 are in no unit table),
// the second finds each a product already stored and lists it.
TEST_F(ProductImportTest, XlsFixtureImportsItsTwoRowsWithDistinctRecordIds)
{
    auto form = open();
    const office::SheetResult read =
        office::readFirstSheet(QStringLiteral(DUZAZOR_TEST_DATA_DIR "/import_sheet.xls"));
    ASSERT_TRUE(read.ok());
    const std::vector<TSheetImportPair> pairs = {{"ENDPRODUCT_ID", u8s("编号")}, {"ENDPRODUCT_NAME", u8s("名称")},
                                                 {"ENDPRODUCT_SELL_PRICE", u8s("单价")},
                                                 {"ENDPRODUCT_UNIT", u8s("启用")}};
    const TSheetImportResult result = ImportSheetRows(*form->Query, read.sheet, pairs, "001", ProductImportMember());
    EXPECT_EQ(result.Imported, 2);
    EXPECT_EQ(result.Failed, 0) << result.Messages.join('\n').toStdString();
    EXPECT_EQ(result.BlankRows, 1);
    // The sheet and the pairs are the same as before; just the stored products have changed, so
    // the refusals come from the product check.
    const TSheetImportResult again = ImportSheetRows(*form->Query, read.sheet, pairs, "001", ProductImportMember());
    EXPECT_EQ(again.Imported, 0);
    EXPECT_EQ(again.Failed, 2);
    // Two refused rows with two messages each. The size is asserted because the next line reads
    // the first entry.
    ASSERT_EQ(again.Messages.size(), 4);
    EXPECT_TRUE(again.Messages[0].endsWith(u8s("没能导入到物质资料库中")));
    EXPECT_EQ(boxes.texts(), QStringList(2, u8s("产品重复,已有该产品记录")));
    // R0 and the two rows of the first run; the refused second run left no record behind.
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT COUNT(DISTINCT ENDPRODUCT_RECORD_ID) FROM BOM_ENDPRODUCT_TABLE"), "3");
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT ENDPRODUCT_NAME || '|' || ENDPRODUCT_SELL_PRICE FROM "
                                            "BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_ID = 'A002'"),
              u8s(" 垫片 |0.1")) << "cells are assigned as read";
}

TEST_F(ProductImportTest, LongImportReopensTheQueryAndTheListShowsEveryRowAtTheEnd)
{
    auto form = open();
    // Kept before the import, since the loop reopens the query; the comparison near the end shows
    // that the list's own statement is back.
    const QString listStatement = form->Query->SQL().Text();
    office::Sheet sheet;
    sheet.headers = {u8s("编号"), u8s("名称"), u8s("单位")};
    // Row 70, past the first reopening, repeats the product of row 69 imported before it.
    for (int i = 0; i < 130; ++i)
        sheet.rows << QStringList{QString("P%1").arg(i == 70 ? 69 : i, 3, 10, QLatin1Char('0')), u8s("件"),
                                  u8s("台")};
    const TSheetImportResult result = ImportSheetRows(
        *form->Query, sheet,
        {{"ENDPRODUCT_ID", u8s("编号")}, {"ENDPRODUCT_NAME", u8s("名称")}, {"ENDPRODUCT_UNIT", u8s("单位")}},
        "001", ProductImportMember());
    // Of 130 rows, numbered 0 to 129, one is refused. The numbers are padded to three digits, so
    // row 70 repeats P069: P070 is missing from the table and P069 stands in it once.
    EXPECT_EQ(result.Imported, 129);
    EXPECT_EQ(result.Failed, 1);
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT COUNT(*) FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_ID LIKE 'P%'"), "129");
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT COUNT(*) FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_ID = 'P070'"), "0");
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT COUNT(*) FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_ID = 'P069'"), "1");
    EXPECT_EQ(form->Query->SQL().Text(), listStatement);
    // The 129 imported rows and R0.
    EXPECT_EQ(form->Query->RecordCount(), 130) << "the list reads its own statement once more";
    EXPECT_FALSE(db::Database::instance().inTransaction());
}

TEST_F(ProductImportTest, MoreThanAThousandRowsInOneClockSecondAreAllStoredUnderDistinctIds)
{
    // The clock stands still; the ids of 260102030406 were partly taken by an earlier import.
    TQXQuery::SetClock([] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)); });
    // A record id begins with twelve digits for the second. This one is 260102030406 followed by
    // 17, so it occupies the second after the fixed clock's. It must be stored before the import
    // gives out ids.
    db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
            "ENDPRODUCT_TYPE_ID, ENDPRODUCT_UNIT) VALUES ('26010203040617', 'Z', '旧', '001', '台')");
    auto form = open();
    office::Sheet sheet;
    sheet.headers = {u8s("编号"), u8s("名称"), u8s("单位")};
    // Padding to four digits gives P0000 to P2099, all different, so no row fails as a duplicate
    // of another.
    for (int i = 0; i < 2100; ++i)
        sheet.rows << QStringList{QString("P%1").arg(i, 4, 10, QLatin1Char('0')), u8s("件"), u8s("台")};
    const TSheetImportResult result = ImportSheetRows(
        *form->Query, sheet,
        {{"ENDPRODUCT_ID", u8s("编号")}, {"ENDPRODUCT_NAME", u8s("名称")}, {"ENDPRODUCT_UNIT", u8s("单位")}},
        "001", ProductImportMember());
    // The clock is a static setting, so the fixed one would otherwise reach later tests in the
    // same process.
    TQXQuery::SetClock({});
    EXPECT_EQ(result.Imported, 2100);
    EXPECT_EQ(result.Failed, 0) << result.Messages.join('\n').left(300).toStdString();
    // Equal counts prove that no id repeats. The longest has 15 characters: twelve for the second
    // and three for the number within it, which is room for a thousand.
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT COUNT(DISTINCT ENDPRODUCT_RECORD_ID) || '|' || COUNT(*) || '|' || "
                                            "MAX(LENGTH(ENDPRODUCT_RECORD_ID)) FROM BOM_ENDPRODUCT_TABLE "
                                            "WHERE ENDPRODUCT_ID LIKE 'P%'"),
              "2100|2100|15");
    // Groups the ids by their first twelve digits. The 2100 rows fill second 05 with a thousand,
    // pass over 06, fill 07 and put the remaining hundred in 08.
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT GROUP_CONCAT(s || ':' || n, ',') FROM (SELECT "
                                            "SUBSTR(ENDPRODUCT_RECORD_ID, 1, 12) AS s, COUNT(*) AS n FROM "
                                            "BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_ID LIKE 'P%' GROUP BY s ORDER BY s)"),
              "260102030405:1000,260102030407:1000,260102030408:100")
        << "the second in use is skipped";
}

TEST_F(ProductImportTest, StoredPairsAreReadInTheirOrder)
{
    // The later pair is inserted first, so reading in insertion order would fail the test. Without
    // a column list the values rely on the table's column order: field, title, order number.
    db.exec("INSERT INTO QX_INTO_ENDPRODUCT_FIELD_TABLE VALUES ('ENDPRODUCT_NAME', '名称', 1), "
            "('ENDPRODUCT_ID', '编号', 0)");
    const auto pairs = LoadImportPairs(ProductImportMember());
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].TableField, "ENDPRODUCT_ID");
    EXPECT_EQ(pairs[1].ExcelField, u8s("名称"));
}

} // namespace
