/*
 * Exercises a 4x4 matrix of doubles that moves 2D and 3D points in place, treating each point as a
 * row vector. Small helpers build a matrix from a single setter or product, and a table of named
 * cases runs each through one parameterized test that maps a point and compares the result. The
 * separate tests after it cover element layout, self-multiplication, product order, 3D points, and
 * the batch calls with their returned counts. Two constant matrices, a shift and a quarter turn,
 * are shared, so they are copied before being multiplied.
 */
#include "core/constants.h"
#include "geometry/matrix3dslow.h"
#include "geometry/point2d.h"
#include "geometry/point3d.h"
#include "geometry/transforms.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

namespace {

// Absolute tolerance. Rounding makes exact comparison too strict: the cosine of the double nearest
// to a quarter turn is about 6e-17, not 0.
constexpr double kTight = 1e-12;

void ExpectPoint(const CDPoint2D& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, kTight);
    EXPECT_NEAR(p.y, y, kTight);
}

void ExpectPoint3D(const CDPoint3D& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, kTight);
    EXPECT_NEAR(p.y, y, kTight);
    EXPECT_NEAR(p.z, z, kTight);
}

CMatrix3DSlow Rotation(double angle)
{
    CMatrix3DSlow matrix;
    matrix.SetRotation(angle);
    return matrix;
}

CMatrix3DSlow Scale2D(const CDScale2D& s)
{
    CMatrix3DSlow matrix;
    matrix.SetScale2D(s);
    return matrix;
}

CMatrix3DSlow Scale3D(const CDScale3D& s)
{
    CMatrix3DSlow matrix;
    matrix.SetScale3D(s);
    return matrix;
}

// Multiply changes its target, so the left matrix is taken by value; the shared constants and the
// caller's matrix keep their elements.
CMatrix3DSlow Multiplied(CMatrix3DSlow a, const CMatrix3DSlow& b, int order)
{
    a.Multiply(b, order);
    return a;
}

// Compares exactly, with no tolerance, so it suits matrices that were set to identity, not ones
// that reach it through arithmetic. A NaN element makes it return false.
bool IsIdentity(const CMatrix3DSlow& matrix)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (matrix.m[r][c] != (r == c ? 1.0 : 0.0)) return false;
        }
    }
    return true;
}

// A named 2D mapping: the matrix, a point, and where the point must go.
struct CMappingCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and use only
    // characters GoogleTest accepts, such as letters and digits.
    std::string name;
    CMatrix3DSlow matrix;
    CDPoint2D from;
    CDPoint2D to;
};

class MatrixMapping : public testing::TestWithParam<CMappingCase>
{};

TEST_P(MatrixMapping, MapsPoint)
{
    const CMappingCase& c = GetParam();
    CDPoint2D p = c.from;
    // The returned reference must be the point passed in, not a copy; later tests nest calls and
    // depend on this.
    CDPoint2D& returned = c.matrix.TransformPoint(p);
    EXPECT_EQ(&returned, &p);
    ExpectPoint(p, c.to.x, c.to.y);
}

const CMatrix3DSlow kTranslate50 = TranslationMatrix2D(CDDelta2D(5, 0));
const CMatrix3DSlow kQuarterTurn = Rotation(std::numbers::pi / 2.0);

