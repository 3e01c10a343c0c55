// The installation's tables: a fresh install has every table the program names, with the
// columns, widths, keys, lookup indexes and shipped rows the program relies on.
#include "platform/db/EngineError.h"
#include "platform/db/Install.h"
#include "support/DbFixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sqlite3.h>

using db::Statement;

namespace {

// Every table name the program's statements, windows and documents use (names compare
// without regard to case; the monthly ledger copies are made at run time and are not here).
const char *const kNamedTables[] = {
    "BOM_ENDPRODUCT_TABLE", "BOM_ENDPRODUCT_TYPE_TABLE", "QX_BILL_TEXT_FIELD1_TABLE",
    "QX_BILL_TEXT_FIELD3_TABLE", "QX_BILL_TEXT_FIELD4_TABLE", "QX_CDEMAND_MASTER_FILE_TABLE",
    "QX_CDEMAND_MASTER_PICTURE_TABLE", "QX_CDEMAND_TEXT_FIELD10_TABLE",
    "QX_CDEMAND_TEXT_FIELD11_TABLE", "QX_CDEMAND_TEXT_FIELD12_TABLE",
    "QX_CDEMAND_TEXT_FIELD1_TABLE", "QX_CDEMAND_TEXT_FIELD2_TABLE", "QX_CDEMAND_TEXT_FIELD3_TABLE",
    "QX_CDEMAND_TEXT_FIELD4_TABLE", "QX_CDEMAND_TEXT_FIELD5_TABLE", "QX_CDEMAND_TEXT_FIELD6_TABLE",
    "QX_CDEMAND_TEXT_FIELD7_TABLE", "QX_CDEMAND_TEXT_FIELD8_TABLE", "QX_CDEMAND_TEXT_FIELD9_TABLE",
    "QX_CENDPRODUCT_TEXT_FIELD1_TABLE", "QX_CENDPRODUCT_TEXT_FIELD2_TABLE",
    "QX_CENDPRODUCT_TEXT_FIELD3_TABLE", "QX_CLIENT_CHANGE_TABLE", "QX_CLIENT_DEMAND_TABLE",
    "QX_CLIENT_ENDPRODUCT_KICKBACK_TABLE", "QX_CLIENT_ENDPRODUCT_PRICE_TABLE",
    "QX_CLIENT_ENDPRODUCT_TABLE", "QX_CLIENT_GIFT_TABLE", "QX_CLIENT_KIND_TABLE",
    "QX_CLIENT_MASTER_FILE_TABLE", "QX_CLIENT_MASTER_PICTURE_TABLE", "QX_CLIENT_REGION_TABLE",
    "QX_CLIENT_TABLE", "QX_CLIENT_TEXT_FIELD1_TABLE", "QX_CLIENT_TEXT_FIELD6_TABLE",
    "QX_CLIENT_TRUCK_TABLE", "QX_CPQUOTE_MASTER_FILE_TABLE", "QX_CPQUOTE_MASTER_PICTURE_TABLE",
    "QX_CTRUCK_MASTER_FILE_TABLE", "QX_CTRUCK_MASTER_PICTURE_TABLE", "QX_CTRUCK_TEXT_FIELD12_TABLE",
    "QX_CTRUCK_TEXT_FIELD1_TABLE", "QX_CTRUCK_TEXT_FIELD3_TABLE", "QX_DECIMAL_TABLE",
    "QX_DETAIL_TEXT_FIELD1_TABLE", "QX_DETAIL_TEXT_FIELD2_TABLE", "QX_EMPLOYEE_MASTER_FILE_TABLE",
    "QX_EMPLOYEE_MASTER_PICTURE_TABLE", "QX_EMPLOYEE_TABLE", "QX_EMPLOYEE_TEXT_FIELD12_TABLE",
    "QX_EMPLOYEE_TEXT_FIELD1_TABLE", "QX_ENDPRODUCT_CHECK_TABLE", "QX_ENDPRODUCT_COST_MONTH_TABLE",
    "QX_ENDPRODUCT_COST_TABLE", "QX_ENDPRODUCT_DETAIL_TABLE", "QX_ENDPRODUCT_INTO_OUT_TABLE",
    "QX_ENDPRODUCT_MASTER_FILE_TABLE", "QX_ENDPRODUCT_MASTER_PICTURE_TABLE",
    "QX_ENDPRODUCT_MASTER_TABLE", "QX_ENDPRODUCT_NOTE_TABLE", "QX_ENDPRODUCT_TEXT_FIELD1_TABLE",
    "QX_ENDPRODUCT_TEXT_FIELD4_TABLE", "QX_ENDPRODUCT_TEXT_FIELD5_TABLE",
    "QX_ENDPRODUCT_TEXT_FIELD6_TABLE", "QX_ENDPRODUCT_TYPE_TAX_RATE_TABLE",
    "QX_ENDPRODUCT_UNIT_TABLE", "QX_GIFT_NAME_TABLE", "QX_INTO_CLIENT_FIELD_TABLE",
    "QX_INTO_ENDPRODUCT_FIELD_TABLE", "QX_INTO_OUT_MASTER_FILE_TABLE", "QX_INTO_OUT_SUM_TABLE",
    "QX_INTO_TYPE_TABLE", "QX_PDEMAND_MASTER_FILE_TABLE", "QX_PDEMAND_MASTER_PICTURE_TABLE",
    "QX_PDEMAND_TEXT_FIELD12_TABLE", "QX_PDEMAND_TEXT_FIELD1_TABLE",
    "QX_PENDPRODUCT_TEXT_FIELD1_TABLE", "QX_PENDPRODUCT_TEXT_FIELD2_TABLE",
    "QX_PENDPRODUCT_TEXT_FIELD3_TABLE", "QX_PROVIDER_DEMAND_TABLE", "QX_PROVIDER_ENDPRODUCT_TABLE",
    "QX_PROVIDER_MASTER_FILE_TABLE", "QX_PROVIDER_MASTER_PICTURE_TABLE",
    "QX_PROVIDER_PQUOTE_MASTER_FILE_TABLE", "QX_PROVIDER_PQUOTE_MASTER_PICTURE_TABLE",
    "QX_PROVIDER_REGION_TABLE", "QX_PROVIDER_TABLE", "QX_PROVIDER_TEXT_FIELD1_TABLE",
    "QX_PROVIDER_TEXT_FIELD6_TABLE", "QX_PROVIDER_TRUCK_TABLE", "QX_PTRUCK_MASTER_FILE_TABLE",
    "QX_PTRUCK_MASTER_PICTURE_TABLE", "QX_PTRUCK_TEXT_FIELD12_TABLE", "QX_PTRUCK_TEXT_FIELD1_TABLE",
    "QX_SELL_BILL_TEXT_FIELD1_TABLE", "QX_SELL_BILL_TEXT_FIELD4_TABLE", "QX_SELL_DETAIL_TABLE",
    "QX_SELL_ENDPRODUCT_SUM_TABLE", "QX_SELL_MASTER_FILE_TABLE", "QX_SELL_MASTER_TABLE",
    "QX_SELL_MONEY_MASTER_FILE_TABLE", "QX_SELL_PAY_MONEY_TABLE", "QX_SELL_PAY_TEXT_FIELD1_TABLE",
    "QX_SELL_PAY_TEXT_FIELD4_TABLE", "QX_SELL_TEXT_FIELD1_TABLE", "QX_SELL_TEXT_FIELD2_TABLE",
    "QX_SET_INTEGRAL_TABLE", "QX_STOCK_BILL_TEXT_FIELD1_TABLE", "QX_STOCK_BILL_TEXT_FIELD4_TABLE",
    "QX_STOCK_DETAIL_TABLE", "QX_STOCK_ENDPRODUCT_SUM_TABLE", "QX_STOCK_MASTER_FILE_TABLE",
    "QX_STOCK_MASTER_TABLE", "QX_STOCK_MONEY_MASTER_FILE_TABLE", "QX_STOCK_PAY_MONEY_TABLE",
    "QX_STOCK_PAY_TEXT_FIELD1_TABLE", "QX_STOCK_PAY_TEXT_FIELD4_TABLE",
    "QX_STOCK_TEXT_FIELD1_TABLE", "QX_STOCK_TEXT_FIELD2_TABLE", "SYS_CENDPRODUCT_FIELD_TABLE",
    "SYS_CLIENT_DBGRID_TABLE", "SYS_CLIENT_DEMAND_FIELD_TABLE", "SYS_CLIENT_ENDPRODUCT_TABLE",
    "SYS_CLIENT_FIELD_TABLE", "SYS_CLIENT_TRUCK_FIELD_TABLE", "SYS_COMPANY_TABLE",
    "SYS_COMPOSE_TABLE", "SYS_DBGRID_UPDATE_TABLE", "SYS_EMPLOYEE_DBGRID_TABLE",
    "SYS_EMPLOYEE_FIELD_TABLE", "SYS_ENDPRODUCT_CHECK_TABLE", "SYS_ENDPRODUCT_COST_MONTH_TABLE",
    "SYS_ENDPRODUCT_FIELD_TABLE", "SYS_ENDPRODUCT_NAME_TABLE", "SYS_ID_TABLE",
    "SYS_INTO_OUT_BILL_SUM_TABLE", "SYS_INTO_OUT_DETAIL_FIELD_TABLE", "SYS_INTO_OUT_DETAIL_TABLE",
    "SYS_INTO_OUT_MASTER_FIELD_TABLE", "SYS_INTO_OUT_MASTER_TABLE", "SYS_INTO_OUT_QUERY_TABLE",
    "SYS_INTO_OUT_SUM_TABLE", "SYS_PENDPRODUCT_FIELD_TABLE", "SYS_PRINT_DATA_TABLE",
    "SYS_PRINT_EMPLOYEE_TABLE", "SYS_PRINT_ENDPRODUCT_CHECK_TABLE",
    "SYS_PRINT_INTO_ENDPRODUCT_TABLE", "SYS_PRINT_NAME_TABLE", "SYS_PRINT_SELL_ENDPRODUCT_TABLE",
    "SYS_PRINT_SHOW_INTO_OUT_TABLE", "SYS_PRINT_SHOW_SELL_CLIENT_TABLE",
    "SYS_PRINT_STOCK_ENDPRODUCT_TABLE", "SYS_PRINT_TABLE", "SYS_PROGRAM_TABLE",
    "SYS_PROVIDER_DBGRID_TABLE", "SYS_PROVIDER_DEMAND_FIELD_TABLE", "SYS_PROVIDER_ENDPRODUCT_TABLE",
    "SYS_PROVIDER_FIELD_TABLE", "SYS_PROVIDER_TRUCK_FIELD_TABLE", "SYS_RIGHT_TABLE",
    "SYS_SELECT_CLIENT_DEMAND_TABLE", "SYS_SELECT_CLIENT_FILE_TABLE",
    "SYS_SELECT_CLIENT_PICTURE_TABLE", "SYS_SELECT_CLIENT_TABLE", "SYS_SELECT_CLIENT_TRUCK_TABLE",
    "SYS_SELECT_EMPLOYEE_FILE_TABLE", "SYS_SELECT_EMPLOYEE_PICTURE_TABLE",
    "SYS_SELECT_ENDPRODUCT_CHECK_TABLE", "SYS_SELECT_ENDPRODUCT_FILE_TABLE",
    "SYS_SELECT_ENDPRODUCT_NAME_TABLE", "SYS_SELECT_ENDPRODUCT_PICTURE_TABLE",
    "SYS_SELECT_INTO_OUT_FILE_TABLE", "SYS_SELECT_PDEMAND_FILE_TABLE",
    "SYS_SELECT_PROVIDER_DEMAND_TABLE", "SYS_SELECT_PROVIDER_FILE_TABLE",
    "SYS_SELECT_PROVIDER_PICTURE_TABLE", "SYS_SELECT_PROVIDER_TABLE",
    "SYS_SELECT_PROVIDER_TRUCK_TABLE", "SYS_SELECT_PTRUCK_FILE_TABLE", "SYS_SELECT_SELL_FILE_TABLE",
    "SYS_SELECT_SELL_MONEY_TABLE", "SYS_SELECT_STOCK_FILE_TABLE", "SYS_SELECT_STOCK_MONEY_TABLE",
    "SYS_SELL_CLIENT_SUM_TABLE", "SYS_SELL_DETAIL_FIELD_TABLE", "SYS_SELL_ENDPRODUCT_DETAIL_TABLE",
    "SYS_SELL_ENDPRODUCT_TABLE", "SYS_SELL_MASTER_FIELD_TABLE", "SYS_SELL_MONEY_SUM_TABLE",
    "SYS_SELL_PAY_MONEY_FIELD_TABLE", "SYS_SELL_PAY_MONEY_TABLE", "SYS_SELL_REGION_QUERY_TABLE",
    "SYS_SELL_TYPE_QUERY_TABLE", "SYS_SELL_TYPE_SUM_TABLE", "SYS_SHOW_CLIENT_ENDPRODUCT_TABLE",
    "SYS_SHOW_CLIENT_GIFT_TABLE", "SYS_SHOW_GIFT_NAME_TABLE", "SYS_SHOW_INTO_OUT_TABLE",
    "SYS_SHOW_PROVIDER_ENDPRODUCT_TABLE", "SYS_SHOW_SELL_CLIENT_TABLE",
    "SYS_SHOW_SELL_ENDPRODUCT_TABLE", "SYS_SHOW_SELL_MONEY_TABLE",
    "SYS_SHOW_STOCK_ENDPRODUCT_TABLE", "SYS_SHOW_STOCK_MONEY_TABLE",
    "SYS_SHOW_STOCK_PROVIDER_TABLE", "SYS_STOCK_DETAIL_FIELD_TABLE",
    "SYS_STOCK_ENDPRODUCT_DETAIL_TABLE", "SYS_STOCK_ENDPRODUCT_TABLE",
    "SYS_STOCK_MASTER_FIELD_TABLE", "SYS_STOCK_MONEY_SUM_TABLE", "SYS_STOCK_PAY_MONEY_FIELD_TABLE",
    "SYS_STOCK_PAY_MONEY_TABLE", "SYS_STOCK_PROVIDER_SUM_TABLE", "SYS_STOCK_REGION_QUERY_TABLE",
    "SYS_STOCK_TYPE_QUERY_TABLE", "SYS_STOCK_TYPE_SUM_TABLE", "SYS_USER_TABLE",
};

// The per-user grid layout tables, all of one shape.
const char *const kGridLayoutTables[] = {
    "SYS_CLIENT_DBGRID_TABLE", "SYS_CLIENT_ENDPRODUCT_TABLE", "SYS_EMPLOYEE_DBGRID_TABLE",
    "SYS_ENDPRODUCT_CHECK_TABLE", "SYS_ENDPRODUCT_COST_MONTH_TABLE", "SYS_ENDPRODUCT_NAME_TABLE",
    "SYS_INTO_OUT_BILL_SUM_TABLE", "SYS_INTO_OUT_DETAIL_TABLE", "SYS_INTO_OUT_MASTER_TABLE",
    "SYS_INTO_OUT_QUERY_TABLE", "SYS_INTO_OUT_SUM_TABLE", "SYS_PROVIDER_DBGRID_TABLE",
    "SYS_PROVIDER_ENDPRODUCT_TABLE", "SYS_SELECT_CLIENT_DEMAND_TABLE",
    "SYS_SELECT_CLIENT_FILE_TABLE", "SYS_SELECT_CLIENT_PICTURE_TABLE", "SYS_SELECT_CLIENT_TABLE",
    "SYS_SELECT_CLIENT_TRUCK_TABLE", "SYS_SELECT_EMPLOYEE_FILE_TABLE",
    "SYS_SELECT_EMPLOYEE_PICTURE_TABLE", "SYS_SELECT_ENDPRODUCT_CHECK_TABLE",
    "SYS_SELECT_ENDPRODUCT_FILE_TABLE", "SYS_SELECT_ENDPRODUCT_NAME_TABLE",
    "SYS_SELECT_ENDPRODUCT_PICTURE_TABLE", "SYS_SELECT_INTO_OUT_FILE_TABLE",
    "SYS_SELECT_PDEMAND_FILE_TABLE", "SYS_SELECT_PROVIDER_DEMAND_TABLE",
    "SYS_SELECT_PROVIDER_FILE_TABLE", "SYS_SELECT_PROVIDER_PICTURE_TABLE",
    "SYS_SELECT_PROVIDER_TABLE", "SYS_SELECT_PROVIDER_TRUCK_TABLE", "SYS_SELECT_PTRUCK_FILE_TABLE",
    "SYS_SELECT_SELL_FILE_TABLE", "SYS_SELECT_SELL_MONEY_TABLE", "SYS_SELECT_STOCK_FILE_TABLE",
    "SYS_SELECT_STOCK_MONEY_TABLE", "SYS_SELL_CLIENT_SUM_TABLE", "SYS_SELL_ENDPRODUCT_DETAIL_TABLE",
    "SYS_SELL_ENDPRODUCT_TABLE", "SYS_SELL_MONEY_SUM_TABLE", "SYS_SELL_PAY_MONEY_TABLE",
    "SYS_SELL_REGION_QUERY_TABLE", "SYS_SELL_TYPE_QUERY_TABLE", "SYS_SELL_TYPE_SUM_TABLE",
    "SYS_SHOW_CLIENT_ENDPRODUCT_TABLE", "SYS_SHOW_CLIENT_GIFT_TABLE", "SYS_SHOW_GIFT_NAME_TABLE",
    "SYS_SHOW_INTO_OUT_TABLE", "SYS_SHOW_PROVIDER_ENDPRODUCT_TABLE", "SYS_SHOW_SELL_CLIENT_TABLE",
    "SYS_SHOW_SELL_ENDPRODUCT_TABLE", "SYS_SHOW_SELL_MONEY_TABLE",
    "SYS_SHOW_STOCK_ENDPRODUCT_TABLE", "SYS_SHOW_STOCK_MONEY_TABLE",
    "SYS_SHOW_STOCK_PROVIDER_TABLE", "SYS_STOCK_ENDPRODUCT_DETAIL_TABLE",
    "SYS_STOCK_ENDPRODUCT_TABLE", "SYS_STOCK_MONEY_SUM_TABLE", "SYS_STOCK_PAY_MONEY_TABLE",
    "SYS_STOCK_PROVIDER_SUM_TABLE", "SYS_STOCK_REGION_QUERY_TABLE", "SYS_STOCK_TYPE_QUERY_TABLE",
    "SYS_STOCK_TYPE_SUM_TABLE",
};

// One row of SQLite's table description, cut down to what the tests compare. For a key of two
// columns, the column that comes first in the key has pk 1 and the other has pk 2, whatever their
// positions in the table.
struct ColumnInfo
{
    QString name;
    QString type;
    int pk = 0; // position in the primary key, 0 when not part of it
};

// Declared columns of a table, read from SQLite's own description of it.
std::vector<ColumnInfo> columnsOf(db::Database &db, const QString &table)
{
    std::vector<ColumnInfo> cols;
    const QByteArray sql = QStringLiteral("PRAGMA table_info(\"%1\")").arg(table).toUtf8();
    sqlite3_stmt *st = nullptr;
    // A failed prepare leaves st null, so there is nothing to finalize on this path. The empty
    // list then shows up in the callers as a wrong column count, an empty key or the marker text
    // of declaredType.
    if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return cols;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ColumnInfo c;
        // The result columns of table_info are cid, name, type, notnull, dflt_value and pk,
        // counted from 0, hence the indexes 1, 2 and 5. SQLite's text pointer is valid only until
        // the next step or finalize, so it is copied into a QString at once.
        c.name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        c.type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)));
        c.pk = sqlite3_column_int(st, 5);
        cols.push_back(c);
    }
    // A statement left unfinalized would hold on to the connection and keep sqlite3_close from
    // closing it.
    sqlite3_finalize(st);
    return cols;
}

