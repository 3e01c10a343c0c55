// The purchase payment management window on 100,000 payments: from creating the window to its
// first painted row (the opening find answered with all data, the list read and joined with
// the providers, the columns laid out, the footer sums computed, the window rendered once),
// against a plain query of the same statement (every column of every row stepped through the
// bare SQLite C API and kept as values); and one approval there (the status dialog answered,
// status and paid amount written in one transaction) against a bare SUM of the bill's approved
// payments and one UPDATE of the bill, and against the same writes bare (the status row too, all
// in one committed transaction). Those two write the values already stored, which the engine
// recognises and leaves off the disk, so the like-for-like baseline is the third: the same
// changes bare (the status approved and withdrawn in turn with approver and date, the bill's
// new sum), each in its committed transaction. The approval is timed from the status dialog's
// answer on (the dialog itself waits for the user). Medians of a few runs in one run.
#include "BenchSupport.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/controls/QXEditUnit.h"
#include "payments/core/PaymentRulesUnit.h"
#include "payments/windows/PayMoneyFormUnit.h"
#include "platform/data/Field.h"

#include <QPushButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int kPayments = 100000; // 2,000 under --smoke
constexpr int kBills = 2000;
constexpr int kRuns = 5;
int failures = 0;

const char *kListSql =
    "SELECT B.PROVIDER_ID,B.PROVIDER_NAME,B.PROVIDER_RELATION_NAME,B.PROVIDER_PHONE,B.PROVIDER_ADD,A.* "
    "FROM QX_STOCK_PAY_MONEY_TABLE A,QX_PROVIDER_TABLE B WHERE A.PROVIDER_RECORD_ID = B.PROVIDER_RECORD_ID "
    " ORDER BY A.STOCK_PAY_DATE,A.STOCK_PAY_ID";

