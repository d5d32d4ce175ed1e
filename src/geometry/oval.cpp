#include "geometry/oval.h"

#include "core/applicationservices.h"
#include "core/constants.h"
#include "core/xmlmarkup.h"
#include "geometry/cubicspline.h"
#include "geometry/matrix3dslow.h"
#include "geometry/shapeoutline.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

namespace {

// Control points of a cubic quarter circle lie this many radii from its ends along the tangents.
constexpr double kKappa = 0.55228475;

// Steps a quarter cap is flattened and drawn into.
constexpr int kCoarseSteps = 30;
constexpr int kFineSteps = 60;
constexpr int kLargeDrawSteps = 90;
// Ovals wider or higher than these (model units) are drawn with more steps a quarter.
constexpr double kLargeDrawSize = 3.0;
constexpr double kMediumDrawSize = 1.0;

// Spare room the working arrays reserve beyond their 4n points.
constexpr std::size_t kReserveSpare = 20;

// An offset given to GetOffsetPolygon: negative is a programming error and counts as 0.
double CheckedOffset(double offset)
{
    assert(!(offset < 0.0) && "an offset distance must not be negative");
    return offset < 0.0 ? 0.0 : offset;
}

// The cap's measures: its radius r and the half length s of the straight sides.
struct COvalMeasures
{
    bool horizontal;
    double r;
    double s;
};

COvalMeasures Measure(double width, double height)
{
    if (height <= width) return {true, height / 2.0, (width - height) / 2.0};
    return {false, width / 2.0, (height - width) / 2.0};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The outline

CDPoint2DArray CDOval::LocalOutline(int n, bool withClosingMirror) const
{
    const COvalMeasures m = Measure(GetWidth(), GetHeight());
    const std::size_t count = static_cast<std::size_t>(n);

    // The quarter points, double precision from the single-precision quarter turn.
    const double firstAngle = m.horizontal ? 0.0 : kHalfPi;
    CDPoint2DArray quarter;
    quarter.reserve(count + 5);
    for (int i = 0; i <= n; ++i) {
        const double angle = i * kHalfPi / n + firstAngle;
        quarter.emplace_back(m.r * std::cos(angle), m.r * std::sin(angle));
    }

    CDPoint2DArray outline;
    outline.reserve(4 * count + kReserveSpare);
    if (m.horizontal) {
        // The upper half: right cap from (s + r, 0) to (s, r), left cap from (−s, r) down to
        // (−s − r, 0).
        for (const CDPoint2D& q : quarter)
            outline.emplace_back(q.x + m.s, q.y);
        for (std::size_t i = count + 1; i-- > 0;)
            outline.emplace_back(-quarter[i].x - m.s, quarter[i].y);
    } else {
        // The left half: top cap from (0, s + r) to (−r, s), bottom cap from (−r, −s) to
        // (0, −s − r).
        for (const CDPoint2D& q : quarter)
            outline.emplace_back(q.x, q.y + m.s);
        for (std::size_t i = count + 1; i-- > 0;)
            outline.emplace_back(quarter[i].x, -quarter[i].y - m.s);
    }

    // The other half is the mirror image walked backwards from the point before the last.
    const std::size_t last = withClosingMirror ? 0 : 1;
    for (std::size_t j = 2 * count + 1; j-- > last;) {
        const CDPoint2D p = outline[j];
        if (m.horizontal)
            outline.emplace_back(p.x, -p.y);
        else
            outline.emplace_back(-p.x, p.y);
    }
    return outline;
}

void CDOval::GetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind, ELengthUnit units,
                        bool append) const
{
    int n = kCoarseSteps;
    if (toleranceKind == EToleranceKind::Fine) {
        n = kFineSteps;
    } else if (toleranceKind != EToleranceKind::Coarse) {
        assert(toleranceKind == EToleranceKind::Machine && "unknown tolerance kind");
        // Steps of the curve approximation along the cap; at least the coarse count.
        const double tolerance = GetLibraryServices().GetTolerance(toleranceKind, units);
        const double r = std::min(GetWidth(), GetHeight()) / 2.0;
        n = std::max(TruncateStepCount(r * kHalfPi / tolerance + 0.5), kCoarseSteps);
    }

    CDPoint2DArray outline = LocalOutline(n, false);
    if (IsTurned()) RotationMatrix(GetRotation(), CDPoint2D()).TransformArray(outline);
    outline.Translate(CDDelta2D(GetOrigin()));
    outline.push_back(outline.front());
    AppendClosedOutline(points, outline, append);
}

void CDOval::GetOffsetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind,
                              ELengthUnit units, bool inward, double sharpOffset,
                              double roundOffset, bool append) const
{
    const double offset = CheckedOffset(sharpOffset) + CheckedOffset(roundOffset);
    // Offsets that are not numbers or not finite have no outline.
    if (!std::isfinite(offset)) return;
    const double grow = inward ? -offset : offset;
    const double halfWidth = GetWidth() / 2.0 + grow;
    const double halfHeight = GetHeight() / 2.0 + grow;
    // Written so that sizes that are not numbers give nothing as well.
    if (!(halfWidth >= 0.0 && halfHeight >= 0.0)) return;
    if (halfWidth < MIN_SIDE && halfHeight < MIN_SIDE) return;

    CDOval grown(*this);
    grown.SetHeight(GetHeight() + 2.0 * grow);
    grown.SetWidth(GetWidth() + 2.0 * grow);
    grown.GetPolygon(points, toleranceKind, units, append);
}

