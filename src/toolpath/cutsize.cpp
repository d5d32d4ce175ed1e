// The counts of what each road surely makes of a piece: the layers it cuts down in, times what
// each pass surely holds.
#include "toolpath/cutsize.h"

#include "core/constants.h"
#include "cuts/cutrepresentation.h"
#include "geometry/axisalignedrect.h"
#include "geometry/circle.h"
#include "geometry/line2d.h"
#include "geometry/polygonwithholes.h"
#include "toolpath/circlestrategy.h"
#include "toolpath/contourcleanup.h"
#include "toolpath/generatorlimits.h"
#include "toolpath/movemeter.h"
#include "toolpath/pocketstrategy.h"
#include "toolpath/toolpathstrategy.h"
#include "toolpath/zigzagger.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

using namespace TOOLPATH_GENERATION;
using TOOL_CONSTANTS::STYLE_TYPE;

// A straight entry: the move down to the run's first point and that point.
constexpr double kStraightEntryMoves = 2.0;
// A peck goes down, back up and down again to where it left off.
constexpr double kMovesPerPeck = 3.0;
// A ring holds at least three corners; cut on its own it is closed by its first point again.
constexpr double kRingCorners = 3.0;
constexpr double kClosedRingPoints = kRingCorners + 1;
// A line of a zig-zag pocket holds at least its two ends.
constexpr double kLineEnds = 2.0;
// A ring of the circle road holds at least where its arcs start and their centre; a ring of a
// circular pocket's level also where the tool feeds in from the ring inside it.
constexpr double kCircleRingMoves = 2.0;
constexpr double kPocketRingMoves = 3.0;
// The clean-up keeps the points where a ring turns by more than about a degree
// (kStraightCosine), so it shortens a ring round a disc by little; of the length the disc gives,
// this share is counted.
constexpr double kCleanedLengthShare = 0.5;
// The depth above a finish pass that the roads surely cut in passes of their own: each road drops
// its regular passes only over less than a ten-thousandth of the unit.
constexpr double kSureDepthLeft = 0.001;
// The candidate centres of the disc an outline holds clear: a grid of at most this many cells
// across, fewer on outlines of many points so that the search takes about this many measures of
// a centre against an edge.
constexpr int kDiscGridCells = 8;
constexpr double kDiscSearchWork = 1'000'000.0;

double DepthRange(const CCutToolPathConfig& config)
{
    return std::max(0.0, config.GetFinishDepth(true) - config.GetStartDepth());
}

// PassCount in doubles: a length and a step of any size give a finite count.
double Passes(double length, double step)
{
    return std::max(1.0, std::ceil((length - kPassEpsilon) / step));
}

double DepthOfCut(const CCutToolPathConfig& config, STYLE_TYPE style, bool finish)
{
    double depth = 0.0;
    config.GetDepthOfCut(depth, style, finish);
    return depth;
}

double WidthOfCut(const CCutToolPathConfig& config, STYLE_TYPE style, bool finish)
{
    double width = 0.0;
    config.GetWidthOfCut(width, style, finish);
    return width;
}

bool UsesFinish(const CCutToolPathConfig& config, STYLE_TYPE style)
{
    bool use = false;
    config.GetUseFinishPass(use, style);
    return use && !config.IsDragTool();
}

int SpindleRPM(const CCutToolPathConfig& config, STYLE_TYPE style, bool finish)
{
    int rpm = 0;
    config.GetSpindleRPM(rpm, style, finish);
    return rpm;
}

// Whether a step divides a length into passes as the roads take it: a finer one is refused.
bool Divides(double step, const CCutSizeScale& scale)
{
    return step >= scale.pointTolerance;
}

// Whether a road makes anything of a cut with the settings: none of a cut above the part or of a
// tool too narrow for what `narrowest` allows (CToolPather::CheckCuttable).
bool MakesAnything(const CCutToolPathConfig& config, const CCutSizeScale& scale,
                   ENarrowestTool narrowest)
{
    return !LiesAbovePart(config, scale.minDepthRange) &&
           !IsToolTooNarrow(config, scale.minHalfCutWidth, narrowest);
}

