#pragma once
#include "shell/forms/QXBaseFormUnit.h"

class QPushButton;
class TQXEdit;

// "用户口令修改窗口": the logged-on user changes his or her own password. The old password is
// checked against the stored hash; the new one is stored hashed, exactly as typed.
class TPasswordChangeForm : public TQXBaseForm
{
    Q_OBJECT
public:
    explicit TPasswordChangeForm(QWidget *owner = nullptr);
    ~TPasswordChangeForm() override;

    TQXEdit *QXEdit3; // old password
    TQXEdit *QXEdit1; // new password
    TQXEdit *QXEdit2; // confirmation
    QPushButton *Button_ok;
    QPushButton *Button_Close;

    void FormShow() override;
    void FormKeyDown(QKeyEvent *key) override;
    void Button_okClick();
    void Button_CloseClick();
};
