#pragma once
#include "registers/fields/SelectFieldFormUnit.h"

// The one-field dialog of the employee layout.
class TSelectEmployeeFieldForm : public TSelectFieldForm
{
    Q_OBJECT
public:
    explicit TSelectEmployeeFieldForm(QWidget *owner = nullptr);
};
