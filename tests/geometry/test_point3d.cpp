/*
 * Checks 3D point arithmetic, accessors and normalizing on values small enough to follow by hand.
 * Results compare exactly, apart from the sevenths that normalizing yields, which allow for
 * rounding.
 */
#include "geometry/point3d.h"

#include <gtest/gtest.h>

namespace {

TEST(Point3D, Distances)
{
    // The difference is (3, 4, 12): 9 + 16 + 144 = 169 with z and 25 without, so both roots are
    // whole.
    const CDPoint3D a(1, 2, 3);
    const CDPoint3D b(4, 6, 15);
    EXPECT_EQ(a.GetDistanceSquared(b), 169);
    EXPECT_EQ(a.GetDistance(b), 13);
    EXPECT_EQ(a.GetDistanceXYSquared(b), 25);
    EXPECT_EQ(a.GetDistanceXY(b), 5);
}

TEST(Point3D, NormalizeHasNoThreshold)
{
    CDPoint3D v(2, 3, 6);
    // Normalize returns the length before scaling, here the root of 4 + 9 + 36.
    EXPECT_EQ(v.Normalize(), 7);
    EXPECT_DOUBLE_EQ(v.x, 2.0 / 7);
    EXPECT_DOUBLE_EQ(v.y, 3.0 / 7);
    EXPECT_DOUBLE_EQ(v.z, 6.0 / 7);

    // Far below the 2D threshold, a 3D vector is still scaled to unit length.
    CDPoint3D tiny(0, 0, 1e-9);
    EXPECT_EQ(tiny.Normalize(), 1e-9);
    EXPECT_EQ(tiny, CDPoint3D(0, 0, 1));

    CDPoint3D zero;
    EXPECT_EQ(zero.Normalize(), 0);
    EXPECT_EQ(zero, CDPoint3D(0, 0, 0));
}

TEST(Point3D, ArithmeticAndAccessors)
{
    CDPoint3D p;
    EXPECT_EQ(p, CDPoint3D(0, 0, 0));
    p.Set(1, 2, 3);
    EXPECT_EQ(p.GetX(), 1);
    EXPECT_EQ(p.GetY(), 2);
    EXPECT_EQ(p.GetZ(), 3);
    // The setter returns the object itself, so calls can be chained.
    EXPECT_EQ(&p.SetZ(-4), &p);
    EXPECT_EQ(p, CDPoint3D(1, 2, -4));

    const CDPoint3D q(1, 1, 1);
    EXPECT_EQ(p + q, CDPoint3D(2, 3, -3));
    EXPECT_EQ(p - q, CDPoint3D(0, 1, -5));
    EXPECT_EQ(-p, CDPoint3D(-1, -2, 4));
    EXPECT_EQ(p * 2, CDPoint3D(2, 4, -8));
    p += q;
    EXPECT_EQ(p, CDPoint3D(2, 3, -3));
    p -= q;
    EXPECT_EQ(p, CDPoint3D(1, 2, -4));
    EXPECT_NE(p, CDPoint3D(1, 2, 4));
    EXPECT_EQ(p, p);
}

}  // namespace
