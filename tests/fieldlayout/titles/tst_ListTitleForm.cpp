// The title dialog of the provider's contact and affair lists, opened by "修改标题" of their
// layout windows, and the client's configuration of it.
#include "Fun/QXOwnerCaptionsUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "component/controls/QXEditUnit.h"
#include "fieldlayout/members/ProviderLayoutMembersUnit.h"
#include "fieldlayout/titles/SetListTitleFormUnit.h"
#include "fieldlayout/windows/ProviderLayoutFormsUnit.h"
#include "shell/forms/FormsTestSupport.h"

#include <QPushButton>

using testhelpers::whenModalShown;

namespace {

class ListTitleTest : public FormsTest
{
protected:
    ListTitleTest() { SeedDefaultRows(ProviderTruckFieldMember()); }
    ~ListTitleTest() override { ResetOwnerCaptions(); }

    QString setting(const char *name)
    {
        return GetSqlValue("ZIVavuRiroRizi",
                           "SELECT GROUP_CONCAT(AUTO_ID, '/') FROM SYS_ID_TABLE WHERE NAME_ID = ?",
                           {u8s(name)});
    }

    // Opens a layout window modally as its list does, presses "修改标题" and runs `title` on
    // the title dialog; true when the layout window closed.
    template <class Window>
    bool retitle(const std::function<void(TSetListTitleForm *)> &title)
    {
        auto rows = OpenSql("ZIVavuRiroRizi", "SELECT * FROM SYS_PROVIDER_TRUCK_FIELD_TABLE ORDER BY FIELD_ORDER");
        Window window;
        window.FieldData = rows.get();
        bool titleShown = false;
        whenModalShown([&](QDialog *) {
            whenModalShown([&](QDialog *d) {
                auto *dialog = qobject_cast<TSetProvidreTitleNameForm *>(d);
                ASSERT_NE(dialog, nullptr);
                titleShown = true;
                title(dialog);
            });
            window.BitBtn1->click();
        });
        const int result = window.exec();
        EXPECT_TRUE(titleShown);
        EXPECT_TRUE(window.BitBtn1->isEnabled());
        return result == QDialog::Rejected && !window.isVisible();
    }

