/*
 * Checks rectangle cuts from their definition to the outlines, offsets, line cuts and files made
 * from them. Most tests build a rectangle from centre, size and rotation, then ask for its
 * representations: either the raw outline, or tool paths in which the tool radius and offset are
 * already worked in. Expected sizes follow from the test tool's radius of 0.125. Offsetting
 * produces new cuts, while conversion replaces the cut inside its container.
 */
#include "core/constants.h"
#include "cuts/linecut.h"
#include "cuts/rectanglecut.h"
#include "cuts/roundedrectanglecut.h"
#include "cuts/shapecuttestsupport.h"
#include "geometry/matrix3dslow.h"
#include "support/recordingcanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace shapecuttest;

class RectangleCut : public CShapeCutTest
{
  protected:
    // The rotation is in radians about the centre, so kHalfPi makes the width run along y.
    static std::unique_ptr<CRectangleCut> MakeRectangle(const CDPoint2D& centre, double width,
                                                        double height, double rotation = 0.0)
    {
        auto rectangle = std::make_unique<CRectangleCut>();
        rectangle->SetCenter(centre);
        rectangle->SetWidth(width);
        rectangle->SetHeight(height);
        rectangle->SetRotation(rotation);
        return rectangle;
    }

    // The tool-path representations with a location type and offset.
    static CCutRepresentationArray Machined(const CBaseCut& cut, int location, double offset)
    {
        // The location type and offset are set on a clone, which leaves the caller's cut as it was
        // and lets one rectangle be machined in several ways.
        auto copy = cut.Clone();
        copy->GetToolPathConfig().SetLocationType(location);
        copy->GetToolPathConfig().SetOffset(offset);
        CCutRepresentationArray out;
        copy->GetRepresentations(out, EToleranceKind::Fine, false, false);
        return out;
    }
};

TEST_F(RectangleCut, OneLongSideDefinesButTwoAreNeededToMachine)
{
    CRectangleCut square;
    EXPECT_FALSE(square.SetTwoDefiningPoints({0, 0}, {0.04, 0.04})) << "a side must exceed 0.04";
    EXPECT_EQ(square.GetDefinitionState(), CPrimativeCut::STATE_TOO_SMALL);

    // The 5.0 side alone exceeds 0.04, which is enough to be defined and to have an outline. The
    // 0.03 side keeps it from being machined, hence the "(Empty)" name and the empty result even
    // for raw geometry.
    auto rectangle = MakeRectangle({0, 0}, 5.0, 0.03);
    EXPECT_TRUE(rectangle->IsDefined());
    EXPECT_FALSE(rectangle->IsOutlineEmpty());
    EXPECT_EQ(rectangle->GetName(true), "Rectangle (Empty)");
    CCutRepresentationArray out;
    rectangle->GetRepresentations(out, EToleranceKind::Coarse, true, true);
    EXPECT_TRUE(out.empty());

    CCutArray offsets;
    // Taking 0.01 off each side would leave a height of 0.01, but a rectangle too thin to machine
    // is passed on with its size unchanged.
    EXPECT_TRUE(rectangle->Offset(offsets, 0.01, true));
    ASSERT_EQ(offsets.size(), 1U);
    const auto& copy = CutAs<CRectangleCut>(offsets[0]);
    EXPECT_EQ(copy.GetWidth(), 5.0) << "an inward offset of a thin rectangle is a plain copy";
    EXPECT_EQ(copy.GetHeight(), 0.03);
}

