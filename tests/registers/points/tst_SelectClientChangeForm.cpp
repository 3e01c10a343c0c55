// The points change log driven offscreen: a change starts from the stored balance and its save
// writes the row and the client's balance together; the log only grows; a save that cannot
// write either leaves both as they were.
#include "PointsTestSupport.h"

#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "registers/points/SelectClientChangeFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QDate>
#include <QTest>

using testhelpers::whenModalShown;

namespace {

class ClientChangeFormTest : public PointsWindowTest
{
protected:
    ClientChangeFormTest()
    {
        InstallComponentDialogs();
        rights.Add = rights.Edit = rights.Delete = rights.Browse = rights.Print = rights.Verify = true;
        EXPECT_TRUE(clients.Locate("CLIENT_RECORD_ID", QStringLiteral("C1")));
    }
    // The log shown; the opening find answered with all data (or cancelled), the sort question
    // cancelled (the change number then orders the list).
    std::unique_ptr<TSelectClientChangeForm> open(bool allData)
    {
        auto form = std::make_unique<TSelectClientChangeForm>();
        form->Rights = rights;
        form->ClientDataSet = &clients;
        form->TitleText = u8s("客户编号:001 客户名称:甲公司");
        whenModalShown([allData](QDialog *find) {
            whenModalShown([](QDialog *sort) {
                EXPECT_EQ(sort->windowTitle(), u8s("排序方式选择"));
                sort->done(QDialog::Rejected);
            });
            if (allData)
                testhelpers::clickButton(find, u8s("全部数据"));
            else
                find->reject();
        });
        showActive(form.get());
        return form;
    }
    void change(TSelectClientChangeForm &form, const char *after, const char *note)
    {
        form.button_add->click();
        ASSERT_EQ(form.Query->State(), dsInsert);
        if (*after) {
            testhelpers::commitText(form.AfterEdit, QString::fromLatin1(after));
        } else { // cleared with the keyboard
            form.AfterEdit->setFocus();
            form.AfterEdit->selectAll();
            QTest::keyClick(form.AfterEdit, Qt::Key_Backspace);
        }
        testhelpers::commitText(form.NoteEdit, u8s(note));
        ASSERT_EQ(form.AfterEdit->text(), QString::fromLatin1(after));
        form.button_save->click();
    }
    TRightData rights;
};

TEST_F(ClientChangeFormTest, AChangeWritesItsRowAndTheBalanceTogether)
{
    auto form = open(false);
    EXPECT_TRUE(form->Query->IsEmpty()); // a cancelled find lists nothing
    form->button_add->click();
    EXPECT_EQ(form->BeforeEdit->text() + '|' + form->AfterEdit->text(), "100|100");
    form->button_cancel->click();

    change(*form, "80", "兑换");
    change(*form, "80", "核对"); // the same balance again is a change like any other
    change(*form, "", "清零");
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_EQ(one("SELECT GROUP_CONCAT(CLIENT_CHANGE_ID || ':' || CLIENT_INTEGRAL_BEFORE || '>' || "
                  "IFNULL(CLIENT_INTEGRAL_AFTER, '') || ':' || CLIENT_CHANGE_NOTE, ';') FROM "
                  "(SELECT * FROM QX_CLIENT_CHANGE_TABLE WHERE CLIENT_RECORD_ID = 'C1' ORDER BY 1)"),
              year + u8s("00000001:100.0>80.0:兑换;") + year + u8s("00000002:80.0>80.0:核对;") + year +
                  u8s("00000003:80.0>:清零"));
    EXPECT_EQ(one("SELECT IFNULL(CLIENT_INTEGRAL, 'null') FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = 'C1'"),
              "null");
    EXPECT_TRUE(clients.FieldByName("CLIENT_INTEGRAL")->IsNull());
    EXPECT_FALSE(clients.UpdatesPending());
    EXPECT_EQ(form->Query->FieldByName("CLIENT_NAME")->AsString(), u8s("甲公司"));
    EXPECT_TRUE(form->Query->FieldByName("CHANGE_DATE_TIME")->AsString().startsWith(CurrentWorkingDate + ' '));
    EXPECT_EQ(balance("C2"), "10");
}

TEST_F(ClientChangeFormTest, OldChangesAreNeitherEditedNorDeleted)
{
    db.exec(u8s("INSERT INTO QX_CLIENT_CHANGE_TABLE (CLIENT_RECORD_ID, CLIENT_CHANGE_ID, "
                "CLIENT_INTEGRAL_BEFORE, CLIENT_INTEGRAL_AFTER) VALUES ('C1', '1', 50, 100)"));
    auto form = open(true);
    ASSERT_EQ(form->Query->RecordCount(), 1);
    EXPECT_FALSE(form->button_edit->isVisibleTo(form.get()));
    EXPECT_FALSE(form->button_delete->isVisibleTo(form.get()));
    for (int key : {Qt::Key_F6, Qt::Key_F7})
        pressKey(form.get(), key);
    EXPECT_EQ(form->Query->State(), dsBrowse);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(one("SELECT COUNT(*) || '|' || CLIENT_INTEGRAL_AFTER FROM QX_CLIENT_CHANGE_TABLE"), "1|100.0");
    EXPECT_EQ(balance("C1"), "100");
}

TEST_F(ClientChangeFormTest, ASaveThatCannotWriteTheBalanceOrTheRowLeavesBoth)
{
    auto form = open(true);
    struct Case { const char *trigger; };
    for (const Case &c : {Case{"BEFORE UPDATE ON QX_CLIENT_TABLE"}, {"BEFORE INSERT ON QX_CLIENT_CHANGE_TABLE"}}) {
        SCOPED_TRACE(c.trigger);
        db.exec(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .arg(QString::fromLatin1(c.trigger)));
        boxes.clear();
        change(*form, "20", "失败");
        EXPECT_GE(boxes.count(), 1);
        EXPECT_EQ(form->Query->State(), dsInsert);
        EXPECT_EQ(one("SELECT COUNT(*) FROM QX_CLIENT_CHANGE_TABLE"), "0");
        EXPECT_EQ(balance("C1"), "100");
        EXPECT_EQ(clients.FieldByName("CLIENT_INTEGRAL")->AsString(), "100");
        form->button_cancel->click();
        db.exec("DROP TRIGGER refuse");
    }
    change(*form, "20", "成功");
    EXPECT_EQ(balance("C1"), "20");
}

} // namespace
