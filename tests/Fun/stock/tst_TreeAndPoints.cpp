/*
 * Covers SQL conditions with bound values, the code trees of product types, companies and regions,
 * the date range of a closing month, and the points earned by a sale. Tree codes carry three
 * characters per level, so a level condition compares a prefix, while path names and the top-level
 * type follow PRIOR_ID from row to row. In the points tests the setting and the rules row go into
 * the database, LoadIntegralSettings copies them into globals, and SalePoints calculates from
 * those globals; the tests therefore load again after each change of a row.
 */
#include "Fun/QXSettingUnit.h"
#include "Fun/QXTreeUnit.h"
#include "Fun/SqlConditionUnit.h"
#include "platform/base/Exceptions.h"
#include "support/DbFixture.h"

#include <QStringList>

namespace {

TEST(SqlCondition, JoinsWrapsAndKeepsTheValuesInOrder)
{
    const TSqlCondition a("A.X = ?", {1});
    const TSqlCondition b(" B.Y = ?", {"y"});
    // An empty condition is neutral in a join and yields no WHERE, so optional filters can be
    // chained without checking each one. A text of blanks counts as empty too.
    const TSqlCondition none;
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(TSqlCondition("  ").isEmpty());
    EXPECT_EQ(a.andWith(b).sql(), "A.X = ? and  B.Y = ?");
    // Binding goes by position, so the values must stand in the order of their question marks.
    EXPECT_EQ(a.andWith(b).values(), (QVariantList{1, "y"}));
    EXPECT_EQ(a.orWith(b).wrapped().sql(), "(A.X = ? or  B.Y = ?)");
    EXPECT_EQ(a.andWith(none), a);
    EXPECT_EQ(none.orWith(b), b);
    EXPECT_TRUE(none.wrapped().isEmpty());
    EXPECT_EQ(none.whereClause(), "");
    EXPECT_EQ(a.whereClause(), "WHERE A.X = ?");

    // Pieces bring their own "and" or "or"; fromPieces strings them together and adds one outer
    // pair of brackets. Inside, SQL's precedence applies: this reads as (X = 1 and Y > 2) or Z =
    // 3.
    const TSqlCondition joined = TSqlCondition::fromPieces(
        {TSqlCondition("X = ?", {1}), TSqlCondition(" and Y > ?", {2}),
         TSqlCondition(" or Z = ?", {3})});
    EXPECT_EQ(joined.sql(), "(X = ? and Y > ? or Z = ?)");
    EXPECT_EQ(joined.values(), (QVariantList{1, 2, 3}));
}

TEST(LevelCondition, TextAndBoundCode)
{
    // Level 0 gives no filter, even with a real code.
    EXPECT_TRUE(ProductTypeLevelCondition("001002", 0, "B").isEmpty());
    const TSqlCondition c = ProductTypeLevelCondition("001002", 2, "B");
    // Level 2 compares the first 2 * 3 = 6 characters.
    EXPECT_EQ(c.sql(), " SUBSTRING(B.ENDPRODUCT_TYPE_ID FROM 1 FOR 6) = ?");
    EXPECT_EQ(c.values(), QVariantList{"001002"});
    // Here the level comes from the length of the code: 6 characters make level 2. An empty alias
    // leaves out the dot as well.
    EXPECT_EQ(ProductTypeCodeCondition("001002", ""), ProductTypeLevelCondition("001002", 2, ""));
    EXPECT_EQ(ProductTypeCodeCondition("001002", "").sql(),
              " SUBSTRING(ENDPRODUCT_TYPE_ID FROM 1 FOR 6) = ?");
    EXPECT_EQ(CompanyLevelCondition("001", 1, "").sql(), " SUBSTRING(COMPANY_ID FROM 1 FOR 3) = ?");
    EXPECT_EQ(ClientRegionLevelCondition("001", 1, "C").sql(),
              " SUBSTRING(C.CLIENT_REGION_ID FROM 1 FOR 3) = ?");
    EXPECT_EQ(ProviderRegionLevelCondition("001", 1, "").sql(),
              " SUBSTRING(PROVIDER_REGION_ID FROM 1 FOR 3) = ?");
    EXPECT_EQ(IntoTypeLevelCondition("001001001", 3, "").sql(),
              " SUBSTRING(INTO_TYPE_ID FROM 1 FOR 9) = ?");
    // A quote in the code stays a value; an alias must be a plain name.
    EXPECT_EQ(ProductTypeLevelCondition("0'1", 1, "").values(), QVariantList{"0'1"});
    // The alias becomes part of the SQL text and cannot be bound like a value, so a bad one has to
    // be refused.
    EXPECT_THROW(ProductTypeLevelCondition("001", 1, "B; DROP"), EConvertError);
}

// Product types: 001 食品 > 001001 饮料 > 001001001 果汁 > 001001001001 橙汁, and 002 文具.
class TreeTest : public SchemaDbTest
{
protected:
    // G001 is the parent of the top types but has no row of its own in this table.
    void SetUp() override
    {
        addType("001", "G001", "食品");
        addType("001001", "001", "饮料");
        addType("001001001", "001001", "果汁");
        addType("001001001001", "001001001", "橙汁");
        addType("002", "G001", "文具");
    }
    void addType(const QString &code, const QString &prior, const QString &name)
    {
        db.exec("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, PRIOR_ID, "
                "ENDPRODUCT_TYPE_NAME) VALUES (:C, :P, :N)", {{"C", code}, {"P", prior}, {"N", name}});
    }
    // Runs a condition against real rows, which the text comparisons above cannot replace: the SQL
    // must parse and its values must match its question marks. The table alias is B, so conditions
    // passed in must be built with "B" or be empty.
    QStringList select(const TSqlCondition &c)
    {
        db::Statement st = db.prepare("SELECT B.ENDPRODUCT_TYPE_ID FROM BOM_ENDPRODUCT_TYPE_TABLE B "
                                      + c.whereClause() + " ORDER BY B.ENDPRODUCT_TYPE_ID");
        st.bindValues(c.values());
        QStringList codes;
        while (st.step())
            codes << st.text(0);
        return codes;
    }
};

TEST_F(TreeTest, LevelConditionSelectsTheSubtree)
{
    // The subtree includes its own root, because 001001 equals its own first 6 characters.
    EXPECT_EQ(select(ProductTypeLevelCondition("001001", 2, "B")),
              (QStringList{"001001", "001001001", "001001001001"}));
    EXPECT_EQ(select(ProductTypeCodeCondition("002", "B")), QStringList{"002"});
    // Level 0 leaves the WHERE out, so all 5 types come back.
    EXPECT_EQ(select(ProductTypeLevelCondition("G001", 0, "B")).size(), 5);
    const TSqlCondition both = ProductTypeLevelCondition("001001001", 3, "B")
                                   .orWith(ProductTypeLevelCondition("002", 1, "B"))
                                   .wrapped();
    EXPECT_EQ(select(both), (QStringList{"001001001", "001001001001", "002"}));
}

TEST_F(TreeTest, PathNames)
{
    // Names run from the top level down without a separator, and an unknown code gives an empty
    // text.
    EXPECT_EQ(GetProductTypePathName("001"), "食品");
    EXPECT_EQ(GetProductTypePathName("001001"), "食品饮料");
    EXPECT_EQ(GetProductTypePathName("001001001001"), "食品饮料果汁橙汁");
    EXPECT_EQ(GetProductTypePathName("009"), "");

    db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, PRIOR_ID, COMPANY_NAME) VALUES "
            "('G001', 'G002', '晴川公司'), ('001', 'G001', '销售部'), ('001001', '001', '一组')");
    // G001 shows its name when asked for directly, yet it is left out of the path of 001001 below:
    // the climb ends at the level under it.
    EXPECT_EQ(GetCompanyPathName("G001"), "晴川公司");
    EXPECT_EQ(GetCompanyPathName("001001"), "销售部一组");

    db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, PRIOR_ID, CLIENT_REGION_NAME) "
            "VALUES ('001', 'G001', '华东'), ('001001', '001', '上海')");
    EXPECT_EQ(GetClientRegionPathName("001001"), "华东上海");
    db.exec("INSERT INTO QX_PROVIDER_REGION_TABLE (PROVIDER_REGION_ID, PRIOR_ID, "
            "PROVIDER_REGION_NAME) VALUES ('001', 'G001', '华南')");
    EXPECT_EQ(GetProviderRegionPathName("001"), "华南");
}

