/*
 * Checks how an ellipse cut reports its state, becomes machinable polygons and offsets itself into
 * another cut. The tests build a cut with MakeEllipse, then read its polygons through
 * Representations or call Offset, and measure the outcome against exact geometry instead of stored
 * points. The measuring forms a chain: BezierPoint samples a fitted spline, LargestFitError
 * carries the samples into the ellipse's own axes, and DistanceFromEllipse finds how far each lies
 * from the curve. The current layer and the part unit are state of the fixture, so a test sets
 * them before it calls Offset.
 */
#include "cuts/ellipsecut.h"
#include "cuts/framecutsupport.h"
#include "cuts/linecut.h"
#include "cuts/shapecuttestsupport.h"
#include "geometry/cubicspline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using namespace shapecuttest;

class EllipseCut : public CShapeCutTest
{
  protected:
    // A defined ellipse.
    static std::unique_ptr<CEllipseCut> MakeEllipse(const CDPoint2D& centre, double width,
                                                    double height, double rotation = 0.0)
    {
        // Width and height are full axes, not semi-axes: 4.0 by 2.0 is checked further down
        // against a = 2 and b = 1. The rotation is in radians, as FRAME_CUT::Turn is given the
        // same number.
        auto ellipse = std::make_unique<CEllipseCut>();
        ellipse->SetCenter(centre);
        ellipse->SetWidth(width);
        ellipse->SetHeight(height);
        ellipse->SetRotation(rotation);
        return ellipse;
    }

    static CCutRepresentationArray Representations(const CEllipseCut& ellipse, bool raw = false)
    {
        CCutRepresentationArray out;
        // The third argument stays false so that filling is not forced on the cut; raw asks for
        // the shape before any tool offset.
        ellipse.GetRepresentations(out, EToleranceKind::Fine, false, raw);
        return out;
    }
};

// The distance of p from the ellipse with semi-axes a and b about the origin: the nearest of a
// fine sampling, refined by golden-section search on the parameter.
double DistanceFromEllipse(const CDPoint2D& p, double a, double b)
{
    // Squared distances are enough for comparing, as the square root keeps their order; the root
    // is taken once, on return.
    const auto squared = [&](double t) {
        const double dx = p.GetX() - a * std::cos(t);
        const double dy = p.GetY() - b * std::sin(t);
        return dx * dx + dy * dy;
    };
    constexpr int kSamples = 720;
    const double step = 2.0 * std::numbers::pi / kSamples;
    // Sample 0 is the first candidate, so the loop starts at 1. The strict comparison keeps the
    // earlier sample on a tie, as for a point at the centre, which has two nearest points.
    int best = 0;
    for (int i = 1; i < kSamples; ++i) {
        if (squared(i * step) < squared(best * step)) best = i;
    }
    // The minimum lies within one step of the best sample. With best = 0 the lower bound is
    // negative, which does no harm because sine and cosine are periodic.
    double low = (best - 1) * step;
    double high = (best + 1) * step;
    // The golden ratio, about 0.618, is the share of the bracket that each pass keeps. A hundred
    // passes shrink it by a factor near 1e-21, beyond what a double can resolve.
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    for (int i = 0; i < 100; ++i) {
        const double x1 = high - ratio * (high - low);
        const double x2 = low + ratio * (high - low);
        if (squared(x1) < squared(x2))
            high = x2;
        else
            low = x1;
    }
    // The result carries no sign, so a caller that cares about inside and outside has to add it.
    return std::sqrt(squared((low + high) / 2.0));
}

// The point at parameter t of the Bezier segment.
CDPoint2D BezierPoint(const CDCubicSpline& spline, double t)
{
    // The four weights sum to 1 for each t, so t = 0 gives p[0] and t = 1 gives p[3] exactly.
    const auto p = spline.GetPoints();
    const double u = 1.0 - t;
    return p[0] * (u * u * u) + p[1] * (3.0 * u * u * t) + p[2] * (3.0 * u * t * t) +
           p[3] * (t * t * t);
}

// The largest deviation, over points along every segment of the line cut, of the distance from
// the ellipse (a, b, turned by rotation about centre) from the wanted distance.
double LargestFitError(const CLineCut& line, const CDPoint2D& centre, double rotation, double a,
                       double b, double distance)
{
    double largest = 0.0;
    for (const auto& segment : line.GetSegments()) {
        const auto* spline = dynamic_cast<const CDCubicSpline*>(segment.get());
        // An ASSERT cannot be used in a function that returns a value, so a segment of another
        // type is reported here and then skipped before it would be dereferenced.
        EXPECT_NE(spline, nullptr);
        if (spline == nullptr) continue;
        for (int i = 0; i <= 40; ++i) {
            // The placement is undone in reverse: first the centre is subtracted, then the turn is
            // taken back. DistanceFromEllipse expects an upright ellipse about the origin.
            const CDPoint2D local =
                FRAME_CUT::Turn(BezierPoint(*spline, i / 40.0) - centre, -rotation);
            largest = std::max(largest, std::fabs(DistanceFromEllipse(local, a, b) - distance));
        }
    }
    return largest;
}

