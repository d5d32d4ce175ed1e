// Converting cuts to line cuts, connecting, splitting, deleting anchors and bundled commands,
// run through the document's history.
#include "commandfixture.h"
#include "commands/anchorcommands.h"
#include "commands/groupcommands.h"
#include "commands/linecommands.h"
#include "commands/multiplecommands.h"
#include "core/applicationservices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

// The contours of a cut's raw polygons (outlines and holes), closed or open as they are.
struct CContour
{
    std::vector<CDPoint2D> points;
    // When set, the edge from the last point back to the first is implied and not stored as a
    // repeated point; CEdgeWalker and Stray both add it themselves.
    bool closed = false;
};

// Flattens the cut's polygons into one list, each outline followed by its holes. Which contour was
// a hole is lost, which does not matter for measuring distances.
std::vector<CContour> ContoursOf(const CBaseCut& cut)
{
    std::vector<CCutPolygonRep> representations;
    cut.GetPolygonRepresentations(representations, EToleranceKind::Machine, false);
    std::vector<CContour> contours;
    // Copies the points, because the representations they come from are local to this function.
    const auto add = [&contours](const CDPointSequence& sequence) {
        contours.push_back(
            {std::vector<CDPoint2D>(sequence.GetPoints().begin(), sequence.GetPoints().end()),
             sequence.IsClosed()});
    };
    for (const CCutPolygonRep& representation : representations) {
        for (const CDPolygonWithHoles& polygon : representation.Polygons) {
            add(polygon.GetOuter());
            for (int i = 0; i < polygon.GetHoleCount(); ++i)
                add(polygon.GetHole(i));
        }
    }
    return contours;
}

// Projects p on the line through a and b and clamps the foot to the segment. For p (5, 4), a (0,
// 0), b (2, 0) the projection gives 10 / 4 = 2.5, clamped to 1, so the distance is measured to b:
// 5.
double DistanceToSegment(const CDPoint2D& p, const CDPoint2D& a, const CDPoint2D& b)
{
    const CDPoint2D ab = b - a;
    // The squared length, which is what the projection has to be divided by; no square root is
    // needed.
    const double length = ab.DotProduct(ab);
    // Two equal ends would divide by zero; t = 0 then measures the distance to the point a.
    const double t = length == 0.0 ? 0.0 : std::clamp((p - a).DotProduct(ab) / length, 0.0, 1.0);
    return p.GetDistance(a + ab * t);
}

// Walks the edges of the contours, starting at the edge where the previous walk stopped (the
// query points follow the contours, so the nearest edge is usually close by).
class CEdgeWalker
{
  public:
    explicit CEdgeWalker(const std::vector<CContour>& contours)
    {
        for (const CContour& contour : contours) {
            const std::size_t n = contour.points.size();
            // A lone point becomes an edge of no length, so it can still be measured against.
            if (n == 1) m_edges.push_back({contour.points[0], contour.points[0]});
            // Four points give four edges when closed and three when open. For an empty open
            // contour n - 1 wraps round to a huge value; the test n > 1 in the loop keeps that
            // from being used.
            const std::size_t edges = contour.closed ? n : n - 1;
            for (std::size_t i = 0; n > 1 && i < edges; ++i)
                m_edges.push_back({contour.points[i], contour.points[(i + 1) % n]});
        }
    }
    // The distance from p to the first edge within tolerance, or to the nearest edge when none
    // is.
    double Distance(const CDPoint2D& p, double tolerance)
    {
        // Stays at the maximum when there are no edges, so comparing with an empty outline shows
        // up as an enormous stray instead of a match.
        double best = std::numeric_limits<double>::max();
        // Goes round the whole list once from the last hit, so a poor starting place costs time
        // but misses no edge.
        for (std::size_t step = 0; step < m_edges.size(); ++step) {
            const std::size_t i = (m_last + step) % m_edges.size();
            const double d = DistanceToSegment(p, m_edges[i].first, m_edges[i].second);
            best = std::min(best, d);
            if (d <= tolerance) {
                // Moved on a hit alone; after a miss the next search starts where this one did.
                m_last = i;
                return d;
            }
        }
        return best;
    }

  private:
    std::vector<std::pair<CDPoint2D, CDPoint2D>> m_edges;
    // Index in m_edges of the last edge found within tolerance. It affects speed, and which of
    // several edges within tolerance is reported, but not whether one is found.
    std::size_t m_last = 0;
};

