#include "geometry/booleanops.h"
#include "geometry/polygonfixtures.h"
#include "geometry/polygonwithholes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace polygonfixtures;

constexpr double kTolerance = 0.01;
constexpr double kPi = std::numbers::pi;

CPolygonObjectsArray Offset(const CDPolygonWithHoles& polygon, double distance, bool inward,
                            bool keepWhole = false)
{
    CPolygonObjectsArray out;
    const bool done = polygon.Offset(out, distance, inward, kTolerance, keepWhole);
    EXPECT_EQ(done, !out.empty());
    return out;
}

// Every polygon of the array offset on its own, the results united.
CPolygonObjectsArray OffsetEach(const CPolygonObjectsArray& polygons, double distance, bool inward)
{
    CPolygonObjectsArray all;
    for (const CDPolygonWithHoles& polygon : polygons) {
        const CPolygonObjectsArray out = Offset(polygon, distance, inward);
        all.insert(all.end(), out.begin(), out.end());
    }
    CPolygonObjectsArray united;
    EXPECT_TRUE(CBooleanOps().Execute(CBooleanOps::OPERATION_ADD, all, {}, united, true));
    return united;
}

// The area of a minus b.
double AreaOutside(const CPolygonObjectsArray& a, const CPolygonObjectsArray& b)
{
    CPolygonObjectsArray rest;
    EXPECT_TRUE(CBooleanOps().Execute(CBooleanOps::OPERATION_SUBTRACT, a, b, rest, true));
    return TotalArea(rest);
}

void ExpectBounds(const CBounds& got, double minX, double minY, double maxX, double maxY)
{
    EXPECT_NEAR(got.minX, minX, 1e-6);
    EXPECT_NEAR(got.minY, minY, 1e-6);
    EXPECT_NEAR(got.maxX, maxX, 1e-6);
    EXPECT_NEAR(got.maxY, maxY, 1e-6);
}

// The 10 x 10 square with a clockwise square hole from (x0, y0) with the given side.
CDPolygonWithHoles SquareWithHole(double x0, double y0, double side)
{
    return Polygon(Square(0, 0, 10), {Reversed(Square(x0, y0, side))});
}

// Two 10 x 10 squares with a 2 x 2 hole each, joined by a neck 4 long and 1 wide.
CDPolygonWithHoles Dumbbell()
{
    const CDPoint2DArray outline(std::vector<CDPoint2D>{{0, 0},
                                                        {10, 0},
                                                        {10, 4.5},
                                                        {14, 4.5},
                                                        {14, 0},
                                                        {24, 0},
                                                        {24, 10},
                                                        {14, 10},
                                                        {14, 5.5},
                                                        {10, 5.5},
                                                        {10, 10},
                                                        {0, 10}});
    return Polygon(outline, {Reversed(Square(4, 4, 2)), Reversed(Square(18, 4, 2))});
}

// A figure-eight crossing itself at the origin: its right lobe runs clockwise, its left one
// counter-clockwise.
const CDPoint2DArray kFigureEight(std::vector<CDPoint2D>{{2, 1}, {2, -1}, {-2, 1}, {-2, -1}});

// A ring that runs right along y = sin x and back along y = -sin x, crossing itself at every
// multiple of π: lobes simple pieces.
CDPoint2DArray LobeChain(int lobes, int pointsPerLobe)
{
    const int n = lobes * pointsPerLobe;
    const double length = lobes * kPi;
    CDPoint2DArray ring;
    for (int i = 0; i <= n; ++i) {
        const double x = length * i / n;
        ring.emplace_back(x, std::sin(x));
    }
    for (int i = n - 1; i > 0; --i) {
        const double x = length * i / n;
        ring.emplace_back(x, -std::sin(x));
    }
    return ring;
}

// ---- worked cases ---------------------------------------------------------------------------

TEST(PolygonOffset, SquareInwardByOne)
{
    const CPolygonObjectsArray out = Offset(Polygon(Square(0, 0, 10)), 1, true);
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(out[0].GetHoleCount(), 0);
    EXPECT_NEAR(out[0].GetArea(), 64, 1e-9);
    ExpectBounds(Bounds(out), 1, 1, 9, 9);
    ExpectNormalised(out, true);
}

TEST(PolygonOffset, InwardPastHalfTheWidthLeavesNothing)
{
    for (const CDPolygonWithHoles& polygon : {Polygon(Square(0, 0, 10)), SquareWithHole(4, 4, 2)}) {
        SCOPED_TRACE(polygon.GetHoleCount());
        CPolygonObjectsArray out = {polygon};
        EXPECT_FALSE(polygon.Offset(out, 5.01, true, kTolerance, false));
        EXPECT_TRUE(out.empty());
    }
}

