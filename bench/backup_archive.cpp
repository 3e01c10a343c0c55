// Backup of a 200 MB database folder with the archive component at the main window's level
// (fastest) against gzip -1 on the same files, and the restore against gunzip, in one run.
// Usage: bench_backup_archive [--smoke] [megabytes=200] [work folder=system temp]
#include "BenchSize.h"
#include "shell/backup/QXbackupUnit.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

// A database of bill lines much like the program's: codes, Chinese names, dates, numbers.
void makeDatabase(const QString &path, qint64 bytes)
{
    sqlite3 *h = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &h);
    // With no journal and no syncing the fill is quick, at the price of rollback and crash
    // protection, which a throwaway file can do without. It also keeps a journal file out of the
    // folder that is backed up.
    sqlite3_exec(h, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                    "CREATE TABLE QX_SELL_DETAIL_TABLE (DETAIL_RECORD_ID TEXT, BILL_ID TEXT,"
                    " ENDPRODUCT_ID TEXT, ENDPRODUCT_NAME TEXT, ENDPRODUCT_SPEC TEXT, UNIT TEXT,"
                    " BILL_DATE TEXT, NUMBER REAL, PRICE REAL, MONEY REAL, NOTE TEXT);"
                    "CREATE INDEX QX_SELL_DETAIL_BILL ON QX_SELL_DETAIL_TABLE (BILL_ID);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO QX_SELL_DETAIL_TABLE VALUES (?,?,?,?,?,?,?,?,?,?,?)", -1,
                       &st, nullptr);
    const QStringList names = {"不锈钢螺丝", "铜接头", "电缆线", "开关插座", "照明灯具", "水泵",
                               "阀门", "轴承", "密封圈", "电机"};
    // The fixed seed gives the same rows in every run, so archive sizes can be compared between
    // runs.
    QRandomGenerator gen(42);
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    for (qint64 i = 0;; ++i) {
        // The size is looked at only once per 20,000 rows, just after a batch was committed, when
        // its pages have reached the file. The database can therefore end up to one batch over
        // `bytes`; with 0 bytes the table stays empty.
        if (i % 20000 == 0 && QFileInfo(path).size() >= bytes)
            break;
        auto text = [&](int col, const QString &s) {
            const QByteArray u = s.toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy. The byte array is gone when the
            // lambda returns, well before the step that reads the value.
            sqlite3_bind_text(st, col, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        };
        // Code, name, size and unit all follow from p, so a product looks the same wherever it
        // recurs. For p = 1234 they are P001234, 照明灯具1234, 34x64mm and 个.
        const int p = int(gen.bounded(5000));
        text(1, QStringLiteral("D%1").arg(260101000000 + i));
        // Eight lines in a row share a bill: rows 0 to 7 get 2026000000, rows 8 to 15 get
        // 2026000001.
        text(2, QStringLiteral("2026%1").arg(i / 8, 6, 10, QLatin1Char('0')));
        text(3, QStringLiteral("P%1").arg(p, 6, 10, QLatin1Char('0')));
        text(4, names[p % names.size()] + QString::number(p));
        text(5, QStringLiteral("%1x%2mm").arg(p % 40).arg(p % 90));
        text(6, p % 3 ? QStringLiteral("个") : QStringLiteral("箱"));
        // The day stops at 28, so each date exists in its month; row 27 gives 2026-04-28.
        text(7, QStringLiteral("2026-%1-%2").arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                    .arg(1 + i % 28, 2, 10, QLatin1Char('0')));
        // Quantities run from 1 to 100, prices from 0.5 to 200.4 in steps of 0.1.
        const double n = 1 + gen.bounded(100), price = 0.5 + gen.bounded(2000) / 10.0;
        sqlite3_bind_double(st, 8, n);
        sqlite3_bind_double(st, 9, price);
        sqlite3_bind_double(st, 10, n * price);
        text(11, i % 5 ? QString() : QStringLiteral("客户要求送货上门"));
        sqlite3_step(st);
        sqlite3_reset(st);
        // Row 19,999 ends the first batch, so the size check at row 20,000 sees it on disk. A new
        // transaction is opened at once, and the COMMIT after the loop closes the last, empty one.
        if (i % 20000 == 19999) {
            sqlite3_exec(h, "COMMIT; BEGIN", nullptr, nullptr, nullptr);
        }
    }
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    // The statement has to go first: sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(st);
    sqlite3_close(h);
}

double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

bool shell(const QString &command)
{
    // A shell that cannot start or crashes gives a negative code, so it counts as failed like any
    // non-zero exit.
    return QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command}) == 0;
}

qint64 folderSize(const QString &folder, const QString &pattern = QStringLiteral("*"))
{
    // Only files directly in the folder are added up, not those in subfolders.
    qint64 n = 0;
    for (const QFileInfo &fi : QDir(folder).entryInfoList({pattern}, QDir::Files))
        n += fi.size();
    return n;
}

