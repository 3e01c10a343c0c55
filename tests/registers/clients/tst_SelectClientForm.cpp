// The client picker driven on the offscreen platform: the find that opens it, the choice read
// by the opener, adding through the edit window, and the picker's delete with its refusals.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "platform/data/Field.h"
#include "registers/partners/EditPartnerFormUnit.h"
#include "registers/partners/SelectPartnerFormUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"

#include <QTimer>
#include <QTreeWidgetItem>

using testhelpers::whenModalShown;
using ui::MessageAnswer;

#include <QAbstractButton>

namespace {

// Drives the client picker through its own buttons against a database seeded with one region and
// two clients, R1 and R2. Tests start from open(), which shows the form and answers the find that
// comes up with it, then click and check the query's current row, the collected message texts and
// the tables. Handlers for modal dialogs have to be registered before the step that brings the
// dialog up. The message responder keeps collecting, so a test clears it before the step whose
// messages it compares.
class SelectClientFormTest : public FormsTest
{
protected:
    SelectClientFormTest()
    {
        InstallComponentDialogs();
        const QString y = u8s("是");
        grant(1, 1, {y, y, y, y, y, y, y});
        db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, PRIOR_ID, "
                "ORDER_ID) VALUES ('001', '华北', 'G001', 1)");
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_REGION_ID, "
                "STATUS, CLIENT_PHONE) VALUES ('R1', 'C01', '甲公司', '001', '未审核', '88'), "
                "('R2', 'C02', '乙公司', '001', '未审核', '99')");
    }

    // The picker shown with its opening find answered: "全部数据" (then the sort question
    // with its first choice, by number) or closed.
    std::unique_ptr<TSelectClientForm> open(bool allData)
    {
        auto form = std::make_unique<TSelectClientForm>();
        form->Rights = TRightData{true, true, true, true, true, true, true, true};
        // The form is given the address of the fixture's region picker. That picker outlives it,
        // because each test's form is destroyed at the end of the test body, before the fixture's
        // members.
        form->RegionPicker = &picker;
        whenModalShown([allData](QDialog *d) {
            if (!allData) {
                testhelpers::clickButton(d, u8s("关闭"));
                return;
            }
            // Registered before the click below, because that click is what leads to the sort
            // question.
            whenModalShown([](QDialog *sort) { testhelpers::clickButton(sort, u8s("确定")); });
            testhelpers::clickButton(d, u8s("全部数据"));
        });
        showActive(form.get());
        testhelpers::processEvents();
        return form;
    }

    // Counts the rows of R1 only, so 1 means kept and 0 means deleted whatever happens to R2. The
    // table name is pasted into the SQL and the table must have a CLIENT_RECORD_ID column.
    int count(const char *table)
    {
        return GetSqlValue("ZIVavuRiroRizi", QString("SELECT COUNT(*) FROM %1 WHERE CLIENT_RECORD_ID = 'R1'").arg(table))
            .toInt();
    }

    TSelectClientRegionForm picker;
    testhelpers::MessageResponder boxes;
};

TEST_F(SelectClientFormTest, ACancelledFindListsNothingAndOkThenRefuses)
{
    // Emptied before the form is created, so the row found at order 7 can only come from opening
    // the picker.
    db.exec("DELETE FROM SYS_CLIENT_FIELD_TABLE");
    auto form = open(false);
    // An empty configuration gets the picker's own rows: the first spare text field in slot 7.
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT FIELD_NAME || '|' || FIELD_DISPLAY_NAME || '|' || "
                                            "FIELD_FIND_TYPE FROM SYS_CLIENT_FIELD_TABLE WHERE FIELD_ORDER = 7"),
              u8s("CLIENT_TEXT_FIELD1|客户类别|DT"));
    // A closed find still leaves the query open, only without rows.
    ASSERT_TRUE(form->Query->Active());
    EXPECT_TRUE(form->Query->IsEmpty());
    testhelpers::grabToPng(form.get(), QStringLiteral("client_picker"));
    // The commands left to right in one row; "确定" and "关闭[F12]" under them.
    const std::pair<QAbstractButton *, QString> row1[] = {
        {form->button_add, u8s("新增[F5]")}, {form->button_edit, u8s("编辑[F6]")},
        {form->button_delete, u8s("删除[F7]")}, {form->button_save, u8s("保存[F8]")},
        {form->button_cancel, u8s("取消[F9]")}, {form->button_check, u8s("审核")},
        {form->button_find, u8s("查找")}};
    // Starts below zero so that a first button at x = 0 still passes; after that each button must
    // lie strictly to the right of the one before.
    int left = -1;
    for (const auto &[button, caption] : row1) {
        EXPECT_EQ(button->text(), caption);
        EXPECT_GT(button->x(), left) << caption.toStdString();
        EXPECT_EQ(button->y(), form->button_add->y()) << caption.toStdString();
        left = button->x();
    }
    EXPECT_EQ(form->button_Ok->text(), u8s("确定"));
    EXPECT_GT(form->button_Ok->y(), form->button_add->y());
    EXPECT_EQ(form->button_close->y(), form->button_Ok->y());
    EXPECT_GT(form->button_close->x(), form->button_Ok->x());
    // isVisibleTo asks about the button's own hidden state relative to the form, not whether it is
    // on the screen at this moment.
    EXPECT_FALSE(form->Button_Print->isVisibleTo(form.get()));
    EXPECT_EQ(form->size(), QSize(900, 520));
    EXPECT_EQ(form->SortClause, " ORDER BY CLIENT_ID");
    boxes.clear();
    form->button_Ok->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("必须选择一个客户")});
    EXPECT_TRUE(form->isVisible());

    // 查找 again, for every client: the sort question comes again.
    whenModalShown([](QDialog *d) {
        whenModalShown([](QDialog *sort) { testhelpers::clickButton(sort, u8s("确定")); });
        testhelpers::clickButton(d, u8s("全部数据"));
    });
    form->button_find->click();
    ASSERT_EQ(form->Query->RecordCount(), 2);
    // The choice is simply the query's current row: with the rows ordered C01, C02, Last() moves
    // to C02, and that is what the opener reads after acceptance.
    form->Query->Last();
    form->button_Ok->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->Query->FieldByName("CLIENT_ID")->AsString(), "C02");
    // The client row stores only region 001, so this name has to be looked up from the region
    // table.
    EXPECT_EQ(form->Query->FieldByName("CLIENT_REGION_NAME")->AsString(), u8s("华北"));
}

