#pragma once
#include "shell/startup/StartDialogUnit.h"

class QPushButton;
class TQXComboBox;
class TQXEdit;

// The logon dialog "用户登陆窗口": a user number or name and the password. Three failures
// are answered and the dialog stays; the fourth closes it without OK.
class TLogonForm : public TStartDialog
{
    Q_OBJECT
public:
    explicit TLogonForm(QWidget *parent = nullptr);

    TQXComboBox *UserIDBox = nullptr;
    TQXEdit *PasswordEdit = nullptr;
    QPushButton *ButtonOK = nullptr;
    QPushButton *ButtonCancel = nullptr;

    int FailedAttempts() const { return m_failed; }

    void FormCreate();
    void FormShow();
    void ButtonOKClick();
    void ButtonCancelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    int m_failed = 0;
};
