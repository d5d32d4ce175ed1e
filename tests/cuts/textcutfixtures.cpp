/*
 * Gathers a contour's flattened segments into one point list and measures the signed area such a
 * list encloses.
 */
#include "textcutfixtures.h"

#include "geometry/primative2d.h"

namespace TEXT_CUT_TEST {

CDPoint2DArray ContourPoints(const CTextCut::CContour& contour)
{
    CDPoint2DArray points;
    for (const auto& segment : contour)
        segment->GetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, true);
    return points;
}

double SignedArea(const CDPoint2DArray& points)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CDPoint2D& a = points[i];
        // The index wraps to the first point to close the outline: (0,0), (1,0), (1,1), (0,1) sums
        // to 2, halved to 1.
        const CDPoint2D& b = points[(i + 1) % points.size()];
        twice += a.GetX() * b.GetY() - b.GetX() * a.GetY();
    }
    return twice / 2.0;
}

}  // namespace TEXT_CUT_TEST
