// The containment tree and chain linking of pocket contours: nesting by containment, chains only
// where contours lie within a stepover of each other, and runs that cut every contour whole and
// step between contours no farther than the stepover allows.
#include "toolpath/contourtree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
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

TEST(ContourTree, LinkingStopsAtItsStepLimitAndOnCancel)
{
    const double w = 0.1;
    CToolPathPointsArrayArray contours;
    for (int i = 0; i < 8; ++i)
        contours.push_back(Ring(1.0 - i * w, 72));
    {
        CContourTree tree(contours, w, 50);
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

}  // namespace
