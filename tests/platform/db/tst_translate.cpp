// The local SQL of the program's statements, translated for SQLite, and run.
#include "platform/db/Database.h"
#include "platform/db/SqlLexer.h"
#include "platform/db/SqlTranslate.h"
#include "support/DbFixture.h"

#include <gtest/gtest.h>

using db::translateSql;

namespace {

// The comparison is exact, so all that lies outside a rewritten form must survive, including
// doubled blanks and the case of keywords. For example, SUBSTRING(X FROM 3) has no FOR part and
// must become substr(X, 3) with two arguments.
struct Form
{
    const char *in;
    const char *out;
};

// Each dialect form the statements use, as they write it, and what SQLite gets.
const Form kForms[] = {
    // SUBSTRING(x FROM a FOR b), any case, several blanks between the tokens
    {"SELECT MAX(SubString(PROVIDER_ID FROM 5 FOR 10)) From QX_PROVIDER_TABLE WHERE "
     "SubString(PROVIDER_ID FROM 1 FOR 4)= '2008'",
     "SELECT MAX(substr(PROVIDER_ID, 5, 10)) From QX_PROVIDER_TABLE WHERE "
     "substr(PROVIDER_ID, 1, 4)= '2008'"},
    {" AND SUBSTRING(A.PROVIDER_REGION_ID FROM 1  FOR  6) = :R",
     " AND substr(A.PROVIDER_REGION_ID, 1, 6) = :R"},
    {"SUBSTRING(ENDPRODUCT_TYPE_ID FROM 1  FOR 3 * 2)", "substr(ENDPRODUCT_TYPE_ID, 1, 3 * 2)"},
    {"SUBSTRING(X FROM 3)", "substr(X, 3)"},
    {"SUBSTRING(SUBSTRING(X FROM 2 FOR 5) FROM 1 FOR 2)", "substr(substr(X, 2, 5), 1, 2)"},
    // EXTRACT(YEAR|MONTH|DAY FROM x)
    {"100 *  Extract(YEAR FROM B.BILL_DATE) +  EXTRACT(MONTH FROM B.BILL_DATE) >= 200809",
     "100 *  CAST(strftime('%Y', B.BILL_DATE) AS INTEGER) +  "
     "CAST(strftime('%m', B.BILL_DATE) AS INTEGER) >= 200809"},
    {"(10000 * EXTRACT(YEAR FROM D) +100 * EXTRACT(Month FROM D)) + EXTRACT(DAY FROM D)",
     "(10000 * CAST(strftime('%Y', D) AS INTEGER) +100 * CAST(strftime('%m', D) AS INTEGER)) + "
     "CAST(strftime('%d', D) AS INTEGER)"},
    {"DELETE FROM T WHERE EXTRACT(YEAR FROM BILL_DATE) <= 2008",
     "DELETE FROM T WHERE CAST(strftime('%Y', BILL_DATE) AS INTEGER) <= 2008"},
    // dates written month/day/year inside quotes
    {"B.BILL_DATE >= '08/29/2008' AND B.BILL_DATE <= '09/28/2008'",
     "B.BILL_DATE >= '2008-08-29' AND B.BILL_DATE <= '2008-09-28'"},
    {"D = '2/5/2008'", "D = '2008-02-05'"},
    // TRIM, CAST
    {"TRIM(BOTH ' ' FROM NAME)", "trim(NAME, ' ')"},
    {"TRIM(LEADING '0' FROM CODE)", "ltrim(CODE, '0')"},
    {"TRIM(TRAILING FROM NAME)", "rtrim(NAME)"},
    {"CAST(N AS CHAR(10))", "CAST(N AS TEXT)"},
    {"CAST(X AS DATE)", "CAST(X AS TEXT)"},
    {"CAST(X AS FLOAT)", "CAST(X AS REAL)"},
    // unchanged: SQLite has these already, and literals, names and parameters stay as written
    {"CAST(X AS INTEGER)", "CAST(X AS INTEGER)"},
    {"UPPER(NAME) || LOWER(CODE)", "UPPER(NAME) || LOWER(CODE)"},
    {"SELECT  Count(USE_ID) from SYS_USER_TABLE WHERE  SYS_USER ='是'",
     "SELECT  Count(USE_ID) from SYS_USER_TABLE WHERE  SYS_USER ='是'"},
    {"UPDATE QX_sell_MASTER_TABLE SET STATUS = :STATUS WHERE BILL_ID = :OLD_BILL_ID",
     "UPDATE QX_sell_MASTER_TABLE SET STATUS = :STATUS WHERE BILL_ID = :OLD_BILL_ID"},
    {"SELECT * FROM T WHERE (NOT(ENDPRODUCT_MIN_NUMBER IS NULL)) AND NAME Like :N",
     "SELECT * FROM T WHERE (NOT(ENDPRODUCT_MIN_NUMBER IS NULL)) AND NAME Like :N"},
    {"SELECT SUM(A.GIFT_NUMBER) AS GIFT_NUMBER FROM T A GROUP BY A.X ORDER BY GIFT_NUMBER DESC",
     "SELECT SUM(A.GIFT_NUMBER) AS GIFT_NUMBER FROM T A GROUP BY A.X ORDER BY GIFT_NUMBER DESC"},
    {"SELECT 'SUBSTRING(X FROM 1 FOR 2)', '13/45/2008' -- EXTRACT(YEAR FROM D)",
     "SELECT 'SUBSTRING(X FROM 1 FOR 2)', '13/45/2008' -- EXTRACT(YEAR FROM D)"},
};

} // namespace

