// The drill-cut commands: the pattern's reference point, and all its options at once (layout
// style, the layouts, the hole diameter and the tool-path configuration).
//
// Contract:
// - Position: a run puts the command's point on the cut and keeps the one it replaced, so the
//   next run puts that one back. A command made while the cut had no reference point toggles
//   between none and its point. A run fails, changing nothing, when the cut's point already lies
//   within POINT_TOLERANCE of the command's, so the manager records no empty step.
// - Options: a run gives the cut the command's configuration (tabs kept) and options (the
//   layout of the selected style only: the cut keeps its other two layouts) and keeps what the
//   cut had; it always succeeds.
// - Runs fail, changing nothing, when the cut has left the document. A first run is refused (kept
//   for the user: CCommand::Refuse) when the cut would store a place or a start point beyond
//   what a part file holds (commands/cutexchange.h), or when the change would give a combination
//   around the cut, at any depth, more drill holes than it held and than one combination may
//   (cuts/combinationholes.h); a redo repeats the change as it was done. Hint 2 with the cut
//   unless silent.
// - A run takes no memory once it has begun to change the cut (its values are exchanged with the
//   command's, and the hint's cut list is made with the command), so memory running out while a
//   run checks the change changes nothing, and putting a run back takes none.
// - The cut must be a drill cut registered in the document when a command is made (programming
//   error otherwise).
// User-interface thread only.
#pragma once

#include "commands/command.h"
#include "commands/commandtarget.h"
#include "cuts/cuttoolpathconfig.h"
#include "cuts/drillcut.h"
#include "geometry/point2d.h"

namespace UNDO {

// "Position <name>".
class CDrillCutPositionCommand final : public CCommand
{
  public:
    // Points this close (model units) are one position.
    static constexpr double POINT_TOLERANCE = 0.001;

    CDrillCutPositionCommand(CCommandTarget& document, const CSharedPointerWContainer& cut,
                             const CDPoint2D& point);
    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;

  private:
    [[nodiscard]] CDrillCut* GetDrillCut() const;
    void Swap(CDrillCut& drill, bool silent);

    CCommandTarget& m_document;
    CSharedPointerWContainer m_cut;
    // The cut the hint names.
    CCutArray m_changed;
    CDPoint2D m_point;
    bool m_unsetPosition = false;
    CFirstRun m_firstRun;
};

// "Options <name>".
class CDrillCutOptionsCommand final : public CCommand
{
  public:
    CDrillCutOptionsCommand(CCommandTarget& document, const CSharedPointerWContainer& cut,
                            const CCutToolPathConfig& config,
                            const DrillCutData::COptions& options);
    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override { return Swap(silent); }

  private:
    bool Swap(bool silent);

    CCommandTarget& m_document;
    CSharedPointerWContainer m_cut;
    CCutArray m_changed;
    CCutToolPathConfig m_config;
    DrillCutData::COptions m_options;
    CFirstRun m_firstRun;
};

}  // namespace UNDO
