/*
 * Pins down how a graph built from loose line segments merges its points and edges and how it
 * walks its outer boundary. A table of drawings goes through one helper that adds the segments in
 * the given order and returns the walk. The remaining tests call the graph directly to check exact
 * vertex lookup, removal, ends that are not finite and the ordering of edges. A drawing with no
 * closed outer walk is expected to give an empty result.
 */
#include "geometry/segmentgraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using Segment = std::pair<CDPoint2D, CDPoint2D>;

// NaN compares unequal even to itself, so a point holding one could neither be ordered among the
// vertices nor be found again.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Segments are added in table order, so a case can shuffle or reverse them to show that the answer
// does not depend on it.
std::vector<CDPoint2D> Boundary(const std::vector<Segment>& segments)
{
    CSegmentGraph graph;
    for (const auto& [a, b] : segments)
        graph.AddSegment(a, b);
    // The point put in beforehand must be gone afterwards. Without it, a walk that gave up and
    // left the output untouched would still pass the cases that expect nothing.
    CDPoint2DArray out{{99, 99}};
    graph.GetOuterBoundary(out);
    return out;
}

// Counter-clockwise from the lowest of the left-most points, which is how the walk reports it.
// Expected lists are compared element by element, so another start or direction would fail.
const std::vector<CDPoint2D> kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

struct CBoundaryCase
{
    std::string name;
    std::vector<Segment> segments;
    // Empty when the walk finds no closed boundary.
    std::vector<CDPoint2D> expected;
};

class SegmentGraphBoundary : public testing::TestWithParam<CBoundaryCase>
{};

TEST_P(SegmentGraphBoundary, WalksTheOuterBoundary)
{
    const CBoundaryCase& c = GetParam();
    EXPECT_EQ(Boundary(c.segments), c.expected);
}

// A dead end matters only where the walk enters it. The spur to (0.5, 0.5) lies inside and is
// passed by, so the square comes back. The one to (2, 2) lies outside, where the walk has no
// second neighbour to go on to, and the result is empty. Each name becomes part of a test name, so
// it must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Drawings, SegmentGraphBoundary,
    testing::Values(
        CBoundaryCase{"Square",
                      {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 1}}, {{0, 1}, {0, 0}}},
                      kSquare},
        CBoundaryCase{"SquareShuffledAndReversed",
                      {{{1, 1}, {1, 0}}, {{0, 0}, {0, 1}}, {{0, 1}, {1, 1}}, {{1, 0}, {0, 0}}},
                      kSquare},
        // At (0, 0) the turn toward (1, 0) beats the diagonal and the side up to (0, 1).
        CBoundaryCase{"SquareWithDiagonal",
                      {{{0, 0}, {1, 1}},
                       {{0, 1}, {0, 0}},
                       {{1, 1}, {0, 1}},
                       {{0, 0}, {1, 0}},
                       {{1, 0}, {1, 1}}},
                      kSquare},
        CBoundaryCase{"SquareWithASpurInside",
                      {{{0, 0}, {1, 0}},
                       {{1, 0}, {1, 1}},
                       {{1, 1}, {0.5, 0.5}},
                       {{1, 1}, {0, 1}},
                       {{0, 1}, {0, 0}}},
                      kSquare},
        CBoundaryCase{"Triangle",
                      {{{2, 2}, {0, 1}}, {{0, 1}, {3, 0}}, {{3, 0}, {2, 2}}},
                      {{0, 1}, {3, 0}, {2, 2}}},
        // Two triangles meeting at (1, 0): the walk passes the shared corner twice.
        CBoundaryCase{"Bowtie",
                      {{{0, -1}, {0, 1}},
                       {{0, 1}, {1, 0}},
                       {{1, 0}, {0, -1}},
                       {{1, 0}, {2, -1}},
                       {{2, -1}, {2, 1}},
                       {{2, 1}, {1, 0}}},
                      {{0, -1}, {1, 0}, {2, -1}, {2, 1}, {1, 0}, {0, 1}}},
        // Ties on x go to the lowest point: the walk starts at (0, 0), not (0, 1).
        CBoundaryCase{"StartsAtTheLowestOfTheLeftMost",
                      {{{0, 1}, {0, 0}}, {{0, 0}, {2, 0}}, {{2, 0}, {0, 1}}},
                      {{0, 0}, {2, 0}, {0, 1}}},
        CBoundaryCase{"SingleSegment", {{{0, 0}, {1, 0}}}, {}},
        CBoundaryCase{"DanglingSegmentOutside",
                      {{{0, 0}, {1, 0}},
                       {{1, 0}, {1, 1}},
                       {{1, 1}, {2, 2}},
                       {{1, 1}, {0, 1}},
                       {{0, 1}, {0, 0}}},
                      {}},
        CBoundaryCase{"OpenChain", {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 1}}}, {}},
        CBoundaryCase{"SegmentToItself", {{{0, 0}, {0, 0}}}, {}}, CBoundaryCase{"Empty", {}, {}}),
    [](const testing::TestParamInfo<CBoundaryCase>& testCase) { return testCase.param.name; });