TEST_F(TreeTest, TopLevelType)
{
    EXPECT_EQ(TopLevelProductType("001"), "001");
    EXPECT_EQ(TopLevelProductType("001001001"), "001");
    EXPECT_EQ(TopLevelProductType("001001001001"), "001");
    EXPECT_EQ(TopLevelProductType("G001"), "");
    EXPECT_EQ(TopLevelProductType("009"), "");
    // Having a row is not enough: the climb must arrive at G001, and this type hangs under G002.
    // The type after it is its own parent and must end with an empty text instead of looping.
    addType("003", "G002", "坏");
    EXPECT_EQ(TopLevelProductType("003"), "");
    addType("004", "004", "自己");
    EXPECT_EQ(TopLevelProductType("004"), "");
}

TEST_F(TreeTest, BrokenParentChainsStopAfterFourLevels)
{
    addType("005", "005005", "甲"); // 005 -> 005005 -> 005 -> ...
    addType("005005", "005", "乙");
    EXPECT_EQ(TopLevelProductType("005"), "");
    // Each name is one character, so 4 characters mean four steps. That is just enough for the
    // deepest regular code in these tests, 001001001001.
    EXPECT_EQ(GetProductTypePathName("005").size(), 4);
}

struct MonthCase
{
    // The closing day; the year is 2024 in all cases.
    int day;
    const char *month;
    const char *start, *end;
};

