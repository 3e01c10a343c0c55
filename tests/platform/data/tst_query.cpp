// The query data set on the database: parameters, field types, master-detail, cached updates
// written through update objects, and writing at once.
#include "platform/data/Query.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/UpdateSQL.h"
#include "platform/db/Database.h"
#include "platform/base/Exceptions.h"
#include "support/DbFixture.h"
#include "support/EngineCode.h"

#include <QSignalSpy>

#include <gtest/gtest.h>
#include <set>
#include <sqlite3.h>

namespace {

class QueryTest : public DbTest
{
protected:
    void SetUp() override
    {
        db.execScript(QStringLiteral(
            "CREATE TABLE BILLS (BILL_ID VARCHAR(10) PRIMARY KEY, BILL_DATE DATE, "
            "STATUS VARCHAR(6), TOTAL FLOAT, ITEMS INTEGER);"
            "CREATE TABLE LINES (BILL_ID VARCHAR(10), LINE_NO INTEGER, PRODUCT VARCHAR(20), "
            "QTY FLOAT, PRIMARY KEY (BILL_ID, LINE_NO));"
            "INSERT INTO BILLS VALUES ('B1', '2024-01-05', '未审核', 10.5, 2);"
            "INSERT INTO BILLS VALUES ('B2', '2024-02-01', '已审核', 3, 1);"
            "INSERT INTO BILLS VALUES ('B3', '2024-02-03', '未审核', 0, 0);"
            "INSERT INTO LINES VALUES ('B1', 1, '螺丝', 4);"
            "INSERT INTO LINES VALUES ('B1', 2, '螺母', 6.5);"
            "INSERT INTO LINES VALUES ('B2', 1, '垫片', 3);"));
    }

    QString bills()
    {
        QStringList out;
        db::Statement s = db.prepare(
            QStringLiteral("SELECT BILL_ID, STATUS, TOTAL FROM BILLS ORDER BY BILL_ID"));
        while (s.step())
            out << s.text(0) + "/" + s.text(1) + "/" + s.text(2);
        return out.join(QLatin1Char(' '));
    }

    // The full-row update object of the bill list, keyed by the old bill id.
    void fullRow(TUpdateSQL &u)
    {
        u.ModifySQL().Add("UPDATE BILLS SET BILL_ID = :BILL_ID, BILL_DATE = :BILL_DATE,");
        u.ModifySQL().Add("STATUS = :STATUS, TOTAL = :TOTAL, ITEMS = :ITEMS");
        u.ModifySQL().Add("WHERE BILL_ID = :OLD_BILL_ID");
        u.InsertSQL().Add("INSERT INTO BILLS (BILL_ID, BILL_DATE, STATUS, TOTAL, ITEMS)");
        u.InsertSQL().Add("VALUES (:BILL_ID, :BILL_DATE, :STATUS, :TOTAL, :ITEMS)");
        u.DeleteSQL().Add("DELETE FROM BILLS WHERE BILL_ID = :OLD_BILL_ID");
    }
    // The bills opened with their changes cached and written by `full`.
    void openCached(TQuery &q, TUpdateSQL &full)
    {
        q.SQL().SetText("SELECT * FROM BILLS ORDER BY BILL_ID");
        fullRow(full);
        q.SetCachedUpdates(true);
        q.SetUpdateObject(&full);
        q.Open();
    }
};

} // namespace

TEST_F(QueryTest, OpensWithParametersAndTypesFieldsByTheirColumns)
{
    TQuery q;
    q.SQL().Add("SELECT BILL_ID, BILL_DATE, TOTAL, ITEMS, TOTAL * 2 AS DOUBLED, COUNT(*) AS N");
    q.SQL().Add("FROM BILLS WHERE STATUS = :STATUS GROUP BY BILL_ID ORDER BY BILL_ID");
    ASSERT_EQ(q.ParamCount(), 1);
    EXPECT_THROW(q.Open(), EDatabaseError); // no value for STATUS
    EXPECT_FALSE(q.Active());
    q.ParamByName("STATUS").SetAsString(QStringLiteral("未审核"));
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.FieldByName("BILL_ID")->DataType(), ftString);
    EXPECT_EQ(q.FieldByName("BILL_ID")->Size(), 10);
    EXPECT_EQ(q.FieldByName("BILL_DATE")->DataType(), ftDate);
    EXPECT_EQ(q.FieldByName("TOTAL")->DataType(), ftFloat);
    EXPECT_EQ(q.FieldByName("ITEMS")->DataType(), ftInteger);
    EXPECT_EQ(q.FieldByName("DOUBLED")->DataType(), ftFloat);
    EXPECT_EQ(q.FieldByName("N")->DataType(), ftInteger);
    EXPECT_EQ(q.FieldByName("BILL_DATE")->AsDateTime().date(), QDate(2024, 1, 5));
    EXPECT_DOUBLE_EQ(q.FieldByName("DOUBLED")->AsFloat(), 21.0);
    q.Last();
    EXPECT_EQ(q.FieldByName("BILL_ID")->AsString(), "B3");
    // Changing the text closes the query; parameters of the same name keep their values.
    q.SQL().SetText("SELECT * FROM BILLS WHERE STATUS = :STATUS");
    EXPECT_FALSE(q.Active());
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2);
    // A query without cached updates or update object is read-only.
    EXPECT_THROW(q.Edit(), EDatabaseError);
}

