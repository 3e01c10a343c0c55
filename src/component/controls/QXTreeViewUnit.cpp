/*
 * Shows a code table as a tree that reads each node's children when it is first expanded. Every
 * node built from a code has a heap record with its ID and name, reachable from the item and also
 * linked into one list that the tree owns. A placeholder child makes an unread node expandable;
 * expansion calls the window's handler, which can set the SQL, and then LoadChildren replaces the
 * placeholder with the rows. Items and records must be removed together, which DeleteItem does for
 * a subtree and FreeNodeData for the whole tree.
 */
#include "component/controls/QXTreeViewUnit.h"

#include "Fun/QXFun.h"
#include "platform/db/Database.h"
#include "platform/ui/Application.h"

#include <QPainter>
#include <QPalette>
#include <QStyledItemDelegate>

namespace {

constexpr int kDataRole = Qt::UserRole + 2;
constexpr int kImageRole = Qt::UserRole + 3;
const QString kPlaceholderCaption = QStringLiteral("temp");

// Draws the selected item in the tree's SelectColor with white text, then lets the window's
// handler change the item's look.
class TTreeDrawDelegate : public QStyledItemDelegate
{
public:
    // The tree is also the delegate's QObject parent, so the delegate does not have to manage the
    // pointer's lifetime.
    explicit TTreeDrawDelegate(TQXTreeView *tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        bool defaultDraw = true;
        // The handler works on a copy of the option and may set defaultDraw to false, in which
        // case nothing more is painted for the item.
        m_tree->DoCustomDrawItem(m_tree->itemFromIndex(index), opt, defaultDraw);
        if (defaultDraw)
            QStyledItemDelegate::paint(painter, opt, index);
    }

private:
    TQXTreeView *m_tree;
};

} // namespace

TQXTreeView::TQXTreeView(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setItemDelegate(new TTreeDrawDelegate(this));
}

void TQXTreeView::SetOwnColor(const QColor &color)
{
    // Once set, the flag makes SetLookColor a no-op for the rest of the widget's life.
    m_ownColor = true;
    paintColor(color);
}

void TQXTreeView::SetLookColor(const QColor &color)
{
    if (!m_ownColor)
        paintColor(color);
}

void TQXTreeView::paintColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

TQXTreeView::~TQXTreeView()
{
    // Items go with the widget; the records are the tree's own.
    blockSignals(true);
    if (m_root)
        FreeNodeData();
    // Also frees records when there was no root and FreeNodeData was not called; on an empty list
    // it does nothing.
    FreeAllRecords();
}

void TQXTreeView::HookEvents()
{
    // A second connection would run each handler twice per signal. Drawing needs no connection:
    // the delegate installed in the constructor calls DoCustomDrawItem.
    if (m_hooked)
        return;
    m_hooked = true;
    connect(this, &QTreeWidget::itemExpanded, this,
            ui::handled(this, [this](QTreeWidgetItem *item) { DoExpanding(item); }));
    connect(this, &QTreeWidget::currentItemChanged, this,
            ui::handled(this, [this](QTreeWidgetItem *current, QTreeWidgetItem *) { DoChange(current); }));
    connect(this, &QTreeWidget::itemCollapsed, this, ui::handled(this, [this](QTreeWidgetItem *item) {
                if (OnCollapsed)
                    OnCollapsed(this, item);
            }));
}

void TQXTreeView::SetLevel(int level, const QString &sqlHead, const QString &sqlTail,
                           const QString &idMode, const QString &captionSuffix, int padWidth)
{
    TLevel *target = level == 0 ? &m_children : level == 1 ? &m_count : nullptr;
    if (!target)
        return;
    target->SqlHead = sqlHead;
    target->SqlTail = sqlTail;
    target->IdMode = idMode;
    target->CaptionSuffix = captionSuffix;
    target->PadWidth = QString::number(padWidth);
}

// ---- Records ------------------------------------------------------------------------------

TTreeData *TQXTreeView::NewRecord(const QString &name, const QString &id)
{
    // New records are pushed at the front, so after A and then B the list reads B, A. The tree
    // owns the record from here on.
    auto *record = new TTreeData;
    record->ID = id;
    record->Name = name;
    record->Next = m_head;
    if (m_head)
        m_head->Prev = record;
    m_head = record;
    return record;
}

void TQXTreeView::Unlink(TTreeData *record)
{
    // Both neighbours and the head are adjusted before the delete; the record must belong to this
    // tree's list, and items pointing to it must not use it afterwards.
    if (record->Prev)
        record->Prev->Next = record->Next;
    if (record->Next)
        record->Next->Prev = record->Prev;
    if (m_head == record)
        m_head = record->Next;
    delete record;
}

