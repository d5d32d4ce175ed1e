// The pocket road: the pocket entry for a filled polygon (self-crossing outlines split into
// simple pieces that keep their islands) and the contour-parallel pocket, whose contours are
// offset level by level from the last level rather than from the original outline each time.
// Erosion composes exactly (shrinking by a and then by b is shrinking by a + b), so the result
// is that of offsetting the original, up to the chord tolerance of the round joins, at the cost
// of one offset of a short contour per level.
#include "core/result.h"
#include "cuts/parts/basepart.h"
#include "geometry/booleanops.h"
#include "geometry/polygonwithholes.h"
#include "toolpath/adjustmentsurface.h"
#include "toolpath/contourtree.h"
#include "toolpath/generatorlimits.h"
#include "toolpath/toolpather.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

namespace {

using namespace TOOLPATH_GENERATION;

constexpr unsigned kStepoverTooSmall = 949;
constexpr unsigned kNotEnoughPoints = 1094;
constexpr unsigned kIslandsLost = 1260;
constexpr unsigned kLinkingStopped = 1261;

using P = CToolPathPoint;
using TOOL_CONSTANTS::STYLE_TYPE;

// Widths of cut this close are the same width.
constexpr double kSameWidth = 0.00001;
// The smallest manual stepover: a share of the tool's diameter, or for a drag tool a length.
constexpr double kMinStepoverShare = 0.05;
// The widest width of cut as a share of the tool radius: contours one radius apart at most
// leave no point between them farther than a radius from both.
constexpr double kMaxWidthShare = 0.99;
constexpr double kNoDepthLeft = 1e-6;
constexpr double kDepthRangeEpsilon = -1e-7;

constexpr const char* kNoBallEnd =
    "Could not find substitute ball end mill for tool %s.  Needed because using an adjusted "
    "surface.";

// Keeps the points of a closed ring that the ring cannot do without at the given tolerance
// (Douglas-Peucker on each half of the ring, split at the point farthest from the first).
void SimplifyRing(CDPoint2DArray& ring, double tolerance)
{
    const std::size_t n = ring.size();
    if (n < 8 || tolerance <= 0) return;
    std::size_t far = 0;
    double farthest = -1.0;
    for (std::size_t i = 1; i < n; ++i) {
        const double d = ring[i].GetDistanceSquared(ring[0]);
        if (d > farthest) {
            farthest = d;
            far = i;
        }
    }
    std::vector<bool> keep(n + 1, false);
    keep[0] = keep[far] = keep[n] = true;
    const double toleranceSquared = tolerance * tolerance;
    std::vector<std::pair<std::size_t, std::size_t>> work{{0, far}, {far, n}};
    while (!work.empty()) {
        const auto [first, last] = work.back();
        work.pop_back();
        const CDPoint2D& a = ring[first % n];
        const CDPoint2D& b = ring[last % n];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double lengthSquared = dx * dx + dy * dy;
        double worst = -1.0;
        std::size_t worstIndex = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            const CDPoint2D& p = ring[i];
            double d = 0.0;
            if (lengthSquared <= 0.0) {
                d = p.GetDistanceSquared(a);
            } else {
                const double cross = dx * (p.y - a.y) - dy * (p.x - a.x);
                d = cross * cross / lengthSquared;
            }
            if (d > worst) {
                worst = d;
                worstIndex = i;
            }
        }
        if (worst > toleranceSquared) {
            keep[worstIndex] = true;
            work.emplace_back(first, worstIndex);
            work.emplace_back(worstIndex, last);
        }
    }
    CDPoint2DArray kept;
    for (std::size_t i = 0; i < n; ++i)
        if (keep[i]) kept.push_back(ring[i]);
    ring = std::move(kept);
}

CToolPathPointsArray RunOf(const CDPoint2DArray& points)
{
    CToolPathPointsArray run;
    run.reserve(points.size() + 1);
    for (const CDPoint2D& point : points)
        run.emplace_back(point.x, point.y, 0.0);
    return run;
}

