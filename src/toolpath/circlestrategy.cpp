// The circle road: exact circles cut with full-circle arc moves — separate rings, connected
// rings for a drag tool, or a circular pocket widened ring by ring.
#include "toolpath/circlestrategy.h"

#include "core/applicationservices.h"
#include "cuts/cutrepresentation.h"
#include "toolpath/generatorlimits.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

using namespace TOOLPATH_GENERATION;

using P = CToolPathPoint;
using TOOL_CONSTANTS::STYLE_TYPE;

constexpr int kCentreFlags = P::CENTRE | P::FEED;

}  // namespace

// What every pattern of the circle road reads, worked out once from the representation.
struct CCircleStrategy::CCirclePlan
{
    CCutToolPathConfig config;
    // The configuration the runs share.
    std::shared_ptr<const CCutToolPathConfig> shared;
    CDPoint2D centre;
    double radius = 0.0;
    double start = 0.0;
    double finish = 0.0;
    bool drag = false;
    bool useFinish = false;
    CMillToolGeometry::PLUNGE_TYPE plungeType = CMillToolGeometry::PLUNGE_SIMPLE;
    // Ramped entries run along the ring's polygon rather than plunging at its start.
    bool rampRings = false;
    bool boundaryClockwise = false;
    bool interiorClockwise = false;
    // The full-circle kind of the boundary's arcs.
    int circleKind = P::CIRCLE_CCW;

    [[nodiscard]] P CentreAt(double z) const { return P(centre.x, centre.y, z, kCentreFlags); }
};

bool CutsSeparateRings(const CCutToolPathConfig& config, double radius)
{
    const bool drag = config.IsDragTool();
    return !config.GetFilled() || (drag && !config.GetUseConnectedPaths()) ||
           (!drag && (config.GetUseStepover() || !config.GetUseConnectedPaths())) ||
           (config.GetToolEndType() == CMillToolGeometry::END_FLAT &&
            2 * radius <= config.GetToolCutWidth());
}

bool CircleUsesFinish(const CCutToolPathConfig& config, bool spindleControl)
{
    if (config.IsDragTool()) return false;
    bool useFinish = false;
    config.GetUseFinishPass(useFinish, STYLE_TYPE::SLOT);
    if (!useFinish || spindleControl) return useFinish;
    // Without speed control the finish pass cannot run at a speed of its own.
    int finishRPM = 0;
    int regularRPM = 0;
    config.GetSpindleRPM(finishRPM, STYLE_TYPE::SLOT, true);
    config.GetSpindleRPM(regularRPM, STYLE_TYPE::SLOT, false);
    return finishRPM == regularRPM;
}

double SeparateRingsStepover(const CCutToolPathConfig& config)
{
    double stepover = 0.0;
    config.GetWidthOfCut(stepover, STYLE_TYPE::SLOT, false);
    if (config.IsDragTool())
        config.GetDragStepover(stepover);
    else if (config.GetFilled() && config.GetUseStepover())
        stepover = config.GetStepover();
    return stepover;
}

void CCircleStrategy::GeneratePiece(const CToolPathPiece& piece, CToolPathGroup& group,
                                    bool /*forOutput*/, CCancelToken cancel)
{
    Generate(*piece.circle, group, cancel);
}

void CCircleStrategy::Generate(const CCutCircleRep& rep, CToolPathGroup& out, CCancelToken cancel)
{
    out.RemoveAll();
    if (rep.Circle.GetRadius() < kMinCircleRadius) return;
    assert(rep.Config.GetLocationType() == CCutToolPathConfig::LOCATION_ON_LINE &&
           "a circle comes with its tool offset applied");
    CCirclePlan plan;
    if (!PlanCircle(rep, plan)) return;
    const bool made = CutsSeparateRings(plan.config, plan.radius)
                          ? CutSeparateRings(plan, out, cancel)
                      : plan.drag ? CutConnectedRings(plan, out, cancel)
                                  : CutCircularPocket(plan, out, cancel);
    if (!made) out.RemoveAll();
}