// The points a run `length` long across the part holds at least once lifted onto an adjustment
// surface: each stretch longer than the surface step is divided into steps that go no further
// across than that step, and a stretch kept whole is no longer than the step allows
// (kSurfaceStepToleranceSquared). Nothing without a surface.
double SurfacePoints(double length, const CCutSizeScale& scale)
{
    if (!(scale.surfaceStep > 0)) return 0.0;
    return length / (std::sqrt(kSurfaceStepToleranceSquared) * scale.surfaceStep);
}

// The points runs surely hold: their points, or on an adjustment surface what their length gives,
// whichever is more.
double RunPoints(double points, double length, const CCutSizeScale& scale)
{
    return std::max(points, SurfacePoints(length, scale));
}

// ---- the disc an outline holds clear ----------------------------------------------------------

// A disc inside the polygon clear of every edge (radius 0: none found).
struct CDisc
{
    CDPoint2D centre;
    double radius = 0.0;
};

// How often the ring (closed by its first point again) winds round p, counter-clockwise positive,
// and how far p lies from its nearest edge.
struct CRingSight
{
    int winding = 0;
    double nearest = std::numeric_limits<double>::infinity();
};

CRingSight SeeRing(const CDPoint2DArray& ring, const CDPoint2D& p)
{
    CRingSight sight;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const CDPoint2D& a = ring[i];
        const CDPoint2D& b = ring[(i + 1) % ring.size()];
        sight.nearest = std::min(sight.nearest, std::sqrt(CDLine2D(a, b).GetDistanceSquared(p)));
        const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        if (a.y <= p.y) {
            if (b.y > p.y && side > 0) ++sight.winding;
        } else if (b.y <= p.y && side < 0) {
            --sight.winding;
        }
    }
    return sight;
}

// The radius of the disc about p that the polygon holds clear of its edges: where its outline winds
// once round p (inside by every fill rule, even where the outline crosses itself) and no hole
// does, the distance to the nearest edge of any ring; else 0.
double RoomAbout(const CDPolygonWithHoles& polygon, const CDPoint2D& p)
{
    double room = std::numeric_limits<double>::infinity();
    const std::vector<CDPointSequence>& rings = polygon.GetSequences();
    for (std::size_t i = 0; i < rings.size(); ++i) {
        const CRingSight sight = SeeRing(rings[i].GetPoints(), p);
        if (i == 0 ? std::abs(sight.winding) != 1 : sight.winding != 0) return 0.0;
        room = std::min(room, sight.nearest);
    }
    return std::isfinite(room) ? room : 0.0;
}

// The widest disc the polygon holds clear about a few candidate centres: the centre of its
// outline's bounds, the mean of the outline's points and the centres of a grid of cells over the
// bounds.
CDisc InscribedDisc(const CDPolygonWithHoles& polygon)
{
    const CDPoint2DArray& outline = polygon.GetOuter().GetPoints();
    if (outline.size() < 3) return {};
    double points = 0.0;
    for (const CDPointSequence& ring : polygon.GetSequences())
        points += static_cast<double>(ring.GetPoints().size());
    const CDAxisAlignedRect bounds(outline);
    const double left = bounds.GetEdge(CDAxisAlignedRect::EDGE_LEFT);
    const double bottom = bounds.GetEdge(CDAxisAlignedRect::EDGE_BOTTOM);
    CDPoint2D mean;
    for (const CDPoint2D& point : outline)
        mean = mean + point;
    mean = mean * (1.0 / static_cast<double>(outline.size()));
    CDisc best;
    const auto consider = [&](const CDPoint2D& centre) {
        const double room = RoomAbout(polygon, centre);
        if (room > best.radius) best = {centre, room};
    };
    consider(CDPoint2D(left + bounds.GetWidth() / 2, bottom + bounds.GetHeight() / 2));
    consider(mean);
    const int cells =
        std::clamp(static_cast<int>(std::sqrt(kDiscSearchWork / points)), 1, kDiscGridCells);
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j)
            consider(CDPoint2D(left + (i + 0.5) * bounds.GetWidth() / cells,
                               bottom + (j + 0.5) * bounds.GetHeight() / cells));
    return best;
}

