// The floor of a pocket's runs gives an entry a top no deeper than the runs recorded before it
// have cleared under the whole cutter: on hand-made runs (a slot, slots side by side, a pin left
// between two, the end of a slot, a rapid move, two depths) for a flat and a round end, and on
// seeded random runs, where every top it gives is checked against a dense sampling of the
// cutter's footprint.
#include "allocationcount.h"
#include "generationfixture.h"
#include "geometry/point2d.h"
#include "toolpath/cutfloor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using P = CToolPathPoint;

constexpr double kStart = 0.1;
constexpr double kRadius = 0.125;
constexpr double kTolerance = 0.0005;

// A point of a hand-made run: where the tool goes, how deep, and whether it gets there by a
// rapid move.
struct CStop
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    bool rapid = false;
};

CToolPathPointsArray RunThrough(const std::vector<CStop>& stops)
{
    CToolPathPointsArray run;
    for (const CStop& stop : stops) {
        if (stop.rapid && !run.empty()) run.back().SetFlags(P::RAPID);
        run.emplace_back(stop.x, stop.y, stop.z, run.empty() || stop.rapid ? P::FEED : 0);
    }
    return run;
}

// A straight slot along x at y, from x = -1 to x = 1.
std::vector<CStop> Slot(double y, double z)
{
    return {{-1, y, z}, {1, y, z}};
}

CCutFloor MakeFloor(bool flatEnd)
{
    CCutFloor::CCutter cutter;
    cutter.radius = kRadius;
    cutter.flatEnd = flatEnd;
    return CCutFloor(cutter, kStart, kTolerance);
}

struct CFloorCase
{
    const char* name;
    std::vector<std::vector<CStop>> runs;
    CDPoint2D at;
    double wanted;
    // The top for a flat end and for a round one.
    double flat;
    double round;
};

void PrintTo(const CFloorCase& c, std::ostream* os)
{
    *os << c.name;
}

class CutFloor : public ::testing::TestWithParam<CFloorCase>
{};

TEST_P(CutFloor, GivesTheDeepestTopTheRunsShowCleared)
{
    const CFloorCase& c = GetParam();
    for (const bool flat : {true, false}) {
        SCOPED_TRACE(flat ? "flat end" : "round end");
        CCutFloor floor = MakeFloor(flat);
        CToolPathSequenceArray runs;
        for (const std::vector<CStop>& stops : c.runs) {
            runs.push_back({RunThrough(stops), nullptr});
            floor.AddLast(runs);
        }
        const double expected = flat ? c.flat : c.round;
        EXPECT_DOUBLE_EQ(floor.EntryTop(c.at, c.wanted, {}, CCancelToken()), expected);
        // Hints only spare the floor its filing: wrong ones change nothing.
        std::vector<CCutFloor::CSequenceNumber> every(runs.size());
        std::iota(every.begin(), every.end(), 0);
        EXPECT_DOUBLE_EQ(floor.EntryTop(c.at, c.wanted, every, CCancelToken()), expected)
            << "with every run as a hint";
    }
}

