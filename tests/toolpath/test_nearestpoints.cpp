// Taking the nearest remaining point again and again gives the chain a search over every
// remaining point gives (ties to the lowest index): checked on seeded random sets, on sets full of
// ties (points on a grid, repeated points, points on one line) and after points taken by hand.
#include "toolpath/nearestpoints.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// The chain of nearest points from `from`, searched over every point left.
std::vector<std::size_t> PlainChain(const std::vector<CDPoint2D>& points, CDPoint2D from,
                                    std::vector<bool> taken)
{
    // The reference answer, kept simple at the price of speed: it scans the whole set again for
    // each link, about 4 million steps for 2,000 points. The taken flags come in by value, so
    // marking them here leaves the caller's untouched.
    std::vector<std::size_t> chain;
    for (;;) {
        bool found = false;
        std::size_t best = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (taken[i]) continue;
            // The strict comparison keeps the earlier point when two are equally far, which is the
            // tie rule the index has to follow.
            if (!found ||
                points[i].GetDistanceSquared(from) < points[best].GetDistanceSquared(from)) {
                best = i;
                found = true;
            }
        }
        // Has to come before the marking below: with nothing found, best is still 0, which is not
        // a valid choice.
        if (!found) return chain;
        taken[best] = true;
        chain.push_back(best);
        from = points[best];
    }
}

// The index is taken by value because the chain empties it. The points must be those it was built
// from, in the same order, since TakeNearest answers with positions in that list.
std::vector<std::size_t> IndexChain(CNearestPoints index, const std::vector<CDPoint2D>& points,
                                    CDPoint2D from)
{
    std::vector<std::size_t> chain;
    while (!index.IsEmpty()) {
        chain.push_back(index.TakeNearest(from));
        from = points[chain.back()];
    }
    return chain;
}

struct CPointSetCase
{
    const char* name;
    std::function<std::vector<CDPoint2D>(std::mt19937&)> make;
};

// The first set is also used by the test of points taken by hand, so its place in the table
// matters.
const CPointSetCase kSets[] = {
    {"ScatteredOverASquare",
     [](std::mt19937& random) {
         std::uniform_real_distribution<double> coordinate(-50, 50);
         std::vector<CDPoint2D> points(2000);
         for (CDPoint2D& p : points)
             p = CDPoint2D(coordinate(random), coordinate(random));
         return points;
     }},
    {"GridWithEqualDistances",
     [](std::mt19937&) {
         // Multiples of 0.125 are exact in binary, so neighbours on the grid tie exactly and not
         // just nearly.
         std::vector<CDPoint2D> points;
         for (int i = 0; i < 40; ++i)
             for (int j = 0; j < 30; ++j)
                 points.emplace_back(0.125 * j, -0.125 * i);
         return points;
     }},
    {"RepeatedPointsOnOneLine",
     [](std::mt19937& random) {
         // 700 points share 61 possible places, so at least 639 repeat another and many steps have
         // length zero. With one x for the whole set, its width is zero too.
         std::uniform_int_distribution<int> step(0, 60);
         std::vector<CDPoint2D> points(700);
         for (CDPoint2D& p : points)
             p = CDPoint2D(3.0, 0.5 * step(random));
         return points;
     }},
    {"ClustersFarApart",
     [](std::mt19937& random) {
         std::normal_distribution<double> spread(0, 0.01);
         std::vector<CDPoint2D> points;
         // Twelve clusters stand four across and three down; cluster 5 lies around (1000, -700).
         // The chain has to use up a tight group and then find the next one far away.
         for (int cluster = 0; cluster < 12; ++cluster)
             for (int i = 0; i < 60; ++i)
                 points.emplace_back(1000.0 * (cluster % 4) + spread(random),
                                     -700.0 * (cluster / 4) + spread(random));
         return points;
     }},
};

TEST(NearestPoints, ChainsAsASearchOverEveryPointDoes)
{
    for (const CPointSetCase& c : kSets) {
        for (const unsigned seed : {1U, 2U, 3U}) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            std::mt19937 random(seed);
            const std::vector<CDPoint2D> points = c.make(random);
            // The start moves with the seed, which is the only thing that changes for the grid, as
            // that set ignores the random numbers.
            const CDPoint2D from(0.3 * seed, -0.7 * seed);
            EXPECT_EQ(IndexChain(CNearestPoints(points), points, from),
                      PlainChain(points, from, std::vector<bool>(points.size(), false)));
        }
    }
}

TEST(NearestPoints, PointsTakenByHandAreNeverAnswered)
{
    std::mt19937 random(7);
    const std::vector<CDPoint2D> points = kSets[0].make(random);
    CNearestPoints index(points);
    std::vector<bool> taken(points.size(), false);
    // Every third point is taken before the chain starts.
    for (std::size_t i = 0; i < points.size(); i += 3) {
        index.Take(i);
        taken[i] = true;
    }
    const CDPoint2D from(0, 0);
    // The index is copied into the call after the points were taken, so the copy has to carry that
    // state along.
    EXPECT_EQ(IndexChain(index, points, from), PlainChain(points, from, taken));
}

TEST(NearestPoints, AnEmptySetAndASinglePoint)
{
    EXPECT_TRUE(CNearestPoints({}).IsEmpty());
    CNearestPoints one({CDPoint2D(5, 5)});
    ASSERT_FALSE(one.IsEmpty());
    // A lone point is the answer however far away it is, and taking it leaves the index empty.
    EXPECT_EQ(one.TakeNearest(CDPoint2D(-100, 3)), 0U);
    EXPECT_TRUE(one.IsEmpty());
}

}  // namespace
