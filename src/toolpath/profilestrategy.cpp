// The profile road: an unfilled polygon's outline and holes followed on the line or beside it,
// cut down in depth passes with an optional finish pass and holding tabs.
#include "toolpath/profilestrategy.h"

#include "geometry/polygonwithholes.h"
#include "toolpath/adjustmentsurface.h"
#include "toolpath/generatorlimits.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

using namespace TOOLPATH_GENERATION;

constexpr unsigned kLineOrPoint = 1240;

using P = CToolPathPoint;

// What is left after a finish pass must exceed this to need depth passes.
constexpr double kNoDepthLeft = 0.0001;

CToolPathPointsArray RunOf(const CDPoint2DArray& points, bool close)
{
    CToolPathPointsArray run;
    run.reserve(points.size() + 1);
    for (const CDPoint2D& point : points)
        run.emplace_back(point.x, point.y, 0.0);
    if (close && !points.empty()) run.push_back(run.front());
    return run;
}

}  // namespace

CToolPathPlan::CProfileOffset
CProfileStrategy::GetProfileOffset(const CCutToolPathConfig& config) const
{
    const int location = config.GetLocationType();
    const double distance = config.GetOffset() + config.GetToolCutWidth() / 2;
    if (location == CCutToolPathConfig::LOCATION_ON_LINE || std::abs(distance) <= kNoOffset)
        return {};
    return {std::max(distance, m_pather.GetMinOffset()),
            location == CCutToolPathConfig::LOCATION_INSIDE};
}

bool CProfileStrategy::BuildProfileContours(const CDPolygonWithHoles& polygon,
                                            const CCutToolPathConfig& config, bool forOutput,
                                            CToolPathPointsArrayArray& contours,
                                            std::vector<bool>& closed, CCancelToken cancel)
{
    contours.clear();
    closed.clear();
    const std::vector<CDPointSequence>& sequences = polygon.GetSequences();
    const CToolPathPlan::CProfileOffset offsetBy = GetProfileOffset(config);
    if (offsetBy.distance == 0.0) {
        for (std::size_t i = 0; i < sequences.size(); ++i) {
            const bool ring = i > 0 || sequences[i].IsClosed();
            contours.push_back(RunOf(sequences[i].GetPoints(), ring));
            closed.push_back(ring);
        }
        return true;
    }

    // Every contour is offset as a ring; an open outline is closed by the line back to its
    // start, and turned counter-clockwise first so that the side asked for is the side made
    // whichever way it was drawn.
    // Offset as an area: the material the tool runs beside.
    CDPolygonWithHoles rings;
    rings.SetClosedFilled(true, true);
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        const CDPoint2DArray& points = sequences[i].GetPoints();
        if (points.size() < 3) {
            m_pather.GetCutMessages().AddWarning(kLineOrPoint);
            if (i == 0) return false;
            continue;
        }
        CDPointSequence& ring = i == 0 ? rings.GetOuter() : rings.AddHole();
        ring.GetPoints() = points;
    }
    rings.SetOutlineWinding(CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
    rings.SetHoleWinding(-1, CDPolygonWithHoles::WINDING_CLOCKWISE);

    const double tolerance = m_pather.GetOffsetTolerance(forOutput);
    CPolygonObjectsArray offset;
    if (!rings.Offset(offset, offsetBy.distance, offsetBy.inward, tolerance, true, cancel))
        return false;

    // The offset gives outlines counter-clockwise and holes clockwise, each with the material it
    // runs beside on the same hand; the boundary direction decides whether that hand is right.
    const bool reverse = config.GetBoundaryWinding(config.GetLocationType()) ==
                         CCutToolPathConfig::EPathWinding::Clockwise;
    for (const CDPolygonWithHoles& piece : offset) {
        for (const CDPointSequence& ring : piece.GetSequences()) {
            CDPoint2DArray points = ring.GetPoints();
            m_pather.SimplifyContour(points, true);
            if (points.empty()) continue;
            if (reverse) points.Reverse();
            contours.push_back(RunOf(points, true));
            closed.push_back(true);
        }
    }
    return !contours.empty();
}

// The settings of one profile and the state its passes share, worked out once.
struct CProfileStrategy::CProfilePlan
{
    CCutToolPathConfig resolved;
    // The configuration the runs share.
    std::shared_ptr<const CCutToolPathConfig> shared;
    CToolPathPointsArrayArray contours;
    std::vector<bool> closed;
    double startDepth = 0.0;
    double finishDepth = 0.0;
    bool drag = false;
    bool useFinish = false;
    // The depth the regular passes cut and the bottom they stop at, above the finish pass.
    double regularDepth = 0.0;
    double regularBottom = 0.0;
    // Holding tabs: whether any stand, the depth of their tops, and per contour its length, its
    // tab stretches and their vertices.
    bool tabs = false;
    double tabDepth = 0.0;
    std::vector<double> pathLengths;
    std::vector<CToolPathPlan::CTabStretches> stretches;
    std::vector<CToolPathPlan::CTabEnds> tabEnds;
    CMillToolGeometry::PLUNGE_TYPE plungeType = CMillToolGeometry::PLUNGE_DEFAULT;
    TOOL_CONSTANTS::STYLE_TYPE style = TOOL_CONSTANTS::STYLE_TYPE::SLOT;
    int firstFlags = 0;
    // How deep each contour has been cut where its passes start. A pass is entered from the
    // level above it, but never from deeper than that: a tab may have held the pass above.
    std::vector<double> reached;
    // A pass is worked out in buffers kept for every pass: a fresh copy of a long contour per
    // pass would touch new memory each time, which costs more than the pass itself.
    CToolPathPointsArray entry;
    CToolPathPointsArray pass;
};

