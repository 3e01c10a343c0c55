// The client field settings: number and name locked, the address and note rows with their own
// buttons (the note stored as slot 26), and a changed caption written through the dialog.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "component/controls/QXEditUnit.h"
#include "registers/clients/ClientRecordsUnit.h"
#include "registers/clients/SetClientFieldFormUnit.h"

#include <QPushButton>
#include <QToolButton>

using testhelpers::whenModalShown;

namespace {

class SetClientFieldFormTest : public FormsTest
{
protected:
    SetClientFieldFormTest() { SeedClientFieldRows(); }
    testhelpers::MessageResponder boxes;
};

TEST_F(SetClientFieldFormTest, LockedNumberAndNameAndTheNoteStoredAsSlot26)
{
    auto config = OpenSql("ZIVavuRiroRizi", "SELECT  *  FROM  SYS_CLIENT_FIELD_TABLE ORDER BY FIELD_ORDER");
    TSetClientFieldForm form;
    form.FieldData = config.get();
    showActive(&form);
    EXPECT_EQ(form.size(), QSize(809, 252));
    ASSERT_EQ(form.SpeedButtons.size(), 23u);
    EXPECT_FALSE(form.SpeedButtons[1]->isEnabled());
    EXPECT_FALSE(form.SpeedButtons[2]->isEnabled());
    EXPECT_EQ(form.SpeedButtons[1]->text(), u8s("客户编号"));
    EXPECT_EQ(form.SpeedButtons[7]->text(), u8s("客户类别"));
    EXPECT_EQ(form.SpeedButtons[21]->text(), u8s("客户地址"));
    EXPECT_EQ(form.SpeedButtons[22]->text(), u8s("客户备注"));
    EXPECT_EQ(form.SpeedButtons[22]->y(), 130);

    whenModalShown([](QDialog *d) {
        auto *dialog = qobject_cast<TSelectClientFieldForm *>(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->FieldOrder, "26");
        EXPECT_EQ(dialog->QXEdit1->text(), u8s("客户备注"));
        dialog->QXEdit1->setText(u8s("备注"));
        dialog->Button_ok->click();
    });
    form.SpeedButtons[22]->click();
    EXPECT_TRUE(form.Changed);
    EXPECT_EQ(form.SpeedButtons[22]->text(), u8s("备注"));
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT FIELD_DISPLAY_NAME || '|' || FIELD_ORDER FROM "
                                            "SYS_CLIENT_FIELD_TABLE WHERE FIELD_NAME = 'CLIENT_TEXT_NOTE'"),
              u8s("备注|26"));
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
}

} // namespace
