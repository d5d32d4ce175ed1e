// The containment tree and chain linking of pocket contours: nesting by containment, chains only
// where contours lie within a stepover of each other, and runs that cut every contour whole and
// step between contours no farther than the stepover allows.
#include "allocationcount.h"
#include "toolpath/contourtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// A counter-clockwise regular polygon of radius r about (cx, 0).
CToolPathPointsArray Ring(double r, int sides = 24, double cx = 0.0)
{
    CToolPathPointsArray ring;
    for (int i = 0; i < sides; ++i) {
        const double a = 2 * std::numbers::pi * i / sides;
        ring.emplace_back(cx + r * std::cos(a), r * std::sin(a), 0.0);
    }
    return ring;
}

// A ring whose radius waves `waves` times round by `amplitude`, centred at (cx, cy), starting at
// angle `phase`; clockwise when asked.
CToolPathPointsArray Wavy(double r, int sides, double amplitude, int waves, double cx, double cy,
                          double phase = 0.0, bool clockwise = false)
{
    CToolPathPointsArray ring;
    for (int i = 0; i < sides; ++i) {
        const double a = phase + 2 * std::numbers::pi * i / sides * (clockwise ? -1 : 1);
        const double radius = r + amplitude * std::sin(waves * a);
        ring.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a), 0.0);
    }
    return ring;
}

CToolPathPointsArray Square(double half, double cx = 0.0, double cy = 0.0)
{
    return CToolPathPointsArray{{cx - half, cy - half, 0},
                                {cx + half, cy - half, 0},
                                {cx + half, cy + half, 0},
                                {cx - half, cy + half, 0}};
}

struct CInsertCase
{
    const char* name;
    std::vector<CToolPathPointsArray> contours;
    std::vector<int> roots;
    // For each contour, its children's indices.
    std::vector<std::vector<int>> children;
};

TEST(ContourTree, NestsContoursByContainment)
{
    const CInsertCase cases[] = {
        {"DisjointAreSiblings", {Ring(1, 24, -3), Ring(1, 24, 3)}, {0, 1}, {{}, {}}},
        {"InnerAfterOuterIsChild", {Ring(2), Ring(1)}, {0}, {{1}, {}}},
        {"OuterAfterInnerTakesItsPlace", {Ring(1), Ring(2)}, {1}, {{}, {0}}},
        {"TooShortNeverNests",
         {Ring(2), CToolPathPointsArray{{0, 0, 0}, {0.1, 0, 0}, {0, 0, 0}}},
         {0, 1},
         {{}, {}}},
    };
    for (const CInsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CContourTree tree(CToolPathPointsArrayArray(c.contours.begin(), c.contours.end()),
                                1.0);
        EXPECT_EQ(tree.GetChildren(-1), c.roots);
        for (std::size_t i = 0; i < c.children.size(); ++i)
            EXPECT_EQ(tree.GetChildren(static_cast<int>(i)), c.children[i]);
    }
    EXPECT_EQ(CContourTree::ClassifyContours(Ring(2), Ring(1)), 0);
    EXPECT_EQ(CContourTree::ClassifyContours(Ring(1), Ring(2)), 1);
    EXPECT_EQ(CContourTree::ClassifyContours(Ring(1, 24, -3), Ring(1, 24, 3)), 2);
}

// Every contour's vertices appear in the runs, and consecutive points of a run either follow a
// contour or step at most `step` across.
void ExpectCutWhole(const CToolPathPointsArrayArray& contours,
                    const CToolPathPointsArrayArray& runs, double step)
{
    for (const CToolPathPointsArray& contour : contours) {
        for (const CToolPathPoint& vertex : contour) {
            bool found = false;
            for (const CToolPathPointsArray& run : runs)
                for (const CToolPathPoint& point : run)
                    found = found || point.GetDistanceXY(vertex) < 1e-9;
            EXPECT_TRUE(found) << "vertex " << vertex.x << ", " << vertex.y;
        }
    }
    for (const CToolPathPointsArray& run : runs) {
        ASSERT_GE(run.size(), 2U);
        for (std::size_t i = 1; i < run.size(); ++i)
            EXPECT_LE(run[i].GetDistanceXY(run[i - 1]), step);
    }
}

