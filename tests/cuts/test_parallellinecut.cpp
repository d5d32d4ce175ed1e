/*
 * Tests of CParallelLineCut, from the lines it builds to its tool paths, offset copies,
 * conversion, handles and file format. One table checks BuildLines against literal coordinates,
 * and the tests of tool paths and conversion then take its lines as their reference. The two ends
 * of the lines are linked while the cut is symmetric, so tests that need different ends clear that
 * setting before anything else. The file tests write a cut as text, change or remove single
 * elements and read the result back.
 */
#include "core/constants.h"
#include "core/xmlmarkup.h"
#include "cuts/framecutsupport.h"
#include "cuts/groupcut.h"
#include "cuts/linecut.h"
#include "cuts/parallellinecut.h"
#include "cuts/shapecuttestsupport.h"
#include "geometry/matrix3dslow.h"
#include "geometry/transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace shapecuttest;

using PRIMATIVE_CUT::CControlPoint;
using END = CParallelLineCut::END_TYPES;

// Only the frame is set by the helper below. The number of lines, the ends and the symmetry stay
// as the constructor leaves them, and several tests count on the five flat, symmetric lines.
class ParallelLineCut : public CShapeCutTest
{
  protected:
    // A defined cut of five horizontal lines with flat ends.
    static std::unique_ptr<CParallelLineCut> MakeLines(const CDPoint2D& centre, double width,
                                                       double height, double rotation = 0.0)
    {
        auto lines = std::make_unique<CParallelLineCut>();
        lines->SetCenter(centre);
        lines->SetWidth(width);
        lines->SetHeight(height);
        lines->SetRotation(rotation);
        return lines;
    }

    static std::vector<CDLine2D> Lines(const CParallelLineCut& cut)
    {
        // These are the lines before the tool's location moves them. They come in a fixed order,
        // from low to high y when horizontal and from low to high x when vertical, before any
        // turn, and the tests compare them by index.
        std::vector<CDLine2D> lines;
        cut.BuildLines(lines, cut.GetFrame());
        return lines;
    }

    static const CCutPolygonRep* PolygonRep(const CCutRepresentationArray& out)
    {
        // ASSERT cannot be used in a function that returns a value, so a wrong count is only
        // recorded here. The result is null for an empty array or another kind of representation,
        // and callers assert on it before use. The pointer belongs to the array and must not
        // outlive it.
        EXPECT_EQ(out.size(), 1U);
        return out.empty() ? nullptr : dynamic_cast<const CCutPolygonRep*>(out[0].get());
    }
};

void ExpectPoint(const CDPoint2D& actual, const CDPoint2D& expected, double tolerance = 1e-6)
{
    // The default tolerance suits expected values written with six decimals. A tolerance of 0
    // demands equal coordinates.
    EXPECT_NEAR(actual.GetX(), expected.GetX(), tolerance);
    EXPECT_NEAR(actual.GetY(), expected.GetY(), tolerance);
}

TEST_F(ParallelLineCut, ANewCutHasFiveSymmetricFlatLines)
{
    const CParallelLineCut cut;
    EXPECT_EQ(cut.GetNumberLines(), 5);
    EXPECT_FALSE(cut.IsVertical());
    EXPECT_EQ(cut.GetLeftEndType(), CParallelLineCut::END_FLAT);
    EXPECT_EQ(cut.GetRightEndType(), CParallelLineCut::END_FLAT);
    EXPECT_TRUE(cut.IsSymmetric());
    EXPECT_EQ(CParallelLineCut::GetEndTypeName(CParallelLineCut::END_FLAT), "Flat");
    EXPECT_EQ(CParallelLineCut::GetEndTypeName(CParallelLineCut::END_CURVE), "Curve");
    EXPECT_EQ(CParallelLineCut::GetEndTypeName(CParallelLineCut::END_ARROW), "Arrow");
}

// One BuildLines case: the settings and the expected lines (left end, right end).
struct CLinesCase
{
    const char* name;
    double width, height, rotation;
    CDPoint2D centre;
    int count;
    bool vertical;
    END leftType;
    // The adjustment is a percentage of half the line's length, so 50 on a line of 4 stands for a
    // depth of 1 before the slight reduction by 1.01.
    int leftAdjustment;
    bool leftInvert;
    END rightType;
    int rightAdjustment;
    bool rightInvert;
    std::vector<std::pair<CDPoint2D, CDPoint2D>> expected;
};

