// Connecting open line cuts end to end and merging closed line cuts along shared sides.
#include "cuts/cutcontainer.h"
#include "cuts/linecut.h"
#include "linecutfixtures.h"
#include "testcutkinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace LINE_CUT_TEST;

using LineCutMerge = CLineCutTest;
using LineCutConnect = CLineCutTest;

// ---- connecting
// ----------------------------------------------------------------------------------

struct CConnectCase
{
    // Becomes the last part of the test's name through the generator at the end of the suite, so
    // it has to be unique in the suite and hold just letters, digits and underscores, as
    // GoogleTest demands.
    std::string name;
    // A factory instead of a ready cut: GoogleTest copies parameters, which a unique_ptr does not
    // allow, and the cut is then built inside the test body, while the fixture's services exist.
    std::function<std::unique_ptr<CLineCut>()> mine;
    std::function<std::unique_ptr<CLineCut>()> other;
    // Segments of the first cut after connecting, in contour order. 'L' stands for a line and 'S'
    // for a cubic spline, each with its start and end, so a reversed segment shows up as swapped
    // points.
    std::vector<CSegmentRecord> expected;
};

class LineCutConnectEnds : public testing::TestWithParam<CConnectCase>
{
  protected:
    // Constructed before the test body runs and destroyed after it, so it outlives the cuts that
    // the factories make there.
    CScopedTestServices m_services;
};

TEST_P(LineCutConnectEnds, AppendsTheOtherAtTheNearestEnds)
{
    const CConnectCase& c = GetParam();
    const auto cut = c.mine();
    const auto other = c.other();
    // Taken before the call, because Connect gets a plain pointer to a mutable cut and could
    // otherwise reverse or move the other's segments unnoticed.
    const std::vector<CSegmentRecord> otherBefore = Records(*other);
    cut->Connect(other.get());
    ExpectRecords(*cut, c.expected);
    ExpectConnected(*cut);
    ExpectRecords(*other, otherBefore);
    // The joined contour has to hold copies. A segment pointer found in both cuts would mean two
    // owners, and an edit of one cut would then show in the other.
    for (const auto& segment : other->GetSegments()) {
        for (const auto& own : cut->GetSegments())
            EXPECT_NE(own.get(), segment.get());
    }
}

// Has the signature of the case factories, so it can stand for either side of a case.
std::unique_ptr<CLineCut> Empty()
{
    return std::make_unique<CLineCut>();
}

