#pragma once
#include "component/dialogs/SelectCodeTreeFormUnit.h"

// "部门选择窗口": the department tree of SYS_COMPANY_TABLE below the company row, whose code
// and name the opener sets in RootId and RootName. After OK the opener reads DeptId and
// DeptName (the company itself may be chosen). The opener may keep the window and show it
// again: it keeps its tree when the last choice was the root, else it is built anew.
class TSelectDeptForm : public TSelectCodeTreeForm
{
    Q_OBJECT
public:
    explicit TSelectDeptForm(QWidget *parent = nullptr);

    QString RootId;
    QString RootName;
    QString &DeptId = NodeID;
    QString &DeptName = NodeName;

    void FormShow() override;
    void QXTreeViewChange(TTreeNode *node) override;
};
