#include "geometry/shapeoutline.h"

#include "core/constants.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

int TruncateStepCount(double steps)
{
    // Written so that NaN falls into the first branch.
    if (!(steps > 0.0)) return 0;
    if (steps >= static_cast<double>(MAX_OUTLINE_STEPS_PER_QUARTER))
        return MAX_OUTLINE_STEPS_PER_QUARTER;
    return static_cast<int>(steps);
}

void AppendClosedOutline(CDPoint2DArray& points, const CDPoint2DArray& outline, bool append)
{
    if (outline.empty()) return;
    assert((append || points.empty()) && "a new outline expects an empty array");
    const bool skipFirst = append && !points.empty() &&
                           points.back().IsNear(outline.front(), CLOSED_SHAPE_JOIN_TOLERANCE);
    // Room for at least twice what is held: an array that outlines are appended to one by one
    // (the circles of many holes) is then copied a bounded number of times per point, where room
    // for exactly one more outline would copy everything held at every append.
    const std::size_t needed = points.size() + outline.size();
    if (needed > points.capacity()) points.reserve(std::max(needed, 2 * points.capacity()));
    points.insert(points.end(), outline.begin() + (skipFirst ? 1 : 0), outline.end());
}

CDPoint2DArray SinglePrecisionQuarter(double a, double b, int n)
{
    assert(n >= 1 && "a quarter needs at least one step");
    if (n < 1) n = 1;
    CDPoint2DArray quarter;
    quarter.reserve(static_cast<std::size_t>(n) + 5);
    for (int i = 0; i <= n; ++i) {
        const auto angle = static_cast<float>(i * kHalfPi / n);
        const auto c = static_cast<float>(std::cos(static_cast<double>(angle)));
        const auto s = static_cast<float>(std::sin(static_cast<double>(angle)));
        quarter.emplace_back(a * static_cast<double>(c), b * static_cast<double>(s));
    }
    return quarter;
}

CDPoint2DArray MirrorQuarter(const CDPoint2DArray& q, bool withClosingMirror)
{
    CDPoint2DArray full;
    if (q.empty()) return full;
    const std::size_t n = q.size() - 1;
    full.reserve(4 * n + 1);
    full.insert(full.end(), q.begin(), q.end());
    // The second quarter, without repeating the point at a quarter turn.
    for (std::size_t i = n; i-- > 0;)
        full.emplace_back(-q[i].x, q[i].y);
    // The lower half, without repeating the half-turn point.
    const std::size_t m = full.size();
    const std::size_t last = withClosingMirror ? 0 : 1;
    for (std::size_t j = m - 1; j-- > last;) {
        const CDPoint2D p = full[j];
        full.emplace_back(p.x, -p.y);
    }
    return full;
}
