/*
 * Keeps an axis-aligned box as an upper-left and a lower-right corner, y pointing up, plus a flag
 * telling whether it has been set. The constructors and setters order the corners as they store
 * them, and the containment, overlap and union code compares the corners directly, relying on that
 * order. Point lists are first reduced to running extremes, which become a box only if both
 * directions saw a usable coordinate. The union uses the flag to skip boxes that hold nothing yet.
 */
#include "geometry/axisalignedrect.h"

#include "geometry/point2darray.h"
#include "geometry/transforms.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// The running extremes of a set of points; NaN coordinates never win a comparison and so never
// enter the box.
class CExtremes
{
  public:
    void Add(const CDPoint2D& p)
    {
        // The tests are independent, without else, because the first point has to set both the
        // minimum and the maximum. Each coordinate counts on its own: a point (NaN, 5) still adds
        // its y.
        if (p.x < m_minX) m_minX = p.x;
        if (p.x > m_maxX) m_maxX = p.x;
        if (p.y < m_minY) m_minY = p.y;
        if (p.y > m_maxY) m_maxY = p.y;
    }
    // False while no coordinate pair has been seen.
    [[nodiscard]] bool IsValid() const { return m_minX <= m_maxX && m_minY <= m_maxY; }

    // The limits start reversed, so the first ordinary coordinate replaces both, and an untouched
    // pair makes IsValid false.
    double m_minX = std::numeric_limits<double>::max();
    double m_maxX = std::numeric_limits<double>::lowest();
    double m_minY = std::numeric_limits<double>::max();
    double m_maxY = std::numeric_limits<double>::lowest();
};

}  // namespace

// Takes two opposite corners in any order: (3, 1) and (0, 5) give the upper left (0, 5) and the
// lower right (3, 1).
CDAxisAlignedRect::CDAxisAlignedRect(double x1, double y1, double x2, double y2)
    : m_UL(std::min(x1, x2), std::max(y1, y2)),
      m_LR(std::max(x1, x2), std::min(y1, y2)),
      m_set(true)
{}

CDAxisAlignedRect::CDAxisAlignedRect(const CDPoint2D& centre, double width, double height)
{
    SetFromCenter(centre, width, height);
}

CDAxisAlignedRect::CDAxisAlignedRect(const CDPoint2D& a, const CDPoint2D& b)
{
    SetFromCorners(a, b);
}

CDAxisAlignedRect::CDAxisAlignedRect(const CADPoint2DPointers& points)
{
    SetFromPoints(points);
}

CDAxisAlignedRect::CDAxisAlignedRect(const CDPoint2DArray& points)
{
    SetFromPoints(points);
}

void CDAxisAlignedRect::SetFromCenter(const CDPoint2D& centre, double width, double height)
{
    assert(!(width < 0.0) && !(height < 0.0) && "a box cannot have a negative size");
    // Without assertions a negative size becomes zero, which keeps the corners ordered.
    if (width < 0.0) width = 0.0;
    if (height < 0.0) height = 0.0;
    m_set = true;
    // Both sizes must be negligible to collapse the box to its centre. Centre (2, 2) with width 4
    // and height 0 still spans (0, 2) to (4, 2).
    if (width <= DBL_EPSILON && height <= DBL_EPSILON) {
        m_UL = centre;
        m_LR = centre;
    } else {
        m_UL.Set(centre.x - width / 2.0, centre.y + height / 2.0);
        m_LR.Set(centre.x + width / 2.0, centre.y - height / 2.0);
    }
    AssertOrdered();
}

void CDAxisAlignedRect::SetFromCorners(const CDPoint2D& a, const CDPoint2D& b)
{
    m_UL.Set(std::min(a.x, b.x), std::max(a.y, b.y));
    m_LR.Set(std::max(a.x, b.x), std::min(a.y, b.y));
    m_set = true;
}

void CDAxisAlignedRect::SetFromPoints(const CADPoint2DPointers& points)
{
    // With an empty list the extremes stay reversed, and a default box replaces whatever this one
    // held before.
    CExtremes extremes;
    for (const CDPoint2D* p : points) {
        assert(p != nullptr && "a point list holds no null pointers");
        if (p != nullptr) extremes.Add(*p);
    }
    *this = extremes.IsValid() ? CDAxisAlignedRect(extremes.m_minX, extremes.m_minY,
                                                   extremes.m_maxX, extremes.m_maxY)
                               : CDAxisAlignedRect();
}

