/*
 * Checks a point in two roles: as a 2D vector with arithmetic, side tests and pixel conversion,
 * and as a path of zero length that can be mirrored, copied, outlined, drawn and stored as XML.
 * Tables of named cases feed the parameterised tests, and the lambda closing each table turns the
 * case name into the test name, so names must be unique within a table and fit for an identifier.
 * Drawing is observed through a recording canvas, and XML through documents built in memory. Calls
 * that trip a debug assertion sit in EXPECT_DEBUG_DEATH, which runs them in a child process in a
 * debug build but in place under NDEBUG, so the checks that follow must hold either way.
 */
#include "core/xmlmarkup.h"
#include "geometry/axisalignedrect.h"
#include "geometry/boundingrect.h"
#include "geometry/matrix3dslow.h"
#include "geometry/point2d.h"
#include "geometry/point2darray.h"
#include "support/recordingcanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Another kind of path, with the same end points as a point would have, to check that a point
// tells kinds apart.
class COtherPath final : public CDPath2D
{
  public:
    explicit COtherPath(const CDPoint2D& at) : m_at(at) {}

    void Copy(const CDPrimative2D& /*other*/) override {}
    [[nodiscard]] std::unique_ptr<CDPrimative2D> Clone() const override
    {
        return std::make_unique<COtherPath>(m_at);
    }
    void ToCubicSplines(std::vector<CDCubicSpline>& /*splines*/) const override {}
    bool Draw(CCanvas* /*canvas*/, const CCanvasPen& /*pen*/,
              const CMatrix3DSlow& /*view*/) const override
    {
        return true;
    }
    void Rotate(const CMatrix3DSlow& /*m*/) override {}
    void Mirror(EMirrorAxis /*axis*/, const CDPoint2D& /*about*/) override {}
    void GetPolygon(CDPoint2DArray& /*points*/, EToleranceKind /*toleranceKind*/,
                    ELengthUnit /*units*/, bool /*append*/) const override
    {}
    [[nodiscard]] CDAxisAlignedRect GetAxisAlignedRect() const override { return {}; }
    [[nodiscard]] CDBoundingRect GetBoundingRect() const override { return {}; }
    CDPrimative2D& Translate(const CDDelta2D& /*d*/) override { return *this; }
    // Compares addresses, so even a clone is not equal to its source.
    [[nodiscard]] bool IsEqual(const CDPrimative2D& other) const override { return &other == this; }
    CResultWMessages LoadXML(CXmlMarkup& /*xml*/) override { return CResultWMessages(false); }
    CResultWMessages SaveXML(CXmlMarkup& /*xml*/) const override { return CResultWMessages(false); }
    [[nodiscard]] bool IsWithinFileLimits() const override { return true; }
    bool Split(const CDPoint2D& /*at*/,
               std::vector<std::shared_ptr<CDPath2D>>& /*pieces*/) const override
    {
        return false;
    }
    bool GetTangentAngle(double /*distance*/, bool /*fromEnd*/, double& /*angle*/) const override
    {
        return false;
    }
    // Gives the same distance as a point at m_at would, so a comparison based on distance could
    // not tell the two kinds apart.
    [[nodiscard]] double GetDistanceSquared(const CDPoint2D& p) const override
    {
        return m_at.GetDistanceSquared(p);
    }
    [[nodiscard]] bool IsWithinDistance(const CDPoint2D& p, double distance) const override
    {
        // Comparing squares spares a square root; a position exactly at the distance counts as
        // within.
        return GetDistanceSquared(p) <= distance * distance;
    }
    [[nodiscard]] double GetLength() const override { return 0.0; }
    void Reverse() override {}
    bool GetPointAtDistance(double /*distance*/, bool /*fromEnd*/, CDPoint2D& at) const override
    {
        // Accepts every distance, unlike the point, which answers true only close to 0.
        at = m_at;
        return true;
    }

  private:
    // Held by value, because one test passes in a temporary that is gone before the path is used.
    CDPoint2D m_at;
};

// EXPECT_DOUBLE_EQ allows four units in the last place, so a quotient such as 3 / 5 need not match
// 0.6 to the bit. It treats -0.0 as equal to 0; where the sign of zero matters, a test has to
// check it separately.
void ExpectPoint(const CDPoint2D& p, double x, double y)
{
    EXPECT_DOUBLE_EQ(p.x, x);
    EXPECT_DOUBLE_EQ(p.y, y);
}

// ---- vectors -------------------------------------------------------------------------------

struct CNormalizeCase
{
    std::string name;
    CDPoint2D vector;
    double length;   // what Normalize answers
    CDPoint2D unit;  // what the vector becomes
};

class PointNormalize : public testing::TestWithParam<CNormalizeCase>
{};

TEST_P(PointNormalize, ReturnsOldLengthAndScales)
{
    const CNormalizeCase& c = GetParam();
    // Normalize changes the vector in place, while the parameter is const, so the test works on a
    // copy.
    CDPoint2D v = c.vector;
    EXPECT_DOUBLE_EQ(v.Normalize(), c.length);
    ExpectPoint(v, c.unit.x, c.unit.y);
}

