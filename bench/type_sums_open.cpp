// The four summaries by product type and by partner region over 100,000 purchase and 100,000
// sale lines (ten top-level types of three levels, regions of three levels): each window in its
// type mode at the root (opened, its find answered with all data, to its first painted row) and
// in its product mode (switched to, to its first painted row), against one hand-written
// GROUP BY of the same lines read into rows, in the same run.
#include "BenchSupport.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "analysis/summaries/TypeSumFormUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "platform/data/DataSet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QRadioButton>

#include <cstdio>
#include <vector>

namespace {

// Has to be a multiple of kLinesPerBill, because fill() writes whole bills: 100,000 lines make
// 5,000 bills a side and 2,000 make 100, while 2,010 would store 2,020 lines and the printed count
// would be off.
int kLines = 100000; // 2,000 under --smoke
constexpr int kLinesPerBill = 20;
constexpr int kRuns = 3;

// Three digits per level from zero-based positions, -1 leaving a level out: code(0) is 001,
// code(0, 2) is 001003 and code(9, 2, 2) is 010003003. A code therefore begins with the code of
// its parent.
QString code(int top, int child = -1, int leaf = -1)
{
    QString c = QStringLiteral("%1").arg(top + 1, 3, 10, QLatin1Char('0'));
    if (child >= 0)
        c += QStringLiteral("%1").arg(child + 1, 3, 10, QLatin1Char('0'));
    if (leaf >= 0)
        c += QStringLiteral("%1").arg(leaf + 1, 3, 10, QLatin1Char('0'));
    return c;
}

// Ten top-level codes of three levels (three children, three grandchildren each).
std::vector<QString> fillTree(db::Database &db, const QString &table, const QString &stem)
{
    std::vector<QString> all;
    // The code doubles as the name, through the one parameter :C used twice. Codes are collected
    // parent first, 10 + 30 + 90 = 130 in all, and fill() picks from them by position.
    auto add = [&](const QString &c, const QString &prior, int order) {
        db.exec(QStringLiteral("INSERT INTO %1 (%2_ID, %2_NAME, PRIOR_ID, ORDER_ID) VALUES (:C, :C, :P, :O)")
                    .arg(table, stem),
                {{QStringLiteral("C"), c}, {QStringLiteral("P"), prior}, {QStringLiteral("O"), order}});
        all.push_back(c);
    };
    for (int t = 0; t < 10; ++t) {
        add(code(t), QStringLiteral("G001"), t + 1);
        for (int c = 0; c < 3; ++c) {
            add(code(t, c), code(t), c + 1);
            for (int l = 0; l < 3; ++l)
                add(code(t, c, l), code(t, c), l + 1);
        }
    }
    return all;
}

void fill(db::Database &db)
{
    // One transaction for both sides: outside it SQLite would commit each of the 200,000 lines and
    // 10,000 bills on its own, which takes far longer.
    db::Transaction tx;
    const std::vector<QString> types = fillTree(db, QStringLiteral("BOM_ENDPRODUCT_TYPE_TABLE"), QStringLiteral("ENDPRODUCT_TYPE"));
    const std::vector<QString> regions =
        fillTree(db, QStringLiteral("QX_PROVIDER_REGION_TABLE"), QStringLiteral("PROVIDER_REGION"));
    // The returned codes can be dropped: this tree has the same codes as the provider regions, so
    // regions serves the sale bills as well.
    fillTree(db, QStringLiteral("QX_CLIENT_REGION_TABLE"), QStringLiteral("CLIENT_REGION"));
    for (bool sale : {false, true}) {
        const QString s = sale ? QStringLiteral("SELL") : QStringLiteral("STOCK");
        // The two lists must keep the same order, as the VALUES below bind both by position:
        // number, second number, money, kickback, money due, tax, money with tax, cost price.
        const QString columns = sale ? QStringLiteral("DETAIL_SELL_NUMBER, DETAIL_SELL_NUMBER_NEW, DETAIL_SELL_MONEY, "
                                                      "DETAIL_SEKICKBACK_MONEY, DETAIL_SELL_SHOULD_MONEY, DETAIL_SELL_TAX_MONEY, "
                                                      "DETAIL_STAX_SHOULD_MONEY, DETAIL_SELL_COST_PRICE")
                                     : QStringLiteral("DETAIL_STOCK_NUMBER, DETAIL_STOCK_NUMBER_NEW, DETAIL_STOCK_MONEY, "
                                                      "DETAIL_STKICKBACK_MONEY, DETAIL_STOCK_SHOULD_MONEY, DETAIL_STOCK_TAX_MONEY, "
                                                      "DETAIL_STTAX_SHOULD_MONEY, DETAIL_STOCK_COST_PRICE");
        auto line = db.prepare(QStringLiteral("INSERT INTO QX_%1_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
                                              "ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, "
                                              "ENDPRODUCT_UNIT, %2) VALUES (:R, :L, :T, :ID, :ID, 'S', '个', :Q, :Q2, :M, "
                                              ":K, :SH, :TX, :TS, :C)")
                                   .arg(s, columns));
        int bill = 0;
        for (int n = 0; n < kLines; n += kLinesPerBill) {
            const QString record = QStringLiteral("%1%2").arg(s).arg(++bill);
            // Bills go round the 130 regions by number. The 100 bills of a smoke run reach
            // positions 1 to 100 only, so not every region has a bill there.
            const QString region = regions[size_t(bill) % regions.size()];
            db.exec(QStringLiteral("INSERT INTO QX_%1_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_DATE, BILL_TYPE, STATUS, "
                                   "%2_REGION_ID) VALUES (:R, :R, :D, :T, :S, :G)")
                        .arg(s, sale ? QStringLiteral("CLIENT") : QStringLiteral("PROVIDER")),
                    {{QStringLiteral("R"), record},
                     {QStringLiteral("D"), QStringLiteral("2024-03-%1").arg(1 + bill % 28, 2, 10, QLatin1Char('0'))},
                     {QStringLiteral("T"), QString::fromUtf8(bill % 5 ? "入库" : "退货")},
                     {QStringLiteral("S"), QString::fromUtf8(bill % 3 ? "已审核" : "未审核")},
                     {QStringLiteral("G"), region}});
            for (int l = 0; l < kLinesPerBill; ++l) {
                const int k = n + l;
                const double q = (bill % 5 ? 1 : -1) * (1 + k % 7);
                const double m = q * 2.5;
                // As 7 and 130 share no factor, any 130 lines in a row use each type once, so even
                // a smoke run has lines in all types. The cost price is NULL on every fourth line;
                // since 500 divides by 4, a product such as P0 has no cost on any of its lines.
                line.bindAll({{QStringLiteral("R"), record},
                              {QStringLiteral("L"), l},
                              {QStringLiteral("T"), types[size_t(k * 7) % types.size()]},
                              {QStringLiteral("ID"), QStringLiteral("P%1").arg(k % 500)},
                              {QStringLiteral("Q"), q},
                              {QStringLiteral("Q2"), q * 2},
                              {QStringLiteral("M"), m},
                              {QStringLiteral("K"), m * 0.05},
                              {QStringLiteral("SH"), m * 0.95},
                              {QStringLiteral("TX"), m * 0.95 * 0.13},
                              {QStringLiteral("TS"), m * 0.95 * 1.13},
                              {QStringLiteral("C"), k % 4 ? QVariant(1.5) : QVariant()}});
                line.exec();
                // SQLite takes no new bindings on a statement that has been stepped and not reset,
                // so this comes before the next bindAll().
                line.reset();
            }
        }
    }
    tx.commit();
}

// One grouped statement through the engine, every row read into memory.
double plainGroupBy(const QString &sql, long long &rowsRead)
{
    return bench::readRows(sql, {}, rowsRead);
}

// Times one window class against the two plain statements and returns 1 when the row counts
// disagree, else 0. The sale flag must suit W, since it alone picks the tables the plain
// statements read.
template <class W>
int measure(const char *name, bool sale)
{
    const QString s = sale ? QStringLiteral("SELL") : QStringLiteral("STOCK");
    // The sale list has one more sum, cost times number. SUM passes over lines whose cost is NULL
    // and gives NULL for a product with no cost at all.
    const QString sums =
        sale ? QStringLiteral("SUM(A.DETAIL_SELL_NUMBER),SUM(A.DETAIL_SELL_NUMBER_NEW),SUM(A.DETAIL_SELL_MONEY),"
                              "SUM(A.DETAIL_SEKICKBACK_MONEY),SUM(A.DETAIL_SELL_SHOULD_MONEY),SUM(A.DETAIL_SELL_TAX_MONEY),"
                              "SUM(A.DETAIL_STAX_SHOULD_MONEY),SUM(A.DETAIL_SELL_COST_PRICE*A.DETAIL_SELL_NUMBER)")
             : QStringLiteral("SUM(A.DETAIL_STOCK_NUMBER),SUM(A.DETAIL_STOCK_NUMBER_NEW),SUM(A.DETAIL_STOCK_MONEY),"
                              "SUM(A.DETAIL_STKICKBACK_MONEY),SUM(A.DETAIL_STOCK_SHOULD_MONEY),SUM(A.DETAIL_STOCK_TAX_MONEY),"
                              "SUM(A.DETAIL_STTAX_SHOULD_MONEY)");
    const QString from = QStringLiteral(" FROM QX_%1_DETAIL_TABLE A, QX_%1_MASTER_TABLE B WHERE A.BILL_RECORD_ID = "
                                        "B.BILL_RECORD_ID").arg(s);
    // The region summaries are set against this grouping by product type too, which yields 130
    // rows.
    const QString byType = QStringLiteral("SELECT A.ENDPRODUCT_TYPE_ID,") + sums + from + QStringLiteral(" GROUP BY A.ENDPRODUCT_TYPE_ID");
    // Name and unit are the same on all lines of a product, so grouping by the three gives one row
    // per product id, 500 in all.
    const QString byProduct = QStringLiteral("SELECT A.ENDPRODUCT_ID,A.ENDPRODUCT_NAME,A.ENDPRODUCT_UNIT,") + sums + from +
                              QStringLiteral(" GROUP BY A.ENDPRODUCT_ID,A.ENDPRODUCT_NAME,A.ENDPRODUCT_UNIT ORDER BY A.ENDPRODUCT_ID");
    std::vector<double> types, products, plainTypes, plainProducts;
    int typeRows = 0, productRows = 0;
    long long plainTypeRows = 0, plainProductRows = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Closing frees the window.
        QPointer<W> window = new W;
        W &form = *window;
        QElapsedTimer t;
        t.start();
        // Comes before show() so that the answer is ready when the window asks its find; both fall
        // inside the timed part.
        bench::answerFindWithAllData();
        form.show();
        QApplication::processEvents();
        bench::paint(&form);
        types.push_back(t.nsecsElapsed() / 1e6);
        typeRows = form.QyTypeSum->RecordCount();

        // Gives the window the same order as byProduct, so both sides sort alike. It must be set
        // before the click that switches the mode.
        form.ProductOrder = QStringLiteral(" ORDER BY A.ENDPRODUCT_ID");
        t.restart();
        form.RadioButton4->click();
        bench::paint(&form);
        products.push_back(t.nsecsElapsed() / 1e6);
        productRows = form.Query->RecordCount();
        form.close();
        QApplication::processEvents();
        // The pointer is null if closing has already freed the window, and deleting null does
        // nothing; otherwise this frees it. Either way form is dangling from here on, which is why
        // the row counts are read before close().
        delete window.data();
        plainTypes.push_back(plainGroupBy(byType, plainTypeRows));
        plainProducts.push_back(plainGroupBy(byProduct, plainProductRows));
    }
    const double tw = bench::median(types), tp = bench::median(plainTypes), pw = bench::median(products),
                 pp = bench::median(plainProducts);
    std::printf("%s over %d lines, median of %d runs\n", name, kLines, kRuns);
    std::printf("  type mode at the root (%d rows) to first painted row: %.1f ms, GROUP BY of the types %.1f ms, "
                "ratio %.2f (target within 1.5)\n",
                typeRows, tw, tp, tw / tp);
    std::printf("  product mode (%d rows) to first painted row: %.1f ms, GROUP BY of the products %.1f ms, "
                "ratio %.2f (target within 1.5)\n",
                productRows, pw, pp, pw / pp);
    // Every product has a row; the type rows are the types that have lines.
    const bool agree = productRows == plainProductRows && typeRows > 0 && typeRows <= plainTypeRows;
    // The counts are those of the last run.
    if (!agree)
        std::fprintf(stderr, "%s: %d product rows against %lld, %d type rows against %lld\n", name, productRows,
                     plainProductRows, typeRows, plainTypeRows);
    return agree ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform name when the application object is built, so this has to precede it.
    // A value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool smoke = bench::takeSmoke(argc, argv);
    kLines = bench::sized(smoke, kLines, 2000);
    QApplication app(argc, argv);
    bench::BenchDatabase database;
    db::Database &db = database.db();
    InitProgramVariables();
    InstallComponentDialogs();
    fill(db);
    int failures = 0;
    // Each call adds 0 or 1, and a disagreement in one summary does not keep the later ones from
    // running.
    failures += measure<TStockEndproductTypeSumForm>("purchase summary by product type", false);
    failures += measure<TStockProviderRegionSumForm>("purchase summary by provider region", false);
    failures += measure<TSellEndproductTypeSumForm>("sale summary by product type", true);
    failures += measure<TSellClientRegionSumForm>("sale summary by client region", true);
    std::printf("rows agree: %s\n", failures ? "NO" : "yes");
    db.close();
    // Only disagreeing rows fail the program; a ratio beyond its target is printed and leaves the
    // exit code at 0.
    return failures ? 1 : 0;
}
