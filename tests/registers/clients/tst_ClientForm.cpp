// The client register and its edit window driven on the offscreen platform: adding through the
// edit window, edits that keep the points, the delete with its refusals and its cascade, the
// move with the bills' region codes, approval, and the seeded layout of the edit window.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "attachments/core/AttachmentRows.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "registers/clients/ClientFormUnit.h"
#include "registers/partners/PartnerRecordsUnit.h"
#include "registers/partners/members/PartnerMembers.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "registers/fields/FieldConfigUnit.h"
#include "registers/partners/EditPartnerFormUnit.h"
#include "registers/partners/SetPartnerFieldFormUnit.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QTreeWidgetItem>

using testhelpers::whenModalShown;
using testhelpers::whenWindowShownAs;
using ui::MessageAnswer;

namespace {

// Every test begins with two regions and two clients: R1 is number C01 in region 001 and still
// 未审核, R2 is number C02 in region 002 and 已审核. A test normally opens the register, makes a client
// current, works through buttons and keys, then checks both the messages collected in boxes and
// the rows read back by SQL. Dialogs are answered by handlers, and a handler has to be armed
// before the click that opens its dialog, because that click does not return until the dialog is
// closed.
class ClientFormTest : public FormsTest
{
protected:
    ClientFormTest()
    {
        InstallComponentDialogs();
        const QString y = u8s("是");
        grant(1, 1, {y, y, y, y, y, y, y});
        // ORDER_ID makes 001 the first child of the tree's root and 002 the second. The
        // cancelled-region test picks child(1) and counts on that being 002 华南.
        db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, PRIOR_ID, "
                "ORDER_ID) VALUES ('001', '华北', 'G001', 1), ('002', '华南', 'G001', 2)");
        // The differing statuses matter: R1 can be moved and deleted, while R2 is the client those
        // commands refuse for its status. Several tests also count on exactly these two clients
        // being listed.
        client("R1", "C01", "甲公司", "001", "未审核");
        client("R2", "C02", "乙公司", "002", "已审核");
    }

    // Record, number and region pass through fromLatin1 and must stay plain ASCII; name and status
    // pass through u8s and may be Chinese. Only the region's code is stored, not its name.
    void client(const char *record, const char *id, const char *name, const char *region,
                const char *status, double points = 0)
    {
        db.execValues("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, "
                      "CLIENT_REGION_ID, STATUS, CLIENT_INTEGRAL, CLIENT_PHONE) VALUES (?, ?, ?, ?, ?, ?, '1')",
                      {QString::fromLatin1(record), QString::fromLatin1(id), u8s(name),
                       QString::fromLatin1(region), u8s(status), points});
    }

    // The register shown; its sort question answered with the first choice (by CLIENT_ID).
    std::unique_ptr<TClientForm> open()
    {
        auto form = std::make_unique<TClientForm>();
        // Armed before the form is shown, since the question comes up while the register opens and
        // holds the code until it is answered.
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
        showActive(form.get());
        testhelpers::processEvents();
        return form;
    }

    // Selects the top-level region `code` in the register's tree.
    void selectRegion(TClientForm &form, const char *code)
    {
        QTreeWidgetItem *root = form.QXTreeView->Root();
        root->setExpanded(true);
        testhelpers::processEvents();
        // The children are read after the expansion and its events, so nodes created on expansion
        // are found too. An unknown code leaves the selection as it was without failing here; the
        // caller's next check has to notice it.
        for (int i = 0; i < root->childCount(); ++i)
            if (form.QXTreeView->GetNodeID(root->child(i)) == QLatin1String(code))
                form.QXTreeView->setCurrentItem(root->child(i));
        testhelpers::processEvents();
    }

    // The edit window over the register's list, as the register hands it over.
    std::unique_ptr<TEditClientForm> editWindow(TClientForm &form, bool add = false)
    {
        // The window works on the register's own query and update objects through borrowed
        // pointers, so what it saves is what the list shows, and the register must outlive it.
        // Tests declare the form before the window, and locals are destroyed in reverse order.
        // RegionId is taken at this moment, so a region has to be selected before this call.
        auto w = std::make_unique<TEditClientForm>();
        w->EditDataSet = form.Query;
        w->Rights = form.Rights;
        w->RegionId = form.RegionCode;
        w->FieldDataSet = form.QyFieldName.get();
        w->CheckData = &form.CheckData;
        w->RegionPicker = picker.get();
        w->StatusUpdate = form.UpStatus.get();
        w->RowUpdate = form.UpdateSQL1;
        w->OpenForAdd = add;
        showActive(w.get());
        return w;
    }

    bool locate(TClientForm &form, const char *record)
    {
        // Besides telling whether the client is listed, this makes its row the current one, which
        // is the row the register's buttons then act on.
        return form.Query->Locate("CLIENT_RECORD_ID", QString::fromLatin1(record));
    }

    QString one(const QString &sql, const QVariantList &values = {})
    {
        // Reads the database directly instead of the form's query, so it tells what was really
        // stored even when the list or the edit window shows something else.
        return GetSqlValue("ZIVavuRiroRizi", sql, values);
    }
    int count(const char *table, const char *record)
    {
        // A table name cannot be a bound value, so it is put into the text, while the record id is
        // bound. It works for any table that has a CLIENT_RECORD_ID column.
        return one(QString("SELECT COUNT(*) FROM %1 WHERE CLIENT_RECORD_ID = ?").arg(table),
                   {QString::fromLatin1(record)})
            .toInt();
    }

