// A rapid move never puts the cutter into stock that no earlier feed move has cut: the programs
// of pockets and circles whose entries depend on what was cut before them, judged on the moves
// rs274 makes of them against the stock their own feed moves removed (support/clearedstock.h).
#include "generationfixture.h"
#include "support/clearedstock.h"
#include "support/rs274judge.h"
#include "writerfixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

namespace {

constexpr int kOn = CCutToolPathConfig::LOCATION_ON_LINE;
constexpr int kInside = CCutToolPathConfig::LOCATION_INSIDE;
constexpr int kOutside = CCutToolPathConfig::LOCATION_OUTSIDE;

using CMakeRep = std::function<std::shared_ptr<const CCutRepresentationBase>(CGenerationWorld&)>;

struct CRapidCase
{
    const char* name;
    CGenerationTool tool;
    ELengthUnit units;
    CMakeRep make;
};

void PrintTo(const CRapidCase& c, std::ostream* os)
{
    *os << c.name;
}

CCutterShape Cutter(const CGenerationTool& tool, double scale)
{
    CCutterShape cutter;
    cutter.radius = tool.diameter / 2 * scale;
    if (tool.endType == CMillToolGeometry::END_BALL) cutter.end = CCutterShape::EEnd::Ball;
    if (tool.endType == CMillToolGeometry::END_VBIT) {
        cutter.end = CCutterShape::EEnd::V;
        cutter.halfAngle = (90 - tool.angle) * std::numbers::pi / 180;
    }
    return cutter;
}

CDPoint2DArray RotatedRectangle(double cx, double cy, double width, double height, double angle)
{
    CDPoint2DArray points;
    for (const auto& [u, v] : {std::pair{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}) {
        const double x = u * width;
        const double y = v * height;
        points.emplace_back(cx + x * std::cos(angle) - y * std::sin(angle),
                            cy + x * std::sin(angle) + y * std::cos(angle));
    }
    return points;
}

std::shared_ptr<const CCutRepresentationBase> ZigZagPocket(CGenerationWorld& world, int location,
                                                           const CDPoint2DArray& outline,
                                                           double depth, double angle)
{
    CCutToolPathConfig config = world.Config(location, depth);
    config.SetFilled(true);
    config.SetPocketType(EPocketType::ZigZag);
    config.SetZigZagBoundary(true);
    config.SetUseConnectedPaths(true);
    config.SetZigZagAngle(angle);
    auto rep = CGenerationWorld::Profile(config, outline, true);
    rep->Polygons.front().SetClosedFilled(true, true);
    return rep;
}

// A zig-zag pocket whose pass lines islands break into pieces, cut in several levels: the
// pieces of a level are cut nearest first, each entered on itself as cut at the level above.
std::shared_ptr<const CCutRepresentationBase> ZigZagAroundIslands(CGenerationWorld& world,
                                                                  bool connect)
{
    const double s = world.scale;
    CCutToolPathConfig config = world.Config(kInside, 0.45 * s);
    config.SetFilled(true);
    config.SetPocketType(EPocketType::ZigZag);
    config.SetZigZagBoundary(true);
    config.SetUseConnectedPaths(connect);
    config.SetZigZagAngle(20);
    std::vector<CDPoint2DArray> islands;
    for (int i = 0; i < 3; ++i) {
        CDPoint2DArray island =
            RotatedRectangle((-1.5 + 1.5 * i) * s, (0.4 - 0.4 * i) * s, 0.6 * s, 0.9 * s, 0.3 * i);
        island.Reverse();
        islands.push_back(island);
    }
    auto rep = CGenerationWorld::Profile(config, RotatedRectangle(0, 0, 4.4 * s, 2.6 * s, 0), true,
                                         islands);
    rep->Polygons.front().SetClosedFilled(true, true);
    return rep;
}

std::shared_ptr<const CCutRepresentationBase>
ContourPocket(CGenerationWorld& world, int location, const CDPoint2DArray& outline, double depth)
{
    CCutToolPathConfig config = world.Config(location, depth);
    config.SetFilled(true);
    config.SetPocketType(EPocketType::Contour);
    // Every contour is a run of its own, entered on its own.
    config.SetUseConnectedPaths(false);
    auto rep = CGenerationWorld::Profile(config, outline, true);
    rep->Polygons.front().SetClosedFilled(true, true);
    return rep;
}

// A U of strokes thinner than the roughing's first step inward, whose gap is narrower than the
// roughing's first step outward: the roughing's only contour runs round the U with its gap
// bridged, and the tool on it reaches neither the gap nor the strokes' sides facing it.
CDPoint2DArray NarrowU(double scale)
{
    CDPoint2DArray points;
    for (const auto& [x, y] : {std::pair{0.0, 0.0},
                               {0.14, 0.0},
                               {0.14, 0.4},
                               {0.1, 0.4},
                               {0.1, 0.04},
                               {0.04, 0.04},
                               {0.04, 0.4},
                               {0.0, 0.4}})
        points.emplace_back(x * scale, y * scale);
    return points;
}

std::shared_ptr<const CCutRepresentationBase> CirclePocket(CGenerationWorld& world, double radius,
                                                           double depth)
{
    CCutToolPathConfig config = world.Config(kOn, depth);
    config.SetFilled(true);
    config.SetUseConnectedPaths(true);
    auto rep = std::make_shared<CCutCircleRep>(config, "Pocket");
    rep->Circle = CDCircle(CDPoint2D(1 * world.scale, -0.5 * world.scale), radius);
    return rep;
}

// A zig-zag pocket smaller than its finish width: the roughing region is empty, so only the
// finish lines and the wall are left to enter the stock.
CGenerationTool TinyPocketBall()
{
    CGenerationTool tool;
    tool.endType = CMillToolGeometry::END_BALL;
    tool.diameter = 0.125;
    tool.useFinish = true;
    tool.slotFinishDOC = 144;
    tool.slotFinishWOC = 40;
    return tool;
}

// A flat end whose walls are cut a narrow step from the outline and whose finish contours lie
// closer together than its roughing contours.
CGenerationTool NarrowWallFinishFlat()
{
    CGenerationTool tool;
    tool.diameter = 0.125;
    tool.useFinish = true;
    tool.slotDOC = 49;
    tool.slotFinishDOC = 40;
    tool.slotWOC = 61;
    tool.slotFinishWOC = 27.6;
    tool.edgeWOC = 20;
    return tool;
}

// A flat end whose finish lines lie far apart: a pocket a hair wider than the tool has room for
// a few finish lines across its middle and for no roughing at all.
CGenerationTool WideFinishLinesFlat()
{
    CGenerationTool tool;
    tool.diameter = 0.125;
    tool.useFinish = true;
    tool.slotDOC = 142;
    tool.slotFinishDOC = 42;
    tool.slotFinishWOC = 64.8;
    return tool;
}

// Finish lines wider apart than the roughing region's margin to the wall.
CGenerationTool WideFinishFlat()
{
    CGenerationTool tool;
    tool.endType = CMillToolGeometry::END_BALL;
    tool.useFinish = true;
    tool.slotDOC = 63;
    tool.slotWOC = 65;
    tool.slotFinishDOC = 103;
    tool.slotFinishWOC = 73.7;
    return tool;
}

CGenerationTool HalfInchVBit(int plungeType)
{
    CGenerationTool tool;
    tool.endType = CMillToolGeometry::END_VBIT;
    tool.angle = 60;
    tool.diameter = 0.5;
    tool.plungeType = plungeType;
    tool.slotDOC = 120;
    tool.edgeDOC = 50;
    return tool;
}

// A V end whose finish contours lie between the roughing contours, where a pointed end leaves a
// ridge standing above the roughing depth.
CGenerationTool RampedFinishingVBit()
{
    CGenerationTool tool;
    tool.endType = CMillToolGeometry::END_VBIT;
    tool.angle = 58.5;
    tool.diameter = 0.375;
    tool.plungeType = CMillToolGeometry::PLUNGE_RAMP;
    tool.rampAngle = 34;
    tool.useFinish = true;
    tool.slotDOC = 140;
    tool.slotFinishDOC = 25;
    tool.slotWOC = 90;
    tool.slotFinishWOC = 20;
    return tool;
}

// A narrow V end whose wall finish is wider than the circle less its centre ring: no level ring
// fits outside the centre, so the wall passes have only the centre ring to start from.
CGenerationTool WideWallFinishVBit()
{
    CGenerationTool tool;
    tool.endType = CMillToolGeometry::END_VBIT;
    tool.angle = 51;
    tool.diameter = 0.1875;
    tool.plungeType = CMillToolGeometry::PLUNGE_RAMP;
    tool.rampAngle = 31;
    tool.useFinish = true;
    tool.edgeDOC = 25;
    tool.edgeWOC = 46;
    return tool;
}

CGenerationTool FinishingFlat(int plungeType)
{
    CGenerationTool tool;
    tool.useFinish = true;
    tool.plungeType = plungeType;
    tool.rampAngle = 12;
    return tool;
}

std::string Describe(const CResultWMessages& messages)
{
    std::string text;
    for (const std::string& error : messages.GetErrors())
        text += "error: " + error + "\n";
    for (const std::string& warning : messages.GetWarnings())
        text += "warning: " + warning + "\n";
    return text;
}

// A ring held by tall ramped tabs, its passes starting on a tab's ramp: the start of each pass
// lies higher than its level, and higher at a level than at the next. Beside the ring (location
// outside) the path starts elsewhere and the tabs are carried onto it.
std::shared_ptr<const CCutRepresentationBase> RampTabbedRing(CGenerationWorld& world, double radius,
                                                             int location = kOn)
{
    const double s = world.scale;
    CCutToolPathConfig config = world.Config(location, 0.6 * s);
    config.SetUseTabs(true, true);
    config.GetTabHolders().SetHeight(0.6 * s);
    config.GetTabHolders().SetLength(0.15 * s);
    config.GetTabHolders().SetType(CToolPathTabHolders::TAB_RAMPED_TOP);
    for (const double position : {6.4, 30.0, 55.0, 80.0})
        config.GetTabHolders().AddPosition(0, 0, position);
    CDPoint2DArray ring;
    for (int i = 0; i < 48; ++i) {
        const double angle = 2 * std::numbers::pi * i / 48;
        ring.emplace_back(radius * s * std::cos(angle), radius * s * std::sin(angle));
    }
    return CGenerationWorld::Profile(config, ring, true);
}

const CRapidCase kCases[] = {
    {"TinyZigZagPocketWithFinishPasses", TinyPocketBall(), ELengthUnit::Inches,
     [](CGenerationWorld& w) {
         return ZigZagPocket(w, kOn, RotatedRectangle(-0.35, 2.48, 0.058, 0.044, 0.134), 0.653,
                             27.8);
     }},
    {"SquareZigZagPocketWithWideFinishLines", WideFinishFlat(), ELengthUnit::Millimetres,
     [](CGenerationWorld& w) {
         return ZigZagPocket(w, kInside, RotatedRectangle(0, 0, 25.4, 25.4, 0), 14.2, 0);
     }},
    {"ZigZagPocketWithFinishRampedIn", FinishingFlat(CMillToolGeometry::PLUNGE_RAMP),
     ELengthUnit::Inches,
     [](CGenerationWorld& w) {
         return ZigZagPocket(w, kInside, RotatedRectangle(0, 0, 2, 1.2, 0.3), 0.6, 45);
     }},
    // The pocket's middle is a sliver narrower than the generator's point tolerance, so its
    // finish contour is dropped; its finish lines have nothing cut beside them.
    {"ZigZagPocketAHairWiderThanTheTool", WideFinishLinesFlat(), ELengthUnit::Inches,
     [](CGenerationWorld& w) {
         return ZigZagPocket(w, kInside, RotatedRectangle(0.3, -0.2, 0.1253, 0.375, 0), 0.5, 30);
     }},
    {"ZigZagPiecesAroundIslandsInLevels", FinishingFlat(CMillToolGeometry::PLUNGE_SIMPLE),
     ELengthUnit::Millimetres, [](CGenerationWorld& w) { return ZigZagAroundIslands(w, false); }},
    {"LinkedZigZagRunsAroundIslandsRampedIn", FinishingFlat(CMillToolGeometry::PLUNGE_RAMP),
     ELengthUnit::Inches, [](CGenerationWorld& w) { return ZigZagAroundIslands(w, true); }},
    {"RingStartingOnATabRamp", CGenerationTool{}, ELengthUnit::Inches,
     [](CGenerationWorld& w) { return RampTabbedRing(w, 1.0); }},
    {"RingStartingOnATabRampWithFinish", FinishingFlat(CMillToolGeometry::PLUNGE_RAMP),
     ELengthUnit::Millimetres, [](CGenerationWorld& w) { return RampTabbedRing(w, 1.0); }},
    {"TabbedRingOutsideWithFinish", FinishingFlat(CMillToolGeometry::PLUNGE_RAMP),
     ELengthUnit::Inches, [](CGenerationWorld& w) { return RampTabbedRing(w, 1.0, kOutside); }},
    {"CirclePocketOfAVBitPecked", HalfInchVBit(CMillToolGeometry::PLUNGE_CHIP_CLEAR),
     ELengthUnit::Millimetres, [](CGenerationWorld& w) { return CirclePocket(w, 9.0, 7.5); }},
    {"CirclePocketOfAVBitPlunged", HalfInchVBit(CMillToolGeometry::PLUNGE_SIMPLE),
     ELengthUnit::Inches, [](CGenerationWorld& w) { return CirclePocket(w, 0.4, 0.3); }},
    {"ContourPocketOfAVBitWithFinishBetweenRoughingContours", RampedFinishingVBit(),
     ELengthUnit::Millimetres,
     [](CGenerationWorld& w) {
         return ContourPocket(w, kInside, RotatedRectangle(0, 0, 25.6, 22, 0.62), 15);
     }},
    {"ContourPocketOutsideANarrowU", NarrowWallFinishFlat(), ELengthUnit::Inches,
     [](CGenerationWorld& w) { return ContourPocket(w, kOutside, NarrowU(w.scale), 0.6); }},
    {"ContourPocketOutsideANarrowUInMillimetres", NarrowWallFinishFlat(), ELengthUnit::Millimetres,
     [](CGenerationWorld& w) { return ContourPocket(w, kOutside, NarrowU(w.scale), 15); }},
    {"CirclePocketOfAVBitWithWallsStartingOnTheCentreRing", WideWallFinishVBit(),
     ELengthUnit::Millimetres, [](CGenerationWorld& w) { return CirclePocket(w, 2.45, 15.5); }},
    {"CirclePocketWithFinishRampedIn", FinishingFlat(CMillToolGeometry::PLUNGE_RAMP),
     ELengthUnit::Millimetres, [](CGenerationWorld& w) { return CirclePocket(w, 20, 12); }},
    {"CirclePocketWithFinishPecked", FinishingFlat(CMillToolGeometry::PLUNGE_CHIP_CLEAR),
     ELengthUnit::Inches, [](CGenerationWorld& w) { return CirclePocket(w, 0.6, 0.5); }},
};

class RapidSafety : public ::testing::TestWithParam<CRapidCase>
{};

TEST_P(RapidSafety, EveryRapidStaysInStockAlreadyCut)
{
    const CRapidCase& c = GetParam();
    CGenerationWorld world(c.tool, c.units);
    const auto groups = world.Generate(c.make(world));
    ASSERT_FALSE(groups.empty()) << Describe(world.pather->GetCutMessages());
    const std::string program = WriteProgram(*world.pather, EProgramDialect::GCode, groups);
    std::vector<CRs274Move> moves;
    ASSERT_TRUE(InterpretWithRs274(program, {1}, moves));
    // The top of the stock is the program's zero; the judge allows for the printed digits.
    const double tolerance = 0.002 * world.scale;
    EXPECT_TRUE(RapidsStayInClearedStock(moves, {{0, Cutter(c.tool, world.scale)}}, 0.0, tolerance))
        << program;
}

INSTANTIATE_TEST_SUITE_P(Programs, RapidSafety, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Rings smaller than the program's resolution: a full circle whose printed centre offsets round
// to nothing is refused by controllers as a zero-radius arc, so it is never written as one.
TEST(RapidSafety, RingsBelowTheResolutionAreNoZeroRadiusArcs)
{
    for (const ELengthUnit units : {ELengthUnit::Inches, ELengthUnit::Millimetres}) {
        for (const double radiusInches : {0.00002, 0.0003, 0.0009}) {
            SCOPED_TRACE(radiusInches);
            CGenerationWorld world(FinishingFlat(CMillToolGeometry::PLUNGE_SIMPLE), units);
            auto rep =
                std::make_shared<CCutCircleRep>(world.Config(kOn, 0.2 * world.scale), "Tiny ring");
            rep->Circle = CDCircle(CDPoint2D(-0.013 * world.scale, -1.326 * world.scale),
                                   radiusInches * world.scale);
            const auto groups = world.Generate(rep);
            ASSERT_FALSE(groups.empty());
            const std::string program = WriteProgram(*world.pather, EProgramDialect::GCode, groups);
            std::vector<CRs274Move> moves;
            EXPECT_TRUE(InterpretWithRs274(program, {1}, moves)) << program;
            // The tool still goes down to the ring's depth where the ring is.
            double deepest = 0.0;
            for (const CRs274Move& move : moves)
                deepest = std::min(deepest, move.z);
            EXPECT_NEAR(deepest, -0.2 * world.scale, 1e-3 * world.scale);
        }
    }
}

// The judge itself, on moves written out by hand: a slot cut 0.5 deep from (0, 0) to (2, 0) by a
// flat, ball or V end of radius 0.125, then one rapid of the same cutter. A rapid is clear only
// where the whole cutter stays within the slot or above the stock.
struct CJudgedRapid
{
    const char* name;
    CCutterShape::EEnd end;
    double x;
    double y;
    double z;
    bool clear;
};

class RapidJudge : public ::testing::TestWithParam<CJudgedRapid>
{};

TEST_P(RapidJudge, PassesRapidsOnlyWithinTheCutStock)
{
    const CJudgedRapid& c = GetParam();
    CCutterShape cutter;
    cutter.end = c.end;
    cutter.radius = 0.125;
    cutter.halfAngle = std::numbers::pi / 6;
    const auto move = [](CRs274Move::EKind kind, double x, double y, double z) {
        CRs274Move made;
        made.kind = kind;
        made.x = x;
        made.y = y;
        made.z = z;
        made.tool = 1;
        return made;
    };
    using K = CRs274Move::EKind;
    const std::vector<CRs274Move> moves{move(K::Rapid, 0, 0, 0.2), move(K::Feed, 0, 0, -0.5),
                                        move(K::Feed, 2, 0, -0.5), move(K::Feed, 2, 0, 0.2),
                                        move(K::Rapid, 1, 0, 0.2), move(K::Rapid, c.x, c.y, c.z)};
    EXPECT_EQ(static_cast<bool>(RapidsStayInClearedStock(moves, {{1, cutter}}, 0.0, 0.002)),
              c.clear);
}

const CJudgedRapid kJudgedRapids[] = {
    {"FlatDownTheSlot", CCutterShape::EEnd::Flat, 1, 0, -0.45, true},
    {"FlatOnTheSlotFloor", CCutterShape::EEnd::Flat, 1.5, 0, -0.5, true},
    {"FlatAcrossAboveTheStock", CCutterShape::EEnd::Flat, 5, 3, 0.1, true},
    {"FlatBelowTheFloor", CCutterShape::EEnd::Flat, 1, 0, -0.6, false},
    {"FlatHalfOverTheWall", CCutterShape::EEnd::Flat, 1, 0.1, -0.3, false},
    {"FlatBesideTheSlot", CCutterShape::EEnd::Flat, 1, 0.5, -0.1, false},
    {"FlatPastTheSlotEnd", CCutterShape::EEnd::Flat, 2.2, 0, -0.3, false},
    {"BallDownTheSlot", CCutterShape::EEnd::Ball, 1, 0, -0.45, true},
    {"BallHalfOverTheWall", CCutterShape::EEnd::Ball, 1, 0.1, -0.3, false},
    {"VDownTheSlot", CCutterShape::EEnd::V, 1, 0, -0.45, true},
    {"VBelowTheFloor", CCutterShape::EEnd::V, 1, 0, -0.55, false},
};

INSTANTIATE_TEST_SUITE_P(HandWritten, RapidJudge, ::testing::ValuesIn(kJudgedRapids),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