// The bare paid-amount write: SUM of the approved payments of the bill, one UPDATE.
double bareSumAndUpdate(sqlite3 *raw, const char *bill, double &sum)
{
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(raw, "SELECT SUM(STOCK_PAY_MONEY) FROM QX_STOCK_PAY_MONEY_TABLE WHERE STATUS = '已审核' "
                            "AND BILL_RECORD_ID = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, bill, -1, SQLITE_TRANSIENT);
    sum = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : 0;
    sqlite3_finalize(st);
    sqlite3_prepare_v2(raw, "UPDATE QX_STOCK_MASTER_TABLE SET BILL_STOCK_PAY_MONEY = ? WHERE BILL_RECORD_ID = ?", -1,
                       &st, nullptr);
    sqlite3_bind_double(st, 1, sum);
    sqlite3_bind_text(st, 2, bill, -1, SQLITE_TRANSIENT);
    if (const int rc = sqlite3_step(st); rc != SQLITE_DONE) {
        std::fprintf(stderr, "bare update: %s\n", sqlite3_errmsg(raw));
        ++failures;
    }
    sqlite3_finalize(st);
    return t.nsecsElapsed() / 1e6;
}

// The same writes as an approval, bare: the payment's status, approver and date (written back
// as stored), SUM of the bill's approved payments and the UPDATE of the bill, in one committed
// transaction.
double bareApprovalWrites(sqlite3 *raw, const char *payment, const char *bill, double &sum)
{
    QElapsedTimer t;
    t.start();
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(raw, "UPDATE QX_STOCK_PAY_MONEY_TABLE SET STATUS = STATUS, VERIFY_NAME = VERIFY_NAME, "
                            "VERIFY_DATE = VERIFY_DATE WHERE STOCK_PAY_RECORD_ID = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, payment, -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE || sqlite3_changes(raw) != 1) {
        std::fprintf(stderr, "bare status write: %s\n", sqlite3_errmsg(raw));
        ++failures;
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(raw, "SELECT SUM(STOCK_PAY_MONEY) FROM QX_STOCK_PAY_MONEY_TABLE WHERE STATUS = '已审核' "
                            "AND BILL_RECORD_ID = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, bill, -1, SQLITE_TRANSIENT);
    sum = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : 0;
    sqlite3_finalize(st);
    sqlite3_prepare_v2(raw, "UPDATE QX_STOCK_MASTER_TABLE SET BILL_STOCK_PAY_MONEY = ? WHERE BILL_RECORD_ID = ?", -1,
                       &st, nullptr);
    sqlite3_bind_double(st, 1, sum);
    sqlite3_bind_text(st, 2, bill, -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE) {
        std::fprintf(stderr, "bare bill write: %s\n", sqlite3_errmsg(raw));
        ++failures;
    }
    sqlite3_finalize(st);
    if (sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bare commit: %s\n", sqlite3_errmsg(raw));
        ++failures;
    }
    return t.nsecsElapsed() / 1e6;
}

// The same changes as an approval or a withdrawal, bare: the payment's new status, approver
// and date, SUM of the bill's approved payments and the UPDATE of the bill with it, in one
// committed transaction (so the journal and the file are written and synced as for the window).
double bareApprovalChange(sqlite3 *raw, const char *provider, const char *payment, const char *bill,
                          bool approve, double &sum)
{
    QElapsedTimer t;
    t.start();
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(raw, "UPDATE QX_STOCK_PAY_MONEY_TABLE SET STATUS = ?, VERIFY_NAME = ?, VERIFY_DATE = ? "
                            "WHERE PROVIDER_RECORD_ID = ? AND STOCK_PAY_RECORD_ID = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, approve ? "已审核" : "未审核", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, approve ? "bench" : "", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, approve ? "2026-05-04" : "", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 4, provider, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 5, payment, -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE || sqlite3_changes(raw) != 1) {
        std::fprintf(stderr, "bare status change: %s\n", sqlite3_errmsg(raw));
        ++failures;
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(raw, "SELECT SUM(STOCK_PAY_MONEY) FROM QX_STOCK_PAY_MONEY_TABLE WHERE STATUS = '已审核' "
                            "AND BILL_RECORD_ID = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, bill, -1, SQLITE_TRANSIENT);
    sum = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : 0;
    sqlite3_finalize(st);
    sqlite3_prepare_v2(raw, "UPDATE QX_STOCK_MASTER_TABLE SET BILL_STOCK_PAY_MONEY = ? WHERE BILL_RECORD_ID = ?", -1,
                       &st, nullptr);
    sqlite3_bind_double(st, 1, sum);
    sqlite3_bind_text(st, 2, bill, -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE || sqlite3_changes(raw) != 1) {
        std::fprintf(stderr, "bare bill change: %s\n", sqlite3_errmsg(raw));
        ++failures;
    }
    sqlite3_finalize(st);
    if (sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bare commit: %s\n", sqlite3_errmsg(raw));
        ++failures;
    }
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    kPayments = bench::sized(bench::takeSmoke(argc, argv), kPayments, 2000);
    QApplication app(argc, argv);
    bench::QuietBoxes quiet;
    ui::setMessageResponder(&quiet);
    InstallComponentDialogs();

    bench::BenchDatabase database;
    InitProgramVariables();
    CurrentUserId = QStringLiteral("U01");
    CurrentUserName = QStringLiteral("bench");
    CurrentWorkingDate = QStringLiteral("2026-05-04");
    IsAdministrator = false;

    db::Database &db = database.db();
    {
        db::Transaction tx;
        db.exec(QStringLiteral("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT) "
                               "VALUES ('U01', 'bench', '否', '有效')"));
        db.exec(QStringLiteral("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, ADD_RIGHT, "
                               "EDIT_RIGHT, DElETE_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT, "
                               "CURRENCY_RIGHT) VALUES ('U01', 2, 4, '是', '是', '是', '是', '是', '是', '是')"));
        for (int p = 0; p < 200; ++p)
            db.execValues(QStringLiteral("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, "
                                         "PROVIDER_NAME, PROVIDER_REGION_ID) VALUES (?, ?, ?, '001')"),
                          {QStringLiteral("P%1").arg(p, 4, 10, QLatin1Char('0')), QStringLiteral("V%1").arg(p),
                           QStringLiteral("厂商%1").arg(p)});
        for (int b = 0; b < kBills; ++b)
            db.execValues(QStringLiteral("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, "
                                         "PROVIDER_RECORD_ID, BILL_STTAX_SHOULD_MONEY, STATUS) VALUES (?, ?, ?, 100000, '已审核')"),
                          {QStringLiteral("B%1").arg(b, 6, 10, QLatin1Char('0')), QStringLiteral("B%1").arg(b),
                           QStringLiteral("P%1").arg(b % 200, 4, 10, QLatin1Char('0'))});
        db::Statement pay = db.prepare(QStringLiteral(
            "INSERT INTO QX_STOCK_PAY_MONEY_TABLE (PROVIDER_RECORD_ID, STOCK_PAY_RECORD_ID, STOCK_PAY_ID, "
            "BILL_RECORD_ID, PROVIDER_REGION_ID, STOCK_PAY_DATE, STOCK_PAY_MONEY, STOCK_PAY_TEXT_FIELD1, STATUS) "
            "VALUES (:P, :R, :ID, :B, '001', :D, :M, :T, :S)"));
        for (int i = 0; i < kPayments; ++i) {
            const int bill = i % kBills;
            pay.bind(QStringLiteral("P"), QStringLiteral("P%1").arg(bill % 200, 4, 10, QLatin1Char('0')))
                .bind(QStringLiteral("R"), QStringLiteral("R%1").arg(i, 8, 10, QLatin1Char('0')))
                .bind(QStringLiteral("ID"), QStringLiteral("2026%1").arg(i, 6, 10, QLatin1Char('0')))
                .bind(QStringLiteral("B"), QStringLiteral("B%1").arg(bill, 6, 10, QLatin1Char('0')))
                .bind(QStringLiteral("D"), QStringLiteral("2026-%1-%2").arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                               .arg(1 + i % 28, 2, 10, QLatin1Char('0')))
                .bind(QStringLiteral("M"), 10.25 + i % 97)
                .bind(QStringLiteral("T"), QStringLiteral("摘要%1").arg(i % 13))
                .bind(QStringLiteral("S"), i % 2 ? QStringLiteral("已审核") : QStringLiteral("未审核"))
                .exec();
        }
        tx.commit();
    }
    sqlite3 *raw = bench::openRaw(db.filePath(), SQLITE_OPEN_READWRITE);

    std::vector<double> window, plain, approval, first, bare, bareWrites, bareChanges, approvalNoSync,
        bareNoSync;
    long long cells = 0;
    int listed = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        auto *form = new TPayMoneyForm(TPaymentFamily::Purchase);
        form->resize(1200, 760);
        bench::answerFindWithAllData();
        form->show();
        bench::paint(form);
        window.push_back(t.nsecsElapsed() / 1e6);
        listed = form->Query->Active() ? form->Query->RecordCount() : -1;

        // One approval on the first row (unapproved in even runs, withdrawn in odd ones).
        TQXQuery &q = *form->Query;
        q.First();
        const QString bill = q.FieldByName(QStringLiteral("BILL_RECORD_ID"))->AsString();
        const QString payment = q.FieldByName(QStringLiteral("STOCK_PAY_RECORD_ID"))->AsString();
        const QString provider = q.FieldByName(QStringLiteral("PROVIDER_RECORD_ID"))->AsString();
        const bool approve = q.FieldByName(QStringLiteral("STATUS"))->AsString() != kPaymentApproved;
        // The command after its status dialog: status and paid amount in one transaction. The
        // first one of the window (statements prepared, update texts made) and then the
        // median of 20 more, approving and withdrawing in turn.
        std::vector<double> steady;
        for (int k = 0; k <= 20; ++k) {
            const bool on = approve == (k % 2 == 0);
            t.restart();
            if (ChangePaymentStatus(PaymentNames(TPaymentFamily::Purchase), q, form->UpStatus.get(), form->UpdateSQL1,
                                    on ? kPaymentApproved : kPaymentNotApproved) != TStatusChange::Changed)
                ++failures;
            (k == 0 ? first : steady).push_back(t.nsecsElapsed() / 1e6);
        }
        approval.push_back(bench::median(steady));
        // The same with the engine's syncs left out on both sides (this benchmark only): what the
        // program adds to the engine's own work, apart from the disk's wait.
        db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        std::vector<double> unsynced;
        for (int k = 0; k < 20; ++k) {
            const bool on = q.FieldByName(QStringLiteral("STATUS"))->AsString() != kPaymentApproved;
            t.restart();
            if (ChangePaymentStatus(PaymentNames(TPaymentFamily::Purchase), q, form->UpStatus.get(), form->UpdateSQL1,
                                    on ? kPaymentApproved : kPaymentNotApproved) != TStatusChange::Changed)
                ++failures;
            unsynced.push_back(t.nsecsElapsed() / 1e6);
        }
        db.exec(QStringLiteral("PRAGMA synchronous = FULL"));
        approvalNoSync.push_back(bench::median(unsynced));
        const double stored = db.value(QStringLiteral("SELECT BILL_STOCK_PAY_MONEY FROM QX_STOCK_MASTER_TABLE "
                                                      "WHERE BILL_RECORD_ID = :B"), {{QStringLiteral("B"), bill}})
                                  .toDouble();
        if (stored != ApprovedPaymentSum(PaymentNames(TPaymentFamily::Purchase), bill)) {
            std::fprintf(stderr, "the paid amount %.2f is not the sum of the approved payments\n", stored);
            ++failures;
        }
        form->close();
        QApplication::processEvents();

        long long rows = 0;
        int columns = 0;
        plain.push_back(bench::plainQuery(raw, kListSql, rows, failures, &columns));
        cells = rows * columns;
        double sum = 0;
        const QByteArray b = bill.toUtf8();
        std::vector<double> bares;
        for (int k = 0; k <= 20; ++k)
            bares.push_back(bareSumAndUpdate(raw, b.constData(), sum));
        bare.push_back(bench::median(bares));
        const QByteArray pay = payment.toUtf8();
        std::vector<double> writes;
        for (int k = 0; k <= 20; ++k)
            writes.push_back(bareApprovalWrites(raw, pay.constData(), b.constData(), sum));
        bareWrites.push_back(bench::median(writes));
        const QByteArray partner = provider.toUtf8();
        const bool approved = db.value(QStringLiteral("SELECT STATUS FROM QX_STOCK_PAY_MONEY_TABLE WHERE "
                                                      "STOCK_PAY_RECORD_ID = :R"), {{QStringLiteral("R"), payment}})
                                  .toString() == kPaymentApproved;
        std::vector<double> changes;
        for (int k = 0; k <= 20; ++k)
            changes.push_back(bareApprovalChange(raw, partner.constData(), pay.constData(), b.constData(),
                                                 approved == (k % 2 != 0), sum));
        bareChanges.push_back(bench::median(changes));
        sqlite3_exec(raw, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        changes.clear();
        for (int k = 0; k < 20; ++k)
            changes.push_back(bareApprovalChange(raw, partner.constData(), pay.constData(), b.constData(),
                                                 approved == (k % 2 == 0), sum));
        sqlite3_exec(raw, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        bareNoSync.push_back(bench::median(changes));
        if (sum != ApprovedPaymentSum(PaymentNames(TPaymentFamily::Purchase), bill)) {
            std::fprintf(stderr, "the bare paid amount %.2f is not the sum of the approved payments\n", sum);
            ++failures;
        }
    }
    if (listed != kPayments) {
        std::fprintf(stderr, "the window listed %d of %d payments\n", listed, kPayments);
        ++failures;
    }
    if (!quiet.texts.isEmpty()) {
        std::fprintf(stderr, "boxes: %s\n", qPrintable(quiet.texts.join(QStringLiteral(" | "))));
        ++failures;
    }
    sqlite3_close(raw);
    const double w = bench::median(window), p = bench::median(plain), a = bench::median(approval), s = bench::median(bare);
    std::printf("payments: %d on %d bills, median of %d runs\n", kPayments, kBills, kRuns);
    std::printf("management window to first painted row: %.1f ms, plain query of the same rows (%lld values) "
                "%.1f ms, ratio %.2f (target within 2)\n", w, cells, p, w / p);
    std::printf("one approval (status and paid amount in one transaction): %.2f ms, bare SUM and UPDATE of the "
                "value stored %.2f ms, ratio %.2f; the window's first approval %.2f ms, ratio %.2f\n",
                a, s, a / s, bench::median(first), bench::median(first) / s);
    const double bw = bench::median(bareWrites);
    std::printf("one approval against the same writes bare (status row, SUM, bill UPDATE, one committed "
                "transaction; values as stored, so nothing reaches the disk): %.2f ms, ratio %.2f\n", bw, a / bw);
    const double bc = bench::median(bareChanges);
    std::printf("one approval against the same changes bare (status approved and withdrawn in turn, SUM, bill "
                "UPDATE, one committed transaction each): %.2f ms, ratio %.2f (target within 2)\n", bc, a / bc);
    const double an = bench::median(approvalNoSync), bn = bench::median(bareNoSync);
    std::printf("without the engine's disk syncs on either side: one approval %.3f ms, the same changes bare "
                "%.3f ms, ratio %.2f; the syncs are %.0f%% of the approval\n", an, bn, an / bn,
                100.0 * std::max(0.0, a - an) / a);
    return failures ? 1 : 0;
}
