// The client affair list from the client register's affair button: its first-use rows, the
// edit window's add and its slot-1 check, the number check across clients, approval and its
// withdrawal, and the screenshots of both windows.
#include "SubrecordTestSupport.h"

#include "component/controls/QX3DLABELUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "registers/fields/SetFieldFormUnit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

using K = TFieldControlKind;

TEST_F(SubrecordTest, TheAffairButtonSeedsFourRowsAndAddsAnAffairOfTheClient)
{
    inList(clients(), "SpeedButton7", [&](TSubrecordListForm &list) {
        EXPECT_EQ(list.windowTitle(), u8s("客户相关事物录入编辑窗口"));
        EXPECT_EQ(list.objectName(), "SelectClientDemandForm");
        EXPECT_EQ(list.size(), QSize(900, 520));
        EXPECT_EQ(list.Label24->Caption(), u8s("客户编号:K01  客户名称:乙店"));
        EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_CLIENT_DEMAND_FIELD_TABLE"), 4);
        EXPECT_EQ(one("SELECT GROUP_CONCAT(FIELD_NAME || ':' || FIELD_DISPLAY_NAME || ':' || FIELD_ORDER, '|') "
                      "FROM (SELECT * FROM SYS_CLIENT_DEMAND_FIELD_TABLE ORDER BY FIELD_ORDER)"),
                  std::string("DEMAND_DATE_FIELD1:事务日期:1|DEMAND_NAME:事务名称:2|DEMAND_TEXT_FIELD11:处理结果:5|"
                      "DEMAND_TEXT_NOTE:备注:21"));
        QStringList shown;
        for (const TFieldsData &f : list.FieldsData)
            shown << f.DisplayName;
        EXPECT_EQ(shown, QStringList({u8s("状态"), u8s("事务日期"), u8s("事务名称"), u8s("处理结果"), u8s("备注"),
                                      u8s("审核人员"), u8s("审核日期"), u8s("建档人员"), u8s("建档日期"),
                                      u8s("修改人员"), u8s("修改日期")}));
        inEdit(list, list.button_add, [&](TSubrecordEditForm &edit) {
            EXPECT_EQ(edit.windowTitle(), u8s("客户相关事物资料录入编辑窗口"));
            EXPECT_EQ(edit.EditDataSet->State(), dsInsert);
            EXPECT_EQ(edit.StatusBar->text(), u8s("未审核"));
            // Slot 1 blank: nothing is posted.
            ASSERT_TRUE(edit.FirstSlotControl());
            EXPECT_EQ(edit.FirstSlotControl()->geometry(), QRect(63, 10, 135, 20));
            EXPECT_EQ(edit.FirstSlotControl()->property("text").toString(), "");
            edit.button_save->click();
            EXPECT_EQ(lastBox(), u8s("必须输入事务日期"));
            EXPECT_EQ(edit.EditDataSet->State(), dsInsert);
            edit.EditDataSet->FieldByName("DEMAND_DATE_FIELD1")->SetAsString("2024-03-04");
            edit.EditDataSet->FieldByName("DEMAND_NAME")->SetAsString(u8s("回访"));
            edit.button_save->click();
            EXPECT_EQ(edit.EditDataSet->State(), dsBrowse);
            testhelpers::grabToPng(&edit, "edit_client_demand_form");
        });
        EXPECT_EQ(list.Query->RecordCount(), 1);
        testhelpers::grabToPng(&list, "select_client_demand_form");
    });
    EXPECT_EQ(one("SELECT CLIENT_RECORD_ID || '|' || DEMAND_NAME || '|' || STATUS || '|' || CREATE_NAME || '|' || "
                  "CREATE_DATE || '|' || LENGTH(DEMAND_RECORD_ID) FROM QX_CLIENT_DEMAND_TABLE"),
              (u8s("C1|回访|未审核|张三|") + CurrentWorkingDate + "|13").toStdString());
}