// How far the contours of `from` stray from those of `to`, measured at every vertex and edge
// midpoint of `from`: at most the tolerance when every such point lies within it of `to`,
// otherwise the largest distance of a point beyond it.
double Stray(const std::vector<CContour>& from, const std::vector<CContour>& to, double tolerance)
{
    // One walker serves all contours of `from`, so its remembered edge carries over from one
    // contour to the next.
    CEdgeWalker walker(to);
    double worst = 0.0;
    for (const CContour& contour : from) {
        const std::size_t n = contour.points.size();
        for (std::size_t i = 0; i < n; ++i) {
            worst = std::max(worst, walker.Distance(contour.points[i], tolerance));
            // The last point of an open contour has no following edge, hence no midpoint.
            if (i + 1 < n || contour.closed) {
                // Vertices alone can hide a stray: the edge (0, 0) to (2, 0) has both ends on the
                // path (0, 0), (1, 1), (2, 0), yet its midpoint (1, 0) lies about 0.71 away from
                // it.
                const CDPoint2D mid = (contour.points[i] + contour.points[(i + 1) % n]) * 0.5;
                worst = std::max(worst, walker.Distance(mid, tolerance));
            }
        }
    }
    return worst;
}

// Whether every cut below (and including) cut that holds no members is a line cut.
bool IsAllLines(const CSharedPointerWContainer& cut)
{
    // The list starts with the cut itself, so a cut without members is tested too instead of
    // passing on an empty list.
    CCutArray family{cut};
    cut->GetCut()->GetChildren(family, true);
    return std::all_of(family.begin(), family.end(), [](const CSharedPointerWContainer& each) {
        // Containers pass whatever they hold; their members are judged on their own as entries of
        // the list.
        return AsParentCut(each) != nullptr ||
               dynamic_cast<const CLineCut*>(each->GetCut()) != nullptr;
    });
}

class LineCommands : public CCommandTest
{
  protected:
    // Which segments of the line (by index) a piece holds, in order; -1 for one it does not
    // have.
    static std::vector<int> SegmentIndices(const CLineCut& line, const CLineCut& piece)
    {
        std::vector<int> indices;
        for (const auto& segment : piece.GetSegments()) {
            CDPoint2D start;
            CLineCut::GetSegmentStartPoint(start, segment.get());
            int index = -1;
            int i = 0;
            for (const auto& original : line.GetSegments()) {
                CDPoint2D originalStart;
                CLineCut::GetSegmentStartPoint(originalStart, original.get());
                // Segments are recognised by an exactly equal start point, with no break, so the
                // last match wins. This needs a line whose segments start at different points, and
                // pieces that keep the line's direction.
                if (originalStart == start) index = i;
                ++i;
            }
            indices.push_back(index);
        }
        return indices;
    }
    // Lists the pieces as segment indices of the line, in the command's order. A piece that is not
    // a line cut makes the cast throw, which fails the test.
    static std::vector<std::vector<int>> PieceIndices(const CLineCut& line,
                                                      const UNDO::CSplitLineCutCommand& split)
    {
        std::vector<std::vector<int>> pieces;
        for (const CSharedPointerWContainer& piece : split.GetPieces())
            pieces.push_back(SegmentIndices(line, dynamic_cast<const CLineCut&>(*piece->GetCut())));
        return pieces;
    }
    // Sets the selection flag on the given (set, point) pairs. There is a set per segment, with
    // point 0 its start and point 1 its end, so the anchor between segments 2 and 3 can be named
    // (2, 1) or (3, 0).
    static LINE_CUT::CControlPointSetList Anchors(const CSharedPointerWContainer& line,
                                                  std::initializer_list<std::pair<int, int>> flags)
    {
        LINE_CUT::CControlPointSetList sets;
        EXPECT_TRUE(dynamic_cast<const CLineCut*>(line->GetCut())->GetAnchorPointSets(sets, false));
        for (const auto& [set, point] : flags)
            sets[static_cast<std::size_t>(set)].SetPointFlags(point, 1U);
        return sets;
    }
};

