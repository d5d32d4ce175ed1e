// Pockets measured on a raster: the pocket region and every disc the tool sweeps on a fine grid.
// Whatever a tool of this radius can reach inside the pocket (the region shrunk by the radius and
// the finish allowance, grown back by the radius) must be cut, apart from a margin of the curve
// tolerance along its edge; no swept disc may reach past the outline or into an island by more
// than that tolerance. Every program also passes the G-code interpreter.
#include "allocationcount.h"
#include "cuts/textcut.h"
#include "generationfixture.h"
#include "support/rs274judge.h"
#include "writerfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <new>
#include <numbers>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using P = CToolPathPoint;
constexpr int kInside = CCutToolPathConfig::LOCATION_INSIDE;

// Grid cell of the raster (inches).
constexpr double kCell = 0.0125;

CDPoint2DArray RegularPolygon(double cx, double cy, double radius, int sides, double phase = 0)
{
    CDPoint2DArray ring;
    for (int i = 0; i < sides; ++i) {
        const double a = phase + 2 * std::numbers::pi * i / sides;
        ring.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    return ring;
}

CDPoint2DArray Star(double outer, double inner, int points)
{
    CDPoint2DArray ring;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = std::numbers::pi / 2 + std::numbers::pi * i / points;
        const double radius = i % 2 == 0 ? outer : inner;
        ring.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return ring;
}

CDPoint2DArray Reversed(CDPoint2DArray ring)
{
    ring.Reverse();
    return ring;
}

struct CShape
{
    const char* name;
    CDPoint2DArray outline;
    std::vector<CDPoint2DArray> islands;
};

std::vector<CShape> Shapes()
{
    std::vector<CShape> shapes;
    shapes.push_back({"Convex", RegularPolygon(0, 0, 1.6, 6), {}});
    shapes.push_back({"Concave", Star(1.9, 0.9, 5), {}});
    CShape islands{"ManyIslands", Rectangle(-2.5, -1.8, 2.5, 1.8), {}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            islands.islands.push_back(
                Reversed(RegularPolygon(-1.8 + 1.2 * i, -1.1 + 1.1 * j, 0.22, 8 + i, 0.3 * j)));
    shapes.push_back(islands);
    // A bow tie whose right lobe holds an island that must stay.
    shapes.push_back({"SelfCrossing",
                      CDPoint2DArray{{-2.5, -1.6}, {2.5, 1.6}, {2.5, -1.6}, {-2.5, 1.6}},
                      {Reversed(RegularPolygon(1.7, 0, 0.3, 10))}});
    return shapes;
}

struct CPocketCase
{
    std::string name;
    CShape shape;
    bool zigzag;
    double angle;
    // Manual stepover in tool diameters (0: the tool's own width of cut).
    double stepover;
};

void PrintTo(const CPocketCase& c, std::ostream* os)
{
    *os << c.name;
}

// Signed distance of a point to the pocket's rings: positive inside (even-odd over every ring).
double SignedDistance(double x, double y, const std::vector<CDPoint2DArray>& rings)
{
    bool inside = false;
    for (const CDPoint2DArray& ring : rings)
        if (InsideRing(x, y, ring)) inside = !inside;
    const double d = DistanceToRings(x, y, rings);
    return inside ? d : -d;
}

class CRaster
{
  public:
    CRaster(double x0, double y0, double x1, double y1)
        : m_x0(x0),
          m_y0(y0),
          m_nx(static_cast<int>((x1 - x0) / kCell) + 1),
          m_ny(static_cast<int>((y1 - y0) / kCell) + 1),
          m_cells(static_cast<std::size_t>(m_nx * m_ny), 0)
    {}
    [[nodiscard]] int Nx() const { return m_nx; }
    [[nodiscard]] int Ny() const { return m_ny; }
    [[nodiscard]] double X(int i) const { return m_x0 + i * kCell; }
    [[nodiscard]] double Y(int j) const { return m_y0 + j * kCell; }
    char& At(int i, int j) { return m_cells[static_cast<std::size_t>(j * m_nx + i)]; }
    [[nodiscard]] char At(int i, int j) const
    {
        return m_cells[static_cast<std::size_t>(j * m_nx + i)];
    }
    // Sets every cell whose centre lies within radius of the segment.
    void Sweep(const CDPoint2D& a, const CDPoint2D& b, double radius)
    {
        const int i0 = std::max(0, static_cast<int>((std::min(a.x, b.x) - radius - m_x0) / kCell));
        const int i1 =
            std::min(m_nx - 1, static_cast<int>((std::max(a.x, b.x) + radius - m_x0) / kCell) + 1);
        const int j0 = std::max(0, static_cast<int>((std::min(a.y, b.y) - radius - m_y0) / kCell));
        const int j1 =
            std::min(m_ny - 1, static_cast<int>((std::max(a.y, b.y) + radius - m_y0) / kCell) + 1);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                if (DistanceToSegment(X(i), Y(j), a, b) <= radius) At(i, j) = 1;
    }

  private:
    double m_x0;
    double m_y0;
    int m_nx;
    int m_ny;
    std::vector<char> m_cells;
};

// What the raster shows of a pocket's runs.
struct CCoverage
{
    // Samples of the tool's centre nearer to what must stay than it may come.
    int gouges = 0;
    // Cells the tool can reach that the runs at the pocket's floor left uncut, not counting a
    // margin of the tolerance along the reachable region's edge.
    int uncut = 0;
};

// The coverage of the groups' runs over the rings (even-odd). Tool centres may lie where the
// signed distance to the rings (positive inside) is at least reach: the radius and the allowance
// for a pocket inside its outline, less than zero for one beside it. What the tool can reach from
// there must be cut by the moves at the depth measured (a pass's floor).
CCoverage MeasureCoverage(const CToolPathGroupArray& groups,
                          const std::vector<CDPoint2DArray>& rings, double r, double reach,
                          double depth, double tolerance)
{
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const CDPoint2DArray& ring : rings) {
        for (const CDPoint2D& p : ring) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    }
    const double border = 0.5 + r + std::max(0.0, -reach);
    x0 -= border;
    y0 -= border;
    x1 += border;
    y1 += border;
    CCoverage coverage;
    CRaster cut(x0, y0, x1, y1);
    const auto atDepth = [depth](const P& point) { return std::abs(point.z - depth) <= 1e-9; };
    for (const CToolPathGroup& group : groups) {
        for (const auto* runs : {&group.regularRuns, &group.finalRuns}) {
            for (const CToolPathSequence& sequence : *runs) {
                for (std::size_t i = 1; i < sequence.points.size(); ++i) {
                    const P& a = sequence.points[i - 1];
                    const P& b = sequence.points[i];
                    if (std::max(a.z, b.z) <= 1e-9 || (b.GetFlags() & P::CENTRE) != 0) continue;
                    const CDPoint2D a2(a.x, a.y);
                    const CDPoint2D b2(b.x, b.y);
                    if (atDepth(a) && atDepth(b)) cut.Sweep(a2, b2, r);
                    const double length = a2.GetDistance(b2);
                    const int samples = static_cast<int>(length / kCell) + 1;
                    for (int s = 0; s <= samples; ++s) {
                        const double t = static_cast<double>(s) / samples;
                        const double d =
                            SignedDistance(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), rings);
                        if (d < reach - tolerance) ++coverage.gouges;
                    }
                }
            }
        }
    }

    // Reachable: within r of a centre where centres may lie.
    CRaster centres(x0, y0, x1, y1);
    CRaster reachable(x0, y0, x1, y1);
    for (int j = 0; j < centres.Ny(); ++j)
        for (int i = 0; i < centres.Nx(); ++i)
            centres.At(i, j) = SignedDistance(centres.X(i), centres.Y(j), rings) >= reach;
    for (int j = 1; j + 1 < centres.Ny(); ++j) {
        for (int i = 1; i + 1 < centres.Nx(); ++i) {
            if (!centres.At(i, j)) continue;
            reachable.At(i, j) = 1;
            if (!centres.At(i - 1, j) || !centres.At(i + 1, j) || !centres.At(i, j - 1) ||
                !centres.At(i, j + 1)) {
                const CDPoint2D p(centres.X(i), centres.Y(j));
                reachable.Sweep(p, p, r);
            }
        }
    }
    const int margin = static_cast<int>(std::ceil(tolerance / kCell));
    for (int j = margin; j + margin < reachable.Ny(); ++j) {
        for (int i = margin; i + margin < reachable.Nx(); ++i) {
            if (!reachable.At(i, j) || cut.At(i, j)) continue;
            bool deep = true;
            for (int dj = -margin; dj <= margin && deep; ++dj)
                for (int di = -margin; di <= margin && deep; ++di)
                    deep = reachable.At(i + di, j + dj) != 0;
            if (deep) ++coverage.uncut;
        }
    }
    return coverage;
}

