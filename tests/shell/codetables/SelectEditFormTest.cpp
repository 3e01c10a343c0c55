// The value-list editor driven on the offscreen platform.
#include "../forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "component/QXEditUnit.h"
#include "platform/data/DataSet.h"
#include "shell/SelectEditFormUnit.h"

#include <QInputMethodEvent>
#include <QPushButton>

using testhelpers::MessageResponder;

namespace {

const char kTable[] = "QX_CLIENT_TEXT_FIELD1_TABLE";
const char kField[] = "CLIENT_TEXT_FIELD1";

class SelectEditFormTest : public FormsTest
{
protected:
    SelectEditFormTest() { CurrentWorkingDate = QStringLiteral("2008-09-10"); }
    // The rights are granted before the table is set, and the tests rely on them to add values. A
    // failed ASSERT in here ends this helper but not the calling test, which is why a test may
    // check the button and the query again.
    void open(TSelectEditForm &form)
    {
        form.Rights.Add = form.Rights.Edit = form.Rights.Delete = true;
        ASSERT_TRUE(form.SetEditTable(kField, u8s("客户等级"), kTable));
        showActive(&form);
    }
    // Commits the text in one piece, as an input method does, so Chinese text needs no key events.
    // The event goes straight to the widget given.
    void type(QWidget *edit, const QString &text)
    {
        edit->setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(edit, &commit);
    }
    qint64 rows() { return db.value(QString("SELECT COUNT(*) FROM %1").arg(kTable)).toLongLong(); }
};

TEST_F(SelectEditFormTest, OkOnAnEmptyListIsRefused)
{
    MessageResponder boxes;
    TSelectEditForm form;
    open(form);
    form.button_Ok->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("必须选择一个记录")});
    EXPECT_TRUE(form.isVisible());
    // A result of 0 is also what a rejected dialog returns, so it is the visibility check above
    // that shows the form was not closed.
    EXPECT_EQ(form.result(), 0);
    EXPECT_EQ(form.windowTitle(), u8s("客户等级数据选择编辑窗口"));
}

TEST_F(SelectEditFormTest, ADuplicateValueIsRefusedAndTheFirstKept)
{
    MessageResponder boxes;
    TSelectEditForm form;
    open(form);
    ASSERT_TRUE(form.button_add->isEnabled());
    ASSERT_TRUE(form.Query->Active());
    form.button_add->click();
    ASSERT_EQ(boxes.texts(), QStringList{});
    ASSERT_EQ(form.Query->State(), dsInsert);
    type(form.QXDBEdit1, u8s("甲等"));
    form.button_save->click();
    EXPECT_EQ(form.Query->State(), dsBrowse);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(boxes.count(), 0);

    form.button_add->click();
    type(form.QXDBEdit1, u8s("甲等"));
    form.button_save->click();
    // The message starts with the caption that `open` handed to `SetEditTable`. The refused row
    // stays in insert state, unsaved, so the table still counts one row.
    EXPECT_EQ(boxes.texts(), QStringList{u8s("客户等级重复")});
    EXPECT_EQ(form.Query->State(), dsInsert);
    EXPECT_EQ(rows(), 1);

    // Closing while a value is being typed is refused; cancel, then OK picks the value.
    boxes.clear();
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(boxes.texts(), QStringList{u8s("必须保存或取消新增、修改的数据")});
    form.button_cancel->click();
    form.button_Ok->click();
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    // After the cancel the query stands on the saved row again, and the caller reads the picked
    // value from there.
    EXPECT_EQ(form.Query->FieldByName(kField)->AsString(), u8s("甲等"));
}

TEST_F(SelectEditFormTest, OnlyTheValueListTablesAreOpened)
{
    TSelectEditForm form;
    EXPECT_FALSE(form.SetEditTable("NAME_ID", "x", "SYS_ID_TABLE"));
    EXPECT_FALSE(form.SetEditTable("ENDPRODUCT_TEXT_FIELD1", "x", "QX_CENDPRODUCT_TEXT_FIELD1_TABLE"));
    // The right table name with more SQL behind it must not match: the name is compared whole, not
    // by its beginning.
    EXPECT_FALSE(form.SetEditTable(kField, "x", QString(kTable) + " WHERE 1=1"));
}

} // namespace
