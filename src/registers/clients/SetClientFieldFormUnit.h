#pragma once
#include "registers/fields/SelectFieldFormUnit.h"
#include "registers/fields/SetFieldFormUnit.h"

// "客户资料字段设置窗口": the client layout's 22 slot buttons (number and name locked, the
// address row 21 and the note row 22, stored as slot 26) over the preview of the edit window.
class TSetClientFieldForm : public TSetFieldForm
{
    Q_OBJECT
public:
    explicit TSetClientFieldForm(QWidget *owner = nullptr);

protected:
    std::unique_ptr<TSelectFieldForm> CreateFieldDialog() override;
};

// The one-field dialog of the client layout.
class TSelectClientFieldForm : public TSelectFieldForm
{
    Q_OBJECT
public:
    explicit TSelectClientFieldForm(QWidget *owner = nullptr);
};