INSTANTIATE_TEST_SUITE_P(
    Contours, LineCutConnectEnds,
    testing::Values(
        CConnectCase{"WideGapIsBridged",
                     [] {
                         // The nearest ends are (1, 0) and (5, 0). Their gap of 4 is too wide to
                         // close by moving a point, so a spline is put between the two lines and
                         // the count goes from two to three.
                         return MakePolyline({{0, 0}, {1, 0}});
                     },
                     [] {
                         return MakePolyline({{5, 0}, {6, 0}});
                     },
                     {{'L', {0, 0}, {1, 0}}, {'S', {1, 0}, {5, 0}}, {'L', {5, 0}, {6, 0}}}},
        CConnectCase{"NarrowGapMovesTheEnd",
                     [] {
                         // Here the gap is just 0.005, so no bridge is added. The end of the first
                         // cut moves from 1 to 1.005 and the other's start stays where it is.
                         return MakePolyline({{0, 0}, {1, 0}});
                     },
                     [] {
                         return MakePolyline({{1.005, 0}, {2, 0}});
                     },
                     {{'L', {0, 0}, {1.005, 0}}, {'L', {1.005, 0}, {2, 0}}}},
        CConnectCase{"StartToStartPutsTheOtherInFrontReversed",
                     [] {
                         // Both cuts start at (1, 0), a distance of 0. For the contour to run one
                         // way through that point, the other is walked backwards, from (0, 2) to
                         // (1, 0), and placed before the first segment.
                         return MakePolyline({{1, 0}, {2, 0}});
                     },
                     [] {
                         return MakePolyline({{1, 0}, {0, 1}, {0, 2}});
                     },
                     {{'L', {0, 2}, {0, 1}}, {'L', {0, 1}, {1, 0}}, {'L', {1, 0}, {2, 0}}}},
        CConnectCase{"TieOfStartToEndAndEndToStartPutsTheOtherInFront",
                     [] {
                         // Start (0, 0) to the other's end (0, 1) and end (1, 0) to its start (1,
                         // 1) are both 1 apart, while the two remaining pairs are the square root
                         // of 2 apart. The tie goes to the start, so the other comes first, keeps
                         // its direction, and the bridge runs from (0, 1) to (0, 0).
                         return MakePolyline({{0, 0}, {1, 0}});
                     },
                     [] {
                         return MakePolyline({{1, 1}, {0, 1}});
                     },
                     {{'L', {1, 1}, {0, 1}}, {'S', {0, 1}, {0, 0}}, {'L', {0, 0}, {1, 0}}}},
        CConnectCase{"EndToEndAppendsTheOtherReversed",
                     [] {
                         // Both cuts end at (1, 0). The other is appended backwards, so its last
                         // segment comes first and each of its segments has start and end swapped.
                         return MakePolyline({{0, 0}, {1, 0}});
                     },
                     [] {
                         return MakePolyline({{3, 0}, {2, 0}, {1, 0}});
                     },
                     {{'L', {0, 0}, {1, 0}}, {'L', {1, 0}, {2, 0}}, {'L', {2, 0}, {3, 0}}}},
        CConnectCase{"EmptyCutTakesTheOtherAsItIs",
                     Empty,
                     [] {
                         // With no ends to compare, the other's order and direction are kept and
                         // no bridge is made.
                         return MakePolyline({{5, 0}, {6, 0}, {6, 1}});
                     },
                     {{'L', {5, 0}, {6, 0}}, {'L', {6, 0}, {6, 1}}}},
        CConnectCase{"EmptyOtherChangesNothing",
                     [] {
                         return MakePolyline({{0, 0}, {1, 0}});
                     },
                     Empty,
                     {{'L', {0, 0}, {1, 0}}}},
        CConnectCase{"ClosedCutChangesNothing",
                     [] {
                         // A closed contour has no free end to connect to. The side from (1, 1)
                         // back to (0, 0) is a segment of its own here, which is why two drawn
                         // sides give three expected records.
                         return MakePolyline({{0, 0}, {1, 0}, {1, 1}}, true);
                     },
                     [] {
                         return MakePolyline({{5, 0}, {6, 0}});
                     },
                     {{'L', {0, 0}, {1, 0}}, {'L', {1, 0}, {1, 1}}, {'L', {1, 1}, {0, 0}}}},
        CConnectCase{"ClosedOtherChangesNothing",
                     [] {
                         // The mirror case: the first cut is open, but the other is closed and
                         // offers no end, so nothing is appended.
                         return MakePolyline({{0, 0}, {1, 0}});
                     },
                     [] {
                         return MakePolyline({{5, 0}, {6, 0}, {6, 1}}, true);
                     },
                     {{'L', {0, 0}, {1, 0}}}}),
    [](const testing::TestParamInfo<CConnectCase>& testCase) { return testCase.param.name; });

TEST_F(LineCutConnect, BridgeIsAStraightSplineJoinedSmoothlyToASmoothEnd)
{
    CLineCut cut;
    // The two flags mark the spline as smooth at its first and at its last point. Only the end at
    // (3, 0) is smooth, and that is the end nearest to the line starting at (6, 0).
    ASSERT_TRUE(
        cut.AddSegment(CDCubicSpline({0, 0}, {1, 1}, {2, 1}, {3, 0}, false, true), false, false));
    const auto other = MakePolyline({{6, 0}, {7, 0}});
    cut.Connect(other.get());
    // The order is curve, bridge, line, which the iterator steps below rely on.
    ASSERT_EQ(cut.GetSegmentCount(), 3);
    auto it = cut.GetSegments().begin();
    const auto* curve = dynamic_cast<const CDCubicSpline*>(it->get());
    const auto* bridge = dynamic_cast<const CDCubicSpline*>(std::next(it)->get());
    ASSERT_NE(curve, nullptr);
    ASSERT_NE(bridge, nullptr);
    EXPECT_TRUE(bridge->IsSmoothAt(0));
    EXPECT_TRUE(bridge->IsSmoothAt(3));
    EXPECT_TRUE(bridge->GetPoints()[3] == CDPoint2D(6, 0));
    // The curve arrives at (3, 0) from its handle (2, 1), heading along (1, -1). The bridge's
    // first handle has to carry on in that direction instead of pointing straight at (6, 0), or
    // the contour would have a corner at a point marked smooth.
    EXPECT_TRUE(
        IsSmoothJoint(curve->GetPoints()[2], curve->GetPoints()[3], bridge->GetPoints()[1]));

    // Between lines the bridge stays straight, its handles at the thirds.
    const auto straight = MakePolyline({{0, 0}, {1, 0}});
    // The same other cut can be used again, as connecting leaves it unchanged.
    straight->Connect(other.get());
    const auto* plain =
        dynamic_cast<const CDCubicSpline*>(std::next(straight->GetSegments().begin())->get());
    ASSERT_NE(plain, nullptr);
    // The gap from x = 1 to x = 6 is 5 wide, so the handles lie at 1 + 5/3 = 8/3 and 1 + 10/3 =
    // 13/3. They come from a division, hence the tolerance instead of an exact comparison.
    EXPECT_TRUE(Near(plain->GetPoints()[1], {8.0 / 3.0, 0}, 1e-12));
    EXPECT_TRUE(Near(plain->GetPoints()[2], {13.0 / 3.0, 0}, 1e-12));
}

