// The list and edit windows' rules: the edit window's slot layout, the rights of add, edit and
// delete, the delete with the row's documents and pictures, the field layout change and the
// title, and the other three lists behind their strip buttons.
#include "SubrecordTestSupport.h"

#include "Fun/QXExceptionUnit.h"
#include "platform/ui/Application.h"

#include "component/controls/QX3DLABELUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "fieldlayout/titles/SetListTitleFormUnit.h"
#include "registers/fields/SelectFieldFormUnit.h"
#include "registers/fields/SetFieldFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QFile>
#include <QToolButton>

namespace {

using K = TFieldControlKind;

// One row of the affair layout as a test case writes it; configure fills in the remaining columns.
struct Row
{
    const char *field, *caption, *find;
    // Stored as FIELD_ORDER. Slots 1 to 20 lie four to a row, so slot 9 opens row 3 and slot 17
    // row 5; slot 21 is the note.
    int slot;
};

class ListRulesTest : public SubrecordTest
{
protected:
    // Replaces the whole affair layout. The field type follows from the name: one containing DATE
    // becomes "Date", anything else "String". Call it before the list is opened, as the windows
    // opened afterwards are what the test measures.
    void configure(const std::vector<Row> &rows)
    {
        // Without this the rows would be added to those already in the table, and slots meant to
        // be empty could be filled.
        db.exec("DELETE FROM SYS_CLIENT_DEMAND_FIELD_TABLE");
        for (const Row &r : rows)
            db.execValues("INSERT INTO SYS_CLIENT_DEMAND_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                          "FIELD_FIND_TYPE, FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_ORDER) VALUES (?, ?, ?, ?, 50, 20, ?)",
                          {QString::fromLatin1(r.field), u8s(r.caption),
                           QString::fromLatin1(r.field).contains("DATE") ? "Date" : "String",
                           QString::fromLatin1(r.find), r.slot});
    }
    // Puts a one-byte file where the document or picture with this record id is kept. The
    // assertion leaves just this helper, so a failed open is reported but does not stop the
    // calling test. The file is closed when f goes out of scope.
    void file(const QString &id)
    {
        QFile f(QDir(DataFolder).filePath("DataFile/" + id));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    static bool exists(const QString &id) { return QFile::exists(QDir(DataFolder).filePath("DataFile/" + id)); }
};

// The default rows, then the note rules as numbers: the row the note moves up into.
TEST_F(ListRulesTest, TheEditWindowLaysTheSlotsOutAndLiftsTheNoteIntoEmptyRows)
{
    inList(clients(), "SpeedButton7", [&](TSubrecordListForm &list) {
        inEdit(list, list.button_add, [&](TSubrecordEditForm &edit) {
            // The boxes share a right edge at 801: the name starts in slot 2 and takes the rest of
            // its row (264 + 537), and text field 11 takes a full row (63 + 738). Rows are 20
            // apart from top 10, so the note at 50 is in row 3, with its label 4 lower.
            EXPECT_EQ(edit.FirstSlotControl(), edit.FieldControl("DEMAND_DATE_FIELD1", K::Date));
            EXPECT_EQ(edit.FirstSlotControl()->geometry(), QRect(63, 10, 135, 20));
            EXPECT_EQ(edit.FieldControl("DEMAND_NAME", K::Plain)->geometry(), QRect(264, 10, 537, 20));
            EXPECT_EQ(edit.FieldControl("DEMAND_TEXT_FIELD11", K::Plain)->geometry(), QRect(63, 30, 738, 20));
            EXPECT_EQ(edit.FieldControl("DEMAND_TEXT_NOTE", K::Plain)->geometry().topLeft(), QPoint(63, 50));
            EXPECT_EQ(edit.SlotLabel(21)->y(), 54);
            EXPECT_EQ(edit.SlotLabel(1)->text(), u8s("事务日期"));
        });
    });
    const struct
    {
        std::vector<Row> rows;
        // Top of the note, 10 + 20 * (row - 1). In the first case row 1 alone is used, so the note
        // goes to row 2, at 30. With slots 1, 9 and 17 it takes the empty row 4, at 70. With 1, 9,
        // 13 and 17 row 2 is the one row free; the note does not take it and stays below row 5, at
        // 110.
        int noteTop;
    } cases[] = {
        {{{"DEMAND_NAME", "名称", "T", 1}, {"DEMAND_TEXT_NOTE", "备注", "T", 21}}, 30},
        {{{"DEMAND_NAME", "名称", "T", 1}, {"DEMAND_TEXT_FIELD1", "甲", "T", 9},
          {"DEMAND_TEXT_FIELD2", "乙", "T", 17}, {"DEMAND_TEXT_NOTE", "备注", "T", 21}}, 70},
        {{{"DEMAND_NAME", "名称", "T", 1}, {"DEMAND_TEXT_FIELD1", "甲", "T", 9}, {"DEMAND_TEXT_FIELD2", "乙", "T", 13},
          {"DEMAND_TEXT_FIELD3", "丙", "T", 17}, {"DEMAND_TEXT_NOTE", "备注", "T", 21}}, 110},
        // A slot captioned "未定义" counts as empty.
        {{{"DEMAND_NAME", "名称", "T", 1}, {"DEMAND_TEXT_FIELD1", "未定义", "T", 5},
          {"DEMAND_TEXT_NOTE", "备注", "T", 21}}, 30},
    };
    for (const auto &c : cases) {
        configure(c.rows);
        inList(clients(), "SpeedButton7", [&](TSubrecordListForm &list) {
            inEdit(list, list.button_add, [&](TSubrecordEditForm &edit) {
                // The row count names the failing case, as the four cases have 2, 4, 5 and 3 rows.
                EXPECT_EQ(edit.FieldControl("DEMAND_TEXT_NOTE", K::Plain)->y(), c.noteTop) << c.rows.size();
            });
        });
    }
}

// Add, edit and delete each follow their own right, in the list and in the edit window.
TEST_F(ListRulesTest, AddEditAndDeleteEachFollowTheirOwnRight)
{
    db.exec("INSERT INTO QX_CLIENT_DEMAND_TABLE (CLIENT_RECORD_ID, DEMAND_RECORD_ID, DEMAND_NAME, "
            "DEMAND_DATE_FIELD1, STATUS) VALUES ('C1', 'A1', '回访', '2024-03-01', '未审核')");
    const struct
    {
        // The first three cases give one right alone, so a button following the wrong right shows
        // up; the last gives all three.
        bool add, edit, del;
    } cases[] = {{true, false, false}, {false, true, false}, {false, false, true}, {true, true, true}};
    TPartnerForm *form = clients();
    ASSERT_TRUE(form);
    // Kept because the same register serves all cases. Each case starts from this copy, so no
    // right carries over from the case before.
    const TRightData all = form->Rights;
    for (const auto &c : cases) {
        // The register hands its own rights to the list.
        form->Rights = all;
        form->Rights.Add = c.add;
        form->Rights.Edit = c.edit;
        form->Rights.Delete = c.del;
        inList(form, "SpeedButton7", [&](TSubrecordListForm &list) {
            EXPECT_EQ(list.button_add->isEnabled(), c.add);
            EXPECT_EQ(list.button_edit->isEnabled(), c.edit);
            EXPECT_EQ(list.button_delete->isEnabled(), c.del);
            // Leaves the lambda, not the test. A disabled edit button opens no window, so there is
            // nothing to look at.
            if (!c.edit)
                return;
            inEdit(list, list.button_edit, [&](TSubrecordEditForm &edit) {
                EXPECT_EQ(edit.EditDataSet->State(), dsEdit);
                // The edit button has put the record into the edit state. That is cancelled first,
                // so that the three buttons are compared with the rights and not with an edit in
                // progress.
                edit.EditDataSet->CancelData();
                EXPECT_EQ(edit.Button_add->isEnabled(), c.add);
                EXPECT_EQ(edit.button_edit->isEnabled(), c.edit);
                EXPECT_EQ(edit.button_delete->isEnabled(), c.del);
            });
        });
    }
}

// A delete failing at the picture rows, or refused for the row itself ("数据删除过程发生错误"), keeps
// the row, its attachment rows and their files; a delete that goes
// through leaves none of them.
TEST_F(ListRulesTest, ARowGoesWithItsDocumentsAndPicturesOrNotAtAll)
{
    InstallAppExceptionHandler();
    db.exec("INSERT INTO QX_CLIENT_DEMAND_TABLE (CLIENT_RECORD_ID, DEMAND_RECORD_ID, DEMAND_NAME, STATUS) "
            "VALUES ('C1', 'A1', '回访', '未审核')");
    db.exec("INSERT INTO QX_CDEMAND_MASTER_FILE_TABLE (DEMAND_RECORD_ID, FILE_RECORD_ID, FILE_TITLE_NAME) "
            "VALUES ('A1', 'F1', 'a.doc')");
    db.exec("INSERT INTO QX_CDEMAND_MASTER_PICTURE_TABLE (DEMAND_RECORD_ID, PICTURE_RECORD_ID, PICTURE_TITLE_NAME) "
            "VALUES ('A1', 'P1', 'a.jpg')");
    // The file names are the record ids of the two attachment rows above, which is how a row and
    // its file belong together.
    file("F1");
    file("P1");
    // RAISE(ABORT) makes SQLite fail the DELETE statement and undo its changes, so the removal of
    // the pictures stops with an error the test can count on.
    db.exec("CREATE TRIGGER refuse BEFORE DELETE ON QX_CDEMAND_MASTER_PICTURE_TABLE BEGIN SELECT RAISE(ABORT, 'no'); END");
    inList(clients(), "SpeedButton7", [&](TSubrecordListForm &list) {
        boxes.answer(ui::MessageAnswer::Yes);
        list.button_delete->click();
        EXPECT_EQ(lastBox(), u8s("该客户相关事物的图片资料记录删除过程发生错误"));
        // The three counts and the two files together show that nothing was half done: had the
        // delete kept what it did before the pictures failed, one of them would be gone.
        EXPECT_EQ(count("SELECT COUNT(*) FROM QX_CLIENT_DEMAND_TABLE"), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM QX_CDEMAND_MASTER_FILE_TABLE"), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM QX_CDEMAND_MASTER_PICTURE_TABLE"), 1);
        EXPECT_TRUE(exists("F1") && exists("P1"));
        EXPECT_EQ(list.Query->RecordCount(), 1);
        // The next trigger has the same name, so creating it would fail while this one exists.
        db.exec("DROP TRIGGER refuse");

        // Now the row itself is refused, not its pictures. Attachment rows and files must outlast
        // a failure at this point too.
        db.exec("CREATE TRIGGER refuse BEFORE DELETE ON QX_CLIENT_DEMAND_TABLE BEGIN SELECT RAISE(ABORT, 'no'); END");
        // The box of the first attempt would otherwise spoil the count of two below.
        boxes.clear();
        boxes.answer(ui::MessageAnswer::Yes);
        list.button_delete->click();
        ASSERT_EQ(boxes.count(), 2); // the question, then the refusal
        EXPECT_EQ(lastBox(), u8s("数据删除过程发生错误"));
        EXPECT_EQ(count("SELECT COUNT(*) FROM QX_CLIENT_DEMAND_TABLE"), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM QX_CDEMAND_MASTER_FILE_TABLE"), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM QX_CDEMAND_MASTER_PICTURE_TABLE"), 1);
        EXPECT_TRUE(exists("F1") && exists("P1"));
        EXPECT_EQ(list.Query->RecordCount(), 1);
        // Back in browse, so the list can take the third delete after the refused one.
        EXPECT_EQ(list.Query->State(), dsBrowse);
        db.exec("DROP TRIGGER refuse");

        // With both triggers gone the same click goes through, which shows that the two refusals
        // left nothing behind that blocks a delete.
        boxes.answer(ui::MessageAnswer::Yes);
        list.button_delete->click();
        EXPECT_EQ(list.Query->RecordCount(), 0);
    });
    // Counted after the list has closed, so the result is what the tables hold and not what the
    // window shows.
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_CLIENT_DEMAND_TABLE"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_CDEMAND_MASTER_FILE_TABLE"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_CDEMAND_MASTER_PICTURE_TABLE"), 0);
    EXPECT_FALSE(exists("F1") || exists("P1"));
}

