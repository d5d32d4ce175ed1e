#include "geometry/rectrounded.h"

#include "core/applicationservices.h"
#include "core/constants.h"
#include "core/xmlmarkup.h"
#include "geometry/circle.h"
#include "geometry/cubicspline.h"
#include "geometry/filelimits.h"
#include "geometry/line2d.h"
#include "geometry/matrix3dslow.h"
#include "geometry/oval.h"
#include "geometry/shapeoutline.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

// Control points of a cubic quarter circle lie this many radii from its ends along the tangents.
constexpr double kKappa = 0.55228475;

// Working arrays of the outline are pre-sized to these.
constexpr std::size_t kArcPointsReserve = 1024;
constexpr std::size_t kOutlinePointsReserve = 4096;

// An offset given to GetOffsetPolygon: negative is a programming error and counts as 0.
double CheckedOffset(double offset)
{
    assert(!(offset < 0.0) && "an offset distance must not be negative");
    return offset < 0.0 ? 0.0 : offset;
}

// A size of an offset copy: a shape shrunk past nothing has no size.
double NotNegative(double value)
{
    return value > 0.0 ? value : 0.0;
}

}  // namespace

CDRectRounded::CDRectRounded(const CDPoint2D& origin, double width, double height, double rounding,
                             double rotation)
    : CDRect(origin, width, height, rotation),
      m_rounding(rounding)
{}

CDRectRounded& CDRectRounded::SetRounding(double rounding)
{
    assert(!(rounding < 0.0) && "a rounding must not be negative");
    m_rounding = rounding > 0.0 ? rounding : 0.0;
    return *this;
}

double CDRectRounded::GetEffectiveRounding() const
{
    // Written with "not greater" so that a rounding that is not a number gives a half size.
    double r = m_rounding;
    if (!(GetWidth() / 2.0 > r)) r = GetWidth() / 2.0;
    if (!(GetHeight() / 2.0 > r)) r = GetHeight() / 2.0;
    return r;
}

// ---------------------------------------------------------------------------------------------
// The outline

CDPoint2DArray CDRectRounded::LocalOutline(double step) const
{
    const double a = GetWidth() / 2.0;
    const double b = GetHeight() / 2.0;
    const double r = GetEffectiveRounding();
    // At most the capped number of steps a corner, whatever the tolerance; this also replaces
    // a step that is not a positive number.
    const double minimumStep = r * kHalfPi / MAX_OUTLINE_STEPS_PER_QUARTER;
    if (!(step >= minimumStep)) step = minimumStep;

    CDPoint2DArray aRectPts;
    aRectPts.reserve(kOutlinePointsReserve);
    CDPoint2DArray aArcPts;
    aArcPts.reserve(kArcPointsReserve);

    // Upper right: from the top of the right side round to the right end of the top side.
    const CDLine2D rightSide({a, -b + r}, {a, b - r});
    const CDLine2D topSide({a - r, b}, {-a + r, b});
    rightSide.GetJoinArcPoints(topSide, aArcPts, {a - r, b - r}, step, true);
    aRectPts.insert(aRectPts.end(), aArcPts.begin(), aArcPts.end());

    // Upper left: from the left end of the top side round to the top of the left side.
    const CDLine2D leftSide({-a, b - r}, {-a, -b + r});
    topSide.GetJoinArcPoints(leftSide, aArcPts, {-a + r, b - r}, step, true);
    aRectPts.insert(aRectPts.end(), aArcPts.begin(), aArcPts.end());

    // The lower half is the mirror image of the upper one, walked backwards.
    const std::size_t upper = aRectPts.size();
    aRectPts.reserve(2 * upper);
    for (std::size_t j = upper; j-- > 0;) {
        const CDPoint2D p = aRectPts[j];
        aRectPts.emplace_back(p.x, -p.y);
    }
    return aRectPts;
}

void CDRectRounded::GetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind,
                               ELengthUnit units, bool append) const
{
    if (!(GetEffectiveRounding() >= MIN_ROUNDING)) {
        CDRect::GetPolygon(points, toleranceKind, units, append);
        return;
    }
    CDPoint2DArray outline = LocalOutline(GetLibraryServices().GetTolerance(toleranceKind, units));
    if (IsTurned()) RotationMatrix(GetRotation(), CDPoint2D()).TransformArray(outline);
    outline.Translate(CDDelta2D(GetOrigin()));
    outline.push_back(outline.front());
    AppendClosedOutline(points, outline, append);
}

void CDRectRounded::GetOffsetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind,
                                     ELengthUnit units, bool inward, double sharpOffset,
                                     double roundOffset, bool append) const
{
    if (!(GetEffectiveRounding() >= MIN_ROUNDING)) {
        CDRect::GetOffsetPolygon(points, toleranceKind, units, inward, sharpOffset, roundOffset,
                                 append);
        return;
    }
    const double offset = CheckedOffset(sharpOffset) + CheckedOffset(roundOffset);
    // Offsets that are not numbers or not finite have no outline.
    if (!std::isfinite(offset)) return;
    const double grow = inward ? -offset : offset;

    // The effective rounding is a minimum, so the copy's is this one's plus grow (at least 0).
    CDRectRounded moved(*this);
    moved.SetWidth(NotNegative(GetWidth() + 2.0 * grow));
    moved.SetHeight(NotNegative(GetHeight() + 2.0 * grow));
    moved.SetRounding(NotNegative(m_rounding + grow));
    moved.GetPolygon(points, toleranceKind, units, append);
}

// ---------------------------------------------------------------------------------------------
// The primitive interface

