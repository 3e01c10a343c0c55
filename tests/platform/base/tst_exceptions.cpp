/*
 * Checks that each exception kind gives its own class name, that a handler for the base still sees
 * the kind that was thrown, and that the message survives both as a QString and as bytes.
 */
#include "platform/base/Exceptions.h"
#include <gtest/gtest.h>

TEST(Exceptions, ClassNamesAreTheirOwn)
{
    EXPECT_EQ(Exception("x").className(), "Exception");
    EXPECT_EQ(EAbort().className(), "EAbort");
    EXPECT_EQ(EDatabaseError("x").className(), "EDatabaseError");
    EXPECT_EQ(EConvertError("x").className(), "EConvertError");
    EXPECT_EQ(ERangeError("x").className(), "ERangeError");
}

TEST(Exceptions, CaughtByKindThroughTheBase)
{
    try {
        throw EConvertError(QStringLiteral("'abc' is not a valid date"));
    } catch (const Exception &e) {
        EXPECT_EQ(e.className(), "EConvertError");
        EXPECT_EQ(e.message(), "'abc' is not a valid date");
        EXPECT_STREQ(e.what(), "'abc' is not a valid date");
        EXPECT_NE(dynamic_cast<const EConvertError *>(&e), nullptr);
        EXPECT_EQ(dynamic_cast<const EDatabaseError *>(&e), nullptr);
    }
    EXPECT_THROW(Abort(), EAbort);
}

TEST(Exceptions, MessageKeepsChineseText)
{
    EDatabaseError e(QStringLiteral("数据库操作错误"));
    // what() hands out UTF-8 bytes, so they are decoded as such before the comparison.
    EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("数据库操作错误"));
}