TEST_F(ParallelLineCut, BuildLinesShapesTheEnds)
{
    constexpr END FLAT = CParallelLineCut::END_FLAT;
    constexpr END CURVE = CParallelLineCut::END_CURVE;
    constexpr END ARROW = CParallelLineCut::END_ARROW;
    // The full depth is the adjustment's share of half the length, divided by 1.01: 50 % of 2
    // gives 1 / 1.01 = 0.990099, so the outermost arrow line starts at -2 + 0.990099 = -1.009901.
    // Halfway out an arrow has half of that depth, and a curve about 29.3 % of it (0.289993, so
    // the end is at 1.710007). Inverting takes the depth from the full one, so the middle line is
    // the shortest: 2 - (0.990099 - 0.289993) = 1.299894. Sides of 0.04 still give lines, 0.03
    // gives none.
    const std::vector<CLinesCase> cases = {
        {"arrow left, curve right",
         4,
         2,
         0,
         {0, 0},
         5,
         false,
         ARROW,
         50,
         false,
         CURVE,
         50,
         false,
         {{{-1.009901, -1}, {1.009901, -1}},
          {{-1.504950, -0.5}, {1.710007, -0.5}},
          {{-2, 0}, {2, 0}},
          {{-1.504950, 0.5}, {1.710007, 0.5}},
          {{-1.009901, 1}, {1.009901, 1}}}},
        {"both inverted",
         4,
         2,
         0,
         {0, 0},
         5,
         false,
         ARROW,
         50,
         true,
         CURVE,
         50,
         true,
         {{{-2, -1}, {2, -1}},
          {{-1.504950, -0.5}, {1.299894, -0.5}},
          {{-1.009901, 0}, {1.009901, 0}},
          {{-1.504950, 0.5}, {1.299894, 0.5}},
          {{-2, 1}, {2, 1}}}},
        {"only the right side inverted",
         4,
         2,
         0,
         {0, 0},
         3,
         false,
         CURVE,
         50,
         false,
         CURVE,
         50,
         true,
         {{{-1.009901, -1}, {2, -1}}, {{-2, 0}, {1.009901, 0}}, {{-1.009901, 1}, {2, 1}}}},
        {"vertical, even count, deepest arrow",
         3,
         2,
         0,
         {0, 0},
         4,
         true,
         ARROW,
         100,
         false,
         FLAT,
         0,
         false,
         {{{-1.5, -0.009901}, {-1.5, 1}},
          {{-0.5, -0.669967}, {-0.5, 1}},
          {{0.5, -0.669967}, {0.5, 1}},
          {{1.5, -0.009901}, {1.5, 1}}}},
        {"two lines stay flat",
         4,
         2,
         0,
         {0, 0},
         2,
         false,
         ARROW,
         100,
         false,
         CURVE,
         100,
         true,
         {{{-2, -1}, {2, -1}}, {{-2, 1}, {2, 1}}}},
        {"a rotation of 0.005 is not applied",
         4,
         2,
         0.005,
         {1, 1},
         3,
         false,
         FLAT,
         0,
         false,
         FLAT,
         0,
         false,
         {{{-1, 0}, {3, 0}}, {{-1, 1}, {3, 1}}, {{-1, 2}, {3, 2}}}},
        {"a quarter turn",
         4,
         2,
         1.5707963267948966,
         {1, 1},
         3,
         false,
         FLAT,
         0,
         false,
         FLAT,
         0,
         false,
         {{{2, -1}, {2, 3}}, {{1, -1}, {1, 3}}, {{0, -1}, {0, 3}}}},
        {"sides of exactly 0.04",
         0.04,
         0.04,
         0,
         {0, 0},
         2,
         false,
         FLAT,
         0,
         false,
         FLAT,
         0,
         false,
         {{{-0.02, -0.02}, {0.02, -0.02}}, {{-0.02, 0.02}, {0.02, 0.02}}}},
        {"too low for lines", 5, 0.03, 0, {0, 0}, 5, false, FLAT, 0, false, FLAT, 0, false, {}},
        {"too narrow for lines", 0.03, 5, 0, {0, 0}, 5, true, FLAT, 0, false, FLAT, 0, false, {}},
    };
    for (const CLinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cut = MakeLines(c.centre, c.width, c.height, c.rotation);
        // Symmetry goes first, or each setting of one side would be copied to the other and the
        // cases with unequal ends could not be built.
        cut->SetSymmetric(false);
        cut->SetNumberLines(c.count);
        cut->SetVertical(c.vertical);
        cut->SetLeftEndType(c.leftType);
        cut->SetRightEndType(c.rightType);
        // The depths follow the end types because a flat side accepts no depth: set earlier, they
        // would be lost.
        cut->SetLeftAdjustment(c.leftAdjustment);
        cut->SetRightAdjustment(c.rightAdjustment);
        cut->SetLeftInvert(c.leftInvert);
        cut->SetRightInvert(c.rightInvert);
        const std::vector<CDLine2D> lines = Lines(*cut);
        // This has to stop the test, since the loop below indexes the expected lines by the number
        // of actual ones.
        ASSERT_EQ(lines.size(), c.expected.size());
        for (std::size_t k = 0; k < lines.size(); ++k) {
            SCOPED_TRACE(k);
            ExpectPoint(lines[k].GetStart(), c.expected[k].first);
            ExpectPoint(lines[k].GetEnd(), c.expected[k].second);
        }
    }
}

