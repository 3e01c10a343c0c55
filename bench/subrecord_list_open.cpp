// One client's affair list among 100,000 affairs of 1,000 clients: from creating the list
// window to its first painted row (the configuration read, the columns laid out, the client's
// rows read and the window rendered once), against a plain query of the same rows (the list's
// own statement, every column stepped through the bare SQLite C API and kept as values, on a
// connection whose schema is read already). Also the floor, "a plain window of the same
// rows": a bare widget of the list's size holding a table view of the same rows and the
// columns the list shows at their widths, from reading the rows to the same first paint.
// Medians of a few runs in one run.
#include "BenchSize.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/db/Alias.h"
#include "platform/db/Database.h"
#include "platform/db/Functions.h"
#include "platform/db/Install.h"
#include "platform/ui/MessageBox.h"
#include "subrecords/lists/SubrecordListFormUnit.h"
#include "subrecords/lists/members/SubrecordListMembers.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int kRuns = bench::runs(5);

struct QuietBoxes : ui::MessageResponder
{
    ui::MessageAnswer respond(const ui::MessageRequest &) override { return ui::MessageAnswer::Ok; }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

using Rows = std::vector<std::vector<QVariant>>;

Rows readRows(sqlite3 *raw, const QString &sql, const QString &client)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(raw, text.constData(), -1, &st, nullptr) != SQLITE_OK)
        return {};
    const QByteArray key = client.toUtf8();
    sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
    Rows rows;
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<QVariant> row(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c)
            if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                row[size_t(c)] = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                                   sqlite3_column_bytes(st, c));
            else if (sqlite3_column_type(st, c) == SQLITE_FLOAT)
                row[size_t(c)] = sqlite3_column_double(st, c);
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return rows;
}

double plainQuery(sqlite3 *raw, const QString &sql, const QString &client, long long &rowsRead)
{
    QElapsedTimer t;
    t.start();
    const Rows rows = readRows(raw, sql, client);
    rowsRead = qint64(rows.size());
    // The rows are freed after the time is taken.
    return t.nsecsElapsed() / 1e6;
}

// The columns the list shows: the statement's column, the title and the width.
struct ShownColumn
{
    int source = -1;
    QString title;
    int width = 0;
};

// The least model of the rows: the shown columns' values as text.
class PlainModel : public QAbstractTableModel
{
public:
    PlainModel(Rows rows, const std::vector<ShownColumn> &columns) : m_rows(std::move(rows)), m_columns(columns) {}
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return m_rows[size_t(index.row())][size_t(m_columns[size_t(index.column())].source)].toString();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return {};
        return m_columns[size_t(section)].title;
    }

private:
    Rows m_rows;
    const std::vector<ShownColumn> &m_columns;
};

