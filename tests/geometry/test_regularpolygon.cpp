/*
 * Checks the regular polygon class against independent geometry: points, splines, hit tests,
 * offsets, placement, drawing and XML are compared with hand-worked numbers or with a small model
 * built from sines and cosines. The model helpers come first: one yields the vertices of the sharp
 * polygon, one shrinks that polygon to the arc centres of the corners, and one measures how far a
 * point list strays from a fixed distance to that inner polygon. The table-driven suites share a
 * pattern of case struct, printer, fixture and value list. Tests whose result depends on the
 * machine setting or document units first create a scoped services object and fill it in before
 * calling the polygon.
 */
#include "core/constants.h"
#include "core/xmlmarkup.h"
#include "curvesampling.h"
#include "geometry/circle.h"
#include "geometry/cubicspline.h"
#include "geometry/matrix3dslow.h"
#include "geometry/rect.h"
#include "geometry/regularpolygon.h"
#include "geometry/shapeoutline.h"
#include "support/recordingcanvas.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Compares each coordinate on its own. The default tolerance of 1e-6 leaves room for the
// single-precision turn constants, which shift vertices by far more than double rounding does.
void ExpectNear(const CDPoint2D& p, const CDPoint2D& expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(p.x, expected.x, tolerance);
    EXPECT_NEAR(p.y, expected.y, tolerance);
}

// Corner radius and rotation go through the setters, so they meet the same checks and wrapping as
// in SettersKeepTheInvariants; a rotation beyond a full turn would not be kept as given.
CDRegularPolygon MakePolygon(const CDPoint2D& centre, double radius, int sides,
                             double cornerRadius = 0.0, double rotation = 0.0)
{
    CDRegularPolygon polygon(centre, radius, sides);
    polygon.SetCornerRadius(cornerRadius);
    polygon.SetRotation(rotation);
    return polygon;
}

// ---- an independent model of the outline ---------------------------------------------------

double SegmentDistance(const CDPoint2D& p, const CDPoint2D& a, const CDPoint2D& b)
{
    // Projects p onto the line through a and b as a fraction t of the segment, then clamps t so
    // that points beyond an end measure to that end. For a = (0,0), b = (2,0) and p = (3,1), t is
    // 1.5, clamped to 1, and the distance is √2.
    const CDPoint2D ab = b - a;
    const double lengthSquared = ab.DotProduct(ab);
    // A segment of zero length would divide by zero; t = 0 makes the result the distance to a.
    double t = lengthSquared > 0.0 ? (p - a).DotProduct(ab) / lengthSquared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return p.GetDistance(a + ab * t);
}

// The sharp regular polygon of circumradius r, by formula: vertex j at the polygon's angle, with
// the program's single-precision turn constants.
std::vector<CDPoint2D> ModelVertices(const CDPoint2D& centre, double r, int n, double rotation)
{
    std::vector<CDPoint2D> vertices;
    const double step = kTwoPi / n;
    for (int j = 0; j < n; ++j) {
        // Half a step past three quarters of a turn puts the bottom side level and vertex 0 at its
        // right end. For n = 4 the angle is 45° + 270° = 315°, the lower right corner; for n = 3
        // it is 60° + 270° = 330°. Growing j then runs counter-clockwise.
        const double a = step / 2.0 + kThreeHalvesPi + rotation + j * step;
        vertices.emplace_back(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
    }
    return vertices;
}

// Distance from p to the boundary of a closed polygon.
double BoundaryDistance(const CDPoint2D& p, const std::vector<CDPoint2D>& polygon)
{
    // Starting from infinity means an empty polygon is infinitely far away rather than at distance
    // zero.
    double best = std::numeric_limits<double>::infinity();
    // The modulo joins the last vertex back to the first, so the list must hold each vertex once,
    // without needing a closing copy.
    for (std::size_t i = 0; i < polygon.size(); ++i)
        best = std::min(best, SegmentDistance(p, polygon[i], polygon[(i + 1) % polygon.size()]));
    return best;
}

// A polygon rounded with corner radius c is the polygon of its arc centres grown by c: every
// point of its outline lies c from that inner polygon. The inner polygon's vertices lie
// c / cos(π/n) nearer the centre than the sharp vertices.
std::vector<CDPoint2D> ArcCentrePolygon(const CDRegularPolygon& polygon)
{
    const int n = polygon.GetSides();
    // Radius 1, six sides and corner radius 0.5 give 1 − 0.5/0.8660 = 0.4226. With corner radius 0
    // this is the radius itself, so the inner polygon is then the sharp outline and the distance
    // to expect is 0.
    const double d = polygon.GetRadius() - polygon.GetCornerRadius() / std::cos(kPi / n);
    return ModelVertices(polygon.GetOrigin(), d, n, polygon.GetRotation());
}

// The largest deviation from "at distance c from the arc-centre polygon" over the points and
// over the middles of the edges between consecutive points.
double OutlineDeviation(const CDPoint2DArray& points, const std::vector<CDPoint2D>& inner, double c)
{
    // The distance carries no sign, so c must be zero or positive for the comparison to mean
    // anything.
    double worst = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        worst = std::max(worst, std::fabs(BoundaryDistance(points[i], inner) - c));
        // There is no wrap-around here: the edge back to the start is measured only when the list
        // ends with the closing copy, as the lists from GetPolygon do.
        if (i + 1 < points.size()) {
            // Chord middles are where a flattened arc strays furthest from the true one; checking
            // the end points alone would not notice a step that is too long.
            const CDPoint2D middle = (points[i] + points[i + 1]) * 0.5;
            worst = std::max(worst, std::fabs(BoundaryDistance(middle, inner) - c));
        }
    }
    return worst;
}

// ---- vertices and counts -------------------------------------------------------------------

TEST(RegularPolygonOutline, DefaultPolygonHasNoOutline)
{
    const CDRegularPolygon polygon;
    EXPECT_EQ(polygon.GetSides(), 3);
    CDPoint2DArray points;
    polygon.GetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    EXPECT_TRUE(points.empty());
    polygon.GeneratePoints(points, EToleranceKind::Fine, ELengthUnit::Inches, false, true);
    EXPECT_TRUE(points.empty());

    // Having nothing to draw counts as success, and the canvas must not receive even an empty
    // call.
    CRecordingCanvas canvas;
    EXPECT_TRUE(polygon.Draw(&canvas, CCanvasPen(), CMatrix3DSlow()));
    EXPECT_TRUE(canvas.calls.empty());

    // A polygon without size has no extent wherever it stands: moving it must not produce a
    // one-point box at the new centre, nor a hit exactly on that centre.
    CDRegularPolygon moved = polygon;
    moved.SetOrigin({5, 7});
    EXPECT_EQ(moved.GetAxisAlignedRect(), CDAxisAlignedRect());
    EXPECT_FALSE(moved.HitTest({5, 7}));
}