// ---- rings and lines round the disc -----------------------------------------------------------

// The length of a ring round a disc of the radius that the clean-up surely leaves it.
double CleanedCircumference(double radius)
{
    return kCleanedLengthShare * 2 * std::numbers::pi * radius;
}

// Rings that surely close round a disc, and their length all told.
struct CRings
{
    double count = 0.0;
    double length = 0.0;
};

// The levels of a contour pocket that surely keep a ring round a disc of radius `room` that the
// region holds: level l (from 1) lies first + (l - 1) * width into the outline. Each level is
// offset from the one before, and an offset's round joins cut only corners outside the exact
// offset of what it was made from, so every level holds the part of the disc that far in: no
// rounding adds up from level to level. A ring needs a disc wider than the point tolerance to keep
// three corners through the clean-up; each ring goes round its disc.
CRings RingsRoundDisc(double room, double first, double width, const CCutSizeScale& scale)
{
    const double reach = room - first + width - 2 * scale.pointTolerance;
    if (!(reach > width)) return {};
    const double count = std::ceil(reach / width) - 1;
    // Level l holds a disc of radius room - first + width - l * width.
    const double radii = count * (room - first + width) - width * count * (count + 1) / 2;
    return {count, CleanedCircumference(std::max(0.0, radii))};
}

// The points the rings surely hold, closed on their own or linked.
double RingPoints(const CRings& rings, double corners, const CCutSizeScale& scale)
{
    return RunPoints(rings.count * corners, rings.length, scale);
}

// The points of the lines `spacing` apart that surely cross the disc of radius `room` (at any
// angle; `sets` sets at right angles), each at least its two ends, or on an adjustment surface its
// chord across the disc.
double LinesAcrossDisc(double room, double spacing, double sets, const CCutSizeScale& scale)
{
    const double inner = room - scale.pointTolerance;
    if (!(inner > 0)) return 0.0;
    spacing = std::max(spacing, CZigZagger::MIN_SPACING);
    // Lines a spacing apart: an open stretch of 2 * inner across holds this many at least.
    const double lines = std::max(0.0, std::ceil(2 * inner / spacing) - 1);
    // The chords of a disc a spacing apart add up to its area over the spacing, short of its width.
    const double chords = std::max(0.0, std::numbers::pi * inner * inner / spacing - 2 * inner);
    return sets * RunPoints(kLineEnds * lines, chords, scale);
}

// ---- shared settings ----------------------------------------------------------------------------

// How far into the outline the centre of a pocket's tool runs (negative: outside it).
double PocketInset(const CCutToolPathConfig& config)
{
    const double distance = config.GetOffset() + config.GetToolCutWidth() / 2;
    switch (config.GetLocationType()) {
    case CCutToolPathConfig::LOCATION_INSIDE:
        return distance;
    case CCutToolPathConfig::LOCATION_OUTSIDE:
        return -distance;
    default:
        return 0.0;
    }
}

// The radius of the disc a pocket piece surely clears: the disc its polygon holds clear (its own,
// or a filled circle's at the machine's tolerance, as the pocket road makes it) less what the
// outline loses to thinning within half the curve tolerance before its levels are offset and a
// level outside it to rounding its corners within the curve tolerance.
double PocketRoom(const CToolPathPiece& piece, const CCutSizeScale& scale)
{
    if (piece.polygon != nullptr)
        return InscribedDisc(*piece.polygon).radius - scale.curveTolerance;
    CDPolygonWithHoles disc;
    disc.SetClosedFilled(true, true);
    piece.circle->Circle.GetPolygon(disc.GetOuter().GetPoints(), EToleranceKind::Machine,
                                    scale.units, false);
    return InscribedDisc(disc).radius - scale.curveTolerance;
}

