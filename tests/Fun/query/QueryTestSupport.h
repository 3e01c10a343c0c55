/*
 * Sets up bill tables and wires queries to them, so that saving can be tested against a real
 * database without a window. A TestQuery joins one query to an update object whose three
 * statements are built from a column list, so that cached rows can be written later. BillQueries
 * links two of these as header and lines, passes the header's key on to the lines and installs a
 * clock that advances by itself. The tables must exist before a BillQueries is constructed,
 * because its constructor opens the queries. Results are read back with rowCount, which asks the
 * tables and not the queries' caches.
 */
#pragma once
#include "Fun/QXQueryUnit.h"
#include "platform/db/Database.h"
#include "platform/data/UpdateSQL.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <memory>

inline QString u8s(const char *s) { return QString::fromUtf8(s); }

// A bill header table and its lines, the tables the query tests write through.
inline void createBillTables(db::Database &db)
{
    db.exec("CREATE TABLE QX_BILL_TABLE (BILL_RECORD_ID VARCHAR(20) NOT NULL PRIMARY KEY, "
            "BILL_ID VARCHAR(20), CLIENT_NAME VARCHAR(40), STATUS VARCHAR(10), AMOUNT FLOAT, "
            "BILL_DATE DATE, EDIT_NAME VARCHAR(20), EDIT_DATE DATE, VERIFY_NAME VARCHAR(20), "
            "VERIFY_DATE DATE, PAID BOOLEAN)");
    db.exec("CREATE TABLE QX_BILL_DETAIL_TABLE (BILL_DETAIL_ID VARCHAR(20) NOT NULL PRIMARY KEY,"
            " BILL_RECORD_ID VARCHAR(20), LINE_ID VARCHAR(10), PRODUCT VARCHAR(40), STATUS "
            "VARCHAR(10))");
    db.exec("CREATE TABLE QX_CLIENT_TABLE (CLIENT_ID VARCHAR(10) NOT NULL PRIMARY KEY, "
            "CLIENT_NAME VARCHAR(40), CLIENT_PHONE VARCHAR(20))");
}

// A query over one table with an update object keyed by `key`, cached updates on (the
// windows' usual case).
class TestQuery
{
public:
    // The key is an ordinary member of the column list and is written like the rest: columns A and
    // B give "set A = :A, B = :B" and "values (:A, :B)". The names are joined in as plain text, so
    // they must be real columns of the table.
    TestQuery(const QString &table, const QString &key, const QStringList &columns,
              const QString &select = QString())
        : query(std::make_unique<TQXQuery>())
    {
        query->SetName(QStringLiteral("Query1"));
        query->SetTableName(table);
        if (!select.isEmpty())
            query->SQL().SetText(select);
        QStringList sets, values;
        for (const QString &c : columns) {
            sets << c + QStringLiteral(" = :") + c;
            values << QStringLiteral(":") + c;
        }
        // The row is found through the OLD_ parameter while the set list writes the current key,
        // so an edit that changes the key still has a separate value to find its row by.
        update.ModifySQL().SetLines({QStringLiteral("update ") + table,
                                     QStringLiteral("set ") + sets.join(QStringLiteral(", ")),
                                     QStringLiteral("where ") + key + QStringLiteral(" = :OLD_") +
                                         key});
        update.InsertSQL().SetLines({QStringLiteral("insert into ") + table,
                                     QStringLiteral("(") + columns.join(QStringLiteral(", ")) +
                                         QStringLiteral(")"),
                                     QStringLiteral("values (") +
                                         values.join(QStringLiteral(", ")) + QStringLiteral(")")});
        update.DeleteSQL().SetLines({QStringLiteral("delete from ") + table,
                                     QStringLiteral("where ") + key + QStringLiteral(" = :OLD_") +
                                         key});
        query->SetCachedUpdates(true);
        query->SetUpdateObject(&update);
    }
    // The query was given the address of update, so it has to go while update still exists.
    ~TestQuery() { query.reset(); }

    TQXQuery *operator->() { return query.get(); }
    TQXQuery &operator*() { return *query; }

