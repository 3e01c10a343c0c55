// A bill's header and first line are written together or not at all, without any window.
#include "Fun/query/QueryTestSupport.h"

#include "Fun/BillSaveUnit.h"

namespace {

class BillSaveTest : public DbTest
{
protected:
    void SetUp() override { createBillTables(db); }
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
    EXPECT_EQ(q.header->State(), dsEdit);
    EXPECT_EQ(q.lines->State(), dsInsert);
    EXPECT_EQ(headers(), 0);
    q.header->FieldByName("CLIENT_NAME")->SetAsString(u8s("甲公司"));
    q.lines->FieldByName("PRODUCT")->SetAsString("p1");
    save.PostHeaderAndLine(*q.header, *q.lines);
    EXPECT_FALSE(save.HeaderPending());
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(lines(), 1);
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
    db.exec("CREATE TRIGGER NO_LINE BEFORE INSERT ON QX_BILL_DETAIL_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_ANY_THROW(save.PostHeaderAndLine(*q.header, *q.lines));
    EXPECT_EQ(headers(), 0);
    EXPECT_EQ(lines(), 0);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_TRUE(save.HeaderPending());
    EXPECT_EQ(q.header->State(), dsEdit);

    EXPECT_EQ(q.lines->State(), dsInsert); // the line too stays to be written again
    db.exec("DROP TRIGGER NO_LINE");
    save.PostHeaderAndLine(*q.header, *q.lines);
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_DETAIL_TABLE d WHERE NOT EXISTS (SELECT 1 "
                       "FROM QX_BILL_TABLE h WHERE h.BILL_RECORD_ID = d.BILL_RECORD_ID)"),
              0);
}

TEST_F(BillSaveTest, DroppingTouchesNoTableAndOnlyAPendingHeaderIsDropped)
{
    BillQueries q;
    TBillSave save;
    save.StartNewBill(*q.header, *q.lines);
    q.lines->CancelData();
    EXPECT_TRUE(save.DropPendingHeader(*q.header));
    EXPECT_FALSE(save.HeaderPending());
    EXPECT_EQ(headers(), 0);
    EXPECT_TRUE(q.header->IsEmpty());

    save.StartNewBill(*q.header, *q.lines);
    q.lines->FieldByName("PRODUCT")->SetAsString("p1");
    save.PostHeaderAndLine(*q.header, *q.lines);
    EXPECT_FALSE(save.DropPendingHeader(*q.header)); // in its table: the caller deletes it
    EXPECT_EQ(headers(), 1);
}

} // namespace