TEST(ContourTree, ASingleContourIsOneClosedRun)
{
    const CToolPathPointsArrayArray contours{Ring(1)};
    CContourTree tree(contours, 0.1);
    CToolPathPointsArrayArray runs;
    ASSERT_TRUE(tree.Connect(runs, {}));
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].size(), contours[0].size() + 1);
    EXPECT_LT(runs[0].front().GetDistanceXY(runs[0].back()), 1e-12);
}

TEST(ContourTree, NestedRingsOneStepoverApartBecomeOneRun)
{
    // Polygons with many sides: one stepover between rings at every vertex.
    const double w = 0.1;
    const CToolPathPointsArrayArray contours{Ring(1.0, 72), Ring(1.0 - w, 72),
                                             Ring(1.0 - 2 * w, 72)};
    CContourTree tree(contours, w);
    CToolPathPointsArrayArray runs;
    ASSERT_TRUE(tree.Connect(runs, {}));
    ASSERT_EQ(runs.size(), 1U);
    // The longest chord of the outer ring bounds every move along a ring.
    const double chord = 2 * std::sin(std::numbers::pi / 72);
    ExpectCutWhole(contours, runs, std::max(chord, w * 1.05 + 1e-9));
    double perimeters = 0;
    for (const CToolPathPointsArray& ring : contours) {
        CToolPathPointsArray closed = ring;
        closed.push_back(ring.front());
        perimeters += closed.GetLength();
    }
    // Laps of every ring, two steps in and at most a lap of travel on the middle ring.
    EXPECT_LE(runs[0].GetLength(), perimeters + 2 * w * 1.05 + 2 * std::numbers::pi * 0.9);
}

TEST(ContourTree, AContourFartherThanAStepoverStartsAChainOfItsOwn)
{
    const double w = 0.1;
    const CToolPathPointsArrayArray contours{Ring(1.0, 72), Ring(1.0 - 3 * w, 72)};
    CContourTree tree(contours, w);
    CToolPathPointsArrayArray runs;
    ASSERT_TRUE(tree.Connect(runs, {}));
    EXPECT_EQ(runs.size(), 2U);
    EXPECT_EQ(tree.GetChildren(-1).size(), 2U);
}

struct CChainCase
{
    const char* name;
    double stepover;
    CToolPathPointsArrayArray contours;
};

// Chains of nested contours one stepover apart (or a little less): symmetric rings where every
// start ties, rings whose vertices do not line up (links land between vertices), off-centre
// rings that link on one side only, wavy and clockwise rings, squares of four vertices, a link
// that lies behind the entry into its contour, and two chains side by side.
std::vector<CChainCase> ChainCases()
{
    std::vector<CChainCase> cases;
    const double w = 0.1;
    cases.push_back({"SymmetricRings", w, {Ring(1.0, 48), Ring(0.9, 48), Ring(0.8, 48)}});
    cases.push_back({"MisalignedVertices",
                     w,
                     {Wavy(1.0, 41, 0, 1, 0, 0), Wavy(0.9, 29, 0, 1, 0, 0, 0.1),
                      Wavy(0.8, 17, 0, 1, 0, 0, 0.2), Wavy(0.7, 13, 0, 1, 0, 0, 0.3)}});
    cases.push_back({"OffCentre",
                     w,
                     {Ring(1.0, 60), Wavy(0.85, 50, 0, 1, 0.06, 0.02, 0.05),
                      Wavy(0.72, 40, 0, 1, 0.1, 0.05, 0.1)}});
    cases.push_back({"Wavy",
                     w,
                     {Wavy(2.0, 90, 0.05, 5, 0, 0), Wavy(1.9, 85, 0.045, 5, 0, 0, 0.01),
                      Wavy(1.8, 80, 0.04, 5, 0, 0, 0.02), Wavy(1.7, 75, 0.035, 5, 0, 0, 0.03),
                      Wavy(1.6, 70, 0.03, 5, 0, 0, 0.04)}});
    cases.push_back(
        {"Clockwise",
         w,
         {Wavy(1.0, 37, 0.02, 3, 0, 0, 0, true), Wavy(0.9, 31, 0.02, 3, 0.01, 0, 0.2, true),
          Wavy(0.8, 23, 0.02, 3, 0.02, 0, 0.4, true)}});
    cases.push_back({"Squares", w, {Square(1.0), Square(0.9, 0.02), Square(0.8, 0.03, 0.01)}});
    // The entry into the middle square lies past the only place where the inner square comes
    // near: the run goes round the middle square to the part of the entry's segment before it.
    cases.push_back(
        {"LinkBehindTheEntry",
         w,
         {CToolPathPointsArray{{-1, -1, 0}, {0, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}},
          Square(0.9), Square(0.2, -0.5, -0.6)}});
    cases.push_back({"TwoChains",
                     w,
                     {Ring(1.0, 36, -3), Wavy(0.9, 30, 0, 1, -3.03, 0, 0.1), Ring(1.0, 36, 3),
                      Wavy(0.9, 24, 0, 1, 3.04, 0.01, 0.2), Wavy(0.8, 20, 0, 1, 3.05, 0.02)}});
    return cases;
}

