// Checks before saving: field descriptions, existence and uniqueness checks, regeneration of
// a duplicate generated key, warn-only checks.
#include "QueryTestSupport.h"

#include "Fun/QXFun.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/base/Exceptions.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <functional>

namespace {

const QString kDb = QStringLiteral("ZIVavuRiroRizi");

// Holds one bill query together with the three description arrays that steer its saving. A test
// fills the arrays, opens the query, types a row and posts it, then looks at the messages, the
// state of the row and the table.
class CheckTest : public DbTest
{
protected:
    void SetUp() override
    {
        createBillTables(db);
        // The doubled quote is SQL's way of writing one, so the stored name is O'Brien.
        db.exec("INSERT INTO QX_CLIENT_TABLE VALUES ('C01', 'O''Brien', '555-1'), "
                "('C02', '客户乙', '555-2')");
        // B0 is the row the duplicate tests run into: N0001 is its number and 客户乙 its client.
        db.exec("INSERT INTO QX_BILL_TABLE (BILL_RECORD_ID, BILL_ID, CLIENT_NAME) VALUES "
                "('B0', 'N0001', '客户乙')");
        // The arrays are still empty when they are handed over. What a test adds or changes in
        // them afterwards takes effect at the next save, so there is no need to call the setters
        // again.
        bill->SetInsertData(inserts);
        bill->SetCheckData(checks);
        bill->SetFieldsData(fields);
    }
    // The clock is shared by all queries, and a test's clock may refer to its local variables, so
    // it is removed after each test.
    void TearDown() override { TQXQuery::SetClock(nullptr); }

    // Must-not-exist check of the bill number.
    TCheckData uniqueBillId()
    {
        TCheckData c;
        // The first name is the field that supplies the value, the second the table column it is
        // compared with. The statement becomes "... WHERE BILL_ID = ?" with the typed number bound
        // to it.
        c.Conditions[0] = {"BILL_ID", "BILL_ID", "", "", "C"};
        c.KeyField = "BILL_ID";
        c.SelectSql = "SELECT BILL_RECORD_ID FROM QX_BILL_TABLE WHERE ";
        c.Message = u8s("单据编号重复");
        c.MustNotExist = true;
        return c;
    }
    // Must-exist check of the client, filling the phone from the found row.
    TCheckData clientExists()
    {
        TCheckData c;
        c.Conditions[0] = {"CLIENT_NAME", "CLIENT_NAME", "", "", "C"};
        c.KeyField = "CLIENT_NAME";
        // MustNotExist is not set, so here finding no row is the failure. Nothing is filled from
        // the found row unless the test also sets FillFields and selects matching columns.
        c.SelectSql = "SELECT CLIENT_NAME FROM QX_CLIENT_TABLE WHERE ";
        c.Message = u8s("没有这个客户");
        return c;
    }

    // Leaves the row in insert state for the test to post. The texts are assigned after
    // AppendData, so they replace what the insert descriptions may have put into these three
    // fields.
    void appendBill(const QString &id, const QString &billId, const QString &client)
    {
        bill->AppendData();
        bill->FieldByName("BILL_RECORD_ID")->SetAsString(id);
        bill->FieldByName("BILL_ID")->SetAsString(billId);
        bill->FieldByName("CLIENT_NAME")->SetAsString(client);
    }