class PocketCoverage : public ::testing::TestWithParam<CPocketCase>
{};

TEST_P(PocketCoverage, CutsEverythingReachableAndNothingElse)
{
    const CPocketCase& c = GetParam();
    CGenerationTool tool;
    tool.slotWOC = c.stepover == 0 ? 50.0 : 100.0;
    tool.boundary = TOOL_CONSTANTS::DIRECTION_TYPE::CLIMB;
    tool.interior = TOOL_CONSTANTS::DIRECTION_TYPE::EITHER;
    CGenerationWorld world(tool);
    const double r = world.ToolRadius();
    const double allowance = 0.02;  // the finish allowance left on the walls
    const double depth = 0.1;
    CCutToolPathConfig config = world.Config(kInside, depth);
    config.SetFilled(true);
    config.SetOffset(allowance);
    config.SetUseConnectedPaths(true);
    config.SetPocketType(c.zigzag ? EPocketType::ZigZag : EPocketType::Contour);
    config.SetZigZagAngle(c.angle);
    config.SetZigZagBoundary(true);
    if (c.stepover > 0) {
        config.SetUseStepover(true);
        config.SetStepover(c.stepover * 2 * r);
    }
    auto rep = CGenerationWorld::Profile(config, c.shape.outline, true, c.shape.islands);
    rep->Polygons.front().SetClosedFilled(true, true);
    const auto groups = world.Generate(rep);
    ASSERT_FALSE(groups.empty());
    EXPECT_FALSE(world.pather->GetCutMessages().Failed());

    std::vector<CDPoint2DArray> rings{c.shape.outline};
    rings.insert(rings.end(), c.shape.islands.begin(), c.shape.islands.end());
    const CCoverage coverage = MeasureCoverage(groups, rings, r, r + allowance, depth,
                                               world.machine.GetCurveApproximation() + kCell);
    EXPECT_EQ(coverage.gouges, 0) << "tool positions closer to a wall than radius and allowance";
    EXPECT_EQ(coverage.uncut, 0) << "uncut cells of " << kCell << " in";

    EXPECT_TRUE(AcceptedByRs274(WriteProgram(*world.pather, EProgramDialect::GCode, groups), {1}));
}

