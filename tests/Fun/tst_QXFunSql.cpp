// Message boxes and one-shot SQL on the one database.
#include "Fun/QXFun.h"
#include "platform/db/Database.h"
#include "platform/base/Exceptions.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <type_traits>

namespace {

// Checks the message-box calls and the one-shot SQL helpers by what they leave behind: recorded
// boxes, rows in the table, statements still running and locks still held. The SQL tests share a
// fixture that builds a two-row table T before each test, and they pass kDb as the database name;
// "OtherDatabase" makes a call fail. ExecSql reports failure by returning false, while the reading
// calls and OpenSql throw. The last tests cover statement texts made from a format, where
// literals, integers and checked names go into the text and run-time values are bound.
const QString kDb = QStringLiteral("ZIVavuRiroRizi");

// Statements of the connection still running (not reset): a query left alive.
int busyStatements()
{
    int busy = 0;
    sqlite3 *handle = db::Database::instance().handle();
    // Passing nullptr gives the connection's first prepared statement, and each further call gives
    // the one after s until null. Idle prepared statements are walked too, but sqlite3_stmt_busy
    // is true just for those stepped and neither finished nor reset, so a prepared statement kept
    // for reuse does not raise the count.
    for (sqlite3_stmt *s = sqlite3_next_stmt(handle, nullptr); s; s = sqlite3_next_stmt(handle, s))
        if (sqlite3_stmt_busy(s))
            ++busy;
    return busy;
}

// ---- Message boxes ----------------------------------------------------------------------

TEST(MessageBoxTest, PromptAndErrorCaptionsAndIcons)
{
    // Must exist before the first box is raised, because it records the requests that the checks
    // below read.
    testhelpers::MessageResponder boxes;
    ShowPrompt(QString::fromUtf8("请先关闭其它的窗口"));
    ShowError(QString::fromUtf8("参数保存过程发生错误"));
    // ASSERT rather than EXPECT: the lines below index entries 0 and 1, which must exist.
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.shown()[0].request.caption, QString::fromUtf8("提示信息"));
    EXPECT_EQ(boxes.shown()[0].request.text, QString::fromUtf8("请先关闭其它的窗口"));
    EXPECT_EQ(boxes.shown()[0].request.icon, ui::MessageIcon::Warning);
    EXPECT_EQ(boxes.shown()[0].request.buttons, ui::MessageButtons::Ok);
    EXPECT_EQ(boxes.shown()[1].request.caption, QString::fromUtf8("错误信息"));
    EXPECT_EQ(boxes.shown()[1].request.icon, ui::MessageIcon::Error);
}

TEST(MessageBoxTest, AskYesNoAppendsBlankAndQuestionMark)
{
    testhelpers::MessageResponder boxes;
    // Two answers for three calls: the first call takes No, the second Yes, and the third finds
    // none left, which has to count as a refusal.
    boxes.answer({ui::MessageAnswer::No, ui::MessageAnswer::Yes});
    EXPECT_FALSE(AskYesNo(QString::fromUtf8("确认删除")));
    EXPECT_TRUE(AskYesNo(QString::fromUtf8("确认删除")));
    EXPECT_FALSE(AskYesNo(QString::fromUtf8("确认删除"))); // closed without a button
    ASSERT_EQ(boxes.count(), 3);
    const ui::MessageRequest &r = boxes.last();
    EXPECT_EQ(r.text, QString::fromUtf8("确认删除 ?"));
    EXPECT_EQ(r.caption, QString::fromUtf8("提示信息"));
    EXPECT_EQ(r.icon, ui::MessageIcon::Question);
    EXPECT_EQ(r.buttons, ui::MessageButtons::YesNo);
}

TEST(MessageBoxTest, OwnerIsTheGivenWindowOrTheApplication)
{
    testhelpers::MessageResponder boxes;
    ShowPrompt(QStringLiteral("no window"));
    EXPECT_TRUE(boxes.last().owner.isNull()); // owned by the application
    QWidget window;
    testhelpers::showSized(&window, 300, 200);
    ShowPromptFor(&window, QStringLiteral("for"));
    EXPECT_EQ(boxes.last().owner.data(), &window);
    EXPECT_EQ(boxes.last().caption, QString::fromUtf8("提示信息"));
    ShowErrorFor(&window, QStringLiteral("for"));
    EXPECT_EQ(boxes.last().owner.data(), &window);
    EXPECT_EQ(boxes.last().caption, QString::fromUtf8("错误信息"));
    // Comes after boxes owned by window, so it also shows that an earlier owner is not carried
    // over.
    ShowErrorFor(nullptr, QStringLiteral("none"));
    EXPECT_TRUE(boxes.last().owner.isNull());
}