    // A member initializer runs before the constructor's body, so the picker exists before the two
    // regions are inserted and can show them only by reading the table later. As a member it also
    // outlives the edit windows that borrow it, which are locals of the tests.
    std::unique_ptr<TSelectClientRegionForm> picker = std::make_unique<TSelectClientRegionForm>();
    // Collects the texts of message boxes and gives the prepared answers. Tests clear it just
    // before the step they examine, so that texts() can be compared as an exact list, and they set
    // an answer after clearing.
    testhelpers::MessageResponder boxes;
};

TEST_F(ClientFormTest, TheRegisterSeedsItsLayoutPublishesCaptionsAndListsEveryClient)
{
    auto form = open();
    QStringList rows;
    // The fixture inserts no field rows, so whatever is loaded here was seeded by opening the
    // register. Joining name, find type and order into one string makes a failure show which row
    // differs. The orders jump from 8 to 21 and 26, so an order is not the row's position in this
    // list.
    for (const TFieldConfigRow &r : LoadFieldRows(ClientFieldMember()))
        rows << r.FieldName + '|' + r.FindType + '|' + QString::number(r.Order);
    EXPECT_EQ(rows, QStringList({"CLIENT_ID|T|1", "CLIENT_NAME|T|2", "CLIENT_REGION_NAME|T|3",
                                 "CLIENT_RELATION_NAME|T|4", "CLIENT_PHONE|T|5",
                                 "CLIENT_TEXT_FIELD4|T|6", "CLIENT_KIND_NAME|DT|7",
                                 "CLIENT_EMPLOYEE_NAME|DT|8", "CLIENT_ADD|DT|21",
                                 "CLIENT_TEXT_NOTE|T|26"}));
    // The kind is sorted by CLIENT_KIND_ID although the field rows list it as CLIENT_KIND_NAME;
    // the two lists are not interchangeable.
    EXPECT_EQ(form->SortFields, QStringList({"CLIENT_ID", "CLIENT_NAME", "CLIENT_KIND_ID",
                                             "CLIENT_EMPLOYEE_NAME", "CLIENT_ADD"}));
    EXPECT_EQ(ClientFieldCaption("CLIENT_TEXT_FIELD4"), u8s("邮编"));
    EXPECT_EQ(form->CheckData[0].Message, u8s("客户编号重复"));
    EXPECT_EQ(form->CheckData[1].Message, u8s("客户名称重复,是否保存"));
    ASSERT_EQ(form->Query->RecordCount(), 2);
    // Sorted by CLIENT_ID, the first row is C01. Its stored region is only the code 001, so the
    // name 华北 has to come from the region table.
    form->Query->First();
    EXPECT_EQ(form->Query->FieldByName("CLIENT_REGION_NAME")->AsString(), u8s("华北"));

    // A region lists its own clients; the root refuses add.
    boxes.clear();
    // After opening, the root is still the current node, so a new client would have no region to
    // go into.
    form->button_add->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("必须选择一个客户区域节点")});
    selectRegion(*form, "002");
    ASSERT_EQ(form->Query->RecordCount(), 1);
    EXPECT_EQ(form->Query->FieldByName("CLIENT_ID")->AsString(), "C02");
}

TEST_F(ClientFormTest, WithoutRegionsAddEditAndDoubleClickRefuseEachWithItsMessage)
{
    // Removed before the register opens, so that it starts without a single region below its root.
    db.exec("DELETE FROM QX_CLIENT_REGION_TABLE");
    auto form = open();
    // Both clients still carry the codes 001 and 002, which now match no region. The list must
    // keep such clients; a query that demanded a matching region would return none.
    EXPECT_EQ(form->Query->RecordCount(), 2);
    boxes.clear();
    form->button_add->click();
    form->button_edit->click();
    form->DBGrid1DblClick();
    // The texts stand in the order of the three calls, and each way in has its own wording.
    // Exactly one message per call also shows that each stops at its refusal and does not go on to
    // a second one.
    EXPECT_EQ(boxes.texts(),
              QStringList({u8s("必须先关闭这个窗口，然后打开“客户区域录入编辑”窗口输入客户区域资料"),
                           u8s("必须先在“客户区域录入编辑”按钮下打开“客户区域录入编辑”窗口输入客户区域资料"),
                           u8s("必须先在“基本数据录入编辑”菜单下打开“客户区域录入编辑”窗口输入客户区域资料")}));
}

TEST_F(ClientFormTest, AddThroughTheEditWindowStoresPhoneWithBlanksAndZeroPoints)
{
    auto form = open();
    // Needed before the add, which is refused on the root; the selected node also supplies the
    // region stored with the new client.
    selectRegion(*form, "001");
    whenWindowShownAs<TEditClientForm>([](TEditClientForm *w) {
        EXPECT_EQ(w->Label24->Caption(), u8s("华北"));
        testhelpers::commitText(w->CodeEdit(), "C09");
        testhelpers::commitText(w->NameEdit(), u8s("丙公司"));
        testhelpers::commitText(w->FieldControl("CLIENT_PHONE", TFieldControlKind::Plain), "5566");
        // The save has to come before the close, because the close button is disabled while the
        // row is being edited.
        w->button_save->click();
        w->button_close->click();
    });
    form->button_add->click();
    const QVariantList row =
        GetSqlRow("ZIVavuRiroRizi",
                  "SELECT CLIENT_PHONE_NEW, CLIENT_INTEGRAL, STATUS, CLIENT_REGION_ID, CREATE_NAME, "
                  "LENGTH(CLIENT_RECORD_ID) FROM QX_CLIENT_TABLE WHERE CLIENT_ID = 'C09'")
            .toList();
    // Guards the indexing below: if the client was not stored there is no row of six values, and
    // the collected messages then tell why.
    ASSERT_EQ(row.size(), 6) << boxes.texts().join('\n').toStdString();
    // The number is stored with a blank on each side, so the four typed characters become six in
    // CLIENT_PHONE_NEW. Anything comparing this column has to allow for the blanks.
    EXPECT_EQ(row[0].toString(), " 5566 ");
    // None of the remaining values was typed: the points start at zero, the status at 未审核, the
    // region comes from the selected node, the creator is the user of the test session, and the
    // record id is a generated key of 12 characters.
    EXPECT_EQ(row[1].toDouble(), 0);
    EXPECT_EQ(row[2].toString(), u8s("未审核"));
    EXPECT_EQ(row[3].toString(), "001");
    EXPECT_EQ(row[4].toString(), u8s("张三"));
    EXPECT_EQ(row[5].toInt(), 12);
    // The list shows the new client at once.
    EXPECT_EQ(form->Query->FieldByName("CLIENT_ID")->AsString(), "C09");
}

