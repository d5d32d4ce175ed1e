// The line cut's chain: adding segments, closing and opening, queries, transforms, outline, hit
// test and representations.
#include "core/dynamic.h"
#include "cuts/cutrepresentation.h"
#include "cuts/linecut.h"
#include "geometry/matrix3dslow.h"
#include "geometry/pathsequence.h"
#include "geometry/transforms.h"
#include "linecutfixtures.h"
#include "testcutkinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace LINE_CUT_TEST;

using LineCut = CLineCutTest;

// ---- a new cut and its fixed answers ----------------------------------------------------------

TEST_F(LineCut, NewCutIsEmptyOpenAndNamedLine)
{
    CLineCut cut;
    EXPECT_EQ(cut.GetClassName(), std::string("CLineCut"));
    EXPECT_EQ(cut.GetName(false), "Line");
    EXPECT_EQ(cut.GetName(true), "Line (Empty)");
    EXPECT_FALSE(cut.IsDefined());
    EXPECT_FALSE(cut.IsClosed());
    EXPECT_FALSE(cut.CanExtend());
    EXPECT_EQ(cut.GetSegmentCount(), 0);
    EXPECT_EQ(cut.GetLastSegment(), nullptr);
    EXPECT_EQ(cut.GetLastSegmentType(), CLineCut::SEGMENT_NONE);
    EXPECT_TRUE(cut.CanBeFilled());
    EXPECT_EQ(cut.GetAllowedLocationTypes(), 7);

    // (7, 8) is only a marker. Without segments both getters return false and must leave the
    // argument as the caller set it.
    CDPoint2D untouched(7, 8);
    EXPECT_FALSE(cut.GetStartPoint(untouched));
    EXPECT_FALSE(cut.GetEndPoint(untouched));
    EXPECT_TRUE(untouched == CDPoint2D(7, 8));
    EXPECT_FALSE(cut.RemoveLastSegment());
}

TEST_F(LineCut, IsCreatedByItsClassName)
{
    // The string has to equal what GetClassName returns. The cast shows that the object made for
    // it really is a line cut, which a CBaseCut pointer alone would not tell.
    const std::unique_ptr<CBaseCut> created = DYNAMIC::CreateObject<CBaseCut>("CLineCut");
    ASSERT_NE(dynamic_cast<CLineCut*>(created.get()), nullptr);
    EXPECT_EQ(created->GetName(false), "Line");
}

TEST_F(LineCut, DecoratedNameOfADefinedCutIsThePlainName)
{
    const auto cut = MakePolyline({{0, 0}, {1, 0}});
    cut->SetName("Edge");
    EXPECT_EQ(cut->GetName(true), "Edge");
    EXPECT_TRUE(cut->IsDefined());
    EXPECT_TRUE(cut->CanExtend());
}

// ---- adding segments ---------------------------------------------------------------------------

struct CAddCase
{
    std::string name;
    // A function that makes the segment, because test parameters must be copyable and a unique_ptr
    // is not. Each call gives a fresh object, so the attempts within one test share nothing.
    std::function<std::unique_ptr<CDPrimative2D>()> segment;
    bool accepted;
};

class LineCutAdd : public testing::TestWithParam<CAddCase>
{
  protected:
    // The parameterised fixtures derive from TestWithParam and not from CLineCutTest, so they hold
    // their own services object. As a member it exists before the test body runs and is destroyed
    // after it.
    CScopedTestServices m_services;
};

TEST_P(LineCutAdd, RefusesDegenerateSegmentsOnEmptyAndExtendedChains)
{
    const CAddCase& c = GetParam();
    CLineCut empty;
    // On an empty chain there is no neighbour to adjust, so the outcome depends on the segment
    // alone.
    EXPECT_EQ(empty.AddSegment(*c.segment(), false, false), c.accepted);
    EXPECT_EQ(empty.GetSegmentCount(), c.accepted ? 1 : 0);

    for (const bool atStart : {false, true}) {
        SCOPED_TRACE(atStart ? "at the start" : "at the end");
        const auto cut = MakePolyline({{0, 0}, {1, 0}});
        EXPECT_EQ(cut->AddSegment(*c.segment(), atStart, false), c.accepted);
        EXPECT_EQ(cut->GetSegmentCount(), c.accepted ? 2 : 1);
        // A refusal has to come before the contour's end is moved. Were the order reversed, the
        // refused arc at (2, 2) would still drag the line's end from (1, 0) to (2, 2).
        if (!c.accepted) ExpectRecords(*cut, {{'L', {0, 0}, {1, 0}}});
    }
}

// Equal end points alone do not make a segment degenerate. For an arc the size of the height
// decides, whatever its sign: 0.0005 and -0.0009 are refused, 0.5 is a real loop. A height of 0 is
// accepted when the ends differ, as in FlatArc.
INSTANTIATE_TEST_SUITE_P(
    Segments, LineCutAdd,
    testing::Values(
        CAddCase{"Line",
                 [] { return std::make_unique<CDLine2D>(CDPoint2D(3, 0), CDPoint2D(4, 1)); }, true},
        CAddCase{"ZeroLengthLine",
                 [] { return std::make_unique<CDLine2D>(CDPoint2D(0, 0), CDPoint2D(0, 0)); },
                 false},
        CAddCase{"ArcWithEqualEndsAndTinyHeight",
                 [] { return std::make_unique<CDArc2D>(CDPoint2D(2, 2), CDPoint2D(2, 2), 0.0005); },
                 false},
        CAddCase{
            "ArcWithEqualEndsAndTinyNegativeHeight",
            [] { return std::make_unique<CDArc2D>(CDPoint2D(2, 2), CDPoint2D(2, 2), -0.0009); },
            false},
        CAddCase{"ArcLoopWithEqualEnds",
                 [] { return std::make_unique<CDArc2D>(CDPoint2D(2, 2), CDPoint2D(2, 2), 0.5); },
                 true},
        CAddCase{"FlatArc",
                 [] { return std::make_unique<CDArc2D>(CDPoint2D(1, 0), CDPoint2D(2, 0), 0.0); },
                 true},
        CAddCase{"SplineOfOnePoint",
                 [] {
                     // All four control points coincide, so the curve has no extent, whatever its
                     // smooth flags say.
                     const CDPoint2D p(1, 1);
                     return std::make_unique<CDCubicSpline>(p, p, p, p, true, true);
                 },
                 false},
        CAddCase{"SplineLoopWithEqualEnds",
                 [] {
                     // Start and end coincide here too, but the two handles lie elsewhere and span
                     // a loop, so the spline counts as a segment.
                     return std::make_unique<CDCubicSpline>(CDPoint2D(1, 1), CDPoint2D(2, 2),
                                                            CDPoint2D(0, 2), CDPoint2D(1, 1));
                 },
                 true}),
    [](const testing::TestParamInfo<CAddCase>& testCase) { return testCase.param.name; });

