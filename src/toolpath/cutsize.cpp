// The estimates of what each road would make of a piece: the layers it cuts down in, times the
// passes it makes across each layer, the moves of each pass and those of its entry.
#include "toolpath/cutsize.h"

#include "core/constants.h"
#include "cuts/cutrepresentation.h"
#include "geometry/axisalignedrect.h"
#include "geometry/circle.h"
#include "toolpath/adjustmentsurface.h"
#include "toolpath/generatorlimits.h"
#include "toolpath/movemeter.h"
#include "toolpath/toolpathstrategy.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using namespace TOOLPATH_GENERATION;
using TOOL_CONSTANTS::STYLE_TYPE;

// A straight entry: the move down to the run's first point and that point.
constexpr double kStraightEntryMoves = 2.0;
// A peck goes down, back up and down again to where it left off.
constexpr double kMovesPerPeck = 3.0;
// A full circle is its start, its centre and the move that leaves it.
constexpr double kMovesPerCircle = 3.0;
// The fewest points an offset ring has.
constexpr double kFewestRingPoints = 4.0;
// A holding tab raises a pass over it: the vertices at both ends of its stretch, and a climb and a
// descent (two of each on a ramped tab).
constexpr double kMovesPerTab = 6.0;
// An offset merges the points of its input within this share of its tolerance.
constexpr double kOffsetMergeShare = 0.1;
// Linked zig-zag lines follow about this share of the outline (the shorter way between the ends
// of two lines, on alternate sides).
constexpr double kLinkShare = 0.5;

// A step as the generator takes it: never finer than the point tolerance (a finer step of cut is
// refused when the cut is made, which is not the estimate's business), and never not a number.
double Step(double step, const CCutSizeScale& scale)
{
    return step >= scale.pointTolerance ? step : scale.pointTolerance;
}

double DepthRange(const CCutToolPathConfig& config)
{
    return std::max(0.0, config.GetFinishDepth(true) - config.GetStartDepth());
}

