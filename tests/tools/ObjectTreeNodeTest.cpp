// The check-box tree's state rules without a server: a schema node with one group of leaves, the
// user's changes of single nodes, and the counts every change leaves behind.

#include "tools/ObjectTreeNode.h"

#include <gtest/gtest.h>

namespace {

using State = ObjectTreeNode::State;

// The schema member holds the shared pointer to the root, while group and leaves are plain
// pointers into the same tree. MakeTree's own shared pointers to those nodes are gone once it
// returns, so the tests rely on setChildNodes keeping them alive as long as the schema lives.
struct Tree
{
    ObjectTreeNodePtr schema;
    ObjectTreeNode *group = nullptr;
    QList<ObjectTreeNode *> leaves;
};

// A schema node holding one group of leaves, all in the given state with matching counts.
Tree MakeTree(int leafCount, qint64 initial)
{
    Tree tree;
    // The second constructor argument is the parent, and the root has none. A child needs both
    // links: the parent given here and its place in the parent's list through setChildNodes.
    tree.schema = std::make_shared<ObjectTreeNode>(nullptr, nullptr);
    auto group = std::make_shared<IdentifierTreeNode>(nullptr, tree.schema.get());
    group->setName("tables");
    QList<ObjectTreeNodePtr> leaves;
    for (int i = 0; i < leafCount; ++i) {
        leaves << std::make_shared<ObjectTreeNode>(nullptr, group.get());
        tree.leaves << leaves.last().get();
    }
    group->setChildNodes(leaves);
    tree.group = group.get();
    tree.schema->setChildNodes({group});
    // Runs after both setChildNodes calls so that it reaches the attached nodes. With three leaves
    // and Selected the group starts at a count of 3, which is why unchecking one leaf leaves 2.
    tree.schema->setSelfAndChildSelectedState(initial);
    return tree;
}

// The leaf is an index into Tree::leaves and must be below the case's leaf count. As state, 0
// unchecks and 1 checks.
struct Change
{
    int leaf;
    qint64 state;
};

// The schema's counts are not listed: it has a single child, so the test derives them from
// schemaState.
struct StateCase
{
    const char *name;
    int leaves;
    qint64 initial;
    std::vector<Change> changes;
    qint64 groupState;
    quint64 groupSelected;
    qint64 schemaState;
};

TEST(ObjectTreeNode, UserChangesRunUpThroughTheAncestors)
{
    const StateCase cases[] = {
        {"one of three selected unchecked", 3, State::Selected, {{0, 0}}, State::Mixed, 2, State::Mixed},
        {"and checked again", 3, State::Selected, {{0, 0}, {0, 1}}, State::Selected, 3, State::Selected},
        {"one of three unselected checked", 3, State::Unselected, {{1, 1}}, State::Mixed, 1, State::Mixed},
        {"all three checked",
         3,
         State::Unselected,
         {{0, 1}, {1, 1}, {2, 1}},
         State::Selected,
         3,
         State::Selected},
        {"the same state twice counts once",
         3,
         State::Unselected,
         {{1, 1}, {1, 1}},
         State::Mixed,
         1,
         State::Mixed},
        {"the only one unchecked", 1, State::Selected, {{0, 0}}, State::Unselected, 0, State::Unselected},
        {"all unchecked one by one",
         2,
         State::Selected,
         {{0, 0}, {1, 0}},
         State::Unselected,
         0,
         State::Unselected},
    };
    for (const StateCase &c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree = MakeTree(c.leaves, c.initial);
        // The changes go to one tree in order, so later ones build on earlier counts.
        for (const Change &change : c.changes)
            tree.leaves[change.leaf]->UISetSelectedState(change.state);
        EXPECT_EQ(tree.group->getSelectedState(), c.groupState);
        EXPECT_EQ(tree.group->getSelectedChildCount(), c.groupSelected);
        // The leaves have no children and cannot be mixed, so this stays 0 even when the group
        // itself is Mixed.
        EXPECT_EQ(tree.group->getMixedChildCount(), 0u);
        EXPECT_EQ(tree.schema->getSelectedState(), c.schemaState);
        // A Mixed group adds 1 to the schema's mixed count and nothing to its selected count; an
        // Unselected group adds to neither.
        EXPECT_EQ(tree.schema->getSelectedChildCount(), c.schemaState == State::Selected ? 1u : 0u);
        EXPECT_EQ(tree.schema->getMixedChildCount(), c.schemaState == State::Mixed ? 1u : 0u);
    }
}

TEST(ObjectTreeNode, AMixedChildThatClearsClearsAParentWithNothingElseSelected)
{
    // schema > group > table > two columns-like leaves: the table is what goes mixed.
    Tree tree = MakeTree(2, State::Unselected);
    ObjectTreeNode *table = tree.leaves[0];
    auto first = std::make_shared<ObjectTreeNode>(nullptr, table);
    auto second = std::make_shared<ObjectTreeNode>(nullptr, table);
    // The two new nodes are given no state, so the Mixed expected below also needs a fresh node to
    // count as unselected.
    table->setChildNodes({first, second});

    first->UISetSelectedState(State::Selected);
    EXPECT_EQ(table->getSelectedState(), State::Mixed);
    EXPECT_EQ(tree.group->getSelectedState(), State::Mixed);
    EXPECT_EQ(tree.group->getMixedChildCount(), 1u);

    // The table goes from one selected child to none and becomes Unselected. That takes the
    // group's mixed count from 1 to 0, and with no selected child either, the group and then the
    // schema must clear too.
    first->UISetSelectedState(State::Unselected);
    EXPECT_EQ(table->getSelectedState(), State::Unselected);
    EXPECT_EQ(tree.group->getSelectedState(), State::Unselected);
    EXPECT_EQ(tree.group->getMixedChildCount(), 0u);
    EXPECT_EQ(tree.schema->getSelectedState(), State::Unselected);
}

TEST(ObjectTreeNode, TheCurrentStateSendsNothingUp)
{
    Tree tree = MakeTree(3, State::Unselected);
    tree.leaves[0]->UISetSelectedState(State::Selected);
    // A parent that would count a second change wrongly shows whether anything was sent.
    tree.group->setSelectedChildCount(7);
    tree.leaves[0]->UISetSelectedState(State::Selected);
    // Three leaves can't add up to 7, so a surviving 7 rules out both another increment and a
    // recount.
    EXPECT_EQ(tree.group->getSelectedChildCount(), 7u);
    EXPECT_EQ(tree.group->getSelectedState(), State::Mixed);
}

TEST(ObjectTreeNode, ANodeSetsItsLoadedDescendantsAndTheirCounts)
{
    Tree tree = MakeTree(4, State::Unselected);
    // One leaf is selected beforehand, so the count must be set to 4 and not raised by 4 to 5.
    tree.leaves[2]->UISetSelectedState(State::Selected);
    tree.group->UISetSelectedState(State::Selected);
    for (ObjectTreeNode *leaf : tree.leaves)
        EXPECT_EQ(leaf->getSelectedState(), State::Selected);
    EXPECT_EQ(tree.group->getSelectedChildCount(), 4u);
    EXPECT_EQ(tree.schema->getSelectedState(), State::Selected);

    // A click on a mixed schema checks everything below it.
    tree.leaves[1]->UISetSelectedState(State::Unselected);
    // Stops the test here if the schema is not mixed, since the click below would then prove
    // nothing.
    ASSERT_EQ(tree.schema->getSelectedState(), State::Mixed);
    tree.schema->UISetSelectedState(State::Selected);
    EXPECT_EQ(tree.leaves[1]->getSelectedState(), State::Selected);
    EXPECT_EQ(tree.group->getSelectedState(), State::Selected);
    EXPECT_EQ(tree.schema->getSelectedChildCount(), 1u);
    EXPECT_EQ(tree.schema->getMixedChildCount(), 0u);

    // A node whose children were never loaded changes alone.
    ObjectTreeNode lone(nullptr, nullptr);
    lone.setSelfAndChildSelectedState(State::Selected);
    EXPECT_EQ(lone.getSelectedState(), State::Selected);
    EXPECT_EQ(lone.getSelectedChildCount(), 0u);
}

} // namespace
