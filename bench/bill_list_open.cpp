// The bill management windows on 100,000 bills (purchase, sale, then in/out): from creating the window
// to its first painted row (the opening find answered with all data, the list read under the
// region root, the columns laid out, the calculated fields, row colours and footer sums
// computed, the window rendered once), against a plain query of the same rows (the list's own
// statement, every column of every row stepped through the bare SQLite C API and kept as
// values). Then the purchase bills of one provider (100,000 of them, the provider register's
// list standing on it) to their first painted row, against the plain query of that list's
// statement. Medians of a few runs in one run.
#include "BenchSupport.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "bills/lists/members/IntoOutEndproductFormUnit.h"
#include "bills/lists/members/SelectProviderStockFormUnit.h"
#include "bills/lists/members/StockEndproductFormUnit.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

int kBills = 100000; // 2,000 under --smoke
constexpr int kRuns = 5;
int failures = 0;

// One window kind together with the statement its list is measured against. The statement is
// written out by hand, so a change to the window's own query has to be repeated here, or the ratio
// compares different work.
struct Family
{
    const char *name;
    const char *sql;
    // Returns a new window that the caller owns; the measuring loop puts it straight into a
    // unique_ptr.
    std::function<TBillListForm *()> make;
};

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is just the default: a value already in the environment is kept, so
    // the windows can also be timed on a real display. It has to be set before QApplication is
    // constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    kBills = bench::sized(bench::takeSmoke(argc, argv), kBills, 2000);
    QApplication app(argc, argv);
    bench::QuietBoxes quiet;
    // Only the address is handed over, so quiet has to live as long as windows may show messages.
    // It is a local of main and lasts to the end.
    ui::setMessageResponder(&quiet);
    bench::BenchDatabase database;
    InitProgramVariables();
    // The same id as in the user and rights rows inserted below, which give this user every listed
    // right.
    CurrentUserId = QStringLiteral("U01");
    CurrentUserName = QStringLiteral("bench");
    db::Database &db = database.db();
    {
        // All tables are filled in one transaction, so some 300,000 bills cost one commit and not
        // one each.
        db::Transaction tx;
        db.exec(QStringLiteral("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT) "
                               "VALUES ('U01', 'bench', '否', '有效')"));
        for (const auto &[compose, program] : {std::pair{1, 3}, std::pair{2, 3}, std::pair{3, 1}})
            db.execValues(QStringLiteral("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, "
                                         "ADD_RIGHT, EDIT_RIGHT, DElETE_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, "
                                         "VERIFY_RIGHT, CURRENCY_RIGHT) VALUES ('U01', ?, ?, '是', '是', "
                                         "'是', '是', '是', '是', '是')"),
                          {compose, program});
        // Nine types, 001 to 009. The bills below pick theirs with 1 + i % 9, so each one refers
        // to a type that exists.
        for (int r = 1; r <= 9; ++r)
            db.execValues(QStringLiteral("INSERT INTO QX_INTO_TYPE_TABLE (INTO_TYPE_ID, INTO_TYPE_NAME, "
                                         "PRIOR_ID, ORDER_ID) VALUES (?, ?, 'G001', ?)"),
                          {QStringLiteral("00%1").arg(r), QStringLiteral("类别%1").arg(r), r});
        {
            db::Statement bill = db.prepare(QStringLiteral(
                "INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, INTO_TYPE_ID, "
                "STATUS, BILL_DATE, BILL_INTO_MONEY, BILL_INT_TAX_SHOULD_MONEY, BILL_OUT_MONEY, "
                "BILL_OUT_TAX_SHOULD_MONEY, BILL_EMPLOYEE_NAME, BILL_TEXT_NOTE, CREATE_NAME, CREATE_DATE) "
                "VALUES (:R, :ID, :T, :G, :S, :D, :IM, :IT, :OM, :OT, '经办', :NOTE, 'bench', '2024-01-01')"));
            for (int i = 0; i < kBills; ++i) {
                // Every third bill goes out and has its money in the two OUT columns; the others
                // use the INTO columns, and the unused pair is zero. Bill 0 is out with 100 and
                // 117, bill 1 is in with 101 and 118.
                const bool out = i % 3 == 0;
                bill.bind(QStringLiteral("R"), QStringLiteral("B%1").arg(i, 10, 10, QLatin1Char('0')))
                    .bind(QStringLiteral("ID"), QStringLiteral("N%1").arg(i, 8, 10, QLatin1Char('0')))
                    .bind(QStringLiteral("T"), out ? QStringLiteral("出库单据") : QStringLiteral("入库单据"))
                    .bind(QStringLiteral("G"), QStringLiteral("00%1").arg(1 + i % 9))
                    .bind(QStringLiteral("S"), i % 4 ? QStringLiteral("已审核") : QStringLiteral("未审核"))
                    .bind(QStringLiteral("D"), QStringLiteral("2024-%1-%2").arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                                   .arg(1 + i % 28, 2, 10, QLatin1Char('0')))
                    .bind(QStringLiteral("IM"), out ? 0.0 : 100.0 + i % 97)
                    .bind(QStringLiteral("IT"), out ? 0.0 : 117.0 + i % 89)
                    .bind(QStringLiteral("OM"), out ? 100.0 + i % 97 : 0.0)
                    .bind(QStringLiteral("OT"), out ? 117.0 + i % 89 : 0.0)
                    .bind(QStringLiteral("NOTE"), QStringLiteral("备注%1").arg(i % 31))
                    .exec();
            }
        }
        // The provider and client tables differ only in this stem, so one set of statements fills
        // both, with the stem put in for every %1.
        for (const char *stem : {"PROVIDER", "CLIENT"}) {
            const QString s = QString::fromLatin1(stem);
            for (int r = 1; r <= 9; ++r)
                db.execValues(QStringLiteral("INSERT INTO QX_%1_REGION_TABLE (%1_REGION_ID, %1_REGION_NAME, "
                                             "PRIOR_ID, ORDER_ID) VALUES (?, ?, 'G001', ?)").arg(s),
                              {QStringLiteral("00%1").arg(r), QStringLiteral("区域%1").arg(r), r});
            // Partners V0 to V999. The bills take theirs with i % 1000, so the inner join in the
            // lists drops no bill and the row counts can be held against kBills.
            for (int p = 0; p < 1000; ++p)
                db.execValues(QStringLiteral("INSERT INTO QX_%1_TABLE (%1_RECORD_ID, %1_ID, %1_NAME, "
                                             "%1_PHONE, %1_ADD) VALUES (?, ?, ?, ' 123 ', '地址')").arg(s),
                              {QStringLiteral("V%1").arg(p), QStringLiteral("P%1").arg(p, 4, 10, QLatin1Char('0')),
                               QStringLiteral("伙伴%1").arg(p)});
        }
        // The purchase and sale bills share one insert. Each tuple gives the table, the partner
        // stem and the three money columns that differ.
        for (const auto &[table, partner, money, due, paid] :
             {std::tuple{"QX_STOCK_MASTER_TABLE", "PROVIDER", "BILL_STOCK_MONEY", "BILL_STTAX_SHOULD_MONEY",
                         "BILL_STOCK_PAY_MONEY"},
              std::tuple{"QX_SELL_MASTER_TABLE", "CLIENT", "BILL_SELL_MONEY", "BILL_SETAX_SHOULD_MONEY",
                         "BILL_SELL_PAY_MONEY"}}) {
            db::Statement bill = db.prepare(
                QStringLiteral("INSERT INTO %1 (BILL_RECORD_ID, BILL_ID, BILL_TYPE, %2_REGION_ID, STATUS, "
                               "BILL_DATE, %2_RECORD_ID, %3, %4, %5, BILL_EMPLOYEE_NAME, BILL_TEXT_NOTE, "
                               "CREATE_NAME, CREATE_DATE) VALUES (:R, :ID, :T, :G, :S, :D, :P, :M, :DUE, "
                               ":PAID, '经办', :NOTE, 'bench', '2024-01-01')")
                    .arg(QString::fromLatin1(table), QString::fromLatin1(partner),
                         QString::fromLatin1(money), QString::fromLatin1(due), QString::fromLatin1(paid)));
            // Taken from the table name, and used only to choose between the purchase and sale
            // names of the bill types.
            const bool purchase = QString::fromLatin1(table).contains(QLatin1String("STOCK"));
            for (int i = 0; i < kBills; ++i) {
                // Every seventh bill is a return, with all its amounts negative. Bill 14 gets
                // -114, a due amount of -131 and -14 paid, so the footer sums have both signs to
                // add.
                const bool ret = i % 7 == 0;
                const double sign = ret ? -1 : 1;
                bill.bind(QStringLiteral("R"), QStringLiteral("B%1").arg(i, 10, 10, QLatin1Char('0')))
                    .bind(QStringLiteral("ID"), QStringLiteral("N%1").arg(i, 8, 10, QLatin1Char('0')))
                    .bind(QStringLiteral("T"), purchase ? (ret ? QStringLiteral("采购退货") : QStringLiteral("采购入库"))
                                                        : (ret ? QStringLiteral("销售退货") : QStringLiteral("销售出库")))
                    .bind(QStringLiteral("G"), QStringLiteral("00%1").arg(1 + i % 9))
                    .bind(QStringLiteral("S"), i % 3 ? QStringLiteral("已审核") : QStringLiteral("未审核"))
                    .bind(QStringLiteral("D"), QStringLiteral("2024-%1-%2").arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                                   .arg(1 + i % 28, 2, 10, QLatin1Char('0')))
                    .bind(QStringLiteral("P"), QStringLiteral("V%1").arg(i % 1000))
                    .bind(QStringLiteral("M"), sign * (100 + i % 97))
                    .bind(QStringLiteral("DUE"), sign * (117 + i % 89))
                    .bind(QStringLiteral("PAID"), sign * (i % 50))
                    .bind(QStringLiteral("NOTE"), QStringLiteral("备注%1").arg(i % 31))
                    .exec();
            }
        }
        tx.commit();
    }
    // A separate connection for the plain queries. It sees committed rows only, so it comes after
    // the commit above.
    sqlite3 *raw = bench::openRaw(db.filePath());

    const Family families[] = {
        {"purchase",
         "SELECT A.*,B.PROVIDER_ID,B.PROVIDER_NAME,B.PROVIDER_RELATION_NAME,B.PROVIDER_PHONE,B.PROVIDER_ADD "
         "FROM QX_STOCK_MASTER_TABLE A,QX_PROVIDER_TABLE B WHERE A.PROVIDER_RECORD_ID = B.PROVIDER_RECORD_ID "
         " ORDER BY A.BILL_ID,A.BILL_DATE",
         [] { return new TStockEndproductForm; }},
        {"sale",
         "SELECT A.*,B.CLIENT_ID,B.CLIENT_NAME,B.CLIENT_RELATION_NAME,B.CLIENT_PHONE,B.CLIENT_ADD "
         "FROM QX_SELL_MASTER_TABLE A,QX_CLIENT_TABLE B WHERE A.CLIENT_RECORD_ID = B.CLIENT_RECORD_ID "
         " ORDER BY A.BILL_ID,A.BILL_DATE",
         [] { return new TSellEndproductForm; }},
        {"in/out",
         "SELECT * FROM QX_ENDPRODUCT_MASTER_TABLE   ORDER BY BILL_ID,BILL_DATE",
         [] { return new TIntoOutEndproductForm; }},
    };
    std::printf("bills: %d per family, median of %d runs\n", kBills, kRuns);
    for (const Family &f : families) {
        std::vector<double> window, plain;
        long long rows = 0;
        int listed = 0;
        for (int run = 0; run < kRuns; ++run) {
            // The clock starts before the window is made, so construction, the find, the read of
            // the list and the first painting all count.
            QElapsedTimer t;
            t.start();
            {
                // The inner block destroys the window before the next run. That happens after the
                // time was taken, so closing is not measured.
                std::unique_ptr<TBillListForm> form(f.make());
                form->resize(1200, 760);
                // Arranged before show(), so the answer is in place when the opening window asks
                // what to find.
                bench::answerFindWithAllData();
                form->show();
                bench::paint(form.get());
                window.push_back(t.nsecsElapsed() / 1e6);
                // An inactive query gives -1, which can never equal kBills and so is reported as a
                // failure below.
                listed = form->Query->Active() ? form->Query->RecordCount() : -1;
            }
            // Handles events the closed window left behind, so that they fall into neither this
            // plain query nor the next run's time.
            QApplication::processEvents();
            plain.push_back(bench::plainQuery(raw, f.sql, rows, failures));
        }
        // Both counts are those of the last run. A wrong count means the two times belong to
        // different amounts of work, so it fails the run; a poor ratio is just printed.
        if (listed != kBills || rows != kBills) {
            std::fprintf(stderr, "%s: the window listed %d, the plain query %lld of %d bills\n", f.name,
                         listed, rows, kBills);
            ++failures;
        }
        const double w = bench::median(window), p = bench::median(plain);
        std::printf("%s list to first painted row: %.1f ms, plain query of the same rows %.1f ms, "
                    "ratio %.2f (target within 2)\n",
                    f.name, w, p, w / p);
    }

    // The bills of one provider: as many again, all of provider VONE.
    {
        // This must stay after the loop above. It doubles the purchase table, and the purchase
        // list would then show 200,000 bills and miss its expected count.
        db::Transaction tx;
        db.exec(QStringLiteral("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, "
                               "PROVIDER_REGION_ID) VALUES ('VONE', 'P9999', '一家厂', '001')"));
        // Copies every purchase bill to the new provider. The O in front keeps the record ids
        // distinct, so B0000000005 becomes OB0000000005, while the bill numbers repeat. The WHERE
        // leaves out rows that already belong to VONE, so exactly kBills are added.
        db.exec(QStringLiteral("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, "
                               "PROVIDER_REGION_ID, STATUS, BILL_DATE, PROVIDER_RECORD_ID, BILL_STOCK_MONEY, "
                               "BILL_STTAX_SHOULD_MONEY, BILL_STOCK_PAY_MONEY, BILL_EMPLOYEE_NAME, BILL_TEXT_NOTE, "
                               "CREATE_NAME, CREATE_DATE) SELECT 'O' || BILL_RECORD_ID, BILL_ID, BILL_TYPE, '001', "
                               "STATUS, BILL_DATE, 'VONE', BILL_STOCK_MONEY, BILL_STTAX_SHOULD_MONEY, "
                               "BILL_STOCK_PAY_MONEY, BILL_EMPLOYEE_NAME, BILL_TEXT_NOTE, CREATE_NAME, CREATE_DATE "
                               "FROM QX_STOCK_MASTER_TABLE WHERE PROVIDER_RECORD_ID <> 'VONE'"));
        tx.commit();
    }
    {
        // The same join as the purchase list, narrowed to one provider and ordered by date before
        // number, the other way round from the list above.
        const char *sql =
            "SELECT A.*,B.PROVIDER_ID,B.PROVIDER_NAME,B.PROVIDER_RELATION_NAME,B.PROVIDER_PHONE,B.PROVIDER_ADD "
            "FROM QX_STOCK_MASTER_TABLE A,QX_PROVIDER_TABLE B WHERE A.PROVIDER_RECORD_ID = B.PROVIDER_RECORD_ID "
            " AND A.PROVIDER_RECORD_ID = 'VONE' ORDER BY A.BILL_DATE,A.BILL_ID";
        // Stands in for the provider register: a query with one row, opened once outside the
        // timing. The window is given a pointer to it, so it has to outlive every run.
        TQXQuery providers;
        providers.SQL().SetText(QStringLiteral("SELECT * FROM QX_PROVIDER_TABLE WHERE PROVIDER_RECORD_ID = 'VONE'"));
        providers.Open();
        std::vector<double> window, plain;
        long long rows = 0;
        int listed = 0;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer t;
            t.start();
            {
                TSelectProviderStockForm form;
                // The rights and the provider data are set before show(), since the window is to
                // list that provider's bills as it opens.
                form.Rights = TRightData{true, true, true, true, true, true, true, true};
                form.ProviderData = &providers;
                form.show();
                bench::paint(&form);
                window.push_back(t.nsecsElapsed() / 1e6);
                listed = form.Query->Active() ? form.Query->RecordCount() : -1;
            }
            QApplication::processEvents();
            plain.push_back(bench::plainQuery(raw, sql, rows, failures));
        }
        if (listed != kBills || rows != kBills) {
            std::fprintf(stderr, "one provider: the window listed %d, the plain query %lld of %d bills\n",
                         listed, rows, kBills);
            ++failures;
        }
        const double w = bench::median(window), p = bench::median(plain);
        std::printf("one provider's bills to first painted row: %.1f ms, plain query of the same rows "
                    "%.1f ms, ratio %.2f (target within 1.5)\n",
                    w, p, w / p);
    }
    // The last plain query is done, and each handle opened through the C API has to be closed by
    // hand.
    sqlite3_close(raw);
    // Failures come from the row counts and from the counter handed to the plain queries. Times
    // and ratios do not affect the exit code.
    return failures ? 1 : 0;
}