TEST_F(LineCut, OtherKindsOfPrimitiveAreRefused)
{
    CLineCut cut;
    // In a debug build the statement runs in a child process that must die with this message. In a
    // release build it runs in place and the inner EXPECT_FALSE checks the refusal. The count
    // below holds either way.
    EXPECT_DEBUG_DEATH(EXPECT_FALSE(cut.AddSegment(CDPoint2D(1, 1), false, false)),
                       "not a line-cut segment");
    EXPECT_EQ(cut.GetSegmentCount(), 0);
}

TEST_F(LineCut, AddedSegmentIsAClone)
{
    CDLine2D line({0, 0}, {1, 0});
    CLineCut cut;
    ASSERT_TRUE(cut.AddSegment(line, false, false));
    // Changing the caller's line after it was added must not reach the chain, which would happen
    // if the cut kept a reference to it.
    line.SetEnd({5, 5});
    ExpectRecords(cut, {{'L', {0, 0}, {1, 0}}});
    EXPECT_NE(cut.GetLastSegment(), &line);
}

TEST_F(LineCut, ContourEndMovesOntoTheNewSegment)
{
    const auto cut = MakePolyline({{0, 0}, {1, 0}});
    // The gap from (1, 0) to (2, 0) is closed by stretching the old line; the new segment stays
    // exactly as it was given. The chain is therefore connected after each add without an extra
    // segment.
    ASSERT_TRUE(cut->AddSegment(CDLine2D({2, 0}, {3, 0}), false, false));
    ExpectRecords(*cut, {{'L', {0, 0}, {2, 0}}, {'L', {2, 0}, {3, 0}}});

    // At the start the contour's start moves onto the new segment's end, however far away.
    ASSERT_TRUE(cut->AddSegment(CDLine2D({-5, 5}, {-1, 1}), true, false));
    ExpectRecords(*cut, {{'L', {-5, 5}, {-1, 1}}, {'L', {-1, 1}, {2, 0}}, {'L', {2, 0}, {3, 0}}});
    ExpectConnected(*cut);
}

TEST_F(LineCut, MovingTheEndOfAnArcKeepsItsHeightAndOfASplineItsHandles)
{
    CLineCut cut;
    ASSERT_TRUE(cut.AddSegment(CDArc2D({0, 0}, {2, 0}, 0.5), false, false));
    // The chord grows from 2 to 4 while the height stays 0.5, so the arc gets flatter: its radius
    // goes from 1.25 to 4.25.
    cut.MoveContourEnd({4, 0}, false);
    const auto* arc = dynamic_cast<const CDArc2D*>(cut.GetLastSegment());
    ASSERT_NE(arc, nullptr);
    EXPECT_TRUE(arc->GetEnd() == CDPoint2D(4, 0));
    EXPECT_EQ(arc->GetMag(), 0.5);

    CLineCut curve;
    ASSERT_TRUE(curve.AddSegment(CDCubicSpline({0, 0}, {1, 1}, {2, 1}, {3, 0}), false, false));
    // With true the start moves. The chain has one segment, so the last segment is also the first
    // and can be used to look at the result. Only point 0 may change; the handles are not carried
    // along.
    curve.MoveContourEnd({-1, -1}, true);
    const auto* spline = dynamic_cast<const CDCubicSpline*>(curve.GetLastSegment());
    ASSERT_NE(spline, nullptr);
    const auto points = spline->GetPoints();
    EXPECT_TRUE(points[0] == CDPoint2D(-1, -1));
    EXPECT_TRUE(points[1] == CDPoint2D(1, 1));
    EXPECT_TRUE(points[2] == CDPoint2D(2, 1));
    EXPECT_TRUE(points[3] == CDPoint2D(3, 0));
}

TEST_F(LineCut, MovingTheEndOntoItselfLeavesTheOutlineValid)
{
    const auto cut = MakePolyline({{0, 0}, {1, 0}});
    // Asking for the outline builds it, which makes the cut valid. Without this step there would
    // be no valid state for the moves below to keep or lose.
    EXPECT_FALSE(cut->IsOutlineEmpty());
    ASSERT_TRUE(cut->IsValid());
    cut->MoveContourEnd({1, 0}, false);
    EXPECT_TRUE(cut->IsValid());
    // A real change of position has to drop the outline, or drawing and hit tests would go on
    // using the old line to (1, 0).
    cut->MoveContourEnd({1, 1}, false);
    EXPECT_FALSE(cut->IsValid());
}

// The last spline of the cut and the one added after it, as the joint sees them.
struct CJoint
{
    // The handle before the joint, point 2 of the earlier spline. The joint is that spline's point
    // 3, and the outgoing handle is point 1 of the later spline.
    CDPoint2D incoming;
    CDPoint2D joint;
    CDPoint2D outgoing;
};

// Takes the joint between the segments at index first and first + 1, so the chain must hold at
// least first + 2 segments. Both must be splines; if one is not, the failure is recorded and a
// default joint returned, because ASSERT cannot be used in a function with a result.
CJoint JointBetween(const CLineCut& cut, std::size_t first)
{
    auto it = cut.GetSegments().begin();
    std::advance(it, static_cast<std::ptrdiff_t>(first));
    const auto* before = dynamic_cast<const CDCubicSpline*>(it->get());
    const auto* after = dynamic_cast<const CDCubicSpline*>(std::next(it)->get());
    EXPECT_NE(before, nullptr);
    EXPECT_NE(after, nullptr);
    if (before == nullptr || after == nullptr) return {};
    return {before->GetPoints()[2], before->GetPoints()[3], after->GetPoints()[1]};
}