// ---- One-shot SQL -----------------------------------------------------------------------

class OneShotSqlTest : public DbTest
{
protected:
    void SetUp() override
    {
        // The primary key on ID and NOT NULL on NAME are what the rejected inserts run into.
        db.exec("CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME VARCHAR(40) NOT NULL, "
                "AMOUNT FLOAT, NOTE VARCHAR(40))");
        // Row 1 has a number written as text with a thousands separator; row 2 has a NULL amount
        // and a note that is no number. Later tests rely on these exact values, on there being two
        // rows, and on ids such as 3, 5 and 99 being free.
        db.exec("INSERT INTO T (ID, NAME, AMOUNT, NOTE) VALUES (1, 'a', 12.5, '2,345.50')");
        db.exec("INSERT INTO T (ID, NAME, AMOUNT, NOTE) VALUES (2, 'b', NULL, 'abc')");
    }
};

// The four statements fail for different reasons: an unknown table, two broken constraints and a
// marker without a value. Each must come back as false, not as an exception.
TEST_F(OneShotSqlTest, RejectedStatementReturnsFalseAndLeavesNoQueryAlive)
{
    testhelpers::MessageResponder boxes;
    EXPECT_FALSE(ExecSql(kDb, "UPDATE NO_SUCH_TABLE SET X = 1"));
    EXPECT_FALSE(ExecSql(kDb, "INSERT INTO T (ID, NAME) VALUES (1, 'dup')")); // key violation
    EXPECT_FALSE(ExecSql(kDb, "INSERT INTO T (ID, NAME) VALUES (9, NULL)"));  // required value
    EXPECT_FALSE(ExecSql(kDb, "UPDATE T SET NAME = :NAME"));                  // value missing
    EXPECT_EQ(boxes.count(), 0); // no message: the caller names the step
    EXPECT_EQ(busyStatements(), 0);
    // A statement left running would keep the table locked.
    EXPECT_NO_THROW(db.exec("DROP TABLE T"));
}

TEST_F(OneShotSqlTest, ExecSqlRunsAndReportsSuccess)
{
    EXPECT_TRUE(ExecSql(kDb, "UPDATE T SET NAME = 'c' WHERE ID = 2"));
    EXPECT_EQ(GetSqlValue(kDb, "SELECT NAME FROM T WHERE ID = 2"), "c");
    // The update has no WHERE, so had it run on the one database despite the wrong name, row 2
    // would now read "d"; the next line shows it did not.
    EXPECT_FALSE(ExecSql(QStringLiteral("OtherDatabase"), "UPDATE T SET NAME = 'd'"));
    EXPECT_EQ(GetSqlValue(kDb, "SELECT NAME FROM T WHERE ID = 2"), "c");
}

TEST_F(OneShotSqlTest, ValueWithQuoteRoundTripsThroughBoundParameter)
{
    // Holds both kinds of quote, a semicolon and a comment start. Pasted into the statement text,
    // its first apostrophe would end the literal.
    const QString name = QString::fromUtf8("O'Brien's \"商行\"; DROP TABLE T; --");
    // Values go to the markers in order of appearance: 3 to :ID, name to :NAME.
    ASSERT_TRUE(ExecSql(kDb, "INSERT INTO T (ID, NAME) VALUES (:ID, :NAME)", {3, name}));
    EXPECT_EQ(GetSqlValue(kDb, "SELECT NAME FROM T WHERE ID = :ID", {3}), name);
    EXPECT_EQ(GetSqlNumber(kDb, "SELECT ID FROM T WHERE NAME = :NAME", {name}), 3);
    // A single column comes back as the bare value, not as a list of one, and an integer arrives
    // as qlonglong.
    EXPECT_EQ(GetSqlRow(kDb, "SELECT ID FROM T WHERE NAME = :NAME", {name}),
              QVariant(qlonglong(3)));
    // A name used twice is one marker.
    ASSERT_TRUE(ExecSql(kDb, "UPDATE T SET NOTE = :NOTE WHERE ID = :ID AND :NOTE <> ''",
                        {name, 3}));
    EXPECT_EQ(GetSqlValue(kDb, "SELECT NOTE FROM T WHERE ID = 3"), name);
    EXPECT_TRUE(db.tableExists("T"));
}