// Centred cases work on the offset from the centre: scaling (2, 2) by (2, 3) about (1, 1) turns
// the offset (1, 1) into (2, 3), giving (3, 4). A default scale has zero factors, not ones, so
// points collapse. In the view case, (10, 10) is scaled to (20, -20), then shifted to (120, 30).
INSTANTIATE_TEST_SUITE_P(
    Builders, MatrixMapping,
    testing::Values(
        CMappingCase{"IdentityKeepsPoint", CMatrix3DSlow(), {3, -4}, {3, -4}},
        CMappingCase{"QuarterTurnMapsXToY", kQuarterTurn, {1, 0}, {0, 1}},
        CMappingCase{"QuarterTurnMapsYToMinusX", kQuarterTurn, {0, 1}, {-1, 0}},
        CMappingCase{
            "HalfTurnAboutCentre", RotationMatrix(std::numbers::pi, {1, 1}), {2, 1}, {0, 1}},
        CMappingCase{
            "RotationAboutCentreKeepsCentre", RotationMatrix(0.7, {3, -2}), {3, -2}, {3, -2}},
        CMappingCase{"ScaleAboutCentre", ScaleMatrix2D({2, 3}, {1, 1}), {2, 2}, {3, 4}},
        CMappingCase{"Scale2DKeepsOriginFixed", Scale2D({2, -1}), {1.5, 2}, {3, -2}},
        CMappingCase{"DefaultScaleCollapsesToOrigin", Scale2D(CDScale2D()), {7, -9}, {0, 0}},
        CMappingCase{
            "DefaultScaleCollapsesToCentre", ScaleMatrix2D(CDScale2D(), {4, 5}), {-7, 9}, {4, 5}},
        CMappingCase{"Translation2D", TranslationMatrix2D({-1.5, 2}), {1, 1}, {-0.5, 3}},
        CMappingCase{"ZTranslationLeaves2DPoint", TranslationMatrix3D({0, 0, 2}), {1, 2}, {1, 2}},
        CMappingCase{"ZScaleLeaves2DPoint", Scale3D({1, 1, 5}), {1, 2}, {1, 2}},
        // Order 0 applies the argument after this matrix, order 1 before it.
        CMappingCase{"MultiplyOrder0AppliesOtherAfter",
                     Multiplied(kTranslate50, kQuarterTurn, 0),
                     {0, 0},
                     {0, 5}},
        CMappingCase{"MultiplyOrder1AppliesOtherBefore",
                     Multiplied(kTranslate50, kQuarterTurn, 1),
                     {0, 0},
                     {5, 0}},
        CMappingCase{
            "OtherOrdersCountAsOrder0", Multiplied(kTranslate50, kQuarterTurn, 7), {0, 0}, {0, 5}},
        // The view of the test harness: y flipped, model origin at the window centre.
        CMappingCase{"ViewFlipsYAndCentres",
                     Multiplied(Scale3D({2, -2, 1}), TranslationMatrix3D({100, 50, 0}), 0),
                     {10, 10},
                     {120, 30}}),
    [](const testing::TestParamInfo<CMappingCase>& testCase) { return testCase.param.name; });

TEST(Matrix3DSlow, DefaultIsIdentityAndBuildersResetIt)
{
    CMatrix3DSlow matrix;
    EXPECT_TRUE(IsIdentity(matrix));
    matrix.SetScale(2, 3, 4);
    // Replaces the earlier scale instead of combining with it: m[0][0] is back to 1, not 2. The
    // shift sits in row 3.
    matrix.SetTranslation(1, 2, 3);
    EXPECT_EQ(matrix.m[0][0], 1.0);
    EXPECT_EQ(matrix.m[3][0], 1.0);
    EXPECT_EQ(matrix.m[3][2], 3.0);
    EXPECT_TRUE(IsIdentity(matrix.SetIdentity()));
}

// The sine's sign fixes the turning direction: the row vector (1, 0) picks out row 0, so it
// becomes (cos, sin), a turn from x towards y.
TEST(Matrix3DSlow, RotationElementsFollowTheRowVectorConvention)
{
    const CMatrix3DSlow matrix = Rotation(0.3);
    EXPECT_DOUBLE_EQ(matrix.m[0][0], std::cos(0.3));
    EXPECT_DOUBLE_EQ(matrix.m[0][1], std::sin(0.3));
    EXPECT_DOUBLE_EQ(matrix.m[1][0], -std::sin(0.3));
    EXPECT_DOUBLE_EQ(matrix.m[1][1], std::cos(0.3));
    // Column 3 stays (0, 0, 0, 1): no perspective.
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(matrix.m[r][3], 0.0);
    EXPECT_EQ(matrix.m[3][3], 1.0);
}

TEST(Matrix3DSlow, SinglePrecisionQuarterTurnIsNearlyExact)
{
    CDPoint2D p(1, 0);
    Rotation(kHalfPi).TransformPoint(p);
    // An angle error e moves x by about e but y by only about e*e/2. An error of 1e-7 costs y
    // about 5e-15, so y can keep the tighter bound.
    EXPECT_NEAR(p.x, 0.0, 1e-7);
    EXPECT_NEAR(p.y, 1.0, 1e-12);
}

TEST(Matrix3DSlow, MultiplyingByItselfGivesTheTrueSquare)
{
    // A non-commuting mix of rotation, scale and translation, so any element read after being
    // overwritten shows up.
    CMatrix3DSlow matrix = Rotation(0.4);
    matrix.Multiply(TranslationMatrix3D({1, -2, 3}), 0);
    matrix.Multiply(Scale3D({2, 0.5, 3}), 0);
    const CMatrix3DSlow copy = matrix;

    for (int order : {0, 1}) {
        SCOPED_TRACE(order);
        CMatrix3DSlow square = matrix;
        // Target and argument are the same object here, whereas the expected value uses separate
        // ones. Both orders must give the same square.
        square.Multiply(square, order);
        const CMatrix3DSlow expected = Multiplied(matrix, copy, order);
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c)
                EXPECT_DOUBLE_EQ(square.m[r][c], expected.m[r][c]);
        }
    }
}