// The stepover a pocket sets by hand, as the pocket road takes it (GetManualStepover); false when
// the road refuses it.
bool ManualStepover(const CCutToolPathConfig& config, double dragMinimumInches,
                    const CCutSizeScale& scale, double& stepover)
{
    const CManualStepover manual =
        GetManualStepover(config, config.IsDragTool(), dragMinimumInches, scale.units);
    stepover = manual.stepover;
    return !manual.tooSmall;
}

// The regular passes of a cut down `depth` in steps of `step`, above a finish pass that takes
// finishStep of it when useFinish: none when the finish pass leaves no more than leastLeft (the
// last scrap, over which most roads drop their regular passes; the circle road drops them only
// where nothing is left).
double PassesAboveFinish(double depth, double step, bool useFinish, double finishStep,
                         double leastLeft = kSureDepthLeft)
{
    if (!useFinish) return Passes(depth, step);
    const double left = depth - std::min(finishStep, depth);
    return left > leastLeft ? Passes(left, step) : 0.0;
}

// ---- the circle road ----------------------------------------------------------------------------

// The rings of the circle road a stepover apart from the radius in (one for no stepover). A ramp
// runs along a ring's polygon, which a circle narrower than CDCircle::MIN_RADIUS does not have:
// ramped, such rings are left out.
double RingsOfCircle(double radius, double stepover, const CCutToolPathConfig& config)
{
    const double rings = stepover > 0 ? Passes(radius, stepover) : 1.0;
    if (config.GetEntryPlunge() != CMillToolGeometry::PLUNGE_RAMP) return rings;
    if (radius < CDCircle::MIN_RADIUS) return 0.0;
    return stepover > 0
               ? std::min(rings, std::floor((radius - CDCircle::MIN_RADIUS) / stepover) + 1)
               : rings;
}

// Rings a stepover apart from the radius in, each its own run cut down in passes, the finish pass
// one more.
double SeparateRingMoves(double radius, const CCutToolPathConfig& config, bool useFinish,
                         const CCutSizeScale& scale)
{
    const bool drag = config.IsDragTool();
    const bool filled = config.GetFilled();
    const double stepover = SeparateRingsStepover(config);
    if (filled && !Divides(stepover, scale)) return 0.0;
    const double rings = RingsOfCircle(radius, filled ? stepover : 0.0, config);
    const double passDepth = DepthOfCut(config, STYLE_TYPE::SLOT, false);
    if (!drag && !Divides(passDepth, scale)) return 0.0;
    const double range = DepthRange(config);
    const double regular =
        range > 0 ? (drag ? 1.0
                          : PassesAboveFinish(range, passDepth, useFinish,
                                              DepthOfCut(config, STYLE_TYPE::SLOT, true), 0.0))
                  : 0.0;
    return rings * (regular + (useFinish ? 1.0 : 0.0)) * kCircleRingMoves;
}

