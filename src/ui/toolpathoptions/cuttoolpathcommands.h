// CCutToolPathCommands: the one home of the decisions behind a cut's "ToolPath" commands — the
// side of the line the tool runs on (On, Inside, Outside), the offset from the line, the option
// sheet's configuration, and the switch of side that filling or emptying the cut offers — for one
// cut, wherever it comes from: the user's selection (the ribbon's ToolPath category) or the cut an
// editor edits (every editor, the line editor's Filled included). Nothing here knows a widget.
//
// Contract:
// - The cut is the one the binding gives, unless that is a group: a group machines through its
//   own settings (its editor's sheet), so it has no side or offset here. Without a cut every
//   command is disabled and does nothing.
// - Each change is one undo step (UNDO::CChangeCutToolPathCommand), recorded through the
//   binding; a change that would change nothing records nothing.
// - A side the cut's kind does not allow is never set. The offset applies to inside and outside
//   tool paths only and is never negative; one within kOffsetTolerance of the present offset is
//   no change.
// - The offset rule: switching the side keeps the offset (on the line it is unused, and it is
//   there again when the user switches back), except the switch to inside that filling a cut
//   offers: that one starts from no offset, so that the pocket follows the cut's outline.
#pragma once

#include "core/sharedpointerwcontainer.h"

#include <functional>
#include <memory>

class CCutToolPathConfig;
class CMirvexDoc;

namespace UNDO {
class CCommand;
}

class CCutToolPathCommands
{
  public:
    // Offsets closer than this to the present one (part unit) are no change: they are what the
    // ribbon's four-decimal box shows for the same value.
    static constexpr double kOffsetTolerance = 0.001;

    // Where the cut comes from and how a change is recorded.
    struct CBinding
    {
        // The cut (empty: none).
        std::function<CSharedPointerWContainer()> cut;
        // Runs one change as an undo step and tells the views; true when it changed anything.
        std::function<bool(std::unique_ptr<UNDO::CCommand>)> record;
    };
    // The user's selection: the single selected cut of a document with a part, in select mode.
    // Its changes run as the main window's commands, which tell every view.
    [[nodiscard]] static CBinding SelectionOf(CMirvexDoc& document);

    // document outlives the object.
    CCutToolPathCommands(CMirvexDoc& document, CBinding binding);

    // The cut the commands act on; null when there is none.
    [[nodiscard]] CSharedPointerWContainer GetCut() const;

    // location: CCutToolPathConfig::LOCATION_ON_LINE, LOCATION_INSIDE or LOCATION_OUTSIDE.
    // Enabled when the cut's kind allows that side.
    [[nodiscard]] bool CanSetLocation(int location) const;
    [[nodiscard]] bool IsLocation(int location) const;
    // The side, the offset kept; true when the change was made.
    bool SetLocation(int location);
    // The switch the filled-state warning offers (CToolpathOffsetWarningDlg): LOCATION_ON_LINE
    // keeps the offset, as SetLocation does; LOCATION_INSIDE starts from no offset. True when the
    // change was made.
    bool SwitchSideForFill(int location);

    // The offset applies to inside and outside tool paths only.
    [[nodiscard]] bool CanSetOffset() const;
    // The cut's offset; 0 without a cut.
    [[nodiscard]] double GetOffset() const;
    // A negative offset becomes 0; true when the change was made.
    bool SetOffset(double offset);

    // Whether the option sheet can be opened.
    [[nodiscard]] bool CanEditOptions() const { return !GetCut().IsNull(); }
    // Puts in the whole configuration the option sheet returned; true when it changed anything.
    bool ApplyOptions(const CCutToolPathConfig& config);

  private:
    // The side, with the offset set to 0 when mask names it too.
    bool ChangeSide(int location, int mask);
    bool Apply(const CSharedPointerWContainer& cut, const CCutToolPathConfig& config, int mask);

    CMirvexDoc& m_document;
    CBinding m_binding;
};
