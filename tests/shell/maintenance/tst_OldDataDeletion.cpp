// The deletion of old data on a database of three years of records and attachments.
#include "MaintenanceData.h"
#include "shell/maintenance/OldDataDeletionUnit.h"

#include <gtest/gtest.h>

using namespace maintdata;

namespace {

// Deletes old records from a filled database and checks what is left, by keys, row counts and
// whole-table snapshots taken before and after. The tests by year look at which rows a cut-off
// takes and that the tables of the other areas stay equal. The tests of the full deletion also
// compare the files in the attachment folder with the rows that name them. The failure tests force
// an error with a trigger or a blocked folder, and then expect the old state together with the
// name of the failed step.
class OldDataDeletion : public SchemaDbTest
{
protected:
    void SetUp() override { fill(db, fixture); }
    // Built with the test object, before SetUp runs, so the fixture's folders must be known by
    // then; the rows come later, with fill.
    TOldDataDeletion deletion{db, fixture.path(), fixture.databaseDir()};
};

} // namespace

// The cut-off year is included: "2004" takes what is dated in 2004 and leaves the records of 2005.
// A bill line has to go as soon as no header with its BILL_RECORD_ID is left.
TEST_F(OldDataDeletion, SaleDataUpTo2004KeepsJanuary2005AndCutsReceiptsAndGiftsByTheirOwnDates)
{
    const auto before = snapshot(db);
    const TOldDataDeletion::Outcome out = deletion.DeleteUpToYear(TOldDataDeletion::SaleData, "2004");
    ASSERT_TRUE(out.ok) << out.failedStep.toStdString();
    EXPECT_EQ(keys(db, "QX_SELL_MASTER_TABLE", "BILL_RECORD_ID"), QStringList({"S05"}));
    // Lines of the kept bill stay; lines of deleted bills and lines orphaned before go.
    EXPECT_EQ(keys(db, "QX_SELL_DETAIL_TABLE", "BILL_RECORD_ID"), QStringList({"S05", "S05"}));
    EXPECT_EQ(keys(db, "QX_SELL_PAY_MONEY_TABLE", "SELL_PAY_RECORD_ID"), QStringList({"R05"}));
    EXPECT_EQ(keys(db, "QX_CLIENT_GIFT_TABLE", "GIFT_ID"), QStringList({"G05"}));
    // Nothing of the other areas changes.
    const auto after = snapshot(db);
    // The four sale tables were checked by key above; any other table in the snapshot must be
    // equal in full, so a delete that reaches too far fails with the table's name.
    for (const QString &t : after.keys()) {
        if (t == "QX_SELL_MASTER_TABLE" || t == "QX_SELL_DETAIL_TABLE" || t == "QX_SELL_PAY_MONEY_TABLE"
            || t == "QX_CLIENT_GIFT_TABLE")
            continue;
        EXPECT_EQ(after[t], before[t]) << t.toStdString();
    }
}

TEST_F(OldDataDeletion, EachYearOptionTouchesOnlyItsOwnTables)
{
    // A table named in left is compared by its remaining keys, and a table not named there must
    // equal its snapshot. An option that starts to delete from a further table therefore needs
    // that table added to its case.
    struct Case
    {
        TOldDataDeletion::Option option;
        QMap<QString, QPair<QString, QStringList>> left; // table -> key column, keys left
    };
    const Case cases[] = {
        {TOldDataDeletion::PurchaseData,
         {{"QX_STOCK_MASTER_TABLE", {"BILL_RECORD_ID", {"P05"}}},
          {"QX_STOCK_DETAIL_TABLE", {"BILL_RECORD_ID", {"P05"}}},
          // The 2005 payment of the deleted 2004 bill stays.
          {"QX_STOCK_PAY_MONEY_TABLE", {"STOCK_PAY_RECORD_ID", {"SP05"}}}}},
        {TOldDataDeletion::InOutData,
         {{"QX_ENDPRODUCT_MASTER_TABLE", {"BILL_RECORD_ID", {"E05"}}},
          {"QX_ENDPRODUCT_DETAIL_TABLE", {"BILL_RECORD_ID", {"E05"}}}}},
        {TOldDataDeletion::StockCounts,
         {{"QX_ENDPRODUCT_CHECK_TABLE", {"ENDPRODUCT_CHECK_ID", {"K05"}}}}},
    };
    for (const Case &c : cases) {
        db::Transaction tx(db); // each case starts from the filled database
        const auto before = snapshot(db);
        ASSERT_TRUE(deletion.DeleteUpToYear(c.option, "2004").ok) << int(c.option);
        const auto after = snapshot(db);
        for (const QString &t : after.keys()) {
            if (c.left.contains(t))
                EXPECT_EQ(keys(db, t, c.left[t].first), c.left[t].second) << t.toStdString();
            else
                EXPECT_EQ(after[t], before[t]) << int(c.option) << " " << t.toStdString();
        }
        // The deletion ran inside this outer transaction, so its deletes can still be undone here.
        // Without the rollback the next case would find the purchase rows already gone and take
        // them as its starting state.
        tx.rollback();
    }
}

