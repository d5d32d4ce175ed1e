/*
 * Checks the regular polygon cut through its public calls: clamping of the side count, layout from
 * two corners, handles, offset copies, tool outlines, scaling, hit tests, conversion to a line cut
 * and reading from text. The fixture builds a polygon about the origin, so that distances from (0,
 * 0) can be compared directly with radii. Expected values follow from the apothem, the distance
 * from the centre to a side, which is the radius times cos(pi / sides). The tool outline tests
 * change the location type on a clone and compare the resulting points with the sides; the file
 * test alters written text and reads it back.
 */
#include "cuts/linecut.h"
#include "cuts/regularpolygoncut.h"
#include "cuts/shapecuttestsupport.h"
#include "geometry/matrix3dslow.h"
#include "geometry/transforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace shapecuttest;

class RegularPolygonCut : public CShapeCutTest
{
  protected:
    // The centre is set explicitly because a new polygon has none and counts as undefined until it
    // gets one.
    static std::unique_ptr<CRegularPolygonCut>
    MakePolygon(int sides, double radius, double cornerRadius = 0.0, double rotation = 0.0)
    {
        auto polygon = std::make_unique<CRegularPolygonCut>();
        polygon->SetSides(sides);
        polygon->SetCenter({0, 0});
        polygon->SetRadius(radius);
        polygon->SetCornerRadius(cornerRadius);
        polygon->SetRotation(rotation);
        return polygon;
    }

    // The representations with a location type.
    static CCutRepresentationArray Machined(const CRegularPolygonCut& cut, int location)
    {
        // The location type is part of the cut's own configuration, so it is set on a clone; the
        // caller's polygon can then be machined inside, outside and on the line in turn.
        auto copy = cut.Clone();
        copy->GetToolPathConfig().SetLocationType(location);
        CCutRepresentationArray out;
        // Both flags are false here to get the outline with the tool offset applied; the tests
        // pass true for both when they want the bare sides.
        copy->GetRepresentations(out, EToleranceKind::Fine, false, false);
        return out;
    }

    // The distance from p to the closed ring of points.
    static double DistanceToRing(const CDPoint2D& p, const CDPoint2DArray& ring)
    {
        double nearest = std::numeric_limits<double>::max();
        // The ring repeats its first point at the end, so pairs of neighbours also cover the
        // closing side. Writing i + 1 < size keeps an empty ring from wrapping the unsigned count;
        // such a ring gives the largest double.
        for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
            const CDPoint2D a = ring[i];
            const CDPoint2D ab = ring[i + 1] - a;
            // Projects p on the side and clamps to its ends, so a point beyond a corner is
            // measured to the corner. For p (0, 2) and the side (-1, 1) to (1, 1), t is 2 / 4 =
            // 0.5, the nearest point is (0, 1) and the distance 1. Neighbouring points must
            // differ, since the squared length is the divisor.
            const double t = std::clamp((p - a).DotProduct(ab) / ab.DotProduct(ab), 0.0, 1.0);
            nearest = std::min(nearest, p.GetDistance(a + ab * t));
        }
        return nearest;
    }
};

TEST_F(RegularPolygonCut, ANewPolygonIsATriangle)
{
    const CRegularPolygonCut polygon;
    EXPECT_EQ(polygon.GetSides(), 3);
    EXPECT_EQ(polygon.GetCornerRadius(), 0.0);
}

TEST_F(RegularPolygonCut, SideCountsAreClampedToThreeToFifty)
{
    const struct
    {
        // Pairs on both sides of each limit: 2 and 51 are the first values to be clamped, 3 and 50
        // the last to be kept.
        int given, stored;
    } cases[] = {{2, 3}, {3, 3}, {49, 49}, {50, 50}, {51, 50}, {-7, 3}, {1000000, 50}};
    for (const auto& c : cases) {
        CRegularPolygonCut polygon;
        polygon.SetSides(c.given);
        EXPECT_EQ(polygon.GetSides(), c.stored) << c.given;
    }
}

