// Attachment rows and their stored copies: ids unique across the tables, copies in and out,
// deleting rows and owners with their copies, the orphan sweep, under injected failures.
#include "attachments/core/AttachmentRows.h"
#include "platform/text/Utf8.h"

#include "Fun/FileStagingUnit.h"
#include "Fun/QXFileUnit.h"
#include "support/DbFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <functional>
#include <random>

using namespace attachments;

namespace {

// ASSERT_TRUE returns from this helper and not from the calling test: a path that cannot be opened
// records a fatal failure, and the caller runs on. The bytes are flushed when f is destroyed, so a
// caller may read the file as soon as this returns.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The marker keeps an absent copy apart from an empty one in comparisons. A folder cannot be
// opened as a file, so it gives the marker too.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Points the data and temp folders into the fixture's own folder and supplies rows, source files
// and snapshots. The "DataFile" folder is not made here: tests that write into it directly first
// create it, while the others leave that to CopyIn.
class AttachmentRowsTest : public SchemaDbTest
{
protected:
    AttachmentRowsTest()
    {
        DataFolder = fixture.path();
        TempFolder = fixture.filePath("tmp") + "/";
        QDir().mkpath(TempFolder);
        QDir().mkpath(fixture.filePath("src"));
    }
    // Runs also when an ASSERT leaves the test body early, so an injected failure or a folder path
    // of one test does not reach the next.
    ~AttachmentRowsTest() override
    {
        SetFileOps({});
        TFileStaging::SetMover({});
        DataFolder.clear();
        TempFolder.clear();
    }

    // A second call with the same name truncates and rewrites the file. Tests use this to change a
    // source after it was stored.
    QString source(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(fixture.filePath("src")).filePath(name);
        writeFile(path, bytes);
        return path;
    }

    // Inserts the row alone and makes no copy. With the default empty title that is already a
    // sound state; with a title the test still has to call CopyIn. Table and column names cannot
    // be bound in SQL, so they are put into the text, while the values are bound.
    void addRow(const TAttachmentMember &m, const QString &owner, const QString &id,
                const QString &title = QString(), int order = 1)
    {
        db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (:O, :I, :T, :N)")
                    .arg(m.Table(), m.Owner().OwnerColumn, m.IdColumn(), m.TitleColumn(), m.OrderColumnName()),
                {{"O", owner}, {"I", id}, {"T", title}, {"N", order}});
    }

    // Every row of every attachment table, and every entry of "DataFile" with its bytes.
    struct State
    {
        // One "table|owner|id|title" string per row. The order number is left out, so a change of
        // it alone does not show in a comparison.
        QStringList rows;
        // Keyed by entry name. A subfolder appears here as well, with "<missing>" as its bytes.
        QMap<QString, QByteArray> files;
        bool operator==(const State &o) const { return rows == o.rows && files == o.files; }
    };
    // Takes the snapshot that tests compare before and after a failed step. The comparison is by
    // position, so the rows are read in member order and sorted by owner and id within a table.
    State state()
    {
        State s;
        for (const TAttachmentMember &m : AttachmentMembers()) {
            db::Statement st = db.prepare(QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY 1, 2")
                                              .arg(m.Owner().OwnerColumn, m.IdColumn(), m.TitleColumn(), m.Table()));
            while (st.step())
                s.rows << m.Table() + "|" + st.text(0) + "|" + st.text(1) + "|" + st.text(2);
        }
        const QDir files(DataFileFolder());
        // Hidden and System bring in names that start with a dot. Without them a staging folder or
        // a half-made copy left behind would not show in the snapshot.
        for (const QString &name : files.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            s.files[name] = readFile(files.filePath(name));
        return s;
    }

    // Every titled row has its copy, every entry of the folder is the copy of a titled row,
    // and no record id is in two rows.
    void expectSound(const char *where)
    {
        // The ids of the tables come back in one list, so an id used twice, in one table or in
        // two, makes the set smaller than the list.
        const QStringList all = AllIds();
        EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size()) << where;
        const QStringList titled = TitledIds();
        const QSet<QString> titledSet(titled.begin(), titled.end());
        const State s = state();
        // Set equality checks both directions: a titled row without its copy fails, and so does a
        // stray entry, hidden ones included.
        EXPECT_EQ(QSet<QString>(s.files.keyBegin(), s.files.keyEnd()), titledSet) << where;
    }
};