// Being defined and being machinable are separate answers: 5.0 by 0.02 is defined, yet gives no
// representation and is marked empty. One side above 0.04 is enough to leave the too-small state,
// as 0.041 by 0.04 shows.
TEST_F(EllipseCut, SizeDecidesTheState)
{
    const struct
    {
        double width, height;
        int state;
        bool machinable;
        bool marked;
    } cases[] = {
        {4.0, 2.0, CPrimativeCut::STATE_DEFINED, true, false},
        {5.0, 0.02, CPrimativeCut::STATE_DEFINED, false, true},
        // Sides of exactly 0.04 leave the ellipse too small to be one, and named so.
        {0.04, 0.04, CPrimativeCut::STATE_TOO_SMALL, false, true},
        {0.041, 0.04, CPrimativeCut::STATE_DEFINED, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        SCOPED_TRACE(c.height);
        const auto ellipse = MakeEllipse({0, 0}, c.width, c.height);
        EXPECT_EQ(ellipse->GetDefinitionState(), c.state);
        EXPECT_EQ(Representations(*ellipse).size(), c.machinable ? 1U : 0U);
        EXPECT_EQ(ellipse->GetName(true), c.marked ? "Ellipse (Empty)" : "Ellipse");
    }
}

TEST_F(EllipseCut, RepresentationsOffsetByTheTool)
{
    const struct
    {
        const char* name;
        int location;
        double width;
        bool expected;
        double distance;  // of the polygon from the ellipse, outward positive
    } cases[] = {
        {"on the line", CCutToolPathConfig::LOCATION_ON_LINE, 4.0, true, 0.0},
        {"inside", CCutToolPathConfig::LOCATION_INSIDE, 4.0, true, -0.125},
        {"inside, tool too wide", CCutToolPathConfig::LOCATION_INSIDE, 0.2, false, 0.0},
        {"outside", CCutToolPathConfig::LOCATION_OUTSIDE, 4.0, true, 0.125},
        {"outside, narrow", CCutToolPathConfig::LOCATION_OUTSIDE, 0.2, true, 0.125},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ellipse = MakeEllipse({0, 0}, c.width, 2.0);
        ellipse->GetToolPathConfig().SetLocationType(c.location);
        const CCutRepresentationArray out = Representations(*ellipse);
        ASSERT_EQ(out.size(), c.expected ? 1U : 0U);
        if (!c.expected) continue;
        const auto& polygons = dynamic_cast<const CCutPolygonRep&>(*out[0]);
        // The polygon has been offset already, so its configuration must say on the line whatever
        // location the cut itself has.
        EXPECT_EQ(polygons.Config.GetLocationType(), CCutToolPathConfig::LOCATION_ON_LINE);
        const CDPoint2DArray& points = polygons.Polygons.at(0).GetOuter().GetPoints();
        ASSERT_GT(points.size(), 8U);
        for (const CDPoint2D& p : points) {
            // The implicit equation decides the side. The height is 2.0 in each case, so b is 1
            // and y squared needs no divisor; a width of 4.0 gives x squared the divisor 4.
            const bool inside =
                (p.GetX() * p.GetX()) / (c.width * c.width / 4.0) + p.GetY() * p.GetY() < 1.0;
            const double signedDistance =
                (inside ? -1.0 : 1.0) * DistanceFromEllipse(p, c.width / 2.0, 1.0);
            EXPECT_NEAR(signedDistance, c.distance, 1e-6);
        }
    }
}

// The ellipse is placed off the origin and turned, so that a mistake in moving or turning the
// fitted curve would show up in the start point and in the fit error.
TEST_F(EllipseCut, TheOffsetIsAFittedLineCut)
{
    m_services->currentLayer = 2;
    const auto ellipse = MakeEllipse({10, 5}, 4.0, 2.0, 0.3);
    ellipse->SetName("Egg");
    ellipse->SetFilled(true);
    ellipse->GetToolPathConfig().SetUseTabs(true, true);
    CCutArray out;
    EXPECT_TRUE(ellipse->Offset(out, 0.5, false));
    ASSERT_EQ(out.size(), 1U);
    const auto* line = dynamic_cast<const CLineCut*>(out[0]->GetCut());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetName(false), "Egg-Offset");
    EXPECT_EQ(line->GetLayer(), 2);
    EXPECT_TRUE(line->IsClosed());
    EXPECT_TRUE(line->IsFilled());
    EXPECT_FALSE(line->GetToolPathConfig().GetUseTabs()) << "holding tabs are cleared";
    EXPECT_EQ(line->GetSegmentCount() % 4, 0) << "four mirrored quarters";

    CDPoint2D start;
    ASSERT_TRUE(line->GetStartPoint(start));
    // The curve starts on the width axis: semi-axis 2.0 plus the offset 0.5 gives 2.5, which is
    // then turned by 0.3 and moved to the centre.
    const CDPoint2D expected = CDPoint2D(10, 5) + FRAME_CUT::Turn(CDPoint2D(2.5, 0), 0.3);
    EXPECT_NEAR(start.GetX(), expected.GetX(), 1e-9);
    EXPECT_NEAR(start.GetY(), expected.GetY(), 1e-9);
    EXPECT_LE(LargestFitError(*line, {10, 5}, 0.3, 2.0, 1.0, 0.5),
              CEllipseCut::FIT_TOLERANCE_INCHES);
    CCutRepresentationArray representations;
    line->GetRepresentations(representations, EToleranceKind::Fine, false, true);
    ASSERT_EQ(representations.size(), 1U);
    EXPECT_EQ(
        dynamic_cast<const CCutPolygonRep&>(*representations[0]).Polygons.at(0).GetOutlineWinding(),
        CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
}

TEST_F(EllipseCut, TheFitToleranceFollowsThePartUnit)
{
    EXPECT_DOUBLE_EQ(CEllipseCut::GetFitTolerance(ELengthUnit::Inches), 0.005);
    EXPECT_DOUBLE_EQ(CEllipseCut::GetFitTolerance(ELengthUnit::Millimetres), 0.127);

    const struct
    {
        const char* name;
        ELengthUnit units;
        double width, height, distance;
        bool inward;
    } cases[] = {
        {"inches, inward", ELengthUnit::Inches, 4.0, 2.0, 0.25, true},
        {"inches, a thin ellipse outward", ELengthUnit::Inches, 6.0, 0.5, 0.1, false},
        {"millimetres, outward", ELengthUnit::Millimetres, 100.0, 50.0, 12.7, false},
        {"millimetres, inward", ELengthUnit::Millimetres, 100.0, 50.0, 5.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The unit has to be set before Offset runs, because the tolerance of the fit depends on
        // it.
        UsePart(c.units, 0.25);
        const auto ellipse = MakeEllipse({-3, 7}, c.width, c.height, 1.1);
        CCutArray out;
        ellipse->Offset(out, c.distance, c.inward);
        ASSERT_EQ(out.size(), 1U);
        const auto* line = dynamic_cast<const CLineCut*>(out[0]->GetCut());
        ASSERT_NE(line, nullptr);
        EXPECT_LE(LargestFitError(*line, {-3, 7}, 1.1, c.width / 2.0, c.height / 2.0, c.distance),
                  CEllipseCut::GetFitTolerance(c.units));
    }
}

// When there is no curve to fit, Offset still succeeds and returns a copy of the ellipse. Unlike
// the fitted line, the copy keeps its tabs, and its geometry is unchanged even where a distance of
// 0.1 was asked for.
TEST_F(EllipseCut, OffsetsThatCannotBeCurvesStayEllipses)
{
    const struct
    {
        const char* name;
        double width, height, distance;
        bool inward;
        bool defined;
    } cases[] = {
        {"by nothing", 4.0, 2.0, 0.0, false, true},
        {"inward, too thin to start with", 4.0, 0.02, 0.1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ellipse = MakeEllipse({1, 1}, c.width, c.height, 0.2);
        ellipse->GetToolPathConfig().SetUseTabs(true, true);
        CCutArray out;
        EXPECT_TRUE(ellipse->Offset(out, c.distance, c.inward));
        ASSERT_EQ(out.size(), 1U);
        const auto* copy = dynamic_cast<const CEllipseCut*>(out[0]->GetCut());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetName(false), "Ellipse-Offset");
        EXPECT_TRUE(copy->GetToolPathConfig().GetUseTabs());
        EXPECT_EQ(copy->GetDefinitionState() != CPrimativeCut::STATE_NO_CENTRE, c.defined);
        if (c.defined) {
            EXPECT_TRUE(copy->GetEllipse().IsEqual(ellipse->GetEllipse()));
        }
    }
}

}  // namespace