TEST_F(OneShotSqlTest, NoRowGivesEmptyTextNullAndZero)
{
    const QString none = "SELECT NAME FROM T WHERE ID = 99";
    const QString value = GetSqlValue(kDb, none);
    EXPECT_TRUE(value.isEmpty());
    // The text is empty but not a null QString, a difference that isEmpty() alone does not show.
    EXPECT_FALSE(value.isNull());
    // An invalid QVariant marks the missing row. The text and number calls cannot tell it apart:
    // they give "" and 0 here, and the same for a NULL amount.
    EXPECT_FALSE(GetSqlRow(kDb, none).isValid());
    EXPECT_EQ(GetSqlNumber(kDb, none), 0);
    EXPECT_EQ(GetSqlValue(kDb, "SELECT AMOUNT FROM T WHERE ID = 2"), ""); // NULL reads empty
}

TEST_F(OneShotSqlTest, GetSqlNumberReadsTextLeniently)
{
    // The comma is skipped, so '2,345.50' reads as 2345.5; on the next line 'abc' gives 0 instead
    // of an exception.
    EXPECT_EQ(GetSqlNumber(kDb, "SELECT NOTE FROM T WHERE ID = 1"), 2345.5);
    EXPECT_EQ(GetSqlNumber(kDb, "SELECT NOTE FROM T WHERE ID = 2"), 0);
    EXPECT_EQ(GetSqlNumber(kDb, "SELECT AMOUNT FROM T WHERE ID = 1"), 12.5);
    EXPECT_EQ(GetSqlNumber(kDb, "SELECT AMOUNT FROM T WHERE ID = 2"), 0);
    // SUM over no rows still returns one row, holding NULL, so this takes the NULL case and not
    // the no-row case.
    EXPECT_EQ(GetSqlNumber(kDb, "SELECT SUM(AMOUNT) FROM T WHERE ID > 5"), 0);
    EXPECT_EQ(GetSqlNumber(kDb, "SELECT COUNT(*) FROM T"), 2);
}

TEST_F(OneShotSqlTest, GetSqlRowGivesNativeValues)
{
    const QVariant row = GetSqlRow(kDb, "SELECT ID, NAME, AMOUNT FROM T WHERE ID = 1");
    // Several columns arrive as a list in SELECT order. The type is asserted first because
    // toList() on another type would just give an empty list.
    ASSERT_EQ(row.typeId(), QMetaType::QVariantList);
    const QVariantList values = row.toList();
    ASSERT_EQ(values.size(), 3); // indexes 0 to 2
    EXPECT_EQ(values[0], QVariant(qlonglong(1)));
    EXPECT_EQ(values[1], QVariant(QStringLiteral("a")));
    EXPECT_EQ(values[2], QVariant(12.5));
    // With one column the result is the double itself, so a caller must know how many columns it
    // asked for before choosing toList().
    const QVariant one = GetSqlRow(kDb, "SELECT AMOUNT FROM T WHERE ID = 1");
    EXPECT_EQ(one.typeId(), QMetaType::Double);
    EXPECT_EQ(one.toDouble(), 12.5);
    const QVariantList withNull = GetSqlRow(kDb, "SELECT ID, AMOUNT FROM T WHERE ID = 2").toList();
    ASSERT_EQ(withNull.size(), 2);
    // NULL becomes an invalid entry but keeps its place, so the indexes of the other columns do
    // not shift.
    EXPECT_FALSE(withNull[1].isValid());
}

TEST_F(OneShotSqlTest, ColonInsideTextIsTakenLiterally)
{
    // Were ":30" taken for a marker, it would lack a value and the call would throw, as the :ID
    // query without a value does in the next test.
    EXPECT_EQ(GetSqlValue(kDb, "SELECT '12:30:00'"), "12:30:00");
    ASSERT_TRUE(ExecSql(kDb, "UPDATE T SET NOTE = '08:00:00' WHERE ID = 2"));
    EXPECT_EQ(GetSqlValue(kDb, "SELECT NOTE FROM T WHERE ID = 2"), "08:00:00");
}