TEST_F(ParallelLineCut, TheNumberOfLinesStaysWithinItsLimits)
{
    CParallelLineCut cut;
    // More than 1000 lines are cut back to 1000 without complaint, whereas fewer than two trip an
    // assertion in debug builds.
    const struct
    {
        int requested, stored;
    } cases[] = {{2, 2}, {15, 15}, {1000, 1000}, {1001, 1000}};
    for (const auto& c : cases) {
        cut.SetNumberLines(c.requested);
        EXPECT_EQ(cut.GetNumberLines(), c.stored) << c.requested;
    }
    // In a debug build the call runs in a child process that must die, so this cut keeps its 1000
    // lines. With NDEBUG the call runs right here and the count is raised to 2, which is why the
    // checks after it are compiled only then.
    EXPECT_DEBUG_DEATH(cut.SetNumberLines(1), "at least two lines");
#ifdef NDEBUG
    EXPECT_EQ(cut.GetNumberLines(), 2);
    cut.SetNumberLines(-7);
    EXPECT_EQ(cut.GetNumberLines(), 2);
#endif
}

TEST_F(ParallelLineCut, SymmetricSidesFollowEachOther)
{
    CParallelLineCut cut;
    cut.SetLeftEndType(CParallelLineCut::END_ARROW);
    // The depth is limited to 100 before it is copied, so both sides show 100 and not 130.
    cut.SetLeftAdjustment(130);
    EXPECT_EQ(cut.GetLeftEndType(), CParallelLineCut::END_ARROW);
    EXPECT_EQ(cut.GetRightEndType(), CParallelLineCut::END_ARROW);
    EXPECT_EQ(cut.GetLeftAdjustment(), 100);
    EXPECT_EQ(cut.GetRightAdjustment(), 100);
    cut.SetRightInvert(true);
    EXPECT_TRUE(cut.GetLeftInvert());
    // The link works from the right side too: making the right end flat also flattens the left one
    // and clears both depths.
    cut.SetRightEndType(CParallelLineCut::END_FLAT);
    EXPECT_EQ(cut.GetLeftEndType(), CParallelLineCut::END_FLAT);
    EXPECT_EQ(cut.GetLeftAdjustment(), 0) << "a flat side loses its depth";
    EXPECT_EQ(cut.GetRightAdjustment(), 0);

    CParallelLineCut free;
    free.SetSymmetric(false);
    // A depth given to a flat side is dropped, not kept for later. Changing the type to a curve
    // therefore still shows 0 until the depth is set anew.
    free.SetRightAdjustment(40);
    EXPECT_EQ(free.GetRightAdjustment(), 0) << "no depth on a flat side";
    free.SetRightEndType(CParallelLineCut::END_CURVE);
    EXPECT_EQ(free.GetRightAdjustment(), 0) << "it must be set again";
    free.SetRightAdjustment(40);
    EXPECT_EQ(free.GetRightAdjustment(), 40);
    EXPECT_EQ(free.GetLeftEndType(), CParallelLineCut::END_FLAT);
    free.SetRightAdjustment(-5);
    EXPECT_EQ(free.GetRightAdjustment(), 0);

    // The two sides are made different in type, depth and inversion, so that it shows which one
    // wins when symmetry is switched on: the left side overwrites the right.
    free.SetRightAdjustment(40);
    free.SetLeftEndType(CParallelLineCut::END_ARROW);
    free.SetLeftAdjustment(70);
    free.SetLeftInvert(true);
    free.SetSymmetric(false);
    EXPECT_EQ(free.GetRightAdjustment(), 40) << "clearing changes nothing";
    free.SetSymmetric(true);
    EXPECT_EQ(free.GetRightEndType(), CParallelLineCut::END_ARROW);
    EXPECT_EQ(free.GetRightAdjustment(), 70);
    EXPECT_TRUE(free.GetRightInvert());
}

TEST_F(ParallelLineCut, AFrameTooLowForLinesIsDefinedButEmpty)
{
    // Five wide, too low for lines: defined, but nothing to machine, draw or hit.
    const auto flat = MakeLines({0, 0}, 5.0, 0.03);
    // The definition asks for a centre and sides but not for lines. A height of 0.03 is enough for
    // the first and too low for the second.
    EXPECT_TRUE(flat->IsDefined());
    EXPECT_EQ(flat->GetName(true), "Parallel Lines (Empty)");
    EXPECT_TRUE(flat->IsOutlineEmpty());
    EXPECT_FALSE(flat->HitTest({0, 0}));
    // This point lies on the upper edge of the frame, half of 0.03 above the centre. Without lines
    // there is nothing there to hit.
    EXPECT_FALSE(flat->HitTest({0, 0.015}));
}