// The length of the run built from every start vertex.
std::vector<double> BuiltLengths(CContourTree& tree, int contour, std::size_t vertices)
{
    std::vector<double> lengths;
    for (std::size_t s = 0; s < vertices; ++s)
        lengths.push_back(tree.ChainPathLength(contour, s, {}).value_or(-2.0));
    return lengths;
}

// What building the run from every start vertex chooses: the shortest positive length, the
// lowest vertex among lengths equal within 1e-9 relative.
CContourTree::CChainStart ShortestStart(const std::vector<double>& lengths)
{
    double shortest = -1.0;
    for (double length : lengths)
        if (length > 0 && (shortest < 0 || length < shortest)) shortest = length;
    for (std::size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s] > 0 && lengths[s] <= shortest * (1 + 1e-9)) return {s, lengths[s]};
    return {};
}

// The search's length for every start vertex of every chain is the length of the run built
// from it, its choice is the shortest of them, and Connect makes the runs it chose.
void ExpectSearchMatchesEveryRunBuilt(const CChainCase& c)
{
    CContourTree tree(c.contours, c.stepover);
    ASSERT_TRUE(tree.ArrangeChains({}));
    std::vector<CContourTree::CChainStart> chosen;
    for (int root : tree.GetChildren(-1)) {
        if (tree.GetChildren(root).empty()) continue;
        SCOPED_TRACE(root);
        const std::size_t vertices = c.contours[static_cast<std::size_t>(root)].size();
        const std::vector<double> built = BuiltLengths(tree, root, vertices);
        const std::optional<std::vector<double>> found = tree.ChainPathLengths(root, {});
        ASSERT_TRUE(found.has_value());
        ASSERT_EQ(found->size(), vertices);
        for (std::size_t s = 0; s < vertices; ++s) {
            SCOPED_TRACE(s);
            if (built[s] < 0)
                EXPECT_EQ((*found)[s], built[s]);
            else
                EXPECT_NEAR((*found)[s], built[s], built[s] * 1e-9);
        }
        const CContourTree::CChainStart exhaustive = ShortestStart(built);
        const std::optional<CContourTree::CChainStart> fast = tree.FindChainStart(root, {});
        ASSERT_TRUE(fast.has_value());
        ASSERT_GT(exhaustive.length, 0);
        EXPECT_EQ(fast->index, exhaustive.index);
        EXPECT_NEAR(fast->length, exhaustive.length, exhaustive.length * 1e-9);
        chosen.push_back(*fast);
    }
    ASSERT_FALSE(chosen.empty());
    // The runs that Connect makes start at the chosen vertices and are that long.
    CToolPathPointsArrayArray runs;
    ASSERT_TRUE(tree.Connect(runs, {}));
    double longest = 1.05 * c.stepover + 1e-9;
    for (const CToolPathPointsArray& contour : c.contours)
        for (std::size_t i = 0; i < contour.size(); ++i)
            longest =
                std::max(longest, contour[i].GetDistanceXY(contour[(i + 1) % contour.size()]));
    ExpectCutWhole(c.contours, runs, longest);
    for (const CContourTree::CChainStart& start : chosen) {
        const bool found = std::any_of(runs.begin(), runs.end(), [&](const auto& run) {
            return std::abs(run.GetLength() - start.length) <= start.length * 1e-9;
        });
        EXPECT_TRUE(found) << "no run of length " << start.length;
    }
}

TEST(ContourTree, ChainStartIsTheShortestOfEveryStartVertex)
{
    for (const CChainCase& c : ChainCases()) {
        SCOPED_TRACE(c.name);
        ExpectSearchMatchesEveryRunBuilt(c);
    }
}

