/*
 * Builds and inspects the database that the maintenance tests share. Filling it writes dated bills
 * with their lines, payments, gifts and counts, then master records and attachment rows with one
 * file each, so that a test can delete or rebuild and compare what is left. The reading helpers
 * serve that comparison: sorted keys for one table, a text snapshot for the whole database, and
 * two sets of names to hold attachment rows against the files on disk. Dates fall on both sides of
 * the turn from 2004 to 2005, which gives a limit of 2004 a sharp edge.
 */
#pragma once
// A database of three years of bills, payments and attachments for the maintenance tests.
#include "Fun/QXFileUnit.h"
#include "platform/db/Database.h"
#include "support/DbFixture.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <sqlite3.h>

namespace maintdata {

// Table and column names go into the SQL text itself, so they must be fixed names from the tests;
// the values are bound to the markers. Two columns A and B give "INSERT INTO T (A,B) VALUES
// (?,?)", and `values` needs one entry per column in the same order.
inline void add(db::Database &db, const QString &table, const QStringList &columns,
                const QVariantList &values)
{
    QStringList markers;
    for (int i = 0; i < int(columns.size()); ++i)
        markers << QStringLiteral("?");
    db.execValues(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, columns.join(QLatin1Char(',')), markers.join(QLatin1Char(','))),
                  values);
}

inline int count(db::Database &db, const QString &table)
{
    return db.value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

// Sorted key values of a table's rows, for comparing what is left.
inline QStringList keys(db::Database &db, const QString &table, const QString &column)
{
    QStringList out;
    // ORDER BY 1 sorts by the single selected column, so the result can be compared with a literal
    // list whatever order the rows are stored in.
    db::Statement st = db.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(column, table));
    while (st.step())
        out << st.text(0);
    return out;
}

// Every row of every table, as text: equal snapshots mean nothing changed.
inline QMap<QString, QStringList> snapshot(db::Database &db)
{
    QMap<QString, QStringList> all;
    for (const QString &table : db.tableNames()) {
        QStringList rows;
        db::Statement st = db.prepare(QStringLiteral("SELECT * FROM ") + table);
        while (st.step()) {
            QStringList row;
            // A null is written as a word of its own, because an empty text and a null would
            // otherwise look alike in the snapshot.
            for (int c = 0; c < st.columnCount(); ++c)
                row << (st.isNull(c) ? QStringLiteral("<null>") : st.text(c));
            rows << row.join(QLatin1Char('|'));
        }
        // A rebuild may hand the rows back in another order; sorting keeps that from counting as a
        // change, while duplicate rows still count.
        rows.sort();
        all.insert(table, rows);
    }
    return all;
}

// Gives the path without creating the folder; fill makes it.
inline QString dataFileFolder(const TempDataDir &dir)
{
    return QDir(dir.path()).filePath(QStringLiteral("DataFile"));
}

// Replaces the content of an existing file. The folder must exist already, and the bytes are on
// disk on return because the QFile closes when it goes out of scope.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// The attachment tables with the column naming each row's file.
inline QList<QPair<QString, QString>> attachmentTables(db::Database &db)
{
    QList<QPair<QString, QString>> out;
    for (const QString &table : db.tableNames()) {
        if (!table.endsWith(QLatin1String("_MASTER_FILE_TABLE"))
            && !table.endsWith(QLatin1String("_MASTER_PICTURE_TABLE")))
            continue;
        // Both kinds of table pass the test above, and the ending decides the column:
        // QX_CLIENT_MASTER_PICTURE_TABLE gives PICTURE_RECORD_ID, QX_CLIENT_MASTER_FILE_TABLE
        // gives FILE_RECORD_ID.
        out.append({table, table.endsWith(QLatin1String("_PICTURE_TABLE")) ? QStringLiteral("PICTURE_RECORD_ID")
                                                                         : QStringLiteral("FILE_RECORD_ID")});
    }
    return out;
}

// Names of the files of every attachment row, and of the files in the folder.
inline QSet<QString> attachmentRowIds(db::Database &db)
{
    QSet<QString> ids;
    for (const auto &t : attachmentTables(db))
        for (const QString &id : keys(db, t.first, t.second))
            ids.insert(id);
    return ids;
}

