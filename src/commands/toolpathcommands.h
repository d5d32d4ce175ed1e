// The commands that change how a cut is machined: its whole tool-path configuration
// (UNDO::CChangeCutToolPathCommand), its holding tabs or whether it uses them
// (UNDO::CChangeCutToolPathTabHoldersCommand), and whether a group machines its members with
// their own configurations (UNDO::CChangeGroupCutChildToolPathCommand).
//
// Contract:
// - Each command holds the values to put in next: the new ones before its first run, afterwards
//   always the ones the last run replaced, so undo and redo alternate the same two states.
// - A run that would change nothing fails and is not recorded; so does one whose cut has left the
//   document. A configuration whose zig-zag start point lies beyond what a part file holds is
//   refused (kept for the user: CCommand::Refuse), and so is a first run that would give a
//   combination around the cut, at any depth, more drill holes than it held and than one
//   combination may hold (a pattern's tool or depth decides whether its holes are made:
//   cuts/combinationholes.h); a redo repeats the change as it was done. The change masks only
//   choose the description; they never change what is done.
// - Hint 11 with the cut; 2 when a configuration change fills or empties the cut, or the cut is
//   a drill pattern, whose holes follow its tool: either changes its outline and so what the
//   design view draws.
// - A run exchanges the held values with the cut's (CBaseCut::ExchangeToolPathConfig), and the
//   hint's cut list is made with the command: a run takes no memory once it has begun to change
//   the cut, so memory running out changes nothing, and putting a run back takes none.
#pragma once

#include "commands/command.h"
#include "commands/commandtarget.h"
#include "cuts/cuttoolpathconfig.h"
#include "cuts/toolpathtabholders.h"

namespace UNDO {

// The cut's name, a blank and the text of the one setting the mask names ("ToolPath" for several
// or for CHANGE_OTHER); the text alone for a cut without a name.
class CChangeCutToolPathCommand final : public CCommand
{
  public:
    // Change mask bits: the setting the user changed.
    static constexpr int CHANGE_LOCATION = 0x1;
    static constexpr int CHANGE_STYLE = 0x2;
    static constexpr int CHANGE_BOUNDARY_DIRECTION = 0x4;
    static constexpr int CHANGE_ZIGZAG_ANGLE = 0x8;
    static constexpr int CHANGE_OFFSET = 0x10;
    static constexpr int CHANGE_DEPTH = 0x20;
    static constexpr int CHANGE_PLUNGE_TYPE = 0x40;
    static constexpr int CHANGE_TOOL = 0x80;
    static constexpr int CHANGE_FILLED = 0x100;
    static constexpr int CHANGE_INTERIOR_DIRECTION = 0x200;
    static constexpr int CHANGE_ZIGZAG_CROSSHATCH = 0x400;
    static constexpr int CHANGE_ZIGZAG_BOUNDARY = 0x800;
    static constexpr int CHANGE_ZIGZAG_START = 0x1000;
    static constexpr int CHANGE_EXTRA_PASS = 0x2000;
    static constexpr int CHANGE_CONNECTIONS = 0x4000;
    static constexpr int CHANGE_STEPOVER = 0x8000;
    static constexpr int CHANGE_OTHER = 0x10000;

    // mask: at least one of the bits above.
    CChangeCutToolPathCommand(CCommandTarget& document, CSharedPointerWContainer cut,
                              const CCutToolPathConfig& config, int mask);

    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;

  private:
    void Swap(bool silent);

    CCommandTarget& m_document;
    CSharedPointerWContainer m_cut;
    // The cut the hint names.
    CCutArray m_changed;
    CCutToolPathConfig m_config;
    CFirstRun m_firstRun;
};

// The cut's name, a blank and the text of the change (the text alone for a cut without a name).
// Two forms. The holders form puts in a whole set of holding tabs; the text names the one change
// the mask names ("ToolPath tabs" for several or for CHANGE_OTHER). The use-tabs form switches
// the tabs on or off, "Use Tabs": switching on gives the cut the tabs it had when the command was
// made, their positions laid out afresh (one empty array per contour) when the cut's polygons
// and holes no longer match them; switching off keeps those tabs as they were. Either way undo
// gives back the switch and the tabs exactly as they were before the command ran.
class CChangeCutToolPathTabHoldersCommand final : public CCommand
{
  public:
    // Change mask bits of the holders form.
    static constexpr int CHANGE_LENGTH = 0x1;
    static constexpr int CHANGE_HEIGHT = 0x2;
    static constexpr int CHANGE_POSITION = 0x4;
    static constexpr int CHANGE_TYPE = 0x8;
    static constexpr int CHANGE_ADD = 0x10;
    static constexpr int CHANGE_DELETE = 0x20;
    static constexpr int CHANGE_OTHER = 0x40;

    // The use-tabs form.
    CChangeCutToolPathTabHoldersCommand(CCommandTarget& document, CSharedPointerWContainer cut,
                                        bool useTabs);
    // The holders form; mask: at least one of the bits above.
    CChangeCutToolPathTabHoldersCommand(CCommandTarget& document, CSharedPointerWContainer cut,
                                        const CToolPathTabHolders& holders, int mask);

    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;

  private:
    void Swap(bool silent);
    // The kept tabs with their positions fitted to the cut's present polygons and holes.
    [[nodiscard]] CToolPathTabHolders FittedHolders() const;

    CCommandTarget& m_document;
    CSharedPointerWContainer m_cut;
    CCutArray m_changed;
    // The holders to put in next (use-tabs form: before its first run, the cut's tabs when the
    // command was made, which the first run lays out).
    CToolPathTabHolders m_holders;
    bool m_useTabsForm;
    bool m_useTabs = false;  // use-tabs form: the switch to set next
    bool m_laidOut = false;  // use-tabs form: m_holders is what the next run puts in
};

// The group's name, a blank and "Use member tools".
class CChangeGroupCutChildToolPathCommand final : public CCommand
{
  public:
    // group: a group cut in the document.
    CChangeGroupCutChildToolPathCommand(CCommandTarget& document, CSharedPointerWContainer group,
                                        const CCutToolPathConfig& config, bool useMemberTools);

    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;

  private:
    void Swap(bool silent);

    CCommandTarget& m_document;
    CSharedPointerWContainer m_group;
    CCutArray m_changed;
    CCutToolPathConfig m_config;
    bool m_useMemberTools;
};

}  // namespace UNDO
