#include "core/tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using CStringTree = tree<std::string>;
using CNames = std::vector<std::string>;

// The values of the whole tree in pre-order.
CNames PreOrder(CStringTree& t)
{
    CNames names;
    for (auto it = t.begin(); it != t.end(); ++it)
        names.push_back(*it);
    return names;
}

// The values of pos's children in order.
CNames Children(const CStringTree::iterator_base& pos)
{
    CNames names;
    for (auto it = CStringTree::begin(pos); it != CStringTree::end(pos); ++it)
        names.push_back(*it);
    return names;
}

// The tree R(A(A1), B) that most cases start from, with iterators at every node.
class TreeFixture : public testing::Test
{
  protected:
    TreeFixture()
    {
        r = t.set_head("R");
        a = t.append_child(r, "A");
        a1 = t.append_child(a, "A1");
        b = t.append_child(r, "B");
    }

    CStringTree t;
    CStringTree::iterator r, a, a1, b;
};

TEST(Tree, EmptyTreeHasNoNodes)
{
    CStringTree t;
    EXPECT_TRUE(t.begin() == t.end());
    EXPECT_EQ(t.max_depth(), 0);
    EXPECT_TRUE(PreOrder(t).empty());
    EXPECT_THROW((void)CStringTree::begin_fixed(t.begin(), 1), std::range_error);
}

TEST_F(TreeFixture, PreOrderVisitsParentsBeforeChildren)
{
    EXPECT_EQ(PreOrder(t), (CNames{"R", "A", "A1", "B"}));
    auto it = t.begin();
    auto old = it++;
    EXPECT_TRUE(old == r);
    EXPECT_TRUE(it == a);
}

TEST_F(TreeFixture, SkipChildrenStepsOverTheSubtree)
{
    auto it = a;
    it.skip_children();
    ++it;
    EXPECT_TRUE(it == b);
    ++it;  // the flag holds for one step only: B has no next sibling, so the walk ends
    EXPECT_TRUE(it == t.end());
}

TEST_F(TreeFixture, SiblingIteratorWalksTheChildren)
{
    auto it = CStringTree::begin(r);
    ASSERT_EQ(*it, "A");
    ++it;
    ASSERT_EQ(*it, "B");
    ++it;
    EXPECT_TRUE(it == CStringTree::end(r));
    ++it;  // an end position stays where it is
    EXPECT_TRUE(it == CStringTree::end(r));
    EXPECT_EQ(Children(r), (CNames{"A", "B"}));
    EXPECT_TRUE(CStringTree::begin(a1) == CStringTree::end(a1));
    EXPECT_EQ(CStringTree::end(r).range_last()->data, "B");
}

TEST_F(TreeFixture, PreOrderFromAnEndSiblingPositionContinuesAfterTheChildren)
{
    EXPECT_TRUE(CStringTree::iterator(CStringTree::end(a)) == b);
    EXPECT_TRUE(CStringTree::iterator(CStringTree::end(r)) == t.end());
    EXPECT_TRUE(CStringTree::iterator(CStringTree::end(a1)) == b);  // a1 has no children
    EXPECT_TRUE(CStringTree::iterator(CStringTree::begin(r)) == a);
}

TEST_F(TreeFixture, CountsChildrenAndDepth)
{
    EXPECT_EQ(CStringTree::number_of_children(a1), 0u);
    EXPECT_EQ(CStringTree::number_of_children(r), 2u);
    t.append_child(b, "a");
    t.append_child(b, "b");
    t.append_child(b, "c");
    EXPECT_EQ(CStringTree::number_of_children(b), 3u);

    EXPECT_EQ(t.max_depth(), 2);
    EXPECT_EQ(CStringTree::max_depth(r), 2);
    EXPECT_EQ(CStringTree::max_depth(a), 1);
    EXPECT_EQ(CStringTree::max_depth(a1), 0);
}

TEST(Tree, MaxDepthOfALoneTopNodeIsZeroAndCoversEveryTopLevelNode)
{
    CStringTree t;
    auto r = t.set_head("R");
    EXPECT_EQ(t.max_depth(), 0);
    // A deeper second top-level subtree counts as well.
    auto s = t.insert(t.end(), "S");
    t.append_child(t.append_child(s, "S1"), "S11");
    EXPECT_EQ(t.max_depth(), 2);
    EXPECT_EQ(CStringTree::max_depth(r), 0);
}

TEST_F(TreeFixture, ParentClimbsOneLevel)
{
    EXPECT_TRUE(CStringTree::parent(a1) == a);
    EXPECT_TRUE(CStringTree::parent(a) == r);
    EXPECT_TRUE(CStringTree::parent(r).node == nullptr);
}

