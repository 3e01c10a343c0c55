// The four line queries on 100,000 lines a family (purchase lines under the provider regions
// and the product types, sale lines under the product types and the client regions): from
// creating the window through its registered form key to its first painted row (the opening
// find answered with all data, the sort question with the bill date, the lines read under
// the tree's root, the columns laid out, the calculated and looked-up fields, row colours and
// footer sums computed, the window rendered once), against a plain query of the same
// statement (every column of every row stepped through the bare SQLite C API and kept as
// values). Medians of a few runs in one run.
#include "BenchSupport.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "analysis/queries/LineQueryFormUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "platform/ui/MessageBox.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int kLines = 100000; // 2,000 under --smoke
constexpr int kRuns = 5;
int failures = 0;

struct QuietBoxes : ui::MessageResponder
{
    ui::MessageAnswer respond(const ui::MessageRequest &r) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        ++failures;
        return ui::MessageAnswer::Ok;
    }
};

// The find at show with all data, then the sort question with its second choice (bill date).
void answerFindAndSort(int left = 2)
{
    if (left == 0)
        return;
    QTimer::singleShot(0, [left] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            answerFindAndSort(left);
            return;
        }
        if (auto *sort = qobject_cast<TSelectItemBase *>(dialog)) {
            sort->RadioGroup->SetItemIndex(1);
            sort->Button_ok->click();
            return;
        }
        for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
            if (b->text().contains(QStringLiteral("全部数据")) && b->isVisible()) {
                answerFindAndSort(left - 1);
                b->click();
                return;
            }
        answerFindAndSort(left); // not shown yet
    });
}

