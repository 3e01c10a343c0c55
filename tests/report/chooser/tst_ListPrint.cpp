// The export of the one list print, read back from the sheet: the "序号" column, the export
// columns (capped, the fields the query does not read left out) and each footer total under
// its own column.
#include "report/chooser/ListPrintUnit.h"

#include "Fun/QXQueryUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/DataSource.h"
#include "platform/text/Utf8.h"
#include "report/chooser/ChooserExport.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"

#include <QVBoxLayout>
#include <memory>

namespace {

TFieldsData describe(const char *field, const char *caption, const char *footer = "", const char *type = "C")
{
    TFieldsData d;
    d.FieldName = QString::fromUtf8(field);
    d.DisplayName = QString::fromUtf8(caption);
    d.FooterKind = QString::fromUtf8(footer);
    d.FieldType = QString::fromUtf8(type);
    return d;
}

TPrintFields printField(const char *field, const char *caption)
{
    TPrintFields p;
    p.FieldName = QString::fromUtf8(field);
    p.DisplayName = QString::fromUtf8(caption);
    p.DataSetKey = QStringLiteral("D");
    p.InDetail = true;
    return p;
}

// Three purchase lines in a list grid with sums under the quantity and the amount.
class ListPrintTest : public SchemaDbTest
{
protected:
    ListPrintTest()
    {
        InstallComponentDialogs();
        const QString insert = "INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
                               "DETAIL_STOCK_NUMBER, DETAIL_STOCK_PRICE, DETAIL_STOCK_MONEY) VALUES (?, ?, ?, ?, ?, ?)";
        EXPECT_TRUE(ExecSql("ZIVavuRiroRizi", insert, {"B1", 1, "P001", 10.0, 1.25, 12.5}));
        EXPECT_TRUE(ExecSql("ZIVavuRiroRizi", insert, {"B1", 2, "P002", 4.5, 2.0, 9.0}));
        EXPECT_TRUE(ExecSql("ZIVavuRiroRizi", insert, {"B1", 3, "P003", 2.0, -3.1, -6.2}));
        auto *layout = new QVBoxLayout(&window);
        grid = new TQXNDBGrid(&window);
        layout->addWidget(grid);
        grid->SetFieldsData(fields);
        query.SQL().SetText("SELECT ENDPRODUCT_ID, DETAIL_STOCK_MONEY, DETAIL_STOCK_NUMBER, DETAIL_STOCK_PRICE "
                            "FROM QX_STOCK_DETAIL_TABLE ORDER BY DETAIL_RECORD_ID");
        grid->SetDataSource(&source);
        query.Open();
        grid->ApplyColumns();
    }

    // The list printed with `print`'s export settings, its sheet written through the chooser.
    office::Sheet exportOf(TListPrint print)
    {
        // The name column is described but not read by the query; the blank entry is no field.
        print.Fields = {printField("ENDPRODUCT_ID", "产品编号"), printField("ENDPRODUCT_NAME", "产品名称"),
                        printField("", "空"),                     printField("DETAIL_STOCK_MONEY", "金额"),
                        printField("DETAIL_STOCK_NUMBER", "数量"), printField("DETAIL_STOCK_PRICE", "单价")};
        print.ReportKey = QStringLiteral("ListPrintTest");
        print.Binding = QStringLiteral("ListPrintTest");
        print.ExportName = u8("采购明细");
        print.Rights.Print = true;
        print.Query = &query;
        print.Grid = grid;
        office::Sheet sheet;
        bool gridHeld = false;
        print.Run = [&](TSelectPrintTableForm &chooser) {
            gridHeld = !grid->isEnabled();
            sheet = ExportThroughChooser(&chooser);
        };
        PrintList(print);
        EXPECT_TRUE(gridHeld);
        EXPECT_TRUE(grid->isEnabled());
        return sheet;
    }

    TFieldsDataArray fields{describe("ENDPRODUCT_ID", "产品编号", "合计"),
                            describe("DETAIL_STOCK_MONEY", "金额", "@Sum", "N"),
                            describe("DETAIL_STOCK_NUMBER", "数量", "@Sum", "N"),
                            describe("DETAIL_STOCK_PRICE", "单价", "", "N")};
    TQXQuery query;
    TDataSource source{&query};
    QWidget window; // goes first, with the grid
    TQXNDBGrid *grid = nullptr;
    testhelpers::MessageResponder boxes;
};

TEST_F(ListPrintTest, EachTotalLiesUnderItsOwnColumnOfTheExport)
{
    const struct Case
    {
        const char *name;
        QStringList marks;
        bool numbered;
        int limit;
        QStringList headers;
        QStringList totals; // under each header; empty: no totals line
    } cases[] = {
        {"numbered, amounts and quantities totalled", {"_MONEY", "_NUMBER"}, true, 0,
         {u8("序号"), u8("产品编号"), u8("金额"), u8("数量"), u8("单价")}, {"", "", "15.3", "16.5", ""}},
        {"amounts only", {"_MONEY"}, false, 0, {u8("产品编号"), u8("金额"), u8("数量"), u8("单价")},
         {"", "15.3", "", ""}},
        // The cap counts the columns exported: the unread and the blank fields take no place.
        {"capped at two columns", {"_MONEY", "_NUMBER"}, true, 2, {u8("序号"), u8("产品编号"), u8("金额")},
         {"", "", "15.3"}},
        {"no marks, no totals", {}, true, 0, {u8("序号"), u8("产品编号"), u8("金额"), u8("数量"), u8("单价")}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TListPrint print;
        print.TotalMarks = c.marks;
        print.NumberRows = c.numbered;
        print.ExportColumnLimit = c.limit;
        const office::Sheet sheet = exportOf(print);
        EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
        EXPECT_EQ(sheet.headers, c.headers);
        ASSERT_EQ(sheet.rowCount(), 3 + (c.totals.isEmpty() ? 0 : 1));
        EXPECT_EQ(sheet.cell(0, 1), c.numbered ? "P001" : "12.5");
        if (c.numbered) {
            EXPECT_EQ(sheet.cell(2, 0), "3");
        }
        QStringList totals;
        for (int column = 0; column < sheet.columnCount() && !c.totals.isEmpty(); ++column)
            totals << sheet.cell(3, column);
        EXPECT_EQ(totals, c.totals);
    }
}

} // namespace
