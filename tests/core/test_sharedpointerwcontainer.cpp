/*
 * Checks a shared and a weak pointer to a container that owns one cut. Wrapping a cut creates the
 * container and sets two links, one from the container to itself and one from the cut back to its
 * container. Both links are weak, so the container dies with its last shared pointer and takes the
 * cut with it through its unique_ptr. A shared pointer without a cut still points to an empty
 * container, and locking a weak pointer that observes nothing yields such a container as well. The
 * cuts count their destructions in an int of the test, which shows when ownership really ended.
 */
#include "core/sharedpointerwcontainer.h"
#include "core/tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Declared ahead because CTestCut holds a weak pointer to the container, whose definition in turn
// needs the cut.
class CTestContainer;
using CTestShared = CSharedPointerWContainerT<CTestContainer>;
using CTestWeak = CWeakPointerWContainerT<CTestContainer>;

// A cut that counts its destructions and keeps the link to its container, as real cuts do.
class CTestCut
{
  public:
    // The counter is kept by reference and written by the destructor, so it must be declared
    // before any pointer that owns the cut.
    explicit CTestCut(int& destroyed) : m_destroyed(destroyed) {}
    CTestCut(const CTestCut&) = delete;
    CTestCut& operator=(const CTestCut&) = delete;
    // Virtual because the container deletes a CTestCircleCut through a unique_ptr to CTestCut;
    // without it that deletion would be undefined.
    virtual ~CTestCut() { ++m_destroyed; }

    // Keeps a weak link only. A shared one would close a cycle from container to cut and back, and
    // neither would be freed.
    void SetContainerLink(const CTestShared& container) noexcept { m_link = container; }
    // For an unlinked cut this gives a fresh empty container and not a null pointer; IsLinked
    // tells the two cases apart.
    [[nodiscard]] CTestShared GetContainer() const { return m_link.Lock(); }
    [[nodiscard]] bool IsLinked() const { return !m_link.Expired(); }

  private:
    int& m_destroyed;
    CTestWeak m_link;
};

// A particular cut kind, handed to the raw-cut constructor as itself.
class CTestCircleCut : public CTestCut
{
  public:
    using CTestCut::CTestCut;
    double radius = 1.0;
};

// The minimal container the pointers require.
class CTestContainer
{
  public:
    // Takes ownership of the cut; a null cut makes an empty container.
    explicit CTestContainer(CTestCut* cut) noexcept : m_cut(cut) {}

    [[nodiscard]] CTestCut* PeekCut() const noexcept { return m_cut.get(); }
    [[nodiscard]] bool IsEmpty() const noexcept { return m_cut == nullptr; }
    // Weak, so that the container does not keep itself alive. LockSelf uses it to join the
    // existing owners instead of starting a second count for the same object.
    void SetSelf(const CTestShared& self) noexcept { m_self = self; }
    [[nodiscard]] CTestShared LockSelf() const { return m_self.Lock(); }

  private:
    std::unique_ptr<CTestCut> m_cut;
    CTestWeak m_self;
};

// Checked at compile time, so that a mismatch with what the pointers require shows up here. The
// second line uses the derived cut, since a cut may be handed over as its own type.
static_assert(CutContainer<CTestContainer>);
static_assert(ContainerLinkedCut<CTestCircleCut, CTestContainer>);

TEST(SharedPointerWContainer, DefaultHoldsAFreshEmptyContainer)
{
    const CTestShared p;
    ASSERT_NE(p.get(), nullptr);
    // IsNull asks whether the container holds a cut, not whether the address is null.
    EXPECT_TRUE(p.IsNull());
    EXPECT_EQ(p->PeekCut(), nullptr);
    const CTestShared self = p->LockSelf();
    EXPECT_EQ(self.get(), p.get());

    const CTestShared other;
    EXPECT_NE(other.get(), p.get());  // two different empty containers...
    EXPECT_TRUE(other == p);          // ...compare equal
    EXPECT_FALSE(other != p);
}