TEST_F(OneShotSqlTest, OpenErrorsPassOnAndLeaveNoQueryAlive)
{
    EXPECT_THROW(GetSqlValue(kDb, "SELECT X FROM NO_SUCH_TABLE"), EDBEngineError);
    EXPECT_THROW(GetSqlNumber(kDb, "SELECT"), EDBEngineError);
    // SQLite by itself treats an unbound marker as NULL and would return no row; the helper must
    // report the missing value instead.
    EXPECT_THROW(GetSqlRow(kDb, "SELECT ID FROM T WHERE ID = :ID"), EDBEngineError);
    EXPECT_THROW(GetSqlValue(QStringLiteral("OtherDatabase"), "SELECT 1"), EDBEngineError);
    // Fails while the row is read (integer overflow when the statement runs).
    EXPECT_THROW(GetSqlRow(kDb, "SELECT ID, abs(-9223372036854775807 - 1) FROM T"),
                 EDBEngineError);
    // The smallest 64-bit integer has no positive counterpart in 64 bits, so the last throw above
    // came from running the statement, not from preparing it.
    EXPECT_EQ(busyStatements(), 0);
    EXPECT_NO_THROW(db.exec("DROP TABLE T"));
}

TEST_F(OneShotSqlTest, OpenSqlGivesAnOpenQueryTheCallerFrees)
{
    {
        // The enclosing block bounds the life of q: the table is held while the query is open and
        // released when the unique_ptr destroys it, with no explicit close.
        std::unique_ptr<TQuery> q = OpenSql(kDb, "SELECT ID, NAME FROM T ORDER BY ID");
        ASSERT_TRUE(q->Active());
        EXPECT_EQ(q->RecordCount(), 2);
        EXPECT_EQ(q->FieldByName("NAME")->AsString(), "a");
        EXPECT_FALSE(q->AutoCalcFields());
        EXPECT_TRUE(db.isTableHeld("T"));
    }
    EXPECT_FALSE(db.isTableHeld("T"));
    std::unique_ptr<TQuery> q =
        OpenSql(kDb, "SELECT NAME, '12:30:00' AS AT FROM T WHERE ID = :ID", {2});
    EXPECT_EQ(q->FieldByName("NAME")->AsString(), "b");
    EXPECT_EQ(q->FieldByName("AT")->AsString(), "12:30:00");
}

// Here 1 and "a" fill the two real markers, which leaves row 2. The quoted '?' is plain text;
// counted as a marker it would make three markers for two values.
TEST_F(OneShotSqlTest, OpenSqlBindsMarkersInOrder)
{
    // "?" markers take the values in order, as a condition carries them.
    std::unique_ptr<TQuery> q =
        OpenSql(kDb, "SELECT NAME FROM T WHERE ID >= ? AND NAME <> ? AND NAME <> '?'", {1, "a"});
    EXPECT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("NAME")->AsString(), "b");
    // A surplus value is refused, not ignored.
    EXPECT_THROW(OpenSql(kDb, "SELECT NAME FROM T WHERE ID = ?", {1, 2}), EDatabaseError);
}

TEST_F(OneShotSqlTest, OpenSqlErrorPassesOnAndFreesTheQuery)
{
    EXPECT_THROW(OpenSql(kDb, "SELECT X FROM T"), EDatabaseError);
    EXPECT_THROW(OpenSql(kDb, "SELECT NAME FROM T WHERE ID = :ID"), EDatabaseError);
    EXPECT_THROW(OpenSql(kDb, "SELECT NAME FROM T", {1}), EDatabaseError);
    EXPECT_THROW(OpenSql(QStringLiteral("OtherDatabase"), "SELECT NAME FROM T"),
                 EDatabaseError);
    // The caller never received a pointer to free, so OpenSql itself must have released the query
    // on each of these failures.
    EXPECT_FALSE(db.isTableHeld("T"));
    EXPECT_EQ(busyStatements(), 0);
    EXPECT_NO_THROW(db.exec("DROP TABLE T"));
}

