// The 3D view's computation without a display: the lines it draws for runs and rapid moves, the
// stock it cuts and meshes, and its worker thread's hand-overs, cancels and shutdown.
#include "document/view3dcomputation.h"
#include "document/view3dsymbols.h"
#include "document/view3dworker.h"
#include "documentfixture.h"
#include "support/rs274judge.h"
#include "support/view3dfixture.h"
#include "toolpath/generationfixture.h"
#include "toolpath/writerfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <latch>
#include <map>
#include <mutex>
#include <new>
#include <semaphore>
#include <set>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace {

using CPoints = CToolPathPointsArray;

// ---- line strips ----------------------------------------------------------------------------

TEST(View3DLines, APointIsScaledAndLiftedAboveItsSurface)
{
    C3DViewLineStrips lines;
    const CPoints run{{1, 2, 0.5}, {-3, 4, 0.25}};
    Append3DViewRunStrip(lines, run, false, 0.5, 7, 0xFF00FF00);
    Append3DViewRunStrip(lines, run, true, 0.5, 8, 0xFF00FF00);
    ASSERT_EQ(lines.strips.size(), 2U);
    EXPECT_EQ(lines.cutNumbers, (std::vector<int>{7, 8}));
    EXPECT_EQ(lines.strips[0], (std::vector<C3DViewLineVertex>{{0.5f, 1.0f, 0.245f, 0xFF00FF00},
                                                               {-1.5f, 2.0f, 0.12f, 0xFF00FF00}}));
    // A drag tool's run lies just above the stock top whatever its depth.
    EXPECT_EQ(lines.strips[1][0].z, -0.005f);
    EXPECT_EQ(lines.strips[1][1].z, -0.005f);
}

TEST(View3DLines, AnArcIsAFullCircleFromItsStartAndItsCentreIsSkipped)
{
    for (const int direction : {CToolPathPoint::CIRCLE_CW, CToolPathPoint::CIRCLE_CCW}) {
        SCOPED_TRACE(direction == CToolPathPoint::CIRCLE_CW ? "clockwise" : "counter-clockwise");
        C3DViewLineStrips lines;
        const CPoints run{{2, 0, 0.1, direction},
                          {1, 0, 0.2, CToolPathPoint::CENTRE},
                          {5, 5, 0.1, CToolPathPoint::FEED}};
        Append3DViewRunStrip(lines, run, false, 1.0, 1, 0xFF00FF00);
        const std::vector<C3DViewLineVertex>& strip = lines.strips.at(0);
        ASSERT_EQ(strip.size(), 1U + 360U + 1U);
        // Every circle vertex lies one unit from the centre, at the centre's depth.
        for (std::size_t i = 1; i <= 360; ++i) {
            EXPECT_NEAR(std::hypot(strip[i].x - 1.0f, strip[i].y), 1.0f, 1e-5);
            EXPECT_FLOAT_EQ(strip[i].z, 0.19f);
        }
        // The first step turns the way the arc runs; the last closes the circle.
        EXPECT_EQ(strip[1].y < 0.0f, direction == CToolPathPoint::CIRCLE_CW);
        EXPECT_NEAR(strip[360].x, 2.0f, 1e-5);
        EXPECT_NEAR(strip[360].y, 0.0f, 1e-5);
        EXPECT_EQ(strip.back().x, 5.0f);
    }
}

TEST(View3DLines, RapidMovesJoinTheStripsThroughTheRapidHeight)
{
    C3DViewLineStrips paths;
    paths.strips = {{{0, 0, 0.1f, 1}, {1, 0, 0.1f, 1}}, {{2, 2, 0.2f, 1}, {3, 3, 0.3f, 1}}};
    paths.cutNumbers = {1, 2};
    const C3DViewLineStrips rapids = Build3DViewRapidMoves(paths, {-1, -1}, -0.5f, 0xFFFF0000);
    constexpr std::uint32_t red = 0xFFFF0000;
    const std::vector<std::vector<C3DViewLineVertex>> expected{
        {{-1, -1, -0.5f, red}, {0, 0, -0.5f, red}, {0, 0, 0.1f, red}},
        {{1, 0, 0.1f, red}, {1, 0, -0.5f, red}, {2, 2, -0.5f, red}, {2, 2, 0.2f, red}},
        {{3, 3, 0.3f, red}, {3, 3, -0.5f, red}, {-1, -1, -0.5f, red}}};
    EXPECT_EQ(rapids.strips, expected);
    EXPECT_TRUE(Build3DViewRapidMoves({}, {0, 0}, -0.5f, red).strips.empty());
}

