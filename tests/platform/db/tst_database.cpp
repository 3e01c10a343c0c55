// The connection: alias, statements, parameters, transactions and the engine errors.
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "support/DbFixture.h"
#include "support/EngineCode.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using db::Database;
using db::KeptStatement;
using db::Statement;

using testhelpers::engineCode;

// Checks the database layer against real SQLite files in temporary folders, from finding the
// folder through the alias to statements, transactions and what survives a killed process. The
// Database instance is shared by the whole process, so plain tests that open it by hand close it
// again. DbStatements and DbTransactions build small tables in SetUp and then work on the
// connection db from their base class. Failures are mostly compared as numbers through engineCode;
// where the details matter, EDBEngineError is caught.
TEST(DbAlias, AliasFileNamesTheDirectory)
{
    TempDataDir dir;
    EXPECT_TRUE(db::aliasExists(QStringLiteral("ViroZoro")));
    EXPECT_TRUE(db::aliasExists(QStringLiteral("virozoro")));
    EXPECT_EQ(db::aliasPath(QStringLiteral("ViroZoro")), dir.databaseDir());
    EXPECT_FALSE(db::aliasExists(QStringLiteral("Other")));
    EXPECT_EQ(db::aliasPath(QStringLiteral("Other")), QString());
}

TEST(DbAlias, MissingAliasFileMeansNoAlias)
{
    TempDataDir dir;
    QFile::remove(dir.aliasFile());
    EXPECT_FALSE(db::aliasExists(db::kAliasName));
    EXPECT_EQ(db::aliasPath(db::kAliasName), QString());
    EXPECT_EQ(engineCode([] { Database::instance().open(); }), db::OpenFailed);
}

TEST(DbAlias, WriteAliasAddsASection)
{
    TempDataDir dir;
    const QString other = dir.filePath(QStringLiteral("sub/alias.ini"));
    ASSERT_TRUE(db::writeAlias(QStringLiteral("ViroZoro"), QStringLiteral("/x/数据"), other));
    // aliasPath follows this environment variable, so from here on the lookup reads the file just
    // written and not the one of dir.
    qputenv("DUZAZOR_ALIAS_FILE", QFile::encodeName(other));
    EXPECT_EQ(db::aliasPath(QStringLiteral("ViroZoro")), QStringLiteral("/x/数据"));
}