// Keeps the declared order and spelling, so comparing the result with a QStringList checks names,
// order, number and letter case in one step.
QStringList names(const std::vector<ColumnInfo> &cols)
{
    QStringList out;
    for (const ColumnInfo &c : cols)
        out << c.name;
    return out;
}

// The primary key's columns in key order, joined with ", ".
QString primaryKey(db::Database &db, const QString &table)
{
    const std::vector<ColumnInfo> cols = columnsOf(db, table);
    QStringList key;
    // Key positions start at 1 and have no gaps, so the search asks for 1, 2, 3 and so on and
    // stops at the first position no column holds. With pk values 2, 0, 1 in table order, the
    // third column is put first, the first column second, and position 4 is never asked for. A
    // table without a key stops at position 1 and gives an empty string, which is what PrimaryKeys
    // expects for SYS_DBGRID_UPDATE_TABLE.
    for (int pos = 1;; ++pos) {
        auto it = std::find_if(cols.begin(), cols.end(),
                               [pos](const ColumnInfo &c) { return c.pk == pos; });
        if (it == cols.end())
            break;
        key << it->name;
    }
    return key.join(QStringLiteral(", "));
}

// Returns the type text exactly as the table declares it, width included, such as VARCHAR(16). The
// column is found without regard to case, as SQLite itself matches names, so this helper does not
// check spelling; ColumnOrder does that for the tables it lists in full.
QString declaredType(db::Database &db, const QString &table, const QString &column)
{
    for (const ColumnInfo &c : columnsOf(db, table)) {
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c.type;
    }
    // The marker cannot equal a real type such as FLOAT, so a missing column or table fails the
    // comparison and the test output says why.
    return QStringLiteral("<no such column>");
}