void Close(CToolPathPointsArray& run)
{
    if (!run.empty()) run.push_back(run.front());
}

}  // namespace

bool CToolPather::PocketSettings(const CCutToolPathConfig& config, double dragMinimumInches,
                                 CCutToolPathConfig& active, double& manualStepover)
{
    // Assignment does not carry the pinned library, so the copy is pinned again.
    active = Resolve(config);
    active.PinToolLibrary(m_libraries.tools);
    const bool drag = active.IsDragTool();
    manualStepover = -1.0;
    if (drag || active.GetUseStepover()) {
        double minimum = kMinStepoverShare * active.GetToolDiameter();
        if (drag) {
            active.GetDragStepover(manualStepover);
            minimum =
                CUnits::ConvertLength(dragMinimumInches, ELengthUnit::Inches, GetPart().GetUnits());
        } else {
            manualStepover = active.GetStepover();
        }
        if (manualStepover < minimum) {
            m_cutMessages.AddError(kStepoverTooSmall);
            return false;
        }
    }
    if (!IsNone(m_surface.get())) {
        CCutToolPathConfig ballEnd(active);
        if (config.GetBallEndConfig(ballEnd)) {
            active = Resolve(ballEnd);
            active.PinToolLibrary(m_libraries.tools);
        } else {
            std::string text(kNoBallEnd);
            text.replace(text.find("%s"), 2, active.GetToolDescription(true));
            m_cutMessages.AddWarning(text);
        }
    }
    return true;
}