TEST_F(LineCutConnect, ReversedSplinesSwapTheirSmoothFlags)
{
    const auto cut = MakePolyline({{0, 0}, {1, 0}});
    CLineCut other;
    // Runs from (3, 0) to (1, 0) and is smooth at its start only. Its end meets the end of the
    // line, so connecting has to reverse it.
    ASSERT_TRUE(
        other.AddSegment(CDCubicSpline({3, 0}, {3, 1}, {2, 1}, {1, 0}, true, false), false, false));
    cut->Connect(&other);
    // The ends coincide, so there is no bridge: the line is followed directly by the reversed
    // spline.
    ASSERT_EQ(cut->GetSegmentCount(), 2);
    const auto* spline = dynamic_cast<const CDCubicSpline*>(cut->GetLastSegment());
    ASSERT_NE(spline, nullptr);
    EXPECT_TRUE(spline->GetPoints()[0] == CDPoint2D(1, 0));
    EXPECT_TRUE(spline->GetPoints()[3] == CDPoint2D(3, 0));
    // Smoothness belongs to the point, not to the index. (3, 0) was point 0 and is now point 3, so
    // its flag has to move along with it.
    EXPECT_FALSE(spline->IsSmoothAt(0));
    EXPECT_TRUE(spline->IsSmoothAt(3));
}

// ---- merging
// -------------------------------------------------------------------------------------

CSharedPointerWContainer Held(std::unique_ptr<CBaseCut> cut)
{
    // The container takes over the cut, so from here on tests reach it through the container
    // alone.
    return CSharedPointerWContainer(std::move(cut));
}

const CLineCut* LineCutIn(const CSharedPointerWContainer& container)
{
    // Gives null when the held cut is of another class, which callers assert on. The pointer is
    // borrowed and valid only while the container keeps the cut.
    return dynamic_cast<const CLineCut*>(container->PeekCut());
}

std::unique_ptr<CLineCut> UnitSquareAt(double x)
{
    // The corners run counterclockwise, so neighbours pass their common side in opposite
    // directions: the square at 0 goes from (1, 0) to (1, 1), the one at 1 from (1, 1) to (1, 0).
    return MakePolyline({{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}}, true);
}