// {3, 4} has length 5 and becomes {3 / 5, 4 / 5}. At or below the threshold the vector is set to
// zero instead of being divided, yet its old length is still answered: {0.000001, 0} answers
// 0.000001 and becomes {0, 0}. The threshold itself falls on the zero side, while 1.1e-5 just
// above it is scaled to full unit length.
INSTANTIATE_TEST_SUITE_P(
    Vectors, PointNormalize,
    testing::Values(CNormalizeCase{"ThreeFour", {3, 4}, 5, {0.6, 0.8}},
                    CNormalizeCase{"NegativeAxis", {0, -2}, 2, {0, -1}},
                    CNormalizeCase{"TinyBecomesZero", {0.000001, 0}, 0.000001, {0, 0}},
                    CNormalizeCase{"ExactlyThresholdBecomesZero",
                                   {9.999999747378752e-06, 0},
                                   9.999999747378752e-06,
                                   {0, 0}},
                    CNormalizeCase{"JustAboveThresholdIsScaled", {0, 1.1e-5}, 1.1e-5, {0, 1}},
                    CNormalizeCase{"ZeroStaysZero", {0, 0}, 0, {0, 0}}),
    [](const testing::TestParamInfo<CNormalizeCase>& testCase) { return testCase.param.name; });

// These are the doubles that the float literals 1e-5f, 0.01f and 0.1f widen to. The comparison is
// exact on purpose: a plain double 0.1 would fail here, and the slight excess over 0.1 puts a hit
// at a distance of 0.1 inside the path tolerance.
TEST(Point2D, ThresholdsAreTheSinglePrecisionValues)
{
    EXPECT_EQ(CDPoint2D::NORMALIZE_THRESHOLD, 9.999999747378752e-06);
    EXPECT_EQ(CDPoint2D::BOX_SIZE, 0.009999999776482582);
    EXPECT_EQ(kPathHitTolerance, 0.10000000149011612);
}

TEST(Point2D, SetLength)
{
    CDPoint2D zero;
    // The call returns the vector itself, so it can be chained, and a zero vector stays zero
    // because it has no direction to stretch.
    EXPECT_EQ(&zero.SetLength(2), &zero);
    ExpectPoint(zero, 0, 0);
    ExpectPoint(CDPoint2D(0, 3).SetLength(2), 0, 2);
    // The length of {-3, 4} is 5, so both components are doubled.
    ExpectPoint(CDPoint2D(-3, 4).SetLength(10), -6, 8);
    // SetLength gives up at a smaller length than Normalize does. A length of 1e-6 becomes zero,
    // but 2e-6 is still scaled to 5, although Normalize would turn that same vector into {0, 0}.
    ExpectPoint(CDPoint2D(1e-6, 0).SetLength(5), 0, 0);
    ExpectPoint(CDPoint2D(2e-6, 0).SetLength(5), 5, 0);
}

TEST(Point2D, ArithmeticIsComponentWise)
{
    const CDPoint2D a(1, 2);
    const CDPoint2D b(5, 10);
    ExpectPoint(a + b, 6, 12);
    ExpectPoint(b - a, 4, 8);
    ExpectPoint(-a, -1, -2);
    ExpectPoint(a * 3, 3, 6);
    // CDDelta2D has operators of its own beside those for points; both kinds have to give the same
    // sums.
    ExpectPoint(a + CDDelta2D(4, 8), 5, 10);
    ExpectPoint(b - CDDelta2D(4, 8), 1, 2);

    CDPoint2D c = a;
    c += CDPoint2D(4, 8);
    // Small whole numbers are exact in double, so adding {4, 8} and taking it away again must
    // restore the value exactly, and == is a fair check.
    EXPECT_EQ(c, b);
    c -= CDPoint2D(4, 8);
    EXPECT_EQ(c, a);
    c.Translate(CDDelta2D(4, 8));
    EXPECT_EQ(c, b);
    c -= CDDelta2D(4, 8);
    EXPECT_EQ(c, a);
    c *= -2;
    ExpectPoint(c, -2, -4);

    EXPECT_EQ(a, a);
    EXPECT_EQ(a, CDPoint2D(1, 2));
    // Equality has no tolerance: 2.0000000000000004 is the next double above 2 and already makes
    // the points differ. Zeros of either sign compare equal, as usual for floating point.
    EXPECT_NE(a, CDPoint2D(1, 2.0000000000000004));
    EXPECT_EQ(CDPoint2D(0.0, 0.0), CDPoint2D(-0.0, 0.0));
}

TEST(Point2D, AccessorsChain)
{
    CDPoint2D p;
    ExpectPoint(p, 0, 0);
    p.Set(45, 55);
    EXPECT_EQ(p.GetX(), 45);
    EXPECT_EQ(p.GetY(), 55);
    // Works only if SetX returns a reference to p; with a returned copy, SetY would change the
    // copy and y would stay 55.
    p.SetX(12).SetY(13);
    ExpectPoint(p, 12, 13);
}

