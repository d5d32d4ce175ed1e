/*
 * Checks CDBoundingRect, a rectangle given by four corners at any angle: how it is built, what it
 * contains and overlaps, how it moves and how it is drawn. Many tests share one Diamond, whose
 * area is |x| + |y| <= 10, so the expected answers can be worked out by hand; Turned supplies
 * other angles, and CornersOf reads results back through GetCorners. Overlap is checked against
 * hand-written cases and then against OverlapByEdges, a separate method run on random rectangles
 * from a fixed seed. The tests share no state and can run in any order.
 */
#include "geometry/boundingrect.h"
#include "geometry/matrix3dslow.h"
#include "geometry/point2darray.h"
#include "geometry/transforms.h"
#include "support/recordingcanvas.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

std::array<CDPoint2D, 4> CornersOf(const CDBoundingRect& rect)
{
    // The size check does not stop the test, so the loop below is also bounded by corners.size()
    // and a short array is not read past its end.
    CDPoint2DArray corners;
    rect.GetCorners(corners);
    EXPECT_EQ(corners.size(), 4U);
    std::array<CDPoint2D, 4> out;
    for (std::size_t i = 0; i < out.size() && i < corners.size(); ++i)
        out[i] = corners[i];
    return out;
}

// The square turned by 45 degrees around the origin, corners counter-clockwise.
CDBoundingRect Diamond()
{
    return {CDPoint2D(-10, 0), CDPoint2D(0, -10), CDPoint2D(10, 0), CDPoint2D(0, 10)};
}

// A w × h rectangle centred on c and turned by angle, corners counter-clockwise.
CDBoundingRect Turned(const CDPoint2D& c, double w, double h, double angle)
{
    // u is the unit vector along the width and v is u turned left by 90 degrees, which keeps the
    // corners counter-clockwise at any angle. For example, centre (8, 8), size 4 × 4 and angle 0
    // give (6, 6), (10, 6), (10, 10), (6, 10).
    const CDPoint2D u(std::cos(angle), std::sin(angle));
    const CDPoint2D v(-u.y, u.x);
    const CDPoint2D du = u * (w / 2);
    const CDPoint2D dv = v * (h / 2);
    return {c - du - dv, c + du - dv, c + du + dv, c - du + dv};
}

// ---- construction --------------------------------------------------------------------------

TEST(BoundingRect, FromCentreAndSizeRunsFromTheTopLeftCorner)
{
    // Half the size is 2 × 3, so x runs from -1 to 3 and y from -1 to 5. The order is top left,
    // bottom left, bottom right, top right, which is counter-clockwise with y pointing up.
    const auto corners = CornersOf(CDBoundingRect(CDPoint2D(1, 2), 4, 6));
    EXPECT_EQ(corners[0], CDPoint2D(-1, 5));
    EXPECT_EQ(corners[1], CDPoint2D(-1, -1));
    EXPECT_EQ(corners[2], CDPoint2D(3, -1));
    EXPECT_EQ(corners[3], CDPoint2D(3, 5));
}

TEST(BoundingRect, EmptyRectangle)
{
    // A default rectangle and one built from an empty set, by value or by pointer, must agree:
    // four corners, all at the origin.
    for (const CDBoundingRect& rect : {CDBoundingRect(), CDBoundingRect(CDPoint2DArray()),
                                       CDBoundingRect(CADPoint2DPointers())}) {
        for (const CDPoint2D& c : CornersOf(rect))
            EXPECT_EQ(c, CDPoint2D(0, 0));
    }
    // Starting from a filled rectangle shows that SetEmpty resets all four corners.
    CDBoundingRect rect = Diamond();
    rect.SetEmpty();
    for (const CDPoint2D& c : CornersOf(rect))
        EXPECT_EQ(c, CDPoint2D(0, 0));
}

