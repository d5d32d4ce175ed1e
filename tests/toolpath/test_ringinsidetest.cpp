// The ring inside test answers what the even-odd loop over every edge answers: checked on seeded
// random rings (wavy, self-crossing, with horizontal edges and vertices on a grid, so queries
// land exactly on vertex rows and on edges) and on rings too small to enclose anything.
#include "geometry/point3d.h"
#include "toolpath/ringinsidetest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

// The plain loop the test stands in for.
bool PlainContains(const std::vector<CDPoint3D>& ring, double x, double y)
{
    bool inside = false;
    const std::size_t n = ring.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const CDPoint3D& r = ring[j];
        const CDPoint3D& s = ring[i];
        if ((r.y <= y && y < s.y) || (s.y <= y && y < r.y)) {
            if (r.x + (y - r.y) * (s.x - r.x) / (s.y - r.y) > x) inside = !inside;
        }
    }
    return inside;
}

enum class ERingKind
{
    Wavy,         // a star-like ring, all vertices distinct
    Crossing,     // vertices in random order: edges cross everywhere, long and short
    GridSnapped,  // a wavy ring snapped to a coarse grid: horizontal edges, repeated rows
    TallAndThin,  // a zig-zag up and down its whole height many times
};

std::vector<CDPoint3D> MakeRing(ERingKind kind, int count, std::mt19937& random)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<CDPoint3D> ring;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * std::numbers::pi * i / count;
        const double r = 5 + 2 * unit(random);
        switch (kind) {
        case ERingKind::Wavy:
            ring.emplace_back(r * std::cos(a), r * std::sin(a), 0.0);
            break;
        case ERingKind::Crossing:
            ring.emplace_back(14 * unit(random) - 7, 14 * unit(random) - 7, 0.0);
            break;
        case ERingKind::GridSnapped:
            ring.emplace_back(std::round(r * std::cos(a)), std::round(r * std::sin(a)), 0.0);
            break;
        case ERingKind::TallAndThin:
            ring.emplace_back(0.01 * i, i % 2 == 0 ? -7.0 : 7.0 * unit(random), 0.0);
            break;
        }
    }
    return ring;
}

TEST(RingInsideTest, AnswersAsTheEvenOddLoopOverEveryEdge)
{
    std::mt19937 random(58);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const ERingKind kind :
         {ERingKind::Wavy, ERingKind::Crossing, ERingKind::GridSnapped, ERingKind::TallAndThin}) {
        for (int trial = 0; trial < 10; ++trial) {
            SCOPED_TRACE(testing::Message()
                         << "kind " << static_cast<int>(kind) << " trial " << trial);
            const int count = 3 + static_cast<int>(unit(random) * 300);
            const std::vector<CDPoint3D> ring = MakeRing(kind, count, random);
            const CRingInsideTest test(ring, ring.size());
            for (int query = 0; query < 400; ++query) {
                // Random points, vertices themselves, points on the rows of vertices and on the
                // middle of edges.
                const CDPoint3D& vertex = ring[static_cast<std::size_t>(query) % ring.size()];
                const CDPoint3D& next = ring[(static_cast<std::size_t>(query) + 1) % ring.size()];
                double x = 16 * unit(random) - 8;
                double y = 16 * unit(random) - 8;
                switch (query % 4) {
                case 1:
                    x = vertex.x;
                    y = vertex.y;
                    break;
                case 2:
                    y = vertex.y;
                    break;
                case 3:
                    x = (vertex.x + next.x) / 2;
                    y = (vertex.y + next.y) / 2;
                    break;
                default:
                    break;
                }
                ASSERT_EQ(test.Contains(ring, x, y), PlainContains(ring, x, y)) << x << ", " << y;
            }
        }
    }
}

TEST(RingInsideTest, OnlyTheFirstPointsCountAndSmallRingsHoldNothing)
{
    // A square whose last point repeats far away: left out, the square alone counts.
    const std::vector<CDPoint3D> ring{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {100, 100, 0}};
    const CRingInsideTest square(ring, 4);
    EXPECT_TRUE(square.Contains(ring, 2, 2));
    EXPECT_FALSE(square.Contains(ring, 50, 30));
    EXPECT_FALSE(CRingInsideTest(ring, 2).Contains(ring, 2, 0));
    const std::vector<CDPoint3D> flat{{0, 1, 0}, {4, 1, 0}, {2, 1, 0}};
    EXPECT_FALSE(CRingInsideTest(flat, flat.size()).Contains(flat, 1, 1));
}

}  // namespace
