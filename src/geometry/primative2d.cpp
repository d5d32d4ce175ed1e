/*
 * Supplies fallback bodies for 2D shapes: the edge test measures against the outline from the
 * shape's own GetPolygon, and a path's hit test defers to its own IsWithinDistance.
 */
#include "geometry/primative2d.h"

#include "geometry/point2darray.h"
#include "geometry/pointsequence.h"

void CDPrimative2D::Transform(const CMatrix3DSlow& /*m*/) {}

bool CDPrimative2D::IsNearEdges(const CDPoint2D& p, double within, ELengthUnit units) const
{
    return IsNearFlattenedLine(p, within, units, true);
}

bool CDPrimative2D::IsNearFlattenedLine(const CDPoint2D& p, double within, ELengthUnit units,
                                        bool closed) const
{
    CDPoint2DArray points;
    // Without append the array must arrive empty, so it is a fresh local.
    GetPolygon(points, EToleranceKind::Fine, units, false);
    // A shape that yields no points is near nothing, however large within is.
    if (points.empty()) return false;
    // As an unfilled sequence the points measure their distance to the edges.
    return CDPointSequence(points, closed, false).IsWithinDistance(p, within);
}

const char* CDPath2D::GetClassName() const
{
    return "CDPath2D";
}

bool CDPath2D::HitTest(const CDPoint2D& p) const
{
    return IsWithinDistance(p, kPathHitTolerance);
}