bool CCircleStrategy::PlanCircle(const CCutCircleRep& rep, CCirclePlan& plan)
{
    m_pather.ResolveInto(rep.Config, plan.config);
    plan.shared = m_pather.ShareConfig(plan.config);
    const CCutToolPathConfig& config = plan.config;
    plan.centre = rep.Circle.GetOrigin();
    plan.radius = rep.Circle.GetRadius();
    plan.drag = config.IsDragTool();
    plan.finish = config.GetFinishDepth(true);
    plan.start = config.GetStartDepth();
    plan.plungeType = config.GetEntryPlunge();
    plan.rampRings = plan.plungeType == CMillToolGeometry::PLUNGE_RAMP;
    // A circle above the part is refused as a polygon is; its arcs are cut with a tool of any
    // width (a fine end mill, a V-bit engraving shallow), so only a tool of no width is refused.
    if (!m_pather.CheckCuttable(rep.Config, CToolPathPlan::ENarrowestTool::AnyWidth)) return false;
    bool useFinish = false;
    if (!plan.drag && !config.GetUseFinishPass(useFinish, STYLE_TYPE::SLOT))
        m_pather.GetCutMessages().AddWarning(kNoMaterialSettings);
    plan.useFinish = CircleUsesFinish(config, m_pather.GetSpindleControl());
    TOOL_CONSTANTS::DIRECTION_TYPE interior = TOOL_CONSTANTS::DIRECTION_TYPE::EITHER;
    config.GetInteriorDirection(interior);
    // The wall is cut from inside the circle unless the tool runs outside it. Conventional
    // milling inside a circle, with a clockwise spindle, runs clockwise.
    const int side = rep.Side == CCutToolPathConfig::LOCATION_OUTSIDE
                         ? CCutToolPathConfig::LOCATION_OUTSIDE
                         : CCutToolPathConfig::LOCATION_INSIDE;
    plan.boundaryClockwise =
        config.GetBoundaryWinding(side) == CCutToolPathConfig::EPathWinding::Clockwise;
    plan.interiorClockwise = interior == TOOL_CONSTANTS::DIRECTION_TYPE::CONVENTIONAL;
    plan.circleKind = plan.boundaryClockwise ? P::CIRCLE_CW : P::CIRCLE_CCW;
    return true;
}

CToolPathPointsArray CCircleStrategy::CircleRing(const CCirclePlan& plan, double r, double z,
                                                 bool clockwise, bool polygon) const
{
    // A ring of radius r at depth z: its arc start, or for a ramped entry the whole polygon to
    // ramp along, running the way the arcs will.
    CToolPathPointsArray run;
    if (!polygon) {
        run.emplace_back(plan.centre.x + r, plan.centre.y, z);
        return run;
    }
    CDPoint2DArray points;
    CDCircle(plan.centre, r)
        .GetPolygon(points, EToleranceKind::Machine, m_pather.GetPartUnits(), false);
    for (const CDPoint2D& point : points)
        run.emplace_back(point.x, point.y, z);
    if (run.size() >= 3)
        run.SetOrientation(clockwise ? CToolPathPointsArray::CLOCKWISE
                                     : CToolPathPointsArray::COUNTER_CLOCKWISE);
    return run;
}

