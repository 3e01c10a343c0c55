// The program-wide variables and their values at start.
#include "Fun/QXFileUnit.h"

#include <gtest/gtest.h>

namespace {

// Runs InitProgramVariables over globals, some of them changed beforehand, and checks that the
// variables listed hold their start values afterwards.
TEST(ProgramVariablesTest, ValuesAtStart)
{
    // These three first get values other than the expected ones, so their checks pass only if the
    // call really assigns them: SaleReceiptMode has to go from 0 to 1 and MainMenuLockCount from 3
    // back to 0.
    CurrentUserId = QStringLiteral("U07");
    SaleReceiptMode = 0;
    MainMenuLockCount = 3;
    InitProgramVariables();
    EXPECT_EQ(CurrentUserId, "G001");
    EXPECT_FALSE(CurrentUserName.isEmpty());
    EXPECT_FALSE(CurrentCompanyName.isEmpty());
    EXPECT_FALSE(IsAdministrator);
    EXPECT_TRUE(CurrentWorkingDate.isEmpty());
    EXPECT_TRUE(DatabaseFolder.isEmpty());
    EXPECT_EQ(DefaultBrowseColor, QColor(254, 250, 241));
    EXPECT_EQ(DefaultFocusColor, QColor(199, 247, 248));
    EXPECT_EQ(DefaultEditColor, QColor(238, 253, 253));
    EXPECT_EQ(DefaultLabelColor, QColor(190, 253, 183));
    EXPECT_EQ(FontLanguage, "GB");
    EXPECT_EQ(SqlDialect, urStandard);
    EXPECT_EQ(ChildShowMode, 90);
    EXPECT_EQ(SaleReceiptMode, 1);
    EXPECT_EQ(PurchasePaymentMode, 1);
    EXPECT_EQ(CostPriceMethod, 0);
    EXPECT_FALSE(FinancialFormat);
    EXPECT_FALSE(DateDescending);
    EXPECT_EQ(UnitCaption, QString::fromUtf8("单位"));
    EXPECT_TRUE(ProductIdCaption.isEmpty());
    EXPECT_FALSE(AliasMissing);
    EXPECT_FALSE(JustEnrolled);
    EXPECT_EQ(MainMenuLockCount, 0);
    EXPECT_EQ(SecondMenuLockCount2, 0);
}

} // namespace
