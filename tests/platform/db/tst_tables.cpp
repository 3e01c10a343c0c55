// Engine errors raised by real statements, and the table utilities on a real file.
#include "platform/db/Database.h"
#include "platform/db/Functions.h"
#include "platform/db/TableUtil.h"
#include "support/DbFixture.h"
#include "support/EngineCode.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sqlite3.h>

using testhelpers::engineCode;

// Provokes engine errors and runs the table and file utilities on real SQLite files, then reads
// the outcome back through SQL or through a second raw handle. DbErrors sets up a master table M
// and a detail table D that refers to it, which the reference, locking and stamp tests use;
// DbTableUtil sets up one table with a two-part key and an index. Tests that need a damaged file
// close the connection first and then overwrite one page in its bytes. engineCode gives 0 when
// nothing was raised, so success and failure are checked the same way.
class DbErrors : public DbTest
{
protected:
    void SetUp() override
    {
        db.execScript(QStringLiteral(
            "CREATE TABLE M (ID VARCHAR(10) PRIMARY KEY, NAME VARCHAR(10));"
            "CREATE TABLE D (ID INTEGER PRIMARY KEY, M_ID VARCHAR(10) REFERENCES M (ID));"
            "CREATE INDEX D_M ON D (M_ID);"
            "INSERT INTO M VALUES ('m1', 'one');"
            "INSERT INTO M VALUES ('m2', 'two');"
            "INSERT INTO D (M_ID) VALUES ('m1');"));
    }
};

TEST_F(DbErrors, DeletingAReferencedRowIsRefused)
{
    // SQLite reports the same foreign key failure for both sides of a reference. The layer tells
    // them apart: touching a master that still has details gives DetailRecordsExist, a detail
    // without a master gives MasterMissing.
    EXPECT_EQ(engineCode([&] { db.exec(QStringLiteral("DELETE FROM M WHERE ID = 'm1'")); }),
              db::DetailRecordsExist);
    EXPECT_EQ(engineCode([&] { db.exec(QStringLiteral("DELETE FROM M WHERE ID = 'm2'")); }), 0);
    EXPECT_EQ(engineCode([&] { db.exec(QStringLiteral("INSERT INTO D (M_ID) VALUES ('none')")); }),
              db::MasterMissing);
    EXPECT_EQ(engineCode([&] { db.exec(QStringLiteral("UPDATE D SET M_ID = 'none'")); }),
              db::MasterMissing);
    EXPECT_EQ(engineCode([&] { db.exec(QStringLiteral("UPDATE M SET ID = 'm9' WHERE ID = 'm1'")); }),
              db::DetailRecordsExist);
}

TEST_F(DbErrors, MappedErrorsHaveCategorySubcodeAndNoNativeNumber)
{
    try {
        db.exec(QStringLiteral("INSERT INTO M VALUES ('m1', 'again')"));
        FAIL();
    } catch (const EDBEngineError &e) {
        const DBErrorEntry &first = e.errors().first();
        // 38 * 256 + 1 = 9729, the same build-up as for the general error, but a mapped error
        // passes on no SQLite number.
        EXPECT_EQ(first.errorCode, 9729);
        EXPECT_EQ(first.category, 38);
        EXPECT_EQ(first.subCode, 1);
        EXPECT_EQ(first.nativeError, 0);
        EXPECT_TRUE(first.message.contains(QStringLiteral("INSERT INTO M VALUES ('m1', 'again')")));
    }
}

