// The four per-partner sums (payments and bills per provider, receipts and bills per client),
// each on 100,000 payments, receipts or bills of 500 partners under ten top-level regions of
// three levels, opened to their first painted row (the find answered with all data, the sort
// question with its first choice, the grid rendered once), against one GROUP BY written here
// over the same rows, read into memory, in the same run; the ratio printed per window.
#include "BenchSupport.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "analysis/queries/LineQueryFormUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

int kRows = 100000; // 1,000 under --smoke
constexpr int kPartners = 500;
const int kRuns = bench::runs(5);

// The find answered with all data, then the sort question with OK.
void answerFindAndSort()
{
    bench::whenModal([](QDialog *find) {
        bench::whenModal([](QDialog *sort) {
            for (QAbstractButton *b : sort->findChildren<QAbstractButton *>())
                if (b->isVisible() && (b->text().contains(QStringLiteral("全部数据")) ||
                                       b->text().contains(QStringLiteral("确定")))) {
                    b->click();
                    return;
                }
            sort->reject();
        });
        for (QAbstractButton *b : find->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->text().contains(QStringLiteral("全部数据"))) {
                b->click();
                return;
            }
        find->reject();
    });
}

QString region(int partner)
{
    const int top = partner % 10, mid = partner / 10 % 3, leaf = partner / 30 % 3;
    return QStringLiteral("%1%2%3").arg(top + 1, 3, 10, QChar(u'0')).arg(mid + 1, 3, 10, QChar(u'0')).arg(leaf + 1, 3, 10, QChar(u'0'));
}

void fill(db::Database &db)
{
    db::Transaction tx;
    for (const char *p : {"PROVIDER", "CLIENT"}) {
        for (int top = 1; top <= 10; ++top)
            for (int mid = 1; mid <= 3; ++mid)
                for (int leaf = 0; leaf <= 3; ++leaf) {
                    const QString t = QStringLiteral("%1").arg(top, 3, 10, QChar(u'0'));
                    const QString m = t + QStringLiteral("%1").arg(mid, 3, 10, QChar(u'0'));
                    const QString code = leaf ? m + QStringLiteral("%1").arg(leaf, 3, 10, QChar(u'0')) : m;
                    const QString prior = leaf ? m : t;
                    db.execValues(QStringLiteral("INSERT INTO QX_%1_REGION_TABLE (%1_REGION_ID, %1_REGION_NAME, "
                                                 "PRIOR_ID, ORDER_ID) VALUES (?, ?, ?, 1)")
                                      .arg(p),
                                  {code, code, prior});
                    if (mid == 1 && leaf == 0)
                        db.execValues(QStringLiteral("INSERT INTO QX_%1_REGION_TABLE (%1_REGION_ID, %1_REGION_NAME, "
                                                     "PRIOR_ID, ORDER_ID) VALUES (?, ?, 'G001', ?)")
                                          .arg(p),
                                      {t, t, top});
                }
        for (int k = 0; k < kPartners; ++k)
            db.execValues(QStringLiteral("INSERT INTO QX_%1_TABLE (%1_RECORD_ID, %1_ID, %1_NAME, %1_REGION_ID) "
                                         "VALUES (?, ?, ?, ?)")
                              .arg(p),
                          {QStringLiteral("P%1").arg(k), QStringLiteral("V%1").arg(k, 4, 10, QChar(u'0')),
                           QStringLiteral("N%1").arg(k), region(k)});
    }
    for (const auto &[stem, p] : {std::pair{"STOCK", "PROVIDER"}, std::pair{"SELL", "CLIENT"}}) {
        db::Statement pay = db.prepare(QStringLiteral("INSERT INTO QX_%1_PAY_MONEY_TABLE (%1_PAY_RECORD_ID, "
                                                      "%2_RECORD_ID, %2_REGION_ID, %1_PAY_DATE, %1_PAY_MONEY, "
                                                      "%1_PAY_NUMBER_FIELD1, STATUS) VALUES (?, ?, ?, ?, ?, ?, ?)")
                                           .arg(stem, p));
        const QString total = QString::fromLatin1(stem) == QLatin1String("STOCK") ? "BILL_STTAX_SHOULD_MONEY"
                                                                                  : "BILL_SETAX_SHOULD_MONEY";
        db::Statement bill = db.prepare(QStringLiteral("INSERT INTO QX_%1_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, "
                                                       "BILL_TYPE, STATUS, BILL_DATE, %2_RECORD_ID, %2_REGION_ID, "
                                                       "BILL_%1_MONEY, %3, BILL_%1_PAY_MONEY) VALUES "
                                                       "(?, ?, '', ?, ?, ?, ?, ?, ?, ?)")
                                            .arg(stem, p, total));
        for (int i = 0; i < kRows; ++i) {
            const int partner = i % kPartners;
            const QString status = QString::fromUtf8(i % 2 ? "未审核" : "已审核");
            const QString date = QStringLiteral("2026-%1-10").arg(1 + i % 12, 2, 10, QChar(u'0'));
            pay.bindValues({QStringLiteral("R%1").arg(i), QStringLiteral("P%1").arg(partner), region(partner), date,
                            1.25 * (i % 97), i % 5, status});
            pay.exec();
            pay.reset();
            bill.bindValues({QStringLiteral("B%1").arg(i), QStringLiteral("B%1").arg(i), status, date,
                             QStringLiteral("P%1").arg(partner), region(partner), 10.0 + i % 89, 11.7 + i % 89,
                             i % 3 ? QVariant(5.0) : QVariant()});
            bill.exec();
            bill.reset();
        }
    }
    // In/out bills over forty in/out types (ten top-level types with three children each).
    QStringList types;
    for (int top = 1; top <= 10; ++top) {
        const QString t = QStringLiteral("%1").arg(top, 3, 10, QChar(u'0'));
        db.execValues(QStringLiteral("INSERT INTO QX_INTO_TYPE_TABLE (INTO_TYPE_ID, INTO_TYPE_NAME, PRIOR_ID, "
                                     "ORDER_ID) VALUES (?, ?, 'G001', ?)"),
                      {t, t, top});
        types << t;
        for (int mid = 1; mid <= 3; ++mid) {
            const QString m = t + QStringLiteral("%1").arg(mid, 3, 10, QChar(u'0'));
            db.execValues(QStringLiteral("INSERT INTO QX_INTO_TYPE_TABLE (INTO_TYPE_ID, INTO_TYPE_NAME, PRIOR_ID, "
                                         "ORDER_ID) VALUES (?, ?, ?, ?)"),
                          {m, m, t, mid});
            types << m;
        }
    }
    db::Statement inOut = db.prepare(QStringLiteral("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, "
                                                    "BILL_TYPE, STATUS, BILL_DATE, INTO_TYPE_ID, BILL_INTO_MONEY, "
                                                    "BILL_OUT_MONEY) VALUES (?, ?, ?, '已审核', ?, ?, ?, ?)"));
    for (int i = 0; i < kRows; ++i) {
        const bool into = i % 3 != 0;
        inOut.bindValues({QStringLiteral("M%1").arg(i), QStringLiteral("M%1").arg(i),
                          QString::fromUtf8(into ? "入库单据" : "出库单据"),
                          QStringLiteral("2026-%1-10").arg(1 + i % 12, 2, 10, QChar(u'0')), types[i % types.size()],
                          into ? QVariant(10.5 + i % 71) : QVariant(), into ? QVariant() : QVariant(3.0 + i % 13)});
        inOut.exec();
        inOut.reset();
    }
    tx.commit();
}

