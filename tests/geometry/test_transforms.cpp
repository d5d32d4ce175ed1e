/*
 * Checks the displacement and scale types through their constructors, setters, comparisons and
 * arithmetic. A table of pairs drives the comparison with a tolerance, while the other tests build
 * a value and change it step by step, so later expectations often rest on earlier statements.
 * Those tests use whole numbers and halves, which binary floating point holds exactly, so plain
 * equality is enough.
 */
#include "geometry/point2d.h"
#include "geometry/point3d.h"
#include "geometry/transforms.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CDeltaEqualCase
{
    std::string name;
    CDDelta2D a, b;
    double tolerance;
    bool equal;
};

class DeltaIsEqual : public testing::TestWithParam<CDeltaEqualCase>
{};

TEST_P(DeltaIsEqual, ComparesWithinTolerance)
{
    const CDeltaEqualCase& c = GetParam();
    // Asked both ways round, since the answer must not depend on which operand is the receiver.
    EXPECT_EQ(c.a.IsEqual(c.b, c.tolerance), c.equal);
    EXPECT_EQ(c.b.IsEqual(c.a, c.tolerance), c.equal);
}

// Each component has to pass by itself: in the last case x differs by 0.0005, but y differs by
// 0.002, which exceeds 0.001. A tolerance of 0 still accepts identical values.
INSTANTIATE_TEST_SUITE_P(
    Deltas, DeltaIsEqual,
    testing::Values(CDeltaEqualCase{"ExactlyEqual", {1, 1}, {1, 1}, 0, true},
                    CDeltaEqualCase{
                        "TinyDifferenceWithoutTolerance", {1, 1}, {1, 1.0000001}, 0, false},
                    CDeltaEqualCase{"WithinTolerance", {1, 1}, {1.0005, 0.9995}, 0.001, true},
                    CDeltaEqualCase{"OneComponentOutside", {1, 1}, {1.0005, 0.998}, 0.001, false}),
    [](const testing::TestParamInfo<CDeltaEqualCase>& testCase) { return testCase.param.name; });

TEST(Delta2D, NegativeToleranceIsNeverEqual)
{
    // Starts as true so that the later check proves the call returned false. In a debug build the
    // statement dies in a child process and this variable stays unchanged; with NDEBUG it runs
    // here.
    [[maybe_unused]] bool equal = true;
    EXPECT_DEBUG_DEATH(equal = CDDelta2D(1, 1).IsEqual({1, 1}, -0.1), "negative tolerance");
#ifdef NDEBUG
    EXPECT_FALSE(equal);
#endif
}

TEST(Delta2D, ConstructionFromPoints)
{
    EXPECT_EQ(CDDelta2D(), CDDelta2D(0, 0));
    EXPECT_EQ(CDDelta2D(CDPoint2D(3, -4)), CDDelta2D(3, -4));
    // The end point comes first and the start second: (5,1) - (2,3) = (3,-2).
    const CDDelta2D move(CDPoint2D(5, 1), CDPoint2D(2, 3));
    EXPECT_EQ(move, CDDelta2D(3, -2));
    // Moving the start by the displacement reaches the end; the negation moves back.
    EXPECT_EQ(CDPoint2D(2, 3) + move, CDPoint2D(5, 1));
    EXPECT_EQ(CDPoint2D(5, 1) + (-move), CDPoint2D(2, 3));

    CDDelta2D d;
    d.Set(CDPoint2D(5, 1), CDPoint2D(2, 3));
    EXPECT_EQ(d, move);
    // With a single point, its coordinates become the displacement, as if measured from the
    // origin.
    d.Set(CDPoint2D(7, 8));
    EXPECT_EQ(d, CDDelta2D(7, 8));
    d.SetX(1).SetY(2);
    EXPECT_EQ(d.GetX(), 1);
    EXPECT_EQ(d.GetY(), 2);
}

TEST(Delta2D, Arithmetic)
{
    CDDelta2D d(1, 2);
    d += CDDelta2D(3, 4);
    EXPECT_EQ(d, CDDelta2D(4, 6));
    d -= CDDelta2D(1, 1);
    EXPECT_EQ(d, CDDelta2D(3, 5));
    EXPECT_EQ(d + CDDelta2D(1, 1), CDDelta2D(4, 6));
    EXPECT_EQ(d - CDDelta2D(1, 1), CDDelta2D(2, 4));
    EXPECT_EQ(d * 2.0, CDDelta2D(6, 10));
    EXPECT_EQ(d * 0.5F, CDDelta2D(1.5, 2.5));
    EXPECT_NE(d, CDDelta2D(3, 5.5));
}

TEST(Delta3D, MovesAPointInSpace)
{
    const CDDelta3D up(0, 0, 5);
    EXPECT_EQ(up.GetZ(), 5);
    CDPoint3D p(1, 2, 3);
    p += up;
    EXPECT_EQ(p, CDPoint3D(1, 2, 8));
    p -= CDDelta3D(1, 1, 1);
    EXPECT_EQ(p, CDPoint3D(0, 1, 7));

    const CDDelta3D move(CDPoint3D(4, 4, 4), CDPoint3D(1, 2, 3));
    EXPECT_EQ(move, CDDelta3D(3, 2, 1));
    EXPECT_EQ(-move, CDDelta3D(-3, -2, -1));
    EXPECT_EQ(move + up, CDDelta3D(3, 2, 6));
    EXPECT_EQ(move - up, CDDelta3D(3, 2, -4));
    EXPECT_NE(move, CDDelta3D(3, 2, 1.5));

    CDDelta3D d;
    EXPECT_EQ(d, CDDelta3D(0, 0, 0));
    d.Set(CDPoint3D(1, 1, 1), CDPoint3D(0, 0, 0));
    EXPECT_EQ(d, CDDelta3D(1, 1, 1));
    // Set returns the object itself, so the chained SetZ replaces only the 9.
    d.Set(7, 8, 9).SetZ(-1);
    EXPECT_EQ(d, CDDelta3D(7, 8, -1));
    d += CDDelta3D(1, 1, 1);
    d -= CDDelta3D(0, 0, 2);
    EXPECT_EQ(d, CDDelta3D(8, 9, -2));
}

TEST(Scale, DefaultsAreZero)
{
    // The default factors are 0, not the 1 that would leave a size unchanged.
    EXPECT_EQ(CDScale2D().sx, 0.0);
    EXPECT_EQ(CDScale2D().sy, 0.0);
    EXPECT_EQ(CDScale3D().sz, 0.0);

    CDScale3D s(1, 2, 3);
    EXPECT_EQ(s.GetX(), 1);
    EXPECT_EQ(s.GetY(), 2);
    EXPECT_EQ(s.GetZ(), 3);
    s.Set(4, 5, 6).SetZ(7);
    EXPECT_EQ(s.GetZ(), 7);
    // Negative factors are stored as given, and the public fields show what the setters wrote.
    s.SetX(-1).SetY(-2);
    EXPECT_EQ(s.sx, -1);
    EXPECT_EQ(s.sy, -2);
}

}  // namespace