TEST_F(DbErrors, RowChangedByAnotherUser)
{
    // The WHERE clause repeats the values as they were read. If somebody changed the row meanwhile
    // it matches nothing, and execExpectingRow turns zero changed rows into RecordChanged.
    const QString update = QStringLiteral(
        "UPDATE M SET NAME = :NAME WHERE ID = :OLD_ID AND NAME = :OLD_NAME");
    const db::Params params{{QStringLiteral("NAME"), QStringLiteral("new")},
                            {QStringLiteral("OLD_ID"), QStringLiteral("m2")},
                            {QStringLiteral("OLD_NAME"), QStringLiteral("two")}};
    // Someone else changes the row after it was read.
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(db.filePath()).constData(), &other), SQLITE_OK);
    db::registerFunctions(other); // the GBK collation and width check the table relies on
    ASSERT_EQ(sqlite3_exec(other, "UPDATE M SET NAME = 'theirs' WHERE ID = 'm2'", nullptr, nullptr, nullptr),
              SQLITE_OK) << sqlite3_errmsg(other);
    sqlite3_close(other);
    EXPECT_EQ(engineCode([&] { db.execExpectingRow(update, params); }), db::RecordChanged);
    EXPECT_EQ(db.value(QStringLiteral("SELECT NAME FROM M WHERE ID = 'm2'")).toString(),
              QStringLiteral("theirs"));
}

TEST_F(DbErrors, TablesStillOpen)
{
    {
        // Holds and exclusive use shut each other out, and m and M are the same table to them.
        // dropTable and packTable need the table for themselves, so a single hold stops both.
        db::TableHold hold(QStringLiteral("M"));
        EXPECT_EQ(engineCode([&] { db::ExclusiveTable x(QStringLiteral("m")); }), db::TableBusy);
        EXPECT_EQ(engineCode([&] { db::dropTable(db, QStringLiteral("M")); }), db::TableBusy);
        EXPECT_EQ(engineCode([&] { db::packTable(db, QStringLiteral("M")); }), db::TableBusy);
    }
    {
        db::ExclusiveTable x(QStringLiteral("M"));
        EXPECT_EQ(engineCode([&] { db::TableHold h(QStringLiteral("M")); }), db::TableBusy);
        // Exclusive use refuses a second exclusive claim as well, even from the same scope.
        EXPECT_EQ(engineCode([&] { db::ExclusiveTable again(QStringLiteral("M")); }), db::TableBusy);
    }
    EXPECT_EQ(engineCode([&] { db::ExclusiveTable x(QStringLiteral("M")); }), 0);
    // A table being read cannot be dropped.
    db::Statement reading = db.prepare(QStringLiteral("SELECT * FROM D"));
    // A statement that stands on a row is still running for SQLite, which then refuses to drop the
    // table.
    ASSERT_TRUE(reading.step());
    EXPECT_EQ(engineCode([&] { db.exec(QStringLiteral("DROP TABLE D")); }), db::TableBusy);
}

TEST_F(DbErrors, DroppingAReferencedTableIsRefused)
{
    EXPECT_EQ(engineCode([&] { db::dropTable(db, QStringLiteral("M")); }), db::DetailRecordsExist);
    // D refers to M but nothing refers to D, so D may be dropped while M may not.
    EXPECT_EQ(engineCode([&] { db::dropTable(db, QStringLiteral("D")); }), 0);
    EXPECT_FALSE(db.tableExists(QStringLiteral("D")));
}

TEST_F(DbErrors, RebuiltTableKeepsItsReferences)
{
    const db::RebuildReport r = db::rebuildTable(db, QStringLiteral("M"));
    EXPECT_EQ(r.rowsKept, 2);
    // After the rebuild D must still refer to M under its old name, so deleting m1 is refused as
    // before.
    EXPECT_EQ(engineCode([&] { db.exec(QStringLiteral("DELETE FROM M WHERE ID = 'm1'")); }),
              db::DetailRecordsExist);
    EXPECT_TRUE(db::verifyTable(db, QStringLiteral("D")).ok);
    EXPECT_EQ(engineCode([&] {
                  db::Transaction tx;
                  db::rebuildTable(db, QStringLiteral("M"));
              }),
              db::GeneralSqlError); // not inside a transaction
}

