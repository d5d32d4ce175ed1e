// The profile road: an unfilled polygon's outline and holes followed on the line or beside it,
// cut down in depth passes with an optional finish pass and holding tabs, and the contour
// clean-up the roads share.
#include "cuts/parts/basepart.h"
#include "geometry/polygonwithholes.h"
#include "toolpath/adjustmentsurface.h"
#include "toolpath/generatorlimits.h"
#include "toolpath/toolpather.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

using namespace TOOLPATH_GENERATION;

constexpr unsigned kLineOrPoint = 1240;

using P = CToolPathPoint;

// Cosine of the largest angle at which a point still counts as straight through.
constexpr double kStraightCosine = 0.9998;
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

int CToolPather::SimplifyPolygon(CDPolygonWithHoles& polygon) const
{
    std::vector<CDPointSequence>& sequences = polygon.GetSequences();
    for (std::size_t i = 0; i < sequences.size(); ++i)
        SimplifyContour(sequences[i].GetPoints(), i > 0 || sequences[i].IsClosed());
    return polygon.GetHoleCount();
}

void CToolPather::SimplifyContour(CDPoint2DArray& points, bool closed) const
{
    const double toleranceSquared = m_pointTolerance * m_pointTolerance;
    if (points.size() < 2) {
        points.clear();
        return;
    }
    // True when q continues the line from `from` through `through` (not turning back).
    const auto straightOn = [&](const CDPoint2D& q, const CDPoint2D& from,
                                const CDPoint2D& through) {
        bool backwards = false;
        return q.IsCollinear(from, through, backwards, toleranceSquared, kStraightCosine) &&
               !backwards;
    };
    CDPoint2DArray kept;
    kept.reserve(points.size());
    kept.push_back(points.front());
    CDPoint2D last = points.front();
    bool hasBeforeLast = false;
    CDPoint2D beforeLast;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const CDPoint2D& q = points[i];
        if (q.GetDistanceSquared(last) <= toleranceSquared) continue;
        if (hasBeforeLast && straightOn(q, beforeLast, last)) {
            kept.back() = q;
        } else {
            kept.push_back(q);
            beforeLast = last;
            hasBeforeLast = true;
        }
        last = q;
    }
    if (kept.size() <= 1) {
        points.clear();
        return;
    }
    if (closed) {
        if (kept.back().GetDistanceSquared(kept.front()) <= toleranceSquared) kept.pop_back();
        if (kept.size() >= 3 && straightOn(kept.front(), kept[kept.size() - 2], kept.back()))
            kept.pop_back();
        if (kept.size() < 3) kept.clear();
    } else if (kept.size() < 2) {
        kept.clear();
    }
    points = std::move(kept);
}

void CToolPather::RemoveClosePoints(CToolPathPointsArray& run, bool closed) const
{
    if (run.empty()) return;
    const double toleranceSquared = m_pointTolerance * m_pointTolerance;
    CToolPathPointsArray kept;
    kept.reserve(run.size() + 1);
    kept.push_back(run.front());
    for (std::size_t i = 1; i < run.size(); ++i)
        if (run[i].GetDistanceXYSquared(kept.back()) > toleranceSquared) kept.push_back(run[i]);
    if (closed && kept.back().GetDistanceXYSquared(kept.front()) > toleranceSquared)
        kept.push_back(kept.front());
    run = std::move(kept);
}

CToolPather::CProfileOffset CToolPather::GetProfileOffset(const CCutToolPathConfig& config) const
{
    const int location = config.GetLocationType();
    const double distance = config.GetOffset() + config.GetToolCutWidth() / 2;
    if (location == CCutToolPathConfig::LOCATION_ON_LINE || std::abs(distance) <= kNoOffset)
        return {};
    return {std::max(distance, m_minOffset), location == CCutToolPathConfig::LOCATION_INSIDE};
}

