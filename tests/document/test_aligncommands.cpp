// Aligning, distributing and centring cuts of mixed kinds through the document's history.
#include "commands/aligncommands.h"
#include "mixedcutsfixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;
using UNDO::EAlignment;

namespace {

class AlignCommands : public CMixedCutsTest
{
  protected:
    // The cuts of the table: the rectangle (the reference) first, then a line cut, a group,
    // parallel lines and a circle.
    CCutArray Mixed() const { return {rectangle, line, group, lines, circle}; }

    bool Align(const CCutArray& cuts, EAlignment alignment)
    {
        return Do(std::make_unique<UNDO::CAlignCutsCommand>(document, cuts, alignment));
    }

    static CDAxisAlignedRect Box(const CSharedPointerWContainer& cut)
    {
        return cut->GetCut()->GetAxisAlignedRect();
    }

    // Rectangles left to right at the given left edges, each width wide and 1 high.
    CCutArray Row(const std::vector<double>& lefts, double width)
    {
        CCutArray row;
        for (const double left : lefts) {
            row.push_back(MakeRectangle({left + width / 2, 0}, width, 1, ""));
            document.AddCut(row.back(), -1);
        }
        return row;
    }
};

struct CCorner
{
    double left;
    double bottom;
};

TEST_F(AlignCommands, EveryAlignmentPutsTheBoxesOfMixedKindsWhereItShould)
{
    // Boxes before (left, bottom, width by height): rectangle (-1, -1) 2 by 2, line (3, 2) 4 by
    // 1, group (-6, -5) 5 by 2, lines (-1, 4.5) 2 by 1, circle (4, -6) 2 by 2. The expected
    // lower-left corners after each alignment, in that order; sizes never change.
    struct CCase
    {
        EAlignment alignment;
        std::vector<CCorner> corners;
    };
    const std::vector<CCase> cases{
        {EAlignment::Centres, {{-1, -1}, {-2, -0.5}, {-2.5, -1}, {-1, -0.5}, {-1, -1}}},
        {EAlignment::CentreY, {{-1, -1}, {3, -0.5}, {-6, -1}, {-1, -0.5}, {4, -1}}},
        {EAlignment::CentreX, {{-1, -1}, {-2, 2}, {-2.5, -5}, {-1, 4.5}, {-1, -6}}},
        {EAlignment::Left, {{-1, -1}, {-1, 2}, {-1, -5}, {-1, 4.5}, {-1, -6}}},
        {EAlignment::Right, {{-1, -1}, {-3, 2}, {-4, -5}, {-1, 4.5}, {-1, -6}}},
        {EAlignment::Top, {{-1, -1}, {3, 0}, {-6, -1}, {-1, 0}, {4, -1}}},
        {EAlignment::Bottom, {{-1, -1}, {3, -1}, {-6, -1}, {-1, -1}, {4, -1}}},
        // Left edges -6, -1, -1, 3, 4 (the rectangle before the lines, as given): 15 wide in a
        // span of 12, so all five are packed 0.01 apart about the middle of the span, 0.
        {EAlignment::DistributeX, {{-2.51, -1}, {1.51, 2}, {-7.52, -5}, {-0.5, 4.5}, {5.52, -6}}},
        // Tops 5.5 (lines), 3, 1, -3, -4 (circle), whatever the order of the cuts: 3.5 free
        // between the outer two gives gaps of 0.875.
        {EAlignment::DistributeY, {{-1, -0.25}, {3, 2.625}, {-6, -3.125}, {-1, 4.5}, {4, -6}}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        Build();
        const CCutArray cuts = Mixed();
        std::vector<CDAxisAlignedRect> before;
        for (const CSharedPointerWContainer& cut : cuts)
            before.push_back(Box(cut));
        ASSERT_TRUE(Align(cuts, c.alignment));
        EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "Align Cuts");
        for (std::size_t i = 0; i < cuts.size(); ++i) {
            SCOPED_TRACE(cuts[i]->GetCut()->GetName(false));
            const CDAxisAlignedRect box = Box(cuts[i]);
            EXPECT_NEAR(box.GetEdge(CDAxisAlignedRect::EDGE_LEFT), c.corners[i].left, 1e-9);
            EXPECT_NEAR(box.GetEdge(CDAxisAlignedRect::EDGE_BOTTOM), c.corners[i].bottom, 1e-9);
            EXPECT_NEAR(box.GetWidth(), before[i].GetWidth(), 1e-9);
            EXPECT_NEAR(box.GetHeight(), before[i].GetHeight(), 1e-9);
        }
        EXPECT_EQ(view.hints, std::vector<int>{0}) << "the group's members are copies now";
        document.UndoRedo(true, 1);
        for (std::size_t i = 0; i < cuts.size(); ++i)
            EXPECT_EQ(Box(cuts[i]), before[i]);
    }
}

TEST_F(AlignCommands, DistributionLeavesEqualGapsOrPacksCutsThatHaveNoRoom)
{
    struct CCase
    {
        const char* name;
        std::vector<double> lefts;
        double width;
        std::vector<double> expected;
    };
    const std::vector<CCase> cases{
        {"room: the middle cut goes half-way", {0, 1.5, 10}, 1, {0, 5, 10}},
        {"given out of order", {10, 0, 1.5}, 1, {10, 0, 5}},
        {"overlapping: packed about the middle", {0, 1, 2}, 4, {-3.01, 1.0, 5.01}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        const CCutArray row = Row(c.lefts, c.width);
        ASSERT_TRUE(Align(row, EAlignment::DistributeX));
        for (std::size_t i = 0; i < row.size(); ++i)
            EXPECT_NEAR(Box(row[i]).GetEdge(CDAxisAlignedRect::EDGE_LEFT), c.expected[i], 1e-9);
    }
    Build();
    EXPECT_FALSE(Align(Row({0, 5}, 1), EAlignment::DistributeX)) << "two cuts are not distributed";
    EXPECT_FALSE(Align(Row({0, 5}, 1), EAlignment::DistributeY));
    EXPECT_EQ(document.GetCommandManager().GetUndoCount(), 0);
}

TEST_F(AlignCommands, RedoMovesByTheOffsetsOfTheFirstRun)
{
    ASSERT_TRUE(Align({rectangle, line}, EAlignment::Left));
    document.UndoRedo(true, 1);
    rectangle->GetCut()->Translate(CDDelta2D(5, 0), false);
    document.UndoRedo(false, 1);
    EXPECT_EQ(Box(line).GetEdge(CDAxisAlignedRect::EDGE_LEFT), -1.0)
        << "the line moves as the first run moved it, not onto the moved reference";
}

TEST_F(AlignCommands, CentringOnThePartMovesTheJointCentreToTheOrigin)
{
    // A joint box spanning x from 2 to 6 and y from 1 to 3.
    struct CCase
    {
        UNDO::ECentring centring;
        CDAxisAlignedRect expected;
    };
    const CCase cases[] = {
        {UNDO::ECentring::Both, CDAxisAlignedRect(-2, -1, 0, 1)},
        {UNDO::ECentring::Vertically, CDAxisAlignedRect(2, -1, 4, 1)},
        {UNDO::ECentring::Horizontally, CDAxisAlignedRect(-2, 1, 0, 3)},
    };
    for (const CCase& c : cases) {
        Build();
        const CSharedPointerWContainer left = MakeRectangle({3, 2}, 2, 2, "left");
        const CSharedPointerWContainer right = MakeRectangle({5.5, 1.5}, 1, 1, "right");
        document.AddCut(left, -1);
        document.AddCut(right, -1);
        ASSERT_TRUE(Do(std::make_unique<UNDO::CAlignCutsOnPartCommand>(
            document, CCutArray{left, right}, c.centring)));
        EXPECT_EQ(Box(left), c.expected);
        document.UndoRedo(true, 1);
        EXPECT_EQ(Box(left), CDAxisAlignedRect(2, 1, 4, 3));
    }
}

}  // namespace