TEST_F(SelectClientFormTest, AClientWithOneGiftIsNotDeletedHereEither)
{
    db.exec("INSERT INTO QX_CLIENT_GIFT_TABLE (GIFT_ID, CLIENT_RECORD_ID) VALUES ('G1', 'R1')");
    // A second dependent row that does not block the delete by itself: it stays while the gift
    // refuses the delete and goes together with the client once the gift is gone.
    db.exec("INSERT INTO QX_CLIENT_ENDPRODUCT_TABLE (CLIENT_QUOTE_ID, CLIENT_RECORD_ID) VALUES ('Q1', 'R1')");
    auto form = open(true);
    ASSERT_TRUE(form->Query->Locate("CLIENT_RECORD_ID", "R1"));
    boxes.clear();
    boxes.answer(MessageAnswer::Yes);
    form->button_delete->click();
    EXPECT_EQ(boxes.texts(), QStringList({u8s("请确认是否删除 ?"), u8s("有该客户的礼品赠送资料,不能删除该客户资料")}));
    // The refusal comes after the user has confirmed, so all three tables are checked to show that
    // nothing was partly deleted.
    EXPECT_EQ(count("QX_CLIENT_TABLE"), 1);
    EXPECT_EQ(count("QX_CLIENT_ENDPRODUCT_TABLE"), 1);
    EXPECT_EQ(count("QX_CLIENT_GIFT_TABLE"), 1);

    db.exec("DELETE FROM QX_CLIENT_GIFT_TABLE");
    boxes.clear();
    boxes.answer(MessageAnswer::Yes);
    form->button_delete->click();
    EXPECT_EQ(count("QX_CLIENT_TABLE"), 0);
    EXPECT_EQ(count("QX_CLIENT_ENDPRODUCT_TABLE"), 0);
    // Two clients were listed; the list drops R1 without a new find and keeps R2.
    EXPECT_EQ(form->Query->RecordCount(), 1);
}

TEST_F(SelectClientFormTest, ANewClientAddedHereIsTheChoice)
{
    auto form = open(true);
    // No region is handed over: the edit window asks for one before it is drawn.
    whenModalShown([](QDialog *d) {
        auto *p = qobject_cast<TSelectClientRegionForm *>(d);
        // A failed ASSERT leaves only this callback, not the test around it.
        ASSERT_NE(p, nullptr);
        QTreeWidgetItem *root = p->QXTreeView->Root();
        // Expanded, with events processed, before the children are counted, so that nodes filled
        // in on expansion are there.
        root->setExpanded(true);
        testhelpers::processEvents();
        ASSERT_GT(root->childCount(), 0);
        p->QXTreeView->setCurrentItem(root->child(0));
        p->Button_ok->click();
    });
    // Polls every 20 ms for the edit window, which has to be filled in while the click on the add
    // button is still running. It lives on the heap and disposes of itself once it has done its
    // work.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *edit = qobject_cast<TEditClientForm *>(w); edit && edit->isVisible()) {
                // Not while the region picker is still up.
                QWidget *modal = QApplication::activeModalWidget();
                if (modal && modal->inherits("QDialog"))
                    return;
                // Stopped before the window is used, so that a further tick during save or close
                // cannot run these steps twice. deleteLater is needed because this code runs
                // inside the timer's own signal.
                timer->stop();
                timer->deleteLater();
                testhelpers::commitText(edit->CodeEdit(), "C07");
                testhelpers::commitText(edit->NameEdit(), u8s("庚公司"));
                edit->button_save->click();
                edit->button_close->click();
                return;
            }
    });
    timer->start();
    form->button_add->click();
    // No Locate is made here: the cursor must already stand on the new client, which is why the OK
    // button below can accept it directly.
    EXPECT_EQ(form->Query->FieldByName("CLIENT_ID")->AsString(), "C07");
    EXPECT_EQ(form->Query->FieldByName("CLIENT_REGION_ID")->AsString(), "001");
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT CLIENT_NAME FROM QX_CLIENT_TABLE WHERE CLIENT_ID = 'C07'"),
              u8s("庚公司"));
    form->button_Ok->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

} // namespace