// A circular pocket: at every level, rings a width of cut apart from the centre ring out to the
// wall; and the wall and floor finished last where the edge finish pass is taken. The centre ring
// is cut down on its own, which is not counted. Any step the pocket divides by refuses all of it
// when below the point tolerance.
double CircularPocketMoves(double radius, const CCutToolPathConfig& config, bool useFinish,
                           const CCutSizeScale& scale)
{
    const bool spindle = scale.spindleControl;
    const int edgeRPM = SpindleRPM(config, STYLE_TYPE::EDGE, false);
    const bool edgeOK = spindle || SpindleRPM(config, STYLE_TYPE::SLOT, false) == edgeRPM;
    const bool edgeFinish = useFinish && UsesFinish(config, STYLE_TYPE::EDGE) && edgeOK &&
                            (spindle || SpindleRPM(config, STYLE_TYPE::EDGE, true) == edgeRPM);
    const STYLE_TYPE style = edgeOK ? STYLE_TYPE::EDGE : STYLE_TYPE::SLOT;
    const double depthStep = DepthOfCut(config, style, false);
    const double widthStep = WidthOfCut(config, style, false);
    const double finishDepthStep = DepthOfCut(config, STYLE_TYPE::EDGE, true);
    const double finishWidthStep = WidthOfCut(config, STYLE_TYPE::EDGE, true);
    if (!Divides(DepthOfCut(config, STYLE_TYPE::SLOT, false), scale) ||
        (useFinish && !Divides(DepthOfCut(config, STYLE_TYPE::SLOT, true), scale)) ||
        (edgeFinish && !(Divides(finishDepthStep, scale) && Divides(finishWidthStep, scale))) ||
        !Divides(depthStep, scale) || !Divides(widthStep, scale))
        return 0.0;
    // The centre ring is this wide unless too small to cut round, when the rings start at the
    // centre: counted from it, the rings are never more than the pocket's.
    const double centreRadius = kCentreRingShare * config.GetToolCutWidth() / 2;
    const double range = DepthRange(config);
    double floorDepth = config.GetFinishDepth(true);
    double outerRadius = radius;
    double moves = 0.0;
    if (edgeFinish) {
        outerRadius = radius - finishWidthStep;
        const double wallLevels = Passes(range, finishDepthStep);
        floorDepth -= range / wallLevels;
        // A wall pass is three moves; the floor its start and every ring's two.
        moves += (wallLevels - 1) * kPocketRingMoves + 1 +
                 Passes(radius - centreRadius, finishWidthStep) * kCircleRingMoves;
    }
    const double levelsDepth = floorDepth - config.GetStartDepth();
    if (levelsDepth > 0 && centreRadius < outerRadius)
        moves += Passes(levelsDepth, depthStep) * Passes(outerRadius - centreRadius, widthStep) *
                 kPocketRingMoves;
    return moves;
}

// ---- a profile ----------------------------------------------------------------------------------

// The passes of every ring of a profile: its regular passes down to the finish pass, and the
// finish pass; none when its depth of cut is below the point tolerance (the road refuses it).
double ProfilePasses(const CCutToolPathConfig& config, const CCutSizeScale& scale)
{
    const double depth = DepthRange(config);
    if (!(depth > 0)) return 0.0;
    if (config.IsDragTool()) return 1.0;
    const bool useFinish = UsesFinish(config, STYLE_TYPE::SLOT);
    const double step = DepthOfCut(config, STYLE_TYPE::SLOT, false);
    if (!Divides(step, scale)) return 0.0;
    return PassesAboveFinish(depth, step, useFinish, DepthOfCut(config, STYLE_TYPE::SLOT, true)) +
           (useFinish ? 1.0 : 0.0);
}

// The points and length of a pass on the line of the cleaned-up polygon: every ring and line, a
// ring closed by its first point again. None when the outline kept too few points to cut.
struct CPassSize
{
    double points = 0.0;
    double length = 0.0;
};

CPassSize PassOnTheLine(const CDPolygonWithHoles& cleaned)
{
    CPassSize pass;
    const std::vector<CDPointSequence>& sequences = cleaned.GetSequences();
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        const CDPoint2DArray& kept = sequences[i].GetPoints();
        if (kept.empty()) {
            if (i == 0) return {};
            continue;
        }
        const bool ring = i > 0 || sequences[i].IsClosed();
        pass.points += static_cast<double>(kept.size()) + (ring ? 1.0 : 0.0);
        for (std::size_t k = 1; k < kept.size(); ++k)
            pass.length += kept[k - 1].GetDistance(kept[k]);
        if (ring) pass.length += kept.back().GetDistance(kept.front());
    }
    return pass;
}

