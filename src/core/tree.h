// An ordered tree of values of type T. Every node holds one T, an ordered list of children and
// links to its parent and its neighbouring siblings. Any number of top-level nodes sit between
// two sentinels: the one before the first top-level node is never visited, the one after the
// last is `end()`. Sentinels hold no value.
//
// Iterators (cheap copies of a node position, owning nothing):
// - `pre_order_iterator` (also `iterator`): depth first, a node before its children, children
//   in order; from the last node it reaches `end()`.
// - `sibling_iterator`: along the children of one node; past the last child it is a null
//   position that remembers the walked parent (`end(parent)`).
// - `fixed_depth_iterator`: across all nodes of one depth, left to right, crossing from one
//   parent's children to the next parent's; past the last such node it is a null position.
// Dereferencing gives the node's value; two iterators are equal when they stand on one node.
//
// Ownership: the tree owns every node and every node its value; a node is allocated and linked
// only after its value (and, for subtree copies, the whole copied subtree) was built, so a
// failed allocation or copy leaves the tree unchanged. Erasing a node invalidates the iterators
// at it and inside its subtree. Nothing walks the tree recursively, so deep trees built from
// outside data cannot exhaust the stack. The sentinels live in the tree object, so a tree is
// neither copied nor moved.
//
// Preconditions (iterators standing on a value node where one is required) are programming
// errors: asserted in development builds, and in release builds the operation changes nothing
// and returns its position argument (or `end()`).
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <iterator>
#include <memory>
#include <stdexcept>

template <class T>
class tree
{
  public:
    // The links of a node. The sentinels are bare links; value nodes extend them.
    struct tree_node_base
    {
        tree_node_base* parent = nullptr;  // null for top-level nodes and the sentinels
        tree_node_base* first_child = nullptr;
        tree_node_base* last_child = nullptr;
        tree_node_base* prev_sibling = nullptr;  // the front sentinel for the first top-level node
        tree_node_base* next_sibling = nullptr;  // `end()` for the last top-level node
    };

    struct tree_node : tree_node_base
    {
        explicit tree_node(const T& value) : data(value) {}
        T data;
    };

    class sibling_iterator;

    class iterator_base
    {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T*;
        using reference = T&;

        iterator_base() noexcept = default;
        explicit iterator_base(tree_node_base* position) noexcept : node(position) {}

        [[nodiscard]] T& operator*() const { return static_cast<tree_node*>(node)->data; }
        [[nodiscard]] T* operator->() const { return &static_cast<tree_node*>(node)->data; }

        // The next pre-order step does not enter this node's children.
        void skip_children() noexcept { m_skipChildren = true; }

        [[nodiscard]] friend bool operator==(const iterator_base& a,
                                             const iterator_base& b) noexcept
        {
            return a.node == b.node;
        }

        tree_node_base* node = nullptr;

      protected:
        bool m_skipChildren = false;
    };

    class pre_order_iterator : public iterator_base
    {
      public:
        pre_order_iterator() noexcept = default;
        explicit pre_order_iterator(tree_node_base* position) noexcept : iterator_base(position) {}

        // At other's node; for an end position, at the first node after the walked parent's
        // children in pre-order.
        pre_order_iterator(const sibling_iterator& other) noexcept : iterator_base(other.node)
        {
            if (this->node != nullptr || other.parent_ == nullptr) return;
            tree_node_base* last = other.parent_->last_child;
            this->node = last != nullptr ? last : other.parent_;
            this->skip_children();
            ++*this;
        }

        pre_order_iterator& operator++() noexcept
        {
            assert(this->node != nullptr && "this->node!=0");
            if (this->node == nullptr) return *this;
            if (!this->m_skipChildren && this->node->first_child != nullptr) {
                this->node = this->node->first_child;
                return *this;
            }
            this->m_skipChildren = false;
            while (this->node->next_sibling == nullptr) {
                this->node = this->node->parent;
                if (this->node == nullptr) return *this;
            }
            this->node = this->node->next_sibling;
            return *this;
        }

        pre_order_iterator operator++(int) noexcept
        {
            pre_order_iterator old = *this;
            ++*this;
            return old;
        }
    };

    class sibling_iterator : public iterator_base
    {
      public:
        sibling_iterator() noexcept = default;
        // At position, walking the children of position's parent.
        explicit sibling_iterator(tree_node_base* position) noexcept
            : iterator_base(position),
              parent_(position != nullptr ? position->parent : nullptr)
        {}
        sibling_iterator(const pre_order_iterator& other) noexcept : sibling_iterator(other.node) {}

