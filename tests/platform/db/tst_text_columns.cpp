// Text columns: GBK order, widths in GBK bytes, empty texts, memo texts.
#include "platform/db/Database.h"
#include "platform/db/Functions.h"
#include "platform/text/Gbk.h"
#include "support/DbFixture.h"
#include "support/EngineCode.h"

#include <gtest/gtest.h>

using testhelpers::engineCode;

// Every test starts with a fresh table P. NAME holds only four GBK bytes, that is four ASCII
// letters or two Chinese characters, so very short texts already reach the limit. The inserts
// leave out ID because SQLite fills an INTEGER PRIMARY KEY itself.
class DbTextColumns : public DbTest
{
protected:
    void SetUp() override
    {
        db.execScript(QStringLiteral(
            "CREATE TABLE P (ID INTEGER PRIMARY KEY, NAME VARCHAR(4), UNIT VARCHAR(10), "
            "NOTE MEMO, N FLOAT);"
            "CREATE INDEX P_NAME ON P (NAME);"));
    }
    // Gives the engine's code instead of letting the error end the test: 0 for a stored row,
    // db::ValueTooLarge for a name that is too wide.
    int insertName(const QString &name)
    {
        return engineCode([&] {
            db.exec(QStringLiteral("INSERT INTO P (NAME) VALUES (:NAME)"), {{QStringLiteral("NAME"), name}});
        });
    }
    // Keeps the rows in the order the engine delivers them, so the caller can compare the order as
    // well as the content. Only column 0 is read.
    QStringList names(const char *sql)
    {
        db::Statement st = db.prepare(QString::fromUtf8(sql));
        QStringList out;
        while (st.step())
            out << st.text(0);
        return out;
    }
};

TEST_F(DbTextColumns, ChineseNamesSortInGbkOrder)
{
    // Pinyin order for these (GBK bytes), unlike their Unicode order 张 < 李 < 王 < 赵 < 阿.
    const QStringList input{QStringLiteral("赵六"), QStringLiteral("张三"), QStringLiteral("阿"),
                            QStringLiteral("王五"), QStringLiteral("李四"), QStringLiteral("Zz"),
                            QStringLiteral("a")};
    for (const QString &n : input)
        ASSERT_EQ(insertName(n), 0);
    // By first byte: Z is 5A, a is 61, 阿 is B0, 李 is C0, 王 is CD. 张 (D5 C5) and 赵 (D5 D4) share
    // the first byte, so the second one decides. The input order differs, so insertion order
    // cannot pass for sorting.
    const QStringList expected{QStringLiteral("Zz"), QStringLiteral("a"), QStringLiteral("阿"),
                               QStringLiteral("李四"), QStringLiteral("王五"), QStringLiteral("张三"),
                               QStringLiteral("赵六")};
    EXPECT_EQ(names("SELECT NAME FROM P ORDER BY NAME"), expected);
    EXPECT_EQ(names("SELECT NAME FROM P WHERE NAME > '' ORDER BY NAME"), expected); // by the index
    EXPECT_EQ(names("SELECT NAME FROM P GROUP BY NAME"), expected);
    // The comparison is strict, so 'a' itself drops out and the next text in GBK order is the
    // smallest.
    EXPECT_EQ(db.value(QStringLiteral("SELECT MIN(NAME) FROM P WHERE NAME > 'a'")).toString(),
              QStringLiteral("阿"));
}