TEST_F(OneShotSqlTest, OpenSqlFocusGivesTheWindowTheFocusWhenItFails)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // Takes the focus first, so that edit can be seen to gain it later. The layout gives both
    // fields to window, which deletes them.
    auto *first = new QLineEdit;
    auto *edit = new QLineEdit;
    layout->addWidget(first);
    layout->addWidget(edit);
    testhelpers::showSized(&window, 300, 200);
    first->setFocus();
    testhelpers::processEvents();
    EXPECT_NO_THROW(OpenSqlFocus(kDb, "SELECT NAME FROM T", edit));
    // A query that opens must leave the focus where it was.
    EXPECT_NE(QApplication::focusWidget(), edit);
    EXPECT_THROW(OpenSqlFocus(kDb, "SELECT X FROM T", edit), EDatabaseError);
    testhelpers::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST_F(OneShotSqlTest, FillComboFromQueryReplacesTheItems)
{
    db.exec("INSERT INTO T (ID, NAME) VALUES (3, '件')");
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({"old1", "old2"});
    combo.setEditText(QString::fromUtf8("已输入"));
    std::unique_ptr<TQuery> q = OpenSql(kDb, "SELECT NAME FROM T ORDER BY ID");
    // Leaves the cursor on the last record: the fill has to go back to the first one to deliver
    // all three names.
    q->Last();
    FillComboFromQuery(&combo, q.get(), "NAME");
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "a");
    EXPECT_EQ(combo.itemText(2), QString::fromUtf8("件"));
    // Replacing the items must not lose what the user typed into the editable box.
    EXPECT_EQ(combo.currentText(), QString::fromUtf8("已输入"));
    EXPECT_TRUE(q->Eof());
    EXPECT_FALSE(q->ControlsDisabled());
    // The unknown field must be noticed before the old items are cleared, since three remain, and
    // the controls must be enabled again although an exception passes through.
    EXPECT_THROW(FillComboFromQuery(&combo, q.get(), "NO_SUCH"), EDatabaseError);
    EXPECT_FALSE(q->ControlsDisabled());
    EXPECT_EQ(combo.count(), 3);
    // An empty result empties the list; the former items do not stay.
    std::unique_ptr<TQuery> none = OpenSql(kDb, "SELECT NAME FROM T WHERE ID > 9");
    FillComboFromQuery(&combo, none.get(), "NAME");
    EXPECT_EQ(combo.count(), 0);
}

TEST_F(OneShotSqlTest, AliasPath)
{
    // Both sides go through QDir so that a trailing separator makes no difference.
    EXPECT_EQ(QDir(GetAliasPath(QStringLiteral("ViroZoro"))).absolutePath(),
              QDir(fixture.databaseDir()).absolutePath());
    EXPECT_EQ(GetAliasPath(QStringLiteral("NoSuchAlias")), "");
}

// ---- Statement texts built from pieces ---------------------------------------------------

// Only literals, integers and checked names go into a statement format; a text made at run
// time does not even compile.
static_assert(!std::is_constructible_v<SqlFmtArg, QString>);
static_assert(!std::is_constructible_v<SqlFmtArg, const QString &>);
static_assert(!std::is_constructible_v<SqlFmtArg, double>);
// The format is guarded like its arguments; otherwise run-time text could enter as the statement
// itself.
static_assert(!std::is_constructible_v<SqlFormat, QString>);

TEST_F(OneShotSqlTest, FormatTakesLiteralsIntegersAndNames)
{
    // Arguments are used from left to right: NAME, T, 0. "%%" becomes one "%" and uses none.
    EXPECT_EQ(FormatSql("SELECT %s FROM %s WHERE ID > %d AND NAME LIKE 'a%%'",
                        {"NAME", SqlName::table("T"), 0}),
              "SELECT NAME FROM T WHERE ID > 0 AND NAME LIKE 'a%'");
    EXPECT_EQ(FormatSql("DELETE FROM QX_ENDPRODUCT_COST%d_TABLE", {qint64(200809)}),
              "DELETE FROM QX_ENDPRODUCT_COST200809_TABLE");
    EXPECT_EQ(FormatSql("UPDATE T SET NAME = '%s'", {"是"}),
              QString::fromUtf8("UPDATE T SET NAME = '是'"));
}