// Home is the program's X0 Y0 in drawing units: the corner (or centre) the part names, moved by
// the origin offset, on a part longer than it is high (10 x 5 in: 0.2 drawing units per inch).
TEST(View3DLines, RapidMovesStartAtTheOriginTheUserChose)
{
    CScopedTestServices services;
    AddView3DFixtureTool(*services);
    struct CHomeCase
    {
        int origin;
        CDPoint2D home;
    };
    for (const CHomeCase& c : std::vector<CHomeCase>{
             {0, {-1, 0.5}}, {1, {1, 0.5}}, {2, {-1, -0.5}}, {3, {1, -0.5}}, {4, {0, 0}}}) {
        auto part = std::make_unique<CRectangularPart>();
        part->ApplyConfig(CRectangularPart::CConfig(5, 10, 1, 0.1, c.origin, 0, ELengthUnit::Inches,
                                                    0, kView3DFixtureTool, CDPoint2D(2.5, -1),
                                                    false, "Home"));
        const double scale = Get3DViewScale(part->GetStock(EToleranceKind::Coarse));
        const CDPoint2D home = Get3DViewHome(*part, scale);
        EXPECT_NEAR(home.x, c.home.x, 1e-12) << "origin " << c.origin;
        EXPECT_NEAR(home.y, c.home.y, 1e-12) << "origin " << c.origin;
        // The offset moves home by its length at the drawing scale.
        part->ApplyConfig(CRectangularPart::CConfig(5, 10, 1, 0.1, c.origin, 0, ELengthUnit::Inches,
                                                    0, kView3DFixtureTool, CDPoint2D(2.5, -1), true,
                                                    "Home"));
        const CDPoint2D moved = Get3DViewHome(*part, scale);
        EXPECT_NEAR(moved.x, c.home.x + 0.5, 1e-12) << "origin " << c.origin;
        EXPECT_NEAR(moved.y, c.home.y - 0.2, 1e-12) << "origin " << c.origin;
    }
}

// The rapid lines start and end where the program does: measured on the program as rs274 runs
// it, its last position (X0 Y0 at the safe height) is the point the view's first rapid leaves
// and its last rapid reaches, and the program's first plunge is where the view's tool path
// starts, for every XY origin, with and without an offset, and either Z zero.
TEST(View3DLines, RapidMovesMeetWhereTheProgramStartsAndEnds)
{
    struct CCase
    {
        int origin;
        CDPoint2D corner;  // the program's X0 Y0 on the 10 x 6 in part centred on (0, 0)
        bool offset;
        int zOrigin;
    };
    const CCase cases[] = {
        {2, {-5, -3}, false, 0}, {0, {-5, 3}, false, 0}, {1, {5, 3}, false, 1},
        {3, {5, -3}, false, 0},  {4, {0, 0}, false, 0},  {2, {-5 + 1.5, -3 - 0.5}, true, 1},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE("origin " + std::to_string(c.origin) + (c.offset ? " with offset" : "") +
                     ", Z zero " + std::to_string(c.zOrigin));
        CScopedTestServices services;
        CWriterWorld world(ELengthUnit::Inches, c.origin, c.zOrigin);
        if (c.offset) {
            auto part = std::make_unique<CRectangularPart>();
            part->ApplyConfig(CRectangularPart::CConfig(6, 10, 0.75, 0.1, c.origin, c.zOrigin,
                                                        ELengthUnit::Inches, 11, "1",
                                                        CDPoint2D(1.5, -0.5), true, "Offset"));
            world.part->SetPart(std::move(part));
        }
        services->toolLibrary = world.tools;
        // A square profile 0.25 in deep round (1, 1) .. (2, 2) of the part's centred coordinates.
        const std::vector<CToolPathGroup> groups{
            RegularGroup({world.Sequence("1", {{1, 1, 0.25, CToolPathPoint::FEED},
                                               {2, 1, 0.25, CToolPathPoint::FEED},
                                               {2, 2, 0.25, CToolPathPoint::FEED},
                                               {1, 2, 0.25, CToolPathPoint::FEED},
                                               {1, 1, 0.25, CToolPathPoint::FEED}})})};
        const std::unique_ptr<CToolPather> pather = world.MakePather();
        std::vector<CRs274Move> moves;
        ASSERT_TRUE(
            InterpretWithRs274(WriteProgram(*pather, EProgramDialect::GCode, groups), {1}, moves));
        ASSERT_FALSE(moves.empty());
        const auto firstFeed = std::find_if(moves.begin(), moves.end(), [](const CRs274Move& m) {
            return m.kind != CRs274Move::EKind::Rapid;
        });
        ASSERT_NE(firstFeed, moves.end());

        auto snapshot = std::make_shared<CDocumentSnapshot>();
        snapshot->Part = world.part;
        C3DViewInput input(snapshot,
                           CToolPathSource(snapshot, GetToolPatherLibraries(GetLibraryServices())));
        input.stock = world.part->GetPart()->GetStock(EToleranceKind::Coarse);
        input.cutToolPaths = {groups};
        input.quality = 1;
        input.safeHeight =
            CUnits::ConvertLength(world.machine.GetSafeZHeight(),
                                  world.machine.GetDefaultLengthUnits(), ELengthUnit::Inches);
        C3DViewComputation computation(std::move(input));
        ASSERT_TRUE(computation.CutStock());
        const double scale =
            Get3DViewScale(world.part->GetPart()->GetStock(EToleranceKind::Coarse));
        // A vertex of the view in the program's coordinates: its part point less the corner, its
        // height above the stock top plus the thickness when Z zero is the bottom.
        const auto inProgram = [&](const C3DViewLineVertex& v) {
            return CRs274Move{CRs274Move::EKind::Rapid,
                              static_cast<double>(v.x) / scale - c.corner.x,
                              static_cast<double>(v.y) / scale - c.corner.y,
                              -static_cast<double>(v.z) / scale + (c.zOrigin == 1 ? 0.75 : 0.0)};
        };
        const C3DViewLineStrips& rapids = computation.GetRapidLines();
        ASSERT_GE(rapids.strips.size(), 2U);
        const CRs274Move& end = moves.back();
        for (const C3DViewLineVertex& home :
             {rapids.strips.front().front(), rapids.strips.back().back()}) {
            const CRs274Move drawn = inProgram(home);
            EXPECT_NEAR(drawn.x, end.x, 1e-4);
            EXPECT_NEAR(drawn.y, end.y, 1e-4);
            EXPECT_NEAR(drawn.z, end.z, 1e-4);
        }
        EXPECT_NEAR(end.x, 0.0, 1e-9) << "the program ends at X0 Y0";
        EXPECT_NEAR(end.y, 0.0, 1e-9);
        const CRs274Move start = inProgram(computation.GetToolPathLines().strips.front().front());
        EXPECT_NEAR(start.x, firstFeed->x, 1e-4);
        EXPECT_NEAR(start.y, firstFeed->y, 1e-4);
    }
}

