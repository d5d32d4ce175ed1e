#include "core/constants.h"
#include "cuts/framecutsupport.h"
#include "cuts/framecuttestsupport.h"
#include "cuts/linecut.h"
#include "cuts/ovalcut.h"
#include "geometry/cubicspline.h"
#include "geometry/line2d.h"
#include "geometry/matrix3dslow.h"
#include "geometry/transforms.h"
#include "support/recordingcanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using PRIMATIVE_CUT::CControlPoint;

class OvalCut : public CFrameCutTest
{
  protected:
    // A defined oval.
    static std::unique_ptr<COvalCut> MakeOval(const CDPoint2D& centre, double width, double height,
                                              double rotation = 0.0)
    {
        auto oval = std::make_unique<COvalCut>();
        oval->SetCenter(centre);
        oval->SetWidth(width);
        oval->SetHeight(height);
        oval->SetRotation(rotation);
        return oval;
    }

    static CCutRepresentationArray Representations(const COvalCut& oval, bool forceFilled = false,
                                                   bool raw = false)
    {
        CCutRepresentationArray out;
        oval.GetRepresentations(out, 1, forceFilled, raw);
        return out;
    }
};

// The largest distance of the points from the oval w × h centred at the origin, unturned, minus
// nothing: the distance of a point from an oval's outline is |distance from the spine − radius|.
double LargestDistanceFromOval(const CDPoint2DArray& points, double width, double height)
{
    const bool wide = width >= height;
    const double radius = (wide ? height : width) / 2.0;
    const double half = std::fabs(width - height) / 2.0;
    const CDLine2D spine =
        wide ? CDLine2D({-half, 0.0}, {half, 0.0}) : CDLine2D({0.0, -half}, {0.0, half});
    double largest = 0.0;
    for (const CDPoint2D& p : points)
        largest = std::max(largest, std::fabs(std::sqrt(spine.GetDistanceSquared(p)) - radius));
    return largest;
}

TEST_F(OvalCut, ANewOvalIsEmptyAndUndefined)
{
    const COvalCut oval;
    EXPECT_EQ(oval.GetDefinitionState(), CPrimativeCut::STATE_NO_CENTRE);
    EXPECT_FALSE(oval.IsDefined());
    EXPECT_FALSE(oval.IsCenterDefined());
    EXPECT_FALSE(oval.IsFilled());
    EXPECT_TRUE(oval.CanBeFilled());
    EXPECT_STREQ(oval.GetClassName(), "COvalCut");
    EXPECT_EQ(oval.GetName(false), "Oval");
    EXPECT_EQ(oval.GetName(true), "Oval (Empty)");
    EXPECT_EQ(oval.GetCapabilities(), 0x73);
    EXPECT_EQ(oval.GetAllowedLocationTypes(), 7);
    EXPECT_EQ(oval.GetHelpTopicId(), 371);
    EXPECT_TRUE(Representations(oval).empty());
    EXPECT_TRUE(oval.IsOutlineEmpty());
    EXPECT_FALSE(oval.HitTest(oval.GetCenter()));
}

TEST_F(OvalCut, AnyCentreGivenIsACentre)
{
    // The file marker of a missing centre is an ordinary point for the setters: an oval moved
    // there keeps its size.
    for (const CDPoint2D& centre :
         {CDPoint2D(9999.0, 9999.0), CDPoint2D(9999.0, 9999.01), CDPoint2D(-3.0, 2.0)}) {
        SCOPED_TRACE(centre.GetY());
        const auto oval = MakeOval(centre, 2.0, 1.0, 0.5);
        EXPECT_TRUE(oval->IsCenterDefined());
        EXPECT_TRUE(oval->IsDefined());
        EXPECT_EQ(oval->GetWidth(), 2.0);
        EXPECT_EQ(oval->GetRotation(), 0.5);
    }
}

