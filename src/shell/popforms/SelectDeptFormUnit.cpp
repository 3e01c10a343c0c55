#include "shell/popforms/SelectDeptFormUnit.h"

#include "component/controls/QXTreeViewUnit.h"
#include "platform/ui/WindowFrame.h"

namespace {

// The root's children are read like any node's: its code is bound behind PRIOR_ID.
const TCodeTreeMember kDept{
    "部门选择窗口", "", nullptr,
    "SELECT COMPANY_ID,COMPANY_NAME,ORDER_ID FROM SYS_COMPANY_TABLE WHERE PRIOR_ID = ",
    "SELECT Count(COMPANY_ID) FROM SYS_COMPANY_TABLE WHERE PRIOR_ID = ",
    "必须选择一个部门节点", false, 0, 1 << 20};

} // namespace

TSelectDeptForm::TSelectDeptForm(QWidget *parent) : TSelectCodeTreeForm(parent, kDept)
{
    setObjectName(QStringLiteral("SelectDeptForm"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // 412 pixels wide, 489 to 491 high, centred on the screen.
    ui::holdWindowSize(this, QSize(412, 489), QSize(412, 491));
    resize(412, 490);
    ui::placeCentredOnScreen(this);
    QXTreeView->setCursor(Qt::PointingHandCursor);
    DeptId.clear();
    DeptName.clear();
}

void TSelectDeptForm::FormShow()
{
    if (!DeptId.isEmpty() && RootId == DeptId)
        return;
    DeptId = RootId;
    DeptName = RootName;
    QXTreeView->ClearNodes();
    QXTreeView->RootID = RootId;
    QXTreeView->RootName = RootName;
    QXTreeView->SetLevel(1, QString(), QString(), QStringLiteral("A"), QString(), 0);
    Build();
}

void TSelectDeptForm::QXTreeViewChange(TTreeNode *node)
{
    if (node) {
        DeptId = QXTreeView->GetNodeID(node);
        DeptName = QXTreeView->GetNodeName(node);
    } else {
        DeptId = RootId;
        DeptName = RootName;
    }
}
