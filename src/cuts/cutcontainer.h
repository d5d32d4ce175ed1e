// The container that holds one cut, and the collections of cut pointers.
//
// Every cut sits inside exactly one CBaseCutContImpl, and everything that refers to a cut (the
// document's cut list, groups and combinations, the selection, undo commands, editors,
// dependents) holds a CSharedPointerWContainer or CWeakPointerWContainer to that container
// (core/sharedpointerwcontainer.h). Because the container and not the cut is shared, a cut can be
// exchanged for another object (a circle turned into a line cut, a cut swapped with its stored
// copy on undo) without touching any of those references.
//
// Contract:
// - A container is created only by the shared-pointer constructors, owned jointly by the strong
//   pointers to it and destroyed with the last of them, together with the held cut.
// - Invariant: the container that a cut's container link observes holds that very cut. Every
//   operation here that stores a cut re-establishes it through CBaseCut::SetContainer, which also
//   marks the cut, its parents and its dependents for an outline rebuild. The shared-pointer
//   constructor links the cut directly instead (CBaseCut::SetContainerLink), so a cut placed by it
//   is not invalidated.
// - The cuts that follow a cut (texts along it) follow its container, whichever cut it holds:
//   the list of them is the container's alone (GetDependents), kept while it holds no cut, and
//   the held cut reads and changes it through its container (CBaseCut::AddDependent ...), so
//   exchanging, replacing or deleting the held cut leaves the list where it is. The held cut is
//   listed by the cuts it follows under the container holding it (CBaseCut::UnlinkReferences as
//   it leaves, RelinkReferences as it arrives). So a text and its path agree whatever the undo
//   commands exchange.
// - Two pointers are equal when their containers hold the same cut pointer (so two empty
//   containers are equal); operator== and the rewritten operator!= come with the pointer
//   template. Identity of a cut in every search is this comparison.
// - Containers and cuts belong to the user-interface thread; only the reference counts may change
//   on other threads.
#pragma once

#include "core/sharedpointerwcontainer.h"

#include <memory>
#include <vector>

class CBaseCut;

class CBaseCutContImpl final
{
  public:
    // Holds and owns cut (null: an empty container). The weak self starts empty and the cut's
    // container link is not touched; the shared-pointer constructors set both.
    explicit CBaseCutContImpl(CBaseCut* cut) noexcept;
    CBaseCutContImpl(const CBaseCutContImpl&) = delete;
    CBaseCutContImpl& operator=(const CBaseCutContImpl&) = delete;
    // Deletes the held cut.
    ~CBaseCutContImpl();

    // The held cut; asking an empty container is a programming error and gives null.
    [[nodiscard]] CBaseCut* GetCut() const;
    // The held cut or null, without a check.
    [[nodiscard]] CBaseCut* PeekCut() const noexcept { return m_cut.get(); }
    [[nodiscard]] bool IsEmpty() const noexcept { return m_cut == nullptr; }

    // Deletes the held cut and holds cut instead; a cut that is not null is then linked to this
    // container (CBaseCut::SetContainer with the member relink flag set), which invalidates it.
    void SetCut(std::unique_ptr<CBaseCut> cut);
    // As SetCut, but the previous cut is not deleted: its container link is emptied and it is
    // handed back to the caller (null when the container was empty).
    [[nodiscard]] std::unique_ptr<CBaseCut> ReplaceCut(std::unique_ptr<CBaseCut> cut);
    // Exchanges the cuts held by this container and other's container, then links each cut to
    // the container that now holds it (invalidating both). Swapping a container with itself
    // changes nothing but still re-links and invalidates its cut.
    void SwapCuts(const CSharedPointerWContainer& other);
    // Deletes the held cut; the container is empty afterwards.
    void DeleteCut() noexcept;

    // Makes the weak self observe the strong pointer that owns this container; the pointer
    // templates call it when they create a container.
    void SetSelf(const CSharedPointerWContainer& self) noexcept { m_self = self; }

    // The cuts that follow this container, in the order they joined, whatever it holds and
    // while it holds none (a cut deleted by an undo and made again by the redo); an entry whose
    // cut is gone stays until the held cut prunes the list.
    [[nodiscard]] const std::vector<CWeakPointerWContainer>& GetDependents() const noexcept
    {
        return m_dependents;
    }

  private:
    // The held cut changes the list: whether a cut may follow it (no cycle) is a question of
    // the links between cuts, which the cut answers.
    friend class CBaseCut;

    // Links the held cut (if any) to this container and lists it again with the cuts it follows.
    void LinkHeldCut();

    std::unique_ptr<CBaseCut> m_cut;
    CWeakPointerWContainer m_self;
    std::vector<CWeakPointerWContainer> m_dependents;
};

// A set of cuts: the general argument and result type (selection, offsets, imports, children,
// conversions).
using CCutArray = std::vector<CSharedPointerWContainer>;
