/*
 * Exercises TQXTreeView against a database table of client regions, from the first build through
 * expanding, adding, deleting and renaming to painting. The tests call BuildRoot, which opens the
 * root; for each node opened, the OnExpanding handler puts SQL into slots 0 and 1 by the node's
 * level, and the tree turns the rows into nodes with records. Slot 0 lists the children and slot 1
 * counts the grandchildren, so an unopened parent holds just one placeholder. Captions and records
 * are kept apart, which is why the tests compare both.
 */
#include "component/controls/QXTreeViewUnit.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <gtest/gtest.h>

namespace {

// Complete as it stands, with the root's code written in, so the handler passes it without the "C"
// that goes with the open-ended statements.
const QString kTop = QStringLiteral(
    "SELECT CLIENT_REGION_ID,CLIENT_REGION_NAME,ORDER_ID FROM QX_CLIENT_REGION_TABLE WHERE PRIOR_ID = 'G001'");
// Ends after the equals sign: the tree has to supply the code of the node being opened before
// kTail is added.
const QString kChildren = QStringLiteral(
    "SELECT CLIENT_REGION_ID,CLIENT_REGION_NAME,ORDER_ID FROM QX_CLIENT_REGION_TABLE WHERE PRIOR_ID = ");
// Run for a listed node to decide whether it gets a placeholder: 001 counts 2 and gets one, 002
// counts 0 and stays a leaf.
const QString kCount =
    QStringLiteral("SELECT Count(CLIENT_REGION_ID) FROM QX_CLIENT_REGION_TABLE WHERE PRIOR_ID = ");
// The leading space matters, because this text follows directly after a quote or a value.
const QString kTail = QStringLiteral(" ORDER BY ORDER_ID");

// The client regions over four levels; 003 has one real child named "temp".
class TreeTest : public SchemaDbTest
{
protected:
    void SetUp() override
    {
        // Each child code is its parent's code plus three digits. 001002 goes in before 001001 but
        // has the higher ORDER_ID, so a tree that ignored the sort would show 江苏 before 上海.
        const struct { const char *id, *prior, *name; int order; } rows[] = {
            {"001", "G001", "华东", 1},       {"002", "G001", "华南", 2},
            {"003", "G001", "西北", 3},       {"001002", "001", "江苏", 2},
            {"001001", "001", "上海", 1},     {"001001001", "001001", "浦东", 1},
            {"001001001001", "001001001", "陆家嘴", 1}, {"003001", "003", "temp", 1},
        };
        for (const auto &r : rows)
            addRow(r.id, r.prior, r.name, r.order);
        tree.HookEvents();
        tree.RootID = QStringLiteral("G001");
        tree.RootName = QStringLiteral("客户区域");
        tree.DataBaseName = QStringLiteral("ZIVavuRiroRizi");
        tree.SetLevel(1, QString(), QString(), QStringLiteral("A"), QString(), 0);
        // The standard expansion handler of the pickers and code-table windows.
        tree.OnExpanding = [this](TQXTreeView *t, TTreeNode *node, bool &) {
            // Counts handler runs, so a test can tell a fresh read from a node that simply opened
            // again.
            ++expansions;
            // Both slots are blanked first so that nothing set for the previous node carries over.
            // The branches below then fill only what this level needs.
            t->SetLevel(0, QString(), QString(), QString(), QString(), 0);
            t->SetLevel(1, QString(), QString(), QString(), QString(), 0);
            // The level of the node being opened, not of its children: the root is 0, 华东 is 1 and
            // 陆家嘴 is 4.
            const int level = TQXTreeView::Level(node);
            if (level == 0) {
                t->SetLevel(0, kTop, kTail, QString(), QString(), 0);
                t->SetLevel(1, kCount, QString(), QStringLiteral("C"), QString(), 0);
            } else {
                t->SetLevel(0, kChildren, kTail, QStringLiteral("C"), QString(), 0);
                // Levels 1 to 3 also get a count for the nodes about to be listed; from level 4 on
                // slot 1 stays blank.
                if (level < 4)
                    t->SetLevel(1, kCount, QString(), QStringLiteral("C"), QString(), 0);
            }
        };
    }

