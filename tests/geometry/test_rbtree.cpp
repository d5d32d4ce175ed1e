/*
 * Checks a red-black tree and a plain binary tree on insertion, lookup, ordered walks, removal,
 * value ownership and the reuse of nodes. Many of the red-black tests end by handing the tree and
 * its expected number of distinct keys to one structural checker, so a test need only state what
 * is special to its case. Searches and walks end at the tree's sentinel, a real node in the
 * red-black tree and null in the plain one, which is why loops compare with GetSentinel(). The
 * random runs use fixed seeds and, where order matters, keep a std::set in step with the tree as
 * the reference.
 */
#include "geometry/rbtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numeric>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using CIntTree = CRBTree<int, int, int, int>;
using CIntNode = CIntTree::CNode;
using CPlainTree = CBinaryTree<int, int, int, int>;

// Every red-black rule, the links and the key order of the whole tree, checked without
// recursion: root and sentinel black, no red node with a red child, the same number of black
// nodes on every path down to the sentinel, children pointing back at their parents, keys
// strictly increasing in order, and as many nodes as the tree counts distinct keys.
template <class Tree>
testing::AssertionResult IsValidRedBlack(const Tree& tree, std::size_t expectedNodes)
{
    using CNode = typename Tree::CNode;
    const CNode* nil = tree.GetSentinel();
    // The sentinel is read as a node here, so this check fits the red-black tree only; the plain
    // tree's null marker would be dereferenced.
    if (nil->colour != Tree::BLACK) return testing::AssertionFailure() << "red sentinel";
    // An empty tree has no root to inspect, so it is settled here: right if no nodes were
    // expected, a failure otherwise.
    if (tree.IsEmpty())
        return expectedNodes == 0 ? testing::AssertionSuccess()
                                  : testing::AssertionFailure() << "empty tree";
    const CNode* root = tree.GetRoot();
    if (root->colour != Tree::BLACK) return testing::AssertionFailure() << "red root";
    if (root->parent != nil) return testing::AssertionFailure() << "root with a parent";

    // -1 means that no path has reached the sentinel yet; the first one to do so sets the count
    // that the others must match.
    int pathBlacks = -1;
    // Each entry holds a node and the black nodes from the root down to it, itself included. The
    // root starts at 1 because it has just been found black.
    std::vector<std::pair<const CNode*, int>> stack{{root, 1}};
    while (!stack.empty()) {
        const auto [node, blacks] = stack.back();
        stack.pop_back();
        // Leaves need no case of their own: both of their children are the sentinel, so the path
        // is compared twice. A black root with two red leaves gives 1 on all four ends.
        for (const CNode* child : {node->left, node->right}) {
            if (child == nil) {
                if (pathBlacks == -1) pathBlacks = blacks;
                if (blacks != pathBlacks)
                    return testing::AssertionFailure()
                           << "black heights " << blacks << " and " << pathBlacks;
                continue;
            }
            if (child->parent != node)
                return testing::AssertionFailure() << "broken parent link at " << child->key;
            if (node->colour == Tree::RED && child->colour == Tree::RED)
                return testing::AssertionFailure() << "red " << child->key << " under red";
            // Only a black child adds to the count, so a red node passes on its parent's number.
            stack.emplace_back(child, blacks + (child->colour == Tree::BLACK ? 1 : 0));
        }
    }

    std::size_t count = 0;
    const CNode* previous = nullptr;
    // The ordered walk comes after the link checks, so Successor moves through parent and child
    // links already found to agree.
    for (CNode* node = tree.Minimum(tree.GetRoot()); node != nil; node = tree.Successor(node)) {
        // Strictly less also rejects equal neighbours: a repeated key must share its node, not get
        // a second one. The test uses the keys' own <, so a tree with another key order cannot be
        // checked here.
        if (previous != nullptr && !(previous->key < node->key))
            return testing::AssertionFailure() << "key " << node->key << " after " << previous->key;
        previous = node;
        ++count;
    }
    // Nodes are counted by walking, since GetCount() also includes repeats outside unique mode and
    // would not serve as the number of nodes.
    if (count != expectedNodes)
        return testing::AssertionFailure() << count << " nodes, expected " << expectedNodes;
    return testing::AssertionSuccess();
}

