// A product's movement ledger read from the three bill families, and its stock line.
#include "registers/products/ProductMovementsUnit.h"

#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXThreadUnit.h"

#include <QProgressBar>
#include <QTimer>

namespace {

// Writes bills into the three pairs of header and line tables, reads them back as one ledger with
// ReadProductMovements, and checks the stock line that MovementStockLine words from the totals.
// bill() does the writing; stock(), sell() and other() choose its tables and its two number
// columns. The last test goes through the register's button instead and follows the same kind of
// bills into the ledger window, its progress window and its export.
class ProductMovementsTest : public FormsTest
{
protected:
    // A bill of `headers` with one line of product A/甲/S in `lines`.
    void bill(const char *headers, const char *lines, const char *numberColumns, const char *id,
              const char *type, const char *status, double number, double money, const char *date = "2024-03-01",
              const char *product = "A")
    {
        // Static, so the key keeps counting over calls and tests and no two bills share one. A
        // bill has a single line, so the same key serves as the line's record id too.
        static int key = 0;
        const QString k = QString::number(++key);
        db.execValues(QString("INSERT INTO %1 (BILL_RECORD_ID, BILL_ID, BILL_DATE, BILL_TYPE, STATUS) "
                              "VALUES (?, ?, ?, ?, ?)").arg(headers),
                      {k, QString(id), QString(date), u8s(type), u8s(status)});
        // The text names two columns parted by a comma, quantity first and money second. Both
        // parts are read, so it must hold a comma. Table and column names are put into the
        // statement as text, since placeholders take just values.
        const QStringList cols = QString(numberColumns).split(',');
        db.execValues(QString("INSERT INTO %1 (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
                              "ENDPRODUCT_STANDARD, %2, %3) VALUES (?, ?, ?, ?, 'S', ?, ?)")
                          .arg(lines, cols[0], cols[1]),
                      {k, k, QString(product), u8s("甲"), number, money});
    }
    void stock(const char *id, const char *type, const char *status, double n, double m, const char *date = "2024-03-01")
    {
        bill("QX_STOCK_MASTER_TABLE", "QX_STOCK_DETAIL_TABLE", "DETAIL_STOCK_NUMBER,DETAIL_STOCK_SHOULD_MONEY",
             id, type, status, n, m, date);
    }
    void sell(const char *id, const char *type, const char *status, double n, double m)
    {
        bill("QX_SELL_MASTER_TABLE", "QX_SELL_DETAIL_TABLE", "DETAIL_SELL_NUMBER,DETAIL_SELL_SHOULD_MONEY", id,
             type, status, n, m);
    }
    // The direction picks the column pair that is filled; the pair for the other direction stays
    // empty. The status is fixed to approved.
    void other(const char *id, const char *type, bool in, double n, double m)
    {
        bill("QX_ENDPRODUCT_MASTER_TABLE", "QX_ENDPRODUCT_DETAIL_TABLE",
             in ? "DETAIL_INTO_NUMBER,DETAIL_I_TAX_SHOULD_MONEY" : "DETAIL_OUT_NUMBER,DETAIL_O_TAX_SHOULD_MONEY",
             id, type, "已审核", n, m);
    }
    // A stands for the bill lines and B, in the condition used further down, for the headers. The
    // values follow the order of the question marks.
    const TSqlCondition productA{"A.ENDPRODUCT_ID = ? AND A.ENDPRODUCT_NAME = ?", {QString("A"), u8s("甲")}};
};

// An empty quantity or amount is written as 0, so this text cannot tell the two apart; the test
// checks for empty values separately.
QString lineText(const TMovementLine &l)
{
    return l.BillId + '|' + l.BillType + '|' + (l.In ? "in " : "out ") + QString::number(l.Number.value_or(0)) + '|' +
           QString::number(l.Money.value_or(0));
}

TEST_F(ProductMovementsTest, ApprovedLinesOfTheSixKindsWithReturnsTurnedPositive)
{
    // P2 is stored before P1 but expected after it, so the order within a kind does not come from
    // the order of insertion.
    stock("P2", "采购入库", "已审核", 10, 35);
    stock("P1", "采购入库", "已审核", 4, 14);
    stock("P3", "采购入库", "未审核", 99, 99);     // not approved: never listed
    // Returns are stored negative and listed positive in the opposite direction: -5 and -17.5
    // become out 5|17.5 here, and the sales return of -2 below becomes in 2|8.
    stock("R1", "采购退货", "已审核", -5, -17.5);
    sell("S1", "销售出库", "已审核", 3, 12);
    sell("S2", "销售退货", "已审核", -2, -8);
    sell("S3", "销售出库", "未审核", 7, 7);
    // The ledger renames these two types: 入库单据 is listed as 其它入库 and 出库单据 as 其它出库.
    other("I1", "入库单据", true, 6, 18);
    other("O1", "出库单据", false, 1, 3);
    // Calls bill() directly because stock() has no parameter for the product.
    bill("QX_STOCK_MASTER_TABLE", "QX_STOCK_DETAIL_TABLE", "DETAIL_STOCK_NUMBER,DETAIL_STOCK_SHOULD_MONEY",
         "P9", "采购入库", "已审核", 50, 50, "2024-03-01", "B"); // another product
    QStringList got;
    for (const TMovementLine &l : ReadProductMovements(productA, {}))
        got << lineText(l);
    EXPECT_EQ(got, QStringList({u8s("P1|采购入库|in 4|14"), u8s("P2|采购入库|in 10|35"),
                                u8s("R1|采购退货|out 5|17.5"), u8s("S1|销售出库|out 3|12"),
                                u8s("S2|销售退货|in 2|8"), u8s("I1|其它入库|in 6|18"),
                                u8s("O1|其它出库|out 1|3")}));
    // A value the bill stores empty (here the second quantity) stays empty, but for the
    // returns, which are turned positive: there it is 0.
    for (const TMovementLine &l : ReadProductMovements(productA, {})) {
        SCOPED_TRACE(l.BillId.toStdString());
        if (l.BillId == "R1" || l.BillId == "S2")
            EXPECT_EQ(l.NumberNew, std::optional<double>(0));
        else
            EXPECT_FALSE(l.NumberNew.has_value());
        EXPECT_TRUE(l.Number.has_value());
    }
    // A find condition on the bills.
    const auto dated = ReadProductMovements(productA, TSqlCondition("B.BILL_ID = ?", {QString("P2")}));
    ASSERT_EQ(dated.size(), 1u);
    EXPECT_EQ(dated[0].BillId, "P2");
}

// Needs no fixture, as the line is worded from the totals alone without a database.
TEST(ProductMovementStockLine, WordedByTheFindCondition)
{
    // 22 in and 9 out on an opening stock of 100 give 113. The second quantities are 0, and their
    // empty opening stock is worded as 0.
    const TMovementTotals t{22, 9, 0, 0, "100", ""};
    struct Case { const char *find; QString caption; QString expected; };
    // A find condition with a lower date limit leaves the opening stock out, so the line shows
    // just 22 - 9 = 13.00. An upper limit keeps it and says 当时库存 instead of 当前库存. A caption for
    // the second quantity adds a second sum. The two decimals apply to the first result, not to
    // the numbers it is made of.
    const std::vector<Case> cases = {
        {"", "", u8s("当前库存 = 100(初始库存) + 22(入库) - 9(出库) = 113.00")},
        {"(B.BILL_DATE >= ?)", "", u8s("入出库合计：13.00")},
        {"(B.BILL_DATE <= ?)", "", u8s("当时库存 = 100(初始库存) + 22(入库) - 9(出库) = 113.00")},
        {"", u8s("个数"), u8s("当前库存 = 100(初始库存) + 22(入库) - 9(出库) = 113.00  当前个数 = 0(初始库存) + "
                              "0(入库) - 0(出库) = 0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.find);
        EXPECT_EQ(MovementStockLine(t, c.find, 2, c.caption), c.expected);
    }
    // Totals without values, and no decimals: the missing opening stock is worded as 0 and the
    // result as a plain 0.
    EXPECT_EQ(MovementStockLine({}, "", 0, ""), u8s("当前库存 = 0(初始库存) + 0(入库) - 0(出库) = 0"));
}

} // namespace

#include "component/dialogs/ComponentDialogsUnit.h"
#include "platform/data/Field.h"
#include "registers/products/EndProductFormUnit.h"
#include "registers/products/ProductFieldsUnit.h"
#include "registers/products/ShowIntoOutEndproductFindFormUnit.h"
#include "Fun/QXQueryUnit.h"

#include "report/chooser/ChooserExport.h"

#include <QLabel>
#include <QPushButton>

namespace {

TEST_F(ProductMovementsTest, RegisterButtonShowsTheLedgerWithItsStockLine)
{
    InstallComponentDialogs();
    ClearEndProductFieldCaptions();
    const QString y = u8s("是");
    // Granted before the register is built further down; its ledger button must then be enabled.
    grant(4, 1, {y, y, y, y, y, y, y});
    db.exec("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, "
            "PRIOR_ID, ORDER_ID) VALUES ('001', '电器', 'G001', 1)");
    db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
            "ENDPRODUCT_STANDARD, ENDPRODUCT_TYPE_ID, ENDPRODUCT_INIT_NUMBER) VALUES ('R1', 'A', '甲', 'S', '001', 100)");
    // The unapproved 99 must stay out of the ledger, which leaves 100 + 10 - 5 = 105.
    stock("P1", "采购入库", "已审核", 10, 35);
    stock("R1", "采购退货", "已审核", -5, -17.5);
    stock("P3", "采购入库", "未审核", 99, 99);
    TEndProductForm products;
    testhelpers::whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
    showActive(&products);
    testhelpers::processEvents();
    // Asserted because click() does nothing on a disabled button, and the checks below would then
    // fail without showing why.
    ASSERT_TRUE(products.SpeedButton3->isEnabled());
    QStringList rows;
    QString line, title, progress;
    // Starts as true, so the check at the end also fails if the ledger window was not reached.
    bool progressLeft = true;
    QString exportName;
    office::Sheet sheet;
    // Two dialogs follow the button: the find dialog, then the ledger window. The handler for the
    // second is set up before the button of the first is clicked.
    testhelpers::whenModalShown([&](QDialog *find) {
        // The ledger window itself once its first build is over (the build runs under its
        // progress window, before the window's loop).
        testhelpers::whenModalShownAs<TShowIntoOutEndproductFindForm>([&](TShowIntoOutEndproductFindForm *w) {
            QDialog *d = w;
            title = w->windowTitle();
            // The two second quantities are joined without a bar. The return's text 采购退货||5|0 thus
            // ends in its 0 going out, with nothing coming in.
            for (w->Query->First(); !w->Query->Eof(); w->Query->Next())
                rows << w->Query->FieldByName("BILL_TYPE")->AsString() + '|' +
                            w->Query->FieldByName("INTO_NUMBER")->AsString() + '|' +
                            w->Query->FieldByName("OUT_NUMBER")->AsString() + '|' +
                            w->Query->FieldByName("INTO_NUMBER_NEW")->AsString() +
                            w->Query->FieldByName("OUT_NUMBER_NEW")->AsString();
            line = w->StockLine->text();
            // A build again, watched while its progress window is up.
            QTimer::singleShot(0, [&, w] {
                if (TThreadForm *p = w->QXThread->Window())
                    progress = p->windowTitle() + '|' + QString::number(p->ProgressBar1->maximum()) + '|' +
                               QString::number(p->ProgressBar2->isVisibleTo(p));
            });
            w->BuildMovementLedger();
            progressLeft = w->QXThread->Window() != nullptr;
            // The export of the print: the footer sums under the quantity and money columns.
            testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
                const testhelpers::DialogClosing closing{chooser};
                exportName = chooser->QXExcel->ReportName;
                sheet = ExportThroughChooser(chooser);
            });
            w->Button_Print->click();
            // Closes the ledger window, so that the click on the register's button can return.
            d->reject();
        }, 10000, [](TShowIntoOutEndproductFindForm *w) { return w->QXThread->Window() == nullptr; });
        testhelpers::clickButton(find, u8s("全部数据"));
    });
    products.SpeedButton3->click();
    EXPECT_EQ(title, u8s("产品入出库明细显示窗口"));
    // The receipt's empty second quantity is copied empty; the return's is turned into 0.
    EXPECT_EQ(rows, QStringList({u8s("采购入库|10||"), u8s("采购退货||5|0")}));
    EXPECT_EQ(line, u8s("当前库存 = 100(初始库存) + 10(入库) - 5(出库) = 105.00"))
        << line.toStdString();
    // Once the window is closed, no row is left in this table.
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT COUNT(*) FROM QX_ENDPRODUCT_INTO_OUT_TABLE"), "0");
    EXPECT_EQ(progress, u8s("正在统计.....|6|1"));
    EXPECT_FALSE(progressLeft) << "the progress window goes with the build";
    EXPECT_EQ(exportName, u8s("产品入出库明细"));
    EXPECT_EQ(sheet.headers.value(0), u8s("序号"));
    // The two approved lines and the row of sums below them.
    EXPECT_EQ(sheet.rowCount(), 3);
    // With one receipt and one return, the sums equal the single values: 10 and 35 in, 5 and 17.5
    // out. The columns of type and bill number have nothing to add up and stay empty in the last
    // row.
    const struct
    {
        const char *caption, *total;
    } totals[] = {{"入库数量", "10"}, {"入库金额", "35"}, {"出库数量", "5"},
                  {"出库金额", "17.5"}, {"单据类别", ""}, {"单据编号", ""}};
    for (const auto &t : totals)
        EXPECT_EQ(LastRowUnder(sheet, u8s(t.caption)), u8s(t.total)) << t.caption;
}

} // namespace
