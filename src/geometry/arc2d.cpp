#include "geometry/arc2d.h"

#include "core/constants.h"
#include "core/xmlmarkup.h"
#include "geometry/filelimits.h"
#include "geometry/matrix3dslow.h"
#include "geometry/transforms.h"

#include <cassert>
#include <cmath>
#include <utility>

namespace {

// A chord more nearly vertical than this takes its normal from the sign of its height.
constexpr double kVerticalChord = 0.00001;
// A chord shorter than this has no line to measure a height from.
constexpr double kShortestChord = 0.001;
// Handle length of a Bezier quarter circle as a fraction of the radius.
constexpr double kQuarterHandle = 0.5522847498;
// Heights below this give the chord length as the length.
constexpr double kFlatHeight = 0.02;
// An arc is not split this close to an end.
constexpr double kSplitEndDistance = 0.05;

// The parameters in (0, 1) where a cubic's coordinate (one of x or y, picked by coordinate) has
// a zero derivative, appended to out as curve points.
void AppendExtremes(const CDCubicSpline& spline, double CDPoint2DBase::*coordinate,
                    CDPoint2DArray& out)
{
    const auto points = spline.GetPoints();
    const double p0 = points[0].*coordinate;
    const double p1 = points[1].*coordinate;
    const double p2 = points[2].*coordinate;
    const double p3 = points[3].*coordinate;
    // B′(t)/3 = a·t² + b·t + c.
    const double a = -p0 + 3.0 * p1 - 3.0 * p2 + p3;
    const double b = 2.0 * (p0 - 2.0 * p1 + p2);
    const double c = p1 - p0;

    double roots[2];
    int count = 0;
    if (a == 0.0) {
        if (b != 0.0) roots[count++] = -c / b;
    } else {
        const double discriminant = b * b - 4.0 * a * c;
        if (discriminant >= 0.0) {
            const double root = std::sqrt(discriminant);
            roots[count++] = (-b + root) / (2.0 * a);
            roots[count++] = (-b - root) / (2.0 * a);
        }
    }

    for (int i = 0; i < count; ++i) {
        const double t = roots[i];
        if (!(t > 0.0 && t < 1.0)) continue;
        const double s = 1.0 - t;
        out.push_back(points[0] * (s * s * s) + points[1] * (3.0 * t * s * s) +
                      points[2] * (3.0 * t * t * s) + points[3] * (t * t * t));
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction and access

CDArc2D::CDArc2D(const CDPoint2D& start, const CDPoint2D& end, double mag)
    : m_start(start),
      m_end(end),
      m_mag(mag)
{}

CDArc2D::CDArc2D(const CDPrimative2D& other)
{
    Copy(other);
}

void CDArc2D::Set(const CDPoint2D& start, const CDPoint2D& end, double mag)
{
    m_start = start;
    m_end = end;
    m_mag = mag;
}

CDPoint2D CDArc2D::GetArcMidPoint() const
{
    const double dx = m_end.x - m_start.x;
    const double dy = m_end.y - m_start.y;
    // The direction of the chord's left normal.
    double normal = 0.0;
    if (std::fabs(dx) < kVerticalChord) {
        normal = dy > 0.0 ? kPi : 0.0;
    } else {
        const double chord = std::atan(dy / dx);
        normal = m_end.x > m_start.x ? chord + kHalfPi : chord - kHalfPi;
    }
    const CDPoint2D middle = (m_start + m_end) * 0.5;
    return {middle.x + m_mag * std::cos(normal), middle.y + m_mag * std::sin(normal)};
}

void CDArc2D::SetMagFromPoint(const CDPoint2D& p)
{
    const double length = m_start.GetDistance(m_end);
    m_mag = 0.0;
    if (length < kShortestChord) return;
    m_mag =
        ((m_end.x - m_start.x) * (p.y - m_start.y) - (m_end.y - m_start.y) * (p.x - m_start.x)) /
        length;
}

std::array<CDCubicSpline, 2> CDArc2D::GetQuarters() const
{
    // The upper unit half circle from (−1, 0) over (0, 1) to (1, 0), scaled to the half chord and
    // the height, turned to the chord's direction and moved to its midpoint.
    std::array<CDCubicSpline, 2> quarters = {
        CDCubicSpline({-1.0, 0.0}, {-1.0, kQuarterHandle}, {-kQuarterHandle, 1.0}, {0.0, 1.0},
                      false, true),
        CDCubicSpline({0.0, 1.0}, {kQuarterHandle, 1.0}, {1.0, kQuarterHandle}, {1.0, 0.0}, true,
                      false),
    };

    const CDPoint2D origin;
    const double halfChord = m_start.GetDistance(m_end) / 2.0;
    const double angle = std::atan2(m_end.y - m_start.y, m_end.x - m_start.x);
    const CDPoint2D middle = (m_start + m_end) * 0.5;
    CMatrix3DSlow placement = ScaleMatrix2D(CDScale2D(halfChord, m_mag), origin);
    placement.Multiply(RotationMatrix(angle, origin), 0);
    placement.Multiply(TranslationMatrix2D(CDDelta2D(middle.x, middle.y)), 0);
    for (CDCubicSpline& quarter : quarters)
        quarter.Transform(placement);
    return quarters;
}

// ---------------------------------------------------------------------------------------------
// The primitive interface

void CDArc2D::Copy(const CDPrimative2D& other)
{
    if (&other == this) return;
    if (const auto* arc = dynamic_cast<const CDArc2D*>(&other)) *this = *arc;
}

std::unique_ptr<CDPrimative2D> CDArc2D::Clone() const
{
    return std::make_unique<CDArc2D>(*this);
}

void CDArc2D::ToCubicSplines(std::vector<CDCubicSpline>& splines) const
{
    const std::array<CDCubicSpline, 2> quarters = GetQuarters();
    splines.insert(splines.end(), quarters.begin(), quarters.end());
}

bool CDArc2D::Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const
{
    assert(canvas != nullptr && "drawing without a canvas");
    if (canvas == nullptr) return false;
    for (const CDCubicSpline& quarter : GetQuarters())
        quarter.Draw(canvas, pen, view);
    return true;
}

void CDArc2D::Rotate(const CMatrix3DSlow& m)
{
    CDPoint2D apex = GetArcMidPoint();
    m.TransformPoint(apex);
    m.TransformPoint(m_start);
    m.TransformPoint(m_end);
    SetMagFromPoint(apex);
}

void CDArc2D::Transform(const CMatrix3DSlow& m)
{
    CDPoint2D apex = GetArcMidPoint();
    CDPoint2D* const points[] = {&m_start, &m_end, &apex};
    m.TransformPointers(points);
    SetMagFromPoint(apex);
}

void CDArc2D::Mirror(EMirrorAxis axis, const CDPoint2D& about)
{
    assert(IsMirrorAxis(axis) && "unknown mirror axis");
    if (!IsMirrorAxis(axis)) return;
    m_start.Mirror(axis, about);
    m_end.Mirror(axis, about);
    m_mag = -m_mag;
}

CDPrimative2D& CDArc2D::Translate(const CDDelta2D& d)
{
    m_start.Translate(d);
    m_end.Translate(d);
    return *this;
}

bool CDArc2D::IsEqual(const CDPrimative2D& other) const
{
    if (&other == this) return true;
    const auto* arc = dynamic_cast<const CDArc2D*>(&other);
    return arc != nullptr && arc->m_start == m_start && arc->m_end == m_end && arc->m_mag == m_mag;
}

void CDArc2D::GetPolygon(CDPoint2DArray& out, EToleranceKind toleranceKind, ELengthUnit units,
                         bool append) const
{
    const std::array<CDCubicSpline, 2> quarters = GetQuarters();
    quarters[0].GetPolygon(out, toleranceKind, units, append);
    quarters[1].GetPolygon(out, toleranceKind, units, true);
}

CDAxisAlignedRect CDArc2D::GetAxisAlignedRect() const
{
    // The box of the start, apex and end misses the bulge of a turned chord's curve, so the box
    // is taken over the quarters' ends and the points where they turn in x or in y.
    CDPoint2DArray extremes;
    for (const CDCubicSpline& quarter : GetQuarters()) {
        extremes.push_back(quarter.GetPoints()[0]);
        extremes.push_back(quarter.GetPoints()[3]);
        AppendExtremes(quarter, &CDPoint2DBase::x, extremes);
        AppendExtremes(quarter, &CDPoint2DBase::y, extremes);
    }
    return CDAxisAlignedRect(extremes);
}

CDBoundingRect CDArc2D::GetBoundingRect() const
{
    // Control points hold their curve, so the rectangle of the quarters' control points holds
    // the arc; in the chord's own frame they lie within the curve's box.
    CDPoint2DArray controls;
    for (const CDCubicSpline& quarter : GetQuarters()) {
        for (const CDPoint2D& p : quarter.GetPoints())
            controls.push_back(p);
    }
    return CDBoundingRect(controls);
}

CResultWMessages CDArc2D::LoadXML(CXmlMarkup& xml)
{
    // The search goes on after the previous hit, so the segments of a contour read in order.
    CResultWMessages result;
    CXmlClassReader reader(xml, result, DATA_TAG, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::AfterCurrentChild)) return result;
    ReadFileLength(reader, "Mag", m_mag);
    reader.ReadObject("Start", [this](CXmlMarkup& markup) { return m_start.LoadXML(markup); });
    reader.ReadObject("End", [this](CXmlMarkup& markup) { return m_end.LoadXML(markup); });
    reader.LeaveClassElement();
    return result;
}

CResultWMessages CDArc2D::SaveXML(CXmlMarkup& xml) const
{
    if (!AddClassElement(xml, DATA_TAG)) return CResultWMessages(false);
    CResultWMessages result;
    result &= xml.AddElement("Mag", m_mag);
    const std::pair<const char*, const CDPoint2D*> ends[] = {{"Start", &m_start}, {"End", &m_end}};
    for (const auto& [name, point] : ends) {
        // A field that could not be added must not receive the point's element elsewhere.
        if (!xml.AddElement(name) || !xml.EnterElement()) {
            result &= false;
            continue;
        }
        result &= point->SaveXML(xml);
        result &= xml.LeaveElement();
    }
    result &= xml.LeaveElement();
    return result;
}

bool CDArc2D::IsWithinFileLimits() const
{
    return IsFileLength(m_mag) && m_start.IsWithinFileLimits() && m_end.IsWithinFileLimits();
}

// ---------------------------------------------------------------------------------------------
// The path interface

bool CDArc2D::Split(const CDPoint2D& p, std::vector<std::shared_ptr<CDPath2D>>& pieces) const
{
    constexpr double endDistanceSquared = kSplitEndDistance * kSplitEndDistance;
    if (p.GetDistanceSquared(m_start) < endDistanceSquared ||
        p.GetDistanceSquared(m_end) < endDistanceSquared)
        return false;

    const std::array<CDCubicSpline, 2> quarters = GetQuarters();
    const bool inFirst = quarters[0].GetDistanceSquared(p) < quarters[1].GetDistanceSquared(p);
    const CDCubicSpline& nearest = quarters[inFirst ? 0 : 1];
    const double t = nearest.GetClosestParameter(p);
    // The nearest curve point is the arc's own start or end (p lies beyond it): nothing to cut.
    if ((inFirst && t == 0.0) || (!inFirst && t == 1.0)) return false;

    // A quarter that cannot be split has the apex, where it meets the other quarter, as its
    // nearest point: the arc comes apart into its two quarters there.
    std::vector<std::shared_ptr<CDPath2D>> halves;
    const bool quarterSplit = nearest.Split(p, halves);
    const CDPoint2D cut = quarterSplit
                              ? static_cast<const CDCubicSpline&>(*halves.front()).GetPoints()[3]
                              : quarters[0].GetPoints()[3];
    // The place to cut, not only p, must keep clear of the ends (an arc shrunk to a point has
    // its apex there).
    if (cut.GetDistanceSquared(m_start) < endDistanceSquared ||
        cut.GetDistanceSquared(m_end) < endDistanceSquared)
        return false;

    if (!inFirst) pieces.push_back(std::make_shared<CDCubicSpline>(quarters[0]));
    if (quarterSplit)
        pieces.insert(pieces.end(), halves.begin(), halves.end());
    else
        pieces.push_back(std::make_shared<CDCubicSpline>(nearest));
    if (inFirst) pieces.push_back(std::make_shared<CDCubicSpline>(quarters[1]));
    return true;
}

bool CDArc2D::GetTangentAngle(double distance, bool fromEnd, double& angle) const
{
    const double half = GetLength() / 2.0;
    const std::array<CDCubicSpline, 2> quarters = GetQuarters();
    // The quarter walked first in the measuring direction takes the first half of the length.
    const CDCubicSpline& firstWalked = quarters[fromEnd ? 1 : 0];
    const CDCubicSpline& secondWalked = quarters[fromEnd ? 0 : 1];
    if (distance < half) return firstWalked.GetTangentAngle(distance, fromEnd, angle);
    return secondWalked.GetTangentAngle(distance - half, fromEnd, angle);
}

double CDArc2D::GetDistanceSquared(const CDPoint2D& p) const
{
    const std::array<CDCubicSpline, 2> quarters = GetQuarters();
    return std::min(quarters[0].GetDistanceSquared(p), quarters[1].GetDistanceSquared(p));
}

bool CDArc2D::IsWithinDistance(const CDPoint2D& p, double distance) const
{
    const std::array<CDCubicSpline, 2> quarters = GetQuarters();
    return quarters[0].IsWithinDistance(p, distance) || quarters[1].IsWithinDistance(p, distance);
}

double CDArc2D::GetLength() const
{
    const double halfChord = m_start.GetDistance(m_end) / 2.0;
    const double height = std::fabs(m_mag);
    // A tall arc over a short chord is still long, so only the height decides when the arc is as
    // good as its chord.
    if (height < kFlatHeight) return 2.0 * halfChord;
    // Half the perimeter of the ellipse with semi-axes halfChord and height, by the classic
    // second closed-form approximation: π (a + b) (1 + 3h / (10 + √(4 − 3h))) for the whole.
    const double ratio = (height - halfChord) / (height + halfChord);
    const double h = ratio * ratio;
    return kHalfPi * (halfChord + height) * (1.0 + 3.0 * h / (10.0 + std::sqrt(4.0 - 3.0 * h)));
}

void CDArc2D::Reverse()
{
    std::swap(m_start, m_end);
    m_mag = -m_mag;
}

bool CDArc2D::GetPointAtDistance(double distance, bool fromEnd, CDPoint2D& at) const
{
    const double half = GetLength() / 2.0;
    const std::array<CDCubicSpline, 2> quarters = GetQuarters();
    const CDCubicSpline& firstWalked = quarters[fromEnd ? 1 : 0];
    const CDCubicSpline& secondWalked = quarters[fromEnd ? 0 : 1];
    if (distance < half) return firstWalked.GetPointAtDistance(distance, fromEnd, at);
    return secondWalked.GetPointAtDistance(distance - half, fromEnd, at);
}
