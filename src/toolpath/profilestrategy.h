// CProfileStrategy: the profile of an unfilled polygon, its outline and holes followed on the
// line or beside it, cut down in depth passes with an optional finish pass and holding tabs.
//
// The generator (CToolPather::GenerateProfile) makes one for each polygon it profiles and keeps
// what every cut shares: the resolved configuration, the contour clean-up, entry moves, depth
// passes, holding tabs, the projection onto the adjustment surface, the checks of a step and the
// cut messages. Expected problems (a contour that is only a line or a point, a step too small)
// become cut messages and leave the group empty or short; a cancel stops between passes and
// leaves what was made, which the caller discards.
#pragma once

#include "core/canceltoken.h"
#include "toolpath/toolpather.h"

#include <vector>

class CProfileStrategy
{
  public:
    explicit CProfileStrategy(CToolPather& pather) : m_pather(pather) {}

    // Replaces group by the profile of the polygon (simplified in place); holding tabs are found
    // on tabOutline's drawn outline when it has one, else on the polygon.
    void Generate(CDPolygonWithHoles& polygon, int polygonIndex, const CCutToolPathConfig& config,
                  CToolPathGroup& group, bool forOutput, CCancelToken cancel,
                  const CToolPather::CTabOutline& tabOutline);

  private:
    struct CProfilePlan;

    // Where the path runs: on the outline, or the tool radius plus the configured offset to the
    // inside or outside of it (never less than the smallest offset).
    [[nodiscard]] CToolPather::CProfileOffset
    GetProfileOffset(const CCutToolPathConfig& config) const;
    // The profile's contours: on the line, or offset (false when the offset leaves nothing).
    bool BuildProfileContours(const CDPolygonWithHoles& polygon, const CCutToolPathConfig& config,
                              bool forOutput, CToolPathPointsArrayArray& contours,
                              std::vector<bool>& closed, CCancelToken cancel);
    // The finish pass, holding tabs, entry and style of a profile whose contours and depths
    // are set, and the depths its regular passes cut between.
    void PlanProfilePasses(CProfilePlan& plan, const CToolPather::CTabAnchors& tabAnchors,
                           const CToolPather::CTabOutline& tabOutline);
    // One pass of contour i at depth z with its tabs raised, entered from top (never from deeper
    // than the contour has been cut), appended to runs.
    void AppendProfilePass(CProfilePlan& plan, CToolPathSequenceArray& runs, std::size_t i,
                           double z, double top, CCancelToken cancel);
    // The regular passes into the group: level by level for an open outline or tabs, else each
    // contour cut down on its own. False when the profile ends here (cancelled, or a step too
    // small, which empties the group).
    bool CutProfileRegularPasses(CProfilePlan& plan, CToolPathGroup& group, CCancelToken cancel);
    void CutProfileLevels(CProfilePlan& plan, double maxStep, CToolPathSequenceArray& runs,
                          CCancelToken cancel);
    bool CutProfileRings(CProfilePlan& plan, double maxStep, CToolPathSequenceArray& runs,
                         CCancelToken cancel);
    void CutProfileFinishPasses(CProfilePlan& plan, CToolPathSequenceArray& runs,
                                CCancelToken cancel);

    CToolPather& m_pather;
};
