// The points windows reached from the client register: the edit window's "数据更改" opens the
// change log of its client, whose saved change the register's list shows; the register's gift
// opener shows the gifts of its current client.
#include "PointsTestSupport.h"

#include "component/controls/QXEditUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "registers/clients/ClientFormUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "registers/clients/EditClientFormUnit.h"
#include "registers/points/SelectClientChangeFormUnit.h"
#include "registers/points/ShowCardGiftFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QLabel>
#include <QPushButton>

using testhelpers::whenModalShown;

namespace {

// Fixture whose constructor leaves the client register open and active, so each test starts with a
// loaded list. Both tests drive nested modal windows, and a click that opens one returns only
// after it has closed. The handler for a window must therefore be armed before the click that
// opens it.
class ClientPointsLinksTest : public PointsWindowTest
{
protected:
    ClientPointsLinksTest()
    {
        InstallComponentDialogs();
        const QString y = u8s("是");
        grant(1, 1, {y, y, y, y, y, y, y}); // 客户资料录入编辑
        db.exec(u8s("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, PRIOR_ID, "
                    "ORDER_ID) VALUES ('001', '华东', 'G001', 1)"));
        form = std::make_unique<TClientForm>();
        // Armed before showActive because showing the register raises a modal question; without an
        // answer waiting, the constructor would hang there.
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
        showActive(form.get());
        testhelpers::processEvents();
    }
    std::unique_ptr<TClientForm> form;
};

TEST_F(ClientPointsLinksTest, TheEditWindowsChangeButtonOpensTheLogOfItsClient)
{
    // The edit window works on the register's current row, so the row is chosen first.
    ASSERT_TRUE(form->Query->Locate("CLIENT_RECORD_ID", QStringLiteral("C1")));
    QString title;
    bool held = false, again = false;
    // The register's 编辑F6 opens the edit window over its list.
    testhelpers::whenModalShownAs<TEditClientForm>([&](TEditClientForm *edit) {
        ASSERT_NE(edit->button_Change, nullptr);
        ASSERT_TRUE(edit->button_Change->isEnabled());
        // The handlers nest in the order the dialogs appear: find, sort, log. Each one arms the
        // next before its own dialog has returned to its caller.
        whenModalShown([&](QDialog *find) {
            whenModalShown([&](QDialog *sort) {
                sort->done(QDialog::Rejected);
                whenModalShown([&](QDialog *d) {
                    // The cast is unchecked and holds only because the log is the third dialog to
                    // appear.
                    auto *log = static_cast<TSelectClientChangeForm *>(d);
                    title = log->TitleText;
                    held = !edit->button_Change->isEnabled();
                    log->button_add->click();
                    // The typed figure is the new balance, not a difference: C1 starts at 100, so
                    // the row reads 100 to 60.
                    testhelpers::commitText(log->AfterEdit, "60");
                    log->button_save->click();
                    log->button_close->click();
                });
            });
            find->reject();
        });
        edit->button_Change->click();
        // Read after click() has returned, by which time the log is closed.
        again = edit->button_Change->isEnabled();
        edit->button_close->click();
    });
    form->button_edit->click();
    EXPECT_EQ(title, ClientFieldCaption("CLIENT_ID") + u8s(":001 ") + ClientFieldCaption("CLIENT_NAME") +
                         u8s(":甲公司"));
    EXPECT_TRUE(held);  // held while the log is up
    EXPECT_TRUE(again); // and back after it
    EXPECT_EQ(balance("C1"), "60");
    EXPECT_EQ(form->Query->FieldByName("CLIENT_INTEGRAL")->AsString(), "60");
    // Joining with || turns a real number into text with its decimal, hence 60.0 here and 60
    // above.
    EXPECT_EQ(one("SELECT CLIENT_INTEGRAL_BEFORE || '>' || CLIENT_INTEGRAL_AFTER FROM QX_CLIENT_CHANGE_TABLE"),
              "100.0>60.0");
}

TEST_F(ClientPointsLinksTest, TheRegistersGiftButtonShowsTheGiftsOfItsClient)
{
    gift("G1", "C2", "茶叶", 30);
    ASSERT_TRUE(form->Query->Locate("CLIENT_RECORD_ID", QStringLiteral("C2")));
    QString header;
    // Starts at -1 so that a handler that never ran fails the check at the end.
    int rows = -1;
    whenModalShown([&](QDialog *d) {
        auto *gifts = static_cast<TShowCardGiftForm *>(d);
        header = gifts->ClientIdLabel->text() + '|' + gifts->ClientNameLabel->text();
        rows = gifts->Query->RecordCount();
        gifts->button_close->click();
    });
    QPushButton *button = form->StripButton(QStringLiteral("SpeedButton6"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), u8s("礼品赠送资料"));
    button->click();
    EXPECT_EQ(header, u8s("002|乙公司"));
    EXPECT_EQ(rows, 1);
}

} // namespace