TEST(PolygonOffset, InwardHoleGrowsRounded)
{
    const CPolygonObjectsArray out = Offset(SquareWithHole(4, 4, 2), 1, true);
    ASSERT_EQ(out.size(), 1U);
    ASSERT_EQ(out[0].GetHoleCount(), 1);
    EXPECT_NEAR(out[0].GetOutlineArea(), 64, 1e-9);
    ExpectBounds(Bounds(out[0].GetOuter().GetPoints()), 1, 1, 9, 9);
    ExpectBounds(Bounds(out[0].GetHole(0).GetPoints()), 3, 3, 7, 7);
    // The 2 x 2 hole, four 2 x 1 sides and four quarter circles of radius 1, whose chords cut a
    // little off.
    const double exact = 4 + 8 + kPi;
    EXPECT_LT(out[0].GetOutlineArea() - out[0].GetArea(), exact);
    EXPECT_GT(out[0].GetOutlineArea() - out[0].GetArea(), exact - 1e-3);
    ExpectNormalised(out, true);
}

TEST(PolygonOffset, OutwardHoles)
{
    const struct
    {
        std::string name;
        CDPolygonWithHoles polygon;
        int holes;
        double holeArea;
    } cases[] = {
        // Narrower than twice the distance: closed up.
        {"NarrowHoleCloses", SquareWithHole(4.5, 4.5, 1), 0, 0},
        // Shrinks with sharp corners.
        {"WideHoleShrinks", SquareWithHole(3.5, 3.5, 3), 1, 1.8 * 1.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CPolygonObjectsArray out = Offset(c.polygon, 0.6, false);
        ASSERT_EQ(out.size(), 1U);
        ASSERT_EQ(out[0].GetHoleCount(), c.holes);
        ExpectBounds(Bounds(out[0].GetOuter().GetPoints()), -0.6, -0.6, 10.6, 10.6);
        EXPECT_NEAR(out[0].GetOutlineArea() - out[0].GetArea(), c.holeArea, 1e-9);
        ExpectNormalised(out, true);
    }
}

TEST(PolygonOffset, GrownHoleReachingPastTheOutlineLeavesANotch)
{
    // The hole (7,4)-(9,6) grows to (6,3)-(10,7) and pokes through the shrunk outline's side at
    // x = 9: what lies beyond is no material, not an extra piece.
    const CPolygonObjectsArray out = Offset(SquareWithHole(7, 4, 2), 1, true);
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(out[0].GetHoleCount(), 0);
    ExpectBounds(Bounds(out), 1, 1, 9, 9);
    // 8 x 8 less the 3 x 4 notch, whose two inner corners are rounded with radius 1.
    const double notch = 12 - 2 * (1 - kPi / 4);
    EXPECT_NEAR(out[0].GetArea(), 64 - notch, 1e-3);
    ExpectNormalised(out, true);
}

TEST(PolygonOffset, NeckNarrowerThanTheOffsetParts)
{
    const CPolygonObjectsArray out = Offset(Dumbbell(), 1, true);
    ASSERT_EQ(out.size(), 2U);
    for (const CDPolygonWithHoles& part : out) {
        EXPECT_EQ(part.GetHoleCount(), 1);
        const CBounds bounds = Bounds(part.GetOuter().GetPoints());
        const bool left = bounds.minX > 0.99 && bounds.maxX < 9.2;
        const bool right = bounds.minX > 14.8 && bounds.maxX < 23.01;
        EXPECT_TRUE(left || right) << bounds.minX << " " << bounds.maxX;
    }
    EXPECT_NEAR(AreaOutside(out, {Dumbbell()}), 0.0, 1e-9);
    ExpectNormalised(out, true);
}

TEST(PolygonOffset, FigureEightLobesAreOffsetApart)
{
    const CPolygonObjectsArray out = Offset(Polygon(kFigureEight), 0.5, false);
    ASSERT_EQ(out.size(), 2U);
    // Each result is the offset of one lobe alone (in either order), and they overlap.
    const CDPoint2DArray rightLobe(std::vector<CDPoint2D>{{0, 0}, {2, -1}, {2, 1}});
    const CDPoint2DArray leftLobe(std::vector<CDPoint2D>{{0, 0}, {-2, 1}, {-2, -1}});
    const CPolygonObjectsArray right = Offset(Polygon(rightLobe), 0.5, false);
    const CPolygonObjectsArray left = Offset(Polygon(leftLobe), 0.5, false);
    ASSERT_EQ(right.size(), 1U);
    ASSERT_EQ(left.size(), 1U);
    const auto same = [](const CDPolygonWithHoles& a, const CDPolygonWithHoles& b) {
        const CBounds ba = Bounds(a.GetOuter().GetPoints());
        const CBounds bb = Bounds(b.GetOuter().GetPoints());
        return std::fabs(a.GetArea() - b.GetArea()) < 1e-9 && std::fabs(ba.minX - bb.minX) < 1e-9 &&
               std::fabs(ba.maxX - bb.maxX) < 1e-9 && std::fabs(ba.minY - bb.minY) < 1e-9 &&
               std::fabs(ba.maxY - bb.maxY) < 1e-9;
    };
    EXPECT_TRUE((same(out[0], right[0]) && same(out[1], left[0])) ||
                (same(out[0], left[0]) && same(out[1], right[0])));
    CPolygonObjectsArray overlap;
    ASSERT_TRUE(CBooleanOps().Execute(CBooleanOps::OPERATION_INTERSECTION, {out[0]}, {out[1]},
                                      overlap, true));
    EXPECT_GT(TotalArea(overlap), 0.1);
    ExpectNormalised(out, true);
}

TEST(PolygonOffset, ResultsCarryTheFilledFlag)
{
    const struct
    {
        std::string name;
        CDPolygonWithHoles polygon;
    } cases[] = {
        {"WithHoles", SquareWithHole(4, 4, 2)},
        {"SimpleOutline", Polygon(Square(0, 0, 10))},
        {"SelfCrossingOutline", Polygon(kFigureEight)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool filled : {true, false}) {
            // Only a filled outline can have holes.
            if (!filled && c.polygon.GetHoleCount() > 0) continue;
            CDPolygonWithHoles polygon = c.polygon;
            for (CDPointSequence& ring : polygon.GetSequences())
                ring.SetClosedFilled(true, filled);
            const CPolygonObjectsArray out = Offset(polygon, 0.25, false);
            ASSERT_FALSE(out.empty());
            ExpectNormalised(out, filled);
        }
    }
}

TEST(PolygonOffset, ZeroDistanceGivesThePolygonBack)
{
    const CPolygonObjectsArray out = Offset(SquareWithHole(4, 4, 2), 0, true);
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(out[0].GetHoleCount(), 1);
    EXPECT_NEAR(out[0].GetArea(), 96, 1e-9);
}

TEST(PolygonOffset, UnusableInputFails)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        std::string name;
        CDPolygonWithHoles polygon;
        double distance;
        double tolerance;
    } cases[] = {
        {"NoPoints", Polygon(CDPoint2DArray()), 1, kTolerance},
        {"TwoPoints", Polygon(CDPoint2DArray(std::vector<CDPoint2D>{{0, 0}, {1, 1}})), 1,
         kTolerance},
        {"NotANumber", Polygon(CDPoint2DArray(std::vector<CDPoint2D>{{0, 0}, {nan, 0}, {1, 1}})), 1,
         kTolerance},
        {"NotANumberInHole",
         Polygon(Square(0, 0, 10),
                 {CDPoint2DArray(std::vector<CDPoint2D>{{1, 1}, {1, 2}, {nan, 2}})}),
         1, kTolerance},
        {"OutOfClipperRange", Polygon(Square(0, 0, 1e13)), 1, kTolerance},
        {"OutOfClipperRangeWithHole", Polygon(Square(0, 0, 1e13), {Reversed(Square(1, 1, 1))}), 1,
         kTolerance},
        {"InfiniteDistance", Polygon(Square(0, 0, 10)), inf, kTolerance},
        {"ZeroTolerance", Polygon(Square(0, 0, 10)), 1, 0},
        {"NotANumberTolerance", SquareWithHole(4, 4, 2), 1, nan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool inward : {true, false}) {
            CPolygonObjectsArray out = {c.polygon};
            EXPECT_FALSE(c.polygon.Offset(out, c.distance, inward, c.tolerance, false));
            EXPECT_TRUE(out.empty());
        }
    }
}

