/*
 * Checks settings stored as text rows in SYS_ID_TABLE, the decimals, rounding rule and tax per key
 * in QX_DECIMAL_TABLE, the decimals per unit, the working date and the conversion of numbers to
 * text. The tests write through SaveSetting or plain SQL and read back through the getters, which
 * pins down both the stored form and the fallbacks for missing rows. Unit decimals and program
 * switches live in process-wide state, so the fixture empties the cache around each test, and the
 * test that turns switches on turns them off again.
 */
#include "Fun/QXFileUnit.h"
#include "Fun/QXSettingUnit.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"

#include <QDate>

namespace {

class SettingsTest : public SchemaDbTest
{
protected:
    testhelpers::MessageResponder boxes;
    // Cached unit decimals outlive the test that read them, so the cache is emptied on both sides;
    // otherwise a value kept for 箱 would hide the rows a later test inserts.
    void SetUp() override { ClearUnitDecimalsCache(); }
    void TearDown() override { ClearUnitDecimalsCache(); }
    // Tells an update from a second insert, which reading the value back would not show.
    int rows(const QString &name)
    {
        return db.value("SELECT COUNT(*) FROM SYS_ID_TABLE WHERE NAME_ID = :N", {{"N", name}})
            .toInt();
    }
};

TEST_F(SettingsTest, OnlyYesReadsAsOn)
{
    struct Case
    {
        const char *stored; // nullptr: no row
        bool on;
    };
    // The match is exact: 是 followed by a blank is off, just like a missing row.
    const Case cases[] = {{"是", true}, {"否", false}, {"", false}, {nullptr, false},
                          {"是 ", false}, {"1", false}};
    for (const Case &c : cases) {
        // Removing the row each round lets the nullptr case run without one and keeps the other
        // cases from inserting a duplicate.
        db.exec("DELETE FROM SYS_ID_TABLE WHERE NAME_ID = '积分设置'");
        if (c.stored)
            db.exec("INSERT INTO SYS_ID_TABLE (NAME_ID, AUTO_ID) VALUES ('积分设置', :V)",
                    {{"V", QString::fromUtf8(c.stored)}});
        EXPECT_EQ(GetSettingFlag("积分设置"), c.on) << (c.stored ? c.stored : "(no row)");
    }
    EXPECT_EQ(GetSetting("没有这个设置"), "");
}

TEST_F(SettingsTest, SaveSettingInsertsThenUpdatesTheOneRow)
{
    const QString name = "产品采购单";
    // With no row the first save has to insert. An empty text is still stored as a row, so the two
    // later saves must update it and the count stays 1.
    db.exec("DELETE FROM SYS_ID_TABLE WHERE NAME_ID = :N", {{"N", name}});
    ASSERT_TRUE(SaveSetting(name, ""));
    EXPECT_EQ(rows(name), 1);
    EXPECT_EQ(GetSetting(name), "");
    ASSERT_TRUE(SaveSetting(name, "是"));
    ASSERT_TRUE(SaveSetting(name, "否"));
    EXPECT_EQ(rows(name), 1);
    EXPECT_EQ(GetSetting(name), "否");
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(SettingsTest, ARefusedSaveShowsThePromptAndKeepsTheValue)
{
    // Stored first so that the refused save has an old value to preserve.
    ASSERT_TRUE(SaveSetting("厂商联系人员", "联系人"));
    // AUTO_ID holds 60 GBK bytes; 31 Chinese characters are 62.
    EXPECT_FALSE(SaveSetting("厂商联系人员", QString(31, QChar(0x4E2D))));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, "提示信息");
    EXPECT_EQ(boxes.last().text, "参数保存过程发生错误");
    EXPECT_EQ(GetSetting("厂商联系人员"), "联系人");
}

TEST_F(SettingsTest, NumbersAndTitlesFallBackToTheirDefaults)
{
    // The default replaces a missing row only, and it depends on the setting: 1 for these two, 0
    // for the next two.
    EXPECT_EQ(GetSettingNumber("销售收款方式"), 1); // missing row
    EXPECT_EQ(GetSettingNumber("采购付款方式"), 1);
    EXPECT_EQ(GetSettingNumber("成本价格方式"), 0);
    EXPECT_EQ(GetSettingNumber("GENDPRODUCT_MONTH_DATE"), 0);
    ASSERT_TRUE(SaveSetting("销售收款方式", ""));
    EXPECT_EQ(GetSettingNumber("销售收款方式"), 0); // a stored empty text reads as 0
    // Blanks around the digits are ignored, and below 25.4 comes back as the whole number 25.
    ASSERT_TRUE(SaveSetting("成本价格方式", " 3 "));
    EXPECT_EQ(GetSettingNumber("成本价格方式"), 3);
    ASSERT_TRUE(SaveSetting("GENDPRODUCT_MONTH_DATE", "25.4"));
    EXPECT_EQ(GetSettingNumber("GENDPRODUCT_MONTH_DATE"), 25);

    // A title falls back to the setting's own name both without a row and with an empty one,
    // unlike a number, where an empty row gives 0.
    EXPECT_EQ(GetSettingTitle("厂商联系人员"), "厂商联系人员");
    ASSERT_TRUE(SaveSetting("客户相关事物", ""));
    EXPECT_EQ(GetSettingTitle("客户相关事物"), "客户相关事物");
    ASSERT_TRUE(SaveSetting("客户相关事物", "售后"));
    EXPECT_EQ(GetSettingTitle("客户相关事物"), "售后");
}

TEST_F(SettingsTest, EverySettingOfTheTableHasItsKind)
{
    int switches = 0, numbers = 0, titles = 0;
    // Nothing is saved beforehand, so this also shows that no switch starts as on and no title
    // starts renamed. A setting added to KnownSettings changes one of the totals below.
    for (const TSettingInfo &info : KnownSettings()) {
        switch (info.kind) {
        case TSettingKind::Switch: ++switches; EXPECT_FALSE(GetSettingFlag(info.name)); break;
        case TSettingKind::Number: ++numbers; break;
        case TSettingKind::Title: ++titles; EXPECT_EQ(GetSettingTitle(info.name), info.name); break;
        }
    }
    EXPECT_EQ(switches, 22);
    EXPECT_EQ(numbers, 6);
    EXPECT_EQ(titles, 4);
}

TEST_F(SettingsTest, MoneyDecimalsAndTax)
{
    // Both outputs start with values that no fallback gives, so the checks fail if
    // GetMoneyDecimals leaves them untouched.
    int decimals = -1;
    QString rule = "x";
    GetMoneyDecimals("没有的窗口", decimals, rule);
    EXPECT_EQ(decimals, 1);
    EXPECT_EQ(rule, "四舍五入");

    db.exec("UPDATE QX_DECIMAL_TABLE SET DECIMAL_NUMBER = 3, SET_ABANDON = '五舍六入', "
            "SELL_TAX = 17 WHERE FORM_NAME = :K", {{"K", DecimalKey::PurchaseAmount}});
    GetMoneyDecimals(DecimalKey::PurchaseAmount, decimals, rule);
    EXPECT_EQ(decimals, 3);
    EXPECT_EQ(rule, "五舍六入");
    EXPECT_EQ(GetSellTax(DecimalKey::PurchaseAmount), "17");

    // NULL in an existing row differs from a missing row: the decimals are 0 instead of 1, and the
    // tax is an empty text instead of "0".
    db.exec("UPDATE QX_DECIMAL_TABLE SET DECIMAL_NUMBER = NULL, SELL_TAX = NULL "
            "WHERE FORM_NAME = :K", {{"K", DecimalKey::SaleAmount}});
    GetMoneyDecimals(DecimalKey::SaleAmount, decimals, rule);
    EXPECT_EQ(decimals, 0);
    EXPECT_EQ(GetSellTax(DecimalKey::SaleAmount), "");
    EXPECT_EQ(GetSellTax("没有的窗口"), "0");
    db.exec("UPDATE QX_DECIMAL_TABLE SET SELL_TAX = 13.5 WHERE FORM_NAME = :K",
            {{"K", DecimalKey::SaleAmount}});
    EXPECT_EQ(GetSellTax(DecimalKey::SaleAmount), "13.5");
}

// A new installation reads its amounts and unit prices with 2 decimals; a key whose row is
// gone falls back to 1 decimal and "四舍五入", the installed value being no fallback.
TEST_F(SettingsTest, AFreshInstallationCountsInFenAndAMissingRowFallsBack)
{
    using namespace DecimalKey;
    for (const QString &key : {PurchaseAmount, PurchasePrice, SaleAmount, SalePrice, InOutAmount,
                               InOutPrice, StockAmount, StockPrice}) {
        int decimals = -1;
        QString rule;
        GetMoneyDecimals(key, decimals, rule);
        EXPECT_EQ(decimals, 2) << key.toStdString();
        EXPECT_EQ(rule, "四舍五入") << key.toStdString();
        db.exec("DELETE FROM QX_DECIMAL_TABLE WHERE FORM_NAME = :K", {{"K", key}});
        GetMoneyDecimals(key, decimals, rule);
        EXPECT_EQ(decimals, 1) << key.toStdString();
        EXPECT_EQ(rule, "四舍五入") << key.toStdString();
    }
}

TEST_F(SettingsTest, UnitDecimalsAreKeptForTheRun)
{
    db.exec("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, DECIMAL_NUMBER) "
            "VALUES ('吨', 3), ('件', NULL)");
    EXPECT_EQ(GetUnitDecimals("吨"), 3);
    EXPECT_EQ(GetUnitDecimals("件"), 0);   // an empty DECIMAL_NUMBER
    EXPECT_EQ(GetUnitDecimals("箱"), 2);   // no row
    db.exec("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, DECIMAL_NUMBER) VALUES ('箱', 0)");
    db.exec("UPDATE QX_ENDPRODUCT_UNIT_TABLE SET DECIMAL_NUMBER = 1 WHERE ENDPRODUCT_UNIT = '吨'");
    // The fallback of 2 was cached as well, so the row inserted since then goes unseen until the
    // cache is cleared.
    EXPECT_EQ(GetUnitDecimals("箱"), 2);
    EXPECT_EQ(GetUnitDecimals("吨"), 3);
    ClearUnitDecimalsCache(); // as after a restart
    EXPECT_EQ(GetUnitDecimals("箱"), 0);
    EXPECT_EQ(GetUnitDecimals("吨"), 1);
}

TEST_F(SettingsTest, WorkingDateIsToday)
{
    CurrentWorkingDate.clear();
    LoadWorkingDate();
    EXPECT_EQ(CurrentWorkingDate, QDate::currentDate().toString("yyyy-MM-dd"));
    // Called again within the second it keeps the date it read, and still writes it.
    CurrentWorkingDate = "2000-01-01";
    LoadWorkingDate();
    EXPECT_EQ(CurrentWorkingDate, QDate::currentDate().toString("yyyy-MM-dd"));
}

TEST_F(SettingsTest, ProgramSwitchesLoadAtStartUp)
{
    TaxRateByProductType = KindDiscountByProductType = PointsEnabled = false;
    ASSERT_TRUE(SaveSetting("税率按产品类别", "是"));
    ASSERT_TRUE(SaveSetting("客户产品类别折扣", "是"));
    ASSERT_TRUE(SaveSetting("积分设置", "是"));
    LoadProgramSwitches();
    EXPECT_TRUE(TaxRateByProductType);
    EXPECT_TRUE(KindDiscountByProductType);
    EXPECT_TRUE(PointsEnabled);
    // Loading must also write false: a load that only ever turned switches on would leave the old
    // true here.
    ASSERT_TRUE(SaveSetting("税率按产品类别", "否"));
    LoadProgramSwitches();
    EXPECT_FALSE(TaxRateByProductType);
    // TaxRateByProductType is already false; the other two are globals that later tests would
    // still see as on.
    PointsEnabled = KindDiscountByProductType = false;
}

TEST(FloatToText, PlainNumberTexts)
{
    EXPECT_EQ(FloatToText(0), "0");
    EXPECT_EQ(FloatToText(-0.0), "0");
    EXPECT_EQ(FloatToText(2.5), "2.5");
    EXPECT_EQ(FloatToText(-58.5), "-58.5");
    EXPECT_EQ(FloatToText(100), "100");
    // In binary the sum is 0.30000000000000004. The text drops that 17th digit yet keeps all 14
    // digits of the next value.
    EXPECT_EQ(FloatToText(0.1 + 0.2), "0.3");
    EXPECT_EQ(FloatToText(123456789012.25), "123456789012.25");
}

} // namespace
