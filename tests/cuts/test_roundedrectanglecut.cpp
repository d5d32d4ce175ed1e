/*
 * Checks the rounded rectangle cut: how its rounding is limited, offset and dropped, what its
 * handles and layout calls keep, and how its values pass through a file. The fixture builds a
 * rectangle about the origin and fetches its machined outline from a clone. Rounded outlines are
 * checked by measuring each point from an inner box, the rectangle less its corner radius on every
 * side; every outline point lies exactly that radius away from it. Other tests compare written
 * text before and after reading, or replace one value in it.
 */
#include "cuts/linecut.h"
#include "cuts/roundedrectanglecut.h"
#include "cuts/shapecuttestsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace shapecuttest;

class RoundedRectangleCut : public CShapeCutTest
{
  protected:
    static std::unique_ptr<CRoundedRectangleCut> MakeRounded(double width, double height,
                                                             double rounding, double rotation = 0.0)
    {
        auto rounded = std::make_unique<CRoundedRectangleCut>();
        rounded->SetCenter({0, 0});
        rounded->SetWidth(width);
        rounded->SetHeight(height);
        rounded->SetRounding(rounding);
        rounded->SetRotation(rotation);
        return rounded;
    }

    // The outline of the single polygon representation with a location type and offset.
    static CDPoint2DArray MachinedOutline(const CRoundedRectangleCut& cut, int location,
                                          double offset)
    {
        // Location type and offset are written to a clone, because the cut is const and tests use
        // it again afterwards.
        auto copy = cut.Clone();
        copy->GetToolPathConfig().SetLocationType(location);
        copy->GetToolPathConfig().SetOffset(offset);
        CCutRepresentationArray out;
        copy->GetRepresentations(out, EToleranceKind::Fine, false, false);
        const auto polygon = SinglePolygon(out);
        // An ASSERT cannot be used in a function that returns a value, so a missing polygon gives
        // an empty outline, and the callers' checks on the number of points then fail.
        if (polygon == nullptr) return {};
        EXPECT_EQ(polygon->Config.GetLocationType(), CCutToolPathConfig::LOCATION_ON_LINE);
        return OutlineOf(*polygon);
    }
};

TEST_F(RoundedRectangleCut, ANewRoundedRectangleHasNoRounding)
{
    const CRoundedRectangleCut rounded;
    EXPECT_EQ(rounded.GetRounding(), 0.0);
}

TEST_F(RoundedRectangleCut, TheRoundingIsKeptButLimitedByTheSides)
{
    const auto rounded = MakeRounded(4.0, 0.6, 0.5);
    // The getter returns the value as given. The limit applies only when the outline is made, so
    // the full 0.5 is still there if the sides grow later.
    EXPECT_EQ(rounded->GetRounding(), 0.5);

    // Machined on the line, the corners have radius 0.3 (half the height): every point of the
    // outline lies 0.3 from the middle line of the stadium.
    const CDPoint2DArray points =
        MachinedOutline(*rounded, CCutToolPathConfig::LOCATION_ON_LINE, 0.0);
    // Sharp corners would give 5 points and eight arc ends alone give 8, so more than 8 shows that
    // the corners are really divided arcs.
    ASSERT_GT(points.size(), 8U);
    for (const CDPoint2D& p : points)
        EXPECT_NEAR(DistanceFromBox(p, 1.7, 0.0), 0.3, 1e-6);

    // The arc centre is at (1.7, 0). This point is 0.224 from it, within 0.3; the next one is
    // 0.375 away and misses, although it lies inside the 4 by 0.6 rectangle.
    EXPECT_TRUE(rounded->IsHit({1.9, 0.1}));
    EXPECT_FALSE(rounded->IsHit({1.95, 0.28})) << "the rounded corner is cut away";
}