TEST(Point2D, ProductsAndDistances)
{
    const CDPoint2D x(1, 0);
    const CDPoint2D y(0, 1);
    EXPECT_EQ(x.CrossProduct(y), 1);  // y lies counter-clockwise of x
    EXPECT_EQ(y.CrossProduct(x), -1);
    // 2 * 4 + 3 * -5 = -7. The distances below come from the offset {3, 4}, so they are exactly 5
    // and 25.
    EXPECT_EQ(CDPoint2D(2, 3).DotProduct({4, -5}), -7);
    EXPECT_EQ(CDPoint2D(1, 1).GetDistance({4, 5}), 5);
    EXPECT_EQ(CDPoint2D(1, 1).GetDistanceSquared({4, 5}), 25);
    // The tolerance is inclusive: a distance equal to it is still near.
    EXPECT_TRUE(CDPoint2D(0, 0).IsNear({0, 0.001}, 0.001));
    EXPECT_FALSE(CDPoint2D(0, 0).IsNear({0, 0.0011}, 0.001));
}

struct CIsLeftCase
{
    std::string name;
    CDPoint2D p, a, b;
    // 1 when p lies to the left of the direction from a to b, -1 to the right, 0 on the line.
    int side;
};

class PointIsLeft : public testing::TestWithParam<CIsLeftCase>
{};

TEST_P(PointIsLeft, TellsTheSide)
{
    const CIsLeftCase& c = GetParam();
    EXPECT_EQ(c.p.IsLeft(c.a, c.b), c.side);
}

// The side has the sign of the cross product of b - a and p - a. For Above that is 1 * 1 - 0 * 0 =
// 1; swapping a and b gives -1 * 1 - 0 * -1 = -1. The line has no ends, so a point behind its
// start still counts as on it, and when a equals b there is no direction and the answer is 0.
INSTANTIATE_TEST_SUITE_P(
    Vectors, PointIsLeft,
    testing::Values(CIsLeftCase{"Above", {0, 1}, {0, 0}, {1, 0}, 1},
                    CIsLeftCase{"Below", {0, -1}, {0, 0}, {1, 0}, -1},
                    CIsLeftCase{"OnTheLine", {5, 0}, {0, 0}, {1, 0}, 0},
                    CIsLeftCase{"BehindTheStartOnTheLine", {-3, 0}, {0, 0}, {1, 0}, 0},
                    CIsLeftCase{"ReversedLine", {0, 1}, {1, 0}, {0, 0}, -1},
                    CIsLeftCase{"ZeroLengthLine", {3, 4}, {1, 1}, {1, 1}, 0}),
    [](const testing::TestParamInfo<CIsLeftCase>& testCase) { return testCase.param.name; });

struct CCollinearCase
{
    std::string name;
    CDPoint2D c, a, b;
    // Square of the distance within which two points count as the same one: 1e-6 stands for 0.001.
    double toleranceSquared;
    bool collinear;
    // Whether c lies on the same side of b as a does; this is expected even when c is off the
    // line.
    bool sameSideAsA;
};

class PointIsCollinear : public testing::TestWithParam<CCollinearCase>
{};

TEST_P(PointIsCollinear, AnswersAndSide)
{
    const CCollinearCase& c = GetParam();
    // Starts as the opposite of the expected value, so the test fails if IsCollinear leaves the
    // flag unwritten, including when it answers false.
    bool sameSide = !c.sameSideAsA;
    EXPECT_EQ(c.c.IsCollinear(c.a, c.b, sameSide, c.toleranceSquared, 0.9998), c.collinear);
    EXPECT_EQ(sameSide, c.sameSideAsA);
}

// The angle is taken at b, between the directions to a and to c, and its cosine is held against
// 0.9998. {100, 1.9} gives about 0.99982 and passes; {100, 2.1} gives about 0.99978 and fails. A
// cosine near -1 is collinear too, but on the other side. Points that coincide have no usable
// direction, so they count as collinear: a and b 0.0005 apart accept even {5, 5}, with the side
// reported as false.
INSTANTIATE_TEST_SUITE_P(
    Vectors, PointIsCollinear,
    testing::Values(
        CCollinearCase{"BeyondAOnItsSide", {2, 0}, {1, 0}, {0, 0}, 1e-6, true, true},
        CCollinearCase{"BehindB", {-1, 0}, {1, 0}, {0, 0}, 1e-6, true, false},
        CCollinearCase{"OffTheLine", {2, 1}, {1, 0}, {0, 0}, 1e-6, false, true},
        CCollinearCase{"OffTheLineBehindB", {-2, 1}, {1, 0}, {0, 0}, 1e-6, false, false},
        // The limit 0.9998 allows about 1.15 degrees.
        CCollinearCase{"WithinTheAngle", {100, 1.9}, {1, 0}, {0, 0}, 1e-6, true, true},
        CCollinearCase{"BeyondTheAngle", {100, 2.1}, {1, 0}, {0, 0}, 1e-6, false, true},
        CCollinearCase{"AAndBCoincide", {5, 5}, {0, 0.0005}, {0, 0}, 1e-6, true, false},
        CCollinearCase{"CCoincidesWithA", {1, 0.0005}, {1, 0}, {0, 0}, 1e-6, true, true},
        CCollinearCase{"CCoincidesWithB", {0.0005, 0}, {1, 0}, {0, 0}, 1e-6, true, false},
        // Exactly equal points count as coinciding even with a zero tolerance.
        CCollinearCase{"ZeroToleranceAEqualsB", {5, 5}, {1, 1}, {1, 1}, 0, true, false},
        CCollinearCase{"ZeroToleranceCEqualsA", {1, 1}, {1, 1}, {0, 0}, 0, true, true},
        CCollinearCase{"ZeroToleranceCEqualsB", {0, 0}, {1, 1}, {0, 0}, 0, true, false}),
    [](const testing::TestParamInfo<CCollinearCase>& testCase) { return testCase.param.name; });

