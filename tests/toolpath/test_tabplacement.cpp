// Holding tabs stand where the user put them on the cut's outline, also when the tool runs beside
// the outline on a path of another length and start. Measured on the moves a controller makes of
// the program (rs274): every stretch the tool runs at the tabs' top is centred on a tab's point
// carried onto the tool's path, and is as long as the tab plus the cutter's width.
#include "cuts/circlecut.h"
#include "cuts/rectanglecut.h"
#include "generationfixture.h"
#include "support/clearedstock.h"
#include "support/rs274judge.h"
#include "support/testservices.h"
#include "writerfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kOn = CCutToolPathConfig::LOCATION_ON_LINE;
constexpr int kInside = CCutToolPathConfig::LOCATION_INSIDE;
constexpr int kOutside = CCutToolPathConfig::LOCATION_OUTSIDE;
constexpr int kFlat = CToolPathTabHolders::TAB_FLAT_TOP;
constexpr int kRamped = CToolPathTabHolders::TAB_RAMPED_TOP;
using EDirection = TOOL_CONSTANTS::DIRECTION_TYPE;

// The world's part is 0.75 thick and its tool 0.25 across; the program's zero is the stock top.
constexpr double kDepth = 0.75;
constexpr double kTabHeight = 0.25;
constexpr double kTabLength = 0.5;
constexpr double kToolRadius = 0.125;
constexpr double kTabTopZ = -(kDepth - kTabHeight);
// How far a raised stretch may lie from where the tab belongs, and how far its length may differ.
constexpr double kTolerance = 0.005;

// The rectangle runs counter-clockwise from its lower left corner: sides 4, 3, 4, 3.
constexpr double kLeft = -2;
constexpr double kBottom = -1.5;
constexpr double kRight = 2;
constexpr double kTop = 1.5;
constexpr double kCircleRadius = 1.5;

enum class EOutline
{
    Rectangle,
    Circle,      // closed, many short chords
    HalfCircle,  // open: the upper half, from its right end round to its left end
};

struct CPlacementCase
{
    const char* name;
    EOutline outline;
    int location;
    EDirection boundary;
    int tabType;
    int plungeType;
    // Where the tabs are: distances along the outline from its first point (inches).
    std::vector<double> along;
};