TEST(RegularPolygonOutline, SquareStandsOnItsSide)
{
    // A circumradius of √2 gives half a side of √2 · cos 45° = 1, so the corners fall on whole
    // numbers.
    const CDRegularPolygon square({0, 0}, 1.4142135623730951, 4);
    CDPoint2DArray points;
    square.GetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    ASSERT_EQ(points.size(), 5U);
    // Starts at the lower right corner (315°) and goes counter-clockwise through 45°, 135° and
    // 225°; the fifth entry is the closing copy.
    const CDPoint2D expected[] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (std::size_t i = 0; i < 5; ++i)
        ExpectNear(points[i], expected[i]);
    // Compared with == instead of a tolerance, since the closing point has to match the first one,
    // not merely come near it.
    EXPECT_EQ(points.back(), points.front());
}

TEST(RegularPolygonOutline, TrianglePointsUp)
{
    const CDRegularPolygon triangle({0, 0}, 1, 3);
    CDPoint2DArray points;
    // The last argument asks for the closing copy; with false the three vertices come alone, which
    // is why three points are expected and not four.
    triangle.GeneratePoints(points, EToleranceKind::Coarse, ELengthUnit::Inches, false, false);
    ASSERT_EQ(points.size(), 3U);
    ExpectNear(points[0], {0.8660254, -0.5});
    ExpectNear(points[1], {0, 1});
    ExpectNear(points[2], {-0.8660254, -0.5});
    ExpectNear(triangle.GetFirstVertex(), {0.8660254, -0.5});
}

struct CCountCase
{
    std::string name;
    int sides;
    double cornerRadius;
    EToleranceKind toleranceKind;
    ELengthUnit units;
    std::size_t points;  // including the closing copy
};

// GoogleTest finds this overload through the namespace of its argument and uses it to show the
// parameter, so failures print the case name instead of raw bytes. It has to stay in the same
// namespace as the struct.
void PrintTo(const CCountCase& c, std::ostream* os)
{
    *os << c.name;
}

class RegularPolygonCounts : public testing::TestWithParam<CCountCase>
{};

TEST_P(RegularPolygonCounts, PointsPerCornerFollowTheArcStep)
{
    const CCountCase& c = GetParam();
    CScopedTestServices services;
    // Only the two Machine cases depend on this value. It is held in inches, so for millimetres
    // the step becomes 0.0254 and the hexagon's arc takes ⌊20.61 + 0.99⌋ = 21 steps.
    services->curveApproximation = 0.001;  // inches
    const CDRegularPolygon polygon = MakePolygon({3, -2}, 1, c.sides, c.cornerRadius, 0.3);
    CDPoint2DArray points;
    polygon.GetPolygon(points, c.toleranceKind, c.units, false);
    EXPECT_EQ(points.size(), c.points);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.back(), points.front());
}

// A corner arc of sweep 2π/n and radius c takes ⌊c·(2π/n)/step + 0.99⌋ steps.
INSTANTIATE_TEST_SUITE_P(
    Table, RegularPolygonCounts,
    testing::Values(
        CCountCase{"SharpHexagon", 6, 0.0, EToleranceKind::Coarse, ELengthUnit::Inches, 7},
        CCountCase{"CornerAtTheSharpLimit", 6, 0.02, EToleranceKind::Fine, ELengthUnit::Inches, 7},
        CCountCase{"HexagonCoarse", 6, 0.5, EToleranceKind::Coarse, ELengthUnit::Inches,
                   6 * 28 + 1},  // 27 steps
        CCountCase{"HexagonFine", 6, 0.5, EToleranceKind::Fine, ELengthUnit::Inches,
                   6 * 54 + 1},  // 53 steps
        // The kind-0 and kind-1 steps are model units, whatever the unit.
        CCountCase{"HexagonCoarseMillimetres", 6, 0.5, EToleranceKind::Coarse,
                   ELengthUnit::Millimetres, 6 * 28 + 1},
        CCountCase{"HexagonMachineInches", 6, 0.5, EToleranceKind::Machine, ELengthUnit::Inches,
                   6 * 525 + 1},  // 0.001
        CCountCase{"HexagonMachineMillimetres", 6, 0.5, EToleranceKind::Machine,
                   ELengthUnit::Millimetres, 6 * 22 + 1},  // 0.0254
        CCountCase{"JustRounded", 6, 0.021, EToleranceKind::Coarse, ELengthUnit::Inches, 6 * 3 + 1},
        CCountCase{"Triangle", 3, 0.4, EToleranceKind::Coarse, ELengthUnit::Inches,
                   3 * 43 + 1},  // 42 steps
        CCountCase{"FiftySides", 50, 0.3, EToleranceKind::Coarse, ELengthUnit::Inches,
                   50 * 3 + 1}));

TEST(RegularPolygonOutline, RoundedHexagonLiesOnItsArcs)
{
    const CDRegularPolygon hexagon = MakePolygon({0, 0}, 1, 6, 0.5);
    CDPoint2DArray points;
    hexagon.GetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    // The exact count is asserted first because the loop below indexes by it: 6 corners of 28
    // points plus the closing copy.
    ASSERT_EQ(points.size(), 169U);
    // Corner j's 28 points lie 0.5 from its arc centre, 1 − 0.5/cos 30° from the centre.
    const double d = 1.0 - 0.5 / std::cos(kPi / 6.0);
    EXPECT_NEAR(d, 0.4226, 1e-4);
    // The model uses the same turn constants as the program, which is what allows a tolerance as
    // tight as 1e-9 below.
    const std::vector<CDPoint2D> centres = ModelVertices({0, 0}, d, 6, 0.0);
    for (std::size_t corner = 0; corner < 6; ++corner) {
        SCOPED_TRACE(corner);
        for (std::size_t i = 0; i < 28; ++i)
            EXPECT_NEAR(points[corner * 28 + i].GetDistance(centres[corner]), 0.5, 1e-9);
    }
}