TEST_F(LineCutMerge, TwoSquaresSharingASideBecomeOneRectangle)
{
    const auto left = UnitSquareAt(0);
    left->SetName("Left");
    left->SetFilled(true);
    // Both inputs are recorded, since merging has to build a new contour and leave the two sources
    // as they were.
    const std::vector<CSegmentRecord> leftBefore = Records(*left);
    const CSharedPointerWContainer right = Held(UnitSquareAt(1));
    const std::vector<CSegmentRecord> rightBefore = Records(*LineCutIn(right));

    // The handle is const, yet the merge fills it: constness covers the handle, not the container
    // it points to.
    const CSharedPointerWContainer result;
    CCutArray extra;
    ASSERT_TRUE(left->MergeTouchingCut(right, result, extra));
    const CLineCut* merged = LineCutIn(result);
    ASSERT_NE(merged, nullptr);
    EXPECT_TRUE(extra.empty());
    // Four sides each make eight; the shared side drops out of both squares, leaving six. The
    // collinear sides along the top and bottom stay separate segments.
    EXPECT_EQ(merged->GetSegmentCount(), 6);
    EXPECT_TRUE(merged->IsClosed());
    EXPECT_TRUE(merged->IsFilled());
    // The name comes from the cut the merge is called on, unlike the case of identical contours
    // below.
    EXPECT_EQ(merged->GetName(false), "Left");
    ExpectConnected(*merged);
    CDPoint2D start;
    CDPoint2D end;
    // Start and end coincide, so the contour is closed by its own segments and not merely by the
    // closed flag.
    ASSERT_TRUE(merged->GetStartPoint(start) && merged->GetEndPoint(end));
    EXPECT_TRUE(Near(start, end));
    EXPECT_NEAR(merged->GetArea(), 2.0, 1e-9);
    for (const CSegmentRecord& side : Records(*merged))
        EXPECT_FALSE(Near(side.start, {1, 0}) && Near(side.end, {1, 1})) << "shared side dropped";

    ExpectRecords(*left, leftBefore);
    ExpectRecords(*LineCutIn(right), rightBefore);
}

// With every side shared, dropping the shared ones would leave no contour at all. This case
// therefore answers with a copy of the other cut.
TEST_F(LineCutMerge, IdenticalContoursGiveACopyOfTheOther)
{
    const auto mine = UnitSquareAt(0);
    auto theirs = UnitSquareAt(0);
    theirs->SetName("Twin");
    const CSharedPointerWContainer other = Held(std::move(theirs));
    const CSharedPointerWContainer result;
    CCutArray extra;
    ASSERT_TRUE(mine->MergeTouchingCut(other, result, extra));
    ASSERT_NE(LineCutIn(result), nullptr);
    // Equal geometry in a separate object, so the result can be changed without touching the
    // other.
    EXPECT_NE(LineCutIn(result), LineCutIn(other));
    EXPECT_EQ(LineCutIn(result)->GetName(false), "Twin");
    ExpectRecords(*LineCutIn(result), Records(*mine));
    EXPECT_TRUE(extra.empty());
}

std::unique_ptr<CLineCut> BoxWithArcSide(double x, double mag)
{
    auto cut = std::make_unique<CLineCut>();
    // EXPECT instead of ASSERT, because GoogleTest's fatal assertions need a function that returns
    // void.
    EXPECT_TRUE(cut->AddSegment(CDLine2D({x, 0}, {2, 0}), false, false));
    // The arc has the same ends for any x. With x = 0 the box lies to the left of it and with x =
    // 4 to the right, so with equal mag the two boxes have the arc in common and none of their
    // lines.
    EXPECT_TRUE(cut->AddSegment(CDArc2D({2, 0}, {2, 2}, mag), false, false));
    EXPECT_TRUE(cut->AddSegment(CDLine2D({2, 2}, {x, 2}), false, false));
    cut->SetClosed(true);
    return cut;
}

struct CRefusedCase
{
    std::string name;
    std::function<std::unique_ptr<CLineCut>()> mine;
    // Returns the base class, so that a case can supply a cut of another kind or no cut at all.
    std::function<std::unique_ptr<CBaseCut>()> other;
};

class LineCutMergeRefused : public testing::TestWithParam<CRefusedCase>
{
  protected:
    CScopedTestServices m_services;
};