TEST_F(OvalCut, TwoCornersLayTheOvalOut)
{
    const struct
    {
        CDPoint2D a, b;
        bool defined;
        int state;
        bool representation;
    } cases[] = {
        {{0, 0}, {4, 2}, true, CPrimativeCut::STATE_DEFINED, true},
        {{4, 2}, {0, 0}, true, CPrimativeCut::STATE_DEFINED, true},
        {{0, 0}, {0.00005, 0.00005}, false, CPrimativeCut::STATE_TOO_SMALL, false},
        {{0, 0}, {0.005, 0.005}, true, CPrimativeCut::STATE_DEFINED, false},
        {{0, 0}, {3, 0.00011}, true, CPrimativeCut::STATE_DEFINED, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.b.GetX());
        COvalCut oval;
        oval.SetRotation(0.25);
        EXPECT_EQ(oval.SetTwoDefiningPoints(c.a, c.b), c.defined);
        EXPECT_EQ(oval.GetDefinitionState(), c.state);
        EXPECT_EQ(oval.GetCenter(), (c.a + c.b) * 0.5);
        EXPECT_EQ(oval.GetWidth(), std::fabs(c.a.GetX() - c.b.GetX()));
        EXPECT_EQ(oval.GetHeight(), std::fabs(c.a.GetY() - c.b.GetY()));
        EXPECT_EQ(oval.GetRotation(), 0.25) << "the rotation is kept";
        EXPECT_EQ(Representations(oval).size(), c.representation ? 1U : 0U);
        EXPECT_EQ(oval.GetName(true), c.representation ? "Oval" : "Oval (Empty)");
    }
}

TEST_F(OvalCut, ClicksDefineTheOvalAndStepBack)
{
    COvalCut oval;
    CDPoint2D removed;
    EXPECT_FALSE(oval.RemoveLastDefiningPoint(removed)) << "no point to take back";

    EXPECT_TRUE(oval.AddDefiningPoint({1, 1}));
    EXPECT_EQ(oval.GetDefinitionState(), CPrimativeCut::STATE_TOO_SMALL);
    EXPECT_EQ(oval.GetCenter(), CDPoint2D(1, 1));
    EXPECT_TRUE(oval.AddDefiningPoint({5, 3}));
    EXPECT_EQ(oval.GetDefinitionState(), CPrimativeCut::STATE_DEFINED);
    EXPECT_EQ(oval.GetCenter(), CDPoint2D(3, 2));
    EXPECT_EQ(oval.GetWidth(), 4.0);
    EXPECT_EQ(oval.GetHeight(), 2.0);
    EXPECT_FALSE(oval.AddDefiningPoint({7, 7})) << "the oval is complete";

    oval.SetRotation(0.4);
    EXPECT_TRUE(oval.RemoveLastDefiningPoint(removed));
    EXPECT_EQ(removed, CDPoint2D(5, 3));
    EXPECT_EQ(oval.GetDefinitionState(), CPrimativeCut::STATE_TOO_SMALL);
    EXPECT_EQ(oval.GetCenter(), CDPoint2D(1, 1)) << "the first corner again";
    EXPECT_EQ(oval.GetRotation(), 0.0);

    EXPECT_TRUE(oval.RemoveLastDefiningPoint(removed));
    EXPECT_EQ(removed, CDPoint2D(1, 1));
    EXPECT_EQ(oval.GetDefinitionState(), CPrimativeCut::STATE_NO_CENTRE);

    oval.SetTwoDefiningPoints({0, 0}, {2, 2});
    oval.SetRotation(1.0);
    oval.ClearDefiningPoints();
    EXPECT_EQ(oval.GetDefinitionState(), CPrimativeCut::STATE_NO_CENTRE);
    EXPECT_EQ(oval.GetWidth(), 0.0);
    EXPECT_EQ(oval.GetRotation(), 0.0);
}

TEST_F(OvalCut, SettersKeepSizesAndFoldTheRotation)
{
    const auto oval = MakeOval({0, 0}, 2.0, 1.0);
    oval->SetRotation(3.0 * kPi / 2.0);
    EXPECT_NEAR(oval->GetRotation(), -kPi / 2.0, 1e-12);
#ifdef NDEBUG
    oval->SetWidth(-1.0);
    EXPECT_EQ(oval->GetWidth(), 0.0) << "a negative size is stored as 0";
#endif
    oval->SetHeight(0.0);
    EXPECT_EQ(oval->GetHeight(), 0.0);
}

