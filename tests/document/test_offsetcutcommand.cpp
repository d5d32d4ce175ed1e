// Offset copies made through the document's history: what each run adds, what it refuses, and
// that undo and redo give the document back exactly.
#include "commands/offsetcutcommand.h"
#include "cuts/circlecut.h"
#include "geometry/axisalignedrect.h"
#include "mixedcutsfixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;
using UNDO::CCreateOffsetCutCommand;
using UNDO::EOffsetSide;

namespace {

// Runs CCreateOffsetCutCommand through the document's history and checks the copies, the history
// and the saved text it leaves. Each test builds a command with Offset, keeps a reference to it
// where the created cuts matter, and hands it over with Do, which answers whether the step was
// made. Comparing the XML text before and after catches a change anywhere in what is saved, while
// the cut list and the registry are asked directly about the copies themselves.
class OffsetCutCommand : public CMixedCutsTest
{
  protected:
    std::unique_ptr<CCreateOffsetCutCommand> Offset(const CCutArray& sources, EOffsetSide side,
                                                    double distance)
    {
        return std::make_unique<CCreateOffsetCutCommand>(document, sources, side, distance);
    }
    [[nodiscard]] int CutCount() const { return static_cast<int>(document.GetCutList().size()); }
};

TEST_F(OffsetCutCommand, CopiesLieAtTheDistanceOnTheChosenSide)
{
    struct CCase
    {
        const char* name;
        EOffsetSide side;
        double distance;
        double radius;  // of the copy of the circle of radius 1
    };
    // The radii follow from the source circle of radius 1: outside gives 1 + 0.25 = 1.25, inside
    // gives 1 - 0.25 = 0.75.
    const CCase cases[] = {
        {"outside", EOffsetSide::Outside, 0.25, 1.25},
        {"inside", EOffsetSide::Inside, 0.25, 0.75},
    };
    for (const CCase& each : cases) {
        SCOPED_TRACE(each.name);
        Build();
        auto command = Offset({circle}, each.side, each.distance);
        // The reference is taken before ownership moves to the history. It stays usable while the
        // history keeps the command, so the created cuts can be read after the run.
        const CCreateOffsetCutCommand& made = *command;
        ASSERT_TRUE(Do(std::move(command)));
        ASSERT_EQ(made.GetCreatedCuts().size(), 1U);
        const CSharedPointerWContainer copy = made.GetCreatedCuts().front();
        // The copy of a circle must be a circle cut again and not a path that looks like one. The
        // assertion below ends the test before a null pointer would be used.
        const auto* offsetCircle = dynamic_cast<const CCircleCut*>(copy->GetCut());
        ASSERT_NE(offsetCircle, nullptr);
        EXPECT_NEAR(offsetCircle->GetRadius(), each.radius, 1e-12);
        EXPECT_TRUE(offsetCircle->GetCenter().IsNear(CDPoint2D(5, -5), 1e-12));
        EXPECT_EQ(document.GetCutList().back(), copy) << "copies go to the end of the list";
        EXPECT_TRUE(IdsAreUnique(document));
        EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "Offset circle");
    }
}

TEST_F(OffsetCutCommand, UndoAndRedoGiveTheDocumentBackWithTheSameCuts)
{
    const std::string before = XmlOf(document);
    // The group counts as one source, so three sources give three copies, and with several sources
    // the step is called "Offset Cuts" and no longer after the one shape.
    auto command = Offset({rectangle, group, circle}, EOffsetSide::Outside, 0.5);
    const CCreateOffsetCutCommand& made = *command;
    ASSERT_TRUE(Do(std::move(command)));
    EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "Offset Cuts");
    // A copy of the array, so that these handles keep naming the same cut objects through the undo
    // and the redo.
    const CCutArray copies = made.GetCreatedCuts();
    ASSERT_EQ(copies.size(), 3U);
    const std::string after = XmlOf(document);

    document.UndoRedo(true, 1);
    EXPECT_TRUE(SameText(XmlOf(document), before));
    for (const CSharedPointerWContainer& copy : copies)
        EXPECT_FALSE(document.IsCutInDocument(copy));

    document.UndoRedo(false, 1);
    EXPECT_TRUE(SameText(XmlOf(document), after)) << "redo keeps the copies' ids";
    for (const CSharedPointerWContainer& copy : copies)
        EXPECT_TRUE(document.IsCutInDocument(copy)) << "redo brings back the same cut objects";
    // One hint for each step: cuts added, cuts removed, cuts added again.
    EXPECT_EQ(view.hints, (std::vector<int>{6, 7, 6}));
}

TEST_F(OffsetCutCommand, RefusesWhatWouldMakeNoCopy)
{
    const std::string before = XmlOf(document);
    struct CCase
    {
        const char* name;
        EOffsetSide side;
        double distance;
    };
    const CCase cases[] = {
        {"zero distance", EOffsetSide::Outside, 0.0},
        {"below the least distance", EOffsetSide::Outside, 0.000009},
        {"an inside offset larger than the circle", EOffsetSide::Inside, 2.0},
    };
    for (const CCase& each : cases) {
        SCOPED_TRACE(each.name);
        // The cases share one document, which works because a refused run leaves neither a cut nor
        // a history entry behind for the next case.
        EXPECT_FALSE(Do(Offset({circle}, each.side, each.distance)));
        EXPECT_FALSE(document.GetCommandManager().CanUndo()) << "nothing is recorded";
        EXPECT_TRUE(SameText(XmlOf(document), before));
    }
}

TEST_F(OffsetCutCommand, LeavesOutTheSourcesThatGiveNoCopy)
{
    const int count = CutCount();
    // The circle of radius 1 vanishes 1.5 inside; the 10 by 4 rectangle keeps a 7 by 1 copy.
    const CSharedPointerWContainer large = MakeRectangle({0, 0}, 10, 4, "large");
    document.AddCut(large, -1);
    auto command = Offset({circle, large}, EOffsetSide::Inside, 1.5);
    const CCreateOffsetCutCommand& made = *command;
    ASSERT_TRUE(Do(std::move(command)));
    ASSERT_EQ(made.GetCreatedCuts().size(), 1U);
    // The count was taken before the large rectangle was added, so the two extra cuts are that
    // rectangle and its single copy.
    EXPECT_EQ(CutCount(), count + 2);
    // The circle comes first among the sources, so a 7 by 1 box at the front shows that the run
    // went on past it to the rectangle.
    const CDAxisAlignedRect& box = made.GetCreatedCuts().front()->GetCut()->GetAxisAlignedRect();
    EXPECT_NEAR(box.GetWidth(), 7.0, 1e-9);
    EXPECT_NEAR(box.GetHeight(), 1.0, 1e-9);
}

}  // namespace
