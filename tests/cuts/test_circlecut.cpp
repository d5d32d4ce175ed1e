/*
 * Exercises the circle cut from its construction by two corners to its conversion into a line cut.
 * Most tests make a circle with MakeCircle, adjust its tool path configuration, and read back the
 * representation or copy that the call puts into an output array. The fixture supplies the part,
 * the tool and the shared services, and UsePart swaps the part, so a circle has to be made after
 * that call. The expected path radii are worked out for a tool 0.25 across: the circle's radius,
 * shifted by 0.125 to the chosen side.
 */
#include "core/constants.h"
#include "cuts/circlecut.h"
#include "cuts/linecut.h"
#include "cuts/shapecuttestsupport.h"
#include "geometry/matrix3dslow.h"
#include "geometry/transforms.h"
#include "support/recordingcanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace shapecuttest;

class CircleCut : public CShapeCutTest
{
  protected:
    // A defined circle; made after the part is set up, so its configuration uses that part.
    static std::unique_ptr<CCircleCut> MakeCircle(const CDPoint2D& centre, double radius)
    {
        // Centre and radius are set directly instead of through corner points, so a test can hit a
        // radius just beside a limit, such as 0.12 against a tool radius of 0.125.
        auto circle = std::make_unique<CCircleCut>();
        circle->SetCenter(centre);
        circle->SetRadius(radius);
        return circle;
    }
};

