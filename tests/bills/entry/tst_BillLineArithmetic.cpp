// Line arithmetic of a bill line: the change handlers, the focus rule, the roundings and the
// signs of a return, without a window.
#include "bills/entry/BillLineArithmeticUnit.h"
#include "platform/text/Utf8.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using B = TLineBox;
using Texts = std::map<B, const char *>;

// One row of the table below: the boxes filled beforehand, one box typed into and the texts
// expected afterwards. The case name also becomes part of the test name and so has to be unique.
struct ArithmeticCase
{
    const char *name;
    Texts start;    // boxes before typing (bound boxes take their column)
    B typed;
    const char *text;
    Texts expected; // boxes afterwards
    // False makes the line a return, whose quantity and amount columns are stored negated.
    bool receipt = true;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const ArithmeticCase &c, std::ostream *os) { *os << c.name; }

// The settings are the money rounding rule, the price decimals and the price rounding rule.
// Editing is switched on last, so loading the starting texts sets off no recalculation.
TBillLineArithmetic lineFrom(const ArithmeticCase &c)
{
    TBillLineArithmetic line({u8("四舍五入"), 2, u8("四舍五入")});
    line.SetReceipt(c.receipt);
    for (const auto &[box, text] : c.start)
        line.Load(box, QString::fromUtf8(text));
    line.SetEditing(true);
    return line;
}

class LineArithmeticTest : public ::testing::TestWithParam<ArithmeticCase> {};

// Only the boxes listed in a case are compared, and as text: 25 and 25.00 are different results. A
// box left out of the list may hold anything.
TEST_P(LineArithmeticTest, TypingRecomputesTheDependentBoxes)
{
    const ArithmeticCase &c = GetParam();
    TBillLineArithmetic line = lineFrom(c);
    line.Type(c.typed, QString::fromUtf8(c.text));
    for (const auto &[box, text] : c.expected)
        EXPECT_EQ(line.Text(box), QString::fromUtf8(text)) << c.name << " box " << int(box);
}

// A consistent line without discount: 25 × 4 = 100 at 13 %. The tax boxes are left empty, so a tax
// seen in a result was calculated by the change under test.
const Texts priced{{B::Price, "25"}, {B::Quantity, "4"}, {B::Money, "100.00"},
                   {B::Should, "100.00"}, {B::RealPrice, "25"}, {B::TaxRate, "13"}};

