#pragma once
#include "component/dialogs/SelectItemFormUnit.h"

// "打印选择窗口" with 关闭, staying on top: closing leaves Choice 0.
class TSelectItemQueryForm : public TSelectItemBase
{
    Q_OBJECT
public:
    explicit TSelectItemQueryForm(QWidget *parent = nullptr);
    QPushButton *Button_Close;
    void Button_CloseClick();
};
