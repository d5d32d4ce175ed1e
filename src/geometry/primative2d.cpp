#include "geometry/primative2d.h"

void CDPrimative2D::Transform(const CMatrix3DSlow& /*m*/) {}

const char* CDPath2D::GetClassName() const
{
    return "CDPath2D";
}

bool CDPath2D::HitTest(const CDPoint2D& p) const
{
    return IsWithinDistance(p, kPathHitTolerance);
}