// The ring of a profile beside its outline `distance` off, where it surely exists: outside, the
// outline grown, at least as long as twice its bounds' longer side and the growth; inside, round
// the disc the outline holds clear, where that disc is wider than the distance.
CPassSize PassBesideTheLine(const CDPolygonWithHoles& polygon, double distance, bool inside,
                            const CCutSizeScale& scale)
{
    const double slack = scale.curveTolerance + 2 * scale.pointTolerance;
    if (!inside) {
        const CDAxisAlignedRect bounds(polygon.GetOuter().GetPoints());
        const double across = std::max(bounds.GetWidth(), bounds.GetHeight());
        return {kClosedRingPoints,
                kCleanedLengthShare * 2 * (across + 2 * std::max(0.0, distance - slack))};
    }
    const double room = InscribedDisc(polygon).radius - distance - slack;
    if (!(room > 0)) return {};
    return {kClosedRingPoints, CleanedCircumference(room)};
}

}  // namespace

bool LiesAbovePart(const CCutToolPathConfig& config, double minDepthRange)
{
    return !config.IsDragTool() &&
           config.GetFinishDepth(true) - config.GetStartDepth() < minDepthRange;
}

bool IsToolTooNarrow(const CCutToolPathConfig& config, double minHalfCutWidth,
                     ENarrowestTool narrowest)
{
    if (config.IsDragTool()) return false;
    const double halfWidth = config.GetToolCutWidth() / 2;
    // Written so that a width that is not a number is too narrow too.
    const bool wideEnough =
        narrowest == ENarrowestTool::AnyWidth ? halfWidth > 0 : halfWidth >= minHalfCutWidth;
    return !wideEnough;
}

double EstimateDrillMoves(const CToolPathPiece& piece, const CCutToolPathConfig& cutting,
                          const CCutSizeScale& scale)
{
    if (LiesAbovePart(cutting, scale.minDepthRange)) return 0.0;
    // Each hole is one plunge down the whole depth, pecked when not straight (a hole has no path
    // to ramp along): its top, each peck's end, and between two pecks the way back up and down.
    const double drop = DepthRange(cutting);
    const double peck = PeckStep(cutting.GetToolDiameter(), scale.pointTolerance);
    const double pecks = std::isfinite(peck) && drop >= kShortPlunge ? std::ceil(drop / peck) : 1;
    const double hole = cutting.IsDragTool() ||
                                cutting.GetEntryPlunge() == CMillToolGeometry::PLUNGE_SIMPLE ||
                                pecks <= 1
                            ? kStraightEntryMoves
                            : kMovesPerPeck * pecks - 1;
    const std::size_t holes =
        piece.points != nullptr ? piece.points->Points.size() : piece.holes->Holes.GetCount();
    // Each hole is a run of its own, whose record weighs as much as some moves.
    return static_cast<double>(holes) * (hole + static_cast<double>(CMoveMeter::RUN_WEIGHT));
}

double EstimateRoundHolesMoves(const CToolPathPiece& piece, double holeMoves)
{
    // Each hole is a group of its own, counted whether or not its road makes anything of it; one
    // that makes moves makes at least one run beside them.
    const double run =
        holeMoves > 0 ? holeMoves + static_cast<double>(CMoveMeter::RUN_WEIGHT) : 0.0;
    return static_cast<double>(piece.holes->Holes.GetCount()) *
           (static_cast<double>(CMoveMeter::GROUP_WEIGHT) + run);
}

double EstimateCircleMoves(const CToolPathPiece& piece, const CCutToolPathConfig& cutting,
                           const CCutSizeScale& scale)
{
    const double radius = piece.circle->Circle.GetRadius();
    if (radius < kMinCircleRadius || !MakesAnything(cutting, scale, ENarrowestTool::AnyWidth))
        return 0.0;
    const bool drag = cutting.IsDragTool();
    const bool useFinish = CircleUsesFinish(cutting, scale.spindleControl);
    if (CutsSeparateRings(cutting, radius))
        return SeparateRingMoves(radius, cutting, useFinish, scale);
    if (!drag) return CircularPocketMoves(radius, cutting, useFinish, scale);
    // A drag tool scratches the rings a stepover apart one after the other.
    double stepover = 0.0;
    cutting.GetDragStepover(stepover);
    return Divides(stepover, scale) ? RingsOfCircle(radius, stepover, cutting) * kCircleRingMoves
                                    : 0.0;
}

