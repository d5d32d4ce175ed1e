// The segment index answers every segment within the radius of a query segment (and may answer
// more), in ascending order: checked against the distances of every segment, on seeded random
// contours and queries.
#include "toolpath/segmentindex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

// Compares the index with a brute-force measurement of the distance between two segments, built
// from point-to-segment distances and a crossing check. The random test builds one index per ring
// and reuses one result vector for its queries; a segment within the radius must be found, while
// extra answers pass. Contours are closed: segment i runs from point i to point i + 1, and the
// last one returns to point 0.
double PointToSegment(const CDPoint3D& p, const CDPoint3D& a, const CDPoint3D& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    // A segment of length zero would divide by zero here; u = 0 measures the distance to a
    // instead.
    double u = lengthSquared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0.0;
    u = std::clamp(u, 0.0, 1.0);
    return std::hypot(p.x - (a.x + u * dx), p.y - (a.y + u * dy));
}

// True for a proper crossing, with each segment's ends strictly on opposite sides of the other's
// line. Touching or collinear segments give a zero product and false, but SegmentDistance still
// finds 0 where they meet, through an endpoint.
bool Cross(const CDPoint3D& a, const CDPoint3D& b, const CDPoint3D& c, const CDPoint3D& d)
{
    const auto side = [](const CDPoint3D& p, const CDPoint3D& q, const CDPoint3D& r) {
        return (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

double SegmentDistance(const CDPoint3D& a, const CDPoint3D& b, const CDPoint3D& c,
                       const CDPoint3D& d)
{
    if (Cross(a, b, c, d)) return 0.0;
    // Without a crossing, the shortest link between two segments in a plane starts at an endpoint
    // of one of them, so four distances are enough.
    return std::min({PointToSegment(a, c, d), PointToSegment(b, c, d), PointToSegment(c, a, b),
                     PointToSegment(d, a, b)});
}

TEST(SegmentIndex, AnswersEverySegmentWithinTheRadiusInOrder)
{
    std::mt19937 random(47);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE(trial);
        // A noisy ring of 3 to 400 vertices: short and long segments, some crossing.
        const int count = 3 + static_cast<int>(unit(random) * 400);
        std::vector<CDPoint3D> ring;
        for (int i = 0; i < count; ++i) {
            const double a = 2 * std::numbers::pi * i / count;
            const double r = 5 + 2 * unit(random);
            ring.emplace_back(r * std::cos(a), r * std::sin(a), 0.0);
        }
        const CSegmentIndex index(ring);
        ASSERT_EQ(index.GetSegmentCount(), ring.size());
        std::vector<std::size_t> near;
        for (int query = 0; query < 50; ++query) {
            const CDPoint3D a(14 * unit(random) - 7, 14 * unit(random) - 7, 0.0);
            const CDPoint3D b(a.x + 2 * unit(random) - 1, a.y + 2 * unit(random) - 1, 0.0);
            const double radius = 1.5 * unit(random);
            index.Near(ring, a, b, radius, near);
            EXPECT_TRUE(std::is_sorted(near.begin(), near.end()));
            // In a sorted list equal values are neighbours, so this rules out duplicates.
            EXPECT_EQ(std::adjacent_find(near.begin(), near.end()), near.end());
            for (std::size_t i = 0; i < ring.size(); ++i) {
                if (SegmentDistance(a, b, ring[i], ring[(i + 1) % ring.size()]) > radius) continue;
                EXPECT_TRUE(std::binary_search(near.begin(), near.end(), i))
                    << "segment " << i << " left out";
            }
        }
    }
}

TEST(SegmentIndex, ASingleSegmentContourAndAFarQuery)
{
    const std::vector<CDPoint3D> points{{0, 0, 0}, {1, 0, 0}};
    const CSegmentIndex index(points);
    // The leftover 99 must be gone after the call: Near replaces the contents of the vector, it
    // does not append.
    std::vector<std::size_t> near{99};
    index.Near(points, {5, 5, 0}, {6, 6, 0}, 1.0, near);
    EXPECT_TRUE(near.empty());
    // Two points make two segments, 0 to 1 and back. The query starts exactly 0.5 from both, so a
    // distance equal to the radius counts as near.
    index.Near(points, {0.5, 0.5, 0}, {0.5, 0.6, 0}, 0.5, near);
    EXPECT_EQ(near, (std::vector<std::size_t>{0, 1}));
}

}  // namespace
