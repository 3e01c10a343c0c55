/*
 * Lets the user pick one node from a tree of codes read from the database, with four ready-made
 * pickers that differ in their texts and queries. The constructor sets up the tree and its
 * handlers, and Build creates the root either there or on the first show. Each expansion goes
 * through SetCodeTreeLevels, which gives the tree the queries for that node's depth. Selection
 * changes keep NodeID and NodeName current, and the OK button accepts only a node that lies deep
 * enough. SetUpListTree gives a tree outside these dialogs the same expansion logic.
 */
#include "component/dialogs/SelectCodeTreeFormUnit.h"

#include "Fun/QXFun.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "platform/ui/Application.h"

#include <QPushButton>
#include <QShowEvent>

using namespace smalldialogs;

namespace {

// Appended after the parent condition of the child queries, so each needs an ORDER_ID column in
// its table.
const QString kTail = QStringLiteral(" ORDER BY ORDER_ID");

} // namespace

// The first query is complete and names 'G001', the same ID the tree gets as RootID; change both
// together. The other two end after "PRIOR_ID = " and cannot run until the parent's ID is added.
// The final false delays building the tree until the first show.
const TCodeTreeMember ClientRegionTreeTexts{
    "客户区域选择窗口", "客户区域",
    "SELECT CLIENT_REGION_ID,CLIENT_REGION_NAME,ORDER_ID FROM QX_CLIENT_REGION_TABLE WHERE PRIOR_ID = 'G001'",
    "SELECT CLIENT_REGION_ID,CLIENT_REGION_NAME,ORDER_ID FROM QX_CLIENT_REGION_TABLE WHERE PRIOR_ID = ",
    "SELECT Count(CLIENT_REGION_ID) FROM QX_CLIENT_REGION_TABLE WHERE PRIOR_ID = ",
    "必须选择一个客户区域节点", false};
// The final true makes the constructor build the tree, so its root exists before the dialog is
// shown.
const TCodeTreeMember ProductTypeTreeTexts{
    "产品类别选择窗口", "产品类别",
    "SELECT ENDPRODUCT_TYPE_ID,ENDPRODUCT_TYPE_NAME,ORDER_ID FROM BOM_ENDPRODUCT_TYPE_TABLE WHERE PRIOR_ID = 'G001'",
    "SELECT ENDPRODUCT_TYPE_ID,ENDPRODUCT_TYPE_NAME,ORDER_ID FROM BOM_ENDPRODUCT_TYPE_TABLE WHERE PRIOR_ID = ",
    "SELECT Count(ENDPRODUCT_TYPE_ID) FROM BOM_ENDPRODUCT_TYPE_TABLE WHERE PRIOR_ID = ",
    "必须选择一个产品类别节点", true};

const TCodeTreeMember ProviderRegionTreeTexts{
    "厂商区域选择窗口", "厂商区域",
    "SELECT PROVIDER_REGION_ID,PROVIDER_REGION_NAME,ORDER_ID FROM QX_PROVIDER_REGION_TABLE WHERE PRIOR_ID = 'G001'",
    "SELECT PROVIDER_REGION_ID,PROVIDER_REGION_NAME,ORDER_ID FROM QX_PROVIDER_REGION_TABLE WHERE PRIOR_ID = ",
    "SELECT Count(PROVIDER_REGION_ID) FROM QX_PROVIDER_REGION_TABLE WHERE PRIOR_ID = ",
    "必须选择一个厂商区域节点", false};

const TCodeTreeMember IntoTypeTreeTexts{
    "产品入出库类别选择窗口", "产品入出库类别",
    "SELECT INTO_TYPE_ID,INTO_TYPE_NAME,ORDER_ID FROM QX_INTO_TYPE_TABLE WHERE PRIOR_ID = 'G001'",
    "SELECT INTO_TYPE_ID,INTO_TYPE_NAME,ORDER_ID FROM QX_INTO_TYPE_TABLE WHERE PRIOR_ID = ",
    "SELECT Count(INTO_TYPE_ID) FROM QX_INTO_TYPE_TABLE WHERE PRIOR_ID = ",
    "必须选择一个产品入出库类别节点", true};

