/*
 * Turns cuts into flattened polygons and answers questions about them: bounding box, area, overlap
 * and drawing direction. Contour walks a line cut's segments into points within the flatness fixed
 * at construction, and Polygons builds on it, calling itself for the members of a combination.
 * Boolean work goes through Combine, which throws CClipFailure on failure, so Polygons, Box and
 * Overlaps can throw it too. Apart from the flatness, the methods share no state and need no call
 * order.
 */
#include "filters/aiimportgeometry.h"

#include "cuts/combinedcut.h"
#include "cuts/cutrepresentation.h"
#include "cuts/linecut.h"
#include "geometry/booleanops.h"
#include "geometry/clipfailure.h"
#include "geometry/cubicspline.h"
#include "geometry/line2d.h"
#include "geometry/pathsequence.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The finest flattening taken: below it the pieces would only grow in number, not in accuracy
// worth having for deciding overlaps (points).
constexpr double kFinestFlatness = 1e-4;

// Appends the end points of the pieces of a cubic Bezier curve cut at equal parameter steps, as
// many as Wang's formula asks for the pieces to stay within flatness of the curve:
// n = sqrt(3/4 * M / flatness), M the largest second difference of the control points.
void FlattenCurve(const CDCubicSpline& spline, double flatness, CDPoint2DArray& out)
{
    const auto p = spline.GetPoints();
    double largest = 0.0;
    // Four control points give two second differences. Evenly spaced points on a straight line
    // make both zero, so the count below starts at 0 and is raised to one piece.
    for (std::size_t i = 0; i + 2 < p.size(); ++i)
        largest =
            std::max(largest, std::hypot(p[i].GetX() - 2.0 * p[i + 1].GetX() + p[i + 2].GetX(),
                                         p[i].GetY() - 2.0 * p[i + 1].GetY() + p[i + 2].GetY()));
    // With a largest difference of 8 and a flatness of 0.01, sqrt(0.75 * 8 / 0.01) is about 24.5,
    // so 25 pieces are wanted. The cap of 1e6 comes before the cast because converting a double
    // beyond the range of int is undefined; an infinite count falls back to one straight piece.
    const double wanted = std::ceil(std::sqrt(0.75 * largest / flatness));
    const int pieces = std::isfinite(wanted) ? std::clamp(static_cast<int>(std::min(wanted, 1e6)),
                                                          1, CAIImportGeometry::MAX_CURVE_PIECES)
                                             : 1;
    // Starts at 1 because the caller has already stored the curve's start point.
    for (int i = 1; i < pieces && out.size() < CDPathSequence::MAX_POINTS; ++i) {
        // The Bernstein form of the curve point at t.
        const double t = static_cast<double>(i) / pieces;
        const double u = 1.0 - t;
        const std::array<double, 4> weights{u * u * u, 3.0 * u * u * t, 3.0 * u * t * t, t * t * t};
        double x = 0.0;
        double y = 0.0;
        for (std::size_t k = 0; k < 4; ++k) {
            x += weights[k] * p[k].GetX();
            y += weights[k] * p[k].GetY();
        }
        out.push_back(CDPoint2D(x, y));
    }
    // The end is copied, not evaluated, so the next segment joins it without rounding error, even
    // if the point limit ended the loop early.
    out.push_back(p[3]);
}

// Twice the signed area the points enclose (positive counter-clockwise).
[[nodiscard]] double DoubleSignedArea(const CDPoint2DArray& points)
{
    // The modulo joins the last point back to the first, so the start need not be repeated. The
    // unit square (0,0), (1,0), (1,1), (0,1) sums to 2, and an empty array gives 0.
    double sum = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CDPoint2D& a = points[i];
        const CDPoint2D& b = points[(i + 1) % points.size()];
        sum += a.GetX() * b.GetY() - b.GetX() * a.GetY();
    }
    return sum;
}