TEST(DbOpen, OpensTheFileInTheAliasDirectory)
{
    DbFixture fx;
    Database &db = fx.db();
    ASSERT_TRUE(db.isOpen());
    EXPECT_EQ(db.directory(), fx.databaseDir());
    EXPECT_EQ(QFileInfo(db.filePath()).absolutePath(), fx.databaseDir());
    // SQLite keeps foreign key enforcement per connection and leaves it off by default, so opening
    // has to switch it on. If it stayed off, broken references would be accepted without an error.
    EXPECT_EQ(db.value(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    EXPECT_EQ(db.value(QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
    EXPECT_EQ(db.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
}

TEST(DbOpen, FileThatIsNotADatabaseFailsToOpen)
{
    TempDataDir dir;
    QFile f(Database::fileNameIn(dir.databaseDir()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of x lack the SQLite file header. SQLite itself notices this at the first read
    // and not when the handle is opened, so open() must touch the content to fail here.
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_EQ(engineCode([] { Database::instance().open(); }), db::OpenFailed);
    EXPECT_FALSE(Database::instance().isOpen());
}

TEST(DbOpen, MissingDirectoryFailsToOpen)
{
    TempDataDir dir;
    // SQLite creates a missing file but not a missing folder.
    QDir(dir.databaseDir()).removeRecursively();
    EXPECT_EQ(engineCode([] { Database::instance().open(); }), db::OpenFailed);
}

TEST(DbOpen, DatabaseLockedByAnotherProcessFailsToOpen)
{
    TempDataDir dir;
    const QByteArray file = QFile::encodeName(Database::fileNameIn(dir.databaseDir()));
    sqlite3 *other = nullptr;
    // A second handle in the same process plays the other process: SQLite locks shut out other
    // connections wherever they live.
    ASSERT_EQ(sqlite3_open(file.constData(), &other), SQLITE_OK);
    // The CREATE TABLE commits by itself, so the file is a real database before BEGIN EXCLUSIVE
    // takes the lock. The open transaction then keeps readers out too, which is what makes open()
    // fail.
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE T (A INTEGER); BEGIN EXCLUSIVE; INSERT INTO T VALUES (1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Database &db = Database::instance();
    // The timeout is kept in the shared instance and would outlive this test, so the old value is
    // put back. 50 keeps the wait for the lock short.
    const int old = db.busyTimeout();
    db.setBusyTimeout(50);
    EXPECT_EQ(engineCode([&] { db.open(); }), db::OpenFailed);
    db.setBusyTimeout(old);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_NO_THROW(db.open());
    db.close();
}

class DbStatements : public DbTest
{
protected:
    // The base SetUp is not called, so db has to be open before this runs. Row b has a NULL in QTY
    // for the tests of missing values.
    void SetUp() override
    {
        db.execScript(QStringLiteral(
            "CREATE TABLE T (ID VARCHAR(10) PRIMARY KEY, NAME VARCHAR(20), QTY FLOAT, N INTEGER);"
            "INSERT INTO T VALUES ('a', 'x', 1.5, 1);"
            "INSERT INTO T VALUES ('b', 'y', NULL, 2);"));
    }
};

TEST_F(DbStatements, NamedParametersBindInAnyCase)
{
    Statement st = db.prepare(QStringLiteral("SELECT NAME, QTY, N FROM T WHERE ID = :ID"));
    st.bind(QStringLiteral("id"), QStringLiteral("a"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(0).toString(), QStringLiteral("x"));
    EXPECT_DOUBLE_EQ(st.value(QStringLiteral("qty")).toDouble(), 1.5);
    EXPECT_EQ(st.value(2).typeId(), QMetaType::LongLong);
    EXPECT_FALSE(st.step());
    EXPECT_EQ(st.columnName(1), QStringLiteral("QTY"));
    EXPECT_EQ(st.declaredType(1), QStringLiteral("FLOAT"));
}

// A statement taken from the cache again tells its columns as the engine has them now: after
// the table gained a column, the statement prepared anew names it too.
TEST_F(DbStatements, ColumnsFollowTheSchemaOfACachedStatement)
{
    const QString sql = QStringLiteral("SELECT * FROM T");
    {
        // This statement goes out of scope before the ALTER TABLE, which puts it back in the cache
        // for the second prepare of the same text.
        Statement st = db.prepare(sql);
        ASSERT_EQ(st.columnCount(), 4);
        EXPECT_EQ(st.columnName(3), QStringLiteral("N"));
        EXPECT_EQ(st.declaredType(2), QStringLiteral("FLOAT"));
        EXPECT_EQ(st.sourceTable(0), QStringLiteral("T"));
        EXPECT_EQ(st.columnName(4), QString());
    }
    db.exec(QStringLiteral("ALTER TABLE T ADD COLUMN NOTE VARCHAR(20)"));
    Statement st = db.prepare(sql);
    ASSERT_TRUE(st.step());
    ASSERT_EQ(st.columnCount(), 5);
    EXPECT_EQ(st.columnName(4), QStringLiteral("NOTE"));
    EXPECT_EQ(st.declaredType(4).left(7), QStringLiteral("VARCHAR"));
    EXPECT_EQ(st.sourceTable(4), QStringLiteral("T"));
    EXPECT_EQ(st.columnName(3), QStringLiteral("N"));
}

TEST_F(DbStatements, NullIsAnInvalidValue)
{
    EXPECT_FALSE(db.value(QStringLiteral("SELECT QTY FROM T WHERE ID = 'b'")).isValid());
    // No row and a NULL both give an invalid QVariant, so a caller of value() cannot tell the two
    // apart.
    EXPECT_FALSE(db.value(QStringLiteral("SELECT QTY FROM T WHERE ID = 'none'")).isValid());
    // An invalid QVariant binds as NULL, and a parameter name may come with its colon or without
    // it.
    db.exec(QStringLiteral("UPDATE T SET QTY = :Q WHERE ID = :ID"),
            {{QStringLiteral("Q"), QVariant()}, {QStringLiteral(":ID"), QStringLiteral("a")}});
    EXPECT_FALSE(db.value(QStringLiteral("SELECT QTY FROM T WHERE ID = 'a'")).isValid());
}

TEST_F(DbStatements, ValuesBindByKind)
{
    db.exec(QStringLiteral("CREATE TABLE V (D DATE, B BLOB, F BOOLEAN)"));
    // The date is stored as ISO text, true as 1, and the blob starts with a zero byte. Its length
    // is passed explicitly because a C string would end at that byte.
    db.exec(QStringLiteral("INSERT INTO V VALUES (:D, :B, :F)"),
            {{QStringLiteral("D"), QDate(2008, 9, 1)},
             {QStringLiteral("B"), QByteArray("\0\1", 2)},
             {QStringLiteral("F"), true}});
    Statement st = db.prepare(QStringLiteral("SELECT D, B, F FROM V"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(0).toString(), QStringLiteral("2008-09-01"));
    EXPECT_EQ(st.value(1).toByteArray(), QByteArray("\0\1", 2));
    EXPECT_EQ(st.value(2).toInt(), 1);
}

TEST_F(DbStatements, PositionalValuesBindInOrder)
{
    // execValues returns the number of changed rows. The values fill the question marks from left
    // to right, so 7 goes to N and b to ID.
    EXPECT_EQ(db.execValues(QStringLiteral("UPDATE T SET N = ? WHERE ID = ?"),
                            {7, QStringLiteral("b")}),
              1);
    EXPECT_EQ(db.value(QStringLiteral("SELECT N FROM T WHERE ID = 'b'")).toInt(), 7);
}

TEST_F(DbStatements, ColonInsideALiteralIsText)
{
    // If the colons in the literal were taken for parameters, 30 and 00 would lack values and the
    // statement would raise.
    EXPECT_EQ(db.value(QStringLiteral("SELECT '12:30:00'")).toString(), QStringLiteral("12:30:00"));
}

TEST_F(DbStatements, BadStatementsRaiseWithTheirText)
{
    struct Case
    {
        const char *sql;
        QString param;
    };
    const Case cases[] = {
        {"SELEC NAME FROM T", {}},                       // syntax error
        {"SELECT NAME FROM NO_SUCH_TABLE", {}},          // missing table
        {"SELECT NAME FROM T WHERE ID = :ID", "OTHER"},  // wrong parameter
        {"SELECT NAME FROM T WHERE ID = :ID", {}},       // parameter without a value
    };
    for (const Case &c : cases) {
        QString message;
        const QString sql = QString::fromUtf8(c.sql);
        // The lambda spans prepare, bind and step because the cases fail at different stages, bad
        // syntax at prepare and a parameter left without a value at step. SQLite alone would read
        // an unbound parameter as NULL, so that last error comes from the layer around it.
        const int code = engineCode(
            [&] {
                Statement st = db.prepare(sql);
                if (!c.param.isEmpty())
                    st.bind(c.param, 1);
                st.step();
            },
            &message);
        EXPECT_EQ(code, db::GeneralSqlError) << c.sql;
        EXPECT_TRUE(message.contains(sql)) << message.toStdString();
    }
}

TEST_F(DbStatements, GeneralErrorCarriesSqliteCodeAsNative)
{
    try {
        db.exec(QStringLiteral("SELECT * FROM NO_SUCH_TABLE"));
        FAIL();
    } catch (const EDBEngineError &e) {
        ASSERT_EQ(e.errorCount(), 1);
        const DBErrorEntry &first = e.errors().first();
        // The code combines the two fields below: 51 * 256 + 3 = 13059.
        EXPECT_EQ(first.errorCode, 13059);
        EXPECT_EQ(first.category, 51);
        EXPECT_EQ(first.subCode, 3);
        // A general error passes on SQLite's own result code here; a mapped one such as a key
        // violation carries 0 instead.
        EXPECT_EQ(first.nativeError, SQLITE_ERROR);
        EXPECT_EQ(e.className(), QStringLiteral("EDBEngineError"));
    }
}

TEST_F(DbStatements, StatementRunInALoopIsPreparedOnce)
{
    // SetUp may already have filled the cache, so the test looks at the growth: fifty runs of one
    // text add a single entry. N starts at 1 and ends at 1 + 50 = 51.
    const int before = db.cachedStatementCount();
    for (int i = 0; i < 50; ++i)
        db.exec(QStringLiteral("UPDATE T SET N = N + 1 WHERE ID = :ID"), {{QStringLiteral("ID"), QStringLiteral("a")}});
    EXPECT_EQ(db.cachedStatementCount(), before + 1);
    EXPECT_EQ(db.value(QStringLiteral("SELECT N FROM T WHERE ID = 'a'")).toInt(), 51);
}

TEST_F(DbStatements, SameTextTwiceAtOnceGetsTwoStatements)
{
    const QString sql = QStringLiteral("SELECT ID FROM T ORDER BY ID");
    // outer is still standing on row a when the same text is prepared again. If both shared one
    // engine statement, stepping inner to row b would move outer as well.
    Statement outer = db.prepare(sql);
    ASSERT_TRUE(outer.step());
    Statement inner = db.prepare(sql);
    ASSERT_TRUE(inner.step());
    ASSERT_TRUE(inner.step());
    EXPECT_EQ(inner.text(0), QStringLiteral("b"));
    EXPECT_EQ(outer.text(0), QStringLiteral("a"));
}

// A kept statement is used as the cache would give it: stepped halfway or to its end, it
// starts again, its parameters to be bound again; the database opened again prepares it anew.
TEST_F(DbStatements, KeptStatementStartsAgainAtEveryUse)
{
    KeptStatement kept;
    const QString sql = QStringLiteral("SELECT ID FROM T WHERE N >= ? ORDER BY ID");
    Statement &first = kept.use(sql);
    first.bindValues({1});
    ASSERT_TRUE(first.step()); // left on its first row
    Statement &again = kept.use(sql);
    EXPECT_EQ(&again, &first) << "kept, not taken from the cache again";
    // Resetting an SQLite statement keeps its bound values, so a forgotten bind would silently run
    // with the old 1. use() has to clear them for this step to raise.
    EXPECT_THROW(again.step(), EDBEngineError) << "the old value is not bound for this use";
    again.bindValues({2});
    ASSERT_TRUE(again.step());
    EXPECT_EQ(again.text(0), QStringLiteral("b"));
    EXPECT_FALSE(again.step());
    Statement &done = kept.use(sql); // run to its end last time
    done.bindValues({1});
    ASSERT_TRUE(done.step());
    EXPECT_EQ(done.text(0), QStringLiteral("a"));

    // The directory is read while the database is open, then used to open the same file again.
    // Prepared statements belong to one connection, so kept has to prepare its text anew.
    const QString dir = db.directory();
    db.close();
    db.openDirectory(dir);
    Statement &reopened = kept.use(sql);
    reopened.bindValues({2});
    ASSERT_TRUE(reopened.step());
    EXPECT_EQ(reopened.text(0), QStringLiteral("b"));
    Statement &other = kept.use(QStringLiteral("SELECT NAME FROM T WHERE ID = ?"));
    other.bindValues({QStringLiteral("a")});
    ASSERT_TRUE(other.step());
    EXPECT_EQ(other.text(0), QStringLiteral("x"));
}

TEST_F(DbStatements, DuplicateKeyIsAKeyViolation)
{
    EXPECT_EQ(engineCode([&] { db.exec(QStringLiteral("INSERT INTO T (ID, NAME) VALUES ('a', 'z')")); }),
              db::KeyViolation);
}

class DbTransactions : public DbTest
{
protected:
    void SetUp() override
    {
        db.exec(QStringLiteral("CREATE TABLE T (ID VARCHAR(10) PRIMARY KEY, N INTEGER)"));
    }
    int count() { return db.value(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(); }
};

TEST_F(DbTransactions, FailedThirdStatementLeavesNothingWritten)
{
    const char *steps[] = {"INSERT INTO T VALUES ('1', 1)", "INSERT INTO T VALUES ('2', 2)",
                           "INSERT INTO T VALUES ('1', 3)"};
    EXPECT_EQ(engineCode([&] {
                  // The third insert repeats key 1 and throws, so commit() is skipped and the
                  // destructor of tx rolls back the first two rows during unwinding.
                  db::Transaction tx;
                  for (const char *s : steps)
                      db.exec(QString::fromUtf8(s));
                  tx.commit();
              }),
              db::KeyViolation);
    EXPECT_EQ(count(), 0);
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(DbTransactions, CommittedRowsStay)
{
    {
        db::Transaction tx;
        db.exec(QStringLiteral("INSERT INTO T VALUES ('1', 1)"));
        tx.commit();
    }
    EXPECT_EQ(count(), 1);
}

TEST_F(DbTransactions, InnerRollbackKeepsTheOuterWork)
{
    db::Transaction outer;
    db.exec(QStringLiteral("INSERT INTO T VALUES ('1', 1)"));
    {
        db::Transaction inner;
        // A transaction inside another one raises the depth, and its rollback reaches back only to
        // its own start: row 2 goes, row 1 stays.
        EXPECT_EQ(db.transactionDepth(), 2);
        db.exec(QStringLiteral("INSERT INTO T VALUES ('2', 2)"));
    } // rolled back
    EXPECT_EQ(count(), 1);
    {
        db::Transaction inner;
        db.exec(QStringLiteral("INSERT INTO T VALUES ('3', 3)"));
        inner.commit();
    }
    outer.commit();
    // Rows 1 and 3 are left. The depth is back at 0 once outer has committed, although the object
    // still exists.
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(db.transactionDepth(), 0);
}

TEST_F(DbTransactions, OuterRollbackUndoesCommittedInnerWork)
{
    {
        db::Transaction outer;
        // inner is destroyed before outer. Its commit merely hands its work to outer, which ends
        // without a commit and takes the row away.
        db::Transaction inner;
        db.exec(QStringLiteral("INSERT INTO T VALUES ('1', 1)"));
        inner.commit();
    }
    EXPECT_EQ(count(), 0);
}

TEST_F(DbStatements, FailingStatementChangesNoRowAtAll)
{
    // One of the two rows would become too long for its width: neither changes.
    db.exec(QStringLiteral("UPDATE T SET NAME = '12345678901234567890' WHERE ID = 'a'"));
    // Row a has 20 characters and would get 21, too many for VARCHAR(20). Row b would become yz
    // and fit, yet it must keep its y.
    EXPECT_EQ(engineCode([&] { db.exec(QStringLiteral("UPDATE T SET NAME = NAME || 'z'")); }),
              db::ValueTooLarge);
    EXPECT_EQ(db.value(QStringLiteral("SELECT NAME FROM T WHERE ID = 'b'")).toString(), QStringLiteral("y"));
}

TEST_F(DbStatements, FieldsAreFoundByNameFirstColumnFirst)
{
    db.exec(QStringLiteral("CREATE TABLE U (ID VARCHAR(10), NAME VARCHAR(20))"));
    db.exec(QStringLiteral("INSERT INTO U VALUES ('a', 'from U')"));
    // NAME occurs twice in this result, at 0 from U and at 2 from T. Lookup by name takes the
    // first match, ignores letter case and gives -1 when nothing matches.
    Statement st = db.prepare(QStringLiteral("SELECT B.NAME, A.* FROM T A, U B WHERE A.ID = B.ID"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnIndex(QStringLiteral("name")), 0);
    EXPECT_EQ(st.value(QStringLiteral("NAME")).toString(), QStringLiteral("from U"));
    EXPECT_EQ(st.columnIndex(QStringLiteral("NO_SUCH")), -1);
}

TEST_F(DbStatements, CacheKeepsWorkingPastItsCapacity)
{
    // arg(i) makes 400 different texts, more than the 256 statements the cache may hold, so some
    // have to be dropped along the way. Row a has N = 1, hence i + 1.
    for (int i = 0; i < 400; ++i)
        EXPECT_EQ(db.value(QStringLiteral("SELECT %1 + N FROM T WHERE ID = 'a'").arg(i)).toInt(), i + 1);
    EXPECT_LE(db.cachedStatementCount(), 256);
    EXPECT_EQ(db.value(QStringLiteral("SELECT 5 + N FROM T WHERE ID = 'a'")).toInt(), 6);
}

// A process that is killed keeps what it committed and loses what it had not.
TEST(DbDurability, KilledProcessKeepsCommittedRowsOnly)
{
    TempDataDir dir;
    Database &db = Database::instance();
    db.open();
    db.exec(QStringLiteral("CREATE TABLE T (ID VARCHAR(10) PRIMARY KEY)"));
    // SQLite connections must not be carried across fork(), so the parent closes before the
    // children start and opens again after they have ended.
    db.close();
    auto inChild = [](bool commit) {
        const pid_t pid = fork();
        if (pid == 0) {
            Database &d = Database::instance();
            d.open();
            d.begin();
            d.exec(QStringLiteral("INSERT INTO T VALUES (:ID)"),
                   {{QStringLiteral("ID"), commit ? QStringLiteral("kept") : QStringLiteral("lost")}});
            if (commit)
                d.commit();
            _exit(0); // no close, no rollback: as if killed
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    };
    ASSERT_EQ(inChild(true), 0);
    ASSERT_EQ(inChild(false), 0);
    // Whatever the second child left unfinished must not show after this open, so kept is the
    // single row.
    db.open();
    Statement st = db.prepare(QStringLiteral("SELECT ID FROM T"));
    QStringList ids;
    while (st.step())
        ids << st.text(0);
    EXPECT_EQ(ids, QStringList{QStringLiteral("kept")});
    db.close();
}

namespace {

// What readRow hands on: each column's stored kind and bytes, in order.
struct RecordingReader : db::RowReader
{
    QStringList seen;
    void null() override { seen << "null"; }
    void integer(qint64 v) override { seen << QStringLiteral("int %1").arg(v); }
    void real(double v) override { seen << QStringLiteral("real %1").arg(v); }
    void text(const char *utf8, int bytes) override
    {
        seen << QStringLiteral("text ") + QString::fromUtf8(utf8, bytes);
    }
    void blob(const void *data, int bytes) override
    {
        // Hex keeps zero bytes visible: the bytes 00 01 are recorded as 0001.
        seen << QStringLiteral("blob ") + QByteArray(static_cast<const char *>(data), bytes).toHex();
    }
};

} // namespace

TEST_F(DbStatements, RowReaderGetsEveryColumnAsStoredAndTheSourceTables)
{
    db.exec("CREATE TABLE R (I INTEGER, F FLOAT, T VARCHAR(10), B BLOB, N INTEGER)");
    db.exec("INSERT INTO R VALUES (-7, 2.5, :T, :B, NULL)",
            {{"T", QStringLiteral("螺丝")}, {"B", QByteArray("\x00\x01", 2)}});
    db::Statement st = db.prepare("SELECT I, F, T, B, N, I + 1 FROM R");
    RecordingReader reader;
    // The refused call must not report a column either, because seen is later compared with
    // exactly six entries.
    EXPECT_THROW(st.readRow(reader), EDBEngineError); // no row yet
    ASSERT_TRUE(st.step());
    st.readRow(reader);
    EXPECT_EQ(reader.seen, QStringList({"int -7", "real 2.5", QStringLiteral("text 螺丝"),
                                        "blob 0001", "null", "int -6"}));
    EXPECT_EQ(st.sourceTable(0), "R");
    EXPECT_EQ(st.sourceTable(5), QString()); // computed
    EXPECT_EQ(st.sourceTable(6), QString()); // no such column
}
