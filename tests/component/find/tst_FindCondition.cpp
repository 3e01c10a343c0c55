/*
 * Checks how a field description and the values entered for it become a parameterised SQL
 * condition. Small helpers fill the inputs, BuildFindPiece() turns them into a TFindPiece, and the
 * tests look at it from three sides. The accepted pieces are run against the goods table and
 * judged by the rows they find. Others are compared as SQL text and bound values, where the
 * entered text must appear among the values and not in the SQL. The refused ones must carry the
 * right message.
 */
#include "FindTable.h"
#include "component/find/FindConditionUnit.h"
#include "support/DbFixture.h"

#include <gtest/gtest.h>

namespace {

// Describes a field by the parts that decide how its condition is built. The display name is the
// same for all, so the cases cannot be told apart by it.
TFieldsData field(const QString &name, const QString &type, const QString &kind, const QString &choices = {})
{
    TFieldsData f;
    f.FieldName = name;
    f.DisplayName = QStringLiteral("字段");
    f.FieldType = type;
    f.FindType = kind;
    f.Choices = choices;
    return f;
}

// One condition and the rows it must find. The names are compared as an ordered list, so they
// stand in the order in which the rows were inserted.
struct Case
{
    const char *title;
    TFieldsData field;
    TFindValues values;
    QStringList names; // the rows found
};

// Each of these helpers fills the operator and the one value its editor would hold. The rest stays
// at its defaults, so a piece built from the wrong member would show up as blank.
TFindValues text(const QString &op, const QString &v) { TFindValues x; x.Operator = op; x.Text = v; return x; }
TFindValues choice(const QString &op, const QString &v) { TFindValues x; x.Operator = op; x.Choice = v; return x; }
TFindValues date(const QString &op, const QString &v) { TFindValues x; x.Operator = op; x.Date = v; return x; }
// Year and month stay as typed, without padding, because "8" and "08" must be treated differently.
TFindValues ym(const QString &op, const QString &y, const QString &m)
{
    TFindValues x;
    x.Operator = op;
    x.Year = y;
    x.Month = m;
    return x;
}
// A value chosen in a window: the shown text stands both in the date box and in PopupValue. The
// two being equal marks the pick as still valid; a test below changes one of them and expects a
// refusal.
TFindValues picked(const QString &op, const QString &shown, const QString &id, const TSqlCondition &c = {})
{
    TFindValues x = date(op, shown);
    x.PopupValue = shown;
    x.PopupID = id;
    x.PopupCondition = c;
    return x;
}
// Picked from a window whose field descriptions name the columns NAME, QTY and CODE.
TFindValues pickedIn(const QString &op, const QString &shown, const QString &id)
{
    TFindValues x = picked(op, shown, id);
    // Lets a picked key that is not a number pass as a column name, provided it is one of these.
    x.Columns = {"NAME", "QTY", "CODE"};
    return x;
}

// Creates and fills both tables anew for each test that uses it.
class FindConditionTest : public DbTest
{
protected:
    void SetUp() override { findtest::createTables(db); }
};

TEST_F(FindConditionTest, EachKindFindsTheRightRows)
{
    // Searches through a second table: the goods whose CODE belongs to a matching LABEL. "标签abc"
    // belongs to C01, so the row found is "abc".
    TFieldsData sub = field("CODE", "C", "DS", "CODE");
    sub.SubTable = "GOODS_LABEL_TABLE";
    sub.SubField = "CODE";
    sub.SubCondition = "LABEL";
    // Left open on purpose. The kinds that close a sub-select must add the bracket themselves, or
    // the statement would not parse.
    const QString opensSelect = "CODE IN (SELECT CODE FROM GOODS_TABLE WHERE NAME ";
    // The rows are chosen so that a near miss would show. "50%" must not find "500折扣", and "a_c"
    // must not find "abc", so both wildcards have to be taken literally. Up to 2000年12月 compares
    // year * 100 + month: 199912, 200002 and 200012 pass, 200101 does not. The picked column "qty"
    // gives QTY = QTY, true for all six rows. In the template the star becomes the NAME condition,
    // and the part from "@" on goes together with its value 99, which leaves QTY > 12.
    const Case cases[] = {
        {"text with a quote", field("NAME", "C", "T"), text("Like", "'"), {"O'Brien"}},
        {"text equal", field("NAME", "C", "T"), text("=", "O'Brien"), {"O'Brien"}},
        {"like with %", field("NAME", "C", "T"), text("Like", "50%"), {"50%折扣"}},
        {"like with _", field("NAME", "C", "T"), text("Like", "a_c"), {"a_c"}},
        {"SQL words are text", field("NAME", "C", "T"), text("Like", "' OR 1=1 --"), {}},
        {"Chinese text", field("NAME", "C", "T"), text("Like", "折扣"), {"50%折扣", "500折扣"}},
        {"number", field("QTY", "N", "T"), text(">=", "10"), {"O'Brien", "50%折扣", "500折扣"}},
        {"negative decimal", field("QTY", "N", "T"), text("<=", " -2.5 "), {"a_c"}},
        {"year-month before January", field("BILL_DATE", "D", "Y", "年月"), ym("<=", "2000", "12"),
         {"abc", "500折扣", "a_c"}},
        {"year-month from January", field("BILL_DATE", "D", "Y", "年月"), ym(">=", "2001", "01"),
         {"O'Brien", "50%折扣", "中文 SELECT"}},
        {"year-month as text", field("YM", "C", "Y", "年月"), ym("=", "2001", "02"), {"50%折扣"}},
        {"date number", field("BILL_DATE", "D", "D"), date(">=", "2001-01-03"), {"O'Brien", "50%折扣", "中文 SELECT"}},
        {"leap day", field("BILL_DATE", "D", "D"), date("=", "2000-02-29"), {"a_c"}},
        {"date as text", field("BILL_DATE", "C", "D"), date("<", "2000-01-01"), {"500折扣"}},
        {"date of a sub-select", field("CODE IN (SELECT CODE FROM GOODS_TABLE WHERE", "D", "DLS", "BILL_DATE"),
         date("=", "2000-12-15"), {"abc"}},
        {"choice", field("NAME", "C", "B", "abc;a_c"), choice("=", "a_c"), {"a_c"}},
        {"choice closing a sub-select", field(opensSelect, "C", "BLS", "abc"), choice("=", "abc"), {"abc"}},
        {"text closing a sub-select", field(opensSelect, "C", "LS"), text("Like", "'"), {"O'Brien"}},
        {"sub-query like", sub, date("Like", "%折"), {"50%折扣"}},
        {"sub-query equal", sub, date("=", "标签abc"), {"abc"}},
        {"picked key", field("CODE", "C", "ES", "CODE"), picked("=", "O'Brien", "C02"), {"O'Brien"}},
        {"picked key prefix", field("CODE", "C", "ES", "CODE"), picked("Like", "C0", "C0"),
         {"abc", "O'Brien", "50%折扣", "500折扣", "a_c", "中文 SELECT"}},
        {"picked number", field("QTY", "N", "ES", "QTY"), picked(">=", "15", "15"), {"50%折扣", "500折扣"}},
        {"picked column", field("QTY", "N", "ES", "QTY"), pickedIn("=", "数量", "qty"),
         {"abc", "O'Brien", "50%折扣", "500折扣", "a_c", "中文 SELECT"}},
        {"whole condition", field("CODE", "C", "BS"), picked("=", "两个", "", TSqlCondition(" CODE IN (?, ?)", {"C01", "C05"})),
         {"abc", "a_c"}},
        {"condition closing a sub-select", field(opensSelect, "C", "LBS"),
         picked("=", "abc", "", TSqlCondition("= ?", {"abc"})), {"abc"}},
        {"template", field("NAME", "C", "BF"),
         picked("Like", "折扣", "", TSqlCondition("QTY > ? AND * @ignored ?", {12, 99})), {"50%折扣", "500折扣"}},
        {"typed like", field("NAME", "C", "BT"), date("=", " 0% "), {"50%折扣"}},
        {"typed or picked", field("QTY", "N", "DT"), date("<>", "5"), {"O'Brien", "50%折扣", "500折扣", "a_c", "中文 SELECT"}},
    };
    for (const Case &c : cases) {
        // Names the case in a failure, since all of them share the lines below.
        SCOPED_TRACE(c.title);
        const TFindPiece p = BuildFindPiece(c.field, c.values, TFindStyle::List);
        // Stops the test at a refusal, because there would be no condition to run. The message
        // tells why it was refused.
        ASSERT_TRUE(p.Ok) << p.Message.toStdString();
        // The condition is run and not just compared, so a wrong bracket or a wrong number of
        // bound values fails here as well.
        EXPECT_EQ(findtest::namesWhere(db, p.Piece.wrapped()), c.names) << p.Piece.sql().toStdString();
        // The same in the one-condition dialog's spelling.
        const TFindPiece single = BuildFindPiece(c.field, c.values, TFindStyle::Single);
        // The one-condition style may refuse a case that the list style accepts, so the rows are
        // compared only where it gives a piece.
        if (single.Ok) {
            EXPECT_EQ(findtest::namesWhere(db, single.Piece.wrapped()), c.names);
        }
    }
}

// A picked template keeps at most 255 characters after its "*".
TEST(FindCondition, TemplateKeepsAtMost255CharactersAfterItsStar)
{
    // " AND " has 5 characters and the run of x has 250, so exactly 255 follow the star and the
    // marker begins at the 256th.
    const QString after = QStringLiteral(" AND ") + QString(250, QLatin1Char('x')) + QStringLiteral("CUT HERE");
    const TFindPiece p = BuildFindPiece(field("NAME", "C", "BF"),
                                        picked("=", "abc", "", TSqlCondition("QTY > ? AND *" + after, {12})),
                                        TFindStyle::List);
    ASSERT_TRUE(p.Ok) << p.Message.toStdString();
    // The star itself is replaced by the field's name and condition, while the text before it
    // stays as it was.
    EXPECT_TRUE(p.Piece.sql().startsWith("QTY > ? AND NAME")) << p.Piece.sql().toStdString();
    EXPECT_TRUE(p.Piece.sql().endsWith(after.left(255))) << p.Piece.sql().toStdString();
    EXPECT_FALSE(p.Piece.sql().contains("CUT")) << p.Piece.sql().toStdString();
    // The template's own value comes first because its placeholder stands before the star. Values
    // are bound by position, so the order has to follow the text.
    EXPECT_EQ(p.Piece.values().first(), QVariant(12));
}

TEST(FindCondition, TheTextKeepsItsShapeAndHoldsNoValue)
{
    TFieldsData f = field("NAME", "C", "T");
    f.TableQualifier = "A";
    TFindPiece p = BuildFindPiece(f, text("=", "O'Brien"), TFindStyle::List);
    // The list style puts two spaces before the placeholder and the one-condition style puts one.
    // The exact text is part of what is checked, so the spacing matters.
    EXPECT_EQ(p.Piece.sql(), QStringLiteral("A.NAME =  ?"));
    // The quote stays in the bound value as typed. It is not doubled, since it never becomes part
    // of the SQL.
    EXPECT_EQ(p.Piece.values(), QVariantList{"O'Brien"});
    EXPECT_EQ(p.Display, QStringLiteral("O'Brien"));
    p = BuildFindPiece(f, text("=", "abc"), TFindStyle::Single);
    EXPECT_EQ(p.Piece.sql(), QStringLiteral("A.NAME = ?"));

    p = BuildFindPiece(field("D", "D", "Y", "年月"), ym("<=", "2000", "12"), TFindStyle::List);
    // Year and month are joined into one number so that a single comparison orders them: 100 *
    // 2000 + 12 = 200012.
    EXPECT_EQ(p.Piece.sql(), QStringLiteral("100 *  Extract(YEAR FROM D) +  EXTRACT(MONTH FROM D) <=  ?"));
    EXPECT_EQ(p.Piece.values(), QVariantList{qlonglong(200012)});
    EXPECT_EQ(p.Display, QStringLiteral("2000年12月"));
    // December 2000 must sort before January 2001: 200012 is less than 200101, although month 12
    // is greater than month 1.
    EXPECT_LT(p.Piece.values()[0].toLongLong(),
              BuildFindPiece(field("D", "D", "Y", "年月"), ym("<=", "2001", "01"), TFindStyle::List)
                  .Piece.values()[0].toLongLong());
    EXPECT_NE(BuildFindPiece(field("D", "D", "Y"), ym("=", "2001", "02"), TFindStyle::List).Piece.values(),
              p.Piece.values());

    p = BuildFindPiece(field("D", "D", "D"), date(">=", "2000-08-08"), TFindStyle::List);
    EXPECT_EQ(p.Piece.sql(), QStringLiteral("(10000 * EXTRACT(YEAR FROM D) +100 * EXTRACT(Month FROM D)) + "
                                            "EXTRACT(DAY FROM D) >=  ?"));
    // 10000 * 2000 + 100 * 8 + 8 = 20000808, which sorts by year, then month, then day.
    EXPECT_EQ(p.Piece.values(), QVariantList{qlonglong(20000808)});
    p = BuildFindPiece(field("X IN (SELECT X FROM T WHERE N ", "C", "LS"), text("=", "a"), TFindStyle::List);
    // The two spaces before the sign are the one that ends the field name and the one added by the
    // piece. The closing bracket is followed by a space in this style, but not in the other.
    EXPECT_EQ(p.Piece.sql(), QStringLiteral("X IN (SELECT X FROM T WHERE N  =  ?) "));
    p = BuildFindPiece(field("X IN (SELECT X FROM T WHERE N ", "C", "LS"), text("=", "a"), TFindStyle::Single);
    EXPECT_EQ(p.Piece.sql(), QStringLiteral("X IN (SELECT X FROM T WHERE N  = ?)"));
}

TEST(FindCondition, RefusalsGiveTheirMessages)
{
    // An input that must give no condition, with the message expected for it. The editor None
    // marks the one case that is altered before use.
    struct Refusal
    {
        TFieldsData field;
        TFindValues values;
        QString message;
        TFindEditor focus;
    };
    // Lengths and digits are checked, and so is the calendar: "2000-8-8" lacks its zeros and
    // "2000-02-30" does not exist. "-200" and "+1" have the right number of characters, so
    // counting them is not enough. "C02" is refused even from a window with columns, as it is
    // neither a number nor one of NAME, QTY and CODE.
    const Refusal refusals[] = {
        {field("D", "D", "D"), date("=", "2000-8-8"), findmsg::BadDate, TFindEditor::Date},
        {field("D", "D", "D"), date("=", "2000-02-30"), findmsg::BadDate, TFindEditor::Date},
        {field("D", "D", "D"), date("=", " "), findmsg::NoDate, TFindEditor::Date},
        {field("D", "D", "Y"), ym("=", "200", "08"), findmsg::BadYear, TFindEditor::Year},
        {field("D", "D", "Y"), ym("=", "", "08"), findmsg::NoYear, TFindEditor::Year},
        {field("D", "D", "Y"), ym("=", "2000", "8"), findmsg::BadMonth, TFindEditor::Month},
        {field("D", "D", "Y"), ym("=", "2000", ""), findmsg::NoMonth, TFindEditor::Month},
        // A sign is no part of a year or a month, in a date field or a text one.
        {field("D", "D", "Y"), ym("=", "-200", "08"), findmsg::BadYear, TFindEditor::Year},
        {field("D", "D", "Y"), ym("=", "+200", "08"), findmsg::BadYear, TFindEditor::Year},
        {field("D", "D", "Y"), ym("=", "2000", "-1"), findmsg::BadMonth, TFindEditor::Month},
        {field("YM", "C", "Y"), ym("=", "2000", "+1"), findmsg::BadMonth, TFindEditor::Month},
        {field("N", "C", "T"), text("=", " "), findmsg::NoValue, TFindEditor::Text},
        {field("Q", "N", "T"), text("=", "1; DELETE"), findmsg::NotNumber, TFindEditor::Text},
        {field("N", "C", "B", "a;b"), choice("=", ""), findmsg::NoValue, TFindEditor::Choice},
        {field("C", "C", "ES"), date("=", "typed"), findmsg::NotPicked, TFindEditor::Date},
        {field("C", "C", "ES"), picked("=", "shown", "K1"), findmsg::NotPicked, TFindEditor::None},
        {field("C", "N", "ES"), picked("=", "shown", "1 OR 1=1"), findmsg::NotPicked, TFindEditor::Date},
        // A picked key that is neither a number nor a column the window describes.
        {field("C", "N", "ES"), picked("=", "shown", "QTY"), findmsg::NotPicked, TFindEditor::Date},
        {field("C", "N", "ES"), pickedIn("=", "shown", "C02"), findmsg::NotPicked, TFindEditor::Date},
        {field("C", "C", "BS"), date("=", "typed"), findmsg::NotPicked, TFindEditor::Date},
        {field("C", "C", "BF"), date("=", "typed"), findmsg::NotPicked, TFindEditor::Date},
        {field("N", "C", "T"), text("; DROP", "a"), findmsg::NoRelation, TFindEditor::Relation},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.message.toStdString());
        // A copy, because the table is constant and one case changes its values.
        TFindValues v = r.values;
        // The shown text no longer equals PopupValue, so the key picked earlier must not be used
        // for what now stands in the box.
        if (r.focus == TFindEditor::None) { // a picked value changed afterwards
            v.Date = "changed";
        }
        const TFindPiece p = BuildFindPiece(r.field, v, TFindStyle::List);
        EXPECT_FALSE(p.Ok);
        // The altered case has a message of its own, so the one in its table row is not used.
        EXPECT_EQ(p.Message, r.focus == TFindEditor::None ? findmsg::PickChanged : r.message);
    }
}

} // namespace
