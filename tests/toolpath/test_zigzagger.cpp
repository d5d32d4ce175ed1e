// The zig-zag fill: scan lines one spacing apart, exact at vertices and edges lying on a line,
// passes that alternate, linked runs that stay on the contour they follow, passes along the
// angle asked for, and the order of crosshatch and boundary contours.
#include "geometry/polygonwithholes.h"
#include "toolpath/zigzagger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

CDPolygonWithHoles Region(const CDPoint2DArray& outline,
                          const std::vector<CDPoint2DArray>& holes = {})
{
    CDPolygonWithHoles region;
    region.GetOuter().GetPoints() = outline;
    for (const CDPoint2DArray& hole : holes)
        region.AddHole().GetPoints() = hole;
    region.SetOutlineWinding(CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
    region.SetHoleWinding(-1, CDPolygonWithHoles::WINDING_CLOCKWISE);
    return region;
}

CDPoint2DArray Box(double x0, double y0, double x1, double y1)
{
    return CDPoint2DArray{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

constexpr double kTolerance = 0.001;

TEST(ZigZagger, AnEdgeOnALineGivesNoPassButTheBoundaryCutsIt)
{
    // With the start point on the top edge one line runs exactly along it.
    for (const bool boundary : {false, true}) {
        SCOPED_TRACE(boundary ? "with boundary" : "passes only");
        CZigZagger filler(CZigZagger::MODE_LINE_ORDER, false, boundary, false, 0.25, 0.0, true);
        filler.SetStartPoint(true, CDPoint2D(0, 1));
        std::vector<CDPointSequence> out;
        filler.Generate(out, Region(Box(0, 0, 2, 1)), kTolerance, {});
        int passes = 0;
        bool topCut = false;
        for (const CDPointSequence& run : out) {
            if (run.IsClosed()) {
                for (const CDPoint2D& p : run.GetPoints())
                    topCut = topCut || std::abs(p.y - 1) < 1e-9;
                continue;
            }
            ++passes;
            for (const CDPoint2D& p : run.GetPoints())
                EXPECT_GT(std::abs(p.y - 1), 1e-9) << "a pass along the top edge";
        }
        // Lines at 0.75, 0.5, 0.25; the bottom edge lies on a line too and gives no pass.
        EXPECT_EQ(passes, 3);
        EXPECT_EQ(topCut, boundary);
    }
}

TEST(ZigZagger, AlternatePassesRunBackAndForth)
{
    CZigZagger filler(CZigZagger::MODE_ALTERNATE, false, false, false, 1.0, 0.0, true);
    std::vector<CDPointSequence> out;
    filler.Generate(out, Region(Box(0, 0, 4, 2.5)), kTolerance, {});
    ASSERT_EQ(out.size(), 3U);
    const double expected[] = {1, -1, 1};
    for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(out[i].GetPoints().size(), 2U);
        EXPECT_EQ(std::copysign(1.0, out[i].GetPoints()[1].x - out[i].GetPoints()[0].x),
                  expected[i]);
        EXPECT_FALSE(out[i].IsClosed());
    }
    // Top down, centred in the height.
    EXPECT_NEAR(out[0].GetPoints()[0].y, 2.25, 1e-4);
    EXPECT_NEAR(out[2].GetPoints()[0].y, 0.25, 1e-4);
}

TEST(ZigZagger, LinesThroughAHoleGiveTwoPassesAndLinkedRunsStayOnTheirContour)
{
    const CDPolygonWithHoles region = Region(Box(0, 0, 4, 4), {Box(1.5, 1.5, 2.5, 2.5)});
    {
        CZigZagger filler(CZigZagger::MODE_LINE_ORDER, false, false, false, 0.2, 0.0, true);
        std::vector<CDPointSequence> out;
        filler.Generate(out, region, kTolerance, {});
        int throughHole = 0;
        for (const CDPointSequence& run : out)
            if (run.GetPoints()[0].y > 1.5 && run.GetPoints()[0].y < 2.5) ++throughHole;
        EXPECT_EQ(throughHole, 2 * 5);
    }
    CZigZagger filler(CZigZagger::MODE_ALTERNATE, false, false, true, 0.2, 0.0, true);
    std::vector<CDPointSequence> out;
    filler.Generate(out, region, kTolerance, {});
    EXPECT_GT(out.size(), 1U);
    for (const CDPointSequence& run : out) {
        const CDPoint2DArray& points = run.GetPoints();
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            // No move crosses the hole or leaves the outline.
            for (double t = 0; t <= 1.0; t += 0.05) {
                const double x = points[i].x + t * (points[i + 1].x - points[i].x);
                const double y = points[i].y + t * (points[i + 1].y - points[i].y);
                EXPECT_FALSE(x > 1.5 + 1e-9 && x < 2.5 - 1e-9 && y > 1.5 + 1e-9 && y < 2.5 - 1e-9);
                EXPECT_TRUE(x > -1e-9 && x < 4 + 1e-9 && y > -1e-9 && y < 4 + 1e-9);
            }
        }
    }
}

TEST(ZigZagger, AngleTurnsThePassesAndStartPointPlacesALine)
{
    CZigZagger filler(CZigZagger::MODE_LINE_ORDER, false, false, false, 0.3, 0.0, true);
    filler.SetAngle(std::numbers::pi / 2);
    filler.SetStartPoint(true, CDPoint2D(1.05, 7.0));
    std::vector<CDPointSequence> out;
    filler.Generate(out, Region(Box(0, 0, 3, 2)), kTolerance, {});
    ASSERT_FALSE(out.empty());
    bool throughStart = false;
    for (const CDPointSequence& run : out) {
        const CDPoint2DArray& points = run.GetPoints();
        EXPECT_NEAR(points[0].x, points[1].x, 1e-9) << "a vertical pass";
        EXPECT_NEAR(std::abs(points[0].y - points[1].y), 2.0, 1e-6);
        throughStart = throughStart || std::abs(points[0].x - 1.05) < 1e-9;
    }
    EXPECT_TRUE(throughStart);
}

TEST(ZigZagger, CrosshatchGivesPassesAlongThenAcrossThenOutlineAndHoles)
{
    CZigZagger filler(CZigZagger::MODE_LINE_ORDER, false, true, false, 0.5, 0.1, true);
    std::vector<CDPointSequence> out;
    filler.GenerateCrosshatch(out, Region(Box(0, 0, 4, 4), {Box(1.5, 1.5, 2.5, 2.5)}), kTolerance,
                              {});
    ASSERT_GE(out.size(), 4U);
    enum
    {
        Along,
        Across,
        Contour
    } phase = Along;
    int contours = 0;
    for (const CDPointSequence& run : out) {
        const CDPoint2DArray& points = run.GetPoints();
        if (run.IsClosed()) {
            phase = Contour;
            ++contours;
            continue;
        }
        ASSERT_NE(phase, Contour) << "a pass after the contours";
        const bool horizontal = std::abs(points[0].y - points[1].y) < 1e-9;
        if (phase == Along && !horizontal) phase = Across;
        EXPECT_EQ(horizontal, phase == Along);
    }
    EXPECT_EQ(contours, 2);
    // The offset region: outline shrunk by 0.1, hole grown by 0.1.
    double left = 10;
    for (const CDPoint2D& p : out[out.size() - 2].GetPoints())
        left = std::min(left, p.x);
    EXPECT_NEAR(left, 0.1, 1e-6);
}

}  // namespace
