// Inserting, deleting and sharpening the anchors of a line cut.
#include "cuts/linecutcontrolpoints.h"
#include "linecutfixtures.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace LINE_CUT_TEST;
using LINE_CUT::CControlPointSetList;

namespace {

// Adds selection and spline access to the shared fixture. A joint between two segments belongs to
// both of their sets, so the tests can name it as point 1 of the earlier set or point 0 of the
// later one.
class Anchors : public CLineCutTest
{
  protected:
    // The cut's sets with the given (set, point) anchors selected.
    static CControlPointSetList Select(const CLineCut& cut,
                                       std::initializer_list<std::pair<int, int>> anchors)
    {
        CControlPointSetList sets;
        // With false the list gets a set for each segment in contour order, so a set's index here
        // is also its segment's index.
        EXPECT_TRUE(cut.GetAnchorPointSets(sets, false));
        for (const auto& [set, point] : anchors)
            sets[static_cast<std::size_t>(set)].SetPointFlags(point, 1U);
        return sets;
    }
    // Casting to a reference throws if the segment is not a spline, so a wrong segment kind fails
    // the test at this point. The result refers into the cut and must not be used after that
    // segment has been replaced.
    static const CDCubicSpline& SplineAt(const CLineCut& cut, int index)
    {
        return dynamic_cast<const CDCubicSpline&>(**std::next(cut.GetSegments().begin(), index));
    }
};

TEST_F(Anchors, AnAnchorGoesOnlyNearASegmentAndAwayFromItsKeyPoints)
{
    // The probes bracket two limits. A distance of 0.04 from the line is accepted and 0.06 is not,
    // while (0.004, 0) lies exactly on the line but is refused for being too close to the corner
    // at the origin.
    const std::unique_ptr<CLineCut> cut = MakePolyline({{0, 0}, {2, 0}, {2, 2}});
    EXPECT_TRUE(cut->CanAddAnchorPoint({1, 0.04}));
    EXPECT_FALSE(cut->CanAddAnchorPoint({1, 0.06}));
    EXPECT_FALSE(cut->CanAddAnchorPoint({0.004, 0}));
    EXPECT_FALSE(cut->AddAnchorPoint({1, 0.06}));
    ASSERT_TRUE(cut->AddAnchorPoint({1, 0.03}));
    // The anchor was requested at (1, 0.03) but sits at (1, 0): it is placed on the segment, so
    // splitting a line does not bend it.
    ExpectRecords(*cut, {{'L', {0, 0}, {1, 0}}, {'L', {1, 0}, {2, 0}}, {'L', {2, 0}, {2, 2}}});
    // A cut without segments has nothing for a point to be near.
    EXPECT_FALSE(CLineCut().CanAddAnchorPoint({0, 0}));
}

// The corners are joined by lines in order. In the closed cases the first corner is repeated at
// the end, so the contour already meets itself before it is marked closed. The selection holds
// (set, point) pairs, and the expected records give the kind and both ends of the segments that
// remain.
struct CDeleteCase
{
    std::string name;
    std::vector<CDPoint2D> corners;
    bool closed;
    std::vector<std::pair<int, int>> selected;
    std::vector<CSegmentRecord> expected;
    bool closedAfter;
};

class AnchorDeletion : public Anchors, public testing::WithParamInterface<CDeleteCase>
{};

TEST_P(AnchorDeletion, RejoinsTheContourBetweenExistingAnchors)
{
    const CDeleteCase& c = GetParam();
    auto cut = std::make_unique<CLineCut>();
    // Starts at 1 because a line needs the corner before it; five corners give four lines.
    for (std::size_t i = 1; i < c.corners.size(); ++i)
        ASSERT_TRUE(cut->AddSegment(CDLine2D(c.corners[i - 1], c.corners[i]), false, false));
    if (c.closed) cut->SetClosed(true);
    CControlPointSetList sets;
    ASSERT_TRUE(cut->GetAnchorPointSets(sets, false));
    for (const auto& [set, point] : c.selected)
        sets[static_cast<std::size_t>(set)].SetPointFlags(point, 1U);
    // Copied before the call so that the selection can be compared afterwards, which shows that
    // deleting works without clearing the caller's flags.
    const CControlPointSetList before = sets;
    ASSERT_TRUE(cut->DeleteAnchorPoints(sets));
    ExpectRecords(*cut, c.expected);
    ExpectConnected(*cut);
    EXPECT_EQ(cut->IsClosed(), c.closedAfter);
    EXPECT_EQ(sets[0].GetPointFlags(0), before[0].GetPointFlags(0)) << "the caller's sets stay";
}

// Deleting inner anchors merges the lines around them: with (1, 0) and (2, 0) gone, three lines
// become (0, 0)-(3, 1). Deleting an open end drops the end segment instead. On a closed contour
// the start is an inner anchor too, so (0, 2)-(0, 0) and (0, 0)-(2, 0) merge into (0, 2)-(2, 0),
// which then comes first. With two closed segments nothing can be rejoined, and the cut ends up
// empty and open.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorDeletion,
    testing::Values(CDeleteCase{"InnerAnchorOfTwoLines",
                                {{0, 0}, {1, 0}, {2, 1}},
                                false,
                                {{0, 1}},
                                {{'L', {0, 0}, {2, 1}}},
                                false},
                    CDeleteCase{"TwoConsecutiveAnchorsSelectedOnEitherSide",
                                {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}},
                                false,
                                {{0, 1}, {2, 0}},
                                {{'L', {0, 0}, {3, 1}}, {'L', {3, 1}, {4, 1}}},
                                false},
                    CDeleteCase{"LastAnchorOfAnOpenContour",
                                {{0, 0}, {1, 0}, {2, 0}, {3, 1}},
                                false,
                                {{2, 1}},
                                {{'L', {0, 0}, {1, 0}}, {'L', {1, 0}, {2, 0}}},
                                false},
                    CDeleteCase{"BothEndsOfAnOpenContour",
                                {{0, 0}, {1, 0}, {2, 0}, {3, 1}},
                                false,
                                {{2, 1}, {0, 0}},
                                {{'L', {1, 0}, {2, 0}}},
                                false},
                    CDeleteCase{
                        "ClosingAnchorOfFourClosedLines",
                        {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}},
                        true,
                        {{0, 0}},
                        {{'L', {0, 2}, {2, 0}}, {'L', {2, 0}, {2, 2}}, {'L', {2, 2}, {0, 2}}},
                        true},
                    CDeleteCase{"ClosingAnchorOfTwoSegmentsEmptiesTheCut",
                                {{0, 0}, {2, 0}, {0, 0}},
                                true,
                                {{1, 1}},
                                {},
                                false},
                    CDeleteCase{"LeavingOneSegmentOpensTheContour",
                                {{0, 0}, {1, 0}, {2, 0}},
                                false,
                                {{0, 0}},
                                {{'L', {1, 0}, {2, 0}}},
                                false}),
    [](const testing::TestParamInfo<CDeleteCase>& param) { return param.param.name; });

