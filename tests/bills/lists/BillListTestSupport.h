#pragma once
// What the bill-list window tests share: the bills a list shows and a pick in its tree.
#include "component/controls/QXTreeViewUnit.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "support/WidgetHelpers.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTreeWidgetItem>
#include <functional>

namespace billlisttests {

// The record ids of the bills the list shows, in its order (none while it is closed).
inline QStringList listedIds(TDataSet &query)
{
    QStringList out;
    if (!query.Active())
        return out;
    for (query.First(); !query.Eof(); query.Next())
        out << query.FieldByName("BILL_RECORD_ID")->AsString();
    return out;
}

// Expands the tree down to the node `code` and makes it current, as a user's click does.
inline void selectTreeNode(TQXTreeView &tree, const QString &code)
{
    std::function<QTreeWidgetItem *(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *node) -> QTreeWidgetItem * {
        node->setExpanded(true);
        testhelpers::processEvents();
        if (tree.GetNodeID(node) == code)
            return node;
        for (int i = 0; i < node->childCount(); ++i)
            if (QTreeWidgetItem *n = walk(node->child(i)))
                return n;
        return nullptr;
    };
    QTreeWidgetItem *node = walk(tree.Root());
    ASSERT_TRUE(node) << code.toStdString();
    tree.setCurrentItem(node);
    testhelpers::processEvents();
}

} // namespace billlisttests