TEST_F(DbTextColumns, WidthIsGbkBytesAndALongerValueIsRefused)
{
    struct Case
    {
        QString value;
        bool fits;
    };
    // Two bytes for a Chinese character, one for an ASCII letter: 中文 is 4 and fits, 中文a is 5 and
    // does not. A limit in characters would let 中文a in, and one in UTF-8 bytes would refuse 中文,
    // which takes 6.
    const Case cases[] = {
        {QStringLiteral("abcd"), true},   {QStringLiteral("abcde"), false},
        {QStringLiteral("中文"), true},    {QStringLiteral("中文a"), false},
        {QStringLiteral("a中b"), true},    {QStringLiteral("a中文"), false},
        {QString(), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(insertName(c.value), c.fits ? 0 : int(db::ValueTooLarge)) << c.value.toStdString();
    // Refused, never cut: nothing longer than four bytes is stored.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM P")).toInt(), 4);
    // The width rule holds for updates too: 中文 with x added is 5 bytes. The statement fails and
    // the row keeps its old name, which the next count checks.
    EXPECT_EQ(engineCode([&] {
                  db.exec(QStringLiteral("UPDATE P SET NAME = NAME || 'x' WHERE NAME = '中文'"));
              }),
              db::ValueTooLarge);
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM P WHERE NAME = '中文'")).toInt(), 1);
}

TEST_F(DbTextColumns, WidthCountsAsTheGbkCodecDoes)
{
    // One counter reads UTF-8 bytes and the other a QString, so they walk the same text
    // differently. The emoji is four bytes in the first and two UTF-16 units in the second, and
    // the widths must still agree.
    for (const QString &s : {QStringLiteral("abc"), QStringLiteral("中文"), QStringLiteral("€½"),
                             QStringLiteral("😀x"), QString()}) {
        const QByteArray u = s.toUtf8();
        EXPECT_EQ(db::gbkWidthUtf8(reinterpret_cast<const unsigned char *>(u.constData()), int(u.size())),
                  gbk::byteLength(s))
            << s.toStdString();
    }
}

TEST_F(DbTextColumns, EmptyTextIsStoredAsEmptyNotNull)
{
    // There are two ways to a missing text: this row does not name the text columns at all, the
    // next one binds nulls to NAME and UNIT. Both must end as ''.
    db.exec(QStringLiteral("INSERT INTO P (N) VALUES (NULL)"));
    db.exec(QStringLiteral("INSERT INTO P (NAME, UNIT, N) VALUES (:A, :B, :C)"),
            {{QStringLiteral("A"), QVariant()}, {QStringLiteral("B"), QString()}, {QStringLiteral("C"), QVariant()}});
    // In SQL, NULL = '' is not true, so a single NULL among the six texts would lower the count.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM P WHERE NAME = '' AND UNIT = '' AND NOTE = ''")).toInt(), 2);
    // Blank numbers stay NULL.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM P WHERE N IS NULL")).toInt(), 2);
}

// SQLite gives a column declared just MEMO numeric affinity, which would turn 00123 into the
// number 123. The translated declaration, MEMO TEXT, keeps the leading zeros.
TEST_F(DbTextColumns, MemoOfDigitsStaysText)
{
    db.exec(QStringLiteral("INSERT INTO P (NOTE) VALUES (:NOTE)"), {{QStringLiteral("NOTE"), QStringLiteral("00123")}});
    EXPECT_EQ(db.value(QStringLiteral("SELECT NOTE FROM P")).toString(), QStringLiteral("00123"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT typeof(NOTE) FROM P")).toString(), QStringLiteral("text"));
}

// Compares all 196 ordered pairs of the 14 texts, each text with itself included, so equality and
// both directions of the order are covered.
TEST_F(DbTextColumns, CollationAgreesWithTheGbkOrder)
{
    const QString texts[] = {QStringLiteral(""), QStringLiteral("a"), QStringLiteral("ab"),
                             QStringLiteral("abc"), QStringLiteral("aB"), QStringLiteral("ab中"),
                             QStringLiteral("ab阿"), QStringLiteral("ab阿a"), QStringLiteral("中"),
                             QStringLiteral("中文"), QStringLiteral("中国"), QStringLiteral("€"),
                             QStringLiteral("😀"), QStringLiteral("z")};
    // Parameters carry no collation of their own and would be compared as plain bytes, hence the
    // explicit COLLATE on the left operand. Each name appears twice but is bound once.
    db::Statement st = db.prepare(QStringLiteral(
        "SELECT (:A COLLATE GBK) < :B, (:A COLLATE GBK) = :B"));
    for (const QString &a : texts) {
        for (const QString &b : texts) {
            st.bind(QStringLiteral("A"), a).bind(QStringLiteral("B"), b);
            ASSERT_TRUE(st.step());
            const int expected = gbk::compare(a, b);
            EXPECT_EQ(st.toInt64(0), expected < 0 ? 1 : 0) << a.toStdString() << " " << b.toStdString();
            EXPECT_EQ(st.toInt64(1), expected == 0 ? 1 : 0) << a.toStdString() << " " << b.toStdString();
            // SQLite refuses new bindings on a statement that has been stepped and not reset, so
            // this has to come before the next pair.
            st.reset();
        }
    }
}