// Counts the nodes on the longest path from the root, the root being level 1, with an explicit
// stack instead of recursion. An empty tree gives 0, because its root is the sentinel and is
// skipped.
int Depth(const CIntTree& tree)
{
    int deepest = 0;
    std::vector<std::pair<const CIntNode*, int>> stack{{tree.GetRoot(), 1}};
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        if (node == tree.GetSentinel()) continue;
        deepest = std::max(deepest, depth);
        stack.emplace_back(node->left, depth + 1);
        stack.emplace_back(node->right, depth + 1);
    }
    return deepest;
}

// ---- insertion ----------------------------------------------------------------------------------

struct CInsertionOrder
{
    // Also becomes the last part of the generated test name, so it must be unique within the suite
    // and hold only characters that GoogleTest accepts there.
    std::string name;
    // Called when the test runs. The keys must be distinct, since the test expects a repeat count
    // of 1 and one node for each key.
    std::function<std::vector<int>()> keys;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failed case, rather
// than the raw bytes of the struct.
void PrintTo(const CInsertionOrder& order, std::ostream* os)
{
    *os << order.name;
}

class RBTreeInsertion : public testing::TestWithParam<CInsertionOrder>
{};

// Inserts the keys in the given order, checking each returned node at once, then examines the
// finished tree as a whole. For 1000 keys the depth limit is 2 log2(1001), about 19.9, so 19
// levels pass and the 1000-level chain of an unbalanced ascending build would not.
TEST_P(RBTreeInsertion, KeepsTheRedBlackRules)
{
    const std::vector<int> keys = GetParam().keys();
    CIntTree tree;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        CIntNode* node = tree.Insert(keys[i]);
        ASSERT_NE(node, tree.GetSentinel());
        EXPECT_EQ(node->key, keys[i]);
        EXPECT_EQ(node->insertionIndex, static_cast<int>(i));
        EXPECT_EQ(node->repeatCount, 1);
    }
    EXPECT_TRUE(IsValidRedBlack(tree, keys.size()));
    EXPECT_EQ(tree.GetCount(), static_cast<int>(keys.size()));
    EXPECT_EQ(tree.GetInsertionCounter(), static_cast<int>(keys.size()));
    // A red-black tree of n nodes is at most 2 log2(n + 1) deep.
    EXPECT_LE(Depth(tree), 2.0 * std::log2(static_cast<double>(keys.size()) + 1.0));
    for (const int key : keys) {
        const CIntNode* found = tree.Find(key);
        ASSERT_NE(found, tree.GetSentinel()) << key;
        EXPECT_EQ(found->key, key);
        // Both searches must arrive at the very same node, not merely at one with an equal key.
        EXPECT_EQ(tree.FindByEquality(key), found);
    }
}

std::vector<int> Ascending()
{
    std::vector<int> keys(1000);
    std::iota(keys.begin(), keys.end(), 1);
    return keys;
}

INSTANTIATE_TEST_SUITE_P(
    RBTree, RBTreeInsertion,
    testing::Values(CInsertionOrder{"Ascending1To1000", Ascending},
                    CInsertionOrder{"Descending",
                                    [] {
                                        std::vector<int> keys = Ascending();
                                        std::reverse(keys.begin(), keys.end());
                                        return keys;
                                    }},
                    CInsertionOrder{"Shuffled",
                                    [] {
                                        std::vector<int> keys = Ascending();
                                        std::mt19937 random(11);
                                        std::shuffle(keys.begin(), keys.end(), random);
                                        return keys;
                                    }},
                    CInsertionOrder{"ZigZag",
                                    [] {
                                        std::vector<int> keys;
                                        // Alternates between the two ends, 0, 1000, 1, 999 and so
                                        // on to 499, 501, so new keys keep landing in the middle.
                                        // The halves never meet, which keeps the 1000 keys
                                        // distinct.
                                        for (int i = 0; i < 500; ++i) {
                                            keys.push_back(i);
                                            keys.push_back(1000 - i);
                                        }
                                        return keys;
                                    }},
                    CInsertionOrder{"Single", [] { return std::vector<int>{42}; }}),
    [](const testing::TestParamInfo<CInsertionOrder>& testCase) { return testCase.param.name; });

