/*
 * Checks a surface that answers, for a point in x and y, a height measured as depth below the top
 * and a normal. A surface begins as none, then becomes a dome through SetHemisphere or a grid
 * through LoadGridFile, and both report refusal through the messages in their result. Queries
 * outside the surface, or on none, return false and still write their output. The grid tests share
 * one small bowl as text lines, which they reorder or damage before writing it to a temporary
 * folder and loading it.
 */
#include "support/tempfolder.h"
#include "toolpath/adjustmentsurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(AdjustmentSurface, NoneAnswersNothing)
{
    const CAdjustmentSurface none;
    EXPECT_TRUE(none.IsNone());
    // Both outputs start at values no answer here would give, so the checks below prove that a
    // failed query overwrites them.
    double height = 1;
    CDPoint3D normal(1, 1, 1);
    // The free functions take a pointer and treat null like a surface that is none.
    EXPECT_TRUE(IsNone(nullptr));
    EXPECT_FALSE(GetHeight(nullptr, 0, 0, height));
    EXPECT_EQ(height, 0);
    EXPECT_FALSE(GetNormal(&none, 0, 0, normal));
    EXPECT_EQ(normal, CDPoint3D(0, 0, -1));
}

TEST(AdjustmentSurface, Hemisphere)
{
    // The radius limit is inclusive: 0.4999 is refused and leaves the surface none, 0.5 is
    // accepted.
    CAdjustmentSurface small;
    const CResultWMessages refused = small.SetHemisphere(0.4999);
    EXPECT_EQ(refused.GetErrors(),
              std::vector<std::string>{"The hemi-sphere adjustment surface is invalid."});
    EXPECT_TRUE(small.IsNone());
    EXPECT_TRUE(small.SetHemisphere(0.5).Succeeded());

    CAdjustmentSurface dome;
    ASSERT_TRUE(dome.SetHemisphere(2).Succeeded());
    // The depth at distance x is 2 - sqrt(4 - x * x): 0 at the top, about 0.268 at x = 1, and 2 on
    // the rim, which still counts as inside.
    struct
    {
        double x;
        bool inside;
        double height;
    } const cases[] = {{0, true, 0}, {1, true, 2 - std::sqrt(3.0)}, {2, true, 2}, {2.1, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // Starting at -1 shows that the 0 expected at the top and beyond the rim was really
        // written.
        double height = -1;
        EXPECT_EQ(dome.GetHeight(c.x, 0, height), c.inside);
        EXPECT_DOUBLE_EQ(height, c.height);
    }
    CDPoint3D normal;
    ASSERT_TRUE(dome.GetNormal(1, 1, normal));
    EXPECT_NEAR(normal.GetDistance(CDPoint3D(0, 0, 0)), 1, 1e-12);
    // The normal points from the dome's centre (at depth 2 below the top) through the point.
    EXPECT_NEAR(normal.x, normal.y, 1e-12);
    // Heights grow downward, so a negative z means the normal points up.
    EXPECT_LT(normal.z, 0);
}

// Lines "x,y,z" of the 3 by 3 grid on {0, 1, 2}, z a bowl.
std::vector<std::string> GridLines()
{
    // x varies fastest, so a point's index is 3 * y + x: index 4 is the centre and the last is (2,
    // 2). The depth of the bowl gives z = 0.2 at the corners, 0.1 at the edge midpoints and 0 at
    // the centre.
    std::vector<std::string> lines;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            lines.push_back(std::to_string(x) + "," + std::to_string(y) + "," +
                            std::to_string(0.1 * ((x - 1) * (x - 1) + (y - 1) * (y - 1))));
    return lines;
}

std::string Text(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(AdjustmentSurface, GridFileInAnyOrder)
{
    const CTempFolder folder;
    CAdjustmentSurface ordered;
    ASSERT_TRUE(ordered.LoadGridFile(folder.Write("ordered.txt", Text(GridLines()))).Succeeded());
    EXPECT_FALSE(ordered.IsNone());

    std::vector<std::string> shuffled = GridLines();
    std::mt19937 random(7);
    // The comparison below holds for whatever order the shuffle gives, so it does not depend on
    // the library's algorithm.
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    // Blank lines, white space and CR LF line ends are accepted.
    shuffled.insert(shuffled.begin() + 3, "   ");
    // Text adds the line feed after this carriage return, which makes the CR LF end.
    shuffled[0] = "  " + shuffled[0] + " \r";
    CAdjustmentSurface loose;
    ASSERT_TRUE(loose.LoadGridFile(folder.Write("loose.txt", Text(shuffled))).Succeeded());

    for (const double x : {0.0, 0.3, 1.0, 1.7, 2.0}) {
        for (const double y : {0.0, 0.5, 1.2, 2.0}) {
            double a = 0;
            double b = 0;
            ASSERT_TRUE(ordered.GetHeight(x, y, a));
            ASSERT_TRUE(loose.GetHeight(x, y, b));
            // Equality is exact: the order of the lines must not change even the rounding between
            // grid points.
            EXPECT_EQ(a, b);
        }
    }
    // Heights are depths: the file's z measured upward is negated.
    double corner = 0;
    ASSERT_TRUE(ordered.GetHeight(0, 0, corner));
    EXPECT_NEAR(corner, -0.2, 1e-9);
    double outside = 1;
    EXPECT_FALSE(ordered.GetHeight(2.5, 1, outside));
    EXPECT_EQ(outside, 0);
}

TEST(AdjustmentSurface, GridFileErrors)
{
    const std::string unusable = "The data in the surface adjustment file is unusable.";
    std::vector<std::string> flat = GridLines();
    // Cutting at the last comma keeps x and y, so only the heights become equal.
    for (std::string& line : flat)
        line = line.substr(0, line.rfind(',')) + ",0.5";
    std::vector<std::string> uneven = GridLines();
    // The prefix matches x = 2 alone, not y = 2, so the columns lie at 0, 1 and 2.002, with gaps
    // of 1 and 1.002.
    for (std::string& line : uneven)
        if (line.starts_with("2,")) line.replace(0, 1, "2.002");
    std::vector<std::string> withHeader = GridLines();
    withHeader.insert(withHeader.begin() + 1, "x,y,z");
    std::vector<std::string> shortLine = GridLines();
    shortLine[4] = "1,1";
    std::vector<std::string> twoColumns;
    for (const std::string& line : GridLines())
        if (!line.starts_with("2,")) twoColumns.push_back(line);
    std::vector<std::string> missingPoint = GridLines();
    // Eight points remain of the nine that three columns by three rows need.
    missingPoint.pop_back();

    struct
    {
        const char* name;
        std::vector<std::string> lines;
        std::string error;
    } const cases[] = {
        {"flat", flat, "The surface data file contains a flat surface, it won't do anything."},
        {"uneven", uneven, "The surface adjustment file contains non uniform point spacing."},
        {"header line", withHeader,
         "Line 2 of the surface adjustment file is not a point given as x, y, z."},
        {"two fields", shortLine,
         "Line 5 of the surface adjustment file is not a point given as x, y, z."},
        {"two columns", twoColumns, unusable},
        {"one row", {"0,0,0", "1,0,1", "2,0,0"}, unusable},
        {"incomplete", missingPoint, unusable},
        {"empty", {}, unusable},
    };
    const CTempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAdjustmentSurface surface;
        const CResultWMessages result =
            surface.LoadGridFile(folder.Write(std::string(c.name) + ".txt", Text(c.lines)));
        EXPECT_EQ(result.GetErrors(), std::vector<std::string>{c.error});
        double height = 1;
        // (1, 1) lies inside the undamaged grid, so a false answer shows that the failed load left
        // no surface to query.
        EXPECT_FALSE(GetHeight(&surface, 1, 1, height));
    }
    CAdjustmentSurface missing;
    EXPECT_EQ(
        missing.LoadGridFile(folder / "nothing.txt").GetErrors(),
        std::vector<std::string>{"Could not open the indicated surface adjustment data file."});
}

}  // namespace
