#include "geometry/primitives3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kNear = 1e-6;

// Twice the signed area of a ring (positive counter-clockwise).
double SignedArea2(const CDPoint2DArray& points)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CDPoint2D& a = points[i];
        const CDPoint2D& b = points[(i + 1) % points.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

void ExpectPoint(const CDPoint2D& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, kNear);
    EXPECT_NEAR(p.y, y, kNear);
}

TEST(C3DPrimativesStadium, EndsLeftAndRight)
{
    CDPoint2DArray points;
    C3DPrimatives::GetStadiumOutline(2, 4.0, 2.0, points, true);
    ASSERT_EQ(points.size(), 7U);
    ExpectPoint(points[0], 1.0, 1.0);
    // Left arc from the top of the left end through its tip to its bottom.
    ExpectPoint(points[1], -1.0, 1.0);
    ExpectPoint(points[2], -2.0, 0.0);
    ExpectPoint(points[3], -1.0, -1.0);
    // Right arc from the bottom of the right end upwards.
    ExpectPoint(points[4], 1.0, -1.0);
    ExpectPoint(points[5], 2.0, 0.0);
    // The last point closes the ring on point 0 (up to the single-precision quarter turn).
    ExpectPoint(points[6], 1.0, 1.0);
}

TEST(C3DPrimativesStadium, EndsTopAndBottom)
{
    CDPoint2DArray points;
    C3DPrimatives::GetStadiumOutline(2, 2.0, 4.0, points, true);
    ASSERT_EQ(points.size(), 7U);
    ExpectPoint(points[0], 1.0, 1.0);
    EXPECT_EQ(points[0], points[1]);
    ExpectPoint(points[2], 0.0, 2.0);
    ExpectPoint(points[3], -1.0, 1.0);
    ExpectPoint(points[4], -1.0, -1.0);
    ExpectPoint(points[5], 0.0, -2.0);
    ExpectPoint(points[6], 1.0, -1.0);
}

struct CStadiumCase
{
    std::string name;
    int segments;
    double width;
    double height;
    std::size_t expectedPoints;
};

class C3DPrimativesStadiumShape : public testing::TestWithParam<CStadiumCase>
{};

// Every point lies on the stadium's border, within the bounds, and the ring runs
// counter-clockwise with the area of a stadium (less the chords of the flattened arcs).
TEST_P(C3DPrimativesStadiumShape, LiesOnTheStadiumCounterClockwise)
{
    const CStadiumCase& c = GetParam();
    CDPoint2DArray points;
    C3DPrimatives::GetStadiumOutline(c.segments, c.width, c.height, points, true);
    ASSERT_EQ(points.size(), c.expectedPoints);

    const bool across = c.height <= c.width;
    const double r = (across ? c.height : c.width) / 2.0;
    const double f = std::fabs(c.width - c.height) / 2.0;
    for (const CDPoint2D& p : points) {
        EXPECT_LE(std::fabs(p.x), c.width / 2.0 + kNear);
        EXPECT_LE(std::fabs(p.y), c.height / 2.0 + kNear);
        // Distance to the centre segment of the stadium equals the radius.
        const double along = across ? std::clamp(p.x, -f, f) : std::clamp(p.y, -f, f);
        const double dx = across ? p.x - along : p.x;
        const double dy = across ? p.y : p.y - along;
        EXPECT_NEAR(std::hypot(dx, dy), r, 1e-5);
    }

    const double area = SignedArea2(points) / 2.0;
    const double stadium = std::numbers::pi * r * r + 2.0 * f * 2.0 * r;
    EXPECT_GT(area, 0.0);
    EXPECT_LE(area, stadium + kNear);
    EXPECT_GT(area, 0.97 * stadium);
}

INSTANTIATE_TEST_SUITE_P(Shapes, C3DPrimativesStadiumShape,
                         testing::Values(CStadiumCase{"Wide18", 18, 10.0, 4.0, 39},
                                         CStadiumCase{"Tall18", 18, 4.0, 10.0, 39},
                                         CStadiumCase{"Circle36", 36, 6.0, 6.0, 75},
                                         CStadiumCase{"Wide36", 36, 25.0, 3.0, 75},
                                         CStadiumCase{"Odd7", 7, 3.0, 2.0, 17}),
                         [](const testing::TestParamInfo<CStadiumCase>& testCase) {
                             return testCase.param.name;
                         });

TEST(C3DPrimativesStadium, ReversedWithoutKeepOrder)
{
    for (const auto& [width, height] : std::vector<std::pair<double, double>>{{4, 2}, {2, 4}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        CDPoint2DArray kept;
        CDPoint2DArray reversed;
        C3DPrimatives::GetStadiumOutline(18, width, height, kept, true);
        C3DPrimatives::GetStadiumOutline(18, width, height, reversed, false);
        std::reverse(kept.begin(), kept.end());
        EXPECT_EQ(kept, reversed);
        EXPECT_LT(SignedArea2(reversed), 0.0);
    }
}

TEST(C3DPrimativesStadium, ReplacesTheOutput)
{
    CDPoint2DArray points(5, CDPoint2D(9.0, 9.0));
    C3DPrimatives::GetStadiumOutline(2, 4.0, 2.0, points, true);
    EXPECT_EQ(points.size(), 7U);
}

}  // namespace
