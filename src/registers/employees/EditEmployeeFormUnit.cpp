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
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    QXChild->RestoreTop = 160;

    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedHeight(32);
    QXPanel1 = new QWidget(Panel4);
    QXPanel1->setObjectName(QStringLiteral("QXPanel1"));
    QXPanel1->setGeometry(15, 2, kBannerWidth, 28);
    Label24 = new TQX3DLabel(QXPanel1);
    Label24->setObjectName(QStringLiteral("Label24"));
    Label24->SetAutoSize(false);
    Label24->SetAlignment(Qt::AlignCenter);
    Label24->setGeometry(0, 4, kBannerWidth, 20);
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, Panel4);
    Panel1->setFixedHeight(146);

    // The button panel: the order number on the left, two rows of buttons.
    Panel2->setFixedHeight(72);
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
    QXDBEdit1->setFocusPolicy(Qt::ClickFocus);
    QXDBEdit1->setGeometry(72, 24, 100, 20);
    struct Place { TQXPanelButton *button; int left, top; };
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

void TEditEmployeeForm::ShowCurrentDepartment()
{
    if (!EditDataSet || !EditDataSet->Active())
        return;
    const QString code = EditDataSet->FieldByName(QStringLiteral("COMPANY_ID"))->AsString();
    ShowBanner(code.isEmpty() ? QString() : GetCompanyPathName(code));
}

// Centred on the main window, never above or left of the screen's corner.
void TEditEmployeeForm::CentreOnMainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *main = qobject_cast<QMainWindow *>(w);
        if (!main || !main->isVisible())
            continue;
        const QRect m = main->frameGeometry();
        move(std::max(0, m.x() + (m.width() - frameGeometry().width()) / 2),
             std::max(0, m.y() + (m.height() - frameGeometry().height()) / 2));
        return;
    }
}

void TEditEmployeeForm::FormShow()
{
    TFieldEditForm::FormShow();
    CentreOnMainWindow();
    LayoutFields();
    QString banner;
    if (EditDataSet && EditDataSet->Active()) {
        const QString code = EditDataSet->FieldByName(QStringLiteral("COMPANY_ID"))->AsString();
        if (!code.isEmpty())
            banner = GetCompanyPathName(code);
    }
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
    if (Editing())
        CodeEdit()->setFocus();
}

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