TEST_F(RoundedRectangleCut, ToolOffsetsKeepTheCornersConcentric)
{
    const auto rounded = MakeRounded(2.0, 1.0, 0.2);
    {
        SCOPED_TRACE("outside: offset 0.1 and tool radius 0.125 give corners of 0.425");
        const CDPoint2DArray points =
            MachinedOutline(*rounded, CCutToolPathConfig::LOCATION_OUTSIDE, 0.1);
        ASSERT_GT(points.size(), 8U);
        const CDAxisAlignedRect box(points);
        // Each side moves out by 0.1 + 0.125 = 0.225, so 2 by 1 becomes 2.45 by 1.45.
        EXPECT_NEAR(box.GetWidth(), 2.45, 1e-9);
        EXPECT_NEAR(box.GetHeight(), 1.45, 1e-9);
        // The corners keep their centres at (0.8, 0.3), half the size less the rounding of 0.2,
        // and only their radius grows: 0.2 + 0.225 = 0.425.
        for (const CDPoint2D& p : points)
            EXPECT_NEAR(DistanceFromBox(p, 0.8, 0.3), 0.425, 1e-6);
    }
    {
        SCOPED_TRACE("inside with a tool 0.5 across: a sharp 1.5 by 0.5 rectangle");
        // The tool radius is now 0.25, more than the rounding of 0.2, so nothing of the corner arc
        // is left and the sides meet at a point.
        UsePart(ELengthUnit::Inches, 0.5);
        const auto fresh = MakeRounded(2.0, 1.0, 0.2);
        const CDPoint2DArray points =
            MachinedOutline(*fresh, CCutToolPathConfig::LOCATION_INSIDE, 0.0);
        // Four corners and the first again.
        ASSERT_EQ(points.size(), 5U);
        // Absolute values leave the starting corner and the direction of the outline open.
        for (const CDPoint2D& p : points) {
            EXPECT_NEAR(std::fabs(p.GetX()), 0.75, 1e-12);
            EXPECT_NEAR(std::fabs(p.GetY()), 0.25, 1e-12);
        }
    }
}

TEST_F(RoundedRectangleCut, ATinyRoundingIsThePlainRectangle)
{
    const auto rounded = MakeRounded(2.0, 1.0, 0.005);
    EXPECT_EQ(MachinedOutline(*rounded, CCutToolPathConfig::LOCATION_ON_LINE, 0.0).size(), 5U);
    // With a true radius of 0.005 this point would miss: it is 0.0057 from the arc centre (0.995,
    // 0.495). The hit shows that the hit test ignores the rounding as the outline does.
    EXPECT_TRUE(rounded->IsHit({0.999, 0.499}));

    const CSharedPointerWContainer holder(MakeRounded(2.0, 1.0, 0.005));
    holder->GetCut()->ConvertToLineCuts();
    const auto* line = dynamic_cast<const CLineCut*>(holder->GetCut());
    ASSERT_NE(line, nullptr);
    // Four sides and no corner pieces, where a rounded rectangle with real arcs would have eight.
    EXPECT_EQ(line->GetSegmentCount(), 4);
}

TEST_F(RoundedRectangleCut, OffsetCopiesStayRoundedRectangles)
{
    m_services->currentLayer = 2;
    const struct
    {
        double distance;
        bool inward;
        // Sides change by twice the distance, the rounding by the distance but not below 0: for
        // 0.3 inward, 2 - 0.6 = 1.4, 1 - 0.6 = 0.4 and 0.2 - 0.3 becomes 0. A distance of 0 still
        // gives a copy.
        double width, height, rounding;
    } cases[] = {
        {0.3, true, 1.4, 0.4, 0.0}, {0.3, false, 2.6, 1.6, 0.5}, {0.1, true, 1.8, 0.8, 0.1},
        {0.0, true, 2.0, 1.0, 0.2}, {0.5, true, 0.0, 0.0, 0.0},  // shrunk past its height: nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << (c.inward ? " inward" : " outward"));
        auto rounded = MakeRounded(2.0, 1.0, 0.2, 0.4);
        rounded->GetToolPathConfig().SetUseTabs(true, false);
        CCutArray out;
        // A width of 0 in the table only marks the case where nothing is left. The width itself
        // would still be 2 - 1 = 1 there; it is the height that reaches 0.
        const bool vanishes = c.width == 0.0;
        EXPECT_EQ(rounded->Offset(out, c.distance, c.inward), !vanishes);
        if (vanishes) {
            EXPECT_TRUE(out.empty()) << "nothing empty reaches the tool paths";
            continue;
        }
        ASSERT_EQ(out.size(), 1U);
        const auto& copy = CutAs<CRoundedRectangleCut>(out[0]);
        EXPECT_NEAR(copy.GetWidth(), c.width, 1e-12);
        EXPECT_NEAR(copy.GetHeight(), c.height, 1e-12);
        EXPECT_NEAR(copy.GetRounding(), c.rounding, 1e-12);
        EXPECT_EQ(copy.GetRotation(), 0.4);
        EXPECT_EQ(copy.GetName(false), "Round Rectangle-Offset");
        EXPECT_EQ(copy.GetLayer(), 2);
        EXPECT_TRUE(copy.GetToolPathConfig().GetUseTabs()) << "tabs are kept in every case";
    }
}

