// CDrillStrategy: the holes of a drill cut, each one final run that plunges from the start to the
// finish depth, pecked for the chip clear and ramp plunge types (a hole has no path to ramp
// along).
//
// The generator (CToolPather::GenerateDrill) makes one for each set of holes and keeps what every
// cut shares: the resolved configuration, the pecked plunge and the cut messages. Holes above the
// part give a warning and nothing; a drag tool is warned about and still plunges. A cancel stops
// between holes and leaves the holes made, which the caller discards.
#pragma once

#include "core/canceltoken.h"
#include "toolpath/toolpather.h"

class CDrillStrategy
{
  public:
    explicit CDrillStrategy(CToolPather& pather) : m_pather(pather) {}

    // Replaces out by one final run per hole.
    void Generate(const CCutSingularPointRep& rep, CToolPathGroup& out, CCancelToken cancel);

  private:
    CToolPather& m_pather;
};