TEST(SharedPointerWContainer, FromACutLinksTheCutAndTheContainer)
{
    int destroyed = 0;
    // The shared pointer below takes ownership, so this raw pointer dangles once the inner block
    // ends and may be used only inside it.
    auto* cut = new CTestCircleCut(destroyed);
    {
        const CTestShared p(cut);
        EXPECT_FALSE(p.IsNull());
        EXPECT_EQ(p->PeekCut(), cut);
        EXPECT_EQ(p->LockSelf().get(), p.get());
        const CTestShared found = cut->GetContainer();
        EXPECT_EQ(found.get(), p.get());
        EXPECT_TRUE(found == p);

        const CTestShared empty;
        EXPECT_FALSE(empty == p);
        EXPECT_TRUE(empty != p);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(SharedPointerWContainer, FromANullCutOrAnOwningPointer)
{
    // The cast selects the raw-cut constructor. A null cut gives an empty container whose link to
    // itself is set all the same.
    const CTestShared none(static_cast<CTestCut*>(nullptr));
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(none->LockSelf().get(), none.get());

    int destroyed = 0;
    {
        const CTestShared owned(std::make_unique<CTestCircleCut>(destroyed));
        EXPECT_FALSE(owned.IsNull());
        EXPECT_EQ(owned->PeekCut()->GetContainer().get(), owned.get());
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(SharedPointerWContainer, CopiesShareAndTheLastOneDestroysTheCut)
{
    int destroyed = 0;
    auto* cut = new CTestCut(destroyed);
    // Declared outside the block so that it outlives the last owner and can be asked afterwards.
    CTestWeak weak;
    {
        const CTestShared first(cut);
        weak = first;
        {
            const CTestShared copy = first;  // NOLINT(performance-unnecessary-copy-initialization)
            EXPECT_EQ(copy.get(), first.get());
            EXPECT_FALSE(weak.Expired());
        }
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(weak.Lock().get(), first.get());
    }
    // Neither the container's weak self nor the cut's link kept them alive.
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(weak.Expired());
    const CTestShared locked = weak.Lock();
    EXPECT_TRUE(locked.IsNull());
    EXPECT_NE(weak.Lock().get(), locked.get());  // each lock of a gone container is fresh
}

TEST(SharedPointerWContainer, AssignmentReleasesTheOldContainer)
{
    int destroyedA = 0;
    int destroyedB = 0;
    CTestShared a(new CTestCut(destroyedA));
    const CTestShared b(new CTestCut(destroyedB));
    const CTestContainer* const containerA = a.get();

    // Source and target are the same pointer here. Releasing the old container before taking the
    // new one would destroy the cut at this point.
    const CTestShared& alias = a;
    a = alias;  // assignment to itself changes nothing
    EXPECT_EQ(a.get(), containerA);
    EXPECT_EQ(destroyedA, 0);

    // The pointer a was the sole owner of its container, so the assignment destroys the first cut
    // at once.
    a = b;
    EXPECT_EQ(destroyedA, 1);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_TRUE(a == b);
}

TEST(SharedPointerWContainer, ResetGivesOnlyThisPointerANewEmptyContainer)
{
    int destroyed = 0;
    auto* cut = new CTestCut(destroyed);
    CTestShared p(cut);
    const CTestShared sharer = p;
    // The address stays valid for comparison because sharer keeps the container alive, so the new
    // container cannot be given the same one.
    const CTestContainer* const old = p.get();

    p.Reset();
    EXPECT_NE(p.get(), old);
    EXPECT_TRUE(p.IsNull());
    EXPECT_EQ(p->LockSelf().get(), p.get());
    EXPECT_EQ(sharer.get(), old);
    EXPECT_EQ(sharer->PeekCut(), cut);
    EXPECT_EQ(cut->GetContainer().get(), old);
    EXPECT_EQ(destroyed, 0);
}

TEST(WeakPointerWContainer, DefaultObservesNothing)
{
    const CTestWeak weak;
    EXPECT_TRUE(weak.Expired());
    const CTestShared locked = weak.Lock();
    ASSERT_NE(locked.get(), nullptr);
    EXPECT_TRUE(locked.IsNull());
}

TEST(WeakPointerWContainer, ResetAndSwap)
{
    int destroyed = 0;
    const CTestShared a(new CTestCut(destroyed));
    const CTestShared b(new CTestCut(destroyed));
    CTestWeak weakA;
    weakA = a;
    CTestWeak weakB;
    weakB = b;
    // A copy observes the container and not the weak pointer it came from: after the swap weakA
    // leads to b, while copyOfA still leads to a.
    const CTestWeak copyOfA = weakA;  // NOLINT(performance-unnecessary-copy-initialization)

    weakA.Swap(weakB);
    EXPECT_EQ(weakA.Lock().get(), b.get());
    EXPECT_EQ(weakB.Lock().get(), a.get());
    EXPECT_EQ(copyOfA.Lock().get(), a.get());

    weakA.Reset();
    EXPECT_TRUE(weakA.Expired());
    EXPECT_TRUE(weakA.Lock().IsNull());
    EXPECT_FALSE(b.IsNull());  // resetting a weak pointer leaves the container alone

    weakB = weakA;  // assigning an empty weak pointer stops observing
    EXPECT_TRUE(weakB.Expired());
}

// Four threads each make and drop 2000 copies and 2000 locks. A lost increment could destroy the
// cut early; a lost decrement would keep it alive after the final reset.
TEST(SharedPointerWContainer, CountsSurviveCopiesOnSeveralThreads)
{
    int destroyed = 0;
    // The optional lets the test end the pointer itself: shared.reset() drops the last owner,
    // whereas the pointer's own Reset would give it a new empty container.
    std::optional<CTestShared> shared(std::in_place, new CTestCut(destroyed));
    CTestWeak weak;
    weak = *shared;
    const CTestContainer* const container = shared->get();

    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            for (int k = 0; k < 2000; ++k) {
                const CTestShared copy = *shared;  // NOLINT
                const CTestShared locked = weak.Lock();
                EXPECT_EQ(locked.get(), container);
            }
        });
    }
    // The counter is a plain int, so it is read only after the threads have been joined.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(destroyed, 0);
    shared.reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(weak.Expired());
}

TEST(SharedPointerWContainer, NestsInATreeAndIsFoundByValue)
{
    // Imports nest their cuts in a tree whose top node holds an empty pointer and find nodes by
    // the cut they hold.
    int destroyed = 0;
    const CTestShared outer(new CTestCut(destroyed));
    const CTestShared inner(new CTestCut(destroyed));
    {
        tree<CTestShared> nesting;
        auto top = nesting.set_head(CTestShared());
        nesting.append_child(top, outer);
        nesting.append_child(top, inner);
        auto innerNode = std::find(nesting.begin(), nesting.end(), inner);
        auto outerNode = std::find(nesting.begin(), nesting.end(), outer);
        ASSERT_TRUE(innerNode != nesting.end());
        // append_child copies the node, so the original is erased next; together the two steps
        // move inner below outer. The depths are then 0 for top, 1 for outer and 2 for inner.
        nesting.append_child(outerNode, innerNode);
        nesting.erase(innerNode);
        EXPECT_EQ(nesting.max_depth(), 2);
        EXPECT_TRUE(*tree<CTestShared>::begin_fixed(nesting.begin(), 2) == inner);
        EXPECT_TRUE((*nesting.begin()).IsNull());
    }
    EXPECT_EQ(destroyed, 0);  // the tree held copies only
}

// Headers hold the program's cut pointers while the container class is still incomplete: these
// uses need no definition of it.
struct CIncompleteCutHolder
{
    std::vector<CSharedPointerWContainer> cuts;
    std::optional<CSharedPointerWContainer> selected;
    CWeakPointerWContainer parent;
};

TEST(SharedPointerWContainer, HeadersCanHoldPointersToAnIncompleteContainer)
{
    // The vector and the optional are empty, so no container is created; a default shared pointer
    // would have to make one.
    CIncompleteCutHolder holder;
    const CIncompleteCutHolder copy = holder;
    EXPECT_TRUE(copy.parent.Expired());
    CWeakPointerWContainer other;
    holder.parent.Swap(other);
    holder.parent.Reset();
    EXPECT_TRUE(holder.parent.Expired());
    EXPECT_TRUE(copy.cuts.empty());
    EXPECT_FALSE(copy.selected.has_value());
}

}  // namespace
