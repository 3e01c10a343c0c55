// The purchase entry window's approval command on a bill of 1,000 lines (status dialog
// answered, lines posted under the moving weighted average, status written, header row read
// again), against a bare read and update of the same 1,000 product rows through the SQLite C
// API in one transaction, on the same database file in the same run.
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
#include "platform/db/Database.h"
#include "platform/db/Functions.h"
#include "platform/db/Install.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int kLines = 1000; // 50 under --smoke
constexpr int kRounds = 15; // best of: the machine is shared
int failures = 0;

QString code(int i) { return QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')); }

// The window's command; the status dialog is answered "已审核" as soon as it is up.
double viaWindow(TSelectStockEndproductDetailForm &form, TQXQuery &header)
{
    QTimer::singleShot(0, [] {
        auto *status = qobject_cast<TSetStatusForm *>(QApplication::activeModalWidget());
        if (!status) {
            ++failures;
            return;
        }
        status->QXComboBox1->setCurrentText(QStringLiteral("已审核"));
        status->Button_ok->click();
    });
    QElapsedTimer t;
    t.start();
    form.button_Ok->click();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (header.FieldByName(QStringLiteral("STATUS"))->AsString() != QStringLiteral("已审核"))
        ++failures;
    // Taken back, untimed, so that every round starts from the same stock.
    if (!ApproveBill(TBillFamily::Purchase, QStringLiteral("B1"), false, 2, QStringLiteral("四舍五入")))
        ++failures;
    header.Refresh();
    return ms;
}

// The same reads of cost and stock and the same updates, written by hand; `sign` posts or
// takes back.
double viaBareSqlite(const QString &file, double sign)
{
    sqlite3 *h = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &h);
    db::registerFunctions(h);
    sqlite3_exec(h, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    // The schema is read by the first statement: read here, untimed, as the program's long
    // open connection has it read.
    sqlite3_exec(h, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    std::vector<QByteArray> codes, names;
    for (int i = 0; i < kLines; ++i) {
        codes.push_back(code(i).toUtf8());
        names.push_back(QStringLiteral("产品%1").arg(i).toUtf8());
    }
    QElapsedTimer t;
    t.start();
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
            sqlite3_bind_text(st, 1, codes[size_t(i)].constData(), int(codes[size_t(i)].size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 2, names[size_t(i)].constData(), int(names[size_t(i)].size()), SQLITE_STATIC);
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
        if (sqlite3_step(write) != SQLITE_DONE)
            ++failures;
        sqlite3_reset(write);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    sqlite3_close(h);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    kLines = bench::sized(bench::takeSmoke(argc, argv), kLines, 50);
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
    {
        db::Transaction tx;
        db.exec(QStringLiteral("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, "
                               "DECIMAL_NUMBER) VALUES ('个', 2)"));
        db.exec(QStringLiteral("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, "
                               "PROVIDER_NAME) VALUES ('V1', 'P01', '甲厂')"));
        db.exec(QStringLiteral("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, "
                               "BILL_TYPE, PROVIDER_RECORD_ID, BILL_DATE, STATUS) VALUES "
                               "('B1', 'B1', '采购入库', 'V1', '2024-03-05', '未审核')"));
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
    CostPriceMethod = 3;
    CurrentUserName = QStringLiteral("bench");
    CurrentWorkingDate = QStringLiteral("2024-03-05");

    TBillQuerySetup setup;
    TQXQuery header, lines;
    SetUpPurchaseBillQueries(setup, header, lines, false);
    header.SetCachedUpdates(true);
    lines.SetCachedUpdates(true);
    header.OpenData();
    TSelectStockEndproductDetailForm form;
    form.MasterQuery = &header;
    form.DetailQuery = &lines;
    form.MoneyRoundRule = form.PriceRoundRule = QStringLiteral("四舍五入");
    form.UpStatus = &setup.statusOnly;
    form.UpMaster = &setup.full;
    form.Rights = TRightData{true, true, true, true, true, true, true, true};
    form.show();
    QApplication::processEvents();

    std::vector<double> window, bare;
    for (int round = 1; round <= kRounds; ++round) {
        // The bare run posts and takes back at once, leaving the stock as it was.
        db.close();
        bare.push_back(viaBareSqlite(file, 1));
        viaBareSqlite(file, -1);
        db.open();
        db.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")); // schema read, untimed
        window.push_back(viaWindow(form, header));
        std::printf("  round %d: bare %.1f ms, window %.1f ms\n", round, bare.back(), window.back());
    }
    const double w = *std::min_element(window.begin(), window.end());
    const double b = *std::min_element(bare.begin(), bare.end());
    std::printf("approving a purchase bill of %d lines (best of %d rounds)\n", kLines, kRounds);
    std::printf("  bare SQLite C API (read + update per product): %8.1f ms\n", b);
    std::printf("  entry window's approval command:              %8.1f ms\n", w);
    std::printf("  ratio window/bare: %.2f (target: within 2)\n", w / b);
    // The in/out member: an in-bill of the same 1,000 lines approved by the one command
    // (group C posts like a purchase), taken back untimed after every round.
    {
        db::Transaction tx;
        db.exec(QStringLiteral("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, "
                               "BILL_TYPE, INTO_TYPE_ID, BILL_DATE, STATUS) VALUES ('I1', 'I1', "
                               "'入库单据', 'G001001', '2024-03-05', '未审核')"));
        db::Statement line = db.prepare(QStringLiteral(
            "INSERT INTO QX_ENDPRODUCT_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
            "ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, "
            "ENDPRODUCT_UNIT, DETAIL_INTO_NUMBER, DETAIL_I_TAX_SHOULD_MONEY, DETAIL_INTO_NUMBER_NEW, "
            "DETAIL_OUT_NUMBER, DETAIL_O_TAX_SHOULD_MONEY, DETAIL_OUT_NUMBER_NEW) VALUES ('I1', :L, "
            "'001', :ID, :NAME, '', '个', 10, 40, 0, 0, 0, 0)"));
        for (int i = 0; i < kLines; ++i)
            line.bind(QStringLiteral("L"), i + 1).bind(QStringLiteral("ID"), code(i))
                .bind(QStringLiteral("NAME"), QStringLiteral("产品%1").arg(i)).exec();
        tx.commit();
    }
    std::vector<double> inOut;
    for (int round = 1; round <= kRounds; ++round) {
        QElapsedTimer t;
        t.start();
        if (!ApproveBill(TBillFamily::InOut, QStringLiteral("I1"), true, 2, QStringLiteral("四舍五入")))
            ++failures;
        inOut.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!ApproveBill(TBillFamily::InOut, QStringLiteral("I1"), false, 2, QStringLiteral("四舍五入")))
            ++failures;
    }
    const double io = *std::min_element(inOut.begin(), inOut.end());
    std::printf("  in/out bill approval (ApproveBill, group C):  %8.1f ms\n", io);
    std::printf("  ratio in/out/bare: %.2f (target: within 2)\n", io / b);
    const qint64 restored = db.value(QStringLiteral(
        "SELECT COUNT(*) FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_NUMBER = 10")).toLongLong();
    const bool ok = failures == 0 && restored == kLines;
    std::printf("every approval ran and every stock is back at 10: %s\n", ok ? "yes" : "NO");
    return ok ? 0 : 1;
}
