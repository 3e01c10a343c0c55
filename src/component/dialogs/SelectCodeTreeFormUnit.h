#pragma once
#include "Fun/QXDialogLinks.h"

#include <QDialog>
#include <functional>

class QPushButton;
class TQXTreeView;
using TTreeNode = class QTreeWidgetItem;

// What one tree picker of codes differs in.
struct TCodeTreeMember
{
    const char *Caption;
    const char *RootName;
    const char *TopSql;      // top-level children; none: ChildrenSql with the root's code
    const char *ChildrenSql; // children of a node, the code bound behind it
    const char *CountSql;    // child count, the code bound behind it
    const char *Refusal;     // 确定 without a node of OkLevel or deeper
    bool BuildAtCreation;    // else on the first show
    int OkLevel = 1;         // the root is level 0
    int CountLevels = 3;     // the deepest level whose nodes are given a child count
};

// The tree texts of the product types, the client and provider regions and the in/out types
// (the code-table windows and the bill lists use them too).
extern const TCodeTreeMember ProductTypeTreeTexts;
extern const TCodeTreeMember ClientRegionTreeTexts;
extern const TCodeTreeMember ProviderRegionTreeTexts;
extern const TCodeTreeMember IntoTypeTreeTexts;

// The standard expansion handler of a code tree: before `node` expands, the tree gets the
// children and child-count statements for its level (a child count down to the member's
// CountLevels).
void SetCodeTreeLevels(TQXTreeView *tree, const TCodeTreeMember &member, TTreeNode *node);

// A list window's code tree: the root "G001" named `rootName` in the program's database,
// expanded by `member`'s levels, the selected node passed to `onChange`. The window builds the
// root when it shows.
void SetUpListTree(TQXTreeView *tree, const QString &rootName, const TCodeTreeMember &member,
                   std::function<void(TTreeNode *)> onChange);

// The tree pickers of codes below a root ("G001" unless the member sets its own). After OK the
// opener reads NodeID, NodeName and the level of the selected node.
class TSelectCodeTreeForm : public QDialog
{
    Q_OBJECT
public:
    QString NodeID;
    QString NodeName;
    TQXTreeView *QXTreeView;
    QPushButton *Button_ok;
    QPushButton *Button_Close;

    int SelectedLevel() const;

    virtual void FormShow();
    void QXTreeViewExpanding(TTreeNode *node);
    virtual void QXTreeViewChange(TTreeNode *node);
    void QXTreeViewCollapsed(TTreeNode *node);
    void Button_okClick();
    void Button_CloseClick();

protected:
    TSelectCodeTreeForm(QWidget *parent, const TCodeTreeMember &member);
    void showEvent(QShowEvent *event) override;
    // Builds the tree from its root and selects the root.
    void Build();

private:
    const TCodeTreeMember &m_member;
};

// "客户区域选择窗口"
class TSelectClientRegionForm : public TSelectCodeTreeForm
{
    Q_OBJECT
public:
    explicit TSelectClientRegionForm(QWidget *parent = nullptr);
};

// "产品类别选择窗口"
class TSelectEndproductTypeForm : public TSelectCodeTreeForm
{
    Q_OBJECT
public:
    explicit TSelectEndproductTypeForm(QWidget *parent = nullptr);
};

// "厂商区域选择窗口"
class TSelectProviderRegionForm : public TSelectCodeTreeForm
{
    Q_OBJECT
public:
    explicit TSelectProviderRegionForm(QWidget *parent = nullptr);
};

// "产品入出库类别选择窗口"
class TSelectIntoTypeForm : public TSelectCodeTreeForm
{
    Q_OBJECT
public:
    explicit TSelectIntoTypeForm(QWidget *parent = nullptr);
};

// A tree picker as the find dialogs' pickers take it (PickProductTypeCondition and the others).
class TCodeTreePickerLink : public TTreePickerLink
{
public:
    explicit TCodeTreePickerLink(TSelectCodeTreeForm &form) : m_form(form) {}
    QDialog *Dialog() override { return &m_form; }
    QString NodeID() const override { return m_form.NodeID; }
    QString NodeName() const override { return m_form.NodeName; }
    int SelectedLevel() const override { return m_form.SelectedLevel(); }

private:
    TSelectCodeTreeForm &m_form;
};