TEST_F(RectangleCut, PreviewsDrawTheBoxWithTheCutsRotationWithoutChangingTheCut)
{
    const CMatrix3DSlow view;
    CRectangleCut rectangle;
    CRecordingCanvas canvas;
    EXPECT_TRUE(rectangle.DrawCreationPreviewBox(&canvas, CCanvasPen(), view, {0, 0}, {40, 20}));
    ASSERT_EQ(canvas.calls.size(), 1U);
    ASSERT_EQ(canvas.calls[0].points.size(), 5U);
    EXPECT_EQ(canvas.calls[0].points[0].x, 0);
    EXPECT_EQ(canvas.calls[0].points[0].y, 20);
    // Drawing the preview must not define the cut: it still has no centre, although a whole box
    // was drawn for it.
    EXPECT_EQ(rectangle.GetDefinitionState(), CPrimativeCut::STATE_NO_CENTRE);
    EXPECT_EQ(rectangle.GetCreationPreviewBoxRect({0, 0}, {40, 20}).GetWidth(), 40.0);

    // An eighth of a turn puts the diagonal of the 40 by 40 box along x, so its bounds are about
    // 56.57 wide. The cut's own size of 1 plays no part in the preview.
    auto turned = MakeRectangle({0, 0}, 1.0, 1.0, kHalfPi / 2.0);
    const CDAxisAlignedRect box = turned->GetCreationPreviewBoxRect({0, 0}, {40, 40});
    EXPECT_NEAR(box.GetWidth(), 40.0 * std::sqrt(2.0), 1e-4) << "the box preview is turned";
    EXPECT_EQ(turned->GetWidth(), 1.0);
}

TEST_F(RectangleCut, InsideAndOnTheLineOutlinesAreSharpRectangles)
{
    // Inside, each half size loses the tool radius and the offset: 2.0 by 1.0 with offset 0.1
    // gives 1.0 - 0.1 - 0.125 = 0.775 and 0.5 - 0.1 - 0.125 = 0.275. A height of 0.2 has a half
    // size of 0.1, less than the radius, so nothing is left. A height of 0.035 is under the 0.04
    // limit and yields nothing even outside, where the tool would have room.
    const struct
    {
        const char* name;
        double width, height;
        int location;
        double offset;
        bool expected;
        double halfWidth, halfHeight;
    } cases[] = {
        {"on the line", 1.0, 1.0, CCutToolPathConfig::LOCATION_ON_LINE, 0.0, true, 0.5, 0.5},
        {"inside", 1.0, 1.0, CCutToolPathConfig::LOCATION_INSIDE, 0.0, true, 0.375, 0.375},
        {"inside with offset", 2.0, 1.0, CCutToolPathConfig::LOCATION_INSIDE, 0.1, true, 0.775,
         0.275},
        {"too narrow inside", 1.0, 0.2, CCutToolPathConfig::LOCATION_INSIDE, 0.0, false, 0, 0},
        {"too narrow to machine", 1.0, 0.035, CCutToolPathConfig::LOCATION_OUTSIDE, 0.0, false, 0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rectangle = MakeRectangle({0, 0}, c.width, c.height);
        const CCutRepresentationArray out = Machined(*rectangle, c.location, c.offset);
        if (!c.expected) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        const auto polygon = SinglePolygon(out);
        ASSERT_NE(polygon, nullptr);
        // The outline is already the path of the tool's centre, so it must be labelled on the
        // line; keeping the inside label would ask for the radius to be taken off again.
        EXPECT_EQ(polygon->Config.GetLocationType(), CCutToolPathConfig::LOCATION_ON_LINE);
        const CDPoint2DArray& points = OutlineOf(*polygon);
        ASSERT_EQ(points.size(), 5U) << "four corners and the first again";
        EXPECT_EQ(points.front(), points.back());
        for (const CDPoint2D& p : points) {
            // Absolute values fold the four corners onto one, so a single pair of half sizes fits
            // them all whatever the starting corner; the winding check below covers the direction.
            EXPECT_NEAR(std::fabs(p.GetX()), c.halfWidth, 1e-12);
            EXPECT_NEAR(std::fabs(p.GetY()), c.halfHeight, 1e-12);
        }
        EXPECT_EQ(polygon->Polygons[0].GetOutlineWinding(),
                  CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
    }
}

TEST_F(RectangleCut, OutsideTheToolRoundsTheCornersOfTheWidenedRectangle)
{
    // A 1 by 1 square widened by the offset 0.1 to 1.2 by 1.2; the tool radius 0.125 runs around
    // it with corner arcs centred on (±0.6, ±0.6).
    const auto square = MakeRectangle({0, 0}, 1.0, 1.0);
    const auto polygon =
        SinglePolygon(Machined(*square, CCutToolPathConfig::LOCATION_OUTSIDE, 0.1));
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->Config.GetLocationType(), CCutToolPathConfig::LOCATION_ON_LINE);
    const CDPoint2DArray& points = OutlineOf(*polygon);
    ASSERT_GT(points.size(), 8U);
    double farthestX = 0.0;
    for (const CDPoint2D& p : points) {
        // A sharp corner at (0.725, 0.725) would lie about 0.177 from (0.6, 0.6) and fail, so this
        // holds only if the corners are truly rounded.
        EXPECT_NEAR(DistanceFromBox(p, 0.6, 0.6), 0.125, 1e-7);
        farthestX = std::max(farthestX, std::fabs(p.GetX()));
    }
    EXPECT_NEAR(farthestX, 0.725, 1e-7);
    // The test tool climbs: the square stays on the right of the path.
    EXPECT_EQ(polygon->Polygons[0].GetOutlineWinding(), CDPolygonWithHoles::WINDING_CLOCKWISE);
}

TEST_F(RectangleCut, RawGeometryIsTheTurnedOutlineFilledOnRequest)
{
    auto rectangle = MakeRectangle({1, 1}, 2.0, 1.0, kHalfPi);
    // Raw geometry must ignore the location type apart from reporting it: the outline keeps its 1
    // by 2 bounds and is not widened for the tool.
    rectangle->GetToolPathConfig().SetLocationType(CCutToolPathConfig::LOCATION_OUTSIDE);
    CCutRepresentationArray out;
    rectangle->GetRepresentations(out, EToleranceKind::Coarse, true, true);
    const auto polygon = SinglePolygon(out);
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->Config.GetLocationType(), CCutToolPathConfig::LOCATION_OUTSIDE);
    EXPECT_TRUE(polygon->Polygons[0].IsFilled());
    const CDAxisAlignedRect box(OutlineOf(*polygon));
    EXPECT_NEAR(box.GetWidth(), 1.0, 1e-6) << "turned a quarter, the height lies along x";
    EXPECT_NEAR(box.GetHeight(), 2.0, 1e-6);
    EXPECT_NEAR(rectangle->GetArea(), 2.0, 1e-9);

    out.clear();
    // The third argument asks for filling. Without it the outline follows the cut's own fill
    // state, which is unfilled here.
    rectangle->GetRepresentations(out, EToleranceKind::Coarse, false, true);
    EXPECT_FALSE(SinglePolygon(out)->Polygons[0].IsFilled()) << "unfilled as the cut";
}

