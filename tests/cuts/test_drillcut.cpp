#include "cuts/drillcut.h"
#include "cuts/shapecuttestsupport.h"
#include "geometry/circle.h"
#include "geometry/line2d.h"
#include "geometry/matrix3dslow.h"
#include "geometry/transforms.h"
#include "support/allocatedbytes.h"
#include "support/recordingcanvas.h"
#include "toolpath/allocationcount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace shapecuttest;

// Inch part; its default tool is a flat end mill 0.25 across (so the tool's cut width is 0.25).
class DrillCut : public CShapeCutTest
{
  protected:
    // A drill cut of the given style placed by its reference point.
    static std::unique_ptr<CDrillCut> MakeDrill(EDrillLayoutStyle style, bool useSpecified,
                                                double diameter, const CDPoint2D& reference)
    {
        auto drill = std::make_unique<CDrillCut>();
        DrillCutData::COptions options = drill->GetOptions();
        options.LayoutStyle = style;
        options.UseSpecified = useSpecified;
        options.Diameter = diameter;
        drill->SetOptions(options);
        drill->SetReferencePoint(reference, false);
        return drill;
    }
    static std::unique_ptr<CDrillCut> MakeGridDrill(int columns, int rows, bool useSpecified,
                                                    double diameter)
    {
        auto drill = std::make_unique<CDrillCut>();
        DrillCutData::COptions options = drill->GetOptions();
        options.LayoutStyle = EDrillLayoutStyle::Grid;
        options.Grid.SetColumnCount(columns);
        options.Grid.SetRowCount(rows);
        options.UseSpecified = useSpecified;
        options.Diameter = diameter;
        drill->SetOptions(options);
        drill->SetReferencePoint({0, 0}, false);
        return drill;
    }
};

TEST_F(DrillCut, ANewCutIsAnUnplacedSingleHoleOfOneInch)
{
    for (const ELengthUnit units : {ELengthUnit::Inches, ELengthUnit::Millimetres}) {
        SCOPED_TRACE(static_cast<int>(units));
        UsePart(units, 0.25);
        const CDrillCut drill;
        EXPECT_EQ(drill.GetName(false), "Drill");
        EXPECT_EQ(drill.GetDefaultName(), "Drill");
        EXPECT_EQ(drill.GetLayoutStyle(), EDrillLayoutStyle::Single);
        EXPECT_FALSE(drill.GetUseSpecified());
        EXPECT_EQ(drill.GetDiameter(), units == ELengthUnit::Inches ? 1.0 : 25.4);
        EXPECT_FALSE(drill.IsDefined());
        EXPECT_EQ(drill.GetName(true), "Drill (Empty)");
        EXPECT_EQ(drill.GetCapabilities(), 0);
        EXPECT_EQ(drill.GetAllowedLocationTypes(), CCutToolPathConfig::LOCATION_ON_LINE);
        EXPECT_TRUE(drill.IsOutlineEmpty());
        CDPoint2D reference(7, 7);
        EXPECT_FALSE(drill.GetReferencePoint(reference));
        EXPECT_EQ(reference, CDPoint2D(7, 7));
    }
}

// A specified hole must be larger than the tool; how much larger is measured in the part's unit.
TEST_F(DrillCut, ASpecifiedDiameterMustExceedTheToolsCutWidth)
{
    const struct
    {
        bool useSpecified;
        double diameter;
        bool defined;
        const char* decorated;
    } cases[] = {
        {true, 0.25, false, "Drill (Empty)"}, {true, 0.25009, false, "Drill (Empty)"},
        {true, 0.2501, true, "Drill"},        {true, 0.5, true, "Drill"},
        {true, 0.1, false, "Drill (Empty)"},  {false, 0.1, true, "Drill"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diameter);
        auto drill = MakeDrill(EDrillLayoutStyle::Single, c.useSpecified, c.diameter, {1, 1});
        EXPECT_EQ(drill->IsHoleSizeValid(), c.defined);
        EXPECT_EQ(drill->IsDefined(), c.defined);
        EXPECT_EQ(drill->GetName(true), c.decorated);
        EXPECT_EQ(drill->CanBeFilled(), c.defined && c.useSpecified);
        EXPECT_EQ(drill->IsOutlineEmpty(), !c.defined);
    }
}

