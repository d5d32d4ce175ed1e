#include "geometry/regularpolygon.h"

#include "core/applicationservices.h"
#include "core/constants.h"
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "geometry/circle.h"
#include "geometry/cubicspline.h"
#include "geometry/filelimits.h"
#include "geometry/line2d.h"
#include "geometry/matrix3dslow.h"
#include "geometry/shapeoutline.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <string>

namespace {

// "%1: "%2" is not a number of sides from %3 to %4."
constexpr unsigned kSidesRefusedString = 2068;

// Corner arcs step this far (model units) for tolerance kinds Coarse and Fine.
constexpr double kCoarseArcStep = 0.02;
constexpr double kFineArcStep = 0.01;

// A sixth of a turn: the half of a triangle's corner arc on either side of its middle.
constexpr double kSixthOfHalfTurn = 0.5235987769232856;

// A corner arc sweeping more than this (a quarter turn, in single precision, plus 0.001) is
// built from two cubic segments: one cubic cannot follow it closely.
constexpr double kMaxSingleArcSweep = 1.5717963705062865;

// The unit circle's arc from −sweep/2 to +sweep/2 as one cubic: the control points lie on the
// end tangents at the distance that makes the curve pass through the arc's middle.
std::array<CDPoint2D, 4> UnitArc(double sweep)
{
    const double x = std::cos(sweep / 2.0);
    const double y = std::sin(sweep / 2.0);
    const CDPoint2D control((4.0 - x) / 3.0, (1.0 - x) * (3.0 - x) / (3.0 * y));
    return {CDPoint2D(x, -y), CDPoint2D(control.x, -control.y), control, CDPoint2D(x, y)};
}

// A straight spline from a to b with its control points at the thirds.
CDCubicSpline StraightSpline(const CDPoint2D& a, const CDPoint2D& b, bool smooth)
{
    const CDPoint2D third = (b - a) * (1.0 / 3.0);
    return CDCubicSpline(a, a + third, a + third * 2.0, b, smooth, smooth);
}

// The message for a "Sides" value that is not a side count the polygon can have.
std::string SidesRefusedMessage(const std::string& text)
{
    // The file's text is shown as given, but a long one is cut short.
    constexpr std::size_t maxShown = 24;
    std::string shown = text.substr(0, maxShown);
    if (text.size() > maxShown) shown += "...";
    return GetResourceStringWithArguments(kSidesRefusedString,
                                          {FieldName(CDRegularPolygon::DATA_TAG, "Sides"), shown,
                                           std::to_string(CDRegularPolygon::MIN_SIDES),
                                           std::to_string(CDRegularPolygon::MAX_SIDES)});
}

}  // namespace

CDRegularPolygon::CDRegularPolygon(const CDPoint2D& origin, double radius, int sides)
    : m_origin(origin)
{
    SetRadius(radius);
    SetSides(sides);
}

// ---------------------------------------------------------------------------------------------
// Access

void CDRegularPolygon::Set(const CDPoint2D& origin, double radius)
{
    m_origin = origin;
    SetRadius(radius);
}

void CDRegularPolygon::SetRadius(double radius)
{
    assert(!(radius < 0.0) && "a regular polygon's radius cannot be negative");
    m_radius = radius < 0.0 ? 0.0 : radius;
}

void CDRegularPolygon::SetCornerRadius(double cornerRadius)
{
    assert(!(cornerRadius < 0.0) && "a corner radius cannot be negative");
    m_cornerRadius = cornerRadius < 0.0 ? 0.0 : cornerRadius;
}

void CDRegularPolygon::SetSides(int sides)
{
    assert(sides >= MIN_SIDES && "a regular polygon has at least three sides");
    m_sides = std::clamp(sides, MIN_SIDES, MAX_SIDES);
}

void CDRegularPolygon::SetRotation(double radians)
{
    m_rotation = std::fmod(radians, kTwoPi);
}

ELengthUnit CDRegularPolygon::GetDocumentUnits()
{
    return GetActiveDocumentServices().GetDocumentUnits();
}

// ---------------------------------------------------------------------------------------------
// Outlines

