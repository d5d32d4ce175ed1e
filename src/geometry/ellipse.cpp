#include "geometry/ellipse.h"

#include "core/applicationservices.h"
#include "core/constants.h"
#include "core/xmlmarkup.h"
#include "geometry/cubicspline.h"
#include "geometry/matrix3dslow.h"
#include "geometry/shapeoutline.h"
#include "geometry/transforms.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace {

// Draw's steps per quarter by the size of the ellipse.
constexpr int kDrawSmallSteps = 30;
constexpr int kDrawMediumSteps = 60;
constexpr int kDrawLargeSteps = 90;
constexpr double kDrawMediumSize = 1.0;
constexpr double kDrawLargeSize = 3.0;

}  // namespace

CDEllipse::CDEllipse(const CDPrimative2D& other)
{
    Copy(other);
}

CDEllipse::CDEllipse(const CDPoint2D& origin, double width, double height, double rotation)
    : CDRect(origin, width, height, rotation)
{}

// ---------------------------------------------------------------------------------------------
// The parallel curve

void CDEllipse::GetPolygonOffset(CDPoint2DArray& out, EToleranceKind toleranceKind,
                                 ELengthUnit units, bool inward, double offset) const
{
    assert(!(offset < 0.0) && "an offset distance must not be negative");
    if (!(offset >= 0.0)) offset = 0.0;
    if (inward) offset = -offset;

    const double a = GetWidth() / 2.0;
    const double b = GetHeight() / 2.0;
    const double aOffset = a + offset;
    const double bOffset = b + offset;
    // Written so that sizes that are not numbers have no outline either. A negative size can
    // only come from a file; it has no outline, whatever the offset.
    if (!(a >= 0.0 && b >= 0.0) || !(aOffset >= 0.0 && bOffset >= 0.0) ||
        (aOffset < MIN_SIDE && bOffset < MIN_SIDE) || !std::isfinite(aOffset) ||
        !std::isfinite(bOffset))
        return;

    int n = COARSE_STEPS;
    if (toleranceKind == EToleranceKind::Coarse) {
        n = COARSE_STEPS;
    } else if (toleranceKind == EToleranceKind::Fine) {
        n = FINE_STEPS;
    } else {
        assert(toleranceKind == EToleranceKind::Machine && "unknown tolerance kind");
        // One step for about every tolerance length along the larger quarter.
        const double tolerance = GetLibraryServices().GetTolerance(toleranceKind, units);
        n = TruncateStepCount(std::max(aOffset, bOffset) * kTwoPi / tolerance / 4.0 + 0.5) + 1;
    }
    n = std::clamp(n, COARSE_STEPS, MAX_OUTLINE_STEPS_PER_QUARTER);

    // Where an inward curve would fold (the offset beyond the radius of curvature b²/a at the
    // end of the long axis a ≥ b), the part of the quarter that crosses that axis is left out:
    // the quarter starts where |normal| = d·a/b, at which point the curve meets the axis. The
    // same holds with the axes exchanged when b > a.
    const double d = -offset;
    double uFirst = 0.0;
    double uLast = kHalfPi;
    bool foldsAtStart = false;
    bool foldsAtEnd = false;
    if (offset < 0.0) {
        if (a > b && b > 0.0 && d > b * b / a) {
            const double ratio = d * a / b;
            const double sine2 = std::clamp((ratio * ratio - b * b) / (a * a - b * b), 0.0, 1.0);
            uFirst = std::asin(std::sqrt(sine2));
            foldsAtStart = true;
        } else if (b > a && a > 0.0 && d > a * a / b) {
            const double ratio = d * b / a;
            const double cosine2 = std::clamp((ratio * ratio - a * a) / (b * b - a * a), 0.0, 1.0);
            uLast = std::acos(std::sqrt(cosine2));
            foldsAtEnd = true;
        }
    }

    CDPoint2DArray quarter;
    quarter.reserve(static_cast<std::size_t>(n) + 5);
    const bool applyOffset = std::fabs(offset) > OFFSET_THRESHOLD;
    for (int i = 0; i <= n; ++i) {
        const double u =
            foldsAtStart || foldsAtEnd ? uFirst + i * (uLast - uFirst) / n : i * kHalfPi / n;
        const double c = std::cos(u);
        const double s = std::sin(u);
        CDPoint2D point(a * c, b * s);
        if (applyOffset) {
            // The outward normal of the first quarter never points back across an axis; the
            // angle of the last step lies a hair beyond the quarter turn, so its cosine is held
            // at 0 rather than let a very narrow ellipse's normal flip.
            CDPoint2D normal(b * std::max(c, 0.0), a * std::max(s, 0.0));
            const double length = std::sqrt(normal.x * normal.x + normal.y * normal.y);
            if (length > 0.0) {
                normal.x /= length;
                normal.y /= length;
            } else {
                // A flat ellipse has no normal at the ends of its axis: the limit of the normals
                // there is the axis direction, which puts the point on the rounded end.
                normal = i == 0 ? CDPoint2D(1.0, 0.0) : CDPoint2D(0.0, 1.0);
            }
            point += normal * offset;
        }
        quarter.push_back(point);
    }

    if (foldsAtStart) {
        quarter.front().y = 0.0;
        if (quarter.front().x < MIN_SIDE && quarter.back().y < MIN_SIDE) return;
    }
    if (foldsAtEnd) {
        quarter.back().x = 0.0;
        if (quarter.front().x < MIN_SIDE && quarter.back().y < MIN_SIDE) return;
    }
    out = std::move(quarter);
}

