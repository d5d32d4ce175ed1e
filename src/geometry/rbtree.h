// CBinaryTree, the program's binary search tree, and CRBTree, its red-black balanced form. Both
// map a key to a node that carries a value and a record of how often, and in which order, the
// key was inserted. The sweep line of the simple-polygon test finds its segments through them.
//
// Contract:
// - Template parameters: Key (the stored key), ArgKey (how keys are passed, e.g. const Key&),
//   Value (the node's payload, written by the caller after insertion), ArgValue (how a value is
//   passed to SetValue) and KeyOrder, a three-way comparison order(nodeKey, searchedKey) that
//   answers -1 when the node's key is the smaller, +1 when it is the greater and 0 when they are
//   equal. The default order is the key's operator<. Insertion and search only ever compare a
//   node's key with the searched key, in that argument order.
// - Missing children, the root's parent and the answer "no node" are the empty marker: a null
//   pointer in the plain tree, the tree's own black sentinel node in CRBTree (GetSentinel()).
// - Repeated keys: every insertion raises the repeat count of its key's node. In unique-key
//   mode that is all; otherwise the repeat's insertion index is added to the node's further
//   indexes and the entry count rises too.
// - The tree owns its nodes: they are made by NewNode and freed by RemoveAll and the
//   destructor. A node that Remove takes out is emptied (its key and value released at once)
//   and kept for a later insertion, so a tree that grows and shrinks, like a sweep line,
//   allocates no more nodes than it ever holds at once. Values are the caller's; a tree of
//   owning values (std::unique_ptr) frees them when their nodes are removed. A node pointer
//   stays valid until that node is removed, with one exception: removing a node with two
//   children takes out its successor's node and moves the successor's payload into the removed
//   node's object.
// - Removing a node that is not in the tree, or using a node after it was removed, is a
//   programming error. Every walk is a loop, so degenerate (deep) trees cannot exhaust the
//   stack.
// A tree is used by one thread at a time; it is neither copied nor moved.
#pragma once

#include <cassert>
#include <memory>
#include <utility>
#include <vector>

// The default key order: the key's strict "less than".
template <class Key, class ArgKey>
struct CTreeKeyLess
{
    [[nodiscard]] int operator()(const Key& nodeKey, ArgKey key) const
    {
        if (nodeKey < key) return -1;
        if (key < nodeKey) return 1;
        return 0;
    }
};

template <class Key, class ArgKey, class Value, class ArgValue,
          class KeyOrder = CTreeKeyLess<Key, ArgKey>>
class CBinaryTree
{
  public:
    // Node colours of the red-black form; the plain tree leaves every node black.
    static constexpr unsigned char RED = 0;
    static constexpr unsigned char BLACK = 1;

    struct CNode
    {
        CNode* parent = nullptr;
        CNode* left = nullptr;
        CNode* right = nullptr;
        Key key{};
        Value value{};
        // How many times the key was inserted.
        int repeatCount = 0;
        // The index of the key's first insertion.
        int insertionIndex = 0;
        // The insertion indexes of the repeats, in order (outside unique-key mode only).
        std::vector<int> furtherIndexes;
        // RED or BLACK; meaningful in CRBTree only.
        unsigned char colour = BLACK;
    };

    explicit CBinaryTree(KeyOrder order = KeyOrder()) : m_order(std::move(order)) {}
    CBinaryTree(const CBinaryTree&) = delete;
    CBinaryTree& operator=(const CBinaryTree&) = delete;
    virtual ~CBinaryTree() { RemoveAll(); }

    // --- state ----------------------------------------------------------------------------------
    [[nodiscard]] CNode* GetRoot() const { return m_pRoot; }
    // The empty marker: what Find, Successor and Minimum answer for "no node".
    [[nodiscard]] CNode* GetSentinel() const { return m_pNil; }
    [[nodiscard]] bool IsEmpty() const { return m_pRoot == m_pNil; }
    // Insertions (repeats included outside unique-key mode) minus removals.
    [[nodiscard]] int GetCount() const { return m_count; }
    // The index the next insertion without an index of its own receives.
    [[nodiscard]] int GetInsertionCounter() const { return m_insertionCounter; }
    // Set by every insertion, cleared by RemoveAll.
    [[nodiscard]] bool IsModified() const { return m_modified; }
    // In unique-key mode a repeated key only raises its node's repeat count.
    void SetUniqueKeys(bool unique) { m_uniqueKeys = unique; }