TEST(RegularPolygonOutline, FlattenedPointsLieOnTheTrueOutline)
{
    CScopedTestServices services;
    // This becomes the expected bound for kinds other than Coarse and Fine in the loop below; the
    // two numbers have to be changed together.
    services->curveApproximation = 0.002;
    // The square with corner radius 0.7071 sits just inside its inradius of 0.70711, so its arc
    // centres almost coincide and the outline is nearly a circle. The seven-sided shape has sharp
    // corners and must lie on the model polygon itself.
    const CDRegularPolygon shapes[] = {
        MakePolygon({0, 0}, 1, 6, 0.5), MakePolygon({10, -4}, 3, 3, 1.2, 0.7),
        MakePolygon({-2, 5}, 2, 50, 0.9, -2), MakePolygon({0.5, 0.5}, 1, 4, 0.7071),
        MakePolygon({1, 2}, 5, 7, 0.0, 1.0)};
    for (const CDRegularPolygon& shape : shapes) {
        for (const EToleranceKind kind : kAllToleranceKinds) {
            SCOPED_TRACE(testing::Message()
                         << "sides " << shape.GetSides() << " kind " << static_cast<int>(kind));
            CDPoint2DArray points;
            shape.GetPolygon(points, kind, ELengthUnit::Inches, false);
            ASSERT_GT(points.size(), 3U);
            EXPECT_EQ(GetSequenceWinding(points), 1);  // counter-clockwise
            // Chords of a step s on radius c leave the arc by at most s²/(8c): within the step.
            const double step = kind == EToleranceKind::Coarse ? 0.02
                                : kind == EToleranceKind::Fine ? 0.01
                                                               : 0.002;
            // The bound is generous: a step of 0.02 on a corner of radius 0.5 leaves the arc by
            // about 0.0004/4 = 0.0001.
            EXPECT_LE(OutlineDeviation(points, ArcCentrePolygon(shape), shape.GetCornerRadius()),
                      step);
        }
    }
}

// ---- roundings that do not fit ------------------------------------------------------------

struct CNoFitCase
{
    std::string name;
    double cornerRadius;
};

void PrintTo(const CNoFitCase& c, std::ostream* os)
{
    *os << c.name;
}

class RegularPolygonNoFit : public testing::TestWithParam<CNoFitCase>
{};