bool CCircleStrategy::CutSeparateRings(const CCirclePlan& plan, CToolPathGroup& out,
                                       CCancelToken cancel)
{
    const CCutToolPathConfig& config = plan.config;
    const bool filled = config.GetFilled();
    const double stepover = SeparateRingsStepover(config);
    if (filled && !m_pather.CheckStep(stepover)) return false;
    const int rings = filled ? PassCount(plan.radius, stepover) : 1;
    const int circleFlags = (plan.drag ? P::STYLE_SCRATCH : P::STYLE_SLOT) | plan.circleKind;
    double passDepth = 0.0;
    if (!plan.drag) {
        config.GetDepthOfCut(passDepth, STYLE_TYPE::SLOT, false);
        if (!m_pather.CheckStep(passDepth)) return false;
    }
    double finishStep = 0.0;
    if (plan.useFinish) config.GetDepthOfCut(finishStep, STYLE_TYPE::SLOT, true);
    // Each ring is plunged into at its start and cut round in passes; the finish pass takes the
    // last finishStep of its depth.
    const auto appendRing = [&](CToolPathPointsArray& run, CToolPathPointsArray& path, double top,
                                double z, STYLE_TYPE style) {
        for (P& point : path)
            point.z = z;
        CToolPathPointsArray entry;
        m_pather.GeneratePlunge(plan.plungeType, config, top, path, entry, true, style, cancel);
        if (entry.empty()) return false;
        entry.back().SetFlags(circleFlags);
        entry.push_back(plan.CentreAt(z));
        if (!m_pather.CountMoves(entry.size())) return false;
        run.insert(run.end(), entry.begin(), entry.end());
        return true;
    };
    for (int i = 0; i < rings && !cancel.IsCancelled(); ++i) {
        const double r = plan.radius - i * stepover;
        if (r <= 0) continue;
        CToolPathPointsArray path =
            CircleRing(plan, r, plan.finish, plan.boundaryClockwise, plan.rampRings);
        if (path.empty()) continue;
        double remaining = plan.finish - plan.start;
        double bottom = plan.finish;
        if (plan.useFinish) {
            if (!m_pather.CountRun(0)) return true;
            CToolPathSequence& sequence = out.finalRuns.emplace_back();
            sequence.config = plan.shared;
            if (!appendRing(sequence.points, path, std::max(plan.finish - finishStep, plan.start),
                            plan.finish, STYLE_TYPE::SLOT))
                return true;
            bottom = plan.finish - finishStep;
            remaining -= finishStep;
        }
        if (remaining <= 0) continue;
        const double pass = plan.drag ? remaining + kDragPassMargin : passDepth;
        const int passes = PassCount(remaining, pass);
        const double step = remaining / passes;
        if (!m_pather.CountRun(0)) return true;
        CToolPathSequence& sequence = out.regularRuns.emplace_back();
        sequence.config = plan.shared;
        for (int j = 0; j < passes; ++j) {
            if (cancel.IsCancelled()) return true;
            const double top = plan.start + j * step;
            const double z = j == passes - 1 ? bottom : top + step;
            if (!appendRing(sequence.points, path, top, z,
                            plan.drag ? STYLE_TYPE::SCRATCH : STYLE_TYPE::SLOT))
                return true;
        }
    }
    return true;
}

bool CCircleStrategy::CutConnectedRings(const CCirclePlan& plan, CToolPathGroup& out,
                                        CCancelToken cancel)
{
    m_pather.GetCutMessages().AddWarning(kDragConnected);
    const int circleFlags = P::STYLE_SCRATCH | plan.circleKind;
    double stepover = 0.0;
    plan.config.GetDragStepover(stepover);
    if (!m_pather.CheckStep(stepover)) return false;
    const int rings = PassCount(plan.radius, stepover);
    CToolPathSequence& sequence = out.regularRuns.emplace_back();
    sequence.config = plan.shared;
    for (int m = 0; m < rings && !cancel.IsCancelled(); ++m) {
        const double r = plan.radius - m * stepover;
        if (r <= 0) continue;
        const CToolPathPointsArray path =
            CircleRing(plan, r, plan.finish, plan.boundaryClockwise, plan.rampRings);
        if (path.empty()) continue;
        // The first ring is plunged into; the tool feeds in to each smaller one at depth.
        const std::size_t before = sequence.points.size();
        if (sequence.points.empty()) {
            m_pather.GeneratePlunge(plan.plungeType, plan.config, plan.start, path, sequence.points,
                                    true, STYLE_TYPE::SCRATCH, cancel);
            if (sequence.points.empty()) return true;
            sequence.points.back().SetFlags(circleFlags);
        } else {
            sequence.points.push_back(P(path.front().x, path.front().y, plan.finish, circleFlags));
        }
        sequence.points.push_back(plan.CentreAt(plan.finish));
        if (!m_pather.CountMoves(sequence.points.size() - before)) return true;
    }
    if (sequence.points.empty())
        out.regularRuns.pop_back();
    else
        static_cast<void>(m_pather.CountRun(0));
    return true;
}