// In unique mode a repeat raises only the node's repeat count. Three insertions of two keys
// therefore leave both the count and the insertion counter at 2, and no further index is recorded.
TEST(RBTree, UniqueModeCountsARepeatOnTheSameNode)
{
    CIntTree tree;
    tree.SetUniqueKeys(true);
    CIntNode* first = tree.Insert(5);
    tree.Insert(3);
    CIntNode* again = tree.Insert(5);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->repeatCount, 2);
    EXPECT_EQ(again->insertionIndex, 0);
    EXPECT_TRUE(again->furtherIndexes.empty());
    EXPECT_EQ(tree.GetCount(), 2);
    EXPECT_EQ(tree.GetInsertionCounter(), 2);
    EXPECT_TRUE(IsValidRedBlack(tree, 2));
}

// Outside unique mode a repeat still shares the node, but it is counted and its index kept. The
// first 9 has index 0, the next two add 1 and 2, and the last adds the given 40.
TEST(RBTree, RepeatsOutsideUniqueModeRecordTheirIndexes)
{
    CIntTree tree;
    CIntNode* node = tree.Insert(9);
    tree.Insert(9);
    tree.Insert(9);
    EXPECT_EQ(tree.Insert(9, 40), node);
    EXPECT_EQ(node->repeatCount, 4);
    EXPECT_EQ(node->insertionIndex, 0);
    EXPECT_EQ(node->furtherIndexes, (std::vector<int>{1, 2, 40}));
    EXPECT_EQ(tree.GetCount(), 4);
    // An index given by the caller still advances the counter.
    EXPECT_EQ(tree.GetInsertionCounter(), 4);
    // Four insertions have gone before, so the next automatic index is 4; the given 40 does not
    // shift the numbering.
    EXPECT_EQ(tree.Insert(1)->insertionIndex, 4);
    EXPECT_TRUE(IsValidRedBlack(tree, 2));
}

TEST(RBTree, GivenIndexIsRecorded)
{
    CIntTree tree;
    EXPECT_EQ(tree.Insert(1, 17)->insertionIndex, 17);
    // The automatic index follows the number of insertions, here 1, and not the last index given,
    // which would make it 18.
    EXPECT_EQ(tree.Insert(2)->insertionIndex, 1);
}

// The start node spares the descent from the root, so the caller must choose one below which the
// key belongs. 25 goes to the right of 20, and a key equal to that of the start node itself counts
// as a repeat there.
TEST(RBTree, InsertionFromAStartNodeDescendsFromThere)
{
    CIntTree tree;
    CIntNode* ten = tree.Insert(10);
    tree.Insert(5);
    CIntNode* twenty = tree.Insert(20);
    CIntNode* node = tree.Insert(25, -1, twenty);
    EXPECT_EQ(node->parent, twenty);
    EXPECT_EQ(tree.Insert(10, -1, ten), ten);
    EXPECT_TRUE(IsValidRedBlack(tree, 4));
}