void fill(db::Database &db)
{
    db::Transaction tx;
    db.exec(QStringLiteral("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT) "
                           "VALUES ('U01', 'bench', '否', '有效')"));
    for (const auto &[compose, program] : {std::pair{2, 5}, std::pair{2, 6}, std::pair{1, 6}, std::pair{1, 7}})
        db.execValues(QStringLiteral("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, ADD_RIGHT, "
                                     "EDIT_RIGHT, DElETE_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT, "
                                     "CURRENCY_RIGHT) VALUES ('U01', ?, ?, '是', '是', '是', '是', '是', '是', '是')"),
                      {compose, program});
    for (int r = 1; r <= 9; ++r)
        db.execValues(QStringLiteral("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, "
                                     "PRIOR_ID, ORDER_ID) VALUES (?, ?, 'G001', ?)"),
                      {QStringLiteral("00%1").arg(r), QStringLiteral("类别%1").arg(r), r});
    for (const char *stem : {"PROVIDER", "CLIENT"}) {
        const QString s = QString::fromLatin1(stem);
        for (int r = 1; r <= 9; ++r)
            db.execValues(QStringLiteral("INSERT INTO QX_%1_REGION_TABLE (%1_REGION_ID, %1_REGION_NAME, PRIOR_ID, "
                                         "ORDER_ID) VALUES (?, ?, 'G001', ?)").arg(s),
                          {QStringLiteral("00%1").arg(r), QStringLiteral("区域%1").arg(r), r});
        for (int p = 0; p < 1000; ++p)
            db.execValues(QStringLiteral("INSERT INTO QX_%1_TABLE (%1_RECORD_ID, %1_ID, %1_NAME, %1_REGION_ID) "
                                         "VALUES (?, ?, ?, ?)").arg(s),
                          {QStringLiteral("V%1").arg(p), QStringLiteral("P%1").arg(p, 4, 10, QLatin1Char('0')),
                           QStringLiteral("伙伴%1").arg(p), QStringLiteral("00%1").arg(1 + p % 9)});
    }
    // Four lines a bill.
    const int bills = kLines / 4;
    for (const bool sale : {false, true}) {
        const QString stem = sale ? QStringLiteral("SELL") : QStringLiteral("STOCK");
        const QString partner = sale ? QStringLiteral("CLIENT") : QStringLiteral("PROVIDER");
        db::Statement bill = db.prepare(
            QStringLiteral("INSERT INTO QX_%1_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, %2_REGION_ID, STATUS, "
                           "BILL_DATE, %2_RECORD_ID, BILL_EMPLOYEE_NAME) VALUES (:R, :R, :T, :G, :S, :D, :P, '经办')")
                .arg(stem, partner));
        db::Statement line = db.prepare(
            QStringLiteral("INSERT INTO QX_%1_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_TYPE_ID, "
                           "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, DETAIL_%1_NUMBER, "
                           "DETAIL_%1_PRICE, DETAIL_%1_MONEY, DETAIL_%1_SHOULD_MONEY, %2, DETAIL_%1_COST_PRICE, "
                           "%1_NOTE, CREATE_NAME, CREATE_DATE) VALUES (:R, :N, :G, :ID, :NAME, 'S', '个', :Q, 2.5, "
                           ":M, :M, :M, 1.5, '备注', 'bench', '2024-01-01')")
                .arg(stem, sale ? QStringLiteral("DETAIL_STAX_SHOULD_MONEY") : QStringLiteral("DETAIL_STTAX_SHOULD_MONEY")));
        for (int i = 0; i < bills; ++i) {
            const bool ret = i % 7 == 0;
            const QString record = QStringLiteral("B%1").arg(i, 10, 10, QLatin1Char('0'));
            bill.bind(QStringLiteral("R"), record)
                .bind(QStringLiteral("T"), sale ? (ret ? QStringLiteral("销售退货") : QStringLiteral("销售出库"))
                                                : (ret ? QStringLiteral("采购退货") : QStringLiteral("采购入库")))
                .bind(QStringLiteral("G"), QStringLiteral("00%1").arg(1 + i % 9))
                .bind(QStringLiteral("S"), i % 3 ? QStringLiteral("已审核") : QStringLiteral("未审核"))
                .bind(QStringLiteral("D"), QStringLiteral("2024-%1-%2").arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                               .arg(1 + i % 28, 2, 10, QLatin1Char('0')))
                .bind(QStringLiteral("P"), QStringLiteral("V%1").arg(i % 1000))
                .exec();
            for (int j = 1; j <= 4; ++j) {
                const double q = (ret ? -1 : 1) * (j + i % 5);
                line.bind(QStringLiteral("R"), record)
                    .bind(QStringLiteral("N"), j)
                    .bind(QStringLiteral("G"), QStringLiteral("00%1").arg(1 + (i + j) % 9))
                    .bind(QStringLiteral("ID"), QStringLiteral("E%1").arg((i + j) % 500))
                    .bind(QStringLiteral("NAME"), QStringLiteral("产品%1").arg((i + j) % 500))
                    .bind(QStringLiteral("Q"), q)
                    .bind(QStringLiteral("M"), q * 2.5)
                    .exec();
            }
        }
    }
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    kLines = bench::sized(bench::takeSmoke(argc, argv), kLines, 2000);
    QApplication app(argc, argv);
    QuietBoxes quiet;
    ui::setMessageResponder(&quiet);

    bench::BenchDatabase database;
    InitProgramVariables();
    CurrentUserId = QStringLiteral("U01");
    CurrentUserName = QStringLiteral("bench");
    db::Database &db = database.db();
    fill(db);
    InstallProgramWindows();
    InstallComponentDialogs();
    sqlite3 *raw = bench::openRaw(db.filePath());

    const char *keys[] = {"StockProviderRegionQueryForm", "StockEndproductTypeQueryForm",
                          "SellEndproductTypeQueryForm", "SellClientRegionQueryForm"};
    std::printf("lines: %d per family, median of %d runs\n", kLines, kRuns);
    for (const char *key : keys) {
        std::vector<double> window, plain;
        long long rows = 0;
        int listed = 0;
        QByteArray sql;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer t;
            t.start();
            {
                std::unique_ptr<TLineQueryForm> form(
                    qobject_cast<TLineQueryForm *>(ProgramWindowFactory(QString::fromLatin1(key))({})));
                form->resize(1200, 760);
                answerFindAndSort();
                form->show();
                bench::paint(form.get());
                window.push_back(t.nsecsElapsed() / 1e6);
                listed = form->Query->Active() ? form->Query->RecordCount() : -1;
                sql = form->Statement().sql().toUtf8();
            }
            QApplication::processEvents();
            plain.push_back(bench::plainQuery(raw, sql.constData(), rows, failures));
        }
        if (listed != kLines || rows != kLines) {
            std::fprintf(stderr, "%s: the window listed %d, the plain query %lld of %d lines\n", key, listed, rows,
                         kLines);
            ++failures;
        }
        const double w = bench::median(window), p = bench::median(plain);
        std::printf("%s to first painted row: %.1f ms, plain query of the same statement %.1f ms, ratio %.2f "
                    "(target within 1.5)\n",
                    key, w, p, w / p);
    }
    sqlite3_close(raw);
    return failures ? 1 : 0;
}