// The rounding of a square of circumradius 1 fits up to its inradius 0.7071; beyond it the
// shape is the circumcircle in every form, the exported splines included.
TEST_P(RegularPolygonNoFit, EveryFormIsTheCircumcircle)
{
    // The rotation of 0.2 is there on purpose: a circle has none, so it must not shift the start
    // point or the splines once the shape falls back to the circumcircle.
    const CDRegularPolygon square = MakePolygon({2, 3}, 1, 4, GetParam().cornerRadius, 0.2);

    CDPoint2DArray points;
    square.GetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    CDPoint2DArray circle;
    CDCircle({2, 3}, 1).GetPolygon(circle, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    // Compares the whole lists, so the fallback has to give the circle's points in the same order,
    // from the same start and with the same step.
    EXPECT_EQ(points, circle);

    std::vector<CDCubicSpline> splines;
    square.ToCubicSplines(splines);
    std::vector<CDCubicSpline> circleSplines;
    CDCircle({2, 3}, 1).ToCubicSplines(circleSplines);
    ASSERT_EQ(splines.size(), circleSplines.size());
    for (std::size_t i = 0; i < splines.size(); ++i)
        EXPECT_TRUE(splines[i].IsEqual(circleSplines[i]));

    // These points lie 0.99 and 1.01 from the centre. In this direction the square's own side is
    // only about 0.72 away, so the first hit is possible only if the circle is what is tested.
    EXPECT_TRUE(square.HitTest({2.99, 3}));
    EXPECT_FALSE(square.HitTest({3.01, 3}));
}

// The values cover the gap between inradius and circumradius (0.8), the circumradius itself (1.0)
// and beyond it (1.2).
INSTANTIATE_TEST_SUITE_P(Table, RegularPolygonNoFit,
                         testing::Values(CNoFitCase{"AboveTheInradius", 0.8},
                                         CNoFitCase{"AboveTheRadius", 1.2},
                                         CNoFitCase{"EqualToTheRadius", 1.0}));

// ---- splines -------------------------------------------------------------------------------

struct CSplineCase
{
    std::string name;
    CDRegularPolygon polygon;
    std::size_t splines;
};

void PrintTo(const CSplineCase& c, std::ostream* os)
{
    *os << c.name;
}

class RegularPolygonSplines : public testing::TestWithParam<CSplineCase>
{};

TEST_P(RegularPolygonSplines, SplinesFollowTheOutline)
{
    const CSplineCase& c = GetParam();
    std::vector<CDCubicSpline> splines;
    c.polygon.ToCubicSplines(splines);
    ASSERT_EQ(splines.size(), c.splines);

    // Uses the class's own limit, so a corner radius at or below it is modelled as a sharp corner.
    const bool rounded = c.polygon.GetCornerRadius() > CDRegularPolygon::SHARP_CORNER_LIMIT;
    const std::vector<CDPoint2D> inner =
        rounded ? ArcCentrePolygon(c.polygon)
                : ModelVertices(c.polygon.GetOrigin(), c.polygon.GetRadius(), c.polygon.GetSides(),
                                c.polygon.GetRotation());
    const double c0 = rounded ? c.polygon.GetCornerRadius() : 0.0;
    for (std::size_t i = 0; i < splines.size(); ++i) {
        SCOPED_TRACE(i);
        const CDCubicSpline& s = splines[i];
        // A closed chain, counter-clockwise.
        EXPECT_EQ(s.GetPoints()[3], splines[(i + 1) % splines.size()].GetPoints()[0]);
        // An arc runs into its side along the tangent, so each joint of a rounded outline is
        // marked smooth; in a sharp outline each joint is a corner and neither end is.
        EXPECT_EQ(s.IsSmoothAt(0), rounded);
        EXPECT_EQ(s.IsSmoothAt(3), rounded);
        // A cubic follows an arc of at most 90° within 3e-4 of its radius.
        for (const CDPoint2D& p : curvesampling::Sample(s, 50))
            EXPECT_NEAR(BoundaryDistance(p, inner), c0, 3e-4 * std::max(c0, 1e-3) + 1e-9);
    }
    // The start points alone form a coarse polygon around the centre, which is enough to tell the
    // direction of travel.
    CDPoint2DArray starts;
    for (const CDCubicSpline& s : splines)
        starts.push_back(s.GetPoints()[0]);
    EXPECT_EQ(GetSequenceWinding(starts), 1);
}

// A sharp outline has one spline per side. A rounded one has a line and an arc per corner, so 4
// sides give 8 and 50 give 100. The triangle is the exception: its arcs sweep 120°, more than one
// cubic may cover here, so each is split in two and the count is 3 · (2 + 1) = 9.
INSTANTIATE_TEST_SUITE_P(
    Table, RegularPolygonSplines,
    testing::Values(CSplineCase{"SharpHexagon", MakePolygon({1, 1}, 2, 6, 0.0, 0.4), 6},
                    CSplineCase{"RoundedSquare", MakePolygon({0, 0}, 1, 4, 0.3), 8},
                    CSplineCase{"RoundedTriangle", MakePolygon({-3, 2}, 2, 3, 0.5, 1.1), 9},
                    CSplineCase{"RoundedFiftyGon", MakePolygon({0, 0}, 4, 50, 1.0, -0.3), 100},
                    CSplineCase{"CornerJustFits", MakePolygon({0, 0}, 1, 5, 0.8), 10}));

TEST(RegularPolygonSplines, RoundedSquareStartsWithTheArcOfCornerZero)
{
    const CDRegularPolygon square = MakePolygon({0, 0}, 1, 4, 0.3);
    std::vector<CDCubicSpline> splines;
    square.ToCubicSplines(splines);
    ASSERT_EQ(splines.size(), 8U);
    // Corner 0 is the lower right one; its arc runs from the bottom side up to the right side.
    CDPoint2DArray points;
    square.GeneratePoints(points, EToleranceKind::Coarse, ELengthUnit::Inches, false, false);
    // Outline and splines must begin at the same place, so this tolerance is much tighter than the
    // ones against the ideal coordinates.
    ExpectNear(splines[0].GetPoints()[0], points.front(), 1e-9);
    // h is half a side of the square with circumradius 1. Corner 0 is at (h, −h) and its arc
    // centre at (h − 0.3, −h + 0.3), so the arc goes from (0.4071, −0.7071) to (0.7071, −0.4071).
    // A sweep of 90° fits in one spline.
    const double h = std::sqrt(0.5);
    // Up to the single-precision quarter turns of the vertex angles.
    ExpectNear(splines[0].GetPoints()[0], {h - 0.3, -h}, 1e-6);
    ExpectNear(splines[0].GetPoints()[3], {h, -h + 0.3}, 1e-6);
}

TEST(RegularPolygonSplines, NoRadiusGivesNoSplines)
{
    std::vector<CDCubicSpline> splines;
    // With radius 0 a corner of 0.5 cannot fit, while the second call has sharp corners, so both
    // ways of building the splines have to cope with an empty shape.
    MakePolygon({1, 1}, 0, 5, 0.5).ToCubicSplines(splines);
    EXPECT_TRUE(splines.empty());
    MakePolygon({1, 1}, 0, 5, 0.0).ToCubicSplines(splines);
    EXPECT_TRUE(splines.empty());
}

// ---- hit test ------------------------------------------------------------------------------

struct CHitCase
{
    std::string name;
    CDRegularPolygon polygon;
    CDPoint2D p;
    bool inside;
};

void PrintTo(const CHitCase& c, std::ostream* os)
{
    *os << c.name;
}

class RegularPolygonHit : public testing::TestWithParam<CHitCase>
{};

TEST_P(RegularPolygonHit, InsideTheOutline)
{
    EXPECT_EQ(GetParam().polygon.HitTest(GetParam().p), GetParam().inside);
}

// Its sides lie on x = ±1 and y = ±1, which makes the points in the table easy to judge by eye.
const CDRegularPolygon kSquare({0, 0}, 1.4142135623730951, 4);

INSTANTIATE_TEST_SUITE_P(
    Table, RegularPolygonHit,
    testing::Values(
        CHitCase{"Centre", kSquare, {0, 0}, true},
        CHitCase{"NearACorner", kSquare, {0.99, 0.99}, true},
        CHitCase{"JustOutsideASide", kSquare, {1.01, 0}, false},
        CHitCase{"OutsideTheCircumcircle", kSquare, {1.5, 0}, false},
        // The rounded corner cuts the sharp corner off.
        CHitCase{"CutCorner", MakePolygon({0, 0}, 1.4142135623730951, 4, 0.5), {0.95, 0.95}, false},
        CHitCase{"InsideRoundedCorner",
                 MakePolygon({0, 0}, 1.4142135623730951, 4, 0.5),
                 {0.8, 0.8},
                 true},
        CHitCase{"MovedAndTurned", MakePolygon({5, 5}, 1, 3, 0.0, kPi), {5, 4.1}, true}));

// ---- placement -----------------------------------------------------------------------------

TEST(RegularPolygonPlacement, MirrorTurnsTheTriangleOver)
{
    CDRegularPolygon triangle({0, 0}, 1, 3);
    triangle.Mirror(EMirrorAxis::Horizontal, {0, 0});
    // Mirroring in a horizontal line turns rotation r into π − r, here π − 0. The centre lies on
    // the mirror line and does not move.
    EXPECT_EQ(triangle.GetRotation(), kPi);
    CDPoint2DArray points;
    triangle.GeneratePoints(points, EToleranceKind::Coarse, ELengthUnit::Inches, false, false);
    // The apex now points down.
    const auto lowest = std::min_element(points.begin(), points.end(),
                                         [](const auto& a, const auto& b) { return a.y < b.y; });
    ExpectNear(*lowest, {0, -1});

    CDRegularPolygon upright({0, 0}, 1, 3);
    upright.Mirror(EMirrorAxis::Vertical, {0, 0});
    EXPECT_EQ(upright.GetRotation(), 0.0);
    // A vertical mirror line negates the rotation, and 0 becomes −0. The check above cannot tell
    // the two apart because they compare equal, so the sign bit is read separately.
    EXPECT_TRUE(std::signbit(upright.GetRotation()));

    // Mirroring in a line away from the centre moves the centre.
    CDRegularPolygon moved({1, 2}, 1, 5);
    moved.Mirror(EMirrorAxis::Vertical, {3, 0});
    // The centre moves to x = 2 · 3 − 1 = 5; y stays, as the line is vertical.
    EXPECT_EQ(moved.GetOrigin(), CDPoint2D(5, 2));
}

TEST(RegularPolygonPlacement, MirrorImageIsTheReflectedOutline)
{
    // A pentagon repeats every 72°, and rotations of 0.3 and −0.3 differ by about 34°, so a wrong
    // sign in the mirrored rotation cannot hide behind the symmetry of the shape.
    const CDRegularPolygon source = MakePolygon({1, 2}, 2, 5, 0.4, 0.3);
    for (const EMirrorAxis axis : {EMirrorAxis::Vertical, EMirrorAxis::Horizontal}) {
        SCOPED_TRACE(static_cast<int>(axis));
        CDRegularPolygon mirrored = source;
        mirrored.Mirror(axis, {-1, 0.5});
        CDPoint2DArray expected;
        source.GeneratePoints(expected, EToleranceKind::Coarse, ELengthUnit::Inches, true, false);
        for (CDPoint2D& p : expected)
            p.Mirror(axis, {-1, 0.5});
        CDPoint2DArray vertices;
        mirrored.GeneratePoints(vertices, EToleranceKind::Coarse, ELengthUnit::Inches, true, false);
        // The same vertex set (in the other order).
        for (const CDPoint2D& v : vertices) {
            // Reflection reverses the direction of travel and can change which vertex comes first,
            // so each vertex is searched for in the whole expected list instead of at the same
            // index.
            const bool found = std::any_of(expected.begin(), expected.end(),
                                           [&v](const CDPoint2D& e) { return v.IsNear(e, 1e-6); });
            EXPECT_TRUE(found);
        }
    }
}

TEST(RegularPolygonPlacement, RotateTurnsCentreAndRotation)
{
    CDRegularPolygon polygon = MakePolygon({1, 0}, 1, 5, 0.2);
    // A quarter turn about the origin, not about the polygon's centre: the centre travels from (1,
    // 0) to (0, 1), and the same angle is added to the rotation.
    polygon.Rotate(RotationMatrix(std::numbers::pi / 2.0, CDPoint2D()));
    ExpectNear(polygon.GetOrigin(), {0, 1}, 1e-12);
    EXPECT_NEAR(polygon.GetRotation(), std::numbers::pi / 2.0, 1e-12);
    EXPECT_EQ(polygon.GetRadius(), 1.0);
    EXPECT_EQ(polygon.GetCornerRadius(), 0.2);
    EXPECT_EQ(polygon.GetSides(), 5);
}

TEST(RegularPolygonPlacement, TransformScalesTheRadiusButNotTheCorners)
{
    CDRegularPolygon polygon = MakePolygon({1, 1}, 1, 6, 0.25);
    CMatrix3DSlow scale;
    scale.SetScale(2, 2, 1);
    polygon.Transform(scale);
    ExpectNear(polygon.GetOrigin(), {2, 2}, 1e-12);
    EXPECT_NEAR(polygon.GetRadius(), 2.0, 1e-12);
    // The corner radius is an absolute size, so the result is not an exact enlargement of the
    // original outline.
    EXPECT_EQ(polygon.GetCornerRadius(), 0.25);
    EXPECT_EQ(polygon.GetRotation(), 0.0);
}

TEST(RegularPolygonPlacement, TranslateMovesTheCentre)
{
    CDRegularPolygon polygon({1, 1}, 1, 6);
    // Returns the polygon itself, so calls can be chained.
    EXPECT_EQ(&polygon.Translate(CDDelta2D(2, -3)), &polygon);
    EXPECT_EQ(polygon.GetOrigin(), CDPoint2D(3, -2));
}

TEST(RegularPolygonPlacement, BoundsHoldTheOutline)
{
    const CDRegularPolygon square({1, 2}, 1.4142135623730951, 4);
    // Half a side is 1 about the centre (1, 2), which gives 0 to 2 across and 1 to 3 up.
    const CDAxisAlignedRect box = square.GetAxisAlignedRect();
    // Up to the single-precision quarter turns of the vertex angles.
    EXPECT_NEAR(box.GetEdge(CDAxisAlignedRect::EDGE_LEFT), 0, 1e-6);
    EXPECT_NEAR(box.GetEdge(CDAxisAlignedRect::EDGE_RIGHT), 2, 1e-6);
    EXPECT_NEAR(box.GetEdge(CDAxisAlignedRect::EDGE_BOTTOM), 1, 1e-6);
    EXPECT_NEAR(box.GetEdge(CDAxisAlignedRect::EDGE_TOP), 3, 1e-6);

    // A turned square's minimum rectangle is the square itself.
    const CDRegularPolygon turned = MakePolygon({0, 0}, 1.4142135623730951, 4, 0.0, 0.5);
    CDPoint2DArray corners;
    turned.GetBoundingRect().GetCorners(corners);
    ASSERT_EQ(corners.size(), 4U);
    // Neighbouring corners give the two side lengths; both must be 2. A box along the axes around
    // the turned square would be larger.
    EXPECT_NEAR(corners[0].GetDistance(corners[1]), 2, 1e-6);
    EXPECT_NEAR(corners[1].GetDistance(corners[2]), 2, 1e-6);
}

// ---- offsets -------------------------------------------------------------------------------

TEST(RegularPolygonOffset, SharpSquareGrowsRoundCornersAndShrinksSharp)
{
    const CDRegularPolygon square({0, 0}, 1.4142135623730951, 4);  // inradius 1
    CDPoint2DArray outward;
    square.GetOffsetPolygon(outward, EToleranceKind::Coarse, ELengthUnit::Inches, false, 0.25, 0.25,
                            false);
    // More than five points shows that the corners became arcs; a sharp square with its closing
    // copy has exactly five.
    ASSERT_GT(outward.size(), 5U);
    // Inradius 1.5 with corners of radius 0.5 about the sharp square's corners.
    EXPECT_LE(OutlineDeviation(outward, {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}}, 0.5), 0.02);

    CDPoint2DArray inward;
    square.GetOffsetPolygon(inward, EToleranceKind::Coarse, ELengthUnit::Inches, true, 0.25, 0.25,
                            false);
    // Inward the two amounts of 0.25 take the inradius from 1 to 0.5 and the corners stay sharp:
    // four vertices and the closing copy.
    ASSERT_EQ(inward.size(), 5U);
    const CDPoint2D expected[] = {{0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}, {-0.5, -0.5}, {0.5, -0.5}};
    for (std::size_t i = 0; i < 5; ++i)
        ExpectNear(inward[i], expected[i], 1e-6);
}