    TestQuery bill{"QX_BILL_TABLE", "BILL_RECORD_ID", kBillColumns};
    TInsertDataArray inserts;
    TCheckDataArray checks;
    TFieldsDataArray fields;
    testhelpers::MessageResponder boxes;
};

TEST_F(CheckTest, MustNotExistRefusesDuplicateAndKeepsTheRow)
{
    checks.push_back(uniqueBillId());
    bill->OpenData();
    appendBill("B1", "N0001", "x");
    EXPECT_TRUE(aborts([&] { bill->PostData(); }));
    EXPECT_EQ(boxes.texts(), QStringList{u8s("单据编号重复")});
    // The refused row stays in insert state with its values, so correcting the number below is
    // enough to save the same row.
    EXPECT_EQ(bill->State(), dsInsert);
    EXPECT_FALSE(bill->Posted);
    bill->FieldByName("BILL_ID")->SetAsString("N0002");
    bill->PostData();
    EXPECT_TRUE(bill->Posted);
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE WHERE BILL_ID = 'N0002'"), 1);
}

// A value typed into a bound edit that has not handed it to its field yet (the focus is still
// in the edit, as when a function key saves) is what the checks see, as it is what is saved.
TEST_F(CheckTest, ChecksSeeTheTextABoundEditHasNotHandedOverYet)
{
    checks.push_back(uniqueBillId());
    fields.push_back({"CLIENT_NAME", u8s("客户名称")});
    fields.back().Required = true;
    // B9 passes both checks as stored, so each refusal below comes from the text typed in its own
    // case.
    db.exec("INSERT INTO QX_BILL_TABLE (BILL_RECORD_ID, BILL_ID, CLIENT_NAME) VALUES "
            "('B9', 'N0009', 'x')");
    TDataSource source;
    source.SetDataSet(&*bill);
    QLineEdit idEdit, clientEdit;
    TFieldEditBinding idBinding(&idEdit, &source, "BILL_ID");
    TFieldEditBinding clientBinding(&clientEdit, &source, "CLIENT_NAME");
    bill->OpenData();
    ASSERT_TRUE(bill->Locate("BILL_RECORD_ID", "B9"));
    struct Case
    {
        QLineEdit *edit;
        const char *typed;
        const char *message;
    };
    const Case cases[] = {{&idEdit, "N0001", "单据编号重复"},
                          {&clientEdit, "", "客户名称必须有一个值"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        boxes.clear();
        bill->ModifyData();
        c.edit->setText(u8s(c.typed));
        // Setting the text from code does not emit textEdited in Qt, so the signal is sent by hand
        // to look like typing. No editingFinished follows, which leaves the edit as it is while
        // the focus is still in it.
        emit c.edit->textEdited(c.edit->text());
        EXPECT_TRUE(aborts([&] { bill->PostData(); }));
        EXPECT_EQ(boxes.texts(), QStringList{u8s(c.message)});
        EXPECT_EQ(bill->State(), dsEdit);
        // Goes back to N0009 and x. Otherwise the duplicate number of the first case would still
        // be there when the second one is checked.
        bill->CancelData();
    }
    // Joining the two columns checks both at once: "N0009x" means that neither typed text reached
    // the table.
    EXPECT_EQ(GetSqlValue(kDb, "SELECT BILL_ID || CLIENT_NAME FROM QX_BILL_TABLE WHERE "
                               "BILL_RECORD_ID = 'B9'"),
              "N0009x");
}

// An unchanged key is not checked again on edit: the row may keep its own number.
TEST_F(CheckTest, DuplicateCheckRunsOnEditOnlyWhenTheValueChanged)
{
    checks.push_back(uniqueBillId());
    db.exec("INSERT INTO QX_BILL_TABLE (BILL_RECORD_ID, BILL_ID) VALUES ('B9', 'N0009')");
    bill->OpenData();
    ASSERT_TRUE(bill->Locate("BILL_RECORD_ID", "B9"));
    bill->ModifyData();
    // Only the client changes. If the number were checked as well, the statement would find B9
    // itself and refuse the save.
    bill->FieldByName("CLIENT_NAME")->SetAsString("y");
    bill->PostData();
    EXPECT_EQ(boxes.count(), 0);
    bill->ModifyData();
    // N0001 belongs to B0, so the changed number is a real duplicate and is refused in edit state
    // too.
    bill->FieldByName("BILL_ID")->SetAsString("N0001");
    EXPECT_TRUE(aborts([&] { bill->PostData(); }));
    EXPECT_EQ(boxes.texts(), QStringList{u8s("单据编号重复")});
    EXPECT_EQ(bill->State(), dsEdit);
    bill->CancelData();
}

TEST_F(CheckTest, MustExistRefusesUnknownAndFillsFromTheFoundRow)
{
    TCheckData c = clientExists();
    c.SelectSql = "SELECT CLIENT_PHONE, CLIENT_ID FROM QX_CLIENT_TABLE WHERE ";
    // The names are matched with the selected columns by position and the blanks around them do
    // not count: CLIENT_PHONE goes to BILL_ID and CLIENT_ID to EDIT_NAME. For O'Brien that gives
    // 555-1 and C01.
    c.FillFields = " BILL_ID , EDIT_NAME";
    checks.push_back(c);
    bill->OpenData();
    appendBill("B1", "", u8s("没有的客户"));
    EXPECT_TRUE(aborts([&] { bill->PostData(); }));
    EXPECT_EQ(boxes.texts(), QStringList{u8s("没有这个客户")});
    EXPECT_EQ(bill->State(), dsInsert);

    // A value with a quote travels bound, is found and saved, and is found again.
    bill->FieldByName("CLIENT_NAME")->SetAsString("O'Brien");
    // The filling happens during the save and before the row is written, so the phone is found in
    // the table as well as in the field.
    bill->PostData();
    EXPECT_EQ(bill->FieldByName("BILL_ID")->AsString(), "555-1");
    EXPECT_EQ(bill->FieldByName("EDIT_NAME")->AsString(), "C01");
    EXPECT_EQ(GetSqlValue(kDb, "SELECT BILL_ID FROM QX_BILL_TABLE WHERE CLIENT_NAME = ?",
                          {"O'Brien"}),
              "555-1");
    // Replaces the must-exist check with a must-not-exist one on the client. The bill just saved
    // for O'Brien is what the next row collides with.
    checks[0] = uniqueBillId();
    checks[0].Conditions[0] = {"CLIENT_NAME", "CLIENT_NAME", "", "", "C"};
    checks[0].KeyField = "CLIENT_NAME";
    appendBill("B2", "", "O'Brien");
    EXPECT_TRUE(aborts([&] { bill->PostData(); }));
    // The refusal from the first part is still recorded, so only the last message is compared.
    EXPECT_EQ(boxes.last().text, u8s("单据编号重复"));
    bill->CancelData();
}

TEST_F(CheckTest, SkipIfEmptySkipsTheWholeCheck)
{
    TCheckData c = clientExists();
    c.SkipIfEmpty = true;
    checks.push_back(c);
    bill->OpenData();
    // No client has an empty name, so this row could not pass if the check ran.
    appendBill("B1", "N0005", "");
    bill->PostData();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = 'B1'"), 1);

    // The same empty client with the switch off: the check runs, finds no client and refuses.
    checks[0].SkipIfEmpty = false;
    appendBill("B2", "N0006", "");
    EXPECT_TRUE(aborts([&] { bill->PostData(); }));
    EXPECT_EQ(boxes.texts(), QStringList{u8s("没有这个客户")});
    bill->CancelData();
}

// A counter that has no next number when a duplicate makes it number the row again while the
// row is saved: the row stays as typed, for the user to cancel or correct.
TEST_F(CheckTest, CounterWithoutANextNumberWhileSavingKeepsTheRow)
{
    db.exec("INSERT INTO QX_BILL_TABLE (BILL_RECORD_ID, BILL_ID) VALUES ('R1', 'L998')");
    // Describes a counter with prefix L and three digits. It continues from the highest stored
    // number, so L998 leads to L999, the last one that fits.
    inserts.push_back({"BILL_ID", u8s("单据编号"), {}, 3, "", nullptr, "C", "L"});
    checks.push_back(uniqueBillId());
    bill->OpenData();
    bill->AppendData();
    ASSERT_EQ(bill->FieldByName("BILL_ID")->AsString(), "L999");
    bill->FieldByName("BILL_RECORD_ID")->SetAsString("B1");
    bill->FieldByName("CLIENT_NAME")->SetAsString(u8s("客户乙"));
    // Another row takes L999 after it was given out and before it is saved. The save finds the
    // duplicate and asks the counter for a new number, but 1000 does not fit in three digits.
    db.exec("INSERT INTO QX_BILL_TABLE (BILL_RECORD_ID, BILL_ID) VALUES ('R2', 'L999')");
    EXPECT_TRUE(aborts([&] { bill->PostData(); }));
    // The order matters: the counter reports first that it has run out, then the check reports the
    // duplicate it could not resolve.
    EXPECT_EQ(boxes.texts(), (QStringList{u8s("单据编号的编号已用完，不能再增加新的纪录"),
                                          u8s("单据编号重复")}));
    EXPECT_EQ(bill->State(), dsInsert);
    EXPECT_EQ(bill->FieldByName("CLIENT_NAME")->AsString(), u8s("客户乙"));
    // The three rows are B0, R1 and R2; the refused one is not among them.
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE"), 3);
    bill->CancelData();
}

// A warning confirmed once is not asked again within the same save; the next save asks again.
TEST_F(CheckTest, WarnOnlyIsAskedOnceAndNoKeepsTheRow)
{
    TCheckData c = uniqueBillId();
    // The check now looks for the client and not the number. B0 already belongs to 客户乙, so a bill
    // for this client sets off the warning.
    c.Conditions[0] = {"CLIENT_NAME", "CLIENT_NAME", "", "", "C"};
    c.KeyField = "CLIENT_NAME";
    c.Message = u8s("该客户已有单据，是否继续");
    c.WarnOnly = true;
    checks.push_back(c);
    bill->OpenData();
    appendBill("B1", "N0007", u8s("客户乙"));
    boxes.answer(ui::MessageAnswer::No);
    EXPECT_TRUE(aborts([&] { bill->PostData(); }));
    EXPECT_EQ(bill->State(), dsInsert);
    EXPECT_EQ(boxes.count(), 1);

    boxes.answer(ui::MessageAnswer::Yes);
    // Checking and posting are separate calls here. The Yes given to the first is remembered, so
    // the count stays at two after PostData: one question for the No, one for the Yes.
    EXPECT_TRUE(bill->CheckBeforePost());
    bill->PostData(); // the same statement: not asked again
    EXPECT_EQ(boxes.count(), 2);
    // A warning is put as a question, so a blank and a question mark follow the described message.
    EXPECT_EQ(boxes.last().text, u8s("该客户已有单据，是否继续 ?"));
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = 'B1'"), 1);

    // The client is the same as before, so the check looks for the same value again. The question
    // still comes, because the earlier answer ended with its save.
    appendBill("B2", "N0008", u8s("客户乙"));
    boxes.answer(ui::MessageAnswer::Yes);
    bill->PostData();
    EXPECT_EQ(boxes.count(), 3); // a new save asks again
}

// Two rows in the same second get the same clock key: the key is made again and saved.
TEST_F(CheckTest, DuplicateClockKeyIsRegeneratedOnceAndSavedSilently)
{
    int calls = 0;
    // The first reading gives 22:00:01 and all later ones 22:00:02. A key is the prefix followed
    // by date and time, so the readings give B261221220001 and B261221220002.
    TQXQuery::SetClock([&] {
        return QDateTime(QDate(2026, 12, 21), QTime(22, 0, calls++ == 0 ? 1 : 2));
    });
    // Occupies the key the first reading will produce, which makes the appended row a duplicate
    // from the start.
    db.exec("INSERT INTO QX_BILL_TABLE (BILL_RECORD_ID) VALUES ('B261221220001')");
    inserts.push_back({"BILL_RECORD_ID", "", {}, 0, "", nullptr, "T", "B"});
    TCheckData c;
    c.Conditions[0] = {"BILL_RECORD_ID", "BILL_RECORD_ID", "", "", "C"};
    c.KeyField = "BILL_RECORD_ID";
    c.SelectSql = "SELECT BILL_RECORD_ID FROM QX_BILL_TABLE WHERE ";
    c.Message = u8s("纪录编号重复");
    c.MustNotExist = true;
    checks.push_back(c);
    bill->OpenData();
    bill->AppendData();
    EXPECT_EQ(bill->FieldByName("BILL_RECORD_ID")->AsString(), "B261221220001");
    // The check finds the first key taken, a new one is made from the second reading, and the row
    // is saved under it without a message.
    bill->PostData();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(bill->State(), dsBrowse);
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE WHERE BILL_RECORD_ID = "
                       "'B261221220002'"),
              1);

