// The in/out bill display over an in/out bill list (TSelectIntoOutEndproductDetailShowForm on
// the default layouts) among 100,000 in/out lines: opened on a bill of 1,000 lines to its first
// painted row (panels laid out, columns described, the lines read with their figures, the
// window rendered once), then one 下单 to the next bill rendered again, against a plain query
// of the same two bills' lines read into rows (the figure the target names), and against the
// same lines read into a QStandardItemModel and painted by a QTableView, one bill after the
// other, in the same run.
#include "BenchSupport.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "bills/display/SelectIntoOutEndproductDetailShowFormUnit.h"
#include "bills/lists/BillListColumnsUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>

#include <cstdio>
#include <vector>

namespace {

// Fills a database with bills, then in each run drives the display form over the first two, reads
// the same two with a plain query, and paints them through a table view. The three ways are timed
// by separate clocks and must agree on the line counts; a mismatch makes the exit code 1, a slow
// ratio does not. The loop relies on what fill writes: bill B000000 has kBigBill lines and B000001
// has kLinesPerBill.
int kLines = 100000;   // 2,000 under --smoke
int kBigBill = 1000;   // 100 under --smoke
constexpr int kLinesPerBill = 20;
const int kRuns = bench::runs(5);

// Writes one large bill, then bills of 20 until kLines is reached: 100,000 lines make 1 + 99,000 /
// 20 = 4,951 bills. Even bills are in-bills and odd ones out-bills, so the two bills shown are one
// of each kind.
void fill(db::Database &db)
{
    db::Transaction tx;
    auto line = db.prepare(QStringLiteral(
        "INSERT INTO QX_ENDPRODUCT_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
        "ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, DETAIL_INTO_NUMBER, DETAIL_INTO_PRICE, DETAIL_INTO_MONEY, "
        "DETAIL_INTO_TAX_MONEY, DETAIL_OUT_NUMBER, DETAIL_OUT_PRICE, DETAIL_OUT_MONEY, DETAIL_OUT_TAX_MONEY, "
        "DETAIL_TEXT_NOTE) VALUES (:R, :L, 'A', 'A', 'S', 'PCS', :IQ, 2.5, :IM, :IT, :OQ, 2.5, :OM, :OT, 'note')"));
    int written = 0;
    for (int bill = 0; written < kLines; ++bill) {
        // The cap trims the last bill so that the total comes out at kLines. Bill 0 is not capped,
        // so kLines must be at least kBigBill + kLinesPerBill for the second bill to be full.
        const int count = bill == 0 ? kBigBill : std::min(kLinesPerBill, kLines - written);
        const bool in = (bill % 2) == 0;
        // Six padded digits make text order equal to bill order, which the ORDER BY BILL_ID in
        // main needs to put B000000 first and B000001 next.
        const QString record = QStringLiteral("B%1").arg(bill, 6, 10, QLatin1Char('0'));
        db.exec(QStringLiteral("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_DATE, "
                               "BILL_TYPE, STATUS, INTO_TYPE_ID, BILL_EMPLOYEE_NAME) VALUES (:R, :R, '2024-03-01', "
                               ":T, '未审核', '001', 'E')"),
                {{QStringLiteral("R"), record}, {QStringLiteral("T"), QString::fromUtf8(in ? "入库单据" : "出库单据")}});
        for (int l = 1; l <= count; ++l) {
            // Quantities cycle through 1 to 7: the first line of bill 0 gets 1 + 1 % 7 = 2, its
            // sixth gets 7 and its seventh 1.
            const double q = 1 + (written + l) % 7;
            // One side carries the figures and the other zeros. A quantity of 2 on an in-bill
            // gives 5.0 as money and 0.85 as tax money.
            line.bindAll({{QStringLiteral("R"), record},
                          {QStringLiteral("L"), l},
                          {QStringLiteral("IQ"), in ? q : 0.0},
                          {QStringLiteral("IM"), in ? q * 2.5 : 0.0},
                          {QStringLiteral("IT"), in ? q * 0.425 : 0.0},
                          {QStringLiteral("OQ"), in ? 0.0 : q},
                          {QStringLiteral("OM"), in ? 0.0 : q * 2.5},
                          {QStringLiteral("OT"), in ? 0.0 : q * 0.425}});
            line.exec();
            line.reset();
        }
        written += count;
    }
    tx.commit();
}

// The lines of one bill through the engine, every row read into memory.
long long plainLines(const QString &record)
{
    long long rows = 0;
    // The return value is dropped, as the caller times both bills together with its own clock;
    // just the row count matters here.
    bench::readRows(QStringLiteral("SELECT * FROM QX_ENDPRODUCT_DETAIL_TABLE WHERE BILL_RECORD_ID = ? "
                                   "ORDER BY DETAIL_RECORD_ID"),
                    {record}, rows);
    return rows;
}

// The lines of one bill read by a plain statement into a model; its row count.
int plainModel(QStandardItemModel &model, const QString &record)
{
    return bench::readLinesIntoModel(model, "QX_ENDPRODUCT_DETAIL_TABLE", record);
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is built, which reads it. A platform chosen from outside is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool smoke = bench::takeSmoke(argc, argv);
    kLines = bench::sized(smoke, kLines, 2000);
    kBigBill = bench::sized(smoke, kBigBill, 100);
    QApplication app(argc, argv);
    bench::BenchDatabase database;
    db::Database &db = database.db();
    InitProgramVariables();
    SeedBillListLayouts(InOutBillListMember());
    fill(db);

    const QString kDb = QStringLiteral("ZIVavuRiroRizi");
    // These three row sets are read once, outside the clock, and stay owned here. The forms get
    // raw pointers to them, so they must outlive every run.
    const auto master = OpenSql(kDb, QStringLiteral("SELECT  *  FROM  SYS_INTO_OUT_MASTER_FIELD_TABLE  ORDER BY FIELD_ORDER"));
    const auto detail = OpenSql(kDb, QStringLiteral("SELECT  *  FROM  SYS_INTO_OUT_DETAIL_FIELD_TABLE ORDER BY FIELD_ORDER"));
    const auto product = OpenSql(kDb, QStringLiteral("SELECT  *  FROM  SYS_ENDPRODUCT_FIELD_TABLE  ORDER BY FIELD_ORDER"));
    TQXQuery bills;
    bills.SQL().SetText(QStringLiteral("SELECT * FROM QX_ENDPRODUCT_MASTER_TABLE ORDER BY BILL_ID"));
    bills.OpenData();

    int failures = 0;
    std::vector<double> window, plain, plainView;
    for (int run = 0; run < kRuns; ++run) {
        // Puts the list back on B000000, whatever row the previous run left it on.
        bills.First();
        QElapsedTimer t;
        t.start();
        // Declared outside the block because the counts are compared after the form is gone.
        int first = 0, second = 0;
        {
            TSelectIntoOutEndproductDetailShowForm form;
            form.BillList = &bills;
            form.Rights.Print = true;
            form.HeaderFieldRows = master.get();
            form.LineFieldRows = detail.get();
            form.ProductFieldRows = product.get();
            // made, shown, painted and stepped are all counted from t.start(), so the cost of one
            // step is the difference between neighbours: made 5 and shown 60 mean that showing
            // took 55 ms.
            const double made = t.nsecsElapsed() / 1e6;
            form.show();
            const double shown = t.nsecsElapsed() / 1e6;
            QImage image(form.size(), QImage::Format_RGB32);
            // Rendering into an image paints at once, without waiting for the event loop.
            form.render(&image);
            const double painted = t.nsecsElapsed() / 1e6;
            // Must be read before the click, since the same Query then holds the next bill's
            // lines.
            first = form.Query->RecordCount();
            // click() runs its handlers before it returns, so the render and the second count
            // below see the next bill without an event loop turn.
            form.button1_next->click();
            const double stepped = t.nsecsElapsed() / 1e6;
            form.render(&image);
            if (qEnvironmentVariableIsSet("BENCH_PARTS"))
                std::fprintf(stderr, "made %.1f shown %.1f painted %.1f stepped %.1f again %.1f\n", made, shown,
                             painted, stepped, t.nsecsElapsed() / 1e6);
            second = form.Query->RecordCount();
            // Taken before the form is destroyed, so its teardown is not counted.
            window.push_back(t.nsecsElapsed() / 1e6);
        }
        // Events left over from the closed window are handled here, before the plain query's clock
        // starts.
        QApplication::processEvents();
        QElapsedTimer p;
        p.start();
        const long long a = plainLines(QStringLiteral("B000000"));
        const long long b = plainLines(QStringLiteral("B000001"));
        plain.push_back(p.nsecsElapsed() / 1e6);
        // At full size this expects 1,000 and 20 from both the window and the plain query. The
        // run's times are kept even when it fails.
        if (first != kBigBill || second != kLinesPerBill || a != first || b != second) {
            std::fprintf(stderr, "the window read %d and %d lines, the plain query %lld and %lld\n", first, second, a, b);
            ++failures;
        }
        QApplication::processEvents();
        p.restart();
        int viewA = 0, viewB = 0;
        {
            // The model is declared before the view, so the view is destroyed first, while its
            // model still exists.
            QStandardItemModel model;
            QTableView view;
            view.resize(818, 560);
            view.setModel(&model);
            viewA = plainModel(model, QStringLiteral("B000000"));
            view.show();
            QImage image(view.size(), QImage::Format_RGB32);
            view.render(&image);
            // The second bill goes into the same model with the view already shown, to match the
            // form stepping from one bill to the next.
            viewB = plainModel(model, QStringLiteral("B000001"));
            view.render(&image);
            plainView.push_back(p.nsecsElapsed() / 1e6);
        }
        QApplication::processEvents();
        if (viewA != first || viewB != second) {
            std::fprintf(stderr, "the window read %d and %d lines, the plain view %d and %d\n", first, second, viewA, viewB);
            ++failures;
        }
    }
    const double w = bench::median(window), p = bench::median(plain), v = bench::median(plainView);
    std::printf("in/out bill display among %d lines (a bill of %d lines, then 下单), median of %d runs\n", kLines,
                kBigBill, kRuns);
    std::printf("  display to first painted row and one 下单: %.1f ms, plain query of the same lines %.1f ms, "
                "ratio %.2f (target within 1.5)\n",
                w, p, w / p);
    // This ratio is window over view, so a figure below 1 means the window was faster.
    std::printf("  the same lines into a QTableView, painted after each bill: %.1f ms, ratio %.2f\n", v, w / v);
    std::printf("line counts agree: %s\n", failures ? "NO" : "yes");
    bills.Close();
    db.close();
    return failures ? 1 : 0;
}