// Takes in folders, hidden and system entries as well, so that no leftover escapes the comparison.
// The names are bare, like the ids from attachmentRowIds; a missing folder gives an empty set.
inline QSet<QString> filesIn(const QString &folder)
{
    QSet<QString> names;
    for (const QString &n : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        names.insert(n);
    return names;
}

// Runs raw SQL on the connection, outside the engine's dialect (triggers for injected failures).
inline void raw(db::Database &db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db.handle(), sql, nullptr, nullptr, &err) != SQLITE_OK) {
        // Records the failure and lets the test go on. SQLite allocates the message, so it is
        // released with sqlite3_free and not with delete.
        ADD_FAILURE() << (err ? err : "sqlite3_exec failed");
        sqlite3_free(err);
    }
}

// Fills the database: bills, lines, payments, receipts, gifts, counts of 2003 to 2005, master
// records, and attachments with their files in DataFile (plus one stray file without a row).
inline void fill(db::Database &db, const TempDataDir &dir)
{
    // One transaction spans all the rows, and its commit is the last step, after the attachment
    // files are written.
    db::Transaction tx(db);
    const QStringList bill = {QStringLiteral("BILL_RECORD_ID"), QStringLiteral("BILL_DATE")};
    const QStringList line = {QStringLiteral("BILL_RECORD_ID"), QStringLiteral("DETAIL_RECORD_ID")};
    struct Dated { const char *id; const char *date; };
    // S04 lies on the last day of 2004 and S05 on the first of 2005, so deleting up to 2004 must
    // leave S05 alone. SEMPTY, dated 1900, goes with the old bills.
    const Dated sells[] = {{"S03", "2003-05-01"}, {"S04", "2004-12-31"}, {"S05", "2005-01-01"}, {"SEMPTY", "1900-01-01"}};
    for (const Dated &d : sells) {
        add(db, "QX_SELL_MASTER_TABLE", bill, {d.id, d.date});
        add(db, "QX_SELL_DETAIL_TABLE", line, {d.id, 1});
        add(db, "QX_SELL_DETAIL_TABLE", line, {d.id, 2});
    }
    add(db, "QX_SELL_DETAIL_TABLE", line, {"SGONE", 1}); // orphaned before
    const Dated stocks[] = {{"P03", "2003-02-01"}, {"P04", "2004-12-31"}, {"P05", "2005-01-01"}};
    for (const Dated &d : stocks) {
        add(db, "QX_STOCK_MASTER_TABLE", bill, {d.id, d.date});
        add(db, "QX_STOCK_DETAIL_TABLE", line, {d.id, 1});
    }
    const Dated inouts[] = {{"E03", "2003-07-01"}, {"E04", "2004-03-01"}, {"E05", "2005-01-01"}};
    for (const Dated &d : inouts) {
        add(db, "QX_ENDPRODUCT_MASTER_TABLE", bill, {d.id, d.date});
        add(db, "QX_ENDPRODUCT_DETAIL_TABLE", line, {d.id, 1});
    }
    // Both receipts belong to bill S04, yet R05 is dated 2005: going by the receipt's date and
    // going by the bill's date give different answers for it.
    const QStringList receipt = {"CLIENT_RECORD_ID", "SELL_PAY_RECORD_ID", "BILL_RECORD_ID", "SELL_PAY_DATE"};
    add(db, "QX_SELL_PAY_MONEY_TABLE", receipt, {"C1", "R04", "S04", "2004-12-31"});
    add(db, "QX_SELL_PAY_MONEY_TABLE", receipt, {"C1", "R05", "S04", "2005-02-01"}); // 2005 receipt of a 2004 bill
    const QStringList payment = {"PROVIDER_RECORD_ID", "STOCK_PAY_RECORD_ID", "BILL_RECORD_ID", "STOCK_PAY_DATE"};
    add(db, "QX_STOCK_PAY_MONEY_TABLE", payment, {"V1", "SP04", "P04", "2004-12-31"});
    add(db, "QX_STOCK_PAY_MONEY_TABLE", payment, {"V1", "SP05", "P04", "2005-03-01"}); // 2005 payment of a 2004 bill
    const QStringList gift = {"GIFT_ID", "CLIENT_RECORD_ID", "GIFT_DATE"};
    add(db, "QX_CLIENT_GIFT_TABLE", gift, {"G03", "C1", "2003-01-01"});
    add(db, "QX_CLIENT_GIFT_TABLE", gift, {"G05", "C1", "2005-01-01"});
    const QStringList check = {"ENDPRODUCT_CHECK_ID", "CHECK_DATE"};
    add(db, "QX_ENDPRODUCT_CHECK_TABLE", check, {"K04", "2004-12-31"});
    add(db, "QX_ENDPRODUCT_CHECK_TABLE", check, {"K05", "2005-01-01"});

    add(db, "QX_CLIENT_TABLE", {"CLIENT_RECORD_ID", "CLIENT_ID"}, {"C1", "K001"});
    add(db, "QX_PROVIDER_TABLE", {"PROVIDER_RECORD_ID", "PROVIDER_ID"}, {"V1", "G001"});
    add(db, "BOM_ENDPRODUCT_TABLE", {"ENDPRODUCT_RECORD_ID", "ENDPRODUCT_ID"}, {"B1", "A001"});
    add(db, "QX_EMPLOYEE_TABLE", {"COMPANY_ID", "EMPLOYEE_RECORD_ID", "EMPLOYEE_ID"}, {"G001", "M1", "001"});

    // Attachments: rows and their files.
    const QString files = dataFileFolder(dir);
    QDir().mkpath(files);
    struct Attached { const char *table; const char *owner; const char *idColumn; const char *id; };
    const Attached attached[] = {
        {"QX_CLIENT_MASTER_FILE_TABLE", "CLIENT_RECORD_ID", "FILE_RECORD_ID", "F0001"},
        {"QX_CLIENT_MASTER_PICTURE_TABLE", "CLIENT_RECORD_ID", "PICTURE_RECORD_ID", "F0002"},
        {"QX_PROVIDER_MASTER_FILE_TABLE", "PROVIDER_RECORD_ID", "FILE_RECORD_ID", "F0003"},
        {"QX_STOCK_MASTER_FILE_TABLE", "BILL_RECORD_ID", "FILE_RECORD_ID", "F0004"},
        {"QX_SELL_MONEY_MASTER_FILE_TABLE", "SELL_PAY_RECORD_ID", "FILE_RECORD_ID", "F0005"},
        {"QX_EMPLOYEE_MASTER_FILE_TABLE", "EMPLOYEE_RECORD_ID", "FILE_RECORD_ID", "F0006"},
        {"QX_EMPLOYEE_MASTER_PICTURE_TABLE", "EMPLOYEE_RECORD_ID", "PICTURE_RECORD_ID", "F0007"},
    };
    // Seven rows give seven files, each named by its row's id; with the stray F9999 the folder
    // holds eight.
    for (const Attached &a : attached) {
        const bool picture = QString::fromLatin1(a.idColumn).startsWith(QLatin1String("PICTURE"));
        // The owner id O1 matches none of the master records added above, so these rows are tied
        // to their files but to no client, provider or bill.
        add(db, a.table, {a.owner, a.idColumn, picture ? "PICTURE_TITLE_NAME" : "FILE_TITLE_NAME"},
            {"O1", a.id, QStringLiteral("附件%1").arg(a.id)});
        writeFile(QDir(files).filePath(a.id), QByteArray("bytes of ") + a.id);
    }
    writeFile(QDir(files).filePath("F9999"), "a file whose row went long ago");
    tx.commit();
}

// Points the program-wide folder variables at the fixture's folders.
inline void setFolders(const TempDataDir &dir)
{
    // These variables belong to the whole program and outlast a test, so a fixture that relies on
    // them has to set them again each time.
    DataFolder = dir.path();
    DatabaseFolder = dir.databaseDir();
}

} // namespace maintdata