void TQXTreeView::FreeAllRecords()
{
    while (m_head) {
        TTreeData *next = m_head->Next;
        delete m_head;
        m_head = next;
    }
}

int TQXTreeView::DataCount() const
{
    // Walks the whole list on each call; placeholders have no record and are not counted.
    int n = 0;
    for (TTreeData *r = m_head; r; r = r->Next)
        ++n;
    return n;
}

// ---- Node helpers -------------------------------------------------------------------------

bool TQXTreeView::IsPlaceholder(const TTreeNode *node)
{
    return node && node->text(0) == kPlaceholderCaption;
}

TTreeData *TQXTreeView::NodeData(const TTreeNode *node)
{
    // The pointer is stored in the item as an integer. An item without that data, such as a
    // placeholder, converts to 0 and so yields null.
    return node ? reinterpret_cast<TTreeData *>(node->data(0, kDataRole).value<quintptr>()) : nullptr;
}

int TQXTreeView::Level(const TTreeNode *node)
{
    int level = 0;
    for (const TTreeNode *p = node ? node->parent() : nullptr; p; p = p->parent())
        ++level;
    return level;
}

int TQXTreeView::ImageIndex(const TTreeNode *node)
{
    // A node whose image was never set reports 0, the same as a collapsed one; only a null node
    // gives -1.
    return node ? node->data(0, kImageRole).toInt() : -1;
}

void TQXTreeView::SetImageIndex(TTreeNode *node, int index)
{
    if (!node)
        return;
    // The index is stored even when there is no picture for it, so that SetImages can apply the
    // icons later.
    node->setData(0, kImageRole, index);
    if (index >= 0 && index < m_images.size())
        node->setIcon(0, m_images[index]);
}

void TQXTreeView::SetImages(const QList<QIcon> &images)
{
    m_images = images;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        SetImageIndex(*it, ImageIndex(*it));
}

void TQXTreeView::ImageByChildren(TTreeNode *node)
{
    // A placeholder counts as a child, so an unread node with children shows 0 and not 2.
    SetImageIndex(node, node->childCount() == 0 ? 2 : 0);
}

TTreeNode *TQXTreeView::AddPlaceholder(TTreeNode *node)
{
    return new QTreeWidgetItem(node, QStringList{kPlaceholderCaption});
}

QString TQXTreeView::StatementFor(const TLevel &level, const QString &between, QVariantList &values,
                                  const QString &id)
{
    // With head "SELECT a FROM t WHERE p=", between " " and tail "ORDER BY a", the result is
    // "SELECT a FROM t WHERE p=? ORDER BY a" with the id as its one bound value.
    values = {id};
    return level.SqlHead + QStringLiteral("?") + between + level.SqlTail;
}

// ---- Building -----------------------------------------------------------------------------

void TQXTreeView::BuildRoot()
{
    // Reset on each call, even when the root is then refused, so a window's own colour has to be
    // set after BuildRoot.
    SelectColor = 0xC08000;
    // Checked before anything is freed: without an ID or name the existing tree stays as it was.
    if (RootID.isEmpty() || RootName.isEmpty()) {
        ShowPromptFor(nullptr, QStringLiteral("没有节点ID或没有节点名称，不能建立节点"));
        return;
    }
    if (m_root) {
        FreeNodeData();
        m_root = nullptr;
    }
    TTreeData *record = NewRecord(RootName, RootID);
    m_root = InsertNode(nullptr, record, RootName, RootID);
    if (!m_root)
        return;
    SetImageIndex(m_root, 0);
    // Comes after m_root is set, because with the events hooked this expansion can run DoExpanding
    // and read the first level at once.
    m_root->setExpanded(true);
}