void CDEllipse::AppendFromQuarter(CDPoint2DArray& points, const CDPoint2DArray& quarter,
                                  bool append) const
{
    CDPoint2DArray outline = MirrorQuarter(quarter, false);
    if (IsTurned()) RotationMatrix(GetRotation(), CDPoint2D(0.0, 0.0)).TransformArray(outline);
    outline.push_back(outline.front());
    outline.Translate(CDDelta2D(GetOrigin()));
    AppendClosedOutline(points, outline, append);
}

// ---------------------------------------------------------------------------------------------
// The primitive interface

void CDEllipse::Copy(const CDPrimative2D& other)
{
    if (const auto* ellipse = dynamic_cast<const CDEllipse*>(&other)) CopyRect(*ellipse);
}

std::unique_ptr<CDPrimative2D> CDEllipse::Clone() const
{
    return std::make_unique<CDEllipse>(*this);
}

void CDEllipse::ToCubicSplines(std::vector<CDCubicSpline>& splines) const
{
    assert(splines.empty() && "an ellipse's splines go into an empty array");
    const double x = GetOrigin().x;
    const double y = GetOrigin().y;
    const double a = GetWidth() / 2.0;
    const double b = GetHeight() / 2.0;
    const double ka = QUARTER_HANDLE * a;
    const double kb = QUARTER_HANDLE * b;
    const std::size_t first = splines.size();
    splines.reserve(first + 4);
    splines.emplace_back(CDPoint2D(x + a, y), CDPoint2D(x + a, y + kb), CDPoint2D(x + ka, y + b),
                         CDPoint2D(x, y + b), true, true);
    splines.emplace_back(CDPoint2D(x, y + b), CDPoint2D(x - ka, y + b), CDPoint2D(x - a, y + kb),
                         CDPoint2D(x - a, y), true, true);
    splines.emplace_back(CDPoint2D(x - a, y), CDPoint2D(x - a, y - kb), CDPoint2D(x - ka, y - b),
                         CDPoint2D(x, y - b), true, true);
    splines.emplace_back(CDPoint2D(x, y - b), CDPoint2D(x + ka, y - b), CDPoint2D(x + a, y - kb),
                         CDPoint2D(x + a, y), true, true);
    if (IsTurned()) {
        const CMatrix3DSlow turn = GetRotationMatrix();
        for (std::size_t i = first; i < splines.size(); ++i)
            splines[i].Transform(turn);
    }
}

bool CDEllipse::Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const
{
    assert(canvas != nullptr && "drawing without a canvas");
    if (canvas == nullptr) return false;
    const double width = GetWidth();
    const double height = GetHeight();
    // Written so that sizes that are not numbers draw nothing as well.
    if (!(width >= MIN_SIDE && height >= MIN_SIDE)) return true;

    int n = kDrawSmallSteps;
    if (width > kDrawLargeSize || height > kDrawLargeSize)
        n = kDrawLargeSteps;
    else if (width > kDrawMediumSize || height > kDrawMediumSize)
        n = kDrawMediumSteps;

    return DrawLocalOutline(
        *canvas, pen, view,
        MirrorQuarter(SinglePrecisionQuarter(width / 2.0, height / 2.0, n), true));
}

void CDEllipse::GetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind, ELengthUnit units,
                           bool append) const
{
    CDPoint2DArray quarter;
    GetPolygonOffset(quarter, toleranceKind, units, false, 0.0);
    if (quarter.empty()) return;
    AppendFromQuarter(points, quarter, append);
}

bool CDEllipse::HitTest(const CDPoint2D& p) const
{
    double x = 0.0;
    double y = 0.0;
    ToLocal(x, y, p);
    const double a = GetWidth() / 2.0;
    const double b = GetHeight() / 2.0;
    if (!(a > 0.0 && b > 0.0)) return false;
    if (!(-a <= x && x <= a && -b <= y && y <= b)) return false;
    return x * x / (a * a) + y * y / (b * b) <= 1.0;
}

bool CDEllipse::IsEqual(const CDPrimative2D& other) const
{
    return IsEqualKindAndRect<CDEllipse>(other);
}

CResultWMessages CDEllipse::LoadXML(CXmlMarkup& xml)
{
    return LoadRectWithin(xml, DATA_TAG);
}

CResultWMessages CDEllipse::SaveXML(CXmlMarkup& xml) const
{
    return SaveRectWithin(xml, DATA_TAG);
}

void CDEllipse::GetOffsetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind,
                                 ELengthUnit units, bool inward, double sharpOffset,
                                 double roundOffset, bool append) const
{
    assert(!(sharpOffset < 0.0) && !(roundOffset < 0.0) && "offset distances must not be negative");
    if (!(sharpOffset >= 0.0)) sharpOffset = 0.0;
    if (!(roundOffset >= 0.0)) roundOffset = 0.0;
    CDPoint2DArray quarter;
    GetPolygonOffset(quarter, toleranceKind, units, inward, sharpOffset + roundOffset);
    if (quarter.empty()) return;
    AppendFromQuarter(points, quarter, append);
}