// SQLite's plan for a statement, its detail lines joined by "; ".
QString queryPlan(db::Database &db, const QString &sql)
{
    // EXPLAIN QUERY PLAN compiles the statement and describes how it would run without running it.
    // That is why a DELETE can be passed in as well as a SELECT, with no row touched.
    const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
    sqlite3_stmt *st = nullptr;
    // The error message takes the place of the plan, so a statement naming a missing table or
    // column prints its cause in the failure output of LookupsUseAnIndex.
    if (sqlite3_prepare_v2(db.handle(), text.constData(), -1, &st, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db.handle()));
    QStringList lines;
    // The plan's result columns are id, parent, an unused one and detail. Column 3, the detail,
    // holds the readable text, such as a SEARCH or SCAN line with the index it uses.
    while (sqlite3_step(st) == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    return lines.join(QStringLiteral("; "));
}

// Expects a statement that yields one number; the tests pass SELECT COUNT and SELECT MAX. The
// 64-bit result can be compared directly with the int literals in the expectations.
qint64 count(db::Database &db, const QString &sql)
{
    return db.value(sql).toLongLong();
}

} // namespace

TEST_F(SchemaDbTest, EveryNamedTableExists)
{
    // EXPECT and not ASSERT, so the loop goes on after a failure and one run lists each missing
    // table by name.
    for (const char *t : kNamedTables)
        EXPECT_TRUE(db.tableExists(QString::fromLatin1(t))) << t;
    // Names are matched without regard to case, as statements spell some in lower case.
    EXPECT_TRUE(db.tableExists(QStringLiteral("QX_sell_MASTER_TABLE")));
}

