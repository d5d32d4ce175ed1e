// CCircleStrategy: an exact circle (a circle cut without holding tabs, whose radius is already the
// tool centre's) cut with full-circle arc moves instead of polygons: separate rings, connected
// rings for a drag tool, or a circular pocket that cuts a small centre ring down first and then
// widens it ring by ring at every level, with optional wall and floor finishing.
//
// The road of circle representations that keep their arcs (toolpathstrategy.h). The plan keeps
// what every cut shares: the resolved configuration, entry moves, depth passes, the checks of a
// step and the cut messages. A circle above the part, or one whose tool is too narrow to have an
// effect, gives a warning and nothing, as a polygon does; a step that is not above zero an error
// and an empty group. A cancel stops between rings and levels and leaves
// what was made, which the caller discards.
#pragma once

#include "core/canceltoken.h"
#include "toolpath/toolpathstrategy.h"

class CCutToolPathConfig;

// Whether a circle of the radius cut with the (resolved) configuration is cut as separate rings
// rather than connected rings or a circular pocket: unfilled, cut with a stepover or unconnected
// (a drag tool only unconnected), or a flat end at least as wide as the circle.
[[nodiscard]] bool CutsSeparateRings(const CCutToolPathConfig& config, double radius);
// Whether the circle's finish pass is cut: a milling tool's, when the program sets the spindle's
// speed (spindleControl) or the finish runs at the regular speed.
[[nodiscard]] bool CircleUsesFinish(const CCutToolPathConfig& config, bool spindleControl);
// How far apart separate rings lie: a drag tool's stepover, the stepover set by hand of a filled
// circle that uses one, else the regular width of cut.
[[nodiscard]] double SeparateRingsStepover(const CCutToolPathConfig& config);

class CCircleStrategy final : public CToolPathStrategy
{
  public:
    explicit CCircleStrategy(CToolPathPlan& plan) : m_pather(plan) {}

    // The piece's circle.
    void GeneratePiece(const CToolPathPiece& piece, CToolPathGroup& group, bool forOutput,
                       CCancelToken cancel) override;

    // Replaces out by the runs of the circle.
    void Generate(const CCutCircleRep& rep, CToolPathGroup& out, CCancelToken cancel);

  private:
    struct CCirclePlan;
    struct CCirclePocket;
    // The resolved settings of a circle; false (with a warning) when there is nothing to cut.
    bool PlanCircle(const CCutCircleRep& rep, CCirclePlan& plan);
    // A ring of radius r at depth z: its arc start, or the closed polygon of the circle running
    // the given way (empty when too small to polygonise).
    [[nodiscard]] CToolPathPointsArray CircleRing(const CCirclePlan& plan, double r, double z,
                                                  bool clockwise, bool polygon) const;
    // The patterns: each false (an error in the cut messages) when a step is not above zero.
    bool CutSeparateRings(const CCirclePlan& plan, CToolPathGroup& out, CCancelToken cancel);
    bool CutConnectedRings(const CCirclePlan& plan, CToolPathGroup& out, CCancelToken cancel);
    bool CutCircularPocket(const CCirclePlan& plan, CToolPathGroup& out, CCancelToken cancel);
    // The styles and the centre ring of a circular pocket.
    [[nodiscard]] CCirclePocket PlanCircularPocket(const CCirclePlan& plan) const;
    // The centre cut down: its regular runs at least to levelsBottom, its finish run to the
    // bottom.
    bool CutPocketCentre(const CCirclePlan& plan, const CCirclePocket& pocket, double levelsBottom,
                         CToolPathGroup& out, CCancelToken cancel);
    // The centre ring cut from top to bottom in steps, or the centre plunged when there is no
    // ring to cut round.
    [[nodiscard]] CToolPathPointsArray CutPocketCentreDown(const CCirclePlan& plan,
                                                           const CCirclePocket& pocket, double step,
                                                           double top, double bottom,
                                                           CCancelToken cancel);
    // The finish passes of the wall and the floor; floorDepth and outerRadius become the bottom
    // and the outer ring of the regular levels.
    bool CutPocketWallAndFloor(const CCirclePlan& plan, const CCirclePocket& pocket,
                               CToolPathSequenceArray& out, double& floorDepth, double& outerRadius,
                               CCancelToken cancel);
    bool CutPocketLevels(const CCirclePlan& plan, const CCirclePocket& pocket, double floorDepth,
                         double outerRadius, CToolPathGroup& out, CCancelToken cancel);

    // The generator, through the plan its strategies share.
    CToolPathPlan& m_pather;
};
