/*
 * Distances are roots of the inline squared forms, while normalising divides the coordinates in
 * place.
 */
#include "geometry/point3d.h"

#include <cmath>

double CDPoint3D::GetDistance(const CDPoint3D& p) const
{
    return std::sqrt(GetDistanceSquared(p));
}

double CDPoint3D::GetDistanceXY(const CDPoint3D& p) const
{
    return std::sqrt(GetDistanceXYSquared(p));
}

double CDPoint3D::Normalize()
{
    const double length = std::sqrt(x * x + y * y + z * z);
    // Dividing a zero vector would make its coordinates NaN; a NaN length also skips this.
    if (length > 0.0) {
        x /= length;
        y /= length;
        z /= length;
    }
    return length;
}