TEST(BoundingRect, GetCornersReplacesTheArray)
{
    // Five points go in, so appending to them or overwriting only the first four would leave a
    // size other than 4.
    CDPoint2DArray corners{{7, 7}, {8, 8}, {9, 9}, {1, 1}, {2, 2}};
    Diamond().GetCorners(corners);
    ASSERT_EQ(corners.size(), 4U);
    EXPECT_EQ(corners[0], CDPoint2D(-10, 0));
    EXPECT_EQ(corners[3], CDPoint2D(0, 10));
}

// ---- measures ------------------------------------------------------------------------------

TEST(BoundingRect, AxisAlignedBoxAndCentre)
{
    const CDAxisAlignedRect box = Diamond().GetAxisAlignedRect();
    // With y pointing up, the upper-left corner has the smallest x and the largest y.
    CDPoint2D ul, lr;
    box.GetCorners(ul, lr);
    EXPECT_EQ(ul, CDPoint2D(-10, 10));
    EXPECT_EQ(lr, CDPoint2D(10, -10));
    EXPECT_EQ(Diamond().GetCenter(), CDPoint2D(0, 0));

    // The corners come from cos and sin, so the centre is compared with a tolerance here and
    // exactly for the diamond.
    const CDBoundingRect turned = Turned({5, -3}, 4, 2, 0.3);
    EXPECT_NEAR(turned.GetCenter().x, 5, 1e-12);
    EXPECT_NEAR(turned.GetCenter().y, -3, 1e-12);
}

// ---- containment and overlap ---------------------------------------------------------------