class DbTableUtil : public DbTest
{
protected:
    void SetUp() override
    {
        db.execScript(QStringLiteral(
            "CREATE TABLE QX_ENDPRODUCT_COST_TABLE (ENDPRODUCT_COST_ID VARCHAR(16), "
            "ENDPRODUCT_COST_MONTH VARCHAR(12), ENDPRODUCT_NAME VARCHAR(50), N FLOAT, "
            "PRIMARY KEY (ENDPRODUCT_COST_ID, ENDPRODUCT_COST_MONTH));"
            "CREATE INDEX QX_ENDPRODUCT_COST_TABLE_NAME ON QX_ENDPRODUCT_COST_TABLE (ENDPRODUCT_NAME);"
            "INSERT INTO QX_ENDPRODUCT_COST_TABLE VALUES ('1', '2008年09月', '张三', 1);"));
    }
};

TEST_F(DbTableUtil, ListsTheTables)
{
    db.exec(QStringLiteral("CREATE TABLE A_TABLE (X INTEGER)"));
    // A_TABLE was made last and comes first: the names are sorted, and the index from SetUp is not
    // listed.
    EXPECT_EQ(db.tableNames(), (QStringList{QStringLiteral("A_TABLE"), QStringLiteral("QX_ENDPRODUCT_COST_TABLE")}));
}

TEST_F(DbTableUtil, CopiedStructureIsEmptyAndKeepsKeysWidthsOrderAndIndexes)
{
    const QString month = QStringLiteral("QX_ENDPRODUCT_COST200809_TABLE");
    db::copyTableStructure(db, QStringLiteral("QX_ENDPRODUCT_COST_TABLE"), month);
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM ") + month).toInt(), 0);
    EXPECT_EQ(db.columnNames(month), db.columnNames(QStringLiteral("QX_ENDPRODUCT_COST_TABLE")));
    // The table name inside the index name is replaced too: QX_ENDPRODUCT_COST_TABLE_NAME becomes
    // QX_ENDPRODUCT_COST200809_TABLE_NAME. Index names are unique within an SQLite database, so
    // the copy could not reuse the old one.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND "
                                      "name = 'QX_ENDPRODUCT_COST200809_TABLE_NAME'")).toInt(), 1);
    const QString insert = QStringLiteral("INSERT INTO %1 (ENDPRODUCT_COST_ID, ENDPRODUCT_COST_MONTH, ENDPRODUCT_NAME) VALUES (:I, :M, :N)").arg(month);
    auto add = [&](const QString &id, const QString &name) {
        return engineCode([&] {
            db.exec(insert, {{QStringLiteral("I"), id}, {QStringLiteral("M"), QStringLiteral("2008年09月")}, {QStringLiteral("N"), name}});
        });
    };
    EXPECT_EQ(add(QStringLiteral("1"), QStringLiteral("张三")), 0);
    EXPECT_EQ(add(QStringLiteral("2"), QStringLiteral("阿")), 0);
    // Same ID and same month as the first row, so this shows that the two-part key was copied.
    EXPECT_EQ(add(QStringLiteral("1"), QStringLiteral("x")), db::KeyViolation);
    // Widths count GBK bytes and not characters: 26 characters of two bytes make 52, more than
    // VARCHAR(50) takes.
    EXPECT_EQ(add(QStringLiteral("3"), QString(26, QChar(0x4E2D))), db::ValueTooLarge);
    // value() returns the first row. In GBK order 阿 comes before 张, while by Unicode code point 张
    // (U+5F20) would come before 阿 (U+963F), so this shows that the collation was copied.
    EXPECT_EQ(db.value(QStringLiteral("SELECT ENDPRODUCT_NAME FROM %1 ORDER BY ENDPRODUCT_NAME").arg(month)).toString(),
              QStringLiteral("阿"));
    // Names are checked before use.
    EXPECT_NE(engineCode([&] { db::copyTableStructure(db, QStringLiteral("QX_ENDPRODUCT_COST_TABLE"), QStringLiteral("X; DROP TABLE Y")); }), 0);
    EXPECT_NE(engineCode([&] { db::copyTableStructure(db, QStringLiteral("NO_SUCH_TABLE"), QStringLiteral("Z")); }), 0);
    EXPECT_NE(engineCode([&] { db::copyTableStructure(db, QStringLiteral("QX_ENDPRODUCT_COST_TABLE"), month); }), 0);
}

