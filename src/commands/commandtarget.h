// UNDO::CCommandTarget: the document as undo commands see it. Commands keep a plain pointer to
// it (the document outlives its history) and change cuts, layers and the selection only through
// these operations; the document model implements them. Declaring the interface here keeps the
// commands free of the document's own headers.
//
// Contract: cuts are compared by identity (CSharedPointerWContainer equality). The operations
// send no view hint unless their notify flag is set; a command sends its own hint once its change
// is complete. Membership preconditions are the caller's: a cut given must be registered (a cut
// removed or replaced a top-level one), and a cut added or put in another's place must not be,
// as the document checks in every build: a cut listed twice would be saved twice.
// Memory: an operation that runs out of memory (std::bad_alloc) has changed nothing. Within a run,
// putting back what the run took out takes no memory: a cut removed, or taken out of the
// registry, goes back into its place in the list and the registry as it was; so does removing a
// cut the run added (see also KeepRoomFor). The document keeps the same room for the member lists
// of groups (CActiveDocumentServices::TakeCutListNode).
// User-interface thread only.
#pragma once

#include "commands/commandhost.h"
#include "commands/viewhint.h"
#include "cuts/cutcontainer.h"
#include "cuts/cutlookup.h"
#include "cuts/layer.h"

namespace UNDO {

class CCommandTarget : public CCommandHost, public CCutLookup
{
  public:
    // --- part ---------------------------------------------------------------------------------
    [[nodiscard]] virtual bool IsPartUndefined() const = 0;

    // --- cuts ---------------------------------------------------------------------------------
    // IsCutInDocument and FindCutById come with CCutLookup.
    // The top-level cuts in document order.
    [[nodiscard]] virtual const CCutList& GetCutList() const = 0;
    // Registers the cut with its members and inserts it before position index (appends for a
    // negative index or one past the end); its parent link is cleared.
    virtual void AddCut(const CSharedPointerWContainer& cut, int index) = 0;
    // Deselects and unregisters a top-level cut with its members and takes it out of the list.
    virtual void RemoveCut(const CSharedPointerWContainer& cut) = 0;
    // The new cut takes the old one's place in the list and in the registry.
    virtual void ReplaceCut(const CSharedPointerWContainer& oldCut,
                            const CSharedPointerWContainer& newCut) = 0;
    // The position of a top-level cut; -1 when it is not one.
    [[nodiscard]] virtual int GetCutIndex(const CSharedPointerWContainer& cut) const = 0;
    // When order holds exactly the top-level cuts, the list takes that order and order receives
    // the previous one (true); otherwise nothing changes (false).
    virtual bool ExchangeCutOrder(CCutList& order) = 0;
    // Adds (add true) or removes the cut and all its members at any depth in the registry.
    virtual void RegisterCut(const CSharedPointerWContainer& cut, bool add) = 0;
    // Makes the room that putting these cuts at the top level or into a group and taking them or
    // their members out again take, so that until the run's bracket closes neither takes memory
    // (but for the registration of a cut the document never held). A command calls it before its
    // first change where what follows must not fail, or must be put back without memory.
    virtual void KeepRoomFor(const CCutArray& cuts) = 0;

    // --- selection ----------------------------------------------------------------------------
    // With clearFirst empties the selection first; then appends the cut unless it is selected
    // already (the selection holds each cut once).
    virtual void SelectCut(const CSharedPointerWContainer& cut, bool clearFirst, bool notify) = 0;
    // Removes the cut (with withMembers also its members) from the selection; true when anything
    // was removed.
    virtual bool DeselectCut(const CSharedPointerWContainer& cut, bool withMembers,
                             bool notify) = 0;
    // Empties the selection; with notify, hint 1 when it was not empty.
    virtual void ClearSelection(bool notify) = 0;
    [[nodiscard]] virtual bool IsCutSelected(const CSharedPointerWContainer& cut) const = 0;
    [[nodiscard]] virtual const CCutArray& GetSelectedCuts() const = 0;
    // True when every selected cut is registered: a command that takes cuts out of the document
    // asks it to know whether the selection still holds only cuts that exist.
    [[nodiscard]] virtual bool AreSelectedCutsInDocument() const = 0;
    // The cuts open in an editor.
    [[nodiscard]] virtual const CCutArray& GetEditedCuts() const = 0;

    // --- layers -------------------------------------------------------------------------------
    [[nodiscard]] virtual CLayerArray& GetLayers() = 0;
    [[nodiscard]] virtual int GetCurrentLayerIndex() const = 0;
    // Stores index, clamped to the last layer; answers what was stored.
    virtual int SetCurrentLayerIndex(int index) = 0;

    // --- views --------------------------------------------------------------------------------
    // Tells every view; cuts names the cuts concerned for the hints that carry them, else null.
    virtual void UpdateAllViews(EViewHint hint, const CCutArray* cuts) = 0;
};

}  // namespace UNDO