struct CPixelCase
{
    std::string name;
    CDPoint2D p;
    CCanvasPoint rounded;
    CCanvasPoint truncated;
};

class PointToPixel : public testing::TestWithParam<CPixelCase>
{};

// The two conversions differ only in what they do with the fraction: ToCPoint goes to the nearest
// whole number, TruncateToCanvasPoint drops it toward zero. Both must handle values that do not
// fit an int in the same way.
TEST_P(PointToPixel, RoundsAndTruncates)
{
    const CPixelCase& c = GetParam();
    EXPECT_EQ(c.p.ToCPoint(), c.rounded);
    EXPECT_EQ(TruncateToCanvasPoint(c.p), c.truncated);
}

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// Halves move away from zero, so 2.5 gives 3 and -2.5 gives -3. Converting a double outside the
// range of int is undefined in C++, which is why large and infinite values must be clamped first.
// A NaN becomes 0 without spoiling the other coordinate: 1.2 still gives 1.
INSTANTIATE_TEST_SUITE_P(
    Vectors, PointToPixel,
    testing::Values(CPixelCase{"HalvesAwayFromZero", {2.5, -2.5}, {3, -3}, {2, -2}},
                    CPixelCase{"BelowHalf", {0.49, -0.49}, {0, 0}, {0, 0}},
                    CPixelCase{"AboveHalf", {7.51, -7.51}, {8, -8}, {7, -7}},
                    CPixelCase{"Whole", {-4, 6}, {-4, 6}, {-4, 6}},
                    CPixelCase{
                        "BeyondIntClamps", {1e12, -1e12}, {kIntMax, kIntMin}, {kIntMax, kIntMin}},
                    CPixelCase{"InfinityClamps",
                               {std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()},
                               {kIntMax, kIntMin},
                               {kIntMax, kIntMin}},
                    CPixelCase{"NotANumberGivesZero", {std::nan(""), 1.2}, {0, 1}, {0, 1}}),
    [](const testing::TestParamInfo<CPixelCase>& testCase) { return testCase.param.name; });

// ---- the point as a primitive --------------------------------------------------------------

struct CMirrorCase
{
    std::string name;
    // Names the direction of the mirror line, not the coordinate that changes: a Vertical line
    // changes x.
    EMirrorAxis axis;
    CDPoint2D about;
    CDPoint2D from;
    CDPoint2D to;
};

class PointMirror : public testing::TestWithParam<CMirrorCase>
{};

TEST_P(PointMirror, Reflects)
{
    const CMirrorCase& c = GetParam();
    CDPoint2D p = c.from;
    // Calling through the base reference checks the virtual function that other primitives share.
    CDPrimative2D& primitive = p;
    primitive.Mirror(c.axis, c.about);
    ExpectPoint(p, c.to.x, c.to.y);
}

// The coordinate across the line becomes twice the line's position minus itself: 2 * 1 - 3 = -1
// for the vertical line at x = 1, and 2 * 1 - 5 = -3 for the horizontal one at y = 1. The other
// coordinate of about plays no part.
INSTANTIATE_TEST_SUITE_P(
    Primitive, PointMirror,
    testing::Values(CMirrorCase{"VerticalLine", EMirrorAxis::Vertical, {1, 0}, {3, 5}, {-1, 5}},
                    CMirrorCase{"HorizontalLine", EMirrorAxis::Horizontal, {0, 1}, {3, 5}, {3, -3}},
                    CMirrorCase{"OnTheMirrorStays", EMirrorAxis::Vertical, {3, 9}, {3, 5}, {3, 5}}),
    [](const testing::TestParamInfo<CMirrorCase>& testCase) { return testCase.param.name; });

TEST(Point2DPrimitive, MirrorWithAnotherAxisChangesNothing)
{
    CDPoint2D p(3, 5);
    // The text is matched against the error output of the dying process. In a debug build that
    // child holds its own copy of p, so the check below tells something about Mirror only under
    // NDEBUG, where the call runs here and must leave the point alone.
    EXPECT_DEBUG_DEATH(p.Mirror(static_cast<EMirrorAxis>(2), {1, 1}), "axis");
    ExpectPoint(p, 3, 5);
}

