/*
 * Edits a self-referencing code table, in which PRIOR_ID holds the parent's code, through a tree
 * and a bound edit panel. Selecting a node sets CurrentNode and CurrentCode, and OpenCurrent then
 * loads that one row into Query; the button handlers work on this pair. The constructor wires
 * fields, checks, statements and events, while FormShow adds the generated values that
 * button_addClick fills in by position, so it has to run before a row is added. The tree is
 * disabled while a row is open, which keeps the selection and the row together until the save. The
 * print list is read from the table, so branches that were not expanded appear too.
 */
#include "shell/codetables/CodeTreeFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/db/Database.h"
#include "platform/base/Exceptions.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "shell/codetables/CodeTableFormsSupport.h"
#include "shell/codetables/CodeTableUnit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QVBoxLayout>

namespace {
const QString kRoot = QString::fromLatin1(kCodeRoot);

// Spaces after the position's "." so that the names of up to 999 siblings line up.
QString NumberPad(int position, int siblings)
{
    // The width comes from the number of siblings, not from the position: among 12 siblings
    // position 3 gets one space and position 12 none; among 120, positions 3, 12 and 120 get two,
    // one and none.
    const int digits = int(QString::number(siblings).size());
    if (digits == 2)
        return position < 10 ? QStringLiteral(" ") : QString();
    if (digits == 3)
        return position < 10    ? QStringLiteral("  ")
               : position < 100 ? QStringLiteral(" ")
                                : QString();
    // Fewer than ten siblings need no padding, and 1000 or more get none either.
    return {};
}
} // namespace

// The member record is kept by reference, so it has to outlive the window; a namespace-level
// constant such as kProductTypeMember does.
TCodeTreeForm::TCodeTreeForm(QWidget *owner, const TCodeTreeFormMember &member)
    : TQXDForm(owner), CurrentCode(kRoot), m_member(member)
{
    setWindowTitle(u8(member.Caption));
    ComposeName = u8("基本数据录入编辑");
    ProgramName = u8(member.ProgramName);

    // The tree on the left, Panel1 with the node's edit panel on the right.
    ClientLayout->removeWidget(Panel1);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    ClientLayout->addLayout(body, 1);
    QXTreeView = new TQXTreeView(ClientArea);
    QXTreeView->setObjectName(QStringLiteral("QXTreeView"));
    QXTreeView->setMinimumWidth(220);
    body->addWidget(QXTreeView, 1);
    body->addWidget(Panel1, 2);
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(4, 4, 4, 4);

    TypePanel = new QWidget(Panel1);
    TypePanel->setObjectName(QStringLiteral("TypePanel"));
    panelLayout->addWidget(TypePanel);
    panelLayout->addStretch(1);
    auto *form = new QFormLayout(TypePanel);
    // Adds one labelled row bound to DS. The audit fields pass tag 2, which makes the data source
    // keep them read-only in every state.
    auto edit = [this, form](const char *label, const char *field, int tag) {
        auto *e = new TQXDBEdit(TypePanel);
        e->SetDataSource(DS.get());
        e->SetDataField(QString::fromLatin1(field));
        ui::setTag(e, tag);
        form->addRow(u8(label), e);
        return e;
    };
    const TCodeTree &tree = *member.Tree;
    OrderEdit = edit("序号", "ORDER_ID", 0);
    OrderEdit->setValidator(new QIntValidator(0, 999999, OrderEdit));
    NameEdit = edit(member.NameLabel, tree.nameColumn, 0);
    NameEdit->setMaxLength(20);
    NoteEdit = edit("备注", "NOTE", 0);
    NoteEdit->setMaxLength(member.NoteLength);
    EditNameEdit = edit("修改人员", "EDIT_NAME", 2);
    EditDateEdit = edit("修改日期", "EDIT_DATE", 2);
    CreateNameEdit = edit("建档人员", "CREATE_NAME", 2);
    CreateDateEdit = edit("建档日期", "CREATE_DATE", 2);

    // Field descriptions, checks and the update statements of Query.
    const char *code = tree.codeColumn;
    m_fields = WithAuditFields(
        {CodeTableField("ORDER_ID", "纪录编号", "C", "", true, OrderEdit),
         CodeTableField(code, "纪录编号", "C"),
         CodeTableField(tree.nameColumn, member.NameCaption, "C", "T", true, NameEdit),
         CodeTableField("NOTE", "备注", "C")});
    Query->SetFieldsData(m_fields);
    // m_insert and m_edit are handed over before they are filled; FormShow and button_addClick
    // write to the same members later without handing them over again.
    Query->SetInsertData(m_insert);
    Query->SetEditData(m_edit);
    const QString codeName = QString::fromLatin1(code);
    m_checks.resize(2);
    // Both conditions together make the order number unique among siblings only: ORDER_ID 3 may
    // occur under two different parents, but not twice under one.
    m_checks[0].Conditions[0] = {"PRIOR_ID", "PRIOR_ID", "", "", "C"};
    m_checks[0].Conditions[1] = {"ORDER_ID", "ORDER_ID", "", "", "C"};
    m_checks[0].KeyField = QStringLiteral("ORDER_ID");
    // A typed order number a sibling holds is refused, never silently replaced by the next.
    m_checks[0].NoRegenerate = true;
    m_checks[0].Message = u8("序号重复");
    m_checks[0].Control = OrderEdit;
    // The code is checked without its parent, so it has to be unique in the whole table.
    m_checks[1].Conditions[0] = {codeName, codeName, "", "", "C"};
    m_checks[1].KeyField = codeName;
    m_checks[1].Message = u8("纪录编号重复");
    for (TCheckData &check : m_checks) {
        check.SelectSql = member.CodeCheckSql;
        check.MustNotExist = true;
    }
    Query->SetCheckData(m_checks);
    Query->SetTableName(QString::fromLatin1(tree.table));
    SetCodeTableStatements(*UpdateSQL1, QString::fromLatin1(tree.table),
                           {codeName, QStringLiteral("PRIOR_ID"), QString::fromLatin1(tree.nameColumn),
                            QStringLiteral("ORDER_ID"), QStringLiteral("NOTE")},
                           codeName);
    Query->AfterInsert = [this](TDataSet *) { QueryAfterInsert(); };
    DS->OnStateChange = [this](TDataSource *) { DSStateChange(); };

    // The tree: the root always has a placeholder, so it shows its top-level codes on
    // expansion.
    QXTreeView->OnExpanding = [this](TQXTreeView *, TTreeNode *node, bool &) {
        QXTreeViewExpanding(node);
    };
    // The handler is virtual, but when the root is selected at the end of this constructor a call
    // still reaches this class's version. A descendant's override, which may use members that do
    // not exist yet, cannot run before its own construction has begun.
    QXTreeView->OnChange = [this](TQXTreeView *, TTreeNode *node) { QXTreeViewChange(node); };
    QXTreeView->OnCollapsed = [this](TQXTreeView *, TTreeNode *node) {
        QXTreeViewCollapsing(node);
    };
    QXTreeView->HookEvents();
    QXTreeView->RootID = kRoot;
    QXTreeView->RootName = u8(tree.rootCaption);
    QXTreeView->DataBaseName = QStringLiteral("ZIVavuRiroRizi");
    QXTreeView->SetLevel(1, QString(), QString(), QStringLiteral("A"), QString(), 0);
    QXTreeView->BuildRoot();
    if (QXTreeView->Root())
        QXTreeView->setCurrentItem(QXTreeView->Root());
}