TEST_F(OvalCut, RepresentationsFollowTheLocation)
{
    UsePart(0, 0.5);
    const struct
    {
        const char* name;
        int location;
        double width, height;
        bool expected;
        double outWidth, outHeight;  // the oval the polygon follows
    } cases[] = {
        {"on the line", CCutToolPathConfig::LOCATION_ON_LINE, 2.0, 1.0, true, 2.0, 1.0},
        {"inside", CCutToolPathConfig::LOCATION_INSIDE, 2.0, 1.0, true, 1.5, 0.5},
        {"inside, tool too wide", CCutToolPathConfig::LOCATION_INSIDE, 2.0, 0.4, false, 0, 0},
        {"outside", CCutToolPathConfig::LOCATION_OUTSIDE, 2.0, 1.0, true, 2.5, 1.5},
        {"outside, tall", CCutToolPathConfig::LOCATION_OUTSIDE, 1.0, 3.0, true, 1.5, 3.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto oval = MakeOval({0, 0}, c.width, c.height);
        oval->GetToolPathConfig().SetLocationType(c.location);
        const CCutRepresentationArray out = Representations(*oval);
        ASSERT_EQ(out.size(), c.expected ? 1U : 0U);
        if (!c.expected) continue;
        const auto* polygons = dynamic_cast<const CCutPolygonRep*>(out[0].get());
        ASSERT_NE(polygons, nullptr);
        EXPECT_EQ(polygons->Name, "Oval");
        EXPECT_EQ(polygons->Config.GetLocationType(), CCutToolPathConfig::LOCATION_ON_LINE)
            << "the offset is applied already";
        ASSERT_EQ(polygons->Polygons.size(), 1U);
        const CDPoint2DArray& points = polygons->Polygons[0].GetOuter().GetPoints();
        ASSERT_GT(points.size(), 8U);
        EXPECT_LT(LargestDistanceFromOval(points, c.outWidth, c.outHeight), 1e-9);
        EXPECT_EQ(polygons->Polygons[0].GetOutlineWinding(),
                  CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);

        // Raw geometry is the oval itself, with the configuration as it is.
        const CCutRepresentationArray raw = Representations(*oval, false, true);
        ASSERT_EQ(raw.size(), 1U);
        const auto* rawPolygons = dynamic_cast<const CCutPolygonRep*>(raw[0].get());
        EXPECT_EQ(rawPolygons->Config.GetLocationType(), c.location);
        EXPECT_LT(LargestDistanceFromOval(rawPolygons->Polygons[0].GetOuter().GetPoints(), c.width,
                                          c.height),
                  1e-9);
    }
}

TEST_F(OvalCut, PolygonsAreClosedAndFilledAsAskedOrAsTheCut)
{
    const auto oval = MakeOval({1, 1}, 2.0, 1.0);
    for (const bool cutFilled : {false, true}) {
        for (const bool forceFilled : {false, true}) {
            SCOPED_TRACE(cutFilled * 2 + forceFilled);
            oval->SetFilled(cutFilled);
            const CCutRepresentationArray out = Representations(*oval, forceFilled);
            ASSERT_EQ(out.size(), 1U);
            const auto& polygon = dynamic_cast<const CCutPolygonRep&>(*out[0]).Polygons[0];
            EXPECT_TRUE(polygon.IsClosed());
            EXPECT_EQ(polygon.IsFilled(), cutFilled || forceFilled);
        }
    }
}

TEST_F(OvalCut, OffsetsAreOvals)
{
    m_services->currentLayer = 3;
    const struct
    {
        const char* name;
        double width, height, distance;
        bool inward;
        double expectedWidth, expectedHeight;
    } cases[] = {
        {"outward", 2.0, 1.0, 0.25, false, 2.5, 1.5},
        {"inward", 2.0, 1.0, 0.25, true, 1.5, 0.5},
        {"inward past the height", 2.0, 1.0, 0.6, true, 0.0, 0.0},
        {"inward, too small to shrink", 2.0, 0.005, 0.25, true, 2.0, 0.005},
        {"by nothing", 2.0, 1.0, 0.0, true, 2.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto oval = MakeOval({3, -1}, c.width, c.height, 0.7);
        oval->SetName("Slot");
        oval->SetFilled(true);
        oval->GetToolPathConfig().SetUseTabs(true, true);
        CCutArray out;
        // An oval shrunk to nothing is no cut: nothing empty reaches the tool paths.
        const bool vanishes = c.expectedWidth == 0.0;
        EXPECT_EQ(oval->Offset(out, c.distance, c.inward), !vanishes);
        if (vanishes) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_EQ(out.size(), 1U);
        const auto* copy = dynamic_cast<const COvalCut*>(out[0]->GetCut());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetName(false), "Slot-Offset");
        EXPECT_EQ(copy->GetLayer(), 3);
        EXPECT_TRUE(copy->IsFilled());
        EXPECT_TRUE(copy->GetToolPathConfig().GetUseTabs()) << "holding tabs are copied";
        EXPECT_EQ(copy->GetCenter(), CDPoint2D(3, -1));
        EXPECT_EQ(copy->GetRotation(), 0.7);
        EXPECT_DOUBLE_EQ(copy->GetWidth(), c.expectedWidth);
        EXPECT_DOUBLE_EQ(copy->GetHeight(), c.expectedHeight);
    }

    const COvalCut undefined;
    CCutArray out;
    EXPECT_TRUE(undefined.Offset(out, 0.5, false));
    ASSERT_EQ(out.size(), 1U);
    EXPECT_FALSE(out[0]->GetCut()->IsDefined()) << "an undefined oval gives an undefined copy";
}

TEST_F(OvalCut, ConversionGivesAClosedLineCutOfSixSplines)
{
    const CSharedPointerWContainer group(std::make_unique<COvalCut>());
    auto oval = MakeOval({2, 1}, 4.0, 2.0, 0.3);
    oval->SetName("Slot");
    oval->SetColor(0x0000FF);
    oval->SetLayer(4);
    oval->SetFilled(true);
    oval->GetToolPathConfig().SetUseTabs(true, true);
    oval->SetParent(group);
    const CSharedPointerWContainer pointer(std::move(oval));
    const CSharedPointerWContainer holder = pointer;

    pointer->GetCut()->ConvertToLineCuts();
    const auto* line = dynamic_cast<const CLineCut*>(holder->GetCut());
    ASSERT_NE(line, nullptr) << "every holder of the container sees the line cut";
    EXPECT_EQ(line->GetSegmentCount(), 6);
    EXPECT_TRUE(line->IsClosed());
    EXPECT_TRUE(line->IsFilled());
    EXPECT_EQ(line->GetName(false), "Line-Slot");
    EXPECT_EQ(line->GetColor(), 0x0000FF);
    EXPECT_EQ(line->GetLayer(), 4);
    EXPECT_FALSE(line->GetToolPathConfig().GetUseTabs());
    EXPECT_TRUE(line->GetParent() == group);
    for (const auto& segment : line->GetSegments())
        EXPECT_NE(dynamic_cast<const CDCubicSpline*>(segment.get()), nullptr);

    const CSharedPointerWContainer empty(std::make_unique<COvalCut>());
    empty->GetCut()->ConvertToLineCuts();
    const auto* emptyLine = dynamic_cast<const CLineCut*>(empty->GetCut());
    ASSERT_NE(emptyLine, nullptr);
    EXPECT_EQ(emptyLine->GetSegmentCount(), 0);
}

TEST_F(OvalCut, DraggingACornerHoldsTheOppositeCorner)
{
    // Unrotated: the plain case of the corner drag and its clamping.
    const struct
    {
        CDPoint2D to;
        double width, height;
        CDPoint2D centre;
    } cases[] = {
        {{3, -2}, 4.0, 2.5, {1, -0.75}},
        {{-5, 5}, 0.0, 0.0, {-1, 0.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.GetX());
        const auto oval = MakeOval({0, 0}, 2.0, 1.0);
        CControlPoint handle;
        handle.SetIndex(1);
        oval->MoveControlPoint(handle, c.to);
        EXPECT_DOUBLE_EQ(oval->GetWidth(), c.width);
        EXPECT_DOUBLE_EQ(oval->GetHeight(), c.height);
        EXPECT_DOUBLE_EQ(oval->GetCenter().GetX(), c.centre.GetX());
        EXPECT_DOUBLE_EQ(oval->GetCenter().GetY(), c.centre.GetY());
    }

    // Turned by any rotation other than exactly 0 (even a millionth of a radian), the dragged
    // corner lands on the target and the other stays put.
    for (const double rotation : {0.0, 0.000001, 0.7, kPi / 2.0}) {
        for (const int index : {0, 1}) {
            SCOPED_TRACE(rotation);
            SCOPED_TRACE(index);
            const auto oval = MakeOval({1, 2}, 2.0, 1.0, rotation);
            std::vector<CControlPoint> before;
            oval->GetControlPoints(before);
            ASSERT_EQ(before.size(), 2U);
            const double outward = index == 1 ? 1.0 : -1.0;
            const CDPoint2D to =
                before[index].GetPosition() +
                FRAME_CUT::Turn(CDPoint2D(0.5 * outward, -0.3 * outward), rotation);
            oval->MoveControlPoint(before[index], to);
            std::vector<CControlPoint> after;
            oval->GetControlPoints(after);
            EXPECT_NEAR(after[index].GetPosition().GetX(), to.GetX(), 1e-12);
            EXPECT_NEAR(after[index].GetPosition().GetY(), to.GetY(), 1e-12);
            EXPECT_NEAR(after[1 - index].GetPosition().GetX(),
                        before[1 - index].GetPosition().GetX(), 1e-12);
            EXPECT_NEAR(after[1 - index].GetPosition().GetY(),
                        before[1 - index].GetPosition().GetY(), 1e-12);
            EXPECT_EQ(oval->GetRotation(), rotation);
        }
    }
}

TEST_F(OvalCut, HandlesAreTheFrameCorners)
{
    const auto oval = MakeOval({1, 1}, 2.0, 1.0);
    std::vector<CControlPoint> handles;
    oval->GetControlPoints(handles);
    ASSERT_EQ(handles.size(), 2U);
    EXPECT_EQ(handles[0].GetPosition(), CDPoint2D(0, 1.5));
    EXPECT_EQ(handles[1].GetPosition(), CDPoint2D(2, 0.5));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(handles[static_cast<std::size_t>(i)].GetIndex(), i);
        EXPECT_EQ(handles[static_cast<std::size_t>(i)].GetType(), CControlPoint::TYPE_PRIMARY);
    }
}

TEST_F(OvalCut, MovesAndScalesNeedADefinedOval)
{
    const auto oval = MakeOval({1, 1}, 1.0, 1.0, 0.2);
    CMatrix3DSlow matrix;
    matrix.SetScaleAbout2D(CDScale2D(2, 3), CDPoint2D(0, 0));
    oval->Scale(matrix, CDScale2D(2, 3));
    EXPECT_DOUBLE_EQ(oval->GetWidth(), 2.0);
    EXPECT_DOUBLE_EQ(oval->GetHeight(), 3.0);
    EXPECT_EQ(oval->GetCenter(), CDPoint2D(2, 3));
    EXPECT_EQ(oval->GetRotation(), 0.2);
    oval->Scale(CMatrix3DSlow(), CDScale2D(0, -1));
    EXPECT_EQ(oval->GetWidth(), 0.0);
    EXPECT_EQ(oval->GetHeight(), 0.0);

    const auto turned = MakeOval({1, 0}, 2.0, 1.0, 0.2);
    turned->Rotate(RotationMatrix(kPi / 2.0, CDPoint2D(0, 0)), kPi / 2.0);
    EXPECT_NEAR(turned->GetRotation(), 0.2 + kPi / 2.0, 1e-12);
    // The matrix turns by the single-precision quarter turn.
    EXPECT_NEAR(turned->GetCenter().GetX(), 0.0, 1e-7);
    EXPECT_NEAR(turned->GetCenter().GetY(), 1.0, 1e-7);

    turned->Translate(CDDelta2D(1, 1), false);
    EXPECT_NEAR(turned->GetCenter().GetX(), 1.0, 1e-7);

    COvalCut undefined;
    undefined.Translate(CDDelta2D(1, 1), false);
    undefined.Mirror(0, CDPoint2D(0, 0));
    EXPECT_EQ(undefined.GetCenter(),
              CDPoint2D(COvalCut::UNDEFINED_CENTRE, COvalCut::UNDEFINED_CENTRE));
}

TEST_F(OvalCut, PreviewsDrawTheRubberBandOval)
{
    COvalCut oval;
    CRecordingCanvas canvas;
    const CMatrix3DSlow view;
    EXPECT_TRUE(oval.DrawCreationPreview(&canvas, CCanvasPen(), view, {3, 3}));
    EXPECT_TRUE(canvas.calls.empty()) << "nothing before the first click";
    EXPECT_EQ(oval.GetCreationPreviewRect({3, 3}), CDAxisAlignedRect(CDPoint2D(3, 3), 0.0, 0.0));

    oval.AddDefiningPoint({1, 1});
    EXPECT_TRUE(oval.DrawCreationPreview(&canvas, CCanvasPen(), view, {5, 3}));
    EXPECT_EQ(canvas.calls.size(), 1U);
    EXPECT_EQ(oval.GetCreationPreviewRect({5, 3}), CDAxisAlignedRect(CDPoint2D(1, 1), {5, 3}));

    EXPECT_EQ(oval.GetCreationPreviewBoxRect({0, 0}, {4, 2}),
              CDAxisAlignedRect(CDPoint2D(0, 0), {4, 2}));
    EXPECT_EQ(oval.GetDefinitionState(), CPrimativeCut::STATE_TOO_SMALL)
        << "previews leave the cut as it is";
}

TEST_F(OvalCut, WritesAndReadsBack)
{
    const auto oval = MakeOval({1.25, -3.5}, 4.0, 2.0, 0.3);
    oval->SetName("Slot");
    oval->SetFilled(true);
    const std::string text = WriteCutText(*oval);
    CXmlMarkup markup;
    ASSERT_TRUE(markup.SetDocument(text));
    ASSERT_TRUE(markup.FindElement("Root") && markup.EnterElement());
    ASSERT_TRUE(markup.FindElement("NewCut"));
    EXPECT_EQ(markup.GetAttribute("Class"), "COvalCut");
    ASSERT_TRUE(markup.EnterElement() && markup.FindElement("COvalCutData"));
    EXPECT_EQ(markup.GetAttribute("Version"), "1");
    ASSERT_TRUE(markup.EnterElement() && markup.FindElement("Oval") && markup.EnterElement());
    EXPECT_TRUE(markup.FindElement("CDOvalData"));
    ASSERT_TRUE(markup.LeaveElement());
    EXPECT_TRUE(markup.FindElement("CBaseCutData"));

    CResultWMessages result;
    const auto read = ReadCutText(text, result);
    EXPECT_EQ(result.GetState(), CResult::OK);
    const auto* copy = dynamic_cast<const COvalCut*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetOval().IsEqual(oval->GetOval()));
    EXPECT_TRUE(copy->IsCenterDefined());
    EXPECT_EQ(copy->GetName(false), "Slot");
    EXPECT_TRUE(copy->IsFilled());
}