    // Changes the table only. A tree already on display doesn't show the row until its parent is
    // read, or until AddNode puts it there.
    void addRow(const QString &id, const QString &prior, const QString &name, int order)
    {
        db.execValues(QStringLiteral("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, PRIOR_ID, "
                                     "CLIENT_REGION_NAME, ORDER_ID) VALUES (?, ?, ?, ?)"),
                      {id, prior, name, order});
    }

    // Looks at direct children only and compares the shown caption, so a padded tree needs the
    // padded text, such as 00华东区. The result is null when nothing matches.
    TTreeNode *child(TTreeNode *parent, const QString &caption)
    {
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == caption)
                return parent->child(i);
        return nullptr;
    }

    // Keeps display order, so comparing the list checks the sorting as well as the contents.
    static QStringList captions(TTreeNode *node)
    {
        QStringList out;
        for (int i = 0; i < node->childCount(); ++i)
            out << node->child(i)->text(0);
        return out;
    }

    // True for a parent whose children are not read yet, but also for one whose only real child is
    // captioned "temp".
    static bool onlyPlaceholder(TTreeNode *node)
    {
        return node->childCount() == 1 && TQXTreeView::IsPlaceholder(node->child(0));
    }

    // Fails a test that raised a message box it did not expect. Tests that do expect one create
    // their own responder, which has to receive the message in place of this one.
    void TearDown() override { EXPECT_EQ(unexpected.count(), 0) << unexpected.texts().join(" | ").toStdString(); }

    // Declared before the tree, so it is destroyed after it and is still there while the tree is
    // torn down.
    testhelpers::MessageResponder unexpected;
    TQXTreeView tree;
    int expansions = 0;
};

TEST_F(TreeTest, BuildRootReadsOnlyTheTopLevel)
{
    tree.BuildRoot();
    TTreeNode *root = tree.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QStringLiteral("客户区域"));
    EXPECT_EQ(tree.GetNodeID(root), QStringLiteral("G001"));
    EXPECT_TRUE(root->isExpanded());
    // Image 1 marks an open node, 0 a closed node with children and 2 a leaf, as the checks on 华东
    // and 华南 below show.
    EXPECT_EQ(TQXTreeView::ImageIndex(root), 1);
    EXPECT_EQ(captions(root), (QStringList{"华东", "华南", "西北"}));

    TTreeNode *east = child(root, "华东");
    TTreeNode *south = child(root, "华南");
    // Children behind a placeholder, not read yet.
    EXPECT_TRUE(onlyPlaceholder(east));
    EXPECT_EQ(TQXTreeView::ImageIndex(east), 0);
    // No children: no expand button.
    EXPECT_EQ(south->childCount(), 0);
    EXPECT_EQ(TQXTreeView::ImageIndex(south), 2);
    // Records of the root and the three top-level nodes only.
    EXPECT_EQ(tree.DataCount(), 4);
}

// A pad width counts GBK bytes: a two-character name padded to 6 gets two zeros.
TEST_F(TreeTest, PaddedCaptionsCountBytesAndKeepTheNames)
{
    // Five characters are ten GBK bytes, more than the width of 6. The front is cut and the last
    // six bytes stay, giving 维吾尔.
    addRow("004", "G001", "新疆维吾尔", 4);
    // Replaces the fixture's handler and ignores the node, which is enough because only the root
    // is opened here. The suffix 区 is added after padding and is not part of the 6 bytes: 华东
    // becomes 00华东, then 00华东区.
    tree.OnExpanding = [](TQXTreeView *t, TTreeNode *, bool &) {
        t->SetLevel(0, kTop, kTail, QString(), QStringLiteral("区"), 6);
        t->SetLevel(1, kCount, QString(), QStringLiteral("C"), QString(), 0);
    };
    tree.BuildRoot();
    EXPECT_EQ(captions(tree.Root()),
              (QStringList{"00华东区", "00华南区", "00西北区", "维吾尔区"}));
    // The record holds the name as stored, so padding, cutting and suffix affect the caption
    // alone.
    EXPECT_EQ(tree.GetNodeName(child(tree.Root(), "00华东区")), QStringLiteral("华东"));
    EXPECT_EQ(tree.GetNodeName(child(tree.Root(), "维吾尔区")), QStringLiteral("新疆维吾尔"));
}