double CDRegularPolygon::VertexStep() const
{
    return kTwoPi / m_sides;
}

double CDRegularPolygon::FirstVertexAngle() const
{
    return VertexStep() / 2.0 + kThreeHalvesPi + m_rotation;
}

CDPoint2D CDRegularPolygon::PointAtAngle(double angle) const
{
    return {m_radius * std::cos(angle), m_radius * std::sin(angle)};
}

bool CDRegularPolygon::FindCornerArc(CDPoint2D& arcCentre, CDLine2D& previous, CDLine2D& next) const
{
    if (!HasRoundedCorners() || !(m_cornerRadius < m_radius)) return false;

    const double step = VertexStep();
    const double start = FirstVertexAngle();
    const CDPoint2D ptCurrent = PointAtAngle(start);
    CDLine2D linePrevious(PointAtAngle(start - step), ptCurrent);
    CDLine2D lineNext(ptCurrent, PointAtAngle(start + step));

    // Each side moved inward by the corner radius: the arc's centre is where they cross.
    CDPoint2D normalPrevious;
    CDPoint2D normalNext;
    linePrevious.GetNormal(normalPrevious, false);
    lineNext.GetNormal(normalNext, false);
    normalPrevious *= m_cornerRadius;
    normalNext *= m_cornerRadius;
    linePrevious.Translate(CDDelta2D(normalPrevious));
    lineNext.Translate(CDDelta2D(normalNext));

    CDPoint2D ptCenter;
    // The moved sides of a corner always cross; anything but one meeting point inside them
    // (they cross beyond a side, or the values are not numbers) means the rounding does not
    // fit, as does an arc centre beyond the polygon's centre (a corner radius above the
    // inradius).
    if (linePrevious.Intersect(lineNext, ptCenter) != CDLine2D::INTERSECT_POINT ||
        !(ptCenter.GetDistanceSquared(ptCurrent) <= m_radius * m_radius))
        return false;

    // Back onto the sides: the tangent points.
    linePrevious.SetEnd(ptCenter);
    linePrevious -= CDDelta2D(normalPrevious);
    lineNext.SetStart(ptCenter);
    lineNext -= CDDelta2D(normalNext);

    arcCentre = ptCenter;
    previous = linePrevious;
    next = lineNext;
    return true;
}

void CDRegularPolygon::GeneratePoints(CDPoint2DArray& out, EToleranceKind toleranceKind,
                                      ELengthUnit units, bool sharp, bool closed) const
{
    out.clear();
    // Written so that a radius that is not a number has no outline either.
    if (!(m_radius >= MIN_OUTLINE_RADIUS) || !std::isfinite(m_radius)) return;

    const auto closeOutline = [&out, closed] {
        if (closed && !out.empty() && !out.front().IsNear(out.back(), CLOSED_SHAPE_JOIN_TOLERANCE))
            out.push_back(out.front());
    };

    if (sharp || !HasRoundedCorners()) {
        const double step = VertexStep();
        const double start = FirstVertexAngle();
        out.reserve(static_cast<std::size_t>(m_sides) + 1);
        for (int j = 0; j < m_sides; ++j)
            out.push_back(m_origin + PointAtAngle(start + j * step));
        if (closed) out.push_back(out.front());
        return;
    }

    CDPoint2D ptCenter;
    CDLine2D linePrevious;
    CDLine2D lineNext;
    if (!FindCornerArc(ptCenter, linePrevious, lineNext)) {
        // The rounding does not fit (or swallows the whole polygon): the circumcircle.
        CDCircle(m_origin, m_radius).GetPolygon(out, toleranceKind, units, false);
        closeOutline();
        return;
    }

    double arcStep = kCoarseArcStep;
    if (toleranceKind == EToleranceKind::Machine)
        arcStep = GetLibraryServices().GetTolerance(EToleranceKind::Machine, units);
    else if (toleranceKind == EToleranceKind::Fine)
        arcStep = kFineArcStep;
    // Never more steps than the cap allows for each quarter turn of arc; also replaces a step
    // that is not a positive number.
    const double minimumStep = m_cornerRadius * kHalfPi / MAX_OUTLINE_STEPS_PER_QUARTER;
    if (!(arcStep >= minimumStep)) arcStep = minimumStep;

    CDPoint2DArray arcPts;
    linePrevious.GetJoinArcPoints(lineNext, arcPts, ptCenter, arcStep, true);

    out.reserve(static_cast<std::size_t>(m_sides) * arcPts.size() + 1);
    out.insert(out.end(), arcPts.begin(), arcPts.end());
    // The other corners are the first one turned on by one step each: no further trigonometry.
    const CMatrix3DSlow mtrRotation = RotationMatrix(VertexStep(), CDPoint2D());
    for (int corner = 1; corner < m_sides; ++corner) {
        mtrRotation.TransformArray(arcPts);
        out.insert(out.end(), arcPts.begin(), arcPts.end());
    }
    out.Translate(CDDelta2D(m_origin));
    closeOutline();
}

