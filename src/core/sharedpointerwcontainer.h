// Strong and weak pointers to a cut's container. Everything that refers to a cut (cut lists,
// groups, undo commands, editors, the tool-path job, views) holds it through one level of
// indirection: a small container object holding the cut, shared by reference-counted pointers.
// Because holders point at the container and not at the cut, the cut inside can be set, replaced
// or swapped with another container's cut and every holder sees the new cut at once.
//
// Contract:
// - A strong pointer always holds a container; "empty" means a container holding no cut, never
//   a null pointer. The default constructor, `Reset` and the `Lock` of an expired weak pointer
//   all give a fresh empty container shared with nobody.
// - Two strong pointers compare equal when their containers hold the same cut pointer, so two
//   different empty containers compare equal.
// - The container, and through it the cut, is destroyed with the last strong pointer; weak
//   pointers (the container's weak self, the cut's container link, parents, editors) never keep
//   it alive.
// - The reference counts are atomic: pointers may be copied and released on different threads.
//   The container and the cut are not protected; one thread at a time changes them.
//
// The templates are written over the container type so that headers can hold these pointers
// while the container and cut classes are still incomplete; only the operations that make or
// look into a container need the complete container type (and the raw-cut constructor the
// complete cut type). The program uses them over `CBaseCutContImpl`, through the aliases
// `CSharedPointerWContainer` and `CWeakPointerWContainer` below.
//
// What the container type C must offer (checked by `CutContainer` where it is used):
//   explicit C(TCut* cut) noexcept
//                               holds and owns cut, which may be null (the default constructor
//                               passes nullptr), for every cut type passed to the raw-cut
//                               constructor; destroying C destroys the cut
//   PeekCut() const             the held cut pointer or null, without checks
//   IsEmpty() const -> bool     true when no cut is held
//   SetSelf(const CSharedPointerWContainerT<C>&)
//                               makes the container's weak self observe that strong pointer
// What a cut type must offer to be handed to the raw-cut constructor (`ContainerLinkedCut`):
//   SetContainerLink(const CSharedPointerWContainerT<C>&)
//                               makes the cut's container link observe that strong pointer,
//                               replacing any earlier link, without any other effect
// Neither function may throw: they only assign a weak pointer.
#pragma once

#include <cassert>
#include <concepts>
#include <cstddef>
#include <list>
#include <memory>
#include <type_traits>
#include <utility>

template <class TContainer>
class CSharedPointerWContainerT;
template <class TContainer>
class CWeakPointerWContainerT;

// What the pointers require of a container type (see above).
template <class C>
concept CutContainer = std::is_nothrow_constructible_v<C, std::nullptr_t> &&
    std::convertible_to<decltype(std::declval<const C&>().IsEmpty()), bool> &&
    requires(C& container, const C& constContainer, const CSharedPointerWContainerT<C>& self)
{
    constContainer.PeekCut();
    container.SetSelf(self);
};

// What the raw-cut constructor requires of a cut type and its container.
template <class TCut, class C>
concept ContainerLinkedCut = std::is_nothrow_constructible_v<C, TCut*> &&
    requires(TCut& cut, const CSharedPointerWContainerT<C>& self)
{
    cut.SetContainerLink(self);
};

// The strong pointer: shares ownership of a container.
template <class TContainer>
class CSharedPointerWContainerT
{
  public:
    // A fresh container holding no cut, whose weak self observes this pointer.
    CSharedPointerWContainerT() : m_container(std::make_shared<TContainer>(nullptr))
    {
        static_assert(CutContainer<TContainer>);
        m_container->SetSelf(*this);
    }

    // A fresh container owning cut (null allowed). The container's weak self and the cut's
    // container link observe this pointer. When the container cannot be allocated the cut is
    // destroyed and the allocation error propagates, so nothing leaks.
    template <class TCut>
    explicit CSharedPointerWContainerT(TCut* cut)
    {
        static_assert(CutContainer<TContainer>);
        static_assert(ContainerLinkedCut<TCut, TContainer>);
        std::unique_ptr<TCut> guard(cut);
        m_container = std::make_shared<TContainer>(cut);
        guard.release();  // the container owns the cut now
        m_container->SetSelf(*this);
        if (cut != nullptr) cut->SetContainerLink(*this);
    }

