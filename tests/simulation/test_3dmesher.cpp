#include "simulation/3dmesher.h"
#include "support/zigzagruns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

namespace {

using CZMap = CMillToolGeometry::CToolHeadZMap;

constexpr int kFlat = CMillToolGeometry::END_FLAT;
constexpr int kBall = CMillToolGeometry::END_BALL;

CZMap Footprint(int endType, double diameter, double cellsPerUnit)
{
    CMillToolGeometry tool;
    tool.SetEndType(endType);
    tool.SetMainDiameter(diameter);
    CZMap map;
    EXPECT_TRUE(tool.BuildToolHeadZMap(map, cellsPerUnit, ELengthUnit::Inches));
    return map;
}

// A footprint of one cell: the stock then shows the tool-tip map itself.
CZMap PointFootprint()
{
    CZMap map;
    map.Reset(1);
    map.Cell(0, 0) = {true, 0.0};
    return map;
}

// A 10 × 10 × 1 block, laid out: 501 × 501 cells at quality 0, 49.9 cells per unit.
C3DMesher LaidOutBlock(int quality = 0, int slots = 1)
{
    C3DMesher mesher(10.0, 10.0, 1.0, quality, slots);
    mesher.LayOutStock(C3DMesher::EStockSolid::Block);
    return mesher;
}

// Cuts the runs in slot 0 with the footprint and merges the result into the grid.
void Cut(C3DMesher& mesher, const CZMap& footprint,
         const std::vector<std::vector<CToolPathPoint>>& runs, std::uint16_t attribute = 1)
{
    const int map = mesher.AddToolMap(0, "tool", footprint);
    ASSERT_GE(map, 0);
    for (const std::vector<CToolPathPoint>& run : runs)
        mesher.CutRun(run, 0, map, attribute);
    mesher.ApplyToolMap(0);
    mesher.MergeStocks();
}

int DepthUnits(double depth, double thickness = 1.0)
{
    return static_cast<int>(depth * 65535.0 / thickness + 0.5);
}

// ---- the grid -----------------------------------------------------------------------------

struct CGridCase
{
    const char* name;
    double width;
    double height;
    int quality;
    int columns;  // 0: only the budget is checked
    int rows;
    int levels;
    double sampleStep;
};

TEST(StockGrid, SizesFollowTheCellBudget)
{
    const CGridCase cases[] = {
        {"10x10 quality 0", 10, 10, 0, 501, 501, 9, 0.015075},
        {"10x10 quality 1", 10, 10, 1, 701, 701, 10, 0},
        {"10x10 quality 2", 10, 10, 2, 1001, 1001, 10, 0.007575},
        {"other quality counts as 2", 10, 10, 7, 1001, 1001, 10, 0.007575},
        {"24x12 quality 0", 24, 12, 0, 697, 349, 10, 0.026325},
        {"600x400 mm quality 2", 600, 400, 2, 1201, 801, 11, 0},
        // Larger than the budget in square units: the fraction of a cell per unit is kept.
        {"1220x2440 mm quality 2", 1220, 2440, 2, 0, 0, 0, 0},
        {"1220x2440 mm quality 0", 1220, 2440, 0, 0, 0, 0, 0},
        // A sliver: the long side takes at most the budget, the short one the fewest cells.
        {"sliver", 100, 0.0001, 0, 250001, 5, 18, 0},
    };
    for (const CGridCase& c : cases) {
        SCOPED_TRACE(c.name);
        const C3DMesher mesher(c.width, c.height, 1.0, c.quality, 1);
        EXPECT_EQ(mesher.GetColumns() % 4, 1);
        EXPECT_EQ(mesher.GetRows() % 4, 1);
        if (c.columns != 0) {
            EXPECT_EQ(mesher.GetColumns(), c.columns);
            EXPECT_EQ(mesher.GetRows(), c.rows);
            EXPECT_EQ(mesher.GetLevelCount(), c.levels);
        } else {
            const double budget = c.quality == 0 ? 250000 : 1000000;
            const double cells = static_cast<double>(mesher.GetColumns()) * mesher.GetRows();
            EXPECT_GT(cells, 0.95 * budget);
            EXPECT_LE(cells, 1.01 * budget);
            // Cells stay square: the same cells per unit along both sides.
            EXPECT_NEAR((mesher.GetRows() - 2) / c.height, mesher.GetCellsPerUnit(),
                        0.01 * mesher.GetCellsPerUnit());
        }
        if (c.sampleStep != 0) {
            EXPECT_NEAR(mesher.GetSampleStep(), c.sampleStep, 1e-9);
        }
        // The lattice the part lays out with hits every cell.
        EXPECT_LT(mesher.GetSampleStep() / 2, 1.0 / mesher.GetCellsPerUnit());
        EXPECT_EQ(mesher.GetStockCell(0, 0), (C3DMesher::CHeightAttributeData{65535, 0}));
    }
}

TEST(StockGrid, LayoutFillsThePartAndLeavesTheOuterRingEmpty)
{
    const C3DMesher block = LaidOutBlock();
    const int half = block.GetColumns() / 2;
    int filled = 0;
    for (int gy = -half; gy <= half; ++gy) {
        for (int gx = -half; gx <= half; ++gx) {
            const bool ring = std::abs(gx) == half || std::abs(gy) == half;
            const C3DMesher::CHeightAttributeData cell = block.GetStockCell(gx, gy);
            EXPECT_EQ(cell.height, ring ? 65535 : 0) << gx << ", " << gy;
            filled += cell.height == 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(filled, 499 * 499);
    EXPECT_EQ(block.GetStockCell(half + 1, 0).height, 65535);

    // A 20 × 10 stadium: the ends are half circles of radius 5 about (±5, 0).
    C3DMesher stadium(20.0, 10.0, 1.0, 0, 1);
    stadium.LayOutStock(C3DMesher::EStockSolid::Stadium);
    const double k = stadium.GetCellsPerUnit();
    const auto cellAt = [&](double x, double y) {
        return stadium.GetStockCell(static_cast<int>(x * k), static_cast<int>(y * k)).height;
    };
    EXPECT_EQ(cellAt(0, 4.9), 0);
    EXPECT_EQ(cellAt(9.8, 0), 0);
    EXPECT_EQ(cellAt(5 + 3.4, 3.4), 0);      // inside the end circle (radius 4.8)
    EXPECT_EQ(cellAt(5 + 3.7, 3.7), 65535);  // outside it (radius 5.2)
    EXPECT_EQ(cellAt(-9.7, 4.7), 65535);
}

TEST(StockGrid, ThreadsShareOutTheLayoutWithoutChangingIt)
{
    // Grids whose rows take one, two or several lattice rows each.
    struct CCase
    {
        C3DMesher::EStockSolid solid;
        double width;
        double height;
        int quality;
    };
    const CCase cases[] = {{C3DMesher::EStockSolid::Stadium, 20.0, 10.0, 0},
                           {C3DMesher::EStockSolid::Block, 3.0, 0.7, 2},
                           {C3DMesher::EStockSolid::Stadium, 1.0, 4.0, 1}};
    for (const CCase& c : cases) {
        C3DMesher one(c.width, c.height, 1.0, c.quality, 1);
        one.LayOutStock(c.solid);
        for (const int threads : {2, 3, 8}) {
            SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", " +
                         std::to_string(threads) + " threads");
            C3DMesher many(c.width, c.height, 1.0, c.quality, 1);
            many.LayOutStock(c.solid, {}, threads);
            const int halfX = one.GetColumns() / 2;
            const int halfY = one.GetRows() / 2;
            for (int gy = -halfY; gy <= halfY; ++gy)
                for (int gx = -halfX; gx <= halfX; ++gx)
                    ASSERT_EQ(many.GetStockCell(gx, gy), one.GetStockCell(gx, gy))
                        << gx << ", " << gy;
        }
    }
}

TEST(StockGrid, SetStockHeightClampsAndIgnoresPositionsOffThePart)
{
    struct CCase
    {
        const char* name;
        double x;
        double depth;
        bool accepted;
        int height;
    };
    const CCase cases[] = {
        {"near the top counts as the top", 0, 0.0005, true, 0},
        {"half way", 0, 0.5, true, 32767},
        {"near the bottom counts as no material", 0, 0.9995, true, 65535},
        {"the part's edge lands in the last inner column", 5.0, 0.5, true, 32767},
        {"off the part", 6.0, 0.5, false, 0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        C3DMesher mesher(10.0, 10.0, 1.0, 0, 1);
        mesher.SetStockHeight(c.x, 0.0, c.depth, 3, false);
        const int gx = static_cast<int>(c.x * mesher.GetCellsPerUnit());
        const C3DMesher::CHeightAttributeData cell = mesher.GetStockCell(std::min(gx, 249), 0);
        if (c.accepted) {
            EXPECT_EQ(cell,
                      (C3DMesher::CHeightAttributeData{static_cast<std::uint16_t>(c.height), 3}));
        } else {
            EXPECT_EQ(cell.height, 65535);
        }
    }

    // Only raising: a cell only ever gains material.
    C3DMesher mesher(10.0, 10.0, 1.0, 0, 1);
    const double units = 1.0 / 65535.0;
    mesher.SetStockHeight(0, 0, 10000.5 * units, 1, false);
    mesher.SetStockHeight(0, 0, 20000.5 * units, 2, true);
    EXPECT_EQ(mesher.GetStockCell(0, 0), (C3DMesher::CHeightAttributeData{10000, 1}));
    mesher.SetStockHeight(0, 0, 5000.5 * units, 3, true);
    EXPECT_EQ(mesher.GetStockCell(0, 0), (C3DMesher::CHeightAttributeData{5000, 3}));
}

// ---- rasterising runs ---------------------------------------------------------------------

// The cells a cut lowered: grid coordinates and depth.
std::vector<std::array<int, 3>> LoweredCells(const C3DMesher& mesher)
{
    std::vector<std::array<int, 3>> cells;
    const int hx = mesher.GetColumns() / 2;
    const int hy = mesher.GetRows() / 2;
    for (int gy = -hy; gy <= hy; ++gy)
        for (int gx = -hx; gx <= hx; ++gx)
            if (const auto h = mesher.GetStockCell(gx, gy).height; h != 0 && h != 65535)
                cells.push_back({gx, gy, h});
    return cells;
}

TEST(StockRaster, RunsBecomeTipPositions)
{
    {
        SCOPED_TRACE("a run of one point cuts nothing");
        C3DMesher mesher = LaidOutBlock();
        Cut(mesher, PointFootprint(), {{{0, 0, 0.5}}});
        EXPECT_TRUE(LoweredCells(mesher).empty());
    }
    {
        SCOPED_TRACE("a plunge keeps the deeper end");
        C3DMesher mesher = LaidOutBlock();
        Cut(mesher, PointFootprint(), {{{1, 1, 0.1}, {1, 1, 0.3}}}, 7);
        const auto cells = LoweredCells(mesher);
        ASSERT_EQ(cells.size(), 1u);
        EXPECT_EQ(cells[0][2], DepthUnits(0.3));
        EXPECT_EQ(mesher.GetStockCell(cells[0][0], cells[0][1]).attribute, 7);
    }
    {
        SCOPED_TRACE("a slope deepens linearly along the segment");
        C3DMesher mesher = LaidOutBlock();
        Cut(mesher, PointFootprint(), {{{-2, 0, 0.1}, {2, 0, 0.5}}});
        const auto cells = LoweredCells(mesher);
        // One cell per column, from -100 to 100 (2 × 49.9 rounds to 100).
        ASSERT_EQ(cells.size(), 201u);
        for (const auto& cell : cells) {
            EXPECT_EQ(cell[1], 0);
            const double expected = 0.1 + 0.4 * (cell[0] + 100) / 200.0;
            // Within the depth change of one cell.
            EXPECT_NEAR(cell[2], expected * 65535, 0.4 / 200 * 65535 + 1) << cell[0];
        }
    }
    {
        SCOPED_TRACE("points far off the part or not numbers cut only what lies on it");
        C3DMesher mesher = LaidOutBlock();
        Cut(mesher, PointFootprint(),
            {{{0, 0.5, 0.2},
              {1e300, 0.5, 0.2},
              {std::nan(""), 0.5, 0.2},
              {std::nan(""), 0.5, -1e300}}});
        const auto cells = LoweredCells(mesher);
        ASSERT_EQ(cells.size(), 250u);  // columns 0..249 of row 25
        for (const auto& cell : cells) {
            EXPECT_EQ(cell[1], 25);
            EXPECT_EQ(cell[2], DepthUnits(0.2));
        }
    }
    {
        SCOPED_TRACE("a diagonal passes one cell per step");
        C3DMesher mesher = LaidOutBlock();
        Cut(mesher, PointFootprint(), {{{0, 0, 0.2}, {1, 0.5, 0.2}, {1, 0.5, 0.2}}});
        const auto cells = LoweredCells(mesher);
        ASSERT_EQ(cells.size(), 51u);  // columns 0..50, rows 0..25
        for (const auto& cell : cells)
            EXPECT_LE(std::abs(cell[1] - cell[0] / 2.0), 0.5);
    }
}

TEST(StockRaster, CirclePointsAreWalkedAsFullCircles)
{
    for (const int kind : {CToolPathPoint::CIRCLE_CW, CToolPathPoint::CIRCLE_CCW}) {
        SCOPED_TRACE(kind);
        C3DMesher mesher = LaidOutBlock();
        // A circle of radius 1 about (0.5, 0), then on to (1.5, 1): the walk goes on from the
        // circle's start.
        Cut(mesher, PointFootprint(),
            {{{1.5, 0, 0.2, kind}, {0.5, 0, 0.4, CToolPathPoint::CENTRE}, {1.5, 1, 0.2}}});
        const double k = mesher.GetCellsPerUnit();
        int onCircle = 0;
        int onLine = 0;
        for (const auto& cell : LoweredCells(mesher)) {
            EXPECT_EQ(cell[2], DepthUnits(0.2));
            const double r = std::hypot(cell[0] - 0.5 * k, cell[1]);
            if (std::abs(r - k) <= 1.0)
                ++onCircle;
            else if (cell[0] == 75 && cell[1] >= 0 && cell[1] <= 50)
                ++onLine;
            else
                ADD_FAILURE() << "stray cell " << cell[0] << ", " << cell[1];
        }
        // Every step of the circle and of the line is there.
        EXPECT_GE(onCircle, static_cast<int>(5.5 * k));  // 4√2 r steps of an 8-connected circle
        EXPECT_GE(onLine, 35);
    }
}

// ---- stamping -------------------------------------------------------------------------------

TEST(StockStamp, FlatEndMillLowersExactlyTheCellsWithinItsRadius)
{
    C3DMesher mesher = LaidOutBlock();
    const CZMap footprint = Footprint(kFlat, 0.25, mesher.GetCellsPerUnit());
    ASSERT_EQ(footprint.GetSize(), 13);  // 0.25 × 49.9 cells, made odd
    Cut(mesher, footprint, {{{-2, 0.5, 0.5}, {2, 0.5, 0.5}}});

    // The tip passes the cells -100..100 of row 25 (0.5 × 49.9 rounds to 25); the tool's
    // radius is 6 cells.
    const int depth = DepthUnits(0.5);
    int lowered = 0;
    for (int gy = -250; gy <= 250; ++gy) {
        for (int gx = -250; gx <= 250; ++gx) {
            const int along = std::max(0, std::abs(gx) - 100);
            const int across = gy - 25;
            const bool within = along * along + across * across <= 36;
            const int expected = std::abs(gx) == 250 || std::abs(gy) == 250 ? 65535
                                 : within                                   ? depth
                                                                            : 0;
            const C3DMesher::CHeightAttributeData cell = mesher.GetStockCell(gx, gy);
            ASSERT_EQ(cell.height, expected) << gx << ", " << gy;
            EXPECT_EQ(cell.attribute, within ? 1 : 0);
            lowered += within ? 1 : 0;
        }
    }
    EXPECT_EQ(lowered, 201 * 13 + 113 - 13);  // the band plus the two half discs
}

TEST(StockStamp, BallEndGivesTheSphericalProfileWithinOneCell)
{
    for (const bool along : {false, true}) {
        SCOPED_TRACE(along ? "dragged along x" : "plunged");
        C3DMesher mesher = LaidOutBlock();
        const double k = mesher.GetCellsPerUnit();
        const double radius = 0.25;
        const double tip = 0.6;
        const CZMap footprint = Footprint(kBall, 2 * radius, k);
        std::vector<CToolPathPoint> run{{0, 0, tip}, {along ? 1.0 : 0.0, 0, tip}};
        Cut(mesher, footprint, {run});

        const auto sphere = [&](double r) {
            r = std::min(r, radius);
            return tip - (radius - std::sqrt(radius * radius - r * r));
        };
        // The tip passes the cells 0..50 of row 0 (1 × 49.9 rounds to 50) or stays at 0.
        const int end = along ? 50 : 0;
        int measured = 0;
        for (int gy = -20; gy <= 20; ++gy) {
            for (int gx = -20; gx <= end + 20; ++gx) {
                const int off = gx < 0 ? -gx : std::max(0, gx - end);
                const double r = std::hypot(off, gy) / k;
                if (r >= radius - 1.0 / k) continue;
                const double depth = mesher.GetStockCell(gx, gy).height / 65535.0;
                // Between the sphere one cell nearer and one cell farther.
                EXPECT_LE(depth, sphere(std::max(0.0, r - 1.0 / k)) + 1e-4) << gx << ", " << gy;
                EXPECT_GE(depth, sphere(r + 1.0 / k) - 1e-4) << gx << ", " << gy;
                ++measured;
            }
        }
        EXPECT_GT(measured, 100);
    }
}

TEST(StockStamp, ZigZagPocketEqualsThePocketRegionLowered)
{
    // A pocket of 4 × 3 around (0.5, -0.5), 0.3 deep, cleared by a 1/4" flat end mill with a
    // stepover of 0.1: the tool centre sweeps the pocket shrunk by the radius.
    const double radius = 0.125;
    const double depth = 0.3;
    const double x0 = -1.5 + radius;
    const double x1 = 2.5 - radius;
    const double y0 = -2.0 + radius;
    const double y1 = 1.0 - radius;
    const std::vector<CToolPathPoint> run = ZigZagRun(x0, y0, x1, y1, 0.1, depth);

    C3DMesher mesher = LaidOutBlock(2);
    const double k = mesher.GetCellsPerUnit();
    const CZMap footprint = Footprint(kFlat, 2 * radius, k);
    Cut(mesher, footprint, {run});

    // The reference: the cells whose centres lie within the radius of the tool-centre path,
    // allowing a cell and a half of rounding on either side of the boundary. Rows are joined
    // at alternate ends, so scallops stay between the unjoined ends.
    const auto distanceToPath = [&](double x, double y) {
        double nearest = 1e9;
        for (std::size_t i = 0; i + 1 < run.size(); ++i) {
            const CToolPathPoint& a = run[i];
            const CToolPathPoint& b = run[i + 1];
            const double vx = b.x - a.x;
            const double vy = b.y - a.y;
            const double t =
                std::clamp(((x - a.x) * vx + (y - a.y) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
            nearest = std::min(nearest, std::hypot(x - a.x - t * vx, y - a.y - t * vy));
        }
        return nearest;
    };
    int inside = 0;
    int boundaryMismatches = 0;
    const int half = mesher.GetColumns() / 2 - 1;
    for (int gy = -half; gy <= half; ++gy) {
        for (int gx = -half; gx <= half; ++gx) {
            const double x = gx / k;
            const double y = gy / k;
            const int height = mesher.GetStockCell(gx, gy).height;
            if (x < x0 - 2 * radius || x > x1 + 2 * radius || y < y0 - 2 * radius ||
                y > y1 + 2 * radius) {
                ASSERT_EQ(height, 0) << gx << ", " << gy;
                continue;
            }
            const double distance = distanceToPath(x, y);
            if (distance <= radius - 1.5 / k) {
                ASSERT_EQ(height, DepthUnits(depth)) << gx << ", " << gy;
                ++inside;
            } else if (distance >= radius + 1.5 / k) {
                ASSERT_EQ(height, 0) << gx << ", " << gy;
            } else {
                const bool expected = distance <= radius;
                boundaryMismatches += (height != 0) != expected ? 1 : 0;
            }
        }
    }
    EXPECT_GT(inside, static_cast<int>(0.95 * 4 * 3 * k * k));
    // Rounding moves the boundary by less than a cell on average.
    EXPECT_LT(boundaryMismatches, static_cast<int>(2 * (4 + 3) * k));

    {
        SCOPED_TRACE("shared out among slots and threads");
        C3DMesher split = LaidOutBlock(2, 3);
        // Each slot cuts a third of the rows; slot 2 stamps with two threads.
        const std::size_t third = (run.size() / 6) * 2;
        const std::vector<std::vector<CToolPathPoint>> parts{
            {run.begin(), run.begin() + third},
            {run.begin() + third - 1, run.begin() + 2 * third},
            {run.begin() + 2 * third - 1, run.end()}};
        for (int slot = 0; slot < 3; ++slot) {
            const int map = split.AddToolMap(slot, "tool", footprint);
            split.CutRun(parts[slot], slot, map, 1);
            split.ApplyToolMap(slot, {}, slot == 2 ? 2 : 1);
        }
        split.MergeStocks();
        for (int gy = -half; gy <= half; ++gy)
            for (int gx = -half; gx <= half; ++gx)
                ASSERT_EQ(split.GetStockCell(gx, gy), mesher.GetStockCell(gx, gy))
                    << gx << ", " << gy;
    }
}

TEST(StockStamp, ThreadsShareOutRowsWithoutChangingTheResult)
{
    const std::vector<CToolPathPoint> run = ZigZagRun(-3, -3, 3, 3, 0.2, 0.4);
    const auto cutWith = [&](int threads) {
        C3DMesher mesher = LaidOutBlock(1);
        const CZMap footprint = Footprint(kBall, 0.5, mesher.GetCellsPerUnit());
        const int map = mesher.AddToolMap(0, "ball", footprint);
        mesher.CutRun(run, 0, map, 4);
        const CZMap flat = Footprint(kFlat, 0.125, mesher.GetCellsPerUnit());
        const int second = mesher.AddToolMap(0, "flat", flat);
        mesher.CutRun(ZigZagRun(-1, -1, 1, 1, 0.05, 0.45), 0, second, 5);
        mesher.ApplyToolMap(0, {}, threads);
        mesher.MergeStocks();
        return mesher;
    };
    const C3DMesher one = cutWith(1);
    for (const int threads : {2, 3, 7}) {
        SCOPED_TRACE(threads);
        const C3DMesher many = cutWith(threads);
        const int half = one.GetColumns() / 2;
        for (int gy = -half; gy <= half; ++gy)
            for (int gx = -half; gx <= half; ++gx)
                ASSERT_EQ(many.GetStockCell(gx, gy), one.GetStockCell(gx, gy));
    }
}

// ---- slots, maps and merging ------------------------------------------------------------------

TEST(StockSlots, OneMapPerToolKeyAndSlot)
{
    C3DMesher mesher(10.0, 10.0, 1.0, 0, 2);
    const CZMap flat = Footprint(kFlat, 0.25, mesher.GetCellsPerUnit());
    EXPECT_EQ(mesher.FindToolMap(0, "a"), -1);
    EXPECT_EQ(mesher.AddToolMap(0, "a", flat), 0);
    EXPECT_EQ(mesher.AddToolMap(0, C3DMesher::DEFAULT_TOOL_KEY, flat), 1);
    EXPECT_EQ(mesher.FindToolMap(0, "a"), 0);
    EXPECT_EQ(mesher.FindToolMap(0, C3DMesher::DEFAULT_TOOL_KEY), 1);
    EXPECT_EQ(mesher.FindToolMap(1, "a"), -1);
    // A tool that cannot cut leaves no map.
    EXPECT_EQ(mesher.AddToolMap(1, "drag", CZMap{}), -1);
    EXPECT_EQ(mesher.FindToolMap(1, "drag"), -1);

    mesher.SetToolCount(3);
    EXPECT_EQ(mesher.GetToolCount(), 3);
    EXPECT_EQ(mesher.FindToolMap(0, "a"), -1);
}

TEST(StockSlots, MergeTakesTheDeeperCellAndTheLaterSlotOnTies)
{
    C3DMesher mesher = LaidOutBlock(0, 3);
    // Slot 1 has no maps: its stock stays empty and the merge passes it by.
    const std::vector<std::pair<int, std::vector<CToolPathPoint>>> cuts{
        {0, {{0, 0, 0.2}, {1, 0, 0.2}}},
        {2, {{0.5, 0, 0.2}, {1, 0, 0.4}}},
    };
    for (const auto& [slot, run] : cuts) {
        const int map = mesher.AddToolMap(slot, "point", PointFootprint());
        mesher.CutRun(run, slot, map, static_cast<std::uint16_t>(slot + 1));
    }
    for (int slot = 0; slot < 3; ++slot)
        mesher.ApplyToolMap(slot);
    mesher.MergeStocks();

    EXPECT_EQ(mesher.GetStockCell(10, 0), (C3DMesher::CHeightAttributeData{13107, 1}));
    // Both slots reach 0.2 at x = 0.5: the later slot's cut wins the tie.
    EXPECT_EQ(mesher.GetStockCell(25, 0), (C3DMesher::CHeightAttributeData{13107, 3}));
    EXPECT_EQ(mesher.GetStockCell(50, 0), (C3DMesher::CHeightAttributeData{26214, 3}));
    EXPECT_EQ(mesher.GetStockCell(0, 1).height, 0);

    // Without any slot stock the grid stays as it is.
    mesher.MergeStocks();
    EXPECT_EQ(mesher.GetStockCell(50, 0), (C3DMesher::CHeightAttributeData{26214, 3}));
}

TEST(StockSlots, SlotsCuttingApartGiveWhatOneSlotCuts)
{
    // Runs far enough apart that no two footprints meet, each with a cut number of its own: off
    // the part's edges and corner (the tool reaching the stock's border), and a pocket crossing
    // many tiles of the stock with two tools. Whatever slot cuts a run, and however its
    // stamping is shared out, the merged stock is what one slot cuts.
    struct CRun
    {
        std::vector<CToolPathPoint> points;
        std::vector<const char*> tools;
    };
    const std::vector<CRun> runs{
        {{{-5.2, 4.95, 0.3}, {-1.0, 4.95, 0.3}}, {"flat"}},
        {{{4.8, -4.8, 0.6}, {5.3, -5.3, 0.6}, {5.3, -3.0, 0.6}}, {"ball"}},
        {ZigZagRun(-2.0, -2.0, 2.0, 1.5, 0.15, 0.45), {"flat", "ball"}},
        {{{-4.9, -4.0, 0.2}, {-4.9, -1.0, 0.25}}, {"flat"}},
    };
    const auto cut = [&](C3DMesher& mesher, int slots) {
        const CZMap flat = Footprint(kFlat, 0.5, mesher.GetCellsPerUnit());
        const CZMap ball = Footprint(kBall, 0.25, mesher.GetCellsPerUnit());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const int slot = static_cast<int>(i) % slots;
            for (const std::string key : runs[i].tools) {
                int map = mesher.FindToolMap(slot, key);
                if (map < 0) map = mesher.AddToolMap(slot, key, key == "flat" ? flat : ball);
                mesher.CutRun(runs[i].points, slot, map, static_cast<std::uint16_t>(i + 1));
            }
        }
        for (int slot = 0; slot < slots; ++slot)
            mesher.ApplyToolMap(slot, {}, slot == 1 ? 3 : 1);
        mesher.MergeStocks();
    };
    C3DMesher one = LaidOutBlock(1);
    cut(one, 1);
    C3DMesher four = LaidOutBlock(1, 4);
    cut(four, 4);
    const int half = one.GetColumns() / 2;
    std::array<int, 5> lowered{};
    for (int gy = -half; gy <= half; ++gy)
        for (int gx = -half; gx <= half; ++gx) {
            const C3DMesher::CHeightAttributeData cell = one.GetStockCell(gx, gy);
            ASSERT_EQ(four.GetStockCell(gx, gy), cell) << gx << ", " << gy;
            if (cell.height > 0 && cell.height < C3DMesher::NO_MATERIAL) ++lowered[cell.attribute];
        }
    // Every run reached the stock.
    for (std::size_t number = 1; number < lowered.size(); ++number)
        EXPECT_GT(lowered[number], 0) << number;
}

TEST(StockSlots, ACopyOwnsItsMapsAndSlotStocks)
{
    C3DMesher original = LaidOutBlock(0, 2);
    for (int slot = 0; slot < 2; ++slot) {
        const int map = original.AddToolMap(slot, "point", PointFootprint());
        original.CutRun(std::vector<CToolPathPoint>{{-1.0 + slot, 0, 0.2}, {-0.5 + slot, 0, 0.2}},
                        slot, map, static_cast<std::uint16_t>(slot + 1));
    }
    original.ApplyToolMap(0);
    // Copied with one slot's map still to stamp and the other's stock still to merge.
    C3DMesher copy = original;
    copy.CutRun(std::vector<CToolPathPoint>{{0.0, 0, 0.6}, {0.4, 0, 0.6}}, 1, 0, 3);
    for (C3DMesher* mesher : {&original, &copy}) {
        mesher->ApplyToolMap(1);
        mesher->MergeStocks();
    }
    EXPECT_EQ(original.GetStockCell(-40, 0), (C3DMesher::CHeightAttributeData{13107, 1}));
    EXPECT_EQ(copy.GetStockCell(-40, 0), (C3DMesher::CHeightAttributeData{13107, 1}));
    EXPECT_EQ(original.GetStockCell(10, 0), (C3DMesher::CHeightAttributeData{13107, 2}));
    EXPECT_EQ(copy.GetStockCell(10, 0), (C3DMesher::CHeightAttributeData{39321, 3}));
}

TEST(StockSlots, ACancelledCutLeavesTheStockAlone)
{
    C3DMesher mesher = LaidOutBlock();
    CCancelSource cancel;
    cancel.Cancel();
    const int map = mesher.AddToolMap(0, "point", PointFootprint());
    mesher.CutRun(std::vector<CToolPathPoint>{{0, 0, 0.2}, {1, 0, 0.2}}, 0, map, 1,
                  cancel.GetToken());
    mesher.ApplyToolMap(0, cancel.GetToken());
    mesher.MergeStocks(cancel.GetToken());
    EXPECT_TRUE(LoweredCells(mesher).empty());
}

}  // namespace