// The GROUP BY written here, every row read into memory; its first sum's total.
double plainQuery(const QString &sql, long long &rows, double &total)
{
    std::vector<std::vector<QVariant>> read;
    const double ms = bench::readRows(sql, {}, rows, &read);
    total = 0;
    for (const auto &r : read)
        total += r[3].toDouble();
    return ms;
}

struct Window
{
    const char *formKey, *program, *sum, *sql;
    int rows = 0; // rows listed (0: one per partner)
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool smoke = bench::takeSmoke(argc, argv);
    kRows = bench::sized(smoke, kRows, 1000);
    QApplication app(argc, argv);
    bench::QuietBoxes quiet;
    ui::setMessageResponder(&quiet);
    bench::BenchDatabase database;
    db::Database &db = database.db();
    InitProgramVariables();
    PurchasePaymentMode = SaleReceiptMode = 1;
    CurrentUserId = QStringLiteral("U01");
    CurrentUserName = QStringLiteral("bench");
    InstallProgramWindows();
    InstallComponentDialogs();
    fill(db);

    const Window windows[] = {
        {"StockPayMoneySumForm", "产品采购付款统计报表", "STOCK_PAY_MONEY",
         "SELECT B.PROVIDER_ID, B.PROVIDER_NAME, B.PROVIDER_RECORD_ID, SUM(A.STOCK_PAY_MONEY), "
         "SUM(A.STOCK_PAY_NUMBER_FIELD1) FROM QX_STOCK_PAY_MONEY_TABLE A JOIN QX_PROVIDER_TABLE B ON "
         "A.PROVIDER_RECORD_ID = B.PROVIDER_RECORD_ID GROUP BY B.PROVIDER_RECORD_ID ORDER BY B.PROVIDER_ID"},
        {"SellPayMoneySumForm", "产品销售收款统计报表", "SELL_PAY_MONEY",
         "SELECT B.CLIENT_ID, B.CLIENT_NAME, B.CLIENT_RECORD_ID, SUM(A.SELL_PAY_MONEY), SUM(A.SELL_PAY_NUMBER_FIELD1) "
         "FROM QX_SELL_PAY_MONEY_TABLE A JOIN QX_CLIENT_TABLE B ON A.CLIENT_RECORD_ID = B.CLIENT_RECORD_ID "
         "GROUP BY B.CLIENT_RECORD_ID ORDER BY B.CLIENT_ID"},
        {"StockProviderSumForm", "产品采购单据统计报表", "BILL_STTAX_SHOULD_MONEY",
         "SELECT B.PROVIDER_ID, B.PROVIDER_NAME, B.PROVIDER_RECORD_ID, SUM(A.BILL_STTAX_SHOULD_MONEY), "
         "SUM(A.BILL_STOCK_MONEY), SUM(A.BILL_STOCK_PAY_MONEY), TOTAL(A.BILL_STTAX_SHOULD_MONEY) - "
         "TOTAL(A.BILL_STOCK_PAY_MONEY) FROM QX_STOCK_MASTER_TABLE A JOIN QX_PROVIDER_TABLE B ON "
         "A.PROVIDER_RECORD_ID = B.PROVIDER_RECORD_ID GROUP BY B.PROVIDER_RECORD_ID ORDER BY B.PROVIDER_ID"},
        {"SellClientSumForm", "产品销售单据统计报表", "BILL_SETAX_SHOULD_MONEY",
         "SELECT B.CLIENT_ID, B.CLIENT_NAME, B.CLIENT_RECORD_ID, SUM(A.BILL_SETAX_SHOULD_MONEY), "
         "SUM(A.BILL_SELL_MONEY), SUM(A.BILL_SELL_PAY_MONEY), TOTAL(A.BILL_SETAX_SHOULD_MONEY) - "
         "TOTAL(A.BILL_SELL_PAY_MONEY) FROM QX_SELL_MASTER_TABLE A JOIN QX_CLIENT_TABLE B ON "
         "A.CLIENT_RECORD_ID = B.CLIENT_RECORD_ID GROUP BY B.CLIENT_RECORD_ID ORDER BY B.CLIENT_ID"},
        {"IntOutBillSumForm", "产品入出库单据统计报表", "BILL_INTO_MONEY",
         "SELECT A.INTO_TYPE_ID, T.INTO_TYPE_NAME, NULL, SUM(A.BILL_INTO_MONEY), SUM(A.BILL_OUT_MONEY) FROM "
         "QX_ENDPRODUCT_MASTER_TABLE A LEFT JOIN QX_INTO_TYPE_TABLE T ON T.INTO_TYPE_ID = A.INTO_TYPE_ID "
         "GROUP BY A.INTO_TYPE_ID ORDER BY SUM(A.BILL_INTO_MONEY)",
         40},
    };
    {
        db::Transaction tx;
        db.exec(QStringLiteral("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT) "
                               "VALUES ('U01', 'bench', '否', '有效')"));
        for (const Window &w : windows)
            db.execValues(QStringLiteral("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, ADD_RIGHT, "
                                         "EDIT_RIGHT, DElETE_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT, "
                                         "CURRENCY_RIGHT) SELECT 'U01', COMPOSE_ID, PROGRAM_ID, '是', '是', '是', "
                                         "'是', '是', '是', '是' FROM SYS_PROGRAM_TABLE WHERE PROGRAM_NAME = ?"),
                          {QString::fromUtf8(w.program)});
        tx.commit();
    }