struct COffsetCase
{
    std::string name;
    CDRegularPolygon polygon;
    bool inward;
    double sharp;
    double round;
};

void PrintTo(const COffsetCase& c, std::ostream* os)
{
    *os << c.name;
}

class RegularPolygonOffsetDistance : public testing::TestWithParam<COffsetCase>
{};

// Corners keep their arc centres, so the offset outline lies at the offset distance from the
// shape: c ± t from the arc-centre polygon.
TEST_P(RegularPolygonOffsetDistance, OutlineLiesAtTheOffsetDistance)
{
    const COffsetCase& c = GetParam();
    CScopedTestServices services;
    services->curveApproximation = 0.001;
    CDPoint2DArray points;
    c.polygon.GetOffsetPolygon(points, EToleranceKind::Machine, ELengthUnit::Inches, c.inward,
                               c.sharp, c.round, false);
    ASSERT_GT(points.size(), 3U);
    const double t = c.sharp + c.round;
    // The two amounts simply add up. HexagonOut expects 0.5 + 0.225 = 0.725 and HexagonIn 0.5 −
    // 0.225 = 0.275. An inward case needs a total below its corner radius, because the measured
    // distance cannot be negative.
    const double expected = c.polygon.GetCornerRadius() + (c.inward ? -t : t);
    // The inradius goes through a single-precision cosine: allow its rounding.
    EXPECT_LE(OutlineDeviation(points, ArcCentrePolygon(c.polygon), expected),
              1e-6 * c.polygon.GetRadius() + 0.001);
}

