#pragma once
#include "registers/fields/SelectFieldFormUnit.h"
#include "registers/fields/SetFieldFormUnit.h"

// "产品入出库单据明细资料字段设置窗口" and its slot dialog: the in/out line members of the
// field settings window and the one-field dialog (InOutLineLayout()).
class TSetIntoOutDetailFieldForm : public TSetFieldForm
{
    Q_OBJECT
public:
    explicit TSetIntoOutDetailFieldForm(QWidget *owner = nullptr);

protected:
    std::unique_ptr<TSelectFieldForm> CreateFieldDialog() override;
};

class TSelectIntoOutDetailFieldForm : public TSelectFieldForm
{
    Q_OBJECT
public:
    explicit TSelectIntoOutDetailFieldForm(QWidget *owner = nullptr);
};
