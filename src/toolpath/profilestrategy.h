// CProfileStrategy: the profile of an unfilled polygon, its outline and holes followed on the
// line or beside it, cut down in depth passes with an optional finish pass and holding tabs.
//
// The road of unfilled polygons (toolpathstrategy.h). The plan keeps what every cut shares: the
// resolved configuration, the contour clean-up, entry moves, depth passes, holding tabs, the
// projection onto the adjustment surface, the checks of a step and the cut messages. Expected
// problems (a contour that is only a line or a point, a step too small) become cut messages and
// leave the group empty or short; a cancel stops between passes and leaves what was made, which the
// caller discards.
#pragma once

#include "core/canceltoken.h"
#include "toolpath/toolpathstrategy.h"

#include <vector>

class CProfileStrategy final : public CToolPathStrategy
{
  public:
    explicit CProfileStrategy(CToolPathPlan& plan) : m_pather(plan) {}

    // The piece's polygon, unless the plan refuses it (above the part, too narrow a tool).
    void GeneratePiece(const CToolPathPiece& piece, CToolPathGroup& group, bool forOutput,
                       CCancelToken cancel) override;

    // Replaces group by the profile of the polygon (simplified in place): its outline and holes,
    // on the line or offset by the tool radius plus the configured offset to the inside or
    // outside of the material. Offset contours run the way the tool's boundary direction asks:
    // with climb the material stays on the right of the travel (a clockwise spindle), with
    // conventional on the left, otherwise as the offset gives them (outlines counter-clockwise,
    // holes clockwise). Runs on the line keep the direction of the drawing. Holding tabs are
    // found on tabOutline's drawn outline when it has one, else on the polygon.
    void Generate(CDPolygonWithHoles& polygon, int polygonIndex, const CCutToolPathConfig& config,
                  CToolPathGroup& group, bool forOutput, CCancelToken cancel,
                  const CToolPathPlan::CTabOutline& tabOutline);

  private:
    struct CProfilePlan;

    // Where the path runs: on the outline, or the tool radius plus the configured offset to the
    // inside or outside of it (never less than the smallest offset).
    [[nodiscard]] CToolPathPlan::CProfileOffset
    GetProfileOffset(const CCutToolPathConfig& config) const;
    // The profile's contours: on the line, or offset (false when the offset leaves nothing).
    bool BuildProfileContours(const CDPolygonWithHoles& polygon, const CCutToolPathConfig& config,
                              bool forOutput, CToolPathPointsArrayArray& contours,
                              std::vector<bool>& closed, CCancelToken cancel);
    // The finish pass, holding tabs, entry and style of a profile whose contours and depths
    // are set, and the depths its regular passes cut between.
    void PlanProfilePasses(CProfilePlan& plan, const CToolPathPlan::CTabAnchors& tabAnchors,
                           const CToolPathPlan::CTabOutline& tabOutline);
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

    // The generator, through the plan its strategies share.
    CToolPathPlan& m_pather;
};
