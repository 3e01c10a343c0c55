// The employee field settings window: slot buttons and the read-only preview.
#include "EmployeeTestSupport.h"

#include "component/controls/QXEditUnit.h"
#include "registers/employees/SelectEmployeeFieldFormUnit.h"
#include "registers/employees/SetEmployeeFieldFormUnit.h"

#include <QImage>
#include <QPushButton>
#include <QToolButton>

namespace {

using K = TFieldControlKind;

class SetEmployeeFieldFormTest : public EmployeeFieldsTest
{
protected:
    std::unique_ptr<TSetEmployeeFieldForm> open()
    {
        auto form = std::make_unique<TSetEmployeeFieldForm>();
        form->FieldData = configRows();
        showActive(form.get());
        return form;
    }
    // Assigns or clears slot `slot` through its dialog.
    void setSlot(TSetEmployeeFieldForm &form, int slot, const char *caption, const char *kind)
    {
        testhelpers::whenModalShown([=](QDialog *d) {
            auto *dialog = static_cast<TSelectEmployeeFieldForm *>(d);
            dialog->QXEdit1->setText(u8s(caption));
            if (kind)
                dialog->QXComboBox1->setCurrentText(u8s(kind));
            dialog->Button_ok->click();
        });
        form.SpeedButtons[std::size_t(slot)]->click();
    }
};

TEST_F(SetEmployeeFieldFormTest, TheDefaultRowsCaptionTheirButtonsAndPlaceThePreview)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), u8s("员工资料字段设置窗口"));
    EXPECT_EQ(form->size(), QSize(809, 230));
    const char *captions[22] = {nullptr, "员工编号", "员工姓名", "性别", "出生日期", "身份证号",
                                "文化水平", "技术职称", "工作职务", "任职日期", "联系电话",
                                "养老保险", "医疗保险", "未定义", "未定义", "未定义", "未定义",
                                "未定义", "未定义", "未定义", "未定义", "备注"};
    for (int n = 1; n <= 21; ++n)
        EXPECT_EQ(form->SpeedButtons[std::size_t(n)]->text(), u8s(captions[n])) << n;
    // Buttons: lefts 0/196/398/600, tops by row, 65 wide in the first column, 70 elsewhere.
    struct Geo { int slot, left, top, width; };
    for (const Geo &g : std::initializer_list<Geo>{{1, 0, 10, 65}, {2, 196, 10, 70}, {7, 398, 30, 70},
                                                   {12, 600, 50, 70}, {17, 0, 90, 65},
                                                   {21, 0, 110, 65}})
        EXPECT_EQ(form->SpeedButtons[std::size_t(g.slot)]->geometry(), QRect(g.left, g.top, g.width, 20))
            << g.slot;
    struct Preview { const char *field; K kind; QRect rect; };
    for (const Preview &p : std::initializer_list<Preview>{
             {"EMPLOYEE_ID", K::Plain, {63, 10, 135, 20}},
             {"EMPLOYEE_NAME", K::Plain, {264, 10, 135, 20}},
             {"EMPLOYEE_TEXT_FIELD1", K::ValueList, {466, 10, 135, 20}},
             {"EMPLOYEE_DATE_FIELD1", K::Date, {668, 10, 135, 20}},
             {"EMPLOYEE_TEXT_FIELD2", K::Plain, {63, 30, 135, 20}},
             {"EMPLOYEE_NUMBER_FIELD2", K::Number, {668, 50, 135, 20}},
             {"EMPLOYEE_TEXT_NOTE", K::Plain, {63, 109, 740, 20}}}) {
        QWidget *w = form->PreviewControl(p.field, p.kind);
        ASSERT_NE(w, nullptr) << p.field;
        EXPECT_EQ(w->geometry(), p.rect) << p.field;
        EXPECT_TRUE(w->isVisible()) << p.field;
    }
    // The control a text field's mode does not use, and unused fields, lie out of view.
    EXPECT_EQ(form->PreviewControl("EMPLOYEE_TEXT_FIELD1", K::Plain)->y(), 1000);
    EXPECT_FALSE(form->PreviewControl("EMPLOYEE_TEXT_FIELD7", K::Plain)->isVisible());
    // Read-only: typing changes nothing.
    auto *preview = qobject_cast<TQXDBEdit *>(form->PreviewControl("EMPLOYEE_TEXT_FIELD2", K::Plain));
    EXPECT_TRUE(preview->ReadOnly());
    EXPECT_FALSE(form->Changed);

    const QString png = testhelpers::grabToPng(form.get(), "set_employee_field_form");
    EXPECT_FALSE(QImage(png).isNull());
}

TEST_F(SetEmployeeFieldFormTest, ARowWhoseModeDoesNotFitItsFieldLeavesItsSlotUndefined)
{
    configure({{"EMPLOYEE_ID", "员工编号", "T", 1}, {"EMPLOYEE_NAME", "员工姓名", "T", 2},
               {"EMPLOYEE_TEXT_FIELD1", "性别", "D", 3}, {"EMPLOYEE_NUMBER_FIELD1", "工资", "DT", 4},
               {"EMPLOYEE_TEXT_NOTE", "备注", "DT", 22}});
    auto form = open();
    EXPECT_EQ(form->SpeedButtons[3]->text(), u8s("未定义"));
    EXPECT_EQ(form->SpeedButtons[4]->text(), u8s("未定义"));
    EXPECT_EQ(form->SpeedButtons[21]->text(), u8s("备注")); // the note is found by its name
    EXPECT_FALSE(form->PreviewControl("EMPLOYEE_TEXT_FIELD1", K::Plain)->isVisible());
}

TEST_F(SetEmployeeFieldFormTest, AConfirmedSlotUpdatesItsButtonAndPreview)
{
    auto form = open();
    setSlot(*form, 13, "籍贯", "7字符字段");
    EXPECT_EQ(form->SpeedButtons[13]->text(), u8s("籍贯"));
    QWidget *placed = form->PreviewControl("EMPLOYEE_TEXT_FIELD7", K::Plain);
    EXPECT_EQ(placed->geometry(), QRect(63, 70, 135, 20));
    EXPECT_TRUE(placed->isVisible());

    // A cleared slot reads "未定义" and its preview control goes at once.
    setSlot(*form, 5, "", nullptr);
    EXPECT_EQ(form->SpeedButtons[5]->text(), u8s("未定义"));
    EXPECT_FALSE(form->PreviewControl("EMPLOYEE_TEXT_FIELD2", K::Plain)->isVisible());
    EXPECT_TRUE(form->Changed);
    EXPECT_TRUE(stored("EMPLOYEE_TEXT_FIELD2").isEmpty());

    // Another field in a used slot takes the old one's place (the slot's mode, a value list,
    // carries over to the new text field); the old control goes.
    setSlot(*form, 6, "学位", "9字符字段");
    QWidget *front = form->Panel1->childAt(QPoint(264 + 60, 30 + 10));
    QWidget *newer = form->PreviewControl("EMPLOYEE_TEXT_FIELD9", K::ValueList);
    EXPECT_TRUE(front == newer || newer->isAncestorOf(front));
    EXPECT_FALSE(form->PreviewControl("EMPLOYEE_TEXT_FIELD3", K::ValueList)->isVisible());
}

} // namespace
