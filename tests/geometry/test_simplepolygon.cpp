#include "geometry/polygonwithholes.h"
#include "geometry/simplepolygon.h"

#include <boost/geometry/algorithms/intersects.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <iterator>
#include <limits>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// ---- named rings --------------------------------------------------------------------------------

struct CRingCase
{
    std::string name;
    std::vector<CDPoint2D> points;
    bool simple;
};

void PrintTo(const CRingCase& c, std::ostream* os)
{
    *os << c.name;
}

class SimplePolygonTable : public testing::TestWithParam<CRingCase>
{};

TEST_P(SimplePolygonTable, Answers)
{
    const CRingCase& c = GetParam();
    CDPoint2DArray ring(c.points);
    EXPECT_EQ(IsSimplePolygon(ring), c.simple);
    // Neither the direction of travel nor the starting point may change the answer.
    EXPECT_EQ(IsSimplePolygon(CDPoint2DArray(ring).Reverse()), c.simple) << "reversed";
    std::rotate(ring.begin(), ring.begin() + 1, ring.end());
    EXPECT_EQ(IsSimplePolygon(ring), c.simple) << "rotated";
}

const CRingCase kRingCases[] = {
    {"UnitSquare", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
    {"BowTie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, false},
    {"Triangle", {{0, 0}, {5, 0}, {2, 3}}, true},
    // Three points count as simple whatever they are.
    {"ThreeCollinearPoints", {{0, 0}, {2, 0}, {1, 0}}, true},
    {"ThreeEqualPoints", {{1, 1}, {1, 1}, {1, 1}}, true},
    {"TwoPointsWithinMergeToleranceLeaveATriangle", {{0, 0}, {1, 0}, {1, 0.00005}, {0, 1}}, true},
    {"MergingKeepsTheBowTie", {{0, 0}, {1, 1}, {1.00005, 1}, {1, 0}, {0, 1}}, false},
    {"SquareWithClosingPoint", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, true},
    {"BowTieWithClosingPoint", {{0, 0}, {1, 1}, {1, 0}, {0, 1}, {0, 0}}, false},
    {"Rectangle", {{-3, -1}, {3, -1}, {3, 1}, {-3, 1}}, true},
    {"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, true},
    {"CombWithVerticalTeeth",
     {{0, 0},
      {5, 0},
      {5, 3},
      {4, 3},
      {4, 1},
      {3, 1},
      {3, 3},
      {2, 3},
      {2, 1},
      {1, 1},
      {1, 3},
      {0, 3}},
     true},
    {"CollinearMidpoints", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 2}, {0, 2}}, true},
    {"FarFromTheOrigin", {{1e6, 1e6}, {1e6 + 1, 1e6}, {1e6 + 1, 1e6 + 1}, {1e6, 1e6 + 1}}, true},
    {"BowTieFarFromTheOrigin",
     {{1e6, 1e6}, {1e6 + 1, 1e6 + 1}, {1e6 + 1, 1e6}, {1e6, 1e6 + 1}},
     false},
    // Touching counts: the vertex (2, 0) lies on the bottom edge.
    {"VertexOnNonAdjacentEdge", {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}, false},
    {"VertexJustAboveThatEdge", {{0, 0}, {4, 0}, {4, 4}, {2, 0.001}, {0, 4}}, true},
    {"VertexJustThroughThatEdge", {{0, 0}, {4, 0}, {4, 4}, {2, -0.001}, {0, 4}}, false},
    {"VertexOnVerticalEdge", {{0, 0}, {2, 0}, {2, 4}, {0, 4}, {2, 2}}, false},
    // A vertical edge crossed in its middle: the vertical edge has to sit where its height
    // says among the others, not where its end points' heights would put it.
    {"VerticalEdgeCrossed", {{2, 0}, {3, 3}, {0, 1}, {2, 3}}, false},
    {"TwoVerticesAtOnePlace", {{0, 0}, {1, 1}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}, false},
    {"OverlappingNonAdjacentEdges",
     {{0, 0}, {3, 0}, {3, 1}, {2, 1}, {2, 0}, {1, 0}, {1, -1}, {0, -1}},
     false},
    // The spike (4, 1) → (3, 1) runs back along the first edge and lies between it and the
    // edge that touches it at (3, 1).
    {"SpikeBackAlongAnEdge", {{1, 1}, {4, 1}, {3, 1}, {3, 4}}, false},
    {"Pentagram", {{0, 10}, {5.878, -8.09}, {-9.511, 3.09}, {9.511, 3.09}, {-5.878, -8.09}}, false},
    {"LoopAroundTwice",
     {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1.5, 0}, {0, 1.5}, {-1.5, 0}, {0, -1.5}},
     false},
};