TEST_F(QueryTest, MaxRowsStopsReading)
{
    TQuery q;
    q.SQL().SetText("SELECT * FROM BILLS ORDER BY BILL_ID");
    q.SetMaxRows(2);
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2);
    q.Last();
    EXPECT_EQ(q.FieldByName("BILL_ID")->AsString(), "B2");
}

TEST_F(QueryTest, FieldsKeepTheirSettingsWhenTheSameQueryIsReopened)
{
    TQuery q;
    q.SQL().SetText("SELECT * FROM BILLS");
    q.Open();
    q.FieldByName("TOTAL")->SetDisplayLabel(QStringLiteral("合计"));
    q.FieldByName("TOTAL")->SetIndex(0);
    const quint64 stamp = q.FieldsStamp();
    q.Close();
    q.Open();
    EXPECT_EQ(q.Fields(0)->DisplayLabel(), QStringLiteral("合计"));
    EXPECT_EQ(q.FieldsStamp(), stamp); // the same fields: pointers to them stay good
    q.SQL().SetText("SELECT BILL_ID FROM BILLS");
    q.Open();
    EXPECT_EQ(q.FieldCount(), 1);
    EXPECT_NE(q.FieldsStamp(), stamp);
}

TEST_F(QueryTest, ControlsFindTheirFieldsAgainAfterAReopenOnOtherColumns)
{
    TQuery q;
    q.SQL().SetText("SELECT BILL_ID, TOTAL FROM BILLS ORDER BY BILL_ID");
    TDataSource src(&q);
    TFieldDataLink link;
    QString shown;
    link.OnDataChange = [&] { shown = link.Field() ? link.Field()->AsString() : QString(); };
    link.SetDataSource(&src);
    link.SetFieldName("TOTAL");
    q.Open();
    EXPECT_EQ(shown, "10.5");
    q.DisableControls();
    q.SQL().SetText("SELECT TOTAL, STATUS FROM BILLS ORDER BY BILL_ID DESC");
    q.Open();
    q.EnableControls();
    ASSERT_EQ(link.Field(), q.FieldByName("TOTAL"));
    EXPECT_EQ(shown, "0");
}

TEST_F(QueryTest, DefinedFieldsBindByNameWithCalculatedFieldsBehind)
{
    TQuery q;
    q.SQL().SetText("SELECT * FROM BILLS");
    q.AddField("TOTAL", ftFloat);
    q.AddField("BILL_ID", ftString, 10);
    q.AddField("HALF", ftFloat, 0, fkCalculated);
    q.OnCalcFields = [](TDataSet *ds) {
        ds->FieldByName("HALF")->SetAsFloat(ds->FieldByName("TOTAL")->AsFloat() / 2);
    };
    q.Open();
    EXPECT_EQ(q.FieldNames(), QStringList({"TOTAL", "BILL_ID", "HALF"}));
    EXPECT_DOUBLE_EQ(q.FieldByName("HALF")->AsFloat(), 5.25);
    q.Close();
    q.AddField("MISSING", ftString, 4);
    EXPECT_THROW(q.Open(), EDatabaseError);
}

TEST_F(QueryTest, DetailFollowsTheMasterRowAndReopensOnScroll)
{
    TQuery master;
    master.SQL().SetText("SELECT * FROM BILLS ORDER BY BILL_ID");
    TDataSource masterSource(&master);
    TQuery detail;
    detail.SQL().SetText("SELECT * FROM LINES WHERE BILL_ID = :BILL_ID ORDER BY LINE_NO");
    detail.SetDataSource(&masterSource);
    int detailOpens = 0;
    detail.AfterOpen = [&](TDataSet *) { ++detailOpens; };

    detail.Open(); // before its master: no row to follow yet
    EXPECT_TRUE(detail.IsEmpty());
    master.Open();
    EXPECT_EQ(detail.RecordCount(), 2);
    EXPECT_EQ(detail.FieldByName("PRODUCT")->AsString(), QStringLiteral("螺丝"));
    master.Next();
    EXPECT_EQ(detail.RecordCount(), 1);
    EXPECT_EQ(detail.FieldByName("PRODUCT")->AsString(), QStringLiteral("垫片"));
    master.Next();
    EXPECT_TRUE(detail.IsEmpty());
    EXPECT_EQ(detailOpens, 4);

    // A field change of the master does not reopen; moving with controls disabled does not
    // either, until they are enabled again.
    master.DisableControls();
    master.First();
    master.Next();
    EXPECT_TRUE(detail.IsEmpty());
    master.EnableControls();
    EXPECT_EQ(detail.RecordCount(), 1);

    // An assigned parameter wins over the master's field.
    detail.ParamByName("BILL_ID").SetAsString("B1");
    master.Last();
    EXPECT_EQ(detail.RecordCount(), 2);
}