TEST_F(LineCut, SmoothSplinesAreJoinedSmoothlyUnlessKeptSharp)
{
    // The two splines meet at (3, 1) in a right angle: the first arrives along (1, 0) and the
    // second leaves along (0, 1). Both are marked smooth at that point and both handles have
    // length 1, so joining them must turn the handles without stretching them.
    const CDCubicSpline first({0, 0}, {1, 0}, {2, 1}, {3, 1}, false, true);
    const CDCubicSpline second({3, 1}, {3, 2}, {4, 2}, {5, 2}, true, false);
    {
        CLineCut cut;
        ASSERT_TRUE(cut.AddSegment(first, false, false));
        ASSERT_TRUE(cut.AddSegment(second, false, false));
        const CJoint joint = JointBetween(cut, 0);
        EXPECT_TRUE(IsSmoothJoint(joint.incoming, joint.joint, joint.outgoing));
        EXPECT_NEAR(joint.incoming.GetDistance(joint.joint), 1.0, 1e-12)
            << "handles keep their lengths";
        EXPECT_NEAR(joint.outgoing.GetDistance(joint.joint), 1.0, 1e-12);
    }
    {
        CLineCut cut;
        ASSERT_TRUE(cut.AddSegment(first, false, false));
        // The last argument keeps the corner: although both ends are marked smooth, the handles
        // stay at (2, 1) and (3, 2).
        ASSERT_TRUE(cut.AddSegment(second, false, true));
        const CJoint joint = JointBetween(cut, 0);
        EXPECT_TRUE(joint.incoming == CDPoint2D(2, 1));
        EXPECT_TRUE(joint.outgoing == CDPoint2D(3, 2));
    }
    {
        // Added in front: the new spline's smooth end meets the first spline's smooth start.
        CLineCut cut;
        ASSERT_TRUE(cut.AddSegment(second, false, false));
        ASSERT_TRUE(cut.AddSegment(first, true, false));
        // Index 0 is still the right joint, because the spline added in front is now the first of
        // the chain.
        const CJoint joint = JointBetween(cut, 0);
        EXPECT_TRUE(IsSmoothJoint(joint.incoming, joint.joint, joint.outgoing));
    }
    {
        // A sharp end on either side leaves both handles alone.
        CLineCut cut;
        CDCubicSpline sharpEnd = first;
        // Smoothness is set by control point, and 3 is the end point. The second spline is still
        // smooth at its start, so this shows that both sides must agree before handles are turned.
        sharpEnd.SetSmoothAt(3, false);
        ASSERT_TRUE(cut.AddSegment(sharpEnd, false, false));
        ASSERT_TRUE(cut.AddSegment(second, false, false));
        const CJoint joint = JointBetween(cut, 0);
        EXPECT_TRUE(joint.incoming == CDPoint2D(2, 1));
        EXPECT_TRUE(joint.outgoing == CDPoint2D(3, 2));
    }
}

TEST_F(LineCut, LastSegmentTypeAndCapabilities)
{
    CLineCut cut;
    ASSERT_TRUE(cut.AddSegment(CDLine2D({0, 0}, {1, 0}), false, false));
    EXPECT_EQ(cut.GetLastSegmentType(), CLineCut::SEGMENT_LINE);
    // An arc takes the bits 0x0C away, which turns 0x7F into 0x73; lines and splines leave them
    // set. The value follows the present segments, so removing the arc brings the bits back.
    EXPECT_EQ(cut.GetCapabilities(), 0x7F);
    ASSERT_TRUE(cut.AddSegment(StraightSpline({1, 0}, {2, 0}, true, true), false, false));
    EXPECT_EQ(cut.GetLastSegmentType(), CLineCut::SEGMENT_SMOOTH_SPLINE);
    ASSERT_TRUE(cut.AddSegment(StraightSpline({2, 0}, {3, 0}, true, false), false, true));
    EXPECT_EQ(cut.GetLastSegmentType(), CLineCut::SEGMENT_SHARP_SPLINE);
    EXPECT_EQ(cut.GetCapabilities(), 0x7F);
    ASSERT_TRUE(cut.AddSegment(CDArc2D({3, 0}, {4, 0}, 0.5), false, false));
    EXPECT_EQ(cut.GetLastSegmentType(), CLineCut::SEGMENT_ARC);
    EXPECT_EQ(cut.GetCapabilities(), 0x73);
    ASSERT_TRUE(cut.RemoveLastSegment());
    EXPECT_EQ(cut.GetCapabilities(), 0x7F);
}

// ---- closing and opening -----------------------------------------------------------------------

struct CCloseCase
{
    // One contour to close. The factory returns a new cut for each run, because closing and
    // opening change it.
    std::string name;
    std::function<std::unique_ptr<CLineCut>()> make;
    std::vector<CSegmentRecord> closed;  // the segments after closing
    // In each case this is also the number of segments before closing: a snapped end adds nothing
    // that opening could remove, and an added segment goes away again.
    int countAfterOpening;
};

class LineCutClose : public testing::TestWithParam<CCloseCase>
{
  protected:
    CScopedTestServices m_services;
};

TEST_P(LineCutClose, AddsOnlyTheSegmentThatIsNeededAndOpeningTakesOnlyThatAway)
{
    const CCloseCase& c = GetParam();
    const auto cut = c.make();
    // Closing works in one of two ways. If the end is near enough to the start it is moved onto
    // it; otherwise one more segment is added from the end to the start.
    cut->SetClosed(true);
    EXPECT_TRUE(cut->IsClosed());
    EXPECT_FALSE(cut->CanExtend());
    ExpectRecords(*cut, c.closed);
    ExpectConnected(*cut);
    CDPoint2D start;
    CDPoint2D end;
    ASSERT_TRUE(cut->GetStartPoint(start) && cut->GetEndPoint(end));
    // The comparison is exact on purpose. An end left at (0, 0.004) would look closed on screen
    // but leave a small gap in the contour.
    EXPECT_TRUE(start == end) << "a closed contour ends exactly on its start";

    cut->SetClosed(true);
    EXPECT_EQ(cut->GetSegmentCount(), static_cast<int>(c.closed.size())) << "closing twice";

    cut->SetClosed(false);
    EXPECT_FALSE(cut->IsClosed());
    EXPECT_EQ(cut->GetSegmentCount(), c.countAfterOpening);
    // The second opening must find nothing left to remove. If the note about the added segment
    // outlived the first opening, this call would take away a segment the user drew.
    cut->SetClosed(false);
    EXPECT_EQ(cut->GetSegmentCount(), c.countAfterOpening) << "opening twice";
}