std::vector<CPocketCase> PocketCases()
{
    std::vector<CPocketCase> cases;
    for (const CShape& shape : Shapes()) {
        for (const double stepover : {0.0, 3.0}) {
            const std::string suffix = stepover == 0 ? "" : "LargestStepover";
            cases.push_back(
                {std::string(shape.name) + "Contour" + suffix, shape, false, 0, stepover});
            for (const int angle : {0, 45, 90})
                cases.push_back(
                    {std::string(shape.name) + "ZigZag" + std::to_string(angle) + suffix, shape,
                     true, static_cast<double>(angle), stepover});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Shapes, PocketCoverage, ::testing::ValuesIn(PocketCases()),
                         [](const ::testing::TestParamInfo<CPocketCase>& param) {
                             return param.param.name;
                         });

// A U of strokes thinner than the contours' first step into the outline, whose gap is narrower
// than the last step beside it: grown by that step the U has no gap, shrunk by the next it has no
// strokes.
std::vector<CDPolygonWithHoles> NarrowU()
{
    CDPolygonWithHoles u;
    u.GetOuter().GetPoints() = CDPoint2DArray{{0, 0},       {0.22, 0},    {0.22, 0.6}, {0.16, 0.6},
                                              {0.16, 0.06}, {0.06, 0.06}, {0.06, 0.6}, {0, 0.6}};
    return {u};
}

// The letters of a text, a polygon each (with its counters as holes).
std::vector<CDPolygonWithHoles> Letters(const char* text, int points)
{
    CTextCut cut;
    static_cast<void>(cut.SetText(text));
    static_cast<void>(cut.SetFontInfo(CTextCut::CFontInfo("DejaVu Sans", false, false)));
    static_cast<void>(cut.SetSizing(points));
    std::vector<CCutPolygonRep> reps;
    cut.GetPolygonRepresentations(reps, EToleranceKind::Machine, true);
    std::vector<CDPolygonWithHoles> letters;
    for (const CCutPolygonRep& rep : reps)
        letters.insert(letters.end(), rep.Polygons.begin(), rep.Polygons.end());
    return letters;
}

// Contour pockets whose levels step across the outline: beside it (location outside) the levels
// are the outline grown, which bridges narrow bays and fills crotches, and the first level inside
// it the outline shrunk, which loses thin strokes. Whatever the tool can reach from beside the
// outline is cut at the floor, and under a finish pass at the roughing's floor too;
// inside the outline and on it the levels only shrink and always did.
TEST(Pocket, ContourLevelsAcrossTheOutlineLeaveNoBayUncut)
{
    constexpr int kOutside = CCutToolPathConfig::LOCATION_OUTSIDE;
    constexpr int kOnLine = CCutToolPathConfig::LOCATION_ON_LINE;
    const struct
    {
        const char* name;
        std::vector<CDPolygonWithHoles> polygons;
        int location;
        bool finish;
    } cases[] = {
        {"NarrowUBeside", NarrowU(), kOutside, false},
        {"NarrowUBesideUnderAFinishPass", NarrowU(), kOutside, true},
        {"LettersBeside", Letters("MX", 72), kOutside, false},
        {"NarrowLettersBeside", Letters("MWmw", 72), kOutside, false},
        {"LettersOnTheLine", Letters("MX", 72), kOnLine, false},
        {"LettersInside", Letters("MX", 288), kInside, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.polygons.empty());
        CGenerationTool tool;
        tool.useFinish = c.finish;
        tool.slotFinishWOC = 20.0;
        CGenerationWorld world(tool);
        const double r = world.ToolRadius();
        const double depth = 0.3;
        // The roughing's floor: the finish pass takes the last 40 % of the diameter.
        const double floor = c.finish ? depth - 0.4 * 2 * r : depth;
        CCutToolPathConfig config = world.Config(c.location, depth);
        config.SetFilled(true);
        config.SetUseConnectedPaths(true);
        auto rep = std::make_shared<CCutPolygonRep>(config, "Pocket");
        std::vector<CDPoint2DArray> rings;
        for (CDPolygonWithHoles polygon : c.polygons) {
            polygon.SetClosedFilled(true, true);
            for (const CDPointSequence& ring : polygon.GetSequences())
                rings.push_back(ring.GetPoints());
            rep->Polygons.push_back(std::move(polygon));
        }
        const auto groups = world.Generate(rep);
        ASSERT_FALSE(groups.empty());
        EXPECT_FALSE(world.pather->GetCutMessages().Failed());

        const double reach = c.location == kInside ? r : c.location == kOutside ? -r : 0.0;
        const CCoverage coverage = MeasureCoverage(groups, rings, r, reach, floor,
                                                   world.machine.GetCurveApproximation() + kCell);
        EXPECT_EQ(coverage.gouges, 0) << "tool positions beyond where the tool may go";
        EXPECT_EQ(coverage.uncut, 0) << "uncut cells of " << kCell << " in";
        EXPECT_TRUE(
            AcceptedByRs274(WriteProgram(*world.pather, EProgramDialect::GCode, groups), {1}));
    }
}

}  // namespace

namespace {

struct CRefusalCase
{
    const char* name;
    CGenerationTool tool;
    bool zigzag;
    CDPoint2DArray outline;
    // Manual stepover (part unit); 0 for none.
    double stepover;
    // The message expected, or empty when the pocket is made without errors.
    const char* error;
    const char* warning;
};

CGenerationTool DragTool(double stepover)
{
    CGenerationTool tool;
    tool.endType = CMillToolGeometry::END_DRAG;
    tool.stepover = stepover;
    return tool;
}

CGenerationTool ToolWith(double slotDOC, double slotWOC)
{
    CGenerationTool tool;
    tool.slotDOC = slotDOC;
    tool.slotWOC = slotWOC;
    tool.edgeWOC = slotWOC;
    return tool;
}

constexpr const char* kStepoverTooSmall = "Using a manually set stepover value that is too small.";
constexpr const char* kStepTooSmall =
    "The tool's depth of cut or stepover for the part's material is too small to divide the cut "
    "into passes; the cut was skipped.";

TEST(Pocket, RefusesWhatItCannotCutAndCutsTheRest)
{
    const CDPoint2DArray square = Rectangle(-1, -1, 1, 1);
    const CRefusalCase cases[] = {
        {"TwoPointOutline",
         {},
         false,
         CDPoint2DArray{{-1, -1}, {1, 1}},
         0,
         nullptr,
         "The cut is designated as filled but it does not have enough points to create an area "
         "(pocket)"},
        {"ThreePointOutline",
         {},
         false,
         CDPoint2DArray{{-1, -1}, {1, -1}, {0, 1}},
         0,
         nullptr,
         nullptr},
        {"StepoverBelowAFifthOfTheRadius",
         {},
         false,
         square,
         0.04 * 0.25,
         kStepoverTooSmall,
         nullptr},
        {"StepoverOfAFifthOfTheRadius", {}, false, square, 0.05 * 0.25, nullptr, nullptr},
        {"ZigZagStepoverBelowAFifthOfTheRadius",
         {},
         true,
         square,
         0.04 * 0.25,
         kStepoverTooSmall,
         nullptr},
        {"DragStepoverTooSmallForContours", DragTool(0.006), false, square, 0, kStepoverTooSmall,
         nullptr},
        {"DragStepoverLargeEnoughForZigZag", DragTool(0.006), true, square, 0, nullptr, nullptr},
        {"ZeroDepthOfCut", ToolWith(0, 50), false, square, 0, kStepTooSmall, nullptr},
        {"ZeroDepthOfCutZigZag", ToolWith(0, 50), true, square, 0, kStepTooSmall, nullptr},
        {"ZeroWidthOfCut", ToolWith(40, 0), false, square, 0, nullptr, nullptr},
        {"ZeroWidthOfCutZigZag", ToolWith(40, 0), true, square, 0, nullptr, nullptr},
    };
    for (const CRefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGenerationWorld world(c.tool);
        CCutToolPathConfig config = world.Config(kInside, 0.2);
        config.SetFilled(true);
        config.SetUseConnectedPaths(true);
        config.SetPocketType(c.zigzag ? EPocketType::ZigZag : EPocketType::Contour);
        if (c.stepover > 0) {
            config.SetUseStepover(true);
            config.SetStepover(c.stepover);
        }
        auto rep = CGenerationWorld::Profile(config, c.outline, true);
        rep->Polygons.front().SetClosedFilled(true, true);
        const auto groups = world.Generate(rep);
        const CResultWMessages& messages = world.pather->GetCutMessages();
        if (c.error != nullptr) {
            EXPECT_TRUE(groups.empty());
            ASSERT_EQ(messages.GetErrors().size(), 1U);
            EXPECT_EQ(messages.GetErrors()[0], c.error);
        } else {
            EXPECT_TRUE(messages.GetErrors().empty());
        }
        if (c.warning != nullptr) {
            EXPECT_TRUE(groups.empty());
            ASSERT_FALSE(messages.GetWarnings().empty());
            EXPECT_EQ(messages.GetWarnings()[0], c.warning);
        }
        if (c.error == nullptr && c.warning == nullptr) {
            EXPECT_FALSE(groups.empty());
            EXPECT_TRUE(
                AcceptedByRs274(WriteProgram(*world.pather, EProgramDialect::GCode, groups), {1}));
        }
    }
}

// A self-crossing outline is split, and its islands cut out of the pieces, by the clipper, as
// are the pocket's levels: memory running out inside it is thrown (the job names it), never a
// pocket skipped as if its islands could not be kept, nor one cut short.
TEST(Pocket, MemoryRunningOutInsideTheClipperIsThrown)
{
    const CShape bowTie = Shapes()[3];
    ASSERT_STREQ(bowTie.name, "SelfCrossing");
    CGenerationWorld world;
    CCutToolPathConfig config = world.Config(kInside, 0.1);
    config.SetFilled(true);
    config.SetPocketType(EPocketType::Contour);
    auto rep = CGenerationWorld::Profile(config, bowTie.outline, true, bowTie.islands);
    rep->Polygons.front().SetClosedFilled(true, true);
    struct COutcome
    {
        bool outOfMemory = false;
        bool cut = false;
        bool told = false;
    };
    const std::size_t shortages = RunOutAtEveryStep(
        64, 800,
        [&] {
            COutcome outcome;
            try {
                outcome.cut = !world.Generate(rep).empty();
                outcome.told = world.pather->GetCutMessages().HasMessages();
            } catch (const std::bad_alloc&) {
                outcome.outOfMemory = true;
            }
            return outcome;
        },
        [](const COutcome& outcome, bool failed) {
            EXPECT_EQ(outcome.outOfMemory, failed);
            if (!failed) {
                EXPECT_TRUE(outcome.cut);
                EXPECT_FALSE(outcome.told);
            }
        });
    EXPECT_GT(shortages, 0U);
}

TEST(Pocket, ContoursRunTheWayTheBoundaryDirectionAsks)
{
    const struct
    {
        TOOL_CONSTANTS::DIRECTION_TYPE direction;
        bool roughingCounterClockwise;
    } cases[] = {{TOOL_CONSTANTS::DIRECTION_TYPE::CLIMB, true},
                 {TOOL_CONSTANTS::DIRECTION_TYPE::CONVENTIONAL, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        CGenerationTool tool;
        tool.boundary = c.direction;
        CGenerationWorld world(tool);
        CCutToolPathConfig config = world.Config(kInside, 0.1);
        config.SetFilled(true);
        config.SetUseConnectedPaths(false);
        auto rep = CGenerationWorld::Profile(config, Rectangle(-1, -1, 1, 1), true,
                                             {Rectangle(-0.2, -0.2, 0.2, 0.2)});
        rep->Polygons.front().SetClosedFilled(true, true);
        const auto groups = world.Generate(rep);
        ASSERT_EQ(groups.size(), 1U);
        ASSERT_FALSE(groups[0].regularRuns.empty());
        for (const CToolPathSequence& run : groups[0].regularRuns)
            EXPECT_EQ(SignedArea(run.points) > 0, c.roughingCounterClockwise);
        // The wall passes keep the material on the right for climb: the outline's (the largest)
        // counter-clockwise, the island's clockwise; the other way round for conventional.
        ASSERT_EQ(groups[0].finalRuns.size(), 2U);
        std::vector<double> areas;
        for (const CToolPathSequence& run : groups[0].finalRuns)
            areas.push_back(SignedArea(run.points));
        std::sort(areas.begin(), areas.end(),
                  [](double a, double b) { return std::abs(a) > std::abs(b); });
        EXPECT_EQ(areas[0] > 0, c.roughingCounterClockwise);
        EXPECT_EQ(areas[1] > 0, !c.roughingCounterClockwise);
    }
}

}  // namespace

namespace {

// The contours are thinned and offset level by level; a pocket made so must match the contours
// of offsetting the dense outline itself by each level's distance, within the curve tolerance:
// every reference contour lies within it of a run, and every run vertex within it of a
// reference contour.
TEST(Pocket, LevelByLevelContoursMatchOffsetsOfTheDenseOutline)
{
    CGenerationWorld world;
    const double r = world.ToolRadius();
    const double stepover = 0.1;
    CCutToolPathConfig config = world.Config(kInside, 0.1);
    config.SetFilled(true);
    config.SetUseConnectedPaths(true);
    config.SetUseStepover(true);
    config.SetStepover(stepover);
    CDPoint2DArray wavy;
    for (int i = 0; i < 2000; ++i) {
        const double a = 2 * std::numbers::pi * i / 2000;
        const double radius = 2 + 0.05 * std::sin(16 * a);
        wavy.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    auto rep = CGenerationWorld::Profile(config, wavy, true);
    rep->Polygons.front().SetClosedFilled(true, true);
    const auto groups = world.Generate(rep);
    ASSERT_EQ(groups.size(), 1U);

    const double tolerance = world.machine.GetCurveApproximation();
    std::vector<CDPoint2DArray> reference;
    CDPolygonWithHoles dense;
    dense.GetOuter().GetPoints() = wavy;
    for (int level = 0;; ++level) {
        CPolygonObjectsArray offset;
        if (!dense.Offset(offset, r + level * stepover, true, tolerance, true)) break;
        for (const CDPolygonWithHoles& piece : offset)
            for (const CDPointSequence& ring : piece.GetSequences())
                reference.push_back(ring.GetPoints());
    }
    ASSERT_GT(reference.size(), 15U);

    std::vector<CDPoint2DArray> runs;
    for (const auto* sequences : {&groups[0].regularRuns, &groups[0].finalRuns}) {
        for (const CToolPathSequence& sequence : *sequences) {
            CDPoint2DArray& run = runs.emplace_back();
            for (const P& point : sequence.points)
                if (point.z > 0) run.emplace_back(point.x, point.y);
        }
    }
    // Each set of contours within the tolerance of the other, measured on the raster.
    const auto missing = [tolerance](const std::vector<CDPoint2DArray>& from,
                                     const std::vector<CDPoint2DArray>& to, bool closed) {
        CRaster near(-2.5, -2.5, 2.5, 2.5);
        for (const CDPoint2DArray& ring : to)
            for (std::size_t i = closed ? 0 : 1; i < ring.size(); ++i)
                near.Sweep(ring[(i + ring.size() - 1) % ring.size()], ring[i], tolerance + kCell);
        int count = 0;
        for (const CDPoint2DArray& ring : from) {
            for (const CDPoint2D& p : ring) {
                const int i = static_cast<int>(std::lround((p.x + 2.5) / kCell));
                const int j = static_cast<int>(std::lround((p.y + 2.5) / kCell));
                if (near.At(i, j) == 0) ++count;
            }
        }
        return count;
    };
    EXPECT_EQ(missing(reference, runs, false), 0) << "reference contour points away from every run";
    const int stray = missing(runs, reference, true);
    EXPECT_EQ(stray, 0) << "run vertices away from every reference contour";
}

}  // namespace

namespace {

struct CProgramCase
{
    const char* name;
    CGenerationTool tool;
    ELengthUnit units;
    int location;
    bool zigzag;
    bool crosshatch;
    bool extraEdge;
};

CGenerationTool Finishing(int plungeType, TOOL_CONSTANTS::DIRECTION_TYPE direction)
{
    CGenerationTool tool;
    tool.plungeType = plungeType;
    tool.useFinish = true;
    tool.rampAngle = 15;
    tool.boundary = direction;
    tool.interior = direction;
    return tool;
}

// Every kind of pass a pocket makes — ramps, finish floors, wall passes, extra edge passes,
// crosshatches, a drag tool's scratches — is a program the interpreter accepts.
TEST(Pocket, ProgramsPassTheInterpreter)
{
    using D = TOOL_CONSTANTS::DIRECTION_TYPE;
    const CProgramCase cases[] = {
        {"RampedFinishedContours", Finishing(CMillToolGeometry::PLUNGE_RAMP, D::CLIMB),
         ELengthUnit::Millimetres, kInside, false, false, false},
        {"PeckedContoursOutside", Finishing(CMillToolGeometry::PLUNGE_CHIP_CLEAR, D::CONVENTIONAL),
         ELengthUnit::Inches, CCutToolPathConfig::LOCATION_OUTSIDE, false, false, false},
        {"ZigZagCrosshatchExtraEdge", Finishing(CMillToolGeometry::PLUNGE_RAMP, D::CLIMB),
         ELengthUnit::Inches, kInside, true, true, true},
        {"ZigZagOnTheLine", Finishing(CMillToolGeometry::PLUNGE_SIMPLE, D::CONVENTIONAL),
         ELengthUnit::Millimetres, CCutToolPathConfig::LOCATION_ON_LINE, true, false, false},
        {"DragContours", DragTool(0.05), ELengthUnit::Inches, kInside, false, false, false},
        {"DragZigZag", DragTool(0.05), ELengthUnit::Inches, kInside, true, false, false},
    };
    for (const CProgramCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGenerationWorld world(c.tool, c.units);
        const double s = world.scale;
        CCutToolPathConfig config = world.Config(c.location, 0.5 * s);
        config.SetFilled(true);
        config.SetUseConnectedPaths(true);
        config.SetPocketType(c.zigzag ? EPocketType::ZigZag : EPocketType::Contour);
        config.SetZigZagCrosshatch(c.crosshatch);
        config.SetExtraEdgeFinishPass(c.extraEdge);
        config.SetZigZagAngle(30);
        auto rep = CGenerationWorld::Profile(
            config, CDPoint2DArray{{-3 * s, -2 * s}, {3 * s, -2 * s}, {0, 2 * s}}, true,
            {Reversed(RegularPolygon(0, -0.8 * s, 0.4 * s, 12))});
        rep->Polygons.front().SetClosedFilled(true, true);
        const auto groups = world.Generate(rep);
        ASSERT_FALSE(groups.empty());
        EXPECT_TRUE(world.pather->GetCutMessages().GetErrors().empty())
            << world.pather->GetCutMessages().GetErrors().front();
        const double reach = 4 * s;
        for (const P& point : AllPoints(groups)) {
            EXPECT_LE(std::abs(point.x), reach);
            EXPECT_LE(std::abs(point.y), reach);
            EXPECT_LE(point.z, 0.75 * s);
        }
        EXPECT_TRUE(
            AcceptedByRs274(WriteProgram(*world.pather, EProgramDialect::GCode, groups), {1}));
    }
}

}  // namespace

namespace {

CToolPathGroupArray SquarePocket(CGenerationWorld& world, int location, double depth)
{
    CCutToolPathConfig config = world.Config(location, depth);
    config.SetFilled(true);
    config.SetUseConnectedPaths(true);
    auto rep = CGenerationWorld::Profile(config, Rectangle(-1, -1, 1, 1), true);
    rep->Polygons.front().SetClosedFilled(true, true);
    return world.Generate(rep);
}

TEST(Pocket, ADragToolScratchesEveryContourOnceAtTheFinishDepth)
{
    CGenerationWorld world(DragTool(0.05));
    const auto groups = SquarePocket(world, kInside, 0.05);
    ASSERT_EQ(groups.size(), 1U);
    EXPECT_TRUE(groups[0].finalRuns.empty()) << "no wall or finish pass";
    ASSERT_FALSE(groups[0].regularRuns.empty());
    for (const CToolPathSequence& run : groups[0].regularRuns) {
        EXPECT_NE(run.points.front().GetFlags() & P::STYLE_SCRATCH, 0);
        EXPECT_NEAR(run.points.back().z, 0.05, 1e-12);
    }
}

TEST(Pocket, AFinishPassTakingTheWholeDepthLeavesNoRoughing)
{
    CGenerationTool tool;
    tool.useFinish = true;
    tool.slotFinishDOC = 40.0;  // 0.1 in
    CGenerationWorld world(tool);
    const auto whole = SquarePocket(world, kInside, 0.08);
    ASSERT_EQ(whole.size(), 1U);
    EXPECT_TRUE(whole[0].regularRuns.empty());
    EXPECT_FALSE(whole[0].finalRuns.empty());
    const auto deeper = SquarePocket(world, kInside, 0.3);
    ASSERT_EQ(deeper.size(), 1U);
    ASSERT_FALSE(deeper[0].regularRuns.empty());
    // Roughing stops one finish depth of cut above the floor the finish pass cuts.
    double deepestRoughing = 0;
    for (const CToolPathSequence& run : deeper[0].regularRuns)
        for (const P& point : run.points)
            deepestRoughing = std::max(deepestRoughing, point.z);
    EXPECT_NEAR(deepestRoughing, 0.2, 1e-9);
}

// A finish pass costs about what a roughing level costs. With one width of cut for both, each
// finish run lies on a roughing run's last level and is entered from there, from the roughing's
// bottom, without the levels cut before being filed to show it: the pocket with a finish pass
// takes about the memory of the pocket without one (on the allocator's count), which makes as
// many levels.
TEST(Pocket, AFinishPassCostsAboutWhatALevelCosts)
{
    constexpr double kDepth = 0.5;
    const auto measure = [](bool useFinish, CToolPathGroupArray& groups) {
        CGenerationTool tool;
        tool.diameter = 0.125;
        tool.slotDOC = tool.slotFinishDOC = tool.edgeDOC = 20.0;
        tool.slotWOC = tool.edgeWOC = 20.0;
        tool.useFinish = useFinish;
        CGenerationWorld world(tool);
        CCutToolPathConfig config = world.Config(kInside, kDepth);
        config.SetUseConnectedPaths(true);
        const auto rep =
            CGenerationWorld::Pocket(config, EPocketType::Contour, Rectangle(-2.5, -2.5, 2.5, 2.5));
        const CAllocationCount count;
        world.pather->GenerateToolPathGroups(rep, groups, true, CCancelToken());
        return count.GetPeak();
    };
    CToolPathGroupArray plain;
    CToolPathGroupArray finished;
    const std::size_t without = measure(false, plain);
    const std::size_t with = measure(true, finished);
    ASSERT_EQ(finished.size(), 1U);
    ASSERT_EQ(plain.size(), 1U);
    EXPECT_LE(static_cast<double>(with), 1.25 * static_cast<double>(without))
        << with << " bytes with the finish pass, " << without << " without";

    // The final runs are the finish runs and then the wall's passes (one run round the
    // rectangle's outline, from the top down). The finish runs lie on the roughing runs of the
    // last level, one each, and start from the roughing's bottom, one finish step above them.
    const double roughingBottom = kDepth - 0.025;
    const CToolPathSequenceArray& finals = finished.front().finalRuns;
    ASSERT_GE(finals.size(), 2U);
    EXPECT_NEAR(finals.back().points.front().z, 0.0, 1e-9) << "the wall starts at the top";
    const std::size_t finishRuns = finals.size() - 1;
    std::set<double> roughingLevels;
    for (const CToolPathSequence& run : finished.front().regularRuns)
        roughingLevels.insert(run.points.back().z);
    EXPECT_NEAR(*roughingLevels.rbegin(), roughingBottom, 1e-9);
    EXPECT_EQ(finishRuns * roughingLevels.size(), finished.front().regularRuns.size());
    for (std::size_t f = 0; f < finishRuns; ++f) {
        SCOPED_TRACE("finish run " + std::to_string(f));
        const CToolPathPointsArray& points = finals[f].points;
        EXPECT_NEAR(points.front().z, roughingBottom, 1e-9);
        EXPECT_NEAR(points.back().z, kDepth, 1e-9);
    }
}

TEST(Pocket, AnOutsidePocketsWallPassRunsARadiusOutsideTheOutline)
{
    CGenerationWorld world;
    const auto groups = SquarePocket(world, CCutToolPathConfig::LOCATION_OUTSIDE, 0.1);
    ASSERT_EQ(groups.size(), 1U);
    ASSERT_FALSE(groups[0].finalRuns.empty());
    const std::vector<CDPoint2DArray> outline{Rectangle(-1, -1, 1, 1)};
    for (const P& point : groups[0].finalRuns.front().points) {
        EXPECT_FALSE(InsideRing(point.x, point.y, outline[0]));
        EXPECT_NEAR(DistanceToRings(point.x, point.y, outline), world.ToolRadius(), 0.011);
    }
}

// A spike a ten-thousandth wide runs 2 in out of the corner at the origin, along the line of the
// edge that starts there: its tip lies within a ten-thousandth of the line through the corner and
// the far end of that edge, the first chord the thinning of the ring draws, yet 2 in from the
// chord itself. Thinned by the distance to the chord, the tip stays, and the contours on the
// outline and beside it reach out to it.
TEST(Pocket, ContoursReachIntoAThinSpike)
{
    // Counter-clockwise, a point every 1.25 in along the triangle's slopes.
    const CDPoint2DArray outline(std::vector<CDPoint2D>{{0, 0},
                                                        {-2, -0.0001},
                                                        {10, 0},
                                                        {8.75, 1.25},
                                                        {7.5, 2.5},
                                                        {6.25, 3.75},
                                                        {5, 5},
                                                        {3.75, 3.75},
                                                        {2.5, 2.5},
                                                        {1.25, 1.25}});
    const struct
    {
        const char* name;
        int location;
        // How far beside the outline the tool's centre runs.
        double beside;
    } cases[] = {
        {"OnTheLine", CCutToolPathConfig::LOCATION_ON_LINE, 0.0},
        {"Beside", CCutToolPathConfig::LOCATION_OUTSIDE, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGenerationWorld world;
        ASSERT_GT(world.machine.GetCurveApproximation(), 2 * 0.0001);
        const auto groups = world.Generate(
            CGenerationWorld::Pocket(world.Config(c.location, 0.1), EPocketType::Contour, outline));
        ASSERT_FALSE(groups.empty());
        double leftmost = 0.0;
        for (const CToolPathGroup& group : groups)
            for (const CToolPathSequenceArray* runs : {&group.regularRuns, &group.finalRuns})
                for (const CToolPathSequence& run : *runs)
                    for (const P& point : run.points)
                        leftmost = std::min(leftmost, point.x);
        EXPECT_NEAR(leftmost, -2.0 - c.beside * world.ToolRadius(),
                    world.machine.GetCurveApproximation());
    }
}

}  // namespace

namespace {

// ---- the order of zig-zag runs -------------------------------------------------------------

struct CRunAtLevel
{
    CDPoint2D start;
    CDPoint2D end;
    double length = 0.0;
};

// The runs of a zig-zag pocket's lines level by level (a run's level is the depth it ends at),
// in the order they are cut, without their entry moves.
std::map<double, std::vector<CRunAtLevel>> LinesByLevel(const CToolPathSequenceArray& runs)
{
    std::map<double, std::vector<CRunAtLevel>> levels;
    for (const CToolPathSequence& sequence : runs) {
        const CToolPathPointsArray& points = sequence.points;
        // The line starts at its first feed at the level's depth.
        std::size_t first = 0;
        while (first + 1 < points.size() && points[first].z != points.back().z)
            ++first;
        CRunAtLevel run{{points[first].x, points[first].y}, {points.back().x, points.back().y}};
        for (std::size_t i = first + 1; i < points.size(); ++i)
            run.length += points[i - 1].GetDistanceXY(points[i]);
        levels[points.back().z].push_back(run);
    }
    return levels;
}

double Travel(const std::vector<CRunAtLevel>& runs)
{
    double travel = 0.0;
    for (std::size_t i = 1; i < runs.size(); ++i)
        travel += runs[i - 1].end.GetDistance(runs[i].start);
    return travel;
}

// Islands cut every pass line in pieces; the pieces of one level may be cut in any order, and
// taking the nearest next piece keeps the tool from crossing the pocket between neighbours.
// Every level still cuts every piece once, each the way the cutting direction asks.
TEST(Pocket, ZigZagPiecesAreCutNearestFirstEachOnceAtEveryLevel)
{
    CGenerationWorld world;
    CCutToolPathConfig config = world.Config(kInside, 0.3);
    config.SetFilled(true);
    config.SetPocketType(EPocketType::ZigZag);
    config.SetZigZagBoundary(false);
    // Single passes, back and forth: with a stepover given by hand they are not linked.
    config.SetUseStepover(true);
    config.SetStepover(0.125);
    config.SetUseConnectedPaths(false);
    std::vector<CDPoint2DArray> islands;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 2; ++j)
            islands.push_back(Reversed(RegularPolygon(-3 + 2 * i, -1 + 2 * j, 0.7, 12)));
    auto rep = CGenerationWorld::Profile(config, Rectangle(-4.5, -2.5, 4.5, 2.5), true, islands);
    rep->Polygons.front().SetClosedFilled(true, true);
    const auto groups = world.Generate(rep);
    ASSERT_EQ(groups.size(), 1U);
    const auto levels = LinesByLevel(groups[0].regularRuns);
    ASSERT_EQ(levels.size(), 3U) << "three levels of 0.1";

    // Every level cuts the same pieces: compared by their ends, in a fixed order.
    const auto key = [](const CRunAtLevel& run) {
        return std::tuple(std::round(run.start.x * 1e6), std::round(run.start.y * 1e6),
                          std::round(run.end.x * 1e6), std::round(run.end.y * 1e6));
    };
    std::vector<std::tuple<double, double, double, double>> first;
    for (const CRunAtLevel& run : levels.begin()->second)
        first.push_back(key(run));
    std::sort(first.begin(), first.end());
    EXPECT_EQ(std::adjacent_find(first.begin(), first.end()), first.end()) << "a piece twice";
    for (const auto& [depth, runs] : levels) {
        SCOPED_TRACE("level " + std::to_string(depth));
        std::vector<std::tuple<double, double, double, double>> keys;
        for (const CRunAtLevel& run : runs)
            keys.push_back(key(run));
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, first);
    }

    const std::vector<CRunAtLevel>& top = levels.begin()->second;
    // Back and forth: the lines alternate direction from the top one down, whatever
    // order their pieces are cut in.
    std::vector<double> lineYs;
    for (const CRunAtLevel& run : top)
        lineYs.push_back(run.start.y);
    std::sort(lineYs.begin(), lineYs.end(), std::greater<>());
    lineYs.erase(std::unique(lineYs.begin(), lineYs.end()), lineYs.end());
    std::vector<int> rightwards(lineYs.size(), -1);
    for (const CRunAtLevel& run : top) {
        const auto line = static_cast<std::size_t>(
            std::find(lineYs.begin(), lineYs.end(), run.start.y) - lineYs.begin());
        const int way = run.end.x > run.start.x ? 1 : 0;
        if (rightwards[line] < 0) rightwards[line] = way;
        EXPECT_EQ(way, rightwards[line]) << "pieces of line " << line << " disagree";
    }
    for (std::size_t line = 1; line < lineYs.size(); ++line)
        EXPECT_NE(rightwards[line], rightwards[line - 1]) << "lines " << line;

    // Line by line, top down, each line's pieces along its direction: the order the fill
    // makes them in.
    std::vector<CRunAtLevel> lineOrder = top;
    std::stable_sort(lineOrder.begin(), lineOrder.end(), [](const auto& a, const auto& b) {
        if (a.start.y != b.start.y) return a.start.y > b.start.y;
        const bool alongX = a.end.x > a.start.x;
        return alongX ? a.start.x < b.start.x : a.start.x > b.start.x;
    });
    EXPECT_LT(Travel(top), 0.5 * Travel(lineOrder));
    // Nearest first: no piece is started further from the last end than a piece left for
    // later.
    for (std::size_t i = 1; i < top.size(); ++i) {
        const double taken = top[i - 1].end.GetDistance(top[i].start);
        for (std::size_t k = i + 1; k < top.size(); ++k)
            ASSERT_LE(taken, top[i - 1].end.GetDistance(top[k].start) + 1e-9)
                << "piece " << i << " of " << top.size();
    }
}

// ---- the kind of pocket --------------------------------------------------------------------

// How a pocket's runs show it was cleared: full circles, straight passes (every run along one
// line of the zig-zag's angle 0), or closed contours.
enum class ECleared
{
    Nothing,
    Arcs,
    Lines,
    Contours,
};

void PrintTo(ECleared cleared, std::ostream* out)
{
    constexpr const char* kNames[] = {"nothing", "arcs", "lines", "contours"};
    *out << kNames[static_cast<std::size_t>(cleared)];
}

ECleared ClearedBy(const CToolPathGroupArray& groups)
{
    const std::vector<P> points = AllPoints(groups);
    if (points.empty()) return ECleared::Nothing;
    if (std::any_of(points.begin(), points.end(), [](const P& point) {
            return (point.GetFlags() & (P::CIRCLE_CW | P::CIRCLE_CCW)) != 0;
        }))
        return ECleared::Arcs;
    for (const CToolPathGroup& group : groups)
        for (const auto* runs : {&group.regularRuns, &group.finalRuns})
            for (const CToolPathSequence& sequence : *runs)
                for (const P& point : sequence.points)
                    if (std::abs(point.y - sequence.points.front().y) > 1e-9)
                        return ECleared::Contours;
    return ECleared::Lines;
}

// One rule turns the pocket type into the way of clearing, for exact circles and polygons alike:
// the contour pocket (which a circle cuts as its own rings of arcs) and the zig-zag pocket (a
// circle is then cut as its polygon).
TEST(Pocket, OnePocketTypeRuleServesCirclesAndPolygons)
{
    struct CCase
    {
        const char* name;
        EPocketType pocketType;
        ECleared circle;
        ECleared polygon;
    };
    const CCase cases[] = {
        {"Contour", EPocketType::Contour, ECleared::Arcs, ECleared::Contours},
        {"ZigZag", EPocketType::ZigZag, ECleared::Lines, ECleared::Lines},
    };
    CGenerationWorld world;
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCutToolPathConfig config = world.Config(CCutToolPathConfig::LOCATION_ON_LINE, 0.2);
        config.SetFilled(true);
        config.SetPocketType(c.pocketType);
        // Passes a stepover apart, each on its own, without a boundary pass.
        config.SetZigZagBoundary(false);
        config.SetUseStepover(true);
        config.SetStepover(0.125);
        config.SetUseConnectedPaths(false);
        auto disc = std::make_shared<CCutCircleRep>(config, "Disc");
        disc->Circle = CDCircle(CDPoint2D(0.5, -0.5), 1.0);
        EXPECT_EQ(ClearedBy(world.Generate(disc)), c.circle);
        auto square = CGenerationWorld::Profile(config, Rectangle(-1, -1, 1, 1), true);
        square->Polygons.front().SetClosedFilled(true, true);
        EXPECT_EQ(ClearedBy(world.Generate(square)), c.polygon);
    }
}

// Files and the options page only ever give known pocket types (a file's unknown number reads as
// the contour pocket, with a warning); a type made by a cast is a programming error, which stops
// the program rather than clearing the pocket some other way, for circles and polygons alike.
TEST(PocketDeathTest, APocketTypeWithoutAKindStops)
{
    for (const int number : {2, -1}) {
        SCOPED_TRACE(number);
        CGenerationWorld world;
        CCutToolPathConfig config = world.Config(CCutToolPathConfig::LOCATION_ON_LINE, 0.2);
        config.SetFilled(true);
        config.SetPocketType(static_cast<EPocketType>(number));
        auto disc = std::make_shared<CCutCircleRep>(config, "Disc");
        disc->Circle = CDCircle(CDPoint2D(0.5, -0.5), 1.0);
        EXPECT_DEATH((void)world.Generate(disc), "no row of the pocket kind table");
        auto square = CGenerationWorld::Profile(config, Rectangle(-1, -1, 1, 1), true);
        square->Polygons.front().SetClosedFilled(true, true);
        EXPECT_DEATH((void)world.Generate(square), "no row of the pocket kind table");
    }
}

}  // namespace