    // Still a duplicate after the one regeneration: refused with the message.
    checks[0].NoRegenerate = false;
    // The clock now stands still at the second just used. The new key and its one replacement are
    // both B261221220002, which is already stored, so the save has to be refused.
    TQXQuery::SetClock([] { return QDateTime(QDate(2026, 12, 21), QTime(22, 0, 2)); });
    bill->AppendData();
    EXPECT_TRUE(aborts([&] { bill->PostData(); }));
    EXPECT_EQ(boxes.texts(), QStringList{u8s("纪录编号重复")});
    bill->CancelData();
}

// One row of the table below. An empty expected text means that the save must succeed, and only
// then is stored compared with the table.
struct FieldCase
{
    const char *name;
    const char *type;
    bool required;
    const char *value; // assigned to CLIENT_NAME (a text column)
    const char *expected; // message, empty when saved
    const char *stored;   // the text saved, when saved
};

// C, N and D check for text, number and date. A number is tested but saved as typed, blanks
// included, while a date is rewritten: 2026/1/5 becomes 2026-01-05. An empty value passes the
// number check as long as the field is not required.
const FieldCase kFieldCases[] = {
    {"RequiredMissing", "C", true, "", "客户名称必须有一个值", ""},
    {"RequiredGiven", "C", true, "甲", "", "甲"},
    {"NumberBad", "N", false, "12x", "客户名称是错误的数据", ""},
    {"NumberGood", "N", false, " 12.5 ", "", " 12.5 "},
    {"DateBad", "D", false, "2026-13-01", "客户名称是错误的数据", ""},
    {"DateWrittenBack", "D", false, "2026/1/5", "", "2026-01-05"},
    {"EmptyNumberNotChecked", "N", false, "", "", ""},
};