TEST(RBTree, MissingKeysAndTheEndAnswerTheSentinel)
{
    CIntTree tree;
    EXPECT_EQ(tree.Find(1), tree.GetSentinel());
    // The root of an empty tree is the sentinel, so Minimum has to accept it and give it back.
    EXPECT_EQ(tree.Minimum(tree.GetRoot()), tree.GetSentinel());
    for (const int key : {4, 2, 8, 6})
        tree.Insert(key);
    EXPECT_EQ(tree.Find(5), tree.GetSentinel());
    EXPECT_EQ(tree.FindByEquality(5), tree.GetSentinel());
    EXPECT_EQ(tree.Minimum(tree.GetRoot())->key, 2);
    CIntNode* largest = tree.Find(8);
    EXPECT_EQ(tree.Successor(largest), tree.GetSentinel());
    EXPECT_EQ(tree.Successor(tree.Find(4))->key, 6);
}

TEST(RBTree, FindByEqualitySearchesOnlyBelowItsStart)
{
    CIntTree tree;
    for (int key = 1; key <= 15; ++key)
        tree.Insert(key);
    CIntNode* root = tree.GetRoot();
    const int inLeft = tree.Minimum(root)->key;
    EXPECT_EQ(tree.FindByEquality(inLeft, root->left)->key, inLeft);
    // The key is in the tree but in the other half, so a search begun on the right must miss it.
    // The start node itself is included, as the next line shows.
    EXPECT_EQ(tree.FindByEquality(inLeft, root->right), tree.GetSentinel());
    EXPECT_EQ(tree.FindByEquality(root->key, root), root);
}

TEST(RBTree, KeyOrderCanBeGiven)
{
    struct CDescending
    {
        // A negative result puts the node's key before the sought one: node 9 against key 5 gives
        // -1, so 9 comes first in the walk.
        int operator()(int nodeKey, int key) const
        {
            return nodeKey > key ? -1 : (nodeKey < key ? 1 : 0);
        }
    };
    CRBTree<int, int, int, int, CDescending> tree;
    for (const int key : {3, 1, 4, 5, 9, 2, 6})
        tree.Insert(key);
    std::vector<int> walked;
    for (auto* node = tree.Minimum(tree.GetRoot()); node != tree.GetSentinel();
         node = tree.Successor(node))
        walked.push_back(node->key);
    EXPECT_EQ(walked, (std::vector<int>{9, 6, 5, 4, 3, 2, 1}));
}

// ---- removal ------------------------------------------------------------------------------------

TEST(RBTree, RemovingANodeWithTwoChildrenKeepsThatNodeWithTheSuccessorsPayload)
{
    CIntTree tree;
    for (int key = 1; key <= 20; ++key)
        tree.Insert(key);
    // Give the successor of the root a repeat history to see it move.
    CIntNode* root = tree.GetRoot();
    ASSERT_NE(root->left, tree.GetSentinel());
    ASSERT_NE(root->right, tree.GetSentinel());
    CIntNode* successor = tree.Successor(root);
    // Copied before the removal, because the successor's node is the one that leaves the tree and
    // its pointer must not be used afterwards.
    const int successorKey = successor->key;
    successor->value = 1234;
    tree.Insert(successorKey, 99);
    // A history of the root's own, which must be replaced by the successor's and not merged with
    // it.
    root->furtherIndexes = {7};

    tree.Remove(root);
    EXPECT_EQ(root->key, successorKey);
    EXPECT_EQ(root->value, 1234);
    EXPECT_EQ(root->repeatCount, 2);
    // Keys 1 to 20 went in ascending order, so key k has index k - 1; the index must move along
    // with the key.
    EXPECT_EQ(root->insertionIndex, successorKey - 1);
    EXPECT_EQ(root->furtherIndexes, (std::vector<int>{99}));
    EXPECT_EQ(tree.Find(successorKey), root);
    // Twenty keys and one repeat made 21 insertions; removing the root, which had no repeats,
    // leaves 20 in the count but 19 nodes.
    EXPECT_EQ(tree.GetCount(), 20);
    EXPECT_TRUE(IsValidRedBlack(tree, 19));
}