void CProfileStrategy::GeneratePiece(const CToolPathPiece& piece, CToolPathGroup& group,
                                     bool forOutput, CCancelToken cancel)
{
    group.RemoveAll();
    if (!m_pather.CheckCuttable(*piece.config, CToolPathPlan::ENarrowestTool::SmallestCutWidth))
        return;
    CDPolygonWithHoles polygon(*piece.polygon);
    Generate(polygon, piece.polygonIndex, *piece.config, group, forOutput, cancel,
             piece.tabOutline);
}

void CProfileStrategy::Generate(CDPolygonWithHoles& polygon, int polygonIndex,
                                const CCutToolPathConfig& config, CToolPathGroup& group,
                                bool forOutput, CCancelToken cancel,
                                const CToolPathPlan::CTabOutline& tabOutline)
{
    group.RemoveAll();
    assert(!polygon.GetOuter().IsFilled() && "a profile is made of an unfilled polygon");
    // The tabs were placed on the outline as drawn, so they are found there before the outline
    // is simplified.
    const CToolPathPlan::CTabAnchors tabAnchors = CToolPathPlan::FindTabAnchors(
        tabOutline.drawn != nullptr ? *tabOutline.drawn : polygon, polygonIndex, config);
    m_pather.SimplifyPolygon(polygon);
    if (polygon.GetOuter().GetPoints().size() < 2) return;
    CProfilePlan plan;
    m_pather.ResolveInto(config, plan.resolved);
    plan.shared = m_pather.ShareConfig(plan.resolved);
    if (!BuildProfileContours(polygon, plan.resolved, forOutput, plan.contours, plan.closed,
                              cancel))
        return;
    plan.finishDepth = plan.resolved.GetFinishDepth(true);
    plan.startDepth = plan.resolved.GetStartDepth();
    if (cancel.IsCancelled() || plan.finishDepth - plan.startDepth <= 0) return;

    PlanProfilePasses(plan, tabAnchors, tabOutline);
    if (plan.regularDepth > kNoDepthLeft || !plan.useFinish) {
        if (!CutProfileRegularPasses(plan, group, cancel)) return;
    }
    if (plan.useFinish) CutProfileFinishPasses(plan, group.finalRuns, cancel);
    if (!cancel.IsCancelled() && !IsNone(m_pather.GetSurface().get()))
        m_pather.ProjectGroup(group, cancel);
}

void CProfileStrategy::PlanProfilePasses(CProfilePlan& plan,
                                         const CToolPathPlan::CTabAnchors& tabAnchors,
                                         const CToolPathPlan::CTabOutline& tabOutline)
{
    const CCutToolPathConfig& resolved = plan.resolved;
    const double depth = plan.finishDepth - plan.startDepth;
    plan.drag = resolved.IsDragTool();
    if (!plan.drag && !resolved.GetUseFinishPass(plan.useFinish, TOOL_CONSTANTS::STYLE_TYPE::SLOT))
        m_pather.GetCutMessages().AddWarning(kNoMaterialSettings);
    if (plan.drag) plan.useFinish = false;

    plan.tabs = resolved.GetUseTabs() && !plan.drag &&
                m_pather.PrepareTabs(plan.contours, plan.closed, tabAnchors,
                                     tabOutline.drawn != nullptr ? tabOutline.offset
                                                                 : GetProfileOffset(resolved),
                                     resolved, plan.finishDepth, plan.tabDepth, plan.pathLengths,
                                     plan.stretches, plan.tabEnds);
    plan.plungeType = resolved.GetEntryPlunge();
    plan.style = plan.drag ? TOOL_CONSTANTS::STYLE_TYPE::SCRATCH : TOOL_CONSTANTS::STYLE_TYPE::SLOT;
    plan.firstFlags = P::FEED | (plan.drag ? P::STYLE_SCRATCH : P::STYLE_SLOT);
    plan.reached.assign(plan.contours.size(), plan.startDepth);

    // The finish pass takes the last finishStep; the regular passes cut down to it first.
    double finishStep = 0.0;
    if (plan.useFinish) {
        resolved.GetDepthOfCut(finishStep, TOOL_CONSTANTS::STYLE_TYPE::SLOT, true);
        finishStep = std::min(finishStep, depth);
    }
    plan.regularDepth = depth - finishStep;
    plan.regularBottom = plan.finishDepth - finishStep;
}

