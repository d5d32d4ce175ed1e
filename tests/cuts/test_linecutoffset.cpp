// Offset copies of line cuts.
#include "cuts/combinedcut.h"
#include "cuts/linecut.h"
#include "geometry/booleanops.h"
#include "linecutfixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace LINE_CUT_TEST;

using LineCutOffset = CLineCutTest;

// The corners a contour of lines runs through: every segment's start, then the last end.
std::vector<CDPoint2D> Corners(const CLineCut& cut)
{
    // For a contour whose closing side is only implied, this lists each corner once: three lines
    // give four corners. An explicit closing side would list the first corner again at the end.
    std::vector<CDPoint2D> corners;
    for (const CSegmentRecord& record : Records(cut))
        corners.push_back(record.start);
    // The guard keeps back() away from an empty list, where it would be undefined.
    if (!cut.GetSegments().empty()) corners.push_back(Records(cut).back().end);
    return corners;
}

// The line cut held by an entry of out.
const CLineCut& PieceAt(const CCutArray& out, std::size_t i)
{
    // at() throws on an index past the end instead of reading beyond the array. The returned
    // reference stays good only while the container holds the cut.
    const auto* cut = dynamic_cast<const CLineCut*>(out.at(i)->PeekCut());
    EXPECT_NE(cut, nullptr);
    return *cut;
}

// Whether the two point sets hold the same points (in any order) within tolerance.
bool SamePoints(std::vector<CDPoint2D> a, const std::vector<CDPoint2D>& b, double tolerance)
{
    // With equal sizes, and one point of a used up for each point of b, a full pass means the sets
    // match one to one.
    if (a.size() != b.size()) return false;
    for (const CDPoint2D& p : b) {
        const auto found = std::find_if(a.begin(), a.end(),
                                        [&](const CDPoint2D& q) { return Near(p, q, tolerance); });
        if (found == a.end()) return false;
        // Removing the match keeps one point from serving twice, so a doubled corner cannot hide a
        // missing one. This is why a is taken by value.
        a.erase(found);
    }
    return true;
}

