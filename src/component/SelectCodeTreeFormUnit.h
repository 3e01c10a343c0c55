#pragma once
#include <QDialog>

class QPushButton;
class TQXTreeView;
using TTreeNode = class QTreeWidgetItem;

// What one tree picker of codes differs in.
struct TCodeTreeMember
{
    const char *Caption;
    const char *RootName;
    const char *TopSql;      // top-level children
    const char *ChildrenSql; // children of a node, the code bound behind it
    const char *CountSql;    // child count, the code bound behind it
    const char *Refusal;     // 确定 without a node of level 1 or deeper
    bool BuildAtCreation;    // else on the first show
};

// The tree texts of the product types and the client regions (the code-table windows use them
// too).
extern const TCodeTreeMember ProductTypeTreeTexts;
extern const TCodeTreeMember ClientRegionTreeTexts;

// The standard expansion handler of a code tree: before `node` expands, the tree gets the
// children and child-count statements for its level (no child count below level 4).
void SetCodeTreeLevels(TQXTreeView *tree, const TCodeTreeMember &member, TTreeNode *node);

// The tree pickers of codes below the root "G001". After OK the opener reads NodeID, NodeName
// and the level of the selected node, never the root.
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

    void FormShow();
    void QXTreeViewExpanding(TTreeNode *node);
    void QXTreeViewChange(TTreeNode *node);
    void QXTreeViewCollapsed(TTreeNode *node);
    void Button_okClick();
    void Button_CloseClick();

protected:
    TSelectCodeTreeForm(QWidget *parent, const TCodeTreeMember &member);
    void showEvent(QShowEvent *event) override;

private:
    void Build();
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