// The edit window places the note by its row's slot: slot 5 puts it in the grid (738 wide
// over a filled slot 6) under Label5, no slot keeps it out of view with no label; a number
// field beyond the fourth has no control. The labels of rows 4 and 5 end where the window has
// them.
TEST_F(SubrecordTest, TheEditWindowPlacesTheNoteByItsSlot)
{
    struct Case { int noteSlot; QRect note; const char *label5; bool label21; };
    for (const Case &c : {Case{5, QRect(63, 30, 738, 20), "备注", false}, Case{0, QRect(), "", false}}) {
        SCOPED_TRACE(c.noteSlot);
        db.exec("DELETE FROM SYS_CLIENT_DEMAND_FIELD_TABLE");
        db.execValues("INSERT INTO SYS_CLIENT_DEMAND_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                      "FIELD_FIND_TYPE, FIELD_ORDER) VALUES ('DEMAND_DATE_FIELD1', '事务日期', 'Date', 'D', 1), "
                      "('DEMAND_TEXT_NOTE', '备注', 'String', 'T', ?), "
                      "('DEMAND_TEXT_FIELD1', '客户反馈', 'String', 'T', 6), "
                      "('DEMAND_NUMBER_FIELD5', '数量', 'Float', 'T', 9), "
                      "('DEMAND_TEXT_FIELD2', '结果', 'String', 'T', 13), "
                      "('DEMAND_TEXT_FIELD3', '说明', 'String', 'T', 19)",
                      {c.noteSlot});
        inList(clients(), "SpeedButton7", [&](TSubrecordListForm &list) {
            inEdit(list, list.button_add, [&](TSubrecordEditForm &edit) {
                auto *note = edit.findChild<QWidget *>("QXDBEdit_DEMAND_TEXT_NOTE");
                ASSERT_TRUE(note);
                EXPECT_EQ(note->isVisible() ? note->geometry() : QRect(), c.note);
                auto *label5 = edit.findChild<QLabel *>("Label5");
                auto *label21 = edit.findChild<QLabel *>("Label21");
                ASSERT_TRUE(label5 && label21);
                EXPECT_EQ(label5->isVisible() ? label5->text() : QString(), u8s(c.label5));
                EXPECT_EQ(label21->isVisible(), c.label21);
                auto *number = edit.findChild<QWidget *>("QXDBEdit_DEMAND_NUMBER_FIELD5");
                EXPECT_FALSE(number && number->isVisible());
                EXPECT_FALSE(edit.findChild<QLabel *>("Label9")->isVisible());
                auto *label13 = edit.findChild<QLabel *>("Label13");
                auto *label19 = edit.findChild<QLabel *>("Label19");
                EXPECT_EQ(label13->geometry().right() + 1, 60);
                EXPECT_EQ(label19->geometry().right() + 1, 462);
                EXPECT_EQ(edit.findChild<QLabel *>("Label6")->geometry().right() + 1, 262);
                if (c.noteSlot == 5)
                    testhelpers::grabToPng(&edit, "edit_client_demand_note_in_slot5");
            });
        });
    }
}

// Two rows naming slot 1: the slot-1 check takes the control of the row laid out later, the
// one whose caption the slot label shows and which stands in front.
TEST_F(SubrecordTest, TwoRowsInSlotOneCheckTheControlInFront)
{
    db.exec("INSERT INTO SYS_CLIENT_DEMAND_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
            "FIELD_FIND_TYPE, FIELD_ORDER) VALUES ('DEMAND_DATE_FIELD1', '事务日期', 'Date', 'D', 1), "
            "('DEMAND_TEXT_FIELD3', '联系人', 'String', 'T', 1), ('DEMAND_NAME', '事务名称', 'String', 'T', 2)");
    inList(clients(), "SpeedButton7", [&](TSubrecordListForm &list) {
        inEdit(list, list.button_add, [&](TSubrecordEditForm &edit) {
            QWidget *first = edit.FirstSlotControl();
            ASSERT_TRUE(first);
            const QString label = edit.findChild<QLabel *>("Label1")->text();
            EXPECT_EQ(first == edit.findChild<QWidget *>("QXDBEdit_DEMAND_TEXT_FIELD3"), label == u8s("联系人"));
            edit.button_save->click();
            EXPECT_EQ(lastBox(), u8s("必须输入") + label);
        });
    });
}