// The layers of the depth range in steps of at most step; a drag tool scratches in one.
double DepthLayers(const CCutToolPathConfig& config, double step, const CCutSizeScale& scale)
{
    if (config.IsDragTool()) return 1.0;
    return std::max(1.0, std::ceil((DepthRange(config) - kPassEpsilon) / Step(step, scale)));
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

// The slot depth of cut of the regular layers, as the generator steps it.
double LayerStep(const CCutToolPathConfig& config, const CCutSizeScale& scale)
{
    return config.IsDragTool() ? DepthRange(config)
                               : Step(DepthOfCut(config, STYLE_TYPE::SLOT, false), scale);
}

// The regular layers of a cut, with one more for its finish pass.
double CutLayers(const CCutToolPathConfig& config, const CCutSizeScale& scale)
{
    return DepthLayers(config, LayerStep(config, scale), scale) +
           (UsesFinish(config, STYLE_TYPE::SLOT) ? 1.0 : 0.0);
}

// The moves of pecks down `drop`.
double PeckMoves(const CCutToolPathConfig& config, double drop, const CCutSizeScale& scale)
{
    const double peck = PeckStep(config.GetToolDiameter(), scale.pointTolerance);
    if (!std::isfinite(peck)) return kStraightEntryMoves;
    return kStraightEntryMoves + kMovesPerPeck * std::ceil(drop / peck);
}

// The moves of one entry down `drop` onto a path of `density` points a unit of length, by the
// configuration's plunge type: straight, pecked, or a ramp to and fro along the path's start (at
// most kRampDiameters tool diameters of it) at the ramp angle, as many times as the drop needs.
double EntryMoves(const CCutToolPathConfig& config, double drop, double density,
                  const CCutSizeScale& scale)
{
    if (config.IsDragTool()) return kStraightEntryMoves;
    switch (config.GetEntryPlunge()) {
    case CMillToolGeometry::PLUNGE_CHIP_CLEAR:
        return PeckMoves(config, drop, scale);
    case CMillToolGeometry::PLUNGE_RAMP: {
        if (config.GetRampAngle(true) > kStraightPlungeAngle) return kStraightEntryMoves;
        const double slope = std::tan(RampAngle(config.GetRampAngle(true)));
        const double stretch =
            std::min(kRampDiameters * config.GetToolDiameter(), drop / slope / 2);
        if (!(stretch > scale.pointTolerance)) return PeckMoves(config, drop, scale);
        const double passes = std::ceil(drop / (2 * stretch * slope));
        return kStraightEntryMoves + 2 * passes * (1 + stretch * density);
    }
    default:
        return kStraightEntryMoves;
    }
}

// The moves of a run of `points` points and `length` long (across the part); on an adjustment
// surface every stretch of the run lifted onto it (its length across times the surface's stretch)
// longer than the surface step is divided.
double RunMoves(double points, double length, const CCutSizeScale& scale)
{
    return scale.surfaceStep > 0
               ? std::max(points, length * scale.surfaceStretch / scale.surfaceStep)
               : points;
}

// The points a contour keeps when it is thinned within the tolerance: a point is kept where no
// straight line from the last one kept passes within the tolerance of every point since, nor
// turns less than maxTurn from the first (the sleeve of Zhao and Saalfeld, one pass over the
// points), as the generator's clean-up and thinning of contours keep them.
double ThinnedPoints(const CDPoint2DArray& points, double tolerance, double maxTurn)
{
    if (points.size() < 3) return static_cast<double>(points.size());
    constexpr double kNone = std::numeric_limits<double>::infinity();
    double kept = 1.0;
    CDPoint2D anchor = points.front();
    double reference = kNone;
    double low = -kNone;
    double high = kNone;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const CDPoint2D& point = points[i];
        const double dx = point.x - anchor.x;
        const double dy = point.y - anchor.y;
        const double distance = std::hypot(dx, dy);
        if (distance <= tolerance) continue;
        const double direction = std::atan2(dy, dx);
        if (reference == kNone) reference = direction;
        double relative = direction - reference;
        if (relative > std::numbers::pi) relative -= 2 * std::numbers::pi;
        if (relative < -std::numbers::pi) relative += 2 * std::numbers::pi;
        const double spread = std::asin(tolerance / distance);
        low = std::max(low, relative - spread);
        high = std::min(high, relative + spread);
        if (low <= high && std::abs(relative) <= maxTurn) continue;
        // No line from the anchor fits: the point before this one is kept and becomes it.
        kept += 1;
        anchor = points[i - 1];
        reference = kNone;
        low = -kNone;
        high = kNone;
        --i;
    }
    return kept + 1;
}

// What the estimates read of a piece's polygon.
struct CShapeMeasures
{
    double area = 0.0;
    double perimeter = 0.0;
    // Of every ring as the generator keeps it (thinned), each closed by its first point again.
    double points = 0.0;
    double rings = 0.0;
    double holes = 0.0;
    double width = 0.0;
    double height = 0.0;

    // Points a unit of length along the rings.
    [[nodiscard]] double Density() const { return perimeter > 0 ? points / perimeter : 0.0; }
};

// The points a contour keeps when every point within `distance` of the last one kept is merged
// into it, as an offset merges them before it offsets (polylineoffset.h).
double MergedPoints(const CDPoint2DArray& points, double distance)
{
    if (points.empty()) return 0.0;
    double kept = 1.0;
    const double distanceSquared = distance * distance;
    CDPoint2D last = points.front();
    for (const CDPoint2D& point : points) {
        if (point.GetDistanceSquared(last) <= distanceSquared) continue;
        kept += 1;
        last = point;
    }
    return kept;
}

// The points of each ring as the generator keeps them.
using CKeptPoints = std::function<double(const CDPoint2DArray&)>;