CDPoint2D CDRegularPolygon::GetFirstVertex() const
{
    return m_origin + PointAtAngle(FirstVertexAngle());
}

void CDRegularPolygon::GetOffsetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind,
                                        ELengthUnit units, bool inward, double sharpOffset,
                                        double roundOffset, bool append) const
{
    assert(!(sharpOffset < 0.0) && !(roundOffset < 0.0) && "offsets cannot be negative");
    const double t = std::max(sharpOffset, 0.0) + std::max(roundOffset, 0.0);
    // Offsets that are not numbers or not finite have no outline.
    if (!std::isfinite(t)) return;

    // The inradius through the single-precision cosine of half the corner angle at the centre,
    // the value the cut's dimensions have always been converted with.
    const auto halfStep = static_cast<float>(kPi / m_sides);
    const auto k = static_cast<double>(static_cast<float>(std::cos(static_cast<double>(halfStep))));
    const double inradius = k * m_radius;

    double corner = inward ? m_cornerRadius - t : m_cornerRadius + t;
    double side = inward ? inradius - t : inradius + t;
    if (!(corner > 0.0)) corner = 0.0;
    if (!(side > 0.0)) side = 0.0;

    CDRegularPolygon moved(*this);
    moved.SetRadius(side / k);
    moved.SetCornerRadius(corner);
    moved.GetPolygon(points, toleranceKind, units, append);
}

// ---------------------------------------------------------------------------------------------
// The primitive interface

void CDRegularPolygon::Copy(const CDPrimative2D& other)
{
    if (const auto* polygon = dynamic_cast<const CDRegularPolygon*>(&other)) *this = *polygon;
}

std::unique_ptr<CDPrimative2D> CDRegularPolygon::Clone() const
{
    return std::make_unique<CDRegularPolygon>(*this);
}

