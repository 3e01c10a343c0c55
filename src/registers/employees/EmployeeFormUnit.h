#pragma once
#include "Fun/QXFunRecords.h"
#include "Fun/SqlConditionUnit.h"
#include "report/runtime/ReportRunTime.h"
#include "shell/forms/QXBaseFormUnit.h"

#include <QStringList>

#include <memory>

class QPushButton;
class TFindFormDialog;
class TQuery;
class TQX3DLabel;
class TQXNDBGrid;
class TQXTreeView;
class TSelectDeptForm;
using TTreeNode = class QTreeWidgetItem;

// The next automatic employee number: the highest number among the stored ones whose first
// five characters are all digits, plus one, as five digits ("00001" for none). A number
// beginning with a letter ("A0001") counts for nothing, so it never makes a new number collide.
// Empty when 99999 is taken.
QString NextEmployeeId();

// "员工资料录入编辑窗口": the company and department tree on the left, the employees of the
// selected node and all its sub-departments on the right, under the find condition and the
// sort order chosen. Add and edit open the edit window laid out from SYS_EMPLOYEE_FIELD_TABLE
// over this window's list; move sets another department; delete removes the employee with its
// documents and pictures in one transaction.
class TEmployeeForm : public TQXDForm
{
    Q_OBJECT
public:
    explicit TEmployeeForm(QWidget *owner = nullptr);
    ~TEmployeeForm() override;

    TQXTreeView *QXTreeView;
    TQX3DLabel *QX3DLabel1; // the condition bar
    TQXNDBGrid *DBGrid1;
    QWidget *PanelShow;     // "正在处理数据......"
    QPushButton *SpeedButton3; // "相关图片资料"
    QPushButton *SpeedButton2; // "相关电子文档资料"
    std::unique_ptr<TQuery> QyFieldName; // the configuration rows
    std::unique_ptr<TQuery> QyDept;      // the department names of the list
    std::unique_ptr<TFindFormDialog> FindFormDialog;

    QString DeptId;
    QString DeptName;
    QString ListedDeptId;
    TSqlCondition EmployeeCondition;
    QString ConditionText; // the condition bar's text after "查找条件："
    QStringList SortCaptions, SortFields;
    bool AutoEmployeeId = false;
    TFieldsDataArray FieldsData;
    TPrintFieldsArray PrintFields;
    TCheckDataArray CheckData;
    std::unique_ptr<TSelectDeptForm> DeptPicker;

    // Stands in for the report chooser in tests: gets the chooser after its inputs are set.
    std::function<void(class TSelectPrintTableForm &)> RunPrintChooser;

    void FormShow() override;
    void button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button_deleteClick(QObject *sender) override;
    void button_checkClick(QObject *sender) override;
    void button_findClick(QObject *sender);
    void button_printClick(QObject *sender);
    void Button_OtherClick(QObject *sender);
    void DBGrid1DblClick();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void QXTreeViewChange(TTreeNode *node);
    void RefreshList();
    void OrderQueryFields();
    void ApplyFieldDescriptions();
    void BuildFieldDescriptions();
    static QString TypeLetter(const QString &fieldType);

private:
    void OpenEditWindow(bool add, bool edit);
    // The document (or picture) list of the current employee; `kind` a TAttachmentKind.
    void OpenAttachments(int kind, QPushButton *button, const QString &refusal);
    void ShowCondition();
    void QueryBeforeInsert();
    void FindFormDialogPopupWindow(QString &value, QString &id, QString &fieldName,
                                   TSqlCondition &condition);

    TInsertDataArray m_insert;
    TEditDataArray m_edit;
};