TEST_F(LineCommands, ConversionsKeepTheOutlineWithinTheCurveTolerance)
{
    // Line cuts and containers join the plain shapes, so conversion is also tried on something
    // that is already a line and on members inside a parent.
    CCutArray sources = shapes;
    sources.insert(sources.end(), {closedLine, openLine, group, combination});
    const double tolerance =
        GetLibraryServices().GetTolerance(EToleranceKind::Fine, ELengthUnit::Inches);
    for (const CSharedPointerWContainer& source : sources) {
        SCOPED_TRACE(source->GetCut()->GetClassName());
        const std::vector<CContour> before = ContoursOf(*source->GetCut());
        auto command =
            std::make_unique<UNDO::CConvertCutToLinesCommand>(document, CCutArray{source});
        // Fetched before the command is moved into the history; the conversion is already made
        // when the command is constructed.
        const CSharedPointerWContainer converted = command->GetConverted().front();
        ASSERT_TRUE(Do(std::move(command)));
        EXPECT_TRUE(IsAllLines(converted));
        const std::vector<CContour> after = ContoursOf(*converted->GetCut());
        // Stray returns 0 for an empty `from`, so without this check a conversion that lost its
        // contours would pass the second comparison below.
        ASSERT_FALSE(after.empty());
        // Measured both ways: a missing contour shows up going from before to after, an added one
        // going from after to before.
        EXPECT_LE(Stray(before, after, tolerance), tolerance);
        EXPECT_LE(Stray(after, before, tolerance), tolerance);
    }
}

TEST_F(LineCommands, ConvertingAMemberReplacesItInPlaceAndUndoBringsBackTheSameObject)
{
    // The address of the cut inside the container, kept to prove that undo puts back this object
    // and not an equal copy.
    const CBaseCut* original = m2->GetCut();
    document.SelectCut(m2, true, false);
    auto command = std::make_unique<UNDO::CConvertCutToLinesCommand>(document, CCutArray{m2});
    const CSharedPointerWContainer converted = command->GetConverted().front();
    EXPECT_EQ(command->GetName(), "Convert to lines m2");
    ASSERT_TRUE(Do(std::move(command)));
    const std::vector<std::string> members =
        NamesOf(dynamic_cast<const CGroupCut*>(group->GetCut())->GetMemberList());
    EXPECT_EQ(members, (std::vector<std::string>{"m1", "Line-m2", "m3"}));
    EXPECT_EQ(converted->GetCut()->GetParent(), group);
    EXPECT_TRUE(document.GetSelectedCuts().empty()) << "the converted cut left the selection";
    document.UndoRedo(true, 1);
    EXPECT_EQ(m2->GetCut(), original);
    EXPECT_EQ(NamesOf(dynamic_cast<const CGroupCut*>(group->GetCut())->GetMemberList()),
              (std::vector<std::string>{"m1", "m2", "m3"}));
    EXPECT_FALSE(document.IsCutInDocument(converted));
}

TEST_F(LineCommands, ConnectJoinsTheNearestEndsFirstAndKeepsTheInputs)
{
    // The ends of b and c lie 0.5 apart, those of a and b 1 apart.
    const CSharedPointerWContainer a = MakeLine({{0, 0}, {1, 0}}, false, "a");
    const CSharedPointerWContainer b = MakeLine({{2, 0}, {3, 0}}, false, "b");
    const CSharedPointerWContainer c = MakeLine({{3.5, 0}, {4, 0}}, false, "c");
    // Coloured on a alone, so the joined line can have it from no other input. The pair joined
    // first is b and c, so name and colour follow the order of the list, not of the joining.
    a->GetCut()->SetColor(0x112233);
    for (const CSharedPointerWContainer& line : {a, b, c})
        document.AddCut(line, -1);
    const std::string original = XmlOf(document);

    auto command = std::make_unique<UNDO::CConnectLineCommand>(document, CCutArray{a, b, c});
    // Taken before the command is moved away. It stays valid because the history keeps a command
    // that succeeded, which the assertion on the next line makes sure of.
    UNDO::CConnectLineCommand& connecting = *command;
    ASSERT_TRUE(document.GetCommandManager().DoCommand(std::move(command), false));
    const auto& joined = dynamic_cast<const CLineCut&>(*connecting.GetResult()->GetCut());
    EXPECT_EQ(joined.GetName(false), "a");
    EXPECT_EQ(joined.GetColor(), 0x112233);
    CDPoint2D start;
    CDPoint2D end;
    joined.GetStartPoint(start);
    joined.GetEndPoint(end);
    // The gaps from 3 to 3.5 and from 1 to 2 are bridged, leaving one line that runs from a's
    // start to c's end.
    EXPECT_EQ(start, CDPoint2D(0, 0));
    EXPECT_EQ(end, CDPoint2D(4, 0));
    EXPECT_EQ(dynamic_cast<const CLineCut*>(b->GetCut())->GetSegmentCount(), 1)
        << "the inputs are not changed";
    EXPECT_FALSE(document.IsCutInDocument(a));

    document.UndoRedo(true, 1);
    EXPECT_TRUE(SameText(XmlOf(document), original));
    EXPECT_FALSE(
        Do(std::make_unique<UNDO::CConnectLineCommand>(document, CCutArray{a, closedLine})))
        << "a closed line is not connected";
    EXPECT_TRUE(SameText(XmlOf(document), original));
}