TTreeNode *TQXTreeView::InsertNode(TTreeNode *parent, TTreeData *data, const QString &caption,
                                   const QString &id)
{
    // The caller must have made the record with NewRecord first; an empty list means there is
    // none.
    if (!m_head) {
        ShowPromptFor(nullptr, QStringLiteral("必须有头节点数据及未节点数据"));
        return nullptr;
    }
    auto *node = parent ? new QTreeWidgetItem(parent, QStringList{caption})
                        : new QTreeWidgetItem(this, QStringList{caption});
    // Stored before the parent is expanded below, since that can run handlers which look up the
    // node's record.
    node->setData(0, kDataRole, QVariant::fromValue(reinterpret_cast<quintptr>(data)));
    if (parent && parent->childCount() == 1)
        parent->setExpanded(true);
    // Below a parent without a record no child count is made and no placeholder is added.
    if (parent && !NodeData(parent))
        return node;
    if (m_count.IdMode.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0)
        AddPlaceholder(node);
    if (m_count.SqlHead.isEmpty())
        return node;
    QVariantList values;
    QString sql;
    // Without an IdMode the head runs alone, with no tail and no bound code, so the result does
    // not depend on the node.
    if (m_count.IdMode.isEmpty())
        sql = m_count.SqlHead;
    else
        sql = StatementFor(m_count, QStringLiteral(" "), values, id);
    if (DataBaseName.isEmpty())
        return node;
    // Any count above zero adds just one placeholder; the number itself is not kept.
    if (StrToMoney(GetSqlValue(DataBaseName, sql, values)) > 0)
        AddPlaceholder(node);
    return node;
}

void TQXTreeView::LoadChildren(TTreeNode *node)
{
    if (node) {
        // Only a node whose single child is the placeholder is still unread. A node already read,
        // or one with no children, is left as it is, so expanding it again runs no query.
        if (!(node->childCount() == 1 && IsPlaceholder(node->child(0))))
            return;
        // A real only child captioned "temp" goes too, with its records; it is read back below.
        DeleteItem(node->child(0));
    }
    if (m_children.SqlHead.isEmpty())
        return;
    QString sql;
    QVariantList values;
    // Without an IdMode the statement has no marker, values stays empty and the node's record is
    // not needed.
    if (m_children.IdMode.isEmpty()) {
        sql = m_children.SqlHead + QLatin1Char(' ') + m_children.SqlTail;
    } else {
        TTreeData *record = NodeData(node);
        if (!record) {
            ShowPromptFor(nullptr, QStringLiteral("节点空"));
            return;
        }
        bool restricted = false;
        // Level is never negative, so the default RIGHT_LEVEL of -1 turns this check off. With
        // RIGHT_LEVEL 1, only nodes directly below the root run it.
        if (Level(node) == RIGHT_LEVEL) {
            if (!GetSqlValue(DataBaseName, RIGHT_SQL1 + QStringLiteral("? "), {record->ID}).isEmpty()) {
                restricted = true;
                const QString between = m_children.IdMode == QLatin1String("C")
                                            ? QStringLiteral(" AND ") : QStringLiteral("  AND ");
                // A non-empty answer to RIGHT_SQL1 puts RIGHT_SQL2 between the marker and the
                // tail. Only the node's code is bound, so RIGHT_SQL2 must not bring a marker of
                // its own.
                sql = m_children.SqlHead + QStringLiteral("?") + between + RIGHT_SQL2 + QLatin1Char(' ')
                      + m_children.SqlTail;
                values = {record->ID};
            }
        }
        if (!restricted)
            sql = StatementFor(m_children, QStringLiteral(" "), values, record->ID);
    }
    if (DataBaseName.isEmpty())
        return;
    // The rows first, then the nodes: placing a node runs its own count query.
    QList<QPair<QString, QString>> rows;
    {
        // The block ends the statement's life before InsertNode starts further queries. Column 0
        // is the code, column 1 the name.
        db::Statement children = db::Database::instance().prepare(sql);
        children.bindValues(values);
        while (children.step())
            rows.append({children.text(0), children.text(1)});
    }
    const int pad = m_children.PadWidth.toInt();
    for (const auto &[id, name] : rows) {
        // The record keeps the name as read; padding and suffix go into the caption only, so
        // GetNodeName and the visible text can differ.
        TTreeData *record = NewRecord(name, id);
        QString caption = m_children.PadWidth != QLatin1String("0") ? ZeroPad(name, pad) : name;
        caption += m_children.CaptionSuffix;
        TTreeNode *child = InsertNode(node, record, caption, id);
        if (child) {
            if (node)
                SetImageIndex(node, 0);
            // Must follow InsertNode, which decides whether the child has a placeholder.
            ImageByChildren(child);
        }
    }
}

TTreeNode *TQXTreeView::AddNode(TTreeNode *parent, const QString &name, const QString &id)
{
    // Adding here would give the parent two children, and LoadChildren would then take it as
    // already read and never fetch the rest.
    if (parent && parent->childCount() == 1 && IsPlaceholder(parent->child(0)))
        return nullptr;
    TTreeData *record = NewRecord(name, id);
    TTreeNode *node = InsertNode(parent, record, name, id);
    if (node) {
        if (parent)
            SetImageIndex(parent, 0);
        ImageByChildren(node);
    }
    return node;
}

