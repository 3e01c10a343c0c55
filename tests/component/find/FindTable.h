#pragma once
#include "Fun/SqlConditionUnit.h"
#include "platform/db/Database.h"

#include <QStringList>

// A small table of goods for running find conditions: NAME text, QTY number, BILL_DATE date,
// YM the year-month as text ("2000年12月"), CODE a key, and GOODS_LABEL_TABLE for sub-selects.
namespace findtest {

struct Row
{
    const char *name;
    double qty;
    const char *date;
    const char *ym;
    const char *code;
};

inline const Row kRows[] = {
    {"abc", 5, "2000-12-15", "2000年12月", "C01"},
    {"O'Brien", 10, "2001-01-03", "2001年01月", "C02"},
    {"50%折扣", 15, "2001-02-28", "2001年02月", "C03"},
    {"500折扣", 20, "1999-12-31", "1999年12月", "C04"},
    {"a_c", -3, "2000-02-29", "2000年02月", "C05"},
    {"中文 SELECT", 1.5, "2024-03-01", "2024年03月", "C06"},
};

inline void createTables(db::Database &db)
{
    db.exec(QStringLiteral("CREATE TABLE GOODS_TABLE (NAME VARCHAR(40), QTY FLOAT, BILL_DATE DATE, "
                           "YM VARCHAR(20), CODE VARCHAR(10))"));
    db.exec(QStringLiteral("CREATE TABLE GOODS_LABEL_TABLE (CODE VARCHAR(10), LABEL VARCHAR(40))"));
    for (const Row &r : kRows) {
        db.execValues(QStringLiteral("INSERT INTO GOODS_TABLE VALUES (?, ?, ?, ?, ?)"),
                      {QString::fromUtf8(r.name), r.qty, QString::fromUtf8(r.date), QString::fromUtf8(r.ym),
                       QString::fromUtf8(r.code)});
        db.execValues(QStringLiteral("INSERT INTO GOODS_LABEL_TABLE VALUES (?, ?)"),
                      {QString::fromUtf8(r.code), QStringLiteral("标签") + QString::fromUtf8(r.name)});
    }
}

// The names of the rows the condition selects, in table order.
inline QStringList namesWhere(db::Database &db, const TSqlCondition &condition)
{
    db::Statement s = db.prepare(QStringLiteral("SELECT NAME FROM GOODS_TABLE ") + condition.whereClause()
                                 + QStringLiteral(" ORDER BY rowid"));
    s.bindValues(condition.values());
    QStringList out;
    while (s.step())
        out << s.text(0);
    return out;
}

} // namespace findtest
