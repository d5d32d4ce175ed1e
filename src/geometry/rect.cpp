#include "geometry/rect.h"

#include "core/applicationservices.h"
#include "core/constants.h"
#include "core/xmlmarkup.h"
#include "geometry/cubicspline.h"
#include "geometry/filelimits.h"
#include "geometry/line2d.h"
#include "geometry/matrix3dslow.h"
#include "geometry/shapeoutline.h"
#include "geometry/transforms.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>

namespace {

// Rotations this close to a quarter or half turn give the box from the sizes alone.
constexpr double kRightAngleTolerance = DBL_EPSILON;
// Growth steps of the offset outline's working arrays.
constexpr std::size_t kArcPointsReserve = 1024;
constexpr std::size_t kOutlinePointsReserve = 4096;

// A size given to a setter: negative is a programming error and becomes 0.
double CheckedSize(double size)
{
    assert(!(size < 0.0) && "a rectangle size must not be negative");
    return size < 0.0 ? 0.0 : size;
}

// An offset given to GetOffsetPolygon: negative is a programming error and counts as 0.
double CheckedOffset(double offset)
{
    assert(!(offset < 0.0) && "an offset distance must not be negative");
    return offset < 0.0 ? 0.0 : offset;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction and access

CDRect::CDRect(const CDPrimative2D& other)
{
    Copy(other);
}

CDRect::CDRect(const CDPoint2D& origin, double width, double height, double rotation)
    : m_origin(origin),
      m_width(CheckedSize(width)),
      m_height(CheckedSize(height))
{
    SetRotation(rotation);
}

void CDRect::Set(const CDPoint2D& origin, double width, double height, double rotation)
{
    m_origin = origin;
    SetWidth(width);
    SetHeight(height);
    SetRotation(rotation);
}

void CDRect::SetWidth(double width)
{
    m_width = CheckedSize(width);
}

void CDRect::SetHeight(double height)
{
    m_height = CheckedSize(height);
}

void CDRect::SetRotation(double radians)
{
    // fmod keeps the sign, so −0.5 stays −0.5 and the result lies strictly inside ±kTwoPi.
    m_rotation = std::fmod(radians, kTwoPi);
}

void CDRect::ToLocal(double& x, double& y, const CDPoint2D& p) const
{
    const double dx = p.x - m_origin.x;
    const double dy = p.y - m_origin.y;
    if (std::fabs(m_rotation) <= HIT_ROTATION_THRESHOLD) {
        x = dx;
        y = dy;
        return;
    }
    const double c = std::cos(-m_rotation);
    const double s = std::sin(-m_rotation);
    x = dx * c - dy * s;
    y = dx * s + dy * c;
}

bool CDRect::IsTurned() const
{
    return std::fabs(m_rotation) > ROTATION_THRESHOLD;
}

CMatrix3DSlow CDRect::GetRotationMatrix() const
{
    return RotationMatrix(m_rotation, m_origin);
}

std::array<CDPoint2D, 4> CDRect::GetCorners() const
{
    const double hw = m_width / 2.0;
    const double hh = m_height / 2.0;
    const double x = m_origin.x;
    const double y = m_origin.y;
    return {CDPoint2D(x - hw, y + hh), CDPoint2D(x - hw, y - hh), CDPoint2D(x + hw, y - hh),
            CDPoint2D(x + hw, y + hh)};
}

std::array<CDPoint2D, 4> CDRect::GetTurnedCorners() const
{
    std::array<CDPoint2D, 4> corners = GetCorners();
    if (IsTurned()) GetRotationMatrix().TransformPoints(corners);
    return corners;
}

bool CDRect::IsEqualRect(const CDRect& other) const
{
    return m_origin == other.m_origin && m_width == other.m_width && m_height == other.m_height &&
           m_rotation == other.m_rotation;
}

void CDRect::CopyRect(const CDRect& other)
{
    if (&other == this) return;
    m_origin = other.m_origin;
    m_width = other.m_width;
    m_height = other.m_height;
    m_rotation = other.m_rotation;
}

// ---------------------------------------------------------------------------------------------
// The primitive interface

void CDRect::Copy(const CDPrimative2D& other)
{
    if (const auto* rect = dynamic_cast<const CDRect*>(&other)) CopyRect(*rect);
}

std::unique_ptr<CDPrimative2D> CDRect::Clone() const
{
    return std::make_unique<CDRect>(*this);
}

void CDRect::ToCubicSplines(std::vector<CDCubicSpline>& splines) const
{
    assert(splines.empty() && "a rectangle's splines go into an empty array");
    const std::array<CDPoint2D, 4> corners = GetTurnedCorners();
    splines.reserve(splines.size() + 4);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const CDPoint2D& p0 = corners[i];
        const CDPoint2D& p3 = corners[(i + 1) % corners.size()];
        const CDPoint2D side = p3 - p0;
        splines.emplace_back(p0, p0 + side * (1.0 / 3.0), p0 + side * (2.0 / 3.0), p3, false,
                             false);
    }
}

bool CDRect::Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const
{
    assert(canvas != nullptr && "drawing without a canvas");
    if (canvas == nullptr) return false;
    // Written so that sizes that are not numbers draw nothing as well.
    if (!(m_width >= MIN_SIDE && m_height >= MIN_SIDE)) return true;

    std::array<CDPoint2D, 4> corners = GetCorners();
    GetDrawMatrix(view).TransformPoints(corners);

    std::vector<CCanvasPoint> pixels;
    pixels.reserve(5);
    for (const CDPoint2D& corner : corners)
        pixels.push_back(corner.ToCPoint());
    pixels.push_back(pixels.front());
    return canvas->DrawLines(pen, pixels);
}

CMatrix3DSlow CDRect::GetDrawMatrix(const CMatrix3DSlow& view) const
{
    if (!IsTurned()) return view;
    // The turn first, then the view.
    CMatrix3DSlow m = GetRotationMatrix();
    m.Multiply(view, 0);
    return m;
}

bool CDRect::DrawLocalOutline(CCanvas& canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                              CDPoint2DArray outline) const
{
    outline.Translate(CDDelta2D(m_origin));
    GetDrawMatrix(view).TransformArray(outline);
    std::vector<CCanvasPoint> pixels;
    pixels.reserve(outline.size());
    for (const CDPoint2D& p : outline)
        pixels.push_back(p.ToCPoint());
    return canvas.DrawLines(pen, pixels);
}

void CDRect::Rotate(const CMatrix3DSlow& m)
{
    // The x direction goes through m as a segment from the centre, so a translation in m does
    // not change the angle.
    CDPoint2D start = m_origin;
    CDPoint2D end = m_origin + CDPoint2D(std::cos(m_rotation), std::sin(m_rotation));
    m.TransformPoint(start);
    m.TransformPoint(end);
    SetRotation(std::atan2(end.y - start.y, end.x - start.x));
    m.TransformPoint(m_origin);
}

void CDRect::Mirror(EMirrorAxis axis, const CDPoint2D& about)
{
    m_origin.Mirror(axis, about);
    if (axis == EMirrorAxis::Vertical)
        SetRotation(kPi - m_rotation);
    else if (axis == EMirrorAxis::Horizontal)
        SetRotation(-m_rotation);
}

void CDRect::GetPolygon(CDPoint2DArray& points, EToleranceKind /*toleranceKind*/,
                        ELengthUnit /*units*/, bool append) const
{
    if (!(m_width >= MIN_SIDE && m_height >= MIN_SIDE)) return;
    const std::array<CDPoint2D, 4> corners = GetTurnedCorners();
    CDPoint2DArray outline(corners.begin(), corners.end());
    outline.push_back(outline.front());
    AppendClosedOutline(points, outline, append);
}

CDAxisAlignedRect CDRect::GetAxisAlignedRect() const
{
    const auto near = [this](double angle) {
        return std::fabs(m_rotation - angle) <= kRightAngleTolerance;
    };
    if (std::fabs(m_rotation) < ROTATION_THRESHOLD || near(kPi) || near(-kPi))
        return {m_origin, m_width, m_height};
    if (near(kHalfPi) || near(-kHalfPi)) return {m_origin, m_height, m_width};

    std::array<CDPoint2D, 4> corners = GetCorners();
    GetRotationMatrix().TransformPoints(corners);
    return CDAxisAlignedRect(CDPoint2DArray(corners.begin(), corners.end()));
}

CDBoundingRect CDRect::GetBoundingRect() const
{
    const auto near = [this](double angle) {
        return std::fabs(m_rotation - angle) <= kRightAngleTolerance;
    };
    if (std::fabs(m_rotation) < ROTATION_THRESHOLD || near(kPi) || near(-kPi))
        return {m_origin, m_width, m_height};
    if (near(kHalfPi) || near(-kHalfPi)) return {m_origin, m_height, m_width};

    std::array<CDPoint2D, 4> corners = GetCorners();
    GetRotationMatrix().TransformPoints(corners);
    return {corners[0], corners[1], corners[2], corners[3]};
}

void CDRect::Transform(const CMatrix3DSlow& m)
{
    CDPoint2D upperRight(m_width / 2.0, m_height / 2.0);
    CDPoint2D lowerRight(m_width / 2.0, -m_height / 2.0);
    if (IsTurned()) {
        CMatrix3DSlow turn;
        turn.SetRotation(m_rotation);
        turn.TransformPoint(upperRight);
        turn.TransformPoint(lowerRight);
    }
    CDPoint2D lowerLeft = -upperRight;
    lowerLeft += m_origin;
    lowerRight += m_origin;
    upperRight += m_origin;

    CDPoint2D* const corners[] = {&lowerLeft, &lowerRight, &upperRight};
    m.TransformPointers(corners);

    m_origin = (lowerLeft + upperRight) * 0.5;
    m_width = lowerLeft.GetDistance(lowerRight);
    m_height = upperRight.GetDistance(lowerRight);

    // The angle of the mapped bottom edge, kept unfolded, with the exact turn constants on the
    // axes so that the bounds recognise quarter and half turns.
    const double dx = lowerRight.x - lowerLeft.x;
    const double dy = lowerRight.y - lowerLeft.y;
    if (dx == 0.0)
        m_rotation = dy >= 0.0 ? kHalfPi : -kHalfPi;
    else if (dy == 0.0)
        m_rotation = dx >= 0.0 ? 0.0 : -kPi;
    else
        m_rotation = std::atan(dy / dx) + (dx < 0.0 ? kPi : 0.0);
}

CDPrimative2D& CDRect::Translate(const CDDelta2D& d)
{
    m_origin.Translate(d);
    return *this;
}

bool CDRect::HitTest(const CDPoint2D& p) const
{
    double x = 0.0;
    double y = 0.0;
    ToLocal(x, y, p);
    const double hw = m_width / 2.0;
    const double hh = m_height / 2.0;
    return -hw <= x && x <= hw && -hh <= y && y <= hh;
}

bool CDRect::IsEqual(const CDPrimative2D& other) const
{
    if (&other == this) return true;
    const auto* rect = dynamic_cast<const CDRect*>(&other);
    return rect != nullptr && IsEqualRect(*rect);
}

CResultWMessages CDRect::LoadXML(CXmlMarkup& xml)
{
    CResultWMessages result;
    CXmlClassReader reader(xml, result, DATA_TAG, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::AfterCurrentChild)) return result;
    ReadFileLength(reader, WIDTH_TAG, m_width);
    ReadFileLength(reader, HEIGHT_TAG, m_height);
    reader.ReadField("Rotation", m_rotation);
    reader.ReadObject("Origin", [this](CXmlMarkup& markup) { return m_origin.LoadXML(markup); });
    reader.LeaveClassElement();
    return result;
}

