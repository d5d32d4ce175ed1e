// The holes of a drill pattern as a value: a grid's outermost holes, its moves and equality.
#include "cuts/drillholes.h"
#include "geometry/axisalignedrect.h"
#include "geometry/point2darray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>

namespace {

// The grid of columns by rows holes round origin, turned by angle.
CDrillHoles::CGrid Grid(int columns, int rows, double columnSpacing, double rowSpacing,
                        std::optional<double> angle = {}, CDPoint2D origin = CDPoint2D(1, 2))
{
    CDrillHoles::CGrid grid;
    grid.origin = origin;
    grid.columns = columns;
    grid.rows = rows;
    grid.columnSpacing = columnSpacing;
    grid.rowSpacing = rowSpacing;
    grid.half = CDPoint2D((columns - 1) * columnSpacing / 2, (rows - 1) * rowSpacing / 2);
    grid.angle = angle;
    return grid;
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

}  // namespace