TCodeTreeForm::~TCodeTreeForm()
{
    FormDestroy();
}

// Replaces the whole list, audit fields included, so the caller has to pass a complete one.
void TCodeTreeForm::SetFieldDescriptions(TFieldsDataArray fields)
{
    m_fields = std::move(fields);
    Query->SetFieldsData(m_fields);
}

void TCodeTreeForm::FormShow()
{
    TQXDForm::FormShow();
    SetAuditValues(m_insert, m_edit);
    // The code and ORDER_ID of a new row, counted among the parent's children at add.
    m_insert.insert(m_insert.begin(),
                    {GivenValue(m_member.Tree->codeColumn), GivenValue("ORDER_ID")});
    PrepareQuery(Query);
    OpenCurrent(true);
    QXTreeView->setFocus();
}

void TCodeTreeForm::QXTreeViewExpanding(TTreeNode *node)
{
    SetCodeTreeLevels(QXTreeView, *m_member.Texts, node);
}

void TCodeTreeForm::QXTreeViewCollapsing(TTreeNode *node)
{
    QXTreeView->SetImageIndex(node, 0);
}

void TCodeTreeForm::QXTreeViewChange(TTreeNode *node)
{
    // Without a selection CurrentCode falls back to the root's code, so it cannot tell "no node"
    // from "the root"; callers test CurrentNode for that. Clearing m_shownCode makes the next
    // selection load its row even if the code is the one shown before.
    if (!node) {
        Query->CloseData();
        m_shownCode.clear();
        CurrentCode = kRoot;
        CurrentNode = nullptr;
        return;
    }
    CurrentNode = node;
    CurrentCode = QXTreeView->GetNodeID(node);
    OpenCurrent(false);
}

