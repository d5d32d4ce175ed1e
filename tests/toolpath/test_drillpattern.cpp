// The holes of a drill pattern, held as their pattern (CCutDrillHolesRep): each is cut as the same
// hole alone would be, by the road the one rule gives it, one hole at a time, its runs sharing one
// configuration; what a cut of many holes holds is what its meter counted; and a pattern of more
// holes than a cut may take is refused in holes, before any is made or where the count stops it.
#include "cuts/drillholes.h"
#include "generationfixture.h"
#include "support/allocatedbytes.h"
#include "toolpath/movemeter.h"
#include "writerfixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kOn = CCutToolPathConfig::LOCATION_ON_LINE;
constexpr int kSimple = CMillToolGeometry::PLUNGE_SIMPLE;
constexpr int kPecks = CMillToolGeometry::PLUNGE_CHIP_CLEAR;
constexpr int kRamp = CMillToolGeometry::PLUNGE_RAMP;

CGenerationTool Tool(int plungeType, bool useFinish = false)
{
    CGenerationTool tool;
    tool.plungeType = plungeType;
    tool.useFinish = useFinish;
    return tool;
}

// The grid of columns by rows holes `spacing` apart round the origin, turned by angle.
CDrillHoles Grid(int columns, int rows, double spacing, std::optional<double> angle = {})
{
    return CDrillHoles(CDrillHoles::CGrid{.origin = CDPoint2D(0, 0),
                                          .columns = columns,
                                          .rows = rows,
                                          .columnSpacing = spacing,
                                          .rowSpacing = spacing,
                                          .angle = angle});
}

