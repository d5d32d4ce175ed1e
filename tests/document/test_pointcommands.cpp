// Edits of one cut's points, and shapes laid out from a drag or click by click, through the
// document's history.
#include "commands/pointcommands.h"
#include "cuts/groupcut.h"
#include "mixedcutsfixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

// Edits reach the history in two ways here: Edit wraps a change the test makes on the live cut
// itself, while the layout and point tests hand Do a command that makes the change when it runs.
class PointCommands : public CMixedCutsTest
{
  protected:
    static CDAxisAlignedRect Box(const CSharedPointerWContainer& cut)
    {
        return cut->GetCut()->GetAxisAlignedRect();
    }
    // An edit as an editor makes it: the command first, then the change on the live cut.
    template <class TCommand, class TChange>
    bool Edit(const CSharedPointerWContainer& cut, TChange change)
    {
        // The command has to exist before the change runs, because undo brings back the cut as it
        // stood at this point.
        auto command = std::make_unique<TCommand>(document, cut);
        change();
        command->SetEditFinished();
        return Do(std::move(command), true);
    }
};

TEST_F(PointCommands, AnEditExchangesTheLiveCutWithItsCopyInTheSameContainer)
{
    const CBaseCut* const live = circle->GetCut();
    ASSERT_TRUE(Edit<UNDO::CEditCutCommand>(
        circle, [this] { dynamic_cast<CCircleCut*>(circle->GetCut())->SetRadius(2.5); }));
    EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "Edit circle");
    EXPECT_EQ(circle->GetCut(), live) << "the first run only publishes the edit";
    EXPECT_TRUE(view.hints.empty()) << "editors run it silently and send their own hint";

    document.UndoRedo(true, 1);
    // The circle is centred at (5, -5): its first radius of 1 gives 4 to 6 by -6 to -4, and the
    // edited radius of 2.5 gives 2.5 to 7.5 by -7.5 to -2.5.
    EXPECT_EQ(Box(circle), CDAxisAlignedRect(4, -6, 6, -4));
    // Kept to compare addresses later; equal boxes alone would not show whether undo made a fresh
    // copy each time.
    const CBaseCut* const restored = circle->GetCut();
    EXPECT_NE(restored, live);
    EXPECT_EQ(view.hints, std::vector<int>{2});
    document.UndoRedo(false, 1);
    EXPECT_EQ(circle->GetCut(), live);
    EXPECT_EQ(Box(circle), CDAxisAlignedRect(2.5, -7.5, 7.5, -2.5));
    document.UndoRedo(true, 1);
    EXPECT_EQ(circle->GetCut(), restored) << "undo and redo exchange the same two objects";
}

TEST_F(PointCommands, AnEditOfAMemberReshapesItsGroupOnUndo)
{
    const CDAxisAlignedRect groupBox = Box(group);
    ASSERT_TRUE(Edit<UNDO::CMovePointCommand>(groupA, [this] {
        dynamic_cast<CRectangleCut*>(groupA->GetCut())->SetCenter({-7, -4});
    }));
    EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "Move Point a");
    // The command is given the member alone, so the group's box has to follow the member, both
    // after the edit and after the undo.
    EXPECT_EQ(Box(group).GetEdge(CDAxisAlignedRect::EDGE_LEFT), -8.0);
    document.UndoRedo(true, 1);
    EXPECT_EQ(Box(group), groupBox);
    EXPECT_TRUE(document.IsCutInDocument(groupA));
}

TEST_F(PointCommands, ALayoutDefinesTheShapeAndItsUndoLeavesItUndefined)
{
    auto layout = [this](const CDPoint2D& a, const CDPoint2D& b) {
        return std::make_unique<UNDO::CSetTwoDefiningControlPointsCommand>(document, newRectangle,
                                                                           a, b);
    };
    const std::string undefined = XmlOf(document);
    EXPECT_FALSE(Do(layout({0, 0}, {0.01, 0.02}))) << "too small to define the rectangle";
    EXPECT_TRUE(SameText(XmlOf(document), undefined)) << "a failed layout changes nothing";
    EXPECT_EQ(document.GetCommandManager().GetUndoCount(), 0);

    // The corners come in descending order, (3, 2) before (1, 1), and still give the box from (1,
    // 1) to (3, 2).
    ASSERT_TRUE(Do(layout({3, 2}, {1, 1})));
    EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "Layout Cut new rectangle");
    EXPECT_EQ(Box(newRectangle), CDAxisAlignedRect(1, 1, 3, 2));
    document.UndoRedo(true, 1);
    EXPECT_FALSE(newRectangle->GetCut()->IsDefined());
    EXPECT_TRUE(SameText(XmlOf(document), undefined));
    document.UndoRedo(false, 1);
    EXPECT_EQ(Box(newRectangle), CDAxisAlignedRect(1, 1, 3, 2));
    // This relies on the redo above, which left the rectangle defined.
    EXPECT_FALSE(Do(layout({5, 5}, {6, 6}))) << "a defined shape is not laid out again";
}

TEST_F(PointCommands, PointsAddedClickByClickAreTakenBackInTurn)
{
    ASSERT_TRUE(
        Do(std::make_unique<UNDO::CAddControlPointCommand>(document, newCircle, CDPoint2D(2, 2))));
    EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "Add Point");
    EXPECT_FALSE(newCircle->GetCut()->IsDefined());
    // The first click set the centre at (2, 2); this one lies 1 away, so the radius is 1 and the
    // box runs from 1 to 3 both ways.
    ASSERT_TRUE(
        Do(std::make_unique<UNDO::CAddControlPointCommand>(document, newCircle, CDPoint2D(3, 2))));
    EXPECT_EQ(Box(newCircle), CDAxisAlignedRect(1, 1, 3, 3));
    EXPECT_FALSE(
        Do(std::make_unique<UNDO::CAddControlPointCommand>(document, newCircle, CDPoint2D(4, 2))))
        << "a defined shape takes no more points";
    // The refused third point must not have entered the history, or this undo would take that back
    // and leave the circle defined.
    document.UndoRedo(true, 1);
    EXPECT_FALSE(newCircle->GetCut()->IsDefined());
    document.UndoRedo(true, 1);
    // Both points are undone by now, so one call redoes two steps, centre first.
    document.UndoRedo(false, 2);
    EXPECT_EQ(Box(newCircle), CDAxisAlignedRect(1, 1, 3, 3));
}

}  // namespace