// Loads the row of CurrentCode into Query. An open edit or insert wins even over `always`, so what
// the user has typed is not thrown away when a save did not go through and button_saveClick calls
// this afterwards.
void TCodeTreeForm::OpenCurrent(bool always)
{
    const TDataSetState state = Query->State();
    if (state == dsEdit || state == dsInsert)
        return;
    // Active is tested as well, because a matching m_shownCode says nothing once the query has
    // been closed.
    if (!always && Query->Active() && m_shownCode == CurrentCode)
        return;
    Query->CloseData();
    Query->SQL().SetText(u8(m_member.SelectSql) + OrderSuffix);
    Query->ParamByName(QStringLiteral("CODE")).SetAsString(CurrentCode);
    Query->OpenData();
    // Set last: if opening throws, the new code is not recorded as shown and the next call tries
    // again.
    m_shownCode = CurrentCode;
}

// During an insert CurrentCode is still the selected node, which is the parent of the new row and
// not the row itself.
void TCodeTreeForm::QueryAfterInsert()
{
    Query->FieldByName(QStringLiteral("PRIOR_ID"))->SetAsString(CurrentCode);
}

// A descendant with further data sets extends this; DSStateChange locks the tree by the result.
bool TCodeTreeForm::AnyEditing() const
{
    const TDataSetState state = Query->State();
    return state == dsEdit || state == dsInsert;
}

void TCodeTreeForm::DSStateChange()
{
    // If the selection could move during an edit, CurrentCode would change while OpenCurrent
    // refused to reload, and a saved new row would be added to the tree under the wrong parent.
    QXTreeView->setEnabled(!AnyEditing());
}

void TCodeTreeForm::button_addClick(QObject *sender)
{
    const TCodeTree &tree = *m_member.Tree;
    // An empty code stands for "no node" here, since CurrentCode alone would look like the root.
    if (!CanAddCodeNode(tree, CurrentNode ? CurrentCode : QString()))
        return;
    const QString code = NextChildCode(tree, CurrentCode);
    if (code.isEmpty()) {
        // The three-digit counter of this parent is used up; a longer code would break the
        // levels and a wrapped one would collide.
        ShowPrompt(u8("该节点的下级编号已用完(最多999个)，不能再增加新的纪录"));
        return;
    }
    // Both values have to be in place before the base handler starts the insert, which takes the
    // generated values from m_insert.
    m_insert[0].Value = code;
    m_insert[1].Value = QString::number(NextOrderId(tree, CurrentCode));
    TQXDForm::button_addClick(sender);
}

void TCodeTreeForm::button_editClick(QObject *sender)
{
    if (!CurrentNode) {
        ShowPrompt(u8("必须选择一个节点"));
        return;
    }
    // The root is no row that can be edited, so the click is ignored without a message.
    if (TQXTreeView::Level(CurrentNode) == 0)
        return;
    TQXDForm::button_editClick(sender);
}

void TCodeTreeForm::button_deleteClick(QObject *)
{
    // The refusals come before the question, so the user is not asked to confirm a delete that
    // cannot happen. Without the delete right the question is skipped too.
    if (!CanDeleteCodeNode(*m_member.Tree, CurrentNode ? CurrentCode : QString()))
        return;
    if (!Rights.Delete || !AskYesNo(u8("请确认是否删除")))
        return;
    // The row with whatever belongs to it goes in one transaction; the tree follows only
    // when it has gone.
    if (!m_member.DeleteRow(CurrentCode))
        return;
    // The node is remembered first, because selecting the parent runs QXTreeViewChange, which
    // overwrites CurrentNode. The parent exists, as the root has been refused above.
    TTreeNode *gone = CurrentNode;
    QXTreeView->setCurrentItem(gone->parent());
    QXTreeView->DeleteNode(gone, false);
    OpenCurrent(true);
}

void TCodeTreeForm::button_saveClick(QObject *sender)
{
    const TDataSetState state = Query->State();
    if (state != dsEdit && state != dsInsert)
        return;
    // The state is read before the save, which ends the insert; afterwards a new row could not be
    // told from an edited one.
    const bool inserting = state == dsInsert;
    // Cleared so that the flag tells about this save alone and not about an earlier one.
    Query->Posted = false;
    TQXDForm::button_saveClick(sender);
    const bool posted = Query->Posted;
    // Name and code are copied before OpenCurrent reloads the row. After an insert it loads the
    // parent's row again, so the edit and the field would then give the parent's name and code to
    // the new node.
    const QString name = NameEdit->text();
    const QString code = Query->FieldByName(QString::fromLatin1(m_member.Tree->codeColumn))
                             ->AsString();
    OpenCurrent(true);
    if (!posted)
        return;
    if (inserting) {
        // A parent whose children are not read yet shows the new one when it expands.
        QXTreeView->AddNode(CurrentNode, name, code);
    } else if (code != CurrentCode) {
        // The saved row is not the selected node, so the node to rename is looked up by its code.
        QXTreeView->RenameNode(code, name);
    } else if (CurrentNode) {
        // The visible text and the name the tree keeps for the node are set together, so they stay
        // equal.
        CurrentNode->setText(0, name);
        QXTreeView->SetNodeName(CurrentNode, name);
    }
}