TEST_F(QueryTest, EditingTheMasterRowPostsTheDetailRowAndKeepsItsCache)
{
    TQuery master;
    master.SQL().SetText("SELECT * FROM BILLS ORDER BY BILL_ID");
    master.SetCachedUpdates(true);
    TDataSource masterSource(&master);
    TQuery detail;
    detail.SQL().SetText("SELECT * FROM LINES WHERE BILL_ID = :BILL_ID ORDER BY LINE_NO");
    detail.SetCachedUpdates(true);
    detail.SetDataSource(&masterSource);
    master.Open();
    detail.Open();
    int detailOpens = 0;
    detail.AfterOpen = [&](TDataSet *) { ++detailOpens; };

    detail.Edit();
    detail.FieldByName("QTY")->SetAsFloat(9);
    master.Edit(); // leaving for the master posts the line into its cache
    EXPECT_EQ(detail.State(), dsBrowse);
    master.FieldByName("TOTAL")->SetAsFloat(1);
    master.Post();
    EXPECT_EQ(detailOpens, 0);
    EXPECT_TRUE(detail.UpdatesPending());
    EXPECT_DOUBLE_EQ(detail.FieldByName("QTY")->AsFloat(), 9);

    // A new master row has no lines; a changed key reads the lines of the new key.
    master.Append();
    EXPECT_TRUE(detail.IsEmpty());
    master.Cancel(); // on the last row, B3, which has no lines
    EXPECT_EQ(master.RecNo(), 3);
    EXPECT_TRUE(detail.IsEmpty());
    master.First();
    EXPECT_EQ(detail.RecordCount(), 2);
    master.Edit();
    master.FieldByName("BILL_ID")->SetAsString("B2");
    master.Post();
    EXPECT_EQ(detail.RecordCount(), 1);
}

TEST_F(QueryTest, CachedModifyUpdatesByTheOldKeySoAChangedKeyWritesTheRightRow)
{
    TQuery q;
    TUpdateSQL full;
    openCached(q, full);
    q.Locate("BILL_ID", "B2");
    q.Edit();
    q.FieldByName("BILL_ID")->SetAsString("B9");
    q.FieldByName("TOTAL")->SetAsFloat(7.25);
    q.Post();
    EXPECT_EQ(q.UpdateStatus(), usModified);
    EXPECT_EQ(q.FieldByName("BILL_ID")->OldValue().toString(), "B2");
    // Nothing is written before ApplyUpdates.
    EXPECT_EQ(bills(), QStringLiteral("B1/未审核/10.5 B2/已审核/3.0 B3/未审核/0.0"));
    q.ApplyUpdates();
    q.CommitUpdates();
    EXPECT_EQ(bills(), QStringLiteral("B1/未审核/10.5 B3/未审核/0.0 B9/已审核/7.25"));
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(q.UpdateStatus(), usUnmodified);

    // A second change of the same row now keys by B9.
    q.Edit();
    q.FieldByName("TOTAL")->SetAsFloat(8);
    q.Post();
    q.ApplyUpdates();
    EXPECT_EQ(bills(), QStringLiteral("B1/未审核/10.5 B3/未审核/0.0 B9/已审核/8.0"));
}

TEST_F(QueryTest, ApplyOfThreeRowsWhereTheThirdFailsRollsBackAllAndKeepsTheCache)
{
    TQuery q;
    TUpdateSQL full;
    openCached(q, full);
    q.Edit();
    q.FieldByName("STATUS")->SetAsString(QStringLiteral("已审核"));
    q.Post();
    q.Next();
    q.Delete();
    q.Append();
    q.FieldByName("BILL_ID")->SetAsString("B1"); // duplicate key: the insert fails
    q.FieldByName("TOTAL")->SetAsFloat(1);
    q.Post();
    const QString before = bills();
    int updateErrors = 0;
    q.OnUpdateError = [&](TDataSet *, EDatabaseError &, TUpdateKind kind, TUpdateAction &) {
        ++updateErrors;
        EXPECT_EQ(kind, ukInsert);
    };

    EXPECT_THROW(q.ApplyUpdates(), EDBEngineError);
    EXPECT_EQ(updateErrors, 1);
    EXPECT_EQ(bills(), before);
    EXPECT_FALSE(db.inTransaction());
    // The cache is as it was: the three changes, each with its status and values.
    EXPECT_TRUE(q.UpdatesPending());
    EXPECT_EQ(q.RecordCount(), 3);
    q.First();
    EXPECT_EQ(q.UpdateStatus(), usModified);
    EXPECT_EQ(q.FieldByName("STATUS")->AsString(), QStringLiteral("已审核"));
    q.Next();
    EXPECT_EQ(q.FieldByName("BILL_ID")->AsString(), "B3");
    q.Last();
    EXPECT_EQ(q.UpdateStatus(), usInserted);

    // Mended, the same cache applies in full.
    q.Edit();
    q.FieldByName("BILL_ID")->SetAsString("B4");
    q.Post();
    q.ApplyUpdates();
    EXPECT_EQ(bills(), QStringLiteral("B1/已审核/10.5 B3/未审核/0.0 B4//1.0"));
    EXPECT_FALSE(q.UpdatesPending());
}