TEST(GetMonthRange, ClosingDaysAcrossFebruary2024)
{
    // A range runs from the day after the previous closing day to this month's closing day, which
    // is capped at the month's end. Closing on 30 ends February at 02-29, so March starts on
    // 03-01; closing on 28 leaves 02-29 to March. The days 0, 32 and -3 give the plain calendar
    // month.
    const MonthCase cases[] = {
        {25, "01", "2023-12-26", "2024-01-25"}, {25, "02", "2024-01-26", "2024-02-25"},
        {25, "03", "2024-02-26", "2024-03-25"}, {28, "01", "2023-12-29", "2024-01-28"},
        {28, "02", "2024-01-29", "2024-02-28"}, {28, "03", "2024-02-29", "2024-03-28"},
        {30, "01", "2023-12-31", "2024-01-30"}, {30, "02", "2024-01-31", "2024-02-29"},
        {30, "03", "2024-03-01", "2024-03-30"}, {31, "01", "2024-01-01", "2024-01-31"},
        {31, "02", "2024-02-01", "2024-02-29"}, {31, "03", "2024-03-01", "2024-03-31"},
        {31, "04", "2024-04-01", "2024-04-30"}, {0, "02", "2024-02-01", "2024-02-29"},
        {32, "02", "2024-02-01", "2024-02-29"}, {-3, "12", "2024-12-01", "2024-12-31"},
    };
    for (const MonthCase &c : cases) {
        QString end, start;
        // The end is passed before the start. Both are QString, so swapping them would still
        // compile.
        EXPECT_TRUE(GetMonthRange(c.day, "2024", c.month, end, start));
        EXPECT_EQ(start, c.start) << c.day << " " << c.month;
        EXPECT_EQ(end, c.end) << c.day << " " << c.month;
    }
    // Consecutive months leave no gap and no overlap.
    for (int day : {25, 28, 30, 31}) {
        QString end1, start1, end2, start2;
        GetMonthRange(day, "2024", "02", end1, start1);
        GetMonthRange(day, "2024", "03", end2, start2);
        EXPECT_EQ(QDate::fromString(end1, "yyyy-MM-dd").addDays(1),
                  QDate::fromString(start2, "yyyy-MM-dd")) << day;
    }
}

class PointsTest : public SchemaDbTest
{
protected:
    // These rules are globals and outlive the test's database, so they are reset to keep them from
    // the next test.
    void TearDown() override
    {
        PointsEnabled = false;
        MoneyPerPoint = MinPointsAmount = 0;
        PointDecimals.clear();
    }
};

TEST_F(PointsTest, SalePoints)
{
    ASSERT_TRUE(SaveSetting("积分设置", "是"));
    db.exec("INSERT INTO QX_SET_INTEGRAL_TABLE (SET_ID, BUY_MONEY_INTEGRAL, BUY_MIN_INTEGRAL, "
            "USE_DECIMAL_INTEGRAL) VALUES ('1', 10, 100, '否')");
    LoadIntegralSettings();
    EXPECT_TRUE(PointsEnabled);
    EXPECT_EQ(MoneyPerPoint, 10);
    EXPECT_EQ(MinPointsAmount, 100);
    // The minimum is compared with the size of the amount, regardless of sign: -95 stays under 100
    // and gives 0, while -105 counts and gives negative points.
    EXPECT_EQ(SalePoints(95), "0");
    EXPECT_EQ(SalePoints(-95), "0");
    // 105 / 10 = 10.5, and whole points drop the fraction towards zero: 10 here and -10, not -11,
    // for the negative amount.
    EXPECT_EQ(SalePoints(105), "10");
    EXPECT_EQ(SalePoints(-105), "-10");
    // Without rounding first, 11.96 would be cut to 11.
    EXPECT_EQ(SalePoints(119.6), "12"); // 120 after rounding
    EXPECT_EQ(SalePoints(100), "10");

    db.exec("UPDATE QX_SET_INTEGRAL_TABLE SET USE_DECIMAL_INTEGRAL = '是'");
    LoadIntegralSettings();
    EXPECT_EQ(SalePoints(105), "10.50");
    EXPECT_EQ(SalePoints(-105), "-10.50");
    // Below the minimum the text is a plain "0", without the two decimals.
    EXPECT_EQ(SalePoints(95), "0");

    ASSERT_TRUE(SaveSetting("积分设置", "否"));
    LoadIntegralSettings();
    // An empty text means that points are off, while "0" means they are on but none were earned.
    EXPECT_EQ(SalePoints(105), "");
    EXPECT_EQ(SalePoints(0), "");
}

