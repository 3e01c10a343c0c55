/*
 * Builds the window for one employee on top of the data-driven base form: a department banner
 * above, the configured fields in the middle, and the order number with two rows of buttons below.
 * The opener sets DeptId, DeptName, AddOnShow and EditOnShow before showing; FormShow reads them
 * to choose the banner and to start an add or an edit. The click handlers let the base do the
 * record work on the shared EditDataSet and then bring the banner, department code or focus into
 * line with it.
 */
#include "registers/employees/EditEmployeeFormUnit.h"

#include "Fun/QXQueryUnit.h"
#include "Fun/QXTreeUnit.h"
#include "platform/data/Field.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "platform/text/Utf8.h"
#include "registers/employees/EmployeeFieldsUnit.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>

namespace {

constexpr int kBannerWidth = 777;

} // namespace

TEditEmployeeForm::TEditEmployeeForm(QWidget *owner)
    : TFieldEditForm(EmployeeFieldMember(), owner)
{
    setObjectName(QStringLiteral("EditEmployeeForm"));
    setWindowTitle(u8("员工资料录入编辑窗口"));
    // This and the fixed heights and positions below are set in the constructor, before FormShow
    // calls LayoutFields to place the configured fields.
    QXChild->RestoreTop = 160;

    const TBanner banner = AddBanner(QStringLiteral("Label24"), kBannerWidth);
    Panel4 = banner.Strip;
    QXPanel1 = banner.Panel;
    Label24 = banner.Label;
    Panel1->setFixedHeight(146);

    // The button panel: the order number on the left, two rows of buttons.
    Panel2->setFixedHeight(72);
    // A layout still installed on the panel would override the setGeometry calls below. Deleting a
    // QLayout leaves the panel's widgets alive, so the buttons can be placed by hand.
    delete Panel2->layout();
    OrderLabel = new QLabel(u8("排列序号"), Panel2);
    OrderLabel->setObjectName(QStringLiteral("OrderLabel"));
    OrderLabel->setGeometry(10, 26, 60, 16);
    QXDBEdit1 = new TQXDBEdit(Panel2);
    QXDBEdit1->setObjectName(QStringLiteral("QXDBEdit1"));
    QXDBEdit1->SetEditType(etInteger);
    QXDBEdit1->SetMaxLength(8);
    QXDBEdit1->SetDataField(QStringLiteral("EMPLOYEE_ORDER_ID"));
    QXDBEdit1->SetDataSource(DS.get());
    // ClickFocus keeps the order number out of the Tab sequence; it is reached with the mouse.
    QXDBEdit1->setFocusPolicy(Qt::ClickFocus);
    QXDBEdit1->setGeometry(72, 24, 100, 20);
    struct Place { TQXPanelButton *button; int left, top; };
    // Five columns 75 apart starting at 216 and two rows at 9 and 36. With buttons of 75 by 27 the
    // cells touch: 216 + 75 = 291 and 9 + 27 = 36, so a changed button size needs new positions
    // too.
    for (const Place &p : {Place{Button_add, 216, 9}, Place{button_edit, 291, 9},
                           Place{button_delete, 366, 9}, Place{button_save, 441, 9},
                           Place{button_cancel, 516, 9}, Place{button1_first, 216, 36},
                           Place{button1_prior, 291, 36}, Place{button1_next, 366, 36},
                           Place{button1_last, 441, 36}, Place{button_close, 516, 36}})
        p.button->setGeometry(p.left, p.top, 75, 27);
    // No print and no OK in this window, so F11 and F3 do nothing.
    Button_Print->hide();
    button_Ok->hide();

    setFixedSize(807, 250);
}

TEditEmployeeForm::~TEditEmployeeForm() = default;

void TEditEmployeeForm::ShowBanner(const QString &text)
{
    Label24->SetCaption(text);
}

// Reads the code from the current record, so it must run after the data set has moved. A record
// without a department blanks the banner instead of keeping the previous name.
void TEditEmployeeForm::ShowCurrentDepartment()
{
    if (!EditDataSet || !EditDataSet->Active())
        return;
    const QString code = EditDataSet->FieldByName(QStringLiteral("COMPANY_ID"))->AsString();
    ShowBanner(code.isEmpty() ? QString() : GetCompanyPathName(code));
}

void TEditEmployeeForm::FormShow()
{
    // The base runs first, and the fields are laid out before an add or edit begins, because both
    // handlers put the focus into the code control.
    TFieldEditForm::FormShow();
    CentreOnMainWindow();
    LayoutFields();
    QString banner;
    if (EditDataSet && EditDataSet->Active()) {
        const QString code = EditDataSet->FieldByName(QStringLiteral("COMPANY_ID"))->AsString();
        if (!code.isEmpty())
            banner = GetCompanyPathName(code);
    }
    // An empty list or a record without a department falls back to the department the window was
    // opened for.
    ShowBanner(banner.isEmpty() ? DeptName : banner);
    if (AddOnShow)
        Button_addClick(this);
    if (EditOnShow)
        button_editClick(this);
    if (Editing())
        CodeEdit()->setFocus();
}

void TEditEmployeeForm::Button_addClick(QObject *sender)
{
    if (!EditDataSet || !EditDataSet->Active())
        return;
    // The base handler starts the new record; the department is written afterwards so that it
    // lands in that record and not in the one shown before.
    TFieldEditForm::Button_addClick(sender);
    ShowBanner(DeptName);
    EditDataSet->FieldByName(QStringLiteral("COMPANY_ID"))->SetAsString(DeptId);
    // The register's list carries the department's name beside its code.
    if (TField *name = EditDataSet->FindField(QStringLiteral("COMPANY_DEPT_NAME")))
        name->SetAsString(DeptName);
    HandCheckControl(CodeEdit());
    CodeEdit()->setFocus();
}

void TEditEmployeeForm::button_editClick(QObject *sender)
{
    TFieldEditForm::button_editClick(sender);
    CodeEdit()->setFocus();
}

// The four navigation handlers share one pattern: the base moves first, then the banner is read
// again, since neighbouring records can belong to different departments when the list covers a
// whole subtree.
void TEditEmployeeForm::button1_firstClick(QObject *sender)
{
    TFieldEditForm::button1_firstClick(sender);
    ShowCurrentDepartment();
}

void TEditEmployeeForm::button1_priorClick(QObject *sender)
{
    TFieldEditForm::button1_priorClick(sender);
    ShowCurrentDepartment();
}

void TEditEmployeeForm::button1_nextClick(QObject *sender)
{
    TFieldEditForm::button1_nextClick(sender);
    ShowCurrentDepartment();
}

void TEditEmployeeForm::button1_lastClick(QObject *sender)
{
    TFieldEditForm::button1_lastClick(sender);
    ShowCurrentDepartment();
}