// Checks the schema as a whole, where the name list above checks single tables. The numbers are
// exact, so adding or dropping a table means changing the total here, and the family count too if
// its name fits one of the patterns.
TEST_F(SchemaDbTest, TableCountAndFamilies)
{
    const QStringList tables = db.tableNames();
    EXPECT_EQ(tables.size(), 275);

    // \w also matches the underscore, so the middle part may be several words: both
    // QX_CLIENT_TEXT_FIELD1_TABLE and QX_STOCK_BILL_TEXT_FIELD4_TABLE count as value lists. The
    // patterns are case-sensitive and anchored at both ends, and a name can fit only one of the
    // three, because their endings or prefixes differ.
    static const QRegularExpression valueList(QStringLiteral("^QX_\\w+_TEXT_FIELD\\d+_TABLE$"));
    // The FILE or PICTURE part is required: QX_CLIENT_MASTER_FILE_TABLE counts, while
    // QX_STOCK_MASTER_TABLE, a table of bills, does not.
    static const QRegularExpression attachment(QStringLiteral("^QX_\\w+_MASTER_(FILE|PICTURE)_TABLE$"));
    // The SYS_ prefix keeps out QX_INTO_CLIENT_FIELD_TABLE and QX_INTO_ENDPRODUCT_FIELD_TABLE,
    // which end the same way but belong to another family.
    static const QRegularExpression fieldLayout(QStringLiteral("^SYS_\\w+_FIELD_TABLE$"));
    int valueLists = 0, attachments = 0, fieldLayouts = 0;
    for (const QString &t : tables) {
        // hasMatch gives a bool, which adds 1 for a match and 0 otherwise.
        valueLists += valueList.match(t).hasMatch();
        attachments += attachment.match(t).hasMatch();
        fieldLayouts += fieldLayout.match(t).hasMatch();
    }
    EXPECT_EQ(valueLists, 110);
    EXPECT_EQ(attachments, 25);
    EXPECT_EQ(fieldLayouts, 18);
}

// Because the tables have the same columns and the same key, a statement written for one grid
// table works for the others with only the table name changed. The check covers column names,
// order and key, not the declared types.
TEST_F(SchemaDbTest, GridLayoutTablesShareOneShape)
{
    const QStringList expected = {"USE_ID",     "FORM_NAME",   "DBGRID_NAME",
                                  "FIELD_NAME", "FIELD_WIDTH", "FIELD_ORDER"};
    int n = 0;
    for (const char *t : kGridLayoutTables) {
        const QString table = QString::fromLatin1(t);
        EXPECT_EQ(names(columnsOf(db, table)), expected) << t;
        // The width and order columns stay outside the key, so a user has at most one row for each
        // field of a grid, and saving a layout has to replace the old row instead of adding a
        // second one.
        EXPECT_EQ(primaryKey(db, table), "USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME") << t;
        ++n;
    }
    // Guards the list itself: a name dropped from kGridLayoutTables would otherwise just go
    // unchecked. A new grid layout table needs an entry there and a higher number here.
    EXPECT_EQ(n, 63);
}

// Finds the value lists by pattern and not from a fixed list, so a value list added later is held
// to the same shape without a change here.
TEST_F(SchemaDbTest, ValueListsHoldTheirFieldAndTheAuditColumns)
{
    // The same pattern as in TableCountAndFamilies, with the digits captured so that the field
    // number can be compared with the column. For QX_EMPLOYEE_TEXT_FIELD12_TABLE the capture is
    // 12.
    static const QRegularExpression valueList(QStringLiteral("^QX_\\w+_TEXT_FIELD(\\d+)_TABLE$"));
    for (const QString &t : db.tableNames()) {
        const auto m = valueList.match(t);
        if (!m.hasMatch())
            continue;
        const std::vector<ColumnInfo> cols = columnsOf(db, t);
        // Must be an ASSERT, since the lines below index cols[0], which an empty list does not
        // have. It also ends the test at the first table with a wrong column count.
        ASSERT_EQ(cols.size(), 5u) << t.toStdString();
        // Only the end of the column name is compared, because its beginning need not follow the
        // table: QX_CENDPRODUCT_TEXT_FIELD3_TABLE holds ENDPRODUCT_TEXT_FIELD3, and
        // QX_STOCK_BILL_TEXT_FIELD4_TABLE holds BILL_TEXT_FIELD4.
        EXPECT_TRUE(cols[0].name.endsWith(QStringLiteral("_TEXT_FIELD") + m.captured(1)))
            << t.toStdString();
        // The value is the whole key, so the same text cannot be entered in a list twice.
        EXPECT_EQ(primaryKey(db, t), cols[0].name) << t.toStdString();
        // mid(1) drops the field column and leaves the four audit columns, which must stand in
        // just this order.
        EXPECT_EQ(names(cols).mid(1),
                  QStringList({"EDIT_NAME", "EDIT_DATE", "CREATE_NAME", "CREATE_DATE"}))
            << t.toStdString();
    }
}