// Each case runs as a test of its own on newly created tables, so the key B1 can be used in all of
// them.
class FieldDescriptionCheckTest : public CheckTest,
                                  public ::testing::WithParamInterface<FieldCase>
{
};

TEST_P(FieldDescriptionCheckTest, RequiredNumberAndDate)
{
    const FieldCase &c = GetParam();
    TFieldsData d;
    d.FieldName = "CLIENT_NAME";
    d.DisplayName = u8s("客户名称");
    d.FieldType = c.type;
    d.Required = c.required;
    fields.push_back(d);
    fields.push_back({"BILL_RECORD_ID", u8s("纪录号")});
    bill->OpenData();
    appendBill("B1", "N1", u8s(c.value));
    const bool refused = aborts([&] { bill->PostData(); });
    // Tests the first character: an empty expected text starts with the terminating zero and leads
    // to the branch for a saved row.
    if (*c.expected) {
        EXPECT_TRUE(refused);
        EXPECT_EQ(boxes.texts(), QStringList{u8s(c.expected)});
        EXPECT_EQ(bill->State(), dsInsert);
        bill->CancelData();
    } else {
        EXPECT_FALSE(refused);
        EXPECT_EQ(boxes.count(), 0);
        EXPECT_EQ(GetSqlValue(kDb, "SELECT CLIENT_NAME FROM QX_BILL_TABLE WHERE "
                                   "BILL_RECORD_ID = 'B1'"),
                  u8s(c.stored));
    }
}

