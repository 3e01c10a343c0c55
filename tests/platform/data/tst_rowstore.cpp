// Where a data set keeps its records and rows: records in chunks that never move, appended
// rows in shared blocks, and the rows a data set holds through appends, edits,
// deletes and cached changes read back right after the room was reused or emptied.
#include "platform/data/ChunkPool.h"
#include "platform/data/DataSet.h"
#include "platform/data/RowBlocks.h"
#include "platform/data/RowData.h"

#include <gtest/gtest.h>

#include <set>

TEST(ChunkPool, ObjectsStayPutAcrossChunksAndFreedPlacesAreReused)
{
    struct Item
    {
        int a = 7;
        void *p = nullptr;
    };
    TChunkPool<Item, 4> pool;
    std::vector<Item *> made;
    for (int i = 0; i < 10; ++i) {
        made.push_back(pool.Make());
        EXPECT_EQ(made.back()->a, 7);
        made.back()->a = i;
    }
    // Chunks added later moved nothing made before.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(made[size_t(i)]->a, i);
    EXPECT_EQ(std::set<Item *>(made.begin(), made.end()).size(), 10u);
    // Within a chunk, objects lie in the order made.
    EXPECT_EQ(made[1], made[0] + 1);

    pool.Free(made[5]);
    Item *again = pool.Make();
    EXPECT_EQ(again, made[5]);
    EXPECT_EQ(again->a, 7); // made afresh
    pool.Free(nullptr);
    pool.Clear();
    EXPECT_NE(pool.Make(), nullptr);
}

TEST(RowBlocks, RowsLieInOrderAndLargeOnesGoToTheHeap)
{
    TRowBlocks blocks;
    TRowBuilder b;
    b.addInt(42);
    b.addText(QStringLiteral("螺丝"));
    TRowData *first = b.finish(&blocks);
    b.addDouble(2.5);
    b.addNull();
    TRowData *second = b.finish(&blocks);
    EXPECT_EQ(reinterpret_cast<const char *>(second),
              reinterpret_cast<const char *>(first) + ((first->bytes() + 7) & ~size_t(7)));
    EXPECT_EQ(first->count(), 2);
    EXPECT_EQ(first->value(0).asInt(), 42);
    EXPECT_EQ(first->value(1).asText(), QStringLiteral("螺丝"));
    EXPECT_EQ(second->count(), 2);
    EXPECT_EQ(second->value(0).asDouble(), 2.5);
    EXPECT_EQ(second->value(1).tag, TRowData::Null);
    TRowData::destroy(first); // its room stays with the blocks
    EXPECT_EQ(second->value(0).asDouble(), 2.5);

    const QByteArray big(int(TRowBlocks::kLargest), 'x');
    b.addBlob(big.constData(), int(big.size()));
    TRowData *large = b.finish(&blocks);
    EXPECT_EQ(large->value(0).asBytes(), big);
    TRowData::destroy(large); // a heap row is freed (ASan checks it is not leaked)
    // Texts are encoded straight into the row: an empty one, and one of three-byte characters
    // far longer than the room the builder had.
    const QString wide(5000, QChar(0x87BA));
    b.addText(QString());
    b.addText(wide);
    b.addText(QStringLiteral("M8"));
    TRowData *texts = b.finish();
    EXPECT_EQ(texts->value(0).size, 0);
    EXPECT_EQ(texts->value(1).size, 15000);
    EXPECT_EQ(texts->value(1).asText(), wide);
    EXPECT_EQ(texts->value(2).asText(), QStringLiteral("M8"));
    TRowData::destroy(texts);
    blocks.Clear();

    // Many rows fill several blocks; each reads back.
    std::vector<TRowData *> rows;
    for (int i = 0; i < 5000; ++i) {
        b.addInt(i);
        b.addText(QString::number(i));
        rows.push_back(b.finish(&blocks));
    }
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(rows[size_t(i)]->value(0).asInt(), i);
        ASSERT_EQ(rows[size_t(i)]->value(1).asText(), QString::number(i));
    }
}

namespace {

QStringList codes(TDataSet &ds)
{
    QStringList out;
    TField *id = ds.FieldByName(QStringLiteral("ID"));
    TField *qty = ds.FieldByName(QStringLiteral("QTY"));
    for (int i = 0; i < ds.ViewRowCount(); ++i)
        out << ds.RowValue(i, id).toString() + QLatin1Char(':') + ds.RowValue(i, qty).toString();
    return out;
}

} // namespace

TEST(RowStore, RowsReadBackThroughEditsDeletesCachedChangesAndEmptying)
{
    TMemoryDataSet ds;
    ds.AddField(QStringLiteral("ID"), ftString, 10);
    ds.AddField(QStringLiteral("QTY"), ftInteger);
    ds.CreateDataSet();
    for (int i = 0; i < 600; ++i) // more records than one chunk holds
        ds.AppendRecord({QStringLiteral("P%1").arg(i), i});
    // Every row edited once, then some twice, then some deleted: freed records are reused by
    // the next appends, and the bookmarks of the others still find their rows.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ds.Edit();
        ds.FieldByName(QStringLiteral("QTY"))->SetAsInteger(ds.FieldByName(QStringLiteral("QTY"))->AsInteger() * 2);
        ds.Post();
    }
    ds.SetRecNo(300);
    const TBookmark mark = ds.GetBookmark();
    for (int k = 0; k < 3; ++k) {
        ds.SetRecNo(10);
        ds.Delete();
    }
    ds.AppendRecord({QStringLiteral("N1"), -1});
    ds.AppendRecord({QStringLiteral("N2"), -2});
    ds.GotoBookmark(mark);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID"))->AsString(), QStringLiteral("P299"));
    QStringList rows = codes(ds);
    ASSERT_EQ(rows.size(), 599);
    EXPECT_EQ(rows[8], QStringLiteral("P8:16"));
    EXPECT_EQ(rows[9], QStringLiteral("P12:24"));
    EXPECT_EQ(rows[597], QStringLiteral("N1:-1"));
    EXPECT_EQ(rows[598], QStringLiteral("N2:-2"));

    // Cached: an edit, a delete and a new row, then cancelled: the rows as read come back.
    ds.SetCachedUpdates(true);
    ds.First();
    ds.Edit();
    ds.FieldByName(QStringLiteral("QTY"))->SetAsInteger(5);
    ds.Post();
    ds.Next();
    ds.Delete();
    ds.AppendRecord({QStringLiteral("C1"), 1});
    EXPECT_EQ(codes(ds).first(), QStringLiteral("P0:5"));
    ds.CancelUpdates();
    EXPECT_EQ(codes(ds), rows);

    ds.EmptyDataSet();
    EXPECT_TRUE(codes(ds).isEmpty());
    ds.AppendRecord({QStringLiteral("E1"), 3});
    EXPECT_EQ(codes(ds), QStringList{QStringLiteral("E1:3")});
    ds.Close();
    ds.Open();
    EXPECT_TRUE(ds.IsEmpty());
}