// Runs the same random insertions and removals on the tree and on a std::set, then compares their
// contents. About two steps in three insert, so the tree grows while it is being thinned. Removing
// a key that was inserted several times must take its node away whole, as the set does.
TEST(RBTree, RemovalAgreesWithAnOrderedSet)
{
    std::mt19937 random(5);
    CIntTree tree;
    std::set<int> reference;
    std::uniform_int_distribution<int> keys(0, 5000);
    tree.SetUniqueKeys(true);
    for (int step = 0; step < 6000; ++step) {
        const int key = keys(random);
        if (random() % 3 != 0 || reference.empty()) {
            tree.Insert(key);
            reference.insert(key);
        } else {
            // Picks the first present key not below the random one, wrapping to the smallest, so
            // that a removal always has a target anywhere in the key range.
            auto it = reference.lower_bound(key);
            if (it == reference.end()) it = reference.begin();
            CIntNode* node = tree.Find(*it);
            ASSERT_NE(node, tree.GetSentinel());
            tree.Remove(node);
            reference.erase(it);
        }
        if (step % 500 == 0) {
            ASSERT_TRUE(IsValidRedBlack(tree, reference.size())) << step;
        }
    }
    ASSERT_TRUE(IsValidRedBlack(tree, reference.size()));
    std::vector<int> walked;
    for (CIntNode* node = tree.Minimum(tree.GetRoot()); node != tree.GetSentinel();
         node = tree.Successor(node))
        walked.push_back(node->key);
    EXPECT_EQ(walked, std::vector<int>(reference.begin(), reference.end()));

    // Taking the root each time drains the tree through every size down to empty.
    while (!tree.IsEmpty())
        tree.Remove(tree.GetRoot());
    EXPECT_TRUE(IsValidRedBlack(tree, 0));
    // The sentinel is shared by all the leaves, so rebalancing must not leave it with a parent.
    EXPECT_EQ(tree.GetSentinel()->parent, nullptr);
}

TEST(RBTree, OwningValuesAreFreedWithTheirNodes)
{
    // Run under the address sanitizer, a leak or a double free fails here.
    CRBTree<int, int, std::unique_ptr<std::string>, std::unique_ptr<std::string>> tree;
    for (int key = 0; key < 50; ++key)
        tree.SetValue(tree.Insert(key), std::make_unique<std::string>(std::to_string(key)));
    for (int key = 0; key < 50; key += 3)
        tree.Remove(tree.Find(key));
    // The keys checked here each follow a removed one, so a removal that lost or mixed up a
    // neighbour's value would show.
    for (int key = 1; key < 50; key += 3) {
        auto* node = tree.Find(key);
        ASSERT_NE(node, tree.GetSentinel());
        EXPECT_EQ(*node->value, std::to_string(key));
    }
    tree.RemoveAll();
    // Left in the tree on purpose, so that the destructor has a value to free as well.
    tree.SetValue(tree.Insert(7), std::make_unique<std::string>("kept to the end"));
}

TEST(RBTree, RemoveAllEmptiesAndResets)
{
    CIntTree tree;
    tree.RemoveAll();
    EXPECT_TRUE(tree.IsEmpty());
    EXPECT_FALSE(tree.IsModified());

    // A hundred insertions of 60 distinct keys, so the reset has to clear repeats as well as
    // nodes.
    for (int key = 0; key < 100; ++key)
        tree.Insert(key % 60);
    EXPECT_TRUE(tree.IsModified());
    tree.RemoveAll();
    EXPECT_TRUE(tree.IsEmpty());
    EXPECT_EQ(tree.GetRoot(), tree.GetSentinel());
    EXPECT_EQ(tree.GetCount(), 0);
    EXPECT_EQ(tree.GetInsertionCounter(), 0);
    EXPECT_FALSE(tree.IsModified());
    EXPECT_EQ(tree.Insert(3)->insertionIndex, 0);
    EXPECT_TRUE(IsValidRedBlack(tree, 1));
}

// Counts the nodes the tree makes.
class CCountingTree : public CRBTree<int, int, std::shared_ptr<int>, std::shared_ptr<int>>
{
  public:
    int made = 0;

