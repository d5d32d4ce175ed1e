/*
 * Derives every measure and test from the four stored corners, with no cached angle, size or
 * centre that could go stale. Fitting a rectangle to points is left to CRotatingCalipers, whose
 * result replaces the whole value. GetCenter reads the axis-aligned box of the corners, and both
 * overlap tests measure from that centre. The tests take edges as differences of neighbouring
 * corners, so they hold only while the corners stay in order around the rectangle.
 */
#include "geometry/boundingrect.h"

#include "geometry/calipers.h"
#include "geometry/line2d.h"
#include "geometry/matrix3dslow.h"
#include "geometry/point2darray.h"
#include "geometry/transforms.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// The projection test of one axis: the two shapes are apart along axis when the distance of
// their centres projected onto it exceeds the sum of their projected half extents.
bool IsApartAlong(const CDPoint2D& axis, const CDPoint2D& centreOffset,
                  std::initializer_list<CDPoint2D> halfExtents)
{
    // The axis need not have unit length, since both sides of the comparison scale with it. The
    // comparison is strict, so touching shapes are not apart, and a zero axis compares 0 with 0
    // and separates nothing.
    double reach = 0.0;
    for (const CDPoint2D& e : halfExtents)
        reach += std::fabs(e.DotProduct(axis));
    return reach < std::fabs(centreOffset.DotProduct(axis));
}

}  // namespace

CDBoundingRect::CDBoundingRect(const CDPoint2D& centre, double width, double height)
    : m_corners{CDPoint2D(centre.x - width / 2.0, centre.y + height / 2.0),
                CDPoint2D(centre.x - width / 2.0, centre.y - height / 2.0),
                CDPoint2D(centre.x + width / 2.0, centre.y - height / 2.0),
                CDPoint2D(centre.x + width / 2.0, centre.y + height / 2.0)}
{}

CDBoundingRect::CDBoundingRect(const CADPoint2DPointers& points)
{
    SetFromPoints(points);
}

CDBoundingRect::CDBoundingRect(const CDPoint2DArray& points)
{
    SetFromPoints(points);
}

CDBoundingRect::CDBoundingRect(const CDPoint2D& c0, const CDPoint2D& c1, const CDPoint2D& c2,
                               const CDPoint2D& c3)
    : m_corners{c0, c1, c2, c3}
{
    // Counter-clockwise or flat within the tolerance, with c2 the corner opposite c0.
    assert(!((c1 - c0).CrossProduct(c3 - c0) < -0.00001) && "corners must run anticlockwise");
    // A diagonal is never shorter than a side: a 3 by 4 rectangle gives 3 or 4 against 5. Equal
    // distances pass, so a flat rectangle is accepted.
    assert(!(c0.GetDistance(c1) > c0.GetDistance(c2)) && "corner 2 must be opposite corner 0");
}

void CDBoundingRect::SetFromPoints(const CADPoint2DPointers& points)
{
    *this = CRotatingCalipers::GetMinimumAreaRect(points, POINT_HALF_SIZE);
}

void CDBoundingRect::SetFromPoints(const CDPoint2DArray& points)
{
    *this = CRotatingCalipers::GetMinimumAreaRect(points, POINT_HALF_SIZE);
}

void CDBoundingRect::SetEmpty()
{
    m_corners.fill(CDPoint2D());
}

CDAxisAlignedRect CDBoundingRect::GetAxisAlignedRect() const
{
    // Starting from a corner rather than from zero keeps the origin out of the box when the
    // rectangle lies away from it.
    double minX = m_corners[0].x;
    double maxX = minX;
    double minY = m_corners[0].y;
    double maxY = minY;
    for (const CDPoint2D& c : m_corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX, maxY};
}

CDPoint2D CDBoundingRect::GetCenter() const
{
    return GetAxisAlignedRect().GetCenter();
}

void CDBoundingRect::GetCorners(CDPoint2DArray& out) const
{
    out.clear();
    out.reserve(m_corners.size());
    out.insert(out.end(), m_corners.begin(), m_corners.end());
}

bool CDBoundingRect::IsWithinDistance(const CDPoint2D& p, double distance) const
{
    // A point deep inside a large rectangle can be farther than distance from all four edges, so
    // the edge loop alone would miss it.
    if (Contains(p)) return true;
    for (std::size_t i = 0; i < m_corners.size(); ++i) {
        const CDLine2D edge(m_corners[i], m_corners[(i + 1) % m_corners.size()]);
        if (edge.IsWithinDistance(p, distance)) return true;
    }
    return false;
}