TEST(SegmentGraph, DuplicateSegmentsAreOneEdge)
{
    CSegmentGraph graph;
    graph.AddSegment({0, 0}, {1, 0});
    graph.AddSegment({0, 0}, {1, 0});
    graph.AddSegment({1, 0}, {0, 0});
    EXPECT_EQ(graph.GetEdges().size(), 1u);
    EXPECT_EQ(graph.GetVertices().size(), 2u);
    // A repeat must not grow the neighbour lists either, whichever way round its ends are given.
    EXPECT_EQ(graph.FindVertex({0, 0})->GetCount(), 1);
    EXPECT_EQ(graph.FindVertex({1, 0})->GetCount(), 1);
}

TEST(SegmentGraph, SegmentToItselfListsItsVertexTwice)
{
    CSegmentGraph graph;
    graph.AddSegment({2, 3}, {2, 3});
    CSegmentGraph::CVertex* vertex = graph.FindVertex({2, 3});
    ASSERT_NE(vertex, nullptr);
    // Both ends are the same vertex, so each end lists the other and the vertex appears twice.
    EXPECT_EQ(vertex->GetNeighbours(), (std::vector<CSegmentGraph::CVertex*>{vertex, vertex}));
    EXPECT_TRUE(graph.RemoveSegment({2, 3}, {2, 3}));
    // One removal takes out both entries. The pointer is still used here because removing a
    // segment keeps its vertices.
    EXPECT_EQ(vertex->GetCount(), 0);
}

TEST(SegmentGraph, VerticesAreExact)
{
    CSegmentGraph graph;
    graph.AddSegment({0, 0}, {1, 0});
    // 1 + 1e-12 is a different double from 1, so the two segments share no end and there are four
    // vertices rather than three.
    graph.AddSegment({1 + 1e-12, 0}, {1, 1});
    EXPECT_EQ(graph.GetVertices().size(), 4u);
    EXPECT_EQ(graph.FindVertex({1, 1e-12}), nullptr);
    EXPECT_NE(graph.FindVertex({1 + 1e-12, 0}), nullptr);
    // Minus zero is zero.
    EXPECT_EQ(graph.FindVertex({-0.0, 0}), graph.FindVertex({0, 0}));
}

TEST(SegmentGraph, RemoveSegment)
{
    CSegmentGraph graph;
    graph.AddSegment({0, 0}, {1, 0});
    graph.AddSegment({0, 0}, {0, 1});
    graph.AddSegment({0, 0}, {1, 1});

    EXPECT_FALSE(graph.RemoveSegment({0, 0}, {5, 5}));  // an end that is no vertex
    EXPECT_FALSE(graph.RemoveSegment({1, 0}, {0, 1}));  // vertices that are not joined
    EXPECT_TRUE(graph.RemoveSegment({1, 0}, {0, 0}));   // either direction
    // The edge went with the call before, so a second removal finds nothing.
    EXPECT_FALSE(graph.RemoveSegment({0, 0}, {1, 0}));

    // The last neighbour moved into the place of the removed one; the vertices stay.
    const CSegmentGraph::CVertex* origin = graph.FindVertex({0, 0});
    // The origin's list began as (1, 0), (0, 1), (1, 1). Removing the first entry puts (1, 1) in
    // its slot, so the order changes.
    const std::vector<CSegmentGraph::CVertex*> expected{graph.FindVertex({1, 1}),
                                                        graph.FindVertex({0, 1})};
    EXPECT_EQ(origin->GetNeighbours(), expected);
    EXPECT_EQ(graph.GetVertices().size(), 4u);
    EXPECT_EQ(graph.GetEdges().size(), 2u);
    EXPECT_EQ(graph.FindVertex({1, 0})->GetCount(), 0);
}

