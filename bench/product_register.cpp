// The product register on 100,000 products: from creating the window to its first painted
// row (the opening find answered with all data, the list read, the columns laid out, the row
// colours and the footer sums computed, the window rendered once), against a plain query of
// the same rows (every column of every row stepped through the bare SQLite C API and kept as
// values); and the stock reminder count at start (ShowStockReminders, both switches on, the
// boxes answered at once) against the same two counts through the bare C API. Medians of a
// few runs in one run.
#include "BenchSupport.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXStockUnit.h"
#include "Fun/QXQueryUnit.h"
#include "registers/products/EndProductFormUnit.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Not const, because main cuts it down before any row is generated; the generator, the list check
// and the printed line then use the same number.
int kProducts = 100000; // 2,000 under --smoke
constexpr int kRuns = 5;
// Raised by main and handed to bench::plainQuery as an argument; anything above zero makes the
// program exit with 1.
int failures = 0;

// Sorted by three columns, so the bare query pays for ordering the rows as well as for reading
// them.
const char *kListSql = "SELECT * FROM BOM_ENDPRODUCT_TABLE  ORDER BY "
                       "ENDPRODUCT_ID,ENDPRODUCT_NAME,ENDPRODUCT_STANDARD";

// Returns the milliseconds both counts took together and hands the counts back through below and
// above.
double plainCounts(sqlite3 *raw, long long &below, long long &above)
{
    QElapsedTimer t;
    t.start();
    // A statement that fails to prepare leaves st null; stepping it then gives no row and the
    // count becomes -1, which cannot equal an expected count. Finalizing a null statement does
    // nothing.
    auto count = [raw](const char *sql) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(raw, sql, -1, &st, nullptr);
        long long n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        return n;
    };
    // Stock equal to the limit counts on both sides, and a product without a limit never counts,
    // as in the expected numbers main adds up.
    below = count("SELECT COUNT(ENDPRODUCT_ID) FROM BOM_ENDPRODUCT_TABLE WHERE (ENDPRODUCT_NUMBER <= "
                  "ENDPRODUCT_MIN_NUMBER) AND (NOT(ENDPRODUCT_MIN_NUMBER IS NULL))");
    above = count("SELECT COUNT(ENDPRODUCT_ID) FROM BOM_ENDPRODUCT_TABLE WHERE (ENDPRODUCT_NUMBER >= "
                  "ENDPRODUCT_MAX_NUMBER) AND (NOT(ENDPRODUCT_MAX_NUMBER IS NULL))");
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to happen before QApplication is built, since Qt picks its platform plugin there; a
    // platform already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    kProducts = bench::sized(bench::takeSmoke(argc, argv), kProducts, 2000);
    QApplication app(argc, argv);
    bench::QuietBoxes quiet;
    // Installed before any window opens, so that message boxes are answered without a user and
    // their texts can be compared later.
    ui::setMessageResponder(&quiet);

    bench::BenchDatabase database;
    InitProgramVariables();
    CurrentUserId = QStringLiteral("U01");
    CurrentUserName = QStringLiteral("bench");
    IsAdministrator = false;

    db::Database &db = database.db();
    // Counted while the rows are generated, so the expected numbers do not depend on the SQL being
    // checked.
    long long wantBelow = 0, wantAbove = 0;
    {
        // One transaction around all rows spares a commit for each insert; without the commit at
        // the end the rows would go back with tx.
        db::Transaction tx;
        db.exec(QStringLiteral("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT) "
                               "VALUES ('U01', 'bench', '否', '有效')"));
        db.exec(QStringLiteral("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, ADD_RIGHT, "
                               "EDIT_RIGHT, DElETE_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT, "
                               "CURRENCY_RIGHT) VALUES ('U01', 4, 1, '是', '是', '是', '是', '是', '是', '是')"));
        db.exec(QStringLiteral("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, DECIMAL_NUMBER) "
                               "VALUES ('个', 2)"));
        for (int t = 1; t <= 9; ++t)
            db.execValues(QStringLiteral("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, "
                                         "ENDPRODUCT_TYPE_NAME, PRIOR_ID, ORDER_ID) VALUES (?, ?, 'G001', ?)"),
                          {QStringLiteral("00%1").arg(t), QStringLiteral("类别%1").arg(t), t});
        db::Statement product = db.prepare(QStringLiteral(
            "INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, "
            "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, ENDPRODUCT_COST_PRICE, "
            "ENDPRODUCT_SELL_PRICE, ENDPRODUCT_NUMBER, ENDPRODUCT_MIN_NUMBER, ENDPRODUCT_MAX_NUMBER, "
            "ENDPRODUCT_TEXT_NOTE) VALUES (:R, :T, :ID, :NAME, :S, '个', :C, :P, :N, :MIN, :MAX, :NOTE)"));
        for (int i = 0; i < kProducts; ++i) {
            // Stock cycles through 0 to 39, every third product has a minimum of 10 and every
            // fifth a maximum of 30. Product 0 (stock 0) counts as below, product 30 (stock 30) as
            // above, and product 10 (stock 10) not at all, because it has no minimum. For 100,000
            // products this gives 9,167 below and 5,000 above.
            const double stock = i % 40;
            const QVariant minimum = i % 3 == 0 ? QVariant(10.0) : QVariant();
            const QVariant maximum = i % 5 == 0 ? QVariant(30.0) : QVariant();
            wantBelow += minimum.isValid() && stock <= 10;
            wantAbove += maximum.isValid() && stock >= 30;
            product.bind(QStringLiteral("R"), QStringLiteral("R%1").arg(i, 8, 10, QLatin1Char('0')))
                .bind(QStringLiteral("T"), QStringLiteral("00%1").arg(1 + i % 9))
                .bind(QStringLiteral("ID"), QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')))
                .bind(QStringLiteral("NAME"), QStringLiteral("产品%1").arg(i))
                .bind(QStringLiteral("S"), QStringLiteral("规格%1").arg(i % 17))
                .bind(QStringLiteral("C"), 1.5 + i % 7)
                .bind(QStringLiteral("P"), 2.5 + i % 11)
                .bind(QStringLiteral("N"), stock)
                .bind(QStringLiteral("MIN"), minimum)
                .bind(QStringLiteral("MAX"), maximum)
                .bind(QStringLiteral("NOTE"), QStringLiteral("备注%1").arg(i % 31))
                .exec();
        }
        tx.commit();
    }
    (void)SaveSetting(QStringLiteral("启动最小库存提醒"), QStringLiteral("是"));
    (void)SaveSetting(QStringLiteral("启动最大库存提醒"), QStringLiteral("是"));
    // A second connection to the same file, opened after the commit so that it sees the generated
    // rows.
    sqlite3 *raw = bench::openRaw(db.filePath());

    std::vector<double> window, plain, reminders, counts;
    long long cells = 0;
    int listed = 0;
    QStringList texts;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        // Started before the form exists, so that its construction is part of the figure.
        t.start();
        {
            TEndProductForm form;
            form.resize(1200, 760);
            // Arranged before show(), because the opening find would otherwise wait for a user.
            bench::answerFindWithAllData();
            form.show();
            bench::paint(&form);
            window.push_back(t.nsecsElapsed() / 1e6);
            // Read after the time is taken. A query that is not open gives -1, which fails the
            // list check after the loop.
            listed = form.Query->Active() ? form.Query->RecordCount() : -1;
        }
        // Handles events left over from the destroyed form here, outside the timed plain query.
        QApplication::processEvents();
        long long rows = 0;
        int columns = 0;
        plain.push_back(bench::plainQuery(raw, kListSql, rows, failures, &columns));
        cells = rows * columns;

        // Drops texts collected while the register was open, so that only the reminder boxes are
        // compared.
        quiet.texts.clear();
        t.restart();
        ShowStockReminders([] { return true; });
        reminders.push_back(t.nsecsElapsed() / 1e6);
        texts = quiet.texts;
        long long below = 0, above = 0;
        counts.push_back(plainCounts(raw, below, above));
        // Checked in every run, while the reminder texts and the listed count are checked once,
        // from the last run.
        if (below != wantBelow || above != wantAbove) {
            std::fprintf(stderr, "bare counts %lld / %lld, expected %lld / %lld\n", below, above,
                         wantBelow, wantAbove);
            ++failures;
        }
    }
    // The comparison is exact: two boxes, the minimum first and the maximum second, each with its
    // expected number.
    const QStringList want{QStringLiteral("有 %1 个产品库存数量小于等于最小库存").arg(wantBelow),
                           QStringLiteral("有 %1 个产品库存数量大于等于最大库存").arg(wantAbove)};
    if (texts != want) {
        std::fprintf(stderr, "reminders: %s\n", qPrintable(texts.join(QStringLiteral(" | "))));
        ++failures;
    }
    if (listed != kProducts) {
        std::fprintf(stderr, "the register listed %d of %d products\n", listed, kProducts);
        ++failures;
    }
    sqlite3_close(raw);
    const double w = bench::median(window), p = bench::median(plain), r = bench::median(reminders),
                 c = bench::median(counts);
    std::printf("products: %d, median of %d runs\n", kProducts, kRuns);
    std::printf("register to first painted row: %.1f ms, plain query of the same rows (%lld values) "
                "%.1f ms, ratio %.2f (target within 2)\n", w, cells, p, w / p);
    std::printf("stock reminder count at start: %.2f ms, the same counts through the bare API "
                "%.2f ms, ratio %.2f (target within 2)\n", r, c, r / c);
    // Only wrong results fail the program; a ratio above its target is printed and nothing more.
    return failures ? 1 : 0;
}
