// Approving a purchase bill of 1,000 lines under the moving weighted average (cost-price
// method 3) through ApproveBill, against the same 1,000 product reads and updates through the
// bare SQLite C API in one transaction, on the same database file in the same run.
#include "BenchSize.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXStockUnit.h"
#include "platform/db/Database.h"
#include "platform/db/Functions.h"
#include "platform/db/Install.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

int kLines = 1000; // 50 under --smoke
int failures = 0;
constexpr int kRounds = 8;

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Timing
{
    double wall = 0, cpu = 0;
};

QString code(int i) { return QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')); }

// Approval through the helper; the withdrawal that resets the stock is not timed.
Timing viaHelper()
{
    db::Database::instance().open();
    QElapsedTimer t;
    t.start();
    const double c0 = cpuMs();
    if (!ApproveBill(TBillFamily::Purchase, QStringLiteral("B1"), true, 2, QStringLiteral("四舍五入"))) {
        std::fprintf(stderr, "approval failed\n");
        ++failures;
    }
    const Timing r{double(t.nsecsElapsed()) / 1e6, cpuMs() - c0};
    if (!ApproveBill(TBillFamily::Purchase, QStringLiteral("B1"), false, 2, QStringLiteral("四舍五入"))) {
        std::fprintf(stderr, "withdrawal failed\n");
        ++failures;
    }
    db::Database::instance().close();
    return r;
}

// The same reads of cost and stock and the same updates, written by hand.
Timing viaBareSqlite(const QString &file, double sign)
{
    sqlite3 *h = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &h);
    db::registerFunctions(h); // text columns sort by the GBK collation
    sqlite3_exec(h, "PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    std::vector<QByteArray> codes, names;
    for (int i = 0; i < kLines; ++i) {
        codes.push_back(code(i).toUtf8());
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
    for (int i = 0; i < kLines; ++i) {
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
    const Timing r{double(t.nsecsElapsed()) / 1e6, cpuMs() - c0};
    sqlite3_close(h);
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    kLines = bench::sized(bench::takeSmoke(argc, argv), kLines, 50);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("db")));
    db::writeAlias(db::kAliasName, dir.filePath(QStringLiteral("db")),
                   dir.filePath(QStringLiteral("alias.ini")));
    qputenv("DUZAZOR_ALIAS_FILE", QFile::encodeName(dir.filePath(QStringLiteral("alias.ini"))));

    db::Database &db = db::Database::instance();
    db.open();
    db::installSchema(db, QStringLiteral(DUZAZOR_SCHEMA_DIR));
    {
        db::Transaction tx;
        db.exec(QStringLiteral("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, "
                               "DECIMAL_NUMBER) VALUES ('个', 2)"));
        db.exec(QStringLiteral("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, "
                               "BILL_DATE, STATUS) VALUES ('B1', 'B1', '2024-03-05', '未审核')"));
        db::Statement product = db.prepare(QStringLiteral(
            "INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, "
            "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, ENDPRODUCT_COST_PRICE, "
            "ENDPRODUCT_NUMBER, ENDPRODUCT_NUMBER_NEW) VALUES (:ID, :ID, :NAME, '', '个', 6, 10, 0)"));
        db::Statement line = db.prepare(QStringLiteral(
            "INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
            "ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, "
            "ENDPRODUCT_UNIT, DETAIL_STOCK_NUMBER, DETAIL_STTAX_SHOULD_MONEY, "
            "DETAIL_STOCK_NUMBER_NEW) VALUES ('B1', :L, '001', :ID, :NAME, '', '个', 10, 40, 0)"));
        for (int i = 0; i < kLines; ++i) {
            const QString name = QStringLiteral("产品%1").arg(i);
            product.bind(QStringLiteral("ID"), code(i)).bind(QStringLiteral("NAME"), name).exec();
            line.bind(QStringLiteral("L"), i + 1).bind(QStringLiteral("ID"), code(i))
                .bind(QStringLiteral("NAME"), name).exec();
        }
        tx.commit();
    }
    const QString file = db.filePath();
    db.close();
    CostPriceMethod = 3;
    CurrentUserName = QStringLiteral("bench");
    CurrentWorkingDate = QStringLiteral("2024-03-05");

    std::vector<Timing> helper, bare;
    for (int round = 1; round <= kRounds; ++round) {
        // Alternate which goes first; the bare run posts and takes back in turn.
        if (round % 2) {
            bare.push_back(viaBareSqlite(file, 1));
            helper.push_back(viaHelper());
        } else {
            helper.push_back(viaHelper());
            bare.push_back(viaBareSqlite(file, -1));
        }
        std::printf("  round %d: bare %.1f ms (cpu %.1f), helper %.1f ms (cpu %.1f)\n", round,
                    bare.back().wall, bare.back().cpu, helper.back().wall, helper.back().cpu);
    }
    auto best = [](const std::vector<Timing> &v, double Timing::*m) {
        double b = v.front().*m;
        for (const Timing &t : v)
            b = std::min(b, t.*m);
        return b;
    };
    const double hw = best(helper, &Timing::wall), bw = best(bare, &Timing::wall);
    const double hc = best(helper, &Timing::cpu), bc = best(bare, &Timing::cpu);
    std::printf("approving a bill of %d lines under method 3 (best of %d runs)\n", kLines, kRounds);
    std::printf("  bare SQLite C API (read + update per line): %8.1f ms wall, %8.1f ms cpu\n", bw, bc);
    std::printf("  ApproveBill:                                %8.1f ms wall, %8.1f ms cpu\n", hw, hc);
    std::printf("  ratio helper/bare: %.2f wall, %.2f cpu (target: within 2)\n", hw / bw, hc / bc);
    // Every approval was taken back and the bare runs posted and took back in turn: each
    // product holds its first stock again.
    db.open();
    const qint64 restored = db.value(QStringLiteral(
        "SELECT COUNT(*) FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_NUMBER = 10")).toLongLong();
    db.close();
    const bool ok = failures == 0 && restored == kLines;
    std::printf("every step ran and every stock is back at 10: %s\n", ok ? "yes" : "NO");
    return ok ? 0 : 1;
}
