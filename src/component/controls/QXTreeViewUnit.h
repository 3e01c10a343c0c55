#pragma once
#include "platform/ui/Colors.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <functional>

// One record per real node of a code tree: the node's code and name. All records of a tree
// form one doubly linked list whose head the tree keeps; a new record goes to the head.
struct TTreeData
{
    TTreeData *Prev = nullptr;
    TTreeData *Next = nullptr;
    QString ID;
    QString Name;
};

// The node of a code tree.
using TTreeNode = QTreeWidgetItem;

// A hierarchical code table shown as a tree below a fixed root node, read lazily: a node's
// children are read the first time it expands, with the SQL the window hands in through
// SetLevel from its OnExpanding handler. A node that has children in the database carries a
// placeholder child (caption "temp", marked by a flag, so a real child called "temp" stays a
// real child) until it is expanded.
//
// The SQL heads and tails given to SetLevel and RIGHT_SQL1/RIGHT_SQL2 are the program's own
// texts; a node's code never enters them: it is bound to a "?" marker where the code stands.
class TQXTreeView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TQXTreeView(QWidget *parent = nullptr);
    ~TQXTreeView() override;

    // ---- Properties
    QString DataBaseName;
    // While true, the next change of selection is not passed on to OnChange (and it goes
    // back to false).
    bool SetColor = false;
    ui::TColor SelectColor = 0xC08000;
    int RIGHT_LEVEL = -1;
    QString RIGHT_SQL1;
    QString RIGHT_SQL2;
    QString RootID;
    QString RootName;

    // ---- The window's handlers, saved by HookEvents.
    using TExpandingEvent = std::function<void(TQXTreeView *sender, TTreeNode *node, bool &allowExpansion)>;
    using TChangeEvent = std::function<void(TQXTreeView *sender, TTreeNode *node)>;
    using TCustomDrawItemEvent = std::function<void(TQXTreeView *sender, TTreeNode *node,
                                                    QStyleOptionViewItem &option, bool &defaultDraw)>;
    TExpandingEvent OnExpanding;
    TChangeEvent OnChange;
    TCustomDrawItemEvent OnCustomDrawItem;
    // Collapsing a node (the windows set its image to 0).
    std::function<void(TQXTreeView *sender, TTreeNode *node)> OnCollapsed;

    // Saves the window's three handlers and puts the tree's own in their place: from now on
    // expansion, change of selection and drawing of items go through DoExpanding, DoChange
    // and DoCustomDrawItem.
    void HookEvents();
    // Level 0: the children descriptor; level 1: the child-count descriptor (IdMode "A":
    // every new node gets a placeholder). Any other level is ignored.
    void SetLevel(int level, const QString &sqlHead, const QString &sqlTail, const QString &idMode,
                  const QString &captionSuffix, int padWidth);
    // Empties the tree, creates the root (RootID, RootName) and expands it.
    void BuildRoot();
    TTreeNode *Root() const { return m_root; }

    TTreeNode *InsertNode(TTreeNode *parent, TTreeData *data, const QString &caption, const QString &id);
    void LoadChildren(TTreeNode *node);
    // A node for a row the window has just saved; none (and nothing added) while `parent`
    // still holds its placeholder: the row shows when the parent's children are read.
    TTreeNode *AddNode(TTreeNode *parent, const QString &name, const QString &id);
    void RenameNode(const QString &id, const QString &caption);
    void SetNodeName(TTreeNode *node, const QString &name);
    bool DeleteNode(TTreeNode *node, bool force);
    QString GetNodeID(TTreeNode *node) const;
    QString GetNodeName(TTreeNode *node) const;
    QString GetFirstLevelID(TTreeNode *node) const;
    QString GetFirstLevelName(TTreeNode *node) const;
    bool FreeNodeData();
    bool ClearNodes();

    // The tree's own handlers.
    void DoChange(TTreeNode *node);
    void DoExpanding(TTreeNode *node);
    void DoCustomDrawItem(TTreeNode *node, QStyleOptionViewItem &option, bool &defaultDraw);

    // ---- Node helpers
    // The placeholder is known by its caption "temp" alone, so a real child of that caption
    // counts as one where it is its parent's only child.
    static bool IsPlaceholder(const TTreeNode *node);
    static TTreeData *NodeData(const TTreeNode *node);
    // 0 for the root, 1 for a top-level code, ...
    static int Level(const TTreeNode *node);
    // Image and selected image: 0 root or collapsed with children, 1 expanded, 2 no children.
    static int ImageIndex(const TTreeNode *node);
    void SetImageIndex(TTreeNode *node, int index);
    // The pictures of images 0, 1 and 2.
    void SetImages(const QList<QIcon> &images);
    TTreeNode *Selected() const { return currentItem(); }
    // The records of the list from the head on.
    TTreeData *DataHead() const { return m_head; }
    int DataCount() const;

    // The tree's background: the window's own (the look of the system leaves it then), or the
    // look's colour.
    void SetOwnColor(const QColor &color);
    void SetLookColor(const QColor &color);
    bool HasOwnColor() const { return m_ownColor; }

private:
    void paintColor(const QColor &color);
    bool m_ownColor = false;
    struct TLevel
    {
        QString SqlHead;
        QString SqlTail;
        QString IdMode;
        QString CaptionSuffix;
        QString PadWidth = QStringLiteral("0");
    };
    TTreeData *NewRecord(const QString &name, const QString &id);
    void Unlink(TTreeData *record);
    void FreeAllRecords();
    TTreeNode *AddPlaceholder(TTreeNode *node);
    void ImageByChildren(TTreeNode *node);
    void DeleteItem(TTreeNode *node);
    // The statement of a descriptor for a code: head, marker, tail; the code as the value.
    static QString StatementFor(const TLevel &level, const QString &between, QVariantList &values,
                                const QString &id);

    TLevel m_children;
    TLevel m_count;
    TTreeNode *m_root = nullptr;
    TTreeData *m_head = nullptr;
    bool m_hooked = false;
    QList<QIcon> m_images;
};
