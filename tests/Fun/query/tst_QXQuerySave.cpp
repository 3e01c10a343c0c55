// Saving and deleting through TQXQuery: write-through by the row condition, the rows deleted
// elsewhere, deleting a header with its lines in one transaction.
#include "QueryTestSupport.h"

#include "Fun/QXFun.h"
#include "platform/base/Exceptions.h"

namespace {

const QString kDb = QStringLiteral("ZIVavuRiroRizi");

class SaveTest : public DbTest
{
protected:
    void SetUp() override
    {
        createBillTables(db);
        db.exec("INSERT INTO QX_BILL_TABLE (BILL_RECORD_ID, BILL_ID, STATUS) VALUES "
                "('B1', 'N1', '未审核'), ('B2', 'N2', '未审核')");
        db.exec("INSERT INTO QX_BILL_DETAIL_TABLE (BILL_DETAIL_ID, BILL_RECORD_ID, PRODUCT) "
                "VALUES ('D1', 'B1', 'p1'), ('D2', 'B1', 'p2'), ('D3', 'B2', 'p3')");
    }

    TestQuery bill{"QX_BILL_TABLE", "BILL_RECORD_ID", kBillColumns};
    testhelpers::MessageResponder boxes;
};

TEST_F(SaveTest, RowConditionFromTheModifyStatementUsesTheValuesAsRead)
{
    bill->OpenData();
    ASSERT_TRUE(bill->Locate("BILL_RECORD_ID", "B2"));
    bill->ModifyData();
    bill->FieldByName("BILL_RECORD_ID")->SetAsString("B2X");
    const TRowCondition c = bill->BuildRowCondition();
    EXPECT_EQ(c.Columns, QStringList{"BILL_RECORD_ID"});
    EXPECT_EQ(c.Values, QVariantList{"B2"});
    EXPECT_EQ(bill->OldValues().value(bill->FieldByName("BILL_RECORD_ID")->Index()), "B2");
    bill->PostData(); // the key itself changed: the row is found by its old key
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = 'B2X'"), 1);
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = 'B2'"), 0);
    EXPECT_FALSE(bill->UpdatesPending());
}

TEST_F(SaveTest, EditOfARowDeletedElsewhereKeepsTheEdit)
{
    bill->OpenData();
    ASSERT_TRUE(bill->Locate("BILL_RECORD_ID", "B1"));
    bill->ModifyData();
    bill->FieldByName("CLIENT_NAME")->SetAsString("changed");
    ASSERT_TRUE(ExecSql(kDb, "DELETE FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = 'B1'"));
    EXPECT_TRUE(aborts([&] { bill->PostData(); }));
    EXPECT_EQ(boxes.texts(), QStringList{u8s("该记录已被其它用户删除或在其它窗口被删除")});
    EXPECT_EQ(bill->State(), dsEdit);
    EXPECT_FALSE(bill->Posted);
    EXPECT_EQ(bill->FieldByName("CLIENT_NAME")->AsString(), "changed");
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE"), 1);

    // With InsertIfMissing the next save writes the row again (a new bill's header).
    bill->InsertIfMissing = true;
    bill->PostData();
    EXPECT_EQ(bill->State(), dsBrowse);
    EXPECT_FALSE(bill->InsertIfMissing);
    EXPECT_EQ(GetSqlValue(kDb, "SELECT CLIENT_NAME FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = ?",
                          {"B1"}),
              "changed");
}

// A save writes by the row condition without reading the row first: the rows it finds, the
// key it changes and the row deleted elsewhere come out as when the row is read first.
TEST_F(SaveTest, LaterSavesOfTheSameQueryFindTheirRowsAsTheFirstDid)
{
    bill->OpenData();
    auto save = [&](const char *key, const char *field, const char *value) {
        EXPECT_TRUE(bill->Locate("BILL_RECORD_ID", key)) << key;
        bill->ModifyData();
        bill->FieldByName(field)->SetAsString(value);
        bill->PostData();
    };
    save("B1", "CLIENT_NAME", "first");
    save("B2", "CLIENT_NAME", "second");
    save("B2", "BILL_RECORD_ID", "B2X");
    EXPECT_EQ(GetSqlValue(kDb, "SELECT CLIENT_NAME FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = ?", {"B1"}), "first");
    EXPECT_EQ(GetSqlValue(kDb, "SELECT CLIENT_NAME FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = ?", {"B2X"}),
              "second");
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE"), 2);
    EXPECT_TRUE(boxes.texts().isEmpty());

    ASSERT_TRUE(ExecSql(kDb, "DELETE FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = 'B1'"));
    EXPECT_TRUE(aborts([&] { save("B1", "CLIENT_NAME", "third"); }));
    EXPECT_EQ(boxes.texts(), QStringList{u8s("该记录已被其它用户删除或在其它窗口被删除")});
    EXPECT_EQ(bill->State(), dsEdit);
    EXPECT_EQ(bill->FieldByName("CLIENT_NAME")->AsString(), "third");
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE"), 1);
}

// A query that reads fewer columns than its modify statement writes keeps the stored values of
// the others, save after save.
TEST_F(SaveTest, ColumnsTheQueryDoesNotReadKeepTheirStoredValues)
{
    TestQuery narrow{"QX_BILL_TABLE", "BILL_RECORD_ID", kBillColumns,
                     "SELECT BILL_RECORD_ID, CLIENT_NAME FROM QX_BILL_TABLE ORDER BY BILL_RECORD_ID"};
    narrow->OpenData();
    for (const char *name : {"first", "second"}) {
        ASSERT_TRUE(narrow->Locate("BILL_RECORD_ID", "B1"));
        narrow->ModifyData();
        narrow->FieldByName("CLIENT_NAME")->SetAsString(name);
        narrow->PostData();
        EXPECT_EQ(GetSqlValue(kDb, "SELECT CLIENT_NAME || '|' || BILL_ID || '|' || STATUS FROM QX_BILL_TABLE "
                                   "WHERE BILL_RECORD_ID = ?", {"B1"}),
                  QString(name) + u8s("|N1|未审核"));
    }
}

TEST_F(SaveTest, EngineErrorWhileWritingKeepsTheRowInInsert)
{
    bill->OpenData();
    bill->AppendData();
    bill->FieldByName("BILL_RECORD_ID")->SetAsString("B9");
    bill->FieldByName("CLIENT_NAME")->SetAsString(QString(41, QLatin1Char('x'))); // cut to 40
    bill->FieldByName("BILL_ID")->SetAsString("N9");
    db.exec("CREATE TRIGGER refuse_insert BEFORE INSERT ON QX_BILL_TABLE BEGIN SELECT "
            "RAISE(ABORT, 'refused'); END");
    EXPECT_TRUE(aborts([&] { bill->PostData(); }));
    EXPECT_EQ(boxes.texts(), QStringList{u8s("数据保存过程发生错误")});
    EXPECT_EQ(bill->State(), dsInsert);
    db.exec("DROP TRIGGER refuse_insert");
    bill->PostData();
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = 'B9'"), 1);
}

// A new row that is written but cannot be found again is not kept: the table stays as it was,
// and the next save writes it once.
TEST_F(SaveTest, NewRowNotFoundAfterWritingLeavesTheTableAsItWas)
{
    bill->OpenData();
    bill->AppendData();
    bill->FieldByName("BILL_RECORD_ID")->SetAsString("B9");
    bill->FieldByName("BILL_ID")->SetAsString("N9");
    // Stands for a damaged index: the row written is not found by its key.
    db.exec("CREATE TRIGGER hide_new AFTER INSERT ON QX_BILL_TABLE BEGIN UPDATE QX_BILL_TABLE "
            "SET BILL_RECORD_ID = 'HIDDEN' WHERE BILL_RECORD_ID = NEW.BILL_RECORD_ID; END");
    EXPECT_TRUE(aborts([&] { bill->PostData(); }));
    EXPECT_EQ(boxes.texts(),
              QStringList{u8s("数据保存过程发生错误,可能数据库索引已损坏，请先修复损坏的数据库索引")});
    EXPECT_EQ(bill->State(), dsInsert);
    EXPECT_FALSE(bill->Posted);
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE"), 2);

    db.exec("DROP TRIGGER hide_new");
    bill->PostData();
    EXPECT_EQ(bill->State(), dsBrowse);
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE"), 3);
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE WHERE BILL_ID = 'N9'"), 1);
}

// The new bill header: created silently into the cache, then saved by the write-through that
// finds no row and appends it.
TEST_F(SaveTest, NewBillHeaderDeferredThenWrittenThrough)
{
    TInsertDataArray inserts{{"STATUS", "", {}, 0, u8s("未审核"), nullptr, "A", ""}};
    bill->SetInsertData(inserts);
    bill->OpenData();
    bill->NewBill = true;
    bill->Internal = true;
    bill->AppendData();
    bill->FieldByName("BILL_RECORD_ID")->SetAsString("B7");
    bill->Deferred = true;
    bill->InsertIfMissing = true;
    bill->PostData();
    EXPECT_TRUE(bill->Posted);
    EXPECT_FALSE(bill->NewBill || bill->Internal || bill->Deferred);
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = 'B7'"), 0);
    bill->NotEdit = true;
    bill->ModifyData();
    bill->FieldByName("CLIENT_NAME")->SetAsString(u8s("客户丙"));
    bill->PostData();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(GetSqlValue(kDb, "SELECT CLIENT_NAME FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = ?",
                          {"B7"}),
              u8s("客户丙"));
}

// A row kept in the cache (its save failed and was skipped) stays there when another row is
// written through, posted or deleted, so the next apply still writes it.
TEST_F(SaveTest, RowKeptInTheCacheOutlivesAnotherRowsWriteThrough)
{
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "delete" : "post");
        TestQuery q{"QX_BILL_TABLE", "BILL_RECORD_ID", kBillColumns};
        q->OnUpdateError = [](TDataSet *, EDatabaseError &, TUpdateKind, TUpdateAction &action) {
            action = uaSkip;
        };
        q->NoDeleteConfirm = deleting;
        q->OpenData();
        q->AppendData();
        q->FieldByName("BILL_RECORD_ID")->SetAsString("B7");
        q->Deferred = true;
        q->PostData(); // into the cache only
        db.exec("CREATE TRIGGER refuse_new BEFORE INSERT ON QX_BILL_TABLE BEGIN SELECT "
                "RAISE(ABORT, 'refused'); END");
        q->ApplyUpdates(); // fails, skipped: kept
        db.exec("DROP TRIGGER refuse_new");
        ASSERT_TRUE(q->UpdatesPending());