// An argument list kept in a variable holds its own copy of each name.
TEST_F(OneShotSqlTest, ArgumentListOutlivesItsNames)
{
    // The temporary names are gone when this statement ends, before args is read, so a kept
    // reference would dangle.
    const SqlFmtArgs args = {SqlName::table(QStringLiteral("T")), 1};
    EXPECT_EQ(FormatSql("SELECT NAME FROM %s WHERE ID = %d", args),
              "SELECT NAME FROM T WHERE ID = 1");
}

// Refused are a text for %d, an integer for %s, too few or too many arguments, an unsupported
// conversion and a lone "%" at the end.
TEST_F(OneShotSqlTest, FormatRefusesMismatches)
{
    EXPECT_THROW(FormatSql("SELECT %d", {"NAME"}), EConvertError);
    EXPECT_THROW(FormatSql("SELECT %s", {1}), EConvertError);
    EXPECT_THROW(FormatSql("SELECT %s", {}), EConvertError);
    EXPECT_THROW(FormatSql("SELECT 1", {"extra"}), EConvertError);
    EXPECT_THROW(FormatSql("SELECT %f", {1}), EConvertError);
    EXPECT_THROW(FormatSql("SELECT %", {}), EConvertError);
}

TEST_F(OneShotSqlTest, NamesAreChecked)
{
    EXPECT_THROW(SqlName(QStringLiteral("T; DROP TABLE T")), EConvertError);
    EXPECT_THROW(SqlName(QStringLiteral("T'")), EConvertError);
    EXPECT_THROW(SqlName(QStringLiteral("1T")), EConvertError);
    // Braces are needed: with parentheses the statement would declare a function named QString and
    // construct nothing, so nothing could throw.
    EXPECT_THROW(SqlName{QString()}, EConvertError);
    EXPECT_NO_THROW(SqlName(QStringLiteral("QX_ENDPRODUCT_COST200809_TABLE")));
    // Sets the length limit: 63 characters pass, 64 are refused.
    EXPECT_NO_THROW(SqlName(QString(63, u'A')));
    EXPECT_THROW(SqlName(QString(64, u'A')), EConvertError);
    EXPECT_THROW(SqlName(QString::fromUtf8("表")), EConvertError);
    // table() also looks the name up in the database. A well-formed but unknown name gives
    // EDatabaseError, a malformed one EConvertError.
    EXPECT_THROW(SqlName::table(QStringLiteral("NO_SUCH_TABLE")), EDatabaseError);
    // The lookup ignores letter case, yet the text stays as the caller wrote it.
    EXPECT_EQ(SqlName::table(QStringLiteral("t")).text(), "t");
    EXPECT_NO_THROW(SqlName::column(QStringLiteral("T"), QStringLiteral("amount")));
    EXPECT_THROW(SqlName::column(QStringLiteral("T"), QStringLiteral("NO_SUCH")),
                 EDatabaseError);
}

TEST_F(OneShotSqlTest, FmtVariantsRunWithBoundValues)
{
    const QString quoted = QStringLiteral("it's");
    // The first list fills the format, the second the markers: the text becomes "INSERT INTO T
    // (ID, NAME) VALUES (5, :NAME)" and the apostrophe in quoted travels as a bound value.
    ASSERT_TRUE(ExecSqlFmt(kDb, "INSERT INTO %s (ID, NAME) VALUES (%d, :NAME)",
                           {SqlName::table("T"), 5}, {quoted}));
    EXPECT_EQ(GetSqlValueFmt(kDb, "SELECT %s FROM T WHERE ID = %d",
                             {SqlName::column("T", "NAME"), 5}),
              quoted);
    const QVariantList row =
        GetSqlRowFmt(kDb, "SELECT ID, NAME FROM %s WHERE NAME = :NAME", {SqlName::table("T")},
                     {quoted})
            .toList();
    ASSERT_EQ(row.size(), 2);
    EXPECT_EQ(row[0].toInt(), 5);
    EXPECT_FALSE(ExecSqlFmt(kDb, "INSERT INTO %s (ID, NAME) VALUES (%d, 'x')",
                            {SqlName::table("T"), 5})); // key violation: false
    EXPECT_EQ(busyStatements(), 0);
}

} // namespace
