#include "geometry/point2d.h"

#include "core/canvas.h"
#include "core/xmlmarkup.h"
#include "geometry/axisalignedrect.h"
#include "geometry/boundingrect.h"
#include "geometry/filelimits.h"
#include "geometry/matrix3dslow.h"
#include "geometry/point2darray.h"

#include <cassert>
#include <cmath>
#include <limits>

namespace {

// A device coordinate from an already rounded or truncated value: out-of-range values clamp to
// the int range and NaN gives 0, so huge or broken coordinates never reach the integer cast.
int ClampToInt(double value)
{
    if (std::isnan(value)) return 0;
    constexpr double lowest = static_cast<double>(std::numeric_limits<int>::min());
    constexpr double highest = static_cast<double>(std::numeric_limits<int>::max());
    if (value <= lowest) return std::numeric_limits<int>::min();
    if (value >= highest) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// Half away from zero: v ≥ 0 truncates v + 0.5, v < 0 truncates v − 0.5.
int RoundHalfAwayFromZero(double value)
{
    return ClampToInt(std::trunc(value >= 0.0 ? value + 0.5 : value - 0.5));
}

}  // namespace

double CDPoint2D::GetDistance(const CDPoint2D& p) const
{
    return std::sqrt(GetDistanceSquared(p));
}

double CDPoint2D::Normalize()
{
    const double length = std::sqrt(x * x + y * y);
    if (length > NORMALIZE_THRESHOLD) {
        x /= length;
        y /= length;
    } else {
        x = 0.0;
        y = 0.0;
    }
    return length;
}

CDPoint2D& CDPoint2D::SetLength(double length)
{
    const double current = std::sqrt(x * x + y * y);
    if (current > SET_LENGTH_THRESHOLD) {
        const double factor = length / current;
        x *= factor;
        y *= factor;
    } else {
        x = 0.0;
        y = 0.0;
    }
    return *this;
}

bool CDPoint2D::IsCollinear(const CDPoint2D& a, const CDPoint2D& b, bool& sameSideAsA,
                            double toleranceSquared, double cosineLimit) const
{
    assert(cosineLimit > 0.0 && cosineLimit <= 1.0 && "cosine limit outside (0, 1]");
    // Exactly coinciding points count as coinciding also with a zero tolerance, so the cosine
    // below never divides by zero.
    const double abSquared = a.GetDistanceSquared(b);
    if (abSquared < toleranceSquared || abSquared == 0.0) {
        sameSideAsA = false;
        return true;
    }
    const double caSquared = GetDistanceSquared(a);
    if (caSquared < toleranceSquared || caSquared == 0.0) {
        sameSideAsA = true;
        return true;
    }
    const double cbSquared = GetDistanceSquared(b);
    if (cbSquared < toleranceSquared || cbSquared == 0.0) {
        sameSideAsA = false;
        return true;
    }
    const CDPoint2D ba = a - b;
    const CDPoint2D bc = *this - b;
    const double cosine = ba.DotProduct(bc) / std::sqrt(ba.DotProduct(ba) * bc.DotProduct(bc));
    sameSideAsA = cosine > 0.0;
    return std::fabs(cosine) >= cosineLimit;
}

CCanvasPoint CDPoint2D::ToCPoint() const
{
    return {RoundHalfAwayFromZero(x), RoundHalfAwayFromZero(y)};
}

CCanvasPoint TruncateToCanvasPoint(const CDPoint2D& p)
{
    return {ClampToInt(std::trunc(p.x)), ClampToInt(std::trunc(p.y))};
}

void CDPoint2D::Copy(const CDPrimative2D& other)
{
    const auto* point = dynamic_cast<const CDPoint2D*>(&other);
    assert(point != nullptr && "a point can only copy another point");
    if (point != nullptr) *this = *point;
}

std::unique_ptr<CDPrimative2D> CDPoint2D::Clone() const
{
    return std::make_unique<CDPoint2D>(*this);
}

void CDPoint2D::ToCubicSplines(std::vector<CDCubicSpline>& /*splines*/) const
{
    assert(false && "a point has no cubic spline form");
}

bool CDPoint2D::Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const
{
    assert(canvas != nullptr && "drawing without a canvas");
    if (canvas == nullptr) return false;
    CDPoint2D device = *this;
    view.TransformPoint(device);
    const CCanvasPoint pixel = TruncateToCanvasPoint(device);
    // A point draws as a line from its pixel to itself; what the surface answers does not
    // matter to the caller.
    canvas->DrawLine(pen, pixel, pixel);
    return true;
}

void CDPoint2D::Rotate(const CMatrix3DSlow& m)
{
    m.TransformPoint(*this);
}

void CDPoint2D::Transform(const CMatrix3DSlow& m)
{
    m.TransformPoint(*this);
}

void CDPoint2D::Mirror(EMirrorAxis axis, const CDPoint2D& about)
{
    switch (axis) {
    case EMirrorAxis::Vertical:
        x -= 2.0 * (x - about.x);
        break;
    case EMirrorAxis::Horizontal:
        y -= 2.0 * (y - about.y);
        break;
    default:
        assert(false && "unknown mirror axis");
        break;
    }
}

void CDPoint2D::GetPolygon(CDPoint2DArray& points, EToleranceKind /*toleranceKind*/,
                           ELengthUnit /*units*/, bool append) const
{
    if (append) {
        // A point that continues a chain at its last point adds nothing new.
        if (!points.empty() && points.back().IsNear(*this, 0.001)) return;
    } else {
        assert(points.empty() && "a fresh polygon needs an empty array");
    }
    points.push_back(*this);
}

CDAxisAlignedRect CDPoint2D::GetAxisAlignedRect() const
{
    return {*this, BOX_SIZE, BOX_SIZE};
}

CDBoundingRect CDPoint2D::GetBoundingRect() const
{
    return {*this, BOX_SIZE, BOX_SIZE};
}

bool CDPoint2D::IsEqual(const CDPrimative2D& other) const
{
    if (&other == this) return true;
    const auto* point = dynamic_cast<const CDPoint2D*>(&other);
    return point != nullptr && *point == *this;
}

bool CDPoint2D::Split(const CDPoint2D& /*at*/,
                      std::vector<std::shared_ptr<CDPath2D>>& /*pieces*/) const
{
    assert(false && "a point cannot be split");
    return false;
}

bool CDPoint2D::GetTangentAngle(double /*distance*/, bool /*fromEnd*/, double& /*angle*/) const
{
    assert(false && "a point has no tangent");
    return false;
}

bool CDPoint2D::GetPointAtDistance(double distance, bool /*fromEnd*/, CDPoint2D& at) const
{
    at = *this;
    return distance >= 0.0 && distance < AT_DISTANCE_TOLERANCE;
}

CResultWMessages CDPoint2D::LoadXML(CXmlMarkup& xml)
{
    // The search goes on after the previous hit, so the points of a list read one after
    // another. A missing or unreadable coordinate keeps its value and makes the result an error
    // without a message; the other coordinate is still read.
    CResultWMessages result;
    CXmlClassReader reader(xml, result, DATA_TAG, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::AfterCurrentChild)) return result;
    ReadFilePoint(reader, "X", "Y", x, y);
    reader.LeaveClassElement();
    return result;
}

CResultWMessages CDPoint2D::SaveXML(CXmlMarkup& xml) const
{
    CResultWMessages result;
    if (!AddClassElement(xml, DATA_TAG)) return CResultWMessages(false);
    result &= xml.AddElement("X", x);
    result &= xml.AddElement("Y", y);
    result &= xml.LeaveElement();
    return result;
}

bool CDPoint2D::IsWithinFileLimits() const
{
    return IsFilePoint(x, y);
}
