// Test helpers for the closed shapes, measuring independently of the code under test: the
// distance from a point to an ellipse (by dense sampling and refinement) or to a rectangle, and
// the checks every flattened outline must pass.
#pragma once

#include "geometry/point2d.h"
#include "geometry/point2darray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>

namespace shapechecks {

// The distance from p to the ellipse x²/a² + y²/b² = 1 (semi-axes a, b ≥ 0, centred on the
// origin, unturned): the best of dense samples, refined by ternary search about it.
inline double DistanceToEllipse(const CDPoint2D& p, double a, double b)
{
    const auto distanceAt = [&](double u) {
        return std::hypot(p.x - a * std::cos(u), p.y - b * std::sin(u));
    };
    constexpr int kSamples = 256;
    const double step = 2.0 * std::numbers::pi / kSamples;
    double bestU = 0.0;
    double best = distanceAt(0.0);
    for (int i = 1; i < kSamples; ++i) {
        const double d = distanceAt(i * step);
        if (d < best) {
            best = d;
            bestU = i * step;
        }
    }
    double lo = bestU - step;
    double hi = bestU + step;
    for (int i = 0; i < 80; ++i) {
        const double m1 = lo + (hi - lo) / 3.0;
        const double m2 = hi - (hi - lo) / 3.0;
        if (distanceAt(m1) < distanceAt(m2))
            hi = m2;
        else
            lo = m1;
    }
    return std::min(best, distanceAt((lo + hi) / 2.0));
}

// The distance from p to the filled axis-aligned rectangle [−hw, hw] × [−hh, hh] (0 inside).
inline double DistanceToBox(const CDPoint2D& p, double hw, double hh)
{
    const double dx = std::max(std::fabs(p.x) - hw, 0.0);
    const double dy = std::max(std::fabs(p.y) - hh, 0.0);
    return std::hypot(dx, dy);
}

// p in the frame of a shape with centre and rotation: moved to the centre and turned back.
inline CDPoint2D ToFrame(const CDPoint2D& p, const CDPoint2D& centre, double rotation)
{
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    const double c = std::cos(-rotation);
    const double s = std::sin(-rotation);
    return {dx * c - dy * s, dx * s + dy * c};
}

// Checks that every point of the outline, and the midpoint of every chord, lies within
// tolerance of the curve (distanceTo gives a point's distance from it in model units), and
// that no two consecutive points coincide.
template <class DistanceFunction>
void ExpectOnCurve(const CDPoint2DArray& outline, double tolerance, DistanceFunction distanceTo)
{
    ASSERT_GE(outline.size(), 2U);
    double worstPoint = 0.0;
    double worstMid = 0.0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        worstPoint = std::max(worstPoint, distanceTo(outline[i]));
        if (i + 1 < outline.size()) {
            worstMid = std::max(worstMid, distanceTo((outline[i] + outline[i + 1]) * 0.5));
            EXPECT_FALSE(outline[i] == outline[i + 1]) << "repeated point at " << i;
        }
    }
    EXPECT_LE(worstPoint, tolerance) << "a point off the curve";
    EXPECT_LE(worstMid, tolerance) << "a chord too far from the curve";
}

}  // namespace shapechecks
