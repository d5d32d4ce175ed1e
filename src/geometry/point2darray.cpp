#include "geometry/point2darray.h"

#include "geometry/matrix3dslow.h"
#include "geometry/transforms.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <span>
#include <utility>

namespace {

// 10^decimals; the power of an integer exponent is exact up to 10^22.
double PowerOfTen(int decimals)
{
    return std::pow(10.0, static_cast<double>(decimals));
}

[[maybe_unused]] bool IsValidDecimals(int decimals)
{
    return decimals >= 1 && decimals <= 15;
}

// Truncation toward zero of v·scale, in grid units.
double ToGrid(double v, double scale)
{
    const double scaled = v * scale;
    return v > 0.0 ? std::floor(scaled) : std::ceil(scaled);
}

}  // namespace

void CDPoint2DArray::ScaleUp(bool dropRepeats, bool dropClosingPoint, int decimals)
{
    if (empty()) return;
    assert(IsValidDecimals(decimals) && "decimals must be 1 to 15");
#ifndef NDEBUG
    {
        const auto [minX, maxX] = std::minmax_element(
            begin(), end(), [](const CDPoint2D& a, const CDPoint2D& b) { return a.x < b.x; });
        const auto [minY, maxY] = std::minmax_element(
            begin(), end(), [](const CDPoint2D& a, const CDPoint2D& b) { return a.y < b.y; });
        assert(maxX->x - minX->x < 10000.0 && maxY->y - minY->y < 10000.0 &&
               "grid snapping expects bounds under 10000");
    }
#endif
    const double scale = PowerOfTen(decimals);
    // Grid units: points closer than a tenth of a grid step are the same grid point.
    constexpr double kSameGridPoint = 0.1;
    if (dropRepeats) {
        const CDPoint2DArray source(std::move(*this));
        clear();
        reserve(source.size());
        for (const CDPoint2D& p : source) {
            const CDPoint2D scaled(ToGrid(p.x, scale), ToGrid(p.y, scale));
            if (!empty() && scaled.IsNear(back(), kSameGridPoint)) continue;
            push_back(scaled);
        }
    } else {
        for (CDPoint2D& p : *this)
            p.Set(ToGrid(p.x, scale), ToGrid(p.y, scale));
    }
    if (dropClosingPoint && size() > 1 && back().IsNear(front(), kSameGridPoint)) pop_back();
}

void CDPoint2DArray::ScaleDown(int decimals)
{
    assert(IsValidDecimals(decimals) && "decimals must be 1 to 15");
    const double factor = 1.0 / PowerOfTen(decimals);
    for (CDPoint2D& p : *this)
        p *= factor;
}

void CDPoint2DArray::RemoveClosePoints(double tolerance, bool closed)
{
    if (empty()) return;
    const double toleranceSquared = tolerance * tolerance;
    std::size_t kept = 1;
    for (std::size_t i = 1; i < size(); ++i) {
        if ((*this)[i].GetDistanceSquared((*this)[kept - 1]) > toleranceSquared)
            (*this)[kept++] = (*this)[i];
    }
    resize(kept);
    if (closed && size() > 1 && back().GetDistanceSquared(front()) <= toleranceSquared) pop_back();
}

CDPoint2DArray& CDPoint2DArray::Reverse()
{
    std::reverse(begin(), end());
    return *this;
}

void CDPoint2DArray::Translate(const CDDelta2D& delta)
{
    for (CDPoint2D& p : *this)
        p.Translate(delta);
}

void CDPoint2DArray::Transform(const CMatrix3DSlow& m)
{
    m.TransformPoints(std::span<CDPoint2D>(data(), size()));
}

void CADPoint2DPointers::Transform(const CMatrix3DSlow& m)
{
    if (empty()) return;
    m.TransformPointers(std::span<CDPoint2D* const>(data(), size()));
}

namespace {

// Point i's term of twice the signed area, x(i)·(y(i+1) − y(i−1)), indices taken cyclically.
// The reversed ring's term for the same point is exactly this term negated.
double ShoelaceTerm(const CDPoint2DArray& points, std::size_t i)
{
    const std::size_t n = points.size();
    // Neighbours wrap without a division: every offset asks this of its rings.
    const CDPoint2D& previous = points[i == 0 ? n - 1 : i - 1];
    const CDPoint2D& next = points[i + 1 == n ? 0 : i + 1];
    return points[i].x * (next.y - previous.y);
}

}  // namespace

int GetSequenceWinding(const CDPoint2DArray& points)
{
    const std::size_t n = points.size();
    if (n <= 2) return 2;
    // The sum is taken first to last and last to first. Reversing the ring negates every term
    // and exchanges the two orders, so the reversed ring's sums are exactly these two negated:
    // its winding is the other one whenever the two agree. Where rounding decides the sign (a
    // ring of no net area, out and back along a line) they may not agree, and the ring has no
    // orientation; one sum alone could call both directions clockwise.
    double forwards = 0.0;
    double backwards = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        forwards += ShoelaceTerm(points, i);
        backwards += ShoelaceTerm(points, n - 1 - i);
    }
    if (forwards > 0.0 && backwards > 0.0) return 1;
    if (forwards < 0.0 && backwards < 0.0) return 0;
    return 2;
}
