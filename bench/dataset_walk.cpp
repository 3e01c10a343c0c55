// Opens a query of 100,000 rows of 20 columns and walks every row reading every field, against
// stepping the same statement with the bare SQLite C API in the same run. Prints the time ratio
// (target: within 1.5x) and the memory the open data set holds against the raw text of its rows
// (target: within 3x).
#include "BenchSize.h"
#include "platform/data/Query.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <sqlite3.h>

namespace {

int kRows = 100000; // 1,000 under --smoke
// Together these make the 20 columns. The ID is one of the four integers, which is why the loops
// over N columns stop at kInts - 1.
constexpr int kTexts = 8, kInts = 4, kFloats = 6, kDates = 2;
// ID is an INTEGER PRIMARY KEY, the key SQLite stores the table by, so this order needs no
// separate sort on either side.
const char *const kSelect = "SELECT * FROM WALK_TABLE ORDER BY ID";

// Bytes now handed out by glibc's malloc. Large blocks are mapped on their own and are missing
// from uordblks, so hblkhd has to be added or a big data set would seem too small.
size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void fill(db::Database &database)
{
    QString create = QStringLiteral("CREATE TABLE WALK_TABLE (ID INTEGER PRIMARY KEY");
    for (int i = 1; i <= kTexts; ++i)
        create += QStringLiteral(", T%1 VARCHAR(30)").arg(i);
    for (int i = 1; i <= kInts - 1; ++i)
        create += QStringLiteral(", N%1 INTEGER").arg(i);
    for (int i = 1; i <= kFloats; ++i)
        create += QStringLiteral(", F%1 FLOAT").arg(i);
    for (int i = 1; i <= kDates; ++i)
        create += QStringLiteral(", D%1 DATE").arg(i);
    database.exec(create + QStringLiteral(")"));

    const QStringList words = {QStringLiteral("螺丝"), QStringLiteral("bolt M8"),
                               QStringLiteral("六角螺母"), QStringLiteral("washer"),
                               QStringLiteral("不锈钢垫片"), QStringLiteral("spring pin 3x20")};
    // One placeholder here and 19 from the loop. The count must match the columns created above,
    // because the INSERT names none.
    QString insert = QStringLiteral("INSERT INTO WALK_TABLE VALUES (?");
    for (int i = 1; i < 20; ++i)
        insert += QStringLiteral(", ?");
    insert += QStringLiteral(")");
    database.begin();
    db::Statement st = database.prepare(insert);
    const QDate base(2020, 1, 1);
    for (int r = 0; r < kRows; ++r) {
        // The values follow the column order of the CREATE: id, texts, integers, floats, dates.
        // They are computed from the row number, so every run gets the same data. Row 1 starts
        // with "bolt M81" for T1, 7 for N1 and 0.31 for F1.
        QVariantList v;
        v << r;
        for (int i = 0; i < kTexts; ++i)
            v << words[(r + i) % words.size()] + QString::number(r % 1000);
        for (int i = 0; i < kInts - 1; ++i)
            v << (r * 7 + i * 13) % 100000;
        for (int i = 0; i < kFloats; ++i)
            v << double((r * 31 + i * 17) % 1000000) / 100.0;
        // Dates are stored as text, so the bare walk meets them as SQLITE_TEXT. In row 1 the
        // second date is 41 days after the base, 2020-02-11.
        for (int i = 0; i < kDates; ++i)
            v << base.addDays((r + i * 40) % 2000).toString(QStringLiteral("yyyy-MM-dd"));
        st.bindValues(v);
        st.exec();
        st.reset();
    }
    database.commit();
}

// The bare SQLite walk: every column read by its natural accessor.
double bareWalk(sqlite3 *h, size_t &rawText, quint64 &check, int &rows)
{
    // The time includes preparing the statement, as the data set's time includes its Open.
    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, kSelect, -1, &st, nullptr);
    const int n = sqlite3_column_count(st);
    rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < n; ++c) {
            // Every value read goes into check, which gives each read a use, so none can be
            // optimised away. A NULL would add nothing.
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                check += quint64(sqlite3_column_int64(st, c));
                break;
            case SQLITE_FLOAT:
                check += quint64(sqlite3_column_double(st, c));
                break;
            case SQLITE_TEXT:
                check += reinterpret_cast<const unsigned char *>(sqlite3_column_text(st, c))[0];
                check += quint64(sqlite3_column_bytes(st, c));
                break;
            default:
                break;
            }
        }
    }
    sqlite3_finalize(st);
    const double t = seconds(start);

    // The raw text of the rows: every value as the text SQLite gives for it (not timed).
    rawText = 0;
    sqlite3_prepare_v2(h, kSelect, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < n; ++c) {
            // Asking for the text first has SQLite turn numbers into text, so the byte count that
            // follows is the length of that text and not of the stored number.
            sqlite3_column_text(st, c);
            rawText += size_t(sqlite3_column_bytes(st, c));
        }
    sqlite3_finalize(st);
    return t;
}