TEST_F(RegularPolygonCut, TwoCornersInscribeThePolygonInTheSmallerExtent)
{
    CRegularPolygonCut polygon;
    polygon.SetSides(6);
    polygon.SetCornerRadius(0.1);
    // The box is 4 by 2, so the radius is half the smaller side, 1, about the middle (2, 1). Sides
    // and corner radius set beforehand survive the layout.
    EXPECT_TRUE(polygon.SetTwoDefiningPoints({0, 0}, {4, 2}));
    EXPECT_EQ(polygon.GetCenter(), CDPoint2D(2, 1));
    EXPECT_EQ(polygon.GetRadius(), 1.0);
    EXPECT_EQ(polygon.GetSides(), 6);
    EXPECT_EQ(polygon.GetCornerRadius(), 0.1);

    // Half of 0.03 is 0.015, too small to define a polygon. The call returns false but still
    // stores the radius, and the centre stays set, so the state is too small rather than without a
    // centre.
    EXPECT_FALSE(polygon.SetTwoDefiningPoints({0, 0}, {0.03, 5}));
    EXPECT_DOUBLE_EQ(polygon.GetRadius(), 0.015);
    EXPECT_EQ(polygon.GetDefinitionState(), CPrimativeCut::STATE_TOO_SMALL);
    EXPECT_EQ(polygon.GetName(true), "Polygon (Empty)");

    // Lays the polygon out again and turns it, so that clearing has both a centre and a rotation
    // to forget.
    polygon.SetTwoDefiningPoints({0, 0}, {4, 2});
    polygon.SetRotation(0.4);
    polygon.ClearDefiningPoints();
    EXPECT_EQ(polygon.GetDefinitionState(), CPrimativeCut::STATE_NO_CENTRE);
    EXPECT_EQ(polygon.GetRotation(), 0.0);
    EXPECT_EQ(polygon.GetSides(), 6) << "sides and corner radius stay";
    EXPECT_EQ(polygon.GetCornerRadius(), 0.1);
}

TEST_F(RegularPolygonCut, TheRadiusHandleSitsOnTheFirstVertexAndKeepsTheRotation)
{
    auto triangle = MakePolygon(3, 1.0);
    std::vector<PRIMATIVE_CUT::CControlPoint> handles;
    triangle->GetControlPoints(handles);
    ASSERT_EQ(handles.size(), 2U);
    EXPECT_EQ(handles[0].GetPosition(), CDPoint2D(0, 0));
    // The first vertex lies 30 degrees below the x axis: cos(-30°) = 0.8660254 and sin(-30°) =
    // -0.5. The triangle therefore stands on a level side.
    EXPECT_NEAR(handles[1].GetPosition().GetX(), 0.8660254, 1e-6);
    EXPECT_NEAR(handles[1].GetPosition().GetY(), -0.5, 1e-6);
    EXPECT_EQ(handles[1].GetType(), PRIMATIVE_CUT::CControlPoint::TYPE_SECONDARY);

    triangle->SetRotation(0.3);
    // Only the distance of the target from the centre counts: sqrt(1.44 + 2.56) = 2. Its direction
    // does not turn the polygon, and the handle read before the rotation was set still works.
    triangle->MoveControlPoint(handles[1], {-1.2, 1.6});
    EXPECT_DOUBLE_EQ(triangle->GetRadius(), 2.0);
    EXPECT_EQ(triangle->GetRotation(), 0.3);
    triangle->MoveControlPoint(handles[0], {5, 5});
    EXPECT_EQ(triangle->GetCenter(), CDPoint2D(5, 5));
}

TEST_F(RegularPolygonCut, OffsetCopiesMoveEverySideByTheDistance)
{
    // Set before the offsets are made, so that the layer of each copy can be told from a default.
    m_services->currentLayer = 6;
    const struct
    {
        double distance;
        bool inward;
        // Moving a side by d changes the radius by d / cos(30°): 0.1 / 0.8660254 = 0.1154701.
        // Outward the sharp corner gains a radius of 0.1, inward it stays at 0. For 0.9 the change
        // is 1.039, more than the radius of 1, so nothing is left.
        double radius, cornerRadius;
    } cases[] = {{0.1, false, 1.1154701, 0.1}, {0.1, true, 0.8845299, 0.0}, {0.9, true, 0.0, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << (c.inward ? " inward" : " outward"));
        auto hexagon = MakePolygon(6, 1.0, 0.0, 0.2);
        hexagon->GetToolPathConfig().SetUseTabs(true, false);
        CCutArray out;
        // A polygon shrunk to nothing is no cut: nothing empty reaches the tool paths.
        const bool vanishes = c.radius == 0.0;
        EXPECT_EQ(hexagon->Offset(out, c.distance, c.inward), !vanishes);
        if (vanishes) {
            EXPECT_TRUE(out.empty());
            // There is no copy to look at in this case, and out[0] below needs one.
            continue;
        }
        ASSERT_EQ(out.size(), 1U);
        const auto& copy = CutAs<CRegularPolygonCut>(out[0]);
        // The expected radii are rounded to seven decimals, hence the wider tolerance than for the
        // corner radius.
        EXPECT_NEAR(copy.GetRadius(), c.radius, 1e-6);
        EXPECT_NEAR(copy.GetCornerRadius(), c.cornerRadius, 1e-12);
        EXPECT_EQ(copy.GetSides(), 6);
        EXPECT_EQ(copy.GetRotation(), 0.2);
        EXPECT_EQ(copy.GetName(false), "Polygon-Offset");
        EXPECT_EQ(copy.GetLayer(), 6);
        EXPECT_TRUE(copy.GetToolPathConfig().GetUseTabs());
    }
}