TEST_F(TreeFixture, FindsValuesWithTheStandardAlgorithm)
{
    EXPECT_TRUE(std::find(t.begin(), t.end(), "A1") == a1);
    EXPECT_TRUE(std::find(t.begin(), t.end(), "Z") == t.end());
}

// Fixed-depth walks: the nodes begin_fixed(begin(), depth) and its successors visit, or a
// range error when no node lies at that depth.
struct CFixedDepthCase
{
    const char* name;
    unsigned depth;
    CNames visited;  // empty: begin_fixed throws
};

class TreeFixedDepth : public testing::TestWithParam<CFixedDepthCase>
{};

// R(A(A1, A2), B, C(C1(C11)), D(D1)), then a second top node S(S1).
TEST_P(TreeFixedDepth, VisitsEveryNodeOfOneDepth)
{
    const CFixedDepthCase& c = GetParam();
    CStringTree t;
    auto r = t.set_head("R");
    auto a = t.append_child(r, "A");
    t.append_child(a, "A1");
    t.append_child(a, "A2");
    t.append_child(r, "B");
    auto cNode = t.append_child(r, "C");
    t.append_child(t.append_child(cNode, "C1"), "C11");
    t.append_child(t.append_child(r, "D"), "D1");
    t.append_child(t.insert(t.end(), "S"), "S1");

    if (c.visited.empty()) {
        try {
            (void)CStringTree::begin_fixed(t.begin(), c.depth);
            FAIL() << "no range error";
        } catch (const std::range_error& error) {
            EXPECT_STREQ(error.what(), "tree: begin_fixed out of range");
        }
        return;
    }
    CNames visited;
    // Depth 0 runs along the top level and ends at end(); deeper walks end at a null position.
    for (auto it = CStringTree::begin_fixed(t.begin(), c.depth);
         it.node != nullptr && !(it == t.end()); ++it)
        visited.push_back(*it);
    EXPECT_EQ(visited, c.visited);
}

INSTANTIATE_TEST_SUITE_P(
    Tree, TreeFixedDepth,
    testing::Values(CFixedDepthCase{"TopLevel", 0, {"R", "S"}},
                    CFixedDepthCase{"CrossesParentsAndTopNodes", 1, {"A", "B", "C", "D", "S1"}},
                    CFixedDepthCase{"SkipsChildlessParents", 2, {"A1", "A2", "C1", "D1"}},
                    CFixedDepthCase{"SingleDeepNode", 3, {"C11"}},
                    CFixedDepthCase{"BeyondTheDeepestLevel", 4, {}}),
    [](const testing::TestParamInfo<CFixedDepthCase>& param) { return param.param.name; });

TEST_F(TreeFixture, FixedDepthOfTheExampleTree)
{
    auto it = CStringTree::begin_fixed(t.begin(), 2);
    EXPECT_TRUE(it == a1);
    ++it;
    EXPECT_TRUE(it.node == nullptr);
    EXPECT_THROW((void)CStringTree::begin_fixed(t.begin(), 3), std::range_error);
    EXPECT_TRUE(CStringTree::begin_fixed(t.begin(), 0) == r);
    EXPECT_TRUE(CStringTree::begin_fixed(a, 1) == a1);
}

TEST(Tree, BeginFixedSearchesToTheRightAndDownAgain)
{
    // R(A(A1), B(B1(B11))), S(T(U)): from A1 one level further down is B11. In R(A(A1)), S(T)
    // no node lies below A1's level; the search climbs above that level on its way to T, which
    // must not be taken for a hit.
    CStringTree t;
    auto r = t.set_head("R");
    auto a1 = t.append_child(t.append_child(r, "A"), "A1");
    auto b1 = t.append_child(t.append_child(r, "B"), "B1");
    t.append_child(b1, "B11");
    t.append_child(t.append_child(t.insert(t.end(), "S"), "T"), "U");

    EXPECT_EQ(*CStringTree::begin_fixed(a1, 1), "B11");
    CStringTree u;
    auto uA1 = u.append_child(u.append_child(u.set_head("R"), "A"), "A1");
    u.append_child(u.insert(u.end(), "S"), "T");
    EXPECT_THROW((void)CStringTree::begin_fixed(uA1, 1), std::range_error);
    EXPECT_EQ(PreOrder(u), (CNames{"R", "A", "A1", "S", "T"}));  // unchanged
}