TEST_F(ClientFormTest, SaveChecksNumberAndNameAndRefusesADuplicateNumber)
{
    auto form = open();
    selectRegion(*form, "001");
    auto w = editWindow(*form, true);
    boxes.clear();
    // Each save corrects just one thing, so each gets one check further. Blanks alone count as no
    // number; with C02 the missing name is reported although the number is already a duplicate;
    // with a name the duplicate is reached. C02 belongs to a client of region 002 while this one
    // is added in 001, so numbers are unique across regions.
    testhelpers::commitText(w->CodeEdit(), "   ");
    w->button_save->click();
    testhelpers::commitText(w->CodeEdit(), "C02");
    w->button_save->click();
    testhelpers::commitText(w->NameEdit(), u8s("丁"));
    w->button_save->click();
    EXPECT_EQ(boxes.texts(), QStringList({u8s("必须输入客户编号"), u8s("必须输入客户名称"),
                                          u8s("客户编号重复")}));
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_CLIENT_TABLE"), "2");
    // Ends the insert on the shared query before the window and the register are destroyed.
    w->button_cancel->click();
}

// The edit window's save by its key, the focus still in the name box the user erased: refused
// with the name's caption and the client left as stored; a name typed there is what is stored.
TEST_F(ClientFormTest, TheSaveKeyChecksTheTextStillInTheFocusedBox)
{
    auto form = open();
    ASSERT_TRUE(locate(*form, "R1"));
    QStringList refused;
    QString storedWhileRefused;
    // A start value outside the expected state, so the check below also fails if the handler never
    // gets as far as the save.
    int stateAfterSave = -1;
    testhelpers::whenModalShownAs<TEditClientForm>([&](TEditClientForm *w) {
        w->button_edit->click();
        QWidget *name = w->NameEdit();
        testhelpers::eraseText(name);
        boxes.clear();
        // The key is sent to the name box itself and no focus change precedes it, so the save has
        // to fetch the erased text from the box on its own. Without that it would check the old
        // name and accept it.
        QTest::keyClick(name, Qt::Key_F8);
        refused = boxes.texts();
        // Read while the edit is still open, so that neither the later save nor a cancel can hide
        // something written by the refused one.
        storedWhileRefused = one("SELECT CLIENT_NAME FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = 'R1'");
        testhelpers::commitText(name, u8s("甲有限公司"));
        QTest::keyClick(name, Qt::Key_F8);
        stateAfterSave = w->EditDataSet->State();
        // If the second save was refused, the cancel returns the row to browsing so that the
        // window can be closed; the test then fails on its checks instead of hanging in the modal
        // window.
        if (stateAfterSave != dsBrowse)
            w->button_cancel->click();
        w->button_close->click();
    });
    form->button_edit->click();
    testhelpers::processEvents();
    EXPECT_EQ(refused, QStringList{u8s("必须输入客户名称")});
    EXPECT_EQ(storedWhileRefused, u8s("甲公司"));
    EXPECT_EQ(stateAfterSave, dsBrowse) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(one("SELECT CLIENT_NAME FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = 'R1'"), u8s("甲有限公司"));
}

// Fault mended: a region picked while the client was edited stayed in the header after 取消,
// over a client still in its own region. The header names the region of the row shown again;
// the client keeps its region; the choice stays the region of the next new client, whose
// header names it.
TEST_F(ClientFormTest, ACancelledRegionChoiceLeavesTheHeaderOnTheClientsRegion)
{
    auto form = open();
    ASSERT_TRUE(locate(*form, "R1"));
    QStringList seen; // region of the row | the header, after each step
    testhelpers::whenModalShownAs<TEditClientForm>([&](TEditClientForm *w) {
        // Puts the row's region code beside the header's caption, so that a header that disagrees
        // with its row shows up as a mismatched pair.
        auto look = [&] {
            seen << w->EditDataSet->FieldByName("CLIENT_REGION_ID")->AsString() + " " + w->Label24->Caption();
        };
        w->button_edit->click();
        // Armed inside the edit window's handler and right before the click, because this second
        // dialog opens on top of a window that is itself still being handled.
        whenModalShown([](QDialog *d) {
            auto *picker = qobject_cast<TSelectCodeTreeForm *>(d);
            ASSERT_TRUE(picker) << d->metaObject()->className();
            picker->QXTreeView->expandAll();
            picker->QXTreeView->setCurrentItem(picker->QXTreeView->Root()->child(1));
            picker->Button_ok->click();
        });
        w->Button_Print->click(); // 客户区域
        look();
        w->button_cancel->click();
        look();
        testhelpers::grabToPng(w, QStringLiteral("client_edit_after_cancelled_region"));
        // The new client takes the region picked last, not that of the client on view. The picked
        // 002 is lost to R1 by the cancel, yet it is what this add starts from, so the three looks
        // give 002, 001 and 002 again.
        w->Button_add->click();
        look();
        w->button_cancel->click();
        w->button_close->click();
    });
    form->button_edit->click();
    testhelpers::processEvents();
    EXPECT_EQ(seen, (QStringList{u8s("002 华南"), u8s("001 华北"), u8s("002 华南")}));
    EXPECT_EQ(one("SELECT CLIENT_REGION_ID FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = 'R1'"), "001");
}

