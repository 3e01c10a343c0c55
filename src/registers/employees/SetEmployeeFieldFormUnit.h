#pragma once
#include "registers/fields/SetFieldFormUnit.h"

// "员工资料字段设置窗口": the employee layout's 21 slots over the preview of the edit window.
class TSetEmployeeFieldForm : public TSetFieldForm
{
    Q_OBJECT
public:
    explicit TSetEmployeeFieldForm(QWidget *owner = nullptr);

protected:
    std::unique_ptr<TSelectFieldForm> CreateFieldDialog() override;
};