// SharpPentagonOut starts with corner radius 0, so its arc-centre polygon is the pentagon itself
// and the outline has to stay 0.2 away around the corners too, which makes them round.
INSTANTIATE_TEST_SUITE_P(
    Table, RegularPolygonOffsetDistance,
    testing::Values(COffsetCase{"HexagonOut", MakePolygon({1, 2}, 2, 6, 0.5, 0.2), false, 0.1,
                                0.125},
                    COffsetCase{"HexagonIn", MakePolygon({1, 2}, 2, 6, 0.5, 0.2), true, 0.1, 0.125},
                    COffsetCase{"TriangleOut", MakePolygon({0, 0}, 3, 3, 0.3), false, 0.0, 0.5},
                    COffsetCase{"SharpPentagonOut", MakePolygon({0, 0}, 1, 5), false, 0.2, 0.0},
                    COffsetCase{"FiftyIn", MakePolygon({-4, 0}, 5, 50, 1.5, 1), true, 0.5, 0.5}));

// ---- sizes and tolerances that must stay bounded -------------------------------------------

TEST(RegularPolygonBounds, HugeShapesAndTinyTolerancesGiveBoundedOutlines)
{
    CScopedTestServices services;
    // Used directly as a step, zero would ask for endlessly many points, so this exercises the cap
    // on steps.
    services->curveApproximation = 0.0;  // a damaged machine setting
    const CDRegularPolygon huge = MakePolygon({0, 0}, 1e9, 6, 5e8);
    CDPoint2DArray points;
    huge.GetPolygon(points, EToleranceKind::Machine, ELengthUnit::Inches, false);
    ASSERT_FALSE(points.empty());
    // The six arcs together make one full turn, hence four quarters at the cap. Two more points
    // per corner allow for rounding the step count up and for the extra end point of each arc, and
    // the last one is the closing copy.
    EXPECT_LE(points.size(), 4U * MAX_OUTLINE_STEPS_PER_QUARTER + 6U * 2U + 1U);
    EXPECT_EQ(points.back(), points.front());
    // An allowance of 1 on a corner radius of 5e8 is two parts in a thousand million.
    EXPECT_LE(OutlineDeviation(points, ArcCentrePolygon(huge), 5e8), 1.0);
}

TEST(RegularPolygonBounds, ValuesThatAreNotNumbersGiveNoOutline)
{
    const double infinity = std::numeric_limits<double>::infinity();
    for (const double radius : {infinity, std::nan("")}) {
        CDRegularPolygon polygon = MakePolygon({0, 0}, 1, 5, 0.3);
        // The radius is replaced after a valid polygon has been built, so the bad value reaches
        // the outline, spline, hit and drawing code through the setter.
        polygon.SetRadius(radius);
        CDPoint2DArray points;
        polygon.GetPolygon(points, EToleranceKind::Machine, ELengthUnit::Inches, false);
        EXPECT_TRUE(points.empty());
        std::vector<CDCubicSpline> splines;
        polygon.ToCubicSplines(splines);
        EXPECT_TRUE(splines.empty());
        // Even the polygon's own centre is not a hit.
        EXPECT_FALSE(polygon.HitTest({0, 0}));
        CRecordingCanvas canvas;
        EXPECT_TRUE(polygon.Draw(&canvas, CCanvasPen(), CMatrix3DSlow()));
    }
    // A corner radius that is not a number leaves the corners sharp.
    CDRegularPolygon sharp({0, 0}, 1, 5);
    sharp.SetCornerRadius(std::nan(""));
    CDPoint2DArray points;
    sharp.GetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    // Five sharp corners and the closing copy.
    EXPECT_EQ(points.size(), 6U);
}

// ---- drawing -------------------------------------------------------------------------------

TEST(RegularPolygonDraw, StrokesTheClosedKindZeroOutline)
{
    const CDRegularPolygon hexagon = MakePolygon({0, 0}, 1, 6, 0.5);
    CMatrix3DSlow view;
    // The negative y scale flips the picture, because model y grows upwards while the expected
    // canvas y has the opposite sign.
    view.SetScale(100, -100, 1);
    CRecordingCanvas canvas;
    EXPECT_TRUE(hexagon.Draw(&canvas, CCanvasPen(), view));
    ASSERT_EQ(canvas.calls.size(), 1U);
    const CCanvasCall& call = canvas.calls[0];
    EXPECT_EQ(call.kind, CCanvasCall::EKind::Lines);
    ASSERT_EQ(call.points.size(), 169U);
    EXPECT_EQ(call.points.front(), call.points.back());

    CDPoint2DArray model;
    // Leaves out the closing copy, so the model list is one shorter than the canvas call, whose
    // last point was checked above.
    hexagon.GeneratePoints(model, EToleranceKind::Coarse, ELengthUnit::Inches, false, false);
    for (std::size_t i = 0; i < model.size(); ++i) {
        // Canvas coordinates are whole numbers rounded to the nearest, with halves going away from
        // zero; truncating instead would move many points by one.
        EXPECT_EQ(call.points[i].x, static_cast<int>(std::lround(model[i].x * 100)));
        EXPECT_EQ(call.points[i].y, static_cast<int>(std::lround(-model[i].y * 100)));
    }

    // A refusal by the canvas has to come back as the result of Draw.
    canvas.answer = false;
    EXPECT_FALSE(hexagon.Draw(&canvas, CCanvasPen(), view));
    // The canvas still answers false here, so a true result means it was not asked. The count of
    // two below, one accepted and one refused call, confirms it.
    EXPECT_TRUE(CDRegularPolygon({0, 0}, 0.019, 6).Draw(&canvas, CCanvasPen(), view));
    EXPECT_EQ(canvas.calls.size(), 2U);
}

// ---- access, copies and comparison ---------------------------------------------------------