// A row approved in another window after the list read it: its delete is refused after the
// question, and the next delete of another row still asks; No keeps it.
TEST_F(ListRulesTest, ARefusedDeleteLeavesTheNextDeleteAsking)
{
    const struct
    {
        const char *name;
        // Picks the register to open and, with it, the partner key written into the rows: V1 for a
        // provider, C1 for a client.
        bool provider;
        const char *strip, *table, *partnerKey, *key, *nameColumn;
    } cases[] = {
        {"client affairs", false, "SpeedButton7", "QX_CLIENT_DEMAND_TABLE", "CLIENT_RECORD_ID", "DEMAND_RECORD_ID", "DEMAND_NAME"},
        {"client contacts", false, "SpeedButton5", "QX_CLIENT_TRUCK_TABLE", "CLIENT_RECORD_ID", "TRUCK_RECORD_ID", "TRUCK_NAME"},
        {"provider affairs", true, "SpeedButton7", "QX_PROVIDER_DEMAND_TABLE", "PROVIDER_RECORD_ID", "DEMAND_RECORD_ID", "DEMAND_NAME"},
        {"provider contacts", true, "SpeedButton5", "QX_PROVIDER_TRUCK_TABLE", "PROVIDER_RECORD_ID", "TRUCK_RECORD_ID", "TRUCK_NAME"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The multi-argument form of arg replaces all markers in one pass, so %5 serves both rows.
        // Both start unapproved, which makes R2 a row whose delete comes down to the question
        // alone.
        db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, STATUS) VALUES ('%5', 'R1', '甲', '未审核'), "
                               "('%5', 'R2', '乙', '未审核')")
                    .arg(c.table, c.partnerKey, c.key, c.nameColumn, c.provider ? "V1" : "C1"));
        inList(c.provider ? providers() : clients(), c.strip, [&](TSubrecordListForm &list) {
            // Done after the list is open, so its own copy of R1 is the unapproved one while the
            // table says approved. Before the opening, the list would have read the new status.
            db.exec(QStringLiteral("UPDATE %1 SET STATUS = '已审核' WHERE %2 = 'R1'").arg(c.table, c.key));
            // The row is found by its key, so the test does not depend on the order in which the
            // list shows R1 and R2.
            ASSERT_TRUE(list.Query->Locate(c.key, "R1"));
            boxes.clear();
            boxes.answer(ui::MessageAnswer::Yes);
            list.button_delete->click();
            testhelpers::processEvents();
            // The question and the refusal. The count is asserted because the next line indexes
            // the second box.
            ASSERT_EQ(boxes.count(), 2) << boxes.texts().join('|').toStdString();
            EXPECT_TRUE(boxes.texts()[1].contains(u8s("不能删除"))) << boxes.texts()[1].toStdString();
            // If the first delete left this flag set, the question for R2 would be dropped and the
            // row would go unasked.
            EXPECT_FALSE(list.Query->NoDeleteConfirm);
            ASSERT_TRUE(list.Query->Locate(c.key, "R2"));
            boxes.clear();
            boxes.answer(ui::MessageAnswer::No);
            list.button_delete->click();
            testhelpers::processEvents();
            // Exactly one box: the question came up again, and after No nothing followed it.
            EXPECT_EQ(boxes.texts(), QStringList{u8s("请确认是否删除 ?")});
        });
        // Sorted in the inner query, so the joined text does not depend on the order of storage.
        // Both keys are there: R1 was refused and R2 was declined.
        EXPECT_EQ(db.value(QStringLiteral("SELECT GROUP_CONCAT(%1) FROM (SELECT %1 FROM %2 ORDER BY 1)")
                               .arg(c.key, c.table))
                      .toString(),
                  "R1,R2");
    }
}