// The commit at the end of an apply fails (another program is reading the file): nothing stays
// written, no transaction is left open, and the cache applies in full once the file is free.
TEST_F(QueryTest, AnApplyWhoseCommitFailsLeavesNoTransactionOpen)
{
    TQuery q;
    TUpdateSQL full;
    openCached(q, full);
    q.Edit();
    q.FieldByName("STATUS")->SetAsString(QStringLiteral("已审核"));
    q.Post();
    const QString before = bills();

    sqlite3 *reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.filePath().toUtf8().constData(), &reader, SQLITE_OPEN_READONLY,
                              nullptr),
              SQLITE_OK);
    sqlite3_stmt *read = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT BILL_ID FROM BILLS", -1, &read, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW); // holds its read lock until reset
    sqlite3_busy_timeout(db.handle(), 0);
    EXPECT_THROW(q.ApplyUpdates(), EDBEngineError);
    sqlite3_busy_timeout(db.handle(), 5000);
    EXPECT_FALSE(db.inTransaction());
    sqlite3_finalize(read);
    sqlite3_close(reader);
    EXPECT_EQ(bills(), before);
    EXPECT_TRUE(q.UpdatesPending());

    q.ApplyUpdates();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(bills(), QStringLiteral("B1/已审核/10.5 B2/已审核/3.0 B3/未审核/0.0"));
}

TEST_F(QueryTest, AnInMemoryDataSetAppliedThroughAnUpdateObjectIsOneTransactionToo)
{
    TMemoryDataSet list;
    list.AddField("BILL_ID", ftString, 10);
    list.AddField("TOTAL", ftFloat);
    list.CreateDataSet();
    list.SetCachedUpdates(true);
    TUpdateSQL insert;
    insert.InsertSQL().SetText("INSERT INTO BILLS (BILL_ID, TOTAL) VALUES (:BILL_ID, :TOTAL)");
    list.SetUpdateObject(&insert);
    list.AppendRecord({"B7", 1.0});
    list.AppendRecord({"B1", 2.0}); // exists: fails
    const QString before = bills();
    EXPECT_THROW(list.ApplyUpdates(), EDBEngineError);
    EXPECT_EQ(bills(), before);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_TRUE(list.UpdatesPending());
}

TEST_F(QueryTest, AModifyThatFindsNoRowFailsAndTheSkipActionKeepsItCached)
{
    TQuery q;
    TUpdateSQL full;
    openCached(q, full);
    q.Edit();
    q.FieldByName("TOTAL")->SetAsFloat(99);
    q.Post();
    db.exec(QStringLiteral("DELETE FROM BILLS WHERE BILL_ID = 'B1'")); // another user
    try {
        q.ApplyUpdates();
        FAIL();
    } catch (const EDBEngineError &e) {
        EXPECT_EQ(e.errorCode(), db::RecordChanged);
    }
    q.OnUpdateError = [](TDataSet *, EDatabaseError &, TUpdateKind, TUpdateAction &action) {
        action = uaSkip;
    };
    q.ApplyUpdates();
    EXPECT_TRUE(q.UpdatesPending());
}

TEST_F(QueryTest, AModifyThatWouldChangeSeveralRowsChangesNone)
{
    TQuery q;
    q.SQL().SetText("SELECT * FROM BILLS ORDER BY BILL_ID");
    TUpdateSQL wide;
    wide.ModifySQL().SetText("UPDATE BILLS SET TOTAL = :TOTAL WHERE STATUS = :OLD_STATUS");
    q.SetCachedUpdates(true);
    q.SetUpdateObject(&wide);
    q.Open();
    q.Edit();
    q.FieldByName("TOTAL")->SetAsFloat(5);
    q.Post();
    try {
        q.ApplyUpdates();
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), "Update failed");
    }
    EXPECT_EQ(bills(), QStringLiteral("B1/未审核/10.5 B2/已审核/3.0 B3/未审核/0.0"));
    EXPECT_TRUE(q.UpdatesPending());
}