// The edit window closes only while its row is browsed: while the client is being edited
// "关闭[F12]" is disabled and F12 does nothing; after the cancel it closes the window.
TEST_F(ClientFormTest, TheEditWindowsCloseWaitsWhileTheClientIsEdited)
{
    auto form = open();
    ASSERT_TRUE(locate(*form, "R1"));
    // Each flag starts with the opposite of what is expected, so all four checks fail if the
    // handler never runs.
    bool browsed = false, whileEditing = true, stillShown = false, again = false;
    testhelpers::whenModalShownAs<TEditClientForm>([&](TEditClientForm *w) {
        browsed = w->button_close->isEnabled();
        w->button_edit->click();
        whileEditing = w->button_close->isEnabled();
        // Sent to the widget that has the focus, as a real key press would be, or to the window
        // when nothing has it.
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : static_cast<QWidget *>(w), Qt::Key_F12);
        testhelpers::processEvents();
        // Both parts are needed: F12 must neither close the window nor quietly end the edit behind
        // it.
        stillShown = w->isVisible() && w->EditDataSet->State() == dsEdit;
        w->button_cancel->click();
        again = w->button_close->isEnabled();
        // This key press is what closes the window and lets the register's click below return.
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : static_cast<QWidget *>(w), Qt::Key_F12);
    });
    form->button_edit->click();
    testhelpers::processEvents();
    EXPECT_TRUE(browsed);
    EXPECT_FALSE(whileEditing);
    EXPECT_TRUE(stillShown);
    EXPECT_TRUE(again);
    EXPECT_EQ(one("SELECT CLIENT_NAME FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = 'R1'"), u8s("甲公司"));
}

TEST_F(ClientFormTest, AnEditKeepsThePointsEarnedElsewhereMeanwhile)
{
    client("R3", "C03", "丙公司", "001", "未审核", 10);
    auto form = open();
    ASSERT_TRUE(locate(*form, "R3"));
    auto w = editWindow(*form);
    // A sale bill approved meanwhile adds its points by its own update.
    db.exec("UPDATE QX_CLIENT_TABLE SET CLIENT_INTEGRAL = CLIENT_INTEGRAL + 40 WHERE CLIENT_RECORD_ID = 'R3'");
    // The query was loaded with 10 points while the table now holds 50. The save must leave the
    // points column alone: writing back the loaded row would store 10 again. The changed points
    // must not make the row count as stale either, or the save would be refused.
    w->button_edit->click();
    testhelpers::commitText(w->NameEdit(), u8s("丙有限公司"));
    w->button_save->click();
    // 10 + 40 gives 50, shown as 50.0 because the points are a real number turned into text by the
    // concatenation.
    EXPECT_EQ(one("SELECT CLIENT_NAME || '|' || CLIENT_INTEGRAL || '|' || EDIT_NAME FROM QX_CLIENT_TABLE "
                  "WHERE CLIENT_RECORD_ID = 'R3'"),
              u8s("丙有限公司|50.0|张三"));
    // Approval writes only the status and its verifier.
    db.exec("UPDATE QX_CLIENT_TABLE SET CLIENT_INTEGRAL = 70 WHERE CLIENT_RECORD_ID = 'R3'");
    whenModalShown([](QDialog *d) {
        auto *status = qobject_cast<TSetStatusForm *>(d);
        ASSERT_NE(status, nullptr);
        // For a client not yet approved the dialog already proposes 已审核, so confirming it without
        // a choice approves the client.
        EXPECT_EQ(status->QXComboBox1->currentText(), u8s("已审核"));
        status->Button_ok->click();
    });
    // In the edit window this button opens the status dialog. The points were set to 70 behind the
    // window's back, so an approval that saved the whole row would be seen as a changed total
    // below.
    w->button_Ok->click();
    EXPECT_EQ(one("SELECT STATUS || '|' || VERIFY_NAME || '|' || CLIENT_INTEGRAL FROM QX_CLIENT_TABLE "
                  "WHERE CLIENT_RECORD_ID = 'R3'"),
              u8s("已审核|张三|70.0"));
    EXPECT_EQ(w->StatusStrip->text(), u8s("已审核"));
}

