// The month's cost run reads the in/out money an in-bill of the default layout carries: its
// lines entered and approved through the in/out list take the default tax rate, so the
// ledger's other-in money is their amount with tax.
#include "bills/lists/BillListEntrySupport.h"

#include "analysis/ledger/CostRunUnit.h"

namespace {

using namespace billentrytests;

class InOutLedgerMoneyTest : public BillListEntryFixture
{
};

TEST_F(InOutLedgerMoneyTest, TheCostRunReadsTheAmountWithTaxOfTheEnteredLines)
{
    decimals(DecimalKey::InOutTax, 2, "四舍五入", "13");
    ASSERT_TRUE(SaveSetting(u8s("产品入出库单据"), u8s("是")));
    TBillListForm *list = openList("产品入出库单据管理");
    ASSERT_TRUE(list);
    ASSERT_EQ(enterInOutBill(*list), QStringList({"saved", "saved"})) << boxes.texts().join('|').toStdString();
    whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
    list->button_check->click();
    testhelpers::processEvents();
    closeList(list);
    ASSERT_EQ(db.value("SELECT STATUS FROM QX_ENDPRODUCT_MASTER_TABLE").toString(), u8s("已审核"))
        << boxes.texts().join('|').toStdString();

    TLedgerCostRun run(TLedgerRounding{2, u8s("四舍五入"), 2, u8s("四舍五入")});
    // The bill is dated on the working date the entry window took from the clock.
    const QString date = db.value("SELECT BILL_DATE FROM QX_ENDPRODUCT_MASTER_TABLE").toString();
    ASSERT_TRUE(run.Prepare(date.left(4), date.mid(5, 2))) << boxes.texts().join('|').toStdString();
    ASSERT_TRUE(run.Run()) << boxes.texts().join('|').toStdString();
    const QString month = run.MonthTable();
    EXPECT_EQ(db.value(QStringLiteral("SELECT INTO_OTHER_NUMBER FROM %1 WHERE ENDPRODUCT_ID = 'A'").arg(month))
                  .toDouble(),
              3);
    EXPECT_NEAR(db.value(QStringLiteral("SELECT INTO_OTHER_MONEY FROM %1 WHERE ENDPRODUCT_ID = 'A'").arg(month))
                    .toDouble(),
                28.25, 1e-9);
}

} // namespace
