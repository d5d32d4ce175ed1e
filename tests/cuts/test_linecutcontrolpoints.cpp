// The handles of a line cut's segments: hit testing of a set, filling the sets from the contour,
// and moving one point while the contour stays joined and smooth joints stay smooth.
#include "cuts/linecutcontrolpoints.h"
#include "linecutfixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace LINE_CUT_TEST;
using LINE_CUT::CControlPointSet;
using LINE_CUT::CControlPointSetList;

namespace {

class ControlPoints : public CLineCutTest
{
  protected:
    // The sets of the cut with point `point` of set `set` selected.
    static CControlPointSetList Selected(const CLineCut& cut, std::size_t set, int point)
    {
        // The control sets hold the handles as well as the anchors, so a point number here can
        // also mean a spline handle or an arc's apex.
        CControlPointSetList sets;
        EXPECT_TRUE(cut.GetControlPointSets(sets, false));
        sets[set].SetPointFlags(point, 1U);
        return sets;
    }
    static CDCubicSpline& SplineAt(CLineCut& cut, int index)
    {
        // The index must name a spline, because the pointer cast gives null for other segment
        // kinds. The reference is not const, since it comes from the cut's own modifiable segment
        // list.
        return *dynamic_cast<CDCubicSpline*>(std::next(cut.GetSegments().begin(), index)->get());
    }
};

TEST_F(ControlPoints, HandleSizesFollowTheScreenHeight)
{
    struct CCase
    {
        int screenHeight;
        int drawSize;
        int hitSize;
    };
    // 601 and 600 sit on either side of the switch: a height of 600 already gets the small
    // handles.
    for (const CCase& c : {CCase{768, 15, 8}, CCase{601, 15, 8}, CCase{600, 11, 6}}) {
        SCOPED_TRACE(c.screenHeight);
        // Changed before the handle set is created, so the test holds whether a set reads the
        // height at construction or later.
        m_services->screenHeight = c.screenHeight;
        CControlPointSet set;
        set.SetCount(2);
        set.SetScreenPoint({100, 50}, 0);
        EXPECT_EQ(set.GetPointRect(0).right - set.GetPointRect(0).left, c.drawSize);
        // Integer division puts the odd pixel to the right: a size of 15 around 100 spans 93 to
        // 108, and 11 spans 95 to 106.
        EXPECT_EQ(set.GetPointRect(0).left, 100 - c.drawSize / 2);
        const int half = c.hitSize / 2;
        EXPECT_TRUE(set.HitTestPoint({100 - half, 50 - half}, 0));
        // The clickable area is smaller than the drawn one. With a hit size of 8 it covers 96 to
        // 103 horizontally, so 103 is the last hit and 104 the first miss.
        EXPECT_TRUE(set.HitTestPoint({100 + half - 1, 50 + half - 1}, 0));
        EXPECT_FALSE(set.HitTestPoint({100 + half, 50}, 0)) << "right edge excluded";
        EXPECT_FALSE(set.HitTestPoint({100, 50 - half - 1}, 0));
    }
}

TEST_F(ControlPoints, HitTestPrefersTheHigherPointAndSkipsWhatIsNotShown)
{
    CControlPointSet set;
    set.SetCount(4);
    for (int i = 0; i < 4; ++i)
        set.SetScreenPoint({10 + i * 2, 10}, i);  // overlapping rectangles
    // The centres are at x 10, 12, 14 and 16. With a hit size of 8, point 3 covers 12 to 19 and
    // just reaches the probe, so it wins over point 1, whose centre is exactly there.
    EXPECT_EQ(set.HitTest({12, 10}, false), 3);
    // Moves the other three points away, so that point 0 is the one candidate left at (10, 10).
    set.SetScreenPoint({200, 200}, 1);
    set.SetScreenPoint({100, 100}, 2);
    set.SetScreenPoint({100, 100}, 3);
    EXPECT_EQ(set.HitTest({10, 10}, false), 0);
    EXPECT_EQ(set.HitTest({10, 10}, true), -1) << "skipFirst never answers point 0";
    set.SetCount(2);
    // Points 2 and 3 were placed at (100, 100) earlier. Lowering the count hides them without
    // moving them, so the hit test has to respect the count and not just the rectangles.
    EXPECT_EQ(set.HitTest({100, 100}, false), -1) << "a hidden handle keeps its old rectangle";
    EXPECT_EQ(set.HitTest({200, 200}, true), 1);
    EXPECT_EQ(set.GetPointImage(0), LINE_CUT::EHandleImage::Anchor);
    set.SetPointFlags(0, 1U);
    EXPECT_EQ(set.GetPointImage(0), LINE_CUT::EHandleImage::Selected);
    // The image depends on the point's number and selection flag; point 2 still answers as a
    // handle although the count is now 2.
    EXPECT_EQ(set.GetPointImage(2), LINE_CUT::EHandleImage::Handle);
}

TEST_F(ControlPoints, SetsDescribeEverySegmentKind)
{
    CLineCut cut;
    // The segments form one chain along the x axis, each starting where the previous one ends. The
    // two splines differ in their end flag: the one smooth at both ends reports type 3, the other
    // type 4.
    ASSERT_TRUE(cut.AddSegment(CDLine2D({0, 0}, {2, 0}), false, false));
    ASSERT_TRUE(cut.AddSegment(CDArc2D({2, 0}, {4, 0}, 1.0), false, false));
    ASSERT_TRUE(cut.AddSegment(StraightSpline({4, 0}, {7, 0}, true, true), false, true));
    ASSERT_TRUE(cut.AddSegment(StraightSpline({7, 0}, {10, 0}, true, false), false, true));
    CControlPointSetList sets;
    ASSERT_TRUE(cut.GetControlPointSets(sets, false));
    ASSERT_EQ(sets.size(), 4U);
    const int types[] = {1, 2, 3, 4};
    // A line has its two ends, an arc adds its apex, and a spline adds two handles.
    const int counts[] = {2, 3, 4, 4};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(sets[i].GetType(), types[i]);
        EXPECT_EQ(sets[i].GetCount(), counts[i]);
        EXPECT_EQ(sets[i].GetSegmentIndex(), static_cast<int>(i));
    }
    EXPECT_NEAR(sets[1].GetPositions()[2].GetDistance({3, 0}), 1.0, 1e-6) << "the arc's apex";
    // Together with the distance of 1 from (3, 0), this pins the apex to (3, 1) or (3, -1),
    // whichever side the arc bulges to.
    EXPECT_NEAR(sets[1].GetPositions()[2].GetX(), 3.0, 1e-6);
    EXPECT_TRUE(Near(sets[2].GetPositions()[1], {7, 0})) << "a spline's fourth point is point 1";
    // The ends come first in a set and the handles after them, so points 0 and 1 are anchors for
    // every segment kind. Code that goes from a set to a spline's own points has to translate the
    // numbers.
    EXPECT_TRUE(Near(sets[2].GetPositions()[2], {5, 0})) << "its second point is point 2";