    // --- building -------------------------------------------------------------------------------
    // The node of key: a new one, or the existing node with its repeat count raised. index is
    // the insertion index to record; -1 takes the insertion counter.
    virtual CNode* Insert(ArgKey key, int index = -1) { return InsertFrom(key, index, m_pRoot); }
    // As Insert, with the descent starting at start (a node of this tree).
    virtual CNode* Insert(ArgKey key, int index, CNode* start)
    {
        return InsertFrom(key, index, start);
    }
    // Stores value in node (a node of this tree).
    static void SetValue(CNode* node, ArgValue value) { node->value = std::move(value); }
    // Frees every node; the counters return to 0 and the modified flag is cleared.
    void RemoveAll();

    // --- queries --------------------------------------------------------------------------------
    // The node of key below start, or the sentinel.
    [[nodiscard]] CNode* Find(ArgKey key) const { return Find(key, m_pRoot); }
    [[nodiscard]] CNode* Find(ArgKey key, CNode* start) const;
    // The node of key by visiting every node below start and comparing keys with ==, or the
    // sentinel: a slow cross-check of Find.
    [[nodiscard]] CNode* FindByEquality(ArgKey key) const { return FindByEquality(key, m_pRoot); }
    [[nodiscard]] CNode* FindByEquality(ArgKey key, CNode* start) const;
    // The left-most node below node (node itself when it has no left child); the sentinel for
    // the sentinel.
    [[nodiscard]] CNode* Minimum(CNode* node) const;
    // The next node in key order, or the sentinel after the last.
    [[nodiscard]] CNode* Successor(CNode* node) const;

  protected:
    // The red-black form passes its sentinel; the plain tree has none.
    CBinaryTree(std::unique_ptr<CNode> sentinel, KeyOrder order)
        : m_pSentinel(std::move(sentinel)),
          m_pNil(m_pSentinel.get()),
          m_pRoot(m_pNil),
          m_order(std::move(order))
    {}

    // The node factory: a node with empty links, zero counts and no further indexes.
    [[nodiscard]] virtual std::unique_ptr<CNode> NewNode() { return std::make_unique<CNode>(); }

    CNode* InsertFrom(ArgKey key, int index, CNode* start);
    // Points the link of node's parent (or the root) that held node at replacement.
    void ReplaceInParent(CNode* node, CNode* replacement);
    // Empties a node that was taken out of the tree, as NewNode makes one, and keeps it.
    void KeepSpare(CNode* node);

    std::unique_ptr<CNode> m_pSentinel;
    CNode* m_pNil = nullptr;
    CNode* m_pRoot = nullptr;
    KeyOrder m_order;
    // Removed nodes waiting for the next insertions.
    std::vector<std::unique_ptr<CNode>> m_spareNodes;
    int m_count = 0;
    int m_insertionCounter = 0;
    bool m_modified = false;
    bool m_uniqueKeys = false;
};

template <class Key, class ArgKey, class Value, class ArgValue,
          class KeyOrder = CTreeKeyLess<Key, ArgKey>>
class CRBTree : public CBinaryTree<Key, ArgKey, Value, ArgValue, KeyOrder>
{
    using Base = CBinaryTree<Key, ArgKey, Value, ArgValue, KeyOrder>;

  public:
    using CNode = typename Base::CNode;
    using Base::BLACK;
    using Base::RED;

    explicit CRBTree(KeyOrder order = KeyOrder())
        : Base(std::make_unique<CNode>(), std::move(order))
    {}

    // The plain insertion, then the red-black repair for a new node (a repeat changes no
    // links).
    CNode* Insert(ArgKey key, int index = -1) override { return Insert(key, index, m_pRoot); }
    CNode* Insert(ArgKey key, int index, CNode* start) override;
    // Unlinks node (a node of this tree) and keeps it as a spare. When node has two children
    // its successor's node is taken out instead, after its payload (key, value, counts and
    // further indexes) was moved into node.
    void Remove(CNode* node);

