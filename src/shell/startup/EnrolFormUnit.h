#pragma once
#include "shell/startup/EnrolmentUnit.h"
#include "shell/startup/StartDialogUnit.h"

class QLabel;
class QPushButton;
class TQXComboBox;
class TQXEdit;

// The first-run enrolment "注册窗口": the company row, the first administrator with full
// rights for every program, the default report-template names and the numbering settings.
// Everything it writes is one transaction: a refusal or a failed step leaves the database as
// it was and the dialog open.
class TEnrolForm : public TStartDialog
{
    Q_OBJECT
public:
    explicit TEnrolForm(QWidget *parent = nullptr);

    TQXEdit *CompanyNameEdit = nullptr;
    TQXEdit *PostcodeEdit = nullptr;
    TQXEdit *FaxEdit = nullptr;
    TQXEdit *PhoneEdit = nullptr;
    TQXEdit *AddressEdit = nullptr;
    TQXComboBox *ImeBox = nullptr;
    TQXEdit *UserIdEdit = nullptr;
    TQXEdit *UserNameEdit = nullptr;
    TQXEdit *PasswordEdit = nullptr;
    TQXEdit *PasswordAgainEdit = nullptr;
    QPushButton *Button_Ok = nullptr;
    QPushButton *Button_Close = nullptr;

    void FormCreate();
    void FormShow();
    void Button_OkClick();
    void Button_CloseClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool CheckValues();
    void WriteEnrolment();
};
