// The product register on 100,000 products: from creating the window to its first painted
// row (the opening find answered with all data, the list read, the columns laid out, the row
// colours and the footer sums computed, the window rendered once), against a plain query of
// the same rows (every column of every row stepped through the bare SQLite C API and kept as
// values); and the stock reminder count at start (ShowStockReminders, both switches on, the
// boxes answered at once) against the same two counts through the bare C API. Medians of a
// few runs in one run.
#include "BenchSize.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXStockUnit.h"
#include "Fun/QXQueryUnit.h"
#include "platform/db/Alias.h"
#include "platform/db/Database.h"
#include "platform/db/Functions.h"
#include "platform/db/Install.h"
#include "platform/ui/MessageBox.h"
#include "registers/products/EndProductFormUnit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int kProducts = 100000; // 2,000 under --smoke
constexpr int kRuns = 5;
int failures = 0;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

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

// Presses "全部数据" of the find dialog once it is up.
void answerFindWithAllData()
{
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            answerFindWithAllData();
            return;
        }
        for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
            if (b->text().contains(QStringLiteral("全部数据")) && b->isVisible()) {
                b->click();
                return;
            }
        dialog->reject();
    });
}

const char *kListSql = "SELECT * FROM BOM_ENDPRODUCT_TABLE  ORDER BY "
                       "ENDPRODUCT_ID,ENDPRODUCT_NAME,ENDPRODUCT_STANDARD";

// Every column of every row, read as the engine gives it.
// A second connection on the database file, as the program's own has it (text columns sort
// by the GBK collation); opened once, outside the timings.
sqlite3 *openRaw(const QString &file)
{
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    db::registerFunctions(raw);
    return raw;
}

double plainQuery(sqlite3 *raw, long long &cells)
{
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(raw, kListSql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "plain query: %s\n", sqlite3_errmsg(raw));
        ++failures;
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
                row[size_t(c)] = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                                   sqlite3_column_bytes(st, c));
                break;
            default: break;
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    cells = qint64(rows.size()) * columns;
    return t.nsecsElapsed() / 1e6;
}

double plainCounts(sqlite3 *raw, long long &below, long long &above)
{
    QElapsedTimer t;
    t.start();
    auto count = [raw](const char *sql) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(raw, sql, -1, &st, nullptr);
        long long n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        return n;
    };
    below = count("SELECT COUNT(ENDPRODUCT_ID) FROM BOM_ENDPRODUCT_TABLE WHERE (ENDPRODUCT_NUMBER <= "
                  "ENDPRODUCT_MIN_NUMBER) AND (NOT(ENDPRODUCT_MIN_NUMBER IS NULL))");
    above = count("SELECT COUNT(ENDPRODUCT_ID) FROM BOM_ENDPRODUCT_TABLE WHERE (ENDPRODUCT_NUMBER >= "
                  "ENDPRODUCT_MAX_NUMBER) AND (NOT(ENDPRODUCT_MAX_NUMBER IS NULL))");
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    kProducts = bench::sized(bench::takeSmoke(argc, argv), kProducts, 2000);
    QApplication app(argc, argv);
    QuietBoxes quiet;
    ui::setMessageResponder(&quiet);

    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("db")));
    db::writeAlias(db::kAliasName, dir.filePath(QStringLiteral("db")),
                   dir.filePath(QStringLiteral("alias.ini")));
    qputenv("DUZAZOR_ALIAS_FILE", QFile::encodeName(dir.filePath(QStringLiteral("alias.ini"))));
    InitProgramVariables();
    CurrentUserId = QStringLiteral("U01");
    CurrentUserName = QStringLiteral("bench");
    IsAdministrator = false;

    db::Database &db = db::Database::instance();
    db.open();
    db::installSchema(db, QStringLiteral(DUZAZOR_SCHEMA_DIR));
    long long wantBelow = 0, wantAbove = 0;
    {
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
    sqlite3 *raw = openRaw(db.filePath());

    std::vector<double> window, plain, reminders, counts;
    long long cells = 0;
    int listed = 0;
    QStringList texts;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        {
            TEndProductForm form;
            form.resize(1200, 760);
            answerFindWithAllData();
            form.show();
            QImage image(form.size(), QImage::Format_RGB32);
            form.render(&image);
            window.push_back(t.nsecsElapsed() / 1e6);
            listed = form.Query->Active() ? form.Query->RecordCount() : -1;
        }
        QApplication::processEvents();
        plain.push_back(plainQuery(raw, cells));

        quiet.texts.clear();
        t.restart();
        ShowStockReminders([] { return true; });
        reminders.push_back(t.nsecsElapsed() / 1e6);
        texts = quiet.texts;
        long long below = 0, above = 0;
        counts.push_back(plainCounts(raw, below, above));
        if (below != wantBelow || above != wantAbove) {
            std::fprintf(stderr, "bare counts %lld / %lld, expected %lld / %lld\n", below, above,
                         wantBelow, wantAbove);
            ++failures;
        }
    }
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
    const double w = median(window), p = median(plain), r = median(reminders), c = median(counts);
    std::printf("products: %d, median of %d runs\n", kProducts, kRuns);
    std::printf("register to first painted row: %.1f ms, plain query of the same rows (%lld values) "
                "%.1f ms, ratio %.2f (target within 2)\n", w, cells, p, w / p);
    std::printf("stock reminder count at start: %.2f ms, the same counts through the bare API "
                "%.2f ms, ratio %.2f (target within 2)\n", r, c, r / c);
    return failures ? 1 : 0;
}
