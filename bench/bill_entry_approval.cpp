// The purchase entry window's approval command on a bill of 1,000 lines (status dialog
// answered, lines posted under the moving weighted average, status written, header row read
// again), against a bare read and update of the same 1,000 product rows through the SQLite C
// API in one transaction, on the same database file in the same run.
#include "BenchSupport.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXStockUnit.h"
#include "bills/entry/PurchaseBillQueriesUnit.h"
#include "bills/entry/SelectStockEndproductDetailFormUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int kLines = 1000; // 50 under --smoke
constexpr int kRounds = 15; // best of: the machine is shared
int failures = 0;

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

} // namespace

int main(int argc, char **argv)
{
    kLines = bench::sized(bench::takeSmoke(argc, argv), kLines, 50);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallComponentDialogs();
    bench::BenchDatabase database;

    db::Database &db = database.db();
    bench::fillOneBill(db, kLines, true);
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
        bare.push_back(bench::bareWeightedPosting(file, kLines, 1, failures));
        bench::bareWeightedPosting(file, kLines, -1, failures);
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
            line.bind(QStringLiteral("L"), i + 1).bind(QStringLiteral("ID"), bench::productCode(i))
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