// The names become part of the test names, so they must be unique and consist of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Fields, FieldDescriptionCheckTest, ::testing::ValuesIn(kFieldCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A required field counts as filled when its bound control shows a text.
TEST_F(CheckTest, RequiredFieldFilledThroughItsControlAndFocusOnFailure)
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    auto *other = new QLineEdit(&window);
    window.show();
    TFieldsData d;
    d.FieldName = "CLIENT_NAME";
    d.DisplayName = u8s("客户名称");
    d.Required = true;
    // The control serves two purposes: its text can stand in for the empty field, and it receives
    // the focus when the check fails.
    d.Control = edit;
    fields.push_back(d);
    fields.push_back({"BILL_RECORD_ID", u8s("纪录号")});
    bill->OpenData();
    appendBill("B1", "N1", "");
    // Puts the focus elsewhere first, so that finding it on edit afterwards shows that the failed
    // check moved it.
    other->setFocus();
    EXPECT_FALSE(bill->CheckBeforePost());
    // An edit has the real focus only while its window is active, which depends on the platform
    // the tests run on. The window's own focus widget is set even without activation, so it is
    // accepted as well.
    EXPECT_TRUE(edit->hasFocus() || QApplication::focusWidget() == edit ||
                window.focusWidget() == edit);
    // No binding joins this edit to the field, so CLIENT_NAME itself is still empty. The check
    // passes on the text shown in the control alone.
    edit->setText(u8s("甲"));
    EXPECT_TRUE(bill->CheckBeforePost());
    bill->CancelData();
}

// Every condition without a table column gives no condition: the head and the extra text run.
TEST_F(CheckTest, CheckWithoutConditionsRunsHeadAndExtraSql)
{
    TCheckData c;
    // The second name, the table column, is empty, so this entry adds nothing to the statement.
    c.Conditions[0] = {"CLIENT_NAME", "", "", "", "C"};
    c.KeyField = "CLIENT_NAME";
    c.SelectSql = "SELECT CLIENT_ID FROM QX_CLIENT_TABLE WHERE ";
    // No client has the number C99, so the statement runs but finds nothing, and the must-exist
    // check fails.
    c.ExtraSql = TSqlCondition("CLIENT_ID = ?", {"C99"});
    c.Message = u8s("没有这个客户");
    checks.push_back(c);
    bill->OpenData();
    appendBill("B1", "N1", "x");
    bool changed = false;
    const TSqlCondition sql = bill->BuildCheckSql(0, changed);
    // The extra text is joined on exactly as given. It has no leading "and" because no condition
    // stands before it; after a condition it has to bring its own.
    EXPECT_EQ(sql.sql(), "SELECT CLIENT_ID FROM QX_CLIENT_TABLE WHERE CLIENT_ID = ?");
    // With no condition left there is no value to compare, yet the check is reported as changed,
    // so it is not skipped.
    EXPECT_TRUE(changed);
    EXPECT_TRUE(aborts([&] { bill->PostData(); }));
    EXPECT_EQ(boxes.texts(), QStringList{u8s("没有这个客户")});
    bill->CancelData();
}

