#include "geometry/primative2d.h"

#include "geometry/pathsequence.h"
#include "geometry/point2darray.h"
#include "geometry/pointsequence.h"

void CDPrimative2D::Transform(const CMatrix3DSlow& /*m*/) {}

bool CDPrimative2D::IsNearEdges(const CDPoint2D& p, double within, ELengthUnit units) const
{
    CDPoint2DArray points;
    GetPolygon(points, EToleranceKind::Fine, units, false);
    if (points.empty()) return false;
    const auto* path = dynamic_cast<const CDPathSequence*>(this);
    const auto* sequence = dynamic_cast<const CDPointSequence*>(this);
    const bool open =
        (path != nullptr && !path->IsClosed()) || (sequence != nullptr && !sequence->IsClosed());
    // As an unfilled sequence the points measure their distance to the edges.
    return CDPointSequence(points, !open, false).IsWithinDistance(p, within);
}

const char* CDPath2D::GetClassName() const
{
    return "CDPath2D";
}

bool CDPath2D::HitTest(const CDPoint2D& p) const
{
    return IsWithinDistance(p, kPathHitTolerance);
}