// The layout window from the list's settings button: its hint in red 12-pixel type, its plain
// preview edits taking the focus (Tab passes over the first number field, which takes it by a
// click only), the button edits are off.
TEST_F(SubrecordTest, TheLayoutWindowsPlainPreviewEditsTakeTheFocus)
{
    db.exec("INSERT INTO SYS_CLIENT_DEMAND_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
            "FIELD_FIND_TYPE, FIELD_ORDER) VALUES ('DEMAND_DATE_FIELD1', '事务日期', 'Date', 'D', 1), "
            "('DEMAND_NAME', '事务名称', 'String', 'T', 2), ('DEMAND_NUMBER_FIELD1', '金额', 'Float', 'T', 3), "
            "('DEMAND_TEXT_FIELD11', '处理结果', 'String', 'T', 5), ('DEMAND_NUMBER_FIELD5', '数量', 'Float', 'T', 6), "
            "('DEMAND_TEXT_NOTE', '备注', 'String', 'T', 21)");
    IsAdministrator = true;
    inList(clients(), "SpeedButton7", [&](TSubrecordListForm &list) {
        bool ran = false;
        whenModalShownAs<TSetFieldForm>([&](TSetFieldForm *form) {
            testhelpers::processEvents();
            ran = true;
            EXPECT_EQ(form->HintLabel->font().pixelSize(), 12);
            EXPECT_EQ(form->HintLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
            EXPECT_EQ(form->HintLabel->pos(), QPoint(176, 138));
            auto preview = [&](const char *field, TFieldControlKind kind) {
                return form->PreviewControl(QString::fromLatin1(field), kind);
            };
            QWidget *name = preview("DEMAND_NAME", TFieldControlKind::Plain);
            QWidget *number = preview("DEMAND_NUMBER_FIELD1", TFieldControlKind::Number);
            QWidget *text = preview("DEMAND_TEXT_FIELD11", TFieldControlKind::Plain);
            EXPECT_EQ(preview("DEMAND_NUMBER_FIELD5", TFieldControlKind::Number), nullptr);
            EXPECT_EQ(form->SpeedButtons[6]->text(), kUndefinedCaption);
            EXPECT_EQ(preview("DEMAND_DATE_FIELD1", TFieldControlKind::Date)->focusPolicy(), Qt::NoFocus);
            EXPECT_FALSE(preview("DEMAND_DATE_FIELD1", TFieldControlKind::Date)->isEnabled());
            EXPECT_TRUE(name->isEnabled());
            EXPECT_EQ(number->focusPolicy(), Qt::ClickFocus);
            name->setFocus();
            testhelpers::processEvents();
            QTest::keyClick(name, Qt::Key_Tab);
            testhelpers::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), text);
            testhelpers::grabToPng(form, "set_client_demand_field_form");
            form->Button_Close->click();
        });
        list.button_Ok->click();
        testhelpers::processEvents();
        EXPECT_TRUE(ran);
    });
    IsAdministrator = false;
}

// The edit window's save by its key, the focus still in the slot-1 box the user erased:
// refused with the slot-1 caption and the stored row left; a date typed there is stored.
TEST_F(SubrecordTest, TheSaveKeyChecksTheTextStillInTheFocusedSlotBox)
{
    db.exec("INSERT INTO QX_CLIENT_DEMAND_TABLE (CLIENT_RECORD_ID, DEMAND_RECORD_ID, DEMAND_NAME, "
            "DEMAND_DATE_FIELD1, STATUS) VALUES ('C1', 'A1', '回访', '2024-03-01', '未审核')");
    inList(clients(), "SpeedButton7", [&](TSubrecordListForm &list) {
        inEdit(list, list.button_edit, [&](TSubrecordEditForm &edit) {
            ASSERT_EQ(edit.EditDataSet->State(), dsEdit);
            auto *first = qobject_cast<QLineEdit *>(edit.FirstSlotControl());
            ASSERT_TRUE(first);
            testhelpers::eraseText(first);
            boxes.clear();
            QTest::keyClick(first, Qt::Key_F8);
            EXPECT_EQ(boxes.texts(), QStringList{u8s("必须输入事务日期")});
            EXPECT_EQ(edit.EditDataSet->State(), dsEdit);
            EXPECT_EQ(one("SELECT DEMAND_DATE_FIELD1 FROM QX_CLIENT_DEMAND_TABLE"), std::string("2024-03-01"));
            QTest::keyClicks(first, "2024-03-09");
            boxes.clear();
            QTest::keyClick(first, Qt::Key_F8);
            EXPECT_EQ(boxes.texts(), QStringList());
            EXPECT_EQ(edit.EditDataSet->State(), dsBrowse);
        });
    });
    EXPECT_EQ(one("SELECT DEMAND_DATE_FIELD1 FROM QX_CLIENT_DEMAND_TABLE"), std::string("2024-03-09"));
}

