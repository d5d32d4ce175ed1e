/*
 * Sends tool paths through a pather made for a hemisphere and checks that z comes out as the
 * programmed depth plus the surface height at the same x and y. Some tests hand short point lists
 * straight to ProjectOnSurface; others generate whole profiles and pockets and subtract the height
 * again to recover the depth. The pather's curve approximation, kept as step, sets the length of
 * the long test segment and the limit on the distance between points.
 */
#include "generationfixture.h"
#include "support/testservices.h"
#include "toolpath/adjustmentsurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

using P = CToolPathPoint;

class SurfaceProjection : public ::testing::Test
{
  protected:
    SurfaceProjection()
    {
        // Shaped through a non-const pointer first, because the surface member gives const access
        // only.
        auto hemisphere = std::make_shared<CAdjustmentSurface>();
        EXPECT_TRUE(hemisphere->SetHemisphere(4.0).Succeeded());
        surface = hemisphere;
        pather = world.MakePather(surface);
        step = pather->GetCurveApproximation();
    }

    // The amount by which projection is expected to shift z at x, y. A failed lookup marks the
    // test as failed but does not stop it; the caller then goes on with whatever height holds, 0
    // if nothing was written.
    [[nodiscard]] double Height(double x, double y) const
    {
        double height = 0.0;
        EXPECT_TRUE(GetHeight(surface.get(), x, y, height));
        return height;
    }

    // Members are destroyed in reverse order, so the pather goes before the surface and the world
    // it was made from.
    CGenerationWorld world;
    std::shared_ptr<const CAdjustmentSurface> surface;
    std::unique_ptr<CToolPather> pather;
    double step = 0.0;
};

TEST_F(SurfaceProjection, CloseRunsOnlyFollowTheSurfaceInDepth)
{
    // The segments are 0.005 and 0.004 long in plan, and no points may be added to them, so out[i]
    // pairs with in[i].
    const CToolPathPointsArray in{P(0, 0, 0.1, P::FEED), P(0.005, 0, 0.1), P(0.005, 0.004, 0.105)};
    CToolPathPointsArray out;
    pather->ProjectOnSurface(in, out, {});
    ASSERT_EQ(out.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(out[i].x, in[i].x);
        EXPECT_EQ(out[i].y, in[i].y);
        EXPECT_DOUBLE_EQ(out[i].z, in[i].z + Height(in[i].x, in[i].y));
        EXPECT_EQ(out[i].GetFlags(), in[i].GetFlags());
    }
    // A lone point has no segment to walk along but must still be projected. out still holds three
    // points from the call before, so a size of 1 also shows that it is replaced.
    const CToolPathPointsArray one{P(1, 1, 0.3)};
    pather->ProjectOnSurface(one, out, {});
    ASSERT_EQ(out.size(), 1U);
    EXPECT_DOUBLE_EQ(out[0].z, 0.3 + Height(1, 1));
}

TEST_F(SurfaceProjection, LongSegmentsAreSubdividedIntoStepsOnTheSurface)
{
    const P start(1, 0, 0.1, P::FEED);
    // Ten steps in plan make 11 points with both ends; the bounds below leave a little room around
    // that count.
    const P end(1, 10 * step, 0.12);
    const CToolPathPointsArray in{start, end};
    CToolPathPointsArray out;
    pather->ProjectOnSurface(in, out, {});
    ASSERT_GE(out.size(), 10U);
    ASSERT_LE(out.size(), 13U);
    EXPECT_EQ(out.front().GetFlags(), P::FEED);
    EXPECT_DOUBLE_EQ(out.back().z, end.z + Height(end.x, end.y));
    const double length = start.GetDistanceXY(end);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Below the surface, depth changes linearly along the segment.
        const double share = start.GetDistanceXY(out[i]) / length;
        // Halfway along, the depth must be 0.11, midway between 0.1 and 0.12, whatever the height
        // of the surface there.
        EXPECT_NEAR(out[i].z - Height(out[i].x, out[i].y), start.z + share * (end.z - start.z),
                    1e-9);
        EXPECT_NEAR(out[i].x, 1.0, 1e-9);
        if (i > 0) {
            // The limit is about 0.5 % above step, as the square root of 1.01 is about 1.005.
            EXPECT_LE(out[i - 1].GetDistance(out[i]), step * std::sqrt(1.01) + 1e-12);
        }
    }
}

TEST_F(SurfaceProjection, AVerticalSegmentIsNotDivided)
{
    // All three points share x and y, so the length in plan is zero and dividing by it would spoil
    // z. A depth change of 1.0 must not add points either.
    const CToolPathPointsArray in{P(0.5, 0.5, 0.0, P::FEED), P(0.5, 0.5, 1.0, P::PLUNGE),
                                  P(0.5, 0.5, 0.2)};
    CToolPathPointsArray out;
    pather->ProjectOnSurface(in, out, {});
    ASSERT_EQ(out.size(), 3U);
    for (const P& point : out) {
        EXPECT_TRUE(std::isfinite(point.z));
        EXPECT_EQ(point.x, 0.5);
    }
    EXPECT_DOUBLE_EQ(out[1].z, 1.0 + Height(0.5, 0.5));
}

