// Approving one bill of a purchase bill list of 100,000 bills (the list's own statement with its
// provider join and calculated fields, shown in a grid, the bill with one line): the approval
// with only the approved row read again by its key, the same approval followed by a read of
// the whole list (as before), and the entry window's approval command, against a bare UPDATE
// of the bill's status through the SQLite C API on the same database file in the same run.
// Best of a few rounds; every approval is taken back untimed.
#include "BenchSize.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXStockUnit.h"
#include "bills/entry/PurchaseBillQueriesUnit.h"
#include "bills/entry/SelectStockEndproductDetailFormUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "platform/data/DataSetModel.h"
#include "platform/db/Database.h"
#include "platform/db/Functions.h"
#include "platform/db/Install.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

int kBills = 100000; // 2,000 under --smoke
constexpr int kRounds = 7; // best of: the machine is shared
// Wrong results are counted here and the run goes on. Any count above zero makes the closing line
// say NO and main return 1.
int failures = 0;

const QString kApproved = QStringLiteral("已审核");
const QString kRule = QStringLiteral("四舍五入");

// The number is padded to seven digits, so 50000 gives B0050000. With equal lengths, ordering the
// ids as text gives the same order as counting the bills.
QString billId(int i) { return QStringLiteral("B%1").arg(i, 7, 10, QLatin1Char('0')); }

