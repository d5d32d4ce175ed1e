#include "cuts/drillholesoutline.h"

#include "core/canvas.h"
#include "core/programmingerror.h"
#include "geometry/axisalignedrect.h"
#include "geometry/boundingrect.h"
#include "geometry/calipers.h"
#include "geometry/circle.h"
#include "geometry/line2d.h"
#include "geometry/point2darray.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

CDrillHolesOutline::CDrillHolesOutline(CDrillHoles holes, double radius, ELengthUnit units,
                                       std::optional<CRing> ring)
    : m_holes(std::move(holes)),
      m_radius(radius),
      m_units(units),
      m_ring(ring)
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
    for (std::size_t i = 0; i < count; ++i)
        drawn = DrawHole(canvas, pen, view, m_holes.GetHole(i)) && drawn;
    return drawn;
}

bool CDrillHolesOutline::DrawHole(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                                  const CDPoint2D& hole) const
{
    bool drawn = HoleCircle(hole).Draw(canvas, pen, view);
    drawn = HoleAcross(hole).Draw(canvas, pen, view) && drawn;
    return HoleUp(hole).Draw(canvas, pen, view) && drawn;
}

namespace {

// The pixels a unit length of the part takes on the screen: the view's scale in the plane.
double PixelsPerUnit(const CMatrix3DSlow& view)
{
    return std::sqrt(std::fabs(view.m[0][0] * view.m[1][1] - view.m[0][1] * view.m[1][0]));
}

// Pixels a circle may stand outside the visible box and still show: its pen's width.
constexpr double kPenMarginPixels = 2.0;

}  // namespace

bool CDrillHolesOutline::DrawVisible(CCanvas* canvas, const CCanvasPen& pen,
                                     const CMatrix3DSlow& view,
                                     const CDAxisAlignedRect& visible) const
{
    assert(canvas != nullptr && "drawing without a canvas");
    if (canvas == nullptr) return false;
    const double pixelsPerUnit = PixelsPerUnit(view);
    // The holes near the box: those within the circle round it, grown by a hole and a pen.
    const double reach = m_radius + (pixelsPerUnit > 0.0 ? kPenMarginPixels / pixelsPerUnit : 0.0);
    CDPoint2D centre;
    double within = std::numeric_limits<double>::infinity();
    if (visible.IsSet()) {
        centre = visible.GetCenter();
        within = std::hypot(visible.GetWidth(), visible.GetHeight()) / 2.0 + reach;
    }
    const std::size_t inView =
        visible.IsSet() ? m_holes.CountHolesNear(centre, within) : m_holes.GetCount();
    const bool blurred =
        m_radius * pixelsPerUnit < MIN_HOLE_PIXELS && Pitch() * pixelsPerUnit < MIN_PITCH_PIXELS;
    if (CanDrawArea() && (blurred || inView > MAX_DRAWN_HOLES)) return DrawArea(canvas, pen, view);
    if (!visible.IsSet()) return Draw(canvas, pen, view);
    bool drawn = true;
    const CDAxisAlignedRect grown(visible.GetCenter(), visible.GetWidth() + 2.0 * reach,
                                  visible.GetHeight() + 2.0 * reach);
    m_holes.ForEachHoleNear(centre, within, [&](const CDPoint2D& hole) {
        if (grown.Contains(hole)) drawn = DrawHole(canvas, pen, view, hole) && drawn;
    });
    return drawn;
}

double CDrillHolesOutline::Pitch() const
{
    // Neighbours on a ring stand a chord of the angle between them apart (a centre hole counted
    // among them makes it a hair shorter).
    const std::size_t count = m_holes.GetCount();
    if (m_ring && count > 1)
        return 2.0 * m_ring->radius * std::sin(std::numbers::pi / static_cast<double>(count));
    return m_holes.GetGridPitch();
}

bool CDrillHolesOutline::CanDrawArea() const
{
    CDPoint2DArray corners;
    return m_holes.GetCount() > 1 && (m_ring.has_value() || m_holes.GetGridCorners(0.0, corners));
}