// The last entry shows what must be left alone: a form inside a literal, a form inside a comment,
// and '13/45/2008', which has the shape of a date but no month 13.
TEST(DbTranslate, DialectForms)
{
    for (const Form &f : kForms)
        EXPECT_EQ(translateSql(QString::fromUtf8(f.in)), QString::fromUtf8(f.out)) << f.in;
}

// A text column gets the GBK collation, a default of '' that also replaces an inserted NULL, and a
// CHECK with its declared width. MEMO declares no width, so it gets TEXT and no CHECK. Column C
// brings its own collation, NOT NULL and default, which are kept, and gains just the CHECK. N and
// D stay as written.
TEST(DbTranslate, CreateTableGivesTextColumnsCollationWidthAndDefault)
{
    const QString out = translateSql(QStringLiteral(
        "CREATE TABLE T (ID VARCHAR(16) PRIMARY KEY, NAME varchar(50), N INTEGER, "
        "NOTE MEMO, D DATE, C VARCHAR(4) COLLATE BINARY NOT NULL DEFAULT 'x')"));
    EXPECT_EQ(out, QStringLiteral(
        "CREATE TABLE T (ID VARCHAR(16) PRIMARY KEY COLLATE GBK NOT NULL ON CONFLICT REPLACE "
        "DEFAULT '' CHECK (gbk_width(ID) <= 16), NAME varchar(50) COLLATE GBK NOT NULL ON "
        "CONFLICT REPLACE DEFAULT '' CHECK (gbk_width(NAME) <= 50), N INTEGER, NOTE MEMO TEXT "
        "COLLATE GBK NOT NULL ON CONFLICT REPLACE DEFAULT '', D DATE, C VARCHAR(4) COLLATE "
        "BINARY NOT NULL DEFAULT 'x' CHECK (gbk_width(C) <= 4))"));
    // Translating the result again changes nothing.
    EXPECT_EQ(translateSql(out), out);
}

// The commas inside PRIMARY KEY (ID, M) must not be taken for the end of a column, and the words
// PRIMARY, UNIQUE and FOREIGN must not be taken for column names.
TEST(DbTranslate, CreateTableKeepsTableConstraintsAndReferences)
{
    const QString in = QStringLiteral(
        "CREATE TABLE D (ID INTEGER, M VARCHAR(10) REFERENCES M (ID),\n"
        "  PRIMARY KEY (ID, M), UNIQUE (M), FOREIGN KEY (M) REFERENCES M (ID))");
    const QString out = translateSql(in);
    // The additions follow the REFERENCES clause, and the comma at the end of the expected text
    // shows that they close the column's own definition.
    EXPECT_TRUE(out.contains(QStringLiteral(
        "M VARCHAR(10) REFERENCES M (ID) COLLATE GBK NOT NULL ON CONFLICT REPLACE DEFAULT '' "
        "CHECK (gbk_width(M) <= 10),")))
        << out.toStdString();
    EXPECT_TRUE(out.endsWith(QStringLiteral(
        "  PRIMARY KEY (ID, M), UNIQUE (M), FOREIGN KEY (M) REFERENCES M (ID))")));
}

// Runs the dialect forms instead of comparing their text. SQLite has neither EXTRACT nor SUBSTRING
// with FROM and FOR, so these queries work only if the database object translates what it is
// given.
class DbDialect : public DbTest
{
protected:
    void SetUp() override
    {
        // The rows are chosen for the tests below: two names that differ only in letter case,
        // dates on both sides of a year's end, and 1900-01-01 as the empty date. Dates are stored
        // as year-month-day text, which sorts by time.
        db.execScript(QStringLiteral(
            "CREATE TABLE B (BILL_ID VARCHAR(20) PRIMARY KEY, BILL_DATE DATE, NAME VARCHAR(20));"
            "INSERT INTO B VALUES ('2008000001', '2008-09-01', 'Apple');"
            "INSERT INTO B VALUES ('2008000002', '2008-12-31', 'apple');"
            "INSERT INTO B VALUES ('2009000001', '2009-01-01', 'Pear');"
            "INSERT INTO B VALUES ('1900000000', '1900-01-01', 'x');"));
    }
    // The condition is pasted into the statement as it stands, so it can be written in the dialect
    // under test.
    int count(const char *where)
    {
        return db.value(QStringLiteral("SELECT COUNT(*) FROM B WHERE ") + QString::fromUtf8(where))
            .toInt();
    }
};

