#pragma once
#include "platform/data/DataSet.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/Report.h"
#include "shell/codetables/CodeTreeFormUnit.h"

#include <QPointer>

class TPrevForm;
struct TCodeTreeMember;

// The statements of the company and department trees: children by PRIOR_ID in ORDER_ID
// order, the code bound.
extern const TCodeTreeMember DeptTreeTexts;

// "公司部门资料录入编辑窗口": the company row "G001" at the root and up to four levels of
// departments below it. The root shows the company panel and edits the company row; saving it
// renames the company for the whole program and in the main window's caption. The printed
// list is the selected node's subtree, with or without a running number column.
class TDeptForm : public TCodeTreeForm
{
    Q_OBJECT
public:
    explicit TDeptForm(QWidget *owner = nullptr);
    ~TDeptForm() override;

    QWidget *&Panel4 = TypePanel; // "部门资料"
    QWidget *Panel5;              // "公司资料"
    TQXDBEdit *PhoneEdit;         // "部门电话"
    TQXDBEdit *CompanyNameEdit, *AddressEdit, *PostcodeEdit, *CompanyPhoneEdit, *FaxEdit,
        *AccountEdit, *BankEdit, *CompanyNoteEdit, *EmailEdit;

    // The add or edit at hand is one of the company row.
    bool CompanyEdit = false;

    // The print list (never written to the database) and its two reports.
    TMemoryDataSet QyPrint;
    report::Report RepDept{QStringLiteral("RepDept")};
    report::Report RepDeptOrder{QStringLiteral("RepDeptOrder")};
    QPointer<TPrevForm> Preview;

    void QXTreeViewChange(TTreeNode *node) override;
    void DSStateChange() override;
    void button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button_saveClick(QObject *sender) override;
    void button_printClick(QObject *sender);
    void BuildPrintList(TTreeNode *node, bool numbered);
    // The program-wide telephone, fax and address from the company row saved.
    void RefreshCompanyContact();

private:
    void QueryAfterInsert();
    // The company panel in front on the root (unless a department is being added), else the
    // department panel.
    void ShowPanels();
    bool RootSelected() const;
    void BuildReport(report::Report &report, bool numbered);
    report::DataSetSource m_source{&QyPrint};
};

// The company's name for the whole run: the program-wide name, the main window's caption.
void RefreshCompanyName(const QString &name);