        sibling_iterator& operator++() noexcept
        {
            if (this->node != nullptr) this->node = this->node->next_sibling;
            return *this;
        }

        sibling_iterator operator++(int) noexcept
        {
            sibling_iterator old = *this;
            ++*this;
            return old;
        }

        // The walked parent's last child, or null.
        [[nodiscard]] tree_node* range_last() const noexcept
        {
            return parent_ != nullptr ? static_cast<tree_node*>(parent_->last_child) : nullptr;
        }

        // The node whose children are walked.
        tree_node_base* parent_ = nullptr;

      private:
        friend class tree;
        sibling_iterator(tree_node_base* position, tree_node_base* walkedParent) noexcept
            : iterator_base(position),
              parent_(walkedParent)
        {}
    };

    class fixed_depth_iterator : public iterator_base
    {
      public:
        fixed_depth_iterator() noexcept = default;
        explicit fixed_depth_iterator(tree_node_base* position) noexcept : iterator_base(position)
        {}

        // To the next node of the same depth: the next sibling, else the first child of the
        // nearest following node one level up that has children, searching further up as
        // needed. Past the last node of the depth the position is null.
        fixed_depth_iterator& operator++() noexcept
        {
            assert(this->node != nullptr && "this->node!=0");
            tree_node_base* current = this->node;
            if (current == nullptr) return *this;
            if (current->next_sibling != nullptr) {
                this->node = current->next_sibling;
                return *this;
            }
            int relativeDepth = 0;
            for (;;) {
                while (current->next_sibling == nullptr) {
                    current = current->parent;
                    --relativeDepth;
                    if (current == nullptr) {
                        this->node = nullptr;
                        return *this;
                    }
                }
                current = current->next_sibling;
                while (current->first_child == nullptr && current->next_sibling != nullptr)
                    current = current->next_sibling;
                while (relativeDepth < 0 && current->first_child != nullptr) {
                    current = current->first_child;
                    ++relativeDepth;
                }
                if (relativeDepth == 0) {
                    this->node = current;
                    return *this;
                }
            }
        }

        fixed_depth_iterator operator++(int) noexcept
        {
            fixed_depth_iterator old = *this;
            ++*this;
            return old;
        }
    };

    using iterator = pre_order_iterator;

    tree() noexcept
    {
        m_head.next_sibling = &m_feet;
        m_feet.prev_sibling = &m_head;
    }
    ~tree() { clear(); }
    tree(const tree&) = delete;
    tree& operator=(const tree&) = delete;

    // Erases every node.
    void clear() noexcept
    {
        while (m_head.next_sibling != &m_feet)
            DestroySubtree(m_head.next_sibling);
    }

    // The number of direct children of it (0 for a null position).
    [[nodiscard]] static unsigned number_of_children(const iterator_base& it) noexcept
    {
        if (it.node == nullptr) return 0;
        unsigned count = 0;
        for (const tree_node_base* child = it.node->first_child; child != nullptr;
             child = child->next_sibling)
            ++count;
        return count;
    }

    // The number of levels below the deepest top-level subtree (0 for an empty tree or one
    // without children).
    [[nodiscard]] int max_depth() const noexcept
    {
        int deepest = 0;
        for (tree_node_base* top = m_head.next_sibling; top != &m_feet; top = top->next_sibling)
            deepest = std::max(deepest, max_depth(iterator_base(top)));
        return deepest;
    }

    // The number of levels below pos (0 for a node without children or a null position).
    [[nodiscard]] static int max_depth(const iterator_base& pos) noexcept
    {
        const tree_node_base* current = pos.node;
        if (current == nullptr) return 0;
        int depth = 0;
        int deepest = 0;
        for (;;) {
            if (current->first_child != nullptr) {
                current = current->first_child;
                deepest = std::max(deepest, ++depth);
                continue;
            }
            while (current != pos.node && current->next_sibling == nullptr) {
                current = current->parent;
                --depth;
            }
            if (current == pos.node) return deepest;
            current = current->next_sibling;
        }
    }

    // Positions and iterators.

    [[nodiscard]] pre_order_iterator begin() noexcept
    {
        return pre_order_iterator(m_head.next_sibling);
    }
    [[nodiscard]] pre_order_iterator end() noexcept { return pre_order_iterator(&m_feet); }

    // The children of pos.
    [[nodiscard]] static sibling_iterator begin(const iterator_base& pos) noexcept
    {
        if (pos.node == nullptr) return sibling_iterator();
        return sibling_iterator(pos.node->first_child, pos.node);
    }
    [[nodiscard]] static sibling_iterator end(const iterator_base& pos) noexcept
    {
        return sibling_iterator(nullptr, pos.node);
    }