// "设置" is the administrator's: a layout change takes every user's stored layout and marks the
// active users; a new title shows on the register's button at once.
TEST_F(ListRulesTest, ALayoutChangeClearsEveryLayoutAndANewTitleReachesTheStripButton)
{
    inList(clients(), "SpeedButton7", [&](TSubrecordListForm &list) {
        EXPECT_FALSE(list.button_Ok->isVisible());
        // Calls the handler itself, past the hidden button, to show that the refusal sits in the
        // handler and not just in the button's visibility.
        list.button_OkClick(&list);
        EXPECT_EQ(lastBox(), u8s("只有系统管理员才能设置"));
    });
    IsAdministrator = true;
    // U02 is active and U03 stopped, and both get a stored layout below. The clearing must reach
    // both of them, the marking U02 alone.
    db.exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT) VALUES ('U02', '李四', '否', '有效'), "
            "('U03', '王五', '否', '停用')");
    db.exec("INSERT INTO SYS_SELECT_CLIENT_DEMAND_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME, FIELD_WIDTH, "
            "FIELD_ORDER) VALUES ('U02', 'SelectClientDemandForm', 'DBGrid', 'DEMAND_NAME', 30, 1), "
            "('U03', 'SelectClientDemandForm', 'DBGrid', 'STATUS', 10, 0)");
    TPartnerForm *form = clients();
    inList(form, "SpeedButton7", [&](TSubrecordListForm &list) {
        EXPECT_TRUE(list.button_Ok->isVisible());
        // Handlers are armed from the outside in: this one before the settings button is clicked,
        // the slot's before its slot button is clicked.
        whenModalShownAs<TSetFieldForm>([](TSetFieldForm *settings) {
            whenModalShownAs<TSelectFieldForm>([](TSelectFieldForm *slot) { slot->reject(); });
            // The slot dialog is rejected, so no field is altered. Having opened a slot is already
            // enough for the clearing and marking checked below.
            settings->SpeedButtons[3]->click();
            settings->Button_Close->click();
        });
        list.button_Ok->click();
        testhelpers::processEvents();
        EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_SELECT_CLIENT_DEMAND_TABLE"), 0);
        // U01 and U02 are marked, U03 is not because it is stopped. The inner ORDER BY fixes the
        // order in the joined text.
        EXPECT_EQ(one("SELECT GROUP_CONCAT(USE_ID || ':' || DBGRID_NAME, '|') FROM "
                      "(SELECT * FROM SYS_DBGRID_UPDATE_TABLE ORDER BY USE_ID)"),
                  std::string("U01:GDEMAND_SHOW_NAME|U02:GDEMAND_SHOW_NAME"));
        // The list goes on working after the change: its query is open again, or still.
        EXPECT_TRUE(list.Query->Active());
        // The title dialog behind "修改标题".
        whenModalShownAs<TSetFieldForm>([](TSetFieldForm *settings) {
            whenModalShownAs<TSetListTitleForm>([](TSetListTitleForm *title) {
                // The blanks at both ends are deliberate: the expected title below has none.
                title->QXEdit1->setText(u8s(" 回访记录 "));
                title->Button_ok->click();
            });
            // BitBtn1 is reached through TSetTitledFieldForm. The static_cast does not check the
            // type, so this holds only while the affair list opens a settings window of that
            // class.
            static_cast<TSetTitledFieldForm *>(settings)->BitBtn1->click();
        });
        list.button_Ok->click();
        testhelpers::processEvents();
        EXPECT_EQ(form->StripButton("SpeedButton7")->text(), u8s("回访记录"));
        // The new title belongs to the strip button; the list window keeps its own caption.
        EXPECT_EQ(list.windowTitle(), u8s("客户相关事物录入编辑窗口"));
    });
    // The title has to arrive in two places: the variable the running program reads and the row in
    // SYS_ID_TABLE that keeps it.
    EXPECT_EQ(ClientDemandTitle, u8s("回访记录"));
    EXPECT_EQ(one("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = '客户相关事物'"), u8s("回访记录").toStdString());
}

