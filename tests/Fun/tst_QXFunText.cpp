// Text and date helpers, and the menu lock of the main window.
#include "Fun/QXFun.h"
#include "platform/text/Gbk.h"
#include "platform/ui/Controls.h"
#include "support/MessageResponder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

struct TokenCase
{
    const char *text;
    const char *separator;
    int n;
    const char *expected;
};

class GetTokenTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(GetTokenTest, Cuts)
{
    const TokenCase &c = GetParam();
    EXPECT_EQ(GetToken(QString::fromUtf8(c.text), QString::fromUtf8(c.separator), c.n),
              QString::fromUtf8(c.expected))
        << c.text << " " << c.n;
}

INSTANTIATE_TEST_SUITE_P(Cases, GetTokenTest, ::testing::Values(
    TokenCase{"C:\\data\\a.doc", "\\", -1, "a.doc"},
    TokenCase{"C:\\data\\a.doc", "\\", 1, "data"},
    TokenCase{"C:\\data\\a.doc", "\\", 2, "a.doc"},
    TokenCase{"C:\\data\\a.doc", "\\", 3, ""},
    TokenCase{"C:\\data\\a.doc", "\\", 0, ""},
    TokenCase{"a.doc", "\\", -1, "a.doc"},
    TokenCase{"a.doc", "\\", 1, ""},
    TokenCase{"", "\\", -1, ""},
    TokenCase{"a\\", "\\", -1, ""},
    TokenCase{"a\\\\b", "\\", 1, ""},        // empty piece between two separators
    TokenCase{"a\\\\b", "\\", 2, "b"},
    TokenCase{"产品||规格||单位", "||", 1, "规格"},
    TokenCase{"产品||规格||单位", "||", -1, "单位"},
    TokenCase{"a,b", "", -1, "a,b"},         // no separator to look for
    TokenCase{"a,b", "", 1, ""},
    TokenCase{"a,b,c", ",", -2, ""}));

TEST(HasOddHighBytesTest, CountsBytesAbove159)
{
    const QString text = QString::fromUtf8("a中文b"); // a D6 D0 CE C4 b
    EXPECT_FALSE(HasOddHighBytes(text, 1));
    EXPECT_TRUE(HasOddHighBytes(text, 2));
    EXPECT_FALSE(HasOddHighBytes(text, 3));
    EXPECT_TRUE(HasOddHighBytes(text, 4));
    EXPECT_FALSE(HasOddHighBytes(text, 100));
    EXPECT_FALSE(HasOddHighBytes(text, -1));
}

// Byte widths of the lines of a wrapped text.
QList<int> lineBytes(const QString &wrapped)
{
    QList<int> widths;
    for (const QString &line : wrapped.split(QStringLiteral("\r\n")))
        widths.append(gbk::byteLength(line));
    return widths;
}

TEST(WrapGbkTextTest, ChineseLinesCountTheInsertedBreaks)
{
    const QString twenty = QString::fromUtf8("一二三四五六七八九十壹贰叁肆伍陆柒捌玖拾");
    const QString wrapped = WrapGbkText(twenty, 20);
    const QStringList lines = wrapped.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].size(), 10);
    EXPECT_EQ(lines[1].size(), 9);
    EXPECT_EQ(lines[2].size(), 1);
    EXPECT_EQ(QString(wrapped).remove(QStringLiteral("\r\n")), twenty);
}

TEST(WrapGbkTextTest, PlainLettersBreakAfterOneLessThanTheWidth)
{
    const QString letters(45, u'x');
    EXPECT_EQ(lineBytes(WrapGbkText(letters, 20)), (QList<int>{19, 19, 7}));
    EXPECT_EQ(WrapGbkText(QStringLiteral("abcdefghij"), 20), QStringLiteral("abcdefghij"));
}