    // The first node dp levels below pos's level, at or after pos in pre-order. Throws
    // std::range_error "tree: begin_fixed out of range" when there is none.
    [[nodiscard]] static fixed_depth_iterator begin_fixed(const iterator_base& pos, unsigned dp)
    {
        tree_node_base* current = pos.node;
        if (current == nullptr) throw std::range_error("tree: begin_fixed out of range");
        // Signed on purpose: the search may climb above pos's own level while it moves right.
        long long level = 0;
        const long long target = dp;
        while (level < target) {
            while (current->first_child == nullptr) {
                while (current->next_sibling == nullptr) {
                    current = current->parent;
                    --level;
                    if (current == nullptr)
                        throw std::range_error("tree: begin_fixed out of range");
                }
                current = current->next_sibling;
            }
            current = current->first_child;
            ++level;
        }
        return fixed_depth_iterator(current);
    }

    // Position's parent (a null position for a top-level node).
    template <class TIterator>
    [[nodiscard]] static TIterator parent(TIterator position) noexcept
    {
        assert(position.node != nullptr && "position.node!=0");
        if (position.node == nullptr) return TIterator();
        return TIterator(position.node->parent);
    }

    // Editing. Each operation returns an iterator at the node it made.

    // Makes x the only top-level node of an empty tree; refused (end()) on a non-empty one.
    pre_order_iterator set_head(const T& x)
    {
        assert(m_head.next_sibling == &m_feet && "head->next_sibling==feet");
        if (m_head.next_sibling != &m_feet) return end();
        return insert(end(), x);
    }

    // A new node holding x just before position, among position's siblings; a null position
    // stands for end(), making x the last top-level node.
    pre_order_iterator insert(pre_order_iterator position, const T& x)
    {
        tree_node_base* before = position.node != nullptr ? position.node : &m_feet;
        assert(before != &m_head && "position.node!=head");
        if (before == &m_head) return position;
        return pre_order_iterator(LinkBefore(before, MakeNode(x)));
    }

    // The same; at the end position of a node's children x becomes that node's last child.
    sibling_iterator insert(sibling_iterator position, const T& x)
    {
        if (position.node == nullptr) {
            if (position.parent_ == nullptr)
                return sibling_iterator(LinkBefore(&m_feet, MakeNode(x)));
            return sibling_iterator(LinkLastChild(position.parent_, MakeNode(x)));
        }
        assert(position.node != &m_head && "position.node!=head");
        if (position.node == &m_head) return position;
        return sibling_iterator(LinkBefore(position.node, MakeNode(x)));
    }

    // A new node holding x as position's last child.
    template <class TIterator>
    TIterator append_child(TIterator position, const T& x)
    {
        if (!IsValueNode(position.node)) return position;
        return TIterator(LinkLastChild(position.node, MakeNode(x)));
    }

    // A copy of the whole subtree at other as position's last child. other may be an ancestor
    // of position: the copy is complete before it is linked.
    template <class TIterator>
    TIterator append_child(TIterator position, const iterator_base& other)
    {
        if (!IsValueNode(position.node) || !IsValueNode(other.node)) return position;
        return TIterator(LinkLastChild(position.node, CopySubtree(other.node)));
    }

    // Replaces position's node, in its place among its siblings, by a copy of from's whole
    // subtree (from may lie inside position's subtree).
    template <class TIterator>
    TIterator replace(TIterator position, const iterator_base& from)
    {
        if (!IsValueNode(position.node) || !IsValueNode(from.node)) return position;
        COwnedSubtree copy = CopySubtree(from.node);
        tree_node_base* old = position.node;
        DestroyDescendants(old);
        tree_node_base* added = copy.release();
        added->parent = old->parent;
        added->prev_sibling = old->prev_sibling;
        added->next_sibling = old->next_sibling;
        if (added->prev_sibling != nullptr)
            added->prev_sibling->next_sibling = added;
        else if (added->parent != nullptr)
            added->parent->first_child = added;
        if (added->next_sibling != nullptr)
            added->next_sibling->prev_sibling = added;
        else if (added->parent != nullptr)
            added->parent->last_child = added;
        delete static_cast<tree_node*>(old);
        return TIterator(added);
    }

