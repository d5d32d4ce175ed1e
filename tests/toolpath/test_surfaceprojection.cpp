#include "generationfixture.h"
#include "toolpath/adjustmentsurface.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using P = CToolPathPoint;

class SurfaceProjection : public ::testing::Test
{
  protected:
    SurfaceProjection()
    {
        auto hemisphere = std::make_shared<CAdjustmentSurface>();
        EXPECT_TRUE(hemisphere->SetHemisphere(4.0).Succeeded());
        surface = hemisphere;
        pather = world.MakePather(surface);
        step = pather->GetCurveApproximation();
    }

    [[nodiscard]] double Height(double x, double y) const
    {
        double height = 0.0;
        EXPECT_TRUE(GetHeight(surface.get(), x, y, height));
        return height;
    }

    CGenerationWorld world;
    std::shared_ptr<const CAdjustmentSurface> surface;
    std::unique_ptr<CToolPather> pather;
    double step = 0.0;
};

TEST_F(SurfaceProjection, CloseRunsOnlyFollowTheSurfaceInDepth)
{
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
    const CToolPathPointsArray one{P(1, 1, 0.3)};
    pather->ProjectOnSurface(one, out, {});
    ASSERT_EQ(out.size(), 1U);
    EXPECT_DOUBLE_EQ(out[0].z, 0.3 + Height(1, 1));
}

TEST_F(SurfaceProjection, LongSegmentsAreSubdividedIntoStepsOnTheSurface)
{
    const P start(1, 0, 0.1, P::FEED);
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
        EXPECT_NEAR(out[i].z - Height(out[i].x, out[i].y), start.z + share * (end.z - start.z),
                    1e-9);
        EXPECT_NEAR(out[i].x, 1.0, 1e-9);
        if (i > 0) {
            EXPECT_LE(out[i - 1].GetDistance(out[i]), step * std::sqrt(1.01) + 1e-12);
        }
    }
}

TEST_F(SurfaceProjection, AVerticalSegmentIsNotDivided)
{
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
    const CToolPathPointsArray in{P(3.9, 0, 0.1), P(4.5, 0, 0.1), P(4.6, 0, 0.1), P(3.9, 0, 0.1)};
    CToolPathPointsArray out;
    pather->ProjectOnSurface(in, out, {});
    EXPECT_EQ(pather->GetWarnings().GetWarnings(),
              std::vector<std::string>{"The toolPath has gone outside of the defined adjustment "
                                       "surface area, be very careful."});
}

TEST_F(SurfaceProjection, ProfilesFollowTheSurface)
{
    world.pather = std::move(pather);
    const auto groups = world.Generate(CGenerationWorld::Profile(
        world.Config(CCutToolPathConfig::LOCATION_OUTSIDE, 0.3), Rectangle(-1, -1, 1, 1), true));
    ASSERT_EQ(groups.size(), 1U);
    for (const P& point : AllPoints(groups)) {
        const double depth = point.z - Height(point.x, point.y);
        EXPECT_GE(depth, -1e-9);
        EXPECT_LE(depth, 0.3 + 1e-9);
    }
    for (const CToolPathSequence& sequence : groups[0].regularRuns)
        for (std::size_t i = 1; i < sequence.points.size(); ++i)
            if (sequence.points[i - 1].GetDistanceXY(sequence.points[i]) > 1e-9) {
                EXPECT_LE(sequence.points[i - 1].GetDistance(sequence.points[i]),
                          step * std::sqrt(1.01) + 1e-9);
            }
}

}  // namespace