// In mixed text a break never falls between the two bytes of a character; the text comes
// back whole when the breaks are taken out.
TEST(WrapGbkTextTest, MixedTextNeverSplitsACharacter)
{
    const QStringList texts = {
        QString::fromUtf8("a中b文c字d符e串f测g试h"),
        QString::fromUtf8("备注：ABC公司123号仓库，2004年5月6日入库，数量12件。"),
        QString::fromUtf8("x中"),
        QString::fromUtf8("ab中文cd字符ef"),
    };
    for (const QString &text : texts) {
        for (int n = 2; n <= 12; ++n) {
            const QString wrapped = WrapGbkText(text, n);
            EXPECT_EQ(QString(wrapped).remove(QStringLiteral("\r\n")), text) << n;
            for (int width : lineBytes(wrapped))
                EXPECT_LE(width, n) << text.toStdString() << " n=" << n;
            bool ok = false;
            gbk::decode(gbk::encode(wrapped), &ok);
            EXPECT_TRUE(ok);
        }
    }
}

TEST(WrapGbkTextTest, MixedTextBreaksWhereTheLineRuleSays)
{
    // Width 4: position 5 is 'c' after the two bytes of 中: the break goes before 'c', not
    // between the bytes of 中; at position 10 ('f' after 'e') it goes one byte earlier.
    EXPECT_EQ(WrapGbkText(QString::fromUtf8("ab中cdefgh"), 4),
              QString::fromUtf8("ab中\r\ncd\r\nefgh"));
    // Position 5 is the first byte of 文: the line keeps four bytes.
    EXPECT_EQ(WrapGbkText(QString::fromUtf8("ab中文"), 4), QString::fromUtf8("ab中\r\n文"));
}

TEST(WrapGbkTextTest, DegenerateWidthsLeaveTheText)
{
    EXPECT_EQ(WrapGbkText(QStringLiteral("abc"), 0), QStringLiteral("abc"));
    EXPECT_EQ(WrapGbkText(QStringLiteral("abc"), 1), QStringLiteral("abc"));
    EXPECT_EQ(WrapGbkText(QString(), 10), QString());
}