// The data set walk: open, then First to Eof reading every field as the windows do.
double dataSetWalk(size_t &held, quint64 &check, int &rows)
{
    // Taken before the query object exists, so held covers the object and everything it allocated
    // up to the end of Open. The walk itself comes later and is not in the figure.
    const size_t before = heapInUse();
    const auto start = std::chrono::steady_clock::now();
    TQuery q;
    q.SQL().SetText(QString::fromLatin1(kSelect));
    q.Open();
    held = heapInUse() - before;
    const int n = q.FieldCount();
    // The field pointers are fetched once and used for every row; each reads the value of the row
    // the data set stands on.
    std::vector<TField *> fields;
    for (int i = 0; i < n; ++i)
        fields.push_back(q.Fields(i));
    rows = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        ++rows;
        for (TField *f : fields) {
            switch (f->DataType()) {
            case ftInteger:
                check += quint64(f->AsInteger());
                break;
            case ftFloat:
                check += quint64(f->AsFloat());
                break;
            // Texts and dates are both read as strings. This adds UTF-16 units where the bare walk
            // adds UTF-8 bytes: 螺丝0 counts 3 here and 7 there. The two check sums are therefore
            // not expected to agree.
            default: {
                const QString s = f->AsString();
                check += s.isEmpty() ? 0 : s[0].unicode();
                check += quint64(s.size());
                break;
            }
            }
        }
    }
    // Read before Close, so freeing the rows is not part of the time.
    const double t = seconds(start);
    q.Close();
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    kRows = bench::sized(bench::takeSmoke(argc, argv), kRows, 1000);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    db::Database &database = db::Database::instance();
    database.openDirectory(dir.path());
    fill(database);

    // One warm-up of each, then the better of three runs.
    size_t rawText = 0, held = 0;
    quint64 bareCheck = 0, dsCheck = 0;
    double bare = 1e9, walk = 1e9;
    bool allRows = true;
    // Run 0 warms the caches and is left out of the best times, but its row counts still have to
    // be right. The memory figures and check sums printed are those of the last run.
    for (int run = 0; run < 4; ++run) {
        quint64 c1 = 0, c2 = 0;
        int bareRows = 0, walkRows = 0;
        const double b = bareWalk(database.handle(), rawText, c1, bareRows);
        const double w = dataSetWalk(held, c2, walkRows);
        allRows = allRows && bareRows == kRows && walkRows == kRows;
        if (run > 0) {
            bare = std::min(bare, b);
            walk = std::min(walk, w);
        }
        bareCheck = c1;
        dsCheck = c2;
    }
    std::printf("rows %d, columns 20\n", kRows);
    std::printf("bare SQLite step and read:      %8.1f ms\n", bare * 1000);
    std::printf("data set open and walk:         %8.1f ms\n", walk * 1000);
    std::printf("time ratio (target <= 1.5):     %8.2f\n", walk / bare);
    std::printf("raw text of the rows:           %8.1f MB\n", rawText / 1048576.0);
    std::printf("held by the open data set:      %8.1f MB\n", held / 1048576.0);
    std::printf("memory ratio (target <= 3.0):   %8.2f\n", double(held) / double(rawText));
    std::printf("checks: %llu %llu\n", static_cast<unsigned long long>(bareCheck),
                static_cast<unsigned long long>(dsCheck));
    std::printf("every walk read all %d rows: %s\n", kRows, allRows ? "yes" : "NO");
    database.close();
    // Only the row counts decide the exit code; the time and memory targets are printed for the
    // reader.
    return allRows ? 0 : 1;
}