struct CSplitCase
{
    std::string name;
    // Chooses the line to split: the square with segments 0 to 3, or the open zigzag with segments
    // 0 to 4.
    bool closed;
    int segment;                               // -1: split at the anchors below
    std::vector<std::pair<int, int>> anchors;  // (set, point) selected
    // The expected pieces, each as the indices of the original segments it holds, in the order
    // they are passed through.
    std::vector<std::vector<int>> pieces;
};

class LineSplit : public LineCommands, public testing::WithParamInterface<CSplitCase>
{};

TEST_P(LineSplit, PiecesHoldTheSegmentsInContourOrder)
{
    const CSplitCase& c = GetParam();
    // The points are chosen so that no two segments of a line start at the same place, as
    // SegmentIndices needs; the square's repeated last point closes it and starts no segment.
    const CSharedPointerWContainer line =
        c.closed ? MakeLine({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, true, "square")
                 : MakeLine({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}}, false, "zigzag");
    // Colour, layer, offset and tabs are given distinct values before the split is built, so the
    // loop below can tell what a piece takes over. The tabs are the one thing it must not.
    line->GetCut()->SetColor(0x445566);
    document.GetLayers().push_back(CLayer(2));
    line->GetCut()->SetLayer(2);
    line->GetCut()->GetToolPathConfig().SetOffset(0.0625);
    line->GetCut()->GetToolPathConfig().SetUseTabs(true, true);
    // Put at the front, while the pieces go to the end: undo has to bring the line back to 0, not
    // merely append it.
    document.AddCut(line, 0);
    const auto& cut = dynamic_cast<const CLineCut&>(*line->GetCut());

    LINE_CUT::CControlPointSetList sets;
    ASSERT_TRUE(cut.GetAnchorPointSets(sets, false));
    for (const auto& [set, point] : c.anchors)
        sets[static_cast<std::size_t>(set)].SetPointFlags(point, 1U);
    auto split = c.segment >= 0
                     ? std::make_unique<UNDO::CSplitLineCutCommand>(document, line, c.segment)
                     : std::make_unique<UNDO::CSplitLineCutCommand>(document, line, sets);
    // The pieces exist from construction on, so they can be read before the command runs and
    // before it is moved away.
    EXPECT_EQ(PieceIndices(cut, *split), c.pieces);
    const CCutArray pieces = split->GetPieces();
    const std::string original = XmlOf(document);
    ASSERT_TRUE(Do(std::move(split)));
    EXPECT_FALSE(document.IsCutInDocument(line));
    // The line has left the list and the pieces were appended, so the first piece's index is the
    // count less the number of pieces.
    const int firstPiece = document.GetCutCount() - static_cast<int>(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(document.GetCutIndex(pieces[i]), firstPiece + static_cast<int>(i))
            << "the pieces come last, in order";
        const CBaseCut& each = *pieces[i]->GetCut();
        EXPECT_EQ(each.GetName(false), c.closed ? "square" : "zigzag");
        EXPECT_EQ(each.GetColor(), 0x445566) << "a piece keeps the line's colour";
        EXPECT_EQ(each.GetLayer(), 2) << "its layer";
        EXPECT_DOUBLE_EQ(each.GetToolPathConfig().GetOffset(), 0.0625) << "and its machining";
        EXPECT_FALSE(each.GetToolPathConfig().GetUseTabs()) << "without the line's tabs";
        EXPECT_FALSE(dynamic_cast<const CLineCut&>(each).IsClosed());
    }
    document.UndoRedo(true, 1);
    EXPECT_TRUE(SameText(XmlOf(document), original));
    EXPECT_EQ(document.GetCutIndex(line), 0);
}

