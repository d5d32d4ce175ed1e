#include "geometry/line2d.h"

#include "core/constants.h"
#include "core/xmlmarkup.h"
#include "geometry/cubicspline.h"
#include "geometry/matrix3dslow.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <utility>

namespace {

// The edges' normals are drawn this long when the centre of a join arc is searched: far longer
// than any outline, so two normals that meet at all meet within them.
constexpr double kNormalReach = 9000000.0;

// Join arcs with a smaller sweep (radians) are replaced by the chord's midpoint.
constexpr double kMinimumSweep = 0.001;

// An angle of atan2 moved from (−π, π] to [0, 2π), by the program's single-precision 2π.
double PositiveAngle(double angle)
{
    return angle < 0.0 ? angle + kTwoPi : angle;
}

double DirectionAngle(const CDPoint2D& from, const CDPoint2D& to)
{
    return PositiveAngle(std::atan2(to.y - from.y, to.x - from.x));
}

// The number of interior points of a join arc of length arcLength: ⌊arcLength/step + 0.99⌋ − 1,
// not below 0 and not above the cap. A step that is not a positive number gives none; a count
// that is not a number (an arc of broken points) gives none as well.
int JoinArcInteriorCount(double arcLength, double step)
{
    if (!(step > 0.0)) return 0;
    const double steps = std::trunc(arcLength / step + 0.99) - 1.0;
    if (!(steps > 0.0)) return 0;
    return steps >= CDLine2D::MAX_JOIN_ARC_POINTS ? CDLine2D::MAX_JOIN_ARC_POINTS
                                                  : static_cast<int>(steps);
}

}  // namespace

CDLine2D::CDLine2D(const CDPrimative2D& other)
{
    Copy(other);
}

CDLine2D& CDLine2D::operator-=(const CDDelta2D& d)
{
    start -= d;
    end -= d;
    return *this;
}

// ---- directions ---------------------------------------------------------------------------

bool CDLine2D::GetDirection(CDPoint2D& out) const
{
    if (start.IsNear(end, POINT_TOLERANCE)) {
        out = CDPoint2D();
        return false;
    }
    out = end - start;
    return true;
}

bool CDLine2D::GetNormal(CDPoint2D& out, bool right) const
{
    CDPoint2D direction;
    if (!GetDirection(direction)) {
        out = CDPoint2D();
        return false;
    }
    out = right ? CDPoint2D(direction.y, -direction.x) : CDPoint2D(-direction.y, direction.x);
    out.Normalize();
    return true;
}

// ---- intersection -------------------------------------------------------------------------

bool CDLine2D::ContainsCollinearPoint(const CDPoint2D& p) const
{
    // A vertical segment has no extent in x, so its points are told apart by y.
    if (start.x == end.x) return p.y >= std::min(start.y, end.y) && p.y <= std::max(start.y, end.y);
    return p.x >= std::min(start.x, end.x) && p.x <= std::max(start.x, end.x);
}

int CDLine2D::Intersect(const CDLine2D& other, CDPoint2D& at) const
{
    const CDPoint2D d1 = end - start;
    const CDPoint2D d2 = other.end - other.start;
    const double den = d1.CrossProduct(d2);
    if (den == 0.0) return IntersectCollinear(other, at);

    // Segments that meet at an end within the tolerance meet there, even when rounding puts the
    // computed crossing just outside one of them.
    if (other.start.IsNear(start, SHARED_END_TOLERANCE) ||
        other.start.IsNear(end, SHARED_END_TOLERANCE)) {
        at = other.start;
        return INTERSECT_POINT;
    }
    if (other.end.IsNear(start, SHARED_END_TOLERANCE) ||
        other.end.IsNear(end, SHARED_END_TOLERANCE)) {
        at = other.end;
        return INTERSECT_POINT;
    }

    const CDPoint2D w = other.start - start;
    const double t = w.CrossProduct(d2) / den;  // along this segment
    const double u = w.CrossProduct(d1) / den;  // along other
    // Written as "not inside" so that parameters that are not numbers count as outside.
    if (!(t >= 0.0 && t <= 1.0) || !(u >= 0.0 && u <= 1.0)) return INTERSECT_OUTSIDE;
    at = start + d1 * t;
    return INTERSECT_POINT;
}

