#pragma once
// What the benchmark programs share: a database of the run's own under the program's alias,
// the message boxes and the opening find answered at once, the window-to-first-paint step, the
// plain-query baselines (a second connection stepping the same statement through the bare
// SQLite C API and keeping every value; the program's own connection reading every value of a
// bound statement; the lines of a bill into a QStandardItemModel), and the generated products
// and lines of one bill.
#include "BenchSize.h"
#include "platform/db/Alias.h"
#include "platform/db/Database.h"
#include "platform/db/Functions.h"
#include "platform/db/Install.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QStandardItemModel>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <vector>

namespace bench {

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds of this thread's processor time: the database runs in it too, and other
// programs on the machine do not count.
inline double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// A database of the run's own in a temporary folder, opened under the program's alias (the
// alias file named by DUZAZOR_ALIAS_FILE), with the schema installed unless told otherwise.
class BenchDatabase
{
public:
    explicit BenchDatabase(bool schema = true)
    {
        QDir().mkpath(m_dir.filePath(QStringLiteral("db")));
        const QString alias = m_dir.filePath(QStringLiteral("alias.ini"));
        db::writeAlias(db::kAliasName, m_dir.filePath(QStringLiteral("db")), alias);
        qputenv("DUZAZOR_ALIAS_FILE", QFile::encodeName(alias));
        db().open();
        if (schema)
            db::installSchema(db(), QStringLiteral(DUZAZOR_SCHEMA_DIR));
    }
    db::Database &db() const { return db::Database::instance(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Answers every box at once, so nothing waits, and keeps the texts shown.
struct QuietBoxes : ui::MessageResponder
{
    QStringList texts;
    ui::MessageAnswer respond(const ui::MessageRequest &request) override
    {
        texts << request.text;
        return ui::MessageAnswer::Ok;
    }
};

// Runs `action` on the modal dialog once it is up.
inline void whenModal(std::function<void(QDialog *)> action)
{
    QTimer::singleShot(0, [action] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            whenModal(action);
            return;
        }
        action(dialog);
    });
}

// Presses "全部数据" of the find dialog once it is up.
inline void answerFindWithAllData()
{
    whenModal([](QDialog *dialog) {
        for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
            if (b->text().contains(QStringLiteral("全部数据")) && b->isVisible()) {
                b->click();
                return;
            }
        dialog->reject();
    });
}

// The window's first paint: rendered once into an image of its size.
inline void paint(QWidget *w)
{
    QImage image(w->size(), QImage::Format_RGB32);
    w->render(&image);
}

// A second connection on the database file, as the program's own has it (text columns sort by
// the GBK collation, a commit synced in full); opened once, outside the timings.
inline sqlite3 *openRaw(const QString &file, int flags = SQLITE_OPEN_READONLY)
{
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, flags, nullptr);
    db::registerFunctions(raw);
    sqlite3_exec(raw, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    return raw;
}

// The plain query: every column of every row of `sql`, read as the engine gives it and kept
// as values. Milliseconds; `rowsRead` and `columns` tell what it read, `failures` counts a
// statement that would not prepare.
inline double plainQuery(sqlite3 *raw, const char *sql, long long &rowsRead, int &failures,
                         int *columnsRead = nullptr)
{
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(raw, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "plain query: %s\n", sqlite3_errmsg(raw));
        ++failures;
        rowsRead = 0;
        return 0;
    }
    std::vector<std::vector<QVariant>> rows;
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<QVariant> row(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: row[size_t(c)] = qint64(sqlite3_column_int64(st, c)); break;
            case SQLITE_FLOAT: row[size_t(c)] = sqlite3_column_double(st, c); break;
            case SQLITE_TEXT:
                row[size_t(c)] = QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                    sqlite3_column_bytes(st, c));
                break;
            default: break;
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    rowsRead = qint64(rows.size());
    if (columnsRead)
        *columnsRead = columns;
    return double(t.nsecsElapsed()) / 1e6;
}

// The plain statement on the program's own connection: `sql` with `values` bound, every value
// of every row read into memory. Milliseconds; `rowsRead` tells how many rows, `kept` (when
// given) takes the rows read.
inline double readRows(const QString &sql, const QVariantList &values, long long &rowsRead,
                       std::vector<std::vector<QVariant>> *kept = nullptr)
{
    QElapsedTimer t;
    t.start();
    db::Statement st = db::Database::instance().prepare(sql);
    st.bindValues(values);
    std::vector<std::vector<QVariant>> rows;
    const int columns = st.columnCount();
    while (st.step()) {
        std::vector<QVariant> row(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c)
            row[size_t(c)] = st.value(c);
        rows.push_back(std::move(row));
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    rowsRead = qint64(rows.size());
    if (kept)
        *kept = std::move(rows);
    return ms;
}

// The lines of bill `record` in line table `table`, in line order, read by a plain statement
// into `model` (emptied first) as texts; its row count.
inline int readLinesIntoModel(QStandardItemModel &model, const char *table, const QString &record)
{
    db::Statement st = db::Database::instance().prepare(
        QStringLiteral("SELECT * FROM %1 WHERE BILL_RECORD_ID = ? ORDER BY DETAIL_RECORD_ID")
            .arg(QLatin1String(table)));
    st.bindValues({record});
    model.clear();
    int rows = 0;
    while (st.step()) {
        QList<QStandardItem *> items;
        for (int c = 0; c < st.columnCount(); ++c)
            items << new QStandardItem(st.value(c).toString());
        model.appendRow(items);
        ++rows;
    }
    return rows;
}

inline QString productCode(int i) { return QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')); }

// `lines` products ("P000000", ...; 10 in stock at cost 6) and as many lines of the unapproved
// purchase bill B1 (10 of each at 40), the unit "个" with them. `provider` adds the provider V1
// to the bill.
inline void fillOneBill(db::Database &db, int lines, bool provider)
{
    db::Transaction tx;
    db.exec(QStringLiteral("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, "
                           "DECIMAL_NUMBER) VALUES ('个', 2)"));
    if (provider) {
        db.exec(QStringLiteral("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, "
                               "PROVIDER_NAME) VALUES ('V1', 'P01', '甲厂')"));
        db.exec(QStringLiteral("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, "
                               "BILL_TYPE, PROVIDER_RECORD_ID, BILL_DATE, STATUS) VALUES "
                               "('B1', 'B1', '采购入库', 'V1', '2024-03-05', '未审核')"));
    } else {
        db.exec(QStringLiteral("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, "
                               "BILL_DATE, STATUS) VALUES ('B1', 'B1', '2024-03-05', '未审核')"));
    }
    db::Statement product = db.prepare(QStringLiteral(
        "INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, "
        "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, ENDPRODUCT_COST_PRICE, "
        "ENDPRODUCT_NUMBER, ENDPRODUCT_NUMBER_NEW) VALUES (:ID, :ID, :NAME, '', '个', 6, 10, 0)"));
    db::Statement line = db.prepare(QStringLiteral(
        "INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
        "ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, "
        "ENDPRODUCT_UNIT, DETAIL_STOCK_NUMBER, DETAIL_STTAX_SHOULD_MONEY, "
        "DETAIL_STOCK_NUMBER_NEW) VALUES ('B1', :L, '001', :ID, :NAME, '', '个', 10, 40, 0)"));
    for (int i = 0; i < lines; ++i) {
        const QString name = QStringLiteral("产品%1").arg(i);
        product.bind(QStringLiteral("ID"), productCode(i)).bind(QStringLiteral("NAME"), name).exec();
        line.bind(QStringLiteral("L"), i + 1).bind(QStringLiteral("ID"), productCode(i))
            .bind(QStringLiteral("NAME"), name).exec();
    }
    tx.commit();
}

// The posting of fillOneBill's lines by hand under the moving weighted average: each product's
// cost and stock read and updated through the bare SQLite C API on a connection of its own, in
// one committed transaction; `sign` posts (1) or takes back (-1). Wall milliseconds, and the
// processor time in `cpu`.
inline double bareWeightedPosting(const QString &file, int lines, double sign, int &failures,
                                  double *cpu = nullptr)
{
    sqlite3 *h = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &h);
    db::registerFunctions(h); // text columns sort by the GBK collation
    sqlite3_exec(h, "PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    // The schema is read by the first statement: read here, untimed, as the program's long
    // open connection has it read.
    sqlite3_exec(h, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    std::vector<QByteArray> codes, names;
    for (int i = 0; i < lines; ++i) {
        codes.push_back(productCode(i).toUtf8());
        names.push_back(QStringLiteral("产品%1").arg(i).toUtf8());
    }
    QElapsedTimer t;
    t.start();
    const double c0 = cpuMs();
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *read = nullptr, *write = nullptr;
    sqlite3_prepare_v2(h,
                       "SELECT ENDPRODUCT_COST_PRICE, ENDPRODUCT_NUMBER FROM BOM_ENDPRODUCT_TABLE "
                       "WHERE ENDPRODUCT_ID = ?1 AND ENDPRODUCT_NAME = ?2 AND ENDPRODUCT_STANDARD = ?3",
                       -1, &read, nullptr);
    sqlite3_prepare_v2(h,
                       "UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_COST_PRICE = ?4, "
                       "ENDPRODUCT_NUMBER = ENDPRODUCT_NUMBER + ?5 WHERE ENDPRODUCT_ID = ?1 "
                       "AND ENDPRODUCT_NAME = ?2 AND ENDPRODUCT_STANDARD = ?3",
                       -1, &write, nullptr);
    for (size_t i = 0; i < size_t(lines); ++i) {
        const double q = 10 * sign, c = 4;
        for (sqlite3_stmt *st : {read, write}) {
            sqlite3_bind_text(st, 1, codes[i].constData(), int(codes[i].size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 2, names[i].constData(), int(names[i].size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 3, "", 0, SQLITE_STATIC);
        }
        double p0 = 0, q0 = 0;
        if (sqlite3_step(read) == SQLITE_ROW) {
            p0 = sqlite3_column_double(read, 0);
            q0 = sqlite3_column_double(read, 1);
        }
        sqlite3_reset(read);
        const double p = q + q0 > 0 ? (q * c + p0 * q0) / (q + q0) : c;
        sqlite3_bind_double(write, 4, double(qRound64(p * 100)) / 100);
        sqlite3_bind_double(write, 5, q);
        if (sqlite3_step(write) != SQLITE_DONE) {
            std::fprintf(stderr, "bare update failed: %s\n", sqlite3_errmsg(h));
            ++failures;
        }
        sqlite3_reset(write);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (cpu)
        *cpu = cpuMs() - c0;
    sqlite3_close(h);
    return ms;
}

// The record-id check a save keeps, written by hand: the row read by its key before the
// insert, the insert in a savepoint of its own, the row found again by its key before the
// savepoint goes. `before` and `after` bracket the insert.
class HandRecordIdCheck
{
public:
    HandRecordIdCheck(db::Database &db, const QString &table, const QString &key)
        : m_db(db),
          m_row(db.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, key))),
          m_found(db.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, key)))
    {
    }
    // False when a row has the key already; the savepoint is open afterwards.
    bool before(const QString &id)
    {
        m_row.bindValues({id});
        const bool taken = m_row.step();
        m_row.reset();
        m_savepoint.emplace(m_db);
        return !taken;
    }
    // False when the row is not found again; the savepoint goes.
    bool after(const QString &id)
    {
        m_found.bindValues({id});
        const bool found = m_found.step();
        m_found.reset();
        m_savepoint->commit();
        m_savepoint.reset();
        return found;
    }

private:
    db::Database &m_db;
    db::Statement m_row, m_found;
    std::optional<db::Transaction> m_savepoint;
};

} // namespace bench