// Two joined splines from (0, 0) over (1, 0) to the given end, so that a case can choose how wide
// the gap back to the start is.
std::unique_ptr<CLineCut> TwoSplines(const CDPoint2D& end)
{
    auto cut = std::make_unique<CLineCut>();
    cut->AddSegment(CDCubicSpline({0, 0}, {0.5, -0.5}, {1, -0.5}, {1, 0}), false, false);
    cut->AddSegment(CDCubicSpline({1, 0}, {1.5, 0.5}, {1, 1}, end), false, false);
    return cut;
}

// The cases place the snap distance between 0.004 and 0.006. Beyond it, a chain made only of lines
// gets a closing line, and a chain holding a spline or an arc gets a closing spline.
INSTANTIATE_TEST_SUITE_P(
    Contours, LineCutClose,
    testing::Values(
        CCloseCase{"EndWithinSnapDistanceIsSnapped",
                   [] {
                       // The gap of 0.004 is small enough to snap, so the third line is moved to
                       // end on (0, 0) and the count stays at 3.
                       return MakePolyline({{0, 0}, {1, 0}, {1, 1}, {0, 0.004}});
                   },
                   {{'L', {0, 0}, {1, 0}}, {'L', {1, 0}, {1, 1}}, {'L', {1, 1}, {0, 0}}},
                   3},
        CCloseCase{"LinesBeyondSnapDistanceGetAClosingLine",
                   [] {
                       // Only 0.002 further away, the end stays where it is and a line of length
                       // 0.006 is added.
                       return MakePolyline({{0, 0}, {1, 0}, {1, 1}, {0, 0.006}});
                   },
                   {{'L', {0, 0}, {1, 0}},
                    {'L', {1, 0}, {1, 1}},
                    {'L', {1, 1}, {0, 0.006}},
                    {'L', {0, 0.006}, {0, 0}}},
                   3},
        CCloseCase{"SplinesGetAClosingSpline",
                   [] {
                       return TwoSplines({0, 1});
                   },
                   {{'S', {0, 0}, {1, 0}}, {'S', {1, 0}, {0, 1}}, {'S', {0, 1}, {0, 0}}},
                   2},
        CCloseCase{"SplinesWithinSnapDistanceAreSnapped",
                   [] {
                       // The distance counts, not the single coordinates: 0.003 in both directions
                       // is about 0.0042 and still snaps.
                       return TwoSplines({0.003, 0.003});
                   },
                   {{'S', {0, 0}, {1, 0}}, {'S', {1, 0}, {0, 0}}},
                   2},
        CCloseCase{"SingleLineRunsThereAndBack",
                   [] {
                       // The added line lies on top of the first one in the other direction. The
                       // contour encloses no area but still counts as closed.
                       return MakePolyline({{0, 0}, {2, 1}});
                   },
                   {{'L', {0, 0}, {2, 1}}, {'L', {2, 1}, {0, 0}}},
                   1},
        CCloseCase{"SingleArcGetsAClosingSpline",
                   [] {
                       auto cut = std::make_unique<CLineCut>();
                       cut->AddSegment(CDArc2D({0, 0}, {2, 0}, 1.0), false, false);
                       return cut;
                   },
                   {{'A', {0, 0}, {2, 0}}, {'S', {2, 0}, {0, 0}}},
                   1},
        CCloseCase{
            "SingleSplineWithinSnapDistanceKeepsItsOneSegment",
            [] {
                // Start and end belong to the same spline here. Its end moves by 0.001 onto its
                // own start, and one segment forms the whole contour.
                auto cut = std::make_unique<CLineCut>();
                cut->AddSegment(CDCubicSpline({0, 0}, {2, 2}, {-2, 2}, {0.001, 0}), false, false);
                return cut;
            },
            {{'S', {0, 0}, {0, 0}}},
            1}),
    [](const testing::TestParamInfo<CCloseCase>& testCase) { return testCase.param.name; });

TEST_F(LineCut, ClosingSplineIsStraightAndSmooth)
{
    const auto cut = MakePolyline({{0, 0}, {3, 0}});
    // The arc makes the closing segment a spline. It runs from (3, 3) to (0, 0) with its handles
    // at the thirds, (2, 2) and (1, 1). Its neighbours are an arc and a line, so no joint with
    // another spline turns those handles.
    ASSERT_TRUE(cut->AddSegment(CDArc2D({3, 0}, {3, 3}, 1.0), false, false));
    cut->SetClosed(true);
    const auto* closing = dynamic_cast<const CDCubicSpline*>(cut->GetLastSegment());
    ASSERT_NE(closing, nullptr);
    const auto points = closing->GetPoints();
    EXPECT_TRUE(Near(points[1], {2, 2}, 1e-12));
    EXPECT_TRUE(Near(points[2], {1, 1}, 1e-12));
    EXPECT_TRUE(closing->IsSmoothAt(0));
    EXPECT_TRUE(closing->IsSmoothAt(3));
}