// Goes down one branch to the bottom. Each node must be opened before its children can be looked
// up, and they are there as soon as setExpanded returns.
TEST_F(TreeTest, ExpandingReadsOneLevelDownToTheFourth)
{
    tree.BuildRoot();
    TTreeNode *east = child(tree.Root(), "华东");
    east->setExpanded(true);
    EXPECT_EQ(captions(east), (QStringList{"上海", "江苏"})); // by ORDER_ID
    EXPECT_EQ(TQXTreeView::ImageIndex(east), 1);
    TTreeNode *shanghai = child(east, "上海");
    TTreeNode *jiangsu = child(east, "江苏");
    // 上海 has one stored child, 浦东, so its count gives a placeholder; 江苏 counts 0 and gets none.
    EXPECT_TRUE(onlyPlaceholder(shanghai));
    EXPECT_EQ(jiangsu->childCount(), 0);
    EXPECT_EQ(tree.GetNodeID(shanghai), QStringLiteral("001001"));

    shanghai->setExpanded(true);
    TTreeNode *pudong = child(shanghai, "浦东");
    ASSERT_NE(pudong, nullptr);
    EXPECT_TRUE(onlyPlaceholder(pudong));
    pudong->setExpanded(true);
    TTreeNode *lujiazui = child(pudong, "陆家嘴");
    ASSERT_NE(lujiazui, nullptr);
    EXPECT_EQ(TQXTreeView::Level(lujiazui), 4);
    // A level-4 node is never asked for children: no expand button.
    EXPECT_EQ(lujiazui->childCount(), 0);
    EXPECT_EQ(TQXTreeView::ImageIndex(lujiazui), 2);
    // Climbs from 陆家嘴 through 浦东 and 上海 to 华东, the ancestor just below the root. The root answers
    // with its own code and null with an empty string.
    EXPECT_EQ(tree.GetFirstLevelID(lujiazui), QStringLiteral("001"));
    EXPECT_EQ(tree.GetFirstLevelName(lujiazui), QStringLiteral("华东"));
    EXPECT_EQ(tree.GetFirstLevelID(tree.Root()), QStringLiteral("G001"));
    EXPECT_EQ(tree.GetFirstLevelID(nullptr), QString());
}

TEST_F(TreeTest, ASecondExpansionReadsNothing)
{
    tree.BuildRoot();
    TTreeNode *east = child(tree.Root(), "华东");
    east->setExpanded(true);
    // Taken after the first opening, so the runs for the root and for 华东 are already included and
    // only a further one would show.
    const int handlerRuns = expansions;
    // A row stored after the children were read stays out of sight, because closing and opening a
    // loaded node does not query again.
    addRow("001003", "001", "浙江", 3);
    east->setExpanded(false);
    east->setExpanded(true);
    EXPECT_EQ(expansions, handlerRuns);
    EXPECT_EQ(captions(east), (QStringList{"上海", "江苏"}));
}