void CToolPather::GeneratePocketSequence(const CDPolygonWithHoles& polygon,
                                         const CCutToolPathConfig& config, CToolPathGroup& group,
                                         bool forOutput, CCancelToken cancel)
{
    group.RemoveAll();
    if (polygon.GetOuter().GetPoints().size() <= 2) {
        m_cutMessages.AddWarning(kNotEnoughPoints);
        return;
    }
    CDPolygonWithHoles work(polygon);
    work.SetClosedFilled(true, true);
    work.SetOutlineWinding(CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
    work.SetHoleWinding(-1, CDPolygonWithHoles::WINDING_CLOCKWISE);

    CPolygonObjectsArray pieces;
    if (work.IsOutlineSimple()) {
        pieces.push_back(work);
    } else {
        // A self-crossing outline is pocketed piece by piece; its islands are cut out of every
        // piece, since machining them away would destroy the part.
        CPolygonObjectsArray outlinePieces;
        bool kept = work.MakeSimple(outlinePieces, true);
        if (kept && work.GetHoleCount() > 0) {
            CPolygonObjectsArray islands;
            for (int i = 0; i < work.GetHoleCount(); ++i) {
                CDPolygonWithHoles& island = islands.emplace_back();
                island.GetOuter().GetPoints() = work.GetHole(i).GetPoints();
                island.SetOutlineWinding(CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
            }
            kept = CBooleanOps().Execute(CBooleanOps::OPERATION_SUBTRACT, outlinePieces, islands,
                                         pieces, true);
        } else {
            pieces = std::move(outlinePieces);
        }
        if (!kept) {
            m_cutMessages.AddWarning(kIslandsLost);
            return;
        }
    }
    const bool zigzag = config.GetPocketType() != CCutToolPathConfig::POCKET_CONTOUR;
    for (const CDPolygonWithHoles& piece : pieces) {
        if (cancel.IsCancelled()) return;
        CToolPathGroup pocket;
        if (zigzag)
            GenerateZigZagPocket(config, pocket, piece, forOutput, cancel);
        else
            GeneratePocket(config, pocket, piece, forOutput, cancel);
        for (auto [to, from] : {std::pair{&group.finalRuns, &pocket.finalRuns},
                                std::pair{&group.regularRuns, &pocket.regularRuns},
                                std::pair{&group.roughingToolRuns, &pocket.roughingToolRuns}})
            to->insert(to->end(), from->begin(), from->end());
    }
    if (!cancel.IsCancelled() && !IsNone(m_surface.get())) ProjectGroup(group, cancel);
}

void CToolPather::GeneratePocket(const CCutToolPathConfig& config, CToolPathGroup& group,
                                 const CDPolygonWithHoles& polygon, bool forOutput,
                                 CCancelToken cancel)
{
    group.RemoveAll();
    CCutToolPathConfig active = Resolve(config);
    const bool drag = active.IsDragTool();
    if (!drag && active.GetFinishDepth(true) - active.GetStartDepth() <= kDepthRangeEpsilon) return;
    if (drag && config.GetUseConnectedPaths()) m_cutMessages.AddWarning(kDragConnected);
    double manualStepover = -1.0;
    if (!PocketSettings(config, kDragMinContourStepoverInches, active, manualStepover)) return;
    const STYLE_TYPE style = drag ? STYLE_TYPE::SCRATCH : STYLE_TYPE::SLOT;
    const ELengthUnit units = GetPart().GetUnits();

    const double r = active.GetToolCutWidth() / 2;
    // A wider step than the radius would leave ridges between contours whatever the stepover
    // asked for, so every width is held below it. A drag tool scratches lines rather than
    // clearing an area: its stepover is kept.
    const double maxWOC = drag ? 2 * manualStepover : kMaxWidthShare * r;
    double locationOffset = 0.0;
    switch (active.GetLocationType()) {
    case CCutToolPathConfig::LOCATION_INSIDE:
        locationOffset = active.GetOffset() + r;
        break;
    case CCutToolPathConfig::LOCATION_OUTSIDE:
        locationOffset = -(r + active.GetOffset());
        break;
    default:
        break;
    }
    bool useFinish = false;
    bool haveSettings = true;
    if (!drag) haveSettings = active.GetUseFinishPass(useFinish, style);
    if (drag) useFinish = false;

    const auto widthOfCut = [&](STYLE_TYPE widthStyle, bool finish) {
        double value = 0.0;
        if (!active.GetWidthOfCut(value, widthStyle, finish)) haveSettings = false;
        return std::max(value, m_minOffset);
    };
    const bool manual = manualStepover > 0;
    double fWOCR = manual ? manualStepover : widthOfCut(style, false);
    double fWOCF = manual ? manualStepover : (useFinish ? widthOfCut(style, true) : 0.0);
    double fWOCBoundary = manual ? manualStepover : widthOfCut(STYLE_TYPE::EDGE, useFinish);
    if (!haveSettings) m_cutMessages.AddWarning(kNoMaterialSettings);
    fWOCR = std::min(fWOCR, maxWOC);
    fWOCF = std::min(fWOCF, maxWOC);
    fWOCBoundary = std::min(fWOCBoundary, maxWOC);

    double fDOCBoundary = 0.0;
    double fDOCF = 0.0;
    double fDOCR = 0.0;
    const double effectiveFinish = active.GetFinishDepth(true);
    const double startDepth = active.GetStartDepth();
    if (drag) {
        fDOCR = effectiveFinish + kDragPassMargin;
    } else {
        active.GetDepthOfCut(fDOCBoundary, STYLE_TYPE::SLOT, useFinish);
        active.GetDepthOfCut(fDOCF, style, true);
        active.GetDepthOfCut(fDOCR, style, false);
        // Widths and depths divide the pocket into passes: a step that is not above zero would
        // never end.
        if (!CheckStep(fDOCR) || !CheckStep(fDOCBoundary) || (useFinish && !CheckStep(fDOCF)))
            return;
    }
    if (!CheckStep(fWOCR) || (useFinish && !CheckStep(fWOCF)) || !CheckStep(fWOCBoundary)) return;
    const bool connected = active.GetUseConnectedPaths();
    const bool separateRuns = 2 * r < manualStepover && !connected;
    const bool finishOnly = useFinish && effectiveFinish - startDepth <= fDOCF;

    // The polygon's rings, thinned within half the curve tolerance so that thinning and the
    // chords of the offsets together stay within it.
    const double tolerance =
        forOutput ? m_curveApproximation
                  : CUnits::ConvertLength(kPreviewToleranceInches, ELengthUnit::Inches, units);
    CDPolygonWithHoles source(polygon);
    for (CDPointSequence& ring : source.GetSequences())
        SimplifyRing(ring.GetPoints(), tolerance / 2);
    double extent = 0.0;
    {
        double minX = 0, maxX = 0, minY = 0, maxY = 0;
        const CDPoint2DArray& outline = source.GetOuter().GetPoints();
        if (outline.size() < 3) return;
        minX = maxX = outline[0].x;
        minY = maxY = outline[0].y;
        for (const CDPoint2D& p : outline) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        extent = std::max(maxX - minX, maxY - minY) + 2 * std::max(0.0, -locationOffset);
    }
    const double smallestStep = useFinish ? std::min(fWOCR, fWOCF) : fWOCR;
    const int levels = 2 * static_cast<int>(extent / smallestStep) + 1;

    TOOL_CONSTANTS::DIRECTION_TYPE direction = TOOL_CONSTANTS::DIRECTION_TYPE::EITHER;
    active.GetBoundaryDirection(direction);
    const bool climb = direction == TOOL_CONSTANTS::DIRECTION_TYPE::CLIMB;
    // The walls are cut as every other road cuts them: the offset gives the outline
    // counter-clockwise and the islands clockwise, each with the material on its right.
    const bool reverseWalls = active.GetBoundaryWinding(CCutToolPathConfig::LOCATION_INSIDE) ==
                              CCutToolPathConfig::EPathWinding::Clockwise;

    // Region of one level, offset from the kind's last level (exact for inward offsets) or, for
    // outward offsets, from the polygon itself.
    CPolygonObjectsArray base;
    double baseDistance = 0.0;
    const auto startKind = [&] {
        base.assign(1, source);
        baseDistance = 0.0;
    };
    const auto regionAt = [&](double distance, CPolygonObjectsArray& region) {
        region.clear();
        if (std::abs(distance) <= kNoOffset) {
            region.assign(1, source);
            return;
        }
        const bool inward = distance > 0;
        const double by = inward ? std::max(distance - baseDistance, m_minOffset)
                                 : std::max(-distance, m_minOffset);
        for (const CDPolygonWithHoles& piece : inward ? base : CPolygonObjectsArray(1, source)) {
            CPolygonObjectsArray offset;
            piece.Offset(offset, by, inward, tolerance, true, cancel);
            region.insert(region.end(), offset.begin(), offset.end());
        }
        if (inward) {
            base = region;
            baseDistance = distance;
        }
    };
    // Contours of one level, each running the way its kind is cut.
    const auto addContours = [&](const CPolygonObjectsArray& region,
                                 CToolPathPointsArrayArray& contours, bool boundary) {
        for (const CDPolygonWithHoles& piece : region) {
            for (const CDPointSequence& ring : piece.GetSequences()) {
                CDPoint2DArray points = ring.GetPoints();
                SimplifyContour(points, true);
                if (points.empty()) continue;
                // The contours inside run one way round, counter-clockwise for climb.
                const bool ccw =
                    GetSequenceWinding(points) == CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE;
                const bool keep = boundary ? !reverseWalls : ccw == climb;
                if (!keep) points.Reverse();
                contours.push_back(RunOf(points));
            }
        }
    };

    CToolPathPointsArrayArray boundaries;
    CToolPathPointsArrayArray finishes;
    CToolPathPointsArrayArray roughs;
    CPolygonObjectsArray region;
    if (!drag) {
        startKind();
        regionAt(locationOffset, region);
        addContours(region, boundaries, true);
    }
    const auto makeLevels = [&](double width, CToolPathPointsArrayArray& contours) {
        startKind();
        for (int l = 1; l <= levels; ++l) {
            if (cancel.IsCancelled()) return;
            regionAt(locationOffset + fWOCBoundary + (l - 1) * width, region);
            if (region.empty()) return;
            addContours(region, contours, false);
        }
    };
    if (useFinish) makeLevels(fWOCF, finishes);
    if (!finishOnly) {
        if (useFinish && std::abs(fWOCF - fWOCR) <= kSameWidth)
            roughs = finishes;
        else
            makeLevels(fWOCR, roughs);
    }
    if (cancel.IsCancelled() || (boundaries.empty() && finishes.empty() && roughs.empty())) return;

    // Linking.
    const auto link = [&](CToolPathPointsArrayArray& contours, double width) {
        if (separateRuns || !connected || contours.empty()) {
            for (CToolPathPointsArray& contour : contours)
                Close(contour);
            return true;
        }
        CToolPathPointsArrayArray runs;
        CContourTree tree(contours, width);
        if (!tree.Connect(runs, cancel)) {
            if (cancel.IsCancelled()) return false;
            // Linking gave up: the contours are still cut, each on its own.
            m_cutMessages.AddWarning(kLinkingStopped);
            for (CToolPathPointsArray& contour : contours)
                Close(contour);
            return true;
        }
        contours = std::move(runs);
        return true;
    };
    if (!link(roughs, fWOCR) || !link(finishes, fWOCF)) return;
    for (CToolPathPointsArray& contour : boundaries)
        Close(contour);

    // Depth passes.
    double R = effectiveFinish;
    double U = R - startDepth;
    const CMillToolGeometry::PLUNGE_TYPE plungeType = active.GetEntryPlunge();
    const double rampAngle = active.GetRampAngleRadians();
    const int mark = drag ? P::STYLE_SCRATCH : P::STYLE_SLOT;
    for (CToolPathPointsArray& run : boundaries)
        GenerateContourPasses(active, plungeType, run, fDOCBoundary, startDepth, R,
                              STYLE_TYPE::SLOT, rampAngle, cancel);
    CToolPathPointsArray entry;
    const auto append = [&](CToolPathSequenceArray& to, const CToolPathPointsArray& run,
                            double top) {
        GeneratePlunge(plungeType, active, top, run, entry, false, style, cancel);
        CToolPathSequence& sequence = to.emplace_back();
        sequence.config = active;
        sequence.points.reserve(entry.size() + run.size());
        sequence.points = entry;
        sequence.points.insert(sequence.points.end(), run.begin(), run.end());
    };
    if (!finishes.empty()) {
        for (CToolPathPointsArray& run : finishes) {
            for (P& point : run)
                point.z = R;
            run.front().SetFlags(P::STYLE_SLOT | P::FEED);
        }
        R -= fDOCF;
        U -= fDOCF;
        if (U <= kNoDepthLeft) roughs.clear();
    }
    for (const CToolPathPointsArray& run : finishes) {
        if (cancel.IsCancelled()) return;
        append(group.finalRuns, run, std::max(run.front().z - fDOCF, startDepth));
    }
    for (CToolPathPointsArray& run : boundaries) {
        if (run.empty()) continue;
        CToolPathSequence& sequence = group.finalRuns.emplace_back();
        sequence.config = active;
        sequence.points = std::move(run);
    }
    if (roughs.empty() || U <= kPassEpsilon) return;
    if (separateRuns) {
        for (CToolPathPointsArray& run : roughs) {
            if (cancel.IsCancelled()) return;
            GenerateContourPasses(active, plungeType, run, fDOCR, startDepth, R, style, rampAngle,
                                  cancel);
            if (run.empty()) continue;
            CToolPathSequence& sequence = group.regularRuns.emplace_back();
            sequence.config = active;
            sequence.points = std::move(run);
        }
        return;
    }
    int passes = PassCount(U, fDOCR);
    double step = U / passes;
    if (drag) {
        passes = 1;
        R = effectiveFinish;
        step = R - startDepth;
    }
    for (int i = 1; i <= passes; ++i) {
        const double depth = i == passes ? R : startDepth + i * step;
        for (CToolPathPointsArray run : roughs) {
            if (cancel.IsCancelled()) return;
            for (P& point : run)
                point.z = depth;
            run.front().SetFlags(mark | P::FEED);
            append(group.regularRuns, run, std::max(depth - step, startDepth));
        }
    }
}