        ASSERT_TRUE(q->Locate("BILL_RECORD_ID", "B2"));
        if (deleting) {
            q->DeleteData();
        } else {
            q->ModifyData();
            q->FieldByName("CLIENT_NAME")->SetAsString("other");
            q->PostData();
        }
        EXPECT_TRUE(q->UpdatesPending());
        q->ApplyUpdates();
        EXPECT_FALSE(q->UpdatesPending());
        EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = 'B7'"), 1);
        EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = 'B2'"),
                  deleting ? 0 : 1);
        if (!deleting) {
            EXPECT_EQ(GetSqlValue(kDb, "SELECT CLIENT_NAME FROM QX_BILL_TABLE WHERE "
                                       "BILL_RECORD_ID = 'B2'"),
                      "other");
        }
        db.exec("DELETE FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = 'B7'");
    }
    EXPECT_EQ(boxes.count(), 0);
}

class DeleteTest : public SaveTest
{
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        bill->KeyValue = "BILL_RECORD_ID";
        bill->DetailTable = "QX_BILL_DETAIL_TABLE";
        bill->DetailDError = u8s("单据明细");
        bill->NoDeleteConfirm = true;
        bill->OpenData();
        ASSERT_TRUE(bill->Locate("BILL_RECORD_ID", "B1"));
    }
};

