// The line-cut editor's commands through the document's history: segments of each kind appended,
// anchors inserted and sharpened, the last segment removed, the contour closed, opened, filled
// and emptied. Undo must give back the file as it was, byte for byte; a command that finds nothing
// to change is not recorded.
#include "commandfixture.h"
#include "commands/lineeditcommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

using namespace DOCUMENT_TEST;

namespace {

class LineEditCommands : public CCommandTest
{
  protected:
    [[nodiscard]] static const CLineCut& Line(const CSharedPointerWContainer& cut)
    {
        return dynamic_cast<const CLineCut&>(*cut->GetCut());
    }
    [[nodiscard]] std::string UndoName() { return document.GetCommandManager().GetUndoName(0); }
    // Runs the command; then undo must give the file back exactly and redo the changed one.
    void ExpectExactUndoRedo(std::unique_ptr<UNDO::CCommand> command)
    {
        const std::string before = XmlOf(document);
        ASSERT_TRUE(Do(std::move(command)));
        const std::string after = XmlOf(document);
        EXPECT_NE(after, before);
        document.UndoRedo(true, 1);
        EXPECT_TRUE(SameText(XmlOf(document), before));
        document.UndoRedo(false, 1);
        EXPECT_TRUE(SameText(XmlOf(document), after));
    }
    static LINE_CUT::CControlPointSetList Anchors(const CSharedPointerWContainer& line,
                                                  std::initializer_list<std::pair<int, int>> flags)
    {
        LINE_CUT::CControlPointSetList sets;
        EXPECT_TRUE(Line(line).GetAnchorPointSets(sets, false));
        for (const auto& [set, point] : flags)
            sets[static_cast<std::size_t>(set)].SetPointFlags(point, 1U);
        return sets;
    }
};

struct CSegmentCase
{
    const char* name;
    int type;
    const char* description;
};

class AddedSegment : public LineEditCommands, public testing::WithParamInterface<CSegmentCase>
{};

// Each kind is appended from the contour's end (1, 1) to (4, 1), named by its kind, and starts out
// straight: an arc lies flat on its chord, a curve's handles at one and two thirds of it.
TEST_P(AddedSegment, StartsStraightOnItsChordAndUndoesExactly)
{
    const CSegmentCase& kind = GetParam();
    const CDPoint2D start(1, 1);
    const CDPoint2D end(4, 1);
    ExpectExactUndoRedo(
        std::make_unique<UNDO::CAddLineSegmentCommand>(document, openLine, kind.type, start, end));
    EXPECT_EQ(UndoName(), std::string(kind.description) + " open");
    LINE_CUT::CControlPointSetList sets;
    ASSERT_TRUE(Line(openLine).GetControlPointSets(sets, true));
    const LINE_CUT::CControlPointSet& added = sets.front();
    EXPECT_EQ(added.GetType(), kind.type);
    EXPECT_EQ(added.GetPositions()[0], start);
    EXPECT_EQ(added.GetPositions()[1], end);
    for (int i = 2; i < added.GetCount(); ++i) {
        const CDPoint2D& handle = added.GetPositions()[static_cast<std::size_t>(i)];
        EXPECT_DOUBLE_EQ(handle.y, 1.0) << "point " << i << " lies on the chord";
        if (kind.type != CLineCut::SEGMENT_ARC) {
            EXPECT_DOUBLE_EQ(handle.x, i == 2 ? 2.0 : 3.0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, AddedSegment,
    testing::Values(CSegmentCase{"Line", CLineCut::SEGMENT_LINE, "Add Line Segment"},
                    CSegmentCase{"Arc", CLineCut::SEGMENT_ARC, "Add Arc"},
                    CSegmentCase{"SmoothCurve", CLineCut::SEGMENT_SMOOTH_SPLINE,
                                 "Add Smooth Curve"},
                    CSegmentCase{"SharpCurve", CLineCut::SEGMENT_SHARP_SPLINE, "Add Sharp Curve"}),
    [](const testing::TestParamInfo<CSegmentCase>& kind) { return std::string(kind.param.name); });

// A smooth curve added after a smooth curve turns the earlier one's end handle onto the joint's
// tangent; the undo puts that handle back too.
TEST_F(LineEditCommands, UndoOfASmoothJoinRestoresTheEarlierCurve)
{
    ASSERT_TRUE(Do(std::make_unique<UNDO::CAddLineSegmentCommand>(
        document, openLine, CLineCut::SEGMENT_SMOOTH_SPLINE, CDPoint2D(1, 1), CDPoint2D(3, 3))));
    ExpectExactUndoRedo(std::make_unique<UNDO::CAddLineSegmentCommand>(
        document, openLine, CLineCut::SEGMENT_SMOOTH_SPLINE, CDPoint2D(3, 3), CDPoint2D(5, 1)));
}

TEST_F(LineEditCommands, ClosingThenFillingUndoesInTurnAndOpeningEmptiesTheContour)
{
    const std::string open = XmlOf(document);
    ASSERT_TRUE(Do(std::make_unique<UNDO::CChangeLineClosedCommand>(document, openLine, true)));
    EXPECT_EQ(UndoName(), "Closed open");
    ASSERT_TRUE(Do(std::make_unique<UNDO::CChangeLineFilledCommand>(document, openLine, true)));
    EXPECT_EQ(UndoName(), "Filled open");
    EXPECT_TRUE(Line(openLine).IsClosed() && Line(openLine).IsFilled());
    const std::string closedAndFilled = XmlOf(document);

    document.UndoRedo(true, 1);
    EXPECT_TRUE(Line(openLine).IsClosed() && !Line(openLine).IsFilled()) << "the fill goes first";
    document.UndoRedo(true, 1);
    EXPECT_TRUE(SameText(XmlOf(document), open));
    document.UndoRedo(false, 2);
    EXPECT_TRUE(SameText(XmlOf(document), closedAndFilled));

    ASSERT_TRUE(Do(std::make_unique<UNDO::CChangeLineClosedCommand>(document, openLine, false)));
    EXPECT_EQ(UndoName(), "UnClosed open");
    EXPECT_FALSE(Line(openLine).IsClosed());
    EXPECT_FALSE(Line(openLine).IsFilled()) << "an open contour is not filled";
    document.UndoRedo(true, 1);
    EXPECT_TRUE(SameText(XmlOf(document), closedAndFilled)) << "closed and filled again";
}

// Removing the last segment names its kind; inserting an anchor splits a segment; sharpening a
// joint turns it; each undoes to the file as it was.
TEST_F(LineEditCommands, RemovingInsertingAndSharpeningUndoExactly)
{
    ASSERT_TRUE(Do(std::make_unique<UNDO::CAddLineSegmentCommand>(
        document, openLine, CLineCut::SEGMENT_ARC, CDPoint2D(1, 1), CDPoint2D(2, 2))));
    ExpectExactUndoRedo(std::make_unique<UNDO::CRemoveLastLineSegmentCommand>(document, openLine));
    EXPECT_EQ(UndoName(), "Remove arc open");
    EXPECT_EQ(Line(openLine).GetSegmentCount(), 2);
    ExpectExactUndoRedo(std::make_unique<UNDO::CRemoveLastLineSegmentCommand>(document, openLine));
    EXPECT_EQ(UndoName(), "Remove line segment open");

    ExpectExactUndoRedo(
        std::make_unique<UNDO::CAddAnchorPointCommand>(document, closedLine, CDPoint2D(1, 3)));
    EXPECT_EQ(UndoName(), "New Anchor Point closed");
    EXPECT_EQ(Line(closedLine).GetSegmentCount(), 5) << "the bottom line split in two";

    // The sharp joint between the top curve and the closing curve (the start of segment 4 after
    // the split) made smooth.
    ExpectExactUndoRedo(std::make_unique<UNDO::CToggleLineAnchorPointsSharpCommand>(
        document, closedLine, Anchors(closedLine, {{4, 0}}), false));
    EXPECT_EQ(UndoName(), "Change Sharp closed");
}

// A command that finds nothing to change fails and leaves no undo step.
TEST_F(LineEditCommands, NothingToChangeRecordsNothing)
{
    using CMake = std::function<std::unique_ptr<UNDO::CCommand>()>;
    const std::pair<const char*, CMake> cases[] = {
        {"a segment of no length",
         [this] {
             return std::make_unique<UNDO::CAddLineSegmentCommand>(
                 document, openLine, CLineCut::SEGMENT_LINE, CDPoint2D(1, 1), CDPoint2D(1, 1));
         }},
        {"a segment on a closed contour",
         [this] {
             return std::make_unique<UNDO::CAddLineSegmentCommand>(
                 document, closedLine, CLineCut::SEGMENT_LINE, CDPoint2D(0, 3), CDPoint2D(9, 9));
         }},
        {"an anchor off the contour",
         [this] {
             return std::make_unique<UNDO::CAddAnchorPointCommand>(document, openLine,
                                                                   CDPoint2D(5, 5));
         }},
        {"closing a closed contour",
         [this] {
             return std::make_unique<UNDO::CChangeLineClosedCommand>(document, closedLine, true);
         }},
        {"opening an open contour",
         [this] {
             return std::make_unique<UNDO::CChangeLineClosedCommand>(document, openLine, false);
         }},
        {"filling an open contour",
         [this] {
             return std::make_unique<UNDO::CChangeLineFilledCommand>(document, openLine, true);
         }},
        {"emptying an empty contour",
         [this] {
             return std::make_unique<UNDO::CChangeLineFilledCommand>(document, closedLine, false);
         }},
        {"removing from a closed contour",
         [this] {
             return std::make_unique<UNDO::CRemoveLastLineSegmentCommand>(document, closedLine);
         }},
        {"sharpening without a selection",
         [this] {
             return std::make_unique<UNDO::CToggleLineAnchorPointsSharpCommand>(
                 document, closedLine, Anchors(closedLine, {}), true);
         }},
    };
    const std::string before = XmlOf(document);
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Do(make()));
        EXPECT_EQ(document.GetCommandManager().GetUndoCount(), 0);
        EXPECT_TRUE(SameText(XmlOf(document), before));
    }
}

}  // namespace