bool CToolPather::BuildProfileContours(const CDPolygonWithHoles& polygon,
                                       const CCutToolPathConfig& config, bool forOutput,
                                       CToolPathPointsArrayArray& contours,
                                       std::vector<bool>& closed, CCancelToken cancel)
{
    contours.clear();
    closed.clear();
    const std::vector<CDPointSequence>& sequences = polygon.GetSequences();
    const CProfileOffset offsetBy = GetProfileOffset(config);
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
            m_cutMessages.AddWarning(kLineOrPoint);
            if (i == 0) return false;
            continue;
        }
        CDPointSequence& ring = i == 0 ? rings.GetOuter() : rings.AddHole();
        ring.GetPoints() = points;
    }
    rings.SetOutlineWinding(CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
    rings.SetHoleWinding(-1, CDPolygonWithHoles::WINDING_CLOCKWISE);

    const double tolerance = forOutput
                                 ? m_curveApproximation
                                 : CUnits::ConvertLength(kPreviewToleranceInches,
                                                         ELengthUnit::Inches, GetPart().GetUnits());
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
            SimplifyContour(points, true);
            if (points.empty()) continue;
            if (reverse) points.Reverse();
            contours.push_back(RunOf(points, true));
            closed.push_back(true);
        }
    }
    return !contours.empty();
}

