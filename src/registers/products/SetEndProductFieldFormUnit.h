#pragma once
#include "registers/fields/SelectFieldFormUnit.h"
#include "registers/fields/SetFieldFormUnit.h"

// The one-field dialog of the product layout.
class TSelectEndProductFieldForm : public TSelectFieldForm
{
    Q_OBJECT
public:
    explicit TSelectEndProductFieldForm(QWidget *owner = nullptr);
};

// "产品字段设置窗口": the product layout's 25 slots over the preview of the edit window.
class TSetEndProductFieldForm : public TSetFieldForm
{
    Q_OBJECT
public:
    explicit TSetEndProductFieldForm(QWidget *owner = nullptr);

protected:
    std::unique_ptr<TSelectFieldForm> CreateFieldDialog() override;
};