    int failures = 0;
    for (const Window &w : windows) {
        std::vector<double> window, plain;
        long long rows = 0;
        int listed = 0;
        double shownTotal = 0, plainTotal = 0;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer t;
            t.start();
            {
                std::unique_ptr<TLineQueryForm> form(
                    qobject_cast<TLineQueryForm *>(ProgramWindowFactory(QString::fromLatin1(w.formKey))({})));
                answerFindAndSort();
                form->show();
                bench::paint(form.get());
                window.push_back(t.nsecsElapsed() / 1e6);
                listed = form->Query->Active() ? form->Query->RecordCount() : -1;
                shownTotal = 0;
                if (listed > 0)
                    for (form->Query->First(); !form->Query->Eof(); form->Query->Next())
                        shownTotal += form->Query->FieldByName(QString::fromLatin1(w.sum))->AsFloat();
            }
            QApplication::processEvents();
            plain.push_back(plainQuery(QString::fromUtf8(w.sql), rows, plainTotal));
        }
        const int expected = w.rows ? w.rows : kPartners;
        if (listed != expected || rows != expected || std::abs(shownTotal - plainTotal) > 0.005) {
            std::fprintf(stderr, "%s: the window listed %d (total %.2f), the GROUP BY %lld (total %.2f)\n",
                         w.formKey, listed, shownTotal, rows, plainTotal);
            ++failures;
        }
        const double wm = bench::median(window), pm = bench::median(plain);
        std::printf("%s on %d rows to first painted row: %.1f ms, hand-written GROUP BY %.1f ms, ratio %.2f "
                    "(target within 1.5)\n",
                    w.formKey, kRows, wm, pm, wm / pm);
    }
    for (const QString &text : quiet.texts)
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    return failures ? 1 : 0;
}
