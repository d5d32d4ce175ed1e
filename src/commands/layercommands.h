// The layer commands: lock or unlock a layer (UNDO::CLayerLock), show or hide it
// (UNDO::CLayerVisible), add one (UNDO::CNewLayerCommand) and delete one with its cuts or moving
// them to another layer (UNDO::CLayerDelete).
//
// Contract: a cut's layer that counts is its top-most ancestor's, so these commands look only at
// top-level cuts. Layer 0 holds the part design: it may be hidden but is never locked, unlocked
// or deleted here and never receives the cuts of a deleted layer; nor is the last cut layer
// deleted, so a document always has one to draw on. No command makes more than 63 layers.
// Locking or hiding a layer drops its cuts from the selection (hint 1 when any was dropped), and
// every change ends with hint 10. What a run allocates is made before its first change, so
// memory running out changes nothing.
#pragma once

#include "commands/command.h"
#include "commands/commandtarget.h"
#include "cuts/basecut.h"
#include "cuts/layer.h"

#include <utility>
#include <vector>

namespace UNDO {

// Inverts a layer's locked switch on every run; "Layer Lock" or "Layer Unlock" and its name.
class CLayerLock final : public CCommand
{
  public:
    CLayerLock(CCommandTarget& document, int layer);
    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;

  private:
    bool Toggle(bool silent);

    CCommandTarget& m_document;
    int m_layer;
};

// Inverts a layer's visible switch on every run; "Layer Invisible" or "Layer Visible" and its
// name.
class CLayerVisible final : public CCommand
{
  public:
    CLayerVisible(CCommandTarget& document, int layer);
    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;

  private:
    bool Toggle(bool silent);

    CCommandTarget& m_document;
    int m_layer;
};

// Appends a layer; "New Layer" and its name. Fails when 63 layers exist.
class CNewLayerCommand final : public CCommand
{
  public:
    // The most layers a document may have: the layer word addresses 64, one stays spare.
    static constexpr int MAX_LAYERS = 63;

    CNewLayerCommand(CCommandTarget& document, const CLayer& layer);
    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;

  private:
    CCommandTarget& m_document;
    CLayer m_layer;
};

// Deletes a layer other than 0; its top-level cuts are deleted with it (replacement -1) or moved
// to the replacement layer (an index before the deletion). Cuts on higher layers keep their layer
// (their index goes down by one). Members of the cuts that stay, at any depth, follow the same
// numbering; a member on the deleted layer moves to the replacement layer, or without one to the
// layer of its top-level cut, so that no cut is left on a layer that is gone. Undo gives every cut
// back the layer it had. "Delete Layer" and its name.
class CLayerDelete final : public CCommand
{
  public:
    CLayerDelete(CCommandTarget& document, int layer, int replacement);
    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;

  private:
    CCommandTarget& m_document;
    int m_layer;
    int m_replacement;

    // The top-level cuts that lay on the deleted layer, and the places of those deleted with it.
    CCutArray m_onLayer;
    CACutPosition m_positions;
    // The cuts whose layer the deletion changed, with the layer each had, in the order changed.
    std::vector<std::pair<CSharedPointerWContainer, int>> m_relayered;
    CLayer m_deleted;
};

}  // namespace UNDO