// Splitting at a segment drops it: the zigzag at 2 leaves {0, 1} and {3, 4}, the square at 1 opens
// into {2, 3, 0}. Splitting at an inner anchor drops nothing: the square at (1, 1), the end of
// segment 1, starts afresh at 2 and gives {2, 3, 0, 1}. At an open line's outer point there is
// nothing to part, and the end segment goes: (0, 0) leaves {1, 2, 3, 4}.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineSplit,
    testing::Values(
        CSplitCase{"OpenAtAnInnerSegment", false, 2, {}, {{0, 1}, {3, 4}}},
        CSplitCase{"OpenAtTheFirstSegment", false, 0, {}, {{1, 2, 3, 4}}},
        CSplitCase{"ClosedAtASegment", true, 1, {}, {{2, 3, 0}}},
        CSplitCase{"ClosedAtAnAnchor", true, -1, {{1, 1}}, {{2, 3, 0, 1}}},
        CSplitCase{"ClosedAtItsClosingAnchor", true, -1, {{0, 0}}, {{0, 1, 2, 3}}},
        CSplitCase{"OpenAtAnAnchorAsAnEnd", false, -1, {{2, 1}}, {{0, 1, 2}, {3, 4}}},
        CSplitCase{"OpenAtAnAnchorAsAStart", false, -1, {{3, 0}}, {{0, 1, 2}, {3, 4}}},
        CSplitCase{"OpenAtItsFirstPoint", false, -1, {{0, 0}}, {{1, 2, 3, 4}}},
        CSplitCase{"OpenAtItsLastPoint", false, -1, {{4, 1}}, {{0, 1, 2, 3}}},
        CSplitCase{
            "OnlyTheLastSelectedAnchorCounts", false, -1, {{0, 1}, {3, 1}}, {{0, 1, 2, 3}, {4}}}),
    [](const testing::TestParamInfo<CSplitCase>& param) { return param.param.name; });

TEST_F(LineCommands, ASplitWithoutPiecesFails)
{
    // Taking away its single segment leaves nothing to make a piece of.
    EXPECT_FALSE(Do(std::make_unique<UNDO::CSplitLineCutCommand>(document, segment, 0)))
        << "a one-segment line";
    LINE_CUT::CControlPointSetList none = Anchors(closedLine, {});
    EXPECT_FALSE(Do(std::make_unique<UNDO::CSplitLineCutCommand>(document, closedLine, none)));
    EXPECT_EQ(document.GetCommandManager().GetUndoCount(), 0);
}