TEST(BoundingRect, ContainsIncludesTheBorder)
{
    const CDBoundingRect diamond = Diamond();
    struct
    {
        // By |x| + |y| <= 10, (5, 5) lies on an edge with a sum of 10 and counts as inside, while
        // (5.1, 5.1) has a sum of 10.2 and is outside.
        CDPoint2D p;
        bool inside;
    } const cases[] = {
        {{-10, 0}, true},    {{0, -10}, true},     {{10, 0}, true},
        {{0, 10}, true},     {{0, 0}, true},       {{5, 5}, true},
        {{5.1, 5.1}, false}, {{-10.01, 0}, false}, {{0, 11}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
        EXPECT_EQ(diamond.Contains(c.p), c.inside);
    }
}

// The minimum-area rectangle of a point set holds every point of the set, its own corners
// among them, although rounding in the rectangle's frame puts a corner at a parameter such as
// 1.0000000000000002; a point just beyond an edge, relative to the rectangle's size, is still
// outside.
TEST(BoundingRect, ContainsThePointsItWasBuiltFrom)
{
    // A 4 x 1 rectangle and three points inside it, turned by 0.5236 rad about (10, 5) and drawn
    // at several scales.
    const CDPoint2D frame[] = {{-2, -0.5}, {2, -0.5}, {2, 0.5},    {-2, 0.5},
                               {0, 0},     {1, 0.2},  {-1.5, -0.3}};
    const double angle = 0.5236;
    for (const double scale : {1.0, 25.4, 1e4}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        CDPoint2DArray points;
        for (const CDPoint2D& p : frame) {
            // The frame point is scaled first, then turned and shifted to (10, 5), so the shape
            // stays the same while its size runs from 4 × 1 to 40000 × 10000.
            const double x = p.x * scale;
            const double y = p.y * scale;
            points.emplace_back(10 + x * std::cos(angle) - y * std::sin(angle),
                                5 + x * std::sin(angle) + y * std::cos(angle));
        }
        CDBoundingRect rect;
        rect.SetFromPoints(points);
        for (const CDPoint2D& p : points) {
            SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
            EXPECT_TRUE(rect.Contains(p));
        }
        const CDPoint2D centre = rect.GetCenter();
        // Each corner is pushed away from the centre by a millionth of its distance from it. Along
        // a side this moves the parameter from 1 to 1.0000005, so the tolerance in Contains has to
        // be smaller than 5e-7 of the side yet large enough for rounding.
        for (const CDPoint2D& corner : CornersOf(rect))
            EXPECT_FALSE(rect.Contains(corner + (corner - centre) * 1e-6));
        // The literal is the frame corner (2, -0.5) at scale 1: x is about 10 + 2 * 0.866 + 0.5 *
        // 0.5 = 11.982 and y about 5 + 2 * 0.5 - 0.5 * 0.866 = 5.567.
        if (scale == 1.0) {
            EXPECT_TRUE(rect.Contains({11.98205011334718, 5.5669897249337366}));
        }
    }
}

TEST(BoundingRect, DegenerateRectangleContainsNothing)
{
    // Corner 1 on corner 0, and corner 1 on corner 2.
    const CDBoundingRect flat0(CDPoint2D(0, 0), CDPoint2D(0, 0), CDPoint2D(1, 1), CDPoint2D(1, 1));
    // The point is a corner of the rectangle, yet it is not contained: the rule that the border
    // counts applies only when both sides have a length.
    EXPECT_FALSE(flat0.Contains({0, 0}));
    EXPECT_FALSE(flat0.Contains({0.5, 0.5}));
    const CDBoundingRect flat2(CDPoint2D(0, 0), CDPoint2D(1, 0), CDPoint2D(1, 0), CDPoint2D(0, 0));
    EXPECT_FALSE(flat2.Contains({0.5, 0}));
}

// The box of a straight line has no width: a point near it is still within a distance of it.
TEST(BoundingRect, WithinDistanceReachesAroundFlatAndFullRectangles)
{
    // Both sides of this rectangle lie on the segment from (0, 0) to (2, 0), so Contains would
    // reject the points that IsWithinDistance has to accept.
    const CDBoundingRect line(CDPoint2D(0, 0), CDPoint2D(2, 0), CDPoint2D(2, 0), CDPoint2D(0, 0));
    const CDBoundingRect diamond = Diamond();
    const struct
    {
        // The table refers to the local rectangles instead of copying them, so they must be
        // declared before it.
        const CDBoundingRect& rect;
        CDPoint2D p;
        bool within;
    } cases[] = {
        {line, {1, 0.05}, true},     {line, {1, -0.1}, true},     {line, {2.05, 0}, true},
        {line, {1, 0.11}, false},    {line, {-0.2, 0}, false},    {diamond, {0, 0}, true},
        {diamond, {10.05, 0}, true}, {diamond, {10.2, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.GetX() << ", " << c.p.GetY());
        // The limit itself counts: (1, -0.1) is exactly 0.1 from the line and is within. Distance
        // is also measured past the ends, so (2.05, 0) is 0.05 away and passes, while (-0.2, 0) is
        // 0.2 away and fails.
        EXPECT_EQ(c.rect.IsWithinDistance(c.p, 0.1), c.within);
    }
}

TEST(BoundingRect, IntersectsBoxes)
{
    const CDBoundingRect diamond = Diamond();
    struct
    {
        const char* name;
        // a and b are opposite corners in no fixed order. JustOutsideAnEdge lies inside the
        // diamond's axis-aligned box, but its nearest corner (5.1, 5.1) has a sum of 10.2, so only
        // a test along the diamond's own edge direction separates the two. TouchingACorner meets
        // the diamond at the single point (10, 0), which counts as intersecting.
        CDPoint2D a, b;
        bool intersects;
    } const cases[] = {
        {"FarAway", {25, 5}, {25.1, 4.9}, false},
        {"JustOutsideAnEdge", {5.2, 5.1}, {5.1, 6.1}, false},
        {"Around", {25, -25}, {-25, 25}, true},
        {"Inside", {3, -3}, {-3, 3}, true},
        {"CrossingUpperRightEdge", {5.5, 4}, {4.5, 6}, true},
        {"CrossingLowerRightEdge", {5.5, -6}, {4.5, -4}, true},
        {"CrossingLowerLeftEdge", {-4.5, -6}, {-5.5, -4}, true},
        {"CrossingUpperLeftEdge", {-4.5, 4}, {-5.5, 6}, true},
        {"TouchingACorner", {10, -1}, {12, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CDAxisAlignedRect box(c.a, c.b);
        EXPECT_EQ(diamond.Intersects(&box), c.intersects);
    }
    // A null box counts as intersecting, as if there were no limit. The cast gives the null
    // pointer the box type.
    EXPECT_TRUE(diamond.Intersects(static_cast<const CDAxisAlignedRect*>(nullptr)));
}

TEST(BoundingRect, IntersectsRectangles)
{
    const CDBoundingRect diamond = Diamond();
    struct
    {
        const char* name;
        // The 40 × 1 strip passes through the diamond with its ends outside and no diamond corner
        // within it, so a test of corners alone would miss it. ApartTurned starts 11.31 - 3 = 8.31
        // from the origin along the diagonal, beyond the diamond's edge at 7.07.
        CDBoundingRect other;
        bool intersects;
    } const cases[] = {
        {"Itself", Diamond(), true},
        {"SharingAnEdge",
         {CDPoint2D(0, 10), CDPoint2D(10, 0), CDPoint2D(20, 10), CDPoint2D(10, 20)},
         true},
        {"AcrossWithNoCornerInside", Turned({0, 0}, 40, 1, std::numbers::pi / 4), true},
        {"ApartAlongTheDiagonal", Turned({8, 8}, 4, 4, 0), false},
        {"ApartTurned", Turned({8, 8}, 6, 1, std::numbers::pi / 4), false},
        {"Inside", Turned({1, 1}, 1, 2, 1.0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(diamond.Intersects(c.other), c.intersects);
        // The answer must not depend on which rectangle is asked, so both directions are checked.
        EXPECT_EQ(c.other.Intersects(diamond), c.intersects);
    }
}

// Whether two convex quadrilaterals overlap, by corners inside and edges crossing.
bool OverlapByEdges(const std::array<CDPoint2D, 4>& p, const std::array<CDPoint2D, 4>& q)
{
    // A point is inside when it lies on the same side of all edges. Comparing signs with the first
    // non-zero one makes this work for either winding.
    const auto inside = [](const std::array<CDPoint2D, 4>& poly, const CDPoint2D& x) {
        int sign = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const int side = x.IsLeft(poly[i], poly[(i + 1) % 4]);
            // A point on an edge's line favours neither side, so the other edges decide and the
            // border counts as inside.
            if (side == 0) continue;
            if (sign == 0) sign = side;
            if (side != sign) return false;
        }
        return true;
    };
    const auto cross = [](const CDPoint2D& a, const CDPoint2D& b, const CDPoint2D& c,
                          const CDPoint2D& d) {
        // Two segments cross when the ends of each lie on opposite sides of the other. A touching
        // end gives a product of 0 and is not a crossing.
        return c.IsLeft(a, b) * d.IsLeft(a, b) < 0 && a.IsLeft(c, d) * b.IsLeft(c, d) < 0;
    };
    for (const CDPoint2D& x : p)
        if (inside(q, x)) return true;
    for (const CDPoint2D& x : q)
        if (inside(p, x)) return true;
    // Two rectangles can overlap with no corner inside the other, as in a plus sign, so the edges
    // are compared pair by pair once the corner tests have failed.
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = 0; j < 4; ++j)
            if (cross(p[i], p[(i + 1) % 4], q[j], q[(j + 1) % 4])) return true;
    return false;
}

TEST(BoundingRect, SeparatingAxesAgreeWithAnEdgeTest)
{
    std::mt19937 random(7031);
    std::uniform_real_distribution<double> position(-10, 10);
    std::uniform_real_distribution<double> size(0.1, 8);
    std::uniform_real_distribution<double> angle(0, 2 * std::numbers::pi);
    int overlaps = 0;
    for (int i = 0; i < 2000; ++i) {
        const CDBoundingRect a =
            Turned({position(random), position(random)}, size(random), size(random), angle(random));
        const CDBoundingRect b =
            Turned({position(random), position(random)}, size(random), size(random), angle(random));
        const CDAxisAlignedRect box({position(random), position(random)},
                                    {position(random), position(random)});
        // The same box as a rectangle at angle 0, because OverlapByEdges works on four corners.
        const CDBoundingRect boxAsRect =
            Turned(box.GetCenter(), box.GetWidth(), box.GetHeight(), 0);

        const bool rects = OverlapByEdges(CornersOf(a), CornersOf(b));
        ASSERT_EQ(a.Intersects(b), rects) << "rectangles, case " << i;
        ASSERT_EQ(a.Intersects(&box), OverlapByEdges(CornersOf(a), CornersOf(boxAsRect)))
            << "box, case " << i;
        overlaps += rects ? 1 : 0;
    }
    // Both answers occur often enough for the comparison to mean something.
    EXPECT_GT(overlaps, 200);
    EXPECT_LT(overlaps, 1800);
}

// ---- changes and drawing -------------------------------------------------------------------

TEST(BoundingRect, MoveShiftsEveryCorner)
{
    CDBoundingRect rect = Diamond();
    // The operator has to return the rectangle itself, not a copy, so that calls can be chained.
    EXPECT_EQ(&(rect += CDDelta2D(1, 2)), &rect);
    const auto corners = CornersOf(rect);
    EXPECT_EQ(corners[0], CDPoint2D(-9, 2));
    EXPECT_EQ(corners[1], CDPoint2D(1, -8));
    EXPECT_EQ(corners[2], CDPoint2D(11, 2));
    EXPECT_EQ(corners[3], CDPoint2D(1, 12));
}

TEST(BoundingRect, DrawsAClosedBlackOutline)
{
    // Ten pixels per unit, y flipped, model origin at (100, 100).
    CMatrix3DSlow view;
    // Scaling comes before the shift: (3, -0.5) becomes (30, 5) and then (130, 105). In the other
    // order the shift would be scaled too and x would be 1030.
    view.SetScale(10, -10, 1);
    view.Multiply(TranslationMatrix2D({100, 100}), 0);
    const CDBoundingRect rect(CDPoint2D(-1.05, 2.07), CDPoint2D(-1.05, -0.5), CDPoint2D(3, -0.5),
                              CDPoint2D(3, 2.07));

    CRecordingCanvas canvas;
    // Draw is expected to return true even with the canvas's answer set to false.
    canvas.answer = false;
    EXPECT_TRUE(rect.Draw(&canvas, view));
    ASSERT_EQ(canvas.calls.size(), 1U);
    const CCanvasCall& call = canvas.calls[0];
    EXPECT_EQ(call.kind, CCanvasCall::EKind::Lines);
    // The pen is opaque black, one unit wide and solid.
    EXPECT_EQ(call.pen, (CCanvasPen{0xff000000, 1.0F, ECanvasDash::Solid}));
    // 89.5 and 79.3 truncate toward zero.
    const std::vector<CCanvasPoint> expected{{89, 79}, {89, 105}, {130, 105}, {130, 79}, {89, 79}};
    // The outline is a single call with five points; the first is repeated at the end to close it.
    EXPECT_EQ(call.points, expected);
}

TEST(BoundingRect, DrawWithoutCanvasDrawsNothing)
{
    // In a debug build the statement runs in a child process that is expected to die, so the
    // assignment never reaches this variable. With NDEBUG it runs here, and starting from true
    // shows that the false came from Draw.
    [[maybe_unused]] bool drawn = true;
    EXPECT_DEBUG_DEATH(drawn = Diamond().Draw(nullptr, CMatrix3DSlow()), "without a canvas");
#ifdef NDEBUG
    EXPECT_FALSE(drawn);
#endif
}

}  // namespace
