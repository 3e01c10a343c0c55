// Status rules of TQXQuery: refused edits, deletes and line appends, with their messages.
#include "QueryTestSupport.h"

#include "Fun/QXFun.h"
#include "platform/base/Exceptions.h"

namespace {

// Picks both the query and the call: the header operations run on the header query, the line
// operations on the detail query whose QyMaster is the header. The line cases are therefore judged
// by the status of the master row.
enum class Op { EditHeader, DeleteHeader, EditLine, DeleteLine, AppendLine };

// One row of the rule table. An absent text is "" and not null, because the test looks at the
// first character of allowed, refused and expected to decide whether they count.
struct StatusCase
{
    // Used as the test name suffix, so it must be unique and hold only letters, digits and
    // underscores, as GoogleTest requires.
    const char *name;
    const char *allowed; // empty: no allowed list
    const char *refused; // empty: no refused list
    const char *headerStatus;
    // Leaves both tables empty, so headerStatus has no effect in such a case.
    bool headerMissing;
    Op op;
    // Given to the line query. When it is set, the refusal starts with this text instead of the
    // general wording about the master record, for example "进货单的状态是 ...".
    const char *statusMsg;
    const char *expected; // empty: not refused
};

// The texts are compared exactly, and the refused-list and not-allowed variants differ in spacing,
// so they must not be made uniform here. RefusedListWinsOverAllowed shows the precedence: the
// status 已审核 is outside the allowed list 未审核, yet the edit goes through because a refused list is
// set and holds only 作废.
const StatusCase kCases[] = {
    {"EditApprovedNotAllowed", "未审核", "", "已审核", false, Op::EditHeader, "",
     "状态为： “ 已审核 ”  的记录不能编辑"},
    {"EditInRefusedList", "", "已审核", "已审核", false, Op::EditHeader, "",
     "状态为： “ 已审核 ”  的记录不能编辑"},
    {"EditAllowed", "未审核", "", "未审核", false, Op::EditHeader, "", ""},
    {"BlankStatusNeverRefused", "未审核", "", "   ", false, Op::EditHeader, "", ""},
    {"RefusedListWinsOverAllowed", "未审核", "作废", "已审核", false, Op::EditHeader, "", ""},
    {"DeleteInRefusedList", "", "已审核", "已审核", false, Op::DeleteHeader, "",
     "状态为：  “ 已审核 ”   的记录不能删除"},
    {"DeleteNotAllowed", "未审核", "", "已审核", false, Op::DeleteHeader, "",
     "状态为： “ 已审核 ”   的记录不能删除"},
    {"EditLineMasterRefused", "", "已审核", "已审核", false, Op::EditLine, "",
     "主档纪录状态为：  “已审核 ”  的记录不能编辑"},
    {"EditLineMasterRefusedWithMsg", "", "已审核", "已审核", false, Op::EditLine, "进货单",
     "进货单的状态是 “已审核 ” , 不能修改记录"},
    {"EditLineMasterNotAllowed", "未审核", "", "已审核", false, Op::EditLine, "",
     "主档纪录状态为： “ 已审核 ”的记录不能编辑"},
    {"EditLineMasterNotAllowedWithMsg", "未审核", "", "已审核", false, Op::EditLine, "进货单",
     "进货单的状态是 “ 已审核 ” , 不能修改记录"},
    {"DeleteLineMaster", "未审核", "", "已审核", false, Op::DeleteLine, "",
     "主档纪录状态为： “ 已审核 ”   的记录不能删除"},
    {"DeleteLineMasterWithMsg", "", "已审核", "已审核", false, Op::DeleteLine, "进货单",
     "进货单的状态是 “ 已审核 ” , 该记录不能删除"},
    {"AppendLineMasterEmpty", "未审核", "", "未审核", true, Op::AppendLine, "",
     "主数据库页面没有数据纪录，从数据页面不能有新的纪录"},
    {"AppendLineMasterRefused", "", "已审核", "已审核", false, Op::AppendLine, "",
     "主档纪录状态为：  “已审核 ”  的从档不能增加新记录"},
    {"AppendLineMasterRefusedWithMsg", "", "已审核", "已审核", false, Op::AppendLine, "进货单",
     "进货单的状态是 “已审核 ” , 不能增加新的记录"},
    {"AppendLineMasterNotAllowed", "未审核", "", "已审核", false, Op::AppendLine, "",
     "主档纪录状态为： “ 已审核 ”的从档不能增加新记录"},
    {"AppendLineMasterNotAllowedWithMsg", "未审核", "", "已审核", false, Op::AppendLine,
     "进货单", "进货单的状态是 “ 已审核 ” , 不能增加新的记录"},
    {"AppendLineMasterAllowed", "未审核", "", "未审核", false, Op::AppendLine, "", ""},
};

class StatusRuleTest : public DbTest, public ::testing::WithParamInterface<StatusCase>
{
};

// Stores one header with one line, opens both lists and runs a single operation. The stored and
// the shown status agree here; rows changed after reading are covered by
// TheStatusRuleJudgesTheStoredRowOfAStaleList.
TEST_P(StatusRuleTest, GivesItsMessageAndStops)
{
    const StatusCase &c = GetParam();
    createBillTables(db);
    if (!c.headerMissing) {
        db.exec("INSERT INTO QX_BILL_TABLE (BILL_RECORD_ID, STATUS) VALUES ('B1', :S)",
                {{"S", u8s(c.headerStatus)}});
        // The line's own status is blank, and a blank status is not refused, so a refusal of a
        // line operation comes from the header's status.
        db.exec("INSERT INTO QX_BILL_DETAIL_TABLE (BILL_DETAIL_ID, BILL_RECORD_ID, STATUS) "
                "VALUES ('D1', 'B1', '')");
    }
    TestQuery header("QX_BILL_TABLE", "BILL_RECORD_ID", kBillColumns);
    TestQuery lines("QX_BILL_DETAIL_TABLE", "BILL_DETAIL_ID", kDetailColumns);
    // The switch and both lists are set on the header alone. The lines get no lists of their own
    // and reach these through QyMaster.
    header->ActiveStatus = true;
    // For "" the setter is not called at all, so the query keeps its initial state instead of
    // receiving an empty list.
    if (*c.allowed)
        header->SetStatusEditValue(u8s(c.allowed));
    if (*c.refused)
        header->SetStatusEditEndValue(u8s(c.refused));
    // The lines keep a pointer to the header's query. The header is declared first and so
    // destroyed last, which keeps the pointer valid for as long as the lines exist.
    lines->QyMaster = &*header;
    lines->StatusMsg = u8s(c.statusMsg);
    header->OpenData();
    lines->OpenData();

    testhelpers::MessageResponder boxes;
    boxes.answer(ui::MessageAnswer::Yes); // the delete question, when it comes
    // Both branches are lvalues of the same type, so this binds to the chosen query itself and the
    // state checked below is the real one.
    TQXQuery &target = (c.op == Op::EditHeader || c.op == Op::DeleteHeader) ? *header : *lines;
    const bool aborted = aborts([&] {
        switch (c.op) {
        case Op::EditHeader:
        case Op::EditLine:
            target.ModifyData();
            break;
        case Op::DeleteHeader:
        case Op::DeleteLine:
            target.DeleteData();
            break;
        case Op::AppendLine:
            target.AppendData();
            break;
        }
    });
    if (*c.expected) {
        EXPECT_TRUE(aborted);
        // Exactly one box also proves the order within a delete: the status rule speaks before the
        // confirm question is asked, although a Yes is waiting for it.
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.texts()[0], u8s(c.expected));
        EXPECT_EQ(target.State(), dsBrowse);
        // The unchanged count shows that a refused delete removed nothing and a refused append
        // left no blank row behind: 0 rows without a header, otherwise 1.
        EXPECT_EQ(target.RecordCount(), c.headerMissing ? 0 : 1);
    } else {
        EXPECT_FALSE(aborted);
        // The cases without a message are edits and appends only. A permitted delete added to the
        // table would be checked against dsEdit here and fail, so it would need a branch of its
        // own.
        EXPECT_EQ(target.State(), c.op == Op::AppendLine ? dsInsert : dsEdit);
        target.CancelData();
    }
}

