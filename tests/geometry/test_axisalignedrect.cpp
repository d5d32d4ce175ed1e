/*
 * Exercises CDAxisAlignedRect: how a box is built, what it reports and tests, and how moving,
 * copying and union change it. Boxes are mostly checked through their upper-left and lower-right
 * corners, with y growing upwards. A separate set flag runs through the cases, because an unset
 * box reports both corners at the origin, just as a box of no size placed there does. Each test
 * builds its own boxes, so the order in which they run does not matter.
 */
#include "geometry/axisalignedrect.h"
#include "geometry/point2darray.h"
#include "geometry/transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The upper-left corner holds the smallest x and largest y, the lower-right the largest x and
// smallest y. An unset box passes with both corners at the origin, so callers that care check
// IsSet as well.
void ExpectCorners(const CDAxisAlignedRect& box, CDPoint2D ul, CDPoint2D lr)
{
    CDPoint2D actualUL, actualLR;
    box.GetCorners(actualUL, actualLR);
    EXPECT_EQ(actualUL, ul);
    EXPECT_EQ(actualLR, lr);
}

// ---- construction --------------------------------------------------------------------------

TEST(AxisAlignedRect, FromTwoCornersInAnyOrder)
{
    const CDAxisAlignedRect box(10, -15, -20, 30);
    // The corners are sorted per axis: x from 10 and -20 gives left -20 and right 10, y from -15
    // and 30 gives top 30 and bottom -15. Hence the width 10 - (-20) = 30 and the height 30 -
    // (-15) = 45.
    ExpectCorners(box, {-20, 30}, {10, -15});
    EXPECT_EQ(box.GetWidth(), 30);
    EXPECT_EQ(box.GetHeight(), 45);
    EXPECT_TRUE(box.IsSet());
    EXPECT_FALSE(box.IsEmpty());

    ExpectCorners(CDAxisAlignedRect(CDPoint2D(10, -15), CDPoint2D(-20, 30)), {-20, 30}, {10, -15});
    ExpectCorners(CDAxisAlignedRect(CDPoint2D(-20, -15), CDPoint2D(10, 30)), {-20, 30}, {10, -15});
}

TEST(AxisAlignedRect, FromCentreAndSize)
{
    const CDAxisAlignedRect box(CDPoint2D(34, 56), 20, 10);
    // Half the size goes to either side of the centre: 34 ± 10 in x and 56 ± 5 in y.
    ExpectCorners(box, {24, 61}, {44, 51});
    EXPECT_EQ(box.GetCenter(), CDPoint2D(34, 56));

    // No size: both corners on the centre, a set but empty box.
    const CDAxisAlignedRect dot(CDPoint2D(3, 4), 0, 0);
    ExpectCorners(dot, {3, 4}, {3, 4});
    EXPECT_TRUE(dot.IsSet());
    EXPECT_TRUE(dot.IsEmpty());
}

TEST(AxisAlignedRect, NegativeSizeCountsAsZero)
{
    CDAxisAlignedRect box;
    // With assertions on, the call runs in a child process that must die with this message,
    // leaving this box untouched. With NDEBUG it runs here, so its result can be checked below.
    EXPECT_DEBUG_DEATH(box.SetFromCenter({1, 2}, -4, 6), "negative size");
#ifdef NDEBUG
    // The width -4 counts as 0, so both corners stay at x = 1, while the height 6 still gives 2 ±
    // 3.
    ExpectCorners(box, {1, 5}, {1, -1});
#endif
}