bool CDBoundingRect::Contains(const CDPoint2D& p) const
{
    // p in the frame spanned from corner 1 by its two edges, each parameter within [0, 1]
    // widened by the tolerance.
    constexpr double low = -CONTAINS_TOLERANCE;
    constexpr double high = 1.0 + CONTAINS_TOLERANCE;
    const CDPoint2D& origin = m_corners[1];
    // Without this check a zero-length edge would give 0/0, and the resulting NaN would slip
    // through the range test on t1, as both of its comparisons are false for NaN.
    if (m_corners[0] == origin) return false;
    const CDPoint2D d = p - origin;
    const CDPoint2D e1 = m_corners[0] - origin;
    // Dividing by the squared length makes t1 a fraction of the edge: with corner 1 at (0, 0),
    // corner 0 at (0, 4) and p at (1, 3), it is 12 / 16 = 0.75.
    const double t1 = d.DotProduct(e1) / e1.DotProduct(e1);
    if (t1 < low || t1 > high) return false;
    if (m_corners[2] == origin) return false;
    const CDPoint2D e2 = m_corners[2] - origin;
    const double t2 = d.DotProduct(e2) / e2.DotProduct(e2);
    return t2 >= low && t2 <= high;
}

bool CDBoundingRect::Intersects(const CDAxisAlignedRect* box) const
{
    if (box == nullptr) return true;
    // The box's own axes, x and y.
    const CDAxisAlignedRect bounds = GetAxisAlignedRect();
    if (!bounds.Intersects(box)) return false;
    // The rectangle's two edge directions.
    const CDPoint2D l1 = m_corners[0] - m_corners[1];
    const CDPoint2D l2 = m_corners[1] - m_corners[2];
    const CDPoint2D b1 = l1 * 0.5;
    const CDPoint2D b2 = l2 * 0.5;
    const CDPoint2D a1(box->GetWidth() / 2.0, 0.0);
    const CDPoint2D a2(0.0, box->GetHeight() / 2.0);
    const CDPoint2D t = box->GetCenter() - GetCenter();
    // Along l1 the half edge b2 is perpendicular and projects to nothing, and the same for b1
    // along l2.
    if (IsApartAlong(l1, t, {a1, a2, b1})) return false;
    // Example: corners (-10, 0), (0, -10), (10, 0), (0, 10) and a box from (5.1, 5.1) to (5.2,
    // 6.1). The bounds overlap, but along l2 = (-10, -10) the reach is 0.5 + 5 + 100 = 105.5
    // against an offset of 107.5, so they are apart.
    if (IsApartAlong(l2, t, {a1, a2, b2})) return false;
    return true;
}

bool CDBoundingRect::Intersects(const CDBoundingRect& other) const
{
    const CDPoint2D a1 = (m_corners[0] - m_corners[1]) * 0.5;
    const CDPoint2D a2 = (m_corners[1] - m_corners[2]) * 0.5;
    const CDPoint2D b1 = (other.m_corners[0] - other.m_corners[1]) * 0.5;
    const CDPoint2D b2 = (other.m_corners[1] - other.m_corners[2]) * 0.5;
    const CDPoint2D t = other.GetCenter() - GetCenter();
    // One list of half extents serves all four axes, because a rectangle's edge perpendicular to
    // the axis adds only rounding to the reach.
    for (const CDPoint2D& axis : {a1, a2, b1, b2}) {
        if (IsApartAlong(axis, t, {a1, a2, b1, b2})) return false;
    }
    return true;
}

CDBoundingRect& CDBoundingRect::operator+=(const CDDelta2D& d)
{
    for (CDPoint2D& c : m_corners)
        c.Translate(d);
    return *this;
}

bool CDBoundingRect::Draw(CCanvas* canvas, const CMatrix3DSlow& view) const
{
    assert(canvas != nullptr && "drawing without a canvas");
    if (canvas == nullptr) return false;
    std::vector<CCanvasPoint> pixels;
    pixels.reserve(m_corners.size() + 1);
    // The corner is taken by value because TransformPoint changes its argument; a reference would
    // not fit this const method.
    for (CDPoint2D c : m_corners) {
        view.TransformPoint(c);
        pixels.push_back(TruncateToCanvasPoint(c));
    }
    pixels.push_back(pixels.front());
    const CCanvasPen black{0xff000000, 1.0F, ECanvasDash::Solid};
    canvas->DrawLines(black, pixels);
    return true;
}