TEST_F(DrillCut, HolesAreOnePatternRepresentationPlungedOrCutRoundByOneCircle)
{
    auto plunged = MakeGridDrill(2, 2, false, 1);
    CCutRepresentationArray out;
    plunged->GetRepresentations(out, EToleranceKind::Fine, false, false);
    ASSERT_EQ(out.size(), 1U);
    const auto pattern = std::dynamic_pointer_cast<const CCutDrillHolesRep>(out[0]);
    ASSERT_NE(pattern, nullptr);
    EXPECT_FALSE(pattern->Round.has_value());
    CDPoint2DArray holes;
    plunged->GetHolePositions(holes);
    CDPoint2DArray patternHoles;
    pattern->Holes.GetAll(patternHoles);
    EXPECT_EQ(patternHoles, holes);
    EXPECT_EQ(pattern->Config.GetLocationType(), CCutToolPathConfig::LOCATION_ON_LINE);

    // Raw geometry is the hole itself, one polygon a hole: a plunged hole is the tool's size, as
    // it is drawn and drilled, not that of the diameter kept for when one is specified.
    out.clear();
    plunged->GetRepresentations(out, EToleranceKind::Fine, false, true);
    ASSERT_EQ(out.size(), 4U);
    const double toolRadius = plunged->GetToolPathConfig().GetToolCutWidth() / 2;
    ASSERT_LT(toolRadius, 0.4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto polygon = std::dynamic_pointer_cast<const CCutPolygonRep>(out[i]);
        ASSERT_NE(polygon, nullptr);
        const CRadialRange range = RadialRange(OutlineOf(*polygon), holes[i]);
        EXPECT_NEAR(range.farthest, toolRadius, 1e-6);
    }

    // Specified holes: the circle the tool's centre follows round the origin, which each hole,
    // in hole order, is cut by moved onto its centre.
    auto specified = MakeGridDrill(3, 1, true, 0.5);
    specified->GetToolPathConfig().SetLocationType(CCutToolPathConfig::LOCATION_ON_LINE);
    specified->SetFilled(true);
    out.clear();
    specified->GetRepresentations(out, EToleranceKind::Fine, false, false);
    ASSERT_EQ(out.size(), 1U);
    const auto round = std::dynamic_pointer_cast<const CCutDrillHolesRep>(out[0]);
    ASSERT_NE(round, nullptr);
    ASSERT_TRUE(round->Round.has_value());
    EXPECT_TRUE(round->Round->IsFilled());
    EXPECT_EQ(round->Config.GetLocationType(), CCutToolPathConfig::LOCATION_ON_LINE);
    const CRadialRange range = RadialRange(round->Round->GetOuter().GetPoints(), CDPoint2D(0, 0));
    EXPECT_NEAR(range.farthest, 0.125, 1e-6);
    EXPECT_GT(range.nearest, 0.12);
    specified->GetHolePositions(holes);
    round->Holes.GetAll(patternHoles);
    EXPECT_EQ(patternHoles, holes);
}

TEST_F(DrillCut, OutlineAndHitTestFollowTheHoleRadius)
{
    auto drill = MakeDrill(EDrillLayoutStyle::Single, false, 1, {1, 2});
    // A plunged hole is as wide as the tool: a circle of 0.125 with its cross, the pattern's one
    // primitive.
    EXPECT_EQ(drill->GetOutline().GetPrimitiveCount(), 1);
    EXPECT_TRUE(drill->IsHit({1.125, 2}));
    EXPECT_FALSE(drill->IsHit({1.13, 2}));
    EXPECT_NEAR(drill->GetAxisAlignedRect().GetWidth(), 0.25, 1e-9);

    // A new tool changes the hole.
    UsePart(ELengthUnit::Inches, 0.5);
    auto wide = MakeDrill(EDrillLayoutStyle::Single, false, 1, {1, 2});
    drill->SetToolPathConfig(wide->GetToolPathConfig(), false);
    EXPECT_TRUE(drill->IsHit({1.24, 2}));
}