TEST_F(DeleteTest, HeaderAndLinesGoTogether)
{
    bill->DeleteData();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(bill->Posted);
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE"), 1);
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_DETAIL_TABLE"), 1);
    EXPECT_EQ(bill->RecordCount(), 1);
    EXPECT_FALSE(bill->UpdatesPending());
}

// The header delete fails after its lines were deleted: nothing of it stays done.
TEST_F(DeleteTest, HeaderDeleteFailingLeavesHeaderAndLines)
{
    db.exec("CREATE TRIGGER refuse_delete BEFORE DELETE ON QX_BILL_TABLE BEGIN SELECT "
            "RAISE(ABORT, 'refused'); END");
    EXPECT_TRUE(aborts([&] { bill->DeleteData(); }));
    EXPECT_EQ(boxes.texts(), QStringList{u8s("数据删除过程发生错误")});
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE"), 2);
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_DETAIL_TABLE WHERE BILL_RECORD_ID = 'B1'"),
              2);
    EXPECT_EQ(bill->RecordCount(), 2);
    EXPECT_EQ(bill->FieldByName("BILL_RECORD_ID")->AsString(), "B1");
    EXPECT_FALSE(bill->UpdatesPending());
}

TEST_F(DeleteTest, LinesDeleteFailingLeavesBoth)
{
    db.exec("CREATE TRIGGER refuse_lines BEFORE DELETE ON QX_BILL_DETAIL_TABLE BEGIN SELECT "
            "RAISE(ABORT, 'refused'); END");
    EXPECT_TRUE(aborts([&] { bill->DeleteData(); }));
    EXPECT_EQ(boxes.texts(), QStringList{u8s("单据明细删除过程发生错误")});
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE"), 2);
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_DETAIL_TABLE"), 3);
    EXPECT_EQ(bill->RecordCount(), 2);
}