TEST_F(RegularPolygonCut, InsideNothingIsMachinedWhereTheToolDoesNotFit)
{
    // A tool 0.5 across has a radius of 0.25, the figure both inside cases are measured against.
    UsePart(ELengthUnit::Inches, 0.5);
    EXPECT_TRUE(Machined(*MakePolygon(5, 0.26), CCutToolPathConfig::LOCATION_INSIDE).empty())
        << "0.26 - 0.25 is below 0.02";
    // The circumradius leaves room (0.05) but the sides meet: the apothem 0.15 is less than the
    // tool radius. No outline without points reaches the tool paths.
    EXPECT_TRUE(Machined(*MakePolygon(3, 0.3), CCutToolPathConfig::LOCATION_INSIDE).empty());
    // On the line no room for the tool is needed, so the same triangle that gives nothing inside
    // gives its outline here.
    EXPECT_EQ(Machined(*MakePolygon(3, 0.3), CCutToolPathConfig::LOCATION_ON_LINE).size(), 1U);
}

TEST_F(RegularPolygonCut, ToolOutlinesLieHalfTheCutWidthFromTheSides)
{
    const auto hexagon = MakePolygon(6, 1.0);
    CCutRepresentationArray raw;
    // The bare sides are the reference that the outside path is measured from below.
    hexagon->GetRepresentations(raw, EToleranceKind::Fine, true, true);
    const auto rawPolygon = SinglePolygon(raw);
    ASSERT_NE(rawPolygon, nullptr);
    const CDPoint2DArray& sides = OutlineOf(*rawPolygon);
    ASSERT_EQ(sides.size(), 7U) << "six vertices and the first again";

    {
        SCOPED_TRACE("inside: a smaller sharp hexagon");
        const auto polygon = SinglePolygon(Machined(*hexagon, CCutToolPathConfig::LOCATION_INSIDE));
        ASSERT_NE(polygon, nullptr);
        // The offset is already in the points, so the configuration handed out says on the line; a
        // location of inside would call for the offset a second time.
        EXPECT_EQ(polygon->Config.GetLocationType(), CCutToolPathConfig::LOCATION_ON_LINE);
        const CDPoint2DArray& points = OutlineOf(*polygon);
        EXPECT_EQ(points.size(), 7U);
        const CRadialRange range = RadialRange(points, {0, 0});
        // The apothem shrinks by the tool radius 0.125 and is turned back into a vertex radius:
        // 0.7410254 / 0.8660254 = 0.8556624.
        EXPECT_NEAR(range.nearest, (0.8660254 - 0.125) / 0.8660254, 1e-6);
        // The range is taken over the points, which are vertices here. Equal nearest and farthest
        // values show that no corner was rounded or cut off.
        EXPECT_NEAR(range.farthest, range.nearest, 1e-9);
    }
    {
        SCOPED_TRACE("outside: straight sides joined by arcs of the tool radius");
        const auto polygon =
            SinglePolygon(Machined(*hexagon, CCutToolPathConfig::LOCATION_OUTSIDE));
        ASSERT_NE(polygon, nullptr);
        EXPECT_EQ(polygon->Config.GetLocationType(), CCutToolPathConfig::LOCATION_ON_LINE);
        const CDPoint2DArray& points = OutlineOf(*polygon);
        // Six straight sides have twelve ends; more points than that can only come from arcs
        // divided into several pieces.
        ASSERT_GT(points.size(), 12U);
        // This also tells round corners from sharp ones: a sharp corner would lie 0.125 /
        // 0.8660254 = 0.144 from its vertex.
        for (const CDPoint2D& p : points)
            EXPECT_NEAR(DistanceToRing(p, sides), 0.125, 1e-6);
        // The test tool climbs: the hexagon stays on the right of the path.
        EXPECT_EQ(polygon->Polygons[0].GetOutlineWinding(), CDPolygonWithHoles::WINDING_CLOCKWISE);
    }
}