// Declared types and widths (GBK bytes) as the tables' descriptions give them.
TEST_F(SchemaDbTest, ColumnTypesAndWidths)
{
    // SQLite records a declared type as text and does not enforce a VARCHAR width itself, so a
    // changed width would cause no error in the database. This table of cases is what notices it.
    struct Case
    {
        const char *table, *column, *type;
    };
    const Case cases[] = {
        {"BOM_ENDPRODUCT_TABLE", "ENDPRODUCT_RECORD_ID", "VARCHAR(16)"},
        {"BOM_ENDPRODUCT_TABLE", "ENDPRODUCT_ID", "VARCHAR(50)"},
        {"BOM_ENDPRODUCT_TABLE", "ENDPRODUCT_UNIT", "VARCHAR(10)"},
        {"BOM_ENDPRODUCT_TABLE", "ENDPRODUCT_TEXT_FIELD5", "VARCHAR(160)"},
        {"BOM_ENDPRODUCT_TABLE", "ENDPRODUCT_INI_NUMBER_NEW", "FLOAT"},
        {"BOM_ENDPRODUCT_TABLE", "ENDPRODUCT_DATE_FIELD1", "DATE"},
        {"QX_EMPLOYEE_TABLE", "EMPLOYEE_ID", "VARCHAR(13)"},
        {"QX_EMPLOYEE_TABLE", "EMPLOYEE_TEXT_FIELD11", "VARCHAR(160)"},
        {"QX_EMPLOYEE_TABLE", "EMPLOYEE_ORDER_ID", "INTEGER"},
        {"SYS_COMPANY_TABLE", "COMPANY_NAME", "VARCHAR(40)"},
        {"SYS_COMPANY_TABLE", "COMPANY_POSTCODE", "VARCHAR(10)"},
        {"QX_CLIENT_TABLE", "CLIENT_PHONE_NEW", "VARCHAR(80)"},
        {"QX_CLIENT_TABLE", "CLIENT_ADD", "VARCHAR(160)"},
        {"QX_CLIENT_TABLE", "CLIENT_INTEGRAL", "FLOAT"},
        {"QX_PROVIDER_TABLE", "PROVIDER_PHONE", "VARCHAR(60)"},
        {"QX_STOCK_MASTER_TABLE", "BILL_TYPE", "VARCHAR(16)"},
        {"QX_STOCK_MASTER_TABLE", "BILL_TEXT_FIELD4", "VARCHAR(160)"},
        {"QX_STOCK_MASTER_TABLE", "BILL_STTAX_SHOULD_MONEY", "FLOAT"},
        {"QX_STOCK_DETAIL_TABLE", "DETAIL_STKICKBACK_MONEY", "FLOAT"},
        {"QX_SELL_DETAIL_TABLE", "DETAIL_STAX_SHOULD_MONEY", "FLOAT"},
        {"QX_SELL_DETAIL_TABLE", "SELL_NOTE", "VARCHAR(160)"},
        {"QX_ENDPRODUCT_MASTER_TABLE", "BILL_ID", "VARCHAR(20)"},
        {"QX_ENDPRODUCT_MASTER_TABLE", "BILL_TYPE", "VARCHAR(10)"},
        {"QX_ENDPRODUCT_DETAIL_TABLE", "DETAIL_I_TAX_SHOULD_MONEY", "FLOAT"},
        {"QX_STOCK_PAY_MONEY_TABLE", "STOCK_PAY_ID", "VARCHAR(20)"},
        {"QX_SELL_PAY_MONEY_TABLE", "SELL_PAY_TEXT_NOTE", "VARCHAR(160)"},
        {"QX_ENDPRODUCT_COST_MONTH_TABLE", "ENDPRODUCT_COST_MONTH", "VARCHAR(12)"},
        {"QX_ENDPRODUCT_COST_TABLE", "TODAY_ENDPRODUCT_NUMBER1", "FLOAT"},
        {"QX_ENDPRODUCT_CHECK_TABLE", "NOTE", "VARCHAR(150)"},
        {"QX_ENDPRODUCT_CHECK_TABLE", "CHECK_TIME", "VARCHAR(10)"},
        {"QX_ENDPRODUCT_NOTE_TABLE", "ENDPRODUCT_NOTE", "MEMO TEXT"},
        {"QX_PROVIDER_ENDPRODUCT_TABLE", "ENDPRODUCT_TEXT_NOTE", "VARCHAR(180)"},
        {"QX_CLIENT_DEMAND_TABLE", "DEMAND_TEXT_FIELD12", "VARCHAR(160)"},
        {"QX_CLIENT_TRUCK_TABLE", "TRUCK_NAME", "VARCHAR(50)"},
        {"QX_CLIENT_CHANGE_TABLE", "CLIENT_CHANGE_TIME", "VARCHAR(8)"},
        {"QX_SET_INTEGRAL_TABLE", "SET_ID", "VARCHAR(12)"},
        {"QX_DECIMAL_TABLE", "FORM_NAME", "VARCHAR(60)"},
        {"QX_ENDPRODUCT_UNIT_TABLE", "DECIMAL_NUMBER", "INTEGER"},
        {"SYS_PRINT_NAME_TABLE", "PRINT_INDEX", "VARCHAR(80)"},
        {"SYS_PRINT_NAME_TABLE", "PRINT_TYPE", "VARCHAR(2)"},
        {"SYS_PRINT_SHOW_INTO_OUT_TABLE", "PRINT_TABLE", "BLOB"},
        {"SYS_PRINT_TABLE", "BUTTOM_MARGIN", "FLOAT"},
        {"SYS_RIGHT_TABLE", "DElETE_RIGHT", "VARCHAR(2)"},
        {"SYS_EMPLOYEE_FIELD_TABLE", "FIELD_NAME", "VARCHAR(30)"},
        {"SYS_EMPLOYEE_FIELD_TABLE", "FIELD_DISPLAY_NAME", "VARCHAR(20)"},
        {"SYS_STOCK_PAY_MONEY_FIELD_TABLE", "FIELD_ORDER", "INTEGER"},
        {"QX_CLIENT_MASTER_PICTURE_TABLE", "PICTURE_TITLE_NAME", "VARCHAR(255)"},
        {"QX_STOCK_MONEY_MASTER_FILE_TABLE", "STOCK_PAY_RECORD_ID", "VARCHAR(16)"},
        {"QX_EMPLOYEE_TEXT_FIELD12_TABLE", "EMPLOYEE_TEXT_FIELD12", "VARCHAR(160)"},
        {"QX_STOCK_BILL_TEXT_FIELD4_TABLE", "BILL_TEXT_FIELD4", "VARCHAR(160)"},
        {"QX_CENDPRODUCT_TEXT_FIELD3_TABLE", "ENDPRODUCT_TEXT_FIELD3", "VARCHAR(50)"},
        // A user name fits every audit column, and a password hash fits the password.
        {"BOM_ENDPRODUCT_TYPE_TABLE", "CREATE_NAME", "VARCHAR(20)"},
        {"SYS_USER_TABLE", "USE_NAME", "VARCHAR(20)"},
        {"SYS_USER_TABLE", "USE_PASSWORD", "VARCHAR(128)"},
    };
    // The whole type string is compared, so a different width fails just as a different type does.
    // Each case reads its table's description afresh, and the message gives table and column to
    // find the row in the list.
    for (const Case &c : cases)
        EXPECT_EQ(declaredType(db, c.table, c.column), c.type) << c.table << "." << c.column;
}