TEST(AxisAlignedRect, FromPoints)
{
    // The left edge comes from the second point, the top from the first, and the right and bottom
    // from the third. The last point lies inside and changes nothing.
    const std::vector<CDPoint2D> spread{{1, 5}, {-3, 2}, {4, -1}, {0, 0}};
    struct
    {
        const char* name;
        std::vector<CDPoint2D> points;
        bool set;
        CDPoint2D ul, lr;
    } const cases[] = {
        {"None", {}, false, {0, 0}, {0, 0}},
        {"One", {{7, -8}}, true, {7, -8}, {7, -8}},
        {"Spread", spread, true, {-3, 5}, {4, -1}},
        {"NotANumberIsPassedOver", {{1, 1}, {std::nan(""), 9}, {2, 2}}, true, {1, 9}, {2, 1}},
        {"OnlyNotANumber", {{std::nan(""), std::nan("")}}, false, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDPoint2DArray points(c.points);
        // These point into the array above, which must therefore not grow or shrink while they are
        // in use.
        CADPoint2DPointers pointers;
        for (CDPoint2D& p : points)
            pointers.push_back(&p);

        // Both constructors must agree on every case. NaN is skipped per coordinate, not per
        // point: {NaN, 9} adds nothing in x, yet its 9 becomes the top edge.
        for (const CDAxisAlignedRect& box :
             {CDAxisAlignedRect(points), CDAxisAlignedRect(pointers)}) {
            EXPECT_EQ(box.IsSet(), c.set);
            ExpectCorners(box, c.ul, c.lr);
        }
    }
}

TEST(AxisAlignedRect, DefaultIsUnsetAtTheOrigin)
{
    const CDAxisAlignedRect box;
    EXPECT_FALSE(box.IsSet());
    EXPECT_TRUE(box.IsEmpty());
    ExpectCorners(box, {0, 0}, {0, 0});
    // A box made at the origin with no size is a real (set) box, so the two differ.
    EXPECT_FALSE(box == CDAxisAlignedRect(CDPoint2D(0, 0), 0, 0));
    EXPECT_TRUE(box == CDAxisAlignedRect());
}

// ---- measures and tests --------------------------------------------------------------------

TEST(AxisAlignedRect, Edges)
{
    const CDAxisAlignedRect box(CDPoint2D(-1, 2), CDPoint2D(3, -4));
    EXPECT_EQ(box.GetEdge(CDAxisAlignedRect::EDGE_LEFT), -1);
    EXPECT_EQ(box.GetEdge(CDAxisAlignedRect::EDGE_RIGHT), 3);
    EXPECT_EQ(box.GetEdge(CDAxisAlignedRect::EDGE_TOP), 2);
    EXPECT_EQ(box.GetEdge(CDAxisAlignedRect::EDGE_BOTTOM), -4);
    // Starts at 1 so that the 0 expected below can only come from the call. Debug builds never
    // read it, hence the attribute.
    [[maybe_unused]] double edge = 1;
    EXPECT_DEBUG_DEATH(edge = box.GetEdge(4), "edge code");
#ifdef NDEBUG
    EXPECT_EQ(edge, 0);
#endif
}

TEST(AxisAlignedRect, ContainsPointsOnTheBorder)
{
    // Spans x from 24 to 44 and y from 51 to 61. The points outside each pass just one side:
    // right, top, left and bottom in turn.
    const CDAxisAlignedRect box(CDPoint2D(34, 56), 20, 10);
    struct
    {
        CDPoint2D p;
        bool inside;
    } const cases[] = {
        {{44, 56}, true},    {{24, 61}, true},     {{34, 51}, true},    {{34, 56}, true},
        {{44.1, 56}, false}, {{34, 61.01}, false}, {{23.9, 51}, false}, {{34, 50.99}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
        EXPECT_EQ(box.Contains(c.p), c.inside);
    }
}

TEST(AxisAlignedRect, ContainsBoxes)
{
    const CDAxisAlignedRect box(0, 0, 10, 10);
    EXPECT_TRUE(box.Contains(box));
    EXPECT_TRUE(box.Contains(CDAxisAlignedRect(1, 1, 9, 9)));
    // Shares the left, right and bottom edges, which still counts as contained.
    EXPECT_TRUE(box.Contains(CDAxisAlignedRect(0, 0, 10, 5)));
    EXPECT_FALSE(box.Contains(CDAxisAlignedRect(5, 5, 11, 9)));
    EXPECT_FALSE(box.Contains(CDAxisAlignedRect(-1, -1, 11, 11)));
}

TEST(AxisAlignedRect, IntersectsWhenOverlappingOrTouching)
{
    const CDAxisAlignedRect box(0, 0, 10, 10);
    struct
    {
        const char* name;
        CDAxisAlignedRect other;
        bool intersects;
    } const cases[] = {
        {"Overlapping", {5, 5, 15, 15}, true},
        {"Inside", {2, 2, 3, 3}, true},
        {"Around", {-5, -5, 15, 15}, true},
        {"SharedEdge", {10, 2, 20, 8}, true},
        {"SharedCorner", {10, 10, 20, 20}, true},
        {"ApartToTheRight", {10.000001, 0, 20, 10}, false},
        {"ApartBelow", {0, -10, 10, -1e-9}, false},
        {"ApartAbove", {0, 10.5, 10, 20}, false},
        {"ApartToTheLeft", {-10, 0, -0.1, 10}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Asked both ways round, since the answer must not depend on which box is the receiver.
        // Gaps as small as 1e-6 and 1e-9 already separate the boxes.
        EXPECT_EQ(box.Intersects(&c.other), c.intersects);
        EXPECT_EQ(c.other.Intersects(&box), c.intersects);
    }
    // A null box counts as intersecting.
    EXPECT_TRUE(box.Intersects(nullptr));
}

// ---- changes -------------------------------------------------------------------------------

TEST(AxisAlignedRect, MoveAndCopies)
{
    CDAxisAlignedRect box(0, 0, 2, 1);
    EXPECT_EQ(&(box += CDDelta2D(3, -1)), &box);
    ExpectCorners(box, {3, 0}, {5, -1});

    const auto clone = box.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(*clone == box);

    CDAxisAlignedRect copy;
    // The target starts unset, so the checks below also show that the set flag is taken over.
    copy.Copy(box);
    EXPECT_TRUE(copy == box);
    EXPECT_TRUE(copy.IsSet());
}

TEST(AxisAlignedRect, Union)
{
    const CDAxisAlignedRect b(1, 5, 2.5, 0);
    struct
    {
        const char* name;
        CDAxisAlignedRect first, second;
        bool set;
        CDPoint2D ul, lr;
    } const cases[] = {
        {"TwoBoxes", {-2.5, 1, 2, -5}, b, true, {-2.5, 5}, {2.5, -5}},
        {"UnsetThenB", {}, b, true, {1, 5}, {2.5, 0}},
        {"BThenUnset", b, {}, true, {1, 5}, {2.5, 0}},
        {"BothUnset", {}, {}, false, {0, 0}, {0, 0}},
        // Boxes of zero height or width (a horizontal line, a point) still widen the union.
        {"FlatBoxWidens", {-8, 7, 2, 7}, b, true, {-8, 7}, {2.5, 0}},
        {"BWidenedByAFlatBox", b, {-8, 7, 2, 7}, true, {-8, 7}, {2.5, 0}},
        {"PointBoxWidens", {CDPoint2D(9, -1), 0, 0}, b, true, {1, 5}, {9, -1}},
        {"TwoFlatBoxes", {0, 0, 10, 0}, {5, -3, 5, 3}, true, {0, 3}, {10, -3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An unset operand must add nothing: if its origin corners counted, UnsetThenB would get
        // the left edge 0 instead of 1.
        const CDAxisAlignedRect united = c.first | c.second;
        EXPECT_EQ(united.IsSet(), c.set);
        ExpectCorners(united, c.ul, c.lr);

        // Works on a copy because the cases are const; the in-place form must return its own box
        // and match the result of the plain operator.
        CDAxisAlignedRect inPlace = c.first;
        EXPECT_EQ(&(inPlace |= c.second), &inPlace);
        EXPECT_TRUE(inPlace == united);
    }

    // The union runs from -2.5 to 2.5 in x and from -5 to 5 in y, so its centre falls on the
    // origin.
    const CDAxisAlignedRect both = CDAxisAlignedRect(-2.5, 1, 2, -5) | b;
    EXPECT_EQ(both.GetCenter(), CDPoint2D(0, 0));
    EXPECT_EQ(both.GetWidth(), 5);
    EXPECT_EQ(both.GetHeight(), 10);
}

TEST(AxisAlignedRect, UnionOfABoxWithItselfAndItsInsideIsTheBox)
{
    const CDAxisAlignedRect box(-1, -2, 3, 4);
    EXPECT_TRUE((box | box) == box);
    EXPECT_TRUE((box | CDAxisAlignedRect(0, 0, 1, 1)) == box);
}

}  // namespace
