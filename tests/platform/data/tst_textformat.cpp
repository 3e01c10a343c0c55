// Numbers as the class library writes them: whole numbers plainly, 15 significant digits, an
// exponent from 1E15 on.
#include "platform/data/TextFormat.h"

#include <gtest/gtest.h>

TEST(TextFormat, FloatToStrWritesNumbersAsTheClassLibrary)
{
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {0.0, "0"},          {-0.0, "0"},
        {7, "7"},            {-42, "-42"},
        {10000, "10000"},    {999999999999999.0, "999999999999999"},
        {-999999999999999.0, "-999999999999999"},
        {1e15, "1E15"},      {-1e15, "-1E15"},
        {1e20, "1E20"},      {1.5, "1.5"},
        {-2.25, "-2.25"},    {0.1 + 0.2, "0.3"},
        {1e-5, "1E-5"},      {123456.789, "123456.789"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(textformat::FloatToStr(c.value), QString::fromUtf8(c.text)) << c.value;
}

// A number is an optional sign, digits with at most one point (a point alone is none), then an
// optional exponent; spaces around it are dropped, anything else refuses the text.
TEST(TextFormat, TryStrToFloatTakesOnlyAPlainNumber)
{
    const struct
    {
        const char *text;
        bool ok;
        double value;
    } cases[] = {
        {"12", true, 12},       {"-3.5", true, -3.5},   {"+4", true, 4},       {"7.", true, 7},
        {".25", true, 0.25},    {"1E3", true, 1000},    {"2.5e-1", true, 0.25}, {"-1e+2", true, -100},
        {" 8 ", true, 8},       {"", false, 0},         {" ", false, 0},        {".", false, 0},
        {"-", false, 0},        {"+.", false, 0},       {"1e", false, 0},       {"1e+", false, 0},
        {"e5", false, 0},       {"1.2.3", false, 0},    {"--1", false, 0},      {"1 2", false, 0},
        {"0x10", false, 0},     {"1,5", false, 0},      {"inf", false, 0},      {"nan", false, 0},
        {"1e999", false, 0},    {"\xef\xbc\x91", false, 0}, // a full-width digit
    };
    for (const auto &c : cases) {
        double v = -1;
        EXPECT_EQ(textformat::TryStrToFloat(QString::fromUtf8(c.text), v), c.ok) << c.text;
        if (c.ok)
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}