TEST_F(LineCut, ClosingSplineJoinsSmoothNeighboursOnBothSides)
{
    CLineCut cut;
    ASSERT_TRUE(
        cut.AddSegment(CDCubicSpline({0, 0}, {1, -1}, {2, -1}, {3, 0}, true, true), false, false));
    ASSERT_TRUE(
        cut.AddSegment(CDCubicSpline({3, 0}, {4, 1}, {4, 2}, {3, 3}, true, true), false, false));
    // A straight closing spline would leave (3, 3) along (-1, -1), while the spline before it
    // arrives along (-1, 1). The handles must be turned there and again at (0, 0).
    cut.SetClosed(true);
    ASSERT_EQ(cut.GetSegmentCount(), 3);
    const CJoint atLast = JointBetween(cut, 1);
    EXPECT_TRUE(IsSmoothJoint(atLast.incoming, atLast.joint, atLast.outgoing));
    const auto* closing = dynamic_cast<const CDCubicSpline*>(cut.GetSegments().back().get());
    const auto* first = dynamic_cast<const CDCubicSpline*>(cut.GetSegments().front().get());
    ASSERT_NE(closing, nullptr);
    ASSERT_NE(first, nullptr);
    // This joint runs from the last segment round to the first. JointBetween reads neighbours in
    // list order and cannot reach it, so the points are taken out by hand.
    EXPECT_TRUE(
        IsSmoothJoint(closing->GetPoints()[2], closing->GetPoints()[3], first->GetPoints()[1]));
}

TEST_F(LineCut, ClosedContourRefusesChangesAtItsEnds)
{
    // Three points and closing give three segments. On a closed contour, removing is refused by
    // the return value alone, whereas adding also stops a debug build.
    const auto cut = MakePolyline({{0, 0}, {1, 0}, {1, 1}}, true);
    EXPECT_FALSE(cut->RemoveLastSegment());
    EXPECT_DEBUG_DEATH(EXPECT_FALSE(cut->AddSegment(CDLine2D({0, 0}, {5, 5}), false, false)),
                       "closed contour");
    EXPECT_EQ(cut->GetSegmentCount(), 3);
}

TEST_F(LineCut, ClosingAnEmptyContourIsRefused)
{
    CLineCut cut;
    EXPECT_DEBUG_DEATH(cut.SetClosed(true), "empty contour");
    EXPECT_FALSE(cut.IsClosed());
    // Opening what is already open is allowed even without segments, so this call needs no death
    // test.
    cut.SetClosed(false);
    EXPECT_FALSE(cut.IsClosed());
}

TEST_F(LineCut, OpenContourIsNeverFilled)
{
    const auto cut = MakePolyline({{0, 0}, {1, 0}, {1, 1}});
    // Asking for a fill has no visible effect while the contour is open. The flag is set again
    // after closing, so the check there does not depend on whether this first call was remembered.
    cut->SetFilled(true);
    EXPECT_FALSE(cut->IsFilled());

    cut->SetClosed(true);
    cut->SetFilled(true);
    EXPECT_TRUE(cut->IsFilled());

    // Opening keeps the flag for a later closing, but the open outline is not filled.
    cut->SetClosed(false);
    const auto* sequence = dynamic_cast<const CDPathSequence*>(cut->GetOutline().GetPrimitive(0));
    ASSERT_NE(sequence, nullptr);
    EXPECT_FALSE(sequence->IsClosed());
    EXPECT_FALSE(sequence->IsFilled());
    CCutRepresentationArray representations;
    // The first flag would force filling; with false the open contour must come out unfilled even
    // though its fill flag is still set. The outline and the representation are built separately,
    // so both are checked.
    cut->GetRepresentations(representations, EToleranceKind::Coarse, false, true);
    ASSERT_EQ(representations.size(), 1U);
    const auto& polygon =
        dynamic_cast<const CCutPolygonRep&>(*representations.front()).Polygons.at(0);
    EXPECT_FALSE(polygon.GetOuter().IsFilled());
}

// ---- copies ------------------------------------------------------------------------------------

TEST_F(LineCut, CopiesHoldTheirOwnSegments)
{
    const auto cut = MakePolyline({{0, 0}, {1, 0}, {1, 1}}, true);
    cut->SetName("Frame");
    cut->SetColor(255);
    const std::unique_ptr<CBaseCut> clone = cut->Clone();
    auto& copy = dynamic_cast<CLineCut&>(*clone);
    EXPECT_EQ(copy.GetName(false), "Frame");
    EXPECT_EQ(copy.GetColor(), 255);
    EXPECT_TRUE(copy.IsClosed());
    ExpectRecords(copy, Records(*cut));
    // Walks the original alongside the copy. Equal records alone would not show that the pointers
    // differ, and shared segments would let a change to the copy move the original.
    auto original = cut->GetSegments().begin();
    for (const auto& segment : copy.GetSegments())
        EXPECT_NE(segment.get(), (original++)->get());

    // The copy knows which segment closing added.
    copy.SetClosed(false);
    EXPECT_EQ(copy.GetSegmentCount(), 2);
    EXPECT_EQ(cut->GetSegmentCount(), 3);
    EXPECT_TRUE(cut->IsClosed());
}

// Packing the segments into one block changes nothing of the contour: it reads, changes and
// copies as before, and a segment kept from it outlives the cut.
TEST_F(LineCut, PackedSegmentsAreTheSameContour)
{
    // A line, a spline and an arc, so that each kind of segment goes through the packing. Closing
    // adds a fourth segment, a spline since the chain is not made of lines only.
    auto cut = MakePolyline({{0, 0}, {4, 0}});
    ASSERT_TRUE(cut->AddSegment(StraightSpline({4, 0}, {4, 4}, false, true), false, true));
    ASSERT_TRUE(cut->AddSegment(CDArc2D(CDPoint2D(4, 4), CDPoint2D(0, 4), 1.0), false, true));
    cut->SetClosed(true);
    const std::vector<CSegmentRecord> before = Records(*cut);
    ASSERT_EQ(before.size(), 4U);

    // Packed while closed, so that the note of which segment closing added has to survive the move
    // into the block.
    cut->PackSegments();
    ExpectRecords(*cut, before);
    EXPECT_TRUE(cut->IsClosed());
    ExpectRecords(dynamic_cast<const CLineCut&>(*cut->Clone()), before);

    // Opening takes away only the segment closing added; moving the end changes the last one.
    cut->SetClosed(false);
    EXPECT_EQ(cut->GetSegmentCount(), 3);
    cut->MoveContourEnd(CDPoint2D(0, 5), false);
    CDPoint2D end;
    ASSERT_TRUE(cut->GetEndPoint(end));
    EXPECT_TRUE(end == CDPoint2D(0, 5));

    // A shared pointer to one packed segment must keep its memory alive after the cut is gone. The
    // start point is read only after the reset for that reason.
    const std::shared_ptr<CDPath2D> kept = cut->GetSegments().front();
    cut.reset();
    CDPoint2D start;
    ASSERT_TRUE(CLineCut::GetSegmentStartPoint(start, kept.get()));
    EXPECT_TRUE(start == CDPoint2D(0, 0));
}