// The search starts again after each replacement, so what a replacement makes with the text in
// front of it is replaced as well; a rewriting that would never end is done in one pass.
TEST(ReplaceAllTest, ReplacesWhatAReplacementMakesAgain)
{
    struct Case
    {
        const char *text, *from, *to, *result;
    };
    const Case cases[] = {
        {"aab", "ab", "b", "b"},         // aab -> ab -> b
        {"aaab", "ab", "ba", "baaa"},    // the b moves to the front step by step
        {"abab", "ab", "", ""},
        {"xaabbx", "ab", "", "xx"},      // aabb -> ab -> nothing
        {"aab", "ab", "bbaa", "abbaa"},  // keeps making "ab" for ever: one pass
        {"no match", "ab", "b", "no match"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReplaceAll(QString::fromUtf8(c.text), QString::fromUtf8(c.from),
                             QString::fromUtf8(c.to)),
                  QString::fromUtf8(c.result))
            << c.text << " " << c.from << " -> " << c.to;
}

TEST(ReplaceAllTest, OnePassEndsEvenWhenTheReplacementHoldsTheText)
{
    EXPECT_EQ(ReplaceAll(QStringLiteral("SELECT * FROM QX_ENDPRODUCT_COST_TABLE A, "
                                         "QX_ENDPRODUCT_COST_TABLE B"),
                         QStringLiteral("QX_ENDPRODUCT_COST_TABLE"),
                         QStringLiteral("QX_ENDPRODUCT_COST200809_TABLE")),
              QStringLiteral("SELECT * FROM QX_ENDPRODUCT_COST200809_TABLE A, "
                             "QX_ENDPRODUCT_COST200809_TABLE B"));
    EXPECT_EQ(ReplaceAll(QStringLiteral("aXa"), QStringLiteral("a"), QStringLiteral("aa")),
              QStringLiteral("aaXaa"));
    EXPECT_EQ(ReplaceAll(QStringLiteral("abc"), QString(), QStringLiteral("z")),
              QStringLiteral("abc"));
    EXPECT_EQ(ReplaceAll(QStringLiteral("Abc"), QStringLiteral("a"), QStringLiteral("z")),
              QStringLiteral("Abc")); // letter case counts
}

struct DateCase
{
    const char *text;
    bool valid;
};

class DateTextTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateTextTest, Checks)
{
    const DateCase &c = GetParam();
    testhelpers::MessageResponder boxes;
    const QString caption = QString::fromUtf8("单据日期");
    EXPECT_EQ(CheckDateText(QString::fromUtf8(c.text), caption), c.valid) << c.text;
    if (c.valid || *c.text == 0) {
        EXPECT_EQ(boxes.count(), 0) << c.text;
    } else {
        ASSERT_EQ(boxes.count(), 1) << c.text;
        EXPECT_EQ(boxes.last().text,
                  QString::fromUtf8("错误的单据日期,正确的单据日期格式是:\"2000-09-18\" "));
        EXPECT_EQ(boxes.last().caption, QString::fromUtf8("提示信息"));
        EXPECT_EQ(boxes.last().icon, ui::MessageIcon::Warning);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DateTextTest, ::testing::Values(
    DateCase{"2004-05-06", true},
    DateCase{"2000-02-29", true},
    DateCase{" 2004-05-06 ", true},
    DateCase{"", false},            // silently
    DateCase{"2004-5-6", false},    // a real date, but not ten characters
    DateCase{"2004-5-016", false},  // ten characters, not the written form
    DateCase{"2004-02-30", false},
    DateCase{"1900-02-29", false},
    DateCase{"2004/05/06", false},
    DateCase{"0000-01-01", false},
    DateCase{"2004-13-01", false},
    DateCase{"abcd-ef-gh", false},
    DateCase{" ", false}));

// A main menu with items of each Tag on the second level, and a tool bar.
struct MainWindowMenus
{
    QMenuBar bar;
    QToolBar tools;
    QMap<int, QAction *> item; // by Tag
    QMap<int, QAction *> tool;
    QAction *topLevel = nullptr;
    QAction *nested = nullptr;

    MainWindowMenus()
    {
        QMenu *menu = bar.addMenu(QStringLiteral("业务"));
        topLevel = menu->menuAction();
        ui::setTag(topLevel, 100);
        for (int t : {10, 20, 100, 200, 300, 0}) {
            item[t] = menu->addAction(QString::number(t));
            ui::setTag(item[t], t);
            tool[t] = tools.addAction(QString::number(t));
            ui::setTag(tool[t], t);
        }
        QMenu *sub = menu->addMenu(QStringLiteral("更多"));
        nested = sub->addAction(QStringLiteral("third level"));
        ui::setTag(nested, 100);
    }

