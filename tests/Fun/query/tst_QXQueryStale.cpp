// Rows changed in another window: the query reads the stored row by its key inside the
// transaction that writes it and writes nothing over a row that changed since the list read
// it, in the columns its modify statement writes; the list then shows the row as stored.
#include "Fun/query/QueryTestSupport.h"

#include "Fun/BillSaveUnit.h"
#include "Fun/QXFun.h"
#include "platform/data/Field.h"

namespace {

const char *const kChangedEdit = "该记录已被其它用户修改或在其它窗口被修改,本次修改没有保存,请查看修改后的数据";
const char *const kChangedDelete = "该记录已被其它用户修改或在其它窗口被修改,没有删除,请查看修改后的数据";
const char *const kDeleted = "该记录已被其它用户删除或在其它窗口被删除";

class StaleRowTest : public DbTest
{
protected:
    void SetUp() override
    {
        createBillTables(db);
        seed();
    }
    void seed()
    {
        db.exec("DELETE FROM QX_BILL_TABLE");
        db.exec("INSERT INTO QX_BILL_TABLE (BILL_RECORD_ID, BILL_ID, CLIENT_NAME, STATUS, AMOUNT, BILL_DATE) "
                "VALUES ('B1', 'N1', '甲', '未审核', 0.1, '2026-12-01'), ('B2', 'N2', '乙', '未审核', NULL, '2026-12-02')");
    }
    QString stored(const char *column, const char *key = "B1")
    {
        return GetSqlValue("ZIVavuRiroRizi", QString("SELECT %1 FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = '%2'")
                                                 .arg(column, key));
    }
    testhelpers::MessageResponder boxes;
};

// Another window stores `elsewhere` after this list read the rows; this list then edits B1's
// client (or deletes B1). A change in a written column refuses with nothing written and the
// stored row shown; no change, a value stored again as it was, or another row goes through.
TEST_F(StaleRowTest, AWriteOverARowChangedElsewhereIsRefusedAndTheStoredRowShown)
{
    enum class Step { Edit, Delete };
    struct Case
    {
        const char *what;
        Step step;
        const char *elsewhere;
        const char *message; // empty: written
        const char *key = "B1";
    };
    const Case cases[] = {
        {"edit after the amount changed", Step::Edit, "UPDATE QX_BILL_TABLE SET AMOUNT = 7 WHERE BILL_RECORD_ID = 'B1'", kChangedEdit},
        {"edit after the client changed", Step::Edit, "UPDATE QX_BILL_TABLE SET CLIENT_NAME = '丙' WHERE BILL_RECORD_ID = 'B1'", kChangedEdit},
        {"edit after a blank amount became 0", Step::Edit, "UPDATE QX_BILL_TABLE SET AMOUNT = 0 WHERE BILL_RECORD_ID = 'B2'", kChangedEdit, "B2"},
        {"delete after the amount changed", Step::Delete, "UPDATE QX_BILL_TABLE SET AMOUNT = 7 WHERE BILL_RECORD_ID = 'B1'", kChangedDelete},
        {"edit after the same values were stored again", Step::Edit,
         "UPDATE QX_BILL_TABLE SET AMOUNT = 0.1, CLIENT_NAME = '甲', BILL_DATE = '2026-12-01' WHERE BILL_RECORD_ID = 'B1'", ""},
        {"edit after another row changed", Step::Edit, "UPDATE QX_BILL_TABLE SET AMOUNT = 7 WHERE BILL_RECORD_ID = 'B2'", ""},
        {"delete after another row changed", Step::Delete, "UPDATE QX_BILL_TABLE SET AMOUNT = 7 WHERE BILL_RECORD_ID = 'B2'", ""},
        {"delete after it was deleted", Step::Delete, "DELETE FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = 'B1'", kDeleted},
        {"edit after it was deleted", Step::Edit, "DELETE FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = 'B1'", kDeleted},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        seed();
        TestQuery list("QX_BILL_TABLE", "BILL_RECORD_ID", kBillColumns,
                       "SELECT * FROM QX_BILL_TABLE ORDER BY BILL_RECORD_ID");
        list->OpenData();
        ASSERT_TRUE(list->Locate("BILL_RECORD_ID", c.key));
        boxes.clear();
        boxes.answer(ui::MessageAnswer::Yes);
        bool aborted = false;
        if (c.step == Step::Edit) {
            list->ModifyData();
            list->FieldByName("CLIENT_NAME")->SetAsString(u8s("丁"));
            db.exec(c.elsewhere);
            aborted = aborts([&] { list->PostData(); });
        } else {
            db.exec(c.elsewhere);
            aborted = aborts([&] { list->DeleteData(); });
        }
        const bool refused = *c.message != 0;
        QStringList shown = c.step == Step::Delete ? QStringList{u8s("请确认是否删除 ?")} : QStringList{};
        if (refused)
            shown << u8s(c.message);
        EXPECT_EQ(boxes.texts(), shown);
        const bool gone = c.message == kDeleted;
        if (c.step == Step::Edit && gone) {
            EXPECT_TRUE(aborted);
            EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = 'B1'"), 0); // not written anew
            list->CancelData();
            continue;
        }
        if (gone) { // the row another window deleted leaves the list
            EXPECT_FALSE(list->Locate("BILL_RECORD_ID", "B1"));
            continue;
        }
        EXPECT_EQ(aborted, refused);
        EXPECT_EQ(list->State(), dsBrowse);
        if (refused) {
            // Nothing written; the list shows the row as stored, still there after a delete.
            ASSERT_TRUE(list->Locate("BILL_RECORD_ID", c.key));
            EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE WHERE CLIENT_NAME = '丁'"), 0);
            EXPECT_EQ(list->FieldByName("CLIENT_NAME")->AsString(), stored("CLIENT_NAME", c.key));
            EXPECT_EQ(list->FieldByName("AMOUNT")->AsFloat(), stored("AMOUNT", c.key).toDouble());
            EXPECT_EQ(list->FieldByName("AMOUNT")->IsNull(), stored("AMOUNT", c.key).isEmpty());
        } else if (c.step == Step::Edit) {
            EXPECT_EQ(stored("CLIENT_NAME"), u8s("丁"));
        } else {
            EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = 'B1'"), 0);
        }
    }
}

// What this list wrote itself is no change: saved again and again without reading the row
// anew, a float that is no short decimal, a date, a text cleared (stored empty) and a blank
// amount all compare as stored.
TEST_F(StaleRowTest, TheRowThisListWroteIsNotTakenForOneChangedElsewhere)
{
    TestQuery list("QX_BILL_TABLE", "BILL_RECORD_ID", kBillColumns);
    list->OpenData();
    ASSERT_TRUE(list->Locate("BILL_RECORD_ID", "B1"));
    boxes.clear();
    auto save = [&](const std::function<void()> &change) {
        list->ModifyData();
        change();
        EXPECT_FALSE(aborts([&] { list->PostData(); })) << boxes.texts().join('|').toStdString();
    };
    save([&] { list->FieldByName("AMOUNT")->SetAsFloat(0.1 + 0.2); });
    save([&] { list->FieldByName("BILL_DATE")->SetAsString("2026-12-24"); });
    save([&] { list->FieldByName("CLIENT_NAME")->Clear(); });
    save([&] { list->FieldByName("AMOUNT")->Clear(); });
    save([&] { list->FieldByName("BILL_ID")->SetAsString("N9"); });
    save([&] { list->FieldByName("AMOUNT")->SetAsString("12.50"); });
    save([&] { list->FieldByName("PAID")->SetAsBoolean(true); });
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(stored("BILL_ID"), "N9");
    EXPECT_EQ(stored("AMOUNT"), "12.5");
    EXPECT_EQ(stored("CLIENT_NAME"), "");
}

// Two bill windows over one bill (header and lines, written as the bill windows write them).
// The first saves the header; the second, stale, is refused. A save whose line fails leaves
// nothing and its next save is not taken for a stale one: the header's write went back.
TEST_F(StaleRowTest, TwoBillWindowsOverOneHeaderAndAFailedLine)
{
    BillQueries first, second;
    TBillSave save;
    for (BillQueries *w : {&first, &second})
        ASSERT_TRUE(w->header->Locate("BILL_RECORD_ID", "B1"));
    // The first edits the header and adds a line whose insert fails, then succeeds.
    first.header->ModifyData();
    first.header->FieldByName("CLIENT_NAME")->SetAsString(u8s("丙"));
    first.lines->AppendData();
    first.lines->FieldByName("PRODUCT")->SetAsString("p1");
    db.exec("CREATE TRIGGER NO_LINE BEFORE INSERT ON QX_BILL_DETAIL_TABLE BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_ANY_THROW(save.PostHeaderAndLine(*first.header, *first.lines));
    EXPECT_EQ(stored("CLIENT_NAME"), u8s("甲"));
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_DETAIL_TABLE"), 0);
    EXPECT_EQ(first.header->State(), dsEdit);
    db.exec("DROP TRIGGER NO_LINE");
    boxes.clear();
    save.PostHeaderAndLine(*first.header, *first.lines);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(stored("CLIENT_NAME"), u8s("丙"));
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_DETAIL_TABLE WHERE BILL_RECORD_ID = 'B1'"), 1);

    // The second still shows "甲": its header save is refused, its row shown as stored.
    second.header->ModifyData();
    second.header->FieldByName("AMOUNT")->SetAsFloat(99);
    EXPECT_TRUE(aborts([&] { save.PostHeaderAndLine(*second.header, *second.lines); }));
    EXPECT_EQ(boxes.texts(), QStringList{u8s(kChangedEdit)});
    EXPECT_EQ(stored("AMOUNT"), "0.1");
    EXPECT_EQ(second.header->State(), dsBrowse);
    EXPECT_EQ(second.header->FieldByName("CLIENT_NAME")->AsString(), u8s("丙"));
    // Shown as stored, its next edit is written.
    boxes.clear();
    second.header->ModifyData();
    second.header->FieldByName("AMOUNT")->SetAsFloat(99);
    save.PostHeaderAndLine(*second.header, *second.lines);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(stored("AMOUNT"), "99.0");
    EXPECT_FALSE(db.inTransaction());
}

// A list whose rows are found by their owner and their own clock-numbered key (a partner's
// payments): another window gives line L1 to bill B2. The list's edit and delete are refused as
// over a changed row, nothing written or deleted, the row stored once; the list then follows
// the row: a list of B1's lines lets it go, a list of every line shows it under B2. A row that
// was really deleted is still told so, and an internal write over the moved row says changed.
TEST_F(StaleRowTest, ARowMovedOutOfItsConditionIsChangedNotDeleted)
{
    enum class Step { Edit, Delete, InternalEdit };
    struct Case
    {
        const char *what;
        Step step;
        const char *list;      // the list's statement
        const char *elsewhere; // after the list read the rows
        const char *message;
        bool staysListed;      // L1 still in the list afterwards
    };
    const char *const ofB1 = "SELECT * FROM QX_BILL_DETAIL_TABLE WHERE BILL_RECORD_ID = 'B1' ORDER BY BILL_DETAIL_ID";
    const char *const every = "SELECT * FROM QX_BILL_DETAIL_TABLE ORDER BY BILL_DETAIL_ID";
    const char *const move = "UPDATE QX_BILL_DETAIL_TABLE SET BILL_RECORD_ID = 'B2' WHERE BILL_DETAIL_ID = 'L1'";
    const char *const remove = "DELETE FROM QX_BILL_DETAIL_TABLE WHERE BILL_DETAIL_ID = 'L1'";
    const Case cases[] = {
        {"edit in the old owner's list", Step::Edit, ofB1, move, kChangedEdit, false},
        {"delete in the old owner's list", Step::Delete, ofB1, move, kChangedDelete, false},
        {"edit in the list of every line", Step::Edit, every, move, kChangedEdit, true},
        {"delete in the list of every line", Step::Delete, every, move, kChangedDelete, true},
        {"internal edit in the old owner's list", Step::InternalEdit, ofB1, move, kChangedEdit, false},
        {"delete after it was deleted", Step::Delete, ofB1, remove, kDeleted, false},
        {"edit after it was deleted", Step::Edit, ofB1, remove, kDeleted, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db.exec("DELETE FROM QX_BILL_DETAIL_TABLE");
        db.exec("INSERT INTO QX_BILL_DETAIL_TABLE (BILL_DETAIL_ID, BILL_RECORD_ID, LINE_ID, PRODUCT, STATUS) "
                "VALUES ('L1', 'B1', '1', 'p1', '未审核'), ('L2', 'B1', '2', 'p2', '未审核')");
        TestQuery list("QX_BILL_DETAIL_TABLE", "BILL_RECORD_ID", kDetailColumns, QString::fromUtf8(c.list));
        const QString where = "where BILL_RECORD_ID = :OLD_BILL_RECORD_ID and BILL_DETAIL_ID = :OLD_BILL_DETAIL_ID";
        QStringList modify = list.update.ModifySQL().Lines(), remove = list.update.DeleteSQL().Lines();
        modify.last() = where;
        remove.last() = where;
        list.update.ModifySQL().SetLines(modify);
        list.update.DeleteSQL().SetLines(remove);
        TInsertDataArray inserts{{"BILL_DETAIL_ID", u8s("纪录编号"), {}, 12, QString(), nullptr, "T", "L"}};
        list->SetInsertData(inserts);
        list->OpenData();
        ASSERT_TRUE(list->Locate("BILL_DETAIL_ID", "L1"));
        boxes.clear();
        boxes.answer(ui::MessageAnswer::Yes);
        bool aborted = false;
        db.exec(c.elsewhere);
        if (c.step == Step::Delete) {
            aborted = aborts([&] { list->DeleteData(); });
        } else {
            list->Internal = c.step == Step::InternalEdit;
            list->ModifyData();
            list->FieldByName("PRODUCT")->SetAsString("p9");
            aborted = aborts([&] { list->PostData(); });
        }
        QStringList shown = c.step == Step::Delete ? QStringList{u8s("请确认是否删除 ?")} : QStringList{};
        shown << u8s(c.message);
        EXPECT_EQ(boxes.texts(), shown);
        EXPECT_EQ(aborted, c.message != kDeleted || c.step != Step::Delete);
        if (c.message == kDeleted && c.step == Step::Edit)
            list->CancelData(); // the edit of a deleted row stays open
        EXPECT_EQ(list->State(), dsBrowse);
        EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_DETAIL_TABLE WHERE PRODUCT = 'p9'"), 0);
        EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_DETAIL_TABLE WHERE BILL_DETAIL_ID = 'L1'"),
                  c.elsewhere == move ? 1 : 0);
        EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_DETAIL_TABLE WHERE BILL_DETAIL_ID = 'L2'"), 1);
        EXPECT_EQ(list->Locate("BILL_DETAIL_ID", "L1"), c.staysListed);
        if (c.staysListed && c.elsewhere == move) {
            EXPECT_EQ(list->FieldByName("BILL_RECORD_ID")->AsString(), "B2");
        }
        // The rest of the list is as read, and can be written.
        ASSERT_TRUE(list->Locate("BILL_DETAIL_ID", "L2"));
        list->Internal = false;
        boxes.clear();
        list->ModifyData();
        list->FieldByName("PRODUCT")->SetAsString("p8");
        EXPECT_FALSE(aborts([&] { list->PostData(); })) << boxes.texts().join('|').toStdString();
        EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_DETAIL_TABLE WHERE PRODUCT = 'p8'"), 1);
    }
}

} // namespace
