// The value-list editor driven on the offscreen platform.
#include "../forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/DataSet.h"
#include "shell/codetables/SelectEditFormUnit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testhelpers::MessageResponder;

namespace {

// Tests the dialog that lists the values of one text field, where a user can search, add, change
// and delete values or pick one with OK. A test sets the rights, names the field, caption and
// table with SetEditTable(), and then shows the dialog. Two edits share one place: the search edit
// lies in front while browsing, the data edit while a value is typed. The outcome is read from
// result(), the dataset state and the table, and a picked value from the query's current row.
const char kTable[] = "QX_CLIENT_TEXT_FIELD1_TABLE";
const char kField[] = "CLIENT_TEXT_FIELD1";

class SelectEditFormTest : public FormsTest
{
protected:
    // The base constructor has already reset the program variables, so the date set here stays in
    // force for the test.
    SelectEditFormTest() { CurrentWorkingDate = QStringLiteral("2008-09-10"); }
    void open(TSelectEditForm &form)
    {
        // The rights are set on the form itself; no rights row is written for these tests.
        form.Rights.Add = form.Rights.Edit = form.Rights.Delete = true;
        ASSERT_TRUE(form.SetEditTable(kField, u8s("客户等级"), kTable));
        showActive(&form);
    }
    void type(QWidget *edit, const QString &text)
    {
        testhelpers::commitText(edit, text, false);
    }
    qint64 rows() { return db.value(QString("SELECT COUNT(*) FROM %1").arg(kTable)).toLongLong(); }
    void store(std::initializer_list<const char *> values)
    {
        for (const char *v : values)
            db.execValues(QString("INSERT INTO %1 (%2) VALUES (?)").arg(kTable, kField), {u8s(v)});
    }
    // The values the editor lists, in its order.
    QStringList listed(TSelectEditForm &form)
    {
        QStringList out;
        // Walks the open query, so a search filter applies to the result. It goes back to the
        // first row at the end, which makes that row the current one after the call.
        form.Query->First();
        for (; !form.Query->Eof(); form.Query->Next())
            out << form.Query->FieldByName(kField)->AsString();
        form.Query->First();
        return out;
    }
    void search(TSelectEditForm &form, const QString &text)
    {
        // Enter goes to the widget with the focus, so the search edit must have it before the key
        // is sent.
        form.QXEdit1->setFocus();
        form.QXEdit1->setText(text);
        pressKey(&form, Qt::Key_Return);
    }
    // The edit that lies on top where the two edits share their place.
    QWidget *frontEdit(TSelectEditForm &form)
    {
        // childAt() gives the topmost visible child at a point, so the centre of the shared place
        // tells which edit the user sees.
        return form.childAt(form.QXEdit1->geometry().center());
    }
};

TEST_F(SelectEditFormTest, OkOnAnEmptyListIsRefused)
{
    MessageResponder boxes;
    TSelectEditForm form;
    open(form);
    form.button_Ok->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("必须选择一个记录")});
    EXPECT_TRUE(form.isVisible());
    // 0 is also the value of QDialog::Rejected, so it is the visibility check that proves the
    // dialog is still open.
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
    EXPECT_EQ(boxes.texts(), QStringList{u8s("客户等级重复")});
    // The duplicate is refused but stays in the record being typed, and this open insert is what
    // blocks the close below.
    EXPECT_EQ(form.Query->State(), dsInsert);
    EXPECT_EQ(rows(), 1);

    // Closing while a value is being typed is refused; cancel, then OK picks the value.
    boxes.clear();
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(boxes.texts(), QStringList{u8s("必须保存或取消新增、修改的数据")});
    // Removes the unsaved duplicate, which leaves the first value as the current row for OK to
    // pick.
    form.button_cancel->click();
    form.button_Ok->click();
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    // The query can still be read after the dialog has been accepted; its current row is the
    // choice.
    EXPECT_EQ(form.Query->FieldByName(kField)->AsString(), u8s("甲等"));
}

