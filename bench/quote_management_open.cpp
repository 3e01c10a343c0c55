// The provider quote management window on 100,000 quotes of 1,000 providers: from creating the
// window to its first painted row (the layouts read, the columns laid out, the first find
// answered with all data, every quote read with its provider and the window rendered once),
// and a region reload (a region of the tree selected, its quotes read and painted), each
// against a plain join of the same rows (the window's own statement, every column stepped
// through the bare SQLite C API and kept as values). Medians of a few runs in one run.
#include "BenchSize.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "platform/db/Alias.h"
#include "platform/db/Database.h"
#include "platform/db/Functions.h"
#include "platform/db/Install.h"
#include "platform/ui/MessageBox.h"
#include "subrecords/quotes/QuoteFormUnit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 5;
// Both provider counts, 1,000 and 20, divide evenly by this, so every region holds the same number
// of quotes.
constexpr int kRegions = 10;

struct QuietBoxes : ui::MessageResponder
{
    // Answers at once, so that no message box can stop the run waiting for a user.
    ui::MessageAnswer respond(const ui::MessageRequest &) override { return ui::MessageAnswer::Ok; }
};

// Takes a copy, so sorting leaves the caller's order alone. With five runs it returns the third
// smallest, which one slow run cannot shift far. The list must not be empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Answers the window's first find with "全部数据" once the dialog is up.
void answerFindWithAllData()
{
    // On the heap, because this function returns before the dialog exists; the timer then has to
    // outlive the call and is deleted by its own handler.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        // Until a modal dialog is active there is nothing to answer, and the timer simply tries
        // again 5 ms later.
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
            if (b->text().contains(QString::fromUtf8("全部数据"))) {
                // Stopped before the click, since the click may run more events and the timer must
                // not answer a second dialog. deleteLater is needed because this code runs inside
                // the timer's own signal.
                timer->stop();
                timer->deleteLater();
                b->click();
                return;
            }
    });
    timer->start();
}