TEST_F(ClientFormTest, DeleteRefusesAClientWithRecordsHangingOnItBeforeDeletingAnything)
{
    // Two of the refusals contain list titles that come from the partner definition, so the
    // expected texts are built from the same source instead of being spelled out.
    const TPartnerListTitles titles = PartnerListTitles(ClientPartner());
    struct Case
    {
        const char *insert;
        QString message;
    };
    // Each case hangs a single record on R1, so a refusal can only stem from that table.
    const Case cases[] = {
        {"INSERT INTO QX_SELL_PAY_MONEY_TABLE (CLIENT_RECORD_ID, SELL_PAY_RECORD_ID) VALUES ('R1', 'P1')",
         u8s("有给该客户的收款资料,不能删除该客户资料")},
        {"INSERT INTO QX_CLIENT_GIFT_TABLE (GIFT_ID, CLIENT_RECORD_ID) VALUES ('G1', 'R1')",
         u8s("有该客户的礼品赠送资料,不能删除该客户资料")},
        {"INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, CLIENT_RECORD_ID) VALUES ('B1', 'R1')",
         u8s("有该客户产品销售单据,不能删除该客户资料")},
        {"INSERT INTO QX_CLIENT_DEMAND_TABLE (CLIENT_RECORD_ID, DEMAND_RECORD_ID) VALUES ('R1', 'D1')",
         u8s("有该客户的") + titles.Affairs + u8s("资料,不能删除该客户资料")},
        {"INSERT INTO QX_CLIENT_TRUCK_TABLE (CLIENT_RECORD_ID, TRUCK_RECORD_ID) VALUES ('R1', 'T1')",
         u8s("有该客户的") + titles.Contacts + u8s("资料,不能删除该客户资料")},
    };
    // Quotes and change log entries do not prevent a delete; they go with the client. They are
    // planted here to show that a refused delete has not already removed them.
    db.exec("INSERT INTO QX_CLIENT_ENDPRODUCT_TABLE (CLIENT_QUOTE_ID, CLIENT_RECORD_ID) VALUES ('Q1', 'R1')");
    db.exec("INSERT INTO QX_CLIENT_CHANGE_TABLE (CLIENT_RECORD_ID, CLIENT_CHANGE_ID) VALUES ('R1', 'X1')");
    auto form = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.insert);
        db.exec(c.insert);
        ASSERT_TRUE(locate(*form, "R1"));
        boxes.clear();
        boxes.answer(MessageAnswer::Yes);
        form->button_delete->click();
        // The confirmation comes first and the refusal after it, so the counts are made only once
        // the user has said yes.
        EXPECT_EQ(boxes.texts(), QStringList({u8s("请确认是否删除 ?"), c.message}));
        EXPECT_EQ(count("QX_CLIENT_TABLE", "R1"), 1);
        EXPECT_EQ(count("QX_CLIENT_ENDPRODUCT_TABLE", "R1"), 1);
        EXPECT_EQ(count("QX_CLIENT_CHANGE_TABLE", "R1"), 1);
        EXPECT_TRUE(locate(*form, "R1"));
        // Clears this case's record so that the next case is refused for its own. The table is the
        // third word of the insert: section 2 of "INSERT INTO QX_CLIENT_GIFT_TABLE ..." is
        // QX_CLIENT_GIFT_TABLE.
        db.exec(QString(c.insert).startsWith("INSERT INTO QX_SELL_PAY")
                    ? "DELETE FROM QX_SELL_PAY_MONEY_TABLE"
                    : QString("DELETE FROM ") + QString(c.insert).section(' ', 2, 2));
    }
    // The edit window uses the same delete: its refusal as well.
    db.exec("INSERT INTO QX_CLIENT_GIFT_TABLE (GIFT_ID, CLIENT_RECORD_ID) VALUES ('G1', 'R1')");
    ASSERT_TRUE(locate(*form, "R1"));
    auto w = editWindow(*form);
    boxes.clear();
    boxes.answer(MessageAnswer::Yes);
    w->button_delete->click();
    EXPECT_EQ(boxes.texts(), QStringList({u8s("请确认是否删除 ?"), u8s("有该客户的礼品赠送资料,不能删除该客户资料")}));
    EXPECT_EQ(count("QX_CLIENT_TABLE", "R1"), 1);
}

TEST_F(ClientFormTest, DeleteTakesQuotesLogAndAttachmentsWithTheClient)
{
    db.exec("INSERT INTO QX_CLIENT_ENDPRODUCT_TABLE (CLIENT_QUOTE_ID, CLIENT_RECORD_ID) VALUES ('Q1', 'R1')");
    db.exec("INSERT INTO QX_CLIENT_CHANGE_TABLE (CLIENT_RECORD_ID, CLIENT_CHANGE_ID) VALUES ('R1', 'X1')");
    db.exec("INSERT INTO QX_CLIENT_MASTER_FILE_TABLE (CLIENT_RECORD_ID, FILE_RECORD_ID, FILE_TITLE_NAME) "
            "VALUES ('R1', 'AF1', 'a.doc')");
    // Set before the folder is created and the copy's path is asked for, so that the file lies in
    // the test's own directory.
    DataFolder = fixture.path();
    QDir().mkpath(attachments::DataFileFolder());
    const QString copy = attachments::StoredCopyPath("AF1");
    {
        // The inner block closes the file at its end; on Windows a file still held open could not
        // be removed by the delete.
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    auto form = open();
    ASSERT_TRUE(locate(*form, "R1"));
    boxes.clear();
    boxes.answer(MessageAnswer::Yes);
    form->button_delete->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("请确认是否删除 ?")});
    for (const char *table : {"QX_CLIENT_TABLE", "QX_CLIENT_ENDPRODUCT_TABLE", "QX_CLIENT_CHANGE_TABLE",
                              "QX_CLIENT_MASTER_FILE_TABLE"})
        EXPECT_EQ(count(table, "R1"), 0) << table;
    // Removing the attachment's row is not enough: its stored copy on disk has to go as well.
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_EQ(form->Query->RecordCount(), 1);

    // An approved client is refused by the list's status rule before any count.
    ASSERT_TRUE(locate(*form, "R2"));
    boxes.clear();
    // No answer is prepared, because no question is expected. One box that is not the confirmation
    // shows that the status rule stops the delete earlier than the hanging records do, which are
    // reported after the user's yes.
    form->button_delete->click();
    EXPECT_EQ(count("QX_CLIENT_TABLE", "R2"), 1);
    EXPECT_FALSE(boxes.texts().contains(u8s("请确认是否删除 ?")));
    EXPECT_EQ(boxes.count(), 1);
}