// An id is the prefix followed by the clock as yyMMddhhmmss: 27 December 2026, 10:20:30 with "SEF"
// gives SEF261227102030. The test blocks three ids in a row, by one table, by another table and by
// a bare file, and expects the fourth.
TEST_F(AttachmentRowsTest, NewIdsMovePastIdsOfEveryTableAndOldCopiesInTheFolder)
{
    const QDateTime clock(QDate(2026, 12, 27), QTime(10, 20, 30));
    const TAttachmentMember &stock = AttachmentMember("STOCK", TAttachmentKind::Document);
    const TAttachmentMember &sell = AttachmentMember("SELL", TAttachmentKind::Document);
    EXPECT_EQ(NextFreeId("SEF", clock), "SEF261227102030");
    addRow(stock, "B1", "SEF261227102030");
    EXPECT_EQ(NextFreeId("SEF", clock), "SEF261227102031"); // taken by the purchase bill table
    addRow(sell, "B2", "SEF261227102031");
    QDir(DataFolder).mkdir("DataFile");
    // This file has no row. Its name alone has to block the id, or a later store under that id
    // would overwrite it.
    writeFile(QDir(DataFileFolder()).filePath("SEF261227102032"), "left by an older program");
    // Seconds 30 and 31 are taken by rows and 32 by the file, so the first free id ends in 33.
    // With an empty prefix the bare 261227102030 is still free, because the taken ids differ from
    // it by their "SEF".
    EXPECT_EQ(NextFreeId("SEF", clock), "SEF261227102033");
    // The provider documents have no prefix; the id is the bare clock.
    EXPECT_EQ(NextFreeId("", clock), "261227102030");
}

TEST_F(AttachmentRowsTest, NamesThatLeaveTheFolderTouchNothing)
{
    QDir(DataFolder).mkdir("DataFile");
    // The file lies beside "DataFile", exactly where the id "../outside" would lead from inside
    // it. A path joined without a check would read or overwrite it.
    writeFile(fixture.filePath("outside"), "keep");
    const QString src = source("a.txt", "new");
    // Covers both kinds of slash, the dot entries, the empty name and names with a leading dot,
    // among them ".deleting", the folder in which copies are set aside.
    for (const QString id : {"../outside", "a/b", "a\\b", "..", ".", "", ".deleting", ".storing-x"}) {
        EXPECT_TRUE(StoredCopyPath(id).isEmpty()) << id.toStdString();
        EXPECT_EQ(CopyIn(id, src), TStoreResult::BadName) << id.toStdString();
        EXPECT_FALSE(CopyOut(id, fixture.filePath("out")));
    }
    EXPECT_EQ(readFile(fixture.filePath("outside")), "keep");
    // The stored copy exists, so the refusals that follow come from the title and not from a
    // missing copy.
    CopyIn("I1", src);
    for (const QString title : {"../x.txt", "a/b.txt", "..", ""})
        EXPECT_TRUE(CopyForView("I1", title).isEmpty()) << title.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fixture.filePath("x.txt")));
    EXPECT_EQ(TitleOf("/home/u/报告.doc"), u8("报告.doc"));
    EXPECT_EQ(TitleOf("C:\\a\\b.doc"), "C:\\a\\b.doc"); // a Linux name may hold a backslash
}

