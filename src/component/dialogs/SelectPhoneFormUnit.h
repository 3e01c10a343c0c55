#pragma once
#include "component/dialogs/SelectFindNumberFormUnit.h"

class TSelectPhoneForm : public TSingleInputForm
{
    Q_OBJECT
public:
    explicit TSelectPhoneForm(QWidget *parent = nullptr);
    TQXEdit *PhoneEdit;
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
};