// The closed polygon of a hole's circle as a shape cut hands it over: filled as the
// configuration, counter-clockwise.
CDPolygonWithHoles HoleCircle(const CDPoint2D& centre, double radius, bool filled)
{
    CDPolygonWithHoles polygon;
    polygon.SetClosedFilled(true, filled);
    CDCircle(centre, radius)
        .GetPolygon(polygon.GetOuter().GetPoints(), EToleranceKind::Machine, ELengthUnit::Inches,
                    false);
    polygon.SetOutlineWinding(CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
    return polygon;
}

// The pattern of the holes, plunged (no radius) or cut round by a circle of the radius.
std::shared_ptr<CCutDrillHolesRep> Pattern(const CCutToolPathConfig& config, CDrillHoles holes,
                                           std::optional<double> radius)
{
    auto rep = std::make_shared<CCutDrillHolesRep>(config, "Holes");
    rep->Holes = std::move(holes);
    if (radius) rep->Round = HoleCircle(CDPoint2D(0, 0), *radius, config.GetFilled());
    return rep;
}

struct CPatternCase
{
    const char* name;
    CGenerationTool tool;
    CDrillHoles holes;
    // None: plunged.
    std::optional<double> radius;
    bool filled = false;
    EPocketType pocket = EPocketType::Contour;
};

std::vector<CPatternCase> PatternCases()
{
    return {
        {"plunged", Tool(kSimple), Grid(4, 3, 0.6), {}},
        {"pecked and turned", Tool(kPecks), Grid(3, 3, 0.7, 0.35), {}},
        {"cut round", Tool(kSimple), Grid(3, 2, 0.9), 0.2},
        {"cut round with a finish pass, ramped", Tool(kRamp, true), Grid(2, 3, 1.1, -0.4), 0.25},
        {"pocketed by contours", Tool(kPecks), Grid(3, 2, 1.2), 0.4, true},
        {"pocketed by zig-zags", Tool(kSimple, true), Grid(2, 2, 1.5), 0.5, true,
         EPocketType::ZigZag},
    };
}

// Every hole of a pattern is cut as the same hole alone is, by the same road: the programs are
// the same to the byte. What the estimate says of plunged holes stays below what they make.
TEST(DrillPattern, EachHoleIsCutAsTheSameHoleAlone)
{
    for (const CPatternCase& c : PatternCases()) {
        SCOPED_TRACE(c.name);
        CGenerationWorld world(c.tool);
        CCutToolPathConfig config = world.Config(kOn, 0.6);
        config.SetFilled(c.filled);
        config.SetPocketType(c.pocket);
        const auto pattern = Pattern(config, c.holes, c.radius);
        const CToolPathGroupArray made = world.Generate(pattern);
        ASSERT_TRUE(world.pather->GetCutMessages().GetErrors().empty());

        CDPoint2DArray centres;
        c.holes.GetAll(centres);
        CToolPathGroupArray alone;
        if (!c.radius) {
            auto points = std::make_shared<CCutSingularPointRep>(config, "Holes");
            points->Points = centres;
            alone = world.Generate(points);
        } else {
            for (const CDPoint2D& centre : centres) {
                auto hole = std::make_shared<CCutPolygonRep>(config, "Hole");
                hole->Polygons.push_back(HoleCircle(centre, *c.radius, c.filled));
                const CToolPathGroupArray groups = world.Generate(hole);
                alone.insert(alone.end(), groups.begin(), groups.end());
            }
        }
        ASSERT_EQ(made.size(), alone.size());
        EXPECT_EQ(WriteProgram(*world.MakePather(), EProgramDialect::GCode, made),
                  WriteProgram(*world.MakePather(), EProgramDialect::GCode, alone));

        if (!c.radius) {
            // The plunges' estimate is the drill road's own: never above what is made.
            std::size_t counted = AllPoints(made).size();
            for (const CToolPathGroup& group : made)
                counted += group.finalRuns.size() * CMoveMeter::RUN_WEIGHT;
            EXPECT_LE(world.pather->EstimateMoves(*pattern, true), static_cast<double>(counted));
        }
    }
}

// The runs of a pattern share one configuration, however many holes it has; and the memory the
// runs of 40,000 plunged holes hold is what the meter counted of them, a few moves a hole, so
// that a million holes fit a cut's limit with room to spare.
TEST(DrillPattern, TheRunsOfAPatternHoldWhatTheMeterCounts)
{
    CGenerationWorld world(Tool(kSimple));
    for (const std::optional<double> radius : {std::optional<double>(), std::optional(0.1)}) {
        SCOPED_TRACE(radius ? "cut round" : "plunged");
        const CToolPathGroupArray made =
            world.Generate(Pattern(world.Config(kOn, 0.3), Grid(8, 5, 0.5), radius));
        ASSERT_FALSE(made.empty());
        const CCutToolPathConfig* shared = made.front().regularRuns.empty()
                                               ? made.front().finalRuns.front().config.get()
                                               : made.front().regularRuns.front().config.get();
        for (const CToolPathGroup& group : made)
            for (const auto* runs : {&group.regularRuns, &group.finalRuns})
                for (const CToolPathSequence& run : *runs)
                    EXPECT_EQ(run.config.get(), shared);
    }

    const int side = 200;
    auto holes = std::make_shared<CCutSingularPointRep>(world.Config(kOn, 0.3), "Holes");
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            holes->Points.push_back(CDPoint2D(i * 0.01, j * 0.01));
    const std::size_t before = AllocatedBytes();
    const CToolPathGroupArray made = world.Generate(holes);
    const std::size_t held = AllocatedBytes() - before;
    ASSERT_EQ(made.size(), 1U);
    const std::size_t runs = made.front().finalRuns.size();
    ASSERT_EQ(runs, static_cast<std::size_t>(side * side));
    const std::size_t counted = AllPoints(made).size() + runs * CMoveMeter::RUN_WEIGHT;
    EXPECT_LE(held, counted * sizeof(CToolPathPoint) * 5 / 4)
        << held / runs << " bytes a hole, " << counted / runs << " moves counted a hole";
    EXPECT_LE(counted, 4 * runs);
}

// The text of a refusal of passes in the cut messages, if any.
std::vector<std::string> Refusals(CToolPather& pather)
{
    return pather.CutErrorsRefusePassesOnly() ? pather.GetCutMessages().GetErrors()
                                              : std::vector<std::string>{};
}

// A pattern of more holes than a cut may take is refused in holes, not in depths of cut and
// stepovers, which do not make its moves: before any is made by the estimate, with about as many
// holes as would fit; where the count stops it, with the holes made whole before it stopped.
TEST(DrillPattern, APatternOfTooManyHolesIsRefusedInHoles)
{
    const std::string check = ": check the number of holes in its pattern and their spacing.  The "
                              "cut was skipped.";
    for (const std::optional<double> radius : {std::optional<double>(), std::optional(0.2)}) {
        SCOPED_TRACE(radius ? "cut round" : "plunged");
        CGenerationWorld world(Tool(kPecks));
        const CCutToolPathConfig config = world.Config(kOn, 0.5);

        // Before any is made: 25 million holes, where each fit is as the estimate judges it.
        const auto many = Pattern(config, Grid(5000, 5000, 0.01), radius);
        EXPECT_TRUE(world.Generate(many).empty());
        const std::vector<std::string> quick = Refusals(*world.pather);
        ASSERT_EQ(quick.size(), 1U)
            << testing::PrintToString(world.pather->GetCutMessages().GetErrors());
        const std::string opening = "The cut would drill 25000000 holes, more than the ";
        ASSERT_TRUE(quick.front().starts_with(opening)) << quick.front();
        EXPECT_TRUE(quick.front().ends_with(" or so of them that one cut may take" + check))
            << quick.front();
        const auto fit = static_cast<int>(std::stoul(quick.front().substr(opening.size())));
        EXPECT_LE(world.pather->EstimateMoves(*Pattern(config, Grid(fit, 1, 0.01), radius), true),
                  CToolPather::MAX_CUT_MOVES);
        EXPECT_GT(
            world.pather->EstimateMoves(*Pattern(config, Grid(fit + 1, 1, 0.01), radius), true),
            CToolPather::MAX_CUT_MOVES);

        // Where the count stops it: a limit of 9 holes and a half.
        const auto some = Pattern(config, Grid(6, 5, 0.5), radius);
        const CToolPathGroupArray free = world.Generate(some);
        // What the meter counts of each hole as it is made: its points, its runs' records and,
        // for a hole cut round, its group's record and the room its runs keep beyond their points.
        std::size_t counted = AllPoints(free).size();
        for (const CToolPathGroup& group : free)
            counted +=
                (group.regularRuns.size() + group.finalRuns.size()) * CMoveMeter::RUN_WEIGHT +
                (radius ? CMoveMeter::GROUP_WEIGHT + GetMoveWeight(GetRoomBeyondRuns(group)) : 0);
        world.pather->SetMoveLimit(counted * 19 / 60);
        EXPECT_TRUE(world.Generate(some).empty());
        EXPECT_EQ(Refusals(*world.pather),
                  std::vector<std::string>{"The cut would drill 30 holes, more than the 9 of them "
                                           "that one cut may take" +
                                           check});
    }
}

}  // namespace