TEST(RegularPolygonAccess, SettersKeepTheInvariants)
{
    CDRegularPolygon polygon;
    polygon.SetSides(1000000000);
    // Too many sides are cut down to the maximum by the setter, unlike on loading, where they are
    // an error.
    EXPECT_EQ(polygon.GetSides(), CDRegularPolygon::MAX_SIDES);
    polygon.SetSides(7);
    EXPECT_EQ(polygon.GetSides(), 7);
    polygon.SetRotation(7);
    // 7 is more than a full turn and wraps to about 0.717. The sign survives: −7 becomes −0.717,
    // not the equal angle of 5.566.
    EXPECT_EQ(polygon.GetRotation(), 7 - kTwoPi);
    polygon.SetRotation(-7);
    EXPECT_EQ(polygon.GetRotation(), -(7 - kTwoPi));
    polygon.Set({1, 2}, 3);
    EXPECT_EQ(polygon.GetOrigin(), CDPoint2D(1, 2));
    EXPECT_EQ(polygon.GetRadius(), 3.0);

    // In a debug build the statement dies in a child process, so this polygon keeps its values. In
    // a release build it runs right here, which is why the replacement values are checked only
    // under NDEBUG: 3 sides, and 0 for either radius.
    EXPECT_DEBUG_DEATH(polygon.SetSides(2), "at least three sides");
    EXPECT_DEBUG_DEATH(polygon.SetRadius(-1), "cannot be negative");
    EXPECT_DEBUG_DEATH(polygon.SetCornerRadius(-1), "cannot be negative");
#ifdef NDEBUG
    EXPECT_EQ(polygon.GetSides(), 3);
    EXPECT_EQ(polygon.GetRadius(), 0.0);
    EXPECT_EQ(polygon.GetCornerRadius(), 0.0);
    EXPECT_EQ(CDRegularPolygon({0, 0}, -1, -4).GetSides(), 3);
#endif
}

TEST(RegularPolygonAccess, FirstVertexIsTheSharpOne)
{
    const CDRegularPolygon rounded = MakePolygon({1, 1}, 1.4142135623730951, 4, 0.5);
    // The sharp corner is (1, 1) + (1, −1) = (2, 0), although the rounded outline does not reach
    // it.
    ExpectNear(rounded.GetFirstVertex(), {2, 0});
    const CDRegularPolygon point({3, 4}, 0, 5);
    // Without a radius the first vertex coincides with the centre.
    EXPECT_EQ(point.GetFirstVertex(), CDPoint2D(3, 4));
}

TEST(RegularPolygonAccess, DocumentUnitsComeFromTheServices)
{
    CScopedTestServices services;
    services->documentUnits = ELengthUnit::Millimetres;
    EXPECT_EQ(CDRegularPolygon::GetDocumentUnits(), ELengthUnit::Millimetres);
    // Changing the services between two calls shows that the units are looked up each time and not
    // remembered from the first call.
    services->documentUnits = ELengthUnit::Inches;
    EXPECT_EQ(CDRegularPolygon::GetDocumentUnits(), ELengthUnit::Inches);
}

TEST(RegularPolygonAccess, CopyCloneAndIsEqual)
{
    const CDRegularPolygon source = MakePolygon({1, 2}, 3, 8, 0.4, 0.25);
    CDRegularPolygon target;
    target.Copy(source);
    EXPECT_TRUE(target.IsEqual(source));
    const auto clone = source.Clone();
    EXPECT_TRUE(clone->IsEqual(source));
    EXPECT_TRUE(source.IsEqual(*clone));

    // Another kind changes nothing and is never equal.
    CDRegularPolygon unchanged = source;
    unchanged.Copy(CDRect({0, 0}, 1, 1, 0));
    EXPECT_TRUE(unchanged.IsEqual(source));
    // Centre and radius are the same as the source's, so only the difference in kind can make them
    // unequal.
    EXPECT_FALSE(source.IsEqual(CDCircle({1, 2}, 3)));

    // Takes a fresh copy, changes a single field and reports whether the comparison noticed; each
    // call therefore tests one field by itself.
    const auto differs = [&source](auto change) {
        CDRegularPolygon other = source;
        change(other);
        return !other.IsEqual(source);
    };
    // Here and for the radius, rotation and corner radius below, the new value is the next double
    // after the old one, so a comparison with any tolerance would fail.
    EXPECT_TRUE(differs([](CDRegularPolygon& p) { p.SetOrigin({1, 2.0000000000000004}); }));
    EXPECT_TRUE(differs([](CDRegularPolygon& p) { p.SetRadius(3.0000000000000004); }));
    EXPECT_TRUE(differs([](CDRegularPolygon& p) { p.SetSides(9); }));
    EXPECT_TRUE(differs([](CDRegularPolygon& p) { p.SetRotation(0.25000000000000006); }));
    EXPECT_TRUE(differs([](CDRegularPolygon& p) { p.SetCornerRadius(0.4000000000000001); }));
}

// ---- persistence ---------------------------------------------------------------------------

TEST(RegularPolygonXml, WritesTheElementByteForByte)
{
    CXmlMarkup xml;
    const CResultWMessages saved = MakePolygon({0.1, -2}, 1.5, 6, 0.25, 1).SaveXML(xml);
    EXPECT_EQ(saved, CResult::OK);
    EXPECT_FALSE(saved.HasMessages());
    // Numbers are written with up to 17 significant digits, which is why 0.1 appears as
    // 0.10000000000000001; that many digits are enough to read back the same double. Element
    // order, tabs and line ends are all part of the expected text.
    EXPECT_EQ(xml.GetDocument(), "<CDRegularPolygonData Version=\"1\">\n"
                                 "\t<Radius>1.5</Radius>\n"
                                 "\t<Sides>6</Sides>\n"
                                 "\t<CornerRadius>0.25</CornerRadius>\n"
                                 "\t<Rotation>1</Rotation>\n"
                                 "\t<Origin>\n"
                                 "\t\t<CDPoint2DData Version=\"1\">\n"
                                 "\t\t\t<X>0.10000000000000001</X>\n"
                                 "\t\t\t<Y>-2</Y>\n"
                                 "\t\t</CDPoint2DData>\n"
                                 "\t</Origin>\n"
                                 "</CDRegularPolygonData>\n");
}

TEST(RegularPolygonXml, SavedPolygonsReadBackInOrder)
{
    // One third, 1e-7 and the long radius of the second polygon have no short exact decimal form,
    // so losing digits on writing would break the comparison after reading.
    const CDRegularPolygon first = MakePolygon({0.1, 1e-7}, 1.0 / 3.0, 50, 0.1, -2.5);
    const CDRegularPolygon second = MakePolygon({-4, 5}, 987654.32109876543, 3, 0.0, 6);
    CXmlMarkup xml;
    ASSERT_TRUE(xml.AddElement("Root"));
    ASSERT_TRUE(xml.EnterElement());
    EXPECT_EQ(first.SaveXML(xml), CResult::OK);
    EXPECT_EQ(second.SaveXML(xml), CResult::OK);
    ASSERT_TRUE(xml.LeaveElement());
    // Goes back to before the first child of Root. Each load then takes the next polygon element,
    // so the loop has to read in the order of saving.
    xml.ResetChildPosition();
    for (const CDRegularPolygon* source : {&first, &second}) {
        // Starts from values that differ from both sources in each field, so a field that was not
        // read would show up as a difference.
        CDRegularPolygon read = MakePolygon({9, 9}, 9, 9, 9, 0.9);
        EXPECT_EQ(read.LoadXML(xml), CResult::OK);
        EXPECT_TRUE(read.IsEqual(*source));
    }
}