TEST_F(LineCut, CopyFromAnotherKindCopiesOnlyTheBase)
{
    const auto cut = MakePolyline({{0, 0}, {1, 0}});
    CTestBoxCut box(CDPoint2D(), 1.0, 1.0);
    box.SetName("Box 2");
    // In a debug build the copy is tried only in the child process, so the cut seen here keeps its
    // old name. The checks below can therefore hold in release builds only.
    EXPECT_DEBUG_DEATH(cut->Copy(box), "copies only line cuts");
#ifdef NDEBUG
    EXPECT_EQ(cut->GetName(false), "Box 2");
    // The base part was taken over, as the name shows, but the line of the cut itself stays.
    EXPECT_EQ(cut->GetSegmentCount(), 1);
#endif
}

TEST_F(LineCut, CopyAttributesFromAConvertedCut)
{
    CTestBoxCut box(CDPoint2D(), 1.0, 1.0);
    box.SetName("Lid");
    box.SetColor(0x00FF00);
    box.SetLayer(3);
    box.GetToolPathConfig().SetLocationType(CCutToolPathConfig::LOCATION_OUTSIDE);
    box.GetToolPathConfig().SetUseTabs(true, false);

    CLineCut cut;
    // The new name joins the cut's own "Line" and the source's "Lid". Colour, layer and location
    // are taken over, but the holding tabs are switched off although the box had them on.
    cut.CopyAttributesFrom(box);
    EXPECT_EQ(cut.GetName(false), "Line-Lid");
    EXPECT_EQ(cut.GetColor(), 0x00FF00);
    EXPECT_EQ(cut.GetLayer(), 3);
    EXPECT_EQ(cut.GetToolPathConfig().GetLocationType(), CCutToolPathConfig::LOCATION_OUTSIDE);
    EXPECT_FALSE(cut.GetToolPathConfig().GetUseTabs()) << "holding tabs are cleared";
}

// ---- transforms --------------------------------------------------------------------------------

struct CTransformCase
{
    std::string name;
    // The same transform in two forms: one applied to the whole cut, the other to a single cloned
    // segment as the expected result.
    std::function<void(CLineCut&)> onCut;
    std::function<void(CDPath2D&)> onSegment;
};

TEST_F(LineCut, EveryTransformMovesEverySegmentAlikeAndInvalidates)
{
    // The lambdas below hold these values by reference, so they must live as long as the table of
    // cases.
    const CDDelta2D delta(2.5, -1.0);
    const CMatrix3DSlow rotation = RotationMatrix(0.7, CDPoint2D(1, 2));
    // Unequal factors, so that mixing up the two directions would change the result.
    const CDScale2D factors(2.0, 0.5);
    const CMatrix3DSlow scaling = ScaleMatrix2D(factors, CDPoint2D(-1, 0));
    const std::vector<CTransformCase> cases{
        {"Translate", [&](CLineCut& cut) { cut.Translate(delta, false); },
         [&](CDPath2D& segment) { segment.Translate(delta); }},
        {"Rotate", [&](CLineCut& cut) { cut.Rotate(rotation, 0.7); },
         [&](CDPath2D& segment) { segment.Transform(rotation); }},
        {"Scale", [&](CLineCut& cut) { cut.Scale(scaling, factors); },
         [&](CDPath2D& segment) { segment.Transform(scaling); }},
        {"Transform", [&](CLineCut& cut) { cut.Transform(rotation); },
         [&](CDPath2D& segment) { segment.Transform(rotation); }},
        {"MirrorX", [&](CLineCut& cut) { cut.Mirror(EMirrorAxis::Vertical, CDPoint2D(3, 3)); },
         [&](CDPath2D& segment) { segment.Mirror(EMirrorAxis::Vertical, CDPoint2D(3, 3)); }},
        {"MirrorY", [&](CLineCut& cut) { cut.Mirror(EMirrorAxis::Horizontal, CDPoint2D(3, 3)); },
         [&](CDPath2D& segment) { segment.Mirror(EMirrorAxis::Horizontal, CDPoint2D(3, 3)); }},
    };
    for (const CTransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cut = MakePolyline({{0, 0}, {1, 0}});
        ASSERT_TRUE(cut->AddSegment(CDArc2D({1, 0}, {2, 1}, 0.3), false, false));
        ASSERT_TRUE(cut->AddSegment(CDCubicSpline({2, 1}, {2.5, 2}, {3, 2}, {3, 3}), false, false));
        // The outline is built first, so that its invalidation shows.
        EXPECT_FALSE(cut->IsOutlineEmpty());
        // The expected segments are cloned and transformed one by one before the cut itself is
        // touched, because afterwards the original positions are gone.
        std::vector<std::unique_ptr<CDPrimative2D>> expected;
        for (const auto& segment : cut->GetSegments()) {
            expected.push_back(segment->Clone());
            c.onSegment(dynamic_cast<CDPath2D&>(*expected.back()));
        }
        c.onCut(*cut);
        std::size_t i = 0;
        for (const auto& segment : cut->GetSegments()) {
            EXPECT_TRUE(segment->IsEqual(*expected[i])) << "segment " << i;
            ++i;
        }
        // Translate is left out of the validity check, so nothing is claimed here about its
        // outline. The next test covers that by hit testing after a move.
        if (c.name != "Translate") {
            EXPECT_FALSE(cut->IsValid());
        }
    }
}

TEST_F(LineCut, MovedOutlineFollowsTheSegments)
{
    const auto cut = MakePolyline({{0, 0}, {1, 0}});
    // The first hit test builds the outline at y = 0. If it stayed behind when the segments moved,
    // (0.5, 0) would still be hit afterwards and (0.5, 5) would not.
    EXPECT_TRUE(cut->HitTest({0.5, 0}));
    cut->Translate(CDDelta2D(0, 5), false);
    EXPECT_FALSE(cut->HitTest({0.5, 0}));
    EXPECT_TRUE(cut->HitTest({0.5, 5}));
}