TEST_F(DeleteTest, MissingKeyValueStops)
{
    bill->KeyValue.clear();
    EXPECT_TRUE(aborts([&] { bill->DeleteData(); }));
    EXPECT_EQ(boxes.texts(), QStringList{u8s("没有KeyValue 属性")});
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE"), 2);
}

// Without a row condition the cached delete is applied at once, lines in the same transaction.
// When it fails the row is back as it is in the table: no delete stays in the cache that a
// later save would write without the lines.
TEST_F(DeleteTest, WithoutWriteThroughAFailedDeleteLeavesRowLinesAndCache)
{
    bill->SetTableName(QString());
    bill->SQL().SetText("SELECT * FROM QX_BILL_TABLE");
    bill->OpenData();
    ASSERT_TRUE(bill->Locate("BILL_RECORD_ID", "B1"));
    db.exec("CREATE TRIGGER refuse_delete BEFORE DELETE ON QX_BILL_TABLE BEGIN SELECT "
            "RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(bill->DeleteData(), EDatabaseError);
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_DETAIL_TABLE WHERE BILL_RECORD_ID = 'B1'"),
              2);
    EXPECT_EQ(bill->State(), dsBrowse);
    EXPECT_FALSE(bill->UpdatesPending());
    EXPECT_EQ(bill->RecordCount(), 2);
    EXPECT_EQ(bill->FieldByName("BILL_RECORD_ID")->AsString(), "B1");

    // The next save of another row writes that row only.
    db.exec("DROP TRIGGER refuse_delete");
    ASSERT_TRUE(bill->Locate("BILL_RECORD_ID", "B2"));
    bill->ModifyData();
    bill->FieldByName("CLIENT_NAME")->SetAsString("other");
    bill->PostData();
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE"), 2);
    EXPECT_EQ(GetSqlValue(kDb, "SELECT CLIENT_NAME FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = 'B2'"),
              "other");

    // Deleting again once the table allows it takes the row and its lines.
    ASSERT_TRUE(bill->Locate("BILL_RECORD_ID", "B1"));
    bill->NoDeleteConfirm = true;
    bill->DeleteData();
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = 'B1'"), 0);
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_DETAIL_TABLE WHERE BILL_RECORD_ID = 'B1'"),
              0);
}

} // namespace

