// Names compared and written in upper case as Qt's case folding has them, ASCII without it.
#include "platform/text/Names.h"

#include <gtest/gtest.h>

TEST(Names, SameNameIsQtsCaseInsensitiveEquality)
{
    const char16_t kelvin[] = u"\u212A";
    const QString pairs[][2] = {
        {"BILL_ID", "BILL_ID"},   {"bill_id", "BILL_ID"}, {"Bill_Id", "bILL_iD"}, {"BILL_ID", "BILL_IE"},
        {"BILL_ID", "BILL_I"},    {"@", "`"},             {"[", "{"},             {"A1", "a1"},
        {"", ""},                 {"名称", "名称"},        {"名称a", "名称A"},       {"名称", "名稱"},
        {QString::fromUtf16(kelvin), "k"}, {"ÄB", "äb"},
    };
    for (const auto &p : pairs)
        EXPECT_EQ(text::sameName(p[0], p[1]), p[0].compare(p[1], Qt::CaseInsensitive) == 0)
            << qPrintable(p[0]) << " " << qPrintable(p[1]);
}

TEST(Names, UpperNameIsToUpper)
{
    for (const QString name : {"BILL_ID", "bill_id", "Bill_1", "", "名称a", "äb", "ß"})
        EXPECT_EQ(text::upperName(name), name.toUpper()) << qPrintable(name);
    // A name with nothing to change is the same string.
    const QString upper = QStringLiteral("ENDPRODUCT_ID");
    EXPECT_EQ(text::upperName(upper).constData(), upper.constData());
}