// ---------------------------------------------------------------------------------------------
// The primitive interface

void CDOval::Copy(const CDPrimative2D& other)
{
    if (const auto* oval = dynamic_cast<const CDOval*>(&other)) CopyRect(*oval);
}

std::unique_ptr<CDPrimative2D> CDOval::Clone() const
{
    return std::make_unique<CDOval>(*this);
}

void CDOval::ToCubicSplines(std::vector<CDCubicSpline>& splines) const
{
    assert(splines.empty() && "an oval's splines go into an empty array");
    const COvalMeasures m = Measure(GetWidth(), GetHeight());
    const double ox = GetOrigin().x;
    const double oy = GetOrigin().y;
    const double k = kKappa * m.r;
    const CDPoint2D dx(k, 0.0);
    const CDPoint2D dy(0.0, k);

    const std::size_t first = splines.size();
    CDCubicSpline working;
    CDPoint2D p0;
    const auto straight = [&](const CDPoint2D& p3) {
        const CDPoint2D third = (p3 - p0) * (1.0 / 3.0);
        working.SetPoints(p0, p0 + third, p0 + third * 2.0, p3);
        splines.push_back(working);
        p0 = p3;
    };
    // A quarter arc whose handles leave p0 along startHandle and enter p3 along endHandle.
    const auto arc = [&](const CDPoint2D& p3, const CDPoint2D& startHandle,
                         const CDPoint2D& endHandle) {
        working.SetPoints(p0, p0 + startHandle, p3 + endHandle, p3);
        splines.push_back(working);
        p0 = p3;
    };

    if (m.horizontal) {
        p0 = CDPoint2D(ox + m.s, oy + m.r);
        straight({ox - m.s, oy + m.r});
        arc({ox - m.s - m.r, oy}, -dx, dy);
        arc({ox - m.s, oy - m.r}, -dy, -dx);
        straight({ox + m.s, oy - m.r});
        arc({ox + m.s + m.r, oy}, dx, -dy);
        arc({ox + m.s, oy + m.r}, dy, dx);
    } else {
        p0 = CDPoint2D(ox - m.r, oy + m.s);
        straight({ox - m.r, oy - m.s});
        arc({ox, oy - m.s - m.r}, -dy, -dx);
        arc({ox + m.r, oy - m.s}, dx, -dy);
        straight({ox + m.r, oy + m.s});
        arc({ox, oy + m.s + m.r}, dy, dx);
        arc({ox - m.r, oy + m.s}, -dx, dy);
    }

    const bool turned = IsTurned();
    const CMatrix3DSlow turn = GetRotationMatrix();
    for (std::size_t i = first; i < splines.size(); ++i) {
        splines[i].SetSmoothAt(0, true);
        splines[i].SetSmoothAt(3, true);
        if (turned) splines[i].Transform(turn);
    }
}

bool CDOval::Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const
{
    assert(canvas != nullptr && "drawing without a canvas");
    if (canvas == nullptr) return false;

    // Larger ovals get finer steps, whatever the zoom.
    int n = kCoarseSteps;
    if (GetWidth() > kLargeDrawSize || GetHeight() > kLargeDrawSize)
        n = kLargeDrawSteps;
    else if (GetWidth() > kMediumDrawSize || GetHeight() > kMediumDrawSize)
        n = kFineSteps;

    return DrawLocalOutline(*canvas, pen, view, LocalOutline(n, true));
}

bool CDOval::HitTest(const CDPoint2D& p) const
{
    double x = 0.0;
    double y = 0.0;
    ToLocal(x, y, p);
    const double hw = GetWidth() / 2.0;
    const double hh = GetHeight() / 2.0;
    if (x < -hw || x > hw || y > hh || y < -hh) return false;

    const COvalMeasures m = Measure(GetWidth(), GetHeight());
    const double r2 = m.r * m.r;
    if (m.horizontal) {
        if (-m.s <= x && x <= m.s && -hh <= y && y <= hh) return true;
        return (x + m.s) * (x + m.s) + y * y <= r2 || (x - m.s) * (x - m.s) + y * y <= r2;
    }
    if (-hw <= x && x <= hw && -m.s <= y && y <= m.s) return true;
    return x * x + (y + m.s) * (y + m.s) <= r2 || x * x + (y - m.s) * (y - m.s) <= r2;
}

bool CDOval::IsEqual(const CDPrimative2D& other) const
{
    return IsEqualKindAndRect<CDOval>(other);
}

// ---------------------------------------------------------------------------------------------
// XML

CResultWMessages CDOval::LoadXML(CXmlMarkup& xml)
{
    return LoadRectWithin(xml, DATA_TAG);
}

CResultWMessages CDOval::SaveXML(CXmlMarkup& xml) const
{
    return SaveRectWithin(xml, DATA_TAG);
}