TEST(Point2DPrimitive, MovesThroughTheInterface)
{
    CDPoint2D p(1, 2);
    CDPrimative2D& primitive = p;
    CDPrimative2D& moved = primitive.Translate(CDDelta2D(4, 8));
    // Translate must hand back the very object it moved, not a copy.
    EXPECT_EQ(&moved, &primitive);
    ExpectPoint(p, 5, 10);

    // A quarter turn maps {x, y} to {-y, x}, so {5, 10} goes to {-10, 5}. The cosine of the
    // rounded angle is not quite 0, hence the small tolerance from here on.
    const CMatrix3DSlow quarterTurn = RotationMatrix(std::acos(-1.0) / 2.0, {0, 0});
    primitive.Rotate(quarterTurn);
    EXPECT_NEAR(p.x, -10, 1e-12);
    EXPECT_NEAR(p.y, 5, 1e-12);

    CMatrix3DSlow scale;
    // Applies to the point as already turned: -10 * 2 = -20 and 5 * 3 = 15.
    scale.SetScale(2, 3, 1);
    primitive.Transform(scale);
    EXPECT_NEAR(p.x, -20, 1e-12);
    EXPECT_NEAR(p.y, 15, 1e-12);
}

TEST(Point2DPrimitive, CloneAndCopy)
{
    const CDPoint2D p(45, 55);
    const std::unique_ptr<CDPrimative2D> clone = p.Clone();
    ASSERT_NE(clone, nullptr);
    // The cast proves that the clone is really a point and not just some primitive.
    const auto* point = dynamic_cast<const CDPoint2D*>(clone.get());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(*point, p);
    EXPECT_NE(point, &p);

    CDPoint2D target(1, 1);
    target.Copy(p);
    EXPECT_EQ(target, p);
}

TEST(Point2DPrimitive, CopyFromAnotherKindLeavesThePoint)
{
    CDPoint2D target(1, 1);
    const COtherPath other(CDPoint2D(7, 7));
    // Under NDEBUG the call returns, and the target must keep {1, 1} rather than take over part of
    // the other path.
    EXPECT_DEBUG_DEATH(target.Copy(other), "only copy another point");
    ExpectPoint(target, 1, 1);
}

TEST(Point2DPrimitive, IsEqualTellsKindsApart)
{
    const CDPoint2D p(1, 2);
    EXPECT_TRUE(p.IsEqual(p));
    EXPECT_TRUE(p.IsEqual(CDPoint2D(1, 2)));
    EXPECT_FALSE(p.IsEqual(CDPoint2D(1, 2.5)));
    // Another kind of path lying exactly on the point is still not equal.
    const COtherPath other(p);
    EXPECT_FALSE(p.IsEqual(other));
}

// The tolerance is inclusive and measured as a true distance: {0.08, 0.08} is about 0.113 away and
// misses, although each coordinate alone is below 0.1. The hit area is therefore a circle, not a
// square.
TEST(Point2DPrimitive, HitTestUsesThePathTolerance)
{
    const CDPoint2D p(0, 0);
    const CDPrimative2D& primitive = p;
    EXPECT_TRUE(primitive.HitTest({0.1, 0}));
    EXPECT_TRUE(primitive.HitTest({0, -0.1}));
    EXPECT_FALSE(primitive.HitTest({0.1000001, 0}));
    EXPECT_FALSE(primitive.HitTest({0.08, 0.08}));
}

// ---- outline and bounds --------------------------------------------------------------------