  protected:
    // Counts nodes actually made; an insertion served by a node kept from an earlier removal does
    // not come through here.
    std::unique_ptr<CNode> NewNode() override
    {
        ++made;
        return CRBTree::NewNode();
    }
};

TEST(RBTree, RemovedNodesAreEmptiedAndMadeUseOfAgain)
{
    // A sweep line: a few entries at a time, many coming and going.
    CCountingTree tree;
    tree.SetUniqueKeys(true);
    std::mt19937 random(9);
    std::set<int> reference;
    const auto payload = std::make_shared<int>(1);
    for (int step = 0; step < 5000; ++step) {
        const int key = static_cast<int>(random() % 100000);
        // The size test must come first: the insertion into the set is part of the condition, and
        // at 40 keys it must not happen. A full set or a key already present leads to the removal
        // of the smallest key instead, so the tree never holds more than 40 nodes.
        if (reference.size() < 40 && reference.insert(key).second) {
            tree.SetValue(tree.Insert(key), payload);
        } else if (!reference.empty()) {
            const int gone = *reference.begin();
            tree.Remove(tree.Find(gone));
            reference.erase(reference.begin());
        }
    }
    ASSERT_TRUE(IsValidRedBlack(tree, reference.size()));
    EXPECT_LE(tree.made, 40) << "no more nodes than the tree ever held at once";
    // One owner for each node still in the tree and one for the local pointer; a removed node
    // still holding its value would raise the number.
    EXPECT_EQ(payload.use_count(), static_cast<long>(reference.size()) + 1)
        << "a removed node gives up its value at once";

    // A node made use of again starts as a new one: no repeats, no further indexes, no value.
    CIntTree fresh;
    CIntNode* first = fresh.Insert(5);
    fresh.Insert(5, 42);
    fresh.Remove(first);
    CIntNode* again = fresh.Insert(6);
    EXPECT_EQ(again->repeatCount, 1);
    EXPECT_TRUE(again->furtherIndexes.empty());
    EXPECT_EQ(again->value, 0);
    EXPECT_TRUE(IsValidRedBlack(fresh, 1));
}

// ---- the plain tree -----------------------------------------------------------------------------

TEST(BinaryTree, PlainTreeUsesNullAsItsEmptyMarker)
{
    CPlainTree tree;
    EXPECT_EQ(tree.GetSentinel(), nullptr);
    EXPECT_EQ(tree.Find(1), nullptr);
    CPlainTree::CNode* root = tree.Insert(2);
    CPlainTree::CNode* left = tree.Insert(1);
    CPlainTree::CNode* right = tree.Insert(3);
    EXPECT_EQ(root->parent, nullptr);
    EXPECT_EQ(root->left, left);
    EXPECT_EQ(root->right, right);
    EXPECT_EQ(left->left, nullptr);
    EXPECT_EQ(tree.Successor(left), root);
    EXPECT_EQ(tree.Successor(right), nullptr);
    EXPECT_EQ(tree.Find(3), right);
}

TEST(BinaryTree, DeepChainIsWalkedAndFreedWithoutRecursion)
{
    // Keys in increasing order make a plain tree one long chain. Inserting each from the last
    // node keeps the build linear; searching and freeing must not recurse 200,000 deep.
    constexpr int kDepth = 200000;
    auto tree = std::make_unique<CPlainTree>();
    CPlainTree::CNode* last = tree->Insert(0);
    for (int key = 1; key < kDepth; ++key)
        last = tree->Insert(key, -1, last);
    EXPECT_EQ(tree->GetCount(), kDepth);
    EXPECT_EQ(tree->Find(kDepth - 1), last);
    EXPECT_EQ(tree->FindByEquality(kDepth - 1), last);
    EXPECT_EQ(tree->Successor(last), nullptr);
    // Destroys the tree inside the test body, where a call nested once per node could exhaust the
    // stack.
    tree.reset();
}

}  // namespace