TEST_F(ParallelLineCut, HitsNearALineInsideTheFrame)
{
    const auto cut = MakeLines({0, 0}, 4.0, 2.0);  // lines at y = -1, -0.5, 0, 0.5, 1
    // A hit needs a line close by and a point inside the frame. (1.5, -0.41) is 0.09 from the line
    // at -0.5 and hits, while (0, 0.25) lies midway between two lines and misses. (2.05, 0) is
    // only 0.05 past the end of the middle line but outside the frame, so it misses as well.
    const struct
    {
        CDPoint2D p;
        bool hit;
    } cases[] = {
        {{0, 0.09}, true},  {{1.5, -0.41}, true},
        {{0, 0.25}, false}, {{0, 1.05}, false},  // beside the outermost line, but outside the frame
        {{2.05, 0}, false}, {{-1.9, -0.95}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p.GetY());
        EXPECT_EQ(cut->HitTest(c.p), c.hit);
    }
    // Each line gives one primitive of the outline, and the frame itself adds none.
    EXPECT_EQ(cut->GetOutline().GetPrimitiveCount(), 5);
}

TEST_F(ParallelLineCut, ToolPathsMoveAcrossTheLines)
{
    // Half of the 0.25 given here and the extra offset of 0.1 set below make up the move of 0.225
    // in the table.
    UsePart(ELengthUnit::Inches, 0.25);
    // Seen from a line's start to its end, inside moves it to the left and outside to the right. A
    // horizontal line runs towards +x, so inside is +y; a vertical one runs towards +y, so inside
    // is -x.
    const struct
    {
        const char* name;
        int location;
        bool vertical;
        double rotation;
        CDPoint2D move;  // for the unrotated cut; turned with the lines otherwise
    } cases[] = {
        {"inside, horizontal", CCutToolPathConfig::LOCATION_INSIDE, false, 0.0, {0, 0.225}},
        {"outside, horizontal", CCutToolPathConfig::LOCATION_OUTSIDE, false, 0.0, {0, -0.225}},
        {"inside, vertical", CCutToolPathConfig::LOCATION_INSIDE, true, 0.0, {-0.225, 0}},
        {"outside, vertical", CCutToolPathConfig::LOCATION_OUTSIDE, true, 0.0, {0.225, 0}},
        {"on the line", CCutToolPathConfig::LOCATION_ON_LINE, false, 0.0, {0, 0}},
        {"inside, turned", CCutToolPathConfig::LOCATION_INSIDE, false, 0.5, {0, 0.225}},
        {"outside, vertical, a quarter turn",
         CCutToolPathConfig::LOCATION_OUTSIDE,
         true,
         kPi / 2.0,
         {0.225, 0}},
        {"inside, a rotation too small to turn",
         CCutToolPathConfig::LOCATION_INSIDE,
         false,
         0.005,
         {0, 0.225}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cut = MakeLines({1, 2}, 4.0, 2.0, c.rotation);
        cut->SetVertical(c.vertical);
        cut->GetToolPathConfig().SetLocationType(c.location);
        cut->GetToolPathConfig().SetOffset(0.1);
        const std::vector<CDLine2D> lines = Lines(*cut);
        // The expected move turns only when the lines do. BuildLines leaves a rotation of 0.005
        // out, so the move has to stay unturned there too, or it would not stand square to the
        // lines.
        const CDPoint2D move =
            std::fabs(c.rotation) > 0.01 ? FRAME_CUT::Turn(c.move, c.rotation) : c.move;

        CCutRepresentationArray out;
        cut->GetRepresentations(out, EToleranceKind::Coarse, false, false);
        const CCutPolygonRep* polygons = PolygonRep(out);
        ASSERT_NE(polygons, nullptr);
        // The move is already in the points. Reporting the original location would make a later
        // step apply it a second time.
        EXPECT_EQ(polygons->Config.GetLocationType(), CCutToolPathConfig::LOCATION_ON_LINE);
        ASSERT_EQ(polygons->Polygons.size(), lines.size());
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const CDPolygonWithHoles& polygon = polygons->Polygons[k];
            // Without forced filling each line is an open path of two points and encloses nothing.
            EXPECT_FALSE(polygon.IsClosed());
            EXPECT_FALSE(polygon.IsFilled());
            const CDPoint2DArray& points = polygon.GetOuter().GetPoints();
            ASSERT_EQ(points.size(), 2U);
            ExpectPoint(points[0], lines[k].GetStart() + move, 1e-12);
            ExpectPoint(points[1], lines[k].GetEnd() + move, 1e-12);
            // The move stands square to the line.
            const CDPoint2D along = lines[k].GetEnd() - lines[k].GetStart();
            EXPECT_NEAR(move.DotProduct(along), 0.0, 1e-12);
        }

        // Raw geometry lies on the lines and keeps the location; forced filling closes them.
        CCutRepresentationArray raw;
        // Both flags are set here: the first fills and closes the lines, the second asks for the
        // geometry without the tool's move.
        cut->GetRepresentations(raw, EToleranceKind::Coarse, true, true);
        const CCutPolygonRep* rawPolygons = PolygonRep(raw);
        ASSERT_NE(rawPolygons, nullptr);
        EXPECT_EQ(rawPolygons->Config.GetLocationType(), c.location);
        ExpectPoint(rawPolygons->Polygons[0].GetOuter().GetPoints()[0], lines[0].GetStart(), 0);
        EXPECT_TRUE(rawPolygons->Polygons[0].IsClosed());
        EXPECT_TRUE(rawPolygons->Polygons[0].IsFilled());
    }
}