TEST_F(TreeFixture, InsertPlacesBeforeThePosition)
{
    auto x = t.insert(a, "X");
    EXPECT_EQ(*x, "X");
    EXPECT_EQ(Children(r), (CNames{"X", "A", "B"}));
    EXPECT_TRUE(CStringTree::parent(x) == r);

    auto z = t.insert(CStringTree::end(r), "Z");  // end of r's children: last child
    EXPECT_TRUE(z.parent_ == r.node);
    EXPECT_EQ(Children(r), (CNames{"X", "A", "B", "Z"}));

    auto y = t.insert(CStringTree::end(a1), "Y");  // a childless node gets its first child
    EXPECT_EQ(Children(a1), (CNames{"Y"}));
    EXPECT_TRUE(CStringTree::parent(y) == a1);

    t.insert(t.end(), "S");
    t.insert(CStringTree::iterator(), "T");  // a null position stands for end()
    EXPECT_EQ(PreOrder(t), (CNames{"R", "X", "A", "A1", "Y", "B", "Z", "S", "T"}));
}

TEST_F(TreeFixture, AppendChildOfASubtreeCopiesItAndEraseReturnsTheNextNode)
{
    auto copy = t.append_child(b, a);
    EXPECT_EQ(*copy, "A");
    EXPECT_EQ(PreOrder(t), (CNames{"R", "A", "A1", "B", "A", "A1"}));

    auto next = t.erase(a);
    EXPECT_TRUE(next == b);
    EXPECT_EQ(PreOrder(t), (CNames{"R", "B", "A", "A1"}));
    EXPECT_EQ(Children(b), (CNames{"A"}));
}

TEST_F(TreeFixture, AppendChildOfAnAncestorCopiesTheSubtreeOnce)
{
    t.append_child(a1, a);
    EXPECT_EQ(PreOrder(t), (CNames{"R", "A", "A1", "A", "A1", "B"}));
}

TEST_F(TreeFixture, EraseRelinksSiblingsAndParent)
{
    auto c = t.append_child(r, "C");
    t.erase(c);  // a last child: its previous sibling becomes the last
    EXPECT_EQ(CStringTree::end(r).range_last()->data, "B");
    t.insert(CStringTree::end(r), "D");
    EXPECT_EQ(Children(r), (CNames{"A", "B", "D"}));

    auto next = t.erase(a1);  // an only child: the parent is left without children
    EXPECT_TRUE(next == b);
    EXPECT_EQ(CStringTree::number_of_children(a), 0u);
    EXPECT_TRUE(CStringTree::begin(a) == CStringTree::end(a));
    EXPECT_EQ(PreOrder(t), (CNames{"R", "A", "B", "D"}));

    EXPECT_TRUE(t.erase(r) == t.end());  // the last top node
    EXPECT_TRUE(t.begin() == t.end());
}

TEST_F(TreeFixture, EraseOfAFirstTopNodeLeavesTheNext)
{
    auto s = t.insert(t.end(), "S");
    EXPECT_TRUE(t.erase(r) == s);
    EXPECT_TRUE(t.begin() == s);
    EXPECT_EQ(PreOrder(t), (CNames{"S"}));
}

TEST_F(TreeFixture, EraseChildrenKeepsTheNode)
{
    CStringTree::erase_children(r);
    EXPECT_EQ(PreOrder(t), (CNames{"R"}));
    EXPECT_EQ(CStringTree::number_of_children(r), 0u);
    CStringTree::erase_children(CStringTree::iterator());  // a null position does nothing
    t.append_child(r, "N");
    EXPECT_EQ(PreOrder(t), (CNames{"R", "N"}));
}

TEST_F(TreeFixture, ReplaceKeepsThePlaceAndCopiesTheSubtree)
{
    auto c = t.append_child(r, "C");
    auto replaced = t.replace(b, a);
    EXPECT_EQ(*replaced, "A");
    EXPECT_EQ(Children(r), (CNames{"A", "A", "C"}));
    EXPECT_EQ(PreOrder(t), (CNames{"R", "A", "A1", "A", "A1", "C"}));
    EXPECT_TRUE(CStringTree::parent(replaced) == r);
    EXPECT_TRUE(CStringTree::parent(c) == r);

    // The first and the last child replaced: the parent's links follow.
    t.replace(CStringTree::iterator(CStringTree::begin(r)), c);
    t.replace(c, CStringTree::begin(replaced));
    EXPECT_EQ(Children(r), (CNames{"C", "A", "A1"}));
    EXPECT_EQ(PreOrder(t), (CNames{"R", "C", "A", "A1", "A1"}));
}

TEST_F(TreeFixture, ReplaceByItsOwnDescendant)
{
    auto replaced = t.replace(a, a1);
    EXPECT_EQ(PreOrder(t), (CNames{"R", "A1", "B"}));
    EXPECT_TRUE(CStringTree::begin(r) == replaced);
}

TEST_F(TreeFixture, ReplaceATopNodeThroughAnIteratorValue)
{
    *a = "Combined";
    CStringTree::erase_children(a);
    EXPECT_EQ(PreOrder(t), (CNames{"R", "Combined", "B"}));
    auto s = t.insert(t.end(), "S");
    t.replace(s, a);
    EXPECT_EQ(PreOrder(t), (CNames{"R", "Combined", "B", "Combined"}));
}

