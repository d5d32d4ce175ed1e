#include "cuts/drillholesoutline.h"

#include "core/programmingerror.h"
#include "geometry/axisalignedrect.h"
#include "geometry/boundingrect.h"
#include "geometry/calipers.h"
#include "geometry/circle.h"
#include "geometry/line2d.h"
#include "geometry/point2darray.h"

#include <cassert>
#include <utility>

CDrillHolesOutline::CDrillHolesOutline(CDrillHoles holes, double radius, ELengthUnit units)
    : m_holes(std::move(holes)),
      m_radius(radius),
      m_units(units)
{}

CDCircle CDrillHolesOutline::HoleCircle(const CDPoint2D& hole) const
{
    return {hole, m_radius};
}

CDLine2D CDrillHolesOutline::HoleAcross(const CDPoint2D& hole) const
{
    const CDPoint2D across(m_radius / 2.0, 0.0);
    return {hole - across, hole + across};
}

CDLine2D CDrillHolesOutline::HoleUp(const CDPoint2D& hole) const
{
    const CDPoint2D up(0.0, m_radius / 2.0);
    return {hole - up, hole + up};
}

void CDrillHolesOutline::Copy(const CDPrimative2D& other)
{
    if (const auto* holes = dynamic_cast<const CDrillHolesOutline*>(&other)) *this = *holes;
}

std::unique_ptr<CDPrimative2D> CDrillHolesOutline::Clone() const
{
    return std::make_unique<CDrillHolesOutline>(*this);
}

void CDrillHolesOutline::ToCubicSplines(std::vector<CDCubicSpline>& /*splines*/) const
{
    StopOnProgrammingError("the holes of a drill cut have no spline form of their own");
}

bool CDrillHolesOutline::Draw(CCanvas* canvas, const CCanvasPen& pen,
                              const CMatrix3DSlow& view) const
{
    assert(canvas != nullptr && "drawing without a canvas");
    if (canvas == nullptr) return false;
    bool drawn = true;
    const std::size_t count = m_holes.GetCount();
    for (std::size_t i = 0; i < count; ++i) {
        const CDPoint2D hole = m_holes.GetHole(i);
        drawn = HoleCircle(hole).Draw(canvas, pen, view) && drawn;
        drawn = HoleAcross(hole).Draw(canvas, pen, view) && drawn;
        drawn = HoleUp(hole).Draw(canvas, pen, view) && drawn;
    }
    return drawn;
}

void CDrillHolesOutline::Rotate(const CMatrix3DSlow& /*m*/)
{
    StopOnProgrammingError("the holes of a drill cut turn with their layout, not their outline");
}

void CDrillHolesOutline::Mirror(EMirrorAxis /*axis*/, const CDPoint2D& /*about*/)
{
    StopOnProgrammingError(
        "the holes of a drill cut are mirrored with their layout, not their outline");
}

void CDrillHolesOutline::Transform(const CMatrix3DSlow& /*m*/)
{
    StopOnProgrammingError("the holes of a drill cut move with their layout, not their outline");
}

void CDrillHolesOutline::GetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind,
                                    ELengthUnit units, bool append) const
{
    const std::size_t count = m_holes.GetCount();
    for (std::size_t i = 0; i < count; ++i) {
        const CDPoint2D hole = m_holes.GetHole(i);
        HoleCircle(hole).GetPolygon(points, toleranceKind, units, append || i > 0);
        HoleAcross(hole).GetPolygon(points, toleranceKind, units, true);
        HoleUp(hole).GetPolygon(points, toleranceKind, units, true);
    }
}

CDPoint2DArray CDrillHolesOutline::OutermostCirclePoints() const
{
    CDPoint2DArray outermost;
    m_holes.GetOutermost(outermost);
    CADPoint2DPointers hull;
    hull.reserve(outermost.size());
    for (CDPoint2D& hole : outermost)
        hull.push_back(&hole);
    ConvexHull(hull, hull);
    CDPoint2DArray points;
    for (const CDPoint2D* hole : hull)
        HoleCircle(*hole).GetPolygon(points, EToleranceKind::Coarse, m_units, true);
    return points;
}

CDAxisAlignedRect CDrillHolesOutline::GetAxisAlignedRect() const
{
    return CDAxisAlignedRect(OutermostCirclePoints());
}

CDBoundingRect CDrillHolesOutline::GetBoundingRect() const
{
    return CDBoundingRect(OutermostCirclePoints());
}

CDPrimative2D& CDrillHolesOutline::Translate(const CDDelta2D& d)
{
    m_holes.Translate(d);
    return *this;
}

bool CDrillHolesOutline::HitTest(const CDPoint2D& p) const
{
    // The crosses lie inside the circles: a hole is hit within its circle.
    return m_holes.AnyHoleNear(p, m_radius,
                               [&](const CDPoint2D& hole) { return HoleCircle(hole).HitTest(p); });
}

bool CDrillHolesOutline::IsNearEdges(const CDPoint2D& p, double within, ELengthUnit units) const
{
    // A hole's lines lie within its radius of its centre; only holes that near are flattened.
    return m_holes.AnyHoleNear(p, m_radius + within, [&](const CDPoint2D& hole) {
        return HoleCircle(hole).IsNearEdges(p, within, units) ||
               HoleAcross(hole).IsNearEdges(p, within, units) ||
               HoleUp(hole).IsNearEdges(p, within, units);
    });
}

bool CDrillHolesOutline::IsEqual(const CDPrimative2D& other) const
{
    const auto* holes = dynamic_cast<const CDrillHolesOutline*>(&other);
    return holes != nullptr && holes->m_holes == m_holes && holes->m_radius == m_radius &&
           holes->m_units == m_units;
}

CResultWMessages CDrillHolesOutline::LoadXML(CXmlMarkup& /*xml*/)
{
    StopOnProgrammingError(
        "the holes of a drill cut are stored with their layout, not their outline");
}

CResultWMessages CDrillHolesOutline::SaveXML(CXmlMarkup& /*xml*/) const
{
    StopOnProgrammingError(
        "the holes of a drill cut are stored with their layout, not their outline");
}
