// CDrillStrategy: the holes of a drill cut, each one final run that plunges from the start to the
// finish depth, pecked for the chip clear and ramp plunge types (a hole has no path to ramp
// along). Every hole's run shares the one configuration of the cut.
//
// The road of plunge points and of a drill pattern's plunged holes (toolpathstrategy.h), taken one
// hole at a time as the pattern gives them. The plan keeps what every cut shares:
// the resolved configuration, the pecked plunge and the cut messages. Holes above the part give a
// warning and nothing; a drag tool is warned about and still plunges. A cancel stops between
// holes and leaves the holes made, which the caller discards.
#pragma once

#include "core/canceltoken.h"
#include "toolpath/toolpathstrategy.h"

class CDrillHoles;

class CDrillStrategy final : public CToolPathStrategy
{
  public:
    explicit CDrillStrategy(CToolPathPlan& plan) : m_pather(plan) {}

    // The piece's points or holes, one final run per hole.
    void GeneratePiece(const CToolPathPiece& piece, CToolPathGroup& group, bool forOutput,
                       CCancelToken cancel) override;

    // Replaces out by one final run per hole.
    void Generate(const CCutSingularPointRep& rep, CToolPathGroup& out, CCancelToken cancel);

  private:
    // Replaces out by one final run for each hole, in the holes' order, cut as the
    // representation's configuration says.
    void GenerateHoles(const CCutToolPathConfig& repConfig, const CDrillHoles& holes,
                       CToolPathGroup& out, CCancelToken cancel);

    // The generator, through the plan its strategies share.
    CToolPathPlan& m_pather;
};