TEST_F(ParallelLineCut, OffsetCopiesMoveAcrossTheLines)
{
    // Copies are placed on the services' current layer, and the source cut is never given this
    // one.
    m_services->currentLayer = 5;
    // The copy is the whole cut shifted by the distance of 0.5, with its size unchanged. Inward
    // moves horizontal lines by +0.5 in y; under a quarter turn that becomes -0.5 in x, taking the
    // centre from (1, 1) to (0.5, 1).
    const struct
    {
        const char* name;
        bool vertical, inward;
        double rotation;
        CDPoint2D centre;
    } cases[] = {
        {"outward, vertical", true, false, 0.0, {1.5, 1}},
        {"inward, vertical", true, true, 0.0, {0.5, 1}},
        {"outward, horizontal", false, false, 0.0, {1, 0.5}},
        {"inward, horizontal", false, true, 0.0, {1, 1.5}},
        {"inward, horizontal, a quarter turn", false, true, kPi / 2.0, {0.5, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cut = MakeLines({1, 1}, 4.0, 2.0, c.rotation);
        cut->SetVertical(c.vertical);
        cut->SetNumberLines(7);
        cut->SetLeftEndType(CParallelLineCut::END_CURVE);
        cut->SetLeftAdjustment(30);
        cut->SetName("Grid");
        cut->GetToolPathConfig().SetUseTabs(true, true);
        CCutArray out;
        EXPECT_TRUE(cut->Offset(out, 0.5, c.inward));
        ASSERT_EQ(out.size(), 1U);
        const auto* copy = dynamic_cast<const CParallelLineCut*>(out[0]->GetCut());
        ASSERT_NE(copy, nullptr);
        ExpectPoint(copy->GetCenter(), c.centre, 1e-7);
        EXPECT_EQ(copy->GetWidth(), 4.0);
        EXPECT_EQ(copy->GetRotation(), cut->GetRotation());
        EXPECT_EQ(copy->GetNumberLines(), 7);
        // Only the left side was given a depth of 30. The right one has it through the symmetry,
        // and the copy must carry it as well.
        EXPECT_EQ(copy->GetRightAdjustment(), 30);
        EXPECT_EQ(copy->GetName(false), "Grid-Offset");
        EXPECT_EQ(copy->GetLayer(), 5);
        EXPECT_TRUE(copy->GetToolPathConfig().GetUseTabs());
    }
}

TEST_F(ParallelLineCut, ConversionGivesAGroupOfOpenLineCuts)
{
    // The cut gets a parent of its own so that the test can see the group inherit it.
    const CSharedPointerWContainer parent(std::make_unique<CGroupCut>());
    auto cut = MakeLines({0, 0}, 4.0, 2.0);
    cut->SetName("Grid");
    cut->SetColor(0x00FF00);
    cut->SetLayer(2);
    cut->SetLeftEndType(CParallelLineCut::END_ARROW);
    cut->SetLeftAdjustment(50);
    cut->SetParent(parent);
    // The lines are taken before the cut is moved into its container, for the conversion puts
    // another object in its place.
    const std::vector<CDLine2D> lines = Lines(*cut);
    const CSharedPointerWContainer pointer(std::move(cut));

    // The conversion exchanges the object inside the container. The container stays valid, but the
    // cut has to be fetched from it again, as the next line does.
    pointer->GetCut()->ConvertToLineCuts();
    const auto* group = dynamic_cast<const CGroupCut*>(pointer->GetCut());
    ASSERT_NE(group, nullptr) << "the group takes the cut's place";
    EXPECT_EQ(group->GetName(false), "Group-Grid");
    EXPECT_EQ(group->GetColor(), 0x00FF00);
    EXPECT_EQ(group->GetLayer(), 2);
    EXPECT_TRUE(group->GetParent() == parent);
    ASSERT_EQ(group->GetMemberCount(), 5);
    std::size_t k = 0;
    for (const CSharedPointerWContainer& member : group->GetMemberList()) {
        SCOPED_TRACE(k);
        const auto* line = dynamic_cast<const CLineCut*>(member->GetCut());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetName(false), "Line");
        EXPECT_FALSE(line->IsClosed());
        EXPECT_FALSE(line->IsFilled());
        // The members name the container as their parent, the same one that held the cut before.
        EXPECT_TRUE(line->GetParent() == pointer);
        ASSERT_EQ(line->GetSegmentCount(), 1);
        const auto* segment = dynamic_cast<const CDLine2D*>(line->GetSegments().front().get());
        ASSERT_NE(segment, nullptr);
        // The ends are compared exactly, and in the order of BuildLines: the conversion takes over
        // the shaped lines as they are.
        EXPECT_EQ(segment->GetStart(), lines[k].GetStart());
        EXPECT_EQ(segment->GetEnd(), lines[k].GetEnd());
        ++k;
    }
}

TEST_F(ParallelLineCut, EndHandlesSetTheDepth)
{
    const auto cut = MakeLines({0, 0}, 4.0, 2.0);
    cut->SetSymmetric(false);
    cut->SetLeftEndType(CParallelLineCut::END_ARROW);
    std::vector<CControlPoint> handles;
    cut->GetControlPoints(handles);
    // A flat side has no end handle. With only the left side shaped there are three handles, the
    // end handle coming after the first two.
    ASSERT_EQ(handles.size(), 3U);
    EXPECT_EQ(handles[2].GetIndex(), CParallelLineCut::HANDLE_LEFT_END);
    EXPECT_EQ(handles[2].GetType(), CControlPoint::TYPE_SECONDARY);
    ExpectPoint(handles[2].GetPosition(), {-2, 0});

    // The depth is the distance from the line's end as a percentage of half its length, here 2.
    // Dragging to x = -1 gives 1 / 2 = 50 and ignores y; x = -1.01 gives 49.5, cut down to 49.
    // Beyond either limit the result is 0 or 100, even for 1e300, which no int could hold.
    const struct
    {
        CDPoint2D to;
        int adjustment;
    } cases[] = {{{-1, 0.3}, 50}, {{1, 0}, 100}, {{-3, 0}, 0}, {{-1.01, 0}, 49}, {{1e300, 0}, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.GetX());
        // The same handle with its first position serves every move, so the depth must follow from
        // the target alone.
        cut->MoveControlPoint(handles[2], c.to);
        EXPECT_EQ(cut->GetLeftAdjustment(), c.adjustment);
    }

    cut->SetLeftAdjustment(50);
    cut->SetRightEndType(CParallelLineCut::END_CURVE);
    cut->SetRightAdjustment(25);
    // The vector is reused, and the call replaces its old content: four handles are expected, not
    // three and four more.
    cut->GetControlPoints(handles);
    ASSERT_EQ(handles.size(), 4U);
    // A depth of 50 puts the handle 1 from the left end at -2, and a depth of 25 puts the other
    // 0.5 from the right end at 2.
    ExpectPoint(handles[2].GetPosition(), {-1, 0});
    EXPECT_EQ(handles[3].GetIndex(), CParallelLineCut::HANDLE_RIGHT_END);
    ExpectPoint(handles[3].GetPosition(), {1.5, 0});
    cut->MoveControlPoint(handles[3], {1, 5});
    EXPECT_EQ(cut->GetRightAdjustment(), 50);

    // Vertical lines under a turn: the handle stands on the turned centre line.
    const auto turned = MakeLines({1, 1}, 4.0, 2.0, kPi / 2.0);
    turned->SetVertical(true);
    turned->SetLeftEndType(CParallelLineCut::END_ARROW);
    turned->SetLeftAdjustment(50);
    turned->GetControlPoints(handles);
    ASSERT_EQ(handles.size(), 4U) << "symmetric: both sides shaped";
    // Vertical lines are 2 long here, so a depth of 50 is 0.5 from the lower end, at (0, -0.5)
    // from the centre. The quarter turn takes that to (0.5, 0), hence (1.5, 1).
    ExpectPoint(handles[2].GetPosition(), {1.5, 1});
    // Turned back, the target lies 0.755 below the centre and so 0.245 from the end of a half
    // length of 1. That is 24.5 %, cut down to 24.
    turned->MoveControlPoint(handles[2], {1.755, 1});
    EXPECT_EQ(turned->GetLeftAdjustment(), 24);
}

TEST_F(ParallelLineCut, DraggingACornerKeepsTheSettings)
{
    const auto cut = MakeLines({0, 0}, 4.0, 2.0);
    cut->SetNumberLines(9);
    CControlPoint handle;
    // Index 1 is the corner at (2, -1). The opposite corner (-2, 1) stays in place, so a drag to
    // (3, -2) gives a frame of 5 x 3 about (0.5, -0.5).
    handle.SetIndex(1);
    cut->MoveControlPoint(handle, {3, -2});
    EXPECT_DOUBLE_EQ(cut->GetWidth(), 5.0);
    EXPECT_DOUBLE_EQ(cut->GetHeight(), 3.0);
    ExpectPoint(cut->GetCenter(), {0.5, -0.5}, 1e-12);
    EXPECT_EQ(cut->GetNumberLines(), 9);

    const auto scaled = MakeLines({0, 0}, 1.0, 1.0);
    CMatrix3DSlow matrix;
    // Scale takes both the matrix and the factors, and the two have to describe the same scaling.
    matrix.SetScale2D(CDScale2D(2, 3));
    scaled->Scale(matrix, CDScale2D(2, 3));
    EXPECT_DOUBLE_EQ(scaled->GetWidth(), 2.0);
    EXPECT_DOUBLE_EQ(scaled->GetHeight(), 3.0);
    EXPECT_EQ(Lines(*scaled).size(), 5U);
}

TEST_F(ParallelLineCut, WritesTheSettingsBeforeTheFrame)
{
    const auto cut = MakeLines({1, -2}, 4.0, 2.0, 0.3);
    // The settings differ from the defaults and between the two sides, so a value that is skipped
    // or taken from the wrong side shows up after reading.
    cut->SetSymmetric(false);
    cut->SetNumberLines(8);
    cut->SetVertical(true);
    cut->SetLeftEndType(CParallelLineCut::END_CURVE);
    cut->SetLeftAdjustment(33);
    cut->SetRightEndType(CParallelLineCut::END_ARROW);
    cut->SetRightAdjustment(77);
    cut->SetRightInvert(true);
    cut->SetName("Grid");
    const std::string text = WriteText(*cut);

    CXmlMarkup markup;
    ASSERT_TRUE(markup.SetDocument(text));
    ASSERT_TRUE(markup.FindElement("Root") && markup.EnterElement());
    ASSERT_TRUE(markup.FindElement("NewCut"));
    EXPECT_EQ(markup.GetAttribute("Class"), "CParallelLineCut");
    ASSERT_TRUE(markup.EnterElement() && markup.FindElement("CParallelLineCutData"));
    EXPECT_EQ(markup.GetAttribute("Version"), "1");
    ASSERT_TRUE(markup.EnterElement());
    // The order matters to the reader, which stops at the first missing setting. The settings come
    // first, then the frame, and the data of the base class last.
    const char* order[] = {"NumberLines", "Vertical",       "LeftEndType",     "RightEndType",
                           "Symmetric",   "LeftAdjustment", "RightAdjustment", "LeftInvert",
                           "RightInvert", "Rectangle",      "CBaseCutData"};
    // Each search goes on after the previous hit, so finding them all finds them in order.
    for (const char* element : order)
        EXPECT_TRUE(markup.FindElement(element)) << element;
    EXPECT_NE(text.find("<Vertical>1</Vertical>"), std::string::npos);
    EXPECT_NE(text.find("<RightInvert>1</RightInvert>"), std::string::npos);

    CResultWMessages result;
    const auto read = ReadText(text, result);
    EXPECT_EQ(result.GetState(), CResult::OK);
    const auto* copy = dynamic_cast<const CParallelLineCut*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsSymmetric());
    EXPECT_EQ(copy->GetLeftAdjustment(), 33);
    EXPECT_EQ(copy->GetRightAdjustment(), 77) << "an asymmetric file keeps both sides";
}

