/*
 * Puts one row of each type into every listed table and counts rows by type, so a test can compare
 * the counts before and after a move. The schema has to be in place before `seed` runs; the
 * month's cost table is the one table it creates itself.
 */
#pragma once
#include "platform/db/Database.h"

#include <QStringList>

// Rows of type "001" and of its subtype "001001" (which the move leaves) in every table the
// batch move of a product type rewrites, with the month table of "2008年09月".
struct ProductTypeMoveRows
{
    // `seed` pairs this list with its `keys` by index, so an entry added, removed or reordered
    // here needs the same change there.
    const QStringList tables{"QX_ENDPRODUCT_COST200809_TABLE", "QX_STOCK_ENDPRODUCT_SUM_TABLE",
                             "QX_ENDPRODUCT_CHECK_TABLE",      "QX_STOCK_DETAIL_TABLE",
                             "QX_PROVIDER_ENDPRODUCT_TABLE",   "BOM_ENDPRODUCT_TABLE",
                             "QX_SELL_ENDPRODUCT_SUM_TABLE",   "QX_SELL_DETAIL_TABLE",
                             "QX_CLIENT_ENDPRODUCT_TABLE",     "QX_ENDPRODUCT_DETAIL_TABLE"};

    void seed(db::Database &db) const
    {
        db.exec(QString::fromUtf8("INSERT INTO QX_ENDPRODUCT_COST_MONTH_TABLE "
                                  "(ENDPRODUCT_COST_MONTH) VALUES ('2008年09月')"));
        db.execScript("CREATE TABLE QX_ENDPRODUCT_COST200809_TABLE AS "
                      "SELECT * FROM QX_ENDPRODUCT_COST_TABLE");
        const QStringList keys{"ENDPRODUCT_COST_ID", "", "ENDPRODUCT_CHECK_ID", "DETAIL_RECORD_ID",
                               "PROVIDER_QUOTE_ID", "ENDPRODUCT_RECORD_ID", "",
                               "DETAIL_RECORD_ID", "CLIENT_QUOTE_ID", "DETAIL_RECORD_ID"};
        for (int i = 0; i < tables.size(); ++i)
            for (const char *type : {"001", "001001"}) {
                // An empty key leaves the second column out of the insert. For the first table the
                // columns become `ENDPRODUCT_TYPE_ID, ENDPRODUCT_COST_ID`, and the type text
                // doubles as key value, which keeps the two rows' keys different.
                const QString key = keys[i].isEmpty() ? QString() : ", " + keys[i];
                db.exec(QString("INSERT INTO %1 (ENDPRODUCT_TYPE_ID%2) VALUES (:T%3)")
                            .arg(tables[i], key, key.isEmpty() ? "" : ", :K"),
                        key.isEmpty() ? db::Params{{"T", type}}
                                      : db::Params{{"T", type}, {"K", type}});
            }
    }

    static qint64 rowsOf(db::Database &db, const QString &table, const char *type)
    {
        // Compares for equality, so a count for "001" leaves out the rows of "001001".
        return db.value(QString("SELECT COUNT(*) FROM %1 WHERE ENDPRODUCT_TYPE_ID = :T").arg(table),
                        {{"T", type}})
            .toLongLong();
    }
};