TEST(SegmentGraph, StartWithoutNeighboursGivesNoBoundary)
{
    CSegmentGraph graph;
    for (std::size_t i = 0; i < kSquare.size(); ++i)
        graph.AddSegment(kSquare[i], kSquare[(i + 1) % kSquare.size()]);
    // After the removal (-5, 0) remains as the left-most vertex but has no neighbours. The walk
    // starts there and gives up, although the square is still closed.
    graph.AddSegment({-5, 0}, {-4, 0});
    ASSERT_TRUE(graph.RemoveSegment({-5, 0}, {-4, 0}));
    CDPoint2DArray out{{1, 1}};
    graph.GetOuterBoundary(out);
    EXPECT_TRUE(out.empty());

    // The walk leaves the graph as it was: asked again it answers the same.
    graph.GetOuterBoundary(out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(graph.GetEdges().size(), 4u);
}

TEST(SegmentGraph, EndsThatAreNotNumbersAreIgnored)
{
    CSegmentGraph graph;
    graph.AddSegment({kNaN, 0}, {1, 1});
    graph.AddSegment({0, 0}, {1, kNaN});
    // One bad coordinate drops the whole segment, so the valid ends (1, 1) and (0, 0) are not
    // added either.
    EXPECT_TRUE(graph.GetVertices().empty());
    EXPECT_EQ(graph.GetOrCreateVertex({kNaN, kNaN}), nullptr);
    EXPECT_EQ(graph.FindVertex({kNaN, 0}), nullptr);
    EXPECT_FALSE(graph.RemoveSegment({kNaN, 0}, {1, 1}));

    // Infinite ends are ordered and walked like any other (the walk still ends).
    const double inf = std::numeric_limits<double>::infinity();
    graph.AddSegment({0, 0}, {inf, 0});
    graph.AddSegment({inf, 0}, {0, inf});
    graph.AddSegment({0, inf}, {0, 0});
    CDPoint2DArray out;
    graph.GetOuterBoundary(out);
    // Only termination and the size are checked: at most one point for each of the three vertices.
    EXPECT_LE(out.size(), 3u);
}

TEST(SegmentGraph, ManyNeighboursOfOneVertex)
{
    // A fan of 40 spokes round the origin, closed by a rim: the boundary is the rim.
    CSegmentGraph graph;
    std::vector<CDPoint2D> rim;
    for (int i = 0; i < 40; ++i) {
        const double angle = 2.0 * 3.141592653589793 * i / 40.0;
        rim.emplace_back(10.0 * std::cos(angle), 10.0 * std::sin(angle));
    }
    for (std::size_t i = 0; i < rim.size(); ++i) {
        graph.AddSegment({0, 0}, rim[i]);
        // The stored points are reused because vertices match exactly. The modulo joins the last
        // point back to the first.
        graph.AddSegment(rim[i], rim[(i + 1) % rim.size()]);
    }
    EXPECT_EQ(graph.FindVertex({0, 0})->GetCount(), 40);
    CDPoint2DArray out;
    graph.GetOuterBoundary(out);
    ASSERT_EQ(out.size(), 40u);
    // Steps are 9 degrees, so index 20 lies at 180 degrees, near (-10, 0), and index 21 at 189
    // degrees, just below it.
    EXPECT_EQ(out[0], rim[20]);  // the left-most point
    EXPECT_EQ(out[1], rim[21]);  // then counter-clockwise
}

TEST(SegmentGraph, EdgesHaveNoDirection)
{
    CSegmentGraph::CVertex a, b;
    const CSegmentGraph::Edge ab(&a, &b), ba(&b, &a);
    EXPECT_TRUE(ab == ba);
    // The two vertices are separate objects, for which the built-in pointer comparison promises no
    // order; std::less does.
    EXPECT_EQ(ab[0], std::min(&a, &b, std::less<CSegmentGraph::CVertex*>()));
    EXPECT_EQ(ab[1], std::max(&a, &b, std::less<CSegmentGraph::CVertex*>()));
    // Neither is less than the other, so an ordered container treats both as one key.
    EXPECT_FALSE(ab < ba);
    EXPECT_FALSE(ba < ab);
    const CSegmentGraph::Edge null;
    EXPECT_EQ(null[0], nullptr);
    EXPECT_EQ(null[1], nullptr);
    EXPECT_DEBUG_DEATH((void)ab[2], "ends 0 and 1");
}

TEST(SegmentGraph, EdgesOrderBySecondThenFirst)
{
    CSegmentGraph::CVertex v[3];
    // v is one array, so its addresses rise with the index.
    const CSegmentGraph::Edge low(&v[0], &v[2]), high(&v[1], &v[2]), first(&v[0], &v[1]);
    // Second ends decide first: v[1] comes before v[2]. The next pair ties on v[2], so v[0]
    // against v[1] settles it.
    EXPECT_TRUE(first < low);
    EXPECT_TRUE(low < high);
    EXPECT_FALSE(high < first);
}

TEST(SegmentGraph, RemovingANeighbourThatIsNotListedIsAProgrammingError)
{
    CSegmentGraph::CVertex a, b, c;
    a.AddNeighbour(&b);
    // A debug build runs this in a child process that must die; with NDEBUG it runs in place. The
    // list has to be unchanged either way.
    EXPECT_DEBUG_DEATH(a.RemoveNeighbour(&c), "not listed");
    EXPECT_EQ(a.GetNeighbours(), (std::vector<CSegmentGraph::CVertex*>{&b}));
}

}  // namespace