TEST_F(QueryTest, TheUpdateObjectCanBeSwappedForAStatusOnlyOne)
{
    TQuery q;
    q.SQL().SetText("SELECT * FROM BILLS ORDER BY BILL_ID");
    TUpdateSQL full, status;
    fullRow(full);
    status.ModifySQL().SetText("UPDATE BILLS SET STATUS = :STATUS WHERE BILL_ID = :OLD_BILL_ID");
    q.SetCachedUpdates(true);
    q.SetUpdateObject(&full);
    q.Open();
    q.SetUpdateObject(&status);
    q.Edit();
    q.FieldByName("STATUS")->SetAsString(QStringLiteral("已审核"));
    q.FieldByName("TOTAL")->SetAsFloat(1234); // not written by the status statement
    q.Post();
    q.ApplyUpdates();
    q.SetUpdateObject(&full);
    EXPECT_EQ(bills(), QStringLiteral("B1/已审核/10.5 B2/已审核/3.0 B3/未审核/0.0"));
}

TEST_F(QueryTest, WithoutCachedUpdatesEachPostAndDeleteIsWrittenAtOnce)
{
    TQuery q;
    q.SQL().SetText("SELECT * FROM BILLS ORDER BY BILL_ID");
    TUpdateSQL full;
    fullRow(full);
    q.SetUpdateObject(&full);
    q.Open();
    q.Edit();
    q.FieldByName("TOTAL")->SetAsFloat(11);
    q.Post();
    EXPECT_EQ(bills(), QStringLiteral("B1/未审核/11.0 B2/已审核/3.0 B3/未审核/0.0"));
    q.Last();
    q.Delete();
    EXPECT_EQ(bills(), QStringLiteral("B1/未审核/11.0 B2/已审核/3.0"));
    // A row gone from the table: the post fails and the row stays in edit with its values.
    db.exec(QStringLiteral("DELETE FROM BILLS WHERE BILL_ID = 'B1'"));
    q.First();
    q.Edit();
    q.FieldByName("TOTAL")->SetAsFloat(12);
    EXPECT_THROW(q.Post(), EDatabaseError);
    EXPECT_EQ(q.State(), dsEdit);
    EXPECT_DOUBLE_EQ(q.FieldByName("TOTAL")->AsFloat(), 12);
}

TEST_F(QueryTest, ExecSqlRunsWithParametersAndCountsRows)
{
    TQuery q;
    q.SQL().SetText("UPDATE BILLS SET STATUS = :S WHERE STATUS = :OLD_S");
    q.ParamByName("S").SetAsString("X");
    q.ParamByName("OLD_S").SetAsString(QStringLiteral("未审核"));
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 2);
    EXPECT_THROW(q.ParamByName("NOPE"), EDatabaseError);
}

TEST_F(QueryTest, TablesAreHeldWhileTheQueryIsOpen)
{
    TQuery q;
    q.SQL().SetText("SELECT B.BILL_ID, L.QTY FROM BILLS B JOIN LINES L ON L.BILL_ID = B.BILL_ID");
    q.Open();
    EXPECT_TRUE(db.isTableHeld("BILLS"));
    EXPECT_TRUE(db.isTableHeld("LINES"));
    q.Close();
    EXPECT_FALSE(db.isTableHeld("BILLS"));
}

// The database lists its open queries so that the maintenance can close them all, a detail
// that opened before its master included (the master's closing reads it again); a query that
// goes while open leaves the list.
TEST_F(QueryTest, TheDatabaseClosesEveryOpenQueryAndItsTablesAreFree)
{
    TQuery master;
    master.SQL().SetText("SELECT * FROM BILLS ORDER BY BILL_ID");
    TDataSource masterSource(&master);
    TQuery detail;
    detail.SQL().SetText("SELECT * FROM LINES WHERE BILL_ID = :BILL_ID ORDER BY LINE_NO");
    detail.SetDataSource(&masterSource);
    detail.Open();
    master.Open();
    auto gone = std::make_unique<TQuery>();
    gone->SQL().SetText("SELECT * FROM LINES");
    gone->Open();
    EXPECT_EQ(db.openDataSetCount(), 3);
    gone.reset();
    EXPECT_EQ(db.openDataSetCount(), 2);
    TQuery closed;
    closed.SQL().SetText("SELECT * FROM BILLS");
    closed.Open();
    closed.Close();
    EXPECT_EQ(db.openDataSetCount(), 2);

    db.closeDataSets();
    EXPECT_FALSE(master.Active());
    EXPECT_FALSE(detail.Active());
    EXPECT_EQ(db.openDataSetCount(), 0);
    EXPECT_FALSE(db.isTableHeld("BILLS"));
    EXPECT_FALSE(db.isTableHeld("LINES"));
    EXPECT_NO_THROW(db::ExclusiveTable(QStringLiteral("LINES"), db));

    master.Open(); // opened again, listed again
    EXPECT_EQ(db.openDataSetCount(), 1);
    db.closeDataSets();
    EXPECT_FALSE(master.Active());
}