// ---- one computation --------------------------------------------------------------------------

class View3DComputation : public ::testing::Test
{
  protected:
    View3DComputation() { AddView3DFixtureTool(*m_services); }

    CScopedTestServices m_services;
};

TEST_F(View3DComputation, CutsTheFixtureIntoItsSubsetsAndLines)
{
    std::vector<int> progress;
    C3DViewComputation computation(MakeView3DFixtureInput(10, 6, 1),
                                   [&](int value) { progress.push_back(value); });
    ASSERT_TRUE(computation.CutStock());
    EXPECT_EQ(computation.GetToolPathLines().cutNumbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(computation.GetRapidLines().strips.size(), 3U);
    // Home is the bottom left corner (the part is 10 x 6 in: 0.2 drawing units per inch), the
    // rapid height the safe height in drawing units.
    EXPECT_EQ(computation.GetRapidLines().strips[0][0],
              (C3DViewLineVertex{-1, -0.6f, -0.1f, C3DViewInput::RAPID_COLOUR}));
    const C3DViewMesh coarse = computation.BuildMesh(0, true);

    EXPECT_EQ(coarse.subsetCount, 3U);
    const std::set<std::uint32_t> subsets(coarse.mesh.attributes.begin(),
                                          coarse.mesh.attributes.end());
    EXPECT_EQ(subsets, (std::set<std::uint32_t>{0, 1, 2}));
    // The untouched top faces the eye, which looks along +z.
    std::size_t topVertices = 0;
    for (const CD3DNormalVertex& v : coarse.mesh.vertices)
        if (v.z == 0.0f && std::abs(v.x) > 0.6f && std::abs(v.x) < 0.9f && std::abs(v.y) < 0.5f) {
            ++topVertices;
            EXPECT_LT(v.nz, 0.0f);
        }
    EXPECT_GT(topVertices, 0U);
    // In drawing units (2/10 per inch) the pocket floor lies 0.25 in down and the profile's
    // groove 0.5 in.
    float pocketFloor = 0.0f;
    float deepestInside = 0.0f;
    for (const CD3DNormalVertex& v : coarse.mesh.vertices) {
        if (std::abs(v.x) > 0.45f || std::abs(v.y) > 0.25f) continue;
        deepestInside = std::max(deepestInside, v.z);
        if (std::abs(v.x) > 0.25f && std::abs(v.x) < 0.4f && std::abs(v.y) < 0.15f)
            pocketFloor = std::max(pocketFloor, v.z);
    }
    EXPECT_NEAR(pocketFloor, 0.05f, 0.001f);
    EXPECT_NEAR(deepestInside, 0.1f, 0.001f);

    // The cutting reports the first half, the meshing the second, and never goes back.
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_NE(std::find(progress.begin(), progress.end(), 50), progress.end());
    EXPECT_EQ(progress.back(), 100);

    // The fine mesh shows the same cuts with at least as many triangles.
    const C3DViewMesh fine = computation.BuildMesh(2, false);
    EXPECT_EQ(fine.subsetCount, 3U);
    EXPECT_GE(fine.mesh.GetTriangleCount(), coarse.mesh.GetTriangleCount());
}

TEST_F(View3DComputation, WithoutToolPathsTheUntouchedStockShows)
{
    C3DViewInput input = MakeView3DFixtureInput(4, 4, 1);
    input.cutToolPaths.clear();
    std::vector<int> progress;
    C3DViewComputation computation(std::move(input), [&](int value) { progress.push_back(value); });
    ASSERT_TRUE(computation.CutStock());
    EXPECT_TRUE(computation.GetToolPathLines().strips.empty());
    EXPECT_TRUE(computation.GetRapidLines().strips.empty());
    const C3DViewMesh mesh = computation.BuildMesh(0, true);
    EXPECT_EQ(mesh.subsetCount, 1U);
    EXPECT_GT(mesh.mesh.GetTriangleCount(), 0U);
    // One phase only: the meshing reports its own values.
    EXPECT_EQ(progress, (std::vector<int>{100, 25, 30, 50, 70, 95, 100}));
}

// An input of the generation tests' 10 x 6 in part whose shapes the computation generates: a
// profile on the line, 0.25 in deep, round each outline.
C3DViewInput GeneratedInput(const CGenerationWorld& world,
                            const std::vector<CDPoint2DArray>& outlines, unsigned cores = 0)
{
    auto snapshot = std::make_shared<CDocumentSnapshot>();
    snapshot->Part = world.part;
    // The helper threads answer the core from the copies, as the view's input does.
    C3DViewInput input(
        snapshot,
        CToolPathSource(snapshot, {std::make_shared<const CMillMachineConfiguration>(world.machine),
                                   std::make_shared<const CMillToolLibrary>(world.tools),
                                   std::make_shared<const CMaterial>(world.materials)}));
    input.stock = world.part->GetPart()->GetStock(EToleranceKind::Coarse);
    input.quality = 1;
    input.coreCount = cores;
    for (const CDPoint2DArray& outline : outlines)
        input.source.AddShape(CGenerationWorld::Profile(
            world.Config(CCutToolPathConfig::LOCATION_ON_LINE, 0.25), outline, true));
    return input;
}

TEST_F(View3DComputation, GeneratesTheToolPathsOfTheRepresentations)
{
    const CGenerationWorld world;
    C3DViewInput input = GeneratedInput(world, {{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}});

    C3DViewComputation computation(std::move(input));
    ASSERT_TRUE(computation.CutStock());
    const C3DViewLineStrips& lines = computation.GetToolPathLines();
    ASSERT_FALSE(lines.strips.empty());
    EXPECT_EQ(std::set<int>(lines.cutNumbers.begin(), lines.cutNumbers.end()), std::set<int>{1});
    // The last pass runs along the square at the finish depth, lifted just above the groove.
    float deepest = 0.0f;
    for (const std::vector<C3DViewLineVertex>& strip : lines.strips)
        for (const C3DViewLineVertex& v : strip) {
            deepest = std::max(deepest, v.z);
            EXPECT_LE(std::max(std::abs(v.x), std::abs(v.y)), 0.4f + 1e-5f);
        }
    EXPECT_NEAR(deepest, 0.24f * 0.2f, 1e-5);
    EXPECT_EQ(computation.GetRapidLines().strips.size(), lines.strips.size() + 1);
    EXPECT_EQ(computation.BuildMesh(0, false).subsetCount, 2U);
}

// n squares side by side, for the computation to generate.
C3DViewInput SquaresInput(const CGenerationWorld& world, int count, unsigned cores)
{
    std::vector<CDPoint2DArray> squares;
    for (int i = 0; i < count; ++i) {
        const double x = -4.5 + i * (9.0 / count);
        squares.push_back({{x, -1}, {x + 0.5, -1}, {x + 0.5, 1}, {x, 1}});
    }
    return GeneratedInput(world, squares, cores);
}

TEST(View3DThreads, HelpersByCoresAndShapes)
{
    struct CCase
    {
        unsigned cores;
        std::size_t shapes;
        std::size_t helpers;
    };
    for (const CCase& c : {CCase{5, 10, 3}, CCase{2, 10, 0}, CCase{8, 1, 0}, CCase{8, 3, 2},
                           CCase{1, 4, 0}, CCase{3, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.cores << " cores, " << c.shapes << " shapes");
        EXPECT_EQ(Get3DViewToolPathHelpers(c.cores, c.shapes), c.helpers);
    }
    EXPECT_FALSE(Is3DViewRefinedInParallel(2));
    EXPECT_TRUE(Is3DViewRefinedInParallel(3));
}

TEST(View3DThreads, MergingTakesEachCutNumberFromTheFirstSourceThatHoldsIt)
{
    const auto strips = [](std::vector<int> numbers) {
        C3DViewLineStrips lines;
        for (const int number : numbers) {
            lines.strips.push_back({{static_cast<float>(number), 0, 0, 0}});
            lines.cutNumbers.push_back(number);
        }
        return lines;
    };
    const C3DViewLineStrips merged =
        Merge3DViewLinesByCutNumber({strips({1, 1, 4}), strips({2, 5}), strips({3, 3, 6})});
    EXPECT_EQ(merged.cutNumbers, (std::vector<int>{1, 1, 2, 3, 3, 4, 5, 6}));
    ASSERT_EQ(merged.strips.size(), 8U);
    for (std::size_t i = 0; i < merged.strips.size(); ++i)
        EXPECT_EQ(merged.strips[i].front().x, static_cast<float>(merged.cutNumbers[i]));
    EXPECT_TRUE(Merge3DViewLinesByCutNumber({}).strips.empty());
}

TEST_F(View3DComputation, HelpersCutWhatOneThreadCutsInCutNumberOrder)
{
    const CGenerationWorld world;
    C3DViewComputation alone(SquaresInput(world, 10, 1));
    C3DViewComputation shared(SquaresInput(world, 10, 5));
    ASSERT_TRUE(alone.CutStock());
    ASSERT_TRUE(shared.CutStock());
    const C3DViewLineStrips& one = alone.GetToolPathLines();
    const C3DViewLineStrips& many = shared.GetToolPathLines();
    EXPECT_TRUE(std::is_sorted(many.cutNumbers.begin(), many.cutNumbers.end()));
    EXPECT_EQ(std::set<int>(many.cutNumbers.begin(), many.cutNumbers.end()).size(), 10U);
    EXPECT_EQ(many.cutNumbers, one.cutNumbers);
    EXPECT_EQ(many.strips, one.strips);
    EXPECT_EQ(shared.GetRapidLines().strips, alone.GetRapidLines().strips);
    // The slots merged into the same stock: the same mesh, cut by cut.
    const C3DViewMesh oneMesh = alone.BuildMesh(0, false);
    const C3DViewMesh manyMesh = shared.BuildMesh(0, false);
    EXPECT_EQ(manyMesh.subsetCount, 11U);
    EXPECT_EQ(manyMesh.mesh.attributes, oneMesh.mesh.attributes);
    EXPECT_EQ(manyMesh.mesh.indices, oneMesh.mesh.indices);
}

// The line vertices of each cut, its rapid moves' counted with them.
std::map<int, std::size_t> LineVerticesByCut(const C3DViewLineStrips& lines)
{
    std::map<int, std::size_t> vertices;
    for (std::size_t i = 0; i < lines.strips.size(); ++i)
        vertices[lines.cutNumbers[i]] += lines.strips[i].size() + k3DViewRapidVerticesPerStrip;
    return vertices;
}

// Every line vertex the computation keeps: tool paths and rapid moves.
std::size_t LineVerticesKept(const C3DViewComputation& computation)
{
    std::size_t kept = 0;
    for (const C3DViewLineStrips* lines :
         {&computation.GetToolPathLines(), &computation.GetRapidLines()})
        for (const std::vector<C3DViewLineVertex>& strip : lines->strips)
            kept += strip.size();
    return kept;
}

// The lines the view keeps for the whole part are bounded: a cut whose lines would pass the bound
// is left out whole, the view names the first cut left out and how many were, and the stock shows
// every cut all the same. With helpers the cuts drawn may differ, never the bound.
TEST_F(View3DComputation, LinesPastTheBoundAreLeftOutWholeAndNamed)
{
    const CGenerationWorld world;
    C3DViewComputation unbounded(SquaresInput(world, 10, 1));
    ASSERT_TRUE(unbounded.CutStock());
    ASSERT_TRUE(unbounded.GetNotice().IsEmpty());
    std::map<int, std::size_t> vertices = LineVerticesByCut(unbounded.GetToolPathLines());
    ASSERT_EQ(vertices.size(), 10U);
    const std::size_t bound = k3DViewRapidVerticesBeyondStrips + vertices[1] + vertices[2] +
                              vertices[3] + vertices[4] / 2;

    for (const unsigned cores : {1U, 5U}) {
        SCOPED_TRACE(testing::Message() << cores << " cores");
        C3DViewInput input = SquaresInput(world, 10, cores);
        input.lineVertexLimit = bound;
        C3DViewComputation bounded(std::move(input));
        ASSERT_TRUE(bounded.CutStock());
        const std::map<int, std::size_t> drawn = LineVerticesByCut(bounded.GetToolPathLines());
        for (const auto& [cut, count] : drawn)
            EXPECT_EQ(count, vertices[cut]) << "cut " << cut << " is drawn whole";
        EXPECT_LE(LineVerticesKept(bounded), bound);
        EXPECT_EQ(bounded.BuildMesh(0, false).subsetCount, 11U) << "every cut cuts the stock";
        const std::size_t leftOut = 10 - drawn.size();
        EXPECT_EQ(bounded.GetNotice().linesLeftOut.cuts, leftOut);
        EXPECT_EQ(bounded.GetNotice().vertexLimit, bound);
        if (cores == 1) {
            EXPECT_EQ(drawn.size(), 3U);
            EXPECT_EQ(bounded.GetNotice(), (C3DViewNotice{{7, "Profile"}, bound, {}, {}, {}}));
        }
    }
}

// The rapid moves count within the bound too: a cut of many holes, whose tool paths alone would
// fit, is left out for the rapid moves between its holes, and is named.
TEST_F(View3DComputation, RapidLinesPastTheBoundLeaveTheirCutOut)
{
    const CGenerationWorld world;
    const auto input = [&world](std::size_t bound) {
        C3DViewInput made = SquaresInput(world, 1, 1);
        auto holes = std::make_shared<CCutSingularPointRep>(
            world.Config(CCutToolPathConfig::LOCATION_ON_LINE, 0.25), "Grid of holes");
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j)
                holes->Points.emplace_back(-2 + 0.4 * i, -2 + 0.4 * j);
        made.source.AddShape(holes);
        made.lineVertexLimit = bound;
        return made;
    };
    C3DViewComputation unbounded(input(kMax3DViewLineVertices));
    ASSERT_TRUE(unbounded.CutStock());
    std::map<int, std::size_t> paths;
    const C3DViewLineStrips& all = unbounded.GetToolPathLines();
    for (std::size_t i = 0; i < all.strips.size(); ++i)
        paths[all.cutNumbers[i]] += all.strips[i].size();
    ASSERT_EQ(paths.size(), 2U);
    ASSERT_GE(all.strips.size(), 101U) << "a strip for each hole";

    // Room for every tool path, not for the rapid moves between them.
    C3DViewComputation bounded(input(paths[1] + paths[2]));
    ASSERT_TRUE(bounded.CutStock());
    const C3DViewLineStrips& lines = bounded.GetToolPathLines();
    EXPECT_EQ(std::set<int>(lines.cutNumbers.begin(), lines.cutNumbers.end()), std::set<int>{1});
    EXPECT_LE(LineVerticesKept(bounded), paths[1] + paths[2]);
    EXPECT_EQ(bounded.GetNotice().linesLeftOut.firstCutName, "Grid of holes");
    EXPECT_EQ(bounded.BuildMesh(0, false).subsetCount, 3U) << "every cut cuts the stock";
}

// A cut whose tool-path shapes cannot be made in the memory there is (thrown while the view's
// input is prepared on the user-interface thread) is not shown, and the view's notice names it as
// too large for the memory; the other cuts are shown as ever.
class View3DPreparation : public DOCUMENT_TEST::CDocumentTest
{};

TEST_F(View3DPreparation, ACutTooLargeToPrepareIsNamedAndTheOthersShown)
{
    AddCircle(-2.5, 1, "left");
    AddCircle(0.0, 1, "middle");
    AddCircle(2.5, 1, "right");
    const struct
    {
        std::set<std::size_t> refused;
        std::set<int> shown;
        C3DViewNotice::CCuts tooLarge;
    } cases[] = {
        {{}, {1, 2, 3}, {}},
        {{1}, {1, 3}, {1, "middle"}},
        {{0, 2}, {2}, {2, "left"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tooLarge.cuts << " cuts too large");
        C3DViewComputation computation(
            MakeDocumentView3DInput(document, *services, [&c](std::size_t cut) {
                if (c.refused.contains(cut)) throw std::bad_alloc();
            }));
        ASSERT_TRUE(computation.CutStock());
        const C3DViewLineStrips& lines = computation.GetToolPathLines();
        EXPECT_EQ(std::set<int>(lines.cutNumbers.begin(), lines.cutNumbers.end()), c.shown);
        EXPECT_EQ(computation.GetNotice(), (C3DViewNotice{{}, 0, c.tooLarge, {}, {}}));
    }
}

// However long and dense the lines, a set of direction symbols holds no more than its bound.
TEST(View3DSymbols, ASetHoldsNoMoreThanItsBound)
{
    C3DViewLineStrips lines;
    for (int strip = 0; strip < 4; ++strip) {
        std::vector<C3DViewLineVertex>& vertices = lines.strips.emplace_back();
        lines.cutNumbers.push_back(1);
        for (int i = 0; i <= 100; ++i)
            vertices.push_back({static_cast<float>(i) * 1000.0f, static_cast<float>(strip), 0, 0});
    }
    const std::vector<C3DViewSymbolVertex> symbols = Build3DViewDirectionSymbols(lines, 10, 3);
    EXPECT_EQ(symbols.size(), 10 + 11 * (kMaxDirectionSymbols - 1));
}

TEST_F(View3DComputation, MakesTheDirectionSymbolsOfTheLinesAtTheInputsSettings)
{
    C3DViewInput input = MakeView3DFixtureInput(10, 6, 1);
    input.symbolFrequency = 10;
    C3DViewComputation computation(std::move(input));
    ASSERT_TRUE(computation.CutStock());
    EXPECT_EQ(computation.GetToolPathSymbols().size(),
              Build3DViewDirectionSymbols(computation.GetToolPathLines(), 10, 3).size());
    EXPECT_FALSE(computation.GetToolPathSymbols().empty());
    EXPECT_EQ(computation.GetRapidSymbols().size(),
              Build3DViewDirectionSymbols(computation.GetRapidLines(), 10, 3).size());
}

TEST_F(View3DComputation, WithoutAPartThereIsNothingToCut)
{
    C3DViewInput input = MakeView3DFixtureInput(4, 4, 1);
    input.snapshot = std::make_shared<CDocumentSnapshot>();
    C3DViewComputation computation(std::move(input));
    EXPECT_FALSE(computation.CutStock());
}

// ---- the worker thread -----------------------------------------------------------------------

// Collects the worker's hand-overs as the view would: on each notification it tries to take.
class CHandOverLog
{
  public:
    void Notify()
    {
        const std::scoped_lock lock(m_lock);
        ++m_notifications;
        m_changed.notify_all();
    }

    // Takes hand-overs until one has a mesh that is not refining, or the time runs out.
    std::vector<C3DViewWorker::CHandOver> TakeUntilFinal(C3DViewWorker& worker)
    {
        std::vector<C3DViewWorker::CHandOver> taken;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        std::unique_lock lock(m_lock);
        while (std::chrono::steady_clock::now() < deadline) {
            if (std::optional<C3DViewWorker::CHandOver> handOver = worker.TryTake()) {
                const bool final = (handOver->mesh && !handOver->refining) || handOver->noPart;
                taken.push_back(std::move(*handOver));
                if (final) break;
            }
            m_changed.wait_for(lock, std::chrono::milliseconds(50));
        }
        return taken;
    }

  private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_notifications = 0;
};

class View3DWorker : public View3DComputation
{
  protected:
    CHandOverLog m_log;
};

TEST_F(View3DWorker, HighQualityHandsOverTheCoarseMeshThenTheFine)
{
    C3DViewWorker worker([this] { m_log.Notify(); });
    worker.Start(MakeView3DFixtureInput(6, 4, 2));
    const std::vector<C3DViewWorker::CHandOver> taken = m_log.TakeUntilFinal(worker);
    ASSERT_FALSE(taken.empty());
    const C3DViewWorker::CHandOver& last = taken.back();
    ASSERT_TRUE(last.mesh.has_value());
    EXPECT_FALSE(last.refining);
    EXPECT_EQ(last.mesh->subsetCount, 3U);
    // The lines come once, with the first mesh (the coarse one unless the fine one overtook it).
    const C3DViewWorker::CHandOver& first = taken.front();
    ASSERT_TRUE(first.toolPaths.has_value());
    EXPECT_EQ(first.toolPaths->cutNumbers, (std::vector<int>{1, 2}));
    if (taken.size() > 1) {
        EXPECT_TRUE(first.refining);
        EXPECT_FALSE(last.toolPaths.has_value());
    }
    EXPECT_FALSE(worker.IsComputing());
    EXPECT_FALSE(worker.TryTake().has_value());
}

TEST_F(View3DWorker, LowQualityHandsOverOneMesh)
{
    C3DViewWorker worker([this] { m_log.Notify(); });
    worker.Start(MakeView3DFixtureInput(6, 4, 1));
    const std::vector<C3DViewWorker::CHandOver> taken = m_log.TakeUntilFinal(worker);
    ASSERT_EQ(taken.size(), 1U);
    EXPECT_FALSE(taken[0].refining);
    EXPECT_TRUE(taken[0].toolPaths.has_value());
}

TEST_F(View3DWorker, ANewInputCancelsTheRunningOneAndOnlyItsResultsArrive)
{
    C3DViewWorker worker([this] { m_log.Notify(); });
    worker.Start(MakeView3DFixtureInput(10, 10, 2));
    C3DViewInput untouched = MakeView3DFixtureInput(4, 4, 1);
    untouched.cutToolPaths.clear();
    worker.Start(std::move(untouched));
    const std::vector<C3DViewWorker::CHandOver> taken = m_log.TakeUntilFinal(worker);
    ASSERT_FALSE(taken.empty());
    for (const C3DViewWorker::CHandOver& handOver : taken) {
        ASSERT_TRUE(handOver.mesh.has_value());
        EXPECT_EQ(handOver.mesh->subsetCount, 1U);
    }
}

TEST_F(View3DWorker, ACancelledRunHandsNothingOverAndEndsTheComputing)
{
    C3DViewWorker worker([this] { m_log.Notify(); });
    worker.Start(MakeView3DFixtureInput(10, 10, 2));
    worker.Cancel();
    EXPECT_FALSE(worker.IsComputing());
    EXPECT_TRUE(worker.IsCancelRequested());
    // The next input runs as usual, and only its results arrive.
    C3DViewInput untouched = MakeView3DFixtureInput(4, 4, 1);
    untouched.cutToolPaths.clear();
    worker.Start(std::move(untouched));
    const std::vector<C3DViewWorker::CHandOver> taken = m_log.TakeUntilFinal(worker);
    ASSERT_EQ(taken.size(), 1U);
    EXPECT_EQ(taken.front().mesh->subsetCount, 1U);
}

TEST_F(View3DWorker, AnInputWithoutAPartSaysSo)
{
    C3DViewWorker worker([this] { m_log.Notify(); });
    C3DViewInput input = MakeView3DFixtureInput(4, 4, 1);
    input.snapshot = std::make_shared<CDocumentSnapshot>();
    worker.Start(std::move(input));
    const std::vector<C3DViewWorker::CHandOver> taken = m_log.TakeUntilFinal(worker);
    ASSERT_EQ(taken.size(), 1U);
    EXPECT_TRUE(taken[0].noPart);
    EXPECT_FALSE(taken[0].mesh.has_value());
}

// A run that fails shows nothing, saying it ran out of memory when it did, and the thread lives
// on: the next input computes its mesh.
TEST_F(View3DWorker, AFailedRunShowsNothingAndNamesMemoryAndTheNextInputComputes)
{
    struct CCase
    {
        const char* name;
        std::function<void()> fail;
        bool outOfMemory;
    };
    const CCase cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, true},
        {"another failure", [] { throw std::runtime_error("failed"); }, false},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> failing{true};
        C3DViewWorker::CHooks hooks;
        hooks.computing = [&c, &failing] {
            if (failing.exchange(false)) c.fail();
        };
        C3DViewWorker worker([this] { m_log.Notify(); }, std::move(hooks));
        worker.Start(MakeView3DFixtureInput(6, 4, 1));
        const std::vector<C3DViewWorker::CHandOver> failed = m_log.TakeUntilFinal(worker);
        ASSERT_EQ(failed.size(), 1U);
        EXPECT_TRUE(failed[0].noPart);
        EXPECT_EQ(failed[0].outOfMemory, c.outOfMemory);
        EXPECT_FALSE(failed[0].mesh.has_value());

        worker.Start(MakeView3DFixtureInput(6, 4, 1));
        const std::vector<C3DViewWorker::CHandOver> next = m_log.TakeUntilFinal(worker);
        ASSERT_EQ(next.size(), 1U);
        EXPECT_FALSE(next[0].noPart);
        EXPECT_FALSE(next[0].outOfMemory);
        ASSERT_TRUE(next[0].mesh.has_value());
        EXPECT_FALSE(next[0].mesh->mesh.indices.empty());
    }
}