void CProfileStrategy::AppendProfilePass(CProfilePlan& plan, CToolPathSequenceArray& runs,
                                         std::size_t i, double z, double top, CCancelToken cancel)
{
    const bool raised = plan.tabs && i < plan.stretches.size();
    CToolPathPointsArray& pass = plan.pass;
    // Room for the points the tabs insert, so that raising them does not reallocate.
    pass.reserve(plan.contours[i].size() + (raised ? 4 * plan.stretches[i].size() : 0));
    pass.assign(plan.contours[i].begin(), plan.contours[i].end());
    for (P& point : pass) {
        point.z = z;
        point.SetFlags(0);
    }
    pass.front().SetFlags(plan.firstFlags);
    if (raised && !plan.stretches[i].empty())
        m_pather.RaiseTabs(pass, plan.pathLengths[i], plan.closed[i], plan.stretches[i],
                           plan.tabEnds[i], plan.resolved, plan.tabDepth, cancel);
    m_pather.GeneratePlunge(plan.plungeType, plan.resolved, std::min(top, plan.reached[i]), pass,
                            plan.entry, false, plan.style, cancel);
    plan.reached[i] = std::max(plan.reached[i], pass.front().z);
    if (!m_pather.CountRun(plan.entry.size() + pass.size())) return;
    CToolPathSequence& sequence = runs.emplace_back();
    sequence.config = plan.shared;
    sequence.points.reserve(plan.entry.size() + pass.size());
    sequence.points.insert(sequence.points.end(), plan.entry.begin(), plan.entry.end());
    sequence.points.insert(sequence.points.end(), pass.begin(), pass.end());
}

bool CProfileStrategy::CutProfileRegularPasses(CProfilePlan& plan, CToolPathGroup& group,
                                               CCancelToken cancel)
{
    double maxStep = plan.regularDepth + kDragPassMargin;
    if (!plan.drag) {
        plan.resolved.GetDepthOfCut(maxStep, TOOL_CONSTANTS::STYLE_TYPE::SLOT, false);
        if (!m_pather.CheckStep(maxStep)) {
            group.RemoveAll();
            return false;
        }
    }
    if (!plan.closed.front() || plan.tabs) {
        CutProfileLevels(plan, maxStep, group.regularRuns, cancel);
        return true;
    }
    return CutProfileRings(plan, maxStep, group.regularRuns, cancel);
}

void CProfileStrategy::CutProfileLevels(CProfilePlan& plan, double maxStep,
                                        CToolPathSequenceArray& runs, CCancelToken cancel)
{
    const int passes = plan.drag ? 1 : PassCount(plan.regularDepth, maxStep);
    const double step = plan.regularDepth / passes;
    // Every run holds at least one move, so no more runs than the cut may still make moves.
    runs.reserve(
        std::min(static_cast<std::size_t>(passes) * plan.contours.size(), m_pather.GetMovesLeft()));
    for (int j = 1; j <= passes && !cancel.IsCancelled(); ++j) {
        const double z = j == passes ? plan.regularBottom : plan.startDepth + j * step;
        const double top = std::max(plan.startDepth, z - step);
        for (std::size_t i = 0; i < plan.contours.size() && !cancel.IsCancelled(); ++i)
            if (!plan.contours[i].empty()) AppendProfilePass(plan, runs, i, z, top, cancel);
    }
}

bool CProfileStrategy::CutProfileRings(CProfilePlan& plan, double maxStep,
                                       CToolPathSequenceArray& runs, CCancelToken cancel)
{
    for (std::size_t i = 0; i < plan.contours.size(); ++i) {
        if (cancel.IsCancelled()) return false;
        if (plan.contours[i].empty()) continue;
        CToolPathPointsArray run = plan.contours[i];
        m_pather.GenerateContourPasses(plan.resolved, plan.plungeType, run,
                                       plan.drag ? plan.regularBottom + kDragPassMargin : maxStep,
                                       plan.startDepth, plan.regularBottom, plan.style,
                                       plan.resolved.GetRampAngleRadians(), cancel);
        // The passes were counted as they were made.
        if (run.empty() || !m_pather.CountRun(0)) continue;
        plan.reached[i] = plan.regularBottom;
        CToolPathSequence& sequence = runs.emplace_back();
        sequence.config = plan.shared;
        sequence.points = std::move(run);
    }
    return true;
}

void CProfileStrategy::CutProfileFinishPasses(CProfilePlan& plan, CToolPathSequenceArray& runs,
                                              CCancelToken cancel)
{
    runs.reserve(plan.contours.size());
    const double finishTop = std::max(plan.startDepth, plan.regularBottom);
    for (std::size_t i = 0; i < plan.contours.size() && !cancel.IsCancelled(); ++i)
        if (!plan.contours[i].empty())
            AppendProfilePass(plan, runs, i, plan.finishDepth, finishTop, cancel);
}
