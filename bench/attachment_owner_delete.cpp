// Deleting an owner with 10 attachments from an attachment table of 100,000 rows, through the
// owner delete of the attachments (rows, the copies set aside and removed after the commit, the
// orphan sweep of the owner kind), against the bare statements on the same tables in the same
// run: the owner's rows and the owner deleted, one anti-join for the orphans, the ten files
// removed. Prints both and the ratio.
#include "BenchSize.h"
#include "Fun/QXFileUnit.h"
#include "attachments/core/AttachmentRows.h"
#include "platform/db/Alias.h"
#include "platform/db/Database.h"
#include "platform/db/Install.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Not const, because main lowers them under --smoke before anything reads them. Rows are made in
// whole owners of kPerOwner, so 100,000 rows are 10,000 owners.
int kRows = 100000;
int kOwners = 40; // deleted per way
const int kPerOwner = 10;

QString owner(int i) { return QStringLiteral("B%1").arg(i, 7, 10, QLatin1Char('0')); }
// Both numbers have a fixed width, so no two pairs give the same id: id(12, 3) is SEF000001203.
QString id(int owner, int n) { return QStringLiteral("SEF%1%2").arg(owner, 7, 10, QLatin1Char('0')).arg(n, 2, 10, QLatin1Char('0')); }

