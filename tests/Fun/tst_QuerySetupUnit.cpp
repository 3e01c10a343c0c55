// The shared builders of the query set-ups: the modify statement and the save checks.
#include "Fun/QuerySetupUnit.h"
#include "platform/base/Exceptions.h"
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

namespace {

using namespace querysetup;

// Checks the builders of modify statements and save checks by comparing their results with the
// full expected texts and fields. Each ModifyCase goes through ModifyLines and SetModifyStatement,
// which must give the same lines, with OldKeyCondition supplying the WHERE part. The other tests
// make sure that names which are not plain are refused with EConvertError, and that MakeCheck
// fills its condition slots in order and refuses more than fit.
struct ModifyCase
{
    const char *name;
    QString table;
    QStringList columns;
    // Keys need not be among the columns: the second case finds its row by LINE_NO without setting
    // it.
    QStringList keys;
    // Three entries: the UPDATE, SET and WHERE lines.
    QStringList expected;
};

TEST(QuerySetup, ModifyStatementNamesEveryColumnAndFindsTheRowByItsOldKeys)
{
    const ModifyCase cases[] = {
        {"one column, one key", "T", {"A"}, {"A"}, {"UPDATE T", "SET A = :A", "WHERE A = :OLD_A"}},
        {"keys joined with AND, columns with commas", "QX_BILL", {"BILL_ID", "NOTE_2"},
         {"BILL_ID", "LINE_NO"},
         {"UPDATE QX_BILL", "SET BILL_ID = :BILL_ID, NOTE_2 = :NOTE_2",
          "WHERE BILL_ID = :OLD_BILL_ID AND LINE_NO = :OLD_LINE_NO"}},
        {"audit columns follow the own ones", "QX_ITEM", WithAudit({"ITEM_ID"}), {"ITEM_ID"},
         {"UPDATE QX_ITEM",
          "SET ITEM_ID = :ITEM_ID, EDIT_NAME = :EDIT_NAME, EDIT_DATE = :EDIT_DATE, "
          "CREATE_NAME = :CREATE_NAME, CREATE_DATE = :CREATE_DATE",
          "WHERE ITEM_ID = :OLD_ITEM_ID"}},
        {"approval columns follow the keys", "QX_BILL", WithApproval({"BILL_RECORD_ID"}),
         {"BILL_RECORD_ID"},
         {"UPDATE QX_BILL",
          "SET BILL_RECORD_ID = :BILL_RECORD_ID, STATUS = :STATUS, VERIFY_NAME = :VERIFY_NAME, "
          "VERIFY_DATE = :VERIFY_DATE",
          "WHERE BILL_RECORD_ID = :OLD_BILL_RECORD_ID"}},
    };
    for (const ModifyCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ModifyLines(c.table, c.columns, OldKeyCondition(c.keys)), c.expected);
        // Fresh for each case, so lines left from the case before cannot satisfy the check.
        TUpdateSQL update;
        SetModifyStatement(update, c.table, c.columns, OldKeyCondition(c.keys));
        EXPECT_EQ(update.ModifySQL().Lines(), c.expected);
    }
}

TEST(QuerySetup, ANameThatIsNotPlainIsRefusedWhereverItStands)
{
    // Among these, "T.A" shows that a qualified name is refused too, and "A:OLD" would bring a
    // marker of its own into the statement.
    const QString bad[] = {"A = 1; DROP TABLE T; --", "A B", "1A", "T.A", "", "A:OLD"};
    for (const QString &name : bad) {
        SCOPED_TRACE(name.toStdString());
        // The good name stands first, so checking just the first entry would not be enough.
        EXPECT_THROW(Assignments({"OK", name}), EConvertError);
        EXPECT_THROW(OldKeyCondition({name}), EConvertError);
        EXPECT_THROW(ModifyLines(name, {"OK"}, "OK = :OLD_OK"), EConvertError);
        TUpdateSQL update;
        // Gives the object a valid statement to lose, for the check after the refusal.
        update.ModifySQL().SetLines({"UPDATE T SET OK = :OK WHERE OK = :OLD_OK"});
        EXPECT_THROW(SetModifyStatement(update, "T", {name}, "OK = :OLD_OK"), EConvertError);
        // A refused statement leaves the one before it in place.
        EXPECT_EQ(update.ModifySQL().Lines(), QStringList{"UPDATE T SET OK = :OK WHERE OK = :OLD_OK"});
    }
}

TEST(QuerySetup, SaveCheckComparesEachFieldWithItselfInOrder)
{
    const TCheckData c = MakeCheck({{"BILL_ID", "C"}, {"DETAIL_RECORD_ID", "N"}},
                                   "SELECT BILL_ID FROM QX_BILL WHERE ", "BILL_ID", true, "单据编号重复");
    // The one name "BILL_ID" fills both FieldName and TableField.
    EXPECT_EQ(c.Conditions[0].FieldName, "BILL_ID");
    EXPECT_EQ(c.Conditions[0].TableField, "BILL_ID");
    EXPECT_EQ(c.Conditions[0].FieldType, "C");
    EXPECT_EQ(c.Conditions[1].FieldName, "DETAIL_RECORD_ID");
    EXPECT_EQ(c.Conditions[1].FieldType, "N");
    // Two conditions were given, so the third slot stays unused, with an empty name.
    EXPECT_TRUE(c.Conditions[2].FieldName.isEmpty());
    EXPECT_EQ(c.SelectSql.text(), "SELECT BILL_ID FROM QX_BILL WHERE ");
    EXPECT_EQ(c.KeyField, "BILL_ID");
    EXPECT_TRUE(c.MustNotExist);
    EXPECT_FALSE(c.CheckAlways);
    EXPECT_EQ(c.Message, u8("单据编号重复"));
}

TEST(QuerySetup, SaveCheckRefusesMoreConditionsThanItHolds)
{
    // Sized from TCheckData itself, so the test follows a change of capacity: exactly full is
    // accepted, one more is refused.
    std::vector<std::pair<const char *, const char *>> conditions(TCheckData().Conditions.size(),
                                                                  {"F", "C"});
    EXPECT_NO_THROW(MakeCheck(conditions, {}, "F", true, "x"));
    conditions.push_back({"G", "C"});
    EXPECT_THROW(MakeCheck(conditions, {}, "F", true, "x"), EConvertError);
}

} // namespace
