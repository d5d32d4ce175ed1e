/*
 * Checks where the 3D view's camera puts points, in pixels and in depth. The table cases and the
 * depth test send points through OnScreen, which chains the world and projection matrices; the fit
 * and full-turn tests read the world matrix alone. The navigation test drives one transform
 * through a run of mouse steps, so its expected values depend on their order.
 */
#include "simulation/view3dcamera.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// A world point's place on an 800 × 600 viewport: pixels from the centre (x right, y up) and
// the clip-space depth (greater is farther).
std::array<float, 3> OnScreen(const C3DViewTransform& transform, std::array<float, 3> point)
{
    // The world matrix acts on the point first, the projection second; swapped, the pan would be
    // added to clip coordinates.
    const CMatrix4F matrix = Get3DViewProjectionMatrix(800, 600) * Get3DViewWorldMatrix(transform);
    const std::array<float, 3> clip = matrix.TransformPoint(point);
    // Clip x and y reach 1 at the viewport's edge, so half of 800 and of 600 turns them into
    // pixels: clip x 0.25 gives 100.
    return {clip[0] * 400.0f, clip[1] * 300.0f, clip[2]};
}

struct CProjectionCase
{
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    std::string name;
    C3DViewTransform transform;
    std::array<float, 3> point;
    std::array<float, 2> pixels;
};

class View3DProjection : public ::testing::TestWithParam<CProjectionCase>
{};

TEST_P(View3DProjection, PutsThePointWhereTheViewSays)
{
    const CProjectionCase& c = GetParam();
    const std::array<float, 3> screen = OnScreen(c.transform, c.point);
    EXPECT_NEAR(screen[0], c.pixels[0], 1e-3);
    EXPECT_NEAR(screen[1], c.pixels[1], 1e-3);
}

C3DViewTransform Turned(float yaw, float pitch)
{
    C3DViewTransform t;
    // In degrees and written straight to the fields, past the stop at 90 that Rotate keeps, so
    // AFullTurn can ask for 390.
    t.yaw = yaw;
    t.pitch = pitch;
    return t;
}

C3DViewTransform Scaled(float zoom, float fit, float panX = 0.0f, float panY = 0.0f)
{
    C3DViewTransform t;
    t.zoom = zoom;
    t.fitScale = fit;
    t.panX = panX;
    t.panY = panY;
    return t;
}

// With zoom 2 and fit 10 the scale is 20, so a pan of (0.5, -0.25) moves the origin by (10, -5)
// pixels. A zoom of 0.001 is held at a scale of 0.01, so 1000 lands at 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, View3DProjection,
    ::testing::Values(
        CProjectionCase{"XIsRight", {}, {100, 0, 0}, {100, 0}},
        CProjectionCase{"YIsUp", {}, {0, 100, 0}, {0, 100}},
        CProjectionCase{"DepthDoesNotMoveAnOrthographicPoint", {}, {30, 40, 50}, {30, 40}},
        CProjectionCase{"ScaleIsZoomTimesFit", Scaled(2, 50), {1, -1, 0}, {100, -100}},
        CProjectionCase{
            "PanShiftsBeforeTheScale", Scaled(2, 10, 0.5f, -0.25f), {0, 0, 0}, {10, -5}},
        CProjectionCase{"ScaleNeverBelowAHundredth", Scaled(0.001f, 1), {1000, 0, 0}, {10, 0}},
        CProjectionCase{"YawTurnsDepthIntoX", Turned(90, 0), {0, 0, 100}, {100, 0}},
        CProjectionCase{"PitchTurnsDepthIntoMinusY", Turned(0, 90), {0, 0, 100}, {0, -100}},
        // Pitch acts first: +y goes to +z by the pitch, then to +x by the yaw.
        CProjectionCase{"PitchBeforeYaw", Turned(90, 90), {0, 100, 0}, {100, 0}}),
    [](const auto& caseInfo) { return caseInfo.param.name; });

