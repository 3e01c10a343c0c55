// A bill's header and first line are written together or not at all, without any window.
#include "Fun/query/QueryTestSupport.h"

#include "Fun/BillSaveUnit.h"

#include <stdexcept>

namespace {

// Creates the tables in SetUp, before a test body constructs its BillQueries. Rows a test wants to
// find at opening must be inserted between the two.
class BillSaveTest : public DbTest
{
protected:
    void SetUp() override { createBillTables(db); }
    // Counts what has reached the table. A header that still waits in the cache is not included,
    // which is how the tests tell a pending bill from a written one.
    int headers() { return rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE"); }
    int lines() { return rowCount("SELECT COUNT(*) FROM QX_BILL_DETAIL_TABLE"); }
    testhelpers::MessageResponder boxes;
};

TEST_F(BillSaveTest, ANewHeaderWaitsInTheCacheAndGoesWithItsFirstLine)
{
    BillQueries q;
    TBillSave save;
    save.StartNewBill(*q.header, *q.lines);
    EXPECT_TRUE(save.HeaderPending());
    // The header is in edit and not in insert state: its row is already in the cache and has been
    // opened again for typing, so the new line can take its key.
    EXPECT_EQ(q.header->State(), dsEdit);
    EXPECT_EQ(q.lines->State(), dsInsert);
    EXPECT_EQ(headers(), 0);
    q.header->FieldByName("CLIENT_NAME")->SetAsString(u8s("甲公司"));
    q.lines->FieldByName("PRODUCT")->SetAsString("p1");
    save.PostHeaderAndLine(*q.header, *q.lines);
    EXPECT_FALSE(save.HeaderPending());
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(lines(), 1);
    // The join finds a row only if the line carries the header's key, and the two texts show that
    // values typed after StartNewBill are the ones written.
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE h JOIN QX_BILL_DETAIL_TABLE d ON "
                       "d.BILL_RECORD_ID = h.BILL_RECORD_ID WHERE h.CLIENT_NAME = '甲公司' AND "
                       "d.PRODUCT = 'p1'"),
              1);
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(BillSaveTest, AFailedLineKeepsBothOutAndTheHeaderReadyForTheNextSave)
{
    BillQueries q;
    TBillSave save;
    save.StartNewBill(*q.header, *q.lines);
    q.lines->FieldByName("PRODUCT")->SetAsString("p1");
    // The trigger makes the database itself refuse the line, so the failure comes in the middle of
    // the save and a header written in the same transaction has to be undone with it.
    db.exec("CREATE TRIGGER NO_LINE BEFORE INSERT ON QX_BILL_DETAIL_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_ANY_THROW(save.PostHeaderAndLine(*q.header, *q.lines));
    EXPECT_EQ(headers(), 0);
    EXPECT_EQ(lines(), 0);
    EXPECT_FALSE(db.inTransaction());
    // The header still counts as pending after the rollback, so the same save object can be used
    // again below without another StartNewBill.
    EXPECT_TRUE(save.HeaderPending());
    EXPECT_EQ(q.header->State(), dsEdit);

    EXPECT_EQ(q.lines->State(), dsInsert); // the line too stays to be written again
    db.exec("DROP TRIGGER NO_LINE");
    save.PostHeaderAndLine(*q.header, *q.lines);
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(lines(), 1);
    // Counts lines without a header. Zero shows that the second save wrote the line under the key
    // the header kept from the first try.
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_DETAIL_TABLE d WHERE NOT EXISTS (SELECT 1 "
                       "FROM QX_BILL_TABLE h WHERE h.BILL_RECORD_ID = d.BILL_RECORD_ID)"),
              0);
}

// A line written and then gone back with its save (what follows the line in the same
// transaction, the header's totals, refused) is typed again with its values: a new line
// inserted again, an edited one edited again over what its table holds. A cancel then leaves
// the lines shown as stored; the next save writes it.
TEST_F(BillSaveTest, ALineGoneBackWithItsSaveIsTypedAgainAndItsCancelShowsWhatIsStored)
{
    // The bill and its line are stored before the queries open, so no header is pending here and
    // each save concerns a line alone.
    db.exec("INSERT INTO QX_BILL_TABLE (BILL_RECORD_ID, STATUS) VALUES ('B1', '未审核')");
    db.exec("INSERT INTO QX_BILL_DETAIL_TABLE (BILL_DETAIL_ID, BILL_RECORD_ID, PRODUCT) "
            "VALUES ('D1', 'B1', 'p1')");
    BillQueries q;
    ASSERT_TRUE(q.lines->Active());
    TBillSave save;
    bool refuse = true;
    // The callback runs inside the save, after the line has been written. Throwing from it forces
    // a rollback at a point where the line itself had succeeded.
    save.LinesChanged = [&](bool) {
        if (refuse)
            throw std::runtime_error("refused");
    };
    // Reads the rows as the query presents them and sorts them, so that the result can be compared
    // with the ordered list from the table whatever the row order.
    auto shown = [&] {
        QStringList products;
        for (int row = 0; row < q.lines->ViewRowCount(); ++row)
            products << q.lines->RowText(row, q.lines->FieldByName("PRODUCT"), false);
        products.sort();
        return products.join(',');
    };
    // The inner ORDER BY puts the products in order before they are joined, giving for example
    // "p1,p2".
    auto stored = [&] {
        return db.value("SELECT group_concat(PRODUCT, ',') FROM (SELECT PRODUCT FROM "
                        "QX_BILL_DETAIL_TABLE ORDER BY PRODUCT)").toString();
    };
    // The passes build on each other: the first starts from "p1" and leaves "p1,p2", the second
    // turns p1 into p0 and leaves "p0,p2".
    for (const bool added : {true, false}) {
        SCOPED_TRACE(added ? "added" : "edited");
        const QString before = stored();
        auto type = [&] {
            if (added) {
                q.lines->AppendData();
                q.lines->FieldByName("PRODUCT")->SetAsString("p2");
            } else {
                ASSERT_TRUE(q.lines->Locate("PRODUCT", "p1"));
                q.lines->ModifyData();
                q.lines->FieldByName("PRODUCT")->SetAsString("p0");
            }
        };
        const char *typed = added ? "p2" : "p0";
        // The cancelled round has to come first. It stores nothing, so before still holds for the
        // second round and the edited pass can locate p1 again.
        for (const bool cancel : {true, false}) {
            refuse = true;
            type();
            EXPECT_ANY_THROW(save.PostHeaderAndLine(*q.header, *q.lines));
            EXPECT_FALSE(db.inTransaction());
            EXPECT_EQ(stored(), before);
            // The line returns to the state it was saved from: an added one must be inserted
            // again, an edited one updated again.
            EXPECT_EQ(q.lines->State(), added ? dsInsert : dsEdit);
            EXPECT_EQ(q.lines->FieldByName("PRODUCT")->AsString(), typed);
            if (cancel) {
                q.lines->CancelData();
                EXPECT_EQ(shown(), before);
                continue;
            }
            refuse = false;
            // Nothing is typed between the refused save and this one, so what gets stored is the
            // value the line kept.
            save.PostHeaderAndLine(*q.header, *q.lines);
            EXPECT_EQ(q.lines->State(), dsBrowse);
            EXPECT_EQ(stored(), added ? "p1,p2" : "p0,p2");
            EXPECT_EQ(shown(), stored());
        }
    }
}

TEST_F(BillSaveTest, DroppingTouchesNoTableAndOnlyAPendingHeaderIsDropped)
{
    BillQueries q;
    TBillSave save;
    save.StartNewBill(*q.header, *q.lines);
    // The unfinished line is cancelled first, then the header it belongs to is dropped.
    q.lines->CancelData();
    EXPECT_TRUE(save.DropPendingHeader(*q.header));
    EXPECT_FALSE(save.HeaderPending());
    EXPECT_EQ(headers(), 0);
    EXPECT_TRUE(q.header->IsEmpty());

    // The same save object starts a second bill after the drop, so dropping must leave no trace of
    // the first one.
    save.StartNewBill(*q.header, *q.lines);
    q.lines->FieldByName("PRODUCT")->SetAsString("p1");
    save.PostHeaderAndLine(*q.header, *q.lines);
    EXPECT_FALSE(save.DropPendingHeader(*q.header)); // in its table: the caller deletes it
    EXPECT_EQ(headers(), 1);
}

} // namespace