void PrintTo(const CPlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

CDPoint2DArray OutlinePoints(EOutline outline)
{
    CDPoint2DArray points;
    switch (outline) {
    case EOutline::Rectangle:
        return Rectangle(kLeft, kBottom, kRight, kTop);
    case EOutline::Circle:
        for (int i = 0; i < 360; ++i)
            points.emplace_back(kCircleRadius * std::cos(i * std::numbers::pi / 180),
                                kCircleRadius * std::sin(i * std::numbers::pi / 180));
        break;
    case EOutline::HalfCircle:
        for (int i = 0; i <= 180; ++i)
            points.emplace_back(kCircleRadius * std::cos(i * std::numbers::pi / 180),
                                kCircleRadius * std::sin(i * std::numbers::pi / 180));
        break;
    }
    return points;
}

bool IsClosed(EOutline outline)
{
    return outline != EOutline::HalfCircle;
}

CDPoint2D PointAlong(const CDPoint2DArray& points, bool closed, double distance)
{
    const std::size_t edges = closed ? points.size() : points.size() - 1;
    for (std::size_t k = 0; k < edges; ++k) {
        const CDPoint2D& a = points[k];
        const CDPoint2D& b = points[(k + 1) % points.size()];
        const double edge = a.GetDistance(b);
        if (distance <= edge) return a + (b - a) * (distance / edge);
        distance -= edge;
    }
    return points.back();
}

// Where the tool's centre passes beside an outline point: the point itself on the line; else
// the nearest point of the path a tool radius away (at a rectangle's corner, outside, the middle
// of the arc the tool turns round it).
CDPoint2D CarriedOntoPath(EOutline outline, int location, const CDPoint2D& p)
{
    if (location == kOn) return p;
    const double side = location == kOutside ? kToolRadius : -kToolRadius;
    if (outline != EOutline::Rectangle) return p * ((kCircleRadius + side) / kCircleRadius);
    if (location == kInside)
        return {std::clamp(p.x, kLeft + kToolRadius, kRight - kToolRadius),
                std::clamp(p.y, kBottom + kToolRadius, kTop - kToolRadius)};
    CDPoint2D normal((p.x == kRight ? 1.0 : 0.0) - (p.x == kLeft ? 1.0 : 0.0),
                     (p.y == kTop ? 1.0 : 0.0) - (p.y == kBottom ? 1.0 : 0.0));
    normal.Normalize();
    return p + normal * kToolRadius;
}

// ---- the raised stretches of a program ----------------------------------------------------

struct CXYZ
{
    double x;
    double y;
    double z;
};

// The tool's positions along the moves (arcs in steps of at most half a degree), from the end
// of the first move on.
std::vector<CXYZ> ToolTrace(const std::vector<CRs274Move>& moves)
{
    std::vector<CXYZ> trace;
    for (const CRs274Move& move : moves) {
        if (move.kind == CRs274Move::EKind::Arc && !trace.empty()) {
            const CXYZ from = trace.back();
            const double radius = std::hypot(from.x - move.cx, from.y - move.cy);
            const double start = std::atan2(from.y - move.cy, from.x - move.cx);
            const double sweep = ArcSweep(move, from.x, from.y);
            const int steps = std::max(1, static_cast<int>(std::abs(sweep) / 0.0087) + 1);
            for (int k = 1; k < steps; ++k) {
                const double angle = start + sweep * k / steps;
                trace.push_back({move.cx + radius * std::cos(angle),
                                 move.cy + radius * std::sin(angle),
                                 from.z + (move.z - from.z) * k / steps});
            }
        }
        trace.push_back({move.x, move.y, move.z});
    }
    return trace;
}

struct CStretch
{
    double length = 0.0;
    CDPoint2D middle;
    std::vector<CDPoint2D> points;
};

// The unbroken runs of the trace level at the tabs' top.
std::vector<CStretch> RaisedStretches(const std::vector<CXYZ>& trace)
{
    const auto atTop = [](const CXYZ& p) { return std::abs(p.z - kTabTopZ) < 1e-4; };
    std::vector<CStretch> stretches;
    bool open = false;
    for (std::size_t k = 1; k < trace.size(); ++k) {
        const CXYZ& a = trace[k - 1];
        const CXYZ& b = trace[k];
        if (!atTop(a) || !atTop(b)) {
            open = false;
            continue;
        }
        const double step = std::hypot(b.x - a.x, b.y - a.y);
        if (step == 0.0) continue;
        if (!open) {
            stretches.emplace_back().points.emplace_back(a.x, a.y);
            open = true;
        }
        stretches.back().points.emplace_back(b.x, b.y);
        stretches.back().length += step;
    }
    // A tab across the start of a closed pass is raised at the pass's end and at its start,
    // with the retract and entry between: one stretch in two pieces.
    for (std::size_t j = 0; j < stretches.size(); ++j) {
        for (std::size_t k = 0; k < stretches.size(); ++k) {
            if (k == j ||
                stretches[j].points.back().GetDistance(stretches[k].points.front()) > 1e-6)
                continue;
            CStretch& joined = stretches[j];
            joined.points.insert(joined.points.end(), stretches[k].points.begin() + 1,
                                 stretches[k].points.end());
            joined.length += stretches[k].length;
            stretches.erase(stretches.begin() + static_cast<std::ptrdiff_t>(k));
            if (k < j) --j;
            break;
        }
    }
    for (CStretch& stretch : stretches) {
        double left = stretch.length / 2;
        for (std::size_t k = 1; k < stretch.points.size(); ++k) {
            const CDPoint2D& a = stretch.points[k - 1];
            const CDPoint2D& b = stretch.points[k];
            const double step = a.GetDistance(b);
            if (left <= step) {
                stretch.middle = a + (b - a) * (left / step);
                break;
            }
            left -= step;
        }
    }
    return stretches;
}

// Every raised stretch is whole (as long as a tab plus the cutter) and centred on one of the
// centres, or a piece of one lying within it; every centre has a whole stretch.
void ExpectStretchesCentredOn(const std::vector<CStretch>& stretches,
                              const std::vector<CDPoint2D>& centres)
{
    const double stretchLength = kTabLength + 2 * kToolRadius;
    std::vector<int> whole(centres.size(), 0);
    ASSERT_FALSE(stretches.empty());
    for (const CStretch& stretch : stretches) {
        std::size_t tab = 0;
        for (std::size_t t = 1; t < centres.size(); ++t)
            if (stretch.middle.GetDistance(centres[t]) < stretch.middle.GetDistance(centres[tab]))
                tab = t;
        SCOPED_TRACE("tab " + std::to_string(tab));
        if (std::abs(stretch.length - stretchLength) <= kTolerance) {
            EXPECT_LE(stretch.middle.GetDistance(centres[tab]), kTolerance)
                << "centred at " << stretch.middle.x << ", " << stretch.middle.y << " instead of "
                << centres[tab].x << ", " << centres[tab].y;
            ++whole[tab];
            continue;
        }
        EXPECT_LT(stretch.length, stretchLength) << "longer than a tab";
        for (const CDPoint2D& point : stretch.points)
            EXPECT_LE(point.GetDistance(centres[tab]), stretchLength / 2 + kTolerance);
    }
    std::string found;
    for (const CStretch& stretch : stretches)
        found += " (" + std::to_string(stretch.middle.x) + ", " + std::to_string(stretch.middle.y) +
                 ") long " + std::to_string(stretch.length) + ";";
    for (std::size_t t = 0; t < centres.size(); ++t)
        EXPECT_GT(whole[t], 0) << "no whole raised stretch for tab " << t << "; raised:" << found;
}

// The program of the groups as rs274 runs it (its rapids judged against the stock its feeds
// cleared), and the centres moved into its coordinates.
void InterpretProgram(CGenerationWorld& world, const CToolPathGroupArray& groups,
                      std::vector<CRs274Move>& moves, std::vector<CDPoint2D>& centres)
{
    const std::string program = WriteProgram(*world.pather, EProgramDialect::GCode, groups);
    ASSERT_TRUE(InterpretWithRs274(program, {1}, moves));
    for (CDPoint2D& centre : centres)
        world.pather->GetOutputMatrix().TransformPoint(centre);
    CCutterShape cutter;
    cutter.radius = kToolRadius;
    EXPECT_TRUE(RapidsStayInClearedStock(moves, {{0, cutter}}, 0.0, 0.002));
}

class TabPlacement : public ::testing::TestWithParam<CPlacementCase>
{};

TEST_P(TabPlacement, RaisedStretchesAreCentredOnTheTabsCarriedOntoThePath)
{
    const CPlacementCase& c = GetParam();
    CGenerationTool tool;
    tool.boundary = c.boundary;
    tool.plungeType = c.plungeType;
    tool.rampAngle = 20;
    // Passes 0.4 deep: the last alone runs below the tabs' top, and its ramps over them climb
    // steeply enough that no printed ramp point rounds to the top.
    tool.slotDOC = 160;
    CGenerationWorld world(tool);
    const CDPoint2DArray outline = OutlinePoints(c.outline);
    const bool closed = IsClosed(c.outline);
    const double outlineLength = ContourLength(outline, closed);

    CCutToolPathConfig config = world.Config(c.location, kDepth);
    config.SetUseTabs(true, true);
    CToolPathTabHolders& tabs = config.GetTabHolders();
    tabs.SetHeight(kTabHeight);
    tabs.SetLength(kTabLength);
    tabs.SetType(c.tabType);
    std::vector<CDPoint2D> centres;
    for (const double along : c.along) {
        ASSERT_GE(tabs.AddPosition(0, 0, 100 * along / outlineLength), 0);
        centres.push_back(
            CarriedOntoPath(c.outline, c.location, PointAlong(outline, closed, along)));
    }

    const auto groups = world.Generate(CGenerationWorld::Profile(config, outline, closed));
    ASSERT_EQ(groups.size(), 1U);
    EXPECT_TRUE(world.pather->GetCutMessages().GetWarnings().empty());
    std::vector<CRs274Move> moves;
    InterpretProgram(world, groups, moves, centres);
    if (HasFatalFailure()) return;
    ExpectStretchesCentredOn(RaisedStretches(ToolTrace(moves)), centres);
}

constexpr int kSimple = CMillToolGeometry::PLUNGE_SIMPLE;
constexpr int kRamp = CMillToolGeometry::PLUNGE_RAMP;
constexpr EDirection kEither = EDirection::EITHER;

const CPlacementCase kPlacementCases[] = {
    // The middle of each side, 0.05 before and after a corner, and a corner itself.
    {"RectangleOutsideMiddlesOfSides",
     EOutline::Rectangle,
     kOutside,
     kEither,
     kFlat,
     kSimple,
     {2.0, 5.5, 9.0, 12.5}},
    {"RectangleOutsideClimbing",
     EOutline::Rectangle,
     kOutside,
     EDirection::CLIMB,
     kFlat,
     kSimple,
     {2.0, 5.5, 9.0, 12.5}},
    {"RectangleOutsideConventional",
     EOutline::Rectangle,
     kOutside,
     EDirection::CONVENTIONAL,
     kFlat,
     kSimple,
     {2.0, 5.5, 9.0, 12.5}},
    {"RectangleOutsideNearAndAtCorners",
     EOutline::Rectangle,
     kOutside,
     kEither,
     kFlat,
     kSimple,
     {3.95, 7.0, 11.05}},
    {"RectangleOutsideRamped",
     EOutline::Rectangle,
     kOutside,
     kEither,
     kRamped,
     kRamp,
     {2.0, 7.0, 12.5}},
    {"RectangleInsideMiddlesOfSides",
     EOutline::Rectangle,
     kInside,
     kEither,
     kFlat,
     kSimple,
     {2.0, 5.5, 9.0, 12.5}},
    {"RectangleInsideNearAndAtCorners",
     EOutline::Rectangle,
     kInside,
     kEither,
     kFlat,
     kRamp,
     {3.95, 8.05, 13.95}},
    {"RectangleOnTheLine", EOutline::Rectangle, kOn, kEither, kFlat, kSimple, {2.0, 7.0, 12.5}},
    {"CircleOutside", EOutline::Circle, kOutside, kEither, kFlat, kSimple, {0.5, 3.4, 7.0}},
    {"CircleOutsideConventional",
     EOutline::Circle,
     kOutside,
     EDirection::CONVENTIONAL,
     kFlat,
     kSimple,
     {0.5, 3.4, 7.0}},
    {"CircleInsideRamped", EOutline::Circle, kInside, kEither, kRamped, kRamp, {1.0, 5.0}},
    {"CircleOnTheLine", EOutline::Circle, kOn, kEither, kFlat, kSimple, {2.0, 6.0}},
    {"OpenHalfCircleOutside",
     EOutline::HalfCircle,
     kOutside,
     kEither,
     kFlat,
     kSimple,
     {1.2, 2.4, 3.5}},
    {"OpenHalfCircleInside", EOutline::HalfCircle, kInside, kEither, kFlat, kSimple, {2.4}},
};

INSTANTIATE_TEST_SUITE_P(Tabs, TabPlacement, ::testing::ValuesIn(kPlacementCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The share (hundredths of the length) of the outline point nearest to p, as the tab editor keeps
// a tab clicked at p.
double ShareOfNearest(const CDPoint2DArray& points, const CDPoint2D& p)
{
    double walked = 0.0;
    double best = std::numeric_limits<double>::max();
    double bestAlong = 0.0;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const CDPoint2D& a = points[k];
        const CDPoint2D& b = points[(k + 1) % points.size()];
        const double edge = a.GetDistance(b);
        const double t = edge > 0.0
                             ? std::clamp(((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) /
                                              (edge * edge),
                                          0.0, 1.0)
                             : 0.0;
        const double distance = p.GetDistance(a + (b - a) * t);
        if (distance < best) {
            best = distance;
            bestAlong = walked + t * edge;
        }
        walked += edge;
    }
    return 100 * bestAlong / walked;
}

// A shape cut hands the generator its path already offset from the shape: its tabs, placed on
// the shape as drawn, still stand beside the points they were placed on.
struct CShapeCutCase
{
    const char* name;
    EOutline outline;  // Rectangle or Circle
    int location;
    std::vector<CDPoint2D> tabPoints;
};

std::unique_ptr<CBaseCut> MakeShapeCut(EOutline outline)
{
    if (outline == EOutline::Circle) {
        auto circle = std::make_unique<CCircleCut>();
        circle->SetCenter({0.0, 0.0});
        circle->SetRadius(kCircleRadius);
        return circle;
    }
    auto rectangle = std::make_unique<CRectangleCut>();
    rectangle->SetCenter({0.0, 0.0});
    rectangle->SetWidth(kRight - kLeft);
    rectangle->SetHeight(kTop - kBottom);
    return rectangle;
}

CDPoint2D OnCircle(double degrees)
{
    const double angle = degrees * std::numbers::pi / 180;
    return {kCircleRadius * std::cos(angle), kCircleRadius * std::sin(angle)};
}

TEST(TabPlacement, ShapeCutTabsStandBesideTheirPointsOnTheDrawnShape)
{
    const std::vector<CDPoint2D> sides{{0.0, kBottom}, {kRight, 0.0}, {0.0, kTop}};
    const std::vector<CDPoint2D> round{OnCircle(20), OnCircle(135), OnCircle(250)};
    const CShapeCutCase cases[] = {
        {"rectangle outside", EOutline::Rectangle, kOutside, sides},
        {"rectangle inside", EOutline::Rectangle, kInside, sides},
        {"circle outside", EOutline::Circle, kOutside, round},
        {"circle inside", EOutline::Circle, kInside, round},
    };
    for (const CShapeCutCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGenerationTool tool;
        tool.slotDOC = 160;
        CGenerationWorld world(tool);
        CScopedTestServices services;
        services->partContainer = world.part;
        services->toolLibrary = world.tools;
        const std::unique_ptr<CBaseCut> cut = MakeShapeCut(c.outline);
        cut->SetFilled(false);
        CCutToolPathConfig config = cut->GetToolPathConfig();
        config.SetLibraryToolToUse(CGenerationWorld::TOOL_ID);
        config.SetOverrideDefault(true);
        config.SetLocationType(c.location);
        config.SetFinishDepth(kDepth);
        config.SetUseTabs(true, true);
        CToolPathTabHolders& tabs = config.GetTabHolders();
        tabs.SetHeight(kTabHeight);
        tabs.SetLength(kTabLength);
        tabs.SetType(kFlat);
        cut->SetToolPathConfig(config, false);

        std::vector<CCutPolygonRep> drawn;
        cut->GetPolygonRepresentations(drawn, EToleranceKind::Fine, false);
        ASSERT_FALSE(drawn.empty());
        const CDPoint2DArray& outline = drawn.front().Polygons.front().GetOuter().GetPoints();
        config.GetTabHolders().ResetPolygons(1);
        std::vector<CDPoint2D> centres;
        for (const CDPoint2D& point : c.tabPoints) {
            ASSERT_GE(config.GetTabHolders().AddPosition(0, 0, ShareOfNearest(outline, point)), 0);
            centres.push_back(CarriedOntoPath(c.outline, c.location, point));
        }
        cut->SetToolPathConfig(config, false);

        CCutRepresentationArray representations;
        cut->GetToolPathRepresentations(representations, EToleranceKind::Machine);
        ASSERT_EQ(representations.size(), 1U);
        const auto groups = world.Generate(representations.front());
        ASSERT_EQ(groups.size(), 1U);
        std::vector<CRs274Move> moves;
        InterpretProgram(world, groups, moves, centres);
        if (HasFatalFailure()) return;
        ExpectStretchesCentredOn(RaisedStretches(ToolTrace(moves)), centres);
    }
}

// Tabs built on a 4 x 3 rectangle (four of them, as the tab editor's Build lays them out) stand
// where they are drawn on its outline, and the tool rises over each on one side only: no raised
// stretch of the program turns round a corner, inside, outside or on the line.
TEST(TabPlacement, BuiltTabsLiftTheToolOnOneSideOnly)
{
    for (const int location : {kOutside, kInside, kOn}) {
        SCOPED_TRACE("location " + std::to_string(location));
        CGenerationTool tool;
        tool.slotDOC = 160;
        CGenerationWorld world(tool);
        CScopedTestServices services;
        services->partContainer = world.part;
        services->toolLibrary = world.tools;
        const std::unique_ptr<CBaseCut> cut = MakeShapeCut(EOutline::Rectangle);
        cut->SetFilled(false);
        CCutToolPathConfig config = cut->GetToolPathConfig();
        config.SetLibraryToolToUse(CGenerationWorld::TOOL_ID);
        config.SetOverrideDefault(true);
        config.SetLocationType(location);
        config.SetFinishDepth(kDepth);
        config.SetUseTabs(true, true);
        CToolPathTabHolders& tabs = config.GetTabHolders();
        tabs.SetHeight(kTabHeight);
        tabs.SetLength(kTabLength);
        tabs.SetType(kFlat);

        std::vector<CCutPolygonRep> drawn;
        cut->GetPolygonRepresentations(drawn, EToleranceKind::Fine, false);
        ASSERT_FALSE(drawn.empty());
        const CDPointSequence& outline = drawn.front().Polygons.front().GetOuter();
        CToolPathTabHolders::CAAAToolPathTabPositions positions;
        MakeTabPositionsOffCorners(positions[0][0], 4, outline, kTabLength / 2 + 2 * kToolRadius);
        tabs.SetPositionArrays(positions);
        cut->SetToolPathConfig(config, false);
        std::vector<CDPoint2D> centres;
        for (const double share : positions[0][0]) {
            CDPoint2D drawnAt;
            outline.GetPointAtDistanceOrStart(outline.GetLength() * share / 100, false, drawnAt);
            centres.push_back(CarriedOntoPath(EOutline::Rectangle, location, drawnAt));
        }

        CCutRepresentationArray representations;
        cut->GetToolPathRepresentations(representations, EToleranceKind::Machine);
        ASSERT_EQ(representations.size(), 1U);
        const auto groups = world.Generate(representations.front());
        ASSERT_EQ(groups.size(), 1U);
        std::vector<CRs274Move> moves;
        InterpretProgram(world, groups, moves, centres);
        if (HasFatalFailure()) return;
        const std::vector<CStretch> stretches = RaisedStretches(ToolTrace(moves));
        ExpectStretchesCentredOn(stretches, centres);
        for (const CStretch& stretch : stretches) {
            const CDPoint2D& from = stretch.points.front();
            const CDPoint2D direction = (stretch.points.back() - from) * (1.0 / stretch.length);
            double farthest = 0.0;
            for (const CDPoint2D& point : stretch.points)
                farthest = std::max(farthest, std::abs((point.x - from.x) * direction.y -
                                                       (point.y - from.y) * direction.x));
            EXPECT_LE(farthest, kTolerance) << "the raised stretch from " << from.x << ", "
                                            << from.y << " turns round a corner";
        }
    }
}

// Beside an outline with holes, an outline's tab stays on the outline's ring and a hole's on its
// hole's ring; a hole too narrow for the tool has no ring, and its tab is left out with a warning
// rather than moved onto the outline.
TEST(TabPlacement, TabsOfHolesStayOnTheirHoles)
{
    CGenerationTool tool;
    tool.slotDOC = 160;
    CGenerationWorld world(tool);
    CCutToolPathConfig config = world.Config(kOutside, kDepth);
    config.SetUseTabs(true, true);
    CToolPathTabHolders& tabs = config.GetTabHolders();
    tabs.SetHeight(kTabHeight);
    tabs.SetLength(kTabLength);
    tabs.SetType(kFlat);
    tabs.ResetPolygon(0, 3);
    // The middles of the bottom sides of the outline, the hole and the narrow hole.
    ASSERT_GE(tabs.AddPosition(0, 0, 100 * 2.0 / 14), 0);
    ASSERT_GE(tabs.AddPosition(0, 1, 100 * 1.0 / 6), 0);
    ASSERT_GE(tabs.AddPosition(0, 2, 100 * 0.1 / 0.8), 0);
    const auto groups = world.Generate(
        CGenerationWorld::Profile(config, Rectangle(kLeft, kBottom, kRight, kTop), true,
                                  {Rectangle(-1, -0.5, 1, 0.5), Rectangle(1.4, -0.1, 1.6, 0.1)}));
    ASSERT_EQ(groups.size(), 1U);
    EXPECT_EQ(world.pather->GetCutMessages().GetWarnings(),
              std::vector<std::string>{"Tabholders may be missing or incorrectly placed."});

    std::vector<CDPoint2D> centres{{0, kBottom - kToolRadius}, {0, -0.5 + kToolRadius}};
    std::vector<CRs274Move> moves;
    InterpretProgram(world, groups, moves, centres);
    if (HasFatalFailure()) return;
    ExpectStretchesCentredOn(RaisedStretches(ToolTrace(moves)), centres);
}

}  // namespace
