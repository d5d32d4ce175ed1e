/*
 * Runs table-driven checks of how flags, units, origins, tools and surfaces become the numbers a
 * tool path is made of. The point, group and move rate tests need no pather. The others build a
 * CWriterWorld, put tools or machine settings into it, then call MakePather and read limits, the
 * output matrix, runs or adjusted points from the result. Where a loop walks a table, SCOPED_TRACE
 * reports the row, so a failure can be traced to its input.
 */
#include "toolpath/adjustmentsurface.h"
#include "toolpath/toolpather.h"
#include "writerfixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using P = CToolPathPoint;

// The bits 0x070 give the style and stay out of the kind, as do 0x200 and whatever lies above the
// low 16 bits. The style is not the number those bits form: the highest one set decides, 0x040
// giving 3 and 0x020 giving 1 before 0x010 gives 2. So 0x1FF splits into kind 0x18F and style 3.
TEST(ToolPathPoint, MoveKindAndStyle)
{
    struct
    {
        int flags;
        int kind;
        int style;
    } const cases[] = {
        {0x000, 0, 0},     {0x010, 0, 2},     {0x030, 0, 1},     {0x070, 0, 3},
        {0x204, 0x004, 0}, {0x08F, 0x08F, 0}, {0x1FF, 0x18F, 3}, {0x10204, 0x004, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        P point;
        point.SetFlags(c.flags);
        // Starting at -1, which no row expects, exposes an output the call leaves unwritten.
        int kind = -1;
        int style = -1;
        point.GetMoveKind(kind, style);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(style, c.style);
    }
}

// Kind and style are looked for separately, so they may come from different points. With 0x002
// followed by 0x040 the kind comes from point 0 and the style from point 1, and the index reported
// is 0. An empty run still writes zeros to all three outputs.
TEST(ToolPathPoint, FirstMoveKindsOfARun)
{
    struct
    {
        const char* name;
        CToolPathPointsArray run;
        int found;
        int kind;
        int style;
    } const cases[] = {
        {"empty", {}, 0, 0, 0},
        {"both on one point", {P(0, 0, 0), P(0, 0, 0, 0x024), P(0, 0, 0, 0x012)}, 1, 0x004, 1},
        {"on different points", {P(0, 0, 0, 0x002), P(0, 0, 0, 0x040)}, 0, 0x002, 3},
        {"no style", {P(0, 0, 0, 0x008), P(0, 0, 0)}, 0, 0x008, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int found = -1;
        int kind = -1;
        int style = -1;
        c.run.GetFirstMoveKinds(found, kind, style);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(style, c.style);
    }
    CToolPathGroup group;
    EXPECT_TRUE(group.IsEmpty());
    // A run without any points is enough to make the group non-empty. RemoveAll has to clear both
    // lists, which is why each holds a run before the call.
    group.roughingToolRuns.emplace_back();
    EXPECT_FALSE(group.IsEmpty());
    group.finalRuns.emplace_back();
    group.RemoveAll();
    EXPECT_TRUE(group.IsEmpty());
}

// The limits are fixed lengths converted to the part's unit: 0.0005 inch becomes 0.0005 * 25.4 =
// 0.0127 mm.
TEST(ToolPather, LimitsInThePartUnit)
{
    struct
    {
        ELengthUnit units;
        int digits;
        double pointTolerance;
        double minOffset;
        double minHalfCutWidth;
        // Depends on the output digits too: two digits raise it from 0.005 to 0.05, while a fourth
        // digit does not lower it below 0.005.
        double approach;
        // Negative because z is a depth, so the safe height lies above the surface.
        double safeZ;
    } const cases[] = {
        {ELengthUnit::Inches, 3, 0.0005, 0.005, 0.01, 0.005, -0.5},
        {ELengthUnit::Inches, 2, 0.0005, 0.005, 0.01, 0.05, -0.5},
        {ELengthUnit::Inches, 4, 0.0005, 0.005, 0.01, 0.005, -0.5},
        {ELengthUnit::Millimetres, 3, 0.0127, 0.127, 0.254, 0.127, -12.7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        CWriterWorld world(c.units);
        world.machine.SetPositionSignificantDigits(c.digits);
        const auto pather = world.MakePather();
        EXPECT_DOUBLE_EQ(pather->GetPointTolerance(), c.pointTolerance);
        EXPECT_DOUBLE_EQ(pather->GetMinDepthRange(), c.pointTolerance);
        EXPECT_DOUBLE_EQ(pather->GetMinOffset(), c.minOffset);
        EXPECT_DOUBLE_EQ(pather->GetMinHalfCutWidth(), c.minHalfCutWidth);
        EXPECT_DOUBLE_EQ(pather->GetApproachClearance(), c.approach);
        EXPECT_DOUBLE_EQ(pather->GetSafeZ(), c.safeZ);
    }
}

// Internal coordinates (origin at the part's centre, z a depth) to program coordinates, on a
// 10 by 6 part 0.75 thick.
TEST(ToolPather, OutputTransform)
{
    struct
    {
        const char* name;
        // Selects the point that becomes program zero. The part's centre is half its size away, so
        // it comes out at (5, 3) from the lower left and at (-5, -3) from the upper right.
        int originType;
        // With 0 a depth only changes sign, 0.25 giving -0.25; with 1 the thickness is added, so
        // the top surface comes out at 0.75.
        int zOrigin;
        // The rotation rows use the centre origin, so no shift mixes with the turn.
        EAxesRotation rotation;
        ELengthUnit output;
        CDPoint3D in;
        CDPoint3D out;
    } const cases[] = {
        {"lower left", 2, 0, EAxesRotation::None, ELengthUnit::Inches, {0, 0, 0}, {5, 3, 0}},
        {"bottom zero", 2, 1, EAxesRotation::None, ELengthUnit::Inches, {0, 0, 0}, {5, 3, 0.75}},
        {"depth", 2, 0, EAxesRotation::None, ELengthUnit::Inches, {0, 0, 0.25}, {5, 3, -0.25}},
        {"upper left", 0, 0, EAxesRotation::None, ELengthUnit::Inches, {0, 0, 0}, {5, -3, 0}},
        {"upper right", 1, 0, EAxesRotation::None, ELengthUnit::Inches, {0, 0, 0}, {-5, -3, 0}},
        {"lower right", 3, 0, EAxesRotation::None, ELengthUnit::Inches, {0, 0, 0}, {-5, 3, 0}},
        {"centre", 4, 0, EAxesRotation::None, ELengthUnit::Inches, {1, 2, 0}, {1, 2, 0}},
        {"minus 90", 4, 0, EAxesRotation::Minus90, ELengthUnit::Inches, {1, 0, 0}, {0, -1, 0}},
        {"plus 90", 4, 0, EAxesRotation::Plus90, ELengthUnit::Inches, {1, 0, 0}, {0, 1, 0}},
        {"to mm",
         4,
         0,
         EAxesRotation::None,
         ELengthUnit::Millimetres,
         {1, 0, 0.5},
         {25.4, 0, -12.7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CWriterWorld world(ELengthUnit::Inches, c.originType, c.zOrigin);
        const auto pather = world.MakePather(c.output, c.rotation);
        // The matrix changes the point in place, so it works on a copy of the constant row.
        CDPoint3D p = c.in;
        pather->GetOutputMatrix().TransformPoint3D(p);
        EXPECT_NEAR(p.x, c.out.x, 1e-6);
        EXPECT_NEAR(p.y, c.out.y, 1e-6);
        EXPECT_NEAR(p.z, c.out.z, 1e-6);
    }
}

// Three sequences use two tools, since an empty tool name resolves to tool 1. The runs follow the
// order in which GetRun first meets each tool, here 2 before 1, not the order of the tool list.
TEST(ToolPather, RunsPerToolInOrderOfFirstUse)
{
    CWriterWorld world;
    world.AddTool({"2", "2", "Other"});
    const auto pather = world.MakePather();
    const auto second = world.Sequence("2", {});
    const auto byDefault = world.Sequence("", {});
    const auto first = world.Sequence("1", {});
    CToolPathRun& a = pather->GetRun(*second.config);
    EXPECT_FALSE(a.HasExtent());
    // The empty box is inside out, so the first point compared with it replaces both limits.
    EXPECT_EQ(a.xMin, std::numeric_limits<double>::max());
    EXPECT_EQ(a.xMax, -std::numeric_limits<double>::max());
    // Written through the reference and read back by a second lookup below, which proves that
    // GetRun returns the stored run and not a copy.
    a.distance = 3;
    EXPECT_EQ(&pather->GetRun(*byDefault.config), &pather->GetRun(*first.config));
    EXPECT_EQ(pather->GetRun(*second.config).distance, 3);
    ASSERT_EQ(pather->GetRuns().size(), 2u);
    EXPECT_EQ(pather->GetRuns()[0].toolID, "2");
    EXPECT_EQ(pather->GetRuns()[1].toolID, "1");
}

// The feed rate is 30 and the plunge rate 10. On a ramp the vertical part of the speed is held to
// the plunge rate going down and to the feed rate going up. Over 3 across and 4 deep the path is 5
// long, so down gives 10 * 5 / 4 = 12.5 and up gives 30 * 5 / 4 = 37.5.
TEST(ToolPather, RampRates)
{
    struct
    {
        const char* name;
        int kind;
        CToolPathPointsArray run;
        // When false, the rate must be left as it was, hence the -1 in those rows.
        bool answers;
        double rate;
    } const cases[] = {
        {"down 3 across 4 deep", P::RAMP, {P(0, 0, 0), P(3, 0, 4)}, true, 12.5},
        {"up the same", P::RAMP, {P(3, 0, 4), P(0, 0, 0)}, true, 37.5},
        {"vertical down", P::RAMP, {P(0, 0, 0), P(0, 0, 1)}, true, 10},
        {"horizontal", P::RAMP, {P(0, 0, 1), P(1, 0, 1)}, true, 30},
        {"skips a repeated point", P::RAMP, {P(0, 0, 0), P(0, 0, 0), P(3, 0, 4)}, true, 12.5},
        {"no later point", P::RAMP, {P(0, 0, 0), P(0, 0, 0)}, false, -1},
        {"plunge", P::PLUNGE, {P(0, 0, 0)}, true, 10},
        {"feed", P::FEED, {P(0, 0, 0)}, true, 30},
        {"circle", P::CIRCLE_CW, {P(0, 0, 0)}, true, 30},
        {"rapid", P::RAPID, {P(0, 0, 0)}, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double rate = -1;
        EXPECT_EQ(CToolPather::GetMoveRate(rate, 30, 10, c.kind, c.run, 0), c.answers);
        EXPECT_DOUBLE_EQ(rate, c.rate);
    }
}

// Covers three situations: no surface, a tool without a ball end, and a ball end both on and
// beyond the surface.
TEST(ToolPather, AdjustToSurface)
{
    CWriterWorld world;
    world.AddTool({"ball", "5", "Ball", 30, 10, 10000, CMillToolGeometry::END_BALL, 1, 0.5});
    const CCutToolPathConfig flat = *world.Sequence("1", {}).config;
    const CCutToolPathConfig ball = *world.Sequence("ball", {}).config;
    const P point(1, 0, 0.2, P::FEED);

    // Without a surface nothing moves and nothing is said.
    const auto plain = world.MakePather();
    EXPECT_EQ(plain->AdjustToSurface(point, flat), point);
    EXPECT_FALSE(plain->GetCutMessages().HasMessages());

    auto surface = std::make_shared<CAdjustmentSurface>();
    ASSERT_TRUE(surface->SetHemisphere(2).Succeeded());
    const auto pather = world.MakePather(ELengthUnit::Inches, EAxesRotation::None, surface);
    (void)pather->AdjustToSurface(point, flat);
    (void)pather->AdjustToSurface(point, flat);
    // Two calls with the flat tool leave one warning, so repeats are not added again.
    EXPECT_EQ(pather->GetCutMessages().GetWarnings(),
              std::vector<std::string>{"Using a non ball end tool with and adjusted surface."});

    // The ball (diameter 0.5) touches the dome along its normal: its centre lies r above the tip.
    const double r = 0.25;
    const P adjusted = pather->AdjustToSurface(point, ball);
    CDPoint3D normal;
    ASSERT_TRUE(surface->GetNormal(1, 0, normal));
    // Worked out independently of the pather: z starts at 0.2 + 0.25 = 0.45, then the point moves
    // 0.25 along the normal.
    const CDPoint3D expected = CDPoint3D(1, 0, 0.2 + r) + normal * r;
    EXPECT_NEAR(adjusted.GetDistance(expected), 0, 1e-12);
    EXPECT_EQ(adjusted.GetFlags(), P::FEED);
    // At the top the normal points straight down: the tip stays.
    EXPECT_NEAR(pather->AdjustToSurface(P(0, 0, 0.2), ball).GetDistance(P(0, 0, 0.2)), 0, 1e-12);

    (void)pather->AdjustToSurface(P(3, 0, 0), ball);
    // This warning is kept in a different list from the one about the tool's end.
    EXPECT_EQ(pather->GetWarnings().GetWarnings(),
              std::vector<std::string>{"The toolPath has gone outside of the defined adjustment "
                                       "surface area, be very careful."});
}

}  // namespace
