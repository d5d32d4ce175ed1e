// Test helpers that measure curves independently of the code under test: dense sampling of a
// cubic Bezier by its polynomial, and distances to polylines.
#pragma once

#include "geometry/cubicspline.h"
#include "geometry/point2d.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

namespace curvesampling {

// B(t) by the Bernstein polynomials.
inline CDPoint2D Evaluate(std::span<const CDPoint2D, 4> p, double t)
{
    const double s = 1.0 - t;
    return {
        s * s * s * p[0].x + 3 * t * s * s * p[1].x + 3 * t * t * s * p[2].x + t * t * t * p[3].x,
        s * s * s * p[0].y + 3 * t * s * s * p[1].y + 3 * t * t * s * p[2].y + t * t * t * p[3].y};
}

// count + 1 points at equal parameter steps from t = 0 to t = 1.
inline std::vector<CDPoint2D> Sample(const CDCubicSpline& spline, int count)
{
    std::vector<CDPoint2D> samples;
    samples.reserve(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i <= count; ++i)
        samples.push_back(Evaluate(spline.GetPoints(), static_cast<double>(i) / count));
    return samples;
}

// The samples of several splines one after another.
inline std::vector<CDPoint2D> Sample(const std::vector<CDCubicSpline>& splines, int count)
{
    std::vector<CDPoint2D> samples;
    for (const CDCubicSpline& spline : splines) {
        const std::vector<CDPoint2D> more = Sample(spline, count);
        samples.insert(samples.end(), more.begin(), more.end());
    }
    return samples;
}

inline double DistanceToSegment(const CDPoint2D& p, const CDPoint2D& a, const CDPoint2D& b)
{
    const CDPoint2D ab = b - a;
    const double lengthSquared = ab.DotProduct(ab);
    double t = lengthSquared > 0.0 ? (p - a).DotProduct(ab) / lengthSquared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return p.GetDistance(a + ab * t);
}

// Distance from p to the polyline through the points (to the point itself for one point).
inline double DistanceToPolyline(const CDPoint2D& p, const std::vector<CDPoint2D>& polyline)
{
    if (polyline.size() == 1) return p.GetDistance(polyline.front());
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < polyline.size(); ++i)
        best = std::min(best, DistanceToSegment(p, polyline[i - 1], polyline[i]));
    return best;
}

// The largest distance from a point of `from` to the polyline `to`.
inline double FarthestDistance(const std::vector<CDPoint2D>& from, const std::vector<CDPoint2D>& to)
{
    double farthest = 0.0;
    for (const CDPoint2D& p : from)
        farthest = std::max(farthest, DistanceToPolyline(p, to));
    return farthest;
}

}  // namespace curvesampling
