// The linked arithmetic of a stock-take record, one typed change per case.
#include "registers/products/StockTakeArithmeticUnit.h"

#include <gtest/gtest.h>

namespace {

using E = TStockTakeEdit;

// One typed change: the record's texts before it, the edit and the text typed, and the fields
// expected to be written. The typed field itself is not among them.
struct Case
{
    const char *name;
    QHash<QString, QString> before;
    E typed; // the edit typed into (it has the focus)
    QString typedText;
    QHash<QString, QString> expected; // the fields the change wrote
};

// The rules are difference = counted - book and money = difference * price. With 118 counted
// against 120 on the books at 3.5, that is -2 and -7.00. Worked backwards, a typed difference of
// -3 gives a book quantity of 118 + 3 = 121, and typed money of -7 over -2 gives the price 3.50.
TEST(StockTakeArithmetic, EachTypedEditCarriesThroughTheRecord)
{
    const QHash<QString, QString> counted120 = {{"BEHOVE_NUMBER", "120"}, {"FACT_NUMBER", "120"},
                                                 {"CHECK_NUMBER", "0"}, {"CHECK_PRICE", "3.5"},
                                                 {"CHECK_MONEY", "0.00"}};
    QHash<QString, QString> counted118 = counted120;
    counted118["FACT_NUMBER"] = "118";
    counted118["CHECK_NUMBER"] = "-2";
    counted118["CHECK_MONEY"] = "-7.00";
    // With a difference of 0 there is nothing to divide the money by, so typed money changes no
    // other field.
    QHash<QString, QString> even = counted120;
    const std::vector<Case> cases = {
        {"counted sets difference and money", counted120, E::Fact, "118",
         {{"CHECK_NUMBER", "-2"}, {"CHECK_MONEY", "-7.00"}}},
        {"difference sets book and money", counted118, E::Check, "-3",
         {{"BEHOVE_NUMBER", "121"}, {"CHECK_MONEY", "-10.50"}}},
        {"book sets difference and money", counted120, E::Behove, "121",
         {{"CHECK_NUMBER", "-1"}, {"CHECK_MONEY", "-3.50"}}},
        {"price sets money", counted118, E::Price, "4", {{"CHECK_MONEY", "-8.00"}}},
        {"money sets price", counted118, E::Money, "-7", {{"CHECK_PRICE", "3.50"}}},
        {"money with no difference leaves the price", even, E::Money, "-7", {}},
        {"empty texts count as 0", {}, E::Fact, "5", {{"CHECK_NUMBER", "5"}, {"CHECK_MONEY", "0.00"}}},
        {"second counted sets second difference", {{"BEHOVE_NUMBER_NEW", "10"}}, E::FactNew, "7.5",
         {{"CHECK_NUMBER_NEW", "-2.5"}}},
        {"second difference sets second book", {{"FACT_NUMBER_NEW", "7"}}, E::CheckNew, "-1",
         {{"BEHOVE_NUMBER_NEW", "8"}}},
        {"second book sets second difference", {{"FACT_NUMBER_NEW", "7"}}, E::BehoveNew, "9",
         {{"CHECK_NUMBER_NEW", "-2"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QHash<QString, QString> values = c.before;
        // The new text is in the record before the rules run, as they take their numbers from it.
        // The typed edit is then passed twice, as the changed one and as the focused one.
        values[StockTakeFieldName(c.typed)] = c.typedText;
        EXPECT_EQ(ApplyStockTakeChange(values, c.typed, c.typed, {}), c.expected);
    }
}

// Here the changed edit and the focused one differ. Book quantity and price then write nothing,
// while the counted quantity still gives 118 - 120 = -2.
TEST(StockTakeArithmetic, FocusBoundRulesDoNotActForAnUnfocusedEdit)
{
    // A book quantity written without the focus (a new record's copy) leaves the difference.
    QHash<QString, QString> values = {{"BEHOVE_NUMBER", "120"}, {"FACT_NUMBER", "118"}};
    EXPECT_TRUE(ApplyStockTakeChange(values, E::Behove, E::Fact, {}).isEmpty());
    EXPECT_TRUE(ApplyStockTakeChange(values, E::Price, E::Fact, {}).isEmpty());
    // The counted quantity acts always.
    EXPECT_EQ(ApplyStockTakeChange(values, E::Fact, E::Price, {}).value("CHECK_NUMBER"), "-2");
}

} // namespace