  protected:
    // A black node whose parent and children are the sentinel.
    [[nodiscard]] std::unique_ptr<CNode> NewNode() override;

  private:
    using Base::m_count;
    using Base::m_pNil;
    using Base::m_pRoot;

    void RotateLeft(CNode* x);
    void RotateRight(CNode* x);
    void InsertRepair(CNode* z);
    void RemoveRepair(CNode* x);
};

// ------------------------------------------------------------------------------------------------
// CBinaryTree

template <class Key, class ArgKey, class Value, class ArgValue, class KeyOrder>
auto CBinaryTree<Key, ArgKey, Value, ArgValue, KeyOrder>::InsertFrom(ArgKey key, int index,
                                                                     CNode* start) -> CNode*
{
    m_modified = true;
    const int newIndex = index == -1 ? m_insertionCounter : index;

    CNode* parent = m_pNil;
    int side = 0;
    if (m_pRoot != m_pNil) {
        assert(start != m_pNil && "insertion must start at a node of the tree");
        CNode* node = start != m_pNil ? start : m_pRoot;
        while (node != m_pNil) {
            const int order = m_order(node->key, key);
            if (order == 0) {
                ++node->repeatCount;
                if (m_uniqueKeys) return node;
                node->furtherIndexes.push_back(newIndex);
                ++m_insertionCounter;
                ++m_count;
                return node;
            }
            parent = node;
            side = order;
            node = order < 0 ? node->right : node->left;
        }
    }

    std::unique_ptr<CNode> fresh;
    if (m_spareNodes.empty()) {
        fresh = NewNode();
    } else {
        fresh = std::move(m_spareNodes.back());
        m_spareNodes.pop_back();
    }
    CNode* node = fresh.release();
    node->parent = parent;
    if (parent == m_pNil)
        m_pRoot = node;
    else if (side < 0)
        parent->right = node;
    else
        parent->left = node;
    node->key = key;
    node->insertionIndex = newIndex;
    node->repeatCount = 1;
    ++m_insertionCounter;
    ++m_count;
    return node;
}

template <class Key, class ArgKey, class Value, class ArgValue, class KeyOrder>
void CBinaryTree<Key, ArgKey, Value, ArgValue, KeyOrder>::ReplaceInParent(CNode* node,
                                                                          CNode* replacement)
{
    if (node->parent == m_pNil)
        m_pRoot = replacement;
    else if (node == node->parent->left)
        node->parent->left = replacement;
    else
        node->parent->right = replacement;
}

template <class Key, class ArgKey, class Value, class ArgValue, class KeyOrder>
void CBinaryTree<Key, ArgKey, Value, ArgValue, KeyOrder>::KeepSpare(CNode* node)
{
    node->parent = m_pNil;
    node->left = m_pNil;
    node->right = m_pNil;
    node->key = Key{};
    node->value = Value{};
    node->repeatCount = 0;
    node->insertionIndex = 0;
    node->furtherIndexes.clear();
    node->colour = BLACK;
    m_spareNodes.emplace_back(node);
}

template <class Key, class ArgKey, class Value, class ArgValue, class KeyOrder>
void CBinaryTree<Key, ArgKey, Value, ArgValue, KeyOrder>::RemoveAll()
{
    m_spareNodes.clear();
    // Down to a leaf, free it after clearing its parent's link, and continue at the parent: no
    // recursion and no extra memory, whatever the depth.
    CNode* node = m_pRoot;
    while (node != m_pNil) {
        if (node->left != m_pNil) {
            node = node->left;
        } else if (node->right != m_pNil) {
            node = node->right;
        } else {
            CNode* parent = node->parent;
            if (parent != m_pNil) {
                if (parent->left == node)
                    parent->left = m_pNil;
                else
                    parent->right = m_pNil;
            }
            delete node;
            node = parent;
        }
    }
    m_pRoot = m_pNil;
    m_count = 0;
    m_insertionCounter = 0;
    m_modified = false;
}