TEST_F(ParallelLineCut, AMissingSettingStopsTheReading)
{
    const auto cut = MakeLines({1, 1}, 4.0, 2.0);
    cut->SetNumberLines(9);
    cut->SetVertical(true);
    cut->SetLeftEndType(CParallelLineCut::END_ARROW);
    cut->SetLeftAdjustment(60);
    cut->SetName("Grid");
    // An arrow is written as 2. The text replaced has to match what the writer puts out letter for
    // letter, so a change of the format has to be followed here.
    const std::string text = ReplaceAll(WriteText(*cut), "<LeftEndType>2</LeftEndType>", "");

    CParallelLineCut read;
    const CResultWMessages result = ReadTextInto(read, text);
    EXPECT_TRUE(result.Failed());
    // The number of lines and the direction stand before the gap in the file, so they have been
    // read already.
    EXPECT_EQ(read.GetNumberLines(), 9);
    EXPECT_TRUE(read.IsVertical());
    EXPECT_EQ(read.GetRightEndType(), CParallelLineCut::END_FLAT) << "nothing after the gap";
    EXPECT_EQ(read.GetLeftAdjustment(), 0);
    // The frame and the name come after the gap, which leaves the cut without a centre and with
    // its default name.
    EXPECT_EQ(read.GetDefinitionState(), CPrimativeCut::STATE_NO_CENTRE);
    EXPECT_EQ(read.GetName(false), "Parallel Lines");
}