// The window may change a check's description between saves: each statement follows it.
TEST_F(CheckTest, CheckStatementFollowsItsChangedDescription)
{
    checks.push_back(uniqueBillId());
    bill->OpenData();
    appendBill("B1", "N7", "C01");
    // One step in a series of changes to the same check, with the statement and the bound values
    // expected after it.
    struct Case
    {
        const char *name;
        std::function<void(TCheckData &)> change;
        const char *sql;
        QVariantList values;
    };
    // The changes add up, so the order of the cases matters: the column renamed in the third is
    // the condition added in the second. Changing the column leaves the value alone, since C01
    // still comes from the field CLIENT_NAME. Unused entries between conditions 0 and 3 are passed
    // over, and "and" appears only between conditions, so dropping the first leaves none behind
    // WHERE. The extra value 5 is bound last because its text comes last.
    const Case cases[] = {
        {"as described", [](TCheckData &) {},
         "SELECT BILL_RECORD_ID FROM QX_BILL_TABLE WHERE BILL_ID = ?", {"N7"}},
        {"a condition added",
         [](TCheckData &c) { c.Conditions[3] = {"CLIENT_NAME", "CLIENT_NAME", "", "", "C"}; },
         "SELECT BILL_RECORD_ID FROM QX_BILL_TABLE WHERE BILL_ID = ? and CLIENT_NAME = ?",
         {"N7", "C01"}},
        {"its column changed", [](TCheckData &c) { c.Conditions[3].TableField = "STATUS"; },
         "SELECT BILL_RECORD_ID FROM QX_BILL_TABLE WHERE BILL_ID = ? and STATUS = ?",
         {"N7", "C01"}},
        {"an extra condition", [](TCheckData &c) { c.ExtraSql = TSqlCondition(" and AMOUNT > ?", {5}); },
         "SELECT BILL_RECORD_ID FROM QX_BILL_TABLE WHERE BILL_ID = ? and STATUS = ? and AMOUNT > ?",
         {"N7", "C01", 5}},
        {"a condition dropped", [](TCheckData &c) { c.Conditions[0].TableField.clear(); },
         "SELECT BILL_RECORD_ID FROM QX_BILL_TABLE WHERE STATUS = ? and AMOUNT > ?", {"C01", 5}},
        {"another head",
         [](TCheckData &c) { c.SelectSql = "SELECT BILL_ID FROM QX_BILL_TABLE WHERE "; },
         "SELECT BILL_ID FROM QX_BILL_TABLE WHERE STATUS = ? and AMOUNT > ?", {"C01", 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Changes the description in the array the query already knows, without handing it over
        // again.
        c.change(checks[0]);
        bool changed = false;
        const TSqlCondition sql = bill->BuildCheckSql(0, changed);
        EXPECT_EQ(sql.sql(), QString::fromUtf8(c.sql));
        EXPECT_EQ(sql.values(), c.values);
        // Building twice from an unchanged description must give the same text and values, so
        // nothing may pile up from one call to the next.
        EXPECT_EQ(bill->BuildCheckSql(0, changed), sql); // the same again
    }
    bill->CancelData();
}

TEST_F(CheckTest, CheckStatementThatFailsToOpen)
{
    TCheckData c = clientExists();
    // The table has no such column, so the database rejects the statement itself. This is
    // different from a check that runs and finds no row.
    c.SelectSql = "SELECT NO_SUCH_COLUMN FROM QX_CLIENT_TABLE WHERE ";
    checks.push_back(c);
    bill->OpenData();
    appendBill("B1", "N1", "x");
    EXPECT_TRUE(aborts([&] { bill->PostData(); }));
    // The general database message appears and not the check's own, which would wrongly tell the
    // user that the client does not exist. The save is still refused and the row kept.
    EXPECT_EQ(boxes.texts(), QStringList{u8s("数据库操作过程发生错误")});
    EXPECT_EQ(bill->State(), dsInsert);
    bill->CancelData();
}

} // namespace
