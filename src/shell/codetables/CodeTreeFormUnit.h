#pragma once
#include "Fun/QXFunRecords.h"
#include "shell/forms/QXBaseFormUnit.h"

#include <QStringList>

class QFormLayout;
class TMemoryDataSet;
class TQXDBEdit;
class TQXTreeView;
struct TCodeTree;
struct TCodeTreeMember;
using TTreeNode = class QTreeWidgetItem;

// What one code-tree window differs in.
struct TCodeTreeFormMember
{
    const TCodeTree *Tree;        // the table, its columns and the refusals
    const TCodeTreeMember *Texts; // the tree's statements
    const char *Caption;
    const char *ProgramName;
    const char *NameLabel;   // the name edit's label
    const char *NameCaption; // the name field's caption
    int NoteLength;
    TSqlText CodeCheckSql;  // "SELECT <code> FROM <table> WHERE "
    const char *SelectSql;  // the row of one code, bound as :CODE
    bool (*DeleteRow)(const QString &code); // the row's delete, one transaction
};

// A hierarchical code table kept in a window: the tree of codes on the left, the edit panel of
// the selected node on the right. The update statements write the code, PRIOR_ID, the name,
// ORDER_ID, NOTE and the audit columns, and find the row by its code. Add gives a child of the selected node the next code and
// ORDER_ID among its siblings (at most four levels); delete refuses the root, a node with
// children and a code other tables refer to; saving keeps the tree in step with the table.
class TCodeTreeForm : public TQXDForm
{
    Q_OBJECT
public:
    ~TCodeTreeForm() override;

    TQXTreeView *QXTreeView;
    // The edit panel of the node (inside Panel1, or a page of a descendant).
    QWidget *TypePanel;
    TQXDBEdit *OrderEdit, *NameEdit, *NoteEdit, *EditNameEdit, *EditDateEdit, *CreateNameEdit,
        *CreateDateEdit;

    // The selected node and its code ("G001" for the root or no node).
    TTreeNode *CurrentNode = nullptr;
    QString CurrentCode;
    const QString OrderSuffix = QStringLiteral(" ORDER BY ORDER_ID");

    void FormShow() override;
    void QXTreeViewExpanding(TTreeNode *node);
    void QXTreeViewCollapsing(TTreeNode *node);
    virtual void QXTreeViewChange(TTreeNode *node);
    void QueryAfterInsert();
    virtual void DSStateChange();

    void button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button_deleteClick(QObject *sender) override;
    void button_saveClick(QObject *sender) override;

protected:
    TCodeTreeForm(QWidget *owner, const TCodeTreeFormMember &member);

    // A window whose descriptions differ from the shared ones (order, code, name, note and the
    // audit fields) hands its own to Query.
    void SetFieldDescriptions(TFieldsDataArray fields);

    // Reopens Query on the current code (unless it is being edited or shows that code
    // already, when `always` is false).
    void OpenCurrent(bool always);
    // True while any of the window's data sets is edited or inserted.
    virtual bool AnyEditing() const;

    // The print list of `node`: its own line (not for the root), then its descendants
    // depth-first, each level indented two more spaces; `numbered` names carry their position
    // among their siblings. `list` has the code, PRIOR_ID, name and ORDER_ID columns followed
    // by `extra` in order; it is emptied first. A line that cannot be written is left out.
    void FillPrintList(TMemoryDataSet &list, TTreeNode *node, bool numbered,
                       const QStringList &extra);

    const TCodeTreeFormMember &m_member;
    // The generated values of a new row: the code and ORDER_ID first, then the audit values.
    TInsertDataArray m_insert;

private:
    void AddChildLines(TMemoryDataSet &list, const QString &code, const QString &indent,
                       bool numbered, const QStringList &extra);

    TFieldsDataArray m_fields;
    TEditDataArray m_edit;
    TCheckDataArray m_checks;
    QString m_shownCode;
};