// With the number in a slot: two rows without a number are kept, the same number is refused
// for another client's row under the number's caption.
TEST_F(SubrecordTest, TheAffairNumberIsUniqueOverAllClientsUnlessEmpty)
{
    db.exec("INSERT INTO SYS_CLIENT_DEMAND_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, "
            "FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_ORDER) VALUES ('DEMAND_NAME', '事务名称', 'String', 'T', 160, 80, 1), "
            "('DEMAND_ID', '事务编号', 'String', 'T', 60, 13, 2)");
    db.exec("INSERT INTO QX_CLIENT_DEMAND_TABLE (CLIENT_RECORD_ID, DEMAND_RECORD_ID, DEMAND_ID, DEMAND_NAME, STATUS) "
            "VALUES ('C2', 'A1', 'N1', '旧事', '未审核'), ('C2', 'A2', '', '无号', '未审核')");
    inList(clients(), "SpeedButton7", [&](TSubrecordListForm &list) {
        EXPECT_EQ(ClientDemandIdCaption, u8s("事务编号"));
        auto add = [&](const char *number, const char *name) {
            inEdit(list, list.button_add, [&](TSubrecordEditForm &edit) {
                edit.EditDataSet->FieldByName("DEMAND_NAME")->SetAsString(u8s(name));
                edit.EditDataSet->FieldByName("DEMAND_ID")->SetAsString(QString::fromLatin1(number));
                edit.button_save->click();
            });
        };
        add("", "甲");
        add("", "乙");
        add("N1", "丙");
        EXPECT_EQ(lastBox(), u8s("事务编号重复"));
        add("N2", "丁");
    });
    EXPECT_EQ(one("SELECT GROUP_CONCAT(DEMAND_NAME, '|') FROM (SELECT * FROM QX_CLIENT_DEMAND_TABLE "
                  "WHERE CLIENT_RECORD_ID = 'C1' ORDER BY DEMAND_NAME)"),
              std::string("丁|甲|乙"));
}

// An approved row is neither edited nor deleted; withdrawing the approval stamps the user and
// the date anew; choosing the status the row has writes nothing.
TEST_F(SubrecordTest, ApprovalLocksTheRowAndItsWithdrawalStampsItAnew)
{
    db.exec("INSERT INTO QX_CLIENT_DEMAND_TABLE (CLIENT_RECORD_ID, DEMAND_RECORD_ID, DEMAND_NAME, "
            "DEMAND_DATE_FIELD1, STATUS) VALUES ('C1', 'A1', '回访', '2024-03-01', '未审核')");
    inList(clients(), "SpeedButton7", [&](TSubrecordListForm &list) {
        chooseStatus("已审核");
        list.button_check->click();
        EXPECT_EQ(one("SELECT STATUS || '|' || VERIFY_NAME || '|' || VERIFY_DATE FROM QX_CLIENT_DEMAND_TABLE"),
                  (u8s("已审核|张三|") + CurrentWorkingDate).toStdString());
        const int before = boxes.texts().size();
        inEdit(list, list.button_edit, [&](TSubrecordEditForm &edit) {
            EXPECT_EQ(edit.EditDataSet->State(), dsBrowse);
            EXPECT_EQ(edit.StatusBar->text(), u8s("已审核"));
        });
        EXPECT_GT(boxes.texts().size(), before);
        list.button_delete->click();
        EXPECT_EQ(count("SELECT COUNT(*) FROM QX_CLIENT_DEMAND_TABLE"), 1);
        // The same status: nothing written.
        db.exec("UPDATE QX_CLIENT_DEMAND_TABLE SET VERIFY_NAME = 'X'");
        list.Query->Refresh();
        chooseStatus("已审核");
        list.button_check->click();
        EXPECT_EQ(one("SELECT VERIFY_NAME FROM QX_CLIENT_DEMAND_TABLE"), std::string("X"));
        CurrentWorkingDate = QStringLiteral("2024-03-06");
        list.Query->WorkingDate = CurrentWorkingDate;
        chooseStatus("未审核");
        list.button_check->click();
        EXPECT_EQ(one("SELECT STATUS || '|' || VERIFY_NAME || '|' || VERIFY_DATE FROM QX_CLIENT_DEMAND_TABLE"),
                  std::string("未审核|张三|2024-03-06"));
        inEdit(list, list.button_edit, [&](TSubrecordEditForm &edit) {
            EXPECT_EQ(edit.EditDataSet->State(), dsEdit);
        });
    });
}