double EstimateProfileMoves(const CToolPathPiece& piece, const CCutToolPathConfig& cutting,
                            const CCutSizeScale& scale)
{
    if (!MakesAnything(cutting, scale, ENarrowestTool::SmallestCutWidth)) return 0.0;
    const double passes = ProfilePasses(cutting, scale);
    if (!(passes > 0)) return 0.0;
    // The outline is cleaned up first, as the road does.
    CDPolygonWithHoles cleaned(*piece.polygon);
    CleanUpPolygon(cleaned, scale.pointTolerance);
    const double distance = cutting.GetOffset() + cutting.GetToolCutWidth() / 2;
    const int location = cutting.GetLocationType();
    CPassSize pass;
    if (location == CCutToolPathConfig::LOCATION_ON_LINE || std::abs(distance) <= kNoOffset) {
        pass = PassOnTheLine(cleaned);
    } else {
        // An outline of fewer than three points is refused.
        if (cleaned.GetOuter().GetPoints().size() < 3) return 0.0;
        pass = PassBesideTheLine(cleaned, std::max(distance, scale.minOffset),
                                 location == CCutToolPathConfig::LOCATION_INSIDE, scale);
    }
    return passes * RunPoints(pass.points, pass.length, scale);
}

double EstimateContourPocketMoves(const CToolPathPiece& piece, const CCutToolPathConfig& cutting,
                                  const CCutSizeScale& scale)
{
    // The walls round the disc the outline holds clear, cut down in layers of their own; one ring
    // round it at every level of the finish pass, once, and of the roughing, at every layer.
    if (!MakesAnything(cutting, scale, ENarrowestTool::SmallestCutWidth)) return 0.0;
    double manual = -1.0;
    if (!ManualStepover(cutting, kDragMinContourStepoverInches, scale, manual)) return 0.0;
    const bool drag = cutting.IsDragTool();
    const STYLE_TYPE style = drag ? STYLE_TYPE::SCRATCH : STYLE_TYPE::SLOT;
    const bool useFinish = UsesFinish(cutting, style);
    const double maxWidth =
        drag ? 2 * manual : kContourMaxWidthShare * cutting.GetToolCutWidth() / 2;
    const auto widthOf = [&](STYLE_TYPE widthStyle, bool finish) {
        return std::min(manual > 0
                            ? manual
                            : std::max(WidthOfCut(cutting, widthStyle, finish), scale.minOffset),
                        maxWidth);
    };
    const double roughWidth = widthOf(style, false);
    const double finishWidth = widthOf(style, true);
    const double wallWidth = widthOf(STYLE_TYPE::EDGE, useFinish);
    // A drag tool scratches in one pass: it has no depth of cut.
    const double roughStep = drag ? 0.0 : DepthOfCut(cutting, style, false);
    const double finishStep = drag ? 0.0 : DepthOfCut(cutting, style, true);
    const double wallStep = drag ? 0.0 : DepthOfCut(cutting, STYLE_TYPE::SLOT, useFinish);
    if (!drag && (!Divides(roughStep, scale) || !Divides(wallStep, scale) ||
                  (useFinish && !Divides(finishStep, scale))))
        return 0.0;
    if (!Divides(roughWidth, scale) || !Divides(wallWidth, scale) ||
        (useFinish && !Divides(finishWidth, scale)))
        return 0.0;

    const double room = PocketRoom(piece, scale);
    const double inset = PocketInset(cutting);
    const double first = inset + wallWidth;
    const double range = DepthRange(cutting);
    double moves = 0.0;
    if (!drag) {
        const double wall = room - inset - 2 * scale.pointTolerance;
        if (wall > 0)
            moves += (range > kSureDepthLeft ? Passes(range, wallStep) : 1.0) *
                     RunPoints(kClosedRingPoints, CleanedCircumference(wall), scale);
    }
    if (useFinish)
        moves += RingPoints(RingsRoundDisc(room, first, finishWidth, scale), kRingCorners, scale);
    const bool finishOnly = useFinish && range <= finishStep;
    if (!finishOnly) {
        const double layers = drag ? (range > kSureDepthLeft ? 1.0 : 0.0)
                                   : PassesAboveFinish(range, roughStep, useFinish, finishStep);
        moves += layers *
                 RingPoints(RingsRoundDisc(room, first, roughWidth, scale), kRingCorners, scale);
    }
    return moves;
}

