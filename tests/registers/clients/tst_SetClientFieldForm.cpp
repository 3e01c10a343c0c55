// The client field settings: number and name locked, the address and note rows with their own
// buttons (the note stored as slot 26), and a changed caption written through the dialog.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "component/controls/QXEditUnit.h"
#include "registers/partners/PartnerRecordsUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "registers/fields/FieldConfigUnit.h"
#include "registers/partners/SetPartnerFieldFormUnit.h"

#include <QPushButton>
#include <QToolButton>

using testhelpers::whenModalShown;

namespace {

class SetClientFieldFormTest : public FormsTest
{
protected:
    SetClientFieldFormTest() { SeedDefaultRows(ClientFieldMember()); }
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

// The fixed kinds in a free slot: the number, name and note name the one slot they belong to;
// the address, which has its own row, is refused as a field already defined. Nothing written.
TEST_F(SetClientFieldFormTest, FixedKindsInAFreeSlotAreRefusedWithTheirOwnMessage)
{
    auto config = OpenSql("ZIVavuRiroRizi", "SELECT  *  FROM  SYS_CLIENT_FIELD_TABLE ORDER BY FIELD_ORDER");
    TSetClientFieldForm form;
    form.FieldData = config.get();
    showActive(&form);
    const QString before = GetSqlValue("ZIVavuRiroRizi", "SELECT GROUP_CONCAT(FIELD_NAME || FIELD_ORDER) FROM "
                                                         "SYS_CLIENT_FIELD_TABLE");
    struct Case { const char *kind; const char *message; };
    for (const Case &c : {Case{"编号字段", "第一个字段才能是\"编号字段\""},
                          Case{"名称字段", "第二个字段才能是\"名称字段\""},
                          Case{"备注字段", "最后一个字段才能是\"备注字段\""},
                          Case{"地址字段", "该字段已被定义为：客户地址\r\n不能重复定义"}}) {
        boxes.clear();
        whenModalShown([&c](QDialog *d) {
            auto *dialog = qobject_cast<TSelectClientFieldForm *>(d);
            ASSERT_NE(dialog, nullptr);
            dialog->QXEdit1->setText(u8s("新字段"));
            dialog->QXComboBox1->setCurrentText(u8s(c.kind));
            dialog->Button_ok->click();
            dialog->Button_Close->click();
        });
        form.SpeedButtons[12]->click();
        EXPECT_EQ(boxes.texts(), QStringList{u8s(c.message)}) << c.kind;
    }
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT GROUP_CONCAT(FIELD_NAME || FIELD_ORDER) FROM "
                                            "SYS_CLIENT_FIELD_TABLE"),
              before);
}

// As the dialog opens on a slot, the phone, the contact and the employee are typed and their
// input mode locked; a spare text stays free, the client kind is picked. Choosing another
// kind follows the kind's rules. The kind list is the twenty kinds and an empty entry.
TEST_F(SetClientFieldFormTest, PhoneContactAndEmployeeOpenTypedAndLocked)
{
    auto config = OpenSql("ZIVavuRiroRizi", "SELECT  *  FROM  SYS_CLIENT_FIELD_TABLE ORDER BY FIELD_ORDER");
    TSetClientFieldForm form;
    form.FieldData = config.get();
    showActive(&form);
    const struct
    {
        int slot;
        const char *kind, *mode;
        bool modeFree;
    } cases[] = {{4, "联系人员字段", "直接输入", false}, {5, "电话字段", "直接输入", false},
                 {6, "4字符字段", "直接输入", true},     {7, "客户类别字段", "选择输入", false},
                 {8, "主管员工字段", "直接输入", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.slot);
        bool seen = false;
        whenModalShown([&](QDialog *d) {
            auto *dialog = qobject_cast<TSelectClientFieldForm *>(d);
            ASSERT_NE(dialog, nullptr);
            seen = true;
            EXPECT_EQ(dialog->QXComboBox1->currentText(), u8s(c.kind));
            EXPECT_TRUE(dialog->QXComboBox1->isEnabled());
            EXPECT_EQ(dialog->QXComboBox2->currentText(), u8s(c.mode));
            EXPECT_EQ(dialog->QXComboBox2->isEnabled(), c.modeFree);
            ASSERT_EQ(dialog->QXComboBox1->count(), 21);
            EXPECT_EQ(dialog->QXComboBox1->itemText(19), u8s("客户类别字段"));
            EXPECT_EQ(dialog->QXComboBox1->itemText(20), QString());
            // Another kind picked: a spare text leaves the mode free.
            dialog->QXComboBox1->setCurrentText(u8s("1字符字段"));
            EXPECT_TRUE(dialog->QXComboBox2->isEnabled());
            dialog->Button_Close->click();
        });
        form.SpeedButtons[size_t(c.slot)]->click();
        EXPECT_TRUE(seen);
    }
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
}

} // namespace
