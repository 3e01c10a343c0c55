// Numbers as text: parsing, the five rounding rules, the money display and capital numerals.
#include "Fun/OtherFunUnit.h"
#include "Fun/QXFun.h"
#include "support/MessageResponder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct ParseCase
{
    const char *text;
    double expected;
};

class StrToMoneyTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(StrToMoneyTest, Reads)
{
    const ParseCase &c = GetParam();
    EXPECT_DOUBLE_EQ(StrToMoney(QString::fromUtf8(c.text)), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, StrToMoneyTest, ::testing::Values(
    ParseCase{"2,345.50", 2345.5},
    ParseCase{"  2,3,4  ", 234},
    ParseCase{"￥12", 12},
    ParseCase{"￥1,200.00", 1200},
    ParseCase{"合计：￥ 88.5", 88.5},
    ParseCase{"1e3", 1000},
    ParseCase{"-1.5E-1", -0.15},
    ParseCase{"+7", 7},
    ParseCase{".5", 0.5},
    ParseCase{"5.", 5},
    ParseCase{"\t-0.25\r\n", -0.25},
    ParseCase{"", 0},
    ParseCase{"   ", 0},
    ParseCase{"abc", 0},
    ParseCase{"12 34", 0},
    ParseCase{"1.2.3", 0},
    ParseCase{"1e", 0},
    ParseCase{"-", 0},
    ParseCase{".", 0},
    ParseCase{"inf", 0},
    ParseCase{"nan", 0},
    ParseCase{"0x10", 0},
    ParseCase{"1e999", 0},
    ParseCase{"１２", 0}, // full-width digits are not digits
    ParseCase{"12元", 0}));

struct RoundCase
{
    int decimals;
    const char *rule;
    double value;
    const char *expected;
};

class RoundToTextTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToTextTest, Rounds)
{
    const RoundCase &c = GetParam();
    EXPECT_EQ(RoundToText(c.decimals, QString::fromUtf8(c.rule), c.value),
              QString::fromUtf8(c.expected))
        << c.rule << " " << c.decimals << " " << c.value;
}

// Half away from zero on the value's decimal expansion: a double just below the half rounds
// down (1.005 is stored as 1.00499999999999989...), an exact half rounds away from zero.
INSTANTIATE_TEST_SUITE_P(HalfAwayFromZero, RoundToTextTest, ::testing::Values(
    RoundCase{2, "四舍五入", 1.005, "1.00"},
    RoundCase{2, "四舍五入", 1.125, "1.13"},
    RoundCase{2, "四舍五入", -1.125, "-1.13"},
    RoundCase{2, "四舍五入", 2.5, "2.50"},
    RoundCase{2, "四舍五入", 0, "0.00"},
    RoundCase{2, "四舍五入", 1.124, "1.12"},
    RoundCase{2, "四舍五入", -1.124, "-1.12"},
    RoundCase{2, "四舍五入", -0.001, "0.00"},
    RoundCase{2, "四舍五入", 0.995, "0.99"},     // 0.99499999999999999556
    RoundCase{2, "四舍五入", 2345.675, "2345.68"}, // 2345.67500000000018190
    RoundCase{1, "四舍五入", 0.05, "0.1"},
    // Below the half in binary, but a half at 18 significant digits: rounds up.
    RoundCase{4, "四舍五入", 851584.85355, "851584.8536"}, // 851584.853549999999813...
    RoundCase{3, "四舍五入", 266887397.8565, "266887397.857"}, // 266887397.85649999976...
    RoundCase{0, "四舍五入", 2.5, "3"},
    RoundCase{0, "四舍五入", -2.5, "-3"},
    RoundCase{0, "四舍五入", 2.4999, "2"},
    RoundCase{12, "四舍五入", 1.5, "2"},  // out of range: no decimals
    RoundCase{10, "四舍五入", 1.5, "2"},
    RoundCase{-1, "四舍五入", 1.5, "2"},
    RoundCase{9, "四舍五入", 1.0000000005, "1.000000001"},
    RoundCase{9, "四舍五入", 1.0000000004, "1.000000000"},
    RoundCase{3, "四舍五入", 123456789012.3456, "123456789012.346"},
    RoundCase{2, "", 1.125, "1.13"},        // empty name: half away from zero
    RoundCase{2, "四舍六入", 1.125, "1.13"}, // unknown name: half away from zero
    RoundCase{2, "四舍五入", 1e20, "100000000000000000000.00"},
    RoundCase{2, "四舍五入", std::numeric_limits<double>::infinity(), "0.00"},
    RoundCase{2, "四舍五入", std::nan(""), "0.00"}));