TEST_F(OldDataDeletion, YearMinus999OrNoNumberDeletesNoDatedRecordAndSucceeds)
{
    // One value is a number below the stored years, the other is no number at all. Both must count
    // as a successful run that finds no dated record to delete, not as an error.
    for (const QString &year : {QStringLiteral("-999"), QStringLiteral("20x4")}) {
        db::Transaction tx(db);
        ASSERT_TRUE(deletion.DeleteUpToYear(TOldDataDeletion::SaleData, year).ok);
        EXPECT_EQ(count(db, "QX_SELL_MASTER_TABLE"), 4);
        EXPECT_EQ(count(db, "QX_SELL_PAY_MONEY_TABLE"), 2);
        EXPECT_EQ(count(db, "QX_CLIENT_GIFT_TABLE"), 2);
        EXPECT_EQ(count(db, "QX_SELL_DETAIL_TABLE"), 8); // only the line without a header went
        tx.rollback();
    }
    // The stored empty date 1900-01-01 counts as a year like any other.
    ASSERT_TRUE(deletion.DeleteUpToYear(TOldDataDeletion::SaleData, "1900").ok);
    // Four headers were counted above and three remain, so exactly the one with the empty date
    // fell under "1900".
    EXPECT_EQ(keys(db, "QX_SELL_MASTER_TABLE", "BILL_RECORD_ID"), QStringList({"S03", "S04", "S05"}));
}