// The measures of the polygon, its points as `kept` gives them.
CShapeMeasures Measure(const CDPolygonWithHoles& polygon, const CKeptPoints& kept)
{
    CShapeMeasures measures;
    measures.area = polygon.GetArea();
    for (const CDPointSequence& ring : polygon.GetSequences()) {
        measures.perimeter += ring.GetLength();
        measures.points += kept(ring.GetPoints()) + 1;
        measures.rings += 1;
    }
    measures.holes = static_cast<double>(polygon.GetHoleCount());
    const CDAxisAlignedRect bounds(polygon.GetOuter().GetPoints());
    measures.width = bounds.GetWidth();
    measures.height = bounds.GetHeight();
    return measures;
}

// The measures of the region whose edge lies `inset` inside the polygon's (outside it for a
// negative inset), where the centre of a pocket's tool runs (exact for a convex polygon, by
// Steiner's formula; near enough for others): nothing when the tool does not fit.
CShapeMeasures Inset(const CShapeMeasures& measures, double inset)
{
    if (inset == 0.0) return measures;
    CShapeMeasures inner = measures;
    inner.width = measures.width - 2 * inset;
    inner.height = measures.height - 2 * inset;
    if (!(inner.width > 0 && inner.height > 0)) return {};
    inner.perimeter = std::max(0.0, measures.perimeter - 2 * std::numbers::pi * inset);
    inner.area = std::max(0.0, measures.area - measures.perimeter * inset +
                                   std::numbers::pi * inset * inset);
    inner.points =
        measures.perimeter > 0 ? measures.points * inner.perimeter / measures.perimeter : 0.0;
    return inner;
}

// The holding tabs the cut's own positions put on the piece (none without tabs).
double TabsOf(const CToolPathPiece& piece, const CCutToolPathConfig& cutting)
{
    const CToolPathTabHolders& holders = cutting.GetTabHolders();
    if (!cutting.GetUseTabs() || piece.polygonIndex < 0 ||
        piece.polygonIndex >= holders.GetPositionArrays().GetSize())
        return 0.0;
    double tabs = 0.0;
    for (const auto& contour : holders.GetPolygonPositions(piece.polygonIndex))
        tabs += static_cast<double>(contour.size());
    return tabs;
}

// How far inside the outline the centre of a pocket's tool runs (negative: outside it, where a
// pocket beside the outline reaches).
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

// The polygon a pocket piece clears: its own, or a filled circle's at the machine's tolerance (as
// the pocket road makes it).
CDPolygonWithHoles PocketPolygon(const CToolPathPiece& piece, const CCutSizeScale& scale)
{
    if (piece.polygon != nullptr) return *piece.polygon;
    CDPolygonWithHoles disc;
    disc.SetClosedFilled(true, true);
    piece.circle->Circle.GetPolygon(disc.GetOuter().GetPoints(), EToleranceKind::Machine,
                                    scale.units, false);
    return disc;
}

// The width of the outline across lines that run at angle (radians from the x axis).
double ExtentAcross(const CDPoint2DArray& outline, double angle)
{
    const double nx = -std::sin(angle);
    const double ny = std::cos(angle);
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    for (const CDPoint2D& point : outline) {
        const double across = point.x * nx + point.y * ny;
        low = std::min(low, across);
        high = std::max(high, across);
    }
    return outline.empty() ? 0.0 : high - low;
}

// The crossings of the polygon's rings with lines at angle (radians from the x axis) spacing
// apart: each edge crosses as many lines as it spans across them (one pass over the edges).
double CrossingsAcross(const CDPolygonWithHoles& polygon, double angle, double spacing)
{
    const double nx = -std::sin(angle);
    const double ny = std::cos(angle);
    double spanned = 0.0;
    for (const CDPointSequence& ring : polygon.GetSequences()) {
        const CDPoint2DArray& points = ring.GetPoints();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const CDPoint2D& a = points[i];
            const CDPoint2D& b = points[(i + 1) % points.size()];
            spanned += std::abs((b.x - a.x) * nx + (b.y - a.y) * ny);
        }
    }
    return spanned / spacing;
}

