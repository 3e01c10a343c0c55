// Steps of one operation in one transaction: the first failure rolls back, shows its message
// and stops the rest.
#include "Fun/TransactionStepsUnit.h"
#include "platform/db/Database.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Each test starts with the single row 'kept' under ID 1, so a list holding just 'kept' afterwards
// means that whatever the steps wrote or deleted was undone.
class TransactionStepsTest : public DbTest
{
protected:
    void SetUp() override
    {
        db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME TEXT)"));
        db.exec(QStringLiteral("INSERT INTO T VALUES (1, 'kept')"));
    }
    QStringList names()
    {
        QStringList out;
        db::Statement st = db.prepare(QStringLiteral("SELECT NAME FROM T ORDER BY ID"));
        while (st.step())
            out << st.text(0);
        return out;
    }
};

// Three steps (a named statement, a statement with markers, a work step); `failing` is the one
// that fails (-1: none).
struct StepCase
{
    // Index of the failing step, counted from 0; the expected results below are derived from its
    // sign and value.
    int failing;
    TTransactionSteps::Report report;
    const char *message; // shown / kept
};

TEST_F(TransactionStepsTest, TheFirstFailingStepRollsBackShowsItsMessageAndStopsTheRest)
{
    // Step 1 fails twice, once under Show and once under Quiet, so that those two runs differ in
    // the message box alone.
    const StepCase cases[] = {
        {-1, TTransactionSteps::Show, ""},
        {0, TTransactionSteps::Show, "第一步错误"},
        {1, TTransactionSteps::Show, "第二步错误"},
        {2, TTransactionSteps::Show, "第三步错误"},
        {1, TTransactionSteps::Quiet, "第二步错误"},
    };
    for (const StepCase &c : cases) {
        SCOPED_TRACE(c.failing);
        testhelpers::MessageResponder boxes;
        bool thirdRan = false;
        bool afterRan = false;
        {
            TTransactionSteps steps(c.report);
            // Case 0 names a table that does not exist, so the statement itself fails.
            steps.Exec(QStringLiteral("第一步错误"),
                       c.failing == 0 ? QStringLiteral("INSERT INTO NOWHERE VALUES (1)")
                                      : QStringLiteral("INSERT INTO T VALUES (2, :NAME)"),
                       {{QStringLiteral("NAME"), QStringLiteral("two")}});
            // ID 1 belongs to 'kept', so the primary key refuses it. By then the first step has
            // written row 2, which the rollback has to take back.
            steps.ExecValues(QStringLiteral("第二步错误"),
                             QStringLiteral("INSERT INTO T VALUES (?, ?)"),
                             {c.failing == 1 ? 1 : 3, QStringLiteral("three")}); // 1: key taken
            // A work step fails by returning false. The flag is set before the return, so it is
            // also true when the step ran and failed.
            steps.Run(QStringLiteral("第三步错误"), [&] {
                thirdRan = true;
                return c.failing != 2;
            });
            // This step would succeed if it ran, so a false result means that it was skipped after
            // an earlier failure.
            const bool afterOk = steps.Run(QStringLiteral("不该出现"), [&] {
                afterRan = true;
                return true;
            });
            EXPECT_EQ(afterOk, c.failing < 0);
            EXPECT_EQ(steps.Commit(), c.failing < 0);
            EXPECT_EQ(steps.Failed(), c.failing >= 0);
            EXPECT_EQ(steps.FailedMessage(), QString::fromUtf8(c.message));
            // Asked while `steps` still exists, so its destructor cannot be what ended the
            // transaction.
            EXPECT_FALSE(db.inTransaction()); // rolled back at the failure, committed otherwise
        }
        EXPECT_EQ(thirdRan, c.failing < 0 || c.failing == 2);
        EXPECT_EQ(afterRan, c.failing < 0);
        if (c.failing < 0) {
            EXPECT_EQ(names(), QStringList({"kept", "two", "three"}));
            EXPECT_EQ(boxes.count(), 0);
            // The successful case has committed rows 2 and 3; they are removed so that the next
            // case can insert the same IDs.
            db.exec(QStringLiteral("DELETE FROM T WHERE ID > 1"));
        } else {
            EXPECT_EQ(names(), QStringList({"kept"}));
            // Quiet suppresses the box but not the record: FailedMessage returned the text in both
            // modes.
            EXPECT_EQ(boxes.texts(), c.report == TTransactionSteps::Show
                                         ? QStringList({QString::fromUtf8(c.message)})
                                         : QStringList());
        }
    }
}

// An empty message suppresses the box, yet the false result still counts as a failure and the
// earlier DELETE is undone.
TEST_F(TransactionStepsTest, AStepThatShowsItsOwnMessageNamesNone)
{
    testhelpers::MessageResponder boxes;
    TTransactionSteps steps;
    ASSERT_TRUE(steps.Exec(QStringLiteral("错误"), QStringLiteral("DELETE FROM T")));
    EXPECT_FALSE(steps.Run(QString(), [] { return false; }));
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_FALSE(steps.Commit());
    EXPECT_EQ(names(), QStringList({"kept"}));
}

// Covers leaving by the end of the scope and by an exception, which Run lets through to the
// caller.
TEST_F(TransactionStepsTest, UncommittedOrThrowingStepsLeaveNothingWritten)
{
    {
        TTransactionSteps steps;
        ASSERT_TRUE(steps.Exec(QStringLiteral("错误"), QStringLiteral("DELETE FROM T")));
    } // no Commit: the object rolls back
    EXPECT_EQ(names(), QStringList({"kept"}));

    EXPECT_THROW(
        {
            TTransactionSteps steps;
            steps.Exec(QStringLiteral("错误"), QStringLiteral("DELETE FROM T"));
            steps.Run(QStringLiteral("错误"), []() -> bool { throw std::runtime_error("out"); });
        },
        std::runtime_error);
    EXPECT_EQ(names(), QStringList({"kept"}));
    EXPECT_FALSE(db.inTransaction());
}

// The first step inserts row 3 and the second is refused as its duplicate. The rollback removes
// row 3 but keeps row 2, which the outer transaction wrote before the steps began.
TEST_F(TransactionStepsTest, InsideAnotherTransactionOnlyTheStepsGoBack)
{
    testhelpers::MessageResponder boxes;
    db::Transaction outer;
    db.exec(QStringLiteral("INSERT INTO T VALUES (2, 'outer')"));
    {
        TTransactionSteps steps;
        steps.Exec(QStringLiteral("错误"), QStringLiteral("INSERT INTO T VALUES (3, 'inner')"));
        EXPECT_FALSE(steps.Exec(QStringLiteral("错误"), QStringLiteral("INSERT INTO T VALUES (3, 'x')")));
        EXPECT_FALSE(steps.Commit());
    }
    EXPECT_TRUE(db.inTransaction());
    outer.commit();
    EXPECT_EQ(names(), QStringList({"kept", "outer"}));
}

} // namespace
