// 100,000 single-row updates by key in one transaction: through the database layer (the way the
// program runs a statement in a loop: the text, its named parameters, the statement cache)
// against the same statement through the bare SQLite C API, on the same file in the same run.
#include "BenchSize.h"
#include "platform/db/Database.h"
#include "platform/db/Functions.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <vector>

namespace {

// Builds a database in a temporary directory, fills one table, and times the same keyed update
// through two paths over eight rounds. main closes its connection before the rounds, and each path
// opens and closes its own, so the two take turns on one file. The round number is part of every
// value written, which lets the count at the end tell the last round's work from earlier ones. The
// exit code depends on that count and on bareFailures, while the timings are just printed.
int kRows = 100000; // 1,000 under --smoke
int bareFailures = 0;
// Both paths run this one text. The layer is given the parameter names without the colon, the bare
// path looks them up with it.
const QString kUpdate = QStringLiteral("UPDATE QX_BENCH_TABLE SET ENDPRODUCT_NUMBER = :NUMBER WHERE ENDPRODUCT_ID = :ID");

// CPU time of this thread in ms: steadier than the wall clock on a busy machine.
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

// Pads to eight digits, so 42 gives P00000042. The final count in main turns the key back into its
// number by cutting off the first character, so the prefix must stay one character long.
QString key(int i) { return QStringLiteral("P%1").arg(i, 8, 10, QLatin1Char('0')); }

// The clocks start after open() and stop after the commit but before close(), so connection costs
// stay out, as in viaBareSqlite.
Timing viaLayer(int round)
{
    db::Database &db = db::Database::instance();
    db.open();
    QElapsedTimer t;
    t.start();
    const double c0 = cpuMs();
    db::Transaction tx;
    for (int i = 0; i < kRows; ++i)
        db.exec(kUpdate, {{QStringLiteral("NUMBER"), double(i + round)}, {QStringLiteral("ID"), key(i)}});
    tx.commit();
    const Timing r{double(t.nsecsElapsed()) / 1e6, cpuMs() - c0};
    db.close();
    return r;
}

Timing viaBareSqlite(const QString &file, int round)
{
    sqlite3 *h = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &h);
    db::registerFunctions(h); // the key column sorts by the GBK collation
    // Both settings belong to the connection, so a fresh handle needs them, and SQLite ignores a
    // change of foreign_keys inside a transaction, so they come before BEGIN.
    sqlite3_exec(h, "PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    QElapsedTimer t;
    t.start();
    const double c0 = cpuMs();
    // IMMEDIATE takes the write lock here rather than at the first update.
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = kUpdate.toUtf8();
    sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
    const int pNumber = sqlite3_bind_parameter_index(st, ":NUMBER");
    const int pId = sqlite3_bind_parameter_index(st, ":ID");
    for (int i = 0; i < kRows; ++i) {
        const QByteArray id = key(i).toUtf8();
        sqlite3_bind_double(st, pNumber, double(i + round));
        // The length is in bytes, and SQLITE_TRANSIENT makes SQLite copy the text, as id dies at
        // the end of the iteration.
        sqlite3_bind_text(st, pId, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        // An UPDATE returns no rows, so success is SQLITE_DONE. A key that matches nothing also
        // ends that way; such a row shows up in main's final count instead.
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "bare update failed: %s\n", sqlite3_errmsg(h));
            ++bareFailures;
        }
        // A stepped statement must be reset before it takes new bindings.
        sqlite3_reset(st);
    }
    // Finalized before sqlite3_close, which refuses to close a handle that still has statements.
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    const Timing r{double(t.nsecsElapsed()) / 1e6, cpuMs() - c0};
    sqlite3_close(h);
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    kRows = bench::sized(bench::takeSmoke(argc, argv), kRows, 1000);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("db")));
    db::writeAlias(db::kAliasName, dir.filePath(QStringLiteral("db")), dir.filePath(QStringLiteral("alias.ini")));
    qputenv("DUZAZOR_ALIAS_FILE", QFile::encodeName(dir.filePath(QStringLiteral("alias.ini"))));

    db::Database &db = db::Database::instance();
    db.open();
    db.exec(QStringLiteral("CREATE TABLE QX_BENCH_TABLE (ENDPRODUCT_ID VARCHAR(50) PRIMARY KEY, "
                           "ENDPRODUCT_NAME VARCHAR(50), ENDPRODUCT_NUMBER FLOAT, ENDPRODUCT_PRICE FLOAT)"));
    {
        // The block ends the transaction object and the statement before the connection is closed
        // below.
        db::Transaction tx;
        db::Statement ins = db.prepare(QStringLiteral(
            "INSERT INTO QX_BENCH_TABLE VALUES (:ID, :NAME, 0, 1.5)"));
        for (int i = 0; i < kRows; ++i)
            ins.bind(QStringLiteral("ID"), key(i)).bind(QStringLiteral("NAME"), QStringLiteral("产品%1").arg(i)).exec();
        tx.commit();
    }
    const QString file = db.filePath();
    db.close();

    constexpr int kRounds = 8;
    std::vector<Timing> layer, bare;
    // Rounds count from 1, so even row 0 gets a number other than the 0 it was inserted with.
    for (int round = 1; round <= kRounds; ++round) {
        // Alternate which goes first, so that neither always meets a warmer cache.
        if (round % 2) {
            bare.push_back(viaBareSqlite(file, round));
            layer.push_back(viaLayer(round));
        } else {
            layer.push_back(viaLayer(round));
            bare.push_back(viaBareSqlite(file, round));
        }
        std::printf("  round %d: bare %.1f ms (cpu %.1f), layer %.1f ms (cpu %.1f)\n", round,
                    bare.back().wall, bare.back().cpu, layer.back().wall, layer.back().cpu);
    }
    // The member pointer picks wall or cpu, so the two minima may come from different rounds. v
    // must not be empty.
    auto best = [](const std::vector<Timing> &v, double Timing::*m) {
        double b = v.front().*m;
        for (const Timing &t : v)
            b = std::min(b, t.*m);
        return b;
    };
    const double lw = best(layer, &Timing::wall), bw = best(bare, &Timing::wall);
    const double lc = best(layer, &Timing::cpu), bc = best(bare, &Timing::cpu);
    std::printf("%d single-row updates by key in one transaction (best of %zu runs)\n", kRows, layer.size());
    std::printf("  bare SQLite C API: %8.1f ms wall, %8.1f ms cpu\n", bw, bc);
    std::printf("  database layer:    %8.1f ms wall, %8.1f ms cpu\n", lw, lc);
    std::printf("  ratio layer/bare:  %8.2f wall, %8.2f cpu (target: within 1.30)\n", lw / bw, lc / bc);
    // Both ways wrote every row of the last round.
    db.open();
    // After round 8 the row P00000042 must hold 50: the key from its second character casts to 42,
    // plus 8.
    const qint64 written = db.value(QStringLiteral(
        "SELECT COUNT(*) FROM QX_BENCH_TABLE WHERE ENDPRODUCT_NUMBER = "
        "CAST(substr(ENDPRODUCT_ID, 2) AS INTEGER) + :ROUND"), {{QStringLiteral("ROUND"), kRounds}})
                               .toLongLong();
    db.close();
    const bool ok = written == kRows && bareFailures == 0;
    std::printf("every row holds the last round's number: %s\n", ok ? "yes" : "NO");
    return ok ? 0 : 1;
}