// Each rule at its threshold digit and one below, for positive and negative values. The shift
// is added to the signed value, so negative values move the same way as positive ones.
INSTANTIATE_TEST_SUITE_P(NamedRules, RoundToTextTest, ::testing::Values(
    RoundCase{1, "五舍六入", 1.25, "1.2"},
    RoundCase{1, "五舍六入", 1.26, "1.3"},
    RoundCase{1, "五舍六入", 1.29, "1.3"},
    RoundCase{1, "五舍六入", 1.20, "1.2"},
    RoundCase{1, "三舍四入", 1.23, "1.2"},
    RoundCase{1, "三舍四入", 1.24, "1.3"},
    RoundCase{1, "二舍三入", 1.22, "1.2"},
    RoundCase{1, "二舍三入", 1.23, "1.3"},
    RoundCase{1, "一舍二入", 1.21, "1.2"},
    RoundCase{1, "一舍二入", 1.22, "1.3"},
    RoundCase{1, "一舍二入", 1.20, "1.2"},
    RoundCase{2, "五舍六入", -1.234, "-1.24"},
    RoundCase{2, "五舍六入", -1.235, "-1.24"},
    RoundCase{2, "五舍六入", -1.230, "-1.23"},
    RoundCase{2, "五舍六入", 1.235, "1.23"},
    RoundCase{2, "五舍六入", 1.236, "1.24"},
    RoundCase{2, "三舍四入", -1.235, "-1.23"},
    RoundCase{2, "三舍四入", -1.236, "-1.24"},
    RoundCase{2, "三舍四入", 1.233, "1.23"},
    RoundCase{2, "三舍四入", 1.234, "1.24"},
    RoundCase{2, "二舍三入", -1.237, "-1.24"},
    RoundCase{2, "二舍三入", -1.236, "-1.23"},
    RoundCase{2, "一舍二入", -1.238, "-1.24"},
    RoundCase{2, "一舍二入", -1.237, "-1.23"},
    RoundCase{2, "五舍六入", -0.001, "0.00"},   // -0.002 rounds to zero, written unsigned
    RoundCase{2, "五舍六入", 0, "0.00"},        // zero shifted down stays 0.00
    RoundCase{2, "一舍二入", -0.004, "0.00"},   // -0.001 after the shift
    RoundCase{2, "一舍二入", 0.002, "0.01"},
    RoundCase{0, "五舍六入", 2.5, "2"},         // no decimals: the unit is 0.1
    RoundCase{0, "五舍六入", 2.6, "3"},
    RoundCase{0, "三舍四入", 2.4, "3"},
    RoundCase{0, "三舍四入", 9.95, "10"},       // 9.9 + 0.1: carries into a new digit
    RoundCase{12, "一舍二入", 1.2, "2"},        // out of range count: as 0 decimals
    RoundCase{9, "三舍四入", 1.0000000004, "1.000000001"},
    RoundCase{9, "三舍四入", 1.0000000003, "1.000000000"},
    RoundCase{5, "二舍三入", 2.000003, "2.00001"},
    RoundCase{5, "二舍三入", 2.000002, "2.00000"}));

// A whole number is its own rounding at every count of decimals: read back, it is the same
// double (the stock posting skips the text round trip for such quantities).
TEST(RoundToTextTest, WholeNumbersReadBackAsThemselves)
{
    for (const double value : {1.0, -1.0, 10.0, -58.0, 4096.0, 123456789012345.0, -999999999999999.0})
        for (int decimals = 0; decimals <= 9; ++decimals)
            EXPECT_EQ(StrToMoney(RoundToText(decimals, QString(), value)), value)
                << value << " at " << decimals;
}

struct FormatCase
{
    double value;
    int decimals;
    bool withSign;
    const char *expected;
};

class FormatMoneyTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatMoneyTest, Formats)
{
    const FormatCase &c = GetParam();
    EXPECT_EQ(FormatMoney(c.value, c.decimals, c.withSign), QString::fromUtf8(c.expected))
        << c.value << " " << c.decimals << " " << c.withSign;
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatMoneyTest, ::testing::Values(
    FormatCase{2345.5, 10, false, "2,345.5"},
    FormatCase{2345.5, 10, true, "￥2,345.5"},
    FormatCase{0, 10, true, "￥0.00"},
    FormatCase{0, 10, false, "0"},
    FormatCase{-0.5, 10, false, "-0.5"},
    FormatCase{1234567.891, 10, false, "1,234,567.89"},
    FormatCase{0.004, 10, false, "0"},          // rounds to zero at two decimals
    FormatCase{12, 10, false, "12"},
    FormatCase{-1234.5, 10, true, "￥-1,234.5"},
    FormatCase{0.5, 2, false, "0.50"},
    FormatCase{0, 2, false, "0.00"},
    FormatCase{0, 2, true, "￥0.00"},
    FormatCase{1000, 2, false, "1,000.00"},
    FormatCase{-0.05, 1, false, "-0.1"},
    FormatCase{2345.5678, 6, false, "2,345.5678"}, // more than four decimals: four
    FormatCase{2345.5, 4, false, "2,345.5000"},
    FormatCase{2345.5, 0, false, "2,346"},
    FormatCase{2345.4, 0, true, "￥2,345"},
    FormatCase{0, 0, false, "0"},
    FormatCase{0, 0, true, "￥0.00"},
    FormatCase{999.5, 0, false, "1,000"},
    FormatCase{-999999.4, 0, false, "-999,999"}));