// A slot dialog of a client list whose read of the chosen field's row fails: the engine's
// error reaches the program's handler, the dialog stays open and the layout is as it was.
TEST_F(ListRulesTest, AFailedReadOfTheChosenRowReachesTheHandlerAndWritesNothing)
{
    IsAdministrator = true;
    InstallAppExceptionHandler();
    const struct
    {
        const char *button, *table, *field, *caption;
        // The slot in which the named field stands, so that clicking it opens the dialog on the
        // very row whose read is made to fail.
        int slot;
    } cases[] = {{"SpeedButton7", "SYS_CLIENT_DEMAND_FIELD_TABLE", "DEMAND_NAME", "事务主题", 2},
                 {"SpeedButton5", "SYS_CLIENT_TRUCK_FIELD_TABLE", "TRUCK_NAME", "联系人", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        const QString table = QString::fromLatin1(c.table);
        // Puts the layout into one text of name, caption and slot, sorted by field name, so that a
        // comparison before and after sees a changed, added or lost row.
        auto rows = [&] {
            return db.value("SELECT GROUP_CONCAT(FIELD_NAME || ':' || FIELD_DISPLAY_NAME || ':' || FIELD_ORDER, '|') "
                            "FROM (SELECT * FROM " + table + " ORDER BY FIELD_NAME)").toString();
        };
        QString before;
        bool stayedOpen = false;
        inList(clients(), c.button, [&](TSubrecordListForm &list) {
            // Taken once the list is open, because opening a list can itself seed its layout rows;
            // earlier, the table might still be empty.
            before = rows();
            ASSERT_TRUE(before.contains(QString::fromLatin1(c.field))) << before.toStdString();
            whenModalShownAs<TSetFieldForm>([&](TSetFieldForm *settings) {
                // json('x') is malformed JSON, so SQLite raises an error when it works the column
                // out. The CASE has no ELSE and gives NULL on other rows, so just the chosen
                // field's row fails. A virtual column is worked out on reading.
                whenModalShownAs<TSelectFieldForm>([&](TSelectFieldForm *slot) {
                    // A column that cannot be worked out on the field's row: reading it fails.
                    db.exec("ALTER TABLE " + table + " ADD COLUMN UNREADABLE TEXT GENERATED ALWAYS AS "
                            "(CASE WHEN FIELD_NAME = '" + QString::fromLatin1(c.field) + "' THEN json('x') END) VIRTUAL");
                    boxes.clear();
                    slot->QXEdit1->setText(u8s(c.caption));
                    slot->Button_ok->click();
                    // Noted before the dialog is closed by hand below; afterwards it could not be
                    // told whether OK had closed it.
                    stayedOpen = slot->isVisible();
                    // Dropped before the windows close, so that nothing later in this case meets
                    // the failing column.
                    db.exec("ALTER TABLE " + table + " DROP COLUMN UNREADABLE");
                    slot->Button_Close->click();
                });
                settings->SpeedButtons[std::size_t(c.slot)]->click();
                settings->Button_Close->click();
            });
            list.button_Ok->click();
            testhelpers::processEvents();
        });
        // front() must not be called on an empty list, so this has to stop the test first.
        ASSERT_FALSE(boxes.texts().isEmpty());
        // The first box is the handler's message. The other message, about opening the database,
        // must not appear at all.
        EXPECT_EQ(boxes.texts().front(), u8s("数据库操作错误"));
        EXPECT_FALSE(boxes.texts().contains(u8s("数据库打开错误")));
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(rows(), before);
    }
    // The handler is set through a static function and would outlast the fixture, so it is taken
    // out again for the tests that follow.
    ui::Application::setExceptionHandler({});
}

// In the contact layout window, OK in any slot 1 to 20 moves the field's preview there, slots
// 1 and 2 included.
TEST_F(ListRulesTest, TheContactLayoutPlacesThePreviewForEverySlot)
{
    IsAdministrator = true;
    const struct
    {
        int slot;
        // Where the preview must stand: slot 20 is the fourth box of row 5, so its top is 10 + 4 *
        // 20 = 90.
        QRect place;
    } cases[] = {{1, QRect(63, 10, 135, 20)}, {2, QRect(264, 10, 135, 20)}, {20, QRect(668, 90, 135, 20)}};
    inList(clients(), "SpeedButton5", [&](TSubrecordListForm &list) {
        whenModalShownAs<TSetFieldForm>([&](TSetFieldForm *settings) {
            EXPECT_EQ(settings->windowTitle(), u8s("客户联系人员资料字段设置窗口"));
            for (const auto &c : cases) {
                // The dialog's results are filled in and it is accepted directly, without its OK
                // button, so the test is about what the settings window does with them.
                whenModalShownAs<TSelectFieldForm>([](TSelectFieldForm *slot) {
                    slot->FieldName = QStringLiteral("TRUCK_TEXT_FIELD5");
                    slot->DisplayName = u8s("爱好");
                    slot->FindType = QStringLiteral("T");
                    slot->accept();
                });
                // The same field goes into slot 1, then 2, then 20, so its one preview control has
                // to move each time and not just stand right at first.
                settings->SpeedButtons[std::size_t(c.slot)]->click();
                EXPECT_EQ(settings->SpeedButtons[std::size_t(c.slot)]->text(), u8s("爱好")) << c.slot;
                EXPECT_EQ(settings->PreviewControl("TRUCK_TEXT_FIELD5", K::Plain)->geometry(), c.place) << c.slot;
            }
            testhelpers::grabToPng(settings, "set_client_truck_field_form");
            settings->Button_Close->click();
        });
        list.button_Ok->click();
        testhelpers::processEvents();
    });
}

// The contact button seeds its eight rows; the provider's two buttons open their lists, and a
// deleted provider contact takes its attachments.
TEST_F(ListRulesTest, TheOtherThreeListsOpenFromTheirButtons)
{
    inList(clients(), "SpeedButton5", [&](TSubrecordListForm &list) {
        EXPECT_EQ(list.objectName(), "SelectClientTruckForm");
        EXPECT_EQ(list.windowTitle(), u8s("客户联系人员录入编辑窗口"));
        // Opening the list for the first time wrote these rows; the test itself puts none in.
        EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_CLIENT_TRUCK_FIELD_TABLE"), 8);
        EXPECT_EQ(ClientTruckNameCaption, u8s("姓名"));
    });
    // One contact with one document row and its file, so that the delete below has an attachment
    // to take along.
    db.exec("INSERT INTO QX_PROVIDER_TRUCK_TABLE (PROVIDER_RECORD_ID, TRUCK_RECORD_ID, TRUCK_NAME, STATUS) "
            "VALUES ('V1', 'T1', '赵六', '未审核')");
    db.exec("INSERT INTO QX_PTRUCK_MASTER_FILE_TABLE (TRUCK_RECORD_ID, FILE_RECORD_ID, FILE_TITLE_NAME) "
            "VALUES ('T1', 'F9', 'b.doc')");
    file("F9");
    TPartnerForm *form = providers();
    inList(form, "SpeedButton5", [&](TSubrecordListForm &list) {
        EXPECT_EQ(list.objectName(), "SelectProviderTruckForm");
        EXPECT_EQ(list.Label24->Caption(), u8s("厂商编号:P01  厂商名称:甲厂"));
        EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_PROVIDER_TRUCK_FIELD_TABLE"), 8);
        ASSERT_EQ(list.Query->RecordCount(), 1);
        // The answer is queued before the click, as the question comes up inside it.
        boxes.answer(ui::MessageAnswer::Yes);
        list.button_delete->click();
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_PROVIDER_TRUCK_TABLE"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_PTRUCK_MASTER_FILE_TABLE"), 0);
    // The file goes with its row; a delete that cleared the tables alone would leave F9 on disk.
    EXPECT_FALSE(exists("F9"));
    inList(form, "SpeedButton7", [&](TSubrecordListForm &list) {
        EXPECT_EQ(list.objectName(), "SelectProviderDemandForm");
        EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_PROVIDER_DEMAND_FIELD_TABLE"), 4);
        inEdit(list, list.button_add, [&](TSubrecordEditForm &edit) {
            // The date is the one value entered by hand. The provider's key, checked after the
            // list closes, has to come from the list.
            edit.EditDataSet->FieldByName("DEMAND_DATE_FIELD1")->SetAsString("2024-03-04");
            edit.button_save->click();
        });
    });
    // The saved affair belongs to the provider the register stood on, although the test did not
    // set the key.
    EXPECT_EQ(one("SELECT PROVIDER_RECORD_ID FROM QX_PROVIDER_DEMAND_TABLE"), std::string("V1"));
}

} // namespace
