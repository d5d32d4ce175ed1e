// UNDO::CCreateOffsetCutCommand: adds offset copies of cuts to the document — new cuts whose
// outlines run a distance inside or outside the sources' outlines, as each cut kind makes them
// (CBaseCut::Offset).
//
// Contract:
// - The sources are cuts of the document (a programming error otherwise); they stay as they are.
// - The copies are made before the first run (PrepareRun, where a kind may show a notice while
//   it offsets: a drill cut's), each with a fresh id of the document, and the first run appends
//   them to the end of the cut list; a source whose kind makes no copy (an inside offset larger
//   than the cut) is left out. A run fails, changing nothing, when the distance is below
//   kMinDistance or no source gave a copy, and is refused with a message when a copy would lie
//   beyond the lengths a file may hold (commands/cutexchange.h), when the sources hold more
//   drill holes than an offset builds (cuts/drillholelimits.h: counted on the first run only, as
//   a redo adds the copies made), or when the clipping of a
//   source's polygons failed (CClipFailure): then no copy is made at all. It is refused too,
//   naming it and why, when a combination among the sources could not be combined
//   (cuts/combinationholes.h): its copy is never left out unsaid.
// - Undo takes the copies out again; redo puts the very same cut objects back (their ids and
//   anything later commands refer to stay valid) instead of offsetting anew.
// - Description: "Offset" and the source's name, or "Offset Cuts" for several sources.
// - Hints unless silent: 6 with the copies when they are added, 7 when they are taken out.
// Distances in the part's length unit. User-interface thread only.
#pragma once

#include "commands/command.h"
#include "commands/commandtarget.h"
#include "core/result.h"

#include <string>

namespace UNDO {

// Which side of the outline the copies lie on.
enum class EOffsetSide
{
    Outside,
    Inside,
};

class CCreateOffsetCutCommand final : public CCommand
{
  public:
    // A distance below this makes no copy: it would lie on the source.
    static constexpr double kMinDistance = 0.00001;

    CCreateOffsetCutCommand(CCommandTarget& document, CCutArray sources, EOffsetSide side,
                            double distance);

    bool PrepareRun() override;
    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;

    // The copies made for the first run (empty before it, and when it failed).
    [[nodiscard]] const CCutArray& GetCreatedCuts() const { return m_created; }

  private:
    // The copies of every source that gives one, each with a fresh id.
    [[nodiscard]] CCutArray MakeCopies() const;
    // Whether the sources' drill holes stay within what an offset builds; the refusal is titled
    // with the command's name.
    [[nodiscard]] CResultWMessages CheckSourceHoles() const;

    CCommandTarget& m_document;
    CCutArray m_sources;
    CCutArray m_created;
    // Why no copy was made when the clipping of a source's polygons failed; empty otherwise.
    std::string m_clipFailure;
    // Why a combination among the sources gave no copy, found as the copies were made.
    CResultWMessages m_combined;
    EOffsetSide m_side;
    double m_distance;
    CFirstRun m_firstRun;
};

}  // namespace UNDO
