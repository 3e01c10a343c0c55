/*
 * Checks that a hash differs from call to call yet verifies just the exact text, and that stored
 * clear text is still accepted but reported as MatchLegacy, so that a caller can tell when to
 * replace it.
 */
#include "shell/users/PasswordUnit.h"

#include <gtest/gtest.h>

TEST(PasswordUnit, HashIsSaltedAndVerifiesOnlyTheTypedText)
{
    const QString a = HashPassword(QStringLiteral("口令 1"));
    const QString b = HashPassword(QStringLiteral("口令 1"));
    EXPECT_TRUE(IsPasswordHash(a));
    // Equal passwords must give different hashes, so a stored hash can be tested only through
    // CheckPassword, not by hashing again and comparing.
    EXPECT_NE(a, b);
    EXPECT_LE(a.size(), 128); // USE_PASSWORD is 128 wide
    EXPECT_EQ(CheckPassword(QStringLiteral("口令 1"), a), TPasswordCheck::Match);
    EXPECT_EQ(CheckPassword(QStringLiteral("口令 1"), b), TPasswordCheck::Match);
    EXPECT_EQ(CheckPassword(QStringLiteral("口令 1 "), a), TPasswordCheck::Mismatch);
    EXPECT_EQ(CheckPassword(QStringLiteral("口令1"), a), TPasswordCheck::Mismatch);
    EXPECT_EQ(CheckPassword(QString(), a), TPasswordCheck::Mismatch);
}

TEST(PasswordUnit, ClearTextOfAnOlderDatabaseMatchesExactly)
{
    EXPECT_FALSE(IsPasswordHash(QStringLiteral("864")));
    EXPECT_EQ(CheckPassword(QStringLiteral("864"), QStringLiteral("864")),
              TPasswordCheck::MatchLegacy);
    EXPECT_EQ(CheckPassword(QStringLiteral("864 "), QStringLiteral("864")),
              TPasswordCheck::Mismatch);
    EXPECT_EQ(CheckPassword(QStringLiteral("86"), QStringLiteral("864")),
              TPasswordCheck::Mismatch);
    // An empty stored password counts as clear text and matches empty input.
    EXPECT_EQ(CheckPassword(QString(), QString()), TPasswordCheck::MatchLegacy);
}
