/*
 * Computes displacements as target minus start; the bodies sit here because the header only
 * forward-declares the point classes, whose coordinates they read.
 */
#include "geometry/transforms.h"

#include "geometry/point2d.h"
#include "geometry/point3d.h"

#include <cassert>
#include <cmath>

CDDelta2D::CDDelta2D(const CDPoint2D& p) : dx(p.x), dy(p.y) {}

CDDelta2D::CDDelta2D(const CDPoint2D& to, const CDPoint2D& from)
    : dx(to.x - from.x),
      dy(to.y - from.y)
{}

CDDelta2D& CDDelta2D::Set(const CDPoint2D& p)
{
    return Set(p.x, p.y);
}

CDDelta2D& CDDelta2D::Set(const CDPoint2D& to, const CDPoint2D& from)
{
    return Set(to.x - from.x, to.y - from.y);
}

bool CDDelta2D::IsEqual(const CDDelta2D& other, double tolerance) const
{
    assert(tolerance >= 0.0 && "negative tolerance");
    // Each axis is judged alone, bound included: with tolerance 1, (1, 1) equals (0, 0) though
    // about 1.41 away. A NaN component answers false.
    return std::fabs(dx - other.dx) <= tolerance && std::fabs(dy - other.dy) <= tolerance;
}

CDDelta3D::CDDelta3D(const CDPoint3D& to, const CDPoint3D& from)
    : CDDelta2D(to.x - from.x, to.y - from.y),
      dz(to.z - from.z)
{}

CDDelta3D& CDDelta3D::Set(const CDPoint3D& to, const CDPoint3D& from)
{
    // From (1, 2, 3) to (4, 6, 3) this stores (3, 4, 0).
    return Set(to.x - from.x, to.y - from.y, to.z - from.z);
}