    TUpdateSQL update;
    std::unique_ptr<TQXQuery> query;
};

inline const QStringList kBillColumns{"BILL_RECORD_ID", "BILL_ID",     "CLIENT_NAME",
                                      "STATUS",         "AMOUNT",      "BILL_DATE",
                                      "EDIT_NAME",      "EDIT_DATE",   "VERIFY_NAME",
                                      "VERIFY_DATE",    "PAID"};
inline const QStringList kDetailColumns{"BILL_DETAIL_ID", "BILL_RECORD_ID", "LINE_ID", "PRODUCT",
                                        "STATUS"};

// Runs an operation that may end with the silent abort; true when it aborted.
template <class F> bool aborts(F f)
{
    // Only EAbort counts as a refusal. Any other exception passes through and fails the calling
    // test.
    try {
        f();
    } catch (const EAbort &) {
        return true;
    }
    return false;
}

// Takes the first column of the first row as an integer, so the statement must be one that yields
// a row, as a COUNT does even over an empty table.
inline int rowCount(const char *sql, const QVariantList &values = {})
{
    db::Statement st = db::Database::instance().prepare(QString::fromUtf8(sql));
    st.bindValues(values);
    st.step();
    const int n = int(st.toInt64(0));
    st.reset();
    return n;
}

// The header and line queries of a bill management window, linked as it links them.
class BillQueries
{
public:
    BillQueries()
    {
        // The tick is shared by all objects of the run and grows at each reading, so two keys made
        // from separate readings differ by at least a second. The first reading gives 08:00:01.
        static int clockTick = 0;
        TQXQuery::SetClock([] {
            return QDateTime(QDate(2026, 12, 21), QTime(8, 0, 0)).addSecs(++clockTick);
        });
        headerInserts = {{"BILL_RECORD_ID", "", {}, 0, "", nullptr, "T", "B"},
                         {"STATUS", "", {}, 0, u8s("未审核"), nullptr, "A", ""}};
        // A new line copies BILL_RECORD_ID from the header query's current row, which is why the
        // entry carries a pointer to that query. The header must therefore have its key before a
        // line is appended.
        lineInserts = {{"BILL_DETAIL_ID", "", {}, 0, "", nullptr, "T", "D"},
                       {"BILL_RECORD_ID", "", {}, 0, "BILL_RECORD_ID", &*header, "B", ""}};
        header->SetInsertData(headerInserts);
        lines->SetInsertData(lineInserts);
        header->SQL().SetText("SELECT * FROM QX_BILL_TABLE ORDER BY BILL_RECORD_ID");
        header->DetailTable = "QX_BILL_DETAIL_TABLE";
        header->KeyValue = "BILL_RECORD_ID";
        header->ChildOpen.Active = true;
        header->ChildOpen.DetailQuery = &*lines;
        // The text ends in WHERE because the condition described by Links is added to it: a header
        // standing on B1 shows the lines whose BILL_RECORD_ID is B1.
        header->ChildOpen.DetailSql = "SELECT * FROM QX_BILL_DETAIL_TABLE WHERE ";
        header->ChildOpen.Links[0] = {"BILL_RECORD_ID", "BILL_RECORD_ID", "C"};
        lines->SQL().SetText("SELECT * FROM QX_BILL_DETAIL_TABLE WHERE BILL_RECORD_ID = ''");
        // A header that has a row opens its lines along with itself. Without a bill there is no
        // row to follow, so the lines are opened on their own and are active in both cases.
        header->OpenData();
        if (header->IsEmpty())
            lines->OpenData();
    }
    // The clock belongs to the query class and not to one object, so it would otherwise stay in
    // force for the tests that follow.
    ~BillQueries() { TQXQuery::SetClock(nullptr); }

    TestQuery header{"QX_BILL_TABLE", "BILL_RECORD_ID", kBillColumns};
    TestQuery lines{"QX_BILL_DETAIL_TABLE", "BILL_DETAIL_ID", kDetailColumns};
    TInsertDataArray headerInserts, lineInserts;
};