// The points of a circle of the radius as a ring of the circle road or a filled circle's polygon
// has them (CDCircle::GetPolygon at the machine's tolerance).
double CirclePoints(double radius, const CCutSizeScale& scale)
{
    CDPoint2DArray points;
    CDCircle(CDPoint2D(), radius).GetPolygon(points, EToleranceKind::Machine, scale.units, false);
    return static_cast<double>(points.size());
}

// The points the round joins of an offset by distance add to a ring, turning a full circle in all
// (polylineoffset.h: an angle of asin(tolerance / distance) between join points, at most 30
// degrees).
double JoinPoints(double distance, const CCutSizeScale& scale)
{
    const double tolerance = Step(scale.curveTolerance, scale);
    if (!(distance > 0)) return 0.0;
    return std::ceil(2 * std::numbers::pi / std::asin(std::min(tolerance / distance, 0.5)));
}

// The stepover a pocket sets by hand: a drag tool's own, or the configuration's when it uses
// one; none (-1) when the widths of cut of the tool's settings are used.
double ManualStepover(const CCutToolPathConfig& config)
{
    double stepover = -1.0;
    if (config.IsDragTool())
        config.GetDragStepover(stepover);
    else if (config.GetUseStepover())
        stepover = config.GetStepover();
    return stepover;
}

}  // namespace

double EstimateSurfaceStretch(const CAdjustmentSurface& surface, const CToolPathPiece& piece,
                              double margin)
{
    // A grid fine enough to find a steep rim, cheap against the piece's own points.
    constexpr int kCells = 32;
    CDAxisAlignedRect bounds;
    if (piece.holes != nullptr) {
        // A pattern spreads over its holes, the circle of each as far round its centre as the
        // pattern's circle round the origin.
        CDPoint2DArray outermost;
        piece.holes->Holes.GetOutermost(outermost);
        bounds.SetFromPoints(outermost);
        if (piece.polygon != nullptr)
            margin += CDAxisAlignedRect(piece.polygon->GetOuter().GetPoints()).GetWidth() / 2;
    } else if (piece.polygon != nullptr) {
        bounds.SetFromPoints(piece.polygon->GetOuter().GetPoints());
    } else if (piece.circle != nullptr) {
        const double diameter = 2 * piece.circle->Circle.GetRadius();
        bounds.SetFromCenter(piece.circle->Circle.GetOrigin(), diameter, diameter);
    } else {
        bounds.SetFromPoints(piece.points->Points);
    }
    const double x0 = bounds.GetEdge(CDAxisAlignedRect::EDGE_LEFT) - margin;
    const double y0 = bounds.GetEdge(CDAxisAlignedRect::EDGE_BOTTOM) - margin;
    const double dx = (bounds.GetWidth() + 2 * margin) / kCells;
    const double dy = (bounds.GetHeight() + 2 * margin) / kCells;
    const auto index = [](int i, int j) { return static_cast<std::size_t>(j * (kCells + 1) + i); };
    std::vector<double> heights(index(kCells, kCells) + 1, 0.0);
    std::vector<bool> on(heights.size(), false);
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i)
            on[index(i, j)] = surface.GetHeight(x0 + i * dx, y0 + j * dy, heights[index(i, j)]);
    // The runs spread over the piece: the stretch of the surface on average, over the cells that
    // lie on it (beyond its rim the runs stay flat).
    const auto slope = [&](std::size_t a, std::size_t b, double step) {
        return step > 0 ? (heights[b] - heights[a]) / step : 0.0;
    };
    double stretched = 0.0;
    double cells = 0.0;
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            const std::size_t corner = index(i, j);
            if (!on[corner] || !on[index(i + 1, j)] || !on[index(i, j + 1)]) continue;
            const double across = slope(corner, index(i + 1, j), dx);
            const double up = slope(corner, index(i, j + 1), dy);
            stretched += std::sqrt(1 + across * across + up * up);
            cells += 1;
        }
    return cells > 0 ? stretched / cells : 1.0;
}