TSelectCodeTreeForm::TSelectCodeTreeForm(QWidget *parent, const TCodeTreeMember &member)
    : QDialog(parent), m_member(member)
{
    setWindowTitle(QString::fromUtf8(member.Caption));
    QXTreeView = new TQXTreeView(this);
    QXTreeView->setObjectName(QStringLiteral("QXTreeView"));
    Button_ok = makeButton(QStringLiteral("确定"), this, QStringLiteral("Button_ok"));
    Button_Close = makeButton(QStringLiteral("关闭"), this, QStringLiteral("Button_Close"));
    dialoglayout::column(this, {{QXTreeView, 1}, dialoglayout::buttonRow({Button_ok, Button_Close})});
    resize(320, 420);
    escapeClicks(this, Button_ok);
    connect(Button_ok, &QPushButton::clicked, ui::handled(Button_ok, [this] { Button_okClick(); }));
    connect(Button_Close, &QPushButton::clicked,
            ui::handled(Button_Close, [this] { Button_CloseClick(); }));
    // A double click passes the same depth check as the OK button, so it cannot accept a node that
    // the button would refuse.
    connect(QXTreeView, &QTreeWidget::itemDoubleClicked,
            ui::handled(QXTreeView, [this] { Button_okClick(); }));

    // Until a selection change arrives, the result fields describe the root.
    NodeID = QStringLiteral("G001");
    NodeName = QString::fromUtf8(member.RootName);
    QXTreeView->OnExpanding = [this](TQXTreeView *, TTreeNode *node, bool &) {
        QXTreeViewExpanding(node);
    };
    QXTreeView->OnChange = [this](TQXTreeView *, TTreeNode *node) { QXTreeViewChange(node); };
    QXTreeView->OnCollapsed = [this](TQXTreeView *, TTreeNode *node) { QXTreeViewCollapsed(node); };
    QXTreeView->HookEvents();
    QXTreeView->RootID = QStringLiteral("G001");
    QXTreeView->RootName = NodeName;
    QXTreeView->DataBaseName = QStringLiteral("ZIVavuRiroRizi");
    // Starting setting for the root; SetCodeTreeLevels replaces it as soon as a node is expanded.
    QXTreeView->SetLevel(1, QString(), QString(), QStringLiteral("A"), QString(), 0);
    // Comes last because Build relies on the handlers, root values and database name set above.
    if (member.BuildAtCreation)
        Build();
}

// Selecting the root gives the dialog a current node from the start. If no root was created,
// nothing is selected.
void TSelectCodeTreeForm::Build()
{
    QXTreeView->BuildRoot();
    if (QXTreeView->Root())
        QXTreeView->setCurrentItem(QXTreeView->Root());
}

void TSelectCodeTreeForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored, and must not count as opening the dialog.
    if (!event->spontaneous())
        FormShow();
}

void TSelectCodeTreeForm::FormShow()
{
    // The region pickers build their tree on the first show only, so a second show keeps the
    // tree as the user left it.
    if (!m_member.BuildAtCreation && QXTreeView->topLevelItemCount() == 0)
        Build();
}

// Prepares the tree for the expansion of one node. The root has level 0 and uses TopSql if there
// is one; other nodes use ChildrenSql.
void SetCodeTreeLevels(TQXTreeView *tree, const TCodeTreeMember &member, TTreeNode *node)
{
    // Settings stay in the tree between expansions, so both slots are emptied first. Otherwise a
    // node too deep for the count query would inherit it from the node expanded before.
    tree->SetLevel(0, QString(), QString(), QString(), QString(), 0);
    tree->SetLevel(1, QString(), QString(), QString(), QString(), 0);
    const int level = TQXTreeView::Level(node);
    const QString count = QString::fromUtf8(member.CountSql);
    if (level == 0 && member.TopSql) {
        // TopSql already contains its parent ID, so the fourth argument stays empty here, while
        // the unfinished queries get "C".
        tree->SetLevel(0, QString::fromUtf8(member.TopSql), kTail, QString(), QString(), 0);
        tree->SetLevel(1, count, QString(), QStringLiteral("C"), QString(), 0);
    } else {
        tree->SetLevel(0, QString::fromUtf8(member.ChildrenSql), kTail, QStringLiteral("C"),
                       QString(), 0);
        // The count query is set only down to CountLevels. With a value of 2, a node at level 2
        // gets it and a node at level 3 leaves slot 1 empty.
        if (level <= member.CountLevels)
            tree->SetLevel(1, count, QString(), QStringLiteral("C"), QString(), 0);
    }
}