template <class Key, class ArgKey, class Value, class ArgValue, class KeyOrder>
auto CBinaryTree<Key, ArgKey, Value, ArgValue, KeyOrder>::Find(ArgKey key, CNode* start) const
    -> CNode*
{
    CNode* node = start;
    while (node != m_pNil) {
        const int order = m_order(node->key, key);
        if (order == 0) return node;
        node = order < 0 ? node->right : node->left;
    }
    return m_pNil;
}

template <class Key, class ArgKey, class Value, class ArgValue, class KeyOrder>
auto CBinaryTree<Key, ArgKey, Value, ArgValue, KeyOrder>::FindByEquality(ArgKey key,
                                                                         CNode* start) const
    -> CNode*
{
    if (start == m_pNil) return m_pNil;
    // In-order walk of start's subtree, which ends when the walk climbs back out of it.
    CNode* node = Minimum(start);
    while (node != m_pNil) {
        if (node->key == key) return node;
        if (node->right != m_pNil) {
            node = Minimum(node->right);
            continue;
        }
        while (node != start && node == node->parent->right)
            node = node->parent;
        if (node == start) return m_pNil;
        node = node->parent;
    }
    return m_pNil;
}

template <class Key, class ArgKey, class Value, class ArgValue, class KeyOrder>
auto CBinaryTree<Key, ArgKey, Value, ArgValue, KeyOrder>::Minimum(CNode* node) const -> CNode*
{
    if (node == m_pNil) return m_pNil;
    while (node->left != m_pNil)
        node = node->left;
    return node;
}

template <class Key, class ArgKey, class Value, class ArgValue, class KeyOrder>
auto CBinaryTree<Key, ArgKey, Value, ArgValue, KeyOrder>::Successor(CNode* node) const -> CNode*
{
    if (node == m_pNil) return m_pNil;
    if (node->right != m_pNil) return Minimum(node->right);
    CNode* parent = node->parent;
    while (parent != m_pNil && node == parent->right) {
        node = parent;
        parent = parent->parent;
    }
    return parent;
}

// ------------------------------------------------------------------------------------------------
// CRBTree: the red-black rules and repairs of Cormen, Leiserson, Rivest and Stein, with the
// sentinel standing for every missing child.

template <class Key, class ArgKey, class Value, class ArgValue, class KeyOrder>
auto CRBTree<Key, ArgKey, Value, ArgValue, KeyOrder>::NewNode() -> std::unique_ptr<CNode>
{
    auto node = std::make_unique<CNode>();
    node->parent = m_pNil;
    node->left = m_pNil;
    node->right = m_pNil;
    node->colour = BLACK;
    return node;
}

template <class Key, class ArgKey, class Value, class ArgValue, class KeyOrder>
auto CRBTree<Key, ArgKey, Value, ArgValue, KeyOrder>::Insert(ArgKey key, int index, CNode* start)
    -> CNode*
{
    CNode* node = Base::InsertFrom(key, index, start);
    if (node->repeatCount >= 2) return node;
    node->colour = RED;
    InsertRepair(node);
    return node;
}

template <class Key, class ArgKey, class Value, class ArgValue, class KeyOrder>
void CRBTree<Key, ArgKey, Value, ArgValue, KeyOrder>::RotateLeft(CNode* x)
{
    CNode* y = x->right;
    x->right = y->left;
    if (y->left != m_pNil) y->left->parent = x;
    y->parent = x->parent;
    Base::ReplaceInParent(x, y);
    y->left = x;
    x->parent = y;
}

template <class Key, class ArgKey, class Value, class ArgValue, class KeyOrder>
void CRBTree<Key, ArgKey, Value, ArgValue, KeyOrder>::RotateRight(CNode* x)
{
    CNode* y = x->left;
    x->left = y->right;
    if (y->right != m_pNil) y->right->parent = x;
    y->parent = x->parent;
    Base::ReplaceInParent(x, y);
    y->right = x;
    x->parent = y;
}