TEST_F(RectangleCut, OffsetsShrinkSharplyAndGrowIntoARoundedRectangle)
{
    // Layer, tabs and colour are given values that differ from those expected of a new cut, so the
    // checks below can tell what an offset carries over from what it resets.
    m_services->currentLayer = 5;
    auto rectangle = MakeRectangle({1, 2}, 2.0, 1.0, 0.5);
    rectangle->GetToolPathConfig().SetUseTabs(true, false);
    rectangle->SetColor(0x00FF00);

    CCutArray out;
    EXPECT_TRUE(rectangle->Offset(out, 0.2, false));
    ASSERT_EQ(out.size(), 1U);
    const auto* rounded = dynamic_cast<const CRoundedRectangleCut*>(out[0]->GetCut());
    ASSERT_NE(rounded, nullptr) << "outward, the corners follow the offset distance";
    // Each side moves out by 0.2, so both sizes grow by twice the distance, and the corners become
    // arcs with the distance as their radius.
    EXPECT_DOUBLE_EQ(rounded->GetWidth(), 2.4);
    EXPECT_DOUBLE_EQ(rounded->GetHeight(), 1.4);
    EXPECT_DOUBLE_EQ(rounded->GetRounding(), 0.2);
    EXPECT_EQ(rounded->GetCenter(), CDPoint2D(1, 2));
    EXPECT_DOUBLE_EQ(rounded->GetRotation(), 0.5);
    EXPECT_EQ(rounded->GetName(false), "Rectangle-Offset");
    EXPECT_EQ(rounded->GetLayer(), 5);
    EXPECT_FALSE(rounded->GetToolPathConfig().GetUseTabs()) << "the holding tabs are cleared";
    EXPECT_EQ(rounded->GetColor(), CBaseCut::NO_COLOR) << "other base fields are a new cut's";

    out.clear();
    EXPECT_TRUE(rectangle->Offset(out, 0.2, true));
    ASSERT_EQ(out.size(), 1U);
    const auto& shrunk = CutAs<CRectangleCut>(out[0]);
    EXPECT_DOUBLE_EQ(shrunk.GetWidth(), 1.6);
    EXPECT_DOUBLE_EQ(shrunk.GetHeight(), 0.6);
    EXPECT_EQ(shrunk.GetName(false), "Rectangle-Offset");
    EXPECT_TRUE(shrunk.GetToolPathConfig().GetUseTabs()) << "inward copies keep the tabs";

    // Shrunk past its height the rectangle is no cut: nothing empty reaches the tool paths.
    out.clear();
    // Twice 0.6 is more than the height of 1.0, leaving -0.2, although the width would still be
    // 0.8. One side running out is enough for the offset to fail and add nothing.
    EXPECT_FALSE(rectangle->Offset(out, 0.6, true));
    EXPECT_TRUE(out.empty());

    out.clear();
    EXPECT_TRUE(rectangle->Offset(out, 0.0, false));
    ASSERT_EQ(out.size(), 1U);
    EXPECT_NE(dynamic_cast<const CRectangleCut*>(out[0]->GetCut()), nullptr)
        << "a zero distance keeps the sharp rectangle";
}