TEST(Matrix3DSlow, ApplyingTheProductEqualsApplyingInTurn)
{
    const CMatrix3DSlow a = RotationMatrix(1.1, {2, 3});
    const CMatrix3DSlow b = ScaleMatrix2D({2, -0.5}, {-1, 4});
    const CDPoint2D start(0.25, -7);

    CDPoint2D stepwise = start;
    // The inner call runs first and returns the same point, so a is applied before b, matching
    // order 0.
    b.TransformPoint(a.TransformPoint(stepwise));
    CDPoint2D combined = start;
    Multiplied(a, b, 0).TransformPoint(combined);
    ExpectPoint(combined, stepwise.x, stepwise.y);

    CDPoint2D reversed = start;
    Multiplied(a, b, 1).TransformPoint(reversed);
    CDPoint2D reversedStepwise = start;
    a.TransformPoint(b.TransformPoint(reversedStepwise));
    ExpectPoint(reversed, reversedStepwise.x, reversedStepwise.y);
}

TEST(Matrix3DSlow, TransformsPointsInSpace)
{
    CDPoint3D p(1, 2, 3);
    TranslationMatrix3D({0, 0, 2}).TransformPoint3D(p);
    ExpectPoint3D(p, 1, 2, 5);

    CDPoint3D q(2, 2, 2);
    // The offset (1, 1, 1) from the centre scales to (2, 3, 4), giving (3, 4, 5).
    ScaleMatrix3D({2, 3, 4}, {1, 1, 1}).TransformPoint3D(q);
    ExpectPoint3D(q, 3, 4, 5);

    // The z row takes part in 3D: a scale of z then a rotation in the plane.
    CDPoint3D r(1, 0, 2);
    CMatrix3DSlow matrix = Scale3D({1, 1, -1});
    // Order 0 flips z first, then turns: (1, 0, 2) becomes (1, 0, -2), then (0, 1, -2).
    matrix.Multiply(kQuarterTurn, 0).TransformPoint3D(r);
    ExpectPoint3D(r, 0, 1, -2);
}

TEST(Matrix3DSlow, TransformsArraysAndPointers)
{
    const CMatrix3DSlow shift = TranslationMatrix2D({1, 2});

    std::vector<CDPoint2D> none;
    EXPECT_EQ(shift.TransformPoints(none), 0);

    std::vector<CDPoint2D> points{{0, 0}, {1, 1}, {-2, 5}};
    EXPECT_EQ(shift.TransformPoints(std::span(points).first(2)), 2);
    ExpectPoint(points[0], 1, 2);
    ExpectPoint(points[1], 2, 3);
    ExpectPoint(points[2], -2, 5);  // beyond the count: untouched

    // Covers the whole vector, so the first two points are shifted a second time; only the third,
    // moved for the first time, is checked.
    shift.TransformArray(points);
    ExpectPoint(points[2], -1, 7);

    CDPoint2D a(0, 0);
    CDPoint2D b(10, 10);
    const std::array<CDPoint2D*, 2> pointers{&a, &b};
    EXPECT_EQ(shift.TransformPointers(pointers), 2);
    ExpectPoint(a, 1, 2);
    ExpectPoint(b, 11, 12);

    std::vector<CDPoint3D> points3D{{0, 0, 0}, {1, 1, 1}};
    const CMatrix3DSlow lift = TranslationMatrix3D({0, 0, -1});
    EXPECT_EQ(lift.TransformPoints3D(points3D), 2);
    ExpectPoint3D(points3D[1], 1, 1, 0);
    CDPoint3D c(5, 5, 5);
    const std::array<CDPoint3D*, 1> pointers3D{&c};
    EXPECT_EQ(lift.TransformPointers3D(pointers3D), 1);
    ExpectPoint3D(c, 5, 5, 4);
}

TEST(Matrix3DSlow, NullPointerIsSkipped)
{
    CDPoint2D a(1, 1);
    // The null comes first, so stopping there would leave the second point unmoved.
    const std::array<CDPoint2D*, 2> pointers{nullptr, &a};
    const CMatrix3DSlow shift = TranslationMatrix2D({1, 0});
    // With assertions on, the statement must die with a matching message, and it runs in a child
    // process. With NDEBUG it runs in this process, where the count of 2 includes the null slot.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(shift.TransformPointers(pointers), 2), "null point");
#ifdef NDEBUG
    // Only meaningful with NDEBUG, since a child process's changes would not reach this point.
    ExpectPoint(a, 2, 1);
#endif
}

}  // namespace