TEST_F(ParallelLineCut, ValuesOutOfRangeAreMendedWithAWarning)
{
    const auto cut = MakeLines({1, 1}, 4.0, 2.0);
    // The cut is asymmetric so that the right side is read by itself. Otherwise the left side
    // would replace the edited right values.
    cut->SetSymmetric(false);
    cut->SetLeftEndType(CParallelLineCut::END_ARROW);
    cut->SetLeftAdjustment(60);
    const std::string text = WriteText(*cut);
    // Each case spoils one value and the rest must come through unharmed. The exception is an
    // unknown left end type: it becomes flat, and a flat side holds no depth, so the 60 falls to 0
    // with it.
    const struct
    {
        const char* name;
        const char* from;
        const char* to;
        int lines;
        END left, right;
        int leftAdjustment, rightAdjustment;
    } cases[] = {
        {"no lines", "<NumberLines>5<", "<NumberLines>0<", 2, CParallelLineCut::END_ARROW,
         CParallelLineCut::END_FLAT, 60, 0},
        {"one line", "<NumberLines>5<", "<NumberLines>1<", 2, CParallelLineCut::END_ARROW,
         CParallelLineCut::END_FLAT, 60, 0},
        {"a billion lines", "<NumberLines>5<", "<NumberLines>1000000000<", 1000,
         CParallelLineCut::END_ARROW, CParallelLineCut::END_FLAT, 60, 0},
        {"an unknown end type", "<LeftEndType>2<", "<LeftEndType>7<", 5, CParallelLineCut::END_FLAT,
         CParallelLineCut::END_FLAT, 0, 0},
        {"a negative end type", "<RightEndType>0<", "<RightEndType>-1<", 5,
         CParallelLineCut::END_ARROW, CParallelLineCut::END_FLAT, 60, 0},
        {"too deep", "<LeftAdjustment>60<", "<LeftAdjustment>250<", 5, CParallelLineCut::END_ARROW,
         CParallelLineCut::END_FLAT, 100, 0},
        {"negative depth", "<LeftAdjustment>60<", "<LeftAdjustment>-3<", 5,
         CParallelLineCut::END_ARROW, CParallelLineCut::END_FLAT, 0, 0},
        {"depth on a flat side", "<RightAdjustment>0<", "<RightAdjustment>30<", 5,
         CParallelLineCut::END_ARROW, CParallelLineCut::END_FLAT, 60, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CParallelLineCut read;
        const CResultWMessages result = ReadTextInto(read, ReplaceAll(text, c.from, c.to));
        // A value out of range is brought within its limits and reading goes on. Only a missing
        // element makes it fail.
        EXPECT_EQ(result.GetState(), CResult::Warning);
        EXPECT_EQ(read.GetNumberLines(), c.lines);
        EXPECT_EQ(read.GetLeftEndType(), c.left);
        EXPECT_EQ(read.GetRightEndType(), c.right);
        EXPECT_EQ(read.GetLeftAdjustment(), c.leftAdjustment);
        EXPECT_EQ(read.GetRightAdjustment(), c.rightAdjustment);
        std::vector<CDLine2D> lines;
        read.BuildLines(lines, read.GetFrame());
        // The mended cut has to be usable: it builds as many lines as its corrected number, 1000
        // for the file that asked for a billion.
        EXPECT_EQ(lines.size(), static_cast<std::size_t>(c.lines));
    }
}

TEST_F(ParallelLineCut, ASymmetricFileTakesTheRightSideFromTheLeft)
{
    const auto cut = MakeLines({1, 1}, 4.0, 2.0);
    cut->SetLeftEndType(CParallelLineCut::END_CURVE);
    cut->SetLeftAdjustment(40);
    // The symmetric cut writes equal sides, so the right one is changed by hand to an arrow with a
    // depth of 90 to contradict the left.
    const std::string text =
        ReplaceAll(ReplaceAll(WriteText(*cut), "<RightEndType>1<", "<RightEndType>2<"),
                   "<RightAdjustment>40<", "<RightAdjustment>90<");
    CParallelLineCut read;
    // The contradiction is settled in favour of the left side without a warning, since the file
    // itself says that it is symmetric.
    EXPECT_EQ(ReadTextInto(read, text).GetState(), CResult::OK);
    EXPECT_EQ(read.GetRightEndType(), CParallelLineCut::END_CURVE);
    EXPECT_EQ(read.GetRightAdjustment(), 40);
}

}  // namespace