TEST_F(ClientFormTest, MoveRewritesTheRegionOfTheClientItsReceiptsAndItsBills)
{
    // Receipts and bills carry their own copy of the client's region code, so a move has to
    // rewrite three tables or they would disagree.
    db.exec("INSERT INTO QX_SELL_PAY_MONEY_TABLE (CLIENT_RECORD_ID, SELL_PAY_RECORD_ID, CLIENT_REGION_ID) "
            "VALUES ('R1', 'P1', '001')");
    db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, CLIENT_RECORD_ID, CLIENT_REGION_ID) "
            "VALUES ('B1', 'R1', '001')");
    auto form = open();
    ASSERT_TRUE(locate(*form, "R1"));
    whenModalShown([](QDialog *d) {
        auto *p = qobject_cast<TSelectClientRegionForm *>(d);
        ASSERT_NE(p, nullptr);
        QTreeWidgetItem *root = p->QXTreeView->Root();
        root->setExpanded(true);
        testhelpers::processEvents();
        for (int i = 0; i < root->childCount(); ++i)
            if (p->QXTreeView->GetNodeID(root->child(i)) == "002")
                p->QXTreeView->setCurrentItem(root->child(i));
        p->Button_ok->click();
    });
    // On the register button_cancel is the move command, unlike the button of the same name in the
    // edit window, which abandons an edit.
    form->button_cancel->click();
    EXPECT_EQ(one("SELECT CLIENT_REGION_ID FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = 'R1'"), "002");
    EXPECT_EQ(one("SELECT CLIENT_REGION_ID FROM QX_SELL_PAY_MONEY_TABLE"), "002");
    EXPECT_EQ(one("SELECT CLIENT_REGION_ID FROM QX_SELL_MASTER_TABLE"), "002");
    // Checked on the list without reopening it, so the move must also refresh the current row with
    // the new region's name.
    EXPECT_EQ(form->Query->FieldByName("CLIENT_REGION_NAME")->AsString(), u8s("华南"));

    // An approved client is not moved.
    ASSERT_TRUE(locate(*form, "R2"));
    boxes.clear();
    // No handler is armed for the region picker: the refusal has to come before the picker would
    // open.
    form->button_cancel->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("只有客户状态是“未审核”客户记录才能被移动")});
}