CResultWMessages CDRect::SaveXML(CXmlMarkup& xml) const
{
    if (!AddClassElement(xml, DATA_TAG)) return CResultWMessages(false);
    CResultWMessages result;
    result &= xml.AddElement(WIDTH_TAG, m_width);
    result &= xml.AddElement(HEIGHT_TAG, m_height);
    result &= xml.AddElement("Rotation", m_rotation);
    // A field that could not be added must not receive the centre's element elsewhere.
    if (xml.AddElement("Origin") && xml.EnterElement()) {
        result &= m_origin.SaveXML(xml);
        xml.LeaveElement();
    } else {
        result &= false;
    }
    xml.LeaveElement();
    return result;
}

bool CDRect::IsWithinFileLimits() const
{
    return IsFileLength(m_width) && IsFileLength(m_height) && m_origin.IsWithinFileLimits();
}

CResultWMessages CDRect::LoadRectWithin(CXmlMarkup& xml, const char* dataTag)
{
    CResultWMessages result;
    CXmlClassReader reader(xml, result, dataTag, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::AfterCurrentChild)) return result;
    // Qualified: the kinds that call this override LoadXML with it.
    result &= CDRect::LoadXML(xml);
    reader.LeaveClassElement();
    return result;
}

CResultWMessages CDRect::SaveRectWithin(CXmlMarkup& xml, const char* dataTag) const
{
    if (!AddClassElement(xml, dataTag)) return CResultWMessages(false);
    CResultWMessages result = CDRect::SaveXML(xml);
    result &= xml.LeaveElement();
    return result;
}

