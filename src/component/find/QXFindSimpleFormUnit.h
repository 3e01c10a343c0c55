#pragma once
#include "component/find/QXFindFormUnit.h"

// The window of the one-condition find dialog: 确认 builds the one condition and closes.
class TQXFindSimpleForm : public TQXFindFormBase
{
    Q_OBJECT
public:
    explicit TQXFindSimpleForm(QWidget *parent = nullptr);

    TSqlCondition Condition;
    // Holds every control: the window's font is bold, the panel's plain.
    QWidget *Panel1;

    void SureButtonClick() override;
};