const CFloorCase kFloorCases[] = {
    {"NothingCutYet", {}, {0, 0}, 0.5, kStart, kStart},
    {"AtOrAboveTheStartDepth", {}, {0, 0}, 0.05, 0.05, 0.05},
    {"OnASlotAsDeep", {Slot(0, 0.5)}, {0.3, 0}, 0.5, 0.5, 0.5},
    {"OnASlotDeeper", {Slot(0, 0.5)}, {0.3, 0}, 0.4, 0.4, 0.4},
    {"OnASlotWithinTheTolerance", {Slot(0, 0.5)}, {0.3, 0.0004}, 0.5, 0.5, 0.5},
    {"OnAShallowerSlot", {Slot(0, 0.3)}, {0.3, 0}, 0.5, 0.3, 0.3},
    {"HalfOverTheWallOfASlot", {Slot(0, 0.5)}, {0.3, 0.05}, 0.5, kStart, kStart},
    // Slots a radius apart leave nothing standing between them under a flat end.
    {"AmongSlotsSideBySide",
     {Slot(-0.1, 0.5), Slot(0, 0.5), Slot(0.1, 0.5), Slot(0.2, 0.5)},
     {0.3, 0.05},
     0.5,
     0.5,
     kStart},
    {"OverAPinBetweenTwoSlots", {Slot(-0.15, 0.5), Slot(0.15, 0.5)}, {0.3, 0}, 0.5, kStart, kStart},
    {"PastTheEndOfASlot", {Slot(0, 0.5)}, {1.05, 0}, 0.5, kStart, kStart},
    {"OnTheEndOfASlot", {Slot(0, 0.5)}, {1, 0}, 0.5, 0.5, 0.5},
    {"WhereARapidCrossed",
     {{{-1, 0, 0.5}, {0, 0, 0.5}, {1, 0, 0.5, true}}},
     {0.6, 0},
     0.5,
     kStart,
     kStart},
    {"WhereTheRunGoesOnAfterARapid",
     {{{-1, 0, 0.5}, {0, 0, 0.5}, {0, 0.5, 0.5, true}, {1, 0.5, 0.5}}},
     {0.6, 0.5},
     0.5,
     0.5,
     0.5},
    // Side by side only at the shallower depth, the deeper slot alone narrower than the cutter.
    {"AmongSlotsOfTwoDepths",
     {Slot(-0.1, 0.3), Slot(0, 0.5), Slot(0.1, 0.3), Slot(0.2, 0.3)},
     {0.3, 0.05},
     0.5,
     0.3,
     kStart},
    {"OnASlotGoingDownAlongIt", {{{-1, 0, 0.2}, {1, 0, 0.6}}}, {0.3, 0}, 0.5, 0.2, 0.2},
};

INSTANTIATE_TEST_SUITE_P(HandMade, CutFloor, ::testing::ValuesIn(kFloorCases),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- seeded random runs ------------------------------------------------------------------

// The deepest depth the moves of the runs have cut a flat end's footprint to at (x, y): the
// deepest of the moves that come within the radius; the start depth where none does.
double CutDepthAt(const CToolPathSequenceArray& runs, double x, double y)
{
    double depth = kStart;
    for (const CToolPathSequence& sequence : runs) {
        const CToolPathPointsArray& run = sequence.points;
        for (std::size_t k = 0; k + 1 < run.size(); ++k)
            if (DistanceToSegment(x, y, CDPoint2D(run[k].x, run[k].y),
                                  CDPoint2D(run[k + 1].x, run[k + 1].y)) <= kRadius)
                depth = std::max(depth, std::min(run[k].z, run[k + 1].z));
    }
    return depth;
}

// Random polylines at a few depths, and a raster of passes a radius apart over a part of the
// square, so that some footprints are covered by moves side by side and others only partly.
CToolPathSequenceArray RandomRuns(std::mt19937& random)
{
    std::uniform_real_distribution<double> coordinate(-1, 1);
    const double depths[] = {0.25, 0.35, 0.5};
    std::uniform_int_distribution<int> depthIndex(0, 2);
    CToolPathSequenceArray runs;
    for (int r = 0; r < 12; ++r) {
        std::vector<CStop> stops;
        const double z = depths[depthIndex(random)];
        for (int k = std::uniform_int_distribution<int>(2, 6)(random); k > 0; --k)
            stops.push_back({coordinate(random), coordinate(random), z});
        runs.push_back({RunThrough(stops), nullptr});
    }
    const double z = depths[depthIndex(random)];
    const double left = coordinate(random);
    std::vector<CStop> raster;
    for (double y = -0.8; y <= 0.8; y += kRadius)
        for (const double x : {left, left + 0.9})
            raster.push_back({raster.size() % 4 < 2 ? x : 2 * left + 0.9 - x, y, z});
    runs.push_back({RunThrough(raster), nullptr});
    return runs;
}

TEST(CutFloor, NeverGivesATopDeeperThanTheWholeFootprintWasCut)
{
    int deeperThanStart = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const CToolPathSequenceArray runs = RandomRuns(random);
        CCutFloor floor = MakeFloor(true);
        CToolPathSequenceArray recorded;
        for (const CToolPathSequence& sequence : runs) {
            recorded.push_back(sequence);
            floor.AddLast(recorded);
        }
        std::uniform_real_distribution<double> coordinate(-1, 1);
        for (int q = 0; q < 50; ++q) {
            const CDPoint2D at(coordinate(random), coordinate(random));
            const double top = floor.EntryTop(at, 0.5, {}, CCancelToken());
            ASSERT_GE(top, kStart);
            ASSERT_LE(top, 0.5);
            if (top <= kStart) continue;
            ++deeperThanStart;
            // Rings out to the footprint's rim less the tolerance, each point cut at least as
            // deep as the top.
            for (int ring = 0; ring <= 12; ++ring) {
                const double reach = (kRadius - kTolerance) * ring / 12;
                const int count = std::max(1, 8 * ring);
                for (int k = 0; k < count; ++k) {
                    const double angle = 2 * std::numbers::pi * k / count;
                    const double x = at.x + reach * std::cos(angle);
                    const double y = at.y + reach * std::sin(angle);
                    ASSERT_GE(CutDepthAt(recorded, x, y), top - 1e-9)
                        << "the top " << top << " at (" << at.x << ", " << at.y
                        << ") leaves stock at (" << x << ", " << y << ")";
                }
            }
        }
    }
    EXPECT_GT(deeperThanStart, 100) << "the runs clear many footprints";
}

