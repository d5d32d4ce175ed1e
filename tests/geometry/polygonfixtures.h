// Test helpers for polygons with holes: small constructors, measures taken independently of the
// operations under test, and seeded random polygons with holes for property checks.
#pragma once

#include "geometry/point2d.h"
#include "geometry/point2darray.h"
#include "geometry/polygonwithholes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace polygonfixtures {

inline CDPoint2DArray Reversed(CDPoint2DArray ring)
{
    ring.Reverse();
    return ring;
}

// The axis-aligned rectangle (x0, y0)-(x1, y1), counter-clockwise.
inline CDPoint2DArray Rectangle(double x0, double y0, double x1, double y1)
{
    return CDPoint2DArray(std::vector<CDPoint2D>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// The axis-aligned square from (x0, y0) with the given side, counter-clockwise.
inline CDPoint2DArray Square(double x0, double y0, double side)
{
    return Rectangle(x0, y0, x0 + side, y0 + side);
}

// count points on the circle about centre, counter-clockwise, starting at angle phase.
inline CDPoint2DArray Disk(const CDPoint2D& centre, double radius, int count, double phase = 0.0)
{
    CDPoint2DArray ring;
    for (int i = 0; i < count; ++i) {
        const double angle = phase + 2.0 * std::numbers::pi * i / count;
        ring.emplace_back(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    }
    return ring;
}

// The rings taken as they are (no orientation is imposed), closed and filled.
inline CDPolygonWithHoles Polygon(const CDPoint2DArray& outline,
                                  const std::vector<CDPoint2DArray>& holes = {})
{
    CDPolygonWithHoles polygon;
    polygon.GetOuter().GetPoints() = outline;
    for (const CDPoint2DArray& hole : holes)
        polygon.AddHole().GetPoints() = hole;
    return polygon;
}

// The area the polygons cover, each counted as outline minus holes (no overlap expected).
inline double TotalArea(const CPolygonObjectsArray& polygons)
{
    double area = 0.0;
    for (const CDPolygonWithHoles& polygon : polygons)
        area += polygon.GetArea();
    return area;
}

struct CBounds
{
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    void Add(const CDPoint2DArray& points)
    {
        for (const CDPoint2D& p : points) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
};

inline CBounds Bounds(const CDPoint2DArray& points)
{
    CBounds bounds;
    bounds.Add(points);
    return bounds;
}

inline CBounds Bounds(const CPolygonObjectsArray& polygons)
{
    CBounds bounds;
    for (const CDPolygonWithHoles& polygon : polygons) {
        for (const CDPointSequence& ring : polygon.GetSequences())
            bounds.Add(ring.GetPoints());
    }
    return bounds;
}

// Whether the value lies on the 10^-6 grid of the clipper conversion.
inline bool IsOnGrid(double value)
{
    const double scaled = value * 1e6;
    return std::fabs(scaled - std::round(scaled)) < 1e-6;
}

// Every polygon follows the orientation convention (outline counter-clockwise, holes
// clockwise), every ring is closed with the given Filled flag, has at least three points,
// repeats no closing point and lies on the conversion grid.
inline void ExpectNormalised(const CPolygonObjectsArray& polygons, bool filled)
{
    for (const CDPolygonWithHoles& polygon : polygons) {
        EXPECT_EQ(polygon.GetOutlineWinding(), CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
        for (int i = 0; i < polygon.GetHoleCount(); ++i)
            EXPECT_EQ(polygon.GetHoleWinding(i), CDPolygonWithHoles::WINDING_CLOCKWISE);
        for (const CDPointSequence& ring : polygon.GetSequences()) {
            EXPECT_TRUE(ring.IsClosed());
            EXPECT_EQ(ring.IsFilled(), filled);
            const CDPoint2DArray& points = ring.GetPoints();
            ASSERT_GE(points.size(), 3U);
            EXPECT_FALSE(points.front() == points.back());
            for (const CDPoint2D& p : points) {
                EXPECT_TRUE(IsOnGrid(p.x)) << p.x;
                EXPECT_TRUE(IsOnGrid(p.y)) << p.y;
            }
        }
    }
}

// A star-shaped ring about centre: count points at increasing angles, radii drawn from
// [minRadius, maxRadius]; simple and counter-clockwise by construction.
inline CDPoint2DArray RandomStar(std::mt19937& rng, const CDPoint2D& centre, double minRadius,
                                 double maxRadius, int count)
{
    std::uniform_real_distribution<double> jitter(0.0, 0.8);
    std::uniform_real_distribution<double> radius(minRadius, maxRadius);
    CDPoint2DArray ring;
    for (int i = 0; i < count; ++i) {
        const double angle = 2.0 * std::numbers::pi * (i + jitter(rng)) / count;
        const double r = radius(rng);
        ring.emplace_back(centre.x + r * std::cos(angle), centre.y + r * std::sin(angle));
    }
    return ring;
}

// A random polygon with holes about centre, within size of it: a star-shaped outline whose
// radius never falls below 0.6 size, and up to four star-shaped clockwise holes apart from each
// other within 0.5 size of the centre, so every hole lies inside the outline.
inline CDPolygonWithHoles RandomPolygonWithHoles(std::mt19937& rng, const CDPoint2D& centre,
                                                 double size)
{
    std::uniform_int_distribution<int> outlinePoints(6, 60);
    std::uniform_int_distribution<int> holeCount(0, 4);
    std::uniform_int_distribution<int> holePoints(3, 24);
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    CDPolygonWithHoles polygon;
    polygon.GetOuter().GetPoints() = RandomStar(rng, centre, 0.6 * size, size, outlinePoints(rng));
    const int wanted = holeCount(rng);
    std::vector<std::pair<CDPoint2D, double>> placed;
    for (int attempt = 0; attempt < 50 && static_cast<int>(placed.size()) < wanted; ++attempt) {
        const double holeRadius = size * (0.05 + 0.1 * unit(rng));
        const double reach = unit(rng) * (0.5 * size - holeRadius);
        const double angle = 2.0 * std::numbers::pi * unit(rng);
        const CDPoint2D at(centre.x + reach * std::cos(angle), centre.y + reach * std::sin(angle));
        const bool apart = std::all_of(placed.begin(), placed.end(), [&](const auto& other) {
            return at.GetDistance(other.first) > holeRadius + other.second;
        });
        if (!apart) continue;
        placed.emplace_back(at, holeRadius);
        polygon.AddHole().GetPoints() =
            Reversed(RandomStar(rng, at, 0.5 * holeRadius, holeRadius, holePoints(rng)));
    }
    return polygon;
}

// One or two random polygons with holes, placed at random in a square of side 3 size (they may
// overlap each other).
inline CPolygonObjectsArray RandomOperand(std::mt19937& rng, double size)
{
    std::uniform_int_distribution<int> count(1, 2);
    std::uniform_real_distribution<double> place(0.0, 3.0 * size);
    CPolygonObjectsArray operand;
    const int n = count(rng);
    for (int i = 0; i < n; ++i)
        operand.push_back(RandomPolygonWithHoles(rng, {place(rng), place(rng)}, size));
    return operand;
}

}  // namespace polygonfixtures