const std::string kOrigin =
    "<Origin><CDPoint2DData Version=\"1\"><X>1</X><Y>2</Y></CDPoint2DData></Origin>";

struct CReadCase
{
    std::string name;
    std::string body;  // the children of "CDRegularPolygonData"
    int state;
    bool message;               // an error text naming "Sides"
    CDRegularPolygon expected;  // read into centre (9, 9), radius 9, 9 sides, corner 9, 0.9
};

void PrintTo(const CReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class RegularPolygonRead : public testing::TestWithParam<CReadCase>
{};

TEST_P(RegularPolygonRead, ReadsWhatItCanAndRefusesHostileSides)
{
    const CReadCase& c = GetParam();
    CXmlMarkup xml;
    ASSERT_TRUE(xml.SetDocument("<Root><CDRegularPolygonData Version=\"1\">" + c.body +
                                "</CDRegularPolygonData></Root>"));
    // LoadXML looks for its element among the children of the current one, so the position must be
    // on Root first.
    ASSERT_TRUE(xml.FindElement("Root"));
    CDRegularPolygon read = MakePolygon({9, 9}, 9, 9, 9, 0.9);
    const CResultWMessages result = read.LoadXML(xml);
    EXPECT_EQ(result.GetState(), c.state);
    // A Sides value that is present but unusable produces one error text; a field that is simply
    // missing makes the load fail without any text.
    if (c.message) {
        ASSERT_EQ(result.GetErrors().size(), 1U);
        EXPECT_NE(result.GetErrors()[0].find("CDRegularPolygonData Sides"), std::string::npos);
    } else {
        EXPECT_FALSE(result.HasMessages());
    }
    // Checked after failures too: fields that could be read are taken over, and the others keep
    // what the polygon held before.
    EXPECT_TRUE(read.IsEqual(c.expected));
}

// The caller passes the whole Sides element, so an empty string leaves it out and malformed
// content can be put in unchanged.
std::string Fields(const std::string& sides)
{
    return "<Radius>3</Radius>" + sides + "<CornerRadius>0.5</CornerRadius>" +
           "<Rotation>0.25</Rotation>" + kOrigin;
}

// What the fields above read into.
CDRegularPolygon Read(int sides)
{
    // Has to be kept in step with the values in Fields and the centre (1, 2) in kOrigin.
    return MakePolygon({1, 2}, 3, sides, 0.5, 0.25);
}

// Fifty sides are accepted and 51 refused. A refused or missing count is not clamped: the polygon
// keeps the 9 sides it started with, hence Read(9), while radius, corner radius, rotation and
// centre come from the document.
INSTANTIATE_TEST_SUITE_P(
    Table, RegularPolygonRead,
    testing::Values(
        CReadCase{"AllFields", Fields("<Sides>7</Sides>"), CResult::OK, false, Read(7)},
        CReadCase{"FieldsInAnyOrder",
                  kOrigin + "<Rotation>0.25</Rotation><Sides>50</Sides>"
                            "<CornerRadius>0.5</CornerRadius><Radius>3</Radius>",
                  CResult::OK, false, Read(50)},
        CReadCase{"MissingSides", Fields(""), CResult::Error, false, Read(9)},
        CReadCase{"ZeroSides", Fields("<Sides>0</Sides>"), CResult::Error, true, Read(9)},
        CReadCase{"NegativeSides", Fields("<Sides>-5</Sides>"), CResult::Error, true, Read(9)},
        CReadCase{"TwoSides", Fields("<Sides>2</Sides>"), CResult::Error, true, Read(9)},
        CReadCase{"FiftyOneSides", Fields("<Sides>51</Sides>"), CResult::Error, true, Read(9)},
        CReadCase{"BillionSides", Fields("<Sides>1000000000</Sides>"), CResult::Error, true,
                  Read(9)},
        CReadCase{"SidesBeyondInt", Fields("<Sides>99999999999999999999</Sides>"), CResult::Error,
                  true, Read(9)},
        CReadCase{"SidesNotANumber", Fields("<Sides>many</Sides>"), CResult::Error, true, Read(9)},
        CReadCase{"MissingOrigin",
                  "<Radius>3</Radius><Sides>7</Sides><CornerRadius>0.5</CornerRadius>"
                  "<Rotation>0.25</Rotation>",
                  CResult::Error, false, [] {
                      // Everything but the centre is read, so the expected polygon keeps the
                      // starting centre (9, 9).
                      CDRegularPolygon p = Read(7);
                      p.SetOrigin({9, 9});
                      return p;
                  }()}));

TEST(RegularPolygonXml, ValuesAreStoredAsRead)
{
    CXmlMarkup xml;
    ASSERT_TRUE(xml.SetDocument(
        "<Root><CDRegularPolygonData Version=\"7\"><Radius>-2</Radius><Sides>4</Sides>"
        "<CornerRadius>-1</CornerRadius><Rotation>20</Rotation>" +
        kOrigin + "</CDRegularPolygonData></Root>"));
    ASSERT_TRUE(xml.FindElement("Root"));
    CDRegularPolygon read;
    // Loading bypasses the rules of the setters: negative radii are kept and a rotation of 20 is
    // not wrapped into one turn. The unfamiliar version number 7 does not stop the load either.
    EXPECT_EQ(read.LoadXML(xml), CResult::OK);
    EXPECT_EQ(read.GetRadius(), -2.0);
    EXPECT_EQ(read.GetCornerRadius(), -1.0);
    EXPECT_EQ(read.GetRotation(), 20.0);
    // A negative radius has no outline and touches nothing.
    CDPoint2DArray points;
    read.GetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    EXPECT_TRUE(points.empty());
    EXPECT_FALSE(read.HitTest({1, 2}));
}

TEST(RegularPolygonXml, MissingClassElementIsAnErrorWithoutMessage)
{
    CXmlMarkup xml;
    ASSERT_TRUE(xml.SetDocument("<Root><CDRectData Version=\"1\"/></Root>"));
    ASSERT_TRUE(xml.FindElement("Root"));
    // Holds recognisable values, so the last check can show that a failed search leaves the
    // polygon as it was.
    CDRegularPolygon read = Read(5);
    const CResultWMessages result = read.LoadXML(xml);
    EXPECT_EQ(result, CResult::Error);
    EXPECT_FALSE(result.HasMessages());
    EXPECT_TRUE(read.IsEqual(Read(5)));
}

}  // namespace