TEST_F(SelectEditFormTest, OnlyTheValueListTablesAreOpened)
{
    TSelectEditForm form;
    // SetEditTable() answers false for a table outside the value lists, for a field paired with a
    // table it does not belong to, and for a list table's name with more text behind it.
    EXPECT_FALSE(form.SetEditTable("NAME_ID", "x", "SYS_ID_TABLE"));
    EXPECT_FALSE(form.SetEditTable("ENDPRODUCT_TEXT_FIELD1", "x", "QX_CENDPRODUCT_TEXT_FIELD2_TABLE"));
    EXPECT_FALSE(form.SetEditTable(kField, "x", QString(kTable) + " WHERE 1=1"));
}

TEST_F(SelectEditFormTest, EnterInTheSearchEditListsTheValuesContainingTheText)
{
    // Stored in another order than the one expected below, so the lists show that the editor sorts
    // them.
    store({"乙等", "甲级", "甲等", "50%"});
    MessageResponder boxes;
    TSelectEditForm form;
    open(form);
    EXPECT_EQ(form.Label1->text(), u8s("按回车键进行查找"));
    EXPECT_EQ(frontEdit(form), form.QXEdit1);

    struct Case { const char *typed; QStringList found; };
    // Blanks around the typed text are ignored, so " 甲 " finds both values with 甲. A typed "%"
    // finds "50%" alone, and "_" finds nothing because no value contains it.
    const Case cases[] = {
        {" 甲 ", {u8s("甲等"), u8s("甲级")}},
        {"等", {u8s("甲等"), u8s("乙等")}}, // value order is the code page's (pinyin) order
        {"丙", {}},
        {"%", {"50%"}},
        {"_", {}}, // typed wildcards match themselves
    };
    for (const Case &c : cases) {
        search(form, u8s(c.typed));
        EXPECT_EQ(listed(form), c.found) << c.typed;
        // The focus stays in the search edit, so another search can be typed at once.
        EXPECT_TRUE(testhelpers::holdsFocus(form.QXEdit1)) << c.typed;
    }
    EXPECT_EQ(form.result(), 0); // Enter searched, it did not press OK
    EXPECT_TRUE(form.isVisible());

    // The last search found nothing, so the four values listed next show that the button lifts the
    // filter.
    form.button_All->click();
    EXPECT_EQ(listed(form), (QStringList{"50%", u8s("甲等"), u8s("甲级"), u8s("乙等")}));
    // The search edit shows the current row's value.
    form.Query->Last();
    EXPECT_EQ(form.QXEdit1->text(), u8s("乙等"));
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(SelectEditFormTest, FunctionKeysDriveTheListAndF3WaitsForTheSave)
{
    MessageResponder boxes;
    TSelectEditForm form;
    open(form);
    pressKey(&form, Qt::Key_F5);
    ASSERT_EQ(form.Query->State(), dsInsert);
    EXPECT_EQ(form.Label1->text(), u8s("客户等级"));
    EXPECT_EQ(frontEdit(form), form.QXDBEdit1);
    EXPECT_FALSE(form.QXDBEdit1->isReadOnly());
    EXPECT_FALSE(form.button_Ok->isEnabled());
    type(form.QXDBEdit1, u8s("甲等"));
    // F3 stands for OK, which is disabled during an insert, so the value is neither saved nor
    // picked.
    pressKey(&form, Qt::Key_F3);
    EXPECT_EQ(form.Query->State(), dsInsert);
    EXPECT_EQ(form.result(), 0);
    pressKey(&form, Qt::Key_F12); // the close button is off while a value is typed
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Query->State(), dsInsert);
    pressKey(&form, Qt::Key_F8);
    EXPECT_EQ(form.Query->State(), dsBrowse);
    EXPECT_EQ(rows(), 1);
    // The saved value becomes the current row and is shown in the search edit, which is in front
    // again.
    EXPECT_EQ(form.QXEdit1->text(), u8s("甲等"));
    EXPECT_EQ(frontEdit(form), form.QXEdit1);
    EXPECT_TRUE(form.QXDBEdit1->isReadOnly());
    EXPECT_EQ(db.value(QString("SELECT CREATE_NAME || CREATE_DATE FROM %1").arg(kTable)).toString(),
              u8s("张三2008-09-10"));

    // F6 changes the value in place (the old value identifies the row), F9 cancels.
    pressKey(&form, Qt::Key_F6);
    ASSERT_EQ(form.Query->State(), dsEdit);
    // Selected so that the typed text replaces the old value and is not added to it.
    form.QXDBEdit1->selectAll();
    type(form.QXDBEdit1, u8s("乙等"));
    pressKey(&form, Qt::Key_F9);
    EXPECT_EQ(form.Query->State(), dsBrowse);
    pressKey(&form, Qt::Key_F6);
    form.QXDBEdit1->selectAll();
    type(form.QXDBEdit1, u8s("乙等"));
    pressKey(&form, Qt::Key_F8);
    // Read after the second F6: the first change was cancelled with F9, this one is saved and also
    // records the editor.
    EXPECT_EQ(db.value(QString("SELECT %1 || EDIT_NAME FROM %2").arg(kField, kTable)).toString(),
              u8s("乙等张三"));
    EXPECT_EQ(rows(), 1);

    // An empty value is refused with the caption.
    boxes.clear();
    pressKey(&form, Qt::Key_F5);
    pressKey(&form, Qt::Key_F8);
    EXPECT_EQ(boxes.texts(), QStringList{u8s("客户等级必须有一个值")});
    EXPECT_EQ(form.Query->State(), dsInsert);
    // The refused empty value is still an open insert; it is cancelled so that F7 deletes a stored
    // row.
    pressKey(&form, Qt::Key_F9);

    // F7 asks, then deletes.
    boxes.clear();
    boxes.answer(ui::MessageAnswer::Yes);
    pressKey(&form, Qt::Key_F7);
    EXPECT_EQ(boxes.texts(), QStringList{u8s("请确认是否删除 ?")});
    EXPECT_EQ(rows(), 0);

    pressKey(&form, Qt::Key_F12);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), int(QDialog::Rejected));
}

