// The points change log driven offscreen, opened the user's way (the register's 编辑F6, then the
// edit window's "数据更改"): a change starts from the stored balance and its save writes the row
// and the client, with the client list's edit stamps, together; F6 corrects a change and moves
// the balance by the correction, F7 deletes a change and leaves the balance; a save that cannot
// write either leaves both as they were.
#include "PointsTestSupport.h"

#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "registers/clients/ClientFormUnit.h"
#include "registers/clients/EditClientFormUnit.h"
#include "registers/points/SelectClientChangeFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QDate>
#include <QTest>

using testhelpers::whenModalShown;
using ui::MessageAnswer;

namespace {

class ClientChangeFormTest : public PointsWindowTest
{
protected:
    ClientChangeFormTest()
    {
        InstallComponentDialogs();
        db.exec(u8s("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, PRIOR_ID, "
                    "ORDER_ID) VALUES ('001', '华东', 'G001', 1)"));
        db.exec("UPDATE QX_CLIENT_TABLE SET EDIT_NAME = 'old'");
    }
    // The client register with all rights of 客户资料录入编辑, less the delete right when
    // `deleteRight` is false; its sort question answered.
    void openRegister(bool deleteRight = true)
    {
        const QString y = u8s("是"), n = u8s("否");
        grant(1, 1, {y, y, deleteRight ? y : n, y, y, y, y});
        clientRegister = std::make_unique<TClientForm>();
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
        showActive(clientRegister.get());
        testhelpers::processEvents();
    }
    // Runs `work` in the points log of client C1: the register's 编辑F6 opens the edit window,
    // its "数据更改" the log; the log's find is answered with all data (or cancelled) and its
    // sort question cancelled (the change number then orders the list).
    void inLog(bool allData, const std::function<void(TSelectClientChangeForm &)> &work)
    {
        ASSERT_TRUE(clientRegister->Query->Locate("CLIENT_RECORD_ID", QStringLiteral("C1")));
        bool ran = false;
        testhelpers::whenModalShownAs<TEditClientForm>([&](TEditClientForm *edit) {
            whenModalShown([&](QDialog *find) {
                whenModalShown([&](QDialog *sort) {
                    EXPECT_EQ(sort->windowTitle(), u8s("排序方式选择"));
                    testhelpers::whenModalShownAs<TSelectClientChangeForm>([&](TSelectClientChangeForm *log) {
                        ran = true;
                        work(*log);
                        if (log->Query->State() != dsBrowse)
                            log->button_cancel->click();
                        log->button_close->click();
                    });
                    sort->done(QDialog::Rejected);
                });
                if (allData)
                    testhelpers::clickButton(find, u8s("全部数据"));
                else
                    find->reject();
            });
            edit->button_Change->click();
            edit->button_close->click();
        });
        clientRegister->button_edit->click();
        EXPECT_TRUE(ran);
    }
    static void change(TSelectClientChangeForm &form, const char *after, const char *note)
    {
        form.button_add->click();
        ASSERT_EQ(form.Query->State(), dsInsert);
        type(form, after, note);
        form.button_save->click();
    }
    // Types the after-balance (empty: cleared with the keyboard) and the note.
    static void type(TSelectClientChangeForm &form, const char *after, const char *note)
    {
        if (*after) {
            testhelpers::commitText(form.AfterEdit, QString::fromLatin1(after));
        } else {
            form.AfterEdit->setFocus();
            form.AfterEdit->selectAll();
            QTest::keyClick(form.AfterEdit, Qt::Key_Backspace);
        }
        testhelpers::commitText(form.NoteEdit, u8s(note));
        ASSERT_EQ(form.AfterEdit->text(), QString::fromLatin1(after));
    }
    QString listed(const char *field)
    {
        return clientRegister->Query->FieldByName(QString::fromLatin1(field))->AsString();
    }
    QString stamp() { return one("SELECT EDIT_NAME FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = 'C1'"); }