TEST(View3DCamera, TheEyeLooksFromInFrontOfTheStockTop)
{
    // Greater depth is farther; a positive yaw brings +x toward the eye.
    const C3DViewTransform top;
    EXPECT_LT(OnScreen(top, {0, 0, -1})[2], OnScreen(top, {0, 0, 1})[2]);
    const C3DViewTransform yawed = Turned(90, 0);
    EXPECT_LT(OnScreen(yawed, {1, 0, 0})[2], OnScreen(yawed, {-1, 0, 0})[2]);
    // The whole depth range of a part lies inside the clip volume.
    for (const float z : {-100.0f, 0.0f, 100.0f}) {
        const float depth = OnScreen(top, {0, 0, z})[2];
        EXPECT_GT(depth, -1.0f);
        EXPECT_LT(depth, 1.0f);
    }
}

TEST(View3DCamera, AFullTurnIsTheSameMatrix)
{
    for (const auto& [yaw, pitch] :
         std::vector<std::array<float, 2>>{{0, 0}, {30, -20}, {-75, 45}}) {
        const CMatrix4F once = Get3DViewWorldMatrix(Turned(yaw, pitch));
        const CMatrix4F turned = Get3DViewWorldMatrix(Turned(yaw + 360, pitch - 360));
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(once.m[i], turned.m[i], 1e-5) << "yaw " << yaw << " pitch " << pitch;
    }
}

TEST(View3DCamera, FitScaleFillsNinetyEightPercentOfTheLimitingSide)
{
    struct CFitCase
    {
        double width, height;
        int pixelsX, pixelsY;
        std::array<float, 2> corner;  // pixels of the part's corner (W/2, H/2) from the centre
    };
    // Width limits the first case: 98% of 800 is 784, half of it 392, and the half height follows
    // as 196. Height limits the second: 98% of 600 is 588, giving 294 and 147. At 801 × 601 the
    // result is still 294, not 294.49.
    for (const CFitCase& c : std::vector<CFitCase>{{10, 5, 800, 600, {392, 196}},
                                                   {5, 10, 800, 600, {147, 294}},
                                                   {10, 10, 801, 601, {294, 294}}}) {
        C3DViewTransform t;
        t.fitScale = Get3DViewFitScale(c.width, c.height, c.pixelsX, c.pixelsY);
        const double longer = std::max(c.width, c.height);
        const CMatrix4F world = Get3DViewWorldMatrix(t);
        const std::array<float, 3> corner = world.TransformPoint(
            {static_cast<float>(c.width / longer), static_cast<float>(c.height / longer), 0});
        EXPECT_NEAR(corner[0], c.corner[0], 1e-3) << c.width << " x " << c.height;
        EXPECT_NEAR(corner[1], c.corner[1], 1e-3) << c.width << " x " << c.height;
    }
}

TEST(View3DCamera, NavigationFollowsTheMouse)
{
    C3DViewTransform t;
    t.Rotate(5, -3);  // halves in integer division toward zero
    EXPECT_EQ(t.yaw, -2.0f);
    EXPECT_EQ(t.pitch, 1.0f);
    // Yaw would reach -2 + 500 and pitch 1 - 500; both stop at 90 degrees either way.
    t.Rotate(-1000, 1000);
    EXPECT_EQ(t.yaw, 90.0f);
    EXPECT_EQ(t.pitch, -90.0f);
    t.ResetRotation();
    EXPECT_EQ(t.yaw, 0.0f);

    t.ZoomByDrag(4);
    EXPECT_FLOAT_EQ(t.zoom, 0.97f);
    // The two factors are not inverses: a drag there and back leaves 0.9991, not 1.
    t.ZoomByDrag(-4);
    EXPECT_FLOAT_EQ(t.zoom, 0.97f * 1.03f);
    t.ZoomByWheel(0);
    EXPECT_FLOAT_EQ(t.zoom, 0.97f * 1.03f);
    for (int i = 0; i < 200; ++i)
        t.ZoomByWheel(-120);
    EXPECT_EQ(t.zoom, C3DViewTransform::MIN_ZOOM);

    t.zoom = 2.0f;
    t.Pan(100, 100, 400);
    // 100 / 400 gives 0.25; y changes sign because mouse y grows downward and the view's y upward.
    EXPECT_FLOAT_EQ(t.panX, 0.25f);
    EXPECT_FLOAT_EQ(t.panY, -0.25f);
    t.ReCenter();
    EXPECT_EQ(t.panX, 0.0f);
    EXPECT_EQ(t.panY, 0.0f);
}

}  // namespace