TEST_F(OvalCut, TheFileMarkerMeansNoCentre)
{
    const COvalCut undefined;
    const std::string text = WriteCutText(undefined);
    CResultWMessages result;
    auto read = ReadCutText(text, result);
    EXPECT_EQ(result.GetState(), CResult::OK);
    EXPECT_FALSE(dynamic_cast<const COvalCut&>(*read).IsCenterDefined());

    // A file whose oval stands within 0.001 of the marker has no centre, whatever its size.
    const auto near = MakeOval({9999.0005, 9999.0}, 2.0, 1.0, 0.5);
    read = ReadCutText(WriteCutText(*near), result);
    const auto& nearCopy = dynamic_cast<const COvalCut&>(*read);
    EXPECT_EQ(nearCopy.GetDefinitionState(), CPrimativeCut::STATE_NO_CENTRE);
    EXPECT_EQ(nearCopy.GetWidth(), 0.0);
    EXPECT_EQ(nearCopy.GetRotation(), 0.0);

    const auto beside = MakeOval({9999.0, 9999.01}, 2.0, 1.0);
    read = ReadCutText(WriteCutText(*beside), result);
    EXPECT_TRUE(read->IsDefined());
}

TEST_F(OvalCut, BrokenFilesAreErrorsOrMended)
{
    const auto oval = MakeOval({1, 1}, 2.0, 1.0);
    oval->SetName("Slot");
    const std::string text = WriteCutText(*oval);

    // A missing primitive: an error, and the base part is not read.
    COvalCut noOval;
    CResultWMessages result = ReadCutTextInto(noOval, ReplaceText(text, "Oval>", "Ovum>"));
    EXPECT_TRUE(result.Failed());
    EXPECT_EQ(noOval.GetName(false), "Oval");

    COvalCut noData;
    result = ReadCutTextInto(noData, ReplaceText(text, "COvalCutData", "COtherData"));
    EXPECT_TRUE(result.Failed());

    // A negative size is no oval the setters could make: 0 with a warning.
    COvalCut negative;
    result = ReadCutTextInto(negative, ReplaceText(text, "<Width>2</Width>", "<Width>-2</Width>"));
    EXPECT_EQ(result.GetState(), CResult::Warning);
    EXPECT_EQ(negative.GetWidth(), 0.0);
    EXPECT_EQ(negative.GetHeight(), 1.0);
}

}  // namespace
