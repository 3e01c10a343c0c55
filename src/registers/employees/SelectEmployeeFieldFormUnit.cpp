/*
 * Ties the shared one-field dialog to the employee field set and names the window.
 */
#include "registers/employees/SelectEmployeeFieldFormUnit.h"

#include "registers/employees/EmployeeFieldsUnit.h"

TSelectEmployeeFieldForm::TSelectEmployeeFieldForm(QWidget *owner)
    : TSelectFieldForm(EmployeeFieldMember(), owner)
{
    setObjectName(QStringLiteral("SelectEmployeeFieldForm"));
}