void CDRegularPolygon::ToCubicSplines(std::vector<CDCubicSpline>& splines) const
{
    assert(splines.empty() && "splines are expected in an empty array");
    if (!(m_radius >= MIN_OUTLINE_RADIUS) || !std::isfinite(m_radius)) return;

    if (!HasRoundedCorners()) {
        CDPoint2DArray vertices;
        GeneratePoints(vertices, EToleranceKind::Coarse, GetDocumentUnits(), true, false);
        const std::size_t n = vertices.size();
        for (std::size_t i = 0; i < n; ++i)
            splines.push_back(StraightSpline(vertices[i], vertices[(i + 1) % n], false));
        return;
    }

    CDPoint2D ptCenter;
    CDLine2D linePrevious;
    CDLine2D lineNext;
    if (!FindCornerArc(ptCenter, linePrevious, lineNext)) {
        // The same circle the outline becomes, so exported splines and cut outlines agree.
        CDCircle(m_origin, m_radius).ToCubicSplines(splines);
        return;
    }
    // Every corner's arc centre lies this far from the polygon's centre.
    const double arcCentreDistance = std::hypot(ptCenter.x, ptCenter.y);

    // The corner arc about the origin, symmetric about the x axis, scaled to the corner radius.
    double sweep = kTwoPi / m_sides;
    const bool twoPieces = sweep > kMaxSingleArcSweep;
    if (twoPieces) sweep /= 2.0;
    std::array<CDPoint2D, 8> bezPts{};
    const std::array<CDPoint2D, 4> unitArc = UnitArc(sweep);
    std::copy(unitArc.begin(), unitArc.end(), bezPts.begin());
    std::size_t pointCount = 4;
    if (twoPieces) {
        std::copy(unitArc.begin(), unitArc.end(), bezPts.begin() + 4);
        RotationMatrix(-kSixthOfHalfTurn, CDPoint2D()).TransformPoints({bezPts.data(), 4});
        RotationMatrix(kSixthOfHalfTurn, CDPoint2D()).TransformPoints({bezPts.data() + 4, 4});
        bezPts[3] = bezPts[4];
        pointCount = 8;
    }
    ScaleMatrix2D(CDScale2D(m_cornerRadius, m_cornerRadius), CDPoint2D())
        .TransformPoints({bezPts.data(), pointCount});

    const std::size_t first = splines.size();
    const double step = VertexStep();
    for (int j = 0; j < m_sides; ++j) {
        const double a = j * step + step / 2.0 + kThreeHalvesPi + m_rotation;
        std::array<CDPoint2D, 8> bezPtsAdj = bezPts;
        CMatrix3DSlow placement = RotationMatrix(a, CDPoint2D());
        placement.Multiply(
            TranslationMatrix2D(CDDelta2D(m_origin.x + arcCentreDistance * std::cos(a),
                                          m_origin.y + arcCentreDistance * std::sin(a))),
            0);
        placement.TransformPoints({bezPtsAdj.data(), pointCount});

        if (j > 0)
            splines.push_back(StraightSpline(splines.back().GetPoints()[3], bezPtsAdj[0], true));
        for (std::size_t piece = 0; piece < pointCount; piece += 4)
            splines.emplace_back(bezPtsAdj[piece], bezPtsAdj[piece + 1], bezPtsAdj[piece + 2],
                                 bezPtsAdj[piece + 3], true, true);
    }
    if (splines.size() - first > 2)
        splines.push_back(
            StraightSpline(splines.back().GetPoints()[3], splines[first].GetPoints()[0], true));
}

bool CDRegularPolygon::Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const
{
    assert(canvas != nullptr && "drawing without a canvas");
    if (canvas == nullptr) return false;
    if (!(m_radius >= MIN_DRAWN_RADIUS)) return true;

    CDPoint2DArray list;
    GeneratePoints(list, EToleranceKind::Coarse, GetDocumentUnits(), false, false);
    if (list.empty()) return true;
    view.TransformArray(list);

    std::vector<CCanvasPoint> device;
    device.reserve(list.size() + 1);
    for (const CDPoint2D& p : list)
        device.push_back(p.ToCPoint());
    device.push_back(device.front());
    return canvas->DrawLines(pen, device);
}

void CDRegularPolygon::Rotate(const CMatrix3DSlow& m)
{
    CDLine2D lnTest(m_origin, m_origin + CDPoint2D(std::cos(m_rotation), std::sin(m_rotation)));
    lnTest.Rotate(m);
    const CDPoint2D direction = lnTest.GetEnd() - lnTest.GetStart();
    SetRotation(std::atan2(direction.y, direction.x));
    m.TransformPoint(m_origin);
}

void CDRegularPolygon::Mirror(EMirrorAxis axis, const CDPoint2D& about)
{
    m_origin.Mirror(axis, about);
    if (axis == EMirrorAxis::Vertical)
        SetRotation(-m_rotation);
    else if (axis == EMirrorAxis::Horizontal)
        SetRotation(kPi - m_rotation);
}

void CDRegularPolygon::GetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind,
                                  ELengthUnit units, bool append) const
{
    if (!(m_radius >= MIN_DRAWN_RADIUS)) return;
    CDPoint2DArray list;
    GeneratePoints(list, toleranceKind, units, false, true);
    AppendClosedOutline(points, list, append);
}

CDAxisAlignedRect CDRegularPolygon::GetAxisAlignedRect() const
{
    CDPoint2DArray list;
    GeneratePoints(list, EToleranceKind::Coarse, GetDocumentUnits(), false, false);
    return CDAxisAlignedRect(list);
}