namespace {

// Without write-through the cache is applied at once; when that fails the window's handler
// hears of it and the row is in edit again, without the forced values.
TEST_F(SaveTest, FailedApplyGoesBackToEditWithoutForcedValues)
{
    bill->SetTableName(QString());
    bill->SQL().SetText("SELECT * FROM QX_BILL_TABLE");
    TEditDataArray edits{{"EDIT_NAME", "", u8s("张三")}};
    bill->SetEditData(edits);
    int errors = 0;
    bill->OnUpdateError = [&](TDataSet *, EDatabaseError &, TUpdateKind, TUpdateAction &) {
        ++errors;
    };
    bill->OpenData();
    ASSERT_TRUE(bill->Locate("BILL_RECORD_ID", "B1"));
    bill->ModifyData();
    EXPECT_EQ(bill->FieldByName("EDIT_NAME")->AsString(), u8s("张三"));
    bill->FieldByName("EDIT_NAME")->SetAsString("typed");
    db.exec("CREATE TRIGGER refuse_update BEFORE UPDATE ON QX_BILL_TABLE BEGIN SELECT "
            "RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(bill->PostData(), EDatabaseError);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(bill->State(), dsEdit);
    EXPECT_EQ(bill->FieldByName("EDIT_NAME")->AsString(), "typed");
    EXPECT_FALSE(bill->NotEdit);
    db.exec("DROP TRIGGER refuse_update");
    bill->PostData();
    EXPECT_EQ(GetSqlValue(kDb, "SELECT EDIT_NAME FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = 'B1'"),
              "typed");
}

// Cancelling the edit that a failed apply left: the change is dropped from the cache too, so a
// later save of another row does not write what the user cancelled.
TEST_F(SaveTest, CancelAfterAFailedApplyWritesNothingLater)
{
    bill->SetTableName(QString());
    bill->SQL().SetText("SELECT * FROM QX_BILL_TABLE ORDER BY BILL_RECORD_ID");
    bill->OpenData();
    db.exec("CREATE TRIGGER refuse_b1 BEFORE UPDATE ON QX_BILL_TABLE WHEN OLD.BILL_RECORD_ID = "
            "'B1' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    enum Kind { Edited, New, Approval };
    struct Case
    {
        const char *name;
        Kind kind;
    };
    for (const Case c : {Case{"edited row", Edited}, Case{"new row", New},
                         Case{"approval", Approval}}) {
        SCOPED_TRACE(c.name);
        if (c.kind == Approval) {
            // The approval of a row whose save fails is not left in the cache either.
            ASSERT_TRUE(bill->Locate("BILL_RECORD_ID", "B1"));
            EXPECT_THROW(bill->SetBillStatus(u8s("已审核")), EDatabaseError);
            EXPECT_EQ(bill->State(), dsBrowse);
        } else {
            if (c.kind == New) {
                db.exec("CREATE TRIGGER refuse_new BEFORE INSERT ON QX_BILL_TABLE BEGIN "
                        "SELECT RAISE(ABORT, 'refused'); END");
                bill->AppendData();
                bill->FieldByName("BILL_RECORD_ID")->SetAsString("B5");
            } else {
                ASSERT_TRUE(bill->Locate("BILL_RECORD_ID", "B1"));
                bill->ModifyData();
            }
            bill->FieldByName("CLIENT_NAME")->SetAsString("cancelled");
            EXPECT_THROW(bill->PostData(), EDatabaseError);
            ASSERT_EQ(bill->State(), dsEdit);
            bill->CancelData();
        }
        EXPECT_FALSE(bill->UpdatesPending());
        EXPECT_EQ(bill->RecordCount(), 2);
        if (c.kind == New)
            db.exec("DROP TRIGGER refuse_new");

        ASSERT_TRUE(bill->Locate("BILL_RECORD_ID", "B2"));
        bill->ModifyData();
        bill->FieldByName("CLIENT_NAME")->SetAsString("saved");
        bill->PostData();
        EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE WHERE CLIENT_NAME = 'cancelled' "
                           "OR STATUS = ?",
                           {u8s("已审核")}),
                  0);
        EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE"), 2);
        EXPECT_EQ(
            GetSqlValue(kDb, "SELECT CLIENT_NAME FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = 'B2'"),
            "saved");
    }
    ASSERT_TRUE(bill->Locate("BILL_RECORD_ID", "B1"));
    EXPECT_EQ(bill->FieldByName("CLIENT_NAME")->AsString(), "");
}

// The master-detail link: the detail is read again with the master's key bound.
TEST_F(SaveTest, ChildOpenReadsTheDetailOfTheCurrentRow)
{
    TQuery lines;
    bill->ChildOpen.Active = true;
    bill->ChildOpen.DetailQuery = &lines;
    bill->ChildOpen.DetailSql = "SELECT * FROM QX_BILL_DETAIL_TABLE WHERE ";
    bill->ChildOpen.Links[0] = {"BILL_RECORD_ID", "BILL_RECORD_ID", "C"};
    bill->SQL().SetText("SELECT * FROM QX_BILL_TABLE ORDER BY BILL_RECORD_ID");
    bill->OpenData();
    EXPECT_EQ(lines.RecordCount(), 2);
    bill->Next();
    EXPECT_EQ(lines.RecordCount(), 1);
    EXPECT_EQ(lines.FieldByName("PRODUCT")->AsString(), "p3");
}

} // namespace