    std::unique_ptr<TClientForm> clientRegister;
};

TEST_F(ClientChangeFormTest, AChangeWritesItsRowAndTheClientTogether)
{
    openRegister();
    inLog(false, [this](TSelectClientChangeForm &log) {
        EXPECT_TRUE(log.Query->IsEmpty()); // a cancelled find lists nothing
        log.button_add->click();
        EXPECT_EQ(log.BeforeEdit->text() + '|' + log.AfterEdit->text(), "100|100");
        log.button_cancel->click();

        change(log, "80", "兑换");
        change(log, "80", "核对"); // the same balance again is a change like any other
        EXPECT_EQ(listed("CLIENT_INTEGRAL"), "80");
        change(log, "", "清零");
        EXPECT_EQ(log.Query->FieldByName("CLIENT_NAME")->AsString(), u8s("甲公司"));
        EXPECT_TRUE(log.Query->FieldByName("CHANGE_DATE_TIME")->AsString().startsWith(CurrentWorkingDate + ' '));
    });
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_EQ(one("SELECT GROUP_CONCAT(CLIENT_CHANGE_ID || ':' || CLIENT_INTEGRAL_BEFORE || '>' || "
                  "IFNULL(CLIENT_INTEGRAL_AFTER, '') || ':' || CLIENT_CHANGE_NOTE, ';') FROM "
                  "(SELECT * FROM QX_CLIENT_CHANGE_TABLE WHERE CLIENT_RECORD_ID = 'C1' ORDER BY 1)"),
              year + u8s("00000001:100.0>80.0:兑换;") + year + u8s("00000002:80.0>80.0:核对;") + year +
                  u8s("00000003:80.0>:清零"));
    // A cleared balance is stored as 0, as every post of the client list stores it; the list
    // shows what the table holds, with the edit stamps of the client window.
    EXPECT_EQ(balance("C1"), "0");
    EXPECT_EQ(listed("CLIENT_INTEGRAL"), "0");
    EXPECT_EQ(stamp(), u8s("张三"));
    EXPECT_EQ(listed("EDIT_NAME"), u8s("张三"));
    EXPECT_FALSE(clientRegister->Query->UpdatesPending());
    EXPECT_EQ(balance("C2"), "10");
}

// F6 corrects a change: the balance moves by the correction of its after-balance, so that what
// changed the balance since the change (here 30 points spent) stays; a corrected note alone
// moves nothing. F7 deletes a change after the question and leaves the balance.
TEST_F(ClientChangeFormTest, F6CorrectsAChangeAndF7DeletesOne)
{
    db.exec(u8s("INSERT INTO QX_CLIENT_CHANGE_TABLE (CLIENT_RECORD_ID, CLIENT_CHANGE_ID, CLIENT_INTEGRAL_BEFORE, "
                "CLIENT_INTEGRAL_AFTER, CLIENT_CHANGE_NOTE) VALUES ('C1', '1', 50, 100, '补录'), "
                "('C1', '2', 100, 100, '核对')"));
    db.exec("UPDATE QX_CLIENT_TABLE SET CLIENT_INTEGRAL = 70 WHERE CLIENT_RECORD_ID = 'C1'");
    openRegister();
    inLog(true, [this](TSelectClientChangeForm &log) {
        ASSERT_EQ(log.Query->RecordCount(), 2);
        EXPECT_FALSE(log.button_edit->isVisibleTo(&log));
        EXPECT_FALSE(log.button_delete->isVisibleTo(&log));
        log.Query->First();
        pressKey(&log, Qt::Key_F6);
        ASSERT_EQ(log.Query->State(), dsEdit);
        type(log, "110", "补录");
        log.button_save->click();
        EXPECT_EQ(balance("C1"), "80");
        EXPECT_EQ(listed("CLIENT_INTEGRAL"), "80");

        pressKey(&log, Qt::Key_F6);
        ASSERT_EQ(log.Query->State(), dsEdit);
        type(log, "110", "补录更正");
        log.button_save->click();
        EXPECT_EQ(balance("C1"), "80");

        boxes.answer(MessageAnswer::No);
        pressKey(&log, Qt::Key_F7);
        EXPECT_EQ(log.Query->RecordCount(), 2);
        boxes.answer(MessageAnswer::Yes);
        pressKey(&log, Qt::Key_F7);
        EXPECT_EQ(log.Query->RecordCount(), 1);
    });
    EXPECT_EQ(boxes.texts(), QStringList({u8s("请确认是否删除 ?"), u8s("请确认是否删除 ?")}));
    EXPECT_EQ(one("SELECT GROUP_CONCAT(CLIENT_CHANGE_ID || ':' || CLIENT_INTEGRAL_BEFORE || '>' || "
                  "CLIENT_INTEGRAL_AFTER || ':' || CLIENT_CHANGE_NOTE) FROM QX_CLIENT_CHANGE_TABLE"),
              u8s("2:100.0>100.0:核对"));
    EXPECT_EQ(balance("C1"), "80");
    EXPECT_EQ(stamp(), u8s("张三"));
}

// F3 presses the hidden "审核[F3]": an empty list asks for a record, else the log closes.
TEST_F(ClientChangeFormTest, F3AsksForARecordOnAnEmptyListElseClosesTheLog)
{
    openRegister();
    inLog(false, [](TSelectClientChangeForm &log) {
        EXPECT_FALSE(log.button_Ok->isVisibleTo(&log));
        EXPECT_EQ(log.button_Ok->text(), u8s("审核[F3]"));
        pressKey(&log, Qt::Key_F3);
        EXPECT_TRUE(log.isVisible());
    });
    EXPECT_EQ(boxes.texts(), QStringList{u8s("必须选择一个记录")});
    db.exec("INSERT INTO QX_CLIENT_CHANGE_TABLE (CLIENT_RECORD_ID, CLIENT_CHANGE_ID) VALUES ('C1', '1')");
    bool closed = false;
    inLog(true, [&closed](TSelectClientChangeForm &log) {
        pressKey(&log, Qt::Key_F3);
        closed = !log.isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(boxes.count(), 1) << boxes.texts().join('\n').toStdString();
}

// The delete column is not read: the add right alone lets F7 delete and F6 edit.
TEST_F(ClientChangeFormTest, F7DeletesWithTheAddRightAlone)
{
    db.exec("INSERT INTO QX_CLIENT_CHANGE_TABLE (CLIENT_RECORD_ID, CLIENT_CHANGE_ID, CLIENT_INTEGRAL_BEFORE, "
            "CLIENT_INTEGRAL_AFTER) VALUES ('C1', '1', 50, 100), ('C1', '2', 100, 120)");
    openRegister(false);
    inLog(true, [this](TSelectClientChangeForm &log) {
        ASSERT_EQ(log.Query->RecordCount(), 2);
        boxes.answer({ui::MessageAnswer::Yes, ui::MessageAnswer::Yes});
        pressKey(&log, Qt::Key_F7);
        testhelpers::processEvents();
        EXPECT_EQ(log.Query->RecordCount(), 1);
        pressKey(&log, Qt::Key_F6);
        EXPECT_EQ(log.Query->State(), dsEdit);
    });
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_CLIENT_CHANGE_TABLE"), "1");
}

TEST_F(ClientChangeFormTest, ASaveThatCannotWriteTheClientOrTheRowLeavesBoth)
{
    openRegister();
    inLog(true, [this](TSelectClientChangeForm &log) {
        struct Case { const char *trigger; };
        for (const Case &c : {Case{"BEFORE UPDATE ON QX_CLIENT_TABLE"}, {"BEFORE INSERT ON QX_CLIENT_CHANGE_TABLE"}}) {
            SCOPED_TRACE(c.trigger);
            db.exec(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                        .arg(QString::fromLatin1(c.trigger)));
            boxes.clear();
            change(log, "20", "失败");
            EXPECT_GE(boxes.count(), 1);
            EXPECT_EQ(log.Query->State(), dsInsert);
            EXPECT_EQ(one("SELECT COUNT(*) FROM QX_CLIENT_CHANGE_TABLE"), "0");
            EXPECT_EQ(balance("C1"), "100");
            EXPECT_EQ(stamp(), "old");
            // The client list shows the client as stored.
            EXPECT_EQ(listed("CLIENT_INTEGRAL") + '|' + listed("EDIT_NAME"), "100|old");
            EXPECT_NE(clientRegister->Query->State(), dsEdit);
            log.button_cancel->click();
            db.exec("DROP TRIGGER refuse");
        }
        change(log, "20", "成功");
    });
    EXPECT_EQ(balance("C1"), "20");
    EXPECT_EQ(listed("CLIENT_INTEGRAL"), "20");
}

} // namespace