TEST_F(DbTableUtil, PackGivesDeletedSpaceBack)
{
    db::Transaction tx;
    db::Statement ins = db.prepare(QStringLiteral("INSERT INTO QX_ENDPRODUCT_COST_TABLE (ENDPRODUCT_COST_ID, ENDPRODUCT_NAME) VALUES (:I, :N)"));
    // The IDs run from 100 to 3099, so none of them equals the 1 of the SetUp row that the DELETE
    // spares.
    for (int i = 0; i < 3000; ++i)
        ins.bind(QStringLiteral("I"), QString::number(100 + i)).bind(QStringLiteral("N"), QString(20, QLatin1Char('x'))).exec();
    tx.commit();
    db.exec(QStringLiteral("DELETE FROM QX_ENDPRODUCT_COST_TABLE WHERE ENDPRODUCT_COST_ID <> '1'"));
    // Deleting rows puts pages on the free list and leaves the file as long as it was. The size
    // taken here is the full one, and the next check makes sure there is free space to give back.
    const qint64 before = QFileInfo(db.filePath()).size();
    ASSERT_GT(db.value(QStringLiteral("PRAGMA freelist_count")).toInt(), 0);
    db::packTable(db, QStringLiteral("QX_ENDPRODUCT_COST_TABLE"));
    EXPECT_EQ(db.value(QStringLiteral("PRAGMA freelist_count")).toInt(), 0);
    EXPECT_LT(QFileInfo(db.filePath()).size(), before / 2);
    EXPECT_EQ(db.value(QStringLiteral("SELECT ENDPRODUCT_NAME FROM QX_ENDPRODUCT_COST_TABLE")).toString(), QStringLiteral("张三"));
}