TEST_F(TreeFixture, SetHeadOnANonEmptyTreeIsRefused)
{
#ifdef NDEBUG
    EXPECT_TRUE(t.set_head("X") == t.end());
    EXPECT_EQ(PreOrder(t), (CNames{"R", "A", "A1", "B"}));
#else
    EXPECT_DEATH((void)t.set_head("X"), "head->next_sibling==feet");
#endif
}

TEST_F(TreeFixture, EditsAtSentinelsAreRefused)
{
#ifdef NDEBUG
    EXPECT_TRUE(t.erase(t.end()) == t.end());
    EXPECT_TRUE(t.append_child(t.end(), "X") == t.end());
    EXPECT_EQ(PreOrder(t), (CNames{"R", "A", "A1", "B"}));
#else
    EXPECT_DEATH((void)t.append_child(t.end(), "X"), "position.node!=feet");
#endif
}

// A value that counts its live copies and can be told to fail on the next copies.
struct CCounted
{
    static inline int live = 0;
    static inline int copiesBeforeFailure = -1;  // negative: never fail

    explicit CCounted(int v) : value(v) { ++live; }
    CCounted(const CCounted& other) : value(other.value)
    {
        if (copiesBeforeFailure == 0) throw std::bad_alloc();
        if (copiesBeforeFailure > 0) --copiesBeforeFailure;
        ++live;
    }
    CCounted& operator=(const CCounted&) = default;
    ~CCounted() { --live; }
    friend bool operator==(const CCounted& a, const CCounted& b) { return a.value == b.value; }

    int value;
};

TEST(Tree, OwnsItsValuesAndFreesThemOnEveryRemoval)
{
    CCounted::live = 0;
    {
        tree<CCounted> t;
        auto top = t.set_head(CCounted(0));
        auto child = t.append_child(top, CCounted(1));
        t.append_child(child, CCounted(2));
        t.append_child(top, CCounted(3));
        EXPECT_EQ(CCounted::live, 4);
        t.append_child(top, child);  // copies 1 and 2
        EXPECT_EQ(CCounted::live, 6);
        t.erase(child);
        EXPECT_EQ(CCounted::live, 4);
        t.replace(tree<CCounted>::iterator(top.node->last_child), top);  // a copy of all
        EXPECT_EQ(CCounted::live, 4 - 2 + 4);
        tree<CCounted>::erase_children(top);
        EXPECT_EQ(CCounted::live, 1);
        t.append_child(top, CCounted(5));
        t.clear();
        EXPECT_EQ(CCounted::live, 0);
        t.set_head(CCounted(6));
    }
    EXPECT_EQ(CCounted::live, 0);
}

TEST(Tree, AFailedCopyLeavesTheTreeUnchanged)
{
    CCounted::live = 0;
    tree<CCounted> t;
    auto top = t.set_head(CCounted(0));
    auto child = t.append_child(top, CCounted(1));
    t.append_child(child, CCounted(2));
    t.append_child(child, CCounted(3));
    const int before = CCounted::live;

    CCounted::copiesBeforeFailure = 2;  // the third copy of the subtree fails
    EXPECT_THROW(t.append_child(top, child), std::bad_alloc);
    CCounted::copiesBeforeFailure = 1;
    EXPECT_THROW(t.replace(child, top), std::bad_alloc);
    CCounted::copiesBeforeFailure = 0;
    EXPECT_THROW(t.insert(t.end(), CCounted(9)), std::bad_alloc);
    CCounted::copiesBeforeFailure = -1;

    EXPECT_EQ(CCounted::live, before);
    std::vector<int> values;
    for (auto it = t.begin(); it != t.end(); ++it)
        values.push_back(it->value);
    EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3}));
}

TEST(Tree, DeepTreesAreWalkedCopiedAndFreedWithoutRecursion)
{
    // Deep enough that one stack frame per level would overflow a sanitised stack.
    constexpr int kDepth = 200000;
    tree<int> t;
    auto node = t.set_head(0);
    for (int level = 1; level < kDepth; ++level)
        node = t.append_child(node, level);
    EXPECT_EQ(t.max_depth(), kDepth - 1);
    EXPECT_EQ(*tree<int>::begin_fixed(t.begin(), kDepth - 1), kDepth - 1);

    auto copy = t.append_child(node, t.begin());  // the whole chain below its own last node
    EXPECT_EQ(*copy, 0);
    EXPECT_EQ(t.max_depth(), 2 * kDepth - 1);
    EXPECT_EQ(std::distance(t.begin(), t.end()), 2 * kDepth);
}

}  // namespace