// strftime returns text, and SQLite places every text after every number. Without the cast to
// INTEGER, a year would not be <= 2008 in any row.
TEST_F(DbDialect, ExtractComparesAsNumbers)
{
    EXPECT_EQ(count("EXTRACT(YEAR FROM BILL_DATE) <= 2008"), 3); // the empty date 1900 as well
    // December 2008 gives 100 * 2008 + 12 = 200812, which only the second bill has.
    EXPECT_EQ(count("100 *  Extract(YEAR FROM BILL_DATE) +  EXTRACT(MONTH FROM BILL_DATE) = 200812"), 1);
    // The last day of 2008 gives 20081231 and the first of 2009 gives 20090101, so two rows reach
    // the bound.
    EXPECT_EQ(count("(10000 * EXTRACT(YEAR FROM BILL_DATE) +100 * EXTRACT(Month FROM BILL_DATE)) "
                    "+ EXTRACT(DAY FROM BILL_DATE) >= 20081231"),
              2);
}

TEST_F(DbDialect, MonthDayYearLiteralsCompareWithStoredDates)
{
    // Both bounds are dates of stored bills and both count. Left as month/day/year, the literals
    // would be compared as text, and no stored date would be <= '12/31/2008', since each begins
    // with 19 or 20.
    EXPECT_EQ(count("BILL_DATE >= '09/01/2008' AND BILL_DATE <= '12/31/2008'"), 2);
}

TEST_F(DbDialect, SubstringTakesCharacters)
{
    // Positions count from 1, so FROM 5 FOR 6 takes characters 5 to 10: 2008000002 gives 000002.
    // The 2009 bill is left out by its first four characters.
    EXPECT_EQ(db.value(QStringLiteral(
                  "SELECT MAX(SubString(BILL_ID FROM 5 FOR 6)) From B WHERE "
                  "SubString(BILL_ID FROM 1 FOR 4)= '2008'"))
                  .toString(),
              QStringLiteral("000002"));
}

TEST_F(DbDialect, LikeKeepsLetterCase)
{
    // By default SQLite's LIKE ignores the case of ASCII letters and would find Apple here too,
    // giving 2.
    EXPECT_EQ(count("NAME LIKE 'apple'"), 1);
    EXPECT_EQ(count("NAME Like '%ppl%'"), 2);
    EXPECT_EQ(count("NAME LIKE 'P%'"), 1);
}

namespace {

// The scans of statement texts read markers and names only outside literals and comments.
TEST(DbSqlScan, MarkersAndParameterNames)
{
    struct Case
    {
        const char *sql;
        qsizetype length; // -1: the whole text
        int markers;
        QStringList names;
    };
    // Names that differ only in case count once, in their first spelling, so :B and :b give B. The
    // second text hides markers in a literal, a quoted name, brackets and both kinds of comment.
    // In X::INT the double colon is a cast and starts no parameter.
    const Case cases[] = {
        {"A = ? AND B = :B AND C = :b AND D = ?", -1, 2, {"B"}},
        {"A = '?' AND \"?\" = :X AND [:Y] = ? /* ? :Z */ -- ? :W\n", -1, 1, {"X"}},
        {"A = ? AND B = ?", 5, 1, {}},  // the first marker begins before character 5
        {"A = ? AND B = ?", 4, 0, {}},
        {"X::INT = :名称", -1, 0, {QStringLiteral("名称")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(db::sql::markerCount(QString::fromUtf8(c.sql), c.length), c.markers);
        // The length limits the marker count only; the names are taken from the whole text.
        EXPECT_EQ(db::sql::parameterNames(QString::fromUtf8(c.sql)), c.names);
    }
}

TEST(DbSqlScan, PlainNames)
{
    // A plain name consists of ASCII letters, digits and underscores and does not begin with a
    // digit. The rule is narrower than the one for parameters, where 名称 is accepted.
    for (const char *name : {"QX_TABLE", "_A1", "a"})
        EXPECT_TRUE(db::sql::isPlainName(QString::fromUtf8(name))) << name;
    for (const char *name : {"", "1A", "A-B", "A B", "名称", "A;DROP", "A.B"})
        EXPECT_FALSE(db::sql::isPlainName(QString::fromUtf8(name))) << name;
}

} // namespace