// The rule of the points settings: 100 a point from 100 upwards, whole or two-decimal points.
TEST_F(PointsTest, HundredAPointFromAHundred)
{
    ASSERT_TRUE(SaveSetting("积分设置", "是"));
    db.exec("INSERT INTO QX_SET_INTEGRAL_TABLE (SET_ID, BUY_MONEY_INTEGRAL, BUY_MIN_INTEGRAL, "
            "USE_DECIMAL_INTEGRAL) VALUES ('1', 100, 100, '否')");
    struct Case
    {
        const char *decimals;
        double amount;
        const char *points;
    };
    // The minimum is checked before rounding: 99.99 would round to 100 and earn a point, but it
    // gives 0. The division uses the rounded amount and cuts the result, so 350 / 100 = 3.5 gives
    // 3.
    for (const Case &c : {Case{"否", 99.99, "0"}, {"否", 100, "1"}, {"否", 250.5, "2"},
                          {"否", 350, "3"}, {"否", -150, "-1"}, {"否", -50, "0"},
                          {"是", 150, "1.50"}, {"是", 100, "1.00"}, {"是", 99.99, "0"}}) {
        SCOPED_TRACE(std::string(c.decimals) + " " + std::to_string(c.amount));
        db.execValues("UPDATE QX_SET_INTEGRAL_TABLE SET USE_DECIMAL_INTEGRAL = ?",
                      {QString::fromUtf8(c.decimals)});
        LoadIntegralSettings();
        EXPECT_EQ(SalePoints(c.amount), QString::fromUtf8(c.points));
    }
}

// Amounts and settings are rounded to whole numbers with halves to the even neighbour.
TEST_F(PointsTest, HalvesRoundToTheEvenNeighbour)
{
    ASSERT_TRUE(SaveSetting("积分设置", "是"));
    db.exec("INSERT INTO QX_SET_INTEGRAL_TABLE (SET_ID, BUY_MONEY_INTEGRAL, BUY_MIN_INTEGRAL, "
            "USE_DECIMAL_INTEGRAL) VALUES ('1', 2.5, 0.5, '否')");
    LoadIntegralSettings();
    // 2.5 goes down to 2 and 0.5 down to 0, while 3.5 further on goes up to 4.
    EXPECT_EQ(MoneyPerPoint, 2);
    EXPECT_EQ(MinPointsAmount, 0);
    EXPECT_EQ(SalePoints(0), "0");
    db.exec("UPDATE QX_SET_INTEGRAL_TABLE SET BUY_MONEY_INTEGRAL = 1, BUY_MIN_INTEGRAL = 3.5");
    LoadIntegralSettings();
    EXPECT_EQ(MinPointsAmount, 4);
    // At 1 a point the result shows the rounded amount itself. 3.9 would round to 4, but it is
    // compared unrounded with the minimum of 4 and gives 0.
    for (auto [amount, points] : {std::pair{4.5, "4"}, {5.5, "6"}, {-4.5, "-4"}, {3.9, "0"}}) {
        SCOPED_TRACE(amount);
        EXPECT_EQ(SalePoints(amount), points);
    }
}

TEST_F(PointsTest, WithoutARulesRowTheRulesKeepTheirValues)
{
    MoneyPerPoint = 5;
    MinPointsAmount = 1;
    // No rules row exists here, so the amounts set above must survive the load; the switch comes
    // from its own setting.
    LoadIntegralSettings();
    EXPECT_FALSE(PointsEnabled);
    EXPECT_EQ(MoneyPerPoint, 5);
    // Set directly, without a load, to show that SalePoints works from the globals: 12 / 5 = 2.4
    // gives 2.
    PointsEnabled = true;
    EXPECT_EQ(SalePoints(12), "2");
    // A zero here would be the divisor, so SalePoints has to answer before it divides.
    MoneyPerPoint = 0;
    EXPECT_EQ(SalePoints(1000), ""); // no amount per point: no points
}

TEST(FieldTypeToLetter, Letters)
{
    EXPECT_EQ(FieldTypeToLetter("String"), "C");
    EXPECT_EQ(FieldTypeToLetter("Integer"), "N");
    EXPECT_EQ(FieldTypeToLetter("Float"), "N");
    EXPECT_EQ(FieldTypeToLetter("Date"), "D");
    // Types without a letter of their own fall back to C, and so does an empty name.
    EXPECT_EQ(FieldTypeToLetter("Memo"), "C");
    EXPECT_EQ(FieldTypeToLetter(""), "C");
}

} // namespace
