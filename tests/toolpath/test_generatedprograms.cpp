// Machine programs made from generated runs: every one must satisfy a real G-code interpreter,
// keep the tool within the stock (plus its radius) and make its rapid moves only through stock
// already cut.
#include "generationfixture.h"
#include "support/clearedstock.h"
#include "support/rs274judge.h"
#include "writerfixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using P = CToolPathPoint;
constexpr int kOn = CCutToolPathConfig::LOCATION_ON_LINE;
constexpr int kInside = CCutToolPathConfig::LOCATION_INSIDE;
constexpr int kOutside = CCutToolPathConfig::LOCATION_OUTSIDE;

using CMakeRep = std::function<std::shared_ptr<const CCutRepresentationBase>(CGenerationWorld&)>;

// The representation is made by a function because it needs the world's config and scale, and the
// world exists only once the test runs, long after the table of cases is filled.
struct CProgramCase
{
    const char* name;
    CGenerationTool tool;
    ELengthUnit units;
    CMakeRep make;
};

// The plunge type picks the entry moves under test; the ramp angle matters to the ramped cases.
CGenerationTool Tool(int plungeType, bool useFinish = false)
{
    CGenerationTool tool;
    tool.plungeType = plungeType;
    tool.useFinish = useFinish;
    tool.rampAngle = 15;
    return tool;
}

class GeneratedProgram : public ::testing::TestWithParam<CProgramCase>
{};

// Checks the same run twice: first as generated points against the limits of the stock, then as
// the moves an interpreter reads back from the written program. The second half catches faults
// that arise in the writing, such as a rapid placed too deep.
TEST_P(GeneratedProgram, PassesTheInterpreterAndStaysOnTheStock)
{
    const CProgramCase& c = GetParam();
    CGenerationWorld world(c.tool, c.units);
    const auto groups = world.Generate(c.make(world));
    ASSERT_FALSE(groups.empty());
    EXPECT_FALSE(world.pather->GetCutMessages().Failed());
    // The tool's centre may leave the stock by its radius when it cuts along an edge; the small
    // extra absorbs rounding.
    const double reach = world.ToolRadius() + 1e-9;
    for (const P& point : AllPoints(groups)) {
        // The stock reaches 5 by 3 either side of the origin and is 0.75 thick. These figures are
        // multiplied by world.scale so that one set serves both units.
        EXPECT_LE(std::abs(point.x), 5 * world.scale + reach);
        EXPECT_LE(std::abs(point.y), 3 * world.scale + reach);
        EXPECT_GE(point.z, -1e-12);
        EXPECT_LE(point.z, 0.75 * world.scale);
    }
    const std::string program = WriteProgram(*world.pather, EProgramDialect::GCode, groups);
    std::vector<CRs274Move> moves;
    // Stops here on a refused program, since the moves read from it would say nothing about the
    // rapids.
    ASSERT_TRUE(InterpretWithRs274(program, {1}, moves));
    CCutterShape cutter;
    cutter.radius = world.ToolRadius();
    EXPECT_TRUE(RapidsStayInClearedStock(moves, {{0, cutter}}, 0.0, 0.002 * world.scale));
}

// An outline cut from outside through the full 0.75 of the stock, with four tabs left standing.
// Its corner at (0, 1) points inwards, so the offset path has to cope with a concave corner as
// well as convex ones. At 4.8 and 2.8 the outline leaves 0.2 of stock around it for the tool.
std::shared_ptr<const CCutRepresentationBase> TabbedOutline(CGenerationWorld& world, int tabType)
{
    const double s = world.scale;
    CCutToolPathConfig config = world.Config(kOutside, 0.75 * s);
    config.SetUseTabs(true, true);
    config.GetTabHolders().SetHeight(0.2 * s);
    config.GetTabHolders().SetLength(0.4 * s);
    config.GetTabHolders().SetType(tabType);
    for (const double position : {0.0, 25.0, 50.0, 75.0})
        config.GetTabHolders().AddPosition(0, 0, position);
    return CGenerationWorld::Profile(config,
                                     CDPoint2DArray{{-4.8 * s, -2.8 * s},
                                                    {4.8 * s, -2.8 * s},
                                                    {4.8 * s, 2.8 * s},
                                                    {0, 1 * s},
                                                    {-4.8 * s, 2.8 * s}},
                                     true);
}