INSTANTIATE_TEST_SUITE_P(Cases, LineArithmeticTest, ::testing::Values(
    ArithmeticCase{"quantity at 2.5 and 13 %",
        {{B::Price, "2.5"}, {B::RealPrice, "2.5"}, {B::TaxRate, "13"}}, B::Quantity, "4",
        {{B::Money, "10.00"}, {B::Should, "10.00"}, {B::Kickback, "0.00"}, {B::Tax, "1.30"},
         {B::TaxShould, "11.30"}, {B::KickbackRate, ""}}},
    ArithmeticCase{"quantity with the real price empty",
        {{B::Price, "2.5"}, {B::TaxRate, "13"}, {B::Kickback, "3"}}, B::Quantity, "4",
        {{B::Money, "10.00"}, {B::Should, "10.00"}, {B::Kickback, ""}}},
    ArithmeticCase{"quantity without price or real price", {}, B::Quantity, "4",
        {{B::Money, "0.00"}, {B::Should, "0.00"}, {B::Tax, "0.00"}, {B::TaxShould, "0.00"},
         {B::Kickback, ""}}},
    ArithmeticCase{"quantity with a real price left over", {{B::RealPrice, "3"}}, B::Quantity, "4",
        {{B::Money, "0.00"}, {B::Should, "12.00"}, {B::Kickback, "-12.00"}}},
    ArithmeticCase{"money derives the price", {{B::Quantity, "4"}, {B::RealPrice, "25"}},
        B::Money, "100", {{B::Price, "25"}, {B::Should, "100"}, {B::Tax, "0.00"}}},
    ArithmeticCase{"money with another real price", {{B::Quantity, "4"}, {B::Kickback, "7"}},
        B::Money, "100", {{B::Price, "25"}, {B::Should, "93.00"}}},
    ArithmeticCase{"money with no quantity empties the price", {{B::Price, "9"}}, B::Money, "100",
        {{B::Price, ""}, {B::Should, "100"}}},
    ArithmeticCase{"discount 10 on 100", priced, B::Kickback, "10",
        {{B::Should, "90.00"}, {B::RealPrice, "22.50"}, {B::KickbackRate, "90.00"},
         {B::Tax, "11.70"}, {B::TaxShould, "101.70"}}},
    ArithmeticCase{"actual amount above the money", priced, B::Should, "120",
        {{B::Kickback, "-20.00"}, {B::RealPrice, "30.00"}, {B::KickbackRate, ""}}},
    ArithmeticCase{"real price equal to the price", priced, B::RealPrice, "25.0",
        {{B::Should, "100.00"}, {B::Kickback, "0.00"}, {B::KickbackRate, ""}}},
    ArithmeticCase{"real price below the price", priced, B::RealPrice, "22.5",
        {{B::Should, "90.00"}, {B::Kickback, "10.00"}, {B::KickbackRate, "90"}}},
    ArithmeticCase{"discount rate 80", priced, B::KickbackRate, "80",
        {{B::RealPrice, "20.00"}, {B::Should, "80.00"}, {B::Kickback, "20.00"}}},
    ArithmeticCase{"discount rate emptied",
        {{B::Price, "25"}, {B::Quantity, "4"}, {B::Money, "100.00"}, {B::Should, "80.00"},
         {B::RealPrice, "20"}, {B::KickbackRate, "80"}}, B::KickbackRate, "",
        {{B::RealPrice, "25"}, {B::Should, "100.00"}, {B::Kickback, "0.00"}}},
    ArithmeticCase{"price recomputes money and tax", {{B::Quantity, "4"}, {B::Kickback, "5"},
        {B::TaxRate, "10"}}, B::Price, "2.5",
        {{B::Money, "10.00"}, {B::Should, "5.00"}, {B::Tax, "0.50"}, {B::TaxShould, "5.50"}}},
    ArithmeticCase{"tax derives the rate", {{B::Should, "200.00"}}, B::Tax, "26",
        {{B::TaxRate, "13"}, {B::TaxShould, "226.00"}}},
    ArithmeticCase{"tax without an actual amount empties the rate",
        {{B::TaxRate, "13"}}, B::Tax, "5", {{B::TaxRate, ""}, {B::TaxShould, "5.00"}}},
    ArithmeticCase{"tax rate empty gives no tax", {{B::Should, "80.00"}, {B::Tax, "9.00"}, {B::TaxRate, "13"}},
        B::TaxRate, "", {{B::Tax, "0.00"}, {B::TaxShould, "80.00"}}}),
    [](const auto &info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "quantity at
        // 2.5 and 13 %" becomes quantity_at_2_5_and_13__. The cast is needed because isalnum is
        // undefined for negative char values.
        std::string n = info.param.name;
        for (char &ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

// The money rule 五舍六入 drops a 5 and raises a 6, hence 1.45 and 1.46, while prices follow their own
// rule with the 3 decimals given here. Zero comes out as 0.00 and not as an empty text.
TEST(LineArithmetic, RoundingsUseTwoMoneyDecimalsAndTheConfiguredPriceDecimals)
{
    const TBillLineArithmetic line({u8("五舍六入"), 3, u8("四舍五入")});
    EXPECT_EQ(line.RoundMoney(1.455), "1.45"); // the money rule, always 2 decimals
    EXPECT_EQ(line.RoundMoney(1.456), "1.46");
    EXPECT_EQ(line.RoundMoney(0), "0.00");
    EXPECT_EQ(line.RoundPrice(2.0 / 3), "0.667");
    EXPECT_EQ(TBillLineArithmetic::RoundPercent(1.005 * 100), "100.50");
}

// Typing marks a box as focused, setting its text from code does not. The mark keeps the boxes
// from recalculating one another in circles.
TEST(LineArithmetic, OnlyTheFocusedBoxRecomputes)
{
    TBillLineArithmetic line({u8("四舍五入"), 2, {}});
    line.Load(B::Quantity, "4");
    line.SetEditing(true);
    // Money set by code (not focused) only reaches its column: the price is not derived.
    line.SetText(B::Money, "100");
    EXPECT_EQ(line.Text(B::Price), "");
    EXPECT_EQ(line.ColumnValue(B::Money), 100.0);
    // Outside editing nothing runs, not even the column sync.
    line.SetEditing(false);
    line.Type(B::Quantity, "5");
    EXPECT_EQ(line.Text(B::Money), "100");
    // Load fills the box and not its column, so nothing has written the quantity column: neither
    // the loaded 4 nor the 5 typed outside editing.
    EXPECT_EQ(line.ColumnValue(B::Quantity), std::nullopt);
}

// The boxes show 4 × 25 = 100.00 while the columns take -4 and -100, with tax -10 and total -110.
// Price and tax rate keep their sign, since negating them as well would turn the product positive
// again.
TEST(LineArithmetic, AReturnStoresNegatedColumnsAndPositiveBoxes)
{
    ArithmeticCase c{"return", {{B::Price, "25"}, {B::RealPrice, "25"}, {B::TaxRate, "10"}},
                     B::Quantity, "4", {}, false};
    TBillLineArithmetic line = lineFrom(c);
    std::vector<B> written;
    // Attached after the starting texts are loaded, so the list records only the column writes
    // that typing causes.
    line.columnChanged = [&](B box, TBillLineArithmetic::Column) { written.push_back(box); };
    line.Type(B::Quantity, "4");
    EXPECT_EQ(line.Text(B::Money), "100.00");
    EXPECT_EQ(line.ColumnValue(B::Quantity), -4.0);
    EXPECT_EQ(line.ColumnValue(B::Money), -100.0);
    EXPECT_EQ(line.ColumnValue(B::Should), -100.0);
    EXPECT_EQ(line.ColumnValue(B::Tax), -10.0);
    EXPECT_EQ(line.ColumnValue(B::TaxShould), -110.0);
    EXPECT_EQ(line.ColumnValue(B::Price), 25.0);
    EXPECT_EQ(line.ColumnValue(B::TaxRate), 10.0);
    EXPECT_EQ(written.back(), B::Quantity); // the typed box's own column comes last

    // The discount typed on a return: every nested box keeps its column negated.
    line.Type(B::Kickback, "10");
    EXPECT_EQ(line.ColumnValue(B::Kickback), -10.0);
    EXPECT_EQ(line.ColumnValue(B::Should), -90.0);
    EXPECT_EQ(line.ColumnValue(B::Tax), -9.0);
    EXPECT_EQ(line.ColumnValue(B::TaxShould), -99.0);
}

// The price written through its column also changes the box, and with the price marked that
// recalculates the money as 4 × 2.5 = 10.00. The real price is copied while the mark is still on
// the price, so its own handler stays quiet and the rate of 95 survives.
TEST(LineArithmetic, AProductPickRecomputesThroughThePriceColumn)
{
    TBillLineArithmetic line({u8("四舍五入"), 2, {}});
    // Column and box are loaded separately; neither call fills the other.
    line.LoadColumn(B::Quantity, 4);
    line.Load(B::Quantity, "4");
    line.Load(B::KickbackRate, "95");
    line.SetEditing(true);
    line.Enter(B::Price); // the pick holds the price mark for its copy
    line.SetColumn(B::Price, 2.5);
    line.SetText(B::RealPrice, line.Text(B::Price));
    line.Exit(B::Price);
    EXPECT_EQ(line.Text(B::Money), "10.00");
    EXPECT_EQ(line.ColumnValue(B::Money), 10.0);
    EXPECT_EQ(line.Text(B::RealPrice), "2.5");
    EXPECT_EQ(line.Text(B::KickbackRate), "95"); // kept
}

TEST(LineArithmetic, CalculatedAndStoredAmounts)
{
    const TBillLineArithmetic line({u8("四舍五入"), 2, {}});
    // -90 / -4 gives 22.5: the signs of a return cancel out. Without a quantity there is no
    // result, and an actual amount of 0 falls back to the price.
    EXPECT_EQ(line.RealPriceOf(-4, -90, 25), 22.5);
    EXPECT_EQ(line.RealPriceOf(0, 90, 25), std::nullopt);
    EXPECT_EQ(line.RealPriceOf(4, 0, 25), 25.0);
    EXPECT_EQ(TBillLineArithmetic::KickbackRateOf(30, 25), 120.0); // no test against 100
    EXPECT_EQ(TBillLineArithmetic::KickbackRateOf(25, 25), std::nullopt);
    EXPECT_EQ(TBillLineArithmetic::KickbackRateOf(5, 0), std::nullopt);
    EXPECT_EQ(TBillLineArithmetic::KickbackRateOf(std::nullopt, 25), std::nullopt);

    // For 100, 5 and 17 %: 95.00, 16.15 and 111.15, and a return gives the same with negative
    // signs. The last case fixes the order of rounding: 1.456 + 0.1456 = 1.6016 rounded once would
    // be 1.60, while 1.46 + 0.15 gives the expected 1.61.
    struct { double money, kickback, rate; const char *should, *tax, *taxShould; } cases[] = {
        {100, 5, 17, "95.00", "16.15", "111.15"},
        {-100, -5, 17, "-95.00", "-16.15", "-111.15"},
        {1.456, 0, 10, "1.46", "0.15", "1.61"},
    };
    for (const auto &c : cases) {
        const auto out = line.StoredAmounts(c.money, c.kickback, c.rate);
        EXPECT_EQ(out.should, c.should);
        EXPECT_EQ(out.tax, c.tax);
        EXPECT_EQ(out.taxShould, c.taxShould);
    }
}

// Each key is a change of its own, so the discount passes through 1 before it is 10. The result
// must start from the money of 100.00 each time: taking 10 off the 99.00 left by the first key
// would give 89.00.
TEST(LineArithmetic, KeysTypedOneByOneEndAsTheWholeText)
{
    QLineEdit quantity, kickback;
    TBillLineArithmetic line({u8("四舍五入"), 2, {}});
    for (const auto &[box, text] : priced)
        line.Load(box, QString::fromUtf8(text));
    line.SetEditing(true);
    // textEdited fires for user input and not for setText, so it stands for typing by the user.
    // The box is marked before its text is set because otherwise only its column would change.
    QObject::connect(&quantity, &QLineEdit::textEdited,
                     [&](const QString &t) { line.Enter(B::Quantity); line.SetText(B::Quantity, t); });
    QObject::connect(&kickback, &QLineEdit::textEdited,
                     [&](const QString &t) { line.Enter(B::Kickback); line.SetText(B::Kickback, t); });
    QTest::keyClicks(&kickback, "10");
    EXPECT_EQ(line.Text(B::Should), "90.00");
    EXPECT_EQ(line.Text(B::KickbackRate), "90.00");
    // Releases the discount before the quantity is typed, as moving the focus would.
    line.Exit(B::Kickback);
    QTest::keyClicks(&quantity, "8");
    EXPECT_EQ(line.Text(B::Money), "200.00");
    EXPECT_EQ(line.Text(B::Should), "180.00"); // real price 22.50 × 8
    EXPECT_EQ(line.Text(B::Kickback), "20.00");
}

} // namespace