INSTANTIATE_TEST_SUITE_P(SimplePolygon, SimplePolygonTable, testing::ValuesIn(kRingCases),
                         [](const testing::TestParamInfo<CRingCase>& testCase) {
                             return testCase.param.name;
                         });

TEST(SimplePolygon, CoordinatesThatAreNotNumbersMakeARingNotSimple)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<CDPoint2D> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, 1.5}};
    for (const double bad : {nan, inf, -inf}) {
        for (std::size_t at = 0; at < square.size(); ++at) {
            for (const bool inX : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << bad << " at point " << at << (inX ? " x" : " y"));
                CDPoint2DArray ring(square);
                (inX ? ring[at].x : ring[at].y) = bad;
                EXPECT_FALSE(IsSimplePolygon(ring));
                ring.resize(3);
                if (at < 3) {
                    EXPECT_FALSE(IsSimplePolygon(ring)) << "three points";
                }
            }
        }
    }
}

TEST(SimplePolygon, HugeCoordinatesAnswerWithoutFailing)
{
    // Products of coordinates near the double range overflow, so the answer means little there;
    // what matters is that such input from a file cannot crash, hang or trip an assertion.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (const double scale : {1e200, 1e300, std::numeric_limits<double>::max()}) {
        for (int trial = 0; trial < 50; ++trial) {
            CDPoint2DArray ring;
            for (int i = 0; i < 40; ++i)
                ring.push_back({unit(random) * scale, unit(random) * scale});
            static_cast<void>(IsSimplePolygon(ring));
        }
    }
}

TEST(SimplePolygon, EmptyAndTinyRingsAreSimple)
{
    EXPECT_TRUE(IsSimplePolygon(CDPoint2DArray{}));
    EXPECT_TRUE(IsSimplePolygon(CDPoint2DArray{{0, 0}}));
    EXPECT_TRUE(IsSimplePolygon(CDPoint2DArray{{0, 0}, {1, 1}}));
    // Four points that merge into one.
    EXPECT_TRUE(IsSimplePolygon(CDPoint2DArray{{0, 0}, {0.00005, 0}, {0, 0.00005}, {0, 0}}));
}