void CToolPather::GenerateProfile(CDPolygonWithHoles& polygon, int polygonIndex,
                                  const CCutToolPathConfig& config, CToolPathGroup& group,
                                  bool forOutput, CCancelToken cancel,
                                  const CTabOutline& tabOutline)
{
    group.RemoveAll();
    assert(!polygon.GetOuter().IsFilled() && "a profile is made of an unfilled polygon");
    // The tabs were placed on the outline as drawn, so they are found there before the outline
    // is simplified.
    const CTabAnchors tabAnchors = FindTabAnchors(
        tabOutline.drawn != nullptr ? *tabOutline.drawn : polygon, polygonIndex, config);
    SimplifyPolygon(polygon);
    if (polygon.GetOuter().GetPoints().size() < 2) return;
    const CCutToolPathConfig resolved = Resolve(config);
    CToolPathPointsArrayArray contours;
    std::vector<bool> closed;
    if (!BuildProfileContours(polygon, resolved, forOutput, contours, closed, cancel)) return;
    const bool outlineClosed = closed.front();

    const double finishDepth = resolved.GetFinishDepth(true);
    const double startDepth = resolved.GetStartDepth();
    const double depth = finishDepth - startDepth;
    if (cancel.IsCancelled() || depth <= 0) return;

    const bool drag = resolved.IsDragTool();
    bool useFinish = false;
    if (!drag && !resolved.GetUseFinishPass(useFinish, TOOL_CONSTANTS::STYLE_TYPE::SLOT))
        m_cutMessages.AddWarning(kNoMaterialSettings);
    if (drag) useFinish = false;

    double tabDepth = 0.0;
    std::vector<double> pathLengths;
    std::vector<CTabStretches> stretches;
    std::vector<CTabEnds> tabEnds;
    const bool tabs =
        resolved.GetUseTabs() && !drag &&
        PrepareTabs(contours, closed, tabAnchors,
                    tabOutline.drawn != nullptr ? tabOutline.offset : GetProfileOffset(resolved),
                    resolved, finishDepth, tabDepth, pathLengths, stretches, tabEnds);
    const CMillToolGeometry::PLUNGE_TYPE plungeType = resolved.GetEntryPlunge();
    const TOOL_CONSTANTS::STYLE_TYPE style =
        drag ? TOOL_CONSTANTS::STYLE_TYPE::SCRATCH : TOOL_CONSTANTS::STYLE_TYPE::SLOT;
    const int firstFlags = P::FEED | (drag ? P::STYLE_SCRATCH : P::STYLE_SLOT);

    // How deep each contour has been cut where its passes start. A pass is entered from the
    // level above it, but never from deeper than that: a tab may have held the pass above.
    std::vector<double> reached(contours.size(), startDepth);
    // One pass of contour i at depth z, entered from top, appended to runs. The pass is worked
    // out in one buffer kept for every pass: a fresh copy of a long contour per pass would touch
    // new memory each time, which costs more than the pass itself.
    CToolPathPointsArray entry;
    CToolPathPointsArray pass;
    const auto appendPass = [&](CToolPathSequenceArray& runs, std::size_t i, double z, double top,
                                CEntryStyle passStyle) {
        // Room for the points the tabs insert, so that raising them does not reallocate.
        pass.reserve(contours[i].size() +
                     (tabs && i < stretches.size() ? 4 * stretches[i].size() : 0));
        pass.assign(contours[i].begin(), contours[i].end());
        for (P& point : pass) {
            point.z = z;
            point.SetFlags(0);
        }
        pass.front().SetFlags(firstFlags);
        if (tabs && i < stretches.size() && !stretches[i].empty())
            RaiseTabs(pass, pathLengths[i], closed[i], stretches[i], tabEnds[i], resolved, tabDepth,
                      cancel);
        GeneratePlunge(plungeType, resolved, std::min(top, reached[i]), pass, entry, false,
                       passStyle, cancel);
        reached[i] = std::max(reached[i], pass.front().z);
        CToolPathSequence& sequence = runs.emplace_back();
        sequence.config = resolved;
        sequence.points.reserve(entry.size() + pass.size());
        sequence.points.insert(sequence.points.end(), entry.begin(), entry.end());
        sequence.points.insert(sequence.points.end(), pass.begin(), pass.end());
    };

    // The finish pass takes the last finishStep; the regular passes cut down to it first.
    double finishStep = 0.0;
    if (useFinish) {
        resolved.GetDepthOfCut(finishStep, TOOL_CONSTANTS::STYLE_TYPE::SLOT, true);
        finishStep = std::min(finishStep, depth);
    }
    const double regularDepth = depth - finishStep;
    const double regularBottom = finishDepth - finishStep;
    if (regularDepth > kNoDepthLeft || !useFinish) {
        double maxStep = regularDepth + kDragPassMargin;
        if (!drag) {
            resolved.GetDepthOfCut(maxStep, TOOL_CONSTANTS::STYLE_TYPE::SLOT, false);
            if (!CheckStep(maxStep)) {
                group.RemoveAll();
                return;
            }
        }
        if (!outlineClosed || tabs) {
            const int passes = drag ? 1 : PassCount(regularDepth, maxStep);
            const double step = regularDepth / passes;
            group.regularRuns.reserve(static_cast<std::size_t>(passes) * contours.size());
            for (int j = 1; j <= passes && !cancel.IsCancelled(); ++j) {
                const double z = j == passes ? regularBottom : startDepth + j * step;
                const double top = std::max(startDepth, z - step);
                for (std::size_t i = 0; i < contours.size(); ++i)
                    if (!contours[i].empty()) appendPass(group.regularRuns, i, z, top, style);
            }
        } else {
            for (std::size_t i = 0; i < contours.size(); ++i) {
                if (cancel.IsCancelled()) return;
                if (contours[i].empty()) continue;
                CToolPathPointsArray run = contours[i];
                GenerateContourPasses(resolved, plungeType, run,
                                      drag ? regularBottom + kDragPassMargin : maxStep, startDepth,
                                      regularBottom, style, resolved.GetRampAngleRadians(), cancel);
                if (run.empty()) continue;
                reached[i] = regularBottom;
                CToolPathSequence& sequence = group.regularRuns.emplace_back();
                sequence.config = resolved;
                sequence.points = std::move(run);
            }
        }
    }
    if (useFinish) {
        group.finalRuns.reserve(contours.size());
        const double finishTop = std::max(startDepth, regularBottom);
        for (std::size_t i = 0; i < contours.size() && !cancel.IsCancelled(); ++i)
            if (!contours[i].empty()) appendPass(group.finalRuns, i, finishDepth, finishTop, style);
    }
    if (!cancel.IsCancelled() && !IsNone(m_surface.get())) ProjectGroup(group, cancel);
}