// Returns the milliseconds from preparing the statement to its last row and sets rowsRead. If the
// statement does not prepare it returns -1 and leaves rowsRead alone, so a join that never ran
// still shows the starting 0 and fails the row check in main.
double plainJoin(sqlite3 *raw, const db::BoundSql &sql, long long &rowsRead)
{
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql.sql().toUtf8();
    if (sqlite3_prepare_v2(raw, text.constData(), -1, &st, nullptr) != SQLITE_OK)
        return -1;
    std::vector<QByteArray> keep;
    for (int i = 0; i < sql.values().size(); ++i) {
        // Values are bound as text, and SQLite numbers its parameters from 1 where the list starts
        // at 0. SQLITE_TRANSIENT makes SQLite take its own copy, so the buffer need not stay in
        // place.
        keep.push_back(sql.values()[i].toString().toUtf8());
        sqlite3_bind_text(st, i + 1, keep.back().constData(), int(keep.back().size()), SQLITE_TRANSIENT);
    }
    std::vector<std::vector<QVariant>> rows;
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<QVariant> row(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c)
            if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                row[size_t(c)] = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                                   sqlite3_column_bytes(st, c));
            else if (sqlite3_column_type(st, c) == SQLITE_FLOAT)
                row[size_t(c)] = sqlite3_column_double(st, c);
        // Rows are kept until the function returns, so the cost of storing them is measured;
        // freeing them comes after the time is read.
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    rowsRead = qint64(rows.size());
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Read before the row counts are fixed: a full run has 1,000 providers and 100,000 quotes, a
    // smoke run 20 and 2,000.
    const bool smoke = bench::takeSmoke(argc, argv);
    const int providers = bench::sized(smoke, 1000, 20);
    const int perProvider = 100;
    QApplication app(argc, argv);
    QuietBoxes quiet;
    ui::setMessageResponder(&quiet);

    // Holds the database and the alias file of this run and is removed with its contents when main
    // ends.
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("db")));
    db::writeAlias(db::kAliasName, dir.filePath(QStringLiteral("db")), dir.filePath(QStringLiteral("alias.ini")));
    // The alias file is written and named in the environment before the database is opened, so
    // that the run works on the temporary folder.
    qputenv("DUZAZOR_ALIAS_FILE", QFile::encodeName(dir.filePath(QStringLiteral("alias.ini"))));
    InitProgramVariables();
    CurrentUserId = QStringLiteral("U01");
    CurrentUserName = QStringLiteral("bench");
    db::Database &db = db::Database::instance();
    db.open();
    // The tables must exist before the inserts below, and the rights insert also reads its
    // programs from SYS_PROGRAM_TABLE.
    db::installSchema(db, QStringLiteral(DUZAZOR_SCHEMA_DIR));
    {
        db::Transaction tx;
        // Gives the user one row with every right for each program in the table, instead of naming
        // the programs here.
        db.exec(QStringLiteral("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, ADD_RIGHT, EDIT_RIGHT, "
                               "DElETE_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT, CURRENCY_RIGHT) "
                               "SELECT 'U01', COMPOSE_ID, PROGRAM_ID, '是', '是', '是', '是', '是', '是', '是' "
                               "FROM SYS_PROGRAM_TABLE"));
        db.exec(QStringLiteral("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, "
                               "PRIOR_ID, ORDER_ID) VALUES ('001', 'hardware', 'G001', 1)"));
        for (int r = 1; r <= kRegions; ++r)
            db.execValues(QStringLiteral("INSERT INTO QX_PROVIDER_REGION_TABLE (PROVIDER_REGION_ID, "
                                         "PROVIDER_REGION_NAME, PRIOR_ID, ORDER_ID) VALUES (?, ?, 'G001', ?)"),
                          {QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0')), QStringLiteral("region %1").arg(r), r});
        // Providers go round the regions in turn: provider 0 gets region 001, provider 9 gets 010
        // and provider 10 gets 001 again.
        for (int p = 0; p < providers; ++p) {
            const QString provider = QStringLiteral("P%1").arg(p, 5, 10, QLatin1Char('0'));
            db.execValues(QStringLiteral("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, "
                                         "PROVIDER_NAME, PROVIDER_REGION_ID, STATUS) VALUES (?, ?, ?, ?, '未审核')"),
                          {provider, QStringLiteral("V%1").arg(p), QStringLiteral("provider %1").arg(p),
                           QStringLiteral("%1").arg(p % kRegions + 1, 3, 10, QLatin1Char('0'))});
            // The quote id is the provider number times 100 plus n, so it never repeats: provider
            // 12 with n = 7 gives 000000001207.
            for (int n = 0; n < perProvider; ++n)
                db.execValues(QStringLiteral("INSERT INTO QX_PROVIDER_ENDPRODUCT_TABLE (PROVIDER_QUOTE_ID, "
                                             "PROVIDER_RECORD_ID, ENDPRODUCT_TYPE_ID, ENDPRODUCT_QUOTE_DATE, "
                                             "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, "
                                             "ENDPRODUCT_QUOTE_PRICE, ENDPRODUCT_QUOTE_NUMBER) "
                                             "VALUES (?, ?, '001', '2024-03-01', ?, 'M6', 'pcs', ?, 10)"),
                              {QStringLiteral("%1").arg(p * perProvider + n, 12, 10, QLatin1Char('0')), provider,
                               QStringLiteral("product %1").arg(n), 1.5 + n});
        }
        tx.commit();
    }
    const int total = providers * perProvider;
    // 10,000 quotes in a full run and 200 in a smoke run.
    const int inRegion = total / kRegions;
    const TQuoteMember &member = ProviderQuotes();
    // Kept apart from the statement because the region condition has to go in before it. That
    // condition is added with AND, so the text from QuoteListStatement must already end in a
    // condition.
    const QString order = QStringLiteral(" ORDER BY ENDPRODUCT_QUOTE_DATE,ENDPRODUCT_NAME,ENDPRODUCT_STANDARD");
    const db::BoundSql all(QuoteListStatement(member) + order, {});
    // The window's region condition, in the engine's own words.
    const db::BoundSql regional(QuoteListStatement(member) +
                                    QStringLiteral(" AND substr(B.PROVIDER_REGION_ID, 1, 3) = ?") + order,
                                {QStringLiteral("001")});

    std::vector<double> open, reload, plainAll, plainRegion;
    long long allRead = 0, regionRead = 0;
    int shownAll = 0, shownRegion = 0;
    for (int run = 0; run < kRuns; ++run) {
        {
            QElapsedTimer t;
            // Construction, the answered find, the event loop and the first rendering all fall
            // within this time.
            t.start();
            TProviderEndproductForm window;
            // Must come before show(): the timer has to be running already when the find dialog
            // appears.
            answerFindWithAllData();
            window.show();
            QApplication::processEvents();
            // Renders the window into a pixmap, so that painting is measured even where no screen
            // is attached.
            window.grab();
            shownAll = window.Query->RecordCount();
            open.push_back(t.nsecsElapsed() / 1e6);

            QTreeWidgetItem *root = window.QXTreeView->Root();
            // The tree is opened and its events are handled before the clock restarts, so the
            // reload figure covers only the selection, the read and the painting.
            root->setExpanded(true);
            QApplication::processEvents();
            QTreeWidgetItem *first = root->childCount() > 0 ? root->child(0) : nullptr;
            t.restart();
            // Selecting the region is what makes the window read its quotes. With no region in the
            // tree nothing is selected, and the count checked at the end would not be the
            // region's.
            if (first)
                window.QXTreeView->setCurrentItem(first);
            QApplication::processEvents();
            window.grab();
            shownRegion = window.Query->RecordCount();
            reload.push_back(t.nsecsElapsed() / 1e6);
            window.hide();
        }
        // A new read-only connection for each run, apart from the one the window uses.
        sqlite3 *raw = nullptr;
        sqlite3_open_v2(QFile::encodeName(db.filePath()).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
        // SQLite keeps added functions per connection, so they are registered again before the
        // window's statement is prepared here.
        db::registerFunctions(raw);
        plainAll.push_back(plainJoin(raw, all, allRead));
        plainRegion.push_back(plainJoin(raw, regional, regionRead));
        sqlite3_close(raw);
    }
    const double o = median(open), pa = median(plainAll), r = median(reload), pr = median(plainRegion);
    // A plain time of zero or -1 prints a ratio of 0 instead of dividing by it.
    std::printf("provider quote management, %d quotes of %d providers: window to first painted row %.2f ms, "
                "plain join %.2f ms (%lld rows), ratio %.2fx; region reload %.2f ms, plain join %.2f ms "
                "(%lld rows), ratio %.2fx (target 1.5x)\n",
                total, providers, o, pa, allRead, pa > 0 ? o / pa : 0.0, r, pr, regionRead, pr > 0 ? r / pr : 0.0);
    // Compares the counts of the last run. A mismatch means the two sides did not read the same
    // rows, so the ratios would say nothing; a ratio over its target does not fail the run.
    if (shownAll != total || allRead != total || shownRegion != inRegion || regionRead != inRegion) {
        std::fprintf(stderr, "expected %d and %d rows: the window showed %d and %d, the plain joins read %lld and %lld\n",
                     total, inRegion, shownAll, shownRegion, allRead, regionRead);
        return 1;
    }
    return 0;
}