// The generator takes the case name, giving tests such as
// Rules/StatusRuleTest.GivesItsMessageAndStops/EditAllowed, which can be filtered one by one.
INSTANTIATE_TEST_SUITE_P(Rules, StatusRuleTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Internal edits skip the row rules; SetBillStatus writes status, approver and date and the
// forced edit values.
TEST_F(DbTest, SetBillStatusOnApprovedRowAppliesNoRulesButForcedValues)
{
    createBillTables(db);
    db.exec("INSERT INTO QX_BILL_TABLE (BILL_RECORD_ID, STATUS) VALUES ('B1', '已审核')");
    TestQuery header("QX_BILL_TABLE", "BILL_RECORD_ID", kBillColumns);
    header->ActiveStatus = true;
    // With only 未审核 allowed, an ordinary edit of this 已审核 row would be refused. That makes the
    // successful SetBillStatus below evidence that the rule was skipped.
    header->SetStatusEditValue(u8s("未审核"));
    TEditDataArray edits{{"EDIT_NAME", "", u8s("张三")}, {"EDIT_DATE", "", "2026-12-21"}};
    header->SetEditData(edits);
    // Operator and working date end up in VERIFY_NAME and VERIFY_DATE. They differ from the forced
    // edit values (李四 and the 20th against 张三 and the 21st), so a mix-up of the two sources would
    // show in the row read back.
    header->OperatorName = u8s("李四");
    header->WorkingDate = "2026-12-20";
    header->OpenData();

    testhelpers::MessageResponder boxes;
    header->SetBillStatus(u8s("作废"));
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(header->State(), dsBrowse);
    // The internal mode must end with the call; left on, later edits by the user would skip the
    // row rules as well.
    EXPECT_FALSE(header->Internal);
    const QVariant row = GetSqlRow("ZIVavuRiroRizi",
                                   "SELECT STATUS, VERIFY_NAME, VERIFY_DATE, EDIT_NAME, EDIT_DATE "
                                   "FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = 'B1'");
    EXPECT_EQ(row.toList(), (QVariantList{u8s("作废"), u8s("李四"), "2026-12-20", u8s("张三"),
                                          "2026-12-21"}));
}

// The question is skipped for one delete only, whichever way that delete ends: the next delete
// of another row asks again, and No keeps it. Fault mended: a delete refused by a status rule
// left the flag set, and the next delete went through unasked.
TEST_F(DbTest, NoDeleteConfirmSkipsTheQuestionOnceWhateverTheDeleteEnds)
{
    // The ways the first delete can end. RefusedByBillStatus runs on the lines, Empty on a query
    // without rows, the others on the header list.
    enum class End { Done, RefusedByStatus, RefusedByStoredStatus, RefusedByBillStatus, Failed, Empty };
    const struct
    {
        const char *name;
        End end;
        const char *message; // of the first delete; empty: none
    } cases[] = {
        {"done", End::Done, ""},
        {"refused by its status", End::RefusedByStatus, "状态为： “ 已审核 ”   的记录不能删除"},
        {"refused by its stored status", End::RefusedByStoredStatus, "状态为： “ 已审核 ”   的记录不能删除"},
        {"refused by its bill's status", End::RefusedByBillStatus, "主档纪录状态为： “ 已审核 ”   的记录不能删除"},
        {"failed in the table", End::Failed, "数据删除过程发生错误"},
        {"on an empty list", End::Empty, ""},
    };
    createBillTables(db);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Dropped before the tables are emptied, since the trigger would refuse the DELETE that
        // follows. IF EXISTS is needed because only the Failed case creates it.
        db.exec("DROP TRIGGER IF EXISTS refuse");
        db.exec("DELETE FROM QX_BILL_TABLE");
        db.exec("DELETE FROM QX_BILL_DETAIL_TABLE");
        // Only RefusedByStatus has B1 approved before the list is read. The other two status cases
        // approve it later, after opening.
        db.exec(c.end == End::RefusedByStatus
                    ? "INSERT INTO QX_BILL_TABLE (BILL_RECORD_ID, STATUS) VALUES ('B1', '已审核'), ('B2', '未审核')"
                    : "INSERT INTO QX_BILL_TABLE (BILL_RECORD_ID, STATUS) VALUES ('B1', '未审核'), ('B2', '未审核')");
        db.exec("INSERT INTO QX_BILL_DETAIL_TABLE (BILL_DETAIL_ID, BILL_RECORD_ID, STATUS) "
                "VALUES ('D1', 'B1', ''), ('D2', 'B1', '')");
        // The first delete takes the row the list opens on without locating it, so the ordering is
        // what makes that row B1, or D1 in the lines.
        TestQuery header("QX_BILL_TABLE", "BILL_RECORD_ID", kBillColumns,
                         "SELECT * FROM QX_BILL_TABLE ORDER BY BILL_RECORD_ID");
        TestQuery lines("QX_BILL_DETAIL_TABLE", "BILL_DETAIL_ID", kDetailColumns,
                        "SELECT * FROM QX_BILL_DETAIL_TABLE ORDER BY BILL_DETAIL_ID");
        // Matches no row, which gives a delete without a current record.
        TestQuery nothing("QX_BILL_TABLE", "BILL_RECORD_ID", kBillColumns,
                          "SELECT * FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = 'none'");
        header->ActiveStatus = true;
        header->SetStatusEditValue(u8s("未审核"));
        lines->QyMaster = &*header;
        header->OpenData();
        lines->OpenData();
        nothing->OpenData();
        const bool onLines = c.end == End::RefusedByBillStatus;
        TQXQuery &target = onLines ? *lines : c.end == End::Empty ? *nothing : *header;
        // Approved elsewhere after the list read it; the lines' bill is shown approved.
        if (c.end == End::RefusedByStoredStatus || onLines)
            db.exec("UPDATE QX_BILL_TABLE SET STATUS = '已审核' WHERE BILL_RECORD_ID = 'B1'");
        // Only the lines' case rereads the header, so that the master shows 已审核. In
        // RefusedByStoredStatus the list must go on showing 未审核, or the refusal would no longer
        // come from the stored row.
        if (onLines)
            header->RereadRow();
        // Here the status rule lets the delete through and the SQL statement itself fails, so the
        // flag has to be cleared on the error path too.
        if (c.end == End::Failed)
            db.exec("CREATE TRIGGER refuse BEFORE DELETE ON QX_BILL_TABLE "
                    "BEGIN SELECT RAISE(ABORT, 'refused'); END");

        testhelpers::MessageResponder boxes;
        target.NoDeleteConfirm = true;
        // How the delete leaves is deliberately not judged: it may return, abort or throw. The
        // endings are told apart by the message and by the rows left at the end.
        try {
            target.DeleteData();
        } catch (...) {
        }
        // The ending's own message is the only box accepted. A question asked in spite of the flag
        // would raise the count to 1 for "done" and to 2 for a refusal.
        if (*c.message) {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.texts()[0], u8s(c.message));
        } else {
            EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('|').toStdString();
        }
        // Checks the flag itself; the second delete below then checks its effect.
        EXPECT_FALSE(target.NoDeleteConfirm);

        // The delete of another row asks; No keeps it.
        db.exec("DROP TRIGGER IF EXISTS refuse");
        // Puts every bill back to 未审核, and the reread makes the header show it. Otherwise the
        // second delete could be refused by the status rule and never reach the question.
        db.exec("UPDATE QX_BILL_TABLE SET STATUS = '未审核'");
        header->RereadRow();
        boxes.clear();
        boxes.answer(ui::MessageAnswer::No);
        TQXQuery &next = onLines ? *lines : *header;
        // Moves to the second row, because B1 no longer exists after the "done" case.
        ASSERT_TRUE(next.Locate(onLines ? "BILL_DETAIL_ID" : "BILL_RECORD_ID", onLines ? "D2" : "B2"));
        // Answering No leaves DeleteData through an abort, not a normal return.
        EXPECT_TRUE(aborts([&] { next.DeleteData(); }));
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.texts()[0], u8s("请确认是否删除 ?"));
        EXPECT_EQ(rowCount(onLines ? "SELECT COUNT(*) FROM QX_BILL_DETAIL_TABLE WHERE BILL_DETAIL_ID = 'D2'"
                                   : "SELECT COUNT(*) FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = 'B2'"),
                  1);
        // B1 is gone only where the first delete was carried out; this also catches a refused or
        // failed delete that removed the row all the same.
        EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = 'B1'"),
                  c.end == End::Done ? 0 : 1);
    }
}