// "审核[F3]" is for rows at rest: while a row is typed it is off and F3 keeps the typing; the
// status bar shows the current row's status after every change of state and every cancel.
TEST_F(SubrecordTest, ApprovalWaitsForTheTypedRowAndTheStatusBarFollowsEveryChange)
{
    db.exec("INSERT INTO QX_CLIENT_DEMAND_TABLE (CLIENT_RECORD_ID, DEMAND_RECORD_ID, DEMAND_NAME, "
            "DEMAND_DATE_FIELD1, STATUS) VALUES ('C1', 'A1', '回访', '2024-03-01', '已审核')");
    const QColor red(Qt::red);
    auto shows = [&](TSubrecordEditForm &edit, const char *status, bool onRed) {
        EXPECT_EQ(edit.StatusBar->text(), u8s(status));
        EXPECT_EQ(edit.StatusBar->palette().color(QPalette::Window) == red, onRed) << status;
    };
    inList(clients(), "SpeedButton7", [&](TSubrecordListForm &list) {
        inEdit(list, list.button_add, [&](TSubrecordEditForm &edit) {
            ASSERT_EQ(edit.EditDataSet->State(), dsInsert);
            shows(edit, "未审核", true);
            EXPECT_FALSE(edit.button_Ok->isEnabled());
            edit.EditDataSet->FieldByName("DEMAND_NAME")->SetAsString(u8s("新事"));
            const int boxesBefore = int(boxes.texts().size());
            pressKey(&edit, Qt::Key_F3);
            edit.button_OkClick(&edit);
            EXPECT_EQ(edit.EditDataSet->State(), dsInsert);
            EXPECT_EQ(edit.EditDataSet->FieldByName("DEMAND_NAME")->AsString(), u8s("新事"));
            EXPECT_EQ(boxes.texts().size(), boxesBefore);
            // Cancelled: back on the approved row.
            edit.button_cancel->click();
            EXPECT_EQ(edit.EditDataSet->State(), dsBrowse);
            shows(edit, "已审核", false);
            EXPECT_TRUE(edit.button_Ok->isEnabled());
            // Withdrawn in the window, then edited: the bar follows both.
            chooseStatus("未审核");
            edit.button_Ok->click();
            shows(edit, "未审核", true);
            edit.button_edit->click();
            EXPECT_EQ(edit.EditDataSet->State(), dsEdit);
            EXPECT_FALSE(edit.button_Ok->isEnabled());
            edit.EditDataSet->CancelData();
            shows(edit, "未审核", true);
            EXPECT_TRUE(edit.button_Ok->isEnabled());
            testhelpers::grabToPng(&edit, "edit_client_demand_form_browse");
        });
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_CLIENT_DEMAND_TABLE"), 1);
    EXPECT_EQ(one("SELECT STATUS FROM QX_CLIENT_DEMAND_TABLE"), u8s("未审核").toStdString());
    // Without the verify right the button stays off while browsing.
    TPartnerForm *form = clients();
    ASSERT_TRUE(form);
    form->Rights.Verify = false;
    inList(form, "SpeedButton7", [&](TSubrecordListForm &list) {
        inEdit(list, list.button_edit, [&](TSubrecordEditForm &edit) {
            edit.EditDataSet->CancelData();
            EXPECT_FALSE(edit.button_Ok->isEnabled());
        });
    });
}

} // namespace