void TQXTreeView::RenameNode(const QString &id, const QString &caption)
{
    // Changes the caption of every node with this code, but not the record's Name; SetNodeName
    // does the reverse for one node.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (NodeData(*it) && GetNodeID(*it) == id)
            (*it)->setText(0, caption);
}

void TQXTreeView::SetNodeName(TTreeNode *node, const QString &name)
{
    if (TTreeData *record = NodeData(node))
        record->Name = name;
}

void TQXTreeView::DeleteItem(TTreeNode *node)
{
    // Children go first, each with its record. Deleting the item alone would take its child items
    // along but leave their records in the list. The node must not be null.
    while (node->childCount() > 0)
        DeleteItem(node->child(node->childCount() - 1));
    if (TTreeData *record = NodeData(node))
        Unlink(record);
    if (node == m_root)
        m_root = nullptr;
    delete node;
}

bool TQXTreeView::DeleteNode(TTreeNode *node, bool force)
{
    if (!node)
        return false;
    // An unread placeholder counts as a child too, so such a node also needs force.
    if (node->childCount() > 0 && !force) {
        ShowPromptFor(nullptr, QStringLiteral("请先删除该节点的子节点"));
        return false;
    }
    DeleteItem(node);
    // The image is renewed for whichever item is current after the removal.
    if (TTreeNode *selected = currentItem())
        ImageByChildren(selected);
    return true;
}

QString TQXTreeView::GetNodeID(TTreeNode *node) const
{
    const TTreeData *record = NodeData(node);
    return record ? record->ID : QString();
}

QString TQXTreeView::GetNodeName(TTreeNode *node) const
{
    const TTreeData *record = NodeData(node);
    return record ? record->Name : QString();
}

static TTreeNode *firstLevelOf(TTreeNode *node)
{
    // From level 3 this climbs two parents to level 1; the root, at level 0, is returned as it is.
    while (node && TQXTreeView::Level(node) > 1)
        node = node->parent();
    return node;
}

QString TQXTreeView::GetFirstLevelID(TTreeNode *node) const
{
    return node ? GetNodeID(firstLevelOf(node)) : QString();
}

QString TQXTreeView::GetFirstLevelName(TTreeNode *node) const
{
    return node ? GetNodeName(firstLevelOf(node)) : QString();
}

bool TQXTreeView::FreeNodeData()
{
    if (!m_head)
        return true;
    try {
        // Blocked because clear() changes the current item and would otherwise reach OnChange.
        const QSignalBlocker blocker(this);
        clear();
        m_root = nullptr;
        // Freed after the items, so no item is left pointing to a deleted record.
        FreeAllRecords();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool TQXTreeView::ClearNodes()
{
    try {
        if (m_root)
            FreeNodeData();
        const QSignalBlocker blocker(this);
        // FreeNodeData runs only when there is a root; this clear also removes items in a tree
        // without one.
        clear();
        m_root = nullptr;
        return true;
    } catch (const std::exception &) {
        ShowPromptFor(nullptr, QStringLiteral("节点数据清除过程发生错误"));
        return false;
    }
}

// ---- The tree's own handlers --------------------------------------------------------------

void TQXTreeView::DoChange(TTreeNode *node)
{
    // The flag is used up by one change: the first after setting it is swallowed, the next reaches
    // OnChange.
    if (SetColor) {
        SetColor = false;
        return;
    }
    if (OnChange)
        OnChange(this, node);
}

void TQXTreeView::DoExpanding(TTreeNode *node)
{
    bool allow = true;
    // Called only for an unread node and before LoadChildren, so the SQL set through SetLevel
    // applies to this very read.
    if (OnExpanding && node->childCount() > 0 && IsPlaceholder(node->child(0)))
        OnExpanding(this, node, allow);
    LoadChildren(node);
    // Has to come last, since LoadChildren sets the node's image to 0 for each child it adds.
    SetImageIndex(node, 1);
}

void TQXTreeView::DoCustomDrawItem(TTreeNode *node, QStyleOptionViewItem &option, bool &defaultDraw)
{
    // The selection colours are set before the handler runs, so the handler can still override
    // them.
    if (option.state & QStyle::State_Selected) {
        option.palette.setColor(QPalette::Highlight, ui::toQColor(SelectColor));
        option.palette.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
        option.backgroundBrush = ui::toQColor(SelectColor);
    }
    if (OnCustomDrawItem)
        OnCustomDrawItem(this, node, option, defaultDraw);
}