// Distance from p to the nearest edge of the axis-aligned square [0, 2] x [0, 2].
double DistanceToSquare(const CDPoint2D& p)
{
    const CDPoint2D corners[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    // Larger than any distance that occurs here, so the first side replaces it.
    double nearest = 1e300;
    // The modulo closes the ring: for i = 3 the side runs from (0, 2) back to (0, 0). Distances
    // are to the sides themselves, not to their extended lines: a point at about (2.177, 2.177)
    // counts as 0.25 away, measured to the corner (2, 2).
    for (int i = 0; i < 4; ++i)
        nearest = std::min(
            nearest, std::sqrt(CDLine2D(corners[i], corners[(i + 1) % 4]).GetDistanceSquared(p)));
    return nearest;
}

std::unique_ptr<CLineCut> SquareOfSideTwo()
{
    auto cut = MakePolyline({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true);
    cut->SetName("Line 3");
    // Settings chosen to be recognisable, so that a test can tell copied values. The tool path
    // offset of 0.125 is separate from the distance passed to Offset and must not be added to it.
    cut->GetToolPathConfig().SetLocationType(CCutToolPathConfig::LOCATION_OUTSIDE);
    cut->GetToolPathConfig().SetOffset(0.125);
    return cut;
}

TEST_F(LineCutOffset, ClosedSquareInwardGivesTheSmallerSquare)
{
    // Set before the offset is made, because the new cut is expected on the services' current
    // layer.
    m_services->currentLayer = 4;
    const auto square = SquareOfSideTwo();
    CCutArray out;
    ASSERT_TRUE(square->Offset(out, 0.25, true));
    ASSERT_EQ(out.size(), 1U);
    const CLineCut& offset = PieceAt(out, 0);
    EXPECT_TRUE(offset.IsClosed());
    // Three lines through the four corners; the fourth side is implied by the closed flag.
    EXPECT_EQ(offset.GetSegmentCount(), 3);
    for (const CSegmentRecord& record : Records(offset))
        EXPECT_EQ(record.kind, 'L');
    // Compared as a set, since the corner at which the offset contour starts is not fixed. Each
    // side moves in by 0.25, giving the range from 0.25 to 1.75.
    EXPECT_TRUE(
        SamePoints(Corners(offset), {{0.25, 0.25}, {1.75, 0.25}, {1.75, 1.75}, {0.25, 1.75}}, 1e-6))
        << testing::PrintToString(Records(offset));
    EXPECT_EQ(offset.GetName(false), "Line 3-Offset");
    EXPECT_EQ(offset.GetLayer(), 4);
    // The whole tool path configuration is taken over, including the location and the 0.125
    // offset.
    EXPECT_TRUE(offset.GetToolPathConfig() == square->GetToolPathConfig());
    EXPECT_NEAR(offset.GetArea(), 1.5 * 1.5, 1e-6);
    EXPECT_EQ(offset.GetContainer(), out.front()) << "handed out in its own container";
}

TEST_F(LineCutOffset, ClosedSquareOutwardKeepsItsDistanceAllRound)
{
    const auto square = SquareOfSideTwo();
    CCutArray out;
    ASSERT_TRUE(square->Offset(out, 0.25, false));
    ASSERT_EQ(out.size(), 1U);
    const CLineCut& offset = PieceAt(out, 0);
    EXPECT_TRUE(offset.IsClosed());
    // Four sides with a single line across each corner would make eight at most, so more than
    // eight means a corner is rounded by several short lines.
    EXPECT_GT(offset.GetSegmentCount(), 8) << "rounded corners";
    for (const CDPoint2D& p : Corners(offset))
        EXPECT_NEAR(DistanceToSquare(p), 0.25, 1e-5) << p.GetX() << ", " << p.GetY();
    // The side of 2 grows by 0.25 at both ends.
    const CDAxisAlignedRect& box = offset.GetAxisAlignedRect();
    EXPECT_NEAR(box.GetWidth(), 2.5, 1e-5);
    EXPECT_NEAR(box.GetHeight(), 2.5, 1e-5);
}

TEST_F(LineCutOffset, InwardOffsetWiderThanTheShapeGivesNothing)
{
    const auto square = SquareOfSideTwo();
    // Starts with one entry, to show that Offset adds to the array and does not clear it.
    CCutArray out{CSharedPointerWContainer()};
    // The square is 1 from its centre to each side, so moving the sides in by 1.5 leaves no area.
    // That is reported as false, with nothing appended.
    EXPECT_FALSE(square->Offset(out, 1.5, true));
    EXPECT_EQ(out.size(), 1U) << "existing entries are left alone";
}

TEST_F(LineCutOffset, FigureEightGivesOneCombinationOfItsLoops)
{
    m_services->currentLayer = 5;
    // Two triangles meeting where the contour crosses itself at (1, 1).
    const auto eight = MakePolyline({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, true);
    eight->SetName("Eight");
    CCutArray out;
    // A small distance keeps both loops alive. Each triangle has area 1 and shrinks to about 0.77,
    // within the bounds checked for each piece below.
    ASSERT_TRUE(eight->Offset(out, 0.05, true));
    ASSERT_EQ(out.size(), 1U);
    const auto* combination = dynamic_cast<const CCombinedCut*>(out.front()->PeekCut());
    ASSERT_NE(combination, nullptr);
    // The loops lie side by side, so they are united, and the caller gets one entry instead of two
    // loose cuts.
    EXPECT_EQ(combination->GetCombineType(), CBooleanOps::OPERATION_ADD);
    EXPECT_EQ(combination->GetName(false), "Eight-Offset");
    EXPECT_EQ(combination->GetLayer(), 5);
    CCutArray members;
    combination->GetChildren(members, false);
    ASSERT_EQ(members.size(), 2U);
    for (std::size_t i = 0; i < members.size(); ++i) {
        const CLineCut& piece = PieceAt(members, i);
        EXPECT_TRUE(piece.IsClosed());
        EXPECT_EQ(piece.GetName(false), "Eight-Offset");
        EXPECT_GT(piece.GetArea(), 0.25);
        EXPECT_LT(piece.GetArea(), 1.0);
    }
}

struct COpenCase
{
    std::string name;
    // The last argument of Offset. For an open contour true means the left of its direction of
    // travel; for a closed one the same value means inward.
    bool side;
    std::vector<CSegmentRecord> expected;
};

class LineCutOffsetOpen : public testing::TestWithParam<COpenCase>
{
  protected:
    CScopedTestServices m_services;
};

TEST_P(LineCutOffsetOpen, StraightLineMovesToTheChosenSide)
{
    const COpenCase& c = GetParam();
    // Runs towards positive x, so its left is positive y: true gives y = 1 and false gives y = -1.
    const auto line = MakePolyline({{0, 0}, {4, 0}});
    CCutArray out;
    ASSERT_TRUE(line->Offset(out, 1.0, c.side));
    ASSERT_EQ(out.size(), 1U);
    const CLineCut& offset = PieceAt(out, 0);
    EXPECT_FALSE(offset.IsClosed());
    // The ends move straight across, so x still runs from 0 to 4. The line is neither lengthened
    // nor given end caps.
    ExpectRecords(offset, c.expected, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Sides, LineCutOffsetOpen,
                         testing::Values(COpenCase{"Left", true, {{'L', {0, 1}, {4, 1}}}},
                                         COpenCase{"Right", false, {{'L', {0, -1}, {4, -1}}}}),
                         [](const testing::TestParamInfo<COpenCase>& testCase) {
                             return testCase.param.name;
                         });

TEST_F(LineCutOffset, OpenContourGivesItsLineAndTheLoopsThatBreakAway)
{
    // Closed by the line from its end back to its start, the contour crosses itself.
    const auto hook = MakePolyline({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, -1}});
    CCutArray out;
    ASSERT_TRUE(hook->Offset(out, 0.25, true));
    ASSERT_EQ(out.size(), 2U);
    EXPECT_FALSE(PieceAt(out, 0).IsClosed()) << "the offset line comes first";
    EXPECT_TRUE(PieceAt(out, 1).IsClosed());
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(PieceAt(out, i).GetName(false), "Line-Offset");
        for (const CSegmentRecord& record : Records(PieceAt(out, i)))
            EXPECT_EQ(record.kind, 'L');
    }
}

TEST_F(LineCutOffset, DistanceZeroCopiesCurvesAndTheClosedState)
{
    m_services->currentLayer = 6;
    CLineCut cut;
    ASSERT_TRUE(cut.AddSegment(CDLine2D({0, 0}, {2, 0}), false, false));
    ASSERT_TRUE(cut.AddSegment(CDArc2D({2, 0}, {2, 2}, 0.5), false, false));
    // Line, arc and spline are all present, so a copy that turned curves into lines would be
    // noticed.
    ASSERT_TRUE(cut.AddSegment(CDCubicSpline({2, 2}, {1, 3}, {0, 3}, {0, 2}), false, false));
    cut.SetClosed(true);
    cut.SetFilled(true);
    CCutArray out;
    // A distance of zero copies the segments as they are, while a real distance flattens curves,
    // as the next test shows.
    ASSERT_TRUE(cut.Offset(out, 0.0, true));
    ASSERT_EQ(out.size(), 1U);
    const CLineCut& copy = PieceAt(out, 0);
    EXPECT_TRUE(copy.IsClosed());
    EXPECT_TRUE(copy.IsFilled());
    EXPECT_EQ(copy.GetName(false), "Line-Offset");
    EXPECT_EQ(copy.GetLayer(), 6);
    // Fatal on purpose: the loop below steps through both lists at once and would run past the end
    // of the shorter one.
    ASSERT_EQ(copy.GetSegmentCount(), cut.GetSegmentCount());
    auto original = cut.GetSegments().begin();
    for (const auto& segment : copy.GetSegments()) {
        EXPECT_TRUE(segment->IsEqual(**original));
        // Equal in value but a separate object, so both cuts own their segments.
        EXPECT_NE(segment.get(), original->get());
        ++original;
    }
}

TEST_F(LineCutOffset, CurvesAreFlattenedIntoLines)
{
    CLineCut cut;
    // One curved segment, closed by the straight way back from (2, 0) to (0, 0).
    ASSERT_TRUE(cut.AddSegment(CDArc2D({0, 0}, {2, 0}, -1.0), false, false));
    cut.SetClosed(true);
    CCutArray out;
    ASSERT_TRUE(cut.Offset(out, 0.1, false));
    ASSERT_EQ(out.size(), 1U);
    const CLineCut& offset = PieceAt(out, 0);
    // The arc alone has to supply most of these lines, since the closing side is straight.
    EXPECT_GT(offset.GetSegmentCount(), 10);
    for (const CSegmentRecord& record : Records(offset))
        EXPECT_EQ(record.kind, 'L');
}

TEST_F(LineCutOffset, EmptyCutGivesAnEmptyCopy)
{
    CLineCut cut;
    cut.SetName("Nothing");
    CCutArray out;
    // An empty cut counts as success with an empty copy, unlike a shape that vanishes through the
    // offset, which gives false and no entry.
    ASSERT_TRUE(cut.Offset(out, 0.5, true));
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(PieceAt(out, 0).GetSegmentCount(), 0);
    EXPECT_FALSE(PieceAt(out, 0).IsClosed());
    EXPECT_EQ(PieceAt(out, 0).GetName(false), "Nothing-Offset");
}

TEST_F(LineCutOffset, NegativeDistanceIsRefusedAsAProgrammingError)
{
    const auto square = SquareOfSideTwo();
    CCutArray out;
    // In a debug build the call has to die with this message, and it does so in a child process,
    // so out stays empty here. With NDEBUG the statement simply runs in this process and has to
    // return true.
    EXPECT_DEBUG_DEATH(EXPECT_TRUE(square->Offset(out, -0.25, true)), "not negative");
#ifdef NDEBUG
    ASSERT_EQ(out.size(), 1U);
    // Without the assertion the distance acts like zero: the result has the segments of the
    // source, neither shrunk nor grown.
    ExpectRecords(PieceAt(out, 0), Records(*square));
#endif
}

}  // namespace