int CDLine2D::IntersectCollinear(const CDLine2D& other, CDPoint2D& at) const
{
    const CDPoint2D d1 = end - start;
    const CDPoint2D w = other.start - start;
    // Parallel segments on different lines never meet (a value that is not a number is not 0).
    if (w.y * d1.x - d1.y * w.x != 0.0) return INTERSECT_NONE;

    for (const CDPoint2D* shared : {&other.start, &other.end}) {
        if (ContainsCollinearPoint(*shared)) {
            at = *shared;
            return INTERSECT_OVERLAP;
        }
    }
    for (const CDPoint2D* shared : {&start, &end}) {
        if (other.ContainsCollinearPoint(*shared)) {
            at = *shared;
            return INTERSECT_OVERLAP;
        }
    }
    return INTERSECT_NONE;
}

// ---- join arcs ----------------------------------------------------------------------------

void CDLine2D::GetJoinArcPoints(const CDLine2D& next, CDPoint2DArray& out, const CDPoint2D& centre,
                                double step, bool withEnds) const
{
    const CDPoint2D& a = end;
    const CDPoint2D& b = next.start;
    out.clear();
    if (withEnds) out.push_back(a);
    if (b.IsNear(a, POINT_TOLERANCE)) return;

    const double radius = a.GetDistance(centre);
    // Also refuses a radius that is not a number.
    if (!(radius >= END_TOLERANCE)) return;

    const CDPoint2D currentVector = a - centre;
    const CDPoint2D nextVector = b - centre;
    const double cosine = currentVector.DotProduct(nextVector) / (radius * radius);
    double sweep = 0.0;
    if (cosine >= 1.0)
        sweep = 0.0;
    else if (cosine <= -1.0)
        sweep = kPi;
    else
        sweep = std::acos(cosine);

    if (sweep < kMinimumSweep) {
        out.push_back((a + b) * 0.5);
        if (withEnds) out.push_back(b);
        return;
    }

    // The shorter arc turns counter-clockwise when the centre lies left of the chord A → B.
    const double sense = centre.IsLeft(a, b) == 1 ? 1.0 : -1.0;
    const double startAngle = PositiveAngle(std::atan2(currentVector.y, currentVector.x));
    const int count = JoinArcInteriorCount(radius * sweep, step);
    const double angleStep = count > 0 ? sense * sweep / (count + 1) : 0.0;

    out.reserve(out.size() + static_cast<std::size_t>(count) + 1);
    for (int k = 1; k <= count; ++k) {
        const double angle = startAngle + k * angleStep;
        const CDPoint2D tempPt(centre.x + radius * std::cos(angle),
                               centre.y + radius * std::sin(angle));
        if (out.empty() || !out.back().IsNear(tempPt, END_TOLERANCE)) out.push_back(tempPt);
    }
    if (withEnds) out.push_back(b);
}

void CDLine2D::GetJoinArcPoints(const CDLine2D& next, CDPoint2DArray& out, double step,
                                bool withEnds) const
{
    const CDPoint2D& a = end;
    const CDPoint2D& b = next.start;
    if (b.IsNear(a, POINT_TOLERANCE)) {
        out.clear();
        if (withEnds) out.push_back(a);
        return;
    }

    // Until the normals are found to cross, the centre is the chord's midpoint: the answer for
    // edges that lie on one line, that do not tell one turning side, or whose normals miss.
    CDPoint2D ptArcOrigin = (a + b) * 0.5;

    const int side = next.end.IsLeft(start, end);
    if (side != 0 && side == next.start.IsLeft(start, end)) {
        // Offset edges stand at the corner's distance along their normals, toward the side the
        // outline turns to; the corner is where those normals cross.
        const double turn = side == 1 ? kHalfPi : -kHalfPi;
        const double thisNormalAngle = DirectionAngle(start, end) + turn;
        const double nextNormalAngle = DirectionAngle(next.start, next.end) + turn;
        const CDPoint2D thisPtNormal(a.x + kNormalReach * std::cos(thisNormalAngle),
                                     a.y + kNormalReach * std::sin(thisNormalAngle));
        const CDPoint2D nextPtNormal(b.x + kNormalReach * std::cos(nextNormalAngle),
                                     b.y + kNormalReach * std::sin(nextNormalAngle));
        const CDLine2D thisLineNormal(a, thisPtNormal);
        const CDLine2D nextLineNormal(b, nextPtNormal);
        CDPoint2D crossing;
        if (thisLineNormal.Intersect(nextLineNormal, crossing) == INTERSECT_POINT)
            ptArcOrigin = crossing;
    }
    GetJoinArcPoints(next, out, ptArcOrigin, step, withEnds);
}

