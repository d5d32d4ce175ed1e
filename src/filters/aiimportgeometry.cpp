#include "filters/aiimportgeometry.h"

#include "cuts/combinedcut.h"
#include "cuts/cutrepresentation.h"
#include "cuts/linecut.h"
#include "geometry/booleanops.h"
#include "geometry/cubicspline.h"
#include "geometry/line2d.h"
#include "geometry/pathsequence.h"

#include <algorithm>
#include <cmath>

namespace {

// The finest flattening taken: below it the pieces would only grow in number, not in accuracy
// worth having for deciding overlaps (points).
constexpr double kFinestFlatness = 1e-4;

// Appends the end points of the pieces of a cubic Bezier curve flattened by halving (de
// Casteljau) until both handles lie within flatness of the chord.
void FlattenCurve(const CDPoint2D& p0, const CDPoint2D& p1, const CDPoint2D& p2,
                  const CDPoint2D& p3, double flatness, int level, CDPoint2DArray& out)
{
    const double dx = p3.GetX() - p0.GetX();
    const double dy = p3.GetY() - p0.GetY();
    const double chord = std::hypot(dx, dy);
    const auto distance = [&](const CDPoint2D& p) {
        if (chord == 0.0) return std::hypot(p.GetX() - p0.GetX(), p.GetY() - p0.GetY());
        return std::abs((p.GetX() - p0.GetX()) * dy - (p.GetY() - p0.GetY()) * dx) / chord;
    };
    const bool flat = std::max(distance(p1), distance(p2)) <= flatness;
    if (flat || level >= CAIImportGeometry::MAX_CURVE_LEVELS ||
        out.size() >= CDPathSequence::MAX_POINTS) {
        out.push_back(p3);
        return;
    }
    const auto middle = [](const CDPoint2D& a, const CDPoint2D& b) {
        return CDPoint2D((a.GetX() + b.GetX()) / 2.0, (a.GetY() + b.GetY()) / 2.0);
    };
    const CDPoint2D p01 = middle(p0, p1);
    const CDPoint2D p12 = middle(p1, p2);
    const CDPoint2D p23 = middle(p2, p3);
    const CDPoint2D p012 = middle(p01, p12);
    const CDPoint2D p123 = middle(p12, p23);
    const CDPoint2D half = middle(p012, p123);
    FlattenCurve(p0, p01, p012, half, flatness, level + 1, out);
    FlattenCurve(half, p123, p23, p3, flatness, level + 1, out);
}

// Twice the signed area the points enclose (positive counter-clockwise).
[[nodiscard]] double DoubleSignedArea(const CDPoint2DArray& points)
{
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

CAIImportGeometry::CAIImportGeometry(double flatness)
    : m_flatness(std::isfinite(flatness) ? std::max(flatness, kFinestFlatness) : kFinestFlatness)
{}

CDPoint2DArray CAIImportGeometry::Contour(const CLineCut& line) const
{
    CDPoint2DArray points;
    CDPoint2D start;
    if (!line.GetStartPoint(start)) return points;
    points.push_back(start);
    for (const auto& segment : line.GetSegments()) {
        if (points.size() >= CDPathSequence::MAX_POINTS) break;
        if (const auto* straight = dynamic_cast<const CDLine2D*>(segment.get())) {
            points.push_back(straight->GetEnd());
        } else if (const auto* spline = dynamic_cast<const CDCubicSpline*>(segment.get())) {
            const auto p = spline->GetPoints();
            FlattenCurve(p[0], p[1], p[2], p[3], m_flatness, 0, points);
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
        const int operation = combination->GetClips().empty() ? CBooleanOps::OPERATION_ADD
                                                              : combination->GetCombineType();
        CBooleanOps().Execute(operation, targets, clips, polygons, true);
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
    CBooleanOps().Execute(CBooleanOps::OPERATION_INTERSECTION, a, b, common, true);
    return !common.empty();
}

int CAIImportGeometry::Orientation(const CLineCut& line) const
{
    if (!line.IsClosed()) return 0;
    const double area = DoubleSignedArea(Contour(line));
    return area > 0.0 ? 1 : area < 0.0 ? -1 : 0;
}
