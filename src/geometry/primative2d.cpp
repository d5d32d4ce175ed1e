#include "geometry/primative2d.h"

void CDPrimative2D::Transform(const CMatrix3DSlow& /*m*/) {}

bool CDPath2D::HitTest(const CDPoint2D& p) const
{
    return IsWithinDistance(p, kPathHitTolerance);
}
