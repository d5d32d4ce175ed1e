// A rectangle combined (Add) with a dense drill ring of 5,000 holes of 0.25 in on a radius of
// 4 in, each hole overlapping about fifty others on either side: the most holes a combination
// takes, and the most overlap. One pass of the clipper over every hole's edges holds some hundreds
// of megabytes and runs for minutes; the combination's area, its offset and its conversion into
// lines each hold little beyond the holes' own polygons.
#include "cuts/combinedcut.h"
#include "parentcutfixtures.h"
#include "support/patterncuts.h"
#include "support/toolpathconfigsupport.h"
#include "toolpath/allocationcount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

namespace {

using namespace PARENT_CUT_TEST;

// The part's tool is an eighth of an inch: the holes are twice as wide.
class OverlappingHoles : public CParentCutTest
{
  protected:
    OverlappingHoles()
    {
        m_services->toolLibrary = CMillToolLibrary();
        m_services->toolLibrary.AddTool(MakeTestTool("T", CMillToolGeometry::END_FLAT, 0.125));
    }
};

// The holes' polygons (5,000 of 520 to 790 points), as the combination collects them, take up to
// about 260 MB; one pass of the clipper over all of them would hold 350 to 530 MB more.
constexpr std::size_t kMostHeld = std::size_t{320} << 20;

CSharedPointerWContainer RectangleAndDenseRing()
{
    CSharedPointerWContainer holder(std::unique_ptr<CBaseCut>{});
    CCombinedCut::CreateIn(
        holder, {MakePatternSheet({2, 1.5}, 2, 1)},
        {MakePatternRing({.count = 5000, .radius = 4, .diameter = 0.25, .centre = {7, 7}})},
        CBooleanOps::OPERATION_ADD);
    return holder;
}

TEST_F(OverlappingHoles, AreaOffsetAndConversionHoldBoundedMemory)
{
    const CSharedPointerWContainer holder = RectangleAndDenseRing();
    const auto& combination = dynamic_cast<const CCombinedCut&>(*holder->GetCut());
    CPolygonObjectsArray area;
    CCutArray offsets;
    const struct
    {
        std::string name;
        std::function<void()> road;
    } roads[] = {
        {"Outline", [&] { combination.BuildPolygons(area, EToleranceKind::Coarse); }},
        {"Offset", [&] { ASSERT_TRUE(combination.Offset(offsets, 0.1, false)); }},
        {"Convert", [&] { holder->GetCut()->ConvertToLineCuts(); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        const CAllocationCount count;
        road.road();
        EXPECT_LT(count.GetPeak(), kMostHeld);
    }
    // The rectangle, and the ring's band: its outer edge with the inner one as its hole.
    ASSERT_EQ(area.size(), 2U);
    double sum = 0.0;
    for (const CDPolygonWithHoles& polygon : area)
        sum += polygon.GetArea();
    const double band = std::numbers::pi * (4.125 * 4.125 - 3.875 * 3.875);
    EXPECT_NEAR(sum, 2 + band, 0.01 * band);
    // Grown by 0.1: the rectangle, and the band's two edges.
    EXPECT_EQ(offsets.size(), 1U);
}

}  // namespace