TEST_F(SelectEditFormTest, DoubleClickOnARowPicksIt)
{
    store({"乙等", "甲等"});
    TSelectEditForm form;
    open(form);
    // The mouse sends press, release, then the double click.
    const QPoint second = form.DBGrid->visualRect(form.DBGrid->model()->index(1, 0)).center();
    // Index 1 is the second row, which is 乙等 because 甲等 sorts before it. The events go to the
    // viewport, whose coordinates visualRect() uses.
    QTest::mouseClick(form.DBGrid->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(form.DBGrid->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_EQ(form.Query->FieldByName(kField)->AsString(), u8s("乙等"));
}

TEST_F(SelectEditFormTest, WithoutTheAddRightAValueCanStillBePicked)
{
    store({"甲等"});
    TSelectEditForm form;
    // open() would grant all three rights, so the setup is repeated here with the edit right
    // alone.
    form.Rights.Edit = true;
    ASSERT_TRUE(form.SetEditTable(kField, u8s("客户等级"), kTable));
    showActive(&form);
    EXPECT_FALSE(form.button_add->isEnabled());
    EXPECT_FALSE(form.button_delete->isEnabled());
    EXPECT_TRUE(form.button_edit->isEnabled());
    pressKey(&form, Qt::Key_F5);
    EXPECT_EQ(form.Query->State(), dsBrowse);
    ASSERT_TRUE(form.button_Ok->isEnabled());
    // Picking a value needs no add right: OK is enabled and F3 accepts the dialog.
    pressKey(&form, Qt::Key_F3);
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
}

} // namespace