TEST_P(LineCutMergeRefused, AnswersFalseAndLeavesTheResultEmpty)
{
    const CRefusedCase& c = GetParam();
    const auto mine = c.mine();
    const std::vector<CSegmentRecord> before = Records(*mine);
    const CSharedPointerWContainer other = Held(c.other());
    // Filled beforehand with an unrelated square, so that an empty result proves the merge cleared
    // it even though it then refused.
    const CSharedPointerWContainer result = Held(UnitSquareAt(7));
    CCutArray extra;
    EXPECT_FALSE(mine->MergeTouchingCut(other, result, extra));
    EXPECT_TRUE(result->IsEmpty()) << "the result is emptied first";
    EXPECT_TRUE(extra.empty());
    ExpectRecords(*mine, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, LineCutMergeRefused,
    testing::Values(CRefusedCase{"OnlyArcsShared", [] { return BoxWithArcSide(0, 0.5); },
                                 [] { return BoxWithArcSide(4, 0.5); }},
                    CRefusedCase{"NothingShared", [] { return UnitSquareAt(0); },
                                 [] {
                                     // The corner (0.5, 0.5) lies inside the unit square, so the
                                     // two areas overlap, but no side runs along another. Overlap
                                     // alone is not enough to merge.
                                     return MakePolyline({{0.5, 0.5}, {3, 0.5}, {3, 3}}, true);
                                 }},
                    CRefusedCase{"BoxesTooFarApart", [] { return UnitSquareAt(0); },
                                 [] { return UnitSquareAt(1.0012); }},
                    CRefusedCase{"OpenContour",
                                 [] {
                                     // Has the side from (1, 0) to (1, 1) in common with the other
                                     // square, but the contour is left open.
                                     return MakePolyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
                                 },
                                 [] { return UnitSquareAt(1); }},
                    CRefusedCase{"OpenOther", [] { return UnitSquareAt(0); },
                                 [] {
                                     // Ends exactly where it starts and is still refused: what
                                     // counts is the closed flag, not whether the ends meet.
                                     return MakePolyline({{1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 0}});
                                 }},
                    CRefusedCase{"OtherKind", [] { return UnitSquareAt(0); },
                                 [] {
                                     return std::make_unique<CTestBoxCut>(CDPoint2D(1.5, 0.5), 1.0,
                                                                          1.0);
                                 }},
                    CRefusedCase{"NoOther", [] { return UnitSquareAt(0); },
                                 [] { return std::unique_ptr<CBaseCut>(); }}),
    [](const testing::TestParamInfo<CRefusedCase>& testCase) { return testCase.param.name; });

TEST_F(LineCutMerge, SidesWithinTheToleranceStillMerge)
{
    const auto mine = UnitSquareAt(0);
    // Leaves a gap of 0.0008 between the facing sides. Together with the refused case at 1.0012
    // this pins the tolerance between 0.0008 and 0.0012.
    const CSharedPointerWContainer other = Held(UnitSquareAt(1.0008));
    const CSharedPointerWContainer result;
    CCutArray extra;
    ASSERT_TRUE(mine->MergeTouchingCut(other, result, extra));
    ASSERT_NE(LineCutIn(result), nullptr);
    EXPECT_EQ(LineCutIn(result)->GetSegmentCount(), 6);
}

TEST_F(LineCutMerge, LoopsLeftOverBecomeExtraCuts)
{
    // A three-by-three block of unit squares without its centre and top-middle squares, with a
    // vertex at every unit corner, and the top-middle square, which shares a side with each arm.
    const auto block = MakePolyline({{0, 0},
                                     {1, 0},
                                     {2, 0},
                                     {3, 0},
                                     {3, 1},
                                     {3, 2},
                                     {3, 3},
                                     {2, 3},
                                     {2, 2},
                                     {2, 1},
                                     {1, 1},
                                     {1, 2},
                                     {1, 3},
                                     {0, 3},
                                     {0, 2},
                                     {0, 1}},
                                    true);
    // Eleven unit sides along the outside and five around the slot that opens at the top.
    ASSERT_EQ(block->GetSegmentCount(), 16);
    const CSharedPointerWContainer square =
        Held(MakePolyline({{1, 2}, {2, 2}, {2, 3}, {1, 3}}, true));
    const CSharedPointerWContainer result;
    CCutArray extra;
    ASSERT_TRUE(block->MergeTouchingCut(square, result, extra));

    const CLineCut* outer = LineCutIn(result);
    ASSERT_NE(outer, nullptr);
    EXPECT_TRUE(outer->IsClosed());
    EXPECT_TRUE(outer->IsFilled());
    // The block was given no name, so the merged cut shows the default one.
    EXPECT_EQ(outer->GetName(false), "Line");
    ExpectConnected(*outer);
    // The full three-by-three outline. The centre hole is not subtracted, as it is a cut of its
    // own in extra.
    EXPECT_NEAR(outer->GetArea(), 9.0, 1e-9);

    ASSERT_EQ(extra.size(), 1U);
    const CLineCut* inner = LineCutIn(extra.front());
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->IsClosed());
    ExpectConnected(*inner);
    EXPECT_NEAR(inner->GetArea(), 1.0, 1e-9);
    EXPECT_EQ(inner->GetContainer(), extra.front()) << "handed out in its own container";
}

}  // namespace