const CProgramCase kPrograms[] = {
    {"TabbedOutsideProfile", Tool(CMillToolGeometry::PLUNGE_SIMPLE), ELengthUnit::Inches,
     [](CGenerationWorld& w) { return TabbedOutline(w, CToolPathTabHolders::TAB_FLAT_TOP); }},
    {"RampedTabsRampedEntries", Tool(CMillToolGeometry::PLUNGE_RAMP), ELengthUnit::Inches,
     [](CGenerationWorld& w) { return TabbedOutline(w, CToolPathTabHolders::TAB_RAMPED_TOP); }},
    {"PeckedTabsMillimetres", Tool(CMillToolGeometry::PLUNGE_CHIP_CLEAR), ELengthUnit::Millimetres,
     [](CGenerationWorld& w) { return TabbedOutline(w, CToolPathTabHolders::TAB_FLAT_TOP); }},
    {"InsideWithHoleAndFinish", Tool(CMillToolGeometry::PLUNGE_RAMP, true), ELengthUnit::Inches,
     [](CGenerationWorld& w) {
         // The 2 by 2 hole is reversed so that it runs the opposite way round to the outline, both
         // being built by the same helper.
         return CGenerationWorld::Profile(w.Config(kInside, 0.5), Rectangle(-3, -2, 3, 2), true,
                                          {CDPoint2DArray(Rectangle(-1, -1, 1, 1)).Reverse()});
     }},
    {"OpenLinePecked", Tool(CMillToolGeometry::PLUNGE_CHIP_CLEAR), ELengthUnit::Inches,
     [](CGenerationWorld& w) {
         return CGenerationWorld::Profile(w.Config(kOn, 0.4),
                                          CDPoint2DArray{{-4, -2}, {0, 2}, {4, -2}}, false);
     }},
    {"Drill", Tool(CMillToolGeometry::PLUNGE_CHIP_CLEAR), ELengthUnit::Inches,
     [](CGenerationWorld& w) {
         auto rep = std::make_shared<CCutSingularPointRep>(w.Config(kOn, 0.6), "Holes");
         // The middle hole is listed last. Whatever order they are drilled in, the hops between
         // holes cross stock that has not been cut, so a rapid that stayed down would be caught.
         rep->Points = {{-4, -2}, {4, 2}, {0, 0}};
         return rep;
     }},
    {"CircleRampedRings", Tool(CMillToolGeometry::PLUNGE_RAMP, true), ELengthUnit::Inches,
     [](CGenerationWorld& w) {
         auto rep = std::make_shared<CCutCircleRep>(w.Config(kOn, 0.4), "Circle");
         // Not filled, so the circle itself is followed, at a depth that leaves material below it.
         rep->Circle = CDCircle(CDPoint2D(1, 0.5), 1.5);
         return rep;
     }},
    {"CirclePocket", Tool(CMillToolGeometry::PLUNGE_RAMP, true), ELengthUnit::Millimetres,
     [](CGenerationWorld& w) {
         // The numbers in this case are given directly in millimetres and not multiplied by the
         // scale, so switching its unit means choosing new ones. The circle reaches x = -50 and y
         // = 40.
         CCutToolPathConfig config = w.Config(kOn, 10);
         // Being filled is what turns the circle from a line to follow into an area to clear.
         config.SetFilled(true);
         config.SetUseConnectedPaths(true);
         auto rep = std::make_shared<CCutCircleRep>(config, "Pocket");
         rep->Circle = CDCircle(CDPoint2D(-20, 10), 30);
         return rep;
     }},
};

INSTANTIATE_TEST_SUITE_P(Programs, GeneratedProgram, ::testing::ValuesIn(kPrograms),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
