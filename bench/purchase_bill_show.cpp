// The purchase bill window that reads its own header: a bill of 2,000 lines from the window's
// creation to its first painted row, against a plain query of the same lines read into a
// QStandardItemModel and painted by a QTableView; and 500 steps (下单) through a line list of
// 500 rows over 50 bills (header and lines read again at every step), against the same plain
// reads of each step's header row and lines. Same database file, same run.
#include "BenchSupport.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "bills/display/PurchaseBillShowFormsUnit.h"
#include "bills/lists/BillListColumnsUnit.h"
#include "bills/lists/BillListMemberUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int kLines = 2000;  // 100 under --smoke
int kSteps = 500;   // 20 under --smoke
constexpr int kBills = 50;
const int kRuns = bench::runs(5);

// The lines of a bill read by a plain statement into a model; its row count.
int plainRead(QStandardItemModel &model, const QString &bill)
{
    return bench::readLinesIntoModel(model, "QX_STOCK_DETAIL_TABLE", bill);
}

void plainHeader(const QString &bill)
{
    db::Statement st = db::Database::instance().prepare(QStringLiteral(
        "SELECT A.*, B.PROVIDER_ID, B.PROVIDER_NAME FROM QX_STOCK_MASTER_TABLE A INNER JOIN "
        "QX_PROVIDER_TABLE B ON A.PROVIDER_RECORD_ID = B.PROVIDER_RECORD_ID WHERE A.BILL_RECORD_ID = :B"));
    st.bind(QStringLiteral("B"), bill);
    while (st.step())
        for (int c = 0; c < st.columnCount(); ++c)
            (void)st.value(c);
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = bench::takeSmoke(argc, argv);
    kLines = bench::sized(smoke, kLines, 100);
    kSteps = bench::sized(smoke, kSteps, 20);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallComponentDialogs();
    bench::BenchDatabase database;
    db::Database &db = database.db();
    CurrentUserId = QStringLiteral("U01");
    {
        db::Transaction tx;
        db.exec(QStringLiteral("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, "
                               "PROVIDER_NAME) VALUES ('V1', 'P01', '甲厂')"));
        db::Statement bill = db.prepare(QStringLiteral(
            "INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, PROVIDER_RECORD_ID, "
            "BILL_DATE, STATUS, BILL_STTAX_SHOULD_MONEY) VALUES (:B, :B, :T, 'V1', '2024-03-05', '未审核', -40)"));
        db::Statement line = db.prepare(QStringLiteral(
            "INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
            "ENDPRODUCT_NAME, ENDPRODUCT_UNIT, DETAIL_STOCK_NUMBER, DETAIL_STOCK_PRICE, DETAIL_STOCK_MONEY, "
            "DETAIL_STOCK_SHOULD_MONEY, DETAIL_STTAX_SHOULD_MONEY) VALUES (:B, :L, :ID, :ID, '个', -4, 10, -40, "
            "-36, -36)"));
        bill.bind(QStringLiteral("B"), QStringLiteral("BIG")).bind(QStringLiteral("T"), QStringLiteral("采购退货")).exec();
        for (int i = 0; i < kLines; ++i)
            line.bind(QStringLiteral("B"), QStringLiteral("BIG")).bind(QStringLiteral("L"), i + 1)
                .bind(QStringLiteral("ID"), QStringLiteral("P%1").arg(i)).exec();
        for (int b = 0; b < kBills; ++b) {
            const QString id = QStringLiteral("S%1").arg(b, 2, 10, QLatin1Char('0'));
            bill.bind(QStringLiteral("B"), id)
                .bind(QStringLiteral("T"), b % 2 ? QStringLiteral("采购退货") : QStringLiteral("采购入库"))
                .exec();
            for (int i = 0; i < 10; ++i)
                line.bind(QStringLiteral("B"), id).bind(QStringLiteral("L"), i + 1)
                    .bind(QStringLiteral("ID"), QStringLiteral("Q%1").arg(i)).exec();
        }
        tx.commit();
    }
    int failures = 0;
    // The layouts the opening hands over.
    SeedBillListLayouts(PurchaseBillListMember());
    TQXQuery headerRows, lineRows;
    headerRows.SQL().SetText(QStringLiteral("SELECT * FROM SYS_STOCK_MASTER_FIELD_TABLE ORDER BY FIELD_ORDER"));
    lineRows.SQL().SetText(QStringLiteral("SELECT * FROM SYS_STOCK_DETAIL_FIELD_TABLE ORDER BY FIELD_ORDER"));
    headerRows.OpenData();
    lineRows.OpenData();

    // ---- a bill of kLines lines to its first painted row --------------------------------
    TQXQuery oneLine;
    oneLine.SQL().SetText(QStringLiteral("SELECT * FROM QX_STOCK_DETAIL_TABLE WHERE BILL_RECORD_ID = 'BIG' "
                                         "AND DETAIL_RECORD_ID = 1"));
    oneLine.OpenData();
    std::vector<double> window, plain;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        {
            TShowStockEndproductDetailForm form;
            form.BillList = &oneLine;
            form.HeaderFieldRows = &headerRows;
            form.LineFieldRows = &lineRows;
            form.show();
            bench::paint(&form);
            window.push_back(t.nsecsElapsed() / 1e6);
            if (form.Query->RecordCount() != kLines ||
                form.Query->FieldByName(QStringLiteral("NDETAIL_STOCK_NUMBER"))->AsString() != QStringLiteral("4"))
                ++failures;
        }
        QApplication::processEvents();
        t.restart();
        {
            QStandardItemModel model;
            plainHeader(QStringLiteral("BIG"));
            if (plainRead(model, QStringLiteral("BIG")) != kLines)
                ++failures;
            QTableView view;
            view.resize(818, 560);
            view.setModel(&model);
            view.show();
            bench::paint(&view);
            plain.push_back(t.nsecsElapsed() / 1e6);
        }
        QApplication::processEvents();
    }

    // ---- steps through a line list -------------------------------------------------------
    TQXQuery lineList;
    lineList.SQL().SetText(QStringLiteral("SELECT * FROM QX_STOCK_DETAIL_TABLE WHERE BILL_RECORD_ID <> 'BIG' "
                                          "ORDER BY BILL_RECORD_ID, DETAIL_RECORD_ID"));
    lineList.OpenData();
    std::vector<QString> stepBills;
    for (lineList.First(); !lineList.Eof(); lineList.Next())
        stepBills.push_back(lineList.FieldByName(QStringLiteral("BILL_RECORD_ID"))->AsString());
    std::vector<double> steps, plainSteps, stampReads;
    for (int run = 0; run < kRuns; ++run) {
        lineList.First();
        TShowStockEndproductDetailForm form;
        form.BillList = &lineList;
        form.HeaderFieldRows = &headerRows;
        form.LineFieldRows = &lineRows;
        form.show();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        for (int s = 0; s < kSteps; ++s) {
            if (lineList.RecNo() == lineList.RecordCount())
                form.button1_first->click();
            else
                form.button1_next->click();
        }
        steps.push_back(t.nsecsElapsed() / 1e6);
        if (form.Query->RecordCount() != 10)
            ++failures;
        QStandardItemModel model;
        t.restart();
        std::size_t row = 0;
        for (int s = 0; s < kSteps; ++s) {
            row = row + 1 < stepBills.size() ? row + 1 : 0;
            plainHeader(stepBills[row]);
            plainRead(model, stepBills[row]);
        }
        plainSteps.push_back(t.nsecsElapsed() / 1e6);
        // The grid's stored layout is looked up twice a step (by the lines query and by the
        // grid's lay-out), each time after a read of the database's stamp, so that a layout
        // another program stored shows: those reads alone.
        t.restart();
        for (int s = 0; s < 2 * kSteps; ++s)
            (void)db.value(QStringLiteral("PRAGMA data_version"));
        stampReads.push_back(t.nsecsElapsed() / 1e6);
    }

    const double w = bench::median(window), p = bench::median(plain), s = bench::median(steps), ps = bench::median(plainSteps),
                 stamps = bench::median(stampReads);
    std::printf("bill of %d lines to its first painted row: window %.2f ms, plain query into a "
                "QTableView %.2f ms, ratio %.2f (target within 1.5)\n",
                kLines, w, p, w / p);
    std::printf("%d steps through a line list of %zu rows: window %.2f ms, plain header and line "
                "queries %.2f ms, ratio %.2f (target within 1.5); of it the layout's stamp reads "
                "(PRAGMA data_version, two a step) %.2f ms, %.2f of the ratio\n",
                kSteps, stepBills.size(), s, ps, s / ps, stamps, stamps / ps);
    std::printf("result checks: %s\n", failures ? "FAILED" : "ok");
    return failures ? 1 : 0;
}