// The order inside a key is checked as well as its columns. A key index serves lookups on its
// leading columns, so turning BILL_RECORD_ID, DETAIL_RECORD_ID around would keep rows just as
// unique but stop the key from finding the lines of one bill.
TEST_F(SchemaDbTest, PrimaryKeys)
{
    struct Case
    {
        const char *table, *key;
    };
    const Case cases[] = {
        {"SYS_USER_TABLE", "USE_ID"},
        {"SYS_RIGHT_TABLE", "USE_ID, COMPOSE_ID, PROGRAM_ID"},
        {"SYS_PROGRAM_TABLE", "COMPOSE_ID, PROGRAM_ID"},
        {"SYS_ID_TABLE", "NAME_ID"},
        {"QX_DECIMAL_TABLE", "FORM_NAME"},
        {"BOM_ENDPRODUCT_TABLE", "ENDPRODUCT_RECORD_ID"},
        {"BOM_ENDPRODUCT_TYPE_TABLE", "ENDPRODUCT_TYPE_ID"},
        {"QX_CLIENT_ENDPRODUCT_KICKBACK_TABLE", "CLIENT_KIND_ID, ENDPRODUCT_TYPE_ID"},
        {"QX_CLIENT_ENDPRODUCT_PRICE_TABLE", "CLIENT_KIND_ID, ENDPRODUCT_RECORD_ID"},
        {"QX_STOCK_MASTER_TABLE", "BILL_RECORD_ID"},
        {"QX_STOCK_DETAIL_TABLE", "BILL_RECORD_ID, DETAIL_RECORD_ID"},
        {"QX_SELL_DETAIL_TABLE", "BILL_RECORD_ID, DETAIL_RECORD_ID"},
        {"QX_ENDPRODUCT_DETAIL_TABLE", "BILL_RECORD_ID, DETAIL_RECORD_ID"},
        {"QX_STOCK_PAY_MONEY_TABLE", "PROVIDER_RECORD_ID, STOCK_PAY_RECORD_ID"},
        {"QX_SELL_PAY_MONEY_TABLE", "CLIENT_RECORD_ID, SELL_PAY_RECORD_ID"},
        {"QX_CLIENT_GIFT_TABLE", "GIFT_ID, CLIENT_RECORD_ID"},
        {"QX_CLIENT_CHANGE_TABLE", "CLIENT_RECORD_ID, CLIENT_CHANGE_ID"},
        {"QX_ENDPRODUCT_COST_TABLE", "ENDPRODUCT_COST_ID, ENDPRODUCT_COST_MONTH"},
        {"QX_ENDPRODUCT_CHECK_TABLE", "ENDPRODUCT_CHECK_ID"},
        {"SYS_PRINT_NAME_TABLE", "PRINT_INDEX, PRINT_ID"},
        {"SYS_PRINT_EMPLOYEE_TABLE", "PRINT_ID"},
        {"QX_CLIENT_DEMAND_TABLE", "CLIENT_RECORD_ID, DEMAND_RECORD_ID"},
        {"QX_PROVIDER_TRUCK_TABLE", "PROVIDER_RECORD_ID, TRUCK_RECORD_ID"},
        {"QX_EMPLOYEE_MASTER_FILE_TABLE", "EMPLOYEE_RECORD_ID, FILE_RECORD_ID"},
        {"QX_CPQUOTE_MASTER_PICTURE_TABLE", "CLIENT_QUOTE_ID, PICTURE_RECORD_ID"},
        {"QX_INTO_ENDPRODUCT_FIELD_TABLE", "TABLE_FIELD_NAME"},
        {"SYS_CLIENT_FIELD_TABLE", "FIELD_NAME"},
        // Written once per user and layout change, possibly more than once: no key.
        {"SYS_DBGRID_UPDATE_TABLE", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(primaryKey(db, c.table), c.key) << c.table;
}

// Tables whose update objects and inserts name their columns in a stated order and number.
TEST_F(SchemaDbTest, ColumnOrder)
{
    // The count together with the first and last column catches a column added, dropped or
    // appended without listing each table in full.
    struct Case
    {
        const char *table;
        int columns;
        const char *first, *last;
    };
    const Case cases[] = {
        {"QX_STOCK_MASTER_TABLE", 30, "BILL_RECORD_ID", "CREATE_DATE"},
        {"QX_SELL_MASTER_TABLE", 31, "BILL_RECORD_ID", "CREATE_DATE"},
        {"QX_SELL_DETAIL_TABLE", 27, "BILL_RECORD_ID", "CREATE_DATE"},
        {"QX_STOCK_PAY_MONEY_TABLE", 25, "PROVIDER_RECORD_ID", "CREATE_DATE"},
        {"QX_SELL_PAY_MONEY_TABLE", 25, "CLIENT_RECORD_ID", "CREATE_DATE"},
        {"QX_CLIENT_DEMAND_TABLE", 32, "CLIENT_RECORD_ID", "CREATE_DATE"},
        {"QX_CLIENT_ENDPRODUCT_PRICE_TABLE", 8, "CLIENT_KIND_ID", "EDIT_DATE"},
        {"QX_GIFT_NAME_TABLE", 7, "GIFT_NAME", "CREATE_DATE"},
        {"QX_EMPLOYEE_MASTER_FILE_TABLE", 9, "EMPLOYEE_RECORD_ID", "CREATE_DATE"},
        {"SYS_USER_TABLE", 10, "USE_ID", "EDIT_DATE"},
        {"QX_ENDPRODUCT_INTO_OUT_TABLE", 10, "BILL_RECORD_ID", "OUT_NUMBER_NEW"},
        {"QX_INTO_OUT_SUM_TABLE", 15, "ENDPRODUCT_TYPE_ID", "DETAIL_NUMBER_FIELD2"},
    };
    for (const Case &c : cases) {
        const QStringList cols = names(columnsOf(db, c.table));
        // ASSERT because first and last must not be called on an empty list, which is what
        // columnsOf returns for a table that does not exist.
        ASSERT_EQ(cols.size(), c.columns) << c.table;
        EXPECT_EQ(cols.first(), c.first) << c.table;
        EXPECT_EQ(cols.last(), c.last) << c.table;
    }
    // Spelled as the tables have them, the short and misspelt names included.
    EXPECT_EQ(names(columnsOf(db, "SYS_RIGHT_TABLE")),
              QStringList({"USE_ID", "COMPOSE_ID", "PROGRAM_ID", "ADD_RIGHT", "EDIT_RIGHT",
                           "DElETE_RIGHT", "BROWSE_RIGHT", "PRINT_RIGHT", "VERIFY_RIGHT",
                           "CURRENCY_RIGHT"}));
    // List comparison is case-sensitive, unlike declaredType, so a corrected spelling of
    // BUTTOM_MARGIN here, or of DElETE_RIGHT above, would fail the test.
    EXPECT_EQ(names(columnsOf(db, "SYS_PRINT_TABLE")),
              QStringList({"PRINT_NAME", "TOP_MARGIN", "BUTTOM_MARGIN", "LEFT_MARGIN",
                           "RIGHT_MARGIN"}));
}

TEST_F(SchemaDbTest, ProgramGroupsAndProgramsAreInstalled)
{
    // One entry for each group, in COMPOSE_ID order. Groups are numbered from 1 and the array from
    // 0, hence group - 1 below: group 4 is read from index 3 and must have 3 programs.
    const int programs[] = {12, 10, 6, 3, 10, 3};
    // Count and highest number are both compared with the same n. Since COMPOSE_ID and PROGRAM_ID
    // form the key, numbers cannot repeat, so a gap shows up: programs 1, 3 and 4 in a group of
    // three give the right count but a maximum of 4.
    for (int group = 1; group <= 6; ++group) {
        EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM SYS_PROGRAM_TABLE WHERE "
                                           "COMPOSE_ID = %1").arg(group)),
                  programs[group - 1]);
        // Programs are numbered 1 to n within their group.
        EXPECT_EQ(count(db, QStringLiteral("SELECT MAX(PROGRAM_ID) FROM SYS_PROGRAM_TABLE WHERE "
                                           "COMPOSE_ID = %1").arg(group)),
                  programs[group - 1]);
    }
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM SYS_COMPOSE_TABLE"), 6);

    // Pairs the windows look up by name.
    struct Pair
    {
        const char *group, *program;
    };
    // The names are data in the installed tables, so they must match the shipped rows character
    // for character. They are written in UTF-8 and decoded with fromUtf8 before they go into the
    // statement.
    const Pair pairs[] = {
        {"产品销售管理", "客户资料录入编辑"},   {"产品销售管理", "产品销售收款管理"},
        {"产品采购管理", "产品采购单据管理"},   {"其它入出库管理", "产品入出库单据管理"},
        {"产品库房管理", "库存产品盘点资料管理"}, {"基本数据录入编辑", "公司员工资料录入编辑"},
        {"系统管理", "数据备份"},               {"系统管理", "过时数据删除"},
    };
    for (const Pair &p : pairs) {
        // The join goes from the group's name through COMPOSE_ID to the program's name. Exactly 1
        // is expected, so a pair installed twice fails as well as a missing one. Passing both
        // names to a single arg call fills the two places in one pass, so text from the first name
        // is not itself treated as a placeholder.
        EXPECT_EQ(count(db, QStringLiteral(
                                "SELECT COUNT(*) FROM SYS_PROGRAM_TABLE A, SYS_COMPOSE_TABLE B "
                                "WHERE A.COMPOSE_ID = B.COMPOSE_ID AND B.COMPOSE_NAME = '%1' "
                                "AND A.PROGRAM_NAME = '%2'")
                                .arg(QString::fromUtf8(p.group), QString::fromUtf8(p.program))),
                  1)
            << p.program;
    }
}