TEST_F(LineCut, TransformsOfAnEmptyCutDoNothing)
{
    CLineCut cut;
    // The query makes the empty outline valid. With no segment to move, the transforms must leave
    // it so, while for a defined cut rotating, scaling and mirroring drop the outline.
    EXPECT_TRUE(cut.IsOutlineEmpty());
    ASSERT_TRUE(cut.IsValid());
    cut.Translate(CDDelta2D(1, 1), true);
    cut.Rotate(RotationMatrix(1.0, CDPoint2D()), 1.0);
    cut.Scale(ScaleMatrix2D(CDScale2D(2, 2), CDPoint2D()), CDScale2D(2, 2));
    cut.Transform(RotationMatrix(1.0, CDPoint2D()));
    cut.Mirror(EMirrorAxis::Vertical, CDPoint2D());
    EXPECT_TRUE(cut.IsValid());
    EXPECT_EQ(cut.GetSegmentCount(), 0);
}

// ---- outline and hit test ----------------------------------------------------------------------

TEST_F(LineCut, OutlineIsOnePathSequenceOfTheContour)
{
    EXPECT_TRUE(CLineCut().IsOutlineEmpty());

    // Three points and the closing line form a triangle. Its segments must arrive as one sequence
    // and not as three primitives, since filling needs the whole contour.
    const auto cut = MakePolyline({{0, 0}, {2, 0}, {2, 2}}, true);
    cut->SetFilled(true);
    const CDOutline& outline = cut->GetOutline();
    ASSERT_EQ(outline.GetPrimitiveCount(), 1);
    EXPECT_EQ(outline.GetHoleCount(), 0);
    const auto* sequence = dynamic_cast<const CDPathSequence*>(outline.GetPrimitive(0));
    ASSERT_NE(sequence, nullptr);
    EXPECT_TRUE(sequence->IsClosed());
    EXPECT_TRUE(sequence->IsFilled());
    const CDAxisAlignedRect& box = cut->GetAxisAlignedRect();
    EXPECT_DOUBLE_EQ(box.GetWidth(), 2.0);
    EXPECT_DOUBLE_EQ(box.GetHeight(), 2.0);
}

struct CHitCase
{
    std::string name;
    std::function<std::unique_ptr<CLineCut>()> make;
    // The point to test, in the same coordinates as the segments.
    CDPoint2D point;
    bool hit;
};

class LineCutHit : public testing::TestWithParam<CHitCase>
{
  protected:
    CScopedTestServices m_services;
};

TEST_P(LineCutHit, HitWithinTheStrokeOrInsideTheFilledArea)
{
    const CHitCase& c = GetParam();
    const auto cut = c.make();
    // Both ways of asking are compared with the same answer. A bounds test that is too tight would
    // show here as a point that HitTest finds and IsHit misses.
    EXPECT_EQ(cut->HitTest(c.point), c.hit);
    EXPECT_EQ(cut->IsHit(c.point), c.hit) << "the views' quick bounds test agrees";
}