TEST_F(DbTableUtil, VerifyAndRebuildIntactTable)
{
    // The name is given in lower case; the report shows it as the table was created.
    const db::VerifyReport v = db::verifyTable(db, QStringLiteral("qx_endproduct_cost_table"));
    EXPECT_TRUE(v.ok) << v.text().toStdString();
    EXPECT_EQ(v.text(), QStringLiteral("QX_ENDPRODUCT_COST_TABLE: ok"));
    const db::RebuildReport r = db::rebuildTable(db, QStringLiteral("QX_ENDPRODUCT_COST_TABLE"));
    EXPECT_EQ(r.rowsKept, 1);
    EXPECT_FALSE(r.readFailed);
    EXPECT_TRUE(db::verifyTable(db, QStringLiteral("QX_ENDPRODUCT_COST_TABLE")).ok);
    // The index has to come back with the table, and foreign key enforcement must be on for the
    // connection afterwards.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'QX_ENDPRODUCT_COST_TABLE_NAME'")).toInt(), 1);
    EXPECT_EQ(db.value(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
}

// A file with one damaged page of a table: verify reports it, rebuild keeps the readable rows.
TEST(DbDamagedFile, VerifyFindsTheDamageAndRebuildKeepsWhatCanBeRead)
{
    DbFixture fx;
    db::Database &db = fx.db();
    db.exec(QStringLiteral("CREATE TABLE KEEP (ID INTEGER PRIMARY KEY, NAME VARCHAR(10))"));
    db.exec(QStringLiteral("INSERT INTO KEEP VALUES (1, 'x')"));
    db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME VARCHAR(200))"));
    // The page the file will grow by next. KEEP and the root page of T were allocated earlier, so
    // the pages from here to lastPage were added while T was filled.
    const int firstPage = db.value(QStringLiteral("PRAGMA page_count")).toInt() + 1;
    {
        db::Transaction tx;
        db::Statement ins = db.prepare(QStringLiteral("INSERT INTO T (ID, NAME) VALUES (:I, :N)"));
        // About 150 characters a row spread the 3000 rows over more than 50 pages, so one page
        // holds a small share of them.
        for (int i = 1; i <= 3000; ++i)
            ins.bind(QStringLiteral("I"), i).bind(QStringLiteral("N"), QStringLiteral("行%1").arg(i).leftJustified(150, QLatin1Char('.'))).exec();
        tx.commit();
    }
    const int lastPage = db.value(QStringLiteral("PRAGMA page_count")).toInt();
    const int pageSize = db.value(QStringLiteral("PRAGMA page_size")).toInt();
    const int root = db.value(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'T'")).toInt();
    ASSERT_GT(lastPage - firstPage, 50);
    const QString file = db.filePath();
    // The connection is closed so that its cached pages cannot hide the damage or overwrite it.
    db.close();

    int damaged = (firstPage + lastPage) / 2;
    // Losing the root page would cut off the whole table, so the damage goes to the following page
    // in that case.
    if (damaged == root)
        ++damaged;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // SQLite numbers pages from 1, so page n starts at (n - 1) * pageSize; with 4096-byte pages,
    // page 3 begins at 8192.
    ASSERT_TRUE(f.seek(qint64(damaged - 1) * pageSize));
    f.write(QByteArray(pageSize, char(0xFF)));
    f.close();

    db.open();
    const db::VerifyReport bad = db::verifyTable(db, QStringLiteral("T"));
    EXPECT_FALSE(bad.ok);
    EXPECT_FALSE(bad.problems.isEmpty());
    EXPECT_TRUE(bad.text().startsWith(QStringLiteral("T\n"))) << bad.text().toStdString();
    // The check is limited to the named table, so damage in T is not charged to KEEP.
    EXPECT_TRUE(db::verifyTable(db, QStringLiteral("KEEP")).ok);

    const db::RebuildReport r = db::rebuildTable(db, QStringLiteral("T"));
    EXPECT_TRUE(r.readFailed) << r.text().toStdString();
    EXPECT_GT(r.rowsKept, 2900);
    EXPECT_LT(r.rowsKept, 3000);
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), r.rowsKept);
    // The last row is still there, so the rebuild went on past the damaged page and did not stop
    // at it.
    EXPECT_EQ(db.value(QStringLiteral("SELECT MAX(ID) FROM T")).toInt(), 3000);
    EXPECT_TRUE(db::verifyTable(db, QStringLiteral("T")).ok);
    EXPECT_EQ(db.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT NAME FROM KEEP")).toString(), QStringLiteral("x"));
}

// The monthly ledger table made from the installed template.
TEST_F(SchemaDbTest, MonthTableCopiedFromTheLedgerTemplate)
{
    const QString month = QStringLiteral("QX_ENDPRODUCT_COST200809_TABLE");
    db::copyTableStructure(db, QStringLiteral("QX_ENDPRODUCT_COST_TABLE"), month);
    // Lists the table and its indexes from the catalogue with the table's own name replaced by *,
    // so two tables that differ only in name give equal lists. :T occurs three times and is bound
    // once.
    auto schemaOf = [&](const QString &table) {
        db::Statement st = db.prepare(QStringLiteral(
            "SELECT type, replace(name, :T, '*'), replace(sql, :T, '*') FROM sqlite_master "
            "WHERE tbl_name = :T ORDER BY type, name"));
        st.bind(QStringLiteral("T"), table);
        QStringList rows;
        while (st.step())
            rows << st.text(0) + QLatin1Char(' ') + st.text(1) + QLatin1Char(' ') + st.text(2);
        return rows;
    };
    const QStringList copied = schemaOf(month);
    EXPECT_EQ(copied, schemaOf(QStringLiteral("QX_ENDPRODUCT_COST_TABLE")));
    // Two empty lists would compare equal too, so the size shows that something was really found.
    EXPECT_GE(copied.size(), 3); // the table and its indexes
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM ") + month).toInt(), 0);
}

// ---- The database file as a whole ----------------------------------------------------------

namespace {

// Counts rows through a read-only handle of its own, apart from Database, so a copy is judged by
// what is on disk. Returns -1 if the file cannot be opened, the functions cannot be registered or
// the query fails, which cannot be mistaken for an empty table.
int rowsOfFile(const QString &file, const char *table)
{
    sqlite3 *h = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && db::registerFunctions(h) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = QByteArray("SELECT COUNT(*) FROM ") + table;
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            rows = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    // SQLite normally hands out a handle even when opening fails, so it is closed in that case
    // too. Closing or finalizing null does nothing.
    sqlite3_close_v2(h);
    return rows;
}

bool writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

TEST_F(DbTableUtil, CopyOfTheDatabaseFileFromTheOpenConnectionOrAClosedFile)
{
    const QString file = db.filePath();
    // The open case must come first, because the second round closes the connection and does not
    // open it again. The path was taken beforehand, while the database was open.
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "open" : "closed");
        if (!open)
            db.close();
        const QString copy = fixture.filePath(open ? "open.sqlite3" : "closed.sqlite3");
        QString error;
        ASSERT_TRUE(db::copyDatabaseFile(file, copy, &error)) << error.toStdString();
        EXPECT_EQ(rowsOfFile(copy, "QX_ENDPRODUCT_COST_TABLE"), 1);
        EXPECT_TRUE(db::checkDatabaseFile(copy, &error)) << error.toStdString();
    }
}