TEST_F(OldDataDeletion, FailureInTheMiddleOfAYearOptionLeavesEveryTableAsItWas)
{
    // Taken before the trigger is created and compared after the failure, so the rows already
    // deleted in the first two steps must be back.
    const auto before = snapshot(db);
    // The receipts come third, after the headers and lines are already deleted.
    raw(db, "CREATE TRIGGER NO_RECEIPT_DELETE BEFORE DELETE ON QX_SELL_PAY_MONEY_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const TOldDataDeletion::Outcome out = deletion.DeleteUpToYear(TOldDataDeletion::SaleData, "2004");
    EXPECT_FALSE(out.ok);
    // kept is the report that the data is as it was; the snapshot below checks that this report is
    // true.
    EXPECT_TRUE(out.kept);
    EXPECT_EQ(out.failedStep, QStringLiteral("删除销售收款资料"));
    EXPECT_EQ(snapshot(db), before);
    // The failed run must end its own transaction, or later work on this connection would go on
    // inside it.
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(OldDataDeletion, AllDataLeavesNoAttachmentRowWithoutItsFileAndNoFileWithoutItsRow)
{
    const TOldDataDeletion::Outcome out = deletion.DeleteAll();
    ASSERT_TRUE(out.ok) << out.failedStep.toStdString();
    // Goes through the unit's own table list, so a table added there is checked here too.
    for (const QString &t : TOldDataDeletion::AllDataTables())
        EXPECT_EQ(count(db, t), 0) << t.toStdString();
    // Employees and their attachments stay, with their files; nothing else is in the folder.
    EXPECT_EQ(count(db, "QX_EMPLOYEE_TABLE"), 1);
    EXPECT_EQ(attachmentRowIds(db), QSet<QString>({"F0006", "F0007"}));
    // Files are stored under the id of their row, so equal sets prove both directions: no row
    // without a file and no file without a row.
    EXPECT_EQ(filesIn(dataFileFolder(fixture)), attachmentRowIds(db));
    // The name alone would also match an empty or cut file; the size must still be the 14 bytes of
    // "bytes of F0006".
    EXPECT_EQ(QFile(QDir(dataFileFolder(fixture)).filePath("F0006")).size(), qint64(strlen("bytes of F0006")));
}

TEST_F(OldDataDeletion, AllDataWithoutAttachmentFolderEmptiesTheTables)
{
    ASSERT_TRUE(QDir(dataFileFolder(fixture)).removeRecursively());
    ASSERT_TRUE(deletion.DeleteAll().ok);
    EXPECT_EQ(count(db, "QX_CLIENT_TABLE"), 0);
    // The run must not create the folder just to have one to clean.
    EXPECT_FALSE(QFileInfo::exists(dataFileFolder(fixture)));
}

TEST_F(OldDataDeletion, FailureInTheMiddleOfAllDataLeavesTablesAndFilesAsTheyWere)
{
    const auto before = snapshot(db);
    const QSet<QString> files = filesIn(dataFileFolder(fixture));
    // The trigger refuses a table inside the run, so the failure comes from the database and not
    // from the files.
    raw(db, "CREATE TRIGGER NO_PAYMENT_DELETE BEFORE DELETE ON QX_STOCK_PAY_MONEY_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const TOldDataDeletion::Outcome out = deletion.DeleteAll();
    EXPECT_FALSE(out.ok);
    // The step name is built from the table name, so the message tells which table refused.
    EXPECT_EQ(out.failedStep, TOldDataDeletion::ClearStep("QX_STOCK_PAY_MONEY_TABLE"));
    EXPECT_EQ(snapshot(db), before);
    EXPECT_EQ(filesIn(dataFileFolder(fixture)), files);
}

TEST_F(OldDataDeletion, FilesThatCannotBeMovedOutRollTheRowsBack)
{
    const auto before = snapshot(db);
    // A file where the staging folder has to go: the move cannot start.
    writeFile(QDir(dataFileFolder(fixture)).filePath(".deleting"), "in the way");
    // Read after the blocking file is written, so both listings describe the folder in the same
    // state.
    const QSet<QString> files = filesIn(dataFileFolder(fixture));
    const TOldDataDeletion::Outcome out = deletion.DeleteAll();
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.kept);
    EXPECT_EQ(out.failedStep, TOldDataDeletion::kFileStep);
    // The rows follow the files: if the files cannot be moved out, the row deletes are taken back
    // as well.
    EXPECT_EQ(snapshot(db), before);
    EXPECT_EQ(filesIn(dataFileFolder(fixture)), files);
}

TEST_F(OldDataDeletion, AllDataRefusesAFolderThatIsNotTheProgramsOwn)
{
    const auto before = snapshot(db);
    QDir(fixture.path()).mkdir("other");
    const QString other = fixture.filePath("other");
    // Each pair breaks one condition: the data folder must be given, must exist and must be the
    // parent of the database folder, and that folder must hold the database file.
    const struct { QString data, database; } places[] = {
        {QString(), fixture.databaseDir()},            // no data folder
        {"   ", fixture.databaseDir()},                // blank
        {other, fixture.databaseDir()},                // not the database folder's parent
        {fixture.path(), other},                       // a folder without the database file
        {fixture.filePath("missing"), fixture.databaseDir()},
    };
    for (const auto &p : places) {
        TOldDataDeletion d(db, p.data, p.database);
        EXPECT_FALSE(d.IsOwnDataFolder()) << p.data.toStdString() << " " << p.database.toStdString();
        // DeleteAll is called although the check said no, because it has to refuse by itself and
        // not rely on its caller having asked.
        const TOldDataDeletion::Outcome out = d.DeleteAll();
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.failedStep, TOldDataDeletion::kRefusedStep);
    }
    // "DataFile" as a link to somewhere else is not the program's folder either.
    ASSERT_TRUE(QDir(dataFileFolder(fixture)).removeRecursively());
    // The real folder had to go first, as the link takes its name. The paths in deletion are the
    // good ones, so only the link can cause the refusal.
    ASSERT_TRUE(QFile::link(other, dataFileFolder(fixture)));
    EXPECT_FALSE(deletion.IsOwnDataFolder());
    EXPECT_FALSE(deletion.DeleteAll().ok);
    // One comparison at the end covers the five refused places and the link.
    EXPECT_EQ(snapshot(db), before);
}

TEST_F(OldDataDeletion, FoldersWrittenWithATrailingSeparatorAreTheProgramsOwn)
{
    // The alias file may give the database folder with a separator at its end.
    for (const auto &[data, database] :
         {std::pair{fixture.path() + "/", fixture.databaseDir() + "/"},
          std::pair{fixture.path(), fixture.databaseDir() + "/"},
          std::pair{fixture.path() + "/", fixture.databaseDir()}}) {
        TOldDataDeletion d(db, data, database);
        EXPECT_TRUE(d.IsOwnDataFolder()) << data.toStdString() << " " << database.toStdString();
    }
    // Recognising the folder is not enough; the deletion itself must also work with the separator
    // and find the attachment files.
    TOldDataDeletion d(db, fixture.path(), fixture.databaseDir() + "/");
    ASSERT_TRUE(d.DeleteAll().ok);
    EXPECT_EQ(count(db, "QX_CLIENT_TABLE"), 0);
    EXPECT_EQ(filesIn(dataFileFolder(fixture)), attachmentRowIds(db));
}