// Runs f once and gives its wall time in milliseconds. Checks on the result belong after the call,
// so that they add nothing to the figure.
double timed(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// The bill's status as the list shows it, checked after each timed run.
void expectShown(TQXQuery &header, const QString &id, const QString &status)
{
    if (header.FieldByName(QStringLiteral("BILL_RECORD_ID"))->AsString() != id ||
        header.FieldByName(QStringLiteral("STATUS"))->AsString() != status)
        ++failures;
}

// Back to not approved, untimed, with the list's row read again.
void takeBack(TQXQuery &header, const QString &id)
{
    // The false argument withdraws the approval. Each timed variant must start from a bill that is
    // not approved, so this runs after every one of them and before the next.
    if (!ApproveBill(TBillFamily::Purchase, id, false, 2, kRule))
        ++failures;
    if (!header.RefreshRecord(QStringLiteral("BILL_RECORD_ID")))
        ++failures;
}

// The bare status write, on its own connection.
double bareUpdate(const QString &file, const QString &id)
{
    // A second handle on the same file, opened for this one call. main closes the program's own
    // connection first and opens it again afterwards.
    sqlite3 *h = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &h);
    db::registerFunctions(h);
    // The setting belongs to a connection, so it has to be made on this handle. With FULL, a
    // commit waits until the data has been synced to disk, and that wait is part of the time
    // measured below.
    sqlite3_exec(h, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    // Any first read makes SQLite load the schema. Doing it here keeps that cost out of the timed
    // update.
    sqlite3_exec(h, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    const QByteArray key = id.toUtf8(), status = kApproved.toUtf8();
    double ms = 0;
    // The first pass approves the bill and the second puts 未审核 back, so the bill leaves this
    // function with the status it came with. There is no BEGIN, so each UPDATE commits by itself
    // inside sqlite3_step.
    for (const char *value : {status.constData(), "未审核"}) {
        QElapsedTimer t;
        t.start();
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h,
                           "UPDATE QX_STOCK_MASTER_TABLE SET STATUS = ?1, VERIFY_NAME = 'bench', "
                           "VERIFY_DATE = '2024-03-05' WHERE BILL_RECORD_ID = ?2",
                           -1, &st, nullptr);
        // SQLITE_STATIC means SQLite keeps the pointer and makes no copy. The byte arrays and the
        // literal must therefore outlive the statement, which they do, since it is finalized
        // within the same pass.
        sqlite3_bind_text(st, 1, value, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, key.constData(), int(key.size()), SQLITE_STATIC);
        // An UPDATE that matches no row also ends with SQLITE_DONE, so the change count is needed
        // to prove that exactly one bill was written.
        if (sqlite3_step(st) != SQLITE_DONE || sqlite3_changes(h) != 1)
            ++failures;
        sqlite3_finalize(st);
        // ms is still zero in the first pass only, so the second pass leaves it alone. The figure
        // covers prepare, bind, step with its commit, and finalize.
        if (ms == 0)
            ms = double(t.nsecsElapsed()) / 1e6; // the approving write only
    }
    sqlite3_close(h);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    kBills = bench::sized(bench::takeSmoke(argc, argv), kBills, 2000);
    // Qt picks its platform plugin while QApplication is constructed, so this must be set before
    // the next line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallComponentDialogs();
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("db")));
    db::writeAlias(db::kAliasName, dir.filePath(QStringLiteral("db")),
                   dir.filePath(QStringLiteral("alias.ini")));
    qputenv("DUZAZOR_ALIAS_FILE", QFile::encodeName(dir.filePath(QStringLiteral("alias.ini"))));

    db::Database &db = db::Database::instance();
    db.open();
    db::installSchema(db, QStringLiteral(DUZAZOR_SCHEMA_DIR));
    // The bill in the middle of the list: B0050000 of 100,000, or B0001000 under --smoke.
    const QString target = billId(kBills / 2);
    {
        // One transaction for all the rows. Committed singly, each of the 100,000 inserts would
        // pay for its own sync to disk.
        db::Transaction tx;
        db.exec(QStringLiteral("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, "
                               "DECIMAL_NUMBER) VALUES ('个', 2)"));
        db.exec(QStringLiteral("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, "
                               "PROVIDER_NAME) VALUES ('V1', 'P01', '甲厂')"));
        db.exec(QStringLiteral("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, "
                               "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, "
                               "ENDPRODUCT_COST_PRICE, ENDPRODUCT_NUMBER, ENDPRODUCT_NUMBER_NEW) "
                               "VALUES ('P1', 'P1', '产品', '', '个', 6, 10, 0)"));
        // Prepared once and run for every bill. The :ID value fills both the record id and the
        // bill number, and every bill has the same provider V1, so the join keeps all of them.
        db::Statement bill = db.prepare(QStringLiteral(
            "INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, "
            "PROVIDER_RECORD_ID, BILL_DATE, STATUS, BILL_STOCK_MONEY, BILL_STTAX_SHOULD_MONEY, "
            "BILL_STOCK_PAY_MONEY) VALUES (:ID, :ID, '采购入库', 'V1', '2024-03-05', '未审核', "
            "40, 40, 10)"));
        for (int i = 0; i < kBills; ++i)
            bill.bind(QStringLiteral("ID"), billId(i)).exec();
        // The approved bill alone gets a line: 10 pieces for 40, of the one product inserted
        // above.
        db.exec(QStringLiteral("INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, "
                               "DETAIL_RECORD_ID, ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
                               "ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, DETAIL_STOCK_NUMBER, "
                               "DETAIL_STTAX_SHOULD_MONEY, DETAIL_STOCK_NUMBER_NEW) VALUES "
                               "(:B, 1, '001', 'P1', '产品', '', '个', 10, 40, 0)"),
                {{QStringLiteral("B"), target}});
        tx.commit();
    }
    const QString file = db.filePath();
    CostPriceMethod = 3;
    CurrentUserName = QStringLiteral("bench");
    CurrentWorkingDate = QStringLiteral("2024-03-05");

    TBillQuerySetup setup;
    TQXQuery header, lines;
    SetUpPurchaseBillQueries(setup, header, lines, false);
    header.SetCachedUpdates(true);
    lines.SetCachedUpdates(true);
    // The order is appended to the text the setup produced, which must therefore end where an
    // ORDER BY can follow and name the bill table A. A fixed order is what lets the row number be
    // compared later.
    header.SQL().SetText(header.SQL().Text() + QStringLiteral(" ORDER BY A.BILL_RECORD_ID"));
    header.OpenData();
    // The bill list's grid.
    TDataSource listSource(&header);
    TDataSetModel listModel(&listSource);
    QTableView listGrid;
    listGrid.setModel(&listModel);
    listGrid.resize(800, 400);
    listGrid.show();
    if (!header.Locate(QStringLiteral("BILL_RECORD_ID"), target) || header.RecordCount() != kBills)
        ++failures;
    // Brings the target row into the visible part of the grid, so the timed processEvents calls
    // repaint with that row on view.
    listGrid.scrollTo(listModel.index(header.CurrentRow(), 0));
    QApplication::processEvents();
    const int row = header.CurrentRow();

    // The window works on the same two queries as the list, so its approval shows in header. It
    // holds plain pointers to them and to parts of setup, and being declared last it is destroyed
    // first.
    TSelectStockEndproductDetailForm form;
    form.MasterQuery = &header;
    form.DetailQuery = &lines;
    form.MoneyRoundRule = form.PriceRoundRule = kRule;
    form.UpStatus = &setup.statusOnly;
    form.UpMaster = &setup.full;
    form.Rights = TRightData{true, true, true, true, true, true, true, true};
    form.show();
    QApplication::processEvents();

    std::vector<double> bare, rowOnly, wholeList, window;
    for (int round = 1; round <= kRounds; ++round) {
        // The bare write gets the file to itself. Running it in each round next to the three
        // approvals exposes all four to the same load on the machine.
        db.close();
        bare.push_back(bareUpdate(file, target));
        db.open();
        db.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")); // schema read, untimed

        rowOnly.push_back(timed([&] {
            if (!ApproveBill(TBillFamily::Purchase, target, true, 2, kRule))
                ++failures;
            header.RefreshRecord(QStringLiteral("BILL_RECORD_ID"));
            QApplication::processEvents();
        }));
        expectShown(header, target, kApproved);
        takeBack(header, target);

        wholeList.push_back(timed([&] {
            if (!ApproveBill(TBillFamily::Purchase, target, true, 2, kRule))
                ++failures;
            // Reads the whole list again, after which the cursor has to be put back on the bill by
            // its key. Both belong to the cost of this variant.
            header.Refresh();
            header.Locate(QStringLiteral("BILL_RECORD_ID"), target);
            QApplication::processEvents();
        }));
        expectShown(header, target, kApproved);
        takeBack(header, target);

        // The click below opens a modal dialog and does not return until it is answered. The zero
        // timer is queued beforehand, fires in the dialog's own event loop, picks the approved
        // status and presses OK. If no such dialog is active, that counts as a failure.
        QTimer::singleShot(0, [] {
            auto *status = qobject_cast<TSetStatusForm *>(QApplication::activeModalWidget());
            if (!status) {
                ++failures;
                return;
            }
            status->QXComboBox1->setCurrentText(kApproved);
            status->Button_ok->click();
        });
        window.push_back(timed([&] {
            form.button_Ok->click();
            QApplication::processEvents();
        }));
        expectShown(header, target, kApproved);
        // The approval must also leave the list standing on the same row, not just show the right
        // status.
        if (header.CurrentRow() != row)
            ++failures;
        takeBack(header, target);
        std::printf("  round %d: bare %.2f ms, row %.2f ms, whole list %.2f ms, window %.2f ms\n",
                    round, bare.back(), rowOnly.back(), wholeList.back(), window.back());
    }
    // min_element gives the end iterator for an empty vector, so kRounds must be at least 1.
    const auto best = [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); };
    const double b = best(bare), r = best(rowOnly), l = best(wholeList), w = best(window);
    std::printf("approving one bill of a list of %d bills (best of %d rounds)\n", kBills, kRounds);
    std::printf("  bare UPDATE of the status (SQLite C API):        %9.2f ms\n", b);
    std::printf("  approval, the approved row read again:            %9.2f ms  (ratio %.1f)\n", r, r / b);
    std::printf("  approval, the whole list read again (before):     %9.2f ms  (ratio %.1f)\n", l, l / b);
    std::printf("  entry window's approval command (row read again): %9.2f ms  (ratio %.1f)\n", w, w / b);
    std::printf("  whole list / row only: %.1f\n", l / r);
    // The ratios are for reading only. The exit code depends on the failure count and on the
    // cursor still being on the bill's row.
    const bool ok = failures == 0 && header.CurrentRow() == row;
    std::printf("every approval shown on its row and taken back: %s\n", ok ? "yes" : "NO");
    return ok ? 0 : 1;
}