// A real row captioned "temp" passes for a placeholder although it has a code and a record. As an
// only child it therefore makes its parent look unread, and each opening loads it anew.
TEST_F(TreeTest, AnOnlyChildNamedTempIsTakenForThePlaceholderAndReadBack)
{
    tree.BuildRoot();
    TTreeNode *northWest = child(tree.Root(), "西北");
    northWest->setExpanded(true);
    ASSERT_EQ(northWest->childCount(), 1);
    TTreeNode *temp = northWest->child(0);
    EXPECT_EQ(temp->text(0), QStringLiteral("temp"));
    EXPECT_TRUE(TQXTreeView::IsPlaceholder(temp));
    EXPECT_EQ(tree.GetNodeID(temp), QStringLiteral("003001"));
    const int records = tree.DataCount();
    // The next expansion deletes it, runs the window's handler and reads the children again.
    const int handlerRuns = expansions;
    northWest->setExpanded(false);
    northWest->setExpanded(true);
    EXPECT_EQ(expansions, handlerRuns + 1);
    // The child is fetched from the parent again, since temp still points to the node that the
    // expansion deleted.
    ASSERT_EQ(northWest->childCount(), 1);
    EXPECT_EQ(tree.GetNodeName(northWest->child(0)), QStringLiteral("temp"));
    EXPECT_EQ(tree.GetNodeID(northWest->child(0)), QStringLiteral("003001"));
    EXPECT_EQ(tree.DataCount(), records); // the deleted node's record went with it
    // No stored row is touched.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_CLIENT_REGION_TABLE WHERE CLIENT_REGION_ID = '003001'")
                  .toInt(),
              1);
    // While it is the only child, nothing is added beside it.
    EXPECT_EQ(tree.AddNode(northWest, "新疆", "003002"), nullptr);
}

// While a parent holds only its placeholder, AddNode returns null and makes no record, so callers
// must check the result. A stored row appears later, when the parent is opened and read.
TEST_F(TreeTest, AddNodeUnderAnUnloadedParentReturnsNone)
{
    tree.BuildRoot();
    TTreeNode *east = child(tree.Root(), "华东");
    const int records = tree.DataCount();
    EXPECT_EQ(tree.AddNode(east, "浙江", "001003"), nullptr);
    EXPECT_TRUE(onlyPlaceholder(east));
    EXPECT_EQ(tree.DataCount(), records);

    // Under a loaded parent, and under a leaf, which then shows children.
    TTreeNode *south = child(tree.Root(), "华南");
    // 华南 was counted before this row existed, so it is a leaf without a placeholder and AddNode
    // may add to it directly.
    addRow("002001", "002", "广东", 1);
    TTreeNode *guangdong = tree.AddNode(south, "广东", "002001");
    ASSERT_NE(guangdong, nullptr);
    EXPECT_EQ(guangdong->parent(), south);
    EXPECT_EQ(tree.GetNodeName(guangdong), QStringLiteral("广东"));
    EXPECT_EQ(TQXTreeView::ImageIndex(guangdong), 2);
    // The parent's image moves from leaf (2) to closed with children (0) as part of the add.
    EXPECT_EQ(TQXTreeView::ImageIndex(south), 0);
}

// With false, DeleteNode refuses a node that has children and shows a message; with true it
// removes the whole branch and its records.
TEST_F(TreeTest, DeleteRenameAndNames)
{
    testhelpers::MessageResponder boxes;
    tree.BuildRoot();
    TTreeNode *east = child(tree.Root(), "华东");
    // The placeholder counts as a child.
    EXPECT_FALSE(tree.DeleteNode(east, false));
    EXPECT_EQ(boxes.last().text, QStringLiteral("请先删除该节点的子节点"));
    // Opening 华东 adds records for 上海 and 江苏, so 4 become 6, and the forced delete leaves 3. The
    // placeholder that 上海 now holds has no record to remove.
    east->setExpanded(true);
    const int before = tree.DataCount();
    EXPECT_TRUE(tree.DeleteNode(east, true));
    EXPECT_EQ(tree.DataCount(), before - 3); // 华东, 上海, 江苏
    EXPECT_EQ(captions(tree.Root()), (QStringList{"华南", "西北"}));
    EXPECT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_FALSE(tree.DeleteNode(nullptr, true));

    TTreeNode *twice = tree.AddNode(tree.Root(), "华南", "002"); // the same code shown twice
    ASSERT_NE(twice, nullptr);
    // Works by code and changes the caption of both nodes showing 002, but not their records.
    // SetNodeName below is the step that changes a record, and it takes one node.
    tree.RenameNode("002", "南方");
    TTreeNode *south = tree.Root()->child(0);
    EXPECT_EQ(south->text(0), QStringLiteral("南方"));
    EXPECT_EQ(twice->text(0), QStringLiteral("南方"));
    EXPECT_EQ(tree.GetNodeName(south), QStringLiteral("华南")); // the record keeps its name
    tree.SetNodeName(south, "南方");
    EXPECT_EQ(tree.GetNodeName(south), QStringLiteral("南方"));
    EXPECT_EQ(tree.GetNodeID(nullptr), QString());

    EXPECT_TRUE(tree.ClearNodes());
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    EXPECT_EQ(tree.DataCount(), 0);
}