// ---- the circular pocket ------------------------------------------------------------------

// What the levels of a circular pocket share.
struct CCircleStrategy::CCirclePocket
{
    // Edge settings for the rings when the spindle can run them, else slot settings.
    bool edgeOK = true;
    bool edgeFinish = false;
    int styleBits = P::STYLE_EDGE;
    int boundaryFlags = 0;
    int interiorFlags = 0;
    // The centre ring, running the interior's way; a single point when the ring is too small
    // to cut round (centreRadius is then 0 and the centre is plunged).
    CToolPathPointsArray centreRing;
    double centreRadius = 0.0;
};

bool CCircleStrategy::CutCircularPocket(const CCirclePlan& plan, CToolPathGroup& out,
                                        CCancelToken cancel)
{
    // A small centre ring cut down first, then rings widened outward at every level, wall and
    // floor finishing last. Every run that the tool reaches by a rapid move starts exactly on a
    // path cut before it at least as deep (the centre ring, or the outermost ring of the levels),
    // so whatever the end of the tool, the rapid ends above stock already cut.
    const CCirclePocket pocket = PlanCircularPocket(plan);
    double floorDepth = plan.finish;
    double outerRadius = plan.radius;
    CToolPathSequenceArray wallAndFloor;
    if (pocket.edgeFinish &&
        !CutPocketWallAndFloor(plan, pocket, wallAndFloor, floorDepth, outerRadius, cancel))
        return false;
    if (cancel.IsCancelled()) return true;
    if (!CutPocketCentre(plan, pocket, floorDepth, out, cancel)) return false;
    for (CToolPathSequence& sequence : wallAndFloor)
        out.finalRuns.push_back(std::move(sequence));
    if (cancel.IsCancelled()) return true;
    return CutPocketLevels(plan, pocket, floorDepth, outerRadius, out, cancel);
}

CCircleStrategy::CCirclePocket CCircleStrategy::PlanCircularPocket(const CCirclePlan& plan) const
{
    const CCutToolPathConfig& config = plan.config;
    CCirclePocket pocket;
    int slotRPM = 0;
    int edgeRPM = 0;
    int edgeFinishRPM = 0;
    config.GetSpindleRPM(slotRPM, STYLE_TYPE::SLOT, false);
    config.GetSpindleRPM(edgeRPM, STYLE_TYPE::EDGE, false);
    config.GetSpindleRPM(edgeFinishRPM, STYLE_TYPE::EDGE, true);
    if (!m_pather.GetSpindleControl()) pocket.edgeOK = slotRPM == edgeRPM;
    bool edgeUseFinish = false;
    config.GetUseFinishPass(edgeUseFinish, STYLE_TYPE::EDGE);
    pocket.edgeFinish = plan.useFinish && edgeUseFinish && pocket.edgeOK &&
                        (m_pather.GetSpindleControl() || edgeFinishRPM == edgeRPM);
    pocket.styleBits = pocket.edgeOK ? P::STYLE_EDGE : P::STYLE_SLOT;
    pocket.boundaryFlags = pocket.styleBits | plan.circleKind;
    pocket.interiorFlags =
        pocket.styleBits | (plan.interiorClockwise ? P::CIRCLE_CW : P::CIRCLE_CCW);
    pocket.centreRadius = kCentreRingShare * config.GetToolCutWidth() / 2;
    pocket.centreRing =
        CircleRing(plan, pocket.centreRadius, plan.finish, plan.interiorClockwise, true);
    CToolPathPointsArray distinct = pocket.centreRing;
    m_pather.RemoveClosePoints(distinct, true);
    if (distinct.size() < 3) {
        pocket.centreRing = {P(plan.centre.x, plan.centre.y, plan.finish)};
        pocket.centreRadius = 0.0;
    }
    return pocket;
}