// Appends the children of `code` and, after each child, its own descendants, one call per level.
// The recursion ends at codes without children.
void TCodeTreeForm::AddChildLines(TMemoryDataSet &list, const QString &code,
                                  const QString &indent, bool numbered, const QStringList &extra)
{
    const TCodeTree &tree = *m_member.Tree;
    const QString table = QString::fromLatin1(tree.table);
    QStringList columns{QString::fromLatin1(tree.codeColumn), QString::fromLatin1(tree.nameColumn),
                        QStringLiteral("ORDER_ID")};
    columns += extra;
    // Column names are joined into the statement as text and cannot be bound like :CODE, so each
    // one goes through SqlName::column first.
    for (const QString &column : columns)
        SqlName::column(table, column);
    // The rows are read completely and the statement is released at the end of the block before
    // the recursion starts, so the levels do not hold statements open on top of each other. The
    // number of siblings must also be known before the first padded name is built.
    QList<QVariantList> children;
    {
        auto st = db::Database::instance().prepare(
            QStringLiteral("SELECT %1 FROM %2 WHERE PRIOR_ID = :CODE")
                .arg(columns.join(QLatin1Char(',')), SqlName::table(table).text())
            + OrderSuffix);
        st.bind(QStringLiteral("CODE"), code);
        while (st.step()) {
            QVariantList row;
            for (int i = 0; i < columns.size(); ++i)
                row << st.value(i);
            children.append(row);
        }
    }
    const int siblings = int(children.size());
    for (int i = 0; i < siblings; ++i) {
        const QVariantList &child = children[i];
        // Counted in ORDER_ID order, not taken from it: children with the order numbers 5 and 10
        // are printed as 1. and 2.
        const int position = i + 1;
        const QString childName = child[1].toString();
        const QString name = numbered ? indent + QString::number(position) + QLatin1Char('.')
                                            + NumberPad(position, siblings) + childName
                                      : indent + childName;
        // Reorders the columns read (code, name, ORDER_ID, extras) into those of the list (code,
        // PRIOR_ID, name, ORDER_ID, extras); the extras start at index 3 of the row read.
        QVariantList line{child[0], code, name, child[2]};
        line += child.mid(3);
        try {
            list.AppendRecord(line);
        } catch (const EDatabaseError &) {
            // A line that cannot be written is left out; the list goes on.
        }
        // Outside the try block, so the descendants are still listed when the child's own line was
        // left out.
        AddChildLines(list, child[0].toString(), indent + QStringLiteral("  "), numbered, extra);
    }
}

void TCodeTreeForm::FillPrintList(TMemoryDataSet &list, TTreeNode *node, bool numbered,
                                  const QStringList &extra)
{
    list.EmptyDataSet();
    if (!node)
        return;
    const TCodeTree &tree = *m_member.Tree;
    const QString table = QString::fromLatin1(tree.table);
    const QString code = QXTreeView->GetNodeID(node);
    QString indent;
    if (TQXTreeView::Level(node) > 0) {
        QStringList columns{QString::fromLatin1(tree.nameColumn), QStringLiteral("ORDER_ID"),
                            QStringLiteral("PRIOR_ID")};
        columns += extra;
        for (const QString &column : columns)
            SqlName::column(table, column);
        auto st = db::Database::instance().prepare(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :CODE")
                .arg(columns.join(QLatin1Char(',')), SqlName::table(table).text(),
                     QString::fromLatin1(tree.codeColumn)));
        st.bind(QStringLiteral("CODE"), code);
        if (st.step()) {
            // The statement returns name, ORDER_ID, PRIOR_ID, so indices 2, 0 and 1 put them in
            // the order of the list.
            QVariantList line{code, st.value(2), st.value(0), st.value(1)};
            for (int i = 3; i < columns.size(); ++i)
                line << st.value(i);
            list.AppendRecord(line);
        }
        // Below a node that has its own line the children start two spaces in; below the root,
        // which has none, they start at the margin.
        indent = QStringLiteral("  ");
    }
    AddChildLines(list, code, indent, numbered, extra);
    list.First();
}