TEST_F(DbTest, PostDataInBrowseDoesNothing)
{
    createBillTables(db);
    TestQuery header("QX_BILL_TABLE", "BILL_RECORD_ID", kBillColumns);
    header->OpenData();
    // Set by hand beforehand, so a PostData that went past its state check and reset the flag
    // would be noticed.
    header->Posted = true;
    header->PostData();
    EXPECT_TRUE(header->Posted);
}

// The hooks call the window's handlers in turn; a second OpenData only runs after-scroll.
TEST_F(DbTest, HooksCallTheWindowHandlersAndReopenOnlyScrolls)
{
    createBillTables(db);
    db.exec("INSERT INTO QX_BILL_TABLE (BILL_RECORD_ID) VALUES ('B1')");
    TestQuery header("QX_BILL_TABLE", "BILL_RECORD_ID", kBillColumns);
    QStringList calls;
    header->AfterOpen = [&](TDataSet *) { calls << "open"; };
    header->AfterScroll = [&](TDataSet *) { calls << "scroll"; };
    header->BeforeEdit = [&](TDataSet *) { calls << "edit"; };
    header->BeforePost = [&](TDataSet *) { calls << "post"; };
    header->OpenData();
    EXPECT_EQ(calls, (QStringList{"open", "scroll"}));
    calls.clear();
    // The query is open already, so the rows are not opened anew and the after-open handler must
    // stay silent.
    header->OpenData();
    EXPECT_EQ(calls, (QStringList{"scroll"}));
    calls.clear();
    header->ModifyData();
    header->FieldByName("CLIENT_NAME")->SetAsString("x");
    header->PostData();
    // The write-through runs the before-post handler once, the cache post not again.
    EXPECT_EQ(calls, (QStringList{"edit", "post"}));
}

} // namespace