    // The same for a cut handed over as an owning pointer.
    template <class TCut>
    explicit CSharedPointerWContainerT(std::unique_ptr<TCut> cut)
        : CSharedPointerWContainerT(cut.release())
    {}

    // Copies share the container. There is no move: a moved-from pointer would hold no
    // container, which the contract rules out.
    CSharedPointerWContainerT(const CSharedPointerWContainerT&) = default;
    CSharedPointerWContainerT& operator=(const CSharedPointerWContainerT&) = default;
    ~CSharedPointerWContainerT() = default;

    // The container; a pointer without one is a programming error.
    [[nodiscard]] TContainer* operator->() const
    {
        assert(m_container != nullptr && "px != 0");
        return m_container.get();
    }

    // The container without a check.
    [[nodiscard]] TContainer* get() const noexcept { return m_container.get(); }

    // True when the container holds no cut.
    [[nodiscard]] bool IsNull() const
    {
        assert(m_container != nullptr);
        return m_container == nullptr || m_container->IsEmpty();
    }

    // Gives this pointer a fresh empty container; others sharing the old container keep it.
    void Reset() { *this = CSharedPointerWContainerT(); }

    // Equal when both containers hold the same cut pointer (or neither pointer holds a
    // container); identity of a cut everywhere is this comparison.
    [[nodiscard]] friend bool operator==(const CSharedPointerWContainerT& a,
                                         const CSharedPointerWContainerT& b)
    {
        if (a.m_container == nullptr || b.m_container == nullptr)
            return a.m_container == b.m_container;
        return a.m_container->PeekCut() == b.m_container->PeekCut();
    }

  private:
    friend class CWeakPointerWContainerT<TContainer>;

    explicit CSharedPointerWContainerT(std::shared_ptr<TContainer> container) noexcept
        : m_container(std::move(container))
    {}

    std::shared_ptr<TContainer> m_container;
};

// The weak pointer: observes a container without keeping it alive.
template <class TContainer>
class CWeakPointerWContainerT
{
  public:
    // Observes nothing; `Expired` is true.
    CWeakPointerWContainerT() noexcept = default;
    CWeakPointerWContainerT(const CWeakPointerWContainerT&) noexcept = default;
    CWeakPointerWContainerT& operator=(const CWeakPointerWContainerT&) noexcept = default;
    ~CWeakPointerWContainerT() = default;

    // Observes the strong pointer's container.
    CWeakPointerWContainerT& operator=(const CSharedPointerWContainerT<TContainer>& strong) noexcept
    {
        m_container = strong.m_container;
        return *this;
    }

    // A strong pointer to the observed container, or a fresh empty container shared with nobody
    // when it is gone; never a pointer without a container.
    [[nodiscard]] CSharedPointerWContainerT<TContainer> Lock() const
    {
        if (auto container = m_container.lock())
            return CSharedPointerWContainerT<TContainer>(std::move(container));
        return CSharedPointerWContainerT<TContainer>();
    }

    // True when no strong pointer to the observed container is left, or nothing is observed.
    [[nodiscard]] bool Expired() const noexcept { return m_container.expired(); }

    // Stops observing.
    void Reset() noexcept { m_container.reset(); }

    void Swap(CWeakPointerWContainerT& other) noexcept { m_container.swap(other.m_container); }

  private:
    std::weak_ptr<TContainer> m_container;
};

// The cut container, defined with the cut framework.
class CBaseCutContImpl;

using CSharedPointerWContainer = CSharedPointerWContainerT<CBaseCutContImpl>;
using CWeakPointerWContainer = CWeakPointerWContainerT<CBaseCutContImpl>;

// An ordered list of cuts: the document's top-level cut order and the members of a group.
using CCutList = std::list<CSharedPointerWContainer>;
