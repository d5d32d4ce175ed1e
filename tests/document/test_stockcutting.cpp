/*
 * Checks how the runs of a tool path group are cut into a simulated block of stock, which keeps
 * one height map per tool. The fixture provides a flat, a ball and a drag tool and a block 10 by
 * 10 and 1 thick. A test fills a group, hands it to CutToolPathGroup with a number for the cut,
 * then asks which maps exist and reads single cells. A map has to be applied before its effect can
 * be read from the cells.
 */
#include "document/stockcutting.h"
#include "support/testservices.h"
#include "support/toolpathconfigsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class StockCutting : public ::testing::Test
{
  protected:
    StockCutting()
    {
        m_services->toolLibrary.AddTool(MakeTestTool("Flat", CMillToolGeometry::END_FLAT, 0.25));
        m_services->toolLibrary.AddTool(MakeTestTool("Ball", CMillToolGeometry::END_BALL, 0.5));
        m_services->toolLibrary.AddTool(MakeTestTool("Knife", CMillToolGeometry::END_DRAG, 0.25));
        m_mesher.LayOutStock(C3DMesher::EStockSolid::Block);
    }

    // A run along x at the depth, machined with the tool (empty: the part's default tool).
    [[nodiscard]] CToolPathSequence Run(const std::string& toolID, double y, double depth) const
    {
        CToolPathSequence sequence;
        sequence.points = {{-1, y, depth}, {1, y, depth}};
        auto config = std::make_shared<CCutToolPathConfig>();
        config->SetPart(m_part);
        config->SetLibraryToolToUse(toolID);
        sequence.config = std::move(config);
        return sequence;
    }

    // Applies the map of the first tool and merges the stocks before counting. Cells at 0 are
    // untouched and are left out, as are those at 65535, the top of the range.
    [[nodiscard]] int Lowered()
    {
        m_mesher.ApplyToolMap(0);
        m_mesher.MergeStocks();
        int cells = 0;
        for (int gy = -250; gy <= 250; ++gy)
            for (int gx = -250; gx <= 250; ++gx)
                if (const int h = m_mesher.GetStockCell(gx, gy).height; h != 0 && h != 65535)
                    ++cells;
        return cells;
    }

    // Members are built in this order, so the services are there before the part and the mesher
    // and outlive both.
    CScopedTestServices m_services;
    std::shared_ptr<CBasePartContainer> m_part =
        MakeTestPartContainer(ELengthUnit::Inches, 0, "Flat");
    C3DMesher m_mesher{10.0, 10.0, 1.0, 0, 1};
};

TEST_F(StockCutting, CutsShareAMapPerTool)
{
    CToolPathGroup first;
    first.regularRuns = {Run("", 0, 0.2)};
    CToolPathGroup second;
    second.finalRuns = {Run("", 1, 0.2)};
    second.regularRuns = {Run("Ball", 2, 0.2)};
    CutToolPathGroup(m_mesher, first, 1, 0);
    CutToolPathGroup(m_mesher, second, 2, 0);

    // One map for both cuts on the default tool, one for the ball.
    EXPECT_EQ(m_mesher.FindToolMap(0, C3DMesher::DEFAULT_TOOL_KEY), 0);
    EXPECT_EQ(m_mesher.FindToolMap(0, "Ball"), 1);
    // Maps go by the tool id as given: an empty id is filed under the default key, even though the
    // part's default tool is the flat one.
    EXPECT_EQ(m_mesher.FindToolMap(0, "Flat"), -1);

    // Each cut's number marks the cells it lowered, at its depth.
    m_mesher.ApplyToolMap(0);
    const double k = m_mesher.GetCellsPerUnit();
    // A depth of 0.2 in stock 1 thick is 0.2 * 65535 = 13107, and the 1 is the number of the first
    // cut.
    EXPECT_EQ(m_mesher.GetStockCell(0, 0), (C3DMesher::CHeightAttributeData{13107, 1}));
    EXPECT_EQ(m_mesher.GetStockCell(0, static_cast<int>(k)).attribute, 2);
    EXPECT_EQ(m_mesher.GetStockCell(0, static_cast<int>(2 * k)).attribute, 2);
}

TEST_F(StockCutting, AnArrayIsCutWithItsFirstRunsTool)
{
    CToolPathGroup group;
    // The second run asks for the flat tool but shares its array with the ball, which cuts both.
    group.roughingToolRuns = {Run("Ball", 0, 0.2), Run("Flat", 1, 0.2)};
    group.regularRuns = {Run("Flat", 2, 0.2)};
    CutToolPathGroup(m_mesher, group, 1, 0);

    // The roughing-tool runs come first, all with the ball.
    EXPECT_EQ(m_mesher.FindToolMap(0, "Ball"), 0);
    EXPECT_EQ(m_mesher.FindToolMap(0, "Flat"), 1);
    m_mesher.ApplyToolMap(0);
    // Half a ball's width (12 cells) either side of the second roughing run, not a flat's 6.
    const int row = static_cast<int>(m_mesher.GetCellsPerUnit() + 0.5);
    // Ten cells from the run's centre lies between the flat's reach of 6 and the ball's of 12, so
    // just the ball can have lowered it.
    EXPECT_NE(m_mesher.GetStockCell(0, row + 10).height, 0);
}

TEST_F(StockCutting, DragToolsLeaveTheStockAlone)
{
    CToolPathGroup group;
    group.regularRuns = {Run("Knife", 0, 0.2)};
    CutToolPathGroup(m_mesher, group, 1, 0);
    EXPECT_EQ(m_mesher.FindToolMap(0, "Knife"), -1);
    EXPECT_EQ(Lowered(), 0);

    // The knife's run is still in the group, so this also shows that it does not keep the others
    // from cutting.
    group.finalRuns = {Run("Flat", 0, 0.2)};
    CutToolPathGroup(m_mesher, group, 1, 0);
    EXPECT_GT(Lowered(), 0);
}

TEST_F(StockCutting, ACancelledCutLeavesNoMark)
{
    CToolPathGroup group;
    group.regularRuns = {Run("Flat", 0, 0.2)};
    CCancelSource cancel;
    cancel.Cancel();
    CutToolPathGroup(m_mesher, group, 1, 0, cancel.GetToken());
    EXPECT_EQ(Lowered(), 0);
}

}  // namespace