namespace {

// The chain from a over the arc points to b.
void ChainSegments(const CDPoint2D& a, const CDPoint2DArray& arcPoints, const CDPoint2D& b,
                   std::vector<CDLine2D>& out)
{
    out.reserve(arcPoints.size() + 1);
    CDPoint2D from = a;
    for (const CDPoint2D& p : arcPoints) {
        out.emplace_back(from, p);
        from = p;
    }
    out.emplace_back(from, b);
}

}  // namespace

void CDLine2D::GetJoinArcSegments(const CDLine2D& next, std::vector<CDLine2D>& out,
                                  double step) const
{
    out.clear();
    if (next.start.IsNear(end, POINT_TOLERANCE)) return;
    CDPoint2DArray aArcPts;
    GetJoinArcPoints(next, aArcPts, step, false);
    ChainSegments(end, aArcPts, next.start, out);
}

void CDLine2D::GetJoinArcSegments(const CDLine2D& next, std::vector<CDLine2D>& out,
                                  const CDPoint2D& centre, double step) const
{
    out.clear();
    if (next.start.IsNear(end, POINT_TOLERANCE)) return;
    CDPoint2DArray aArcPts;
    GetJoinArcPoints(next, aArcPts, centre, step, false);
    ChainSegments(end, aArcPts, next.start, out);
}

// ---- the primitive interface --------------------------------------------------------------

void CDLine2D::Copy(const CDPrimative2D& other)
{
    // Another kind is ignored: building a segment from any primitive is allowed and gives the
    // default segment.
    if (const auto* line = dynamic_cast<const CDLine2D*>(&other)) *this = *line;
}

std::unique_ptr<CDPrimative2D> CDLine2D::Clone() const
{
    return std::make_unique<CDLine2D>(*this);
}

void CDLine2D::ToCubicSplines(std::vector<CDCubicSpline>& splines) const
{
    const CDPoint2D third = (end - start) * (1.0 / 3.0);
    splines.emplace_back(start, start + third, start + third * 2.0, end);
}

bool CDLine2D::Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const
{
    assert(canvas != nullptr && "drawing without a canvas");
    if (canvas == nullptr) return false;
    std::array<CDPoint2D, 2> device = {start, end};
    view.TransformPoints(device);
    // What the surface answers does not matter to the caller.
    canvas->DrawLine(pen, TruncateToCanvasPoint(device[0]), TruncateToCanvasPoint(device[1]));
    return true;
}

void CDLine2D::Rotate(const CMatrix3DSlow& m)
{
    Transform(m);
}

void CDLine2D::Transform(const CMatrix3DSlow& m)
{
    m.TransformPoint(start);
    m.TransformPoint(end);
}

void CDLine2D::Mirror(EMirrorAxis axis, const CDPoint2D& about)
{
    start.Mirror(axis, about);
    end.Mirror(axis, about);
}

void CDLine2D::GetPolygon(CDPoint2DArray& points, EToleranceKind /*toleranceKind*/,
                          ELengthUnit /*units*/, bool append) const
{
    assert((append || points.empty()) && "a new polygon starts from an empty array");
    if (!append || points.empty() || !points.back().IsNear(start, POINT_TOLERANCE))
        points.push_back(start);
    if (!end.IsNear(start, POINT_TOLERANCE)) points.push_back(end);
}

CDAxisAlignedRect CDLine2D::GetAxisAlignedRect() const
{
    return {start, end};
}

CDBoundingRect CDLine2D::GetBoundingRect() const
{
    return CDBoundingRect(CDPoint2DArray{start, end});
}

bool CDLine2D::IsEqual(const CDPrimative2D& other) const
{
    if (&other == this) return true;
    const auto* line = dynamic_cast<const CDLine2D*>(&other);
    return line != nullptr && line->start == start && line->end == end;
}