TEST_F(View3DWorker, GoingAwayDuringARunCancelsItAndJoinsTheThread)
{
    // The run's first report holds the computation until the worker is asked to stop: only the
    // destructor can ask it, so the run goes on only once the destructor cancelled it. Without
    // that cancel the report would wait in vain (up to the guard) and the run would then finish.
    std::atomic<C3DViewWorker*> self{nullptr};
    std::atomic<bool> held{false};
    std::binary_semaphore holding{0};
    std::atomic<bool> cancelSeen{false};
    std::atomic<int> lastProgress{0};
    {
        C3DViewWorker worker([&] {
            C3DViewWorker* const running = self.load();
            if (running == nullptr) return;
            if (!held.exchange(true)) {
                holding.release();
                cancelSeen = running->WaitForCancelRequest(std::chrono::seconds(60));
            }
            lastProgress = running->GetProgress();
        });
        self = &worker;
        worker.Start(MakeView3DFixtureInput(10, 10, 2));
        // The worker goes while its run is held in the first report.
        ASSERT_TRUE(holding.try_acquire_for(std::chrono::seconds(60)));
    }
    EXPECT_TRUE(held.load());
    EXPECT_TRUE(cancelSeen.load());
    // The cancelled run stopped at a check instead of meshing to the end.
    EXPECT_LT(lastProgress.load(), 100);
    C3DViewWorker idle({});
}