    QList<int> disabledItems() const
    {
        QList<int> tags;
        for (auto it = item.begin(); it != item.end(); ++it)
            if (!it.value()->isEnabled())
                tags.append(it.key());
        return tags;
    }
    QList<int> disabledTools() const
    {
        QList<int> tags;
        for (auto it = tool.begin(); it != tool.end(); ++it)
            if (!it.value()->isEnabled())
                tags.append(it.key());
        return tags;
    }
};

TEST(LockMainMenuTest, LockTwiceUnlockOnceStaysLocked)
{
    MainWindowMenus w;
    int counter = 0, counter2 = 0;
    LockMainMenu(&w.tools, &w.bar, false, counter, counter2, false);
    EXPECT_EQ(w.disabledItems(), (QList<int>{100, 300}));
    EXPECT_EQ(w.disabledTools(), (QList<int>{100, 300}));
    LockMainMenu(&w.tools, &w.bar, false, counter, counter2, false);
    EXPECT_EQ(counter, 2);
    LockMainMenu(&w.tools, &w.bar, true, counter, counter2, false);
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(w.disabledItems(), (QList<int>{100, 300}));
    LockMainMenu(&w.tools, &w.bar, true, counter, counter2, false);
    EXPECT_EQ(counter, 0);
    EXPECT_TRUE(w.disabledItems().isEmpty());
    EXPECT_TRUE(w.disabledTools().isEmpty());
    EXPECT_EQ(counter2, 0);
    // Only the second level: the top-level entry and the items of a submenu stay as they were.
    EXPECT_TRUE(w.topLevel->isEnabled());
    EXPECT_TRUE(w.nested->isEnabled());
}

TEST(LockMainMenuTest, SecondKindUsesItsOwnCounterAndTags)
{
    MainWindowMenus w;
    int counter = 0, counter2 = 0;
    LockMainMenu(&w.tools, &w.bar, false, counter, counter2, true);
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(counter2, 1);
    EXPECT_EQ(w.disabledItems(), (QList<int>{200, 300}));
    EXPECT_EQ(w.disabledTools(), (QList<int>{200}));
    LockMainMenu(&w.tools, &w.bar, true, counter, counter2, true);
    EXPECT_TRUE(w.disabledItems().isEmpty());
}

TEST(LockMainMenuTest, NoMainMenuDoesNothing)
{
    MainWindowMenus w;
    int counter = 0, counter2 = 0;
    LockMainMenu(&w.tools, nullptr, false, counter, counter2, false);
    EXPECT_EQ(counter, 0);
    EXPECT_TRUE(w.disabledTools().isEmpty());
    LockMainMenu(nullptr, &w.bar, false, counter, counter2, false); // no tool bar: menus only
    EXPECT_EQ(w.disabledItems(), (QList<int>{100, 300}));
}

// A stray enable without a disable must not leave a count below zero that would keep the
// next window's lock from taking hold.
TEST(LockMainMenuTest, StrayEnableDoesNotSpoilTheNextLock)
{
    MainWindowMenus w;
    int counter = 0, counter2 = 0;
    LockMainMenu(&w.tools, &w.bar, true, counter, counter2, false);
    EXPECT_EQ(counter, 0);
    LockMainMenu(&w.tools, &w.bar, false, counter, counter2, false);
    EXPECT_EQ(w.disabledItems(), (QList<int>{100, 300}));
}

TEST(LockSecondMenuTest, TenAndTwentyWithTheProductItems)
{
    MainWindowMenus w;
    int counter = 0, counter2 = 0;
    LockSecondMenu(&w.tools, &w.bar, false, counter, counter2, false);
    EXPECT_EQ(w.disabledItems(), (QList<int>{10, 300}));
    EXPECT_EQ(w.disabledTools(), (QList<int>{10, 300}));
    LockSecondMenu(&w.tools, &w.bar, false, counter, counter2, true);
    EXPECT_EQ(w.disabledItems(), (QList<int>{10, 20, 300}));
    LockSecondMenu(&w.tools, &w.bar, true, counter, counter2, false);
    EXPECT_EQ(w.disabledItems(), (QList<int>{20})); // the first kind enables 300 again
    LockSecondMenu(&w.tools, &w.bar, true, counter, counter2, true);
    EXPECT_TRUE(w.disabledItems().isEmpty());
}

TEST(LockMainMenuTest, TagOnTheToolButtonItself)
{
    QMenuBar bar;
    bar.addMenu(QStringLiteral("业务"));
    QToolBar tools;
    auto *button = new QToolButton;
    button->setText(QStringLiteral("销售"));
    ui::setTag(button, 100);
    QAction *action = tools.addWidget(button);
    int counter = 0, counter2 = 0;
    LockMainMenu(&tools, &bar, false, counter, counter2, false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(action->isEnabled());
    LockMainMenu(&tools, &bar, true, counter, counter2, false);
    EXPECT_TRUE(button->isEnabled());
}

} // namespace
