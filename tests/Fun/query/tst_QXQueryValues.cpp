// Values TQXQuery generates when a row is appended.
#include "QueryTestSupport.h"

#include "Fun/QXFun.h"
#include "platform/base/Exceptions.h"

namespace {

// Gives each test a bill query with fixed dates and an insert list that the test fills itself.
// Rows and insert rules must be in place before the append, which is when the values are
// generated.
class GeneratedValueTest : public DbTest
{
protected:
    void SetUp() override
    {
        createBillTables(db);
        // Fixed so that expected numbers do not depend on the day the tests run: the dated
        // counters begin with 2026, 202612 or 20261221 after their prefix.
        bill->YearMonth = "202612";
        bill->Day = "20261221";
        // Handed over while still empty. The tests fill the member afterwards and the query sees
        // those entries, so they must go into this vector and not into another one.
        bill->SetInsertData(inserts);
    }
    // The clock is static and shared by all queries, so a fixed time set by one test would
    // otherwise carry over into the next.
    void TearDown() override { TQXQuery::SetClock(nullptr); }

    // Appends one row and gives the generated text of `field`; empty when the append aborted.
    QString appendAndRead(const QString &field)
    {
        // Opened here and not in SetUp, so that a test can store its rows first.
        bill->OpenData();
        if (aborts([&] { bill->AppendData(); }))
            return QString();
        // Read before the cancel, which discards the appended row together with its value.
        const QString value = bill->FieldByName(field)->AsString();
        bill->CancelData();
        return value;
    }