// The fill is set only after MakePolyline has closed the contour, because an open one does not
// report itself as filled.
std::unique_ptr<CLineCut> Square(bool filled)
{
    auto cut = MakePolyline({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true);
    cut->SetFilled(filled);
    return cut;
}

std::unique_ptr<CLineCut> Corner()
{
    return MakePolyline({{0, 0}, {1, 0}, {1, 1}});
}

std::unique_ptr<CLineCut> StraightLine()
{
    return MakePolyline({{0, 0}, {1, 0}});
}

// Lines in a row along y = 0 have bounds of no height. A point at y = 0.09 is outside those
// bounds, so the quick test must allow for the stroke.
std::unique_ptr<CLineCut> CollinearLines()
{
    return MakePolyline({{0, 0}, {1, 0}, {2, 0}});
}

// The stroke reaches between 0.09 and 0.11 to either side and past the ends: (1.05, 1.05) is about
// 0.071 from the corner's end and hits. A filled square counts only its area, so (2.05, 1) misses
// it, while the same point hits the unfilled square.
INSTANTIATE_TEST_SUITE_P(
    Points, LineCutHit,
    testing::Values(
        CHitCase{"CornerNearItsFirstLine", Corner, {0.5, 0.09}, true},
        CHitCase{"CornerTooFarFromItsFirstLine", Corner, {0.5, 0.11}, false},
        CHitCase{"CornerBelowItsFirstLine", Corner, {0.5, -0.09}, true},
        CHitCase{"CornerBeyondItsEnd", Corner, {1.05, 1.05}, true},
        CHitCase{"CornerInsideTheBend", Corner, {0.5, 0.5}, false},
        CHitCase{"StraightLineOnIt", StraightLine, {0.5, 0}, true},
        CHitCase{"StraightLineBeside", StraightLine, {0.5, 0.09}, true},
        CHitCase{"StraightLineBeyondItsEnd", StraightLine, {1.09, 0}, true},
        CHitCase{"StraightLineTooFar", StraightLine, {0.5, 0.11}, false},
        CHitCase{"CollinearLinesBeside", CollinearLines, {1.5, 0.09}, true},
        CHitCase{"CollinearLinesTooFar", CollinearLines, {1.5, -0.11}, false},
        CHitCase{"FilledSquareInside", [] { return Square(true); }, {1, 1}, true},
        CHitCase{"FilledSquareJustOutside", [] { return Square(true); }, {2.05, 1}, false},
        CHitCase{"OutlineSquareInside", [] { return Square(false); }, {1, 1}, false},
        CHitCase{"OutlineSquareJustOutsideAnEdge", [] { return Square(false); }, {2.05, 1}, true},
        CHitCase{"OutlineSquareTooFar", [] { return Square(false); }, {2.15, 1}, false},
        CHitCase{"Empty", [] { return std::make_unique<CLineCut>(); }, {0, 0}, false}),
    [](const testing::TestParamInfo<CHitCase>& testCase) { return testCase.param.name; });

// ---- representations ---------------------------------------------------------------------------

const CDPolygonWithHoles& OnlyPolygon(const CCutRepresentationArray& representations)
{
    // The returned reference points into the array's first representation, so the array must
    // outlive it. The sizes are only expected, but at(0) throws on an empty array, so the test
    // still ends in an ordinary failure.
    EXPECT_EQ(representations.size(), 1U);
    const auto& polygons = dynamic_cast<const CCutPolygonRep&>(*representations.at(0)).Polygons;
    EXPECT_EQ(polygons.size(), 1U);
    return polygons.at(0);
}

TEST_F(LineCut, RepresentationOfAnOpenContourIsItsOpenPolyline)
{
    const auto cut = Corner();
    cut->SetName("Bend");
    CCutRepresentationArray representations;
    cut->GetRepresentations(representations, EToleranceKind::Coarse, false, false);
    const CDPolygonWithHoles& polygon = OnlyPolygon(representations);
    EXPECT_EQ(representations.front()->Name, "Bend");
    EXPECT_EQ(polygon.GetHoleCount(), 0);
    EXPECT_FALSE(polygon.GetOuter().IsClosed());
    EXPECT_FALSE(polygon.GetOuter().IsFilled());
    const std::vector<CDPoint2D> expected{{0, 0}, {1, 0}, {1, 1}};
    EXPECT_EQ(std::vector<CDPoint2D>(polygon.GetOuter().GetPoints().begin(),
                                     polygon.GetOuter().GetPoints().end()),
              expected);

    // Forced filling closes and fills it, turned counter-clockwise.
    const auto clockwise = MakePolyline({{0, 0}, {0, 1}, {1, 1}});
    CCutRepresentationArray filled;
    clockwise->GetRepresentations(filled, EToleranceKind::Coarse, true, true);
    const CDPolygonWithHoles& area = OnlyPolygon(filled);
    EXPECT_TRUE(area.GetOuter().IsClosed());
    EXPECT_TRUE(area.GetOuter().IsFilled());
    EXPECT_EQ(area.GetOutlineWinding(), CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
    EXPECT_DOUBLE_EQ(area.GetOutlineArea(), 0.5);
}

TEST_F(LineCut, RepresentationOfAClosedContourRunsCounterClockwise)
{
    // The corners run clockwise with a signed area of -4. The representation reverses them, and
    // GetArea reports a positive 4.
    const auto cut = MakePolyline({{0, 0}, {0, 2}, {2, 2}, {2, 0}}, true);
    cut->SetFilled(true);
    CCutRepresentationArray representations;
    cut->GetRepresentations(representations, EToleranceKind::Coarse, false, false);
    const CDPolygonWithHoles& polygon = OnlyPolygon(representations);
    EXPECT_TRUE(polygon.GetOuter().IsClosed());
    EXPECT_TRUE(polygon.GetOuter().IsFilled());
    EXPECT_EQ(polygon.GetOutlineWinding(), CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
    EXPECT_DOUBLE_EQ(cut->GetArea(), 4.0);

    CCutRepresentationArray none;
    // An empty cut adds no entry at all, even when filling is forced, so callers need not expect
    // an empty polygon.
    CLineCut().GetRepresentations(none, EToleranceKind::Coarse, true, false);
    EXPECT_TRUE(none.empty());
}

TEST_F(LineCut, RepresentationLeavesTheToolOffsetToTheConsumer)
{
    // The same geometry for every side of the line; the configuration copy tells the tool-path
    // generator which side to offset to.
    const CDPoint2DArray* reference = nullptr;
    // Holds the representations of every pass. The reference pointer looks into those of the first
    // pass, and the local array there ends with the loop body.
    CCutRepresentationArray keep;
    for (const int location :
         {CCutToolPathConfig::LOCATION_ON_LINE, CCutToolPathConfig::LOCATION_INSIDE,
          CCutToolPathConfig::LOCATION_OUTSIDE}) {
        SCOPED_TRACE(location);
        const auto cut = Square(true);
        cut->GetToolPathConfig().SetLocationType(location);
        // The offset is not zero, so applying it here would shift the points for the inside or the
        // outside and make them differ from the first pass.
        cut->GetToolPathConfig().SetOffset(0.125);
        CCutRepresentationArray representations;
        cut->GetToolPathRepresentations(representations, EToleranceKind::Fine);
        const CDPolygonWithHoles& polygon = OnlyPolygon(representations);
        EXPECT_TRUE(representations.front()->Config == cut->GetToolPathConfig());
        EXPECT_EQ(representations.front()->Config.GetLocationType(), location);
        if (reference == nullptr)
            reference = &polygon.GetOuter().GetPoints();
        else
            EXPECT_TRUE(polygon.GetOuter().GetPoints() == *reference);
        keep.insert(keep.end(), representations.begin(), representations.end());
    }
}

TEST_F(LineCut, RepresentationFlattensCurvesFromStartToEnd)
{
    CLineCut cut;
    // A height of 1 over a chord of 2 is a half circle of radius 1 about (1, 0), which gives the
    // distance check below its numbers.
    ASSERT_TRUE(cut.AddSegment(CDArc2D({0, 0}, {2, 0}, 1.0), false, false));
    ASSERT_TRUE(cut.AddSegment(CDLine2D({2, 0}, {2, -1}), false, false));
    for (const EToleranceKind approximation : kAllToleranceKinds) {
        SCOPED_TRACE(static_cast<int>(approximation));
        CCutRepresentationArray representations;
        cut.GetRepresentations(representations, approximation, false, false);
        const CDPoint2DArray& points = OnlyPolygon(representations).GetOuter().GetPoints();
        // Without flattening there would be just three points: start, joint and end. The check
        // also has to come first because the lines below count back from the size.
        ASSERT_GT(points.size(), 4U);
        EXPECT_TRUE(points.front() == CDPoint2D(0, 0));
        EXPECT_TRUE(points[points.size() - 2] == CDPoint2D(2, 0)) << "joint held once";
        EXPECT_TRUE(points.back() == CDPoint2D(2, -1));
        // The loop leaves out the last point: (2, -1) ends the straight line and is about 1.41
        // from the centre. The bound of 0.02 must hold for the coarsest tolerance too.
        for (std::size_t i = 1; i + 1 < points.size(); ++i)
            EXPECT_NEAR(points[i].GetDistance({1, 0}), 1.0, 0.02) << "on the half circle";
    }
}

}  // namespace