CDBoundingRect CDRegularPolygon::GetBoundingRect() const
{
    CDPoint2DArray list;
    GeneratePoints(list, EToleranceKind::Coarse, GetDocumentUnits(), false, false);
    return CDBoundingRect(list);
}

bool CDRegularPolygon::HitTest(const CDPoint2D& p) const
{
    if (p.GetDistanceSquared(m_origin) > m_radius * m_radius) return false;

    CDPoint2DArray list;
    GeneratePoints(list, EToleranceKind::Coarse, GetDocumentUnits(), false, false);
    // Even-odd rule: a ray from p toward +x crosses the outline an odd number of times.
    bool inside = false;
    std::size_t j = list.size() - 1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const CDPoint2D& a = list[i];
        const CDPoint2D& b = list[j];
        if ((b.y <= p.y && p.y < a.y) || (a.y <= p.y && p.y < b.y)) {
            const double x = b.x + (p.y - b.y) * (a.x - b.x) / (a.y - b.y);
            if (x > p.x) inside = !inside;
        }
        j = i;
    }
    return inside;
}

void CDRegularPolygon::Transform(const CMatrix3DSlow& m)
{
    CDPoint2D scaleTest = m_origin + CDPoint2D(0.0, m_radius);
    m.TransformPoint(m_origin);
    m.TransformPoint(scaleTest);
    m_radius = m_origin.GetDistance(scaleTest);
}

bool CDRegularPolygon::IsEqual(const CDPrimative2D& other) const
{
    if (&other == this) return true;
    const auto* polygon = dynamic_cast<const CDRegularPolygon*>(&other);
    return polygon != nullptr && m_origin == polygon->m_origin && m_radius == polygon->m_radius &&
           m_sides == polygon->m_sides && m_rotation == polygon->m_rotation &&
           m_cornerRadius == polygon->m_cornerRadius;
}

CDRegularPolygon& CDRegularPolygon::Translate(const CDDelta2D& d)
{
    m_origin.Translate(d);
    return *this;
}

// ---------------------------------------------------------------------------------------------
// XML

CResultWMessages CDRegularPolygon::LoadXML(CXmlMarkup& xml)
{
    CResultWMessages result;
    CXmlClassReader reader(xml, result, DATA_TAG, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::AfterCurrentChild)) return result;
    ReadFileLength(reader, RADIUS_TAG, m_radius);
    // The side count sizes every outline: a count from a file is used only when it is one the
    // polygon can have.
    if (reader.FindField("Sides")) {
        int sides = 0;
        if (xml.ReadChildInt(sides) && sides >= MIN_SIDES && sides <= MAX_SIDES)
            m_sides = sides;
        else
            result.AddError(SidesRefusedMessage(xml.GetChildText()));
    }
    ReadFileLength(reader, CORNER_RADIUS_TAG, m_cornerRadius);
    reader.ReadField("Rotation", m_rotation);
    reader.ReadObject("Origin", [this](CXmlMarkup& markup) { return m_origin.LoadXML(markup); });
    reader.LeaveClassElement();
    return result;
}

CResultWMessages CDRegularPolygon::SaveXML(CXmlMarkup& xml) const
{
    if (!AddClassElement(xml, DATA_TAG)) return CResultWMessages(false);
    CResultWMessages result;
    result &= xml.AddElement(RADIUS_TAG, m_radius);
    result &= xml.AddElement("Sides", m_sides);
    result &= xml.AddElement(CORNER_RADIUS_TAG, m_cornerRadius);
    result &= xml.AddElement("Rotation", m_rotation);
    // A field that could not be added must not receive the point's element elsewhere.
    if (xml.AddElement("Origin") && xml.EnterElement()) {
        result &= m_origin.SaveXML(xml);
        result &= xml.LeaveElement();
    } else {
        result &= false;
    }
    result &= xml.LeaveElement();
    return result;
}

bool CDRegularPolygon::IsWithinFileLimits() const
{
    return IsFileLength(m_radius) && IsFileLength(m_cornerRadius) && m_origin.IsWithinFileLimits();
}
