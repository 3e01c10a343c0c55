#pragma once
#include "shell/codetables/CodeTreeFormUnit.h"

// "产品入出库类别录入编辑窗口": the tree of in/out types by which warehouse in/out bills are
// classified, four levels below the root "产品入出库类别". A type named by a bill is kept.
class TIntoTypeForm : public TCodeTreeForm
{
    Q_OBJECT
public:
    explicit TIntoTypeForm(QWidget *owner = nullptr);
    ~TIntoTypeForm() override;
};