// The pattern's outline draws, bounds and picks each hole as the circle and the cross it stands
// for, in the pattern's order, turned grids and rings as upright grids, and moves with the cut.
TEST_F(DrillCut, APatternIsDrawnMeasuredAndPickedHoleByHole)
{
    const CMatrix3DSlow view = ScaleMatrix2D(CDScale2D(40, -40), {0, 0});
    const CDAxisAlignedRect visible(CDPoint2D(-100, -100), CDPoint2D(100, 100));
    auto turned = MakeGridDrill(4, 3, true, 0.5);
    DrillCutData::COptions options = turned->GetOptions();
    options.Grid.SetAngle(0.4);
    turned->SetOptions(options);
    std::vector<std::unique_ptr<CDrillCut>> drills;
    drills.push_back(MakeGridDrill(3, 2, false, 1));
    drills.push_back(std::move(turned));
    drills.push_back(MakeDrill(EDrillLayoutStyle::Radial, true, 0.6, {2, -1}));
    drills.push_back(MakeDrill(EDrillLayoutStyle::Single, false, 1, {-1, 3}));
    for (const auto& drill : drills) {
        SCOPED_TRACE(static_cast<int>(drill->GetLayoutStyle()));
        CDPoint2DArray holes;
        drill->GetHolePositions(holes);
        const double radius = drill->GetHoleRadius();
        // What three shapes a hole draw, bound and pick.
        CRecordingCanvas expected;
        CDPoint2DArray flattened;
        for (const CDPoint2D& hole : holes) {
            const CDCircle circle(hole, radius);
            const CDLine2D across(hole - CDPoint2D(radius / 2, 0), hole + CDPoint2D(radius / 2, 0));
            const CDLine2D up(hole - CDPoint2D(0, radius / 2), hole + CDPoint2D(0, radius / 2));
            for (const CDPrimative2D* shape : {static_cast<const CDPrimative2D*>(&circle),
                                               static_cast<const CDPrimative2D*>(&across),
                                               static_cast<const CDPrimative2D*>(&up)}) {
                EXPECT_TRUE(shape->Draw(&expected, CCanvasPen(), view));
                shape->GetPolygon(flattened, EToleranceKind::Coarse, ELengthUnit::Inches, true);
            }
        }
        CRecordingCanvas drawn;
        EXPECT_TRUE(drill->Draw(&drawn, CCanvasPen(), view, visible));
        ASSERT_EQ(drawn.calls.size(), expected.calls.size());
        for (std::size_t i = 0; i < drawn.calls.size(); ++i) {
            EXPECT_EQ(drawn.calls[i].kind, expected.calls[i].kind) << i;
            EXPECT_EQ(drawn.calls[i].points, expected.calls[i].points) << i;
            EXPECT_EQ(drawn.calls[i].left, expected.calls[i].left) << i;
            EXPECT_EQ(drawn.calls[i].top, expected.calls[i].top) << i;
            EXPECT_EQ(drawn.calls[i].width, expected.calls[i].width) << i;
        }
        const CDAxisAlignedRect box(flattened);
        EXPECT_EQ(drill->GetAxisAlignedRect().GetEdge(CDAxisAlignedRect::EDGE_LEFT),
                  box.GetEdge(CDAxisAlignedRect::EDGE_LEFT));
        EXPECT_EQ(drill->GetAxisAlignedRect().GetEdge(CDAxisAlignedRect::EDGE_TOP),
                  box.GetEdge(CDAxisAlignedRect::EDGE_TOP));
        EXPECT_EQ(drill->GetAxisAlignedRect().GetWidth(), box.GetWidth());
        EXPECT_EQ(drill->GetAxisAlignedRect().GetHeight(), box.GetHeight());
        CDPoint2DArray corners;
        CDPoint2DArray expectedCorners;
        drill->GetBoundingRect().GetCorners(corners);
        CDBoundingRect(flattened).GetCorners(expectedCorners);
        ASSERT_EQ(corners.size(), expectedCorners.size());
        for (std::size_t i = 0; i < corners.size(); ++i)
            EXPECT_TRUE(corners[i].IsNear(expectedCorners[i], 1e-9)) << i;

        // A pick on a hole's circle line takes it; one halfway between two holes' rims does not.
        const CDPoint2D rim = holes.back() + CDPoint2D(radius + 0.004, 0);
        EXPECT_TRUE(drill->IsPicked(rim, 0.005));
        if (holes.size() > 1) {
            const CDPoint2D between = (holes[0] + holes[1]) * 0.5 + CDPoint2D(0.0, 0.01);
            EXPECT_FALSE(drill->IsPicked(between, 0.005));
        }

        // Moved, it draws where the moved holes are.
        drill->Translate(CDDelta2D(1.5, -0.5), false);
        CRecordingCanvas moved;
        EXPECT_TRUE(drill->Draw(&moved, CCanvasPen(), view, visible));
        ASSERT_FALSE(moved.calls.empty());
        EXPECT_NEAR(moved.calls.front().left, expected.calls.front().left + 60, 1);
    }
}