bool CCircleStrategy::CutPocketCentre(const CCirclePlan& plan, const CCirclePocket& pocket,
                                      double levelsBottom, CToolPathGroup& out, CCancelToken cancel)
{
    // The regular runs clear the centre at least as deep as the levels go, since every level is
    // entered on the centre ring; the finish run takes the last finish step at the bottom.
    const CCutToolPathConfig& config = plan.config;
    double regularBottom = plan.finish;
    if (plan.useFinish) {
        double edgeStep = 0.0;
        double slotStep = 0.0;
        config.GetDepthOfCut(edgeStep, STYLE_TYPE::EDGE, true);
        config.GetDepthOfCut(slotStep, STYLE_TYPE::SLOT, true);
        if (!m_pather.CheckStep(slotStep)) return false;
        const double top = std::max(plan.finish - std::min(edgeStep, slotStep), plan.start);
        CToolPathPointsArray run =
            CutPocketCentreDown(plan, pocket, slotStep, top, plan.finish, cancel);
        if (!run.empty() && m_pather.CountRun(0))
            out.finalRuns.push_back({std::move(run), plan.shared});
        regularBottom = std::max(top, levelsBottom);
    }
    if (plan.start >= regularBottom) return true;
    double slotStep = 0.0;
    config.GetDepthOfCut(slotStep, STYLE_TYPE::SLOT, false);
    if (!m_pather.CheckStep(slotStep)) return false;
    CToolPathPointsArray run =
        CutPocketCentreDown(plan, pocket, slotStep, plan.start, regularBottom, cancel);
    if (!run.empty() && m_pather.CountRun(0))
        out.regularRuns.push_back({std::move(run), plan.shared});
    return true;
}

CToolPathPointsArray CCircleStrategy::CutPocketCentreDown(const CCirclePlan& plan,
                                                          const CCirclePocket& pocket, double step,
                                                          double top, double bottom,
                                                          CCancelToken cancel)
{
    CToolPathPointsArray run = pocket.centreRing;
    if (run.size() >= 3) {
        m_pather.GenerateContourPasses(plan.config, plan.plungeType, run, step, top, bottom,
                                       STYLE_TYPE::SLOT, plan.config.GetRampAngleRadians(), cancel);
        return run;
    }
    // Too small to cut round: the tool goes straight down at the centre.
    run.front().z = bottom;
    CToolPathPointsArray plunge;
    m_pather.GeneratePlunge(plan.plungeType, plan.config, top, run, plunge, true, STYLE_TYPE::SLOT,
                            cancel);
    static_cast<void>(m_pather.CountMoves(plunge.size()));
    return plunge;
}