TEST_F(Anchors, DeletingBetweenALineAndASplineGivesASmoothStraightSpline)
{
    CLineCut cut;
    ASSERT_TRUE(cut.AddSegment(CDLine2D({0, 0}, {3, 0}), false, false));
    ASSERT_TRUE(cut.AddSegment(StraightSpline({3, 0}, {6, 3}, true, true), false, true));
    // Leaves (6, 3) in direction (1, 1), which gives the replacement a tangent to match at its far
    // end.
    ASSERT_TRUE(
        cut.AddSegment(CDCubicSpline({6, 3}, {7, 4}, {9, 4}, {10, 3}, true, true), false, true));
    // Point 1 of set 0 is the joint at (3, 0), so the line and the straight spline are replaced by
    // one segment from (0, 0) to (6, 3).
    ASSERT_TRUE(cut.DeleteAnchorPoints(Select(cut, {{0, 1}})));
    ExpectRecords(cut, {{'S', {0, 0}, {6, 3}}, {'S', {6, 3}, {10, 3}}});
    const CDCubicSpline& replacement = SplineAt(cut, 0);
    // Points 0 and 3 are the spline's two ends; 1 and 2 are its handles.
    EXPECT_TRUE(replacement.IsSmoothAt(0) && replacement.IsSmoothAt(3));
    // A third of the way from (0, 0) to (6, 3) is (2, 1). The other handle would be (4, 2) by the
    // same rule, but that is not in line with (6, 3) and (7, 4), so it is turned to keep the joint
    // smooth.
    EXPECT_TRUE(Near(replacement.GetPoints()[1], {2, 1})) << "the free handle stays at a third";
    EXPECT_TRUE(IsSmoothJoint(replacement.GetPoints()[2], {6, 3}, SplineAt(cut, 1).GetPoints()[1]))
        << "the handle at the smooth neighbour follows it";
    EXPECT_TRUE(Near(SplineAt(cut, 1).GetPoints()[1], {7, 4})) << "the neighbour stays";
}