// The centre is the middle of the box and the radius half its shorter side: corners (0, 0) and (4,
// 2) give (2, 1) and 2 / 2 = 1. The second row swaps the corners, because the order of the clicks
// must not matter.
TEST_F(CircleCut, TwoCornersInscribeTheCircleInTheSmallerExtent)
{
    const struct
    {
        CDPoint2D a, b;
        CDPoint2D centre;
        double radius;
        // Decides three expectations at once: the returned bool, the definition state and whether
        // the outline is empty.
        int state;
        const char* decorated;
    } cases[] = {
        {{0, 0}, {4, 2}, {2, 1}, 1.0, CPrimativeCut::STATE_DEFINED, "Circle"},
        {{4, 2}, {0, 0}, {2, 1}, 1.0, CPrimativeCut::STATE_DEFINED, "Circle"},
        // A radius of exactly 0.01 is too small to be a circle, and named so.
        {{0, 0}, {0.02, 5}, {0.01, 2.5}, 0.01, CPrimativeCut::STATE_TOO_SMALL, "Circle (Empty)"},
        {{0, 0}, {0.01, 5}, {0.005, 2.5}, 0.005, CPrimativeCut::STATE_TOO_SMALL, "Circle (Empty)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b.GetX() << ", " << c.b.GetY());
        CCircleCut circle;
        // A circle that is too small makes the call return false, yet its centre and radius are
        // stored all the same, as the next checks show.
        EXPECT_EQ(circle.SetTwoDefiningPoints(c.a, c.b), c.state == CPrimativeCut::STATE_DEFINED);
        EXPECT_EQ(circle.GetCenter(), c.centre);
        EXPECT_DOUBLE_EQ(circle.GetRadius(), c.radius);
        EXPECT_EQ(circle.GetDefinitionState(), c.state);
        EXPECT_EQ(circle.GetName(true), c.decorated);
        EXPECT_EQ(circle.IsOutlineEmpty(), c.state != CPrimativeCut::STATE_DEFINED);
        // The preview rectangle is the square around the circle and not the box between the
        // corners: 2 wide for the 4 by 2 box.
        EXPECT_EQ(circle.GetCreationPreviewBoxRect(c.a, c.b).GetWidth(), 2.0 * c.radius);
    }

    // Starts from a valid circle of radius 1, so that a radius left behind by the clearing would
    // show.
    CCircleCut circle;
    circle.SetTwoDefiningPoints({0, 0}, {4, 2});
    circle.ClearDefiningPoints();
    EXPECT_EQ(circle.GetDefinitionState(), CPrimativeCut::STATE_NO_CENTRE);
    EXPECT_EQ(circle.GetRadius(), 0.0);
}

TEST_F(CircleCut, PreviewsDrawTheCircleTheCornersWouldMakeWithoutChangingTheCut)
{
    const CMatrix3DSlow view;
    CRecordingCanvas expected;
    // The reference is drawn by the plain geometry class with the same view, so the test need not
    // know how coordinates map to the canvas. A 40 by 20 box holds a circle of radius 10 about
    // (20, 10).
    ASSERT_TRUE(CDCircle({20, 10}, 10).Draw(&expected, CCanvasPen(), view));
    ASSERT_EQ(expected.calls.size(), 1U);
    // Two calls match when they are of the same kind and have the same bounding rectangle; the pen
    // is not compared.
    const auto sameEllipse = [&expected](const CCanvasCall& call) {
        const CCanvasCall& wanted = expected.calls[0];
        return call.kind == wanted.kind && call.left == wanted.left && call.top == wanted.top &&
               call.width == wanted.width && call.height == wanted.height;
    };

    CCircleCut circle;
    CRecordingCanvas canvas;
    // The cut has no defining point yet, so this preview can rest only on the two corners passed
    // in.
    EXPECT_TRUE(circle.DrawCreationPreviewBox(&canvas, CCanvasPen(), view, {0, 0}, {40, 20}));
    ASSERT_EQ(canvas.calls.size(), 1U);
    EXPECT_TRUE(sameEllipse(canvas.calls[0]));

    // After the first click, the circle laid out in the box from the centre to the cursor.
    circle.AddDefiningPoint({0, 0});
    // The recorder keeps adding to its list; without the clearing the size check would count the
    // first preview too.
    canvas.calls.clear();
    EXPECT_TRUE(circle.DrawCreationPreview(&canvas, CCanvasPen(), view, {40, 20}));
    ASSERT_EQ(canvas.calls.size(), 1U);
    EXPECT_TRUE(sameEllipse(canvas.calls[0]));
    EXPECT_EQ(circle.GetCreationPreviewRect({40, 20}).GetWidth(), 20.0);
    // Still zero after both previews: the cursor position was used for drawing and not stored as
    // the second point.
    EXPECT_EQ(circle.GetRadius(), 0.0);
}

TEST_F(CircleCut, HandlesStandForTheCentreAndTheRadius)
{
    auto circle = MakeCircle({1, 2}, 0.5);
    // Five entries go in and two must come out, which shows that the call replaces the contents
    // instead of appending.
    std::vector<PRIMATIVE_CUT::CControlPoint> handles(5);
    circle->GetControlPoints(handles);
    ASSERT_EQ(handles.size(), 2U);
    EXPECT_EQ(handles[0].GetPosition(), CDPoint2D(1, 2));
    EXPECT_EQ(handles[0].GetIndex(), 0);
    EXPECT_EQ(handles[0].GetType(), PRIMATIVE_CUT::CControlPoint::TYPE_PRIMARY);
    // The radius handle sits to the right of the centre, at 1 + 0.5 = 1.5.
    EXPECT_EQ(handles[1].GetPosition(), CDPoint2D(1.5, 2));
    EXPECT_EQ(handles[1].GetIndex(), 1);
    EXPECT_EQ(handles[1].GetType(), PRIMATIVE_CUT::CControlPoint::TYPE_SECONDARY);

    // The new radius is the distance from the centre to the dropped point, in whatever direction:
    // from (1, 2) to (1, 5) is 3.
    circle->MoveControlPoint(handles[1], {1, 5});
    EXPECT_DOUBLE_EQ(circle->GetRadius(), 3.0);
    circle->MoveControlPoint(handles[0], {-1, -1});
    EXPECT_EQ(circle->GetCenter(), CDPoint2D(-1, -1));
    EXPECT_DOUBLE_EQ(circle->GetRadius(), 3.0) << "moving the centre keeps the radius";
}

// Inch part, flat tool 0.25 across, no holding tabs.
TEST_F(CircleCut, RepresentationsFollowTheToolInsideOutsideAndOnTheLine)
{
    // The kind of representation a case must yield: an exact circle, a single point to plunge at,
    // or none at all.
    enum Expect
    {
        Circle,
        Plunge,
        Nothing
    };
    // Inside, the path radius is the radius less 0.125. At 0.13 only 0.005 is left and at 0.125
    // nothing, and both become a plunge; at 0.12 the tool does not fit and the result is empty. On
    // the line the tool's width does not count, so a radius of 0.015 stays a circle.
    const struct
    {
        const char* name;
        double radius;
        int location;
        // Moves the path further from the circle on the chosen side: 0.5 + 0.125 + 0.05 = 0.675
        // outside, 0.5 - 0.125 - 0.05 = 0.325 inside.
        double offset;
        Expect expect;
        double pathRadius;
    } cases[] = {
        {"inside", 0.5, CCutToolPathConfig::LOCATION_INSIDE, 0.0, Circle, 0.375},
        {"outside", 0.5, CCutToolPathConfig::LOCATION_OUTSIDE, 0.0, Circle, 0.625},
        {"on the line", 0.5, CCutToolPathConfig::LOCATION_ON_LINE, 0.0, Circle, 0.5},
        {"outside with offset", 0.5, CCutToolPathConfig::LOCATION_OUTSIDE, 0.05, Circle, 0.675},
        {"inside with offset", 0.5, CCutToolPathConfig::LOCATION_INSIDE, 0.05, Circle, 0.325},
        {"plunge", 0.13, CCutToolPathConfig::LOCATION_INSIDE, 0.0, Plunge, 0.0},
        {"tool exactly fits", 0.125, CCutToolPathConfig::LOCATION_INSIDE, 0.0, Plunge, 0.0},
        {"tool too wide", 0.12, CCutToolPathConfig::LOCATION_INSIDE, 0.0, Nothing, 0.0},
        {"small on the line", 0.015, CCutToolPathConfig::LOCATION_ON_LINE, 0.0, Circle, 0.015},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto circle = MakeCircle({2, 3}, c.radius);
        circle->GetToolPathConfig().SetLocationType(c.location);
        circle->GetToolPathConfig().SetOffset(c.offset);
        CCutRepresentationArray out;
        circle->GetRepresentations(out, EToleranceKind::Fine, false, false);

        if (c.expect == Nothing) {
            EXPECT_TRUE(out.empty());
            // Leaves before out[0] is read, which would not exist here.
            continue;
        }
        ASSERT_EQ(out.size(), 1U);
        // The path is already shifted by the tool's radius, so it is handed out as on the line;
        // keeping inside or outside would ask for the same shift twice.
        EXPECT_EQ(out[0]->Config.GetLocationType(), CCutToolPathConfig::LOCATION_ON_LINE);
        EXPECT_EQ(out[0]->Name, "Circle");
        if (c.expect == Plunge) {
            const auto plunge = std::dynamic_pointer_cast<const CCutSingularPointRep>(out[0]);
            ASSERT_NE(plunge, nullptr);
            ASSERT_EQ(plunge->Points.size(), 1U);
            EXPECT_EQ(plunge->Points[0], CDPoint2D(2, 3));
        } else {
            const auto exact = std::dynamic_pointer_cast<const CCutCircleRep>(out[0]);
            ASSERT_NE(exact, nullptr);
            EXPECT_EQ(exact->Circle.GetOrigin(), CDPoint2D(2, 3));
            EXPECT_NEAR(exact->Circle.GetRadius(), c.pathRadius, 1e-12);
        }
    }
}

// The radii are those of the exact circle without tabs; only the form of the path changes, to one
// closed, unfilled polygon.
TEST_F(CircleCut, HoldingTabsTurnTheCircleIntoItsPolygon)
{
    const struct
    {
        int location;
        double pathRadius;
    } cases[] = {
        {CCutToolPathConfig::LOCATION_INSIDE, 0.375},
        {CCutToolPathConfig::LOCATION_OUTSIDE, 0.625},
        {CCutToolPathConfig::LOCATION_ON_LINE, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        auto circle = MakeCircle({2, 3}, 0.5);
        circle->GetToolPathConfig().SetLocationType(c.location);
        circle->GetToolPathConfig().SetUseTabs(true, false);
        CCutRepresentationArray out;
        circle->GetRepresentations(out, EToleranceKind::Coarse, false, false);

        const auto polygon = SinglePolygon(out);
        ASSERT_NE(polygon, nullptr);
        EXPECT_EQ(polygon->Config.GetLocationType(), CCutToolPathConfig::LOCATION_ON_LINE);
        // Of the cut's configuration the location is rewritten, while the tab setting has to
        // survive into the polygon's copy.
        EXPECT_TRUE(polygon->Config.GetUseTabs());
        const CDPolygonWithHoles& shape = polygon->Polygons[0];
        EXPECT_TRUE(shape.IsClosed());
        EXPECT_FALSE(shape.IsFilled());
        // The test tool climbs: outside the circle the path runs clockwise, keeping the circle
        // on its right; inside and on the line counter-clockwise.
        EXPECT_EQ(shape.GetOutlineWinding(), c.location == CCutToolPathConfig::LOCATION_OUTSIDE
                                                 ? CDPolygonWithHoles::WINDING_CLOCKWISE
                                                 : CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
        // Checking the nearest and the farthest distance together catches an outline that is off
        // centre, which one of them alone could miss.
        const CRadialRange range = RadialRange(OutlineOf(*polygon), {2, 3});
        EXPECT_NEAR(range.nearest, c.pathRadius, 1e-6);
        EXPECT_NEAR(range.farthest, c.pathRadius, 1e-6);
    }
}

TEST_F(CircleCut, RawGeometryIsThePlainCircleAboveTheSmallestPath)
{
    {
        auto circle = MakeCircle({0, 0}, 0.5);
        circle->GetToolPathConfig().SetLocationType(CCutToolPathConfig::LOCATION_INSIDE);
        CCutRepresentationArray out;
        // The last two arguments ask for a forced fill and for raw geometry. Raw means no shift
        // for the tool: the outline stays at 0.5 although the cut is set to inside.
        circle->GetRepresentations(out, EToleranceKind::Coarse, true, true);
        const auto polygon = SinglePolygon(out);
        ASSERT_NE(polygon, nullptr);
        EXPECT_EQ(polygon->Config.GetLocationType(), CCutToolPathConfig::LOCATION_INSIDE)
            << "raw geometry carries the cut's own configuration";
        EXPECT_TRUE(polygon->Polygons[0].IsFilled());
        EXPECT_NEAR(RadialRange(OutlineOf(*polygon), {0, 0}).farthest, 0.5, 1e-6);
        EXPECT_NEAR(circle->GetArea(), 0.7853981, 1e-4);
    }

    // Defined, but below 0.01 inch (0.254 mm) in a millimetre part: no raw geometry.
    UsePart(ELengthUnit::Millimetres, 0.25);
    // A new circle is made for the new part. IsDefined is asserted first, so that the empty result
    // comes from the size limit and not from an undefined circle.
    auto metric = MakeCircle({0, 0}, 0.2);
    ASSERT_TRUE(metric->IsDefined());
    CCutRepresentationArray out;
    metric->GetRepresentations(out, EToleranceKind::Coarse, true, true);
    EXPECT_TRUE(out.empty());

    // Above the plunge limit but too small to flatten: no empty outline is handed out.
    UsePart(ELengthUnit::Inches, 0.25);
    auto tiny = MakeCircle({0, 0}, 0.015);
    // The array is used again, which works because the check before has shown it to be empty.
    tiny->GetRepresentations(out, EToleranceKind::Coarse, true, true);
    EXPECT_TRUE(out.empty());
}

TEST_F(CircleCut, TheCircleRepresentationIsFilledByTheCutOrOnRequest)
{
    const struct
    {
        bool filled;
        bool forceFilled;
        bool expected;
    } cases[] = {{true, false, true}, {false, true, true}, {false, false, false}};
    // Either flag alone is enough for a filled representation; only with both off is it unfilled.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.filled << c.forceFilled);
        auto circle = MakeCircle({0, 0}, 1.0);
        circle->SetFilled(c.filled);
        CCutRepresentationArray out;
        circle->GetRepresentations(out, EToleranceKind::Coarse, c.forceFilled, false);
        ASSERT_EQ(out.size(), 1U);
        ASSERT_STREQ(out[0]->GetClassName(), "CCutCircleRep");
        EXPECT_EQ(out[0]->Config.GetFilled(), c.expected);
    }
}

TEST_F(CircleCut, OffsetCopiesGrowOrShrinkAndVanishInward)
{
    m_services->currentLayer = 3;
    const struct
    {
        double distance;
        bool inward;
        // The distance is taken off inward and added outward. Zero marks a circle that vanishes:
        // 0.995 inward would leave 0.005, which is below the 0.01 a circle needs, so it counts as
        // gone.
        double radius;
    } cases[] = {{1.0, true, 0.0},
                 {0.995, true, 0.0},
                 {0.5, true, 0.5},
                 {0.25, false, 1.25},
                 {0.0, false, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << (c.inward ? " inward" : " outward"));
        auto circle = MakeCircle({1, 1}, 1.0);
        circle->SetLayer(2);
        circle->GetToolPathConfig().SetUseTabs(true, false);
        CCutArray out;
        // A circle shrunk to nothing is no cut: nothing empty reaches the tool paths.
        const bool vanishes = c.radius == 0.0;
        EXPECT_EQ(circle->Offset(out, c.distance, c.inward), !vanishes);
        if (vanishes) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_EQ(out.size(), 1U);
        const auto& copy = CutAs<CCircleCut>(out[0]);
        EXPECT_EQ(copy.GetCenter(), CDPoint2D(1, 1));
        EXPECT_DOUBLE_EQ(copy.GetRadius(), c.radius);
        EXPECT_TRUE(copy.GetToolPathConfig() == circle->GetToolPathConfig())
            << "the configuration is copied with its tabs";
    }

    const CCircleCut undefined;
    CCutArray out;
    // An undefined circle is treated unlike a vanished one: the call succeeds and adds a copy
    // whose radius stays 0, without the 0.5.
    EXPECT_TRUE(undefined.Offset(out, 0.5, false));
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(CutAs<CCircleCut>(out[0]).GetRadius(), 0.0);
}

TEST_F(CircleCut, TransformsMoveTheCentreAndScaleTheRadiusByTheVerticalFactor)
{
    // Each step below works on the result of the one before. Scaling by (2, 3) about the circle's
    // own centre leaves the centre alone and takes the radius from 1 to 3.
    auto circle = MakeCircle({1, 1}, 1.0);
    circle->Scale(ScaleMatrix2D(CDScale2D(2, 3), {1, 1}), CDScale2D(2, 3));
    EXPECT_DOUBLE_EQ(circle->GetRadius(), 3.0);
    EXPECT_EQ(circle->GetCenter(), CDPoint2D(1, 1));

    // A quarter turn about the origin takes (1, 1) to (-1, 1).
    circle->Rotate(RotationMatrix(kHalfPi, {0, 0}), kHalfPi);
    EXPECT_NEAR(circle->GetCenter().GetX(), -1.0, 1e-6);
    EXPECT_NEAR(circle->GetCenter().GetY(), 1.0, 1e-6);
    EXPECT_NEAR(circle->GetRadius(), 3.0, 1e-6);

    // Moves the centre to (0, 2); the mirroring about the horizontal axis through the origin then
    // gives (0, -2).
    circle->Translate(CDDelta2D(1, 1), false);
    EXPECT_NEAR(circle->GetCenter().GetX(), 0.0, 1e-6);
    circle->Mirror(EMirrorAxis::Horizontal, {0, 0});
    EXPECT_NEAR(circle->GetCenter().GetY(), -2.0, 1e-6);
    EXPECT_NEAR(circle->GetRadius(), 3.0, 1e-6);
}

TEST_F(CircleCut, HitsInsideTheDisc)
{
    // (2, 1) lies exactly on the edge and counts as a hit. (1.8, 1.8) is inside the bounding
    // square but about 1.13 from the centre, so it must miss.
    auto circle = MakeCircle({1, 1}, 1.0);
    EXPECT_TRUE(circle->IsHit({1.5, 1.5}));
    EXPECT_TRUE(circle->IsHit({2, 1}));
    EXPECT_FALSE(circle->IsHit({1.8, 1.8}));
}

TEST_F(CircleCut, ConversionStartsOnTheRightOfTheCentre)
{
    // The conversion puts a new cut into the container that holds the circle, so the circle must
    // live in one, and the cut is fetched again afterwards.
    const CSharedPointerWContainer holder(MakeCircle({1, 2}, 0.5));
    holder->GetCut()->ConvertToLineCuts();
    const auto* line = dynamic_cast<const CLineCut*>(holder->GetCut());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetName(false), "Line-Circle");
    CDPoint2D start;
    ASSERT_TRUE(line->GetStartPoint(start));
    EXPECT_EQ(start, CDPoint2D(1.5, 2));
}

}  // namespace