void CDRectRounded::Copy(const CDPrimative2D& other)
{
    const auto* rounded = dynamic_cast<const CDRectRounded*>(&other);
    if (rounded == nullptr || rounded == this) return;
    m_rounding = rounded->m_rounding;
    CopyRect(*rounded);
}

std::unique_ptr<CDPrimative2D> CDRectRounded::Clone() const
{
    return std::make_unique<CDRectRounded>(*this);
}

void CDRectRounded::ToCubicSplines(std::vector<CDCubicSpline>& splines) const
{
    assert(splines.empty() && "a rounded rectangle's splines go into an empty array");
    const double r = GetEffectiveRounding();
    const double w = GetWidth();
    const double h = GetHeight();
    if (!(r >= MIN_ROUNDING)) {
        CDRect::ToCubicSplines(splines);
        return;
    }
    const bool noWidth = w - 2.0 * r < MIN_STRAIGHT_SIDE;
    const bool noHeight = h - 2.0 * r < MIN_STRAIGHT_SIDE;
    if (noWidth && noHeight) {
        CDCircle(GetOrigin(), r).ToCubicSplines(splines);
        return;
    }
    if (noWidth || noHeight) {
        CDOval(GetOrigin(), w, h, GetRotation()).ToCubicSplines(splines);
        return;
    }

    const double a = w / 2.0;
    const double b = h / 2.0;
    const double ox = GetOrigin().x;
    const double oy = GetOrigin().y;
    const double k = kKappa * r;
    const CDPoint2D dx(k, 0.0);
    const CDPoint2D dy(0.0, k);

    const std::size_t first = splines.size();
    CDCubicSpline working;
    CDPoint2D p0(ox + a, oy + b - r);
    // One segment to p3 whose handles leave p0 along startHandle and enter p3 along endHandle.
    const auto segment = [&](const CDPoint2D& p3, const CDPoint2D& startHandle,
                             const CDPoint2D& endHandle) {
        working.SetPoints(p0, p0 + startHandle, p3 + endHandle, p3);
        splines.push_back(working);
        p0 = p3;
    };
    segment({ox + a - r, oy + b}, dy, dx);    // corner, top right
    segment({ox - a + r, oy + b}, -dx, dx);   // side, top
    segment({ox - a, oy + b - r}, -dx, dy);   // corner, top left
    segment({ox - a, oy - b + r}, -dy, dy);   // side, left
    segment({ox - a + r, oy - b}, -dy, -dx);  // corner, bottom left
    segment({ox + a - r, oy - b}, dx, -dx);   // side, bottom
    segment({ox + a, oy - b + r}, dx, -dy);   // corner, bottom right
    segment({ox + a, oy + b - r}, dy, -dy);   // side, right

    const bool turned = IsTurned();
    const CMatrix3DSlow turn = GetRotationMatrix();
    for (std::size_t i = first; i < splines.size(); ++i) {
        splines[i].SetSmoothAt(0, true);
        splines[i].SetSmoothAt(3, true);
        if (turned) splines[i].Transform(turn);
    }
}

bool CDRectRounded::Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const
{
    if (!(GetEffectiveRounding() >= MIN_ROUNDING)) return CDRect::Draw(canvas, pen, view);
    assert(canvas != nullptr && "drawing without a canvas");
    if (canvas == nullptr) return false;

    CDPoint2DArray outline = LocalOutline(DRAW_STEP);
    outline.push_back(outline.front());
    return DrawLocalOutline(*canvas, pen, view, std::move(outline));
}

bool CDRectRounded::HitTest(const CDPoint2D& p) const
{
    const double r = GetEffectiveRounding();
    if (!(r >= MIN_ROUNDING)) return CDRect::HitTest(p);

    double x = 0.0;
    double y = 0.0;
    ToLocal(x, y, p);
    const double a = GetWidth() / 2.0;
    const double b = GetHeight() / 2.0;
    if (x < -a || x > a || y > b || y < -b || b <= 0.0 || a <= 0.0) return false;
    // The cross of the two bands between the corner squares.
    if ((r - a <= x && x <= a - r && -b <= y && y <= b) ||
        (-a <= x && x <= a && r - b <= y && y <= b - r))
        return true;
    // Within the rounding of the nearest corner's arc centre.
    const double dx = (a - r) - std::fabs(x);
    const double dy = (b - r) - std::fabs(y);
    return dx * dx + dy * dy <= r * r;
}

bool CDRectRounded::IsEqual(const CDPrimative2D& other) const
{
    if (&other == this) return true;
    const auto* rounded = dynamic_cast<const CDRectRounded*>(&other);
    return rounded != nullptr && m_rounding == rounded->m_rounding && IsEqualRect(*rounded);
}

// ---------------------------------------------------------------------------------------------
// XML

CResultWMessages CDRectRounded::LoadXML(CXmlMarkup& xml)
{
    CResultWMessages result;
    CXmlClassReader reader(xml, result, DATA_TAG, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::AfterCurrentChild)) return result;
    ReadFileLength(reader, ROUNDING_TAG, m_rounding);
    // The rectangle's element is looked for after "Rounding" (from the first child when
    // "Rounding" is missing).
    result &= CDRect::LoadXML(xml);
    reader.LeaveClassElement();
    return result;
}

CResultWMessages CDRectRounded::SaveXML(CXmlMarkup& xml) const
{
    if (!AddClassElement(xml, DATA_TAG)) return CResultWMessages(false);
    CResultWMessages result;
    result &= xml.AddElement(ROUNDING_TAG, m_rounding);
    result &= CDRect::SaveXML(xml);
    result &= xml.LeaveElement();
    return result;
}

bool CDRectRounded::IsWithinFileLimits() const
{
    return IsFileLength(m_rounding) && CDRect::IsWithinFileLimits();
}