    testhelpers::MessageResponder boxes;
};

TEST_F(ListTitleTest, ABlankTitleIsRefusedAndATrimmedOneRenamesTheContactList)
{
    EXPECT_TRUE(retitle<TSetProviderTruckFieldForm>([this](TSetListTitleForm *d) {
        EXPECT_EQ(d->windowTitle(), u8s("标题编辑修改窗口"));
        EXPECT_EQ(d->QXEdit1->text(), u8s("厂商联系人员"));
        d->QXEdit1->setText("   ");
        d->Button_ok->click();
        EXPECT_EQ(boxes.texts(), QStringList{u8s("必须输入标题")});
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(setting("厂商联系人员"), "");
        d->QXEdit1->setText(u8s("  联系人  "));
        d->Button_ok->click();
        EXPECT_FALSE(d->isVisible());
    }));
    EXPECT_EQ(setting("厂商联系人员"), u8s("联系人"));
    EXPECT_EQ(ProviderTruckTitle, u8s("联系人"));
    EXPECT_EQ(ProviderDemandTitle, u8s("厂商相关事物"));

    // A second rename (by Esc, which saves) rewrites the same row, still named by the default.
    TSetProviderTruckFieldForm window;
    EXPECT_EQ(window.windowTitle(), u8s("联系人资料字段设置窗口"));
    EXPECT_TRUE(retitle<TSetProviderTruckFieldForm>([](TSetListTitleForm *d) {
        EXPECT_EQ(d->QXEdit1->text(), u8s("联系人"));
        d->QXEdit1->setText(u8s("往来人员"));
        pressKey(d, Qt::Key_Escape);
    }));
    EXPECT_EQ(setting("厂商联系人员"), u8s("往来人员"));
    EXPECT_EQ(GetSetting(u8s("厂商联系人员")), u8s("往来人员"));
    EXPECT_EQ(ProviderTruckTitle, u8s("往来人员"));
}

TEST_F(ListTitleTest, ClosingTheTitleDialogSavesNothingAndStillClosesTheLayoutWindow)
{
    EXPECT_TRUE(retitle<TSetProviderDemandFieldForm>([](TSetListTitleForm *d) {
        EXPECT_EQ(d->QXEdit1->text(), u8s("厂商相关事物"));
        EXPECT_EQ(d->DemandTitle, u8s("厂商相关事物"));
        EXPECT_EQ(d->TruckTitle, "");
        d->QXEdit1->setText(u8s("事务"));
        d->Button_Close->click();
    }));
    EXPECT_EQ(setting("厂商相关事物"), "");
    EXPECT_EQ(ProviderDemandTitle, u8s("厂商相关事物"));
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(ListTitleTest, TheAffairWindowRenamesTheAffairList)
{
    EXPECT_TRUE(retitle<TSetProviderDemandFieldForm>([](TSetListTitleForm *d) {
        d->QXEdit1->setText(u8s("往来事务"));
        d->Button_ok->click();
    }));
    EXPECT_EQ(setting("厂商相关事物"), u8s("往来事务"));
    EXPECT_EQ(ProviderDemandTitle, u8s("往来事务"));
    EXPECT_EQ(setting("厂商联系人员"), "");
}

// A save the database refuses says so; the title in use stays and the dialog closes.
TEST_F(ListTitleTest, ARefusedSaveKeepsTheTitleInUse)
{
    db.exec("CREATE TRIGGER refuse BEFORE INSERT ON SYS_ID_TABLE BEGIN SELECT RAISE(ABORT, 'refused'); END");
    TSetProvidreTitleNameForm dialog;
    dialog.TruckTitle = ProviderTruckTitle;
    whenModalShown([&](QDialog *) {
        dialog.QXEdit1->setText(u8s("联系人"));
        dialog.Button_ok->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(boxes.texts(), QStringList{u8s("参数保存过程发生错误")});
    EXPECT_EQ(ProviderTruckTitle, u8s("厂商联系人员"));
}

// The client's lists use the same dialog under their own settings.
TEST_F(ListTitleTest, TheClientDialogRenamesTheClientLists)
{
    TSetClientTitleNameForm dialog;
    dialog.DemandTitle = ClientDemandTitle;
    whenModalShown([&](QDialog *) {
        EXPECT_EQ(dialog.QXEdit1->text(), u8s("客户相关事物"));
        // The window's places: client area, edit and the two buttons.
        EXPECT_EQ(dialog.size(), QSize(301, 153));
        EXPECT_EQ(dialog.font().pixelSize(), 12);
        EXPECT_EQ(dialog.QXEdit1->size(), QSize(145, 20));
        EXPECT_EQ(dialog.Button_ok->mapTo(&dialog, QPoint(0, 0)).x(), 72);
        EXPECT_EQ(dialog.Button_Close->mapTo(&dialog, QPoint(0, 0)).x(), 152);
        EXPECT_EQ(dialog.Button_ok->size(), QSize(75, 25));
        EXPECT_EQ(dialog.Button_Close->size(), QSize(75, 25));
        EXPECT_LE(dialog.Button_ok->mapTo(&dialog, QPoint(0, 25)).y(), 153);
        testhelpers::grabToPng(&dialog, "client_title_dialog");
        // Control characters at the ends go with the blanks.
        dialog.QXEdit1->setText(QStringLiteral("\t ") + u8s("客户往来") + QStringLiteral("\x01 "));
        dialog.Button_ok->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(setting("客户相关事物"), u8s("客户往来"));
    EXPECT_EQ(ClientDemandTitle, u8s("客户往来"));
    EXPECT_EQ(ProviderDemandTitle, u8s("厂商相关事物"));
}

} // namespace