// A list whose row another window changed: the status rule judges the row as stored. The
// list shows "未审核" while the table holds `stored`; each operation either refuses with the
// status rule's message (the list then shows the stored row, the table is as it was) or runs
// on the row as stored.
TEST_F(DbTest, TheStatusRuleJudgesTheStoredRowOfAStaleList)
{
    // The steps differ in when the other window writes: for PostAfterChange between opening the
    // edit and posting it, for the others before the operation starts.
    enum class Step { Edit, PostAfterChange, Delete, Status };
    struct Case
    {
        const char *what;
        Step step;
        // The first is seeded and read by the list, the second is written to the table behind its
        // back.
        const char *shown, *stored;
        const char *message; // empty: not refused
        const char *afterStatus; // stored afterwards
    };
    // In the second case the shown 已审核 would forbid the edit, but the stored 未审核 allows it. The
    // last two both ask for 已审核: where it is stored already nothing happens, and over a stored 作废
    // the call is refused, although SetBillStatus does overwrite a status that has not changed
    // since the list read it.
    const Case cases[] = {
        {"edit of a row approved elsewhere", Step::Edit, "未审核", "已审核", "状态为： “ 已审核 ”  的记录不能编辑", "已审核"},
        {"edit of a row withdrawn elsewhere runs on it", Step::Edit, "已审核", "未审核", "", "未审核"},
        {"post of an edit the row was approved under", Step::PostAfterChange, "未审核", "已审核",
         "状态为： “ 已审核 ”  的记录不能编辑", "已审核"},
        {"delete of a row approved elsewhere", Step::Delete, "未审核", "已审核", "状态为： “ 已审核 ”   的记录不能删除", "已审核"},
        {"a status stored already is not written", Step::Status, "未审核", "已审核", "", "已审核"},
        {"a status written over another one", Step::Status, "未审核", "作废", "状态为： “ 作废 ”  的记录不能编辑", "作废"},
    };
    createBillTables(db);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db.exec("DELETE FROM QX_BILL_TABLE");
        db.exec("INSERT INTO QX_BILL_TABLE (BILL_RECORD_ID, STATUS, AMOUNT, VERIFY_NAME) VALUES ('B1', :S, 5, '王五')",
                {{"S", u8s(c.shown)}});
        TestQuery list("QX_BILL_TABLE", "BILL_RECORD_ID", kBillColumns);
        list->ActiveStatus = true;
        list->SetStatusEditValue(u8s("未审核"));
        list->OperatorName = u8s("李四");
        list->WorkingDate = "2026-12-20";
        list->OpenData();
        // Writes directly to the table, so the list keeps its old status until an operation reads
        // the row again.
        auto storeElsewhere = [&] {
            db.exec("UPDATE QX_BILL_TABLE SET STATUS = :S", {{"S", u8s(c.stored)}});
        };
        testhelpers::MessageResponder boxes;
        boxes.answer(ui::MessageAnswer::Yes);
        bool aborted = false;
        // The edit has to be opened while 未审核 is still stored. With the other order ModifyData
        // would refuse at once and PostData would not be tested.
        if (c.step == Step::PostAfterChange) {
            list->ModifyData();
            list->FieldByName("AMOUNT")->SetAsFloat(9);
            storeElsewhere();
            aborted = aborts([&] { list->PostData(); });
        } else {
            storeElsewhere();
            aborted = aborts([&] {
                if (c.step == Step::Edit)
                    list->ModifyData();
                else if (c.step == Step::Delete)
                    list->DeleteData();
                else
                    list->SetBillStatus(u8s("已审核"));
            });
        }
        EXPECT_EQ(aborted, *c.message != 0);
        EXPECT_EQ(boxes.texts(), *c.message ? QStringList{u8s(c.message)} : QStringList{});
        // A permitted ModifyData leaves the edit open; it is cancelled so that the checks below
        // see the list in browse state.
        if (list->State() == dsEdit)
            list->CancelData();
        EXPECT_EQ(list->State(), dsBrowse);
        // The seeded 5 and 王五 mark an untouched row. The typed 9 must not be stored, a status that
        // was there already must not put 李四 in as approver, and the refused delete must leave the
        // row in place.
        ASSERT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE WHERE AMOUNT = 5 AND VERIFY_NAME = '王五'"), 1);
        EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT STATUS FROM QX_BILL_TABLE"), u8s(c.afterStatus));
        // The list must have taken over the stored status in every case, refused or not.
        EXPECT_EQ(list->FieldByName("STATUS")->AsString(), u8s(c.stored));
    }
}