TEST_F(SchemaDbTest, ShippedSettingsAndDecimals)
{
    // Read as text, so the comparison is the same whether the column stores a number or a string.
    EXPECT_EQ(db.value("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = 'DefaultUserPassword'")
                  .toString(),
              QStringLiteral("864"));
    // Amounts and unit prices in fen; the tax-rate keys as a missing row reads.
    const struct
    {
        const char *key;
        int decimals;
    } keys[] = {{"产品采购单据", 2}, {"产品采购单价", 2}, {"产品销售单据", 2},   {"产品销售单价", 2},
                {"产品入出库单据", 2}, {"产品入出库单价", 2}, {"库存产品金额", 2}, {"库存产品单价", 2},
                {"产品采购单", 1},   {"产品销售单", 1},   {"产品入出库金额", 1}};
    for (const auto &k : keys) {
        // Joining the three columns checks them in one query, giving for example 2|四舍五入|0.0, where
        // 四舍五入 is ordinary rounding, with 5 going up. The 0.0 shows that the tax is stored as a
        // floating-point value, since an integer zero would be joined as 0. A NULL in one of the
        // columns makes the whole result NULL, so it fails too.
        EXPECT_EQ(db.value("SELECT DECIMAL_NUMBER || '|' || SET_ABANDON || '|' || SELL_TAX "
                           "FROM QX_DECIMAL_TABLE WHERE FORM_NAME = :K",
                           {{"K", QString::fromUtf8(k.key)}})
                      .toString(),
                  QStringLiteral("%1|四舍五入|0.0").arg(k.decimals))
            << k.key;
    }
    // FORM_NAME is the key, so the eleven names checked above are eleven separate rows, and a
    // total of 11 leaves no room for a row not listed.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM QX_DECIMAL_TABLE"), 11);
}

// An installed database keeps the decimals it has: a later installation run leaves its rows,
// whatever they hold, as they are.
TEST_F(SchemaDbTest, AnInstalledDatabaseKeepsItsDecimals)
{
    // The new rounding word, 五舍六入, where 5 goes down and 6 goes up, differs from the shipped one
    // in each row. The decimals alone would not do, because three of the shipped rows already hold
    // 1.
    db.exec("UPDATE QX_DECIMAL_TABLE SET DECIMAL_NUMBER = 1, SET_ABANDON = '五舍六入'");
    // Leaves 10 of the 11 rows. A second installation that filled in missing rows would bring the
    // count back to 11.
    db.exec("DELETE FROM QX_DECIMAL_TABLE WHERE FORM_NAME = '库存产品单价'");
    // Runs the installer on a database that already has its tables. It must report that it
    // installed nothing, and the two counts below then show that the changed rows and the deleted
    // one were left alone.
    const db::InstallReport report = db::installSchema(db, QStringLiteral(DUZAZOR_SCHEMA_DIR));
    EXPECT_FALSE(report.installed);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM QX_DECIMAL_TABLE"), 10);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM QX_DECIMAL_TABLE WHERE DECIMAL_NUMBER = 1 AND "
                        "SET_ABANDON = '五舍六入'"),
              10);
}