TEST_F(RectangleCut, HitsInsideOrOnTheTurnedRectangle)
{
    // After the quarter turn the rectangle spans 0.5 either side in x and 1.0 in y. The point
    // (0.9, 0.4) would be inside the unturned shape, so it shows that the rotation is applied.
    auto rectangle = MakeRectangle({0, 0}, 2.0, 1.0, kHalfPi);
    EXPECT_TRUE(rectangle->IsHit({0.4, 0.9}));
    EXPECT_TRUE(rectangle->IsHit({0.45, 0.95}));
    EXPECT_FALSE(rectangle->IsHit({0.9, 0.4}));
}

TEST_F(RectangleCut, ConversionStartsAtTheTopLeftCorner)
{
    const CSharedPointerWContainer holder(MakeRectangle({0, 0}, 2.0, 1.0));
    // Conversion swaps the cut held by the container, so the rectangle has to live in one, and
    // GetCut is called again afterwards to reach the line cut.
    holder->GetCut()->ConvertToLineCuts();

    const auto* line = dynamic_cast<const CLineCut*>(holder->GetCut());
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->IsFilled());
    EXPECT_EQ(line->GetName(false), "Line-Rectangle");
    CDPoint2D start;
    ASSERT_TRUE(line->GetStartPoint(start));
    EXPECT_EQ(start, CDPoint2D(-1, 0.5)) << "from the top-left corner, counter-clockwise";
}

TEST_F(RectangleCut, EachNegativeSizeOfAFileBecomesZeroWithAWarning)
{
    auto rectangle = MakeRectangle({1, 1}, 2.0, 1.0);
    rectangle->SetName("Lid");
    const std::string text = WriteText(*rectangle);

    {
        SCOPED_TRACE("negative sizes become 0 with a warning");
        CResultWMessages result;
        // The text comes from a valid rectangle and just the two sizes are altered, so any warning
        // stems from them. The searched tags rely on 2.0 and 1.0 being written as 2 and 1.
        const auto read = ReadText(Replace(Replace(text, "<Width>2</Width>", "<Width>-2</Width>"),
                                           "<Height>1</Height>", "<Height>-1e6</Height>"),
                                   result);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(result.GetState(), CResult::Warning);
        // One warning per size: the second negative value is still reported after the first, and
        // the cut is read to the end with its name intact.
        EXPECT_EQ(result.GetWarnings().size(), 2U);
        const auto& copy = dynamic_cast<const CRectangleCut&>(*read);
        EXPECT_EQ(copy.GetWidth(), 0.0);
        EXPECT_EQ(copy.GetHeight(), 0.0);
        EXPECT_TRUE(copy.IsOutlineEmpty());
        EXPECT_EQ(copy.GetName(false), "Lid");
    }
}

}  // namespace