TEST_F(LineCommands, DeletingEveryAnchorRemovesTheCutInTheSameStep)
{
    // The closing anchor of a closed two-segment contour: nothing would be left.
    const CSharedPointerWContainer there = MakeLine({{0, 0}, {2, 0}, {0, 0}}, true, "there");
    // Inserted at 2 rather than at the end, so that the index checked after undo proves its place
    // was remembered.
    document.AddCut(there, 2);
    auto command = std::make_unique<UNDO::CDeleteAnchorPointsCommand>(document, there,
                                                                      Anchors(there, {{0, 0}}));
    // Known from construction, before the command has run: the command itself works out that the
    // contour will vanish.
    EXPECT_TRUE(command->RemovesCut());
    ASSERT_TRUE(Do(std::move(command)));
    EXPECT_FALSE(document.IsCutInDocument(there)) << "no empty cut stays behind";
    EXPECT_EQ(document.GetCommandManager().GetUndoCount(), 1) << "one step";
    document.UndoRedo(true, 1);
    EXPECT_EQ(document.GetCutIndex(there), 2);
    EXPECT_EQ(dynamic_cast<const CLineCut*>(there->GetCut())->GetSegmentCount(), 2);

    // Inside a group, the member goes and comes back at its place.
    const CSharedPointerWContainer member = MakeLine({{0, 0}, {1, 0}}, false, "member");
    // The member is added to the group directly and not by a command, so it is registered with the
    // document by hand before the delete command refers to it.
    ASSERT_TRUE(dynamic_cast<CGroupCut*>(group->GetCut())->AddChild(member));
    document.RegisterCut(member, true);
    // Without its end anchor the one-segment line has a single point left, so this too removes the
    // cut.
    ASSERT_TRUE(Do(std::make_unique<UNDO::CDeleteAnchorPointsCommand>(document, member,
                                                                      Anchors(member, {{0, 1}}))));
    EXPECT_FALSE(document.IsCutInDocument(member));
    document.UndoRedo(true, 1);
    EXPECT_EQ(member->GetCut()->GetParent(), group);

    // The only target of a subtraction stays: the combination says why.
    const CSharedPointerWContainer targetLine = MakeLine({{0, 0}, {4, 0}, {0, 0}}, true, "t");
    const CSharedPointerWContainer clip = MakeCircle(0, 0, 1, "clip");
    CSharedPointerWContainer subtraction;
    CCombinedCut::CreateIn(subtraction, {targetLine}, {clip}, CBooleanOps::OPERATION_SUBTRACT);
    document.AddCut(subtraction, -1);
    EXPECT_FALSE(Do(std::make_unique<UNDO::CDeleteAnchorPointsCommand>(
        document, targetLine, Anchors(targetLine, {{1, 1}}))));
    EXPECT_TRUE(document.IsCutInDocument(targetLine));
    // The refusal reaches the user once, even though the command fails inside a removal it started
    // itself.
    EXPECT_EQ(services->shownErrors.size(), 1U);
}

TEST_F(LineCommands, DeletingAnInnerAnchorExchangesTheContourInItsContainer)
{
    // The container stays the same while the cut inside it is exchanged; this address tells the
    // two contours apart.
    const CBaseCut* before = openLine->GetCut();
    // The end of segment 0 is the joint of the line's two segments, so removing it merges them
    // into one.
    ASSERT_TRUE(Do(std::make_unique<UNDO::CDeleteAnchorPointsCommand>(
        document, openLine, Anchors(openLine, {{0, 1}}))));
    EXPECT_EQ(dynamic_cast<const CLineCut*>(openLine->GetCut())->GetSegmentCount(), 1);
    EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "Remove Control Points open");
    document.UndoRedo(true, 1);
    EXPECT_EQ(openLine->GetCut(), before) << "the very same object";
    EXPECT_FALSE(Do(std::make_unique<UNDO::CDeleteAnchorPointsCommand>(document, openLine,
                                                                       Anchors(openLine, {}))))
        << "nothing selected";
}

TEST_F(LineCommands, ABundleFailsAsAWholeAndRevertsWhatRan)
{
    const std::string original = XmlOf(document);
    std::vector<std::unique_ptr<UNDO::CCommand>> children;
    // Grouping comes first because it succeeds; the split of a one-segment line then fails, so
    // there is finished work for the bundle to take back.
    children.push_back(std::make_unique<UNDO::CGroupCutsCommand>(document, CCutArray{big}));
    children.push_back(std::make_unique<UNDO::CSplitLineCutCommand>(document, segment, 0));
    auto bundle = std::make_unique<UNDO::CMultipleCommands>(document, std::move(children),
                                                            CCutArray{big, segment});
    // Two children give the general name; a bundle of one, further down, takes the name of its
    // child.
    EXPECT_EQ(bundle->GetName(), "Edit Cuts");
    EXPECT_FALSE(Do(std::move(bundle)));
    EXPECT_TRUE(SameText(XmlOf(document), original)) << "the group was taken back";

    std::vector<std::unique_ptr<UNDO::CCommand>> one;
    one.push_back(std::make_unique<UNDO::CUnCombineCutCommand>(document, combination));
    auto single =
        std::make_unique<UNDO::CMultipleCommands>(document, std::move(one), CCutArray{combination});
    EXPECT_EQ(single->GetName(), "Uncombine target");
    EXPECT_TRUE(Do(std::move(single)));
    // A bundle without children has nothing to do and counts as failed.
    EXPECT_FALSE(Do(std::make_unique<UNDO::CMultipleCommands>(
        document, std::vector<std::unique_ptr<UNDO::CCommand>>{}, CCutArray{big})));
}

}  // namespace