    // With true the list holds the last segment alone. Its position in the list is then 0 while
    // its segment index is still 3, so the two must not be mixed up.
    ASSERT_TRUE(cut.GetAnchorPointSets(sets, true));
    ASSERT_EQ(sets.size(), 1U);
    EXPECT_EQ(sets[0].GetCount(), 2);
    EXPECT_EQ(sets[0].GetSegmentIndex(), 3);
    CLineCut empty;
    EXPECT_FALSE(empty.GetControlPointSets(sets, false));
    // The list still held a set from the call before, so a failed call has to clear it rather than
    // leave old handles behind.
    EXPECT_TRUE(sets.empty());
}

TEST_F(ControlPoints, MovingAnAnchorCarriesTheNeighbourAndItsHandle)
{
    CLineCut cut;
    ASSERT_TRUE(cut.AddSegment(CDLine2D({0, 0}, {2, 0}), false, false));
    ASSERT_TRUE(cut.AddSegment(StraightSpline({2, 0}, {5, 0}, true, true), false, true));
    // Point 1 of the line's set is the joint at (2, 0), which is also the spline's start.
    CControlPointSetList sets = Selected(cut, 0, 1);
    // An arbitrary screen position that serves as a marker: refreshing the sets after the move
    // must not reset it.
    sets[0].SetScreenPoint({7, 9}, 1);
    cut.MoveControlPoint(sets, sets[0], {2, 1});
    const CDCubicSpline& spline = SplineAt(cut, 1);
    EXPECT_TRUE(Near(spline.GetPoints()[0], {2, 1}));
    // The handle started at (3, 0) and shifts by the same (0, 1) as its anchor, which keeps the
    // spline's direction at the joint.
    EXPECT_TRUE(Near(spline.GetPoints()[1], {3, 1})) << "the start handle moved along";
    ExpectConnected(cut);
    EXPECT_TRUE(Near(sets[1].GetPositions()[2], {3, 1})) << "the sets are refreshed";
    EXPECT_EQ(sets[0].GetScreenPoint(1).x, 7) << "and keep their screen points";
    EXPECT_EQ(sets[0].GetPointFlags(1), 1U) << "and their selection";
}