    TestQuery bill{"QX_BILL_TABLE", "BILL_RECORD_ID", kBillColumns};
    TInsertDataArray inserts;
};

struct CounterCase
{
    const char *name;
    const char *kind;
    const char *prefix;
    // Counts the date part and the running digits but not the prefix: kind "D" with width 11
    // leaves 11 - 8 = 3 digits, so prefix X gives X20261221010, twelve characters in all. With 0
    // the number is not padded.
    int width;
    const char *existing; // BILL_ID values already stored, separated by ","
    const char *expected;
};

// Only numbers with the same prefix and date part count. In DayCounter the stored X20261220100
// belongs to the day before, so the next after X20261221009 is X20261221010. The last case fills a
// short number on the right: L5 is read as L500 and followed by L501.
const CounterCase kCounters[] = {
    {"YearFirstBillWidth12", "Y", "", 12, "", "202600000001"},
    {"YearNextAfterHighest", "Y", "", 10, "2026000012,2026000003,2025000099", "2026000013"},
    {"YearWithPrefix", "Y", "P", 10, "P2026000004,2026000099", "P2026000005"},
    {"MonthRestartsEveryMonth", "M", "", 10, "2026110007", "2026120001"},
    {"MonthWithPrefix", "M", "J", 9, "J202612007", "J202612008"},
    {"DayCounter", "D", "X", 11, "X20261221009,X20261220100", "X20261221010"},
    {"PlainCounterWithPrefix", "C", "L", 3, "L001,L002,K998", "L003"},
    {"PlainCounterWithoutPrefix", "C", "", 4, "0041,0007", "0042"},
    {"CounterWithoutWidth", "C", "", 0, "41,39", "42"},
    {"LowerCaseKind", "c", "L", 3, "L010", "L011"},
    {"ShortFoundTextReadAsFilledWithZeros", "C", "L", 3, "L5", "L501"},
};

class CounterTest : public GeneratedValueTest, public ::testing::WithParamInterface<CounterCase>
{
};

TEST_P(CounterTest, NextNumberUnderPrefixAndDatePart)
{
    const CounterCase &c = GetParam();
    int n = 0;
    // Each existing number gets its own record key R1, R2 and so on; an empty list stores nothing.
    for (const QString &v : QString::fromUtf8(c.existing).split(',', Qt::SkipEmptyParts))
        db.exec("INSERT INTO QX_BILL_TABLE (BILL_RECORD_ID, BILL_ID) VALUES (:R, :B)",
                {{"R", QString("R%1").arg(++n)}, {"B", v}});
    TInsertData e;
    e.FieldName = "BILL_ID";
    e.DisplayName = u8s("单据编号");
    e.Kind = c.kind;
    e.Prefix = c.prefix;
    e.Width = c.width;
    inserts.push_back(e);
    testhelpers::MessageResponder boxes;
    EXPECT_EQ(appendAndRead("BILL_ID"), QString::fromUtf8(c.expected));
    EXPECT_EQ(boxes.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CounterTest, ::testing::ValuesIn(kCounters),
                         [](const auto &info) { return std::string(info.param.name); });

// L999 with three digits has no next number: the row is refused, not numbered L000.
TEST_F(GeneratedValueTest, CounterThatUsedAllItsDigitsRefusesTheRow)
{
    db.exec("INSERT INTO QX_BILL_TABLE (BILL_RECORD_ID, BILL_ID) VALUES ('R1', 'L999')");
    inserts.push_back({"BILL_ID", u8s("单据编号"), {}, 3, "", nullptr, "C", "L"});
    testhelpers::MessageResponder boxes;
    EXPECT_EQ(appendAndRead("BILL_ID"), QString());
    // Two boxes in this order: first the reason, naming the field by its display name, then the
    // general insert error.
    EXPECT_EQ(boxes.texts(),
              (QStringList{u8s("单据编号的编号已用完，不能再增加新的纪录"), u8s("数据插入错误")}));
    // The helper does not cancel after an abort, so the browse state and the single stored row
    // show that the query itself withdrew the new row.
    EXPECT_EQ(bill->State(), dsBrowse);
    EXPECT_EQ(bill->RecordCount(), 1);
}

// The counter's scope comes as a condition with its own bound values (a quote included).
TEST_F(GeneratedValueTest, CounterConditionValuesAreBound)
{
    // Smith's L020 is the higher number, so a counter that ignored the condition would give L021
    // instead of L008.
    db.exec("INSERT INTO QX_BILL_TABLE (BILL_RECORD_ID, BILL_ID, CLIENT_NAME) VALUES "
            "('R1', 'L007', 'O''Brien'), ('R2', 'L020', 'Smith')");
    TInsertData e{"BILL_ID", u8s("单据编号"), TSqlCondition("CLIENT_NAME = ?", {"O'Brien"}), 3,
                  "", nullptr, "C", "L"};
    inserts.push_back(e);
    EXPECT_EQ(appendAndRead("BILL_ID"), "L008");
}

// Inside one transaction the counter goes on from the keys it gave without reading the table
// again, but reads it again after anything else was written, rolled back or retyped.
TEST_F(GeneratedValueTest, CounterInOneTransactionFollowsEveryOtherWrite)
{
    inserts.push_back({"BILL_RECORD_ID", u8s("纪录号"), {}, 3, "", nullptr, "C", "L"});
    bill->OpenData();
    testhelpers::MessageResponder boxes;
    // Appends and posts one row, optionally typing another key over the generated one, and returns
    // the key that was posted.
    auto save = [&](const QString &retyped = QString()) {
        bill->AppendData();
        if (!retyped.isEmpty())
            bill->FieldByName("BILL_RECORD_ID")->SetAsString(retyped);
        const QString key = bill->FieldByName("BILL_RECORD_ID")->AsString();
        bill->PostData();
        return key;
    };
    db::Transaction tx;
    EXPECT_EQ(save(), "L001");
    EXPECT_EQ(save(), "L002");
    db.exec("INSERT INTO QX_BILL_TABLE (BILL_RECORD_ID) VALUES ('L050')");
    EXPECT_EQ(save(), "L051") << "a row written by another statement";
    {
        // Nested in the open transaction, so its rollback takes back only L052, and that number is
        // given out again.
        db::Transaction savepoint;
        EXPECT_EQ(save(), "L052");
        savepoint.rollback();
    }
    EXPECT_EQ(save(), "L052") << "the save rolled back";
    EXPECT_EQ(save("L100"), "L100");
    EXPECT_EQ(save(), "L101") << "a key typed over the given one";
    // With L100 and L101 gone the highest stored key is L052, hence L053. Counting on from the
    // last key given would yield L102.
    db.exec("DELETE FROM QX_BILL_TABLE WHERE BILL_RECORD_ID IN ('L100', 'L101')");
    EXPECT_EQ(save(), "L053") << "rows deleted";
    // Empties the table again, so the next transaction must start at L001 and not go on from
    // remembered keys.
    tx.rollback();
    db::Transaction again;
    EXPECT_EQ(save(), "L001") << "the transaction rolled back";
    again.commit();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE"), 1);
}

TEST_F(GeneratedValueTest, ClockKeyGivenValueFlagAndCopy)
{
    // Key kind "T" puts its prefix before the time as yyMMddHHmmss: B and 2026-12-21 22:33:44
    // become B261221223344.
    TQXQuery::SetClock([] { return QDateTime(QDate(2026, 12, 21), QTime(22, 33, 44)); });
    TMemoryDataSet source;
    source.AddField("NAME", ftString, 20);
    source.CreateDataSet();
    source.AppendRecord({u8s("客户甲")});
    // Assigning replaces the contents of the fixture's vector, which the query still refers to.
    // Kind "A" stores the given text, "l" turns 是 into true, and "B" copies the field NAME from
    // the source data set.
    inserts = {
        {"BILL_RECORD_ID", "", {}, 0, "", nullptr, "T", "B"},
        {"STATUS", "", {}, 0, u8s("未审核"), nullptr, "A", ""},
        {"PAID", "", {}, 0, u8s("是"), nullptr, "l", ""},
        {"CLIENT_NAME", "", {}, 0, "NAME", &source, "B", ""},
        {"NOT_A_FIELD", "", {}, 5, "", nullptr, "C", ""}, // no such field: skipped silently
    };
    bill->OpenData();
    testhelpers::MessageResponder boxes;
    bill->AppendData();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(bill->FieldByName("BILL_RECORD_ID")->AsString(), "B261221223344");
    EXPECT_EQ(bill->FieldByName("STATUS")->AsString(), u8s("未审核"));
    EXPECT_TRUE(bill->FieldByName("PAID")->AsBoolean());
    EXPECT_EQ(bill->FieldByName("CLIENT_NAME")->AsString(), u8s("客户甲"));
    bill->CancelData();
}

TEST_F(GeneratedValueTest, EmptyGivenValueCancelsTheRow)
{
    inserts.push_back({"STATUS", u8s("状态"), {}, 0, "", nullptr, "A", ""});
    testhelpers::MessageResponder boxes;
    EXPECT_EQ(appendAndRead("STATUS"), QString());
    EXPECT_EQ(boxes.texts(), (QStringList{u8s("状态字段需插入的值是空的"), u8s("数据插入错误")}));
    // A missing given value ends the insert altogether, unlike the counter errors in the next
    // test, which leave the row open.
    EXPECT_EQ(bill->State(), dsBrowse);
}

TEST_F(GeneratedValueTest, CounterWithoutTableNameOrDayKeepsThePartlyFilledRow)
{
    // The order matters: STATUS is filled before the counter fails, which is how the test can see
    // that the earlier value is kept.
    inserts = {{"STATUS", "", {}, 0, u8s("未审核"), nullptr, "A", ""},
               {"BILL_ID", "", {}, 11, "", nullptr, "D", ""}};
    // Kind "D" has no date part to number under once Day is empty.
    bill->Day.clear();
    testhelpers::MessageResponder boxes;
    bill->OpenData();
    EXPECT_TRUE(aborts([&] { bill->AppendData(); }));
    EXPECT_EQ(boxes.texts(), (QStringList{u8s("没有Day值"), u8s("数据插入错误")}));
    EXPECT_EQ(bill->State(), dsInsert);
    EXPECT_EQ(bill->FieldByName("STATUS")->AsString(), u8s("未审核"));
    bill->CancelData();

    // Built by hand without a table name; its component name appears in the message instead.
    TQXQuery noTable;
    noTable.SetName("QyBill");
    noTable.SQL().SetText("SELECT * FROM QX_BILL_TABLE");
    noTable.SetCachedUpdates(true);
    TInsertDataArray counter{{"BILL_ID", "", {}, 5, "", nullptr, "C", ""}};
    noTable.SetInsertData(counter);
    noTable.OpenData();
    boxes.clear();
    EXPECT_TRUE(aborts([&] { noTable.AppendData(); }));
    EXPECT_EQ(boxes.texts(), (QStringList{u8s("QyBill必须有一个表名"), u8s("数据插入错误")}));
    EXPECT_EQ(noTable.State(), dsInsert);
    noTable.CancelData();
}

// A new row counts as changed for the checks: every OldValue is cleared at append.
TEST_F(GeneratedValueTest, AppendClearsCheckOldValues)
{
    TCheckDataArray checks(1);
    checks[0].Conditions[0] = {"CLIENT_NAME", "CLIENT_NAME", "old", "", "C"};
    checks[0].KeyField = "CLIENT_NAME";
    checks[0].SelectSql = "SELECT BILL_RECORD_ID FROM QX_BILL_TABLE WHERE ";
    bill->SetCheckData(checks);
    bill->OpenData();
    bill->AppendData();
    // Reads the caller's own array: the query clears the old values in place, so the array must
    // live as long as the query uses it.
    EXPECT_EQ(checks[0].Conditions[0].OldValue, QString());
    bill->CancelData();
}

} // namespace