// Nested wavy rings from a seed: vertex counts that often repeat from ring to ring (so runs enter
// contours at vertices as well as between them), offsets that make links one-sided, now and then
// a gap wider than a stepover (never the first) that starts a chain of its own, all clockwise or
// all not.
CChainCase SeededChain(unsigned seed)
{
    std::mt19937 random(seed);
    const auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const double w = 0.1;
    const bool clockwise = pick(0, 1) == 1;
    const int waves = pick(1, 7);
    CChainCase c{"Seeded", w, {}};
    double radius = uniform(1.0, 3.0);
    double cx = 0.0;
    double cy = 0.0;
    int sides = pick(24, 120);
    const int rings = pick(3, 6);
    for (int ring = 0; ring < rings; ++ring) {
        c.contours.push_back(
            Wavy(radius, sides, uniform(0.0, 0.02), waves, cx, cy, uniform(0.0, 0.5), clockwise));
        radius -= ring > 0 && pick(0, 5) == 0 ? 2.5 * w : uniform(0.85 * w, w);
        cx += uniform(-0.01, 0.01);
        cy += uniform(-0.01, 0.01);
        if (pick(0, 2) == 0) sides = std::max(12, sides - pick(1, 15));
    }
    return c;
}

TEST(ContourTree, ChainStartIsTheShortestOfEveryStartVertexOnSeededChains)
{
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        ExpectSearchMatchesEveryRunBuilt(SeededChain(seed));
    }
}

TEST(ContourTree, ChainStartPrefersTheLowestOfEqualStarts)
{
    // Every start of symmetric rings gives the same run length up to rounding.
    const CToolPathPointsArrayArray contours{Ring(1.0, 48), Ring(0.9, 48)};
    CContourTree tree(contours, 0.1);
    ASSERT_TRUE(tree.ArrangeChains({}));
    const std::optional<CContourTree::CChainStart> start = tree.FindChainStart(0, {});
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(start->index, 0U);
}

TEST(ContourTree, ChainStartOfAContourWithoutChildIsNone)
{
    const CToolPathPointsArrayArray contours{Ring(1.0, 48)};
    CContourTree tree(contours, 0.1);
    ASSERT_TRUE(tree.ArrangeChains({}));
    const std::optional<CContourTree::CChainStart> start = tree.FindChainStart(0, {});
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(start->index, 0U);
    EXPECT_EQ(start->length, -1.0);
    EXPECT_EQ(tree.ChainPathLength(0, 0, {}), -1.0);
}

TEST(ContourTree, LinkingStopsAtItsStepLimitAndOnCancel)
{
    const double w = 0.1;
    CToolPathPointsArrayArray contours;
    for (int i = 0; i < 8; ++i)
        contours.push_back(Ring(1.0 - i * w, 72));
    {
        CContourTree tree(contours, w, {}, 50);
        CToolPathPointsArrayArray runs;
        EXPECT_FALSE(tree.Connect(runs, {}));
    }
    {
        CCancelSource cancel;
        cancel.Cancel();
        CContourTree tree(contours, w);
        CToolPathPointsArrayArray runs;
        EXPECT_FALSE(tree.Connect(runs, cancel.GetToken()));
    }
}

// A cancel while the tree is built stops the building: the contours left out are never linked,
// not even by a Connect that is itself not cancelled.
TEST(ContourTree, BuildingStopsOnCancel)
{
    const double w = 0.1;
    CToolPathPointsArrayArray contours;
    for (int i = 0; i < 8; ++i)
        contours.push_back(Ring(1.0 - i * w, 72));
    CCancelSource cancel;
    cancel.Cancel();
    CContourTree tree(contours, w, cancel.GetToken());
    EXPECT_FALSE(tree.IsComplete());
    EXPECT_TRUE(tree.GetChildren(-1).empty());
    CToolPathPointsArrayArray runs;
    EXPECT_FALSE(tree.ArrangeChains({}));
    EXPECT_FALSE(tree.Connect(runs, {}));
    EXPECT_TRUE(runs.empty());

    // A cancel before the chains are arranged leaves the tree as built: linked later, it gives
    // the runs of a tree never cancelled.
    CContourTree arranged(contours, w);
    EXPECT_TRUE(arranged.IsComplete());
    EXPECT_FALSE(arranged.ArrangeChains(cancel.GetToken()));
    ASSERT_TRUE(arranged.Connect(runs, {}));
    CToolPathPointsArrayArray fresh;
    ASSERT_TRUE(CContourTree(contours, w).Connect(fresh, {}));
    ASSERT_EQ(runs.size(), fresh.size());
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].size(), fresh[i].size());
}

