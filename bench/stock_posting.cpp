// Approving a purchase bill of 1,000 lines under the moving weighted average (cost-price
// method 3) through ApproveBill, against the same 1,000 product reads and updates through the
// bare SQLite C API in one transaction, on the same database file in the same run.
#include "BenchSupport.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXStockUnit.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int kLines = 1000; // 50 under --smoke
int failures = 0;
constexpr int kRounds = 8;

struct Timing
{
    double wall = 0, cpu = 0;
};

// The bare posting of the bill's lines (see bench::bareWeightedPosting).
Timing viaBareSqlite(const QString &file, double sign)
{
    Timing r;
    r.wall = bench::bareWeightedPosting(file, kLines, sign, failures, &r.cpu);
    return r;
}

// Approval through the helper; the withdrawal that resets the stock is not timed.
Timing viaHelper()
{
    db::Database::instance().open();
    QElapsedTimer t;
    t.start();
    const double c0 = bench::cpuMs();
    if (!ApproveBill(TBillFamily::Purchase, QStringLiteral("B1"), true, 2, QStringLiteral("四舍五入"))) {
        std::fprintf(stderr, "approval failed\n");
        ++failures;
    }
    const Timing r{double(t.nsecsElapsed()) / 1e6, bench::cpuMs() - c0};
    if (!ApproveBill(TBillFamily::Purchase, QStringLiteral("B1"), false, 2, QStringLiteral("四舍五入"))) {
        std::fprintf(stderr, "withdrawal failed\n");
        ++failures;
    }
    db::Database::instance().close();
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    kLines = bench::sized(bench::takeSmoke(argc, argv), kLines, 50);
    QCoreApplication app(argc, argv);
    bench::BenchDatabase database;

    db::Database &db = database.db();
    bench::fillOneBill(db, kLines, false);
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