// ---- cancellation ---------------------------------------------------------------------------

TEST(PolygonOffset, CancelledBeforeTheCallFails)
{
    const struct
    {
        std::string name;
        CDPolygonWithHoles polygon;
        bool keepWhole;
    } cases[] = {
        {"WithHoles", SquareWithHole(4, 4, 2), false},
        {"SelfCrossingOutline", Polygon(kFigureEight), false},
        {"SimpleOutline", Polygon(Square(0, 0, 10)), false},
        {"KeptWhole", Polygon(kFigureEight), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCancelSource cancel;
        cancel.Cancel();
        CPolygonObjectsArray out = {c.polygon};
        EXPECT_FALSE(c.polygon.Offset(out, 0.5, false, kTolerance, c.keepWhole, cancel.GetToken()));
        EXPECT_TRUE(out.empty());
        const CCancelSource notSet;
        EXPECT_TRUE(c.polygon.Offset(out, 0.5, false, kTolerance, c.keepWhole, notSet.GetToken()));
    }
}

TEST(PolygonOffset, CancelledWhilePiecesAreOffsetNeverPassesForWhole)
{
    // A flag set at some moment during the run: either the whole answer comes back, or none.
    const CDPolygonWithHoles chain = Polygon(LobeChain(40, 150));
    const CPolygonObjectsArray whole = Offset(chain, 0.05, false);
    ASSERT_EQ(whole.size(), 40U);
    const double wholeArea = TotalArea(whole);
    for (const int delay : {0, 100, 300, 1000, 3000, 10000, 30000}) {
        SCOPED_TRACE(delay);
        CCancelSource cancel;
        CPolygonObjectsArray out;
        bool done = false;
        {
            const std::jthread setter([&cancel, delay] {
                std::this_thread::sleep_for(std::chrono::microseconds(delay));
                cancel.Cancel();
            });
            done = chain.Offset(out, 0.05, false, kTolerance, false, cancel.GetToken());
        }
        if (done) {
            EXPECT_EQ(out.size(), whole.size());
            EXPECT_NEAR(TotalArea(out), wholeArea, 1e-9);
        } else {
            EXPECT_TRUE(out.empty());
        }
    }
}

// ---- properties on seeded random polygons ---------------------------------------------------

class PolygonOffsetProperties : public testing::TestWithParam<unsigned>
{};

// Shrinking and growing back can only lose area (an opening lies inside the polygon); growing
// and shrinking back can only gain (a closing covers the polygon). The way back is a little
// shorter than the way out: at exactly the same distance the spikes that the raw offset makes at
// every point of a flattened corner arc all meet in the arc's centre, which the clipper resolves
// in quadratic time, and that is not what these checks are about.
TEST_P(PolygonOffsetProperties, OpeningLiesInsideAndClosingCovers)
{
    std::mt19937 rng(GetParam());
    const CDPolygonWithHoles polygon = RandomPolygonWithHoles(rng, {0, 0}, 50);
    const double distance = std::uniform_real_distribution<double>(0.5, 5.0)(rng);
    const double back = 0.95 * distance;
    const CPolygonObjectsArray original = {polygon};
    const double area = polygon.GetArea();
    const double tolerance = 1e-6 * area;

    const CPolygonObjectsArray shrunk = Offset(polygon, distance, true);
    ASSERT_FALSE(shrunk.empty());
    ExpectNormalised(shrunk, true);
    EXPECT_NEAR(AreaOutside(shrunk, original), 0.0, tolerance);
    const CPolygonObjectsArray opening = OffsetEach(shrunk, back, false);
    EXPECT_LE(TotalArea(opening), area + tolerance);
    EXPECT_NEAR(AreaOutside(opening, original), 0.0, tolerance);

    const CPolygonObjectsArray grown = Offset(polygon, distance, false);
    ASSERT_FALSE(grown.empty());
    ExpectNormalised(grown, true);
    EXPECT_NEAR(AreaOutside(original, grown), 0.0, tolerance);
    const CPolygonObjectsArray closing = OffsetEach(grown, back, true);
    EXPECT_GE(TotalArea(closing), area - tolerance);
    EXPECT_NEAR(AreaOutside(original, closing), 0.0, tolerance);
}

// A regular polygon shrunk by more than its inradius leaves nothing; by less, a part of it.
TEST_P(PolygonOffsetProperties, DiskShrunkPastItsInradiusVanishes)
{
    std::mt19937 rng(GetParam());
    std::uniform_real_distribution<double> place(-100.0, 100.0);
    const double radius = std::uniform_real_distribution<double>(0.5, 100.0)(rng);
    const int count = std::uniform_int_distribution<int>(8, 400)(rng);
    const double phase = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
    const CDPolygonWithHoles disk = Polygon(Disk({place(rng), place(rng)}, radius, count, phase));
    const double inradius = radius * std::cos(kPi / count);

    CPolygonObjectsArray out = {disk};
    EXPECT_FALSE(disk.Offset(out, inradius + 1e-4 * radius + 1e-5, true, kTolerance, false));
    EXPECT_TRUE(out.empty());

    const CPolygonObjectsArray inside = Offset(disk, 0.9 * inradius, true);
    ASSERT_EQ(inside.size(), 1U);
    EXPECT_NEAR(AreaOutside(inside, {disk}), 0.0, 1e-6 * disk.GetArea());
}

INSTANTIATE_TEST_SUITE_P(Seeds, PolygonOffsetProperties, testing::Range(1U, 41U));

}  // namespace