TEST(ZeroPadTest, PadsAndCutsByGbkBytes)
{
    const struct { const char *text; int width; const char *padded; } cases[] = {
        {"12", 5, "00012"},
        {"456789", 3, "789"},
        {"1", 1, "1"},
        {"7", 3, "007"},
        {"7", 12, "0000000007"}, // at most nine zeros
        {"7", 0, ""},
        {"", 2, "00"},
        {"编号", 6, "00编号"}, // two bytes a character
        {"编号", 4, "编号"},
        {"编号", 3, "号"},     // half a character is not kept
        {"A编号", 4, "编号"},
        {"A编号", 5, "A编号"},
        {"编号", -1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZeroPad(QString::fromUtf8(c.text), c.width), QString::fromUtf8(c.padded))
            << c.text << " to " << c.width;
}

TEST(MaxMinIntegerTest, PicksOne)
{
    EXPECT_EQ(MaxInteger(3, -4), 3);
    EXPECT_EQ(MinInteger(3, -4), -4);
}

struct ChineseCase
{
    const char *text;
    const char *expected;
};

class MoneyToChineseTest : public ::testing::TestWithParam<ChineseCase> {};

TEST_P(MoneyToChineseTest, Reads)
{
    const ChineseCase &c = GetParam();
    EXPECT_EQ(MoneyToChinese(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected))
        << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, MoneyToChineseTest, ::testing::Values(
    ChineseCase{"2345.6", "贰仟叁佰肆拾伍元陆角整"},
    ChineseCase{"1.05", "壹元零伍分"},
    ChineseCase{"10230", "壹万零贰佰叁拾元整"},
    ChineseCase{"10001", "壹万零壹元整"},
    ChineseCase{"0.5", "伍角整"},
    ChineseCase{"0.05", "零伍分"},
    ChineseCase{"-0.5", "负伍角整"},
    ChineseCase{"-2345.67", "负贰仟叁佰肆拾伍元陆角柒分"},
    ChineseCase{"0", ""},
    ChineseCase{"", ""},
    ChineseCase{"-0", ""},
    ChineseCase{"0.001", ""},
    ChineseCase{"100000000", "壹亿元整"},
    ChineseCase{"100000001", "壹亿零壹元整"},
    ChineseCase{"100010000", "壹亿零壹万元整"},
    ChineseCase{"120000000.5", "壹亿贰仟万元伍角整"},
    ChineseCase{"-100000000", "负壹亿元整"},
    ChineseCase{"999999999999.99", "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
    ChineseCase{"1001", "壹仟零壹元整"},
    ChineseCase{"1010", "壹仟零壹拾元整"},
    ChineseCase{"101", "壹佰零壹元整"},
    ChineseCase{"10", "壹拾元整"},
    ChineseCase{"10005", "壹万零伍元整"},
    ChineseCase{"1.5", "壹元伍角整"},
    ChineseCase{"1.005", "壹元整"},            // 1.00499... rounds to 1.00
    ChineseCase{"2,345.60", "贰仟叁佰肆拾伍元陆角整"},
    ChineseCase{"￥20", "贰拾元整"},
    ChineseCase{" -5", "负伍元整"},
    ChineseCase{"abc", ""}));

// More than twelve integer digits: the prompt, and the integer part left out.
TEST(MoneyToChineseTest, TooLongIntegerPartIsReportedAndLeftOut)
{
    testhelpers::MessageResponder boxes;
    EXPECT_EQ(MoneyToChinese("1234567890123.45"), QString::fromUtf8("肆角伍分"));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QString::fromUtf8("所处理数据超出范围!"));
    EXPECT_EQ(boxes.last().caption, QString::fromUtf8("提示信息"));
    EXPECT_EQ(MoneyToChinese("-1234567890123"), QString::fromUtf8("负整"));
    EXPECT_EQ(boxes.count(), 2);
}

// Layout arithmetic rounds halves to the even neighbour, on both sides of zero.
TEST(RoundEvenTest, HalvesGoToTheEvenNeighbour)
{
    const std::pair<double, long long> cases[] = {{2.5, 2},  {3.5, 4},   {-2.5, -2}, {-3.5, -4},
                                                  {0.49, 0}, {1.51, 2},  {0.5, 0},   {1e10 + 0.5, 10000000000LL}};
    for (const auto &[value, rounded] : cases)
        EXPECT_EQ(RoundEven(value), rounded) << value;
}

} // namespace
