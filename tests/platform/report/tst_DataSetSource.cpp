// A data set as the rows of a report.
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/Report.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

struct Gifts
{
    TMemoryDataSet ds;
    Gifts(int rows)
    {
        ds.AddField("GIFT_NAME", ftString, 50);
        ds.AddField("GIFT_MONEY", ftFloat);
        ds.CreateDataSet();
        for (int i = 1; i <= rows; ++i)
            ds.AppendRecord({QString("礼品%1").arg(i), i * 10.5});
        ds.SetRecNo(3);
    }
};

} // namespace

TEST(DataSetSource, ReportRunsOverTheDataSetAndLeavesItWhereItWas)
{
    Gifts gifts(50);
    DataSetSource source(&gifts.ds);
    Report report("RepSumGiftName");
    report.setDataSource(&source);
    Band *detail = report.addBand(BandType::Detail, 6);
    detail->addDataText("GIFT_NAME", {0, 0, 50, 5});
    detail->addDataText("GIFT_MONEY", {60, 0, 30, 5})->setMask("0.00");
    detail->addDataText("NO_SUCH_FIELD", {100, 0, 30, 5});
    // A handler reads the data set itself, as the windows' print handlers do.
    double total = 0;
    report.beforePrint = [&](Report &) { total = 0; };
    detail->beforePrint = [&](Band &, bool &) {
        total += gifts.ds.FieldByName("GIFT_MONEY")->AsString().toDouble();
    };

    ASSERT_EQ(report.prepare(), 2); // 46 lines of 6 mm on a page
    const QStringList first = report.pages()[0].texts();
    EXPECT_EQ(first.at(0), "礼品1");
    EXPECT_EQ(first.at(1), "10.50");
    EXPECT_EQ(report.pages()[1].texts().last(), "525.00");
    EXPECT_DOUBLE_EQ(total, 10.5 * 50 * 51 / 2);
    EXPECT_EQ(gifts.ds.RecNo(), 3);
    EXPECT_FALSE(gifts.ds.ControlsDisabled());
}

TEST(DataSetSource, ClosedOrMissingDataSetHasNoRows)
{
    Gifts gifts(3);
    gifts.ds.Close();
    DataSetSource closed(&gifts.ds);
    EXPECT_EQ(closed.rowCount(), 0);
    EXPECT_EQ(closed.fieldText("GIFT_NAME"), "");
    DataSetSource none;
    EXPECT_EQ(none.rowCount(), 0);
    Report report;
    report.setDataSource(&closed);
    report.addBand(BandType::Detail, 5)->addDataText("GIFT_NAME", {0, 0, 40, 5});
    EXPECT_EQ(report.prepare(), 1);
    EXPECT_TRUE(report.pages()[0].texts().isEmpty());
}

TEST(DataSetSource, AHandlerThatFailsLeavesTheDataSetAndTheReportUsable)
{
    // A print handler that raises (an engine error of a lookup it makes) must not leave the
    // window's grid frozen on a data set with its controls disabled, nor the report stuck.
    Gifts gifts(10);
    DataSetSource source(&gifts.ds);
    Report report("RepSumGiftName");
    report.setDataSource(&source);
    Band *detail = report.addBand(BandType::Detail, 6);
    detail->addDataText("GIFT_NAME", {0, 0, 50, 5});
    bool fail = true;
    detail->beforePrint = [&](Band &, bool &) {
        if (fail && gifts.ds.RecNo() == 5)
            throw std::runtime_error("lookup failed");
    };
    EXPECT_THROW(report.prepare(), std::runtime_error);
    EXPECT_FALSE(gifts.ds.ControlsDisabled());
    EXPECT_EQ(gifts.ds.RecNo(), 3);

    fail = false;
    EXPECT_EQ(report.prepare(), 1);
    ASSERT_EQ(report.pages().size(), 1);
    EXPECT_EQ(report.pages()[0].texts().size(), 10);
}