// A count that remembers the most it was told of at once and never refuses.
class CPeakCount final : public CMemoryCount
{
  public:
    bool HoldMemory(std::size_t bytes) override
    {
        held += bytes;
        peak = std::max(peak, held);
        return true;
    }
    void ReleaseMemory(std::size_t bytes) override { held -= bytes; }

    std::size_t held = 0;
    std::size_t peak = 0;
};

// Two pockets' worth of concentric rings side by side, `count` rings of `sides` each, `w` apart.
CToolPathPointsArrayArray TwoChains(int count, int sides, double w)
{
    CToolPathPointsArrayArray contours;
    for (const double cx : {0.0, 2.5 * count * w}) {
        for (int i = 0; i < count; ++i)
            contours.push_back(Ring((count - i) * w, sides, cx));
    }
    return contours;
}

// Whatever the tree holds while it links its contours (its records, the contours it was given,
// its inside tests, indexes and search records, the runs it makes) is counted: the allocator sees
// no more than that beside the contour or two a run copies as it passes them and a few small
// lists, and the count ends at nothing.
TEST(ContourTree, TheMemoryItHoldsIsCounted)
{
    // The small lists of the search under way (the pieces of a run, the candidates of a link).
    constexpr std::size_t kSmallBytes = 4096;
    const double w = 0.05;
    for (const int sides : {100, 1000}) {
        SCOPED_TRACE(sides);
        CToolPathPointsArrayArray contours = TwoChains(40, sides, w);
        // Taken before the allocator is watched, and counted by the tree all the same.
        const std::size_t given = HeapBytes(contours);
        const std::size_t ringBytes = sides * sizeof(CToolPathPoint);
        CPeakCount counted;
        CToolPathPointsArrayArray runs;
        std::size_t taken = 0;
        {
            const CAllocationCount count;
            {
                CContourTree tree(std::move(contours), w, {}, CContourTree::MAX_LINK_STEPS,
                                  &counted);
                ASSERT_TRUE(tree.Connect(runs, {}));
            }
            taken = count.GetPeak();
        }
        ASSERT_GE(runs.size(), 2U);
        ASSERT_GE(counted.peak, given);
        EXPECT_LE(taken, counted.peak - given + 3 * ringBytes + kSmallBytes)
            << "counted " << counted.peak - given << " beyond the contours given, taken " << taken;
        EXPECT_EQ(counted.held, 0U);
    }
}

// A tree stopped by its step limit while it links hands every contour on once: in a run it made
// (whole) or among the contours left to it, never in both. Every limit below the steps the
// linking takes is tried, so the stop comes in every search and in the middle of a run.
TEST(ContourTree, ContoursLeftWhenLinkingStopsAreThoseNoRunTook)
{
    const double w = 0.1;
    const CToolPathPointsArrayArray contours = TwoChains(5, 24, w);
    const auto samePoints = [](const CToolPathPointsArray& a, const CToolPathPointsArray& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const CToolPathPoint& p, const CToolPathPoint& q) {
                              return p.x == q.x && p.y == q.y;
                          });
    };
    const auto inRun = [](const CToolPathPoint& point, const CToolPathPointsArray& run) {
        return std::any_of(run.begin(), run.end(), [&](const CToolPathPoint& q) {
            return q.x == point.x && q.y == point.y;
        });
    };
    bool stoppedWithRuns = false;
    for (std::size_t steps = 0; steps < 20000; ++steps) {
        SCOPED_TRACE(steps);
        CContourTree tree(contours, w, {}, steps);
        CToolPathPointsArrayArray runs;
        if (tree.Connect(runs, {})) break;
        stoppedWithRuns = stoppedWithRuns || !runs.empty();
        CToolPathPointsArrayArray left;
        tree.TakeContoursLeft(left);
        for (const CToolPathPointsArray& contour : contours) {
            const bool isLeft = std::any_of(left.begin(), left.end(),
                                            [&](const auto& l) { return samePoints(l, contour); });
            const bool isRun = std::all_of(contour.begin(), contour.end(), [&](const auto& p) {
                return std::any_of(runs.begin(), runs.end(),
                                   [&](const auto& run) { return inRun(p, run); });
            });
            EXPECT_NE(isLeft, isRun);
        }
    }
    EXPECT_TRUE(stoppedWithRuns);
}

}  // namespace