TEST_F(ClientFormTest, TheEditWindowLaysTheSeededRowsOutAndShowsTheRegister)
{
    auto form = open();
    ASSERT_TRUE(locate(*form, "R1"));
    auto w = editWindow(*form);
    struct Spot { const char *field; TFieldControlKind kind; int x, y, width; };
    // Rows are 20 apart and columns 201: x is 63, 264 or 465, y is 10, 30, 50 or 70. The name
    // starts in the second column and ends at 264 + 336 = 600, the same edge as the kind at 465 +
    // 135, so it spans two columns. The address and the note run from 63 to 801.
    for (const Spot &s : {Spot{"CLIENT_NAME", TFieldControlKind::Plain, 264, 10, 336},
                          Spot{"CLIENT_KIND_NAME", TFieldControlKind::Picker, 465, 30, 135},
                          Spot{"CLIENT_ADD", TFieldControlKind::Plain, 63, 50, 738},
                          Spot{"CLIENT_TEXT_NOTE", TFieldControlKind::Plain, 63, 70, 738}}) {
        QWidget *c = w->FieldControl(s.field, s.kind);
        ASSERT_NE(c, nullptr) << s.field;
        EXPECT_TRUE(c->isVisible()) << s.field;
        EXPECT_EQ(c->geometry(), QRect(s.x, s.y, s.width, 20)) << s.field;
    }
    // The address is stored with order 21 but is labelled by slot 9, so a label's number is not
    // the stored order. With four slots to a row, 9 is the first place of the third row, where the
    // address stands at y 50.
    EXPECT_EQ(w->SlotLabel(9)->text(), u8s("客户地址"));
    EXPECT_EQ(w->SlotLabel(7)->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(w->Label24->Caption(), u8s("华北"));
    EXPECT_EQ(w->StatusStrip->text(), u8s("未审核"));
    EXPECT_FALSE(w->Button_Print->isEnabled()); // the region choice only while editing
    w->button_edit->click();
    EXPECT_TRUE(w->Button_Print->isEnabled());
    testhelpers::grabToPng(w.get(), "client_edit_window");
    w->button_cancel->click();
    testhelpers::grabToPng(form.get(), "client_register");
}

TEST_F(ClientFormTest, FieldSettingsOnlyForTheAdministratorAndTheListFollowsThem)
{
    auto form = open();
    boxes.clear();
    form->Button_OtherClick(nullptr);
    EXPECT_EQ(boxes.texts(), QStringList{u8s("只有系统管理员才能设置")});

    // Raised only around the call and lowered again after it. A failed ASSERT inside a handler
    // leaves just that handler, so the line that lowers it is still reached.
    IsAdministrator = true;
    whenModalShown([](QDialog *settings) {
        auto *s = qobject_cast<TSetClientFieldForm *>(settings);
        ASSERT_NE(s, nullptr);
        whenModalShown([](QDialog *d) {
            auto *dialog = qobject_cast<TSelectClientFieldForm *>(d);
            ASSERT_NE(dialog, nullptr);
            dialog->QXEdit1->setText(u8s("联系人"));
            dialog->Button_ok->click();
        });
        // Slot 4 holds the field seeded with order 4, CLIENT_RELATION_NAME. The inner handler had
        // to be armed first, since this click opens the field dialog on top of the settings
        // window.
        s->SpeedButtons[4]->click();
        s->Button_Close->click();
    });
    form->Button_OtherClick(nullptr);
    IsAdministrator = false;
    bool found = false;
    // Looks in the register's own field data, so the new caption must have reached the open
    // register and not just the table.
    for (const TFieldsData &f : form->FieldsData)
        found = found || (f.FieldName == "CLIENT_RELATION_NAME" && f.DisplayName == u8s("联系人"));
    EXPECT_TRUE(found);
    EXPECT_TRUE(form->Query->Active());
    EXPECT_EQ(form->Query->RecordCount(), 2);
}

// A stored row of the fourth date field (which the dialog does not offer) is previewed in its
// slot by the layout window the register opens; the other dates stay out of view.
TEST_F(ClientFormTest, TheLayoutWindowPreviewsAStoredFourthDateInItsSlot)
{
    // Seeded by hand before the register opens, so that the extra row is added to the full default
    // set.
    SeedDefaultRows(ClientFieldMember());
    db.exec("INSERT INTO SYS_CLIENT_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_WIDTH, "
            "FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER_TYPE, FIELD_ORDER) VALUES "
            "('CLIENT_DATE_FIELD4', '开户日期', 'Date', 0, 10, 'D', '否', 10)");
    auto form = open();
    IsAdministrator = true;
    QRect placed, other;
    QString caption;
    whenModalShown([&](QDialog *settings) {
        auto *s = qobject_cast<TSetClientFieldForm *>(settings);
        ASSERT_NE(s, nullptr);
        caption = s->SpeedButtons[10]->text();
        // A control that exists but is hidden yields an empty rectangle, so a right position alone
        // does not pass.
        if (QWidget *w = s->PreviewControl("CLIENT_DATE_FIELD4", TFieldControlKind::Date))
            placed = w->isVisible() ? w->geometry() : QRect();
        if (QWidget *w = s->PreviewControl("CLIENT_DATE_FIELD3", TFieldControlKind::Date))
            other = w->geometry();
        s->Button_Close->click();
    });
    form->Button_OtherClick(nullptr);
    IsAdministrator = false;
    EXPECT_EQ(caption, u8s("开户日期"));
    // Order 10 with four slots to a row is two full rows and then the second place of the third, 4
    // + 4 + 2, which gives x 264 and y 50.
    EXPECT_EQ(placed, QRect(264, 50, 135, 20));
    // If the control were missing, the rectangle would keep its default top of 0 and this check
    // would fail as well.
    EXPECT_GT(other.top(), 182);
    EXPECT_TRUE(form->Query->Active());
    EXPECT_EQ(form->Query->RecordCount(), 2);
}

// Opened from the register, the layout window stands in the middle of the screen whatever the
// register's place; a number field's slot opens typed with its mode locked; a slot reads a row
// written while the window is open; and no slot is exempt from the one-slot-per-field rule (a
// note stored under another order is refused in the note slot).
TEST_F(ClientFormTest, TheLayoutWindowIsCentredAndEverySlotKeepsItsField)
{
    SeedDefaultRows(ClientFieldMember());
    db.exec("INSERT INTO SYS_CLIENT_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_WIDTH, "
            "FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER_TYPE, FIELD_ORDER) VALUES "
            "('CLIENT_NUMBER_FIELD1', '信用额度', 'Float', 0, 10, 'T', '否', 9)");
    // Shifts the note from its seeded order 26 to 27, so that the note's slot meets a field
    // already defined under another order.
    db.exec("UPDATE SYS_CLIENT_FIELD_TABLE SET FIELD_ORDER = 27 WHERE FIELD_NAME = 'CLIENT_TEXT_NOTE'");
    auto form = open();
    // A small register in the corner has its centre near 150, 100, so a window centred over the
    // register instead of the screen would be noticed.
    form->setGeometry(0, 0, 300, 200);
    testhelpers::processEvents();
    IsAdministrator = true;
    QRect frame;
    QString numberMode, handed12;
    bool numberModeOpen = true;
    whenModalShown([&](QDialog *settings) {
        auto *s = qobject_cast<TSetClientFieldForm *>(settings);
        ASSERT_NE(s, nullptr);
        frame = s->frameGeometry();
        whenModalShown([&](QDialog *d) {
            auto *dialog = qobject_cast<TSelectClientFieldForm *>(d);
            ASSERT_NE(dialog, nullptr);
            numberMode = dialog->QXComboBox2->currentText();
            numberModeOpen = dialog->QXComboBox2->isEnabled();
            dialog->Button_Close->click();
        });
        s->SpeedButtons[9]->click();
        // Written after the settings window has loaded its rows, so slot 12 can hand over this
        // field only if the click reads the table again.
        db.exec("INSERT INTO SYS_CLIENT_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                "FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER_TYPE, FIELD_ORDER) VALUES "
                "('CLIENT_TEXT_FIELD2', '网址', 'String', 50, 20, 'T', '否', 12)");
        whenModalShown([&](QDialog *d) {
            auto *dialog = qobject_cast<TSelectClientFieldForm *>(d);
            ASSERT_NE(dialog, nullptr);
            handed12 = dialog->FieldName + '|' + dialog->DisplayName;
            dialog->Button_Close->click();
        });
        s->SpeedButtons[12]->click();
        boxes.clear();
        whenModalShown([&](QDialog *d) {
            auto *dialog = qobject_cast<TSelectClientFieldForm *>(d);
            ASSERT_NE(dialog, nullptr);
            // The refused OK leaves the dialog open, so it still has to be closed by its own
            // button.
            dialog->Button_ok->click();
            dialog->Button_Close->click();
        });
        s->SpeedButtons[22]->click();
        s->Button_Close->click();
    });
    form->Button_OtherClick(nullptr);
    IsAdministrator = false;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // One pixel of difference is allowed, since halving whole-number sizes can round either way.
    EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1) << frame.y();
    EXPECT_EQ(numberMode, u8s("直接输入"));
    EXPECT_FALSE(numberModeOpen);
    EXPECT_EQ(handed12, u8s("CLIENT_TEXT_FIELD2|网址"));
    EXPECT_EQ(boxes.texts(), QStringList{u8s("该字段已被定义为：客户备注\r\n不能重复定义")});
    // Still 27: the refusal must not have moved the note to the slot that was clicked.
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT FIELD_ORDER FROM SYS_CLIENT_FIELD_TABLE "
                                            "WHERE FIELD_NAME = 'CLIENT_TEXT_NOTE'").toInt(),
              27);
}