TEST_F(RoundedRectangleCut, ClearingTheLayoutKeepsRotationAndRounding)
{
    auto rounded = MakeRounded(2.0, 1.0, 0.2, 0.3);
    // Clearing forgets the centre and both sides. The regular polygon differs here, as it loses
    // its rotation too.
    rounded->ClearDefiningPoints();
    EXPECT_EQ(rounded->GetDefinitionState(), CPrimativeCut::STATE_NO_CENTRE);
    EXPECT_EQ(rounded->GetWidth(), 0.0);
    EXPECT_EQ(rounded->GetHeight(), 0.0);
    EXPECT_EQ(rounded->GetRotation(), 0.3);
    EXPECT_EQ(rounded->GetRounding(), 0.2);
}

// A rounded rectangle without a centre keeps a rotation and a rounding (its layout cleared, or
// both given before the centre); its file gives both back, so the next layout takes them.
TEST_F(RoundedRectangleCut, ACutWithoutACentreReadsBackItsRotationAndRounding)
{
    auto cleared = MakeRounded(2.0, 1.0, 0.2, 0.3);
    cleared->ClearDefiningPoints();
    // This cut never had a centre, while the first one lost its centre; both have to write their
    // rotation and rounding all the same.
    auto unplaced = std::make_unique<CRoundedRectangleCut>();
    unplaced->SetRotation(-2.5);
    unplaced->SetRounding(0.75);
    const struct
    {
        const char* name;
        // The table refers to the two cuts above rather than copying them, so they have to live as
        // long as it does.
        const CRoundedRectangleCut& cut;
    } cases[] = {{"layout cleared", *cleared}, {"given before the centre", *unplaced}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.cut.GetDefinitionState(), CPrimativeCut::STATE_NO_CENTRE);
        const std::string text = WriteText(c.cut);
        CResultWMessages result;
        const auto read = ReadText(text, result);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(result.GetState(), CResult::OK);
        const auto& rounded = dynamic_cast<const CRoundedRectangleCut&>(*read);
        EXPECT_EQ(rounded.GetDefinitionState(), CPrimativeCut::STATE_NO_CENTRE);
        EXPECT_EQ(rounded.GetRotation(), c.cut.GetRotation());
        EXPECT_EQ(rounded.GetRounding(), c.cut.GetRounding());
        // Writing the cut just read must give the same text, which covers every written value, not
        // only the two compared above.
        EXPECT_EQ(WriteText(rounded), text);
    }
}

TEST_F(RoundedRectangleCut, HandlesAreTheCornersWithoutRounding)
{
    auto rounded = MakeRounded(2.0, 1.0, 0.4);
    std::vector<PRIMATIVE_CUT::CControlPoint> handles;
    rounded->GetControlPoints(handles);
    ASSERT_EQ(handles.size(), 2U);
    // The handles sit on the corners of the plain rectangle, where the outline itself does not
    // pass because of the rounding.
    EXPECT_EQ(handles[0].GetPosition(), CDPoint2D(-1, 0.5));
    EXPECT_EQ(handles[1].GetPosition(), CDPoint2D(1, -0.5));
    rounded->MoveControlPoint(handles[1], {3, -2});
    // The upper left corner (-1, 0.5) is held, so the width is 3 + 1 = 4 and the height 0.5 + 2 =
    // 2.5.
    EXPECT_EQ(rounded->GetWidth(), 4.0);
    EXPECT_EQ(rounded->GetHeight(), 2.5);
    EXPECT_EQ(rounded->GetRounding(), 0.4);
}

TEST_F(RoundedRectangleCut, ANegativeRoundingOfAFileBecomesZeroWithAWarning)
{
    // 0.625 is exact in binary, so it is written in just the short form that the replacement below
    // looks for.
    auto rounded = MakeRounded(3.0, 2.0, 0.625, -0.5);
    const std::string text = WriteText(*rounded);
    CResultWMessages result;
    const auto negative =
        ReadText(Replace(text, "<Rounding>0.625</Rounding>", "<Rounding>-4</Rounding>"), result);
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(result.GetState(), CResult::Warning);
    EXPECT_EQ(dynamic_cast<const CRoundedRectangleCut&>(*negative).GetRounding(), 0.0);
}

}  // namespace
