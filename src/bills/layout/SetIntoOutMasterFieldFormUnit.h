#pragma once
#include "registers/fields/SelectFieldFormUnit.h"
#include "registers/fields/SetFieldFormUnit.h"

// "产品入出库单据表头字段设置窗口" and its slot dialog: the in/out header members of the
// field settings window and the one-field dialog (InOutHeaderLayout()).
class TSetIntoOutMasterFieldForm : public TSetFieldForm
{
    Q_OBJECT
public:
    explicit TSetIntoOutMasterFieldForm(QWidget *owner = nullptr);

protected:
    std::unique_ptr<TSelectFieldForm> CreateFieldDialog() override;
};

class TSelectIntoOutMasterFieldForm : public TSelectFieldForm
{
    Q_OBJECT
public:
    explicit TSelectIntoOutMasterFieldForm(QWidget *owner = nullptr);
};