TEST_F(AttachmentRowsTest, ViewCopiesGoToTheUsersOwnFolder)
{
    const TAttachmentMember &emp = AttachmentMember("EMPLOYEE", TAttachmentKind::Document);
    addRow(emp, "E1", "F1", "a.txt");
    ASSERT_EQ(CopyIn("F1", source("a.txt", "one")), TStoreResult::Stored);
    const QString view = CopyForView("F1", "a.txt");
    ASSERT_FALSE(view.isEmpty());
    EXPECT_EQ(readFile(view), "one");
    EXPECT_EQ(QFileInfo(view).absolutePath(), QFileInfo(ViewFolder()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(view).absolutePath().startsWith(QFileInfo(TempFolder).absoluteFilePath()));
    // Masking with the group and other read bits must leave nothing. The folder and the copy are
    // checked separately, since either could be opened up on its own.
    EXPECT_EQ(QFile::permissions(ViewFolder()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_EQ(QFile::permissions(view) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    // A second view of the same title overwrites the first copy.
    ASSERT_EQ(CopyIn("F1", source("a.txt", "two")), TStoreResult::Stored);
    // Storing again under F1 replaced the stored bytes, and the view has to be copied afresh from
    // them and not served from the earlier view.
    EXPECT_EQ(readFile(CopyForView("F1", "a.txt")), "two");
}

TEST_F(AttachmentRowsTest, OwnerDeleteTakesItsRowsAndCopiesAndTheOrphansOfItsKind)
{
    const TAttachmentMember &emp = AttachmentMember("EMPLOYEE", TAttachmentKind::Document);
    const TAttachmentMember &pic = AttachmentMember("EMPLOYEE", TAttachmentKind::Picture);
    const TAttachmentMember &stock = AttachmentMember("STOCK", TAttachmentKind::Document);
    // "GONE" is not among these owners, which is what makes the rows added for it orphans.
    db.exec("INSERT INTO QX_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID) VALUES ('E1'), ('E2')");
    addRow(emp, "E1", "F1", "a.txt");
    addRow(emp, "E1", "F2"); // no title, no copy
    addRow(pic, "E1", "G1", "p.jpg");
    addRow(emp, "E2", "F3", "b.txt");
    addRow(emp, "GONE", "F4", "c.txt"); // its employee was deleted before
    addRow(stock, "GONE", "SEF1", "d.txt"); // another kind's orphan stays
    // F2 is left out because it has no title. The content of a copy is its own id, so copies that
    // were swapped would differ in a snapshot.
    for (const QString id : {"F1", "G1", "F3", "F4", "SEF1"})
        ASSERT_EQ(CopyIn(id, source(id, id.toUtf8())), TStoreResult::Stored);
    // Starts at a value other than the expected one, so the None checked below proves that a
    // successful delete writes the result too.
    TOwnerDeleteFailure failed = TOwnerDeleteFailure::Owner;
    // The callback removes the owner's own row and reports success when exactly one row went. It
    // runs as part of the whole delete, so its result decides over the attachments as well.
    ASSERT_TRUE(DeleteOwnerWithAttachments("EMPLOYEE", "E1", [&] {
        return db.exec("DELETE FROM QX_EMPLOYEE_TABLE WHERE EMPLOYEE_RECORD_ID = 'E1'") == 1;
    }, &failed));
    EXPECT_EQ(failed, TOwnerDeleteFailure::None);
    QStringList ids = AllIds();
    ids.sort();
    // F1, F2 and G1 go with their owner and F4 goes as an orphan of the same kind. F3 stays
    // because E2 still exists, and SEF1 because it belongs to another kind.
    EXPECT_EQ(ids, (QStringList{"F3", "SEF1"}));
    expectSound("after the owner delete");
    // A successful delete also has to take away the folder in which the copies were set aside.
    EXPECT_FALSE(QFileInfo::exists(QDir(DataFileFolder()).filePath(TFileStaging::StagingName())));
}

// Failures of each kind leave rows and copies exactly as they were.
TEST_F(AttachmentRowsTest, AFailedOwnerDeleteChangesNothing)
{
    const TAttachmentMember &emp = AttachmentMember("EMPLOYEE", TAttachmentKind::Document);
    const TAttachmentMember &pic = AttachmentMember("EMPLOYEE", TAttachmentKind::Picture);
    db.exec("INSERT INTO QX_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID) VALUES ('E1')");
    addRow(emp, "E1", "F1", "a.txt");
    addRow(pic, "E1", "G1", "p.jpg");
    addRow(emp, "GONE", "F4", "c.txt");
    for (const QString id : {"F1", "G1", "F4"})
        ASSERT_EQ(CopyIn(id, source(id, id.toUtf8())), TStoreResult::Stored);
    // The snapshot holds the orphan F4 too, so a failed delete must bring back what the orphan
    // sweep took, not just the owner's rows.
    const State before = state();
    const struct {
        const char *what;
        const char *trigger; // on the table named
        // Makes the mover refuse, so the copies cannot be set aside.
        bool undeletable;
        // The callback then returns false without running a statement, which tests a refusal that
        // raises no error.
        bool ownerFails;
        TOwnerDeleteFailure expected;
    } cases[] = {
        {"document rows refused", "QX_EMPLOYEE_MASTER_FILE_TABLE", false, false, TOwnerDeleteFailure::Documents},
        {"picture rows refused", "QX_EMPLOYEE_MASTER_PICTURE_TABLE", false, false, TOwnerDeleteFailure::Pictures},
        {"owner row refused", "QX_EMPLOYEE_TABLE", false, false, TOwnerDeleteFailure::Owner},
        {"owner step fails", nullptr, false, true, TOwnerDeleteFailure::Owner},
        {"a copy cannot be set aside", nullptr, true, false, TOwnerDeleteFailure::Documents},
    };
    // The cases run on the same data one after another. That works because each pass checks that
    // nothing changed before the next one starts.
    for (const auto &c : cases) {
        if (c.trigger)
            db.exec(QStringLiteral("CREATE TRIGGER NO_DELETE BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                        .arg(c.trigger));
        // The mover refuses both kinds, yet Documents is the failure expected: the documents are
        // handled before the pictures.
        if (c.undeletable)
            TFileStaging::SetMover([](const QString &, const QString &) { return false; });
        // Starts at None, the value for success, so a failure that is not reported is noticed.
        TOwnerDeleteFailure failed = TOwnerDeleteFailure::None;
        EXPECT_FALSE(DeleteOwnerWithAttachments("EMPLOYEE", "E1", [&] {
            return !c.ownerFails && db.exec("DELETE FROM QX_EMPLOYEE_TABLE WHERE EMPLOYEE_RECORD_ID = 'E1'") == 1;
        }, &failed)) << c.what;
        EXPECT_EQ(failed, c.expected) << c.what;
        EXPECT_EQ(state(), before) << c.what;
        // The snapshot covers the attachment tables alone, so the owner row has to be counted
        // separately.
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_EMPLOYEE_TABLE").toInt(), 1) << c.what;
        // The trigger has the same name in each case; left in place, it would make the next CREATE
        // fail.
        if (c.trigger)
            db.exec("DROP TRIGGER NO_DELETE");
        TFileStaging::SetMover({});
    }
}

// The store sequence of the windows: copy to a passing name, title, rename over the copy.
TStoreResult store(const TAttachmentMember &m, const QString &owner, const QString &id,
                   const QString &src, bool hadTitle)
{
    db::Database &db = db::Database::instance();
    // The copy is prepared before the transaction opens. If that fails, neither the title nor the
    // earlier copy has been touched.
    TStoreResult r = PrepareCopy(id, src);
    if (r == TStoreResult::Stored) {
        try {
            db::Transaction tx;
            db.execExpectingRow(QStringLiteral("UPDATE %1 SET %2 = :T WHERE %3 = :O AND %4 = :I")
                                    .arg(m.Table(), m.TitleColumn(), m.Owner().OwnerColumn, m.IdColumn()),
                                {{"T", TitleOf(src)}, {"O", owner}, {"I", id}});
            // The rename comes after the title statement and before the commit, so a refused
            // statement leaves the old copy in place, and a refused rename leaves the function
            // with the title uncommitted.
            if (!PlaceCopy(id))
                return TStoreResult::CopyFailed;
            tx.commit();
            return r;
        } catch (const std::exception &) {
            // The prepared file is an entry of "DataFile" that no titled row accounts for, so it
            // has to go when the title could not be written.
            DiscardCopy(id);
            r = TStoreResult::CopyFailed;
        }
    }
    if (!hadTitle) {
        // A first store that failed takes its row away.
        TFileStaging staging(DataFileFolder());
        try {
            db::Transaction tx;
            if (DeleteRow(m, owner, id, staging)) {
                tx.commit();
                // The set-aside copies are given up after the commit. A commit that throws skips
                // this line, so no copy is lost while its row is still there.
                staging.Finish();
            }
        } catch (const std::exception &) {
        }
    }
    // Reports the outcome of the store; whether the row could be removed afterwards does not
    // change it.
    return r;
}

// Random steps on two owner kinds whose members share the prefix "SEF", with failures injected
// into copies, renames, statements and the removal of files; after each step the rows and the
// folder agree, and a failed step changed nothing.
TEST_F(AttachmentRowsTest, RandomStepsKeepRowsAndCopiesInStep)
{
    const TAttachmentMember *members[] = {&AttachmentMember("STOCK", TAttachmentKind::Document),
                                          &AttachmentMember("SELL", TAttachmentKind::Document)};
    // Parallel to members: index k picks the member and the table of its owners together.
    const QString ownerTables[] = {"QX_STOCK_MASTER_TABLE", "QX_SELL_MASTER_TABLE"};
    // The fixed seed makes a failing step come back on the next run. The distribution below is
    // implementation-defined, so another standard library may draw other steps from the same seed.
    std::mt19937 rng(20261227);
    // Gives 0 to n - 1 and needs n of at least 1. Callers therefore turn away empty lists before
    // they pick.
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    // One clock second for all: every new id has to move past the ones in use.
    const QDateTime clock(QDate(2026, 12, 27), QTime(9, 0, 0));
    QStringList owners[2];
    // Both counters run over the two kinds. Keys are therefore unique, and no two stores write the
    // same bytes, so a stale copy cannot pass for a new one.
    int ownerCounter = 0, contentCounter = 0;

    // Lists owner and record id of the rows of kind k, either those with a title or those without
    // one.
    auto rowsOf = [&](int k, bool titled) {
        QList<QPair<QString, QString>> out;
        const TAttachmentMember &m = *members[k];
        db::Statement st = db.prepare(QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY 2")
                                          .arg(m.Owner().OwnerColumn, m.IdColumn(), m.TitleColumn(), m.Table()));
        while (st.step())
            if (titled == !st.text(2).isEmpty())
                out << qMakePair(st.text(0), st.text(1));
        return out;
    };

    int failures = 0, successes = 0;
    for (int step = 0; step < 300; ++step) {
        const int k = pick(2);
        const TAttachmentMember &m = *members[k];
        // 0 none, 1 copy, 2 rename, 3 statement, 4 undeletable file
        const int inject = pick(10) < 3 ? 1 + pick(4) : 0;
        // Three steps in ten carry a failure, spread evenly over the four kinds. The first entry
        // of the file operations is the copy and the second the rename; an entry left empty is not
        // replaced.
        if (inject == 1)
            SetFileOps({[](const QString &, const QString &) { return false; }, {}});
        if (inject == 2)
            SetFileOps({{}, [](const QString &, const QString &) { return false; }});
        // Makes six triggers, three statements on two tables, with the statement and the table in
        // the name so that the cleanup can drop them one by one.
        if (inject == 3)
            for (const QString &t : {m.Table(), ownerTables[k]})
                for (const char *op : {"INSERT", "UPDATE", "DELETE"})
                    db.exec(QStringLiteral("CREATE TRIGGER FAIL_%1_%2 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'x'); END")
                                .arg(op, t));
        if (inject == 4)
            TFileStaging::SetMover([](const QString &, const QString &) { return false; });
        // The destructor covers the continue paths below, which would otherwise carry hooks and
        // triggers into the next step. The lambda refers to inject, k and m; they are declared
        // earlier in the loop body and so outlive it.
        struct Cleanup
        {
            std::function<void()> f;
            ~Cleanup() { f(); }
        } cleanup{[&] {
            SetFileOps({});
            TFileStaging::SetMover({});
            if (inject == 3)
                for (const QString &t : {m.Table(), ownerTables[k]})
                    for (const char *op : {"INSERT", "UPDATE", "DELETE"})
                        db.exec(QStringLiteral("DROP TRIGGER FAIL_%1_%2").arg(op, t));
        }};

        // Taken with the failure already injected, which does no harm: hooks and triggers are not
        // part of a snapshot.
        const State before = state();
        bool ok = true;
        bool rowMayGo = false;
        // 0 new owner, 1 add, 2 first store, 3 replacement, 4 row delete, 5 owner delete, 6 view,
        // 7 export; adding and storing more often than deleting, so the tables fill.
        static const int actions[] = {0, 1, 1, 1, 2, 2, 2, 3, 3, 4, 5, 6, 7};
        // Thirteen entries: adding and first stores have three chances each, replacement two, the
        // others one.
        const int action = actions[pick(int(std::size(actions)))];
        const QString where = QStringLiteral("step %1 action %2 inject %3").arg(step).arg(action).arg(inject);
        // Without owners the other steps have nothing to pick from, so the step becomes a new
        // owner whatever was drawn.
        if (action == 0 || owners[k].isEmpty()) { // a new owner
            const QString key = QStringLiteral("B%1").arg(++ownerCounter);
            try {
                db.exec(QStringLiteral("INSERT INTO %1 (BILL_RECORD_ID) VALUES (:K)").arg(ownerTables[k]), {{"K", key}});
                // Reached after the insert succeeded, so the list holds just the keys that are in
                // the table. A key whose insert failed is not used again.
                owners[k] << key;
            } catch (const std::exception &) {
                ok = false;
            }
        } else if (action == 1) { // add an empty-titled row
            const QString id = NextFreeId(m.Prefix, clock);
            try {
                addRow(m, owners[k][pick(int(owners[k].size()))], id);
            } catch (const std::exception &) {
                ok = false;
            }
        } else if (action == 2 || action == 3) { // store: first or replacement
            const auto rows = rowsOf(k, action == 3);
            // Nothing to store into, so the step ends here, counted neither as success nor as
            // failure.
            if (rows.isEmpty())
                continue;
            const auto row = rows[pick(int(rows.size()))];
            // Two files of one name keep two copies: the names repeat on purpose.
            const QByteArray bytes = QByteArray("content ") + QByteArray::number(++contentCounter);
            const QString src = source(QStringLiteral("doc%1.txt").arg(pick(3)), bytes);
            ok = store(m, row.first, row.second, src, action == 3) == TStoreResult::Stored;
            rowMayGo = action == 2;
            if (ok) {
                EXPECT_EQ(readFile(StoredCopyPath(row.second)), bytes) << where.toStdString();
            }
        } else if (action == 4) { // delete one row
            QList<QPair<QString, QString>> rows = rowsOf(k, true) + rowsOf(k, false);
            if (rows.isEmpty())
                continue;
            const auto row = rows[pick(int(rows.size()))];
            // Declared outside the try block, so on an exception the transaction is destroyed
            // before the staging that holds the files.
            TFileStaging staging(DataFileFolder());
            try {
                db::Transaction tx;
                ok = DeleteRow(m, row.first, row.second, staging);
                if (ok) {
                    tx.commit();
                    staging.Finish();
                }
            } catch (const std::exception &) {
                ok = false;
            }
        } else if (action == 5) { // delete an owner with its attachments, or bare (an old-data run)
            const QString key = owners[k][pick(int(owners[k].size()))];
            // Serves both ways of deleting: called directly it leaves the attachments behind as
            // orphans, and passed as the callback it is the owner step of the full delete.
            const auto bare = [&] {
                return db.exec(QStringLiteral("DELETE FROM %1 WHERE BILL_RECORD_ID = :K").arg(ownerTables[k]), {{"K", key}}) == 1;
            };
            // One time in four the owner goes alone. The orphans this leaves are titled rows with
            // copies, so the folder check still holds.
            const bool withAttachments = pick(4) != 0;
            if (!withAttachments) {
                try {
                    ok = bare();
                } catch (const std::exception &) {
                    ok = false;
                }
            } else {
                ok = DeleteOwnerWithAttachments(m.Stem, key, bare);
            }
            if (ok)
                owners[k].removeAll(key);
            if (ok && withAttachments) {
                // Nothing of that owner is left.
                for (const auto &row : rowsOf(k, true) + rowsOf(k, false))
                    EXPECT_NE(row.first, key) << where.toStdString();
            }
        } else { // view or export
            const auto rows = rowsOf(k, true);
            if (rows.isEmpty())
                continue;
            const auto row = rows[pick(int(rows.size()))];
            const QByteArray stored = readFile(StoredCopyPath(row.second));
            if (action == 6) {
                const QString view = CopyForView(row.second, "view.txt");
                ok = !view.isEmpty();
                if (ok) {
                    EXPECT_EQ(readFile(view), stored) << where.toStdString();
                }
            } else {
                const QString target = fixture.filePath("export.txt");
                ok = CopyOut(row.second, target);
                if (ok) {
                    EXPECT_EQ(readFile(target), stored) << where.toStdString();
                }
            }
        }

        // Hooks and triggers are removed before the checks. The function is then replaced by an
        // empty one, because the destructor would otherwise drop the triggers a second time.
        cleanup.f();
        cleanup.f = [] {};
        expectSound(where.toUtf8().constData());
        if (!ok) {
            ++failures;
            State after = state();
            // With 10 rows before and 9 after, a failed first store is accepted and the files are
            // compared alone. In other cases rows and files must both be as before.
            if (rowMayGo && after.rows.size() + 1 == before.rows.size()) {
                // A failed first store takes its empty-titled row away, and only that.
                EXPECT_EQ(after.files, before.files) << where.toStdString();
            } else {
                EXPECT_EQ(after, before) << where.toStdString();
            }
        } else {
            ++successes;
        }
        // Stops at the first bad step, so its message is not buried under those that follow from
        // it.
        if (HasFailure())
            break;
    }
    // Lower bounds against a run that passes because little happened. Some 90 of 300 steps draw a
    // failure, but it counts only where the step runs into it.
    EXPECT_GT(failures, 30);
    EXPECT_GT(successes, 150);
    EXPECT_GT(TitledIds().size(), 5);
}

} // namespace

#include "shell/maintenance/OldDataDeletionUnit.h"

namespace {

TEST_F(AttachmentRowsTest, OldDataByYearTakesTheAttachmentsOfTheBillsItDeletes)
{
    const TAttachmentMember &stock = AttachmentMember("STOCK", TAttachmentKind::Document);
    const TAttachmentMember &pay = AttachmentMember("STOCK_MONEY", TAttachmentKind::Document);
    const TAttachmentMember &sell = AttachmentMember("SELL", TAttachmentKind::Document);
    // For the year 2024 the bill of 2020 falls inside the range and the one of 2026 outside.
    db.exec("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_DATE) VALUES ('OLD', '2020-05-01'), ('NEW', '2026-05-01')");
    db.exec("INSERT INTO QX_STOCK_PAY_MONEY_TABLE (PROVIDER_RECORD_ID, STOCK_PAY_RECORD_ID, STOCK_PAY_DATE) VALUES ('V', 'P0', '2019-01-01')");
    addRow(stock, "OLD", "SEF1", "a.doc");
    addRow(stock, "NEW", "SEF2", "b.doc");
    addRow(pay, "P0", "SMF1", "c.doc");
    addRow(sell, "GONE", "SEF3", "d.doc"); // another area's orphan stays for its own run
    for (const QString id : {"SEF1", "SEF2", "SMF1", "SEF3"})
        ASSERT_EQ(CopyIn(id, source(id, id.toUtf8())), TStoreResult::Stored);
    TOldDataDeletion deletion(db, DataFolder, fixture.databaseDir());
    // A copy that cannot be set aside fails the run; nothing changes.
    const State before = state();
    TFileStaging::SetMover([](const QString &, const QString &) { return false; });
    EXPECT_FALSE(deletion.DeleteUpToYear(TOldDataDeletion::PurchaseData, "2024").ok);
    TFileStaging::SetMover({});
    EXPECT_EQ(state(), before);
    // The bills are not part of the snapshot, so they are counted to show that the failed run kept
    // both.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_STOCK_MASTER_TABLE").toInt(), 2);

    // The same object runs again, so the failed run must not have left anything in it that blocks
    // the next.
    ASSERT_TRUE(deletion.DeleteUpToYear(TOldDataDeletion::PurchaseData, "2024").ok);
    QStringList ids = AllIds();
    ids.sort();
    // SEF1 goes with its bill and SMF1 with the payment of 2019: purchase data covers both kinds
    // of owner.
    EXPECT_EQ(ids, (QStringList{"SEF2", "SEF3"}));
    expectSound("after the by-year run");
}

} // namespace