// A question at the deepest level files that level alone: the levels above it cannot show the
// cutter cleared that deep, so a floor of many levels takes about the memory of its deepest one
// (on the allocator's count), and gives the same tops.
TEST(CutFloor, FilesOnlyTheLevelsDeepEnoughToAnswer)
{
    // Passes side by side, a radius apart, the same at every level.
    const auto level = [](double z) {
        std::vector<CStop> raster;
        for (double y = -0.8; y <= 0.8; y += kRadius)
            for (const double x : {-1.0, 1.0})
                raster.push_back({raster.size() % 4 < 2 ? x : -x, y, z});
        return raster;
    };
    const auto ask = [&](int levels, std::size_t& taken) {
        CToolPathSequenceArray runs;
        runs.reserve(static_cast<std::size_t>(levels));
        CCutFloor floor = MakeFloor(true);
        for (int l = 1; l <= levels; ++l) {
            runs.push_back({RunThrough(level(kStart + (0.5 - kStart) * l / levels)), nullptr});
            floor.AddLast(runs);
        }
        const CAllocationCount count;
        const double top = floor.EntryTop({0.2, 0.05}, 0.5, {}, CCancelToken());
        taken = count.GetPeak();
        return top;
    };
    std::size_t deepestOnly = 0;
    std::size_t everyLevel = 0;
    EXPECT_DOUBLE_EQ(ask(1, deepestOnly), 0.5);
    EXPECT_DOUBLE_EQ(ask(20, everyLevel), 0.5);
    EXPECT_LE(everyLevel, 2 * deepestOnly)
        << everyLevel << " bytes for 20 levels, " << deepestOnly << " for the deepest alone";
}

// A floor cancelled while it files what was cut shows nothing cut.
TEST(CutFloor, CancelledShowsNothingCut)
{
    CToolPathSequenceArray runs;
    runs.push_back({RunThrough(Slot(0, 0.5)), nullptr});
    CCutFloor floor = MakeFloor(true);
    floor.AddLast(runs);
    CCancelSource source;
    source.Cancel();
    EXPECT_DOUBLE_EQ(floor.EntryTop({0.3, 0}, 0.5, {}, source.GetToken()), kStart);
    EXPECT_DOUBLE_EQ(floor.EntryTop({0.3, 0}, 0.5, {}, CCancelToken()), 0.5) << "not cancelled";
}

TEST(CutFloorDeathTest, RecordsNoFullCircle)
{
    CToolPathSequenceArray runs;
    CToolPathPointsArray ring;
    ring.emplace_back(1, 0, 0.5, P::CIRCLE_CCW);
    ring.emplace_back(0, 0, 0.5, P::CENTRE);
    runs.push_back({ring, nullptr});
    CCutFloor floor = MakeFloor(true);
    floor.AddLast(runs);
    EXPECT_DEATH(static_cast<void>(floor.EntryTop({1, 0}, 0.5, {}, CCancelToken())),
                 "straight moves");
}

}  // namespace
