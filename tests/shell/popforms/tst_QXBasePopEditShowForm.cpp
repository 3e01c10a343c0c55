// The record pop-ups: the one over its opener's query and the one with a query of its own,
// driven over a small item table.
#include "PopFormsTestSupport.h"

#include "component/grid/QXDataSourceUnit.h"
#include "shell/popforms/QXBasePopEditShowFormUnit.h"
#include "shell/popforms/QXBasePopFormUnit.h"

#include <QTimer>

namespace {

// The opener's query over the item table, as a list window holds it.
class OpenerQuery
{
public:
    // Opens the query at once: the pop-up expects its opener to have done so.
    OpenerQuery()
    {
        SetUpItemQuery(query.get(), &update);
        query->OpenData();
    }
    // Lets tests write opener->State() for the query itself; opener.query.get() gives the plain
    // pointer that the form needs.
    TQXQuery *operator->() { return query.get(); }
    // Declared before query and therefore destroyed after it, as SetUpItemQuery was given both.
    TUpdateSQL update;
    std::unique_ptr<TQXQuery> query = std::make_unique<TQXQuery>();
};

// The pop-up borrows the opener's query through EditDataSet. The query lives in the fixture and
// the forms inside the test bodies, so a form is gone before the query it points to.
class RecordPopTest : public PopFormsTest
{
protected:
    // Returns the shown form to the test, which owns it. Without rights the form keeps its default
    // Rights.
    std::unique_ptr<TQXBasePopEditShowForm> open(bool withRights = true)
    {
        auto form = std::make_unique<TQXBasePopEditShowForm>();
        // Set before the show, so that the form already has its rows when it sets up its buttons.
        // The pointer hands over no ownership.
        form->EditDataSet = opener.query.get();
        if (withRights)
            form->Rights = kAllRights;
        form->show();
        testhelpers::processEvents();
        return form;
    }
    OpenerQuery opener;
};

TEST_F(RecordPopTest, AddsEditsAndDeletesTheOpenersRowsThroughButtonsAndKeys)
{
    auto form = open();
    pressKey(form.get(), Qt::Key_F5);
    ASSERT_EQ(opener->State(), dsInsert);
    // Added marks the row as a new one; over a closed query it stays false, as a later test
    // checks.
    EXPECT_TRUE(form->Added);
    EXPECT_TRUE(form->button_save->isEnabled());
    EXPECT_FALSE(form->Button_add->isEnabled());
    // The values go straight into the opener's query: form and opener share one data set, so what
    // the form saves is what the opener sees.
    opener->FieldByName("ITEM_ID")->SetAsString("A4");
    opener->FieldByName("ITEM_NAME")->SetAsString(u8s("丁"));
    pressKey(form.get(), Qt::Key_F8);
    EXPECT_EQ(opener->State(), dsBrowse);
    EXPECT_EQ(items(), 4);

    // Asserted, because the edit, the cancel and the delete that follow all rely on A2 being the
    // current row.
    ASSERT_TRUE(opener->Locate("ITEM_ID", "A2"));
    testhelpers::clickButton(form.get(), u8s("编辑[F6]"));
    ASSERT_EQ(opener->State(), dsEdit);
    opener->FieldByName("ITEM_NAME")->SetAsString(u8s("改"));
    pressKey(form.get(), Qt::Key_F9);
    EXPECT_EQ(opener->State(), dsBrowse);
    // The cancel dropped 改, so the old name still stands.
    EXPECT_EQ(itemName("A2"), u8s("乙"));

    // Given before F7, since the question comes up while the key is handled. The count goes from
    // four back to three.
    boxes.answer(ui::MessageAnswer::Yes);
    pressKey(form.get(), Qt::Key_F7);
    EXPECT_EQ(boxes.texts(), QStringList{u8s("请确认是否删除 ?")});
    EXPECT_EQ(items(), 3);
    EXPECT_TRUE(itemName("A2").isEmpty());
}

TEST_F(RecordPopTest, ClosingWhileEditingIsRefusedUntilCancelledAndThenOnlyHides)
{
    auto form = open();
    pressKey(form.get(), Qt::Key_F6);
    ASSERT_EQ(opener->State(), dsEdit);
    // The refusal has its own wording here, unlike the pick pop-up's, and leaves the edit open.
    EXPECT_FALSE(form->close());
    EXPECT_EQ(boxes.texts(), QStringList{u8s("必须先按“保存”或“取消”按钮后才能关闭窗口")});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(opener->State(), dsEdit);
    testhelpers::clickButton(form.get(), u8s("取消[F9]"));
    pressKey(form.get(), Qt::Key_F12);
    testhelpers::processEvents();
    EXPECT_FALSE(form->isVisible());
    // The test holds the form in a unique_ptr; if Qt deleted it on close as well, it would be
    // destroyed twice.
    EXPECT_FALSE(form->testAttribute(Qt::WA_DeleteOnClose));
    // Destroys the form first, so the next check covers its destructor as well as its closing.
    form.reset();
    EXPECT_TRUE(opener->Active()); // the opener's query is never closed by the pop-up
}

TEST_F(RecordPopTest, NavigationTellsBothEndsOnly)
{
    auto form = open();
    // The query stands on A1, so going back can't move and tells so.
    testhelpers::clickButton(form.get(), u8s("前条"));
    EXPECT_EQ(boxes.texts(), QStringList{u8s("已到第一个纪录")});
    testhelpers::clickButton(form.get(), u8s("下条"));
    EXPECT_EQ(opener->FieldByName("ITEM_ID")->AsString(), "A2");
    // Jumping to A3 reaches the end without a message: the count stays at one. Only a further step
    // past A3 brings the second text.
    testhelpers::clickButton(form.get(), u8s("末条"));
    EXPECT_EQ(opener->FieldByName("ITEM_ID")->AsString(), "A3");
    EXPECT_EQ(boxes.count(), 1);
    testhelpers::clickButton(form.get(), u8s("下条"));
    EXPECT_EQ(boxes.texts().last(), u8s("已到最后一个纪录"));
    testhelpers::clickButton(form.get(), u8s("首条"));
    EXPECT_EQ(opener->FieldByName("ITEM_ID")->AsString(), "A1");
}

TEST_F(RecordPopTest, WithoutHandedRightsOrProgramNamesNothingCanBeChanged)
{
    // EditDataSet is set and open, so the disabled buttons come from the missing rights alone.
    auto form = open(false);
    EXPECT_FALSE(form->Rights.Add);
    for (QWidget *b : {static_cast<QWidget *>(form->Button_add), static_cast<QWidget *>(form->button_edit),
                       static_cast<QWidget *>(form->button_delete),
                       static_cast<QWidget *>(form->Button_Print)})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    for (Qt::Key key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7}) {
        pressKey(form.get(), key);
        EXPECT_EQ(opener->State(), dsBrowse);
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(items(), 3);
}

TEST_F(RecordPopTest, ProgramNamesLookTheRightsUpAndTheAddRightGovernsEditAndDelete)
{
    // Without the add right neither add, edit nor delete (the manage and delete columns do
    // not stand in for it).
    grant({u8s("否"), u8s("是"), u8s("是"), u8s("是"), u8s("否"), u8s("否"), u8s("否")});
    // Built by hand instead of through open(), because the names have to be set before the show.
    TQXBasePopEditShowForm form;
    form.EditDataSet = opener.query.get();
    form.ComposeName = kPopGroup;
    form.ProgramName = kPopProgram;
    form.show();
    testhelpers::processEvents();
    EXPECT_FALSE(form.Button_add->isEnabled());
    EXPECT_FALSE(form.button_edit->isEnabled());
    EXPECT_FALSE(form.button_delete->isEnabled());
    EXPECT_FALSE(form.Button_Print->isEnabled());
    // Without the right, F7 ends before its question: no box appears and the three rows stay.
    pressKey(&form, Qt::Key_F7);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(items(), 3);
}

TEST_F(RecordPopTest, OkNeedsARowAndEndsTheModalShowWithOk)
{
    opener->Close();
    opener->SQL().SetText("SELECT * FROM QX_ITEM_TABLE WHERE ITEM_ID = 'none'");
    opener->OpenData();
    {
        // The block destroys this form before the query under it is closed and given another
        // statement.
        auto form = open();
        pressKey(form.get(), Qt::Key_F3);
        EXPECT_EQ(boxes.texts(), QStringList{u8s("必须选择一个记录")});
        EXPECT_TRUE(form->isVisible());
    }
    opener->Close();
    opener->SQL().SetText("SELECT * FROM QX_ITEM_TABLE ORDER BY ITEM_ID");
    opener->OpenData();
    TQXBasePopEditShowForm form;
    form.EditDataSet = opener.query.get();
    form.Rights = kAllRights;
    // ShowModal() doesn't return until the form is closed, so the key press is queued first and
    // runs in the modal event loop. With the form as context, the call is dropped if the form goes
    // first.
    QTimer::singleShot(0, &form, [&form] { pressKey(&form, Qt::Key_F3); });
    EXPECT_EQ(form.ShowModal(), int(QDialog::Accepted));
    EXPECT_FALSE(form.isVisible());
    // The same form is shown a second time: the first OK merely hid it, and its Accepted must not
    // carry over into this result.
    QTimer::singleShot(0, &form, [&form] { form.button_close->click(); });
    EXPECT_EQ(form.ShowModal(), int(QDialog::Rejected));
}

TEST_F(RecordPopTest, ActivationCancelsAnEditLeftWithTheSaveButtonDisabled)
{
    auto form = open();
    pressKey(form.get(), Qt::Key_F6);
    ASSERT_EQ(opener->State(), dsEdit);
    // Called directly, to show that activation alone does not end an edit.
    form->FormActivate(); // save enabled: the edit goes on
    EXPECT_EQ(opener->State(), dsEdit);
    // Disabled by hand while the row is still being edited; this pairing is what makes the next
    // activation cancel.
    form->button_save->setEnabled(false);
    QEvent activate(QEvent::WindowActivate);
    // sendEvent() delivers at once and does not take the event over, so it may live on the stack
    // and the state can be read right after.
    QApplication::sendEvent(form.get(), &activate);
    EXPECT_EQ(opener->State(), dsBrowse);
}

TEST_F(RecordPopTest, CommandsOnAClosedQueryEndSilently)
{
    // Closed before the show, so showing the form must cope with a closed query too.
    opener->Close();
    auto form = open();
    // F3 is silent here as well, whereas over an open but empty query it asks for a record.
    for (Qt::Key key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F3})
        pressKey(form.get(), key);
    testhelpers::clickButton(form.get(), u8s("前条"));
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_FALSE(form->Added);
    EXPECT_TRUE(form->isVisible());
}