// The expansion handler holds member by reference, so member must outlive the tree; the constants
// above do. onChange must hold a callable, since it is called without a test, and it receives the
// node as the tree reports it.
void SetUpListTree(TQXTreeView *tree, const QString &rootName, const TCodeTreeMember &member,
                   std::function<void(TTreeNode *)> onChange)
{
    tree->RootID = QStringLiteral("G001");
    tree->RootName = rootName;
    tree->DataBaseName = QStringLiteral("ZIVavuRiroRizi");
    tree->OnExpanding = [tree, &member](TQXTreeView *, TTreeNode *node, bool &) {
        SetCodeTreeLevels(tree, member, node);
    };
    tree->OnChange = [change = std::move(onChange)](TQXTreeView *, TTreeNode *node) { change(node); };
    tree->HookEvents();
    tree->SetLevel(1, QString(), QString(), QStringLiteral("A"), QString(), 0);
}

void TSelectCodeTreeForm::QXTreeViewExpanding(TTreeNode *node)
{
    SetCodeTreeLevels(QXTreeView, m_member, node);
}

// A null node clears both fields, so they never keep the values of a node that is no longer
// selected.
void TSelectCodeTreeForm::QXTreeViewChange(TTreeNode *node)
{
    if (node) {
        NodeID = QXTreeView->GetNodeID(node);
        NodeName = QXTreeView->GetNodeName(node);
    } else {
        NodeID.clear();
        NodeName.clear();
    }
}

void TSelectCodeTreeForm::QXTreeViewCollapsed(TTreeNode *node)
{
    QXTreeView->SetImageIndex(node, 0);
}

// Returns -1 when nothing is selected, which is below the root's level 0.
int TSelectCodeTreeForm::SelectedLevel() const
{
    TTreeNode *node = QXTreeView->Selected();
    return node ? TQXTreeView::Level(node) : -1;
}

// With an OkLevel of 1, both the root (0) and an empty selection (-1) are refused. A refusal shows
// the picker's own message and leaves the dialog open.
void TSelectCodeTreeForm::Button_okClick()
{
    if (SelectedLevel() < m_member.OkLevel) {
        ShowPrompt(QString::fromUtf8(m_member.Refusal));
        return;
    }
    accept();
}

// NodeID and NodeName still hold the last highlighted node after a rejection, so callers must
// check the dialog's result before using them.
void TSelectCodeTreeForm::Button_CloseClick()
{
    reject();
}

// The pickers add no behaviour of their own: each passes its texts to the base class and sets an
// object name.
TSelectClientRegionForm::TSelectClientRegionForm(QWidget *parent)
    : TSelectCodeTreeForm(parent, ClientRegionTreeTexts)
{
    setObjectName(QStringLiteral("SelectClientRegionForm"));
}

TSelectEndproductTypeForm::TSelectEndproductTypeForm(QWidget *parent)
    : TSelectCodeTreeForm(parent, ProductTypeTreeTexts)
{
    setObjectName(QStringLiteral("SelectEndproductTypeForm"));
}

TSelectProviderRegionForm::TSelectProviderRegionForm(QWidget *parent)
    : TSelectCodeTreeForm(parent, ProviderRegionTreeTexts)
{
    setObjectName(QStringLiteral("SelectProviderRegionForm"));
}

// Like the product type picker, this one queries the database while it is being constructed,
// because its texts ask for an immediate build.
TSelectIntoTypeForm::TSelectIntoTypeForm(QWidget *parent)
    : TSelectCodeTreeForm(parent, IntoTypeTreeTexts)
{
    setObjectName(QStringLiteral("SelectIntoTypeForm"));
}