// What enrolment and the windows write is not installed: every other table starts empty.
TEST_F(SchemaDbTest, OnlyTheShippedRowsAreInstalled)
{
    // The contents of the first, second and fourth of these are counted in the tests above; the
    // single row of SYS_ID_TABLE is counted at the end of this test. A table that starts to ship
    // rows has to be added here.
    const QStringList shipped = {"SYS_COMPOSE_TABLE", "SYS_PROGRAM_TABLE", "SYS_ID_TABLE",
                                 "QX_DECIMAL_TABLE"};
    for (const QString &t : db.tableNames()) {
        if (shipped.contains(t, Qt::CaseInsensitive))
            continue;
        // A table name cannot be bound as a parameter, so it is put into the text. The names come
        // from the database itself.
        EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)), 0)
            << t.toStdString();
    }
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM SYS_ID_TABLE"), 1);
}

// Shows that SQLite's refusal of a repeated key reaches the caller as an EDBEngineError carrying
// the code db::KeyViolation, so callers can tell a duplicate from other errors.
TEST_F(SchemaDbTest, DuplicateKeyIsTheEngineKeyViolation)
{
    const QString insert =
        QStringLiteral("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, ADD_RIGHT) "
                       "VALUES ('A1', 1, 1, '是')");
    db.exec(insert);
    // Stays 0 if the second insert throws nothing, so the comparison after the catch fails instead
    // of the test passing unnoticed. Another exception type is not caught here, and the test
    // framework reports it as a failure.
    int code = 0;
    try {
        db.exec(insert);
    } catch (const EDBEngineError &e) {
        code = e.errorCode();
    }
    EXPECT_EQ(code, db::KeyViolation);
    // A second program of the same user is another row.
    db.exec(QStringLiteral("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID) "
                           "VALUES ('A1', 1, 2)"));
    // Two rows are the first insert and the second program. The rejected insert has left nothing
    // behind.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM SYS_RIGHT_TABLE"), 2);
}

// The lookups the program makes on every bill, product and grid find their rows by index.
TEST_F(SchemaDbTest, LookupsUseAnIndex)
{
    // Some of these are served by the key alone: BILL_RECORD_ID leads the key of the detail
    // tables, and USE_ID, FORM_NAME, DBGRID_NAME are the first three key columns of a grid table.
    // Others need an index of their own, such as the DELETE without USE_ID, or the payments looked
    // up by BILL_RECORD_ID, which is not in that table's key.
    const char *lookups[] = {
        "SELECT * FROM QX_STOCK_DETAIL_TABLE WHERE BILL_RECORD_ID = 'B1'",
        "SELECT * FROM QX_SELL_DETAIL_TABLE WHERE BILL_RECORD_ID = 'B1'",
        "SELECT * FROM QX_ENDPRODUCT_DETAIL_TABLE WHERE BILL_RECORD_ID = 'B1'",
        "SELECT ENDPRODUCT_RECORD_ID FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_ID = 'a' AND "
        "ENDPRODUCT_NAME = 'b' AND ENDPRODUCT_STANDARD = ''",
        "SELECT * FROM QX_STOCK_DETAIL_TABLE WHERE ENDPRODUCT_ID = 'a' AND ENDPRODUCT_NAME = 'b' "
        "AND ENDPRODUCT_STANDARD = ''",
        "SELECT FIELD_WIDTH FROM SYS_STOCK_ENDPRODUCT_DETAIL_TABLE WHERE USE_ID = 'U' AND "
        "FORM_NAME = 'F' AND DBGRID_NAME = 'DBGrid'",
        "DELETE FROM SYS_CLIENT_DBGRID_TABLE WHERE FORM_NAME = 'ClientForm' AND DBGRID_NAME = 'G'",
        "SELECT * FROM QX_STOCK_PAY_MONEY_TABLE WHERE BILL_RECORD_ID = 'B1'",
        "SELECT * FROM QX_SELL_MASTER_TABLE WHERE CLIENT_RECORD_ID = 'C1'",
        "SELECT * FROM QX_ENDPRODUCT_COST_TABLE WHERE ENDPRODUCT_COST_MONTH = 'm' AND "
        "ENDPRODUCT_ID = 'a' AND ENDPRODUCT_NAME = 'b' AND ENDPRODUCT_UNIT = 'u' AND "
        "ENDPRODUCT_STANDARD = ''",
        "SELECT * FROM SYS_EMPLOYEE_FIELD_TABLE ORDER BY FIELD_ORDER",
        "SELECT * FROM QX_STOCK_MONEY_MASTER_FILE_TABLE WHERE FILE_RECORD_ID = 'F1'",
    };
    for (const char *sql : lookups) {
        const QString plan = queryPlan(db, QString::fromUtf8(sql));
        // SQLite writes INDEX in capitals when a step uses one, the key's automatic index
        // included, while a plain table scan has no such word. The search is case-sensitive, so an
        // index name such as sqlite_autoindex does not satisfy it by itself. For the ORDER BY
        // statement it means that rows are read through an index.
        EXPECT_TRUE(plan.contains(QStringLiteral("INDEX"))) << sql << "\n  plan: "
                                                            << plan.toStdString();
    }
}

// A month table is a copy of the ledger template, indexes included: the template's index names
// begin with its table name so that the copy can name its own by replacing it.
TEST_F(SchemaDbTest, LedgerTemplateIndexesAreNamedAfterIt)
{
    // The comparison with tbl_name is case-sensitive, unlike table names in a FROM clause, so the
    // bound name must be spelled as the table was created.
    Statement st = db.prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = :T"));
    st.bind(QStringLiteral("T"), QStringLiteral("QX_ENDPRODUCT_COST_TABLE"));
    int named = 0;
    while (st.step()) {
        const QString name = st.text(0);
        // SQLite makes and names these itself and reserves the sqlite_ prefix. A copied table with
        // the same key gets its own, so they need no renaming.
        if (name.startsWith(QStringLiteral("sqlite_autoindex_")))
            continue; // the primary key's own index
        // Index names must be unique within the database, so a copy cannot reuse them. The
        // underscore at the end of the prefix makes sure that the full table name is there to be
        // replaced.
        EXPECT_TRUE(name.startsWith(QStringLiteral("QX_ENDPRODUCT_COST_TABLE_")))
            << name.toStdString();
        ++named;
    }
    // Without this the test would pass when the query found no index, as the loop would then check
    // nothing. The lookup by month and product in LookupsUseAnIndex also relies on such an index,
    // since the table's key begins with ENDPRODUCT_COST_ID.
    EXPECT_GE(named, 1);
}
