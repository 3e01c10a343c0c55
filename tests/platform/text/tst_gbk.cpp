#include "platform/text/Gbk.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

TEST(Gbk, RoundTripsChineseAsciiAndMixed)
{
    for (const QString &s : {QString("产品编号"), QString("ABC-123"), QString("晴川duzazor 2008年09月"),
                             QString()}) {
        bool ok = false;
        const QByteArray bytes = gbk::encode(s, &ok);
        EXPECT_TRUE(ok) << s.toStdString();
        EXPECT_EQ(bytes.size(), gbk::byteLength(s));
        bool back = false;
        EXPECT_EQ(gbk::decode(bytes, &back), s);
        EXPECT_TRUE(back);
    }
    // Known code: 啊 is B0 A1 in GBK.
    EXPECT_EQ(gbk::encode("啊"), QByteArray("\xB0\xA1"));
}

TEST(Gbk, UnmappableAndInvalidAreMarked)
{
    bool ok = true;
    EXPECT_EQ(gbk::encode(QString::fromUtf8("a\xF0\x9F\x98\x80" "b"), &ok), QByteArray("a?b"));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(gbk::isEncodable(QString::fromUtf8("\xF0\x9F\x98\x80")));
    ok = true;
    EXPECT_EQ(gbk::decode(QByteArray("a\xB0"), &ok), QString("a") + QChar(0xFFFD));
    EXPECT_FALSE(ok);
}

// The code page's one one-byte character beyond ASCII: the euro sign is the byte 0x80.
TEST(Gbk, EuroSignIsTheOneByte80)
{
    const QString text = QString::fromUtf8("价格\xE2\x82\xAC" "5");
    bool ok = false;
    EXPECT_EQ(gbk::encode(text, &ok), QByteArray("\xBC\xDB\xB8\xF1\x80" "5"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(gbk::decode(QByteArray("\x80" "5\xBC\xDB"), &ok), QString::fromUtf8("\xE2\x82\xAC" "5价"));
    EXPECT_TRUE(ok);
    // Sorted by its byte: after ASCII, before the double-byte characters.
    EXPECT_GT(gbk::compare(QString::fromUtf8("\xE2\x82\xAC"), "z"), 0);
    EXPECT_LT(gbk::compare(QString::fromUtf8("\xE2\x82\xAC"), QString::fromUtf8("阿")), 0);
}

TEST(Gbk, ByteWidthsAndCutting)
{
    struct Case { QString text; int width; QString cut; };
    const Case cases[] = {
        {"ABCDE", 3, "ABC"},
        {"中文字", 3, "中"},     // an odd width never splits a character
        {"中文字", 4, "中文"},
        {"a中b", 2, "a"},
        {"a中b", 3, "a中"},
        {"a中b", 0, ""},
        {"abc", 10, "abc"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gbk::cutToBytes(c.text, c.width), c.cut) << c.text.toStdString() << " " << c.width;
    EXPECT_EQ(gbk::byteLength("a中b"), 4);
    EXPECT_EQ(gbk::byteLength("产品"), 4);
}

TEST(Gbk, SortsInCodePageOrder)
{
    // GBK orders the common characters by pinyin: 阿 (a) < 北 (bei) < 长 (chang) < 张 (zhang).
    QStringList names{"张三", "北京", "阿里", "长沙", "Zoo", "apple"};
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return gbk::compare(a, b) < 0; });
    EXPECT_EQ(names, (QStringList{"Zoo", "apple", "阿里", "北京", "长沙", "张三"}));
    EXPECT_EQ(gbk::compare("ab", "ab"), 0);
    EXPECT_LT(gbk::compare("ab", "abc"), 0);
    EXPECT_GT(gbk::compare("中", "a"), 0);
}