// ---- The record pop-up with its own query ---------------------------------------------------

class OwnQueryPopTest : public PopFormsTest
{
protected:
    // The query belongs to the form, so the fixture opens it on the form itself and needs no
    // opener.
    OwnQueryPopTest()
    {
        SetUpItemQuery(form.Query, form.UpdateSQL1);
        form.Query->OpenData();
    }
    TQXBasePopForm form;
};

TEST_F(OwnQueryPopTest, WorksOnItsQueryWithFindAndWithoutNavigation)
{
    form.Rights = kAllRights;
    // Set before the show, which takes the month from it: 2026-12-21 gives YearMonth 202612,
    // without the day.
    CurrentWorkingDate = "2026-12-21";
    form.show();
    testhelpers::processEvents();
    EXPECT_EQ(form.Query->OperatorName, u8s("张三")); // prepared at the show
    EXPECT_EQ(form.Query->YearMonth, "202612");
    // The test never sets EditDataSet; the form points it at its own query, which the commands
    // then work on.
    EXPECT_EQ(form.EditDataSet, form.Query);
    EXPECT_EQ(testhelpers::findButton(&form, u8s("前条")), nullptr);
    EXPECT_NE(testhelpers::findButton(&form, u8s("查找[F10]")), nullptr);
    pressKey(&form, Qt::Key_F10); // no find of its own: nothing

    pressKey(&form, Qt::Key_F5);
    ASSERT_EQ(form.Query->State(), dsInsert);
    form.Query->FieldByName("ITEM_ID")->SetAsString("B1");
    // Refused with the same wording as in the pick pop-up, not with that of the pop-up over its
    // opener's query.
    EXPECT_FALSE(form.close()); // the framework's guard watches the query
    EXPECT_EQ(boxes.texts(), QStringList{u8s("必须先保存或取消新增的数据或修改后的数据")});
    pressKey(&form, Qt::Key_F8);
    EXPECT_EQ(items(), 4);
    EXPECT_TRUE(form.close());
}

TEST_F(OwnQueryPopTest, OkTestsTheRowsOfItsQuery)
{
    form.Rights = kAllRights;
    // The constructor has already opened the query, so it is closed before the statement changes.
    form.Query->Close();
    form.Query->SQL().SetText("SELECT * FROM QX_ITEM_TABLE WHERE ITEM_ID = 'none'");
    form.Query->OpenData();
    form.show();
    testhelpers::processEvents();
    testhelpers::clickButton(&form, u8s("确定[F3]"));
    EXPECT_EQ(boxes.texts(), QStringList{u8s("必须选择一个记录")});
    EXPECT_TRUE(form.isVisible());
    // The refused OK set no result, so a modal show would go on.
    EXPECT_EQ(form.ModalResult, 0);
}

} // namespace
