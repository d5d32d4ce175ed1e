// Line-cut offsets that give several closed pieces: the pieces come back as the members of one
// combined cut (united, or outlines minus the holes that broke away from an open contour).
#include "cuts/combinedcut.h"
#include "cuts/linecut.h"
#include "geometry/booleanops.h"
#include "linecutfixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace LINE_CUT_TEST;

using LineCutOffsetCombination = CLineCutTest;

const CCombinedCut& CombinationAt(const CCutArray& out, std::size_t i)
{
    // The reference belongs to the container in out and ends with it.
    const auto* combination = dynamic_cast<const CCombinedCut*>(out.at(i)->PeekCut());
    EXPECT_NE(combination, nullptr);
    return *combination;
}

TEST_F(LineCutOffsetCombination, TakesTheSourcesSettingsWithoutHoldingTabs)
{
    m_services->currentLayer = 3;
    // Two triangles meeting where the contour crosses itself at (1, 1).
    const auto eight = MakePolyline({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, true);
    eight->SetColor(0x00FF00);
    eight->SetFilled(true);
    // Switched on in the source so that its absence from the result means something.
    eight->GetToolPathConfig().SetUseTabs(true, false);
    eight->GetToolPathConfig().SetLocationType(CCutToolPathConfig::LOCATION_OUTSIDE);
    CCutArray out;
    ASSERT_TRUE(eight->Offset(out, 0.05, true));
    ASSERT_EQ(out.size(), 1U);
    const CCombinedCut& combination = CombinationAt(out, 0);
    EXPECT_EQ(combination.GetLayer(), 3);
    EXPECT_TRUE(combination.IsFilled());
    // Tabs are the exception: the location type set next to them is carried over, as checked
    // below, but the use of tabs is not.
    EXPECT_FALSE(combination.GetToolPathConfig().GetUseTabs());
    EXPECT_EQ(combination.GetToolPathConfig().GetLocationType(),
              CCutToolPathConfig::LOCATION_OUTSIDE);
    // Pieces that are only united are all targets. Clips would be subtracted from them.
    EXPECT_TRUE(combination.GetClips().empty());
    ASSERT_EQ(combination.GetTargets().size(), 2U);
    double pieces = 0.0;
    for (const CSharedPointerWContainer& member : combination.GetTargets()) {
        // Each piece names the container in out as its parent, so the way up from a member leads
        // to the combination just handed out.
        EXPECT_EQ(member->PeekCut()->GetParent(), out[0]);
        EXPECT_EQ(member->PeekCut()->GetLayer(), 3);
        pieces += member->PeekCut()->GetArea();
    }
    // A union counts an overlap once and the sum counts it twice, so equality shows that the two
    // pieces have no area in common.
    EXPECT_NEAR(combination.GetArea(), pieces, 1e-6) << "the lobes do not overlap";
}

TEST_F(LineCutOffsetCombination, HolesBreakingAwayFromAnOpenContourAreTakenOut)
{
    // Offset to its right, this open contour leaves a loop with a hole beside its offset line.
    const auto contour = MakePolyline({{0, 5}, {2, 3}, {4, 4}, {1, 5}, {0, 0}, {8, 5}});
    contour->SetName("Path");
    CCutArray out;
    ASSERT_TRUE(contour->Offset(out, 0.5, false));
    // One open line plus one combination: the outline and its hole share an entry instead of being
    // listed as separate cuts.
    ASSERT_EQ(out.size(), 2U);
    const auto* line = dynamic_cast<const CLineCut*>(out[0]->PeekCut());
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->IsClosed()) << "the offset line comes first";
    const CCombinedCut& combination = CombinationAt(out, 1);
    // The outline is the target and the hole the clip, so the order of the operands matters here,
    // unlike in a union.
    EXPECT_EQ(combination.GetCombineType(), CBooleanOps::OPERATION_SUBTRACT);
    EXPECT_EQ(combination.GetName(false), "Path-Offset");
    ASSERT_EQ(combination.GetTargets().size(), 1U);
    ASSERT_EQ(combination.GetClips().size(), 1U);
    const double outline = combination.GetTargets()[0]->PeekCut()->GetArea();
    const double hole = combination.GetClips()[0]->PeekCut()->GetArea();
    EXPECT_GT(hole, 0.0);
    EXPECT_LT(hole, outline);
    // Subtracting takes away only what lies within the outline. If part of the hole stuck out, the
    // result would be larger than outline minus hole.
    EXPECT_NEAR(combination.GetArea(), outline - hole, 1e-6) << "the hole lies inside its loop";
    // Goes through the outline and the hole alike: both are closed line cuts named after the
    // source.
    for (const CSharedPointerWContainer& member : combination.GetMembers()) {
        const auto* piece = dynamic_cast<const CLineCut*>(member->PeekCut());
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(piece->IsClosed());
        EXPECT_EQ(piece->GetName(false), "Path-Offset");
    }
}

}  // namespace