void CDAxisAlignedRect::SetFromPoints(const CDPoint2DArray& points)
{
    CExtremes extremes;
    for (const CDPoint2D& p : points)
        extremes.Add(p);
    *this = extremes.IsValid() ? CDAxisAlignedRect(extremes.m_minX, extremes.m_minY,
                                                   extremes.m_maxX, extremes.m_maxY)
                               : CDAxisAlignedRect();
}

std::unique_ptr<CDAxisAlignedRect> CDAxisAlignedRect::Clone() const
{
    return std::make_unique<CDAxisAlignedRect>(*this);
}

CDPoint2D CDAxisAlignedRect::GetCenter() const
{
    return {(m_UL.x + m_LR.x) / 2.0, (m_UL.y + m_LR.y) / 2.0};
}

void CDAxisAlignedRect::GetCorners(CDPoint2D& ul, CDPoint2D& lr) const
{
    ul = m_UL;
    lr = m_LR;
}

double CDAxisAlignedRect::GetEdge(int code) const
{
    switch (code) {
    case EDGE_LEFT:
        return std::min(m_UL.x, m_LR.x);
    case EDGE_RIGHT:
        return std::max(m_UL.x, m_LR.x);
    case EDGE_TOP:
        return std::max(m_UL.y, m_LR.y);
    case EDGE_BOTTOM:
        return std::min(m_UL.y, m_LR.y);
    default:
        // Without assertions an unknown code yields 0.0, which a caller cannot tell from an edge
        // lying at 0.
        assert(false && "edge code must be 0 to 3");
        return 0.0;
    }
}

bool CDAxisAlignedRect::Contains(const CDPoint2D& p) const
{
    // The edges belong to the box; a NaN coordinate fails the comparisons and counts as outside.
    return m_UL.x <= p.x && p.x <= m_LR.x && m_LR.y <= p.y && p.y <= m_UL.y;
}

bool CDAxisAlignedRect::Contains(const CDAxisAlignedRect& other) const
{
    return other.m_UL.x >= m_UL.x && other.m_LR.x <= m_LR.x && other.m_UL.y <= m_UL.y &&
           other.m_LR.y >= m_LR.y;
}

bool CDAxisAlignedRect::Intersects(const CDAxisAlignedRect* other) const
{
    // A null box counts as intersecting, so callers may pass null for no restriction.
    if (other == nullptr) return true;
    AssertOrdered();
    other->AssertOrdered();
    // The boxes are apart only if one lies strictly beyond the other in x or y. Ranges 0 to 2 and
    // 2 to 4 touch at 2 and so intersect.
    return !(m_UL.x > other->m_LR.x || m_LR.x < other->m_UL.x || m_LR.y > other->m_UL.y ||
             m_UL.y < other->m_LR.y);
}

bool CDAxisAlignedRect::IsEmpty() const
{
    // One negligible side is enough, so the box of a horizontal line is empty even though it is
    // set.
    return std::fabs(m_LR.x - m_UL.x) <= DBL_EPSILON || std::fabs(m_UL.y - m_LR.y) <= DBL_EPSILON;
}

bool CDAxisAlignedRect::operator==(const CDAxisAlignedRect& other) const
{
    return m_set == other.m_set && m_UL == other.m_UL && m_LR == other.m_LR;
}

CDAxisAlignedRect& CDAxisAlignedRect::operator+=(const CDDelta2D& d)
{
    m_UL.Translate(d);
    m_LR.Translate(d);
    return *this;
}

CDAxisAlignedRect& CDAxisAlignedRect::operator|=(const CDAxisAlignedRect& other)
{
    // An unset box is neutral in a union. Its corners must not be merged, or they would stretch
    // the result to a place no input covered.
    if (!other.m_set) return *this;
    if (!m_set) return *this = other;
    // Upper left (0, 4), lower right (2, 0) joined with (1, 6), (5, 3) gives (0, 6), (5, 0).
    m_UL.Set(std::min(m_UL.x, other.m_UL.x), std::max(m_UL.y, other.m_UL.y));
    m_LR.Set(std::max(m_LR.x, other.m_LR.x), std::min(m_LR.y, other.m_LR.y));
    return *this;
}

CDAxisAlignedRect CDAxisAlignedRect::operator|(const CDAxisAlignedRect& other) const
{
    CDAxisAlignedRect united(*this);
    united |= other;
    return united;
}

void CDAxisAlignedRect::AssertOrdered() const
{
    // Written so that NaN coordinates (broken input, not a programming error) pass.
    assert(!(m_UL.x > m_LR.x) && !(m_UL.y < m_LR.y) && "box corners out of order");
}