void Append(CPolygonObjectsArray& to, CPolygonObjectsArray&& from)
{
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace

// The lower bound also turns zero, negative and non-finite values into a usable flatness, which
// FlattenCurve needs as its divisor.
CAIImportGeometry::CAIImportGeometry(double flatness)
    : m_flatness(std::isfinite(flatness) ? std::max(flatness, kFinestFlatness) : kFinestFlatness)
{}

CDPoint2DArray CAIImportGeometry::Contour(const CLineCut& line) const
{
    CDPoint2DArray points;
    CDPoint2D start;
    if (!line.GetStartPoint(start)) return points;
    points.push_back(start);
    // Each straight or cubic segment adds only what follows its start, since the previous end is
    // already stored. Once the point limit is reached, the remaining segments are left out.
    for (const auto& segment : line.GetSegments()) {
        if (points.size() >= CDPathSequence::MAX_POINTS) break;
        if (const auto* straight = dynamic_cast<const CDLine2D*>(segment.get())) {
            points.push_back(straight->GetEnd());
        } else if (const auto* spline = dynamic_cast<const CDCubicSpline*>(segment.get())) {
            FlattenCurve(*spline, m_flatness, points);
        } else {
            // Imports make only lines and curves; any other piece keeps its own flattening.
            segment->GetPolygon(points, EToleranceKind::Fine, ELengthUnit::Inches, true);
        }
    }
    return points;
}

CPolygonObjectsArray CAIImportGeometry::Polygons(const CBaseCut& cut) const
{
    CPolygonObjectsArray polygons;
    if (const auto* line = dynamic_cast<const CLineCut*>(&cut)) {
        // An open line encloses nothing, so it yields no polygon and adds nothing to a combination
        // it belongs to.
        if (!line->IsClosed()) return polygons;
        CDPolygonWithHoles polygon;
        polygon.GetOuter().GetPoints() = Contour(*line);
        polygon.GetOuter().SetClosedFilled(true, true);
        polygon.SetOutlineWinding(CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
        polygons.push_back(std::move(polygon));
        return polygons;
    }
    if (const auto* combination = dynamic_cast<const CCombinedCut*>(&cut)) {
        // The same combination of the members' areas the combination makes of its own.
        CPolygonObjectsArray targets;
        for (const CSharedPointerWContainer& target : combination->GetTargets())
            if (const CBaseCut* member = target->PeekCut()) Append(targets, Polygons(*member));
        CPolygonObjectsArray clips;
        for (const CSharedPointerWContainer& clip : combination->GetClips())
            if (const CBaseCut* member = clip->PeekCut()) Append(clips, Polygons(*member));
        // The choice looks at the clip list itself, not at the polygons it produced: clips that
        // are all open lines still use the combination's own type. With no clips, the targets are
        // simply united.
        const int operation = combination->GetClips().empty() ? CBooleanOps::OPERATION_ADD
                                                              : combination->GetCombineType();
        Combine(operation, targets, clips, polygons);
        return polygons;
    }
    std::vector<CCutPolygonRep> representations;
    cut.GetPolygonRepresentations(representations, EToleranceKind::Fine, true);
    for (CCutPolygonRep& representation : representations)
        Append(polygons, std::move(representation.Polygons));
    return polygons;
}

CDAxisAlignedRect CAIImportGeometry::Box(const CBaseCut& cut) const
{
    // Lines are measured from their contour because Polygons returns nothing for an open one,
    // which still has an extent.
    if (const auto* line = dynamic_cast<const CLineCut*>(&cut)) {
        const CDPoint2DArray points = Contour(*line);
        return points.empty() ? CDAxisAlignedRect() : CDAxisAlignedRect(points);
    }
    CDAxisAlignedRect box;
    for (const CDPolygonWithHoles& polygon : Polygons(cut))
        if (!polygon.GetOuter().GetPoints().empty())
            box |= CDAxisAlignedRect(polygon.GetOuter().GetPoints());
    return box;
}

// A plain sum over the list: polygons that overlap each other count their shared part more than
// once.
double CAIImportGeometry::Area(const CPolygonObjectsArray& polygons)
{
    double area = 0.0;
    for (const CDPolygonWithHoles& polygon : polygons)
        area += polygon.GetArea();
    return area;
}

double CAIImportGeometry::OutlineArea(const CPolygonObjectsArray& polygons)
{
    double area = 0.0;
    for (const CDPolygonWithHoles& polygon : polygons)
        area += polygon.GetOutlineArea();
    return area;
}

bool CAIImportGeometry::Overlaps(const CPolygonObjectsArray& a, const CPolygonObjectsArray& b)
{
    if (a.empty() || b.empty()) return false;
    CPolygonObjectsArray common;
    Combine(CBooleanOps::OPERATION_INTERSECTION, a, b, common);
    return !common.empty();
}

void CAIImportGeometry::Combine(int operation, const CPolygonObjectsArray& first,
                                const CPolygonObjectsArray& second, CPolygonObjectsArray& result)
{
    // Throwing keeps a failed operation from passing for an empty result, which Overlaps would
    // report as no overlap.
    if (!CBooleanOps().Execute(operation, first, second, result, true))
        throw CClipFailure(COMBINATION_FAILED);
}

// Returns 1 for counter-clockwise, -1 for clockwise, and 0 for an open line or no net area. It
// reads the raw contour because Polygons sets every line outline counter-clockwise, which would
// lose the drawn direction.
int CAIImportGeometry::Orientation(const CLineCut& line) const
{
    if (!line.IsClosed()) return 0;
    const double area = DoubleSignedArea(Contour(line));
    return area > 0.0 ? 1 : area < 0.0 ? -1 : 0;
}
