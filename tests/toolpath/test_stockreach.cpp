// How far tool paths reach beyond the stock's edge: named cases on a rectangular block and a
// stadium, each a run with its tool width, against the distance worked out by hand.
#include "toolpath/stockreach.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using P = CToolPathPoint;
constexpr int kRapid = P::RAPID;
constexpr int kFeed = P::FEED;
constexpr int kPlunge = P::PLUNGE;

// A block or stadium 10 wide and 4 high, 1 thick, centred on the origin.
CPartStock Stock(EStockShape shape)
{
    CPartStock stock;
    stock.Shape = shape;
    stock.Width = 10;
    stock.Height = 4;
    stock.Thickness = 1;
    return stock;
}

CToolPathGroupArray OneRun(const std::vector<P>& points)
{
    CToolPathSequence run;
    run.points = CToolPathPointsArray(points.begin(), points.end());
    CToolPathGroupArray groups(1);
    groups[0].regularRuns.push_back(run);
    return groups;
}

struct CReachCase
{
    const char* name;
    EStockShape shape;
    std::vector<P> run;
    double toolRadius;
    double expected;
};

const double kNone = -std::numeric_limits<double>::infinity();

const CReachCase kCases[] = {
    // Within the block, 1 from its nearest edge, with a 0.5 wide cutter: 0.75 inside.
    {"WithinTheBlock", EStockShape::Block, {{0, 1, 0.2, kPlunge}, {2, 1, 0.2, kFeed}}, 0.25, -0.75},
    {"UpToTheEdge",
     EStockShape::Block,
     {{4.75, 0, 0.2, kPlunge}, {4.75, 1, 0.2, kFeed}},
     0.25,
     0.0},
    // A feed that ends 0.5 past the right side.
    {"PastASide", EStockShape::Block, {{4, 0, 0.2, kPlunge}, {5.5, 0, 0.2, kFeed}}, 0.25, 0.75},
    // Outside a corner the distance is to the corner.
    {"PastACorner", EStockShape::Block, {{4, 1, 0.2, kPlunge}, {8, 6, 0.2, kFeed}}, 0, 5.0},
    // Rapids do not cut, wherever they go.
    {"RapidsDoNotCount",
     EStockShape::Block,
     {{0, 0, 0.2, kRapid}, {20, 0, 0.2}, {0, 0, 0.2, kFeed}, {1, 0, 0.2}},
     0,
     -2.0},
    // A feed above the stock's top cuts nothing.
    {"AboveTheTopDoesNotCount",
     EStockShape::Block,
     {{0, 0, 0.2, kPlunge}, {0, 0, -0.1, kFeed}, {9, 0, -0.1}},
     0,
     -2.0},
    // A ramp from above the stock at x = 9 into it at x = 3: it enters the material at x = 7.
    {"ARampCountsFromWhereItEntersTheStock",
     EStockShape::Block,
     {{9, 0, -0.1, kFeed}, {3, 0, 0.2}},
     0,
     2.0},
    // A full circle of radius 1 round (4.5, 0): its far side passes the edge by 0.5, the tool's
    // side 0.1 more.
    {"ACircleSweepsRoundItsCentre",
     EStockShape::Block,
     {{3.5, 0, 0.2, P::CIRCLE_CCW}, {4.5, 0, 0.2, P::CENTRE | kFeed}, {3.5, 0.5, 0.2}},
     0.1,
     0.6},
    // The stadium's ends are half circles of radius 2 round (+-3, 0): a point at (4.5, 1.5) lies
    // outside them although it is inside the block.
    {"TheStadiumsRoundEnds",
     EStockShape::Stadium,
     {{4.5, 1.5, 0.2, kPlunge}},
     0,
     std::hypot(1.5, 1.5) - 2},
    {"TheStadiumsStraightSides", EStockShape::Stadium, {{0, 2.5, 0.2, kPlunge}}, 0.1, 0.6},
    {"NothingCut", EStockShape::Block, {{0, 0, -0.1, kPlunge}, {30, 0, -0.1, kFeed}}, 0.1, kNone},
};

class StockReach : public testing::TestWithParam<CReachCase>
{};

TEST_P(StockReach, IsTheFarthestTheToolPassesTheEdge)
{
    const CReachCase& c = GetParam();
    const double reach = MeasureReachBeyondStock(OneRun(c.run), Stock(c.shape), c.toolRadius);
    if (std::isinf(c.expected))
        EXPECT_EQ(reach, c.expected);
    else
        EXPECT_NEAR(reach, c.expected, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, StockReach, testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(StockReachRuns, FinalRunsCountAndARoughingToolsRunsDoNot)
{
    CToolPathGroupArray groups = OneRun({{0, 0, 0.2, kPlunge}});
    CToolPathSequence far;
    far.points = CToolPathPointsArray{{7, 0, 0.2, kPlunge}};
    groups[0].roughingToolRuns.push_back(far);
    EXPECT_NEAR(MeasureReachBeyondStock(groups, Stock(EStockShape::Block), 0), -2.0, 1e-12);
    groups[0].finalRuns.push_back(far);
    EXPECT_NEAR(MeasureReachBeyondStock(groups, Stock(EStockShape::Block), 0), 2.0, 1e-12);
}

}  // namespace