double EstimateDrillMoves(const CToolPathPiece& piece, const CCutToolPathConfig& cutting,
                          const CCutSizeScale& scale)
{
    // Each hole is one plunge down the whole depth, pecked when not straight (a hole has no path
    // to ramp along): its top, each peck's end, and between two pecks the way back up and down.
    const double drop = DepthRange(cutting);
    const double peck = PeckStep(cutting.GetToolDiameter(), scale.pointTolerance);
    const double pecks = std::isfinite(peck) && drop >= kShortPlunge ? std::ceil(drop / peck) : 1;
    const double hole = cutting.IsDragTool() ||
                                cutting.GetEntryPlunge() == CMillToolGeometry::PLUNGE_SIMPLE ||
                                pecks <= 1
                            ? kStraightEntryMoves
                            : 3 * pecks - 1;
    const std::size_t holes =
        piece.points != nullptr ? piece.points->Points.size() : piece.holes->Holes.GetCount();
    // Each hole is a run of its own, whose record weighs as much as some moves.
    return static_cast<double>(holes) * (hole + static_cast<double>(CMoveMeter::RUN_WEIGHT));
}

double EstimateRoundHolesMoves(const CToolPathPiece& piece, double holeMoves)
{
    // Each hole is a group of its own with at least one run, beside the moves of its circle.
    return static_cast<double>(piece.holes->Holes.GetCount()) *
           (holeMoves + static_cast<double>(CMoveMeter::GROUP_WEIGHT + CMoveMeter::RUN_WEIGHT));
}

double EstimateCircleMoves(const CToolPathPiece& piece, const CCutToolPathConfig& cutting,
                           const CCutSizeScale& scale)
{
    const double radius = piece.circle->Circle.GetRadius();
    const bool drag = cutting.IsDragTool();
    const bool finish = UsesFinish(cutting, STYLE_TYPE::SLOT);
    const double width = cutting.GetToolCutWidth();
    const bool pocket =
        cutting.GetFilled() && cutting.GetUseConnectedPaths() && !drag &&
        !cutting.GetUseStepover() &&
        !(cutting.GetToolEndType() == CMillToolGeometry::END_FLAT && 2 * radius <= width);
    if (pocket) {
        // A circular pocket: a small ring at the centre cut down point by point, then full
        // circles a width of cut apart out to the radius at every level; the walls and the floor
        // in finish passes.
        const double centreRadius = kCentreRingShare * width / 2;
        const double centre = std::min(CirclePoints(centreRadius, scale),
                                       2 * std::numbers::pi * centreRadius / scale.pointTolerance);
        const double ringsOf =
            (radius - centreRadius) / Step(WidthOfCut(cutting, STYLE_TYPE::EDGE, finish), scale) +
            1;
        const double slotStep = DepthOfCut(cutting, STYLE_TYPE::SLOT, false);
        const double edgeStep = DepthOfCut(cutting, STYLE_TYPE::EDGE, false);
        double moves = DepthLayers(cutting, slotStep, scale) * centre +
                       DepthLayers(cutting, edgeStep, scale) * ringsOf * kMovesPerCircle;
        if (finish)
            moves +=
                centre + (DepthLayers(cutting, DepthOfCut(cutting, STYLE_TYPE::EDGE, true), scale) +
                          ringsOf) *
                             kMovesPerCircle;
        return moves;
    }
    // Rings a stepover apart out to the radius (one when not filled), each a full circle per
    // layer with its own entry (a ramp runs along the ring's polygon), the last layer once more
    // in the finish pass.
    double rings = 1.0;
    if (cutting.GetFilled()) {
        double stepover = ManualStepover(cutting);
        if (!(stepover > 0)) stepover = WidthOfCut(cutting, STYLE_TYPE::SLOT, false);
        rings = std::ceil(radius / Step(stepover, scale)) + 1;
    }
    const double density =
        radius > 0 ? CirclePoints(radius, scale) / (2 * std::numbers::pi * radius) : 0.0;
    const double step = LayerStep(cutting, scale);
    const double ring = kMovesPerCircle + EntryMoves(cutting, step, density, scale);
    return (DepthLayers(cutting, step, scale) + (finish ? 1.0 : 0.0)) * rings * ring;
}