TEST(SimplePolygon, OutlineOfAPolygonWithHolesIsTestedAlone)
{
    CDPolygonWithHoles polygon;
    polygon.GetOuter().GetPoints() = CDPoint2DArray{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // A crossed hole, and one that crosses the outline: neither is the outline's business.
    polygon.AddHole().GetPoints() = CDPoint2DArray{{2, 2}, {4, 4}, {4, 2}, {2, 4}};
    polygon.AddHole().GetPoints() = CDPoint2DArray{{8, 8}, {12, 8}, {12, 12}, {8, 12}};
    EXPECT_TRUE(polygon.IsOutlineSimple());

    polygon.GetOuter().GetPoints() = CDPoint2DArray{{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    EXPECT_FALSE(polygon.IsOutlineSimple());
    polygon.GetOuter().GetPoints().clear();
    EXPECT_TRUE(polygon.IsOutlineSimple());
}

// ---- the event queue ----------------------------------------------------------------------------

int CompareXY(const CDPoint2D& a, const CDPoint2D& b)
{
    if (a.x != b.x) return a.x < b.x ? -1 : 1;
    if (a.y != b.y) return a.y < b.y ? -1 : 1;
    return 0;
}

TEST(SimplePolygonEventQueue, HandsOutBothEndsOfEveryEdgeInSweepOrder)
{
    // Vertical edges, equal x values and a point shared by two ends of different edges.
    const CDPoint2DArray ring{{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
    CEventQueue queue(ring);
    std::vector<CEventQueue::CEvent> events;
    while (const CEventQueue::CEvent* event = queue.Next())
        events.push_back(*event);
    EXPECT_EQ(queue.Next(), nullptr);
    ASSERT_EQ(events.size(), 2 * ring.size());

    std::vector<int> lefts(ring.size(), 0);
    std::vector<int> rights(ring.size(), 0);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const CEventQueue::CEvent& e = events[i];
        SCOPED_TRACE(testing::Message() << "event " << i << " of edge " << e.edge);
        ASSERT_GE(e.edge, 0);
        ASSERT_LT(e.edge, static_cast<int>(ring.size()));
        const CDPoint2D& a = ring[static_cast<std::size_t>(e.edge)];
        const CDPoint2D& b = ring[static_cast<std::size_t>(e.edge + 1) % ring.size()];
        ASSERT_TRUE(e.vertex == &a || e.vertex == &b) << "the vertex is a ring point of the edge";
        const CDPoint2D& other = e.vertex == &a ? b : a;
        if (e.endType == CEventQueue::LEFT_END) {
            ++lefts[static_cast<std::size_t>(e.edge)];
            EXPECT_LT(CompareXY(*e.vertex, other), 0);
        } else {
            ++rights[static_cast<std::size_t>(e.edge)];
            EXPECT_GT(CompareXY(*e.vertex, other), 0);
        }
        if (i > 0) {
            const int order = CompareXY(*events[i - 1].vertex, *e.vertex);
            EXPECT_LE(order, 0) << "sorted by xy order";
            if (order == 0) {
                EXPECT_LE(events[i - 1].endType, e.endType) << "left ends first";
            }
        }
    }
    EXPECT_EQ(lefts, std::vector<int>(ring.size(), 1));
    EXPECT_EQ(rights, std::vector<int>(ring.size(), 1));
}

// ---- the sweep line -----------------------------------------------------------------------------

// The height of a segment's supporting line at x; a vertical segment answers its lower end.
double HeightAt(const CSweepLine::CSLseg& s, double x)
{
    const CDPoint2D& l = *s.leftEnd;
    const CDPoint2D& r = *s.rightEnd;
    if (l.x == r.x) return l.y;
    return l.y + (x - l.x) * (r.y - l.y) / (r.x - l.x);
}

TEST(SimplePolygonSweepLine, KeepsTheCrossingEdgesInVerticalOrder)
{
    // A simple ring whose sweep line holds many edges at once: a star with jagged radii.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> radius(2.0, 10.0);
    CDPoint2DArray ring;
    constexpr int kPoints = 300;
    for (int i = 0; i < kPoints; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / kPoints;
        const double r = radius(random);
        ring.push_back({r * std::cos(angle), r * std::sin(angle)});
    }

    CEventQueue queue(ring);
    CSweepLine sweep(ring);
    int active = 0;
    std::size_t mostActive = 0;
    while (const CEventQueue::CEvent* event = queue.Next()) {
        if (event->endType == CEventQueue::LEFT_END) {
            const CSweepLine::CSLseg* added = sweep.Add(*event);
            ASSERT_NE(added, nullptr);
            EXPECT_EQ(sweep.Find(*event), added);
            ++active;
        } else {
            CSweepLine::CSLseg* segment = sweep.Find(*event);
            ASSERT_NE(segment, nullptr);
            ASSERT_EQ(segment->edge, event->edge);
            sweep.Remove(segment);
            EXPECT_EQ(sweep.Find(*event), nullptr);
            --active;
        }
        // Walk the list from any present segment down to the bottom, then up to the top: its
        // links agree, it holds every active edge, and heights rise from bottom to top at the
        // sweep position.
        const CSweepLine::CSLseg* bottom = nullptr;
        for (int edge = 0; edge < kPoints && bottom == nullptr; ++edge)
            bottom = sweep.Find(CEventQueue::CEvent{edge, CEventQueue::LEFT_END, nullptr});
        if (active == 0) {
            EXPECT_EQ(bottom, nullptr);
            continue;
        }
        ASSERT_NE(bottom, nullptr);
        while (bottom->below != nullptr)
            bottom = bottom->below;
        int listed = 0;
        for (const CSweepLine::CSLseg* s = bottom; s != nullptr; s = s->above) {
            ++listed;
            if (s->above != nullptr) {
                ASSERT_EQ(s->above->below, s);
                const double x = event->vertex->x;
                EXPECT_LE(HeightAt(*s, x), HeightAt(*s->above, x) + 1e-9)
                    << "edges " << s->edge << " and " << s->above->edge;
            }
        }
        EXPECT_EQ(listed, active);
        mostActive = std::max(mostActive, static_cast<std::size_t>(active));
    }
    EXPECT_EQ(active, 0);
    EXPECT_GT(mostActive, 20U) << "the ring should load the sweep line";
}

TEST(SimplePolygonSweepLine, FreesWhatIsLeftOnIt)
{
    // Under the address sanitizer a leak fails here.
    const CDPoint2DArray ring{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    CEventQueue queue(ring);
    CSweepLine sweep(ring);
    for (int i = 0; i < 4; ++i) {
        const CEventQueue::CEvent* event = queue.Next();
        ASSERT_NE(event, nullptr);
        if (event->endType == CEventQueue::LEFT_END) {
            ASSERT_NE(sweep.Add(*event), nullptr);
        }
    }
}

struct CIntersectCase
{
    std::string name;
    int edge1;
    CDPoint2D a1, b1;
    int edge2;
    CDPoint2D a2, b2;
    bool meet;
};

void PrintTo(const CIntersectCase& c, std::ostream* os)
{
    *os << c.name;
}

class SimplePolygonIntersect : public testing::TestWithParam<CIntersectCase>
{};

TEST_P(SimplePolygonIntersect, Answers)
{
    const CIntersectCase& c = GetParam();
    // Only the point count matters for adjacency: edges 0 and 7 follow each other.
    const CDPoint2DArray ring(std::vector<CDPoint2D>(8, CDPoint2D{}));
    const CSweepLine sweep(ring);
    const auto segment = [](int edge, const CDPoint2D& a, const CDPoint2D& b) {
        CSweepLine::CSLseg s;
        s.edge = edge;
        const bool aFirst = CompareXY(a, b) < 0;
        s.leftEnd = aFirst ? &a : &b;
        s.rightEnd = aFirst ? &b : &a;
        return s;
    };
    const CSweepLine::CSLseg s1 = segment(c.edge1, c.a1, c.b1);
    const CSweepLine::CSLseg s2 = segment(c.edge2, c.a2, c.b2);
    EXPECT_EQ(sweep.Intersect(&s1, &s2), c.meet);
    EXPECT_EQ(sweep.Intersect(&s2, &s1), c.meet);
    EXPECT_FALSE(sweep.Intersect(&s1, nullptr));
    EXPECT_FALSE(sweep.Intersect(nullptr, &s2));
}

INSTANTIATE_TEST_SUITE_P(
    SimplePolygon, SimplePolygonIntersect,
    testing::Values(
        CIntersectCase{"Crossing", 0, {0, 0}, {2, 2}, 2, {0, 2}, {2, 0}, true},
        CIntersectCase{"Apart", 0, {0, 0}, {1, 0}, 3, {0, 1}, {1, 2}, false},
        CIntersectCase{"Parallel", 0, {0, 0}, {2, 0}, 3, {0, 1}, {2, 1}, false},
        CIntersectCase{"TouchingEnd", 1, {0, 0}, {4, 0}, 4, {2, 0}, {2, 3}, true},
        CIntersectCase{"SharedEnd", 1, {0, 0}, {4, 0}, 4, {4, 0}, {5, 3}, true},
        CIntersectCase{"LinesCrossOutside", 0, {0, 0}, {1, 0}, 2, {3, -1}, {3, 1}, false},
        CIntersectCase{"CollinearOverlap", 0, {0, 0}, {3, 0}, 4, {2, 0}, {5, 0}, true},
        CIntersectCase{"CollinearApart", 0, {0, 0}, {1, 0}, 4, {2, 0}, {3, 0}, false},
        CIntersectCase{"VerticalCollinearApart", 0, {0, 0}, {0, 1}, 4, {0, 2}, {0, 3}, false},
        CIntersectCase{"AdjacentOverlapping", 3, {0, 0}, {3, 0}, 4, {3, 0}, {1, 0}, false},
        CIntersectCase{
            "AdjacentAcrossTheClosingEdge", 7, {0, 0}, {2, 2}, 0, {0, 2}, {2, 0}, false}),
    [](const testing::TestParamInfo<CIntersectCase>& testCase) { return testCase.param.name; });

// ---- cross-check against Boost.Geometry --------------------------------------------------------

namespace bg = boost::geometry;
using CBoostPoint = bg::model::d2::point_xy<double>;
using CBoostSegment = bg::model::segment<CBoostPoint>;

// Boost's answer to the same question: does any pair of non-adjacent edges meet? Asked pair by
// pair with Boost's segment intersection; pairs whose boxes are apart cannot meet and are
// skipped. (Boost 1.74's whole-geometry tests do not serve here: is_simple of a closed line
// string reports some sharp turns as self-intersections, and the self-intersection test of a
// ring passes over a spike that doubles back onto its edge.)
bool BoostIsSimple(const CDPoint2DArray& ring)
{
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const CDPoint2D& a = ring[i];
        const CDPoint2D& b = ring[(i + 1) % n];
        for (std::size_t j = i + 2; j < n; ++j) {
            if ((j + 1) % n == i) continue;
            const CDPoint2D& c = ring[j];
            const CDPoint2D& d = ring[(j + 1) % n];
            if (std::max(a.x, b.x) < std::min(c.x, d.x) ||
                std::max(c.x, d.x) < std::min(a.x, b.x) ||
                std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
                continue;
            if (bg::intersects(CBoostSegment({a.x, a.y}, {b.x, b.y}),
                               CBoostSegment({c.x, c.y}, {d.x, d.y})))
                return false;
        }
    }
    return true;
}

// Random radii around the origin at increasing angles, no two more than half a turn apart:
// simple by construction.
CDPoint2DArray StarRing(std::mt19937_64& random, int points, double minRadius, double maxRadius)
{
    std::uniform_real_distribution<double> jitter(0.0, 0.9);
    std::uniform_real_distribution<double> radius(minRadius, maxRadius);
    CDPoint2DArray ring;
    for (int i = 0; i < points; ++i) {
        const double a = 2.0 * std::numbers::pi * (i + jitter(random)) / points;
        const double r = radius(random);
        ring.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return ring;
}

CDPoint2DArray PointSoup(std::mt19937_64& random, int points)
{
    std::uniform_real_distribution<double> coordinate(0.0, 10.0);
    CDPoint2DArray ring;
    for (int i = 0; i < points; ++i)
        ring.push_back({coordinate(random), coordinate(random)});
    return ring;
}

// A star whose one vertex is moved to a small distance on either side of a non-adjacent edge.
CDPoint2DArray NearTouchRing(std::mt19937_64& random)
{
    const int n = 8 + static_cast<int>(random() % 40);
    CDPoint2DArray ring = StarRing(random, n, 3.0, 10.0);
    const auto i = static_cast<std::size_t>(random() % static_cast<std::uint64_t>(n));
    const std::size_t j = (i + 2 + random() % static_cast<std::uint64_t>(n - 3)) % ring.size();
    const CDPoint2D& a = ring[i];
    const CDPoint2D& b = ring[(i + 1) % ring.size()];
    std::uniform_real_distribution<double> along(0.1, 0.9);
    const double t = along(random);
    CDPoint2D normal{a.y - b.y, b.x - a.x};
    normal.Normalize();
    const double distances[] = {1e-3, -1e-3, 1e-6, -1e-6, 0.05, -0.05};
    const double d = distances[random() % std::size(distances)];
    ring[j] = a + (b - a) * t + normal * d;
    return ring;
}

// Integer points on a small grid: touching vertices, overlapping edges, spikes and vertical
// edges in plenty, all exact.
CDPoint2DArray GridRing(std::mt19937_64& random)
{
    const auto size = static_cast<std::uint64_t>(2 + random() % 5);
    const int n = 4 + static_cast<int>(random() % 8);
    CDPoint2DArray ring;
    for (int i = 0; i < n; ++i)
        ring.push_back({static_cast<double>(random() % (size + 1)),
                        static_cast<double>(random() % (size + 1))});
    return ring;
}

struct CCrossCheckTally
{
    int compared = 0;
    int simple = 0;
};

void CrossCheck(const CDPoint2DArray& ring, CCrossCheckTally& tally)
{
    CDPoint2DArray cleaned(ring);
    cleaned.RemoveClosePoints(SIMPLE_POLYGON_MERGE_TOLERANCE, true);
    if (cleaned.size() <= 3) return;
    const bool expected = BoostIsSimple(cleaned);
    ++tally.compared;
    if (expected) ++tally.simple;
    ASSERT_EQ(IsSimplePolygon(ring), expected) << [&ring] {
        testing::Message points;
        points << std::setprecision(17);
        for (const CDPoint2D& p : ring)
            points << " (" << p.x << ", " << p.y << ")";
        return points.GetString();
    }();
}

TEST(SimplePolygonCrossCheck, StarRingsAreSimple)
{
    std::mt19937_64 random(101);
    CCrossCheckTally tally;
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 4 + static_cast<int>(random() % 200);
        const CDPoint2DArray ring = StarRing(random, n, 0.5, 10.0);
        ASSERT_NO_FATAL_FAILURE(CrossCheck(ring, tally)) << "trial " << trial;
    }
    EXPECT_EQ(tally.simple, tally.compared);
}

// The outlines of shape cuts: lobed ellipses of any size anywhere, answered without the sweep
// when clearly star-shaped about the mean of their points. Some get a nearly radial edge (a
// wedge of 1e-9 rad) that is too thin for that answer, and go through the sweep.
TEST(SimplePolygonCrossCheck, StarShapedOutlinesAnywhere)
{
    std::mt19937_64 random(606);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    CCrossCheckTally tally;
    for (int trial = 0; trial < 400; ++trial) {
        const double scale = std::pow(10.0, -2.0 + 5.0 * unit(random));
        const double a = scale * (0.2 + unit(random));
        const double b = scale * (0.2 + unit(random));
        const double lobes = 0.6 * unit(random);
        const int lobeCount = 2 + static_cast<int>(random() % 10);
        const CDPoint2D centre{1e5 * (unit(random) - 0.5), 1e5 * (unit(random) - 0.5)};
        const int n = 4 + static_cast<int>(random() % 300);
        const bool thinWedge = trial % 4 == 0;
        CDPoint2DArray ring;
        for (int i = 0; i < n; ++i) {
            double angle = 2.0 * std::numbers::pi * (i + 0.8 * unit(random)) / n;
            double r = a * b / std::hypot(b * std::cos(angle), a * std::sin(angle)) *
                       (1.0 + lobes * std::cos(lobeCount * angle));
            if (thinWedge && i == n / 2) {
                angle = std::atan2(ring.back().y - centre.y, ring.back().x - centre.x) + 1e-9;
                r = 1.5 * std::hypot(ring.back().x - centre.x, ring.back().y - centre.y);
            }
            ring.push_back(centre + CDPoint2D{r * std::cos(angle), r * std::sin(angle)});
        }
        ASSERT_NO_FATAL_FAILURE(CrossCheck(ring, tally)) << "trial " << trial;
    }
    EXPECT_GT(tally.compared, 390);
    EXPECT_EQ(tally.simple, tally.compared);
}

TEST(SimplePolygonCrossCheck, PointSoupsUsuallyCross)
{
    std::mt19937_64 random(202);
    CCrossCheckTally tally;
    for (int trial = 0; trial < 1000; ++trial) {
        const int n = 4 + static_cast<int>(random() % 12);
        ASSERT_NO_FATAL_FAILURE(CrossCheck(PointSoup(random, n), tally)) << "trial " << trial;
    }
    EXPECT_LT(tally.simple, tally.compared / 2);
    EXPECT_GT(tally.simple, 0);
}

TEST(SimplePolygonCrossCheck, NearTouchingVertices)
{
    std::mt19937_64 random(303);
    CCrossCheckTally tally;
    for (int trial = 0; trial < 1000; ++trial)
        ASSERT_NO_FATAL_FAILURE(CrossCheck(NearTouchRing(random), tally)) << "trial " << trial;
    EXPECT_GT(tally.simple, tally.compared / 10);
    EXPECT_LT(tally.simple, tally.compared * 9 / 10);
}

TEST(SimplePolygonCrossCheck, ExactTouchesOnAGrid)
{
    std::mt19937_64 random(404);
    CCrossCheckTally tally;
    for (int trial = 0; trial < 20000; ++trial)
        ASSERT_NO_FATAL_FAILURE(CrossCheck(GridRing(random), tally)) << "trial " << trial;
    EXPECT_GT(tally.simple, tally.compared / 20);
}

// Star rings on a grid, some with one or two vertices moved to other grid points: many are
// simple, and the others usually meet themselves in only one place, often a touch.
TEST(SimplePolygonCrossCheck, DisturbedGridStars)
{
    std::mt19937_64 random(505);
    CCrossCheckTally tally;
    for (int trial = 0; trial < 5000; ++trial) {
        const auto half = static_cast<std::int64_t>(4 + random() % 12);
        const auto grid = [&random, half] {
            return static_cast<double>(
                static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(2 * half + 1)) -
                half);
        };
        struct CPolar
        {
            double angle;
            double radius;
            CDPoint2D point;
        };
        std::vector<CPolar> points;
        const int n = 4 + static_cast<int>(random() % 40);
        for (int i = 0; i < n; ++i) {
            const CDPoint2D p{grid(), grid()};
            if (p.x != 0.0 || p.y != 0.0)
                points.push_back({std::atan2(p.y, p.x), std::hypot(p.x, p.y), p});
        }
        std::sort(points.begin(), points.end(), [](const CPolar& a, const CPolar& b) {
            return a.angle != b.angle ? a.angle < b.angle : a.radius < b.radius;
        });
        CDPoint2DArray ring;
        for (const CPolar& p : points)
            ring.push_back(p.point);
        if (ring.size() < 4) continue;
        const auto moves = random() % 3;
        for (std::uint64_t m = 0; m < moves; ++m)
            ring[random() % ring.size()] = CDPoint2D{grid(), grid()};
        ASSERT_NO_FATAL_FAILURE(CrossCheck(ring, tally)) << "trial " << trial;
    }
    EXPECT_GT(tally.simple, tally.compared / 5);
    EXPECT_LT(tally.simple, tally.compared * 4 / 5);
}

}  // namespace