TEST(QueryParams, NamesAreReadOutsideQuotesAndOnce)
{
    EXPECT_EQ(TParams::ParseNames("SELECT ':X', \":Y\" FROM T WHERE A = :A AND B = :b AND C = :A"),
              QStringList({"A", "b"}));
    EXPECT_EQ(TParams::ParseNames(QStringLiteral("WHERE 名 = :名称 -- :NOT\n AND X = :OLD_X")),
              QStringList({QStringLiteral("名称"), "OLD_X"}));
}

namespace {

// A statement with "?" markers takes its values as they are: never into the text, in order,
// beside the named parameters; the wrong count is refused, a new text drops them.
TEST_F(QueryTest, StatementWithMarkersBindsItsValuesAsTheyAre)
{
    TQuery q;
    q.SetStatement(db::BoundSql(
        "SELECT BILL_ID FROM BILLS WHERE STATUS = ? AND BILL_ID <> '?' AND TOTAL >= :LOW "
        "AND BILL_ID <> ? -- ?\nORDER BY BILL_ID",
        {QStringLiteral("未审核"), QStringLiteral("B3' OR '1'='1")}));
    q.ParamByName("LOW").SetValue(0);
    EXPECT_EQ(q.ParamCount(), 1);
    q.Open();
    QStringList ids;
    for (q.First(); !q.Eof(); q.Next())
        ids << q.FieldByName("BILL_ID")->AsString();
    EXPECT_EQ(ids, QStringList({"B1", "B3"}));

    q.Close();
    EXPECT_THROW(q.SetStatement(db::BoundSql("SELECT * FROM BILLS WHERE BILL_ID = ?")),
                 EDatabaseError);
    q.SQL().SetText("SELECT * FROM BILLS WHERE BILL_ID = ?");
    EXPECT_TRUE(q.Values().isEmpty());
    EXPECT_THROW(q.Open(), EDatabaseError);

    q.SetStatement(db::BoundSql("DELETE FROM BILLS WHERE BILL_ID = ?", {QStringLiteral("B2")}));
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 1);
}

// One row read again by its key: the statement's joins, computed columns, named parameter and
// markers hold for it, its calculated field follows, and nothing else of the list moves.
TEST_F(QueryTest, RefreshRecordReadsOnlyTheCurrentRowAgainInPlace)
{
    TQuery q;
    q.SetStatement(db::BoundSql(
        "SELECT B.*, (SELECT COUNT(*) FROM LINES L WHERE L.BILL_ID = B.BILL_ID) AS LINE_COUNT "
        "FROM BILLS B WHERE B.TOTAL >= :LOW AND B.BILL_ID <> ? -- the list's own condition\n"
        "ORDER BY B.BILL_ID",
        {QStringLiteral("B9")}));
    q.ParamByName("LOW").SetValue(0);
    q.AddField("DOUBLE_TOTAL", ftFloat, 0, fkCalculated);
    q.OnCalcFields = [](TDataSet *ds) {
        ds->FieldByName("DOUBLE_TOTAL")->SetAsFloat(ds->FieldByName("TOTAL")->AsFloat() * 2);
    };
    q.SetFilter("ITEMS >= 0");
    q.SetFiltered(true);
    q.Open();
    ASSERT_TRUE(q.Locate("BILL_ID", QStringLiteral("B2")));
    TDataSource src;
    src.SetDataSet(&q);
    TDataSetModel model(&src);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    std::set<int> told;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                     [&](const QModelIndex &from, const QModelIndex &to) {
                         for (int row = from.row(); row <= to.row(); ++row)
                             told.insert(row);
                     });
    // Every bill changes in the table; only B2 is to be read again.
    db.execScript(QStringLiteral("UPDATE BILLS SET STATUS = '未审核', TOTAL = 7;"
                                 "INSERT INTO LINES VALUES ('B1', 3, '垫片', 1);"
                                 "INSERT INTO LINES VALUES ('B2', 2, '垫片', 1);"));
    ASSERT_TRUE(q.RefreshRecord("BILL_ID"));

    EXPECT_EQ(q.CurrentRow(), 1);
    EXPECT_EQ(q.FieldByName("STATUS")->AsString(), QStringLiteral("未审核"));
    EXPECT_EQ(q.FieldByName("LINE_COUNT")->AsInteger(), 2);
    EXPECT_EQ(q.FieldByName("DOUBLE_TOTAL")->AsFloat(), 14);
    struct Row { double total, doubled; qint64 lines; };
    const std::vector<Row> expected{{10.5, 21, 2}, {7, 14, 2}, {0, 0, 0}};
    ASSERT_EQ(q.ViewRowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(q.RowValue(row, q.FieldByName("TOTAL")).toDouble(), expected[row].total);
        EXPECT_EQ(q.RowValue(row, q.FieldByName("DOUBLE_TOTAL")).toDouble(), expected[row].doubled);
        EXPECT_EQ(q.RowValue(row, q.FieldByName("LINE_COUNT")).toLongLong(), expected[row].lines);
    }
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(told, std::set<int>{1});

    // A row the statement no longer gives stays as it was.
    db.execScript(QStringLiteral("DELETE FROM BILLS WHERE BILL_ID = 'B2';"));
    EXPECT_FALSE(q.RefreshRecord("BILL_ID"));
    EXPECT_EQ(q.FieldByName("TOTAL")->AsFloat(), 7);
    EXPECT_EQ(q.ViewRowCount(), 3);
    EXPECT_THROW(q.RefreshRecord("NO_SUCH_FIELD"), EDatabaseError);
    EXPECT_THROW(q.RefreshRecord("DOUBLE_TOTAL"), EDatabaseError);
}

