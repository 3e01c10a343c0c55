// The sale rules of the line arithmetic and the client price of the sale pick, without a
// window: money decimals, the actual amount always computed, the client price chain's result
// and the real price that keeps what the amount gives unless the rate was typed or derived
// from a price.
#include "bills/entry/BillLineArithmeticUnit.h"
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using B = TLineBox;
using Texts = std::map<B, const char *>;

TBillLineArithmetic saleLine(int moneyDecimals, const Texts &start)
{
    TBillLineArithmetic line({u8("四舍五入"), 2, u8("四舍五入"), moneyDecimals, true});
    for (const auto &[box, text] : start)
        line.Load(box, QString::fromUtf8(text));
    line.SetEditing(true);
    return line;
}

void expectTexts(const TBillLineArithmetic &line, const Texts &expected)
{
    for (const auto &[box, text] : expected)
        EXPECT_EQ(line.Text(box), QString::fromUtf8(text)) << "box " << int(box);
}

TEST(SaleLineArithmetic, TypedBoxesFollowTheSaleRules)
{
    struct Case
    {
        const char *name;
        int decimals;
        Texts start;
        B typed;
        const char *text;
        Texts expected;
    } cases[] = {
        {"money at 3 decimals", 3, {{B::Price, "1.2345"}}, B::Quantity, "2",
         {{B::Money, "2.469"}, {B::Should, "2.469"}}},
        // Money typed with real price equal to the price: still money less the discount.
        {"money less discount", 2,
         {{B::Quantity, "4"}, {B::Price, "25"}, {B::RealPrice, "25"}, {B::Kickback, "10"}},
         B::Money, "100", {{B::Should, "90.00"}}},
        // A rate of 0 typed, or emptied: the real price is the price.
        {"rate 0", 2,
         {{B::Quantity, "4"}, {B::Price, "25"}, {B::Money, "100.00"}, {B::KickbackRate, "80"}},
         B::KickbackRate, "0", {{B::RealPrice, "25"}, {B::Should, "100.00"}, {B::Kickback, "0.00"}}},
        {"rate emptied", 2,
         {{B::Quantity, "4"}, {B::Price, "25"}, {B::Money, "100.00"}, {B::KickbackRate, "80"}},
         B::KickbackRate, "", {{B::RealPrice, "25"}, {B::Should, "100.00"}}},
        {"rate 80", 2, {{B::Quantity, "4"}, {B::Price, "25"}, {B::Money, "100.00"}},
         B::KickbackRate, "80", {{B::RealPrice, "20.00"}, {B::Should, "80.00"}, {B::Kickback, "20.00"}}},
        // Fault mended: an actual amount above the money leaves the real price it gives (the
        // rate of 120 is not shown) instead of the list price.
        {"actual above the money", 2,
         {{B::Quantity, "4"}, {B::Price, "25"}, {B::Money, "100.00"}, {B::RealPrice, "25"}},
         B::Should, "120", {{B::Kickback, "-20.00"}, {B::RealPrice, "30.00"}, {B::KickbackRate, ""}}},
        // Fault mended: actual 123.45 at price 1000 shows 123.45, not 123.50 from the rounded rate.
        {"actual 123.45 at 1000", 2,
         {{B::Quantity, "1"}, {B::Price, "1000"}, {B::Money, "1000.00"}, {B::RealPrice, "1000"}},
         B::Should, "123.45", {{B::RealPrice, "123.45"}, {B::KickbackRate, "12.35"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBillLineArithmetic line = saleLine(c.decimals, c.start);
        line.Type(c.typed, QString::fromUtf8(c.text));
        expectTexts(line, c.expected);
    }
}

TEST(SaleLineArithmetic, TheClientPriceSetsTheRealPriceAndTheRate)
{
    struct Case
    {
        const char *name;
        Texts start;           // after the list price was picked
        const char *clientPrice; // as the pick finds it: stored, or a rate by RoundPrice
        Texts expected;
        const char *quantityAfter; // then typed into the quantity box
        Texts afterQuantity;
    } cases[] = {
        {"kind pays 90 %", {{B::Price, "100"}, {B::RealPrice, "100"}}, "90.00",
         {{B::Price, "100"}, {B::RealPrice, "90.00"}, {B::KickbackRate, "90.00"}}, "2",
         {{B::Money, "200.00"}, {B::Should, "180.00"}, {B::Kickback, "20.00"}}},
        {"no price found", {{B::Price, "100"}, {B::RealPrice, "100"}}, "",
         {{B::RealPrice, "100"}, {B::KickbackRate, ""}}, "2", {{B::Should, "200.00"}}},
        // Fault mended: a kind rate of 110 keeps the real price 110.00 that 330 for 3 units
        // gives, shown as RoundPrice wrote it.
        {"rate 110", {{B::Quantity, "3"}, {B::Price, "100"}, {B::Money, "300.00"}, {B::RealPrice, "100"}},
         "110.00", {{B::RealPrice, "110.00"}, {B::Should, "330.00"}, {B::KickbackRate, ""}}, "3",
         {{B::Should, "330.00"}}},
        // Fault mended: a special price of 0 stays 0, and so does the next quantity's charge.
        {"special price 0", {{B::Quantity, "1"}, {B::Price, "100"}, {B::Money, "100.00"}, {B::RealPrice, "100"}},
         "0", {{B::RealPrice, "0.00"}, {B::Should, "0.00"}, {B::KickbackRate, "0.00"}}, "2",
         {{B::Money, "200.00"}, {B::Should, "0.00"}, {B::Kickback, "200.00"}}},
        // A product without a list price takes the special price as its price: no rate.
        {"no list price", {{B::Quantity, "2"}}, "80",
         {{B::Price, "80"}, {B::RealPrice, "80"}, {B::Should, "160.00"}, {B::KickbackRate, ""}},
         "2", {{B::Should, "160.00"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBillLineArithmetic line = saleLine(2, c.start);
        line.Enter(B::Price); // the pick holds the price's mark
        line.PriceForClient(QString::fromUtf8(c.clientPrice));
        line.Exit(B::Price);
        expectTexts(line, c.expected);
        line.Type(B::Quantity, QString::fromUtf8(c.quantityAfter));
        expectTexts(line, c.afterQuantity);
    }
}

} // namespace

namespace {

// Fault mended: a real price that reads 0 without a client's price of 0 behind it is none, so
// a price typed on a line without one and then a new quantity charge the price.
TEST(SaleLineArithmetic, ARealPriceOfZeroChargesZeroOnlyWhenTheClientsPriceGaveIt)
{
    struct Case
    {
        const char *name;
        Texts start;
        const char *clientPrice; // none: no pick
        const char *should;      // after price 10 (unless priced by the pick) and quantity 2
    } cases[] = {
        {"shown 0 without a price", {{B::Quantity, "1"}, {B::RealPrice, "0"}}, nullptr, "20.00"},
        {"shown empty", {{B::Quantity, "1"}}, nullptr, "20.00"},
        {"client's price 0", {{B::Quantity, "1"}, {B::Price, "10"}, {B::RealPrice, "10"}}, "0", "0.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBillLineArithmetic line = saleLine(2, c.start);
        if (c.clientPrice) {
            line.Enter(B::Price);
            line.PriceForClient(QString::fromUtf8(c.clientPrice));
            line.Exit(B::Price);
        } else {
            line.Type(B::Price, QStringLiteral("10"));
        }
        line.Type(B::Quantity, QStringLiteral("2"));
        EXPECT_EQ(line.Text(B::Should), QString::fromUtf8(c.should));
    }
}

} // namespace