TEST(DbFileCheck, CopyAndCheckRefuseWhatIsNotAWholeDatabase)
{
    DbFixture fx;
    db::Database &db = fx.db();
    // The column and its index use the GBK collation, so this file can be checked only by a
    // connection that has that collation registered.
    db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME VARCHAR(200) COLLATE GBK)"));
    db.exec(QStringLiteral("CREATE INDEX T_NAME ON T (NAME)"));
    {
        db::Transaction tx;
        for (int i = 0; i < 2000; ++i)
            db.execValues(QStringLiteral("INSERT INTO T (NAME) VALUES (?)"), {QStringLiteral("名称%1").arg(i).leftJustified(100, QLatin1Char('.'))});
        tx.commit();
    }
    const int pageSize = db.value(QStringLiteral("PRAGMA page_size")).toInt();
    const int indexRoot = db.value(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'T_NAME'")).toInt();
    const QString file = db.filePath();
    QString error;
    EXPECT_TRUE(db::checkDatabaseFile(file, &error)) << error.toStdString(); // GBK collation known
    db.close();

    QFile whole(file);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QByteArray damaged = whole.readAll();
    // Only the root page of the index is overwritten; the pages of T itself stay intact. A check
    // that merely read the table's own pages would miss the damage.
    damaged.replace(qsizetype(indexRoot - 1) * pageSize, pageSize, QByteArray(pageSize, char(0xFF)));
    struct Case
    {
        const char *what;
        QByteArray bytes; // empty: no file at all
    } cases[] = {
        {"no file", {}},
        {"not a database", QByteArray(4096, 'j')},
        {"damaged index page", damaged},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = fx.filePath(QString::fromLatin1(c.what).replace(' ', '_'));
        if (!c.bytes.isEmpty()) {
            ASSERT_TRUE(writeBytes(path, c.bytes));
        }
        error.clear();
        EXPECT_FALSE(db::checkDatabaseFile(path, &error));
        EXPECT_FALSE(error.isEmpty());
        if (c.bytes.isEmpty()) {
            error.clear();
            EXPECT_FALSE(db::copyDatabaseFile(path, fx.filePath("copy"), &error));
            EXPECT_TRUE(error.startsWith(QStringLiteral("no database file"))) << error.toStdString();
        }
    }
    error.clear();
    // The source is whole here and the target folder is missing, so the failure comes from the
    // writing side.
    EXPECT_FALSE(db::copyDatabaseFile(file, fx.filePath("missing/copy"), &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    // This source was written by the loop above, which makes file names from the case names: "not
    // a database" became not_a_database.
    EXPECT_FALSE(db::copyDatabaseFile(fx.filePath("not_a_database"), fx.filePath("copy2"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(DbErrors, TableExistsAsTheCatalogueSaysWhoeverMadeTheTable)
{
    db.exec(QStringLiteral("CREATE VIEW V AS SELECT * FROM M"));
    struct Case { const char *name; bool exists; };
    // Views, the catalogue itself and the empty name do not count as tables, and letter case does
    // not matter.
    for (const Case &c : {Case{"M", true}, Case{"m", true}, Case{"V", false}, Case{"NONE", false},
                          Case{"sqlite_master", false}, Case{"", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(db.tableExists(QString::fromLatin1(c.name)), c.exists);
    }
    // A table another connection makes after this one read the schema.
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(db.filePath()).constData(), &other,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    db::registerFunctions(other);
    EXPECT_EQ(sqlite3_exec(other, "CREATE TABLE LATER (ID INTEGER)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // This connection read the schema before LATER was made, so an answer from remembered names
    // would be wrong.
    EXPECT_TRUE(db.tableExists(QStringLiteral("later")));
    sqlite3_close(other);
}

// Only inside a write transaction, and only until this connection writes a row, rolls back
// (to a savepoint too) or commits.
TEST_F(DbErrors, WriteStampHoldsOnlyWhileNothingIsWritten)
{
    // Outside a transaction two stamps taken one after the other are already unequal, so they
    // cannot be used as proof that nothing changed.
    EXPECT_FALSE(db.writeStamp() == db.writeStamp()) << "outside a transaction";
    db::Transaction tx;
    const db::Database::WriteStamp start = db.writeStamp();
    (void)db.value(QStringLiteral("SELECT count(*) FROM M"));
    EXPECT_TRUE(db.writeStamp() == start) << "a read writes nothing";
    db.exec(QStringLiteral("UPDATE M SET NAME = 'uno' WHERE ID = 'm1'"));
    const db::Database::WriteStamp written = db.writeStamp();
    EXPECT_FALSE(written == start);
    {
        db::Transaction savepoint;
        savepoint.rollback(); // wrote nothing, but might have
    }
    EXPECT_FALSE(db.writeStamp() == written);
    // A new stamp to compare with is needed, since the rollback has made the one in written stale.
    const db::Database::WriteStamp released = db.writeStamp();
    {
        db::Transaction savepoint;
        savepoint.commit();
    }
    EXPECT_TRUE(db.writeStamp() == released) << "a savepoint released writes nothing";
    // No row has this ID. What counts is changed rows, not whether a write statement ran.
    db.exec(QStringLiteral("UPDATE M SET NAME = 'one' WHERE ID = 'nobody'"));
    EXPECT_TRUE(db.writeStamp() == released) << "no row changed";
    tx.commit();
    EXPECT_FALSE(db.writeStamp() == released);
    db::Transaction next;
    EXPECT_FALSE(db.writeStamp() == released) << "another transaction";
}

TEST_F(DbErrors, DataStampMovesWithEveryCommittedWrite)
{
    const db::Database::DataStamp start = db.dataStamp();
    (void)db.value(QStringLiteral("SELECT count(*) FROM M"));
    EXPECT_TRUE(db.dataStamp() == start) << "a read writes nothing";
    // Outside a transaction a statement commits by itself, so the data stamp moves at once. Unlike
    // a write stamp, it can be compared without an open transaction.
    db.exec(QStringLiteral("UPDATE M SET NAME = 'uno' WHERE ID = 'm1'"));
    const db::Database::DataStamp written = db.dataStamp();
    EXPECT_FALSE(written == start);
    {
        db::Transaction tx;
        db.exec(QStringLiteral("UPDATE M SET NAME = 'one' WHERE ID = 'm1'"));
        tx.commit();
    }
    EXPECT_FALSE(db.dataStamp() == written);
    // Another connection's write shows at this one's next read.
    const db::Database::DataStamp before = db.dataStamp();
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(db.filePath()).constData(), &other,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    db::registerFunctions(other);
    EXPECT_EQ(sqlite3_exec(other, "UPDATE M SET NAME = 'two!' WHERE ID = 'm2'", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    (void)db.value(QStringLiteral("SELECT count(*) FROM M"));
    // SQLite notices another connection's commit when it next reads the file, hence the SELECT
    // before the stamps are compared.
    EXPECT_FALSE(db.dataStamp() == before);
}