double EstimateProfileMoves(const CToolPathPiece& piece, const CCutToolPathConfig& cutting,
                            const CCutSizeScale& scale)
{
    // Every ring once per layer with its entry, and once more in the finish pass; beside the line
    // the ring gains the arcs of its offset, and holding tabs raise it.
    // The clean-up drops points within the point tolerance and points straight on.
    const CShapeMeasures measures = Measure(*piece.polygon, [&scale](const CDPoint2DArray& points) {
        return ThinnedPoints(points, scale.pointTolerance, std::acos(kStraightCosine));
    });
    double arcs = 0.0;
    if (cutting.GetLocationType() != CCutToolPathConfig::LOCATION_ON_LINE)
        arcs = JoinPoints(cutting.GetOffset() + cutting.GetToolCutWidth() / 2, scale);
    const double tabs = TabsOf(piece, cutting) * kMovesPerTab;
    const double layer =
        RunMoves(measures.points + measures.rings * arcs + tabs, measures.perimeter, scale) +
        measures.rings * EntryMoves(cutting, LayerStep(cutting, scale), measures.Density(), scale);
    return CutLayers(cutting, scale) * layer;
}

double EstimateContourPocketMoves(const CToolPathPiece& piece, const CCutToolPathConfig& cutting,
                                  const CCutSizeScale& scale)
{
    // Rings a width of cut apart fill the area: their length is the area over the width, with
    // as many points along it as the outline has (thinned within half the curve tolerance before
    // its rings are offset), over the region the tool's centre reaches.
    // The roughing cuts them at every layer, the finish pass once; the walls are cut down in
    // layers of their own.
    const CShapeMeasures measures =
        Inset(Measure(PocketPolygon(piece, scale),
                      [&scale](const CDPoint2DArray& points) {
                          return ThinnedPoints(points, scale.curveTolerance / 2, std::numbers::pi);
                      }),
              PocketInset(cutting));
    if (!(measures.perimeter > 0)) return 0.0;
    const bool drag = cutting.IsDragTool();
    const bool finish = UsesFinish(cutting, STYLE_TYPE::SLOT);
    const double radius = cutting.GetToolCutWidth() / 2;
    const double manual = ManualStepover(cutting);
    const double density = measures.Density();
    const double step = LayerStep(cutting, scale);
    const auto levelMoves = [&](bool finishWidth) {
        double width = manual;
        if (!(width > 0))
            width = std::min(
                std::max(WidthOfCut(cutting, STYLE_TYPE::SLOT, finishWidth), scale.minOffset),
                kContourMaxWidthShare * radius);
        width = Step(width, scale);
        const double levels = std::min(measures.width, measures.height) / (2 * width) + 1;
        // The rings fill the area a width apart; an offset keeps every point of the ring it is
        // made from, so a ring that winds in and out (a star, a gear) holds nearly all the
        // outline's points however short it grows.
        const double length = measures.area / width + measures.perimeter;
        const double ringPoints = std::max(length * density, levels * measures.points);
        // Beside the outline the levels outside it round its corners.
        double joins = 0.0;
        if (cutting.GetLocationType() == CCutToolPathConfig::LOCATION_OUTSIDE) {
            joins = (std::ceil((radius + cutting.GetOffset()) / width) + 1) *
                    JoinPoints(radius + cutting.GetOffset(), scale);
        }
        const double runs = (measures.holes + 1) * (cutting.GetUseConnectedPaths() ? 1.0 : levels);
        return RunMoves(ringPoints + kFewestRingPoints * levels * (measures.holes + 1) + joins,
                        length, scale) +
               runs * EntryMoves(cutting, step, density, scale);
    };
    double moves = DepthLayers(cutting, step, scale) * levelMoves(false);
    if (finish) moves += levelMoves(true);
    if (!drag) {
        const double wallStep = Step(DepthOfCut(cutting, STYLE_TYPE::SLOT, finish), scale);
        moves += DepthLayers(cutting, wallStep, scale) *
                 (RunMoves(measures.points, measures.perimeter, scale) +
                  measures.rings * EntryMoves(cutting, wallStep, density, scale));
    }
    return moves;
}

