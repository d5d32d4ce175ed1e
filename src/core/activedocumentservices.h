// CActiveDocumentServices: what the core asks of "the active document" — its part, its length
// unit, the layer new cuts go on, fresh cut ids, the registry of all its cuts, its selection and
// the room in lists of cuts it keeps while a command runs.
// The application answers from the open document, a document reader from the document it fills,
// and a worker thread from its document snapshot (where nothing is registered or selected).
// Reached through GetActiveDocumentServices (core/applicationservices.h).
#pragma once

#include "core/sharedpointerwcontainer.h"
#include "core/units.h"

#include <memory>

class CBasePartContainer;

class CActiveDocumentServices
{
  public:
    virtual ~CActiveDocumentServices() = default;

    // The length unit of the active document's part; inches without one.
    [[nodiscard]] virtual ELengthUnit GetDocumentUnits() const = 0;

    // A fresh cut id, unique within the active document.
    [[nodiscard]] virtual int GetNextCutId() = 0;

    // The active document's part container, which new cuts' configurations share; null while no
    // document is open. The container itself may hold no part (an empty document).
    [[nodiscard]] virtual std::shared_ptr<CBasePartContainer> GetPartContainer() const = 0;

    // The layer on which new cuts and offset copies are placed.
    [[nodiscard]] virtual int GetCurrentLayerIndex() const = 0;

    // The active document's registry of all its cuts: adds (add true) or removes the cut and all
    // its descendants. Without a document nothing happens.
    virtual void RegisterCut(const CSharedPointerWContainer& cut, bool add) = 0;
    // Whether the cut (top-level or a member at any depth) is in the active document's registry;
    // false without a document. A cut that follows another (a text along a path) asks it before
    // using the other: a cut deleted from the document lives on in the undo history.
    [[nodiscard]] virtual bool IsCutRegistered(const CSharedPointerWContainer& cut) const = 0;

    // Takes the cut (with withDescendants also its descendants) out of the active document's
    // selection and tells the views; true when anything was removed.
    virtual bool DeselectCut(const CSharedPointerWContainer& cut, bool withDescendants) = 0;

    // --- room in lists of cuts ------------------------------------------------------------------
    // A group holds its members in a list of cuts as the document holds its top-level cuts. While
    // a command runs, the document keeps the list nodes of cuts taken out of such lists, and those
    // its KeepRoomFor made, until the run's bracket closes: putting cuts (back) into a list then
    // takes them, and no memory. Without a run under way, or without a document, nodes are made
    // and freed as they are asked for.
    // Appends a node holding cut to nodes: a node kept for the run when there is one, else a new
    // one (memory running out: std::bad_alloc, nodes as it was).
    virtual void TakeCutListNode(CCutList& nodes, const CSharedPointerWContainer& cut) = 0;
    // Takes node out of list: kept for the run under way, freed without one. Takes no memory.
    virtual void ReturnCutListNode(CCutList& list, CCutList::iterator node) noexcept = 0;
};
