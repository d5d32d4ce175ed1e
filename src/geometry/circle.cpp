/*
 * Holds a circle as centre and radius and draws, flattens, moves, hit-tests and stores it. The
 * value constructor and the setters pass the radius through CheckedRadius, while LoadXML and
 * Transform write it directly, so Draw and GetPolygon test it again before use. Flattening chooses
 * a step count for a quarter turn, builds that quarter about (0, 0), mirrors it into a full
 * outline and only then moves it to the centre.
 */
#include "geometry/circle.h"

#include "core/applicationservices.h"
#include "core/constants.h"
#include "core/xmlmarkup.h"
#include "geometry/cubicspline.h"
#include "geometry/filelimits.h"
#include "geometry/matrix3dslow.h"
#include "geometry/shapeoutline.h"
#include "geometry/transforms.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>

namespace {

// A radius given to a setter: negative is a programming error and becomes 0.
double CheckedRadius(double radius)
{
    // The negated comparison lets a radius that is not a number through both the assertion and the
    // return; Draw and GetPolygon catch it later.
    assert(!(radius < 0.0) && "a circle radius must not be negative");
    return radius < 0.0 ? 0.0 : radius;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction and access

CDCircle::CDCircle(const CDPrimative2D& other)
{
    // The member initialisers have already run, so when Copy finds another kind of primitive the
    // defaults remain.
    Copy(other);
}

CDCircle::CDCircle(const CDPoint2D& origin, double radius)
    : m_origin(origin),
      m_radius(CheckedRadius(radius))
{}

void CDCircle::Set(const CDPoint2D& origin, double radius)
{
    m_origin = origin;
    m_radius = CheckedRadius(radius);
}

void CDCircle::SetRadius(double radius)
{
    m_radius = CheckedRadius(radius);
}

int CDCircle::GetStepsPerQuarter(EToleranceKind toleranceKind, ELengthUnit units) const
{
    int n = MIN_STEPS_PER_QUARTER;
    switch (toleranceKind) {
    case EToleranceKind::Coarse:
        n = MIN_STEPS_PER_QUARTER;
        break;
    case EToleranceKind::Machine: {
        // One step for about every tolerance length along the arc.
        const double tolerance = GetLibraryServices().GetTolerance(EToleranceKind::Machine, units);
        // With radius 0.05 and tolerance 0.001 the arc is 78.54 tolerances long, which gives 79 +
        // 1 = 80 steps; the clamp at the end then raises that to 130.
        n = TruncateStepCount(m_radius * kHalfPi / tolerance + 0.5) + 1;
        break;
    }
    default:
        // Where assertions are compiled out, an unknown kind is treated as Fine.
        assert(toleranceKind == EToleranceKind::Fine && "unknown tolerance kind");
        [[fallthrough]];
    case EToleranceKind::Fine:
        // The comparisons are strict, so a radius of exactly 0.125 already takes 260 steps and one
        // of exactly 0.5 takes 390.
        if (m_radius < FINE_MEDIUM_RADIUS)
            n = MIN_STEPS_PER_QUARTER;
        else if (m_radius < FINE_LARGE_RADIUS)
            n = FINE_MEDIUM_STEPS;
        else
            n = FINE_LARGE_STEPS;
        break;
    }
    return std::clamp(n, MIN_STEPS_PER_QUARTER, MAX_OUTLINE_STEPS_PER_QUARTER);
}

// ---------------------------------------------------------------------------------------------
// The primitive interface

void CDCircle::Copy(const CDPrimative2D& other)
{
    if (const auto* circle = dynamic_cast<const CDCircle*>(&other); circle != nullptr)
        if (circle != this) *this = *circle;
}

std::unique_ptr<CDPrimative2D> CDCircle::Clone() const
{
    return std::make_unique<CDCircle>(*this);
}

void CDCircle::ToCubicSplines(std::vector<CDCubicSpline>& splines) const
{
    assert(splines.empty() && "a circle's splines go into an empty array");
    const double x = m_origin.x;
    const double y = m_origin.y;
    const double r = m_radius;
    // Each segment ends at the same expression the next one starts with, so the joints meet
    // exactly. The handles on either side of a joint lie on one line, which is what the smooth
    // flags state. For r = 2, k is 1.1045695.
    const double k = QUARTER_HANDLE * r;
    splines.reserve(splines.size() + 4);
    // Counter-clockwise from angle 0; every joint is smooth.
    splines.emplace_back(CDPoint2D(x + r, y), CDPoint2D(x + r, y + k), CDPoint2D(x + k, y + r),
                         CDPoint2D(x, y + r), true, true);
    splines.emplace_back(CDPoint2D(x, y + r), CDPoint2D(x - k, y + r), CDPoint2D(x - r, y + k),
                         CDPoint2D(x - r, y), true, true);
    splines.emplace_back(CDPoint2D(x - r, y), CDPoint2D(x - r, y - k), CDPoint2D(x - k, y - r),
                         CDPoint2D(x, y - r), true, true);
    splines.emplace_back(CDPoint2D(x, y - r), CDPoint2D(x + k, y - r), CDPoint2D(x + r, y - k),
                         CDPoint2D(x + r, y), true, true);
}

bool CDCircle::Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const
{
    assert(canvas != nullptr && "drawing without a canvas");
    if (canvas == nullptr) return false;
    // Written so that a radius that is not a number draws nothing as well.
    if (!(m_radius >= MIN_RADIUS)) return true;

    // Measuring between two mapped points makes the size independent of the view's shift, rotation
    // or y flip. If the centre maps to (500, 500) and the top to (500, 400), d is 100, the box
    // corner is (400, 400) and the side is 201.
    CDPoint2D centre = m_origin;
    CDPoint2D top(m_origin.x, m_origin.y + m_radius);
    view.TransformPoint(centre);
    view.TransformPoint(top);
    const double d = centre.GetDistance(top);

    // Truncated toward zero and held to the int range; the side is one pixel more than the
    // diameter so that the outline covers it.
    const CCanvasPoint corner = TruncateToCanvasPoint(CDPoint2D(centre.x - d, centre.y - d));
    const int diameter = TruncateToCanvasPoint(CDPoint2D(2.0 * d, 0.0)).x;
    // The limit is applied before adding one, because INT_MAX + 1 would overflow.
    const int side = std::min(diameter, INT_MAX - 1) + 1;
    return canvas->DrawEllipse(pen, corner.x, corner.y, side, side);
}

void CDCircle::Rotate(const CMatrix3DSlow& m)
{
    m.TransformPoint(m_origin);
}

void CDCircle::Mirror(EMirrorAxis axis, const CDPoint2D& about)
{
    m_origin.Mirror(axis, about);
}

// A circle that cannot be flattened returns before points is touched, so its contents stay even
// when append is false.
void CDCircle::GetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind, ELengthUnit units,
                          bool append) const
{
    // Written so that values that are not finite give nothing as well.
    if (!(m_radius >= MIN_RADIUS) || !std::isfinite(m_radius) || !std::isfinite(m_origin.x) ||
        !std::isfinite(m_origin.y))
        return;

    const int n = GetStepsPerQuarter(toleranceKind, units);
    // Only the radius goes through single precision; the centre is added afterwards, so a circle
    // far from the origin keeps its shape. With n = 130 the closed outline has 521 points.
    CDPoint2DArray outline = MirrorQuarter(SinglePrecisionQuarter(m_radius, m_radius, n), true);
    outline.Translate(CDDelta2D(m_origin));
    AppendClosedOutline(points, outline, append);
}

CDAxisAlignedRect CDCircle::GetAxisAlignedRect() const
{
    return {m_origin, 2.0 * m_radius, 2.0 * m_radius};
}

CDBoundingRect CDCircle::GetBoundingRect() const
{
    return {m_origin, 2.0 * m_radius, 2.0 * m_radius};
}

void CDCircle::Transform(const CMatrix3DSlow& m)
{
    // The top must be taken before the centre is mapped, since it is derived from the old centre.
    // A uniform scale of 3 turns radius 2 into 6, and a distance cannot come out negative, even
    // under a mirroring matrix.
    CDPoint2D top(m_origin.x, m_origin.y + m_radius);
    m.TransformPoint(m_origin);
    m.TransformPoint(top);
    m_radius = m_origin.GetDistance(top);
}

CDPrimative2D& CDCircle::Translate(const CDDelta2D& d)
{
    m_origin.Translate(d);
    return *this;
}

bool CDCircle::HitTest(const CDPoint2D& p) const
{
    const double dx = p.x - m_origin.x;
    const double dy = p.y - m_origin.y;
    // Comparing squares avoids a square root: for radius 5 about (0, 0), the point (3, 4) gives 25
    // <= 25 and counts as a hit.
    return dx * dx + dy * dy <= m_radius * m_radius;
}

bool CDCircle::IsEqual(const CDPrimative2D& other) const
{
    // The identity test comes first so that a circle whose radius is not a number still equals
    // itself.
    if (&other == this) return true;
    const auto* circle = dynamic_cast<const CDCircle*>(&other);
    return circle != nullptr && m_origin == circle->m_origin && m_radius == circle->m_radius;
}

CResultWMessages CDCircle::LoadXML(CXmlMarkup& xml)
{
    CResultWMessages result;
    CXmlClassReader reader(xml, result, DATA_TAG, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::AfterCurrentChild)) return result;
    // The value goes straight into the member without CheckedRadius; range checking is a separate
    // question, answered by IsWithinFileLimits.
    ReadFileLength(reader, RADIUS_TAG, m_radius, CXmlMissing::Optional);
    reader.ReadObject("Origin", [this](CXmlMarkup& markup) { return m_origin.LoadXML(markup); });
    reader.LeaveClassElement();
    return result;
}

CResultWMessages CDCircle::SaveXML(CXmlMarkup& xml) const
{
    if (!AddClassElement(xml, DATA_TAG)) return CResultWMessages(false);
    CResultWMessages result;
    // Failures accumulate in result while the later steps still run.
    result &= xml.AddElement(RADIUS_TAG, m_radius);
    // A field that could not be added must not receive the centre's element elsewhere.
    if (xml.AddElement("Origin") && xml.EnterElement()) {
        result &= m_origin.SaveXML(xml);
        result &= xml.LeaveElement();
    } else {
        result &= false;
    }
    // This leaves the class element even when the centre failed, so the navigator does not stay
    // inside it for whatever the caller writes next.
    result &= xml.LeaveElement();
    return result;
}

bool CDCircle::IsWithinFileLimits() const
{
    return IsFileLength(m_radius) && m_origin.IsWithinFileLimits();
}