TEST_F(SurfaceProjection, ARunLeavingTheSurfaceIsWarnedAboutOnce)
{
    // The points at x = 4.5 and 4.6 lie beyond the hemisphere of 4.0. Comparing the whole list
    // demands a single warning for both and no other.
    const CToolPathPointsArray in{P(3.9, 0, 0.1), P(4.5, 0, 0.1), P(4.6, 0, 0.1), P(3.9, 0, 0.1)};
    CToolPathPointsArray out;
    pather->ProjectOnSurface(in, out, {});
    EXPECT_EQ(pather->GetWarnings().GetWarnings(),
              std::vector<std::string>{"The toolPath has gone outside of the defined adjustment "
                                       "surface area, be very careful."});
}

TEST_F(SurfaceProjection, ProfilesFollowTheSurface)
{
    // The member pather is null after this move, so the rest of the test relies on step, which was
    // read in the constructor.
    world.pather = std::move(pather);
    const auto groups = world.Generate(CGenerationWorld::Profile(
        world.Config(CCutToolPathConfig::LOCATION_OUTSIDE, 0.3), Rectangle(-1, -1, 1, 1), true));
    ASSERT_EQ(groups.size(), 1U);
    for (const P& point : AllPoints(groups)) {
        const double depth = point.z - Height(point.x, point.y);
        // Measured from the surface, 0 is the surface itself and 0.3 the full configured depth;
        // the 1e-9 absorbs rounding.
        EXPECT_GE(depth, -1e-9);
        EXPECT_LE(depth, 0.3 + 1e-9);
    }
    // Pairs with the same x and y are skipped: vertical moves are not subdivided and may be longer
    // than a step.
    for (const CToolPathSequence& sequence : groups[0].regularRuns)
        for (std::size_t i = 1; i < sequence.points.size(); ++i)
            if (sequence.points[i - 1].GetDistanceXY(sequence.points[i]) > 1e-9) {
                EXPECT_LE(sequence.points[i - 1].GetDistance(sequence.points[i]),
                          step * std::sqrt(1.01) + 1e-9);
            }
}

// A pocket over the surface is cut with a ball-end tool in the flat tool's place when the library
// has one (every run with it, its own depth of cut dividing the levels), else with the flat tool
// and a warning that names it. A substitute is a ball tool, never a drag tool, so the pocket keeps
// the style and settings it planned for the tool it replaced.
TEST_F(SurfaceProjection, PocketsOnTheSurfaceAreCutWithABallEndInTheFlatToolsPlace)
{
    const std::string noBallEnd = "Could not find substitute ball end mill for tool Generation "
                                  "tool.  Needed because using an adjusted surface.";
    for (const EPocketType kind : {EPocketType::Contour, EPocketType::ZigZag}) {
        for (const bool ballInLibrary : {true, false}) {
            SCOPED_TRACE(std::string(kind == EPocketType::Contour ? "contour" : "zig-zag") +
                         (ballInLibrary ? ", a ball tool in the library" : ", no ball tool"));
            CGenerationWorld flat;
            if (ballInLibrary) {
                CGenerationTool ballTool;
                ballTool.endType = CMillToolGeometry::END_BALL;
                ballTool.slotDOC = 10;
                CMillToolConfiguration ball = CGenerationWorld::MakeTool(ballTool);
                // The ID sets this tool apart from the flat one, which the runs report as "1" when
                // no substitute is found.
                ball.GetGeneralInfo().SetToolID("2");
                ball.GetGeneralInfo().SetToolNumber("2");
                ball.GetGeneralInfo().SetDescription("Ball tool");
                flat.tools.AddTool(ball);
            }
            flat.pather = flat.MakePather(surface);
            // The substitute is looked up in the library of the thread's services, as a job's
            // worker does in its snapshot.
            const CScopedTestServices services;
            services->toolLibrary = flat.tools;
            CCutToolPathConfig config = flat.Config(CCutToolPathConfig::LOCATION_INSIDE, 0.3);
            config.SetFilled(true);
            config.SetPocketType(kind);
            auto rep = CGenerationWorld::Profile(config, Rectangle(-1, -1, 1, 1), true);
            rep->Polygons.front().SetClosedFilled(true, true);
            const CToolPathGroupArray groups = flat.Generate(rep);
            ASSERT_EQ(groups.size(), 1U);
            ASSERT_FALSE(groups[0].regularRuns.empty());
            const std::vector<std::string>& warnings = flat.pather->GetCutMessages().GetWarnings();
            // Other warnings may be present; this one must appear exactly once without a ball
            // tool, however many levels are cut.
            EXPECT_EQ(std::count(warnings.begin(), warnings.end(), noBallEnd),
                      ballInLibrary ? 0 : 1);
            std::set<double> levels;
            for (const CToolPathSequence& sequence : groups[0].regularRuns) {
                EXPECT_EQ(sequence.config->GetLibraryToolToUse(), ballInLibrary ? "2" : "1");
                const P& first = sequence.points.back();
                // Rounding to six decimals merges depths that differ by floating-point noise, so
                // the size of the set is the number of levels.
                levels.insert(std::round((first.z - Height(first.x, first.y)) * 1e6) / 1e6);
            }
            // 0.3 deep in steps of at most 10 % (ball) or 40 % (flat) of the quarter inch.
            EXPECT_EQ(levels.size(), ballInLibrary ? 12U : 3U);
        }
    }
}

}  // namespace