bool CCircleStrategy::CutPocketWallAndFloor(const CCirclePlan& plan, const CCirclePocket& pocket,
                                            CToolPathSequenceArray& out, double& floorDepth,
                                            double& outerRadius, CCancelToken cancel)
{
    // Each wall pass starts on the outermost ring of the levels, which reached its depth, or on
    // the centre ring when no level rings fit outside it (the centre is cut to the bottom before
    // the walls); the floor starts on the centre ring, whose finish run reached the bottom.
    const CCutToolPathConfig& config = plan.config;
    const CDPoint2D& centre = plan.centre;
    double depthStep = 0.0;
    double widthStep = 0.0;
    config.GetDepthOfCut(depthStep, STYLE_TYPE::EDGE, true);
    config.GetWidthOfCut(widthStep, STYLE_TYPE::EDGE, true);
    if (!m_pather.CheckStep(depthStep) || !m_pather.CheckStep(widthStep)) return false;
    outerRadius = plan.radius - widthStep;
    const double wallStart = std::max(outerRadius, pocket.centreRadius);
    const int levels = PassCount(plan.finish - plan.start, depthStep);
    depthStep = (plan.finish - plan.start) / levels;
    floorDepth = plan.finish - depthStep;
    for (int g = 0; g < levels; ++g) {
        if (cancel.IsCancelled()) return true;
        CToolPathPointsArray run;
        if (g < levels - 1) {
            // A wall pass: out from the last regular ring and once round the wall.
            const double z =
                g == levels - 2 ? plan.finish - depthStep : plan.start + (g + 1) * depthStep;
            run.emplace_back(centre.x, centre.y + wallStart, z, P::FEED | P::STYLE_EDGE);
            run.emplace_back(centre.x, centre.y + plan.radius, z, pocket.boundaryFlags);
            run.push_back(plan.CentreAt(z));
        } else {
            // The floor: rings from the centre ring out to the wall.
            const int rings = PassCount(plan.radius - pocket.centreRadius, widthStep);
            const double w = (plan.radius - pocket.centreRadius) / rings;
            run.emplace_back(centre.x, centre.y + pocket.centreRadius, plan.finish,
                             P::FEED | P::STYLE_EDGE);
            for (int i = 0; i < rings; ++i) {
                if (cancel.IsCancelled()) return true;
                const bool outermost = i == rings - 1;
                const double y = outermost ? centre.y + plan.radius
                                           : centre.y + pocket.centreRadius + (i + 1) * w;
                run.emplace_back(centre.x, y, plan.finish,
                                 outermost ? pocket.boundaryFlags : pocket.interiorFlags);
                run.push_back(plan.CentreAt(plan.finish));
            }
        }
        if (!m_pather.CountRun(run.size())) return true;
        out.push_back({std::move(run), plan.shared});
    }
    return true;
}

bool CCircleStrategy::CutPocketLevels(const CCirclePlan& plan, const CCirclePocket& pocket,
                                      double floorDepth, double outerRadius, CToolPathGroup& out,
                                      CCancelToken cancel)
{
    // Each level steps out ring by ring, each ring fed into from just inside the last; the
    // level itself is entered on the centre ring.
    if (!(plan.start < floorDepth && pocket.centreRadius < outerRadius)) return true;
    const CCutToolPathConfig& config = plan.config;
    const CDPoint2D& centre = plan.centre;
    const double clearance = m_pather.GetApproachClearance();
    const STYLE_TYPE style = pocket.edgeOK ? STYLE_TYPE::EDGE : STYLE_TYPE::SLOT;
    double depthStep = 0.0;
    double widthStep = 0.0;
    config.GetDepthOfCut(depthStep, style, false);
    config.GetWidthOfCut(widthStep, style, false);
    if (!m_pather.CheckStep(depthStep) || !m_pather.CheckStep(widthStep)) return false;
    const int levels = PassCount(floorDepth - plan.start, depthStep);
    depthStep = (floorDepth - plan.start) / levels;
    const int rings = PassCount(outerRadius - pocket.centreRadius, widthStep);
    widthStep = (outerRadius - pocket.centreRadius) / rings;
    for (int j = 0; j < levels; ++j) {
        if (cancel.IsCancelled()) return true;
        const double z = j == levels - 1 ? floorDepth : plan.start + (j + 1) * depthStep;
        CToolPathPointsArray run;
        for (int h = 0; h < rings; ++h) {
            if (cancel.IsCancelled()) return true;
            const double inside = h == 0 ? 0.0 : clearance;
            run.emplace_back(
                centre.x,
                std::max(centre.y + h * widthStep + pocket.centreRadius - inside, centre.y), z,
                pocket.styleBits | P::FEED);
            const bool outermost = h == rings - 1;
            const double y = outermost ? centre.y + outerRadius
                                       : centre.y + (h + 1) * widthStep + pocket.centreRadius;
            run.emplace_back(centre.x, y, z,
                             outermost && !pocket.edgeFinish ? pocket.boundaryFlags
                                                             : pocket.interiorFlags);
            run.push_back(plan.CentreAt(z));
        }
        if (!m_pather.CountRun(run.size())) return true;
        out.regularRuns.push_back({std::move(run), plan.shared});
    }
    return true;
}
