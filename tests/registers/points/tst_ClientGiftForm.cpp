// The gift window and its record dialog driven offscreen: the opening find, the sort, the
// region subtree, the hand-over against the points, and gifts recorded in the dialog for the
// client of the current gift or one chosen.
#include "PointsTestSupport.h"

#include "Fun/QXSettingUnit.h"

#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "registers/points/ClientGiftFormUnit.h"
#include "registers/points/GiftEditPanelUnit.h"
#include "registers/points/SelectClientGiftShowEditFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QLabel>
#include <QPushButton>

using testhelpers::whenModalShown;

namespace {

// The points are set so that sorting by them differs from sorting by number: G2 has 5, G1 30 and
// G3 50. C1 holds 100 points, enough for G3 to be handed over.
class ClientGiftFormTest : public PointsWindowTest
{
protected:
    ClientGiftFormTest()
    {
        InstallComponentDialogs();
        db.exec(u8s("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, PRIOR_ID, "
                    "ORDER_ID) VALUES ('001', '华东', 'G001', 1), ('001002', '上海', '001', 1)"));
        gift("G1", "C1", "茶叶", 30);
        gift("G2", "C2", "毛巾", 5);
        gift("G3", "C1", "雨伞", 50);
    }
    // The window shown; the opening find answered with all data (or cancelled) and the sort
    // question with `sort` (0: cancelled).
    std::unique_ptr<TClientGiftForm> open(bool allData, int sort)
    {
        auto form = std::make_unique<TClientGiftForm>();
        // Queued before the window is shown, since showing it raises the find.
        whenModalShown([allData, sort](QDialog *find) {
            if (!allData) {
                find->reject();
                return;
            }
            // The sort question appears only after the find is answered, so its handler is queued
            // from within the find's handler and before the click on all data.
            whenModalShown([sort](QDialog *d) {
                EXPECT_EQ(d->windowTitle(), u8s("排序方式选择"));
                auto *choice = qobject_cast<TSelectItemBase *>(d);
                ASSERT_NE(choice, nullptr);
                if (sort == 0) {
                    d->done(QDialog::Rejected);
                    return;
                }
                // `sort` counts from 1 because 0 stands for cancelling, while the radio group
                // counts from 0: sort 6 selects index 5.
                choice->RadioGroup->SetItemIndex(sort - 1);
                choice->Button_ok->click();
            });
            testhelpers::clickButton(find, u8s("全部数据"));
        });
        showActive(form.get());
        return form;
    }
    static QStringList listed(TClientGiftForm &form)
    {
        // Reading the list leaves the query on its last record, which matters to whatever uses the
        // current gift next.
        QStringList ids;
        for (form.Query->First(); !form.Query->Eof(); form.Query->Next())
            ids << form.Query->FieldByName("GIFT_ID")->AsString();
        return ids;
    }
    static void select(TQXTreeView *tree, const QString &code)
    {
        // Follows the code three characters at a time from the root. A code without a node ends in
        // null and fails the assertion, so the current region is left as it was.
        TTreeNode *node = tree->Root();
        for (int level = 1; node && level * 3 <= code.size(); ++level) {
            node->setExpanded(true);
            TTreeNode *next = nullptr;
            for (int i = 0; i < node->childCount(); ++i)
                if (tree->GetNodeID(node->child(i)) == code.left(level * 3))
                    next = node->child(i);
            node = next;
        }
        ASSERT_NE(node, nullptr);
        tree->setCurrentItem(node);
    }
};

TEST_F(ClientGiftFormTest, OpeningFindSortAndRegionSubtree)
{
    {
        // The block ends the first window before the second is opened, so the two never compete
        // for the queued answers.
        auto form = open(false, 0);
        EXPECT_EQ(form->QX3DLabel1->Caption(), u8s("查找条件：不显示资料"));
        EXPECT_TRUE(form->Query->Active());
        EXPECT_TRUE(form->Query->IsEmpty());
    }
    auto form = open(true, 6); // "按消费积分排序"
    EXPECT_EQ(form->QX3DLabel1->Caption(), u8s("查找条件："));
    // This list sorts upward by points: 5, 30, 50.
    EXPECT_EQ(listed(*form), (QStringList{"G2", "G1", "G3"}));
    // The walk in listed() ended on G3, so the current record belongs to C1 in region 001. The two
    // names come from the client and region tables.
    EXPECT_EQ(form->Query->FieldByName("CLIENT_NAME")->AsString(), u8s("甲公司"));
    EXPECT_EQ(form->Query->FieldByName("CLIENT_REGION_NAME")->AsString(), u8s("华东"));
    select(form->QXTreeView, QStringLiteral("001002"));
    // Only C2 belongs to 001002, and G2 is its only gift.
    EXPECT_EQ(listed(*form), QStringList{"G2"});
    form->QXTreeView->setCurrentItem(form->QXTreeView->Root());
    EXPECT_EQ(listed(*form).size(), 3);
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
    testhelpers::grabToPng(form.get(), QStringLiteral("client_gift_form"));
}

// A cancelled sort choice lists by date and number and is asked again at the next build.
TEST_F(ClientGiftFormTest, ACancelledSortIsAskedAgainAtTheNextBuild)
{
    auto form = open(true, 0);
    // All gifts carry the same date, so the number alone decides the order.
    EXPECT_EQ(listed(*form), (QStringList{"G1", "G2", "G3"}));
    bool asked = false;
    // Choosing a region rebuilds the list and brings the question back, so the answer is queued
    // before select(). The flag proves that it was really asked.
    whenModalShown([&asked](QDialog *d) {
        asked = true;
        auto *choice = qobject_cast<TSelectItemBase *>(d);
        ASSERT_NE(choice, nullptr);
        choice->RadioGroup->SetItemIndex(5); // "按消费积分排序"
        choice->Button_ok->click();
    });
    select(form->QXTreeView, QStringLiteral("001"));
    EXPECT_TRUE(asked);
    EXPECT_EQ(listed(*form), (QStringList{"G2", "G1", "G3"}));
    // Chosen once, kept.
    form->QXTreeView->setCurrentItem(form->QXTreeView->Root());
    // No answer is queued this time: the rebuild for the root has to use the sort chosen before.
    EXPECT_EQ(listed(*form), (QStringList{"G2", "G1", "G3"}));
}

// With numbering on, the record dialog still lets the number be typed; the switch only sends
// the focus of a new gift to the date.
TEST_F(ClientGiftFormTest, TheDialogKeepsTheNumberTypedWhateverTheNumbering)
{
    // Stored before the window is created, so the window and its dialog find numbering switched on
    // from the start.
    ASSERT_TRUE(SaveSetting(u8s("客户礼品赠送管理"), u8s("是")));
    auto form = open(true, 1);
    // These start at the opposite of what is expected, so the checks fail if the callback never
    // runs.
    bool readOnly = true, inTabOrder = false, dateFocused = false;
    QString style;
    int state = -1;
    QSize size;
    testhelpers::whenModalShownAs<TSelectClientGiftShowEditForm>([&](TSelectClientGiftShowEditForm *dialog) {
        dialog->Button_add->click();
        // Pending events are handled first, so that the focus has settled before it is read.
        testhelpers::processEvents();
        state = dialog->EditDataSet->State();
        readOnly = dialog->Edits->GiftIdEdit->ReadOnly();
        inTabOrder = dialog->Edits->GiftIdEdit->focusPolicy() & Qt::TabFocus;
        style = dialog->Edits->GiftIdLabel->styleSheet();
        dateFocused = testhelpers::holdsFocus(dialog->Edits->DateEdit);
        testhelpers::grabToPng(dialog, QStringLiteral("gift_record_dialog"));
        size = dialog->size(); // its buttons in two rows: narrow enough for a small screen
        // The new record is cancelled before closing, because the dialog refuses to close while a
        // record is being edited.
        dialog->button_cancel->click();
        dialog->close();
    });
    form->button_add->click();
    // The values were copied out while the dialog was open, so nothing here touches the dialog
    // after it has closed.
    EXPECT_EQ(state, dsInsert);
    EXPECT_EQ(size, QSize(720, 300));
    EXPECT_FALSE(readOnly);
    EXPECT_TRUE(inTabOrder);
    EXPECT_TRUE(style.isEmpty()) << style.toStdString();
    EXPECT_TRUE(dateFocused);
}

TEST_F(ClientGiftFormTest, HandOverFromTheListMovesTheClientsPoints)
{
    auto form = open(true, 1);
    // The hand-over acts on the current gift, so G3 is located first.
    ASSERT_TRUE(form->Query->Locate("GIFT_ID", "G3"));
    // Handing over G3 takes its 50 points from the 100 of C1. Setting it back to 未赠送 returns them,
    // so the balance goes 50 and then 100.
    for (auto [status, points] : {std::pair{"已赠送", "50"}, {"未赠送", "100"}}) {
        SCOPED_TRACE(status);
        chooseStatus(status);
        form->button_check->click();
        EXPECT_EQ(balance("C1"), points);
        EXPECT_EQ(form->Query->FieldByName("STATUS")->AsString(), u8s(status));
        // The name is no column of the gift table, so this checks that the current row still shows
        // it after the status change.
        EXPECT_EQ(form->Query->FieldByName("CLIENT_NAME")->AsString(), u8s("甲公司"));
    }
    // A handed-over gift is not deleted; one not handed over is, after the question.
    chooseStatus("已赠送");
    form->button_check->click();
    form->button_delete->click();
    // The row is counted in the table itself, so a gift that merely vanished from the list would
    // not pass for a refused delete.
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_CLIENT_GIFT_TABLE WHERE GIFT_ID = 'G3'"), "1");
    ASSERT_TRUE(form->Query->Locate("GIFT_ID", "G2"));
    // Earlier messages are dropped and the Yes is queued before the click, because the delete
    // waits for the answer.
    boxes.clear();
    boxes.answer(ui::MessageAnswer::Yes);
    form->button_delete->click();
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_CLIENT_GIFT_TABLE WHERE GIFT_ID = 'G2'"), "0");
    // G2 was never handed over, so deleting it gives no points back.
    EXPECT_EQ(balance("C2"), "10");
}

TEST_F(ClientGiftFormTest, TheDialogRecordsAGiftForTheCurrentGiftsClient)
{
    auto form = open(true, 1);
    ASSERT_TRUE(form->Query->Locate("GIFT_ID", "G2"));
    bool shown = false;
    // The window's hook for opening the dialog is replaced, so the test builds the dialog itself
    // and drives it step by step. It is shown without a modal loop, hence no queued handler for
    // it.
    form->OpenRecordDialog = [&](bool add) {
        shown = true;
        EXPECT_TRUE(add);
        TSelectClientGiftShowEditForm dialog(form.get());
        // The dialog edits the window's own query. That is why its insert and browse states can be
        // checked on form->Query.
        dialog.EditDataSet = form->Query;
        dialog.Rights = form->Rights;
        dialog.RowUpdate = form->UpdateSQL1;
        dialog.StatusUpdate = form->UpStatus.get();
        dialog.FieldDataSet = form->QyFieldName.get();
        dialog.show();
        testhelpers::processEvents();
        dialog.Button_add->click();
        ASSERT_EQ(form->Query->State(), dsInsert);
        // The new gift takes over the client of the gift that was current, here C2 from G2.
        EXPECT_EQ(dialog.ClientIdLabel->text() + '|' + dialog.ClientNameLabel->text(), u8s("002|乙公司"));
        EXPECT_EQ(dialog.Button_Client->text(), u8s("客户选择"));
        // Saving without a number is refused with a single message, and the record stays open for
        // the entries that follow.
        dialog.button_save->click();
        EXPECT_EQ(boxes.texts(), QStringList{u8s("必须输入赠送编号")});
        testhelpers::commitText(dialog.Edits->GiftIdEdit, "9");
        testhelpers::commitText(dialog.Edits->NameEdit, u8s("茶杯"));
        testhelpers::commitText(dialog.Edits->NumberEdit, "3");
        testhelpers::commitText(dialog.Edits->PriceEdit, "2.5");
        // The money is worked out from number and price: 3 times 2.5 is 7.5.
        EXPECT_EQ(dialog.Edits->MoneyEdit->text(), "7.5");
        dialog.button_save->click();
        // Back in browse state, the record is saved, and only then is its status changed.
        EXPECT_EQ(form->Query->State(), dsBrowse);
        EXPECT_EQ(dialog.StatusPanel->text(), u8s("未赠送"));
        // Its hand-over is the list's.
        chooseStatus("已赠送");
        dialog.button_Ok->click();
        EXPECT_EQ(dialog.StatusPanel->text(), u8s("已赠送"));
        dialog.close();
    };
    form->button_add->click();
    ASSERT_TRUE(shown);
    // The single message is the one about the missing number, so saving and handing over raised
    // none.
    EXPECT_EQ(boxes.count(), 1) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(one("SELECT CLIENT_RECORD_ID || '|' || GIFT_MONEY || '|' || STATUS FROM QX_CLIENT_GIFT_TABLE "
                  "WHERE GIFT_ID = '9'"),
              u8s("C2|7.5|已赠送"));
    EXPECT_EQ(balance("C2"), "10"); // a gift without points moves none
}

TEST_F(ClientGiftFormTest, WithAnEmptyListTheDialogAsksForAClientAndTheCardForAGift)
{
    // Cancelling the find leaves no gift to act on, which is the condition both parts of this test
    // rely on.
    auto form = open(false, 0);
    form->SpeedButton1->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("没有客户礼品记录")});
    boxes.clear();
    TSelectClientGiftShowEditForm dialog(form.get());
    dialog.EditDataSet = form->Query;
    dialog.Rights = form->Rights;
    dialog.show();
    testhelpers::processEvents();
    dialog.Button_Client->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("没有客户礼品赠送记录")});
    dialog.Button_add->click();
    // There is no current gift to take a client from, so the new record starts without one.
    EXPECT_EQ(dialog.ClientIdLabel->text(), QString());
    // Number and name are filled in so that the missing client is what stops the save.
    testhelpers::commitText(dialog.Edits->GiftIdEdit, "9");
    testhelpers::commitText(dialog.Edits->NameEdit, u8s("茶杯"));
    dialog.button_save->click();
    EXPECT_EQ(boxes.texts().last(), u8s("必须选择一个客户"));
    // A refused save keeps the record in insert state, and this open record is what blocks the
    // close below.
    EXPECT_EQ(form->Query->State(), dsInsert);
    boxes.clear();
    dialog.close();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("必须先按“保存”或“取消”按钮后才能关闭窗口")});
    // Cancelling ends the insert, after which the dialog may close.
    dialog.button_cancel->click();
    dialog.close();
}

} // namespace