// ---------------------------------------------------------------------------------------------
// Offsets and moves

void CDRect::GetOffsetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind,
                              ELengthUnit units, bool inward, double sharpOffset,
                              double roundOffset, bool append) const
{
    sharpOffset = CheckedOffset(sharpOffset);
    roundOffset = CheckedOffset(roundOffset);
    // Offsets that are not numbers or not finite have no outline.
    if (!std::isfinite(sharpOffset) || !std::isfinite(roundOffset)) return;

    if (sharpOffset == 0.0 && roundOffset == 0.0) {
        GetPolygon(points, toleranceKind, units, append);
        return;
    }

    const double grow = sharpOffset + roundOffset;
    if (inward) {
        // An offset larger than the rectangle is an ordinary request (a tool too wide for the
        // pocket): the size goes to 0 and nothing results, without a programming-error check.
        CDRect modRect(*this);
        modRect.m_width = std::max(0.0, m_width - 2.0 * grow);
        modRect.m_height = std::max(0.0, m_height - 2.0 * grow);
        modRect.CDRect::GetPolygon(points, toleranceKind, units, append);
        return;
    }

    const double hw = (m_width + 2.0 * sharpOffset) / 2.0;
    const double hh = (m_height + 2.0 * sharpOffset) / 2.0;
    const CDPoint2D corners[4] = {CDPoint2D(hw, -hh), CDPoint2D(hw, hh), CDPoint2D(-hw, hh),
                                  CDPoint2D(-hw, -hh)};
    const CDPoint2D shiftX(roundOffset, 0.0);
    const CDPoint2D shiftY(0.0, roundOffset);

    // The corner arcs are flattened with the tolerance of the kind; a quarter arc never gets
    // more than the closed shapes' cap of steps, whatever the offset.
    double step = GetLibraryServices().GetTolerance(toleranceKind, units);
    const double quarterArc = roundOffset * kHalfPi;
    if (!(quarterArc / step <= MAX_OUTLINE_STEPS_PER_QUARTER))
        step = quarterArc / MAX_OUTLINE_STEPS_PER_QUARTER;

    CDPoint2DArray outline;
    outline.reserve(kOutlinePointsReserve);
    CDPoint2DArray arcPoints;
    arcPoints.reserve(kArcPointsReserve);
    // A side of the grown rectangle may have no length: its two ends are then one point, which
    // the outline keeps once.
    const auto add = [&outline](const CDPoint2D& p) {
        if (outline.empty() || !(outline.back() == p)) outline.push_back(p);
    };

    // Upper-right corner: from the moved right edge to the moved top edge.
    const CDLine2D rightEdge(corners[0] + shiftX, corners[1] + shiftX);
    const CDLine2D topEdge(corners[1] + shiftY, corners[2] + shiftY);
    rightEdge.GetJoinArcPoints(topEdge, arcPoints, corners[1], step, true);
    for (const CDPoint2D& p : arcPoints)
        add(p);
    // Upper-left corner: from the moved top edge to the moved left edge.
    const CDLine2D leftEdge(corners[2] - shiftX, corners[3] - shiftX);
    topEdge.GetJoinArcPoints(leftEdge, arcPoints, corners[2], step, true);
    for (const CDPoint2D& p : arcPoints)
        add(p);

    // The lower half is the upper half mirrored in the x axis, walked on round.
    for (std::size_t k = outline.size(); k-- > 0;) {
        const CDPoint2D p = outline[k];
        add(CDPoint2D(p.x, -p.y));
    }

    if (IsTurned()) RotationMatrix(m_rotation, CDPoint2D(0.0, 0.0)).TransformArray(outline);
    outline.Translate(CDDelta2D(m_origin));
    // Closed with a copy of the start (already there when the grown height is 0).
    if (!(outline.back() == outline.front())) outline.push_back(outline.front());
    AppendClosedOutline(points, outline, append);
}

CDRect& CDRect::operator-=(const CDDelta2D& d)
{
    m_origin -= d;
    return *this;
}