TEST_F(ControlPoints, FirstAnchorMovesTheLastSegmentOnlyOfAClosedContour)
{
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        // The last line returns to the origin in both rounds, so the contour looks the same;
        // whether the ends are tied together depends on the closed flag alone.
        std::unique_ptr<CLineCut> cut = MakePolyline({{0, 0}, {2, 0}, {2, 2}, {0, 0}});
        if (closed) cut->SetClosed(true);
        CControlPointSetList sets = Selected(*cut, 0, 0);
        cut->MoveControlPoint(sets, sets[0], {-1, -1});
        const std::vector<CSegmentRecord> records = Records(*cut);
        EXPECT_TRUE(Near(records.front().start, {-1, -1}));
        EXPECT_EQ(Near(records.back().end, {-1, -1}), closed);
    }
}

TEST_F(ControlPoints, MovingASplineHandleTurnsTheSmoothNeighbourOnly)
{
    CLineCut cut;
    ASSERT_TRUE(cut.AddSegment(StraightSpline({0, 0}, {3, 0}, true, true), false, true));
    ASSERT_TRUE(cut.AddSegment(StraightSpline({3, 0}, {6, 0}, true, true), false, true));
    // Point 2 of the second set is the handle next to the joint at (3, 0), initially at (4, 0).
    CControlPointSetList sets = Selected(cut, 1, 2);
    cut.MoveControlPoint(sets, sets[1], {4, 1});
    const CDCubicSpline& first = SplineAt(cut, 0);
    const CDCubicSpline& second = SplineAt(cut, 1);
    EXPECT_TRUE(IsSmoothJoint(first.GetPoints()[2], {3, 0}, second.GetPoints()[1]));
    // Moving the handle to (4, 1) turns the opposite one, at first at (2, 0), around the joint. It
    // keeps its distance of 1 and does not copy the longer length of the moved handle.
    EXPECT_NEAR(first.GetPoints()[2].GetDistance({3, 0}), 1.0, 1e-9) << "its length stays";

    // After a line nothing else moves.
    CLineCut lineFirst;
    ASSERT_TRUE(lineFirst.AddSegment(CDLine2D({0, 0}, {3, 0}), false, false));
    ASSERT_TRUE(lineFirst.AddSegment(StraightSpline({3, 0}, {6, 0}, true, true), false, true));
    sets = Selected(lineFirst, 1, 2);
    lineFirst.MoveControlPoint(sets, sets[1], {4, 1});
    // A line has no handle to turn, so both segments keep their kinds and ends even though the
    // spline's start is marked smooth.
    ExpectRecords(lineFirst, {{'L', {0, 0}, {3, 0}}, {'S', {3, 0}, {6, 0}}});
}

TEST_F(ControlPoints, MovingAnArcApexSetsItsHeight)
{
    CLineCut cut;
    ASSERT_TRUE(cut.AddSegment(CDArc2D({0, 0}, {4, 0}, 1.0), false, false));
    CControlPointSetList sets = Selected(cut, 0, 2);
    // The target lies 0.5 from the chord but off its middle. The distance becomes the arc's
    // height, and the sideways part is dropped because the apex stays above or below x = 2.
    cut.MoveControlPoint(sets, sets[0], {1, 0.5});
    const auto& arc = dynamic_cast<const CDArc2D&>(*cut.GetSegments().front());
    // Compares the absolute value, so the check does not depend on the sign that encodes the arc's
    // side.
    EXPECT_NEAR(std::fabs(arc.GetMag()), 0.5, 1e-12);
    EXPECT_TRUE(Near(sets[0].GetPositions()[2], arc.GetArcMidPoint()))
        << "the handle shows the apex, not the target";
    EXPECT_FALSE(Near(sets[0].GetPositions()[2], {1, 0.5}));
}

}  // namespace