// Adds one bill and its kPerOwner attachment rows. Without files the title is an empty string, and
// the bare way's FILE_TITLE_NAME <> '' passes over such rows. With files each row also gets a
// stored copy on disk, so main sets DataFolder and makes the DataFile folder before the first
// call.
void addOwner(db::Database &db, int o, bool withFiles)
{
    db.exec(QStringLiteral("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID) VALUES (:K)"), {{"K", owner(o)}});
    db::Statement ins = db.prepare(QStringLiteral(
        "INSERT INTO QX_STOCK_MASTER_FILE_TABLE (BILL_RECORD_ID, FILE_RECORD_ID, FILE_TITLE_NAME, FILE_ORDER) "
        "VALUES (:K, :I, :T, :N)"));
    for (int n = 0; n < kPerOwner; ++n) {
        ins.bind("K", owner(o)).bind("I", id(o, n)).bind("T", withFiles ? QStringLiteral("a.doc") : QString()).bind("N", n + 1).exec();
        ins.reset();
        if (withFiles) {
            QFile f(attachments::StoredCopyPath(id(o, n)));
            f.open(QIODevice::WriteOnly);
            f.write("document bytes");
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = bench::takeSmoke(argc, argv);
    kRows = bench::sized(smoke, kRows, 2000);
    kOwners = bench::sized(smoke, kOwners, 4);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("db")));
    // The alias file is written and named in the environment before open(), so that the run opens
    // its own database in the temporary folder.
    db::writeAlias(db::kAliasName, dir.filePath(QStringLiteral("db")), dir.filePath(QStringLiteral("alias.ini")));
    qputenv("DUZAZOR_ALIAS_FILE", QFile::encodeName(dir.filePath(QStringLiteral("alias.ini"))));
    db::Database &db = db::Database::instance();
    db.open();
    db::installSchema(db, QStringLiteral(DUZAZOR_SCHEMA_DIR));
    DataFolder = dir.path();
    QDir(DataFolder).mkdir(QStringLiteral("DataFile"));

    // The bulk: owners with untitled rows (no files), 10 rows each.
    const int bulkOwners = kRows / kPerOwner;
    {
        // One transaction for the whole bulk: at full size this is 110,000 inserts, and outside a
        // transaction SQLite would commit each by itself.
        db::Transaction tx;
        for (int o = 0; o < bulkOwners; ++o)
            addOwner(db, o, false);
        tx.commit();
    }
    // The owners deleted, with their files.
    {
        db::Transaction tx;
        // Two owners for each round, one per way, numbered on from the bulk so that no key
        // repeats: at full size 80 owners, B0010000 to B0010079, with 800 files.
        for (int o = 0; o < 2 * kOwners; ++o)
            addOwner(db, bulkOwners + o, true);
        tx.commit();
    }

    double layerMs = 0, bareMs = 0;
    int failures = 0;
    for (int k = 0; k < kOwners; ++k) {
        // Alternating, so that neither way has the warmer cache.
        const int a = bulkOwners + 2 * k, b = a + 1;
        QElapsedTimer t;
        t.start();
        // The callback deletes the owner's own row and reports success only if exactly one row
        // went, so a missing owner counts as a failure.
        const bool ok = attachments::DeleteOwnerWithAttachments(QStringLiteral("STOCK"), owner(a), [&] {
            return db.exec(QStringLiteral("DELETE FROM QX_STOCK_MASTER_TABLE WHERE BILL_RECORD_ID = :K"), {{"K", owner(a)}}) == 1;
        });
        layerMs += double(t.nsecsElapsed()) / 1e6;
        failures += ok ? 0 : 1;

        t.restart();
        {
            db::Transaction tx;
            QStringList ids;
            // The ids are read before the rows go, because afterwards nothing in the table tells
            // which files belonged to the owner.
            db::Statement st = db.prepare(QStringLiteral(
                "SELECT FILE_RECORD_ID FROM QX_STOCK_MASTER_FILE_TABLE WHERE BILL_RECORD_ID = :K AND FILE_TITLE_NAME <> ''"));
            st.bind("K", owner(b));
            while (st.step())
                ids << st.text(0);
            db.exec(QStringLiteral("DELETE FROM QX_STOCK_MASTER_FILE_TABLE WHERE BILL_RECORD_ID = :K"), {{"K", owner(b)}});
            db.exec(QStringLiteral("DELETE FROM QX_STOCK_MASTER_TABLE WHERE BILL_RECORD_ID = :K"), {{"K", owner(b)}});
            // The count is thrown away; the query is here for its cost, as the counterpart of the
            // orphan sweep in the other way.
            db.value(QStringLiteral("SELECT COUNT(*) FROM QX_STOCK_MASTER_FILE_TABLE WHERE NOT EXISTS (SELECT 1 FROM "
                                    "QX_STOCK_MASTER_TABLE WHERE QX_STOCK_MASTER_TABLE.BILL_RECORD_ID = "
                                    "QX_STOCK_MASTER_FILE_TABLE.BILL_RECORD_ID)"));
            // The files go only after the commit, so a transaction that fails cannot leave rows
            // whose files are already gone. Their removal is still inside the timing.
            tx.commit();
            for (const QString &i : ids)
                QFile::remove(attachments::StoredCopyPath(i));
        }
        bareMs += double(t.nsecsElapsed()) / 1e6;
    }
    // Both ways should have removed all titled rows, leaving just the bulk: 100,000 at full size,
    // 2,000 under --smoke.
    const int left = db.value(QStringLiteral("SELECT COUNT(*) FROM QX_STOCK_MASTER_FILE_TABLE")).toInt();
    // Hidden files count too, so a copy left behind under a dot name also fails the run.
    const int files = int(QDir(attachments::DataFileFolder()).entryList(QDir::Files | QDir::Hidden).size());
    std::printf("owner delete with 10 attachments, table of %d rows, %d owners each way\n", kRows, kOwners);
    std::printf("  attachments owner delete (sweep included): %8.3f ms per owner\n", layerMs / kOwners);
    std::printf("  bare deletes + one anti-join:              %8.3f ms per owner\n", bareMs / kOwners);
    std::printf("  ratio: %.2f (target within 2)\n", layerMs / bareMs);
    // Only the results decide the exit code; a ratio above 2 is printed but does not fail the run.
    if (failures || left != bulkOwners * kPerOwner || files != 0) {
        std::printf("FAILED: %d failed deletes, %d rows left (expected %d), %d files left\n", failures, left,
                    bulkOwners * kPerOwner, files);
        return 1;
    }
    return 0;
}
