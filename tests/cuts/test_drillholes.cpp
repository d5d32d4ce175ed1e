// The holes of a drill pattern as a value: a grid's outermost holes, its moves and equality, and
// the holes near a point found without walking the pattern, checked against every hole.
#include "cuts/drillholes.h"
#include "geometry/axisalignedrect.h"
#include "geometry/point2darray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <random>

namespace {

// The grid of columns by rows holes round origin, turned by angle.
CDrillHoles::CGrid Grid(int columns, int rows, double columnSpacing, double rowSpacing,
                        std::optional<double> angle = {}, CDPoint2D origin = CDPoint2D(1, 2))
{
    return {.origin = origin,
            .columns = columns,
            .rows = rows,
            .columnSpacing = columnSpacing,
            .rowSpacing = rowSpacing,
            .angle = angle};
}

// Whether some hole lies within reach of p, asking every hole.
bool AnyHoleWithin(const CDrillHoles& holes, const CDPoint2D& p, double reach)
{
    for (std::size_t i = 0; i < holes.GetCount(); ++i)
        if (holes.GetHole(i).IsNear(p, reach)) return true;
    return false;
}

TEST(DrillHolesDeathTest, AGridHasAColumnAndARowAtLeast)
{
    EXPECT_DEATH(static_cast<void>(CDrillHoles(Grid(0, 3, 1, 1))), "a column and a row");
    EXPECT_DEATH(static_cast<void>(CDrillHoles(Grid(3, 0, 1, 1))), "a column and a row");
}

// The outermost holes span every hole: one hole for a single hole, the two ends of a single row
// or column, four corners otherwise, also turned.
TEST(DrillHoles, TheOutermostHolesSpanEveryHole)
{
    const struct
    {
        const char* name;
        CDrillHoles::CGrid grid;
        std::size_t outermost;
    } cases[] = {
        {"one hole", Grid(1, 1, 1, 1), 1},
        {"one row", Grid(5, 1, 0.5, 1), 2},
        {"one column", Grid(1, 4, 1, 0.7), 2},
        {"one turned row", Grid(6, 1, 0.5, 1, 0.3), 2},
        {"one turned column", Grid(1, 3, 1, 0.8, -1.1), 2},
        {"rows and columns", Grid(4, 3, 0.6, 0.9), 4},
        {"turned rows and columns", Grid(3, 5, 0.6, 0.9, 0.7), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CDrillHoles holes(c.grid);
        CDPoint2DArray all;
        holes.GetAll(all);
        ASSERT_EQ(all.size(), holes.GetCount());
        CDPoint2DArray outermost;
        holes.GetOutermost(outermost);
        ASSERT_EQ(outermost.size(), c.outermost);
        for (const CDPoint2D& hole : outermost)
            EXPECT_NE(std::find(all.begin(), all.end(), hole), all.end());
        const CDAxisAlignedRect everyHole(all);
        const CDAxisAlignedRect spanned(outermost);
        EXPECT_NEAR(spanned.GetEdge(CDAxisAlignedRect::EDGE_LEFT),
                    everyHole.GetEdge(CDAxisAlignedRect::EDGE_LEFT), 1e-12);
        EXPECT_NEAR(spanned.GetEdge(CDAxisAlignedRect::EDGE_TOP),
                    everyHole.GetEdge(CDAxisAlignedRect::EDGE_TOP), 1e-12);
        EXPECT_NEAR(spanned.GetWidth(), everyHole.GetWidth(), 1e-12);
        EXPECT_NEAR(spanned.GetHeight(), everyHole.GetHeight(), 1e-12);
    }
}

// A turned grid moves as a whole and still turns about its origin where that is now: it equals
// the grid laid out at the moved origin. Equality compares the pattern's defining numbers.
TEST(DrillHoles, ATurnedGridMovesWholeAndEqualsItsPatternOnly)
{
    CDrillHoles moved(Grid(4, 3, 0.6, 0.9, 0.4));
    CDPoint2DArray before;
    moved.GetAll(before);
    moved.Translate(CDDelta2D(2.5, -1.25));
    CDPoint2DArray after;
    moved.GetAll(after);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_TRUE(after[i].IsNear(before[i] + CDPoint2D(2.5, -1.25), 1e-12)) << i;
    EXPECT_EQ(moved, CDrillHoles(Grid(4, 3, 0.6, 0.9, 0.4, CDPoint2D(3.5, 0.75))));

    const CDrillHoles grid(Grid(2, 2, 1, 1));
    CDPoint2DArray centres;
    grid.GetAll(centres);
    EXPECT_EQ(grid, CDrillHoles(Grid(2, 2, 1, 1)));
    EXPECT_NE(grid, CDrillHoles(centres)) << "a list of the same centres is another pattern";
    EXPECT_NE(grid, CDrillHoles(Grid(2, 2, 1, 1, 0.1)));
    EXPECT_NE(grid, CDrillHoles(Grid(2, 3, 1, 1)));
    EXPECT_EQ(CDrillHoles(centres), CDrillHoles(centres));
    EXPECT_EQ(CDrillHoles(), CDrillHoles(CDPoint2DArray{}));
}

// The holes near a point are those that every hole, asked one by one, says are within reach:
// on a hole, between holes, beside and far outside the pattern, for upright and turned grids,
// one row, overlapping holes and a list; a grid asks only the few holes around the point.
TEST(DrillHoles, TheHolesNearAPointAreFoundWithoutWalkingThePattern)
{
    const struct
    {
        const char* name;
        CDrillHoles holes;
        double reach;
        // Holes a grid may ask at most.
        std::size_t mostAsked;
    } patterns[] = {
        {"upright grid", CDrillHoles(Grid(7, 5, 1.0, 0.8)), 0.3, 9},
        {"turned grid", CDrillHoles(Grid(6, 4, 0.9, 1.2, 0.6)), 0.35, 9},
        {"grid turned backwards", CDrillHoles(Grid(5, 5, 0.5, 0.5, -2.4)), 0.2, 9},
        {"one turned row", CDrillHoles(Grid(9, 1, 0.4, 1.0, 1.2)), 0.15, 3},
        {"overlapping holes", CDrillHoles(Grid(8, 6, 0.25, 0.3, 0.2)), 0.6, 49},
        {"list", CDrillHoles(CDPoint2DArray{{0, 0}, {1.5, 0.25}, {-2, 3}, {0.1, 0.05}}), 0.3, 4},
    };
    for (const auto& pattern : patterns) {
        SCOPED_TRACE(pattern.name);
        CDPoint2DArray all;
        pattern.holes.GetAll(all);
        const CDAxisAlignedRect box(all);
        const CDPoint2D low(box.GetEdge(CDAxisAlignedRect::EDGE_LEFT) - 2,
                            box.GetEdge(CDAxisAlignedRect::EDGE_BOTTOM) - 2);
        const CDPoint2D high(box.GetEdge(CDAxisAlignedRect::EDGE_RIGHT) + 2,
                             box.GetEdge(CDAxisAlignedRect::EDGE_TOP) + 2);
        // Named places, then seeded random ones over the pattern and around it.
        CDPoint2DArray points = {all.front(),
                                 all.back(),
                                 all.back() + CDPoint2D(pattern.reach * 0.999, 0),
                                 all.back() + CDPoint2D(0, -pattern.reach * 1.001),
                                 (all.front() + all.back()) * 0.5,
                                 (all[0] + all[1]) * 0.5,
                                 high + CDPoint2D(1e6, 1e6),
                                 low - CDPoint2D(1e9, 0)};
        std::mt19937 random(4242U);
        std::uniform_real_distribution<double> x(low.x, high.x);
        std::uniform_real_distribution<double> y(low.y, high.y);
        for (int i = 0; i < 4000; ++i)
            points.push_back(CDPoint2D(x(random), y(random)));
        int found = 0;
        for (const CDPoint2D& p : points) {
            std::size_t asked = 0;
            const bool near = pattern.holes.AnyHoleNear(p, pattern.reach, [&](const CDPoint2D& h) {
                ++asked;
                return h.IsNear(p, pattern.reach);
            });
            ASSERT_EQ(near, AnyHoleWithin(pattern.holes, p, pattern.reach)) << p.x << ", " << p.y;
            EXPECT_LE(asked, pattern.mostAsked) << p.x << ", " << p.y;
            if (near) ++found;
        }
        EXPECT_GT(found, 2) << "the points reach holes";
        const double nan = std::numeric_limits<double>::quiet_NaN();
        EXPECT_FALSE(pattern.holes.AnyHoleNear(CDPoint2D(nan, 0), pattern.reach,
                                               [](const CDPoint2D&) { return true; }));
    }
}

}  // namespace
