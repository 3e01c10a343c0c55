// 10,000 rows appended and saved through TQXQuery (a counter key, a given status and user, a
// duplicate check of the key and a must-exist check of the client, written through by the row
// condition) against plain parameterised INSERTs of the same rows, and against the same INSERTs
// with the same two check SELECTs written by hand (then also with the record-id check a save
// keeps: the row read by its key, the insert in a savepoint, the row found again), each run in
// one transaction on the same file in the same run. The part of the ratio the record-id check
// takes is printed beside it. Inside one transaction the data set reads the key's counter once
// and goes on from the keys it gave; what a counter SELECT for every key would cost by hand is
// printed too.
#include "BenchSupport.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int kRows = 10000; // 300 under --smoke
constexpr int kClients = 100;

struct Timing
{
    double wall = 0, cpu = 0;
    double append = 0; // of which appending with the generated values (the counter query)
};

QString billId(int i) { return QStringLiteral("B%1").arg(i, 9, 10, QLatin1Char('0')); }
QString clientId(int i) { return QStringLiteral("C%1").arg(i % kClients, 3, 10, QLatin1Char('0')); }

void emptyBills()
{
    db::Database::instance().exec(QStringLiteral("DELETE FROM QX_BENCH_BILL_TABLE"));
}

Timing viaInserts()
{
    db::Database &db = db::Database::instance();
    emptyBills();
    QElapsedTimer t;
    t.start();
    const double c0 = bench::cpuMs();
    db::Transaction tx;
    db::Statement ins = db.prepare(QStringLiteral(
        "INSERT INTO QX_BENCH_BILL_TABLE (BILL_RECORD_ID, CLIENT_ID, AMOUNT, STATUS, "
        "CREATE_NAME) VALUES (:ID, :CLIENT, :AMOUNT, :STATUS, :NAME)"));
    for (int i = 0; i < kRows; ++i) {
        ins.bind(QStringLiteral("ID"), billId(i + 1))
            .bind(QStringLiteral("CLIENT"), clientId(i))
            .bind(QStringLiteral("AMOUNT"), double(i) * 1.5)
            .bind(QStringLiteral("STATUS"), QStringLiteral("未审核"))
            .bind(QStringLiteral("NAME"), QStringLiteral("张三"))
            .exec();
    }
    tx.commit();
    return {double(t.nsecsElapsed()) / 1e6, bench::cpuMs() - c0};
}

int storedRows()
{
    return db::Database::instance()
        .value(QStringLiteral("SELECT COUNT(*) FROM QX_BENCH_BILL_TABLE"))
        .toInt();
}

// What the INSERTs are preceded and followed by, step by step up to what TQXQuery runs.
enum class Steps
{
    Checks,  // that the key is new and that the client exists
    Counter, // ... and a counter SELECT for every key before them
    Safety,  // the checks and the record-id check: the row read by its key first, the insert
             // in a savepoint of its own, the row found again by its key before it goes
};

// The INSERTs with the SELECTs TQXQuery runs, written by hand through the same database layer.
Timing viaCheckedInserts(Steps steps, bool &ok)
{
    db::Database &db = db::Database::instance();
    emptyBills();
    QElapsedTimer t;
    t.start();
    const double c0 = bench::cpuMs();
    db::Transaction tx;
    db::Statement counter = db.prepare(QStringLiteral(
        "SELECT MAX(substr(BILL_RECORD_ID, 2, 9)) FROM QX_BENCH_BILL_TABLE "
        "WHERE substr(BILL_RECORD_ID, 1, 1) = ?"));
    db::Statement keyCheck = db.prepare(QStringLiteral(
        "SELECT BILL_RECORD_ID FROM QX_BENCH_BILL_TABLE WHERE BILL_RECORD_ID = ?"));
    db::Statement clientCheck = db.prepare(QStringLiteral(
        "SELECT CLIENT_ID FROM QX_BENCH_CLIENT_TABLE WHERE CLIENT_ID = ?"));
    bench::HandRecordIdCheck recordId(db, QStringLiteral("QX_BENCH_BILL_TABLE"),
                                      QStringLiteral("BILL_RECORD_ID"));
    db::Statement ins = db.prepare(QStringLiteral(
        "INSERT INTO QX_BENCH_BILL_TABLE (BILL_RECORD_ID, CLIENT_ID, AMOUNT, STATUS, "
        "CREATE_NAME) VALUES (:ID, :CLIENT, :AMOUNT, :STATUS, :NAME)"));
    for (int i = 0; i < kRows; ++i) {
        int next = i + 1;
        if (steps == Steps::Counter) {
            counter.bindValues({QStringLiteral("B")});
            next = counter.step() ? counter.text(0).toInt() + 1 : 1;
            counter.reset();
        }
        const QString id = billId(next);
        const QString client = clientId(i);
        keyCheck.bindValues({id});
        const bool taken = keyCheck.step();
        keyCheck.reset();
        clientCheck.bindValues({client});
        const bool known = clientCheck.step();
        clientCheck.reset();
        if (taken || !known) {
            ok = false;
            continue;
        }
        if (steps == Steps::Safety)
            ok = recordId.before(id) && ok;
        ins.bind(QStringLiteral("ID"), id)
            .bind(QStringLiteral("CLIENT"), client)
            .bind(QStringLiteral("AMOUNT"), double(i) * 1.5)
            .bind(QStringLiteral("STATUS"), QStringLiteral("未审核"))
            .bind(QStringLiteral("NAME"), QStringLiteral("张三"))
            .exec();
        if (steps == Steps::Safety)
            ok = recordId.after(id) && ok;
    }
    tx.commit();
    const Timing r{double(t.nsecsElapsed()) / 1e6, bench::cpuMs() - c0};
    ok = ok && storedRows() == kRows;
    return r;
}