CDLine2D& CDLine2D::Translate(const CDDelta2D& d)
{
    start.Translate(d);
    end.Translate(d);
    return *this;
}

CResultWMessages CDLine2D::LoadXML(CXmlMarkup& xml)
{
    // The search goes on after the previous hit, so the segments of a list read in order; the
    // ends are found wherever they stand inside the element.
    CResultWMessages result;
    CXmlClassReader reader(xml, result, DATA_TAG, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::AfterCurrentChild)) return result;
    reader.ReadObject("Start", [this](CXmlMarkup& markup) { return start.LoadXML(markup); });
    reader.ReadObject("End", [this](CXmlMarkup& markup) { return end.LoadXML(markup); });
    reader.LeaveClassElement();
    return result;
}

CResultWMessages CDLine2D::SaveXML(CXmlMarkup& xml) const
{
    if (!AddClassElement(xml, DATA_TAG)) return CResultWMessages(false);
    // Each end is a field element holding the point's own element.
    const auto saveEnd = [&xml](const char* field, const CDPoint2D& point) {
        CResultWMessages saved(xml.AddElement(field) && xml.EnterElement());
        if (saved.Failed()) return saved;
        saved &= point.SaveXML(xml);
        saved &= xml.LeaveElement();
        return saved;
    };
    CResultWMessages result = saveEnd("Start", start);
    result &= saveEnd("End", end);
    result &= xml.LeaveElement();
    return result;
}

bool CDLine2D::IsWithinFileLimits() const
{
    return start.IsWithinFileLimits() && end.IsWithinFileLimits();
}

// ---- the path interface -------------------------------------------------------------------

bool CDLine2D::Split(const CDPoint2D& at, std::vector<std::shared_ptr<CDPath2D>>& pieces) const
{
    const CDPoint2D d = end - start;
    const double a = (at - start).DotProduct(d);
    // Written as "not inside" so that a projection that is not a number does not split.
    if (!(a > 0.0)) return false;
    const double b = d.DotProduct(d);
    if (!(a < b)) return false;
    const CDPoint2D q = start + d * (a / b);
    pieces.push_back(std::make_shared<CDLine2D>(start, q));
    pieces.push_back(std::make_shared<CDLine2D>(q, end));
    return true;
}

bool CDLine2D::GetTangentAngle(double distance, bool fromEnd, double& angle) const
{
    if (!(distance >= 0.0) || start == end) return false;
    if (!(distance - GetLength() <= TANGENT_LENGTH_TOLERANCE)) return false;
    angle = fromEnd ? std::atan2(start.y - end.y, start.x - end.x)
                    : std::atan2(end.y - start.y, end.x - start.x);
    return true;
}

double CDLine2D::GetDistanceSquared(const CDPoint2D& p) const
{
    const CDPoint2D d = end - start;
    const double a = (p - start).DotProduct(d);
    if (a <= 0.0) return p.GetDistanceSquared(start);
    const double b = d.DotProduct(d);
    if (a >= b) return p.GetDistanceSquared(end);
    return p.GetDistanceSquared(start + d * (a / b));
}

bool CDLine2D::IsWithinDistance(const CDPoint2D& p, double distance) const
{
    return GetDistanceSquared(p) <= distance * distance;
}

double CDLine2D::GetLength() const
{
    return start.GetDistance(end);
}

void CDLine2D::Reverse()
{
    std::swap(start, end);
}

bool CDLine2D::GetPointAtDistance(double distance, bool fromEnd, CDPoint2D& at) const
{
    const CDPoint2D& from = fromEnd ? end : start;
    const CDPoint2D& to = fromEnd ? start : end;
    // Written as "not at least 0" so that a distance that is not a number is refused.
    if (!(distance >= 0.0)) return false;
    if (distance < END_TOLERANCE) {
        at = from;
        return true;
    }
    const double length = GetLength();
    if (std::fabs(length - distance) < END_TOLERANCE) {
        at = to;
        return true;
    }
    if (distance > length) return false;
    const double angle = std::atan2(to.y - from.y, to.x - from.x);
    at = CDPoint2D(from.x + distance * std::cos(angle), from.y + distance * std::sin(angle));
    return true;
}