TEST_F(RegularPolygonCut, ScalingFollowsTheVerticalFactor)
{
    const struct
    {
        // A polygon has one radius, so unequal factors cannot both apply: {1, 2} doubles it and
        // {2, 1} leaves it at 1.
        CDScale2D factors;
        double radius;
    } cases[] = {{{1, 2}, 2.0}, {{2, 1}, 1.0}};
    for (const auto& c : cases) {
        auto polygon = MakePolygon(5, 1.0, 0.2, 0.3);
        // The matrix and the factors describe the same scaling and have to agree. The corner
        // radius is a fixed size that does not grow with the shape.
        polygon->Scale(ScaleMatrix2D(c.factors, {0, 0}), c.factors);
        EXPECT_DOUBLE_EQ(polygon->GetRadius(), c.radius);
        EXPECT_EQ(polygon->GetCornerRadius(), 0.2);
        EXPECT_EQ(polygon->GetRotation(), 0.3);
    }

    auto polygon = MakePolygon(5, 1.0);
    polygon->Rotate(RotationMatrix(0.5, {1, 0}), 0.5);
    EXPECT_NEAR(polygon->GetRotation(), 0.5, 1e-7);
    // The pivot is 1 away from the old centre, and turning keeps that distance whatever the angle.
    EXPECT_NEAR(polygon->GetCenter().GetDistance({1, 0}), 1.0, 1e-12);
}

TEST_F(RegularPolygonCut, HitsInsideTheOutlineOnly)
{
    // With radius 1 the sides lie 0.7071 from the centre, parallel to the axes. So 0.6 is inside
    // in both directions, while 0.9 is beyond the upper side though less than the radius.
    const auto square = MakePolygon(4, 1.0);
    EXPECT_TRUE(square->IsHit({0.6, 0.6}));
    EXPECT_FALSE(square->IsHit({0.0, 0.9})) << "inside the circumcircle, outside the square";
}

TEST_F(RegularPolygonCut, ConversionFollowsSidesAndCorners)
{
    const struct
    {
        double cornerRadius;
        // A sharp hexagon gives one segment for each side; rounded corners add one each, 6 + 6 =
        // 12.
        int segments;
    } cases[] = {{0.0, 6}, {0.2, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cornerRadius);
        const CSharedPointerWContainer holder(MakePolygon(6, 1.0, c.cornerRadius));
        const CSharedPointerWContainer otherHolder = holder;
        holder->GetCut()->ConvertToLineCuts();
        // Conversion exchanges the cut inside the shared container, so the line cut is fetched
        // afterwards, and through the other holder to show that both see it.
        const auto* line = dynamic_cast<const CLineCut*>(otherHolder->GetCut());
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->IsClosed());
        EXPECT_EQ(line->GetSegmentCount(), c.segments);
        EXPECT_EQ(line->GetName(false), "Line-Polygon");
    }
}

TEST_F(RegularPolygonCut, SideCountsOutsideTheRangeAreRefusedWhenRead)
{
    const std::string text = WriteText(*MakePolygon(7, 1.5));
    // Covers values just outside 3 to 50, far outside, too large for a 32-bit int, and text that
    // is no number. Unlike SetSides, reading does not clamp.
    for (const char* sides : {"0", "2", "-5", "51", "1000000", "99999999999", "abc", ""}) {
        SCOPED_TRACE(sides);
        CResultWMessages result;
        const auto read = ReadText(
            Replace(text, "<Sides>7</Sides>", std::string("<Sides>") + sides + "</Sides>"), result);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(result.GetState(), CResult::Error);
        ASSERT_EQ(result.GetErrors().size(), 1U);
        EXPECT_NE(result.GetErrors()[0].find("Sides"), std::string::npos) << result.GetErrors()[0];
        // Casting to a reference throws if the reader returned another kind of cut, which fails
        // the test.
        const auto& polygon = dynamic_cast<const CRegularPolygonCut&>(*read);
        EXPECT_EQ(polygon.GetSides(), 3) << "the count it had is kept";
        EXPECT_EQ(polygon.GetName(false), "Polygon") << "the base part is not read";
        CCutRepresentationArray out;
        // A refused read still returns a cut, so asking it for its outline has to work too.
        polygon.GetRepresentations(out, EToleranceKind::Machine, true, true);
        EXPECT_LE(out.size(), 1U);
    }

    CResultWMessages result;
    // A negative corner radius is milder than a bad side count: it becomes 0 with a warning and
    // reading goes on.
    const auto read = ReadText(
        Replace(text, "<CornerRadius>0</CornerRadius>", "<CornerRadius>-1</CornerRadius>"), result);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(result.GetState(), CResult::Warning);
    EXPECT_EQ(dynamic_cast<const CRegularPolygonCut&>(*read).GetCornerRadius(), 0.0);
}

}  // namespace