template <class Key, class ArgKey, class Value, class ArgValue, class KeyOrder>
void CRBTree<Key, ArgKey, Value, ArgValue, KeyOrder>::InsertRepair(CNode* z)
{
    while (z != m_pRoot && z->parent->colour == RED) {
        CNode* parent = z->parent;
        CNode* grandparent = parent->parent;
        if (parent == grandparent->left) {
            CNode* uncle = grandparent->right;
            if (uncle->colour == RED) {
                parent->colour = BLACK;
                uncle->colour = BLACK;
                grandparent->colour = RED;
                z = grandparent;
            } else {
                if (z == parent->right) {
                    z = parent;
                    RotateLeft(z);
                }
                z->parent->colour = BLACK;
                z->parent->parent->colour = RED;
                RotateRight(z->parent->parent);
            }
        } else {
            CNode* uncle = grandparent->left;
            if (uncle->colour == RED) {
                parent->colour = BLACK;
                uncle->colour = BLACK;
                grandparent->colour = RED;
                z = grandparent;
            } else {
                if (z == parent->left) {
                    z = parent;
                    RotateRight(z);
                }
                z->parent->colour = BLACK;
                z->parent->parent->colour = RED;
                RotateLeft(z->parent->parent);
            }
        }
    }
    m_pRoot->colour = BLACK;
}

template <class Key, class ArgKey, class Value, class ArgValue, class KeyOrder>
void CRBTree<Key, ArgKey, Value, ArgValue, KeyOrder>::Remove(CNode* z)
{
    assert(z != nullptr && z != m_pNil && "removing a node that is not in the tree");
    if (z == nullptr || z == m_pNil) return;

    CNode* y = (z->left == m_pNil || z->right == m_pNil) ? z : Base::Successor(z);
    CNode* x = y->left != m_pNil ? y->left : y->right;
    // Written also when x is the sentinel: the removal repair climbs from it.
    x->parent = y->parent;
    Base::ReplaceInParent(y, x);
    if (y->colour == BLACK) RemoveRepair(x);
    if (y != z) {
        z->key = std::move(y->key);
        z->value = std::move(y->value);
        z->repeatCount = y->repeatCount;
        z->insertionIndex = y->insertionIndex;
        // The list goes with its key, also when it is empty: z's own list belonged to the key
        // that is being removed.
        z->furtherIndexes = std::move(y->furtherIndexes);
    }
    Base::KeepSpare(y);
    --m_count;
    m_pNil->parent = nullptr;
}

template <class Key, class ArgKey, class Value, class ArgValue, class KeyOrder>
void CRBTree<Key, ArgKey, Value, ArgValue, KeyOrder>::RemoveRepair(CNode* x)
{
    while (x != m_pRoot && x->colour == BLACK) {
        if (x == x->parent->left) {
            CNode* w = x->parent->right;
            if (w->colour == RED) {
                w->colour = BLACK;
                x->parent->colour = RED;
                RotateLeft(x->parent);
                w = x->parent->right;
            }
            if (w->left->colour == BLACK && w->right->colour == BLACK) {
                w->colour = RED;
                x = x->parent;
            } else {
                if (w->right->colour == BLACK) {
                    w->left->colour = BLACK;
                    w->colour = RED;
                    RotateRight(w);
                    w = x->parent->right;
                }
                w->colour = x->parent->colour;
                x->parent->colour = BLACK;
                w->right->colour = BLACK;
                RotateLeft(x->parent);
                x = m_pRoot;
            }
        } else {
            CNode* w = x->parent->left;
            if (w->colour == RED) {
                w->colour = BLACK;
                x->parent->colour = RED;
                RotateRight(x->parent);
                w = x->parent->left;
            }
            if (w->right->colour == BLACK && w->left->colour == BLACK) {
                w->colour = RED;
                x = x->parent;
            } else {
                if (w->left->colour == BLACK) {
                    w->right->colour = BLACK;
                    w->colour = RED;
                    RotateLeft(w);
                    w = x->parent->left;
                }
                w->colour = x->parent->colour;
                x->parent->colour = BLACK;
                w->left->colour = BLACK;
                RotateRight(x->parent);
                x = m_pRoot;
            }
        }
    }
    x->colour = BLACK;
}
