// CCutPropertyCommands: the one home of the decisions behind the properties every editor sets on
// the cut it edits — its colour (or none), whether it is filled, its layer and its name — and of
// what filling or emptying the cut asks about the side its tool runs on. Nothing here knows a
// widget: the editor reads what the user typed or chose in the ribbon, hands it in, and shows
// what this answers.
//
// Contract:
// - The cut is the one the binding gives; without one every command is disabled and does nothing.
// - Each change is one undo step, recorded through the binding with the view hint that says what
//   changed: EViewHint::Attributes for the name, which the cut list shows; EViewHint::
//   EditorGeometry for the colour, the layer and the filling, which the editor draws itself. A
//   change that would change nothing records nothing.
// - Layer: a member of a group or combination keeps its parent's layer, so only a cut without a
//   parent changes layer. The layers offered are the ones a cut may go to: every visible and
//   unlocked layer but layer 0 (the part's own design), the highest first, each with its layer
//   word; the one chosen is the layer of the cut (of its group, for a member) when it is offered.
//   A cut moved to a visible layer makes that layer the current one, where new cuts go.
// - Filled: when a change of the filling recorded anything and the cut's tool runs on a side that
//   no longer fits the new state, the binding asks what becomes of the side, given the tool-path
//   settings as they were; a switch is one more undo step, through the tool-path commands
//   (CCutToolPathCommands::SwitchSideForFill). A group has no side of its own: nothing is asked.
#pragma once

#include "commands/viewhint.h"
#include "core/sharedpointerwcontainer.h"
#include "ui/editors/ribbonvalues.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CCutToolPathCommands;
class CCutToolPathConfig;
class CMirvexDoc;

namespace UNDO {
class CCommand;
}

class CCutPropertyCommands
{
  public:
    // The colour of a cut without a colour of its own.
    static constexpr int kNoColor = -1;

    // What becomes of the side the tool runs on when the cut's filling changed under it.
    enum class EFillSide
    {
        Keep,
        SwitchToOn,
        SwitchToInside,
    };

    // Where the cut comes from, how a change is recorded and how the side is asked about.
    struct CBinding
    {
        // The cut (empty: none).
        std::function<CSharedPointerWContainer()> cut;
        // Runs one change as an undo step and tells the views with the hint; true when it changed
        // anything.
        std::function<bool(std::unique_ptr<UNDO::CCommand>, EViewHint)> record;
        // Asks what becomes of the side for a cut now filled (or not), given its tool-path
        // settings before the change.
        std::function<EFillSide(bool filled, const CCutToolPathConfig& before)> askSide;
    };

    // The layers the cut may go to, as a list shows them, and the one it is on.
    struct CLayerChoices
    {
        std::vector<CRibbonItem> layers;
        std::optional<std::size_t> chosen;
    };

    // document and toolPath (bound to the same cut) outlive the object.
    CCutPropertyCommands(CMirvexDoc& document, CBinding binding, CCutToolPathCommands& toolPath);

    // The cut the commands act on; null when there is none.
    [[nodiscard]] CSharedPointerWContainer GetCut() const { return m_binding.cut(); }

    // --- colour ----------------------------------------------------------------------------------
    [[nodiscard]] bool HasNoColor() const;
    // color: a colour reference, or kNoColor; true when the change was made.
    bool SetColor(int color);

    // --- filling ---------------------------------------------------------------------------------
    [[nodiscard]] bool IsFilled() const;
    // Fills or empties the cut; true when the change was made.
    bool SetFilled(bool filled);
    // The same with the command of the cut's kind that makes the change (a line fills through its
    // own).
    bool ChangeFilled(std::unique_ptr<UNDO::CCommand> change, bool filled);

    // --- layer -----------------------------------------------------------------------------------
    [[nodiscard]] bool CanSetLayer() const;
    [[nodiscard]] CLayerChoices GetLayerChoices() const;
    // layer: an index of the document's layers; true when the change was made.
    bool SetLayer(int layer);

    // --- name ------------------------------------------------------------------------------------
    // The cut's own name (empty without a cut).
    [[nodiscard]] std::string GetName() const;
    bool SetName(const std::string& name);

  private:
    CMirvexDoc& m_document;
    CBinding m_binding;
    CCutToolPathCommands& m_toolPath;
};