TEST_F(ClientFormTest, TheEmployeeInChargeComesFromTheEmployeePicker)
{
    // The code 001 is a department here, the one the employee belongs to, and has nothing to do
    // with the client region of the same code.
    db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, COMPANY_NAME, PRIOR_ID) VALUES "
            "('G001', '晴川公司', 'G002'), ('001', '销售部', 'G001')");
    db.exec("INSERT INTO QX_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, COMPANY_ID) "
            "VALUES ('E1', 'E01', '李四', '001')");
    auto form = open();
    QString name;
    whenModalShown([](QDialog *d) {
        auto *picker = qobject_cast<TSelectEmployeeForm *>(d);
        ASSERT_NE(picker, nullptr);
        picker->Button_Cancel->click();
    });
    // Leaving the picker by cancel has to be reported as false, so that a caller can keep the
    // employee it had.
    EXPECT_FALSE(form->PickEmployee(name));
    whenModalShown([](QDialog *d) {
        auto *picker = qobject_cast<TSelectEmployeeForm *>(d);
        ASSERT_NE(picker, nullptr);
        // The confirmation takes the current row, so the list must be open and hold the one
        // employee before OK is clicked.
        ASSERT_TRUE(picker->Query_Select->Active());
        ASSERT_FALSE(picker->Query_Select->IsEmpty());
        picker->Button_OK->click();
    });
    EXPECT_TRUE(form->PickEmployee(name));
    EXPECT_EQ(name, u8s("李四"));
}

TEST_F(ClientFormTest, TheRightMouseButtonOffersTheDefaultColumns)
{
    auto form = open();
    boxes.clear();
    boxes.answer(MessageAnswer::Yes);
    // Emits the grid's signal directly instead of simulating the mouse; the register's connected
    // handler runs within this statement.
    emit form->DBGrid1->customContextMenuRequested(QPoint(5, 5));
    // Ends the test unless both the question and the notice came up, since the two texts are
    // indexed below.
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_TRUE(boxes.texts()[0].startsWith(u8s("是否恢复默认显示设置")));
    EXPECT_EQ(boxes.texts()[1], u8s("请关闭窗口后再重新打开"));
}

} // namespace

// Two client registers over the same client. The first saves a new name through its edit
// window; the second, whose list still shows the old one, is refused when it saves or deletes:
// nothing written, its edit window and list show the client as stored. Read again, its next
// save goes through.
TEST_F(ClientFormTest, TwoRegistersOverOneClientRefuseTheStaleSaveAndDelete)
{
    const QString changed = u8s("该记录已被其它用户修改或在其它窗口被修改,本次修改没有保存,请查看修改后的数据");
    auto first = open();
    // Opened before anything is changed, so that the second list holds the old name when the first
    // register saves.
    auto second = open();
    ASSERT_TRUE(locate(*first, "R1"));
    ASSERT_TRUE(locate(*second, "R1"));
    // Through 编辑 of a register: the edit window, its own 编辑, the name, 保存, then closed.
    auto rename = [](TClientForm &form, const QString &name, QString *shownAfter = nullptr) {
        testhelpers::whenModalShownAs<TEditClientForm>([&](TEditClientForm *w) {
            w->button_edit->click();
            testhelpers::commitText(w->NameEdit(), name);
            w->button_save->click();
            // A refused save leaves the row in editing; the cancel makes the window closable
            // again.
            if (w->EditDataSet->State() != dsBrowse)
                w->button_cancel->click();
            if (shownAfter)
                *shownAfter = qobject_cast<QLineEdit *>(w->NameEdit())->text();
            w->button_close->click();
        });
        form.button_edit->click();
        testhelpers::processEvents();
    };
    boxes.clear();
    rename(*first, u8s("甲有限公司"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    QString shown;
    rename(*second, u8s("甲股份公司"), &shown);
    EXPECT_EQ(boxes.texts(), QStringList{changed});
    EXPECT_EQ(one("SELECT CLIENT_NAME FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = 'R1'"), u8s("甲有限公司"));
    EXPECT_EQ(shown, u8s("甲有限公司"));
    EXPECT_EQ(second->Query->FieldByName("CLIENT_NAME")->AsString(), u8s("甲有限公司"));

    // The first renames it again; the second's delete of the stale row is refused and the
    // client stays, in its list too.
    rename(*first, u8s("甲集团"));
    boxes.clear();
    boxes.answer(ui::MessageAnswer::Yes);
    second->button_delete->click();
    testhelpers::processEvents();
    // Only looked for among the texts, because the delete's confirmation is collected too.
    EXPECT_TRUE(boxes.texts().contains(u8s("该记录已被其它用户修改或在其它窗口被修改,没有删除,请查看修改后的数据")))
        << boxes.texts().join('|').toStdString();
    EXPECT_EQ(count("QX_CLIENT_TABLE", "R1"), 1);
    ASSERT_TRUE(locate(*second, "R1"));
    EXPECT_EQ(second->Query->FieldByName("CLIENT_NAME")->AsString(), u8s("甲集团"));

    // Now as stored, the second's save is written.
    boxes.clear();
    // The refused delete refreshed the second list to 甲集团, so the row it now edits matches the
    // stored one and the same rename that was refused before is written.
    rename(*second, u8s("甲股份公司"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(one("SELECT CLIENT_NAME FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = 'R1'"), u8s("甲股份公司"));
}
