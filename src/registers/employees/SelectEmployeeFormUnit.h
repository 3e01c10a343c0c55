#pragma once
#include "Fun/QXFunRecords.h"
#include "Fun/SqlConditionUnit.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QPushButton;
class TDataSource;
class TQuery;
class TQXNDBGrid;
class TQXQuery;
class TQXTreeView;
using TTreeNode = class QTreeWidgetItem;

// "人员选择窗口": the company and department tree on the left, the employees of the selected
// node (its whole subtree, or only its own with the check box) on the right. The opener keeps
// one instance, shows it modally and after OK reads the choice from Query_Select
// (EMPLOYEE_NAME, EMPLOYEE_ID, COMPANY_ID, COMPANY_NAME). The tree, the selection and the
// check box survive between showings; the list is read again only when the node or the check
// box changed.
class TSelectEmployeeForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSelectEmployeeForm(QWidget *parent = nullptr);
    ~TSelectEmployeeForm() override;

    TQXTreeView *QXTreeView;
    TQXNDBGrid *DBGrid;
    QCheckBox *CheckBox1;
    QPushButton *Button_OK;
    QPushButton *Button_Cancel;
    std::unique_ptr<TQXQuery> Query_Select;
    std::unique_ptr<TQuery> QyDept;

    // True: OK is accepted on any selected node, even with an empty list.
    bool AllowNoEmployee = false;
    QString DeptId;
    QString DeptName;
    QString ListedDeptId;
    bool NotActivatedYet = true;

    // Shows `picker` modally; on OK `value` becomes the chosen name and `condition` requires
    // EMPLOYEE_NAME and EMPLOYEE_ID to equal the chosen ones (values bound). On Cancel the
    // value stays and the condition is empty. Always true.
    static bool SelectEmployeeCondition(TSelectEmployeeForm *picker, QString &value,
                                        TSqlCondition &condition);

    // Shows `picker` for one employee, not a department; on OK `name` becomes the chosen
    // EMPLOYEE_NAME and the result is true. On Cancel `name` stays and the result is false.
    static bool PickEmployeeName(TSelectEmployeeForm *picker, QString &name);

    void FormShow();
    void QXTreeViewChange(TTreeNode *node);
    void CheckBox1Click();
    void RefreshList();
    void Button_OKClick();
    void Button_CancelClick();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<TDataSource> m_source;
    TFieldsDataArray m_fields;
};