std::vector<ShownColumn> shownColumnsOf(TSubrecordListForm &list, sqlite3 *raw, const QString &sql)
{
    std::vector<ShownColumn> shown;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(raw, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        return shown;
    for (int i = 0; i < list.DBGrid->ColumnCount(); ++i) {
        if (!list.DBGrid->ColumnVisible(i))
            continue;
        ShownColumn c;
        const QByteArray name = list.DBGrid->ColumnField(i)->FieldName().toUtf8();
        for (int k = 0; k < sqlite3_column_count(st); ++k)
            if (name == sqlite3_column_name(st, k))
                c.source = k;
        c.title = list.DBGrid->ColumnField(i)->DisplayLabel();
        c.width = list.DBGrid->ColumnWidth(i);
        if (c.source >= 0)
            shown.push_back(c);
    }
    sqlite3_finalize(st);
    return shown;
}

double plainWindow(sqlite3 *raw, const QString &sql, const QString &client, const std::vector<ShownColumn> &columns,
                   const QSize &size, int &rowsShown)
{
    QElapsedTimer t;
    t.start();
    QWidget window;
    window.setFixedSize(size); // as the list window is
    auto *layout = new QVBoxLayout(&window);
    auto *view = new QTableView(&window);
    layout->addWidget(view);
    PlainModel model(readRows(raw, sql, client), columns);
    view->setModel(&model);
    view->verticalHeader()->hide();
    for (size_t c = 0; c < columns.size(); ++c)
        view->setColumnWidth(int(c), columns[c].width);
    window.show();
    QApplication::processEvents();
    window.grab();
    rowsShown = model.rowCount({});
    const double ms = t.nsecsElapsed() / 1e6;
    window.hide();
    view->setModel(nullptr);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool smoke = bench::takeSmoke(argc, argv);
    const int clients = bench::sized(smoke, 1000, 20);
    const int perClient = 100;
    QApplication app(argc, argv);
    QuietBoxes quiet;
    ui::setMessageResponder(&quiet);

    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("db")));
    db::writeAlias(db::kAliasName, dir.filePath(QStringLiteral("db")), dir.filePath(QStringLiteral("alias.ini")));
    qputenv("DUZAZOR_ALIAS_FILE", QFile::encodeName(dir.filePath(QStringLiteral("alias.ini"))));
    InitProgramVariables();
    CurrentUserId = QStringLiteral("U01");
    CurrentUserName = QStringLiteral("bench");
    db::Database &db = db::Database::instance();
    db.open();
    db::installSchema(db, QStringLiteral(DUZAZOR_SCHEMA_DIR));
    {
        db::Transaction tx;
        for (int c = 0; c < clients; ++c)
            for (int n = 0; n < perClient; ++n)
                db.execValues(QStringLiteral("INSERT INTO QX_CLIENT_DEMAND_TABLE (CLIENT_RECORD_ID, DEMAND_RECORD_ID, "
                                             "DEMAND_ID, DEMAND_NAME, DEMAND_DATE_FIELD1, DEMAND_TEXT_FIELD11, STATUS) "
                                             "VALUES (?, ?, ?, ?, '2024-03-01', '已处理', ?)"),
                              {QStringLiteral("C%1").arg(c, 5, 10, QLatin1Char('0')),
                               QStringLiteral("A%1").arg(c * perClient + n, 12, 10, QLatin1Char('0')),
                               QStringLiteral("N%1").arg(c * perClient + n), QStringLiteral("affair %1").arg(n),
                               n % 2 ? QStringLiteral("已审核") : QStringLiteral("未审核")});
        tx.commit();
    }
    const QString client = QStringLiteral("C%1").arg(clients / 2, 5, 10, QLatin1Char('0'));

    // The plain query's connection is opened and its schema read before any timing, as the
    // window's connection has it: the figure is the statement alone.
    const QString kPlainSql =
        QStringLiteral("SELECT * FROM QX_CLIENT_DEMAND_TABLE WHERE CLIENT_RECORD_ID = ? ORDER BY DEMAND_ID");
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(db.filePath()).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    db::registerFunctions(raw);
    std::vector<double> window, plain, floor;
    long long rowsRead = 0;
    (void)plainQuery(raw, kPlainSql, client, rowsRead);
    // The floor's columns and size as the first timed list shows them.
    std::vector<ShownColumn> shownColumns;
    QSize listSize;
    int shown = 0, floorShown = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        {
            TSubrecordListForm list(ClientDemandListMember());
            list.OwnerRecordId = client;
            list.Rights.Add = list.Rights.Edit = list.Rights.Browse = true;
            list.show();
            QApplication::processEvents();
            list.grab();
            shown = list.Query->RecordCount();
            window.push_back(t.nsecsElapsed() / 1e6);
            if (run == 0) {
                shownColumns = shownColumnsOf(list, raw, kPlainSql);
                listSize = list.size();
            }
            list.hide();
        }
        plain.push_back(plainQuery(raw, kPlainSql, client, rowsRead));
        floor.push_back(plainWindow(raw, kPlainSql, client, shownColumns, listSize, floorShown));
    }
    sqlite3_close(raw);
    const double w = median(window), p = median(plain), f = median(floor);
    std::printf("client affair list, %d affairs of %d clients: window to first painted row %.2f ms, "
                "plain query %.2f ms (%lld rows), ratio %.2fx (target 1.5x)\n",
                clients * perClient, clients, w, p, rowsRead, p > 0 ? w / p : 0.0);
    std::printf("a plain window of the same rows (%zu columns): %.2f ms, the list window at %.2fx of it\n",
                shownColumns.size(), f, f > 0 ? w / f : 0.0);
    if (shown != perClient || rowsRead != perClient || floorShown != perClient) {
        std::fprintf(stderr, "expected %d rows, the window showed %d, the plain query read %lld, the plain window %d\n",
                     perClient, shown, rowsRead, floorShown);
        return 1;
    }
    return 0;
}