// Best of `runs` timings of `work`.
template <class F>
double best(int runs, F work)
{
    double b = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        // One failed run spoils the whole measurement, even after a good one. The -1 cannot be a
        // real time, and main looks for it at the end.
        if (!work())
            return -1;
        b = std::min(b, seconds(t));
    }
    return b;
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = bench::takeSmoke(argc, argv);
    QCoreApplication app(argc, argv); // blocks are followed by event processing, as in the program
    // The flag is already out of argv here, so "--smoke 50" leaves 50 as the first argument, and a
    // size given by hand wins over the small one.
    const qint64 megabytes = argc > 1 ? QString(argv[1]).toLongLong() : bench::sized(smoke, 200, 2);
    QTemporaryDir work(argc > 2 ? QString(argv[2]) + "/bench-backup-XXXXXX"
                                : QDir::tempPath() + "/bench-backup-XXXXXX");
    const QString folder = work.filePath("db");
    const QString gz = work.filePath("gz");
    QDir().mkpath(folder);
    QDir().mkpath(gz);

    std::printf("making a %lld MB database folder in %s ...\n", megabytes, qPrintable(folder));
    std::fflush(stdout);
    makeDatabase(folder + "/ZIVavuRiroRizi.sqlite3", megabytes * 1024 * 1024);
    for (int i = 0; i < 20; ++i) { // report templates and other small files beside the tables
        // Files 1001 to 1020, from 3,000 to 12,500 bytes, each filled with a single letter.
        QFile f(folder + QStringLiteral("/%1").arg(1001 + i));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(3000 + i * 500, char('a' + i)));
    }
    const qint64 total = folderSize(folder);
    shell("cat '" + folder + "'/* > /dev/null"); // the same warm cache for everybody

    const QString archive = work.filePath("archive");
    const int cores = QThread::idealThreadCount();
    // Each run uses a fresh TQXBackupFile and writes to the same archive path. The calls pass 1 or
    // 0 threads, and the results for 0 are printed under the core count.
    auto backup = [&](int threads) {
        return best(2, [&] {
            TQXBackupFile b;
            b.Threads = threads;
            return b.Backup(folder, archive, true);
        });
    };
    const double ours1 = backup(1);
    // Moved aside so that the next backup does not overwrite it and the two archives can be
    // compared byte by byte.
    QFile::rename(archive, archive + "1");
    const double oursN = backup(0);
    const bool sameArchive = shell("cmp '" + archive + "' '" + archive + "1'");
    // The archive from the run with 0 stays and is the one measured and restored below.
    QFile::remove(archive + "1");
    const qint64 archiveSize = QFileInfo(archive).size();
    // gzip takes the files one after another, so this is a single-threaded yardstick; -c leaves
    // the sources in place for the other steps.
    const double gzip = best(2, [&] {
        return shell("cd '" + folder + "' && for f in *; do gzip -1 -c \"$f\" > '" + gz
                     + "'/\"$f\".gz; done");
    });
    const qint64 gzSize = folderSize(gz, "*.gz");

    const QString out = work.filePath("out");
    auto restore = [&](int threads) {
        return best(2, [&] {
            // Emptied before each run, so the files compared at the end come from the last restore
            // and not from an earlier one.
            QDir(out).removeRecursively();
            TQXBackupFile r;
            r.Threads = threads;
            return r.Restore(archive, out);
        });
    };
    const double back1 = restore(1);
    const double backN = restore(0);
    const QString ungz = work.filePath("ungz");
    QDir().mkpath(ungz);
    const double gunzip = best(2, [&] {
        // The shell's ${f%.gz} cuts the ending off, so 1001.gz is unpacked to 1001.
        return shell("cd '" + gz + "' && for f in *.gz; do gunzip -c \"$f\" > '" + ungz
                     + "'/\"${f%.gz}\"; done");
    });
    // The source name has mixed case, but the restored file is looked for in lower case. Only the
    // database is compared, not the twenty small files.
    const bool same = shell("cmp '" + folder + "/ZIVavuRiroRizi.sqlite3' '" + out
                            + "/zivavurirorizi.sqlite3'");

    std::printf("folder: %.1f MB in %d files, %d cores\n", total / 1048576.0,
                int(QDir(folder).entryList(QDir::Files).size()), cores);
    std::printf("backup  1 thread : %7.3f s  %7.1f MB/s\n", ours1, total / 1048576.0 / ours1);
    std::printf("backup  %2d threads: %7.3f s  %7.1f MB/s\n", cores, oursN, total / 1048576.0 / oursN);
    std::printf("gzip -1          : %7.3f s  %7.1f MB/s\n", gzip, total / 1048576.0 / gzip);
    std::printf("restore 1 thread : %7.3f s\n", back1);
    std::printf("restore %2d threads: %7.3f s\n", cores, backN);
    std::printf("gunzip           : %7.3f s\n", gunzip);
    std::printf("sizes: archive %.1f MB (%.3f of the folder), gzip -1 %.1f MB (%.3f)\n",
                archiveSize / 1048576.0, double(archiveSize) / total, gzSize / 1048576.0,
                double(gzSize) / total);
    // Below 1 means faster than gzip: 1.5 s against 6 s prints 0.25.
    std::printf("ratio backup/gzip  : %.2f (1 thread %.2f)\n", oursN / gzip, ours1 / gzip);
    std::printf("ratio restore/gunzip: %.2f (1 thread %.2f)\n", backN / gunzip, back1 / gunzip);
    std::printf("archive of %d threads equals the one of 1 thread: %s\n", cores,
                sameArchive ? "yes" : "NO");
    std::printf("restored database equals the original: %s\n", same ? "yes" : "NO");
    // A failed measurement is -1, so the smallest of the six shows whether one failed; the speeds
    // and ratios printed from it then mean nothing.
    const bool allRan = std::min({ours1, oursN, gzip, back1, backN, gunzip}) >= 0;
    if (!allRan)
        std::printf("a backup, restore or gzip run FAILED\n");
    // The exit code rests on the two comparisons and on all runs succeeding, not on speed.
    return same && sameArchive && allRan ? 0 : 1;
}