// Waits on the calling thread until the stop token's stop is asked for.
void WaitForStop(const std::stop_token& stop)
{
    std::mutex lock;
    std::condition_variable_any never;
    std::unique_lock held(lock);
    never.wait(held, stop, [] { return false; });
}

TEST_F(View3DWorker, GoingAwayJustAsARunTakesItsInputCancelsThatRun)
{
    // The run is held right after it took its input until the worker is asked to stop (only the
    // destructor asks): the stop must still reach the run, which then builds no mesh.
    std::latch taken(1);
    std::atomic<bool> meshed{false};
    {
        C3DViewWorker::CHooks hooks;
        hooks.inputTaken = [&taken](const std::stop_token& stop) {
            taken.count_down();
            WaitForStop(stop);
        };
        hooks.refining = [&meshed] { meshed = true; };
        C3DViewWorker worker({}, std::move(hooks));
        worker.Start(MakeView3DFixtureInput(6, 4, 2));
        taken.wait();
    }
    EXPECT_FALSE(meshed.load());
}

TEST_F(View3DWorker, TheRefinementThreadAnswersFromTheRunsSnapshot)
{
    C3DViewInput input = MakeView3DFixtureInput(6, 4, 2);
    // With more than two cores the fine mesh is built on a thread of its own.
    input.coreCount = 4;
    const CActiveDocumentServices* const snapshot = &input.source.GetServices();
    std::atomic<const CActiveDocumentServices*> seen{nullptr};
    C3DViewWorker::CHooks hooks;
    hooks.refining = [&seen] { seen = &GetActiveDocumentServices(); };
    C3DViewWorker worker([this] { m_log.Notify(); }, std::move(hooks));
    worker.Start(std::move(input));
    const std::vector<C3DViewWorker::CHandOver> taken = m_log.TakeUntilFinal(worker);
    ASSERT_FALSE(taken.empty());
    EXPECT_FALSE(taken.back().refining);
    EXPECT_EQ(seen.load(), snapshot);
}

}  // namespace