    // Removes it and its subtree; returns the first node after that subtree in pre-order.
    pre_order_iterator erase(pre_order_iterator it) noexcept
    {
        assert(it.node != &m_head && "cur!=head");
        if (!IsValueNode(it.node)) return it;
        pre_order_iterator next = it;
        next.skip_children();
        ++next;
        DestroySubtree(it.node);
        return next;
    }

    // Removes every descendant of it; a null position does nothing.
    static void erase_children(const iterator_base& it) noexcept
    {
        if (it.node != nullptr) DestroyDescendants(it.node);
    }

  private:
    // Frees a detached subtree: used while a copy is built, so a failure frees what was copied.
    struct CSubtreeDeleter
    {
        void operator()(tree_node* root) const noexcept
        {
            DestroyDescendants(root);
            delete root;
        }
    };
    using COwnedSubtree = std::unique_ptr<tree_node, CSubtreeDeleter>;

    [[nodiscard]] bool IsValueNode(const tree_node_base* position) const noexcept
    {
        assert(position != nullptr && "position.node");
        assert(position != &m_head && "position.node!=head");
        assert(position != &m_feet && "position.node!=feet");
        return position != nullptr && position != &m_head && position != &m_feet;
    }

    [[nodiscard]] static const T& ValueOf(const tree_node_base* n) noexcept
    {
        return static_cast<const tree_node*>(n)->data;
    }

    [[nodiscard]] static std::unique_ptr<tree_node> MakeNode(const T& x)
    {
        return std::make_unique<tree_node>(x);
    }

    // Links added just before position, among position's siblings.
    template <class TOwned>
    static tree_node_base* LinkBefore(tree_node_base* position, TOwned added) noexcept
    {
        tree_node_base* n = added.release();
        n->parent = position->parent;
        n->next_sibling = position;
        n->prev_sibling = position->prev_sibling;
        if (n->prev_sibling != nullptr)
            n->prev_sibling->next_sibling = n;
        else if (n->parent != nullptr)
            n->parent->first_child = n;
        position->prev_sibling = n;
        return n;
    }

    // Links added as parent's last child.
    template <class TOwned>
    static tree_node_base* LinkLastChild(tree_node_base* parentNode, TOwned added) noexcept
    {
        tree_node_base* n = added.release();
        n->parent = parentNode;
        n->next_sibling = nullptr;
        n->prev_sibling = parentNode->last_child;
        if (parentNode->last_child != nullptr)
            parentNode->last_child->next_sibling = n;
        else
            parentNode->first_child = n;
        parentNode->last_child = n;
        return n;
    }

    // A detached copy of source's subtree, built in pre-order without recursion.
    [[nodiscard]] static COwnedSubtree CopySubtree(const tree_node_base* source)
    {
        COwnedSubtree root(MakeNode(ValueOf(source)).release());
        const tree_node_base* from = source;
        tree_node_base* to = root.get();
        for (;;) {
            if (from->first_child != nullptr) {
                from = from->first_child;
                to = LinkLastChild(to, MakeNode(ValueOf(from)));
                continue;
            }
            while (from != source && from->next_sibling == nullptr) {
                from = from->parent;
                to = to->parent;
            }
            if (from == source) return root;
            from = from->next_sibling;
            to = LinkLastChild(to->parent, MakeNode(ValueOf(from)));
        }
    }

    // Frees every descendant of n, deepest first, without recursion; n keeps no children.
    static void DestroyDescendants(tree_node_base* n) noexcept
    {
        tree_node_base* current = n->first_child;
        while (current != nullptr) {
            if (current->first_child != nullptr) {
                current = current->first_child;
                continue;
            }
            tree_node_base* up = current->parent;
            tree_node_base* next = current->next_sibling;
            delete static_cast<tree_node*>(current);
            if (next != nullptr) {
                current = next;
                continue;
            }
            // Every child of up is gone.
            up->first_child = nullptr;
            up->last_child = nullptr;
            current = up == n ? nullptr : up;
        }
        n->first_child = nullptr;
        n->last_child = nullptr;
    }

    // Unlinks n from its siblings and parent and frees it with its subtree.
    static void DestroySubtree(tree_node_base* n) noexcept
    {
        DestroyDescendants(n);
        if (n->prev_sibling != nullptr)
            n->prev_sibling->next_sibling = n->next_sibling;
        else if (n->parent != nullptr)
            n->parent->first_child = n->next_sibling;
        if (n->next_sibling != nullptr)
            n->next_sibling->prev_sibling = n->prev_sibling;
        else if (n->parent != nullptr)
            n->parent->last_child = n->prev_sibling;
        delete static_cast<tree_node*>(n);
    }

    tree_node_base m_head;
    tree_node_base m_feet;
};