Timing viaQuery(bool &ok)
{
    emptyBills();
    TUpdateSQL update;
    update.ModifySQL().SetLines(
        {QStringLiteral("update QX_BENCH_BILL_TABLE"),
         QStringLiteral("set CLIENT_ID = :CLIENT_ID, AMOUNT = :AMOUNT, STATUS = :STATUS, "
                        "CREATE_NAME = :CREATE_NAME"),
         QStringLiteral("where BILL_RECORD_ID = :OLD_BILL_RECORD_ID")});
    update.InsertSQL().SetLines(
        {QStringLiteral("insert into QX_BENCH_BILL_TABLE"),
         QStringLiteral("(BILL_RECORD_ID, CLIENT_ID, AMOUNT, STATUS, CREATE_NAME)"),
         QStringLiteral("values (:BILL_RECORD_ID, :CLIENT_ID, :AMOUNT, :STATUS, :CREATE_NAME)")});
    update.DeleteSQL().SetLines({QStringLiteral("delete from QX_BENCH_BILL_TABLE"),
                                 QStringLiteral("where BILL_RECORD_ID = :OLD_BILL_RECORD_ID")});
    TInsertDataArray inserts{
        {"BILL_RECORD_ID", "纪录号", {}, 9, "", nullptr, "C", "B"},
        {"STATUS", "状态", {}, 0, "未审核", nullptr, "A", ""},
        {"CREATE_NAME", "制单人", {}, 0, "张三", nullptr, "A", ""},
    };
    TCheckDataArray checks(2);
    checks[0].Conditions[0] = {"BILL_RECORD_ID", "BILL_RECORD_ID", "", "", "C"};
    checks[0].KeyField = "BILL_RECORD_ID";
    checks[0].SelectSql = "SELECT BILL_RECORD_ID FROM QX_BENCH_BILL_TABLE WHERE ";
    checks[0].Message = "纪录编号重复";
    checks[0].MustNotExist = true;
    checks[1].Conditions[0] = {"CLIENT_ID", "CLIENT_ID", "", "", "C"};
    checks[1].KeyField = "CLIENT_ID";
    checks[1].SelectSql = "SELECT CLIENT_ID FROM QX_BENCH_CLIENT_TABLE WHERE ";
    checks[1].Message = "没有这个客户";

    TQXQuery q;
    q.SetName(QStringLiteral("QyBill"));
    q.SetTableName(QStringLiteral("QX_BENCH_BILL_TABLE"));
    q.SetCachedUpdates(true);
    q.SetUpdateObject(&update);
    q.SetInsertData(inserts);
    q.SetCheckData(checks);
    q.OpenData();

    QElapsedTimer t;
    t.start();
    const double c0 = bench::cpuMs();
    db::Transaction tx;
    QElapsedTimer appending;
    qint64 appendNs = 0;
    for (int i = 0; i < kRows; ++i) {
        appending.start();
        q.AppendData();
        appendNs += appending.nsecsElapsed();
        q.FieldByName(QStringLiteral("CLIENT_ID"))->SetAsString(clientId(i));
        q.FieldByName(QStringLiteral("AMOUNT"))->SetAsFloat(double(i) * 1.5);
        q.PostData();
    }
    tx.commit();
    const Timing r{double(t.nsecsElapsed()) / 1e6, bench::cpuMs() - c0, double(appendNs) / 1e6};
    const int stored = storedRows();
    // The keys the counter gave are those the hand-written runs use.
    const QString last = GetSqlValue(QStringLiteral("ZIVavuRiroRizi"),
                                     QStringLiteral("SELECT MAX(BILL_RECORD_ID) FROM QX_BENCH_BILL_TABLE"));
    if (stored != kRows || q.RecordCount() != kRows || last != billId(kRows)) {
        std::fprintf(stderr, "query run stored %d rows, shows %d, last key %s\n", stored,
                     q.RecordCount(), qPrintable(last));
        ok = false;
    }
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    kRows = bench::sized(bench::takeSmoke(argc, argv), kRows, 300);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::BenchDatabase database(false);
    db::Database &db = database.db();
    db.exec(QStringLiteral(
        "CREATE TABLE QX_BENCH_BILL_TABLE (BILL_RECORD_ID VARCHAR(20) NOT NULL PRIMARY KEY, "
        "CLIENT_ID VARCHAR(10), AMOUNT FLOAT, STATUS VARCHAR(10), CREATE_NAME VARCHAR(20))"));
    // The counter reads the highest number under its prefix: an index on those two pieces
    // lets it find it without a scan.
    db.exec(QStringLiteral("CREATE INDEX QX_BENCH_BILL_COUNTER ON QX_BENCH_BILL_TABLE "
                           "(substr(BILL_RECORD_ID, 1, 1), substr(BILL_RECORD_ID, 2, 9))"));
    db.exec(QStringLiteral("CREATE TABLE QX_BENCH_CLIENT_TABLE (CLIENT_ID VARCHAR(10) NOT NULL "
                           "PRIMARY KEY, CLIENT_NAME VARCHAR(40))"));
    {
        db::Transaction tx;
        for (int i = 0; i < kClients; ++i)
            db.exec(QStringLiteral("INSERT INTO QX_BENCH_CLIENT_TABLE VALUES (:ID, :NAME)"),
                    {{QStringLiteral("ID"), clientId(i)},
                     {QStringLiteral("NAME"), QStringLiteral("客户%1").arg(i)}});
        tx.commit();
    }

    // Each round runs the five ways, in an order that turns, so that none always meets a warmer
    // cache.
    std::vector<Timing> query, plain, checked, counted, safe;
    bool ok = true;
    constexpr int kWays = 5;
    for (int round = 1; round <= bench::runs(5); ++round) {
        for (int k = 0; k < kWays; ++k) {
            switch ((round + k) % kWays) {
            case 0: plain.push_back(viaInserts()); ok = ok && storedRows() == kRows; break;
            case 1: checked.push_back(viaCheckedInserts(Steps::Checks, ok)); break;
            case 2: counted.push_back(viaCheckedInserts(Steps::Counter, ok)); break;
            case 3: safe.push_back(viaCheckedInserts(Steps::Safety, ok)); break;
            default: query.push_back(viaQuery(ok)); break;
            }
        }
        std::printf("  round %d: inserts %.1f ms, +checks %.1f ms, +counters %.1f ms, checks and record-id "
                    "check %.1f ms, TQXQuery %.1f ms (appending %.1f, checking and saving %.1f)\n",
                    round, plain.back().wall, checked.back().wall, counted.back().wall,
                    safe.back().wall, query.back().wall, query.back().append,
                    query.back().wall - query.back().append);
    }
    auto best = [](const std::vector<Timing> &v, double Timing::*m) {
        double b = v.front().*m;
        for (const Timing &t : v)
            b = std::min(b, t.*m);
        return b;
    };
    const double qw = best(query, &Timing::wall), pw = best(plain, &Timing::wall);
    const double qc = best(query, &Timing::cpu), pc = best(plain, &Timing::cpu);
    const double cw = best(checked, &Timing::wall), cc = best(checked, &Timing::cpu);
    const double kw = best(counted, &Timing::wall), kc = best(counted, &Timing::cpu);
    const double sw = best(safe, &Timing::wall), sc = best(safe, &Timing::cpu);
    std::printf("%d rows appended and saved in one transaction (best of %zu runs)\n", kRows,
                query.size());
    std::printf("  plain parameterised INSERTs:              %8.1f ms wall, %8.1f ms cpu\n", pw, pc);
    std::printf("  INSERTs + the 2 check SELECTs by hand:    %8.1f ms wall, %8.1f ms cpu\n", cw, cc);
    std::printf("  ... + a counter SELECT for every key:     %8.1f ms wall, %8.1f ms cpu\n", kw, kc);
    std::printf("  INSERTs + checks + the record-id check:   %8.1f ms wall, %8.1f ms cpu\n", sw, sc);
    std::printf("  TQXQuery (key, 2 checks):                 %8.1f ms wall, %8.1f ms cpu\n", qw, qc);
    std::printf("  ratio TQXQuery/INSERTs:                   %8.2f wall, %8.2f cpu (target: within 5)\n",
                qw / pw, qc / pc);
    std::printf("  ratio TQXQuery/INSERTs + checks:          %8.2f wall, %8.2f cpu (target: within 1.5)\n",
                qw / cw, qc / cc);
    // The statements by hand that the ratio above leaves out: the safety rule's own part of it,
    // and what is left to the data set.
    const double sharew = (sw - cw) / cw, sharec = (sc - cc) / cc;
    std::printf("    of which the record-id check and its savepoint (kept, a safety rule): "
                "%.2f wall, %.2f cpu\n", sharew, sharec);
    std::printf("    without it:                             %8.2f wall, %8.2f cpu (target: within 1.5)\n",
                qw / cw - sharew, qc / cc - sharec);
    std::printf("  ratio TQXQuery/the same statements by hand: %6.2f wall, %8.2f cpu (target: within 1.5)\n",
                qw / sw, qc / sc);
    std::printf("  a counter SELECT for every key would add  %8.2f wall, %8.2f cpu (the data set reads "
                "the highest number once a transaction)\n", (kw - cw) / cw, (kc - cc) / cc);
    std::printf("every way stored every row: %s\n", ok ? "yes" : "NO");
    return ok ? 0 : 1;
}
