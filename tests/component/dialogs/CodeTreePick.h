/*
 * Plays the user's part in a code-tree picker that is already open, selecting through the tree and
 * confirming with a button click.
 */
#pragma once
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "support/WidgetHelpers.h"

#include <QDialog>
#include <QTreeWidgetItem>

namespace testhelpers {

// Answers a code-tree picker: the top-level node `code` chosen, then 确定.
inline void pickCodeTreeNode(QDialog *dialog, const QString &code)
{
    // The cast is unchecked, so the caller must pass a TSelectCodeTreeForm.
    auto *picker = static_cast<TSelectCodeTreeForm *>(dialog);
    QTreeWidgetItem *root = picker->QXTreeView->Root();
    // Opening the root first makes sure its children are loaded before the search.
    root->setExpanded(true);
    processEvents();
    // An unknown code leaves the selection as it was, and the button is still clicked.
    for (int i = 0; i < root->childCount(); ++i)
        if (picker->QXTreeView->GetNodeID(root->child(i)) == code)
            picker->QXTreeView->setCurrentItem(root->child(i));
    clickButton(dialog, QString::fromUtf8("确定"));
}

} // namespace testhelpers
