#pragma once
#include "registers/fields/FieldEditFormUnit.h"

class QLabel;
class TQX3DLabel;
class TQXPanel;
class TQXDBEdit;

// "员工资料录入编辑窗口": one employee of the register's data set, laid out from
// SYS_EMPLOYEE_FIELD_TABLE, with the department banner and the order number. The register
// sets the public fields, shows it modally and frees it.
class TEditEmployeeForm : public TFieldEditForm
{
    Q_OBJECT
public:
    explicit TEditEmployeeForm(QWidget *owner = nullptr);
    ~TEditEmployeeForm() override;

    QWidget *Panel4;     // the banner strip
    TQXPanel *QXPanel1;
    TQX3DLabel *Label24; // the department's full name
    QLabel *OrderLabel;  // "排列序号"
    TQXDBEdit *QXDBEdit1;

    // The department new records are added under: its code and full name.
    QString DeptId;
    QString DeptName;
    bool AddOnShow = false;
    bool EditOnShow = false;

    void FormShow() override;
    void Button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button1_firstClick(QObject *sender) override;
    void button1_priorClick(QObject *sender) override;
    void button1_nextClick(QObject *sender) override;
    void button1_lastClick(QObject *sender) override;

private:
    void ShowBanner(const QString &text);
    void ShowCurrentDepartment();
};