// SetColor is a one-shot flag: the next selection change is not reported to OnChange, and the flag
// is cleared by it. It survives BuildRoot, whereas SelectColor is overwritten there.
TEST_F(TreeTest, SetColorSwallowsOneChangeAndBuildRootResetsTheColour)
{
    QStringList changes;
    tree.OnChange = [&](TQXTreeView *t, TTreeNode *node) { changes << t->GetNodeID(node); };
    tree.SetColor = true;
    tree.SelectColor = 0x00FF00;
    tree.BuildRoot();
    EXPECT_EQ(tree.SelectColor, ui::TColor(0xC08000));
    tree.setCurrentItem(tree.Root());
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_FALSE(tree.SetColor);
    // The flag is used up, so this selection is reported; child 1 is 华南, code 002.
    tree.setCurrentItem(tree.Root()->child(1));
    EXPECT_EQ(changes, QStringList{"002"});
}

// Covers input the tree turns down with a message and a null result, then a rebuild of a tree that
// is partly open.
TEST_F(TreeTest, RefusalsAndRebuild)
{
    testhelpers::MessageResponder boxes;
    tree.RootName.clear();
    tree.BuildRoot();
    EXPECT_EQ(boxes.last().text, QStringLiteral("没有节点ID或没有节点名称，不能建立节点"));
    EXPECT_EQ(tree.Root(), nullptr);
    EXPECT_EQ(tree.InsertNode(nullptr, nullptr, "x", "x"), nullptr);
    EXPECT_EQ(boxes.last().text, QStringLiteral("必须有头节点数据及未节点数据"));

    tree.RootName = QStringLiteral("客户区域");
    tree.BuildRoot();
    // Brings the records to 6 and replaces the placeholder with real children, so the rebuild has
    // something to undo.
    child(tree.Root(), "华东")->setExpanded(true);
    tree.BuildRoot(); // starts over
    EXPECT_EQ(tree.DataCount(), 4);
    EXPECT_TRUE(onlyPlaceholder(child(tree.Root(), "华东")));
}

TEST_F(TreeTest, SelectedItemIsDrawnInTheSelectColour)
{
    tree.BuildRoot();
    tree.setCurrentItem(tree.Root());
    // The tree must be shown and laid out before an item rectangle or a grab of the viewport means
    // anything.
    testhelpers::showSized(&tree, 240, 200);
    const QRect r = tree.visualItemRect(tree.Root());
    const QImage image = tree.viewport()->grab().toImage();
    // Reads a pixel near the right end of the row at mid-height, clear of the short caption, so
    // the background is sampled and not the text.
    const QColor seen = image.pixelColor(r.right() - 2, r.center().y());
    const QColor want = ui::toQColor(0xC08000);
    // A margin of 8 per channel lets small rendering differences pass.
    EXPECT_NEAR(seen.red(), want.red(), 8);
    EXPECT_NEAR(seen.green(), want.green(), 8);
    EXPECT_NEAR(seen.blue(), want.blue(), 8);
}

} // namespace