TEST(Point2DPrimitive, PolygonIsThePointItself)
{
    CDPoint2DArray fresh;
    CDPoint2D(3, 4).GetPolygon(fresh, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    ASSERT_EQ(fresh.size(), 1U);
    ExpectPoint(fresh[0], 3, 4);

    struct CAppendCase
    {
        const char* name;
        CDPoint2DArray before;
        CDPoint2D point;
        std::size_t sizeAfter;
    };
    // When appending, the point is left out if it lies within 0.001 of the array's last point, the
    // limit included, which avoids doubled points where outlines join. Earlier points do not
    // count: after {0, 0}, {5, 5} the point {0, 0.0009} is added, giving 3.
    const CAppendCase cases[] = {
        {"ToEmptyArray", {}, {0, 0.0009}, 1},
        {"WithinToleranceOfLastIsLeftOut", {{5, 5}, {0, 0}}, {0, 0.0009}, 2},
        {"ExactlyAtToleranceIsLeftOut", {{0, 0}}, {0, 0.001}, 1},
        {"BeyondToleranceIsAdded", {{0, 0}}, {0, 0.002}, 2},
        {"OnlyTheLastPointCounts", {{0, 0}, {5, 5}}, {0, 0.0009}, 3},
    };
    for (const CAppendCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDPoint2DArray points = c.before;
        c.point.GetPolygon(points, EToleranceKind::Fine, ELengthUnit::Inches, true);
        ASSERT_EQ(points.size(), c.sizeAfter);
        // Only an added point can be looked up at the end; for one left out, the unchanged size is
        // the proof.
        if (c.sizeAfter > c.before.size()) {
            EXPECT_EQ(points.back(), c.point);
        }
    }
}

TEST(Point2DPrimitive, BoxesAreSquaresOfBoxSizeAroundThePoint)
{
    const CDPoint2D p(2, -3);
    // About 0.005. A box with some extent lets a point, which has none, take part in box tests.
    const double half = CDPoint2D::BOX_SIZE / 2;

    const CDAxisAlignedRect box = p.GetAxisAlignedRect();
    CDPoint2D ul, lr;
    box.GetCorners(ul, lr);
    // With y pointing up, the upper left corner has the larger y: roughly {1.995, -2.995}, against
    // {2.005, -3.005} for the lower right.
    ExpectPoint(ul, 2 - half, -3 + half);
    ExpectPoint(lr, 2 + half, -3 - half);
    EXPECT_TRUE(box.IsSet());

    CDPoint2DArray corners;
    p.GetBoundingRect().GetCorners(corners);
    ASSERT_EQ(corners.size(), 4U);
    // The corners run counter-clockwise from the upper left; code that relies on the winding
    // depends on this order.
    ExpectPoint(corners[0], 2 - half, -3 + half);
    ExpectPoint(corners[1], 2 - half, -3 - half);
    ExpectPoint(corners[2], 2 + half, -3 - half);
    ExpectPoint(corners[3], 2 + half, -3 + half);
}

TEST(Point2DPath, IsAZeroLengthPath)
{
    CDPoint2D p(3, 4);
    CDPath2D& path = p;
    EXPECT_EQ(path.GetLength(), 0.0);
    path.Reverse();
    ExpectPoint(p, 3, 4);
    // The offset {3, 4} gives exactly 25 and 5, so the limit can be tested without rounding: 5 is
    // within, 4.999 is not.
    EXPECT_EQ(path.GetDistanceSquared({0, 0}), 25);
    EXPECT_TRUE(path.IsWithinDistance({0, 0}, 5));
    EXPECT_FALSE(path.IsWithinDistance({0, 0}, 4.999));
}

TEST(Point2DPath, PointAtDistanceIsAlwaysThePoint)
{
    const CDPoint2D p(3, 4);
    // The answer tells whether the distance lies on the path. With length 0 that means from 0 up
    // to, but not including, 1e-6; a negative distance is refused however small. Both ends
    // coincide, so fromEnd makes no difference.
    const struct
    {
        double distance;
        bool fromEnd;
        bool answer;
    } cases[] = {{0, false, true},     {0, true, true},       {9e-7, false, true},
                 {1e-6, false, false}, {-1e-9, false, false}, {5, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << " fromEnd " << c.fromEnd);
        // Starts away from p to prove that the position is written even when the answer is false.
        CDPoint2D at(-1, -1);
        EXPECT_EQ(p.GetPointAtDistance(c.distance, c.fromEnd, at), c.answer);
        EXPECT_EQ(at, p);
    }
}

TEST(Point2DPath, SplitAndTangentAreNotSupported)
{
    const CDPoint2D p(3, 4);
    std::vector<std::shared_ptr<CDPath2D>> pieces;
    // An entry already in the list shows that a refused split neither clears the list nor adds to
    // it.
    pieces.push_back(std::make_shared<CDPoint2D>(1, 1));
    // Starts as true, so the NDEBUG check fails unless Split really answers false. In a debug
    // build the assignment happens only in the child process, and the variable is otherwise
    // unused.
    [[maybe_unused]] bool split = true;
    EXPECT_DEBUG_DEATH(split = p.Split({3, 4}, pieces), "cannot be split");
    EXPECT_EQ(pieces.size(), 1U);

    double angle = 0.25;
    [[maybe_unused]] bool tangent = true;
    EXPECT_DEBUG_DEATH(tangent = p.GetTangentAngle(0, false, angle), "no tangent");
    // The caller's angle must survive a refused call.
    EXPECT_EQ(angle, 0.25);
#ifdef NDEBUG
    EXPECT_FALSE(split);
    EXPECT_FALSE(tangent);
#endif
}

// ---- drawing -------------------------------------------------------------------------------

TEST(Point2DDraw, OnePixelAtTheTruncatedDevicePosition)
{
    // Ten pixels per unit, y flipped, model origin at (100, 100).
    CMatrix3DSlow view;
    view.SetScale(10, -10, 1);
    // The shift has to act after the scaling, so that {0, 0} lands on {100, 100}; the other way
    // round, the shift would be scaled too and give {1000, -1000}.
    view.Multiply(TranslationMatrix2D({100, 100}), 0);
    const CCanvasPen pen{0xff102030, 2.0f, ECanvasDash::Dot};

    const struct
    {
        CDPoint2D model;
        CCanvasPoint pixel;
    } cases[] = {
        {{1.25, 2.75}, {112, 72}},  // 112.5, 72.5 truncate down
        {{-10.07, 10.09}, {0, 0}},  // -0.7, -0.9 truncate toward zero, not down
        {{-10.5, -1}, {-5, 110}},   // -5.0 exactly
        {{0, 0}, {100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model.x << ", " << c.model.y);
        CRecordingCanvas canvas;
        EXPECT_TRUE(c.model.Draw(&canvas, pen, view));
        // Stops here if nothing was recorded, since the next line takes the first call.
        ASSERT_EQ(canvas.calls.size(), 1U);
        const CCanvasCall& call = canvas.calls[0];
        EXPECT_EQ(call.kind, CCanvasCall::EKind::Line);
        EXPECT_EQ(call.pen, pen);
        // A single pixel is drawn as a line that starts and ends on the same position. The outer
        // parentheses keep the macro from splitting its arguments at the comma inside the braces.
        EXPECT_EQ(call.points, (std::vector<CCanvasPoint>{c.pixel, c.pixel}));
    }
}

TEST(Point2DDraw, AnswersTrueWhateverTheSurfaceSays)
{
    CRecordingCanvas canvas;
    // The canvas's answer is not passed on: Draw still returns true, and the one line is still
    // recorded.
    canvas.answer = false;
    EXPECT_TRUE(CDPoint2D(1, 1).Draw(&canvas, CCanvasPen(), CMatrix3DSlow()));
    EXPECT_EQ(canvas.calls.size(), 1U);
}

TEST(Point2DDraw, WithoutCanvasDrawsNothing)
{
    // Starts as true so that the NDEBUG check sees whether Draw really answered false.
    [[maybe_unused]] bool drawn = true;
    EXPECT_DEBUG_DEATH(drawn = CDPoint2D(1, 1).Draw(nullptr, CCanvasPen(), CMatrix3DSlow()),
                       "without a canvas");
#ifdef NDEBUG
    EXPECT_FALSE(drawn);
#endif
}

// ---- persistence --------------------------------------------------------------------------

// A document "<Root>body</Root>" with Root as the navigator's current element, where a reader
// looks for its class element.
void OpenRoot(CXmlMarkup& xml, std::string_view body)
{
    // An ASSERT leaves only this helper, not the calling test, which then goes on with an unopened
    // document.
    ASSERT_TRUE(xml.SetDocument("<Root>" + std::string(body) + "</Root>"));
    ASSERT_TRUE(xml.FindElement("Root"));
}

TEST(Point2DXml, SavedPointReadsBackBitForBit)
{
    // Values that easily lose something in text: 0.1 has no exact binary form, 987654.32109876543
    // needs many digits, and -0.0 has only its sign to lose.
    const CDPoint2D cases[] = {{0.1, -2}, {1e-7, 25.4}, {-0.0, 987654.32109876543}, {0, 0}};
    for (const CDPoint2D& p : cases) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        CXmlMarkup xml;
        ASSERT_TRUE(xml.AddElement("Root"));
        // The point is saved as a child of Root. Leaving the element makes Root current again, and
        // resetting the child position lets the reader start before the first child; without these
        // steps the search would begin in the wrong place.
        ASSERT_TRUE(xml.EnterElement());
        const CResultWMessages saved = p.SaveXML(xml);
        EXPECT_EQ(saved, CResult::OK);
        EXPECT_FALSE(saved.HasMessages());
        ASSERT_TRUE(xml.LeaveElement());

        // Differs from every case in both coordinates, so a value that was not read shows up.
        CDPoint2D read(5, 5);
        xml.ResetChildPosition();
        const CResultWMessages loaded = read.LoadXML(xml);
        EXPECT_EQ(loaded, CResult::OK);
        EXPECT_TRUE(read.IsEqual(p));
        // Equality cannot tell -0.0 from 0.0, so the sign is compared on its own.
        EXPECT_EQ(std::signbit(read.x), std::signbit(p.x));
    }
}

TEST(Point2DXml, WritesTheClassElement)
{
    CXmlMarkup xml;
    ASSERT_TRUE(CDPoint2D(0.1, 2).SaveXML(xml).Succeeded());
    // Parsing the text afresh checks what was written, independent of where the writing navigator
    // stands.
    CXmlMarkup check;
    ASSERT_TRUE(check.SetDocument(xml.GetDocument()));
    ASSERT_TRUE(check.FindElement("CDPoint2DData"));
    EXPECT_EQ(check.GetAttribute("Version"), "1");
    ASSERT_TRUE(check.FindChildElement());
    // 0.1 with 17 significant digits, enough to restore any double exactly; 2 needs no padding and
    // stays short.
    ASSERT_EQ(check.GetChildText(), "0.10000000000000001");
    ASSERT_TRUE(check.FindChildElement());
    EXPECT_EQ(check.GetChildText(), "2");
    // X and Y are the only children.
    EXPECT_FALSE(check.FindChildElement());

    // The first pass read the children by position; after the reset, a second pass finds them by
    // name.
    check.ResetChildPosition();
    ASSERT_TRUE(check.FindChildElement("X"));
    ASSERT_TRUE(check.FindChildElement("Y"));
}

TEST(Point2DXml, NotFiniteCoordinateCannotBeSaved)
{
    CXmlMarkup xml;
    // The reader refuses the text "nan", so writing it would give a file that cannot be loaded;
    // saving fails instead.
    EXPECT_EQ(CDPoint2D(std::nan(""), 1).SaveXML(xml), CResult::Error);
}

struct CReadCase
{
    std::string name;
    std::string body;
    CDPoint2D expected;  // read into the point (7, 8)
    int state;
    // The messages of values that cannot be read; none for everything else.
    std::vector<std::string> errors = {};
};

class Point2DRead : public testing::TestWithParam<CReadCase>
{};

TEST_P(Point2DRead, ReadsWhatItCanAndNamesWhatItCannot)
{
    const CReadCase& c = GetParam();
    CXmlMarkup xml;
    OpenRoot(xml, c.body);
    // Differs from the values in the files, so a coordinate that keeps its old value can be
    // recognised.
    CDPoint2D p(7, 8);
    const CResultWMessages result = p.LoadXML(xml);
    EXPECT_EQ(result.GetState(), c.state);
    EXPECT_TRUE(result.GetWarnings().empty());
    // The whole list is compared, so messages must come in order, X before Y, with none left over.
    EXPECT_EQ(result.GetErrors(), c.errors);
    EXPECT_EQ(p, c.expected);
}

// Each coordinate is read on its own, so one bad or missing value does not stop the other. Field
// order, unknown fields and the version number do not matter. A missing field or element gives an
// error state without a message, while text that cannot be read adds one. Trailing letters spoil
// the whole number: 12abc is not read as 12. 1e400 exceeds the largest double, about 1.8e308, and
// leaves y at 8.
INSTANTIATE_TEST_SUITE_P(
    Files, Point2DRead,
    testing::Values(CReadCase{"Complete",
                              "<CDPoint2DData Version='1'><X>1.5</X><Y>-2</Y></CDPoint2DData>",
                              {1.5, -2},
                              CResult::OK},
                    CReadCase{"FieldsInAnyOrder",
                              "<CDPoint2DData><Y>3</Y><Z>9</Z><X>4</X></CDPoint2DData>",
                              {4, 3},
                              CResult::OK},
                    CReadCase{"AnotherVersion",
                              "<CDPoint2DData Version='2'><X>1</X><Y>2</Y></CDPoint2DData>",
                              {1, 2},
                              CResult::OK},
                    CReadCase{"MissingYKeepsY",
                              "<CDPoint2DData><X>1.5</X></CDPoint2DData>",
                              {1.5, 8},
                              CResult::Error},
                    CReadCase{"MissingXStillReadsY",
                              "<CDPoint2DData><Y>-1</Y></CDPoint2DData>",
                              {7, -1},
                              CResult::Error},
                    CReadCase{
                        "MissingElementChangesNothing", "<CDLine2DData/>", {7, 8}, CResult::Error},
                    CReadCase{"LettersAreRefused",
                              "<CDPoint2DData><X>abc</X><Y>12abc</Y></CDPoint2DData>",
                              {7, 8},
                              CResult::Error,
                              {"CDPoint2DData X: \"abc\" is not a number.",
                               "CDPoint2DData Y: \"12abc\" is not a number."}},
                    CReadCase{"NotANumberIsRefused",
                              "<CDPoint2DData><X>nan</X><Y>2</Y></CDPoint2DData>",
                              {7, 2},
                              CResult::Error,
                              {"CDPoint2DData X: \"nan\" is not a number."}},
                    CReadCase{"OverflowIsRefused",
                              "<CDPoint2DData><X>1</X><Y>1e400</Y></CDPoint2DData>",
                              {1, 8},
                              CResult::Error,
                              {"CDPoint2DData Y: \"1e400\" is out of range"}},
                    CReadCase{"InfinityIsRefused",
                              "<CDPoint2DData><X>-inf</X><Y>1</Y></CDPoint2DData>",
                              {7, 1},
                              CResult::Error,
                              {"CDPoint2DData X: \"-inf\" is not a number."}}),
    [](const testing::TestParamInfo<CReadCase>& testCase) { return testCase.param.name; });

TEST(Point2DXml, ConsecutivePointsReadInFileOrder)
{
    CXmlMarkup xml;
    OpenRoot(xml, "<CDPoint2DData><X>1</X><Y>1</Y></CDPoint2DData>"
                  "<Other/>"
                  "<CDPoint2DData><X>2</X><Y>2</Y></CDPoint2DData>"
                  "<CDPoint2DData><X>3</X><Y>3</Y></CDPoint2DData>");
    // All reads share one navigator, and each must leave it so that the next goes on behind the
    // element just read. The second read therefore skips Other and finds the point with 2.
    for (double expected : {1.0, 2.0, 3.0}) {
        CDPoint2D p;
        EXPECT_EQ(p.LoadXML(xml), CResult::OK);
        EXPECT_EQ(p, CDPoint2D(expected, expected));
    }
    // A fourth read finds no further element; it must not start over at the first, and the point
    // keeps its values.
    CDPoint2D past(-1, -1);
    EXPECT_EQ(past.LoadXML(xml), CResult::Error);
    EXPECT_EQ(past, CDPoint2D(-1, -1));
}

}  // namespace
