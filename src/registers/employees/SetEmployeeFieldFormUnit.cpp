/*
 * Runs the shared slot window on the employee field set; CreateFieldDialog supplies the matching
 * one-field dialog, which has this window as its parent.
 */
#include "registers/employees/SetEmployeeFieldFormUnit.h"

#include "registers/employees/EmployeeFieldsUnit.h"
#include "registers/employees/SelectEmployeeFieldFormUnit.h"

TSetEmployeeFieldForm::TSetEmployeeFieldForm(QWidget *owner)
    : TSetFieldForm(EmployeeFieldMember(), owner)
{
    setObjectName(QStringLiteral("SetEmployeeFieldForm"));
    setWindowTitle(QString::fromUtf8("员工资料字段设置窗口"));
}

std::unique_ptr<TSelectFieldForm> TSetEmployeeFieldForm::CreateFieldDialog()
{
    return std::make_unique<TSelectEmployeeFieldForm>(this);
}
