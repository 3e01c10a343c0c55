#pragma once
#include "registers/fields/FieldConfigUnit.h"

// The employee member of the configurable fields: SYS_EMPLOYEE_FIELD_TABLE over the columns of
// QX_EMPLOYEE_TABLE, 21 slots (code in 1, name in 2, note in 21; 3 to 20 free for 12 text,
// 4 date and 6 number columns).
const TFieldMember &EmployeeFieldMember();

// The program-wide captions of the employee columns: the code and name captions are the ones
// read at start-up (EmployeeIdCaption, EmployeeNameCaption), the others as the register last
// read them from the configuration; a column without one gives its default caption.
QString EmployeeFieldCaption(const QString &fieldName);
void SetEmployeeFieldCaption(const QString &fieldName, const QString &caption);