namespace {

// An area of holes is shaded in its pen's colour at a third of its strength: it reads as the
// holes' ink spread over the area, not as a solid shape, and whatever lies beneath shows through.
constexpr std::uint32_t kAreaShadeAlpha = 0x55;
// Chords of a shaded circle stand within this of the circle (pixels)...
constexpr double kShadeSagittaPixels = 0.25;
// ...but no fewer than a circle a few pixels across needs to look round...
constexpr int kMinShadeChords = 8;
// ...and no more than this: a circle of some 170,000 pixels across, far beyond any screen.
constexpr int kMaxShadeChords = 4096;

CCanvasBrush AreaShade(const CCanvasPen& pen)
{
    return CCanvasBrush{(pen.argb & 0x00ffffffU) | (kAreaShadeAlpha << 24U)};
}

// The circle on the screen as a closed contour of chords, as many as a quarter pixel asks for its
// radius on the screen: the cost is the screen's, whatever the holes.
std::vector<CCanvasPoint> CircleContour(const CDCircle& circle, const CMatrix3DSlow& view)
{
    CDPoint2D middle = circle.GetOrigin();
    CDPoint2D rim(middle.x + circle.GetRadius(), middle.y);
    view.TransformPoint(middle);
    view.TransformPoint(rim);
    const double pixels = middle.GetDistance(rim);
    // The angle of a chord whose sagitta, pixels (1 - cos(angle / 2)), is the one allowed.
    const double chord = 2.0 * std::acos(std::max(-1.0, 1.0 - kShadeSagittaPixels / pixels));
    const double wanted = std::ceil(2.0 * std::numbers::pi / chord);
    // Written so that a size beyond any screen, or no number at all, takes the most.
    const int chords = wanted < kMaxShadeChords
                           ? std::max(kMinShadeChords, static_cast<int>(wanted))
                           : kMaxShadeChords;
    std::vector<CCanvasPoint> contour;
    contour.reserve(static_cast<std::size_t>(chords));
    for (int k = 0; k < chords; ++k) {
        const double angle = 2.0 * std::numbers::pi * k / chords;
        contour.push_back(TruncateToCanvasPoint(
            CDPoint2D(middle.x + pixels * std::cos(angle), middle.y + pixels * std::sin(angle))));
    }
    return contour;
}

}  // namespace

bool CDrillHolesOutline::DrawArea(CCanvas* canvas, const CCanvasPen& pen,
                                  const CMatrix3DSlow& view) const
{
    bool drawn = true;
    CDPoint2DArray corners;
    if (m_holes.GetGridCorners(m_radius, corners)) {
        std::vector<CCanvasPoint> contour;
        CDPoint2DArray device = corners;
        view.TransformPoints(device);
        for (const CDPoint2D& corner : device)
            contour.push_back(TruncateToCanvasPoint(corner));
        drawn = canvas->FillContours(AreaShade(pen), {contour});
        for (std::size_t k = 0; k < corners.size(); ++k) {
            const CDLine2D edge(corners[k], corners[(k + 1) % corners.size()]);
            drawn = edge.Draw(canvas, pen, view) && drawn;
        }
        return drawn;
    }
    const CDCircle outer(m_ring->centre, m_ring->radius + m_radius);
    // Holes wider than the ring's radius cover its middle: no inner circle then.
    const std::optional<CDCircle> inner =
        m_ring->radius > m_radius
            ? std::optional<CDCircle>(CDCircle(m_ring->centre, m_ring->radius - m_radius))
            : std::nullopt;
    std::vector<std::vector<CCanvasPoint>> annulus{CircleContour(outer, view)};
    if (inner) annulus.push_back(CircleContour(*inner, view));
    drawn = canvas->FillContours(AreaShade(pen), annulus);
    drawn = outer.Draw(canvas, pen, view) && drawn;
    if (inner) drawn = inner->Draw(canvas, pen, view) && drawn;
    // The ring's centre hole, where there is one, is drawn as itself: the ring's circles do not
    // show it.
    const std::size_t count = m_holes.GetCount();
    for (std::size_t i = 0; i < count; ++i) {
        const CDPoint2D hole = m_holes.GetHole(i);
        if (std::hypot(hole.x - m_ring->centre.x, hole.y - m_ring->centre.y) < m_ring->radius / 2)
            drawn = DrawHole(canvas, pen, view, hole) && drawn;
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

void CDrillHolesOutline::AppendHullPoints(CDPoint2DArray& points, EToleranceKind toleranceKind,
                                          ELengthUnit units) const
{
    CDPoint2DArray hull;
    m_holes.GetHull(hull);
    // A circle is flattened about the origin and moved onto its centre: flattened once and moved
    // onto each hole, it gives each hole's numbers.
    CDPoint2DArray circle;
    HoleCircle(CDPoint2D(0, 0)).GetPolygon(circle, toleranceKind, units, false);
    AppendHullOutlinePoints(points, hull, circle);
}

CDPoint2DArray CDrillHolesOutline::OutermostCirclePoints() const
{
    CDPoint2DArray points;
    AppendHullPoints(points, EToleranceKind::Coarse, m_units);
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
    if (m_ring) m_ring->centre.Translate(d);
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
           holes->m_units == m_units && holes->m_ring == m_ring;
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