TEST_F(Anchors, OpeningAfterTheClosingSegmentWasEditedKeepsEverySegment)
{
    // Closing adds the line (2, 2)-(0, 0); deleting the closing anchor merges it with the first
    // segment, so it is no longer the closing segment that opening would take away.
    const std::unique_ptr<CLineCut> cut = MakePolyline({{0, 0}, {2, 0}, {2, 2}}, true);
    ASSERT_EQ(cut->GetSegmentCount(), 3);
    ASSERT_TRUE(cut->DeleteAnchorPoints(Select(*cut, {{0, 0}})));
    // The closing line (2, 2)-(0, 0) and the first line (0, 0)-(2, 0) have become (2, 2)-(2, 0).
    // The two remaining lines run over the same points in opposite directions, which still forms a
    // closed contour.
    ExpectRecords(*cut, {{'L', {2, 2}, {2, 0}}, {'L', {2, 0}, {2, 2}}});
    cut->SetClosed(false);
    EXPECT_EQ(cut->GetSegmentCount(), 2);

    // The same when an anchor splits the closing segment.
    const std::unique_ptr<CLineCut> split = MakePolyline({{0, 0}, {2, 0}, {2, 2}}, true);
    // (1, 1) is the middle of the closing line (2, 2)-(0, 0), so the three segments become four.
    // Opening must then keep both halves.
    ASSERT_TRUE(split->AddAnchorPoint({1, 1}));
    split->SetClosed(false);
    EXPECT_EQ(split->GetSegmentCount(), 4);
}

TEST_F(Anchors, NothingSelectedOrNoSegmentChangesNothing)
{
    const std::unique_ptr<CLineCut> cut = MakePolyline({{0, 0}, {1, 0}, {2, 0}});
    // An empty selection is reported as false, so a caller can tell that the cut was not changed.
    EXPECT_FALSE(cut->DeleteAnchorPoints(Select(*cut, {})));
    EXPECT_FALSE(cut->SetAnchorPointsSharp(Select(*cut, {}), true));
    EXPECT_EQ(cut->GetSegmentCount(), 2);
    const std::unique_ptr<CLineCut> single = MakePolyline({{0, 0}, {1, 0}});
    // The end of a lone open line has no following segment to align with, so smoothing it is
    // refused.
    EXPECT_FALSE(single->SetAnchorPointsSharp(Select(*single, {{0, 1}}), false));
}

TEST_F(Anchors, SmoothingAJointAlignsBothHandlesAndSharpeningMovesNothing)
{
    CLineCut cut;
    // The handles beside (3, 0) are (2, 1) and (4, 1), so the contour arrives going down and
    // leaves going up: a real corner that smoothing has to straighten.
    ASSERT_TRUE(cut.AddSegment(CDCubicSpline({0, 0}, {1, 1}, {2, 1}, {3, 0}), false, true));
    ASSERT_TRUE(cut.AddSegment(CDCubicSpline({3, 0}, {4, 1}, {5, 1}, {6, 0}), false, true));
    // The joint is selected through the later segment alone, yet the flags and handles of both
    // segments must change. The last argument is false for smooth and true for sharp.
    ASSERT_TRUE(cut.SetAnchorPointsSharp(Select(cut, {{1, 0}}), false));
    EXPECT_TRUE(SplineAt(cut, 0).IsSmoothAt(3) && SplineAt(cut, 1).IsSmoothAt(0));
    EXPECT_FALSE(SplineAt(cut, 0).IsSmoothAt(0)) << "the contour's open end is no joint";
    EXPECT_TRUE(
        IsSmoothJoint(SplineAt(cut, 0).GetPoints()[2], {3, 0}, SplineAt(cut, 1).GetPoints()[1]));

    // Held as a copy, since the comparison below needs the position from before the joint is
    // sharpened.
    const CDPoint2D handle = SplineAt(cut, 0).GetPoints()[2];
    // Names the same joint from the other side, as the end of the earlier segment.
    ASSERT_TRUE(cut.SetAnchorPointsSharp(Select(cut, {{0, 1}}), true));
    EXPECT_FALSE(SplineAt(cut, 0).IsSmoothAt(3) || SplineAt(cut, 1).IsSmoothAt(0));
    // Sharpening clears the smooth flags and leaves the handle where smoothing had put it, so the
    // visible shape stays the same.
    EXPECT_TRUE(Near(SplineAt(cut, 0).GetPoints()[2], handle));
}

}  // namespace