// A cached change is not overwritten by a read of the row; an empty list reads nothing.
TEST_F(QueryTest, RefreshRecordKeepsACachedChangeAndSkipsAnEmptyList)
{
    TQuery q;
    TUpdateSQL full;
    openCached(q, full);
    q.Edit();
    q.FieldByName("TOTAL")->SetAsFloat(99);
    EXPECT_THROW(q.RefreshRecord("BILL_ID"), EDatabaseError); // posted into the cache first
    EXPECT_EQ(q.FieldByName("TOTAL")->AsFloat(), 99);
    EXPECT_TRUE(q.UpdatesPending());

    TQuery none;
    none.SQL().SetText("SELECT * FROM BILLS WHERE BILL_ID = 'X'");
    none.Open();
    EXPECT_FALSE(none.RefreshRecord("BILL_ID"));
}

} // namespace

// The stale-row check of the update object: with CheckStoredRows a modify or delete of a row
// that another writer changed since it was read, in a column the modify writes, raises the
// engine's "changed by another user" error and writes nothing; the cache stays. A change of a
// column the modify leaves alone, and a value stored again as it was, are no change.
TEST_F(QueryTest, AStaleRowIsNotWrittenOverWhenItsStoredRowIsChecked)
{
    struct Case
    {
        const char *what;
        const char *elsewhere; // run after the list read the rows
        TUpdateKind kind;
        bool refused;
    };
    const Case cases[] = {
        {"total changed", "UPDATE BILLS SET TOTAL = 11 WHERE BILL_ID = 'B1'", ukModify, true},
        {"status changed, then deleted", "UPDATE BILLS SET STATUS = '已审核' WHERE BILL_ID = 'B1'", ukDelete, true},
        {"the same values stored again", "UPDATE BILLS SET TOTAL = 10.5, ITEMS = 2 WHERE BILL_ID = 'B1'", ukModify, false},
        {"another row changed", "UPDATE BILLS SET TOTAL = 1 WHERE BILL_ID = 'B2'", ukModify, false},
        {"a column the modify leaves alone", "UPDATE BILLS SET BILL_DATE = '2030-01-01' WHERE BILL_ID = 'B1'", ukModify, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db.exec("DELETE FROM BILLS");
        db.exec("INSERT INTO BILLS VALUES ('B1', '2024-01-05', '未审核', 10.5, 2), ('B2', '2024-02-01', '已审核', 3, 1)");
        TQuery q;
        TUpdateSQL full;
        openCached(q, full);
        // This modify writes all but the date.
        full.ModifySQL().SetText("UPDATE BILLS SET STATUS = :STATUS, TOTAL = :TOTAL, ITEMS = :ITEMS "
                                 "WHERE BILL_ID = :OLD_BILL_ID");
        q.CheckStoredRows = true;
        ASSERT_TRUE(q.Locate("BILL_ID", "B1"));
        db.exec(c.elsewhere);
        const QString before = bills();
        if (c.kind == ukModify) {
            q.Edit();
            q.FieldByName("ITEMS")->SetAsInteger(9);
            q.Post();
        } else {
            q.Delete();
        }
        const int code = testhelpers::engineCode([&] { q.ApplyUpdates(); });
        EXPECT_EQ(code, c.refused ? db::RecordChanged : 0);
        if (c.refused) {
            EXPECT_EQ(bills(), before);
            EXPECT_TRUE(q.UpdatesPending());
        } else {
            EXPECT_EQ(db.value("SELECT COUNT(*) FROM BILLS WHERE BILL_ID = 'B1'").toInt(), c.kind == ukDelete ? 0 : 1);
        }
        q.CancelUpdates();
    }
}

// The stale-row check where the statements find a row by more than its record key (a payment
// by its partner and its own id): a row gone from the table is Gone, a row still stored under
// its record key but under another partner was moved (changed, not deleted), and the stored
// row comes with the verdict. Without a record key narrower than the WHERE, or with a key
// that names more than one row, nothing is taken for the row.
TEST_F(QueryTest, TheStoredRowCheckTellsARowMovedOutOfItsConditionFromOneGone)
{
    struct Case
    {
        const char *what;
        const char *elsewhere; // after the list read P1/R1 at 100
        QStringList recordKey;
        TUpdateKind kind;
        TStoredRow verdict;
        const char *storedOwner; // of the row handed back; "" for none
    };
    const QStringList rec{"REC"};
    const Case cases[] = {
        {"untouched", "", rec, ukModify, TStoredRow::Same, "P1"},
        {"its amount changed", "UPDATE PAYS SET MONEY = 120 WHERE REC = 'R1'", rec, ukModify, TStoredRow::Changed, "P1"},
        {"given another partner", "UPDATE PAYS SET OWNER = 'P2' WHERE REC = 'R1'", rec, ukModify, TStoredRow::Moved, "P2"},
        {"given another partner, deleted", "UPDATE PAYS SET OWNER = 'P2' WHERE REC = 'R1'", rec, ukDelete, TStoredRow::Moved, "P2"},
        {"moved and changed", "UPDATE PAYS SET OWNER = 'P2', MONEY = 5 WHERE REC = 'R1'", rec, ukModify, TStoredRow::Moved, "P2"},
        {"deleted", "DELETE FROM PAYS WHERE REC = 'R1'", rec, ukModify, TStoredRow::Gone, ""},
        {"deleted, then deleted", "DELETE FROM PAYS WHERE REC = 'R1'", rec, ukDelete, TStoredRow::Gone, ""},
        {"moved, no record key", "UPDATE PAYS SET OWNER = 'P2' WHERE REC = 'R1'", {}, ukModify, TStoredRow::Gone, ""},
        {"moved, the key no narrower than the WHERE", "UPDATE PAYS SET OWNER = 'P2' WHERE REC = 'R1'",
         {"OWNER", "REC"}, ukModify, TStoredRow::Gone, ""},
        {"moved, a key the WHERE does not find by", "UPDATE PAYS SET OWNER = 'P2' WHERE REC = 'R1'",
         {"MONEY"}, ukModify, TStoredRow::Gone, ""},
        {"moved, two rows under the key", "UPDATE PAYS SET OWNER = 'P2' WHERE REC = 'R1'; "
                                          "INSERT INTO PAYS VALUES ('P3', 'R1', 7)",
         rec, ukModify, TStoredRow::Gone, ""},
    };
    db.exec("CREATE TABLE PAYS (OWNER VARCHAR(10), REC VARCHAR(10), MONEY FLOAT, PRIMARY KEY (OWNER, REC))");
    TUpdateSQL u;
    u.ModifySQL().SetText("UPDATE PAYS SET OWNER = :OWNER, REC = :REC, MONEY = :MONEY "
                          "WHERE OWNER = :OLD_OWNER AND REC = :OLD_REC");
    u.DeleteSQL().SetText("DELETE FROM PAYS WHERE OWNER = :OLD_OWNER AND REC = :OLD_REC");
    const QHash<QString, QVariant> read{{"OWNER", "P1"}, {"REC", "R1"}, {"MONEY", 100.0}};
    const TUpdateSQL::TOldValue old = [&read](const QString &name) -> std::optional<QVariant> {
        if (!read.contains(name.toUpper()))
            return std::nullopt;
        return read.value(name.toUpper());
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db.exec("DELETE FROM PAYS");
        db.exec("INSERT INTO PAYS VALUES ('P1', 'R1', 100), ('P1', 'R2', 50)");
        if (*c.elsewhere)
            db.execScript(QString::fromUtf8(c.elsewhere));
        u.RecordKey = c.recordKey;
        QHash<QString, QVariant> stored;
        EXPECT_EQ(u.StoredRow(c.kind, old, &stored), c.verdict);
        EXPECT_EQ(stored.value("OWNER").toString(), QString::fromUtf8(c.storedOwner));
        if (*c.storedOwner) {
            EXPECT_EQ(stored.value("REC").toString(), "R1");
        }
    }

    // Written through the update object with the check on: a moved row is refused as a changed
    // one, nothing written, the change still cached.
    db.exec("DELETE FROM PAYS");
    db.exec("INSERT INTO PAYS VALUES ('P1', 'R1', 100)");
    u.RecordKey = rec;
    TQuery q;
    q.SQL().SetText("SELECT * FROM PAYS WHERE OWNER = 'P1'");
    q.SetCachedUpdates(true);
    q.SetUpdateObject(&u);
    q.CheckStoredRows = true;
    q.Open();
    db.exec("UPDATE PAYS SET OWNER = 'P2' WHERE REC = 'R1'");
    for (TUpdateKind kind : {ukModify, ukDelete}) {
        SCOPED_TRACE(int(kind));
        if (kind == ukModify) {
            q.Edit();
            q.FieldByName("MONEY")->SetAsFloat(1);
            q.Post();
        } else {
            q.Delete();
        }
        EXPECT_EQ(testhelpers::engineCode([&] { q.ApplyUpdates(); }), db::RecordChanged);
        EXPECT_TRUE(q.UpdatesPending());
        EXPECT_EQ(db.value("SELECT OWNER || '/' || MONEY FROM PAYS WHERE REC = 'R1'").toString(), "P2/100.0");
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM PAYS").toInt(), 1);
        q.CancelUpdates();
    }
}
