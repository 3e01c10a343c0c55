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