// A hit takes the cut within the hole radius of some hole, a pick also just beyond its line; a
// point between holes or beyond the pattern's last row takes neither. Random points agree with
// every hole asked one by one.
TEST_F(DrillCut, AHitOrPickTakesTheCutAtTheHoleNearThePoint)
{
    auto turned = MakeGridDrill(4, 3, true, 0.5);
    DrillCutData::COptions options = turned->GetOptions();
    options.Grid.SetAngle(0.4);
    turned->SetOptions(options);
    std::vector<std::unique_ptr<CDrillCut>> drills;
    drills.push_back(MakeGridDrill(5, 4, false, 1));
    drills.push_back(std::move(turned));
    drills.push_back(MakeDrill(EDrillLayoutStyle::Radial, true, 0.6, {2, -1}));
    for (const auto& drill : drills) {
        SCOPED_TRACE(static_cast<int>(drill->GetLayoutStyle()));
        CDPoint2DArray holes;
        drill->GetHolePositions(holes);
        ASSERT_GT(holes.size(), 2U);
        const double radius = drill->GetHoleRadius();
        const CDPoint2D last = holes.back();
        const CDPoint2D slant(std::cos(1.0), std::sin(1.0));
        const struct
        {
            const char* name;
            CDPoint2D point;
            bool hit;
            bool picked;
        } cases[] = {
            {"a hole's centre", holes[1], true, true},
            {"inside the last hole", last + slant * (radius * 0.9), true, true},
            {"just beyond its line", last + slant * (radius + 0.004), false, true},
            {"between two holes", (holes[0] + holes[1]) * 0.5 + CDPoint2D(0.0, 0.01), false, false},
            {"a row beyond the last", last + (last - holes[holes.size() - 2]), false, false},
            {"far outside", last + CDPoint2D(50, 50), false, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(drill->IsHit(c.point), c.hit);
            EXPECT_EQ(drill->IsPicked(c.point, 0.005), c.picked);
        }

        const CDAxisAlignedRect box = drill->GetAxisAlignedRect();
        std::mt19937 random(77U);
        std::uniform_real_distribution<double> x(box.GetEdge(CDAxisAlignedRect::EDGE_LEFT) - 0.5,
                                                 box.GetEdge(CDAxisAlignedRect::EDGE_RIGHT) + 0.5);
        std::uniform_real_distribution<double> y(box.GetEdge(CDAxisAlignedRect::EDGE_BOTTOM) - 0.5,
                                                 box.GetEdge(CDAxisAlignedRect::EDGE_TOP) + 0.5);
        for (int i = 0; i < 2000; ++i) {
            const CDPoint2D p(x(random), y(random));
            double nearest = std::numeric_limits<double>::infinity();
            for (const CDPoint2D& hole : holes)
                nearest = std::min(nearest, hole.GetDistance(p));
            // The rim itself is left to the named cases: the flattened bounds cut it.
            if (std::fabs(nearest - radius) < 0.01) continue;
            EXPECT_EQ(drill->IsHit(p), nearest < radius) << p.x << ", " << p.y;
        }
    }
}

// A grid of a million holes is a few numbers in its outline, its copies and its tool-path
// representation, never a shape or a representation a hole: each takes well under a megabyte.
TEST_F(DrillCut, AMillionHolesAreHeldAsTheirPattern)
{
    for (const bool specified : {false, true}) {
        SCOPED_TRACE(specified ? "cut round" : "plunged");
        const std::size_t before = AllocatedBytes();
        auto drill = MakeGridDrill(1000, 1000, specified, 0.5);
        EXPECT_NEAR(drill->GetAxisAlignedRect().GetWidth(), 999 * 1.0 + 2 * drill->GetHoleRadius(),
                    1e-6);
        const std::unique_ptr<CBaseCut> copy = drill->Clone();
        CCutRepresentationArray out;
        copy->GetToolPathRepresentations(out, EToleranceKind::Machine);
        ASSERT_EQ(out.size(), 1U);
        const auto pattern = std::dynamic_pointer_cast<const CCutDrillHolesRep>(out[0]);
        ASSERT_NE(pattern, nullptr);
        EXPECT_EQ(pattern->Holes.GetCount(), 1'000'000U);
        EXPECT_EQ(pattern->Round.has_value(), specified);
        EXPECT_LT(AllocatedBytes() - before, std::size_t{1} << 20);
    }
}

// A pattern's area is the sum of its raw polygons' areas, each hole counted whole where holes
// overlap, as summing every hole's polygon gives it; a grid of a million holes answers without a
// polygon a hole.
TEST_F(DrillCut, AnAreaIsEveryHolesPolygonSummedWithoutMakingThem)
{
    auto overlapping = MakeGridDrill(3, 2, true, 1.5);
    auto unplaced = std::make_unique<CDrillCut>();
    const struct
    {
        const char* name;
        std::unique_ptr<CDrillCut> drill;
    } cases[] = {
        {"a grid of specified holes", MakeGridDrill(3, 2, true, 0.5)},
        {"a plunged grid", MakeGridDrill(4, 3, false, 1)},
        {"overlapping holes", std::move(overlapping)},
        {"a ring", MakeDrill(EDrillLayoutStyle::Radial, true, 0.6, {2, -1})},
        {"a single plunged hole", MakeDrill(EDrillLayoutStyle::Single, false, 1, {-1, 3})},
        {"an undefined cut", std::move(unplaced)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CCutPolygonRep> representations;
        c.drill->GetPolygonRepresentations(representations, EToleranceKind::Coarse, true);
        double summed = 0.0;
        for (const CCutPolygonRep& representation : representations)
            for (const CDPolygonWithHoles& polygon : representation.Polygons)
                summed += polygon.GetArea();
        EXPECT_NEAR(c.drill->GetArea(), summed, 1e-9 * std::max(1.0, summed));
    }

    auto million = MakeGridDrill(1000, 1000, true, 0.5);
    const double one = MakeDrill(EDrillLayoutStyle::Single, true, 0.5, {0, 0})->GetArea();
    const CAllocationCount count;
    EXPECT_NEAR(million->GetArea(), 1e6 * one, 1e-9 * 1e6 * one);
    EXPECT_LT(count.GetPeak(), std::size_t{1} << 20);
}

// A paint draws the holes in view, hole by hole while they can be told apart on the screen, and
// the area the pattern covers in a few calls where they cannot or are too many: a grid of a
// million holes costs what the screen shows, not what the grid holds. The area reads as an area of
// holes, not as a profile: shaded in the pen's colour under its outline. A selected pattern is
// drawn the same way with its own pen.
TEST_F(DrillCut, APaintDrawsTheHolesInViewOrTheAreaTheyCover)
{
    auto upright = MakeGridDrill(1000, 1000, false, 1);
    auto turned = MakeGridDrill(1000, 1000, true, 0.5);
    DrillCutData::COptions options = turned->GetOptions();
    options.Grid.SetAngle(0.4);
    turned->SetOptions(options);
    auto ring = MakeDrill(EDrillLayoutStyle::Radial, false, 1, {0, 0});
    options = ring->GetOptions();
    options.Radial.SetCount(5000);
    options.Radial.SetRadius(500.0);
    ring->SetOptions(options);
    auto centred = MakeDrill(EDrillLayoutStyle::Radial, false, 1, {0, 0});
    options.Radial.SetIncludeCenter(true);
    centred->SetOptions(options);
    const CCanvasPen selected{0xffff0000, 2.0f, ECanvasDash::Dot};
    // The whole grid (1,000 units across) in 1,000 pixels: a hole is a fraction of a pixel.
    const CMatrix3DSlow fit = ScaleMatrix2D(CDScale2D(1.0, -1.0), {0, 0});
    const CDAxisAlignedRect all(CDPoint2D(-600, -600), CDPoint2D(600, 600));
    // Twenty pixels a unit over a view 40 units across round the grid's first hole: some hundreds
    // of holes, each a few pixels across.
    const CMatrix3DSlow near = ScaleMatrix2D(CDScale2D(20.0, -20.0), {0, 0});
    const CDAxisAlignedRect few(CDPoint2D(-20, -20), CDPoint2D(20, 20));
    const struct
    {
        const char* name;
        const CDrillCut& drill;
        const CMatrix3DSlow& view;
        const CDAxisAlignedRect& visible;
        std::size_t most;
        // Whether it is drawn as its area, one shaded call among them.
        bool area;
    } cases[] = {
        {"an upright grid fitted", *upright, fit, all, 1 + 4, true},
        {"a turned grid fitted", *turned, fit, all, 1 + 4, true},
        {"a ring fitted", *ring, fit, all, 1 + 2, true},
        {"a ring and its centre fitted", *centred, fit, all, 1 + 2 + 3, true},
        {"an upright grid near", *upright, near, few, 3 * 43 * 43, false},
        {"a turned grid near", *turned, near, few, 3 * 60 * 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const CCanvasPen& pen : {CCanvasPen(), selected}) {
            CRecordingCanvas canvas;
            EXPECT_TRUE(c.drill.Draw(&canvas, pen, c.view, c.visible));
            EXPECT_GT(canvas.calls.size(), 0U);
            EXPECT_LE(canvas.calls.size(), c.most);
            std::size_t shades = 0;
            for (const CCanvasCall& call : canvas.calls) {
                if (call.kind != CCanvasCall::EKind::FillContours) {
                    EXPECT_EQ(call.pen, pen);
                    continue;
                }
                ++shades;
                // The pen's colour, with what lies beneath showing through.
                EXPECT_EQ(call.brush.argb & 0xffffffU, pen.argb & 0xffffffU);
                EXPECT_GT(call.brush.argb >> 24, 0U);
                EXPECT_LT(call.brush.argb >> 24, 0xffU);
            }
            EXPECT_EQ(shades, c.area ? 1U : 0U);
            // Shaded first, so that the outline shows over the shade.
            if (c.area) {
                EXPECT_EQ(canvas.calls.front().kind, CCanvasCall::EKind::FillContours);
            }
        }
    }

    // Near, every hole whose circle meets the view is among them.
    CRecordingCanvas canvas;
    EXPECT_TRUE(upright->Draw(&canvas, CCanvasPen(), near, few));
    std::size_t circles = 0;
    for (const CCanvasCall& call : canvas.calls)
        circles += call.kind == CCanvasCall::EKind::Ellipse ? 1 : 0;
    CDPoint2DArray holes;
    upright->GetHolePositions(holes);
    const double radius = upright->GetHoleRadius();
    const auto inView = std::count_if(holes.begin(), holes.end(), [&](const CDPoint2D& hole) {
        return std::fabs(hole.x) <= 20 + radius && std::fabs(hole.y) <= 20 + radius;
    });
    EXPECT_EQ(circles, static_cast<std::size_t>(inView));

    // Fitted, the grid reads as the rectangle round its holes' circles, shaded and outlined: the
    // shade's corners and the outline's ends on the edges of the grid's box (a pixel a unit, y
    // turned down).
    canvas.calls.clear();
    EXPECT_TRUE(upright->Draw(&canvas, CCanvasPen(), fit, all));
    ASSERT_EQ(canvas.calls.size(), 5U);
    ASSERT_EQ(canvas.calls.front().kind, CCanvasCall::EKind::FillContours);
    ASSERT_EQ(canvas.calls.front().contours.size(), 1U);
    EXPECT_EQ(canvas.calls.front().contours.front().size(), 4U);
    const CDAxisAlignedRect box = upright->GetAxisAlignedRect();
    const auto onEdge = [](double at, double low, double high) {
        return std::min(std::fabs(at - low), std::fabs(at - high)) <= 1.0;
    };
    const auto onTheBox = [&](const CCanvasPoint& end) {
        EXPECT_TRUE(onEdge(end.x, box.GetEdge(CDAxisAlignedRect::EDGE_LEFT),
                           box.GetEdge(CDAxisAlignedRect::EDGE_RIGHT)))
            << end.x;
        EXPECT_TRUE(onEdge(-end.y, box.GetEdge(CDAxisAlignedRect::EDGE_BOTTOM),
                           box.GetEdge(CDAxisAlignedRect::EDGE_TOP)))
            << end.y;
    };
    for (const CCanvasPoint& corner : canvas.calls.front().contours.front())
        onTheBox(corner);
    for (std::size_t k = 1; k < canvas.calls.size(); ++k) {
        EXPECT_EQ(canvas.calls[k].kind, CCanvasCall::EKind::Line);
        for (const CCanvasPoint& end : canvas.calls[k].points)
            onTheBox(end);
    }

    // A ring reads as its annulus: the shade between the circles through its holes' outer and
    // inner edges, each within a pixel.
    canvas.calls.clear();
    EXPECT_TRUE(ring->Draw(&canvas, CCanvasPen(), fit, all));
    ASSERT_FALSE(canvas.calls.empty());
    ASSERT_EQ(canvas.calls.front().contours.size(), 2U);
    const double hole = ring->GetHoleRadius();
    for (const double expected : {500.0 + hole, 500.0 - hole}) {
        const auto& contour =
            canvas.calls.front().contours[expected > 500.0 ? std::size_t{0} : std::size_t{1}];
        EXPECT_GE(contour.size(), 8U);
        for (const CCanvasPoint& point : contour)
            EXPECT_NEAR(std::hypot(point.x, point.y), expected, 1.5);
    }
}

TEST_F(DrillCut, GuidesShowTheGridsRectangleAndTheRingsCircle)
{
    const CMatrix3DSlow view;
    const CDAxisAlignedRect visible(CDPoint2D(-100, -100), CDPoint2D(100, 100));
    CCanvasPen guidePen;
    guidePen.argb = 0xff00ff00;
    const auto guideCalls = [&](const CDrillCut& drill) {
        CRecordingCanvas canvas;
        EXPECT_TRUE(drill.DrawLayoutGuides(&canvas, CCanvasPen(), guidePen, view, visible));
        std::vector<CCanvasCall> guides;
        for (const CCanvasCall& call : canvas.calls)
            if (call.pen == guidePen) guides.push_back(call);
        return guides;
    };
    const std::vector<CCanvasCall> grid = guideCalls(*MakeGridDrill(3, 2, false, 1));
    ASSERT_EQ(grid.size(), 4U);
    for (const CCanvasCall& edge : grid)
        EXPECT_EQ(edge.kind, CCanvasCall::EKind::Line);
    EXPECT_TRUE(guideCalls(*MakeGridDrill(1, 1, false, 1)).empty());
    EXPECT_TRUE(guideCalls(*MakeDrill(EDrillLayoutStyle::Single, false, 1, {0, 0})).empty());
    const std::vector<CCanvasCall> ring =
        guideCalls(*MakeDrill(EDrillLayoutStyle::Radial, false, 1, {0, 0}));
    ASSERT_EQ(ring.size(), 1U);
    EXPECT_EQ(ring[0].kind, CCanvasCall::EKind::Ellipse);
}

TEST_F(DrillCut, CapabilitiesFollowThePattern)
{
    constexpr int kBase = CBaseCut::CAPABILITY_MOVE_AND_SIZE | CBaseCut::CAPABILITY_DIRECT_REPAINT;
    constexpr int kUniform = CBaseCut::CAPABILITY_SCALE_UNIFORM;
    constexpr int kRotate = CBaseCut::CAPABILITY_ROTATE;
    constexpr int kAlongX = CBaseCut::CAPABILITY_STRAIGHT_LINES;
    constexpr int kAlongY = CBaseCut::CAPABILITY_SCALE_ONE_AXIS;
    const struct
    {
        const char* name;
        std::function<std::unique_ptr<CDrillCut>()> make;
        int capabilities;
    } cases[] = {
        {"single plunged",
         [] {
             return MakeDrill(EDrillLayoutStyle::Single, false, 1, {0, 0});
         },
         kBase},
        {"single specified",
         [] {
             return MakeDrill(EDrillLayoutStyle::Single, true, 1, {0, 0});
         },
         kBase | kUniform},
        {"grid 3 by 1", [] { return MakeGridDrill(3, 1, false, 1); }, kBase | kRotate | kAlongX},
        {"grid 1 by 3", [] { return MakeGridDrill(1, 3, false, 1); }, kBase | kRotate | kAlongY},
        {"grid 1 by 1", [] { return MakeGridDrill(1, 1, false, 1); }, kBase},
        {"grid 2 by 2 specified", [] { return MakeGridDrill(2, 2, true, 1); },
         kBase | kRotate | kUniform | kAlongX | kAlongY},
        {"turned grid",
         [] {
             auto drill = MakeGridDrill(2, 2, false, 1);
             drill->Rotate(CMatrix3DSlow(), 0.5);
             return drill;
         },
         kBase | kRotate | kUniform},
        {"ring",
         [] {
             return MakeDrill(EDrillLayoutStyle::Radial, false, 1, {0, 0});
         },
         kBase | kRotate | kUniform},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.make()->GetCapabilities(), c.capabilities);
    }
}

TEST_F(DrillCut, RotatingAndScalingChangeThePatternNotItsPlace)
{
    // One hole stays where it is.
    auto single = MakeDrill(EDrillLayoutStyle::Single, true, 0.5, {1, 1});
    single->Rotate(RotationMatrix(1.0, {0, 0}), 1.0);
    CDPoint2DArray holes;
    single->GetHolePositions(holes);
    EXPECT_EQ(holes.front(), CDPoint2D(1, 1));
    // Its specified diameter grows by the larger factor.
    single->Scale(ScaleMatrix2D(CDScale2D(1, 3), {1, 1}), CDScale2D(1, 3));
    EXPECT_DOUBLE_EQ(single->GetDiameter(), 1.5);

    // A grid anchored top left turns about that corner.
    auto grid = MakeGridDrill(2, 2, false, 1);
    grid->Rotate(RotationMatrix(0.5, {5, 5}), 0.5);
    CDPoint2D reference;
    ASSERT_TRUE(grid->GetReferencePoint(reference));
    EXPECT_NEAR(reference.GetX(), 0.0, 1e-12);
    EXPECT_NEAR(reference.GetY(), 0.0, 1e-12);
    EXPECT_NEAR(grid->GetOptions().Grid.GetAngle(), 0.5, 1e-12);

    // Spacings scale only along an axis with several holes; the hole size stays.
    auto row = MakeGridDrill(3, 1, true, 0.5);
    row->Scale(ScaleMatrix2D(CDScale2D(2, 2), {0, 0}), CDScale2D(2, 2));
    EXPECT_EQ(row->GetOptions().Grid.GetColumnSpacing(), 2.0);
    EXPECT_EQ(row->GetOptions().Grid.GetRowSpacing(), 1.0);
    EXPECT_EQ(row->GetDiameter(), 0.5);

    auto ring = MakeDrill(EDrillLayoutStyle::Radial, false, 1, {0, 0});
    ring->Scale(ScaleMatrix2D(CDScale2D(0.5, 3), {0, 0}), CDScale2D(0.5, 3));
    EXPECT_EQ(ring->GetOptions().Radial.GetRadius(), 3.0);

    // An undefined cut ignores every change.
    auto undefined = MakeDrill(EDrillLayoutStyle::Single, true, 0.1, {1, 1});
    undefined->Translate(CDDelta2D(1, 1), false);
    undefined->Mirror(EMirrorAxis::Vertical, {0, 0});
    undefined->GetHolePositions(holes);
    EXPECT_EQ(holes.front(), CDPoint2D(1, 1));
}

TEST_F(DrillCut, SetOptionsTakesOnlyTheLayoutOfTheNewStyle)
{
    auto drill = MakeGridDrill(4, 2, false, 1);
    DrillCutData::COptions options = drill->GetOptions();
    options.LayoutStyle = EDrillLayoutStyle::Radial;
    options.Grid.SetColumnCount(9);
    options.Radial.SetCount(7);
    options.Radial.SetReferencePoint({3, 3});
    drill->SetOptions(options);
    EXPECT_EQ(drill->GetOptions().Grid.GetColumnCount(), 4) << "the grid keeps its value";
    EXPECT_EQ(drill->GetOptions().Radial.GetCount(), 7);
    CDPoint2DArray holes;
    drill->GetHolePositions(holes);
    EXPECT_EQ(holes.size(), 7U);
}

// ---------------------------------------------------------------------------------------------
// Files

TEST_F(DrillCut, WritesTheGoldenFileAndReadsItBackByteForByte)
{
    auto drill = MakeGridDrill(3, 2, true, 0.375);
    DrillCutData::COptions options = drill->GetOptions();
    options.Grid.SetAngle(0.25);
    options.Grid.SetColumnSpacing(0.75);
    drill->SetOptions(options);
    drill->SetName("Bolt holes");
    drill->SetColor(0x00336699);
    drill->SetLayer(2);
    const std::string written = WriteText(*drill);
    EXPECT_EQ(written, GoldenText("drillcut.xml", written));

    CResultWMessages result;
    const std::unique_ptr<CBaseCut> read = ReadText(written, result);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(result.GetState(), CResult::OK);
    EXPECT_EQ(WriteText(*read), written);
    const auto& readDrill = dynamic_cast<const CDrillCut&>(*read);
    EXPECT_TRUE(readDrill.GetUseSpecified());
    EXPECT_EQ(readDrill.GetDiameter(), 0.375);
    CDPoint2DArray expected;
    CDPoint2DArray holes;
    drill->GetHolePositions(expected);
    readDrill.GetHolePositions(holes);
    EXPECT_EQ(holes, expected);
    // Only the active layout is stored: the others come back with their defaults.
    EXPECT_FALSE(readDrill.GetOptions().Radial.IsPositionSet());
    EXPECT_EQ(readDrill.GetOptions().Radial.GetCount(), 4);
    EXPECT_FALSE(readDrill.GetOptions().Single.IsPositionSet());

    for (const EDrillLayoutStyle style : {EDrillLayoutStyle::Single, EDrillLayoutStyle::Radial}) {
        SCOPED_TRACE(static_cast<int>(style));
        auto other = MakeDrill(style, false, 1, {0.5, -0.5});
        const std::string text = WriteText(*other);
        const std::unique_ptr<CBaseCut> back = ReadText(text, result);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(result.GetState(), CResult::OK);
        EXPECT_EQ(WriteText(*back), text);
    }
}

TEST_F(DrillCut, BrokenFilesAreReportedAndLimited)
{
    const std::string text = WriteText(*MakeGridDrill(3, 2, true, 0.375));

    // An unknown layout style names the data element.
    CResultWMessages result;
    std::unique_ptr<CBaseCut> read = ReadText(
        Replace(text, "<LayoutStyle>1</LayoutStyle>", "<LayoutStyle>5</LayoutStyle>"), result);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(result.GetState(), CResult::Error);
    ASSERT_EQ(result.GetErrors().size(), 1U);
    EXPECT_EQ(result.GetErrors()[0],
              "In drill type cut, layout style informatino missing. : CDrillCutData");

    // A billion holes in a cut file become the largest pattern allowed, with a warning.
    read = ReadText(Replace(text, "<Count>3</Count>", "<Count>1000000000</Count>"), result);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(result.GetState(), CResult::Warning);
    EXPECT_EQ(dynamic_cast<const CDrillCut&>(*read).GetOptions().Grid.GetColumnCount(), 5000);

    // A negative diameter becomes 0 (and the cut undefined) with a warning.
    read = ReadText(Replace(text, "0.375</Diameter>", "-2</Diameter>"), result);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(result.GetState(), CResult::Warning);
    EXPECT_EQ(dynamic_cast<const CDrillCut&>(*read).GetDiameter(), 0.0);
    EXPECT_FALSE(read->IsDefined());

    // A missing layout is an error without a message of its own.
    const auto start = text.find("<LayoutData>");
    const auto end = text.find("</LayoutData>");
    ASSERT_NE(start, std::string::npos);
    std::string noLayout = text;
    noLayout.erase(start, end + 13 - start);
    read = ReadText(noLayout, result);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(result.GetState(), CResult::Error);
}

}  // namespace
