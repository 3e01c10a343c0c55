/*
 * Checks the monthly cost calculation at three levels: the arithmetic of one row, the keys given
 * to rows, and whole runs against a database. The calculation works backwards from today's stock:
 * movements after the period are taken off to get the closing quantity, and the period's own
 * movements are taken off that to get the opening one. A run needs Prepare first, which settles
 * the period and may refuse, and then Run, which writes the month table and registers the month.
 * Several tests run the same month again, because approved rows, stored periods and existing keys
 * must survive that.
 */
#include "LedgerWorld.h"

#include "analysis/ledger/CostWriteBackUnit.h"
#include "Fun/QXSettingUnit.h"

#include <QSet>

namespace {

TEST(LedgerFigures, CasesOfTheAverage)
{
    // The first pair rounds money and the second prices, so these four differ in the price's
    // decimals and rule alone.
    const TLedgerRounding two{2, "四舍五入", 2, "四舍五入"};
    const TLedgerRounding fourPrice{2, "四舍五入", 4, "四舍五入"};
    const TLedgerRounding fiveSixUp{2, "四舍五入", 3, "五舍六入"};
    const TLedgerRounding halfUp{2, "四舍五入", 3, "四舍五入"};
    struct Case
    {
        const char *what;
        TLedgerRounding rounding;
        TLedgerFigureInput in;
        TLedgerFigures out;
    };
    // Inputs are stock, second stock and cost price, then quantity, money and second quantity for
    // purchases, sales, other receipts and other issues, then the net later movement in both
    // quantities. In the first case the closing quantity is 130 - 30 = 100 and the opening one 100
    // - 100 + 50 = 50, worth 500 at 10. The average is (500 + 1200) / (50 + 100) = 11.33, and 100
    // of them make 1133. The 999 given as issue money changes nothing, since issues leave at the
    // average.
    const Case cases[] = {
        {"stock 130 at 10, purchase 100 for 1200, sale 50, later purchase 30", two,
         {130, 0, 10, {100, 1200, 0}, {50, 999, 0}, {}, {}, 30, 0},
         {50, 10, 500, 0, 100, 11.33, 1133, 0}},
        {"the same with four price decimals", fourPrice,
         {130, 0, 10, {100, 1200, 0}, {50, 999, 0}, {}, {}, 30, 0},
         {50, 10, 500, 0, 100, 11.3333, 1133.33, 0}},
        {"opening 5 returned whole: nothing to average over", two,
         {0, 0, 8, {-5, -40, 0}, {}, {}, {}, 0, 0}, {5, 8, 40, 0, 0, 0, 0, 0}},
        {"negative average takes the receipts' unit cost", two,
         {1, 0, 12, {10, 100, 0}, {}, {}, {}, 0, 0}, {-9, 12, -108, 0, 1, 10, 10, 0}},
        {"free receipts over no opening stock average to 0", two,
         {10, 0, 5, {10, 0, 0}, {}, {}, {}, 0, 0}, {0, 5, 0, 0, 10, 0, 0, 0}},
        {"free receipts over stock sold short keep the opening price", two,
         {1, 0, 12, {10, 0, 0}, {}, {}, {}, 0, 0}, {-9, 12, -108, 0, 1, 12, 12, 0}},
        {"other in counts as a receipt, other out as an issue", two,
         {20, 3, 2, {}, {}, {10, 40, 2}, {5, 999, 1}, 0, 0}, {15, 2, 30, 2, 20, 2.8, 56, 3}},
        {"later purchase 30 and sale 10 leave 110", two,
         {130, 0, 10, {}, {}, {}, {}, 20, 0}, {110, 10, 1100, 0, 110, 10, 1100, 0}},
        {"later second quantities are taken off the second stock", two,
         {10, 7, 1, {}, {}, {}, {}, 0, 4}, {10, 1, 10, 3, 10, 1, 10, 3}},
        {"五舍六入 keeps a five down", fiveSixUp,
         {4, 0, 0, {4, 10.25, 0}, {}, {}, {}, 0, 0}, {0, 0, 0, 0, 4, 2.562, 10.25, 0}},
        {"四舍五入 takes a five up", halfUp,
         {4, 0, 0, {4, 10.25, 0}, {}, {}, {}, 0, 0}, {0, 0, 0, 0, 4, 2.563, 10.25, 0}},
        {"no stock, no price, no movement", two, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Prices are rounded before they are multiplied: 100 at 11.33 gives 1133, while 100 at
        // 11.3333 gives 1133.33. In the negative case (-108 + 100) / (-9 + 10) is -8, so the
        // receipts' own 100 / 10 = 10 is used. With free receipts that fallback would be 0, and
        // the opening price 12 stays.
        const TLedgerFigures f = ComputeLedgerFigures(c.in, c.rounding);
        EXPECT_DOUBLE_EQ(f.openingQuantity, c.out.openingQuantity);
        EXPECT_DOUBLE_EQ(f.openingPrice, c.out.openingPrice);
        EXPECT_DOUBLE_EQ(f.openingMoney, c.out.openingMoney);
        EXPECT_DOUBLE_EQ(f.openingSecond, c.out.openingSecond);
        EXPECT_DOUBLE_EQ(f.closingQuantity, c.out.closingQuantity);
        EXPECT_DOUBLE_EQ(f.closingPrice, c.out.closingPrice);
        EXPECT_DOUBLE_EQ(f.closingMoney, c.out.closingMoney);
        EXPECT_DOUBLE_EQ(f.closingSecond, c.out.closingSecond);
    }
}

TEST(LedgerRowKeys, StayUniquePastTenThousandInOneSecond)
{
    // The key is the time down to the second in twelve digits followed by a count; the 200
    // milliseconds leave no trace in it.
    const QDateTime now(QDate(2008, 10, 6), QTime(9, 30, 15, 200));
    TLedgerRowKeys keys;
    QSet<QString> seen;
    // 25000 keys pass the limit of 10000 per second twice, so the last ones carry second 17
    // although the clock stands at 15.
    for (int i = 0; i < 25000; ++i) {
        const QString key = keys.Next(now);
        ASSERT_LE(key.size(), 16);
        ASSERT_FALSE(seen.contains(key)) << key.toStdString();
        seen.insert(key);
    }
    // The count runs from 0 to 9999 without padding, which keeps a key within 16 characters. After
    // 9999 the key borrows the next second and counts from 0 again.
    EXPECT_TRUE(seen.contains("0810060930150"));
    EXPECT_TRUE(seen.contains("0810060930159999"));
    EXPECT_TRUE(seen.contains("0810060930160"));

    // A later run within the same second starts after the keys it finds.
    TLedgerRowKeys again("0810060930159999");
    EXPECT_EQ(again.Next(now), "0810060930160");
    // The count starts again once the clock has moved on.
    TLedgerRowKeys fresh;
    EXPECT_EQ(fresh.Next(now), "0810060930150");
    EXPECT_EQ(fresh.Next(now), "0810060930151");
    EXPECT_EQ(fresh.Next(now.addSecs(1)), "0810060930160");
}

class CostRunTest : public LedgerTest
{
};

TEST_F(CostRunTest, WorkedExample)
{
    // The stock of 130 already contains the October purchase of 30, so September closes at 100.
    // Before the purchase of 100 and the sale of 50 it opened at 50.
    addProduct("A", 10, 130);
    addBill(Purchase, "P1", "2008-09-10", "A", 100, 1200);
    addBill(Sale, "S1", "2008-09-20", "A", 50, 900);
    addBill(Purchase, "P2", "2008-10-05", "A", 30, 390);

    TLedgerCostRun r(rounding);
    ASSERT_TRUE(r.Prepare("2008", "09"));
    EXPECT_EQ(r.QuestionText(), "成本年月: 2008年09月\r其它入出库单据起始日期: 2008-09-01\r"
                                "其它入出库单据终止日期: 2008-09-30\r是否开始计算本期库存成本");
    ASSERT_TRUE(r.Run());
    EXPECT_EQ(r.MonthTable(), "QX_ENDPRODUCT_COST200809_TABLE");
    EXPECT_EQ(r.DoneText(), "成本年月: 2008年09月\r起始日期: 2008-09-01\r终止日期: 2008-09-30\r"
                            "该年月产品成本核算完成");
    EXPECT_EQ(boxes.count(), 0);

    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(figure("A", "TODAY_ENDPRODUCT_NUMBER"), 100);
    EXPECT_EQ(figure("A", "PRIOR_ENDPRODUCT_NUMBER"), 50);
    EXPECT_EQ(figure("A", "PRIOR_ENDPRODUCT_PRICE"), 10);
    EXPECT_EQ(figure("A", "PRIOR_ENDPRODUCT_MONEY"), 500);
    // (50 * 10 + 1200) / 150 = 11.33, and the closing money is that rounded price times 100.
    EXPECT_EQ(figure("A", "TODAY_ENDPRODUCT_PRICE"), 11.33);
    EXPECT_EQ(figure("A", "TODAY_ENDPRODUCT_MONEY"), 1133);
    EXPECT_EQ(figure("A", "INTO_STOCK_NUMBER"), 100);
    EXPECT_EQ(figure("A", "INTO_STOCK_MONEY"), 1200); // the amount with tax as stored
    EXPECT_EQ(figure("A", "OUT_SELL_NUMBER"), 50);
    EXPECT_EQ(figure("A", "OUT_SELL_MONEY"), 900);
    // A new row starts unapproved, the state in which a later run may replace it.
    EXPECT_EQ(rowValue("QX_ENDPRODUCT_COST200809_TABLE", "A", "STATUS").toString(), "未审核");
    EXPECT_EQ(rowValue("QX_ENDPRODUCT_COST200809_TABLE", "A", "ENDPRODUCT_COST_MONTH").toString(),
              "2008年09月");
    // The run also registers its month with the period it used.
    const QList<TLedgerMonth> months = LedgerMonths();
    ASSERT_EQ(months.size(), 1);
    EXPECT_EQ(months[0].month, "2008年09月");
    EXPECT_EQ(months[0].startDate, "2008-09-01");
    EXPECT_EQ(months[0].endDate, "2008-09-30");
}

// Free receipts over no opening stock close at a cost of 0; stock sold short before its
// receipts (a negative average) closes at the receipts' unit cost. Under the method that
// writes closing costs back (2) the approval carries both into the products; under the
// moving average (3) the products keep theirs.
TEST_F(CostRunTest, FreeReceiptsCloseAtZeroAndANegativeAverageAtTheReceiptsCost)
{
    for (const int method : {2, 3}) {
        SCOPED_TRACE(method);
        // The previous pass left approved rows, which a new run would keep, so the products,
        // bills, month entry and month table all go before the other method is tried.
        db.exec("DELETE FROM BOM_ENDPRODUCT_TABLE");
        db.exec("DELETE FROM QX_STOCK_MASTER_TABLE");
        db.exec("DELETE FROM QX_STOCK_DETAIL_TABLE");
        db.exec("DELETE FROM QX_ENDPRODUCT_COST_MONTH_TABLE");
        db.exec("DROP TABLE IF EXISTS QX_ENDPRODUCT_COST200809_TABLE");
        CostPriceMethod = method;
        // F has 10 in stock and received 10 free, so it opened at 0. N has 1 after receiving 10,
        // so it opened at -9, worth -108 at 12; the average would be -8, and the receipts' 100 /
        // 10 = 10 replaces it.
        addProduct("F", 5, 10);
        addProduct("N", 12, 1);
        addBill(Purchase, "P1", "2008-09-10", "F", 10, 0);
        addBill(Purchase, "P2", "2008-09-11", "N", 10, 100);
        ASSERT_TRUE(run("2008", "09"));
        EXPECT_EQ(figure("F", "PRIOR_ENDPRODUCT_NUMBER"), 0);
        EXPECT_EQ(figure("F", "TODAY_ENDPRODUCT_PRICE"), 0);
        EXPECT_EQ(figure("F", "TODAY_ENDPRODUCT_MONEY"), 0);
        EXPECT_EQ(figure("N", "PRIOR_ENDPRODUCT_MONEY"), -108);
        EXPECT_EQ(figure("N", "TODAY_ENDPRODUCT_PRICE"), 10);
        EXPECT_EQ(figure("N", "TODAY_ENDPRODUCT_MONEY"), 10);

        // Approval addresses a row by its generated key, which therefore has to be read back from
        // the month table first.
        for (const char *id : {"F", "N"})
            ASSERT_TRUE(ApproveLedgerRow(
                "2008年09月",
                rowValue("QX_ENDPRODUCT_COST200809_TABLE", id, "ENDPRODUCT_COST_ID").toString(), true));
        const auto cost = [&](const char *id) {
            return figure(id, "ENDPRODUCT_COST_PRICE", {}, "BOM_ENDPRODUCT_TABLE");
        };
        // A closing cost of 0 is written back like any other: under method 2 the 5 of F becomes 0.
        EXPECT_EQ(cost("F"), method == 2 ? 0 : 5);
        EXPECT_EQ(cost("N"), method == 2 ? 10 : 12);
        EXPECT_EQ(boxes.count(), 0);
    }
}

TEST_F(CostRunTest, LinesMatchTheProductByCodeNameAndSpecification)
{
    addProduct("A", 10, 100);              // empty standard
    addProduct("A", 4, 20, "大", "箱");
    addBill(Sale, "S1", "2008-09-03", "A", 5, 60, "已审核", "盒"); // another unit, same product
    addBill(Purchase, "P1", "2008-09-04", "A", 10, 50, "已审核", "箱", "大");
    addBill(InOut, "I1", "2008-09-05", "A", 3, 30, "已审核", "个", "", 1, 10);
    // The September line of this unregistered product has type G002, while the October line below
    // takes the default G001, so the type found in the row tells which line supplied it.
    addBill(Sale, "S2", "2008-09-06", "GONE", 5, 50, "已审核", "件", "", 0, 0, "G002");
    addBill(Sale, "S3", "2008-10-02", "GONE", 2, 20, "已审核", "件");
    ASSERT_TRUE(run("2008", "09"));

    // One row for A without a standard, one for A with 大, and one for GONE, which exists through
    // its bill lines alone.
    EXPECT_EQ(rows(), 3);
    // The empty standard: the sale under another unit and the in/out line belong here.
    EXPECT_EQ(figure("A", "OUT_SELL_NUMBER"), 5);
    EXPECT_EQ(figure("A", "INTO_OTHER_NUMBER"), 3);
    EXPECT_EQ(figure("A", "OUT_OTHER_NUMBER"), 1);
    EXPECT_EQ(figure("A", "INTO_STOCK_NUMBER"), 0);
    // 100 in stock, less 3 received, plus 5 sold and 1 issued.
    EXPECT_EQ(figure("A", "PRIOR_ENDPRODUCT_NUMBER"), 103);
    EXPECT_EQ(rowValue("QX_ENDPRODUCT_COST200809_TABLE", "A", "ENDPRODUCT_UNIT").toString(), "个");
    EXPECT_EQ(figure("A", "INTO_STOCK_NUMBER", "大"), 10);
    EXPECT_EQ(figure("A", "PRIOR_ENDPRODUCT_NUMBER", "大"), 10);
    EXPECT_EQ(figure("A", "TODAY_ENDPRODUCT_PRICE", "大"), 4.5); // (40 + 50) / 20
    // A product no longer registered: no stock and no price to start from.
    EXPECT_EQ(figure("GONE", "TODAY_ENDPRODUCT_NUMBER"), 2);
    EXPECT_EQ(figure("GONE", "PRIOR_ENDPRODUCT_NUMBER"), 7);
    EXPECT_EQ(figure("GONE", "PRIOR_ENDPRODUCT_PRICE"), 0);
    EXPECT_EQ(rowValue("QX_ENDPRODUCT_COST200809_TABLE", "GONE", "ENDPRODUCT_TYPE_ID").toString(), "G002");
    EXPECT_EQ(rowValue("QX_ENDPRODUCT_COST200809_TABLE", "GONE", "ENDPRODUCT_UNIT").toString(), "件");
}

// Each line counts once, in the period or after it, for both quantities; a row made for an
// unregistered product takes the unit of its period's lines only.
TEST_F(CostRunTest, SecondQuantitiesAndUnitsSplitAtThePeriodsEnd)
{
    addProduct("A", 10, 100, {}, QStringLiteral("个"), 20);
    addBill(Purchase, "P1", "2008-09-10", "A", 10, 100);
    addBill(Sale, "S1", "2008-09-12", "A", 5, 80);
    addBill(InOut, "I1", "2008-09-14", "A", 2, 20, "已审核", "个", "", 1, 10);
    addBill(Purchase, "P2", "2008-10-03", "A", 6, 60);
    addBill(Sale, "S2", "2008-10-04", "A", 1, 15);
    // addBill leaves the second quantities unset, so they are filled in here: 4 for the September
    // purchase and 3 for the October one. The updates come before the GONE lines, which therefore
    // carry none.
    db.exec("UPDATE QX_STOCK_DETAIL_TABLE SET DETAIL_STOCK_NUMBER_NEW = "
            "CASE BILL_RECORD_ID WHEN 'P1' THEN 4 ELSE 3 END");
    db.exec("UPDATE QX_SELL_DETAIL_TABLE SET DETAIL_SELL_NUMBER_NEW = 1");
    db.exec("UPDATE QX_ENDPRODUCT_DETAIL_TABLE SET DETAIL_INTO_NUMBER_NEW = 2, "
            "DETAIL_OUT_NUMBER_NEW = 1");
    // Units whose byte order and GBK order differ ("一" before "啊" by bytes only).
    addBill(Sale, "S3", "2008-09-20", "GONE", 1, 10, "已审核", "啊");
    addBill(Sale, "S4", "2008-09-21", "GONE", 1, 10, "已审核", "一");
    // Dated after the period, so PCS must not become the unit of the row.
    addBill(Sale, "S5", "2008-10-02", "GONE", 1, 10, "已审核", "PCS");
    ASSERT_TRUE(run("2008", "09"));

    EXPECT_EQ(figure("A", "TODAY_ENDPRODUCT_NUMBER"), 95);     // 100 - (6 - 1)
    EXPECT_EQ(figure("A", "PRIOR_ENDPRODUCT_NUMBER"), 89);     // 95 - 12 + 6
    EXPECT_EQ(figure("A", "TODAY_ENDPRODUCT_NUMBER1"), 18);    // 20 - (3 - 1)
    EXPECT_EQ(figure("A", "PRIOR_ENDPRODUCT_NUMBER1"), 14);    // 18 - (4 + 2) + (1 + 1)
    EXPECT_EQ(figure("A", "INTO_STOCK_NUMBER1"), 4);
    EXPECT_EQ(figure("A", "OUT_SELL_NUMBER1"), 1);
    EXPECT_EQ(figure("A", "INTO_OTHER_NUMBER1"), 2);
    EXPECT_EQ(figure("A", "OUT_OTHER_NUMBER1"), 1);
    EXPECT_EQ(figure("A", "OUT_SELL_NUMBER"), 5);
    EXPECT_EQ(figure("A", "OUT_SELL_MONEY"), 80);
    // 一 comes after 啊 in GBK order but before it by bytes, so the expected unit depends on which
    // order is used.
    EXPECT_EQ(rowValue("QX_ENDPRODUCT_COST200809_TABLE", "GONE", "ENDPRODUCT_UNIT").toString(), "一");
    // The two September sales are summed into one row although their units differ.
    EXPECT_EQ(figure("GONE", "OUT_SELL_NUMBER"), 2);
    EXPECT_EQ(figure("GONE", "TODAY_ENDPRODUCT_NUMBER"), 1);
}

TEST_F(CostRunTest, ARerunKeepsApprovedRowsAndRebuildsTheOthers)
{
    addProduct("A", 10, 100);
    addProduct("B", 5, 50);
    TLedgerCostRun first(rounding);
    const QDateTime now(QDate(2008, 10, 6), QTime(9, 0, 0));
    // A fixed clock puts both runs in the same second, the case in which their row keys could
    // collide.
    first.clock = [&] { return now; };
    ASSERT_TRUE(first.Prepare("2008", "09") && first.Run());
    // Approves A directly in the table; the EDIT_DATE serves as a mark that would be lost if the
    // row were rebuilt.
    db.exec("UPDATE QX_ENDPRODUCT_COST200809_TABLE SET STATUS = '已审核', EDIT_DATE = '2008-10-01' "
            "WHERE ENDPRODUCT_ID = 'A'");
    // Bills approved since: their stock moved too.
    addBill(Purchase, "P1", "2008-09-10", "A", 10, 200);
    addBill(Purchase, "P2", "2008-09-10", "B", 10, 100);
    // addBill does not move stock, so the 10 received of each product are added by hand.
    db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_NUMBER = ENDPRODUCT_NUMBER + 10");

    TLedgerCostRun again(rounding); // within the same second: keys stay apart
    again.clock = [&] { return now; };
    ASSERT_TRUE(again.Prepare("2008", "09") && again.Run());
    EXPECT_EQ(rows(), 2);
    // The approved row ignores the new purchase and the new stock, while B is computed afresh.
    EXPECT_EQ(figure("A", "INTO_STOCK_NUMBER"), 0);
    EXPECT_EQ(figure("A", "TODAY_ENDPRODUCT_NUMBER"), 100);
    EXPECT_EQ(rowValue("QX_ENDPRODUCT_COST200809_TABLE", "A", "EDIT_DATE").toString(), "2008-10-01");
    EXPECT_EQ(figure("B", "INTO_STOCK_NUMBER"), 10);
    EXPECT_EQ(figure("B", "TODAY_ENDPRODUCT_NUMBER"), 60);
    EXPECT_EQ(figure("B", "TODAY_ENDPRODUCT_PRICE"), 5.83); // (250 + 100) / 60
    EXPECT_EQ(LedgerMonths().size(), 1);
}

TEST_F(CostRunTest, RefusalsWriteNothing)
{
    // A registered January 2009 makes every earlier month too old to run, which the 2008/12 case
    // relies on.
    db.exec("INSERT INTO QX_ENDPRODUCT_COST_MONTH_TABLE VALUES ('2009年01月', '2009-01-01', '2009-01-31')");
    addProduct("A", 10, 100);
    addBill(Sale, "S1", "2009-02-10", "A", 5, 60, "未审核");
    struct Case
    {
        const char *year, *month;
        // Names the input at fault; None stands for refusals that concern the month as a whole
        // rather than one entry.
        TLedgerCostRun::Field field;
        QString message;
    };
    // The blank year counts as missing. The last case follows the latest month and so passes that
    // check, but meets the one unapproved sale from above.
    const Case cases[] = {
        {" ", "02", TLedgerCostRun::Field::Year, "必须有一个年份"},
        {"209", "02", TLedgerCostRun::Field::Year, "错误的年份,正确的年份如2000年是:\"2000\""},
        {"2009", "", TLedgerCostRun::Field::Month, "必须输入月份"},
        {"2009", "2", TLedgerCostRun::Field::Month, "月份必须是2位数，如2月应为：02 "},
        {"2009", "13", TLedgerCostRun::Field::Month, "月份不能大于12"},
        {"2009", "00", TLedgerCostRun::Field::Month, "月份不能小于1"},
        {"2008", "12", TLedgerCostRun::Field::None,
         "有大于该年月的其他年月库存成本数据,只能统计计算最后一个月的库存成本数据"},
        {"2009", "02", TLedgerCostRun::Field::None,
         "成本年月: 2009年02月\r产品销售单据起始日期: 2009-02-01\r产品销售单据终止日期: 2009-02-28\r"
         "该日期范围内有 1 个状态是 未审核,产品销售单据,不可以统计该年月的产品成本"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.year) + "/" + c.month);
        TLedgerCostRun r(rounding);
        EXPECT_FALSE(r.Prepare(c.year, c.month));
        // Run after a refused Prepare returns false without a message of its own, which the box
        // count after the loop confirms.
        EXPECT_FALSE(r.Run());
        EXPECT_EQ(r.RefusedField(), c.field);
        EXPECT_EQ(boxes.last().text, c.message);
    }
    EXPECT_EQ(boxes.count(), int(std::size(cases)));
    EXPECT_EQ(LedgerMonths().size(), 1);
    EXPECT_FALSE(db.tableExists("QX_ENDPRODUCT_COST200902_TABLE"));
    // The month after the latest one may be run once its bills are approved.
    db.exec("UPDATE QX_SELL_MASTER_TABLE SET STATUS = '已审核'");
    // The second call repeats a month that is now itself the latest, which is allowed.
    EXPECT_TRUE(run("2009", "02"));
    EXPECT_TRUE(run("2009", "02"));
}

TEST_F(CostRunTest, AFailingRunLeavesTheMonthAsItWas)
{
    addProduct("A", 10, 100);
    addProduct("B", 10, 100);
    // The first run: its month row is refused after the table was made.
    db.exec("CREATE TRIGGER refuse_month BEFORE INSERT ON QX_ENDPRODUCT_COST_MONTH_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The failure comes out as an exception, not as false, and creating the month table is undone
    // together with the rest.
    EXPECT_ANY_THROW(run("2008", "09"));
    EXPECT_FALSE(db.tableExists("QX_ENDPRODUCT_COST200809_TABLE"));
    EXPECT_EQ(LedgerMonths().size(), 0);
    // The trigger would refuse the month's entry again, so it goes before the run that has to
    // succeed.
    db.exec("DROP TRIGGER refuse_month");

    ASSERT_TRUE(run("2008", "09"));
    addBill(Purchase, "P1", "2008-09-10", "A", 10, 200);
    // Refuses B alone, so the run fails while it is rebuilding rows, after the old ones were
    // deleted.
    db.exec("CREATE TRIGGER refuse_b BEFORE INSERT ON QX_ENDPRODUCT_COST200809_TABLE "
            "WHEN NEW.ENDPRODUCT_ID = 'B' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_ANY_THROW(run("2008", "09"));
    // The unapproved rows the re-run deleted first are back, A without the new purchase.
    EXPECT_EQ(rows(), 2);
    // The first run's row knew nothing of P1, so 0 shows that the old row came back rather than a
    // rebuilt one.
    EXPECT_EQ(figure("A", "INTO_STOCK_NUMBER"), 0);
}

TEST_F(CostRunTest, PeriodsFollowTheClosingDay)
{
    struct Case
    {
        const char *day, *year, *month, *start, *end;
    };
    // A period runs from the day after the previous closing day to this month's, each cut to the
    // length of its month. Day 30 closes February 2008 on the 29th, so February starts on 31
    // January and March on the 1st. Days 0 and 45 give the calendar month.
    const Case cases[] = {
        {"28", "2008", "09", "2008-08-29", "2008-09-28"},
        {"30", "2008", "02", "2008-01-31", "2008-02-29"},
        {"30", "2008", "03", "2008-03-01", "2008-03-30"},
        {"31", "2008", "04", "2008-04-01", "2008-04-30"},
        {"0", "2008", "09", "2008-09-01", "2008-09-30"},
        {"45", "2008", "09", "2008-09-01", "2008-09-30"},
    };
    TLedgerCostRun noYear(rounding);
    // 0000 has four digits and passes the check of the year, but no valid date can be built from
    // it, so the refusal comes from the period calculation.
    EXPECT_FALSE(noYear.Prepare("0000", "09"));
    EXPECT_EQ(boxes.last().text, "起始日期和终止日期计算过程发生错误");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.day);
        ASSERT_TRUE(SaveSetting("GENDPRODUCT_MONTH_DATE", c.day));
        TLedgerCostRun r(rounding);
        ASSERT_TRUE(r.Prepare(c.year, c.month));
        EXPECT_EQ(r.StartDate(), c.start);
        EXPECT_EQ(r.EndDate(), c.end);
        ASSERT_TRUE(r.Run());
        // Without the deletion the next case could be refused because a later month exists, as
        // February would be after September, or would get the stored period instead of a new one.
        ASSERT_TRUE(DeleteLedgerMonth(r.MonthText()));
    }
    // A month that exists keeps its stored period when the closing day changes.
    ASSERT_TRUE(SaveSetting("GENDPRODUCT_MONTH_DATE", "28"));
    ASSERT_TRUE(run("2008", "09"));
    ASSERT_TRUE(SaveSetting("GENDPRODUCT_MONTH_DATE", "0"));
    TLedgerCostRun r(rounding);
    ASSERT_TRUE(r.Prepare("2008", "09"));
    // Closing day 0 would give 2008-09-01; the stored start from closing day 28 wins.
    EXPECT_EQ(r.StartDate(), "2008-08-29");
}

TEST_F(CostRunTest, RoundingComesFromTheDecimalsTable)
{
    db.exec("UPDATE QX_DECIMAL_TABLE SET DECIMAL_NUMBER = 2 WHERE FORM_NAME = '库存产品金额'");
    db.exec("UPDATE QX_DECIMAL_TABLE SET DECIMAL_NUMBER = 4 WHERE FORM_NAME = '库存产品单价'");
    // Loaded after both updates and before the run, which takes its rounding from this member.
    rounding = TLedgerRounding::Load();
    addProduct("A", 10, 130);
    addBill(Purchase, "P1", "2008-09-10", "A", 100, 1200);
    addBill(Sale, "S1", "2008-09-20", "A", 50, 900);
    addBill(Purchase, "P2", "2008-10-05", "A", 30, 390);
    ASSERT_TRUE(run("2008", "09"));
    // 1700 / 150 keeps four decimals here, and 100 * 11.3333 gives the money of 1133.33 instead of
    // 1133.
    EXPECT_EQ(figure("A", "TODAY_ENDPRODUCT_PRICE"), 11.3333);
    EXPECT_EQ(figure("A", "TODAY_ENDPRODUCT_MONEY"), 1133.33);
}

} // namespace