double EstimateZigZagPocketMoves(const CToolPathPiece& piece, const CCutToolPathConfig& cutting,
                                 const CCutSizeScale& scale)
{
    // Lines a spacing apart across the pocket, each crossing it once for every island beside
    // the outline, two moves each, linked along the outline, at every layer of the roughing and
    // once in the finish pass; boundary contours round it cut down in layers of their own. The
    // boundary and the links follow the outline's offset, which keeps its points but those it
    // merges.
    const CDPolygonWithHoles polygon = PocketPolygon(piece, scale);
    const double inset = PocketInset(cutting);
    const CShapeMeasures measures =
        Inset(Measure(polygon,
                      [&scale](const CDPoint2DArray& points) {
                          return MergedPoints(points, kOffsetMergeShare * scale.curveTolerance);
                      }),
              inset);
    if (!(measures.perimeter > 0)) return 0.0;
    const bool drag = cutting.IsDragTool();
    const bool finish = UsesFinish(cutting, STYLE_TYPE::SLOT);
    const double manual = ManualStepover(cutting);
    const bool extra = !drag && cutting.GetExtraEdgeFinishPass() && !(manual > 0);
    const bool linked = !(manual > 0) || cutting.GetUseConnectedPaths();
    const double angle = cutting.GetZigZagAngle() * std::numbers::pi / 180;
    const CDPoint2DArray& outline = polygon.GetOuter().GetPoints();
    const double step = LayerStep(cutting, scale);
    // A line's entry ramps along the line itself (two points).
    const double longest = std::max(measures.width, measures.height);
    const double lineDensity = longest > 0 ? 2 / longest : 0.0;
    const auto fillMoves = [&](bool finishWidth) {
        double spacing = manual;
        if (!(spacing > 0))
            spacing = std::clamp(
                WidthOfCut(cutting, STYLE_TYPE::SLOT, finishWidth), scale.minOffset,
                std::max(scale.minOffset, kZigZagMaxSpacingShare * cutting.GetToolCutWidth()));
        spacing = Step(spacing, scale);
        // A line is cut once between each two crossings of the outline: a comb, a gear or a
        // wavy edge cuts it into as many pieces as it has features across it. The crossings are
        // those of the outline, over the share of its extent that the inset region keeps.
        const auto segmentsAcross = [&](double direction) {
            const double across = ExtentAcross(outline, direction);
            const double kept = std::max(0.0, across - 2 * inset);
            const double lines = kept / spacing + 1;
            const double crossings = CrossingsAcross(polygon, direction, spacing);
            return std::max(lines, across > 0 ? crossings / 2 * kept / across : 0.0);
        };
        double segments = segmentsAcross(angle);
        if (cutting.GetZigZagCrosshatch()) segments += segmentsAcross(angle + std::numbers::pi / 2);
        const double runs = linked ? measures.holes + 1 : segments;
        return RunMoves(2 * segments + (linked ? kLinkShare * measures.points : 0.0),
                        measures.area / spacing + measures.perimeter, scale) +
               runs * EntryMoves(cutting, step, lineDensity, scale);
    };
    double moves = DepthLayers(cutting, step, scale) * fillMoves(false);
    if (finish) moves += fillMoves(true);
    if (cutting.GetZigZagBoundary() || extra) {
        // The roughing's boundary goes down by the roughing's depth of cut; the finish's and the
        // extra edge pass's by the finish's.
        const double finishStep = Step(DepthOfCut(cutting, STYLE_TYPE::SLOT, true), scale);
        const double laps = DepthLayers(cutting, step, scale) +
                            (finish || extra ? DepthLayers(cutting, finishStep, scale) : 0.0) +
                            (extra ? DepthLayers(cutting, finishStep, scale) : 0.0);
        moves += laps * (RunMoves(measures.points, measures.perimeter, scale) +
                         measures.rings * EntryMoves(cutting, step, measures.Density(), scale));
    }
    return moves;
}