double EstimateZigZagPocketMoves(const CToolPathPiece& piece, const CCutToolPathConfig& cutting,
                                 const CCutSizeScale& scale)
{
    // The lines across the disc the outline holds clear, at every layer of the roughing and once
    // in the finish pass. The region the lines fill lies the tool's offset inside the outline (or
    // grows outside it), the finish's width further in where a finish or an extra edge pass runs
    // round it.
    if (!MakesAnything(cutting, scale, ENarrowestTool::SmallestCutWidth)) return 0.0;
    double manual = -1.0;
    if (!ManualStepover(cutting, kDragMinZigZagSpacingInches, scale, manual)) return 0.0;
    const bool drag = cutting.IsDragTool();
    const STYLE_TYPE style = drag ? STYLE_TYPE::SCRATCH : STYLE_TYPE::SLOT;
    const bool useFinish = UsesFinish(cutting, style);
    const double radius = cutting.GetToolCutWidth() / 2;
    const double maxSpacing = kZigZagMaxSpacingShare * 2 * radius;
    const bool extraEdge = !drag && cutting.GetExtraEdgeFinishPass() && !(manual > 0);
    const bool boundary = cutting.GetZigZagBoundary() || extraEdge;
    double roughSpacing = manual;
    double finishSpacing = manual;
    if (manual > 0) {
        // A drag tool scratches lines rather than clearing an area: its spacing is kept.
        if (!drag)
            roughSpacing = finishSpacing = std::min(manual, std::max(maxSpacing, scale.minOffset));
    } else {
        roughSpacing = std::clamp(WidthOfCut(cutting, style, false), scale.minOffset, maxSpacing);
        finishSpacing = std::clamp(WidthOfCut(cutting, style, true), scale.minOffset, maxSpacing);
        if (useFinish && !boundary) roughSpacing = finishSpacing;
    }
    // A drag tool scratches in one pass: it has no depth of cut.
    const double roughStep =
        drag ? DepthRange(cutting) + kDragPassMargin : DepthOfCut(cutting, style, false);
    const double finishStep = drag ? 0.0 : DepthOfCut(cutting, style, true);
    if (!drag &&
        (!Divides(roughStep, scale) || ((useFinish || extraEdge) && !Divides(finishStep, scale))))
        return 0.0;

    // How far the region lies inside the outline, at most: the offset of the tool's side, and the
    // finish's width more where a finish or an extra edge pass runs round the lines.
    const double side = PocketInset(cutting);
    const double edge =
        !(manual > 0) && (extraEdge || (useFinish && boundary)) ? finishSpacing : 0.0;
    const double room = PocketRoom(piece, scale);
    const double sets = cutting.GetZigZagCrosshatch() ? 2.0 : 1.0;
    const double range = DepthRange(cutting);
    const double layers =
        drag ? 1.0 : Passes(range - (useFinish ? std::min(finishStep, range) : 0.0), roughStep);
    double moves = layers * LinesAcrossDisc(room - side - edge, roughSpacing, sets, scale);
    if (useFinish)
        moves +=
            LinesAcrossDisc(room - side - (extraEdge ? edge : 0.0), finishSpacing, sets, scale);
    return moves;
}
